// TVynStringGrid: finding and replacing cell texts.
//
// A find scans a rectangle of bounds row by row (fnDirectionLeftRight) or
// column by column, forward or backward, from the cell after its start
// cell, and stops at the first cell that matches. It never wraps: after the
// last cell it answers (-1, -1), and the next find from there starts over.
#include <algorithm>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridFilterService.h"
#include "platform/core/SysUtils.h"

namespace {

using F = TFindParameters;

struct TFindBounds {
  Integer C0, C1, R0, R1;
};

// One step from the start cell; it may leave the bounds, and the scan then
// moves on to the next line.
void StepFrom(Integer& C, Integer& R, bool LeftRight, bool Backward, const TFindBounds& B) {
  // The inner coordinate moves first: the column along a row, the row down
  // a column.
  Integer& inner = LeftRight ? C : R;
  Integer& outer = LeftRight ? R : C;
  const Integer innerFirst = LeftRight ? B.C0 : B.R0, innerLast = LeftRight ? B.C1 : B.R1;
  const Integer outerFirst = LeftRight ? B.R0 : B.C0, outerLast = LeftRight ? B.R1 : B.C1;
  if (!Backward) {
    if (inner <= innerLast) {
      ++inner;
    } else if (outer <= outerLast) {
      ++outer;
      inner = innerFirst;
    } else {
      inner = innerFirst;
      outer = outerFirst;
    }
  } else {
    if (inner >= innerFirst) {
      --inner;
    } else if (outer >= outerFirst) {
      --outer;
      inner = innerLast;
    } else {
      inner = innerLast;
      outer = outerLast;
    }
  }
}

bool MatchText(const String& Text, const String& Search, TFindParams P) {
  // Two double quotes stand for an empty cell.
  if (Search == u"\"\"") return Text.empty();
  if (P.Contains(F::fnMatchRegular)) return MatchCondition(Search, Text, P.Contains(F::fnMatchCase));
  if (Search.empty()) return false;
  const std::size_t at = Text.find(Search);
  bool found = P.Contains(F::fnMatchStart) ? at == 0 : at != String::npos;
  if (P.Contains(F::fnMatchFull)) found = found && Text == Search;
  return found;
}

}  // namespace

TPoint TVynStringGrid::Find(TPoint StartCell, const String& S, TFindParams Params) {
  ExportNotification(TGridExportState::esExportStart, -1);
  TPoint result{-1, -1};
  FindEx(StartCell, S, WideString(), false, Params, result);
  const bool none = result.X == -1 && result.Y == -1;
  ExportNotification(none ? TGridExportState::esExportDone : TGridExportState::esExportFail, -1);
  return result;
}

TPoint TVynStringGrid::FindWide(TPoint StartCell, const WideString& S, TFindParams Params) {
  TPoint result{-1, -1};
  FindEx(StartCell, String(), S, true, Params, result);
  return result;
}

TPoint TVynStringGrid::FindFirst(const String& S, TFindParams Params) {
  St().FSearchCell = Find(TPoint{-1, -1}, S, Params);
  return St().FSearchCell;
}

TPoint TVynStringGrid::FindNext() {
  const String text = St().FFindText;
  St().FSearchCell = Find(St().FSearchCell, text, St().FFindParams);
  return St().FSearchCell;
}

