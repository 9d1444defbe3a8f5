#pragma once

namespace platform::layout {
class LayoutExpectations;
}

namespace model {

/// What the battle character's and status icon's documents must hold.
void registerBattleLayoutExpectations(platform::layout::LayoutExpectations& table);
/// What the battle screen's documents (base, command window, result, effects, panels) must hold.
void registerBattleScreenLayoutExpectations(platform::layout::LayoutExpectations& table);

}  // namespace model
