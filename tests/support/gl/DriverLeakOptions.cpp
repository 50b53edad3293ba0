// Under AddressSanitizer: Mesa's EGL/GL driver keeps a few kilobytes per context that it never
// frees, in a module it unloads at exit (so the leak reports cannot be symbolised or
// suppressed by name; a bare SDL offscreen context shows the same). Leak checking is therefore
// off for the executables that render offscreen views (tests/CMakeLists.txt links this file into
// each); address and undefined-behaviour checks stay on.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
