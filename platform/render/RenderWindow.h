#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/InputMapper.h"

struct SDL_Window;

namespace platform {

class TouchDispatcher;
class View;

/// \brief The desktop window: opens it, reads its events and turns them into touches and life-cycle calls.
///
/// Minimising the window is the phone app going to the background; restoring it is coming back.
/// A resize gives the view the new frame size, so the letter-boxing follows the window. F11
/// toggles full screen; Esc is the phone's back gesture.
class RenderWindow {
public:
    struct Callbacks {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> back;
    };

    /// Null when no display or window can be had.
    static std::unique_ptr<RenderWindow> open(const std::string& title, int width, int height);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    /// Where touches go and which view converts them (usually the director's).
    void attach(TouchDispatcher& dispatcher, View* view);

    /// Handles every waiting event; false once the window was asked to close.
    bool pollEvents();
    bool isMinimized() const { return minimized_; }
    /// Between a window and the desktop's full screen (at the desktop's resolution).
    void toggleFullscreen();
    bool isFullscreen() const;
    int width() const;
    int height() const;

    SDL_Window* sdlWindow() const { return window_; }

private:
    explicit RenderWindow(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
    Callbacks callbacks_;
    std::unique_ptr<InputMapper> input_;
    View* view_ = nullptr;
    bool minimized_ = false;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    bool open_ = true;
};

}  // namespace platform
