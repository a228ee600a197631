// Type information of the grid class and its settings objects: the
// enumerations layouts name, every published property with its declared
// default, the published events, and the registration of the classes.
#include "gridlib/core/VynGrid.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"

// Builds the run-time type information for the grid component and the settings objects it owns: a
// name table for each enumeration and, for each class, a publish function that gives a
// TClassBuilder the class's properties with their declared defaults and its events. Most published
// classes have a PublishMacros_ function for their scalar properties, and a Publish function that
// builds a builder over the class's TClassInfo, calls it, and may add glyph, font or nested-object
// properties or events. The IMPLEMENT_CLASS_WITH and IMPLEMENT_COLLECTION_ITEM lines tie each
// Publish function to its class and parent. Event signatures get type names through
// RegisterEventTypeName, either directly or through a guard that only names a signature still
// reported as TMethod. RegisterVynGridClasses runs its body once, registering the base grid
// classes, then the classes built here, then the companion and in-place editor classes, and then
// the remaining event type names.
IMPLEMENT_CLASS(EVynGridError, Exception)

// The plain editor's class and the grid's events of it.
void PublishInplaceEditEvents(TClassBuilder<TVynStringGrid>& b);
// Registers the in-place editor classes. RegisterVynGridClasses calls it once, after
// RegisterGridCompanionClasses and before the last batch of event type names. PublishGrid passes
// its builder to PublishInplaceEditEvents, so the editor's events are published among the grid's
// own.
void RegisterInplaceEditClasses();

// Each name list gives one string per enumerator in declaration order, so the string at position n
// is the name for ordinal n; for THoverFixedCells, hfNone is ordinal 0 and hfFixedColumns is
// ordinal 3. Adding an enumerator to the enum without inserting its string at the same position
// here shifts every later name onto the wrong value.
IMPLEMENT_ENUM_INFO(TNodeType, u"cnFlat", u"cn3D", u"cnGlyph", u"cnLeaf", u"cnXP")
IMPLEMENT_ENUM_INFO(TGridFixedCellEdit, u"fceNone", u"fceDblClick", u"fceLeftClick", u"fceRightClick")
IMPLEMENT_ENUM_INFO(TWheelAction, u"waMoveSelection", u"waScroll")
IMPLEMENT_ENUM_INFO(TDragScrollDirectionItem, u"dsdUp", u"dsdDown", u"dsdLeft", u"dsdRight")
IMPLEMENT_ENUM_INFO(TColumnSizeLocation, u"clRegistry", u"clIniFile")
IMPLEMENT_ENUM_INFO(TAutoSizeRows, u"arAll", u"arNormal", u"arFixed")
IMPLEMENT_ENUM_INFO(TAdvanceDirection, u"adLeftRight", u"adTopBottom")
IMPLEMENT_ENUM_INFO(TClipboardPasteAction, u"paReplace", u"paInsert")
IMPLEMENT_ENUM_INFO(TInsertPosition, u"pInsertBefore", u"pInsertAfter")
IMPLEMENT_ENUM_INFO(THomeEndAction, u"heFirstLastColumn", u"heFirstLastRow")
IMPLEMENT_ENUM_INFO(TPrintPosition, u"ppNone", u"ppTopLeft", u"ppTopRight", u"ppTopCenter", u"ppBottomLeft", u"ppBottomRight", u"ppBottomCenter")
IMPLEMENT_ENUM_INFO(TPrintBorders, u"pbNoborder", u"pbSingle", u"pbDouble", u"pbVertical", u"pbHorizontal", u"pbAround", u"pbAroundVertical", u"pbAroundHorizontal", u"pbCustom")
IMPLEMENT_ENUM_INFO(TFitToPage, u"fpNever", u"fpGrow", u"fpShrink", u"fpAlways", u"fpCustom")
IMPLEMENT_ENUM_INFO(TSortBlankPosition, u"blFirst", u"blLast")
IMPLEMENT_ENUM_INFO(TSortDirection, u"sdAscending", u"sdDescending")
PTypeInfo TypeInfoOf(const TGridControlStyle*) {
  // Built by hand rather than with IMPLEMENT_ENUM_INFO, so the published type name, TControlStyle,
  // differs from the C++ type TGridControlStyle. The function-local static is made on the first
  // call, and every later call returns the same pointer. sizeof passes the enum's storage size
  // along with the seven names, which makes csTheme, the default that ControlLook declares,
  // ordinal 6.
  static const PTypeInfo ti = ::fw::MakeEnumTypeInfo(u"TControlStyle", {u"csClassic", u"csFlat", u"csWinXP", u"csTesker", u"csZUV", u"csGlyph", u"csTheme"}, sizeof(TGridControlStyle));
  return ti;
}
// From here on the lists go back to the macro form, which takes the published name from the type
// argument itself, unlike TControlStyle above.
IMPLEMENT_ENUM_INFO(TProgressStyle, u"psXP", u"psClassic")
IMPLEMENT_ENUM_INFO(TBackGroundDisplay, u"bdTile", u"bdFixed", u"bdGradientHorz", u"bdGradientVert")
IMPLEMENT_ENUM_INFO(TBackGroundCells, u"bcNormal", u"bcFixed", u"bcAll")
IMPLEMENT_ENUM_INFO(TFilterCells, u"fcVirtual", u"fcNormal", u"fcStripHTML", u"fcCalculated", u"fcRow")
IMPLEMENT_ENUM_INFO(TFilterOperation, u"foSHORT", u"foNONE", u"foAND", u"foXOR", u"foOR")
IMPLEMENT_ENUM_INFO(TFooterStyle, u"fsFixedLastRow", u"fsColumnPreview", u"fsCustomPreview")
IMPLEMENT_ENUM_INFO(TSearchDirection, u"sdTopBottom", u"sdLeftRight")
IMPLEMENT_ENUM_INFO(TCellType, u"ctBitmap", u"ctIcon", u"ctNone", u"ctImageList", u"ctCheckBox", u"ctDataCheckBox", u"ctRotated", u"ctDataImage", u"ctNode", u"ctRadio", u"ctEmpty", u"ctImages", u"ctPicture", u"ctFilePicture", u"ctValue", u"ctProgress", u"ctComment", u"ctButton", u"ctBitButton", u"ctVirtCheckBox", u"ctRowCheckBox", u"ctProgressPie", u"ctSummary", u"ctRangeIndicator", u"ctXPProgress", u"ctInterface", u"ctScrollbar", u"ctRadioButton", u"ctBalloon", u"ctShape", u"ctRating")
IMPLEMENT_ENUM_INFO(TCellVAlign, u"vaTop", u"vaBottom", u"vaCenter", u"vaUnderText", u"vaAboveText", u"vaFull")
IMPLEMENT_ENUM_INFO(TCellHAlign, u"haLeft", u"haRight", u"haCenter", u"haBeforeText", u"haAfterText", u"haFull")
IMPLEMENT_ENUM_INFO(TStretchMode, u"noStretch", u"Stretch", u"StretchWithAspectRatio", u"Shrink", u"ShrinkWithAspectRatio")
IMPLEMENT_ENUM_INFO(TBalloonIcon, u"biNone", u"biInfo", u"biWarning", u"biError")
IMPLEMENT_ENUM_INFO(TGridLook, u"glStandard", u"glSoft", u"glClassic", u"glZUV", u"glXP", u"glListView", u"glVista", u"glWin7", u"glOffice2007", u"glCustom")
IMPLEMENT_ENUM_INFO(THoverFixedCells, u"hfNone", u"hfAll", u"hfFixedRows", u"hfFixedColumns")
IMPLEMENT_ENUM_INFO(TScrollBarAlways, u"saNone", u"saVert", u"saHorz", u"saBoth")
IMPLEMENT_ENUM_INFO(TScrollType, u"ssNormal", u"ssFlat", u"ssEncarta")
IMPLEMENT_ENUM_INFO(TScrollHintType, u"shNone", u"shVertical", u"shHorizontal", u"shBoth")
IMPLEMENT_ENUM_INFO(TIntelliPan, u"ipVertical", u"ipHorizontal", u"ipBoth", u"ipNone")
IMPLEMENT_ENUM_INFO(TInvalidEntryIcon, u"ieNone", u"ieInfo", u"ieWarning", u"ieError")
IMPLEMENT_ENUM_INFO(TMouseSelectMode, u"msNormal", u"msColumn", u"msRow", u"msAll", u"msURL", u"msResize")
IMPLEMENT_ENUM_INFO(TSortStyle, u"ssAutomatic", u"ssAlphabetic", u"ssNumeric", u"ssDate", u"ssAlphaNoCase", u"ssAlphaCase", u"ssShortDateEU", u"ssShortDateUS", u"ssCustom", u"ssFinancial", u"ssAnsiAlphaCase", u"ssAnsiAlphaNoCase", u"ssRaw", u"ssHTML", u"ssImages", u"ssCheckBox", u"ssDateTime", u"ssTime", u"ssAlphaNumeric", u"ssAlphaNumericNoCase")
IMPLEMENT_ENUM_INFO(TCellBorder, u"cbTop", u"cbLeft", u"cbRight", u"cbBottom")
IMPLEMENT_ENUM_INFO(TSearchAction, u"saFindFirst", u"saFindPrevious", u"saFindNext")
IMPLEMENT_ENUM_INFO(TGridExportState, u"esExportStart", u"esExportNewRow", u"esExportDone", u"esExportSelRow", u"esExportFail")
IMPLEMENT_ENUM_INFO(TGridImportState, u"isImportStart", u"isImportNewRow", u"isImportDone", u"isImportSelRow")
IMPLEMENT_ENUM_INFO(TVynGridStyle, u"gsOffice2003Blue", u"gsOffice2003Silver", u"gsOffice2003Olive", u"gsOffice2003Classic", u"gsOffice2007Luna", u"gsOffice2007Obsidian", u"gsWindowsXP", u"gsWhidbey", u"gsCustom", u"gsOffice2007Silver", u"gsWindowsVista", u"gsWindows7", u"gsTerminal")
IMPLEMENT_ENUM_INFO(TXPColorScheme, u"xpNone", u"xpBlue", u"xpGreen", u"xpGray", u"vistaAero")

namespace {

// Publishes the node settings' scalar properties with their declared defaults. PublishCellNode
// calls it on a builder over TCellNode's class info and then adds the two glyph properties, which
// declare no default.
void PublishMacros_TCellNode(TClassBuilder<TCellNode>& b) {
  using C = TCellNode;
  (void)b;
  // Type(TypeInfoColor()) makes the property report the color type rather than the type inferred
  // from the getter, and the color constant is cast to Integer for Default. Every color property
  // in the file repeats this pair, whether its value is a named constant or a literal.
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clSilver));
  // Default only records the value in the class info. Nothing in this file assigns it to a
  // TCellNode field, so the field's starting value is whatever the class itself sets when it is
  // constructed.
  b.Property(u"ExpandOne", &C::ExpandOne, &C::SetExpandOne).Default(false);
  // cnXP is the fifth name in TNodeType's list (cnFlat 0, cn3D 1, cnGlyph 2, cnLeaf 3, cnXP 4), so
  // the declared default reads as ordinal 4.
  b.Property(u"NodeType", &C::NodeType, &C::SetNodeType).Default(TNodeType::cnXP);
  b.Property(u"NodeColor", &C::NodeColor, &C::SetNodeColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlack));
  b.Property(u"NodeIndent", &C::NodeIndent, &C::SetNodeIndent).Default(12);
  b.Property(u"ShowTree", &C::ShowTree, &C::SetShowTree).Default(true);
  b.Property(u"ShowTreeFull", &C::ShowTreeFull, &C::SetShowTreeFull).Default(true);
  b.Property(u"TreeColor", &C::TreeColor, &C::SetTreeColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clGray));
}

// TSizeWhileTyping publishes a single boolean, Height, declared false. PublishTSizeWhileTyping
// adds nothing to it.
void PublishMacros_TSizeWhileTyping(TClassBuilder<TSizeWhileTyping>& b) {
  using C = TSizeWhileTyping;
  (void)b;
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(false);
}

