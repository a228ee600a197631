// The library's embedded buttons and spin edit against references doing
// the same work in the same run:
//   - 10^3 combo buttons with two-state glyphs of two sizes (16 x 16 and
//     20 x 20 cells), created and painted once, against as many platform
//     speed buttons with the same glyphs, alternately: "ratio" of processor
//     time, "heap_ratio" of the heap each side holds per button, and
//     "image_lists", the glyph cache's lists (one per cell size);
//   - one up step on the day part of a date-time spin edit against reading
//     the same text with qxTextToDateTime and writing it with
//     DateTimeToStr: "ratio" of processor time per step; "vs_window"
//     against the same conversions written back into the edit's window
//     with the day selected (the window's own share of a step).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "bench/support/HeapCount.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/Buttons.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

constexpr int kButtons = 1000;

TForm* Holder() {
  static TForm* holder = [] {
    RegisterUiClasses();
    InitializeQxIntl();
    return headlessform::MakeForm(800, 600);
  }();
  return holder;
}

// A two-cell strip of Side x Side cells: a dark square on white, the
// disabled cell grey.
std::unique_ptr<TBitmap> Strip(int Side) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(2 * Side, Side);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, 2 * Side, Side});
  c->Brush()->SetColor(clNavy);
  c->FillRect(TRect{3, 3, Side - 3, Side - 3});
  c->Brush()->SetColor(clGray);
  c->FillRect(TRect{Side + 3, 3, 2 * Side - 3, Side - 3});
  return b;
}

// Makes kButtons controls of class B on the form with the two glyphs in
// turn, paints them once, and answers the heap they held while shown; the
// controls are freed afterwards.
template <class B>
double MakeAndPaint(TForm* Form, TBitmap* Small, TBitmap* Large, size_t* Lists = nullptr) {
  heapcount::PeakGrowth growth;
  std::vector<B*> buttons;
  buttons.reserve(kButtons);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new B(Form);
    b->SetBounds((i % 40) * 20, (i / 40) * 24, 20, 24);
    b->SetGlyph(i % 2 ? Large : Small);
    b->SetParent(Form);
    buttons.push_back(b);
  }
  Form->Repaint();
  const double bytes = growth.Bytes();
  if (Lists && qxGlyphCache()) *Lists = qxGlyphCache()->GlyphLists.size();
  for (B* b : buttons) b->Free();
  return bytes;
}

void BM_ComboButtonsAgainstSpeedButtons(benchmark::State& state) {
  TForm* form = Holder();
  auto small = Strip(16), large = Strip(20);
  double oursBytes = 0, refBytes = 0;
  size_t lists = 0;
  cpuratio::CompareAlternately(
      state, [&] { oursBytes = MakeAndPaint<TqxComboButton>(form, small.get(), large.get(), &lists); },
      [&] { refBytes = MakeAndPaint<TSpeedButton>(form, small.get(), large.get()); });
  if (heapcount::kCounting && refBytes > 0) state.counters["heap_ratio"] = oursBytes / refBytes;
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
