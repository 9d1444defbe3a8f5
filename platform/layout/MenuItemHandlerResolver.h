#pragma once

#include <string>

#include "platform/layout/LayoutHandlers.h"

namespace platform::layout {

/// \brief Resolves the menu-item handler names of a document.
class MenuItemHandlerResolver {
public:
    virtual ~MenuItemHandlerResolver() = default;
    /// An empty handler when the name is not one of yours.
    virtual MenuHandler onResolveMenuItemHandler(Ref* target, const std::string& name) = 0;
};

}  // namespace platform::layout
