// Rich text copied from one rich edit into another, through memory or a
// temporary file, and one rich edit's text appended to another's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class QxRichEditCopyTest : public QxRichEditShownFixture {
 protected:
  // A rich edit holding "粗體 plain" with its first two characters bold.
  TqxDBRichEdit* formatted() {
    auto* e = edit(u"粗體 plain");
    e->SetSelStart(0);
    e->SetSelLength(2);
    e->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
    e->SetSelLength(0);
    return e;
  }
  static bool boldAt(TCustomRichEdit* e, Integer Pos) {
    e->SetSelStart(Pos);
    e->SetSelLength(1);
    return e->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }
  TRichEdit* platformEdit() {
    auto* e = new TRichEdit(form);
    e->SetBounds(10, 150, 300, 80);
    e->SetParent(form);
    e->HandleNeeded();
    return e;
  }
  testsupport::TempFolder tmp{"ferrowick-richcopy-tmp"};
};

TEST_F(QxRichEditCopyTest, ACopyTakesTheTextAndItsFormatsByEitherMethodLeavingNoTemporaryFile) {
  struct Case {
    const char* Name;
    TqxRichEditCopyMethod Method;
    bool PlatformDest;
  } cases[] = {
      {"by memory", TqxRichEditCopyMethod::recmByMemory, false},
      {"by temporary file", TqxRichEditCopyMethod::recmByTempFile, false},
      {"by memory into the platform's rich edit", TqxRichEditCopyMethod::recmByMemory, true},
      {"by temporary file into the platform's rich edit", TqxRichEditCopyMethod::recmByTempFile, true},
  };
  testsupport::ScopedEnv env("TMPDIR", tmp.Path());
  for (const Case& c : cases) {
    TqxDBRichEdit* source = formatted();
    source->SetRichEditCopyMethod(c.Method);
    TCustomRichEdit* dest = c.PlatformDest ? static_cast<TCustomRichEdit*>(platformEdit()) : edit(u"舊的文字");
    source->CopyRichEditTo(dest);
    EXPECT_EQ(dest->Lines()->Text(), u"粗體 plain\r\n") << c.Name;
    EXPECT_TRUE(boldAt(dest, 1)) << c.Name;
    EXPECT_FALSE(boldAt(dest, 4)) << c.Name;
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << c.Name << ": the temporary file is gone";
    EXPECT_EQ(Screen->Cursor(), crDefault) << c.Name;
    EXPECT_FALSE(source->SkipChange) << c.Name;
  }
}

TEST_F(QxRichEditCopyTest, WithoutATemporaryFileTheCopySaysSoAndLeavesTheDestination) {
  testsupport::ScopedEnv env("TMPDIR", tmp.Path() + "/missing");
  TqxDBRichEdit* source = formatted();
  source->SetRichEditCopyMethod(TqxRichEditCopyMethod::recmByTempFile);
  TqxDBRichEdit* dest = edit(u"舊的文字");
  dialogLog();
  source->CopyRichEditTo(dest);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Text, u"Fail to create temporary file.");
  EXPECT_EQ(dest->Lines()->Text(), u"舊的文字\r\n");
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_FALSE(source->SkipChange);
}

TEST_F(QxRichEditCopyTest, ADestinationWithALengthLimitTakesATextOfThatLengthWholeAndKeepsItsLimit) {
  TqxDBRichEdit* source = edit(u"一二三四五");
  TqxDBRichEdit* dest = edit(String());
  dest->SetMaxLength(5);
  source->CopyRichEditTo(dest);
  EXPECT_EQ(dest->Lines()->Text(), u"一二三四五\r\n");
  EXPECT_EQ(dest->MaxLength(), 5);
}

TEST_F(QxRichEditCopyTest, AppendingAddsTheOtherRichEditsTextWithItsFormatsAtTheEnd) {
  TqxDBRichEdit* target = edit(u"前文");
  target->SetSelStart(0);
  TqxDBRichEdit* source = formatted();
  source->SetPlainText(true);
  target->AppendRichEditFrom(source);
  const String text = target->Lines()->Text();
  EXPECT_EQ(text.find(u"前文"), 0u) << StringToUtf8(text);
  const auto found = text.find(u"粗體 plain");
  ASSERT_NE(found, String::npos) << StringToUtf8(text);
  // In the control a line break is one position.
  Integer at = static_cast<Integer>(found);
  for (std::size_t i = text.find(u"\r\n"); i != String::npos && i < found; i = text.find(u"\r\n", i + 2)) --at;
  EXPECT_FALSE(boldAt(target, 0));
  EXPECT_TRUE(boldAt(target, at + 1)) << "the appended bold stays bold";
  EXPECT_FALSE(boldAt(target, at + 4));
  EXPECT_FALSE(source->PlainText()) << "the source is read as rich text";
}

TEST_F(QxRichEditCopyTest, AppendingFromAnotherClassOfRichEditIsAnInvalidCast) {
  TqxDBRichEdit* target = edit(u"前文");
  TRichEdit* other = platformEdit();
  other->Lines()->SetText(u"其他");
  EXPECT_THROW(target->AppendRichEditFrom(other), EInvalidCast);
  EXPECT_EQ(target->Lines()->Text(), u"前文\r\n");
}

}  // namespace
