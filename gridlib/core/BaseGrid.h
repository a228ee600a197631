// The base string grid: TStringGrid plus a per-cell record, merged areas,
// grid lines it paints itself, selection looks, display-text events and a
// link to an undo/redo component.
//
// Cells. Every cell lives in the platform store at (column, row); nothing
// here knows hidden rows or columns. A cell gets a TCellProperties record in
// its object slot the first time something per-cell is needed
// (GetCellProperties, SetCellObject, SetGraphicObject, MergeCells,
// SplitCells). The grid owns every record it made, wherever it lies
// (beyond the counts too) and frees each exactly once; a slot holding any
// other object (put there through the platform store) is never taken for a
// record and never freed. A record owns its graphic only when that object's
// class is named "TCellGraphic"; CellObject and Control are never freed.
//
// Merged areas. A block W x H at (C, R) keeps its spans in its base cell
// (W - 1, H - 1) and, in each covered cell, the offset back to the base.
// GetCell and SetCell go through the base cell; covered cells keep their
// own stored text, unreachable until the area is split. MergeCells first
// splits the areas the block overlaps. A 1 x 1 merge is no merge.
//
// Indices. Negative indices read "" (and create nothing); writes, record
// creation, merges and splits with a negative index raise the platform
// grid's EInvalidGridOperation before changing anything, and so does a merge
// whose block reaches outside columns 0..StoreColCount() - 1 or rows
// 0..RowCount - 1. Indices at or beyond the counts are legal store cells.
//
// The platform grid's own grid-line width is 0 and its default drawing off,
// for good: this grid paints the lines inside the cells (GridLineWidth,
// GridLineColor, GridFixedLineColor) and its published DefaultDrawing and
// GridLineWidth are its own. Cells, redeclared over GetCell/SetCell, hides
// the platform's Cells: code holding a TStringGrid pointer reaches the raw
// store, as in the framework.
//
// Undo. TVynGridUndoRedo keeps the changes the grid registers (sequences
// bracketed by markers); Undo and Redo write back through SetCell, which
// registers nothing. Reset empties the list and sets Level 0. When MaxLevel
// trims the oldest items, Level stays within 0 and the item count and an
// undo whose start marker was trimmed stops at the first item.
#pragma once

#include <unordered_set>

#include "platform/core/Collections.h"
#include "platform/grids/Grids.h"

class TBaseGrid;

// ---- Enumerations (stored by name in layouts) ------------------------------

enum class TVAlignment { vtaTop, vtaCenter, vtaBottom };
DECLARE_ENUM_INFO(TVAlignment)
constexpr TVAlignment vtaTop = TVAlignment::vtaTop, vtaCenter = TVAlignment::vtaCenter,
                      vtaBottom = TVAlignment::vtaBottom;

enum class TGridSelectionStyle { ssDefault, ssVista, ssWin7, ssOffice2007 };
DECLARE_ENUM_INFO(TGridSelectionStyle)

enum class TColumnCalcType { acNONE, acSUM, acAVG, acCOUNT, acMIN, acMAX, acSPREAD, acCUSTOM };
DECLARE_ENUM_INFO(TColumnCalcType)

enum class TCellGradientDirection { GradientVertical, GradientHorizontal };
DECLARE_ENUM_INFO(TCellGradientDirection)

// The editor a cell is edited with (ordinals 0..42).
enum class TEditorType {
  edNormal, edSpinEdit, edComboEdit, edComboList, edEditBtn, edCheckBox, edDateEdit, edDateEditUpDown,
  edTimeEdit, edButton, edDataCheckBox, edNumeric, edPositiveNumeric, edFloat, edCapital, edMixedCase,
  edPassword, edUnitEditBtn, edLowerCase, edUpperCase, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit,
  edNumericEditBtn, edFloatEditBtn, edCustom, edRichEdit, edNone, edUniEdit, edUniComboEdit, edUniComboList,
  edUniEditBtn, edUniMemo, edDateTimeEdit, edValidChars, edTrackbarDropDown, edMemoDropDown,
  edCalculatorDropDown, edTimePickerDropDown, edDetailDropDown, edGridDropDown, edColorPickerDropDown,
  edImagePickerDropDown
};
DECLARE_ENUM_INFO(TEditorType)

