// Reads arbitrary bytes as a workbook file, as Workbooks.Open does (the
// format by content: OOXML, BIFF through libfreexl, anything else refused),
// parses every sheet and reads its used range. A workbook that reads must
// also save and read back with the same used ranges. Failures must be
// TWorkbookError or TPackageError; limits keep memory bounded.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/Writer.h"
#include "tests/fuzz/xlsx/WorkbookFault.h"
#include "tests/support/TempFolder.h"

namespace {

// Where each workbook is saved: in a folder of the target's own, in memory
// where it can be (every input is saved, and a save syncs to the disk).
const std::string& TempPath() {
  static const testsupport::TempFolder dir("ferrowick-fuzz-xlsx", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  static const std::string path = dir.File("book.xlsx");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TWorkbookLimits& l = WorkbookLimits();
  l.PartBytes = 8 << 20;
  l.TotalBytes = 32 << 20;
  l.CellsPerSheet = 200000;
  l.SharedStrings = 200000;
  l.Sheets = 64;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fw::xl;
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<TWorkbook> book;
  if (Fault([&] { book = ReadWorkbook(bytes); })) return 0;
  std::vector<TCellRect> used;
  for (auto& sheet : book->Sheets) {
    if (Fault([&] { LoadSheet(*book, *sheet); })) return 0;
    used.push_back(sheet->UsedRange());
    sheet->Dirty = true;  // rewrite every sheet
  }
  if (Fault([&] { WriteXlsx(*book, TempPath()); })) {
    unlink(TempPath().c_str());
    return 0;  // a text longer than a cell holds, for instance
  }
  std::string saved;
  {
    FILE* f = std::fopen(TempPath().c_str(), "rb");
    if (!f) std::abort();
    char buf[65536];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) saved.append(buf, n);
    std::fclose(f);
  }
  unlink(TempPath().c_str());
  std::shared_ptr<TWorkbook> again;
  const auto failed = Fault([&] {
    again = ReadWorkbook(std::make_shared<const std::string>(saved));
    if (again->Sheets.size() != book->Sheets.size()) std::abort();
    for (std::size_t i = 0; i < again->Sheets.size(); ++i) {
      LoadSheet(*again, *again->Sheets[i]);
      TCellRect u = again->Sheets[i]->UsedRange();
      if (book->Sheets[i]->Kind == TSheetKind::Worksheet &&
          (u.Top != used[i].Top || u.Left != used[i].Left || u.Bottom != used[i].Bottom || u.Right != used[i].Right))
        std::abort();
    }
  });
  if (failed) {
    std::fprintf(stderr, "a saved workbook does not read back: %s\n", failed->c_str());
    std::abort();
  }
  return 0;
}
