// TVynStringGrid: grouping the rows by a column (header nodes, summary
// rows, sub-groups), the group calculations and the column aggregates they
// and the floating footer use.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

// A value no cell holds, so that the first row always starts a group.
const String kNoGroup = String(1, u'\xF8F8') + u"?";

}  // namespace

// ---- Colours -----------------------------------------------------------------------------------------

// Only the settings that are not clNone are written.
void TVynStringGrid::ColorRow(Integer ARow, TColor Color, TColor ColorTo, TColor TextColor) {
  if (Color != clNone) SetRowColor(ARow, Color);
  if (ColorTo != clNone) SetRowColorTo(ARow, ColorTo);
  if (TextColor != clNone) SetRowFontColor(ARow, TextColor);
}

// A clNone argument leaves that setting of the cell unchanged.
void TVynStringGrid::ColorCell(Integer ACol, Integer ARow, TColor Color, TColor ColorTo, TColor TextColor) {
  if (Color != clNone) SetCellBrushColor(ACol, ARow, Color);
  if (ColorTo != clNone) SetCellBrushColorTo(ACol, ARow, ColorTo);
  if (TextColor != clNone) SetCellFontColor(ACol, ARow, TextColor);
}

// The arguments only select which settings are reset to clNone; the text colour is never reset.
void TVynStringGrid::UncolorRow(Integer ARow, TColor Color, TColor ColorTo) {
  if (Color != clNone) SetRowColor(ARow, clNone);
  if (ColorTo != clNone) SetRowColorTo(ARow, clNone);
}

// ---- Group and UnGroup ---------------------------------------------------------------------------------

void TVynStringGrid::SetGroupColumn(Integer Value) {
  // 0 and negatives other than -1 are ignored.
  if (Value == -1) UnGroup();
  else if (Value > 0) Group(Value);
}

