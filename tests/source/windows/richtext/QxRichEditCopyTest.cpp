// Rich text copied from one rich edit into another, through memory or a
// temporary file, and one rich edit's text appended to another's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"
#include "tests/support/FbTestDatabase.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The platform's rich edit ends its text without a line break, the
// library's with one.
String withoutLastBreak(String Text) {
  // Only a trailing CR LF pair is removed. Shorter text, or text that ends otherwise, comes back
  // unchanged.
  if (Text.size() >= 2 && Text.compare(Text.size() - 2, 2, u"\r\n") == 0) Text.resize(Text.size() - 2);
  return Text;
}

class QxRichEditCopyTest : public QxRichEditShownFixture {
 protected:
  // A rich edit holding "粗體 plain" with its first two characters bold.
  richtest::TOpenRichEdit* formatted() {
    auto* e = edit(u"粗體 plain");
    e->SetSelStart(0);
    e->SetSelLength(2);
    e->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
    // The selection is collapsed again, so the source is copied with nothing selected.
    e->SetSelLength(0);
    return e;
  }
  // This moves the target's selection to the one character at Pos, as a side effect, and reports
  // whether it is bold.
  static bool boldAt(TCustomRichEdit* e, Integer Pos) {
    e->SetSelStart(Pos);
    e->SetSelLength(1);
    return e->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }
  TRichEdit* platformEdit() {
    auto* e = new TRichEdit(form);
    e->SetBounds(10, 150, 300, 80);
    e->SetParent(form);
    // The window is created so the platform edit can hold text without being shown.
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
  // TMPDIR points at tmp for the whole loop, so any temporary file a case leaves would appear
  // there.
  testsupport::ScopedEnv env("TMPDIR", tmp.Path());
  for (const Case& c : cases) {
    auto* source = formatted();
    source->SetRichEditCopyMethod(c.Method);
    // The destination is either this library's edit, already holding other text, or the platform's
    // edit. In both cases the copy must replace the content.
    TCustomRichEdit* dest = c.PlatformDest ? static_cast<TCustomRichEdit*>(platformEdit()) : edit(u"舊的文字");
    source->CopyRichEditTo(dest);
    EXPECT_EQ(withoutLastBreak(dest->Lines()->Text()), u"粗體 plain") << c.Name;
    // Position 1 is inside the bold 粗體, and position 4 is inside "plain".
    EXPECT_TRUE(boldAt(dest, 1)) << c.Name;
    EXPECT_FALSE(boldAt(dest, 4)) << c.Name;
    // The folder must be empty after either method.
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << c.Name << ": the temporary file is gone";
    EXPECT_EQ(Screen->Cursor(), crDefault) << c.Name;
    // After the copy the cursor is back to default and SkipChange is cleared.
    EXPECT_FALSE(source->SkipChange) << c.Name;
  }
}

TEST_F(QxRichEditCopyTest, WithoutATemporaryFileTheCopySaysSoAndLeavesTheDestination) {
  // A folder whose name is longer than the 256 characters the temporary
  // name routine takes.
  const fs::path deep = fs::path(tmp.Path()) / std::string(120, 'a') / std::string(120, 'b');
  fs::create_directories(deep);
  ASSERT_GT(deep.string().size(), 256u);
  testsupport::ScopedEnv env("TMPDIR", deep.string());
  auto* source = formatted();
  source->SetRichEditCopyMethod(TqxRichEditCopyMethod::recmByTempFile);
  TqxDBRichEdit* dest = edit(u"舊的文字");
  dialogLog();
  source->CopyRichEditTo(dest);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Text, u"Fail to create temporary file.");
  // The destination keeps its old text, which the library's edit ends with a line break.
  EXPECT_EQ(dest->Lines()->Text(), u"舊的文字\r\n");
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_FALSE(source->SkipChange);
}

// The limit the destination has while its text changes.
struct TLimitSeen : TObject {
  Integer Limit = -1;
  // The limit is read on every change, so Limit holds its value at the last text change.
  void On(TObject* Sender) { Limit = static_cast<TCustomRichEdit*>(Sender)->MaxLength(); }
};

TEST_F(QxRichEditCopyTest, ADestinationWithALengthLimitLoadsWithOneMoreAndKeepsItsLimit) {
  TqxDBRichEdit* source = edit(u"一二三四五");
  TqxDBRichEdit* dest = edit(String());
  dest->SetMaxLength(5);
  TLimitSeen seen;
  dest->OnChange = TNotifyEvent(&seen, &TLimitSeen::On);
  source->CopyRichEditTo(dest);
  // During the load the limit is 6, one above the 5 set, and afterwards it is 5 again.
  EXPECT_EQ(seen.Limit, 6) << "the limit while the text loads";
  EXPECT_EQ(dest->Lines()->Text(), u"一二三四五\r\n");
  EXPECT_EQ(dest->MaxLength(), 5);
  // Without a limit nothing is raised.
  dest->SetMaxLength(0);
  source->CopyRichEditTo(dest);
  // With 0, meaning no limit, the change handler sees 0.
  EXPECT_EQ(seen.Limit, 0);
  EXPECT_EQ(dest->MaxLength(), 0);
}

