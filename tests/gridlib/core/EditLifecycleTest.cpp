// The editing lifecycle: validation of the entered cell (the events, the
// checker, undo, a refused value, the balloon), wide validation, the end
// of an edit and its posted report, focus with AlwaysEdit, the editors'
// WM_COMMAND and Space over disjunct cells.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"

namespace {

// Logs the grid's own validation and entry virtuals beside the events.
class TLifeGrid : public TProbeVynGrid {
 public:
  using TProbeVynGrid::CellsChanged;
  using TProbeVynGrid::MoveColRow;
  using TProbeVynGrid::TProbeVynGrid;
  // When true, CanClickCell denies every cell after the base class has decided, so it can only
  // take permission away, never give it; the AlwaysEdit focus test uses it to keep the editor from
  // reopening.
  bool Refuse = false;
  // Added to the entry's line of the log when set.
  std::function<std::string()> EntryNote;
  // Logs before handing on to the base class, so the log line comes ahead of anything the base
  // implementation triggers.
  void CellValidated(Integer ACol, Integer ARow) override {
    Log.push_back("validated " + std::to_string(ACol) + "," + std::to_string(ARow));
    TProbeVynGrid::CellValidated(ACol, ARow);
  }
  // The note is evaluated at the moment of entry, so it records what the cell holds then; the
  // first test uses it to show that the new text is already stored when the current cell is
  // entered again.
  void CellEntered(Integer ACol, Integer ARow) override {
    Log.push_back("entered " + std::to_string(ACol) + "," + std::to_string(ARow) + (EntryNote ? EntryNote() : ""));
    TProbeVynGrid::CellEntered(ACol, ARow);
  }
  void CanClickCell(Integer ACol, Integer ARow, bool& Allow) override {
    TProbeVynGrid::CanClickCell(ACol, ARow, Allow);
    if (Refuse) Allow = false;
  }

 protected:
  // A plain edit is marked as it opens (what the editor choice does for
  // the plain kinds), so that these tests hold before and after it.
  bool CanShowEditor() override {
    // Only when the base class agrees to show an editor and no special editor is set are EditMode
    // and FEditing switched on; a special editor's state is left as the base class made it.
    const bool shows = TProbeVynGrid::CanShowEditor();
    if (shows && !GridStateOf(*this).FSpecialEditor) {
      GridStateOf(*this).EditMode = true;
      GridStateOf(*this).FEditing = true;
    }
    return shows;
  }
};

// Records each change the grid registers.
class TRecordingUndo : public TVynGridUndoRedo {
 public:
  using TVynGridUndoRedo::TVynGridUndoRedo;
  // One entry per registered change, as "col,row old->new", for example "3,2 3,2->!ABC" when the
  // checker both corrects and marks.
  std::vector<std::string> Changes;
  // Records the change, then forwards it, so the grid's own undo list is still filled.
  void RegisterChange(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue) override {
    Changes.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + Text(OldValue) + "->" + Text(NewValue));
    TVynGridUndoRedo::RegisterChange(ACol, ARow, OldValue, NewValue);
  }
};

// Corrects to upper case and marks with a leading '!'.
class TShoutingChecker : public TVynStringGridCheck {
 public:
  using TVynStringGridCheck::TVynStringGridCheck;
  // Shifts only the ASCII letters a to z down by 32 to A to Z and leaves every other character as
  // it is, so "abc" becomes "ABC" and "1,a" becomes "1,A".
  String Correct(Integer, Integer, const String& Value) override {
    String s = Value;
    for (Char& c : s)
      if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - 32);
    return s;
  }
  // Prefixes '!' to whatever it is given, so a corrected "ABC" comes out as "!ABC".
  String MarkError(Integer, Integer, const String& Value) override { return u"!" + Value; }
};

// Copies the balloon record sent to a control while it is hooked.
class TBalloonCatcher : public TObject {
 public:
  // Keeps the control's current window procedure and puts Hooked in its place; the destructor
  // writes it back, so the control must still exist when the catcher goes, which is why the
  // balloon test scopes it inside each case.
  explicit TBalloonCatcher(TControl* c) : control_(c), saved_(c->WindowProc) {
    c->WindowProc = TWndMethod(this, &TBalloonCatcher::Hooked);
  }
  ~TBalloonCatcher() override { control_->WindowProc = saved_; }
  // Number of EM_SHOWBALLOONTIP messages seen; Icon stays -1 while none has arrived.
  Integer Count = 0;
  String Title, TextShown;
  int Icon = -1;

 private:
  // Copies title, text and icon from each balloon request, taking a null pointer as an empty
  // string, and always passes every message on to the saved procedure so the control keeps
  // behaving normally.
  void Hooked(TMessage& m) {
    if (m.Msg == EM_SHOWBALLOONTIP) {
      // For EM_SHOWBALLOONTIP the LParam points to an EDITBALLOONTIP record.
      const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(m.LParam);
      ++Count;
      Title = tip->pszTitle ? String(tip->pszTitle) : String();
      TextShown = tip->pszText ? String(tip->pszText) : String();
      Icon = tip->ttiIcon;
    }
    saved_(m);
  }
  TControl* control_;
  TWndMethod saved_;
};

