// The leak checker's suppressions and the sanitizer runtime's defaults,
// linked into every program of a sanitizer build (ferrowick_sanitizer_defaults
// in cmake/Ferrowick.cmake). Only system libraries' process-lifetime state
// belongs in the suppressions, never a leak of ours.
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
      "leak:__gconv_lookup_cache\n"
      // GTK 3's file chooser drops the names and sort keys of the folder it
      // is still reading when it closes. Display tests unwind fully
      // (ferrowick_display_test), so these stacks reach our modal loop.
      "leak:ui::TGtkBackend::RunFileDialog\n";
}

// The sanitizer runtime of GCC 12 records the blocks of dynamic thread-local
// storage as glibc 2.36 hands them out and gets their bounds wrong for the
// libraries Firebird's embedded engine loads with dlopen: the leak checker's
// scan of such a thread then faults ("Tracer caught signal 11") and the
// program fails after its tests passed. Without the interception those blocks
// are ordinary heap blocks that the scan reaches through the thread's control
// block, so no leak goes unseen.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
