#include "DesktopApplication.h"

#include "Scene/SceneChangeRequest.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <BuildSettings.h>

#include "AppDelegate.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MixerAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/host/DesktopBrowser.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/host/InputScript.h"
#include "platform/render/RenderWindow.h"
#include "platform/render/SceneRenderer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;
// The largest real step the window loop passes on, so a stall does not jump the game ahead.
constexpr double kLongestStep = 0.25;

void deliver(const InputScript::Command& c, TouchDispatcher& touches, Application& app) {
    using K = InputScript::Command::Kind;
    switch (c.kind) {
        case K::Down: touches.touchBegan(c.id, c.at); break;
        case K::Move: touches.touchMoved(c.id, c.at); break;
        case K::Up: touches.touchEnded(c.id, c.at); break;
        case K::Cancel: touches.touchCancelled(c.id, c.at); break;
        case K::Tap:
            touches.touchBegan(0, c.at);
            touches.touchEnded(0, c.at);
            break;
        case K::Background: app.enterBackground(); break;
        case K::Foreground: app.enterForeground(); break;
        case K::Clock: Clock::advance(static_cast<double>(c.seconds)); break;
    }
}

std::string everyName(const std::string& dir, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (fs::path(dir) / name).string();
}

// The game's application object; destroyed before the platform objects it talks to.
struct Game {
    explicit Game(const std::string& assets) : delegate(assets) { Application::getInstance().setDelegate(&delegate); }
    ~Game() { Application::getInstance().terminate(); }
    AppDelegate delegate;
};
}  // namespace

bool DesktopApplication::prepareFolders() {
    auto& files = FileUtils::shared();
    files.setApplicationName("alchemy");
    std::error_code ec;
    if (!options_.dataDir.empty()) {
        fs::create_directories(options_.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "alchemy: cannot make the data folder %s (%s)\n", options_.dataDir.c_str(),
                         ec.message().c_str());
            return false;
        }
        files.setWritablePath(fs::absolute(options_.dataDir).string());
    }
    if (!fs::is_directory(fs::path(options_.assetsDir) / "resources-small", ec)) {
        std::fprintf(stderr, "alchemy: no built assets in %s (build the project first or pass --assets DIR)\n",
                     options_.assetsDir.c_str());
        return false;
    }
    if (!options_.screenshotDir.empty()) {
        fs::create_directories(options_.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "alchemy: cannot make %s (%s)\n", options_.screenshotDir.c_str(), ec.message().c_str());
            return false;
        }
    }
    return true;
}

int DesktopApplication::run() {
    if (!prepareFolders()) return 1;
    return options_.headless ? runHeadless() : runWindow();
}

int DesktopApplication::runHeadless() {
    std::optional<InputScript> script;
    if (!options_.inputFile.empty()) {
        std::string error;
        script = InputScript::load(options_.inputFile, error);
        if (!script) {
            std::fprintf(stderr, "alchemy: %s: %s\n", options_.inputFile.c_str(), error.c_str());
            return 2;
        }
    }
    // Game time moves exactly one frame per step, whatever the machine's speed.
    Clock::setUnixTime(std::time(nullptr));

    Director& director = Director::getInstance();
    RefPtr<View> view(View::create(Size(static_cast<float>(options_.width), static_cast<float>(options_.height))));
    director.setView(view.get());
    std::unique_ptr<SceneRenderer> renderer;
    if (!options_.screenshot.empty() || options_.screenshotEvery > 0) {
        renderer = SceneRenderer::createOffscreen(options_.width, options_.height);
        if (!renderer) {
            std::fprintf(stderr, "alchemy: no offscreen renderer\n");
            return 1;
        }
    }
    DesktopHost host(HostBridge::shared(), {options_.dataDir, settings::kAppVersion, false});

    int result = 0;
    {
        Game game(options_.assetsDir);
        Application& app = Application::getInstance();
        if (!app.launch()) {
            std::fprintf(stderr, "alchemy: the game did not start\n");
            return 1;
        }
        if (!options_.gotoScreen.empty()) scene::SceneChangeRequest::post(options_.gotoScreen);
        for (long frame = 0; frame < options_.frames; ++frame) {
            if (script)
                for (const auto& c : script->commandsAt(frame)) deliver(c, director.getTouchDispatcher(), app);
            Clock::advance(kFrame);
            director.step(static_cast<float>(kFrame));
            host.update();
            const bool every = options_.screenshotEvery > 0 && (frame + 1) % options_.screenshotEvery == 0;
            const bool last = !options_.screenshot.empty() && frame + 1 == options_.frames;
            if (!every && !last) continue;
            renderer->draw(director.getRunningScene());
            if (every && !renderer->saveScreenshot(everyName(options_.screenshotDir, frame + 1))) result = 1;
            if (last && !renderer->saveScreenshot(options_.screenshot)) result = 1;
        }
    }
    HostBridge::shared().reset();
    return result;
}

int DesktopApplication::runWindow() {
    std::unique_ptr<RenderWindow> window = RenderWindow::open("alchemy", options_.width, options_.height);
    if (!window) {
        std::fprintf(stderr, "alchemy: no window could be opened (no display?); try --headless --frames N\n");
        return 1;
    }
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::createForWindow(*window);
    if (!renderer) return 1;

    Director& director = Director::getInstance();
    RefPtr<View> view(View::create(Size(static_cast<float>(options_.width), static_cast<float>(options_.height))));
    director.setView(view.get());
    window->attach(director.getTouchDispatcher(), view.get());
    director.setDrawHook(renderer.get());

    if (auto mixer = MixerAudioEngine::open()) AudioEngine::setShared(std::move(mixer));
    DesktopHost host(HostBridge::shared(), {options_.dataDir, settings::kAppVersion, DesktopBrowser::hasDisplay()});

    {
        Game game(options_.assetsDir);
        Application& app = Application::getInstance();
        window->setCallbacks({[&app] { app.enterBackground(); }, [&app] { app.enterForeground(); }});
        if (!app.launch()) {
            std::fprintf(stderr, "alchemy: the game did not start\n");
            director.setDrawHook(nullptr);
            return 1;
        }
        if (!options_.gotoScreen.empty()) scene::SceneChangeRequest::post(options_.gotoScreen);
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        for (long frame = 0; window->pollEvents() && (options_.frames == 0 || frame < options_.frames); ++frame) {
            const auto start = clock::now();
            const double dt = std::min(kLongestStep, std::chrono::duration<double>(start - last).count());
            last = start;
            if (!options_.screenshot.empty() && options_.frames > 0 && frame + 1 == options_.frames)
                renderer->saveScreenshot(options_.screenshot);
            director.step(static_cast<float>(dt));
            host.update();
            // Minimised, the game has stopped its frame loop: idle instead of spinning.
            const auto interval = std::chrono::duration<double>(window->isMinimized() ? 0.1 : kFrame);
            std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(interval));
        }
        window->setCallbacks({});
    }
    director.setDrawHook(nullptr);
    HostBridge::shared().reset();
    return 0;
}
