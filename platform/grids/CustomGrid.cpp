// TCustomGrid: construction, counts and sizes, options, the current cell and
// the selection, moving rows and columns, and hosting the in-place editor.
#include <algorithm>

#include "platform/core/Filer.h"
#include "platform/core/FlagScope.h"
#include "platform/grids/Grids.h"
#include "platform/grids/RowSequence.h"
#include "platform/ui/Forms.h"

using CS = TControlStyleItem;

// The current cell, the selection anchor and the top-left visible cell all start at the first cell
// past the fixed columns and rows.
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({CS::csCaptureMouse, CS::csOpaque, CS::csDoubleClicks});
  SetBounds(Left(), Top(), 320, 120);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  current_ = anchor_ = topLeft_ = {fixedCols_, fixedRows_};
}

// inplaceEdit_ is cleared before Free, so anything that runs while the editor is freed,
// Notification included, finds no editor to act on.
TCustomGrid::~TCustomGrid() {
  if (TInplaceEdit* e = inplaceEdit_) {
    inplaceEdit_ = nullptr;
    e->Free();
  }
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // When the editor goes away by other means, the grid drops its pointer and its loaded state, so
  // UpdateText, PlaceEditor and HideEditWindow then do nothing.
  if (Operation == TOperation::opRemove && AComponent == inplaceEdit_) {
    inplaceEdit_ = nullptr;
    editorLoaded_ = false;
  }
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  // Sizes read while loading were collected in the pending lists by the DefineProperties reader.
  // They are applied here, once the counts are known, and entries at or past the column or row
  // count are dropped.
  std::vector<Integer> widths = std::move(pendingColWidths_), heights = std::move(pendingRowHeights_);
  // A moved-from vector is valid but unspecified, so it is cleared to be sure it is empty.
  pendingColWidths_.clear();
  pendingRowHeights_.clear();
  // StoreExtent is used instead of SetColWidths, so there is no SizeChanged per entry; one update
  // follows after the loops.
  for (std::size_t i = 0; i < widths.size() && static_cast<Integer>(i) < colCount_; ++i)
    StoreExtent(colWidths_, defaultColWidth_, colCount_, static_cast<Integer>(i), widths[i]);
  for (std::size_t i = 0; i < heights.size() && static_cast<Integer>(i) < rowCount_; ++i)
    StoreRowHeight(static_cast<Integer>(i), heights[i]);
  if (!widths.empty()) ColumnWidthsUpdated();
  if (!heights.empty()) RowHeightsUpdated();
  UpdateScrollRange();
  InvalidateGrid();
}

// ---- Sizes -------------------------------------------------------------------------------

void TCustomGrid::CheckIndex(Integer Index, Integer Count) const {
  // Valid indices are 0..Count - 1. Anything else throws, and the caller's state is left
  // untouched.
  if (Index < 0 || Index >= Count) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
}

Integer TCustomGrid::ExtentOf(const std::vector<Integer>& Sizes, Integer Default, Integer Index) const {
  // An empty list means that no size was ever set. An empty list or an index past its end reads
  // the default. A stored -1 is returned as is, and the callers map it.
  if (Index < 0 || static_cast<std::size_t>(Index) >= Sizes.size()) return Default;
  return Sizes[static_cast<std::size_t>(Index)];
}

// An entry of -1 stands for the default size.
void TCustomGrid::ResizeExtents(std::vector<Integer>& Sizes, Integer Count) {
  // An empty list stands for all defaults and stays empty. Otherwise it is cut down, or grown with
  // -1 entries, to exactly Count. This keeps every non-empty list as long as the count it belongs
  // to.
  if (!Sizes.empty()) Sizes.resize(static_cast<std::size_t>(Count), -1);
}

void TCustomGrid::StoreExtent(std::vector<Integer>& Sizes, Integer Default, Integer Count, Integer Index,
                              Integer Value) {
  // Negative sizes are clamped to 0. Index is not checked here; the callers check it or stay below
  // Count.
  Value = std::max(0, Value);
  // The list is made only for the first value that differs from the default. For example, with
  // Default 64, Count 5, Index 2 and Value 80, Sizes becomes {-1, -1, 80, -1, -1}. Storing 64 into
  // an empty list leaves it empty.
  if (Sizes.empty()) {
    if (Value == Default) return;
    Sizes.assign(static_cast<std::size_t>(Count), -1);
  }
  Sizes[static_cast<std::size_t>(Index)] = Value;
}

