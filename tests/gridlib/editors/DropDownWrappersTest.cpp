// The grid's eight drop-down editors on a real grid: made as the library's
// factory makes them, opened by the grid's own show path, keys through the
// real input path, the grid's cells and events observed.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "GridWrappersFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Pairs a trace label with an editor kind so that, inside each loop, SCOPED_TRACE names the kind a
// failure belongs to.
struct TKind {
  const char* Name;
  TEditorType Type;
};

// The eight drop-down kinds the per-kind tests loop over. Each of them must be mapped in editorOf,
// because an unmapped kind returns nullptr and fails the first test's ASSERT_NE.
const TKind kKinds[] = {
    {"track bar", TEditorType::edTrackbarDropDown},    {"memo", TEditorType::edMemoDropDown},
    {"calculator", TEditorType::edCalculatorDropDown}, {"time picker", TEditorType::edTimePickerDropDown},
    {"detail", TEditorType::edDetailDropDown},         {"grid", TEditorType::edGridDropDown},
    {"colour", TEditorType::edColorPickerDropDown},    {"image", TEditorType::edImagePickerDropDown},
};

class DropDownWrappersTest : public GridWrappersFixture {
 protected:
  // The editor of a kind, as the grid holds it.
  TWinControl* editorOf(TEditorType kind) {
    // Maps a kind to the grid's accessor for that editor; any other kind, such as edNormal, gives
    // nullptr.
    switch (kind) {
      case TEditorType::edTrackbarDropDown: return g->TrackbarDropDown();
      case TEditorType::edMemoDropDown: return g->MemoDropDown();
      case TEditorType::edCalculatorDropDown: return g->CalculatorDropDown();
      case TEditorType::edTimePickerDropDown: return g->TimePickerDropDown();
      case TEditorType::edDetailDropDown: return g->DetailPickerDropDown();
      case TEditorType::edGridDropDown: return g->GridDropDown();
      case TEditorType::edColorPickerDropDown: return g->ColorPickerDropDown();
      case TEditorType::edImagePickerDropDown: return g->ImagePickerDropDown();
      default: return nullptr;
    }
  }
  // The cast result is dereferenced without a null check, so every caller relies on the editor
  // deriving from TVynCustomDropDown.
  static TVynCustomDropDown* picker(TWinControl* e) { return DynCast<TVynCustomDropDown>(e); }
  // Counts only the WM_KEYDOWN messages for VK_TAB among those the spy recorded on the grid. The
  // Tab test expects exactly one, so a swallowed Tab fails and so does a doubled one.
  size_t postedTabs(const MessageSpy& spy) {
    return static_cast<size_t>(std::count_if(spy.Messages.begin(), spy.Messages.end(), [](const SpiedMessage& m) {
      return m.Msg == WM_KEYDOWN && m.WParam == VK_TAB;
    }));
  }
};

