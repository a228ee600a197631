// Typing in a string grid on a real X server (Xvfb under ctest), every key
// pressed through the server's test extension as a user's hand would:
// typed characters open the plain editor, Enter writes the cell and Escape
// puts the stored value back; a refused value keeps the editor open under
// the invalid-entry balloon, a window of its own that the server shows at
// the cell, also when a click on another cell tries to leave it; Tab walks
// the editable cells, wrapping at the end or appending a row.
#include <gtest/gtest.h>

#include <initializer_list>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

// The stored text of a cell, under what it shows.
class TTypingGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  using TBaseGrid::GetCellsDirect;
};

// Column 2 is read-only (no tab stop); column 3 holds whole numbers; a
// stored 1000 shows as "1,000".
struct TRules : TObject {
  void Fixed(TObject*, Integer, Integer ACol, bool& IsFixed) {
    if (ACol == 2) IsFixed = true;
  }
  int Validations = 0;
  void Validate(TObject*, Integer ACol, Integer, String& Value, bool& Valid) {
    ++Validations;
    Integer n;
    Valid = ACol != 3 || TryStrToInt(Value, n);
  }
  void Display(TObject*, Integer, Integer, String& Value) {
    if (Value == u"1000") Value = u"1,000";
  }
};

class GridTypingGtkTest : public GridGtkFixture {
 protected:
  void SetUp() override {
    GridGtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!x.Open()) GTEST_SKIP() << "no X display";
    grid = gridOnForm<TTypingGrid>(470, 260, form);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    grid->SetDefaultColWidth(100);
    grid->SetColWidths(0, 30);
    grid->SetOptions(grid->Options() + goEditing + goTabs);
    for (Integer r = 1; r < 4; ++r)
      for (Integer c = 1; c < 4; ++c) grid->SetCells(c, r, IntToStr(c * 10 + r));
    grid->OnIsFixedCell = TIsFixedCellEvent(&rules, &TRules::Fixed);
    grid->OnCellValidate = TCellValidateEvent(&rules, &TRules::Validate);
    grid->OnGetDisplText = TGetDisplTextEvent(&rules, &TRules::Display);
    showAndWait(form);
    grid->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));
  }

  void keys(std::initializer_list<unsigned long> Keysyms) {
    for (unsigned long k : Keysyms) x.Key(k);
  }
  bool editing() const { return grid->EditorMode() && grid->NormalEdit() && grid->NormalEdit()->Visible(); }
  // Types the keys into the current cell and waits until the plain editor
  // shows Text.
  bool typeInto(Integer ACol, Integer ARow, std::initializer_list<unsigned long> Keysyms, const String& Text) {
    grid->FocusCell(ACol, ARow);
    Application->ProcessMessages();
    keys(Keysyms);
    return pumpUntil([&] { return editing() && grid->NormalEdit()->Text() == Text; });
  }
  // Ends an edit a case left open without storing it.
  void leaveEditor() {
    if (!editing()) return;
    x.Key(XK_Escape);
    pumpUntil([&] { return !editing(); });
  }

  gtktest::XPointer x;
  TRules rules;
  TForm* form = nullptr;
  TTypingGrid* grid = nullptr;
};

TEST_F(GridTypingGtkTest, TypedKeysOpenThePlainEditorAndEnterOrEscapeEndsIt) {
  const struct {
    const char* name;
    unsigned long end;
    const char16_t *before, *stored;
  } cases[] = {
      {"Enter writes the cell", XK_Return, u"old", u"ab"},
      {"Escape puts the stored value back", XK_Escape, u"old", u"old"},
      {"Escape keeps the stored value, not what it shows", XK_Escape, u"1000", u"1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetCells(1, 2, c.before);
    ASSERT_TRUE(typeInto(1, 2, {XK_a, XK_b}, u"ab")) << "typing did not open the plain editor";
    x.Key(c.end);
    EXPECT_TRUE(pumpUntil([&] { return !editing(); })) << "the editor stays open";
    EXPECT_EQ(grid->GetCellsDirect(1, 2), c.stored);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    leaveEditor();
  }
}

// The balloon's window as GTK maps it on the server (nullptr when none).
GdkWindow* MappedPopUp(GdkWindow* FormWindow) {
  GdkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (gtk_widget_get_mapped(w) && gtk_widget_get_window(w) != FormWindow) found = gtk_widget_get_window(w);
  }
  g_list_free(all);
  return found;
}

