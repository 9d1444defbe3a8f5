#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace platform {
class Sprite;
}

namespace model {

/// \brief An item kind: name, kind word, category and my-shop price (table "Item").
class _Item : public BaseMarrowdinModel<marrowdin::bean_ptr<_Item>, _Item>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    std::string type;
    std::string category;
    std::string sub_category;
    int my_shop_price = 0;
    int sell_time = 0;
    int rare = 0;

    /// Tab numbers of the item lists, from the category word.
    static constexpr int kCategoryMaterial = 1;
    static constexpr int kCategoryFood = 2;
    static constexpr int kCategoryGoods = 3;
    static constexpr int kCategoryWeapon = 4;
    static constexpr int kCategoryOther = 5;

    bool isTypeItem() const { return type == "item"; }
    bool isTypeEquipment() const { return type == "equipment"; }
    bool isTypeRecipe() const { return type == "recipe"; }
    bool isTypeCompoundItem() const { return type == "compound_item"; }
    bool isTypeShopDecorate() const { return type == "shop_decorate"; }
    bool isTypeOther() const { return type == "other"; }

    /// 1 material, 2 food, 3 goods, 4 weapon; 5 for "other" and every unknown word.
    int getItemCategoryId() const;

    /// The icon file of item `itemId` ("alchemy/item/<id>.png").
    static std::string getItemSpritePath(int itemId);
    /// The item's icon (autoreleased); null when its picture is missing.
    platform::Sprite* getItemSprite() const;
    static platform::Sprite* getMoneySprite();
    static platform::Sprite* getMagicItemSprite();

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(type) & MARROWDIN_NVP(category) &
            MARROWDIN_NVP(sub_category) & MARROWDIN_NVP(my_shop_price) & MARROWDIN_NVP(sell_time) &
            MARROWDIN_NVP(rare);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Item>() {
    return "Item";
}
