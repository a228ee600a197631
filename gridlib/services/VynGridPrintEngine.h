// Internal to gridlib/services: one run of the string grid's page engine.
//
// A run lays the print range out in MM_LOMETRIC (0.1 mm, y up, content at
// negative y) on one canvas in one mode: 0 preview, 1 print, 2 count for
// the printer, 3 count for a preview. The counting modes draw nothing and
// fire only the layout events, so both passes break pages alike. The
// column tables are sized to the range, so any column index prints. The
// run's fonts, pen and brushes are its own and freed with it; the canvas
// gets its font, pen and brush back around every cell and header.
#pragma once

#include <memory>
#include <vector>

#include "gridlib/core/CellGraphic.h"
#include "gridlib/core/VynGridTypes.h"
#include "gridlib/render/QyrHTMLE.h"

class TGridPrintEngine {
 public:
  enum TMode { pmPreview = 0, pmPrint = 1, pmCountPrint = 2, pmCountPreview = 3 };
  // The page total when it is unknown (FastPrint on a printer).
  static constexpr Integer kUnknownTotal = 2147483647;

  TGridPrintEngine(TVynStringGrid& Grid, TCanvas* Canvas, TMode Mode, Integer TotalPages, bool SelectedOnly);
  ~TGridPrintEngine();
  TGridPrintEngine(const TGridPrintEngine&) = delete;
  TGridPrintEngine& operator=(const TGridPrintEngine&) = delete;

  // The whole run; answers the number of pages laid out.
  Integer Run();

  // Counts, then prints on Printer(); previews the page PreviewPage chose.
  static void DoPrint(TVynStringGrid& G, const TGridRect& GridRect, bool SelectedOnly);
  static void DoPrintPreview(TVynStringGrid& G, TCanvas* Canvas, const TRect& DisplayRect, const TGridRect& GridRect,
                             bool SelectedOnly);

  // Printed cells (VynGridPrintCells.cpp).
  TPoint MeasurePrintCell(Integer ACol, Integer ARow);
  Integer PrintGridRow(Integer Y, Integer FromCol, Integer ToCol, Integer ARow);
  static Integer PrinterLandscapeAngle();
  // The whole bitmap stretched into R (SRCCOPY, or Rop).
  static void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);
  static void StretchBitmapToCanvasRop(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, DWORD Rop);

 private:
  // Layout (VynGridPrint.cpp).
  void RunStrips();
  void SetUp();
  void ComputePrintColumnWidths();
  void FitToPage();
  Integer PrintRowHeight(Integer ARow);
  bool IsPrintedRow(Integer ARow);
  bool IsPrintedColumn(Integer ACol);
  void FitStrip();
  void PlaceStrip();
  void ComputeAreas();
  void PrintStripPages();
  void StartNextPrintPage();
  void DrawPageOutline(Integer FirstCol, Integer LastCol, Integer Y);
  void DrawPageHeaderFooter();
  void DrawMarkupTitle(const String& Markup, TRect R);
  String PageNumberText() const;
  bool Drawing() const { return FMode == pmPreview || FMode == pmPrint; }
  bool PageInRange(Integer PageNr) const;
  Integer& Width(Integer ACol);
  Integer& Position(Integer ACol);

  // Cells (VynGridPrintCells.cpp).
  void PrintCellContent(Integer RCol, Integer ARow, Integer Y, Integer RowHeight, const TRect& Cell);
  void PrintCellText(Integer RCol, Integer ARow, Integer RowHeight, const String& Text, Integer Kind, TRect TextRect,
                     Integer Angle, Integer LineHeight, Integer Widest, TAlignment Align, TVAlignment VAlign);
  void PrintCellGraphic(Integer RCol, Integer ARow, TCellGraphic* G, TRect GR);
  void PrintCellBorders(Integer C, Integer RCol, Integer ARow, Integer FromCol, Integer Y, Integer RowHeight,
                        TRect Cell);
  void PrintImage(TCustomImageList* Images, Integer Index, const TRect& R);
  void DrawMarkupIn(const String& Text, const TRect& LogicalRect, Integer FontSize, bool Print);
  // TextHeight("gh") of the canvas font, kept while the font stays.
  Integer LineTextHeight();
  // The cell's print look into the cell font and brush; its alignments.
  void CellLook(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  // The markup renderer's arguments every call of the run shares.
  TDrawMarkupParams MarkupParams(const String& Text, const TRect& Rc) const;

  TVynStringGrid& G;
  // The grid's working state: the pages and ranges of the run, the print
  // font scale, the sort and the ignored columns.
  TVynGridState& GS;
  TPrintSettings& PS;
  TCanvas* FCanvas;
  TMode FMode;
  Integer FTotalPages;
  bool FSelectedOnly;
  double K = 1.0, R = 1.0, S = 1.0;
  Integer FPageWidth = 0, FPageBottom = 0, FColumnGap = 0;
  Integer FHeaderTextHeight = 0, FFooterTextHeight = 0, FTextHeight = 0, FRowInset = 0;
  static constexpr Integer kTextMargin = 4;
  Integer FPrintFontSize = 0;
  Integer FPageIndex = 0, FStripNumber = 0, FPageInStrip = 0, FStripFirst = 0, FStripLast = 0;
  bool FRepeatFixedCols = false, FSeveralStrips = false, FCancelled = false;
  Integer FFixedPart = 0, FHeaderArea = 0, FFooterArea = 0, FY = 0, FUsed = 0;
  Integer FCachedRow = -1, FCachedHeight = 0;
  Integer FCurrentRow = 0, FLastPageEndRow = -1;
  // Indexed by displayed column; sized to the range (and the fixed
  // columns), one position past the last.
  std::vector<Integer> FWidths, FPositions;
  std::unique_ptr<TFont> FSavedFont, FCellFont;
  std::unique_ptr<TPen> FSavedPen;
  std::unique_ptr<TBrush> FSavedBrush, FCellBrush;
  std::unique_ptr<TFont> FGhFont = std::make_unique<TFont>();
  Integer FGhHeight = -1;
};
