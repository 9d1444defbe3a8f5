#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace myui {

/// Adds what the equipment view, its item list, skill panel and item card bind from their
/// documents, for `layout-check` and the game's table.
void registerEquipmentLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace myui
