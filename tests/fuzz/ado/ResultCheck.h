// What the desktop database reader's targets check of a query's result:
// 1 to 256 fields; one value and one size per field and record; a size of
// 0 exactly for Null (an empty text aside); texts as UTF-16 strings; a date
// within the calendar. And the limits they run with.
#pragma once

#include <string>

#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/QueryResult.h"
#include "platform/core/Variant.h"
#include "tests/fuzz/FuzzTarget.h"

namespace adofuzz {

inline void CheckResult(const fw::ado::TQueryResult& r) {
  const std::size_t n = r.Fields.size();
  if (n < 1 || n > 256) FuzzFail("a result with " + std::to_string(n) + " fields");
  if (r.Count() != r.Records() * n) FuzzFail("values do not fill the records");
  for (std::size_t i = 0; i < r.Count(); ++i) {
    const Variant v = r.Value(i);
    const std::int32_t size = r.Size(i);
    if (size < 0) FuzzFail("a negative size");
    if (v.IsNull() != (size == 0) && !(VarIsStr(v) && v.AsString().empty()))
      FuzzFail("a size that does not tell a null");
    if (VarIsStr(v) && VarType(v) != varUString) FuzzFail("a text of another kind");
    if (v.VType() == varDate && !(v.AsDateTime() >= fw::ado::kFirstDate && v.AsDateTime() < fw::ado::kLastDate))
      FuzzFail("a date outside the calendar");
  }
}

// A file that sends mdbtools round in circles is stopped well within the
// fuzzer's time for one input; a result stays within a fuzzer's memory.
inline void LowerLimits() {
  DatabaseLimits().Seconds = 4;
  DatabaseLimits().Values = 200000;
  DatabaseLimits().ResultBytes = std::int64_t(64) << 20;
}

}  // namespace adofuzz
