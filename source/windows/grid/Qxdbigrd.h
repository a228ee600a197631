// The data-aware grid: TqxCustomDBGrid shows the records of a data source
// one per row and its fields one per column (from the data set's visible
// fields, or from the Selected list), with an optional title row, indicator
// column, footer, title groups and search row. TqxDBGrid (Qxdbgrid.h)
// publishes it; the lookup list of the edit controls derives from it.
//
// Coordinates. The data column of grid column c is c - 1 with dgIndicator
// (IndicatorOffset), else c; the data row of grid row r is r - 1 with
// dgTitles (TitleOffset), else r. Data row d shows the data link's buffer
// record d + RowOffset; a data row alternates when d + RowOffset is odd.
//
// Cost. Nothing in painting, layout, scrolling or the reactions to the data
// set costs more with the number of records: RowCount is the buffered
// records plus the title row (it passes through 1000 on each update so that
// the platform grid keeps its current row), the vertical bar reads
// RecordCount and RecNo, and a row-change check compares one bookmark.
//
// Records while drawing. Drawing a data cell or reading a neighbour's
// value moves the data link's active record to that row and always puts it
// back, also when an exception passes.
//
// Errors. An OnDrawDataCell handler's exception is swallowed; any other
// event's exception ends the paint with the active record, the canvas and
// its right-to-left mapping restored and the region validated, so it
// reaches the error box once; while the same paint keeps failing (the
// box's own focus change repaints the grid) it is not reported again until
// a paint of the whole client succeeds. The counters that stop layouts or repaints
// (the column-width and update locks, the row-count guard and its update
// pair) are put back on every exit. More than 16380 mapped fields raise
// EInvalidGridOperation "Grid requested to display more than 256 columns";
// Columns(i) out of range answers DummyColumn, whose writers do nothing;
// Fields(i) out of range answers nil.
//
// Construction needs the dialogs library's entries (QxGridFactory.h): a
// grid made before InitializeQxDialogs() raises EqxGridSetupError.
//
// Input. Keys navigate as QxGridKeys.cpp describes; the keyboard hook and
// the ditto keys are in QxGridHook.cpp; clicks as QxGridMouse.cpp describes.
// The bars and the wheel move the data set, and actions reach the grid
// and then its data link (QxGridScroll.cpp); the grid lines and the pressed
// title are drawn after the cells (QxGridLines.cpp); the URL cursor, hot
// titles and cell hints follow the mouse (QxGridHover.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/db/DataLinks.h"
#include "platform/graphics/ImgList.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "source/windows/foundation/QxGridTypes.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/QxGridFactory.h"
#include "source/windows/grid/qxpaintoptions.h"

class TqxCustomDBGrid;
// The date/time picker's class comes with the edits library above the
// grid; the grid only names it.
class TqxDBCustomDateTimePicker;
class TqxColumn;
class TqxGridDataLink;
class TqxGridHintWindow;
class TqxGridSearchEditor;

// ---- Enumerations (stored as bit sets in this order) ---------------------------------

enum class TqxDBGridOption {
  dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
  dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgWordWrap, dgPerfectRowFit,
  dgMultiSelect, dgShowFooter, dgFooter3DCells, dgNoLimitColSize, dgTrailingEllipsis, dgShowCellHint,
  dgTabExitsOnLastCol, dgFixedResizable, dgFixedEditable, dgProportionalColResize, dgRowResize,
  dgRowLinesDisableFixed, dgColLinesDisableFixed, dgFixedProportionalResize, dgHideBottomDataLine,
  dgDblClickColSizing
};
DECLARE_ENUM_INFO(TqxDBGridOption)
using TqxDBGridOptions = TSet<TqxDBGridOption>;
// Stored as 7421.
inline constexpr TqxDBGridOptions DefaultQxDBGridOptions{
    TqxDBGridOption::dgEditing,      TqxDBGridOption::dgTitles,        TqxDBGridOption::dgIndicator,
    TqxDBGridOption::dgColumnResize, TqxDBGridOption::dgColLines,      TqxDBGridOption::dgRowLines,
    TqxDBGridOption::dgTabs,         TqxDBGridOption::dgConfirmDelete, TqxDBGridOption::dgCancelOnExit,
    TqxDBGridOption::dgWordWrap};

enum class TqxDBGridKeyOption { dgEnterToTab, dgAllowDelete, dgAllowInsert };
DECLARE_ENUM_INFO(TqxDBGridKeyOption)
using TqxDBGridKeyOptions = TSet<TqxDBGridKeyOption>;
inline constexpr TqxDBGridKeyOptions DefaultQxDBGridKeyOptions{TqxDBGridKeyOption::dgAllowDelete,
                                                               TqxDBGridKeyOption::dgAllowInsert};

enum class TqxMultiSelectOption { msoAutoUnselect, msoShiftSelect };
DECLARE_ENUM_INFO(TqxMultiSelectOption)
using TqxMultiSelectOptions = TSet<TqxMultiSelectOption>;

enum class TqxEditControlOption {
  ecoCheckboxSingleClick, ecoSearchOwnerForm, ecoDisableCustomControls, ecoDisableDateTimePicker,
  ecoDisableEditorIfReadOnly
};
DECLARE_ENUM_INFO(TqxEditControlOption)
using TqxEditControlOptions = TSet<TqxEditControlOption>;

enum class TqxPadColumnStyle { pcsPlain, pcsPadHeader, pcsPadHeaderAndData };
DECLARE_ENUM_INFO(TqxPadColumnStyle)
enum class TqxGridLineStyle { glsSingle, gls3D, glsDynamic };
DECLARE_ENUM_INFO(TqxGridLineStyle)
enum class TIndicatorColorType { icBlack, icYellow };
DECLARE_ENUM_INFO(TIndicatorColorType)

// Which neighbour a ditto copies from, and what it skips.
enum class TqxDittoDirection { qxDittoPrior, qxDittoNext, qxDittoPriorOrNext };
DECLARE_ENUM_INFO(TqxDittoDirection)
enum class TqxDittoOption { qxdoSkipBlobFields, qxdoSkipReadOnlyFields, qxdoSkipHiddenFields };
DECLARE_ENUM_INFO(TqxDittoOption)
using TqxDittoOptions = TSet<TqxDittoOption>;

// ---- Small companions --------------------------------------------------------------------

// Where a title image sits, handed by reference to OnCalcTitleImage.
struct TqxTitleImageAttributes {
  Integer ImageIndex = -1;
  TAlignment Alignment = TAlignment::taRightJustify;
  Integer Margin = 3;
  bool IsGroupHeader = false;
};

// What the grid is about to draw; refilled for every cell and handed to
// OnBeforeDrawCell and OnAfterDrawCell, which may clear the four flags.
class TqxCustomDrawGridCellInfo : public TObject {
  DECLARE_CLASS(TqxCustomDrawGridCellInfo, TObject)
 public:
  TRect Rect{};
  TField* Field = nullptr;
  TGridDrawState State;
  Integer DataCol = 0;
  Integer DataRow = 0;
  bool DefaultDrawBackground = true;
  bool DefaultDrawHorzTopLine = true;
  bool DefaultDrawHorzBottomLine = true;
  bool DefaultDrawContents = true;
};

// Per grid column: the control type the painters read, built once per
// layout (BuildColInfoCache).
struct TqxCacheColInfoItem {
  TWinControl* CustomControl = nullptr;
  String ControlType;
  String ControlData;
  bool AlwaysPaints = false;
  bool IsWhiteBackground = true;
};

// The grid's line colours (LineColors); each setter invalidates the grid.
class TqxGridLineColors : public TPersistent {
  DECLARE_CLASS(TqxGridLineColors, TPersistent)
 public:
  explicit TqxGridLineColors(TqxCustomDBGrid* Grid) : FGrid(Grid) {}
  void Assign(TPersistent* Source) override;
  TColor DataColor() const { return FDataColor; }
  void SetDataColor(TColor Value);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  TColor GroupingColor() const { return FGroupingColor; }
  void SetGroupingColor(TColor Value);

