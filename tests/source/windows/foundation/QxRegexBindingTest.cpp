// The regular-expression binding against the real libQXREGEX.so, and
// without it (an empty program folder).
#include <gtest/gtest.h>

#include "platform/core/FileUtils.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "tests/source/windows/foundation/QxTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

class QxRegex : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    qxUnloadRegexLibrary();
    qxResetRegexLoadMessage();
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
  }
  void TearDown() override {
    qxUnloadRegexLibrary();
    SetProgramFolder(String());
    UiFixture::TearDown();
  }
};

}  // namespace

TEST_F(QxRegex, TheLibraryMatchesTheWholeTextInUnicode) {
  struct {
    const char16_t* Expression;
    bool IgnoreCase;
    const char16_t* Text;
    bool Match;
  } cases[] = {
      {u"[0-9]{3}-[0-9]{4}", false, u"555-1234", true},
      {u"[0-9]{3}-[0-9]{4}", false, u"x555-1234", false},  // the whole text, not a part
      {u"[0-9]{3}-[0-9]{4}", false, u"555-12345", false},
      {u"abc", false, u"ABC", false},
      {u"abc", true, u"ABC", true},
      {u"客戶.", false, u"客戶甲", true},  // one character, not one byte
      {u"客戶.", false, u"客戶", false},
      {u"\\p{Han}+", false, u"台北市", true},
      {u"[", false, u"[", false},  // a bad expression is no match
      {u"(a+)+$", false, u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false},  // stops at the limits
      {u"[", false, u"", true},  // an empty text matches without asking
  };
  for (const auto& c : cases)
    EXPECT_EQ(qxRegexMatch(c.Expression, c.IgnoreCase, c.Text), c.Match)
        << StringToUtf8(c.Expression) << " / " << StringToUtf8(c.Text);
  EXPECT_TRUE(qxRegexSyntaxValid(u"^[A-Z]\\d+$"));
  EXPECT_FALSE(qxRegexSyntaxValid(u"(unclosed"));
  EXPECT_FALSE(qxRegexSyntaxValid(u"\\C"));  // single code units are refused in UTF mode
  EXPECT_TRUE(dialogLog().empty());
}

TEST_F(QxRegex, WithoutTheLibraryOneMessageAndEveryCheckFails) {
  testsupport::TempFolder empty("ferrowick-qxregex");
  SetProgramFolder(Utf8ToString(empty.Path()) + u"/");
  EXPECT_FALSE(qxRegexMatch(u".*", false, u"abc"));
  EXPECT_FALSE(qxRegexMatch(u".*", false, u""));
  EXPECT_FALSE(qxRegexSyntaxValid(u".*"));
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Kind, u"MessageBox");
  EXPECT_EQ(dialogLog()[0].Text, u"Unable to load QXREGEX.DLL for regular expression support.");

  // The load is tried again at each call: once the library is there, it works.
  SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
  EXPECT_TRUE(qxRegexMatch(u"a.c", false, u"abc"));
  EXPECT_EQ(dialogLog().size(), 1u);
}
