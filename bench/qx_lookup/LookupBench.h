// What the lookup benchmarks share: the start-up of the libraries, the
// window layer's input queue (keys and input-method commits as the GTK back
// end delivers them), the virtual clock that runs the timers, and the
// alternating comparison of a case with its reference.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "tests/support_ui/QueuedKey.h"

namespace lookupbench {

inline void Start() {
  static const bool started = [] {
    RegisterUiClasses();
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
    InitializeQxEdits();
    return true;
  }();
  (void)started;
}

using K = ui::TInputEvent::Kind;

using testsupport::QueueKey;

// One key pressed and released, handled.
inline void Key(Word Vk) {
  QueueKey(K::KeyDown, Vk);
  QueueKey(K::KeyUp, Vk);
  Application->ProcessMessages();
}

// Text committed by the input method, in the order the GTK back end
// delivers it: VK_PROCESSKEY pressed, one character message per UTF-16
// unit, then the committing key released; handled.
inline void Commit(const String& Text) {
  QueueKey(K::ImeStart);
  QueueKey(K::KeyDown, VK_PROCESSKEY);
  for (Char ch : Text) {
    ui::TInputEvent e;
    e.What = K::Char;
    e.Unit = ch;
    ui::EnqueueInput(e);
  }
  QueueKey(K::ImeEnd);
  QueueKey(K::KeyUp, VK_PROCESSKEY);
  Application->ProcessMessages();
}

// Moves the virtual clock on by Ms, running every timer due on the way.
inline void Advance(UInt64 Ms) {
  TFakeClock& clock = ui::HeadlessBackend()->VirtualClock();
  const UInt64 target = clock.TickCount() + Ms;
  Application->ProcessMessages();
  for (;;) {
    auto next = ui::NextTimerDeadline();
    if (!next || *next > target) break;
    if (*next > clock.TickCount()) clock.Advance(*next - clock.TickCount());
    Application->ProcessMessages();
  }
  if (target > clock.TickCount()) clock.Advance(target - clock.TickCount());
  Application->ProcessMessages();
}

// One side of a comparison: an untimed preparation, then the timed run.
struct Side {
  std::function<void()> Prepare, Run;
};

// Ours and the reference in turns, each after its own untimed preparation
// and after one untimed round of each (the first round faults fresh memory
// in). Processor time: the medians as ours_ms and ref_ms and their ratio;
// the iteration time is ours.
inline void Alternate(benchmark::State& state, const Side& Ours, const Side& Ref) {
  std::vector<double> o, r;
  Ours.Prepare();
  Ours.Run();
  Ref.Prepare();
  Ref.Run();
  for (auto _ : state) {
    Ours.Prepare();
    o.push_back(cpuratio::Seconds(Ours.Run));
    Ref.Prepare();
    r.push_back(cpuratio::Seconds(Ref.Run));
    state.SetIterationTime(o.back());
  }
  state.counters["ours_ms"] = cpuratio::Median(o) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(r) * 1e3;
  state.counters["ratio"] = cpuratio::Median(o) / cpuratio::Median(r);
}

}  // namespace lookupbench
