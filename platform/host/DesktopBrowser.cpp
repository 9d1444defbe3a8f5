/*
 * Checks an address and, if it is accepted, system opening is on and a display exists, passes it
 * to xdg-open in a separate process. Every attempt is recorded in launches_, refused ones
 * included. The result of launch says whether the address was accepted, not whether a program
 * started.
 */
#include "platform/host/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "platform/base/Log.h"

extern char** environ;

namespace platform {

namespace {
// Only s is folded to lower case, so the prefix must already be lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool spawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument array needs writable strings, hence the local copies. No shell is involved, so
    // the address arrives as one argument whatever characters it holds.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reap the opener so it does not stay behind as a zombie; it returns quickly.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

bool DesktopBrowser::isSafeUrl(const std::string& url) {
    const char* schemes[] = {"http://", "https://"};
    bool schemeOk = false;
    for (const char* s : schemes) schemeOk = schemeOk || startsWithNoCase(url, s);
    if (!schemeOk) return false;
    const std::size_t hostStart = url.find("//") + 2;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    for (char c : url) {
        // Where char is signed, bytes above 0x7f would be negative and fail the control-character
        // test; the cast lets them through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ') return false;
    }
    return true;
}

bool DesktopBrowser::hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

bool DesktopBrowser::launch(const std::string& url) {
    Launch l;
    l.url = url;
    l.accepted = isSafeUrl(url);
    if (!l.accepted) {
        PLATFORM_LOG_WARN("browser: refused an address that is not a plain http(s) URL");
    } else if (openWithSystem_ && hasDisplay()) {
        l.opened = spawnOpener(url);
        if (!l.opened) PLATFORM_LOG_WARN("browser: cannot start xdg-open");
    } else {
        PLATFORM_LOG_INFO("browser: would open %s", url.c_str());
    }
    launches_.push_back(l);
    return l.accepted;
}

}  // namespace platform
