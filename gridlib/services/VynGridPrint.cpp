// TVynStringGrid: printing and print preview through one page engine.
#include <algorithm>
#include <array>
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/services/VynGridPrintEngine.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"

namespace {

// Rounds with Round and returns the result as an Integer; used for the conversions of screen
// pixels and printer pixels to tenths of a millimetre.
Integer Nearest(double X) { return static_cast<Integer>(Round(X)); }

// True only for the three top positions, so ppNone and every bottom position answer false.
bool AtTop(TPrintPosition P) {
  return P == TPrintPosition::ppTopLeft || P == TPrintPosition::ppTopRight || P == TPrintPosition::ppTopCenter;
}
bool AtBottom(TPrintPosition P) {
  return P == TPrintPosition::ppBottomLeft || P == TPrintPosition::ppBottomRight || P == TPrintPosition::ppBottomCenter;
}
// Only the two left positions count, top or bottom; centre and right both fall to the other
// branches of the callers.
bool AtLeft(TPrintPosition P) { return P == TPrintPosition::ppTopLeft || P == TPrintPosition::ppBottomLeft; }

// A blank goes between the two only when both have text: ("A", "") gives "A", ("A", "B") gives "A
// B".
String JoinWithBlank(const String& A, const String& B) {
  if (A.empty()) return B;
  if (B.empty()) return A;
  return A + u" " + B;
}

// LOGPIXELSX of the screen the grid shows on; a grid without a window
// measures against the screen DC.
Integer ScreenDpi(TVynStringGrid& G) {
  HWND wnd = 0;
  // If asking for the handle throws, wnd stays 0 and GetDC takes the screen's DC instead.
  try {
    if (G.HandleAllocated()) wnd = G.Handle();
  } catch (...) {
    wnd = 0;
  }
  HDC dc = GetDC(wnd);
  const Integer dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc) ReleaseDC(wnd, dc);
  // A DC that cannot be had, or one that reports no density, counts as 96 per inch, so R and K
  // never divide by zero.
  return dpi > 0 ? dpi : 96;
}

// Restores a canvas's mapping mode when the scope ends.
class TMapModeKeeper {
 public:
  // Reads the mode at construction, so the keeper must be made before any SetMapMode that it is
  // meant to undo; the destructor sets that mode on the same HDC.
  explicit TMapModeKeeper(TCanvas* C) : dc_(C->Handle()), mode_(GetMapMode(dc_)) {}
  ~TMapModeKeeper() { SetMapMode(dc_, mode_); }
  TMapModeKeeper(const TMapModeKeeper&) = delete;
  TMapModeKeeper& operator=(const TMapModeKeeper&) = delete;

 private:
  HDC dc_;
  int mode_;
};

}  // namespace

// ---- The engine's run ----

TGridPrintEngine::TGridPrintEngine(TVynStringGrid& Grid, TCanvas* Canvas, TMode Mode, Integer TotalPages,
                                   bool SelectedOnly)
    : G(Grid),
      GS(GridStateOf(Grid)),
      PS(*Grid.PrintSettings()),
      FCanvas(Canvas),
      FMode(Mode),
      FTotalPages(TotalPages),
      FSelectedOnly(SelectedOnly),
      FSavedFont(std::make_unique<TFont>()),
      FCellFont(std::make_unique<TFont>()),
      FSavedPen(std::make_unique<TPen>()),
      FSavedBrush(std::make_unique<TBrush>()),
      FCellBrush(std::make_unique<TBrush>()) {}

// A finished run leaves the font scale at 1, so MapFontHeight called outside a run does not keep a
// fit's shrink or growth.
TGridPrintEngine::~TGridPrintEngine() { GS.FPrintFontScale = 1.0; }

// Page numbers here are one-based and both ends are inclusive.
bool TGridPrintEngine::PageInRange(Integer PageNr) const {
  return PageNr >= GS.FPrintPageFrom && PageNr <= GS.FPrintPageTo;
}

// at() makes a column past the tables sized in SetUp throw std::out_of_range instead of writing
// outside them.
Integer& TGridPrintEngine::Width(Integer ACol) { return FWidths.at(static_cast<size_t>(ACol)); }
Integer& TGridPrintEngine::Position(Integer ACol) { return FPositions.at(static_cast<size_t>(ACol)); }

