// The data-aware grid's cell editor: the masks loaded at the focus, typing
// against a picture (completed, incomplete, refused at the end with a beep,
// accepted inside as invalid) and a regular expression (never blocking),
// OnCheckValue and the error colours, the long tail kept, the mask check
// of the write-back, and paste, cut and Delete showing the result.
#include <gtest/gtest.h>

#include <algorithm>

#include "QxGridTestSupport.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

// Keeps each Passes value that OnCheckValue reports, in order; the tests read back() for the
// latest one.
struct TCheckLog : TObject {
  std::vector<bool> Results;
  void Check(TObject*, bool Passes) { Results.push_back(Passes); }
};

class QxEditor : public QxRegexGridFixture {
 protected:
  // The editor open and focused on a field's cell of the first record,
  // emptied.
  TqxInplaceEdit* openEditor(const String& Field) {
    // The field's column is selected and F2 opens the editor; DynCast yields null for any other
    // editor type, which is why callers assert non-null.
    grid->SetSelectedIndex(cds->FieldByName(Field)->Index());
    grid->SetFocus();
    key(VK_F2);
    auto* e = DynCast<TqxInplaceEdit>(grid->InplaceEditor());
    if (e) e->SetText(String());
    return e;
  }
  // OnCheckValue is hooked before the form is shown, so every check reaches log.
  TqxDBGrid* shownGrid() {
    customers(5);
    grid = makeGrid();
    grid->OnCheckValue = TqxValidateEvent(&log, &TCheckLog::Check);
    show(form);
    return grid;
  }
  size_t beeps() { return headless().Beeps().size(); }

  TqxDBGrid* grid = nullptr;
  TCheckLog log;
};

}  // namespace

TEST_F(QxEditor, APictureCompletesFillsRefusesAtTheEndAndAcceptsInsideAsInvalid) {
  shownGrid();
  grid->SetPictureMask(u"CORP_ID", u"###-####");
  TqxInplaceEdit* e = openEditor(u"CORP_ID");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->HavePictureMask()) << "loaded at the focus";
  // Seven digits fill "###-####": the '-' is filled in after the third digit, giving "123-4567".
  type(u"1234567");
  EXPECT_EQ(e->Text(), u"123-4567") << "the literal filled in";
  ASSERT_FALSE(log.Results.empty());
  EXPECT_TRUE(log.Results.back());
  const size_t before = beeps();
  type(u"8");
  EXPECT_EQ(e->Text(), u"123-4567");
  EXPECT_EQ(beeps(), before + 1) << "refused at the end with a beep";
  // A caret after the first character puts the x inside the text, where it is kept even though the
  // value then fails.
  e->SetSelStart(1);
  e->SetSelLength(0);
  type(u"x");
  EXPECT_EQ(e->Text(), u"1x23-4567") << "inside the text the key goes in";
  EXPECT_FALSE(log.Results.back()) << "and shows invalid";
  e->SetText(String());
  type(u"12");
  EXPECT_EQ(e->Text(), u"12");
  EXPECT_FALSE(log.Results.back()) << "an incomplete value shows invalid";
}

TEST_F(QxEditor, ARegularExpressionNeverBlocksTypingAndColoursTheError) {
  shownGrid();
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clRed);
  grid->SetRegex(u"CITY", u"[0-9]+", true, u"數字");
  TqxInplaceEdit* e = openEditor(u"CITY");
  ASSERT_NE(e, nullptr);
  // The font colour before any error is saved so it can be compared when the text passes again.
  const TColor normal = e->Font()->Color();
  type(u"12");
  EXPECT_TRUE(log.Results.back());
  EXPECT_EQ(e->Font()->Color(), normal);
  type(u"臺");
  EXPECT_EQ(e->Text(), u"12臺") << "the character goes in";
  EXPECT_FALSE(log.Results.back());
  EXPECT_EQ(e->Font()->Color(), clRed);
  // Backspace removes the non-digit, "12" matches [0-9]+ again and the saved colour returns.
  key(VK_BACK);
  EXPECT_TRUE(log.Results.back());
  EXPECT_EQ(e->Font()->Color(), normal) << "the saved colour comes back";
  // The error colour is global, so it is reset here to keep it out of later tests.
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clNone);
}

