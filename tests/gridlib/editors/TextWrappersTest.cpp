// The grid's text editors (combo, spin, edit with button, unit edit) on a
// real grid: made as the library's factory makes them, opened by the
// grid's own show path, keys through the real input path, the grid's
// cells and events observed.
#include <gmock/gmock.h>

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
#include "platform/ui/Clipbrd.h"

namespace {

class TextWrappersTest : public GridWrappersFixture {
 protected:
  TGridCombo* combo() { return static_cast<TGridCombo*>(g->Combobox()); }
  TGridSpin* spin() { return static_cast<TGridSpin*>(g->SpinEdit()); }
  // The grid's four spin events, recorded as they fire.
  struct TSpinEvent {
    TSpinType Kind;
    Integer Col, Row;
    double Value;
    bool UpDown;
  };
  std::vector<TSpinEvent> spinEvents;
  std::vector<std::shared_ptr<TObject>> spinProbes;
  void recordSpinEvents() {
    spinProbes.clear();
    spinProbes.emplace_back(OnEvent(g->OnSpinClick, [this](TObject*, Integer c, Integer r, Integer v, bool up) {
      spinEvents.push_back({TSpinType::sptNormal, c, r, double(v), up});
    }));
    spinProbes.emplace_back(OnEvent(g->OnFloatSpinClick, [this](TObject*, Integer c, Integer r, double v, bool up) {
      spinEvents.push_back({TSpinType::sptFloat, c, r, v, up});
    }));
    spinProbes.emplace_back(OnEvent(g->OnDateSpinClick, [this](TObject*, Integer c, Integer r, TDateTime v, bool up) {
      spinEvents.push_back({TSpinType::sptDate, c, r, v, up});
    }));
    spinProbes.emplace_back(OnEvent(g->OnTimeSpinClick, [this](TObject*, Integer c, Integer r, TDateTime v, bool up) {
      spinEvents.push_back({TSpinType::sptTime, c, r, v, up});
    }));
  }
  size_t beeps() { return headless().Beeps().size(); }
};

TEST_F(TextWrappersTest, EachEditorTakesItsGridFromItsOwnerAndRefusesAnyOtherOwner) {
  TForm* f = newForm();
  EXPECT_THROW(new TGridCombo(f), EInvalidCast);
  EXPECT_THROW(new TGridSpin(f), EInvalidCast);
  EXPECT_THROW(new TGridEditBtn(f), EInvalidCast);
  EXPECT_THROW(new TGridUnitEditBtn(f), EInvalidCast);

  grid(TEditorType::edNormal);
  ASSERT_NE(combo(), nullptr);
  EXPECT_EQ(combo()->Grid(), g);
  EXPECT_EQ(combo()->ButtonWidth(), 16);
  EXPECT_TRUE(combo()->WorkMode());
  EXPECT_FALSE(combo()->ItemChange());
  EXPECT_EQ(spin()->Grid(), g);
  EXPECT_EQ(spin()->MinValue(), 0);
  EXPECT_EQ(spin()->MaxValue(), 100);
  EXPECT_EQ(spin()->IncrementValue(), 1);
  // The grid finds each through its family's interface.
  EXPECT_NE(dynamic_cast<IGridComboEditor*>(g->Combobox()), nullptr);
  EXPECT_NE(dynamic_cast<IGridSpinEditor*>(g->SpinEdit()), nullptr);
  EXPECT_NE(dynamic_cast<IGridTextEditor*>(editor<TGridEditBtn>()), nullptr);
  EXPECT_NE(dynamic_cast<IGridUnitEditor*>(editor<TGridUnitEditBtn>()), nullptr);
  EXPECT_EQ(editor<TGridEditBtn>()->Grid(), g);
  EXPECT_EQ(editor<TGridUnitEditBtn>()->Grid(), g);
  EXPECT_NE(GetClass(u"TGridCombo"), nullptr);
  EXPECT_NE(GetClass(u"TGridUnitEditBtn"), nullptr);
  // The published methods (SizeDropDownWidth is called by name in the
  // test of its widths).
  EXPECT_NE(GetMethodInfo(combo(), u"SizeDropDownWidth"), nullptr);
  EXPECT_NE(GetMethodInfo(combo(), u"DoChange"), nullptr);
  EXPECT_NE(GetMethodInfo(GetClass(u"TGridTrackbarDropDown"), u"DoChange"), nullptr);
}

// Enter validates and ends, a refusal keeps the editor open with the
// settled text, Escape leaves the cell exactly as it was: for each kind.
TEST_F(TextWrappersTest, EnterValidatesARefusalKeepsTheEditorOpenAndEscapeLeavesTheCell) {
  struct Kind {
    const char* name;
    TEditorType kind;
    String typed;    // after F2 (the text is all selected or the caret at the end)
    String written;  // the cell after Enter
  } kinds[] = {
      {"combo", TEditorType::edComboEdit, u"x", u"x"},
      {"spin", TEditorType::edSpinEdit, u"7", u"7"},
      {"edit with button", TEditorType::edEditBtn, u"y", u"y"},
      {"unit edit", TEditorType::edUnitEditBtn, u"5", u"5"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    grid(k.kind);
    g->SetCells(1, 1, u"");
    key(VK_F2);
    TWinControl* e = GridStateOf(*g).EditCtrl ? GridStateOf(*g).EditCtrl : g->Combobox();
    ASSERT_TRUE(e && e->Visible());
    type(k.typed);
    key(VK_RETURN);
    EXPECT_EQ(g->Cells(1, 1), k.written);
    EXPECT_FALSE(GridStateOf(*g).EditMode);

    // Escape after typing: the cell keeps its stored text, the editor closes.
    g->SetCells(1, 1, u"");
    key(VK_F2);
    type(u"9");
    key(VK_ESCAPE);
    EXPECT_EQ(g->Cells(1, 1), u"") << "an empty cell stays empty";
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_TRUE(g->Focused());

    // A refusal keeps the editor open and the grid from moving on.
    auto h1 = OnEvent(g->OnCellValidate, [](TObject*, Integer, Integer, String& Value, bool& Valid) {
      Valid = false;
      Value = u"1";
    });
    key(VK_F2);
    type(u"3");
    key(VK_RETURN);
    EXPECT_TRUE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Row(), 1);
    g->OnCellValidate = nullptr;
    form->Free();
    form = nullptr;
  }
}

TEST_F(TextWrappersTest, TheComboCompletesFromItsItemsThenFromTheLookupItems) {
  grid(TEditorType::edComboEdit);
  g->SetLookup(true);
  auto h2 = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) {
    combo()->Items()->Clear();
    combo()->Items()->Add(u"Apple");
    combo()->Items()->Add(u"Banana");
  });
  g->SetCells(1, 1, u"");
  key(VK_F2);
  type(u"b");
  EXPECT_EQ(combo()->Text(), u"Banana");
  EXPECT_EQ(combo()->ItemIndex(), 1);
  EXPECT_EQ(combo()->SelStart(), 1);
  EXPECT_EQ(combo()->SelLength(), 5);
  EXPECT_EQ(combo()->ItemIdx(), 1);
  EXPECT_TRUE(combo()->ItemChange());
  // After Backspace nothing completes until another key.
  key(VK_BACK);  // takes the completed tail away; the item's own text stays
  EXPECT_EQ(combo()->Text(), u"B");
  EXPECT_FALSE(combo()->WorkMode());
  key(VK_ESCAPE);

  // Only in the grid's lookup list: the typed letter keeps its case.
  auto h3 = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) { combo()->Items()->Clear(); });
  g->LookupItems()->Add(u"Cherry");
  key(VK_F2);
  type(u"c");
  EXPECT_EQ(combo()->Text(), u"cherry");
  EXPECT_EQ(combo()->ItemIndex(), -1);
  EXPECT_EQ(combo()->SelStart(), 1);
  EXPECT_EQ(combo()->SelLength(), 5);
  EXPECT_EQ(combo()->ItemIdx(), 0);
  key(VK_ESCAPE);

  // Case-sensitive: a lower-case letter matches no capitalised word.
  g->SetLookupCaseSensitive(true);
  key(VK_F2);
  type(u"c");
  EXPECT_EQ(combo()->Text(), u"c");
  key(VK_ESCAPE);
}

