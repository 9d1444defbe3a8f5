/*
 * Turns random draws and fighter stats into the outcomes of a battle: escape, experience, drops
 * and attack sounds. The chance rules take their number from util::Random and turn it into an
 * integer before comparing or indexing. drawRewards collects the drops one by one, and
 * mergeForDisplay folds such a list for showing without changing it. The functions keep no state
 * between calls, apart from the random source they draw on.
 */
#include "Model/BattleRules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Model/BattleChara.h"
#include "Util/Random.h"

namespace model {

int BattleRules::pickIndex(float u, int n) {
    if (n <= 0) return 0;
    // With n = 5 and u = 0.5, 2.5 is rounded up to 3 and gives index 2.
    const int index = static_cast<int>(static_cast<float>(static_cast<int>(std::ceil(u * static_cast<float>(n)))) - 1.0f);
    return std::min(std::max(index, 0), n - 1);
}

int BattleRules::drawIndex(int n) {
    return pickIndex(util::Random::drawUnit(), n);
}

int BattleRules::averageAgility(const Fighters& fighters) {
    if (fighters.empty()) return 0;
    int sum = 0;
    for (const BattleChara* f : fighters) sum += static_cast<int>(f->getAgi());
    // Integer division drops the fraction: agilities 10 and 11 average 10.
    return sum / static_cast<int>(fighters.size());
}

bool BattleRules::drawEscape(const Fighters& enemies, const Fighters& party) {
    const int e = averageAgility(enemies);
    const int p = averageAgility(party);
    // A sure escape uses up no draw. Otherwise averages of 20 for the enemies and 18 for the party
    // compare 162 with a number scaled to 200, about an 81 % chance.
    if (9 * p >= 10 * e) return true;
    const float u = util::Random::drawUnit();
    return static_cast<int>(std::floor(u * static_cast<float>(10 * e))) < 9 * p;
}

int BattleRules::expPerMember(const Fighters& enemies, const Fighters& party) {
    int total = 0;
    for (const BattleChara* e : enemies) total += e->getExp();
    int living = 0;
    for (const BattleChara* m : party) living += m->isDied() ? 0 : 1;
    // With nobody alive there is no one to share with, and the division below would be by zero.
    if (living == 0) return 0;
    // Rounding up can hand out more than the total: 100 among 3 gives 34 each, 102 in all.
    return static_cast<int>(std::ceil(static_cast<float>(total) / static_cast<float>(living)));
}

bool BattleRules::drawDrop(int probability) {
    const int roll = static_cast<int>(std::ceil(util::Random::drawUnit() * 100.0f));
    return roll <= probability;
}

_EnemyReward::list BattleRules::drawRewards(const Fighters& enemies) {
    _EnemyReward::list drops;
    for (const BattleChara* enemy : enemies) {
        if (!enemy->isEnemy()) continue;
        // Looked up per enemy, so two enemies of the same kind draw separately for the same
        // reward.
        for (const _EnemyReward::ptr& reward : _EnemyReward::find("enemy_id = %d", enemy->getCharaId())) {
            if (!reward->canReceive()) continue;
            if (drawDrop(reward->probability)) drops.push_back(reward);
        }
    }
    return drops;
}

std::vector<RewardData> BattleRules::mergeForDisplay(const _EnemyReward::list& drops) {
    std::map<std::string, RewardData> byKey;
    for (const _EnemyReward::ptr& drop : drops) {
        // The amount is left out of the key, so drops of 2 and 3 of one item become a single entry
        // of 5. Text order puts "10_0" before "9_0".
        const std::string key = std::to_string(drop->value1) + "_" + std::to_string(drop->value3);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            byKey.emplace(key, RewardData(drop->type, drop->value1, drop->value2, drop->value3));
        } else {
            found->second.addItemNum(drop->value2);
        }
    }
    std::vector<RewardData> list;
    for (auto& [key, reward] : byKey) list.push_back(reward);
    return list;
}

std::string BattleRules::drawAttackSound(const std::string& atkType) {
    static const char* const kNormal[] = {"attack01.mp3", "hit01.mp3"};
    static const char* const kOther[] = {"glass-break4.mp3", "magic-electron1.mp3", "magic-ice1.mp3",
                                         "magic-wind1.mp3", "s-burst01.mp3"};
    const float u = util::Random::drawUnit();
    const bool normal = atkType == "normal";
    // These counts must match the lengths of the two arrays, as pickIndex keeps the index only
    // within n.
    const int n = normal ? 2 : 5;
    const int index = pickIndex(u, n);
    return std::string("kivoResources/alchemy/se/battle/") + (normal ? kNormal[index] : kOther[index]);
}

}  // namespace model