 private:
  void Changed();
  TColor FDataColor = clSilver;
  TColor FHighlightColor = clBtnHighlight;
  TColor FShadowColor = clBtnShadow;
  TColor FFixedColor = clBlack;
  TColor FGroupingColor = clBlack;
  TqxCustomDBGrid* FGrid;
};

// The ditto keys' settings (DittoAttributes); they act with the grid's input.
class TqxDittoAttributes : public TPersistent {
  DECLARE_CLASS(TqxDittoAttributes, TPersistent)
 public:
  TqxDittoAttributes() = default;
  void Assign(TPersistent* Source) override;
  TqxDittoDirection DittoDirection() const { return FDittoDirection; }
  void SetDittoDirection(TqxDittoDirection Value) { FDittoDirection = Value; }
  TShortCut ShortCutDittoField() const { return FShortCutDittoField; }
  void SetShortCutDittoField(TShortCut Value) { FShortCutDittoField = Value; }
  TShortCut ShortCutDittoRecord() const { return FShortCutDittoRecord; }
  void SetShortCutDittoRecord(TShortCut Value) { FShortCutDittoRecord = Value; }
  TqxDittoOptions Options() const { return FOptions; }
  void SetOptions(TqxDittoOptions Value) { FOptions = Value; }

 private:
  TqxDittoDirection FDittoDirection = TqxDittoDirection::qxDittoPrior;
  TShortCut FShortCutDittoField = 0;
  TShortCut FShortCutDittoRecord = 0;
  TqxDittoOptions FOptions;
};

// The button that may sit in the grid's top-left corner (IndicatorButton).
// Positive positions become 0; in a right-to-left grid it hugs the right
// edge; a new size sets the grid's IndicatorWidth to its width - 1.
class TqxIButton : public TSpeedButton {
  DECLARE_CLASS(TqxIButton, TSpeedButton)
 public:
  explicit TqxIButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  void Loaded() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  void Paint() override;
};

// The cell hint window: the field's text in the info colours, wrapped when
// WordWrap is set, right-aligned for a mirrored field of a right-to-left
// grid. The grid creates it with its hints.
class TqxGridHintWindow : public THintWindow {
  DECLARE_CLASS(TqxGridHintWindow, THintWindow)
 public:
  explicit TqxGridHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}
  TField* Field = nullptr;
  bool WordWrap = false;
  TAlignment Alignment = TAlignment::taLeftJustify;

 protected:
  void Paint() override;
};

// ---- Events -----------------------------------------------------------------------------

using TqxDrawDataCellEvent = TEvent<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TCalcTitleAttributesEvent =
    TEvent<void(TObject* Sender, String AFieldName, TFont* AFont, TBrush* ABrush, TAlignment& ATitleAlignment)>;
using TqxDrawTitleCellEvent =
    TEvent<void(TObject* Sender, TCanvas* Canvas, TField* Field, TRect Rect, bool& DefaultDrawing)>;
using TqxDrawGroupHeaderCellEvent =
    TEvent<void(TObject* Sender, TCanvas* Canvas, String GroupHeaderName, TRect Rect, bool& DefaultDrawing)>;
using TqxCalcTitleImageEvent =
    TEvent<void(TObject* Sender, TField* Field, TqxTitleImageAttributes& TitleImageAttributes)>;
using TTitleButtonClickEvent = TEvent<void(TObject* Sender, String AFieldName)>;
using TqxValidateEvent = TEvent<void(TObject* Sender, bool PassesPictureTest)>;
using TqxLeftColChangedEvent = TEvent<void(TObject* Sender, Integer NewLeftCol)>;
using TColWidthChangedEvent = TEvent<void(TObject* Sender, Integer Column)>;
using TAllowColResizeEvent = TEvent<void(TObject* Sender, Integer Column, bool& Accept)>;
using TDrawFooterCellEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, TRect FooterCellRect, TField* Field,
                                         String FooterText, bool& DefaultDrawing)>;
using TqxFieldChangedEvent = TEvent<void(TObject* Sender, TField* Field)>;
using TqxCreateGridHintWindowEvent =
    TEvent<void(TObject* Sender, TqxGridHintWindow* HintWindow, TField* AField, TRect R, bool& WordWrap,
                Integer& MaxWidth, Integer& MaxHeight, bool& DoDefault)>;
using TqxGridURLOpenEvent = TEvent<void(TObject* Sender, String& URLLink, TField* Field, bool& UseDefault)>;
using TqxCustomDrawCellEvent = TEvent<void(TqxCustomDBGrid* Sender, TqxCustomDrawGridCellInfo* DrawCellInfo)>;
using TqxDittoEvent =
    TEvent<void(TObject* Sender, TDataSet* DataSet, TField* Field, String& DittoValue, bool& AllowDitto)>;
using TqxBeforeSortEvent = TEvent<void(TObject* Sender, String AFieldName, bool SortDescending, bool& DoDefault)>;
using TqxSortEvent = TEvent<void(TObject* Sender, String AFieldName, bool SortDescending)>;
using TqxCanSortEvent = TEvent<void(TObject* Sender, String AFieldName, bool SortDescending, bool& CanSort)>;
using TqxCanFilterEvent = TEvent<void(TObject* Sender, String AFieldName, bool& CanFilter)>;
using TqxCanGroupEvent = TEvent<void(TObject* Sender, String AFieldName, bool& CanGroup)>;
using TqxBeforeGroupEvent = TEvent<void(TObject* Sender, String AFieldName, bool& doDefault)>;
using TqxCanShowTitleDropDownEvent = TEvent<void(TObject* Sender, String AFieldName, bool& CanShow)>;
using TqxQuerySortFieldEvent = TEvent<void(TObject* Sender, String& SortFieldName, bool& IsDescending)>;
using TqxPopupTitleDropDownEvent = TEvent<void(TObject* Sender, TPopupMenu* PopupMenu)>;
// A data set's OnInvalidValue, read by name: the picture check of a cell
// being written failed for Field.
using TqxInvalidValueEvent = TEvent<void(TDataSet* DataSet, TField* Field)>;

// ---- The data link --------------------------------------------------------------------

// The grid's connection to its data source, with the field map (data
// column -> index of the data set's field). The map starts without
// storage, takes 8 entries on the first mapping and doubles, never beyond
// 16380 entries; a field may be mapped twice.
class TqxGridDataLink : public TDataLink {
  DECLARE_CLASS(TqxGridDataLink, TDataLink)
 public:
  explicit TqxGridDataLink(TqxCustomDBGrid* AGrid);
  ~TqxGridDataLink() override;

  // Appends the data set's field of that name; False (nothing appended)
  // when there is none. Raises EInvalidGridOperation once 16380 are mapped.
  bool AddMapping(const String& FieldName);
  void ClearMapping();
  // The editor holds a change not yet written to its field.
  void Modified() { FModified = true; }
  // The user cancels: drops the editor's change, else cancels the record
  // (asking first when it was changed in edit or insert state).
  void Reset();
  // The mapped field of a data column, or nil.
  TField* GetField(Integer DataCol) const;
  Integer FieldCount() const { return FFieldCount; }
  // The capacity of the map (0 while none is allocated).
  Integer FieldMapSize() const { return FFieldMapSize; }
  bool DefaultFields() const;
  bool isFieldModified() const { return FModified; }

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(Integer Distance) override;
  void EditingChanged() override;
  void FocusControl(TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  TqxCustomDBGrid* FGrid;
  Integer FFieldCount = 0;
  Integer FFieldMapSize = 0;
  bool FModified = false;
  bool FInUpdateData = false;
  std::unique_ptr<Integer[]> FFieldMap;
};

// ---- Columns --------------------------------------------------------------------------

// One column of the grid, made by the grid only. Its label, width, group
// and read-only flag live in the field's Selected line (and, under
// UseTFields, in the field itself); the column remembers width and label
// while hidden. DummyColumn answers for every column asked for that does
// not exist, and every writer does nothing on it.
class TqxColumn : public TObject {
  DECLARE_CLASS(TqxColumn, TObject)
 public:
  TqxColumn(TqxCustomDBGrid* AGrid, const String& AFieldName);
  ~TqxColumn() override;

