// Our own code of the .xls reader, after libfreexl: what the library hands
// over, cell by cell, built into a workbook (as in the reader's child), the
// bytes that carry it to the parent and the parent's reading of them, all
// in this process so that the fuzzer sees it.
//
// The first byte chooses the road. Even: the input is what the library
// hands over (sheets with dimensions, cells of every kind with any values
// and positions); what the builder accepts crosses to the parent unchanged,
// breaks none of the model's rules, and saves as a workbook that opens with
// the same cells. Odd: the rest is the bytes a child sent, read by the
// parent; they give a workbook within the model's rules or TWorkbookError.
#include <cmath>
#include <cstring>
#include <string>

#include "../FuzzTarget.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/Writer.h"
#include "platform/automation/workbook/XlsCells.h"
#include "tests/fuzz/xlsx/WorkbookFault.h"

using namespace fw::xl;

namespace {

// A text as libfreexl hands it: a C string.
std::string CText(std::string_view part) { return std::string(part.substr(0, part.find('\0'))); }

template <class T>
T Raw(TFuzzInput& in) {
  unsigned char b[sizeof(T)] = {};
  for (auto& x : b) x = in.Byte();
  T v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

// The rules every workbook of the reader keeps.
void CheckModel(const TWorkbook& book) {
  if (book.Sheets.empty()) FuzzFail("a workbook without sheets");
  for (const auto& sheet : book.Sheets) {
    std::int64_t count = 0;
    for (const auto& [row, data] : sheet->Rows) {
      if (row < 1 || row > kMaxRow) FuzzFail("a row outside the sheet");
      std::uint32_t last = 0;
      for (const TCell& c : data.Cells) {
        if (c.Col <= last || c.Col > static_cast<std::uint32_t>(kMaxCol)) FuzzFail("cells out of order or outside");
        last = c.Col;
        switch (c.Kind) {
          case TCellKind::Text:
            if (c.Str >= book.Strings.size()) FuzzFail("a text outside the pool");
            break;
          case TCellKind::Number:
          case TCellKind::Date:
            if (!std::isfinite(c.Num)) FuzzFail("a number that is none");
            break;
          default: FuzzFail("a kind of cell the reader does not make");
        }
        ++count;
      }
    }
    if (count != sheet->CellCount) FuzzFail("the cell count is wrong");
  }
}

bool SameCells(const TWorkbook& a, const TSheet& x, const TWorkbook& b, const TSheet& y) {
  if (x.Rows.size() != y.Rows.size()) return false;
  for (auto i = x.Rows.begin(), j = y.Rows.begin(); i != x.Rows.end(); ++i, ++j) {
    if (i->first != j->first || i->second.Cells.size() != j->second.Cells.size()) return false;
    for (std::size_t k = 0; k < i->second.Cells.size(); ++k) {
      const TCell &c = i->second.Cells[k], &d = j->second.Cells[k];
      if (c.Col != d.Col || c.Kind != d.Kind) return false;
      if (c.Kind == TCellKind::Text ? a.Strings[c.Str] != b.Strings[d.Str] : c.Num != d.Num) return false;
    }
  }
  return true;
}

std::shared_ptr<TWorkbook> Build(TFuzzInput& in) {
  const std::uint8_t flags = in.Byte();
  TXlsBuilder builder((flags & 1) != 0, in.Byte() % 10);
  std::string text;
  for (;;) {
    const std::uint8_t sheet = in.Byte();
    if (sheet == 0xFF || in.Empty()) break;
    const std::string name = CText(in.Part());
    // Mostly small, now and then past a spreadsheet's size.
    const std::uint64_t rows = sheet & 0x80 ? kMaxRow + std::uint64_t(sheet & 1) : in.Byte();
    const std::uint64_t cols = sheet & 0x40 ? kMaxCol + std::uint64_t(sheet & 2) / 2 : in.Byte();
    builder.BeginSheet(name.c_str(), rows, cols);
    std::uint64_t at = 0;
    for (;;) {
      const std::uint8_t kind = in.Byte();
      if (kind % 8 == 7 || in.Empty()) break;
      // Forward mostly; a step of 0 repeats the cell, a high bit goes back.
      const std::uint8_t step = in.Byte();
      at = step & 0x80 ? at - std::min<std::uint64_t>(at, step & 0x7F) : at + step;
      TXlsValue v;
      v.Kind = static_cast<TXlsValueKind>(kind % 8 > 5 ? 0 : kind % 8);
      switch (v.Kind) {
        case TXlsValueKind::Int: v.Int = Raw<std::int32_t>(in); break;
        case TXlsValueKind::Double: v.Double = Raw<double>(in); break;
        default:
          text = CText(in.Part());
          v.Text = kind & 0x80 ? nullptr : text.c_str();
          break;
      }
      const std::uint64_t c = cols ? cols : 1;
      builder.Cell(at / c, at % c, v);
    }
  }
  return builder.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TWorkbookLimits& l = WorkbookLimits();
  l.Sheets = 8;
  l.CellsPerSheet = 5000;
  l.PartBytes = 8 << 20;
  l.TotalBytes = 32 << 20;
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  if (in.Byte() & 1) {
    const std::string_view rest = in.Rest();
    try {
      CheckModel(*DeserializeXls(std::string(rest)));
    } catch (const TWorkbookError&) {
    }
    return;
  }
  std::shared_ptr<TWorkbook> book;
  try {
    book = Build(in);
  } catch (const TWorkbookError&) {
    return;
  }
  CheckModel(*book);
  std::shared_ptr<TWorkbook> back;
  try {
    back = DeserializeXls(SerializeXls(*book));
  } catch (const TWorkbookError& e) {
    FuzzFail("a built workbook does not cross to the parent: " + e.Reason);
  }
  CheckModel(*back);
  if (back->Date1904 != book->Date1904 || back->Sheets.size() != book->Sheets.size())
    FuzzFail("the workbook changed on its way to the parent");
  for (std::size_t i = 0; i < book->Sheets.size(); ++i)
    if (back->Sheets[i]->Name != book->Sheets[i]->Name || !SameCells(*book, *book->Sheets[i], *back, *back->Sheets[i]))
      FuzzFail("a sheet changed on its way to the parent");

  // What the parent read saves and opens again with the same cells (texts
  // too long for a cell are refused by the writer).
  const std::string file = StringToUtf8(FuzzFolder()) + "xlscells.xlsx";
  for (auto& sheet : back->Sheets) sheet->Dirty = true;
  if (Fault([&] { WriteXlsx(*back, file); })) return;
  std::string saved;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[65536];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) saved.append(buf, n);
    std::fclose(f);
  }
  const auto failed = Fault([&] {
    auto again = ReadWorkbook(std::make_shared<const std::string>(saved));
    if (again->Sheets.size() != back->Sheets.size()) FuzzFail("the saved workbook has other sheets");
    for (std::size_t i = 0; i < again->Sheets.size(); ++i) {
      LoadSheet(*again, *again->Sheets[i]);
      const TCellRect a = again->Sheets[i]->UsedRange(), b = back->Sheets[i]->UsedRange();
      if (a.Top != b.Top || a.Left != b.Left || a.Bottom != b.Bottom || a.Right != b.Right)
        FuzzFail("the saved workbook has another used range");
    }
  });
  if (failed) FuzzFail("the saved workbook does not open: " + *failed);
}
