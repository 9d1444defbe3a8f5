#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Item.h"

namespace model {

/// \brief One owned item piece with its quality (table "user_item").
///
/// Owning seven of an item means seven rows; every count is a row count. The operations open no
/// transaction: callers bracket their batch of changes themselves.
class _UserItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserItem>, _UserItem>, public PlayerRecord {
public:
    int user_id = 0;
    int item_id = 0;
    int quality = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Ids of dummy pieces start below this, so they never meet a stored row.
    static constexpr int kDummyIdBase = -100000;

    /// Inserts `n` pieces of one quality and records the first acquisition; `n` <= 0 does nothing.
    static list addItems(int itemId, int quality, int n);
    static ptr addItem(int itemId, int quality);
    /// Deletes the pieces by row id; ids that no longer exist are skipped.
    static void deleteItems(const std::vector<std::int64_t>& ids);
    static list getItems(const std::vector<std::int64_t>& ids);
    /// Owned pieces of the given items, in `order` (SQL ORDER BY text, none when empty).
    static list findHaveItems(const std::string& order, const std::vector<int>& itemIds);
    static list findHaveItems(const std::vector<int>& itemIds);
    /// Pieces of the item whose quality is at least `minQuality`.
    static int findHaveCount(int itemId, int minQuality);
    /// Pieces of an item that a selection window may offer, by ascending quality, leaving out the
    /// pieces already chosen in a sibling window (two slots naming one item must not share a piece).
    static list findSelectable(int itemId, int minQuality, const std::set<std::int64_t>& chosenElsewhere);

    /// Pieces per item over all qualities. A non-empty filter admits an item whose category
    /// (sub-category) word occurs in the filter text, so "material,food" admits both.
    static std::map<int, int> getItemCounts(const std::string& category, const std::string& subCategory);
    static std::map<int, int> getItemCounts();
    /// Every item ever acquired, with its current count (0 when none is held).
    static std::map<int, int> getItemCountsOfCollection();

    /// A piece that is not stored, for listing an item the player does not hold. Never save or
    /// delete it.
    static ptr dummy(int itemId);
    static bool isDummyId(std::int64_t id) { return id <= kDummyIdBase; }

    /// The piece's master item; empty when the master data lacks it.
    _Item::ptr getItem() const;

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(quality) &
            MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserItem>() {
    return "user_item";
}
