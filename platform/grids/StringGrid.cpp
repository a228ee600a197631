// TDrawGrid (events for the grid's hooks) and TStringGrid (texts and
// objects per cell).
#include "platform/grids/CellStore.h"
#include "platform/grids/Grids.h"

// ---- TDrawGrid ------------------------------------------------------------------------------

bool TDrawGrid::AllowSelectCell(Integer ACol, Integer ARow) {
  // Selection is allowed unless the handler sets the flag to false.
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (!OnDrawCell) return;
  // The handler receives a copy of the rectangle, so changes it makes to the rectangle do not
  // reach the caller.
  TRect r = ARect;
  OnDrawCell(this, ACol, ARow, r, AState);
}

String TDrawGrid::GetEditMask(Integer ACol, Integer ARow) {
  // The inherited mask comes first, and the handler may replace it.
  String mask = TCustomGrid::GetEditMask(ACol, ARow);
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
  return mask;
}

void TDrawGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowWasMoved(Integer FromIndex, Integer ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ---- TStringGrid ----------------------------------------------------------------------------

// A row as a list: one line per column 0..ColCount - 1.
class TStringGrid::TRowStrings : public TStrings {
 public:
  // A view of one row that holds no strings: reads and writes go to the grid, so its count follows
  // ColCount.
  TRowStrings(TStringGrid* Grid, Integer Row) : grid_(Grid), row_(Row) {}
  void Assign(TPersistent* Source) override {
    // Assigning from a TStrings goes through SetRows, so columns beyond the source's count are
    // blanked.
    if (auto* s = DynCast<TStrings>(Source)) grid_->SetRows(row_, s);
    else TStrings::Assign(Source);
  }
  void Clear() override {
    // Empties each cell and drops its object, but the count stays at ColCount.
    for (Integer c = 0; c < grid_->ColCount(); ++c) {
      grid_->SetCells(c, row_, String());
      grid_->SetObjects(c, row_, nullptr);
    }
  }
  // A row's length is fixed by ColCount, so lines can be neither deleted nor inserted.
  void Delete(Integer) override { throw EInvalidGridOperation(GridConsts::SIndexOutOfRange); }
  void Insert(Integer, const String&) override { throw EInvalidGridOperation(GridConsts::SIndexOutOfRange); }

 protected:
  String Get(Integer Index) const override { return grid_->Cells(Index, row_); }
  Integer GetCount() const override { return grid_->ColCount(); }
  TObject* GetObject(Integer Index) const override { return grid_->Objects(Index, row_); }
  void Put(Integer Index, const String& S) override { grid_->SetCells(Index, row_, S); }
  void PutObject(Integer Index, TObject* AObject) override { grid_->SetObjects(Index, row_, AObject); }

 private:
  TStringGrid* grid_;
  Integer row_;
};

// The destructor is defaulted in this file, where TCellStore is a complete type, as
// std::unique_ptr requires.
TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner), store_(std::make_unique<grids::TCellStore>()) {}

TStringGrid::~TStringGrid() = default;

String TStringGrid::Cells(Integer ACol, Integer ARow) const { return store_->Text(ACol, ARow); }

const String& TStringGrid::CellsRef(Integer ACol, Integer ARow) const { return store_->TextRef(ACol, ARow); }

std::span<const String> TStringGrid::CellsRun(Integer ACol, Integer ARow) const { return store_->TextRun(ACol, ARow); }

TObject* TStringGrid::Objects(Integer ACol, Integer ARow) const { return store_->Object(ACol, ARow); }

bool TStringGrid::ColumnHadObjects(Integer ACol) const { return store_->HadObjects(ACol); }

void TStringGrid::SetCells(Integer ACol, Integer ARow, const String& Value) {
  // Only negative indices throw; cells beyond the current counts are still stored.
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  store_->SetText(ACol, ARow, Value);
  // A cell beyond the counts is never on screen.
  if (HandleAllocated() && ACol < ColCount() && ARow < RowCount()) InvalidateCell(ACol, ARow);
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  // Setting an object triggers no repaint, since the default drawing below shows only text.
  store_->SetObject(ACol, ARow, Value);
}

