#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the city shop binds from its screen and sub-menu documents.
void registerShopLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
