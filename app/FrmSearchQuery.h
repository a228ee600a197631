// How the search dialog turns a condition into statement text. Internal to
// the app (the dialog and its tests).
//
// SearchValue keeps the keyword as typed, between its quotes and with the
// mode's wildcards (0 "完全": 'k', 1 "字首": 'k%', 2 "其中有": '%k%').
// SearchLiteral makes that value a safe literal: the text between the outer
// quotes with every apostrophe doubled; a value without apostrophes comes
// back unchanged. ConditionLine is one line of the statement:
// " " + join + " " + column + " " + operator + " " + literal + " ".
#pragma once

#include "platform/core/System.h"

namespace ferrowick {

String SearchValue(Integer Mode, const String& Keyword);
String SearchLiteral(const String& Value);
String ConditionLine(const String& Join, const String& Column, const String& Op, const String& Value);

}  // namespace ferrowick
