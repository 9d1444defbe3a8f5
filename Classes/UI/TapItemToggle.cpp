/*
 * Extends the list entry with a selection mark, a price and a level, each bound from the layout
 * and each optional. The layout has to be loaded by setup() before the setters can show anything.
 */
#include "UI/TapItemToggle.h"

#include "Model/_SystemText.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace myui {

TapItemToggle* TapItemToggle::create() {
    auto* item = new TapItemToggle();
    item->autorelease();
    return item;
}

TapItemToggle::~TapItemToggle() = default;

void TapItemToggle::setToggleIcon(platform::Sprite* icon) {
    toggleIcon_ = icon;
}
void TapItemToggle::setPriceText(platform::Label* label) {
    priceText_ = label;
}
void TapItemToggle::setPriceLabel(platform::Label* label) {
    priceLabel_ = label;
}
void TapItemToggle::setLevelText(platform::Label* label) {
    levelText_ = label;
}

void TapItemToggle::setup(const char* path, int id) {
    // The base call binds toggleIcon_, so the mark can be hidden only after it. setup() does not
    // look at selected_; call setSelected() afterwards to show the mark.
    TapItemBase::setup(path, id);
    if (toggleIcon_) toggleIcon_->setVisible(false);
}

bool TapItemToggle::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "toggleIcon") return MYUI_BIND_MEMBER(toggleIcon_, node), true;
    if (name == "price") return MYUI_BIND_MEMBER(priceText_, node), true;
    if (name == "priceLabel") return MYUI_BIND_MEMBER(priceLabel_, node), true;
    if (name == "levelText") return MYUI_BIND_MEMBER(levelText_, node), true;
    // Names such as "button" and "icon" belong to the base class; without this call they would
    // stay unbound.
    return TapItemBase::onAssignMember(target, name, node);
}

void TapItemToggle::setSelected(bool selected) {
    selected_ = selected;
    if (toggleIcon_) toggleIcon_->setVisible(selected);
}

// The argument type picks the overload: a number, even a literal 0, sets the text, while a label
// pointer replaces the label itself.
void TapItemToggle::setPriceText(int price) {
    // Kept even without a label, so getPrice() still answers.
    price_ = price;
    if (priceText_) priceText_->setString(util::Util::formatMoney(price));
}

void TapItemToggle::setLevelText(int level) {
    if (levelText_) levelText_->setString(model::_SystemText::get("common.header.level.title", level));
}

void TapItemToggle::setVisibleLevelText(bool visible) {
    if (levelText_) levelText_->setVisible(visible);
}

}  // namespace myui
