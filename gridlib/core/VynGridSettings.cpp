// The settings objects: writers with their effects and the copy lists.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/qyrdd.h"
#include "platform/core/SysUtils.h"

// ---- TCellNode ---------------------------------------------------------------------------

TCellNode::TCellNode(TVynStringGrid* AGrid) : FGrid(AGrid), FExpandGlyph(new TBitmap), FContractGlyph(new TBitmap) {}

TCellNode::~TCellNode() {
  FExpandGlyph->Free();
  FContractGlyph->Free();
}

// Every node setting repaints the whole grid rather than one cell. Without a grid, nothing is
// repainted.
void TCellNode::Repaint() {
  if (FGrid) FGrid->Invalidate();
}

// This and the four setters below skip the repaint when the value is unchanged.
void TCellNode::SetNodeType(TNodeType V) {
  if (FNodeType == V) return;
  FNodeType = V;
  Repaint();
}
void TCellNode::SetNodeIndent(Integer V) {
  if (FNodeIndent == V) return;
  FNodeIndent = V;
  Repaint();
}
void TCellNode::SetShowTree(bool V) {
  if (FShowTree == V) return;
  FShowTree = V;
  Repaint();
}
void TCellNode::SetShowTreeFull(bool V) {
  if (FShowTreeFull == V) return;
  FShowTreeFull = V;
  Repaint();
}
void TCellNode::SetTreeColor(TColor V) {
  if (FTreeColor == V) return;
  FTreeColor = V;
  Repaint();
}
// Both glyph setters copy the bitmap's content into the owned bitmap, so the caller keeps its own
// bitmap. Neither setter repaints.
void TCellNode::SetExpandGlyph(TBitmap* V) { FExpandGlyph->Assign(V); }
void TCellNode::SetContractGlyph(TBitmap* V) { FContractGlyph->Assign(V); }

// Copies every value and the content of both glyphs, but not the grid link. A source of another
// class is ignored, and no repaint follows the copy.
void TCellNode::Assign(TPersistent* Source) {
  auto* s = DynCast<TCellNode>(Source);
  if (!s) return;
  FColor = s->FColor;
  FExpandOne = s->FExpandOne;
  FNodeType = s->FNodeType;
  FNodeColor = s->FNodeColor;
  FNodeIndent = s->FNodeIndent;
  FExpandGlyph->Assign(s->FExpandGlyph);
  FContractGlyph->Assign(s->FContractGlyph);
  FShowTree = s->FShowTree;
  FShowTreeFull = s->FShowTreeFull;
  FTreeColor = s->FTreeColor;
}

// ---- TMouseActions ----------------------------------------------------------------------------

bool TMouseActions::Designing() const {
  // Answers false when there is no grid.
  return FGrid && FGrid->ComponentState().Contains(TComponentStateItem::csDesigning);
}

void TMouseActions::Changed() {
  if (OnChange) OnChange(this);
}

// At design time, turning on one disjunct mode turns the other two off. At run time the three
// flags are stored independently, and IsSelected then gives row mode priority over column mode.
void TMouseActions::SetDisjunctRowSelect(bool V) {
  FDisjunctRowSelect = V;
  if (V && Designing()) FDisjunctColSelect = FDisjunctCellSelect = false;
}
void TMouseActions::SetDisjunctColSelect(bool V) {
  FDisjunctColSelect = V;
  if (V && Designing()) FDisjunctRowSelect = FDisjunctCellSelect = false;
}
void TMouseActions::SetDisjunctCellSelect(bool V) {
  FDisjunctCellSelect = V;
  if (V && Designing()) FDisjunctRowSelect = FDisjunctColSelect = false;
}
void TMouseActions::SetHotmailRowSelect(bool V) {
  // Repaints the whole grid on every write, even when the value is unchanged.
  FHotmailRowSelect = V;
  if (FGrid) FGrid->Invalidate();
}
void TMouseActions::SetWheelAction(TWheelAction V) {
  if (FWheelAction == V) return;
  // OnChange is raised only when the value really changes.
  FWheelAction = V;
  Changed();
}
void TMouseActions::SetEditOnDblClickOnly(bool V) {
  FEditOnDblClickOnly = V;
  // Turning this on removes goEditing from the grid's options. Turning it off does not put
  // goEditing back.
  if (V && FGrid) FGrid->SetOptions(FGrid->Options() - goEditing);
}

// OnChange is not raised after the copy, unlike after SetWheelAction.
void TMouseActions::Assign(TPersistent* Source) {
  auto* s = DynCast<TMouseActions>(Source);
  if (!s) return;
  // Not EditOnDblClickOnly, HotmailRowSelect or SizeFixedRow.
  FColSelect = s->FColSelect;
  FRowSelect = s->FRowSelect;
  FAllSelect = s->FAllSelect;
  FDirectEdit = s->FDirectEdit;
  FDirectComboDrop = s->FDirectComboDrop;
  FDirectComboClose = s->FDirectComboClose;
  FDirectDateClose = s->FDirectDateClose;
  FDirectDateDrop = s->FDirectDateDrop;
  FDisjunctRowSelect = s->FDisjunctRowSelect;
  FDisjunctColSelect = s->FDisjunctColSelect;
  FDisjunctCellSelect = s->FDisjunctCellSelect;
  FDisjunctRowSelectNoCtrl = s->FDisjunctRowSelectNoCtrl;
  FAllColumnSize = s->FAllColumnSize;
  FAllRowSize = s->FAllRowSize;
  FCaretPositioning = s->FCaretPositioning;
  FSizeFixedCol = s->FSizeFixedCol;
  FFixedRowsEdit = s->FFixedRowsEdit;
  FFixedColsEdit = s->FFixedColsEdit;
  FRangeSelectAndEdit = s->FRangeSelectAndEdit;
  FNoAutoRangeScroll = s->FNoAutoRangeScroll;
  FPreciseCheckBoxCheck = s->FPreciseCheckBoxCheck;
  FPreciseNodeClick = s->FPreciseNodeClick;
  FCheckAllCheck = s->FCheckAllCheck;
  FNodeAllExpandContract = s->FNodeAllExpandContract;
  FMoveRowOnNodeClick = s->FMoveRowOnNodeClick;
  FRowSelectPersistent = s->FRowSelectPersistent;
  FSelectOnRightClick = s->FSelectOnRightClick;
  FNoScrollOnPartialRow = s->FNoScrollOnPartialRow;
  FWheelIncrement = s->FWheelIncrement;
  FWheelAction = s->FWheelAction;
  FAutoSizeColOnDblClick = s->FAutoSizeColOnDblClick;
}

