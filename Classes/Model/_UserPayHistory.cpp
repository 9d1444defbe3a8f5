/*
 * Appends balance changes; the identity row is created on demand, so display_id can be read
 * directly.
 */
#include "Model/_UserPayHistory.h"

#include "Model/_UserExt.h"

namespace model {

_UserPayHistory::ptr _UserPayHistory::add(PayHistory kind, int num) {
    _UserPayHistory row;
    row.display_id = _UserExt::get()->display_id;
    row.type = static_cast<int>(kind);
    row.num = num;
    row.created_at = now();
    return create(row);
}

}  // namespace model
