/*
 * Runs the game as a desktop program, either in a window in real time or headless for a given
 * number of frames. run() prepares the folders, hands over to one of the two loops and then
 * releases the save's locks. Both loops set up the director, view and host first and keep a Game
 * alive only while frames run, so the game is gone before those are taken down. Window events and
 * scripted commands reach the game through the same calls, and a recording run uses the headless
 * time step, so its input can be replayed frame for frame.
 */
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
#include "InputRecorder.h"
#include "Manager/DataManager.h"
#include "UI/BackGesture.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MixerAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/host/DesktopBrowser.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/host/InputScript.h"
#include "platform/render/RenderWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Scene.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;
// The largest real step the window loop passes on, so a stall does not jump the game ahead.
constexpr double kLongestStep = 0.25;

// Plays one scripted command through the calls a live event uses: touches go to the dispatcher
// under the script's finger id (a tap is finger 0), while Background, Foreground and Back call the
// same functions as the window callbacks in runWindow.
void deliver(const InputScript::Command& c, Director& director, Application& app) {
    using K = InputScript::Command::Kind;
    TouchDispatcher& touches = director.getTouchDispatcher();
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
        case K::Back: myui::BackGesture::perform(director.getRunningScene()); break;
        case K::Clock: Clock::advance(static_cast<double>(c.seconds)); break;
    }
}

std::string everyName(const std::string& dir, long frame) {
    // Frame 120 becomes frame-000120.png, so names sort in frame order up to 999999. Even a
    // 20-character number fits: 6 + 20 + 4 characters and the terminator make 31.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (fs::path(dir) / name).string();
}

// The game's application object; destroyed before the platform objects it talks to.
struct Game {
    explicit Game(const std::string& assets) : delegate(assets) { Application::getInstance().setDelegate(&delegate); }
    // terminate() runs in the destructor's body, before the delegate member is destroyed, so the
    // application can still call it.
    ~Game() { Application::getInstance().terminate(); }
    AppDelegate delegate;
};
}  // namespace

bool DesktopApplication::prepareFolders() {
    auto& files = FileUtils::shared();
    files.setApplicationName("alchemy");
    std::error_code ec;
    // Without a data folder option the writable path is left as FileUtils has it.
    // create_directories leaves `ec` clear for a folder that already exists, so only a real
    // failure stops the run.
    if (!options_.dataDir.empty()) {
        fs::create_directories(options_.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "alchemy: cannot make the data folder %s (%s)\n", options_.dataDir.c_str(),
                         ec.message().c_str());
            return false;
        }
        files.setWritablePath(fs::absolute(options_.dataDir).string());
    }
    PLATFORM_LOG_INFO("alchemy: assets in %s", options_.assetsDir.c_str());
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
    // By the time either loop returns, its Game is destroyed, on failure too, so the game has
    // ended before the locks go. The result is the exit code: 2 for an input or recording file
    // that cannot be used, 1 for other failures.
    const int result = options_.headless ? runHeadless() : runWindow();
    // The game holds its files locked while it runs; once it stops, others may read the save.
    manager::DataManager::sharedManager()->releaseLocks();
    return result;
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
    Clock::setUnixTime(startTime());

    Director& director = Director::getInstance();
    RefPtr<View> view(View::create(Size(static_cast<float>(options_.width), static_cast<float>(options_.height))));
    director.setView(view.get());
    std::unique_ptr<SceneRenderer> renderer;
    // Scripted touches need the renderer too: it measures texts, and so the buttons' sizes, as a
    // window does, so a touch lands where it landed in the window.
    if (!options_.screenshot.empty() || options_.screenshotEvery > 0 || script) {
        renderer = SceneRenderer::createOffscreen(options_.width, options_.height);
        if (!renderer) {
            std::fprintf(stderr, "alchemy: no offscreen renderer\n");
            return 1;
        }
    }
    DesktopHost host(HostBridge::shared(), {options_.dataDir, settings::kAppVersion, false});

    int result = 0;
    {
        // The inner block ends the game before the host bridge is reset and before the host,
        // renderer and view are destroyed.
        Game game(options_.assetsDir);
        Application& app = Application::getInstance();
        if (!app.launch()) {
            std::fprintf(stderr, "alchemy: the game did not start\n");
            return 1;
        }
        if (!options_.gotoScreen.empty()) scene::SceneChangeRequest::post(options_.gotoScreen);
        // The count is taken literally here: 0 frames runs nothing, while runWindow takes 0 as no
        // limit.
        for (long frame = 0; frame < options_.frames && !app.isQuitRequested(); ++frame) {
            if (script)
                for (const auto& c : script->commandsAt(frame)) deliver(c, director, app);
            Clock::advance(kFrame);
            director.step(static_cast<float>(kFrame));
            host.update();
            // With screenshotEvery at 30, the pass with frame 29 is the first to save, as
            // frame-000030.png: names count finished frames.
            const bool every = options_.screenshotEvery > 0 && (frame + 1) % options_.screenshotEvery == 0;
            const bool last = !options_.screenshot.empty() && frame + 1 == options_.frames;
            if (!every && !last) continue;
            // Either flag needs an option that also made the renderer above, so the pointer is set
            // here. One draw serves both files, and a failed save changes the exit code without
            // stopping the run.
            renderer->draw(director.getRunningScene());
            if (every && !renderer->saveScreenshot(everyName(options_.screenshotDir, frame + 1))) result = 1;
            if (last && !renderer->saveScreenshot(options_.screenshot)) result = 1;
        }
    }
    HostBridge::shared().reset();
    return result;
}

