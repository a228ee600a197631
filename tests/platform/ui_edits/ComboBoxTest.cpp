// TComboBox and the standard combo box window: styles, items with objects,
// selection and change events, the drop-down list in a window that is
// never activated and closes on a click outside it, keys, notifications in
// order, GetComboBoxInfo, owner drawing.
#include <algorithm>

#include "EditsFixture.h"
#include "platform/ui/StdButtons.h"

namespace {

// Records each combo event as a string so a test can compare the whole sequence at once. Change
// logs the text at the moment of the event, and Select and CloseUp log ItemIndex at that moment,
// so "closeup 1" shows the index was already set when OnCloseUp ran. Attach wires OnChange,
// OnDropDown and OnCloseUp but not OnSelect, so a test that wants select entries assigns OnSelect
// itself.
struct TEventLog : TObject {
  std::vector<std::string> Log;
  // Attach must set this before any event fires, since every handler but DropDown reads the combo
  // through it.
  TCustomComboBox* Combo = nullptr;
  void Change(TObject*) { Log.push_back("change " + StringToUtf8(Combo->Text())); }
  void Select(TObject*) { Log.push_back("select " + std::to_string(Combo->ItemIndex())); }
  void DropDown(TObject*) { Log.push_back("dropdown"); }
  void CloseUp(TObject*) { Log.push_back("closeup " + std::to_string(Combo->ItemIndex())); }
  void Attach(TCustomComboBox* c) {
    Combo = c;
    c->OnChange = TNotifyEvent(this, &TEventLog::Change);
    c->OnDropDown = TNotifyEvent(this, &TEventLog::DropDown);
    c->OnCloseUp = TNotifyEvent(this, &TEventLog::CloseUp);
  }
};

class ComboBoxTest : public EditsFixture {
 protected:
  // Sets the style before adding items and shows the form, so the window exists when the test
  // starts. The default items put Apple, Banana and Cherry at indexes 0, 1 and 2. Each call places
  // a new combo on the same spot of the same form.
  TComboBox* combo(TComboBoxStyle style, std::initializer_list<const char16_t*> items = {u"Apple", u"Banana", u"Cherry"}) {
    TComboBox* c = make<TComboBox>(10, 10, 150, 21);
    c->SetStyle(style);
    for (auto* s : items) c->Items()->Add(s);
    show(form);
    return c;
  }
  HWND listOf(TComboBox* c) {
    COMBOBOXINFO info;
    GetComboBoxInfo(c->Handle(), &info);
    return info.hwndList;
  }
  // Clicks the middle of the drop button as the combo reports it, using integer halves: a button
  // spanning 130..148 by 2..19 is clicked at (139, 10).
  void clickButton(TComboBox* c) {
    COMBOBOXINFO info;
    GetComboBoxInfo(c->Handle(), &info);
    clickAt(c, {(info.rcButton.Left + info.rcButton.Right) / 2, (info.rcButton.Top + info.rcButton.Bottom) / 2});
  }
  // The WM_COMMAND notification codes the form received from the combo.
  static std::vector<Word> codes(const MessageSpy& spy, HWND combo) {
    // The lParam of WM_COMMAND holds the sender's handle, so only this combo's notifications are
    // kept. Its code is the high word of wParam, and order is kept so whole sequences can be
    // compared.
    std::vector<Word> out;
    for (auto& m : spy.Messages)
      if (m.Msg == WM_COMMAND && static_cast<HWND>(m.LParam) == combo) out.push_back(HIWORD(m.WParam));
    return out;
  }
};

TEST_F(ComboBoxTest, ItemsObjectsAndIndexBeforeAndAfterTheWindow) {
  TObject tag;
  TComboBox* c = make<TComboBox>(10, 10, 150, 21);
  // The object pointer belongs to "one" and must follow that string when sorting moves it.
  c->Items()->AddObject(u"one", &tag);
  c->Items()->Add(u"two");
  // No window exists yet, but Text already reflects the chosen index.
  c->SetItemIndex(1);
  EXPECT_EQ(c->Text(), u"two");
  show(form);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"two");
  EXPECT_EQ(c->Items()->Objects(0), &tag);
  // Turning Sorted on also places later additions in order. "a" goes first, moving "one" from
  // index 0 to 1, and its object moves with it.
  c->SetSorted(true);
  c->Items()->Add(u"a");
  EXPECT_EQ(c->Items()->Text(), u"a\r\none\r\ntwo\r\n");
  EXPECT_EQ(c->Items()->Objects(1), &tag);
  // IndexOf ignores case, so "TWO" finds "two" at 2.
  EXPECT_EQ(c->Items()->IndexOf(u"TWO"), 2);
  Char buf[8];
  // Copies item 1 into buf and returns its length without the terminator: 3 for "one".
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_EQ(String(buf), u"one");
  // A start index of -1 searches the whole list, and the exact match also ignores case.
  EXPECT_EQ(SendMessageW(c->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ONE")), 1);
  c->Clear();
  EXPECT_EQ(c->Items()->Count(), 0);
  EXPECT_TRUE(c->Text().empty());
}

TEST_F(ComboBoxTest, TextOfTheStyles) {
  TComboBox* edit = combo(TComboBoxStyle::csDropDown);
  TEventLog log;
  log.Attach(edit);
  edit->SetFocus();
  // Typing "Kiwi" gives four change events, one per character, each logging the text so far.
  // ItemIndex stays -1 because no item is "Kiwi".
  type(u"Kiwi");
  EXPECT_EQ(edit->Text(), u"Kiwi");
  EXPECT_EQ(edit->ItemIndex(), -1);
  EXPECT_EQ(log.Log.back(), "change Kiwi");
  EXPECT_EQ(log.Log.size(), 4u) << "one change per typed character";
  // An index set from code changes the text without firing OnChange.
  edit->SetItemIndex(2);
  EXPECT_EQ(edit->Text(), u"Cherry");
  EXPECT_EQ(log.Log.size(), 4u) << "no change event for an index set from code";

  TComboBox* list = combo(TComboBoxStyle::csDropDownList);
  EXPECT_TRUE(list->Text().empty());
  // In a list style the text must name an item. "banana" matches index 1 regardless of case, and
  // Text then reads the item's own spelling.
  list->SetText(u"banana");
  EXPECT_EQ(list->ItemIndex(), 1) << "a list combo box's text names an item";
  EXPECT_EQ(list->Text(), u"Banana");
  list->SetText(u"Durian");
  EXPECT_EQ(list->ItemIndex(), 1) << "a text no item has changes nothing";
  // -1 chooses no item and empties the text.
  list->SetItemIndex(-1);
  EXPECT_TRUE(list->Text().empty());
}

TEST_F(ComboBoxTest, ListDropsDownWithoutTakingFocusOrActivation) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  TEventLog log;
  log.Attach(c);
  c->SetFocus();
  // Captured before opening, so the checks after F4 show nothing moved.
  HWND active = GetActiveWindow();
  HWND focus = GetFocus();
  key(VK_F4);
  ASSERT_TRUE(c->DroppedDown());
  HWND l = listOf(c);
  EXPECT_TRUE(IsWindowVisible(l));
  // A top-level list with no parent can reach past the form's edges. WS_EX_NOACTIVATE keeps the
  // form the active window.
  EXPECT_EQ(GetAncestor(l, GA_PARENT), 0u) << "a top-level window";
  EXPECT_TRUE(GetWindowLongW(l, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), focus);
  // The keyboard focus stays in the combo's edit child, and Focused still counts the combo as
  // focused.
  EXPECT_EQ(focus, c->EditHandle());
  EXPECT_TRUE(c->Focused());
  RECT lr, cr;
  GetWindowRect(l, &lr);
  GetWindowRect(c->Handle(), &cr);
  // The list hangs directly below the combo, with its left edge lined up.
  EXPECT_EQ(lr.Top, cr.Bottom);
  EXPECT_EQ(lr.Left, cr.Left);
  EXPECT_EQ(log.Log, std::vector<std::string>{"dropdown"});
  key(VK_F4);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(IsWindowVisible(l));
  // Alt+Down opens the list as F4 does, and Escape closes it.
  key(VK_DOWN, {ssAlt});
  EXPECT_TRUE(c->DroppedDown());
  key(VK_ESCAPE);
  EXPECT_FALSE(c->DroppedDown());
}

TEST_F(ComboBoxTest, ClickOutsideClosesTheListAndIsNotPassedOn) {
  TComboBox* c = combo(TComboBoxStyle::csDropDownList);
  TEdit* other = make<TEdit>(10, 200, 100, 21);
  TEventLog log;
  log.Attach(c);
  // Item 0 is chosen before opening, so the later check shows whether the dismissed list changed
  // it.
  c->SetItemIndex(0);
  c->SetFocus();
  clickButton(c);
  ASSERT_TRUE(c->DroppedDown());
  // The pointer moves over another item (it is only shown as chosen).
  HWND l = listOf(c);
  RECT lr;
  GetWindowRect(l, &lr);
  Integer itemH = static_cast<Integer>(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
  // The offset from lr.Top is 1 + 2 item heights + 4. With itemH = 16 that is 37 pixels down,
  // inside index 2, which spans 33..48 below the top pixel.
  screenMove({lr.Left + 10, lr.Top + 1 + itemH * 2 + 4});
  // Created after the list opened, so they record only what the closing click causes.
  MessageSpy spy(form);
  MessageSpy otherSpy(other);
  click(other);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(IsWindowVisible(l));
  EXPECT_EQ(c->ItemIndex(), 0) << "a dismissed list chooses nothing";
  EXPECT_EQ(otherSpy.Only({WM_LBUTTONDOWN}).size(), 0u) << "the closing click goes no further";
  EXPECT_TRUE(c->Focused());
  // Dismissing sends CBN_SELENDCANCEL and then CBN_CLOSEUP. No CBN_SELCHANGE follows, because
  // nothing was chosen.
  EXPECT_EQ(codes(spy, c->Handle()), (std::vector<Word>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(log.Log, (std::vector<std::string>{"dropdown", "closeup 0"}));
  EXPECT_EQ(GetCapture(), 0u);
  // The next click reaches it.
  advance(1000);
  click(other);
  EXPECT_TRUE(other->Focused());
}

TEST_F(ComboBoxTest, ChoosingAnItemWithTheMouseNotifiesInOrder) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  TEventLog log;
  log.Attach(c);
  // Attach leaves OnSelect unset, so it is wired here to log select entries.
  c->OnSelect = TNotifyEvent(&log, &TEventLog::Select);
  c->SetFocus();
  clickButton(c);
  ASSERT_TRUE(c->DroppedDown());
  MessageSpy spy(form);
  HWND l = listOf(c);
  RECT lr;
  GetWindowRect(l, &lr);
  Integer itemH = static_cast<Integer>(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
  // One item height plus 1 + 4 pixels below the list's top falls inside the second row, index 1.
  TPoint item{lr.Left + 10, lr.Top + 1 + itemH + 4};  // the second item
  screenMove(item);
  screenDown(item);
  screenUp(item);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"Banana");
  // The selection change is reported last, after the list has closed. OnCloseUp already sees index
  // 1, and OnSelect follows it.
  EXPECT_EQ(codes(spy, c->Handle()), (std::vector<Word>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(log.Log, (std::vector<std::string>{"dropdown", "closeup 1", "select 1"}));
  EXPECT_EQ(c->EditHandle(), GetFocus());
  // The chosen item's text is selected in the edit: all 6 characters of "Banana".
  EXPECT_EQ(c->SelLength(), 6) << "the chosen text is selected";
}

TEST_F(ComboBoxTest, KeysStepThroughItemsOpenOrClosed) {
  // Two items start with "B", so type-ahead has a next match to move to.
  TComboBox* c = combo(TComboBoxStyle::csDropDownList, {u"Apple", u"Banana", u"Blueberry", u"Cherry"});
  TEventLog log;
  log.Attach(c);
  c->SetFocus();
  // From no selection, the first Down picks index 0 and the second picks 1. Each step fires
  // OnChange with the new text.
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(log.Log, (std::vector<std::string>{"change Apple", "change Banana"}));
  // From Banana (1), "b" moves to the next item starting with b, Blueberry (2). A second "b" finds
  // nothing after 2 that starts so and wraps round to Banana (1).
  type(u"b");
  EXPECT_EQ(c->ItemIndex(), 2) << "type-ahead: the next item that starts so";
  type(u"b");
  EXPECT_EQ(c->ItemIndex(), 1) << "wrapping round";
  key(VK_END);
  EXPECT_EQ(c->Text(), u"Cherry");
  // Open: the list's selection moves and the selection follows.
  key(VK_F4);
  // Up moves from Cherry (3) to 2, and ItemIndex already reads 2 while the list is open.
  key(VK_UP);
  EXPECT_TRUE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(SendMessageW(listOf(c), LB_GETCURSEL, 0, 0), 2);
  key(VK_RETURN);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(c->Text(), u"Blueberry");
}

TEST_F(ComboBoxTest, EnterAndEscapeOfAnOpenListStayWithTheCombo) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  // Records the key codes and characters that reach the combo's own OnKeyDown and OnKeyPress
  // handlers.
  struct TKeys : TObject {
    std::vector<Word> down;
    std::vector<Char> pressed;
    void Down(TObject*, Word& k, TShiftState) { down.push_back(k); }
    void Press(TObject*, Char& k) { pressed.push_back(k); }
  } k;
  c->OnKeyDown = TKeyEvent(&k, &TKeys::Down);
  c->OnKeyPress = TKeyPressEvent(&k, &TKeys::Press);
  c->SetFocus();
  type(u"x");
  // The key goes to the edit child, yet the combo's events see it. OnKeyDown gets the virtual key
  // 'X' and OnKeyPress gets the character 'x'.
  EXPECT_EQ(k.down, std::vector<Word>{'X'}) << "keys typed into the edit are the combo box's";
  EXPECT_EQ(k.pressed, std::vector<Char>{u'x'});
  key(VK_F4);
  // Enter only closes the open list. The text "x" is kept and the focus stays in the combo.
  key(VK_RETURN);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_TRUE(c->Focused());
  EXPECT_EQ(c->Text(), u"x");
}

// Escape with the list open closes the list only, its selection put back
// as it was: neither the combo box's OnKeyDown, the form's key preview nor
// the form's cancel button sees it. The next Escape goes its usual way.
TEST_F(ComboBoxTest, EscapeClosesAnOpenListOnlyAndPutsItsSelectionBack) {
  // Each entry names where the key landed, e.g. "combo 27" for VK_ESCAPE. Count tallies how often
  // one entry occurs.
  struct TKeys : TObject {
    std::vector<std::string> seen;
    void Combo(TObject*, Word& k, TShiftState) { seen.push_back("combo " + std::to_string(k)); }
    void Form(TObject*, Word& k, TShiftState) { seen.push_back("form " + std::to_string(k)); }
    void Cancel(TObject*) { seen.push_back("cancel"); }
    Integer Count(const std::string& what) const {
      return static_cast<Integer>(std::count(seen.begin(), seen.end(), what));
    }
  } k;
  // Key preview lets the form's OnKeyDown see keys before the focused control does.
  form->SetKeyPreview(true);
  form->OnKeyDown = TKeyEvent(&k, &TKeys::Form);
  TButton* cancel = make<TButton>(10, 200, 75, 25);
  // A cancel button is clicked by an Escape that nothing else has used.
  cancel->SetCancel(true);
  cancel->OnClick = TNotifyEvent(&k, &TKeys::Cancel);
  const std::string esc = "combo " + std::to_string(VK_ESCAPE), formEsc = "form " + std::to_string(VK_ESCAPE);
  // Both styles run: one without an edit and one with an edit.
  for (TComboBoxStyle style : {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
    SCOPED_TRACE(static_cast<int>(style));
    // Each pass makes its own combo and frees it at the end of the pass, so the next pass starts
    // with no earlier combo on the form.
    TComboBox* c = combo(style);
    c->SetItemIndex(1);
    c->OnKeyDown = TKeyEvent(&k, &TKeys::Combo);
    c->SetFocus();
    key(VK_F4);
    ASSERT_TRUE(c->DroppedDown());
    // Cleared after opening, so only keys from here on are counted.
    k.seen.clear();
    key(VK_DOWN);  // the list's selection moves, the combo box's waits
    // Down moves the list's highlight from 1 to 2.
    EXPECT_EQ(SendMessageW(listOf(c), LB_GETCURSEL, 0, 0), 2);
    key(VK_ESCAPE);
    EXPECT_FALSE(c->DroppedDown());
    // Escape puts index 1 back in both the combo and the list.
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), u"Banana");
    EXPECT_EQ(SendMessageW(listOf(c), LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(k.Count(formEsc), 0);
    EXPECT_EQ(k.Count(esc), 0);
    EXPECT_EQ(k.Count("cancel"), 0);
    key(VK_ESCAPE);  // the list closed: the key goes its usual way, to the cancel button
    EXPECT_EQ(k.Count("cancel"), 1);
    // With no cancel button, Escape reaches the form's preview and the combo's OnKeyDown, each
    // exactly once.
    cancel->SetCancel(false);
    key(VK_ESCAPE);  // and without one, to the form's key preview and the combo box
    EXPECT_EQ(k.Count(formEsc), 1);
    EXPECT_EQ(k.Count(esc), 1);
    // Set back for the next style's pass.
    cancel->SetCancel(true);
    c->Free();
  }
}

TEST_F(ComboBoxTest, DropDownCountSizesTheListAndItOpensUpwardsAtTheBottom) {
  TComboBox* c = make<TComboBox>(10, 10, 150, 21);
  // 20 items, more than the 5 rows allowed, so the list height is set by the count and not by the
  // items.
  for (int i = 0; i < 20; ++i) c->Items()->Add(u"item");
  c->SetDropDownCount(5);
  show(form);
  c->SetDroppedDown(true);
  HWND l = listOf(c);
  RECT lr;
  GetWindowRect(l, &lr);
  Integer itemH = static_cast<Integer>(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 0, 0));
  // Five rows plus 2 pixels: with itemH = 16 the list is 82 pixels tall.
  EXPECT_EQ(lr.Height(), 5 * itemH + 2);
  c->SetDroppedDown(false);
  // Near the bottom of the work area the list opens above the combo box.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The form is 80 pixels tall and ends at the work area's bottom, which leaves no room under the
  // combo for five rows.
  form->SetBounds(100, work.Bottom - 80, 300, 80);
  c->SetDroppedDown(true);
  RECT cr;
  GetWindowRect(c->Handle(), &cr);
  GetWindowRect(l, &lr);
  // Opened upwards, the list's bottom meets the combo's top.
  EXPECT_EQ(lr.Bottom, cr.Top);
  c->SetDroppedDown(false);
}

TEST_F(ComboBoxTest, ComboBoxInfoNamesItsParts) {
  TComboBox* edit = combo(TComboBoxStyle::csDropDown);
  TComboBox* list = combo(TComboBoxStyle::csDropDownList);
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(edit->Handle(), &info));
  EXPECT_EQ(info.hwndCombo, edit->Handle());
  // For an edit style, hwndItem is the EDIT child and hwndList is ListHandle. The button sits
  // right of the item area.
  EXPECT_EQ(info.hwndItem, edit->EditHandle());
  EXPECT_EQ(GetClassNameOf(info.hwndItem), u"EDIT");
  EXPECT_EQ(info.hwndList, edit->ListHandle());
  EXPECT_GT(info.rcButton.Left, info.rcItem.Left);
  ASSERT_TRUE(GetComboBoxInfo(list->Handle(), &info));
  EXPECT_EQ(info.hwndItem, list->Handle()) << "no edit: the combo box itself";
  // A cbSize of 12 is refused even for a real combo box.
  info.cbSize = 12;
  EXPECT_FALSE(GetComboBoxInfo(list->Handle(), &info));
  // The form is not a combo box, so it gets FALSE.
  info.cbSize = 52;
  EXPECT_FALSE(GetComboBoxInfo(form->Handle(), &info));
}

// Draw records each painted index and whether it was painted in the field (odComboBoxEdit).
// Measure gives each item 20 + Index pixels, so item 1 gets 21.
struct TComboDraw : TObject {
  std::vector<std::pair<Integer, bool>> Drawn;  // index, drawn in the field
  void Draw(TWinControl*, Integer Index, TRect, TOwnerDrawState State) {
    Drawn.emplace_back(Index, State.Contains(TOwnerDrawStateItem::odComboBoxEdit));
  }
  void Measure(TWinControl*, Integer Index, Integer& Height) { Height = 20 + Index; }
};

TEST_F(ComboBoxTest, OwnerDrawnFieldAndItems) {
  TComboDraw draw;
  TComboBox* c = make<TComboBox>(10, 10, 150, 21);
  c->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  c->SetItemHeight(18);
  c->OnDrawItem = TDrawItemEvent(&draw, &TComboDraw::Draw);
  for (auto* s : {u"red", u"green"}) c->Items()->Add(s);
  c->SetItemIndex(1);
  show(form);
  // A fixed owner-drawn combo is the item height plus 6 pixels tall: 18 + 6 = 24.
  EXPECT_EQ(c->Height(), 18 + 6);
  ASSERT_FALSE(draw.Drawn.empty());
  // The last paint before opening is the field, showing the selected index 1.
  EXPECT_EQ(draw.Drawn.back(), std::make_pair(1, true)) << "the field shows the selected item";
  draw.Drawn.clear();
  // Opening and pumping lets the list paint. Any entry not in the field shows the owner drew list
  // items.
  c->SetDroppedDown(true);
  pump();
  bool items = false;
  for (auto& d : draw.Drawn)
    if (!d.second) items = true;
  EXPECT_TRUE(items) << "the list's items are drawn by the owner too";
  c->SetDroppedDown(false);

  // The measure handler is set before the style change, so it is in place when heights are asked
  // for. Item 1 then measures 20 + 1 = 21.
  c->OnMeasureItem = TMeasureItemEvent(&draw, &TComboDraw::Measure);
  c->SetStyle(TComboBoxStyle::csOwnerDrawVariable);
  pump();
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETITEMHEIGHT, 1, 0), 21);
}

TEST_F(ComboBoxTest, SimpleStyleShowsItsListBelowTheEdit) {
  TComboBox* c = make<TComboBox>(10, 10, 150, 100);
  c->SetStyle(TComboBoxStyle::csSimple);
  for (auto* s : {u"one", u"two"}) c->Items()->Add(s);
  show(form);
  // The height set is kept, because the list lives inside the combo as a visible child.
  EXPECT_EQ(c->Height(), 100);
  HWND l = c->ListHandle();
  EXPECT_TRUE(IsChild(c->Handle(), l));
  EXPECT_TRUE(IsWindowVisible(l));
  c->SetFocus();
  key(VK_DOWN);
  EXPECT_EQ(c->Text(), u"one");
  // A simple combo has no drop-down, so asking for one is ignored.
  c->SetDroppedDown(true);
  EXPECT_FALSE(c->DroppedDown());
}

TEST_F(ComboBoxTest, SearchAndStorageMessagesGoToTheList) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  HWND h = c->Handle();
  auto text = [](const Char* t) { return reinterpret_cast<LPARAM>(t); };
  // A prefix match that ignores case, searching from the start because the index is -1: "b" finds
  // Banana at 1.
  EXPECT_EQ(SendMessageW(h, CB_FINDSTRING, static_cast<WPARAM>(-1), text(u"b")), 1);
  // The search starts after index 1, tries 2, then wraps round to 0: "a" finds Apple.
  EXPECT_EQ(SendMessageW(h, CB_FINDSTRING, 1, text(u"a")), 0) << "after the start, wrapping round";
  EXPECT_EQ(SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), text(u"ch")), 2);
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(c->Text(), u"Cherry");
  // No match returns CB_ERR and keeps the earlier choice.
  EXPECT_EQ(SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), text(u"zz")), CB_ERR);
  EXPECT_EQ(c->ItemIndex(), 2) << "kept";
  // The result is at least the existing 3 items plus the 10 reserved, 13. Reserving adds no items.
  EXPECT_GE(SendMessageW(h, CB_INITSTORAGE, 10, 100), 13);
  EXPECT_EQ(SendMessageW(h, CB_GETCOUNT, 0, 0), 3);
  // The test expects 0 both from setting the locale and from reading it back afterwards.
  EXPECT_EQ(SendMessageW(h, CB_SETLOCALE, 0x0404, 0), 0);
  EXPECT_EQ(SendMessageW(h, CB_GETLOCALE, 0, 0), 0);
  TComboBox* many = make<TComboBox>(10, 40, 150, 21);
  // 40 items with five rows shown, so 7 is a reachable top index. The combo's answer must match
  // its list's.
  for (int i = 0; i < 40; ++i) many->Items()->Add(u"item");
  SendMessageW(many->Handle(), 0x1701 /* CB_SETMINVISIBLE */, 5, 0);
  EXPECT_EQ(SendMessageW(many->Handle(), CB_SETTOPINDEX, 7, 0), 0);
  EXPECT_EQ(SendMessageW(many->Handle(), CB_GETTOPINDEX, 0, 0), 7);
  EXPECT_EQ(SendMessageW(many->Handle(), CB_GETTOPINDEX, 0, 0), SendMessageW(listOf(many), LB_GETTOPINDEX, 0, 0));
}