// Each test builds its own form through the fixture; tests with several cases delete that form at
// the end of each case so the next one starts fresh.
class EditLifecycleTest : public CoreFixture {
 protected:
  // A shown, focused grid of 5 x 10 with goEditing, every cell "c,r".
  TLifeGrid* editing(Integer rows = 10) {
    form = newForm(420, 270);
    auto* g = new TLifeGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 250);
    g->SetColCount(5);
    g->SetRowCount(rows);
    // Only the first ten rows get text even when far more rows exist; a single digit character per
    // column and row keeps the text "c,r" right for these rows.
    for (Integer r = 0; r < std::min<Integer>(rows, 10); ++r)
      for (Integer c = 0; c < 5; ++c) g->SetCells(c, r, String(u"") + Char(u'0' + c) + u"," + Char(u'0' + r));
    g->SetOptions(g->Options() + goEditing);
    show(form);
    // Focus is given and the message queue pumped so the grid is ready for keys.
    g->SetFocus();
    pump();
    return g;
  }
  // Makes (c, r) current and opens the editor there, as F2 does.
  void openAt(TLifeGrid* g, Integer c, Integer r) {
    g->SetCol(c);
    g->SetRow(r);
    // F2 goes through the fixture's key routine, so the editor opens the same way a user's key
    // would open it.
    key(VK_F2);
    ASSERT_TRUE(g->EditorMode());
    ASSERT_TRUE(GridStateOf(*g).FEditing);
    // The log is cleared here so tests see only what happens after the editor is open.
    g->Log.clear();
  }
};

TEST_F(EditLifecycleTest, OneEditReportsInOrderAndTheCellDoneAfterTheQueue) {
  TLifeGrid* g = editing();
  std::vector<std::string>& log = g->Log;
  // The handler records both the offered value and what the cell holds at that moment, showing
  // that the cell still has its old text while it is validated.
  auto v = Handle(g->OnCellValidate, [&](TObject*, Integer c, Integer r, String& value, bool&) {
    log.push_back("validate " + std::to_string(c) + "," + std::to_string(r) + " " + Text(value) + " cell " +
                  Text(g->Cells(c, r)));
  });
  // Reads cell (2,3) when the change is reported; the expected log shows that it still holds the
  // old text at that point.
  auto ch = Handle(g->OnCellsChanged,
                   [&](TObject*, TGridRect) { log.push_back("cells changed cell " + Text(g->Cells(2, 3))); });
  auto done = Handle(g->OnEditingDone, [&](TObject*) { log.push_back("editing done"); });
  auto cell = Handle(g->OnEditCellDone, [&](TObject*, Integer c, Integer r) {
    log.push_back("edit cell done " + std::to_string(c) + "," + std::to_string(r));
  });
  openAt(g, 2, 3);
  // Set only around ValidateCell, so only the entry made during validation carries the note.
  g->EntryNote = [&] { return " cell " + Text(g->Cells(2, 3)); };
  EXPECT_TRUE(g->ValidateCell(u"new"));
  g->EntryNote = nullptr;
  // OnEditingDone fires at once, but the cell-level report is posted and comes only when the queue
  // is pumped.
  g->PostEditingDone(2, 3);
  // Snapshot of the log before the queue runs, to separate what happened synchronously from the
  // posted report.
  const std::vector<std::string> beforeQueue = log;
  pump();
  // Expected order: validation sees the old cell, the virtual follows, the change is reported
  // while the cell is still old, then the cell holds "new" when entered again, then editing done.
  EXPECT_EQ(beforeQueue, (std::vector<std::string>{"validate 2,3 new cell 2,3", "validated 2,3",
                                                   "cells changed cell 2,3", "entered 2,3 cell new", "editing done"}));
  // The posted report is the last thing logged, after the queue has been pumped.
  EXPECT_EQ(log.back(), "edit cell done 2,3");
  EXPECT_EQ(g->Cells(2, 3), u"new");
  EXPECT_FALSE(GridStateOf(*g).FEditing);
  EXPECT_FALSE(GridStateOf(*g).FValidating);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  // With no edit open, validation returns true and writes nothing, so the cell keeps "new".
  EXPECT_TRUE(g->ValidateCell(u"again")) << "no edit open: nothing happens";
  EXPECT_EQ(g->Cells(2, 3), u"new");
}

TEST_F(EditLifecycleTest, TypedTextIsWrittenLiveAndValidatedOnce) {
  TLifeGrid* g = editing();
  Integer validations = 0;
  auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool&) { ++validations; });
  openAt(g, 1, 1);
  // Each typed character reaches the cell while typing, so "xy" appended to "1,1" gives "1,1xy"
  // without any validation.
  type(u"xy");
  EXPECT_EQ(g->Cells(1, 1), u"1,1xy") << "each change reaches the cell while typing";
  // While FEditStart is set the live write is suppressed: the editor holds "1,1xyz" but the cell
  // keeps "1,1xy".
  GridStateOf(*g).FEditStart = true;
  type(u"z");
  EXPECT_EQ(g->Cells(1, 1), u"1,1xy") << "not while the editor is being filled";
  GridStateOf(*g).FEditStart = false;
  // Validating the editor's whole text stores "1,1xyz"; closing with Return afterwards adds no
  // second validation, so the count stays 1.
  EXPECT_TRUE(g->ValidateCell(g->InplaceEditor()->Text()));
  g->DoneInplaceEdit(VK_RETURN, {});
  EXPECT_EQ(validations, 1);
  EXPECT_EQ(g->Cells(1, 1), u"1,1xyz");
  EXPECT_FALSE(g->EditorMode());
  EXPECT_TRUE(g->Focused());
  // Closing the edit leaves the grid focused with FBlockFocus cleared.
  EXPECT_FALSE(GridStateOf(*g).FBlockFocus);
}

