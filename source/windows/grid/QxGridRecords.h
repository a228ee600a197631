// Internal to source/windows/grid: what the data-aware grid's units share
// about the records and fields they draw.
//
// TRecordScope (QxRecordScope.h) moves the data link's active record for a
// scope. IsDateTimeField: a TDateTimeField, or a field of type
// date, time, date-time or time stamp; false for nil.
#pragma once

#include "platform/db/DB.h"
#include "source/windows/grid/QxRecordScope.h"

namespace qxgrid {

inline bool IsDateTimeField(TField* Field) {
  if (!Field) return false;
  if (DynCast<TDateTimeField>(Field)) return true;
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
         t == TFieldType::ftTimeStamp;
}

}  // namespace qxgrid
