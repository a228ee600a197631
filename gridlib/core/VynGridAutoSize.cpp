// Sizing TVynStringGrid's columns and rows to their contents, and fitting
// the columns to the grid's width.
#include <algorithm>
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "platform/ui/Windows.h"

namespace {
// True for the four check-style cell types. DoAutoSizeRow gives any such cell exactly
// DefaultRowHeight, whatever its text measures.
bool IsCheckType(TCellType T) {
  return T == TCellType::ctCheckBox || T == TCellType::ctDataCheckBox || T == TCellType::ctVirtCheckBox ||
         T == TCellType::ctRadioButton;
}
}  // namespace

// Lets OnUpdateColumnSize change the width DoAutoSizeCol computed, before that width is clamped.
// With no handler, AWidth stays as computed.
void TVynStringGrid::UpdateAutoSizeColumn(Integer ACol, Integer& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

// ---- Every cell ----------------------------------------------------------------------------------------

void TVynStringGrid::AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY) {
  // Each BeginUpdate must be matched by an EndUpdate. The catch runs EndUpdate before rethrowing,
  // so an exception while measuring does not leave the grid stuck in update mode.
  BeginUpdate();
  try {
    const Integer c0 = DoFixedCells ? 0 : FixedCols(), r0 = DoFixedCells ? 0 : FixedRows();
    for (Integer c = c0; c < ColCount(); ++c) {
      const Integer real = DisplayToRealCol(c);
      // With grow-only set, columns start from their current width and never shrink. Otherwise
      // they start from 0, so the first cell narrower or wider than the running value resets the
      // column to the widest unmerged cell.
      Integer running = St().FSizeGrowOnly ? ColWidths(c) : 0;
      for (Integer r = r0; r < RowCount(); ++r) {
        const TSize text = CalcCellTextSize(real, c, r, false, false);
        const TPoint graphic = GetCellGraphicSize(real, r);
        // For example, text 40 wide, graphic 16, padding 4 and offset 2 give a width of 62.
        Integer w = text.cx + graphic.X + PaddingX + St().FXYOffset.X;
        Integer h = text.cy + graphic.Y + PaddingY + St().FXYOffset.Y;
        // The width is checked again after clamping, because clamping to FMaxColWidth can bring it
        // back to or below the running width.
        if (!IsXMergedCell(real, r) && w > running) {
          w = ClampToLimits(w, St().FMinColWidth, St().FMaxColWidth);
          if (w > running) {
            SetColWidths(c, w);
            running = w;
          }
        }
        // Row heights are always compared with the current height, so AutoSizeCells never shrinks
        // a row, even without grow-only.
        if (!IsYMergedCell(real, r) && h > RowHeights(r)) {
          h = ClampToLimits(h, St().FMinRowHeight, St().FMaxRowHeight);
          if (h > RowHeights(r)) SetRowHeights(r, h);
        }
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Columns -------------------------------------------------------------------------------------------

void TVynStringGrid::DoAutoSizeCol(Integer ACol, bool GrowOnly) {
  Integer from = 0, to = RowCount() - 1;
  // arAll measures every row. arNormal skips the fixed header rows and the footers. arFixed
  // measures only the header rows.
  switch (St().FColumnSize->Rows()) {
    case TAutoSizeRows::arAll: break;
    case TAutoSizeRows::arNormal:
      from = FixedRows();
      to = RowCount() - St().FFixedFooters - 1;
      break;
    case TAutoSizeRows::arFixed: to = FixedRows() - 1; break;
  }
  const Integer real = DisplayToRealCol(ACol);
  Integer widest = 0;
  for (Integer r = from; r <= to; ++r) {
    // An X-merged cell's text spans several columns, so it would overstate this column's width.
    if (IsXMergedCell(real, r)) continue;
    const TPoint graphic = GetCellGraphicSize(real, r);
    Integer c = graphic.X + CalcCellTextSize(real, ACol, r, false, false).cx;
    // Reserves 16 pixels for a drop-down button that is drawn even when the cell is not being
    // edited.
    if (St().FControlLook->DropDownAlwaysVisible() && HasComboBox(real, r)) c += 16;
    const TCellGraphic* g = GetCellGraphic(real, r);
    if (g && g->CellHAlign() == haFull) c = graphic.X - (2 * GridLineWidth() + St().FXYOffset.X + 2);
    widest = std::max(widest, c);
  }
  Integer w = widest + (St().FXYOffsetTopLeftOnly ? 1 : 2) * St().FXYOffset.X + 2 * GridLineWidth() + 2;
  // A grow-only return skips OnUpdateColumnSize entirely.
  if (GrowOnly && ColWidths(ACol) >= w) return;
  UpdateAutoSizeColumn(ACol, w);
  SetColWidths(ACol, ClampToLimits(w, St().FMinColWidth, St().FMaxColWidth));
}

void TVynStringGrid::AutoSizeCol(Integer ACol, Integer Padding) {
  DoAutoSizeCol(ACol, St().FSizeGrowOnly);
  // Padding is added after sizing and clamped again; a negative value shrinks the column.
  if (Padding != 0) SetColWidths(ACol, ClampToLimits(ColWidths(ACol) + Padding, St().FMinColWidth, St().FMaxColWidth));
}

void TVynStringGrid::AutoSizeColumns(bool DoFixedCols, Integer Padding) {
  const Integer from = DoFixedCols ? 0 : FixedCols();
  // Leaves out both the left fixed columns and the right fixed columns.
  const Integer to = DoFixedCols ? ColCount() - 1 : ColCount() - St().FFixedRightCols - 1;
  for (Integer c = from; c <= to; ++c) AutoSizeCol(c, Padding);
}

// ---- Rows ----------------------------------------------------------------------------------------------

void TVynStringGrid::DoAutoSizeRow(Integer ARow, bool GrowOnly) {
  Integer tallest = 0;
  for (Integer c = 0; c < ColCount(); ++c) {
    const Integer real = DisplayToRealCol(c);
    // Only the base cell of a vertical merge holds the text that decides the height.
    if (IsYMergedCell(real, ARow) && !IsBaseCell(real, ARow)) continue;
    if (IsIgnoredColumn(c)) continue;
    const TCellType type = GetCellType(real, ARow);
    Integer t = CalcCellTextSize(real, c, ARow, St().FWordWrapEx, false, St().FZoomFactor).cy;
    Integer g = GetCellGraphicSize(real, ARow).Y;
    const TCellGraphic* graphic = GetCellGraphic(real, ARow);
    // A full-height graphic adds nothing when the cell has text, and DefaultRowHeight when it has
    // none.
    if (graphic && graphic->CellVAlign() == vaFull) g = t != 0 ? 0 : DefaultRowHeight();
    if ((type == TCellType::ctDataCheckBox || type == TCellType::ctVirtCheckBox) && g > 0) t = 0;
    Integer h = t + g;
    // A non-base cell of a horizontal merge counts as zero height, unless the check-type rule
    // below overrides it.
    if (IsMergedCell(real, ARow) && !IsBaseCell(real, ARow)) h = 0;
    if (IsCheckType(type)) h = DefaultRowHeight();
    tallest = std::max(tallest, h);
  }
  Integer height = (St().FXYOffsetTopLeftOnly ? 1 : 2) * St().FXYOffset.Y + tallest + 2 * GridLineWidth();
  if (St().FXYOffsetTopLeftOnly) height += 2;
  if (GrowOnly && RowHeights(ARow) >= height) return;
  // Taken before resizing. If all rows fitted while typing and the new height makes them overflow,
  // so a scroll bar appears, the in-place editor is reopened.
  const bool allVisible = VisibleRowCount() + FixedRows() >= RowCount();
  const bool reopen = allVisible && EditorMode() && St().FSizeWhileTyping->Height();
  SetRowHeights(ARow, ClampToLimits(height, St().FMinRowHeight, St().FMaxRowHeight));
  if (reopen && VisibleRowCount() + FixedRows() < RowCount()) ReopenEditorAfterSizing();
}

// Shows the editor again and puts the caret after the last character, with nothing selected.
void TVynStringGrid::ReopenEditorAfterSizing() {
  ShowInplaceEdit();
  if (TInplaceEdit* e = InplaceEditor(); e && EditorMode()) {
    e->SetSelStart(static_cast<Integer>(e->Text().size()));
    e->SetSelLength(0);
  }
}

void TVynStringGrid::AutoSizeRow(Integer ARow, Integer Padding) {
  DoAutoSizeRow(ARow, St().FSizeGrowOnly);
  if (Padding != 0)
    SetRowHeights(ARow, ClampToLimits(RowHeights(ARow) + Padding, St().FMinRowHeight, St().FMaxRowHeight));
}

void TVynStringGrid::AutoSizeRows(bool DoFixedRows, Integer Padding) {
  // An empty grid sends no export notifications at all.
  if (RowCount() == 0) return;
  ExportNotification(TGridExportState::esExportStart, -1);
  for (Integer r = DoFixedRows ? 0 : FixedRows(); r < RowCount(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    // The word-wrap path measures each cell's wrapped text. Otherwise the height comes only from
    // the largest line count in the row.
    if (St().FWordWrapEx) AutoSizeRow(r, Padding);
    else SetRowHeightForLines(r, MaxRowLineCount(r), Padding);
  }
  ExportNotification(TGridExportState::esExportDone, -1);
  UpdateScrollBarsAlways(false);
}

void TVynStringGrid::SetRowHeightForLines(Integer ARow, Integer Lines, Integer Extra) {
  TCanvas* canvas = Canvas();
  TGridDrawState state;
  GetFontProperties(FixedCols(), DisplayToRealCol(FixedCols()), ARow, state, canvas->Font(), canvas->Brush());
  // Measures "gh" in the font of the first non-fixed column of this row. Each line takes h+h/8 in
  // integer arithmetic: h=16 gives 18, and 3 lines with Extra 4 give 58.
  const Integer h = canvas->TextHeight(u"gh");
  SetRowHeights(ARow, ClampToLimits(Extra + Lines * (h + h / 8), St().FMinRowHeight, St().FMaxRowHeight));
}

Integer TVynStringGrid::MaxRowLineCount(Integer ARow) {
  // A grid with no columns, or without multiline cells, counts as one line per row.
  if (ColCount() <= 0 || !MultilineCells()) return 1;
  Integer most = 1;
  // The shown columns only: a column past them may hold a stale text.
  for (Integer c = 0; c < ColCount(); ++c) most = std::max(most, LineCount(GetCell(DisplayToRealCol(c), ARow), true));
  return most;
}

// ---- Fitting the width ---------------------------------------------------------------------------------

void TVynStringGrid::AutoFitColumns(bool DoFixedCells) {
  // The vertical scroll bar's width is deducted when it is forced on, or when it is enabled and
  // the rows overflow.
  const bool hasBar = ScrollBars() == TScrollStyle::ssVertical || ScrollBars() == TScrollStyle::ssBoth;
  const Integer v =
      St().FScrollBarAlways == TScrollBarAlways::saVert || (hasBar && VisibleRowCount() + FixedRows() < RowCount())
          ? GetSystemMetrics(SM_CXVSCROLL)
          : 0;
  // No border deducts nothing, a 3D border deducts 4 and a flat border deducts 2.
  const Integer b = BorderStyle() == TBorderStyle::bsNone ? 0 : (Ctl3D() ? 4 : 2);
  Integer from = 0, to = ColCount() - 1, w = Width();
  // When fixed cells stay as they are, their widths are taken out of the width the other columns
  // must fill.
  if (!DoFixedCells) {
    from = FixedCols();
    to = ColCount() - St().FFixedRightCols - 1;
    for (Integer c = 0; c < ColCount(); ++c)
      if (c < from || c > to) w -= ColWidths(c);
  }
  Integer lines =
      Options().Contains(goVertLine) ? GridLineWidth() * (ColCount() - FixedCols() - St().FFixedRightCols) : 0;
  if (Options().Contains(goFixedVertLine) && DoFixedCells) lines += FixedCols() + St().FFixedRightCols;
  // A single column just fills the width, less the scroll bar and 5 pixels.
  if (ColCount() < 2) {
    SetColWidths(0, Width() - v - 5);
    return;
  }
  if (to < from) return;
  Integer sum = 0;
  for (Integer c = from; c <= to; ++c) sum += ColWidths(c);
  // A zero total width gives nothing to scale by.
  if (sum <= 0) return;
  // Halves round to even, as the framework's Round does.
  const auto round = [](double x) { return static_cast<Integer>(std::nearbyint(x)); };
  // The first pass sums the rounded scaled widths into t, and each width is then scaled by t/sum.
  // For example, 300 to fill with widths 50 and 100 gives e=2, t=300, and new widths 100 and 200.
  const double e = static_cast<double>(w - v - b - lines) / sum;
  Integer t = 0;
  for (Integer c = from; c <= to; ++c) t += round(e * ColWidths(c));
  Integer total = 0;
  for (Integer c = from; c <= to; ++c) {
    SetColWidths(c, round(static_cast<double>(ColWidths(c)) * t / sum));
    total += ColWidths(c);
  }
  // This ignores the grid-line allowance, so those pixels come back here. With 3 lines in the
  // example above, the remainder is 3.
  Integer remainder = w - v - b - total;
  const Integer n = to - from + 1;
  // Spreads evenly only when there are more pixels than columns: 3 over 2 columns adds 1 each and
  // leaves 1. The rest goes to the widest column, the first among ties, and may be negative.
  if (n > 1 && remainder > n) {
    for (Integer c = from; c <= to; ++c) SetColWidths(c, ColWidths(c) + remainder / n);
    remainder %= n;
  }
  Integer widest = from;
  for (Integer c = from + 1; c <= to; ++c)
    if (ColWidths(c) > ColWidths(widest)) widest = c;
  SetColWidths(widest, ColWidths(widest) + remainder);
}