TEST_F(QxEditor, ACompletedPictureKeepsTheWholeTailOfALongText) {
  shownGrid();
  grid->SetPictureMask(u"CORP_NAME", u"*?");
  TqxInplaceEdit* e = openEditor(u"CORP_NAME");
  ASSERT_NE(e, nullptr);
  // A MaxLength of 0 keeps the 40001-character text from being cut short.
  e->SetMaxLength(0);
  const String tail(40000, u'b');
  e->SetText(u"a" + tail);
  e->SetSelStart(1);
  e->SetSelLength(0);
  type(u"c");
  // 40000 b's plus 'a' and 'c' makes 40002.
  EXPECT_EQ(e->Text().size(), tail.size() + 2);
  EXPECT_TRUE(e->Text() == u"ac" + tail) << "the text after the key is whole";
}

TEST_F(QxEditor, TheWriteBackRaisesForAFailingExpressionAndKeepsTheEdit) {
  shownGrid();
  grid->SetRegex(u"CITY", u"[0-9]+", true, u"只能輸入數字");
  TqxInplaceEdit* e = openEditor(u"CITY");
  ASSERT_NE(e, nullptr);
  type(u"臺北");
  // Down leaves the record, which starts the write-back; the failing expression gives exactly one
  // error box, and the record and the field keep their values.
  key(VK_DOWN);
  EXPECT_EQ(errorBoxes(), 1);
  EXPECT_EQ(cds->RecNo(), 1) << "the record stays";
  EXPECT_NE(cds->FieldByName(u"CITY")->AsString(), u"臺北");
  // The data set is still being edited after the refusal, so it is cancelled.
  cds->Cancel();
}

TEST_F(QxEditor, EnterToTabHandsTheKeyToTheGridAndCtrlEnterIsDroppedInAFloatColumn) {
  shownGrid();
  grid->SetKeyOptions(grid->KeyOptions() + TqxDBGridKeyOptions{TqxDBGridKeyOption::dgEnterToTab});
  TqxInplaceEdit* e = openEditor(u"CITY");
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->Focused());
  TKeyCounter downs;
  // The key counter shows whether Enter, after moving the selection, is also passed to the grid's
  // OnKeyDown.
  grid->OnKeyDown = downs.Event();
  key(VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), cds->FieldByName(u"AMOUNT")->Index()) << "Enter walked like Tab";
  EXPECT_EQ(downs.Count, 1);
  ASSERT_EQ(downs.Keys.size(), 1u);
  EXPECT_EQ(downs.Keys[0], VK_RETURN) << "the grid sees Enter";
  grid->OnKeyDown = TKeyEvent();
  e = openEditor(u"AMOUNT");
  type(u"12");
  key(VK_RETURN, {ssCtrl});
  EXPECT_EQ(e->Text(), u"12") << "no line feed in a number";
}

TEST_F(QxEditor, WordWrapFollowsTheOptionExceptInAURLColumn) {
  shownGrid();
  TqxInplaceEdit* e = openEditor(u"CITY");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->WordWrap()) << "dgWordWrap is in the default options";
  // Word wrap is checked on the window style as well as the property.
  EXPECT_TRUE(GetWindowLong(e->Handle(), GWL_STYLE) & ES_MULTILINE);
  grid->SetOptions(grid->Options() - TqxDBGridOptions{TqxDBGridOption::dgWordWrap});
  EXPECT_FALSE(e->WordWrap());
  // The editor is closed before the options change again and CORP_NAME is reopened.
  key(VK_ESCAPE);
  grid->SetOptions(grid->Options() + TqxDBGridOptions{TqxDBGridOption::dgWordWrap});
  // The entry's form is field, then ';', then control type; LayoutModified applies it to the
  // columns.
  grid->ControlType()->Add(u"CORP_NAME;URL-Link");
  grid->LayoutModified();
  openEditor(u"CORP_NAME");
  EXPECT_FALSE(e->WordWrap()) << "a URL column never wraps";
}

