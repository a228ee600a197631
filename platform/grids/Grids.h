// The framework's grids: TCustomGrid (the grid control), TInplaceEdit (the
// editor it shows over its current cell), TDrawGrid (cells drawn by an
// event) and TStringGrid (a grid that keeps a text and an object per cell).
// docs/platform-grids.md records the call orders and rules that the grid
// libraries build on; the essentials:
//
// Geometry. Columns and rows have sizes (ColWidths, RowHeights; a size not
// set is DefaultColWidth / DefaultRowHeight and costs nothing), separated
// by lines GridLineWidth wide when goVertLine / goHorzLine are on. The
// first FixedCols columns and FixedRows rows stay in place; the others
// scroll, LeftCol and TopRow being the first shown. CellRect is (0, 0, 0,
// 0) for a cell off screen and is clipped at the client edge; MouseCoord
// and MouseToCell answer -1 off the cells. In right-to-left alignment the
// rectangles stay left to right and the pointer is mirrored.
//
// Current cell and selection. Writing Col or Row (and keys and the mouse)
// asks AllowSelectCell first: a refusal or an exception moves nothing.
// Writing Selection asks nothing and scrolls nothing. Keys and the mouse
// never make a fixed cell current; code may. Counts below 1 become 1;
// negative sizes count as 0; index errors raise EInvalidGridOperation and
// change nothing.
//
// Editing. With goEditing the in-place editor (CreateEditor, made once)
// opens on F2, Enter, a typed character or a click on the current cell;
// it loads the cell (LoadCellContents: mask, text, limit), is placed
// (bounds, then PlaceEditWindow) and shown. Every change of its text is
// written back through SetEditText for the cell it was loaded for, and
// once more when it hides. Moving the current cell writes back first.
//
// Scrolling. Window scroll bars show while the scrolling cells do not fit;
// their range is 0..127 and a position p stands for the top row
// MulDiv(p, MaxTop - FixedRows, 127) + FixedRows (columns alike). A bar not
// in ScrollBars is never touched. TopLeftMoved follows every change of
// LeftCol or TopRow.
//
// Painting. Paint calls DrawCell once per cell in the paint region, with
// gdFixed, gdSelected (a scrolling cell in the selection) and gdFocused
// (the current cell while the grid or its editor has the focus); the cell
// under an open editor is skipped. An exception while painting ends that
// pass (the region is validated) and reaches the error box once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/grids/GridConsts.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

class TCustomGrid;
class TStringGrid;
namespace grids {
class TCellStore;
class TRowSequence;
}

DECLARE_EXCEPTION(EInvalidGridOperation, Exception)

// ---- Enumerations and sets (stored in this bit order) ---------------------

enum class TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
  goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
  goAlwaysShowEditor, goThumbTracking
};
DECLARE_ENUM_INFO(TGridOption)
using TGridOptions = TSet<TGridOption>;
constexpr TGridOption goFixedVertLine = TGridOption::goFixedVertLine, goFixedHorzLine = TGridOption::goFixedHorzLine,
                      goVertLine = TGridOption::goVertLine, goHorzLine = TGridOption::goHorzLine,
                      goRangeSelect = TGridOption::goRangeSelect, goDrawFocusSelected = TGridOption::goDrawFocusSelected,
                      goRowSizing = TGridOption::goRowSizing, goColSizing = TGridOption::goColSizing,
                      goRowMoving = TGridOption::goRowMoving, goColMoving = TGridOption::goColMoving,
                      goEditing = TGridOption::goEditing, goTabs = TGridOption::goTabs,
                      goRowSelect = TGridOption::goRowSelect, goAlwaysShowEditor = TGridOption::goAlwaysShowEditor,
                      goThumbTracking = TGridOption::goThumbTracking;
// The default: the four line options and goRangeSelect.
inline constexpr TGridOptions DefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

enum class TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
DECLARE_ENUM_INFO(TGridDrawStateItem)
using TGridDrawState = TSet<TGridDrawStateItem>;
constexpr TGridDrawStateItem gdSelected = TGridDrawStateItem::gdSelected, gdFocused = TGridDrawStateItem::gdFocused,
                             gdFixed = TGridDrawStateItem::gdFixed;

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
DECLARE_ENUM_INFO(TGridState)
constexpr TGridState gsNormal = TGridState::gsNormal, gsSelecting = TGridState::gsSelecting,
                     gsRowSizing = TGridState::gsRowSizing, gsColSizing = TGridState::gsColSizing,
                     gsRowMoving = TGridState::gsRowMoving, gsColMoving = TGridState::gsColMoving;

