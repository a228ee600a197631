// The grid's accessors of its working state.
#include "gridlib/core/VynGridState.h"

// Gives code outside the class direct access to the grid's working state by returning a reference
// to the object that Grid.FState points to. Writes through that reference change the grid itself.
// Grid.FState must point to a live object when this is called, because it is dereferenced as is.
TVynGridState& GridStateOf(TVynStringGrid& Grid) { return *Grid.FState; }

// The auto-number start, offset and direction are stored and returned exactly as given. The
// setters check no range and do not redraw anything, so a caller who needs the grid repainted must
// arrange that separately.
auto TVynStringGrid::AutoNumberStart() const -> Integer { return St().FAutoNumberStart; }
void TVynStringGrid::SetAutoNumberStart(Integer V) { St().FAutoNumberStart = V; }
auto TVynStringGrid::AutoNumberOffset() const -> Integer { return St().FAutoNumberOffset; }
void TVynStringGrid::SetAutoNumberOffset(Integer V) { St().FAutoNumberOffset = V; }
auto TVynStringGrid::AutoNumberDirection() const -> TSortDirection { return St().FAutoNumberDirection; }
void TVynStringGrid::SetAutoNumberDirection(TSortDirection V) { St().FAutoNumberDirection = V; }
// Like every plain setter in this file, these only assign the new value to the field. A change
// takes effect only where other code reads the field later.
auto TVynStringGrid::ExcelClipboardFormat() const -> bool { return St().FExcelClipboardFormat; }
void TVynStringGrid::SetExcelClipboardFormat(bool V) { St().FExcelClipboardFormat = V; }
auto TVynStringGrid::SizeGrowOnly() const -> bool { return St().FSizeGrowOnly; }
void TVynStringGrid::SetSizeGrowOnly(bool V) { St().FSizeGrowOnly = V; }
// The hint colour and hint switches are independent fields. Setting one never changes another, so
// HTMLHint and the hint-show flags can be combined freely.
auto TVynStringGrid::HintColor() const -> TColor { return St().FHintColor; }
void TVynStringGrid::SetHintColor(TColor V) { St().FHintColor = V; }
auto TVynStringGrid::HintShowCells() const -> bool { return St().FHintShowCells; }
void TVynStringGrid::SetHintShowCells(bool V) { St().FHintShowCells = V; }
auto TVynStringGrid::HintShowLargeText() const -> bool { return St().FHintShowLargeText; }
void TVynStringGrid::SetHintShowLargeText(bool V) { St().FHintShowLargeText = V; }
auto TVynStringGrid::HintShowSizing() const -> bool { return St().FHintShowSizing; }
void TVynStringGrid::SetHintShowSizing(bool V) { St().FHintShowSizing = V; }
auto TVynStringGrid::HTMLHint() const -> bool { return St().FHTMLHint; }
void TVynStringGrid::SetHTMLHint(bool V) { St().FHTMLHint = V; }
auto TVynStringGrid::OemConvert() const -> bool { return St().FOemConvert; }
void TVynStringGrid::SetOemConvert(bool V) { St().FOemConvert = V; }
auto TVynStringGrid::AnchorHint() const -> bool { return St().FAnchorHint; }
void TVynStringGrid::SetAnchorHint(bool V) { St().FAnchorHint = V; }
// The active-cell show flag and its two colours can only be read through these accessors.
auto TVynStringGrid::ActiveCellShow() const -> bool { return St().FActiveCellShow; }
auto TVynStringGrid::ActiveCellColor() const -> TColor { return St().FActiveCellColor; }
auto TVynStringGrid::ActiveCellColorTo() const -> TColor { return St().FActiveCellColorTo; }
auto TVynStringGrid::AutoNumAlign() const -> bool { return St().FAutoNumAlign; }
void TVynStringGrid::SetAutoNumAlign(bool V) { St().FAutoNumAlign = V; }
// AutoThemeAdapt can only be read here, while AutoFilterUpdate below has a setter of its own.
auto TVynStringGrid::AutoThemeAdapt() const -> bool { return St().FAutoThemeAdapt; }
auto TVynStringGrid::AutoFilterUpdate() const -> bool { return St().FAutoFilterUpdate; }
void TVynStringGrid::SetAutoFilterUpdate(bool V) { St().FAutoFilterUpdate = V; }
// The default editor is stored as a TEditorType value without validation.
auto TVynStringGrid::DefaultEditor() const -> TEditorType { return St().FDefaultEditor; }
void TVynStringGrid::SetDefaultEditor(TEditorType V) { St().FDefaultEditor = V; }
auto TVynStringGrid::EditWithTags() const -> bool { return St().FEditWithTags; }
void TVynStringGrid::SetEditWithTags(bool V) { St().FEditWithTags = V; }
// The blink, HTML, wheel, text-size and row/column-move switches are independent booleans, each
// stored as given.
auto TVynStringGrid::EnableBlink() const -> bool { return St().FEnableBlink; }
void TVynStringGrid::SetEnableBlink(bool V) { St().FEnableBlink = V; }
auto TVynStringGrid::EnableHTML() const -> bool { return St().FEnableHTML; }
void TVynStringGrid::SetEnableHTML(bool V) { St().FEnableHTML = V; }
auto TVynStringGrid::EnableWheel() const -> bool { return St().FEnableWheel; }
void TVynStringGrid::SetEnableWheel(bool V) { St().FEnableWheel = V; }
auto TVynStringGrid::EnhTextSize() const -> bool { return St().FEnhTextSize; }
void TVynStringGrid::SetEnhTextSize(bool V) { St().FEnhTextSize = V; }
auto TVynStringGrid::EnhRowColMove() const -> bool { return St().FEnhRowColMove; }
void TVynStringGrid::SetEnhRowColMove(bool V) { St().FEnhRowColMove = V; }
auto TVynStringGrid::ExcelStyleDecimalSeparator() const -> bool { return St().FExcelStyleDecimalSeparator; }
void TVynStringGrid::SetExcelStyleDecimalSeparator(bool V) { St().FExcelStyleDecimalSeparator = V; }
// FilterActive can only be read here.
auto TVynStringGrid::FilterActive() const -> bool { return St().FFilterActive; }
auto TVynStringGrid::FilterDropDownAuto() const -> bool { return St().FFilterDropDownAuto; }
void TVynStringGrid::SetFilterDropDownAuto(bool V) { St().FFilterDropDownAuto = V; }
// String properties are returned by value and taken by const reference. The setter assigns the
// whole string, and an empty string is stored like any other.
String TVynStringGrid::FilterDropDownClear() const { return St().FFilterDropDownClear; }
void TVynStringGrid::SetFilterDropDownClear(const String& V) { St().FFilterDropDownClear = V; }
// The value read here is only changed through SetFilterDropDownRow, which accepts nothing but
// header rows.
auto TVynStringGrid::FilterDropDownRow() const -> Integer { return St().FFilterDropDownRow; }
auto TVynStringGrid::FixedAsButtons() const -> bool { return St().FFixedAsButtons; }
void TVynStringGrid::SetFixedAsButtons(bool V) { St().FFixedAsButtons = V; }
// Returns the stored popup-menu pointer exactly as held. No check is made here for whether a menu
// has been set.
auto TVynStringGrid::FixedDropDownMenu() const -> TPopupMenu* { return St().FFixedDropDownMenu; }
auto TVynStringGrid::FixedRowAlways() const -> bool { return St().FFixedRowAlways; }
void TVynStringGrid::SetFixedRowAlways(bool V) { St().FFixedRowAlways = V; }
auto TVynStringGrid::FixedColAlways() const -> bool { return St().FFixedColAlways; }
void TVynStringGrid::SetFixedColAlways(bool V) { St().FFixedColAlways = V; }
// The float format string is stored verbatim. Nothing here checks that it is a usable format.
String TVynStringGrid::FloatFormat() const { return St().FFloatFormat; }
void TVynStringGrid::SetFloatFormat(const String& V) { St().FFloatFormat = V; }
// Returns the stored image-list pointer exactly as held. This accessor has no setter in this
// class.
auto TVynStringGrid::GridImages() const -> TCustomImageList* { return St().FGridImages; }
auto TVynStringGrid::HideFocusRect() const -> bool { return St().FHideFocusRect; }
void TVynStringGrid::SetHideFocusRect(bool V) { St().FHideFocusRect = V; }
auto TVynStringGrid::Hovering() const -> bool { return St().FHovering; }
void TVynStringGrid::SetHovering(bool V) { St().FHovering = V; }
// The hover-fixed-cells, IntelliPan and IntelliZoom settings are plain stored values, with setters
// that only assign.
auto TVynStringGrid::HoverFixedCells() const -> THoverFixedCells { return St().FHoverFixedCells; }
void TVynStringGrid::SetHoverFixedCells(THoverFixedCells V) { St().FHoverFixedCells = V; }
auto TVynStringGrid::IntelliPan() const -> TIntelliPan { return St().FIntelliPan; }
void TVynStringGrid::SetIntelliPan(TIntelliPan V) { St().FIntelliPan = V; }
auto TVynStringGrid::IntelliZoom() const -> bool { return St().FIntelliZoom; }
void TVynStringGrid::SetIntelliZoom(bool V) { St().FIntelliZoom = V; }
// The title, icon and text used for invalid entries are three separate fields that are set
// independently.
String TVynStringGrid::InvalidEntryTitle() const { return St().FInvalidEntryTitle; }
void TVynStringGrid::SetInvalidEntryTitle(const String& V) { St().FInvalidEntryTitle = V; }
auto TVynStringGrid::InvalidEntryIcon() const -> TInvalidEntryIcon { return St().FInvalidEntryIcon; }
void TVynStringGrid::SetInvalidEntryIcon(TInvalidEntryIcon V) { St().FInvalidEntryIcon = V; }
String TVynStringGrid::InvalidEntryText() const { return St().FInvalidEntryText; }
void TVynStringGrid::SetInvalidEntryText(const String& V) { St().FInvalidEntryText = V; }
// Look has a read accessor only. The remaining lookup options are plain booleans.
auto TVynStringGrid::Look() const -> TGridLook { return St().FLook; }
auto TVynStringGrid::Lookup() const -> bool { return St().FLookup; }
void TVynStringGrid::SetLookup(bool V) { St().FLookup = V; }
auto TVynStringGrid::LookupCaseSensitive() const -> bool { return St().FLookupCaseSensitive; }
void TVynStringGrid::SetLookupCaseSensitive(bool V) { St().FLookupCaseSensitive = V; }
auto TVynStringGrid::LookupHistory() const -> bool { return St().FLookupHistory; }
void TVynStringGrid::SetLookupHistory(bool V) { St().FLookupHistory = V; }
// MaxComboLength is stored without bounds. Zero or negative values are kept as given.
auto TVynStringGrid::MaxComboLength() const -> Integer { return St().FMaxComboLength; }
void TVynStringGrid::SetMaxComboLength(Integer V) { St().FMaxComboLength = V; }
auto TVynStringGrid::MultilineCells() const -> bool { return St().FMultilineCells; }
void TVynStringGrid::SetMultilineCells(bool V) { St().FMultilineCells = V; }
// Of the scroll settings, only ScrollSynch and ScrollHints can be changed here. Type, colour,
// width and proportional mode can only be read.
auto TVynStringGrid::ScrollType() const -> TScrollType { return St().FScrollType; }
auto TVynStringGrid::ScrollColor() const -> TColor { return St().FScrollColor; }
auto TVynStringGrid::ScrollWidth() const -> Integer { return St().FScrollWidth; }
auto TVynStringGrid::ScrollProportional() const -> bool { return St().FScrollProportional; }
auto TVynStringGrid::ScrollSynch() const -> bool { return St().FScrollSynch; }
void TVynStringGrid::SetScrollSynch(bool V) { St().FScrollSynch = V; }
auto TVynStringGrid::ScrollHints() const -> TScrollHintType { return St().FScrollHints; }
void TVynStringGrid::SetScrollHints(TScrollHintType V) { St().FScrollHints = V; }
auto TVynStringGrid::SelectionRTFKeep() const -> bool { return St().FSelectionRTFKeep; }
void TVynStringGrid::SetSelectionRTFKeep(bool V) { St().FSelectionRTFKeep = V; }
auto TVynStringGrid::SizeWithForm() const -> bool { return St().FSizeWithForm; }
void TVynStringGrid::SetSizeWithForm(bool V) { St().FSizeWithForm = V; }
// Of the URL options, only URLEdit has a setter here. Colour, show, show-in-text and full can only
// be read.
auto TVynStringGrid::URLColor() const -> TColor { return St().FURLColor; }
auto TVynStringGrid::URLShow() const -> bool { return St().FURLShow; }
auto TVynStringGrid::URLShowInText() const -> bool { return St().FURLShowInText; }
auto TVynStringGrid::URLFull() const -> bool { return St().FURLFull; }
auto TVynStringGrid::URLEdit() const -> bool { return St().FURLEdit; }
void TVynStringGrid::SetURLEdit(bool V) { St().FURLEdit = V; }
// ValidChars is a string field separate from the ValidCharSet set further down. Setting one leaves
// the other untouched.
String TVynStringGrid::ValidChars() const { return St().FValidChars; }
void TVynStringGrid::SetValidChars(const String& V) { St().FValidChars = V; }
String TVynStringGrid::EditMask() const { return St().FEditMask; }
void TVynStringGrid::SetEditMask(const String& V) { St().FEditMask = V; }
// The delimiter and quoting flags are independent fields, each stored as given.
auto TVynStringGrid::Delimiter() const -> Char { return St().FDelimiter; }
void TVynStringGrid::SetDelimiter(Char V) { St().FDelimiter = V; }
auto TVynStringGrid::AlwaysQuotes() const -> bool { return St().FAlwaysQuotes; }
void TVynStringGrid::SetAlwaysQuotes(bool V) { St().FAlwaysQuotes = V; }
auto TVynStringGrid::QuoteEmptyCells() const -> bool { return St().FQuoteEmptyCells; }
void TVynStringGrid::SetQuoteEmptyCells(bool V) { St().FQuoteEmptyCells = V; }
auto TVynStringGrid::JavaCSV() const -> bool { return St().FJavaCSV; }
void TVynStringGrid::SetJavaCSV(bool V) { St().FJavaCSV = V; }
// FSaveFixedCells also decides the row and column range returned by the
// SaveStart/SaveEnd/SaveCount accessors below. Toggling it therefore shifts that range at once.
auto TVynStringGrid::SaveFixedCells() const -> bool { return St().FSaveFixedCells; }
void TVynStringGrid::SetSaveFixedCells(bool V) { St().FSaveFixedCells = V; }
auto TVynStringGrid::SaveHiddenCells() const -> bool { return St().FSaveHiddenCells; }
void TVynStringGrid::SetSaveHiddenCells(bool V) { St().FSaveHiddenCells = V; }
auto TVynStringGrid::SaveVirtCells() const -> bool { return St().FSaveVirtCells; }
void TVynStringGrid::SetSaveVirtCells(bool V) { St().FSaveVirtCells = V; }
auto TVynStringGrid::SaveWithHTML() const -> bool { return St().FSaveWithHTML; }
void TVynStringGrid::SetSaveWithHTML(bool V) { St().FSaveWithHTML = V; }
auto TVynStringGrid::SaveWithRTF() const -> bool { return St().FSaveWithRTF; }
void TVynStringGrid::SetSaveWithRTF(bool V) { St().FSaveWithRTF = V; }
// LoadFirstRow is a stored flag. These accessors do no loading of their own.
auto TVynStringGrid::LoadFirstRow() const -> bool { return St().FLoadFirstRow; }
void TVynStringGrid::SetLoadFirstRow(bool V) { St().FLoadFirstRow = V; }
// The strings for checked and unchecked states are kept separately. Nothing stops both from being
// set to the same text.
String TVynStringGrid::CheckTrue() const { return St().FCheckTrue; }
void TVynStringGrid::SetCheckTrue(const String& V) { St().FCheckTrue = V; }
String TVynStringGrid::CheckFalse() const { return St().FCheckFalse; }
void TVynStringGrid::SetCheckFalse(const String& V) { St().FCheckFalse = V; }
// The XML encoding name is stored verbatim, without any check.
String TVynStringGrid::XMLEncoding() const { return St().FXMLEncoding; }
void TVynStringGrid::SetXMLEncoding(const String& V) { St().FXMLEncoding = V; }
auto TVynStringGrid::AlwaysValidate() const -> bool { return St().FAlwaysValidate; }
void TVynStringGrid::SetAlwaysValidate(bool V) { St().FAlwaysValidate = V; }
// FFixedFooters and FFixedRightCols are read-only here, and they are subtracted from the save
// range whenever fixed cells are excluded.
auto TVynStringGrid::FixedRowHeight() const -> Integer { return St().FFixedRowHeight; }
auto TVynStringGrid::FixedFooters() const -> Integer { return St().FFixedFooters; }
auto TVynStringGrid::FixedRightCols() const -> Integer { return St().FFixedRightCols; }
// When fixed cells are excluded, saving starts after the fixed columns. For example, with
// FixedCols 1 it starts at column 1, and with FSaveFixedCells set it starts at 0.
auto TVynStringGrid::SaveStartCol() const -> Integer { return St().FSaveFixedCells ? 0 : FixedCols(); }
auto TVynStringGrid::SaveStartRow() const -> Integer { return St().FSaveFixedCells ? 0 : FixedRows(); }
// Gives the last saved column, inclusive. For example, with ColCount 10 and FFixedRightCols 2,
// excluding fixed cells gives 10-2-1 = 7, and including them gives 9.
auto TVynStringGrid::SaveEndCol() const -> Integer {
  return St().FSaveFixedCells ? ColCount() - 1 : ColCount() - St().FFixedRightCols - 1;
}
// Gives the last saved row, inclusive, by the same rule with footers in place of right columns.
// For example, with RowCount 20 and FFixedFooters 1, excluding fixed cells gives 18, and including
// them gives 19.
auto TVynStringGrid::SaveEndRow() const -> Integer {
  return St().FSaveFixedCells ? RowCount() - 1 : RowCount() - St().FFixedFooters - 1;
}
// Always equals SaveEndCol - SaveStartCol + 1. For example, with ColCount 10, FixedCols 1 and
// FFixedRightCols 2 it is 7, which matches columns 1 to 7. If the fixed columns cover the whole
// grid, the result can be zero or negative.
auto TVynStringGrid::SaveColCount() const -> Integer {
  return St().FSaveFixedCells ? ColCount() : ColCount() - FixedCols() - St().FFixedRightCols;
}
// Matches SaveEndRow - SaveStartRow + 1. For example, with RowCount 20, FixedRows 1 and
// FFixedFooters 1, excluding fixed cells gives 18 rows, from 1 to 18.
auto TVynStringGrid::SaveRowCount() const -> Integer {
  return St().FSaveFixedCells ? RowCount() : RowCount() - FixedRows() - St().FFixedFooters;
}
auto TVynStringGrid::NumHiddenColumns() const -> Integer { return St().FNumHidden; }
// Adds the hidden-column count to the visible ColCount. For example, 8 visible columns and
// FNumHidden 2 give 10.
auto TVynStringGrid::TotalColCount() const -> Integer { return ColCount() + St().FNumHidden; }
// When FGridItems is set, the result is its item count plus FListedRows. For example, 3 items and
// FListedRows 2 give 5. When FGridItems is null the result is 0, and FListedRows is ignored.
auto TVynStringGrid::NumHiddenRows() const -> Integer {
  return St().FGridItems ? St().FGridItems->Count() + St().FListedRows : 0;
}
auto TVynStringGrid::IgnoreColumns() const -> TIntList* { return St().FIgnoreColumns; }
// The Count check comes first, so an empty list answers false without calling HasValue.
// FIgnoreColumns itself must be non-null, since it is dereferenced before Count is read.
auto TVynStringGrid::IsIgnoredColumn(Integer ACol) const -> bool {
  return St().FIgnoreColumns->Count() > 0 && St().FIgnoreColumns->HasValue(ACol);
}
// The filter level is stored without range checks.
auto TVynStringGrid::FilterLevel() const -> Integer { return St().FFilterLevel; }
auto TVynStringGrid::SetFilterLevel(Integer Value) -> void { St().FFilterLevel = Value; }
auto TVynStringGrid::SelectionHidden() const -> bool { return St().FSelHidden; }
// FXYOffset is returned as a TPoint. How much of it is applied depends on XYOffsetTopLeftOnly,
// through the Vertical and Horizontal offset accessors below.
auto TVynStringGrid::XYOffset() const -> TPoint { return St().FXYOffset; }
auto TVynStringGrid::XYOffsetTopLeftOnly() const -> bool { return St().FXYOffsetTopLeftOnly; }
auto TVynStringGrid::SetXYOffsetTopLeftOnly(bool Value) -> void { St().FXYOffsetTopLeftOnly = Value; }
auto TVynStringGrid::MergedColumns() const -> TIntList* { return St().FMergedColumns; }
// Stores the combo index only. Nothing here updates a combobox.
auto TVynStringGrid::SetComboSelection(Integer Idx) -> void { St().FComboIdx = Idx; }
// Each accessor below returns one of the stored inplace-editor controls as a plain TWinControl
// pointer. Callers needing the specific control type must cast it themselves, and nothing here
// checks whether the control has been created.
auto TVynStringGrid::Combobox() const -> TWinControl* { return St().EditCombo; }
auto TVynStringGrid::SpinEdit() const -> TWinControl* { return St().EditSpin; }
auto TVynStringGrid::BtnEdit() const -> TWinControl* { return St().EditBtn; }
auto TVynStringGrid::BtnUnitEdit() const -> TWinControl* { return St().UnitEditBtn; }
auto TVynStringGrid::Btn() const -> TWinControl* { return St().GridButton; }
auto TVynStringGrid::DateTimePicker() const -> TWinControl* { return St().EditDate; }
auto TVynStringGrid::TrackbarDropDown() const -> TWinControl* { return St().EditTrackBar; }
auto TVynStringGrid::MemoDropDown() const -> TWinControl* { return St().EditMemo; }
auto TVynStringGrid::CalculatorDropDown() const -> TWinControl* { return St().EditCalculator; }
auto TVynStringGrid::TimePickerDropDown() const -> TWinControl* { return St().EditTimePicker; }
auto TVynStringGrid::DetailPickerDropDown() const -> TWinControl* { return St().EditDetailPicker; }
auto TVynStringGrid::GridDropDown() const -> TWinControl* { return St().EditGridPicker; }
auto TVynStringGrid::ColorPickerDropDown() const -> TWinControl* { return St().EditColorPicker; }
auto TVynStringGrid::ImagePickerDropDown() const -> TWinControl* { return St().EditImagePicker; }
// These return the stored edit-link, control-edit, transparent-edit, drop-list and inplace
// rich-edit pointers unchanged.
auto TVynStringGrid::EditLink() const -> TEditLink* { return St().FEditLink; }
auto TVynStringGrid::ShowNullDates() const -> bool { return St().FShowNullDates; }
auto TVynStringGrid::SetShowNullDates(bool Value) -> void { St().FShowNullDates = Value; }
auto TVynStringGrid::ControlEdit() const -> TControlEdit* { return St().FEditControl; }
auto TVynStringGrid::TransEdit() const -> TGridTransEdit* { return St().EditTrans; }
auto TVynStringGrid::DropList() const -> TDropList* { return St().FDropList; }
auto TVynStringGrid::InplaceRichEdit() const -> TVynRichEdit* { return St().FInplaceRichEdit; }
// Returns a const reference to the stored set rather than a copy. The setter replaces the whole
// set by assignment.
auto TVynStringGrid::ValidCharSet() const -> const TValidCharSet& { return St().FValidCharSet; }
auto TVynStringGrid::SetValidCharSet(const TValidCharSet& Value) -> void { St().FValidCharSet = Value; }
auto TVynStringGrid::NumNodes() const -> Integer { return St().FNumNodes; }
// The group column is stored as an index. This accessor does not check it against ColCount.
auto TVynStringGrid::GroupColumn() const -> Integer { return St().FGroupColumn; }
// Reports true exactly when FSortCache is non-null. No separate flag is kept, so the answer
// follows the cache pointer itself.
auto TVynStringGrid::SortKeepsKeys() const -> bool { return St().FSortCache != nullptr; }
// The minimum and maximum column widths and row heights are four independent fields. No setter
// here checks that a minimum stays at or below its maximum.
auto TVynStringGrid::MinColWidth() const -> Integer { return St().FMinColWidth; }
auto TVynStringGrid::SetMinColWidth(Integer V) -> void { St().FMinColWidth = V; }
auto TVynStringGrid::MaxColWidth() const -> Integer { return St().FMaxColWidth; }
auto TVynStringGrid::SetMaxColWidth(Integer V) -> void { St().FMaxColWidth = V; }
auto TVynStringGrid::MinRowHeight() const -> Integer { return St().FMinRowHeight; }
auto TVynStringGrid::SetMinRowHeight(Integer V) -> void { St().FMinRowHeight = V; }
auto TVynStringGrid::MaxRowHeight() const -> Integer { return St().FMaxRowHeight; }
auto TVynStringGrid::SetMaxRowHeight(Integer V) -> void { St().FMaxRowHeight = V; }
// Returns the selected-row list itself, so changes made through the pointer alter the grid's
// selection directly.
auto TVynStringGrid::SelectedRows() const -> TIntList* { return St().FSelectedRows; }
auto TVynStringGrid::ControlList() const -> TControlList* { return St().FControlList; }
auto TVynStringGrid::IsDisjunctCellSelected(Integer ACol, Integer ARow) const -> bool {
  // Builds a key from column and row with DisjunctCellKey and asks FSelectedCells whether it holds
  // that key. The same column and row always yield the same lookup.
  return St().FSelectedCells->Contains(DisjunctCellKey(ACol, ARow));
}
// Returns the cell-key list itself, the same list that IsDisjunctCellSelected searches.
auto TVynStringGrid::SelectedCells() const -> TCellKeyList* { return St().FSelectedCells; }
auto TVynStringGrid::PictureContainer() const -> TPictureContainer* { return St().FContainer; }
auto TVynStringGrid::ImageCache() const -> THTMLPictureCache* { return St().FImageCache; }
// Column and row headers are returned as the stored TStrings objects, not as copies.
auto TVynStringGrid::ColumnHeaders() const -> TStrings* { return St().FColumnHeaders; }
auto TVynStringGrid::RowHeaders() const -> TStrings* { return St().FRowHeaders; }
// FNotifierList must be non-null, because its Count is read directly.
auto TVynStringGrid::NotifierCount() const -> Integer { return St().FNotifierList->Count(); }
// Each StartUpdate raises the counter by one. For example, two calls leave FUpdateCount at 2, and
// LockUpdate reports true while it is non-zero.
auto TVynStringGrid::StartUpdate() -> void { ++St().FUpdateCount; }
// Sets the counter straight to zero however many StartUpdate calls came before. For example, a
// count of 3 drops to 0 in one call, and LockUpdate turns false at once.
auto TVynStringGrid::ResetUpdate() -> void { St().FUpdateCount = 0; }
auto TVynStringGrid::LockUpdate() const -> bool { return St().FUpdateCount != 0; }
auto TVynStringGrid::UpdateCount() const -> Integer { return St().FUpdateCount; }
// Only values below FixedRows are accepted, so the drop-down row must be a header row. For
// example, with FixedRows 1, the value 0 is stored while 1 or more is ignored, and the previous
// value stays.
auto TVynStringGrid::SetFilterDropDownRow(Integer Value) -> void {
  if (Value < FixedRows()) St().FFilterDropDownRow = Value;
}
// FindBusy can only be read here, while the find column and row can be set freely.
auto TVynStringGrid::FindBusy() const -> bool { return St().FFindBusy; }
auto TVynStringGrid::FindCol() const -> Integer { return St().FFindCol; }
auto TVynStringGrid::SetFindCol(Integer Value) -> void { St().FFindCol = Value; }
auto TVynStringGrid::FindRow() const -> Integer { return St().FFindRow; }
auto TVynStringGrid::SetFindRow(Integer Value) -> void { St().FFindRow = Value; }
// Returns the incremental-search text as it is currently held.
auto TVynStringGrid::IncrSearchText() const -> String { return St().SearchInc; }
auto TVynStringGrid::PreviewPage() const -> Integer { return St().FPrintPageFrom; }
// Setting the preview page makes both the first and last print page equal Value, so the range
// covers that one page. PreviewPage then reads back the first page.
auto TVynStringGrid::SetPreviewPage(Integer Value) -> void { St().FPrintPageFrom = St().FPrintPageTo = Value; }
// These print accessors expose values that other code stores: page count, page rectangle, page
// width and column span. They have no setters here.
auto TVynStringGrid::PrintNrOfPages() const -> Integer { return St().FPrintPageNum; }
auto TVynStringGrid::PrintPageRect() const -> TRect { return St().FPrintPageRect; }
auto TVynStringGrid::PrintPageWidth() const -> Integer { return St().FPrintPageWidth; }
auto TVynStringGrid::PrintColStart() const -> Integer { return St().FPrintColStart; }
auto TVynStringGrid::PrintColEnd() const -> Integer { return St().FPrintColEnd; }
auto TVynStringGrid::FastPrint() const -> bool { return St().FFastPrint; }
// Fast-print and printer-driver flags are plain stored booleans.
auto TVynStringGrid::SetFastPrint(bool Value) -> void { St().FFastPrint = Value; }
auto TVynStringGrid::PrinterDriverFix() const -> bool { return St().FPrinterdriverfix; }
auto TVynStringGrid::SetPrinterDriverFix(bool Value) -> void { St().FPrinterdriverfix = Value; }
auto TVynStringGrid::IsPrintPreview() const -> bool { return St().FIsPrintPreview; }
// When only the top-left offset applies, Y counts once, and otherwise it counts twice. For
// example, FXYOffset.Y of 3 gives 3 or 6.
auto TVynStringGrid::VerticalXYOffset() const -> Integer {
  return St().FXYOffsetTopLeftOnly ? St().FXYOffset.Y : 2 * St().FXYOffset.Y;
}
// Uses the same rule on X. For example, FXYOffset.X of 4 gives 4 with top-left only and 8
// otherwise.
auto TVynStringGrid::HorizontalXYOffset() const -> Integer {
  return St().FXYOffsetTopLeftOnly ? St().FXYOffset.X : 2 * St().FXYOffset.X;
}
// Returns the stored rich-edit and cell-checker pointers as held.
auto TVynStringGrid::RichEdit() const -> TVynRichEdit* { return St().FRichEdit; }
auto TVynStringGrid::CellChecker() const -> TVynStringGridCheck* { return St().FCellChecker; }
// The password character is stored as given. These accessors do not interpret it.
auto TVynStringGrid::PasswordChar() const -> Char { return St().FPasswordChar; }
auto TVynStringGrid::SetPasswordChar(Char Value) -> void { St().FPasswordChar = Value; }
// The zoom factor is stored without bounds. Zero and negative values are kept as given.
auto TVynStringGrid::ZoomFactor() const -> Integer { return St().FZoomFactor; }
auto TVynStringGrid::SetZoomFactor(Integer Value) -> void { St().FZoomFactor = Value; }
// The no-image-and-text and no-default-draw flags are plain booleans, assigned directly.
auto TVynStringGrid::NoImageAndText() const -> bool { return St().FNoImageAndText; }
auto TVynStringGrid::SetNoImageAndText(bool Value) -> void { St().FNoImageAndText = Value; }
auto TVynStringGrid::NoDefaultDraw() const -> bool { return St().FNoDefaultDraw; }
auto TVynStringGrid::SetNoDefaultDraw(bool Value) -> void { St().FNoDefaultDraw = Value; }
auto TVynStringGrid::SelectionRectangleColor() const -> TColor { return St().FSelectionRectangleColor; }
auto TVynStringGrid::SetSelectionRectangleColor(TColor Value) -> void { St().FSelectionRectangleColor = Value; }
auto TVynStringGrid::SortSettings() const -> TSortSettings* { return St().FSortSettings; }
// The stored pointer is never replaced. V is passed to Assign on the existing object, so
// SortSettings keeps returning the same pointer and V itself is not kept. The same holds for each
// Assign-based setter down to SetPrintSettings and SetActiveCellFont.
auto TVynStringGrid::SetSortSettings(TSortSettings* V) -> void { St().FSortSettings->Assign(V); }
auto TVynStringGrid::ControlLook() const -> TControlLook* { return St().FControlLook; }
auto TVynStringGrid::SetControlLook(TControlLook* V) -> void { St().FControlLook->Assign(V); }
auto TVynStringGrid::MouseActions() const -> TMouseActions* { return St().FMouseActions; }
auto TVynStringGrid::SetMouseActions(TMouseActions* V) -> void { St().FMouseActions->Assign(V); }
auto TVynStringGrid::Grouping() const -> TGrouping* { return St().FGrouping; }
auto TVynStringGrid::SetGrouping(TGrouping* V) -> void { St().FGrouping->Assign(V); }
auto TVynStringGrid::DragDropSettings() const -> TDragDropSettings* { return St().FDragDropSettings; }
auto TVynStringGrid::SetDragDropSettings(TDragDropSettings* V) -> void { St().FDragDropSettings->Assign(V); }
auto TVynStringGrid::DragScrollOptions() const -> TDragScrollOptions* { return St().FDragScrollOptions; }
auto TVynStringGrid::SetDragScrollOptions(TDragScrollOptions* V) -> void { St().FDragScrollOptions->Assign(V); }
auto TVynStringGrid::ProgressAppearance() const -> TGridProgressAppearance* { return St().FProgressAppearance; }
auto TVynStringGrid::SetProgressAppearance(TGridProgressAppearance* V) -> void { St().FProgressAppearance->Assign(V); }
auto TVynStringGrid::Bands() const -> TBands* { return St().FBands; }
auto TVynStringGrid::SetBands(TBands* V) -> void { St().FBands->Assign(V); }
auto TVynStringGrid::BackGround() const -> TBackGround* { return St().FBackGround; }
auto TVynStringGrid::SetBackGround(TBackGround* V) -> void { St().FBackGround->Assign(V); }
auto TVynStringGrid::Balloon() const -> TBalloonSettings* { return St().FBalloonSettings; }
auto TVynStringGrid::SetBalloon(TBalloonSettings* V) -> void { St().FBalloonSettings->Assign(V); }
auto TVynStringGrid::ShowModified() const -> TShowModified* { return St().FShowModified; }
auto TVynStringGrid::SetShowModified(TShowModified* V) -> void { St().FShowModified->Assign(V); }
auto TVynStringGrid::FilterDropDown() const -> TFilterDropDown* { return St().FFilterDropDown; }
auto TVynStringGrid::SetFilterDropDown(TFilterDropDown* V) -> void { St().FFilterDropDown->Assign(V); }
auto TVynStringGrid::Filter() const -> TFilter* { return St().FFilter; }
auto TVynStringGrid::SetFilter(TFilter* V) -> void { St().FFilter->Assign(V); }
auto TVynStringGrid::FloatingFooter() const -> TFloatingFooter* { return St().FFloatingFooter; }
auto TVynStringGrid::SetFloatingFooter(TFloatingFooter* V) -> void { St().FFloatingFooter->Assign(V); }
auto TVynStringGrid::SearchFooter() const -> TSearchFooter* { return St().FSearchFooter; }
auto TVynStringGrid::SetSearchFooter(TSearchFooter* V) -> void { St().FSearchFooter->Assign(V); }
auto TVynStringGrid::CellNode() const -> TCellNode* { return St().FCellNode; }
auto TVynStringGrid::SetCellNode(TCellNode* V) -> void { St().FCellNode->Assign(V); }
auto TVynStringGrid::SizeWhileTyping() const -> TSizeWhileTyping* { return St().FSizeWhileTyping; }
auto TVynStringGrid::SetSizeWhileTyping(TSizeWhileTyping* V) -> void { St().FSizeWhileTyping->Assign(V); }
auto TVynStringGrid::ColumnSize() const -> TColumnSize* { return St().FColumnSize; }
auto TVynStringGrid::SetColumnSize(TColumnSize* V) -> void { St().FColumnSize->Assign(V); }
auto TVynStringGrid::Navigation() const -> TNavigation* { return St().FNavigation; }
auto TVynStringGrid::SetNavigation(TNavigation* V) -> void { St().FNavigation->Assign(V); }
auto TVynStringGrid::HTMLSettings() const -> THTMLSettings* { return St().FHTMLSettings; }
auto TVynStringGrid::SetHTMLSettings(THTMLSettings* V) -> void { St().FHTMLSettings->Assign(V); }
auto TVynStringGrid::PrintSettings() const -> TPrintSettings* { return St().FPrintSettings; }
auto TVynStringGrid::SetPrintSettings(TPrintSettings* V) -> void { St().FPrintSettings->Assign(V); }
// The sort index list, row cross-reference, column order and original column sizes are returned as
// live lists. Edits through them change the grid's working state directly.
auto TVynStringGrid::SortIndexes() const -> TSortIndexList* { return St().FSortIndexes; }
auto TVynStringGrid::SortRowXRef() const -> TIntList* { return St().FSortRowXRef; }
auto TVynStringGrid::ColumnOrder() const -> TIntList* { return St().FColumnOrder; }
auto TVynStringGrid::OrigColSizes() const -> TIntList* { return St().FOrigColSizes; }
// Returns the filter list itself, which is a separate field from the TFilter object behind Filter.
auto TVynStringGrid::FilterList() const -> TStringList* { return St().FFilterList; }
auto TVynStringGrid::FooterPanel() const -> TFooterPanel* { return St().FFooterPanel; }
auto TVynStringGrid::SearchPanel() const -> TSearchPanel* { return St().FSearchPanel; }
// CellScrollBar and PaintScrollBar return two distinct stored scrollbars.
auto TVynStringGrid::CellScrollBar() const -> TScrollBar* { return St().FScrollBar; }
auto TVynStringGrid::PaintScrollBar() const -> TScrollBar* { return St().FPaintScrollBar; }
// Returns the live lookup item list, the fixed-cell font and the active-cell font. Only the
// active-cell font has a setter, which goes through Assign.
auto TVynStringGrid::LookupItems() const -> TStrings* { return St().FLookupItems; }
auto TVynStringGrid::FixedFont() const -> TFont* { return St().FFixedFont; }
auto TVynStringGrid::ActiveCellFont() const -> TFont* { return St().FActiveCellFont; }
auto TVynStringGrid::SetActiveCellFont(TFont* V) -> void { St().FActiveCellFont->Assign(V); }
// Returns the stored row-indicator bitmap pointer unchanged.
auto TVynStringGrid::RowIndicator() const -> TBitmap* { return St().FRowIndicator; }
auto TVynStringGrid::SelectionColor() const -> TColor { return St().FSelectionColor; }
// Unlike the plain setters, this hands the field and V to SetLookColor instead of assigning
// directly, so that helper decides how the field changes. All five selection-colour setters follow
// this pattern.
auto TVynStringGrid::SetSelectionColor(TColor V) -> void { SetLookColor(St().FSelectionColor, V); }
auto TVynStringGrid::SelectionColorTo() const -> TColor { return St().FSelectionColorTo; }
auto TVynStringGrid::SetSelectionColorTo(TColor V) -> void { SetLookColor(St().FSelectionColorTo, V); }
auto TVynStringGrid::SelectionMirrorColor() const -> TColor { return St().FSelectionMirrorColor; }
auto TVynStringGrid::SetSelectionMirrorColor(TColor V) -> void { SetLookColor(St().FSelectionMirrorColor, V); }
auto TVynStringGrid::SelectionMirrorColorTo() const -> TColor { return St().FSelectionMirrorColorTo; }
auto TVynStringGrid::SetSelectionMirrorColorTo(TColor V) -> void { SetLookColor(St().FSelectionMirrorColorTo, V); }
auto TVynStringGrid::SelectionTextColor() const -> TColor { return St().FSelectionTextColor; }
auto TVynStringGrid::SetSelectionTextColor(TColor V) -> void { SetLookColor(St().FSelectionTextColor, V); }
auto TVynStringGrid::SelectionRectangle() const -> bool { return St().FSelectionRectangle; }
// The selection-rectangle, selection-resizer and design-helper flags are changed through
// SetLookFlag rather than by direct assignment.
auto TVynStringGrid::SetSelectionRectangle(bool V) -> void { SetLookFlag(St().FSelectionRectangle, V); }
auto TVynStringGrid::SelectionResizer() const -> bool { return St().FSelectionResizer; }
auto TVynStringGrid::SetSelectionResizer(bool V) -> void { SetLookFlag(St().FSelectionResizer, V); }
auto TVynStringGrid::ShowDesignHelper() const -> bool { return St().FShowDesignHelper; }
auto TVynStringGrid::SetShowDesignHelper(bool V) -> void { SetLookFlag(St().FShowDesignHelper, V); }
// Flat, scrollbar-always, auto-size, vertical alignment and integral height can only be read here.
auto TVynStringGrid::Flat() const -> bool { return St().FFlat; }
auto TVynStringGrid::ScrollBarAlways() const -> TScrollBarAlways { return St().FScrollBarAlways; }
auto TVynStringGrid::AutoSize() const -> bool { return St().FAutoSize; }
auto TVynStringGrid::VAlignment() const -> TVAlignment { return St().FVAlignment; }
// WordWrap returns FWordWrapEx.
auto TVynStringGrid::WordWrap() const -> bool { return St().FWordWrapEx; }
// MaxEditLength is stored without bounds.
auto TVynStringGrid::MaxEditLength() const -> Integer { return St().FMaxEditLength; }
auto TVynStringGrid::SetMaxEditLength(Integer V) -> void { St().FMaxEditLength = V; }
auto TVynStringGrid::IntegralHeight() const -> bool { return St().FIntegralHeight; }
auto TVynStringGrid::ZUVGradientFrom() const -> TColor { return St().FZUVGradFrom; }
// The four gradient colours are changed through SetRGBColor with the field and V, rather than by
// direct assignment.
auto TVynStringGrid::SetZUVGradientFrom(TColor V) -> void { SetRGBColor(St().FZUVGradFrom, V); }
auto TVynStringGrid::ZUVGradientTo() const -> TColor { return St().FZUVGradTo; }
auto TVynStringGrid::SetZUVGradientTo(TColor V) -> void { SetRGBColor(St().FZUVGradTo, V); }
auto TVynStringGrid::ZUVGradientMirrorFrom() const -> TColor { return St().FZUVGradMirrorFrom; }
auto TVynStringGrid::SetZUVGradientMirrorFrom(TColor V) -> void { SetRGBColor(St().FZUVGradMirrorFrom, V); }
auto TVynStringGrid::ZUVGradientMirrorTo() const -> TColor { return St().FZUVGradMirrorTo; }
auto TVynStringGrid::SetZUVGradientMirrorTo(TColor V) -> void { SetRGBColor(St().FZUVGradMirrorTo, V); }
// Returns the same FMaxEditLength field as MaxEditLength, so the two always agree.
auto TVynStringGrid::GetEditorLimit() -> Integer { return St().FMaxEditLength; }
// True only when FNumNodes is positive. Zero or a negative count both give false.
auto TVynStringGrid::HasNodes() -> bool { return St().FNumNodes > 0; }
auto TVynStringGrid::UseHTMLHints() const -> bool { return St().FUseHTMLHints; }
// A positive FSortColSpan is used as it is, and zero or negative falls back to ColCount. For
// example, FSortColSpan 3 gives 3, while 0 with ColCount 8 gives 8.
auto TVynStringGrid::SortColSpan() -> Integer { return St().FSortColSpan > 0 ? St().FSortColSpan : ColCount(); }
