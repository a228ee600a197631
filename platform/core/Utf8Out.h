// UTF-16 text appended to bytes as UTF-8, a lone surrogate as U+FFFD: the
// one encoder behind StringToUtf8, for a writer that builds its bytes piece
// by piece in one buffer it keeps.
#pragma once

#include <string>

#include "platform/core/System.h"

void AppendUtf8(std::string& Out, StringView S);

// How many bytes AppendUtf8 appends for S.
std::size_t Utf8Length(StringView S);

// The same bytes written at Out, which has room for three bytes per UTF-16
// unit (the most any unit takes); answers the end of what was written.
char* WriteUtf8(char* Out, StringView S);