enum class TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
DECLARE_ENUM_INFO(TGridScrollDirectionItem)
using TGridScrollDirection = TSet<TGridScrollDirectionItem>;
constexpr TGridScrollDirectionItem sdLeft = TGridScrollDirectionItem::sdLeft,
                                   sdRight = TGridScrollDirectionItem::sdRight,
                                   sdUp = TGridScrollDirectionItem::sdUp, sdDown = TGridScrollDirectionItem::sdDown;

// ---- Coordinates and draw information -------------------------------------

struct TGridCoord {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Column Left..Right and row Top..Bottom, both inclusive.
struct TGridRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TGetExtentsFunc = std::function<Integer(Integer Index)>;

// One axis of the grid as painted: positions in client pixels (left to
// right), cells by index. Each cell is followed by a line
// EffectiveLineWidth wide.
struct TGridAxisDrawInfo {
  Integer EffectiveLineWidth = 0;
  Integer FixedBoundary = 0;       // after the fixed cells and their lines
  Integer GridBoundary = 0;        // after the last cell drawn, at most GridExtent
  Integer GridExtent = 0;          // the client width or height
  Integer LastFullVisibleCell = 0; // at least FirstGridCell
  Integer FullVisBoundary = 0;     // after that cell and its line
  Integer FixedCellCount = 0;
  Integer FirstGridCell = 0;       // LeftCol or TopRow
  Integer GridCellCount = 0;
  TGetExtentsFunc GetExtent;
};

struct TGridDrawInfo {
  TGridAxisDrawInfo Horz;
  TGridAxisDrawInfo Vert;
};

// ---- Event types ----------------------------------------------------------

using TGridDrawCellEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TGetEditEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TMovedEvent = TEvent<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;

// ---- TInplaceEdit -----------------------------------------------------------

// The editor of a grid's current cell: a multi-line masked edit owned by
// and parented to the grid, hidden, without border or tab stop. Keys that
// navigate go to the grid's KeyDown and KeyPress (see KeyDown below).
class TInplaceEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TInplaceEdit, TCustomMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  // AOwner is the grid.
  explicit TInplaceEdit(TComponent* AOwner);
  TCustomGrid* Grid() const;

  // Loads the current cell: EditMask := GetEditMask, Text := GetEditText,
  // MaxLength := GetEditorLimit.
  virtual void LoadCellContents();
  // Runs after the grid set the bounds: the formatting rectangle (2, 2,
  // Width - 2, Height) and EM_SCROLLCARET.
  virtual void PlaceEditWindow();
  // The caret after the last character, nothing selected.
  void Deselect();

  // A double click goes to the grid.
  void DblClick() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  bool EditCanModify() override;
  // Up, Down, PgUp, PgDn, Esc, Insert (no modifier), Tab (no Alt) and
  // Ctrl+Delete go to the grid's KeyDown and are consumed; with
  // goAlwaysShowEditor also Left/Home and Right/End when Ctrl is held or
  // the selection sits at that end of the text. Delete and Shift+Insert do
  // nothing while the grid refuses modification. F2 puts the caret at the
  // end. Every other key fires the grid's OnKeyDown, then the edit's own
  // handling.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // The grid's KeyPress first (it may consume the key); then a refused
  // character beeps, Tab and Esc are dropped, Enter toggles select-all,
  // and modifying keys are dropped while the grid refuses modification.
  void KeyPress(Char& Key) override;
  void WMGetDlgCode(TWMGetDlgCode& Message);
  void WMKillFocus(TWMKillFocus& Message);

 private:
  Integer keptSelStart_ = 0, keptSelLength_ = 0;
  bool selectionKept_ = false;
};

// ---- TCustomGrid --------------------------------------------------------------

