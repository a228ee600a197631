// TBaseGrid: cell records, merged areas, cell access and keys.
#include "gridlib/core/BaseGrid.h"

#include <algorithm>

#include "gridlib/render/VynUtil.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/Windows.h"

namespace {

// Raised by CheckCellIndex for a negative index and by MergeCells for a block beyond the store.
[[noreturn]] void RaiseIndexError() { throw EInvalidGridOperation(u"Grid index out of range"); }

}  // namespace

// ---- TCellProperties ----------------------------------------------------------

TCellProperties::TCellProperties(TBaseGrid* AOwnerGrid, Integer ACol, Integer ARow)
    : FOwnerGrid(AOwnerGrid), FOwnerCol(ACol), FOwnerRow(ARow) {}

// A source that is not a TCellProperties is ignored without calling the inherited Assign. The
// owner column and row are copied, so a repainting setter on the target afterwards repaints the
// source's coordinates in the target's own grid.
void TCellProperties::Assign(TPersistent* Source) {
  auto* s = DynCast<TCellProperties>(Source);
  if (!s) return;
  FIsBaseCell = s->FIsBaseCell;
  FCellSpanX = s->FCellSpanX;
  FCellSpanY = s->FCellSpanY;
  FOwnerRow = s->FOwnerRow;
  FOwnerCol = s->FOwnerCol;
  FAlignment = s->FAlignment;
  FBorderColor = s->FBorderColor;
  FBorderWidth = s->FBorderWidth;
  FBrushColor = s->FBrushColor;
  FBrushStyle = s->FBrushStyle;
  FFontColor = s->FFontColor;
  FFontStyle = s->FFontStyle;
  FFontName = s->FFontName;
  FFontSize = s->FFontSize;
  FReadOnly = s->FReadOnly;
  FEditor = s->FEditor;
  FVAlignment = s->FVAlignment;
  FWordWrap = s->FWordWrap;
  FNodeLevel = s->FNodeLevel;
  FControl = s->FControl;
}

// A record without a grid repaints nothing. Only the four setters below repaint; the record's
// inline setters only store.
void TCellProperties::RepaintOwnerCell() {
  if (FOwnerGrid) FOwnerGrid->RepaintCell(FOwnerCol, FOwnerRow);
}

void TCellProperties::SetBrushColor(TColor V) {
  FBrushColor = V;
  RepaintOwnerCell();
}

void TCellProperties::SetBrushColorTo(TColor V) {
  FBrushColorTo = V;
  RepaintOwnerCell();
}

void TCellProperties::SetVAlignment(TVAlignment V) {
  FVAlignment = V;
  RepaintOwnerCell();
}

void TCellProperties::SetWordWrap(bool V) {
  FWordWrap = V;
  RepaintOwnerCell();
}

// ---- Undo and redo --------------------------------------------------------------

void TUndoRedoItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TUndoRedoItem>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  Row = s->Row;
  Col = s->Col;
  Value = s->Value;
  OrigValue = s->OrigValue;
  SequenceStart = s->SequenceStart;
  SequenceStop = s->SequenceStop;
}

// The component owns the item collection and frees it in its destructor.
TVynGridUndoRedo::TVynGridUndoRedo(TComponent* AOwner) : TComponent(AOwner), FItems(new TUndoRedoCollection) {}

// The grid's link to this component is cleared first, so the grid is not left holding a pointer to
// it.
TVynGridUndoRedo::~TVynGridUndoRedo() {
  if (FGrid) FGrid->SetUndoRedo(nullptr);
  FItems->Free();
}

// Each link is watched through free notifications so that Notification can drop FGrid when the
// grid goes away; the old grid's watch is removed first.
void TVynGridUndoRedo::SetGrid(TBaseGrid* Value) {
  if (FGrid == Value) return;
  if (FGrid) RemoveFreeNotification(FGrid);
  FGrid = Value;
  if (FGrid) FreeNotification(FGrid);
}

void TVynGridUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FGrid) FGrid = nullptr;
}

// MaxLevel 0 means no limit. Example: with MaxLevel 3, three items and Level 3, item 0 is deleted
// and Level becomes 2; the new item is then added and Level is 3 again, so the new item is the
// next to undo.
void TVynGridUndoRedo::RegisterChange(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue) {
  if (FMaxLevel > 0 && FItems->Count() >= FMaxLevel) {
    FItems->Delete(0);
    // The trimmed item was applied (or undone); the level follows the list.
    FLevel = std::clamp(FLevel - 1, 0, FItems->Count());
  }
  TUndoRedoItem* item = FItems->Add();
  item->Col = ACol;
  item->Row = ARow;
  item->Value = NewValue;
  item->OrigValue = OldValue;
  FLevel = FItems->Count();
}

