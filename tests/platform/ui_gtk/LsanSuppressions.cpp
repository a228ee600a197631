// Read by LeakSanitizer in sanitizer builds (unused otherwise). Besides the
// font libraries' process-lifetime caches, GTK, GDK and GLib keep type
// data, the display connection, input-method modules and the file
// chooser's settings for the life of the process: not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libgdk_pixbuf-2.0.so\n"
         "leak:libX11.so\n";
}
