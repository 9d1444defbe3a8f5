#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Ref.h"

namespace myui {

class ItemSelectWindowBase;

/// \brief The selection windows of one owner that choose from the same stock, such as two
/// material slots naming one item: a piece chosen in one of them cannot be chosen in another.
///
/// The group does not own its windows; a window leaves its group when it is destroyed.
class ItemSelectGroup : public platform::Ref {
public:
    static ItemSelectGroup* create();

    void add(ItemSelectWindowBase* window);
    void remove(ItemSelectWindowBase* window);
    const std::vector<ItemSelectWindowBase*>& windows() const { return windows_; }

    /// True when a window of the group other than `asking` has the stored piece selected.
    bool isTakenByOther(const ItemSelectWindowBase* asking, std::int64_t pieceId) const;

protected:
    ItemSelectGroup() = default;

private:
    std::vector<ItemSelectWindowBase*> windows_;
};

}  // namespace myui