TEST_F(QxRichEditCopyTest, AppendingAddsTheOtherRichEditsTextWithItsFormatsAtTheEnd) {
  TqxDBRichEdit* target = edit(u"前文");
  target->SetSelStart(0);
  auto* source = formatted();
  source->SetPlainText(true);
  target->AppendRichEditFrom(source);
  const String text = target->Lines()->Text();
  EXPECT_EQ(text.find(u"前文"), 0u) << StringToUtf8(text);
  const auto found = text.find(u"粗體 plain");
  ASSERT_NE(found, String::npos) << StringToUtf8(text);
  // In the control a line break is one position.
  Integer at = static_cast<Integer>(found);
  // Text counts two characters for each CR LF, but the control counts one, so each break before
  // found lowers at by one. In "前文\r\n粗體…" found is 4 and at becomes 3.
  for (std::size_t i = text.find(u"\r\n"); i != String::npos && i < found; i = text.find(u"\r\n", i + 2)) --at;
  EXPECT_FALSE(boldAt(target, 0));
  // at + 1 is the second character of the appended 粗體, and at + 4 lies inside "plain".
  EXPECT_TRUE(boldAt(target, at + 1)) << "the appended bold stays bold";
  EXPECT_FALSE(boldAt(target, at + 4));
  EXPECT_FALSE(source->PlainText()) << "the source is read as rich text";
}

TEST_F(QxRichEditCopyTest, AppendingFromAnotherClassOfRichEditIsAnInvalidCast) {
  TqxDBRichEdit* target = edit(u"前文");
  TRichEdit* other = platformEdit();
  other->Lines()->SetText(u"其他");
  // The platform's TRichEdit is not this library's class, so the append throws EInvalidCast and
  // the target keeps its text.
  EXPECT_THROW(target->AppendRichEditFrom(other), EInvalidCast);
  EXPECT_EQ(target->Lines()->Text(), u"前文\r\n");
}

// A bound rich edit whose blob is not loaded yet (no AutoDisplay): the copy
// comes from the stored blob, not from the label the control shows.
class QxRichEditCopyFirebirdTest : public QxRichEditShownFixture {
 protected:
  void SetUp() override {
    QxRichEditShownFixture::SetUp();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    // 臺北 in bold, then 客戶.
    db->RunScript(
        u"create table NOTE (ID integer not null primary key, BBLOB blob sub_type 0);"
        u"insert into NOTE values (1, '{\\rtf1\\ansi {\\b \\u33274?\\u21271?} \\u23458?\\u25142?}');");
    providerSet(db->Database(), u"select ID, BBLOB from NOTE", 100);
  }
  std::unique_ptr<fbtest::TempDatabase> db;
};

TEST_F(QxRichEditCopyFirebirdTest, ABlobNotYetLoadedIsCopiedFromTheField) {
  for (bool platformDest : {false, true}) {
    TCustomRichEdit* dest = platformDest ? static_cast<TCustomRichEdit*>(new TRichEdit(form)) : edit(u"舊");
    if (platformDest) {
      dest->SetParent(form);
      dest->HandleNeeded();
    }
    auto* bound = new TqxDBRichEdit(form);
    bound->SetBounds(10, 150, 300, 80);
    // With AutoDisplay off, the bound edit does not load the blob by itself.
    bound->SetAutoDisplay(false);
    bound->SetParent(form);
    bound->SetDataSource(source);
    // Not painted: painting loads the blob too.
    bound->SetDataField(u"BBLOB");
    // These preconditions hold before the copy: the memo is not loaded and the shown text lacks
    // 臺北.
    ASSERT_FALSE(bound->IsMemoLoaded());
    ASSERT_EQ(bound->Lines()->Text().find(u"臺北"), String::npos) << "the control shows the field's label";
    bound->CopyRichEditTo(dest);
    // The copy carries the stored RTF's text and its bold run, not the label.
    EXPECT_EQ(withoutLastBreak(dest->Lines()->Text()), u"臺北 客戶") << platformDest;
    dest->SetSelStart(0);
    dest->SetSelLength(1);
    EXPECT_TRUE(dest->SelAttributes()->Style().Contains(TFontStyle::fsBold)) << platformDest;
    // Both controls are freed on each pass, so the second destination starts fresh.
    delete bound;
    delete dest;
  }
}

}  // namespace
