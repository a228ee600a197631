// The string grid's types without the grid: everything here is declared
// with TVynStringGrid known only by name, so a unit that names the grid's
// enumerations, sets, events or records, or holds a TVynStringGrid* or
// reference, includes this header alone and never the grid's class.
// VynGrid.h includes it, and the grid's members use these names as they
// stand (there are no copies inside the class).
//
// Here: the enumerations and sets of its properties; the types of its
// events (moves, filtering, printing, OLE drags included); TUpdateScope,
// which holds the update lock for a scope; the hidden rows' collection
// (TGridItems) and the records of their index and of the levels hidden as
// lists; the disjunct selection's cell list (TCellKeyList); the factory of
// the special editors; and the records the grid's own steps share, some
// named here and defined in the unit that uses them.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gridlib/core/VynGridSettings.h"
#include "platform/ui/Menus.h"

class TVynStringGrid;
// The grid's working state (VynGridState.h, internal to the library), known
// here by name so that its companions can take it without the grid.
struct TVynGridState;

// ---- Enumerations ---------------------------------------------------------------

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
  ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox, ssDateTime,
  ssTime, ssAlphaNumeric, ssAlphaNumericNoCase
};
DECLARE_ENUM_INFO(TSortStyle)
enum class TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
DECLARE_ENUM_INFO(TCellBorder)
using TCellBorders = TSet<TCellBorder>;
enum class TSearchAction { saFindFirst, saFindPrevious, saFindNext };
DECLARE_ENUM_INFO(TSearchAction)
// What a find compares and where it looks (bit order is the stored order).
enum class TFindParameters {
  fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
  fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
  fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows
};
using TFindParams = TSet<TFindParameters>;
enum class TGridExportState { esExportStart, esExportNewRow, esExportDone, esExportSelRow, esExportFail };
DECLARE_ENUM_INFO(TGridExportState)
enum class TGridImportState { isImportStart, isImportNewRow, isImportDone, isImportSelRow };
DECLARE_ENUM_INFO(TGridImportState)
// The grid's last clipboard operation, handed to MarkRowsModified.
enum class TClipOperation { coCut, coCopy };
// The named colour sets of SetStyle (ordinals as TZUVStyle's).
enum class TVynGridStyle {
  gsOffice2003Blue, gsOffice2003Silver, gsOffice2003Olive, gsOffice2003Classic, gsOffice2007Luna,
  gsOffice2007Obsidian, gsWindowsXP, gsWhidbey, gsCustom, gsOffice2007Silver, gsWindowsVista, gsWindows7,
  gsTerminal
};
DECLARE_ENUM_INFO(TVynGridStyle)
// The desktop colour schemes SetTheme follows.
enum class TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
DECLARE_ENUM_INFO(TXPColorScheme)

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
using TCheckBoxChangeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool State)>;
using TRatingChangeEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, double& NewRate, bool& Allow)>;
using TRowChangedEvent = TEvent<void(TObject* Sender, Integer OldRow, Integer NewRow)>;
using TCanAddRowEvent = TEvent<void(TObject* Sender, bool& CanAdd)>;
// Sorting's handlers: Res answers -1, 0 or 1 (1: the first sorts after).
using TCustomCompareEvent = TEvent<void(TObject* Sender, const String& str1, const String& str2, Integer& Res)>;
using TRawCompareEvent = TEvent<void(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res)>;
// Auto-sizing's last word on a column's width.
using TUpdateColumnSizeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer& AWidth)>;
using TCanInsertRowEvent = TEvent<void(TObject* Sender, Integer ARow, bool& CanInsert)>;
using TAutoInsertRowEvent = TEvent<void(TObject* Sender, Integer ARow)>;
using TAutoDeleteRowEvent = TEvent<void(TObject* Sender, Integer ARow)>;
using TGroupCalcEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer FromRow, Integer ToRow, double& Res)>;
using TGridGradientEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, TColor& Color, TColor& ColorTo, TColor& ColorMirror,
                TColor& ColorMirrorTo, TCellGradientDirection& GD)>;
using TRowDisjunctSelectEvent = TEvent<void(TObject* Sender, Integer ARow, bool AState, bool& Allow)>;
using TRowDisjunctSelectedEvent = TEvent<void(TObject* Sender, Integer ARow)>;
using TCustomCellDrawEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                         TGridDrawState AState, TRect& ARect, bool Printing)>;
using TGridBorderPropEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, TPen* LeftPen, TPen* TopPen,
                                         TPen* RightPen, TPen* BottomPen)>;
using TFooterPaintEvent = TEvent<void(TObject* Sender, Integer ACol, TCanvas* Canvas, TRect ARect)>;
using TClickCellEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol)>;
// Mouse movement: the fixed cell's drop-down menu (the handler may swap or
// clear the menu, and keep the cell highlighted after it closes), anchors
// entered and left under the mouse, a hint's anchor title, and the size a
// column or row is being dragged to.
using TFixedDropDownClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TPopupMenu*& AMenu,
                                             bool& KeepFixedCellHighlighted)>;
using TAnchorEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor)>;
using TAnchorHintEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, String& Anchor)>;
using TColumnSizingEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ColumnSize)>;
using TRowSizingEvent = TEvent<void(TObject* Sender, Integer ARow, Integer RowSize)>;
// Editing: the editor properties and the special editors' events.
class TEditLink;
using TGetEditorPropEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TEditLink* AEditLink)>;
using TCustomStrToDateEvent = TEvent<void(TObject* Sender, const String& Value, TDateTime& ADate)>;
using TColorSelectedEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TColor& AColor, String& AColorText)>;
using TImageSelectedEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer& AImageIndex)>;
// The colour and image pickers' choice as it is made (ColorSelect,
// ImageSelect), before the edit ends.
using TColorSelectEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TColor AColor, const String& AColorText)>;
using TImageSelectEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex)>;
// The spin editor's steps: the value after the step, UpDown true for up.
using TSpinClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AValue, bool UpDown)>;
using TFloatSpinClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, double AValue, bool UpDown)>;
using TDateTimeSpinClickEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime AValue, bool UpDown)>;
using TCellBalloonEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& ATitle, String& AText, Integer& AIcon)>;
// The editing lifecycle's events (ACol real unless said).
using TCellValidateEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value, bool& Valid)>;
using TCellValidateWideEvent = TCellValidateEvent;
using TEditCellDoneEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TEllipsClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& S)>;
using TComboChangeEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex, const String& ASelection)>;
using TComboObjectChangeEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                            const String& ASelection, TObject* AObject)>;
using TComboCloseUpEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TDropDownButtonClickEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer ButtonIndex)>;

// Scrolling and sizing: the scroll hint's text, the cell scroll bar's
// position, the drag auto-scroll's direction (up 1, down 2, left 4, right
// 8) and the end of a column sizing.
enum class TDragScrollDirectionItem { dsdUp, dsdDown, dsdLeft, dsdRight };
DECLARE_ENUM_INFO(TDragScrollDirectionItem)
using TDragScrollDirection = TSet<TDragScrollDirectionItem>;
using TScrollHintEvent = TEvent<void(TObject* Sender, Integer ARow, String& hintstr)>;
using TScrollCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, Integer ScrollPosition,
                                     Integer ScrollMin, Integer ScrollMax)>;
using TDragScrollEvent = TEvent<void(TObject* Sender, Integer TopRow, Integer LeftCol,
                                     TDragScrollDirection& DragScrollDir, bool& CanScroll)>;

// Moving the current cell: the auto-advance, the row or column it appends,
// and the changing events (also the selection gate's).
using TAutoAdvanceEvent =
    TEvent<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer& NewRow, Integer& NewCol, bool& Allow)>;
using TAutoAddRowEvent = TEvent<void(TObject* Sender, Integer ARow)>;
using TAutoInsertColEvent = TEvent<void(TObject* Sender, Integer ACol)>;
using TRowChangingEvent = TEvent<void(TObject* Sender, Integer OldRow, Integer NewRow, bool& Allow)>;
using TColChangingEvent = TEvent<void(TObject* Sender, Integer OldCol, Integer NewCol, bool& Allow)>;
using TCellChangingEvent =
    TEvent<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool& Allow)>;
// Deleting a row with the Delete key: Allow false keeps it.
using TCanDeleteRowEvent = TEvent<void(TObject* Sender, Integer ARow, bool& Allow)>;

// Filtering and the search footer's edit.
using TCustomFilterEvent = TEvent<void(TObject* Sender, Integer ARow, bool& AcceptRow)>;
using TFilterProgressEvent = TEvent<void(TObject* Sender, Integer Progress)>;
using TFilterSelectEvent = TEvent<void(TObject* Sender, Integer Column, Integer ItemIndex, const String& FriendlyName,
                                       String& FilterCondition)>;
using TSearchEditChangeEvent = TEvent<void(TObject* Sender, const String& Value, bool& DefaultSearch)>;

// Printing.
using TPrintStartEvent = TEvent<void(TObject* Sender, Integer NrOfPages, Integer& FromPage, Integer& ToPage)>;
using TPrintPageEvent =
    TEvent<void(TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer PageXSize, Integer PageYSize)>;
using TPrintNewPageEvent = TEvent<void(TObject* Sender, Integer ARow, bool& NewPage)>;
using TPrintPageDoneEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, Integer LastRow, Integer LastRowOffset,
                                        Integer LastPage, Integer PageXSize, Integer PageYSize)>;
using TPrintCancelEvent = TEvent<void(TObject* Sender, Integer PageNr, bool& Cancel)>;
using TPrintColumnWidthEvent = TEvent<void(TObject* Sender, Integer ACol, Integer& Width)>;
using TPrintRowHeightEvent = TEvent<void(TObject* Sender, Integer ARow, Integer& Height)>;
using TFitToPageEvent = TEvent<void(TObject* Sender, double& ScaleFactor, bool& Allow)>;
using TCustomCellSizeEvent =
    TEvent<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow, TPoint& ASize, bool Printing)>;

// OLE drag and drop of cells.
using TOleDragDropEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& data, bool& Allow)>;
using TOleDragStartEvent = TEvent<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TOleDragStopEvent = TEvent<void(TObject* Sender, Integer OLEEffect)>;

