/*
 * Works out shop sales from stored times and carries them through to the player's money. sellDue
 * counts the selling periods that have passed and marks units as sold; processItemSelling turns
 * those units into takings, visitors and category figures and deletes them; collectPrevSales pays
 * the takings out and starts a new period. The running totals are kept apart from the period
 * figures and count towards the next shop level. sellDue and storeEnoughStock open no transaction
 * of their own, so their callers must hold one.
 */
#include "Model/MyShopSales.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Analytics/GA.h"
#include "Mapping/Transaction.h"
#include "Model/Saturating.h"
#include "Model/_Item.h"
#include "Model/_ShopLevel.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserShopSellCategory.h"
#include "Model/_UserTutorial.h"
#include "Util/Util.h"

namespace model {

namespace {

constexpr int kTutorialAddStock = 5;
constexpr int kTutorialAddStockTwo = 12;
/// A category's later sales bring a visitor with this chance.
constexpr float kVisitorChance = 0.8f;

marrowdin::Database& db() { return _UserShopInfo::getConnection(); }

// An item missing from the game data counts as having no selling time, which makes sellDue and
// canCallCustomers pass over it.
int sellTimeOf(const _Item::ptr& item) { return item ? item->sell_time : 0; }

/// The quality bonus only raises prices: quality 100 adds half the base, 50 or less adds nothing.
std::int64_t unitPrice(int base, int quality) {
    // Widened before multiplying, so a high price cannot overflow an int. Base 200 at quality 80
    // gives 200 × 30 / 100 = 60, a price of 260; quality 40 gives −20, which the next line lifts
    // to 0.
    const std::int64_t bonus = static_cast<std::int64_t>(base) * (quality - 50) / 100;
    return static_cast<std::int64_t>(base) + std::max<std::int64_t>(0, bonus);
}

bool drawVisitor() {
    // lrand48 yields 0 to 2^31 − 1, so the factor scales it to the range from 0 to 1.
    const float r = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
    return r < kVisitorChance;
}

}  // namespace

std::int64_t MyShopSales::now() { return static_cast<std::int64_t>(util::Util::getUnixtime()); }

bool MyShopSales::isSellable(int itemId) {
    _Item::ptr item = _Item::findOne(itemId);
    return item && item->my_shop_price > 0 && item->sell_time > 0;
}

// `time` is the moment to sell up to, and `shift` is how far that lies ahead of the real clock: 0
// for an ordinary update, one day for callCustomers.
void MyShopSales::sellDue(std::int64_t time, std::int64_t shift) {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return;
    const std::int64_t stamp = now();
    // Counted once: a kind whose due sales take its whole stock joins one statement for all such
    // kinds, so a long absence costs about as much as a full shop's worth of rows.
    const std::map<int, _UserShopItem::Units> units = _UserShopItem::unitCounts();
    std::vector<int> soldOut;
    for (_UserShopItemCategory::ptr row : _UserShopItemCategory::getAllInOrder()) {
        const std::int64_t sellTime = sellTimeOf(row->getItem());
        // Without a selling time the schedule cannot move: such an item never sells.
        if (sellTime <= 0) continue;
        // An ordinary sale leaves the next time no later than time + sellTime. The check is left
        // out for a shifted call, whose `time` is not the clock and would restart the schedule a
        // day late.
        if (shift == 0 && row->next_sell_time > time + sellTime) {
            // Only a clock set back puts the next sale this far ahead; start again from now.
            row->next_sell_time = time + sellTime;
            row->updated_at = stamp;
            row.save();
            // The restarted row sells nothing in this pass.
            continue;
        }
        if (row->next_sell_time > time) continue;
        // The sale due exactly at next_sell_time counts too, hence the + 1. With next 700, time
        // 1000 and a period of 100, 300 / 100 + 1 = 4 sales, and the schedule moves to 1100. For a
        // customer call with a period of 3600 and next 1000 seconds from now, 24 sales move it on
        // by 86400, and the shift takes the same 86400 off again.
        const std::int64_t sold = (time - row->next_sell_time) / sellTime + 1;
        const auto stock = units.find(row->item_id);
        if (stock != units.end() && stock->second.unsold > 0) {
            // 4 due sales against 3 unsold units take all of them; against 10, only 4 are marked
            // in the branch below.
            if (sold >= stock->second.unsold) {
                soldOut.push_back(row->item_id);
            } else {
                _UserShopItem::updateSoldItems(row->item_id, sold);
            }
        }
        // The schedule moves whole periods even when the stock ran short.
        row->next_sell_time += sellTime * sold - shift;
        row->updated_at = stamp;
        row.save();
    }
    _UserShopItem::sellAll(soldOut);
    // Selling keeps the rows (sold ones count as stock), so the counts above still hold.
    storeEnoughStock([&units](int itemId, int) {
        // The counts are already complete, so the `need` argument is ignored. A kind without an
        // entry has no stock.
        const auto stock = units.find(itemId);
        return stock == units.end() ? 0 : stock->second.stocked;
    });
    // The real time is stored, not `time`, which may lie a day ahead.
    shop->prev_sell_time = stamp;
    shop.save();
}

bool MyShopSales::storeEnoughStock() {
    // Counting only as far as the rows need keeps this cheap with a large stock.
    return storeEnoughStock([](int itemId, int need) { return _UserShopItem::countUpTo(itemId, need); });
}

bool MyShopSales::storeEnoughStock(const std::function<int(int, int)>& stockUpTo) {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return false;
    // Each display row needs a unit of its own (sold-but-uncollected ones count), walked in row
    // order.
    std::map<int, int> needed;
    // An empty display leaves this true, so a shop showing nothing is not reported as short of
    // stock.
    bool enough = true;
    for (const _UserShopItemCategory::ptr& row : _UserShopItemCategory::getAllInOrder()) {
        // If two rows show the same item, the first asks for 1 unit and the second for 2.
        const int need = ++needed[row->item_id];
        if (stockUpTo(row->item_id, need) < need) {
            enough = false;
            break;
        }
    }
    shop->enough_stock_item = enough ? 1 : 0;
    shop.save();
    return enough;
}

void MyShopSales::updateSellItem(std::int64_t time, std::int64_t shift) {
    marrowdin::Transaction transaction(db());
    sellDue(time, shift);
    transaction.commit();
}

bool MyShopSales::checkEnoughStock() {
    marrowdin::Transaction transaction(db());
    const bool enough = storeEnoughStock();
    transaction.commit();
    return enough;
}

MyShopSales::Collected MyShopSales::processItemSelling() {
    Collected collected;
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return collected;
    marrowdin::Transaction transaction(db());
    const _UserShopItem::list sold = _UserShopItem::getSoldItems();
    // Nothing has been written yet, and an empty id list would make the DELETE below invalid SQL.
    if (sold.empty()) return collected;
    const std::int64_t time = now();
    _UserShopSellCategory::Index index = _UserShopSellCategory::getAll();
    std::vector<_UserShopSellCategory::ptr> touched;
    std::string ids;
    for (const _UserShopItem::ptr& unit : sold) {
        const _Item::ptr item = unit->getItem();
        // A unit whose item is gone from the game data sells for 0 under the empty category, so it
        // is still counted and cleared out of stock.
        const int base = item ? std::max(0, item->my_shop_price) : 0;
        const std::string category = item ? item->category : std::string();
        const std::string subCategory = item ? item->sub_category : std::string();
        // A reference into the index, so a row added on the next line is found again by later
        // units of the same category pair.
        _UserShopSellCategory::ptr& row = index[category][subCategory];
        if (!row) row = _UserShopSellCategory::add(category, subCategory, 0, time);
        // Many units can share a row; listing it once means one save after the loop instead of one
        // per unit.
        if (std::find(touched.begin(), touched.end(), row) == touched.end()) touched.push_back(row);

        const std::int64_t price = unitPrice(base, unit->quality);
        row->num = Saturating::add(row->num, 1);
        row->updated_at = time;
        row->price = Saturating::add(row->price, price);
        // The first sale of a category always brings its first visitor.
        if (row->visitor == 0) {
            row->visitor = 1;
            ++collected.visitors;
        } else if (drawVisitor()) {
            row->visitor = Saturating::add(row->visitor, 1);
            ++collected.visitors;
        }
        collected.takings += price;
        ++collected.units;
        if (!ids.empty()) ids += ",";
        ids += std::to_string(unit.get_id());
    }
    for (_UserShopSellCategory::ptr& row : touched) row.save();
    // Deletes exactly the units counted above by their ids, such as "3,7,9", so a unit that was
    // not counted stays in stock.
    db().dbExecQuery("DELETE FROM user_shop_item WHERE id IN (" + ids + ");");
    // The DELETE is plain SQL, so the loaded stock records are refreshed afterwards.
    _UserShopItem::refreshLoaded();

    shop->updated_at = time;
    shop->prev_sell_time = time;
    // The prev_ figures add up over several collections until collectPrevSales resets them; the
    // total_ figures below are not reset there.
    shop->prev_sell_num = Saturating::add(shop->prev_sell_num, collected.units);
    shop->prev_sell_price = Saturating::add(shop->prev_sell_price, collected.takings);
    shop->prev_visitor = Saturating::add(shop->prev_visitor, collected.visitors);
    shop->total_price = Saturating::add(shop->total_price, collected.takings);
    shop->total_num = Saturating::add(shop->total_num, collected.units);
    shop->total_visitor = Saturating::add(shop->total_visitor, collected.visitors);
    shop.save();
    transaction.commit();
    return collected;
}

bool MyShopSales::collectPrevSales() {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    _User::ptr user = _User::get();
    // Tested on the money alone: units sold for 0 leave their counts standing until a period with
    // takings is paid.
    if (!shop || !user || shop->prev_sell_price == 0) return false;
    const std::int64_t time = now();
    marrowdin::Transaction transaction(db());
    user->updated_at = static_cast<int>(time);
    // Must come before the reset below, which wipes the amount. Sharing one transaction keeps the
    // same takings from being paid twice or lost.
    user->addMoney(shop->prev_sell_price);
    user.save();
    shop->prev_sell_num = 0;
    shop->prev_sell_price = 0;
    shop->prev_visitor = 0;
    shop->updated_at = time;
    shop.save();
    transaction.commit();
    return true;
}

bool MyShopSales::processShopLevelup() {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    _User::ptr user = _User::get();
    if (!shop || !user || !shop->canUpgradeShopLevel()) return false;
    // One level per confirmation, even when the totals qualify for more.
    _ShopLevel::ptr next = _ShopLevel::get(shop->shop_level + 1);
    // No row for the next level means the shop is already at the top.
    if (!next || user->money < next->cost) return false;
    marrowdin::Transaction transaction(db());
    user->money = Saturating::add(user->money, -static_cast<std::int64_t>(next->cost));
    user.save();
    shop->shop_level = next->level;
    shop->updated_at = now();
    shop.save();
    transaction.commit();
    return true;
}

int MyShopSales::setupSellItem(int itemId, const std::vector<std::int64_t>& userItemIds) {
    if (userItemIds.empty()) return 0;
    marrowdin::Transaction transaction(db());
    _UserItem::list pieces;
    for (_UserItem::ptr& piece : _UserItem::getItems(userItemIds)) {
        // Ids that belong to another item are ignored, so one call stocks a single kind.
        if (piece->item_id == itemId) pieces.push_back(piece);
    }
    // Pieces already gone (used elsewhere meanwhile) leave nothing to move.
    if (pieces.empty()) return 0;
    // The ids are copied out because the records are let go before their rows are deleted.
    std::vector<std::int64_t> moved;
    moved.reserve(pieces.size());
    for (const _UserItem::ptr& piece : pieces) moved.push_back(piece.get_id());
    _UserShopItem::add(pieces);
    pieces.clear();
    _UserItem::deleteItems(moved);
    // Step 12 is completed here only once step 5 is done and while it is still open, within the
    // same transaction as the move.
    if (_UserTutorial::isClear(kTutorialAddStock) && !_UserTutorial::isClear(kTutorialAddStockTwo))
        _UserTutorial::clear(kTutorialAddStockTwo);
    const int units = static_cast<int>(moved.size());
    // Registered before the commit and run after it, so the event does not report a move that
    // failed. The values are captured by copy because the locals are gone by then.
    db().afterCommit([itemId, units]() {
        analytics::GA::sendEvent("myshop_sell_item", "stock", std::to_string(itemId), units);
    });
    transaction.commit();
    return units;
}

MyShopSales::DisplayChange MyShopSales::changeShopItemCategory(int itemId) {
    DisplayChange change;
    change.limit = displayLimit();
    marrowdin::Transaction transaction(db());
    change.count = _UserShopItemCategory::count();
    if (_UserShopItemCategory::ptr row = _UserShopItemCategory::get(itemId)) {
        // Taking an item off checks neither the limit nor the price, so it also works when the
        // display is over its limit.
        row.destroy();
        --change.count;
        change.changed = true;
        db().afterCommit([itemId]() { analytics::GA::sendEvent("myshop_sell_category", "clear", std::to_string(itemId)); });
    } else if (change.count < change.limit && isSellable(itemId)) {
        _UserShopItemCategory::add(itemId, now());
        ++change.count;
        change.changed = true;
        change.onDisplay = true;
        db().afterCommit([itemId]() { analytics::GA::sendEvent("myshop_sell_category", "set", std::to_string(itemId)); });
    } else {
        // Refused: nothing was written, and the caller still gets the count and limit to explain
        // why.
        return change;
    }
    transaction.commit();
    return change;
}

bool MyShopSales::canCallCustomers() {
    // Looks one day ahead, the same span callCustomers sells, so a call is offered only if it
    // would sell something.
    for (const _UserShopItemCategory::ptr& row : _UserShopItemCategory::getSellingItems(now() + kDaySeconds)) {
        if (sellTimeOf(row->getItem()) > 0 && _UserShopItem::enoughItems(row->item_id, 1)) return true;
    }
    return false;
}

bool MyShopSales::callCustomers() {
    _User::ptr user = _User::get();
    // Checked before paying, so no magic item is spent on a call without sales.
    if (!user || !canCallCustomers()) return false;
    const std::int64_t time = now();
    marrowdin::Transaction transaction(db());
    if (!user->consumePayItem(1, PayHistory::ShopVisitorCall)) {
        transaction.rollback();
        return false;
    }
    user.save();
    db().afterCommit([]() { analytics::GA::sendEvent("magic_item", "use_shop_call", "1"); });
    // In the payment's transaction: a magic item is never spent without the day's sales.
    sellDue(time + kDaySeconds, kDaySeconds);
    transaction.commit();
    return true;
}

int MyShopSales::displayLimit() {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return 0;
    _ShopLevel::ptr row = _ShopLevel::get(shop->shop_level);
    // A missing level row gives 0, and changeShopItemCategory then adds nothing.
    return row ? std::max(0, row->sell_item_num) : 0;
}

MyShopSales::NextLevel MyShopSales::nextLevel() {
    NextLevel next;
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return next;
    _ShopLevel::ptr row = _ShopLevel::get(shop->shop_level + 1);
    if (!row) return next;
    next.exists = true;
    next.level = row->level;
    next.cost = row->cost;
    // Already exceeded goals show 0: a goal of 100 with 130 sold is −30 before the clamp.
    next.remainingSales = Saturating::clamp(static_cast<std::int64_t>(row->sell_num) - shop->total_num, 0, INT_MAX);
    next.remainingVisitors =
        Saturating::clamp(static_cast<std::int64_t>(row->visitor_num) - shop->total_visitor, 0, INT_MAX);
    return next;
}

int MyShopSales::attentionCount() {
    _UserShopInfo::ptr shop = _UserShopInfo::get();
    if (!shop) return 0;
    // Each want adds one, so the result runs from 0 to 3.
    return (shop->canUpgradeShopLevel() ? 1 : 0) + (shop->notEnoughStock() ? 1 : 0) +
           (shop->nonCheckSelling(now()) ? 1 : 0);
}

}  // namespace model
