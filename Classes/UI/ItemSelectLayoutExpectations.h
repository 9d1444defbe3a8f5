#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace myui {

/// Adds what the item selection windows and their panels bind from their documents, for
/// `layout-check` and the game's table.
void registerItemSelectLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace myui
