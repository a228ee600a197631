// What an INI file holds apart from one section, for the fuzz targets that
// check a rewrite of that section left the rest of the file as it read.
#pragma once

#include <vector>

#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

// Every section's name=value lines, in order, but those of Skip (its name
// compared as the INI names are, ignoring case).
inline std::vector<String> IniContentsBut(TCustomIniFile& Ini, const String& Skip) {
  std::vector<String> out;
  TStringList sections, values;
  Ini.ReadSections(&sections);
  for (Integer i = 0; i < sections.Count(); ++i) {
    if (SameText(sections[i], Skip)) continue;
    Ini.ReadSectionValues(sections[i], &values);
    out.push_back(u"[" + sections[i] + u"]");
    for (Integer k = 0; k < values.Count(); ++k) out.push_back(values[k]);
  }
  return out;
}
