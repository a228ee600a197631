// TListBox and the standard list window: items with objects before and
// after the window, searching (LB_SELECTSTRING wraps round), keys, mouse,
// multiple selection, owner drawing, a list taken out of its form.
#include <algorithm>
#include <functional>
#include <string>

#include "EditsFixture.h"
#include "platform/graphics/TextLineHeight.h"

namespace {

// The fixture only adds a helper that fills a list box; each test builds its controls on the
// fixture's form and shows it when it needs the window.
class ListBoxTest : public EditsFixture {
 protected:
  // A 150 by 120 list box at (10, 10) with the items added in order; no window is made here, so a
  // test can check what the control keeps before one exists.
  TListBox* list(std::initializer_list<const char16_t*> items) {
    TListBox* l = make<TListBox>(10, 10, 150, 120);
    for (auto* s : items) l->Items()->Add(s);
    return l;
  }
};

TEST_F(ListBoxTest, ItemsObjectsAndIndexLiveBeforeAndAfterTheWindow) {
  TObject tag;
  TListBox* l = list({u"b", u"c"});
  // Inserting at 0 puts "a" above "b" and "c", so index 1 set next is "b"; the tag lets the test
  // see the object carried into the window with its string.
  l->Items()->InsertObject(0, u"a", &tag);
  l->SetItemIndex(1);
  // Filling the items and setting the index must not make the window; show(form) below is what
  // creates it.
  EXPECT_FALSE(l->HandleAllocated());
  show(form);
  ASSERT_TRUE(l->HandleAllocated());
  // LB_GETCOUNT asks the window itself, so this proves the three kept items were handed to it.
  EXPECT_EQ(SendMessageW(l->Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(l->Items()->Strings(0), u"a");
  EXPECT_EQ(l->Items()->Objects(0), &tag);
  EXPECT_EQ(l->ItemIndex(), 1);
  // Kept through a new window; sorting sorts them.
  l->Items()->Add(u"0");
  // Sorting is turned on once the window exists; "0" sorts before the letters, and "a" moves to
  // index 1 with its tag.
  l->SetSorted(true);
  EXPECT_EQ(l->Items()->Text(), u"0\r\na\r\nb\r\nc\r\n");
  EXPECT_EQ(l->Items()->Objects(1), &tag);
  l->Items()->Add(u"ab");
  // "ab" sorts between "a" and "b" at index 2, and "AB" finds it, so IndexOf ignores case.
  EXPECT_EQ(l->Items()->IndexOf(u"AB"), 2);
  // Index 9 is past the five items; reading and deleting it must both throw.
  EXPECT_THROW(l->Items()->Strings(9), EStringListError);
  EXPECT_THROW(l->Items()->Delete(9), EStringListError);
  // Clearing resets the selection as well as the items, so ItemIndex is back at -1.
  l->Clear();
  EXPECT_EQ(l->Count(), 0);
  EXPECT_EQ(l->ItemIndex(), -1);
}

TEST_F(ListBoxTest, SearchesIgnoreCaseAndWrapRound) {
  TListBox* l = list({u"Apple", u"Banana", u"apricot", u"Cherry"});
  show(form);
  HWND h = l->Handle();
  // Sends one search message with the start as WPARAM and the text as LPARAM and returns the
  // window's raw answer, an index or LB_ERR.
  auto find = [&](UINT msg, int start, const Char* text) {
    return SendMessageW(h, msg, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  };
  EXPECT_EQ(find(LB_FINDSTRING, -1, u"AP"), 0);
  // The search begins after the start, so from 0 "Apple" is skipped and "apricot" at 2 is the
  // first hit.
  EXPECT_EQ(find(LB_FINDSTRING, 0, u"ap"), 2) << "after the start";
  // From 2 the search tries "Cherry" at 3, then wraps to "Apple" at 0.
  EXPECT_EQ(find(LB_FINDSTRING, 2, u"ap"), 0) << "wraps round";
  EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, u"CHERRY"), 3);
  // The exact search ignores case but needs the whole item, so a prefix alone misses.
  EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, u"Cher"), LB_ERR);
  EXPECT_EQ(find(LB_FINDSTRING, -1, u""), LB_ERR);
  // From 2, "a" misses "Cherry" and wraps to 0; LB_SELECTSTRING also selects what it finds, hence
  // the ItemIndex checks.
  EXPECT_EQ(find(LB_SELECTSTRING, 2, u"a"), 0) << "selects after the start, wrapping";
  EXPECT_EQ(l->ItemIndex(), 0);
  EXPECT_EQ(find(LB_SELECTSTRING, 0, u"b"), 1);
  EXPECT_EQ(l->ItemIndex(), 1);
  EXPECT_EQ(find(LB_SELECTSTRING, -1, u"zz"), LB_ERR);
  EXPECT_EQ(l->ItemIndex(), 1) << "nothing found: the selection stays";
  // 99 is past the four items, so all of them are searched from the top and "Cherry" at 3 is
  // found.
  EXPECT_EQ(find(LB_FINDSTRING, 99, u"c"), 3) << "a start past the end searches all";
}

