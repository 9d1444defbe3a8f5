#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the alchemy screen, its window and its result effect bind from their documents.
void registerAlchemyLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
