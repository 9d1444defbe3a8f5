/*
 * Answers the game's questions about the device. The advertising id is looked for in memory, then
 * in its file, and only then made anew and written back, so one id stays in use. The OS and
 * machine names are asked of uname on each call and have fixed fallbacks.
 */
#include "platform/host/DesktopDeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <random>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace platform {

namespace {
std::string newUuid() {
    // std::random_device, not the C library's generator: the game's draws rely on its untouched sequence.
    std::random_device rd;
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rd() & 0xff);
    // The high half of byte 6 is the UUID version, here 4 for random: 0xab becomes 0x4b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 are the variant, binary 10: 0xff becomes 0xbf.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 dashes and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string trimmed(const std::string& s) {
    std::size_t a = 0, e = s.size();
    while (a < e && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (e > a && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(a, e - a);
}
}  // namespace

bool DesktopDeviceInfo::isWellFormedId(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::string DesktopDeviceInfo::advertisingId() {
    if (!cachedId_.empty()) return cachedId_;
    auto& files = FileUtils::shared();
    if (auto data = files.getDataFromFile(idFilePath_)) {
        // The id is written with a line break, which untrimmed would make the length 37 and fail
        // the check.
        std::string id = trimmed(*data);
        if (isWellFormedId(id)) return cachedId_ = id;
        PLATFORM_LOG_WARN("device id file %s is damaged; making a new id", idFilePath_.c_str());
    }
    std::string id = newUuid();
    if (!files.writeToFile(id + "\n", idFilePath_))
        PLATFORM_LOG_WARN("cannot keep the device id in %s; it lasts for this run only", idFilePath_.c_str());
    // Kept even when the write failed, so later calls in this run return the same id.
    return cachedId_ = id;
}

std::string DesktopDeviceInfo::osName() const {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return u.sysname;
}

std::string DesktopDeviceInfo::deviceName() const {
    struct utsname u {};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop ") + u.machine;
}

}  // namespace platform
