/*
 * Each public call becomes one static method call on a host class. A shared helper looks the
 * method up by name and signature, then passes the arguments as text values in the order given.
 */
#include "Analytics/GA.h"

#include <string>
#include <vector>

#include <BuildSettings.h>

#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"

namespace analytics {

namespace {

constexpr const char* kClass = "net/mirtak/game/GA";

// Analytics never changes what the game does: a host without the method is logged and skipped.
void callStatic(const char* method, const char* signature, const std::vector<std::string>& texts) {
    platform::HostBridge& bridge = platform::HostBridge::shared();
    platform::HostMethodInfo info;
    // The lookup runs on each call and comes before the arguments are built; callers get no sign
    // that an event was dropped.
    if (!bridge.getStaticMethodInfo(info, kClass, method, signature)) {
        PLATFORM_LOG_ERROR("Failed to get method id of %s", method);
        return;
    }
    std::vector<platform::HostValue> args;
    args.reserve(texts.size());
    for (const std::string& text : texts) args.push_back(platform::HostValue::text(text));
    bridge.callStaticMethod(info, args);
}

}  // namespace

// The signature is in JNI form, one string type per parameter and V for no result, so it must
// match the number of texts passed.
void GA::init() { callStatic("initialize", "(Ljava/lang/String;)V", {settings::kAnalyticsTrackingId}); }

void GA::sendView(const std::string& name) { callStatic("sendView", "(Ljava/lang/String;)V", {name}); }

void GA::sendEvent(const std::string& category, const std::string& action, const std::string& label) {
    callStatic("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {category, action, label});
}

void GA::sendEvent(const std::string& category, const std::string& action, const std::string& label, int value) {
    // The value travels as decimal text, so 3 becomes "3" and the signature has a fourth string
    // parameter.
    callStatic("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {category, action, label, std::to_string(value)});
}

}  // namespace analytics
