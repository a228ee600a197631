// The heap 10^3 combo buttons with two-state glyphs of two sizes hold while
// shown and painted once, against as many platform speed buttons with the
// same glyphs (no timing here: every allocation of this program is
// counted): "heap_ratio", and each side's bytes per button.
#include "bench/support/HeapCount.h"

#include <benchmark/benchmark.h>

#include "bench/qx_edits/ComboButtons.h"
#include "source/windows/foundation/qxcombobutton.h"

namespace {

template <class B>
double HeapOf(TBitmap* Small, TBitmap* Large) {
  heapcount::PeakGrowth growth;
  double bytes = 0;
  combobuttons::MakeAndPaint<B>(combobuttons::Holder(), Small, Large, [&] { bytes = growth.Bytes(); });
  return bytes;
}

void BM_ComboButtonsHeap(benchmark::State& state) {
  auto small = combobuttons::Strip(16), large = combobuttons::Strip(20);
  // Once each untimed first: the glyph cache and the form's first paint.
  HeapOf<TqxComboButton>(small.get(), large.get());
  HeapOf<TSpeedButton>(small.get(), large.get());
  double ours = 0, reference = 0;
  for (auto _ : state) {
    ours = HeapOf<TqxComboButton>(small.get(), large.get());
    reference = HeapOf<TSpeedButton>(small.get(), large.get());
  }
  state.counters["ours_bytes_per_button"] = ours / combobuttons::kButtons;
  state.counters["ref_bytes_per_button"] = reference / combobuttons::kButtons;
  if (heapcount::kCounting && reference > 0) state.counters["heap_ratio"] = ours / reference;
}

}  // namespace

BENCHMARK(BM_ComboButtonsHeap)->Iterations(3)->Unit(benchmark::kMillisecond);