// Publishes the mouse behavior switches. Every boolean here is declared false except
// PreciseNodeClick and AutoSizeColOnDblClick. The four non-boolean properties are the two
// fixed-cell edit modes, WheelIncrement and WheelAction.
void PublishMacros_TMouseActions(TClassBuilder<TMouseActions>& b) {
  using C = TMouseActions;
  (void)b;
  b.Property(u"ColSelect", &C::ColSelect, &C::SetColSelect).Default(false);
  b.Property(u"RowSelect", &C::RowSelect, &C::SetRowSelect).Default(false);
  b.Property(u"AllSelect", &C::AllSelect, &C::SetAllSelect).Default(false);
  b.Property(u"DirectEdit", &C::DirectEdit, &C::SetDirectEdit).Default(false);
  b.Property(u"DirectComboDrop", &C::DirectComboDrop, &C::SetDirectComboDrop).Default(false);
  b.Property(u"DirectComboClose", &C::DirectComboClose, &C::SetDirectComboClose).Default(false);
  b.Property(u"DirectDateClose", &C::DirectDateClose, &C::SetDirectDateClose).Default(false);
  b.Property(u"DirectDateDrop", &C::DirectDateDrop, &C::SetDirectDateDrop).Default(false);
  b.Property(u"DisjunctRowSelect", &C::DisjunctRowSelect, &C::SetDisjunctRowSelect).Default(false);
  b.Property(u"DisjunctColSelect", &C::DisjunctColSelect, &C::SetDisjunctColSelect).Default(false);
  b.Property(u"DisjunctCellSelect", &C::DisjunctCellSelect, &C::SetDisjunctCellSelect).Default(false);
  b.Property(u"DisjunctRowSelectNoCtrl", &C::DisjunctRowSelectNoCtrl, &C::SetDisjunctRowSelectNoCtrl).Default(false);
  b.Property(u"AllColumnSize", &C::AllColumnSize, &C::SetAllColumnSize).Default(false);
  b.Property(u"AllRowSize", &C::AllRowSize, &C::SetAllRowSize).Default(false);
  b.Property(u"CaretPositioning", &C::CaretPositioning, &C::SetCaretPositioning).Default(false);
  b.Property(u"SizeFixedCol", &C::SizeFixedCol, &C::SetSizeFixedCol).Default(false);
  b.Property(u"SizeFixedRow", &C::SizeFixedRow, &C::SetSizeFixedRow).Default(false);
  // fceNone is ordinal 0 of TGridFixedCellEdit, and FixedColsEdit on the next line declares the
  // same default.
  b.Property(u"FixedRowsEdit", &C::FixedRowsEdit, &C::SetFixedRowsEdit).Default(TGridFixedCellEdit::fceNone);
  b.Property(u"FixedColsEdit", &C::FixedColsEdit, &C::SetFixedColsEdit).Default(TGridFixedCellEdit::fceNone);
  b.Property(u"HotmailRowSelect", &C::HotmailRowSelect, &C::SetHotmailRowSelect).Default(false);
  b.Property(u"RangeSelectAndEdit", &C::RangeSelectAndEdit, &C::SetRangeSelectAndEdit).Default(false);
  b.Property(u"NoAutoRangeScroll", &C::NoAutoRangeScroll, &C::SetNoAutoRangeScroll).Default(false);
  b.Property(u"PreciseCheckBoxCheck", &C::PreciseCheckBoxCheck, &C::SetPreciseCheckBoxCheck).Default(false);
  b.Property(u"PreciseNodeClick", &C::PreciseNodeClick, &C::SetPreciseNodeClick).Default(true);
  b.Property(u"CheckAllCheck", &C::CheckAllCheck, &C::SetCheckAllCheck).Default(false);
  b.Property(u"NodeAllExpandContract", &C::NodeAllExpandContract, &C::SetNodeAllExpandContract).Default(false);
  b.Property(u"MoveRowOnNodeClick", &C::MoveRowOnNodeClick, &C::SetMoveRowOnNodeClick).Default(false);
  b.Property(u"RowSelectPersistent", &C::RowSelectPersistent, &C::SetRowSelectPersistent).Default(false);
  b.Property(u"SelectOnRightClick", &C::SelectOnRightClick, &C::SetSelectOnRightClick).Default(false);
  b.Property(u"NoScrollOnPartialRow", &C::NoScrollOnPartialRow, &C::SetNoScrollOnPartialRow).Default(false);
  // WheelIncrement is a number declared 0. WheelAction's default, waMoveSelection, is ordinal 0 of
  // TWheelAction.
  b.Property(u"WheelIncrement", &C::WheelIncrement, &C::SetWheelIncrement).Default(0);
  b.Property(u"WheelAction", &C::WheelAction, &C::SetWheelAction).Default(TWheelAction::waMoveSelection);
  b.Property(u"AutoSizeColOnDblClick", &C::AutoSizeColOnDblClick, &C::SetAutoSizeColOnDblClick).Default(true);
  b.Property(u"EditOnDblClickOnly", &C::EditOnDblClickOnly, &C::SetEditOnDblClickOnly).Default(false);
}

// Publishes the column size settings. Key and Section are the only properties here without a
// declared default.
void PublishMacros_TColumnSize(TClassBuilder<TColumnSize>& b) {
  using C = TColumnSize;
  (void)b;
  b.Property(u"Save", &C::Save, &C::SetSave).Default(false);
  // clRegistry is ordinal 0 of TColumnSizeLocation; the other value, clIniFile, is ordinal 1.
  b.Property(u"Location", &C::Location, &C::SetLocation).Default(TColumnSizeLocation::clRegistry);
  b.Property(u"Stretch", &C::Stretch, &C::SetStretch).Default(false);
  // StretchColumn is declared -1 rather than 0. SortSettings' Column and SearchFooter's
  // SearchColumn use the same -1 default.
  b.Property(u"StretchColumn", &C::StretchColumn, &C::SetStretchColumn).Default(-1);
  b.Property(u"SynchWithGrid", &C::SynchWithGrid, &C::SetSynchWithGrid).Default(false);
  b.Property(u"SynchNormalCellsOnly", &C::SynchNormalCellsOnly, &C::SetSynchNormalCellsOnly).Default(false);
  // arAll is ordinal 0 of TAutoSizeRows, whose list also holds arNormal at 1 and arFixed at 2.
  b.Property(u"Rows", &C::Rows, &C::SetRows).Default(TAutoSizeRows::arAll);
  // Key and Section have no Default call, so the class info records no declared default for them.
  // The same holds for every other property in this file published without Default.
  b.Property(u"Key", &C::Key, &C::SetKey);
  b.Property(u"Section", &C::Section, &C::SetSection);
}

// Publishes the keyboard and clipboard navigation switches. The booleans declared true are
// AdvanceAutoEdit, AllowCtrlEnter, AllowClipboardRowGrow, AllowClipboardColGrow,
// CopyHTMLTagsToClipboard, EditSelectAll, CursorWalkAlwaysEdit and LeftRightRowSelect; the rest
// are declared false. All five enumerated properties default to ordinal 0 of their lists.
void PublishMacros_TNavigation(TClassBuilder<TNavigation>& b) {
  using C = TNavigation;
  (void)b;
  b.Property(u"AllowInsertRow", &C::AllowInsertRow, &C::SetAllowInsertRow).Default(false);
  b.Property(u"AllowDeleteRow", &C::AllowDeleteRow, &C::SetAllowDeleteRow).Default(false);
  b.Property(u"AlwaysEdit", &C::AlwaysEdit, &C::SetAlwaysEdit).Default(false);
  b.Property(u"AdvanceOnEnter", &C::AdvanceOnEnter, &C::SetAdvanceOnEnter).Default(false);
  b.Property(u"AdvanceInsert", &C::AdvanceInsert, &C::SetAdvanceInsert).Default(false);
  b.Property(u"AdvanceAutoEdit", &C::AdvanceAutoEdit, &C::SetAdvanceAutoEdit).Default(true);
  b.Property(u"AdvanceAuto", &C::AdvanceAuto, &C::SetAdvanceAuto).Default(false);
  // AdvanceDirection and TabAdvanceDirection share the TAdvanceDirection name list, and both
  // declare adLeftRight, its ordinal 0.
  b.Property(u"AdvanceDirection", &C::AdvanceDirection, &C::SetAdvanceDirection).Default(TAdvanceDirection::adLeftRight);
  b.Property(u"TabAdvanceDirection", &C::TabAdvanceDirection, &C::SetTabAdvanceDirection).Default(TAdvanceDirection::adLeftRight);
  b.Property(u"TabToNextAtEnd", &C::TabToNextAtEnd, &C::SetTabToNextAtEnd).Default(false);
  b.Property(u"AutoGotoWhenSorted", &C::AutoGotoWhenSorted, &C::SetAutoGotoWhenSorted).Default(false);
  b.Property(u"AutoGotoIncremental", &C::AutoGotoIncremental, &C::SetAutoGotoIncremental).Default(false);
  b.Property(u"AutoComboDropSize", &C::AutoComboDropSize, &C::SetAutoComboDropSize).Default(false);
  b.Property(u"AllowClipboardShortCuts", &C::AllowClipboardShortCuts, &C::SetAllowClipboardShortCuts).Default(false);
  b.Property(u"AllowCtrlEnter", &C::AllowCtrlEnter, &C::SetAllowCtrlEnter).Default(true);
  b.Property(u"AllowSmartClipboard", &C::AllowSmartClipboard, &C::SetAllowSmartClipboard).Default(false);
  b.Property(u"AllowRTFClipboard", &C::AllowRTFClipboard, &C::SetAllowRTFClipboard).Default(false);
  b.Property(u"AllowFmtClipboard", &C::AllowFmtClipboard, &C::SetAllowFmtClipboard).Default(false);
  b.Property(u"AllowClipboardAlways", &C::AllowClipboardAlways, &C::SetAllowClipboardAlways).Default(false);
  b.Property(u"AllowClipboardRowGrow", &C::AllowClipboardRowGrow, &C::SetAllowClipboardRowGrow).Default(true);
  b.Property(u"AllowClipboardColGrow", &C::AllowClipboardColGrow, &C::SetAllowClipboardColGrow).Default(true);
  // paReplace is ordinal 0 of TClipboardPasteAction; paInsert would be ordinal 1.
  b.Property(u"ClipboardPasteAction", &C::ClipboardPasteAction, &C::SetClipboardPasteAction).Default(TClipboardPasteAction::paReplace);
  b.Property(u"CopyHTMLTagsToClipboard", &C::CopyHTMLTagsToClipboard, &C::SetCopyHTMLTagsToClipboard).Default(true);
  b.Property(u"AppendOnArrowDown", &C::AppendOnArrowDown, &C::SetAppendOnArrowDown).Default(false);
  b.Property(u"EditSelectAll", &C::EditSelectAll, &C::SetEditSelectAll).Default(true);
  b.Property(u"InsertPosition", &C::InsertPosition, &C::SetInsertPosition).Default(TInsertPosition::pInsertBefore);
  b.Property(u"CursorWalkEditor", &C::CursorWalkEditor, &C::SetCursorWalkEditor).Default(false);
  b.Property(u"CursorWalkAlwaysEdit", &C::CursorWalkAlwaysEdit, &C::SetCursorWalkAlwaysEdit).Default(true);
  b.Property(u"MoveRowOnSort", &C::MoveRowOnSort, &C::SetMoveRowOnSort).Default(false);
  b.Property(u"KeepScrollOnSort", &C::KeepScrollOnSort, &C::SetKeepScrollOnSort).Default(false);
  b.Property(u"MoveScrollOnly", &C::MoveScrollOnly, &C::SetMoveScrollOnly).Default(false);
  b.Property(u"ImproveMaskSel", &C::ImproveMaskSel, &C::SetImproveMaskSel).Default(false);
  b.Property(u"LeftRightRowSelect", &C::LeftRightRowSelect, &C::SetLeftRightRowSelect).Default(true);
  b.Property(u"KeepHorizScroll", &C::KeepHorizScroll, &C::SetKeepHorizScroll).Default(false);
  b.Property(u"LineFeedOnEnter", &C::LineFeedOnEnter, &C::SetLineFeedOnEnter).Default(false);
  b.Property(u"HomeEndKey", &C::HomeEndKey, &C::SetHomeEndKey).Default(THomeEndAction::heFirstLastColumn);
}

// Publishes the HTML export settings: seven booleans, four numeric properties with declared
// defaults (BorderSize 1, CellSpacing 0, CellPadding 0, Width 100), and six properties with no
// declared default.
void PublishMacros_THTMLSettings(TClassBuilder<THTMLSettings>& b) {
  using C = THTMLSettings;
  (void)b;
  b.Property(u"AutoPreview", &C::AutoPreview, &C::SetAutoPreview).Default(false);
  b.Property(u"ConvertSpecialChars", &C::ConvertSpecialChars, &C::SetConvertSpecialChars).Default(false);
  b.Property(u"NonBreakingText", &C::NonBreakingText, &C::SetNonBreakingText).Default(false);
  b.Property(u"XHTML", &C::XHTML, &C::SetXHTML).Default(false);
  // SaveColor, SaveFonts and ExportImages are the only booleans in this class declared true.
  b.Property(u"SaveColor", &C::SaveColor, &C::SetSaveColor).Default(true);
  b.Property(u"SaveFonts", &C::SaveFonts, &C::SetSaveFonts).Default(true);
  b.Property(u"ExportImages", &C::ExportImages, &C::SetExportImages).Default(true);
  b.Property(u"BorderSize", &C::BorderSize, &C::SetBorderSize).Default(1);
  b.Property(u"CellSpacing", &C::CellSpacing, &C::SetCellSpacing).Default(0);
  b.Property(u"CellPadding", &C::CellPadding, &C::SetCellPadding).Default(0);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(100);
  b.Property(u"FooterFile", &C::FooterFile, &C::SetFooterFile);
  b.Property(u"HeaderFile", &C::HeaderFile, &C::SetHeaderFile);
  b.Property(u"TableStyle", &C::TableStyle, &C::SetTableStyle);
  b.Property(u"PrefixTag", &C::PrefixTag, &C::SetPrefixTag);
  b.Property(u"SuffixTag", &C::SuffixTag, &C::SetSuffixTag);
  b.Property(u"Summary", &C::Summary, &C::SetSummary);
}