void TVynStringGrid::FindEx(TPoint StartCell, const String& S, const WideString& W, bool IsWide, TFindParams Params,
                            TPoint& Result) {
  Result = TPoint{-1, -1};
  St().FFindParams = Params;
  struct TBusy {
    bool& Flag;
    ~TBusy() { Flag = false; }
  } busy{St().FFindBusy};
  St().FFindBusy = true;
  const bool matchCase = Params.Contains(F::fnMatchCase);
  St().FFindText = matchCase ? S : AnsiUpperCase(S);
  St().FFindWideText = matchCase ? W : AnsiUpperCase(W);
  if (ColCount() == FixedCols() || ColCount() == 0 || RowCount() == FixedRows() || RowCount() == 0) return;

  TFindBounds b{FixedCols(), ColCount() - 1 - St().FFixedRightCols, FixedRows(), RowCount() - 1 - St().FFixedFooters};
  if (Params.Contains(F::fnIncludeFixed)) b = {0, ColCount() - 1, 0, RowCount() - 1};
  if (Params.Contains(F::fnSelectedCells)) {
    const TGridRect s = Selection();
    b = {s.Left, s.Right, s.Top, s.Bottom};
  }
  if (Params.Contains(F::fnIncludeHiddenColumns)) b.C1 += NumHiddenColumns();
  // Rows hidden by a filter are real rows too, not only those of closed
  // nodes: the range always covers them.
  if (Params.Contains(F::fnIncludeHiddenRows)) b.R1 += NumHiddenRows();

  const bool leftRight = Params.Contains(F::fnDirectionLeftRight);
  const bool backward = Params.Contains(F::fnBackward);
  const bool fresh = StartCell.X == -1 && StartCell.Y == -1;
  Integer c = backward ? b.C1 : b.C0, r = backward ? b.R1 : b.R0;
  if (!fresh) {
    c = StartCell.X;
    r = StartCell.Y;
    StepFrom(c, r, leftRight, backward, b);
  }
  if (Params.Contains(F::fnFindInCurrentRow)) r = b.R0 = b.R1 = Row();
  if (Params.Contains(F::fnFindInPresetRow)) r = b.R0 = b.R1 = St().FFindRow;
  if (Params.Contains(F::fnFindInCurrentCol)) c = b.C0 = b.C1 = Col();
  if (Params.Contains(F::fnFindInPresetCol)) c = b.C0 = b.C1 = St().FFindCol;
  // A restriction can put the scan back on the cell it started from (a row
  // restriction while scanning down a column, say); the next match is then
  // on the next line, never the same cell again.
  if (!fresh && c == StartCell.X && r == StartCell.Y) {
    Integer& outer = leftRight ? r : c;
    outer += backward ? -1 : 1;
  }

  // Where the displayed text is the stored one, a plain find compares the
  // stored texts in place; anything else reads each cell as before.
  TCellTextReader reader(*this);
  // The row notification left out there must be the grid's own as well.
  const bool inPlace = reader.DisplayIsStored() && !IsWide && !Params.Contains(F::fnIncludeHiddenRows) &&
                       !Params.Contains(F::fnIgnoreHTMLTags) &&
                       gridcore::OverridesNone(*this, {gridcore::VirtualSlot(&TVynStringGrid::ExportNotification)});
  // Without cell records (merged areas, check boxes) every cell's text is
  // the stored one: the reader's per-cell check is taken once here.
  const bool noRecords = inPlace && !FHasCellProps;
  const bool realCols = Params.Contains(F::fnIncludeHiddenColumns);
  // A plain search for a text within cells, as MatchText makes it.
  const bool contains = matchCase && !St().FFindText.empty() && St().FFindText != u"\"\"" &&
                        !Params.Contains(F::fnMatchRegular) && !Params.Contains(F::fnMatchStart) &&
                        !Params.Contains(F::fnMatchFull);
  Integer lastCol = -1, lastReal = -1;
  const auto realOf = [&](Integer ACol) { return realCols ? ACol : RealColIndex(ACol); };
  // Without match case each text is upper-cased into this one buffer, kept
  // from cell to cell, and compared there.
  String folded;
  const auto matchText = [&](const String& Text) {
    if (contains) return Text.find(St().FFindText) != String::npos;
    if (matchCase) return MatchText(Text, St().FFindText, Params);
    folded.assign(Text);
    CharUpperBuff(folded.data(), static_cast<DWORD>(folded.size()));
    return MatchText(folded, St().FFindText, Params);
  };
  const auto matches = [&](Integer ACol, Integer ARow) {
    if (!inPlace) return MatchFindCell(ACol, ARow, IsWide);
    if (ACol != lastCol) {
      lastCol = ACol;
      lastReal = realOf(ACol);
    }
    return matchText(noRecords && lastReal >= 0 && ARow >= 0 ? CellsRef(lastReal, ARow) : reader.Cell(lastReal, ARow));
  };
  // The row notification is the grid class's own, which does nothing,
  // wherever the stored texts are read in place: it is left out there.
  const auto test = [&](Integer ACol, Integer ARow) {
    if (!inPlace) ExportNotification(TGridExportState::esExportNewRow, ARow);
    if (!matches(ACol, ARow)) return false;
    St().FSearchCell = Result = TPoint{ACol, ARow};
    return true;
  };
  // Along rows the ignored columns are skipped; down columns they are not.
  const auto testInRow = [&](Integer ACol, Integer ARow) { return !IsIgnoredColumn(ACol) && test(ACol, ARow); };
  // A forward find over stored texts alone reads them straight from the
  // store, a block of rows at a time: the texts of a block were mostly
  // made together and lie near each other, where a whole column read at
  // once would wander over the heap. Nothing is notified or asked per cell
  // there, so the order of the reads cannot be seen; the answer is the
  // first match in the scan's own order all the same.
  const bool blocks = noRecords && !backward && b.R0 >= 0 && b.C0 >= 0;
  std::vector<const String*> runs;
  // The rows of the block from R0 on (none past Last) that every column
  // from C0 to C1 holds one after another; each column's first in runs.
  const auto block = [&](Integer R0, Integer Last, Integer C0, Integer C1) {
    auto n = static_cast<std::size_t>(Last - R0 + 1);
    runs.resize(static_cast<std::size_t>(C1 - C0 + 1));
    for (Integer col = C0; col <= C1; ++col) {
      const std::span<const String> run = CellsRun(realOf(col), R0);
      runs[static_cast<std::size_t>(col - C0)] = run.data();
      n = std::min(n, run.size());
    }
    return static_cast<Integer>(n);
  };
  const auto hit = [&](Integer ACol, Integer ARow) {
    St().FSearchCell = Result = TPoint{ACol, ARow};
    return true;
  };
  bool found = false;
  if (blocks && leftRight) {
    r = std::max(r, b.R0);
    c = std::max(c, b.C0);
    // The rest of the start row cell by cell, then the rows in blocks.
    if (c > b.C0 && r <= b.R1) {
      for (; c <= b.C1 && !found; ++c) found = testInRow(c, r);
      ++r;
    }
    std::vector<char> skip;
    for (Integer col = b.C0; col <= b.C1; ++col) skip.push_back(IsIgnoredColumn(col) ? 1 : 0);
    for (Integer r0 = r; r0 <= b.R1 && b.C0 <= b.C1 && !found;) {
      const Integer n = block(r0, b.R1, b.C0, b.C1);
      for (Integer k = 0; k < n && !found; ++k)
        for (std::size_t i = 0; i < runs.size() && !found; ++i)
          if (!skip[i] && matchText(runs[i][k])) found = hit(b.C0 + static_cast<Integer>(i), r0 + k);
      r0 += n;
    }
  } else if (blocks) {
    c = std::max(c, b.C0);
    r = std::max(r, b.R0);
    // The rest of the start column, then the columns after it in blocks of
    // rows: once a column holds a match, only the columns before it are
    // read further on.
    if (r > b.R0 && c <= b.C1) {
      const Integer real = realOf(c);
      for (Integer row = r; row <= b.R1 && !found;) {
        const std::span<const String> run = CellsRun(real, row);
        const Integer n = std::min(static_cast<Integer>(run.size()), b.R1 - row + 1);
        for (Integer k = 0; k < n && !found; ++k)
          if (matchText(run[static_cast<std::size_t>(k)])) found = hit(c, row + k);
        row += n;
      }
      ++c;
    }
    // A block is read row by row, in the order its texts were made: a
    // match is the first of its column (the rows ascend), and only the
    // columns before it can hold an earlier one.
    Integer last = b.C1;
    for (Integer r0 = b.R0; r0 <= b.R1 && c <= last && !found;) {
      const Integer n = block(r0, b.R1, c, last);
      for (Integer k = 0; k < n && c <= last; ++k)
        for (Integer col = c; col <= last; ++col)
          if (matchText(runs[static_cast<std::size_t>(col - c)][k])) {
            hit(col, r0 + k);
            last = col - 1;
          }
      r0 += n;
    }
    found = Result.X != -1;
  } else if (leftRight && !backward) {
    for (r = std::max(r, b.R0), c = std::max(c, b.C0); r <= b.R1 && !found; ++r, c = b.C0)
      for (; c <= b.C1 && !found; ++c) found = testInRow(c, r);
  } else if (leftRight) {
    for (r = std::min(r, b.R1), c = std::min(c, b.C1); r >= b.R0 && !found; --r, c = b.C1)
      for (; c >= b.C0 && !found; --c) found = testInRow(c, r);
  } else if (!backward) {
    for (c = std::max(c, b.C0), r = std::max(r, b.R0); c <= b.C1 && !found; ++c, r = b.R0)
      for (; r <= b.R1 && !found; ++r) found = test(c, r);
  } else {
    for (c = std::min(c, b.C1), r = std::min(r, b.R1); c >= b.C0 && !found; --c, r = b.R1)
      for (; r >= b.R0 && !found; --r) found = test(c, r);
  }
  if (!found) return;
  c = Result.X;
  r = Result.Y;
  if (!Params.Contains(F::fnAutoGoto)) return;

  Integer row = r, col = c;
  if (Params.Contains(F::fnIncludeHiddenRows) && NumHiddenRows() > 0) {
    if (IsHiddenRow(row) && St().FNumNodes > 0) ExpandNode(RealRowIndex(FindNodeRowOf(row)));
    // A row a filter hid stays hidden: the match is reported, the current
    // cell stays where it is rather than landing on another row.
    if (IsHiddenRow(row)) return;
    row = RealToDisplayRow(row);
  }
  if (Params.Contains(F::fnIncludeHiddenColumns)) {
    if (IsHiddenColumn(col)) return;
    col = RealToDisplayCol(col);
  }
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  if (St().FMouseActions->DisjunctRowSelect()) {
    ClearRowSelect();
    SetRowSelect(row, true);
    SetRow(row);
  } else {
    SetCol(col);
    SetRow(row);
  }
}

