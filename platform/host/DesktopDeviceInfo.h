#pragma once

#include <string>

namespace platform {

/// \brief Device and application identifiers on the desktop.
///
/// The advertising id is a random UUID made on first use and kept in the writable folder, so it
/// stays the same across runs like a phone's. The device name is the OS and machine type only:
/// the host name would identify the person, and the game sends this text to its server.
class DesktopDeviceInfo {
public:
    DesktopDeviceInfo(std::string idFilePath, std::string appVersion)
        : idFilePath_(std::move(idFilePath)), appVersion_(std::move(appVersion)) {}

    std::string advertisingId();
    std::string osName() const;
    std::string deviceName() const;
    const std::string& appVersion() const { return appVersion_; }

    static bool isWellFormedId(const std::string& id);

private:
    std::string idFilePath_;
    std::string appVersion_;
    std::string cachedId_;
};

}  // namespace platform
