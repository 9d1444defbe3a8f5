/*
 * Drives a Java web view from C++ through the host bridge, and takes its events back through
 * exported native functions. Commands go through call(), which looks the method up by name and
 * signature each time. Events arrive with a number that fromAddress() compares with the views in a
 * shared set, and a match passes them on to the delegate, if there is one. create() adds a view to
 * that set and the destructor removes it, so membership decides whether a number stands for an
 * existing view.
 */
#include "Web/WebView.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

#include "Web/WebViewDelegate.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/host/HostBridge.h"
#include "platform/host/HostNatives.h"

namespace web {

namespace {

constexpr const char* kClass = "net/mirtak/game/QuillboxWebView";
constexpr const char* kText = "(Ljava/lang/String;)V";

std::set<const WebView*>& liveViews() {
    // Allocated once and not deleted, so a view destroyed while the program exits can still erase
    // itself from an existing set.
    static auto* views = new std::set<const WebView*>();
    return *views;
}

std::int64_t addressOf(const WebView* view) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(view));
}

}  // namespace

WebView* WebView::create() {
    platform::HostBridge& bridge = platform::HostBridge::shared();
    platform::HostMethodInfo constructor;
    if (!bridge.getMethodInfo(constructor, kClass, "<init>", "()V")) {
        PLATFORM_LOG_ERROR("Failed to get method id of %s", "<init>");
        return nullptr;
    }
    platform::RefPtr<platform::HostObject> object = bridge.newObject(constructor);
    if (!object) return nullptr;
    auto* view = new WebView();
    // The RefPtr gives up its hold when create() returns, so the view keeps a global reference of
    // its own, which destroy() gives back.
    view->host_ = bridge.newGlobalRef(object.get());
    // Registered before the host learns the address, so a callback made during the next call
    // already finds the view.
    liveViews().insert(view);
    view->call("setDelegate", "(J)V", {platform::HostValue::longValue(addressOf(view))});
    view->autorelease();
    view->retain();  // the owner's reference
    return view;
}

WebView::~WebView() {
    // Leaving the set first means that an event raised by the host calls in destroy() finds no
    // view and cannot enter an object being torn down.
    liveViews().erase(this);
    if (host_) destroy();
}

void WebView::call(const char* method, const char* signature, const std::vector<platform::HostValue>& args) {
    if (!host_) return;
    platform::HostBridge& bridge = platform::HostBridge::shared();
    platform::HostMethodInfo info;
    // A failed lookup drops the command after the log line; callers get no sign of it.
    if (!bridge.getMethodInfo(info, kClass, method, signature)) {
        PLATFORM_LOG_ERROR("Failed to get method id of %s", method);
        return;
    }
    bridge.callMethod(host_, info, args);
}

void WebView::loadUrl(const char* address) { call("loadURL", kText, {platform::HostValue::text(address ? address : "")}); }

void WebView::setVisibility(bool visible) { call("setVisibility", "(Z)V", {platform::HostValue::boolean(visible)}); }

// The smaller ratio fits the whole visible area into the frame, and the leftover space is split
// evenly on both sides. For a 640x1136 frame and a visible 320x480 the scale is 2 and the vertical
// offset 88. A rectangle at x 10, top edge 400, 300 wide and 200 high then gets left 20, top 1136
// - 888 = 248, right 20 and bottom 888 - 400 = 488. The casts drop fractions, and an edge outside
// the frame can give a negative margin.
WebView::Margins WebView::marginsFor(float frameW, float frameH, float visibleW, float visibleH, float x, float y,
                                     float width, float height) {
    const float s = std::min(frameW / visibleW, frameH / visibleH);
    const float offsetX = (frameW - visibleW * s) * 0.5f;
    const float offsetY = (frameH - visibleH * s) * 0.5f;
    const float left = offsetX + x * s;
    const float topFromBottom = offsetY + y * s;
    return {static_cast<int>(left), static_cast<int>(frameH - topFromBottom),
            static_cast<int>(frameW - (left + width * s)), static_cast<int>(topFromBottom - height * s)};
}

void WebView::setRect(float x, float y, float width, float height) {
    if (!host_) return;
    platform::Director& director = platform::Director::getInstance();
    platform::View* glView = director.getView();
    if (!glView) return;
    const platform::Size frame = glView->getFrameSize();
    const platform::Size visible = director.getVisibleSize();
    // marginsFor() divides by both sizes, so an empty visible area has to stop here.
    if (visible.width <= 0 || visible.height <= 0) return;
    const Margins m = marginsFor(frame.width, frame.height, visible.width, visible.height, x, y, width, height);
    call("setMargins", "(IIII)V",
         {platform::HostValue::integer(m.left), platform::HostValue::integer(m.top),
          platform::HostValue::integer(m.right), platform::HostValue::integer(m.bottom)});
}

