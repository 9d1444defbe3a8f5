#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/base/Geometry.h"

namespace platform {
class Scene;
}

namespace testsupport {

/// \brief A fresh headless platform for widget tests: the built small assets on the search path,
/// a 320 x 480 view, an empty running scene, and a count of live objects to find leaks with.
class HeadlessStage {
public:
    static constexpr platform::Size kDesignFrame{320, 480};

    /// `prepare` runs after the platform is reset and before the live objects are counted. Another
    /// `frame` (device pixels, such as 640 x 1136) gets the game's own resolution choice: its
    /// asset folder, content scale and design height.
    void start(const std::filesystem::path& writableFolder, const std::function<void()>& prepare = {},
               platform::Size frame = kDesignFrame);
    /// Clears the bus and the platform; the number of platform objects alive beyond those at start.
    std::int64_t finish();
    platform::Scene* scene() const { return scene_; }

private:
    platform::Scene* scene_ = nullptr;
    std::int64_t liveAtStart_ = 0;
};

}  // namespace testsupport
