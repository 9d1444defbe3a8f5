#pragma once

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace myui {

/// Keeps `node` in `slot` when it is a `T`; a node of another kind is logged where the binding was
/// written and the member stays unset, so a wrong document shows up in the log instead of crashing.
template <class T>
bool bindMember(platform::RefPtr<T>& slot, platform::Node* node, const char* file, const char* function,
                int line) {
    if (T* typed = platform::dyncast<T>(node)) {
        slot = typed;
        return true;
    }
    PLATFORM_LOG_ERROR("%s function:%s line:%d", file, function, line);
    return false;
}

}  // namespace myui

#define MYUI_BIND_MEMBER(slot, node) ::myui::bindMember((slot), (node), __FILE__, __func__, __LINE__)
