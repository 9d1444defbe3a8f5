/*
 * Holds one battle skill as a table row: who learns it and at what level, its stat and attribute
 * numbers, and the effect to show. Loading fills the fields through `hibernate`, and the const
 * getters then derive battle values from them without changing the row. The lookups by character
 * and level are static, so they need no instance.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/AttributeParam.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A battle skill with its effects and attribute weights (table "skill").
class _Skill : public BaseMarrowdinModel<marrowdin::bean_ptr<_Skill>, _Skill>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    // Both mastery lookups filter on this field together with `level`.
    int chara_id = 0;
    int level = 0;
    std::string name;
    std::string detail;
    std::string type;
    // A name below "kivo/alchemy/battle/effect/"; test `hasEffect()` before building the path.
    std::string effect;
    int target = 0;
    double hp = 0.0;
    double mp = 0.0;
    double atk = 0.0;
    double def = 0.0;
    double matk = 0.0;
    double mdef = 0.0;
    double agi = 0.0;
    double luck = 0.0;
    double use_mp = 0.0;
    // The seven weights from here to `dark` are passed to `AttributeParam::of` in this order. This
    // one is a number like the rest, unrelated to the word "none" in `effect`.
    double none = 0.0;
    double fire = 0.0;
    double water = 0.0;
    double wood = 0.0;
    double wind = 0.0;
    double light = 0.0;
    double dark = 0.0;
    int turn = 0;

    /// Effect kinds.
    static constexpr const char* kDamage = "damage";
    static constexpr const char* kBoost = "boost";
    static constexpr const char* kEnemyBoost = "eboost";
    static constexpr const char* kHeal = "heal";
    static constexpr const char* kRecover = "recover";
    static constexpr const char* kCut = "cut";

    /// The character's skills mastered by `level` (learned at that level or below).
    static list findMastery(int charaId, int level);
    /// The skill learned exactly at `level`, or an empty handle.
    static ptr findMasteryByCurrent(int charaId, int level);

    AttributeParam getAttributeParam() const;
    // Carries atk, def, matk and mdef; `turn` is not included and has to be read from the skill
    // itself.
    BattleBuff getBuff() const;
    /// The skill's effect layout; meaningful only when `hasEffect()`.
    std::string getEffectKIVOName() const;
    bool hasEffect() const { return !effect.empty() && effect != "none"; }
    // Truncates toward zero, so a stored 4.9 costs 4.
    int getUseMp() const { return static_cast<int>(use_mp); }

    // The visitor sees just the fields listed here, so a new column needs an entry as well as a
    // member.
    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(chara_id) & MARROWDIN_NVP(level)
           & MARROWDIN_NVP(name) & MARROWDIN_NVP(detail) & MARROWDIN_NVP(type)
           & MARROWDIN_NVP(effect) & MARROWDIN_NVP(target) & MARROWDIN_NVP(hp)
           & MARROWDIN_NVP(mp) & MARROWDIN_NVP(atk) & MARROWDIN_NVP(def)
           & MARROWDIN_NVP(matk) & MARROWDIN_NVP(mdef) & MARROWDIN_NVP(agi)
           & MARROWDIN_NVP(luck) & MARROWDIN_NVP(use_mp) & MARROWDIN_NVP(none)
           & MARROWDIN_NVP(fire) & MARROWDIN_NVP(water) & MARROWDIN_NVP(wood)
           & MARROWDIN_NVP(wind) & MARROWDIN_NVP(light) & MARROWDIN_NVP(dark)
           & MARROWDIN_NVP(turn);
    }
};

}  // namespace model

// A full specialization is an ordinary function, so `inline` is what lets several source files
// include this header without duplicate definitions.
template <>
inline const char* marrowdin::Database::getClassName<model::_Skill>() {
    return "skill";
}