TEST_F(TextWrappersTest, TheComboWheelStopsAtBothEndsAndFiresTheEditEvents) {
  grid(TEditorType::edComboEdit);
  auto h4 = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) {
    combo()->Items()->Clear();
    combo()->Items()->Add(u"one");
    combo()->Items()->Add(u"two");
  });
  std::vector<std::string> log;
  auto h5 = OnEvent(g->OnEditChange, [&](TObject* s, Integer c, Integer r, const String& v) {
    log.push_back("edit " + std::to_string(c) + "," + std::to_string(r) + " " + Text(v) + (s == g ? "" : " sender?"));
  });
  auto h6 = OnEvent(g->OnComboChange, [&](TObject*, Integer, Integer, Integer i, const String& v) {
    log.push_back("combo " + std::to_string(i) + " " + Text(v));
  });
  auto h7 = OnEvent(g->OnComboObjectChange, [&](TObject*, Integer, Integer, Integer i, const String&, TObject* o) {
    log.push_back("object " + std::to_string(i) + (o ? " obj" : " nil"));
  });
  g->SetCells(1, 1, u"one");
  key(VK_F2);
  combo()->SetItemIndex(0);
  log.clear();
  const auto turn = [&](Integer delta) {
    SendMessageW(combo()->Handle(), GridStateOf(*g).wheelmsg,
                 MAKEWPARAM(0, static_cast<Word>(static_cast<short>(delta))), 0);
  };
  turn(-120);  // towards the user: the next item
  EXPECT_EQ(combo()->ItemIndex(), 1);
  turn(-120);  // on the last item it stays
  EXPECT_EQ(combo()->ItemIndex(), 1);
  turn(120);
  EXPECT_EQ(combo()->ItemIndex(), 0);
  turn(120);  // on the first item it stays
  EXPECT_EQ(combo()->ItemIndex(), 0);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "edit 1,1 two");
  EXPECT_EQ(log[1], "combo 1 two");
  EXPECT_EQ(log[2], "object 1 nil");
  key(VK_ESCAPE);
}

