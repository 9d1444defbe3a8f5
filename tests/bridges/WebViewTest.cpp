#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Web/WebView.h"
#include "Web/WebViewDelegate.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopWebView.h"
#include "platform/host/HostBridge.h"
#include "platform/host/HostNatives.h"
#include "platform/testing/TestHarness.h"

using platform::DesktopWebView;

namespace {

/// Records what the view tells its owner; refuses loads of addresses containing "blocked".
class RecordingDelegate : public web::WebViewDelegate {
public:
    void callbackFromJS(web::WebView*, platform::String* text) override { calls.push_back("js:" + std::string(text->getCString())); }
    bool callbackStartLoading(web::WebView*, const std::string& address) override {
        calls.push_back("start:" + address);
        return address.find("blocked") == std::string::npos;
    }
    void callbackDidStartLoad(web::WebView*) override { calls.push_back("didStart"); }
    void callbackDidFinishLoad(web::WebView*) override { calls.push_back("didFinish"); }
    void callbackDidFailLoadWithError(web::WebView*) override { calls.push_back("didFail"); }
    std::vector<std::string> calls;
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<platform::DesktopHost>(platform::HostBridge::shared(),
                                                       platform::DesktopHost::Options{dir.str() + "/", "1.0.0", false});
        platform::Log::setSink([this](platform::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        platform::Log::setSink(nullptr);
        host.reset();
        platform::HostBridge::shared().reset();
        platform::AutoreleasePool::shared().drain();
    }
    static DesktopWebView* hostView() {
        const auto& views = DesktopWebView::liveViews();
        return views.empty() ? nullptr : views.back();
    }

    testsupport::TempDir dir;
    std::unique_ptr<platform::DesktopHost> host;
    std::vector<std::string> log;
};

}  // namespace

// A view made, loaded and messaged through the host, each callback reaching the delegate.
TEST_F(WebViewTest, LoadsAndMessagesReachTheDelegate) {
    RecordingDelegate delegate;
    web::WebView* view = web::WebView::create();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getReferenceCount(), 2u);  // the pool's and the owner's
    view->setDelegate(&delegate);
    platform::RefPtr<DesktopWebView> native = hostView();  // kept past destroy() to read it
    ASSERT_TRUE(native);
    EXPECT_EQ(native->delegate(), static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(view)));

    view->loadUrl("http://127.0.0.1:8630/web/news");
    view->loadUrl(nullptr);
    view->setVisibility(true);
    native->failNextLoad();
    host->update();
    view->loadUrl("http://127.0.0.1:8630/web/blocked");
    host->update();
    native->deliverMessage("quillbox://close");
    EXPECT_EQ(native->loads(), (std::vector<std::string>{"http://127.0.0.1:8630/web/news", "",
                                                         "http://127.0.0.1:8630/web/blocked"}));
    EXPECT_TRUE(native->isVisible());
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"start:http://127.0.0.1:8630/web/news", "didStart", "didFail", "start:",
                                        "didStart", "didFinish", "start:http://127.0.0.1:8630/web/blocked",
                                        "js:quillbox://close"}));

    view->destroy();
    EXPECT_TRUE(native->isDestroyed());
    EXPECT_EQ(native->delegate(), 0) << "the host forgets the address before the view goes";
    view->loadUrl("http://127.0.0.1/after");  // no host object any more: nothing happens
    view->release();
}

// Callbacks with the address of a destroyed view, an unknown one or zero are ignored, so they
// cannot reach freed memory; start-loading then lets the page load.
TEST_F(WebViewTest, CallbacksForUnknownAddressesAreIgnored) {
    RecordingDelegate delegate;
    web::WebView* view = web::WebView::create();
    ASSERT_TRUE(view);
    view->setDelegate(&delegate);
    const auto address = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(view));
    view->destroy();
    view->release();
    platform::AutoreleasePool::shared().drain();  // the view is gone now

    platform::HostEnv* env = host->env();
    const platform::HostString text = platform::HostBridge::newString("quillbox://close");
    for (std::int64_t stale : {address, std::int64_t{0}, std::int64_t{0x1234}}) {
        Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS(env, nullptr, stale, &text);
        EXPECT_TRUE(Java_net_mirtak_game_QuillboxWebView_nativeStartLoading(env, nullptr, stale, &text));
        Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad(env, nullptr, stale);
        Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad(env, nullptr, stale);
        Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError(env, nullptr, stale);
    }
    EXPECT_TRUE(delegate.calls.empty());
}

// The margins follow the scale and letterbox of the frame; they reach the host as integers.
TEST_F(WebViewTest, RectangleBecomesHostMargins) {
    struct Case {
        float frameW, frameH;
        web::WebView::Margins expected;
    };
    const Case cases[] = {
        {640, 960, {0, 860, 0, 0}},      // exactly the design aspect: s = 2
        {320, 480, {0, 430, 0, 0}},      // s = 1
        {800, 960, {80, 860, 80, 0}},    // wider: 80 pixels of letterbox on each side
        {640, 1136, {0, 948, 0, 88}},    // taller: 88 pixels above and below
        {481, 721, {0, 645, 0, 0}},      // s = 1.502: 645.9 truncated, not rounded
    };
    for (const Case& c : cases) {
        const web::WebView::Margins m = web::WebView::marginsFor(c.frameW, c.frameH, 320, 480, 0, 50, 320, 50);
        EXPECT_EQ(m.left, c.expected.left) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(m.top, c.expected.top) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(m.right, c.expected.right) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(m.bottom, c.expected.bottom) << c.frameW << "x" << c.frameH;
    }

    platform::TestHarness::useView(platform::Size(800, 960));
    platform::Director::getInstance().getView()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    web::WebView* view = web::WebView::create();
    ASSERT_TRUE(view);
    view->setRect(0, 50, 320, 50);
    EXPECT_EQ(hostView()->margins(), (std::array<int, 4>{80, 860, 80, 0}));
    view->destroy();
    view->release();
    platform::TestHarness::resetPlatform();
}

// Without the host's web-view class nothing is made, and every call is skipped with a log line.
TEST_F(WebViewTest, AMissingHostClassMakesNoView) {
    platform::HostBridge::shared().unregisterClass(DesktopWebView::kClassPath);
    EXPECT_EQ(web::WebView::create(), nullptr);
    web::WebView::launchURL("http://127.0.0.1/");
    EXPECT_EQ(log, (std::vector<std::string>{"Failed to get method id of <init>", "Failed to get method id of launchURL"}));
}
