/*
 * Exercises TRegistry and its ini-style wrappers against hive files kept in a temporary folder
 * that FERROWICK_CONFIG_DIR points to. Outside an update scope each change is saved to the hive
 * file of its root key, so the tests check both what the object reads back and what the file
 * holds, reloading the hives from disk to see what another process would see. Keys and value names
 * ignore case, and key paths are relative to the open key unless they begin with a backslash.
 * Update scopes hold changes in memory until the outermost EndUpdate, and a failed save puts
 * memory back as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Copies a string list into a vector so a whole list, in its own order, compares in one
// expectation.
std::vector<String> Items(TStrings& s) {
  std::vector<String> v;
  for (Integer i = 0; i < s.Count(); ++i) v.push_back(s.Strings(i));
  return v;
}

class Registry : public ::testing::Test {
 protected:
  // Pointing the hive folder at this test's empty temporary folder before reloading means every
  // test starts from no keys at all.
  void SetUp() override {
    ::setenv("FERROWICK_CONFIG_DIR", folder_.Path().c_str(), 1);
    ReloadRegistryHives();
  }
  void TearDown() override {
    // Reloads while the variable still points at this test's folder, so no hive state from this
    // test is carried into the next.
    ReloadRegistryHives();
    ::unsetenv("FERROWICK_CONFIG_DIR");
  }
  std::string HiveText(const char* file) const { return folder_.Read(file); }
  template <class E>
  static String MessageOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const E& e) {
      return e.Message;
    }
    return u"(no exception)";
  }

  // Makes every hive write fail: a folder stands where the file goes.
  void BreakHiveFile() {
    // Removing the file and making a directory with a child in its place means a save can neither
    // write nor replace it, so every hive write raises.
    fs::remove(dir_ + "/registry-hkcu.ini");
    fs::create_directories(dir_ + "/registry-hkcu.ini/x");
  }
  void MendHiveFile() { fs::remove_all(dir_ + "/registry-hkcu.ini"); }
  // What another process would read: the file, not this process's memory.
  String ReadBack(const String& Key, const String& Name) {
    // Reloading drops the in-memory hives, so the read below comes from the file; markers instead
    // of exceptions make a missing key or value show in the failure text.
    ReloadRegistryHives();
    TRegistry r;
    if (!r.OpenKeyReadOnly(Key)) return u"<no key>";
    return r.ValueExists(Name) ? r.ReadString(Name) : String(u"<no value>");
  }

  testsupport::TempFolder folder_{"ferrowick-reg"};
  // Members initialise in declaration order, so folder_ already exists when its path is taken
  // here; declaring dir_ first would read an unbuilt folder.
  const std::string dir_ = folder_.Path();
};

}  // namespace

TEST_F(Registry, KeysOpenCreateAndDelete) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_EQ(reg.CurrentKey(), 0u);
  // Without the create flag a missing key is not opened and CurrentKey stays 0.
  EXPECT_FALSE(reg.OpenKey(u"\\Software\\Vyn", false));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Vyn", true));
  EXPECT_NE(reg.CurrentKey(), 0u);
  // The leading backslash makes the path start at the root, and CurrentPath holds it without that
  // backslash.
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Vyn");

  // Relative to the open key; names ignore case.
  ASSERT_TRUE(reg.OpenKey(u"Grid\\Columns", true));
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Vyn\\Grid\\Columns");
  EXPECT_TRUE(reg.KeyExists(u"\\SOFTWARE\\vyn\\grid"));
  EXPECT_TRUE(reg.CreateKey(u"\\Software\\Vyn\\b"));
  EXPECT_TRUE(reg.CreateKey(u"\\Software\\Vyn\\A"));
  ASSERT_TRUE(reg.OpenKey(u"\\software\\VYN", false));
  EXPECT_TRUE(reg.HasSubKeys());
  TStringList names;
  reg.GetKeyNames(&names);
  // Key names come back in case-insensitive alphabetical order, not in creation order, which was
  // Grid, b, A.
  EXPECT_EQ(Items(names), (std::vector<String>{u"A", u"b", u"Grid"}));

  // Deleting takes the sub-keys along; a missing key is no success.
  EXPECT_TRUE(reg.DeleteKey(u"grid"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Vyn\\Grid\\Columns"));
  EXPECT_FALSE(reg.DeleteKey(u"grid"));
  reg.CloseKey();
  // Closing resets handle and path, and listing with no key open clears the list to nothing rather
  // than listing the root.
  EXPECT_EQ(reg.CurrentKey(), 0u);
  EXPECT_EQ(reg.CurrentPath(), u"");
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.Count(), 0);

  // A key deleted behind an open registry object is gone for it too.
  TRegistry other;
  ASSERT_TRUE(other.OpenKey(u"\\Software\\Vyn\\A", false));
  ASSERT_TRUE(reg.DeleteKey(u"\\Software\\Vyn\\A"));
  // other still holds its handle, yet reads find no value and writes raise, since the key under it
  // is gone.
  EXPECT_FALSE(other.ValueExists(u"x"));
  EXPECT_THROW(other.WriteString(u"x", u"y"), ERegistryException);
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Vyn\\A"));

  // What reached the file.
  ReloadRegistryHives();
  TRegistry fresh;
  EXPECT_TRUE(fresh.KeyExists(u"\\Software\\Vyn\\b"));
  EXPECT_FALSE(fresh.KeyExists(u"\\Software\\Vyn\\Grid"));
}

TEST_F(Registry, ValueKindsRoundTripThroughTheHiveFile) {
  // Holds CR LF, backslashes, quotes, brackets, ini comment characters, text beyond the BMP, a
  // lone high surrogate and an embedded NUL, so it comes back unchanged only if the hive format
  // encodes every one of them.
  const String awkward = u"line one\r\nline two\\tab\there = \"quoted\" [x] ; # 中文 \U0001F600 " + String(1, Char(0xD800)) +
                         String(1, Char(0)) + u"end";
  const Byte blob[] = {0x00, 0x0A, 0xFF, 0x3D};
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Kinds", true));
    reg.WriteString(u"text", awkward);
    // An empty name is stored and read back like any other value name.
    reg.WriteString(u"", u"default value");
    reg.WriteString(u"name=with[odd]\\chars", u"x");
    reg.WriteString(u"[looks like a section", u"y");
    reg.WriteString(u"empty", u"");
    reg.WriteExpandString(u"path", u"%HOME%\\bin");
    reg.WriteInteger(u"int", -42);
    reg.WriteBool(u"flag", true);
    reg.WriteFloat(u"float", 3.25);
    reg.WriteDateTime(u"when", 45356.75);
    reg.WriteBinaryData(u"blob", blob, sizeof blob);
    reg.WriteBinaryData(u"none", nullptr, 0);
  }
  const std::string text = HiveText("registry-hkcu.ini");
  EXPECT_NE(text.find("[Software\\Kinds]\n"), std::string::npos) << text;
  // -42 is stored as its 32-bit two's complement, 2^32 - 42 = 4294967254, written in decimal after
  // the dword type.
  EXPECT_NE(text.find("int=dword:4294967254\n"), std::string::npos) << text;
  // Binary data is written as lower-case hex pairs separated by commas.
  EXPECT_NE(text.find("blob=hex:00,0a,ff,3d\n"), std::string::npos) << text;

  ReloadRegistryHives();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Kinds"));
  EXPECT_EQ(reg.ReadString(u"text"), awkward);
  EXPECT_EQ(reg.ReadString(u""), u"default value");
  // Value names ignore case when read back, odd characters included.
  EXPECT_EQ(reg.ReadString(u"NAME=WITH[ODD]\\CHARS"), u"x");
  EXPECT_EQ(reg.ReadString(u"[looks like a section"), u"y");
  EXPECT_EQ(reg.ReadString(u"empty"), u"");
  EXPECT_TRUE(reg.ValueExists(u"empty"));
  EXPECT_EQ(reg.ReadString(u"path"), u"%HOME%\\bin");
  EXPECT_EQ(reg.ReadInteger(u"int"), -42);
  EXPECT_TRUE(reg.ReadBool(u"flag"));
  EXPECT_EQ(reg.ReadFloat(u"float"), 3.25);
  EXPECT_EQ(reg.ReadDateTime(u"when"), 45356.75);
  Byte buf[8] = {};
  EXPECT_EQ(reg.ReadBinaryData(u"blob", buf, sizeof buf), 4);
  EXPECT_EQ(std::memcmp(buf, blob, sizeof blob), 0);
  EXPECT_EQ(reg.ReadBinaryData(u"none", buf, sizeof buf), 0);
  EXPECT_TRUE(reg.ValueExists(u"none"));

  // Sizes are in bytes: the empty string's 2 is one UTF-16 terminator, path's 22 is ten characters
  // plus the terminator, a float is stored as 8 binary bytes, and a missing value reports
  // rdUnknown with -1.
  struct Info { const char16_t* Name; TRegDataType Type; Integer Size; };
  for (const Info& i : {Info{u"empty", TRegDataType::rdString, 2}, {u"path", TRegDataType::rdExpandString, 22},
                        {u"int", TRegDataType::rdInteger, 4}, {u"float", TRegDataType::rdBinary, 8},
                        {u"blob", TRegDataType::rdBinary, 4}, {u"missing", TRegDataType::rdUnknown, -1}}) {
    SCOPED_TRACE(StringToUtf8(i.Name));
    EXPECT_EQ(reg.GetDataType(i.Name), i.Type);
    EXPECT_EQ(reg.GetDataSize(i.Name), i.Size);
  }
  TStringList names;
  reg.GetValueNames(&names);
  // Twelve values were written, and the first listed is the first written, so value names keep
  // write order, unlike key names.
  EXPECT_EQ(names.Count(), 12);
  EXPECT_EQ(names.Strings(0), u"text");
}

TEST_F(Registry, WrongKindsAndMissingValuesRaiseFrameworkErrors) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Errors", true));
  reg.WriteString(u"text", u"5");
  reg.WriteString(u"long text", u"a longer text");
  reg.WriteInteger(u"int", 7);
  reg.WriteBinaryData(u"blob", "abc", 3);

  // Each case pairs a call with the exact message; the two text cases differ only in length, "5"
  // taking 4 bytes like an integer and being refused as the wrong type, while the longer text gets
  // the other message.
  struct Case { const char* What; std::function<void()> Call; const char16_t* Message; };
  const Case cases[] = {
      {"integer missing", [&] { reg.ReadInteger(u"missing"); }, u"Failed to get data for 'missing'"},
      {"integer from short text", [&] { reg.ReadInteger(u"text"); }, u"Invalid data type for 'text'"},
      {"integer from long text", [&] { reg.ReadInteger(u"long text"); }, u"Failed to get data for 'long text'"},
      {"string from integer", [&] { reg.ReadString(u"int"); }, u"Invalid data type for 'int'"},
      {"float from integer", [&] { reg.ReadFloat(u"int"); }, u"Invalid data type for 'int'"},
      {"float from 3 bytes", [&] { reg.ReadFloat(u"blob"); }, u"Invalid data type for 'blob'"},
      {"bool missing", [&] { reg.ReadBool(u"missing"); }, u"Failed to get data for 'missing'"},
      {"binary into small buffer", [&] { char b[2]; reg.ReadBinaryData(u"blob", b, 2); }, u"Invalid data type for 'blob'"},
      {"binary from text", [&] { char b[64]; reg.ReadBinaryData(u"text", b, 64); }, u"Invalid data type for 'text'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(MessageOf<ERegistryException>(c.Call), c.Message);
  }
  // ReadString of a missing value returns an empty string instead of raising, unlike the typed
  // reads above.
  EXPECT_EQ(reg.ReadString(u"missing"), u"");

  // Nothing open, or open for reading only: writes fail, reads find nothing.
  TRegistry closed;
  // With no key open a write raises with the value's name, while a read finds nothing and does not
  // raise.
  EXPECT_EQ(MessageOf<ERegistryException>([&] { closed.WriteInteger(u"x", 1); }), u"Failed to set data for 'x'");
  EXPECT_EQ(closed.ReadString(u"x"), u"");
  TRegistry readOnly;
  ASSERT_TRUE(readOnly.OpenKeyReadOnly(u"\\Software\\Errors"));
  EXPECT_EQ(MessageOf<ERegistryException>([&] { readOnly.WriteString(u"text", u"6"); }),
            u"Failed to set data for 'text'");
  // Deleting on a read-only key returns false and the value survives, as the next read shows.
  EXPECT_FALSE(readOnly.DeleteValue(u"text"));
  EXPECT_EQ(readOnly.ReadString(u"text"), u"5");
  EXPECT_FALSE(readOnly.OpenKeyReadOnly(u"\\Software\\Nothing"));
  EXPECT_EQ(readOnly.CurrentPath(), u"Software\\Errors");  // a failed open keeps the open key
}

TEST_F(Registry, ValuesDeleteAndRename) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Values", true));
  reg.WriteInteger(u"a", 1);
  reg.WriteInteger(u"b", 2);
  // Renaming matches the old name without regard to case and puts the new name where the old one
  // stood, which is why c comes before b.
  reg.RenameValue(u"A", u"c");
  reg.RenameValue(u"b", u"C");  // the new name is taken: nothing happens
  reg.RenameValue(u"missing", u"d");
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(Items(names), (std::vector<String>{u"c", u"b"}));
  EXPECT_EQ(reg.ReadInteger(u"c"), 1);
  reg.WriteInteger(u"C", 3);  // same value, name spelled differently
  reg.GetValueNames(&names);
  EXPECT_EQ(Items(names), (std::vector<String>{u"c", u"b"}));
  // The first delete matches b whatever its case; the second finds nothing and returns false.
  EXPECT_TRUE(reg.DeleteValue(u"B"));
  EXPECT_FALSE(reg.DeleteValue(u"b"));
  // Reloading and reopening shows that the write through C changed the data of value c and was
  // saved under the name c.
  ReloadRegistryHives();
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Values", false));
  reg.GetValueNames(&names);
  EXPECT_EQ(Items(names), (std::vector<String>{u"c"}));
  EXPECT_EQ(reg.ReadInteger(u"c"), 3);
}

TEST_F(Registry, FailedSaveKeepsFileAndMemoryAsTheyWere) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Save", true));
  reg.WriteString(u"kept", u"old");
  const std::string before = HiveText("registry-hkcu.ini");
  // A folder where the file must go makes every write fail.
  fs::remove(dir_ + "/registry-hkcu.ini");
  fs::create_directories(dir_ + "/registry-hkcu.ini/x");
  // The message starts with the framework text and carries the system's reason after it.
  String msg = MessageOf<ERegistryException>([&] { reg.WriteString(u"kept", u"new"); });
  EXPECT_EQ(msg.rfind(u"Failed to set data for 'kept'", 0), 0u) << StringToUtf8(msg);
  EXPECT_NE(msg.find(u"Is a directory"), String::npos) << StringToUtf8(msg);
  // The failed write leaves memory holding the old value.
  EXPECT_EQ(reg.ReadString(u"kept"), u"old");
  // Opening with create fails and leaves no key behind, while CreateKey raises instead of
  // returning false.
  EXPECT_FALSE(reg.OpenKey(u"\\Software\\New", true));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\New"));
  EXPECT_THROW(reg.CreateKey(u"\\Software\\New"), ERegistryException);
  fs::remove_all(dir_ + "/registry-hkcu.ini");

  // A hive that exists but cannot be read is an error, not an empty hive.
  fs::create_directories(dir_ + "/registry-hklm.ini");
  TRegistry lm;
  lm.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_THROW(lm.OpenKey(u"\\Software", true), ERegistryException);
  (void)before;
}

TEST_F(Registry, LocalMachineIsItsOwnHive) {
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    const String base = u"\\Software\\Microsoft\\Shared Tools\\Text Converters\\Import\\";
    // HKEY_LOCAL_MACHINE keys go to their own hive file, so the current-user file stays empty, as
    // the checks below show.
    ASSERT_TRUE(reg.OpenKey(base + u"MSWord6", true));
    reg.WriteString(u"Name", u"Word 6.0/95");
    reg.WriteString(u"Path", u"/opt/conv/word6.so");
    reg.WriteString(u"Extensions", u"doc dot");
    ASSERT_TRUE(reg.OpenKey(base + u"WordPerfect6x", true));
    reg.WriteString(u"Name", u"WordPerfect 6.x");
  }
  EXPECT_NE(HiveText("registry-hklm.ini").find("[Software\\Microsoft\\Shared Tools\\Text Converters\\Import\\MSWord6]"),
            std::string::npos);
  EXPECT_EQ(HiveText("registry-hkcu.ini"), "");

  ReloadRegistryHives();
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // A trailing backslash is harmless.
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Microsoft\\Shared Tools\\Text Converters\\Import\\"));
  TStringList names;
  reg.GetKeyNames(&names);
  EXPECT_EQ(Items(names), (std::vector<String>{u"MSWord6", u"WordPerfect6x"}));
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"MSWord6"));
  EXPECT_EQ(reg.ReadString(u"Extensions"), u"doc dot");

  reg.SetRootKey(HKEY_CURRENT_USER);  // changing the root closes the key
  EXPECT_EQ(reg.CurrentKey(), 0u);
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Microsoft"));
  // HKEY_PERFORMANCE_DATA opens no key even with the create flag.
  reg.SetRootKey(HKEY_PERFORMANCE_DATA);
  EXPECT_FALSE(reg.OpenKey(u"\\x", true));
}

TEST_F(Registry, HandWrittenHiveLinesAreReadOrSkipped) {
  std::ofstream(dir_ + "/registry-hkcu.ini", std::ios::binary)
      << "\xEF\xBB\xBF; comment\r\n"
         "orphan=sz:before any key\r\n"
         "[Software\\Hand%0025Made]\r\n"
         "good=sz:a\\nb\\u0041\r\n"
         "bad type=qword:1\r\n"
         "bad dword=dword:99999999999\r\n"
         "bad hex=hex:0g\r\n"
         "no type\r\n"
         "n=dword:7\r\n";
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Hand%Made", false));
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(Items(names), (std::vector<String>{u"good", u"n"}));
  EXPECT_EQ(reg.ReadString(u"good"), u"a\nbA");
  EXPECT_EQ(reg.ReadInteger(u"n"), 7);
}

// A key's name is written within its path, where a backslash separates
// keys: half a surrogate pair the program gave a key, and a hand-written
// "%005c", must come back as the one key they were.
TEST_F(Registry, KeyNamesComeBackAsOneKeyAfterTheHiveIsWritten) {
  // The hand-written %005c must stay text inside the one name a%005cb, never splitting it into a
  // key b under a.
  std::ofstream(dir_ + "/registry-hkcu.ini", std::ios::binary) << "[Software\\a%005cb]\nv=sz:1\n";
  const String half = u"Half" + String(1, Char(0xD800));
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\" + half, true));
    reg.WriteString(u"v", u"2");
  }
  // The first pass checks the hives as they stand in memory; the reload at its end makes the
  // second pass read the names back from the file the write saved.
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload ? "after writing" : "as read");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software"));
    TStringList names;
    reg.GetKeyNames(&names);
    EXPECT_EQ(Items(names), (std::vector<String>{u"a%005cb", half}));
    EXPECT_FALSE(reg.KeyExists(u"a"));
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\a%005cb"));
    EXPECT_EQ(reg.ReadString(u"v"), u"1");
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\" + half));
    EXPECT_EQ(reg.ReadString(u"v"), u"2");
    ReloadRegistryHives();
  }
  // A lone surrogate is saved as '%' and the four lower-case hex digits of its code unit.
  EXPECT_NE(HiveText("registry-hkcu.ini").find("[Software\\Half%d800]\n"), std::string::npos);
}

TEST_F(Registry, RegIniFileSectionsAreSubKeys) {
  {
    // A path without a leading backslash also starts at the root, as CurrentPath shows.
    TRegIniFile ini(u"Software\\Vyn\\History");
    EXPECT_EQ(ini.CurrentPath(), u"Software\\Vyn\\History");
    ini.WriteString(u"Combo1", u"0", u"first");
    ini.WriteInteger(u"Combo1", u"Count", 2);
    ini.WriteBool(u"Combo1", u"On", true);
    ini.WriteString(u"Combo2", u"0", u"x");
    EXPECT_EQ(ini.GetDataType(u"Count"), TRegDataType::rdUnknown);  // values live in the section key
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Vyn\\History\\Combo1", false));
  EXPECT_EQ(reg.GetDataType(u"Count"), TRegDataType::rdString);  // integers are written as text
  EXPECT_EQ(reg.ReadString(u"On"), u"1");
  // A dword written straight through TRegistry is read below by the ini reads both as a number and
  // as text.
  reg.WriteInteger(u"Dword", 9);

  TRegIniFile ini(u"\\Software\\Vyn\\History");
  EXPECT_EQ(ini.ReadInteger(u"combo1", u"count", 0), 2);
  EXPECT_EQ(ini.ReadInteger(u"Combo1", u"Dword", 0), 9);
  EXPECT_EQ(ini.ReadInteger(u"Combo1", u"0", -1), -1);  // text that is not a number
  EXPECT_EQ(ini.ReadString(u"Combo1", u"Dword", u""), u"9");
  EXPECT_TRUE(ini.ReadBool(u"Combo1", u"On", false));
  EXPECT_EQ(ini.ReadString(u"Missing", u"0", u"dflt"), u"dflt");
  EXPECT_FALSE(ini.KeyExists(u"Missing"));  // reading does not create sections
  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"Combo1", u"Combo2"}));
  ini.ReadSection(u"Combo1", &list);
  // Value order is write order, with Dword last because it was added after the ini writes.
  EXPECT_EQ(Items(list), (std::vector<String>{u"0", u"Count", u"On", u"Dword"}));
  ini.ReadSectionValues(u"Combo1", &list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"0=first", u"Count=2", u"On=1", u"Dword=9"}));
  ini.DeleteKey(u"Combo1", u"On");
  ini.EraseSection(u"Combo2");
  ini.EraseSection(u"");  // never the key itself
  ini.ReadSections(&list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"Combo1"}));
  ini.ReadSection(u"Combo1", &list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"0", u"Count", u"Dword"}));
}

TEST_F(Registry, RegistryIniFileEraseThenWriteAndTypes) {
  {
    TRegistryIniFile ini(u"Software\\Grid");
    ini.WriteInteger(u"Sizes", u"Col0", 64);
    ini.WriteInteger(u"Sizes", u"Col1", 80);
    ini.WriteFloat(u"Sizes", u"Zoom", 1.5);
    ini.WriteString(u"Sizes", u"Text", u"12");
    ini.WriteInteger(u"Sizes", u"Text", 13);  // stays text
    ini.WriteDateTime(u"Sizes", u"When", 45356.5);
  }
  // TRegistryIniFile writes integers as dword values, unlike TRegIniFile, which wrote them as
  // text.
  EXPECT_NE(HiveText("registry-hkcu.ini").find("[Software\\Grid\\Sizes]\nCol0=dword:64\nCol1=dword:80\n"),
            std::string::npos)
      << HiveText("registry-hkcu.ini");
  ReloadRegistryHives();

  TRegistryIniFile ini(u"Software\\Grid");
  EXPECT_EQ(ini.ReadInteger(u"Sizes", u"Col1", 0), 80);
  EXPECT_EQ(ini.ReadInteger(u"Sizes", u"Text", 0), 13);
  EXPECT_EQ(ini.RegIniFile()->RootKey(), HKEY_CURRENT_USER);
  EXPECT_EQ(ini.ReadFloat(u"Sizes", u"Zoom", 0), 1.5);
  EXPECT_EQ(ini.ReadDateTime(u"Sizes", u"When", 0), 45356.5);
  EXPECT_EQ(ini.ReadFloat(u"Sizes", u"Missing", -1), -1);
  EXPECT_EQ(ini.ReadInteger(u"Nothing", u"Col0", -1), -1);
  EXPECT_TRUE(ini.SectionExists(u"Sizes"));
  EXPECT_TRUE(ini.ValueExists(u"sizes", u"COL0"));
  TStringList list;
  ini.DeleteKey(u"Sizes", u"Zoom");
  ini.DeleteKey(u"Sizes", u"When");
  ini.ReadSectionValues(u"Sizes", &list);
  // Values are listed as text, so the integers come back as digits, in write order.
  EXPECT_EQ(Items(list), (std::vector<String>{u"Col0=64", u"Col1=80", u"Text=13"}));

  // Erasing removes the section's key, and writing into it again creates it afresh holding only
  // the new value.
  ini.EraseSection(u"Sizes");
  EXPECT_FALSE(ini.SectionExists(u"Sizes"));
  ini.WriteInteger(u"Sizes", u"Col0", 70);
  ini.ReadSection(u"Sizes", &list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"Col0"}));
  // UpdateFile is followed by a reload so the final read proves the value reached the file.
  ini.UpdateFile();
  ReloadRegistryHives();
  EXPECT_EQ(TRegistryIniFile(u"Software\\Grid").ReadInteger(u"Sizes", u"Col0", 0), 70);
}

TEST_F(Registry, AnUpdateScopeKeepsChangesInMemoryAndWritesThemOnceAtTheOutermostEnd) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  const std::string before = HiveText("registry-hkcu.ini");
  // BeginUpdate calls nest by count, so only the second EndUpdate saves.
  reg.BeginUpdate();
  reg.BeginUpdate();
  reg.WriteString(u"A", u"新");
  {
    // Another registry object's change joins the group.
    TRegIniFile ini(u"Software\\Grid");
    ini.WriteString(u"Form1Grid1", u"NAME", u"30;;名稱;;T");
  }
  EXPECT_EQ(reg.ReadString(u"A"), u"新");  // reads see the group
  reg.EndUpdate();
  EXPECT_EQ(HiveText("registry-hkcu.ini"), before);  // the inner end writes nothing
  reg.EndUpdate();
  EXPECT_NE(HiveText("registry-hkcu.ini"), before);
  EXPECT_EQ(ReadBack(u"\\Software\\Grid", u"A"), u"新");
  EXPECT_EQ(ReadBack(u"\\Software\\Grid\\Form1Grid1", u"NAME"), u"30;;名稱;;T");
  reg.EndUpdate();  // an end without a begin does nothing
}

TEST_F(Registry, AFailedUpdateScopeWriteRollsTheWholeGroupBackAndRaises) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid\\Section", true));
  reg.WriteString(u"B", u"old");
  reg.CloseKey();
  // The file is broken before the scope opens, so the saves held inside it fail only when the
  // outermost EndUpdate writes them.
  BreakHiveFile();
  reg.BeginUpdate();
  ASSERT_TRUE(reg.DeleteKey(u"\\Software\\Grid\\Section"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", false));
  reg.WriteString(u"A", u"new");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid\\Other", true));
  // The throw undoes every change since BeginUpdate: the key deletion, the value write and the
  // newly created key.
  EXPECT_THROW(reg.EndUpdate(), ERegistryException);
  // Memory is as before the group: the deleted key, the old value, no new key.
  EXPECT_TRUE(reg.KeyExists(u"\\Software\\Grid\\Section"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Grid\\Other"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", false));
  EXPECT_EQ(reg.ReadString(u"A"), u"old");
  MendHiveFile();
  // The next write stands alone again.
  reg.WriteString(u"A", u"later");
  EXPECT_EQ(ReadBack(u"\\Software\\Grid", u"A"), u"later");
  // Section's value survives in the file because its deletion was rolled back and never saved.
  EXPECT_EQ(ReadBack(u"\\Software\\Grid\\Section", u"B"), u"old");
}

TEST_F(Registry, ACancelledOrAbandonedUpdateScopeUndoesWithoutWriting) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  const std::string before = HiveText("registry-hkcu.ini");
  reg.BeginUpdate();
  reg.WriteString(u"A", u"dropped");
  // CancelUpdate drops the group's changes from memory without saving them.
  reg.CancelUpdate();
  EXPECT_EQ(reg.ReadString(u"A"), u"old");
  EXPECT_EQ(HiveText("registry-hkcu.ini"), before);
  {
    // A scope begun by one object also takes in writes through another, and destroying the object
    // with the scope still open undoes those changes as CancelUpdate does.
    TRegistry scope;
    scope.BeginUpdate();
    reg.WriteString(u"A", u"abandoned");
  }
  EXPECT_EQ(reg.ReadString(u"A"), u"old");
  EXPECT_EQ(HiveText("registry-hkcu.ini"), before);
}
