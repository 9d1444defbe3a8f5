/*
 * Drives the desktop host the way the game does: a class, method and signature are looked up on
 * the bridge by their JNI-style strings and then called. The fixture builds the host over a
 * temporary folder, and results are read back from files there, from the browser's launch list or
 * from the web view's callbacks. Web view loads are queued and completed by the host's update, so
 * tests call that before they look at the callbacks. The callback set is shared by all views, so
 * the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopWebView.h"
#include "platform/host/HostBridge.h"
#include "TestPaths.h"

using namespace platform;

namespace {

// Parses each line by itself. A record broken over two lines makes the parser throw and fails the
// test, while a missing file gives an empty list.
std::vector<nlohmann::json> readJsonLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override { host_ = std::make_unique<DesktopHost>(bridge_, options()); }
    // The host goes first because it was built on the bridge. The entry points are static, so a
    // test's replacements would otherwise leak into the next one.
    void TearDown() override {
        host_.reset();
        bridge_.reset();
        DesktopWebView::restoreLinkedNatives();
    }

    DesktopHost::Options options() const {
        DesktopHost::Options o;
        o.writablePath = dir_.str();
        o.appVersion = "1.2.3";
        return o;
    }

    // The signature picks the overload and has to match exactly. A failed lookup is reported with
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    HostValue callStatic(const std::string& cls, const std::string& name, const std::string& sig,
                         const std::vector<HostValue>& args = {}) {
        HostMethodInfo info;
        EXPECT_TRUE(bridge_.getStaticMethodInfo(info, cls, name, sig)) << cls << "." << name << sig;
        return bridge_.callStaticMethod(info, args);
    }

    testsupport::TempDir dir_;
    HostBridge bridge_;
    std::unique_ptr<DesktopHost> host_;
};

}  // namespace

TEST_F(DesktopHostTest, AnalyticsWritesOneJsonLinePerViewOrEvent) {
    const char* cls = "net/mirtak/game/GA";
    callStatic(cls, "initialize", "(Ljava/lang/String;)V", {HostValue::text("UA-0000-1")});
    callStatic(cls, "sendView", "(Ljava/lang/String;)V", {HostValue::text("city_1")});
    callStatic(cls, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {HostValue::text("city"), HostValue::text("mission_receive"), HostValue::text("12")});
    // Same method name with a fourth string in the signature. Only this overload writes a "value"
    // key, and the label's quotes and line break test the escaping.
    callStatic(cls, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {HostValue::text("myshop_sell_item"), HostValue::text("stock"), HostValue::text("\"薬\"\n"),
                HostValue::text("3")});

    const auto lines = readJsonLines(dir_.str() + "/analytics.log");
    // Four calls must give four lines, so the line break inside the last label must have been
    // written as an escape. ASSERT is used because the indexes below depend on the count.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "initialize");
    // The id passed to initialize is left out of the log.
    EXPECT_FALSE(lines[0].contains("trackingId"));
    EXPECT_EQ(lines[1]["type"], "view");
    EXPECT_EQ(lines[1]["name"], "city_1");
    EXPECT_EQ(lines[2]["type"], "event");
    EXPECT_EQ(lines[2]["action"], "mission_receive");
    EXPECT_FALSE(lines[2].contains("value"));
    EXPECT_EQ(lines[3]["label"], "\"薬\"\n") << "quotes and line breaks stay inside one line";
    EXPECT_EQ(lines[3]["value"], "3");
    for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
}

TEST_F(DesktopHostTest, IdentifiersComeFromTheHostAndTheIdIsKept) {
    const char* cls = "net/mirtak/game/Util";
    const char* sig = "()Ljava/lang/String;";
    const std::string id = callStatic(cls, "getAdvertisingId", sig).asText();
    EXPECT_TRUE(DesktopDeviceInfo::isWellFormedId(id)) << id;
    // A second call must give the same id and not generate a new one.
    EXPECT_EQ(callStatic(cls, "getAdvertisingId", sig).asText(), id);
    EXPECT_EQ(callStatic(cls, "getAppVersion", sig).asText(), "1.2.3");
    EXPECT_FALSE(callStatic(cls, "getOSName", sig).asText().empty());
    EXPECT_FALSE(callStatic(cls, "getDeviceName", sig).asText().empty());

    // A later run (a new host over the same folder) reads the same id back.
    host_.reset();
    // The old host is reset first. Assigning directly would build the second host while the first
    // still had its classes on the bridge.
    host_ = std::make_unique<DesktopHost>(bridge_, options());
    EXPECT_EQ(callStatic(cls, "getAdvertisingId", sig).asText(), id);
}

TEST_F(DesktopHostTest, ADamagedIdFileIsReplacedByAFreshId) {
    // Three kinds of damage: an empty file, plain text and 36 hex digits with no separators. The
    // last shows that hex digits alone do not make a well-formed id.
    for (const char* damaged : {"", "not-an-id", "0123456789abcdef0123456789abcdef0123"}) {
        ASSERT_TRUE(FileUtils::shared().writeToFile(damaged, dir_.str() + "/device-id"));
        DesktopDeviceInfo info(dir_.str() + "/device-id", "1");
        const std::string id = info.advertisingId();
        EXPECT_TRUE(DesktopDeviceInfo::isWellFormedId(id)) << damaged;
        // A second object over the same file shows that the new id was written to disk and not
        // just held in memory.
        DesktopDeviceInfo again(dir_.str() + "/device-id", "1");
        EXPECT_EQ(again.advertisingId(), id) << "the replacement is kept";
    }
}

TEST_F(DesktopHostTest, BrowserAcceptsOnlyPlainWebAddressesAndOpensNothingHeadless) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme may be in capitals, but it must be http or https with a host after it. Other
    // schemes, text that looks like an option, a missing host, spaces, line breaks and the empty
    // string are refused.
    const Case cases[] = {
        {"https://example.com/apps/alchemy/?a=1&b=%20", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        callStatic(DesktopWebView::kClassPath, "launchURL", "(Ljava/lang/String;)V", {HostValue::text(c.url)});
    }
    const auto& launches = host_->browser().launches();
    // Refused addresses are recorded too, in call order, so launches and cases share their indexes
    // in the loop below.
    ASSERT_EQ(launches.size(), std::size(cases));
    for (std::size_t i = 0; i < launches.size(); ++i) {
        EXPECT_EQ(launches[i].url, cases[i].url);
        EXPECT_EQ(launches[i].accepted, cases[i].accepted) << cases[i].url;
        EXPECT_FALSE(launches[i].opened) << "the headless browser only records";
    }
}

TEST_F(DesktopHostTest, AMissingHostClassLeavesEveryIdentifierUnfound) {
    host_.reset();
    HostMethodInfo info;
    // Once the host is gone its classes are gone from the bridge. The lookup must then return
    // false, both for a static method and for a constructor.
    EXPECT_FALSE(bridge_.getStaticMethodInfo(info, "net/mirtak/game/Util", "getOSName", "()Ljava/lang/String;"));
    EXPECT_FALSE(bridge_.getMethodInfo(info, DesktopWebView::kClassPath, "<init>", "()V"));
}

namespace {
// What the game's entry points saw, in order.
std::vector<std::string> gSeen;
// The answer that the startLoading callback gives. False makes the view drop the page.
bool gAllowLoad = true;

// The lambdas capture nothing and report through the globals above. The number in the log is the
// one the game passed to setDelegate, which proves that it comes back unchanged.
DesktopWebView::Natives recordingNatives() {
    DesktopWebView::Natives n;
    n.calledFromJS = [](HostEnv* env, HostObject*, std::int64_t view, const HostString* text) {
        // The "(no env)" marker is added only if the environment or its bridge is null. The
        // expected strings do not contain it, so they also check that both are passed.
        gSeen.push_back("js " + std::to_string(view) + " " + HostBridge::getString(text) +
                        (env && env->bridge ? "" : " (no env)"));
    };
    n.startLoading = [](HostEnv*, HostObject*, std::int64_t view, const HostString* address) {
        gSeen.push_back("start " + std::to_string(view) + " " + HostBridge::getString(address));
        return gAllowLoad;
    };
    n.didStartLoad = [](HostEnv*, HostObject*, std::int64_t) { gSeen.push_back("didStart"); };
    n.didFinishLoad = [](HostEnv*, HostObject*, std::int64_t) { gSeen.push_back("didFinish"); };
    n.didFailLoadWithError = [](HostEnv*, HostObject*, std::int64_t) { gSeen.push_back("didFail"); };
    return n;
}
}  // namespace

TEST_F(DesktopHostTest, WebViewRecordsCallsAndCallsTheGameBack) {
    gSeen.clear();
    gAllowLoad = true;
    DesktopWebView::setNatives(recordingNatives());
    const char* cls = DesktopWebView::kClassPath;
    HostMethodInfo ctor, setDelegate, loadUrl, setVisibility, setMargins, destroy;
    ASSERT_TRUE(bridge_.getMethodInfo(ctor, cls, "<init>", "()V"));
    ASSERT_TRUE(bridge_.getMethodInfo(setDelegate, cls, "setDelegate", "(J)V"));
    ASSERT_TRUE(bridge_.getMethodInfo(loadUrl, cls, "loadURL", "(Ljava/lang/String;)V"));
    ASSERT_TRUE(bridge_.getMethodInfo(setVisibility, cls, "setVisibility", "(Z)V"));
    ASSERT_TRUE(bridge_.getMethodInfo(setMargins, cls, "setMargins", "(IIII)V"));
    ASSERT_TRUE(bridge_.getMethodInfo(destroy, cls, "destroy", "()V"));

    // newObject returns a temporary reference, so the global one has to be taken in the same
    // expression. It keeps the view alive until deleteGlobalRef at the end.
    HostObject* view = bridge_.newGlobalRef(bridge_.newObject(ctor).get());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DesktopWebView::liveViews().size(), 1u);
    // The desktop object behind the handle, used to inspect state and to trigger events. It must
    // not be used after the global reference is deleted.
    DesktopWebView* desk = DesktopWebView::liveViews()[0];

    // Wider than 32 bits on purpose: if the number were cut down anywhere on its way through the
    // bridge, the logged text would differ.
    const std::int64_t address = 0x7f0012345678;
    const std::string a = std::to_string(address);
    bridge_.callMethod(view, setDelegate, {HostValue::longValue(address)});
    bridge_.callMethod(view, setVisibility, {HostValue::boolean(true)});
    bridge_.callMethod(view, setMargins,
                       {HostValue::integer(0), HostValue::integer(1036), HostValue::integer(0), HostValue::integer(0)});
    bridge_.callMethod(view, loadUrl, {HostValue::text("https://example.com/ad.html")});
    EXPECT_TRUE(gSeen.empty()) << "loads complete on the next frame, not inside the game's call";
    // The queued load runs here, in the order start, didStart, didFinish.
    host_->update();
    EXPECT_EQ(gSeen, (std::vector<std::string>{"start " + a + " https://example.com/ad.html", "didStart",
                                               "didFinish"}));
    EXPECT_TRUE(desk->isVisible());
    EXPECT_EQ(desk->margins(), (std::array<int, 4>{0, 1036, 0, 0}));

    gSeen.clear();
    gAllowLoad = false;
    bridge_.callMethod(view, loadUrl, {HostValue::text("quillbox://close")});
    host_->update();
    // With the answer false only the question is logged, and neither didStart nor a failure
    // follows.
    EXPECT_EQ(gSeen, std::vector<std::string>{"start " + a + " quillbox://close"})
        << "a refused page does not load";

    gSeen.clear();
    gAllowLoad = true;
    // Affects the next load only. The empty address leaves a trailing space in the expected text.
    desk->failNextLoad();
    bridge_.callMethod(view, loadUrl, {HostValue::text("")});
    host_->update();
    EXPECT_EQ(gSeen, (std::vector<std::string>{"start " + a + " ", "didStart", "didFail"}));

    gSeen.clear();
    // Messages are delivered at once, without waiting for an update.
    desk->deliverMessage("quillbox://item?id=3");
    EXPECT_EQ(gSeen, std::vector<std::string>{"js " + a + " quillbox://item?id=3"});
    // The list counts the finished, the refused and the failed load alike.
    EXPECT_EQ(desk->loads().size(), 3u);

    gSeen.clear();
    // After destroy the object still exists, since the global reference holds it. Late messages
    // and loads must therefore be accepted and ignored, not crash.
    bridge_.callMethod(view, destroy);
    desk->deliverMessage("late");
    bridge_.callMethod(view, loadUrl, {HostValue::text("https://example.com/")});
    host_->update();
    EXPECT_TRUE(gSeen.empty()) << "a destroyed view is silent";
    EXPECT_FALSE(desk->isVisible());

    bridge_.deleteGlobalRef(view);
    // Dropping the last reference takes the view out of the live list.
    EXPECT_TRUE(DesktopWebView::liveViews().empty());
}

TEST_F(DesktopHostTest, WebViewWithoutTheGamesEntryPointsStillLoads) {
    // An empty set of entry points. With nobody to refuse, both loads count as completed, and the
    // message goes nowhere.
    DesktopWebView::setNatives({});
    // Declared before the view, which keeps a pointer to it, so that it is destroyed after the
    // view.
    HostEnv env;
    RefPtr<DesktopWebView> view = RefPtr<DesktopWebView>::adopt(new DesktopWebView(&env));
    view->loadURL("https://example.com/");
    view->loadURL("https://example.com/2");
    EXPECT_EQ(view->completePendingLoads(), 2);
    view->deliverMessage("nobody listens");
}

TEST_F(DesktopHostTest, ACallbackMayDestroyTheViewMidLoad) {
    DesktopWebView::Natives n;
    static DesktopWebView* victim = nullptr;
    static int finished = 0;
    // The counter is static so that the lambda can reach it without a capture. It is reset in case
    // the test runs more than once in a process.
    finished = 0;
    // Destroys the view in the middle of completing its first load. The test's own reference keeps
    // the object in memory, so the loop inside can still notice and stop.
    n.didStartLoad = [](HostEnv*, HostObject*, std::int64_t) { victim->destroy(); };
    n.didFinishLoad = [](HostEnv*, HostObject*, std::int64_t) { ++finished; };
    DesktopWebView::setNatives(n);
    HostEnv env;
    RefPtr<DesktopWebView> view = RefPtr<DesktopWebView>::adopt(new DesktopWebView(&env));
    victim = view.get();
    view->loadURL("https://example.com/1");
    view->loadURL("https://example.com/2");
    // Neither the load that was interrupted nor the second one in the queue counts as completed.
    EXPECT_EQ(view->completePendingLoads(), 0);
    EXPECT_EQ(finished, 0);
}

TEST(DesktopBrowser, HandsTheAddressToXdgOpenAsOneArgument) {
    // A stand-in xdg-open early on PATH writes its arguments to a file.
    testsupport::TempDir dir;
    const std::string out = dir.str() + "/args";
    {
        std::ofstream script(dir.str() + "/xdg-open");
        // Prints the argument count and then each argument, each followed by a bar. The output
        // goes to a temporary name and is then renamed, so the polling loop never finds a
        // half-written file.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out
               << "'\n";
    }
    std::filesystem::permissions(dir.str() + "/xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const char* oldDisplay = std::getenv("DISPLAY");
    // Copied because setenv may invalidate the pointers that getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    const std::string savedDisplay = oldDisplay ? oldDisplay : "";
    // The temporary folder goes in front, so its xdg-open is found before an installed one.
    setenv("PATH", (dir.str() + ":" + savedPath).c_str(), 1);
    setenv("DISPLAY", ":99", 1);

    DesktopBrowser browser(true);
    // The address is full of shell syntax but has no spaces, which the browser would refuse. If a
    // shell expanded it, ${IFS} would become a separator and touch would create the file checked
    // at the end.
    const std::string url = "https://example.com/a;$(touch${IFS}" + dir.str() + "/pwned)&b=`id`";
    EXPECT_TRUE(browser.launch(url));
    // The script runs in its own process, so its output may appear after launch returns. The wait
    // is at most 200 rounds of 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Restored before the ASSERT below, which would leave the test early and keep the changed
    // environment for later tests.
    setenv("PATH", savedPath.c_str(), 1);
    // A variable that was unset is removed again, since setting it to an empty string is not the
    // same.
    if (oldDisplay) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    ASSERT_EQ(browser.launches().size(), 1u);
    EXPECT_TRUE(browser.launches()[0].opened);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // "1|" is the argument count: the whole address arrived as one argument, with not a character
    // changed.
    EXPECT_EQ(got.str(), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/pwned")) << "no shell ever saw the address";
}