// Beyond ASCII the case is folded per character (Greek, Cyrillic, a
// character outside the basic plane); a prefix that ends inside a pair of
// surrogates matches only the same half.
TEST_F(ListBoxTest, SearchesFoldTheCaseOfEveryScript) {
  // Item 2 is the character outside the basic plane followed by "x", and item 4 is that character
  // alone; the cases rely on that order.
  TListBox* l = list({u"\u03c3\u03bf\u03c6\u03af\u03b1", u"\u041c\u043e\u0441\u043a\u0432\u0430", u"\U00010428x",
                      u"\u6771\u4eac", u"\U00010428", u"\u00e9t\u00e9"});
  show(form);
  struct Case {
    UINT msg;
    int start;
    const char16_t* text;
    LRESULT found;
  } cases[] = {
      {LB_FINDSTRINGEXACT, -1, u"\u03a3\u039f\u03a6\u038a\u0391", 0},
      {LB_FINDSTRING, -1, u"\u043c\u041e\u0421", 1},
      {LB_FINDSTRINGEXACT, -1, u"\u041c\u041e\u0421\u041a\u0412", LB_ERR},
      {LB_FINDSTRING, -1, u"\U00010400", 2},
      {LB_FINDSTRING, 2, u"\U00010400", 4},
      {LB_FINDSTRINGEXACT, -1, u"\U00010400", 4},
      {LB_FINDSTRINGEXACT, -1, u"\U00010400X", 2},
      {LB_FINDSTRING, -1, u"\xd801", 2},
      {LB_FINDSTRING, -1, u"\u6771", 3},
      {LB_FINDSTRINGEXACT, 5, u"\u00c9T\u00c9", 5},
      {LB_FINDSTRINGEXACT, -1, u"ete", LB_ERR},
  };
  // The failure message names the case by its place in the array, found by pointer arithmetic.
  // From start 2 the search for the character outside the basic plane skips item 2 and reaches
  // item 4. The lone first half of the pair matches item 2 as a prefix.
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(l->Handle(), c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << "case " << (&c - cases);
  }
}

TEST_F(ListBoxTest, KeysAndTypeAheadSelectAndClick) {
  TListBox* l = list({u"one", u"two", u"three", u"four"});
  show(form);
  l->SetFocus();
  TCounter clicks;
  l->OnClick = clicks.Event();
  // With nothing selected, the first down arrow selects item 0.
  key(VK_DOWN);
  EXPECT_EQ(l->ItemIndex(), 0);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(l->ItemIndex(), 2);
  key(VK_END);
  EXPECT_EQ(l->ItemIndex(), 3);
  key(VK_HOME);
  // Home selects "one"; typing "t" then jumps to the next item starting with t, "two".
  type(u"t");
  EXPECT_EQ(l->ItemIndex(), 1);
  type(u"t");
  EXPECT_EQ(l->ItemIndex(), 2) << "the next that starts so";
  type(u"t");
  // After "three" the next t-item wraps round to "two" at 1.
  EXPECT_EQ(l->ItemIndex(), 1) << "wraps round";
  // Eight clicks: three down arrows, End, Home and three typed letters, each of which moved the
  // selection.
  EXPECT_EQ(clicks.Count, 8);
  l->SetItemIndex(0);
  EXPECT_EQ(clicks.Count, 8) << "setting from code is no click";
}

