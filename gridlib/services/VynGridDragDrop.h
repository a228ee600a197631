// The string grid's side of OLE drag and drop: its drop target and the
// drop source of a drag started in it. The protocol (formats, effects, the
// Ctrl key) is the rendering library's base; these fill the hooks.
//
// TGridDropTarget serves one grid (not owned); points are screen points.
// - Moving: the cell under the point (outside the cells -1). Over the top
//   row (or within 8 pixels of the top with no fixed rows) the grid scrolls
//   up a row, over the partly shown row below the last whole one down a row;
//   sideways at most one column per tick of the grid's timer. A column may
//   only land on a header cell right of the fixed columns; anything else is
//   refused over a fixed row, unless the grid is that one row with
//   FixedRowAlways. Cells of a drag started in this grid are refused over
//   the cells being dragged (the move would remove or clear what it
//   wrote), except over the first dragged row when rows are inserted.
//   Files are taken anywhere, also outside the cells.
//   OnOleDragOver has the last word. The left arrow marks the row a text
//   lands on (column FixedCols with OleEntireRows), the down and up arrows
//   the header cell a column lands on; a refused move hides them.
// - Text: pasted with its first cell at the cell under the point, into
//   OleInsertRows rows inserted there; the pasted block is selected and
//   OnOleDropped told. A move of rows within this grid keeps the rows it
//   will remove pointing at the dragged rows: they shift down only when the
//   drop inserted rows above them.
// - Rich text and links: written into the cell under the point as they
//   come (no undo, no paste events); nothing outside the cells.
// - Files: exactly one. A name holding ".CSV" loads as delimited text, one
//   holding ".XLS" as a workbook (either case); a name with both loads
//   twice, delimited text first. Anything else changes nothing. The
//   loaders' errors go to the caller.
// - A column: only OnOleDropCol; the grid moves nothing.
// Every drop and every leave hides the arrows.
//
// TGridDropSource moves the drag's picture with the cursor (the dragged
// cells 4 pixels below and right of it with ShowCells, else the column
// button above it), frees the cells' picture at the release, and keeps the
// last copy (1) or move (2) effect the target chose.
#pragma once

#include "gridlib/render/qyrdd.h"

class TArrowWindow;
class TVynStringGrid;
struct TVynGridState;

class TGridDropTarget : public TQYRDropTarget {
  DECLARE_CLASS(TGridDropTarget, TQYRDropTarget)
 public:
  explicit TGridDropTarget(TVynStringGrid* AGrid);
  // The base's drop, then every arrow hidden, also when the drop delivered
  // nothing the grid takes (no hook ran) or a hook raised.
  HRESULT Drop(IDataObject* DataObj, DWORD KeyState, POINTL pt, DWORD* Effect) override;
  // The grid's OleDropTarget writer (the service table's entry): true makes
  // the grid's target once and registers it for the window when there is
  // one; false revokes the registration.
  static void SetForGrid(TVynStringGrid* Grid, bool Value);

 protected:
  void DropText(TPoint pt, const String& Text) override;
  void DropCol(TPoint pt, Integer Col) override;
  void DropRTF(TPoint pt, const String& Text) override;
  void DropFiles(TPoint pt, TStrings* Files) override;
  void DropURL(TPoint pt, const String& URL) override;
  void DragMouseMove(TPoint pt, bool& Allow, TDropFormats DropFormats) override;
  void DragMouseLeave() override;

 private:
  void ScrollTowards(Integer ACol, Integer ARow, TPoint Client);
  bool Refused(Integer ACol, Integer ARow, bool Column);
  bool OntoDraggedCells(Integer ACol, Integer ARow, bool Column);
  void ShowArrows(Integer ACol, Integer ARow, bool Column);
  static void ShowArrow(TArrowWindow* Arrow, Integer X, Integer Y);
  // The dragged rows of a move within this grid, past the Count rows
  // inserted at ARow.
  void ShiftDraggedRows(Integer ARow, Integer Count);
  void HideArrows(bool Up);
  // Rich text and links: Text into the cell under pt as it comes, unless
  // Event refuses.
  using TOleDropEvent = TEvent<void(TObject*, Integer, Integer, const String&, bool&)>;
  void WriteCell(TPoint pt, const String& Text, const TOleDropEvent& Event);
  TVynStringGrid* FGrid;
  // The grid's working state: the timer's ticks, the dragged cells, the
  // arrows and the move feedback, the selected rows.
  TVynGridState& FGridState;
};

class TGridDropSource : public TQYRDropSource {
  DECLARE_CLASS(TGridDropSource, TQYRDropSource)
 public:
  explicit TGridDropSource(TVynStringGrid* aGrid);
  ~TGridDropSource() override;
  DWORD LastEffect() const { return FLastEffect; }
  // Whether a drag started in this grid is running (its source lives).
  static bool Dragging(TVynStringGrid* Grid);

 protected:
  void DragReleased() override;
  void CurrentEffect(DWORD dwEffect) override;
  void QueryDrag() override;

 private:
  TVynStringGrid* FGrid;
  // The grid's working state: the move feedback the drag shows.
  TVynGridState& FGridState;
  DWORD FLastEffect = DROPEFFECT_NONE;
};
