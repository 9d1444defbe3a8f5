#pragma once

#include <memory>
#include <string>

#include "platform/host/DesktopAnalytics.h"
#include "platform/host/DesktopBrowser.h"
#include "platform/host/DesktopDeviceInfo.h"
#include "platform/host/HostNatives.h"

namespace platform {

class HostBridge;

/// \brief The desktop's host application classes, made known to a bridge for as long as this object lives.
///
/// Registers "net/mirtak/game/GA" (analytics), "net/mirtak/game/Util" (identifiers) and
/// "net/mirtak/game/QuillboxWebView" (web views and the device browser) with the methods and
/// signatures the game calls.
class DesktopHost {
public:
    struct Options {
        /// Where the analytics log and the device id live; empty uses the file utilities' writable folder.
        std::string writablePath;
        std::string appVersion;
        /// Whether the browser really opens pages (a display is needed too).
        bool openBrowser = false;
    };

    DesktopHost(HostBridge& bridge, Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Once a frame: completes the web views' queued page loads.
    void update();

    DesktopAnalytics& analytics() { return analytics_; }
    DesktopDeviceInfo& deviceInfo() { return deviceInfo_; }
    DesktopBrowser& browser() { return browser_; }
    HostEnv* env() { return &env_; }

private:
    void registerAnalytics();
    void registerUtil();
    void registerWebView();

    HostBridge& bridge_;
    std::string writablePath_;
    DesktopAnalytics analytics_;
    DesktopDeviceInfo deviceInfo_;
    DesktopBrowser browser_;
    HostEnv env_;
};

}  // namespace platform
