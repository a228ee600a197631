// Internal to gridlib: the string grid's working state; must not be
// included outside gridlib and its tests (benchmarks and fuzz rigs too).
//
// The working state of TVynStringGrid, kept out of its class so that a
// change to a field recompiles only the grid library and the tests that
// read it. The grid holds one TVynGridState, made by its constructor and
// freed with it; the fields keep the names and the first values they had
// as members of the grid. The state is grouped by concern; a companion
// that works on one concern takes just that part.
#pragma once

#include "gridlib/core/VynGrid.h"

// Editing: the in-place editors and the special editors the factory made,
// the advance and Tab moves, the edit link, the form controls of markup
// cells, and what an edit remembers of the cell it started on.
struct TGridEditState {
  // The cell the running advance started at (the old cell of its events);
  // set while the advance moves the cell, so that the selection gate does
  // not fire OnCellChanging a second time.
  Integer FAECol = 0, FAERow = 0;
  bool FDisableChange = false;
  // The cell the running Tab advance started at; -1 outside one.
  Integer FLastTabCol = -1, FLastTabRow = -1;
  // Nesting of the running Tab advance.
  Integer FTabDepth = 0;
  TVynRichEdit* FInplaceRichEdit = nullptr;
  TValidCharSet FValidCharSet;
  // A special kind is in edit mode with nothing shown (no control, or one
  // without its interface, or no date pickers).
  bool FEditWithoutEditor = false;
  // The display text of the cell when its editor opened (what Escape shows)
  // and the stored text beside it (what a cancel puts back).
  String FCellCache;
  String FCellCacheRaw;
  // The value last offered to ValidateCell, then the validated value.
  String FNewCellText;
  bool FLastValidation = true;
  bool FEditDisable = false;
  bool FShowEditProcess = false;
  bool FEditStart = false;
  bool FSpecialEditor = false;
  bool FEditActive = false;
  bool FSpinUpClick = false, FSpinDnClick = false;
  bool FNoAutoAdvance = false;
  bool FShowNullDates = true;
  // The mouse opened the editor (the caret goes under it).
  bool LButFlg = false;
  // The special editor shown (for the custom link: its edit control).
  TWinControl* EditCtrl = nullptr;
  // The date-time editor's value when it opened (its Escape reads it).
  TDateTime FOriginalDateTime = 0;
  TEditLink* FEditLink = nullptr;
  // The open form control (FCtrlXY holds its real column and row).
  String FCtrlID, FCtrlType;
  bool FCtrlEditing = false;
  TControlEdit* FEditControl = nullptr;
  TGridTransEdit* EditTrans = nullptr;
  TDropList* FDropList = nullptr;
  // The custom link's control while its window procedure runs through
  // CustomEditorWndProc, and its own procedure.
  TWinControl* FGridControl = nullptr;
  TWndMethod FGridControlWndProc;
  bool FLinkCancelled = false;
  // Set while CancelInplaceEdit ends an edit: the read-back retires the
  // editor and ends edit mode, writing nothing into the cell.
  bool FEditCancelled = false;
  // The special editors, as the factory made them (nil otherwise).
  TWinControl *EditCombo = nullptr, *EditSpin = nullptr, *EditTrackBar = nullptr, *EditMemo = nullptr,
              *EditCalculator = nullptr, *EditTimePicker = nullptr, *EditDetailPicker = nullptr,
              *EditGridPicker = nullptr, *EditColorPicker = nullptr, *EditImagePicker = nullptr, *EditDate = nullptr,
              *EditDateTime = nullptr, *EditCheck = nullptr, *EditBtn = nullptr, *UnitEditBtn = nullptr,
              *GridButton = nullptr, *FComboControl = nullptr;
  TArrowWindow *ArwU = nullptr, *ArwD = nullptr, *ArwL = nullptr, *ArwR = nullptr;
};