// ---- TColumnSize, TNavigation, THTMLSettings, TPrintSettings ---------------------------------------

void TColumnSize::Assign(TPersistent* Source) {
  // Copies the values only; nothing is saved or loaded as part of the copy.
  auto* s = DynCast<TColumnSize>(Source);
  if (!s) return;
  FRows = s->FRows;
  FSave = s->FSave;
  FKey = s->FKey;
  FSection = s->FSection;
  FStretch = s->FStretch;
  FStretchColumn = s->FStretchColumn;
  FSynchWithGrid = s->FSynchWithGrid;
  FSynchNormalCellsOnly = s->FSynchNormalCellsOnly;
  FLocation = s->FLocation;
}

// OnChange is raised only by the two setters below, and only on a real change.
void TNavigation::Changed() {
  if (OnChange) OnChange(this);
}
void TNavigation::SetAdvanceInsert(bool V) {
  if (FAdvanceInsert == V) return;
  FAdvanceInsert = V;
  Changed();
}
void TNavigation::SetAdvanceDirection(TAdvanceDirection V) {
  if (FAdvanceDirection == V) return;
  FAdvanceDirection = V;
  Changed();
}

void TNavigation::Assign(TPersistent* Source) {
  auto* s = DynCast<TNavigation>(Source);
  if (!s) return;
  // Keeping the saved handler means the copy never replaces this object's own listener, and no
  // change notification follows the copy.
  const bool keep = FKeepScrollOnSort;
  const TNotifyEvent change = OnChange;
  // Every value, then the two the copy leaves alone put back.
  FAllowInsertRow = s->FAllowInsertRow;
  FAllowDeleteRow = s->FAllowDeleteRow;
  FAlwaysEdit = s->FAlwaysEdit;
  FAdvanceOnEnter = s->FAdvanceOnEnter;
  FAdvanceInsert = s->FAdvanceInsert;
  FAdvanceAutoEdit = s->FAdvanceAutoEdit;
  FAdvanceAuto = s->FAdvanceAuto;
  FAdvanceDirection = s->FAdvanceDirection;
  FTabAdvanceDirection = s->FTabAdvanceDirection;
  FTabToNextAtEnd = s->FTabToNextAtEnd;
  FAutoGotoWhenSorted = s->FAutoGotoWhenSorted;
  FAutoGotoIncremental = s->FAutoGotoIncremental;
  FAutoComboDropSize = s->FAutoComboDropSize;
  FAllowClipboardShortCuts = s->FAllowClipboardShortCuts;
  FAllowCtrlEnter = s->FAllowCtrlEnter;
  FAllowSmartClipboard = s->FAllowSmartClipboard;
  FAllowRTFClipboard = s->FAllowRTFClipboard;
  FAllowFmtClipboard = s->FAllowFmtClipboard;
  FAllowClipboardAlways = s->FAllowClipboardAlways;
  FAllowClipboardRowGrow = s->FAllowClipboardRowGrow;
  FAllowClipboardColGrow = s->FAllowClipboardColGrow;
  FClipboardPasteAction = s->FClipboardPasteAction;
  FCopyHTMLTagsToClipboard = s->FCopyHTMLTagsToClipboard;
  FAppendOnArrowDown = s->FAppendOnArrowDown;
  FEditSelectAll = s->FEditSelectAll;
  FInsertPosition = s->FInsertPosition;
  FCursorWalkEditor = s->FCursorWalkEditor;
  FCursorWalkAlwaysEdit = s->FCursorWalkAlwaysEdit;
  FMoveRowOnSort = s->FMoveRowOnSort;
  FMoveScrollOnly = s->FMoveScrollOnly;
  FImproveMaskSel = s->FImproveMaskSel;
  FLeftRightRowSelect = s->FLeftRightRowSelect;
  FKeepHorizScroll = s->FKeepHorizScroll;
  FLineFeedOnEnter = s->FLineFeedOnEnter;
  FHomeEndKey = s->FHomeEndKey;
  FSkipFixedCells = s->FSkipFixedCells;
  FKeepScrollOnSort = keep;
  OnChange = change;
}

THTMLSettings::THTMLSettings() : FColWidths(new TIntList(0, 0)) {}
THTMLSettings::~THTMLSettings() { FColWidths->Free(); }

// FColWidths is not copied; the target keeps its own width list.
void THTMLSettings::Assign(TPersistent* Source) {
  auto* s = DynCast<THTMLSettings>(Source);
  if (!s) return;
  FAutoPreview = s->FAutoPreview;
  FConvertSpecialChars = s->FConvertSpecialChars;
  FNonBreakingText = s->FNonBreakingText;
  FXHTML = s->FXHTML;
  FSaveColor = s->FSaveColor;
  FSaveFonts = s->FSaveFonts;
  FFooterFile = s->FFooterFile;
  FHeaderFile = s->FHeaderFile;
  FTableStyle = s->FTableStyle;
  FPrefixTag = s->FPrefixTag;
  FSuffixTag = s->FSuffixTag;
  FSummary = s->FSummary;
  FBorderSize = s->FBorderSize;
  FCellSpacing = s->FCellSpacing;
  FCellPadding = s->FCellPadding;
  FWidth = s->FWidth;
}

// Owns the title lines and the four fonts. The setters below copy content into these objects
// rather than replacing them.
TPrintSettings::TPrintSettings(TVynStringGrid* AGrid)
    : FGrid(AGrid),
      FTitleLines(new TStringList),
      FFont(new TFont),
      FFixedFont(new TFont),
      FHeaderFont(new TFont),
      FFooterFont(new TFont) {}