TEST_F(EditLifecycleTest, UnchangedValuesValidateOnlyWhenAskedAndNeverReportAChange) {
  struct Case {
    bool AlwaysValidate;
    const char16_t* Value;
    Integer Validates, Changes;
  } cases[] = {
      {false, u"1,1", 0, 0},
      {true, u"1,1", 1, 0},
      {false, u"other", 1, 1},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    g->SetAlwaysValidate(c.AlwaysValidate);
    Integer validates = 0, changes = 0;
    auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool&) { ++validates; });
    auto ch = Handle(g->OnCellsChanged, [&](TObject*, TGridRect) { ++changes; });
    openAt(g, 1, 1);
    EXPECT_TRUE(g->ValidateCell(c.Value));
    EXPECT_EQ(validates, c.Validates) << Text(c.Value) << " always " << c.AlwaysValidate;
    EXPECT_EQ(changes, c.Changes) << Text(c.Value) << " always " << c.AlwaysValidate;
    EXPECT_EQ(g->Log.back(), "entered 1,1") << "the current cell is entered afresh in every case";
    // FNewCellText takes the offered value in every case, even when it equals the old text.
    EXPECT_EQ(GridStateOf(*g).FNewCellText, String(c.Value));
    // The grid counts as modified only when a change was reported.
    EXPECT_EQ(GridStateOf(*g).FGridModified, c.Changes > 0);
    delete form;
  }
}

// A refused value returns the current cell to (1,1), reopens the editor there and stores either
// the old text or, if the handler replaced the value, the replacement.
TEST_F(EditLifecycleTest, ARefusedValueReopensTheEditorOnTheOldCell) {
  struct Case {
    const char* Name;
    const char16_t* Replacement;  // what the handler makes of the value (null: left alone)
    const char16_t* Stored;
  } cases[] = {
      {"left as typed", nullptr, u"1,1"},
      {"replaced", u"fixed", u"fixed"},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    // With one fixed column, column 1 is the first editable column, and the edit is moved from it
    // to column 2.
    g->SetFixedCols(1);
    auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String& value, bool& valid) {
      valid = false;
      if (c.Replacement) value = c.Replacement;
    });
    openAt(g, 1, 1);
    // Cleared before the move so that entering column 2 records an unmodified state; it is then
    // set again so the refusal can be seen to restore the recorded value.
    GridStateOf(*g).FModified = false;
    g->MoveColRow(2, 1, true, true);  // the editor writes "1,1" back as the cell moves on
    GridStateOf(*g).FModified = true;
    // The refused value is checked against the cell that was left, not against the cell that is
    // current.
    EXPECT_FALSE(g->ValidateCell(u"bad"));
    EXPECT_EQ(g->Cells(1, 1), c.Stored) << c.Name;
    EXPECT_EQ(g->Col(), 1) << c.Name;
    EXPECT_TRUE(g->EditorMode()) << c.Name;
    EXPECT_EQ(g->InplaceEditor()->Text(), c.Stored) << c.Name;
    EXPECT_TRUE(GridStateOf(*g).FEditing) << c.Name;
    EXPECT_FALSE(GridStateOf(*g).FValidating) << c.Name;
    EXPECT_FALSE(GridStateOf(*g).FLastValidation) << c.Name;
    EXPECT_FALSE(GridStateOf(*g).FModified) << c.Name << ": the modified flag as it was when the cell was entered";
    // FNewCellText holds the handler's replacement if there was one, otherwise the typed "bad".
    EXPECT_EQ(GridStateOf(*g).FNewCellText, c.Replacement ? String(c.Replacement) : String(u"bad")) << c.Name;
    // Row 1 is flagged modified in both cases, even when the stored text is the old one.
    EXPECT_TRUE(g->GetRowModified(1)) << c.Name << ": the row is flagged for any value other than the old one";
    delete form;
  }
}

TEST_F(EditLifecycleTest, TheCheckerCorrectsBeforeTheHandlerAndMarksWhatIsStoredAndUndone) {
  struct Case {
    bool Correct, Mark;
    const char* Seen;    // what OnCellValidate gets
    const char* Stored;  // the cell and the undo item afterwards
  } cases[] = {
      {false, false, "abc", "abc"},
      {true, false, "ABC", "ABC"},
      {false, true, "abc", "!abc"},
      {true, true, "ABC", "!ABC"},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    // Checker and undo object are owned by the form and are freed with it at the end of each case.
    auto* checker = new TShoutingChecker(form);
    checker->SetAutoCorrect(c.Correct);
    checker->SetAutoMarkError(c.Mark);
    g->SetCellChecker(checker);
    auto* undo = new TRecordingUndo(form);
    g->SetUndoRedo(undo);
    std::string seen;
    auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String& value, bool&) { seen = Text(value); });
    openAt(g, 3, 2);
    EXPECT_TRUE(g->ValidateCell(u"abc"));
    EXPECT_EQ(seen, c.Seen);
    EXPECT_EQ(Text(g->Cells(3, 2)), c.Stored);
    // Exactly one undo item, from the cell's old text "3,2" to what was stored.
    EXPECT_EQ(undo->Changes, std::vector<std::string>{std::string("3,2 3,2->") + c.Stored});
    // Both are detached from the grid before the form that owns them is deleted.
    g->SetUndoRedo(nullptr);
    g->SetCellChecker(nullptr);
    delete form;
  }
}

// A refusal registers no undo item, reports no change and skips the CellValidated virtual
// entirely.
TEST_F(EditLifecycleTest, ARefusedValueIsNeitherRegisteredNorReported) {
  TLifeGrid* g = editing();
  auto* undo = new TRecordingUndo(form);
  g->SetUndoRedo(undo);
  Integer changes = 0;
  auto ch = Handle(g->OnCellsChanged, [&](TObject*, TGridRect) { ++changes; });
  auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool& valid) { valid = false; });
  openAt(g, 1, 1);
  EXPECT_FALSE(g->ValidateCell(u"bad"));
  EXPECT_TRUE(undo->Changes.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(std::count(g->Log.begin(), g->Log.end(), "validated 1,1"), 0);
  g->SetUndoRedo(nullptr);
}