void TCustomGrid::StoreRowHeight(Integer Index, Integer Value) {
  Value = std::max(0, Value);
  // This uses the same lazy scheme as StoreExtent, with a row sequence of rowCount_ entries, all
  // -1.
  if (!rowHeights_) {
    if (Value == defaultRowHeight_) return;
    rowHeights_ = std::make_unique<grids::TRowSequence>(rowCount_, -1);
  }
  rowHeights_->Set(Index, Value);
}

Integer TCustomGrid::ColWidths(Integer Index) const {
  // An index at or past the count reads the default. A negative index reads the default through
  // ExtentOf. Stored -1 entries read the default as well.
  if (Index >= colCount_) return defaultColWidth_;
  Integer v = ExtentOf(colWidths_, defaultColWidth_, Index);
  return v < 0 ? defaultColWidth_ : v;
}

Integer TCustomGrid::RowHeights(Integer Index) const {
  // When no height was ever set, every row reads defaultRowHeight_, whatever the index.
  if (Index < 0 || Index >= rowCount_ || !rowHeights_) return defaultRowHeight_;
  const Integer v = rowHeights_->Get(Index);
  return v < 0 ? defaultRowHeight_ : v;
}

Int64 TCustomGrid::ColWidthsSum(Integer From, Integer To) const {
  // This is the half-open range From..To - 1, clamped to 0..colCount_. For example, with From -3,
  // To 2, no list and a default of 64, the result is 2 * 64 = 128. The loop may index colWidths_
  // directly because a non-empty list is exactly colCount_ long.
  From = std::max(From, 0);
  To = std::min(To, colCount_);
  if (From >= To) return 0;
  if (colWidths_.empty()) return Int64{To - From} * defaultColWidth_;
  Int64 sum = 0;
  for (Integer i = From; i < To; ++i) {
    const Integer v = colWidths_[static_cast<std::size_t>(i)];
    sum += v < 0 ? defaultColWidth_ : v;
  }
  return sum;
}

Int64 TCustomGrid::RowHeightsSum(Integer From, Integer To) const {
  // This is clamped the same way as ColWidthsSum. The sum is Int64 because many rows times a
  // height can exceed Integer.
  From = std::max(From, 0);
  To = std::min(To, rowCount_);
  if (From >= To) return 0;
  if (!rowHeights_) return Int64{To - From} * defaultRowHeight_;
  // Neighbouring entries of the sequence are found in one step each.
  Int64 sum = 0;
  for (Integer i = From; i < To; ++i) {
    const Integer v = rowHeights_->Get(i);
    sum += v < 0 ? defaultRowHeight_ : v;
  }
  return sum;
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  CheckIndex(Index, colCount_);
  Value = std::max(0, Value);
  // The comparison is against the effective width, so setting a default-width column to the
  // default neither creates the list nor triggers updates.
  if (ColWidths(Index) == Value) return;
  StoreExtent(colWidths_, defaultColWidth_, colCount_, Index, Value);
  SizeChanged(colCount_, rowCount_);
  ColumnWidthsUpdated();
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  CheckIndex(Index, rowCount_);
  Value = std::max(0, Value);
  if (RowHeights(Index) == Value) return;
  StoreRowHeight(Index, Value);
  SizeChanged(colCount_, rowCount_);
  RowHeightsUpdated();
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
  Value = std::max(0, Value);
  // Dropping the list resets every column to the new default. The early return happens only when
  // nothing would change.
  if (Value == defaultColWidth_ && colWidths_.empty()) return;
  defaultColWidth_ = Value;
  colWidths_.clear();
  SizeChanged(colCount_, rowCount_);
  ColumnWidthsUpdated();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
  Value = std::max(0, Value);
  // Dropping the sequence resets every row to the new default height.
  if (Value == defaultRowHeight_ && !rowHeights_) return;
  defaultRowHeight_ = Value;
  rowHeights_.reset();
  SizeChanged(colCount_, rowCount_);
  RowHeightsUpdated();
}

