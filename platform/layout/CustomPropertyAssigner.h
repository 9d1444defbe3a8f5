#pragma once

#include <string>

#include "platform/layout/LayoutDocument.h"

namespace platform {
class Ref;
}

namespace platform::layout {

/// \brief Receives typed custom properties that a node's own loader does not take.
class CustomPropertyAssigner {
public:
    virtual ~CustomPropertyAssigner() = default;
    /// True when the property is one of yours.
    virtual bool onAssignCustomProperty(Ref* target, const std::string& name, const CustomValue& value) = 0;
};

}  // namespace platform::layout