TEST_F(TextWrappersTest, TheComboListStyleMovesSidewaysAndUpDownChangeTheItem) {
  grid(TEditorType::edComboList);
  auto h8 = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) {
    combo()->Items()->Clear();
    combo()->Items()->Add(u"a");
    combo()->Items()->Add(u"b");
    combo()->Items()->Add(u"c");
  });
  g->SetCells(1, 1, u"a");
  key(VK_F2);
  ASSERT_TRUE(open(combo()));
  key(VK_DOWN);
  EXPECT_EQ(combo()->ItemIndex(), 1);
  EXPECT_TRUE(open(combo()));
  key(VK_RIGHT);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Cells(1, 1), u"b");
}

// The combo's list, opened with Alt+Down, shows the cell's value as its
// selected item; Enter then writes the value as it was.
TEST_F(TextWrappersTest, TheComboListOpensWithTheCellsValueSelected) {
  struct {
    const char* Name;
    TEditorType Kind;
    const char16_t* Cell;
    Integer Selected;  // in the open list; -1: none
  } cases[] = {
      {"free text, an item's text", TEditorType::edComboEdit, u"Banana", 1},
      {"free text, an item's text in other letters' case", TEditorType::edComboEdit, u"banana", 1},
      {"free text, no item's text", TEditorType::edComboEdit, u"Kiwi", -1},
      {"list only", TEditorType::edComboList, u"Cherry", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    grid(c.Kind);
    auto items = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) {
      combo()->Items()->Clear();
      for (const char16_t* s : {u"Apple", u"Banana", u"Cherry"}) combo()->Items()->Add(s);
    });
    g->SetCells(1, 1, c.Cell);
    key(VK_F2);
    ASSERT_TRUE(open(combo()));
    key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(combo()->DroppedDown());
    EXPECT_EQ(SendMessageW(combo()->ListHandle(), LB_GETCURSEL, 0, 0), c.Selected);
    EXPECT_EQ(combo()->Text(), c.Cell);
    key(VK_RETURN);
    EXPECT_FALSE(combo()->DroppedDown());
    EXPECT_FALSE(GridStateOf(*g).EditMode);
    EXPECT_EQ(g->Cells(1, 1), c.Cell) << "nothing chosen, nothing changed";
  }
}

