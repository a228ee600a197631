// The history list's INI and registry storage in a temporary configuration
// folder, its default file name and its final save.
#include <gtest/gtest.h>

#include <fstream>

#include "QxTestSupport.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "source/windows/foundation/qxhistorylist.h"
#include "tests/support/TempFolder.h"

using qxtest::Lines;
using qxtest::List;
using qxtest::Make;

class QxHistoryListTest : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    // Folder paths from the temporary folder are UTF-8 and are converted to String; the
    // configuration folder is given with a closing slash.
    SetUserConfigFolder(Utf8ToString(folder.Path()) + u"/");
    ReloadRegistryHives();
  }
  void TearDown() override {
    // An empty String clears the configuration folder set in SetUp, and the hives are reloaded
    // again, which undoes SetUp in reverse order.
    SetUserConfigFolder(String());
    ReloadRegistryHives();
    QxFixture::TearDown();
  }
  // Builds a list ready for Save or Load, with no file of its own. The storage type chooses the
  // target: the relative "history.ini" for stIniFile, which lands in the temporary configuration
  // folder, or a registry key path otherwise. Entries are added in the given order, so the last
  // one is the newest, and the newest are the ones a max size keeps.
  qxtest::Owned<TqxHistoryList> history(const String& section, TqxStorageType type, Integer maxSize,
                                std::initializer_list<String> entries) {
    auto h = Make<TqxHistoryList>();
    h->SetSection(section);
    h->SetFileName(type == TqxStorageType::stIniFile ? u"history.ini" : u"Software\\Ferrowick\\History");
    h->SetStorageType(type);
    h->SetMaxSize(maxSize);
    for (const String& e : entries) h->List()->Add(e);
    return h;
  }
  testsupport::TempFolder folder{"ferrowick-history"};
};

// Five entries are saved in each case. With maxSize 3 only the last three are written, and each
// key is the entry's index in the full list, so the keys start at 5 - 3 = 2. With -1 or 0 all five
// are written under 0 to 4. The in-memory list keeps all five in every case.
TEST_F(QxHistoryListTest, IniKeysStartAfterTheEntriesMaxSizeDropsAndTheListStaysWhole) {
  struct Case {
    Integer maxSize;
    std::vector<String> keys;
  } cases[] = {{3, {u"2", u"3", u"4"}}, {-1, {u"0", u"1", u"2", u"3", u"4"}}, {0, {u"0", u"1", u"2", u"3", u"4"}}};
  for (const Case& c : cases) {
    // The section name and the entries are not ASCII, so the INI round trip is tried on text
    // outside ASCII.
    auto h = history(u"客戶", TqxStorageType::stIniFile, c.maxSize, {u"甲", u"乙", u"丙", u"丁", u"戊"});
    h->Save();
    EXPECT_EQ(h->List()->Count(), 5);
    auto ini = Make<TMemIniFile>(u"history.ini");
    auto keys = Make<TStringList>();
    ini->ReadSection(u"客戶", keys.get());
    EXPECT_EQ(Lines(keys.get()), c.keys) << c.maxSize;
    // The last key holds 戊, the newest entry, in all three cases.
    EXPECT_EQ(ini->ReadString(u"客戶", c.keys.back(), String()), u"戊");

    auto back = history(u"客戶", TqxStorageType::stIniFile, c.maxSize, {});
    auto combo = List({u"丙", u"其他"});
    back->Load(combo.get());
    // The count read back is the number of keys written: 3 for maxSize 3 and 5 otherwise. With
    // maxSize 0 all five come back.
    EXPECT_EQ(back->List()->Count(), static_cast<Integer>(c.keys.size()));
    EXPECT_EQ(Lines(combo.get()).back(), u"戊") << "missing entries join the end";
    EXPECT_EQ(combo->IndexOf(u"丙"), 0) << "present ones stay where they are";
  }
  // A missing section leaves the list empty.
  auto none = history(u"沒有", TqxStorageType::stIniFile, -1, {u"舊"});
  // Load with a null list fills only the history's own list. Here the section is absent and the
  // entry 舊 added beforehand is gone, unlike the missing registry value at the end of the next
  // test, which keeps the list.
  none->Load(nullptr);
  EXPECT_EQ(none->List()->Count(), 0);
}