TPrintSettings::~TPrintSettings() {
  for (TObject* o : std::initializer_list<TObject*>{FTitleLines, FFont, FFixedFont, FHeaderFont, FFooterFont})
    o->Free();
}

// Each setter copies the argument's content, so ownership of the argument stays with the caller.
void TPrintSettings::SetTitleLines(TStrings* V) { FTitleLines->Assign(V); }
void TPrintSettings::SetFont(TFont* V) { FFont->Assign(V); }
void TPrintSettings::SetFixedFont(TFont* V) { FFixedFont->Assign(V); }
void TPrintSettings::SetHeaderFont(TFont* V) { FHeaderFont->Assign(V); }
void TPrintSettings::SetFooterFont(TFont* V) { FFooterFont->Assign(V); }

void TPrintSettings::Assign(TPersistent* Source) {
  auto* s = As<TPrintSettings>(Source);  // another class: "Invalid class typecast"
  if (!s) return;
  FTime = s->FTime;
  FDate = s->FDate;
  FPageNr = s->FPageNr;
  FTitle = s->FTitle;
  FDateFormat = s->FDateFormat;
  FPageNumSep = s->FPageNumSep;
  FPagePrefix = s->FPagePrefix;
  FPageSuffix = s->FPageSuffix;
  FTitleText = s->FTitleText;
  FJobName = s->FJobName;
  FTitleLines->Assign(s->FTitleLines);
  FFont->Assign(s->FFont);
  FFixedFont->Assign(s->FFixedFont);
  FHeaderFont->Assign(s->FHeaderFont);
  FFooterFont->Assign(s->FFooterFont);
  FBorders = s->FBorders;
  FBorderStyle = s->FBorderStyle;
  FBorderColor = s->FBorderColor;
  FCentered = s->FCentered;
  FRepeatFixedRows = s->FRepeatFixedRows;
  FRepeatFixedCols = s->FRepeatFixedCols;
  FFooterSize = s->FFooterSize;
  FHeaderSize = s->FHeaderSize;
  FLeftSize = s->FLeftSize;
  FRightSize = s->FRightSize;
  FColumnSpacing = s->FColumnSpacing;
  FRowSpacing = s->FRowSpacing;
  FTitleSpacing = s->FTitleSpacing;
  FOrientation = s->FOrientation;
  FPageNumberOffset = s->FPageNumberOffset;
  FMaxPagesOffset = s->FMaxPagesOffset;
  FFixedWidth = s->FFixedWidth;
  FFixedHeight = s->FFixedHeight;
  FUseFixedWidth = s->FUseFixedWidth;
  FUseFixedHeight = s->FUseFixedHeight;
  FFitToPage = s->FFitToPage;
  FNoAutoSize = s->FNoAutoSize;
  FNoAutoSizeRow = s->FNoAutoSizeRow;
  FPrintGraphics = s->FPrintGraphics;
  FUseDisplayFont = s->FUseDisplayFont;
  FUseDefaultOrientation = s->FUseDefaultOrientation;
}

// ---- TSortSettings ---------------------------------------------------------------------------------

TSortSettings::TSortSettings(TVynStringGrid* AGrid)
    : FGrid(AGrid),
      FUpGlyph(new TBitmap),
      FDownGlyph(new TBitmap),
      FIndexUpGlyph(new TBitmap),
      FIndexDownGlyph(new TBitmap) {}

TSortSettings::~TSortSettings() {
  for (TBitmap* b : {FUpGlyph, FDownGlyph, FIndexUpGlyph, FIndexDownGlyph}) b->Free();
}

// Only a real change repaints the whole grid.
void TSortSettings::SetShow(bool V) {
  if (FShow == V) return;
  FShow = V;
  if (FGrid) FGrid->Invalidate();
}

void TSortSettings::SetRow(Integer V) {
  // The sort row must be one of the fixed rows. With 2 fixed rows only 0 and 1 pass; 2 throws and
  // leaves FRow as it was. Without a grid, any value is stored.
  if (FGrid && V >= FGrid->FixedRows()) throw Exception(u"Sort row should be smaller than number of fixed rows");
  FRow = V;
}

void TSortSettings::RepaintLastFixedRow() {
  // Header changes invalidate only the last fixed row, and nothing at all when the grid has no
  // fixed rows.
  if (FGrid && FGrid->FixedRows() > 0) FGrid->InvalidateRow(FGrid->FixedRows() - 1);
}

// Shared by the four header color setters; an unchanged value skips the repaint.
void TSortSettings::SetHeader(TColor& Field, TColor V) {
  if (Field == V) return;
  Field = V;
  RepaintLastFixedRow();
}
void TSortSettings::SetHeaderColor(TColor V) { SetHeader(FHeaderColor, V); }
void TSortSettings::SetHeaderColorTo(TColor V) { SetHeader(FHeaderColorTo, V); }
void TSortSettings::SetHeaderMirrorColor(TColor V) { SetHeader(FHeaderMirrorColor, V); }
void TSortSettings::SetHeaderMirrorColorTo(TColor V) { SetHeader(FHeaderMirrorColorTo, V); }

String TSortSettings::SaveToString() {
  // An indexed sort saves as "i;" followed by the index list's own string, or just "i;" without a
  // grid. Any other sort saves a direction letter plus the column; for example, descending on
  // column 3 gives "d3".
  if (FIndexShow) return u"i;" + (FGrid ? FGrid->SortIndexes()->SaveToString() : String());
  return (FDirection == TSortDirection::sdDescending ? u"d" : u"u") + IntToStr(FColumn);
}