void TGridPrintEngine::SetUp() {
  HDC dc = FCanvas->Handle();
  // MM_TEXT first, so LOGPIXELSX is read in device pixels; R is the canvas's density over the
  // screen's, e.g. 600 / 96 = 6.25.
  SetMapMode(dc, MM_TEXT);
  const Integer screen = ScreenDpi(G);
  try {
    R = static_cast<double>(GetDeviceCaps(dc, LOGPIXELSX)) / screen;
  } catch (...) {
    R = 1.0;
  }
  // From here on the logical units are tenths of a millimetre with y growing upward, so rows
  // further down the page have more negative y.
  SetMapMode(dc, MM_LOMETRIC);
  GS.FPrintFontScale = 1.0;

  TPen* pen = FCanvas->Pen();
  pen->SetColor(clBlack);
  pen->SetStyle(PS.BorderStyle());
  // Widths are in tenths of a millimetre: 1 mm for double borders, 0.2 mm otherwise.
  pen->SetWidth(PS.Borders() == TPrintBorders::pbDouble ? 10 : 2);

  // Header and footer text heights are measured in their own fonts; the canvas ends with the body
  // font, whose "gh" height covers ascenders and descenders.
  TFont* font = FCanvas->Font();
  font->Assign(PS.HeaderFont());
  font->SetHeight(G.MapFontHeight(PS.HeaderFont()->Size()));
  FHeaderTextHeight = FCanvas->TextHeight(u"gh");
  font->Assign(PS.FooterFont());
  font->SetHeight(G.MapFontHeight(PS.FooterFont()->Size()));
  FFooterTextHeight = FCanvas->TextHeight(u"gh");
  font->Assign(PS.Font());
  // Invalidates the one-row height cache left over from an earlier run.
  FCachedRow = -1;
  FPrintFontSize = PS.Font()->Size();
  font->SetHeight(G.MapFontHeight(FPrintFontSize));
  FTextHeight = FCanvas->TextHeight(u"gh");
  // One eighth of a line, e.g. a text height of 42 gives an inset of 5.
  FRowInset = FTextHeight / 8;

  // FPageBottom is the page's lowest y, which is negative under MM_LOMETRIC, and FPageWidth is
  // measured in the same units.
  switch (FMode) {
    case pmPrint: {
      RECT clip{};
      GetClipBox(dc, &clip);
      FPageWidth = clip.Right - clip.Left;
      FPageBottom = clip.Bottom;
      break;
    }
    case pmCountPrint:
      // DoPrint set FPreviewRect to (0, 0, width, height) in tenths of a millimetre, so the bottom
      // becomes -height.
      FPageWidth = GS.FPreviewRect.Right - GS.FPreviewRect.Left;
      FPageBottom = -GS.FPreviewRect.Bottom - GS.FPreviewRect.Top;
      break;
    case pmPreview:
    case pmCountPreview: {
      POINT p[2] = {{GS.FPreviewRect.Left, GS.FPreviewRect.Top}, {GS.FPreviewRect.Right, GS.FPreviewRect.Bottom}};
      // The display rectangle is in device pixels; it is converted to logical units and stored
      // back over GS.FPreviewRect, which is why DoPrintPreview sets it again before its second
      // run.
      DPtoLP(dc, p, 2);
      GS.FPreviewRect = TRect{p[0].X, p[0].Y, p[1].X, p[1].Y};
      FPageWidth = GS.FPreviewRect.Right - GS.FPreviewRect.Left;
      FPageBottom = GS.FPreviewRect.Bottom - GS.FPreviewRect.Top;
      break;
    }
  }
  // Screen pixels to tenths of a millimetre: at 96 per inch K is about 2.646, so a 100 pixel
  // column becomes 265.
  K = 254.0 / screen;
  GS.FPrintPageRect = TRect{0, 0, FPageWidth, FPageBottom};
  // No gap at all between columns of a fixed width; otherwise the spacing plus 2 mm.
  FColumnGap = PS.UseFixedWidth() ? 0 : PS.ColumnSpacing() + 20;

  // The tables cover the range and, for repeating, the fixed columns.
  const Integer last = std::max(GS.FPrintRange.Right, G.FixedCols());
  // Sized last + 2 so that Position(last + 1), the right edge of the last column, and Width of the
  // column one past the range both exist.
  FWidths.assign(static_cast<size_t>(last) + 2, 0);
  FPositions.assign(static_cast<size_t>(last) + 2, 0);
}