class TCustomGrid : public TCustomControl {
  DECLARE_CLASS(TCustomGrid, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // ---- Counts and sizes ----
  Integer ColCount() const { return colCount_; }
  void SetColCount(Integer Value);
  Integer RowCount() const { return rowCount_; }
  void SetRowCount(Integer Value);
  Integer FixedCols() const { return fixedCols_; }
  void SetFixedCols(Integer Value);
  Integer FixedRows() const { return fixedRows_; }
  void SetFixedRows(Integer Value);
  Integer DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(Integer Value);
  Integer DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(Integer Value);
  // Outside the counts: the default. Writing outside raises.
  Integer ColWidths(Integer Index) const;
  void SetColWidths(Integer Index, Integer Value);
  Integer RowHeights(Integer Index) const;
  void SetRowHeights(Integer Index, Integer Value);
  // The sum of the sizes of the cells From .. To - 1 (clamped to the
  // count): while every size on the axis is the default this is a
  // multiplication, whatever the count; otherwise one pass over the range.
  Int64 ColWidthsSum(Integer From, Integer To) const;
  Int64 RowHeightsSum(Integer From, Integer To) const;
  bool TabStops(Integer Index) const;
  void SetTabStops(Integer Index, bool Value);
  Integer GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(Integer Value);

  // ---- Options and looks ----
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions Value);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor Value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  bool SaveCellExtents() const { return saveCellExtents_; }
  void SetSaveCellExtents(bool Value) { saveCellExtents_ = Value; }
  bool VirtualView() const { return virtualView_; }
  void SetVirtualView(bool Value) { virtualView_ = Value; }
  TGridState GridState() const { return gridState_; }

