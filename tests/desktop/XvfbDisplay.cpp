#include "XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ALCHEMY_LSAN_DISABLE() __lsan_disable()
#define ALCHEMY_LSAN_ENABLE() __lsan_enable()
#else
#define ALCHEMY_LSAN_DISABLE()
#define ALCHEMY_LSAN_ENABLE()
#endif
#include <vector>

extern char** environ;

namespace desktoptest {

namespace {
// SDL loads the X libraries itself and unloads them when it quits; kept loaded, what they never
// free is reported under their names, which the leak checker's suppressions can match.
void keepXLibrariesLoaded() {
    for (const char* name : {"libX11.so.6", "libX11-xcb.so.1", "libXext.so.6", "libXcursor.so.1",
                             "libXi.so.6", "libXfixes.so.3", "libXrandr.so.2", "libXss.so.1", "libxcb.so.1"})
        dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
}  // namespace

XvfbDisplay::XvfbDisplay() {
    ALCHEMY_LSAN_DISABLE();
    keepXLibrariesLoaded();
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // The server writes the display number it chose to this descriptor once it accepts clients,
    // and ends when its last client leaves, so a test that dies leaves no server behind.
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                     "-screen",       "0",          screen,
                                     "-nolisten",     "tcp",        "-terminate"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        error_ = "Xvfb cannot be started (install xvfb: tools/install-deps.sh)";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display";
        return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The window draws as the offscreen image does, so the two can be compared pixel for pixel.
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

XvfbDisplay::~XvfbDisplay() {
    ALCHEMY_LSAN_ENABLE();
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace desktoptest
