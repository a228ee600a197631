// Writes cell-model.png: six string grids, each under a caption that says
// what to look for: hidden columns and rows (the texts name their real
// cells), bands, fixed cells in the classic and the XP look (its gradient),
// a grid grouped on a column with coloured headers and summary rows, and a
// disjunct row selection.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"

namespace {

// Each panel is a caption strip kCaption high above a kW by kH grid, with 10 pixels between panels
// and around the edge.
constexpr int kW = 330, kH = 190, kCaption = 20;

// Cell texts "c<col>r<row>" so that hidden ones are missed at a glance.
void Fill(TVynStringGrid* g, int cols, int rows) {
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetDefaultColWidth(54);
  g->SetDefaultRowHeight(20);
  // Without scroll bars the grid's whole area shows cells, and the captured picture holds nothing
  // but them.
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) g->SetCells(c, r, u"c" + IntToStr(c) + u"r" + IntToStr(r));
}

void Hidden(TVynStringGrid* g) {
  Fill(g, 8, 10);
  // The caption reads "columns 2-3, rows 3-5" for these calls, and the c<col>r<row> texts show
  // which columns and rows are absent.
  g->HideColumns(2, 3);
  g->HideRows(3, 5);
}

void Bands(TVynStringGrid* g) {
  Fill(g, 6, 9);
  g->Bands()->SetPrimaryColor(static_cast<TColor>(0xE0F0FF));
  g->Bands()->SetSecondaryColor(clWhite);
  g->Bands()->SetActive(true);
}

void Looks(TVynStringGrid* g, TGridLook look) {
  Fill(g, 6, 9);
  g->SetLook(look);
  g->SetFixedRightCols(1);
  g->SetFixedFooters(1);
}

void Grouped(TVynStringGrid* g) {
  g->SetColCount(4);
  g->SetRowCount(7);
  g->SetDefaultColWidth(80);
  g->SetDefaultRowHeight(18);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  // Row 0 holds the headings and column 0 stays empty; the six data rows go to rows 1 to 6,
  // columns 1 to 3, which fills the seven rows set above.
  const char16_t* rows[][3] = {{u"North", u"Ann", u"12"}, {u"North", u"Bob", u"7"}, {u"South", u"Cho", u"5"},
                               {u"South", u"Dee", u"9"}, {u"West", u"Eve", u"3"}, {u"West", u"Fay", u"4"}};
  g->SetCells(1, 0, u"Region");
  g->SetCells(2, 0, u"Name");
  g->SetCells(3, 0, u"Amount");
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) g->SetCells(c + 1, r + 1, rows[r][c]);
  g->Grouping()->SetSummary(true);
  g->Grouping()->SetHeaderColor(static_cast<TColor>(0xF0D0B0));
  g->Grouping()->SetSummaryColor(static_cast<TColor>(0xC0F0C0));
  g->Grouping()->SetShowGroupCount(true);
  g->Group(1);
  g->GroupSum(2);
}

void Disjunct(TVynStringGrid* g) {
  Fill(g, 6, 9);
  g->MouseActions()->SetDisjunctRowSelect(true);
  // With disjunct selection on, rows 2, 3 and 6 are selected apart from one another, as the
  // caption says.
  for (int r : {2, 3, 6}) g->SetRowSelect(r, true);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  // The render and grid units are started before any grid exists and are finished in reverse order
  // after the form is freed.
  InitGridRenderUnits();
  InitializeVynGrid();
  TForm* f = TForm::CreateNew<TForm>(Application);
  // Three panels across and two down: 3 × (330 + 10) + 10 = 1030 wide and 2 × (190 + 20 + 10) + 10
  // = 450 high.
  f->SetClientWidth(3 * (kW + 10) + 10);
  f->SetClientHeight(2 * (kH + kCaption + 10) + 10);
  f->SetColor(clBtnFace);
  const std::pair<const char16_t*, std::function<void(TVynStringGrid*)>> panels[] = {
      {u"Hidden columns 2-3, rows 3-5", Hidden},
      {u"Bands", Bands},
      {u"Fixed cells, classic look", [](TVynStringGrid* g) { Looks(g, TGridLook::glClassic); }},
      {u"Fixed cells, XP look (gradient)", [](TVynStringGrid* g) { Looks(g, TGridLook::glXP); }},
      {u"Grouped on Region, sums in the summaries", Grouped},
      {u"Disjunct rows 2, 3 and 6 selected", Disjunct},
  };
  int i = 0;
  for (const auto& [caption, make] : panels) {
    // Panels fill rows of three: i = 4 gives x = 10 + 1 × 340 = 350 and y = 10 + 1 × 220 = 230.
    const int x = 10 + (i % 3) * (kW + 10), y = 10 + (i / 3) * (kH + kCaption + 10);
    auto* label = new TLabel(f);
    label->SetParent(f);
    label->SetBounds(x, y, kW, kCaption - 4);
    label->SetCaption(caption);
    auto* g = new TVynStringGrid(f);
    g->SetParent(f);
    g->SetBounds(x, y + kCaption, kW, kH);
    make(g);
    ++i;
  }
  f->Show();
  // Lets the shown form and its grids paint before the client area is copied into the bitmap.
  Application->ProcessMessages();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(f->ClientWidth(), f->ClientHeight());
  HDC screen = GetDC(f->Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY);
  ReleaseDC(f->Handle(), screen);
  // The result is kept and reported only after the form is freed and the units are finished, so a
  // failed save still runs the cleanup.
  const bool ok = SaveBitmapToPng(shot.Handle(), Utf8ToString(folder + "/cell-model.png"));
  f->Free();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  if (!ok) {
    std::cerr << "cell-model-sample: could not write " << folder << "/cell-model.png\n";
    return 1;
  }
  std::cout << "wrote cell-model.png to " << folder << "\n";
  return 0;
}
