/*
 * Works out how often a recipe can be made, checks or fills a selection of stored pieces, and
 * turns that selection into products. The five numbered column pairs are read by slot through
 * getMaterialId and getMaterialNum, and needsByItem merges them per item for the makeable counts.
 * A caller gets a selection from selectMaterials or builds its own. execAlchemy tests it again
 * with isEnough, fixes the quality, and then does its writes inside one transaction.
 */
#include "Model/_Compound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "Analytics/AlchemyAnalytics.h"
#include "Mapping/Transaction.h"
#include "Model/Saturating.h"
#include "Model/_CompoundItem.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserTutorial.h"

namespace model {

namespace {

/// The counts-based makeable number never exceeds this.
constexpr int kCountedMakeableCap = 99999999;

}  // namespace

int _Compound::getMaterialId(int i) const {
    switch (i) {
        case 1:
            return m_id1;
        case 2:
            return m_id2;
        case 3:
            return m_id3;
        case 4:
            return m_id4;
        case 5:
            return m_id5;
        default:
            return 0;
    }
}

int _Compound::getMaterialNum(int i) const {
    switch (i) {
        case 1:
            return m_val1;
        case 2:
            return m_val2;
        case 3:
            return m_val3;
        case 4:
            return m_val4;
        case 5:
            return m_val5;
        default:
            return 0;
    }
}

_Item::ptr _Compound::getMaterialItem(int i) const {
    const int itemId = getMaterialId(i);
    return itemId == 0 ? _Item::ptr() : _Item::findOne(itemId);
}

_Item::list _Compound::getMaterialItems() const {
    return _Item::find("id IN (%d, %d, %d, %d, %d)", m_id1, m_id2, m_id3, m_id4, m_id5);
}

_Item::ptr _Compound::getResultItem() const {
    return _Item::findOne(r_id);
}

bool _Compound::hasMaterialWindow(int i) const {
    return static_cast<bool>(getMaterialItem(i));
}

std::int64_t _Compound::getMaterialNeed(int i, int num) const {
    const int perMake = getMaterialNum(i);
    if (getMaterialId(i) == 0 || perMake <= 0 || num <= 0) return 0;
    // Widened before multiplying, so a large num cannot overflow int.
    return static_cast<std::int64_t>(num) * perMake;
}

std::map<int, std::int64_t> _Compound::needsByItem() const {
    std::map<int, std::int64_t> needs;
    for (int i = 1; i <= kMaterialSlots; ++i) {
        const int itemId = getMaterialId(i);
        const int perMake = getMaterialNum(i);
        // A slot that needs no piece cannot limit the count (and must not divide by zero).
        if (itemId == 0 || perMake <= 0) continue;
        // Slots naming the same item add up: needs of 2 and 3 become 5 per make, so 11 owned
        // pieces allow 2 makes, where separate slot checks would allow 3.
        needs[itemId] += perMake;
    }
    return needs;
}

int _Compound::canCompoundLevel(int playerLevel) const {
    // The subtraction runs in 64 bits and is then clamped, so extreme levels cannot overflow.
    // Recipe level 12 against player level 10 gives 2; a negative result means levels to spare.
    return Saturating::clamp(static_cast<std::int64_t>(level) - playerLevel, INT_MIN, INT_MAX);
}

int _Compound::canCompoundNum(int itemId, int need) {
    // INT_MAX is neutral in the minimum taken by the overload without arguments, so a slot that
    // needs nothing does not limit it.
    if (itemId == 0 || need <= 0) return INT_MAX;
    const int owned = _UserItem::countWhere("item_id = ?", {marrowdin::SqlValue{std::int64_t{itemId}}});
    return static_cast<int>(std::floor(static_cast<float>(owned) / static_cast<float>(need)));
}

int _Compound::canCompoundNum() const {
    const auto needs = needsByItem();
    // Without this return a recipe with no needs would leave the loop at INT_MAX and look makeable
    // without limit.
    if (needs.empty()) return 0;
    int makeable = INT_MAX;
    for (const auto& [itemId, need] : needs)
        makeable = std::min(makeable, canCompoundNum(itemId, Saturating::clamp(need, 1, INT_MAX)));
    return makeable;
}

int _Compound::canCompoundNum(const std::map<int, int>& counts) const {
    const auto needs = needsByItem();
    if (needs.empty()) return 0;
    std::int64_t makeable = kCountedMakeableCap;
    for (const auto& [itemId, need] : needs) {
        auto it = counts.find(itemId);
        // An item absent from the counts, or with a negative count, is treated as none owned,
        // which brings the result to 0.
        const std::int64_t owned = it != counts.end() ? std::max(0, it->second) : 0;
        // The division cannot hit zero because needsByItem leaves out slots with no positive need.
        makeable = std::min(makeable, owned / need);
    }
    return static_cast<int>(makeable);
}

bool _Compound::canCompound(int playerLevel) const {
    // A gap of exactly 9 still passes: level 20 is open to player level 11 but not to 10.
    if (static_cast<std::int64_t>(level) - playerLevel > kLevelReach) return false;
    return canCompoundNum() > 0;
}

int _Compound::clampMakes(std::int64_t requested, int makeable) {
    // The lower bound is applied first so that makeable has the last word: a request of 0 with 5
    // makeable gives 1, 8 gives 5, and with 0 makeable the result is 0 and not 1.
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(requested, 1), makeable));
}

