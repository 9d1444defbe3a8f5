#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace myui {

/// Adds what the tab windows, tap items, scroll bar and number pad bind from their documents, for
/// `layout-check` and the game's table.
void registerWidgetLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace myui
