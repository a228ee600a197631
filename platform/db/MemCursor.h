// TMemDataSet: a simple in-memory data set over the cursor interface of
// DataSet.h, for tests and benchmarks (of this layer and of the layers built
// on it). Records live in insertion order (Insert puts a record before the
// current one); each row is one compact block (a null bitmap, fixed-size
// numbers, UTF-16 text), so memory stays close to the payload.
//
//   auto* ds = new TMemDataSet(nullptr);
//   ds->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
//   ds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
//   ds->CreateDataSet();                       // opens, empty
//   ds->AppendRecord({1, u"Ann"});
//
// The rows survive Close and Open. Test switches: SetReadOnly,
// SetUniDirectional (forward-only like an SQL query), SortByField (a new
// order, as an index change of a client data set would give).
#pragma once

#include <memory>

#include "platform/db/DataSet.h"

class TMemDataSet : public TDataSet {
  DECLARE_CLASS(TMemDataSet, TDataSet)
 public:
  explicit TMemDataSet(TComponent* AOwner);
  ~TMemDataSet() override;

  // Makes the storage from FieldDefs (dropping any rows) and opens the set.
  void CreateDataSet();
  // Drops every row (open or closed).
  void EmptyDataSet();
  // Appends a row directly to the storage (no events, no state change; the
  // set may be open or closed). Values in field-definition order; fewer
  // values leave the rest NULL.
  void AppendRow(const std::vector<Variant>& Values);
  // Rows in storage (unfiltered).
  Integer StoredRowCount() const;
  // Bytes held by the rows (blocks and their bookkeeping), for benchmarks.
  std::size_t RowMemoryBytes() const;

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  void SetUniDirectional(bool Value) { TDataSet::SetUniDirectional(Value); }
  // Re-orders the rows by one field (stable), then CursorChanged().
  void SortByField(const String& FieldName, bool Descending = false);

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override { return open_; }
  void InternalInitFieldDefs() override;
  Integer CursorRecordCount() const override;
  TRecordId CursorRecordId(Integer Position) const override;
  Integer CursorPosition(TRecordId Id) const override;
  Variant CursorGetValue(TRecordId Id, Integer FieldNo) const override;
  bool CursorCanModify() const override { return !readOnly_; }
  TRecordId CursorInsert(TRecordId Before, const TRecordValues& Values) override;
  void CursorUpdate(TRecordId Id, const TRecordValues& Values) override;
  void CursorDelete(TRecordId Id) override;

 private:
  struct TStore;
  std::unique_ptr<TStore> store_;
  bool open_ = false;
  bool readOnly_ = false;
};
