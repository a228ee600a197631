/*
 * Handles OLE drag and drop for the grid. While something is dragged over it, the drop target
 * finds the cell under the cursor, scrolls towards the edges, decides whether a drop is allowed
 * and shows arrow windows at the landing place. On a drop it writes text, rich text or a URL into
 * cells, loads a single dropped file, or reports a dropped column. A drop source counts live drags
 * per grid in a shared map, so the target can tell when this grid's own cells are dropped onto
 * themselves; while the drag lasts, the source also moves the move form or button with the cursor.
 * Both classes work on the grid's shared state: arrows, drop selection, row flags and timer ticks.
 */
#include "gridlib/services/VynGridDragDrop.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <unordered_map>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/SysUtils.h"

namespace {

void Hide(std::initializer_list<TControl*> Controls) {
  for (TControl* c : Controls)
    if (c) c->SetVisible(false);
}

// The live drop sources by grid: a drag started in a grid keeps its source
// until the drag loop is over.
std::unordered_map<const TVynStringGrid*, Integer>& LiveSources() {
  // A count per grid, not a flag: a grid's entry goes only when its last source is destroyed. The
  // function-local static is built on first use.
  static std::unordered_map<const TVynStringGrid*, Integer> m;
  return m;
}

// Hides the arrows however a drop ends (a loader may raise).
struct TArrowsHidden {
  std::array<TControl*, 3> Controls;
  ~TArrowsHidden() {
    for (TControl* c : Controls)
      if (c) c->SetVisible(false);
  }
};

}  // namespace

// ---- TGridDropTarget ----

IMPLEMENT_CLASS(TGridDropTarget, TQYRDropTarget)

TGridDropTarget::TGridDropTarget(TVynStringGrid* AGrid) : FGrid(AGrid), FGridState(GridStateOf(*AGrid)) {}

void TGridDropTarget::DragMouseMove(TPoint pt, bool& Allow, TDropFormats DropFormats) {
  TQYRDropTarget::DragMouseMove(pt, Allow, DropFormats);
  // A drag the base refused (nothing offered that is accepted) drops
  // nothing: no arrow promises a landing place.
  const bool accepted = Allow;
  // The outcome is decided in steps. The base's verdict is kept in accepted; Allow is recomputed
  // from the cell and the refusal tests; file drags are allowed anywhere; the handler may
  // override; and the result is forced off again unless a cell or files are involved. For example,
  // a file dragged outside any cell stays allowed, but shows no arrow.
  Integer ACol = -1, ARow = -1;
  FGrid->ScreenToCell(pt, ACol, ARow);
  const TPoint p = FGrid->ScreenToClient(pt);
  const bool column = DropFormats.Contains(TDropFormat::dfCol);
  const bool files = DropFormats.Contains(TDropFormat::dfFile);
  const bool cell = ACol >= 0 && ARow >= 0;
  Allow = cell;
  if (Allow && !column) ScrollTowards(ACol, ARow, p);
  if (Allow && (Refused(ACol, ARow, column) || OntoDraggedCells(ACol, ARow, column))) Allow = false;
  Allow = Allow || files;
  if (FGrid->OnOleDragOver) FGrid->OnOleDragOver(FGrid, ARow, ACol, Allow);
  Allow = Allow && (cell || files);
  if (accepted && Allow && cell) ShowArrows(ACol, ARow, column);
  else HideArrows(true);
}

void TGridDropTarget::ScrollTowards(Integer ACol, Integer ARow, TPoint Client) {
  TVynStringGrid* g = FGrid;
  const Integer top = g->TopRow();
  // Vertical scrolling runs on every move: up over row 0 while scrolled below the fixed rows, or
  // within 8 px of the top with no fixed rows; down over the row just past the last visible one.
  if ((ARow == 0 && top > g->FixedRows()) || (Client.Y < 8 && g->FixedRows() == 0 && top > 0)) g->SetTopRow(top - 1);
  else if (top + g->VisibleRowCount() == ARow) g->SetTopRow(top + 1);
  // Sideways at most one column per tick of the grid's timer.
  if (FGridState.FTimerTicks % 2 != 0) return;
  // This makes the count odd, so the next move returns early until the count moves on.
  ++FGridState.FTimerTicks;
  if (ACol == 0 && g->LeftCol() > g->FixedCols()) g->SetLeftCol(g->LeftCol() - 1);
  if (g->VisibleColCount() + g->LeftCol() == ACol) g->SetLeftCol(g->LeftCol() + 1);
}