// ---- Event types ------------------------------------------------------------

using TGetDisplTextEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TGetDisplWideTextEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, WideString& Value)>;
using TVynGridUndoRedoEvent = TEvent<void(TObject* Sender, TBaseGrid* Grid, Integer Col, Integer Row,
                                          const String& OrigValue, const String& NewValue)>;

// ---- TCellProperties ----------------------------------------------------------

// The record of one cell. Assign copies IsBaseCell, the spans, the owner
// cell, Alignment, the border, BrushColor, BrushStyle, the font values,
// ReadOnly, Editor, VAlignment, WordWrap, NodeLevel and Control; not the
// grid, CellObject, the graphic, BrushColorTo, the paint pass, CalcType,
// CalcObject or GradientDirection.
class TCellProperties : public TPersistent {
  DECLARE_CLASS(TCellProperties, TPersistent)
 public:
  TCellProperties(TBaseGrid* AOwnerGrid, Integer ACol, Integer ARow);
  void Assign(TPersistent* Source) override;

  TBaseGrid* OwnerGrid() const { return FOwnerGrid; }
  Integer OwnerCol() const { return FOwnerCol; }
  void SetOwnerCol(Integer V) { FOwnerCol = V; }
  Integer OwnerRow() const { return FOwnerRow; }
  void SetOwnerRow(Integer V) { FOwnerRow = V; }
  TObject* CellObject() const { return FObject; }
  void SetCellObject(TObject* V) { FObject = V; }
  TObject* GraphicObject() const { return FGraphicObject; }
  void SetGraphicObject(TObject* V) { FGraphicObject = V; }
  TBrushStyle BrushStyle() const { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle V) { FBrushStyle = V; }
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor V);  // repaints the cell
  TColor BrushColorTo() const { return FBrushColorTo; }
  void SetBrushColorTo(TColor V);  // repaints the cell
  Integer FontSize() const { return FFontSize; }
  void SetFontSize(Integer V) { FFontSize = V; }
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor V) { FFontColor = V; }
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles V) { FFontStyle = V; }
  String FontName() const { return FFontName; }
  void SetFontName(const String& V) { FFontName = V; }
  Integer CellSpanX() const { return FCellSpanX; }
  void SetCellSpanX(Integer V) { FCellSpanX = V; }
  Integer CellSpanY() const { return FCellSpanY; }
  void SetCellSpanY(Integer V) { FCellSpanY = V; }
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer V) { FBorderWidth = V; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor V) { FBorderColor = V; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V) { FAlignment = V; }
  TVAlignment VAlignment() const { return FVAlignment; }
  void SetVAlignment(TVAlignment V);  // repaints the cell
  Integer PaintID() const { return FPaintID; }
  void SetPaintID(Integer V) { FPaintID = V; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);  // repaints the cell
  bool IsBaseCell() const { return FIsBaseCell; }
  void SetIsBaseCell(bool V) { FIsBaseCell = V; }
  TColumnCalcType CalcType() const { return FCalcType; }
  void SetCalcType(TColumnCalcType V) { FCalcType = V; }
  TObject* CalcObject() const { return FCalcObject; }
  void SetCalcObject(TObject* V) { FCalcObject = V; }
  Integer NodeLevel() const { return FNodeLevel; }
  void SetNodeLevel(Integer V) { FNodeLevel = V; }
  TEditorType Editor() const { return FEditor; }
  void SetEditor(TEditorType V) { FEditor = V; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V) { FReadOnly = V; }
  TCellGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TCellGradientDirection V) { FGradientDirection = V; }
  TControl* Control() const { return FControl; }
  void SetControl(TControl* V) { FControl = V; }

 private:
  void RepaintOwnerCell();

  TBaseGrid* FOwnerGrid;
  Integer FOwnerCol;
  Integer FOwnerRow;
  TObject* FObject = nullptr;
  TObject* FGraphicObject = nullptr;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
  TColor FBrushColor = clNone;
  TColor FBrushColorTo = clNone;
  Integer FFontSize = 0;
  TColor FFontColor = clBlack;
  TFontStyles FFontStyle;
  Integer FCellSpanY = -1;
  Integer FCellSpanX = -1;
  Integer FBorderWidth = 0;
  TColor FBorderColor = 0;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TVAlignment FVAlignment = vtaTop;
  Integer FPaintID = 0;
  bool FWordWrap = true;
  bool FIsBaseCell = true;
  TColumnCalcType FCalcType = TColumnCalcType::acNONE;
  TObject* FCalcObject = nullptr;
  Integer FNodeLevel = 0;
  TEditorType FEditor = TEditorType::edNormal;
  String FFontName;
  bool FReadOnly = false;
  TCellGradientDirection FGradientDirection = TCellGradientDirection::GradientVertical;
  TControl* FControl = nullptr;
};

