// What a cell looks like: one table of cells (normal, fixed, fixed right,
// footer, banded, own colour, controls, graphics in fixed cells, the kinds
// of selection) against brush, gradient, font and state; printing and the
// display-font switch; the order of the events; measuring fonts; hidden
// columns in front; and what painting now shows.
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// A snapshot of what GetVisualProperties reported for one cell. Fixed and Selected are read from
// the draw state after the call, because the grid may add or drop these flags.
struct TLook {
  TColor Brush = clNone, To = clNone, Mirror = clNone, MirrorTo = clNone;
  String FontName;
  TColor FontColor = clNone;
  bool Fixed = false, Selected = false;
};

class VisualPropertiesTest : public CoreFixture {
 protected:
  static constexpr TColor kGrid = 0xF0F0F0, kFixed = 0xC0C0C0, kRed = 0x0000FF, kSel = 0xEACAB6;

  // The grid has 6 columns and 10 rows in the classic look. One fixed right column makes column 5
  // fixed, and one footer makes row 9 fixed.
  TProbeVynGrid* grid() {
    TProbeVynGrid* g = makeGrid(6, 10);
    g->SetLook(TGridLook::glClassic);
    g->SetColor(kGrid);
    g->SetFixedColor(kFixed);
    g->SetFixedRightCols(1);
    g->SetFixedFooters(1);
    g->Font()->SetName(u"Arial");
    return g;
  }

  // By default the cell is asked as selectable and for the screen, not for printing. A fresh font
  // and brush are used for each call and freed after their values are copied.
  static TLook Look(TProbeVynGrid* g, Integer c, Integer r, bool Select = true, bool Print = false,
                    TGridDrawState State = {}) {
    TFont* font = new TFont;
    TBrush* brush = new TBrush;
    TLook l;
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = vtaTop;
    bool wrap = true;
    TCellGradientDirection gd = TCellGradientDirection::GradientVertical;
    g->GetVisualProperties(c, r, State, Print, Select, true, brush, l.To, l.Mirror, l.MirrorTo, font, ha, va, wrap, gd);
    l.Brush = brush->Color();
    l.FontName = font->Name();
    l.FontColor = font->Color();
    l.Fixed = State.Contains(gdFixed);
    l.Selected = State.Contains(gdSelected);
    font->Free();
    brush->Free();
    return l;
  }
};

// Fixed cells are expected in Tahoma rather than the grid's Arial. A text cell with its own colour
// in fixed row 0 keeps that colour and is not flagged fixed. A graphic in that row is given the
// fixed colour and flag despite its own red. The last four cases select by rectangle, whole row,
// whole column and a listed cell outside the rectangle, and HideSelection removes the selected
// look.
TEST_F(VisualPropertiesTest, EachKindOfCellGetsItsColoursFontAndState) {
  struct Case {
    const char* name;
    std::function<void(TProbeVynGrid*)> setup;
    Integer col, row;
    TColor brush;
    bool fixed, selected;
    const char16_t* font;
  } cases[] = {
      {"normal", nullptr, 2, 2, kGrid, false, false, u"Arial"},
      {"fixed_column", nullptr, 0, 2, kFixed, true, false, u"Tahoma"},
      {"fixed_right_column", nullptr, 5, 2, kFixed, true, false, u"Tahoma"},
      {"footer", nullptr, 2, 9, kFixed, true, false, u"Tahoma"},
      {"own_colour", [](TProbeVynGrid* g) { g->SetCellBrushColor(3, 3, kRed); }, 3, 3, kRed, false, false, u"Arial"},
      {"own_colour_in_a_fixed_row_stays",
       [](TProbeVynGrid* g) { g->SetCellBrushColor(3, 0, kRed); }, 3, 0, kRed, false, false, u"Tahoma"},
      {"graphic_in_a_fixed_row_takes_the_fixed_colour",
       [](TProbeVynGrid* g) {
         g->AddBitmap(4, 0, nullptr, false, haLeft, vaTop);
         g->SetCellBrushColor(4, 0, kRed);
       },
       4, 0, kFixed, true, false, u"Tahoma"},
      {"check_box_without_colour_is_plain",
       [](TProbeVynGrid* g) {
         g->AddCheckBox(2, 3, true, false);
         g->GetCellProperties(2, 3)->SetBrushColor(clNone);
       },
       2, 3, kGrid, false, false, u"Arial"},
      {"own_font_colour", [](TProbeVynGrid* g) { g->SetCellFontColor(2, 4, clGreen); }, 2, 4, kGrid, false, false, u"Arial"},
      {"selected_by_rectangle", [](TProbeVynGrid* g) { g->SetSelection({2, 5, 3, 6}); }, 3, 6, kSel, false, true, u"Arial"},
      {"disjunct_row",
       [](TProbeVynGrid* g) {
         g->MouseActions()->SetDisjunctRowSelect(true);
         g->SetRowSelect(6, true);
       },
       2, 6, kSel, false, true, u"Arial"},
      {"disjunct_column",
       [](TProbeVynGrid* g) {
         g->MouseActions()->SetDisjunctColSelect(true);
         g->SetColSelect(3, true);
       },
       3, 7, kSel, false, true, u"Arial"},
      {"disjunct_cell_outside_the_rectangle",
       [](TProbeVynGrid* g) {
         g->MouseActions()->SetDisjunctCellSelect(true);
         g->SelectedCells()->Add(TVynStringGrid::DisjunctCellKey(4, 7));
       },
       4, 7, kSel, false, true, u"Arial"},
      {"hidden_selection_shows_nowhere",
       [](TProbeVynGrid* g) {
         g->SetSelection({2, 5, 3, 6});
         g->HideSelection();
       },
       3, 6, kGrid, false, false, u"Arial"},
  };
  // Every case gets a fresh grid so no setup carries over, and c.name is streamed into each
  // expectation to identify the failing case.
  for (const Case& c : cases) {
    TProbeVynGrid* g = grid();
    if (c.setup) c.setup(g);
    const TLook l = Look(g, c.col, c.row);
    EXPECT_EQ(l.Brush, c.brush) << c.name;
    EXPECT_EQ(l.Fixed, c.fixed) << c.name;
    EXPECT_EQ(l.Selected, c.selected) << c.name;
    EXPECT_EQ(l.FontName, c.font) << c.name;
  }
}