TEST_F(GridTypingGtkTest, EnterOnARefusedValueKeepsTheEditorUnderABalloonAtTheCell) {
  grid->SetInvalidEntryTitle(u"Invalid quantity");
  grid->SetInvalidEntryText(u"A quantity is a whole number.");
  ASSERT_TRUE(typeInto(3, 2, {XK_1, XK_2, XK_x}, u"12x"));
  x.Key(XK_Return);
  GdkWindow* balloon = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (balloon = MappedPopUp(gdkWindow(form))) != nullptr; }))
      << "no balloon window mapped on the server";
  EXPECT_TRUE(editing()) << "a refused value closed the editor";
  EXPECT_EQ(grid->NormalEdit()->Text(), u"12x");

  // Where the server has the balloon: its corner at the cell, just below
  // the typed text.
  gint bx = 0, by = 0;
  gdk_window_get_origin(balloon, &bx, &by);
  const int bw = gdk_window_get_width(balloon), bh = gdk_window_get_height(balloon);
  const TRect cell = grid->CellRect(3, 2);
  const TPoint topLeft = grid->ClientToScreen({cell.Left, cell.Top});
  const TPoint bottomRight = grid->ClientToScreen({cell.Right, cell.Bottom});
  EXPECT_GE(bx, topLeft.X - 20);
  EXPECT_LT(bx, bottomRight.X);
  EXPECT_GE(by, topLeft.Y);
  EXPECT_LE(by, bottomRight.Y + 8);
  // And what it shows there: mostly the balloon's own background.
  const COLORREF bk = GetSysColor(COLOR_INFOBK);
  const unsigned want = (GetRValue(bk) << 16) | (GetGValue(bk) << 8) | GetBValue(bk);
  EXPECT_TRUE(pumpUntil([&] {
    int background = 0;
    for (unsigned p : x.Pixels(bx, by, bw, bh)) background += p == want;
    return background > bw * bh / 2;
  })) << "the server does not show the balloon at " << bx << "," << by;

  // Mended, the value is stored and the balloon goes.
  keys({XK_End, XK_BackSpace});
  ASSERT_TRUE(pumpUntil([&] { return grid->NormalEdit()->Text() == u"12"; }));
  x.Key(XK_Return);
  EXPECT_TRUE(pumpUntil([&] { return !editing() && !MappedPopUp(gdkWindow(form)); }));
  EXPECT_EQ(grid->Cells(3, 2), u"12");
}

TEST_F(GridTypingGtkTest, AClickOnAnotherCellPastARefusedValueKeepsTheCellAndItsEditor) {
  ASSERT_TRUE(typeInto(3, 2, {XK_1, XK_2, XK_x}, u"12x"));
  const TRect other = grid->CellRect(1, 3);
  const TPoint at = grid->ClientToScreen({(other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2});
  x.MoveTo(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  const int validations = rules.Validations;
  x.Click();
  // The refusal reopens the editor; give the click's release its time. The
  // editor is open before the click arrives too, so the wait starts from
  // the validation the click brings.
  EXPECT_TRUE(pumpUntil([&] {
    return rules.Validations > validations && editing() && grid->NormalEdit()->Text() == u"12x" &&
           !grid->MouseCapture();
  }));
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 2);
  // While the editor is open the cell may mirror its text; ending the edit
  // keeps the value stored before.
  leaveEditor();
  EXPECT_EQ(grid->GetCellsDirect(3, 2), u"32") << "the refused value was stored";
}

TEST_F(GridTypingGtkTest, TabWalksTheEditableCellsWrapsAndAppendsARow) {
  const struct {
    const char* name;
    bool insert;
    TPoint from, to;
    Integer rows;
  } cases[] = {
      {"over the read-only column", false, {1, 1}, {3, 1}, 4},
      {"to the next row", false, {3, 1}, {1, 2}, 4},
      {"from the last cell to the first", false, {3, 3}, {1, 1}, 4},
      {"from the last cell to an appended row", true, {3, 3}, {1, 4}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetRowCount(4);
    grid->Navigation()->SetAdvanceInsert(c.insert);
    ASSERT_TRUE(typeInto(c.from.X, c.from.Y, {XK_7}, u"7"));
    x.Key(XK_Tab);
    EXPECT_TRUE(pumpUntil([&] { return grid->Col() == c.to.X && grid->Row() == c.to.Y; }))
        << "at " << grid->Col() << "," << grid->Row();
    EXPECT_EQ(grid->Cells(c.from.X, c.from.Y), u"7") << "the cell left was not written";
    EXPECT_EQ(grid->RowCount(), c.rows);
    leaveEditor();
  }
}

}  // namespace
