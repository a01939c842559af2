// Sanitizer settings built into every test binary, so that a test run the
// same way from make, ctest or by hand. Leaks inside Qt and the system
// libraries it loads are suppressed; the project's own leaks always fail.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }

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
         "leak:libX11\n"
         "leak:qoffscreen\n";
}