// A drop-down made with a plain form as owner is expected to throw EInvalidCast, because each kind
// takes its grid from its owner and a form is not a grid.
TEST_F(DropDownWrappersTest, EachEditorTakesItsGridFromItsOwnerAndTheFactoryMakesItWithItsSettings) {
  TForm* f = newForm();
  EXPECT_THROW(new TGridTrackbarDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridMemoDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridCalculatorDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridTimepickerDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridDetailPickerDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridGridDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridColorDropDown(f), EInvalidCast);
  EXPECT_THROW(new TGridImageDropDown(f), EInvalidCast);

  // edNormal is the default editor, so no cell opens a drop-down and each editor is checked as the
  // factory made it, not as opened.
  grid(TEditorType::edNormal);
  for (const TKind& k : kKinds) {
    SCOPED_TRACE(k.Name);
    TWinControl* e = editorOf(k.Type);
    ASSERT_NE(e, nullptr);
    // Every kind must expose the shared drop-down editor interface, which the grid's show path
    // works through.
    EXPECT_NE(dynamic_cast<IGridDropDownEditor*>(e), nullptr);
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(e->Parent(), g);
    EXPECT_EQ(e->Owner(), g);
    // GetClass looks the class up by its name in the class registry; nullptr means the kind was
    // never registered.
    EXPECT_NE(GetClass(e->ClassName()), nullptr) << "registered";
    // Every drop-down but the track bar takes the grid's XP style at once.
    const TZUVStyle style = picker(e)->GetComponentStyle();
    // The track bar's style is read but not compared.
    if (k.Type != TEditorType::edTrackbarDropDown) {
      EXPECT_EQ(style, TZUVStyle::tsWindowsXP);
    }
  }
  // Only six kind-specific interfaces are checked; the calculator and the time picker have none
  // here.
  EXPECT_NE(dynamic_cast<IGridTrackBarDropDown*>(g->TrackbarDropDown()), nullptr);
  EXPECT_NE(dynamic_cast<IGridMemoDropDown*>(g->MemoDropDown()), nullptr);
  EXPECT_NE(dynamic_cast<IGridDetailDropDown*>(g->DetailPickerDropDown()), nullptr);
  EXPECT_NE(dynamic_cast<IGridGridDropDown*>(g->GridDropDown()), nullptr);
  EXPECT_NE(dynamic_cast<IGridColorDropDown*>(g->ColorPickerDropDown()), nullptr);
  EXPECT_NE(dynamic_cast<IGridImageDropDown*>(g->ImagePickerDropDown()), nullptr);

  auto* track = static_cast<TGridTrackbarDropDown*>(g->TrackbarDropDown());
  EXPECT_EQ(track->Grid(), g);
  EXPECT_TRUE(track->WorkMode());
  EXPECT_FALSE(track->Forced());
  EXPECT_TRUE(track->EditorEnabled()) << "the track bar takes typing in the grid";
  EXPECT_TRUE(static_cast<TGridCalculatorDropDown*>(g->CalculatorDropDown())->EditorEnabled());
  // Fails if the default colour list is empty.
  EXPECT_GT(static_cast<TGridColorDropDown*>(g->ColorPickerDropDown())->Colors()->Count(), 0) << "the default colours";
}

