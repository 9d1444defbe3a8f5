#pragma once

#include <string>

#include "platform/layout/LayoutHandlers.h"

namespace platform::layout {

/// \brief Resolves the names that sequence callback keyframes call.
class CallFuncResolver {
public:
    virtual ~CallFuncResolver() = default;
    /// An empty handler when the name is not one of yours.
    virtual CallFuncHandler onResolveCallFunc(Ref* target, const std::string& name) = 0;
};

}  // namespace platform::layout
