// Linked into every test program of a sanitizer build. Fontconfig and Pango
// keep process-lifetime caches (font sets, matched patterns, the font map's
// configuration) that they never free, and the text engine keeps its font
// map for the life of the process on purpose: those are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         // Cairo 1.16 loses arrays of the font subsets it writes into a PDF
         // (in cairo_surface_finish; the fast unwinder stops inside cairo).
         "leak:libcairo.so\n";
}
