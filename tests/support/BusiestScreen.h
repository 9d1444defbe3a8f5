#pragma once

#include <filesystem>

#include "platform/base/Geometry.h"

namespace scene {
class AlchemyScene;
}

namespace testsupport {

/// \brief The most crowded screen a player meets, for drawing costs and pixel comparisons: the
/// alchemy screen with its compound list, the salve's alchemy window and the material list of its
/// first slot holding 100 pieces.
///
/// Uses the built small assets, quiet audio and a player file in `dataFolder` (made fresh when it
/// is empty). The director runs the screen in a view of `frame` pixels over the 320 × 480 design.
class BusiestScreen {
public:
    static constexpr int kPieces = 100;

    /// Null when the screen could not be built.
    static scene::AlchemyScene* open(const std::filesystem::path& dataFolder, const platform::Size& frame);
};

}  // namespace testsupport