  // ---- Current cell, view and selection ----
  Integer Col() const { return current_.X; }
  void SetCol(Integer Value);
  Integer Row() const { return current_.Y; }
  void SetRow(Integer Value);
  Integer LeftCol() const { return topLeft_.X; }
  void SetLeftCol(Integer Value);
  Integer TopRow() const { return topLeft_.Y; }
  void SetTopRow(Integer Value);
  Integer VisibleColCount();
  Integer VisibleRowCount();
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // ---- Geometry (plain members: descendants may add their own) ----
  void CalcDrawInfo(TGridDrawInfo& DrawInfo);
  TRect CellRect(Integer ACol, Integer ARow);
  TGridCoord MouseCoord(Integer X, Integer Y);
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);

  // ---- Moving rows and columns ----
  // Range-checked; sizes and tab stops go along, the current cell and the
  // anchor stay on their cells, then ColumnWasMoved / RowWasMoved.
  virtual void MoveColumn(Integer FromIndex, Integer ToIndex);
  virtual void MoveRow(Integer FromIndex, Integer ToIndex);
  // The Count rows at FromIndex go to ToIndex (the index of their first
  // row afterwards), their heights along; the rows between shift by Count.
  // As MoveRow: checked (FromIndex..FromIndex + Count - 1 and ToIndex..
  // ToIndex + Count - 1 within the rows), the editor writes back first, the
  // current cell and the anchor stay on their cells; then one
  // RowsWereMoved. Its cost does not grow with the row count.
  void MoveRows(Integer FromIndex, Integer Count, Integer ToIndex);
  // MoveRow(ARow, RowCount - 1), then RowCount - 1.
  void DeleteRow(Integer ARow);
  void DeleteColumn(Integer ACol);

  // ---- Repainting ----
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateRow(Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateGrid();
  // Reloads an open editor from its cell.
  void InvalidateEditor();

  // ---- Editing ----
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool Value);
  TInplaceEdit* InplaceEditor() const { return inplaceEdit_; }
  // Sets EditorMode and, when CanShowEditor agrees, creates the editor
  // (once), loads it, places it, shows it and focuses it when the grid has
  // the focus.
  void ShowEditor();
  // Clears EditorMode, writes the text back and hides the editor.
  void HideEditor();
  // Sets EditorMode; when CanShowEditor agrees, opens the editor with its
  // text replaced by Ch, the caret after it (an editor already open on the
  // current cell just takes Ch, so that several typed characters land in
  // order). When CanShowEditor refuses nothing else happens: Ch goes
  // nowhere, and no KeyPress sees it.
  void ShowEditorChar(Char Ch);

  // ---- Keys (reachable from controls placed in a grid) ----
  // OnKeyDown, then navigation through AllowSelectCell (unless the key was
  // cleared or GridAcceptsKey refuses it).
  void KeyDown(Word& Key, TShiftState Shift) override;
  // OnKeyPress, then (without goAlwaysShowEditor) Enter opens the editor or
  // closes it with a write-back, and is consumed.
  void KeyPress(Char& Key) override;

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // ---- Hooks, in the order the grid asks them ----
  // May the current cell move to (ACol, ARow)? True here.
  virtual bool AllowSelectCell(Integer ACol, Integer ARow);
  virtual bool CanShowEditor();
  virtual TInplaceEdit* CreateEditor();
  virtual String GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const String& Value);
  virtual String GetEditMask(Integer ACol, Integer ARow);
  // The editor's MaxLength; 0 for none.
  virtual Integer GetEditorLimit();
  virtual bool AcceptsEditorKey(Char Key);
  virtual bool CanModifyCell();
  virtual bool GridAcceptsKey(Word Key, TShiftState Shift);
  virtual void ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                  Integer& SizingOfs, TGridDrawInfo& FixedInfo);
  // A dotted XOR line at the sizing position; drawing it twice removes it.
  virtual void DrawSizingLine(const TGridDrawInfo& DrawInfo);
  // That line at Pos (a row's when State is gsRowSizing, else a column's):
  // for a descendant that tracks a sizing of its own and must take the
  // platform's line away exactly.
  void DrawSizingLineAt(const TGridDrawInfo& DrawInfo, TGridState State, Integer Pos);
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  virtual void TopLeftMoved();
  virtual void GridSizeUpdated(Integer OldColCount, Integer OldRowCount);
  virtual void ColumnWidthsUpdated();
  virtual void RowHeightsUpdated();
  virtual void ColumnWasMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowWasMoved(Integer FromIndex, Integer ToIndex);
  // After MoveRows and RearrangeRows (nothing here).
  virtual void RowsWereMoved(Integer FromIndex, Integer Count, Integer ToIndex);
  // After ExchangeRows (nothing here).
  virtual void RowsWereExchanged(Integer Index1, Integer Index2);
  // After PermuteRows (nothing here).
  virtual void RowsWerePermuted(const std::vector<Integer>& Source);
  // Timer 1 while selecting or moving outside the scrolling cells: one
  // step towards the pointer, taking the current cell (or the drop place)
  // along.
  virtual void TimedScroll(TGridScrollDirection Direction);

  // Moves the current cell: asks AllowSelectCell like Col and Row, but
  // calls no Click.
  void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  // MoveRows for a descendant that inserts, removes or hides rows and
  // places the current cell itself: the rows and heights move the same way
  // (checked, the editor writing back first, one RowsWereMoved), but the
  // current cell, the anchor and the editor's cell keep their indices.
  void RearrangeRows(Integer FromIndex, Integer Count, Integer ToIndex);
  // Rows Index1 and Index2 trade places with their heights, as RearrangeRows
  // would move them (checked, the editor writing back first, the current
  // cell keeping its index), then one RowsWereExchanged. Nothing between
  // them shifts: its cost does not grow with the row count or the distance.
  void ExchangeRows(Integer Index1, Integer Index2);
  // Rearranges rows 0..Source.size() - 1 at once: row i afterwards is row
  // Source[i] before (Source a permutation of those rows; more rows than
  // the grid has raise "Grid index out of range"). The heights move alike
  // and the current cell, the anchor and the editor's cell keep their
  // indices, as RearrangeRows would leave them after the same moves made
  // block by block; the editor writes back first, then one
  // RowsWerePermuted. Nothing happens for the identity. One pass over the
  // rows, whatever the number of blocks that move.
  void PermuteRows(const std::vector<Integer>& Source);
  void SetGridState(TGridState Value) { gridState_ = Value; }
  // The column (gsColMoving) or row (gsRowMoving) being moved, by the index
  // it had when the move began; -1 when nothing is moved.
  Integer MoveIndex() const { return moveIndex_; }
  // Maps the canvas right to left (and back) while painting or drawing the
  // sizing and moving lines in right-to-left alignment.
  void ChangeGridOrientation(bool RightToLeftOrientation);
  // The grid or its editor has the focus (or the grid is its form's active
  // control).
  bool IsActiveControl();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DefineProperties(TFiler* Filer) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  // ---- Message handlers (one per message) ----
  void WMGetDlgCode(TWMGetDlgCode& Message);
  void WMChar(TWMKey& Message);
  void WMCommand(TWMCommand& Message);
  void WMHScroll(TWMScroll& Message);
  void WMVScroll(TWMScroll& Message);
  void WMSize(TWMSize& Message);
  void WMTimer(TMessage& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMSetFocus(TWMSetFocus& Message);
  void WMKillFocus(TWMKillFocus& Message);
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMCancelMode(TWMCancelMode& Message);
  void WMCaptureChanged(TMessage& Message);
  void WMLButtonUp(TWMMouse& Message);
  void CMCancelMode(TMessage& Message);
  void CMDesignHitTest(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);

 private:
  friend class TInplaceEdit;

  // Sizes: empty (nil) while every size is the default; an entry of -1
  // stands for the default.
  Integer ExtentOf(const std::vector<Integer>& Sizes, Integer Default, Integer Index) const;
  void ResizeExtents(std::vector<Integer>& Sizes, Integer Count);
  void StoreExtent(std::vector<Integer>& Sizes, Integer Default, Integer Count, Integer Index, Integer Value);
  void StoreRowHeight(Integer Index, Integer Value);
  void MoveRowBlock(Integer FromIndex, Integer Count, Integer ToIndex, bool KeepCurrent);
  void CheckIndex(Integer Index, Integer Count) const;
  // Geometry helpers.
  void CalcAxis(TGridAxisDrawInfo& Axis, bool Columns, Integer Extent);
  Integer MaxTopLeft(const TGridAxisDrawInfo& Axis);
  Integer CellStart(const TGridAxisDrawInfo& Axis, Integer Index);
  Integer CellAt(const TGridAxisDrawInfo& Axis, Integer Pos);
  TRect FullCellRect(const TGridDrawInfo& Info, Integer ACol, Integer ARow);
  Integer MirrorX(Integer X);
  // Current cell and view.
  bool MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show, bool DoClick);
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  void ClampInView(TGridCoord Cell);
  void MoveTopLeft(Integer ALeft, Integer ATop);
  void ClampTopLeft();
  void ScrollPixels(const TGridDrawInfo& Old, TGridCoord OldTopLeft);
  void InvalidateRect(const TGridRect& Cells);
  void InvalidateSelection();
  void SizeChanged(Integer OldColCount, Integer OldRowCount);
  void ResetToFirstScrollingCell();
  // Scroll bars.
  void UpdateScrollRange();
  void UpdateScrollPos();
  void ScrollCode(bool Vertical, Integer Code, Integer Pos);
  // Editor.
  void UpdateEdit(bool Reload);
  void PlaceEditor();
  void UpdateText();
  void HideEditWindow();
  // Mouse.
  void CancelMode();
  void DrawMoveMarker();
  void StopTimer();
  TGridScrollDirection PointerDirections();
  // Painting.
  void PaintLines(const TGridDrawInfo& Info, const TRect& Clip);
  void PaintCells(const TGridDrawInfo& Info, const TRect& Clip);
  TGridDrawState DrawStateOf(Integer ACol, Integer ARow, const TGridRect& Sel, bool Focus);
  void DefaultFill(const TRect& R, TGridDrawState State, bool Focus);

  Integer colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  Integer defaultColWidth_ = 64, defaultRowHeight_ = 24, gridLineWidth_ = 1;
  std::vector<Integer> colWidths_;
  // Row heights move with their rows, so they live in a sequence whose
  // moves cost the same at any row count.
  std::unique_ptr<grids::TRowSequence> rowHeights_;
  // Sizes a layout gave while loading, set in Loaded (the counts may come
  // after them).
  std::vector<Integer> pendingColWidths_, pendingRowHeights_;
  std::vector<bool> tabStops_;
  TGridOptions options_ = DefaultGridOptions;
  TColor fixedColor_ = clBtnFace;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool defaultDrawing_ = true;
  bool saveCellExtents_ = true;
  bool virtualView_ = false;
  TGridState gridState_ = gsNormal;
  TGridCoord current_{1, 1}, anchor_{1, 1}, topLeft_{1, 1};
  // Editor.
  TInplaceEdit* inplaceEdit_ = nullptr;
  bool editorMode_ = false;
  bool editorLoaded_ = false;   // loaded for (inplaceCol_, inplaceRow_)
  bool loadingEditor_ = false;
  Integer inplaceCol_ = -1, inplaceRow_ = -1;
  String loadedText_;
  // Mouse states.
  Integer sizingIndex_ = -1, sizingPos_ = 0, sizingOfs_ = 0, sizingStart_ = 0;
  Integer moveIndex_ = -1, movePos_ = -1;
  bool markerShown_ = false;
  bool timerRunning_ = false;
  bool inButtonUp_ = false;
  bool updatingScroll_ = false;
  bool canvasMirrored_ = false;
};

