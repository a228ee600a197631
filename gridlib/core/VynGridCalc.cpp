// Row calculations, the selection as text and automatic numbering of
// TVynStringGrid.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"

// ---- Row aggregates ------------------------------------------------------------------------------------

namespace {
// Any Kind other than sum or minimum is handled as a maximum.
constexpr Integer kRowSum = 0, kRowMin = 1, kRowMax = 2;
}

double TVynStringGrid::RowCalc(Integer ARow, Integer FromCol, Integer ToCol, Integer Kind) {
  // The seed of a minimum or maximum is read unprotected, as the column
  // aggregates do.
  double res = Kind == kRowSum ? 0 : GetCellFloat(FromCol, ARow);
  for (Integer c = FromCol; c <= ToCol; ++c) {
    // Cells inside a merged area other than its base are skipped, and so is any cell whose number
    // cannot be read.
    if (!IsBaseCell(c, ARow)) continue;
    double v = 0;
    try {
      v = GetCellFloat(c, ARow);
    } catch (const Exception&) {
      continue;
    }
    if (Kind == kRowSum) res += v;
    else if (Kind == kRowMin ? v < res : v > res) res = v;
  }
  return res;
}

double TVynStringGrid::RowSum(Integer ARow, Integer FromCol, Integer ToCol) {
  return RowCalc(ARow, FromCol, ToCol, kRowSum);
}

double TVynStringGrid::RowAvg(Integer ARow, Integer FromCol, Integer ToCol) {
  // The average divides by the full column span, skipped cells included. Columns 1 to 4 summing to
  // 10 give 2.5; an empty span gives 0.
  if (ToCol < FromCol) return 0;
  return RowSum(ARow, FromCol, ToCol) / (ToCol - FromCol + 1);
}

double TVynStringGrid::RowMin(Integer ARow, Integer FromCol, Integer ToCol) {
  return RowCalc(ARow, FromCol, ToCol, kRowMin);
}

double TVynStringGrid::RowMax(Integer ARow, Integer FromCol, Integer ToCol) {
  return RowCalc(ARow, FromCol, ToCol, kRowMax);
}

// ---- Selection -----------------------------------------------------------------------------------------

void TVynStringGrid::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  SetSelection({FromCol, FromRow, ToCol, ToRow});
}

String TVynStringGrid::SelectedText() {
  TGridRect r = Selection();
  // With row selection and entire OLE rows, every column is taken.
  if (Options().Contains(goRowSelect) && St().FDragDropSettings->OleEntireRows()) {
    r.Left = 0;
    r.Right = ColCount() - 1;
  }
  std::vector<Integer> rows;
  // Under disjunct row selection, the marked rows of the whole grid are used instead of the
  // selection's rows; the columns still come from the selection.
  if (St().FMouseActions->DisjunctRowSelect()) {
    for (Integer y = FixedRows(); y < RowCount(); ++y) {
      const Integer i = St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(y) : y;
      if (i >= 0 && i < St().FRowSelect->Count() && St().FRowSelect->Items(i)) rows.push_back(y);
    }
  } else {
    for (Integer y = r.Top; y <= r.Bottom; ++y) rows.push_back(y);
  }
  String out;
  for (Integer y : rows) {
    for (Integer x = r.Left; x <= r.Right; ++x) {
      const Integer c = DisplayToRealCol(x);
      String text = GetCell(c, y);
      // Rich text, detected by "{\", is converted to plain text through the shared rich edit.
      if (text.find(u"{\\") != String::npos) {
        CellToRich(c, y, St().FRichEdit);
        text = St().FRichEdit->Text();
      }
      // In Excel clipboard format, cells of more than one line are quoted.
      if (St().FExcelClipboardFormat && LineCount(text, MultilineCells()) > 1) LinesToQuotedCell(text);
      out += text;
      // Cells are joined by tabs and rows by CR LF.
      if (x != r.Right) out += u'\t';
    }
    if (y != r.Bottom) out += u"\r\n";
  }
  return out;
}

// ---- Numbering -----------------------------------------------------------------------------------------

void TVynStringGrid::AutoNumberCol(Integer ACol) {
  if (RowCount() == 0) return;
  // Fixed footer rows are not numbered.
  const Integer last = RowCount() - St().FFixedFooters - 1;
  const bool up = St().FAutoNumberDirection == TSortDirection::sdAscending;
  // Numbering starts FAutoNumberStart rows below the fixed rows. Descending order writes to the
  // mirrored row. With 1 fixed row, start 0, last 5 and offset 0, ascending gives row 1 the value
  // 1 and row 5 the value 5; descending gives row 5 the value 1 and row 1 the value 5.
  for (Integer a = FixedRows() + St().FAutoNumberStart; a <= last; ++a)
    SetCellInt(ACol, up ? a : FixedRows() + last - a, a - FixedRows() + 1 + St().FAutoNumberOffset);
}

void TVynStringGrid::AutoNumberRow(Integer ARow) {
  // Fixed right columns are not numbered; the direction mirrors columns as AutoNumberCol mirrors
  // rows.
  const Integer last = ColCount() - St().FFixedRightCols - 1;
  const bool up = St().FAutoNumberDirection == TSortDirection::sdAscending;
  for (Integer a = FixedCols() + St().FAutoNumberStart; a <= last; ++a)
    SetCellInt(up ? a : FixedCols() + last - a, ARow, a - FixedCols() + 1 + St().FAutoNumberOffset);
}
