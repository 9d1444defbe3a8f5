#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace layer {

/// Adds what the header, the global menu, the badge and the information dialogs bind from their
/// documents, for `layout-check` and the game's table.
void registerShellLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace layer
