/*
 * Owns one SDL window and passes its events on. After open, attach and setCallbacks connect the
 * receivers; each pollEvents call then empties the SDL queue, sending pointer events to the
 * InputMapper, size changes to the view, and minimising, restoring and Escape to the callbacks.
 * Until attach has run there is no mapper, and pointer events are discarded.
 */
#include "platform/render/RenderWindow.h"

#include <SDL.h>

#include "platform/app/View.h"
#include "platform/base/Log.h"
#include "platform/input/TouchDispatcher.h"

namespace platform {

std::unique_ptr<RenderWindow> RenderWindow::open(const std::string& title, int width, int height) {
    // SDL counts these starts, so each success needs one matching quit: below if the window fails,
    // otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PLATFORM_LOG_ERROR("window: no video (%s)", SDL_GetError());
        return nullptr;
    }
    // Touch screens must not also send made-up mouse events: each finger is already a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE);
    if (!w) {
        PLATFORM_LOG_ERROR("window: cannot open (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<RenderWindow>(new RenderWindow(w));
}

RenderWindow::~RenderWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Only a full quit closes the desktop-bus connection the video subsystem opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void RenderWindow::attach(TouchDispatcher& dispatcher, View* view) {
    view_ = view;
    // The mapper holds the dispatcher by reference and the view by pointer, so both must stay
    // alive while events are polled.
    input_ = std::make_unique<InputMapper>(dispatcher, view);
    // A size event comes only with a change, so the view gets the current size here.
    if (view_) view_->setFrameSize(Size(static_cast<float>(width()), static_cast<float>(height())));
}

void RenderWindow::toggleFullscreen() {
    const bool leaving = isFullscreen();
    // Saved only on the way in, while the window still has its windowed size.
    if (!leaving) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        PLATFORM_LOG_WARN("window: full screen not switched (%s)", SDL_GetError());
        return;
    }
    // Not every window manager (or none at all) gives the window its old size back.
    if (leaving && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool RenderWindow::isFullscreen() const {
    // The desktop flag also contains the bit of plain full screen, so a non-zero test would accept
    // that mode too; all its bits must be set.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

int RenderWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int RenderWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

bool RenderWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Finger positions arrive as fractions of the window: 0.5 at width 800 is pixel 400. The
        // size is read for each event, since an earlier one in this loop may have changed it.
        const auto fw = static_cast<float>(width()), fh = static_cast<float>(height());
        switch (e.type) {
            case SDL_QUIT: open_ = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                    minimized_ = true;
                    // Touches are cancelled before the callback, so the mapper holds none when the
                    // game goes to the background.
                    if (input_) input_->cancelAll();
                    if (callbacks_.enterBackground) callbacks_.enterBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                            e.window.event == SDL_WINDOWEVENT_EXPOSED) &&
                           minimized_) {
                    // Several of these events can follow one minimise, and some come without any;
                    // clearing the flag lets only the first reach the callback.
                    minimized_ = false;
                    if (callbacks_.enterForeground) callbacks_.enterForeground();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && view_) {
                    view_->setFrameSize(Size(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input_) {
                    // The release may go to another window, which would leave a touch held.
                    input_->cancelAll();
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats; without this F11 would keep switching back and forth.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                else if (e.key.keysym.sym == SDLK_ESCAPE && callbacks_.back) callbacks_.back();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (input_ && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
                    input_->mouseDown(Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), ctrl);
                }
                break;
            case SDL_MOUSEMOTION:
                if (input_ && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    input_->mouseMoved(Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (input_ && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input_->mouseUp(Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (input_ && e.wheel.which != SDL_TOUCH_MOUSEID) {
                    int x = 0, y = 0;
                    // The pinch is centred on the cursor's current position. A purely sideways
                    // scroll has y 0, which wheel ignores.
                    SDL_GetMouseState(&x, &y);
                    input_->wheel(Point(static_cast<float>(x), static_cast<float>(y)), static_cast<float>(e.wheel.y));
                }
                break;
            case SDL_FINGERDOWN:
                if (input_) input_->fingerDown(e.tfinger.fingerId, Point(e.tfinger.x * fw, e.tfinger.y * fh));
                break;
            case SDL_FINGERMOTION:
                if (input_) input_->fingerMoved(e.tfinger.fingerId, Point(e.tfinger.x * fw, e.tfinger.y * fh));
                break;
            case SDL_FINGERUP:
                if (input_) input_->fingerUp(e.tfinger.fingerId, Point(e.tfinger.x * fw, e.tfinger.y * fh));
                break;
            default: break;
        }
    }
    // After a quit event the rest of the queue is still handled, and open_ never becomes true
    // again.
    return open_;
}

}  // namespace platform
