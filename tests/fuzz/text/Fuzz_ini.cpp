// INI files as TMemIniFile and TIniFile read them (any bytes: byte-order
// marks, code pages, broken lines). Every value reads and converts without
// a fault; a value written (the first line of the input's tail) reads back
// as written, in memory and from the rewritten file, and the rewrite keeps
// every other section as it read.
#include <memory>

#include "../FuzzTarget.h"
#include "IniContents.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

void ReadEverything(TCustomIniFile& ini) {
  TStringList sections, keys;
  ini.ReadSections(&sections);
  for (Integer i = 0; i < sections.Count(); ++i) {
    ini.ReadSection(sections[i], &keys);
    for (Integer k = 0; k < keys.Count(); ++k) {
      const String& s = sections[i];
      const String& key = keys[k];
      if (!ini.ValueExists(s, key)) FuzzFail("a listed key does not exist");
      (void)ini.ReadString(s, key, u"");
      (void)ini.ReadInteger(s, key, 0);
      (void)ini.ReadBool(s, key, false);
      (void)ini.ReadFloat(s, key, 0);
      (void)ini.ReadDate(s, key, 0);
      (void)ini.ReadDateTime(s, key, 0);
      (void)ini.ReadTime(s, key, 0);
    }
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const String value = Utf8ToString(in.Part('\n'));
  const String file = FuzzFile(u"fuzz.ini", in.Rest());
  const String section = u"Fuzz Section", key = u"Fuzz Key";
  // Line breaks cannot live in an INI line: they are written as blanks.
  String expected = value;
  for (Char& c : expected)
    if (c == u'\r') c = u' ';

  std::vector<String> before;
  {
    TMemIniFile ini(file);
    ReadEverything(ini);
    before = IniContentsBut(ini, section);
    ini.WriteString(section, key, value);
    if (ini.ReadString(section, key, u"-") != expected) FuzzFail("a written value reads back different");
    ini.UpdateFile();
  }
  TMemIniFile again(file);
  if (again.ReadString(section, key, u"-") != expected) FuzzFail("a written value reads back different from the file");
  if (IniContentsBut(again, section) != before) FuzzFail("rewriting the file changed other sections");

  TIniFile direct(file);
  ReadEverything(direct);
}