void TSortSettings::LoadFromString(const String& Value) {
  // An empty string leaves the sort untouched. Any other value first turns Show on, even when a
  // later step then throws.
  if (Value.empty()) return;
  SetShow(true);
  if (Value.size() < 2) throw Exception(u"Invalid sort settings specifier");
  // Any value that does not contain "i;" is read as a single-column sort.
  if (Value.find(u"i;") == String::npos) {
    FIndexShow = false;
    // Any 'u' in the value means ascending. For example, "u2" sorts column 2 ascending and "d2"
    // sorts it descending.
    FDirection = Value.find(u'u') != String::npos ? TSortDirection::sdAscending : TSortDirection::sdDescending;
    Integer column = 0;
    // When the text after the first character is not a number, the call returns here. By then the
    // direction and IndexShow have already changed, but no sort has run.
    if (!TryStrToInt(Value.substr(1), column)) return;
    FColumn = column;
    if (FGrid) FGrid->QSort();
    return;
  }
  FIndexShow = true;
  if (!FGrid) return;
  // The indexes are read from position 2 onward, which is the text after a leading "i;".
  FGrid->SortIndexes()->LoadFromString(Value.substr(2));
  // A saved state without indexes ("i;" from an empty list) loads as no
  // sort: the indexed sort would refuse it, failing the whole load.
  if (FGrid->SortIndexes()->Count() > 0) FGrid->QSortIndexed();
}

// Sets the column to -1 and empties the indexes. The rows themselves are not reordered here.
void TSortSettings::Remove() {
  FColumn = -1;
  if (FGrid) FGrid->SortIndexes()->Clear();
  RepaintLastFixedRow();
}

// Copies the values and the glyph contents. No repaint and no sort runs after the copy.
void TSortSettings::Assign(TPersistent* Source) {
  auto* s = DynCast<TSortSettings>(Source);
  if (!s) return;
  FAutoSortForGrouping = s->FAutoSortForGrouping;
  FAutoColumnMerge = s->FAutoColumnMerge;
  FColumn = s->FColumn;
  FShow = s->FShow;
  FIndexShow = s->FIndexShow;
  FIndexColor = s->FIndexColor;
  FFull = s->FFull;
  FSingleColumn = s->FSingleColumn;
  FIgnoreBlanks = s->FIgnoreBlanks;
  FBlankPos = s->FBlankPos;
  FAutoFormat = s->FAutoFormat;
  FDirection = s->FDirection;
  FUpGlyph->Assign(s->FUpGlyph);
  FDownGlyph->Assign(s->FDownGlyph);
  FIndexUpGlyph->Assign(s->FIndexUpGlyph);
  FIndexDownGlyph->Assign(s->FIndexDownGlyph);
  FInitSortDirection = s->FInitSortDirection;
  FFixedCols = s->FFixedCols;
  FNormalCellsOnly = s->FNormalCellsOnly;
  FRow = s->FRow;
  FUndoSort = s->FUndoSort;
  FHeaderColor = s->FHeaderColor;
  FHeaderColorTo = s->FHeaderColorTo;
  FHeaderMirrorColor = s->FHeaderMirrorColor;
  FHeaderMirrorColorTo = s->FHeaderMirrorColorTo;
}

// ---- TControlLook ------------------------------------------------------------------------------------

TControlLook::TControlLook(TVynStringGrid* AGrid)
    : FGrid(AGrid),
      FLookState(AGrid ? &GridStateOf(*AGrid) : nullptr),
      FCheckedGlyph(new TBitmap),
      FUnCheckedGlyph(new TBitmap),
      FRadioOnGlyph(new TBitmap),
      FRadioOffGlyph(new TBitmap) {
  // Without a grid or an editor factory, the drop-down header and footer are not created. The
  // setters, Assign and the destructor all test them before use.
  if (TGridEditorFactory* f = AGrid ? AGrid->EditorFactoryUsed() : nullptr) {
    FDropDownHeader = f->CreateDropDownHeader(AGrid);
    FDropDownFooter = f->CreateDropDownFooter(AGrid);
  }
}

TControlLook::~TControlLook() {
  for (TBitmap* b : {FCheckedGlyph, FUnCheckedGlyph, FRadioOnGlyph, FRadioOffGlyph}) b->Free();
  for (TPersistent* p : {FDropDownHeader, FDropDownFooter})
    if (p) p->Free();
}

// Copies content into the existing header and never adopts V. Nothing happens when either object
// is missing.
void TControlLook::SetDropDownHeader(TPersistent* V) {
  if (FDropDownHeader && V) FDropDownHeader->Assign(V);
}

void TControlLook::SetDropDownFooter(TPersistent* V) {
  if (FDropDownFooter && V) FDropDownFooter->Assign(V);
}

// Stores without testing for a change, and always repaints the whole grid when there is one.
void TControlLook::StoreAndInvalidate(auto& Field, auto V) {
  Field = V;
  if (FGrid) FGrid->Invalidate();
}

void TControlLook::SetCheckSize(Integer V) { StoreAndInvalidate(FCheckSize, V); }
void TControlLook::SetRadioSize(Integer V) { StoreAndInvalidate(FRadioSize, V); }
void TControlLook::SetControlStyle(TGridControlStyle V) { StoreAndInvalidate(FControlStyle, V); }
void TControlLook::SetColor(TColor V) { StoreAndInvalidate(FColor, V); }
void TControlLook::SetCommentColor(TColor V) { StoreAndInvalidate(FCommentColor, V); }
void TControlLook::SetFlatButton(bool V) { StoreAndInvalidate(FFlatButton, V); }
void TControlLook::SetNoDisabledCheckRadioLook(bool V) { StoreAndInvalidate(FNoDisabledCheckRadioLook, V); }
void TControlLook::SetNoDisabledButtonLook(bool V) { StoreAndInvalidate(FNoDisabledButtonLook, V); }
void TControlLook::SetProgressXP(bool V) { StoreAndInvalidate(FProgressXP, V); }
void TControlLook::SetProgressMarginX(Integer V) { StoreAndInvalidate(FProgressMarginX, V); }
void TControlLook::SetProgressMarginY(Integer V) { StoreAndInvalidate(FProgressMarginY, V); }
void TControlLook::SetDropDownAlwaysVisible(bool V) { StoreAndInvalidate(FDropDownAlwaysVisible, V); }
void TControlLook::SetSpinButtonsAlwaysVisible(bool V) { StoreAndInvalidate(FSpinButtonsAlwaysVisible, V); }
void TControlLook::SetCheckedGlyph(TBitmap* V) {
  FCheckedGlyph->Assign(V);
  if (FGrid) FGrid->Invalidate();
}
void TControlLook::SetUnCheckedGlyph(TBitmap* V) {
  FUnCheckedGlyph->Assign(V);
  if (FGrid) FGrid->Invalidate();
}
void TControlLook::SetRadioOnGlyph(TBitmap* V) {
  FRadioOnGlyph->Assign(V);
  if (FGrid) FGrid->Invalidate();
}
void TControlLook::SetRadioOffGlyph(TBitmap* V) {
  FRadioOffGlyph->Assign(V);
  if (FGrid) FGrid->Invalidate();
}

