// The data framework over the in-memory data set: a grid frame (a 40-row
// window refreshed and its fields read) and bookmark / RecNo operations at
// growing sizes, and memory per row against the UTF-16 payload. Each larger
// case prints its "ratio" counter (of processor time) against the smallest one (1k rows for the
// grid frame, 10k for bookmarks).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/support/CpuRatios.h"
#include "bench/support/RowPayload.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/MemCursor.h"

namespace {

using cpuratio::Record;
using cpuratio::ThreadCpu;

// The customer-like rows (bench/support/RowPayload.h), open.
TMemDataSet* SetOf(int rows) {
  static std::map<int, std::unique_ptr<TMemDataSet>> sets;
  auto& p = sets[rows];
  if (p) return p.get();
  p = std::make_unique<TMemDataSet>(nullptr);
  auto* ds = p.get();
  rowpayload::AddCustomerRows(*ds, rows);
  ds->Open();
  return ds;
}

class TGridLink : public TDataLink {};

void BM_GridFrame(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  TMemDataSet* ds = SetOf(rows);
  TDataSource src(nullptr);
  src.SetDataSet(ds);
  TGridLink link;
  link.SetBufferCount(40);
  link.SetDataSource(&src);
  std::vector<TField*> fields;
  for (TField* f : *ds->Fields()) fields.push_back(f);
  std::mt19937 rng(11);
  std::size_t chars = 0;
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    // Jump somewhere (the frame after a scroll-bar drag), then paint.
    ds->SetRecNo(1 + static_cast<Integer>(rng() % static_cast<unsigned>(rows)));
    ds->MoveBy(1);
    Integer saved = link.ActiveRecord();
    for (Integer r = 0; r < link.RecordCount(); ++r) {
      link.SetActiveRecord(r);
      for (TField* f : fields) chars += f->DisplayText().size();
    }
    link.SetActiveRecord(saved);
  }
  Record(state, "grid/" + std::to_string(rows), ThreadCpu() - c0, "grid/1000");
  benchmark::DoNotOptimize(chars);
  link.SetDataSource(nullptr);
}
BENCHMARK(BM_GridFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_Bookmarks(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  TMemDataSet* ds = SetOf(rows);
  std::mt19937 rng(5);
  std::vector<TBookmark> marks;
  for (int i = 0; i < 1000; ++i) {
    ds->SetRecNo(1 + static_cast<Integer>(rng() % static_cast<unsigned>(rows)));
    marks.push_back(ds->GetBookmark());
  }
  Int64 sum = 0;
  std::size_t i = 0;
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    const TBookmark& a = marks[i % marks.size()];
    const TBookmark& b = marks[(i * 7 + 3) % marks.size()];
    ds->GotoBookmark(a);
    sum += ds->RecNo();
    sum += ds->CompareBookmarks(a, b);
    ++i;
  }
  Record(state, "bookmarks/" + std::to_string(rows), ThreadCpu() - c0, "bookmarks/10000");
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Bookmarks)->Arg(10000)->Arg(1000000)->Unit(benchmark::kNanosecond);

void BM_MemoryPerRow(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  TMemDataSet* ds = SetOf(rows);
  double payload = 0;
  for (auto _ : state) payload = rowpayload::PayloadBytes(*ds);
  double bytes = static_cast<double>(ds->RowMemoryBytes());
  state.counters["bytes_per_row"] = bytes / rows;
  state.counters["payload_per_row"] = payload / rows;
  state.counters["ratio"] = bytes / payload;
}
BENCHMARK(BM_MemoryPerRow)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
