// Included after an automation header: a libzip, libxml2 or libfreexl header
// reaching the unit would have defined one of these macros.
#pragma once

#if defined(_HAD_ZIP_H) || defined(ZIP_CREATE) || defined(LIBXML_VERSION) || defined(__XML_XMLREADER_H__) || \
    defined(FREEXL_OK) || defined(_FREEXL_H)
#error "an automation header includes a libzip, libxml2 or libfreexl header"
#endif