  TqxCustomDBGrid* Grid;
  const String& FieldName() const { return FFieldName; }
  String DisplayLabel() const;
  void SetDisplayLabel(const String& Value);
  Integer DisplayWidth() const;
  void SetDisplayWidth(Integer Value);
  String GroupName() const;
  void SetGroupName(const String& Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  Integer Index() const;
  void SetIndex(Integer Value);
  const String& FooterValue() const { return FFooterValue; }
  void SetFooterValue(const String& Value);
  const String& SearchValue() const { return FSearchValue; }
  void SetSearchValue(const String& Value);
  bool DisableSizing() const { return FDisableSizing; }
  void SetDisableSizing(bool Value);
  bool Visible() const { return FVisible; }
  // Setting the value it already has changes nothing.
  void SetVisible(bool Value);

  // Row-line flags of data rows 0..255 (bit 0: no bottom line, bit 1: no
  // top line), allocated by the cell drawing; nil until then.
  std::unique_ptr<std::array<Byte, 256>> ColumnFlags;

 private:
  friend class TqxCustomDBGrid;
  bool IsDummy() const;
  TField* DataSetField() const;

  String FFieldName;
  String FFooterValue;
  String FGroupName;
  bool FDisableSizing = false;
  String FSearchValue;
  bool FVisible = true;
  Integer FDisplayWidth = 0;
  String FDisplayLabel;
};

// ---- The grid -----------------------------------------------------------------------------

class TqxCustomDBGrid : public TCustomGrid, public IqxSelectedColumnInfo {
  DECLARE_CLASS(TqxCustomDBGrid, TCustomGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxCustomDBGrid(TComponent* AOwner);
  ~TqxCustomDBGrid() override;

  // ---- Properties (getter X(), setter SetX()) ----
  TqxDBGridOptions Options() const { return FOptions; }
  void SetOptions(TqxDBGridOptions Value);
  TqxDBGridKeyOptions KeyOptions() const { return FKeyOptions; }
  void SetKeyOptions(TqxDBGridKeyOptions Value) { FKeyOptions = Value; }
  TqxMultiSelectOptions MultiSelectOptions() const { return FMultiSelectOptions; }
  void SetMultiSelectOptions(TqxMultiSelectOptions Value) { FMultiSelectOptions = Value; }
  TqxEditControlOptions EditControlOptions() const { return FEditControlOptions; }
  void SetEditControlOptions(TqxEditControlOptions Value) { FEditControlOptions = Value; }
  // The list setters copy the lines and rebuild nothing; the getters answer
  // the grid's own list.
  TStrings* Selected() const { return FSelected; }
  void SetSelected(TStrings* Value);
  bool UseTFields() const { return FUseTFields; }
  void SetUseTFields(bool Value);
  TStrings* ControlType() const { return FControlType; }
  void SetControlType(TStrings* Value);
  TStrings* PictureMasks() const { return FPictureMasks; }
  void SetPictureMasks(TStrings* Value);
  TStrings* RegexMasks() const { return FRegexMasks; }
  void SetRegexMasks(TStrings* Value);
  bool ControlInfoInDataset() const { return FControlInfoInDataset; }
  void SetControlInfoInDataset(bool Value) { FControlInfoInDataset = Value; }
  bool PictureMaskFromDataSet() const { return FPictureMaskFromDataSet; }
  void SetPictureMaskFromDataSet(bool Value) { FPictureMaskFromDataSet = Value; }
  bool EditCalculated() const { return FEditCalculated; }
  void SetEditCalculated(bool Value) { FEditCalculated = Value; }
  TAlignment TitleAlignment() const { return FTitleAlignment; }
  void SetTitleAlignment(TAlignment Value);
  Integer TitleLines() const { return FTitleLines; }
  void SetTitleLines(Integer Value);
  bool TitleButtons() const { return FTitleButtons; }
  void SetTitleButtons(bool Value);
  Integer RowHeightPercent() const { return FRowHeightPercent; }
  void SetRowHeightPercent(Integer Value);
  bool ShowVertScrollBar() const { return FShowVertScrollBar; }
  void SetShowVertScrollBar(bool Value);
  bool ShowHorzScrollBar() const { return FShowHorzScrollBar; }
  void SetShowHorzScrollBar(bool Value);
  // Always icBlack; writing sets IndicatorIconColor.
  TIndicatorColorType IndicatorColor() const { return FIndicatorColor; }
  void SetIndicatorColor(TIndicatorColorType Value);
  TColor IndicatorIconColor() const { return FIndicatorIconColor; }
  void SetIndicatorIconColor(TColor Value);
  TqxIButton* IndicatorButton() const { return FIndicatorButton; }
  void SetIndicatorButton(TqxIButton* Value);
  Integer IndicatorWidth() const { return FIndicatorWidth; }
  void SetIndicatorWidth(Integer Value) { FIndicatorWidth = Value; }
  TImageList* ImageList() const { return FImageList; }
  void SetImageList(TImageList* Value);
  TImageList* TitleImageList() const { return FTitleImageList; }
  void SetTitleImageList(TImageList* Value);
  TqxGridLineColors* LineColors() const { return FLineColors; }
  void SetLineColors(TqxGridLineColors* Value) { FLineColors->Assign(Value); }
  TqxGridLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TqxGridLineStyle Value);
  bool HideAllLines() const { return FHideAllLines; }
  void SetHideAllLines(bool Value);
  TqxPadColumnStyle PadColumnStyle() const { return FPadColumnStyle; }
  void SetPadColumnStyle(TqxPadColumnStyle Value);
  TqxGridPaintOptions* PaintOptions() const { return FPaintOptions; }
  void SetPaintOptions(TqxGridPaintOptions* Value);
  Integer DragVertOffset() const { return FDragVertOffset; }
  void SetDragVertOffset(Integer Value) { FDragVertOffset = Value; }
  const String& GroupFieldName() const { return FGroupFieldName; }
  void SetGroupFieldName(const String& Value);
  TqxDittoAttributes* DittoAttributes() const { return FDittoAttributes; }
  void SetDittoAttributes(TqxDittoAttributes* Value) { FDittoAttributes->Assign(Value); }
  // The title menu settings (their class lives with the dialogs).
  IqxTitleMenuAttributes* TitleMenuAttributes() const { return FTitleMenuAttributes; }
  TPersistent* TitleMenuAttributesObject() const { return FTitleMenuAttributes->Persistent(); }
  void SetTitleMenuAttributesObject(TPersistent* Value) { TitleMenuAttributesObject()->Assign(Value); }
  bool DisableThemesInTitle() const { return FDisableThemesInTitle; }
  void SetDisableThemesInTitle(bool Value);
  bool ShowSearchRow() const { return FShowSearchRow; }
  void SetShowSearchRow(bool Value);
  bool SearchMode() const { return FSearchMode; }
  void SetSearchMode(bool Value) { FSearchMode = Value; }
  bool CompareBookmarksAltMethod() const { return FCompareBookmarksAltMethod; }
  void SetCompareBookmarksAltMethod(bool Value) { FCompareBookmarksAltMethod = Value; }
  Integer RowOffset() const { return FRowOffset; }
  void SetRowOffset(Integer Value);
  Integer SelectedIndex() const;
  void SetSelectedIndex(Integer Value);
  TField* SelectedField() const;
  void SetSelectedField(TField* Value);
  Integer FieldCount() const;
  TqxGridDataLink* DataLink() const { return FDataLink; }
  Byte TitleOffset() const { return FTitleOffset; }
  Integer CalcCellRow() const { return FCalcCellRow; }
  Integer CalcCellCol() const { return FCalcCellCol; }
  // The canvas drawing goes to: the off-screen paint bitmap's, or the
  // control's while the alternate buffering paints (hides the control's).
  TCanvas* Canvas();
  TqxGridSearchEditor* SearchEditor() const { return FSearchEditor; }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TFont* TitleFont() const { return FTitleFont; }
  void SetTitleFont(TFont* Value);
  TColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(TColor Value);
  TColor FooterColor() const { return FFooterColor; }
  void SetFooterColor(TColor Value);
  TColor FooterCellColor() const { return FFooterCellColor; }
  void SetFooterCellColor(TColor Value);
  Integer FooterHeight() const { return FFooterHeight; }
  void SetFooterHeight(Integer Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  Byte IndicatorOffset() const { return FIndicatorOffset; }

  // ---- Public operations ----
  void ClearLastBookmarks();
  TqxColumn* ColumnByName(const String& FieldName) const;
  // qxFindSelectedEntry over Selected: the first line whose field name is
  // FieldName ignoring case (through an index, made again after Selected
  // changed).
  bool FindSelectedLine(const String& FieldName, Integer& Index) const;
  TqxColumn* Columns(Integer Index) const;
  TField* Fields(Integer Index) const;
  TqxColumn* GetVisibleColumn(Integer DataCol) const;
  TqxColumn* DummyColumn() const { return FDummyColumn; }
  void UpdateRowCount();
  bool AllowPerfectFit();
  bool DoPerfectFit();
  bool DoShrinkToFit();
  Integer XIndicatorOffset() const;
  bool HaveAnyRowLines() const;
  TGridCoord MouseCoord(Integer X, Integer Y);
  String FieldName(Integer ACol) const;
  void RestoreRowHeights();
  void AutoSizeColumn(Integer ACol);
  void SizeLastColumn();
  void ResetProportionalWidths();
  void AddField(const String& AFieldName, Integer Position, bool Redraw);
  void RemoveField(const String& AFieldName, bool Redraw);
  bool GetPriorRecordText(const String& AFieldName, String& AText);
  bool GetNextRecordText(const String& AFieldName, String& AText);
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  bool IsCheckBox(Integer ACol, Integer ARow, String& CheckBoxOn, String& CheckBoxOff);
  bool IsDataCell(Integer ACol, Integer ARow) const;
  Integer GridToDataColumn(Integer ACol) const;
  Integer GridToDataRow(Integer ARow) const;
  void InvalidateFooter();
  void BeginUpdate();
  void EndUpdate(bool Repaint = true);
  void InvalidateCurrentRow();
  bool IsCustomEditCell(Integer ACol, Integer ARow, TWinControl*& CustomEdit);
  TWinControl* GetComponent(const String& Name);
  void ClearURLPaint();
  void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
  bool HasFocus() const { return FFocused; }
  TColor GetHighlightColor() const;
  bool IsAlternatingRow(Integer DbRow) const;
  bool IsActiveRowAlternatingColor();
  void PaintActiveRowBackground(TCanvas* ACanvas, const TRect& ARect);
  void UpdateCustomEdit();
  bool ShouldShowCustomControls();
  bool InsetsCustomControl(TWinControl* Control) const;
  bool IsSelectionCheckBoxColumn(Integer ACol);
  TWinControl* ActiveExpandButton() const { return nullptr; }
  void CollapseChildGrid() {}
  bool ExpandedChildHasFocus() const { return false; }
  Integer GetEffectiveFooterHeight();
  void ResetTitleClick();
  void MoveCol(Integer DataCol);
  // The ditto shortcut of a key message (key code, Alt from the key data,
  // Shift and Ctrl from the key state): runs it and answers True when the
  // key is the record shortcut or a field ditto that copied; the keyboard
  // hook calls it once per press. IsDittoShortcut only tells whether the
  // key is one of the two shortcuts.
  bool HandleDittoShortcut(TWMKey& Message);
  bool IsDittoShortcut(const TWMKey& Message) const;
  // The mask lists' entries of a field. SetPictureMask needs a DataSource
  // (a new entry gets auto-fill and use on; an empty mask deletes it);
  // SetPictureAutoFill changes an existing entry only; SetRegex needs no
  // DataSource (an empty mask deletes the entry).
  void SetPictureMask(const String& AFieldName, const String& Mask);
  void SetPictureAutoFill(const String& AFieldName, bool AutoFill);
  void SetRegex(const String& AFieldName, const String& Mask, bool CaseSensitive, const String& ErrorMsg);

  // Chars characters ZeroWidth pixels wide, plus Extra, held within
  // +-MaxColumnPixels: a stored width of any size gives a column whose
  // pixels, summed over every column the grid can map, never overflow.
  static constexpr Integer MaxColumnPixels = 32767;
  static Integer CharsToPixels(Integer Chars, Integer ZeroWidth, Integer Extra);

  // The selected-column seam of the list routines: the column's width,
  // label and read-only flag (DummyColumn's for a field without a column).
  TqxSelectedColumn SelectedColumnInfo(const String& AFieldName) override;

  // Actions: the component's own handling first, then the data link's
  // (data-set actions act on the grid's data source).
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  TRect ClientRect() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

  // ---- Events ----
  TqxDittoEvent OnDitto;
  TNotifyEvent OnBeforePaint;
  TNotifyEvent OnColEnter;
  TNotifyEvent OnColExit;
  TqxDrawDataCellEvent OnDrawDataCell;
  TCalcCellColorsEvent OnCalcCellColors;
  TCalcTitleAttributesEvent OnCalcTitleAttributes;
  TqxDrawTitleCellEvent OnDrawTitleCell;
  TqxDrawGroupHeaderCellEvent OnDrawGroupHeaderCell;
  TqxCalcTitleImageEvent OnCalcTitleImage;
  TTitleButtonClickEvent OnTitleButtonClick;
  TqxValidateEvent OnCheckValue;
  TNotifyEvent OnTopRowChanged;
  TNotifyEvent OnRowChanged;
  TNotifyEvent OnCellChanged;
  TqxLeftColChangedEvent OnLeftColChanged;
  TMovedEvent OnColumnMoved;
  TColWidthChangedEvent OnColWidthChanged;
  TAllowColResizeEvent OnAllowColResize;
  TDrawFooterCellEvent OnDrawFooterCell;
  TqxFieldChangedEvent OnFieldChanged;
  TNotifyEvent OnUpdateFooter;
  TqxCreateGridHintWindowEvent OnCreateHintWindow;
  TqxGridURLOpenEvent OnURLOpen;
  TqxCustomDrawCellEvent OnBeforeDrawCell;
  TqxCustomDrawCellEvent OnAfterDrawCell;
  TqxBeforeSortEvent OnBeforeSort;
  TqxSortEvent OnAfterSort;
  TqxCanSortEvent OnCanSort;
  TqxCanFilterEvent OnCanFilter;
  TqxCanGroupEvent OnCanGroup;
  TqxCanShowTitleDropDownEvent OnCanShowTitleDropDown;
  TqxQuerySortFieldEvent OnQuerySortField;
  TqxPopupTitleDropDownEvent OnPopupTitleDropDown;
  TqxBeforeGroupEvent OnBeforeGroup;

  // ---- Introduced virtual operations, in their slot order ----
  virtual bool UseAlternatePaintBuffering();
  virtual Integer GetDataRowsBottom(const TGridDrawInfo& DrawInfo);
  virtual void ShowEditorUnlessReadOnly();
  virtual void DoCreateHintWindow(TqxGridHintWindow* AHintWindow, TField* AField, TRect R, bool& WordWrap,
                                  Integer& MaxWidth, Integer& MaxHeight, bool& DoDefault);
  virtual bool IsProportionalColResize();
  virtual void DoURLOpen(String& URLLink, TField* Field, bool& UseDefault);
  virtual void FillWithAlternatingColor(const TRect& Rect);
  virtual void LayoutModified();
  virtual void ScrollRecords(Integer Distance);
  virtual bool IsCellHighlighted(Integer DataCol, Integer DataRow, const String& Value, TGridDrawState State);
  virtual void BuildFieldMap();
  virtual void ApplyProportionalColWidths();
  virtual void SetColumnAttributes();
  virtual void LinkActive(bool Value);
  virtual TRect GetTitleImageRect(Integer ACol);
  virtual bool HasCellControl(Integer ACol, Integer ARow);
  virtual void InvalidateTitles();
  virtual void DoTitleButtonClick(const String& AFieldName);
  virtual void DoDrawTitleCell(TCanvas* ACanvas, TField* Field, bool& DefaultDrawing, const TRect& Rect);
  virtual void DoDrawGroupHeaderCell(TCanvas* ACanvas, const String& GroupHeaderName, bool& DefaultDrawing,
                                     const TRect& Rect);
  virtual void DoCalcTitleImage(TField* Field, TqxTitleImageAttributes& Attributes);
  virtual TColor GetColumnColor(Integer ACol);
  // A check box over ARect (10 x 10, drawn enlarged by a pixel) in the look
  // qxGlobalIntl's CheckBoxInGridStyle chooses, disabled when the column of
  // grid column ACol is read-only; ARow is not used here.
  virtual void DrawCheckBox(const TRect& ARect, Integer ACol, Integer ARow, bool Checked);
  virtual void UpdateSelectedRecordList();
  virtual void HideControls();
  virtual void UnselectAll();
  virtual void DataChanged();
  virtual void DoTopRowChanged();
  virtual void DoRowChanged();
  virtual void DoCellChanged();
  virtual void CheckRowChanged();
  virtual void GetControlInfo(const String& AFieldName, String& AControlType, String& AParameters);
  virtual void DoFieldChanged(TField* Field);
  virtual void DoUpdateFooter();
  virtual TRect GetFooterRect();
  virtual void CheckMasterRecordChanged();
  virtual void FreeHintWindow();
  virtual void CreateHintWindow(TField* AField);
  virtual void DoValidationError(TField* Field, const String& Text);
  virtual void DrawGridLines();
  virtual void DrawPressedTitleButton(Integer ACol, Integer ARow);
  virtual void BuildColInfoCache();
  virtual Integer GetTitleLineHeight();
  virtual TqxGridSearchEditor* CreateSearchEditor();
  virtual void ShowSearchEditor(Integer DataCol);
  virtual TImageList* EffectiveTitleImageList();
  virtual void Sort(const String& AFieldName, bool Descending);
  virtual void FillWithBlendBitmap(const TRect& Rect, Integer CurRelRow, TColor FillColor);
  virtual void FillWithFixedBitmap(const TRect& Rect, Integer CurRelRow, TColor FillColor);
  virtual bool CanEditGrid();
  virtual void CalcDrawInfo(TGridDrawInfo& DrawInfo);
  virtual void GetURLLink(const String& Value, String& URLDisplayString, String& URLLinkAddress);
  virtual void FlushChanges();
  virtual TRect TitleCellRect(Integer ACol, Integer ARow, bool EntireTitle = false);
  virtual TRect SearchCellRect(Integer ACol, Integer ARow);
  virtual TRect GroupNameCellRect(Integer ACol, Integer ARow, Integer& StartCol, Integer& EndCol,
                                  bool VisibleOnly);
  virtual TRect DragTitleCellRect(Integer ACol, Integer X, Integer Y);
  virtual TRect CellRect(Integer ACol, Integer ARow);
  virtual void ApplySelected();
  virtual bool IsMemoField(Integer ACol, Integer ARow);
  virtual void SelectRecord();
  virtual void UnselectRecord();
  virtual bool DittoField(TField* Field, TqxDittoDirection Direction);
  virtual void DoCalcTitleAttributes(const String& AFieldName, TFont* AFont, TBrush* ABrush,
                                     TAlignment& FTitleAlignment);
  virtual void DoCalcCellColors(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont, TBrush* ABrush);
  virtual void DoCalcCellColorsDetect(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont,
                                      TBrush* ABrush);
  virtual void AfterUpdateData();
  virtual void DrawTitleText(TCanvas* ACanvas, const TRect& ARect, Integer DX, Integer DY, const String& Text,
                             TAlignment Alignment, Byte Flags);
  virtual void AfterDrawCell(TqxCustomDrawGridCellInfo* ADrawCellInfo);
  virtual void CalcGroupDrawInfo(const String& Text, TqxCustomDrawGridCellInfo* ADrawCellInfo);

  // ---- Dynamic operations ----
  virtual void UpdateRowHeights();
  virtual bool CanCancelOnExit();
  virtual void ColEnter();
  virtual void ColExit();
  virtual String GetFieldValue(Integer ACol);
  virtual void DoDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
  virtual bool IsRowSelected(Integer DataRow);
  virtual bool IsSelected();
  virtual String GetFieldValueWide(Integer ACol);

  // Text-writer flags of DrawTitleText.
  static constexpr Byte wtShowPrefix = 1, wtEndEllipsis = 2, wtWordWrap = 4, wtCustomTitle = 8, wtNoFill = 16;

  // An embedded control putting the data set into edit state holds one, so
  // that a data change arriving meanwhile leaves the grid's controls where
  // they are (SkipHideControls). The flag is cleared when it goes, on every
  // exit; a nil grid (a control outside any grid) holds nothing.
  class TSkipHideControlsScope {
   public:
    explicit TSkipHideControlsScope(TqxCustomDBGrid* Grid);
    ~TSkipHideControlsScope();
    TSkipHideControlsScope(const TSkipHideControlsScope&) = delete;
    TSkipHideControlsScope& operator=(const TSkipHideControlsScope&) = delete;

   private:
    TqxCustomDBGrid* FGrid;
  };
  // A grid that is never shown (the drop-down of a lookup combo that opens
  // a dialog instead) ignores its data set's changes.
  void SetSkipDataChange(bool Value) { SkipDataChange = Value; }

 protected:
  friend class TqxGridDataLink;
  friend class TqxColumn;
  friend class TqxGridLineColors;
  friend class TqxIButton;
  friend class TqxInplaceEdit;

  // ---- Framework overrides ----
  void Paint() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  TInplaceEdit* CreateEditor() override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  Integer GetEditorLimit() override;
  bool AcceptsEditorKey(Char Key) override;
  bool CanModifyCell() override;
  void ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                          Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
  void TopLeftMoved() override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The URL cursor, the hot title and the cell hint (QxGridHover.cpp).
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  // Up and Down move the data set past the buffered window's ends; Left
  // and Right go to the platform grid.
  void TimedScroll(TGridScrollDirection Direction) override;
  // After a column moved (grid indices): the Selected line or the field's
  // Index follows, the footer repaints, OnColumnMoved gets data indices.
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;
  // After the operator sized a column: the widths go back, in characters
  // of the grid font's "0", to DisplayWidth or to the Selected lines.
  void ColumnWidthsUpdated() override;

  // The title drag: a loop of its own while the grid holds the capture
  // (QxGridDrag.cpp). A release within 2 pixels of the press is a click.
  void TitleDrag(Integer X, Integer Y);
  friend class TqxTitleDrag;

  // ---- Navigation steps ----
  // One record on (appending at the end on an editable grid that is not
  // ReadOnly, with dgEditing and dgAllowInsert) or back; an untouched
  // insert is cancelled rather than left behind.
  void NextRowStep();
  void PriorRowStep();
  // The next-row step without the append (the scroll bar's line down):
  // False when an untouched insert at the end kept the grid where it was.
  bool LineDownStep();
  // Tab and Shift+Tab: the next tab-stop column, wrapping through the
  // records (or out of the grid with dgTabExitsOnLastCol); in search mode
  // the search cell moves instead.
  void TabWalk(bool Forward);

  // ---- Shared helpers: the record, the scroll bar, the focus, cell text ----
  void RecordChanged(TField* Field);
  void UpdateData();
  void RefreshScrollBar();
  void SyncCurrentRow();
  // Takes the focus for the data link's FocusControl and the input: True
  // when the grid (or its editor) has it afterwards, or when it may not
  // take it.
  bool AcquireFocus();
  // Writes a cell's text (titles, search cells, data cells).
  void WriteCellText(const String& Text, TAlignment Alignment, bool NoFill);
  void WriteGridText(TCanvas* ACanvas, const TRect& ARect, Integer DX, Integer DY, const String& Text,
                     TAlignment Alignment, Byte Flags);
  void FillTitleBackground(const TRect& Rect, TColor FillColor);
  void DrawCellLines(const TRect& ARect, Integer ACol, TGridDrawState AState, Integer ARow);
  // ---- Control-type painters (QxGridPainters.cpp) ----
  // Whether the control-type painter drew the cell: a data cell whose
  // column's cached type is "Bitmap", "ImageIndex" or "CheckBox" (exact
  // case), or "CustomEdit"/"RichEdit" with an embedded control (not the
  // date-time picker) that paints itself into every row ("T") or is of a
  // self-painting class. The background first (fixed or blend bitmap),
  // then the painter with the row's record active, then the row lines.
  virtual bool DrawControlCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  // Brush, font and highlight of the control cell being drawn; fires
  // OnCalcCellColors; a highlighted cell is filled and may ask for the
  // focus frame.
  void PrepareControlCellColors(TField* Field);
  // A picture from the blob (a lookup field through qxFindValue on its
  // lookup data set, a calculated one through its lookup link), placed by
  // the fit mode and copied with the copy mode of the parameters. The
  // record being inserted, an unreadable blob or a missing key show the
  // background only.
  void DrawBitmapCell(TField* Field, const String& Parameters);
  // The image of the list at the field's value (integers, rounded floats;
  // nothing for negatives, large integers or indexes beyond the list).
  void DrawImageIndexCell(TField* Field, const String& Parameters, Integer DataRow);
  // The embedded control painted as a copy into the cell: sized to it
  // (only grown under DisableSizing), OnDrawDataCell fired first (its
  // exception is discarded and the copy not drawn). The canvas lock and
  // background mode are restored on every exit.
  void DrawCustomControlCell(TWinControl* Control, TField* Field);
  // WM_PAINT carrying the canvas DC (and the height in LParam) under the
  // csPaintCopy mark, with the origin on the cell (past a border) and the
  // clip on it; then the control's visible window children. The DC and the
  // mark are restored on every exit.
  void PaintControlIntoCell(TWinControl* Control, const TRect& Rect);
  // The check-mark look: themed check-box elements when themes are on,
  // else the frame-control check box (checked, flat, inactive).
  void DrawCheckMarkBox(const TRect& Box, bool Checked, bool ReadOnly, bool Flat);
  // The raster operation of a copy-mode name; any other name: SRCCOPY.
  static TCopyMode CopyModeFromName(const String& Name);
  // The field's blob read as a picture (see QxBlobPicture.h); False with
  // the bitmap empty when it cannot be read.
  static bool LoadBitmapFromBlob(TBitmap* Bitmap, TField* Field);
  TqxCacheColInfoItem* CacheItem(Integer ACol);

  // ---- Message handlers ----
  void WMPaint(TWMPaint& Message);
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMSize(TWMSize& Message);
  void WMVScroll(TWMScroll& Message);
  void WMHScroll(TWMScroll& Message);
  void WMLButtonDown(TWMLButtonDown& Message);
  void WMRButtonDown(TWMRButtonDown& Message);
  void CMDesignHitTest(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);

  // ---- Fields, in the grid's order ----
  String FGroupFieldName;
  TqxDittoAttributes* FDittoAttributes = nullptr;
  IqxTitleMenuAttributes* FTitleMenuAttributes = nullptr;
  bool FShowHorzScrollBar = true;
  // The Selected lines; they count their changes, those inside
  // BeginUpdate/EndUpdate too, so the name index over them knows when it
  // is out of date.
  class TSelectedLines : public TStringList {
   public:
    std::uint64_t Changes = 0;

   protected:
    void Changing() override;
    void Changed() override;
  };
  TSelectedLines* FSelected = nullptr;
  TqxGridLineColors* FLineColors = nullptr;
  TFont* FTitleFont = nullptr;
  TColor FTitleColor = clBtnFace;
  TColor FFooterColor = clBtnFace, FFooterCellColor = clBtnFace;
  Integer FFooterHeight = 0;
  bool FReadOnly = false;
  bool FUserChange = false;
  Integer FUpdatingColWidths = 0;
  TqxDBGridOptions FOptions;
  TqxDBGridKeyOptions FKeyOptions;
  Byte FTitleOffset = 1;
  Byte FUpdateLock = 0;
  bool FInColExit = false;
  bool FDefaultDrawing = true;
  bool FSelfChangingTitleFont = false;
  Integer FSelRow = 0;
  TqxGridDataLink* FDataLink = nullptr;
  String FEditText;
  TIndicatorColorType FIndicatorColor = TIndicatorColorType::icBlack;
  TColor FIndicatorIconColor = clBlack;
  TAlignment FTitleAlignment = TAlignment::taLeftJustify;
  Integer FRowHeightPercent = 100;
  Integer FTitleLines = 1;
  bool FShowVertScrollBar = false;
  bool FTitleButtons = false;
  bool FEditCalculated = false;
  bool FUseTFields = false;
  Integer FIndicatorWidth = 11;
  TqxIButton* FIndicatorButton = nullptr;
  TImageList* FImageList = nullptr;
  TImageList* FTitleImageList = nullptr;
  Integer FSavePrevGridWidth = 0;
  bool FHideAllLines = false;
  TCursor FSavedCursor = crDefault;
  Integer URLLinkActiveRow = -1, URLLinkActiveCol = -1;
  bool InUpdateRowCount = false;
  Integer FCalcCellRow = 0, FCalcCellCol = 0;
  bool IsWhiteBackground = true, isDrawFocusRect = false, SkipLineDrawing = false;
  Integer TitleClickColumn = -1, TitleClickRow = -1;
  bool TitleClickGroupTitle = false, MouseOverGroupTitle = false, MouseOverGroupChild = false;
  TqxMultiSelectOptions FMultiSelectOptions;
  bool DisableCellChangedEvent = false;
  std::vector<TqxColumn*> ColItems;
  std::vector<TqxColumn*> SavedColItems;
  // Case-insensitive look-ups by field name, built on the first look-up
  // after a change: the columns (the first of ColItems, then of
  // SavedColItems, by upper-cased name; dropped by ColumnsChanged, which
  // every change of the two lists calls) and the Selected lines (the first
  // line of each upper-cased first item; made again once the lines
  // changed). FLookupKey holds the upper-cased name of a look-up, its
  // buffer reused.
  mutable std::unordered_map<String, TqxColumn*> FColumnIndex;
  mutable bool FColumnIndexBuilt = false;
  mutable std::unordered_map<String, Integer> FSelectedIndex;
  mutable std::uint64_t FSelectedIndexAt = ~std::uint64_t{0};
  mutable String FLookupKey;
  void ColumnsChanged() {
    FColumnIndex.clear();
    FColumnIndexBuilt = false;
  }
  bool UseDragCanvas = false;
  TBitmap* CaptureTitleBitmap = nullptr;
  Integer FDragVertOffset = 15;
  bool SkipTitleButtonClick = false;
  TStrings* FControlType = nullptr;
  bool FControlInfoInDataset = false;
  TStrings* FPictureMasks = nullptr;
  TStrings* FRegexMasks = nullptr;
  bool FPictureMaskFromDataSet = false;
  bool CallColEnter = false;
  TBookmark LastBookmark, LastMasterBookmark;
  Integer TempLastCol = -1;
  bool ShouldUpdateFooter = false;
  TqxColumn* FDummyColumn = nullptr;
  Integer lastMouseX = 0, lastMouseY = 0, titleLastMouseX = -1, titleLastMouseY = -1;
  // The sizes the cell hint's fit test measured, by style (font
  // description, width and format) and then by text, so a cell entered
  // again is not measured again. The two keys hold all the measure depends
  // on; the cache is dropped when the font or a column width changes (and
  // when it grows past a bound) only to keep it small. The texts of the
  // style used last are found without hashing the style again.
  struct THintFitSizes {
    std::unordered_map<String, std::unordered_map<String, TRect>> ByStyle;
    std::unordered_map<String, TRect>* Last = nullptr;  // ByStyle[LastStyle]
    String LastStyle;
    String Style;  // the style being looked up (its buffer reused)
    std::size_t Count = 0;
    void clear() {
      ByStyle.clear();
      Last = nullptr;
      LastStyle.clear();
      Count = 0;
    }
  };
  THintFitSizes FHintFitSizes;
  TRect HintFitSize(TCanvas* Canvas, const String& Text, Integer Width, UINT Format);
  TTimer* HintTimer = nullptr;
  Integer HintTimerCount = 0;
  Integer FUpdateCount = 0;
  TqxPadColumnStyle FPadColumnStyle = TqxPadColumnStyle::pcsPadHeaderAndData;
  TCanvas* FPaintCanvas = nullptr;
  TBitmap* FPaintBitmap = nullptr;
  TqxEditControlOptions FEditControlOptions;
  TqxGridPaintOptions* FPaintOptions = nullptr;
  TRect UpdateRect{};
  bool ChangedBrushColor = false, AlternatingEven = false;
  Integer FSizingIndex = -1, FPriorSizingWidth = 0;
  Integer FRowOffset = 0;
  TqxGridLineStyle FLineStyle = TqxGridLineStyle::glsDynamic;
  bool ClickedOnGroupName = false, ClickedOnGroupChild = false, PaintingSearchCell = false;
  bool FCompareBookmarksAltMethod = false;
  bool FDisableThemesInTitle = false, FShowSearchRow = false;
  TqxGridSearchEditor* FSearchEditor = nullptr;
  bool FSearchMode = false;
  std::vector<TqxCacheColInfoItem> FCacheColInfo;
  // Added to the buffer record of a drawn data cell; nothing sets it.
  Integer FTopRecord = 0;
  Byte FIndicatorOffset = 1;
  // The hidden rich edit of rich-text cells (the cell controls make it).
  TWinControl* TempRichEdit = nullptr;
  bool FUpdateFields = true;
  bool FAcquireFocus = true;
  bool SuppressShowEditor = false;
  bool ShiftSelectMode = false;
  TBookmark ShiftSelectBookmark;
  String dummy1, dummy2;
  Integer TitleTextOffset = 2;
  bool FieldMappedText = false;
  bool URLLinkActive = false;
  TqxGridHintWindow* HintWindow = nullptr;
  std::vector<Word> OrigColWidths;
  bool HasOrigColWidths = false;
  TqxCustomDrawGridCellInfo* DrawCellInfo = nullptr;
  bool SkipErase = false;
  TWinControl* CurrentCustomEdit = nullptr;
  // The date-time picker editing date cells, made on first need by the
  // factory seam's picker entry (nil while none is installed). The grid
  // reaches its window through FDateTimePickerControl, the entry's
  // Control(); FDateTimePicker is the typed view, which the grid only
  // hands on (nil when the entry answers no typed picker).
  TqxDBCustomDateTimePicker* FDateTimePicker = nullptr;
  TWinControl* FDateTimePickerControl = nullptr;
  bool FFocused = false;
  IqxFormGridFilterTypes* FormGridFilterTypes = nullptr;
  bool AlternatePaintBuffering = false;
  bool SkipHideControls = false, SkipDataChange = false, AlwaysShowControls = false;
  Integer MinRowHeightPercent = 100;
  // Set once the grid starts letting go of what it owns.
  bool FDestroying = false;
  // While one lives, InvalidateCurrentRow only notes that a repaint is due
  // (a selection walking many records with the data set's controls off
  // would repaint one row again and again); the last one to go repaints
  // the grid once when any was asked (the current row may have moved).
  class TRowRepaintHold {
   public:
    explicit TRowRepaintHold(TqxCustomDBGrid* Grid);
    ~TRowRepaintHold();
    TRowRepaintHold(const TRowRepaintHold&) = delete;
    TRowRepaintHold& operator=(const TRowRepaintHold&) = delete;

   private:
    TqxCustomDBGrid* FGrid;
  };
  Integer FRowRepaintsHeld = 0;
  bool FRowRepaintDue = false;

 private:
  void TitleFontChanged(TObject* Sender);
  TqxColumn* NewColumnFrom(const String& AFieldName);
  Integer TextWidthIn(TFont* AFont, const String& Text);
  void DrawTitleCell(Integer ACol, Integer ARow, Integer DataCol, TRect ARect, TGridDrawState AState);
  void DrawIndicatorCell(Integer ARow, Integer DataRow, const TRect& ARect);
  void DrawDataCell(Integer ACol, Integer ARow, Integer DataCol, Integer DataRow, const TRect& ARect,
                    TGridDrawState AState);
  void DrawThemedHeader(const TRect& ARect, Integer ACol, bool Pressed, bool Indicator);
  TBitmap* IndicatorGlyph(Integer Index);
  void ChooseSortFilterImage(TField* Field, bool GroupHeader, TqxTitleImageAttributes& Attributes);
  bool TitleDropDownAllowed(TField* Field);
  void PaintCells(const TGridDrawInfo& Info);
  void PaintPadColumn(const TGridDrawInfo& Info, Integer LastCol);
  void PaintFocusFrame(const TGridDrawInfo& Info);
  void PaintFooter(const TGridDrawInfo& Info, Integer LastCol);
  void PaintFooterCell(Integer ACol, const TRect& Footer, Integer LastCol);
  void BufferedPaint(TWMPaint& Message);
  void CopyLiveControlCell(HDC Target, HDC Source);
  Integer LastVisibleColumn();
  bool IsThemedTitle();
  void InstallKeyboardHook();
  void RemoveKeyboardHook();
  void CtrlKey(Word& Key);
  // The mouse's steps (QxGridMouse.cpp).
  bool DoubleClickSizing(Integer X, Integer Y);
  bool TitleAreaMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, const TGridCoord& C);
  bool TitlePress(TMouseButton Button, Integer X, Integer Y);
  bool DataAreaMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, const TGridCoord& C,
                         Integer OldRow);
  void OpenURLCell(const TGridCoord& C);
  void ClickSelect(TMouseButton Button, TShiftState Shift, const TGridCoord& C);
  void PaintCurrentCellNow();
  void ClickThrough(Integer X, Integer Y);
  void RowSized(Integer ARow);
  void ThumbPosition(Integer Position);
  void HoverURL(Integer ACol, Integer ARow);
  // False when the mouse is in a title's search part (nothing more to do).
  bool TrackHotTitle(TShiftState Shift, Integer ACol, Integer ARow, Integer Y);
  // OnScreen: the cell is known to start inside the client area (the
  // mouse is over it), so while CellRect and CalcDrawInfo are the grid's
  // own its size needs no walk over the cells.
  void ShowCellHint(Integer ACol, Integer ARow, bool OnScreen);
  // Notes the grid's own virtual table (while the constructor runs), so
  // that CellRectIsOwn can tell whether a derived class overrides CellRect
  // or CalcDrawInfo.
  void NoteOwnVirtuals();
  bool CellRectIsOwn() const;
  void HintTimerTick(TObject* Sender);
  // The focus rule of a press on a grid of an MDI child form: False when
  // the press is to be dropped.
  bool MDIChildTakesFocus();
  // The cell editor's masks checked before the write-back (QxGridEditor.cpp):
  // False when a failing picture stops it.
  bool CheckEditorMasks(TField* Field);
  void TitleRelease(Integer X, Integer Y);
  void RightFromColumn();
  TShortCut DittoShortcutOf(const TWMKey& Message) const;
  static void AddImageReference();
  static void ReleaseImageReference();
  void FreeOwned();