TEST_F(EditLifecycleTest, ARefusalShowsTheInvalidEntryBalloonOnThePlainEditor) {
  struct Case {
    const char16_t *Title, *Body;
    TInvalidEntryIcon Icon;
    Integer Count;
    int SentIcon;
  } cases[] = {
      {u"Wrong", u"Digits only", TInvalidEntryIcon::ieError, 1, 3},
      {u"", u"Digits only", TInvalidEntryIcon::ieInfo, 1, 1},
      {u"Wrong", u"", TInvalidEntryIcon::ieNone, 1, 0},
      {u"", u"", TInvalidEntryIcon::ieWarning, 0, -1},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    g->SetInvalidEntryTitle(c.Title);
    g->SetInvalidEntryText(c.Body);
    g->SetInvalidEntryIcon(c.Icon);
    auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool& valid) { valid = false; });
    openAt(g, 1, 1);
    {
      // Hooked only while the refusal runs; the scope ends before the form, and with it the
      // editor, is deleted.
      TBalloonCatcher balloon(g->InplaceEditor());
      EXPECT_FALSE(g->ValidateCell(u"bad"));
      EXPECT_EQ(balloon.Count, c.Count) << Text(c.Title) << "/" << Text(c.Body);
      EXPECT_EQ(balloon.Icon, c.SentIcon);
      // Title and text are compared only when a balloon was actually sent.
      if (c.Count) {
        EXPECT_EQ(balloon.Title, String(c.Title));
        EXPECT_EQ(balloon.TextShown, String(c.Body));
      }
    }
    delete form;
  }
}

TEST_F(EditLifecycleTest, TheBalloonOfASpecialComboEditorGoesToItsEditField) {
  TLifeGrid* g = editing();
  g->SetInvalidEntryText(u"Pick one");
  auto* combo = new TComboBox(form);
  combo->SetParent(g);
  combo->HandleNeeded();
  COMBOBOXINFO info;
  // The combo's edit field is its own child window, found through GetComboBoxInfo, and is the
  // window the balloon must reach.
  ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
  ASSERT_NE(info.hwndItem, HWND(0));
  UiFixture::MessageSpy field(info.hwndItem);
  openAt(g, 1, 1);
  // The plain editor is hidden and the grid state set by hand, so the grid treats the combo as its
  // active special editor.
  g->HideEditor();
  GridStateOf(*g).FSpecialEditor = true;
  GridStateOf(*g).EditCtrl = combo;
  auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String& value, bool& valid) {
    valid = false;
    value = u"x";
  });
  EXPECT_FALSE(g->ValidateCell(u"bad"));
  // Exactly one balloon request reaches the combo's edit field.
  EXPECT_EQ(field.Only({EM_SHOWBALLOONTIP}).size(), 1u);
  // The hand-set state is undone so the grid no longer refers to the combo.
  GridStateOf(*g).EditCtrl = nullptr;
  GridStateOf(*g).FSpecialEditor = false;
}

TEST_F(EditLifecycleTest, ARaisingHandlerLeavesNoValidationRunning) {
  for (bool wide : {false, true}) {
    TLifeGrid* g = editing();
    // AdvanceOnEnter is switched on to show that a throwing handler does not leave it changed.
    g->Navigation()->SetAdvanceOnEnter(true);
    auto v = Handle(g->OnCellValidate,
                    [&](TObject*, Integer, Integer, String&, bool&) { throw std::runtime_error("handler"); });
    auto w = Handle(g->OnCellValidateWide,
                    [&](TObject*, Integer, Integer, WideString&, bool&) { throw std::runtime_error("handler"); });
    openAt(g, 2, 2);
    // The current cell becomes (2,3) while the editor is open; even when the handler throws, that
    // cell is entered again.
    g->SetRow(3);
    // The exception propagates out of whichever validation runs; only the matching handler is
    // called.
    if (wide) EXPECT_THROW(g->ValidateCellWide(u"bad"), std::runtime_error);
    else EXPECT_THROW(g->ValidateCell(u"bad"), std::runtime_error);
    EXPECT_FALSE(GridStateOf(*g).FValidating) << "wide " << wide;
    EXPECT_EQ(g->Log.back(), "entered 2,3") << "wide " << wide;
    EXPECT_TRUE(g->Navigation()->AdvanceOnEnter()) << "wide " << wide;
    delete form;
  }
}