// For every kind: Enter validates, ends and advances; a refusal keeps the
// editor open with the settled text selected; Up and Down validate and
// move; PgDn ends without validating or moving; Alt+Down opens the list
// and the edit goes on.
TEST_F(DropDownWrappersTest, TheKeysEndValidateAndMoveAsTheGridSays) {
  for (const TKind& k : kKinds) {
    SCOPED_TRACE(k.Name);
    // Rebuilds the grid with this kind as its default editor, so every kind starts from a fresh
    // grid on cell (1,1). The loop's end drops the old form first.
    grid(k.Type);
    TWinControl* e = editorOf(k.Type);
    // Enter advances one row down without opening the next cell's editor, so right after Enter the
    // test can expect EditMode to be false.
    g->Navigation()->SetAdvanceOnEnter(true);
    g->Navigation()->SetAdvanceAutoEdit(false);
    g->Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom);
    // Nothing is typed before Enter, yet a validation is expected, so the test relies on
    // AlwaysValidate calling the validator for an unchanged value.
    g->SetAlwaysValidate(true);
    std::vector<std::string> validated;
    bool refuse = false;
    // The handler records "col,row" on each call. With refuse set, it rejects the value and
    // replaces it with "7", which the editor is then expected to show fully selected.
    auto v = OnEvent(g->OnCellValidate, [&](TObject*, Integer c, Integer r, String& Value, bool& Valid) {
      validated.push_back(std::to_string(c) + "," + std::to_string(r));
      if (refuse) {
        Valid = false;
        Value = u"7";
      }
    });

    // Enter: validated on the cell, the edit ends, the grid advances.
    key(VK_F2);
    ASSERT_TRUE(open(e));
    key(VK_RETURN);
    EXPECT_THAT(validated, ::testing::ElementsAre("1,1"));
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_FALSE(e->Visible());
    // Enter on row 1 moves the current cell to row 2, top to bottom as set above.
    EXPECT_EQ(g->Row(), 2) << "advanced on Enter";
    EXPECT_TRUE(g->Focused());

    // A refusal: open, the settled text all selected, no advance.
    validated.clear();
    refuse = true;
    // Cleared first, so that setting it again can only come from the refused validation blocking
    // the advance.
    GridStateOf(*g).FNoAutoAdvance = false;
    key(VK_F2);
    key(VK_RETURN);
    // One validation, now on row 2, the cell reached by the earlier advance.
    EXPECT_EQ(validated.size(), 1u);
    EXPECT_TRUE(open(e));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(GridStateOf(*g).FNoAutoAdvance);
    auto* p = picker(e);
    EXPECT_GT(p->GetTextLen(), 0);
    EXPECT_EQ(p->SelStart(), 0);
    EXPECT_EQ(p->SelLength(), p->GetTextLen());
    // The settled text as it stands (the time picker shows it as a time).
    const char* shown = k.Type == TEditorType::edTimePickerDropDown ? "07:00:00" : "7";
    EXPECT_EQ(Text(p->GetText()), shown);
    // Reset before the arrow keys, so their validations pass and the grid can move.
    refuse = false;

    // Down validates, ends and moves one row (the colour picker only
    // moves: its arrows write nothing).
    validated.clear();
    // The editor is still open on row 2 after the refusal; Down ends the edit and lands on row 3.
    key(VK_DOWN);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(validated.size(), k.Type == TEditorType::edColorPickerDropDown ? 0u : 1u);
    key(VK_F2);
    // F2 reopens the editor on row 3, and Up ends the edit and goes back to row 2.
    key(VK_UP);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Row(), 2);

    // PgDn: ended, neither validated nor moved.
    validated.clear();
    key(VK_F2);
    ASSERT_TRUE(open(e));
    // VK_NEXT is PgDn.
    key(VK_NEXT);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_TRUE(validated.empty());
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);

    // Alt+Down opens the list; the edit goes on.
    key(VK_F2);
    key(VK_DOWN, {ssAlt});
    EXPECT_TRUE(p->DroppedDown());
    EXPECT_TRUE(open(e));
    key(VK_ESCAPE);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_FALSE(p->DroppedDown());
    // Drops this kind's form and clears the pointer, so the next grid(k.Type) builds a new one
    // rather than adding to the old.
    DropAllWindows();
    form = nullptr;
  }
}

TEST_F(DropDownWrappersTest, TabValidatesThenMovesWithGoTabsOrHandsOneTabToTheGrid) {
  for (const TKind& k : kKinds) {
    SCOPED_TRACE(k.Name);
    grid(k.Type);
    // With goTabs, Tab moves between the grid's cells instead of leaving the grid.
    g->SetOptions(g->Options() + goTabs);
    key(VK_F2);
    ASSERT_TRUE(open(editorOf(k.Type)));
    key(VK_TAB);
    // From (1,1), Tab lands on (2,1): one column right, same row.
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);
    // The grid opens the next cell's editor as its navigation says.
    if (GridStateOf(*g).EditMode) key(VK_ESCAPE);
    ASSERT_FALSE(GridStateOf(*g).EditMode);

    // Without goTabs, taken because a validation handler is assigned.
    g->SetOptions(g->Options() - goTabs);
    g->SetAlwaysValidate(true);
    // Back to column 1 with the grid focused, so F2 opens the same cell's editor as before.
    g->SetCol(1);
    g->SetFocus();
    Integer validations = 0;
    auto h = OnEvent(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool&) { ++validations; });
    key(VK_F2);
    ASSERT_TRUE(open(editorOf(k.Type)));
    // A second focusable control on the form, giving a Tab that leaves the grid somewhere to land.
    auto* next = new TEdit(form);
    next->SetParent(form);
    next->SetBounds(0, 220, 100, 21);
    // The spy is attached only after the editor is open, so it records just the Tab that reaches
    // the grid.
    MessageSpy spy(g);
    key(VK_TAB);
    // Runs the message queue, so the posted Tab is delivered before the checks.
    pump();
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(postedTabs(spy), 1u) << "the grid's own key handling sees one Tab";
    // The posted Tab reaches the form's navigation: the focus leaves the grid.
    EXPECT_TRUE(next->Focused());
  }
}