TEST_F(ListBoxTest, MouseSelectsAndDoubleClicks) {
  TListBox* l = list({u"one", u"two", u"three"});
  show(form);
  TCounter clicks, dbl;
  l->OnClick = clicks.Event();
  l->OnDblClick = dbl.Event();
  // The point 5 pixels in and 2 down from the rectangle's top lies inside the second row.
  TRect r = l->ItemRect(1);
  clickAt(l, {r.Left + 5, r.Top + 2});
  EXPECT_TRUE(l->Focused());
  EXPECT_EQ(l->ItemIndex(), 1);
  EXPECT_EQ(clicks.Count, 1);
  doubleClick(l, {r.Left + 5, r.Top + 2});
  EXPECT_EQ(dbl.Count, 1);
  // With true only an item under the point counts: (5, 110) is below the three rows, so -1. With
  // false it gives 3, one past the last. (500, 5) is right of the 150-pixel list, so it is -1
  // either way.
  EXPECT_EQ(l->ItemAtPos({r.Left + 5, r.Top + 2}, true), 1);
  EXPECT_EQ(l->ItemAtPos({5, 110}, true), -1);
  EXPECT_EQ(l->ItemAtPos({5, 110}, false), 3);
  EXPECT_EQ(l->ItemAtPos({500, 5}, false), -1);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection) {
  TListBox* l = list({u"a", u"b", u"c", u"d", u"e"});
  l->SetMultiSelect(true);
  show(form);
  TRect r0 = l->ItemRect(0), r3 = l->ItemRect(3), r4 = l->ItemRect(4);
  clickAt(l, {5, r0.Top + 2});
  advance(1000);
  clickAt(l, {5, r3.Top + 2}, {ssShift});
  // A shift-click from row 0 to row 3 selects rows 0 through 3: four items.
  EXPECT_EQ(l->SelCount(), 4);
  advance(1000);
  clickAt(l, {5, r4.Top + 2}, {ssCtrl});
  advance(1000);
  clickAt(l, {5, r0.Top + 2}, {ssCtrl});
  // Ctrl-clicks toggle single rows: 4 is added and 0 removed, leaving 1, 2, 3 and 4 selected.
  EXPECT_EQ(l->SelCount(), 4);
  EXPECT_FALSE(l->Selected(0));
  EXPECT_TRUE(l->Selected(4));
  // With 2 deselected, rows 1, 3 and 4 remain, so deleting them leaves "a" and "c".
  l->SetSelected(2, false);
  l->DeleteSelected();
  EXPECT_EQ(l->Items()->Text(), u"a\r\nc\r\n");
  l->SelectAll();
  EXPECT_EQ(l->SelCount(), 2);
  l->ClearSelection();
  EXPECT_EQ(l->SelCount(), 0);
  // Index 7 is past the two items left, so Selected throws.
  EXPECT_THROW(l->Selected(7), EListError);
  // Plain multiple selection: each click toggles.
  l->SetExtendedSelect(false);
  // Without extended selection the first click selects row 0 and the second on the same row
  // deselects it, leaving none.
  clickAt(l, {5, r0.Top + 2});
  advance(1000);
  clickAt(l, {5, r0.Top + 2});
  EXPECT_EQ(l->SelCount(), 0);
}