// Returns FPageIndex, which after RunStrips equals the number of pages, so the counting modes use
// the run's result as the total.
Integer TGridPrintEngine::Run() {
  // The canvas gets its own font, pen and brush back, whatever happens.
  auto font = std::make_unique<TFont>();
  auto pen = std::make_unique<TPen>();
  auto brush = std::make_unique<TBrush>();
  SaveFont(font.get(), FCanvas->Font());
  pen->Assign(FCanvas->Pen());
  brush->Assign(FCanvas->Brush());
  auto restore = [&] {
    FCanvas->Font()->Assign(font.get());
    FCanvas->Pen()->Assign(pen.get());
    FCanvas->Brush()->Assign(brush.get());
  };
  try {
    RunStrips();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return FPageIndex;
}

// The order matters: SetUp gives K and the gap that the widths need, widths come before fitting,
// and each strip must be fitted before it is placed, because PlaceStrip uses FUsed and FFixedPart.
void TGridPrintEngine::RunStrips() {
  SetUp();
  S = 1.0;
  ComputePrintColumnWidths();
  FitToPage();

  const TGridRect& range = GS.FPrintRange;
  FStripFirst = FStripLast = range.Left;
  FPageIndex = 0;
  FStripNumber = 0;
  FLastPageEndRow = -1;
  FSeveralStrips = false;
  FCancelled = false;
  while (FStripFirst <= range.Right && !FCancelled) {
    FFixedPart = 0;
    FPageInStrip = 0;
    ++FStripNumber;
    FitStrip();
    PlaceStrip();
    ComputeAreas();
    PrintStripPages();
    // The strip's last page gets its outline here unless a page break already drew it at this same
    // row.
    if (FLastPageEndRow == -1 || FLastPageEndRow != FCurrentRow) DrawPageOutline(FStripFirst, FStripLast, FY);
    FStripFirst = FStripLast + 1;
    // Only another strip starts a new sheet; the last strip adds no blank page.
    if (FStripFirst <= range.Right) StartNextPrintPage();
    ++FPageIndex;
  }
}

// ---- Column widths, fitting and row heights ----

void TGridPrintEngine::ComputePrintColumnWidths() {
  const TGridRect& range = GS.FPrintRange;
  // Repeated fixed columns outside the range need widths of their own.
  std::vector<Integer> cols;
  if (PS.RepeatFixedCols())
    for (Integer c = 0; c < std::min(G.FixedCols(), range.Left); ++c) cols.push_back(c);
  for (Integer c = range.Left; c <= range.Right; ++c) cols.push_back(c);

  // Without auto size a column keeps its screen width converted by K; unprinted columns keep the 0
  // that SetUp gave them.
  if (PS.NoAutoSize()) {
    for (Integer c : cols)
      if (IsPrintedColumn(c)) Width(c) = Nearest(G.ColWidths(c) * K);
    return;
  }
  std::vector<Integer> rows;
  if (PS.RepeatFixedRows())
    for (Integer r = 0; r < std::min(G.FixedRows(), range.Top); ++r) rows.push_back(r);
  for (Integer r = range.Top; r <= range.Bottom; ++r) rows.push_back(r);
  // Each column gets its widest measured cell across the range's rows and the repeated fixed rows;
  // cells merged across columns are left out, since their width spans several columns.
  for (Integer r : rows) {
    for (Integer c : cols) {
      if (!IsPrintedColumn(c)) continue;
      const Integer rc = G.DisplayToRealCol(c);
      const Integer w = PS.UseFixedWidth() ? PS.FixedWidth() : MeasurePrintCell(rc, r).X;
      if (w > Width(c) && !G.IsXMergedCell(rc, r)) Width(c) = w;
    }
  }
}

void TGridPrintEngine::FitToPage() {
  const TGridRect& range = GS.FPrintRange;
  const TFitToPage fit = PS.FitToPage();
  // S is the free page width over the content width, with gaps not scaled: page 2000, margins 100
  // and 100, three columns of 400 with gap 40 give sum 1320, fixed 120, S = 1680 / 1200 = 1.4.
  if (fit != TFitToPage::fpNever) {
    // Only printed columns take room, gaps included.
    Integer sum = 0, fixed = 0;
    for (Integer c = range.Left; c <= range.Right; ++c) {
      if (!IsPrintedColumn(c)) continue;
      sum += Width(c) + FColumnGap;
      fixed += FColumnGap;
    }
    // When no printed column has any width, sum equals fixed and S stays 1, which avoids a
    // division by zero.
    if (sum != fixed)
      S = static_cast<double>(FPageWidth - PS.RightSize() - PS.LeftSize() - fixed) / static_cast<double>(sum - fixed);
    if (S > 1 && fit == TFitToPage::fpShrink) S = 1.0;
    if (S < 1 && fit == TFitToPage::fpGrow) S = 1.0;
    // A custom fit lets the handler change S or refuse the fit, which keeps the widths as they
    // are.
    if (fit == TFitToPage::fpCustom && S != 1.0) {
      bool allow = true;
      if (G.OnFitToPage) G.OnFitToPage(&G, S, allow);
      if (!allow) S = 1.0;
    }
    // Margins wider than the page leave the widths as they are.
    if (!(S > 0)) S = 1.0;
    if (S != 1.0)
      for (Integer c = range.Left; c <= range.Right; ++c) Width(c) = static_cast<Integer>(Width(c) * S);
  }
  // The handler gets each column's width by reference after fitting and may replace it.
  if (G.OnPrintSetColumnWidth)
    for (Integer c = range.Left; c <= range.Right; ++c) G.OnPrintSetColumnWidth(&G, c, Width(c));
}

Integer TGridPrintEngine::PrintRowHeight(Integer ARow) {
  // Only the last row asked for is cached; SetUp clears it with -1.
  if (ARow == FCachedRow) return FCachedHeight;
  // A fixed screen row height is converted by K less 4 tenths, and that result is not cached.
  if (PS.NoAutoSizeRow()) return Nearest(G.RowHeights(ARow) * K) - 4;
  if (PS.UseFixedHeight()) {
    FCachedRow = ARow;
    FCachedHeight = PS.FixedHeight();
    return FCachedHeight;
  }
  const double old = GS.FPrintFontScale;
  // Cells are measured at the fit's scale S, and the previous scale is put back afterwards.
  GS.FPrintFontScale = S;
  Integer highest = 0, last = 0;
  for (Integer c = GS.FPrintRange.Left; c <= GS.FPrintRange.Right; ++c) {
    const Integer rc = G.DisplayToRealCol(c);
    last = MeasurePrintCell(rc, ARow).Y;
    // Cells merged across rows are left out; if every cell was left out, the last one measured
    // decides the height.
    if (!G.IsYMergedCell(rc, ARow)) highest = std::max(highest, last);
  }
  GS.FPrintFontScale = old;
  Integer h = highest != 0 ? highest : last;
  // One eighth more as spacing, e.g. 80 becomes 90, and then the handler may change it before it
  // is cached.
  h += h / 8;
  if (G.OnPrintSetRowHeight) G.OnPrintSetRowHeight(&G, ARow, h);
  FCachedRow = ARow;
  FCachedHeight = h;
  return h;
}

bool TGridPrintEngine::IsPrintedRow(Integer ARow) {
  // Without SelectedOnly every row prints; with it, fixed rows are kept only under
  // FixedCellsAlways.
  if (!FSelectedOnly) return true;
  if (PS.FixedCellsAlways() && ARow < G.FixedRows()) return true;
  TMouseActions* m = G.MouseActions();
  // Disjunct row selection asks for each row's own flag, looked up through the real row when the
  // selection is persistent; otherwise the selection rectangle decides.
  if (m->DisjunctRowSelect()) return G.GetRowSelect(m->RowSelectPersistent() ? G.DisplayToRealRow(ARow) : ARow);
  const TGridRect s = G.Selection();
  return ARow >= s.Top && ARow <= s.Bottom;
}

bool TGridPrintEngine::IsPrintedColumn(Integer ACol) {
  if (!FSelectedOnly) return true;
  if (PS.FixedCellsAlways() && ACol < G.FixedCols()) return true;
  if (G.MouseActions()->DisjunctColSelect()) return G.GetColSelect(ACol);
  const TGridRect s = G.Selection();
  return ACol >= s.Left && ACol <= s.Right;
}

// ---- Strips ----

void TGridPrintEngine::FitStrip() {
  const TGridRect& range = GS.FPrintRange;
  const Integer fixedCols = G.FixedCols();
  // Fixed columns are repeated only where this strip does not already begin with them: on a later
  // strip, or when the range starts past them.
  FRepeatFixedCols = fixedCols > 0 && PS.RepeatFixedCols() && (FStripFirst > range.Left || range.Left > fixedCols);
  if (FRepeatFixedCols)
    for (Integer p = 0; p < fixedCols; ++p) FFixedPart += Width(p) + FColumnGap;

  FUsed = FFixedPart;
  const Integer limit = FPageWidth - PS.RightSize();
  FStripLast = FStripFirst;
  // Adds whole columns while they fit under the page width less the right margin. With limit 1900
  // and three columns of 600 with gap 40: 640 and 1280 fit, 1920 does not, so the strip ends at
  // its second column with FUsed back at 1280.
  while (FUsed <= limit && FStripLast <= range.Right) {
    FUsed += Width(FStripLast) + FColumnGap;
    if (FUsed <= limit) ++FStripLast;
  }
  if (FUsed > limit) {
    FUsed -= Width(FStripLast) + FColumnGap;
    --FStripLast;
  }
  // When the loop ran past the range, FStripLast is range.Right + 1 and is clamped here.
  FStripLast = std::min(FStripLast, range.Right);
  // A strip holds at least one column: one wider than the page gets a
  // strip of its own, clipped at the page's right edge.
  if (FStripLast < FStripFirst) {
    FStripLast = FStripFirst;
    FUsed = FFixedPart + Width(FStripFirst) + FColumnGap;
  }
  // Set on the first strip whenever it ends before the range does and kept from then on, so every
  // page of a run with several strips gets the page-strip number.
  FSeveralStrips = FSeveralStrips || FStripLast < range.Right;
  // Publishes the strip's used width and its columns in the shared grid state.
  GS.FPrintPageWidth = FUsed;
  GS.FPrintColStart = FStripFirst;
  GS.FPrintColEnd = FStripLast;
}

void TGridPrintEngine::PlaceStrip() {
  const Integer fixedCols = G.FixedCols();
  // A centred strip starts at 0 and is shifted later; otherwise it starts at the left margin.
  const Integer start = PS.Centered() ? 0 : PS.LeftSize();
  Position(FStripFirst) = Position(0) = start;
  for (Integer c = FStripFirst; c <= FStripLast; ++c)
    Position(c + 1) = Position(c) + (IsPrintedColumn(c) ? Width(c) + FColumnGap : 0);
  if (FRepeatFixedCols)
    for (Integer p = 1; p < fixedCols; ++p) Position(p) = Position(p - 1) + Width(p - 1) + FColumnGap;
  if (PS.Centered() && FUsed < FPageWidth) {
    // Half of the unused width, e.g. page 2000 and FUsed 1280 give a shift of 360.
    const Integer shift = (FPageWidth - FUsed) / 2;
    for (Integer c = FStripFirst; c <= FStripLast + 1; ++c) Position(c) += shift;
    if (FRepeatFixedCols)
      for (Integer p = 0; p <= fixedCols; ++p) Position(p) += shift;
  }
  // The strip's columns move right by the repeated fixed part so they follow the fixed columns.
  for (Integer c = FStripFirst; c <= FStripLast + 1; ++c) Position(c) += FFixedPart;
}

void TGridPrintEngine::ComputeAreas() {
  const std::array<TPrintPosition, 4> items{PS.Time(), PS.Date(), PS.PageNr(), PS.Title()};
  const bool top = std::any_of(items.begin(), items.end(), AtTop);
  const bool bottom = std::any_of(items.begin(), items.end(), AtBottom);
  // Title lines beyond the first need one text line each, and only at the title's own position.
  const Integer extraLines = PS.TitleLines()->Count() > 0 ? PS.TitleLines()->Count() - 1 : 0;
  FHeaderArea = PS.HeaderSize();
  // Example: FooterSize 100, text height 40 and inset 5 give a footer area of 190 when something
  // sits at the bottom, and 145 otherwise.
  if (top) {
    FHeaderArea += FRowInset + FHeaderTextHeight;
    if (AtTop(PS.Title())) FHeaderArea += extraLines * FHeaderTextHeight;
  }
  if (bottom) {
    FFooterArea = 2 * (FRowInset + FFooterTextHeight) + PS.FooterSize();
    if (AtBottom(PS.Title())) FFooterArea += extraLines * FFooterTextHeight;
  } else {
    FFooterArea = FRowInset + FFooterTextHeight + PS.FooterSize();
  }
}

// ---- Pages ----

void TGridPrintEngine::PrintStripPages() {
  const TGridRect& range = GS.FPrintRange;
  // Rows are reported as new rows only when the range covers the body from the fixed rows through
  // the last row before the footers.
  const bool wholeBody = range.Top <= G.FixedRows() && range.Bottom >= G.RowCount() - 1 - G.FixedFooters();
  const TGridExportState state = wholeBody ? TGridExportState::esExportNewRow : TGridExportState::esExportSelRow;
  const Integer fixedCols = G.FixedCols();
  FCurrentRow = range.Top;
  if (Drawing() && G.OnPrintPage) G.OnPrintPage(&G, FCanvas, FPageIndex + 1, FPageWidth, FPageBottom);
  Integer rowsOnPage = 0;
  while (FCurrentRow <= range.Bottom && !FCancelled) {
    G.ExportNotification(state, FCurrentRow);
    if (rowsOnPage == 0) {
      // Each page starts just under the header area; FY then goes down, to more negative values,
      // by each row's height.
      FY = -FHeaderArea;
      DrawPageHeaderFooter();
      FY -= PS.TitleSpacing();
    }
    // The fixed rows are repeated at the top of each page, except on the first page when the range
    // already starts with them.
    if (rowsOnPage == 0 && FCurrentRow > 0 && (FPageIndex > 0 || G.FixedRows() <= range.Top) && PS.RepeatFixedRows() &&
        G.FixedRows() > 0) {
      for (Integer r = 0; r < G.FixedRows(); ++r) {
        // Repeated fixed columns are drawn at the same FY; only the strip's call advances FY, so
        // both parts share the row.
        if (FRepeatFixedCols) PrintGridRow(FY, 0, fixedCols - 1, r);
        FY -= PrintGridRow(FY, FStripFirst, FStripLast, r);
      }
      // Counting the repeated rows keeps a page with only fixed rows from starting its header
      // again.
      ++rowsOnPage;
    }
    if (IsPrintedRow(FCurrentRow)) {
      if (FRepeatFixedCols) PrintGridRow(FY, 0, fixedCols - 1, FCurrentRow);
      FY -= PrintGridRow(FY, FStripFirst, FStripLast, FCurrentRow);
    }
    ++FCurrentRow;
    ++rowsOnPage;
    bool newPage = false;
    if (G.OnPrintNewPage) G.OnPrintNewPage(&G, FCurrentRow, newPage);
    // Past the range nothing more is measured: the row would not print.
    const bool rowsRemain = FCurrentRow <= range.Bottom;
    const Integer h = rowsRemain ? PrintRowHeight(FCurrentRow) : 0;
    // Both sides are negative: with FPageBottom -2800, footer 145, FY -2600 and h 90, -2690 <
    // -2655, so the page is full.
    const bool full = FY - h < FPageBottom + FFooterArea;
    if ((full || !rowsRemain || newPage) && Drawing()) {
      if (G.OnPrintPageDone) G.OnPrintPageDone(&G, FCanvas, FCurrentRow, FY, FPageIndex + 1, FPageWidth, FPageBottom);
      if (G.OnPrintCancel) G.OnPrintCancel(&G, FPageIndex + 1, FCancelled);
    }
    // A break happens only when rows remain or when the handler asks for it; the strip's last page
    // is closed by RunStrips.
    if ((full && rowsRemain) || newPage) {
      DrawPageOutline(FStripFirst, FStripLast, FY);
      rowsOnPage = 0;
      FLastPageEndRow = FCurrentRow;
      // A cancelled run ends here: no blank sheet after its last page.
      if (!FCancelled) StartNextPrintPage();
      // With FastPrint, once FPageIndex has passed FPrintPageFrom the remaining rows of the strip
      // are skipped.
      if (GS.FFastPrint && GS.FPrintPageFrom < FPageIndex) FCurrentRow = range.Bottom + 1;
      ++FPageIndex;
      ++FPageInStrip;
      ComputeAreas();
    }
  }
}

void TGridPrintEngine::StartNextPrintPage() {
  // FPageIndex is zero-based for the current page, so the page about to begin is number FPageIndex
  // + 2.
  const Integer n = FPageIndex + 2;
  if (!PageInRange(n)) return;
  // A new sheet is asked for only when printing and only when the current page was itself in the
  // range.
  if (FMode == pmPrint && FPageIndex + 1 >= GS.FPrintPageFrom && Printer()->Printing()) Printer()->NewPage();
  // The mapping is set to tenths of a millimetre again for the page that now begins.
  SetMapMode(FCanvas->Handle(), MM_LOMETRIC);
  if (Drawing() && G.OnPrintPage) G.OnPrintPage(&G, FCanvas, n, FPageWidth, FPageBottom);
}

void TGridPrintEngine::DrawPageOutline(Integer FirstCol, Integer LastCol, Integer Y) {
  if (!Drawing() || !PageInRange(FPageIndex + 1)) return;
  // The outline starts under the header and the title spacing and ends half an inset below the
  // last row.
  const Integer top = -FHeaderArea - PS.TitleSpacing();
  const Integer base = Y + FRowInset / 2;
  const Integer left = FRepeatFixedCols ? Position(0) : Position(FirstCol);
  const Integer right = Position(LastCol + 1);
  using B = TPrintBorders;
  const B b = PS.Borders();
  if (b == B::pbAround || b == B::pbAroundVertical || b == B::pbAroundHorizontal)
    FCanvas->Polyline({{left, top}, {right, top}, {right, base}, {left, base}, {left, top}});
  if (b == B::pbDouble || b == B::pbHorizontal || b == B::pbAroundHorizontal) {
    FCanvas->MoveTo(left, base);
    FCanvas->LineTo(right, base);
  }
  // Vertical lines are drawn only at the left edges of repeated fixed columns.
  if ((b == B::pbDouble || b == B::pbVertical || b == B::pbAroundVertical) && FRepeatFixedCols) {
    for (Integer p = 0; p < G.FixedCols(); ++p) {
      FCanvas->MoveTo(Position(p), top);
      FCanvas->LineTo(Position(p), base);
    }
  }
}

String TGridPrintEngine::PageNumberText() const {
  // With several strips the number is page-in-strip then strip, e.g. the second page of the third
  // strip is "2-3".
  if (FSeveralStrips) return IntToStr(FPageInStrip + 1) + u"-" + IntToStr(FStripNumber);
  // Int64 keeps a large page offset from overflowing; index 0, offset 0, separator " of " and
  // total 5 give "1 of 5".
  const Int64 page = static_cast<Int64>(FPageIndex) + PS.PageNumberOffset() + 1;
  // An unknown total (FastPrint) is left out rather than shown as a number.
  if (!PS.PageNumSep().empty() && FTotalPages > 1 && FTotalPages != kUnknownTotal)
    return IntToStr(page) + PS.PageNumSep() + IntToStr(static_cast<Int64>(FTotalPages) + PS.MaxPagesOffset());
  return IntToStr(page);
}

void TGridPrintEngine::DrawMarkupIn(const String& Text, const TRect& LogicalRect, Integer FontSize, bool Print) {
  HDC dc = FCanvas->Handle();
  POINT p[2] = {{LogicalRect.Left, LogicalRect.Top}, {LogicalRect.Right, LogicalRect.Bottom}};
  // The rectangle arrives in tenths of a millimetre and goes to device units first.
  LPtoDP(dc, p, 2);
  const int mode = GetMapMode(dc);
  auto font = std::make_unique<TFont>();
  SaveFont(font.get(), FCanvas->Font());
  SetMapMode(dc, MM_TEXT);
  // Device units as MM_TEXT's logical ones (a moved origin included).
  DPtoLP(dc, p, 2);
  FCanvas->Font()->SetSize(FontSize);
  // Under MM_TEXT the markup is drawn in pixels, and afterwards the mapping mode and the font are
  // put back even if drawing throws.
  TDrawMarkupParams m = MarkupParams(Text, TRect{p[0].X, p[0].Y, p[1].X, p[1].Y});
  m.Print = Print;
  try {
    DrawMarkup(FCanvas, m);
  } catch (...) {
    SetMapMode(dc, mode);
    FCanvas->Font()->Assign(font.get());
    throw;
  }
  SetMapMode(dc, mode);
  FCanvas->Font()->Assign(font.get());
}

TDrawMarkupParams TGridPrintEngine::MarkupParams(const String& Text, const TRect& Rc) const {
  TDrawMarkupParams m;
  m.Text = Text;
  m.R = Rc;
  m.Images = G.GridImages();
  m.HoverLink = 0;
  m.Blink = true;
  // Word wrap is on only when EnhTextSize is off; the hover colours are clNone, so no link is
  // shown as hovered.
  m.WordWrap = !G.EnhTextSize();
  m.ResFactor = R;
  m.URLColor = G.URLColor();
  m.HoverColor = clNone;
  m.HoverFontColor = clNone;
  m.PicCache = G.ImageCache();
  m.PicContainer = G.PictureContainer();
  m.Handle = G.HandleAllocated() ? G.Handle() : 0;
  return m;
}

void TGridPrintEngine::DrawMarkupTitle(const String& Markup, TRect Rc) {
  // Titles at the top and at the bottom are both drawn at the header font's size.
  DrawMarkupIn(Markup, Rc, PS.HeaderFont()->Size(), true);
}

void TGridPrintEngine::DrawPageHeaderFooter() {
  if (!Drawing() || !PageInRange(FPageIndex + 1)) return;
  GS.FPrintFontScale = S;
  using P = TPrintPosition;
  // Indexed by the position's enum value; each slot gathers every item placed at that position.
  std::array<String, 7> texts;  // by position, ppNone unused
  auto add = [&](P pos, const String& item) {
    if (pos == P::ppNone) return;
    String& t = texts[static_cast<size_t>(pos)];
    // Left positions put a later item in front and others put it behind, e.g. items T then D give
    // "D T " at left and " T D" elsewhere.
    t = AtLeft(pos) ? item + u" " + t : t + u" " + item;
  };
  const TDateTime now = Now();
  add(PS.Time(), FormatDateTime(u"hh:nn", now));
  add(PS.Date(), FormatDateTime(PS.DateFormat(), now));
  add(PS.PageNr(), PS.PagePrefix() + u" " + PageNumberText() + u" " + PS.PageSuffix());
  if (!PS.TitleText().empty()) add(PS.Title(), PS.TitleText());

  TStrings* lines = PS.TitleLines();
  String markupTitle;
  // Title lines are used only without a title text; if together they form markup they are joined
  // without line breaks into one markup title.
  if (PS.TitleText().empty() && lines->Count() > 0) {
    const String all = lines->Text();
    if (CellTextKind(all, G.EnableHTML()) == ctkMarkup) {
      for (Integer i = 0; i < lines->Count(); ++i) markupTitle += lines->Strings(i);
    } else if (PS.Title() != P::ppNone) {
      String& t = texts[static_cast<size_t>(PS.Title())];
      // Plain lines put only their first line at the title's position; the others are printed
      // below it as extra lines.
      t = AtLeft(PS.Title()) ? JoinWithBlank(lines->Strings(0), t) : JoinWithBlank(t, lines->Strings(0));
    }
  }

  SaveFont(FSavedFont.get(), FCanvas->Font());
  FSavedBrush->Assign(FCanvas->Brush());
  FCanvas->Brush()->SetStyle(TBrushStyle::bsClear);
  const Integer pw = FPageWidth;
  // Measures in the canvas's current font when called, so header items are measured in the header
  // font and footer items in the footer font.
  auto xFor = [&](P pos, const String& s) {
    const Integer w = FCanvas->TextWidth(s);
    if (AtLeft(pos)) return PS.LeftSize();
    // Right-aligned items keep the right margin plus 2 mm from the page's edge; others are
    // centred.
    if (pos == P::ppTopRight || pos == P::ppBottomRight) return pw - w - PS.RightSize() - 20;
    return (pw - w) / 2;
  };
  const bool extraLines = PS.TitleText().empty() && lines->Count() > 1 && markupTitle.empty();

  FCanvas->Font()->Assign(PS.HeaderFont());
  FCanvas->Font()->SetHeight(G.MapFontHeight(PS.HeaderFont()->Size()));
  for (P pos : {P::ppTopLeft, P::ppTopRight, P::ppTopCenter}) {
    const String& s = texts[static_cast<size_t>(pos)];
    // y is -HeaderSize because the header band lies below the page's top at 0.
    if (!s.empty()) FCanvas->TextOut(xFor(pos, s), -PS.HeaderSize(), s);
  }
  if (AtTop(PS.Title()) && extraLines)
    for (Integer i = 1; i < lines->Count(); ++i)
      FCanvas->TextOut(xFor(PS.Title(), lines->Strings(i)), -PS.HeaderSize() - i * FHeaderTextHeight,
                       lines->Strings(i));
  if (!markupTitle.empty() && AtTop(PS.Title())) {
    TDrawMarkupParams m = MarkupParams(markupTitle, TRect{});
    m.CheckHeight = true;
    m.Print = true;
    m.WordWrap = true;
    // m.YSize is read back after this pass with CheckHeight and gives the height of the rectangle
    // for the drawing pass.
    DrawMarkup(FCanvas, m);
    DrawMarkupTitle(markupTitle, TRect{PS.LeftSize(), -PS.HeaderSize(), pw, -PS.HeaderSize() - m.YSize});
  }

  FCanvas->Font()->Assign(PS.FooterFont());
  FCanvas->Font()->SetHeight(G.MapFontHeight(PS.FooterFont()->Size()));
  // The footer line sits above the page's bottom by the footer size, one text line and an inset;
  // extra title lines go downward from it.
  const Integer fy = FPageBottom + PS.FooterSize() + FFooterTextHeight + FRowInset;
  for (P pos : {P::ppBottomLeft, P::ppBottomRight, P::ppBottomCenter}) {
    const String& s = texts[static_cast<size_t>(pos)];
    if (!s.empty()) FCanvas->TextOut(xFor(pos, s), fy, s);
  }
  if (AtBottom(PS.Title()) && extraLines)
    for (Integer i = 1; i < lines->Count(); ++i)
      FCanvas->TextOut(xFor(PS.Title(), lines->Strings(i)), fy - i * FFooterTextHeight, lines->Strings(i));
  if (!markupTitle.empty() && AtBottom(PS.Title()))
    DrawMarkupTitle(markupTitle, TRect{PS.LeftSize(), FPageBottom + PS.FooterSize(), pw, FPageBottom});

  FCanvas->Font()->Assign(FSavedFont.get());
  FCanvas->Brush()->Assign(FSavedBrush.get());
}

// ---- The grid's operations ----

Integer TVynStringGrid::MapFontHeight(Integer PointSize) const {
  // Points become a negative height in tenths of a millimetre, scaled by the fit: 10 pt is 35.28,
  // so -35 at scale 1 and -17 at 0.5.
  return -static_cast<Integer>(static_cast<double>(PointSize * 254) / 72.0 * St().FPrintFontScale);
}

// The inverse of MapFontHeight without the scale, truncating: 35 gives 9.
Integer TVynStringGrid::MapFontSize(Integer Height) { return static_cast<Integer>(Height * 72.0 / 254.0); }

namespace {

// Fixed rows and columns are included.
TGridRect WholeGrid(TVynStringGrid& G) { return TGridRect{0, 0, G.ColCount() - 1, G.RowCount() - 1}; }

// A selection's corners may come in either order; the printed range is kept left-to-right and
// top-to-bottom.
TGridRect Ordered(const TGridRect& R) {
  return TGridRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                   std::max(R.Top, R.Bottom)};
}

}  // namespace