  bool FImageReleased = false;
  // The text rectangle of the cell being drawn (a title image narrows it).
  TRect FTextRect{};
  // The control cell being painted (its rectangle from CellRect) and
  // whether PrepareControlCellColors highlighted it.
  struct TControlCellInfo {
    Integer Col = 0, Row = 0, DataCol = 0, DataRow = 0;
    TRect Rect{};
    TGridDrawState State;
    bool Highlight = false;
  };
  TControlCellInfo FControlCell;
  void DrawCheckBoxCell(TField* Field, const String& Parameters, Integer Buffered);
  // The indicator images recoloured to IndicatorIconColor.
  std::array<std::unique_ptr<TBitmap>, 5> FIndicatorGlyphs;
  TColor FIndicatorGlyphColor = clNone;
  bool FPaintBitmapWasEmpty = false;
  // A paint failed and its error was reported; cleared by a whole paint.
  bool FPaintFailureReported = false;
};

// ---- The cell editor ------------------------------------------------------------------------

class TqxDBPicture;
class TqxRegexMask;

// The grid's in-place editor with the current field's picture and
// regular-expression masks (QxGridEditor.cpp). The masks are loaded from
// the grid's lists (or the data set's picture masks) at every focus entry
// and stay otherwise; the picture is off until the first focus. Each cell
// load re-creates the window (word wrap off for a "URL-Link" column). The
// error colours come from qxGlobalIntl's ValidationFeedback (none: no
// colour changes); the display colours first, then fires the grid's
// OnCheckValue.
class TqxInplaceEdit : public TInplaceEdit {
  DECLARE_CLASS(TqxInplaceEdit, TInplaceEdit)
  DECLARE_MESSAGE_MAP
 public:
  // AOwner is the grid; the second argument is not used.
  TqxInplaceEdit(TComponent* AOwner, Integer Dummy);
  ~TqxInplaceEdit() override;

