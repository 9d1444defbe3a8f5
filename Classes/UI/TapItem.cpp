/*
 * Fills a list entry with an item's icon, name, count, quality and price, either at once or on
 * first showing. After setupLazy() the setters only have their values remembered, since the labels
 * do not exist yet. The first setVisible(true) loads the layout and replays those values onto it.
 * A new setter therefore needs both a stored value and a step in runLazySetup(), or its effect is
 * lost on lazy entries.
 */
#include "UI/TapItem.h"

#include <string>

#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace myui {

namespace {

platform::Sprite* itemSprite(int itemId) { return platform::Sprite::create(model::_Item::getItemSpritePath(itemId)); }

}  // namespace

TapItem* TapItem::create() {
    auto* item = new TapItem();
    item->autorelease();
    return item;
}

TapItem::~TapItem() = default;

void TapItem::setup(const char* path, int id, int itemId, const std::string& name, int num) {
    TapItemBase::setup(path, id);
    num_ = num;
    itemId_ = itemId;
    // Item id 0 means that no item picture is set here.
    if (itemId != 0)
        if (platform::Sprite* sprite = itemSprite(itemId)) setIconSprite(sprite);
    setName(name);
    updateNum(num);
}

// Stores the arguments and loads nothing; the path is copied because it is used only later.
void TapItem::setupLazy(const char* path, int id, int itemId, const std::string& name, int num) {
    fileName_ = path ? path : "";
    id_ = id;
    itemId_ = itemId;
    nameStr_ = name;
    num_ = num;
    lazySetup_ = true;
}

void TapItem::setVisible(bool visible) {
    // Loading comes before the base call, so visibility is applied to an entry that is already
    // built.
    if (lazySetup_ && visible) runLazySetup();
    TapItemBase::setVisible(visible);
}

void TapItem::runLazySetup() {
    // Cleared first, so that a setVisible(true) during the replay cannot start it again and the
    // setters stop remembering.
    lazySetup_ = false;
    // Has to precede the setters below: it loads the layout that supplies their labels.
    setup(fileName_.c_str(), id_, itemId_, nameStr_, num_);
    setPrice(price_);
    setQuality(quality_);
    // An icon the owner gave replaces the one that setup() derived from the item id.
    if (rememberedIcon_) setIconSprite(rememberedIcon_.get());
    setEnable(rememberedEnable_);
    setShadowSprite(rememberedShadow_);
    setAnyText(rememberedAnyText_);
    setAnyText2(rememberedAnyText2_);
    setVisibleNewIcon(visibleNewIcon_);
    setVisibleNumText(visibleNumText_);
    setVisibleQualityText(visibleQualityText_);
    setVisiblePriceText(visiblePriceText_);
    // Colours are replayed only if given; otherwise the default member value would overwrite the
    // document's colour.
    if (priceColorGiven_) setPriceTextColor(priceColor_);
    if (numColorGiven_) setNumTextColor(numColor_);
    if (anyTextColorGiven_) setColorAnyText(anyTextColor_);
    if (anyText2ColorGiven_) setColorAnyText2(anyText2Color_);
    setVisibleAnyText(visibleAnyText_);
    setVisibleAnyText2(visibleAnyText2_);
    setVisibleIcon(visibleIcon_);
    // Only the texts the owner gave: an entry that never got a quality or price keeps its
    // document's text, as the same entry set up at once would.
    if (qualityTextGiven_) setQualityText(quality_);
    if (priceTextGiven_) setPriceText(price_);
    // These follow the plain colours, so the name's colour wins where both were asked for. It is
    // read now because the name exists only after setup().
    if (lazyColorAnyText2_) setColorAnyText2(getColorName());
    if (lazyColorPrice_) setPriceTextColor(getColorName());
}

void TapItem::setIconSprite(platform::Sprite* sprite) {
    // Remembered only while the entry waits, for the replay to pick up; the same goes for the next
    // three setters.
    if (lazySetup_) rememberedIcon_ = sprite;
    TapItemBase::setIconSprite(sprite);
}

void TapItem::setEnable(bool enable) {
    if (lazySetup_) rememberedEnable_ = enable;
    TapItemBase::setEnable(enable);
}

void TapItem::setShadowSprite(bool on) {
    if (lazySetup_) rememberedShadow_ = on;
    TapItemBase::setShadowSprite(on);
}

void TapItem::setName(const std::string& name) {
    if (lazySetup_) nameStr_ = name;
    TapItemBase::setName(name);
}

bool TapItem::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "num") return MYUI_BIND_MEMBER(numLabel_, node), true;
    if (name == "quality") return MYUI_BIND_MEMBER(qualityLabel_, node), true;
    if (name == "price") return MYUI_BIND_MEMBER(priceLabel_, node), true;
    if (name == "newIcon") return MYUI_BIND_MEMBER(newIcon_, node), true;
    // Names this class does not know are left to the base entry.
    return TapItemBase::onAssignMember(target, name, node);
}

void TapItem::setVisibleNewIcon(bool visible) {
    // The value is stored even when there is no icon, because runLazySetup() reads it back later.
    visibleNewIcon_ = visible;
    if (newIcon_) newIcon_->setVisible(visible);
}

void TapItem::setVisibleQualityText(bool visible) {
    visibleQualityText_ = visible;
    if (qualityLabel_) qualityLabel_->setVisible(visible);
}

void TapItem::setVisibleNumText(bool visible) {
    visibleNumText_ = visible;
    if (numLabel_) numLabel_->setVisible(visible);
}

void TapItem::setVisiblePriceText(bool visible) {
    visiblePriceText_ = visible;
    if (priceLabel_) priceLabel_->setVisible(visible);
}

void TapItem::setPriceTextColor(const platform::Color3B& color) {
    priceColor_ = color;
    priceColorGiven_ = true;
    if (priceLabel_) priceLabel_->setColor(color);
}

void TapItem::setNumTextColor(const platform::Color3B& color) {
    numColor_ = color;
    numColorGiven_ = true;
    if (numLabel_) numLabel_->setColor(color);
}

void TapItem::setLazyTextColorPrice() {
    // Takes effect in runLazySetup(), so it must be called before the entry is first shown.
    lazyColorPrice_ = true;
}

void TapItem::setLazyTextColorAnyText2() {
    lazyColorAnyText2_ = true;
}

void TapItem::updateNum(int num) {
    // Keeps the count current for a waiting entry, whose later setup reads num_; a count of 3 is
    // shown as "x3".
    num_ = num;
    if (numLabel_) numLabel_->setString("x" + std::to_string(num));
}

void TapItem::setQualityText(int quality) {
    quality_ = quality;
    // Lets the replay tell a quality text that was asked for from a number that was merely stored.
    qualityTextGiven_ = true;
    if (qualityLabel_) qualityLabel_->setString(model::_SystemText::get("common.quality.text", quality));
}

void TapItem::setPriceText(int price) {
    price_ = price;
    priceTextGiven_ = true;
    if (priceLabel_) priceLabel_->setString(util::Util::formatMoney(price));
}

}  // namespace myui
