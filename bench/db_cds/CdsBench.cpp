// The client data set in memory: re-sorting against std::stable_sort of the
// same keys, bookmark and RecNo operations at 10k and 1M rows (sorted, and
// sorted and filtered), and memory per row against the UTF-16 payload.
// Each comparison prints its "ratio" counter (of processor time): the re-sort against the sort
// of the keys (in turns, CompareAlternatelyFrom), the 1M-row bookmark cases against the 10k-row ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/support/CpuRatios.h"
#include "bench/support/RowPayload.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/db/MemCursor.h"
#include "platform/db/Provider.h"

namespace {

using cpuratio::Record;
using cpuratio::ThreadCpu;

// The customer-like rows of the in-memory data set benchmark, read through
// a provider.
TClientDataSet* SetOf(int rows) {
  static std::map<int, std::unique_ptr<TComponent>> owners;
  auto& owner = owners[rows];
  if (owner) return static_cast<TClientDataSet*>(owner->FindComponent(u"Cds"));
  owner = std::make_unique<TComponent>(nullptr);
  auto* src = new TMemDataSet(owner.get());
  rowpayload::AddCustomerRows(*src, rows);
  auto* prov = new TDataSetProvider(owner.get());
  prov->SetName(u"Prov");
  prov->SetDataSet(src);
  auto* cds = new TClientDataSet(owner.get());
  cds->SetName(u"Cds");
  cds->SetProviderName(u"Prov");
  cds->Open();
  src->EmptyDataSet();
  return cds;
}

// The re-sort by NAME of 100k rows, in turns with the reference: the same
// keys, in the order the rows were added, sorted with std::stable_sort in
// the order the set sorts them, the platform's string compare (each side
// starts untimed from the unsorted set or the unsorted copy).
void BM_Resort(benchmark::State& state) {
  TClientDataSet* cds = SetOf(100000);
  cds->SetIndexFieldNames(u"");
  std::vector<String> keys;
  TField* f = cds->FieldByName(u"NAME");
  for (cds->First(); !cds->Eof(); cds->Next()) keys.push_back(f->AsString());
  std::vector<String> work;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { cds->SetIndexFieldNames(u""); }, [&] { cds->SetIndexFieldNames(u"NAME"); }, [&] { work = keys; },
      [&] {
        std::stable_sort(work.begin(), work.end(),
                         [](const String& a, const String& b) { return AnsiCompareStr(a, b) < 0; });
        benchmark::DoNotOptimize(work.data());
      });
  cds->SetIndexFieldNames(u"");
}
BENCHMARK(BM_Resort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// GotoBookmark + RecNo + CompareBookmarks, and a jump by RecNo, over 1000
// random records of a set sorted by NAME (the same records each round, so
// the sizes differ in the structures walked, not in the rows cached); the
// filtered case leaves about half the rows in the view.
void BM_Bookmarks(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  bool filtered = state.range(1) != 0;
  TClientDataSet* cds = SetOf(rows);
  cds->SetIndexFieldNames(u"NAME");
  cds->SetFilter(u"AMOUNT >= 500");
  cds->SetFiltered(filtered);
  Integer count = cds->RecordCount();
  std::mt19937 rng(5);
  std::vector<TBookmark> marks;
  std::vector<Integer> recNos;
  for (int i = 0; i < 1000; ++i) {
    recNos.push_back(1 + static_cast<Integer>(rng() % static_cast<unsigned>(count)));
    cds->SetRecNo(recNos.back());
    marks.push_back(cds->GetBookmark());
  }
  Int64 sum = 0;
  std::size_t i = 0;
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    const TBookmark& a = marks[i % marks.size()];
    const TBookmark& b = marks[(i * 7 + 3) % marks.size()];
    cds->GotoBookmark(a);
    sum += cds->RecNo();
    sum += cds->CompareBookmarks(a, b);
    cds->SetRecNo(recNos[(i * 13 + 5) % recNos.size()]);
    ++i;
  }
  const double total = ThreadCpu() - c0;
  benchmark::DoNotOptimize(sum);
  cds->SetFiltered(false);
  // The 1M-row cases against the 10k-row ones with the same filtering.
  const std::string suffix = filtered ? "/filtered" : "";
  Record(state, "bookmarks/" + std::to_string(rows) + suffix, total,
         rows > 10000 ? "bookmarks/10000" + suffix : std::string());
}
BENCHMARK(BM_Bookmarks)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->ArgNames({"rows", "filtered"})
    ->Unit(benchmark::kNanosecond);

void BM_MemoryPerRow(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  TClientDataSet* cds = SetOf(rows);
  cds->SetIndexFieldNames(u"NAME");
  double payload = 0;
  for (auto _ : state) payload = rowpayload::PayloadBytes(*cds);
  double bytes = static_cast<double>(cds->RowMemoryBytes());
  state.counters["bytes_per_row"] = bytes / rows;
  state.counters["payload_per_row"] = payload / rows;
  state.counters["ratio"] = bytes / payload;
}
BENCHMARK(BM_MemoryPerRow)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 33 text and integer columns, 100k rows, read through a provider from an
// in-memory source: what a fetch costs besides the database.
void BM_FetchThroughProvider(benchmark::State& state) {
  TComponent owner(nullptr);
  auto* src = new TMemDataSet(&owner);
  for (int c = 0; c < 33; ++c)
    src->FieldDefs()->Add(u"F" + IntToStr(c), c % 8 == 7 ? TFieldType::ftInteger : TFieldType::ftWideString, 60);
  std::vector<Variant> row(33);
  for (int r = 0; r < 100000; ++r) {
    for (int c = 0; c < 33; ++c)
      row[static_cast<std::size_t>(c)] =
          c % 8 == 7 ? Variant(r % 31) : Variant(IntToStr(r) + u" 台北市中山區南京東路" + IntToStr(c));
    src->AppendRow(row);
  }
  auto* prov = new TDataSetProvider(&owner);
  prov->SetName(u"Prov");
  prov->SetDataSet(src);
  auto* cds = new TClientDataSet(&owner);
  cds->SetProviderName(u"Prov");
  for (auto _ : state) {
    cds->Open();
    benchmark::DoNotOptimize(cds->RecordCount());
    cds->Close();
  }
}
BENCHMARK(BM_FetchThroughProvider)->Unit(benchmark::kMillisecond);

}  // namespace
