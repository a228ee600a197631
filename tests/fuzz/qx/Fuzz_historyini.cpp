// The history list's INI section: any file text loads without fault (only
// the INI reader's EIniFileException may escape), reading leaves the file
// and the combo box's earlier items alone, the list holds what the INI
// reader reads there, and saving the list rewrites only its own section,
// which then loads back as the entries saved.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/Encoding.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "source/windows/foundation/qxhistorylist.h"
#include "tests/fuzz/text/IniContents.h"

namespace {

std::string Bytes(const String& File) {
  std::ifstream in(StringToUtf8(File), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<String> Entries(TStrings* List) {
  std::vector<String> out;
  for (Integer i = 0; i < List->Count(); ++i) out.push_back(List->Strings(i));
  return out;
}

// A lone surrogate has no exact form in the encodings a rewrite may choose.
bool WellFormed(const std::vector<String>& Texts) {
  for (const String& s : Texts)
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
      else if (s[i] >= 0xD800 && s[i] <= 0xDFFF) return false;
    }
  return true;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  // Section names as the combo boxes give them; "history" reaches a
  // [History] of the file through the names' case rule.
  static const char16_t* const kSections[] = {u"History", u"最近", u"history"};
  static const Integer kMaxSizes[] = {-1, 0, 3};
  const String section = kSections[pick % 3];
  const Integer maxSize = kMaxSizes[(pick / 3) % 3];
  const std::string_view text = in.Rest();
  const String file = FuzzFile(u"history.ini", text);

  TqxHistoryList history;
  history.SetMaxSize(maxSize);
  history.List()->Add(u"stale");  // a load replaces the list
  TStringList items;
  items.Add(u"甲");
  items.Add(u"乙");
  try {
    history.LoadFromIniFile(&items, section, file);
  } catch (EIniFileException&) {
    return;
  }
  if (Bytes(file) != text) FuzzFail("loading changed the file");

  const std::vector<String> loaded = Entries(history.List());
  std::vector<String> expected;
  std::vector<String> others;
  {
    TMemIniFile ini(file);
    TStringList keys;
    ini.ReadSection(section, &keys);
    for (Integer i = 0; i < keys.Count(); ++i) expected.push_back(ini.ReadString(section, keys[i], String()));
    others = IniContentsBut(ini, section);
  }
  if (loaded != expected) FuzzFail("the list differs from what the INI reader reads in the section");

  if (items.Count() < 2 || items[0] != u"甲" || items[1] != u"乙") FuzzFail("loading changed the items held before");
  for (const String& s : loaded)
    if (items.IndexOf(s) < 0) FuzzFail("a loaded entry is missing from the items");
  for (Integer i = 2; i < items.Count(); ++i)
    if (history.List()->IndexOf(items[i]) < 0) FuzzFail("an item was added that the list does not hold");

  try {
    history.SaveToIniFile(section, file);
  } catch (EIniFileException&) {
    return;
  }
  if (Entries(history.List()) != loaded) FuzzFail("saving changed the list");
  TMemIniFile again(file);
  if (IniContentsBut(again, section) != others) FuzzFail("saving the history changed another section");
  if (!WellFormed(loaded)) return;
  TqxHistoryList back;
  back.LoadFromIniFile(nullptr, section, file);
  const size_t first = maxSize > 0 && loaded.size() > static_cast<size_t>(maxSize) ? loaded.size() - maxSize : 0;
  if (Entries(back.List()) != std::vector<String>(loaded.begin() + static_cast<std::ptrdiff_t>(first), loaded.end()))
    FuzzFail("the saved section loads back different");
}
