/*
 * Shows one of up to three child images according to the enabled and selected flags, and runs a
 * callback on activation. Changes to a flag or an image end in updateImages, which picks the
 * visible one. Each image is held both in the child list and in a slot, and replaceImage keeps the
 * two in step.
 */
#include "platform/scene/MenuItem.h"

namespace platform {

MenuItem::MenuItem() {
    setAnchorPoint(Point(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

MenuItem* MenuItem::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItem();
    item->autorelease();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItem::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        // addChild refuses a node that has a parent, so the image is detached first, without
        // cleanup so that its actions survive. The slot already holds a reference that keeps it
        // alive meanwhile.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(Point());
        image->setPosition(Point());
        addChild(image);
    }
    updateImages();
}

void MenuItem::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Clearing the normal image leaves the content size as it was.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItem::setSelectedImage(Node* image) { replaceImage(selected_image_, image); }

void MenuItem::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// A disabled item without a disabled image shows the normal one, even while selected.
void MenuItem::updateImages() {
    Node* shown = normal_.get();
    if (!enabled_ && disabled_)
        shown = disabled_.get();
    else if (enabled_ && selected_ && selected_image_)
        shown = selected_image_.get();
    for (Node* image : {normal_.get(), selected_image_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateImages();
}

void MenuItem::selected() {
    selected_ = true;
    updateImages();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to this item or replace callback_, so both
    // the item and a copy of the function are kept until the call returns.
    RefPtr<MenuItem> keep(this);
    Callback c = callback_;
    c(this);
}

}  // namespace platform