TEST_F(EditLifecycleTest, WideValidationStoresReportsOrRestoresTheWideText) {
  // Both texts are put into the grid's stored form for wide text, so the cell set below counts as
  // a wide cell.
  const String oldWide = EncodeUnicodeText(u"\u7532");
  const String newWide = EncodeUnicodeText(u"\u4E2D");
  struct Case {
    const char* Name;
    bool AlwaysValidate, Valid;
    const char16_t* Value;  // the editor's text; null: the text recorded when the cell was entered
    Integer Validates, Changes;
    const char16_t* Stored;
  } cases[] = {
      {"unchanged", false, true, nullptr, 0, 0, oldWide.c_str()},
      {"unchanged, always validated", true, true, nullptr, 1, 0, oldWide.c_str()},
      {"changed", false, true, u"\u4E2D", 1, 1, newWide.c_str()},
      {"refused", false, false, u"\u4E2D", 1, 0, oldWide.c_str()},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    g->SetCells(1, 1, oldWide);
    ASSERT_TRUE(g->IsWideCell(1, 1));
    g->SetAlwaysValidate(c.AlwaysValidate);
    Integer validates = 0, changes = 0;
    auto v = Handle(g->OnCellValidateWide, [&](TObject*, Integer col, Integer row, WideString&, bool& valid) {
      EXPECT_EQ(col, 1);
      EXPECT_EQ(row, 1);
      ++validates;
      valid = c.Valid;
    });
    auto ch = Handle(g->OnCellsChanged, [&](TObject*, TGridRect) { ++changes; });
    openAt(g, 1, 1);
    g->CellEntered(1, 1);  // the text it has now, as when the editor opened on it
    g->Log.clear();
    // Without a given value the text recorded at entry is offered, which counts as unchanged.
    const WideString value = c.Value ? WideString(c.Value) : GridStateOf(*g).FOldCellTextWide;
    EXPECT_EQ(g->ValidateCellWide(value), c.Valid) << c.Name;
    EXPECT_EQ(validates, c.Validates) << c.Name;
    EXPECT_EQ(changes, c.Changes) << c.Name;
    // Compared after decoding, so the check is on the wide characters rather than on the stored
    // form.
    EXPECT_EQ(DecodeUnicodeText(g->GetWideCell(1, 1)), DecodeUnicodeText(c.Stored)) << c.Name;
    if (!c.Valid) {
      EXPECT_EQ(g->Cells(1, 1), oldWide) << c.Name << ": a refusal puts back the stored text as it was";
    }
    EXPECT_FALSE(GridStateOf(*g).FValidating) << c.Name;
    // FEditing stays on only after a refusal, which reopens the edit.
    EXPECT_EQ(GridStateOf(*g).FEditing, !c.Valid) << c.Name << ": a refusal reopens the edit";
    EXPECT_EQ(g->Log.back(), "entered 1,1") << c.Name;
    delete form;
  }
}

TEST_F(EditLifecycleTest, EditCellDoneSwitchesEditingOffOnlyForDoubleClickEditing) {
  for (bool dblClickOnly : {false, true}) {
    TLifeGrid* g = editing();
    std::vector<std::string> log;
    auto done = Handle(g->OnEditingDone, [&](TObject*) { log.push_back("editing done"); });
    auto cell = Handle(g->OnEditCellDone, [&](TObject*, Integer c, Integer r) {
      log.push_back("cell done " + std::to_string(c) + "," + std::to_string(r));
    });
    // Switched on once the editor is open: moving onto a cell with it on
    // takes goEditing out, so F2 would open nothing.
    openAt(g, 3, 4);
    g->MouseActions()->SetEditOnDblClickOnly(dblClickOnly);
    // OnEditingDone is logged at once and EditMode is cleared; the cell-level report waits for the
    // queue.
    g->PostEditingDone(3, 4);
    EXPECT_EQ(log, std::vector<std::string>{"editing done"});
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    pump();
    // Closing the plain editor there takes its focus, and every focus loss
    // of the editor reports its edit done once more.
    const std::vector<std::string> once{"editing done", "cell done 3,4"};
    std::vector<std::string> expected = once;
    // With double-click-only editing the pair "editing done", "cell done 3,4" appears twice.
    if (dblClickOnly) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(log, expected) << "double-click only " << dblClickOnly;
    // Only double-click-only editing takes goEditing out of the options and leaves the editor
    // closed.
    EXPECT_EQ(g->Options().Contains(goEditing), !dblClickOnly) << "double-click only " << dblClickOnly;
    EXPECT_EQ(g->EditorMode(), !dblClickOnly) << "double-click only " << dblClickOnly;
    delete form;
  }
}

TEST_F(EditLifecycleTest, FocusComingBackReopensTheEditorWithAlwaysEdit) {
  struct Case {
    const char* Name;
    bool AlwaysEdit, Clickable;
    bool Opens;
  } cases[] = {
      {"always edit", true, true, true},
      {"without always edit", false, true, false},
      {"cell may not be clicked", true, false, false},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(0, 252, 100, 16);
    openAt(g, 1, 2);
    // Hidden without being freed, so it exists when focus comes back to the grid.
    g->HideInplaceEdit();  // the plain editor exists from now on
    g->Navigation()->SetAlwaysEdit(c.AlwaysEdit);
    // With Refuse set, CanClickCell denies the cell, which keeps the editor shut even with
    // AlwaysEdit on.
    g->Refuse = !c.Clickable;
    // Focus goes to the other edit and back to the grid; only the return should decide whether the
    // editor opens.
    other->SetFocus();
    pump();
    ASSERT_FALSE(g->EditorMode());
    g->SetFocus();
    pump();
    EXPECT_EQ(g->EditorMode(), c.Opens) << c.Name;
    delete form;
  }
}

TEST_F(EditLifecycleTest, BeforeTheFirstEditFocusOpensTheEditorOnlyOverACombo) {
  struct Case {
    const char* Name;
    bool Combo, DirectEdit;
    bool Opens;
  } cases[] = {
      {"combo cell", true, false, true},
      {"plain cell", false, false, false},
      {"combo cell with direct editing", true, true, false},
  };
  for (const Case& c : cases) {
    form = newForm(420, 290);
    auto* other = new TEdit(form);  // first in the tab order: it has the focus when the form shows
    other->SetParent(form);
    other->SetBounds(0, 260, 100, 20);
    auto* g = new TLifeGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 250);
    g->SetOptions(g->Options() + goEditing);
    g->Navigation()->SetAlwaysEdit(true);
    g->MouseActions()->SetDirectEdit(c.DirectEdit);
    // Reports a combo for every cell or for none, according to the case.
    auto combo = Handle(g->OnHasComboBox, [&](TObject*, Integer, Integer, bool& has) { has = c.Combo; });
    show(form);
    other->SetFocus();
    pump();
    // Before the grid first gets focus no in-place editor exists at all.
    ASSERT_EQ(g->InplaceEditor(), nullptr) << c.Name;
    g->SetFocus();
    pump();
    EXPECT_EQ(g->EditorMode(), c.Opens) << c.Name;
    delete form;
  }
}

