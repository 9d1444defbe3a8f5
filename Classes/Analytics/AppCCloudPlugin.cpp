/*
 * The three view calls funnel into one helper that logs the view's name and hands it to a single
 * process-wide listener; the setters ignore their arguments and starting reports failure.
 */
#include "Analytics/AppCCloudPlugin.h"

#include <utility>

#include "platform/base/Log.h"

namespace {
AppCCloudPlugin::ViewListener& listener() {
    static AppCCloudPlugin::ViewListener heard;
    return heard;
}

void report(const char* view) {
    PLATFORM_LOG_INFO("AppCCloudPlugin: the %s view is not available without the ad SDK", view);
    // Calling an empty std::function throws, so the listener is tested first.
    if (listener()) listener()(view);
}
}  // namespace

void AppCCloudPlugin::setOptions(int) {}

void AppCCloudPlugin::setMK_iOS(const char*) {}

bool AppCCloudPlugin::start() { return false; }

void AppCCloudPlugin::showMatchAppView(int, int) { report("matchApp"); }

void AppCCloudPlugin::showMoveIconView(int, int, const char*, const char*) { report("moveIcon"); }

void AppCCloudPlugin::showCutin() { report("cutin"); }

void AppCCloudPlugin::setViewListener(ViewListener heard) { listener() = std::move(heard); }
