// TVynStringGrid: highlighting and marking text in ranges of cells, the
// cell checker's runs and the range fills.
//
// Every operation reads the text stored in the base cell, not the display
// text: the display events, shown links and group counts would otherwise
// be written back into the cell and pile up with every call.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"

namespace {
// The markup tags wrapped around highlighted and marked text.
constexpr const Char* kHilightTag = u"hi";
constexpr const Char* kMarkTag = u"e";
}  // namespace

// S is the cell text and Text is the text to find in it. DoCase decides case sensitivity.
String TVynStringGrid::HilightText(bool DoCase, const String& S, const String& Text) {
  return HilightMarkupText(S, Text, kHilightTag, DoCase);
}

String TVynStringGrid::UnHilightText(const String& S) { return UnHilightMarkupText(S, kHilightTag); }

String TVynStringGrid::MarkText(bool DoCase, const String& S, const String& Text) {
  return HilightMarkupText(S, Text, kMarkTag, DoCase);
}

String TVynStringGrid::UnMarkText(const String& S) { return UnHilightMarkupText(S, kMarkTag); }

// ---- Ranges -------------------------------------------------------------------------------------

void TVynStringGrid::RangeRows(bool DoFixed, Integer& From, Integer& To) {
  // For example, RowCount 10, FixedRows 1 and FFixedFooters 2 give rows 1..7, or 0..9 with
  // DoFixed.
  From = DoFixed ? 0 : FixedRows();
  To = DoFixed ? RowCount() - 1 : RowCount() - St().FFixedFooters - 1;
}

// Visible: displayed columns (hidden ones not counted); otherwise the real
// columns, hidden ones included.
void TVynStringGrid::RangeCols(bool DoFixed, bool Visible, Integer& From, Integer& To) {
  // For example, ColCount 8, 2 hidden columns and no right fixed columns give 0..9 for real
  // columns.
  const Integer count = Visible ? ColCount() : ColCount() + NumHiddenColumns();
  From = DoFixed ? 0 : FixedCols();
  To = DoFixed ? count - 1 : count - St().FFixedRightCols - 1;
}

// The text is read from each cell's base cell and written to the cell itself, so every cell of a
// merged area gets the changed base text.
void TVynStringGrid::RewriteCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow,
                                  const std::function<String(const String&)>& Change) {
  for (Integer r = FromRow; r <= ToRow; ++r)
    for (Integer c = FromCol; c <= ToCol; ++c) {
      const TPoint b = BaseCell(c, r);
      SetCell(c, r, Change(GetCellsDirect(b.X, b.Y)));
    }
}

void TVynStringGrid::HilightInCell(bool DoCase, Integer Col, Integer Row, const String& HiText) {
  RewriteCells(Col, Row, Col, Row, [&](const String& s) { return HilightText(DoCase, s, HiText); });
}

// The column, row and grid forms use the same ranges. Row and grid ranges count real columns,
// hidden ones included.
void TVynStringGrid::HilightInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText) {
  Integer r1, r2;
  RangeRows(DoFixed, r1, r2);
  RewriteCells(Col, r1, Col, r2, [&](const String& s) { return HilightText(DoCase, s, HiText); });
}

void TVynStringGrid::HilightInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText) {
  Integer c1, c2;
  RangeCols(DoFixed, false, c1, c2);
  RewriteCells(c1, Row, c2, Row, [&](const String& s) { return HilightText(DoCase, s, HiText); });
}

void TVynStringGrid::HilightInGrid(bool DoFixed, bool DoCase, const String& HiText) {
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, false, c1, c2);
  RangeRows(DoFixed, r1, r2);
  RewriteCells(c1, r1, c2, r2, [&](const String& s) { return HilightText(DoCase, s, HiText); });
}

void TVynStringGrid::UnHilightInCell(Integer Col, Integer Row) { RewriteCells(Col, Row, Col, Row, &UnHilightText); }

void TVynStringGrid::UnHilightInCol(bool DoFixed, Integer Col) {
  Integer r1, r2;
  RangeRows(DoFixed, r1, r2);
  RewriteCells(Col, r1, Col, r2, &UnHilightText);
}

void TVynStringGrid::UnHilightInRow(bool DoFixed, Integer Row) {
  Integer c1, c2;
  RangeCols(DoFixed, false, c1, c2);
  RewriteCells(c1, Row, c2, Row, &UnHilightText);
}

void TVynStringGrid::UnHilightInGrid(bool DoFixed) {
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, false, c1, c2);
  RangeRows(DoFixed, r1, r2);
  RewriteCells(c1, r1, c2, r2, &UnHilightText);
}

void TVynStringGrid::MarkInCell(bool DoCase, Integer Col, Integer Row, const String& HiText) {
  RewriteCells(Col, Row, Col, Row, [&](const String& s) { return MarkText(DoCase, s, HiText); });
}

void TVynStringGrid::MarkInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText) {
  Integer r1, r2;
  RangeRows(DoFixed, r1, r2);
  RewriteCells(Col, r1, Col, r2, [&](const String& s) { return MarkText(DoCase, s, HiText); });
}

void TVynStringGrid::MarkInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText) {
  Integer c1, c2;
  RangeCols(DoFixed, false, c1, c2);
  RewriteCells(c1, Row, c2, Row, [&](const String& s) { return MarkText(DoCase, s, HiText); });
}

void TVynStringGrid::MarkInGrid(bool DoFixed, bool DoCase, const String& HiText) {
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, false, c1, c2);
  RangeRows(DoFixed, r1, r2);
  RewriteCells(c1, r1, c2, r2, [&](const String& s) { return MarkText(DoCase, s, HiText); });
}