TEST_F(EditLifecycleTest, SpaceSelectsWholeDisjunctCellsFarDownTheGrid) {
  // 70000 rows take the rows well past the 16-bit range; only the first ten get text.
  TLifeGrid* g = editing(70000);
  // Editing is off and range selection on, so Space selects cells instead of opening an editor.
  g->SetOptions(g->Options() - goEditing + goRangeSelect);
  g->MouseActions()->SetDisjunctCellSelect(true);
  g->SetCol(2);
  g->SetRow(65537 + 3);  // 3 in the low 16 bits
  key(VK_SPACE);
  // The cell is listed under its full row number.
  EXPECT_TRUE(g->IsDisjunctCellSelected(2, 65540));
  EXPECT_FALSE(g->IsDisjunctCellSelected(2, 3)) << "no row packed into 16 bits";
  g->SetRow(69999);
  // With Ctrl the current cell is added and the earlier one stays.
  key(VK_SPACE, {ssCtrl});
  EXPECT_TRUE(g->IsDisjunctCellSelected(2, 65540)) << "Ctrl adds to the cells";
  EXPECT_TRUE(g->IsDisjunctCellSelected(2, 69999));
  key(VK_SPACE, {ssCtrl});
  EXPECT_FALSE(g->IsDisjunctCellSelected(2, 69999)) << "and toggles a listed one off";
  // Without Ctrl the list starts afresh with only the current cell, so one cell remains.
  key(VK_SPACE);
  EXPECT_EQ(g->SelectedCells()->Count(), 1) << "without Ctrl the cells start afresh";
  // A 2 x 2 selection: its other three cells join.
  g->SetCol(1);
  g->SetRow(10);
  // Shift with the arrows extends the selection from (1,10) to (2,11); Space then lists all four
  // cells and drops the one listed before.
  key(VK_RIGHT, {ssShift});
  key(VK_DOWN, {ssShift});
  key(VK_SPACE);
  EXPECT_EQ(g->SelectedCells()->Count(), 4);
  for (auto [c, r] : {std::pair{1, 10}, {2, 10}, {1, 11}, {2, 11}})
    EXPECT_TRUE(g->IsDisjunctCellSelected(c, r)) << c << "," << r;
  bool refuse = true;
  // While refuse is true the handler denies every cell, so Space adds nothing at (3,11).
  auto sel = Handle(g->OnSelectCell, [&](TObject*, Integer, Integer, bool& can) { can = !refuse; });
  g->SetCol(3);
  refuse = true;
  key(VK_SPACE);
  EXPECT_FALSE(g->IsDisjunctCellSelected(3, 11)) << "OnSelectCell refused the cell";
}

TEST_F(EditLifecycleTest, ComboEditorNotificationsReachTheComboEvents) {
  TLifeGrid* g = editing();
  auto* combo = new TComboBox(form);
  combo->SetParent(g);
  // Its address marks the second item, so the object report can tell it apart from none or another
  // object.
  TObject tag;
  combo->Items()->Add(u"red");
  combo->Items()->AddObject(u"green", &tag);
  combo->HandleNeeded();
  // Set by hand so a WM_COMMAND from this combo is taken as coming from the grid's combo editor.
  GridStateOf(*g).EditCombo = combo;
  g->SetCol(2);
  g->SetRow(3);
  std::vector<std::string> log;
  auto change = Handle(g->OnComboChange, [&](TObject*, Integer c, Integer r, Integer i, String s) {
    log.push_back("change " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(i) + " " + Text(s));
  });
  auto object = Handle(g->OnComboObjectChange, [&](TObject*, Integer, Integer, Integer i, String, TObject* o) {
    log.push_back("object " + std::to_string(i) + (o == &tag ? " tag" : o ? " other" : " none"));
  });
  auto closeUp = Handle(g->OnComboCloseUp, [&](TObject*, Integer r, Integer c) {
    log.push_back("close up row " + std::to_string(r) + " col " + std::to_string(c));
  });
  // Sends the notification code in the high word of WParam and the combo's handle in LParam, as a
  // child control does.
  auto send = [&](Word code) {
    SendMessage(g->Handle(), WM_COMMAND, MAKEWPARAM(0, code), static_cast<LPARAM>(combo->Handle()));
  };
  combo->SetItemIndex(1);
  send(CBN_SELCHANGE);
  // A selection change reports the column, row, index and text, then the object attached to that
  // item.
  EXPECT_EQ(log, (std::vector<std::string>{"change 2,3 1 green", "object 1 tag"}));
  log.clear();
  combo->SetItemIndex(-1);
  combo->SetTextProp(u"typed");
  send(CBN_EDITCHANGE);
  // With no item selected the index is -1 and the object none; the edit change is reported a
  // second time by the typing path.
  EXPECT_EQ(log, (std::vector<std::string>{"change 2,3 -1 typed", "object -1 none", "change 2,3 -1 typed"}))
      << "an edit change is reported by the combo rule and again by the typing rule";
  log.clear();
  // With DirectComboClose on, a close-up reports the current row before the column, and the combo
  // shows the selected item's text.
  g->MouseActions()->SetDirectComboClose(true);
  combo->SetItemIndex(0);
  send(CBN_CLOSEUP);
  EXPECT_EQ(log, std::vector<std::string>{"close up row 3 col 2"});
  EXPECT_EQ(combo->Text(), u"red");
  // Cleared so the grid no longer refers to the combo.
  GridStateOf(*g).EditCombo = nullptr;
}

