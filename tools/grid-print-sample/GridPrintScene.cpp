// The sample's scene: a grid of Chinese customer rows beside the print
// preview of its second page.
#include "tools/grid-print-sample/GridPrintScene.h"

#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ExtCtrls.h"

namespace gridprintsample {

namespace {
// 150 data rows, so the grid has 151 rows with its header row.
constexpr int kRows = 150;
}  // namespace

void FillCustomers(TVynStringGrid* g) {
  static const char16_t* names[] = {u"王小明", u"陳美玲", u"林志豪", u"張淑芬", u"李建國", u"黃雅婷"};
  static const char16_t* cities[] = {u"台北市", u"新北市", u"台中市", u"高雄市", u"台南市"};
  g->SetColCount(4);
  g->SetRowCount(kRows + 1);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  g->SetCells(0, 0, u"編號");
  g->SetCells(1, 0, u"客戶");
  g->SetCells(2, 0, u"城市");
  g->SetCells(3, 0, u"電話");
  for (int r = 1; r <= kRows; ++r) {
    g->SetCells(0, r, IntToStr(r));
    // names go by r % 6 and cities by r % 5, so row 1 takes the second entry of each. Phones are
    // 27000000 + r * 137, so row 1 reads 02-27000137.
    g->SetCells(1, r, String(names[r % 6]) + IntToStr(r));
    g->SetCells(2, r, cities[r % 5]);
    g->SetCells(3, r, Utf8ToString("02-" + std::to_string(27000000 + r * 137)));
  }
  TPrintSettings* ps = g->PrintSettings();
  ps->SetTitle(TPrintPosition::ppTopCenter);
  ps->SetTitleText(u"客戶名單");
  ps->SetPageNr(TPrintPosition::ppBottomRight);
  // The fixed header row is repeated on every page, so page 2 also starts with the column titles.
  ps->SetRepeatFixedRows(true);
  ps->SetBorders(TPrintBorders::pbSingle);
  ps->SetLeftSize(150);
  ps->SetCentered(false);
}

// Page 2 of the grid on a white bitmap of the image's size.
void DrawPreview(TVynStringGrid* g, TBitmap* b) {
  b->SetSize(kPreviewW, kPreviewH);
  // The resolution is set and the whole bitmap painted white before the preview, which draws over
  // it.
  SetDCResolution(b->Canvas()->Handle(), 40, 40);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect{0, 0, kPreviewW, kPreviewH});
  // The page has to be chosen before PrintPreview, which draws whichever page is set.
  g->SetPreviewPage(2);
  g->PrintPreview(b->Canvas(), TRect{0, 0, kPreviewW, kPreviewH});
}

TForm* BuildPreviewForm() {
  TForm* f = TForm::CreateNew<TForm>(Application);
  // The width covers the 360-pixel grid, the preview and 30 of margins: 360 + 331 + 30 = 721. The
  // image's left at kPreviewLeft, 380, is 10 + 360 + 10.
  f->SetBounds(120, 100, 360 + kPreviewW + 30, kPreviewH + 20);
  f->SetClientWidth(360 + kPreviewW + 30);
  f->SetClientHeight(kPreviewH + 20);
  f->SetColor(clBtnFace);
  f->SetCaption(u"客戶名單");
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBounds(10, 10, 360, kPreviewH);
  FillCustomers(g);
  auto* image = new TImage(f);
  image->SetParent(f);
  image->SetBounds(kPreviewLeft, kPreviewTop, kPreviewW, kPreviewH);
  // The preview is drawn once into the image's bitmap, so later changes to the grid do not show in
  // it.
  DrawPreview(g, image->Picture()->Bitmap());
  return f;
}

}  // namespace gridprintsample
