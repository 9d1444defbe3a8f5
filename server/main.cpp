#include <cstdio>

#include <BuildSettings.h>

// The development game server comes with the server issue; until then it only says so.
int main() {
    std::fprintf(stderr, "alchemy-server: not available in this build (base URL would be %s)\n",
                 settings::kServerBaseUrl);
    return 1;
}
