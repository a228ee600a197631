// TVynStringGrid: the string grid control of the library, on TBaseGrid.
//
// Made without a display it is a working cell store: LoadCell writes raw
// texts (one row or column past the counts too), Cells reads through the
// base cell and the display events, CellsChanged and BulkChangeDone tell
// the event, the registered notifiers (in registration order, each with its
// own copy of the rectangle) and the floating footer. It is made from a form
// layout like any control; Loaded takes the settings streamed.
//
// Ownership. The grid owns its settings objects, lists, fonts, panels, the
// cell records and the editors the editor factory made; a grid writer of a
// settings object copies with Assign. Registered notifiers and a linked undo
// component are forgotten when they are freed.
//
// The form's OnResize. A grid owned by a form keeps the form's handler and
// installs its own FormResize, which calls the kept one (its exceptions are
// swallowed). A grid unlinks only itself when freed, in any order of
// several grids on one form.
//
// Update lock. BeginUpdate and EndUpdate always count (never below 0);
// WM_SETREDRAW 0 goes out only when the grid is visible with a window.
// When EndUpdate finds or leaves the count at 0 (and the grid is not being
// destroyed) redraw is switched on again whenever the window exists and the
// grid repaints when visible. Paint messages are answered without painting
// while the count is above 0. StartUpdate counts without redraw; ResetUpdate
// drops the count to 0 and leaves redraw as it is.
//
// Typed cells. GetCellInt and GetCellFloat raise EVynGridError "Cell does
// not contain integer value" / "Cell does not contain a float value" for
// text that does not convert entirely (overflow included); blank and "-"
// read 0. SetCellFloat formats with FloatFormat and raises the platform's
// EConvertError, writing nothing, when the format does not fit a float.
//
// Files (gridlib/services). The worksheet import raises EVynGridError
// "Excel OLE server not found" and "Excel worksheet <name> not found", and
// Exception "Incorrect XLS file" for a value it cannot read or store and
// for a used range over the automation layer's cells-per-read limit (the
// counts then stay); it always quits its server and restores the cursor,
// and error cells keep their text. The worksheet export always cleans up
// (quits only a server it made, restores the cursor) and then raises the
// failing call's error, a failed save included. Delimited reads raise
// Exception "File is empty" and the platform's file error; fixed-width
// ones EVynGridError "File <name> not found", fixed-width saves "Cannot
// Create file <name>". Every load and save runs under the update lock and
// sends the import or export notifications (start, one per row, done);
// loads end with CellsChanged over the counts and BulkChangeDone.
//
// Special editors come from the editor factory installed with
// SetGridEditorFactory (the default makes none). Features that later parts
// of the grid bring answer as a grid without them does: no cell graphic, no
// node, no hidden row or column (the index mapping is the identity).
#pragma once

#include "gridlib/core/VynGridSettings.h"
#include "gridlib/render/VynStyleIF.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdButtons.h"

DECLARE_EXCEPTION(EVynGridError, Exception)

// ---- Enumerations ---------------------------------------------------------------

enum class TCellType {
  ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage, ctNode, ctRadio,
  ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton, ctBitButton,
  ctVirtCheckBox, ctRowCheckBox, ctProgressPie, ctSummary, ctRangeIndicator, ctXPProgress, ctInterface,
  ctScrollbar, ctRadioButton, ctBalloon, ctShape, ctRating
};
DECLARE_ENUM_INFO(TCellType)
enum class TGridLook { glStandard, glSoft, glClassic, glZUV, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };
DECLARE_ENUM_INFO(TGridLook)
enum class THoverFixedCells { hfNone, hfAll, hfFixedRows, hfFixedColumns };
DECLARE_ENUM_INFO(THoverFixedCells)
enum class TScrollBarAlways { saNone, saVert, saHorz, saBoth };
DECLARE_ENUM_INFO(TScrollBarAlways)
enum class TScrollType { ssNormal, ssFlat, ssEncarta };
DECLARE_ENUM_INFO(TScrollType)
enum class TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
DECLARE_ENUM_INFO(TScrollHintType)
enum class TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
DECLARE_ENUM_INFO(TIntelliPan)
enum class TInvalidEntryIcon { ieNone, ieInfo, ieWarning, ieError };
DECLARE_ENUM_INFO(TInvalidEntryIcon)
enum class TMouseSelectMode { msNormal, msColumn, msRow, msAll, msURL, msResize };
DECLARE_ENUM_INFO(TMouseSelectMode)
enum class TSortStyle {
  ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU, ssShortDateUS,
  ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox, ssUnicode,
  ssCompare
};
DECLARE_ENUM_INFO(TSortStyle)
enum class TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
DECLARE_ENUM_INFO(TCellBorder)
using TCellBorders = TSet<TCellBorder>;
enum class TSearchAction { saFindFirst, saFindPrevious, saFindNext };
DECLARE_ENUM_INFO(TSearchAction)
enum class TGridExportState { esExportStart, esExportNewRow, esExportDone, esExportSelRow, esExportFail };
DECLARE_ENUM_INFO(TGridExportState)
enum class TGridImportState { isImportStart, isImportNewRow, isImportDone, isImportSelRow };
DECLARE_ENUM_INFO(TGridImportState)

// ---- Event types (several give the row before the column) ---------------------------

using TGridHintEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, String& hintstr)>;
using TGridWideHintEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, WideString& hintstr)>;
using TGridColorEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState, TBrush* ABrush, TFont* AFont)>;
using TGridBorderEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, TPen* APen, TCellBorders& Borders)>;
using TGridAlignEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGridFormatEvent =
    TEvent<void(TObject* Sender, Integer ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix)>;
using TGetEditorTypeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor)>;
using THasComboEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& HasComboBox)>;
using THasSpinEditEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& HasSpinEdit)>;
using TIsFixedCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, bool& IsFixed)>;
using TCanEditCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, bool& CanEdit)>;
using TIsPasswordCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, bool& IsPassword)>;
using TWordWrapEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& WordWrap)>;
using TGetCheckEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TGetColumnFilterEvent = TEvent<void(TObject* Sender, Integer Column, TStrings* Filter)>;
using TSearchFooterActionEvent =
    TEvent<void(TObject* Sender, const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction)>;
using TSelectionChanged = TEvent<void(TObject* Sender, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom)>;
using TCellSaveLoadEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TGridProgressEvent = TEvent<void(TObject* Sender, SmallInt Progress)>;
using TFloatFormatEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat, String& FloatFormat)>;
using TCellsChangedEvent = TEvent<void(TObject* Sender, TGridRect R)>;
using TColumnSizeEvent = TEvent<void(TObject* Sender, Integer ACol, bool& Allow)>;
using TRowSizeEvent = TEvent<void(TObject* Sender, Integer ARow, bool& Allow)>;
using TDateTimeChangeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime ADateTime)>;

// ---- The editor factory -----------------------------------------------------------------

// The settings the constructor gives a special editor.
struct TGridEditorSettings {
  bool IsWinXP = false;
  bool IsVista = false;
  bool Enabled = true;
  bool Border = true;
  bool EditorEnabled = false;
  String Caption;
};

