#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace myui {

/// Adds what the reward windows bind from their documents.
void registerRewardLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace myui
