#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the title screen and the opening story bind from their documents.
void registerOpeningLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
