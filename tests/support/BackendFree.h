// Included after a public header (see ferrowick_header_check): a header of
// a back-end library reaching the unit (GTK, GLib, Cairo, Pango, the image
// and font libraries, X11, libzip, libxml2, libfreexl) would have defined
// one of these macros.
#pragma once

#if defined(GTK_MAJOR_VERSION) || defined(GDK_MAJOR_VERSION) || defined(G_BEGIN_DECLS) || \
    defined(GLIB_MAJOR_VERSION) || defined(CAIRO_VERSION_MAJOR) || defined(PANGO_VERSION_MAJOR)
#error "a public header includes a toolkit or drawing library header"
#endif
#if defined(PNG_LIBPNG_VER) || defined(JPEG_LIB_VERSION) || defined(GIFLIB_MAJOR) || defined(FC_MAJOR) || \
    defined(FREETYPE_MAJOR) || defined(X_PROTOCOL)
#error "a public header includes an image, font or X11 library header"
#endif
#if defined(_HAD_ZIP_H) || defined(ZIP_CREATE) || defined(LIBXML_VERSION) || defined(__XML_XMLREADER_H__) || \
    defined(FREEXL_OK) || defined(_FREEXL_H)
#error "a public header includes a libzip, libxml2 or libfreexl header"
#endif
