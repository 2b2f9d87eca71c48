// Defaults for the sanitizers, built into every program of a sanitized build so that a test, a game
// started by a played test and pack all run alike, however they are started. Options in the
// environment still win.

extern "C" {

// The sanitizer that comes with this compiler follows the C library's dynamic thread-local blocks
// by their allocation headers, which this C library no longer writes; it then records bounds it
// cannot read, and the leak scan at exit dies on them now and then. Blocks of dynamic thread-local
// storage belong to the system's libraries, so leaving them out of the scan loses nothing.
const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }

const char* __lsan_default_options() { return "suppressions=" VELMOR_LSAN_SUPPRESSIONS; }

}