// Each generated setter stores the value and, unless it is clNone, forwards it. The four base
// gradients go to the grid's own setters; the hover and down ones go into the shared grid state
// reached through FLookState. A clNone value is stored but not forwarded, so the grid keeps its
// previous color. FLookState is used only when FGrid is set, the same case in which the
// constructor filled it.
#define VYN_GRADIENT_TO_GRID(Name, GridWrite)           \
  void TControlLook::SetFixedGradient##Name(TColor V) { \
    FFixedGradient##Name = V;                           \
    if (V != clNone && FGrid) GridWrite;                \
  }
VYN_GRADIENT_TO_GRID(From, FGrid->SetZUVGradientFrom(V))
VYN_GRADIENT_TO_GRID(To, FGrid->SetZUVGradientTo(V))
VYN_GRADIENT_TO_GRID(MirrorFrom, FGrid->SetZUVGradientMirrorFrom(V))
VYN_GRADIENT_TO_GRID(MirrorTo, FGrid->SetZUVGradientMirrorTo(V))
VYN_GRADIENT_TO_GRID(HoverFrom, FLookState->ZUVGradientHoverFrom = V)
VYN_GRADIENT_TO_GRID(HoverTo, FLookState->ZUVGradientHoverTo = V)
VYN_GRADIENT_TO_GRID(HoverMirrorFrom, FLookState->ZUVGradientHoverMirrorFrom = V)
VYN_GRADIENT_TO_GRID(HoverMirrorTo, FLookState->ZUVGradientHoverMirrorTo = V)
VYN_GRADIENT_TO_GRID(HoverBorder, FLookState->ZUVGradientHoverBorder = V)
VYN_GRADIENT_TO_GRID(DownFrom, FLookState->ZUVGradientDownFrom = V)
VYN_GRADIENT_TO_GRID(DownTo, FLookState->ZUVGradientDownTo = V)
VYN_GRADIENT_TO_GRID(DownMirrorFrom, FLookState->ZUVGradientDownMirrorFrom = V)
VYN_GRADIENT_TO_GRID(DownMirrorTo, FLookState->ZUVGradientDownMirrorTo = V)
VYN_GRADIENT_TO_GRID(DownBorder, FLookState->ZUVGradientDownBorder = V)
#undef VYN_GRADIENT_TO_GRID

void TControlLook::Assign(TPersistent* Source) {
  // The gradients are copied without the forwarding the setters do, so the grid and its shared
  // state keep their colors after the copy.
  auto* s = DynCast<TControlLook>(Source);
  if (!s) return;
  FCheckSize = s->FCheckSize;
  FRadioSize = s->FRadioSize;
  FControlStyle = s->FControlStyle;
  FCheckedGlyph->Assign(s->FCheckedGlyph);
  FUnCheckedGlyph->Assign(s->FUnCheckedGlyph);
  FRadioOnGlyph->Assign(s->FRadioOnGlyph);
  FRadioOffGlyph->Assign(s->FRadioOffGlyph);
  FProgressMarginX = s->FProgressMarginX;
  FProgressMarginY = s->FProgressMarginY;
  FCommentColor = s->FCommentColor;
  FColor = s->FColor;
  FProgressBorderColor = s->FProgressBorderColor;
  FCheckAlwaysActive = s->FCheckAlwaysActive;
  FRadioAlwaysActive = s->FRadioAlwaysActive;
  FFixedGradientFrom = s->FFixedGradientFrom;
  FFixedGradientTo = s->FFixedGradientTo;
  FFixedGradientMirrorFrom = s->FFixedGradientMirrorFrom;
  FFixedGradientMirrorTo = s->FFixedGradientMirrorTo;
  FFixedGradientHoverFrom = s->FFixedGradientHoverFrom;
  FFixedGradientHoverTo = s->FFixedGradientHoverTo;
  FFixedGradientHoverMirrorFrom = s->FFixedGradientHoverMirrorFrom;
  FFixedGradientHoverMirrorTo = s->FFixedGradientHoverMirrorTo;
  FFixedGradientHoverBorder = s->FFixedGradientHoverBorder;
  FFixedGradientDownFrom = s->FFixedGradientDownFrom;
  FFixedGradientDownTo = s->FFixedGradientDownTo;
  FFixedGradientDownMirrorFrom = s->FFixedGradientDownMirrorFrom;
  FFixedGradientDownMirrorTo = s->FFixedGradientDownMirrorTo;
  FFixedGradientDownBorder = s->FFixedGradientDownBorder;
  // Header and footer go through their setters, so content is copied only when both sides exist.
  SetDropDownFooter(s->FDropDownFooter);
  SetDropDownHeader(s->FDropDownHeader);
  FDropDownAlwaysVisible = s->FDropDownAlwaysVisible;
  FSpinButtonsAlwaysVisible = s->FSpinButtonsAlwaysVisible;
}

// ---- TGrouping, drag and drop ------------------------------------------------------------------------

