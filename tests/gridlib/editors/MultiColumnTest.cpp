// The multi-column picker: completion while typing, Enter and Escape, the
// choice through ItemIndex, keys, the wheel and clicks in the open list,
// the spread and auto-size of its columns, the drawing of its cells, the
// style table and the stored line colour.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

namespace {

using Rows = std::vector<std::vector<String>>;

// The framework's window of a picker.
struct FormAccess : TVynCustomDropDown {
  // A protected base member may have its address taken through a derived class, and the pointer
  // still names a member of TVynCustomDropDown, so it applies to any picker without a cast to
  // FormAccess.
  static TDropDownForm* Of(TVynCustomDropDown* D) { return (D->*&FormAccess::DropDownForm)(); }
};

// Tests build their pickers with picker(); where a test loops over cases, each case makes its own
// picker and calls DropAllWindows before the next case.
class MultiColumnTest : public EditorsFixture {
 protected:
  // A picker on a shown form with one item per row (column texts), filled
  // as the grid fills it.
  TVynMultiColumnDropDown* picker(const Rows& Items, Integer Columns = 3) {
    TVynMultiColumnDropDown* p = onForm<TVynMultiColumnDropDown>();
    for (Integer c = 0; c < Columns; ++c) p->Columns()->Add()->SetHeader(u"H" + IntToStr(c));
    p->BeginUpdate();
    for (const auto& r : Items) {
      TDropDownItem* i = p->Items()->Add();
      for (const String& s : r) i->Text()->Add(s);
    }
    p->EndUpdate();
    p->SetFocus();
    pump();
    return p;
  }
  // Two entries start with "A", so "a" and then "ab" pick different items; "Cherry" has one text
  // only, for cases that read a column it lacks.
  static Rows fruit() {
    return {{u"Apple", u"red", u"1"}, {u"Abacus", u"wood", u"2"}, {u"Banana", u"yellow", u"3"}, {u"Cherry"}};
  }
  static Integer selStart(TVynMultiColumnDropDown* p) { return p->SelStart(); }
  static std::string text(TVynMultiColumnDropDown* p) { return Text(p->Text()); }
};

// One step of a typing sequence: characters typed, or a key.
struct Step {
  // Null when the step presses Key instead of typing.
  const char16_t* Typed;
  Word Key;
  std::string Text;
  // Expected state after the step; a selection length above zero is the completed rest of the
  // entry, selected after the typed letters.
  Integer SelStart, SelLength, ItemIndex;
};

TEST_F(MultiColumnTest, TypingCompletesFromTheLookupColumnKeepingTheUsersLetters) {
  // The first case traced: "a" completes to "apple" with "pple" selected (start 1, length 4); "b"
  // replaces that selection, so "ab" completes to "abacus"; "x" matches nothing, so "abx" stays,
  // nothing is selected and ItemIndex keeps 1.
  struct Case {
    const char* Name;
    bool MatchCase;
    std::vector<Step> Steps;
  } cases[] = {
      {"a prefix completes, a missing one keeps the typed text",
       false,
       {{u"a", 0, "apple", 1, 4, 0}, {u"b", 0, "abacus", 2, 4, 1}, {u"x", 0, "abx", 3, 0, 1}}},
      {"Backspace removes the completed part without completing again",
       false,
       {{u"ba", 0, "banana", 2, 4, 2}, {nullptr, VK_BACK, "ba", 2, 0, 2}, {u"n", 0, "banana", 3, 3, 2}}},
      {"the user's case stays in front of the entry's rest", false, {{u"CH", 0, "CHerry", 2, 4, 3}}},
      {"with MatchCase the case must match",
       true,
       {{u"a", 0, "a", 1, 0, -1}, {nullptr, VK_BACK, "", 0, 0, -1}, {u"A", 0, "Apple", 1, 4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a fresh picker, so MatchCase and the text of one case do not carry into the
    // next.
    TVynMultiColumnDropDown* p = picker(fruit());
    p->SetMatchCase(c.MatchCase);
    for (const Step& s : c.Steps) {
      if (s.Typed) type(s.Typed);
      else key(s.Key);
      EXPECT_EQ(text(p), s.Text);
      EXPECT_EQ(p->SelStart(), s.SelStart);
      EXPECT_EQ(p->SelLength(), s.SelLength);
      EXPECT_EQ(p->ItemIndex(), s.ItemIndex);
    }
    DropAllWindows();
  }
}

TEST_F(MultiColumnTest, TypingInTheMiddleCutsTheTextAtTheCaretWhenTheStartMatchesNothing) {
  TVynMultiColumnDropDown* p = picker(fruit());
  p->SetItemIndex(2);
  ASSERT_EQ(text(p), "Banana");
  // With the caret after "Ba" and nothing selected, typing "z" gives "Baz"; the rest "nana" is cut
  // because "Baz" starts no entry.
  p->SetSelStart(2);
  p->SetSelLength(0);
  type(u"z");
  EXPECT_EQ(text(p), "Baz");
  EXPECT_EQ(p->SelStart(), 3);
  EXPECT_EQ(p->ItemIndex(), 2) << "a miss leaves the choice";
}

TEST_F(MultiColumnTest, CompletionAddsAtMost255UnitsAndNeverHalfAPair) {
  String longEntry = u"Q" + String(300, u'x');
  // A pair whose halves stand at 255 and 256 after the typed letter.
  String pairEntry = u"P" + String(254, u'y') + u"\U0001F600" + u"z";
  TVynMultiColumnDropDown* p = picker({{longEntry}, {pairEntry}, {u""}}, 1);
  // One typed letter plus at most 255 completed units gives 256, although the entry holds 301.
  type(u"q");
  EXPECT_EQ(p->Text().size(), 256u);
  EXPECT_EQ(p->ItemIndex(), 0);
  p->SetText(u"");
  // The 255th added unit would be the first half of the pair, so completion stops after the 254
  // "y" units.
  type(u"p");
  EXPECT_EQ(p->Text(), u"p" + String(254, u'y')) << "the pair that would be cut is left out";
  EXPECT_EQ(p->ItemIndex(), 1);
}

TEST_F(MultiColumnTest, EnterTakesTheEntrysCaseAndItemsAddedWithoutEndUpdateAreNotLookedUp) {
  TVynMultiColumnDropDown* p = picker(fruit());
  // The match ignores case, and Enter replaces the text with the entry as written.
  p->SetText(u"bANANA");
  key(VK_RETURN);
  EXPECT_EQ(text(p), "Banana");
  EXPECT_EQ(p->ItemIndex(), 2);
  // An item added at run time shows in the list but is not looked up.
  p->Items()->Add()->Text()->Add(u"Damson");
  p->SetText(u"");
  type(u"d");
  EXPECT_EQ(text(p), "d");
  key(VK_BACK);
  // Enter with a text that is not in the lookup list leaves ItemIndex at 2.
  p->SetText(u"Damson");
  key(VK_RETURN);
  EXPECT_EQ(p->ItemIndex(), 2);
  // EndUpdate rebuilds the lookup list, now with Damson, so the same Enter finds item 4.
  p->EndUpdate();
  key(VK_RETURN);
  EXPECT_EQ(p->ItemIndex(), 4);
  // Escape looks the text up again.
  p->SetText(u"cherry");
  key(VK_ESCAPE);
  EXPECT_EQ(p->ItemIndex(), 3);
}

TEST_F(MultiColumnTest, ANegativeLookupColumnNeverCompletesAndAChoiceEmptiesTheEdit) {
  TVynMultiColumnDropDown* p = onForm<TVynMultiColumnDropDown>();
  // Set before the first EndUpdate, so the first build of the lookup list already sees no column.
  p->SetLookupColumn(-1);
  for (const auto& r : fruit()) {
    TDropDownItem* i = p->Items()->Add();
    for (const String& s : r) i->Text()->Add(s);
  }
  p->EndUpdate();
  EXPECT_TRUE(p->LookupItems().empty());
  p->SetFocus();
  type(u"ab");
  EXPECT_EQ(text(p), "ab");
  EXPECT_EQ(p->ItemIndex(), -1);
  // With no lookup column the item has no text to show, so choosing item 1 empties the edit.
  p->SetItemIndex(1);
  EXPECT_EQ(text(p), "");
  p->SetText(u"apple");
  // "apple" has nothing to be looked up in, so Enter keeps the typed text and ItemIndex 1.
  key(VK_RETURN);
  EXPECT_EQ(text(p), "apple");
  EXPECT_EQ(p->ItemIndex(), 1);
  // Changing the column later keeps the old list until the next rebuild.
  p->SetLookupColumn(1);
  // This EndUpdate is the rebuild; the list now holds column 1, where item 2's text is "yellow".
  p->EndUpdate();
  EXPECT_EQ(Text(p->LookupItems()[2]), "yellow");
}

TEST_F(MultiColumnTest, ItemIndexIgnoresValuesPastTheItemsAndStoresNegativeOnes) {
  TVynMultiColumnDropDown* p = picker(fruit());
  struct Case {
    Integer Value, Index;
    std::string Text;
  } cases[] = {{1, 1, "Abacus"}, {4, 1, "Abacus"}, {99, 1, "Abacus"}, {-5, -5, ""}, {3, 3, "Cherry"}};
  // The picker has items 0 to 3: 4 and 99 are ignored and ItemIndex keeps 1, while -5 is stored as
  // given and shows no text.
  for (const Case& c : cases) {
    p->SetItemIndex(c.Value);
    EXPECT_EQ(p->ItemIndex(), c.Index) << c.Value;
    EXPECT_EQ(text(p), c.Text) << c.Value;
  }
  // An item with fewer texts than the lookup column reads empty.
  p->SetLookupColumn(2);
  p->SetItemIndex(0);
  EXPECT_EQ(text(p), "1");
  p->SetItemIndex(3);
  EXPECT_EQ(text(p), "");
}

TEST_F(MultiColumnTest, PageKeysMoveByTenAndHomeAndEndOnlyWithTheEditorDisabled) {
  Rows rows;
  for (Integer i = 0; i < 25; ++i) rows.push_back({u"Item" + IntToStr(i)});
  TVynMultiColumnDropDown* p = picker(rows, 1);
  struct Case {
    Word Key;
    Integer Index;
  } enabled[] = {{VK_NEXT, 0},  {VK_NEXT, 10}, {VK_NEXT, 20}, {VK_NEXT, 24}, {VK_PRIOR, 14}, {VK_PRIOR, 4},
                 {VK_PRIOR, 0}, {VK_END, 0},   {VK_DOWN, 1},  {VK_UP, 0},    {VK_UP, 0}};
  // From no choice the first Page Down goes to item 0; steps of ten then stop at the last item,
  // 24, and Page Up stops at 0. With the editor enabled End leaves the choice at 0, and Up at item
  // 0 stays there.
  for (const Case& c : enabled) {
    key(c.Key);
    EXPECT_EQ(p->ItemIndex(), c.Index) << c.Key;
  }
  // With the editor disabled, End and Home move the choice to the last and the first item.
  p->SetEditorEnabled(false);
  key(VK_END);
  EXPECT_EQ(p->ItemIndex(), 24);
  key(VK_HOME);
  EXPECT_EQ(p->ItemIndex(), 0);
}

TEST_F(MultiColumnTest, TheWheelOverTheOpenListMovesOnlyTheHighlightAndAClickChooses) {
  TVynMultiColumnDropDown* p = picker(fruit());
  p->SetItemIndex(1);
  std::vector<Integer> selects;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  p->ShowDropDown();
  TVynColGrid* g = p->ColGrid();
  ASSERT_TRUE(p->DroppedDown());
  // Grid row 0 is the header, so item 1 shows on row 2.
  EXPECT_EQ(g->Row(), 2);
  wheel(g, -1);
  EXPECT_EQ(g->Row(), 3) << "the highlight moved";
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_EQ(text(p), "Abacus");
  // A click outside closes as an accept, keeping the old item.
  screenDown(TPoint{5, 5});
  screenUp(TPoint{5, 5});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_TRUE(selects.empty());
  // A click on a row chooses it and closes, with one OnSelect.
  p->ShowDropDown();
  // Grid row 4 is item 3, "Cherry".
  const TRect r = g->CellRect(0, 4);
  clickAt(g, TPoint{r.Left + 5, r.Top + 5});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 3);
  EXPECT_EQ(text(p), "Cherry");
  EXPECT_EQ(selects, std::vector<Integer>{3});
  // Escape after a move restores the opening's item.
  p->ShowDropDown();
  // Unlike the wheel, Up in the open list changes ItemIndex at once; Escape then puts back 3, the
  // item chosen when the list opened.
  key(VK_UP);
  EXPECT_EQ(p->ItemIndex(), 2);
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 3);
}

// Handlers that raise: a text handler inside the list's painting reports
// without endless repainting (the error box's activation closes the
// window); an OnSelect after a click finds the choice made and the window
// closed; the error reaches the error box
// each time and the wheel's flag is down again.
TEST_F(MultiColumnTest, HandlersThatRaiseLeaveTheListUsableAndTheChoiceMade) {
  TVynMultiColumnDropDown* p = picker(fruit());
  // Both handlers raise only while this is true, the text handler only for grid row 2, which is
  // item 1.
  bool refusing = true;
  auto get = OnEvent(p->OnDropDownGetItemText, [&](TObject*, Integer, Integer Row, String&) {
    if (refusing && Row == 2) throw Exception(u"no text");
  });
  auto sel = OnEvent(p->OnSelect, [&](TObject*) {
    if (refusing) throw Exception(u"choice refused");
  });
  struct Case {
    const char* What;
    std::function<void()> Do;
    const char* Message;
    Integer ItemIndex;
    bool Open;
  };
  // Set by the first case and used by the second and by the final check, so the cases must run in
  // this order.
  TVynColGrid* g = nullptr;
  const Case cases[] = {
      {"the text handler while the list paints",
       [&] {
         // Invalidate and pump force a paint of the open list, which asks the handler for row 2's
         // text; nothing is chosen yet, hence ItemIndex -1 in the expected row.
         p->ShowDropDown();
         g = p->ColGrid();
         g->Invalidate();
         pump();
       },
       "no text", -1, false},
      {"a click on a row",
       [&] {
         // Raising is off while the list opens and paints, so the only error comes from OnSelect
         // after the click on grid row 3, which is item 2.
         refusing = false;
         p->ShowDropDown();
         refusing = true;
         const TRect r = g->CellRect(0, 3);
         clickAt(g, TPoint{r.Left + 5, r.Top + 5});
       },
       "choice refused", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The case must add at least one report, and the last one must carry the case's message.
    const size_t base = dialogLog().size();
    c.Do();
    ASSERT_GT(dialogLog().size(), base);
    EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr(c.Message));
    // Only for the paint case: a further pump must add no report.
    if (std::string(c.Message) == "no text") {
      const size_t reported = dialogLog().size();
      pump();
      EXPECT_EQ(dialogLog().size(), reported) << "no endless repainting";
    }
    EXPECT_EQ(p->ItemIndex(), c.ItemIndex);
    EXPECT_EQ(p->DroppedDown(), c.Open);
    // The wheel's flag must be down after the failing paint and after the failing OnSelect alike.
    EXPECT_FALSE(g->MouseWheelSelection());
  }
  // Without the raising, the list paints and chooses as before.
  refusing = false;
  const size_t base = dialogLog().size();
  // ItemIndex is 2 from the last case, so the list opens on grid row 3; the wheel moves the
  // highlight to row 4, and Enter takes item 3, "Cherry", with no new report.
  p->ShowDropDown();
  wheel(g, -1);
  key(VK_RETURN);
  EXPECT_EQ(dialogLog().size(), base);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(text(p), "Cherry");
}

TEST_F(MultiColumnTest, TheDropDownWidthIsSpreadOverTheColumnsCarryingTheRemainder) {
  struct Case {
    std::vector<Integer> Widths;
    Integer FormWidth;
    std::vector<Integer> Expected;
  } cases[] = {
      // total 31, factor 100 / 31: 32.26 each, the carry never passes 1.
      {{10, 10, 10}, 100, {32, 32, 32}},
      // total 4, factor 22.5: halves to even give 22; the carry reaches
      // exactly 1 at the second (no step) and passes it at the third.
      {{1, 1, 1}, 90, {22, 22, 23}},
      // total 61, factor 99 / 61: 32.46 each, the carry passes 1 at the third.
      {{20, 20, 20}, 99, {32, 32, 33}},
      // A zero-width column stays 0.
      {{0, 50}, 153, {0, 150}},
  };
  for (const Case& c : cases) {
    // No header columns here, so the grid's columns are only those of the case.
    TVynMultiColumnDropDown* p = picker(fruit(), 0);
    for (Integer w : c.Widths) p->Columns()->Add()->SetWidth(w);
    // With auto width off, the form takes DropDownWidth exactly, which the assert checks before
    // the spread is read.
    p->SetDropDownAutoWidth(false);
    p->SetDropDownWidth(c.FormWidth);
    p->ShowDropDown();
    ASSERT_EQ(FormAccess::Of(p)->Width(), c.FormWidth);
    std::vector<Integer> got;
    // In each case the spread widths sum to less than the form width, for example 96 of 100 in the
    // first.
    for (Integer i = 0; i < p->ColGrid()->ColCount(); ++i) got.push_back(p->ColGrid()->ColWidths(i));
    EXPECT_EQ(got, c.Expected) << c.FormWidth;
    DropAllWindows();
  }
}

TEST_F(MultiColumnTest, AutoSizedColumnsFitTheWidestItemAndTheFirstRowHasNoRowBefore) {
  // A 16 by 16 list with two images, so index 1 exists for the first item.
  auto* images = new TImageList(nullptr);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap bmp;
  bmp.SetSize(16, 16);
  images->Add(&bmp, nullptr);
  images->Add(&bmp, nullptr);
  // No items: the column is 0 wide.
  TVynMultiColumnDropDown* p = picker({}, 0);
  // Spreading would replace the measured widths.
  p->SetColumnSizeWithDropDown(false);
  TDropDownColumn* c = p->Columns()->Add();
  c->SetAutoSize(true);
  c->SetColumnType(TColumnType::ctImage);
  p->SetImages(images);
  p->ShowDropDown();
  EXPECT_EQ(p->ColGrid()->ColWidths(0), 0);
  EXPECT_EQ(p->ColGrid()->RowCount(), 1) << "the header row alone";
  p->HideDropDown(true);
  // The first item has an image but no text: no row before it, no width.
  TDropDownItem* first = p->Items()->Add();
  first->SetImageIndex(1);
  p->ShowDropDown();
  EXPECT_EQ(p->ColGrid()->ColWidths(0), 0);
  p->HideDropDown(true);
  // A second item without text and without an image takes the image of
  // the row before.
  p->Items()->Add();
  p->ShowDropDown();
  // The inherited image gives the column 16 for the image plus 4.
  EXPECT_EQ(p->ColGrid()->ColWidths(0), 16 + 4);
  p->HideDropDown(true);
  // A text adds its width and 6.
  p->Items()->Add()->Text()->Add(u"A rather long text");
  p->ShowDropDown();
  // Measured on the drop-down form's canvas; the text row's textWidth plus 6 exceeds the image
  // rows' 20, so the widest item sets the column.
  const Integer textWidth = FormAccess::Of(p)->Canvas()->TextWidth(u"A rather long text");
  EXPECT_EQ(p->ColGrid()->ColWidths(0), textWidth + 6);
  p->HideDropDown(true);
  DropAllWindows();
  // The list was made without an owner, so the test deletes it after the windows that draw with it
  // are dropped.
  delete images;
}

TEST_F(MultiColumnTest, WordWrappedColumnsMakeRowsHighEnoughForTheirLines) {
  // Grid row 1 holds "short", which fits one line of the 40-wide column; the ten words of row 2
  // must wrap.
  TVynMultiColumnDropDown* p = picker({{u"short"}, {u"one two three four five six seven eight nine ten"}}, 0);
  TDropDownColumn* c = p->Columns()->Add();
  c->SetWidth(40);
  c->SetWordwrap(true);
  p->ShowDropDown();
  EXPECT_EQ(p->ColGrid()->RowHeights(1), 24) << "one line: the least height";
  // Only a bound is checked: the wrapped row must be taller than 36.
  EXPECT_GT(p->ColGrid()->RowHeights(2), 3 * 12);
}

TEST_F(MultiColumnTest, RowAndHeaderHeightsOfZeroOrLessLayOutWithoutFailing) {
  // Both a zero and a negative height are tried, on the rows and on the header.
  for (Integer h : {0, -3}) {
    TVynMultiColumnDropDown* p = picker(fruit());
    p->SetDropDownRowHeight(h);
    p->SetHeaderHeight(h);
    p->ShowDropDown();
    pump();
    EXPECT_TRUE(p->DroppedDown());
    // The three columns must still need a width of at least 240, and a key and a close must then
    // pass without an error.
    EXPECT_GE(p->ColGrid()->GetNeededWidth(), 3 * 80);
    key(VK_DOWN);
    p->HideDropDown(false);
    DropAllWindows();
  }
}

// The cells as the list draws them, from a recording of one paint.
class MultiColumnDrawTest : public MultiColumnTest {
 protected:
  std::vector<TGdiRecord> texts(TVynColGrid* g) {
    // Records the grid's own Paint rather than the screen; the canvas is detached before DeleteDC
    // so it never holds the deleted handle.
    HDC rec = CreateRecordingDC(g->ClientWidth(), g->ClientHeight(), true);
    g->Canvas()->SetHandle(rec);
    g->Paint();
    g->Canvas()->SetHandle(nullptr);
    std::vector<TGdiRecord> out;
    // Only text calls are kept, in the order the paint made them.
    for (const TGdiRecord& r : GetRecordedCalls(rec))
      if (r.Call == "DrawTextW") out.push_back(r);
    DeleteDC(rec);
    return out;
  }
};

TEST_F(MultiColumnDrawTest, CellsTakeTheirColumnsAlignmentEllipsisAndWrapFlags) {
  TVynMultiColumnDropDown* p = picker({{u"left", u"right", u"centre"}}, 0);
  struct Col {
    TAlignment Alignment;
    bool Ellipsis, Wordwrap;
    UINT Flags;
  } cols[] = {{TAlignment::taLeftJustify, false, false, DT_LEFT | DT_SINGLELINE},
              {TAlignment::taRightJustify, true, false, DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS},
              {TAlignment::taCenter, false, true, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL}};
  for (const Col& c : cols) {
    TDropDownColumn* col = p->Columns()->Add();
    col->SetAlignment(c.Alignment);
    col->SetEllipsis(c.Ellipsis);
    col->SetWordwrap(c.Wordwrap);
    col->SetHeader(u"Head");
  }
  // Item 0 is chosen so that row 1 draws with the selection text colour.
  p->SetItemIndex(0);
  p->SetSelectionTextColor(0x0000FF);
  p->ShowDropDown();
  std::vector<TGdiRecord> t = texts(p->ColGrid());
  // The three header texts come first, then the three cells of row 1.
  ASSERT_EQ(t.size(), 6u);
  const UINT common = DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
  for (Integer i = 0; i < 3; ++i) {
    const TGdiRecord& item = t[3 + i];
    EXPECT_EQ(Text(item.Text), Text(p->Items()->Items(0)->TextOf(i)));
    // Every cell shares the common flags; its column adds the alignment and either single line,
    // end ellipsis or word break.
    EXPECT_EQ(static_cast<UINT>(item.Args[4]), common | cols[i].Flags) << i;
    EXPECT_EQ(item.TextColor, 0x0000FFu) << "the selected row's text colour";
    const TRect cell = p->ColGrid()->CellRect(i, 1);
    EXPECT_EQ(item.Args[0], cell.Left + 1 + 2) << "the line width, then 2";
    EXPECT_EQ(Text(t[i].Text), "Head");
  }
}

TEST_F(MultiColumnDrawTest, ImagesStandBeforeTheTextAndAHandlerCanReplaceTheText) {
  auto* images = new TImageList(nullptr);
  TBitmap bmp;
  bmp.SetSize(16, 16);
  images->Add(&bmp, nullptr);
  TVynMultiColumnDropDown* p = picker({{u"with image"}, {u"no image"}}, 0);
  p->Columns()->Add()->SetColumnType(TColumnType::ctImage);
  // Only item 0 has an image; item 1 draws its text at the cell's left edge.
  p->Items()->Items(0)->SetImageIndex(0);
  p->SetImages(images);
  // Grid row 2 is item 1, so its "no image" is drawn as "replaced".
  auto get = OnEvent(p->OnDropDownGetItemText, [](TObject*, Integer, Integer Row, String& S) {
    if (Row == 2) S = u"replaced";
  });
  p->ShowDropDown();
  std::vector<TGdiRecord> t = texts(p->ColGrid());
  ASSERT_EQ(t.size(), 2u);
  const TRect row1 = p->ColGrid()->CellRect(0, 1);
  // Text after an image starts past the line, the 16-wide image and 4; in the row without an image
  // it starts after the line and 2.
  EXPECT_EQ(t[0].Args[0], row1.Left + 1 + 16 + 4);
  EXPECT_EQ(t[1].Args[0], row1.Left + 1 + 2);
  EXPECT_EQ(Text(t[1].Text), "replaced");
  DropAllWindows();
  delete images;
}

TEST_F(MultiColumnDrawTest, HeaderCellsShowTheGradientAndItemCellsTheirColumnColour) {
  TVynMultiColumnDropDown* p = picker(fruit(), 0);
  p->Columns()->Add()->SetColor(0x00FF00);
  // Colours are stored as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF red: the header shades from
  // blue at its top to red at its bottom.
  p->SetHeaderColor(0xFF0000);
  p->SetHeaderColorTo(0x0000FF);
  p->SetHeaderHeight(40);
  p->ShowDropDown();
  pump();
  TVynColGrid* g = p->ColGrid();
  // Both pixels lie in the 40-high header, 2 from its top and 4 from its bottom.
  const COLORREF top = pixel(g, 40, 2), bottom = pixel(g, 40, 36);
  EXPECT_GT(GetBValue(top), GetBValue(bottom)) << "blue at the top";
  EXPECT_LT(GetRValue(top), GetRValue(bottom)) << "red at the bottom";
  // A pixel of item 2's cell, away from its lines, shows the column's green.
  const TRect cell = g->CellRect(0, 3);
  EXPECT_EQ(pixel(g, cell.Right - 10, cell.Top + 3), RGB(0, 255, 0));
}

TEST_F(MultiColumnTest, StylesSetTheHeaderLinesAndSelectionAfterTheSelectionStyle) {
  struct Case {
    TZUVStyle Style;
    TColor Header, HeaderTo, Font, SelectionText, Line, FixedLine, Selection;
  } cases[] = {
      {TZUVStyle::tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, 0, 0x962D00, 0x962D00, 0xD7FFFD},
      {TZUVStyle::tsWindowsXP, clBtnFace, clBtnFace, 0, clHighlightText, 0xC0C0C0, 0, clHighlight},
      {TZUVStyle::tsWindows7, 0xFDFBFA, 0xFDF3EB, 0, 0, 0xFBD6B8, 0xFBD6B8, 0},
      {TZUVStyle::tsTerminal, clBtnFace, clBtnFace, 0, clHighlightText, 0x808080, 0x808080, clHighlight},
  };
  for (const Case& c : cases) {
    // The header font is set first so the table shows which styles overwrite it.
    TVynMultiColumnDropDown* p = picker(fruit());
    p->HeaderFont()->SetColor(0x123456);
    p->SetComponentStyle(c.Style);
    EXPECT_EQ(p->HeaderColor(), c.Header);
    EXPECT_EQ(p->HeaderColorTo(), c.HeaderTo);
    EXPECT_EQ(p->HeaderFont()->Color(), c.Font);
    EXPECT_EQ(p->SelectionTextColor(), c.SelectionText);
    EXPECT_EQ(p->LineColor(), c.Line);
    EXPECT_EQ(p->FixedLineColor(), c.FixedLine);
    // A zero in the table means the selection colour is not checked for that style.
    if (c.Selection) {
      EXPECT_EQ(p->SelectionColor(), c.Selection);
    }
    DropAllWindows();
  }
  // Silver keeps the header font's colour; tsCustom changes nothing here.
  TVynMultiColumnDropDown* p = picker(fruit());
  p->HeaderFont()->SetColor(0x123456);
  // tsCustom then leaves the header colour as Silver set it.
  p->SetComponentStyle(TZUVStyle::tsOffice2003Silver);
  EXPECT_EQ(p->HeaderFont()->Color(), 0x123456);
  p->SetComponentStyle(TZUVStyle::tsCustom);
  EXPECT_EQ(p->HeaderColor(), 0xBDA4A5);
}

TEST_F(MultiColumnTest, TheLineColourIsStoredAgainstItsDeclaredDefault) {
  TVynMultiColumnDropDown* p = picker(fruit());
  EXPECT_EQ(p->LineColor(), 0xF1EDEB);
  EXPECT_EQ(p->FixedLineColor(), 0xD1BBA4);
  auto streamed = [](TComponent* c) {
    TMemoryStream ms;
    WriteComponent(ms, c);
    return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  };
  // The tab before the name keeps FixedLineColor from matching; LineColor is written because the
  // constructed 0xF1EDEB differs from its declared default.
  EXPECT_THAT(streamed(p), ::testing::HasSubstr("\tLineColor")) << "the constructed value is not the default";
  p->SetLineColor(0x808080);
  p->SetFixedLineColor(0x808080);
  // 0x808080 is the declared default, so LineColor is no longer written.
  EXPECT_THAT(streamed(p), ::testing::Not(::testing::HasSubstr("\tLineColor")));
  // Vista and 7 selection styles set their own line colours.
  p->SetSelectionColorStyle(TSelectionColorStyle::scWindows7);
  EXPECT_EQ(p->LineColor(), 0xECECF0);
  EXPECT_EQ(p->FixedLineColor(), 0xD4D2D1);
}

TEST_F(MultiColumnTest, ReturnIsTabTurnsEnterIntoATabToTheNextControl) {
  TVynMultiColumnDropDown* p = picker(fruit());
  // A second focusable control after the picker, to take the focus.
  auto* next = new TEdit(form);
  next->SetParent(form);
  next->SetBounds(20, 60, 100, 21);
  p->SetReturnIsTab(true);
  p->SetFocus();
  pump();
  p->SetText(u"apple");
  // Enter first completes "apple" to "Apple" and chooses item 0; the pump then handles the posted
  // Tab.
  key(VK_RETURN);
  pump();
  EXPECT_EQ(text(p), "Apple");
  EXPECT_EQ(p->ItemIndex(), 0);
  EXPECT_TRUE(next->Focused()) << "the posted Tab moved the focus";
}

}  // namespace
