/*
 * Brings the game from launch to its first scene and pauses or resumes it with the application.
 * Launch makes sure the director has a view, fits the design area and asset folder to that view's
 * frame, and then initialises the game data. The resolution rule is a pure calculation, kept apart
 * from the step that applies it to the view, the director and the file search path. A save error
 * still ends in a running scene, while other standard exceptions make the launch fail.
 */
#include "AppDelegate.h"

#include <cmath>
#include <exception>
#include <utility>

#include "Analytics/GA.h"
#include "GameInitializer.h"
#include "Manager/SaveDataError.h"
#include "Manager/SoundManager.h"
#include "Model/GlobalEntity.h"
#include "Scene/InitializeScene.h"
#include "Scene/StartupErrorScene.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"

namespace {

constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 480;
constexpr float kLargeReferenceWidth = 680;

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::AppDelegate(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

AppDelegate::~AppDelegate() { platform::AudioEngine::shared().shutdown(); }

AppDelegate::Resolution AppDelegate::chooseResolution(const platform::Size& frame, int maxTextureSize,
                                                      float contentScaleFactor) {
    Resolution r;
    // Only an exact 640 by 1136 frame gives 568 here; a 1080 by 1920 frame keeps 480 although its
    // design height below becomes 568.
    r.displayHeight = frame.width == 640 && frame.height == 1136 ? 568 : 480;
    r.designSize = platform::Size(kDesignWidth, kDesignHeight);
    // A 640 by 1136 frame with a 4096 texture limit is not wider than 680 but passes the second
    // test, so a scale factor of 1 becomes 2 with the large folder.
    if ((maxTextureSize >= 4096 && frame.width > kLargeReferenceWidth) ||
        (maxTextureSize >= 2048 && frame.width > kDesignWidth)) {
        r.folder = "resources-large";
        r.contentScaleFactor = contentScaleFactor * 2;
    } else {
        r.folder = "resources-small";
        r.contentScaleFactor = contentScaleFactor;
    }
    // Taller screens get a taller design area; the width stays 320.
    if (frame.width > 0 && frame.height / frame.width > 1.5f) {
        r.designSize.height = std::floor(kDesignWidth * frame.height / frame.width);
    }
    return r;
}

AppDelegate::Resolution AppDelegate::applyResolution(platform::View* view, const std::string& assetRoot) {
    platform::Director& director = platform::Director::getInstance();
    const Resolution r =
        chooseResolution(view->getFrameSize(), view->getMaxTextureSize(), director.getContentScaleFactor());
    model::GlobalEntity::setIntegerObject(r.displayHeight, "display_4inch_height");
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, platform::ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(r.contentScaleFactor);
    if (r.designSize.height != kDesignHeight) {
        view->setDesignResolutionSize(r.designSize.width, r.designSize.height,
                                      platform::ResolutionPolicy::ShowAll);
    }
    std::string folder = assetRoot;
    // The slash is added only to a non-empty root: "data" leads to "data/resources-small/", while
    // an empty root must stay relative and not turn into a path from the file system's root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    platform::FileUtils::shared().setSearchPaths({folder + r.folder + "/"});
    return r;
}

bool AppDelegate::applicationDidFinishLaunching() {
    analytics::GA::init();
    platform::Director& director = platform::Director::getInstance();
    // The host normally attaches its view with the device's frame; without one the game runs at
    // its design size.
    if (!director.getView()) {
        // This local reference ends with the block, so from then on the view is reached through
        // the director alone.
        platform::RefPtr<platform::View> view = platform::View::create(platform::Size(kDesignWidth, kDesignHeight));
        director.setView(view.get());
    }
    applyResolution(director.getView(), assetRoot_);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    try {
        GameInitializer::init();
    } catch (const manager::SaveDataError& error) {
        PLATFORM_LOG_ERROR("The save cannot be used: %s", error.what());
        // Launch counts as successful here because the error scene takes the place of the first
        // scene; the error's kind is passed on to it.
        director.runWithScene(scene::StartupErrorScene::create(error.kind()));
        return true;
    } catch (const std::exception& error) {
        // Not about the save (a missing asset, an unwritable folder): nothing on screen could
        // mend it, so the host ends with an error.
        PLATFORM_LOG_ERROR("The game cannot start: %s", error.what());
        return false;
    }
    director.runWithScene(GameInitializer::makeFirstScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The foreground handler undoes these two calls, so a step added here needs its counterpart
    // there.
    platform::Director::getInstance().stopAnimation();
    manager::SoundManager::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    platform::Director::getInstance().startAnimation();
    manager::SoundManager::resumeAll();
}