void TVynStringGrid::Print() { TGridPrintEngine::DoPrint(*this, WholeGrid(*this), false); }
void TVynStringGrid::PrintSelection() { TGridPrintEngine::DoPrint(*this, Ordered(Selection()), false); }
void TVynStringGrid::PrintRect(const TGridRect& Gridrect) { TGridPrintEngine::DoPrint(*this, Gridrect, false); }
// Both pass the whole grid with SelectedOnly, so IsPrintedRow and IsPrintedColumn decide what
// prints, whichever selection is set.
void TVynStringGrid::PrintSelectedRows() { TGridPrintEngine::DoPrint(*this, WholeGrid(*this), true); }
void TVynStringGrid::PrintSelectedCols() { TGridPrintEngine::DoPrint(*this, WholeGrid(*this), true); }

void TVynStringGrid::PrintPreview(TCanvas* Canvas, const TRect& Displayrect) {
  TGridPrintEngine::DoPrintPreview(*this, Canvas, Displayrect, WholeGrid(*this), false);
}
void TVynStringGrid::PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect) {
  TGridPrintEngine::DoPrintPreview(*this, Canvas, Displayrect, Gridrect, false);
}
void TVynStringGrid::PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect) {
  TGridPrintEngine::DoPrintPreview(*this, Canvas, Displayrect, Ordered(Selection()), false);
}
void TVynStringGrid::PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect) {
  TGridPrintEngine::DoPrintPreview(*this, Canvas, Displayrect, WholeGrid(*this), true);
}
void TVynStringGrid::PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect) {
  TGridPrintEngine::DoPrintPreview(*this, Canvas, Displayrect, WholeGrid(*this), true);
}

