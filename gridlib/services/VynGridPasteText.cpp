// Text pasted into the grid: lines at CR (an LF after it belongs to the line
// end), cells at TAB, written one by one through PasteInCell.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

// Calls Line(text, ended) for every line; a text ending with a line end
// has an empty last line after it.
template <typename F>
void ForEachLine(StringView Text, F&& Line) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t cr = Text.find(u'\r', pos);
    if (cr == StringView::npos) {
      Line(Text.substr(pos), false, false);
      return;
    }
    std::size_t next = cr + 1;
    if (next < Text.size() && Text[next] == u'\n') ++next;
    Line(Text.substr(pos, cr - pos), true, next < Text.size());
    pos = next;
  }
}

// A quoted multi-line cell as the grid's own copies and spreadsheets write
// it: the quotes go, and each LF inside them and character 11 become CR LF
// (the copy wrote one LF per line break).
void UnquoteCell(String& Cell) {
  if (Cell.find(u'\n') == String::npos) return;
  const bool quoted = !Cell.empty() && Cell.front() == u'"';
  if (quoted) Cell.erase(0, 1);
  if (!Cell.empty() && Cell.find(u'"') == Cell.size() - 1) Cell.pop_back();
  if (quoted) Cell = StringReplace(Cell, u"\n", u"\r\n", TReplaceFlags{TReplaceFlag::rfReplaceAll});
  VTToCRLF(Cell);
}

}  // namespace

TPoint TVynStringGrid::GetTextDimensions(const String& Text) {
  Integer cols = 0, lineEnds = 0, empty = 0;
  ForEachLine(Text, [&](StringView line, bool ended, bool) {
    cols = std::max<Integer>(cols, static_cast<Integer>(std::count(line.begin(), line.end(), u'\t')) + 1);
    if (ended) ++lineEnds;
    if (line.empty()) ++empty;
  });
  return TPoint{cols, lineEnds - empty};
}

// Whether the pasted cell at (x, r) is written: inside the grid, or one
// column past it where the grid may grow there, and open to the paste.
bool TVynStringGrid::PasteTarget(Integer x, Integer r) {
  const bool inside = x < ColCount() || (x == ColCount() && St().FNavigation->AllowClipboardColGrow());
  if (!inside || r >= RowCount()) return false;
  return St().FNavigation->AllowClipboardAlways() || IsEditable(DisplayToRealCol(x), r);
}

// One cell through the paste events and PasteInCell.
void TVynStringGrid::PasteTextCell(Integer x, Integer r, String Cell, bool LastOfLine) {
  bool allow = true;
  if (Cell.starts_with(u"|\\")) {
    String w = DecodeUnicodeText(Cell);
    if (OnClipboardBeforePasteWideCell) OnClipboardBeforePasteWideCell(this, x, r, w, allow);
    Cell = EncodeUnicodeText(w);
    if (!allow) return;
    PasteInCell(x, r, Cell);
    if (!LastOfLine) {
      if (OnClipboardAfterPasteWideCell) OnClipboardAfterPasteWideCell(this, x, r, w);
      return;
    }
  } else {
    if (OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, x, r, Cell, allow);
    if (!allow) return;
    PasteInCell(x, r, Cell);
  }
  if (OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, x, r, Cell);
}

Integer TVynStringGrid::PasteText(Integer ACol, Integer ARow, const String& Text, Integer& Cols, Integer& Rows) {
  if (ACol < 0 || ARow < 0) return 0;
  if (!Options().Contains(goEditing) && !St().FNavigation->AllowClipboardAlways() &&
      !St().FMouseActions->RangeSelectAndEdit())
    return 0;
  TUpdateScope lock(this);
  Integer n = 0;
  TRect R{ACol, ARow, ACol, ARow};
  if (FUndoRedo) FUndoRedo->StartSequence();
  Rows = 0;
  Integer x = ACol, r = ARow;
  const bool insert = St().FNavigation->ClipboardPasteAction() == TClipboardPasteAction::paInsert;
  ForEachLine(Text, [&](StringView line, bool ended, bool more) {
    ++Rows;
    ImportNotification(St().FPasteAll ? TGridImportState::isImportNewRow : TGridImportState::isImportSelRow, r);
    if (!line.empty() && insert) InsertRows(r, 1, true);
    Cols = 1;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t tab = line.find(u'\t', pos);
      const bool last = tab == StringView::npos;
      String cell(line.substr(pos, last ? StringView::npos : tab - pos));
      UnquoteCell(cell);
      const bool written = PasteTarget(x, r) && (!last || ended || !cell.empty());
      if (written) {
        if (x == ColCount()) SetColCount(x + 1);
        PasteTextCell(x, r, std::move(cell), last);
      }
      ++n;
      if (!last || written) ++x;
      if (ColCount() < x && St().FNavigation->AllowClipboardColGrow()) SetColCount(x);
      R.Right = std::max(R.Right, x);
      if (last) break;
      ++Cols;
      pos = tab + 1;
    }
    x = ACol;
    if (!more) return;
    ++r;
    const bool footerRow =
        St().FFloatingFooter->Visible() && St().FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow;
    if (r == (footerRow ? RowCount() - 1 : RowCount()) && ended && St().FNavigation->AllowClipboardRowGrow())
      SetRowCount(RowCount() + 1);
    R.Bottom = std::max(R.Bottom, r);
  });
  if (FUndoRedo) FUndoRedo->StopSequence();
  // The right edge held the next free column.
  R.Right = std::max(R.Left, R.Right - 1);
  MarkRowsModified(St().FClipTopLeft, R, St().FClipLastOp);
  CellsChanged(TGridRect{DisplayToRealCol(R.Left), R.Top, DisplayToRealCol(R.Right), R.Bottom});
  return n;
}
