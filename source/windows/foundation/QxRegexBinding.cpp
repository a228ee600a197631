/*
 * Binds the two regex checks to entry points of a dynamically loaded library, held in file-level
 * state. Each public call first runs LoadRegexLibrary, which loads the library once and resolves
 * both functions. qxUnloadRegexLibrary clears all of that state, so the next call loads again.
 */
#include "source/windows/foundation/QxRegexBinding.h"

#include <cstdint>
#include <string>

#include "platform/core/DynLib.h"
#include "platform/ui/Windows.h"

namespace {

using TRegexMatch = std::int32_t (*)(const char*, std::int32_t, const char*);
using TRegexSyntaxValid = std::int32_t (*)(const char*);

HMODULE Module = 0;
TRegexMatch RegexMatch = nullptr;
TRegexSyntaxValid RegexSyntaxValid = nullptr;
// Keeps the load-failure message box to one showing until qxResetRegexLoadMessage clears it;
// failed loads are retried on every call.
bool LoadMessageShown = false;

bool LoadRegexLibrary() {
  if (Module) return true;
  // Suppresses the system's own file-error dialog during the load; the previous mode is restored
  // right after it.
  const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  HMODULE handle = LoadLibrary(u"QXREGEX.DLL");
  SetErrorMode(previous);
  if (handle < 32) handle = 0;
  if (!handle && !LoadMessageShown) {
    LoadMessageShown = true;
    MessageBox(0, u"Unable to load QXREGEX.DLL for regular expression support.", nullptr, MB_OK);
  }
  Module = handle;
  if (Module) {
    RegexMatch = reinterpret_cast<TRegexMatch>(GetProcAddress(Module, u"RegexMatch"));
    RegexSyntaxValid = reinterpret_cast<TRegexSyntaxValid>(GetProcAddress(Module, u"RegexSyntaxValid"));
  }
  return Module != 0;
}

}  // namespace

bool qxRegexMatch(const String& Expression, bool IgnoreCase, const String& Text) {
  if (!LoadRegexLibrary()) return false;
  // This test comes after the load, so an empty text answers True only while the library is
  // present.
  if (Text.empty()) return true;
  if (!RegexMatch) return false;
  const std::string expression = StringToUtf8(Expression);
  const std::string text = StringToUtf8(Text);
  return RegexMatch(expression.c_str(), IgnoreCase ? -1 : 0, text.c_str()) > 0;
}

bool qxRegexSyntaxValid(const String& Expression) {
  if (!LoadRegexLibrary() || !RegexSyntaxValid) return false;
  return RegexSyntaxValid(StringToUtf8(Expression).c_str()) != 0;
}

void qxUnloadRegexLibrary() {
  if (Module) FreeLibrary(Module);
  Module = 0;
  RegexMatch = nullptr;
  RegexSyntaxValid = nullptr;
}

void qxResetRegexLoadMessage() { LoadMessageShown = false; }
