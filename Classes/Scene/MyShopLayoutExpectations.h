#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace scene {

/// Adds what the shop screen, its sales report and its call dialog bind from their documents.
void registerMyShopLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace scene