void TVynStringGrid::PrintDraw(TCanvas* Canvas, const TRect& DrawRect) {
  PrintDrawRect(Canvas, DrawRect, WholeGrid(*this));
}

void TVynStringGrid::PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect) {
  St().FPrintRange = Gridrect;
  // Exactly one page: the range from 1 to 1, with a total of 1 for the page number.
  St().FPrintPageFrom = St().FPrintPageTo = 1;
  St().FPrintPageNum = 1;
  HDC dc = Canvas->Handle();
  // The page is the drawing rectangle: its top-left is the origin and the
  // drawing stays inside it; both are put back afterwards.
  const int saved = SaveDC(dc);
  // Made after SaveDC, so its destructor runs after RestoreDC and sets the mapping mode seen at
  // that point once more.
  TMapModeKeeper keep(Canvas);
  try {
    POINT old{};
    SetViewportOrgEx(dc, DrawRect.Left, DrawRect.Top, &old);
    SetMapMode(dc, MM_TEXT);
    // The clip is set in device pixels relative to the moved origin, then the mapping goes back to
    // tenths of a millimetre for the engine.
    IntersectClipRect(dc, 0, 0, DrawRect.Right - DrawRect.Left, DrawRect.Bottom - DrawRect.Top);
    SetMapMode(dc, MM_LOMETRIC);
    TGridPrintEngine(*this, Canvas, TGridPrintEngine::pmPrint, 1, false).Run();
  } catch (...) {
    RestoreDC(dc, saved);
    throw;
  }
  RestoreDC(dc, saved);
}

