// The desktop bus library keeps a connection cache that it never frees before exit (SDL's video
// start-up opens it); the leak checker of the sanitizer build must not count it against the tests.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
