/*
 * Windows-style library loading on top of dlopen. One process-wide table, guarded by a single
 * mutex, holds the built-in modules keyed by lower-case stem. It also maps each handle given out
 * to either its dlopen handle or its built-in table, with a reference count. LoadLibrary tries
 * built-ins first, then candidate .so paths. FreeLibrary drops a reference and calls dlclose
 * outside the lock. GetProcAddress resolves through dlsym or the built-in symbol map. A built-in
 * handle is its table's address, so replaced tables are kept in retired to keep older handles
 * resolvable.
 */
#include "platform/core/DynLib.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/AsciiCase.h"
#include "platform/core/FileUtils.h"

namespace {
String LowerAscii(String s) {
  for (Char& c : s) c = fw::AsciiLower(c);
  return s;
}

// "Dir/Name.DLL" -> "name" (the key of built-in modules).
String ModuleKey(const String& name) {
  String k = LowerAscii(ExtractFileName(NormalizePath(name)));
  // The size check keeps a bare ".dll" name unchanged.
  if (k.size() > 4 && k.compare(k.size() - 4, 4, u".dll") == 0) k.resize(k.size() - 4);
  return k;
}

struct Builtin {
  std::map<std::string, TBuiltinSymbol> symbols;
};

struct Loaded {
  // Each entry sets one of these two pointers; the other stays null.
  void* dl = nullptr;          // dlopen handle, or
  Builtin* builtin = nullptr;  // a built-in module
  Integer refs = 0;
};

// kernel32's GetLocaleInfoEx: nothing in the program reads locale data
// through it; its presence alone tells the version.
int GetLocaleInfoExExport(const Char* /*localeName*/, DWORD /*type*/, Char* /*data*/, int /*size*/) { return 0; }
// This is the Available test of GetLocaleInfoEx. It is asked at every GetProcAddress call.
bool VistaOrLater() { return SystemProfile().MajorVersion >= 6; }

std::shared_ptr<Builtin> MakeBuiltin(std::initializer_list<TBuiltinSymbol> symbols) {
  auto b = std::make_shared<Builtin>();
  // A later symbol with the same name replaces an earlier one.
  for (const TBuiltinSymbol& s : symbols) b->symbols[s.Name] = s;
  return b;
}

struct ModuleTable {
  ModuleTable() {
    builtins[u"kernel32"] =
        MakeBuiltin({{"GetLocaleInfoEx", reinterpret_cast<void*>(&GetLocaleInfoExExport), &VistaOrLater}});
  }
  std::mutex m;
  std::map<String, std::shared_ptr<Builtin>> builtins;
  std::vector<std::shared_ptr<Builtin>> retired;  // replaced tables stay for old handles
  std::map<HMODULE, Loaded> loaded;
};
ModuleTable& Modules() {
  // The table is built on first use, which is when kernel32 gets registered.
  static ModuleTable t;
  return t;
}

// Only SetErrorMode reads or writes this value.
UINT errorMode = 0;

// Candidate files for a Windows library name, most specific first.
std::vector<std::string> Candidates(const String& name) {
  String n = NormalizePath(name);
  String dir = ExtractFilePath(n), file = ExtractFileName(n);
  String stem = file;
  String lowerFile = LowerAscii(file);
  std::vector<String> names;
  // Names ending in ".so" are used as given. "Foo.DLL" yields "libFoo.so" then "libfoo.so", while
  // "foo" yields only "libfoo.so".
  if (lowerFile.size() > 3 && lowerFile.compare(lowerFile.size() - 3, 3, u".so") == 0) {
    names.push_back(file);
  } else {
    if (lowerFile.size() > 4 && lowerFile.compare(lowerFile.size() - 4, 4, u".dll") == 0) stem.resize(stem.size() - 4);
    names.push_back(u"lib" + stem + u".so");
    if (LowerAscii(stem) != stem) names.push_back(u"lib" + LowerAscii(stem) + u".so");
  }
  std::vector<std::string> out;
  // A name with a folder is looked for only in that folder. A bare name tries the program folder
  // first, then the plain file name, which dlopen resolves through the system's search path.
  if (!dir.empty()) {
    for (const String& f : names) out.push_back(StringToUtf8(dir + f));
    return out;
  }
  String home = ProgramFolder();
  for (const String& f : names) out.push_back(StringToUtf8(home + f));
  for (const String& f : names) out.push_back(StringToUtf8(f));  // the system's search path
  return out;
}
}  // namespace

