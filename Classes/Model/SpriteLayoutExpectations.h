#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace model {

/// Adds what the map objects and the emotion balloon bind from their documents.
void registerSpriteLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace model
