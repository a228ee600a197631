// The registry's hive file: any bytes as "registry-hkcu.ini" in the user
// configuration folder, read through TRegistry (every key opened by the
// names it lists, every value read by its type) and through TRegIniFile's
// sections (where a value of a kind it cannot show raises
// ERegistryException). A hive is never refused: what cannot be used is
// skipped. What was read must stay what it was when the hive is written back
// after a change and read again: the same keys, values, types and data, plus
// the one key written.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

struct TValue {
  TRegDataType Type;
  std::vector<Byte> Data;
  bool operator==(const TValue&) const = default;
};

// A key as the registry shows it: its values by name, its keys by name.
struct TKey {
  std::map<String, TValue> Values;
  std::map<String, TKey> Keys;
  bool operator==(const TKey&) const = default;
};

std::vector<String> Names(const std::function<void(TStrings*)>& list) {
  std::unique_ptr<TStringList> s(new TStringList);
  list(s.get());
  std::vector<String> v;
  for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
  return v;
}

TValue ReadValue(TRegistry& r, const String& name) {
  TRegDataInfo info;
  if (!r.GetDataInfo(name, info)) FuzzFail("a listed value has no data");
  TValue v{info.RegData, {}};
  switch (info.RegData) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString: {
      const String s = r.ReadString(name);
      v.Data.assign(reinterpret_cast<const Byte*>(s.data()), reinterpret_cast<const Byte*>(s.data() + s.size()));
      break;
    }
    case TRegDataType::rdInteger: {
      const Integer n = r.ReadInteger(name);
      v.Data.assign(reinterpret_cast<const Byte*>(&n), reinterpret_cast<const Byte*>(&n + 1));
      break;
    }
    default:
      v.Data.resize(static_cast<std::size_t>(info.DataSize));
      if (r.ReadBinaryData(name, v.Data.data(), info.DataSize) != info.DataSize) FuzzFail("a value's size changed");
      break;
  }
  return v;
}

// The key at Path (from the root, "" for the root) and everything below.
TKey ReadKey(const String& path, int depth) {
  TKey k;
  TRegistry r;
  if (!r.OpenKeyReadOnly(u"\\" + path)) FuzzFail("a listed key does not open");
  for (const String& name : Names([&](TStrings* s) { r.GetValueNames(s); })) {
    if (!r.ValueExists(name)) FuzzFail("a listed value does not exist");
    k.Values[name] = ReadValue(r, name);
  }
  const std::vector<String> keys = Names([&](TStrings* s) { r.GetKeyNames(s); });
  if (depth > 64) return k;
  for (const String& name : keys) {
    if (k.Keys.count(name)) FuzzFail("a key is listed twice");
    k.Keys[name] = ReadKey(path.empty() ? name : path + u"\\" + name, depth + 1);
  }
  return k;
}

// Where two readings differ first, for the failure's message.
std::string Difference(const TKey& a, const TKey& b, const String& path) {
  for (const auto& [name, v] : a.Values) {
    auto it = b.Values.find(name);
    if (it == b.Values.end()) return "value " + StringToUtf8(path + u":" + name) + " is gone";
    if (!(it->second == v)) return "value " + StringToUtf8(path + u":" + name) + " changed";
  }
  for (const auto& [name, v] : b.Values)
    if (!a.Values.count(name)) return "value " + StringToUtf8(path + u":" + name) + " is new";
  for (const auto& [name, k] : a.Keys) {
    auto it = b.Keys.find(name);
    if (it == b.Keys.end()) return "key " + StringToUtf8(path + u"\\" + name) + " is gone";
    const std::string d = Difference(k, it->second, path + u"\\" + name);
    if (!d.empty()) return d;
  }
  for (const auto& [name, k] : b.Keys)
    if (!a.Keys.count(name)) return "key " + StringToUtf8(path + u"\\" + name) + " is new";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUserConfigFolder(FuzzFolder() + u"config");
  ForceDirectories(FuzzFolder() + u"config");
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  FuzzFile(u"config/registry-hkcu.ini", std::string_view(reinterpret_cast<const char*>(Data), Size));
  ReloadRegistryHives();
  const TKey first = ReadKey(String(), 0);
  // The INI view of the first key (one that exists: it would make a new
  // one); a value of a kind it cannot show raises ERegistryException.
  if (!first.Keys.empty()) {
    std::unique_ptr<TRegIniFile> ini(new TRegIniFile(first.Keys.begin()->first));
    for (const String& section : Names([&](TStrings* s) { ini->ReadSections(s); })) try {
        Names([&](TStrings* s) { ini->ReadSectionValues(section, s); });
      } catch (const ERegistryException&) {
      }
  }

  // A change writes the whole hive: a value in a key the hive does not
  // have yet. Read again, the hive is what it was, and that key.
  String name = u"FuzzWritten";
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [key, sub] : first.Keys) taken = taken || SameText(key, name);
    if (taken) name += u"x";
  }
  {
    TRegistry r;
    if (!r.OpenKey(u"\\" + name, true)) FuzzFail("a key cannot be made");
    r.WriteInteger(u"Value", 7);
  }
  ReloadRegistryHives();
  TKey again = ReadKey(String(), 0);
  const auto written = again.Keys.find(name);
  if (written == again.Keys.end() || written->second.Values.size() != 1 || !written->second.Keys.empty())
    FuzzFail("the key written is not in the hive as written");
  again.Keys.erase(written);
  if (!(again == first)) FuzzFail("the hive written back reads otherwise: " + Difference(first, again, String()));
}