// Markers carry column and row -1 and are appended without the MaxLevel trim; Restore and Reapply
// skip them.
void TVynGridUndoRedo::AppendMarker(bool Start) {
  TUndoRedoItem* item = FItems->Add();
  item->Col = -1;
  item->Row = -1;
  item->SequenceStart = Start;
  item->SequenceStop = !Start;
  FLevel = FItems->Count();
}

void TVynGridUndoRedo::StartSequence() { AppendMarker(true); }
void TVynGridUndoRedo::StopSequence() { AppendMarker(false); }

// OnUndo receives the cell's current text and the text about to be restored. The value is written
// through SetCells, which goes through the base cell. The cursor then moves to the cell's
// displayed column and its row.
void TVynGridUndoRedo::Restore(TUndoRedoItem* Item) {
  if (Item->IsMarker()) return;
  if (OnUndo) OnUndo(this, FGrid, Item->Col, Item->Row, FGrid->Cells(Item->Col, Item->Row), Item->OrigValue);
  FGrid->SetCells(Item->Col, Item->Row, Item->OrigValue);
  FGrid->SetCol(FGrid->DisplColIndex(Item->Col));
  FGrid->SetRow(Item->Row);
}

// Mirrors Restore, using the text after the change and OnRedo.
void TVynGridUndoRedo::Reapply(TUndoRedoItem* Item) {
  if (Item->IsMarker()) return;
  if (OnRedo) OnRedo(this, FGrid, Item->Col, Item->Row, FGrid->Cells(Item->Col, Item->Row), Item->Value);
  FGrid->SetCells(Item->Col, Item->Row, Item->Value);
  FGrid->SetCol(FGrid->DisplColIndex(Item->Col));
  FGrid->SetRow(Item->Row);
}

// Level counts the applied items, and the item at Level - 1 is the next to undo. Example: with
// [Start, a, b, Stop] and Level 4, the stop marker drops Level to 3. Then b and a are restored
// (Level 3 down to 1), the start marker at index 0 ends the loop, and Level becomes 0, all in one
// call followed by a full invalidate.
void TVynGridUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || FLevel > FItems->Count()) return;
  TUndoRedoItem* last = FItems->Items(FLevel - 1);
  if (last->SequenceStop) {
    --FLevel;
    while (FLevel > 0 && !FItems->Items(FLevel - 1)->SequenceStart) {
      Restore(FItems->Items(FLevel - 1));
      --FLevel;
    }
    // Past the start marker; a sequence whose marker was trimmed stops at
    // the first item.
    if (FLevel > 0) --FLevel;
    FGrid->Invalidate();
  } else {
    // A single item, or an unpaired start marker that Restore skips, is undone on its own, and
    // only the current cell is repainted.
    Restore(last);
    FGrid->RepaintCell(FGrid->Col(), FGrid->Row());
    --FLevel;
  }
}

// Level is stepped first, so the item at Level - 1 is the one to redo. Example: with [Start, a, b,
// Stop] and Level 0, Level 1 finds Start and goes to 2. Then a and b are reapplied (Level 4), the
// stop marker at index 3 ends the loop, and the clamp keeps Level at 4. Without a stop marker the
// loop runs one past the count, and the clamp brings Level back to it.
void TVynGridUndoRedo::Redo() {
  if (!FGrid || FLevel >= FItems->Count() || FLevel < 0) return;
  ++FLevel;
  if (FItems->Items(FLevel - 1)->SequenceStart) {
    ++FLevel;
    while (FLevel <= FItems->Count() && !FItems->Items(FLevel - 1)->SequenceStop) {
      Reapply(FItems->Items(FLevel - 1));
      ++FLevel;
    }
    FLevel = std::min(FLevel, FItems->Count());
    FGrid->Invalidate();
  } else {
    Reapply(FItems->Items(FLevel - 1));
  }
}

void TVynGridUndoRedo::Reset() {
  FItems->Clear();
  FLevel = 0;
}

// ---- TBaseGrid: life -------------------------------------------------------------

TBaseGrid::TBaseGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  TCustomGrid::SetGridLineWidth(0);
  TCustomGrid::SetDefaultDrawing(false);
}

TBaseGrid::~TBaseGrid() {
  if (FUndoRedo) {
    TVynGridUndoRedo* u = FUndoRedo;
    FUndoRedo = nullptr;
    u->SetGrid(nullptr);
  }
  // Every record, in the store or beyond the counts or with its reference
  // dropped: each once, without scanning the cells.
  std::vector<const TObject*> left(records_.begin(), records_.end());
  // records_ is emptied before the frees, so a CellRecord lookup made while they run finds no
  // record.
  records_.clear();
  for (const TObject* o : left) FreeRecord(const_cast<TCellProperties*>(static_cast<const TCellProperties*>(o)));
}

// Drops the pointer when the linked undo component is destroyed.
void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TStringGrid::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FUndoRedo) FUndoRedo = nullptr;
}

