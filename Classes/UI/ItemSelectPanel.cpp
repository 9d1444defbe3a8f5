/*
 * Builds one selection cell from a layout and turns raw button events into either a toggle or a
 * long press. The layout is loaded before the cell is filled, because filling writes into the
 * nodes that loading binds through onAssignMember; a node the layout lacks stays null, so it is
 * tested before use. onTap and update share pressing_, heldTime_ and longFired_, which is how one
 * touch ends as a tap or a long press but not as both.
 */
#include "UI/ItemSelectPanel.h"

#include "Model/_Item.h"
#include "Model/_UserItem.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "Util/Util.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Control.h"

namespace myui {

ItemSelectPanel* ItemSelectPanel::create(const char* path, std::int64_t pieceId, int itemId, bool showUnowned) {
    auto* panel = new ItemSelectPanel();
    panel->autorelease();
    panel->loadLayout(path);
    panel->fill(pieceId, itemId, showUnowned);
    return panel;
}

ItemSelectPanel* ItemSelectPanel::create(std::int64_t pieceId, int itemId, bool showUnowned) {
    return create(kDefaultPath, pieceId, itemId, showUnowned);
}

ItemSelectPanel::~ItemSelectPanel() = default;

bool ItemSelectPanel::loadLayout(const char* path) {
    // The panel itself is the owner, so the loader looks up member names and the tap handler on
    // it. A null path is passed on as an empty one.
    platform::Node* root =
        platform::layout::LayoutReader::load(path ? path : "", this, createCustomClassLibrary());
    if (root) {
        setContentSize(root->getContentSize());
        addChild(root);
    }
    if (selectIcon_) selectIcon_->setVisible(false);
    if (numText_) numText_->setVisible(false);
    scheduleUpdate();
    return root != nullptr;
}

void ItemSelectPanel::fill(std::int64_t pieceId, int itemId, bool showUnowned) {
    pieceId_ = pieceId;
    itemId_ = itemId;
    if (pieceId > 0) {
        if (model::_UserItem::ptr piece = model::_UserItem::findOne("id=%lld", static_cast<long long>(pieceId))) {
            // The stored row decides the item, whatever itemId the caller passed along with the
            // piece.
            itemId_ = piece->item_id;
            setItemSprite(itemId_);
            if (quality_) quality_->setString(std::to_string(piece->quality));
            setItemName(itemId_);
            if (anyText_) anyText_->setString("");
            return;
        }
        // The piece is gone (used up elsewhere): offering it would hand the owner a row that no
        // longer exists, so the cell becomes a filler.
        pieceId_ = 0;
        itemId_ = 0;
    } else if (showUnowned && itemId > 0 && model::_Item::findOne(itemId)) {
        // pieceId_ stays 0 or negative on this path, so isRealPiece() is false and sibling
        // blocking passes the cell by.
        setItemSprite(itemId);
        setItemName(itemId);
        if (anyText_) anyText_->setString("");
        // An item kind not held has no quality of its own to show.
        if (quality_) quality_->setVisible(false);
        return;
    }
    // Plain fillers and vanished pieces both end here. A vanished piece does not fall back to the
    // unowned view even with showUnowned set, since that branch is only tried when pieceId is not
    // positive.
    if (quality_) quality_->setVisible(false);
    if (name_) name_->setVisible(false);
    if (anyText_) anyText_->setVisible(false);
    if (icon_) icon_->setVisible(false);
    setEnabled(false);
}

void ItemSelectPanel::setSelected(bool selected) {
    selected_ = selected;
    // The time is stamped on deselecting too, and also when the state does not change, so a caller
    // that wants to keep the old time must compare before calling.
    selectedTime_ = util::Util::getUnixtime();
    if (selectIcon_) selectIcon_->setVisible(selected);
}

void ItemSelectPanel::updateNum(int num) {
    num_ = num;
    if (!numText_) return;
    numText_->setString("x" + std::to_string(num));
    numText_->setVisible(true);
}

void ItemSelectPanel::setEnabled(bool enabled) {
    enabled_ = enabled;
    applyEnabled();
}

void ItemSelectPanel::setBlocked(bool blocked) {
    blocked_ = blocked;
    applyEnabled();
}

void ItemSelectPanel::applyEnabled() {
    // The two flags stay apart so that lifting a block cannot wake a filler: with enabled_ false,
    // setBlocked(false) still leaves the button disabled.
    if (button_) button_->setEnabled(enabled_ && !blocked_);
}

void ItemSelectPanel::setItemName(int itemId) {
    model::_Item::ptr item = model::_Item::findOne(itemId);
    if (!item || !name_) return;
    name_->setString(item->name);
    name_->setVisible(true);
}

void ItemSelectPanel::setItemSprite(int itemId) {
    model::_Item::ptr item = model::_Item::findOne(itemId);
    if (!item || !icon_) return;
    // An item without a sprite or frame leaves the icon with the picture it already had.
    if (platform::Sprite* sprite = item->getItemSprite())
        if (sprite->displayFrame()) icon_->setDisplayFrame(sprite->displayFrame());
    icon_->setVisible(true);
}

void ItemSelectPanel::onTap(platform::Ref*, std::uint32_t controlEvent) {
    using platform::ControlEvent;
    switch (static_cast<ControlEvent>(controlEvent)) {
        case ControlEvent::TouchDown:
            pressing_ = true;
            heldTime_ = 0;
            longFired_ = false;
            break;
        case ControlEvent::DragOutside:
            // Leaving the button ends this touch's chance to tap, even if the finger comes back.
            if (button_) button_->setPushed(false);
            pressing_ = false;
            break;
        case ControlEvent::TouchUpInside: {
            pressing_ = false;
            // The long press was already reported for this touch, so its release must not toggle
            // the cell as well. The flag holds until the next TouchDown.
            if (longFired_) break;
            // A listener may close the window and drop the last reference to this panel while the
            // event is still being delivered.
            platform::RefPtr<ItemSelectPanel> keep(this);
            playSelectSound();
            // The toggle comes before the event because the listening window reads the new state
            // and undoes it when it refuses the tap.
            setSelected(!selected_);
            postWidgetEvent(kTapEvent, this);
            break;
        }
        default:
            pressing_ = false;
            break;
    }
}

void ItemSelectPanel::update(float dt) {
    platform::Layer::update(dt);
    if (!pressing_) return;
    heldTime_ += dt;
    // With frames of 0.25 s the sum reaches 1.0 on the fourth one, and as 1.0 is not below the
    // limit the long press fires there.
    if (heldTime_ < kLongPressSeconds) return;
    heldTime_ = 0;
    // The press is closed before the event goes out, so later frames of the same hold cannot
    // report it again.
    pressing_ = false;
    longFired_ = true;
    platform::RefPtr<ItemSelectPanel> keep(this);
    postWidgetEvent(kLongPressEvent, this);
}

void ItemSelectPanel::onExit() {
    // A window taken off screen mid-press must not fire a long press when it comes back.
    pressing_ = false;
    platform::Layer::onExit();
}

platform::layout::MenuHandler ItemSelectPanel::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

platform::layout::ControlHandler ItemSelectPanel::onResolveControlHandler(platform::Ref* target,
                                                                          const std::string& name,
                                                                          std::uint32_t) {
    if (target != this || name != "onTap") return {};
    return [this](platform::Ref* sender, std::uint32_t event) { onTap(sender, event); };
}

bool ItemSelectPanel::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma makes the result true even when the node has the wrong kind: the name counts as
    // handled, while bindMember logs the mismatch and leaves the slot as it was.
    if (name == "button") return MYUI_BIND_MEMBER(button_, node), true;
    if (name == "selectIcon") return MYUI_BIND_MEMBER(selectIcon_, node), true;
    if (name == "icon") return MYUI_BIND_MEMBER(icon_, node), true;
    if (name == "quality") return MYUI_BIND_MEMBER(quality_, node), true;
    if (name == "name") return MYUI_BIND_MEMBER(name_, node), true;
    if (name == "anyText") return MYUI_BIND_MEMBER(anyText_, node), true;
    if (name == "num") return MYUI_BIND_MEMBER(numText_, node), true;
    return false;
}

}  // namespace myui
