// The text layer keeps its font configuration for the life of the process,
// and fontconfig's pattern caches hang off it; the leak checker of sanitizer
// builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