void TGrouping::Assign(TPersistent* Source) {
  auto* s = DynCast<TGrouping>(Source);
  if (!s) return;
  FGroupCountFormat = s->FGroupCountFormat;
  FHeaderColor = s->FHeaderColor;
  FHeaderColorTo = s->FHeaderColorTo;
  FHeaderTextColor = s->FHeaderTextColor;
  FHeaderUnderline = s->FHeaderUnderline;
  FMergeHeader = s->FMergeHeader;
  FMergeSummary = s->FMergeSummary;
  FShowGroupCount = s->FShowGroupCount;
  FSummaryColor = s->FSummaryColor;
  FSummaryColorTo = s->FSummaryColorTo;
  FSummaryTextColor = s->FSummaryTextColor;
  FSummaryLine = s->FSummaryLine;
}

// FOleDropTarget is stored directly, without the service call that SetOleDropTarget makes.
void TDragDropSettings::Assign(TPersistent* Source) {
  auto* s = DynCast<TDragDropSettings>(Source);
  if (!s) return;
  FOleDropTarget = s->FOleDropTarget;
  FOleDropSource = s->FOleDropSource;
  FOleAcceptText = s->FOleAcceptText;
  FOleAcceptFiles = s->FOleAcceptFiles;
  FOleAcceptURLs = s->FOleAcceptURLs;
  FOleDropRTF = s->FOleDropRTF;
  FOleCopyAlways = s->FOleCopyAlways;
  FOleEntireRows = s->FOleEntireRows;
  FOleInsertRows = s->FOleInsertRows;
  FOleRemoveRows = s->FOleRemoveRows;
  FOleColumnDragDrop = s->FOleColumnDragDrop;
  FShowCells = s->FShowCells;
}

void TDragDropSettings::SetOleDropTarget(bool V) {
  FOleDropTarget = V;
  // At design time, or without a grid, only the value is stored.
  if (!FGrid || FGrid->ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  // GridServices() is used here rather than RequiredGridServices, so an unchosen or declined table
  // just leaves the stored value and raises nothing.
  if (const auto& set = GridServices().SetOleDropTarget) set(FGrid, V);
}

void TDragDropSettings::SetOleDropRTF(bool V) {
  // Assign copies FOleDropRTF directly, without calling SetAcceptRTFDrop.
  SetAcceptRTFDrop(V);
  FOleDropRTF = V;
}

void TDragScrollDelays::Assign(TPersistent* Source) {
  auto* s = DynCast<TDragScrollDelays>(Source);
  if (!s) return;
  FInitialDelay = s->FInitialDelay;
  FRepeatDelay = s->FRepeatDelay;
}

void TDragScrollMargins::Assign(TPersistent* Source) {
  auto* s = DynCast<TDragScrollMargins>(Source);
  if (!s) return;
  FTopMargin = s->FTopMargin;
  FBottomMargin = s->FBottomMargin;
  FLeftMargin = s->FLeftMargin;
  FRightMargin = s->FRightMargin;
}

TDragScrollOptions::TDragScrollOptions() : FDelays(new TDragScrollDelays), FMargins(new TDragScrollMargins) {}
TDragScrollOptions::~TDragScrollOptions() {
  FDelays->Free();
  FMargins->Free();
}

// Margins and delays are copied into the owned objects, not shared between the two.
void TDragScrollOptions::Assign(TPersistent* Source) {
  auto* s = DynCast<TDragScrollOptions>(Source);
  if (!s) return;
  FMargins->Assign(s->FMargins);
  FDelays->Assign(s->FDelays);
  FActive = s->FActive;
}

// ---- Appearance ---------------------------------------------------------------------------------------

void TGridProgressAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TGridProgressAppearance>(Source);
  if (!s) return;
  FCompleteColor = s->FCompleteColor;
  FCompleteFontColor = s->FCompleteFontColor;
  FUnCompleteColor = s->FUnCompleteColor;
  FUnCompleteFontColor = s->FUnCompleteFontColor;
  FStacked = s->FStacked;
  FShowPercentage = s->FShowPercentage;
  FShowBorder = s->FShowBorder;
  FCompletionSmooth = s->FCompletionSmooth;
  FShowGradient = s->FShowGradient;
  FLevel1Perc = s->FLevel1Perc;
  FLevel2Perc = s->FLevel2Perc;
  FSteps = s->FSteps;
  FLevel0Color = s->FLevel0Color;
  FLevel0ColorTo = s->FLevel0ColorTo;
  FLevel1Color = s->FLevel1Color;
  FLevel1ColorTo = s->FLevel1ColorTo;
  FLevel2Color = s->FLevel2Color;
  FLevel2ColorTo = s->FLevel2ColorTo;
  FLevel3Color = s->FLevel3Color;
  FLevel3ColorTo = s->FLevel3ColorTo;
  FBorderColor = s->FBorderColor;
  FStyle = s->FStyle;
  // Changed is raised once, after all fields have been copied.
  Changed();
}

// Color and length changes repaint only while the bands are active, while SetActive repaints
// either way.
void TBands::InvalidateWhenActive() {
  if (FActive && FGrid) FGrid->Invalidate();
}
void TBands::SetActive(bool V) {
  FActive = V;
  if (FGrid) FGrid->Invalidate();
}
void TBands::SetPrimaryColor(TColor V) {
  FPrimaryColor = V;
  InvalidateWhenActive();
}
void TBands::SetPrimaryLength(Integer V) {
  FPrimaryLength = V;
  InvalidateWhenActive();
}
void TBands::SetSecondaryColor(TColor V) {
  FSecondaryColor = V;
  InvalidateWhenActive();
}
void TBands::SetSecondaryLength(Integer V) {
  FSecondaryLength = V;
  InvalidateWhenActive();
}

// Bands count from the first non-fixed row in cycles of TotalLength(). With 1 fixed row, a total
// of 5 and a primary length of 2, rows 1 and 2 get the primary color, rows 3 to 5 the secondary,
// and row 6 the primary again. Inactive bands, a non-positive total or a fixed row give clNone.
TColor TBands::RowColor(Integer ARow, Integer AFixedRows) const {
  const Integer total = TotalLength();
  if (!FActive || total <= 0 || ARow < AFixedRows) return clNone;
  return (ARow - AFixedRows) % total < FPrimaryLength ? FPrimaryColor : FSecondaryColor;
}

