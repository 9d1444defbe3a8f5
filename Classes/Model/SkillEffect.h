#pragma once

#include <vector>

#include "Model/_Equipment.h"
#include "Model/_Skill.h"

namespace model {

class BattleChara;

/// \brief What a skill or a carried battle item does to the fighters, and how many action reports
/// ("BattleChara::onBattleEffectDone()") it produces, so that the battle knows when it is over.
///
/// The battle sets its counter from `reports…` before it calls `apply…`: the reports arrive by
/// immediate delivery, some of them inside the call. A skill or item with nothing to apply counts
/// 0 reports, so the battle goes on at once instead of waiting for a report that never comes.
class SkillEffect {
public:
    using Fighters = std::vector<BattleChara*>;

    static int reportsOfSkill(const _Skill& skill, const Fighters& party, const Fighters& enemies);
    /// The caster pays the skill's MP, then the effect of its type: "damage" to `target` (one
    /// enemy) or to every enemy, "boost" on the party, "eboost" on the enemies, "heal" and
    /// "recover" on the party, "cut" on the enemies.
    static void applySkill(const _Skill& skill, BattleChara* caster, const Fighters& party,
                           const Fighters& enemies, BattleChara* target);

    static int reportsOfItem(const _Equipment& item, const Fighters& party);
    /// A "heal" item heals every party member by its hp value (the dead are passed over).
    static void applyItem(const _Equipment& item, const Fighters& party);
};

}  // namespace model