// Keeps each draw call's index, state and rectangle; Measure gives item i a height of 10 + 5 * i,
// so 10, 15 and 20 for three items.
struct TDrawLog : TObject {
  std::vector<std::pair<Integer, TOwnerDrawState>> Drawn;
  std::vector<TRect> Rects;
  void Draw(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
    Drawn.emplace_back(Index, State);
    Rects.push_back(Rect);
  }
  void Measure(TWinControl*, Integer Index, Integer& Height) { Height = 10 + 5 * Index; }
};

TEST_F(ListBoxTest, OwnerDrawnItemsAreDrawnAndMeasuredByTheirOwner) {
  TDrawLog log;
  TListBox* l = make<TListBox>(10, 10, 150, 120);
  l->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
  l->OnDrawItem = TDrawItemEvent(&log, &TDrawLog::Draw);
  l->OnMeasureItem = TMeasureItemEvent(&log, &TDrawLog::Measure);
  for (auto* s : {u"a", u"b", u"c"}) l->Items()->Add(s);
  l->SetItemIndex(1);
  show(form);
  // Item 0 is 10 high and item 2 is 20; item 2 starts below 10 + 15 = 25.
  EXPECT_EQ(l->ItemRect(0).Height(), 10);
  EXPECT_EQ(l->ItemRect(2).Height(), 20);
  EXPECT_EQ(l->ItemRect(2).Top, 25);
  ASSERT_GE(log.Drawn.size(), 3u);
  bool selectedSeen = false;
  // Only the last draw of item 1 decides, so the check is that its latest drawing showed it
  // selected.
  for (auto& d : log.Drawn)
    if (d.first == 1) selectedSeen = d.second.Contains(TOwnerDrawStateItem::odSelected);
  EXPECT_TRUE(selectedSeen);
  // Fixed owner drawing takes ItemHeight.
  l->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  l->SetItemHeight(18);
  pump();
  // With fixed 18-pixel rows, item 2 starts at 2 * 18 = 36.
  EXPECT_EQ(l->ItemRect(2).Top, 36);
  // Cleared before the repaint, so front() is a rectangle drawn after the style change.
  log.Rects.clear();
  l->Invalidate();
  pump();
  ASSERT_FALSE(log.Rects.empty());
  EXPECT_EQ(log.Rects.front().Height(), 18);
}

// Draws through the list's canvas, recording the brush colour, font colour and face it finds when
// called, then fills and writes the item itself.
struct TCanvasLog : TObject {
  // Has to be set before the list is drawn, since Draw dereferences it.
  TCustomListBox* List = nullptr;
  std::vector<std::pair<TColor, TColor>> Colours;  // brush, font, per item drawn
  std::vector<String> Faces;
  void Draw(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = List->Canvas();
    Colours.emplace_back(c->Brush()->Color(), c->Font()->Color());
    Faces.push_back(c->Font()->Name());
    c->FillRect(Rect);
    c->TextOut(Rect.Left + 1, Rect.Top, List->Items()->Strings(Index));
  }
};