void TGridPrintEngine::DoPrint(TVynStringGrid& G, const TGridRect& GridRect, bool SelectedOnly) {
  TVynGridState& GS = GridStateOf(G);
  TPrintSettings* ps = G.PrintSettings();
  G.ExportNotification(TGridExportState::esExportStart, -1);
  // done makes the done notification go out once, whether the print ends, returns early or throws.
  bool done = false;
  auto finish = [&] {
    if (done) return;
    done = true;
    G.ExportNotification(TGridExportState::esExportDone, -1);
  };
  try {
    GS.FPrintRange = GridRect;
    TPrinter* p = Printer();
    if (!ps->UseDefaultOrientation()) p->SetOrientation(ps->Orientation());
    HDC pdc = p->Handle();
    // The page size in tenths of a millimetre, e.g. 4960 pixels at 600 per inch give 254 / 600 *
    // 4960, which rounds to 2100.
    GS.FPreviewRect = TRect{0, 0, Nearest(254.0 / GetDeviceCaps(pdc, LOGPIXELSX) * p->PageWidth()),
                            Nearest(254.0 / GetDeviceCaps(pdc, LOGPIXELSY) * p->PageHeight())};
    p->SetTitle(ps->JobName());
    p->BeginDoc();
    TCanvas* canvas = p->Canvas();
    const int mode = GetMapMode(canvas->Handle());
    // Restores the mapping mode; after a failure it still tries EndDoc and aborts if that throws
    // too, so the caller hears of the first failure.
    auto endDoc = [&](bool failed) {
      SetMapMode(p->Canvas()->Handle(), mode);
      if (!p->Printing()) return;
      if (!failed) {
        p->EndDoc();
        return;
      }
      try {
        p->EndDoc();
      } catch (...) {
        // The first failure is the one the caller hears of.
        if (p->Printing()) p->Abort();
      }
    };
    Integer pages = TGridPrintEngine::kUnknownTotal;
    try {
      if (!GS.FFastPrint) {
        SetMapMode(canvas->Handle(), MM_LOMETRIC);
        // A counting run gives the total unless FastPrint is set, in which case the total stays
        // kUnknownTotal.
        pages = TGridPrintEngine(G, canvas, TGridPrintEngine::pmCountPrint, -1, SelectedOnly).Run();
      }
      GS.FPrintPageFrom = 1;
      GS.FPrintPageTo = pages;
      GS.FPrintPageNum = pages;
      if (G.OnPrintStart) {
        // Nothing of the counting reaches paper.
        p->Abort();
        G.OnPrintStart(&G, pages, GS.FPrintPageFrom, GS.FPrintPageTo);
        // A range the handler leaves empty or reversed ends the print with nothing printed.
        if (GS.FPrintPageFrom == 0 || GS.FPrintPageTo == 0 || GS.FPrintPageFrom > GS.FPrintPageTo) {
          SetMapMode(p->Canvas()->Handle(), mode);
          finish();
          return;
        }
        p->BeginDoc();
        canvas = p->Canvas();
      }
      // The number of pages to print is the last page requested by the range.
      GS.FPrintPageNum = GS.FPrintPageTo;
      SetMapMode(canvas->Handle(), MM_LOMETRIC);
      TGridPrintEngine(G, canvas, TGridPrintEngine::pmPrint, pages, SelectedOnly).Run();
    } catch (...) {
      endDoc(true);
      throw;
    }
    endDoc(false);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TGridPrintEngine::DoPrintPreview(TVynStringGrid& G, TCanvas* Canvas, const TRect& DisplayRect,
                                      const TGridRect& GridRect, bool SelectedOnly) {
  TVynGridState& GS = GridStateOf(G);
  G.ExportNotification(TGridExportState::esExportStart, -1);
  // FIsPrintPreview is true only from the end of counting until finish, which always clears it.
  auto finish = [&] {
    GS.FIsPrintPreview = false;
    G.ExportNotification(TGridExportState::esExportDone, -1);
  };
  try {
    GS.FPrintRange = GridRect;
    TMapModeKeeper keep(Canvas);
    SetMapMode(Canvas->Handle(), MM_LOMETRIC);
    GS.FPreviewRect = DisplayRect;
    // With FastPrint there is no counting run and the preview takes 1 as its count.
    Integer count = 1;
    if (!GS.FFastPrint) {
      count = TGridPrintEngine(G, Canvas, TGridPrintEngine::pmCountPreview, -1, SelectedOnly).Run();
      GS.FPrintPageNum = count;
    }
    GS.FIsPrintPreview = true;
    Integer from = 1, to = count;
    if (G.OnPrintStart) G.OnPrintStart(&G, count, from, to);
    if (from > 0 && to > 0 && to >= from) {
      // The counting run's SetUp converted FPreviewRect to logical units in place, so the display
      // rectangle is set again before the drawing run.
      GS.FPreviewRect = DisplayRect;
      TGridPrintEngine(G, Canvas, TGridPrintEngine::pmPreview, count, SelectedOnly).Run();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}