TStrings* TStringGrid::Rows(Integer ARow) {
  if (ARow < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  // One list per row is created on first request and kept in rowLists_, which owns it. Later calls
  // return the same object.
  std::unique_ptr<TRowStrings>& list = rowLists_[ARow];
  if (!list) list = std::make_unique<TRowStrings>(this, ARow);
  return list.get();
}

void TStringGrid::SetRows(Integer ARow, TStrings* Value) {
  if (ARow < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  // Columns past Value's count, or all columns when Value is null, are cleared, and lines beyond
  // ColCount are ignored. With ColCount 3 and a two-line Value, column 2 becomes empty.
  for (Integer c = 0; c < ColCount(); ++c) {
    const bool given = Value && c < Value->Count();
    SetCells(c, ARow, given ? Value->Strings(c) : String());
    SetObjects(c, ARow, given ? Value->Objects(c) : nullptr);
  }
}

// The in-place editor reads and writes the cell text directly.
String TStringGrid::GetEditText(Integer ACol, Integer ARow) { return Cells(ACol, ARow); }

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) { SetCells(ACol, ARow, Value); }

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // With DefaultDrawing the text is drawn inset 2 pixels. OnDrawCell then runs and can paint over
  // it.
  if (TCustomGrid::DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  // The stored contents are moved before the event fires, so the handler sees cells at their new
  // places.
  store_->MoveColumns(FromIndex, 1, ToIndex);
  TDrawGrid::ColumnWasMoved(FromIndex, ToIndex);
}

void TStringGrid::RowWasMoved(Integer FromIndex, Integer ToIndex) {
  store_->MoveRows(FromIndex, 1, ToIndex);
  TDrawGrid::RowWasMoved(FromIndex, ToIndex);
}

void TStringGrid::MoveStoredColumns(Integer FromIndex, Integer Count, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || Count < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  store_->MoveColumns(FromIndex, Count, ToIndex);
}

void TStringGrid::ClearStoredRows(Integer FromRow, Integer Count) {
  if (FromRow < 0 || Count < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  store_->ClearRows(FromRow, Count);
}

void TStringGrid::RowsWereMoved(Integer FromIndex, Integer Count, Integer ToIndex) {
  store_->MoveRows(FromIndex, Count, ToIndex);
  TDrawGrid::RowsWereMoved(FromIndex, Count, ToIndex);
}

void TStringGrid::RowsWerePermuted(const std::vector<Integer>& Source) {
  store_->PermuteRows(Source);
  TDrawGrid::RowsWerePermuted(Source);
}

std::vector<Integer> TStringGrid::ParkStoredRows(Integer FromRow, Integer Count, Integer Cols) {
  if (FromRow < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  return store_->ParkRows(FromRow, Count, Cols);
}

void TStringGrid::UnparkStoredRows(const std::vector<Integer>& Rows, const std::vector<Integer>& Places) {
  // Every row is checked before any is unparked, so a negative index throws with the store
  // unchanged.
  for (Integer r : Rows)
    if (r < 0) throw EInvalidGridOperation(GridConsts::SIndexOutOfRange);
  store_->UnparkRows(Rows, Places);
}

String TStringGrid::TakeParkedText(Integer ACol, Integer APlace) { return store_->TakeParkedText(ACol, APlace); }

TObject* TStringGrid::ParkedObject(Integer ACol, Integer APlace) const { return store_->ParkedObject(ACol, APlace); }

void TStringGrid::ReleaseParked(const std::vector<Integer>& Places) { store_->ReleaseParked(Places); }

void TStringGrid::RowsWereExchanged(Integer Index1, Integer Index2) {
  // The stored rows are swapped before the inherited call, keeping the same order as the other
  // move handlers.
  store_->ExchangeRows(Index1, Index2);
  TDrawGrid::RowsWereExchanged(Index1, Index2);
}
