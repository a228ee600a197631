// The grid's text editors on a real X server, made by the library's own
// factory and worked by the server's test extension as a user's hand: the
// combo completing real typed letters, the spin stepping on its own while
// its up arrow stays pressed on the real clock, and an input method's
// Chinese commit into the edit with button; Enter writes each into the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditorsGtkFixture.h"
#include "TestPickers.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/SysUtils.h"
#include "tests/support_gtk/InkRows.h"

#include <X11/keysym.h>

namespace {

class TextEditorsGtkTest : public EditorsGtkFixture {
 protected:
  // A shown grid of 5 x 4 at (120, 100), its column 1 wide, with that kind of editor, every
  // cell "cr", (1, 1) current and the grid focused.
  TVynStringGrid* make(TEditorType Kind) {
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 460, 220);
    g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 440, 180);
    g->SetColCount(5);
    g->SetRowCount(4);
    g->SetColWidths(1, 160);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(Kind);
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 4; ++r) g->SetCells(c, r, IntToStr(c) + IntToStr(r));
    showAndWait(form);
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    EXPECT_TRUE(pumpUntil([&] { return g->Focused(); }));
    return g;
  }
  // F2 pressed on the server; true once the editor shows.
  bool openWithF2(TWinControl*& Editor) {
    x.Key(XK_F2);
    return pumpUntil([&] {
      Editor = GridStateOf(*g).EditCtrl ? GridStateOf(*g).EditCtrl
                                        : (g->Combobox() && g->Combobox()->Visible() ? g->Combobox() : nullptr);
      return Editor && Editor->Visible() && GridStateOf(*g).EditMode;
    });
  }
  // Enter on the server; true once the edit has ended.
  bool enter() {
    x.Key(XK_Return);
    return pumpUntil([&] { return !GridStateOf(*g).EditMode; });
  }
  TVynStringGrid* g = nullptr;
};

TEST_F(TextEditorsGtkTest, TheComboCompletesRealTypedLettersAndEnterWritesTheCell) {
  make(TEditorType::edComboEdit);
  g->SetLookup(true);
  auto items = OnEvent(g->OnGetEditorProp, [this](TObject*, Integer, Integer, TEditLink*) {
    auto* c = static_cast<TGridCombo*>(g->Combobox());
    c->Items()->Clear();
    for (const char16_t* s : {u"Apple", u"Banana", u"Blueberry"}) c->Items()->Add(s);
  });
  g->SetCells(1, 1, u"");
  TWinControl* e = nullptr;
  ASSERT_TRUE(openWithF2(e));
  auto* combo = static_cast<TGridCombo*>(g->Combobox());
  ASSERT_EQ(e, combo);
  // Each typed letter completes to the first item it starts, the completed
  // tail selected so that the next letter replaces it.
  struct Step {
    unsigned long key;
    const char16_t* text;
    Integer selStart, selLength;
  } steps[] = {{XK_b, u"Banana", 1, 5}, {XK_l, u"Blueberry", 2, 7}, {XK_u, u"Blueberry", 3, 6}};
  for (const Step& s : steps) {
    SCOPED_TRACE(StringToUtf8(s.text));
    x.Key(s.key);
    ASSERT_TRUE(pumpUntil([&] { return combo->Text() == s.text && combo->SelStart() == s.selStart; }))
        << StringToUtf8(combo->Text()) << " at " << combo->SelStart();
    EXPECT_EQ(combo->SelLength(), s.selLength);
  }
  EXPECT_EQ(combo->ItemIndex(), 2);
  saveShot(form, "grid-editors-combo-completed-gtk");
  ASSERT_TRUE(enter());
  EXPECT_EQ(StringToUtf8(g->Cells(1, 1)), "Blueberry");
  g->OnGetEditorProp = TGetEditorPropEvent();
}