  TqxDBPicture* Picture() const { return FqxPicture; }
  TqxRegexMask* RegexMask() const { return FRegexMask; }
  bool WordWrap() const { return FWordWrap; }
  // Always re-creates the window, also for the same value.
  void SetWordWrap(bool Value);

  void PlaceEditWindow() override;
  void LoadCellContents() override;
  virtual void ApplyValidationColors(bool Valid);
  virtual void ResetValidationColors(TColor ForeColor, TColor BackColor);
  // Pass String() for the editor's own text: a u"" literal picks the bool
  // overload.
  virtual void DoRefreshValidationDisplay(bool Valid);
  virtual void DoRefreshValidationDisplay(const String& Input);
  // True for an empty text or without a picture; else only a complete
  // match. Fires the grid's OnCheckValue with the result.
  bool IsValidPictureValue(const String& S);
  bool HavePictureMask() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void WMSetFocus(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);

 private:
  TqxDBPicture* FqxPicture = nullptr;
  TqxRegexMask* FRegexMask = nullptr;
  bool FWordWrap = false;
  TqxCustomDBGrid* ParentGrid = nullptr;
  bool FUsePictureMask = false;
  TColor OrigForeColor = clNone;
  TColor OrigBackColor = clNone;
};

// ---- The search-row editor ----------------------------------------------------------------

// The editor of a column's search cell: made hidden by the grid on first
// use, placed on the search cell, filled with the column's SearchValue and
// focused with its text selected. When it loses the focus its text becomes
// the SearchValue of the column named FieldName and the grid leaves search
// mode. (A masked edit of the platform until the library's edits exist.)
class TqxGridSearchEditor : public TqxDBEdit {
  DECLARE_CLASS(TqxGridSearchEditor, TqxDBEdit)
 public:
  explicit TqxGridSearchEditor(TComponent* AOwner);

