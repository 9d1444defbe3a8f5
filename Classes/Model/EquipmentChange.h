#pragma once

#include <cstdint>
#include <string>

namespace model {

/// \brief Puts an inventory piece into a character's equipment slot, or empties the slot, in one
/// transaction on the player database.
///
/// The worn piece goes back to the inventory as an equal piece (same item, same quality); the new
/// piece leaves the inventory, so a piece is never in two places and never worn by two characters.
/// A refused change (the piece is gone, or the character may not wear it there) and a failed
/// write both roll back and leave slot and inventory as they were; a failed write's database
/// error goes on to the caller.
class EquipmentChange {
public:
    struct Result {
        bool changed = false;
        int oldItemId = 0;
        int newItemId = 0;
        int newQuality = 0;
    };

    /// `pieceId` 0 empties the slot; an id no stored piece has changes nothing.
    static Result apply(int charaId, const std::string& slot, std::int64_t pieceId);
};

}  // namespace model