// Publishes the print settings' scalar part. PublishPrintSettings then adds TitleLines and the
// four font properties, none of which declares a default. The six properties at the end,
// DateFormat through JobName, declare no default either.
void PublishMacros_TPrintSettings(TClassBuilder<TPrintSettings>& b) {
  using C = TPrintSettings;
  (void)b;
  // All four position properties default to ppNone, ordinal 0 of TPrintPosition, whose seven names
  // run from ppNone up to ppBottomCenter at ordinal 6.
  b.Property(u"Time", &C::Time, &C::SetTime).Default(TPrintPosition::ppNone);
  b.Property(u"Date", &C::Date, &C::SetDate).Default(TPrintPosition::ppNone);
  b.Property(u"PageNr", &C::PageNr, &C::SetPageNr).Default(TPrintPosition::ppNone);
  b.Property(u"Title", &C::Title, &C::SetTitle).Default(TPrintPosition::ppNone);
  // pbSingle is ordinal 1 of TPrintBorders, so unlike most enumerated defaults in the file, this
  // one is not the first name.
  b.Property(u"Borders", &C::Borders, &C::SetBorders).Default(TPrintBorders::pbSingle);
  // TPenStyle and TPrinterOrientation, used here and for Orientation below, are platform
  // enumerations; their name lists are not among those built at the top of the file.
  b.Property(u"BorderStyle", &C::BorderStyle, &C::SetBorderStyle).Default(TPenStyle::psSolid);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlack));
  b.Property(u"Centered", &C::Centered, &C::SetCentered).Default(true);
  b.Property(u"RepeatFixedRows", &C::RepeatFixedRows, &C::SetRepeatFixedRows).Default(false);
  b.Property(u"RepeatFixedCols", &C::RepeatFixedCols, &C::SetRepeatFixedCols).Default(false);
  // All four margin sizes and all three spacings declare 0.
  b.Property(u"FooterSize", &C::FooterSize, &C::SetFooterSize).Default(0);
  b.Property(u"HeaderSize", &C::HeaderSize, &C::SetHeaderSize).Default(0);
  b.Property(u"LeftSize", &C::LeftSize, &C::SetLeftSize).Default(0);
  b.Property(u"RightSize", &C::RightSize, &C::SetRightSize).Default(0);
  b.Property(u"ColumnSpacing", &C::ColumnSpacing, &C::SetColumnSpacing).Default(0);
  b.Property(u"RowSpacing", &C::RowSpacing, &C::SetRowSpacing).Default(0);
  b.Property(u"TitleSpacing", &C::TitleSpacing, &C::SetTitleSpacing).Default(0);
  b.Property(u"Orientation", &C::Orientation, &C::SetOrientation).Default(TPrinterOrientation::poPortrait);
  // PageNumberOffset, MaxPagesOffset, FixedWidth and FixedHeight all declare 0, and UseFixedWidth
  // and UseFixedHeight both declare false.
  b.Property(u"PageNumberOffset", &C::PageNumberOffset, &C::SetPageNumberOffset).Default(0);
  b.Property(u"MaxPagesOffset", &C::MaxPagesOffset, &C::SetMaxPagesOffset).Default(0);
  b.Property(u"FixedWidth", &C::FixedWidth, &C::SetFixedWidth).Default(0);
  b.Property(u"FixedHeight", &C::FixedHeight, &C::SetFixedHeight).Default(0);
  b.Property(u"UseFixedWidth", &C::UseFixedWidth, &C::SetUseFixedWidth).Default(false);
  b.Property(u"UseFixedHeight", &C::UseFixedHeight, &C::SetUseFixedHeight).Default(false);
  // fpNever is ordinal 0 of TFitToPage's five names.
  b.Property(u"FitToPage", &C::FitToPage, &C::SetFitToPage).Default(TFitToPage::fpNever);
  b.Property(u"NoAutoSize", &C::NoAutoSize, &C::SetNoAutoSize).Default(false);
  b.Property(u"NoAutoSizeRow", &C::NoAutoSizeRow, &C::SetNoAutoSizeRow).Default(false);
  b.Property(u"PrintGraphics", &C::PrintGraphics, &C::SetPrintGraphics).Default(false);
  // UseDisplayFont and Centered are the only booleans in this class declared true.
  b.Property(u"UseDisplayFont", &C::UseDisplayFont, &C::SetUseDisplayFont).Default(true);
  b.Property(u"UseDefaultOrientation", &C::UseDefaultOrientation, &C::SetUseDefaultOrientation).Default(false);
  b.Property(u"DateFormat", &C::DateFormat, &C::SetDateFormat);
  b.Property(u"PageNumSep", &C::PageNumSep, &C::SetPageNumSep);
  b.Property(u"PagePrefix", &C::PagePrefix, &C::SetPagePrefix);
  b.Property(u"PageSuffix", &C::PageSuffix, &C::SetPageSuffix);
  b.Property(u"TitleText", &C::TitleText, &C::SetTitleText);
  b.Property(u"JobName", &C::JobName, &C::SetJobName);
}

// Publishes the sort settings' scalar part; PublishSortSettings adds the four glyph properties.
// Column declares -1 while Row declares 0. IndexColor declares clYellow, and the four header
// colors at the end all declare clNone.
void PublishMacros_TSortSettings(TClassBuilder<TSortSettings>& b) {
  using C = TSortSettings;
  (void)b;
  b.Property(u"Show", &C::Show, &C::SetShow).Default(false);
  b.Property(u"IndexShow", &C::IndexShow, &C::SetIndexShow).Default(false);
  b.Property(u"IndexColor", &C::IndexColor, &C::SetIndexColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clYellow));
  b.Property(u"Full", &C::Full, &C::SetFull).Default(true);
  b.Property(u"SingleColumn", &C::SingleColumn, &C::SetSingleColumn).Default(false);
  b.Property(u"IgnoreBlanks", &C::IgnoreBlanks, &C::SetIgnoreBlanks).Default(false);
  // blFirst is ordinal 0 of TSortBlankPosition.
  b.Property(u"BlankPos", &C::BlankPos, &C::SetBlankPos).Default(TSortBlankPosition::blFirst);
  b.Property(u"AutoFormat", &C::AutoFormat, &C::SetAutoFormat).Default(true);
  // Direction and InitSortDirection both declare sdAscending, ordinal 0 of TSortDirection.
  // TSearchDirection's sdTopBottom further down belongs to a different enumeration with its own
  // list.
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(TSortDirection::sdAscending);
  b.Property(u"InitSortDirection", &C::InitSortDirection, &C::SetInitSortDirection).Default(TSortDirection::sdAscending);
  b.Property(u"Column", &C::Column, &C::SetColumn).Default(-1);
  b.Property(u"Row", &C::Row, &C::SetRow).Default(0);
  b.Property(u"FixedCols", &C::FixedCols, &C::SetFixedCols).Default(false);
  b.Property(u"NormalCellsOnly", &C::NormalCellsOnly, &C::SetNormalCellsOnly).Default(false);
  b.Property(u"AutoColumnMerge", &C::AutoColumnMerge, &C::SetAutoColumnMerge).Default(false);
  b.Property(u"UndoSort", &C::UndoSort, &C::SetUndoSort).Default(false);
  b.Property(u"AutoSortForGrouping", &C::AutoSortForGrouping, &C::SetAutoSortForGrouping).Default(true);
  b.Property(u"SortOnVirtualCells", &C::SortOnVirtualCells, &C::SetSortOnVirtualCells).Default(true);
  b.Property(u"IgnoreCase", &C::IgnoreCase, &C::SetIgnoreCase).Default(false);
  b.Property(u"HeaderColor", &C::HeaderColor, &C::SetHeaderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderColorTo", &C::HeaderColorTo, &C::SetHeaderColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderMirrorColor", &C::HeaderMirrorColor, &C::SetHeaderMirrorColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderMirrorColorTo", &C::HeaderMirrorColorTo, &C::SetHeaderMirrorColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
}

// Publishes the control look's scalar part: sizes, ControlStyle, colors and flags, then fourteen
// fixed-cell gradient colors, all declared clNone. PublishControlLook adds the four glyphs and the
// drop-down header and footer.
void PublishMacros_TControlLook(TClassBuilder<TControlLook>& b) {
  using C = TControlLook;
  (void)b;
  b.Property(u"CheckSize", &C::CheckSize, &C::SetCheckSize).Default(15);
  b.Property(u"RadioSize", &C::RadioSize, &C::SetRadioSize).Default(10);
  // ControlStyle uses the hand-built type info named TControlStyle. csTheme is the last of its
  // seven names, ordinal 6.
  b.Property(u"ControlStyle", &C::ControlStyle, &C::SetControlStyle).Default(TGridControlStyle::csTheme);
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlack));
  b.Property(u"CommentColor", &C::CommentColor, &C::SetCommentColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clRed));
  b.Property(u"FlatButton", &C::FlatButton, &C::SetFlatButton).Default(false);
  b.Property(u"NoDisabledCheckRadioLook", &C::NoDisabledCheckRadioLook, &C::SetNoDisabledCheckRadioLook).Default(false);
  b.Property(u"NoDisabledButtonLook", &C::NoDisabledButtonLook, &C::SetNoDisabledButtonLook).Default(false);
  b.Property(u"ProgressXP", &C::ProgressXP, &C::SetProgressXP).Default(false);
  // ProgressMarginX and ProgressMarginY both declare 2.
  b.Property(u"ProgressMarginX", &C::ProgressMarginX, &C::SetProgressMarginX).Default(2);
  b.Property(u"ProgressMarginY", &C::ProgressMarginY, &C::SetProgressMarginY).Default(2);
  b.Property(u"ProgressBorderColor", &C::ProgressBorderColor, &C::SetProgressBorderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clGray));
  b.Property(u"DropDownAlwaysVisible", &C::DropDownAlwaysVisible, &C::SetDropDownAlwaysVisible).Default(false);
  b.Property(u"SpinButtonsAlwaysVisible", &C::SpinButtonsAlwaysVisible, &C::SetSpinButtonsAlwaysVisible).Default(false);
  b.Property(u"FixedDropDownButton", &C::FixedDropDownButton, &C::SetFixedDropDownButton).Default(false);
  b.Property(u"CheckAlwaysActive", &C::CheckAlwaysActive, &C::SetCheckAlwaysActive).Default(false);
  b.Property(u"RadioAlwaysActive", &C::RadioAlwaysActive, &C::SetRadioAlwaysActive).Default(false);
  b.Property(u"FixedGradientFrom", &C::FixedGradientFrom, &C::SetFixedGradientFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientTo", &C::FixedGradientTo, &C::SetFixedGradientTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientMirrorFrom", &C::FixedGradientMirrorFrom, &C::SetFixedGradientMirrorFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientMirrorTo", &C::FixedGradientMirrorTo, &C::SetFixedGradientMirrorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientHoverFrom", &C::FixedGradientHoverFrom, &C::SetFixedGradientHoverFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientHoverTo", &C::FixedGradientHoverTo, &C::SetFixedGradientHoverTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientHoverMirrorFrom", &C::FixedGradientHoverMirrorFrom, &C::SetFixedGradientHoverMirrorFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientHoverMirrorTo", &C::FixedGradientHoverMirrorTo, &C::SetFixedGradientHoverMirrorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientHoverBorder", &C::FixedGradientHoverBorder, &C::SetFixedGradientHoverBorder).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientDownFrom", &C::FixedGradientDownFrom, &C::SetFixedGradientDownFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientDownTo", &C::FixedGradientDownTo, &C::SetFixedGradientDownTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientDownMirrorFrom", &C::FixedGradientDownMirrorFrom, &C::SetFixedGradientDownMirrorFrom).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientDownMirrorTo", &C::FixedGradientDownMirrorTo, &C::SetFixedGradientDownMirrorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"FixedGradientDownBorder", &C::FixedGradientDownBorder, &C::SetFixedGradientDownBorder).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
}

