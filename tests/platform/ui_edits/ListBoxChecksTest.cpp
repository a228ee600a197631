// What the combo boxes' pop-up lists rely on of the list window: the prefix
// search that selects (LB_SELECTSTRING) on Chinese and Latin items, the
// list's own movement keys notifying the selection while a selection set
// from code does not, and the focused look of an owner-drawn list reaching
// its owner as odFocused, also for a list on the desktop that was only told
// it has the focus.
#include <algorithm>

#include "EditsFixture.h"

namespace {

struct TStateLog : TObject {
  std::vector<std::pair<Integer, TOwnerDrawState>> Drawn;
  void Draw(TWinControl*, Integer Index, TRect, TOwnerDrawState State) { Drawn.emplace_back(Index, State); }
  // The states the item was last drawn with.
  TOwnerDrawState last(Integer Index) const {
    for (auto it = Drawn.rbegin(); it != Drawn.rend(); ++it)
      if (it->first == Index) return it->second;
    ADD_FAILURE() << "item " << Index << " never drawn";
    return {};
  }
};

class ListBoxChecksTest : public EditsFixture {
 protected:
  TListBox* list(std::initializer_list<const char16_t*> items, Integer Height = 120) {
    TListBox* l = make<TListBox>(10, 10, 150, Height);
    for (auto* s : items) l->Items()->Add(s);
    return l;
  }
};

TEST_F(ListBoxChecksTest, SelectStringFindsAPrefixIgnoringCaseAfterTheStartAndWrapsRound) {
  TListBox* l = list({u"客戶甲", u"Kelly", u"客服", u"kettle", u"廠商", u"KE"});
  show(form);
  TCounter changes;
  l->OnClick = changes.Event();
  struct Case {
    int start;
    const char16_t* text;
    LRESULT found;  // the item selected, LB_ERR for none
  };
  const Case cases[] = {
      {-1, u"客", 0},    // from the top
      {0, u"客", 2},     // after the start
      {2, u"客", 0},     // wrapping round
      {5, u"ke", 1},     // after the last item: from the top, ignoring case
      {1, u"KE", 3},     //
      {3, u"kE", 5},     // the whole item is a prefix of itself
      {-1, u"廠商", 4},  //
      {4, u"廠", 4},     // only itself: found again after a full round
      {-1, u"客戶甲乙", LB_ERR},
      {99, u"kel", 1},  // a start past the end searches from the top
  };
  Integer selected = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.text) + " after " + std::to_string(c.start));
    const LRESULT r =
        SendMessageW(l->Handle(), LB_SELECTSTRING, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text));
    EXPECT_EQ(r, c.found);
    if (c.found != LB_ERR) selected = static_cast<Integer>(c.found);
    EXPECT_EQ(l->ItemIndex(), selected) << "a miss leaves the selection";
  }
  EXPECT_EQ(changes.Count, 0) << "a selection from code notifies nothing";
}

TEST_F(ListBoxChecksTest, TheListsOwnMovementKeysNotifyTheSelectionAndSetCurSelDoesNot) {
  std::vector<const char16_t*> names = {u"客戶01", u"客戶02", u"客戶03", u"客戶04", u"客戶05", u"客戶06",
                                        u"客戶07", u"客戶08", u"客戶09", u"客戶10", u"客戶11", u"客戶12"};
  TListBox* l = make<TListBox>(10, 10, 150, 80);
  for (auto* s : names) l->Items()->Add(s);
  show(form);
  l->SetFocus();
  TCounter changes;
  l->OnClick = changes.Event();
  const Integer page = l->ClientHeight() / l->ItemHeight();
  ASSERT_GT(page, 1);
  SendMessageW(l->Handle(), LB_SETCURSEL, 5, 0);
  EXPECT_EQ(l->ItemIndex(), 5);
  EXPECT_EQ(changes.Count, 0) << "LB_SETCURSEL";
  struct Case {
    Word key;
    Integer to;
  };
  const Case cases[] = {
      {VK_DOWN, 6}, {VK_UP, 5}, {VK_NEXT, 5 + page - 1}, {VK_PRIOR, 5}, {VK_PRIOR, std::max(0, 5 - page + 1)},
  };
  Integer expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    key(c.key);
    EXPECT_EQ(l->ItemIndex(), c.to);
    EXPECT_EQ(changes.Count, ++expected) << "one notification per move";
  }
  // The same keys sent to a list moved to the desktop, as a drop-down's
  // list receives them from its edit, still notify its control.
  HWND h = l->Handle();
  SetParent(h, 0);
  SetWindowPos(h, HWND_TOPMOST, 400, 400, 150, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SendMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(changes.Count, expected + 1);
  l->SetItemIndex(0);
  SendMessageW(h, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(changes.Count, expected + 1) << "neither ItemIndex nor LB_SETCURSEL notifies";
}

TEST_F(ListBoxChecksTest, AnOwnerDrawnListDrawsItsSelectedItemFocusedOnlyInItsFocusedLook) {
  TStateLog log;
  TListBox* l = list({u"客戶", u"客服", u"廠商"});
  l->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  l->SetItemHeight(18);
  l->OnDrawItem = TDrawItemEvent(&log, &TStateLog::Draw);
  auto* other = make<TEdit>(10, 200, 100, 22);
  l->SetItemIndex(1);
  show(form);
  other->SetFocus();
  pump();
  using S = TOwnerDrawStateItem;
  EXPECT_TRUE(log.last(1).Contains(S::odSelected));
  EXPECT_FALSE(log.last(1).Contains(S::odFocused)) << "unfocused";

  l->SetFocus();
  pump();
  EXPECT_TRUE(log.last(1).Contains(S::odSelected));
  EXPECT_TRUE(log.last(1).Contains(S::odFocused)) << "focused";
  EXPECT_FALSE(log.last(0).Contains(S::odFocused)) << "only the selected item";

  // A drop-down's list: on the desktop, told by its default procedure that
  // it has the focus while the focus stays in the edit.
  other->SetFocus();
  pump();
  EXPECT_FALSE(log.last(1).Contains(S::odFocused));
  HWND h = l->Handle();
  SetParent(h, 0);
  SetWindowPos(h, HWND_TOPMOST, 400, 400, 150, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  CallWindowProcW(l->DefWndProc(), h, WM_SETFOCUS, 0, 0);
  l->Invalidate();
  pump();
  EXPECT_TRUE(other->Focused());
  EXPECT_TRUE(log.last(1).Contains(S::odFocused)) << "the focused look without the focus";
  SendMessageW(h, LB_SETCURSEL, 2, 0);
  pump();
  EXPECT_TRUE(log.last(2).Contains(S::odFocused)) << "it follows the selection";
  EXPECT_FALSE(log.last(1).Contains(S::odFocused));
}

}  // namespace