// Escape is the user's cancel: whatever the editor shows, the cell keeps
// its stored text, colour and image, and the grid takes the focus.
TEST_F(DropDownWrappersTest, EscapeLeavesTheCellExactlyAsItWas) {
  // Some cells hold text the kind cannot parse (no number, not a time). They check that Escape
  // never writes a parsed or defaulted value back.
  struct Case {
    const char* Name;
    TEditorType Type;
    String Cell;
  } cases[] = {
      {"empty track bar", TEditorType::edTrackbarDropDown, u""},
      {"calculator", TEditorType::edCalculatorDropDown, u"5"},
      {"calculator, no number", TEditorType::edCalculatorDropDown, u"n/a"},
      {"memo", TEditorType::edMemoDropDown, u"a\r\nb"},
      {"time picker", TEditorType::edTimePickerDropDown, u"not a time"},
      {"detail", TEditorType::edDetailDropDown, u"x"},
      {"grid", TEditorType::edGridDropDown, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid(c.Type);
    g->SetCells(1, 1, c.Cell);
    key(VK_F2);
    ASSERT_TRUE(open(editorOf(c.Type)));
    // The editor's text changed, typed where the kind takes free typing.
    if (c.Type == TEditorType::edTimePickerDropDown) {
      // The time picker's text is set through the interface's SetText rather than typed.
      dynamic_cast<IGridDropDownEditor*>(editorOf(c.Type))->SetText(u"10:00:00");
    } else {
      // Select all, then type "9", so the editor's text surely differs from the cell's.
      picker(editorOf(c.Type))->SelectAll();
      type(u"9");
    }
    // Cancelling over a cell text the kind cannot parse must not raise.
    EXPECT_NO_THROW(key(VK_ESCAPE));
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_FALSE(editorOf(c.Type)->Visible());
    EXPECT_TRUE(g->Focused());
    EXPECT_EQ(Text(g->Cells(1, 1)), Text(c.Cell));
    // No dialog may be shown, whether for the unparsable text or for the cancel.
    EXPECT_TRUE(dialogLog().empty());
  }

  // A colour cell: the colour moved to in the picker is not taken.
  grid(TEditorType::edColorPickerDropDown);
  // Both the brush colour and the text are checked after Escape, since both are part of a colour
  // cell.
  g->SetCellBrushColor(1, 1, clRed);
  g->SetCells(1, 1, u"red");
  key(VK_F2);
  auto* colour = static_cast<TGridColorDropDown*>(g->ColorPickerDropDown());
  ASSERT_TRUE(open(colour));
  colour->SetSelectedColor(clBlue);
  key(VK_ESCAPE);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->GetCellBrushColor(1, 1), clRed);
  EXPECT_EQ(Text(g->Cells(1, 1)), "red");

  // An image cell: the image moved to is not taken.
  grid(TEditorType::edImagePickerDropDown);
  auto* images = new TImageList(form);
  images->SetWidth(8);
  images->SetHeight(8);
  // Three 8x8 images make indices 0, 1 and 2 valid, so both the stored 1 and the picked 2 exist.
  for (int i = 0; i < 3; ++i) {
    auto* b = new TBitmap();
    b->SetSize(8, 8);
    images->Add(b, nullptr);
    b->Free();
  }
  g->SetGridImages(images);
  // Cell (1,1) holds image 1, which the picker is then expected to open on.
  g->AddImageIdx(1, 1, 1, TCellHAlign::haLeft, TCellVAlign::vaTop);
  key(VK_F2);
  auto* image = static_cast<TGridImageDropDown*>(g->ImagePickerDropDown());
  ASSERT_TRUE(open(image));
  EXPECT_EQ(image->ImageIndex(), 1);
  image->SetImageIndex(2);
  key(VK_ESCAPE);
  Integer kept = -1;
  // kept starts at -1, so if GetImageIdx writes nothing the check fails instead of passing by
  // chance.
  g->GetImageIdx(1, 1, kept);
  EXPECT_EQ(kept, 1);
  // Ended with Enter, the image moved to is taken.
  key(VK_F2);
  image->SetImageIndex(2);
  key(VK_RETURN);
  g->GetImageIdx(1, 1, kept);
  EXPECT_EQ(kept, 2);
}

