/*
 * Formats a packed four-byte version number as dotted decimal text, most significant byte first.
 */
#include "gridlib/render/VynVersion.h"

#include "platform/core/SysUtils.h"

String VersionNrText(Integer Nr) {
  return IntToStr((Nr >> 24) & 0xFF) + u"." + IntToStr((Nr >> 16) & 0xFF) + u"." + IntToStr((Nr >> 8) & 0xFF) + u"." +
         IntToStr(Nr & 0xFF);
}