// Publishes the grouping settings. The header and the summary each get a merge flag, three colors
// declared clNone, a line or underline flag, a line color declared clBlue and a line width
// declared 2. GroupCountFormat alone declares no default.
void PublishMacros_TGrouping(TClassBuilder<TGrouping>& b) {
  using C = TGrouping;
  (void)b;
  b.Property(u"MergeHeader", &C::MergeHeader, &C::SetMergeHeader).Default(false);
  b.Property(u"MergeSummary", &C::MergeSummary, &C::SetMergeSummary).Default(false);
  b.Property(u"HeaderColor", &C::HeaderColor, &C::SetHeaderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderColorTo", &C::HeaderColorTo, &C::SetHeaderColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderTextColor", &C::HeaderTextColor, &C::SetHeaderTextColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"HeaderUnderline", &C::HeaderUnderline, &C::SetHeaderUnderline).Default(false);
  b.Property(u"HeaderLineColor", &C::HeaderLineColor, &C::SetHeaderLineColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlue));
  b.Property(u"HeaderLineWidth", &C::HeaderLineWidth, &C::SetHeaderLineWidth).Default(2);
  b.Property(u"Summary", &C::Summary, &C::SetSummary).Default(false);
  b.Property(u"SummaryColor", &C::SummaryColor, &C::SetSummaryColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"SummaryColorTo", &C::SummaryColorTo, &C::SetSummaryColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"SummaryTextColor", &C::SummaryTextColor, &C::SetSummaryTextColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"SummaryLine", &C::SummaryLine, &C::SetSummaryLine).Default(false);
  b.Property(u"SummaryLineColor", &C::SummaryLineColor, &C::SetSummaryLineColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlue));
  b.Property(u"SummaryLineWidth", &C::SummaryLineWidth, &C::SetSummaryLineWidth).Default(2);
  b.Property(u"ShowGroupCount", &C::ShowGroupCount, &C::SetShowGroupCount).Default(false);
  b.Property(u"GroupCountFormat", &C::GroupCountFormat, &C::SetGroupCountFormat);
}

// Publishes the drag-and-drop switches. OleAcceptText, OleAcceptFiles, OleAcceptURLs and ShowCells
// declare true; the other eight booleans declare false.
void PublishMacros_TDragDropSettings(TClassBuilder<TDragDropSettings>& b) {
  using C = TDragDropSettings;
  (void)b;
  b.Property(u"OleDropTarget", &C::OleDropTarget, &C::SetOleDropTarget).Default(false);
  b.Property(u"OleDropSource", &C::OleDropSource, &C::SetOleDropSource).Default(false);
  b.Property(u"OleAcceptText", &C::OleAcceptText, &C::SetOleAcceptText).Default(true);
  b.Property(u"OleAcceptFiles", &C::OleAcceptFiles, &C::SetOleAcceptFiles).Default(true);
  b.Property(u"OleAcceptURLs", &C::OleAcceptURLs, &C::SetOleAcceptURLs).Default(true);
  b.Property(u"OleDropRTF", &C::OleDropRTF, &C::SetOleDropRTF).Default(false);
  b.Property(u"OleCopyAlways", &C::OleCopyAlways, &C::SetOleCopyAlways).Default(false);
  b.Property(u"OleEntireRows", &C::OleEntireRows, &C::SetOleEntireRows).Default(false);
  b.Property(u"OleInsertRows", &C::OleInsertRows, &C::SetOleInsertRows).Default(false);
  b.Property(u"OleRemoveRows", &C::OleRemoveRows, &C::SetOleRemoveRows).Default(false);
  b.Property(u"OleColumnDragDrop", &C::OleColumnDragDrop, &C::SetOleColumnDragDrop).Default(false);
  b.Property(u"ShowCells", &C::ShowCells, &C::SetShowCells).Default(true);
}

// TDragScrollDelays publishes only InitialDelay, declared 1000. PublishDragScrollOptions reaches
// this class through the Delays property.
void PublishMacros_TDragScrollDelays(TClassBuilder<TDragScrollDelays>& b) {
  using C = TDragScrollDelays;
  (void)b;
  b.Property(u"InitialDelay", &C::InitialDelay, &C::SetInitialDelay).Default(1000);
}

// Declares TopMargin, BottomMargin and LeftMargin, each as 50. This class is reached through
// TDragScrollOptions' Margins property.
void PublishMacros_TDragScrollMargins(TClassBuilder<TDragScrollMargins>& b) {
  using C = TDragScrollMargins;
  (void)b;
  b.Property(u"TopMargin", &C::TopMargin, &C::SetTopMargin).Default(50);
  b.Property(u"BottomMargin", &C::BottomMargin, &C::SetBottomMargin).Default(50);
  b.Property(u"LeftMargin", &C::LeftMargin, &C::SetLeftMargin).Default(50);
}

// TDragScrollOptions' scalar part is just Active, declared false. Its Delays and Margins objects
// are added by PublishDragScrollOptions.
void PublishMacros_TDragScrollOptions(TClassBuilder<TDragScrollOptions>& b) {
  using C = TDragScrollOptions;
  (void)b;
  b.Property(u"Active", &C::Active, &C::SetActive).Default(false);
}

// Publishes the progress cell look: four completion colors, color pairs for levels 0 to 3, two
// percentage thresholds, a border color and display flags. Level1Perc at 70 and Level2Perc at 90
// are declared in rising order.
void PublishMacros_TGridProgressAppearance(TClassBuilder<TGridProgressAppearance>& b) {
  using C = TGridProgressAppearance;
  (void)b;
  b.Property(u"CompleteColor", &C::CompleteColor, &C::SetCompleteColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clRed));
  b.Property(u"CompleteFontColor", &C::CompleteFontColor, &C::SetCompleteFontColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlue));
  b.Property(u"UnCompleteColor", &C::UnCompleteColor, &C::SetUnCompleteColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"UnCompleteFontColor", &C::UnCompleteFontColor, &C::SetUnCompleteFontColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWindowText));
  // The level colors are integer literals rather than named constants. Like the named ones, they
  // are cast to Integer and reported through the color type.
  b.Property(u"Level0Color", &C::Level0Color, &C::SetLevel0Color).Type(TypeInfoColor()).Default(static_cast<Integer>(0x0000FF00));
  b.Property(u"Level0ColorTo", &C::Level0ColorTo, &C::SetLevel0ColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(0x00E1FFE1));
  b.Property(u"Level1Color", &C::Level1Color, &C::SetLevel1Color).Type(TypeInfoColor()).Default(static_cast<Integer>(0x0000FFFF));
  b.Property(u"Level1ColorTo", &C::Level1ColorTo, &C::SetLevel1ColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(0x00CAFFFF));
  b.Property(u"Level2Color", &C::Level2Color, &C::SetLevel2Color).Type(TypeInfoColor()).Default(static_cast<Integer>(0x0053A9FF));
  b.Property(u"Level2ColorTo", &C::Level2ColorTo, &C::SetLevel2ColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(0x00A8D3FF));
  b.Property(u"Level3Color", &C::Level3Color, &C::SetLevel3Color).Type(TypeInfoColor()).Default(static_cast<Integer>(0x000000FF));
  b.Property(u"Level3ColorTo", &C::Level3ColorTo, &C::SetLevel3ColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(0x00CACAFF));
  b.Property(u"Level1Perc", &C::Level1Perc, &C::SetLevel1Perc).Default(70);
  b.Property(u"Level2Perc", &C::Level2Perc, &C::SetLevel2Perc).Default(90);
  // BorderColor declares the literal 0 rather than a named color.
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(0));
  b.Property(u"ShowBorder", &C::ShowBorder, &C::SetShowBorder).Default(false);
  b.Property(u"Stacked", &C::Stacked, &C::SetStacked).Default(false);
  b.Property(u"ShowPercentage", &C::ShowPercentage, &C::SetShowPercentage).Default(true);
  b.Property(u"CompletionSmooth", &C::CompletionSmooth, &C::SetCompletionSmooth).Default(true);
  b.Property(u"ShowGradient", &C::ShowGradient, &C::SetShowGradient).Default(true);
  // Steps declares 11. It is the only number in this class besides the two percentage thresholds.
  b.Property(u"Steps", &C::Steps, &C::SetSteps).Default(11);
}

// Publishes banding. Active and Print declare false, the primary and secondary colors declare
// clInfoBk and clWindow, and both lengths declare 1.
void PublishMacros_TBands(TClassBuilder<TBands>& b) {
  using C = TBands;
  (void)b;
  b.Property(u"Active", &C::Active, &C::SetActive).Default(false);
  b.Property(u"PrimaryColor", &C::PrimaryColor, &C::SetPrimaryColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clInfoBk));
  b.Property(u"PrimaryLength", &C::PrimaryLength, &C::SetPrimaryLength).Default(1);
  b.Property(u"SecondaryColor", &C::SecondaryColor, &C::SetSecondaryColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWindow));
  b.Property(u"SecondaryLength", &C::SecondaryLength, &C::SetSecondaryLength).Default(1);
  b.Property(u"Print", &C::Print, &C::SetPrint).Default(false);
}

// Publishes the background's scalar part; PublishBackGround adds Bitmap. Display declares bdTile
// and Cells declares bcNormal, each ordinal 0 of its list. The two colors declare clWindow and
// clBtnFace.
void PublishMacros_TBackGround(TClassBuilder<TBackGround>& b) {
  using C = TBackGround;
  (void)b;
  b.Property(u"Top", &C::Top, &C::SetTop).Default(0);
  b.Property(u"Left", &C::Left, &C::SetLeft).Default(0);
  b.Property(u"Display", &C::Display, &C::SetDisplay).Default(TBackGroundDisplay::bdTile);
  b.Property(u"Cells", &C::Cells, &C::SetCells).Default(TBackGroundCells::bcNormal);
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWindow));
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clBtnFace));
}

// Publishes the balloon settings. The three delays all declare -1, and both colors declare clNone.
void PublishMacros_TBalloonSettings(TClassBuilder<TBalloonSettings>& b) {
  using C = TBalloonSettings;
  (void)b;
  b.Property(u"Enable", &C::Enable, &C::SetEnable).Default(false);
  b.Property(u"BackgroundColor", &C::BackgroundColor, &C::SetBackgroundColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"TextColor", &C::TextColor, &C::SetTextColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"InitialDelay", &C::InitialDelay, &C::SetInitialDelay).Default(-1);
  b.Property(u"ReshowDelay", &C::ReshowDelay, &C::SetReshowDelay).Default(-1);
  b.Property(u"AutoHideDelay", &C::AutoHideDelay, &C::SetAutoHideDelay).Default(-1);
}

// TShowModified publishes only Enabled, declared false.
void PublishMacros_TShowModified(TClassBuilder<TShowModified>& b) {
  using C = TShowModified;
  (void)b;
  b.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(false);
}

// Publishes the filter drop-down's scalar part; PublishFilterDropDown adds Font, Glyph and the
// OnChange event. ColumnWidth declares false, and Height and Width both declare 150.
void PublishMacros_TFilterDropDown(TClassBuilder<TFilterDropDown>& b) {
  using C = TFilterDropDown;
  (void)b;
  b.Property(u"AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWindow));
  b.Property(u"ColumnWidth", &C::ColumnWidth, &C::SetColumnWidth).Default(false);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(150);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(150);
}

// Publishes one filter entry, a class registered as a collection item below. Column declares 0,
// CaseSensitive declares true, and Data declares fcVirtual, ordinal 0 of TFilterCells. Condition,
// Prefix and Suffix declare no default.
void PublishMacros_TFilterData(TClassBuilder<TFilterData>& b) {
  using C = TFilterData;
  (void)b;
  b.Property(u"Column", &C::Column, &C::SetColumn).Default(0);
  b.Property(u"CaseSensitive", &C::CaseSensitive, &C::SetCaseSensitive).Default(true);
  b.Property(u"Data", &C::Data, &C::SetData).Default(TFilterCells::fcVirtual);
  b.Property(u"Condition", &C::Condition, &C::SetCondition);
  b.Property(u"Prefix", &C::Prefix, &C::SetPrefix);
  b.Property(u"Suffix", &C::Suffix, &C::SetSuffix);
}

// Publishes a TGridItem's three numeric properties, each declared 0. PublishGridItem adds Items.
void PublishMacros_TGridItem(TClassBuilder<TGridItem>& b) {
  using C = TGridItem;
  (void)b;
  b.Property(u"Idx", &C::Idx, &C::SetIdx).Default(0);
  b.Property(u"Height", &C::Height, &C::SetHeight).Default(0);
  b.Property(u"Level", &C::Level, &C::SetLevel).Default(0);
}

// Publishes the floating footer's scalar part; PublishFloatingFooter adds OnCalcFooter.
// FooterStyle declares fsFixedLastRow, ordinal 0, and CalculateHiddenRows is the only boolean
// declared true.
void PublishMacros_TFloatingFooter(TClassBuilder<TFloatingFooter>& b) {
  using C = TFloatingFooter;
  (void)b;
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(false);
  b.Property(u"FooterStyle", &C::FooterStyle, &C::SetFooterStyle).Default(TFooterStyle::fsFixedLastRow);
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBtnFace));
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  // Column declares 0, and CustomTemplate on the next line declares no default.
  b.Property(u"Column", &C::Column, &C::SetColumn).Default(0);
  b.Property(u"CustomTemplate", &C::CustomTemplate, &C::SetCustomTemplate);
  b.Property(u"ShowHint", &C::ShowHint, &C::SetShowHint).Default(false);
  b.Property(u"CalculateHiddenRows", &C::CalculateHiddenRows, &C::SetCalculateHiddenRows).Default(true);
}

