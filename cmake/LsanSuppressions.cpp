// The leak checker's suppressions and the sanitizer runtime's defaults,
// linked into every program of a sanitizer build (ferrowick_sanitizer_defaults
// in cmake/Ferrowick.cmake). Only system libraries' process-lifetime state
// belongs in the suppressions, never a leak of ours: each names the library
// code that keeps the state, never a function of ours, and never a library
// our own code calls to make and free things by hand (fontconfig's patterns,
// GTK's widgets). tests/platform/graphics/text/leaks shows that a pattern we
// forget to destroy is reported with the list in place.
extern "C" const char* __lsan_default_suppressions() {
  return
      // Pango's fontconfig font map (libpangoft2) caches the patterns of the
      // fonts and font sets it loads for the process, and fontconfig links a
      // pattern to its values by offset, not by pointer, so those values
      // look lost. Our own patterns are made and destroyed outside it.
      "leak:libpangoft2-1.0.so\n"
      // The Firebird client's process-wide state (character-set converters,
      // big-number constants of its password check); its own objects live in
      // its memory pool, which the leak checker does not see.
      "leak:libfbclient.so\n"
      // glibc's conversion steps held by those converters.
      "leak:__gconv_lookup_cache\n"
      // GTK 3's file chooser drops the names and the collation keys of the
      // files of a folder it is still reading when it closes: the folder's
      // entries come from GIO's enumerator, the keys from GLib's file-name
      // collation. Nothing of ours reads folders through GIO or collates
      // file names through GLib.
      "leak:g_file_enumerator_next_file\n"
      "leak:g_utf8_collate_key_for_filename\n"
#ifdef FERROWICK_FUZZ_BUILD
      // Fuzzing builds unwind fast (see below), so fontconfig's allocation
      // sites are all the leak checker sees of the font map's caches.
      "leak:libfontconfig.so\n"
#endif
      ;
}

// The sanitizer runtime of GCC 12 records the blocks of dynamic thread-local
// storage as glibc 2.36 hands them out and gets their bounds wrong for the
// libraries Firebird's embedded engine loads with dlopen: the leak checker's
// scan of such a thread then faults ("Tracer caught signal 11") and the
// program fails after its tests passed. Without the interception those blocks
// are ordinary heap blocks that the scan reaches through the thread's control
// block, so no leak goes unseen.
//
// Every allocation's stack is unwound in full: the system libraries keep no
// frame pointers, so the fast unwinder stops at the first frame inside them
// (fontconfig's allocation sites are all the leak checker would see) and the
// suppressions above could not tell the font map's caches from a pattern of
// ours. It costs the sanitizer runs about twice the time in code that
// allocates much. Fuzzing builds, where it cost up to twelve times the
// executions, unwind fast and pass over fontconfig whole; their seeds and
// kept inputs are replayed by the sanitizer build's tests with the narrow
// list.
extern "C" const char* __asan_default_options() {
#ifdef FERROWICK_FUZZ_BUILD
  return "intercept_tls_get_addr=0";
#else
  return "intercept_tls_get_addr=0:fast_unwind_on_malloc=0";
#endif
}

// The suppressions above are used by every program that draws text; the
// count of them is no finding, and programs whose error output is checked
// (an error box goes there) must not get it.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
