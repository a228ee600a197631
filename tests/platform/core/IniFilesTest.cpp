/*
 * Tests the INI file classes against real files in a per-test temporary folder, comparing the
 * bytes on disk after each run. Most tests send one body through both kWriters entries, so
 * TIniFile, which puts each change on disk at once, and TMemIniFile, which holds changes until
 * UpdateFile, must leave byte-identical files. The fixture points the config-folder environment
 * variable into the test folder before each test and removes it after, so bare file names resolve
 * inside it. Small helpers turn LF text into CRLF and list string-list items or folder entries for
 * whole-value comparison.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/core/AtomicFile.h"
#include "platform/core/Encoding.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Copies the strings in index order so a whole list can be checked with one EXPECT_EQ against a
// vector.
std::vector<String> Items(TStrings& s) {
  std::vector<String> v;
  for (Integer i = 0; i < s.Count(); ++i) v.push_back(s.Strings(i));
  return v;
}

// Puts a CR before every LF, so "a\nb\n" becomes "a\r\nb\r\n"; text that already holds "\r\n"
// would gain a second CR, so callers pass LF-only text.
std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class IniFiles : public ::testing::Test {
 protected:
  // The last argument 1 overwrites any value already set, so bare names such as "app.ini" land in
  // this test's "config" subfolder; TearDown unsets it so no later test inherits the folder.
  void SetUp() override { ::setenv("FERROWICK_CONFIG_DIR", dir_.File("config").c_str(), 1); }
  void TearDown() override { ::unsetenv("FERROWICK_CONFIG_DIR"); }
  std::string Native(const std::string& name) const { return dir_.File(name); }
  // The INI classes take String paths, while the filesystem checks use the native UTF-8 form from
  // Native.
  String Path(const std::string& name) const { return Utf8ToString(Native(name)); }
  void Put(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }
  std::string Get(const std::string& name) const { return dir_.Read(name); }
  bool Exists(const std::string& name) const { return fs::exists(Native(name)); }
  // Names of the files in the test folder (temporary files included).
  std::vector<std::string> Files() const {
    std::vector<std::string> v;
    // directory_iterator yields entries in no fixed order, hence the sort before returning.
    for (auto& e : fs::directory_iterator(dir_.Path())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }

  // Each test object gets its own folder, so files from one test never reach another.
  testsupport::TempFolder dir_{"ferrowick-ini"};
};

// Both file classes must give the same file; TMemIniFile writes at UpdateFile.
struct Writer {
  const char* Name;
  // Run owns the INI object for the whole body, so when it returns the file on disk is final and
  // the test can read it.
  std::function<void(const String& file, const std::function<void(TCustomIniFile&)>& body)> Run;
};

const Writer kWriters[] = {
    {"TIniFile",
     [](const String& file, const std::function<void(TCustomIniFile&)>& body) {
       TIniFile ini(file);
       body(ini);
     }},
    {"TMemIniFile",
     [](const String& file, const std::function<void(TCustomIniFile&)>& body) {
       TMemIniFile ini(file);
       body(ini);
       // Without this call the file would still hold its bytes from before the body ran.
       ini.UpdateFile();
     }},
};

}  // namespace

TEST_F(IniFiles, RewriteKeepsCommentsForeignLinesAndOrder) {
  const std::string original = Crlf(
      "; top comment\n"
      "# hash comment\n"
      "\n"
      "[Main]\n"
      "; about Width\n"
      "Width=10\n"
      "Height = 20\n"
      "not a key line\n"
      "Title=\"  padded  \"\n"
      "\n"
      "; lead-in of Other\n"
      "[Other]\n"
      "Name=Value\n");
  // Only the changed line is rewritten, and "Height = 20" loses its spaces; Depth goes after the
  // last key of [Main] but before the blank line and the comment that lead into [Other];
  // [other]/NAME match [Other]/Name while the file keeps its own spelling; the new section [New]
  // is appended after a blank line.
  const std::string expected = Crlf(
      "; top comment\n"
      "# hash comment\n"
      "\n"
      "[Main]\n"
      "; about Width\n"
      "Width=10\n"
      "Height=25\n"
      "not a key line\n"
      "Title=\"  padded  \"\n"
      "Depth=5\n"
      "\n"
      "; lead-in of Other\n"
      "[Other]\n"
      "Name=Changed\n"
      "\n"
      "[New]\n"
      "K=V\n");
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.Name);
    Put("a.ini", original);
    w.Run(Path("a.ini"), [](TCustomIniFile& ini) {
      // The surrounding double quotes are dropped but the spaces inside them are kept, unlike the
      // spaces around "=" on the Height line.
      EXPECT_EQ(ini.ReadString(u"Main", u"Title", u"?"), u"  padded  ");
      EXPECT_EQ(ini.ReadString(u"Main", u"Height", u"?"), u"20");
      ini.WriteString(u"Main", u"Height", u"25");
      ini.WriteString(u"Main", u"Depth", u"5");
      ini.WriteString(u"other", u"NAME", u"Changed");
      ini.WriteString(u"New", u"K", u"V");
    });
    EXPECT_EQ(Get("a.ini"), expected);
  }
}

TEST_F(IniFiles, UnchangedFileIsWrittenBackAsItWas) {
  // ReadString trims the spaces around both key and value, yet because the value is unchanged the
  // padded line and the keyless line "x" are written back byte for byte.
  const std::string original = Crlf("; c\n[S]\n  key  =  spaced value  \n\n[T]\nx\n");
  Put("a.ini", original);
  TMemIniFile ini(Path("a.ini"));
  EXPECT_EQ(ini.ReadString(u"S", u"key", u""), u"spaced value");
  ini.WriteString(u"S", u"key", u"spaced value");  // the same value: the line stays
  ini.UpdateFile();
  EXPECT_EQ(Get("a.ini"), original);
}

TEST_F(IniFiles, NamesIgnoreCase) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.Name);
    Put("a.ini", Crlf("[Grid]\nColWidth=5\n[Other]\nx=1\n"));
    w.Run(Path("a.ini"), [](TCustomIniFile& ini) {
      EXPECT_EQ(ini.ReadString(u"GRID", u"colwidth", u""), u"5");
      EXPECT_TRUE(ini.ValueExists(u"grid", u"COLWIDTH"));
      EXPECT_TRUE(ini.SectionExists(u"gRiD"));
      ini.WriteString(u"grid", u"COLWIDTH", u"7");  // replaces, no second line
      ini.DeleteKey(u"OTHER", u"X");
      ini.EraseSection(u"nothing here");
    });
    // Deleting the only key of [Other] leaves its header behind, and erasing a section that does
    // not exist changes nothing and throws nothing.
    EXPECT_EQ(Get("a.ini"), Crlf("[Grid]\nColWidth=7\n[Other]\n"));
  }
}

TEST_F(IniFiles, TypedReadsFallBackToDefaultsOnBadValues) {
  Put("a.ini", Crlf("[S]\n"
                    "dec=12\n"
                    "neg=-3\n"
                    "dollar=$1F\n"
                    "zerox=0x1F\n"
                    "word=abc\n"
                    "empty=\n"
                    "huge=99999999999\n"
                    "two=2\n"
                    "float=1.5\n"
                    "date=2024/3/5\n"));
  TMemIniFile ini(Path("a.ini"));
  struct IntCase { const char16_t* Key; Integer Expected; };
  // "$1F" and "0x1F" are both read as hex 31; text, an empty value, the over-long 99999999999 and
  // a missing key all give the default 77.
  for (const IntCase& c : {IntCase{u"dec", 12}, {u"neg", -3}, {u"dollar", 31}, {u"zerox", 31}, {u"word", 77},
                           {u"empty", 77}, {u"huge", 77}, {u"missing", 77}}) {
    SCOPED_TRACE(StringToUtf8(c.Key));
    EXPECT_EQ(ini.ReadInteger(u"S", c.Key, 77), c.Expected);
  }
  struct BoolCase { const char16_t* Key; bool Default; bool Expected; };
  // Any non-zero number counts as true (2 and 12 alike), while text that is not a number gives the
  // default back unchanged.
  for (const BoolCase& c : {BoolCase{u"two", false, true}, {u"dec", false, true}, {u"word", true, true},
                            {u"word", false, false}, {u"missing", true, true}}) {
    SCOPED_TRACE(StringToUtf8(c.Key));
    EXPECT_EQ(ini.ReadBool(u"S", c.Key, c.Default), c.Expected);
  }
  // Float and date reads fall back to the default on text they cannot parse, and on an empty
  // value.
  EXPECT_EQ(ini.ReadFloat(u"S", u"float", -1), 1.5);
  EXPECT_EQ(ini.ReadFloat(u"S", u"word", -1), -1);
  EXPECT_EQ(ini.ReadFloat(u"S", u"empty", -1), -1);
  EXPECT_EQ(ini.ReadDate(u"S", u"word", -1), -1);
  EXPECT_EQ(ini.ReadDate(u"S", u"date", -1), 45356);  // 2024-03-05
  EXPECT_EQ(ini.ReadDateTime(u"S", u"missing", -2), -2);
  EXPECT_EQ(ini.ReadTime(u"S", u"word", -3), -3);
}

TEST_F(IniFiles, TypedWritesReadBack) {
  {
    TIniFile ini(Path("a.ini"));
    ini.WriteInteger(u"S", u"int", -42);
    ini.WriteBool(u"S", u"yes", true);
    ini.WriteBool(u"S", u"no", false);
    ini.WriteFloat(u"S", u"float", 2.25);
    ini.WriteDateTime(u"S", u"when", 45356.5);
    ini.WriteDate(u"S", u"day", 45356);
    ini.WriteTime(u"S", u"time", 0.75);
  }
  TMemIniFile ini(Path("a.ini"));
  // WriteBool stores the digits "1" and "0", which is what ReadString sees.
  EXPECT_EQ(ini.ReadString(u"S", u"yes", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"S", u"no", u""), u"0");
  EXPECT_EQ(ini.ReadInteger(u"S", u"int", 0), -42);
  EXPECT_TRUE(ini.ReadBool(u"S", u"yes", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"no", true));
  // 2.25 has an exact binary form, so plain equality holds; the date-time and time values go
  // through EXPECT_DOUBLE_EQ, which allows a few units of rounding after the text round trip.
  EXPECT_EQ(ini.ReadFloat(u"S", u"float", 0), 2.25);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime(u"S", u"when", 0), 45356.5);
  EXPECT_EQ(ini.ReadDate(u"S", u"day", 0), 45356);
  EXPECT_DOUBLE_EQ(ini.ReadTime(u"S", u"time", 0), 0.75);
}

TEST_F(IniFiles, ValuesReadBackAsWritten) {
  const String values[] = {u"plain", u"  leading and trailing  ", u"\"quoted\"", u"'single'", u"\"", u"a=b=c",
                           u"; not a comment", u"[not a section]", u"中文值", u"", u"tab\tinside"};
  {
    TIniFile ini(Path("a.ini"));
    // Keys are named "ka", "kb" and so on by adding the index to 'a', so the eleven values use
    // "ka" through "kk".
    for (std::size_t i = 0; i < std::size(values); ++i) ini.WriteString(u"S", u"k" + String(1, Char(u'a' + i)), values[i]);
  }
  TMemIniFile ini(Path("a.ini"));
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(ini.ReadString(u"S", u"k" + String(1, Char(u'a' + i)), u"?"), values[i]) << StringToUtf8(values[i]);
}

TEST_F(IniFiles, LineBreaksCannotForgeLines) {
  {
    TIniFile ini(Path("a.ini"));
    ini.WriteString(u"S", u"text", u"one\r\ntwo\nthree\rfour");
    ini.WriteString(u"S", u"evil", u"x\r\n[Admin]\r\npassword=1");
    ini.WriteString(u"Sec\ntion", u"k\r\ney", u"v");
  }
  TMemIniFile ini(Path("a.ini"));
  // CR, LF and CRLF each become a single space, so the forged "[Admin]" stays inside the value and
  // no section of that name appears; section and key names are treated the same way.
  EXPECT_EQ(ini.ReadString(u"S", u"text", u""), u"one two three four");
  EXPECT_EQ(ini.ReadString(u"S", u"evil", u""), u"x [Admin] password=1");
  EXPECT_FALSE(ini.SectionExists(u"Admin"));
  EXPECT_EQ(ini.ReadString(u"Sec tion", u"k ey", u""), u"v");
}

TEST_F(IniFiles, EraseThenWriteReplacesOneSectionOnly) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.Name);
    Put("layout.ini", Crlf("[Form1Grid1]\nCUSTNO=10;;Customer No;;F\nOLD=5;;Old;;F\n\n[Keep]\nx=1\n"));
    w.Run(Path("layout.ini"), [](TCustomIniFile& ini) {
      ini.EraseSection(u"Form1Grid1");
      EXPECT_FALSE(ini.SectionExists(u"Form1Grid1"));
      ini.WriteString(u"Form1Grid1", u"NAME", u"30;;Name;;T;;Address");
      ini.WriteString(u"Form1Grid1", u"CUSTNO", u"12;;Customer No;;F");
    });
    // The erased section takes its trailing blank line with it, so [Keep] moves up; writing
    // recreates [Form1Grid1] at the end after a blank line, and CUSTNO now follows NAME because it
    // is new there.
    EXPECT_EQ(Get("layout.ini"), Crlf("[Keep]\nx=1\n\n[Form1Grid1]\nNAME=30;;Name;;T;;Address\nCUSTNO=12;;Customer No;;F\n"));
  }
}

// Reads and writes of many keys of one section find the same lines as a
// walk of the file per key would: the first line of a key in any case, a
// new key after the first block's last key, and nothing stale after keys
// were inserted in the middle, deleted or erased with their section.
TEST_F(IniFiles, ManyReadsAndWritesOfOneSectionFindTheLinesOfTheFileAsItIsNow) {
  using TBody = std::function<void(TCustomIniFile&)>;
  const struct {
    const char* Name;
    const char* Before;
    TBody Body;
    const char* After;
  } cases[] = {
      {"a section in two blocks", "[A]\nk1=1\n\n[B]\nx=1\n[A]\nk2=2\n",
       [](TCustomIniFile& ini) {
         // k2 lives in the second [A] block, yet reads keep finding it after k3 is inserted; k3
         // and k4 go after k1 at the end of the first block, while updating k2 rewrites its line
         // in the second block.
         EXPECT_EQ(ini.ReadString(u"A", u"k2", u"-"), u"2");
         ini.WriteString(u"A", u"k3", u"3");
         EXPECT_EQ(ini.ReadString(u"A", u"k2", u"-"), u"2");
         ini.WriteString(u"A", u"k4", u"4");
         ini.WriteString(u"A", u"k2", u"22");
         EXPECT_EQ(ini.ReadString(u"B", u"x", u"-"), u"1");
       },
       "[A]\nk1=1\nk3=3\nk4=4\n\n[B]\nx=1\n[A]\nk2=22\n"},
      {"a key twice, in other cases", "[A]\nk=1\nK=2\n",
       [](TCustomIniFile& ini) {
         // "k" and "K" are one key, so the first line wins for both read and write and ReadSection
         // lists it once; the line "K=2" stays in the file untouched.
         EXPECT_EQ(ini.ReadString(u"a", u"K", u"-"), u"1");
         ini.WriteString(u"A", u"k", u"3");
         auto keys = std::make_unique<TStringList>();
         ini.ReadSection(u"A", keys.get());
         EXPECT_EQ(keys->Count(), 1);
       },
       "[A]\nk=3\nK=2\n"},
      {"keys deleted and a section erased", "[A]\na=1\n[Keep]\ny=1\n",
       [](TCustomIniFile& ini) {
         ini.WriteString(u"A", u"b", u"2");
         ini.WriteString(u"A", u"c", u"3");
         // c was inserted after b, so deleting b must leave the lookup of c pointing at c's
         // current line; rewriting b then appends it after c, and after EraseSection the next
         // write recreates [A] at the end.
         ini.DeleteKey(u"A", u"b");
         EXPECT_EQ(ini.ReadString(u"A", u"b", u"-"), u"-");
         EXPECT_EQ(ini.ReadString(u"A", u"c", u"-"), u"3");
         ini.WriteString(u"A", u"b", u"4");
         EXPECT_EQ(ini.ReadString(u"Keep", u"y", u"-"), u"1");
         ini.EraseSection(u"A");
         EXPECT_EQ(ini.ReadString(u"A", u"a", u"-"), u"-");
         ini.WriteString(u"A", u"a", u"5");
         EXPECT_EQ(ini.ReadString(u"A", u"a", u"-"), u"5");
       },
       "[Keep]\ny=1\n\n[A]\na=5\n"},
      {"sections taken in turns", "[A]\na=1\n",
       [](TCustomIniFile& ini) {
         EXPECT_EQ(ini.ReadString(u"A", u"a", u"-"), u"1");
         // B does not exist yet, so it is appended after a blank line; the later key q still goes
         // after a inside [A], before that blank line.
         ini.WriteString(u"B", u"z", u"1");
         ini.WriteString(u"A", u"q", u"2");
         EXPECT_EQ(ini.ReadString(u"B", u"z", u"-"), u"1");
         EXPECT_EQ(ini.ReadString(u"A", u"q", u"-"), u"2");
       },
       "[A]\na=1\nq=2\n\n[B]\nz=1\n"},
      {"names beyond ASCII", "[客戶Ä]\nÄx=1\n",
       [](TCustomIniFile& ini) {
         // "ä" matches "Ä" across case outside ASCII, and the rewritten line keeps the file's
         // spelling "Äx".
         EXPECT_EQ(ini.ReadString(u"客戶ä", u"äX", u"-"), u"1");
         ini.WriteString(u"客戶ä", u"äx", u"2");
       },
       "[客戶Ä]\nÄx=2\n"},
  };
  for (const Writer& w : kWriters)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.Name) + ": " + c.Name);
      Put("many.ini", Crlf(c.Before));
      w.Run(Path("many.ini"), c.Body);
      EXPECT_EQ(Get("many.ini"), Crlf(c.After));
    }
}

TEST_F(IniFiles, SectionListingsKeepFileOrder) {
  Put("a.ini", Crlf("[B]\nz=1\ny=2\n[A]\n[b]\nx=3\nZ=4\n[Empty]\n"));
  TMemIniFile ini(Path("a.ini"));
  TStringList list;
  ini.ReadSections(&list);
  // [b] is the same section as [B], so it is not listed again; A and Empty are listed even though
  // they hold no keys.
  EXPECT_EQ(Items(list), (std::vector<String>{u"B", u"A", u"Empty"}));
  // A section written twice reads as one; the first value of a key wins.
  ini.ReadSection(u"b", &list);
  // ReadSection replaces what the list held before (the section names), and the "Z=4" line of the
  // second block is left out because z came first.
  EXPECT_EQ(Items(list), (std::vector<String>{u"z", u"y", u"x"}));
  ini.ReadSectionValues(u"B", &list);
  EXPECT_EQ(Items(list), (std::vector<String>{u"z=1", u"y=2", u"x=3"}));
  // A missing section also clears the list rather than leaving the previous keys in it.
  ini.ReadSection(u"Missing", &list);
  EXPECT_EQ(list.Count(), 0);
  // A section without keys does not count as existing.
  EXPECT_FALSE(ini.SectionExists(u"Empty"));
  EXPECT_TRUE(ini.SectionExists(u"B"));
  EXPECT_FALSE(ini.ValueExists(u"A", u"z"));
  // Erasing removes every copy.
  ini.EraseSection(u"B");
  EXPECT_FALSE(ini.ValueExists(u"B", u"x"));
}

TEST_F(IniFiles, IniFileSeesOtherWritersAndKeepsTheirChanges) {
  TIniFile a(Path("shared.ini"));
  TIniFile b(Path("shared.ini"));
  EXPECT_EQ(a.ReadString(u"S", u"k1", u"none"), u"none");
  a.WriteString(u"S", u"k1", u"from a");
  // b writes after a changed the file, yet k1 survives and b then sees k3: each call works from
  // the file as it is now, not from a copy taken when the object was made.
  b.WriteString(u"S", u"k2", u"from b");
  a.WriteString(u"S", u"k3", u"from a again");
  EXPECT_EQ(b.ReadString(u"S", u"k3", u""), u"from a again");
  EXPECT_EQ(Get("shared.ini"), Crlf("[S]\nk1=from a\nk2=from b\nk3=from a again\n"));
}

TEST_F(IniFiles, MemIniFileWritesOnlyAtUpdate) {
  const std::string name = "sub/dir/print.ini";
  TMemIniFile ini(Path(name));
  EXPECT_EQ(ini.ReadInteger(u"Print", u"ColumnSpacing", 20), 20);
  ini.WriteInteger(u"Print", u"ColumnSpacing", 30);
  // Before UpdateFile the write exists only in memory, so neither the file nor its folders are
  // there.
  EXPECT_FALSE(Exists(name));
  ini.UpdateFile();  // creates the folders too
  EXPECT_EQ(Get(name), Crlf("[Print]\nColumnSpacing=30\n"));

  // Loading and updating without a change still creates a missing file.
  TMemIniFile other(Path("fresh.ini"));
  other.UpdateFile();
  EXPECT_TRUE(Exists("fresh.ini"));
  // With no sections the file is created empty, without even a line break.
  EXPECT_EQ(Get("fresh.ini"), "");
}

TEST_F(IniFiles, MemIniFileStringsClearAndRename) {
  Put("a.ini", Crlf("; note\n[S]\nk=v\n"));
  Put("b.ini", Crlf("[B]\nk=b\n"));
  TMemIniFile ini(Path("a.ini"));
  TStringList lines;
  // GetStrings gives the lines without their line ends and without the blank lines around them.
  ini.GetStrings(&lines);
  EXPECT_EQ(Items(lines), (std::vector<String>{u"; note", u"[S]", u"k=v"}));

  lines.Clear();
  lines.Add(u"[X]");
  lines.Add(u"y = 1");
  // SetStrings replaces the whole content, so [S] from the file is gone.
  ini.SetStrings(&lines);
  EXPECT_FALSE(ini.SectionExists(u"S"));
  EXPECT_EQ(ini.ReadString(u"X", u"y", u""), u"1");

  // With true the content is reloaded from the new file, which drops [X]; with false below, the
  // content in memory is kept and only the target file changes.
  ini.Rename(Path("b.ini"), true);
  EXPECT_EQ(ini.FileName(), Path("b.ini"));
  EXPECT_EQ(ini.ReadString(u"B", u"k", u""), u"b");
  EXPECT_FALSE(ini.SectionExists(u"X"));

  ini.Rename(Path("c.ini"), false);  // keeps the content, writes it elsewhere
  ini.Clear();
  ini.WriteString(u"C", u"k", u"c");
  ini.UpdateFile();
  EXPECT_EQ(Get("c.ini"), Crlf("[C]\nk=c\n"));
  // b.ini is untouched because the object was renamed away from it before UpdateFile.
  EXPECT_EQ(Get("b.ini"), Crlf("[B]\nk=b\n"));
}

TEST_F(IniFiles, BareNameLivesInTheConfigFolder) {
  {
    TIniFile ini(u"app.ini");
    ini.WriteString(u"S", u"k", u"v");
  }
  EXPECT_EQ(Get("config/app.ini"), Crlf("[S]\nk=v\n"));
  TMemIniFile mem(u"app.ini");
  EXPECT_EQ(mem.ReadString(u"S", u"k", u""), u"v");
  // FileName keeps the bare name as given, although the file itself sits in the config subfolder.
  EXPECT_EQ(mem.FileName(), u"app.ini");

  // Backslashes separate folders.
  TIniFile ini(Utf8ToString(dir_.Path()) + u"\\sub\\x.ini");
  ini.WriteString(u"S", u"k", u"w");
  EXPECT_EQ(Get("sub/x.ini"), Crlf("[S]\nk=w\n"));
}

TEST_F(IniFiles, FailedWritesLeaveTheOldFileWhole) {
  const std::string old = Crlf("[S]\nk=old\n");
  // Runs write, requires an EIniFileException, and checks that its Message names the native path
  // of the file and contains the system's error text.
  auto expectFailure = [&](const std::function<void()>& write, const std::string& file, const char* reason) {
    try {
      write();
      ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
      EXPECT_NE(e.Message.find(Utf8ToString(Native(file))), String::npos) << e.what();
      EXPECT_NE(e.Message.find(Utf8ToString(reason)), String::npos) << e.what();
    }
  };

  // The write itself fails: the file-size limit stops the temporary file.
  Put("a.ini", old);
  {
    TIniFile ini(Path("a.ini"));
    // The file-size limit is lowered to 64 bytes and SIGXFSZ is ignored, so the oversized write
    // fails with an error instead of ending the process; both are restored right after, before
    // anything else writes a file.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    expectFailure([&] { ini.WriteString(u"S", u"k", String(200, u'x')); }, "a.ini", "File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // The failed value is not kept either.
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"old");
  }
  // The failed write left no partial file in place of the old one.
  EXPECT_EQ(Get("a.ini"), old);

  // The rename fails: a folder stands where the file goes.
  fs::create_directories(Native("taken.ini/inner"));
  {
    TMemIniFile ini(Path("missing.ini"));
    ini.WriteString(u"S", u"k", u"v");
    // The target is a directory, so the write can only fail when it tries to put the file in
    // place.
    ini.Rename(Path("taken.ini"), false);
    expectFailure([&] { ini.UpdateFile(); }, "taken.ini", "Is a directory");
  }

  // A file stands where a folder is needed.
  expectFailure(
      [&] {
        // a.ini is a plain file, so it cannot hold the subfolder this path needs.
        TIniFile ini(Path("a.ini/sub.ini"));
        ini.WriteString(u"S", u"k", u"v");
      },
      "a.ini", "Not a directory");

  // No temporary file is left behind.
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.ini", "taken.ini"}));
}

TEST_F(IniFiles, UnreadableFileIsAnError) {
  fs::create_directories(Native("dir.ini"));
  try {
    TMemIniFile ini(Path("dir.ini"));
    ADD_FAILURE() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_NE(e.Message.find(Path("dir.ini")), String::npos) << e.what();
    EXPECT_NE(e.Message.find(u"Is a directory"), String::npos) << e.what();
  }
  // TIniFile does not read at construction, so the error only shows at the first write, while
  // TMemIniFile already throws while loading.
  TIniFile ini(Path("dir.ini"));
  EXPECT_THROW(ini.WriteString(u"S", u"k", u"v"), EIniFileException);
}

TEST_F(IniFiles, EncodingsAreDetectedAndKept) {
  TLocaleGuard locale;
  // Files without a byte-order mark are read and written in this code page for the rest of the
  // test, so the Big5 bytes below mean the characters in their comments.
  FormatSettings().AnsiCodePage = 950;
  const std::string big5Client = "\xAB\xC8\xA4\xE1";  // 客戶
  const std::string big5Name = "\xA6\x57\xBA\xD9";    // 名稱
  const std::string big5Taipei = "\xA5\x78\xA5\x5F";  // 台北

  // Big5 without a mark: read in the ANSI code page and written back in it.
  Put("big5.ini", "[" + big5Client + "]\r\n" + big5Name + "=" + big5Taipei + "\r\n");
  {
    TIniFile ini(Path("big5.ini"));
    EXPECT_EQ(ini.ReadString(u"客戶", u"名稱", u""), u"台北");
    ini.WriteString(u"客戶", u"中文", u"值");
  }
  EXPECT_EQ(Get("big5.ini"), "[" + big5Client + "]\r\n" + big5Name + "=" + big5Taipei + "\r\n\xA4\xA4\xA4\xE5=\xAD\xC8\r\n");

  // UTF-16 with a mark stays UTF-16.
  {
    // FF FE is the little-endian UTF-16 mark; each character is then stored low byte first, high
    // byte second.
    std::string utf16 = "\xFF\xFE";
    for (Char c : String(u"[客戶]\r\n名稱=台北\r\n")) {
      utf16 += static_cast<char>(c & 0xFF);
      utf16 += static_cast<char>(c >> 8);
    }
    Put("utf16.ini", utf16);
    TMemIniFile ini(Path("utf16.ini"));
    EXPECT_EQ(ini.ReadString(u"客戶", u"名稱", u""), u"台北");
    EXPECT_EQ(ini.Encoding(), TEncoding::Unicode());
    ini.WriteString(u"客戶", u"名稱", u"高雄");
    ini.UpdateFile();
    std::string bytes = Get("utf16.ini");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(TMemIniFile(Path("utf16.ini")).ReadString(u"客戶", u"名稱", u""), u"高雄");
  }

  // UTF-8 without a mark stays UTF-8 without a mark.
  Put("utf8.ini", "[S]\r\nk=\xE5\xAE\xA2\r\n");
  {
    TIniFile ini(Path("utf8.ini"));
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"客");
    ini.WriteString(u"S", u"k2", u"戶");
  }
  EXPECT_EQ(Get("utf8.ini"), "[S]\r\nk=\xE5\xAE\xA2\r\nk2=\xE6\x88\xB6\r\n");

  // ANSI text whose bytes happen to be valid UTF-8 (Big5 C4 A1) would read
  // back as other characters once the section that was not UTF-8 is gone:
  // it is written as UTF-8 with a mark instead.
  Put("mixed.ini", "[S]\r\nk=" + big5Taipei + "\r\n[T]\r\nv=\xC4\xA1\r\n");
  String before;
  {
    TMemIniFile ini(Path("mixed.ini"));
    before = ini.ReadString(u"T", u"v", u"");
    ASSERT_EQ(before.size(), 1u);
    ini.EraseSection(u"S");
    ini.UpdateFile();
  }
  EXPECT_EQ(Get("mixed.ini").substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(TMemIniFile(Path("mixed.ini")).ReadString(u"T", u"v", u""), before);

  // A new file is ANSI; text the code page cannot hold switches it to UTF-8
  // with a mark rather than losing characters.
  {
    TIniFile ini(Path("new.ini"));
    ini.WriteString(u"S", u"k", u"台北");
    EXPECT_EQ(Get("new.ini"), "[S]\r\nk=" + big5Taipei + "\r\n");
    // The code page cannot hold this character, so the whole file, the earlier value included, is
    // rewritten as UTF-8 with a mark.
    ini.WriteString(u"S", u"smile", u"\U0001F600");
    EXPECT_EQ(Get("new.ini"), "\xEF\xBB\xBF[S]\r\nk=\xE5\x8F\xB0\xE5\x8C\x97\r\nsmile=\xF0\x9F\x98\x80\r\n");
  }
  EXPECT_EQ(TMemIniFile(Path("new.ini")).ReadString(u"S", u"smile", u""), u"\U0001F600");

  // An encoding given at creation is used for reading and writing.
  {
    // The UTF-8 encoding given here applies to a new file, so it gets the mark even though every
    // character would fit the code page.
    TMemIniFile ini(Path("forced.ini"), TEncoding::UTF8());
    ini.WriteString(u"S", u"k", u"台");
    ini.UpdateFile();
  }
  EXPECT_EQ(Get("forced.ini"), "\xEF\xBB\xBF[S]\r\nk=\xE5\x8F\xB0\r\n");
}

TEST_F(IniFiles, AtomicWriteKeepsModeAndReplacesThroughLinks) {
  Put("target.ini", "old");
  ::chmod(Native("target.ini").c_str(), 0640);
  // The write goes through the link: the link stays a link, the target gets the new bytes and
  // keeps its 0640 mode.
  fs::create_symlink(Native("target.ini"), Native("link.ini"));
  AtomicWriteFile(Path("link.ini"), "new");
  EXPECT_TRUE(fs::is_symlink(Native("link.ini")));
  EXPECT_EQ(Get("target.ini"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(Native("target.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  std::string bytes;
  String reason;
  // An absent file is reported as Missing rather than as an error, and a read through the link
  // gets the target's bytes.
  EXPECT_EQ(ReadWholeFile(Path("none"), bytes, reason), TReadFileResult::Missing);
  EXPECT_EQ(ReadWholeFile(Path("link.ini"), bytes, reason), TReadFileResult::Ok);
  EXPECT_EQ(bytes, "new");
}
