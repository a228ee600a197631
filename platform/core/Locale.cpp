#include "platform/core/Locale.h"

TFormatSettings DefaultFormatSettings() { return TFormatSettings{}; }

TFormatSettings& FormatSettings() {
  static TFormatSettings s;
  return s;
}
