// A data-aware edit placed on a data-aware grid: the keys it hands to the
// grid when the grid always shows its editor, and the whole text selected
// on entering such a grid.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using QO = TqxDBGridOption;

class QxEditOnGrid : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    customers(5);
    grid = makeGrid(600, 280);
    edit = new TqxDBEdit(form);
    edit->SetParent(grid);
    edit->SetBounds(200, 100, 120, 22);
    edit->SetDataSource(source);
    edit->SetDataField(u"CITY");  // two characters
    show(form);
    base = grid->Options() - QO::dgAlwaysShowEditor;
  }

  TqxDBGrid* grid = nullptr;
  TqxDBEdit* edit = nullptr;
  TqxDBGridOptions base;
};

}  // namespace

// Each case puts the caret at 1, between the two characters of the city, and presses one key; a
// key handed to the grid is seen as focus leaving the edit. Ctrl with Left, Home or End leaves
// only when dgAlwaysShowEditor is on, while plain Left and Right stay in the edit even with it on.
TEST_F(QxEditOnGrid, CaretKeysGoToTheGridOnlyWhenItAlwaysShowsItsEditor) {
  struct Case {
    const char* what;
    bool alwaysShow;
    Integer selStart, selEnd;
    Word key;
    TShiftState shift;
    bool toGrid;
  } cases[] = {
      {"Ctrl+Left, editor always shown", true, 1, 1, VK_LEFT, {ssCtrl}, true},
      {"Ctrl+Left otherwise moves in the edit", false, 1, 1, VK_LEFT, {ssCtrl}, false},
      {"Ctrl+Home, editor always shown", true, 1, 1, VK_HOME, {ssCtrl}, true},
      {"Ctrl+End otherwise moves in the edit", false, 1, 1, VK_END, {ssCtrl}, false},
      {"Left in the middle of the text", true, 1, 1, VK_LEFT, {}, false},
      {"Right in the middle of the text", true, 1, 1, VK_RIGHT, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Options are rebuilt from base each time, so one case's dgAlwaysShowEditor never carries into
    // the next.
    grid->SetOptions(c.alwaysShow ? base + QO::dgAlwaysShowEditor : base);
    // The grid's own editor is hidden so that focus can move to the data-aware edit.
    grid->HideEditor();
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    // With a zero-length selection at 1, plain Left and Right still have a character to move over,
    // so they stay inside the text.
    SendMessage(edit->Handle(), EM_SETSEL, c.selStart, c.selEnd);
    key(c.key, c.shift);
    EXPECT_EQ(edit->Focused(), !c.toGrid);
  }
}

// The grid is focused first so that focusing the edit is a real entry into it; the caret is left
// at 1, so the selection length is 0 unless the grid rule selects the whole text.
TEST_F(QxEditOnGrid, EnteringTheEditSelectsItsTextOnlyInAGridThatAlwaysShowsItsEditor) {
  // AutoSelect is off so that a full selection can come only from the grid rule, not from the
  // edit's own auto-select.
  edit->SetAutoSelect(false);
  for (bool alwaysShow : {false, true}) {
    SCOPED_TRACE(alwaysShow ? "always shown" : "not always shown");
    grid->SetOptions(alwaysShow ? base + QO::dgAlwaysShowEditor : base);
    grid->HideEditor();
    grid->SetFocus();
    SendMessage(edit->Handle(), EM_SETSEL, 1, 1);
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    // 2 is the whole two-character city.
    EXPECT_EQ(edit->SelLength(), alwaysShow ? 2 : 0);
  }
}

namespace {

// OnCalcCellColors: what the grid's handler was told, and the colours it sets.
struct TCellColors : TObject {
  // Calls counts the handler's runs; Sender, Field and Highlight keep what the latest call was
  // given.
  Integer Calls = 0;
  TObject* Sender = nullptr;
  TField* Field = nullptr;
  bool Highlight = false;
  void Calc(TObject* S, TField* F, TGridDrawState, bool H, TFont* AFont, TBrush* ABrush) {
    ++Calls;
    Sender = S;
    Field = F;
    Highlight = H;
    AFont->SetColor(clRed);
    ABrush->SetColor(clYellow);
  }
};

}  // namespace

// Three cases: with the grid unfocused the edit paints in window colours; with the grid focused it
// paints in highlight colours, or in the yellow and red set by the grid's OnCalcCellColors handler
// when one is assigned.
TEST_F(QxEditOnGrid, InAFocusedGridTheEditPaintsTheHighlightInTheColoursTheGridsHandlerGives) {
  TCellColors colors;
  // A plain edit outside the grid gives focus somewhere else to go in the unfocused case.
  auto* outside = new TEdit(form);
  outside->SetParent(form);
  outside->SetBounds(0, 300, 120, 22);
  // Counts the edit's client pixels that match one colour, so text is found wherever it is drawn.
  auto count = [&](COLORREF colour) {
    Integer n = 0;
    for (Integer y = 0; y < edit->ClientHeight(); ++y)
      for (Integer x = 0; x < edit->ClientWidth(); ++x) n += pixel(edit, x, y) == colour;
    return n;
  };
  struct Case {
    const char* what;
    bool gridFocused, handler;
    TColor back, text;
  } cases[] = {
      {"grid not focused", false, false, clWindow, clWindowText},
      {"focused grid", true, false, clHighlight, clHighlightText},
      {"focused grid with a handler", true, true, clYellow, clRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty event clears the handler, so the second case sees the default highlight.
    grid->OnCalcCellColors = c.handler ? TCalcCellColorsEvent(&colors, &TCellColors::Calc) : TCalcCellColorsEvent();
    if (c.gridFocused) grid->SetFocus();
    else outside->SetFocus();
    // The edit itself is never focused here, so only the grid's focus decides the colours.
    ASSERT_FALSE(edit->Focused());
    edit->Invalidate();
    pump();
    const Integer y = edit->ClientHeight() / 2;
    // A point 8 pixels in from the right at mid-height is taken as background beyond the text.
    EXPECT_EQ(pixel(edit, edit->ClientWidth() - 8, y), ColorToRGB(c.back));
    EXPECT_GT(count(ColorToRGB(c.text)), 0) << "the city's text";
  }
  // After the loop, the handler must have run and been given the grid, the edit's field and a true
  // highlight flag.
  EXPECT_GT(colors.Calls, 0);
  EXPECT_EQ(colors.Sender, grid);
  EXPECT_EQ(colors.Field, edit->Field());
  EXPECT_TRUE(colors.Highlight);
}

TEST_F(QxEditOnGrid, AsAPaintCopyTheEditDrawsItsFieldInTheDCsTextColourOverTheCellWithinTheGivenHeight) {
  // Without a border, the client area matches the w by h bitmap that stands in for the cell.
  edit->SetBorderStyle(TBorderStyle::bsNone);
  const Integer w = edit->ClientWidth(), h = edit->ClientHeight();
  auto copyInk = [&](Integer height, Integer fromRow) {
    TBitmap cell;
    cell.SetSize(w, h);
    cell.Canvas()->Brush()->SetColor(clLime);
    cell.Canvas()->FillRect(TRect{0, 0, w, h});
    // The text colour is set directly on the DC, so blue pixels show the edit drawing in the DC's
    // colour, while lime shows the cell left unpainted.
    SetTextColor(cell.Canvas()->Handle(), RGB(0, 0, 255));
    // csPaintCopy is set only around this one WM_PAINT, which carries the DC in WPARAM and the
    // height limit in LPARAM.
    edit->SetControlState(edit->ControlState() + TControlStateItem::csPaintCopy);
    edit->Perform(WM_PAINT, reinterpret_cast<WPARAM>(cell.Canvas()->Handle()), height);
    edit->SetControlState(edit->ControlState() - TControlStateItem::csPaintCopy);
    Integer blue = 0;
    for (Integer y = fromRow; y < h; ++y)
      for (Integer x = 0; x < w; ++x) blue += cell.Canvas()->Pixels(x, y) == static_cast<TColor>(RGB(0, 0, 255));
    EXPECT_EQ(cell.Canvas()->Pixels(w - 3, h / 2), clLime) << "the cell's own background stays";
    return blue;
  };
  EXPECT_GT(copyInk(0, 0), 0) << "the field's text in the DC's text colour";
  // With a height of 4, no blue may appear from row 6 down.
  EXPECT_EQ(copyInk(4, 6), 0) << "nothing below the height the message carries";
}