// Publishes the search footer's scalar part; PublishSearchFooter adds Font. The caption and hint
// properties declare no default. The five Show switches and AutoSearch declare true, and
// SearchColumn declares -1.
void PublishMacros_TSearchFooter(TClassBuilder<TSearchFooter>& b) {
  using C = TSearchFooter;
  (void)b;
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(false);
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWhite));
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clBtnFace));
  b.Property(u"FindNextCaption", &C::FindNextCaption, &C::SetFindNextCaption);
  b.Property(u"FindPrevCaption", &C::FindPrevCaption, &C::SetFindPrevCaption);
  b.Property(u"HighLightCaption", &C::HighLightCaption, &C::SetHighLightCaption);
  b.Property(u"MatchCaseCaption", &C::MatchCaseCaption, &C::SetMatchCaseCaption);
  b.Property(u"HintClose", &C::HintClose, &C::SetHintClose);
  b.Property(u"HintFindNext", &C::HintFindNext, &C::SetHintFindNext);
  b.Property(u"HintFindPrev", &C::HintFindPrev, &C::SetHintFindPrev);
  b.Property(u"HintHighlight", &C::HintHighlight, &C::SetHintHighlight);
  b.Property(u"ShowClose", &C::ShowClose, &C::SetShowClose).Default(true);
  b.Property(u"ShowFindNext", &C::ShowFindNext, &C::SetShowFindNext).Default(true);
  b.Property(u"ShowFindPrev", &C::ShowFindPrev, &C::SetShowFindPrev).Default(true);
  b.Property(u"ShowHighLight", &C::ShowHighLight, &C::SetShowHighLight).Default(true);
  b.Property(u"ShowMatchCase", &C::ShowMatchCase, &C::SetShowMatchCase).Default(true);
  b.Property(u"AutoSearch", &C::AutoSearch, &C::SetAutoSearch).Default(true);
  b.Property(u"SearchActiveColumnOnly", &C::SearchActiveColumnOnly, &C::SetSearchActiveColumnOnly).Default(false);
  b.Property(u"SearchMatchStart", &C::SearchMatchStart, &C::SetSearchMatchStart).Default(false);
  b.Property(u"SearchFixedCells", &C::SearchFixedCells, &C::SetSearchFixedCells).Default(false);
  b.Property(u"SearchHiddenRows", &C::SearchHiddenRows, &C::SetSearchHiddenRows).Default(false);
  b.Property(u"SearchColumn", &C::SearchColumn, &C::SetSearchColumn).Default(-1);
  // sdTopBottom is ordinal 0 of TSearchDirection.
  b.Property(u"SearchDirection", &C::SearchDirection, &C::SetSearchDirection).Default(TSearchDirection::sdTopBottom);
}

// Publishes the grid's scalar properties and most of its interaction events in groups, naming
// event signatures along the way, some by direct RegisterEventTypeName calls and others through
// nameOnce. PublishGrid calls it first, then adds settings objects, counts, looks and the
// remaining events.
void PublishMacros_TVynStringGrid(TClassBuilder<TVynStringGrid>& b) {
  using C = TVynStringGrid;
  (void)b;
  // HintColor declares clInfoBk, the same named color that TBands declares for PrimaryColor.
  b.Property(u"HintColor", &C::HintColor, &C::SetHintColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clInfoBk));
  b.Property(u"HintShowCells", &C::HintShowCells, &C::SetHintShowCells).Default(false);
  b.Property(u"HintShowLargeText", &C::HintShowLargeText, &C::SetHintShowLargeText).Default(false);
  b.Property(u"HintShowSizing", &C::HintShowSizing, &C::SetHintShowSizing).Default(false);
  b.Property(u"HTMLHint", &C::HTMLHint, &C::SetHTMLHint).Default(false);
  b.Property(u"OemConvert", &C::OemConvert, &C::SetOemConvert).Default(false);
  b.Property(u"AnchorHint", &C::AnchorHint, &C::SetAnchorHint).Default(false);
  b.Property(u"ActiveCellShow", &C::ActiveCellShow, &C::SetActiveCellShow).Default(false);
  b.Property(u"ActiveCellColor", &C::ActiveCellColor, &C::SetActiveCellColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clGray));
  b.Property(u"ActiveCellColorTo", &C::ActiveCellColorTo, &C::SetActiveCellColorTo).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  b.Property(u"AutoNumAlign", &C::AutoNumAlign, &C::SetAutoNumAlign).Default(false);
  b.Property(u"AutoThemeAdapt", &C::AutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
  b.Property(u"AutoFilterUpdate", &C::AutoFilterUpdate, &C::SetAutoFilterUpdate).Default(true);
  b.Property(u"DefaultEditor", &C::DefaultEditor, &C::SetDefaultEditor).Default(TEditorType::edNormal);
  b.Property(u"EditWithTags", &C::EditWithTags, &C::SetEditWithTags).Default(false);
  b.Property(u"EnableBlink", &C::EnableBlink, &C::SetEnableBlink).Default(false);
  b.Property(u"EnableHTML", &C::EnableHTML, &C::SetEnableHTML).Default(true);
  b.Property(u"EnableWheel", &C::EnableWheel, &C::SetEnableWheel).Default(true);
  b.Property(u"EnhTextSize", &C::EnhTextSize, &C::SetEnhTextSize).Default(false);
  b.Property(u"EnhRowColMove", &C::EnhRowColMove, &C::SetEnhRowColMove).Default(true);
  b.Property(u"ExcelStyleDecimalSeparator", &C::ExcelStyleDecimalSeparator, &C::SetExcelStyleDecimalSeparator).Default(false);
  b.Property(u"FilterActive", &C::FilterActive, &C::SetFilterActive).Default(false);
  b.Property(u"FilterDropDownAuto", &C::FilterDropDownAuto, &C::SetFilterDropDownAuto).Default(false);
  b.Property(u"FilterDropDownRow", &C::FilterDropDownRow, &C::SetFilterDropDownRow).Default(0);
  b.Property(u"FixedAsButtons", &C::FixedAsButtons, &C::SetFixedAsButtons).Default(false);
  b.Property(u"FixedDropDownMenu", &C::FixedDropDownMenu, &C::SetFixedDropDownMenu);
  b.Property(u"FixedRowAlways", &C::FixedRowAlways, &C::SetFixedRowAlways).Default(false);
  b.Property(u"FixedColAlways", &C::FixedColAlways, &C::SetFixedColAlways).Default(false);
  b.Property(u"GridImages", &C::GridImages, &C::SetGridImages);
  b.Property(u"HideFocusRect", &C::HideFocusRect, &C::SetHideFocusRect).Default(false);
  b.Property(u"Hovering", &C::Hovering, &C::SetHovering).Default(false);
  // hfNone is ordinal 0 of THoverFixedCells.
  b.Property(u"HoverFixedCells", &C::HoverFixedCells, &C::SetHoverFixedCells).Default(THoverFixedCells::hfNone);
  // ipVertical is ordinal 0 of TIntelliPan, while ipNone sits at ordinal 3, so the declared
  // default is not the None value.
  b.Property(u"IntelliPan", &C::IntelliPan, &C::SetIntelliPan).Default(TIntelliPan::ipVertical);
  b.Property(u"IntelliZoom", &C::IntelliZoom, &C::SetIntelliZoom).Default(true);
  // ieWarning is ordinal 2 of TInvalidEntryIcon (ieNone 0, ieInfo 1), so the declared default is
  // not ieNone.
  b.Property(u"InvalidEntryIcon", &C::InvalidEntryIcon, &C::SetInvalidEntryIcon).Default(TInvalidEntryIcon::ieWarning);
  // glXP is ordinal 4 of TGridLook's ten names, which run from glStandard at 0 to glCustom at 9.
  b.Property(u"Look", &C::Look, &C::SetLook).Default(TGridLook::glXP);
  b.Property(u"Lookup", &C::Lookup, &C::SetLookup).Default(false);
  b.Property(u"LookupCaseSensitive", &C::LookupCaseSensitive, &C::SetLookupCaseSensitive).Default(false);
  b.Property(u"LookupHistory", &C::LookupHistory, &C::SetLookupHistory).Default(false);
  // MaxComboLength declares 0, as does MaxEditLength in PublishGrid.
  b.Property(u"MaxComboLength", &C::MaxComboLength, &C::SetMaxComboLength).Default(0);
  b.Property(u"MultilineCells", &C::MultilineCells, &C::SetMultilineCells).Default(false);
  b.Property(u"ScrollType", &C::ScrollType, &C::SetScrollType).Default(TScrollType::ssNormal);
  b.Property(u"ScrollColor", &C::ScrollColor, &C::SetScrollColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clNone));
  // ScrollWidth declares 17. ScrollType's ssNormal and ScrollHints' shNone are each ordinal 0 of
  // their lists.
  b.Property(u"ScrollWidth", &C::ScrollWidth, &C::SetScrollWidth).Default(17);
  b.Property(u"ScrollProportional", &C::ScrollProportional, &C::SetScrollProportional).Default(false);
  b.Property(u"ScrollSynch", &C::ScrollSynch, &C::SetScrollSynch).Default(false);
  b.Property(u"ScrollHints", &C::ScrollHints, &C::SetScrollHints).Default(TScrollHintType::shNone);
  b.Property(u"SelectionRTFKeep", &C::SelectionRTFKeep, &C::SetSelectionRTFKeep).Default(false);
  b.Property(u"SizeWithForm", &C::SizeWithForm, &C::SetSizeWithForm).Default(false);
  b.Property(u"URLColor", &C::URLColor, &C::SetURLColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBlue));
  b.Property(u"URLShow", &C::URLShow, &C::SetURLShow).Default(false);
  b.Property(u"URLShowInText", &C::URLShowInText, &C::SetURLShowInText).Default(false);
  b.Property(u"URLFull", &C::URLFull, &C::SetURLFull).Default(false);
  b.Property(u"URLEdit", &C::URLEdit, &C::SetURLEdit).Default(false);
  // The five properties from FilterDropDownClear to ValidChars declare no default.
  b.Property(u"FilterDropDownClear", &C::FilterDropDownClear, &C::SetFilterDropDownClear);
  b.Property(u"FloatFormat", &C::FloatFormat, &C::SetFloatFormat);
  b.Property(u"InvalidEntryTitle", &C::InvalidEntryTitle, &C::SetInvalidEntryTitle);
  b.Property(u"InvalidEntryText", &C::InvalidEntryText, &C::SetInvalidEntryText);
  b.Property(u"ValidChars", &C::ValidChars, &C::SetValidChars);
  // The key handling's.
  b.Event(u"OnCanDeleteRow", &C::OnCanDeleteRow);
  // Mouse movement: the fixed cells' drop-down, anchors and sizing progress.
  b.Event(u"OnFixedDropDownClick", &C::OnFixedDropDownClick);
  // The anchor and sizing events are published first, and their type names are set right after.
  // These direct calls do not look at any name the signature may already have.
  b.Event(u"OnAnchorEnter", &C::OnAnchorEnter);
  b.Event(u"OnAnchorExit", &C::OnAnchorExit);
  b.Event(u"OnAnchorHint", &C::OnAnchorHint);
  b.Event(u"OnColumnSizing", &C::OnColumnSizing);
  b.Event(u"OnRowSizing", &C::OnRowSizing);
  // Each name is keyed by the signature object that StaticSignature returns. Event types with the
  // same signature therefore share one entry and report one name.
  RegisterEventTypeName(TFixedDropDownClickEvent::StaticSignature(), u"TFixedDropDownClickEvent");
  RegisterEventTypeName(TAnchorEvent::StaticSignature(), u"TAnchorEvent");
  RegisterEventTypeName(TAnchorHintEvent::StaticSignature(), u"TAnchorHintEvent");
  RegisterEventTypeName(TColumnSizingEvent::StaticSignature(), u"TColumnSizingEvent");
  RegisterEventTypeName(TRowSizingEvent::StaticSignature(), u"TRowSizingEvent");
  // Scrolling, sizing, the wheel and zoom.
  b.Event(u"OnScrollHint", &C::OnScrollHint);
  b.Event(u"OnScrollCell", &C::OnScrollCell);
  b.Event(u"OnDragScroll", &C::OnDragScroll);
  b.Event(u"OnEndColumnSize", &C::OnEndColumnSize);
  // Three names cover the four events above; OnEndColumnSize's event type gets no name in this
  // block.
  RegisterEventTypeName(TScrollHintEvent::StaticSignature(), u"TScrollHintEvent");
  RegisterEventTypeName(TScrollCellEvent::StaticSignature(), u"TScrollCellEvent");
  RegisterEventTypeName(TDragScrollEvent::StaticSignature(), u"TDragScrollEvent");
  // Mouse buttons: the events of presses, releases and the click-sort.
  b.Event(u"OnCanClickCell", &C::OnCanClickCell);
  // The node, radio, check box and button events follow. Of their types, only the four passed to
  // nameOnce below are named in this function.
  b.Event(u"OnBeforeExpandNode", &C::OnBeforeExpandNode);
  b.Event(u"OnBeforeContractNode", &C::OnBeforeContractNode);
  b.Event(u"OnExpandNode", &C::OnExpandNode);
  b.Event(u"OnContractNode", &C::OnContractNode);
  b.Event(u"OnRadioClick", &C::OnRadioClick);
  b.Event(u"OnRadioButtonClick", &C::OnRadioButtonClick);
  b.Event(u"OnCheckBoxClick", &C::OnCheckBoxClick);
  b.Event(u"OnCheckBoxMouseUp", &C::OnCheckBoxMouseUp);
  b.Event(u"OnRadioMouseUp", &C::OnRadioMouseUp);
  b.Event(u"OnButtonClick", &C::OnButtonClick);
  b.Event(u"OnControlClick", &C::OnControlClick);
  b.Event(u"OnAnchorClick", &C::OnAnchorClick);
  b.Event(u"OnSelectionResize", &C::OnSelectionResize);
  b.Event(u"OnSelectionResized", &C::OnSelectionResized);
  b.Event(u"OnCanSort", &C::OnCanSort);
  b.Event(u"OnClickSort", &C::OnClickSort);
  // Types whose signature another type already names keep that name.
  auto nameOnce = [](const TMethodSignature* sig, const String& name) {
    // EventTypeName reports u"TMethod" for a signature with no name of its own, so the lambda
    // names a signature only while nothing has named it. Later nameOnce calls on the same
    // signature do nothing.
    if (EventTypeName(sig) == u"TMethod") RegisterEventTypeName(sig, name);
  };
  // Each of these four is named only if no earlier registration has named its signature. Otherwise
  // its events keep reporting the earlier name.
  nameOnce(TControlClickEvent::StaticSignature(), u"TControlClickEvent");
  nameOnce(TAnchorClickEvent::StaticSignature(), u"TAnchorClickEvent");
  nameOnce(TSelectionResizeEvent::StaticSignature(), u"TSelectionResizeEvent");
  nameOnce(TRadioClickEvent::StaticSignature(), u"TRadioClickEvent");
  // Double and right clicks, moved rows and columns, drags and move feedback.
  b.Event(u"OnRightClickCell", &C::OnRightClickCell);
  // The OLE drag and move events are published without any type naming in this function.
  b.Event(u"OnOleDrag", &C::OnOleDrag);
  b.Event(u"OnOleDragStart", &C::OnOleDragStart);
  b.Event(u"OnOleDragStop", &C::OnOleDragStop);
  b.Event(u"OnColumnMove", &C::OnColumnMove);
  b.Event(u"OnRowMove", &C::OnRowMove);
  b.Event(u"OnColumnMoving", &C::OnColumnMoving);
  b.Event(u"OnRowMoving", &C::OnRowMoving);
  // Services, clipboard: the paste events of cells in the encoded wide form.
  b.Event(u"OnClipboardBeforePasteWideCell", &C::OnClipboardBeforePasteWideCell);
  b.Event(u"OnClipboardAfterPasteWideCell", &C::OnClipboardAfterPasteWideCell);
  // Filtering and searching.
  nameOnce(TCustomFilterEvent::StaticSignature(), u"TCustomFilterEvent");
  nameOnce(TFilterProgressEvent::StaticSignature(), u"TFilterProgressEvent");
  nameOnce(TFilterSelectEvent::StaticSignature(), u"TFilterSelectEvent");
  nameOnce(TSearchEditChangeEvent::StaticSignature(), u"TSearchEditChangeEvent");
  b.Event(u"OnCustomFilter", &C::OnCustomFilter);
  b.Event(u"OnFilterProgress", &C::OnFilterProgress);
  b.Event(u"OnFilterSelect", &C::OnFilterSelect);
  b.Event(u"OnSearchEditChange", &C::OnSearchEditChange);
  b.Event(u"OnSearchFooterClose", &C::OnSearchFooterClose);
}


