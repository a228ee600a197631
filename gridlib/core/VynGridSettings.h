// The settings objects of TVynStringGrid, streamed as nested published
// properties (MouseActions.DirectEdit, SortSettings.Column...).
//
// Each copies only from an object of its own class in Assign and ignores
// any other source (TPrintSettings raises "Invalid class typecast"
// instead); Assign copies exactly the values its class lists, field by
// field, and fires nothing unless said (TGridProgressAppearance fires
// OnChange once; TFloatingFooter sets Visible through its writer). The
// grid's writers of these properties copy with Assign: the caller keeps its
// object. Writers that change the look invalidate the grid, as a rule only
// when the value changes. Objects made with a grid keep it; the grid frees
// them.
#pragma once

#include "gridlib/core/BaseGrid.h"
#include "gridlib/render/VynObj.h"
#include "platform/graphics/Printers.h"  // TPrinterOrientation
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

class TVynStringGrid;
struct TGridLookState;

// A plain value: a getter, a setter that only stores, and the field.
#define VYN_VALUE(Type, Name, Init)       \
 public:                                  \
  Type Name() const { return F##Name; }   \
  void Set##Name(Type V) { F##Name = V; } \
                                          \
 private:                                 \
  Type F##Name = Init;

#define VYN_TEXT(Name, Init)                       \
 public:                                           \
  String Name() const { return F##Name; }          \
  void Set##Name(const String& V) { F##Name = V; } \
                                                   \
 private:                                          \
  String F##Name = Init;

// A value whose writer is written by hand: the getter and the field.
#define VYN_FIELD(Type, Name, Init)     \
 public:                                \
  Type Name() const { return F##Name; } \
                                        \
 private:                               \
  Type F##Name = Init;

// ---- Enumerations ---------------------------------------------------------------

enum class TNodeType { cnFlat, cn3D, cnGlyph, cnLeaf, cnXP };
DECLARE_ENUM_INFO(TNodeType)
enum class TGridFixedCellEdit { fceNone, fceDblClick, fceLeftClick, fceRightClick };
DECLARE_ENUM_INFO(TGridFixedCellEdit)
enum class TWheelAction { waMoveSelection, waScroll };
DECLARE_ENUM_INFO(TWheelAction)
enum class TColumnSizeLocation { clRegistry, clIniFile };
DECLARE_ENUM_INFO(TColumnSizeLocation)
enum class TAutoSizeRows { arAll, arNormal, arFixed };
DECLARE_ENUM_INFO(TAutoSizeRows)
enum class TAdvanceDirection { adLeftRight, adTopBottom };
DECLARE_ENUM_INFO(TAdvanceDirection)
enum class TClipboardPasteAction { paReplace, paInsert };
DECLARE_ENUM_INFO(TClipboardPasteAction)
enum class TInsertPosition { pInsertBefore, pInsertAfter };
DECLARE_ENUM_INFO(TInsertPosition)
enum class THomeEndAction { heFirstLastColumn, heFirstLastRow };
DECLARE_ENUM_INFO(THomeEndAction)
enum class TPrintPosition { ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter };
DECLARE_ENUM_INFO(TPrintPosition)
enum class TPrintBorders {
  pbNoborder,
  pbSingle,
  pbDouble,
  pbVertical,
  pbHorizontal,
  pbAround,
  pbAroundVertical,
  pbAroundHorizontal,
  pbCustom
};
DECLARE_ENUM_INFO(TPrintBorders)
enum class TFitToPage { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };
DECLARE_ENUM_INFO(TFitToPage)
enum class TSortBlankPosition { blFirst, blLast };
DECLARE_ENUM_INFO(TSortBlankPosition)
enum class TSortDirection { sdAscending, sdDescending };
DECLARE_ENUM_INFO(TSortDirection)
// The look of cell controls (named TControlStyle in layouts and messages;
// the platform's TControlStyle is the control-flag set).
enum class TGridControlStyle { csClassic, csFlat, csWinXP, csTesker, csZUV, csGlyph, csTheme };
DECLARE_ENUM_INFO(TGridControlStyle)
enum class TProgressStyle { psXP, psClassic };
DECLARE_ENUM_INFO(TProgressStyle)
enum class TBackGroundDisplay { bdTile, bdFixed, bdGradientHorz, bdGradientVert };
DECLARE_ENUM_INFO(TBackGroundDisplay)
enum class TBackGroundCells { bcNormal, bcFixed, bcAll };
DECLARE_ENUM_INFO(TBackGroundCells)
enum class TFilterCells { fcVirtual, fcNormal, fcStripHTML, fcCalculated, fcRow };
DECLARE_ENUM_INFO(TFilterCells)
enum class TFilterOperation { foSHORT, foNONE, foAND, foXOR, foOR };
DECLARE_ENUM_INFO(TFilterOperation)
enum class TFooterStyle { fsFixedLastRow, fsColumnPreview, fsCustomPreview };
DECLARE_ENUM_INFO(TFooterStyle)
enum class TSearchDirection { sdTopBottom, sdLeftRight };
DECLARE_ENUM_INFO(TSearchDirection)

using TCalcFooterEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;

// ---- Settings objects: node, typing, mouse, column size, navigation, markup
// export and printing -------------------------------------------------------------

class TCellNode : public TPersistent {
  DECLARE_CLASS(TCellNode, TPersistent)
 public:
  explicit TCellNode(TVynStringGrid* AGrid);
  ~TCellNode() override;
  void Assign(TPersistent* Source) override;
  void SetNodeType(TNodeType V);  // repaints when changed
  void SetNodeIndent(Integer V);  // repaints when changed
  void SetShowTree(bool V);       // repaints when changed
  void SetShowTreeFull(bool V);   // repaints when changed
  void SetTreeColor(TColor V);    // repaints when changed
  TBitmap* ExpandGlyph() const { return FExpandGlyph; }
  void SetExpandGlyph(TBitmap* V);  // copies
  TBitmap* ContractGlyph() const { return FContractGlyph; }
  void SetContractGlyph(TBitmap* V);  // copies
  VYN_VALUE(TColor, Color, clSilver)
  VYN_VALUE(bool, ExpandOne, false)
  VYN_FIELD(TNodeType, NodeType, TNodeType::cnXP)
  VYN_VALUE(TColor, NodeColor, clBlack)
  VYN_FIELD(Integer, NodeIndent, 12)
  VYN_FIELD(bool, ShowTree, true)
  VYN_FIELD(bool, ShowTreeFull, true)
  VYN_FIELD(TColor, TreeColor, clGray)

 private:
  void Repaint();
  TVynStringGrid* FGrid;
  TBitmap* FExpandGlyph;
  TBitmap* FContractGlyph;
};

class TSizeWhileTyping : public TPersistent {
  DECLARE_CLASS(TSizeWhileTyping, TPersistent)
 public:
  TSizeWhileTyping() = default;
  VYN_VALUE(bool, Height, false)
  VYN_VALUE(bool, Width, false)
};

class TMouseActions : public TPersistent {
  DECLARE_CLASS(TMouseActions, TPersistent)
 public:
  explicit TMouseActions(TVynStringGrid* AGrid) : FGrid(AGrid) {}
  void Assign(TPersistent* Source) override;
  void Changed();
  TNotifyEvent OnChange;

  // At design time switching one of the three on switches the other two off.
  void SetDisjunctRowSelect(bool V);
  void SetDisjunctColSelect(bool V);
  void SetDisjunctCellSelect(bool V);
  void SetHotmailRowSelect(bool V);     // invalidates the grid
  void SetWheelAction(TWheelAction V);  // Changed when it changes
  // True removes goEditing from the grid's Options (False gives nothing back).
  void SetEditOnDblClickOnly(bool V);

  VYN_VALUE(bool, ColSelect, false)
  VYN_VALUE(bool, RowSelect, false)
  VYN_VALUE(bool, AllSelect, false)
  VYN_VALUE(bool, DirectEdit, false)
  VYN_VALUE(bool, DirectComboDrop, false)
  VYN_VALUE(bool, DirectComboClose, false)
  VYN_VALUE(bool, DirectDateClose, false)
  VYN_VALUE(bool, DirectDateDrop, false)
  VYN_FIELD(bool, DisjunctRowSelect, false)
  VYN_FIELD(bool, DisjunctColSelect, false)
  VYN_FIELD(bool, DisjunctCellSelect, false)
  VYN_VALUE(bool, DisjunctRowSelectNoCtrl, false)
  VYN_VALUE(bool, AllColumnSize, false)
  VYN_VALUE(bool, AllRowSize, false)
  VYN_VALUE(bool, CaretPositioning, false)
  VYN_VALUE(bool, SizeFixedCol, false)
  VYN_VALUE(bool, SizeFixedRow, false)
  VYN_VALUE(TGridFixedCellEdit, FixedRowsEdit, TGridFixedCellEdit::fceNone)
  VYN_VALUE(TGridFixedCellEdit, FixedColsEdit, TGridFixedCellEdit::fceNone)
  VYN_FIELD(bool, HotmailRowSelect, false)
  VYN_VALUE(bool, RangeSelectAndEdit, false)
  VYN_VALUE(bool, NoAutoRangeScroll, false)
  VYN_VALUE(bool, PreciseCheckBoxCheck, false)
  VYN_VALUE(bool, PreciseNodeClick, true)
  VYN_VALUE(bool, CheckAllCheck, false)
  VYN_VALUE(bool, NodeAllExpandContract, false)
  VYN_VALUE(bool, MoveRowOnNodeClick, false)
  VYN_VALUE(bool, RowSelectPersistent, false)
  VYN_VALUE(bool, SelectOnRightClick, false)
  VYN_VALUE(bool, NoScrollOnPartialRow, false)
  VYN_VALUE(Integer, WheelIncrement, 0)
  VYN_FIELD(TWheelAction, WheelAction, TWheelAction::waMoveSelection)
  VYN_VALUE(bool, AutoSizeColOnDblClick, true)
  VYN_FIELD(bool, EditOnDblClickOnly, false)

 private:
  bool Designing() const;
  TVynStringGrid* FGrid;
};

class TColumnSize : public TPersistent {
  DECLARE_CLASS(TColumnSize, TPersistent)
 public:
  explicit TColumnSize(TVynStringGrid* AOwner) : Owner(AOwner) {}
  void Assign(TPersistent* Source) override;
  // Stores; the stretching itself comes with column stretching.
  void SetStretch(bool V) { FStretch = V; }
  VYN_VALUE(bool, Save, false)
  VYN_TEXT(Key, String())
  VYN_TEXT(Section, String())
  VYN_VALUE(TColumnSizeLocation, Location, TColumnSizeLocation::clRegistry)
  VYN_FIELD(bool, Stretch, false)
  VYN_VALUE(Integer, StretchColumn, -1)
  VYN_VALUE(bool, SynchWithGrid, false)
  VYN_VALUE(bool, SynchNormalCellsOnly, false)
  VYN_VALUE(TAutoSizeRows, Rows, TAutoSizeRows::arAll)

 public:
  TVynStringGrid* Owner;
};

class TNavigation : public TPersistent {
  DECLARE_CLASS(TNavigation, TPersistent)
 public:
  TNavigation() = default;
  // Copies every value but KeepScrollOnSort, firing nothing.
  void Assign(TPersistent* Source) override;
  void Changed();
  TNotifyEvent OnChange;
  void SetAdvanceInsert(bool V);                  // Changed when it changes
  void SetAdvanceDirection(TAdvanceDirection V);  // Changed when it changes

  VYN_VALUE(bool, AllowInsertRow, false)
  VYN_VALUE(bool, AllowDeleteRow, false)
  VYN_VALUE(bool, AlwaysEdit, false)
  VYN_VALUE(bool, AdvanceOnEnter, false)
  VYN_FIELD(bool, AdvanceInsert, false)
  VYN_VALUE(bool, AdvanceAutoEdit, true)
  VYN_VALUE(bool, AdvanceAuto, false)
  VYN_FIELD(TAdvanceDirection, AdvanceDirection, TAdvanceDirection::adLeftRight)
  VYN_VALUE(TAdvanceDirection, TabAdvanceDirection, TAdvanceDirection::adLeftRight)
  VYN_VALUE(bool, TabToNextAtEnd, false)
  VYN_VALUE(bool, AutoGotoWhenSorted, false)
  VYN_VALUE(bool, AutoGotoIncremental, false)
  VYN_VALUE(bool, AutoComboDropSize, false)
  VYN_VALUE(bool, AllowClipboardShortCuts, false)
  VYN_VALUE(bool, AllowCtrlEnter, true)
  VYN_VALUE(bool, AllowSmartClipboard, false)
  VYN_VALUE(bool, AllowRTFClipboard, false)
  VYN_VALUE(bool, AllowFmtClipboard, false)
  VYN_VALUE(bool, AllowClipboardAlways, false)
  VYN_VALUE(bool, AllowClipboardRowGrow, true)
  VYN_VALUE(bool, AllowClipboardColGrow, true)
  VYN_VALUE(TClipboardPasteAction, ClipboardPasteAction, TClipboardPasteAction::paReplace)
  VYN_VALUE(bool, CopyHTMLTagsToClipboard, true)
  VYN_VALUE(bool, AppendOnArrowDown, false)
  VYN_VALUE(bool, EditSelectAll, true)
  VYN_VALUE(TInsertPosition, InsertPosition, TInsertPosition::pInsertBefore)
  VYN_VALUE(bool, CursorWalkEditor, false)
  VYN_VALUE(bool, CursorWalkAlwaysEdit, true)
  VYN_VALUE(bool, MoveRowOnSort, false)
  VYN_VALUE(bool, KeepScrollOnSort, false)
  VYN_VALUE(bool, MoveScrollOnly, false)
  VYN_VALUE(bool, ImproveMaskSel, false)
  VYN_VALUE(bool, LeftRightRowSelect, true)
  VYN_VALUE(bool, KeepHorizScroll, false)
  VYN_VALUE(bool, LineFeedOnEnter, false)
  VYN_VALUE(THomeEndAction, HomeEndKey, THomeEndAction::heFirstLastColumn)
  VYN_VALUE(bool, SkipFixedCells, true)
};

class THTMLSettings : public TPersistent {
  DECLARE_CLASS(THTMLSettings, TPersistent)
 public:
  THTMLSettings();
  ~THTMLSettings() override;
  // Every published value but ExportImages; not ColWidths.
  void Assign(TPersistent* Source) override;
  TIntList* ColWidths() const { return FColWidths; }

  VYN_VALUE(bool, AutoPreview, false)
  VYN_VALUE(bool, ConvertSpecialChars, false)
  VYN_VALUE(bool, NonBreakingText, false)
  VYN_VALUE(bool, XHTML, false)
  VYN_VALUE(bool, SaveColor, true)
  VYN_VALUE(bool, SaveFonts, true)
  VYN_VALUE(bool, ExportImages, true)
  VYN_TEXT(FooterFile, String())
  VYN_TEXT(HeaderFile, String())
  VYN_TEXT(TableStyle, String())
  VYN_TEXT(PrefixTag, String())
  VYN_TEXT(SuffixTag, String())
  VYN_TEXT(Summary, String())
  VYN_VALUE(Integer, BorderSize, 1)
  VYN_VALUE(Integer, CellSpacing, 0)
  VYN_VALUE(Integer, CellPadding, 0)
  VYN_VALUE(Integer, Width, 100)

 private:
  TIntList* FColWidths;
};

class TPrintSettings : public TPersistent {
  DECLARE_CLASS(TPrintSettings, TPersistent)
 public:
  explicit TPrintSettings(TVynStringGrid* AGrid);
  ~TPrintSettings() override;
  // A source of another class raises "Invalid class typecast".
  void Assign(TPersistent* Source) override;
  TStrings* TitleLines() const { return FTitleLines; }
  void SetTitleLines(TStrings* V);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V);
  TFont* FixedFont() const { return FFixedFont; }
  void SetFixedFont(TFont* V);
  TFont* HeaderFont() const { return FHeaderFont; }
  void SetHeaderFont(TFont* V);
  TFont* FooterFont() const { return FFooterFont; }
  void SetFooterFont(TFont* V);

  VYN_VALUE(TPrintPosition, Time, TPrintPosition::ppNone)
  VYN_VALUE(TPrintPosition, Date, TPrintPosition::ppNone)
  VYN_VALUE(TPrintPosition, PageNr, TPrintPosition::ppNone)
  VYN_VALUE(TPrintPosition, Title, TPrintPosition::ppNone)
  VYN_TEXT(DateFormat, u"dd/mm/yyyy")
  VYN_TEXT(PageNumSep, u"/")
  VYN_TEXT(PagePrefix, String())
  VYN_TEXT(PageSuffix, String())
  VYN_TEXT(TitleText, String())
  VYN_TEXT(JobName, String())
  VYN_VALUE(TPrintBorders, Borders, TPrintBorders::pbSingle)
  VYN_VALUE(TPenStyle, BorderStyle, TPenStyle::psSolid)
  VYN_VALUE(TColor, BorderColor, clBlack)
  VYN_VALUE(bool, Centered, true)
  VYN_VALUE(bool, RepeatFixedRows, false)
  VYN_VALUE(bool, RepeatFixedCols, false)
  VYN_VALUE(Integer, FooterSize, 0)
  VYN_VALUE(Integer, HeaderSize, 0)
  VYN_VALUE(Integer, LeftSize, 0)
  VYN_VALUE(Integer, RightSize, 0)
  VYN_VALUE(Integer, ColumnSpacing, 0)
  VYN_VALUE(Integer, RowSpacing, 0)
  VYN_VALUE(Integer, TitleSpacing, 0)
  VYN_VALUE(TPrinterOrientation, Orientation, TPrinterOrientation::poPortrait)
  VYN_VALUE(Integer, PageNumberOffset, 0)
  VYN_VALUE(Integer, MaxPagesOffset, 0)
  VYN_VALUE(Integer, FixedWidth, 0)
  VYN_VALUE(Integer, FixedHeight, 0)
  VYN_VALUE(bool, UseFixedWidth, false)
  VYN_VALUE(bool, UseFixedHeight, false)
  VYN_VALUE(TFitToPage, FitToPage, TFitToPage::fpNever)
  VYN_VALUE(bool, NoAutoSize, false)
  VYN_VALUE(bool, NoAutoSizeRow, false)
  VYN_VALUE(bool, PrintGraphics, false)
  VYN_VALUE(bool, UseDisplayFont, true)
  VYN_VALUE(bool, UseDefaultOrientation, false)
  VYN_VALUE(bool, FixedCellsAlways, false)

 private:
  TVynStringGrid* FGrid;
  TStringList* FTitleLines;
  TFont* FFont;
  TFont* FFixedFont;
  TFont* FHeaderFont;
  TFont* FFooterFont;
};

// ---- Sorting, control look, grouping, drag and drop --------------------------------

class TSortSettings : public TPersistent {
  DECLARE_CLASS(TSortSettings, TPersistent)
 public:
  explicit TSortSettings(TVynStringGrid* AGrid);
  ~TSortSettings() override;
  void Assign(TPersistent* Source) override;
  // "i;" and the sort index list with IndexShow; else "d" or "u" and Column.
  String SaveToString();
  // Empty: nothing. Sets Show; shorter than 2 characters raises "Invalid
  // sort settings specifier". "i;..." loads the index list and sorts by it
  // (QSortIndexed; no sort for an empty list), otherwise the direction
  // (ascending when a "u" occurs anywhere) and, when the rest after the
  // first character is a number, Column, then QSort.
  void LoadFromString(const String& Value);
  // Column -1, the index list cleared, the last fixed row repainted.
  void Remove();

  void SetShow(bool V);  // invalidates when changed
  // Must be below the grid's FixedRows: "Sort row should be smaller than
  // number of fixed rows" and nothing stored otherwise.
  void SetRow(Integer V);
  void SetHeaderColor(TColor V);
  void SetHeaderColorTo(TColor V);
  void SetHeaderMirrorColor(TColor V);
  void SetHeaderMirrorColorTo(TColor V);
  TBitmap* UpGlyph() const { return FUpGlyph; }
  void SetUpGlyph(TBitmap* V) { FUpGlyph->Assign(V); }
  TBitmap* DownGlyph() const { return FDownGlyph; }
  void SetDownGlyph(TBitmap* V) { FDownGlyph->Assign(V); }
  TBitmap* IndexUpGlyph() const { return FIndexUpGlyph; }
  void SetIndexUpGlyph(TBitmap* V) { FIndexUpGlyph->Assign(V); }
  TBitmap* IndexDownGlyph() const { return FIndexDownGlyph; }
  void SetIndexDownGlyph(TBitmap* V) { FIndexDownGlyph->Assign(V); }

  VYN_FIELD(bool, Show, false)
  VYN_VALUE(bool, IndexShow, false)
  VYN_VALUE(TColor, IndexColor, clYellow)
  VYN_VALUE(bool, Full, true)
  VYN_VALUE(bool, SingleColumn, false)
  VYN_VALUE(bool, IgnoreBlanks, false)
  VYN_VALUE(TSortBlankPosition, BlankPos, TSortBlankPosition::blFirst)
  VYN_VALUE(bool, AutoFormat, true)
  VYN_VALUE(TSortDirection, Direction, TSortDirection::sdAscending)
  VYN_VALUE(TSortDirection, InitSortDirection, TSortDirection::sdAscending)
  VYN_VALUE(Integer, Column, -1)
  VYN_FIELD(Integer, Row, 0)
  VYN_VALUE(bool, FixedCols, false)
  VYN_VALUE(bool, NormalCellsOnly, false)
  VYN_VALUE(bool, AutoColumnMerge, false)
  VYN_VALUE(bool, UndoSort, false)
  VYN_VALUE(bool, AutoSortForGrouping, true)
  VYN_VALUE(bool, SortOnVirtualCells, true)
  VYN_VALUE(bool, IgnoreCase, false)
  VYN_FIELD(TColor, HeaderColor, clNone)
  VYN_FIELD(TColor, HeaderColorTo, clNone)
  VYN_FIELD(TColor, HeaderMirrorColor, clNone)
  VYN_FIELD(TColor, HeaderMirrorColorTo, clNone)

 private:
  void SetHeader(TColor& Field, TColor V);
  void RepaintLastFixedRow();
  TVynStringGrid* FGrid;
  TBitmap* FUpGlyph;
  TBitmap* FDownGlyph;
  TBitmap* FIndexUpGlyph;
  TBitmap* FIndexDownGlyph;
};

class TControlLook : public TPersistent {
  DECLARE_CLASS(TControlLook, TPersistent)
 public:
  explicit TControlLook(TVynStringGrid* AGrid);
  ~TControlLook() override;
  void Assign(TPersistent* Source) override;

  // Store and invalidate the grid.
  void SetCheckSize(Integer V);
  void SetRadioSize(Integer V);
  void SetControlStyle(TGridControlStyle V);
  void SetColor(TColor V);
  void SetCommentColor(TColor V);
  void SetFlatButton(bool V);
  void SetNoDisabledCheckRadioLook(bool V);
  void SetNoDisabledButtonLook(bool V);
  void SetProgressXP(bool V);
  void SetProgressMarginX(Integer V);
  void SetProgressMarginY(Integer V);
  void SetDropDownAlwaysVisible(bool V);
  void SetSpinButtonsAlwaysVisible(bool V);
  TBitmap* CheckedGlyph() const { return FCheckedGlyph; }
  void SetCheckedGlyph(TBitmap* V);
  TBitmap* UnCheckedGlyph() const { return FUnCheckedGlyph; }
  void SetUnCheckedGlyph(TBitmap* V);
  TBitmap* RadioOnGlyph() const { return FRadioOnGlyph; }
  void SetRadioOnGlyph(TBitmap* V);
  TBitmap* RadioOffGlyph() const { return FRadioOffGlyph; }
  void SetRadioOffGlyph(TBitmap* V);
  // Each stores and, when not clNone, writes the grid's colour of the same
  // name (From, To, MirrorFrom, MirrorTo through the grid's writers; the
  // hover and down colours directly).
  void SetFixedGradientFrom(TColor V);
  void SetFixedGradientTo(TColor V);
  void SetFixedGradientMirrorFrom(TColor V);
  void SetFixedGradientMirrorTo(TColor V);
  void SetFixedGradientHoverFrom(TColor V);
  void SetFixedGradientHoverTo(TColor V);
  void SetFixedGradientHoverMirrorFrom(TColor V);
  void SetFixedGradientHoverMirrorTo(TColor V);
  void SetFixedGradientHoverBorder(TColor V);
  void SetFixedGradientDownFrom(TColor V);
  void SetFixedGradientDownTo(TColor V);
  void SetFixedGradientDownMirrorFrom(TColor V);
  void SetFixedGradientDownMirrorTo(TColor V);
  void SetFixedGradientDownBorder(TColor V);
  // The drop-down editors' header and footer settings, made by the editor
  // factory in use with the grid as owner; nil without the editors library
  // (their writers then do nothing and nothing is streamed). The writers
  // copy (Assign). The core never reads their fields.
  TPersistent* DropDownHeader() const { return FDropDownHeader; }
  void SetDropDownHeader(TPersistent* V);
  TPersistent* DropDownFooter() const { return FDropDownFooter; }
  void SetDropDownFooter(TPersistent* V);

  VYN_FIELD(Integer, CheckSize, 15)
  VYN_FIELD(Integer, RadioSize, 10)
  VYN_FIELD(TGridControlStyle, ControlStyle, TGridControlStyle::csTheme)
  VYN_FIELD(TColor, Color, clBlack)
  VYN_FIELD(TColor, CommentColor, clRed)
  VYN_FIELD(bool, FlatButton, false)
  VYN_FIELD(bool, NoDisabledCheckRadioLook, false)
  VYN_FIELD(bool, NoDisabledButtonLook, false)
  VYN_FIELD(bool, ProgressXP, false)
  VYN_FIELD(Integer, ProgressMarginX, 2)
  VYN_FIELD(Integer, ProgressMarginY, 2)
  VYN_VALUE(TColor, ProgressBorderColor, clGray)
  VYN_FIELD(bool, DropDownAlwaysVisible, false)
  VYN_FIELD(bool, SpinButtonsAlwaysVisible, false)
  VYN_VALUE(bool, FixedDropDownButton, false)
  VYN_VALUE(bool, CheckAlwaysActive, false)
  VYN_VALUE(bool, RadioAlwaysActive, false)
  VYN_FIELD(TColor, FixedGradientFrom, clNone)
  VYN_FIELD(TColor, FixedGradientTo, clNone)
  VYN_FIELD(TColor, FixedGradientMirrorFrom, clNone)
  VYN_FIELD(TColor, FixedGradientMirrorTo, clNone)
  VYN_FIELD(TColor, FixedGradientHoverFrom, clNone)
  VYN_FIELD(TColor, FixedGradientHoverTo, clNone)
  VYN_FIELD(TColor, FixedGradientHoverMirrorFrom, clNone)
  VYN_FIELD(TColor, FixedGradientHoverMirrorTo, clNone)
  VYN_FIELD(TColor, FixedGradientHoverBorder, clNone)
  VYN_FIELD(TColor, FixedGradientDownFrom, clNone)
  VYN_FIELD(TColor, FixedGradientDownTo, clNone)
  VYN_FIELD(TColor, FixedGradientDownMirrorFrom, clNone)
  VYN_FIELD(TColor, FixedGradientDownMirrorTo, clNone)
  VYN_FIELD(TColor, FixedGradientDownBorder, clNone)

 private:
  void StoreAndInvalidate(auto& Field, auto V);
  TVynStringGrid* FGrid;
  // The grid's looks (nil without a grid): the hover and down gradients.
  TGridLookState* FLookState;
  TBitmap* FCheckedGlyph;
  TBitmap* FUnCheckedGlyph;
  TBitmap* FRadioOnGlyph;
  TBitmap* FRadioOffGlyph;
  TPersistent* FDropDownHeader = nullptr;
  TPersistent* FDropDownFooter = nullptr;
};

class TGrouping : public TPersistent {
  DECLARE_CLASS(TGrouping, TPersistent)
 public:
  TGrouping() = default;
  void Assign(TPersistent* Source) override;
  VYN_VALUE(bool, MergeHeader, false)
  VYN_VALUE(bool, MergeSummary, false)
  VYN_VALUE(TColor, HeaderColor, clNone)
  VYN_VALUE(TColor, HeaderColorTo, clNone)
  VYN_VALUE(TColor, HeaderTextColor, clNone)
  VYN_VALUE(bool, HeaderUnderline, false)
  VYN_VALUE(TColor, HeaderLineColor, clBlue)
  VYN_VALUE(Integer, HeaderLineWidth, 2)
  VYN_VALUE(bool, Summary, false)
  VYN_VALUE(TColor, SummaryColor, clNone)
  VYN_VALUE(TColor, SummaryColorTo, clNone)
  VYN_VALUE(TColor, SummaryTextColor, clNone)
  VYN_VALUE(bool, SummaryLine, false)
  VYN_VALUE(TColor, SummaryLineColor, clBlue)
  VYN_VALUE(Integer, SummaryLineWidth, 2)
  VYN_VALUE(bool, ShowGroupCount, false)
  VYN_TEXT(GroupCountFormat, String())
  VYN_VALUE(bool, AutoSelectGroup, false)
};

class TDragDropSettings : public TPersistent {
  DECLARE_CLASS(TDragDropSettings, TPersistent)
 public:
  explicit TDragDropSettings(TVynStringGrid* AGrid) : FGrid(AGrid) {}
  // All twelve values, without their side effects.
  void Assign(TPersistent* Source) override;
  // Outside design time true makes and registers the grid's drop target,
  // false revokes it (through the service table).
  void SetOleDropTarget(bool V);
  // Also the unit-wide switch of the drop target base that accepts rich text.
  void SetOleDropRTF(bool V);
  VYN_FIELD(bool, OleDropTarget, false)
  VYN_VALUE(bool, OleDropSource, false)
  VYN_VALUE(bool, OleAcceptText, true)
  VYN_VALUE(bool, OleAcceptFiles, true)
  VYN_VALUE(bool, OleAcceptURLs, true)
  VYN_FIELD(bool, OleDropRTF, false)
  VYN_VALUE(bool, OleCopyAlways, false)
  VYN_VALUE(bool, OleEntireRows, false)
  VYN_VALUE(bool, OleInsertRows, false)
  VYN_VALUE(bool, OleRemoveRows, false)
  VYN_VALUE(bool, OleColumnDragDrop, false)
  VYN_VALUE(bool, ShowCells, true)

 private:
  TVynStringGrid* FGrid;
};

class TDragScrollDelays : public TPersistent {
  DECLARE_CLASS(TDragScrollDelays, TPersistent)
 public:
  TDragScrollDelays() = default;
  void Assign(TPersistent* Source) override;
  VYN_VALUE(Integer, InitialDelay, 1000)
  VYN_VALUE(Integer, RepeatDelay, 250)
};

class TDragScrollMargins : public TPersistent {
  DECLARE_CLASS(TDragScrollMargins, TPersistent)
 public:
  TDragScrollMargins() = default;
  void Assign(TPersistent* Source) override;
  VYN_VALUE(Integer, TopMargin, 50)
  VYN_VALUE(Integer, BottomMargin, 50)
  VYN_VALUE(Integer, LeftMargin, 50)
  VYN_VALUE(Integer, RightMargin, 50)
};

class TDragScrollOptions : public TPersistent {
  DECLARE_CLASS(TDragScrollOptions, TPersistent)
 public:
  TDragScrollOptions();
  ~TDragScrollOptions() override;
  void Assign(TPersistent* Source) override;
  TDragScrollDelays* Delays() const { return FDelays; }
  void SetDelays(TDragScrollDelays* V) { FDelays->Assign(V); }
  TDragScrollMargins* Margins() const { return FMargins; }
  void SetMargins(TDragScrollMargins* V) { FMargins->Assign(V); }
  VYN_VALUE(bool, Active, false)

 private:
  TDragScrollDelays* FDelays;
  TDragScrollMargins* FMargins;
};

// ---- Appearance, filter conditions, hidden rows, notifiers -------------------------

class TGridProgressAppearance : public TPersistent {
  DECLARE_CLASS(TGridProgressAppearance, TPersistent)
 public:
  TGridProgressAppearance() = default;
  // Copies the values below but OnChange, then fires OnChange once.
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

#define VYN_CHANGING(Type, Name, Init)  \
 public:                                \
  Type Name() const { return F##Name; } \
  void Set##Name(Type V) {              \
    if (F##Name == V) return;           \
    F##Name = V;                        \
    Changed();                          \
  }                                     \
                                        \
 private:                               \
  Type F##Name = Init;

  VYN_CHANGING(TColor, CompleteColor, clRed)
  VYN_CHANGING(TColor, CompleteFontColor, clBlue)
  VYN_CHANGING(TColor, UnCompleteColor, clNone)
  VYN_CHANGING(TColor, UnCompleteFontColor, clWindowText)
  VYN_CHANGING(TColor, Level0Color, 0x0000FF00)
  VYN_CHANGING(TColor, Level0ColorTo, 0x00E1FFE1)
  VYN_CHANGING(TColor, Level1Color, 0x0000FFFF)
  VYN_CHANGING(TColor, Level1ColorTo, 0x00CAFFFF)
  VYN_CHANGING(TColor, Level2Color, 0x0053A9FF)
  VYN_CHANGING(TColor, Level2ColorTo, 0x00A8D3FF)
  VYN_CHANGING(TColor, Level3Color, 0x000000FF)
  VYN_CHANGING(TColor, Level3ColorTo, 0x00CACAFF)
  VYN_CHANGING(Integer, Level1Perc, 70)
  VYN_CHANGING(Integer, Level2Perc, 90)
  VYN_CHANGING(TColor, BorderColor, 0)
  VYN_CHANGING(bool, ShowBorder, false)
  VYN_CHANGING(bool, Stacked, false)
  VYN_CHANGING(bool, ShowPercentage, true)
  VYN_CHANGING(bool, CompletionSmooth, true)
  VYN_CHANGING(bool, ShowGradient, true)
  VYN_CHANGING(Integer, Steps, 11)
  VYN_CHANGING(TProgressStyle, Style, TProgressStyle::psXP)
#undef VYN_CHANGING

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

class TBands : public TPersistent {
  DECLARE_CLASS(TBands, TPersistent)
 public:
  explicit TBands(TVynStringGrid* AGrid) : FGrid(AGrid) {}
  void Assign(TPersistent* Source) override;
  void SetActive(bool V);              // invalidates
  void SetPrimaryColor(TColor V);      // invalidates when Active
  void SetPrimaryLength(Integer V);    // invalidates when Active
  void SetSecondaryColor(TColor V);    // invalidates when Active
  void SetSecondaryLength(Integer V);  // invalidates when Active
  // PrimaryLength + SecondaryLength.
  Integer TotalLength() const { return FPrimaryLength + FSecondaryLength; }
  // The band colour of a normal row, clNone without banding.
  TColor RowColor(Integer ARow, Integer AFixedRows) const;

  VYN_FIELD(bool, Active, false)
  VYN_FIELD(TColor, PrimaryColor, clInfoBk)
  VYN_FIELD(Integer, PrimaryLength, 1)
  VYN_FIELD(TColor, SecondaryColor, clWindow)
  VYN_FIELD(Integer, SecondaryLength, 1)
  VYN_VALUE(bool, Print, false)

 private:
  void InvalidateWhenActive();
  TVynStringGrid* FGrid;
};

class TBackGround : public TPersistent {
  DECLARE_CLASS(TBackGround, TPersistent)
 public:
  explicit TBackGround(TVynStringGrid* AGrid);
  ~TBackGround() override;
  // Copies the seven values (so that the grid's writer can copy).
  void Assign(TPersistent* Source) override;
  // Every writer stores and invalidates the grid.
  void SetTop(Integer V);
  void SetLeft(Integer V);
  void SetDisplay(TBackGroundDisplay V);
  void SetCells(TBackGroundCells V);
  void SetColor(TColor V);
  void SetColorTo(TColor V);
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* V);

  VYN_FIELD(Integer, Top, 0)
  VYN_FIELD(Integer, Left, 0)
  VYN_FIELD(TBackGroundDisplay, Display, TBackGroundDisplay::bdTile)
  VYN_FIELD(TBackGroundCells, Cells, TBackGroundCells::bcNormal)
  VYN_FIELD(TColor, Color, clWindow)
  VYN_FIELD(TColor, ColorTo, clBtnFace)

 private:
  void Changed();
  TVynStringGrid* FGrid;
  TBitmap* FBitmap;
};

class TBalloonSettings : public TPersistent {
  DECLARE_CLASS(TBalloonSettings, TPersistent)
 public:
  TBalloonSettings() = default;
  // Copies all but Transparency, firing nothing.
  void Assign(TPersistent* Source) override;
  // Stores and fires OnEnableChange every time.
  void SetEnable(bool V);
  TNotifyEvent OnEnableChange;
  bool Created = false;  // the balloon tool tip exists

  VYN_FIELD(bool, Enable, false)
  VYN_VALUE(TColor, BackgroundColor, clNone)
  VYN_VALUE(TColor, TextColor, clNone)
  VYN_VALUE(Integer, InitialDelay, -1)
  VYN_VALUE(Integer, ReshowDelay, -1)
  VYN_VALUE(Integer, AutoHideDelay, -1)
  VYN_VALUE(Byte, Transparency, 0)
};

class TShowModified : public TPersistent {
  DECLARE_CLASS(TShowModified, TPersistent)
 public:
  TShowModified() = default;
  void Assign(TPersistent* Source) override;
  void SetColor(TColor V);  // stores, fires OnChange
  TNotifyEvent OnChange;
  VYN_VALUE(bool, Enabled, false)
  VYN_FIELD(TColor, Color, clYellow)
};

class TFilterDropDown : public TPersistent {
  DECLARE_CLASS(TFilterDropDown, TPersistent)
 public:
  TFilterDropDown();
  ~TFilterDropDown() override;
  // Color, ColumnWidth, Font, Height and Width; not AutoSize or Glyph.
  void Assign(TPersistent* Source) override;
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V) { FFont->Assign(V); }
  TBitmap* Glyph() const { return FGlyph; }
  void SetGlyph(TBitmap* V) { FGlyph->Assign(V); }
  TNotifyEvent OnChange;  // any change of the glyph's picture

  VYN_VALUE(bool, AutoSize, false)
  VYN_VALUE(TColor, Color, clWindow)
  VYN_VALUE(bool, ColumnWidth, false)
  VYN_VALUE(Integer, Height, 150)
  VYN_VALUE(Integer, Width, 150)

 private:
  void GlyphChanged(TObject* Sender);
  TFont* FFont;
  TBitmap* FGlyph;
};

class TFilterData : public TCollectionItem {
  DECLARE_CLASS(TFilterData, TCollectionItem)
 public:
  explicit TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  VYN_VALUE(SmallInt, Column, 0)
  VYN_TEXT(Condition, String())
  VYN_VALUE(bool, CaseSensitive, true)
  VYN_VALUE(TFilterCells, Data, TFilterCells::fcVirtual)
  VYN_TEXT(Prefix, String())
  VYN_TEXT(Suffix, String())
  VYN_VALUE(TFilterOperation, Operation, TFilterOperation::foSHORT)
};

class TFilter : public TOwnedCollection {
  DECLARE_CLASS(TFilter, TOwnedCollection)
 public:
  explicit TFilter(TVynStringGrid* AGrid);
  TFilterData* Add() { return static_cast<TFilterData*>(TCollection::Add()); }
  // Appends at the end whatever the index.
  TFilterData* Insert(Integer Index);
  TFilterData* Items(Integer Index) const { return static_cast<TFilterData*>(GetItem(Index)); }
  // The first condition of the column, else a new one for it at the end.
  TFilterData* ColumnFilter(Integer Column);
};

// One hidden row: its real index, height, cell texts (one line per column,
// with the cell objects) and filter level.
class TGridItem : public TCollectionItem {
  DECLARE_CLASS(TGridItem, TCollectionItem)
 public:
  explicit TGridItem(TCollection* Collection);
  ~TGridItem() override;
  TStrings* Items() const { return FItems; }
  // Copies the lines and their object references into the item's own list.
  void SetItems(TStrings* Value);
  // Stores and tells the collection (the grid's index of hidden rows
  // follows).
  void SetIdx(Integer V);
  VYN_FIELD(Integer, Idx, 0)
  VYN_VALUE(Integer, Height, 0)
  VYN_VALUE(Integer, Level, 0)

 private:
  TStringList* FItems;
};

// Derive, override NotifyCellsChanged and register with a grid to hear of
// changed cells; a freed notifier is forgotten by the grids it was in.
class TGridChangeNotifier : public TComponent {
  DECLARE_CLASS(TGridChangeNotifier, TComponent)
 public:
  explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
  virtual void NotifyCellsChanged(TGridRect R);
};

// ---- Footers ----------------------------------------------------------------------

class TFloatingFooter : public TPersistent {
  DECLARE_CLASS(TFloatingFooter, TPersistent)
 public:
  explicit TFloatingFooter(TVynStringGrid* AGrid) : FGrid(AGrid) {}
  // CalculateHiddenRows, Color, Column, CustomTemplate, FooterStyle,
  // Visible (through its writer) and ShowHint.
  void Assign(TPersistent* Source) override;
  // The footer panel's repaint.
  void Invalidate();
  // Panel height Height - 1 (or 0) and visibility, FixedFooters, the grid's
  // reserved last row, invalidation.
  void SetVisible(bool V);
  void SetFooterStyle(TFooterStyle V);
  void SetHeight(Integer V);
  void SetColor(TColor V);
  void SetBorderColor(TColor V);
  void SetColumn(Integer V);
  void SetCustomTemplate(const String& V);
  void SetShowHint(bool V);
  TCalcFooterEvent OnCalcFooter;

  VYN_FIELD(bool, Visible, false)
  VYN_FIELD(TFooterStyle, FooterStyle, TFooterStyle::fsFixedLastRow)
  VYN_FIELD(Integer, Height, 0)
  VYN_FIELD(TColor, Color, clBtnFace)
  VYN_FIELD(TColor, BorderColor, clNone)
  VYN_FIELD(Integer, Column, 0)
  VYN_FIELD(String, CustomTemplate, String())
  VYN_FIELD(bool, ShowHint, false)
  VYN_VALUE(bool, EnableCalculation, true)
  VYN_VALUE(bool, CalculateHiddenRows, true)

 private:
  void UpdateHideLastRow();
  TVynStringGrid* FGrid;
};

class TSearchFooter : public TPersistent {
  DECLARE_CLASS(TSearchFooter, TPersistent)
 public:
  explicit TSearchFooter(TVynStringGrid* AGrid);
  ~TSearchFooter() override;
  // Fires nothing; not AutoSearch or SearchFixedCells.
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V);

  // Store and fire OnChange every time.
  void SetColor(TColor V);
  void SetColorTo(TColor V);
  void SetFindNextCaption(const String& V);
  void SetFindPrevCaption(const String& V);
  void SetHighLightCaption(const String& V);
  void SetMatchCaseCaption(const String& V);
  void SetHintClose(const String& V);
  void SetHintFindNext(const String& V);
  void SetHintFindPrev(const String& V);
  void SetHintHighlight(const String& V);
  void SetShowClose(bool V);
  void SetAutoThemeAdapt(bool V);
  // Store and fire OnChange only on a change.
  void SetShowFindNext(bool V);
  void SetShowFindPrev(bool V);
  void SetShowHighLight(bool V);
  void SetShowMatchCase(bool V);
  void SetVisible(bool V);

  VYN_FIELD(bool, Visible, false)
  VYN_FIELD(TColor, Color, clWhite)
  VYN_FIELD(TColor, ColorTo, clBtnFace)
  VYN_FIELD(String, FindNextCaption, u"Find &next")
  VYN_FIELD(String, FindPrevCaption, u"Find &previous")
  VYN_FIELD(String, HighLightCaption, u"Highlight")
  VYN_FIELD(String, MatchCaseCaption, u"Match case")
  VYN_FIELD(String, HintClose, u"Close")
  VYN_FIELD(String, HintFindNext, u"Find next occurence")
  VYN_FIELD(String, HintFindPrev, u"Find previous occurence")
  VYN_FIELD(String, HintHighlight, u"Highlight occurences")
  VYN_FIELD(bool, ShowClose, true)
  VYN_FIELD(bool, ShowFindNext, true)
  VYN_FIELD(bool, ShowFindPrev, true)
  VYN_FIELD(bool, ShowHighLight, true)
  VYN_FIELD(bool, ShowMatchCase, true)
  VYN_VALUE(bool, AutoSearch, true)
  VYN_VALUE(bool, SearchActiveColumnOnly, false)
  VYN_VALUE(bool, SearchMatchStart, false)
  VYN_VALUE(bool, SearchFixedCells, false)
  VYN_VALUE(bool, SearchHiddenRows, false)
  VYN_VALUE(Integer, SearchColumn, -1)
  VYN_VALUE(TSearchDirection, SearchDirection, TSearchDirection::sdTopBottom)
  VYN_FIELD(bool, AutoThemeAdapt, false)
  VYN_TEXT(LastSearch, String())

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  TVynStringGrid* FGrid;
  TFont* FFont;
};

// The floating footer's panel under the grid (aligned bottom, height 0,
// no border). It paints the grid's last row as fixed cells under their
// columns, the current row's cell of FloatingFooter.Column, or the custom
// template filled from the current row, framed and drawn as markup. Its
// hints and clicks name the grid's last row and the footer column under
// the mouse (ColCount when there is none).
class TFooterPanel : public TCustomPanel {
  DECLARE_CLASS(TFooterPanel, TCustomPanel)
  DECLARE_MESSAGE_MAP
 public:
  explicit TFooterPanel(TComponent* AOwner);
  // The template with each "<#n>" replaced by the display text of column
  // n in the current row; a reference that is not a number gives nothing.
  String FillTemplate(const String& Template);
  // The grid column under client X (fixed columns, then from LeftCol), or
  // -1.
  Integer FooterColumnAt(Integer X);
  // The footer column whose hint shows, or -1 when none does.
  Integer LastHintColumn() const { return FLastHintX; }

 protected:
  void CreateWnd() override;
  void Paint() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void HandleHintShow(TMessage& Message);
  void HandleMouseLeave(TMessage& Message);

 private:
  TVynStringGrid* Grid() const;
  void PaintLastRow(TCanvas* C, Integer Width, bool RightToLeft);
  void PaintFrame(TCanvas* C, Integer Width);

  Integer FLastHintX = -1;
};

// The search text edit: Enter fires OnReturn and Ctrl+Enter OnCtrlReturn;
// neither Enter nor a line feed ever reaches the text (they only fire the
// key-press event).
class TRetEdit : public TEdit {
  DECLARE_CLASS(TRetEdit, TEdit)
 public:
  explicit TRetEdit(TComponent* AOwner) : TEdit(AOwner) {}
  TNotifyEvent OnReturn;
  TNotifyEvent OnCtrlReturn;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
};

// The search footer's panel (aligned bottom, height 0, no border): the
// search edit, find next, find previous, highlight (a toggle), match case
// and close, made with the window at their places (mirrored right to
// left). The three find buttons are enabled exactly while the edit holds
// text. Painted in Color, or a 32-band gradient down to ColorTo, with a
// grid-line coloured line along the top.
class TSearchPanel : public TCustomPanel {
  DECLARE_CLASS(TSearchPanel, TCustomPanel)
 public:
  explicit TSearchPanel(TComponent* AOwner);
  TRetEdit* EditControl = nullptr;
  TVynGridButton* ForwardButton = nullptr;
  TVynGridButton* BackwardButton = nullptr;
  TVynGridButton* HiliteButton = nullptr;
  TVynGridButton* ExitButton = nullptr;
  TCheckBox* MatchCase = nullptr;
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);
  String FindNextCaption, FindPrevCaption, MatchCaseCaption, HighLightCaption;
  String HintClose, HintFindNext, HintFindPrev, HintHighlight;
  TNotifyEvent OnForwardClick;
  TNotifyEvent OnBackwardClick;
  TNotifyEvent OnHighlightClick;
  TNotifyEvent OnExitClick;
  TNotifyEvent OnEditChange;

 protected:
  void CreateWnd() override;
  void Paint() override;

 private:
  void EditChanged(TObject* Sender);
  void ForwardClicked(TObject* Sender);
  void BackwardClicked(TObject* Sender);
  void HighlightClicked(TObject* Sender);
  void ExitClicked(TObject* Sender);
  void Place(TControl* C, Integer Left, Integer Top, Integer Width, Integer Height);
  TColor FColorTo = clNone;
};