bool TCustomGrid::TabStops(Integer Index) const {
  // An empty list means every column is a tab stop. Indices outside the list also read true.
  if (Index < 0 || static_cast<std::size_t>(Index) >= tabStops_.size()) return true;
  return tabStops_[static_cast<std::size_t>(Index)];
}

void TCustomGrid::SetTabStops(Integer Index, bool Value) {
  CheckIndex(Index, colCount_);
  // The list is made only when the first column is taken out of the tab order.
  if (tabStops_.empty()) {
    if (Value) return;
    tabStops_.assign(static_cast<std::size_t>(colCount_), true);
  }
  tabStops_[static_cast<std::size_t>(Index)] = Value;
}

void TCustomGrid::SetGridLineWidth(Integer Value) {
  Value = std::max(0, Value);
  if (Value == gridLineWidth_) return;
  gridLineWidth_ = Value;
  SizeChanged(colCount_, rowCount_);
}

// ---- Counts ------------------------------------------------------------------------------

void TCustomGrid::SetColCount(Integer Value) {
  // At least one column always remains. UpdateText first writes the open editor's text back, while
  // its cell still exists.
  Value = std::max(1, Value);
  if (Value == colCount_) return;
  UpdateText();
  const Integer oldCols = colCount_, oldRows = rowCount_;
  // At least one scrolling column is kept. For example, with fixedCols_ 3 and a new count of 2,
  // fixedCols_ becomes 1.
  if (Value <= fixedCols_) fixedCols_ = Value - 1;
  colCount_ = Value;
  ResizeExtents(colWidths_, Value);
  // New columns are tab stops, matching what an empty list reads.
  if (!tabStops_.empty()) tabStops_.resize(static_cast<std::size_t>(Value), true);
  SizeChanged(oldCols, oldRows);
  // The hook receives the counts from before the change; SizeChanged has already clamped the cells
  // and the view.
  GridSizeUpdated(oldCols, oldRows);
}

void TCustomGrid::SetRowCount(Integer Value) {
  Value = std::max(1, Value);
  if (Value == rowCount_) return;
  UpdateText();
  const Integer oldCols = colCount_, oldRows = rowCount_;
  // As with columns, one scrolling row is always kept, and the height sequence grows with -1
  // (default) entries.
  if (Value <= fixedRows_) fixedRows_ = Value - 1;
  rowCount_ = Value;
  if (rowHeights_) rowHeights_->Resize(Value, -1);
  SizeChanged(oldCols, oldRows);
  GridSizeUpdated(oldCols, oldRows);
}

void TCustomGrid::SetFixedCols(Integer Value) {
  // At least one non-fixed column must remain. Any accepted change sends the current cell, the
  // anchor and the view back to the first scrolling cell.
  if (Value < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  if (Value >= colCount_) throw EInvalidGridOperation(GridConsts::SFixedColTooBig);
  if (Value == fixedCols_) return;
  fixedCols_ = Value;
  ResetToFirstScrollingCell();
}

void TCustomGrid::SetFixedRows(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  if (Value >= rowCount_) throw EInvalidGridOperation(GridConsts::SFixedRowTooBig);
  if (Value == fixedRows_) return;
  fixedRows_ = Value;
  ResetToFirstScrollingCell();
}

void TCustomGrid::ResetToFirstScrollingCell() {
  // The editor is hidden first, which writes its text back to the cell it was on.
  if (editorMode_) HideEditor();
  const TGridCoord oldTopLeft = topLeft_;
  topLeft_ = current_ = anchor_ = {fixedCols_, fixedRows_};
  UpdateScrollRange();
  InvalidateGrid();
  // TopLeftMoved fires only when the view actually changed.
  if (!(topLeft_ == oldTopLeft)) TopLeftMoved();
  if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
}

// After a change of counts or sizes: the cells stay within the counts, the
// view within its limits, the bars and the editor follow.
void TCustomGrid::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  // The editor is hidden if its cell fell outside the counts. The current cell and the anchor are
  // then pulled inside; for example, a row count going from 10 to 4 moves current_.Y from 7 to 3.
  if (editorLoaded_ && (inplaceCol_ >= colCount_ || inplaceRow_ >= rowCount_)) HideEditor();
  current_.X = std::min(current_.X, colCount_ - 1);
  current_.Y = std::min(current_.Y, rowCount_ - 1);
  anchor_.X = std::min(anchor_.X, colCount_ - 1);
  anchor_.Y = std::min(anchor_.Y, rowCount_ - 1);
  (void)OldColCount;
  (void)OldRowCount;
  UpdateScrollRange();
  ClampTopLeft();
  InvalidateGrid();
  PlaceEditor();
}