// Mouse and drag: presses, releases and moves, column and row sizing and
// moving, the drag feedback and the hint windows.
struct TGridMouseState {
  // The button went down in the grid and is still held.
  bool FMouseKeepDown = false;
  // The press was on a selected cell from which a drag may start.
  bool FSelectionClick = false;
  // The cell whose button (or fixed cell drawn as a button) is pushed.
  TPoint FPushedCellButton{-1, -1};
  TRect FPushedFixedCell{};
  bool FFixedCellPushed = false;
  // The sizing reference cell of the press, its size and the press point.
  Integer Colclicked = -1, Rowclicked = -1, Colclickedsize = 0, Rowclickedsize = 0;
  Integer Clickposx = 0, Clickposy = 0, Clickposdx = 0, Clickposdy = 0;
  Integer FOldKeepLeftCol = 0;
  // The press relative to the pressed cell's top-left corner.
  Integer MoveOfsX = 0, MoveOfsY = 0;
  // The column or row a move would carry, and the target of the last move.
  Integer Movecell = -1, FMoveColInd = -1, FMoveRowInd = -1;
  // The fixed column or row under the mouse's sizing edge, and the line.
  Integer FSizeFixedCol = -1, FSizeFixedRow = -1, FSizeFixedX = 0, FSizeFixedY = 0;
  // The first row or column of a whole-row or whole-column selection.
  Integer FMouseSelectStart = -1;
  bool FMouseDown = false, FDeselectState = false;
  // The selection being resized by its handle, or carried by a text drag.
  TGridRect FDropSelection{};
  bool FMouseResize = false;
  bool ColMoveFlg = false, ColSizeFlg = false, ColSized = false, Rowsized = false;
  // A double click auto-sized a column; the next release only clears it.
  bool FDblClk = false;
  TPoint FHotFixedCell{-1, -1};
  // The cell the cell scroll bar serves.
  Integer FScrollCol = -1, FScrollRow = -1;
  // The selection as last painted or invalidated while the mouse drags.
  TGridRect FSizeSelection{}, FMoveSelection{};
  // The markup anchor under the mouse.
  String FAnchor;
  TPoint FLastHintPos{-1, -1};
  // The balloon tool tip's window.
  HWND FHToolTip = 0;
  // The window of the scroll and sizing hints, and whether it shows.
  THTMLHintWindow* FScrollHintWnd = nullptr;
  bool FScrollHintShow = false;
  // The picture of a moved or dragged selection, and the moved header.
  TForm* MoveForm = nullptr;
  TPopupButton* MoveButton = nullptr;
  // Panning with the wheel button.
  TPoint wheelpanpos{};
  UINT_PTR wheeltimer = 0;
  HCURSOR prevcurs = 0, FICursor = 0;
  bool FScrollLock = false;
  // The selection at the last press of the left or right button: a
  // release reports the selection it found when it differs from this.
  TGridRect FPressSelection{};
  bool FUseHTMLHints = false;
  TColor FArrowColor = static_cast<TColor>(0x0000FF00);
};

// The grid's running state: the update lock, the timers, the incremental
// search, focus and size guards, the old cell and the modified flags, and
// the platform's looks it found.
struct TGridWorkState {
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
  // Editing of the current cell has begun (set by editing; row and column
  // operations keep it and put it back).
  bool FEntered = false;
  // Set while a node contracts; the cell-selection gate reads it.
  bool FForceSel = false;
  // Set while Group or UnGroup runs.
  bool FIsGrouping = false;
  // Controls embedded in cells (FControlList).
  Integer FNumCellControls = 0;
  // Mouse states that painting reads (set by the mouse handling): the
  // mouse is down on a fixed cell; the fixed cell's drop-down button is
  // pressed.
  bool FMouseDownMove = false;
  bool FDropDownDown = false;
  // Right to left without mirrored output: offsets move instead.
  bool FNoRTLOrientation = false;
  TPoint FLastBalloonPos{-1, -1};
  TNotifyEvent FOnResize;  // the form's handler kept
};

// Scrolling: the flat scroll bars, drag scrolling and the wheel.
struct TGridScrollState {
  bool FIsFlat = false;
  bool FIsColChanging = false;
  bool ColchgFlg = false;
  TDragScrollDirection FDragScrollDirection;
  // The drag auto-scroll's timer: the grid's own, so it never ticks on a
  // freed grid. One stopped from its own tick is disabled there and freed
  // at the next drag-over or with the grid.
  std::unique_ptr<TTimer> FDragTmr;
  // Set while the window procedure's step has moved for the current wheel
  // message, so that the framework's dispatch does not move again.
  bool FWheelStepDone = false;
  // The text handed to the tool tip that asked (4,099 characters of room).
  std::array<Char, 4100> FTipBuffer{};
};

// Sorting: the running sort's direction, counters and spare row, and what it
// learned of the cells.
struct TGridSortState {
  // The running sort's direction and followed row, its counters, and the
  // milliseconds the last click-sort took.
  Integer SortDir = 1;
  Integer SortRow = 0;
  Integer Compares = 0;
  Integer Swaps = 0;
  Cardinal SortTime = 0;
  Integer FSortColSpan = 0;
  Integer FSortPivotRow = 0;
  TVynStringGrid::TSortCache* FSortCache = nullptr;
};

