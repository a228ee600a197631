// TqxCustomDBGrid: the data link with its field map, the column objects and
// the column widths (fixed from the fields or the Selected list, or spread
// proportionally over the client width).
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

constexpr Integer kMaxMappedFields = 16380;
// Separator of the items in a Selected line; appending it before qxStrBeforeChar makes sure the
// line holds a tab, so a line with only a field name still yields that name.
const String kTab = u"\t";

// Raises a lock or counter (the update lock, the own-widths counter) for
// the duration and lowers it on every exit.
template <class T>
class TUpdateLockGuard {
 public:
  // Raises the referenced lock on construction; the destructor lowers it again, also while an
  // exception unwinds the scope.
  explicit TUpdateLockGuard(T& Lock) : lock_(Lock) { ++lock_; }
  ~TUpdateLockGuard() { --lock_; }
  // Copying is deleted so that each raise is matched by exactly one lowering.
  TUpdateLockGuard(const TUpdateLockGuard&) = delete;
  TUpdateLockGuard& operator=(const TUpdateLockGuard&) = delete;

 private:
  T& lock_;
};

// Item Index (from 0, tab-separated) of the grid's Selected line of a
// field, empty past the line's last item; false without a line. Only the
// item asked for is copied out of the line.
bool SelectedItem(const TqxCustomDBGrid* Grid, const String& FieldName, std::size_t Index, String& Item) {
  // Example: for the line "Name\t12\tTitle" and Index 2, the loop drops "Name\t" and then "12\t",
  // leaving "Title". With Index 5, the third search finds no tab, so Item is cleared and true is
  // still returned.
  Integer line = 0;
  if (!Grid->FindSelectedLine(FieldName, line)) return false;
  const String text = Grid->Selected()->Strings(line);
  StringView rest = text;
  for (; Index > 0; --Index) {
    const std::size_t tab = rest.find(u'\t');
    if (tab == StringView::npos) {
      Item.clear();
      return true;
    }
    rest.remove_prefix(tab + 1);
  }
  Item = rest.substr(0, rest.find(u'\t'));
  return true;
}

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// ---- The data link ---------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxGridDataLink, TDataLink)

TqxGridDataLink::TqxGridDataLink(TqxCustomDBGrid* AGrid) : FGrid(AGrid) { SetVisualControl(true); }

// Frees the field map, so the link owns the array for its whole life.
TqxGridDataLink::~TqxGridDataLink() { ClearMapping(); }

// With no data set attached, reports the fields as default.
bool TqxGridDataLink::DefaultFields() const {
  TDataSet* ds = DataSet();
  return ds ? ds->DefaultFields() : true;
}

// Appends the data set's index of the named field, not a pointer to it, so GetField re-checks it
// against the current fields. An unknown name or a missing data set returns false and stores
// nothing. The array starts at 8 entries and doubles when full, e.g. 8 to 16 to 32, and is clipped
// to kMaxMappedFields. Reaching that cap throws before anything else is done.
bool TqxGridDataLink::AddMapping(const String& FieldName) {
  if (FFieldCount >= kMaxMappedFields) throw EInvalidGridOperation(GridConsts::SGridTooLarge);
  TDataSet* ds = DataSet();
  TField* field = ds ? ds->FindField(FieldName) : nullptr;
  if (!field) return false;
  if (FFieldMapSize == 0) {
    FFieldMap.reset(new Integer[8]);
    FFieldMapSize = 8;
  } else if (FFieldMapSize == FFieldCount) {
    Integer size = FFieldMapSize * 2;
    // A doubled size that passes the cap or wraps below the current count is clipped to the cap.
    if (size > kMaxMappedFields || size < FFieldCount) size = kMaxMappedFields;
    std::unique_ptr<Integer[]> bigger(new Integer[static_cast<std::size_t>(size)]);
    std::copy(FFieldMap.get(), FFieldMap.get() + FFieldCount, bigger.get());
    FFieldMap = std::move(bigger);
    FFieldMapSize = size;
  }
  FFieldMap[static_cast<std::size_t>(FFieldCount)] = field->Index();
  ++FFieldCount;
  return true;
}

