#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostNatives.h"
#include "platform/host/HostObject.h"

namespace platform {

/// \brief Stand-in for the host's native web view: records what the game asks and calls the game back.
///
/// Nothing is drawn. A load is queued and completed by `completePendingLoads` (the desktop host
/// runs it once a frame), which calls the native entry points as the phone's web view would:
/// start-loading (the page loads only on true), did-start, then did-finish or did-fail.
/// `deliverMessage` is a page-to-game message.
class DesktopWebView : public HostObject {
public:
    static constexpr const char* kClassPath = "net/mirtak/game/QuillboxWebView";

    /// The native entry points the view calls; the defaults are the game's functions when linked.
    struct Natives {
        std::function<void(HostEnv*, HostObject*, std::int64_t, const HostString*)> calledFromJS;
        std::function<bool(HostEnv*, HostObject*, std::int64_t, const HostString*)> startLoading;
        std::function<void(HostEnv*, HostObject*, std::int64_t)> didStartLoad;
        std::function<void(HostEnv*, HostObject*, std::int64_t)> didFinishLoad;
        std::function<void(HostEnv*, HostObject*, std::int64_t)> didFailLoadWithError;
    };
    static Natives linkedNatives();
    /// Tests replace the entry points; an empty member acts as an entry point the game lacks.
    static void setNatives(Natives natives);
    static void restoreLinkedNatives();

    explicit DesktopWebView(HostEnv* env);
    ~DesktopWebView() override;

    /// Every view alive, oldest first (tests find the one the game made).
    static const std::vector<DesktopWebView*>& liveViews();

    void setDelegate(std::int64_t address) { delegate_ = address; }
    void loadURL(const std::string& url);
    void setVisibility(bool visible) { visible_ = visible; }
    void setMargins(int left, int top, int right, int bottom) { margins_ = {left, top, right, bottom}; }
    void destroy();

    std::int64_t delegate() const { return delegate_; }
    const std::vector<std::string>& loads() const { return loads_; }
    bool isVisible() const { return visible_; }
    const std::array<int, 4>& margins() const { return margins_; }
    bool isDestroyed() const { return destroyed_; }

    /// The next completed load reports a failure instead of finishing.
    void failNextLoad() { failNext_ = true; }
    /// Runs the callbacks of every queued load; returns how many pages finished loading.
    int completePendingLoads();
    /// Hands a page-to-game message to the game; ignored once destroyed.
    void deliverMessage(const std::string& text);

private:
    HostEnv* env_;
    std::int64_t delegate_ = 0;
    std::vector<std::string> loads_;
    std::deque<std::string> pending_;
    bool visible_ = false;
    bool failNext_ = false;
    bool destroyed_ = false;
    std::array<int, 4> margins_{0, 0, 0, 0};
};

}  // namespace platform