void TVynStringGrid::UnMarkInCell(Integer Col, Integer Row) { RewriteCells(Col, Row, Col, Row, &UnMarkText); }

void TVynStringGrid::UnMarkInCol(bool DoFixed, Integer Col) {
  Integer r1, r2;
  RangeRows(DoFixed, r1, r2);
  RewriteCells(Col, r1, Col, r2, &UnMarkText);
}

void TVynStringGrid::UnMarkInRow(bool DoFixed, Integer Row) {
  Integer c1, c2;
  RangeCols(DoFixed, false, c1, c2);
  RewriteCells(c1, Row, c2, Row, &UnMarkText);
}

void TVynStringGrid::UnMarkInGrid(bool DoFixed) {
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, false, c1, c2);
  RangeRows(DoFixed, r1, r2);
  RewriteCells(c1, r1, c2, r2, &UnMarkText);
}

// ---- The cell checker -------------------------------------------------------------------------------

void TVynStringGrid::SetCellChecker(TVynStringGridCheck* Value) {
  // Moves the free notification from the old checker to the new one, so the grid hears when the
  // checker is destroyed.
  if (St().FCellChecker == Value) return;
  if (St().FCellChecker) RemoveFreeNotification(St().FCellChecker);
  St().FCellChecker = Value;
  if (St().FCellChecker) FreeNotification(St().FCellChecker);
}

// Returns true when the cell's text did not change, or when there is no checker.
bool TVynStringGrid::CheckCell(Integer Col, Integer Row) {
  if (!St().FCellChecker) return true;
  const TPoint b = BaseCell(Col, Row);
  const String before = GetCellsDirect(b.X, b.Y);
  if (St().FCellChecker->GotoCell()) MoveColRow(RealToDisplayCol(Col), Row, true, true);
  String result = before;
  if (St().FCellChecker->UseCorrect()) result = St().FCellChecker->Correct(Col, Row, before);
  // MarkError also works on the text read before, so when both options are on, its result is the
  // one written.
  if (St().FCellChecker->UseMarkError()) result = St().FCellChecker->MarkError(Col, Row, before);
  SetCell(Col, Row, result);
  return result == before;
}

// StartCheck, the cells, StopCheck; with GotoCell the current cell goes
// back where it was.
bool TVynStringGrid::RunCheck(const std::function<bool()>& Cells) {
  if (!St().FCellChecker) return true;
  St().FCellChecker->StartCheck();
  // The current cell is saved before the checks move it.
  const Integer row = Row(), col = Col();
  const bool passed = Cells();
  St().FCellChecker->StopCheck();
  if (St().FCellChecker->GotoCell()) MoveColRow(col, row, true, true);
  return passed;
}

// The range is in real columns here, unlike CheckRow and CheckGrid, which map displayed columns to
// real ones.
bool TVynStringGrid::CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  return RunCheck([&] {
    bool passed = true;
    // Every cell is checked, also after one failed.
    for (Integer r = FromRow; r <= ToRow; ++r)
      for (Integer c = FromCol; c <= ToCol; ++c) passed = CheckCell(c, r) && passed;
    return passed;
  });
}

bool TVynStringGrid::CheckCol(bool DoFixed, Integer Col) {
  Integer r1, r2;
  RangeRows(DoFixed, r1, r2);
  return CheckCells(Col, r1, Col, r2);
}

// The visible range's displayed columns, each checked at its real column.
bool TVynStringGrid::CheckRow(bool DoFixed, Integer Row) {
  Integer c1, c2;
  RangeCols(DoFixed, true, c1, c2);
  return RunCheck([&] {
    bool passed = true;
    for (Integer c = c1; c <= c2; ++c) passed = CheckCell(DisplayToRealCol(c), Row) && passed;
    return passed;
  });
}

bool TVynStringGrid::CheckGrid(bool DoFixed) {
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, true, c1, c2);
  RangeRows(DoFixed, r1, r2);
  return RunCheck([&] {
    bool passed = true;
    for (Integer r = r1; r <= r2; ++r)
      for (Integer c = c1; c <= c2; ++c) passed = CheckCell(DisplayToRealCol(c), r) && passed;
    return passed;
  });
}

// ---- Fills -------------------------------------------------------------------------------------------

// Write(displayed column, row) over the visible range, then BulkChangeDone.
void TVynStringGrid::FillCells(bool DoFixed, const std::function<void(Integer, Integer)>& Write) {
  // Rows and displayed columns come from the visible range, and BulkChangeDone runs once after all
  // the writes.
  Integer c1, c2, r1, r2;
  RangeCols(DoFixed, true, c1, c2);
  RangeRows(DoFixed, r1, r2);
  for (Integer r = r1; r <= r2; ++r)
    for (Integer c = c1; c <= c2; ++c) Write(c, r);
  BulkChangeDone();
}

void TVynStringGrid::TextFill(bool DoFixed, const String& Txt) {
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCell(DisplayToRealCol(c), r, Txt); });
}

void TVynStringGrid::FormatFill(bool DoFixed, const String& Fmt) {
  // A format that does not take two integers fails here, before any cell.
  Format(Fmt, {0, 0});
  // Each cell gets the format applied to its displayed column and its row.
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCell(DisplayToRealCol(c), r, Format(Fmt, {c, r})); });
}

void TVynStringGrid::RandomFill(bool DoFixed, Integer Rnd) {
  // A Rnd of 1 or less writes 0 to every cell.
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCellInt(DisplayToRealCol(c), r, Rnd > 1 ? Random(Rnd) : 0); });
}

void TVynStringGrid::LinearFill(bool DoFixed) {
  // Writes the displayed column and row, so column 2 and row 3 give "2:3".
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCell(DisplayToRealCol(c), r, IntToStr(c) + u":" + IntToStr(r)); });
}
