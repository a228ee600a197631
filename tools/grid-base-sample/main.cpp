// Writes grid-base.png: eight string grids, one per selection style (plain,
// Vista, Windows 7, Office 2007), the upper row drawn as focused and the
// lower as unfocused, each with a fixed row and column, grid lines, two
// merged areas and a selection three cells wide.
#include <cstdlib>
#include <iostream>
#include <string>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"

namespace {

// The selection style is for descendants (the looks set it).
class TSampleGrid : public TVynStringGrid {
 public:
  explicit TSampleGrid(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  using TBaseGrid::SetSelectionStyle;
};

constexpr int kW = 300, kH = 160;

void Fill(TSampleGrid* g, TGridSelectionStyle style, bool focused) {
  g->SetColCount(5);
  g->SetRowCount(7);
  g->SetDefaultColWidth(58);
  g->SetDefaultRowHeight(20);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  for (int c = 1; c < 5; ++c) g->SetCells(c, 0, u"Col " + IntToStr(c));
  for (int r = 1; r < 7; ++r) g->SetCells(0, r, u"Row " + IntToStr(r));
  for (int r = 1; r < 7; ++r)
    for (int c = 1; c < 5; ++c) g->SetCells(c, r, IntToStr(r * 10 + c));
  g->MergeCells(3, 1, 2, 2);
  g->SetCells(3, 1, u"合併 2x2");
  g->MergeCells(1, 5, 3, 1);
  g->SetCells(1, 5, u"merged 3x1");
  g->GetCellProperties(4, 4)->SetBrushColor(static_cast<TColor>(0xC0E0FF));
  g->SetSelectionStyle(style);
  g->SetSelection({1, 3, 3, 3});
  TGridOptions o = g->Options();
  if (focused) o += goDrawFocusSelected;
  g->SetOptions(o);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  InitGridRenderUnits();
  InitializeVynGrid();
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(4 * (kW + 10) + 10);
  f->SetClientHeight(2 * (kH + 10) + 10);
  f->SetColor(clBtnFace);
  const TGridSelectionStyle styles[] = {TGridSelectionStyle::ssDefault, TGridSelectionStyle::ssVista,
                                        TGridSelectionStyle::ssWin7, TGridSelectionStyle::ssOffice2007};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      auto* g = new TSampleGrid(f);
      g->SetParent(f);
      g->SetBounds(10 + i * (kW + 10), 10 + row * (kH + 10), kW, kH);
      Fill(g, styles[i], row == 0);
    }
  f->Show();
  Application->ProcessMessages();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(f->ClientWidth(), f->ClientHeight());
  HDC screen = GetDC(f->Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY);
  ReleaseDC(f->Handle(), screen);
  const bool ok = SaveBitmapToPng(shot.Handle(), Utf8ToString(folder + "/grid-base.png"));
  f->Free();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  if (!ok) {
    std::cerr << "grid-base-sample: could not write " << folder << "/grid-base.png\n";
    return 1;
  }
  std::cout << "wrote grid-base.png to " << folder << "\n";
  return 0;
}
