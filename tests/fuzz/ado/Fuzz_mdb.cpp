// The desktop database reader: mdbtools in the reader's child process, and
// the program's reading of what a child sends back.
//
// The first byte chooses the road. Even: the rest is a database file; the
// server's check opens it, and two queries read the sample's table "T"
// (kept seeds have one) and the catalog. Each either gives a result within
// the rules (ResultCheck.h) or raises TDatabaseError (a child that faults
// in mdbtools or its libraries is such a refusal; one that faults in our
// own code aborts the run). Odd: the rest is the bytes a child sent; they
// read as a result within the rules or raise TDatabaseError.
//
// The child's own decoding runs in process in Fuzz_mdbpages.cpp.
#include "../FuzzTarget.h"
#include "ResultCheck.h"
#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/Database.h"
#include "platform/core/SysUtils.h"

using namespace fw::ado;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  adofuzz::LowerLimits();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t road = in.Byte();
  const std::string_view rest = in.Rest();
  if (road & 1) {
    try {
      adofuzz::CheckResult(ReadQueryResult(rest));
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
      adofuzz::CheckResult(RunQuery(file, sql));
    } catch (const TDatabaseError&) {
    }
  }
}