TEST_F(ListBoxTest, OwnerDrawingUsesTheCanvasWithTheControlsFontAndItemColours) {
  TCanvasLog log;
  TListBox* l = make<TListBox>(10, 10, 150, 120);
  log.List = l;
  l->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  l->SetItemHeight(20);
  l->SetColor(clYellow);
  l->Font()->SetName(u"Arial");
  l->Font()->SetColor(clBlue);
  l->OnDrawItem = TDrawItemEvent(&log, &TCanvasLog::Draw);
  for (auto* s : {u"a", u"b"}) l->Items()->Add(s);
  l->SetItemIndex(1);
  show(form);
  ASSERT_GE(log.Colours.size(), 2u);
  // The unselected item should find the control's colour and font colour on the canvas, and the
  // selected one the highlight pair.
  EXPECT_TRUE(std::find(log.Colours.begin(), log.Colours.end(), std::make_pair(clYellow, clBlue)) != log.Colours.end());
  EXPECT_TRUE(std::find(log.Colours.begin(), log.Colours.end(), std::make_pair(clHighlight, clHighlightText)) !=
              log.Colours.end());
  for (const String& f : log.Faces) EXPECT_EQ(f, u"Arial");
  // At x 140 and 20-pixel rows, y 5 lies in row 0, filled yellow, and y 25 in row 1, the selected
  // one; the system colour is masked to its low 24 bits for the comparison.
  EXPECT_EQ(pixel(l, 140, 5), RGB(255, 255, 0));
  EXPECT_EQ(pixel(l, 140, 25), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  // Without OnDrawItem the items are filled and written the same way.
  l->OnDrawItem = TDrawItemEvent();
  l->Invalidate();
  pump();
  EXPECT_EQ(pixel(l, 140, 5), RGB(255, 255, 0));
  EXPECT_EQ(pixel(l, 140, 25), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
}

TEST_F(ListBoxTest, ListTakenOutOfItsFormStillTalksToItsControl) {
  // A list shown as a drop-down: its window is made a top-level window,
  // but notifications and drawing still reach the framework control.
  TDrawLog log;
  TListBox* l = list({u"x", u"y"});
  l->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  l->OnDrawItem = TDrawItemEvent(&log, &TDrawLog::Draw);
  show(form);
  HWND h = l->Handle();
  // The window is moved to the desktop while the TListBox still owns it, as for a drop-down.
  SetParent(h, 0);
  SetWindowPos(h, HWND_TOPMOST, 500, 500, 150, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  EXPECT_EQ(GetParent(h), 0u);
  TCounter clicks;
  l->OnClick = clicks.Event();
  log.Drawn.clear();
  // The key goes straight to the window, not through the focus, and must still raise the control's
  // OnClick once.
  SendMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(clicks.Count, 1);
  pump();
  EXPECT_FALSE(log.Drawn.empty());
}

TEST_F(ListBoxTest, TopIndexAndScrolling) {
  // Thirty rows in a 60-pixel list, so only a few show at a time.
  TListBox* l = make<TListBox>(10, 10, 150, 60);
  for (int i = 0; i < 30; ++i) l->Items()->Add(u"item");
  show(form);
  l->SetTopIndex(10);
  EXPECT_EQ(l->TopIndex(), 10);
  l->SetFocus();
  key(VK_HOME);
  // Home selects item 0 and must scroll it back into view.
  EXPECT_EQ(l->TopIndex(), 0) << "the selected item comes into view";
  key(VK_END);
  // End selects item 29; showing it needs a top index past 20.
  EXPECT_GT(l->TopIndex(), 20);
  wheel(l, 2);
  EXPECT_LT(l->TopIndex(), 25);
}

// Items added while redrawing is off (a list filled in one go) leave the
// scroll bar as it was; turning redrawing on again sets it for them all.
TEST_F(ListBoxTest, TheScrollBarCatchesUpWhenRedrawingIsOnAgain) {
  TListBox* l = make<TListBox>(10, 10, 150, 60);
  show(form);
  HWND h = l->Handle();
  // Reads the range and page size the window has given its vertical scroll bar.
  const auto range = [h] {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(h, SB_VERT, &si);
    return std::pair<int, UINT>(si.nMax, si.nPage);
  };
  // With redrawing off while the 30 items go in, turning it on must set the bar: nMax 29 is the
  // last index, and the page holds fewer than 30 rows.
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 30; ++i) l->Items()->Add(u"item");
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  const auto filled = range();
  EXPECT_EQ(filled.first, 29);
  EXPECT_GT(filled.second, 0u);
  EXPECT_LT(filled.second, 30u);
  EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL, WS_VSCROLL);
  // Deleting down to two items inside BeginUpdate and EndUpdate must still leave a range of 0 to 1
  // and no bar.
  l->Items()->BeginUpdate();
  while (l->Items()->Count() > 2) l->Items()->Delete(0);
  l->Items()->EndUpdate();
  EXPECT_EQ(range().first, 1);
  EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL, 0) << "two items fit: no bar";
}

