#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace model {

/// \brief A tappable thing on a map (a gate, a shop, a world-map place) built from a layout
/// document with a picture button, a caption and "new" and "info" marks.
///
/// A tap posts "se_start" with the select sound, then "SpriteTouchObject::onTap" with the object.
class SpriteTouchObject : public platform::Node,
                          public platform::layout::MemberAssigner,
                          public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kTapEvent = "SpriteTouchObject::onTap";
    /// The tag of the shared highlight picture among the button's siblings.
    static constexpr int kHighlightTag = 100;
    static constexpr const char* kHighlightPicture = "kivoResources/parts/common_hilight.png";

    static SpriteTouchObject* create();
    const char* getKindName() const override { return "SpriteTouchObject"; }

    /// Loads `layoutPath` into the object at (0, 0); false when the document cannot be read.
    bool init(int objectId, const std::string& layoutPath);

    /// From the object's own button every bound event is a tap. From another control (the caption
    /// button) a press or a drag back in highlights, a drag out removes the highlight, and a
    /// release inside removes it and taps.
    void onTap(platform::Ref* sender, platform::ControlEvent event);

    /// The button shows `path`, at the picture's size; its pressed look is `path` with "_H" before
    /// ".png" when `withHighlight`, else the same picture with the shared highlight over it.
    void setSprite(const std::string& path, bool withHighlight = true);
    void setHighlight(bool on);
    void setOpacity(std::uint8_t opacity) override;
    void setIconNew(bool visible);
    void setIconInfo(bool visible);
    /// The caption; with `centre` it moves into the button, at its middle.
    void setText(const std::string& text, bool centre = true);
    void setTextButton(const std::string& text);
    void setTextButtonOffset(float y);

    int getObjectId() const { return objectId_; }
    void setObjectId(int id) { objectId_ = id; }
    int getSubObjectId() const { return subObjectId_; }
    void setSubObjectId(int id) { subObjectId_ = id; }
    int getItemId() const { return itemId_; }
    void setItemId(int id) { itemId_ = id; }
    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    int getSubType() const { return subType_; }
    void setSubType(int type) { subType_ = type; }
    platform::Ref* getObject() const { return object_.get(); }
    void setObject(platform::Ref* object) { object_ = object; }

    platform::ControlButton* getButton() const { return button_.get(); }
    platform::ControlButton* getTextButton() const { return textButton_.get(); }
    platform::Label* getTextLabel() const { return text_.get(); }
    platform::Sprite* getIconNew() const { return iconNew_.get(); }
    platform::Sprite* getIconInfo() const { return iconInfo_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

protected:
    SpriteTouchObject() = default;

private:
    void tap();

    int objectId_ = 0;
    int subObjectId_ = 0;
    int itemId_ = 0;
    int type_ = 0;
    int subType_ = 0;
    platform::RefPtr<platform::Ref> object_;
    platform::RefPtr<platform::Sprite> iconInfo_;
    platform::RefPtr<platform::Sprite> iconNew_;
    platform::RefPtr<platform::ControlButton> button_;
    platform::RefPtr<platform::Label> text_;
    platform::RefPtr<platform::ControlButton> textButton_;
    bool ownHighlight_ = true;
};

}  // namespace model
