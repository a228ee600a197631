// The desktop database reader: mdbtools in the reader's child process, and
// the program's reading of what a child sends back.
//
// The first byte chooses the road. Even: the rest is a database file; the
// server's check opens it, and two queries read the sample's table "T"
// (kept seeds have one) and the catalog. Each either gives a result within
// the rules below or raises TDatabaseError (a child that faults in mdbtools
// or its libraries is such a refusal; one that faults in our own code
// aborts the run). Odd: the rest is the bytes a child sent; they read as a
// result within the rules or raise TDatabaseError.
//
// The rules: 1 to 256 fields; one value and one size per field and record;
// a size of 0 exactly for Null; a date within the calendar.
#include <cmath>

#include "../FuzzTarget.h"
#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/Database.h"
#include "platform/core/SysUtils.h"

using namespace fw::ado;

namespace {

void Check(const TQueryResult& r) {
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
    if (v.VType() == varDate && !(v.AsDateTime() >= kFirstDate && v.AsDateTime() < kLastDate))
      FuzzFail("a date outside the calendar");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A file that sends mdbtools round in circles is stopped well within the
  // fuzzer's time for one input.
  DatabaseLimits().Seconds = 4;
  DatabaseLimits().Values = 200000;
  DatabaseLimits().ResultBytes = std::int64_t(64) << 20;
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t road = in.Byte();
  const std::string_view rest = in.Rest();
  if (road & 1) {
    try {
      Check(ReadQueryResult(rest));
    } catch (const TDatabaseError&) {
    }
    return;
  }
  const String file = FuzzFile(u"fuzz.mdb", rest);
  try {
    CheckDatabase(file);
  } catch (const TDatabaseError&) {
    return;
  }
  for (const char16_t* sql : {u"SELECT * FROM T", u"SELECT * FROM MSysObjects"}) {
    try {
      Check(RunQuery(file, sql));
    } catch (const TDatabaseError&) {
    }
  }
}