TEST_F(TextWrappersTest, TheSpinStepsStaysOpenAndHomeEndGoToTheLimitsWithTheirEvents) {
  grid(TEditorType::edSpinEdit);
  recordSpinEvents();
  g->SetCells(1, 1, u"5");
  std::vector<std::string> changes;
  auto h9 = OnEvent(g->OnEditChange, [&](TObject*, Integer c, Integer r, const String& v) {
    changes.push_back(std::to_string(c) + "," + std::to_string(r) + " " + Text(v));
  });
  key(VK_F2);
  ASSERT_TRUE(open(spin()));
  key(VK_UP);
  EXPECT_EQ(spin()->Text(), u"6");
  EXPECT_TRUE(open(spin())) << "the arrows never end the edit";
  EXPECT_TRUE(spinEvents.empty()) << "keys step without spin events";
  EXPECT_THAT(changes, ::testing::Contains("1,1 6"));

  key(VK_HOME);
  EXPECT_EQ(spin()->Text(), u"100");
  key(VK_END);
  EXPECT_EQ(spin()->Text(), u"0");
  ASSERT_EQ(spinEvents.size(), 2u);
  EXPECT_EQ(spinEvents[0].Kind, TSpinType::sptNormal);
  EXPECT_EQ(spinEvents[0].Col, 1);
  EXPECT_EQ(spinEvents[0].Row, 1);
  EXPECT_EQ(spinEvents[0].Value, 100);
  EXPECT_TRUE(spinEvents[0].UpDown);
  EXPECT_EQ(spinEvents[1].Value, 0);
  EXPECT_FALSE(spinEvents[1].UpDown);

  // The arrow buttons fire the event of the spin type.
  spinEvents.clear();
  click(spin()->Button()->UpButton());
  ASSERT_EQ(spinEvents.size(), 1u);
  EXPECT_EQ(spinEvents[0].Value, 1);
  EXPECT_TRUE(spinEvents[0].UpDown);

  key(VK_RETURN);
  EXPECT_EQ(g->Cells(1, 1), u"1");
  EXPECT_FALSE(GridStateOf(*g).EditMode);
}

TEST_F(TextWrappersTest, AnEmptiedFloatSpinCellStoresTheLowerBoundAndEscapeKeepsTheText) {
  TLocaleGuard locale;
  grid(TEditorType::edFloatSpinEdit);
  g->SetCells(1, 1, u"2.5");
  key(VK_F2);
  ASSERT_TRUE(open(spin()));
  spin()->SelectAll();
  key(VK_DELETE);
  EXPECT_NO_THROW(key(VK_RETURN));
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(StrToFloatDef(g->Cells(1, 1), -1), 0.0);
  EXPECT_TRUE(dialogLog().empty());

  // Escape: a cell that is no number keeps its text.
  g->SetCells(1, 1, u"n/a");
  key(VK_F2);
  key(VK_UP);
  key(VK_ESCAPE);
  EXPECT_EQ(g->Cells(1, 1), u"n/a");
  EXPECT_FALSE(GridStateOf(*g).EditMode);
}

TEST_F(TextWrappersTest, TheFloatEditWithButtonFiltersByTheLocaleAndTheNumericOneBeeps) {
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  grid(TEditorType::edFloatEditBtn);
  auto* e = editor<TGridEditBtn>();
  g->SetCells(1, 1, u"");
  key(VK_F2);
  ASSERT_TRUE(open(e));
  type(u"1,5");
  type(u",");  // a second decimal separator: refused silently
  type(u".");  // the thousand separator: refused silently
  type(u"x");  // not a candidate: dropped
  EXPECT_EQ(e->Text(), u"1,5");
  EXPECT_EQ(beeps(), 0u);
  // A comma over a selection holding the first one is taken.
  e->SetSelStart(1);
  e->SetSelLength(1);
  type(u",");
  EXPECT_EQ(e->Text(), u"1,5");
  // A minus that would not come first beeps.
  type(u"-");
  EXPECT_EQ(e->Text(), u"1,5");
  EXPECT_EQ(beeps(), 1u);
  e->SetSelStart(0);
  e->SetSelLength(0);
  type(u"-");
  EXPECT_EQ(e->Text(), u"-1,5");
  key(VK_ESCAPE);
  EXPECT_EQ(g->Cells(1, 1), u"");
  form->Free();
  form = nullptr;

  grid(TEditorType::edNumericEditBtn);
  e = editor<TGridEditBtn>();
  g->SetCells(1, 1, u"");
  key(VK_F2);
  const size_t before = beeps();
  type(u"12");
  type(u"-");  // after the first character
  EXPECT_EQ(beeps(), before + 1);
  key('C', {ssCtrl});  // the clipboard's control character beeps too
  EXPECT_EQ(beeps(), before + 2);
  type(u"a");
  EXPECT_EQ(beeps(), before + 3);
  EXPECT_EQ(e->Text(), u"12");
}

