// The window layer's hot paths against plain references (those of other
// code in turns, CompareAlternately, with a "ratio" counter):
//  - Perform through WindowProc, WndProc and a handler by number, against
//    a direct virtual call;
//  - posting and pumping 100,000 messages, against a std::deque push and
//    pop with a direct virtual call per record;
//  - invalidating 20 x 20 pixels and pumping, on a form of 400 controls
//    against one of 4;
//  - the hidden memo's Lines.Add, SelectAll and CopyToClipboard against a
//    string list (MemoBench.cpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "bench/support/CpuRatios.h"
#include "platform/ui/Forms.h"

namespace {

constexpr UINT WM_BENCH = WM_USER + 10;

class TBenchControl : public TCustomControl {
  DECLARE_CLASS(TBenchControl, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TBenchControl(TComponent* o) : TCustomControl(o) {}
  Integer Count = 0;
  __attribute__((noinline)) virtual void Direct(TMessage& m) {
    ++Count;
    m.Result = Count;
  }

 protected:
  void Paint() override {
    HDC dc = PaintDC();
    RECT r = ClientRect();
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  }

 private:
  void WMBench(TMessage& m) {
    ++Count;
    m.Result = Count;
  }
};

BEGIN_MESSAGE_MAP(TBenchControl)
  MESSAGE_HANDLER(WM_BENCH, WMBench)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TBenchControl, TCustomControl)

TForm* MakeForm(int controls) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(0, 0, 820, 620);
  int cols = 20;
  for (int i = 0; i < controls; ++i) {
    auto* c = Create<TBenchControl>(f);
    c->SetBounds(5 + (i % cols) * 40, 5 + (i / cols) * 30, 36, 26);
    c->SetParent(f);
  }
  f->Show();
  Application->ProcessMessages();
  return f;
}

// Calls per timed round of each side: one call takes nanoseconds.
constexpr int kCalls = 100000;

// Perform in turns with the direct virtual call (CompareAlternately).
void Perform_Handler(benchmark::State& state) {
  TForm* f = MakeForm(1);
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  TBenchControl* volatile vc = c;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(c->Perform(WM_BENCH, 1, 2));
      },
      [&] {
        for (int i = 0; i < kCalls; ++i) {
          TMessage m(WM_BENCH, 1, 2);
          TBenchControl* target = vc;
          benchmark::DoNotOptimize(target);
          target->Direct(m);
          benchmark::DoNotOptimize(m.Result);
        }
      });
  state.counters["ours_ns"] = state.counters["ours_ms"] * 1e6 / kCalls;
  f->Free();
}
BENCHMARK(Perform_Handler)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Posting and pumping in turns with the deque (CompareAlternately).
void PostAndPump_100k(benchmark::State& state) {
  TForm* f = MakeForm(1);
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  HWND h = c->Handle();
  TBenchControl* volatile vc = c;
  std::deque<MSG> q;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < 100000; ++i) PostMessageW(h, WM_BENCH, static_cast<WPARAM>(i), 0);
        MSG m;
        while (PeekMessageW(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      },
      [&] {
        for (int i = 0; i < 100000; ++i) {
          MSG m;
          m.hwnd = 1;
          m.message = WM_BENCH;
          m.wParam = static_cast<WPARAM>(i);
          q.push_back(m);
        }
        while (!q.empty()) {
          MSG m = q.front();
          q.pop_front();
          TMessage tm(m.message, m.wParam, m.lParam);
          vc->Direct(tm);
        }
      });
  benchmark::DoNotOptimize(c->Count);
  f->Free();
}
BENCHMARK(PostAndPump_100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void InvalidateAndPump(benchmark::State& state) {
  TForm* f = MakeForm(static_cast<int>(state.range(0)));
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  HWND h = c->Handle();
  RECT r{5, 3, 25, 23};
  for (auto _ : state) {
    InvalidateRect(h, &r, TRUE);
    Application->ProcessMessages();
  }
  f->Free();
}
BENCHMARK(InvalidateAndPump)->Arg(4)->Arg(400);

void InvalidateFormAndPump(benchmark::State& state) {
  TForm* f = MakeForm(static_cast<int>(state.range(0)));
  HWND h = f->Handle();
  RECT r{2, 2, 22, 22};  // a corner of the form between controls
  for (auto _ : state) {
    InvalidateRect(h, &r, TRUE);
    Application->ProcessMessages();
  }
  f->Free();
}
BENCHMARK(InvalidateFormAndPump)->Arg(4)->Arg(400);

// Prints, after the usual table, each of our measurements against its
// reference as a ratio of CPU times (medians when the runs are repeated).
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct TPair {
    const char* Ours;
    const char* Reference;
    const char* What;
    double Target;      // 0: none
    double Scale = 1;   // the reference's time is multiplied by this
  };
  explicit TRatioReporter(std::vector<TPair> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") medians_[name] = seconds;
      } else {
        auto& [sum, n] = runs_[name];
        sum += seconds;
        ++n;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (ours / reference, CPU time):\n");
    for (const TPair& p : pairs_) {
      double ours = Time(p.Ours), ref = Time(p.Reference);
      if (ours <= 0 || ref <= 0) continue;  // filtered out
      double ratio = ours / (ref * p.Scale);
      if (p.Target > 0)
        std::printf("  %-58s %6.2fx  (target <= %.0fx)%s\n", p.What, ratio, p.Target,
                    ratio > p.Target ? "  ABOVE TARGET" : "");
      else
        std::printf("  %-58s %6.2fx\n", p.What, ratio);
    }
    std::fflush(stdout);
  }

 private:
  double Time(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    auto r = runs_.find(name);
    return r == runs_.end() || r->second.second == 0 ? 0 : r->second.first / r->second.second;
  }
  std::vector<TPair> pairs_;
  std::map<std::string, double> medians_;
  std::map<std::string, std::pair<double, int>> runs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter({
      // Perform and the posting run in turns with their references: their
      // ratios are their cases' own counters.
      {"InvalidateAndPump/400", "InvalidateAndPump/4", "invalidate a control and pump, 400 controls vs 4", 2},
      {"InvalidateFormAndPump/400", "InvalidateFormAndPump/4", "invalidate the form and pump, 400 controls vs 4", 2},
      // The hidden memo's ratios are its case's own counters (MemoBench.cpp).
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
