// The combo box's keys: the caret keys and the list keys while open, the
// closed combo stepping through its items (not inside a grid), match
// completion and Backspace, the closed list's type-ahead, the list's own
// search text on the clock, clearing by key, the clipboard per style and
// Chinese committed through the input method.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Clipbrd.h"
#include "tests/source/windows/edits/QxComboTestSupport.h"

namespace {

using CS = TComboBoxStyle;

class QxComboKeys : public QxComboFixture {
 protected:
  // An unbound combo whose text is Text when it takes the focus.
  TqxDBComboBox* focusedWith(std::initializer_list<const char16_t*> Lines, const String& Text, CS Style) {
    auto* box = combo(Lines, String(), Style);
    box->SetText(Text);
    // Moving the focus to the other control first makes the box's SetFocus a real change of focus,
    // and pump then runs before the test sends its first key.
    other->SetFocus();
    box->SetFocus();
    pump();
    return box;
  }
  static String selected(TqxDBComboBox* C) { return C->Text().substr(C->SelStart(), C->SelLength()); }
};

TEST_F(QxComboKeys, WhileOpenCaretKeysMoveInTheTextAndListKeysMoveTheListWithTheTextFollowing) {
  auto* box = focusedWith({u"臺北市", u"臺中市", u"高雄市", u"花蓮縣"}, u"臺中市", CS::csDropDown);
  key(VK_F4);
  ASSERT_TRUE(down(box));
  struct Step {
    Word key;
    Integer caret;
    const char16_t* entry;
  };
  // Caret keys leave the list entry and text alone and only move the caret within the three
  // characters: Home 0, End 3, Left 2, Right 3. List keys move from index 1 to 2 and 3, Up back to
  // 2, PageUp to the first item and PageDown to the last.
  const Step steps[] = {
      {VK_HOME, 0, u"臺中市"},  {VK_END, 3, u"臺中市"},    {VK_LEFT, 2, u"臺中市"},
      {VK_RIGHT, 3, u"臺中市"}, {VK_DOWN, -1, u"高雄市"},  {VK_DOWN, -1, u"花蓮縣"},
      {VK_UP, -1, u"高雄市"},   {VK_PRIOR, -1, u"臺北市"}, {VK_NEXT, -1, u"花蓮縣"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    key(s.key);
    ASSERT_TRUE(down(box));
    EXPECT_EQ(selectedEntry(box), String(s.entry));
    EXPECT_EQ(box->Text(), String(s.entry));
    // A caret of -1 marks a list key, where the caret position is not checked and the whole
    // followed text must be selected instead.
    if (s.caret >= 0) {
      EXPECT_EQ(box->SelStart(), s.caret);
      EXPECT_EQ(box->SelLength(), 0);
    } else {
      EXPECT_EQ(selected(box), String(s.entry)) << "a followed entry is selected whole";
    }
  }
}

TEST_F(QxComboKeys, ClosedUpAndDownStepThroughTheItemsAndStopAtBothEnds) {
  auto* box = focusedWith({u"客戶", u"廠商", u"訪客"}, String(), CS::csDropDownList);
  struct Step {
    Word key;
    const char16_t* text;
  };
  // Up on the empty text with no item chosen does nothing. Down picks the first item, and repeated
  // Down or Up stops at the last or first item without wrapping.
  const Step steps[] = {{VK_UP, u""},       {VK_DOWN, u"客戶"}, {VK_DOWN, u"廠商"}, {VK_DOWN, u"訪客"},
                        {VK_DOWN, u"訪客"}, {VK_UP, u"廠商"},   {VK_UP, u"客戶"},   {VK_UP, u"客戶"}};
  for (const auto& s : steps) {
    key(s.key);
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(box->Text(), String(s.text)) << "after " << s.key;
  }
  EXPECT_TRUE(box->Modified());
}

TEST_F(QxComboKeys, ABoundClosedComboStepsIntoEditStateAndWritesTheItem) {
  auto* box = combo({u"客戶", u"廠商", u"訪客"}, u"KIND", CS::csDropDownList);
  ASSERT_EQ(box->Text(), u"客戶");
  // The box starts from the current record's KIND. Stepping with Down must put the dataset into
  // dsEdit by itself, without a call to Edit.
  key(VK_DOWN);
  EXPECT_EQ(orders->State(), TDataSetState::dsEdit);
  EXPECT_EQ(box->Text(), u"廠商");
  // Focus leaves the box before Post, and the test expects the stepped item to have reached the
  // field by then.
  other->SetFocus();
  orders->Post();
  EXPECT_EQ(field(u"KIND"), u"廠商");
}

TEST_F(QxComboKeys, InsideAGridUpAndDownAreNotTaken) {
  customers(3);
  TqxDBGrid* grid = makeGrid(400, 200);
  show(form);
  auto* box = new TqxDBComboBox(form);
  box->Items()->Add(u"客戶");
  box->Items()->Add(u"廠商");
  box->SetBounds(20, 40, 120, 20);
  // Parented to the grid, Down leaves the combo untouched: no text and ItemIndex still -1.
  box->SetParent(grid);
  box->SetFocus();
  pump();
  key(VK_DOWN);
  EXPECT_EQ(box->Text(), u"");
  EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(QxComboKeys, ShowMatchTextCompletesTheTypedStartAndBackspaceMovesTheMatchBack) {
  auto* box = focusedWith({u"Brazil", u"Canada", u"Chile"}, String(), CS::csDropDownList);
  box->SetShowMatchText(true);
  struct Step {
    std::function<void()> press;
    const char16_t* text;
    const char16_t* selection;
  };
  // "c" completes Canada and selects the rest after one typed character. "ca" leaves "nada"
  // selected. Backspace shortens the typed start back to "c". "ch" switches to Chile. "x" matches
  // nothing, so text and selection stay as they were.
  const Step steps[] = {
      {[&] { type(u"c"); }, u"Canada", u"anada"},   {[&] { type(u"a"); }, u"Canada", u"nada"},
      {[&] { key(VK_BACK); }, u"Canada", u"anada"}, {[&] { type(u"h"); }, u"Chile", u"ile"},
      {[&] { type(u"x"); }, u"Chile", u"ile"},
  };
  for (const auto& s : steps) {
    s.press();
    EXPECT_EQ(box->Text(), String(s.text));
    EXPECT_EQ(selected(box), String(s.selection));
  }
  EXPECT_FALSE(box->DroppedDown());
}

TEST_F(QxComboKeys, AClosedListStyleComboChoosesTheNextItemByItsFirstLetterWrappingRound) {
  auto* box = focusedWith({u"Bonn", u"Berlin", u"Athens", u"Bern"}, String(), CS::csDropDownList);
  box->SetItemIndex(1);
  struct Step {
    const char16_t* typed;
    const char16_t* text;
  };
  // The search starts after the current item, Berlin at index 1. "b" skips Athens and finds Bern
  // at index 3. The next "b" wraps to Bonn at index 0. Upper-case "B" matches like lower case and
  // reaches Berlin. "z" matches nothing and keeps Athens.
  const Step steps[] = {{u"b", u"Bern"}, {u"b", u"Bonn"}, {u"B", u"Berlin"}, {u"a", u"Athens"}, {u"z", u"Athens"}};
  for (const auto& s : steps) {
    type(s.typed);
    EXPECT_EQ(box->Text(), String(s.text)) << "after " << StringToUtf8(s.typed);
  }
}

TEST_F(QxComboKeys, AnOwnerDrawnListForgetsItsSearchTextAfterAPause) {
  for (bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "with a pause" : "without");
    auto* box = focusedWith({u"Bonn", u"Berlin", u"Essen"}, String(), CS::csOwnerDrawFixed);
    TComboEvents events;
    // An OnDrawItem handler is attached for the owner-drawn style before the list is opened.
    box->OnDrawItem = TDrawItemEvent(&events, &TComboEvents::DrawItem);
    key(VK_F4);
    ASSERT_TRUE(down(box));
    type(u"be");
    EXPECT_EQ(box->Listbox()->SearchText(), u"be");
    // A 1400 ms gap keeps the search text, so the next "e" appends to "bee"; a 1600 ms gap drops
    // it, so "e" starts afresh. The reset therefore falls between these two delays.
    advance(pause ? 1600 : 1400);
    type(u"e");
    EXPECT_EQ(box->Listbox()->SearchText(), pause ? u"e" : u"bee");
    delete box;
  }
}

TEST_F(QxComboKeys, AllowClearKeyEmptiesAListStyleComboByDeleteOrBackspace) {
  struct Case {
    const char* what;
    bool showMatch, allowClear;
    Word key;
    const char16_t* text;
  };
  const Case cases[] = {
      {"match text, Delete", true, true, VK_DELETE, u""},
      {"match text, Backspace", true, true, VK_BACK, u""},
      {"match text, no AllowClearKey", true, false, VK_DELETE, u"廠商"},
      {"plain list, Delete on release", false, true, VK_DELETE, u""},
      {"plain list, no AllowClearKey", false, false, VK_BACK, u"廠商"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case first sets the second record's KIND to the same item and posts, so each one
    // starts from the same stored value.
    orders->First();
    orders->Next();
    orders->Edit();
    orders->FieldByName(u"KIND")->SetAsString(u"廠商");
    orders->Post();
    auto* box = combo({u"客戶", u"廠商", u"訪客"}, u"KIND", CS::csDropDownList);
    box->SetShowMatchText(c.showMatch);
    box->SetAllowClearKey(c.allowClear);
    ASSERT_EQ(box->Text(), u"廠商");
    box->SelectAll();
    key(c.key);
    EXPECT_EQ(box->Text(), String(c.text));
    // Modified follows AllowClearKey alone. Without it the key changes nothing, whatever
    // ShowMatchText is set to.
    EXPECT_EQ(box->Modified(), c.allowClear);
    other->SetFocus();
    // Post is needed only when the clear put the dataset into edit; otherwise it stays browsing
    // and the stored value is checked unchanged.
    if (orders->State() == TDataSetState::dsEdit) orders->Post();
    EXPECT_EQ(field(u"KIND"), String(c.text));
    delete box;
  }
}

TEST_F(QxComboKeys, CutAndPasteFollowTheStyle) {
  struct Case {
    const char* what;
    CS style;
    bool showMatch, allowClear;
    bool cuts, pastes;
  };
  const Case cases[] = {
      {"drop-down", CS::csDropDown, false, false, true, true},
      {"list with match text", CS::csDropDownList, true, false, false, false},
      {"list with match text and AllowClearKey", CS::csDropDownList, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    orders->First();
    auto* box = combo({u"客戶", u"廠商", u"訪客"}, u"KIND", c.style);
    box->SetShowMatchText(c.showMatch);
    box->SetAllowClearKey(c.allowClear);
    orders->Edit();
    ASSERT_EQ(box->Text(), u"客戶");
    // The clipboard is preloaded with a different item, so finding it unchanged shows that no cut
    // took place.
    Clipboard()->SetAsText(u"訪客");
    box->SelectAll();
    // The cut is sent as WM_CUT directly, while the paste below goes through the Ctrl+V keystroke.
    SendMessageW(box->Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(box->Text(), c.cuts ? u"" : u"客戶");
    EXPECT_EQ(Clipboard()->AsText(), c.cuts ? u"客戶" : u"訪客");
    Clipboard()->SetAsText(u"訪客");
    box->SelectAll();
    key('V', {TShiftStateItem::ssCtrl});
    EXPECT_EQ(box->Text() == u"訪客", c.pastes);
    // Cancel discards this case's edits, so the next case again reads the first record's original
    // item.
    orders->Cancel();
    delete box;
  }
}

TEST_F(QxComboKeys, ChineseCommittedThroughTheInputMethodCompletesAndChoosesItems) {
  const std::vector<const char16_t*> items = {u"客戶", u"客服", u"廠商"};
  // Completion in the edit.
  auto* match = focusedWith({u"客戶", u"客服", u"廠商"}, String(), CS::csDropDownList);
  match->SetShowMatchText(true);
  // Committing one character completes the first item that starts with it and selects the
  // remaining character. The second character makes an exact match with nothing left to select.
  imeCommit(u"客");
  EXPECT_EQ(match->Text(), u"客戶");
  EXPECT_EQ(selected(match), u"戶");
  imeCommit(u"服");
  EXPECT_EQ(match->Text(), u"客服");
  EXPECT_EQ(selected(match), u"");
  delete match;

  // The closed list's first-character choice, wrapping round.
  auto* closed = focusedWith({u"客戶", u"客服", u"廠商"}, String(), CS::csDropDownList);
  struct Step {
    const char16_t* committed;
    const char16_t* text;
  };
  // From no choice, the committed character picks its item. The first-character search then starts
  // after the current item: after the last item it wraps to the first, steps to the next item with
  // the same character and wraps again. A character no item starts with keeps the current text.
  const Step steps[] = {{u"廠", u"廠商"}, {u"客", u"客戶"}, {u"客", u"客服"}, {u"客", u"客戶"}, {u"貨", u"客戶"}};
  for (const auto& s : steps) {
    imeCommit(s.committed);
    EXPECT_EQ(closed->Text(), String(s.text)) << StringToUtf8(s.committed);
  }
  // Latin keys behave as before.
  type(u"x");
  // A Latin letter that no item starts with leaves the choice made through the input method.
  EXPECT_EQ(closed->Text(), u"客戶");
}

TEST_F(QxComboKeys, AutoDropDownOpensOnATypedLetterButNotOnBackspaceOrDelete) {
  struct Case {
    Word key;
    bool opens;
  };
  // Only the letter is expected to open the list. Backspace, Delete and F2 leave it closed, and
  // each case uses a fresh box.
  const Case cases[] = {{'K', true}, {VK_BACK, false}, {VK_DELETE, false}, {VK_F2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto* box = focusedWith({u"Kaohsiung", u"Keelung"}, String(), CS::csDropDown);
    box->SetAutoDropDown(true);
    key(c.key);
    EXPECT_EQ(down(box), c.opens);
    delete box;
  }
}

TEST_F(QxComboKeys, TypedCharactersAreNeverTakenForDropDownKeys) {
  // "s" has the code of F4, "(" that of Down and "&" that of Up.
  auto* box = focusedWith({u"s&(", u"客戶"}, String(), CS::csDropDown);
  type(u"s&(");
  EXPECT_FALSE(box->DroppedDown());
  EXPECT_EQ(box->Text(), u"s&(");
  // The real F4 key opens the list, unlike the typed "s" above that shares its code.
  key(VK_F4);
  ASSERT_TRUE(down(box));
  type(u"(s");
  EXPECT_TRUE(down(box));
  EXPECT_EQ(box->Text(), u"(s") << "the opening selected the text, and typing replaced it";
}

TEST_F(QxComboKeys, AClickInTheTextOfAListStyleComboOpensAndClosesItAndAnEditableOnePlacesTheCaret) {
  auto* list = focusedWith({u"客戶", u"廠商"}, String(), CS::csDropDownList);
  // The same point in the text of a list-style combo opens it on the first click and closes it on
  // the second.
  clickAt(list, {20, 8});
  EXPECT_TRUE(down(list));
  clickAt(list, {20, 8});
  EXPECT_FALSE(down(list));
  delete list;
  auto* editable = focusedWith({u"客戶", u"廠商"}, u"客戶", CS::csDropDown);
  // In the editable style a click in the text only places the caret and never opens the list.
  clickAt(editable, {4, 8});
  EXPECT_FALSE(down(editable));
}

TEST_F(QxComboKeys, ABoundTextFollowsTheOpenListOnlyWhileItsLinkEdits) {
  auto* box = combo({u"客戶", u"廠商", u"訪客"}, u"KIND", CS::csDropDownList);
  key(VK_F4);
  ASSERT_TRUE(down(box));
  key(VK_DOWN);
  EXPECT_EQ(selectedEntry(box), u"廠商");
  // While the dataset browses, Down moves only the list's selection and the bound text keeps the
  // field's item.
  EXPECT_EQ(box->Text(), u"客戶") << "browsing: only the list moves";
  orders->Edit();
  key(VK_DOWN);
  EXPECT_EQ(box->Text(), u"訪客");
  box->SetReadOnly(true);
  // Read-only set during editing still lets the text follow the list while the link edits.
  key(VK_UP);
  EXPECT_EQ(box->Text(), u"廠商") << "a bound read-only combo still follows while its link edits";
  // Escape closes the list and Cancel discards the edited item.
  key(VK_ESCAPE);
  orders->Cancel();
}

TEST_F(QxComboKeys, TypingIntoAnOpenDropDownSearchesTheListAndBackspaceEditsTheTextOnce) {
  auto* box = focusedWith({u"Taipei", u"Taichung", u"Tainan"}, String(), CS::csDropDown);
  key(VK_F4);
  ASSERT_TRUE(down(box));
  struct Step {
    std::function<void()> press;
    const char16_t* text;
    const char16_t* entry;  // the list's selection
  };
  // Typing searches the list by prefix: "Tai" selects the first match Taipei, "Tain" selects
  // Tainan, and "Tainx" leaves no entry. Backspace edits the text only and does not search again,
  // so "Tain" keeps no entry until "an" is typed. Through every step the caret stays at the end of
  // the text.
  const Step steps[] = {
      {[&] { type(u"Tai"); }, u"Tai", u"Taipei"},   {[&] { type(u"n"); }, u"Tain", u"Tainan"},
      {[&] { type(u"x"); }, u"Tainx", u""},         {[&] { key(VK_BACK); }, u"Tain", u""},
      {[&] { type(u"an"); }, u"Tainan", u"Tainan"}, {[&] { key(VK_BACK); }, u"Taina", u""},
  };
  for (const auto& s : steps) {
    s.press();
    ASSERT_TRUE(down(box));
    EXPECT_EQ(box->Text(), String(s.text));
    EXPECT_EQ(selectedEntry(box), String(s.entry)) << StringToUtf8(s.text);
    EXPECT_EQ(box->SelStart(), static_cast<Integer>(box->Text().size())) << "the caret at the end";
  }
}

}  // namespace