void TBands::Assign(TPersistent* Source) {
  auto* s = DynCast<TBands>(Source);
  if (!s) return;
  FActive = s->FActive;
  FPrimaryColor = s->FPrimaryColor;
  FPrimaryLength = s->FPrimaryLength;
  FSecondaryColor = s->FSecondaryColor;
  FSecondaryLength = s->FSecondaryLength;
  FPrint = s->FPrint;
}

TBackGround::TBackGround(TVynStringGrid* AGrid) : FGrid(AGrid), FBitmap(new TBitmap) {}
TBackGround::~TBackGround() { FBitmap->Free(); }

// Every background setter repaints the whole grid, whether or not the value changed.
void TBackGround::Changed() {
  if (FGrid) FGrid->Invalidate();
}
void TBackGround::SetTop(Integer V) {
  FTop = V;
  Changed();
}
void TBackGround::SetLeft(Integer V) {
  FLeft = V;
  Changed();
}
void TBackGround::SetDisplay(TBackGroundDisplay V) {
  FDisplay = V;
  Changed();
}
void TBackGround::SetCells(TBackGroundCells V) {
  FCells = V;
  Changed();
}
void TBackGround::SetColor(TColor V) {
  FColor = V;
  Changed();
}
void TBackGround::SetColorTo(TColor V) {
  FColorTo = V;
  Changed();
}
void TBackGround::SetBitmap(TBitmap* V) {
  FBitmap->Assign(V);
  Changed();
}

void TBackGround::Assign(TPersistent* Source) {
  auto* s = DynCast<TBackGround>(Source);
  if (!s) {
    TPersistent::Assign(Source);  // "Cannot assign a ... to a ..."
    return;
  }
  FTop = s->FTop;
  FLeft = s->FLeft;
  FDisplay = s->FDisplay;
  FCells = s->FCells;
  FBitmap->Assign(s->FBitmap);
  FColor = s->FColor;
  FColorTo = s->FColorTo;
  // Repaints once, after the full copy.
  Changed();
}

// OnEnableChange fires on every write, even an unchanged one.
void TBalloonSettings::SetEnable(bool V) {
  FEnable = V;
  if (OnEnableChange) OnEnableChange(this);
}

void TBalloonSettings::Assign(TPersistent* Source) {
  auto* s = DynCast<TBalloonSettings>(Source);
  if (!s) return;
  FTextColor = s->FTextColor;
  FBackgroundColor = s->FBackgroundColor;
  FInitialDelay = s->FInitialDelay;
  FAutoHideDelay = s->FAutoHideDelay;
  FReshowDelay = s->FReshowDelay;
  FEnable = s->FEnable;
}

// OnChange fires on every color write, even an unchanged one.
void TShowModified::SetColor(TColor V) {
  FColor = V;
  if (OnChange) OnChange(this);
}

// The copy raises no OnChange.
void TShowModified::Assign(TPersistent* Source) {
  auto* s = DynCast<TShowModified>(Source);
  if (!s) return;
  FColor = s->FColor;
  FEnabled = s->FEnabled;
}

TFilterDropDown::TFilterDropDown() : FFont(new TFont), FGlyph(new TBitmap) {
  // Edits made directly on the glyph bitmap also reach this object's OnChange.
  FGlyph->OnChange = TNotifyEvent(this, &TFilterDropDown::GlyphChanged);
}
TFilterDropDown::~TFilterDropDown() {
  FFont->Free();
  FGlyph->Free();
}
void TFilterDropDown::GlyphChanged(TObject*) {
  if (OnChange) OnChange(this);
}

// The glyph is not copied; only the color, the sizes and the font are.
void TFilterDropDown::Assign(TPersistent* Source) {
  auto* s = DynCast<TFilterDropDown>(Source);
  if (!s) return;
  FColor = s->FColor;
  FColumnWidth = s->FColumnWidth;
  FFont->Assign(s->FFont);
  FHeight = s->FHeight;
  FWidth = s->FWidth;
}

// ---- Filter conditions, hidden rows, notifiers ----------------------------------------------------------

void TFilterData::Assign(TPersistent* Source) {
  auto* s = DynCast<TFilterData>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FColumn = s->FColumn;
  FCondition = s->FCondition;
  FCaseSensitive = s->FCaseSensitive;
  FData = s->FData;
  FPrefix = s->FPrefix;
  FSuffix = s->FSuffix;
  FOperation = s->FOperation;
}

TFilter::TFilter(TVynStringGrid* AGrid) : TOwnedCollection(AGrid, TFilterData::StaticClass()) {}

// The index is ignored, and the new item is appended at the end.
TFilterData* TFilter::Insert(Integer) { return Add(); }

// Returns the first item for the column, or creates one when none exists, so after a call the
// column always has an item. The column is narrowed to SmallInt when it is stored.
TFilterData* TFilter::ColumnFilter(Integer Column) {
  for (Integer i = 0; i < Count(); ++i)
    if (Items(i)->Column() == Column) return Items(i);
  TFilterData* d = Add();
  d->SetColumn(static_cast<SmallInt>(Column));
  return d;
}

// Each item owns its string list, and SetItems fills it by copying.
TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(Collection), FItems(new TStringList) {}
TGridItem::~TGridItem() { FItems->Free(); }

// Changed(false) is raised only on a real change.
void TGridItem::SetIdx(Integer V) {
  if (FIdx == V) return;
  FIdx = V;
  Changed(false);
}

void TGridItem::SetItems(TStrings* Value) {
  // The lines and their object references are copied; the caller keeps
  // its list.
  FItems->Clear();
  if (!Value) return;
  for (Integer i = 0; i < Value->Count(); ++i) FItems->AddObject(Value->Strings(i), Value->Objects(i));
}

// The base notifier ignores cell changes.
void TGridChangeNotifier::NotifyCellsChanged(TGridRect) {}

// ---- Footers --------------------------------------------------------------------------------------------

void TFloatingFooter::Invalidate() {
  // Only the footer panel is repainted, and only when the grid has one.
  if (FGrid && FGrid->FooterPanel()) FGrid->FooterPanel()->Invalidate();
}

