#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace model {

/// \brief The rules of the player's shop: selling over time, collecting the takings, paying them
/// out, display and stock changes, shop levels and the customer call.
///
/// Nothing runs in the background: sales are worked out from the stored times whenever one of
/// these is called. Each operation is one transaction on the player connection, and the whole
/// state lives in the database, so calls in any order give the result of one call at the later time.
class MyShopSales {
public:
    static constexpr std::int64_t kDaySeconds = 86400;

    /// What one collection added to the period's figures.
    struct Collected {
        int units = 0;
        std::int64_t takings = 0;
        int visitors = 0;
    };

    /// The outcome of a display toggle: the item's state and the number on display afterwards.
    struct DisplayChange {
        bool changed = false;
        bool onDisplay = false;
        int count = 0;
        int limit = 0;
    };

    /// The next level and what it still needs; `exists` false at the highest level.
    struct NextLevel {
        bool exists = false;
        int level = 0;
        int cost = 0;
        int remainingSales = 0;
        int remainingVisitors = 0;
    };

    /// Unix seconds, 64 bits.
    static std::int64_t now();

    /// Sells what is due up to `time` and moves each schedule on, less `shift` seconds.
    static void updateSellItem(std::int64_t time, std::int64_t shift);
    /// Stores whether every item on display has a unit in stock; returns the flag.
    static bool checkEnoughStock();
    /// Moves the sold units into the period's sales figures and deletes them from stock.
    static Collected processItemSelling();
    /// Pays the period's takings into the player's money; false when there was nothing to pay.
    static bool collectPrevSales();
    /// Buys the next shop level; false (nothing changed) without qualifying totals or money.
    static bool processShopLevelup();
    /// Moves the given inventory pieces of `itemId` into stock; the number of units moved.
    static int setupSellItem(int itemId, const std::vector<std::int64_t>& userItemIds);
    /// Takes the item off display, or puts it on display while there is room.
    static DisplayChange changeShopItemCategory(int itemId);

    /// True when an item kind due within a day has an unsold unit.
    static bool canCallCustomers();
    /// Spends one magic item and sells a day's worth at once, both in one transaction; false
    /// (nothing changed) when the player has no magic item.
    static bool callCustomers();

    /// Item kinds the current level may have on display.
    static int displayLimit();
    static NextLevel nextLevel();
    /// Whether an item can be put on display at all: it has a price and a selling time.
    static bool isSellable(int itemId);
    /// The shop's wants, as the global menu badge counts them.
    static int attentionCount();

private:
    /// The sales themselves, inside the caller's transaction.
    static void sellDue(std::int64_t time, std::int64_t shift);
    /// The flag from the display rows and the stock, inside the caller's transaction.
    static bool storeEnoughStock();
    /// `stockUpTo(itemId, need)`: the item's units, sold ones included, counted at least up to `need`.
    static bool storeEnoughStock(const std::function<int(int, int)>& stockUpTo);
};

}  // namespace model