// ---- Options and looks -------------------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions Value) {
  // Row select and an always-shown editor exclude each other; row select wins.
  if (Value.Contains(goRowSelect)) Value -= goAlwaysShowEditor;
  if (Value == options_) return;
  const TGridOptions old = options_;
  options_ = Value;
  // On entering row select, the anchor takes the current row, so the selection is that row alone.
  if (Value.Contains(goRowSelect) && !old.Contains(goRowSelect)) anchor_.Y = current_.Y;
  const TGridOptions lines{goVertLine, goHorzLine};
  // Only a change to the grid-line options alters the scroll range, the view limits and the
  // editor's rectangle here; other options only repaint.
  if (!((old * lines) == (Value * lines))) {
    UpdateScrollRange();
    ClampTopLeft();
    PlaceEditor();
  }
  InvalidateGrid();
  if (Value.Contains(goAlwaysShowEditor) && !old.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == fixedColor_) return;
  fixedColor_ = Value;
  InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  // This tells whether style s shows the bar identified by SB_HORZ or SB_VERT.
  auto has = [](TScrollStyle s, int bar) {
    return s == TScrollStyle::ssBoth || (bar == SB_HORZ ? s == TScrollStyle::ssHorizontal : s == TScrollStyle::ssVertical);
  };
  const TScrollStyle old = scrollBars_;
  scrollBars_ = Value;
  // Bars that the new style drops are hidden explicitly. UpdateScrollRange then runs for the new
  // style.
  if (HandleAllocated())
    for (int bar : {SB_HORZ, SB_VERT})
      if (has(old, bar) && !has(Value, bar)) ShowScrollBar(Handle(), bar, FALSE);
  UpdateScrollRange();
  ClampTopLeft();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  // The border is set in CreateParams, so the window must be recreated for the change to show.
  RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  InvalidateGrid();
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  if (borderStyle_ == TBorderStyle::bsSingle) {
    // A single border becomes a 3D client edge under Ctl3D, and a plain window border otherwise.
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollRange();
}

void TCustomGrid::DestroyWnd() {
  // Mouse capture modes and the timer are ended while the window still exists.
  CancelMode();
  StopTimer();
  TCustomControl::DestroyWnd();
}

void TCustomGrid::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Only a bordered grid depends on Ctl3D, through CreateParams.
  if (borderStyle_ == TBorderStyle::bsSingle) RecreateWnd();
}

// ColWidths and RowHeights stream as lists of sizes, written only while
// SaveCellExtents is on and some size differs from the default.
void TCustomGrid::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // The reader collects a list into pending. While the component is loading it stops there and
  // leaves the list for Loaded. Otherwise it applies the sizes at once through the setters,
  // stopping at the count. The writer writes the effective size of every column or row, so -1
  // entries are written as the default. A property is written only with saveCellExtents_ on and
  // its list made.
  auto define = [&](const char16_t* name, bool own, std::vector<Integer>& pending, bool columns) {
    Filer->DefineProperty(
        name,
        [this, &pending, columns](TReader* r) {
          pending.clear();
          r->ReadListBegin();
          while (!r->EndOfList()) pending.push_back(r->ReadInteger());
          r->ReadListEnd();
          if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
          // Moved and then cleared, so pending is surely empty before the setters run.
          std::vector<Integer> now = std::move(pending);
          pending.clear();
          for (std::size_t i = 0; i < now.size(); ++i) {
            if (static_cast<Integer>(i) >= (columns ? colCount_ : rowCount_)) break;
            if (columns) SetColWidths(static_cast<Integer>(i), now[i]);
            else SetRowHeights(static_cast<Integer>(i), now[i]);
          }
        },
        [this, columns](TWriter* w) {
          w->WriteListBegin();
          for (Integer i = 0; i < (columns ? colCount_ : rowCount_); ++i)
            w->WriteInteger(columns ? ColWidths(i) : RowHeights(i));
          w->WriteListEnd();
        },
        saveCellExtents_ && own);
  };
  define(u"ColWidths", !colWidths_.empty(), pendingColWidths_, true);
  define(u"RowHeights", rowHeights_ != nullptr, pendingRowHeights_, false);
}

