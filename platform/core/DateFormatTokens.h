// How FormatDateTime reads a format, for code that splits one into fields
// as the formatter would (the date-time picker): the am/pm tokens.
#pragma once

#include "platform/core/System.h"

// The length of the am/pm token at position i of a format: 5 for "am/pm",
// 3 for "a/p", 4 for "ampm" (any case), 0 for none.
std::size_t FormatAmPmLength(StringView format, std::size_t i);
// Whether a format holds an am/pm token outside quotes: its hours are then
// 12-hour, whether the token stands before or after them.
bool FormatHasAmPm(StringView format);
