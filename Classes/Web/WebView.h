#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Ref.h"

#include <vector>

#include "platform/host/HostValue.h"

namespace platform {
class HostObject;
}

namespace web {

class WebViewDelegate;

/// \brief A native web view of the host application ("net/mirtak/game/QuillboxWebView").
///
/// The host calls back through the native entry points with the address it was given as its
/// delegate. Those addresses are checked against the views alive, so a late callback after
/// `destroy()` or a wrong value is ignored instead of reaching freed memory.
class WebView : public platform::Ref {
public:
    /// A new view, autoreleased with one extra reference for the owner (who releases it after
    /// `destroy()`); null when the host cannot make one.
    static WebView* create();
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* getDelegate() const { return delegate_; }

    void loadUrl(const char* address);
    void setVisibility(bool visible);
    /// `y` is the top edge in the game's bottom-up design points.
    void setRect(float x, float y, float width, float height);
    /// Detaches the host's delegate, destroys the host view and drops it.
    void destroy();

    /// Opens `address` in the device browser.
    static void launchURL(const char* address);

    /// The margins (left, top, right, bottom) the host gets for a rectangle, from the frame size
    /// in pixels and the game's visible size in design points.
    struct Margins {
        int left, top, right, bottom;
    };
    static Margins marginsFor(float frameW, float frameH, float visibleW, float visibleH, float x, float y,
                              float width, float height);

    /// The view behind a host-given address, or null when no such view is alive.
    static WebView* fromAddress(std::int64_t address);

    void handleCalledFromJS(const std::string& text);
    bool handleStartLoading(const std::string& address);
    void handleDidStartLoad();
    void handleDidFinishLoad();
    void handleDidFailLoadWithError();

private:
    WebView() = default;
    /// An instance method of the host view; skipped without a host view, logged when missing.
    void call(const char* method, const char* signature, const std::vector<platform::HostValue>& args);

    platform::HostObject* host_ = nullptr;  // a global reference, or null
    WebViewDelegate* delegate_ = nullptr;
};

}  // namespace web