TEST_F(TextWrappersTest, PasteDropsATrailingLineBreakAndAskesTheGridsEvents) {
  grid(TEditorType::edEditBtn);
  auto* e = editor<TGridEditBtn>();
  g->SetCells(1, 1, u"");
  std::vector<TObject*> senders;
  bool allow = true;
  auto h10 = OnEvent(g->OnClipboardPaste, [&](TObject* s, bool& Allow) {
    senders.push_back(s);
    Allow = allow;
  });
  key(VK_F2);
  Clipboard()->SetAsText(u"12\r\n");
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"12");
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->SelLength(), 0);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], e);
  // A refused paste changes nothing.
  allow = false;
  Clipboard()->SetAsText(u"zz");
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"12");
  // The cell's own event may rewrite it; a replaced selection stays selected.
  allow = true;
  auto h11 = OnEvent(g->OnClipboardBeforePasteCell, [&](TObject* s, Integer, Integer, String& Value, bool&) {
    EXPECT_EQ(s, e);
    Value = u"中文";
  });
  e->SelectAll();
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"中文");
  EXPECT_EQ(e->SelStart(), 0);
  EXPECT_EQ(e->SelLength(), 2);
  key(VK_RETURN);
  EXPECT_EQ(g->Cells(1, 1), u"中文");
}

TEST_F(TextWrappersTest, TheButtonAsksTheGridsEllipsisEventAndTheCursorWalksBetweenCells) {
  grid(TEditorType::edEditBtn);
  auto* e = editor<TGridEditBtn>();
  auto h12 = OnEvent(g->OnEllipsClick,
                     [](TObject*, Integer c, Integer r, String& S) { S = S + u"!" + IntToStr(c) + IntToStr(r); });
  key(VK_F2);
  ASSERT_TRUE(open(e));
  click(e->Button()->Button());
  EXPECT_EQ(e->Text(), u"11!11");
  EXPECT_EQ(e->SelLength(), 5);
  key(VK_ESCAPE);
  EXPECT_EQ(g->Cells(1, 1), u"11");

  g->Navigation()->SetCursorWalkEditor(true);
  key(VK_F2);
  e->SetSelStart(e->GetTextLen());
  e->SetSelLength(0);
  key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_TRUE(open(e)) << "the editor reopens on the next cell";
  EXPECT_EQ(e->Text(), u"21");
  // Left moves only when the caret was at the start before the key.
  e->SetSelStart(1);
  e->SetSelLength(0);
  key(VK_LEFT);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(e->SelStart(), 0);
  key(VK_LEFT);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_TRUE(open(e));
}

TEST_F(TextWrappersTest, TheUnitEditSplitsTheCellAndEscapeShowsItWholeAndKeepsIt) {
  grid(TEditorType::edUnitEditBtn);
  auto* e = editor<TGridUnitEditBtn>();
  g->SetCells(1, 1, u"12kg");
  key(VK_F2);
  ASSERT_TRUE(open(e));
  EXPECT_EQ(e->Text(), u"12");
  EXPECT_EQ(e->TQyrUnitEditBtn::UnitID(), u"kg");
  type(u"3");
  key(VK_ESCAPE);
  EXPECT_EQ(e->Text(), u"12kg");
  EXPECT_EQ(e->TQyrUnitEditBtn::UnitID(), u"");
  EXPECT_EQ(g->Cells(1, 1), u"12kg");
  EXPECT_FALSE(GridStateOf(*g).EditMode);

  key(VK_F2);
  e->SetSelStart(e->GetTextLen());
  type(u"5");
  key(VK_RETURN);
  EXPECT_EQ(g->Cells(1, 1), u"125kg");
}

