/*
 * Binds the desktop's analytics, identifiers, browser and web views to the bridge as named classes
 * of callbacks. The constructor prepares the folder, the members and the environment, then
 * registers three classes; the destructor takes them out again. A game call reaches a lambda
 * through the bridge, and the lambda unpacks the values and forwards them. Page loads wait in
 * their view until update runs, so the load callbacks come from there and not from loadURL.
 */
#include "platform/host/DesktopHost.h"

#include "platform/files/FileUtils.h"
#include "platform/host/DesktopWebView.h"
#include "platform/host/HostBridge.h"

namespace platform {

namespace {
constexpr const char* kAnalyticsClass = "net/mirtak/game/GA";
constexpr const char* kUtilClass = "net/mirtak/game/Util";
constexpr const char* kText1 = "(Ljava/lang/String;)V";
constexpr const char* kText3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kText4 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kTextResult = "()Ljava/lang/String;";

// File names are appended directly to the result, so it must end in a slash: "/tmp/game" becomes
// "/tmp/game/", and "/tmp/game/" stays as it is.
std::string folder(const std::string& path) {
    std::string p = path.empty() ? FileUtils::shared().getWritablePath() : path;
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}
}  // namespace

// Members are built in the order the class declares them, so writablePath_ must stay declared
// before analytics_ and deviceInfo_, whose file names use it.
DesktopHost::DesktopHost(HostBridge& bridge, Options options)
    : bridge_(bridge),
      writablePath_(folder(options.writablePath)),
      analytics_(writablePath_ + "analytics.log"),
      deviceInfo_(writablePath_ + "device-id", options.appVersion),
      browser_(options.openBrowser) {
    env_.bridge = &bridge_;
    registerAnalytics();
    registerUtil();
    registerWebView();
}

DesktopHost::~DesktopHost() {
    // The registered lambdas hold this object's address, so the classes must leave the bridge
    // before the members go.
    bridge_.unregisterClass(kAnalyticsClass);
    bridge_.unregisterClass(kUtilClass);
    bridge_.unregisterClass(DesktopWebView::kClassPath);
}

void DesktopHost::registerAnalytics() {
    auto c = std::make_shared<HostClass>(kAnalyticsClass);
    c->addStaticMethod("initialize", kText1, [this](const std::vector<HostValue>& a) {
        // Indexing without a size check relies on the bridge, which refuses arguments that do not
        // match the signature before the lambda runs.
        analytics_.initialize(a[0].asText());
        return HostValue();
    });
    c->addStaticMethod("sendView", kText1, [this](const std::vector<HostValue>& a) {
        analytics_.sendView(a[0].asText());
        return HostValue();
    });
    c->addStaticMethod("sendEvent", kText3, [this](const std::vector<HostValue>& a) {
        analytics_.sendEvent(a[0].asText(), a[1].asText(), a[2].asText(), nullptr);
        return HostValue();
    });
    c->addStaticMethod("sendEvent", kText4, [this](const std::vector<HostValue>& a) {
        const std::string value = a[3].asText();
        // The pointer tells an event with a value from one without, for which the three-text
        // overload passes null.
        analytics_.sendEvent(a[0].asText(), a[1].asText(), a[2].asText(), &value);
        return HostValue();
    });
    bridge_.registerClass(std::move(c));
}

void DesktopHost::registerUtil() {
    auto c = std::make_shared<HostClass>(kUtilClass);
    c->addStaticMethod("getAdvertisingId", kTextResult,
                       [this](const std::vector<HostValue>&) { return HostValue::text(deviceInfo_.advertisingId()); });
    c->addStaticMethod("getOSName", kTextResult,
                       [this](const std::vector<HostValue>&) { return HostValue::text(deviceInfo_.osName()); });
    c->addStaticMethod("getDeviceName", kTextResult,
                       [this](const std::vector<HostValue>&) { return HostValue::text(deviceInfo_.deviceName()); });
    c->addStaticMethod("getAppVersion", kTextResult,
                       [this](const std::vector<HostValue>&) { return HostValue::text(deviceInfo_.appVersion()); });
    bridge_.registerClass(std::move(c));
}

void DesktopHost::registerWebView() {
    auto c = std::make_shared<HostClass>(DesktopWebView::kClassPath);
    c->addConstructor("()V", [this](const std::vector<HostValue>&) {
        // The view keeps this pointer and hands it to each native callback, so the host must
        // outlive its views' callbacks.
        return RefPtr<HostObject>::adopt(new DesktopWebView(&env_));
    });
    // The cast relies on callMethod, which compares the object's class path with the method's
    // first; the constructor above makes DesktopWebView objects for this path.
    auto view = [](HostObject& o) -> DesktopWebView& { return static_cast<DesktopWebView&>(o); };
    c->addMethod("setDelegate", "(J)V", [view](HostObject& o, const std::vector<HostValue>& a) {
        view(o).setDelegate(a[0].asLong());
        return HostValue();
    });
    c->addMethod("loadURL", kText1, [view](HostObject& o, const std::vector<HostValue>& a) {
        view(o).loadURL(a[0].asText());
        return HostValue();
    });
    c->addMethod("setVisibility", "(Z)V", [view](HostObject& o, const std::vector<HostValue>& a) {
        view(o).setVisibility(a[0].asBool());
        return HostValue();
    });
    c->addMethod("setMargins", "(IIII)V", [view](HostObject& o, const std::vector<HostValue>& a) {
        view(o).setMargins(a[0].asInt(), a[1].asInt(), a[2].asInt(), a[3].asInt());
        return HostValue();
    });
    c->addMethod("destroy", "()V", [view](HostObject& o, const std::vector<HostValue>&) {
        view(o).destroy();
        return HostValue();
    });
    c->addStaticMethod("launchURL", kText1, [this](const std::vector<HostValue>& a) {
        browser_.launch(a[0].asText());
        return HostValue();
    });
    bridge_.registerClass(std::move(c));
}

void DesktopHost::update() {
    // Hold every view first: a callback may create views or drop the last reference of another.
    std::vector<RefPtr<DesktopWebView>> views(DesktopWebView::liveViews().begin(), DesktopWebView::liveViews().end());
    // A view created by a callback is not in this copy, so its loads wait for the next update. One
    // destroyed by an earlier callback has nothing pending and returns 0.
    for (auto& v : views) v->completePendingLoads();
}

}  // namespace platform