// ---- Undo and redo ------------------------------------------------------------

class TUndoRedoItem : public TCollectionItem {
  DECLARE_CLASS(TUndoRedoItem, TCollectionItem)
 public:
  explicit TUndoRedoItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  bool IsMarker() const { return SequenceStart || SequenceStop; }

  Integer Row = 0;
  Integer Col = 0;  // the real column of the changed cell
  String Value;     // the text after the change
  String OrigValue; // the text before it
  bool SequenceStart = false;
  bool SequenceStop = false;
};

class TUndoRedoCollection : public TCollection {
  DECLARE_CLASS(TUndoRedoCollection, TCollection)
 public:
  TUndoRedoCollection() : TCollection(TUndoRedoItem::StaticClass()) {}
  TUndoRedoItem* Items(Integer Index) const { return static_cast<TUndoRedoItem*>(GetItem(Index)); }
  TUndoRedoItem* Add() { return static_cast<TUndoRedoItem*>(TCollection::Add()); }
};

class TVynGridUndoRedo : public TComponent {
  DECLARE_CLASS(TVynGridUndoRedo, TComponent)
 public:
  explicit TVynGridUndoRedo(TComponent* AOwner);
  ~TVynGridUndoRedo() override;

  // Appends the change (dropping the oldest item when MaxLevel is reached);
  // Level := item count.
  virtual void RegisterChange(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue);
  virtual void StartSequence();
  virtual void StopSequence();
  void Undo();
  void Redo();
  void Reset();
  bool CanUndo() const { return FLevel > 0; }
  bool CanRedo() const { return FLevel < FItems->Count(); }

  Integer Level() const { return FLevel; }
  Integer MaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(Integer V) { FMaxLevel = V; }
  TUndoRedoCollection* Items() const { return FItems; }
  TBaseGrid* Grid() const { return FGrid; }
  // Links both ways' removal notifications; nil unlinks.
  void SetGrid(TBaseGrid* Value);

  TVynGridUndoRedoEvent OnUndo;
  TVynGridUndoRedoEvent OnRedo;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void AppendMarker(bool Start);
  void Restore(TUndoRedoItem* Item);
  void Reapply(TUndoRedoItem* Item);

  TUndoRedoCollection* FItems;
  TBaseGrid* FGrid = nullptr;
  Integer FLevel = 0;
  Integer FMaxLevel = 0;
};

// ---- TBaseGrid ------------------------------------------------------------------

class TBaseGrid : public TStringGrid {
  DECLARE_CLASS(TBaseGrid, TStringGrid)
 public:
  explicit TBaseGrid(TComponent* AOwner);
  ~TBaseGrid() override;