// Drops the array entirely; the next AddMapping allocates a fresh one of 8.
void TqxGridDataLink::ClearMapping() {
  FFieldMap.reset();
  FFieldMapSize = 0;
  FFieldCount = 0;
}

// Returns null for a column outside the map, for a missing data set, or for a stored index that no
// longer fits the data set's field list.
TField* TqxGridDataLink::GetField(Integer DataCol) const {
  if (DataCol < 0 || DataCol >= FFieldCount) return nullptr;
  TDataSet* ds = DataSet();
  if (!ds) return nullptr;
  const Integer index = FFieldMap[static_cast<std::size_t>(DataCol)];
  return index >= 0 && index < ds->FieldCount() ? ds->Fields()->Fields(index) : nullptr;
}

// Each link callback first checks FDestroying, so no notification reaches a grid that is being
// torn down.
void TqxGridDataLink::ActiveChanged() {
  if (!FGrid->FDestroying) FGrid->LinkActive(Active());
}

void TqxGridDataLink::DataSetChanged() {
  if (FGrid->FDestroying) return;
  FGrid->DataChanged();
  // The grid has just redrawn from the data set, so any pending grid edit is no longer counted as
  // modified.
  FModified = false;
}

void TqxGridDataLink::DataSetScrolled(Integer Distance) {
  if (!FGrid->FDestroying) FGrid->ScrollRecords(Distance);
}

void TqxGridDataLink::EditingChanged() {
  if (FGrid->FDestroying) return;
  // Repaints the indicator cell of the selected row so its mark follows the edit state.
  if (FGrid->FOptions.Contains(QO::dgIndicator) && FGrid->HandleAllocated()) FGrid->InvalidateCell(0, FGrid->FSelRow);
  TDataSource* src = DataSource();
  if (src && (src->State() == TDataSetState::dsEdit || src->State() == TDataSetState::dsInsert))
    FGrid->ShouldUpdateFooter = true;
}

// Clearing *Field tells the caller the grid took the field, which happens only when the selection
// really moved to it and the grid got focus.
void TqxGridDataLink::FocusControl(TField** Field) {
  if (FGrid->FDestroying || !Field || !*Field) return;
  FGrid->SetSelectedField(*Field);
  if (FGrid->SelectedField() == *Field && FGrid->AcquireFocus()) *Field = nullptr;
}

void TqxGridDataLink::LayoutChanged() {
  if (!FGrid->FDestroying) FGrid->LayoutModified();
}

// A change to one field while the grid itself is writing data back (FInUpdateData) does not
// refresh the grid. A whole-record change (null Field) always refreshes it. In edit or insert
// state, a field change also reaches DoFieldChanged and sets element 0 of Patch to true.
void TqxGridDataLink::RecordChanged(TField* Field) {
  if (FGrid->FDestroying) return;
  if (!Field || !FInUpdateData) {
    FGrid->RecordChanged(Field);
    FModified = false;
  }
  TDataSet* ds = DataSet();
  if (Field && ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)) {
    FGrid->DoFieldChanged(Field);
    if (auto* g = DynCast<TqxDBGrid>(FGrid)) g->Patch.PutElement(0, Variant(true));
  }
}

// Writes grid edits to the record only when the grid marked them modified. Both flags are reset
// whether the write succeeds or throws, and the exception is rethrown.
void TqxGridDataLink::UpdateData() {
  FInUpdateData = true;
  try {
    if (FModified) {
      FGrid->UpdateData();
      FGrid->AfterUpdateData();
    }
  } catch (...) {
    FInUpdateData = false;
    FModified = false;
    throw;
  }
  FInUpdateData = false;
  FModified = false;
}

