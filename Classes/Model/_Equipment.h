#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/AttributeParam.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Item.h"

namespace model {

/// \brief What an equipment item changes in battle (table "equipment"), found by its item id.
///
/// The stat values hold at quality 50; a worn piece's quality scales them (`scaled`).
class _Equipment : public BaseMarrowdinModel<marrowdin::bean_ptr<_Equipment>, _Equipment>, public MasterRecord {
public:
    int id = 0;
    int item_id = 0;
    std::string category;
    std::string type;
    std::string atk_type;
    std::string effect;
    std::string target;
    double hp = 0.0;
    double mp = 0.0;
    double atk = 0.0;
    double def = 0.0;
    double matk = 0.0;
    double mdef = 0.0;
    double agi = 0.0;
    double luck = 0.0;
    double none = 0.0;
    double fire = 0.0;
    double water = 0.0;
    double wood = 0.0;
    double wind = 0.0;
    double light = 0.0;
    double dark = 0.0;
    std::string allow_chara;

    /// The eight slot names, in the order the equipment view lists them; "item" is the battle
    /// item a character carries, which adds no stats.
    static constexpr const char* kSlots[8] = {"weapon", "shield", "head", "armor", "arm", "shoes", "ornament", "item"};
    static constexpr const char* kItemSlot = "item";

    /// The record of the item, or an empty handle when the item is not equipment.
    static ptr get(int itemId);
    /// The records of one slot that the character may wear, in table order.
    static list get(const std::string& slot, int charaId);

    /// (int)((float)value × (((float)quality − 50) / 200 + 1)) in single precision, truncated
    /// toward zero: 75 % at quality 0, the value at 50, 125 % at 100.
    static int scaled(double value, int quality);

    _Item::ptr getItem() const;
    int getHp(int quality) const { return scaled(hp, quality); }
    int getMp(int quality) const { return scaled(mp, quality); }
    int getAtk(int quality) const { return scaled(atk, quality); }
    int getDef(int quality) const { return scaled(def, quality); }
    int getMatk(int quality) const { return scaled(matk, quality); }
    int getMdef(int quality) const { return scaled(mdef, quality); }
    int getAgi(int quality) const { return scaled(agi, quality); }
    int getLuck(int quality) const { return scaled(luck, quality); }

    bool isWeapon() const { return category == "weapon"; }
    bool isNormalAttack() const { return isWeapon() && atk_type == "normal"; }
    bool isAttackType() const { return type == "atk"; }
    bool isDefenceType() const { return type == "def"; }
    bool isHealType() const { return type == "heal"; }
    /// True when `allow_chara` (",1,12,") names the character.
    bool canEquipment(int charaId) const;
    AttributeParam getAttributeParam() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(category)
           & MARROWDIN_NVP(type) & MARROWDIN_NVP(atk_type) & MARROWDIN_NVP(effect)
           & MARROWDIN_NVP(target) & MARROWDIN_NVP(hp) & MARROWDIN_NVP(mp)
           & MARROWDIN_NVP(atk) & MARROWDIN_NVP(def) & MARROWDIN_NVP(matk)
           & MARROWDIN_NVP(mdef) & MARROWDIN_NVP(agi) & MARROWDIN_NVP(luck)
           & MARROWDIN_NVP(none) & MARROWDIN_NVP(fire) & MARROWDIN_NVP(water)
           & MARROWDIN_NVP(wood) & MARROWDIN_NVP(wind) & MARROWDIN_NVP(light)
           & MARROWDIN_NVP(dark) & MARROWDIN_NVP(allow_chara);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Equipment>() {
    return "equipment";
}
