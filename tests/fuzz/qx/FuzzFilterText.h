// What the filter dialog's fuzz targets compare: SQL or expression text with
// the inside of every '...' literal removed.
#pragma once

#include "platform/core/System.h"

// Every '...' literal emptied ('' inside one is part of it).
inline String WithoutLiterals(const String& S) {
  String out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'\'') {
      out += S[i];
      continue;
    }
    out += u"''";
    for (++i; i < S.size(); ++i) {
      if (S[i] != u'\'') continue;
      if (i + 1 < S.size() && S[i + 1] == u'\'') {
        ++i;
        continue;
      }
      break;
    }
  }
  return out;
}
