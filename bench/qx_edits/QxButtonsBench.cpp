// The library's embedded buttons and spin edit against references doing
// the same work in the same run:
//   - 10^3 combo buttons with two-state glyphs of two sizes (16 x 16 and
//     20 x 20 cells), created and painted once, against as many platform
//     speed buttons with the same glyphs, alternately: "ratio" of processor
//     time and "image_lists", the glyph cache's lists (one per cell size);
//     the heap each side holds is counted by bench_qx_edits_memory;
//   - one up step on the day part of a date-time spin edit against reading
//     the same text with qxTextToDateTime and writing it with
//     DateTimeToStr: "ratio" of processor time per step; "vs_window"
//     against the same conversions written back into the edit's window
//     with the day selected (the window's own share of a step).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/qx_edits/ComboButtons.h"
#include "bench/support/CpuRatios.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/Qxdbspin.h"

namespace {

using combobuttons::Holder;
using combobuttons::MakeAndPaint;
using combobuttons::Strip;

void BM_ComboButtonsAgainstSpeedButtons(benchmark::State& state) {
  TForm* form = Holder();
  auto small = Strip(16), large = Strip(20);
  size_t lists = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        MakeAndPaint<TqxComboButton>(form, small.get(), large.get(), [&] {
          if (qxGlyphCache()) lists = qxGlyphCache()->GlyphLists.size();
        });
      },
      [&] { MakeAndPaint<TSpeedButton>(form, small.get(), large.get(), [] {}); });
  state.counters["image_lists"] = static_cast<double>(lists);
}

void BM_SpinDayStep(benchmark::State& state) {
  TForm* form = Holder();
  TLocaleGuard locale;
  FormatSettings().ShortDateFormat = u"dd/MM/yyyy";
  FormatSettings().LongTimeFormat = u"hh:nn:ss";
  auto* spin = new TqxDBSpinEdit(form);
  spin->SetParent(form);
  spin->SetBounds(10, 10, 200, 24);
  spin->SetUnboundDataType(TqxEditDataType::qxEdtDateTime);
  spin->SetValue(EncodeDate(2024, 1, 1) + 0.5);
  spin->SetFocus();
  constexpr int kSteps = 1000;
  const bool reference = state.range(0) == 0, window = state.range(0) == 2;
  double total = 0;
  for (auto _ : state) {
    const double c0 = cpuratio::ThreadCpu();
    for (int i = 0; i < kSteps; ++i) {
      if (reference) {
        benchmark::DoNotOptimize(DateTimeToStr(qxTextToDateTime(spin->Text())));
      } else if (window) {
        spin->SetText(DateTimeToStr(qxTextToDateTime(spin->Text()) + 1));
        spin->SetSelStart(0);
        spin->SetSelLength(2);
      } else {
        spin->SetSelStart(0);
        spin->SetSelLength(0);
        spin->UpClick(spin);
      }
    }
    total += cpuratio::ThreadCpu() - c0;
  }
  const char* key = reference ? "datetime-text" : window ? "datetime-window" : "spin-day-step";
  cpuratio::Record(state, key, total / kSteps, reference ? std::string() : std::string("datetime-text"));
  if (!reference && !window) cpuratio::CompareTo(state, key, "datetime-window", "vs_window");
  spin->Free();
}

}  // namespace

BENCHMARK(BM_ComboButtonsAgainstSpeedButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SpinDayStep)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);
