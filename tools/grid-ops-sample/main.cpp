// Writes grid-ops.png: six string grids, each under a caption that says
// what to look for (footers and merged runs).
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"

namespace {

// kW and kH are each grid's size and kCaption is the band above it. Each label is kCaption - 4
// pixels tall, which leaves a gap before the grid.
constexpr int kW = 520, kH = 190, kCaption = 20;

// Row 0 holds the headings, rows 1 to 6 the data, and row 7 stays empty for LastRow. Amounts are r
// * 125, so row 6 holds 750 and rows 1 to 6 add up to 2625. Regions and cities repeat in
// neighbouring rows (North three times, Oslo and Rome twice), which gives Merged its runs.
void Base(TVynStringGrid* g) {
  g->SetColCount(5);
  g->SetRowCount(8);
  g->SetDefaultColWidth(90);
  g->SetDefaultRowHeight(20);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  const char16_t* heads[] = {u"", u"Region", u"City", u"Amount", u"Note"};
  for (int c = 0; c < 5; ++c) g->SetCells(c, 0, heads[c]);
  const char16_t* regions[] = {u"North", u"North", u"North", u"South", u"South", u"East"};
  const char16_t* cities[] = {u"Oslo", u"Oslo", u"Bergen", u"Rome", u"Rome", u"台北"};
  for (int r = 1; r <= 6; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, regions[r - 1]);
    g->SetCells(2, r, cities[r - 1]);
    g->SetCells(3, r, IntToStr(r * 125));
  }
  // Row 3 becomes the current row that the footer previews in ColumnPreview and CustomPreview
  // refer to: Bergen in column 2, North in column 1 and 375 in column 3.
  g->SetRow(3);
}

// Row 7's total, 2625, is the sum of the amounts Base writes into column 3.
void LastRow(TVynStringGrid* g) {
  Base(g);
  g->SetCells(0, 7, u"Σ");
  g->SetCells(3, 7, u"2625");
  g->SetCells(1, 7, u"Total");
  g->FloatingFooter()->SetColor(static_cast<TColor>(0xE0F0FF));
  g->FloatingFooter()->SetBorderColor(clNavy);
  g->FloatingFooter()->SetVisible(true);
}

void ColumnPreview(TVynStringGrid* g) {
  Base(g);
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
  g->FloatingFooter()->SetColumn(2);
  g->FloatingFooter()->SetVisible(true);
}

void CustomPreview(TVynStringGrid* g) {
  Base(g);
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsCustomPreview);
  // Against current row 3, columns 2, 1 and 3 hold Bergen, North and 375.
  g->FloatingFooter()->SetCustomTemplate(u"Row 3: <b><#2></b> in <i><#1></i>, <font color=\"#C00000\"><#3></font>");
  g->FloatingFooter()->SetVisible(true);
}

void Search(TVynStringGrid* g) {
  Base(g);
  g->SearchFooter()->SetColor(clWhite);
  g->SearchFooter()->SetColorTo(static_cast<TColor>(0xE0A57D));
  g->SearchFooter()->SetVisible(true);
}

// Hiding the highlight is the only difference from Search. main later types into this panel's
// edit.
void SearchTyped(TVynStringGrid* g) {
  Search(g);
  g->SearchFooter()->SetShowHighLight(false);
}

void Merged(TVynStringGrid* g) {
  Base(g);
  // Region runs North x3, South x2, East; City runs Oslo x2, Bergen, Rome x2, then one more. Each
  // City run lies within a Region run.
  g->MergedColumns()->Add(1);
  g->MergedColumns()->Add(2);
}

}  // namespace

int main(int argc, char** argv) {
  // The headless mode is used only when the variable is unset, so a value already in the
  // environment wins.
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  // Both units are set up before any grid is made and torn down in reverse order after the form is
  // freed.
  InitGridRenderUnits();
  InitializeVynGrid();
  // The array order sets each panel's place on the sheet, and index 4 must stay SearchTyped
  // because of the check in the loop.
  const std::pair<const char16_t*, std::function<void(TVynStringGrid*)>> panels[] = {
      {u"Floating footer: last row as fixed cells, navy border", LastRow},
      {u"Floating footer: column 2 of the current row (3)", ColumnPreview},
      {u"Floating footer: template filled from row 3", CustomPreview},
      {u"Search footer: white to blue, buttons disabled", Search},
      {u"Search footer, highlight hidden: check box moved left", SearchTyped},
      {u"Columns 1 and 2 merged in runs, 2 inside 1", Merged},
  };
  TForm* f = TForm::CreateNew<TForm>(Application);
  // Two panel columns and three rows: 2 * (520 + 10) + 10 = 1070 wide and 3 * (190 + 20 + 10) + 10
  // = 670 high.
  f->SetClientWidth(2 * (kW + 10) + 10);
  f->SetClientHeight(3 * (kH + kCaption + 10) + 10);
  f->SetColor(clBtnFace);
  std::vector<TSearchPanel*> typed;
  int i = 0;
  for (const auto& [caption, make] : panels) {
    // For example, i = 3 lands at x = 10 + 530 = 540 and y = 10 + 1 * 220 = 230.
    const int x = 10 + (i % 2) * (kW + 10), y = 10 + (i / 2) * (kH + kCaption + 10);
    auto* label = new TLabel(f);
    label->SetParent(f);
    label->SetBounds(x, y, kW, kCaption - 4);
    label->SetCaption(caption);
    auto* g = new TVynStringGrid(f);
    g->SetParent(f);
    g->SetBounds(x, y + kCaption, kW, kH);
    make(g);
    // The search panel is kept so that text can be typed into it after the form is shown.
    if (i == 4) typed.push_back(g->SearchPanel());
    ++i;
  }
  f->Show();
  // Text goes into the edit only after the form is shown and its messages handled. The null check
  // skips a panel without an edit control.
  Application->ProcessMessages();
  // Text in the edit enables the find buttons.
  for (TSearchPanel* p : typed)
    if (p->EditControl) p->EditControl->SetText(u"Rome");
  // Lets the grids repaint with the typed text before the copy is taken.
  Application->ProcessMessages();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(f->ClientWidth(), f->ClientHeight());
  // Copies the window's client area as it is shown into the 32-bit bitmap.
  HDC screen = GetDC(f->Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY);
  ReleaseDC(f->Handle(), screen);
  const bool ok = SaveBitmapToPng(shot.Handle(), Utf8ToString(folder + "/grid-ops.png"));
  // The form is freed before the grid units are torn down.
  f->Free();
  if (ok) std::cout << "wrote grid-ops.png to " << folder << "\n";
  else std::cerr << "grid-ops-sample: could not write " << folder << "/grid-ops.png\n";
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  return ok ? 0 : 1;
}
