/*
 * Applies skills and battle items to the fighters and predicts how many action reports that will
 * cause. Counting and applying sort the skill or item by the same rules, so a change to one side
 * needs the same change on the other. A count too high leaves the battle waiting, and one too low
 * ends the action early. Where an effect brings no report by itself, noAction() supplies the one
 * that was counted.
 */
#include "Model/SkillEffect.h"

#include "Model/BattleChara.h"

namespace model {

namespace {

// A damage skill whose target is neither 1 nor 3 matches neither test: it counts 0 reports and
// costs the caster MP without hitting anyone.
bool isSingleDamage(const _Skill& skill) {
    return skill.type == _Skill::kDamage && skill.target == 1;
}
bool isAllDamage(const _Skill& skill) {
    return skill.type == _Skill::kDamage && skill.target == 3;
}

// Here skill.atk and skill.matk only switch the two parts on; the strength comes from the caster's
// stats. With both above 0 the results add up, with neither the damage is 0.
int skillDamage(const _Skill& skill, const BattleChara& caster, const BattleChara& target) {
    const AttributeParam a = skill.getAttributeParam();
    int damage = 0;
    if (skill.atk > 0) damage += target.calcDamage(static_cast<int>(caster.getAtk()), a, false);
    if (skill.matk > 0) damage += target.calcDamage(static_cast<int>(caster.getMAtk()), a, true);
    return damage;
}

}  // namespace

// Counts list entries, whatever state the fighters are in. With 4 in the party and 3 enemies: heal
// 4, cut 3, boost 1.
int SkillEffect::reportsOfSkill(const _Skill& skill, const Fighters& party, const Fighters& enemies) {
    const int partyCount = static_cast<int>(party.size());
    const int enemyCount = static_cast<int>(enemies.size());
    if (isSingleDamage(skill)) return enemyCount > 0 ? 1 : 0;
    if (isAllDamage(skill) || skill.type == _Skill::kCut) return enemyCount;
    if (skill.type == _Skill::kHeal || skill.type == _Skill::kRecover) return partyCount;
    if (skill.type == _Skill::kBoost) return partyCount > 0 ? 1 : 0;
    if (skill.type == _Skill::kEnemyBoost) return enemyCount > 0 ? 1 : 0;
    return 0;
}

void SkillEffect::applySkill(const _Skill& skill, BattleChara* caster, const Fighters& party,
                             const Fighters& enemies, BattleChara* target) {
    if (caster) caster->consumeMp(skill.getUseMp());
    if (isSingleDamage(skill)) {
        // Falls back to the first enemy because reportsOfSkill() counts one report whether or not
        // a target was chosen.
        if (!target && !enemies.empty()) target = enemies.front();
        if (target && caster)
            target->consumeHp(skillDamage(skill, *caster, *target));
        else if (target)
            target->noAction();
    } else if (isAllDamage(skill)) {
        for (BattleChara* enemy : enemies) {
            if (caster)
                enemy->consumeHp(skillDamage(skill, *caster, *enemy));
            else
                enemy->noAction();
        }
    } else if (skill.type == _Skill::kBoost) {
        // Three members get three buffs but send one report, through the first of them, after all
        // icons are updated.
        for (BattleChara* member : party) member->calcBuff(skill.getBuff(), skill.turn);
        for (BattleChara* member : party) member->showStatusIcon();
        if (!party.empty()) party.front()->noAction();
    } else if (skill.type == _Skill::kEnemyBoost) {
        for (BattleChara* enemy : enemies) enemy->calcDebuff(skill.getBuff(), skill.turn);
        for (BattleChara* enemy : enemies) enemy->showStatusIcon();
        if (!enemies.empty()) enemies.front()->noAction();
    } else if (skill.type == _Skill::kHeal) {
        for (BattleChara* member : party) member->healHp(static_cast<int>(skill.hp));
    } else if (skill.type == _Skill::kRecover) {
        for (BattleChara* member : party) {
            // A percentage of maximum HP, where heal gives flat points: 30 on a maximum of 255 is
            // 76.5, cut to 76.
            member->recover(static_cast<int>(static_cast<float>(member->getMaxHp()) *
                                             static_cast<float>(skill.hp) / 100.0f));
        }
    } else if (skill.type == _Skill::kCut) {
        // Percentages here are of what the enemy has now: 25 on 90 MP takes 22. Each enemy gets
        // either consumeHp() or noAction(), which keeps it to one report.
        for (BattleChara* enemy : enemies) {
            if (skill.mp > 0) {
                enemy->consumeMp(static_cast<int>(static_cast<float>(enemy->getMp()) *
                                                  static_cast<float>(skill.mp) / 100.0f));
            }
            if (skill.hp > 0) {
                enemy->consumeHp(static_cast<int>(static_cast<float>(enemy->getHp()) *
                                                  static_cast<float>(skill.hp) / 100.0f));
            } else {
                // Nothing taken from HP: the target still reports, so the skill can end.
                enemy->noAction();
            }
        }
    }
}

int SkillEffect::reportsOfItem(const _Equipment& item, const Fighters& party) {
    return item.isHealType() ? static_cast<int>(party.size()) : 0;
}

void SkillEffect::applyItem(const _Equipment& item, const Fighters& party) {
    if (!item.isHealType()) return;
    for (BattleChara* member : party) member->healHp(static_cast<int>(item.hp));
}

}  // namespace model