// If the grid holds unsaved edits, the grid alone is reloaded from the record, leaving the data
// set untouched. Otherwise the data set's edit is cancelled. A confirmation is asked only when the
// record is in edit or insert state and modified; otherwise Cancel runs directly.
void TqxGridDataLink::Reset() {
  if (FModified) {
    RecordChanged(nullptr);
    return;
  }
  TDataSet* ds = DataSet();
  if (!ds) return;
  const TDataSetState st = ds->State();
  const bool editing = st == TDataSetState::dsEdit || st == TDataSetState::dsInsert;
  if (!editing || !ds->Modified() ||
      MessageDlg(qxGlobalIntl ? qxGlobalIntl->UserMessages()->qxDBGridDiscardChanges()
                              : String(u"Discard changes to this record?"),
                 mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
    ds->Cancel();
}

// ---- Columns --------------------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxColumn, TObject)

TqxColumn::TqxColumn(TqxCustomDBGrid* AGrid, const String& AFieldName) : Grid(AGrid), FFieldName(AFieldName) {}

TqxColumn::~TqxColumn() = default;

// The grid's FDummyColumn stands in for unknown names and out-of-range indexes. Its setters do
// nothing and its getters give empty or zero values.
bool TqxColumn::IsDummy() const { return this == Grid->FDummyColumn; }

// Looked up by name on every call, so it follows field changes in the data set; null without a
// link or data set.
TField* TqxColumn::DataSetField() const {
  TDataSet* ds = Grid->FDataLink ? Grid->FDataLink->DataSet() : nullptr;
  return ds ? ds->FindField(FFieldName) : nullptr;
}

// Order of precedence: the TField label when FUseTFields is set and the field exists. Then item 2
// of the Selected line, or the cached FDisplayLabel when there is no line. Last, the field's label
// when the result is still empty.
String TqxColumn::DisplayLabel() const {
  if (IsDummy()) return String();
  TField* f = DataSetField();
  if (Grid->FUseTFields && f) return f->DisplayLabel();
  String label;
  if (!SelectedItem(Grid, FFieldName, 2, label)) label = FDisplayLabel;
  if (label.empty() && f) label = f->DisplayLabel();
  return label;
}

// Same precedence as DisplayLabel, using item 1 (characters) of the Selected line; a width of 0
// falls back to the field's DisplayWidth.
Integer TqxColumn::DisplayWidth() const {
  if (IsDummy()) return 0;
  TField* f = DataSetField();
  if (Grid->FUseTFields && f) return f->DisplayWidth();
  String item;
  Integer width = SelectedItem(Grid, FFieldName, 1, item) ? StrToInt(item) : FDisplayWidth;
  if (width == 0 && f) width = f->DisplayWidth();
  return width;
}

String TqxColumn::GroupName() const {
  if (IsDummy()) return String();
  String item;
  SelectedItem(Grid, FFieldName, 4, item);
  return item;
}

// Only the exact item "T" counts as read-only; no line, or any other text, gives false.
bool TqxColumn::ReadOnly() const {
  if (IsDummy()) return false;
  String item;
  return SelectedItem(Grid, FFieldName, 3, item) && item == u"T";
}

// The column's position is its line number in Selected, or -1 when it has no line.
Integer TqxColumn::Index() const {
  Integer index = -1;
  if (!Grid->FindSelectedLine(FFieldName, index)) return -1;
  return index;
}

// Holds the update lock while Selected, the TField and the column widths change, so the steps are
// not acted on one by one. FDisplayLabel keeps the value for when the field has no Selected line.
void TqxColumn::SetDisplayLabel(const String& Value) {
  if (IsDummy()) return;
  {
    TUpdateLockGuard lock(Grid->FUpdateLock);
    qxSetSelectedAttribute(Grid->FSelected, FFieldName, Value, qxsaTitle, -1);
    if (Grid->FUseTFields)
      if (TField* f = DataSetField()) f->SetDisplayLabel(Value);
    Grid->SetColumnAttributes();
    Grid->Invalidate();
    FDisplayLabel = Value;
  }
}

// Like SetDisplayLabel, but without a repaint; the recomputed widths come from
// SetColumnAttributes.
void TqxColumn::SetDisplayWidth(Integer Value) {
  if (IsDummy()) return;
  TUpdateLockGuard lock(Grid->FUpdateLock);
  qxSetSelectedAttribute(Grid->FSelected, FFieldName, IntToStr(Value), qxsaWidth, -1);
  if (Grid->FUseTFields)
    if (TField* f = DataSetField()) f->SetDisplayWidth(Value);
  Grid->SetColumnAttributes();
  FDisplayWidth = Value;
}

void TqxColumn::SetGroupName(const String& Value) {
  if (IsDummy()) return;
  TUpdateLockGuard lock(Grid->FUpdateLock);
  qxSetSelectedAttribute(Grid->FSelected, FFieldName, Value, qxsaGroup, -1);
  Grid->Invalidate();
}

// Only rewrites the Selected item; no lock, width recalculation or repaint.
void TqxColumn::SetReadOnly(bool Value) {
  if (IsDummy()) return;
  qxSetSelectedAttribute(Grid->FSelected, FFieldName, Value ? u"T" : u"F", qxsaReadOnly, -1);
}

// Moves the column's Selected line and TField. SetColumnAttributes runs with FUpdatingColWidths
// raised, and the counter is lowered again on a throw.
void TqxColumn::SetIndex(Integer Value) {
  if (IsDummy()) return;
  TUpdateLockGuard lock(Grid->FUpdateLock);
  qxSetSelectedAttribute(Grid->FSelected, FFieldName, IntToStr(Value), qxsaMove, -1);
  if (Grid->FUseTFields)
    if (TField* f = DataSetField()) f->SetIndex(Value);
  ++Grid->FUpdatingColWidths;
  try {
    Grid->SetColumnAttributes();
  } catch (...) {
    --Grid->FUpdatingColWidths;
    throw;
  }
  --Grid->FUpdatingColWidths;
}

// Repaints the footer only when the value actually changes.
void TqxColumn::SetFooterValue(const String& Value) {
  if (IsDummy() || Value == FFooterValue) return;
  FFooterValue = Value;
  Grid->InvalidateFooter();
}

void TqxColumn::SetSearchValue(const String& Value) {
  if (IsDummy() || Value == FSearchValue) return;
  FSearchValue = Value;
}

void TqxColumn::SetDisableSizing(bool Value) {
  if (!IsDummy()) FDisableSizing = Value;
}

// Moves the column between the shown list (ColItems) and the hidden list (SavedColItems).
// ColumnsChanged is called before either list changes. ApplySelected runs after the inner scope
// has released the update lock.
void TqxColumn::SetVisible(bool Value) {
  if (IsDummy() || Value == FVisible) return;
  {
    TUpdateLockGuard lock(Grid->FUpdateLock);
    auto& shown = Grid->ColItems;
    auto& hidden = Grid->SavedColItems;
    Grid->ColumnsChanged();
    if (Value) {
      hidden.erase(std::remove(hidden.begin(), hidden.end(), this), hidden.end());
      shown.push_back(this);
    } else {
      // Snapshots the resolved width and label before hiding. DisplayWidth and DisplayLabel fall
      // back to these fields when the field has no Selected line.
      FDisplayWidth = DisplayWidth();
      FDisplayLabel = DisplayLabel();
      shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
      hidden.push_back(this);
    }
    FVisible = Value;
    qxSetGridSelectedAttribute(Grid, Grid->FSelected, FFieldName, Value ? u"T" : u"F", qxsaAddRemove, -1);
  }
  Grid->ApplySelected();
}

// ---- The grid's columns ---------------------------------------------------------------------------

TqxColumn* TqxCustomDBGrid::ColumnByName(const String& AFieldName) const {
  // The name map is built lazily and stays until FColumnIndexBuilt is cleared. emplace keeps the
  // first entry of a key, so shown columns beat hidden ones. Unknown names return FDummyColumn,
  // never null, so callers may chain calls on the result.
  if (!FColumnIndexBuilt) {
    // The first column of a name wins, the shown ones before the hidden.
    FColumnIndex.reserve(ColItems.size() + SavedColItems.size());
    for (const auto* list : {&ColItems, &SavedColItems})
      for (TqxColumn* c : *list) FColumnIndex.emplace(AnsiUpperCase(c->FFieldName), c);
    FColumnIndexBuilt = true;
  }
  // Upper-casing keeps the length, so equal keys are the same text
  // ignoring case.
  FLookupKey = AFieldName;
  // FLookupKey is a reused member buffer upper-cased in place, so repeated lookups reuse its
  // storage.
  CharUpperBuff(FLookupKey.data(), static_cast<DWORD>(FLookupKey.size()));
  const auto found = FColumnIndex.find(FLookupKey);
  return found == FColumnIndex.end() ? FDummyColumn : found->second;
}

bool TqxCustomDBGrid::FindSelectedLine(const String& FieldName, Integer& Index) const {
  // The name-to-line map is rebuilt whenever Selected's Changes counter has moved. Keys are the
  // upper-cased text before the first tab. For duplicate names, emplace keeps the earliest line.
  if (FSelectedIndexAt != FSelected->Changes) {
    FSelectedIndex.clear();
    FSelectedIndex.reserve(static_cast<std::size_t>(FSelected->Count()));
    for (Integer i = 0; i < FSelected->Count(); ++i) {
      const String& line = FSelected->Strings(i);
      FSelectedIndex.emplace(UpperCase(StringView(line).substr(0, line.find(u'\t'))), i);
    }
    FSelectedIndexAt = FSelected->Changes;
  }
  FLookupKey = FieldName;
  // The lookup key is upper-cased for ASCII letters a to z only.
  for (Char& c : FLookupKey)
    if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - u'a' + u'A');
  const auto found = FSelectedIndex.find(FLookupKey);
  if (found == FSelectedIndex.end()) return false;
  Index = found->second;
  return true;
}

// Both notifications bump Changes, so any edit of Selected makes FindSelectedLine rebuild its map.
void TqxCustomDBGrid::TSelectedLines::Changing() {
  ++Changes;
  TStringList::Changing();
}

void TqxCustomDBGrid::TSelectedLines::Changed() {
  ++Changes;
  TStringList::Changed();
}

// With a field map, columns follow the mapped fields' names; without one, they follow the Selected
// lines. Out-of-range indexes give the dummy column.
TqxColumn* TqxCustomDBGrid::Columns(Integer Index) const {
  if (FDataLink->FieldCount() > 0) {
    if (Index < 0 || Index >= FDataLink->FieldCount()) return FDummyColumn;
    TField* f = FDataLink->GetField(Index);
    return f ? ColumnByName(f->FieldName()) : FDummyColumn;
  }
  if (Index < 0 || Index >= FSelected->Count()) return FDummyColumn;
  return ColumnByName(qxStrBeforeChar(FSelected->Strings(Index) + kTab, u'\t'));
}

TField* TqxCustomDBGrid::Fields(Integer Index) const { return FDataLink->GetField(Index); }

Integer TqxCustomDBGrid::FieldCount() const { return FDataLink->FieldCount(); }

// Indexes the shown list only, bounded by both the data column count and the shown list's size.
TqxColumn* TqxCustomDBGrid::GetVisibleColumn(Integer DataCol) const {
  const Integer limit = FDataLink->FieldCount() > 0 ? FDataLink->FieldCount() : FSelected->Count();
  if (DataCol < 0 || DataCol >= limit || DataCol >= static_cast<Integer>(ColItems.size())) return FDummyColumn;
  return ColItems[static_cast<std::size_t>(DataCol)];
}

TqxSelectedColumn TqxCustomDBGrid::SelectedColumnInfo(const String& AFieldName) {
  TqxColumn* c = ColumnByName(AFieldName);
  return TqxSelectedColumn{c->DisplayWidth(), c->DisplayLabel(), c->ReadOnly()};
}

// The new column copies state from the current column of that name. A dummy source makes it
// visible. Width and label go through the getters, so values from Selected or the TField are
// captured. The column is deleted if any copy throws.
TqxColumn* TqxCustomDBGrid::NewColumnFrom(const String& AFieldName) {
  TqxColumn* from = ColumnByName(AFieldName);
  auto* c = new TqxColumn(this, AFieldName);
  try {
    c->FFooterValue = from->FFooterValue;
    c->FDisableSizing = from->FDisableSizing;
    c->FSearchValue = from->FSearchValue;
    c->FVisible = from == FDummyColumn ? true : from->FVisible;
    c->FDisplayWidth = from->DisplayWidth();
    c->FDisplayLabel = from->DisplayLabel();
  } catch (...) {
    delete c;
    throw;
  }
  return c;
}

// Appends to the field map without clearing it. With FUseTFields only visible fields are mapped.
// Otherwise Selected lines are mapped in order. While the link is active, lines whose field is
// missing are deleted, with i not advanced past the shifted line.
void TqxCustomDBGrid::BuildFieldMap() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  if (FUseTFields) {
    for (Integer i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Fields()->Fields(i);
      if (f->Visible()) FDataLink->AddMapping(f->FieldName());
    }
  } else {
    for (Integer i = 0; i < FSelected->Count();) {
      const String name = qxStrBeforeChar(FSelected->Strings(i) + kTab, u'\t');
      if (FDataLink->Active() && !ds->FindField(name)) {
        FSelected->Delete(i);
        continue;
      }
      FDataLink->AddMapping(name);
      ++i;
    }
  }
  // All new columns are built before the old lists are touched, so a throw deletes only the new
  // ones and leaves the grid's columns intact.
  std::vector<TqxColumn*> made;
  try {
    for (Integer i = 0; i < FDataLink->FieldCount(); ++i) {
      TField* f = FDataLink->GetField(i);
      made.push_back(NewColumnFrom(f ? f->FieldName() : String()));
    }
  } catch (...) {
    for (TqxColumn* c : made) delete c;
    throw;
  }
  ColumnsChanged();
  // Old shown columns are deleted and replaced; hidden ones stay in SavedColItems unless replaced
  // below.
  for (TqxColumn* c : ColItems) delete c;
  ColItems.clear();
  for (TqxColumn* c : made) {
    if (c->FVisible) {
      ColItems.push_back(c);
      continue;
    }
    // A column hidden earlier is kept once: the new one takes its place.
    auto old = std::find_if(SavedColItems.begin(), SavedColItems.end(),
                            [c](TqxColumn* s) { return qxStrSameText(s->FFieldName, c->FFieldName); });
    if (old != SavedColItems.end()) {
      delete *old;
      *old = c;
    } else {
      SavedColItems.push_back(c);
    }
  }
}