// Cells and rows: the cell graphics, hidden columns and rows, nodes and
// grouping.
struct TGridCellState {
  // The row check box of hotmail row-select mode, never in a slot.
  TCellGraphic* FCellGraphic = nullptr;
  THTMLPictureCache* FImageCache = nullptr;
  TPictureContainer* FContainer = nullptr;
  TPoint FXYOffset{2, 2};
  bool FXYOffsetTopLeftOnly = false;
  std::array<bool, 513> FVisibleCol;
  std::array<SmallInt, 513> FAllColWidths{};
  Integer FNumHidden = 0;
  std::array<SmallInt, 513> FHiddenBefore{};
  std::vector<SmallInt> FShownCols;
  Integer FFilterLevel = 0;
  TGridRect FOldSelection{};
  bool FSelHidden = false;
  Integer FOldRowSel = -1;
  // The only state a const member writes: the row index HiddenIndex builds
  // when first asked after a change, and the listed levels' rows, which
  // HiddenItems (behind the published GridItems) turns into items when
  // first asked.
  mutable THiddenIndex FHiddenIndex;
  mutable std::vector<TListedLevel> FListedLevels;
  mutable Integer FListedRows = 0;
  mutable std::uint64_t FListedVersion = 0;
  Integer FNumNodes = 0;
  Integer FGroupColumn = -1;
  String FGroupCaption;
  String FGroupFooter;
  Integer FGroupWidth = 0;
  bool FPlacingRows = false;
};

// Looks: colours, gradients, fonts kept as values, the design helper and the
// painting switches.
struct TGridLookState {
  // Written directly by TControlLook.
  TColor ZUVGradientHoverFrom = clNone, ZUVGradientHoverTo = clNone, ZUVGradientHoverMirrorFrom = clNone,
         ZUVGradientHoverMirrorTo = clNone, ZUVGradientHoverBorder = clNone, ZUVGradientDownFrom = clNone,
         ZUVGradientDownTo = clNone, ZUVGradientDownMirrorFrom = clNone, ZUVGradientDownMirrorTo = clNone,
         ZUVGradientDownBorder = clNone;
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
  TVynRichEdit* FRichEdit = nullptr;
  TPopupMenu* FDesignMenu = nullptr;
  TVynStringGridCheck* FCellChecker = nullptr;
  Char FPasswordChar = u'*';
  Integer FZoomFactor = 0;
  bool FNoImageAndText = false;
  bool FNoDefaultDraw = false;
  TColor FSelectionRectangleColor = clBlack;
};

// Plain published values, stored as they are written.
struct TGridOptionState {
  Integer FAutoNumberStart = 0;
  Integer FAutoNumberOffset = 0;
  TSortDirection FAutoNumberDirection = TSortDirection::sdAscending;
  bool FExcelClipboardFormat = false;
  bool FSizeGrowOnly = false;
  TColor FHintColor = clInfoBk;
  bool FHintShowCells = false;
  bool FHintShowLargeText = false;
  bool FHintShowSizing = false;
  bool FHTMLHint = false;
  bool FOemConvert = false;
  bool FAnchorHint = false;
  bool FActiveCellShow = false;
  TColor FActiveCellColor = clGray;
  TColor FActiveCellColorTo = clNone;
  bool FAutoNumAlign = false;
  bool FAutoThemeAdapt = false;
  bool FAutoFilterUpdate = true;
  TEditorType FDefaultEditor = TEditorType::edNormal;
  bool FEditWithTags = false;
  bool FEnableBlink = false;
  bool FEnableHTML = true;
  bool FEnableWheel = true;
  bool FEnhTextSize = false;
  bool FEnhRowColMove = true;
  bool FExcelStyleDecimalSeparator = false;
  bool FFilterActive = false;
  bool FFilterDropDownAuto = false;
  String FFilterDropDownClear = u"(All)";
  Integer FFilterDropDownRow = 0;
  bool FFixedAsButtons = false;
  TPopupMenu* FFixedDropDownMenu = nullptr;
  bool FFixedRowAlways = false;
  bool FFixedColAlways = false;
  String FFloatFormat = u"%.2f";
  TCustomImageList* FGridImages = nullptr;
  bool FHideFocusRect = false;
  bool FHovering = false;
  THoverFixedCells FHoverFixedCells = THoverFixedCells::hfNone;
  TIntelliPan FIntelliPan = TIntelliPan::ipVertical;
  bool FIntelliZoom = true;
  String FInvalidEntryTitle = String();
  TInvalidEntryIcon FInvalidEntryIcon = TInvalidEntryIcon::ieWarning;
  String FInvalidEntryText = String();
  TGridLook FLook = TGridLook::glXP;
  bool FLookup = false;
  bool FLookupCaseSensitive = false;
  bool FLookupHistory = false;
  Integer FMaxComboLength = 0;
  bool FMultilineCells = false;
  TScrollType FScrollType = TScrollType::ssNormal;
  TColor FScrollColor = clNone;
  Integer FScrollWidth = 17;
  bool FScrollProportional = false;
  bool FScrollSynch = false;
  TScrollHintType FScrollHints = TScrollHintType::shNone;
  bool FSelectionRTFKeep = false;
  bool FSizeWithForm = false;
  TColor FURLColor = clBlue;
  bool FURLShow = false;
  bool FURLShowInText = false;
  bool FURLFull = false;
  bool FURLEdit = false;
  String FValidChars = String();
  String FEditMask = String();
  Char FDelimiter = 0;
  bool FAlwaysQuotes = false;
  bool FQuoteEmptyCells = true;
  bool FJavaCSV = false;
  bool FSaveFixedCells = true;
  bool FSaveHiddenCells = false;
  bool FSaveVirtCells = true;
  bool FSaveWithHTML = true;
  bool FSaveWithRTF = false;
  bool FLoadFirstRow = true;
  String FCheckTrue = u"Y";
  String FCheckFalse = u"N";
  String FXMLEncoding = u"ISO-8859-1";
  bool FAlwaysValidate = false;
  Integer FMaxRowCount = 0;
  Integer FMaxColCount = 0;
};