bool TVynStringGrid::MatchFindCell(Integer ACol, Integer ARow, bool IsWide) {
  const TFindParams p = St().FFindParams;
  if (!p.Contains(F::fnIncludeHiddenColumns)) ACol = RealColIndex(ACol);
  const bool matchCase = p.Contains(F::fnMatchCase);
  if (IsWide) {
    WideString text = GetWideCell(ACol, ARow);
    if (!matchCase) text = AnsiUpperCase(text);
    return MatchText(text, St().FFindWideText, p);
  }
  String text = p.Contains(F::fnIncludeHiddenRows) ? GetAllCell(ACol, ARow) : GetCell(ACol, ARow);
  if (p.Contains(F::fnIgnoreHTMLTags)) text = MarkupToPlainText(text);
  if (!matchCase) text = AnsiUpperCase(text);
  return MatchText(text, St().FFindText, p);
}

Integer TVynStringGrid::FindNodeRowOf(Integer ARow) {
  Integer sum = FixedRows();
  for (Integer r = FixedRows(); r < RowCount() - 1; ++r) {
    if (IsNode(r)) sum += GetNodeSpan(r);
    if (sum >= ARow) return r;
  }
  return RowCount() - 1;
}

Integer TVynStringGrid::Replace(const String& OldText, const String& NewText, TFindParams Params) {
  TReplaceFlags flags{TReplaceFlag::rfReplaceAll};
  if (!Params.Contains(F::fnMatchCase)) flags += TReplaceFlag::rfIgnoreCase;
  Integer count = 0;
  // A find that comes back to a cell it already gave (bounds that moved
  // with the current cell) ends the replacing instead of looping.
  std::set<std::pair<Integer, Integer>> seen;
  TPoint at{-1, -1};
  while (true) {
    at = Find(at, OldText, Params);
    if (at.X == -1 && at.Y == -1) break;
    if (!seen.insert({at.X, at.Y}).second) break;
    const Integer col = Params.Contains(F::fnIncludeHiddenColumns) ? at.X : RealColIndex(at.X);
    Integer row = at.Y;
    if (Params.Contains(F::fnIncludeHiddenRows)) {
      // A hidden row's cells cannot be written in place; it keeps its text.
      if (IsHiddenRow(row)) continue;
      row = RealToDisplayRow(row);
    }
    SetCell(col, row, StringReplace(GetCell(col, row), OldText, NewText, flags));
    if (St().FShowModified->Enabled()) SetRowModified(row, true);
    ++count;
  }
  return count;
}
