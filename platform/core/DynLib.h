// Loading libraries by their Windows names. "X.dll" (or "X") is looked for
// as libX.so, then libx.so (lower case): first in the program folder (or
// the folder the name gives), then on the system's library path. Modules
// built into the program answer first, before any file.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/core/SysRoutines.h"

using FARPROC = void*;

// A library handle, or 0 when no candidate file loads. Each successful call
// must be matched by one FreeLibrary.
HMODULE LoadLibrary(const String& LibFileName);
bool FreeLibrary(HMODULE Module);
// The address of an exported symbol (names are case-sensitive), or nullptr.
FARPROC GetProcAddress(HMODULE Module, const String& ProcName);
// The handle of a module that is already loaded (built-in modules always
// are), 0 otherwise; no name gives the program's own HInstance. Does not
// count as a load.
HMODULE GetModuleHandle(const String& ModuleName = String());

// The process's error mode (kept; nothing here shows error boxes).
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
UINT SetErrorMode(UINT Mode);

// Built-in modules: a name (compared ignoring case, ".dll" optional) and
// its symbols. Registering a name again replaces its symbols; handles
// given out before stay valid. A symbol with an Available test is exported
// only while the test answers true (asked at each look-up).
//
// "kernel32" is built in, as a system module that every program has loaded:
// GetModuleHandle answers it without a LoadLibrary. Of its exports it has
// GetLocaleInfoEx (the Windows signature; it answers 0), found exactly
// while the system profile's version is 6.0 or later, which is how a
// program tells Windows Vista and later apart.
struct TBuiltinSymbol {
  std::string Name;
  void* Address = nullptr;
  bool (*Available)() = nullptr;
};
void RegisterBuiltinModule(const String& Name, std::initializer_list<TBuiltinSymbol> Symbols);
void UnregisterBuiltinModule(const String& Name);
