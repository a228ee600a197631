/*
 * Keeps the class registry, a map from class name to class info ordered by ASCII case folding, so
 * GetClass finds a name in any letter case; a mutex guards each access. MakeClassInfo allocates
 * each class's info once and never frees it. TObject's info has a null parent, which ends every
 * InheritsFrom walk.
 */
#include "platform/core/Object.h"

#include <map>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"

namespace {
// Only ASCII letters fold; any other character must match exactly.
bool SameAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i])) return false;
  return true;
}
struct FoldLess {
  bool operator()(const String& a, const String& b) const {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      Char x = fw::AsciiUpper(a[i]), y = fw::AsciiUpper(b[i]);
      // On a shared prefix the shorter name sorts first, so "TList" and "tlist" are one key.
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};
std::map<String, TClass, FoldLess>& Registry() {
  static std::map<String, TClass, FoldLess> r;
  return r;
}
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

bool TClassInfo::InheritsFrom(StringView name) const {
  for (TClass c = this; c; c = c->Parent)
    if (SameAscii(c->Name, name)) return true;
  return false;
}

TClass TObject::StaticClass() {
  static const TClassInfo* ci = fw::MakeClassInfo(u"TObject", nullptr, nullptr, nullptr);
  return ci;
}

void TObject::Free() {
  BeforeDestruction();
  delete this;
}

TClassInfo* fw::MakeClassInfo(const char16_t* name, TClass parent, TObject* (*factory)(TObject*),
                              void (*publish)(TClassInfo&)) {
  // Class infos live for the whole process.
  auto* ci = new TClassInfo;
  ci->Name = name;
  ci->Parent = parent;
  ci->Factory = factory;
  ci->Publish = publish;  // run lazily (TypInfo.cpp)
  return ci;
}

void RegisterClass(TClass c) {
  std::lock_guard lock(RegistryMutex());
  // A later class of the same name, in any case, replaces the earlier one.
  Registry()[c->Name] = c;
}
void RegisterClasses(std::initializer_list<TClass> cs) {
  for (TClass c : cs) RegisterClass(c);
}
void UnRegisterClass(TClass c) {
  std::lock_guard lock(RegistryMutex());
  auto it = Registry().find(c->Name);
  // Erases only when the entry is this very class, so unregistering a class that was replaced
  // keeps its replacement.
  if (it != Registry().end() && it->second == c) Registry().erase(it);
}
TClass GetClass(StringView name) {
  std::lock_guard lock(RegistryMutex());
  auto it = Registry().find(String(name));
  return it == Registry().end() ? nullptr : it->second;
}
TClass FindClass(StringView name) {
  if (TClass c = GetClass(name)) return c;
  throw EClassNotFound(u"Class " + String(name) + u" not found");
}

void RaiseInvalidCast() { throw EInvalidCast(u"Invalid class typecast"); }