// ---- Widths -------------------------------------------------------------------------------------

Integer TqxCustomDBGrid::CharsToPixels(Integer Chars, Integer ZeroWidth, Integer Extra) {
  // Computed in 64 bits so large widths cannot overflow before the clamp. Example: 10 characters ×
  // zero width 7 + 4 = 74 pixels.
  const Int64 pixels = static_cast<Int64>(Chars) * ZeroWidth + Extra;
  return static_cast<Integer>(std::clamp<Int64>(pixels, -MaxColumnPixels, MaxColumnPixels));
}

// The paint canvas takes a copy of the given font on each call, so the measurement reflects that
// font only.
Integer TqxCustomDBGrid::TextWidthIn(TFont* AFont, const String& Text) {
  FPaintCanvas->Font()->Assign(AFont);
  return FPaintCanvas->TextWidth(Text);
}

// Column count comes from the field map when FUseTFields is set, otherwise from Selected.
// Proportional mode sizes OrigColWidths to n+1 so grid column c = i + FIndicatorOffset fits. On
// the first call the loop stores the computed widths there. On later calls the current grid widths
// are copied in first, and the loop sets the grid widths directly.
void TqxCustomDBGrid::SetColumnAttributes() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  const Integer n = FUseTFields ? FDataLink->FieldCount() : FSelected->Count();
  FCacheColInfo.clear();
  BuildColInfoCache();
  const bool proportional = IsProportionalColResize();
  bool copied = false;
  if (proportional) {
    if (HasOrigColWidths) {
      OrigColWidths.assign(static_cast<std::size_t>(n) + 1, 0);
      for (Integer i = 0; i < n; ++i) {
        const Integer c = i + FIndicatorOffset;
        if (c < ColCount() && static_cast<std::size_t>(c) < OrigColWidths.size())
          OrigColWidths[static_cast<std::size_t>(c)] = static_cast<Word>(ColWidths(c));
      }
      copied = true;
    } else {
      OrigColWidths.assign(static_cast<std::size_t>(n) + 1, 0);
    }
    HasOrigColWidths = true;
  }
  const Integer zero = TextWidthIn(Font(), u"0");
  // Titles widen columns only outside proportional mode, when titles are shown and
  // dgNoLimitColSize is off.
  const bool titleWidths = !proportional && FOptions.Contains(QO::dgTitles) && !FOptions.Contains(QO::dgNoLimitColSize);
  for (Integer i = 0; i < n; ++i) {
    const Integer c = i + FIndicatorOffset;
    TField* field = nullptr;
    std::vector<String> items;
    Integer w = 0;
    if (FUseTFields) {
      field = FDataLink->GetField(i);
      // A mapped column whose field is gone gets 64 pixels.
      w = field ? CharsToPixels(field->DisplayWidth(), zero, 4) : 64;
    } else {
      items = qx::SplitItems(FSelected->Strings(i), kTab);
      field = ds->FindField(qx::Item(items, 0));
      // Item 1 of the Selected line is the width in characters.
      w = CharsToPixels(StrToInt(qx::Item(items, 1)), zero, 4);
    }
    if (titleWidths) {
      String title;
      if (FUseTFields) title = field ? field->DisplayLabel() : String();
      else if (items.size() > 2) title = items[2];
      else if (field) title = field->DisplayLabel();
      // A title is split on '~' into lines, and the column is at least as wide as the widest line
      // plus 4.
      for (const String& line : qx::SplitItems(title, u"~")) w = std::max(w, TextWidthIn(FTitleFont, line) + 4);
    }
    if (proportional && !copied) {
      if (static_cast<std::size_t>(c) < OrigColWidths.size())
        OrigColWidths[static_cast<std::size_t>(c)] = static_cast<Word>(std::clamp<Integer>(w, 0, 0xFFFF));
    } else if (c < ColCount()) {
      // The grid's own width (the title may widen it): nothing for the
      // write-back of an operator's sizing, which would replace the
      // DisplayWidth just set with the widened one.
      TUpdateLockGuard ownWidths(FUpdatingColWidths);
      SetColWidths(c, w);
    }
    // A cell is a tab stop only if the field is writable, the column is not marked read-only, and
    // a calculated field is editable only when FEditCalculated is set.
    if (field && c < ColCount()) {
      bool stop = !field->ReadOnly();
      if (ColumnByName(field->FieldName())->ReadOnly()) stop = false;
      if (stop && field->FieldKind() == TFieldKind::fkCalculated && !FEditCalculated) stop = false;
      SetTabStops(c, stop);
    }
  }
  if (proportional && n > 0) ApplyProportionalColWidths();
  FSavePrevGridWidth = ClientWidth();
}

