// For the date and number targets: the Try form and the raising form of a
// conversion agree. Both read the same texts to the same value (NaN counts
// as equal to itself); the raising form raises EConvertError for the others.
#pragma once

#include "../FuzzTarget.h"
#include "platform/core/Exceptions.h"

template <class T>
bool Agree(const String& Text, bool (*TryRead)(StringView, T&), T (*Read)(StringView), T& Value) {
  Value = T{};
  const bool ok = TryRead(Text, Value);
  try {
    const T raised = Read(Text);
    if (!ok) FuzzFail("the raising form read a text the Try form refused");
    if (!(raised == Value) && !(raised != raised && Value != Value))
      FuzzFail("the Try form and the raising form read different values");
  } catch (const EConvertError&) {
    if (ok) FuzzFail("the raising form refused a text the Try form read");
  }
  return ok;
}