// ---- TDrawGrid and TStringGrid ---------------------------------------------------

class TDrawGrid : public TCustomGrid {
  DECLARE_CLASS(TDrawGrid, TCustomGrid)
 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

  TGridDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditMask;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;

 protected:
  bool AllowSelectCell(Integer ACol, Integer ARow) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;
  void RowWasMoved(Integer FromIndex, Integer ToIndex) override;
};

// A text and an object per cell. Cells at or beyond the counts keep their
// contents (count changes move and free nothing); memory follows the cells
// written; objects are never freed by the grid. A negative index reads ""
// and nil and raises on write. A grid without a window is a working store.
class TStringGrid : public TDrawGrid {
  DECLARE_CLASS(TStringGrid, TDrawGrid)
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  String Cells(Integer ACol, Integer ARow) const;
  void SetCells(Integer ACol, Integer ARow, const String& Value);
  // The stored text of a cell without a copy, for a reader that compares
  // many texts (a sort). The reference stays valid as long as the grid; it
  // stays on the text it was taken for when rows move or are exchanged,
  // and shows later writes to that text. A negative index reads "".
  const String& CellsRef(Integer ACol, Integer ARow) const;
  // For a reader of whole columns: the stored texts of rows ARow, ARow + 1,
  // ... of column ACol that lie one after another, as many as do (at least
  // one: rows that moved come one at a time, rows never written read "").
  // The same lifetime as CellsRef's references.
  std::span<const String> CellsRun(Integer ACol, Integer ARow) const;
  TObject* Objects(Integer ACol, Integer ARow) const;
  // False while no object was ever stored in column ACol: a reader of many
  // rows (a sort) skips the column's objects.
  bool ColumnHadObjects(Integer ACol) const;
  void SetObjects(Integer ACol, Integer ARow, TObject* Value);
  // The texts and objects of columns 0..ColCount - 1 of a row (the list
  // stays valid as long as the grid).
  TStrings* Rows(Integer ARow);
  // Writes texts and objects; cells past the list's end become empty with
  // no object, items past ColCount are dropped.
  void SetRows(Integer ARow, TStrings* Value);