// ---- Current cell and selection -----------------------------------------------------------

TGridRect TCustomGrid::Selection() const {
  // This is the rectangle spanned by the current cell and the anchor, whichever corner each holds.
  // Row select widens it to every non-fixed column.
  TGridRect r{std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
              std::max(current_.Y, anchor_.Y)};
  if (options_.Contains(goRowSelect)) {
    r.Left = fixedCols_;
    r.Right = colCount_ - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  const TGridRect old = Selection();
  auto clampTo = [](Integer v, Integer count) { return std::clamp(v, 0, count - 1); };
  // The corners are clamped to 0..count - 1, so fixed cells can be included. Left/Top becomes the
  // anchor and Right/Bottom the current cell. For example, Value {-2, 1, 99, 3} with 5 columns
  // gives anchor (0, 1) and current (4, 3). AllowSelectCell is not consulted.
  const TGridCoord topLeft{clampTo(Value.Left, colCount_), clampTo(Value.Top, rowCount_)};
  const TGridCoord bottomRight{clampTo(Value.Right, colCount_), clampTo(Value.Bottom, rowCount_)};
  const bool moves = !(bottomRight == current_);
  // When the current cell moves under an open editor, an always-shown editor writes its text back
  // and stays; otherwise the editor is hidden.
  if (moves && editorMode_) {
    if (options_.Contains(goAlwaysShowEditor)) UpdateText();
    else HideEditor();
  }
  anchor_ = topLeft;
  current_ = bottomRight;
  // Both the old and the new selection are repainted, so cells that left the selection lose their
  // highlight.
  InvalidateRect(old);
  InvalidateRect(Selection());
  if (moves && editorMode_) UpdateEdit(true);
}

void TCustomGrid::SetCol(Integer Value) {
  CheckIndex(Value, colCount_);
  // The move goes through FocusCell, so it scrolls the cell into view and calls Click.
  if (Value != current_.X) FocusCell(Value, current_.Y, true);
}

void TCustomGrid::SetRow(Integer Value) {
  CheckIndex(Value, rowCount_);
  if (Value != current_.Y) FocusCell(current_.X, Value, true);
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  // Unlike FocusCell, this does not call Click, and it scrolls only when Show is set.
  MoveCurrent(ACol, ARow, MoveAnchor, Show, false);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  MoveCurrent(ACol, ARow, MoveAnchor, true, true);
}

// The one path of every move of the current cell. Nothing changes until
// AllowSelectCell agreed and the open editor wrote its text back, so that
// an exception in either leaves the cell where it was.
bool TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show, bool DoClick) {
  CheckIndex(ACol, colCount_);
  CheckIndex(ARow, rowCount_);
  // If the cell is refused, false is returned and nothing has changed.
  if (!AllowSelectCell(ACol, ARow)) return false;
  const TGridRect oldSel = Selection();
  const bool moves = !(current_ == TGridCoord{ACol, ARow});
  if (moves && editorMode_) {
    if (options_.Contains(goAlwaysShowEditor)) UpdateText();
    else HideEditor();
  }
  current_ = {ACol, ARow};
  // The anchor stays behind only when MoveAnchor is off and range selection is allowed; that is
  // how a range is extended.
  if (MoveAnchor || !options_.Contains(goRangeSelect)) anchor_ = current_;
  if (Show) ClampInView(current_);
  InvalidateRect(oldSel);
  InvalidateRect(Selection());
  // The editor reloads on its new cell.
  if (moves && editorMode_) UpdateEdit(true);
  if (DoClick) Click();
  return true;
}

bool TCustomGrid::AllowSelectCell(Integer, Integer) { return true; }

void TCustomGrid::InvalidateSelection() { InvalidateRect(Selection()); }

// ---- Moving rows and columns ----------------------------------------------------------------