// Builds TCellNode's class info: first the scalar properties from PublishMacros_TCellNode, then
// the expand and contract glyphs. IMPLEMENT_CLASS_WITH passes this function for TCellNode.
void PublishCellNode(TClassInfo& ci) {
  TClassBuilder<TCellNode> b(ci);
  PublishMacros_TCellNode(b);
  b.Property(u"ExpandGlyph", &TCellNode::ExpandGlyph, &TCellNode::SetExpandGlyph);
  b.Property(u"ContractGlyph", &TCellNode::ContractGlyph, &TCellNode::SetContractGlyph);
}

// Same two-step shape for TPrintSettings: scalar properties with their defaults first, then
// TitleLines and the four fonts.
void PublishPrintSettings(TClassInfo& ci) {
  using C = TPrintSettings;
  TClassBuilder<C> b(ci);
  PublishMacros_TPrintSettings(b);
  b.Property(u"TitleLines", &C::TitleLines, &C::SetTitleLines);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"FixedFont", &C::FixedFont, &C::SetFixedFont);
  b.Property(u"HeaderFont", &C::HeaderFont, &C::SetHeaderFont);
  b.Property(u"FooterFont", &C::FooterFont, &C::SetFooterFont);
}

// Adds the up and down glyphs, and their index variants, after the sort settings' scalar part.
void PublishSortSettings(TClassInfo& ci) {
  using C = TSortSettings;
  TClassBuilder<C> b(ci);
  PublishMacros_TSortSettings(b);
  b.Property(u"UpGlyph", &C::UpGlyph, &C::SetUpGlyph);
  b.Property(u"DownGlyph", &C::DownGlyph, &C::SetDownGlyph);
  b.Property(u"IndexUpGlyph", &C::IndexUpGlyph, &C::SetIndexUpGlyph);
  b.Property(u"IndexDownGlyph", &C::IndexDownGlyph, &C::SetIndexDownGlyph);
}

// Publishes ControlLook: the scalar part first, then the check and radio glyphs, and last the
// drop-down header and footer objects.
void PublishControlLook(TClassInfo& ci) {
  using C = TControlLook;
  TClassBuilder<C> b(ci);
  PublishMacros_TControlLook(b);
  b.Property(u"CheckedGlyph", &C::CheckedGlyph, &C::SetCheckedGlyph);
  b.Property(u"UnCheckedGlyph", &C::UnCheckedGlyph, &C::SetUnCheckedGlyph);
  b.Property(u"RadioOnGlyph", &C::RadioOnGlyph, &C::SetRadioOnGlyph);
  b.Property(u"RadioOffGlyph", &C::RadioOffGlyph, &C::SetRadioOffGlyph);
  // Typed as TPersistent here: their properties come from the objects' own
  // classes (gridlib/editors).
  b.Property(u"DropDownHeader", &C::DropDownHeader, &C::SetDropDownHeader);
  b.Property(u"DropDownFooter", &C::DropDownFooter, &C::SetDropDownFooter);
}

// Delays and Margins are nested settings objects. Their classes, TDragScrollDelays and
// TDragScrollMargins, are registered below with their own publish functions, and those report
// their properties.
void PublishDragScrollOptions(TClassInfo& ci) {
  using C = TDragScrollOptions;
  TClassBuilder<C> b(ci);
  PublishMacros_TDragScrollOptions(b);
  b.Property(u"Delays", &C::Delays, &C::SetDelays);
  b.Property(u"Margins", &C::Margins, &C::SetMargins);
}

// Adds Bitmap, which declares no default, after the background's scalar part.
void PublishBackGround(TClassInfo& ci) {
  TClassBuilder<TBackGround> b(ci);
  PublishMacros_TBackGround(b);
  b.Property(u"Bitmap", &TBackGround::Bitmap, &TBackGround::SetBitmap);
}

// Besides Font and Glyph, this class also publishes an event, OnChange, so its builder carries
// both properties and events.
void PublishFilterDropDown(TClassInfo& ci) {
  using C = TFilterDropDown;
  TClassBuilder<C> b(ci);
  PublishMacros_TFilterDropDown(b);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"Glyph", &C::Glyph, &C::SetGlyph);
  b.Event(u"OnChange", &C::OnChange);
}

// TGridItem is registered as a collection item; this adds its Items property after the three
// numeric ones.
void PublishGridItem(TClassInfo& ci) {
  TClassBuilder<TGridItem> b(ci);
  PublishMacros_TGridItem(b);
  b.Property(u"Items", &TGridItem::Items, &TGridItem::SetItems);
}

// The floating footer's only addition is the OnCalcFooter event. TVynStringGrid publishes an event
// with the same name separately, in PublishGrid.
void PublishFloatingFooter(TClassInfo& ci) {
  TClassBuilder<TFloatingFooter> b(ci);
  PublishMacros_TFloatingFooter(b);
  b.Event(u"OnCalcFooter", &TFloatingFooter::OnCalcFooter);
}

// Adds Font to the search footer's scalar properties.
void PublishSearchFooter(TClassInfo& ci) {
  TClassBuilder<TSearchFooter> b(ci);
  PublishMacros_TSearchFooter(b);
  b.Property(u"Font", &TSearchFooter::Font, &TSearchFooter::SetFont);
}

