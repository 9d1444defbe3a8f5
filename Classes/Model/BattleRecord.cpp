/*
 * Writes the outcome of a battle to the database, with one transaction for each way it can go:
 * victory, escape, retirement or a paid revival. The first three share the helpers that close the
 * battle row and delete used items; these open no transaction themselves and rely on the caller's.
 * A revival leaves the battle open.
 */
#include "Model/BattleRecord.h"

#include "Mapping/Transaction.h"
#include "Model/BattleChara.h"
#include "Model/_User.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserEquipment.h"

namespace model {

// A null party, as passed on retirement, leaves the stored HP as it was.
void BattleRecord::closeBattleRow(const Fighters* party) {
    _UserBattle::ptr row = _UserBattle::get();
    row->in_battle = 0;
    row->enemy_group_id = 0;
    if (party) row->updateHp(*party);
    row.save();
}

void BattleRecord::consumeUseItems(const RowIds& usedItems) {
    for (std::int64_t id : usedItems) {
        _UserEquipment::ptr row = _UserEquipment::findOne(static_cast<int>(id));
        if (row) row.destroy();
    }
}

void BattleRecord::saveVictory(const Fighters& party, int exp, const _EnemyReward::list& drops,
                               const RowIds& usedItems) {
    marrowdin::Transaction::run(_UserBattle::getConnection(), [&] {
        for (BattleChara* m : party) {
            // Fallen members earn nothing, and the amount is not divided: with exp 100 and three
            // survivors, each gets 100.
            if (m->isDied()) continue;
            if (m->isUser()) {
                if (_User::ptr user = _User::get()) {
                    user->addExp(exp);
                    user.save();
                }
            } else if (_UserCompanion::ptr row = m->getCompanion()) {
                row->addExp(exp);
                row.save();
            }
        }
        for (const _EnemyReward::ptr& drop : drops) drop->add();
        closeBattleRow(&party);
        consumeUseItems(usedItems);
        return true;
    });
}

void BattleRecord::saveEscape(const Fighters& party, const RowIds& usedItems) {
    marrowdin::Transaction::run(_UserBattle::getConnection(), [&] {
        closeBattleRow(&party);
        consumeUseItems(usedItems);
        return true;
    });
}

void BattleRecord::saveRetire(const RowIds& usedItems) {
    marrowdin::Transaction::run(_UserBattle::getConnection(), [&] {
        closeBattleRow(nullptr);
        consumeUseItems(usedItems);
        return true;
    });
}

bool BattleRecord::saveRevival(const Fighters& party) {
    return marrowdin::Transaction::run(_User::getConnection(), [&] {
        _User::ptr user = _User::get();
        // Payment comes first, so without a user or a payable item the function returns false
        // before the battle row is touched.
        if (!user || !user->consumePayItem(1, PayHistory::BattleRecovery)) return false;
        user.save();
        _UserBattle::ptr row = _UserBattle::get();
        row->updateHp(party);
        row->updateMp(party);
        row.save();
        return true;
    });
}

}  // namespace model