void TVynStringGrid::Group(Integer Colindex) {
  // Column 0 holds the node records: grouping on it would lose its values.
  if (Colindex < std::max(1, FixedCols())) return;
  // Grouping again first undoes the current grouping.
  if (St().FGroupColumn != -1) UnGroup();
  // A grid without data rows is left ungrouped, even when a grouping was just undone.
  if (RowCount() - FixedRows() < 1) return;
  BeginUpdate();
  St().FIsGrouping = true;
  // Runs on both the normal and the exception path: it clears the grouping flag, ends the update,
  // and resizes the search panel by one pixel and back.
  auto done = [&] {
    St().FIsGrouping = false;
    EndUpdate();
    if (St().FSearchFooter->Visible() && St().FSearchPanel) {
      St().FSearchPanel->SetWidth(St().FSearchPanel->Width() + 1);
      St().FSearchPanel->SetWidth(St().FSearchPanel->Width() - 1);
    }
  };
  try {
    TGrouping* g = St().FGrouping;
    St().FGroupColumn = Colindex;
    // Width, caption and footer text are saved because the column is removed below; UnGroup puts
    // them back.
    St().FGroupWidth = ColWidths(Colindex);
    if (FixedRows() > 0) St().FGroupCaption = GetCellsDirect(Colindex, 0);
    if (St().FFixedFooters > 0) St().FGroupFooter = GetCellsDirect(Colindex, RowCount() - 1);
    if (St().FSortSettings->AutoSortForGrouping()) {
      St().FSortSettings->SetColumn(Colindex);
      QSort();
    }
    // Header text goes in column 2 when grouping on column 1, so after RemoveCols it always ends
    // in column 1, where GetDisplText adds the count.
    const Integer t = Colindex == 1 ? 2 : 1;
    auto summaryAt = [&](Integer row) {
      InsertRows(row, 1, true);
      SetSummaryRow(RealRowIndex(row));
      // Merged summaries are coloured later in the merge pass instead.
      if (!g->MergeSummary()) ColorRow(row, g->SummaryColor(), g->SummaryColorTo(), g->SummaryTextColor());
    };
    // The previous group (header h) ends before row r: the summary of the
    // group before it closes that one, in front of header h; then h's group
    // becomes a node.
    Integer h = -1, r = FixedRows();
    auto closeGroup = [&] {
      // The first group has no group before it, so it gets no summary. Inserting the summary in
      // front of h moves both h and r down one.
      if (h > FixedRows() && g->Summary()) {
        summaryAt(h);
        ++h;
        ++r;
      }
      // The node spans from the header to the row before r: a header at row 1 with three data rows
      // and r at 5 gives a span of 4.
      AddNode(RealRowIndex(h), r - h);
    };
    String previous = kNoGroup;
    // The loop stops before the fixed footer rows, whose count comes from St().FFixedFooters.
    while (r <= RowCount() - 1 - St().FFixedFooters) {
      const String v = GetCellsDirect(Colindex, r);
      if (v != previous) {
        if (h != -1) closeGroup();
        // A changed value starts a group: a header holding the value is inserted before row r, and
        // r steps past it.
        InsertRows(r, 1, true);
        SetCell(t, r, v);
        if (!g->MergeHeader()) ColorRow(r, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
        h = r;
        ++r;
      }
      // previous tracks the value of the row just passed, so the next row is compared with it.
      if (r < RowCount() - 1) previous = GetCellsDirect(Colindex, r);
      ++r;
    }
    if (h != -1) {
      closeGroup();
      if (!g->MergeHeader()) ColorRow(h, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
      // The last group's summary goes after its last row.
      if (g->Summary()) summaryAt(r);
    }
    // The grouping column is dropped only after all header and summary rows are built from its
    // values.
    RemoveCols(Colindex, 1);
    if (g->MergeHeader() || (g->MergeSummary() && g->Summary())) {
      const Integer count = RowCount();
      for (Integer b = FixedRows(); b < count; ++b) {
        if (IsNode(b) && g->MergeHeader()) {
          MergeCells(1, b, ColCount() - 1, 1);
          ColorCell(1, b, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
        } else if ((b + 1 >= count || IsNode(b + 1)) && g->MergeSummary() && g->Summary()) {
          MergeCells(1, b, ColCount() - 1, 1);
          ColorCell(1, b, g->SummaryColor(), g->SummaryColorTo(), g->SummaryTextColor());
        }
      }
    }
    // Selects the first row below the fixed rows.
    if (FixedRows() < RowCount()) SetRow(FixedRows());
  } catch (...) {
    done();
    throw;
  }
  done();
}

void TVynStringGrid::UnGroup() {
  // Nothing is grouped while the column is -1.
  if (St().FGroupColumn <= 0) return;
  // Collapsed groups are expanded first, so every data row is visible to receive its value back.
  ExpandAll();
  TGrouping* g = St().FGrouping;
  // The column is put back with the width, caption and footer saved by Group.
  InsertCols(St().FGroupColumn, 1);
  SetColWidths(RealToDisplayCol(St().FGroupColumn), St().FGroupWidth);
  if (FixedRows() > 0) SetCell(St().FGroupColumn, 0, St().FGroupCaption);
  if (St().FFixedFooters > 0) SetCell(St().FGroupColumn, RowCount() - 1, St().FGroupFooter);
  const Integer t = St().FGroupColumn == 1 ? 2 : 1;
  St().FIsGrouping = true;
  try {
    // Takes a header or summary row out: its merge or colours, its cells,
    // the row. A merged row's area starts at the text column, which the
    // column put back may have moved from column 1.
    auto takeOut = [&](Integer row, bool merged, TColor color, TColor colorTo) {
      if (merged && IsMergedCell(t, row)) SplitCells(t, row);
      else if (!merged) UncolorRow(row, color, colorTo);
      ClearRect(0, row, ColCount() - 1, row);
      DoRemoveRows(row, 1, false);
    };
    String current;
    Integer r = FixedRows();
    // r advances only on data rows. Removing a header or summary pulls the next row up into r.
    while (r <= RowCount() - 1 - St().FFixedFooters) {
      if (!IsNode(r)) {
        // Data rows before the first header get the empty initial value.
        SetCell(St().FGroupColumn, r, current);
        ++r;
        continue;
      }
      if (g->Summary()) {
        // The summary sits at the row just past the group's span, which counts the header.
        const Integer s = r + GetNodeSpan(r);
        if (s > r && s < RowCount() && IsSummary(s))
          takeOut(s, g->MergeSummary(), g->SummaryColor(), g->SummaryColorTo());
      }
      // The header text becomes the value restored to the group's data rows.
      current = GetCellsDirect(t, r);
      RemoveNode(RealRowIndex(r));
      ClearCellProperties(0, r);
      takeOut(r, g->MergeHeader(), g->HeaderColor(), g->HeaderColorTo());
    }
  } catch (...) {
    St().FIsGrouping = false;
    throw;
  }
  St().FGroupColumn = -1;
  St().FIsGrouping = false;
  Invalidate();
}

// ---- Sub-groups ------------------------------------------------------------------------------------------

void TVynStringGrid::SubGroup(Integer Colindex) {
  if (Colindex < FixedCols()) return;
  BeginUpdate();
  try {
    TGrouping* g = St().FGrouping;
    // Sub-header text goes one column right of the sub-grouped column.
    const Integer textCol = Colindex + 1;
    auto dataRow = [&](Integer row) { return !IsNode(row) && !IsSummary(row); };
    auto close = [&](Integer last, Integer end) {
      AddNode(RealRowIndex(last), end - last);
      // The node's CellVar records the sub-grouped column, so SubUnGroup undoes only the nodes it
      // made.
      if (TCellGraphic* node = SlotGraphic(0, last)) node->CellVar = Variant(Colindex);
    };
    auto subHeader = [&](Integer row, const String& value) {
      InsertChildRow(RealRowIndex(row), 0);
      SetCell(textCol, row, value);
      if (g->MergeHeader()) {
        MergeCells(textCol, row, ColCount() - textCol, 1);
        ColorCell(textCol, row, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
      } else {
        ColorRow(row, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
      }
    };
    // Scanning starts one row below the fixed rows.
    Integer last = -1, r = FixedRows() + 1;
    String previous = kNoGroup;
    bool boundaryMet = false;
    while (r < RowCount() - St().FFixedFooters) {
      const String v = GetCell(Colindex, r);
      // A boundary is a changed value, or a row that is a header or summary. Only a pending
      // sub-header, which is still a data row, is closed into a node.
      if (v != previous || !dataRow(r)) {
        boundaryMet = true;
        if (last != -1 && dataRow(last)) close(last, r);
        if (dataRow(r)) subHeader(r, v);
        last = r;
        ++r;
      }
      // Each data row's value is blanked once read, since the sub-header now shows it.
      if (r < RowCount() && dataRow(r - 1)) {
        previous = GetCellsDirect(Colindex, r);
        SetCell(Colindex, r, String());
        ++r;
      } else {
        // After a header or summary, the next data row always starts a new sub-group.
        previous = kNoGroup;
      }
    }
    if (last == -1 || !IsSummary(last)) {
      // When no boundary was met, a single sub-header is made at r, spanning the row after it.
      if (!boundaryMet && r + 1 < RowCount()) {
        InsertChildRow(RealRowIndex(r), 0);
        AddNode(RealRowIndex(r), 2);
        if (TCellGraphic* node = SlotGraphic(0, r)) node->CellVar = Variant(Colindex);
        SetCell(textCol, r, GetCellsDirect(Colindex, r + 1));
        SetCell(Colindex, r + 1, String());
      } else if (last != -1) {
        close(last, r);
        if (!g->MergeHeader()) ColorRow(last, g->HeaderColor(), g->HeaderColorTo(), g->HeaderTextColor());
      }
      if (r < RowCount() && r > 0 && dataRow(r) && dataRow(r - 1)) {
        SetCell(Colindex, r, String());
        ++r;
      }
      if (g->Summary()) {
        InsertRows(r, 1, true);
        SetSummaryRow(RealRowIndex(r));
        if (g->MergeSummary()) {
          MergeCells(textCol, r, ColCount() - textCol, 1);
          ColorCell(textCol, r, g->SummaryColor(), g->SummaryColorTo(), g->SummaryTextColor());
        } else {
          ColorRow(r, g->SummaryColor(), g->SummaryColorTo(), g->SummaryTextColor());
        }
      }
    }
    if (FixedRows() < RowCount()) SetRow(FixedRows());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TVynStringGrid::SubUnGroup(Integer Colindex) {
  ExpandAll();
  String current;
  Integer r = FixedRows();
  while (r <= RowCount() - 1 - St().FFixedFooters) {
    if (IsNode(r)) {
      TCellGraphic* node = SlotGraphic(0, r);
      // Only nodes tagged with this column are undone; other nodes are stepped over.
      if (!node || node->CellVar.IsEmpty() || node->CellVar.AsInteger() != Colindex) {
        ++r;
        continue;
      }
      current = GetCellsDirect(Colindex + 1, r);
      RemoveNode(RealRowIndex(r));
      if (St().FGrouping->MergeHeader()) SplitCells(Colindex + 1, r);
      else UncolorRow(r, St().FGrouping->HeaderColor(), St().FGrouping->HeaderColorTo());
      // r is not advanced, because removing the row pulls the next one into place.
      RemoveChildRow(RealRowIndex(r));
      continue;
    }
    // Data rows get back the value of the last sub-header met.
    SetCell(Colindex, r, current);
    ++r;
  }
}

// ---- Group calculations --------------------------------------------------------------------------------

void TVynStringGrid::GroupCalc(Integer Colindex, Integer Method) {
  // Only methods 1 to 6 exist; any other value does nothing.
  if (Method < 1 || Method > 6) return;
  for (Integer r = FixedRows(); r < RowCount();) {
    // Nodes for which GetNodeState is true are not calculated.
    if (!IsNode(r) || GetNodeState(r)) {
      ++r;
      continue;
    }
    const Integer s = GetNodeSpan(r);
    if (s <= 0) {
      ++r;
      continue;
    }
    // The result goes in the group's summary row when summaries are on, otherwise in its header.
    // For a header at 3 with a span of 4, the data rows are 4 to 6 and the summary is row 7.
    const Integer target = St().FGrouping->Summary() ? r + s : r;
    const Integer from = r + 1, to = r + s - 1;
    // Methods 1 to 4 and 6: sum, average, minimum, maximum, custom; 5 counts.
    static constexpr double (TVynStringGrid::*kCalc[])(Integer, Integer, Integer) = {&TVynStringGrid::ColumnSum,
                                                                                     &TVynStringGrid::ColumnAvg,
                                                                                     &TVynStringGrid::ColumnMin,
                                                                                     &TVynStringGrid::ColumnMax,
                                                                                     nullptr,
                                                                                     &TVynStringGrid::ColumnCustomCalc};
    // A target past the last row is skipped.
    if (target < RowCount()) {
      if (Method == 5) {
        // Method 5 counts the data rows, the span less the header.
        SetCellInt(Colindex, target, s - 1);
      } else {
        // Method 5's null entry is never called, since the count branch handles it.
        const auto calc = kCalc[Method - 1];
        SetCellFloat(Colindex, target, (this->*calc)(Colindex, from, to));
      }
    }
    r += s;
  }
}

// ---- Column aggregates ------------------------------------------------------------------------------

// RealRows: FromRow and ToRow are real rows (hidden ones read through
// their items). The first counted cell seeds the minimum and maximum and
// must be a number; any later cell that is not one is skipped.
double TVynStringGrid::ColumnCalc(Integer ACol, Integer FromRow, Integer ToRow, TColumnCalc Calc, bool RealRows) {
  // The start and done notifications bracket the walk, with a new-row notification for each
  // counted cell.
  ExportNotification(TGridExportState::esExportStart, -1);
  double result = 0;
  bool seeded = false;
  for (Integer R = FromRow; R <= ToRow; ++R) {
    const bool hidden = RealRows && IsHiddenRow(R);
    const Integer row = RealRows ? DisplRowIndex(R) : R;
    // While grouped, visible header and summary rows never count.
    if (!hidden && St().FGroupColumn != -1 && (IsNode(row) || IsSummary(row))) continue;
    if (hidden) {
      TObject* o = GetAllObject(ACol, R);
      // Inside merged areas only the base cell counts. For hidden rows this is read from the
      // stored record.
      if (o && IsGridRecord(o) && !static_cast<TCellProperties*>(o)->IsBaseCell()) continue;
    } else if (!IsBaseCell(ACol, row)) {
      continue;
    }
    ExportNotification(TGridExportState::esExportNewRow, R);
    auto read = [&] { return RealRows ? GetAllCellFloat(ACol, R) : GetCellFloat(ACol, row); };
    // Sum starts from 0 and is never seeded. Min and Max take the first counted cell, read outside
    // the try, so a non-number there raises.
    if (!seeded && Calc != TColumnCalc::Sum) {
      result = read();
      seeded = true;
      continue;
    }
    double v;
    // Later cells that cannot be read as numbers are skipped: Min over 5, x and 3 gives 3.
    try {
      v = read();
    } catch (EVynGridError&) {
      continue;
    }
    switch (Calc) {
      case TColumnCalc::Sum: result += v; break;
      case TColumnCalc::Min: result = std::min(result, v); break;
      case TColumnCalc::Max: result = std::max(result, v); break;
    }
  }
  ExportNotification(TGridExportState::esExportDone, -1);
  return result;
}

namespace {
// A range past the shown rows is taken as real rows (the floating footer's
// row stays outside).
bool RangeIsReal(TVynStringGrid* G, Integer ToRow) {
  // With 10 rows and the footer hidden, ToRow 11 is taken as real; with the footer shown, ToRow 10
  // already is.
  return G->FloatingFooter()->Visible() ? ToRow > G->RowCount() - 1 : ToRow > G->RowCount();
}
}  // namespace

double TVynStringGrid::ColumnSum(Integer ACol, Integer FromRow, Integer ToRow) {
  return ColumnCalc(ACol, FromRow, ToRow, TColumnCalc::Sum, RangeIsReal(this, ToRow));
}

double TVynStringGrid::ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow) {
  if (ToRow < FromRow) return 0;
  // Divides by every row in the range, skipped ones included: a sum of 6 over rows 1 to 3 gives 2.
  // An empty range gives 0.
  return ColumnSum(ACol, FromRow, ToRow) / (ToRow - FromRow + 1);
}

double TVynStringGrid::ColumnMin(Integer ACol, Integer FromRow, Integer ToRow) {
  return ColumnCalc(ACol, FromRow, ToRow, TColumnCalc::Min, RangeIsReal(this, ToRow));
}

double TVynStringGrid::ColumnMax(Integer ACol, Integer FromRow, Integer ToRow) {
  return ColumnCalc(ACol, FromRow, ToRow, TColumnCalc::Max, RangeIsReal(this, ToRow));
}

double TVynStringGrid::ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow) {
  double res = 0;
  // Without a handler the result is 0.
  if (OnGroupCalc) OnGroupCalc(this, ACol, FromRow, ToRow, res);
  return res;
}
