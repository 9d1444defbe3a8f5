#include "platform/layout/LayoutExpectations.h"

namespace platform::layout {

// Kept alone in its own object file so that nothing else drags it in before the game's definition.
__attribute__((weak)) void registerGameLayoutExpectations(LayoutExpectations&) {}

}  // namespace platform::layout