  String FieldName;
  Integer Column = 0;  // the data column it edits

 protected:
  void DoExit() override;
};

// ---- The bookmark list of the multi-selection -----------------------------------------

// The selected records' bookmarks, sorted by the data set's comparison.
class TqxBookmarkList : public TObject {
  DECLARE_CLASS(TqxBookmarkList, TObject)
 public:
  explicit TqxBookmarkList(TqxCustomDBGrid* AGrid);
  ~TqxBookmarkList() override;

  Integer Count() const { return FCount; }
  // A copy of the bookmark at Index (0..Count-1; EListError outside).
  TBookmark Items(Integer Index) const;
  // Empties the list and repaints the grid (nothing when already empty).
  void Clear();
  // The data set's CompareBookmarks.
  Integer Compare(const TBookmark& A, const TBookmark& B);
  // Binary search: True when found; Index is its position, or where it
  // would be inserted. The last search is cached for the very same array
  // (SameAs), never for an equal copy.
  bool Find(const TBookmark& Item, Integer& Index);
  Integer IndexOf(const TBookmark& Item);
  // Clear, then remembers whether the grid's link is active.
  void LinkActive(bool Value);
  void DeleteSelection(Integer Index);
  // Deletes the selected records from the data set, the last first.
  void Delete();
  // Drops bookmarks the data set no longer accepts; True when any went.
  bool Refresh();
  bool CurrentRowSelected();
  void SetCurrentRowSelected(bool Value);

