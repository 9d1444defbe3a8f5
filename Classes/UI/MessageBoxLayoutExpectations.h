#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace myui {

/// What the message box document must hold.
void registerMessageBoxLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace myui