TEST_F(EditLifecycleTest, TheLiveWriteBackTakesTheTextOfTheKindsEditor) {
  struct Case {
    TEditorType Kind;
    const char* Source;  // "plain", "spin", "button" or "" (nothing written)
  } cases[] = {
      {TEditorType::edNormal, "plain"},   {TEditorType::edUpperCase, "plain"},
      {TEditorType::edSpinEdit, "spin"},  {TEditorType::edDateSpinEdit, "spin"},
      {TEditorType::edEditBtn, "button"}, {TEditorType::edFloatEditBtn, "button"},
      {TEditorType::edComboEdit, ""},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    auto* spin = new TEdit(form);
    spin->SetParent(g);
    spin->SetTextProp(u"from spin");
    auto* button = new TEdit(form);
    button->SetParent(g);
    button->SetTextProp(u"from button");
    // Each editor pointer gets an edit with its own text, so the cell shows which one was read.
    GridStateOf(*g).EditSpin = spin;
    GridStateOf(*g).EditBtn = button;
    openAt(g, 1, 1);
    g->InplaceEditor()->SetTextProp(u"from plain");
    // The kind is set after the editor opens, so opening itself is unaffected.
    GridStateOf(*g).EditControl = c.Kind;
    // "before" stays in the cell when the kind writes nothing, as for the combo kind.
    g->SetCells(1, 1, u"before");
    // The notification always comes from the plain editor's handle, so the text read depends only
    // on the kind.
    SendMessage(g->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(g->InplaceEditor()->Handle()));
    const std::string expected = *c.Source ? std::string("from ") + c.Source : std::string("before");
    EXPECT_EQ(Text(g->Cells(1, 1)), expected) << "kind " << static_cast<int>(c.Kind);
    GridStateOf(*g).EditSpin = nullptr;
    GridStateOf(*g).EditBtn = nullptr;
    GridStateOf(*g).EditControl = TEditorType::edNormal;
    delete form;
  }
}

TEST_F(EditLifecycleTest, CommandsOfOtherWindowsGoBackToThem) {
  TLifeGrid* g = editing();
  auto* button = new TEdit(form);
  button->SetParent(g);
  button->HandleNeeded();
  UiFixture::MessageSpy spy(button);
  // A command from a child window is sent back to that window with the same WParam, id 7 included.
  SendMessage(g->Handle(), WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), static_cast<LPARAM>(button->Handle()));
  ASSERT_EQ(spy.Only({WM_COMMAND}).size(), 1u);
  EXPECT_EQ(spy.Messages.front().WParam, MAKEWPARAM(7, BN_CLICKED));
  spy.Clear();
  // With LParam 0 no window is named, so nothing is sent back.
  SendMessage(g->Handle(), WM_COMMAND, MAKEWPARAM(7, 0), 0);
  EXPECT_TRUE(spy.Only({WM_COMMAND}).empty()) << "a menu command has no window to go back to";
}

TEST_F(EditLifecycleTest, ACustomLinksComboIsReadThroughItsWindow) {
  TLifeGrid* g = editing();
  auto* combo = new TComboBox(form);
  combo->SetParent(g);
  combo->Items()->Add(u"one");
  combo->Items()->Add(u"two");
  combo->HandleNeeded();
  g->SetCol(3);
  g->SetRow(2);
  // A custom kind with a combo control set is read through the combo's window.
  GridStateOf(*g).EditControl = TEditorType::edCustom;
  GridStateOf(*g).EditCtrl = combo;
  std::vector<std::string> log;
  auto change = Handle(g->OnComboChange, [&](TObject*, Integer c, Integer r, Integer i, String s) {
    log.push_back(std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(i) + " " + Text(s));
  });
  auto send = [&] {
    SendMessage(g->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), static_cast<LPARAM>(combo->Handle()));
  };
  combo->SetItemIndex(1);
  send();
  combo->SetItemIndex(-1);
  send();
  // With no item selected the index is -1 and the text empty.
  EXPECT_EQ(log, (std::vector<std::string>{"3,2 1 two", "3,2 -1 "}));
  GridStateOf(*g).EditCtrl = nullptr;
  GridStateOf(*g).EditControl = TEditorType::edNormal;
}

TEST_F(EditLifecycleTest, AKeyThatEndsAnEditMovesOnThroughTheGrid) {
  struct Case {
    Word Key;
    bool Tabs;
    Integer Col, Row;
  } cases[] = {
      {VK_DOWN, false, 2, 3},   {VK_UP, false, 2, 1},     {VK_RIGHT, false, 3, 2},
      {VK_TAB, true, 3, 2},     {VK_RETURN, false, 2, 2},  // no advance without AdvanceOnEnter
      {VK_ESCAPE, false, 2, 2},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing();
    // Tabs are enabled only for the Tab case.
    if (c.Tabs) g->SetOptions(g->Options() + goTabs);
    g->Navigation()->SetAlwaysEdit(true);
    openAt(g, 2, 2);
    g->DoneInplaceEdit(c.Key, {});
    EXPECT_EQ(g->Col(), c.Col) << "key " << c.Key;
    EXPECT_EQ(g->Row(), c.Row) << "key " << c.Key;
    // Tab goes on through the grid's Tab advance, whose click opens the
    // next cell's editor; the other keys leave the editor closed.
    EXPECT_EQ(g->EditorMode(), c.Tabs) << "key " << c.Key;
    // FEditing follows the editor: on only after Tab.
    EXPECT_EQ(GridStateOf(*g).FEditing, c.Tabs) << "key " << c.Key;
    EXPECT_TRUE(g->Focused()) << "key " << c.Key;
    EXPECT_FALSE(GridStateOf(*g).FBlockFocus) << "key " << c.Key;
    // Ending the edit leaves AlwaysEdit switched on for every key.
    EXPECT_TRUE(g->Navigation()->AlwaysEdit()) << "key " << c.Key;
    delete form;
  }
}

