// The library's embedded buttons and spin edit against references doing
// the same work in the same run:
//   - 10^3 combo buttons with two-state glyphs of two sizes (16 x 16 and
//     20 x 20 cells), created and painted once, against as many platform
//     speed buttons with the same glyphs, alternately: "ratio" of processor
//     time and "image_lists", the glyph cache's lists (one per cell size);
//     the heap each side holds is counted by bench_qx_edits_memory;
//   - 10^3 up steps on the day part of a date-time spin edit, in turns with
//     reading the same text with qxTextToDateTime and writing it with
//     DateTimeToStr (BM_SpinDayStep/0: "ratio" of processor time), and in
//     turns with the same conversions written back into the edit's window
//     with the day selected (/1: the window's own share of a step).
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
  // range(0) 0: against the conversions alone; 1: against the conversions
  // written back into the edit's window with the day selected.
  const bool window = state.range(0) == 1;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < kSteps; ++i) {
          spin->SetSelStart(0);
          spin->SetSelLength(0);
          spin->UpClick(spin);
        }
      },
      [&] {
        for (int i = 0; i < kSteps; ++i) {
          if (window) {
            spin->SetText(DateTimeToStr(qxTextToDateTime(spin->Text()) + 1));
            spin->SetSelStart(0);
            spin->SetSelLength(2);
          } else {
            benchmark::DoNotOptimize(DateTimeToStr(qxTextToDateTime(spin->Text())));
          }
        }
      });
  state.SetLabel(window ? "vs conversions into the window" : "vs conversions");
  spin->Free();
}

}  // namespace

BENCHMARK(BM_ComboButtonsAgainstSpeedButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SpinDayStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