// The setters take an empty mask as a deletion; a picture mask needs a data source, while the
// regex setter works on a grid without one.
TEST_F(QxEditor, TheMaskSettersNeedASourceForPicturesAndDeleteWithAnEmptyMask) {
  customers(2);
  grid = makeGrid();
  grid->SetPictureMask(u"CORP_ID", u"###");
  ASSERT_EQ(grid->PictureMasks()->Count(), 1);
  grid->SetPictureAutoFill(u"CORP_ID", false);
  grid->SetPictureAutoFill(u"CITY", false);
  // Turning auto-fill off for CITY, which has no mask, adds no entry; only the existing CORP_ID
  // entry changes.
  EXPECT_EQ(grid->PictureMasks()->Count(), 1) << "no entry made for a field without one";
  String mask;
  // fill starts true and use starts false, so the values read back show what the getter wrote.
  bool fill = true, use = false;
  qxGetPictureMask(grid, u"CORP_ID", false, mask, fill, use);
  EXPECT_EQ(mask, u"###");
  EXPECT_FALSE(fill);
  EXPECT_TRUE(use);
  grid->SetPictureMask(u"CORP_ID", String());
  EXPECT_EQ(grid->PictureMasks()->Count(), 0);
  grid->SetDataSource(nullptr);
  grid->SetPictureMask(u"CORP_ID", u"###");
  EXPECT_EQ(grid->PictureMasks()->Count(), 0) << "without a source nothing";
  grid->SetRegex(u"CITY", u"[a-z]", false, u"");
  EXPECT_EQ(grid->RegexMasks()->Count(), 1);
  grid->SetRegex(u"CITY", String(), false, u"");
  EXPECT_EQ(grid->RegexMasks()->Count(), 0);
}

TEST_F(QxEditor, PasteCutAndDeleteShowWhetherTheTextNowPassesWhileTheCellMayChange) {
  shownGrid();
  grid->SetPictureMask(u"CORP_ID", u"###-####");
  TqxInplaceEdit* e = openEditor(u"CORP_ID");
  ASSERT_NE(e, nullptr);
  cds->Edit();  // as after the first key typed into the cell
  enum Action { Paste, Cut, Delete };
  struct Case {
    const char* Name;
    String Before;
    Integer SelStart, SelLength;
    Action What;
    String Clip;
    String After;
    bool Valid;
  };
  // Tracing the cut cases: a selection of 4 at 0 removes "123-" and leaves "4567", which fails;
  // removing the x at 8 restores "123-4567", which passes.
  const Case cases[] = {
      {"a paste that spoils the value", u"123-4567", 8, 0, Paste, u"x", u"123-4567x", false},
      {"a paste that completes it", u"123-456", 7, 0, Paste, u"7", u"123-4567", true},
      {"a cut that mends it", u"123-4567x", 8, 1, Cut, u"", u"123-4567", true},
      {"a cut that spoils it", u"123-4567", 0, 4, Cut, u"", u"4567", false},
      {"Delete that mends it", u"123-4567x", 8, 0, Delete, u"", u"123-4567", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The clipboard is set only for cases that bring text to paste.
    if (!c.Clip.empty()) Clipboard()->SetAsText(c.Clip);
    e->SetText(c.Before);
    e->SetSelStart(c.SelStart);
    e->SetSelLength(c.SelLength);
    // Clearing the log first means only reports caused by this one action are counted.
    log.Results.clear();
    if (c.What == Paste) SendMessage(e->Handle(), WM_PASTE, 0, 0);
    if (c.What == Cut) SendMessage(e->Handle(), WM_CUT, 0, 0);
    if (c.What == Delete) key(VK_DELETE);
    EXPECT_EQ(e->Text(), c.After);
    // The picture's check and the display each report the same result.
    ASSERT_FALSE(log.Results.empty());
    // Every logged result must equal Valid: the count of matches has to equal the size.
    EXPECT_EQ(std::count(log.Results.begin(), log.Results.end(), c.Valid), std::ssize(log.Results));
  }

  // A cell that may not change shows nothing new for a paste or a cut.
  grid->SetReadOnly(true);
  // On a read-only grid, paste and cut must cause no check at all.
  log.Results.clear();
  SendMessage(e->Handle(), WM_PASTE, 0, 0);
  SendMessage(e->Handle(), WM_CUT, 0, 0);
  EXPECT_TRUE(log.Results.empty());
  cds->Cancel();
}