// Unlike the INI case, registry storage trims the in-memory list on Save: with max size 2, "one"
// is removed from the list as well as from the stored value.
TEST_F(QxHistoryListTest, TheRegistryCutsTheListAndKeepsEntriesTheAnsiPageCannotHold) {
  auto ascii = history(u"Plain", TqxStorageType::stRegistry, 2, {u"one", u"two", u"three"});
  ascii->Save();
  EXPECT_EQ(Lines(ascii->List()), (std::vector<String>{u"two", u"three"}));
  auto chinese = history(u"Names", TqxStorageType::stRegistry, -1, {u"王小明", u"한국어"});
  chinese->Save();

  auto reg = Make<TRegistry>();
  ASSERT_TRUE(reg->OpenKey(u"Software\\Ferrowick\\History", false));
  // GetDataSize gives the value's byte count, so the buffer is sized before ReadBinaryData fills
  // it. Each entry ends in CR LF, so "two\r\nthree\r\n" is 5 + 7 = 12 bytes.
  std::vector<Byte> bytes(static_cast<size_t>(reg->GetDataSize(u"Plain")));
  reg->ReadBinaryData(u"Plain", bytes.data(), static_cast<Integer>(bytes.size()));
  // An all-ASCII value is stored without the mark, as plain bytes.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "two\r\nthree\r\n");
  bytes.resize(static_cast<size_t>(reg->GetDataSize(u"Names")));
  reg->ReadBinaryData(u"Names", bytes.data(), static_cast<Integer>(bytes.size()));
  // Checking the length first keeps the three-byte prefix comparison from reading past a shorter
  // value.
  ASSERT_GE(bytes.size(), 3u);
  // 한국어 has no form in the ANSI page, so the value starts with the mark even though its first
  // entry, 王小明, does.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "\xEF\xBB\xBF") << "UTF-8 with its mark";
  reg->CloseKey();

  auto back = history(u"Names", TqxStorageType::stRegistry, -1, {});
  auto combo = List({u"한국어"});
  back->Load(combo.get());
  // Load fills back's list in stored order. combo already held 한국어, so only 王小明 is appended after
  // it.
  EXPECT_EQ(Lines(back->List()), (std::vector<String>{u"王小明", u"한국어"}));
  EXPECT_EQ(Lines(combo.get()), (std::vector<String>{u"한국어", u"王小明"}));

  // Entries the ANSI page holds (Big5 here) stay in it, without a mark, and
  // read back in it even when their bytes happen to be valid UTF-8
  // ("纂罌" is C4 A1 C4 A2, which UTF-8 reads as "ġĢ").
  for (const String& entry : {String(u"陳大文"), String(u"纂罌")}) {
    auto big5 = history(u"Big5", TqxStorageType::stRegistry, -1, {entry});
    big5->Save();
    auto again = history(u"Big5", TqxStorageType::stRegistry, -1, {});
    again->Load(nullptr);
    EXPECT_EQ(Lines(again->List()), std::vector<String>{entry});
  }

  // A missing value leaves the list as it was.
  auto missing = history(u"Nothing", TqxStorageType::stRegistry, -1, {u"kept"});
  missing->Load(nullptr);
  EXPECT_EQ(Lines(missing->List()), std::vector<String>{u"kept"});
}

TEST_F(QxHistoryListTest, TheDefaultFileNameIsTheProgramsOwnAndNoneForTheRegistry) {
  auto owner = Make<TComponent>(nullptr);
  auto h = Make<TqxHistoryList>();
  EXPECT_EQ(h->FileName(), String()) << "no owner: no file";
  h->Owner = owner.get();
  String exe = ExtractFileName(ParamStr(0));
  // find returns the first dot, so a program named "a.b.exe" would be expected as "a.ini".
  size_t dot = exe.find(u'.');
  String expected = (dot == String::npos ? exe : exe.substr(0, dot)) + u".ini";
  EXPECT_EQ(h->FileName(), expected);
  // This guards against an empty program name, which would leave only the extension.
  EXPECT_NE(h->FileName(), u".ini");
  qxGlobalIntl->SetIniFileName(u"settings.ini");
  EXPECT_EQ(h->FileName(), u"settings.ini");
  // Clearing the global name restores the program-based default, so the setting does not reach
  // later tests.
  qxGlobalIntl->SetIniFileName(String());
  h->SetStorageType(TqxStorageType::stRegistry);
  EXPECT_EQ(h->FileName(), String());
  h->SetSection(u"S");
  h->List()->Add(u"x");
  h->Save();  // nothing to write to
  h->Load(nullptr);
  // Load with no file name to read from leaves Loaded false. The Save just before it raised
  // nothing.
  EXPECT_FALSE(h->Loaded());
}

// The inner scope destroys the list. Because Load ran before the Add, destruction saves it, and
// the new entry appears under key 0 in the INI file.
TEST_F(QxHistoryListTest, DestructionSavesALoadedListAndShowsAStorageErrorWithoutThrowing) {
  {
    auto h = history(u"最近", TqxStorageType::stIniFile, -1, {});
    h->Load(nullptr);
    h->List()->Add(u"新的");
  }
  auto ini = Make<TMemIniFile>(u"history.ini");
  EXPECT_EQ(ini->ReadString(u"最近", u"0", String()), u"新的");

  auto h = history(u"最近", TqxStorageType::stIniFile, -1, {});
  h->Load(nullptr);
  {
    // A plain file named "blocker" makes "blocker/h.ini" impossible to create, since a path cannot
    // pass through a file.
    std::ofstream blocker(folder.Path() + "/blocker");  // a file where a folder should be
  }
  h->SetFileName(Utf8ToString(folder.Path() + "/blocker/h.ini"));
  h->List()->Add(u"寫不進去");
  // The destructor's save fails. The failure reaches the fixture's dialog log as a single message
  // and does not escape reset.
  EXPECT_NO_THROW(h.reset());
  ASSERT_EQ(dialogLog().size(), 1u) << "the error is shown once";
}

// EffectiveMRUCount is 0 until both Enabled and MRUEnabled are set. It then follows the entries: 1
// with one entry, but 2 with three, so it is not simply the list count. Clearing MRUEnabled
// returns it to 0.
TEST_F(QxHistoryListTest, MostRecentlyUsedCountsFollowTheSwitchesAndTheEntries) {
  auto h = Make<TqxHistoryList>();
  h->List()->Add(u"一");
  EXPECT_EQ(h->EffectiveMRUCount(), 0);
  h->SetEnabled(true);
  h->SetMRUEnabled(true);
  EXPECT_EQ(h->EffectiveMRUCount(), 1);
  h->List()->Add(u"二");
  h->List()->Add(u"三");
  EXPECT_EQ(h->EffectiveMRUCount(), 2);
  h->SetMRUEnabled(false);
  EXPECT_EQ(h->EffectiveMRUCount(), 0);
}
