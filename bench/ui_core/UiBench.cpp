// The window layer's hot paths against plain references:
//  - Perform through WindowProc, WndProc and a handler by number, against
//    a direct virtual call;
//  - posting and pumping 100,000 messages, against a std::deque push and
//    pop with a direct virtual call per record;
//  - invalidating 20 x 20 pixels and pumping, on a form of 400 controls
//    against one of 4.
#include <benchmark/benchmark.h>

#include <deque>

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

void Perform_Handler(benchmark::State& state) {
  TForm* f = MakeForm(1);
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  for (auto _ : state) benchmark::DoNotOptimize(c->Perform(WM_BENCH, 1, 2));
  f->Free();
}
BENCHMARK(Perform_Handler);

void Perform_DirectVirtual(benchmark::State& state) {
  TForm* f = MakeForm(1);
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  TBenchControl* volatile vc = c;
  for (auto _ : state) {
    TMessage m(WM_BENCH, 1, 2);
    TBenchControl* target = vc;
    benchmark::DoNotOptimize(target);
    target->Direct(m);
    benchmark::DoNotOptimize(m.Result);
  }
  f->Free();
}
BENCHMARK(Perform_DirectVirtual);

void PostAndPump_100k(benchmark::State& state) {
  TForm* f = MakeForm(1);
  auto* c = static_cast<TBenchControl*>(f->Controls(0));
  HWND h = c->Handle();
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) PostMessageW(h, WM_BENCH, static_cast<WPARAM>(i), 0);
    MSG m;
    while (PeekMessageW(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  benchmark::DoNotOptimize(c->Count);
  f->Free();
}
BENCHMARK(PostAndPump_100k)->Unit(benchmark::kMillisecond);

void DequeAndCall_100k(benchmark::State& state) {
  TForm* f = MakeForm(1);
  TBenchControl* volatile c = static_cast<TBenchControl*>(f->Controls(0));
  std::deque<MSG> q;
  for (auto _ : state) {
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
      c->Direct(tm);
    }
  }
  benchmark::DoNotOptimize(c->Count);
  f->Free();
}
BENCHMARK(DequeAndCall_100k)->Unit(benchmark::kMillisecond);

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

}  // namespace
