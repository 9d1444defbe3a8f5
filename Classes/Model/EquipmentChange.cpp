#include "Model/EquipmentChange.h"

#include "Analytics/GA.h"
#include "Mapping/Transaction.h"
#include "Model/_Equipment.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserItem.h"

namespace model {

namespace {

void sendChange(const char* what, const std::string& slot, int itemId) {
    analytics::GA::sendEvent("equipment", std::string(what) + slot, std::to_string(itemId));
}

}  // namespace

EquipmentChange::Result EquipmentChange::apply(int charaId, const std::string& slot, std::int64_t pieceId) {
    Result result;
    marrowdin::Transaction transaction(_UserEquipment::getConnection());
    _UserEquipment::ptr row = _UserEquipment::get(charaId, slot);
    _UserItem::ptr piece =
        pieceId > 0 ? _UserItem::findOne("id=%lld", static_cast<long long>(pieceId)) : _UserItem::ptr();
    if (pieceId > 0 && !piece) {
        // A piece chosen but gone since (worn by another member, sold, used) must not empty the
        // slot as "none" would.
        transaction.rollback();
        return result;
    }
    if (piece) {
        // The panel that offered the piece may be stale; only what this character may wear in this
        // slot goes on.
        _Equipment::ptr record = _Equipment::get(piece->item_id);
        if (!record || record->category != slot || !record->canEquipment(charaId)) {
            transaction.rollback();
            return result;
        }
    }
    if (!row) row = _UserEquipment::add(charaId, 0, 0, slot);
    result.oldItemId = row->item_id;
    if (result.oldItemId != 0) _UserItem::addItem(result.oldItemId, row->quality);
    if (piece) {
        row->item_id = piece->item_id;
        row->quality = piece->quality;
        piece.destroy();
    } else {
        row->item_id = 0;
        row->quality = 0;
    }
    row->updated_at = _UserEquipment::now();
    row.save();
    transaction.commit();
    result.changed = true;
    result.newItemId = row->item_id;
    result.newQuality = row->quality;
    // Reported once the change is kept.
    if (result.newItemId != 0) sendChange("set_", slot, result.newItemId);
    if (result.oldItemId != 0) sendChange("clear_", slot, result.oldItemId);
    return result;
}

}  // namespace model
