// UTF-16 text appended to bytes as UTF-8, a lone surrogate as U+FFFD: the
// one encoder behind StringToUtf8, for a writer that builds its bytes piece
// by piece in one buffer it keeps.
#pragma once

#include <string>

#include "platform/core/System.h"

void AppendUtf8(std::string& Out, StringView S);
