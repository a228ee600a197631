// The markup text passes written as the repeated searches their single
// passes replace, for the tests and the markup fuzz targets to compare
// with: UnwrapHashTags, and the renderer's pre-processing (PreprocessMarkup).
#pragma once

#include <utility>

#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"

inline String UnwrapHashTagsByRepeatedSearch(String S) {
  String result;
  for (Integer p = Pos(u"<#", S); p > 0; p = Pos(u"<#", S)) {
    result += Copy(S, 1, p - 1);
    Delete(S, 1, p);
    const Integer gt = Pos(u">", S);
    if (gt > 0) Delete(S, gt, 1);
  }
  return result + S;
}

// The pre-processing as written: each entity replaced first occurrence by
// first occurrence until none is left, then the hash tags unwrapped and the
// line breaks made <BR>.
inline String PreprocessMarkupByRepeatedReplacement(String S) {
  const std::pair<const char16_t*, const char16_t*> entities[] = {
      {u"&amp;", u"&"},         {u"&quot;", u"\""},      {u"&sect;", u"\u00A7"},
      {u"&permil;", u"\u2030"}, {u"&reg;", u"\u00AE"},   {u"&copy;", u"\u00A9"},
      {u"&para;", u"\u00B6"},   {u"&trade;", u"\u2122"}, {u"&euro;", u"\u20AC"}};
  for (const auto& e : entities)
    while (ReplaceFirstText(e.first, e.second, S)) {
    }
  return LineBreaksToBR(UnwrapHashTags(S), true);
}