// Tab: the combo and the edit with button take it when the grid's editor
// handles Tab (goTabs or a validation handler), the spin and the unit edit
// only with goTabs. Taken with goTabs it ends the edit and moves a column;
// taken without, it validates, ends and hands one Tab to the grid.
TEST_F(TextWrappersTest, TabEndsTheEditAndMovesWithOrWithoutGoTabs) {
  struct Kind {
    const char* name;
    TEditorType kind;
    bool tabWithValidatorOnly;  // claims Tab with a validation handler and no goTabs
  } kinds[] = {
      {"combo", TEditorType::edComboEdit, true},
      {"spin", TEditorType::edSpinEdit, false},
      {"edit with button", TEditorType::edEditBtn, true},
      {"unit edit", TEditorType::edUnitEditBtn, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    grid(k.kind);
    g->SetOptions(g->Options() + goTabs);
    g->SetCells(1, 1, u"");
    key(VK_F2);
    type(u"4");
    key(VK_TAB);
    EXPECT_EQ(g->Cells(1, 1), u"4");
    EXPECT_EQ(g->Col(), 2);

    // Without goTabs, with a validation handler.
    g->SetOptions(g->Options() - goTabs);
    g->SetCol(1);
    g->SetFocus();
    Integer validations = 0;
    auto h = OnEvent(g->OnCellValidate, [&](TObject*, Integer, Integer, String&, bool&) { ++validations; });
    g->SetCells(1, 1, u"");
    key(VK_F2);
    type(u"6");
    {
      MessageSpy spy(g);  // ends before its grid is freed
      key(VK_TAB);
      pump();
      if (k.tabWithValidatorOnly) {
        EXPECT_FALSE(GridStateOf(*g).EditMode);
        EXPECT_EQ(g->Cells(1, 1), u"6");
        EXPECT_GE(validations, 1) << "validated by the editor";
        const auto tabs = std::count_if(spy.Messages.begin(), spy.Messages.end(), [](const SpiedMessage& m) {
          return m.Msg == WM_KEYDOWN && m.WParam == VK_TAB;
        });
        EXPECT_GE(tabs, 1) << "a Tab handed to the grid";
      } else {
        // Not the editor's key: the focus moves on and the edit ends.
        EXPECT_FALSE(GridStateOf(*g).EditMode);
        EXPECT_EQ(g->Cells(1, 1), u"6");
      }
    }
    g->OnCellValidate = nullptr;
    form->Free();
    form = nullptr;
  }
}

TEST_F(TextWrappersTest, TheComboPutsTheCaretWhereTheCellWasClicked) {
  grid(TEditorType::edComboEdit);
  g->MouseActions()->SetDirectEdit(true);
  g->MouseActions()->SetCaretPositioning(true);
  g->SetCells(2, 1, u"abcd");
  const TRect r = g->CellRect(2, 1);
  clickAt(g, {r.Right - 30, (r.Top + r.Bottom) / 2});
  ASSERT_TRUE(open(combo()));
  EXPECT_EQ(combo()->SelStart(), 4) << "after the last character, under the click";
  EXPECT_EQ(combo()->SelLength(), 0);
  EXPECT_FALSE(GridStateOf(*g).LButFlg);
  key(VK_ESCAPE);
  // Opened by a key: no caret placement.
  g->SetCol(2);
  key(VK_F2);
  EXPECT_FALSE(GridStateOf(*g).LButFlg);
}

TEST_F(TextWrappersTest, TheComboKeysFireTheGridsKeyPressReturnKeyAndLookupHistory) {
  grid(TEditorType::edComboEdit);
  g->SetLookupHistory(true);
  std::vector<TObject*> pressed;
  auto kp = OnEvent(g->OnKeyPress, [&](TObject* s, Char&) { pressed.push_back(s); });
  Integer returns = 0;
  auto rk = OnEvent(combo()->OnReturnKey, [&](TObject*) { ++returns; });
  g->SetCells(1, 1, u"");
  key(VK_F2);
  type(u"new");
  ASSERT_FALSE(pressed.empty());
  EXPECT_EQ(pressed[0], combo()) << "the combo is the Sender";
  key(VK_RETURN);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(g->Cells(1, 1), u"new");
  // Leaving the combo records a typed text once.
  key(VK_F2);
  type(u"typed");
  g->SetFocus();
  pump();
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Cells(1, 1), u"typed");
  EXPECT_GE(combo()->Items()->IndexOf(u"typed"), 0);
  // Up outside the list mode validates, ends and moves.
  g->SetRow(2);
  key(VK_F2);
  key(VK_UP);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Row(), 1);
}