// Builds the grid's class info. It starts with the scalar properties and interaction events from
// PublishMacros_TVynStringGrid, then adds the settings objects, lists and fonts, counts and sizes,
// and looks, and ends with the remaining events, grouped by the comments below.
void PublishGrid(TClassInfo& ci) {
  using C = TVynStringGrid;
  TClassBuilder<C> b(ci);
  PublishMacros_TVynStringGrid(b);
  // Settings objects.
  b.Property(u"Balloon", &C::Balloon, &C::SetBalloon);
  b.Property(u"Bands", &C::Bands, &C::SetBands);
  b.Property(u"BackGround", &C::BackGround, &C::SetBackGround);
  b.Property(u"CellNode", &C::CellNode, &C::SetCellNode);
  b.Property(u"ColumnSize", &C::ColumnSize, &C::SetColumnSize);
  b.Property(u"ControlLook", &C::ControlLook, &C::SetControlLook);
  b.Property(u"DragDropSettings", &C::DragDropSettings, &C::SetDragDropSettings);
  b.Property(u"DragScrollOptions", &C::DragScrollOptions, &C::SetDragScrollOptions);
  b.Property(u"Filter", &C::Filter, &C::SetFilter);
  b.Property(u"FilterDropDown", &C::FilterDropDown, &C::SetFilterDropDown);
  b.Property(u"FloatingFooter", &C::FloatingFooter, &C::SetFloatingFooter);
  b.Property(u"Grouping", &C::Grouping, &C::SetGrouping);
  b.Property(u"HTMLSettings", &C::HTMLSettings, &C::SetHTMLSettings);
  b.Property(u"MouseActions", &C::MouseActions, &C::SetMouseActions);
  b.Property(u"Navigation", &C::Navigation, &C::SetNavigation);
  b.Property(u"PrintSettings", &C::PrintSettings, &C::SetPrintSettings);
  b.Property(u"ProgressAppearance", &C::ProgressAppearance, &C::SetProgressAppearance);
  b.Property(u"SearchFooter", &C::SearchFooter, &C::SetSearchFooter);
  b.Property(u"ShowModified", &C::ShowModified, &C::SetShowModified);
  b.Property(u"SizeWhileTyping", &C::SizeWhileTyping, &C::SetSizeWhileTyping);
  b.Property(u"SortSettings", &C::SortSettings, &C::SetSortSettings);
  // Lists, fonts, pictures.
  b.Property(u"ColumnHeaders", &C::ColumnHeaders, &C::SetColumnHeaders);
  b.Property(u"RowHeaders", &C::RowHeaders, &C::SetRowHeaders);
  b.Property(u"LookupItems", &C::LookupItems, &C::SetLookupItems);
  b.Property(u"ActiveCellFont", &C::ActiveCellFont, &C::SetActiveCellFont);
  b.Property(u"FixedFont", &C::FixedFont, &C::SetFixedFont);
  b.Property(u"RowIndicator", &C::RowIndicator, &C::SetRowIndicator);
  // Counts and sizes (the grid's writers replace the platform's).
  b.Property(u"ColCount", &C::ColCount, &C::SetColCount).Default(5);
  b.Property(u"RowCount", &C::RowCount, &C::SetRowCount).Default(10);
  b.Property(u"FixedCols", &C::FixedCols, &C::SetFixedCols).Default(1);
  b.Property(u"FixedRows", &C::FixedRows, &C::SetFixedRows).Default(1);
  // DefaultRowHeight declares 22 while FixedRowHeight declares 21, so the two defaults differ by
  // one. FixedColWidth declares 64.
  b.Property(u"DefaultRowHeight", &C::DefaultRowHeight, &C::SetDefaultRowHeight).Default(22);
  b.Property(u"FixedColWidth", &C::FixedColWidth, &C::SetFixedColWidth).Default(64);
  b.Property(u"FixedRowHeight", &C::FixedRowHeight, &C::SetFixedRowHeight).Default(21);
  b.Property(u"FixedFooters", &C::FixedFooters, &C::SetFixedFooters).Default(0);
  b.Property(u"FixedRightCols", &C::FixedRightCols, &C::SetFixedRightCols).Default(0);
  // Looks.
  b.Property(u"SelectionColor", &C::SelectionColor, &C::SetSelectionColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(0xEACAB6));
  // SelectionColor above is the only selection color with a literal default. This one and the two
  // mirror colors declare clNone.
  b.Property(u"SelectionColorTo", &C::SelectionColorTo, &C::SetSelectionColorTo)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clNone));
  b.Property(u"SelectionMirrorColor", &C::SelectionMirrorColor, &C::SetSelectionMirrorColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clNone));
  b.Property(u"SelectionMirrorColorTo", &C::SelectionMirrorColorTo, &C::SetSelectionMirrorColorTo)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clNone));
  // The literal 0 is already an int, so it goes to Default without the Integer cast the other
  // colors use.
  b.Property(u"SelectionTextColor", &C::SelectionTextColor, &C::SetSelectionTextColor)
      .Type(TypeInfoColor())
      .Default(0);
  b.Property(u"SelectionRectangle", &C::SelectionRectangle, &C::SetSelectionRectangle).Default(false);
  b.Property(u"SelectionResizer", &C::SelectionResizer, &C::SetSelectionResizer).Default(false);
  // ShowSelection, ShowDesignHelper and WordWrap are the only booleans in this group declared
  // true.
  b.Property(u"ShowSelection", &C::ShowSelection, &C::SetShowSelection).Default(true);
  b.Property(u"ShowDesignHelper", &C::ShowDesignHelper, &C::SetShowDesignHelper).Default(true);
  b.Property(u"Flat", &C::Flat, &C::SetFlat).Default(false);
  // saNone is ordinal 0 of TScrollBarAlways.
  b.Property(u"ScrollBarAlways", &C::ScrollBarAlways, &C::SetScrollBarAlways).Default(TScrollBarAlways::saNone);
  // The published name is AutoSize, but the setter is SetAutoSizeProp. A value written through the
  // class info therefore goes to that setter, not to any method named SetAutoSize.
  b.Property(u"AutoSize", &C::AutoSize, &C::SetAutoSizeProp).Default(false);
  // vtaTop is written without a type qualifier, unlike the scoped enumerators used elsewhere in
  // the file.
  b.Property(u"VAlignment", &C::VAlignment, &C::SetVAlignment).Default(vtaTop);
  b.Property(u"WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true);
  b.Property(u"MaxEditLength", &C::MaxEditLength, &C::SetMaxEditLength).Default(0);
  b.Property(u"IntegralHeight", &C::IntegralHeight, &C::SetIntegralHeight).Default(false);
  // Cursor's type is given explicitly as a named integer, TCursor, of the otSWord ordinal kind, a
  // signed 16-bit value, instead of being taken from the getter. It declares no default.
  b.Property(u"Cursor", &C::Cursor, &C::SetCursor).Type(NamedIntegerTypeInfo(u"TCursor", TOrdType::otSWord));
  b.Property(u"Version", &C::Version, &C::SetVersion);
  b.Property(u"CellChecker", &C::CellChecker, &C::SetCellChecker);
  // Events.
  PublishInplaceEditEvents(b);
  // PublishInplaceEditEvents has just added the in-place editor's events to this same builder, so
  // they are published before OnGridHint.
  b.Event(u"OnGridHint", &C::OnGridHint);
  b.Event(u"OnGridWideHint", &C::OnGridWideHint);
  b.Event(u"OnGetCellColor", &C::OnGetCellColor);
  b.Event(u"OnGetCellPrintColor", &C::OnGetCellPrintColor);
  b.Event(u"OnGetCellBorder", &C::OnGetCellBorder);
  b.Event(u"OnGetCellPrintBorder", &C::OnGetCellPrintBorder);
  b.Event(u"OnGetAlignment", &C::OnGetAlignment);
  b.Event(u"OnGetFormat", &C::OnGetFormat);
  b.Event(u"OnGetEditorType", &C::OnGetEditorType);
  b.Event(u"OnRowChanging", &C::OnRowChanging);
  b.Event(u"OnColChanging", &C::OnColChanging);
  b.Event(u"OnCellChanging", &C::OnCellChanging);
  b.Event(u"OnGetEditorProp", &C::OnGetEditorProp);
  b.Event(u"OnCustomStrToDate", &C::OnCustomStrToDate);
  b.Event(u"OnColorSelected", &C::OnColorSelected);
  b.Event(u"OnImageSelected", &C::OnImageSelected);
  b.Event(u"OnColorSelect", &C::OnColorSelect);
  b.Event(u"OnImageSelect", &C::OnImageSelect);
  b.Event(u"OnDatePickerCloseUp", &C::OnDatePickerCloseUp);
  b.Event(u"OnDatePickerDropDown", &C::OnDatePickerDropDown);
  b.Event(u"OnHasComboBox", &C::OnHasComboBox);
  b.Event(u"OnHasSpinEdit", &C::OnHasSpinEdit);
  b.Event(u"OnControlComboList", &C::OnControlComboList);
  b.Event(u"OnControlComboSelect", &C::OnControlComboSelect);
  b.Event(u"OnControlEditDone", &C::OnControlEditDone);
  b.Event(u"OnIsFixedCell", &C::OnIsFixedCell);
  b.Event(u"OnCanEditCell", &C::OnCanEditCell);
  b.Event(u"OnIsPasswordCell", &C::OnIsPasswordCell);
  b.Event(u"OnGetWordWrap", &C::OnGetWordWrap);
  b.Event(u"OnGetCheckTrue", &C::OnGetCheckTrue);
  b.Event(u"OnGetCheckFalse", &C::OnGetCheckFalse);
  b.Event(u"OnGetColumnFilter", &C::OnGetColumnFilter);
  b.Event(u"OnSearchFooterAction", &C::OnSearchFooterAction);
  b.Event(u"OnSelectionChanged", &C::OnSelectionChanged);
  b.Event(u"OnFilterDone", &C::OnFilterDone);
  b.Event(u"OnSaveCell", &C::OnSaveCell);
  b.Event(u"OnLoadCell", &C::OnLoadCell);
  b.Event(u"OnFileProgress", &C::OnFileProgress);
  b.Event(u"OnGetFloatFormat", &C::OnGetFloatFormat);
  b.Event(u"OnCalcFooter", &C::OnCalcFooter);
  b.Event(u"OnCellsChanged", &C::OnCellsChanged);
  b.Event(u"OnColumnSize", &C::OnColumnSize);
  b.Event(u"OnRowSize", &C::OnRowSize);
  b.Event(u"OnRichEditSelectionChange", &C::OnRichEditSelectionChange);
  // The cell model's.
  b.Property(u"PictureContainer", &C::PictureContainer, &C::SetPictureContainer);
  b.Event(u"OnCheckBoxChange", &C::OnCheckBoxChange);
  b.Event(u"OnRatingChange", &C::OnRatingChange);
  b.Event(u"OnRowUpdate", &C::OnRowUpdate);
  b.Event(u"OnCanAddRow", &C::OnCanAddRow);
  b.Event(u"OnCanInsertRow", &C::OnCanInsertRow);
  b.Event(u"OnAutoInsertRow", &C::OnAutoInsertRow);
  b.Event(u"OnAutoDeleteRow", &C::OnAutoDeleteRow);
  // The advance after an edit and Tab's.
  b.Event(u"OnAutoAdvance", &C::OnAutoAdvance);
  b.Event(u"OnAutoAddRow", &C::OnAutoAddRow);
  b.Event(u"OnAutoInsertCol", &C::OnAutoInsertCol);
  b.Event(u"OnGroupCalc", &C::OnGroupCalc);
  b.Event(u"OnCustomCompare", &C::OnCustomCompare);
  b.Event(u"OnRawCompare", &C::OnRawCompare);
  b.Event(u"OnUpdateColumnSize", &C::OnUpdateColumnSize);
  b.Event(u"OnClickCell", &C::OnClickCell);
  b.Event(u"OnFooterPaint", &C::OnFooterPaint);
  b.Event(u"OnCreatedFloatingFooter", &C::OnCreatedFloatingFooter);
  b.Event(u"OnCreatedSearchFooter", &C::OnCreatedSearchFooter);
  b.Event(u"OnGetCellGradient", &C::OnGetCellGradient);
  b.Event(u"OnRowDisjunctSelect", &C::OnRowDisjunctSelect);
  b.Event(u"OnRowDisjunctSelected", &C::OnRowDisjunctSelected);
  b.Event(u"OnCustomCellDraw", &C::OnCustomCellDraw);
  // Printing's.
  b.Event(u"OnCustomCellSize", &C::OnCustomCellSize);
  b.Event(u"OnPrintStart", &C::OnPrintStart);
  b.Event(u"OnPrintPage", &C::OnPrintPage);
  b.Event(u"OnPrintNewPage", &C::OnPrintNewPage);
  b.Event(u"OnPrintPageDone", &C::OnPrintPageDone);
  b.Event(u"OnPrintCancel", &C::OnPrintCancel);
  b.Event(u"OnPrintSetColumnWidth", &C::OnPrintSetColumnWidth);
  b.Event(u"OnPrintSetRowHeight", &C::OnPrintSetRowHeight);
  b.Event(u"OnFitToPage", &C::OnFitToPage);
  b.Event(u"OnGetCellBorderProp", &C::OnGetCellBorderProp);
  b.Event(u"OnCellBalloon", &C::OnCellBalloon);
  b.Event(u"OnDateTimeChange", &C::OnDateTimeChange);
  // The editing lifecycle's.
  b.Event(u"OnCellValidate", &C::OnCellValidate);
  b.Event(u"OnCellValidateWide", &C::OnCellValidateWide);
  b.Event(u"OnEditingDone", &C::OnEditingDone);
  b.Event(u"OnEditCellDone", &C::OnEditCellDone);
  b.Event(u"OnEllipsClick", &C::OnEllipsClick);
  b.Event(u"OnSpinClick", &C::OnSpinClick);
  b.Event(u"OnFloatSpinClick", &C::OnFloatSpinClick);
  b.Event(u"OnTimeSpinClick", &C::OnTimeSpinClick);
  b.Event(u"OnDateSpinClick", &C::OnDateSpinClick);
  b.Event(u"OnComboChange", &C::OnComboChange);
  b.Event(u"OnComboObjectChange", &C::OnComboObjectChange);
  b.Event(u"OnComboCloseUp", &C::OnComboCloseUp);
  b.Event(u"OnDropDownHeaderButtonClick", &C::OnDropDownHeaderButtonClick);
  b.Event(u"OnDropDownFooterButtonClick", &C::OnDropDownFooterButtonClick);
}

// Publishes the checker component's five switches directly, without a separate macros function.
// All five declare false.
void PublishCellChecker(TClassInfo& ci) {
  using C = TVynStringGridCheck;
  TClassBuilder<C> b(ci);
  b.Property(u"GotoCell", &C::GotoCell, &C::SetGotoCell).Default(false);
  b.Property(u"AutoCorrect", &C::AutoCorrect, &C::SetAutoCorrect).Default(false);
  b.Property(u"AutoMarkError", &C::AutoMarkError, &C::SetAutoMarkError).Default(false);
  b.Property(u"UseCorrect", &C::UseCorrect, &C::SetUseCorrect).Default(false);
  b.Property(u"UseMarkError", &C::UseMarkError, &C::SetUseMarkError).Default(false);
}

// The fields the binary cell stream writes.
void PublishCellGraphic(TClassInfo& ci) {
  using C = TCellGraphic;
  // None of the cell graphic's properties declares a default, so the class info records a default
  // for none of them.
  TClassBuilder<C> b(ci);
  b.Property(u"CellType", &C::CellType, &C::SetCellType);
  b.Property(u"CellVAlign", &C::CellVAlign, &C::SetCellVAlign);
  b.Property(u"CellHAlign", &C::CellHAlign, &C::SetCellHAlign);
  b.Property(u"CellIndex", &C::CellIndex, &C::SetCellIndex);
  b.Property(u"CellTransparent", &C::CellTransparent, &C::SetCellTransparent);
  b.Property(u"CellCreated", &C::CellCreated, &C::SetCellCreated);
  b.Property(u"CellBoolean", &C::CellBoolean, &C::SetCellBoolean);
  b.Property(u"CellAngle", &C::CellAngle, &C::SetCellAngle);
  b.Property(u"CellValue", &C::CellValue, &C::SetCellValue);
  b.Property(u"CellErrFrom", &C::CellErrFrom, &C::SetCellErrFrom);
  b.Property(u"CellErrLen", &C::CellErrLen, &C::SetCellErrLen);
  b.Property(u"CellText", &C::CellText, &C::SetCellText);
}

