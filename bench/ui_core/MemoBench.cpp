// The export's hidden memo: Lines.Add of many 300-character lines, then
// SelectAll and CopyToClipboard, against a TStringList's Add and Text with
// the same clipboard set. Besides the time, each run reports the peak of
// the bytes it held on the heap as a multiple of the text's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/HeapCount.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using heapcount::liveBytes;
using heapcount::peakBytes;

namespace {

using heapcount::kCounting;

// 300 UTF-16 units: tab-separated fields, some of them Chinese.
String Line(int i) {
  String s = u"客戶" + IntToStr(i) + u"\t台北市中正區重慶南路一段\t";
  while (s.size() < 300) s += u"ABCDEFGHIJ 0123456789 ";
  s.resize(300);
  return s;
}

void Report(benchmark::State& state, std::size_t baseline, int lines) {
  double text = static_cast<double>(lines) * 302 * sizeof(Char);  // each line and its CR LF
  if (kCounting)
    state.counters["peak/text"] = static_cast<double>(peakBytes.load() - baseline) / text;
  state.SetItemsProcessed(state.iterations() * lines);
}

std::size_t StartCounting() {
  std::size_t b = liveBytes.load();
  peakBytes.store(b);
  return b;
}

void HiddenMemoCopy(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<String> lines;
  for (int i = 0; i < n; ++i) lines.push_back(Line(i));
  TForm* f = TForm::CreateNew<TForm>(Application);
  auto* memo = Create<TMemo>(f);
  memo->SetVisible(false);
  memo->SetParent(f);
  std::size_t peak = 0, baseline = 0;
  for (auto _ : state) {
    state.PauseTiming();
    memo->Clear();
    Clipboard()->Clear();
    baseline = StartCounting();
    state.ResumeTiming();
    TStrings* l = memo->Lines();
    for (const String& s : lines) l->Add(s);
    memo->SelectAll();
    memo->CopyToClipboard();
    peak = std::max(peak, peakBytes.load() - baseline);
  }
  peakBytes.store(baseline + peak);
  Report(state, baseline, n);
  f->Free();
  Clipboard()->Clear();
}
BENCHMARK(HiddenMemoCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void StringListCopy(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<String> lines;
  for (int i = 0; i < n; ++i) lines.push_back(Line(i));
  std::size_t peak = 0, baseline = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* list = new TStringList;
    Clipboard()->Clear();
    baseline = StartCounting();
    state.ResumeTiming();
    for (const String& s : lines) list->Add(s);
    Clipboard()->SetAsText(list->Text());
    peak = std::max(peak, peakBytes.load() - baseline);
    state.PauseTiming();
    delete list;
    state.ResumeTiming();
  }
  peakBytes.store(baseline + peak);
  Report(state, baseline, n);
  Clipboard()->Clear();
}
BENCHMARK(StringListCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