_Compound::ListMark _Compound::getListMark(int playerLevel, const std::map<int, int>& counts,
                                           const std::map<int, _UserCompound::ptr>& made) const {
    ListMark mark;
    // Looked up by result item, so recipes with the same r_id share their made state.
    const bool neverMade = made.find(r_id) == made.end();
    mark.shadow = neverMade;
    if (canCompoundLevel(playerLevel) < 1) {
        // Reaching the level is enough to enable the entry; a shortage of pieces only adds a
        // remark.
        mark.enabled = true;
        mark.makeable = canCompoundNum(counts);
        if (mark.makeable > 0) {
            mark.showNew = neverMade;
        } else {
            mark.remark = _SystemText::get("alchemy.error.enough");
        }
    } else {
        mark.remark = _SystemText::get("alchemy.error.level", level);
    }
    return mark;
}

bool _Compound::isEnough(int num, const MaterialSelection& selection) const {
    // With no needs at all, an empty selection would pass the slot checks below, so such a recipe
    // is refused here.
    if (num < 1 || needsByItem().empty()) return false;
    // Pieces under any other slot would be used up without being asked for.
    for (const auto& [slot, pieces] : selection) {
        if (!pieces.empty() && (slot < 1 || slot > kMaterialSlots || !hasMaterialWindow(slot))) return false;
    }
    // Shared by all slots, so two slots naming the same item cannot both claim one piece.
    std::set<std::int64_t> used;
    for (int i = 1; i <= kMaterialSlots; ++i) {
        const std::int64_t need = getMaterialNeed(i, num);
        // A needed material missing from the master data has no window to fill, and making the
        // compound without it would use less than it asks for.
        if (!hasMaterialWindow(i)) {
            if (need > 0) return false;
            continue;
        }
        auto it = selection.find(i);
        const std::size_t held = it != selection.end() ? it->second.size() : 0;
        // The match is exact, so surplus pieces fail too. With 3 per make and num 2 the slot must
        // hold 6, and a slot that needs none must be empty.
        if (static_cast<std::int64_t>(held) != need) return false;
        if (it == selection.end()) continue;
        for (const auto& piece : it->second) {
            // Only stored pieces of the slot's item count, each of them once.
            if (!piece || _UserItem::isDummyId(piece.get_id()) || piece->item_id != getMaterialId(i))
                return false;
            if (!used.insert(piece.get_id()).second) return false;
        }
    }
    return true;
}

_Compound::MaterialSelection _Compound::selectMaterials(int num, bool highestFirst) const {
    MaterialSelection selection;
    std::set<std::int64_t> chosen;
    for (int i = 1; i <= kMaterialSlots; ++i) {
        if (!hasMaterialWindow(i)) continue;
        const std::int64_t need = getMaterialNeed(i, num);
        _UserItem::list offered = _UserItem::findSelectable(getMaterialId(i), INT_MIN, chosen);
        // The loop below takes from the front, so the direction of this list decides which
        // qualities are used up.
        if (highestFirst) std::reverse(offered.begin(), offered.end());
        // Indexing creates the entry even if nothing gets picked, so each slot with a window
        // appears in the result.
        _UserItem::list& picked = selection[i];
        for (auto& piece : offered) {
            if (static_cast<std::int64_t>(picked.size()) >= need) break;
            // The id is recorded before the move, after which this handle must not be read.
            chosen.insert(piece.get_id());
            picked.push_back(std::move(piece));
        }
    }
    return selection;
}

