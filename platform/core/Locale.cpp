/*
 * A function-local static, made with the struct's defaults on first call.
 */
#include "platform/core/Locale.h"

TFormatSettings& FormatSettings() {
  static TFormatSettings s;
  return s;
}