void WebView::destroy() {
    if (!host_) return;
    // The host forgets this address before the view goes, so no late callback can carry it.
    call("setDelegate", "(J)V", {platform::HostValue::longValue(0)});
    call("destroy", "()V", {});
    platform::HostBridge::shared().deleteGlobalRef(host_);
    // Cleared last, because call() does nothing once this is null and the two host calls above
    // would be lost. It also makes a second destroy() return at once.
    host_ = nullptr;
}

void WebView::launchURL(const char* address) {
    platform::HostBridge& bridge = platform::HostBridge::shared();
    platform::HostMethodInfo info;
    if (!bridge.getStaticMethodInfo(info, kClass, "launchURL", kText)) {
        PLATFORM_LOG_ERROR("Failed to get method id of %s", "launchURL");
        return;
    }
    bridge.callStaticMethod(info, {platform::HostValue::text(address ? address : "")});
}

WebView* WebView::fromAddress(std::int64_t address) {
    if (address == 0) return nullptr;
    for (const WebView* view : liveViews()) {
        // Only numbers are compared, so an outdated or unknown address is not followed as a
        // pointer.
        if (addressOf(view) == address) return const_cast<WebView*>(view);
    }
    return nullptr;
}

void WebView::handleCalledFromJS(const std::string& text) {
    if (delegate_) delegate_->callbackFromJS(this, platform::String::create(text));
}

bool WebView::handleStartLoading(const std::string& address) {
    return delegate_ ? delegate_->callbackStartLoading(this, address) : true;
}

void WebView::handleDidStartLoad() {
    if (delegate_) delegate_->callbackDidStartLoad(this);
}

void WebView::handleDidFinishLoad() {
    if (delegate_) delegate_->callbackDidFinishLoad(this);
}

void WebView::handleDidFailLoadWithError() {
    if (delegate_) delegate_->callbackDidFailLoadWithError(this);
}

}  // namespace web

// The host's calls. An exception must not cross back into the host, so each entry point logs it.
namespace {
// The fallback has the body's own return type, which cannot be void here, so callbacks without a
// result return a dummy 0.
template <class F>
auto guarded(const char* name, F&& body, decltype(body()) fallback) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& error) {
        PLATFORM_LOG_ERROR("%s failed: %s", name, error.what());
        return fallback;
    }
}
}  // namespace

extern "C" {

void Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS(platform::HostEnv*, platform::HostObject*,
                                                             std::int64_t view, const platform::HostString* message) {
    guarded("nativeCalledFromJS", [&] {
        if (web::WebView* v = web::WebView::fromAddress(view)) v->handleCalledFromJS(platform::HostBridge::getString(message));
        return 0;
    }, 0);
}

bool Java_net_mirtak_game_QuillboxWebView_nativeStartLoading(platform::HostEnv*, platform::HostObject*,
                                                             std::int64_t view, const platform::HostString* address) {
    // The two defaults differ: a view that is gone, or one without a delegate, answers true and
    // lets the page load, while an exception during the question answers false.
    return guarded("nativeStartLoading", [&] {
        web::WebView* v = web::WebView::fromAddress(view);
        return v ? v->handleStartLoading(platform::HostBridge::getString(address)) : true;
    }, false);
}

void Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad(platform::HostEnv*, platform::HostObject*,
                                                             std::int64_t view) {
    guarded("nativeDidStartLoad", [&] {
        if (web::WebView* v = web::WebView::fromAddress(view)) v->handleDidStartLoad();
        return 0;
    }, 0);
}

void Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad(platform::HostEnv*, platform::HostObject*,
                                                              std::int64_t view) {
    guarded("nativeDidFinishLoad", [&] {
        if (web::WebView* v = web::WebView::fromAddress(view)) v->handleDidFinishLoad();
        return 0;
    }, 0);
}

void Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError(platform::HostEnv*, platform::HostObject*,
                                                                     std::int64_t view) {
    guarded("nativeDidFailLoadWithError", [&] {
        if (web::WebView* v = web::WebView::fromAddress(view)) v->handleDidFailLoadWithError();
        return 0;
    }, 0);
}

}  // extern "C"
