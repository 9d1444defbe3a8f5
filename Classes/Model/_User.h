#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PayHistory.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief The player record: levels, experience, money, magic items and power (table "user").
class _User : public BaseMarrowdinModel<marrowdin::bean_ptr<_User>, _User>, public PlayerRecord {
public:
    int level = 0;
    int exp = 0;
    int alchemy_level = 0;
    int alchemy_exp = 0;
    int money = 0;
    int title = 0;
    int pay_item = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::int64_t ap_recover_at = 0;
    std::string nickname;
    int version = 0;

    /// Seconds per power point: ap_recover_at moves this far per point spent.
    static constexpr int kSecondsPerPower = 120;
    static constexpr int kMaxExp = 99999999;

    /// The player record (the first row of "user"); empty before the first start.
    static ptr get();
    /// Inserts the first-run record when there is none.
    static void checkAndCreate();
    /// The character that stands for the player in battle and on the board.
    static int getPlayerCharaId() { return 1; }
    /// Seconds since the stored record was created.
    static std::int64_t timeSinceBirth();

    // Instance operations change this object only; callers save inside their transaction.
    void addExp(int n);
    void addAlchemyExp(int n);
    void addMoney(int n);

    int getAdventureMaxPower();
    int getAdventurePower();
    /// Spends `n` power; false (nothing changed) when the player has less or `n` is negative.
    bool consumeAdventurePower(int n);
    void recoverAdventurePower();
    /// Seconds until power is full.
    int getAdventureRecoverTime();

    bool canPayItem(int n) const;
    void addPayItem(int n, PayHistory kind);
    /// Spends `n` magic items; false (nothing changed) when the player cannot pay.
    bool consumePayItem(int n, PayHistory kind);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(level) & MARROWDIN_NVP(exp) & MARROWDIN_NVP(alchemy_level)
           & MARROWDIN_NVP(alchemy_exp) & MARROWDIN_NVP(money) & MARROWDIN_NVP(title)
           & MARROWDIN_NVP(pay_item) & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at)
           & MARROWDIN_NVP(ap_recover_at) & MARROWDIN_NVP(nickname) & MARROWDIN_NVP(version);
    }

private:
    /// A clock set back leaves ap_recover_at far ahead; no real spending waits longer than a full refill.
    void limitRecoverAt(std::int64_t now);
    /// Records the change once tutorial 14 is cleared; the server hears of it only after the commit.
    static void recordPayItem(int n, PayHistory kind);

    /// The maximum power at the current level, -1 until computed (not a column).
    int maxPower_ = -1;
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_User>() {
    return "user";
}