  // ---- Cells through the base cell ----
  String Cells(Integer ACol, Integer ARow) { return GetCell(ACol, ARow); }
  void SetCells(Integer ACol, Integer ARow, const String& Value) { SetCell(ACol, ARow, Value); }

  // ---- Published and public properties ----
  bool ActiveRowShow() const { return FActiveRowShow; }
  void SetActiveRowShow(bool Value);
  TColor ActiveRowColor() const { return FActiveRowColor; }
  void SetActiveRowColor(TColor Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
  Integer GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value);
  TColor GridLineColor() const { return FGridLineColor; }
  void SetGridLineColor(TColor Value);
  TColor GridFixedLineColor() const { return FGridFixedLineColor; }
  void SetGridFixedLineColor(TColor Value);
  TVynGridUndoRedo* UndoRedo() const { return FUndoRedo; }
  void SetUndoRedo(TVynGridUndoRedo* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  Integer PaintID() const { return FPaintID; }
  bool ShowSelection() const { return FShowSelection; }
  Integer MergeCount() const { return FMergeCount; }

  TGetDisplTextEvent OnGetDisplText;
  TGetDisplWideTextEvent OnGetDisplWideText;

  // ---- Cell records ----
  TCellProperties* GetCellProperties(Integer c, Integer r);
  // Frees what the slot holds when it is a record of this grid, then
  // stores Value (nil clears). Value becomes a record of this grid.
  void SetCellProperties(Integer c, Integer r, TCellProperties* Value);
  bool HasCellProperties(Integer c, Integer r) const;

  // ---- Merged areas ----
  TPoint BaseCell(Integer ACol, Integer ARow) const;
  bool IsBaseCell(Integer ACol, Integer ARow) const;
  bool IsMergedCell(Integer ACol, Integer ARow) const;
  bool IsMergedNonBaseCell(Integer ACol, Integer ARow) const;
  bool IsXMergedCell(Integer ACol, Integer ARow) const;
  bool IsYMergedCell(Integer ACol, Integer ARow) const;
  TPoint CellSpan(Integer ACol, Integer ARow) const;
  TPoint CellExt(Integer ACol, Integer ARow) const;
  TGridRect FullCell(Integer c, Integer r) const;
  TRect CellRect(Integer c, Integer r);
  TPoint CellSize(Integer c, Integer r);
  Integer MinRowSpan(Integer ARow) const;
  Integer MaxRowSpan(Integer ARow) const;
  bool RowSpanIdentical(Integer ARow1, Integer ARow2) const;
  bool ColSpanIdentical(Integer ACol1, Integer ACol2) const;
  virtual void MergeCells(Integer c, Integer r, Integer spanx, Integer spany);
  virtual void SplitCells(Integer c, Integer r);
  void RepaintCell(Integer c, Integer r);

  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;

 protected:
  // ---- Virtual slots ----
  virtual bool IsFixed(Integer ACol, Integer ARow);
  virtual Integer GetNodeIndent(Integer ARow);
  virtual bool HasNodes();
  virtual void DrawCellContent(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
                               TGridDrawState AState);
  virtual void LastRowCellChanged();
  virtual void GetDisplText(Integer ACol, Integer ARow, String& Value);
  virtual void GetDisplWideText(Integer ACol, Integer ARow, WideString& Value);
  virtual void GetDefaultCellStyle(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                   TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                   TVAlignment& VAlign, bool& WordWrap, TCellGradientDirection& GradientDirection);
  virtual void CellTextChanged(Integer ACol, Integer ARow);
  virtual bool HasCellBorders();
  virtual void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select,
                                   bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                   TColor& AMirrorColorTo, TFont* AFont, TAlignment& HAlign, TVAlignment& VAlign,
                                   bool& WordWrap, TCellGradientDirection& GradientDirection);
  virtual Integer DisplColIndex(Integer ACol);
  // The inverse: the store column shown at displayed column ACol (the
  // identity here). Painting, cell rectangles and the merged-area key moves
  // read a displayed column's record through it.
  virtual Integer StoreColIndex(Integer ACol);
  // The columns of the cell store that merges may cover (hidden columns
  // included by the grid class).
  virtual Integer StoreColCount();

