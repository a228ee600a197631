// TVynStringGrid: how a cell measures and prints on a page in 0.1 mm.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/services/VynGridPrintEngine.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/Printers.h"

namespace {

// Rounds a scaled floating value to the nearest whole logical unit; every size multiplied by the
// scale K goes through it before it reaches a rectangle.
Integer Nearest(double X) { return static_cast<Integer>(Round(X)); }

// Format flag sets passed to DrawTextW for wrapped text, a single line, and a single line with
// ellipsis; alignment bits are added to them where they are used.
constexpr UINT kWordWrapFlags = 0x2850, kLineFlags = 0x2820, kEllipsisFlags = 0xA820;
// With DT_CALCRECT, DrawTextW draws nothing: it enlarges the rectangle to fit the wrapped text and
// returns the text height.
constexpr UINT kMeasureFlags = DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK;

// Only the low byte of the grid's alignment word is read: 1 gives right, 2 gives centre, and 0 or
// any other value gives left.
TAlignment AlignmentOf(Word CellAlignment) {
  switch (CellAlignment & 0xFF) {
    case 1: return TAlignment::taRightJustify;
    case 2: return TAlignment::taCenter;
    default: return TAlignment::taLeftJustify;
  }
}

// The lines of a cell as printing cuts them.
std::vector<String> LinesOf(TVynStringGrid& G, String Text) {
  // The do-while keeps one line for an empty text, so an empty cell still counts as a single line.
  // Each pass cuts the first line off Text, and the flag tells CutFirstLine whether multiline
  // cells are on.
  std::vector<String> lines;
  do {
    String line = G.MultilineCells() ? CutFirstLine(Text, true) : CutFirstLine(Text, false);
    // The URL protocol is stripped here as it is when drawing, so measured widths match the
    // printed text.
    if (G.URLShow() && !G.URLFull()) StripURLProtocol(line);
    lines.push_back(line);
  } while (!Text.empty());
  return lines;
}

// These are the graphic kinds that, when their cell has no text, take the cell's own horizontal
// alignment in PrintCellContent.
bool IsCheckType(TCellType T) {
  return T == TCellType::ctCheckBox || T == TCellType::ctDataCheckBox || T == TCellType::ctVirtCheckBox ||
         T == TCellType::ctRowCheckBox || T == TCellType::ctRadioButton;
}

// The DIB of the whole bitmap stretched into R with the raster operation;
// the info and the pixel buffer are freed on every path.
void StretchHBitmap(TCanvas* Canvas, const TRect& R, HBITMAP Bitmap, Integer W, Integer H, DWORD Rop) {
  // A null handle or a zero or negative size draws nothing.
  if (!Bitmap || W <= 0 || H <= 0) return;
  auto info = std::make_unique<BITMAPINFO>();
  info->bmiHeader.biWidth = W;
  // The header asks for 32 bits per pixel, so the buffer needs exactly W*H*4 bytes with no row
  // padding; a 16x16 bitmap needs 1024 bytes.
  info->bmiHeader.biHeight = H;
  info->bmiHeader.biBitCount = 32;
  info->bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> bits(static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
  // The screen DC only serves as the reference DC for GetDIBits, and it is released before the
  // failure check so that no path keeps it.
  HDC screen = GetDC(0);
  const int got = GetDIBits(screen, Bitmap, 0, static_cast<UINT>(H), bits.data(), info.get(), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  // GetDIBits returns the number of rows copied; zero means no pixels arrived, so nothing is
  // drawn.
  if (got == 0) return;
  // The whole W×H source is stretched into R, which is in the canvas's logical units, using the
  // same header for the pixel layout.
  StretchDIBits(Canvas->Handle(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, 0, 0, W, H, bits.data(),
                info.get(), DIB_RGB_COLORS, Rop);
}

}  // namespace

void TGridPrintEngine::StretchBitmapToCanvas(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
  // A plain copy; StretchBitmapToCanvasRop draws nothing for a null or empty bitmap.
  StretchBitmapToCanvasRop(Canvas, R, Bitmap, SRCCOPY);
}

void TGridPrintEngine::StretchBitmapToCanvasRop(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, DWORD Rop) {
  if (!Bitmap || Bitmap->Empty()) return;
  StretchHBitmap(Canvas, R, Bitmap->Handle(), Bitmap->Width(), Bitmap->Height(), Rop);
}

// Returns the DC_ORIENTATION capability of the current printer, the angle by which portrait is
// turned to give landscape. PrintCellContent tests it for 270.
Integer TGridPrintEngine::PrinterLandscapeAngle() {
  String device, driver, port;
  THandle mode = 0;
  Printer()->GetPrinter(device, driver, port, mode);
  return DeviceCapabilities(device, port, DC_ORIENTATION, nullptr, nullptr);
}

// ---- Measuring ----

void TGridPrintEngine::CellLook(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  // GetVisualProperties fills FCellBrush and FCellFont in place and returns the alignments through
  // the references; the other outputs are discarded. Callers must load both objects with their
  // base values first.
  TGridDrawState state{};
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  bool wordWrap = false;
  TCellGradientDirection gd{};
  G.GetVisualProperties(ACol, ARow, state, true, false, false, FCellBrush.get(), colorTo, mirror, mirrorTo,
                        FCellFont.get(), HAlign, VAlign, wordWrap, gd);
}

Integer TGridPrintEngine::LineTextHeight() {
  TFont* f = FCanvas->Font();
  // The "gh" height is cached. It is measured again only when no value is cached yet (negative) or
  // when a canvas font property differs from the snapshot in FGhFont.
  if (FGhHeight < 0 || f->Height() != FGhFont->Height() || f->Name() != FGhFont->Name() ||
      f->Style() != FGhFont->Style() || f->Orientation() != FGhFont->Orientation() ||
      f->Charset() != FGhFont->Charset()) {
    SaveFont(FGhFont.get(), f);
    // "gh" spans both an ascender and a descender, so its height is a full line height.
    FGhHeight = FCanvas->TextHeight(u"gh");
  }
  return FGhHeight;
}

// Returns the size of a cell's content in the canvas's units, with Y as a positive extent. The
// canvas font is restored before every return, and the custom size handler has the last word.
TPoint TGridPrintEngine::MeasurePrintCell(Integer ACol, Integer ARow) {
  HDC dc = FCanvas->Handle();
  // Cells that hold a data control are measured as empty text, which becomes "gh" further down.
  String text = G.IsDataControlCell(ACol, ARow) ? String() : G.GetFormattedCellText(ACol, ARow);
  const Integer kind = CellTextKind(text, G.EnableHTML());
  if (kind == ctkMarkup) {
    SaveFont(FSavedFont.get(), FCanvas->Font());
    // Without auto-size, markup wraps at the column's screen width plus 12; otherwise a width of
    // 65535 lets it lay out in effect without limit.
    const Integer width = PS.NoAutoSize() ? G.ColWidths(G.RealToDisplayCol(ACol)) + 12 : 65535;
    const int mode = GetMapMode(dc);
    // Markup is laid out in pixels under MM_TEXT, with the print font size scaled by S.
    SetMapMode(dc, MM_TEXT);
    FCanvas->Font()->SetSize(static_cast<Integer>(PS.Font()->Size() * S));
    TDrawMarkupParams m = MarkupParams(text, TRect{0, 0, width, 65535});
    m.CheckHeight = true;
    // If DrawMarkup throws, the map mode and the font are put back before rethrowing, so the
    // canvas is not left in pixel mode.
    try {
      DrawMarkup(FCanvas, m);
    } catch (...) {
      SetMapMode(dc, mode);
      FCanvas->Font()->Assign(FSavedFont.get());
      throw;
    }
    // The pixel extent from DrawMarkup is converted to 0.1 mm by reading it back under
    // MM_LOMETRIC.
    SetMapMode(dc, MM_LOMETRIC);
    // The size as a distance: a moved origin does not count.
    POINT p[2] = {{0, 0}, {m.XSize, m.YSize}};
    DPtoLP(dc, p, 2);
    SetMapMode(dc, mode);
    FCanvas->Font()->Assign(FSavedFont.get());
    // Y is negated because MM_LOMETRIC counts upward, so a downward extent comes out negative.
    return TPoint{p[1].X - p[0].X, -(p[1].Y - p[0].Y)};
  }
  // Rich text is measured by the plain text of the shared rich edit, and formulas by their
  // computed text. Other kinds keep the formatted text.
  if (kind == ctkRichText && GS.FRichEdit) {
    G.CellToRich(ACol, ARow, GS.FRichEdit);
    text = GS.FRichEdit->Text();
  } else if (kind == ctkFormula) {
    G.GetCalcCellText(ACol, ARow, text);
  }
  // The canvas font is saved before the cell's look changes it and is put back once measuring
  // ends.
  SaveFont(FSavedFont.get(), FCanvas->Font());
  FCellFont->Assign(FSavedFont.get());
  FCellBrush->Assign(FCanvas->Brush());
  TAlignment ha = TAlignment::taLeftJustify;
  TVAlignment va = vtaTop;
  CellLook(ACol, ARow, ha, va);
  FCanvas->Font()->Assign(FCellFont.get());
  FCanvas->Font()->SetHeight(G.MapFontHeight(FCellFont->Size()));
  Integer angle = 0;
  const bool rotated = G.IsRotated(ACol, ARow, angle);
  // Orientation is given in tenths of a degree, so an angle of 90 becomes -900.
  if (rotated) FCanvas->Font()->SetOrientation(angle * -10);

  TPoint g{0, 0};
  // Graphic sizes are in screen units and are scaled by K. With graphics off, g stays zero and
  // adds nothing.
  if (PS.PrintGraphics()) {
    const TPoint s = G.GetCellGraphicSize(ACol, ARow);
    g = TPoint{Nearest(s.X * K), Nearest(s.Y * K)};
  }
  // An empty text is measured as "gh", so an empty cell still has one line of height.
  if (text.empty()) text = u"gh";
  TPoint size{0, 0};
  Integer widest = 0;
  // A wrapped cell is measured against its column's printed width, or an unbounded width when it
  // is merged across columns. The starting height of 50 is only a seed that DT_CALCRECT replaces,
  // and the graphic width is not added on this path.
  if (G.WordWrap() && PS.NoAutoSize() && !rotated) {
    const Integer w = G.IsXMergedCell(ACol, ARow) ? 65535 : Width(G.RealToDisplayCol(ACol));
    RECT r{0, 0, w, 50};
    const int h = DrawTextW(FCanvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                            static_cast<UINT>(G.DrawTextBiDiModeFlags(kMeasureFlags)));
    size = TPoint{r.Right, -h};
    widest = r.Right;
  } else {
    // Otherwise the width is the widest line plus the graphic width, and the height is the line
    // count times the "gh" height; 3 lines at 40 give 120.
    const std::vector<String> lines = LinesOf(G, text);
    for (const String& l : lines) widest = std::max(widest, FCanvas->TextWidth(l));
    size = TPoint{widest + g.X, LineTextHeight() * static_cast<Integer>(lines.size())};
  }
  // This is the bounding box of the turned text. At 90 degrees with a widest line of 300 and a
  // height of 40, w = 0 + 40 = 40 and h = 300 + 0 = 300.
  if (rotated) {
    const double a = angle * std::numbers::pi / 180.0;
    const Integer w = std::abs(Nearest(std::cos(a) * size.X)) + std::abs(Nearest(std::sin(a) * size.Y));
    const Integer h = std::abs(Nearest(std::sin(a) * widest)) + std::abs(Nearest(std::cos(a) * size.Y));
    size = TPoint{w, h};
  }
  // The graphic's own size is a minimum for both dimensions.
  size.Y = std::max(size.Y, g.Y);
  size.X = std::max(size.X, g.X);
  FCanvas->Font()->Assign(FSavedFont.get());
  // The handler sees the canvas with its font already restored and may replace the size.
  if (G.OnCustomCellSize) G.OnCustomCellSize(&G, FCanvas, ACol, ARow, size, true);
  return size;
}

// ---- Printing a row ----

Integer TGridPrintEngine::PrintGridRow(Integer Y, Integer FromCol, Integer ToCol, Integer ARow) {
  // The print font scale stays S while the row is printed. It is reset to 1.0 on every exit,
  // including when an exception passes through.
  GS.FPrintFontScale = S;
  // The row height includes the inset on both sides and the row spacing. It is returned whether or
  // not anything is drawn, so a layout pass can advance Y with it.
  const Integer rowHeight = 2 * FRowInset + PrintRowHeight(ARow) + PS.RowSpacing();
  // When not drawing, or when the next page is outside the printed range, only the height is
  // computed.
  if (!Drawing() || !PageInRange(FPageIndex + 1)) {
    GS.FPrintFontScale = 1.0;
    return rowHeight;
  }
  const Integer tableEnd = static_cast<Integer>(FWidths.size()) - 1;
  try {
    for (Integer c = FromCol; c <= ToCol; ++c) {
      if (!IsPrintedColumn(c)) continue;
      const Integer rc = G.DisplayToRealCol(c);
      const TPoint ext = G.CellExt(rc, ARow);
      Integer width = 0;
      // A cell spanning ext.X extra columns sums that many more widths, each with its column gap,
      // and stops before the last FWidths entry.
      for (Integer i = 0; i <= ext.X && c + i < tableEnd; ++i) width += Width(c + i) + FColumnGap;
      // By default a vertical span is a whole number of rows; with ext.Y = 2 and a row height of
      // 50 the cell is 150 high.
      Integer height = (ext.Y + 1) * rowHeight;
      // With fixed row heights, each spanned row uses its screen height less 4, scaled by K, plus
      // an eighth, the insets and the spacing. For example, a height of 24 at K = 5 gives 100 +
      // 12, and the sum stops at RowCount.
      if (PS.NoAutoSizeRow() && ext.Y > 0) {
        height = 0;
        for (Integer r = ARow; r <= ARow + ext.Y && r < G.RowCount(); ++r) {
          const Integer v = static_cast<Integer>((G.RowHeights(r) - 4) * K);
          height += v + v / 8 + 2 * FRowInset + PS.RowSpacing();
        }
      }
      // Y decreases down the page, so the bottom edge lies at Y minus the height.
      const TRect cell{Position(c), Y, Position(c) + width, Y - height};
      // Only the base cell of a merge prints the content, while every printed column gets its
      // borders.
      if (G.IsBaseCell(rc, ARow)) PrintCellContent(rc, ARow, Y, rowHeight, cell);
      PrintCellBorders(c, rc, ARow, FromCol, Y, rowHeight, cell);
    }
  } catch (...) {
    GS.FPrintFontScale = 1.0;
    throw;
  }
  GS.FPrintFontScale = 1.0;
  return rowHeight;
}

void TGridPrintEngine::PrintCellContent(Integer RCol, Integer ARow, Integer Y, Integer RowHeight, const TRect& Cell) {
  // The brush and font are saved here and restored after the text and graphic are drawn, before
  // the custom draw handler runs.
  FSavedBrush->Assign(FCanvas->Brush());
  SaveFont(FSavedFont.get(), FCanvas->Font());
  FCellBrush->Assign(FSavedBrush.get());
  FCellFont->Assign(FSavedFont.get());
  // The print font size is set as the base before CellLook applies any per-cell changes.
  FCellFont->SetSize(FPrintFontSize);
  TAlignment ha = TAlignment::taLeftJustify;
  TVAlignment va = vtaTop;
  CellLook(RCol, ARow, ha, va);
  FCanvas->Brush()->Assign(FCellBrush.get());
  FCanvas->Font()->Assign(FCellFont.get());
  FCanvas->Font()->SetHeight(G.MapFontHeight(FCellFont->Size()));

  String text = G.IsDataControlCell(RCol, ARow) ? String() : G.GetFormattedCellText(RCol, ARow);
  const Integer kind = CellTextKind(text, G.EnableHTML());
  if (kind == ctkFormula) G.GetCalcCellText(RCol, ARow, text);

  // The background in the brush's colour, outline included.
  const TColor pen = FCanvas->Pen()->Color();
  // The pen takes the brush colour so that the rectangle's outline blends into the filled
  // background.
  FCanvas->Pen()->SetColor(FCanvas->Brush()->Color());
  FCanvas->Rectangle(Cell);
  FCanvas->Pen()->SetColor(pen);

  const TAlignment align = AlignmentOf(G.GetCellAlignment(RCol, ARow));
  // Each line steps by the "gh" height plus the spacing, plus an eighth of that; 40 with no
  // spacing gives 45.
  Integer lineHeight = LineTextHeight() + PS.RowSpacing();
  lineHeight += lineHeight / 8;
  // The widest line matters to rotated text only.
  Integer widest = 0;
  Integer angle = 0;
  if (G.IsRotated(RCol, ARow, angle)) {
    for (const String& l : LinesOf(G, text)) widest = std::max(widest, FCanvas->TextWidth(l));
    // The text is placed for a run turned counter-clockwise on the page,
    // as on the screen; turned the other way it would leave its cell and
    // be clipped away. A printer whose landscape turns by 270 degrees
    // turns it back under PrinterDriverFix.
    Integer f = 10;
    // The sign flips only when printing with the driver fix on and a printer that reports 270.
    // Angle 90 gives 900, or -900 when flipped.
    if (FMode == pmPrint && GS.FPrinterdriverfix && PrinterLandscapeAngle() == 270) f = -10;
    FCanvas->Font()->SetOrientation(angle * f);
  }

  TRect textRect = Cell;
  TCellGraphic* g = G.GetCellGraphic(RCol, ARow);
  TRect gr{};
  bool drawGraphic = false;
  // A graphic is placed only when graphics are printed and the kind is neither ctNone nor ctEmpty.
  // Its size is fitted to the cell's W and H and then scaled by K.
  if (g && PS.PrintGraphics() && g->CellType() != TCellType::ctNone && g->CellType() != TCellType::ctEmpty) {
    const Integer W = Cell.Right - Cell.Left, H = Cell.Top - Cell.Bottom;
    const TPoint s = G.GetCellGraphicSizeEx(RCol, ARow, W, H, K);
    const Integer w = Nearest(s.X * K), h = Nearest(s.Y * K);
    // Radio cells print no text; their options are drawn by the graphic.
    if (g->CellType() == TCellType::ctRadio) text.clear();
    TCellHAlign hal = g->CellHAlign();
    // A check box without text follows the cell's own alignment.
    if (IsCheckType(g->CellType()) && text.empty()) {
      if (ha == TAlignment::taRightJustify) hal = TCellHAlign::haRight;
      else if (ha == TAlignment::taCenter) hal = TCellHAlign::haCenter;
    }
    // Left and before-text placements take room from the left of the text, and right and
    // after-text placements take room from the right. Centre and full placements overlap the text.
    switch (hal) {
      case TCellHAlign::haLeft:
      case TCellHAlign::haBeforeText:
        gr.Left = Cell.Left + Nearest(K);
        gr.Right = gr.Left + w;
        textRect.Left = gr.Right;
        break;
      case TCellHAlign::haRight:
      case TCellHAlign::haAfterText:
        gr.Left = Cell.Right - w;
        gr.Right = Cell.Right;
        textRect.Right = gr.Left;
        break;
      case TCellHAlign::haCenter:
        gr.Left = Cell.Left + (W - w) / 2;
        gr.Right = gr.Left + w;
        break;
      case TCellHAlign::haFull:
        gr.Left = Cell.Left;
        gr.Right = Cell.Right;
        break;
    }
    // Top is above Bottom on the page. For example, vaCenter with H = 100 and h = 40 gives Top =
    // Cell.Top - 30 and Bottom 40 below that. The under-text and above-text placements also shrink
    // the text rectangle.
    switch (g->CellVAlign()) {
      case TCellVAlign::vaTop:
        gr.Top = Cell.Top;
        gr.Bottom = Cell.Top - h;
        break;
      case TCellVAlign::vaBottom:
        gr.Top = Cell.Bottom + h;
        gr.Bottom = Cell.Bottom;
        break;
      case TCellVAlign::vaCenter:
        gr.Top = Cell.Top - (H - h) / 2;
        gr.Bottom = gr.Top - h;
        break;
      case TCellVAlign::vaUnderText:
        gr.Top = Cell.Bottom + h;
        gr.Bottom = Cell.Bottom;
        textRect.Bottom = Cell.Bottom + h;
        break;
      case TCellVAlign::vaAboveText:
        gr.Top = Cell.Top;
        gr.Bottom = Cell.Top - h;
        textRect.Top = Cell.Top - h;
        break;
      case TCellVAlign::vaFull:
        gr.Top = Cell.Top;
        gr.Bottom = Cell.Bottom;
        break;
    }
    drawGraphic = true;
  }

  // The text is drawn first, so in an overlapping placement the graphic lands on top of it.
  PrintCellText(RCol, ARow, RowHeight, text, kind, textRect, angle, lineHeight, widest, align, va);
  if (drawGraphic) PrintCellGraphic(RCol, ARow, g, gr);

  FCanvas->Font()->Assign(FSavedFont.get());
  FCanvas->Brush()->Assign(FSavedBrush.get());

  // The text rectangle is turned into device pixels under the print mapping and read back under
  // MM_TEXT. The handler therefore gets pixel coordinates, the unscaled print font size and an
  // empty draw state. The map mode and font are restored on both normal and exceptional exit.
  if (G.OnCustomCellDraw) {
    HDC dc = FCanvas->Handle();
    POINT p[2] = {{textRect.Left, Y}, {textRect.Right, Y - RowHeight}};
    LPtoDP(dc, p, 2);
    const int mode = GetMapMode(dc);
    SaveFont(FSavedFont.get(), FCanvas->Font());
    SetMapMode(dc, MM_TEXT);
    DPtoLP(dc, p, 2);
    FCanvas->Font()->SetSize(PS.Font()->Size());
    TRect r{p[0].X, p[0].Y, p[1].X, p[1].Y};
    try {
      G.OnCustomCellDraw(&G, FCanvas, RCol, ARow, TGridDrawState{}, r, true);
    } catch (...) {
      SetMapMode(dc, mode);
      FCanvas->Font()->Assign(FSavedFont.get());
      throw;
    }
    SetMapMode(dc, mode);
    FCanvas->Font()->Assign(FSavedFont.get());
  }
}

void TGridPrintEngine::PrintCellText(Integer RCol, Integer ARow, Integer RowHeight, const String& Text, Integer Kind,
                                     TRect TextRect, Integer Angle, Integer LineHeight, Integer Widest,
                                     TAlignment Align, TVAlignment VAlign) {
  // rightEdge is the position after the last column of the current strip; a rectangle running past
  // the page width is cut back to it.
  const Integer rightEdge = Position(FStripLast + 1);
  // An angle of zero is checked again against the grid, and IsRotated may set Angle.
  const bool rotated = Angle != 0 || G.IsRotated(RCol, ARow, Angle);
  Integer CW = 0, SH = 0, SW = 0, CH = 0;
  // These are the projections of the widest line and of the line height, truncated toward zero. At
  // 90 degrees, CW = 0 and SW = Widest, so the line step becomes Widest.
  if (rotated) {
    const double a = Angle * std::numbers::pi / 180.0;
    CW = std::abs(static_cast<Integer>(std::cos(a) * Widest));
    SH = std::abs(static_cast<Integer>(std::sin(a) * LineHeight));
    SW = std::abs(static_cast<Integer>(std::sin(a) * Widest));
    CH = std::abs(static_cast<Integer>(std::cos(a) * LineHeight));
    LineHeight = SW + CH;
  }
  // Every DrawTextW call adds the grid's bidirectional flags to the given format.
  auto drawText = [&](const String& s, TRect r, UINT flags) {
    RECT rr{r.Left, r.Top, r.Right, r.Bottom};
    DrawTextW(FCanvas->Handle(), s.c_str(), static_cast<int>(s.size()), &rr,
              static_cast<UINT>(G.DrawTextBiDiModeFlags(flags)));
  };

  // Markup and rich text are drawn with a clear brush so the background already painted stays
  // visible, and the solid brush is set back afterwards.
  if (Kind == ctkMarkup) {
    FCanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    DrawMarkupIn(Text, TextRect, static_cast<Integer>(PS.Font()->Size() * S), true);
    FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    return;
  }
  if (Kind == ctkRichText) {
    FCanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    G.DrawRichTextCell(RCol, ARow, TextRect, FCanvas);
    FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    return;
  }
  if (G.WordWrap() && PS.NoAutoSize() && !rotated) {
    // The text is clipped to the strip's edge, the rectangle is filled by an empty TextRect, and
    // the text is then shifted right by 2K.
    if (FPageWidth < TextRect.Right) TextRect.Right = rightEdge;
    FCanvas->TextRect(TextRect, TextRect.Left, TextRect.Top, String());
    TextRect.Left += Nearest(2 * K);
    TRect inner = TextRect;
    UINT flags = kWordWrapFlags;
    if (Align == TAlignment::taLeftJustify) {
      inner.Left += kTextMargin;
    } else if (Align == TAlignment::taRightJustify) {
      inner.Right -= kTextMargin;
      flags |= DT_RIGHT;
    } else {
      inner.Left += kTextMargin;
      inner.Right -= kTextMargin;
      flags |= DT_CENTER;
    }
    drawText(Text, inner, flags);
    return;
  }
  if (LineCount(Text, G.MultilineCells()) == 1) {
    TRect inner = TextRect;
    // A single line gets a box one row plus the spacing tall, measured down from the top of its
    // rectangle.
    inner.Bottom = inner.Top - RowHeight - PS.RowSpacing();
    if (FPageWidth < TextRect.Right) TextRect.Right = rightEdge;
    String line = Text;
    if (G.URLShow() && !G.URLFull()) StripURLProtocol(line);
    if (rotated) {
      // For a rotated line in a merged cell, the box grows down by the spanned rows and right to
      // the column after the span, clamped to the last position.
      const TPoint span = G.CellSpan(RCol, ARow);
      if (G.IsYMergedCell(RCol, ARow)) inner.Bottom -= span.Y * (PS.RowSpacing() + RowHeight);
      // The span of the printed row, not of the grid's current row.
      if (G.IsXMergedCell(RCol, ARow)) {
        const Integer end =
            std::min<Integer>(G.RealToDisplayCol(RCol) + span.X + 1, static_cast<Integer>(FPositions.size()) - 1);
        inner.Right = Position(end);
      }
      TVynStringGrid::PlaceRotatedText(inner, Align, VAlign, Angle, CW, SH, -SW, -CH);
    }
    if (G.EnhTextSize() && PS.NoAutoSize()) {
      UINT flags = kEllipsisFlags;
      // Adding 2 or 1 selects right or centre alignment for DrawTextW, as DT_RIGHT and DT_CENTER
      // do.
      if (Align == TAlignment::taRightJustify) flags += 2;
      else if (Align == TAlignment::taCenter) flags += 1;
      if (rotated) {
        FCanvas->TextRect(TextRect, inner.Left, inner.Top, line);
      } else {
        TextRect.Left += G.XYOffset().X;
        TextRect.Top = inner.Top + G.XYOffset().Y;
        drawText(line, TextRect, flags);
      }
    } else if (rotated) {
      FCanvas->TextRect(TextRect, inner.Left, inner.Top, line);
    } else if (Align == TAlignment::taLeftJustify) {
      inner.Left += kTextMargin;
      drawText(line, inner, kLineFlags);
    } else if (Align == TAlignment::taRightJustify) {
      inner.Right -= kTextMargin;
      drawText(line, inner, kLineFlags | DT_RIGHT);
    } else {
      inner.Left += kTextMargin;
      inner.Right -= kTextMargin;
      drawText(line, inner, kLineFlags | DT_CENTER);
    }
    return;
  }
  // Several lines are moved down only in unmerged cells: by half the free height for centre, or
  // all of it for bottom. With a row height of 100, a line height of 45, no spacing and 2 lines,
  // the centre offset is 5.
  const std::vector<String> lines = LinesOf(G, Text);
  const Integer n = static_cast<Integer>(lines.size());
  Integer offset = 0;
  if (!G.IsMergedCell(RCol, ARow)) {
    if (VAlign == vtaCenter) offset = (RowHeight - (LineHeight - PS.RowSpacing()) * n) / 2;
    else if (VAlign == vtaBottom) offset = RowHeight - (LineHeight - PS.RowSpacing()) * n;
  }
  Integer top = TextRect.Top;
  for (const String& l : lines) {
    const Integer w = FCanvas->TextWidth(l);
    Integer x = TextRect.Left + kTextMargin;
    // Right and left alignment keep a text margin, while centring ignores the margin.
    if (Align == TAlignment::taRightJustify) x = TextRect.Right - kTextMargin - w;
    else if (Align == TAlignment::taCenter) x = TextRect.Left + (TextRect.Right - TextRect.Left - w) / 2;
    FCanvas->TextRect(TextRect, x, top - offset, l);
    // The offset applies once: it moves the first line and then becomes part of top, so the later
    // lines follow it down.
    if (offset > 0) {
      top -= offset;
      offset = 0;
    }
    // Each following line sits LineHeight lower, less the row spacing.
    top = top - LineHeight + PS.RowSpacing();
  }
}

void TGridPrintEngine::PrintImage(TCustomImageList* Images, Integer Index, const TRect& Rc) {
  // The image is drawn on a bitmap filled with the canvas brush colour, so its transparent parts
  // show the cell background, and the bitmap is then stretched into Rc.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(Images->Width(), Images->Height());
  bmp->Canvas()->Brush()->SetColor(FCanvas->Brush()->Color());
  bmp->Canvas()->FillRect(TRect{0, 0, Images->Width(), Images->Height()});
  Images->Draw(bmp->Canvas(), 0, 0, Index, true);
  StretchBitmapToCanvas(FCanvas, Rc, bmp.get());
}

void TGridPrintEngine::PrintCellGraphic(Integer RCol, Integer ARow, TCellGraphic* Gr, TRect GR) {
  TCustomImageList* images = G.GridImages();
  switch (Gr->CellType()) {
    // If the cell bitmap is not a TBitmap, DynCast gives null and nothing is drawn.
    case TCellType::ctBitmap: StretchBitmapToCanvas(FCanvas, GR, DynCast<TBitmap>(Gr->CellBitmap())); break;
    case TCellType::ctIcon:
      if (TIcon* icon = Gr->CellIcon(); icon && !icon->Empty()) {
        ICONINFO info{};
        // The mask is copied first and the colour bitmap is XORed over it. An icon without a
        // colour bitmap keeps both halves in its mask, so only half the mask's height is used.
        // GetIconInfo's bitmaps belong to the caller and are deleted here.
        if (GetIconInfo(icon->Handle(), &info)) {
          BITMAP bm{};
          if (info.hbmMask && GetObjectW(info.hbmMask, sizeof(bm), &bm)) {
            const Integer h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
            StretchHBitmap(FCanvas, GR, info.hbmMask, bm.bmWidth, h, SRCCOPY);
          }
          if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bm), &bm))
            StretchHBitmap(FCanvas, GR, info.hbmColor, bm.bmWidth, bm.bmHeight, SRCINVERT);
          if (info.hbmMask) DeleteObject(info.hbmMask);
          if (info.hbmColor) DeleteObject(info.hbmColor);
        }
      }
      break;
    case TCellType::ctImageList:
      // The image index is checked against the list before printing.
      if (images && Gr->CellIndex() >= 0 && Gr->CellIndex() < images->Count()) PrintImage(images, Gr->CellIndex(), GR);
      break;
    case TCellType::ctDataImage:
      if (images) {
        // A data image takes its list index from the cell's integer value.
        const Integer i = G.GetCellInt(RCol, ARow);
        if (i >= 0 && i < images->Count()) PrintImage(images, i, GR);
      }
      break;
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox: {
      // The check box height comes from the grid's graphic size scaled by K, not from the placed
      // rectangle. The flat style adds DFCS_FLAT.
      GR.Bottom = GR.Top - Nearest(G.GetCellGraphicSize(RCol, ARow).Y * K);
      bool checked = false;
      G.GetCheckBoxState(RCol, ARow, checked);
      UINT state = DFCS_BUTTONCHECK;
      if (checked) state |= DFCS_CHECKED;
      if (G.ControlLook()->ControlStyle() == TGridControlStyle::csFlat) state |= DFCS_FLAT;
      RECT r{GR.Left, GR.Top, GR.Right, GR.Bottom};
      DrawFrameControl(FCanvas->Handle(), &r, DFC_BUTTON, state);
      break;
    }
    case TCellType::ctNode: {
      const TColor old = FCanvas->Pen()->Color();
      FCanvas->Pen()->SetColor(G.CellNode()->NodeColor());
      // A node is a 20-unit square around the centre with a horizontal bar; CellBoolean adds the
      // vertical bar that makes it a plus.
      const Integer cx = (GR.Left + GR.Right) / 2, cy = (GR.Top + GR.Bottom) / 2;
      const Integer l = cx - 10, t = cy + 10, r = cx + 10, b = cy - 10;
      FCanvas->Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
      FCanvas->MoveTo(l, cy);
      FCanvas->LineTo(r - 2, cy);
      if (Gr->CellBoolean()) {
        FCanvas->MoveTo(cx, t);
        FCanvas->LineTo(cx, b + 2);
      }
      FCanvas->Pen()->SetColor(old);
      break;
    }
    case TCellType::ctRadio: {
      // The radio height is cut the same way as the check box height, and a cell with no option
      // strings passes a count of 0.
      GR.Bottom = GR.Top - Nearest(G.GetCellGraphicSize(RCol, ARow).Y * K);
      TStrings* options = G.GetRadioStrings(RCol, ARow);
      G.DrawRadioButton(FCanvas, GR, options ? options->Count() : 0, Gr->CellIndex(), Gr->CellBoolean(), false, options,
                        false, RCol, ARow, G.ControlLook()->ControlStyle(), K, true);
      break;
    }
    case TCellType::ctImages:
      if (auto* list = DynCast<TIntList>(Gr->CellBitmap()); list && images) {
        // CellBoolean lays the images left to right, otherwise top to bottom. Each is K-scaled, so
        // at a width of 80 the third image starts at GR.Left + 160.
        const Integer w = Nearest(K * images->Width()), h = Nearest(K * images->Height());
        for (Integer i = 1; i <= list->Count(); ++i) {
          TRect r = GR;
          if (Gr->CellBoolean()) r.Left = GR.Left + (i - 1) * w;
          else r.Top = GR.Top - (i - 1) * h;
          r.Right = r.Left + w;
          r.Bottom = r.Top - h;
          PrintImage(images, list->Items(i - 1), r);
        }
      }
      break;
    case TCellType::ctPicture:
    case TCellType::ctInterface:
    case TCellType::ctFilePicture: {
      TGraphic* graphic = nullptr;
      std::unique_ptr<TPicture> loaded;
      // A file picture is loaded again on each print and freed when this scope ends. Every picture
      // is drawn onto a bitmap of its own size, which is then stretched into GR.
      if (Gr->CellType() == TCellType::ctFilePicture) {
        if (auto* fp = DynCast<TFilePicture>(Gr->CellBitmap())) {
          loaded = std::make_unique<TPicture>();
          loaded->LoadFromFile(fp->Filename());
          graphic = loaded->Graphic();
        }
      } else if (auto* pic = DynCast<TPicture>(Gr->CellBitmap())) {
        graphic = pic->Graphic();
      }
      if (graphic && !graphic->Empty()) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(graphic->Width(), graphic->Height());
        bmp->Canvas()->Draw(0, 0, graphic);
        StretchBitmapToCanvas(FCanvas, GR, bmp.get());
      }
      break;
    }
    case TCellType::ctProgress: {
      GR.Top += Nearest(2 * K);
      GR.Bottom -= Nearest(4 * K);
      const TColor bar = Gr->CellBitmapColor(), rest = Gr->CellIconColor();
      const bool own = Gr->CellBoolean();
      // With their own colours set, CellIndex and CellAngle are the text colours. Otherwise the
      // text takes the inverse of the bar colour, so 0x0000FF gives 0xFFFF00.
      const TColor barText = own ? static_cast<TColor>(Gr->CellIndex()) : static_cast<TColor>(bar ^ 0xFFFFFF);
      const TColor restText = own ? static_cast<TColor>(Gr->CellAngle()) : static_cast<TColor>(rest ^ 0xFFFFFF);
      // Read as the screen reads it: a fractional value prints the bar the
      // screen shows, and a cell that is no number an empty one.
      double value = 0;
      try {
        value = G.GetCellFloat(RCol, ARow);
      } catch (const EVynGridError&) {
        value = 0;
      }
      DrawProgressBar(FCanvas, GR, bar, barText, rest, restText, value, G.ControlLook()->ProgressMarginX(),
                      G.ControlLook()->ProgressMarginY(), Gr->CellErrFrom(), Gr->CellErrLen(), Gr->CellText(),
                      G.ControlLook()->ProgressBorderColor(), true);
      // The pen is set back to black after the bar is drawn.
      FCanvas->Pen()->SetColor(clBlack);
      break;
    }
    case TCellType::ctProgressPie: DrawPie(FCanvas, GR, Gr->CellBitmapColor(), Gr->CellAngle(), true); break;
    default: break;
  }
}

