/*
 * Turns one touch at a time into item selection and activation. The start of a touch picks an
 * item, moves shift the highlight, and the end activates the item then highlighted, which may
 * differ from the first one. Cancelling or leaving the scene drops the highlight without
 * activating. tracking_ stays true while the finger is off the items, so sliding back on can
 * select again.
 */
#include "platform/scene/Menu.h"

#include "platform/input/Touch.h"
#include "platform/scene/MenuItem.h"

namespace platform {

Menu::Menu() {
    // Undoes the setting made by the Layer constructor, so that the anchor point counts for the
    // position.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Point());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setTouchPriority(kDefaultTouchPriority);
    // The menu is not running yet, so this only sets the flag; registration waits for onEnter.
    setTouchEnabled(true);
}

Menu* Menu::create() {
    auto* m = new Menu();
    m->autorelease();
    return m;
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Last drawn first: the item on top wins.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dyncast<MenuItem>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes the hit area follow its rotation and scale.
        const Point local = item->convertTouchToNodeSpace(touch);
        if (Rect(Point(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is being tracked.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    // isVisible reports a node's own flag only, so hidden ancestors have to be looked for here.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    selected_ = itemForTouch(touch);
    if (!selected_) return false;
    tracking_ = true;
    selected_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(touch);
    if (selected_ == current) return;
    if (selected_) selected_->unselected();
    selected_ = current;
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    // The state is cleared and the item held locally before the callback runs, because the
    // callback may remove this menu or the item. No member is used after activate.
    RefPtr<MenuItem> item = std::move(selected_);
    selected_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_ = nullptr;
}

void Menu::onExit() {
    if (tracking_ && selected_) selected_->unselected();
    // Without this reset, a menu removed in mid-touch would refuse new touches after it enters
    // again.
    tracking_ = false;
    selected_ = nullptr;
    Layer::onExit();
}

}  // namespace platform
