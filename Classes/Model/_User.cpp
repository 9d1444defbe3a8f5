/*
 * Creates the player's row on first start and applies experience, money, magic items and adventure
 * power to a loaded object. Power is not stored as a number: it is derived from ap_recover_at, the
 * moment it will be full, and from the level's maximum, which maxPower_ caches until a level
 * change drops it. Spending pushes that moment later, and the passing of time alone refills it.
 */
#include "Model/_User.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Model/Saturating.h"
#include "Model/_AlchemyLevel.h"
#include "Model/_Chara.h"
#include "Model/_Level.h"
#include "Model/_UserPayHistory.h"
#include "Model/_UserTutorial.h"
#include "Util/Server.h"

namespace model {

namespace {
/// Magic-item changes are recorded and reported only once the opening tutorial's last step is cleared.
constexpr int kPayHistoryTutorial = 14;
}  // namespace

_User::ptr _User::get() { return findOne(); }

void _User::checkAndCreate() {
    if (get()) return;
    const std::int64_t time = now();
    _User user;
    user.level = 1;
    user.exp = 0;
    user.alchemy_level = 1;
    user.alchemy_exp = 0;
    user.money = 300;
    user.title = 1;
    user.pay_item = 1;
    user.created_at = time;
    user.updated_at = time;
    // A recovery time of now means nothing is missing, so the player starts with full power.
    user.ap_recover_at = time;
    _Chara::ptr chara = _Chara::findOne(getPlayerCharaId());
    user.nickname = chara ? chara->name : std::string();
    user.version = 1;
    create(user);
}

std::int64_t _User::timeSinceBirth() {
    ptr user = get();
    return user ? now() - user->created_at : 0;
}

void _User::addExp(int n) {
    // Summed in 64 bits so the addition cannot wrap before the clamp to 0..kMaxExp.
    exp = Saturating::clamp(static_cast<std::int64_t>(exp) + n, 0, kMaxExp);
    _Level::ptr row = _Level::findCurrentLevel(exp);
    if (!row) return;
    // Any change of level, down as well as up, refills power; the cached maximum is dropped so the
    // next read looks it up again.
    if (row->level != level) {
        maxPower_ = -1;
        recoverAdventurePower();
    }
    level = row->level;
}

void _User::addAlchemyExp(int n) {
    alchemy_exp = Saturating::clamp(static_cast<std::int64_t>(alchemy_exp) + n, 0, kMaxExp);
    _AlchemyLevel::ptr row = _AlchemyLevel::findCurrentLevel(alchemy_exp);
    if (!row) return;
    if (row->level != alchemy_level) maxPower_ = -1;
    alchemy_level = row->level;
}

void _User::addMoney(int n) { money = Saturating::add(money, n); }

int _User::getAdventureMaxPower() {
    if (maxPower_ < 0) {
        _Level::ptr row = _Level::findCurrentLevel(exp);
        maxPower_ = row ? std::max(0, row->power) : 0;
    }
    return maxPower_;
}

void _User::limitRecoverAt(std::int64_t time) {
    // With a maximum of 10, the latest allowed time is 10 * 120 = 1200 seconds ahead.
    const std::int64_t latest = time + static_cast<std::int64_t>(getAdventureMaxPower()) * kSecondsPerPower;
    if (ap_recover_at > latest) ap_recover_at = latest;
}

int _User::getAdventurePower() {
    const std::int64_t time = now();
    limitRecoverAt(time);
    const int max = getAdventureMaxPower();
    const std::int64_t waiting = std::max(ap_recover_at, time) - time;
    // Rounded up, so a point counts only after its full 120 seconds: 130 seconds of waiting means
    // 2 missing, and a maximum of 10 gives 8.
    const int missing = static_cast<int>(std::ceil(static_cast<float>(waiting) / static_cast<float>(kSecondsPerPower)));
    return std::max(0, std::min(max, max - missing));
}

bool _User::consumeAdventurePower(int n) {
    if (n < 0 || getAdventurePower() - n < 0) return false;
    const std::int64_t time = now();
    // Starting from now at the earliest keeps idle time at full power from paying for the
    // spending. With 100 seconds still to wait, spending 3 gives 100 + 360 = 460.
    ap_recover_at = std::max(ap_recover_at, time) + static_cast<std::int64_t>(n) * kSecondsPerPower;
    return true;
}

void _User::recoverAdventurePower() { ap_recover_at = now(); }

int _User::getAdventureRecoverTime() {
    const std::int64_t time = now();
    limitRecoverAt(time);
    // At most a full refill once limited, so it fits an int.
    return static_cast<int>(std::max(ap_recover_at, time) - time);
}

bool _User::canPayItem(int n) const { return n > 0 && pay_item >= n; }

void _User::addPayItem(int n, PayHistory kind) {
    pay_item = Saturating::add(pay_item, n);
    recordPayItem(n, kind);
}

bool _User::consumePayItem(int n, PayHistory kind) {
    if (!canPayItem(n)) return false;
    pay_item -= n;
    recordPayItem(-n, kind);
    return true;
}

void _User::recordPayItem(int n, PayHistory kind) {
    if (!_UserTutorial::isClear(kPayHistoryTutorial)) return;
    _UserPayHistory::add(kind, n);
    // Captured by value because the callback runs after this call has returned.
    getConnection().afterCommit([kind, n]() { util::Server::payHistory(static_cast<int>(kind), n); });
}

}  // namespace model
