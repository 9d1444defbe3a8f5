#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the item book, its details dialog, the other menu, the page layer and the version-up
/// dialog bind from their documents.
void registerOtherScreensLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
