// Sanitizer settings built into every test binary, so that a test run the
// same way from make, ctest or by hand. Leaks inside Qt and the system
// libraries it loads are suppressed; the project's own leaks always fail.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }

// The leak checker's scan of each thread's dynamically loaded thread-local
// blocks misreads glibc 2.36's table of them once enough modules with such
// blocks are loaded (the speech and print plugins among them), and the
// checker then crashes at exit after every test passed. Thread-local memory
// is therefore not a root: a block that only a thread-local pointer holds
// is reported as leaked rather than missed, and those the system libraries
// below hold that way are suppressed.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libQt6Svg\n"
         "leak:libQt6PrintSupport\n"
         "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libglib\n"
         "leak:libdbus\n"
         "leak:libxcb\n"
         "leak:libcups\n"
         "leak:libpulse\n"
         "leak:libX11\n"
         "leak:qoffscreen\n";
}
