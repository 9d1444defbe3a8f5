#pragma once

#include <string>
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Node.h"

namespace myui {

/// \brief One entry of a list, loaded from its layout document, that reports a short tap and a
/// long press of its button on the event bus.
///
/// Posts "TapItemBase::onSelectItem" when the button is released inside before the press reached
/// two seconds, and "TapItemBase::onSelectItem::long" once the press reaches two seconds (the
/// release after that posts nothing); the item is the event's object.
class TapItemBase : public platform::Node,
                    public platform::layout::MenuItemHandlerResolver,
                    public platform::layout::ControlHandlerResolver,
                    public platform::layout::MemberAssigner {
public:
    static constexpr double kLongPressSeconds = 2.0;
    static constexpr const char* kTapEvent = "TapItemBase::onSelectItem";
    static constexpr const char* kLongPressEvent = "TapItemBase::onSelectItem::long";

    static TapItemBase* create();
    ~TapItemBase() override;
    const char* getKindName() const override { return "TapItem"; }

    virtual platform::Node* getObj() const { return obj_.get(); }
    virtual void setObj(platform::Node* obj) { obj_ = obj; }
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }
    /// Loads the item's document at `path` once; later calls do nothing.
    virtual void setup(const char* path, int id);
    /// Shows the current frame of `sprite` in the icon (the sprite itself is not added).
    virtual void setIconSprite(platform::Sprite* sprite);
    virtual void onSelectItem(platform::Ref* sender, std::uint32_t controlEvent);
    virtual void setEnable(bool enable);
    /// A dark silhouette of the icon, for items the player has never owned.
    virtual void setShadowSprite(bool on);
    virtual void setName(const std::string& name);
    virtual void setAnyText(const std::string& text);
    virtual void setAnyText2(const std::string& text);
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    virtual void setColorAnyText(const platform::Color3B& color);
    virtual void setColorAnyText2(const platform::Color3B& color);
    virtual void setVisibleAnyText(bool visible);
    virtual void setVisibleAnyText2(bool visible);
    virtual void setVisibleIcon(bool visible);

    void update(float dt) override;

    /// The name label's colour; white without a name label.
    platform::Color3B getColorName() const;
    bool isSetUp() const { return setUp_; }
    bool isPressing() const { return pressing_; }

    platform::ControlButton* getButton() const { return button_.get(); }
    platform::Sprite* getIcon() const { return icon_.get(); }
    platform::Label* getNameLabel() const { return name_.get(); }
    platform::Label* getAnyTextLabel() const { return anyText_.get(); }
    platform::Label* getAnyText2Label() const { return anyText2_.get(); }

protected:
    TapItemBase() = default;

    platform::RefPtr<platform::Node> obj_;
    int id_ = 0;
    platform::RefPtr<platform::ControlButton> button_;
    platform::RefPtr<platform::Sprite> icon_;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Label> anyText_;
    platform::RefPtr<platform::Label> anyText2_;

    bool pressing_ = false;
    // Summed in double: 120 frames of 1/60 s summed in float fall just short of two seconds.
    double heldTime_ = 0;
    bool longFired_ = false;
    bool setUp_ = false;

    std::string rememberedAnyText_;
    std::string rememberedAnyText2_;
    bool visibleAnyText_ = true;
    bool visibleAnyText2_ = true;
    bool visibleIcon_ = true;
    platform::Color3B anyTextColor_{255, 255, 255};
    bool anyTextColorGiven_ = false;
    platform::Color3B anyText2Color_{255, 255, 255};
    bool anyText2ColorGiven_ = false;
};

}  // namespace myui
