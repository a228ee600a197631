// Regular-expression checks of typed text, delegated to the outside library
// "QXREGEX.DLL" (libQXREGEX.so beside the program), loaded on first use.
//
// What callers rely on:
// - qxRegexMatch answers True for an empty text without asking the library
//   (even for a bad expression), otherwise whether the library matches the
//   whole text. Both strings go to the library as UTF-8, so any text,
//   Chinese included, is matched as typed.
// - qxRegexSyntaxValid answers whether the library compiles the expression.
// - Without the library both answer False: every check fails, an empty text
//   included. The load is tried again at every call; the first failure of a
//   run shows "Unable to load QXREGEX.DLL for regular expression support."
//   in a plain message box, later ones nothing. The process error mode is
//   0x8000 around each load.
// - qxUnloadRegexLibrary frees the library (the foundation's shut-down calls
//   it); a later check loads it again.
// Main thread only.
#pragma once

#include "platform/core/System.h"

bool qxRegexMatch(const String& Expression, bool IgnoreCase, const String& Text);
bool qxRegexSyntaxValid(const String& Expression);
void qxUnloadRegexLibrary();

// For tests: forget that the load-failure message was shown this run.
void qxResetRegexLoadMessage();