// A plain list window of that style with the items, on the form.
HWND PlainList(TForm* form, DWORD style, std::initializer_list<const char16_t*> items) {
  // Made directly as a child of the form, with no framework control behind it, so these tests see
  // the standard window's own answers.
  HWND h = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 60, form->Handle(), 0, 0,
                           nullptr);
  for (auto* s : items) SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  return h;
}

// LB_GETSELITEMS writes up to room indexes; a negative answer gives an empty vector, any other is
// the count to keep.
std::vector<int> SelectedItems(HWND h, WPARAM room = 20) {
  std::vector<int> out(room);
  LRESULT n = SendMessageW(h, LB_GETSELITEMS, room, reinterpret_cast<LPARAM>(out.data()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

TEST_F(ListBoxTest, RangesAndTheAnchorOfAMultipleSelection) {
  show(form);
  HWND h = PlainList(form, LBS_EXTENDEDSEL, {u"0", u"1", u"2", u"3", u"4", u"5"});
  struct TStep {
    const char* name;
    UINT msg;
    WPARAM w;
    LPARAM l;
    std::vector<int> selected;
  };
  // LB_SELITEMRANGE packs first and last into LPARAM, and (5, 4) still selects 4 and 5.
  // LB_SELITEMRANGEEX takes first in WPARAM and last in LPARAM: first above last deselects 3 to 5,
  // and 99 stops at the last item.
  const TStep steps[] = {
      {"range selected", LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3), {1, 2, 3}},
      {"range deselected", LB_SELITEMRANGE, FALSE, MAKELPARAM(2, 2), {1, 3}},
      {"range given backwards", LB_SELITEMRANGE, TRUE, MAKELPARAM(5, 4), {1, 3, 4, 5}},
      {"ex: one item", LB_SELITEMRANGEEX, 0, 0, {0, 1, 3, 4, 5}},
      {"ex: backwards deselects", LB_SELITEMRANGEEX, 5, 3, {0, 1}},
      {"ex: past the end", LB_SELITEMRANGEEX, 4, 99, {0, 1, 4, 5}},
  };
  for (const TStep& s : steps) {
    EXPECT_EQ(SendMessageW(h, s.msg, s.w, s.l), 0) << s.name;
    EXPECT_EQ(SelectedItems(h), s.selected) << s.name;
  }
  // With room for two only the first two of 0, 1, 4 and 5 come back.
  EXPECT_EQ(SelectedItems(h, 2), (std::vector<int>{0, 1})) << "as many as there is room for";
  EXPECT_EQ(SendMessageW(h, LB_SETANCHORINDEX, 2, 0), 0);
  EXPECT_EQ(SendMessageW(h, LB_GETANCHORINDEX, 0, 0), 2);
  // 6 is past the last index 5, so it fails and the anchor stays at 2.
  EXPECT_EQ(SendMessageW(h, LB_SETANCHORINDEX, 6, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(h, LB_GETANCHORINDEX, 0, 0), 2);
  // A single-selection list has no ranges.
  HWND single = PlainList(form, 0, {u"a", u"b"});
  // Without a multiple-selection style the range messages and LB_GETSELITEMS answer LB_ERR.
  EXPECT_EQ(SendMessageW(single, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1)), LB_ERR);
  EXPECT_EQ(SendMessageW(single, LB_SELITEMRANGEEX, 0, 1), LB_ERR);
  EXPECT_EQ(SendMessageW(single, LB_GETSELITEMS, 5, 0), LB_ERR);
}

TEST_F(ListBoxTest, ItemFromPointStorageExtentAndSettingsTakenAsSet) {
  show(form);
  // Its 60 pixels kept whole, room below the third row.
  HWND h = PlainList(form, LBS_NOINTEGRALHEIGHT, {u"a", u"b", u"c"});
  // Each point is placed one pixel into a row by adding 1 to a multiple of this height.
  Integer ih = static_cast<Integer>(SendMessageW(h, LB_GETITEMHEIGHT, 0, 0));
  struct TPointCase {
    TPoint at;
    LRESULT want;
  };
  // The low word is the nearest item and the high word is 1 only for a point outside the window:
  // below the third row but inside 60 pixels gives (2, 0), left of the window (1, 1), far below
  // (2, 1).
  for (TPointCase c : {TPointCase{{5, 1}, MAKELRESULT(0, 0)}, TPointCase{{5, 2 * ih + 1}, MAKELRESULT(2, 0)},
                       TPointCase{{5, 3 * ih + 1}, MAKELRESULT(2, 0)}, TPointCase{{-5, ih + 1}, MAKELRESULT(1, 1)},
                       TPointCase{{5, 500}, MAKELRESULT(2, 1)}})
    EXPECT_EQ(SendMessageW(h, LB_ITEMFROMPOINT, 0, PointToLParam(c.at)), c.want) << c.at.X << "," << c.at.Y;
  HWND empty = PlainList(form, 0, {});
  // An empty list answers item 0 with the outside flag set.
  EXPECT_EQ(SendMessageW(empty, LB_ITEMFROMPOINT, 0, PointToLParam({5, 1})), MAKELRESULT(0, 1));
  // Room for 100 more is asked; the answer must cover the three held plus the hundred.
  EXPECT_GE(SendMessageW(h, LB_INITSTORAGE, 100, 1000), 103);
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 3) << "room made, no items";
  EXPECT_EQ(SendMessageW(h, LB_SETHORIZONTALEXTENT, 300, 0), 0);
  EXPECT_EQ(SendMessageW(h, LB_GETHORIZONTALEXTENT, 0, 0), 300);
  int tabs[] = {10, 20};
  struct TCase {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT want;
  };
  // Column width and tab stops answer TRUE; setting a locale answers 0, and so does reading it
  // back.
  for (TCase c : {TCase{LB_SETCOLUMNWIDTH, 40, 0, TRUE}, TCase{LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs), TRUE},
                  TCase{LB_SETLOCALE, 0x0404, 0, 0}, TCase{LB_GETLOCALE, 0, 0, 0}})
    EXPECT_EQ(SendMessageW(h, c.msg, c.w, c.l), c.want) << c.msg;
}