TEST_F(DropDownWrappersTest, TheMemoWritesItsLinesWithoutATrailingLineBreak) {
  grid(TEditorType::edMemoDropDown);
  auto* memo = static_cast<TGridMemoDropDown*>(g->MemoDropDown());
  // First a line wider than the cell, shown before the editor has a
  // window: the edit line is cut, the lines are not.
  for (const String& cell : {String(u"a first line far wider than the cell\r\nsecond"), String(u"one"),
                             String(u"a\r\nb"), String(u"第一行\r\n\r\nlast")}) {
    SCOPED_TRACE(Text(cell));
    // Set before each text, so every iteration edits (1,1) wherever the previous Enter left the
    // current cell.
    g->SetCol(1);
    g->SetRow(1);
    g->SetCells(1, 1, cell);
    key(VK_F2);
    ASSERT_TRUE(open(memo));
    EXPECT_EQ(Text(memo->MemoText()), Text(cell));
    key(VK_RETURN);
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(Text(g->Cells(1, 1)), Text(cell)) << "the lines kept whole, nothing added";
  }
}

TEST_F(DropDownWrappersTest, TheCalculatorCompletesItsPendingOperationOnEnter) {
  TLocaleGuard locale;
  grid(TEditorType::edCalculatorDropDown);
  auto* calc = static_cast<TGridCalculatorDropDown*>(g->CalculatorDropDown());
  g->SetCells(1, 1, u"");
  String seen;
  auto v = OnEvent(g->OnCellValidate, [&](TObject*, Integer, Integer, String& Value, bool&) { seen = Value; });
  key(VK_F2);
  ASSERT_TRUE(open(calc));
  calc->SelectAll();
  // "2+3" leaves the addition pending. Enter must complete it, so both the validator and the cell
  // see 5, not 3 or the raw text.
  type(u"2+3");
  key(VK_RETURN);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  // StrToFloatDef gives -1 for text it cannot read, so a leftover "2+3" fails as -1 rather than as
  // 5.
  EXPECT_EQ(StrToFloatDef(seen, -1), 5.0) << Text(seen);
  EXPECT_EQ(StrToFloatDef(g->Cells(1, 1), -1), 5.0);
}

TEST_F(DropDownWrappersTest, WithTheColourListOpenTheArrowsStayWithThePicker) {
  grid(TEditorType::edColorPickerDropDown);
  auto* colour = static_cast<TGridColorDropDown*>(g->ColorPickerDropDown());
  key(VK_F2);
  key(VK_DOWN, {ssAlt});
  ASSERT_TRUE(colour->DroppedDown());
  // With the list dropped, Down, Up, Down move inside the list: the editor stays open, the list
  // stays dropped and the grid stays on row 1.
  for (Word k : {Word(VK_DOWN), Word(VK_UP), Word(VK_DOWN)}) {
    key(k);
    EXPECT_TRUE(open(colour));
    EXPECT_TRUE(colour->DroppedDown());
  }
  EXPECT_EQ(g->Row(), 1);
  // Enter ends the edit with the colour the list moved to (the list closes).
  g->SetCellBrushColor(1, 1, clWhite);
  key(VK_RETURN);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_FALSE(colour->DroppedDown());
  EXPECT_NE(colour->SelectedColor(), clWhite);
  EXPECT_EQ(g->GetCellBrushColor(1, 1), colour->SelectedColor());
  EXPECT_EQ(Text(g->Cells(1, 1)), Text(colour->GetSelectedColorText()));
  // With the list closed the same key ends the edit and moves.
  key(VK_F2);
  // Enter closed the list, so F2 reopens the editor without dropping it down.
  ASSERT_FALSE(colour->DroppedDown());
  key(VK_DOWN);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Row(), 2);
}