// ---- The update lock ------------------------------------------------------------------------

// Holds the grid's update lock (BeginUpdate) for a scope, or until Release
// ends it early (EndUpdate, once).
class TUpdateScope {
 public:
  explicit TUpdateScope(TVynStringGrid* AGrid);
  ~TUpdateScope() { Release(); }
  void Release();
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TVynStringGrid* FGrid;
};

// ---- Hidden rows ----------------------------------------------------------------------------

// The grid's hidden rows (TGridItem). Any change of the items (their number
// or an Idx) is counted, so that the grid's sorted index of the hidden rows
// is rebuilt before it is next read.
class TGridItems : public TCollection {
  DECLARE_CLASS(TGridItems, TCollection)
 public:
  TGridItems() : TCollection(TGridItem::StaticClass()) {}
  TGridItem* Items(Integer Index) const { return static_cast<TGridItem*>(GetItem(Index)); }
  TGridItem* Add() { return static_cast<TGridItem*>(TCollection::Add()); }
  TGridItem* Insert(Integer Index) { return static_cast<TGridItem*>(TCollection::Insert(Index)); }
  std::uint64_t Version() const { return FVersion; }

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  std::uint64_t FVersion = 0;
};

// The sorted index of the hidden rows' Idx values (with repeats; the listed
// levels' rows included), the distinct ones, each minus its position (for
// DisplayToRealRow), and each item by Idx then collection order (items
// only); made again when the items or the listed levels changed.
struct THiddenIndex {
  std::uint64_t Version = ~std::uint64_t{0};
  std::uint64_t ListedVersion = ~std::uint64_t{0};
  std::vector<Integer> Idx;
  std::vector<Integer> Distinct;
  std::vector<Integer> Shifted;
  std::vector<std::pair<Integer, TGridItem*>> Items;
};

// A level hidden by HideRowList, kept as one record until something needs
// its rows as items: the real rows it took (its items' Idx, ascending),
// their heights, and the store places their cells stay in while they are
// away (parked: Cols columns each). The levels come after every item, in
// the order they were hidden, which is where their items would stand.
// Their cells are by real column as they were: whatever moves stored
// columns makes the levels items first.
struct TListedLevel {
  Integer Level = 0;
  Integer Cols = 0;
  std::vector<Integer> Rows;
  std::vector<Integer> Heights;
  std::vector<Integer> Places;
};

// ---- Disjunct cell selection ----------------------------------------------------------------

// The cells of the disjunct cell selection, each kept whole: the key of a
// cell is DisjunctCellKey (its row in the high 32 bits, its column in the
// low 32 bits), the list keeps the order they were added in and a set
// beside it answers membership without walking the list.
class TCellKeyList {
 public:
  static std::int64_t Key(Integer ACol, Integer ARow) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(ARow)) << 32 |
                                     static_cast<std::uint32_t>(ACol));
  }
  Integer Count() const { return static_cast<Integer>(FKeys.size()); }
  std::int64_t Items(Integer Index) const { return FKeys[static_cast<std::size_t>(Index)]; }
  bool Contains(std::int64_t AKey) const { return FSet.contains(AKey); }
  // Nothing when the key is listed already.
  void Add(std::int64_t AKey);
  void Remove(std::int64_t AKey);
  void Clear();

 private:
  std::vector<std::int64_t> FKeys;
  std::unordered_set<std::int64_t> FSet;
};

// ---- The editor factory -----------------------------------------------------------------

// The custom in-cell editor (TEditLink) and the plain in-place editor.
class TEditLink;
class TVynInplaceEdit;
class THTMLHintWindow;
class TPopupButton;
class TQYRDropSource;
class TQYRDropTarget;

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
  // The drop-down editors' header and footer settings of ControlLook
  // (THeaderAppearance and TFooterAppearance of gridlib/editors), made for
  // Owner; the caller frees them. Nil: the grid has none.
  virtual TPersistent* CreateDropDownHeader(TComponent* Owner) {
    (void)Owner;
    return nullptr;
  }
  virtual TPersistent* CreateDropDownFooter(TComponent* Owner) {
    (void)Owner;
    return nullptr;
  }
};
// Installs the process's factory (nil: the default); the caller keeps it.
void SetGridEditorFactory(TGridEditorFactory* Factory);

// ---- The grid's working records -------------------------------------------------------------

// Where a special editor is shown: R is the editor's rectangle, W x H its
// size, for the cell (RealCol, Row) with its text and colour.
struct TEditPlace {
  TRect R;
  Integer W, H;
  Integer RealCol, Row;
  String Text;
  TColor Color;
};

// What ColumnCalc works out over a column's numbers.
enum class TColumnCalc { Sum, Min, Max };

// Records shared by the steps of one of the grid's units and defined there:
// the auto-advance's limits, the key-down handler's entry state and its
// update lock, a mouse press's state, one cell's painting context and one
// sort's preparation.
struct TAdvanceBounds;
struct TKeyDownEntry;
class TKeyLock;
struct TPress;
struct TCellPaint;
class TSortScope;
