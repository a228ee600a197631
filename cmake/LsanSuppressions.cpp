// The leak checker's suppressions, linked into every program of a sanitizer
// build (ferrowick_sanitizer_defaults in cmake/Ferrowick.cmake). Only system
// libraries' process-lifetime state belongs here, never a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return
      // fontconfig links a pattern to its values by offset, not by pointer,
      // so the patterns the font map caches for the process look lost.
      "leak:libfontconfig.so\n"
      // The Firebird client's process-wide state (character-set converters,
      // big-number constants of its password check); its own objects live in
      // its memory pool, which the leak checker does not see.
      "leak:libfbclient.so\n"
      // glibc's conversion steps held by those converters.
      "leak:__gconv_lookup_cache\n";
}