TEST_F(TextWrappersTest, SizeDropDownWidthWidensTheListToItsWidestItem) {
  grid(TEditorType::edComboEdit);
  key(VK_F2);
  combo()->SetWidth(60);
  const auto dropped = [&] { return static_cast<Integer>(SendMessageW(combo()->Handle(), CB_GETDROPPEDWIDTH, 0, 0)); };
  combo()->Items()->Clear();
  combo()->Items()->Add(u"ab");
  combo()->SizeDropDownWidth();
  EXPECT_EQ(dropped(), 60) << "no item wider than the box less 5";
  const String wide = u"a rather long item of the list";
  combo()->Items()->Add(wide);
  InvokeMethod(combo(), u"SizeDropDownWidth", {});  // published: called by name
  EXPECT_EQ(dropped(), g->Canvas()->TextWidth(wide) + 8);
  combo()->SetDropDownCount(1);  // a scroll bar in the list: room for it
  combo()->SizeDropDownWidth();
  EXPECT_EQ(dropped(), g->Canvas()->TextWidth(wide) + 25);
  key(VK_ESCAPE);
}

TEST_F(TextWrappersTest, TheEditWithButtonHandsItsOtherKeysToTheGridsEvents) {
  grid(TEditorType::edEditBtn);
  auto* e = editor<TGridEditBtn>();
  std::vector<std::string> log;
  auto kd = OnEvent(g->OnKeyDown, [&](TObject* s, Word& k, TShiftState) {
    log.push_back("down " + std::to_string(k) + (s == g ? " grid" : " other"));
  });
  auto kp = OnEvent(g->OnKeyPress, [&](TObject* s, Char& k) {
    log.push_back("press " + std::to_string(k) + (s == g ? " grid" : " other"));
  });
  key(VK_F2);
  ASSERT_TRUE(open(e));
  log.clear();
  key('A');
  EXPECT_THAT(log, ::testing::Contains("down 65 grid"));
  EXPECT_THAT(log, ::testing::Contains("press 97 grid"));
  log.clear();
  key(VK_RETURN);
  EXPECT_THAT(log, ::testing::Not(::testing::Contains("down 13 grid"))) << "a handled key";
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  // PgDn ends the edit without moving.
  key(VK_F2);
  key(VK_NEXT);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Row(), 1);
}

// Which keys each editor claims from the form's dialog keys.
TEST_F(TextWrappersTest, EachEditorClaimsEnterEscapeAndTabAsItsKindSays) {
  struct Kind {
    const char* name;
    TEditorType kind;
    bool tabWithValidator;
  } kinds[] = {
      {"combo", TEditorType::edComboEdit, true},
      {"spin", TEditorType::edSpinEdit, false},
      {"edit with button", TEditorType::edEditBtn, true},
      {"unit edit", TEditorType::edUnitEditBtn, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    grid(k.kind);
    key(VK_F2);
    TWinControl* e = k.kind == TEditorType::edComboEdit ? g->Combobox() : GridStateOf(*g).EditCtrl;
    ASSERT_NE(e, nullptr);
    const auto claims = [&](Word vk) { return e->Perform(CM_WANTSPECIALKEY, vk, 0) != 0; };
    EXPECT_TRUE(claims(VK_RETURN));
    EXPECT_TRUE(claims(VK_ESCAPE));
    EXPECT_FALSE(claims(VK_TAB));
    auto h = OnEvent(g->OnCellValidate, [](TObject*, Integer, Integer, String&, bool&) {});
    EXPECT_EQ(claims(VK_TAB), k.tabWithValidator);
    g->OnCellValidate = nullptr;
    g->SetOptions(g->Options() + goTabs);
    EXPECT_TRUE(claims(VK_TAB));
    key(VK_ESCAPE);
    form->Free();
    form = nullptr;
  }
}

// With no item selected the combo events report index -1 and no object
// (reading the object of item -1 would raise out of the list).
TEST_F(TextWrappersTest, TheComboEventsReportNoObjectWhenNoItemIsSelected) {
  grid(TEditorType::edComboEdit);
  auto h = OnEvent(g->OnGetEditorProp, [&](TObject*, Integer, Integer, TEditLink*) { combo()->Items()->Clear(); });
  std::vector<std::pair<Integer, TObject*>> changes;
  auto oc = OnEvent(g->OnComboObjectChange, [&](TObject*, Integer, Integer, Integer i, const String&, TObject* o) {
    changes.emplace_back(i, o);
  });
  key(VK_F2);
  ASSERT_EQ(combo()->ItemIndex(), -1);
  EXPECT_NO_THROW(SendMessageW(combo()->Handle(), GridStateOf(*g).wheelmsg, MAKEWPARAM(0, static_cast<Word>(-120)), 0));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, -1);
  EXPECT_EQ(changes[0].second, nullptr);
  EXPECT_TRUE(dialogLog().empty());
  key(VK_ESCAPE);
}

