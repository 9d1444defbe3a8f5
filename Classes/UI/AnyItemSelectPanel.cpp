/*
 * Builds a selection panel from a layout and fills in its parts on request. create() loads the
 * layout first, then hides the display parts, and a setter reveals its part once it has content.
 * Parts missing from a layout are skipped, so one class serves different layouts.
 */
#include "UI/AnyItemSelectPanel.h"

namespace myui {

AnyItemSelectPanel* AnyItemSelectPanel::create(std::int64_t id, int itemId) {
    return create(kDefaultPath, id, itemId);
}

AnyItemSelectPanel* AnyItemSelectPanel::create(const char* path, std::int64_t id, int itemId) {
    auto* panel = new AnyItemSelectPanel();
    panel->autorelease();
    panel->loadLayout(path);
    panel->pieceId_ = id;
    panel->itemId_ = itemId;
    platform::Node* parts[] = {panel->icon_.get(),    panel->quality_.get(), panel->name_.get(),
                               panel->anyText_.get(), panel->numText_.get(), panel->selectIcon_.get()};
    for (platform::Node* part : parts)
        if (part) part->setVisible(false);
    return panel;
}

void AnyItemSelectPanel::setSprite(platform::Sprite* sprite) {
    if (!icon_) return;
    // Without a frame the icon keeps its present picture but is still shown.
    if (sprite && sprite->displayFrame()) icon_->setDisplayFrame(sprite->displayFrame());
    icon_->setVisible(true);
}

void AnyItemSelectPanel::setNameText(const std::string& text) {
    if (!name_) return;
    name_->setString(text);
    name_->setVisible(true);
}

void AnyItemSelectPanel::setAnyText(const std::string& text) {
    if (!anyText_) return;
    anyText_->setString(text);
    anyText_->setVisible(true);
}

void AnyItemSelectPanel::setNumText(const std::string& text) {
    if (!numText_) return;
    numText_->setString(text);
    numText_->setVisible(true);
}

void AnyItemSelectPanel::setQualityText(int quality) {
    // After 80, a call with 0 leaves 80 on display; on a new panel the label stays hidden.
    if (!quality_ || quality == 0) return;
    quality_->setString(std::to_string(quality));
    quality_->setVisible(true);
}

}  // namespace myui
