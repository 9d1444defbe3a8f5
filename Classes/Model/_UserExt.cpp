#include "Model/_UserExt.h"

namespace model {

namespace {
/// A save upload is offered again once 12 hours have passed.
constexpr int kSaveInterval = 43199;
}  // namespace

_UserExt::ptr _UserExt::get() {
    ptr ext = findOne();
    if (ext) return ext;
    _UserExt created;
    created.updated_at = now();
    created.data_saved_at = created.updated_at;
    return create(created);
}

bool _UserExt::canSave() const { return now() - data_saved_at > kSaveInterval; }

}  // namespace model
