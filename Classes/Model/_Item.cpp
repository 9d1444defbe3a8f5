/*
 * Maps an item's category word to a tab number and its id to an icon file, from which a sprite is
 * created; the two fixed icons need no row.
 */
#include "Model/_Item.h"

#include "Mapping/Condition.h"
#include "platform/scene/Sprite.h"

namespace model {

int _Item::getItemCategoryId() const {
    if (category == "material") return kCategoryMaterial;
    if (category == "food") return kCategoryFood;
    if (category == "goods") return kCategoryGoods;
    if (category == "weapon") return kCategoryWeapon;
    return kCategoryOther;
}

// Needs only the id, so no row has to be loaded: 12 gives "alchemy/item/12.png".
std::string _Item::getItemSpritePath(int itemId) {
    return marrowdin::Condition::format("alchemy/item/%d.png", itemId);
}

platform::Sprite* _Item::getItemSprite() const {
    return platform::Sprite::create(getItemSpritePath(id));
}

platform::Sprite* _Item::getMoneySprite() {
    return platform::Sprite::create("kivoResources/parts/icon_money.png");
}

platform::Sprite* _Item::getMagicItemSprite() {
    return platform::Sprite::create("kivoResources/parts/icon_item.png");
}

}  // namespace model
