/*
 * Refreshes a data set and, when the re-read leaves the current record's bookmark invalid, moves
 * back to that record by its key. Before Refresh, the key values of the current record and its two
 * neighbours are read by position without scrolling. After it, they are tried with Locate in that
 * order. KeyOf picks the key fields, and ValuesAt reads one record's values in the shape Locate
 * takes.
 */
#include "dbbuttons/DRefresh.h"

#include <optional>
#include <vector>

#include "platform/db/DB.h"

namespace {

struct TKey {
  String Fields;             // "A;B"
  std::vector<TField*> List;
};

// Data fields flagged pfInKey form the key; when there are none, every non-blob data field does.
// Fields holds the names joined by ';' and is empty when the list is empty.
TKey KeyOf(TDataSet* DataSet) {
  TKey key;
  TFields* fields = DataSet->Fields();
  for (Integer i = 0; i < fields->Count(); ++i) {
    TField* f = fields->Fields(i);
    if (f->FieldKind() == TFieldKind::fkData && f->ProviderFlags().Contains(TProviderFlag::pfInKey))
      key.List.push_back(f);
  }
  if (key.List.empty())
    for (Integer i = 0; i < fields->Count(); ++i) {
      TField* f = fields->Fields(i);
      if (f->FieldKind() == TFieldKind::fkData && !IsBlobType(f->DataType())) key.List.push_back(f);
    }
  for (TField* f : key.List) {
    if (!key.Fields.empty()) key.Fields += u';';
    key.Fields += f->FieldName();
  }
  return key;
}

// The key values of the record at a position of the sequence, read without
// moving; nothing when there is no record there.
std::optional<Variant> ValuesAt(TDataSet* DataSet, const TKey& Key, Integer Position) {
  if (Position < 0 || Position >= DataSet->RecordCount()) return std::nullopt;
  TRecordId id = DataSet->RecordIdAt(Position);
  // One field gives a plain value and several give a variant array, the two shapes Locate takes
  // for one or several field names.
  if (Key.List.size() == 1) return DataSet->RecordValue(id, Key.List[0]);
  std::vector<Variant> values;
  values.reserve(Key.List.size());
  for (TField* f : Key.List) values.push_back(DataSet->RecordValue(id, f));
  return VarArrayOf(values);
}

}  // namespace

bool RefreshDataSet(TDataSet* DataSet) {
  if (!DataSet) return false;
  if (DataSet->State() != TDataSetState::dsBrowse || DataSet->IsEmpty() || DataSet->IsUniDirectional()) {
    DataSet->Refresh();
    return false;
  }
  const TBookmark mark = DataSet->GetBookmark();
  const TKey key = KeyOf(DataSet);
  std::vector<Variant> wanted;
  if (!key.List.empty()) {
    const Integer here = DataSet->CurrentPosition();
    // The current record comes first, then the one before, then the one after; a position outside
    // the rows adds nothing.
    for (Integer p : {here, here - 1, here + 1})
      if (auto v = ValuesAt(DataSet, key, p)) wanted.push_back(*v);
  }
  DataSet->Refresh();
  // A still valid bookmark means the refresh kept the record, so false is returned.
  if (mark.Empty() || DataSet->BookmarkValid(mark) || wanted.empty() || DataSet->IsEmpty()) return false;
  for (const Variant& v : wanted)
    if (DataSet->Locate(key.Fields, v, {})) break;
  return true;
}