namespace {
template <class V>
void MoveEntry(V& list, Integer From, Integer To) {
  if (list.empty()) return;
  auto first = list.begin();
  if (From < To) std::rotate(first + From, first + From + 1, first + To + 1);
  else std::rotate(first + To, first + From, first + From + 1);
}

// Where an index ends up when the entry at From moves to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
  // For example, with From 1 and To 3: index 1 becomes 3, 2 becomes 1, 3 becomes 2, and 0 stays.
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}
}  // namespace

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  // Only widths, tab stops and the cell coordinates follow the column; ColumnWasMoved is called
  // last with both indices.
  CheckIndex(FromIndex, colCount_);
  CheckIndex(ToIndex, colCount_);
  if (FromIndex == ToIndex) return;
  UpdateText();
  MoveEntry(colWidths_, FromIndex, ToIndex);
  MoveEntry(tabStops_, FromIndex, ToIndex);
  current_.X = MovedIndex(current_.X, FromIndex, ToIndex);
  anchor_.X = MovedIndex(anchor_.X, FromIndex, ToIndex);
  if (editorLoaded_) inplaceCol_ = MovedIndex(inplaceCol_, FromIndex, ToIndex);
  InvalidateGrid();
  PlaceEditor();
  ColumnWasMoved(FromIndex, ToIndex);
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  CheckIndex(FromIndex, rowCount_);
  CheckIndex(ToIndex, rowCount_);
  if (FromIndex == ToIndex) return;
  UpdateText();
  // Heights move as a block of one row.
  if (rowHeights_) rowHeights_->MoveBlock(FromIndex, 1, ToIndex);
  current_.Y = MovedIndex(current_.Y, FromIndex, ToIndex);
  anchor_.Y = MovedIndex(anchor_.Y, FromIndex, ToIndex);
  if (editorLoaded_) inplaceRow_ = MovedIndex(inplaceRow_, FromIndex, ToIndex);
  InvalidateGrid();
  PlaceEditor();
  RowWasMoved(FromIndex, ToIndex);
}

void TCustomGrid::MoveRows(Integer FromIndex, Integer Count, Integer ToIndex) {
  MoveRowBlock(FromIndex, Count, ToIndex, false);
}

void TCustomGrid::RearrangeRows(Integer FromIndex, Integer Count, Integer ToIndex) {
  MoveRowBlock(FromIndex, Count, ToIndex, true);
}

void TCustomGrid::MoveRowBlock(Integer FromIndex, Integer Count, Integer ToIndex, bool KeepCurrent) {
  // The block and the span it moves to must both lie in 0..rowCount_ - 1. With KeepCurrent
  // (RearrangeRows), the current cell, the anchor and the editor keep their row indices and so now
  // name whatever rows moved there.
  if (Count < 1) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  CheckIndex(FromIndex, rowCount_);
  CheckIndex(FromIndex + Count - 1, rowCount_);
  CheckIndex(ToIndex, rowCount_);
  CheckIndex(ToIndex + Count - 1, rowCount_);
  if (FromIndex == ToIndex) return;
  UpdateText();
  if (rowHeights_) rowHeights_->MoveBlock(FromIndex, Count, ToIndex);
  if (!KeepCurrent) {
    // Where an index ends up: the block's rows go with it, the others close
    // the gap it leaves and open the one it takes.
    auto moved = [&](Integer i) {
      // For example, with From 2, Count 3 and To 5: row 3 goes to 6, row 6 goes back to 3, row 8
      // stays at 8, and row 0 stays. With From 5, Count 2 and To 1, row 1 goes to 3.
      if (i >= FromIndex && i < FromIndex + Count) return ToIndex + (i - FromIndex);
      if (i >= FromIndex + Count) i -= Count;
      return i >= ToIndex ? i + Count : i;
    };
    current_.Y = moved(current_.Y);
    anchor_.Y = moved(anchor_.Y);
    if (editorLoaded_) inplaceRow_ = moved(inplaceRow_);
  }
  InvalidateGrid();
  PlaceEditor();
  RowsWereMoved(FromIndex, Count, ToIndex);
}

void TCustomGrid::ExchangeRows(Integer Index1, Integer Index2) {
  // Only the heights trade places here; the current cell and the anchor keep their row indices.
  // RowsWereExchanged comes last.
  CheckIndex(Index1, rowCount_);
  CheckIndex(Index2, rowCount_);
  if (Index1 == Index2) return;
  UpdateText();
  if (rowHeights_) {
    // Stored -1 entries are swapped as they are, so a default height stays default on its new row.
    const Integer h = rowHeights_->Get(Index1);
    rowHeights_->Set(Index1, rowHeights_->Get(Index2));
    rowHeights_->Set(Index2, h);
  }
  InvalidateGrid();
  PlaceEditor();
  RowsWereExchanged(Index1, Index2);
}