// Makes the grid's special editors (the wrapper classes live above the
// core). Each operation returns the control, owned by the grid and
// parented as the constructor says, or nil. The default makes none.
class TGridEditorFactory {
 public:
  virtual ~TGridEditorFactory() = default;
  virtual TWinControl* CreateEditCombo(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditTrackBar(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditMemo(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditCalculator(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditTimePicker(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditDetailPicker(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditGridPicker(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditColorPicker(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditImagePicker(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditSpin(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditDate(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditDateTime(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditCheck(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateEditBtn(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateUnitEditBtn(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateGridButton(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
  virtual TWinControl* CreateComboControl(TVynStringGrid*, const TGridEditorSettings&) { return nullptr; }
};
// Installs the process's factory (nil: the default); the caller keeps it.
void SetGridEditorFactory(TGridEditorFactory* Factory);

// ---- Unit start ----------------------------------------------------------------------------

// Idempotent and counted: registers the class and the library's resources
// (resources/gridlib), notes the common-controls version and registers
// "TVynStringGrid Cells" and "GridEditDone". Called
// after the rendering library's start-up. A failed class registration is
// written to standard error and the start goes on.
void InitializeVynGrid();
void FinalizeVynGrid();
// The numbers kept by the unit start.
UINT VynGridClipboardFormat();
UINT VynGridEditDoneMessage();
bool VynGridDatePickersAvailable();
// The unit-wide cursor of links (the constructor sets crHandPoint).
TCursor VynGridLinkCursor();

// ---- TVynStringGrid ---------------------------------------------------------------------------

class TVynStringGrid : public TBaseGrid {
  DECLARE_CLASS(TVynStringGrid, TBaseGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynStringGrid(TComponent* AOwner);
  ~TVynStringGrid() override;

  void Assign(TPersistent* Source) override;
  void Loaded() override;
  void Invalidate() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- Counts and fixed areas ----
  Integer RowCount() const { return TCustomGrid::RowCount(); }
  void SetRowCount(Integer Value);
  Integer ColCount() const { return TCustomGrid::ColCount(); }
  void SetColCount(Integer Value);
  Integer FixedRows() const;
  void SetFixedRows(Integer Value);
  Integer FixedCols() const;
  void SetFixedCols(Integer Value);
  Integer FixedColWidth() { return ColWidths(0); }
  void SetFixedColWidth(Integer Value);
  Integer FixedRowHeight() const { return FFixedRowHeight; }
  void SetFixedRowHeight(Integer Value);
  Integer DefaultRowHeight() const { return TCustomGrid::DefaultRowHeight(); }
  void SetDefaultRowHeight(Integer Value);
  Integer FixedFooters() const { return FFixedFooters; }
  void SetFixedFooters(Integer Value);
  Integer FixedRightCols() const { return FFixedRightCols; }
  void SetFixedRightCols(Integer Value);
  Integer AllColCount() { return ColCount() + NumHiddenColumns(); }
  Integer AllRowCount() { return RowCount() + NumHiddenRows(); }
  void IncRowCount() { SetRowCount(RowCount() + 1); }

  // ---- The save range ----
  Integer SaveStartCol() const { return FSaveFixedCells ? 0 : FixedCols(); }
  Integer SaveStartRow() const { return FSaveFixedCells ? 0 : FixedRows(); }
  Integer SaveEndCol() const { return FSaveFixedCells ? ColCount() - 1 : ColCount() - FFixedRightCols - 1; }
  Integer SaveEndRow() const { return FSaveFixedCells ? RowCount() - 1 : RowCount() - FFixedFooters - 1; }
  Integer SaveColCount() const {
    return FSaveFixedCells ? ColCount() : ColCount() - FixedCols() - FFixedRightCols;
  }
  Integer SaveRowCount() const {
    return FSaveFixedCells ? RowCount() : RowCount() - FixedRows() - FFixedFooters;
  }

  // ---- Cells ----
  TGridRect UsedCells() { return GetUsedCells(); }
  Integer GetCellInt(Integer ACol, Integer ARow);
  void SetCellInt(Integer ACol, Integer ARow, Integer Value);
  double GetCellFloat(Integer ACol, Integer ARow);
  double GetAllCellFloat(Integer ACol, Integer ARow);
  void SetCellFloat(Integer ACol, Integer ARow, double Value);
  String CurrentCell() { return GetCurrentCell(); }
  void SetCurrentCellProp(const String& Value) { SetCurrentCell(Value); }
  TStrings* GetHiddenRowStrings(Integer ARow);
  String GetAllCell(Integer ACol, Integer ARow);
  TObject* GetAllObject(Integer ACol, Integer ARow);
  String GetCellPlainText(Integer ACol, Integer ARow);
  TColor GetCellBrushColor(Integer ACol, Integer ARow) const;
  void SetCellBrushColor(Integer ACol, Integer ARow, TColor Value);
  void SetCellBrushColorTo(Integer ACol, Integer ARow, TColor Value);
  void SetCellFontColor(Integer ACol, Integer ARow, TColor Value);
  void SetCellHAlignment(Integer ACol, Integer ARow, TAlignment Value);
  bool GetCellReadOnly(Integer ACol, Integer ARow);
  TControl* GetCellControl(Integer ACol, Integer ARow) const;
  void SetRowColor(Integer ARow, TColor Value);
  void SetRowColorTo(Integer ARow, TColor Value);
  void SetRowFontColor(Integer ARow, TColor Value);
  Integer SortedRowIndex(Integer ARow);
  Integer UnSortedRowIndex(Integer ARow);
  // Clears texts and records of a rectangle (records dropped, not freed,
  // while FNilObjects is set), then reports the change.
  virtual void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  void ClearRows(Integer RowIndex, Integer RCount);

  // ---- Index mapping (identity until rows or columns can be hidden) ----
  Integer DisplayToRealCol(Integer ACol) const { return ACol; }
  Integer RealColIndex(Integer ACol) const { return ACol; }
  Integer RealToDisplayCol(Integer ACol) const { return ACol; }
  Integer DisplayToRealRow(Integer ARow) const { return ARow; }
  Integer RealToDisplayRow(Integer ARow) const { return ARow; }
  Integer NumHiddenColumns() const { return 0; }
  Integer NumHiddenRows() const { return 0; }
  bool IsHiddenRow(Integer) const { return false; }
  bool IsHiddenColumn(Integer) const { return false; }

  // ---- Headers ----
  TStrings* ColumnHeaders() const { return FColumnHeaders; }
  void SetColumnHeaders(TStrings* Value);
  TStrings* RowHeaders() const { return FRowHeaders; }
  void SetRowHeaders(TStrings* Value);
  void ClearColumnHeaders();
  void ShowColumnHeaders();
  void ClearRowHeaders();
  void ShowRowHeaders();

  // ---- Footer and notifications ----
  void InvalidateFooterPanel();
  // The last row reserved for the floating footer (painted blank).
  bool HideLastRow() const { return FHideLastRow; }
  void SetHideLastRow(bool Value) { FHideLastRow = Value; }
  bool IsOnFixedSizingBorder(Integer X, Integer Y);
  void ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow);
  void RegisterNotifier(TGridChangeNotifier* ANotifier);
  void UnRegisterNotifier(TGridChangeNotifier* ANotifier);
  Integer NotifierCount() const { return FNotifierList->Count(); }

  // ---- Update lock ----
  void BeginUpdate();
  void EndUpdate();
  void StartUpdate() { ++FUpdateCount; }
  void ResetUpdate() { FUpdateCount = 0; }
  bool LockUpdate() const { return FUpdateCount != 0; }
  void SetLockUpdate(bool Value);
  Integer UpdateCount() const { return FUpdateCount; }
  void ResetFixedCellHighlight();

  // ---- Files (bodies in gridlib/services; link ferrowick_gridlib_services) ----
  // Worksheets go through the "excel.application" automation server, the
  // whole range in one Value read or write. Columns are lettered A..XFD.
  void LoadFromXLS(const String& Filename);
  void LoadFromXLSSheet(const String& Filename, const String& SheetName);
  // The worksheets' names in workbook order (no chart sheets); the caller
  // frees the list. The file is left as it was.
  TStringList* GetXLSSheets(const String& FileName);
  void SaveToXLS(const String& Filename, bool CreateNewSheet);
  void SaveToXLSSheet(const String& Filename, const String& SheetName);
  // Delimited text. A line of the file is always one row: line breaks in a
  // cell travel as character 11 (or "~" with JavaCSV) and read back as
  // CR LF. Saves replace the file whole (a temporary file renamed over it),
  // so a failed save leaves the old file; an append to a missing file
  // creates it. MaxRows <= 0 reads every line.
  void SaveToCSV(const String& FileName, bool Unicode = false);
  void AppendToCSV(const String& FileName, bool Unicode = false);
  void LoadFromCSV(const String& FileName, Integer MaxRows = 0);
  void InsertFromCSV(const String& FileName, Integer MaxRows = 0);
  // Fixed width. SaveToFixed takes the widths (missing ones are appended to
  // the caller's list: the column's longest line + 1); LoadFromFixed takes
  // at least two start positions (1-based) and sorts the caller's list. A
  // MaxRows of -1 reads every line, any other value at least one.
  void SaveToFixed(const String& FileName, TIntList* positions);
  void LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim = true, Integer MaxRows = -1);

  // ---- Misc ----
  void UpdateScrollBarsAlways(bool HideWhenFitting);
  static TCustomForm* GetParentCustomForm(TControl* Control);
  static Integer GetFileVersionNumber(const String& FileName);
  Integer GetVersionNr() const { return 0x05000200; }
  String GetVersionString() const;
  String Version() const { return u"5.0.2.0"; }
  void SetVersion(const String&) {}
  TGridEditorFactory* EditorFactoryUsed() const;

  // ---- Settings objects (the writers copy) ----
  TSortSettings* SortSettings() const { return FSortSettings; }
  void SetSortSettings(TSortSettings* V) { FSortSettings->Assign(V); }
  TControlLook* ControlLook() const { return FControlLook; }
  void SetControlLook(TControlLook* V) { FControlLook->Assign(V); }
  TMouseActions* MouseActions() const { return FMouseActions; }
  void SetMouseActions(TMouseActions* V) { FMouseActions->Assign(V); }
  TGrouping* Grouping() const { return FGrouping; }
  void SetGrouping(TGrouping* V) { FGrouping->Assign(V); }
  TDragDropSettings* DragDropSettings() const { return FDragDropSettings; }
  void SetDragDropSettings(TDragDropSettings* V) { FDragDropSettings->Assign(V); }
  TDragScrollOptions* DragScrollOptions() const { return FDragScrollOptions; }
  void SetDragScrollOptions(TDragScrollOptions* V) { FDragScrollOptions->Assign(V); }
  TGridProgressAppearance* ProgressAppearance() const { return FProgressAppearance; }
  void SetProgressAppearance(TGridProgressAppearance* V) { FProgressAppearance->Assign(V); }
  TBands* Bands() const { return FBands; }
  void SetBands(TBands* V) { FBands->Assign(V); }
  TBackGround* BackGround() const { return FBackGround; }
  void SetBackGround(TBackGround* V) { FBackGround->Assign(V); }
  TBalloonSettings* Balloon() const { return FBalloonSettings; }
  void SetBalloon(TBalloonSettings* V) { FBalloonSettings->Assign(V); }
  TShowModified* ShowModified() const { return FShowModified; }
  void SetShowModified(TShowModified* V) { FShowModified->Assign(V); }
  TFilterDropDown* FilterDropDown() const { return FFilterDropDown; }
  void SetFilterDropDown(TFilterDropDown* V) { FFilterDropDown->Assign(V); }
  TFilter* Filter() const { return FFilter; }
  void SetFilter(TFilter* V) { FFilter->Assign(V); }
  TFloatingFooter* FloatingFooter() const { return FFloatingFooter; }
  void SetFloatingFooter(TFloatingFooter* V) { FFloatingFooter->Assign(V); }
  TSearchFooter* SearchFooter() const { return FSearchFooter; }
  void SetSearchFooter(TSearchFooter* V) { FSearchFooter->Assign(V); }
  TCellNode* CellNode() const { return FCellNode; }
  void SetCellNode(TCellNode* V) { FCellNode->Assign(V); }
  TSizeWhileTyping* SizeWhileTyping() const { return FSizeWhileTyping; }
  void SetSizeWhileTyping(TSizeWhileTyping* V) { FSizeWhileTyping->Assign(V); }
  TColumnSize* ColumnSize() const { return FColumnSize; }
  void SetColumnSize(TColumnSize* V) { FColumnSize->Assign(V); }
  TNavigation* Navigation() const { return FNavigation; }
  void SetNavigation(TNavigation* V) { FNavigation->Assign(V); }
  THTMLSettings* HTMLSettings() const { return FHTMLSettings; }
  void SetHTMLSettings(THTMLSettings* V) { FHTMLSettings->Assign(V); }
  TPrintSettings* PrintSettings() const { return FPrintSettings; }
  void SetPrintSettings(TPrintSettings* V) { FPrintSettings->Assign(V); }
  TSortIndexList* SortIndexes() const { return FSortIndexes; }
  TIntList* SortRowXRef() const { return FSortRowXRef; }
  TIntList* ColumnOrder() const { return FColumnOrder; }
  TIntList* OrigColSizes() const { return FOrigColSizes; }
  TCollection* GridItems() const { return FGridItems; }
  TStringList* FilterList() const { return FFilterList; }
  TFooterPanel* FooterPanel() const { return FFooterPanel; }
  TSearchPanel* SearchPanel() const { return FSearchPanel; }
  TScrollBar* CellScrollBar() const { return FScrollBar; }
  TScrollBar* PaintScrollBar() const { return FPaintScrollBar; }
  TStrings* LookupItems() const { return FLookupItems; }
  void SetLookupItems(TStrings* V);

  // ---- Fonts and looks ----
  TFont* FixedFont() const { return FFixedFont; }
  void SetFixedFont(TFont* V);
  TFont* ActiveCellFont() const { return FActiveCellFont; }
  void SetActiveCellFont(TFont* V) { FActiveCellFont->Assign(V); }
  TBitmap* RowIndicator() const { return FRowIndicator; }
  void SetRowIndicator(TBitmap* V) { FRowIndicator->Assign(V); }
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor V) { SetLookColor(FSelectionColor, V); }
  TColor SelectionColorTo() const { return FSelectionColorTo; }
  void SetSelectionColorTo(TColor V) { SetLookColor(FSelectionColorTo, V); }
  TColor SelectionMirrorColor() const { return FSelectionMirrorColor; }
  void SetSelectionMirrorColor(TColor V) { SetLookColor(FSelectionMirrorColor, V); }
  TColor SelectionMirrorColorTo() const { return FSelectionMirrorColorTo; }
  void SetSelectionMirrorColorTo(TColor V) { SetLookColor(FSelectionMirrorColorTo, V); }
  TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor V) { SetLookColor(FSelectionTextColor, V); }
  bool SelectionRectangle() const { return FSelectionRectangle; }
  void SetSelectionRectangle(bool V) { SetLookFlag(FSelectionRectangle, V); }
  bool SelectionResizer() const { return FSelectionResizer; }
  void SetSelectionResizer(bool V) { SetLookFlag(FSelectionResizer, V); }
  void SetShowSelection(bool V) { SetLookFlag(FShowSelection, V); }
  bool ShowDesignHelper() const { return FShowDesignHelper; }
  void SetShowDesignHelper(bool V) { SetLookFlag(FShowDesignHelper, V); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool V);
  TScrollBarAlways ScrollBarAlways() const { return FScrollBarAlways; }
  void SetScrollBarAlways(TScrollBarAlways V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSizeProp(bool V);
  TVAlignment VAlignment() const { return FVAlignment; }
  void SetVAlignment(TVAlignment V);
  bool WordWrap() const { return FWordWrapEx; }
  void SetWordWrap(bool V);
  Integer MaxEditLength() const { return FMaxEditLength; }
  void SetMaxEditLength(Integer V) { FMaxEditLength = V; }
  TGridRect Selection() const { return TCustomGrid::Selection(); }
  void SetSelection(const TGridRect& Value);
  TCursor Cursor() const { return TControl::Cursor(); }
  void SetCursor(TCursor Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  TColor ZUVGradientFrom() const { return FZUVGradFrom; }
  void SetZUVGradientFrom(TColor V) { SetRGBColor(FZUVGradFrom, V); }
  TColor ZUVGradientTo() const { return FZUVGradTo; }
  void SetZUVGradientTo(TColor V) { SetRGBColor(FZUVGradTo, V); }
  TColor ZUVGradientMirrorFrom() const { return FZUVGradMirrorFrom; }
  void SetZUVGradientMirrorFrom(TColor V) { SetRGBColor(FZUVGradMirrorFrom, V); }
  TColor ZUVGradientMirrorTo() const { return FZUVGradMirrorTo; }
  void SetZUVGradientMirrorTo(TColor V) { SetRGBColor(FZUVGradMirrorTo, V); }
  // Written directly by TControlLook.
  TColor ZUVGradientHoverFrom = clNone, ZUVGradientHoverTo = clNone, ZUVGradientHoverMirrorFrom = clNone,
         ZUVGradientHoverMirrorTo = clNone, ZUVGradientHoverBorder = clNone, ZUVGradientDownFrom = clNone,
         ZUVGradientDownTo = clNone, ZUVGradientDownMirrorFrom = clNone, ZUVGradientDownMirrorTo = clNone,
         ZUVGradientDownBorder = clNone;

  // ---- Plain published values (stored; their effects come with their
  // features) ----
  VYN_VALUE(TColor, HintColor, clInfoBk)
  VYN_VALUE(bool, HintShowCells, false)
  VYN_VALUE(bool, HintShowLargeText, false)
  VYN_VALUE(bool, HintShowSizing, false)
  VYN_VALUE(bool, HTMLHint, false)
  VYN_VALUE(bool, OemConvert, false)
  VYN_VALUE(bool, AnchorHint, false)
  VYN_VALUE(bool, ActiveCellShow, false)
  VYN_VALUE(TColor, ActiveCellColor, clGray)
  VYN_VALUE(TColor, ActiveCellColorTo, clNone)
  VYN_VALUE(bool, AutoNumAlign, false)
  VYN_VALUE(bool, AutoThemeAdapt, false)
  VYN_VALUE(bool, AutoFilterUpdate, true)
  VYN_VALUE(TEditorType, DefaultEditor, TEditorType::edNormal)
  VYN_VALUE(bool, EditWithTags, false)
  VYN_VALUE(bool, EnableBlink, false)
  VYN_VALUE(bool, EnableHTML, true)
  VYN_VALUE(bool, EnableWheel, true)
  VYN_VALUE(bool, EnhTextSize, false)
  VYN_VALUE(bool, EnhRowColMove, true)
  VYN_VALUE(bool, ExcelStyleDecimalSeparator, false)
  VYN_VALUE(bool, FilterActive, false)
  VYN_VALUE(bool, FilterDropDownAuto, false)
  VYN_TEXT(FilterDropDownClear, u"(All)")
  VYN_VALUE(Integer, FilterDropDownRow, 0)
  VYN_VALUE(bool, FixedAsButtons, false)
  VYN_VALUE(TPopupMenu*, FixedDropDownMenu, nullptr)
  VYN_VALUE(bool, FixedRowAlways, false)
  VYN_VALUE(bool, FixedColAlways, false)
  VYN_TEXT(FloatFormat, u"%.2f")
  VYN_VALUE(TCustomImageList*, GridImages, nullptr)
  VYN_VALUE(bool, HideFocusRect, false)
  VYN_VALUE(bool, Hovering, false)
  VYN_VALUE(THoverFixedCells, HoverFixedCells, THoverFixedCells::hfNone)
  VYN_VALUE(TIntelliPan, IntelliPan, TIntelliPan::ipVertical)
  VYN_VALUE(bool, IntelliZoom, true)
  VYN_TEXT(InvalidEntryTitle, String())
  VYN_VALUE(TInvalidEntryIcon, InvalidEntryIcon, TInvalidEntryIcon::ieWarning)
  VYN_TEXT(InvalidEntryText, String())
  VYN_VALUE(TGridLook, Look, TGridLook::glXP)
  VYN_VALUE(bool, Lookup, false)
  VYN_VALUE(bool, LookupCaseSensitive, false)
  VYN_VALUE(bool, LookupHistory, false)
  VYN_VALUE(Integer, MaxComboLength, 0)
  VYN_VALUE(bool, MultilineCells, false)
  VYN_VALUE(TScrollType, ScrollType, TScrollType::ssNormal)
  VYN_VALUE(TColor, ScrollColor, clNone)
  VYN_VALUE(Integer, ScrollWidth, 17)
  VYN_VALUE(bool, ScrollProportional, false)
  VYN_VALUE(bool, ScrollSynch, false)
  VYN_VALUE(TScrollHintType, ScrollHints, TScrollHintType::shNone)
  VYN_VALUE(bool, SelectionRTFKeep, false)
  VYN_VALUE(bool, SizeWithForm, false)
  VYN_VALUE(TColor, URLColor, clBlue)
  VYN_VALUE(bool, URLShow, false)
  VYN_VALUE(bool, URLShowInText, false)
  VYN_VALUE(bool, URLFull, false)
  VYN_VALUE(bool, URLEdit, false)
  VYN_TEXT(ValidChars, String())
  VYN_TEXT(EditMask, String())
  // File exchange (the worksheet import reads and writes these).
  VYN_VALUE(Char, Delimiter, 0)
  VYN_VALUE(bool, AlwaysQuotes, false)
  VYN_VALUE(bool, QuoteEmptyCells, true)
  VYN_VALUE(bool, JavaCSV, false)
  VYN_VALUE(bool, SaveFixedCells, true)
  VYN_VALUE(bool, SaveHiddenCells, false)
  VYN_VALUE(bool, SaveVirtCells, true)
  VYN_VALUE(bool, SaveWithHTML, true)
  VYN_VALUE(bool, SaveWithRTF, false)
  VYN_VALUE(bool, LoadFirstRow, true)
  VYN_TEXT(CheckTrue, u"Y")
  VYN_TEXT(CheckFalse, u"N")
  VYN_TEXT(XMLEncoding, u"ISO-8859-1")
  VYN_VALUE(bool, AlwaysValidate, false)

 public:
  Integer FMaxRowCount = 0;
  Integer FMaxColCount = 0;

  // ---- Events ----
  TGridHintEvent OnGridHint;
  TGridWideHintEvent OnGridWideHint;
  TGridColorEvent OnGetCellColor;
  TGridColorEvent OnGetCellPrintColor;
  TGridBorderEvent OnGetCellBorder;
  TGridBorderEvent OnGetCellPrintBorder;
  TGridAlignEvent OnGetAlignment;
  TGridFormatEvent OnGetFormat;
  TGetEditorTypeEvent OnGetEditorType;
  THasComboEvent OnHasComboBox;
  THasSpinEditEvent OnHasSpinEdit;
  TIsFixedCellEvent OnIsFixedCell;
  TCanEditCellEvent OnCanEditCell;
  TIsPasswordCellEvent OnIsPasswordCell;
  TWordWrapEvent OnGetWordWrap;
  TGetCheckEvent OnGetCheckTrue;
  TGetCheckEvent OnGetCheckFalse;
  TGetColumnFilterEvent OnGetColumnFilter;
  TSearchFooterActionEvent OnSearchFooterAction;
  TSelectionChanged OnSelectionChanged;
  TNotifyEvent OnFilterDone;
  TCellSaveLoadEvent OnSaveCell;
  TCellSaveLoadEvent OnLoadCell;
  TGridProgressEvent OnFileProgress;
  TFloatFormatEvent OnGetFloatFormat;
  TCalcFooterEvent OnCalcFooter;
  TCellsChangedEvent OnCellsChanged;
  TColumnSizeEvent OnColumnSize;
  TRowSizeEvent OnRowSize;
  TNotifyEvent OnRichEditSelectionChange;
  TGetEditEvent OnGetEditMask;  // (Sender, ACol, ARow, var Value)

  // ---- Virtual operations of this grid (slot order) ----
  virtual void CalcFloatingFooter(Integer ACol);
  virtual String GetCurrentCell();
  virtual void SetCurrentCell(const String& Value);
  virtual String GetCurrentDisplText();
  virtual void SetCurrentEditText(const String& Value);
  virtual String GetFormattedCellText(Integer ACol, Integer ARow);
  virtual TCellType GetCellType(Integer ACol, Integer ARow);
  virtual TObject* GetCellGraphic(Integer ACol, Integer ARow);
  virtual void SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  virtual void EditorTextPosChanged(const String& AText, Integer ACaret);
  virtual void FilterDone();
  virtual void GetCalcCellText(Integer ACol, Integer ARow, String& Value);
  virtual void SaveCell(Integer ACol, Integer ARow, String& Value);
  virtual void LoadCell(Integer ACol, Integer ARow, const String& Value);
  virtual void CellValidated(Integer ACol, Integer ARow);
  virtual void CellEntered(Integer ACol, Integer ARow);
  virtual void CanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
  virtual void SearchFooterAction(const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction);
  virtual void CellsChanged(TGridRect R);
  virtual void BulkChangeDone();
  virtual void GridHint(Integer ACol, Integer ARow, String& Hint, WideString& WideHint);
  virtual void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellAlignmentEvent(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void GetFormat(Integer ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix);
  virtual void GetCellEditorForSpin(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void IsFixedCellEvent(Integer ACol, Integer ARow, bool& IsFixedCell);
  virtual void CanClickCell(Integer ACol, Integer ARow, bool& Allow);
  virtual void IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword);
  virtual void GetCellWordWrap(Integer ACol, Integer ARow, bool& AWordWrap);
  virtual bool HasComboBox(Integer ACol, Integer ARow);
  virtual bool HasSpinEdit(Integer ACol, Integer ARow);
  virtual void GetCheckTrue(Integer ACol, Integer ARow, String& Value);
  virtual void GetCheckFalse(Integer ACol, Integer ARow, String& Value);
  virtual bool GetColumnFilterList(Integer Column);
  virtual TGridRect GetUsedCells();
  virtual void SpareHookA(TObject* Sender);
  virtual void SpareHookB(TObject* Sender);
  virtual void ExportNotification(TGridExportState AState, Integer ARow);
  virtual void ImportNotification(TGridImportState AState, Integer ARow);
  virtual void CalcFooter(Integer ACol);

  // Cells of the check box and control kinds (answers of a grid without
  // cell graphics).
  bool HasCellControl(Integer, Integer) const { return false; }
  bool HasCheckBox(Integer, Integer) const { return false; }
  bool HasAutoRangeScrollBar(Integer, Integer) const { return false; }
  bool IsNode(Integer) const { return false; }
  bool IsSummary(Integer) const { return false; }
  void InitOrigColSizes();
  void SetColumnOrder();

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;
  void ApplyScale(Integer M, Integer D) override;
  Integer GetEditorLimit() override { return FMaxEditLength; }
  String GetEditMask(Integer ACol, Integer ARow) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  void ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                          Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
  void LastRowCellChanged() override;
  Integer DisplColIndex(Integer ACol) override { return RealToDisplayCol(ACol); }

  // ---- File workers behind the wrappers (gridlib/services) ----
  void ReadXLS(const String& FileName, const String& SheetName);
  void WriteXLS(const String& Filename, const String& SheetName, bool CreateNewSheet);
  void WriteCSV(const String& FileName, bool Append, bool Unicode);
  void ReadCSV(const String& FileName, bool Insert, Integer MaxRows);
  // The length in characters of the longest text line an export writes
  // for the column (lines split at CR only with MultilineCells); 0 for an
  // empty column.
  Integer MaxColumnTextLength(Integer ACol);
  Integer StoreColCount() override { return AllColCount(); }

  // ---- Message handlers ----
  void WMKillFocus(TWMKillFocus& Message);
  void HandleSetFocus(TWMSetFocus& Message);
  void HandleTimerMessage(TMessage& Message);
  void HandlePaintMessage(TWMPaint& Message);
  void HandleEraseBackground(TWMEraseBkgnd& Message);
  void HandleSizeMessage(TWMSize& Message);
  void HandleSetCursor(TWMSetCursor& Message);
  void HandleCharMessage(TWMKey& Message);
  void HandleDialogChar(TMessage& Message);
  void HandleColorChanged(TMessage& Message);
  void HandleCursorChanged(TMessage& Message);

  // ---- Change handlers ----
  void FormResize(TObject* Sender);
  void AppearanceChanged(TObject* Sender);
  void ColumnHeadersListChanged(TObject* Sender);
  void RowHeadersListChanged(TObject* Sender);
  void IntListCellChanged(TObject* Sender, Integer ACol, Integer ARow);
  void RichEditSelChange(TObject* Sender);
  void ShowModifiedChanged(TObject* Sender);
  void BalloonEnableChanged(TObject* Sender);
  void SearchFooterChanged(TObject* Sender);

 public:
  // ---- State read by the later parts of the grid ----
  Integer FUpdateCount = 0;
  Integer FGridTimerID = 0;
  Integer FTimerTicks = 0;
  String SearchInc;
  Integer SearchTics = 0;
  bool FGridBlink = false;
  TMouseSelectMode FMouseSelectMode = TMouseSelectMode::msNormal;
  bool Invokedchange = false;
  bool FCellSelectorMode = false;
  bool FSizeFixed = false, FSizingFixed = false, FSizeFixedR = false, FSizingFixedR = false;
  bool FNoMouseLeave = false;
  Integer FHoverFixedX = -1, FHoverFixedY = -1;
  bool FBlockFocus = false, FBlockKill = false, InvokedFocusChange = false;
  bool FCtrlDown = false;
  TPoint FCtrlXY{};
  Integer FOldSize = -1;
  bool FDisableSize = false;
  bool FEditing = false, FValidating = false;
  Integer FOldCol = 0, FOldRow = 0;
  String FOldCellText;
  WideString FOldCellTextWide;
  bool FModified = false, FOldModifiedValue = false, FGridModified = false;
  Char FStartEditChar = 0;
  bool FNilObjects = false;
  bool FClearTextOnly = false;
  bool FBlockCellChange = false;
  bool FLoaded = false;
  Integer FPaintCount = 0;
  Integer FFixedRowsMin = 1, FFixedColsMin = 1;
  Integer FMinRowHeight = 0, FMaxRowHeight = 0, FMinColWidth = 0, FMaxColWidth = 0;
  TCursor FOldCursor = crDefault;
  bool FNoEditChange = false;
  bool FEditChange = false;
  bool FIsWinXP = false, FIsWin7 = false, FIsWinVista = false, FIsComCtl6 = false;
  UINT wheelmsg = 0;
  Integer wheelscrl = 0;
  bool wheelpan = false;
  TZUVStyle FStyle = TZUVStyle::tsWindowsXP;
  bool EditMode = false;
  TEditorType EditControl = TEditorType::edNormal;
  bool ResizeAssigned = false;
  Integer PrevSizeX = 0, PrevSizeY = 0;
  Integer FFilterCol = -1;
  Integer FLastDesignChoice = -1;
  Integer FComboIdx = -1;
  Integer FOldLeftCol = 0, FOldTopRow = 0;

  // The special editors, as the factory made them (nil otherwise).
  TWinControl *EditCombo = nullptr, *EditSpin = nullptr, *EditTrackBar = nullptr, *EditMemo = nullptr,
              *EditCalculator = nullptr, *EditTimePicker = nullptr, *EditDetailPicker = nullptr,
              *EditGridPicker = nullptr, *EditColorPicker = nullptr, *EditImagePicker = nullptr,
              *EditDate = nullptr, *EditDateTime = nullptr, *EditCheck = nullptr, *EditBtn = nullptr,
              *UnitEditBtn = nullptr, *GridButton = nullptr, *FComboControl = nullptr;
  TArrowWindow *ArwU = nullptr, *ArwD = nullptr, *ArwL = nullptr, *ArwR = nullptr;

 private:
  void SetLookColor(TColor& Field, TColor V);
  void SetLookFlag(bool& Field, bool V);
  void SetRGBColor(TColor& Field, TColor V);
  void CreateEditors();
  void FreeEditors();
  void RestoreFormResize();
  void MoveFooterRow(Integer OldCount, Integer NewCount);
  void RepaintBlinkingCells();
  bool Destroying() const;
  // Gives every scrolling cell of the row Value through Set (clNone clears
  // the cells' records instead) and repaints the row.
  void SetRowBrush(Integer ARow, TColor Value, void (TCellProperties::*Set)(TColor));

  TNotifyEvent FOnResize;  // the form's handler kept
  Integer FFixedFooters = 0;
  Integer FFixedRightCols = 0;
  Integer FFixedRowHeight = 0;
  bool FWordWrapEx = true;
  TVAlignment FVAlignment = vtaTop;
  UINT FVAlign = 0;
  Integer FMaxEditLength = 0;
  bool FAutoSize = false;
  bool FFlat = false;
  TScrollBarAlways FScrollBarAlways = TScrollBarAlways::saNone;
  bool FIntegralHeight = false;
  TColor FSelectionColor = 0xEACAB6;
  TColor FSelectionColorTo = clNone;
  TColor FSelectionMirrorColor = clNone;
  TColor FSelectionMirrorColorTo = clNone;
  TColor FSelectionTextColor = clBlack;
  bool FSelectionRectangle = false;
  bool FSelectionResizer = false;
  bool FShowDesignHelper = true;
  TColor FZUVGradFrom = clWhite;
  TColor FZUVGradTo = clNone;
  TColor FZUVGradMirrorFrom = clNone;
  TColor FZUVGradMirrorTo = clNone;

  TFooterPanel* FFooterPanel = nullptr;
  TSearchPanel* FSearchPanel = nullptr;
  TSearchFooter* FSearchFooter = nullptr;
  TFloatingFooter* FFloatingFooter = nullptr;
  TPrintSettings* FPrintSettings = nullptr;
  THTMLSettings* FHTMLSettings = nullptr;
  TSortSettings* FSortSettings = nullptr;
  TDragDropSettings* FDragDropSettings = nullptr;
  TDragScrollOptions* FDragScrollOptions = nullptr;
  TControlLook* FControlLook = nullptr;
  TNavigation* FNavigation = nullptr;
  TColumnSize* FColumnSize = nullptr;
  TCellNode* FCellNode = nullptr;
  TBands* FBands = nullptr;
  TSizeWhileTyping* FSizeWhileTyping = nullptr;
  TMouseActions* FMouseActions = nullptr;
  TGrouping* FGrouping = nullptr;
  TStringList* FColumnHeaders = nullptr;
  TStringList* FRowHeaders = nullptr;
  TStringList* Sortlist = nullptr;
  TStringList* FLookupItems = nullptr;
  TStringList* FFilterList = nullptr;
  TList* FRowSelect = nullptr;
  TList* FColSelect = nullptr;
  TList* FNotifierList = nullptr;
  TSortIndexList* FSortIndexes = nullptr;
  TIntList* FSortRowXRef = nullptr;
  TIntList* FUnSortRowXRef = nullptr;
  TIntList* FMergedColumns = nullptr;
  TIntList* FSelectedCells = nullptr;
  TIntList* FSelectedRows = nullptr;
  TIntList* FModifiedRows = nullptr;
  TIntList* FColumnOrder = nullptr;
  TIntList* FOrigColSizes = nullptr;
  TIntList* FIgnoreColumns = nullptr;
  TFont* FFixedFont = nullptr;
  TFont* FActiveCellFont = nullptr;
  TBitmap* FRowIndicator = nullptr;
  TBackGround* FBackGround = nullptr;
  TControlList* FControlList = nullptr;
  TGridProgressAppearance* FProgressAppearance = nullptr;
  TCollection* FGridItems = nullptr;
  TFilter* FFilter = nullptr;
  TFilterDropDown* FFilterDropDown = nullptr;
  TBalloonSettings* FBalloonSettings = nullptr;
  TShowModified* FShowModified = nullptr;
  TScrollBar* FScrollBar = nullptr;
  TScrollBar* FPaintScrollBar = nullptr;
};

void RegisterVynGridClasses();