// Disjunct cell selection is on and (2,3) is not in the list. The gdSelected flag passed in for
// the current cell must be cleared, and the cell painted in the grid colour.
TEST_F(VisualPropertiesTest, TheCurrentCellOutsideTheCellListShowsUnselected) {
  TProbeVynGrid* g = grid();
  g->MouseActions()->SetDisjunctCellSelect(true);
  g->SelectedCells()->Add(TVynStringGrid::DisjunctCellKey(4, 7));
  g->SetCol(2);
  g->SetRow(3);
  const TLook l = Look(g, 2, 3, true, false, TGridDrawState{gdSelected});
  EXPECT_FALSE(l.Selected);
  EXPECT_EQ(l.Brush, kGrid);
}

// With one fixed row, banding starts at row 1 with the primary colour: rows 1, 2 and 3 give
// yellow, aqua, yellow. Printing shows no bands by default, and primary plus secondary lengths of
// 0 switch banding off.
TEST_F(VisualPropertiesTest, BandsAlternateFromTheFirstScrollingRow) {
  TProbeVynGrid* g = grid();
  g->Bands()->SetActive(true);
  g->Bands()->SetPrimaryColor(clYellow);
  g->Bands()->SetSecondaryColor(clAqua);
  EXPECT_EQ(Look(g, 2, 1).Brush, clYellow);
  EXPECT_EQ(Look(g, 2, 2).Brush, clAqua);
  EXPECT_EQ(Look(g, 2, 3).Brush, clYellow);
  EXPECT_EQ(Look(g, 2, 2, true, true).Brush, kGrid) << "bands are not printed unless asked";
  g->Bands()->SetPrimaryLength(0);
  g->Bands()->SetSecondaryLength(0);
  EXPECT_EQ(Look(g, 2, 2).Brush, kGrid) << "a total length of 0 bands nothing";
}

// In the XP look a fixed cell takes the ZUV gradient as its brush and end colour, on screen and
// when printing.
TEST_F(VisualPropertiesTest, LooksFromZUVOnGiveFixedCellsTheirGradient) {
  TProbeVynGrid* g = grid();
  g->SetLook(TGridLook::glXP);
  g->SetZUVGradientFrom(clWhite);
  g->SetZUVGradientTo(clSilver);
  const TLook l = Look(g, 0, 3);
  EXPECT_EQ(l.Brush, clWhite);
  EXPECT_EQ(l.To, clSilver);
  EXPECT_TRUE(l.Fixed);
  EXPECT_EQ(Look(g, 0, 3, true, true).To, clSilver) << "printing too";
}

// By default printing uses the display font and the cell's own colour but no selection. With
// UseDisplayFont off, the print font is used and per-cell colours drop to the grid colour. The
// check box cell (3,3) on screen then also loses its red.
TEST_F(VisualPropertiesTest, PrintingAndTheDisplayFontSwitch) {
  TProbeVynGrid* g = grid();
  g->SetCellBrushColor(2, 2, kRed);
  g->SetSelection({2, 2, 2, 2});
  g->PrintSettings()->Font()->SetName(u"Courier New");
  const TLook printed = Look(g, 2, 2, true, true);
  EXPECT_EQ(printed.Brush, kRed) << "no selection colour when printing";
  EXPECT_FALSE(printed.Selected);
  EXPECT_EQ(printed.FontName, u"Arial");
  g->AddCheckBox(3, 3, true, false);
  g->SetCellBrushColor(3, 3, kRed);
  EXPECT_EQ(Look(g, 3, 3, false, false).Brush, kRed);
  g->PrintSettings()->SetUseDisplayFont(false);
  EXPECT_EQ(Look(g, 2, 2, true, true).FontName, u"Courier New");
  EXPECT_EQ(Look(g, 2, 2, true, true).Brush, kGrid) << "per-cell colours ignored";
  // On screen too, except what the colour virtual gives a plain text cell.
  EXPECT_EQ(Look(g, 3, 3, false, false).Brush, kGrid);
}

