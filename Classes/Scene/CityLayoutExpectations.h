#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// What the city screen and the mission dialog documents must hold.
void registerCityLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
