// UnwrapHashTags as the repeated search its single pass replaces, for the
// tests and the markup fuzz target to compare with.
#pragma once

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