TEST_F(DropDownWrappersTest, TheMemoPutsTheCaretWhereTheCellWasClickedOnlyOnce) {
  grid(TEditorType::edMemoDropDown);
  // With both set, a single click on a cell is expected to open the memo with the caret under the
  // click.
  g->MouseActions()->SetDirectEdit(true);
  g->MouseActions()->SetCaretPositioning(true);
  g->SetCells(2, 1, u"abcd");
  auto* memo = static_cast<TGridMemoDropDown*>(g->MemoDropDown());
  // Opened by a key: the focus's own selection.
  g->SetCol(2);
  key(VK_F2);
  ASSERT_TRUE(open(memo));
  // The selection the focus makes when opened by a key, kept as the reference the later refocus
  // must match.
  const Integer keyStart = memo->SelStart(), keyLength = memo->SelLength();
  ASSERT_GT(keyLength, 0) << "the focus selects the text";
  key(VK_ESCAPE);

  const TRect r = g->CellRect(2, 1);
  // Clicks 4 pixels inside the cell's left edge, halfway down, so the caret should land at offset
  // 0 or 1 of "abcd" with nothing selected.
  clickAt(g, {r.Left + 4, (r.Top + r.Bottom) / 2});
  ASSERT_TRUE(open(memo));
  EXPECT_LE(memo->SelStart(), 1) << "under the click, at the start";
  EXPECT_EQ(memo->SelLength(), 0);
  EXPECT_FALSE(GridStateOf(*g).LButFlg);
  // A second focus, no click: the focus's own selection again.
  SendMessageW(memo->Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(memo->SelStart(), keyStart);
  EXPECT_EQ(memo->SelLength(), keyLength);
}

TEST_F(DropDownWrappersTest, TheColourAndImageChoicesReachTheGridsSelectEvents) {
  grid(TEditorType::edColorPickerDropDown);
  auto* colour = static_cast<TGridColorDropDown*>(g->ColorPickerDropDown());
  std::vector<std::string> log;
  auto cs = OnEvent(g->OnColorSelect, [&](TObject*, Integer c, Integer r, TColor color, const String& text) {
    log.push_back(std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(color) + " " + Text(text));
  });
  key(VK_F2);
  ASSERT_TRUE(open(colour));
  // More than two colours, so index 2 exists.
  ASSERT_GT(colour->Colors()->Count(), 2);
  // Setting ItemIndex in code is enough to fire OnColorSelect exactly once, carrying the current
  // cell, the colour as a number and its text.
  colour->SetItemIndex(2);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "1,1 " + std::to_string(colour->SelectedColor()) + " " + Text(colour->GetSelectedColorText()));
  EXPECT_FALSE(Text(colour->GetSelectedColorText()).empty());
  key(VK_ESCAPE);

  grid(TEditorType::edImagePickerDropDown);
  auto* image = static_cast<TGridImageDropDown*>(g->ImagePickerDropDown());
  // Images 4 and 7 on items 0 and 1, so an item's position and its image index differ.
  image->Items()->Add()->SetImageIndex(4);
  image->Items()->Add()->SetImageIndex(7);
  std::vector<Integer> items;
  auto is = OnEvent(g->OnImageSelect, [&](TObject*, Integer, Integer, Integer item) { items.push_back(item); });
  key(VK_F2);
  ASSERT_TRUE(open(image));
  image->SetItemIndex(1);
  EXPECT_EQ(items, std::vector<Integer>{1}) << "the item's position, not its image (7)";
  EXPECT_EQ(image->ImageIndex(), 7);
}

