#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the world map, its equipment button and the power-refill offer bind from their documents.
void registerAdventureLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
