#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// What the adventure board's documents (board, title, steps, die, effects) must hold.
void registerBoardLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
