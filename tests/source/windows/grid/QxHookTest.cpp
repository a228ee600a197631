// The keyboard hook the grids share: which keys typed in a control are
// handed to the grid (posted, the control never sees them), which stay
// with the control, by control, key, modifiers, caret and options; and the
// ditto keys, once per press.
#include <gtest/gtest.h>

#include <algorithm>

#include "QxGridTestSupport.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/StdCtrls.h"

namespace {

using QO = TqxDBGridOption;
using QK = TqxDBGridKeyOption;

// OnDitto: counts, then lets Change edit the value and the permission.
struct TDittoSink : TObject {
  Integer Calls = 0;
  std::function<void(String&, bool&)> Change;
  void Ditto(TObject*, TDataSet*, TField*, String& Value, bool& Allow) {
    ++Calls;
    if (Change) Change(Value, Allow);
  }
};

class QxHook : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    customers(20);
    grid = makeGrid(600, 280);
    grid->OnKeyDown = gridKeys.Event();
    inner = new TEdit(form);
    inner->SetParent(grid);
    inner->SetBounds(200, 100, 120, 22);
    inner->SetText(u"客戶資料");  // four characters
    inner->OnKeyDown = editKeys.Event();
    outer = new TEdit(form);
    outer->SetParent(form);
    outer->SetBounds(0, 300, 120, 22);
    outer->SetText(u"abc");
    outer->OnKeyDown = editKeys.Event();
    show(form);
    grid->SetFocus();  // the grid installs the hook on entry
  }

  TqxDBGrid* grid = nullptr;
  TEdit* inner = nullptr;
  TEdit* outer = nullptr;
  TKeyCounter gridKeys, editKeys;
};

}  // namespace

TEST_F(QxHook, NavigationKeysInAControlGoToTheGridByTheCaretRules) {
  enum Where { Posted, Passed };
  struct Case {
    const char* Name;
    bool Inside;
    Integer SelStart, SelEnd;
    Word Key;
    TShiftState Shift;
    bool AlwaysShowEditor;
    Where Result;
  };
  const Case cases[] = {
      {"Down with the whole text selected", true, 0, 4, VK_DOWN, {}, false, Posted},
      {"Down with the caret inside", true, 2, 2, VK_DOWN, {}, false, Passed},
      {"Up with the whole text selected", true, 0, 4, VK_UP, {}, false, Posted},
      {"PgDn whatever the caret", true, 2, 2, VK_NEXT, {}, false, Posted},
      {"PgUp whatever the caret", true, 1, 3, VK_PRIOR, {}, false, Posted},
      {"Insert whatever the caret", true, 2, 2, VK_INSERT, {}, false, Posted},
      {"End never", true, 0, 4, VK_END, {}, false, Passed},
      {"Right with the whole text selected", true, 0, 4, VK_RIGHT, {}, false, Posted},
      {"Right at the end", true, 4, 4, VK_RIGHT, {}, false, Passed},
      {"Right at the end, editor always shown", true, 4, 4, VK_RIGHT, {}, true, Posted},
      {"Left at the start", true, 0, 0, VK_LEFT, {}, false, Passed},
      {"Left at the start, editor always shown", true, 0, 0, VK_LEFT, {}, true, Posted},
      {"Home with the whole text selected", true, 0, 4, VK_HOME, {}, false, Posted},
      {"Alt+Down", true, 0, 4, VK_DOWN, {ssAlt}, false, Passed},
      {"Ctrl+Down", true, 2, 2, VK_DOWN, {ssCtrl}, false, Posted},
      {"Ctrl+PgDn", true, 2, 2, VK_NEXT, {ssCtrl}, false, Posted},
      {"Ctrl+End moves by word in the edit", true, 2, 2, VK_END, {ssCtrl}, false, Passed},
      {"Ctrl+Right moves by word in the edit", true, 2, 2, VK_RIGHT, {ssCtrl}, false, Passed},
      {"Tab", true, 2, 2, VK_TAB, {}, false, Posted},
      {"Enter without Enter-to-Tab", true, 2, 2, VK_RETURN, {}, false, Passed},
      {"Down outside the grid", false, 0, 3, VK_DOWN, {}, false, Passed},
      {"Ctrl+Down outside the grid", false, 0, 3, VK_DOWN, {ssCtrl}, false, Passed},
      {"PgDn outside the grid", false, 0, 3, VK_NEXT, {}, false, Passed},
  };
  const TqxDBGridOptions base = grid->Options();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetOptions(c.AlwaysShowEditor ? base + QO::dgAlwaysShowEditor : base);
    grid->HideEditor();
    TEdit* edit = c.Inside ? inner : outer;
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    SendMessage(edit->Handle(), EM_SETSEL, c.SelStart, c.SelEnd);
    gridKeys.Keys.clear();
    editKeys.Keys.clear();
    key(c.Key, c.Shift);
    EXPECT_EQ(std::count(gridKeys.Keys.begin(), gridKeys.Keys.end(), c.Key), c.Result == Posted ? 1 : 0);
    EXPECT_EQ(std::count(editKeys.Keys.begin(), editKeys.Keys.end(), c.Key), c.Result == Passed ? 1 : 0);
  }
}

