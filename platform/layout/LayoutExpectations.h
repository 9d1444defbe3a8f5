#pragma once

#include <deque>
#include <string>

#include "platform/layout/LayoutExpectation.h"

namespace platform::layout {

/// \brief The table of what every owner class binds from its documents, checked by `layout-check`.
///
/// Paths are written as the game asks for documents, without the extension
/// ("ui/parts/Panel"); several owner classes may share one document.
class LayoutExpectations {
public:
    LayoutExpectation& add(const std::string& path, const std::string& ownerClass);
    const std::deque<LayoutExpectation>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::deque<LayoutExpectation> entries_;  // deque: references handed out stay valid
};

/// The game's registration entry point. The platform carries an empty weak default, so tools link
/// without game code; a game object file that defines it replaces the default. Call it from an
/// executable's own code (not from inside the platform library) so the linker still looks for the
/// game's definition in the game library.
void registerGameLayoutExpectations(LayoutExpectations& table);

}  // namespace platform::layout
