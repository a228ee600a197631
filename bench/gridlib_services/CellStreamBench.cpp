// The grid's own cell formats on 10^5 x 10 customer-shaped text cells,
// each against a reference in the same run, ours and the reference in
// turns (CompareAlternately; processor time):
//   SaveToBinStream: plain C++ writing the same bytes into one buffer: the
//     stream's header record (taken from one save) and, per cell, the cell
//     record's fixed parts around its indices and its text in the string
//     form the stream uses (the two byte strings are compared).
//   LoadFromBinStream: reading texts with 4-byte length prefixes back from
//     one buffer into a vector of strings. Its heap is measured by
//     bench_gridlib_services_memory.
//   AssignCells (the cell text stream): sizing a grid as small as the
//     assigned one and copying the same cells into it through the platform
//     grid's own store writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/Streams.h"

namespace {

constexpr int kRows = 100000, kCols = 10;

// The grid itself (a derived class would read every cell through the
// display virtuals); the references reach its store through the platform
// grid's own reads and writes.
using TBenchGrid = TVynStringGrid;

// One stored text written as the platform grid stores it.
void StoreCell(TBenchGrid* G, int C, int R, const String& Text) { static_cast<TStringGrid*>(G)->SetCells(C, R, Text); }

std::unique_ptr<TBenchGrid> BareGrid(int cols = 1, int rows = 1) {
  auto g = std::make_unique<TBenchGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// The source grid, filled once.
TBenchGrid* Source() {
  static std::unique_ptr<TBenchGrid> g;
  if (!g) {
    g = BareGrid(kCols, kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
  }
  return g.get();
}

std::string Saved(TBenchGrid* g) {
  TMemoryStream ms;
  g->SaveToBinStream(&ms);
  return std::string(static_cast<const char*>(ms.Memory()), std::size_t(ms.Size()));
}

// ---- The reference writer: the stream's bytes, plainly ----

void PutInt(std::string& Out, Integer V) {
  const int n = V >= -128 && V <= 127 ? 1 : V >= -32768 && V <= 32767 ? 2 : 4;
  Out += char(n == 1 ? 2 : n == 2 ? 3 : 4);
  for (int i = 0; i < n; ++i) Out += char((std::uint32_t(V) >> (8 * i)) & 0xFF);
}

// The string form: UTF-16 units with a 4-byte count when UTF-8 would take
// twice as many bytes or more; else ASCII of up to 255 bytes as a short
// string, anything longer with a 4-byte length, UTF-8 when some character
// is not ASCII (the texts here hold no surrogates).
void PutText(std::string& Out, const String& S) {
  std::size_t n = 0;
  bool high = false;
  for (Char c : S) {
    n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    high = high || c >= 0x80;
  }
  if (n >= 2 * S.size()) {
    Out += char(18);
    for (int i = 0; i < 4; ++i) Out += char((S.size() >> (8 * i)) & 0xFF);
    Out.append(reinterpret_cast<const char*>(S.data()), S.size() * 2);
    return;
  }
  if (!high && n <= 255) {
    Out += char(6);
    Out += char(n);
  } else {
    Out += char(high ? 20 : 12);
    for (int i = 0; i < 4; ++i) Out += char((n >> (8 * i)) & 0xFF);
  }
  const std::size_t at = Out.size();
  Out.resize(at + n);
  char* p = Out.data() + at;
  for (Char c : S) {
    if (c < 0x80) {
      *p++ = char(c);
    } else if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else {
      *p++ = char(0xE0 | (c >> 12));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    }
  }
}

void PlainWrite(TBenchGrid* g, const std::string& Header, std::string& Out) {
  static constexpr char kHeadBytes[] =
      "TPF0\x0BTGridCellIO\x00\x03"
      "Col";
  static const std::string kHead(kHeadBytes, sizeof kHeadBytes - 1);
  Out.assign(Header);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const String& s = g->CellsRef(c, r);
      Out += kHead;
      PutInt(Out, c);
      Out += "\x03Row";
      PutInt(Out, r);
      if (!s.empty()) {
        Out +=
            "\x04"
            "Cell";
        PutText(Out, s);
      }
      Out += "\x07HasProp\x08";
      Out += std::string(2, '\0');
    }
}

// ---- The reference reader: length-prefixed texts ----

std::string LengthPrefixed(TBenchGrid* g) {
  std::string out;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const String& s = g->CellsRef(c, r);
      const std::uint32_t n = std::uint32_t(s.size());
      out.append(reinterpret_cast<const char*>(&n), 4);
      out.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
    }
  return out;
}

std::vector<String> PlainRead(const std::string& bytes) {
  std::vector<String> cells;
  cells.reserve(std::size_t(kRows) * kCols);
  for (std::size_t p = 0; p + 4 <= bytes.size();) {
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + p, 4);
    p += 4;
    String s(n, u'\0');
    std::memcpy(s.data(), bytes.data() + p, std::size_t(n) * 2);
    p += std::size_t(n) * 2;
    cells.push_back(std::move(s));
  }
  return cells;
}

void BM_SaveToBinStream(benchmark::State& state) {
  TBenchGrid* g = Source();
  const std::string sample = Saved(g);
  // The header record ends where the first cell record starts.
  const std::string header = sample.substr(0, sample.find("TPF0", 4));
  std::string plain;
  plain.reserve(sample.size());
  PlainWrite(g, header, plain);
  if (plain != sample) {
    state.SkipWithError("the reference wrote other bytes than the stream");
    return;
  }
  // The stream keeps its memory from round to round, as the reference
  // keeps its buffer.
  TMemoryStream ms;
  cpuratio::CompareAlternately(
      state,
      [&] {
        ms.SetPosition(0);
        g->SaveToBinStream(&ms);
        benchmark::DoNotOptimize(ms.Memory());
      },
      [&] {
        PlainWrite(g, header, plain);
        benchmark::DoNotOptimize(plain.data());
      });
}

void BM_LoadFromBinStream(benchmark::State& state) {
  TBenchGrid* g = Source();
  TMemoryStream ms;
  g->SaveToBinStream(&ms);
  const std::string plain = LengthPrefixed(g);
  bool same = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        auto back = BareGrid();
        ms.SetPosition(0);
        back->LoadFromBinStream(&ms);
        same = same && back->RowCount() == kRows && back->Cells(kCols - 1, kRows - 1) == g->Cells(kCols - 1, kRows - 1);
      },
      [&] { benchmark::DoNotOptimize(PlainRead(plain)); });
  if (!same) state.SkipWithError("the loaded grid differs");
}

void BM_AssignCells(benchmark::State& state) {
  InstallGridServices();
  TBenchGrid* g = Source();
  bool same = true;
  // Each side's grid is made, filled and freed inside its own turn, so both
  // fill the memory the other has just freed (a side that had to take fresh
  // pages measured several times slower, whichever it was). The copy starts
  // as small as the assigned grid and is sized as AssignCells sizes its
  // grid.
  cpuratio::CompareAlternately(
      state,
      [&] {
        auto assigned = BareGrid();
        assigned->AssignCells(g);
        same = same && assigned->RowCount() == kRows && assigned->Cells(3, kRows - 1) == g->Cells(3, kRows - 1);
      },
      [&] {
        auto copy = BareGrid();
        copy->SetColCount(kCols);
        copy->SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kCols; ++c) StoreCell(copy.get(), c, r, g->CellsRef(c, r));
      });
  if (!same) state.SkipWithError("the copied grid differs");
}

}  // namespace

BENCHMARK(BM_SaveToBinStream)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromBinStream)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignCells)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
