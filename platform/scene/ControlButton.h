#pragma once

#include <map>
#include <string>

#include "platform/scene/Control.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scale9Sprite.h"

namespace platform {

/// \brief A button: a title label over a nine-slice background, both chosen per control state.
///
/// A state without its own title, title colour or background uses the normal state's. The content
/// size is the preferred size when set, else the larger of the background's and the title's. A
/// touch that begins inside marks it pushed and highlighted and reports touch-down; moves report
/// drag enter/exit/inside/outside; the end reports up-inside or up-outside; a cancel reports cancel.
class ControlButton : public Control {
public:
    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    static ControlButton* create(Label* title, Scale9Sprite* background);
    static ControlButton* create(Scale9Sprite* background);

    const char* getKindName() const override { return "ControlButton"; }
    std::string getDescription() const override;

    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    /// The sprite shown now.
    Scale9Sprite* getBackgroundSprite() const { return shownBackground_; }
    /// The one title label; its text and colour follow the state.
    Label* getTitleLabel() const { return titleLabel_.get(); }
    void setTitleLabel(Label* label);
    void setTitleTTFForState(const std::string& fontName, ControlState state);
    void setTitleTTFSizeForState(float size, ControlState state);

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }
    /// Extra room around the title when the background fits the title.
    void setMargins(float horizontal, float vertical);

    bool isPushed() const { return pushed_; }
    void setPushed(bool pushed) { pushed_ = pushed; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    /// Re-applies the current state's title, colour and background and recomputes the size.
    void needsLayout();

protected:
    ControlButton();
    bool pushed_ = false;

private:
    static std::uint32_t key(ControlState s) { return static_cast<std::uint32_t>(s); }

    RefPtr<Label> titleLabel_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, Color3B> titleColors_;
    std::map<std::uint32_t, RefPtr<Scale9Sprite>> backgrounds_;
    Scale9Sprite* shownBackground_ = nullptr;
    Size preferredSize_;
    bool zoomOnTouchDown_ = false;
    bool adjustBackground_ = true;
    float marginH_ = 0;
    float marginV_ = 0;
};

}  // namespace platform