  // ---- Overrides of the platform grid ----
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  bool AllowSelectCell(Integer ACol, Integer ARow) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void TopLeftMoved() override;
  void ApplyScale(Integer M, Integer D) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;

  // ---- Cell access ----
  String GetCell(Integer ACol, Integer ARow);
  void SetCell(Integer ACol, Integer ARow, const String& Value);
  String GetCellsDirect(Integer ACol, Integer ARow) const { return TStringGrid::Cells(ACol, ARow); }
  void SetCellsDirect(Integer ACol, Integer ARow, const String& Value) { TStringGrid::SetCells(ACol, ARow, Value); }
  TObject* GetObjectsDirect(Integer ACol, Integer ARow) const { return TStringGrid::Objects(ACol, ARow); }
  void SetObjectsDirect(Integer ACol, Integer ARow, TObject* Value) { TStringGrid::SetObjects(ACol, ARow, Value); }
  // The record in the slot, or nil (creates nothing).
  TCellProperties* CellRecord(Integer ACol, Integer ARow) const;
  // Whether Object is a record this grid made and has not freed (wherever
  // it lies: in the store or kept aside with a hidden row).
  bool IsGridRecord(const TObject* Object) const { return records_.contains(Object); }
  // Frees a record of this grid that lies outside the store (nothing for
  // any other object).
  void FreeGridRecord(TObject* Object);
  bool ResolveBaseCell(Integer ACol, Integer ARow, Integer& BCol, Integer& BRow) const;
  TObject* GetCellObject(Integer c, Integer r) const;
  void SetCellObject(Integer c, Integer r, TObject* Obj);
  TObject* GetGraphicObject(Integer c, Integer r) const;
  void SetGraphicObject(Integer c, Integer r, TObject* Graphic);
  void FreeCellProperties(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  void ClearCellProperties(Integer c, Integer r);
  void ClearColumnCells(Integer ACol);
  void ClearRowCells(Integer ARow);
  void ClearCellDirect(Integer c, Integer r);
  void MoveToBaseCell();
  Integer FixedColsWidth();
  Integer FixedRowsHeight();
  TRect CalcCellRect(Integer c, Integer r);
  // Raises the platform grid's index error for a negative index.
  void CheckCellIndex(Integer c, Integer r) const;
  void SetSelectionStyle(TGridSelectionStyle Value);
  TGridSelectionStyle SelectionStyle() const { return FSelectionStyle; }

  bool FDefaultDrawing = false;
  Integer FGridLineWidth = 1;
  TColor FGridLineColor = clSilver;
  TColor FGridFixedLineColor = clGray;
  Integer FPaintID = 1;
  bool FCustomSelect = true;
  bool FHideLastRow = false;
  Integer FNormalRowCount = 0;
  TVynGridUndoRedo* FUndoRedo = nullptr;
  bool FWordWrap = true;
  bool FActiveRowShow = false;
  TColor FActiveRowColor = clInfoBk;
  TGridSelectionStyle FSelectionStyle = TGridSelectionStyle::ssDefault;
  bool FShowSelection = true;
  bool FHasCellProps = false;
  Integer FMergeCount = 0;

 private:
  friend class TVynGridUndoRedo;
  TCellProperties* NewRecord(Integer c, Integer r);
  void FreeRecord(TCellProperties* P);
  void PaintSelectionLook(const TRect& R, Integer ACol);

  // Every record this grid made and has not freed.
  std::unordered_set<const TObject*> records_;
};

void RegisterBaseGridClasses();