// Spreads the client width over the columns in proportion to their base widths in OrigColWidths.
// It only works on Selected lines, and base() gives 0 outside the array.
void TqxCustomDBGrid::ApplyProportionalColWidths() {
  if (!HasOrigColWidths || static_cast<Integer>(OrigColWidths.size()) < ColCount() - 1 || FUseTFields ||
      FSelected->Count() == 0)
    return;
  const Integer L = FOptions.Contains(QO::dgColLines) ? 1 : 0;
  const Integer zero = TextWidthIn(Font(), u"0");
  const Integer least = 2 * zero + 4;
  const Integer S = FSizingIndex;
  auto base = [this](Integer c) -> Integer {
    return c >= 0 && static_cast<std::size_t>(c) < OrigColWidths.size() ? OrigColWidths[static_cast<std::size_t>(c)]
                                                                           : 0;
  };
  Integer first = FIndicatorOffset;
  // When the operator sizes the last column S of a group, the group F..E is rescaled. Example:
  // base(2)=100, prior width of S=3 was 50, now 80, L=1: D=30, T=152. Column 2 becomes
  // 100*182/152=119, D=11. Column 3 becomes 50+11=61.
  if (S >= 0) {
    TqxColumn* column = ColumnByName(FieldName(S));
    if (!column->GroupName().empty()) {
      Integer F = S, E = S;
      GroupNameCellRect(S, 0, F, E, false);
      Integer D = ColWidths(S) - FPriorSizingWidth;
      Integer T = 0;
      for (Integer j = F; j <= E; ++j) T += (j == E ? FPriorSizingWidth : base(j)) + L;
      auto* published = DynCast<TqxDBGrid>(this);
      // Patch element 8, read as a boolean, skips the group rescale when true.
      const bool automatic = published && published->Patch.GetElement(8).AsBoolean();
      if (S == E && !automatic && T > 0) {
        ++FUpdatingColWidths;
        try {
          for (Integer j = F; j <= E; ++j) {
            const Integer width = j == E ? std::max(least, FPriorSizingWidth + D)
                                         : std::max(least, base(j) * (T + D) / std::max(1, T));
            SetColWidths(j, width);
            D = D + base(j) - width;
            T = T - base(j);
          }
        } catch (...) {
          --FUpdatingColWidths;
          throw;
        }
        --FUpdatingColWidths;
      }
    }
    // Columns after the sized one share what is left; columns up to it keep their widths.
    first = S + 1;
  }
  // A starts at -1 and sums base width plus line width for each column from first onward.
  Integer A = -1;
  for (Integer k = first; k < ColCount(); ++k) A += base(k) + L;
  if (A <= 0) return;
  Integer W = 0;
  // Available width W is the whole client width, or the space past the title cell of S (or of
  // column 0), measured from the left edge when right-to-left.
  if (S < 0 && FIndicatorOffset == 0) {
    W = ClientWidth() - 2;
  } else {
    const TRect edge = TitleCellRect(S < 0 ? 0 : S, 0, true);
    W = UseRightToLeftAlignment() ? edge.Left - 2 : ClientWidth() - edge.Right - 2;
  }
  if (FShowVertScrollBar && Width() - ClientWidth() < 10) W -= GetSystemMetrics(SM_CXHTHUMB) + 1;
  ++FUpdatingColWidths;
  try {
    // Each column takes its share of what remains and is rounded down to whole characters of the
    // zero width, never below least. The last column takes all that is left. Example: W=300, bases
    // 99 and 199, L=1, zero 7: A=299, the first gets 95 and the last 204. The Selected width item
    // is updated in characters.
    for (Integer k = first; k < ColCount() && A != 0; ++k) {
      const Integer v = (base(k) + 1) * W / A;
      const Integer chars = (v - 4) / std::max(1, zero);
      Integer width = std::max(least, chars * zero + 4);
      if (k == ColCount() - 1) width = std::max(W, 0);
      SetColWidths(k, width);
      qxSetSelectedAttribute(FSelected, String(), IntToStr((width - 4) / std::max(1, zero)), qxsaWidth,
                             k - FIndicatorOffset);
      W -= width + L;
      A -= base(k) + L;
    }
  } catch (...) {
    --FUpdatingColWidths;
    throw;
  }
  --FUpdatingColWidths;
}

// Forgets the base widths, so the next SetColumnAttributes recomputes them from fields or Selected
// instead of from the current column widths.
void TqxCustomDBGrid::ResetProportionalWidths() {
  OrigColWidths.clear();
  OrigColWidths.shrink_to_fit();
  HasOrigColWidths = false;
}
