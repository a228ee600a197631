// Included after a window layer header: a GTK, GLib, Cairo or Pango header
// reaching the unit would have defined one of these macros.
#pragma once

#if defined(GTK_MAJOR_VERSION) || defined(GDK_MAJOR_VERSION) || defined(G_BEGIN_DECLS) || \
    defined(GLIB_MAJOR_VERSION) || defined(CAIRO_VERSION_MAJOR) || defined(PANGO_VERSION_MAJOR)
#error "a public header of the window layer includes a toolkit header"
#endif