void TCustomGrid::PermuteRows(const std::vector<Integer>& Source) {
  const auto n = static_cast<Integer>(Source.size());
  // Source may cover only the first rows. An identity permutation returns before anything else,
  // UpdateText included. Current cell indices are not remapped.
  if (n > rowCount_) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  bool identity = true;
  for (Integer i = 0; i < n && identity; ++i) identity = Source[static_cast<std::size_t>(i)] == i;
  if (identity) return;
  UpdateText();
  if (rowHeights_) rowHeights_->Permute(Source);
  InvalidateGrid();
  PlaceEditor();
  RowsWerePermuted(Source);
}

void TCustomGrid::DeleteRow(Integer ARow) {
  // The row is moved to the end and the count is cut by one. The qualified call runs this class's
  // MoveRow even when a derived class overrides it; RowWasMoved is still called. With a single
  // row, MoveRow returns at once and SetRowCount clamps back to 1, so nothing changes.
  TCustomGrid::MoveRow(ARow, rowCount_ - 1);
  SetRowCount(rowCount_ - 1);
}

void TCustomGrid::DeleteColumn(Integer ACol) {
  // This works the same way as DeleteRow, for columns.
  TCustomGrid::MoveColumn(ACol, colCount_ - 1);
  SetColCount(colCount_ - 1);
}

// The empty hooks below are called after the matching change, for derived grids that keep cells to
// follow it.
void TCustomGrid::ColumnWasMoved(Integer, Integer) {}
void TCustomGrid::RowWasMoved(Integer, Integer) {}
void TCustomGrid::RowsWereMoved(Integer, Integer, Integer) {}
void TCustomGrid::RowsWereExchanged(Integer, Integer) {}
void TCustomGrid::RowsWerePermuted(const std::vector<Integer>&) {}
void TCustomGrid::GridSizeUpdated(Integer, Integer) {}
void TCustomGrid::ColumnWidthsUpdated() {}
void TCustomGrid::RowHeightsUpdated() {}
void TCustomGrid::TopLeftMoved() {}

// ---- Editor hosting -------------------------------------------------------------------------

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// The editor hooks below give a grid with no cells of its own empty texts, no mask, no limit, and
// every key and cell accepted.
String TCustomGrid::GetEditText(Integer, Integer) { return String(); }
void TCustomGrid::SetEditText(Integer, Integer, const String&) {}
String TCustomGrid::GetEditMask(Integer, Integer) { return String(); }
Integer TCustomGrid::GetEditorLimit() { return 0; }
bool TCustomGrid::AcceptsEditorKey(Char) { return true; }
bool TCustomGrid::CanModifyCell() { return true; }