// Builds TSizeWhileTyping's class info from its macros function alone. This wrapper and the ones
// down to PublishTFilterData differ only in their class; they give the registration macros below
// the TClassInfo& entry point those macros take.
void PublishTSizeWhileTyping(TClassInfo& ci) {
  TClassBuilder<TSizeWhileTyping> b(ci);
  PublishMacros_TSizeWhileTyping(b);
}
void PublishTMouseActions(TClassInfo& ci) {
  TClassBuilder<TMouseActions> b(ci);
  PublishMacros_TMouseActions(b);
}
void PublishTColumnSize(TClassInfo& ci) {
  TClassBuilder<TColumnSize> b(ci);
  PublishMacros_TColumnSize(b);
}
void PublishTNavigation(TClassInfo& ci) {
  TClassBuilder<TNavigation> b(ci);
  PublishMacros_TNavigation(b);
}
void PublishTHTMLSettings(TClassInfo& ci) {
  TClassBuilder<THTMLSettings> b(ci);
  PublishMacros_THTMLSettings(b);
}
void PublishTGrouping(TClassInfo& ci) {
  TClassBuilder<TGrouping> b(ci);
  PublishMacros_TGrouping(b);
}
void PublishTDragDropSettings(TClassInfo& ci) {
  TClassBuilder<TDragDropSettings> b(ci);
  PublishMacros_TDragDropSettings(b);
}
void PublishTDragScrollDelays(TClassInfo& ci) {
  TClassBuilder<TDragScrollDelays> b(ci);
  PublishMacros_TDragScrollDelays(b);
}
void PublishTDragScrollMargins(TClassInfo& ci) {
  TClassBuilder<TDragScrollMargins> b(ci);
  PublishMacros_TDragScrollMargins(b);
}
void PublishTGridProgressAppearance(TClassInfo& ci) {
  TClassBuilder<TGridProgressAppearance> b(ci);
  PublishMacros_TGridProgressAppearance(b);
}
void PublishTBands(TClassInfo& ci) {
  TClassBuilder<TBands> b(ci);
  PublishMacros_TBands(b);
}
void PublishTBalloonSettings(TClassInfo& ci) {
  TClassBuilder<TBalloonSettings> b(ci);
  PublishMacros_TBalloonSettings(b);
}
void PublishTShowModified(TClassInfo& ci) {
  TClassBuilder<TShowModified> b(ci);
  PublishMacros_TShowModified(b);
}
// TFilterData is registered through IMPLEMENT_COLLECTION_ITEM rather than IMPLEMENT_CLASS_WITH,
// but its publish function has the same shape as the others.
void PublishTFilterData(TClassInfo& ci) {
  TClassBuilder<TFilterData> b(ci);
  PublishMacros_TFilterData(b);
}

}  // namespace


// Each line ties a class to its parent and, where one is given, to its publish function; classes
// registered with plain IMPLEMENT_CLASS get no publish function here. These lines come after the
// anonymous namespace, so the publish functions they name are already declared.
IMPLEMENT_CLASS_WITH(TCellNode, TPersistent, PublishCellNode)
IMPLEMENT_CLASS_WITH(TSizeWhileTyping, TPersistent, PublishTSizeWhileTyping)
IMPLEMENT_CLASS_WITH(TMouseActions, TPersistent, PublishTMouseActions)
IMPLEMENT_CLASS_WITH(TColumnSize, TPersistent, PublishTColumnSize)
IMPLEMENT_CLASS_WITH(TNavigation, TPersistent, PublishTNavigation)
IMPLEMENT_CLASS_WITH(THTMLSettings, TPersistent, PublishTHTMLSettings)
IMPLEMENT_CLASS_WITH(TPrintSettings, TPersistent, PublishPrintSettings)
IMPLEMENT_CLASS_WITH(TSortSettings, TPersistent, PublishSortSettings)
IMPLEMENT_CLASS_WITH(TControlLook, TPersistent, PublishControlLook)
IMPLEMENT_CLASS_WITH(TGrouping, TPersistent, PublishTGrouping)
IMPLEMENT_CLASS_WITH(TDragDropSettings, TPersistent, PublishTDragDropSettings)
IMPLEMENT_CLASS_WITH(TDragScrollDelays, TPersistent, PublishTDragScrollDelays)
IMPLEMENT_CLASS_WITH(TDragScrollMargins, TPersistent, PublishTDragScrollMargins)
IMPLEMENT_CLASS_WITH(TDragScrollOptions, TPersistent, PublishDragScrollOptions)
IMPLEMENT_CLASS_WITH(TGridProgressAppearance, TPersistent, PublishTGridProgressAppearance)
IMPLEMENT_CLASS_WITH(TBands, TPersistent, PublishTBands)
IMPLEMENT_CLASS_WITH(TBackGround, TPersistent, PublishBackGround)
IMPLEMENT_CLASS_WITH(TBalloonSettings, TPersistent, PublishTBalloonSettings)
IMPLEMENT_CLASS_WITH(TShowModified, TPersistent, PublishTShowModified)
IMPLEMENT_CLASS_WITH(TFilterDropDown, TPersistent, PublishFilterDropDown)
IMPLEMENT_COLLECTION_ITEM(TFilterData, TCollectionItem, PublishTFilterData)
IMPLEMENT_CLASS(TFilter, TOwnedCollection)
IMPLEMENT_COLLECTION_ITEM(TGridItem, TCollectionItem, PublishGridItem)
IMPLEMENT_CLASS(TGridChangeNotifier, TComponent)
IMPLEMENT_CLASS_WITH(TFloatingFooter, TPersistent, PublishFloatingFooter)
IMPLEMENT_CLASS_WITH(TSearchFooter, TPersistent, PublishSearchFooter)
IMPLEMENT_CLASS(TFooterPanel, TCustomPanel)
IMPLEMENT_CLASS(TSearchPanel, TCustomPanel)
IMPLEMENT_CLASS(TRetEdit, TEdit)
IMPLEMENT_CLASS_WITH(TVynStringGrid, TBaseGrid, PublishGrid)
IMPLEMENT_CLASS_WITH(TCellGraphic, TPersistent, PublishCellGraphic)
IMPLEMENT_CLASS(TGridItems, TCollection)
IMPLEMENT_CLASS_WITH(TVynStringGridCheck, TComponent, PublishCellChecker)
IMPLEMENT_CLASS(TVynRichEdit, TRichEdit)

void RegisterGridCompanionClasses();

// Registers the grid's classes and event type names. Callers may invoke it any number of times,
// because only the first call does the work.
void RegisterVynGridClasses() {
  // The function-local TRegisterOnce lives for the whole program, so First() can tell the first
  // call apart from every later one.
  static TRegisterOnce once;
  // Every call after the first returns here at once, so repeat calls register nothing below a
  // second time.
  if (!once.First()) return;
  // The base grid classes are registered before TVynStringGrid and the other classes in the list
  // below.
  RegisterBaseGridClasses();
  // Registers TVynStringGrid, its settings and helper classes, and TInterfacedPersistent in a
  // single call, passing each StaticClass() pointer in one braced list.
  RegisterClasses({TVynStringGrid::StaticClass(), TBaseGrid::StaticClass(), TCellProperties::StaticClass(),
                   TVynGridUndoRedo::StaticClass(), TGridChangeNotifier::StaticClass(), TCellNode::StaticClass(),
                   TSizeWhileTyping::StaticClass(), TMouseActions::StaticClass(), TColumnSize::StaticClass(),
                   TNavigation::StaticClass(), THTMLSettings::StaticClass(), TPrintSettings::StaticClass(),
                   TSortSettings::StaticClass(), TControlLook::StaticClass(), TGrouping::StaticClass(),
                   TDragDropSettings::StaticClass(), TDragScrollOptions::StaticClass(),
                   TDragScrollDelays::StaticClass(), TDragScrollMargins::StaticClass(),
                   TGridProgressAppearance::StaticClass(), TBands::StaticClass(), TBackGround::StaticClass(),
                   TBalloonSettings::StaticClass(), TShowModified::StaticClass(), TFilterDropDown::StaticClass(),
                   TFilter::StaticClass(), TFilterData::StaticClass(), TGridItem::StaticClass(),
                   TFloatingFooter::StaticClass(), TSearchFooter::StaticClass(), TFooterPanel::StaticClass(),
                   TSearchPanel::StaticClass(), TRetEdit::StaticClass(), TCellGraphic::StaticClass(), TGridItems::StaticClass(),
                   TInterfacedPersistent::StaticClass(), TVynStringGridCheck::StaticClass(),
                   TVynRichEdit::StaticClass()});
  // The companion classes and then the in-place editor classes follow the grid's own list, in that
  // order.
  RegisterGridCompanionClasses();
  RegisterInplaceEditClasses();
  // From here on, names are set by direct calls, after all the classes above are registered.
  // Unlike nameOnce, these calls do not check for a name the signature may already have.
  RegisterEventTypeName(TGridHintEvent::StaticSignature(), u"TGridHintEvent");
  // The lifecycle's event types whose signature no other type shares (the
  // wide validation's is the same as the plain one's).
  RegisterEventTypeName(TCellValidateEvent::StaticSignature(), u"TCellValidateEvent");
  RegisterEventTypeName(TComboChangeEvent::StaticSignature(), u"TComboChangeEvent");
  RegisterEventTypeName(TComboObjectChangeEvent::StaticSignature(), u"TComboObjectChangeEvent");
  RegisterEventTypeName(TSpinClickEvent::StaticSignature(), u"TSpinClickEvent");
  // A TDateTime is a double: the date-time steps share the float step's
  // signature, and so its name.
  RegisterEventTypeName(TFloatSpinClickEvent::StaticSignature(), u"TFloatSpinClickEvent");
  RegisterEventTypeName(TDropDownButtonClickEvent::StaticSignature(), u"TDropDownButtonClickEvent");
  RegisterEventTypeName(TFooterPaintEvent::StaticSignature(), u"TFooterPaintEvent");
  RegisterEventTypeName(TClickCellEvent::StaticSignature(), u"TClickCellEvent");
  RegisterEventTypeName(TGridWideHintEvent::StaticSignature(), u"TGridWideHintEvent");
  RegisterEventTypeName(TGridColorEvent::StaticSignature(), u"TGridColorEvent");
  RegisterEventTypeName(TGridBorderEvent::StaticSignature(), u"TGridBorderEvent");
  RegisterEventTypeName(TGridAlignEvent::StaticSignature(), u"TGridAlignEvent");
  RegisterEventTypeName(TGridFormatEvent::StaticSignature(), u"TGridFormatEvent");
  RegisterEventTypeName(TGetEditorTypeEvent::StaticSignature(), u"TGetEditorTypeEvent");
  RegisterEventTypeName(THasComboEvent::StaticSignature(), u"THasComboEvent");
  RegisterEventTypeName(TIsFixedCellEvent::StaticSignature(), u"TIsFixedCellEvent");
  RegisterEventTypeName(TWordWrapEvent::StaticSignature(), u"TWordWrapEvent");
  RegisterEventTypeName(TGetCheckEvent::StaticSignature(), u"TGetCheckEvent");
  RegisterEventTypeName(TGetColumnFilterEvent::StaticSignature(), u"TGetColumnFilterEvent");
  RegisterEventTypeName(TSearchFooterActionEvent::StaticSignature(), u"TSearchFooterActionEvent");
  // TSelectionChanged is registered under exactly that name, without the Event suffix the other
  // names carry.
  RegisterEventTypeName(TSelectionChanged::StaticSignature(), u"TSelectionChanged");
  RegisterEventTypeName(TGridProgressEvent::StaticSignature(), u"TGridProgressEvent");
  RegisterEventTypeName(TFloatFormatEvent::StaticSignature(), u"TFloatFormatEvent");
  RegisterEventTypeName(TCalcFooterEvent::StaticSignature(), u"TCalcFooterEvent");
  RegisterEventTypeName(TCellsChangedEvent::StaticSignature(), u"TCellsChangedEvent");
  RegisterEventTypeName(TColumnSizeEvent::StaticSignature(), u"TColumnSizeEvent");
  RegisterEventTypeName(TCheckBoxChangeEvent::StaticSignature(), u"TCheckBoxChangeEvent");
  RegisterEventTypeName(TRatingChangeEvent::StaticSignature(), u"TRatingChangeEvent");
  RegisterEventTypeName(TGroupCalcEvent::StaticSignature(), u"TGroupCalcEvent");
  RegisterEventTypeName(TCustomCompareEvent::StaticSignature(), u"TCustomCompareEvent");
  RegisterEventTypeName(TRawCompareEvent::StaticSignature(), u"TRawCompareEvent");
  RegisterEventTypeName(TUpdateColumnSizeEvent::StaticSignature(), u"TUpdateColumnSizeEvent");
  RegisterEventTypeName(TGridGradientEvent::StaticSignature(), u"TGridGradientEvent");
  RegisterEventTypeName(TRowDisjunctSelectEvent::StaticSignature(), u"TRowDisjunctSelectEvent");
  RegisterEventTypeName(TCustomCellDrawEvent::StaticSignature(), u"TCustomCellDrawEvent");
  RegisterEventTypeName(TGridBorderPropEvent::StaticSignature(), u"TGridBorderPropEvent");
  RegisterEventTypeName(TCellBalloonEvent::StaticSignature(), u"TCellBalloonEvent");
}
