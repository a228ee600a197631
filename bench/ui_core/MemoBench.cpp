// The export's hidden memo: Lines.Add of many 300-character lines, then
// SelectAll and CopyToClipboard, in turns with a TStringList's Add and Text
// with the same clipboard set (processor time, CompareAlternatelyFrom). This
// program links no counting allocator: bench_ui_core_memory, built from
// this source, reports instead the peak of the bytes each side held on the
// heap as a multiple of the text's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

// 300 UTF-16 units: tab-separated fields, some of them Chinese.
String Line(int i) {
  String s = u"客戶" + IntToStr(i) + u"\t台北市中正區重慶南路一段\t";
  while (s.size() < 300) s += u"ABCDEFGHIJ 0123456789 ";
  s.resize(300);
  return s;
}

// The hidden memo and the form it lives on, emptied before each pass.
struct HiddenMemo {
  TForm* Form = TForm::CreateNew<TForm>(Application);
  TMemo* Memo = Create<TMemo>(Form);
  HiddenMemo() {
    Memo->SetVisible(false);
    Memo->SetParent(Form);
  }
  ~HiddenMemo() { Form->Free(); }
  void Ready() {
    Memo->Clear();
    Clipboard()->Clear();
  }
  void Copy(const std::vector<String>& Lines) {
    TStrings* l = Memo->Lines();
    for (const String& s : Lines) l->Add(s);
    Memo->SelectAll();
    Memo->CopyToClipboard();
  }
};

void StringListCopy(TStringList* List, const std::vector<String>& Lines) {
  for (const String& s : Lines) List->Add(s);
  Clipboard()->SetAsText(List->Text());
}

std::vector<String> Lines(int Count) {
  std::vector<String> lines;
  for (int i = 0; i < Count; ++i) lines.push_back(Line(i));
  return lines;
}

// Processor time of the memo's run per size, for the 10^5 run's scale.
std::map<int, double>& MemoMs() {
  static std::map<int, double> ms;
  return ms;
}

// The memo in turns with the string list (each list made and freed
// untimed); "ratio", and at 10^5 lines "vs_10x_10000", its time against ten
// times that of 10^4 lines (linear: 1).
void HiddenMemoCopy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<String> lines = Lines(n);
  HiddenMemo memo;
  TStringList* list = nullptr;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { memo.Ready(); }, [&] { memo.Copy(lines); },
      [&] {
        delete list;
        list = new TStringList;
        Clipboard()->Clear();
      },
      [&] { StringListCopy(list, lines); });
  delete list;
  Clipboard()->Clear();
  const double ours = state.counters["ours_ms"];
  MemoMs()[n] = ours;
  if (n == 100000 && MemoMs().count(10000) && MemoMs()[10000] > 0)
    state.counters["vs_10x_10000"] = ours / (10 * MemoMs()[10000]);
  state.SetItemsProcessed(state.iterations() * n);
}

// The peak bytes a run held on the heap as a multiple of the text's size.
void PeakPerText(benchmark::State& state, int Lines, double Peak) {
  const double text = static_cast<double>(Lines) * 302 * sizeof(Char);  // each line and its CR LF
  if (heapcount::kCounting) state.counters["peak/text"] = Peak / text;
}

// The heap of each side alone, each run from an empty memo or a new list.
void HiddenMemoCopyHeap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<String> lines = Lines(n);
  HiddenMemo memo;
  double peak = 0;
  for (auto _ : state) {
    memo.Ready();
    const heapcount::PeakGrowth growth;
    memo.Copy(lines);
    peak = std::max(peak, growth.Bytes());
  }
  PeakPerText(state, n, peak);
  Clipboard()->Clear();
}

void StringListCopyHeap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<String> lines = Lines(n);
  double peak = 0;
  for (auto _ : state) {
    auto* list = new TStringList;
    Clipboard()->Clear();
    {
      const heapcount::PeakGrowth growth;
      StringListCopy(list, lines);
      peak = std::max(peak, growth.Bytes());
    }
    delete list;
  }
  PeakPerText(state, n, peak);
  Clipboard()->Clear();
}

// Times here; in bench_ui_core_memory the heap, under the names the two
// sides had as cases of their own.
const bool kRegistered = [] {
  if (heapcount::kHeapProgram) {
    benchmark::RegisterBenchmark("HiddenMemoCopy", HiddenMemoCopyHeap)->Arg(10000)->Arg(100000)->Iterations(3);
    benchmark::RegisterBenchmark("StringListCopy", StringListCopyHeap)->Arg(10000)->Arg(100000)->Iterations(3);
  } else {
    benchmark::RegisterBenchmark("HiddenMemoCopy", HiddenMemoCopy)
        ->Arg(10000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  return true;
}();

}  // namespace