void TGridPrintEngine::PrintCellBorders(Integer C, Integer RCol, Integer ARow, Integer FromCol, Integer Y,
                                        Integer RowHeight, TRect Cell) {
  using B = TPrintBorders;
  using enum TCellBorder;
  // The pen is saved here and restored once all borders are drawn.
  FSavedPen->Assign(FCanvas->Pen());
  const B kind = PS.Borders();
  TCellBorders flags;
  // The print border style chooses the starting sides, and any other style starts with none.
  if (kind == B::pbSingle || kind == B::pbDouble) flags = {cbTop, cbLeft, cbRight, cbBottom};
  else if (kind == B::pbHorizontal || kind == B::pbAroundHorizontal) flags = {cbTop, cbBottom};
  else if (kind == B::pbVertical || kind == B::pbAroundVertical) flags = {cbLeft, cbRight};
  TPen* pen = FCanvas->Pen();
  pen->SetWidth(1);
  pen->SetColor(PS.BorderColor());
  // The grid may change the pen and the sides for each cell.
  G.GetCellPrintBorder(RCol, ARow, pen, flags);
  const TPoint ext = G.CellExt(RCol, ARow);
  // A cell that spans drops the sides it spans. A base cell under single or double borders then
  // gets its top and left back, and continuation cells lose their top or left.
  if (ext.X > 0) flags -= TCellBorders{cbLeft, cbRight};
  if (ext.Y > 0) flags -= TCellBorders{cbTop, cbBottom};
  if (G.IsBaseCell(RCol, ARow) && (kind == B::pbSingle || kind == B::pbDouble)) flags += TCellBorders{cbTop, cbLeft};
  if (G.IsYMergedCell(RCol, ARow) && ext.Y == 0) flags -= cbTop;
  if (G.IsXMergedCell(RCol, ARow) && ext.X == 0) flags -= cbLeft;
  // In print mode the pen width is scaled by K.
  if (FMode == pmPrint) pen->SetWidth(Nearest(pen->Width() * K));
  const Integer pw = pen->Width();
  // A cell reaching into the footer is cut to one row and loses its bottom line.
  if (Cell.Bottom < FPageBottom + PS.FooterSize()) {
    Cell.Bottom = Y - RowHeight;
    flags -= cbBottom;
  }
  if (FPageWidth < Cell.Right) Cell.Right = Position(FStripLast + 1);
  if (flags.Contains(cbLeft)) {
    // The left line moves out by the pen width when RCol is past FromCol, and the right line moves
    // in by it except in the grid's last column.
    const Integer x = FromCol < RCol ? Cell.Left - pw : Cell.Left;
    FCanvas->MoveTo(x, Cell.Top);
    FCanvas->LineTo(x, Cell.Bottom);
  }
  if (flags.Contains(cbRight)) {
    const Integer x = C + 1 == G.ColCount() ? Cell.Right : Cell.Right - pw;
    FCanvas->MoveTo(x, Cell.Top);
    FCanvas->LineTo(x, Cell.Bottom);
  }
  if (flags.Contains(cbTop)) {
    FCanvas->MoveTo(Cell.Left, Cell.Top);
    FCanvas->LineTo(Cell.Right, Cell.Top);
  }
  if (flags.Contains(cbBottom)) {
    FCanvas->MoveTo(Cell.Left, Cell.Bottom);
    FCanvas->LineTo(Cell.Right, Cell.Bottom);
  }
  FCanvas->Pen()->Assign(FSavedPen.get());
}