TEST_F(QxHook, WhileAnInputMethodComposesEveryKeyStaysWithTheControl) {
  inner->SetFocus();
  SendMessage(inner->Handle(), EM_SETSEL, 0, 4);
  imeStart();
  for (Word k : {VK_DOWN, VK_NEXT, VK_INSERT}) key(k);
  EXPECT_EQ(gridKeys.Count, 0);
  EXPECT_EQ(editKeys.Keys, (std::vector<Word>{VK_DOWN, VK_NEXT, VK_INSERT}));
  imeEnd();
  key(VK_NEXT);
  EXPECT_EQ(gridKeys.Keys, (std::vector<Word>{VK_NEXT})) << "the composition over, PgDn goes to the grid again";
}

TEST_F(QxHook, EnterToTabHandsEnterToTheGridAndKeysInTheGridStayThere) {
  grid->SetKeyOptions(grid->KeyOptions() + QK::dgEnterToTab);
  inner->SetFocus();
  grid->SetSelectedIndex(1);
  key(VK_RETURN);
  EXPECT_EQ(gridKeys.Count, 1);
  EXPECT_EQ(editKeys.Count, 0);
  EXPECT_EQ(grid->SelectedIndex(), 2);

  // Typed in the grid itself, a key reaches the grid once, not twice.
  grid->SetFocus();
  gridKeys.Keys.clear();
  key(VK_DOWN);
  key(VK_NEXT, {ssCtrl});
  EXPECT_EQ(gridKeys.Keys, (std::vector<Word>{VK_DOWN, VK_CONTROL, VK_NEXT}));
}

TEST_F(QxHook, TheHookPassesKeysOnOnceNoGridHasTheFocusAndAfterItsGridIsGone) {
  outer->SetFocus();  // the grid's exit removes the hook
  EXPECT_EQ(qxGridKeyboardHook(), HHOOK(0));
  key(VK_DOWN);
  EXPECT_EQ(editKeys.Count, 1);

  // A second grid: the first is destroyed while the hook is in place.
  auto* other = makeGrid(300, 100);
  other->SetTop(160);
  grid->SetFocus();
  inner->SetFocus();
  delete grid;
  grid = nullptr;
  other->SetFocus();
  ASSERT_NE(qxGridKeyboardHook(), HHOOK(0));
  TKeyCounter otherKeys;
  other->OnKeyDown = otherKeys.Event();
  outer->SetFocus();
  editKeys.Count = 0;
  key(VK_DOWN);
  EXPECT_EQ(editKeys.Count, 1);
  EXPECT_EQ(otherKeys.Count, 0);
}

TEST_F(QxHook, DittoCopiesOncePerPressFromTheNeighbour) {
  grid->DittoAttributes()->SetShortCutDittoField(ShortCut(u'D', TShiftState{ssCtrl}));
  grid->DittoAttributes()->SetShortCutDittoRecord(ShortCut(u'R', TShiftState{ssCtrl}));
  TDittoSink sink;
  grid->OnDitto = TqxDittoEvent(&sink, &TDittoSink::Ditto);
  key(VK_DOWN);  // record 3, with records 1 and 2 above it in the grid
  key(VK_DOWN);
  grid->SetSelectedIndex(2);  // CITY
  cds->Edit();
  cds->FieldByName(u"CITY")->SetAsString(u"新竹");
  key(u'D', {ssCtrl});
  EXPECT_EQ(sink.Calls, 1);
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"高雄");  // record 2's city
  EXPECT_EQ(cds->RecNo(), 3);

  // OnDitto may change the value or refuse it.
  sink.Change = [](String& value, bool&) { value = u"嘉義"; };
  key(u'D', {ssCtrl});
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"嘉義");
  sink.Change = [](String& value, bool& allow) {
    value = u"屏東";
    allow = false;
  };
  key(u'D', {ssCtrl});
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"嘉義");

  // The record shortcut copies every field; the next record with
  // qxDittoNext; the first record has no prior one.
  sink.Change = nullptr;
  grid->DittoAttributes()->SetDittoDirection(TqxDittoDirection::qxDittoNext);
  key(u'R', {ssCtrl});
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"C0004");
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->AsString(), u"客戶4");
  cds->Cancel();
  cds->First();
  grid->DittoAttributes()->SetDittoDirection(TqxDittoDirection::qxDittoPrior);
  cds->Edit();
  key(u'D', {ssCtrl});
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"臺中");  // record 1 keeps its own
  cds->Cancel();
}