 protected:
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // Default drawing writes the text at (Left + 2, Top + 2), clipped to the
  // cell; then OnDrawCell.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  // The stored cells of every row (column) move, inside and beyond the
  // counts, for any non-negative indices; then the events.
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;
  void RowWasMoved(Integer FromIndex, Integer ToIndex) override;
  void RowsWereMoved(Integer FromIndex, Integer Count, Integer ToIndex) override;
  // The two rows' stored cells trade places, every column, inside and
  // beyond the counts; no text is copied.
  void RowsWereExchanged(Integer Index1, Integer Index2) override;
  // The rows' stored cells follow, every column, inside and beyond the
  // counts; no text is copied.
  void RowsWerePermuted(const std::vector<Integer>& Source) override;
  // The stored cells of Count columns at FromIndex go to ToIndex (the index
  // of the first afterwards), every row, inside and beyond the counts; the
  // columns between shift by Count. Nothing else changes (no sizes, no
  // events): for a descendant that inserts and removes columns itself.
  // A negative argument raises "Grid index out of range".
  void MoveStoredColumns(Integer FromIndex, Integer Count, Integer ToIndex);
  // Empties the stored cells of Count rows from FromRow (texts and object
  // references, every column); nothing else changes and nothing is
  // repainted. A negative argument raises "Grid index out of range".
  void ClearStoredRows(Integer FromRow, Integer Count);
  // Rows that leave with their cells where they lie, for a descendant that
  // keeps rows aside while they are away: ParkStoredRows takes Count rows
  // from FromRow out of the row order and answers the places of their
  // cells (those rows read empty afterwards; columns from Cols on are
  // emptied at the places); UnparkStoredRows gives row Rows[k] the place
  // Places[k] back; TakeParkedText and ParkedObject read a parked place's
  // cell, ReleaseParked empties the places for reuse. Nothing else
  // changes and nothing is repainted. A negative row raises "Grid index
  // out of range".
  std::vector<Integer> ParkStoredRows(Integer FromRow, Integer Count, Integer Cols);
  void UnparkStoredRows(const std::vector<Integer>& Rows, const std::vector<Integer>& Places);
  String TakeParkedText(Integer ACol, Integer APlace);
  TObject* ParkedObject(Integer ACol, Integer APlace) const;
  void ReleaseParked(const std::vector<Integer>& Places);

 private:
  class TRowStrings;
  std::unique_ptr<grids::TCellStore> store_;
  std::map<Integer, std::unique_ptr<TRowStrings>> rowLists_;
};

// Registers the grid classes, their published properties, enumerations,
// sets and event types. Calling it again does nothing.
void RegisterGridClasses();