TEST_F(ListBoxTest, ScrollBarMessagesMoveTheTopItem) {
  show(form);
  HWND h = PlainList(form, WS_VSCROLL, {});
  for (int i = 0; i < 30; ++i) SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
  auto top = [&] { return static_cast<Integer>(SendMessageW(h, LB_GETTOPINDEX, 0, 0)); };
  // SB_BOTTOM gives the last possible top index; SB_TOP and then SB_PAGEDOWN measure a page in
  // rows.
  SendMessageW(h, WM_VSCROLL, SB_BOTTOM, 0);
  Integer last = top();
  SendMessageW(h, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  Integer page = top();
  ASSERT_GT(page, 1);
  ASSERT_GT(last, page);
  struct TStep {
    const char* name;
    WPARAM w;
    Integer top;
  };
  // Each step starts at the previous top: page up from page clamps at 0, and a thumb position past
  // the end stops at last.
  const TStep steps[] = {
      {"top", SB_TOP, 0},
      {"line down", SB_LINEDOWN, 1},
      {"page down", SB_PAGEDOWN, 1 + page},
      {"line up", SB_LINEUP, page},
      {"page up past the top", SB_PAGEUP, 0},
      {"thumb", MAKEWPARAM(SB_THUMBTRACK, 5), 5},
      {"thumb past the end", MAKEWPARAM(SB_THUMBPOSITION, 200), last},
      {"line down at the end", SB_LINEDOWN, last},
      {"end of the scroll", SB_ENDSCROLL, last},
  };
  for (const TStep& s : steps) {
    EXPECT_EQ(SendMessageW(h, WM_VSCROLL, s.w, 0), 0) << s.name;
    EXPECT_EQ(top(), s.top) << s.name;
  }
}

TEST_F(ListBoxTest, TheParentHearsTheFocusComeAndGo) {
  show(form);
  HWND h = PlainList(form, LBS_NOTIFY, {u"a"});
  TEdit* other = make<TEdit>(10, 100, 50, 20);
  // Only the WM_COMMAND messages the form gets from this list are kept below, as their
  // notification codes.
  MessageSpy spy(form);
  SetFocus(h);
  other->SetFocus();
  std::vector<Word> codes;
  for (auto& m : spy.Messages)
    if (m.Msg == WM_COMMAND && static_cast<HWND>(m.LParam) == h) codes.push_back(HIWORD(m.WParam));
  // With LBS_NOTIFY the parent hears LBN_SETFOCUS and then LBN_KILLFOCUS, in that order and
  // nothing more.
  EXPECT_EQ(codes, (std::vector<Word>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

// Chinese names in a list whose font draws them from a fallback face: every
// kind of list that leaves its rows to the font gives them at least the
// height of a line of those names, at the default size and a larger one.
TEST_F(ListBoxTest, RowsLeftToTheFontAreAsHighAsALineOfChineseNames) {
  show(form);
  const String names = u"臺北市";
  struct TKind {
    const char* Name;
    // The row height of a list of that kind holding Names in Font.
    std::function<Integer(TForm*, TFont*, const String&)> Row;
  };
  // Builds a standard list window with strings and the given style, in the font, with one item,
  // reads its row height and destroys it; for the variable owner-drawn style this is item 0's
  // measured row.
  const auto raw = [](DWORD Style) {
    return [Style](TForm* Form, TFont* Font, const String& Text) {
      HWND h = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | Style, 10, 10, 150, 100,
                               Form->Handle(), 0, 0, nullptr);
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(Font->Handle()), 0);
      SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text.c_str()));
      const auto row = static_cast<Integer>(SendMessageW(h, LB_GETITEMHEIGHT, 0, 0));
      DestroyWindow(h);
      return row;
    };
  };
  // The same through a framework combo box of that style; CB_GETITEMHEIGHT with 0 asks for the
  // list's rows.
  const auto combo = [](TComboBoxStyle Style) {
    return [Style](TForm* Form, TFont* Font, const String& Text) {
      auto* c = new TComboBox(Form);
      c->SetParent(Form);
      c->SetStyle(Style);
      c->Font()->Assign(Font);
      c->Items()->Add(Text);
      const auto row = static_cast<Integer>(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
      delete c;
      return row;
    };
  };
  const TKind kinds[] = {
      {"list box",
       [](TForm* Form, TFont* Font, const String& Text) {
         auto* l = new TListBox(Form);
         l->SetParent(Form);
         l->Font()->Assign(Font);
         l->Items()->Add(Text);
         const Integer row = l->ItemHeight();
         delete l;
         return row;
       }},
      {"list window", raw(0)},
      {"owner-drawn list window, rows measured by their owner", raw(LBS_OWNERDRAWVARIABLE)},
      {"combo box's list", combo(TComboBoxStyle::csDropDown)},
      {"list-only combo box's list", combo(TComboBoxStyle::csDropDownList)},
  };
  // Two sizes, so a row height fixed for one font size cannot pass both.
  for (const Integer size : {8, 14}) {
    TFont font;
    font.SetName(u"Tahoma");
    font.SetSize(size);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // The line height the names need is measured on the screen with the font selected, and the old
    // object is restored before the context is released.
    const Integer line = GetTextLineHeightW(dc, names.c_str(), static_cast<int>(names.size()));
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    // Unless the names need more than the font's own height, every row would pass and the test
    // would prove nothing.
    ASSERT_GT(line, tm.tmHeight) << "the names come from a taller face at " << size << " points";
    for (const TKind& k : kinds) {
      SCOPED_TRACE(std::string(k.Name) + " at " + std::to_string(size) + " points");
      EXPECT_GE(k.Row(form, &font, names), line);
    }
  }
}

}  // namespace