std::time_t DesktopApplication::startTime() const {
    return options_.startTime ? static_cast<std::time_t>(*options_.startTime) : std::time(nullptr);
}

int DesktopApplication::runWindow() {
    std::unique_ptr<InputRecorder> recorder;
    if (!options_.recordFile.empty()) {
        std::string error;
        // The start time is taken once and kept. Without the option startTime() reads the wall
        // clock, so a second call could differ from the time given to the recorder.
        InputRecorder::Conditions conditions{startTime(), options_.width, options_.height, options_.gotoScreen};
        recorder = InputRecorder::open(options_.recordFile, conditions, error);
        if (!recorder) {
            std::fprintf(stderr, "alchemy: %s\n", error.c_str());
            return 2;
        }
        // A recording replays frame for frame only if game time moves as it does headless.
        Clock::setUnixTime(conditions.startTime);
    }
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
    // The director gets a plain pointer, and the observer below captures the local recorder by
    // reference. Both must be taken off before this function returns and destroys them.
    director.setDrawHook(renderer.get());
    if (recorder) {
        director.getTouchDispatcher().setFeedObserver(
            [&recorder](TouchDispatcher::FeedPhase phase, int id, const Point& at) { recorder->touch(phase, id, at); });
    }

    if (auto mixer = MixerAudioEngine::open()) AudioEngine::setShared(std::move(mixer));
    DesktopHost host(HostBridge::shared(), {options_.dataDir, settings::kAppVersion, DesktopBrowser::hasDisplay()});

    int result = 0;
    long framesRun = 0;
    {
        Game game(options_.assetsDir);
        Application& app = Application::getInstance();
        InputRecorder* rec = recorder.get();
        // Each callback notes the event before acting on it; `rec` is null when nothing is
        // recorded. After the loop they are cleared while the game is still alive, so a late event
        // cannot reach a finished one.
        window->setCallbacks({[&app, rec] {
                                  if (rec) rec->background();
                                  app.enterBackground();
                              },
                              [&app, rec] {
                                  if (rec) rec->foreground();
                                  app.enterForeground();
                              },
                              [&director, rec] {
                                  if (rec) rec->back();
                                  myui::BackGesture::perform(director.getRunningScene());
                              }});
        if (!app.launch()) {
            std::fprintf(stderr, "alchemy: the game did not start\n");
            director.getTouchDispatcher().setFeedObserver({});
            director.setDrawHook(nullptr);
            return 1;
        }
        if (!options_.gotoScreen.empty()) scene::SceneChangeRequest::post(options_.gotoScreen);
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        for (long frame = 0; options_.frames == 0 || frame < options_.frames; ++frame) {
            if (frameHook_) frameHook_(frame);
            // Set before polling, so events gathered in pollEvents are filed under the frame whose
            // step follows; runHeadless likewise delivers a frame's commands before its step. A
            // quit on this pass leaves framesRun at the count of completed frames.
            if (recorder) recorder->setFrame(frame);
            if (!window->pollEvents() || app.isQuitRequested()) break;
            const auto start = clock::now();
            // A 2 s stall passes only 0.25 s to the game, a shorter pass its measured length. When
            // recording, the step is a fixed 1/60 s instead and Clock moves with it, as in
            // runHeadless.
            double dt = std::min(kLongestStep, std::chrono::duration<double>(start - last).count());
            last = start;
            if (recorder) {
                dt = kFrame;
                Clock::advance(kFrame);
            }
            if (!options_.screenshot.empty() && options_.frames > 0 && frame + 1 == options_.frames)
                renderer->saveScreenshot(options_.screenshot);
            director.step(static_cast<float>(dt));
            host.update();
            framesRun = frame + 1;
            // Minimised, the game has stopped its frame loop: idle instead of spinning.
            const auto interval = std::chrono::duration<double>(window->isMinimized() ? 0.1 : kFrame);
            // The wait is counted from the start of the pass: after 5 ms of work it sleeps about
            // 11.7 ms, and after more than 16.7 ms not at all. Minimised, a pass lasts at least
            // 0.1 s.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(interval));
        }
        window->setCallbacks({});
    }
    director.getTouchDispatcher().setFeedObserver({});
    // The observer is already off, so no touch is added while the file is finished. framesRun
    // tells the recorder how many frames were completed, and a failed write turns the exit code to
    // 1.
    if (recorder && !recorder->finish(framesRun)) {
        std::fprintf(stderr, "alchemy: the recording %s is incomplete (the file could not be written)\n",
                     options_.recordFile.c_str());
        result = 1;
    }
    if (recorder) std::fprintf(stderr, "alchemy: recorded %ld frames into %s\n", framesRun, options_.recordFile.c_str());
    director.setDrawHook(nullptr);
    HostBridge::shared().reset();
    return result;
}