// The gradient handler runs first and sets the brush to lime. The colour handler then logs that
// lime, which shows the order and that the brush already carries the gradient's colour.
TEST_F(VisualPropertiesTest, TheGradientEventComesBeforeTheColourEvent) {
  TProbeVynGrid* g = grid();
  struct Handler : TObject {
    std::vector<std::string> Log;
    void Gradient(TObject*, Integer, Integer, TColor& Color, TColor& ColorTo, TColor&, TColor&,
                  TCellGradientDirection&) {
      Log.push_back("gradient");
      Color = clLime;
      ColorTo = clBlue;
    }
    void Colour(TObject*, Integer, Integer, TGridDrawState, TBrush* ABrush, TFont*) {
      Log.push_back("colour " + std::to_string(ABrush->Color()));
    }
  } h;
  g->OnGetCellGradient = TGridGradientEvent(&h, &Handler::Gradient);
  g->OnGetCellColor = TGridColorEvent(&h, &Handler::Colour);
  const TLook l = Look(g, 2, 2, false);
  EXPECT_EQ(h.Log, (std::vector<std::string>{"gradient", "colour " + std::to_string(clLime)}));
  EXPECT_EQ(l.Brush, clLime);
  EXPECT_EQ(l.To, clBlue);
}

// With column 1 hidden, displayed column 1 maps to real column 2, whose text record with its own
// red decides the colour. The fixed right column, formerly 5, now shows at 4 and prints in the
// fixed colour, while column 3 prints in the grid colour.
TEST_F(VisualPropertiesTest, HiddenColumnsInFrontColourTheRightCells) {
  TProbeVynGrid* g = grid();
  g->SetCells(2, 0, u"caption");
  g->SetCellBrushColor(2, 0, kRed);  // a text cell's own colour in a fixed row
  g->AddComment(1, 0, u"c");         // a graphic in the column hidden in front
  g->HideColumn(1);
  EXPECT_EQ(Look(g, 1, 0).Brush, kRed) << "the type of the real column's record decides";
  // The fixed right column, displayed at 4 now, when printing (where only
  // the default colouring makes it fixed-coloured).
  EXPECT_EQ(Look(g, 4, 3, false, true).Brush, kFixed);
  EXPECT_EQ(Look(g, 3, 3, false, true).Brush, kGrid);
}

TEST_F(VisualPropertiesTest, MeasuringFontsAndNewRecordsFollowTheLook) {
  TProbeVynGrid* g = grid();
  TFont* font = new TFont;
  TBrush* brush = new TBrush;
  TGridDrawState state;
  g->SetCellFontColor(2, 2, clGreen);
  // A normal cell measures in the grid font with its own font colour, green here.
  g->GetFontProperties(2, 2, 2, state, font, brush);
  EXPECT_EQ(font->Name(), u"Arial");
  EXPECT_EQ(font->Color(), clGreen);
  g->GetFontProperties(5, 5, 2, state, font, brush);
  EXPECT_EQ(font->Name(), u"Tahoma") << "a fixed right cell measures in the fixed font";
  font->Free();
  brush->Free();
  // New records start from the look; fixed cells and bands leave no colour.
  EXPECT_EQ(g->GetCellProperties(3, 3)->BrushColor(), kGrid);
  // A fixed cell's new record gets no colour, and once bands are active a normal cell's new record
  // gets none either.
  EXPECT_EQ(g->GetCellProperties(0, 3)->BrushColor(), clNone);
  g->Bands()->SetActive(true);
  EXPECT_EQ(g->GetCellProperties(3, 4)->BrushColor(), clNone);
}

TEST_F(VisualPropertiesTest, PaintingShowsTheVisualProperties) {
  TProbeVynGrid* g = grid();
  g->SetCellBrushColor(2, 3, kRed);
  show(form);
  const TRect own = g->CellRect(2, 3), fixed = g->CellRect(0, 4);
  // Pixels are sampled 5 pixels inside each cell's rectangle, clear of the grid lines, after the
  // form has been shown and painted.
  EXPECT_EQ(pixel(g, own.Left + 5, own.Top + 5), static_cast<COLORREF>(kRed));
  EXPECT_EQ(pixel(g, fixed.Left + 5, fixed.Top + 5), static_cast<COLORREF>(kFixed));
}

}  // namespace
