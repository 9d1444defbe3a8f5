/*
 * Parses the command line and runs the application with it, unless help was asked for or the
 * options were refused.
 */
#include <cstdio>
#include <string>

#include "DesktopApplication.h"
#include "HostOptions.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = HostOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "alchemy: %s\n%s", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    return DesktopApplication(std::move(*options)).run();
}
