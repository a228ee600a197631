// Internal to source/windows/grid: what the data-aware grid's units share
// about the records and fields they draw.
//
// TRecordScope moves the data link's active record to a buffered record
// (left where it is when Record lies outside the buffer) and puts the
// record of the scope's start back on every exit, unless the link has
// closed meanwhile. IsDateTimeField: a TDateTimeField, or a field of type
// date, time, date-time or time stamp; false for nil.
#pragma once

#include "platform/db/DB.h"

namespace qxgrid {

class TRecordScope {
 public:
  TRecordScope(TDataLink* Link, Integer Record) : link_(Link), saved_(Link->ActiveRecord()) {
    if (Record >= 0 && Record < Link->RecordCount()) Link->SetActiveRecord(Record);
  }
  ~TRecordScope() {
    if (link_->Active()) link_->SetActiveRecord(saved_);
  }
  TRecordScope(const TRecordScope&) = delete;
  TRecordScope& operator=(const TRecordScope&) = delete;

 private:
  TDataLink* link_;
  Integer saved_;
};

inline bool IsDateTimeField(TField* Field) {
  if (!Field) return false;
  if (DynCast<TDateTimeField>(Field)) return true;
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
         t == TFieldType::ftTimeStamp;
}

}  // namespace qxgrid