// The grid and the undo component watch each other's destruction; the old component is unlinked
// only if it still points at this grid.
void TBaseGrid::SetUndoRedo(TVynGridUndoRedo* Value) {
  if (FUndoRedo == Value) return;
  if (FUndoRedo) {
    RemoveFreeNotification(FUndoRedo);
    if (FUndoRedo->Grid() == this) FUndoRedo->SetGrid(nullptr);
  }
  FUndoRedo = Value;
  if (FUndoRedo) {
    FreeNotification(FUndoRedo);
    FUndoRedo->SetGrid(this);
  }
}

// ---- Properties -----------------------------------------------------------------

void TBaseGrid::SetActiveRowShow(bool Value) {
  // Each of these setters repaints the whole grid; the ones with an equality check skip a repaint
  // that would change nothing.
  if (FActiveRowShow == Value) return;
  FActiveRowShow = Value;
  Invalidate();
}

void TBaseGrid::SetActiveRowColor(TColor Value) {
  if (FActiveRowColor == Value) return;
  FActiveRowColor = Value;
  Invalidate();
}

void TBaseGrid::SetGridLineWidth(Integer Value) {
  FGridLineWidth = Value;
  Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value) {
  FGridLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value) {
  FGridFixedLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetSelectionStyle(TGridSelectionStyle Value) {
  if (FSelectionStyle == Value) return;
  FSelectionStyle = Value;
  Invalidate();
}

// ---- Virtual slots: the base answers ---------------------------------------------

bool TBaseGrid::IsFixed(Integer, Integer) { return false; }
// The base answers are: no nodes, no cell borders, nothing done on text or last-row changes, and
// displayed columns equal to store columns; StoreColCount is ColCount.
Integer TBaseGrid::GetNodeIndent(Integer) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
void TBaseGrid::LastRowCellChanged() {}
void TBaseGrid::CellTextChanged(Integer, Integer) {}
bool TBaseGrid::HasCellBorders() { return false; }
Integer TBaseGrid::DisplColIndex(Integer ACol) { return ACol; }
Integer TBaseGrid::StoreColIndex(Integer ACol) { return ACol; }
Integer TBaseGrid::StoreColCount() { return ColCount(); }

void TBaseGrid::GetVisualProperties(Integer, Integer, TGridDrawState&, bool, bool, bool, TBrush*, TColor&, TColor&,
                                    TColor&, TFont*, TAlignment&, TVAlignment&, bool&, TCellGradientDirection&) {}

// Text comes from GetCell at the store column, so a covered cell shows its base cell's text. It is
// drawn on one line, centred both ways, over a transparent brush that is set back to solid
// afterwards.
void TBaseGrid::DrawCellContent(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState) {
  TRect r = ARect;
  const String text = GetCell(StoreColIndex(ACol), ARow);
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  DrawText(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// Both display hooks let the event replace the text in place; with no handler the stored text
// stays.
void TBaseGrid::GetDisplText(Integer ACol, Integer ARow, String& Value) {
  if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDisplWideText(Integer ACol, Integer ARow, WideString& Value) {
  if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDefaultCellStyle(Integer, Integer, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                    TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                    TVAlignment& VAlign, bool& WordWrap, TCellGradientDirection& GradientDirection) {
  // Uses the grid's font and colour, no gradient colours, left and top alignment and the grid's
  // WordWrap; GetCellProperties copies these into each new record.
  AFont->Assign(Font());
  ABrush->SetColor(Color());
  ColorTo = clNone;
  MirrorColor = clNone;
  MirrorColorTo = clNone;
  HAlign = TAlignment::taLeftJustify;
  VAlign = vtaTop;
  WordWrap = FWordWrap;
  GradientDirection = TCellGradientDirection::GradientVertical;
}

// ---- Cell records -------------------------------------------------------------------

void TBaseGrid::CheckCellIndex(Integer c, Integer r) const {
  if (c < 0 || r < 0) RaiseIndexError();
}

// FHasCellProps is set by the first record and is never cleared in this code, so until a record
// exists every lookup returns nil without touching the store.
TCellProperties* TBaseGrid::CellRecord(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || !FHasCellProps) return nullptr;
  TObject* o = GetObjectsDirect(ACol, ARow);
  // The registry is asked before the object is touched: a slot may hold
  // anything the platform store was given.
  if (!o || !records_.contains(o)) return nullptr;
  return static_cast<TCellProperties*>(o);
}

bool TBaseGrid::HasCellProperties(Integer c, Integer r) const { return CellRecord(c, r) != nullptr; }

// Each new record is registered in records_, which CellRecord checks before treating a slot as a
// record.
TCellProperties* TBaseGrid::NewRecord(Integer c, Integer r) {
  auto* p = Create<TCellProperties>(this, c, r);
  records_.insert(p);
  FHasCellProps = true;
  return p;
}

// The graphic is freed only when its class name is TCellGraphic; CellObject, CalcObject and
// Control are left alone.
void TBaseGrid::FreeRecord(TCellProperties* P) {
  TObject* g = P->GraphicObject();
  if (g && g->ClassName() == u"TCellGraphic") g->Free();
  P->Free();
}

// Returns the existing record, or builds one from GetDefaultCellStyle's answers through a
// temporary font and brush, which are freed on both the normal and the exception path. The record
// goes into the slot only after it is filled, and its spans stay -1, meaning not merged.
TCellProperties* TBaseGrid::GetCellProperties(Integer c, Integer r) {
  CheckCellIndex(c, r);
  if (TCellProperties* p = CellRecord(c, r)) return p;
  TFont* font = Create<TFont>();
  TBrush* brush = Create<TBrush>();
  try {
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment halign = TAlignment::taLeftJustify;
    TVAlignment valign = vtaTop;
    bool wrap = FWordWrap;
    TCellGradientDirection dir = TCellGradientDirection::GradientVertical;
    GetDefaultCellStyle(c, r, font, brush, colorTo, mirror, mirrorTo, halign, valign, wrap, dir);
    TCellProperties* p = NewRecord(c, r);
    p->SetCalcType(TColumnCalcType::acNONE);
    p->SetAlignment(halign);
    p->SetVAlignment(valign);
    p->SetWordWrap(wrap);
    p->SetFontName(font->Name());
    p->SetFontSize(font->Size());
    p->SetFontStyle(font->Style());
    p->SetFontColor(font->Color());
    p->SetBrushColor(brush->Color());
    p->SetBrushColorTo(colorTo);
    p->SetGradientDirection(dir);
    SetObjectsDirect(c, r, p);
    font->Free();
    brush->Free();
    return p;
  } catch (...) {
    font->Free();
    brush->Free();
    throw;
  }
}

// Passing the record already in the slot does nothing. Otherwise the old record is unregistered
// and its slot cleared before it is freed. Value, if given, is registered, so the grid frees it
// later.
void TBaseGrid::SetCellProperties(Integer c, Integer r, TCellProperties* Value) {
  CheckCellIndex(c, r);
  if (TCellProperties* old = CellRecord(c, r)) {
    if (old == Value) return;
    records_.erase(old);
    SetObjectsDirect(c, r, nullptr);
    FreeRecord(old);
  }
  if (Value) {
    records_.insert(Value);
    FHasCellProps = true;
  }
  SetObjectsDirect(c, r, Value);
}

// Lower bounds are clamped to 0 and upper bounds are used as given; a range whose end is below its
// start frees nothing. Only registered records are freed, and other objects in the slots stay.
void TBaseGrid::FreeCellProperties(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  if (!FHasCellProps) return;
  FromCol = std::max(FromCol, 0);
  FromRow = std::max(FromRow, 0);
  for (Integer c = FromCol; c <= ToCol; ++c)
    for (Integer r = FromRow; r <= ToRow; ++r)
      if (TCellProperties* p = CellRecord(c, r)) {
        records_.erase(p);
        SetObjectsDirect(c, r, nullptr);
        FreeRecord(p);
      }
}

void TBaseGrid::ClearCellProperties(Integer c, Integer r) { FreeCellProperties(c, r, c, r); }

// For nil, a foreign object or one no longer registered, erase returns 0 and nothing is freed.
void TBaseGrid::FreeGridRecord(TObject* Object) {
  if (!Object || records_.erase(Object) == 0) return;
  FreeRecord(static_cast<TCellProperties*>(Object));
}


// Each cell goes through ClearCellDirect, so records lose their slot but stay registered.
void TBaseGrid::ClearColumnCells(Integer ACol) {
  for (Integer r = 0; r < RowCount(); ++r) ClearCellDirect(ACol, r);
}

void TBaseGrid::ClearRowCells(Integer ARow) {
  for (Integer c = 0; c < ColCount(); ++c) ClearCellDirect(c, ARow);
}

void TBaseGrid::ClearCellDirect(Integer c, Integer r) {
  // The reference goes; a record stays registered (the caller moved it or
  // will free it) so that nothing leaks.
  SetObjectsDirect(c, r, nullptr);
  SetCell(c, r, String());
}

TObject* TBaseGrid::GetCellObject(Integer c, Integer r) const {
  TCellProperties* p = CellRecord(c, r);
  return p ? p->CellObject() : nullptr;
}

// The record is created first. When the store cell's text is empty, it holds a space while the
// object is set and is emptied again afterwards. Both writes go through SetCell, so
// CellTextChanged and the repaint run.
void TBaseGrid::SetCellObject(Integer c, Integer r, TObject* Obj) {
  TCellProperties* p = GetCellProperties(c, r);
  const bool empty = GetCellsDirect(c, r).empty();
  if (empty) SetCell(c, r, u" ");
  p->SetCellObject(Obj);
  if (empty) SetCell(c, r, String());
}

TObject* TBaseGrid::GetGraphicObject(Integer c, Integer r) const {
  TCellProperties* p = CellRecord(c, r);
  return p ? p->GraphicObject() : nullptr;
}

void TBaseGrid::SetGraphicObject(Integer c, Integer r, TObject* Graphic) {
  // Nothing is done while the grid is being destroyed; otherwise the same space-then-empty text
  // writes as in SetCellObject bracket the assignment.
  if (ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  CheckCellIndex(c, r);
  const bool empty = GetCellsDirect(c, r).empty();
  if (empty) SetCell(c, r, u" ");
  GetCellProperties(c, r)->SetGraphicObject(Graphic);
  if (empty) SetCell(c, r, String());
}

// ---- Merged areas --------------------------------------------------------------------

bool TBaseGrid::ResolveBaseCell(Integer ACol, Integer ARow, Integer& BCol, Integer& BRow) const {
  BCol = ACol;
  BRow = ARow;
  TCellProperties* p = CellRecord(ACol, ARow);
  if (!p || p->IsBaseCell() || (p->CellSpanX() == -1 && p->CellSpanY() == -1)) return true;
  BCol = ACol - std::max(p->CellSpanX(), 0);
  BRow = ARow - std::max(p->CellSpanY(), 0);
  return false;
}

TPoint TBaseGrid::BaseCell(Integer ACol, Integer ARow) const {
  Integer c, r;
  ResolveBaseCell(ACol, ARow, c, r);
  return {c, r};
}

// A cell with no record counts as a base cell.
bool TBaseGrid::IsBaseCell(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  return !p || p->IsBaseCell();
}

// True for every cell of a block larger than 1 x 1, base or covered, since at least one of its
// span values is above 0.
bool TBaseGrid::IsMergedCell(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  return p && (p->CellSpanX() > 0 || p->CellSpanY() > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(Integer ACol, Integer ARow) const {
  return IsMergedCell(ACol, ARow) && !IsBaseCell(ACol, ARow);
}

// Tests the area's base, not the cell itself: a covered cell in the block's first column has an X
// offset of 0 but is still X-merged.
bool TBaseGrid::IsXMergedCell(Integer ACol, Integer ARow) const {
  if (!CellRecord(ACol, ARow)) return false;
  const TPoint b = BaseCell(ACol, ARow);
  TCellProperties* bp = CellRecord(b.X, b.Y);
  return bp && bp->CellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(Integer ACol, Integer ARow) const {
  if (!CellRecord(ACol, ARow)) return false;
  const TPoint b = BaseCell(ACol, ARow);
  TCellProperties* bp = CellRecord(b.X, b.Y);
  return bp && bp->CellSpanY() > 0;
}

// Always returns the base's spans, for the base and every covered cell alike; an unmerged cell or
// a cell without a record gives (0, 0). Example: every one of the six cells in the 3 x 2 block at
// (2, 3) gives (2, 1).
TPoint TBaseGrid::CellSpan(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  if (!p || p->CellSpanX() == -1 || p->CellSpanY() == -1) return {0, 0};
  const TPoint b = BaseCell(ACol, ARow);
  TCellProperties* bp = CellRecord(b.X, b.Y);
  if (!bp || bp->CellSpanX() < 0 || bp->CellSpanY() < 0) return {0, 0};
  return {bp->CellSpanX(), bp->CellSpanY()};
}

// Counts the cells left to the right and below within the area: for cell (3, 4) of that block, (2
// + 2 - 3, 3 + 1 - 4) = (1, 0).
TPoint TBaseGrid::CellExt(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  if (!p || p->CellSpanX() == -1 || p->CellSpanY() == -1) return {0, 0};
  const TPoint b = BaseCell(ACol, ARow);
  const TPoint s = CellSpan(ACol, ARow);
  return {b.X + s.X - ACol, b.Y + s.Y - ARow};
}

// Gives the area's inclusive rectangle in store indices; a plain cell gives (c, r) for both
// corners.
TGridRect TBaseGrid::FullCell(Integer c, Integer r) const {
  const TPoint b = BaseCell(c, r);
  const TPoint s = CellSpan(c, r);
  return {b.X, b.Y, b.X + s.X, b.Y + s.Y};
}

// Starts from RowCount as the no-span value, so a row with no vertically merged cell returns
// RowCount; zero spans are ignored.
Integer TBaseGrid::MinRowSpan(Integer ARow) const {
  Integer best = RowCount();
  for (Integer c = 0; c < ColCount(); ++c) {
    const Integer y = CellSpan(c, ARow).Y;
    if (y > 0 && y < best) best = y;
  }
  return best;
}

// Returns 0 when no cell on the row is vertically merged.
Integer TBaseGrid::MaxRowSpan(Integer ARow) const {
  Integer best = 0;
  for (Integer c = 0; c < ColCount(); ++c) best = std::max(best, CellSpan(c, ARow).Y);
  return best;
}

// Only columns where both rows lie in vertically merged areas are compared, and there they must
// share the base row. True needs at least one such column.
bool TBaseGrid::RowSpanIdentical(Integer ARow1, Integer ARow2) const {
  bool compared = false;
  for (Integer c = 0; c < ColCount(); ++c) {
    if (CellSpan(c, ARow1).Y <= 0 || CellSpan(c, ARow2).Y <= 0) continue;
    if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y) return false;
    compared = true;
  }
  return compared;
}

// Unlike the row test, a row where exactly one of the two columns is horizontally merged makes the
// result false at once.
bool TBaseGrid::ColSpanIdentical(Integer ACol1, Integer ACol2) const {
  bool compared = false;
  for (Integer r = 0; r < RowCount(); ++r) {
    const Integer x1 = CellSpan(ACol1, r).X, x2 = CellSpan(ACol2, r).X;
    if (x1 > 0 && x2 > 0) {
      if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X) return false;
      compared = true;
    } else if (x1 != x2) {
      return false;
    }
  }
  return compared;
}

// FMergeCount rises by one on each call, even for spans of 0 or less, which change nothing else. A
// block outside the store raises before the count changes.
void TBaseGrid::MergeCells(Integer c, Integer r, Integer spanx, Integer spany) {
  CheckCellIndex(c, r);
  if (spanx > 0 && spany > 0 && (c + spanx > StoreColCount() || r + spany > RowCount())) RaiseIndexError();
  ++FMergeCount;
  if (spanx <= 0 || spany <= 0) return;
  // Areas the block overlaps are split first, so no cell is left pointing
  // at a base that no longer covers it.
  for (Integer i = c; i < c + spanx; ++i)
    for (Integer j = r; j < r + spany; ++j)
      if (TCellProperties* p = CellRecord(i, j); p && !(p->CellSpanX() == -1 && p->CellSpanY() == -1)) {
        SplitCells(i, j);
        ++FMergeCount;  // an internal split is not the caller's
      }
  // Example: MergeCells(2, 3, 3, 2) gives the base (2, 3) the spans (2, 1) and each of the other
  // five cells its offset; for instance (3, 4) gets (1, 1).
  for (Integer i = c; i < c + spanx; ++i)
    for (Integer j = r; j < r + spany; ++j) {
      TCellProperties* p = GetCellProperties(i, j);
      const bool base = i == c && j == r;
      p->SetIsBaseCell(base);
      p->SetCellSpanX(base ? spanx - 1 : i - c);
      p->SetCellSpanY(base ? spany - 1 : j - r);
    }
  for (Integer i = c; i < c + spanx; ++i)
    for (Integer j = r; j < r + spany; ++j) RepaintCell(i, j);
}

// Works from the base of whatever area the cell is in and turns every cell of that area back into
// a plain base with spans -1; the records stay. For a cell in no area both spans are -1, so the
// loops run zero times. Each call lowers FMergeCount by one.
void TBaseGrid::SplitCells(Integer c, Integer r) {
  CheckCellIndex(c, r);
  const TPoint b = BaseCell(c, r);
  TCellProperties* bp = GetCellProperties(b.X, b.Y);
  const Integer sx = bp->CellSpanX(), sy = bp->CellSpanY();
  for (Integer i = b.X; i <= b.X + sx; ++i)
    for (Integer j = b.Y; j <= b.Y + sy; ++j) {
      TCellProperties* p = GetCellProperties(i, j);
      p->SetIsBaseCell(true);
      p->SetCellSpanX(-1);
      p->SetCellSpanY(-1);
    }
  for (Integer i = b.X; i <= b.X + sx; ++i)
    for (Integer j = b.Y; j <= b.Y + sy; ++j) RepaintCell(i, j);
  --FMergeCount;
}

// ---- Cell access ----------------------------------------------------------------------

String TBaseGrid::GetCell(Integer ACol, Integer ARow) {
  // The base cell is looked up only once any record exists. Display events run only for rows below
  // FNormalRowCount; the wide event gets the decoded text, and its answer is encoded back.
  if (ACol < 0 || ARow < 0) return String();
  Integer bc = ACol, br = ARow;
  if (FHasCellProps) ResolveBaseCell(ACol, ARow, bc, br);
  String value = GetCellsDirect(bc, br);
  if (br < FNormalRowCount) {
    GetDisplText(bc, br, value);
    if (OnGetDisplWideText) {
      WideString wide = DecodeUnicodeText(value);
      GetDisplWideText(bc, br, wide);
      value = EncodeUnicodeText(wide);
    }
  }
  return value;
}

// Without a record, the text goes straight to the store with no CellTextChanged and no repaint.
// With a record, it goes to the base cell, and the given cell is repainted when the grid has a
// parent.
void TBaseGrid::SetCell(Integer ACol, Integer ARow, const String& Value) {
  CheckCellIndex(ACol, ARow);
  if (HasCellProperties(ACol, ARow)) {
    Integer bc, br;
    ResolveBaseCell(ACol, ARow, bc, br);
    SetCellsDirect(bc, br, Value);
    CellTextChanged(bc, br);
    if (Parent()) RepaintCell(ACol, ARow);
  } else {
    SetCellsDirect(ACol, ARow, Value);
  }
  if (FHideLastRow && ARow == RowCount() - 1) LastRowCellChanged();
}

String TBaseGrid::GetEditText(Integer ACol, Integer ARow) { return TStringGrid::GetEditText(ACol, ARow); }

void TBaseGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  TStringGrid::SetEditText(ACol, ARow, Value);
}

// Moves the cursor from a covered cell to its area's base, converting the displayed column to the
// store column and back.
void TBaseGrid::MoveToBaseCell() {
  const Integer sc = StoreColIndex(Col());
  if (!HasCellProperties(sc, Row())) return;
  const TPoint b = BaseCell(sc, Row());
  SetCol(DisplColIndex(b.X));
  SetRow(b.Y);
}

// ---- Geometry ---------------------------------------------------------------------

Integer TBaseGrid::FixedColsWidth() {
  Integer w = 0;
  for (Integer c = 0; c < FixedCols(); ++c) w += ColWidths(c);
  return w;
}

Integer TBaseGrid::FixedRowsHeight() {
  Integer h = 0;
  for (Integer r = 0; r < FixedRows(); ++r) h += RowHeights(r);
  return h;
}

TRect TBaseGrid::CalcCellRect(Integer c, Integer r) {
  // Only the sizes between the view's first scrolling cell and the cell are
  // summed, so a cell near row 1,000,000 costs what one near the top does.
  auto offset = [](Integer index, Integer fixed, Integer first, Integer fixedSize, auto size) {
    Integer pos = 0;
    if (index < fixed) {
      for (Integer i = 0; i < index; ++i) pos += size(i);
      return pos;
    }
    pos = fixedSize;
    if (index >= first)
      for (Integer i = first; i < index; ++i) pos += size(i);
    else
      for (Integer i = index; i < first; ++i) pos -= size(i);
    return pos;
  };
  const Integer x = offset(c, FixedCols(), LeftCol(), FixedColsWidth(), [this](Integer i) { return ColWidths(i); });
  const Integer y = offset(r, FixedRows(), TopRow(), FixedRowsHeight(), [this](Integer i) { return RowHeights(i); });
  return Rect(x, y, x + ColWidths(c), y + RowHeights(r));
}

TRect TBaseGrid::CellRect(Integer c, Integer r) {
  // c is a displayed column; the record and the area are the store's.
  const Integer sc = StoreColIndex(c);
  TCellProperties* p = CellRecord(sc, r);
  // A merged area's rectangle spans from the base cell's rectangle to the far corner cell's, each
  // taken from CalcCellRect, so it can be computed even when the base is scrolled out of view.
  if (p && !(p->CellSpanX() == -1 && p->CellSpanY() == -1)) {
    const TPoint b = BaseCell(sc, r);
    const TPoint s = CellSpan(sc, r);
    const TRect a = CalcCellRect(DisplColIndex(b.X), b.Y);
    const TRect z = CalcCellRect(DisplColIndex(b.X + s.X), b.Y + s.Y);
    return Rect(std::min(a.Left, z.Left), std::min(a.Top, z.Top), std::max(a.Right, z.Right),
                std::max(a.Bottom, z.Bottom));
  }
  if (p && p->Control()) return CalcCellRect(c, r);
  // Otherwise the platform's rectangle is used, widened to the full column width and row height.
  const TRect g = TCustomGrid::CellRect(c, r);
  return Rect(g.Left, g.Top, g.Left + ColWidths(c), g.Top + RowHeights(r));
}

TPoint TBaseGrid::CellSize(Integer c, Integer r) {
  TCellProperties* p = CellRecord(StoreColIndex(c), r);
  const TRect rc = p && !(p->CellSpanX() == -1 && p->CellSpanY() == -1) ? CellRect(c, r) : CalcCellRect(c, r);
  return {rc.Width(), rc.Height()};
}

void TBaseGrid::RepaintCell(Integer c, Integer r) {
  if (!HandleAllocated()) return;
  // An area of the scrolling cells wholly outside the view has nothing on
  // screen (and its rectangle would sum the sizes of every row between).
  const TGridRect a = FullCell(c, r);
  // One extra row and one extra column past the view's end still count as visible.
  if (a.Top >= FixedRows() && (a.Bottom < TopRow() || a.Top > TopRow() + VisibleRowCount() + 1)) return;
  if (a.Left >= FixedCols() && (a.Right < LeftCol() || a.Left > LeftCol() + VisibleColCount() + 1)) return;
  const TRect rc = CellRect(c, r);
  ::InvalidateRect(Handle(), &rc, TRUE);
}

// ---- Selection, keys, wheel, scrolling, scaling ----------------------------------

bool TBaseGrid::AllowSelectCell(Integer ACol, Integer ARow) {
  // The cell being left is repainted before the platform decides and the target cell after,
  // whether or not the move is allowed.
  RepaintCell(Col(), Row());
  const bool allowed = TStringGrid::AllowSelectCell(ACol, ARow);
  RepaintCell(ACol, ARow);
  return allowed;
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
  // With the last row hidden and at least two rows, PageDown when VisibleRowCount + TopRow -
  // FixedRows equals the last row index first sets the row to the one before the last.
  if (Key == VK_NEXT && VisibleRowCount() + TopRow() - FixedRows() == RowCount() - 1 && FHideLastRow &&
      RowCount() > 1)
    SetRow(RowCount() - 2);
  if (TCellProperties* cur = CellRecord(StoreColIndex(Col()), Row())) {
    (void)cur;
    // The area in store columns, its base at its displayed column.
    TPoint b = BaseCell(StoreColIndex(Col()), Row());
    TCellProperties* bp = CellRecord(b.X, b.Y);
    const Integer sx = bp ? std::max(bp->CellSpanX(), 0) : 0;
    const Integer sy = bp ? std::max(bp->CellSpanY(), 0) : 0;
    b.X = DisplColIndex(b.X);
    // On a merged area the cursor is placed so that the platform's own arrow step leaves the area.
    // Down sets the row to the area's last row: from base row 3 with span 2 it is set to 5, and
    // the platform's step moves to 6. Right does the same with columns.
    switch (Key) {
      case VK_LEFT:
        if (b.X < Col() && Col() > FixedCols() && b.X > 0)
          // Kept within the scrolling columns: from a covered cell b.X - sx
          // may lie left of them.
          SetCol(std::clamp(b.X - sx, FixedCols(), ColCount() - 1));
        break;
      case VK_UP:
        if (b.Y < Row() && Row() > FixedRows() && b.Y > 0) SetRow(b.Y - 1);
        break;
      case VK_RIGHT: {
        const Integer s = b.X + sx;
        if (s >= Col() && Col() < ColCount() - 1 && b.X < ColCount() - 1 && s < ColCount()) SetCol(s);
        break;
      }
      case VK_DOWN: {
        const Integer s = b.Y + sy;
        if (s >= Row() && Row() < RowCount() - 1 && b.Y < RowCount() - 1 && s < RowCount()) SetRow(s);
        break;
      }
      default:
        break;
    }
  }
  // Wherever the platform's step lands, MoveToBaseCell then moves a cursor in a covered cell to
  // its base.
  TStringGrid::KeyDown(Key, Shift);
  MoveToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool result = TStringGrid::DoMouseWheelDown(Shift, MousePos);
  // With the last row hidden, the view scrolls one row further when the cursor lies beyond the
  // visible rows.
  if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && FHideLastRow) SetTopRow(TopRow() + 1);
  MoveToBaseCell();
  return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool result = TStringGrid::DoMouseWheelUp(Shift, MousePos);
  MoveToBaseCell();
  return result;
}

void TBaseGrid::TopLeftMoved() {
  TStringGrid::TopLeftMoved();
  // Runs only once records exist. Merged cells in the fixed columns are repainted for the visible
  // rows, and those in the fixed rows for the visible columns. One extra row and column past the
  // view are included, clamped to the counts.
  if (!FHasCellProps) return;
  const Integer lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
  const Integer lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
  for (Integer r = TopRow(); r <= lastRow; ++r)
    for (Integer c = 0; c < FixedCols(); ++c)
      if (IsMergedCell(StoreColIndex(c), r)) RepaintCell(c, r);
  for (Integer c = LeftCol(); c <= lastCol; ++c)
    for (Integer r = 0; r < FixedRows(); ++r)
      if (IsMergedCell(StoreColIndex(c), r)) RepaintCell(c, r);
}

void TBaseGrid::ApplyScale(Integer M, Integer D) {
  TStringGrid::ApplyScale(M, D);
  // Only the default row height is scaled here, with MulDiv: 24 at M 144 and D 96 becomes 36.
  if (M != D) TCustomGrid::SetDefaultRowHeight(MulDiv(DefaultRowHeight(), M, D));
}
