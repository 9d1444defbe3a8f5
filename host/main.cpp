#include <cstdio>

// Placeholder until the desktop host lands: the platform's window and headless loop come with it.
int main(int, char**) {
    std::printf("alchemy: the desktop host is not built yet\n");
    return 0;
}