TEST_F(DropDownWrappersTest, TheGridsLookIsCopiedAndTheStripButtonsReachTheGrid) {
  grid(TEditorType::edMemoDropDown);
  // The grid's ControlLook holds the header and footer that the drop-down is expected to copy when
  // it opens.
  auto* header = static_cast<THeaderAppearance*>(g->ControlLook()->DropDownHeader());
  auto* footer = static_cast<TFooterAppearance*>(g->ControlLook()->DropDownFooter());
  ASSERT_TRUE(header && footer);
  header->SetCaption(u"Head");
  header->Buttons()->Add()->SetCaption(u"H");
  footer->SetCaption(u"Foot");
  footer->Buttons()->Add()->SetCaption(u"F1");
  footer->Buttons()->Add()->SetCaption(u"F2");
  std::vector<std::string> clicks;
  auto hc = OnEvent(g->OnDropDownHeaderButtonClick, [&](TObject*, Integer c, Integer r, Integer i) {
    clicks.push_back("header " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(i));
  });
  auto fc = OnEvent(g->OnDropDownFooterButtonClick, [&](TObject*, Integer c, Integer r, Integer i) {
    clicks.push_back("footer " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(i));
  });
  auto* memo = static_cast<TGridMemoDropDown*>(g->MemoDropDown());
  // Set to another style before opening, so the test sees the open put back the grid's style.
  memo->SetComponentStyle(TZUVStyle::tsOffice2007Luna);
  key(VK_F2);
  ASSERT_TRUE(open(memo));
  EXPECT_EQ(Text(memo->DropDownHeader()->Caption()), "Head");
  EXPECT_EQ(Text(memo->DropDownFooter()->Caption()), "Foot");
  EXPECT_EQ(memo->DropDownFooter()->Buttons()->Count(), 2);
  EXPECT_EQ(memo->GetComponentStyle(), TZUVStyle::tsWindowsXP) << "the grid's style again";
  key(VK_DOWN, {ssAlt});
  ASSERT_TRUE(memo->DroppedDown());
  // Footer button 1 is clicked first, then header button 0. Each click must reach the grid's event
  // with the current cell (1,1) and that button's index.
  click(static_cast<TControl*>(memo->DropDownForm()->Footer()->ButtonList()->Items(1)));
  click(static_cast<TControl*>(memo->DropDownForm()->Header()->ButtonList()->Items(0)));
  EXPECT_THAT(clicks, ::testing::ElementsAre("footer 1,1 1", "header 1,1 0"));
}

TEST_F(DropDownWrappersTest, KeyPressAndChangeReachTheGridsEventsWithTheEditorAsSender) {
  grid(TEditorType::edDetailDropDown);
  TWinControl* e = editorOf(TEditorType::edDetailDropDown);
  std::vector<TObject*> senders;
  std::vector<std::string> changes;
  // OnKeyPress is expected to come with the editor as sender, while OnEditChange is expected to
  // come with the grid.
  auto kp = OnEvent(g->OnKeyPress, [&](TObject* s, Char&) { senders.push_back(s); });
  auto ec = OnEvent(g->OnEditChange, [&](TObject* s, Integer c, Integer r, const String& v) {
    // Appends " sender?" when the sender is not the grid, so a wrong sender fails the Contains
    // check and shows in its message.
    changes.push_back(std::to_string(c) + "," + std::to_string(r) + " " + Text(v) + (s == g ? "" : " sender?"));
  });
  g->SetCells(1, 1, u"");
  key(VK_F2);
  ASSERT_TRUE(open(e));
  type(u"q");
  ASSERT_FALSE(senders.empty());
  EXPECT_EQ(senders.back(), e);
  EXPECT_THAT(changes, ::testing::Contains("1,1 q"));
  key(VK_RETURN);
  EXPECT_EQ(Text(g->Cells(1, 1)), "q");
}