// A paste never goes past the grid's editor limit and never keeps half of a
// character written as a surrogate pair.
TEST_F(TextWrappersTest, APasteStaysWithinTheEditorLimitAndKeepsPairsWhole) {
  grid(TEditorType::edEditBtn);
  g->SetMaxEditLength(4);
  auto* e = editor<TGridEditBtn>();
  g->SetCells(1, 1, u"ab");
  key(VK_F2);
  ASSERT_EQ(e->MaxLength(), 4);
  e->SetSelStart(2);
  e->SetSelLength(0);
  Clipboard()->SetAsText(u"c\U00020000d");  // the pair would be the 4th and 5th unit
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(e->SelStart(), 3);
  // Over a selection the selected units make room.
  e->SelectAll();
  Clipboard()->SetAsText(u"\U00020000xy");
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"\U00020000xy");
  key(VK_ESCAPE);
  EXPECT_EQ(g->Cells(1, 1), u"ab");
}

// The arrow buttons fire the spin event of the spin type, with its value.
TEST_F(TextWrappersTest, TheSpinButtonsFireTheEventOfTheSpinType) {
  TLocaleGuard locale;
  struct Kind {
    const char* name;
    TEditorType kind;
    String cell;
    TSpinType spin;
  } kinds[] = {
      {"float", TEditorType::edFloatSpinEdit, u"1.5", TSpinType::sptFloat},
      {"date", TEditorType::edDateSpinEdit, u"2024/2/29", TSpinType::sptDate},
      {"time", TEditorType::edTimeSpinEdit, u"10:00:00", TSpinType::sptTime},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    grid(k.kind);
    recordSpinEvents();
    g->SetCells(1, 1, k.cell);
    key(VK_F2);
    ASSERT_TRUE(open(spin()));
    spinEvents.clear();
    click(spin()->Button()->DownButton());
    ASSERT_EQ(spinEvents.size(), 1u);
    EXPECT_EQ(spinEvents[0].Kind, k.spin);
    EXPECT_FALSE(spinEvents[0].UpDown);
    switch (k.spin) {
      case TSpinType::sptFloat: EXPECT_DOUBLE_EQ(spinEvents[0].Value, StrToFloat(spin()->Text())); break;
      case TSpinType::sptDate: EXPECT_DOUBLE_EQ(spinEvents[0].Value, spin()->DateValue()); break;
      default: EXPECT_DOUBLE_EQ(spinEvents[0].Value, spin()->TimeValue()); break;
    }
    // Not assigned: nothing fires.
    g->OnSpinClick = nullptr;
    g->OnFloatSpinClick = nullptr;
    g->OnDateSpinClick = nullptr;
    g->OnTimeSpinClick = nullptr;
    click(spin()->Button()->UpButton());
    EXPECT_EQ(spinEvents.size(), 1u);
    key(VK_ESCAPE);
    EXPECT_EQ(g->Cells(1, 1), k.cell);
    form->Free();
    form = nullptr;
  }
}

// The completion takes at most 255 characters of the item and never half
// of a surrogate pair.
TEST_F(TextWrappersTest, TheCompletionTakesAtMost255CharactersAndKeepsPairsWhole) {
  grid(TEditorType::edEditBtn);
  g->SetLookup(true);
  const String pairAtTheCut = u"a" + String(254, u'x') + u"\U00020000" + u"tail";
  const String plain = u"b" + String(300, u'y');
  g->LookupItems()->Add(pairAtTheCut);
  g->LookupItems()->Add(plain);
  auto* e = editor<TGridEditBtn>();
  g->SetCells(1, 1, u"");
  key(VK_F2);
  type(u"a");
  EXPECT_EQ(e->Text(), u"a" + String(254, u'x'));
  EXPECT_EQ(e->SelStart(), 1);
  key(VK_ESCAPE);
  key(VK_F2);
  type(u"b");
  EXPECT_EQ(e->Text(), u"b" + String(255, u'y'));
  EXPECT_EQ(e->SelLength(), 255);
  key(VK_ESCAPE);
}

}  // namespace
