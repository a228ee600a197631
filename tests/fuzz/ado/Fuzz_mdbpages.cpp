// The desktop database reader's decoding of values, which runs in its child
// process, run here in process on pages (DecodeRows, MdbChild.h) with the
// limits the child gets: every kind of column, JET 3 and JET 4 files, long
// values looked up in the pages, row places anywhere. The result either is
// a refusal or reads back as a result within the rules (ResultCheck.h).
//
// The input: a byte whose low bit picks JET 3; a byte for the columns (1 to
// 8), then per column its kind, scale and precision; a byte for the rows
// (0 to 16), then per row its page and, per column, the value's start and
// length (2 bytes each, little endian, signed); the rest are the file's
// pages after its header page.
#include "../FuzzTarget.h"
#include "ResultCheck.h"
#include "platform/automation/ado/MdbChild.h"
#include "tests/support_automation/JetDatabase.h"

using namespace fw::ado;

namespace {

// mdbtools' kinds of column, and one more byte for any other.
constexpr std::uint8_t kKinds[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                   0x09, 0x0a, 0x0b, 0x0c, 0x0f, 0x10, 0x12};

int Signed16(TFuzzInput& in) {
  const int lo = in.Byte();
  return static_cast<std::int16_t>(lo | in.Byte() << 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  adofuzz::LowerLimits();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const bool jet3 = in.Byte() & 1;
  std::vector<TPageColumn> columns(1 + in.Byte() % 8);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::uint8_t kind = in.Byte();
    columns[i].Name = "C" + std::to_string(i);
    columns[i].Type = kind < 2 * std::size(kKinds) ? kKinds[kind % std::size(kKinds)] : kind;
    columns[i].Scale = in.Byte();
    columns[i].Precision = in.Byte();
  }
  std::vector<TPageRow> rows(in.Byte() % 17);
  for (TPageRow& row : rows) {
    row.Page = in.Byte();
    row.Values.resize(columns.size());
    for (TPageRow::TPlace& v : row.Values) {
      v.Start = Signed16(in);
      v.Length = Signed16(in);
    }
  }
  std::string file = testsupport::JetHeaderPage(jet3);
  const std::size_t page = file.size();
  file += in.Rest();
  file.resize((file.size() + page - 1) / page * page, '\0');
  const std::string bytes = DecodeRows(file, columns, rows, DatabaseLimits().Values, DatabaseLimits().ResultBytes);
  if (bytes.starts_with("F")) return;
  try {
    adofuzz::CheckResult(ReadQueryResult(bytes));
  } catch (const TDatabaseError& e) {
    FuzzFail("the decoding wrote a result that does not read: " + StringToUtf8(e.Reason));
  }
}