// The kinds' own seam members, as the grid's show path uses them.
TEST_F(DropDownWrappersTest, TheDetailSelectsTheItemOfTheCellAndTheGridPickerStartsAtItsFirstItem) {
  grid(TEditorType::edDetailDropDown);
  auto* detail = static_cast<TGridDetailPickerDropDown*>(g->DetailPickerDropDown());
  // "Banana" sits at index 1, which the open is expected to select.
  for (const char16_t* caption : {u"Apple", u"Banana", u"Cherry"}) detail->Items()->Add()->SetCaption(caption);
  g->SetCells(1, 1, u"Banana");
  key(VK_F2);
  ASSERT_TRUE(open(detail));
  EXPECT_EQ(detail->ItemIndex(), 1);
  key(VK_ESCAPE);
  // Letter case counts: no item is chosen for another spelling.
  detail->SetItemIndex(-1);
  g->SetCells(1, 1, u"cherry");
  key(VK_F2);
  EXPECT_EQ(detail->ItemIndex(), -1);
  key(VK_ESCAPE);

  grid(TEditorType::edGridDropDown);
  auto* list = static_cast<TGridGridDropDown*>(g->GridDropDown());
  list->Items()->Add()->Text()->Add(u"first");
  list->Items()->Add()->Text()->Add(u"second");
  g->SetCells(1, 1, u"");
  key(VK_F2);
  ASSERT_TRUE(open(list));
  EXPECT_EQ(list->ItemIndex(), 0) << "an empty cell starts on the first item";
  key(VK_ESCAPE);
  // Escape leaves the empty cell empty, though the picker sat on "first".
  EXPECT_EQ(Text(g->Cells(1, 1)), "");

  grid(TEditorType::edImagePickerDropDown);
  auto* image = static_cast<TGridImageDropDown*>(g->ImagePickerDropDown());
  image->Items()->Add()->SetCaption(u"zero");
  image->Items()->Add()->SetCaption(u"one");
  EXPECT_EQ(image->ItemCount(), 2);
  EXPECT_EQ(Text(image->ItemCaption(1)), "one");
  // Indices outside 0..ItemCount-1, such as 2 and -1, give an empty caption instead of failing.
  EXPECT_EQ(Text(image->ItemCaption(2)), "") << "outside the items";
  EXPECT_EQ(Text(image->ItemCaption(-1)), "");
}

TEST_F(DropDownWrappersTest, TheOpenDropDownsOverACellAreSavedForALook) {
  // The pictures are saved only when this environment variable names a directory; otherwise the
  // test is skipped.
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  struct Shot {
    TEditorType Type;
    const char* Name;
    String Cell;
  } shots_[] = {{TEditorType::edMemoDropDown, "memo", u"first line\r\nsecond line"},
                {TEditorType::edColorPickerDropDown, "colour", u""},
                {TEditorType::edCalculatorDropDown, "calculator", u"12.5"}};
  for (const Shot& s : shots_) {
    grid(s.Type);
    g->SetCells(1, 1, s.Cell);
    key(VK_F2);
    ASSERT_TRUE(open(editorOf(s.Type)));
    // Each kind gives two files: <dir>/grid-dropdown-<name>-cell.png with the editor open, and
    // -open.png with its list dropped.
    const std::string base = std::string(shots) + "/grid-dropdown-" + s.Name;
    EXPECT_TRUE(screenshot(form, Utf8ToString(base + "-cell.png")));
    key(VK_DOWN, {ssAlt});
    auto* p = picker(editorOf(s.Type));
    ASSERT_TRUE(p->DroppedDown());
    pump();
    TDropDownForm* window = nullptr;
    // The dropped window is the first TDropDownForm among the picker's owned components; the loop
    // stops as soon as it is found.
    for (Integer i = 0; i < p->ComponentCount() && !window; ++i) window = DynCast<TDropDownForm>(p->Components(i));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SaveWindowToPng(window->Handle(), Utf8ToString(base + "-open.png")));
    key(VK_ESCAPE);
    DropAllWindows();
    form = nullptr;
  }
}

}  // namespace