TEST_F(ComboBoxTest, SettingsOfTheDropDownReadBackAsSet) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  HWND h = c->Handle();
  struct TCase {
    const char* name;
    UINT set;
    WPARAM value;
    LRESULT setResult;
    UINT get;
    LRESULT want;
  };
  // The order matters. The refused value 0 leaves the 5 from the case before, and a width of 10 is
  // accepted as 10 but reads back as the box's width, 150.
  const TCase cases[] = {
      {"extended keyboard", CB_SETEXTENDEDUI, TRUE, CB_OKAY, CB_GETEXTENDEDUI, TRUE},
      {"extended keyboard off", CB_SETEXTENDEDUI, FALSE, CB_OKAY, CB_GETEXTENDEDUI, FALSE},
      {"items shown", 0x1701, 5, TRUE, 0x1702, 5},
      {"no items shown is refused", 0x1701, 0, FALSE, 0x1702, 5},
      {"dropped width", CB_SETDROPPEDWIDTH, 300, 300, CB_GETDROPPEDWIDTH, 300},
      {"narrower than the box", CB_SETDROPPEDWIDTH, 10, 10, CB_GETDROPPEDWIDTH, 150},
  };
  for (const TCase& k : cases) {
    EXPECT_EQ(SendMessageW(h, k.set, k.value, 0), k.setResult) << k.name;
    EXPECT_EQ(SendMessageW(h, k.get, 0, 0), k.want) << k.name;
  }
  // The dropped rectangle: the box alone while closed, with the list open.
  RECT box, r;
  // While closed, the dropped rectangle is the box itself.
  GetWindowRect(h, &box);
  EXPECT_EQ(SendMessageW(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r)), CB_OKAY);
  EXPECT_EQ(r, box);
  SendMessageW(h, CB_SHOWDROPDOWN, TRUE, 0);
  RECT list;
  GetWindowRect(listOf(c), &list);
  SendMessageW(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  // While open, it spans from the box's left and top to the wider right edge of box and list, down
  // to the list's bottom.
  EXPECT_EQ(r, (RECT{box.Left, box.Top, std::max(box.Right, list.Right), list.Bottom}));
  SendMessageW(h, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, TheEditsLimitAndSelectionThroughTheComboBox) {
  TComboBox* c = combo(TComboBoxStyle::csDropDown);
  HWND h = c->Handle();
  c->SetText(u"abcdef");
  // MAKELPARAM puts the start (1) in the low word and the end (3) in the high word.
  EXPECT_EQ(SendMessageW(h, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
  DWORD start = 0, end = 0;
  SendMessageW(h, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD(1), DWORD(3)));
  // An end of -1, stored as the word 0xFFFF, runs to the end of "abcdef": (2, 6).
  SendMessageW(h, CB_SETEDITSEL, 0, MAKELPARAM(2, static_cast<Word>(-1)));
  EXPECT_EQ(sel(c->EditHandle()), std::make_pair(2, 6)) << "-1: to the end";
  EXPECT_EQ(SendMessageW(h, CB_LIMITTEXT, 3, 0), TRUE);
  EXPECT_EQ(SendMessageW(c->EditHandle(), EM_GETLIMITTEXT, 0, 0), 3);
  // A list combo box has no edit.
  TComboBox* list = make<TComboBox>(10, 40, 150, 21);
  list->SetStyle(TComboBoxStyle::csDropDownList);
  HWND l = list->Handle();
  EXPECT_EQ(SendMessageW(l, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), CB_ERR);
  EXPECT_EQ(SendMessageW(l, CB_GETEDITSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(l, CB_LIMITTEXT, 3, 0), FALSE);
}

TEST_F(ComboBoxTest, TheWheelStepsThroughItemsOrScrollsTheOpenList) {
  TComboBox* c = combo(TComboBoxStyle::csDropDownList);
  TEventLog log;
  log.Attach(c);
  c->SetItemIndex(0);
  HWND h = c->Handle();
  // Toward the user means -WHEEL_DELTA, which steps down the list to the next item.
  auto notch = [&](int toUser) {
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<Word>(toUser ? -WHEEL_DELTA : WHEEL_DELTA)), 0);
  };
  notch(true);
  EXPECT_EQ(c->ItemIndex(), 1);
  // 1 goes to 2, then the third notch has nowhere to go.
  notch(true);
  notch(true);
  EXPECT_EQ(c->ItemIndex(), 2) << "stops at the last";
  notch(false);
  EXPECT_EQ(c->ItemIndex(), 1);
  // One change per step taken and none for the notch that stopped at the end.
  EXPECT_EQ(log.Log, (std::vector<std::string>{"change Banana", "change Cherry", "change Banana"}));
  SendMessageW(h, CB_SHOWDROPDOWN, TRUE, 0);
  // With the list open, the wheel goes to the list: the list gets the message and the combo's
  // index stays 1.
  MessageSpy spy(listOf(c));
  notch(true);
  EXPECT_EQ(spy.Only({WM_MOUSEWHEEL}).size(), 1u) << "the open list scrolls";
  EXPECT_EQ(c->ItemIndex(), 1);
}

}  // namespace