HMODULE LoadLibrary(const String& LibFileName) {
  if (LibFileName.empty()) return 0;
  auto& t = Modules();
  {
    std::lock_guard lock(t.m);
    auto it = t.builtins.find(ModuleKey(LibFileName));
    if (it != t.builtins.end()) {
      // Every load of a built-in name gives the same handle and raises its count.
      HMODULE h = reinterpret_cast<HMODULE>(it->second.get());
      Loaded& l = t.loaded[h];
      l.builtin = it->second.get();
      ++l.refs;
      return h;
    }
  }
  for (const std::string& path : Candidates(LibFileName)) {
    // RTLD_NOW resolves all symbols at load, so a file with unresolved symbols fails here and the
    // next candidate is tried. The lock is taken only after dlopen succeeds.
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) continue;
    HMODULE h = reinterpret_cast<HMODULE>(dl);
    std::lock_guard lock(t.m);
    Loaded& l = t.loaded[h];
    l.dl = dl;
    ++l.refs;
    return h;
  }
  return 0;
}

bool FreeLibrary(HMODULE Module) {
  auto& t = Modules();
  void* dl = nullptr;
  {
    std::lock_guard lock(t.m);
    auto it = t.loaded.find(Module);
    if (it == t.loaded.end()) return false;
    dl = it->second.dl;
    // Each successful LoadLibrary of a file made one dlopen, so each FreeLibrary makes one
    // dlclose. Built-ins have no dl.
    if (--it->second.refs == 0) t.loaded.erase(it);
  }
  if (dl) ::dlclose(dl);  // one close per successful open
  return true;
}

FARPROC GetProcAddress(HMODULE Module, const String& ProcName) {
  if (!Module || ProcName.empty()) return nullptr;
  std::string sym = StringToUtf8(ProcName);
  // The program's own handle searches every loaded object through RTLD_DEFAULT.
  if (Module == HInstance) return ::dlsym(RTLD_DEFAULT, sym.c_str());
  auto& t = Modules();
  std::lock_guard lock(t.m);
  auto it = t.loaded.find(Module);
  Builtin* b = nullptr;
  if (it != t.loaded.end()) {
    if (it->second.dl) return ::dlsym(it->second.dl, sym.c_str());
    b = it->second.builtin;
  } else {
    // Built-in modules are always loaded: GetModuleHandle gives their
    // handle without a LoadLibrary.
    for (auto& [key, mod] : t.builtins)
      if (reinterpret_cast<HMODULE>(mod.get()) == Module) b = mod.get();
    for (auto& mod : t.retired)
      if (reinterpret_cast<HMODULE>(mod.get()) == Module) b = mod.get();
  }
  if (!b) return nullptr;
  auto s = b->symbols.find(sym);
  if (s == b->symbols.end()) return nullptr;
  // With a system profile below version 6, GetLocaleInfoEx is therefore not found.
  if (s->second.Available && !s->second.Available()) return nullptr;
  return s->second.Address;
}

HMODULE GetModuleHandle(const String& ModuleName) {
  if (ModuleName.empty()) return HInstance;
  auto& t = Modules();
  {
    std::lock_guard lock(t.m);
    auto it = t.builtins.find(ModuleKey(ModuleName));
    if (it != t.builtins.end()) return reinterpret_cast<HMODULE>(it->second.get());
  }
  for (const std::string& path : Candidates(ModuleName)) {
    // RTLD_NOLOAD returns a handle only for a file already in the process. The handle must also be
    // in the table, so a library loaded by other means gives 0.
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) continue;
    ::dlclose(dl);  // NOLOAD still counts a reference
    HMODULE h = reinterpret_cast<HMODULE>(dl);
    std::lock_guard lock(t.m);
    if (t.loaded.count(h)) return h;
  }
  return 0;
}

UINT SetErrorMode(UINT Mode) {
  UINT old = errorMode;
  errorMode = Mode;
  return old;
}

void RegisterBuiltinModule(const String& Name, std::initializer_list<TBuiltinSymbol> Symbols) {
  auto b = MakeBuiltin(Symbols);
  auto& t = Modules();
  std::lock_guard lock(t.m);
  auto& slot = t.builtins[ModuleKey(Name)];
  // The old table moves to retired, so its handle and symbol addresses still work. retired is
  // never emptied.
  if (slot) t.retired.push_back(slot);
  slot = b;
}

void UnregisterBuiltinModule(const String& Name) {
  auto& t = Modules();
  std::lock_guard lock(t.m);
  auto it = t.builtins.find(ModuleKey(Name));
  if (it == t.builtins.end()) return;
  // A removed module's handle still resolves: through loaded if it was loaded, else through
  // retired.
  t.retired.push_back(it->second);
  t.builtins.erase(it);
}
