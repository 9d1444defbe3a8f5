#pragma once

#include <string>

#include "Layer/InfoDialogLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace layer {

/// \brief One item of the book: its picture, name, shop price or kind, and where it can be found.
class ItemDetailDialog : public InfoDialogLayer {
public:
    static constexpr const char* kPath = "kivo/alchemy/dialog/ItemDetailDialog";

    /// Autoreleased; null when the layout cannot be read.
    static ItemDetailDialog* create();
    const char* getKindName() const override { return "ItemDetailDialog"; }

    bool init(const char* path) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// Fills the dialog for master item `itemId`; false (and nothing shown) for an unknown item.
    bool setup(int itemId);
    /// The "where found" text of `itemId`, one line per area reward and shop item.
    static std::string whereFound(int itemId);

    using InfoDialogLayer::setName;
    virtual platform::Label* getName() const { return name_.get(); }
    virtual void setName(platform::Label* label) { name_ = label; }
    virtual platform::Sprite* getIcon() const { return icon_.get(); }
    virtual void setIcon(platform::Sprite* sprite) { icon_ = sprite; }
    virtual platform::Label* getPrice() const { return price_.get(); }
    virtual void setPrice(platform::Label* label) { price_ = label; }
    virtual platform::Label* getArea() const { return area_.get(); }
    virtual void setArea(platform::Label* label) { area_ = label; }
    virtual platform::Label* getInfo() const { return info_.get(); }
    virtual void setInfo(platform::Label* label) { info_ = label; }
    virtual platform::Node* getPriceNode() const { return priceNode_.get(); }
    virtual void setPriceNode(platform::Node* node) { priceNode_ = node; }
    virtual platform::ControlButton* getTouchGuard() const { return touchGuard_.get(); }
    virtual void setTouchGuard(platform::ControlButton* button) { touchGuard_ = button; }

protected:
    ItemDetailDialog() = default;

private:
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Sprite> icon_;
    platform::RefPtr<platform::Label> price_;
    platform::RefPtr<platform::Label> area_;
    platform::RefPtr<platform::Label> info_;
    platform::RefPtr<platform::Node> priceNode_;
    platform::RefPtr<platform::ControlButton> touchGuard_;
};

}  // namespace layer
