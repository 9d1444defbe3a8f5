/*
 * Selects a character's skills by level and repackages a row's columns for battle code.
 */
#include "Model/_Skill.h"

namespace model {

_Skill::list _Skill::findMastery(int charaId, int level) {
    return find("chara_id = %d AND level <= %d", charaId, level);
}

_Skill::ptr _Skill::findMasteryByCurrent(int charaId, int level) {
    return findOne("chara_id = %d AND level = %d", charaId, level);
}

AttributeParam _Skill::getAttributeParam() const {
    return AttributeParam::of(none, fire, water, wood, wind, light, dark);
}

BattleBuff _Skill::getBuff() const {
    // The columns are doubles and brace initialization rejects narrowing, hence the casts.
    return BattleBuff{static_cast<float>(atk), static_cast<float>(def), static_cast<float>(matk),
                      static_cast<float>(mdef)};
}

std::string _Skill::getEffectKIVOName() const {
    // The leading std::string makes each + join text; two bare literals cannot be added.
    return std::string("kivo/") + "alchemy/" + "battle/effect/" + effect;
}

}  // namespace model