  // Steps of the grid's multi-selection: insert at an index (0..Count,
  // EListError outside), replace the whole list by sorted bookmarks, and
  // remove the entries Keep refuses in one pass (Keep sees each entry in
  // order).
  void InsertAt(Integer Index, const TBookmark& Item);
  void RemoveAt(Integer Index);
  // Replaces the list by these bookmarks (Stride bytes each, in any order),
  // sorted by the data set's comparison with duplicates dropped.
  void AssignSorted(std::vector<Byte>&& Bookmarks, Integer Stride);
  template <class KeepFn>
  Integer Compact(KeepFn Keep);
  // Each stored bookmark, by reference to its bytes (no copy).
  const Byte* Bytes(Integer Index) const { return FData.data() + static_cast<std::size_t>(Index) * FStride; }
  Integer Stride() const { return FStride; }

  // A stored bookmark as the data set's array, without allocating: one of
  // two scratch arrays (Which 0 or 1), valid until its next use.
  const TBookmark& Scratch(const Byte* Bytes, Integer Which);
  // The current record's bookmark; raises EInvalidGridOperation "Cannot
  // perform this operation on a closed dataset" while the link is closed.
  TBookmark CurrentBookmark();

 private:
  void CheckIndex(Integer Index, Integer Limit) const;
  void InvalidateCache() { FCacheIndex = -1; FCache = TBookmark(); }
  TDataSet* DataSet() const;