bool TGridDropTarget::Refused(Integer ACol, Integer ARow, bool Column) {
  const Integer fixedRows = FGrid->FixedRows();
  // A column lands only on the header of a scrolling column.
  if (Column) return !(ARow < fixedRows && ACol >= FGrid->FixedCols());
  // For example, with one fixed row, row 0 is refused unless the grid has only that one row and
  // FixedRowAlways is set; DropText then moves the drop to row 1.
  return ARow < fixedRows && !(FGrid->RowCount() == 1 && FGrid->FixedRowAlways());
}

bool TGridDropTarget::OntoDraggedCells(Integer ACol, Integer ARow, bool Column) {
  // Cells of this grid dropped onto themselves would be written over and
  // then removed or cleared by the move: nothing of them would be left.
  // Rows inserted at the first dragged row push the dragged rows down, so
  // that place stays open.
  if (Column || !TGridDropSource::Dragging(FGrid)) return false;
  const TGridRect& r = FGridState.FDropSelection;
  const bool rows = FGrid->Options().Contains(goRowSelect);
  // For example, while rows 3–5 are dragged with row insertion on, row 3 is open and rows 4–5 are
  // refused. With goRowSelect any column in those rows counts.
  const Integer top = FGrid->DragDropSettings()->OleInsertRows() ? r.Top + 1 : r.Top;
  return ARow >= top && ARow <= r.Bottom && (rows || (ACol >= r.Left && ACol <= r.Right));
}

void TGridDropTarget::ShowArrows(Integer ACol, Integer ARow, bool Column) {
  TVynStringGrid* g = FGrid;
  if (Column) {
    // A column drop shows the down arrow 8 px above the header cell and the up arrow at its
    // bottom, both at its left edge.
    const TRect r = g->CellRect(ACol, ARow);
    const TPoint tl = g->ClientToScreen(TPoint{r.Left, r.Top}), br = g->ClientToScreen(TPoint{r.Right, r.Bottom});
    for (TArrowWindow* a : {FGridState.ArwD, FGridState.ArwU})
      if (a) ShowArrow(a, tl.X, a == FGridState.ArwD ? tl.Y - 8 : br.Y);
    return;
  }
  // Row 0 is shown at row 1, matching where DropText puts it; whole-row drops measure from the
  // first scrolling column.
  if (ARow == 0 && g->FixedRowAlways()) ARow = 1;
  const Integer refCol = g->DragDropSettings()->OleEntireRows() ? g->FixedCols() : ACol;
  const TRect r = g->CellRect(refCol, ARow);
  const TPoint tl = g->ClientToScreen(TPoint{r.Left, r.Top});
  if (FGridState.ArwL) ShowArrow(FGridState.ArwL, tl.X - 10, tl.Y);
}

void TGridDropTarget::ShowArrow(TArrowWindow* Arrow, Integer X, Integer Y) {
  Arrow->SetLeft(X);
  Arrow->SetTop(Y);
  Arrow->SetVisible(true);
}

void TGridDropTarget::HideArrows(bool Up) {
  Hide({FGridState.ArwL, FGridState.ArwD});
  if (Up) Hide({FGridState.ArwU});
}

void TGridDropTarget::DragMouseLeave() { HideArrows(true); }

// All three arrows hide after the base Drop returns or raises.
HRESULT TGridDropTarget::Drop(IDataObject* DataObj, DWORD KeyState, POINTL pt, DWORD* Effect) {
  TArrowsHidden hidden{{FGridState.ArwL, FGridState.ArwD, FGridState.ArwU}};
  return TQYRDropTarget::Drop(DataObj, KeyState, pt, Effect);
}

void TGridDropTarget::ShiftDraggedRows(Integer ARow, Integer Count) {
  TGridRect& r = FGridState.FDropSelection;
  // Only insertions at or above the dragged rows of this grid's own drag shift them: rows 5–7 with
  // 3 rows inserted at row 2 become 8–10.
  if (Count <= 0 || r.Top < ARow || !TGridDropSource::Dragging(FGrid)) return;
  r.Top += Count;
  r.Bottom += Count;
  if (!FGrid->MouseActions()->DisjunctRowSelect()) return;
  // The row flags are kept by row: the new rows come unselected.
  TList* flags = FGridState.FRowSelect;
  if (ARow > flags->Count()) return;
  // Null entries are inserted at ARow, so the flags stay aligned with their rows; an ARow past the
  // list's end leaves the flags as they are.
  for (Integer i = 0; i < Count; ++i) flags->Insert(ARow, nullptr);
}