float _Compound::getQualityFactor(int additiveItemId) const {
    if (additiveItemId <= 0) return 1.0f;
    _CompoundItem::ptr additive = _CompoundItem::findOne(additiveItemId);
    // An additive without a factor record leaves the quality unchanged, as if none were used.
    return additive ? static_cast<float>(additive->getTypeValue(type)) : 1.0f;
}

int _Compound::calcAfterQuality(const std::vector<int>& qualities, float factor) {
    // Without pieces there is no average to take (0 / 0).
    if (qualities.empty()) return kMinQuality;
    std::int64_t sum = 0;
    for (const int quality : qualities) sum += quality;
    const float average = static_cast<float>(sum) / static_cast<float>(qualities.size());
    // Qualities 50 and 55 average 52.5; a factor of 1.5 gives 78.75, cut to 78, while a factor of
    // 2 gives 105, held to 100.
    const float quality = average * factor;
    // Held to the range before the conversion, which is undefined for huge or NaN values.
    if (!(quality >= static_cast<float>(kMinQuality))) return kMinQuality;
    if (quality >= static_cast<float>(kMaxQuality)) return kMaxQuality;
    return static_cast<int>(quality);
}

int _Compound::calcAfterQuality(const MaterialSelection& selection, int additiveItemId) const {
    std::vector<int> qualities;
    // Slots are flattened, so each piece weighs the same: three pieces of 30 and one of 90 average
    // 45, not 60.
    for (const auto& [slot, pieces] : selection) {
        for (const auto& piece : pieces) {
            if (piece) qualities.push_back(piece->quality);
        }
    }
    return calcAfterQuality(qualities, getQualityFactor(additiveItemId));
}

std::optional<_Compound::Product> _Compound::execAlchemy(int num, const MaterialSelection& selection,
                                                         int additiveItemId) const {
    if (!isEnough(num, selection)) return std::nullopt;
    const std::int64_t made = static_cast<std::int64_t>(num) * r_val;
    const std::int64_t gained = static_cast<std::int64_t>(num) * exp;
    // These bounds make the int conversions of made and gained below lossless, and also refuse a
    // recipe whose r_val is zero or negative.
    if (made < 1 || made > INT_MAX || gained > INT_MAX || gained < INT_MIN) return std::nullopt;
    if (additiveItemId > 0 && _UserItem::count("item_id = %d", additiveItemId) == 0) return std::nullopt;
    _User::ptr user = _User::get();
    if (!user) return std::nullopt;

    Product product;
    product.itemId = r_id;
    product.count = static_cast<int>(made);
    // Decided from the pieces before any of them is deleted.
    product.quality = calcAfterQuality(selection, additiveItemId);

    marrowdin::Database& db = _UserItem::getConnection();
    // Opened after the last refusal, so the empty returns above leave no transaction behind.
    marrowdin::Transaction transaction(db);
    user->addAlchemyExp(static_cast<int>(gained));
    user.save();
    for (const auto& [slot, pieces] : selection) {
        for (auto piece : pieces) piece.destroy();
    }
    product.pieces = _UserItem::addItems(product.itemId, product.quality, product.count);
    // Counts products, not makes: 2 makes of a recipe with r_val 3 add 6.
    _UserCompound::countup(product.itemId, product.count);
    if (!_UserTutorial::isClear(kFirstAlchemyTutorial)) _UserTutorial::clear(kFirstAlchemyTutorial);
    // Reported only once the make is stored.
    db.afterCommit(
        [itemId = product.itemId, quality = product.quality, count = product.count, additiveItemId]() {
            // Uses values copied into the closure, so it does not depend on product still being
            // alive.
            analytics::AlchemyAnalytics::sendMade(itemId, quality, count, additiveItemId);
        });
    transaction.commit();
    return product;
}

}  // namespace model