  TqxCustomDBGrid* FGrid;
  std::vector<Byte> FData;
  Integer FStride = 0;
  Integer FCount = 0;
  TBookmark FCache;
  Integer FCacheIndex = -1;
  bool FCacheFind = false;
  bool FLinkActive = false;
  TBookmark FScratch[2];
};

template <class KeepFn>
Integer TqxBookmarkList::Compact(KeepFn Keep) {
  Integer out = 0;
  const std::size_t s = static_cast<std::size_t>(FStride);
  for (Integer i = 0; i < FCount; ++i) {
    const Byte* p = FData.data() + static_cast<std::size_t>(i) * s;
    if (!Keep(p)) continue;
    if (out != i) std::copy(p, p + s, FData.data() + static_cast<std::size_t>(out) * s);
    ++out;
  }
  const Integer removed = FCount - out;
  FCount = out;
  FData.resize(static_cast<std::size_t>(out) * s);
  if (removed) InvalidateCache();
  return removed;
}

// The shared 16 x 16 title image list, kept for the process (nil until a
// grid without its own TitleImageList first needs it).
TImageList* qxSharedTitleImageList();
// The indicator and arrow lists all grids share (nil while no grid exists).
TImageList* qxIndicatorImageList();
TImageList* qxArrowImageList();
// The keyboard hook the grids share while one has the focus (0: none).
HHOOK qxGridKeyboardHook();
// Repaints every pixel of OldColor in NewColor.
void qxReplaceBitmapColor(TBitmap* Bitmap, TColor NewColor, TColor OldColor);
// The key hook of the grids (QxGridHook.cpp).
LRESULT qxGridKeyboardHookProc(int Code, WPARAM WParam, LPARAM LParam);
// The nearest platform grid among Control and its parents, when it is a
// data-aware grid (its class or an ancestor named TqxCustomDBGrid); nil
// otherwise, also when a plain grid lies nearer than a data-aware one.
TqxCustomDBGrid* qxGridOfActiveControl(TWinControl* Control);
// The nearest data-aware grid among Control and its parents, passing over
// any plain grid between.
TqxCustomDBGrid* qxFindActiveGrid(TWinControl* Control);
