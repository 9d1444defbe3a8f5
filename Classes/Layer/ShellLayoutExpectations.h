#pragma once

namespace platform::layout {
class LayoutExpectation;
class LayoutExpectations;
}

namespace layer {

/// Adds what the header, the global menu, the badge and the information dialogs bind from their
/// documents, for `layout-check` and the game's table.
void registerShellLayoutExpectations(platform::layout::LayoutExpectations& table);

/// What `layer::InfoDialogLayer` binds from any of its documents; `withCancel` for two buttons.
void expectInfoDialog(platform::layout::LayoutExpectation& dialog, bool withCancel);

}  // namespace layer