void TFloatingFooter::UpdateHideLastRow() {
  if (!FGrid) return;
  // The grid's last row is hidden only while the footer is visible in the fixed-last-row style.
  // The grid is repainted in every case.
  FGrid->SetHideLastRow(FVisible && FFooterStyle == TFooterStyle::fsFixedLastRow);
  FGrid->Invalidate();
}

void TFloatingFooter::SetVisible(bool V) {
  FVisible = V;
  if (FGrid) {
    TFooterPanel* panel = FGrid->FooterPanel();
    // The panel is one pixel shorter than FHeight; for example, a height of 30 gives a 29-pixel
    // panel. A hidden footer gets 0.
    panel->SetHeight(V ? FHeight - 1 : 0);
    panel->SetVisible(V);
    // FixedFooters is 1 only while the footer is visible in the fixed-last-row style. The style
    // reaches FixedFooters only through this setter.
    FGrid->SetFixedFooters(V && FFooterStyle == TFooterStyle::fsFixedLastRow ? 1 : 0);
  }
  UpdateHideLastRow();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle V) {
  FFooterStyle = V;
  UpdateHideLastRow();
  Invalidate();
}

void TFloatingFooter::SetHeight(Integer V) {
  FHeight = V;
  // A zero or negative height is stored but not passed to the panel.
  if (FGrid && FGrid->FooterPanel() && V > 0) FGrid->FooterPanel()->SetHeight(V - 1);
}

void TFloatingFooter::SetColor(TColor V) {
  FColor = V;
  Invalidate();
}
void TFloatingFooter::SetBorderColor(TColor V) {
  // Of the footer setters, only this one skips an unchanged value.
  if (FBorderColor == V) return;
  FBorderColor = V;
  Invalidate();
}
void TFloatingFooter::SetColumn(Integer V) {
  FColumn = V;
  Invalidate();
}
void TFloatingFooter::SetCustomTemplate(const String& V) {
  FCustomTemplate = V;
  Invalidate();
}
void TFloatingFooter::SetShowHint(bool V) {
  FShowHint = V;
  if (FGrid && FGrid->FooterPanel()) FGrid->FooterPanel()->SetShowHint(V);
}

void TFloatingFooter::Assign(TPersistent* Source) {
  auto* s = DynCast<TFloatingFooter>(Source);
  if (!s) return;
  FCalculateHiddenRows = s->FCalculateHiddenRows;
  FColor = s->FColor;
  FColumn = s->FColumn;
  FCustomTemplate = s->FCustomTemplate;
  FFooterStyle = s->FFooterStyle;
  // FFooterStyle is copied before this call so that SetVisible applies the new style. Visible and
  // ShowHint go through their setters so the panel and the grid follow. FHeight and FBorderColor
  // are not copied.
  SetVisible(s->FVisible);
  SetShowHint(s->FShowHint);
}

TSearchFooter::TSearchFooter(TVynStringGrid* AGrid) : FGrid(AGrid), FFont(new TFont) {}
TSearchFooter::~TSearchFooter() { FFont->Free(); }

void TSearchFooter::SetFont(TFont* V) {
  FFont->Assign(V);
  Changed();
}

// VYN_ALWAYS setters raise Changed on every write, while VYN_ON_CHANGE setters raise it only when
// the value differs.
#define VYN_ALWAYS(Type, Name)            \
  void TSearchFooter::Set##Name(Type V) { \
    F##Name = V;                          \
    Changed();                            \
  }
#define VYN_ON_CHANGE(Type, Name)         \
  void TSearchFooter::Set##Name(Type V) { \
    if (F##Name == V) return;             \
    F##Name = V;                          \
    Changed();                            \
  }
VYN_ALWAYS(TColor, Color)
VYN_ALWAYS(TColor, ColorTo)
VYN_ALWAYS(const String&, FindNextCaption)
VYN_ALWAYS(const String&, FindPrevCaption)
VYN_ALWAYS(const String&, HighLightCaption)
VYN_ALWAYS(const String&, MatchCaseCaption)
VYN_ALWAYS(const String&, HintClose)
VYN_ALWAYS(const String&, HintFindNext)
VYN_ALWAYS(const String&, HintFindPrev)
VYN_ALWAYS(const String&, HintHighlight)
VYN_ALWAYS(bool, ShowClose)
VYN_ALWAYS(bool, AutoThemeAdapt)
VYN_ON_CHANGE(bool, ShowFindNext)
VYN_ON_CHANGE(bool, ShowFindPrev)
VYN_ON_CHANGE(bool, ShowHighLight)
VYN_ON_CHANGE(bool, ShowMatchCase)
VYN_ON_CHANGE(bool, Visible)
#undef VYN_ALWAYS
#undef VYN_ON_CHANGE

void TSearchFooter::Assign(TPersistent* Source) {
  // The copy raises no Changed, although the setters would.
  auto* s = DynCast<TSearchFooter>(Source);
  if (!s) return;
  FColor = s->FColor;
  FColorTo = s->FColorTo;
  FFindNextCaption = s->FFindNextCaption;
  FFindPrevCaption = s->FFindPrevCaption;
  FHighLightCaption = s->FHighLightCaption;
  FMatchCaseCaption = s->FMatchCaseCaption;
  FHintClose = s->FHintClose;
  FHintFindNext = s->FHintFindNext;
  FHintFindPrev = s->FHintFindPrev;
  FHintHighlight = s->FHintHighlight;
  FShowClose = s->FShowClose;
  FShowFindNext = s->FShowFindNext;
  FShowFindPrev = s->FShowFindPrev;
  FShowHighLight = s->FShowHighLight;
  FShowMatchCase = s->FShowMatchCase;
  FSearchActiveColumnOnly = s->FSearchActiveColumnOnly;
  FSearchMatchStart = s->FSearchMatchStart;
  FSearchColumn = s->FSearchColumn;
  FSearchDirection = s->FSearchDirection;
  FSearchHiddenRows = s->FSearchHiddenRows;
  FVisible = s->FVisible;
  FFont->Assign(s->FFont);
}