// Services: the clipboard, filtering and searching, the drop target.
struct TGridServiceState {
  TPoint FClipTopLeft{-1, -1};
  TClipOperation FClipLastOp = TClipOperation::coCopy;
  bool FPasteAll = false;
  Integer FFilterFixedRows = -1;  // before the first level; -1 until then
  String FLastNarrowDown;
  TFindParams FFindParams;
  String FFindText;
  WideString FFindWideText;
  TPoint FSearchCell{-1, -1};
  bool FFindBusy = false;
  Integer FFindCol = 0;
  Integer FFindRow = 0;
  // The drop target kept while DragDropSettings.OleDropTarget is set (a
  // counted reference), and whether it is registered for the grid's window.
  // Without a window yet it is registered when the window is made; the
  // window's end revokes it.
  TQYRDropTarget* FGridDropTarget = nullptr;
  bool FOleDropTargetAssigned = false;
};

// Printing and the preview: the pages and the column range in print.
struct TGridPrintState {
  Integer FPrintPageFrom = 1;
  Integer FPrintPageTo = 1;
  Integer FPrintPageNum = 0;
  bool FPrinterdriverfix = false;
  bool FFastPrint = false;
  bool FIsPrintPreview = false;
  // S while a page is drawn, 1.0 otherwise; MapFontHeight scales by it.
  double FPrintFontScale = 1.0;
  TGridRect FPrintRange{};
  TRect FPreviewRect{};
  TRect FPrintPageRect{};
  Integer FPrintPageWidth = 0;
  Integer FPrintColStart = 0;
  Integer FPrintColEnd = 0;
};

// What the grid owns: its settings objects, panels, lists and fonts (freed
// by the grid).
struct TGridOwnedState {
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
  TCellKeyList* FSelectedCells = nullptr;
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
  TGridItems* FGridItems = nullptr;
  TFilter* FFilter = nullptr;
  TFilterDropDown* FFilterDropDown = nullptr;
  TBalloonSettings* FBalloonSettings = nullptr;
  TShowModified* FShowModified = nullptr;
  TScrollBar* FScrollBar = nullptr;
  TScrollBar* FPaintScrollBar = nullptr;
};

// The whole state of one grid.
struct TVynGridState : TGridEditState,
                       TGridMouseState,
                       TGridWorkState,
                       TGridScrollState,
                       TGridSortState,
                       TGridCellState,
                       TGridLookState,
                       TGridOptionState,
                       TGridServiceState,
                       TGridPrintState,
                       TGridOwnedState {};

// The state of a grid: the tests' way in (and the grid library's own
// helpers outside the class, which have no friendship for it).
TVynGridState& GridStateOf(TVynStringGrid& Grid);
