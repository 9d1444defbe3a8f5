#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Item.h"
#include "Model/_UserCompound.h"
#include "Model/_UserItem.h"

namespace model {

/// \brief An alchemy recipe: up to five materials and the result (table "Compound"), with the rules
/// for how often it can be made, the product's quality and one execution.
class _Compound : public BaseMarrowdinModel<marrowdin::bean_ptr<_Compound>, _Compound>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    static constexpr int kMaterialSlots = 5;
    /// Tutorial cleared by the first alchemy.
    static constexpr int kFirstAlchemyTutorial = 11;
    /// Beyond this many levels above the player a compound cannot even be tried.
    static constexpr int kLevelReach = 9;
    static constexpr int kMaxQuality = 100;
    static constexpr int kMinQuality = 1;

    /// Selected pieces per material slot (1 ... 5), as the material windows hold them.
    using MaterialSelection = std::map<int, _UserItem::list>;

    /// How the compound list shows one entry.
    struct ListMark {
        bool enabled = false;
        /// The "new" mark: makeable and never made.
        bool showNew = false;
        /// Silhouette icon: the result has never been made.
        bool shadow = false;
        /// Empty, or why the compound cannot be made now.
        std::string remark;
        int makeable = 0;
    };

    /// What one execution made.
    struct Product {
        int itemId = 0;
        int quality = 0;
        int count = 0;
        _UserItem::list pieces;
    };

    int id = 0;
    int m_id1 = 0;
    int m_val1 = 0;
    int m_id2 = 0;
    int m_val2 = 0;
    int m_id3 = 0;
    int m_val3 = 0;
    int m_id4 = 0;
    int m_val4 = 0;
    int m_id5 = 0;
    int m_val5 = 0;
    int r_id = 0;
    int r_val = 0;
    int level = 0;
    int cost = 0;
    int exp = 0;
    std::string type;

    /// Item id of material slot `i` (1 ... 5); 0 for an empty slot or another `i`.
    int getMaterialId(int i) const;
    /// Pieces of material `i` per make; 0 for another `i`.
    int getMaterialNum(int i) const;
    _Item::ptr getMaterialItem(int i) const;
    _Item::ptr getMaterialItem1() const { return getMaterialItem(1); }
    _Item::ptr getMaterialItem2() const { return getMaterialItem(2); }
    _Item::ptr getMaterialItem3() const { return getMaterialItem(3); }
    _Item::ptr getMaterialItem4() const { return getMaterialItem(4); }
    _Item::ptr getMaterialItem5() const { return getMaterialItem(5); }
    _Item::list getMaterialItems() const;
    _Item::ptr getResultItem() const;
    /// True when slot `i` gets a material window: its item exists in the master data.
    bool hasMaterialWindow(int i) const;
    /// Pieces slot `i` needs for `num` makes (0 for a slot that needs none).
    std::int64_t getMaterialNeed(int i, int num) const;

    /// Levels still missing; below 1 the compound's level is reached.
    int canCompoundLevel(int playerLevel) const;
    /// Makes that `need` pieces per make allow from the owned pieces of `itemId` (any quality);
    /// INT_MAX for an empty slot or a slot that needs nothing.
    static int canCompoundNum(int itemId, int need);
    /// Makes the owned pieces allow. Slots naming the same item share its stock; a compound without
    /// any material allows none.
    int canCompoundNum() const;
    /// The same from counts per item (as getItemCounts gives them), at most 99999999.
    int canCompoundNum(const std::map<int, int>& counts) const;
    bool canCompound(int playerLevel) const;
    static bool canCompound(int itemId, int need) { return canCompoundNum(itemId, need) > 0; }

    /// The number of makes asked for, held to 1 ... `makeable` (0 when nothing can be made).
    static int clampMakes(std::int64_t requested, int makeable);

    /// The entry of the compound list, from counts per item and the made-result records by item.
    ListMark getListMark(int playerLevel, const std::map<int, int>& counts,
                         const std::map<int, _UserCompound::ptr>& made) const;

    /// True when every material window holds exactly its need for `num` makes, with no piece chosen
    /// twice, and there is something to use at all.
    bool isEnough(int num, const MaterialSelection& selection) const;
    /// Fills every material window for `num` makes from the lowest (or highest) quality, never
    /// giving one piece to two slots. A window with too few pieces gets all there are.
    MaterialSelection selectMaterials(int num, bool highestFirst) const;

    /// The factor an additive item gives this compound's type; 1.0 without additive (id <= 0).
    float getQualityFactor(int additiveItemId) const;
    /// Average quality times factor in single precision, truncated and held to 1 ... 100; 1 when
    /// there is no piece.
    static int calcAfterQuality(const std::vector<int>& qualities, float factor);
    int calcAfterQuality(const MaterialSelection& selection, int additiveItemId) const;

    /// Uses the selected pieces for `num` makes in one transaction: alchemy experience, the pieces
    /// deleted, the products added, the made-result record, the first-alchemy tutorial. The additive
    /// is kept. Empty (nothing changed) when the selection is not enough, the additive is not held,
    /// the totals exceed the integer range or there is no player record. A database failure rolls
    /// everything back and is raised.
    std::optional<Product> execAlchemy(int num, const MaterialSelection& selection, int additiveItemId) const;

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(id) & MARROWDIN_NVP(m_id1) & MARROWDIN_NVP(m_val1) & MARROWDIN_NVP(m_id2) &
            MARROWDIN_NVP(m_val2) & MARROWDIN_NVP(m_id3) & MARROWDIN_NVP(m_val3) & MARROWDIN_NVP(m_id4) &
            MARROWDIN_NVP(m_val4) & MARROWDIN_NVP(m_id5) & MARROWDIN_NVP(m_val5) & MARROWDIN_NVP(r_id) &
            MARROWDIN_NVP(r_val) & MARROWDIN_NVP(level) & MARROWDIN_NVP(cost) & MARROWDIN_NVP(exp) &
            MARROWDIN_NVP(type);
    }

private:
    /// Pieces per make by item id, summed over the slots that name the item and need any.
    std::map<int, std::int64_t> needsByItem() const;
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Compound>() {
    return "Compound";
}
