/*
 * Sets up the global platform for one input and resets it afterwards, so inputs do not build on
 * each other's scene. Since that platform is shared by the whole process, only one stage should
 * exist at a time. The folder, in contrast, outlives the stages and is reused.
 */
#include "FuzzStage.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace fuzz {

namespace fs = std::filesystem;

FuzzStage::FuzzStage() {
    platform::Log::setSink([](platform::LogLevel, const std::string&) {});
    platform::TestHarness::resetPlatform();
    platform::TestHarness::useView(platform::Size(320, 480));
    platform::Director::getInstance().getView()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    scene_ = platform::Scene::create();
    platform::Director::getInstance().runWithScene(scene_);
    platform::TestHarness::step(1, 0);
}

FuzzStage::~FuzzStage() {
    platform::TestHarness::resetPlatform();
    // The silent sink goes last, so whatever the reset logs is still swallowed.
    platform::Log::setSink({});
}

const fs::path& FuzzStage::folder() {
    static const fs::path made = [] {
        // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a
        // mutable string.
        std::string pattern = (fs::temp_directory_path() / "alchemy-fuzz-XXXXXX").string();
        const char* dir = ::mkdtemp(pattern.data());
        if (!dir) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return fs::path(dir);
    }();
    return made;
}

}  // namespace fuzz