bool TCustomGrid::IsActiveControl() {
  // The grid counts as active when it or one of its child windows, such as the editor, has the
  // focus, or when it is its form's active control.
  if (HandleAllocated()) {
    HWND focus = GetFocus();
    if (focus && (focus == Handle() || IsChild(Handle(), focus))) return true;
  }
  TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

bool TCustomGrid::CanShowEditor() {
  // Editing must be on and row select off. editorMode_ must be set and the window made, and the
  // grid must not be designing. The grid must also be active, unless the editor is always shown.
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ && HandleAllocated() &&
         !ComponentState().Contains(TComponentStateItem::csDesigning) &&
         (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value) ShowEditor();
  else HideEditor();
}

void TCustomGrid::ShowEditor() {
  // editorMode_ stays set even when UpdateEdit cannot show the editor now, so later cell moves try
  // again.
  editorMode_ = true;
  UpdateEdit(false);
}

void TCustomGrid::HideEditor() {
  editorMode_ = false;
  // If writing back throws, editorMode_ is restored and the editor stays open with its text.
  try {
    UpdateText();
  } catch (...) {
    editorMode_ = true;
    throw;
  }
  HideEditWindow();
  editorLoaded_ = false;
  inplaceCol_ = inplaceRow_ = -1;
}

void TCustomGrid::ShowEditorChar(Char Ch) {
  // The editor counts as open only when it is loaded, visible and on the current cell.
  const bool open = editorMode_ && editorLoaded_ && inplaceEdit_ && inplaceEdit_->Visible() &&
                    inplaceCol_ == current_.X && inplaceRow_ == current_.Y;
  if (!open) {
    // The editor is opened and its text selected, so the typed character replaces it.
    ShowEditor();
    if (!inplaceEdit_ || !editorLoaded_ || !inplaceEdit_->Visible()) return;
    // The typed character replaces the loaded text through the editor's
    // own character handling, so its rules still apply.
    inplaceEdit_->SelectAll();
  }
  SendMessageW(inplaceEdit_->Handle(), WM_CHAR, Ch, 0);
}

void TCustomGrid::InvalidateEditor() {
  if (editorMode_ && editorLoaded_) UpdateEdit(true);
}

// Creates (once), loads, places, shows and focuses the editor, in that order.
void TCustomGrid::UpdateEdit(bool Reload) {
  if (!CanShowEditor()) return;
  // The editor is made once, registered so that its removal reaches Notification, and parented to
  // the grid.
  if (!inplaceEdit_) {
    inplaceEdit_ = CreateEditor();
    inplaceEdit_->FreeNotification(this);
    inplaceEdit_->SetParent(this);
  }
  // A reload happens when it is asked for, when nothing is loaded, or when the editor was loaded
  // for another cell.
  if (Reload || !editorLoaded_ || inplaceCol_ != current_.X || inplaceRow_ != current_.Y) {
    inplaceCol_ = current_.X;
    inplaceRow_ = current_.Y;
    // UpdateText returns at once while loadingEditor_ is set or editorLoaded_ is false, so text
    // set during the load is not written back as an edit.
    editorLoaded_ = false;
    {
      TFlagScope loading(loadingEditor_);
      inplaceEdit_->LoadCellContents();
    }
    editorLoaded_ = true;
    // The text as loaded is kept in loadedText_.
    loadedText_ = inplaceEdit_->Text();
    inplaceEdit_->SelectAll();
  }
  PlaceEditor();
  // The editor takes the focus only if the grid has it.
  if (Focused() && inplaceEdit_->Visible()) inplaceEdit_->SetFocus();
}

// Puts the loaded editor on its cell, or hides it while the cell is off
// screen.
void TCustomGrid::PlaceEditor() {
  if (!inplaceEdit_ || !editorLoaded_ || !HandleAllocated()) return;
  TRect r = CellRect(inplaceCol_, inplaceRow_);
  // An empty rectangle from CellRect means the cell is off screen, so the editor is hidden but
  // stays loaded.
  if (r.Right <= r.Left || r.Bottom <= r.Top) {
    HideEditWindow();
    return;
  }
  // The rectangle is mirrored for right-to-left layout. For example, with a client width of 300, a
  // cell from 10 to 60 becomes 240 to 290.
  if (UseRightToLeftAlignment()) r = TRect{ClientWidth() - r.Right, r.Top, ClientWidth() - r.Left, r.Bottom};
  inplaceEdit_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  inplaceEdit_->PlaceEditWindow();
  // Showing the editor repaints the cell it covers.
  if (!inplaceEdit_->Visible()) {
    inplaceEdit_->Show();
    InvalidateCell(inplaceCol_, inplaceRow_);
  }
}

void TCustomGrid::HideEditWindow() {
  if (!inplaceEdit_ || !inplaceEdit_->Visible()) return;
  // The focus is handed back to the grid before the editor hides, so it is not lost with the
  // hidden window.
  if (inplaceEdit_->Focused() && HandleAllocated()) ::SetFocus(Handle());
  inplaceEdit_->Hide();
  if (editorLoaded_) InvalidateCell(inplaceCol_, inplaceRow_);
}

// Writes the editor's text to the cell it was loaded for.
void TCustomGrid::UpdateText() {
  // Nothing is written with no editor, nothing loaded, or during a load. The text goes to the cell
  // the editor was loaded for, which can differ from current_ during a move.
  if (!inplaceEdit_ || !editorLoaded_ || loadingEditor_) return;
  SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->Text());
}
