#pragma once

#include <cstdint>
#include <string>

#include "platform/layout/LayoutHandlers.h"

namespace platform::layout {

/// \brief Resolves the control handler names of a document, with the events each is bound to.
class ControlHandlerResolver {
public:
    virtual ~ControlHandlerResolver() = default;
    /// `events` is the mask of control-event bits the document binds the handler to; an empty
    /// handler when the name is not one of yours.
    virtual ControlHandler onResolveControlHandler(Ref* target, const std::string& name, std::uint32_t events) = 0;
};

}  // namespace platform::layout