// The up arrow held down on the real clock: nothing more than the press at
// first, then a step at 400 ms and one every 100 ms until the release. The
// waits end as soon as what they wait for holds, and only "more than one
// step" is asserted, so that a loaded machine's late timers still pass.
TEST_F(TextEditorsGtkTest, TheSpinStepsWhileItsUpArrowStaysPressedAndEnterWritesTheValue) {
  make(TEditorType::edSpinEdit);
  g->SetCells(1, 1, u"5");
  TWinControl* e = nullptr;
  ASSERT_TRUE(openWithF2(e));
  auto* spin = static_cast<TGridSpin*>(g->SpinEdit());
  ASSERT_EQ(e, spin);
  ASSERT_EQ(StringToUtf8(spin->Text()), "5");
  const auto value = [&] { return StrToIntDef(spin->Text(), -1); };
  TVynTimerSpeedButton* up = spin->Button()->UpButton();
  const TPoint at = up->ClientToScreen(TPoint{up->Width() / 2, up->Height() / 2});
  x.MoveTo(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  x.Button(1, true);
  ASSERT_TRUE(pumpWithin([&] { return GetKeyState(VK_LBUTTON) < 0; }, 5000));
  EXPECT_EQ(value(), 5) << "the press alone does not step";
  // Two steps of the timer while the button is still down.
  const bool repeated = pumpWithin([&] { return value() >= 7; }, 5000);
  x.Button(1, false);
  ASSERT_TRUE(pumpWithin([&] { return GetKeyState(VK_LBUTTON) >= 0; }, 5000));
  EXPECT_TRUE(repeated) << "held: " << value();
  const Integer released = value();
  EXPECT_GT(released, 6) << "more than one step";
  EXPECT_LE(released, 100);
  EXPECT_TRUE(GridStateOf(*g).EditMode) << "the arrows never end the edit";
  // Stopped at the release: no further step comes.
  EXPECT_FALSE(pumpWithin([&] { return value() != released; }, 300));
  saveShot(form, "grid-editors-spin-held-gtk");
  ASSERT_TRUE(enter());
  EXPECT_EQ(g->Cells(1, 1), IntToStr(released));
}

TEST_F(TextEditorsGtkTest, AChineseCommitIntoTheEditWithButtonReachesTheCellOnEnter) {
  make(TEditorType::edEditBtn);
  g->SetCells(1, 1, u"");
  TWinControl* e = nullptr;
  ASSERT_TRUE(openWithF2(e));
  ASSERT_NE(DynCast<TGridEditBtn>(e), nullptr);
  x.Key(XK_a);
  ASSERT_TRUE(pumpUntil([&] { return e->Text() == u"a"; })) << StringToUtf8(e->Text());
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺灣貿易\xF0\xA0\x80\x80");
  g_signal_emit_by_name(im, "preedit-end");
  const String typed = u"a臺灣貿易\U00020000";
  ASSERT_TRUE(pumpUntil([&] { return e->Text() == typed; })) << StringToUtf8(e->Text());
  EXPECT_TRUE(GridStateOf(*g).EditMode);
  saveShot(form, "grid-editors-edit-button-chinese-gtk");
  ASSERT_TRUE(enter());
  EXPECT_EQ(StringToUtf8(g->Cells(1, 1)), StringToUtf8(typed));
}

// The combo's list of Chinese names opened with Alt+Down on the server: the
// cell's value shows selected (the highlight's colour across its row), and
// every other row's names are whole and apart, one band of dark ink each,
// the first below the list's top edge.
TEST_F(TextEditorsGtkTest, TheCombosListShowsTheCellsValueSelectedAndItsChineseRowsWhole) {
  make(TEditorType::edComboEdit);
  const char16_t* names[] = {u"臺北市", u"新北市", u"高雄市", u"臺中市", u"臺南市"};
  auto items = OnEvent(g->OnGetEditorProp, [&](TObject*, Integer, Integer, TEditLink*) {
    auto* c = static_cast<TGridCombo*>(g->Combobox());
    c->Items()->Clear();
    for (const char16_t* s : names) c->Items()->Add(s);
  });
  g->SetCells(1, 1, u"高雄市");
  TWinControl* e = nullptr;
  ASSERT_TRUE(openWithF2(e));
  auto* combo = static_cast<TGridCombo*>(g->Combobox());
  x.KeyDown(XK_Alt_L);
  x.Key(XK_Down);
  x.KeyUp(XK_Alt_L);
  HWND list = combo->ListHandle();
  ASSERT_TRUE(pumpUntil([&] { return combo->DroppedDown() && IsWindowVisible(list); }));
  pumpWithin([] { return false; }, 300);
  saveScreenArea(TRect{100, 80, 600, 400}, "grid-combo-chinese-list-gtk");
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);

  RECT client{};
  GetClientRect(list, &client);
  TPoint origin{0, 0};
  ClientToScreen(list, &origin);
  const int w = client.Right, h = client.Bottom;
  const std::vector<unsigned> px = x.Pixels(origin.X, origin.Y, w, h);
  ASSERT_EQ(px.size(), static_cast<std::size_t>(w * h));
  const Integer row = static_cast<Integer>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GE(h, 5 * row) << "five whole rows";
  // The selected row, in the highlight's colour on the server.
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  const unsigned want = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
  Integer lit = 0;
  for (Integer y = 2 * row; y < 3 * row; ++y)
    for (Integer xx = 0; xx < w; ++xx) lit += px[static_cast<std::size_t>(y * w + xx)] == want;
  EXPECT_GT(lit, w * row / 2) << "the cell's value selected";
  // The four other rows: one band of dark ink each, clear of the edges
  // (the selected row's dark highlight left out).
  std::vector<unsigned> others = px;
  std::fill(others.begin() + 2 * row * w, others.begin() + 3 * row * w, 0xFFFFFFu);
  const auto bands = gtktest::InkRows(others, w, h);
  EXPECT_EQ(bands.size(), 4u);
  ASSERT_FALSE(bands.empty());
  EXPECT_GT(bands.front().first, 0) << "the first name's top below the list's edge";
  for (const auto& b : bands) EXPECT_LT(b.second - b.first, row) << "a band within its row";
  x.Key(XK_Escape);
  ASSERT_TRUE(pumpUntil([&] { return !combo->DroppedDown(); }));
  ASSERT_TRUE(enter());
  EXPECT_EQ(StringToUtf8(g->Cells(1, 1)), "高雄市");
}

}  // namespace