TEST_F(EditLifecycleTest, DownOnTheLastRowAppendsARowOnlyWhenAsked) {
  for (bool append : {false, true}) {
    TLifeGrid* g = editing();
    g->Navigation()->SetAppendOnArrowDown(append);
    const Integer rows = g->RowCount();
    // The editor opens on the last row, rows - 1, which is 9 with the default ten rows.
    openAt(g, 2, rows - 1);
    g->DoneInplaceEdit(VK_DOWN, {});
    EXPECT_EQ(g->RowCount(), rows + (append ? 1 : 0)) << "append " << append;
    // When appending, the new row, whose index equals the old row count, becomes current.
    EXPECT_EQ(g->Row(), append ? rows : rows - 1) << "append " << append;
    delete form;
  }
}

TEST_F(EditLifecycleTest, ArrowKeysOpenTheEditorWithAlwaysEditAndEndTheSearch) {
  struct Case {
    bool AlwaysEdit;
    Word Key;
    bool Opens, Clears;
  } cases[] = {
      {true, VK_DOWN, true, true},   {false, VK_DOWN, false, true}, {true, VK_NEXT, false, true},
      {true, VK_HOME, false, false}, {true, VK_F5, false, false},
  };
  for (const Case& c : cases) {
    TLifeGrid* g = editing(40);
    g->Navigation()->SetAlwaysEdit(c.AlwaysEdit);
    // A preset search text makes it visible whether the key clears it.
    GridStateOf(*g).SearchInc = u"AB";
    // The key goes to the grid itself, with no editor open beforehand.
    key(c.Key);
    EXPECT_EQ(g->EditorMode(), c.Opens) << "key " << c.Key << " always edit " << c.AlwaysEdit;
    EXPECT_EQ(GridStateOf(*g).SearchInc.empty(), c.Clears) << "key " << c.Key;
    delete form;
  }
}

TEST_F(EditLifecycleTest, EllipsisAndDropDownButtonsAskTheirEvents) {
  TLifeGrid* g = editing();
  g->SetCol(3);
  g->SetRow(4);
  String result;
  // Without a handler the result is simply the text passed in.
  g->EllipsClick(u"in", result);
  EXPECT_EQ(result, u"in") << "without a handler the text stays";
  auto e = Handle(g->OnEllipsClick, [&](TObject*, Integer c, Integer r, String& s) {
    // The handler appends the current column and row digits, so "in" at (3,4) becomes "in 34".
    s = s + u" " + String(1, Char(u'0' + c)) + String(1, Char(u'0' + r));
  });
  g->EllipsClick(u"in", result);
  EXPECT_EQ(result, u"in 34");
  std::vector<std::string> log;
  auto h = Handle(g->OnDropDownHeaderButtonClick, [&](TObject*, Integer c, Integer r, Integer b) {
    log.push_back("header " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(b));
  });
  auto f = Handle(g->OnDropDownFooterButtonClick, [&](TObject*, Integer c, Integer r, Integer b) {
    log.push_back("footer " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(b));
  });
  // Both buttons report the current cell and the button number they were given, here with no
  // sender.
  g->DropDownHeaderButtonClick(nullptr, 1);
  g->DropDownFooterButtonClick(nullptr, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"header 3,4 1", "footer 3,4 2"}));
}

}  // namespace

TEST_F(EditLifecycleTest, AFormClosedOrFreedWhileItsEditorHoldsARefusedValueGoesQuietly) {
  enum class End { Hidden, Freed };
  for (End end : {End::Hidden, End::Freed}) {
    const char* name = end == End::Hidden ? "hidden" : "freed";
    TLifeGrid* g = editing();
    auto v = Handle(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool& valid) { valid = false; });
    openAt(g, 1, 1);
    // Return triggers validation, and its refusal keeps the editor open with "bad".
    type(u"bad");
    key(VK_RETURN);
    ASSERT_TRUE(g->EditorMode()) << name << ": the refusal keeps the editor open";
    // Number of dialogs before the form goes, to check that closing it shows no error.
    const size_t dialogs = dialogLog().size();
    if (end == End::Hidden) {
      EXPECT_NO_THROW({
        form->Hide();
        pump();
      }) << name;
      // Hiding the form with the refused text still in the editor leaves the cell's old text.
      EXPECT_EQ(g->Cells(1, 1), u"1,1") << name << ": the refused value is not stored";
      EXPECT_FALSE(GridStateOf(*g).FValidating) << name;
    }
    EXPECT_NO_THROW({
      delete form;
      pump();
    }) << name;
    // Cleared after deletion so the fixture's form pointer refers to no freed object.
    form = nullptr;
    EXPECT_EQ(dialogLog().size(), dialogs) << name << ": no error reaches the operator";
  }
}