void TGridDropTarget::DropText(TPoint pt, const String& Text) {
  TVynStringGrid* g = FGrid;
  TArrowsHidden hidden{{FGridState.ArwL, FGridState.ArwD, FGridState.MoveButton}};
  Integer ACol = -1, ARow = -1;
  g->ScreenToCell(pt, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  bool Allow = true;
  const TPoint size = g->GetTextDimensions(Text);
  TDragDropSettings* dd = g->DragDropSettings();
  const bool rowSelect = g->Options().Contains(goRowSelect);
  // With row select, the text starts in column 0 for whole-row drops, otherwise in the first
  // scrolling column.
  if (rowSelect) ACol = dd->OleEntireRows() ? 0 : g->FixedCols();
  if (g->OnOleDrop) g->OnOleDrop(g, ARow, ACol, Text, Allow);
  if (Allow) {
    if (ARow == 0 && g->FixedRowAlways() && g->RowCount() == 1) ARow = 1;
    if (dd->OleInsertRows()) {
      // Rows of a move within the grid below the drop shift down first,
      // so that the move removes the dragged rows and not the new ones.
      ShiftDraggedRows(ARow, size.Y + 1);
      Integer top = g->TopRow();
      g->InsertRows(ARow, size.Y + 1, true);
      if (top > g->FixedRows()) ++top;
      if (top > 0) g->SetTopRow(top);
    }
    Integer cols = 0, rows = 0;
    g->PasteText(ACol, ARow, Text, cols, rows);
    // The selection never starts in a fixed column. For example, without row select, ACol 2, size
    // (3,1) and ARow 5 select columns 2–4 and rows 5–6.
    ACol = std::max(ACol, g->FixedCols());
    const Integer right = rowSelect ? ACol + size.X - g->FixedCols() : ACol + size.X - 1;
    g->SetSelection(TGridRect{ACol, ARow, right, ARow + size.Y});
  }
  // This fires even when the drop was refused, with whatever selection is current.
  if (g->OnOleDropped) g->OnOleDropped(g, g->Selection());
}

void TGridDropTarget::DropRTF(TPoint pt, const String& Text) { WriteCell(pt, Text, FGrid->OnOleDrop); }

void TGridDropTarget::DropURL(TPoint pt, const String& URL) { WriteCell(pt, URL, FGrid->OnOleDropURL); }

void TGridDropTarget::WriteCell(TPoint pt, const String& Text, const TOleDropEvent& Event) {
  TArrowsHidden hidden{{FGridState.ArwL, FGridState.ArwD, nullptr}};
  Integer ACol = -1, ARow = -1;
  FGrid->ScreenToCell(pt, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  bool Allow = true;
  // The handler may veto; the text is written at the shown cell under the point.
  if (Event) Event(FGrid, ARow, ACol, Text, Allow);
  if (Allow) FGrid->SetCells(ACol, ARow, Text);
}

void TGridDropTarget::DropFiles(TPoint pt, TStrings* Files) {
  TArrowsHidden hidden{{FGridState.ArwL, FGridState.ArwD, nullptr}};
  // Only a single file is taken. The extension tests look for the text anywhere in the upper-cased
  // name, so "DATA.CSV.BAK" matches. Allow carries over from the first test into the second, and
  // OnOleDrop gets -1, -1 as the position.
  if (!Files || Files->Count() != 1) return;
  const String name = Files->Strings(0);
  bool Allow = true;
  if (FGrid->OnOleDropFile) {
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(pt, ACol, ARow);
    FGrid->OnOleDropFile(FGrid, ARow, ACol, name, Allow);
  }
  if (!Allow) return;
  const String upper = UpperCase(name);
  // Both tests run: a name holding both loads twice, delimited text first.
  if (Pos(u".CSV", upper) > 0) {
    if (FGrid->OnOleDrop) FGrid->OnOleDrop(FGrid, -1, -1, name, Allow);
    if (Allow) FGrid->LoadFromCSV(name, -1);
  }
  if (Pos(u".XLS", upper) > 0) {
    if (FGrid->OnOleDrop) FGrid->OnOleDrop(FGrid, -1, -1, name, Allow);
    if (Allow) FGrid->LoadFromXLS(name);
  }
}

void TGridDropTarget::DropCol(TPoint pt, Integer Col) {
  Integer ACol = -1, ARow = -1;
  FGrid->ScreenToCell(pt, ACol, ARow);
  // The arrows are hidden only while column drops are offered; the handler gets the source
  // column's index.
  if (DropFormats().Contains(TDropFormat::dfCol)) Hide({FGridState.ArwD, FGridState.ArwU, FGridState.MoveButton});
  if (FGrid->OnOleDropCol) FGrid->OnOleDropCol(FGrid, ARow, ACol, Col);
}

// ---- TGridDropSource ----

IMPLEMENT_CLASS(TGridDropSource, TQYRDropSource)

TGridDropSource::TGridDropSource(TVynStringGrid* aGrid) : FGrid(aGrid), FGridState(GridStateOf(*aGrid)) {
  // Each live source adds one for its grid; Dragging reads this map.
  ++LiveSources()[FGrid];
}

TGridDropSource::~TGridDropSource() {
  auto& live = LiveSources();
  // The count drops by one, and the entry is erased at zero; a grid with no entry is ignored.
  if (auto it = live.find(FGrid); it != live.end() && --it->second <= 0) live.erase(it);
}

bool TGridDropSource::Dragging(TVynStringGrid* Grid) { return LiveSources().count(Grid) != 0; }

void TGridDropSource::CurrentEffect(DWORD dwEffect) {
  // Only move and copy are recorded; any other effect keeps the last one.
  if (dwEffect == DROPEFFECT_MOVE || dwEffect == DROPEFFECT_COPY) FLastEffect = dwEffect;
}

void TGridDropSource::QueryDrag() {
  POINT p{};
  GetCursorPos(&p);
  if (FGrid->DragDropSettings()->ShowCells()) {
    if (FGridState.MoveForm) {
      // The move form sits 4 px right of and below the cursor; the button sits its own height
      // above it.
      FGridState.MoveForm->SetLeft(p.X + 4);
      FGridState.MoveForm->SetTop(p.Y + 4);
    }
  } else if (FGridState.MoveButton) {
    FGridState.MoveButton->SetLeft(p.X);
    FGridState.MoveButton->SetTop(p.Y - FGridState.MoveButton->Height());
  }
}

void TGridDropSource::DragReleased() {
  TQYRDropSource::DragReleased();
  if (!FGrid->DragDropSettings()->ShowCells() || !FGridState.MoveForm) return;
  TForm* f = FGridState.MoveForm;
  // The state pointer is cleared before the form is freed, so nothing reaches the freed form
  // through it.
  FGridState.MoveForm = nullptr;
  f->Free();
}

// ---- The service table's entries ----

void TGridDropTarget::SetForGrid(TVynStringGrid* Grid, bool Value) {
  if (!Value) {
    Grid->RevokeOleDropTarget(true);
    return;
  }
  // The target is made once per grid and held by the AddRef. Registration happens once, and only
  // when a handle exists, so a later call after the handle is made registers it then.
  if (!GridStateOf(*Grid).FGridDropTarget) {
    auto* target = new TGridDropTarget(Grid);
    target->AddRef();
    GridStateOf(*Grid).FGridDropTarget = target;
    Grid->CopyOleAcceptFlags();
  }
  // A target already registered stays the one registered.
  if (!GridStateOf(*Grid).FOleDropTargetAssigned && Grid->HandleAllocated())
    GridStateOf(*Grid).FOleDropTargetAssigned =
        SUCCEEDED(RegisterDragDrop(Grid->Handle(), GridStateOf(*Grid).FGridDropTarget));
}

void InstallDragDropServices(TGridServices& Services) {
  // Each drag gets a new source, which counts itself for its grid until it is destroyed.
  Services.CreateDropSource = [](TVynStringGrid* Grid) -> TQYRDropSource* { return new TGridDropSource(Grid); };
  Services.SetOleDropTarget = &TGridDropTarget::SetForGrid;
}
