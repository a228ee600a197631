#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class RegistryUpdateScope : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FERROWICK_CONFIG_DIR", folder_.Path().c_str(), 1);
    ReloadRegistryHives();
  }
  void TearDown() override {
    ReloadRegistryHives();
    ::unsetenv("FERROWICK_CONFIG_DIR");
  }
  std::string Hive() const { return folder_.Read("registry-hkcu.ini"); }
  // Makes every hive write fail: a folder stands where the file goes.
  void BreakHiveFile() {
    fs::remove(dir_ + "/registry-hkcu.ini");
    fs::create_directories(dir_ + "/registry-hkcu.ini/x");
  }
  void MendHiveFile() { fs::remove_all(dir_ + "/registry-hkcu.ini"); }
  // What another process would read: the file, not this process's memory.
  String ReadBack(const String& Key, const String& Name) {
    ReloadRegistryHives();
    TRegistry r;
    if (!r.OpenKeyReadOnly(Key)) return u"<no key>";
    return r.ValueExists(Name) ? r.ReadString(Name) : String(u"<no value>");
  }

  testsupport::TempFolder folder_{"ferrowick-regscope"};
  const std::string dir_ = folder_.Path();
};

}  // namespace

TEST_F(RegistryUpdateScope, ChangesWaitInMemoryAndReachTheFileOnceAtTheOutermostEnd) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  const std::string before = Hive();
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
  EXPECT_EQ(Hive(), before);  // the inner end writes nothing
  reg.EndUpdate();
  EXPECT_NE(Hive(), before);
  EXPECT_EQ(ReadBack(u"\\Software\\Grid", u"A"), u"新");
  EXPECT_EQ(ReadBack(u"\\Software\\Grid\\Form1Grid1", u"NAME"), u"30;;名稱;;T");
  reg.EndUpdate();  // an end without a begin does nothing
}

TEST_F(RegistryUpdateScope, AFailedWriteRollsTheWholeGroupBackAndRaises) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid\\Section", true));
  reg.WriteString(u"B", u"old");
  reg.CloseKey();
  BreakHiveFile();
  reg.BeginUpdate();
  ASSERT_TRUE(reg.DeleteKey(u"\\Software\\Grid\\Section"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", false));
  reg.WriteString(u"A", u"new");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid\\Other", true));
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
  EXPECT_EQ(ReadBack(u"\\Software\\Grid\\Section", u"B"), u"old");
}

TEST_F(RegistryUpdateScope, CancelAndAnAbandonedScopeUndoWithoutWriting) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Grid", true));
  reg.WriteString(u"A", u"old");
  const std::string before = Hive();
  reg.BeginUpdate();
  reg.WriteString(u"A", u"dropped");
  reg.CancelUpdate();
  EXPECT_EQ(reg.ReadString(u"A"), u"old");
  EXPECT_EQ(Hive(), before);
  {
    TRegistry scope;
    scope.BeginUpdate();
    reg.WriteString(u"A", u"abandoned");
  }
  EXPECT_EQ(reg.ReadString(u"A"), u"old");
  EXPECT_EQ(Hive(), before);
}
