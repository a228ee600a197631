// The analogue clock's redraws on a 180 x 180 clock with every mark and
// number and the AM/PM box, each against the full paint measured in the
// same run (processor time, alternately, ratios through CpuRatios.h):
//  - PaintHands after a time change (the face comes from the cache; only
//    the hands are drawn), against PaintAll (face, marks, numbers, box and
//    hands): aim at most 0.35x;
//  - one tick of the live clock (the second hand included), against the
//    same PaintAll.
#include <benchmark/benchmark.h>

#include "bench/gridlib_editors/EditorUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/Forms.h"

namespace {

class TBenchWatch : public TVynWatch {
 public:
  explicit TBenchWatch(TComponent* AOwner) : TVynWatch(AOwner) {}
  void Tick() { ClockTimerTick(this); }
};

TBenchWatch* Clock(TForm*& Form) {
  Form = TForm::CreateNew<TForm>(Application);
  Form->SetBounds(0, 0, 220, 220);
  auto* w = new TBenchWatch(Form);
  w->SetParent(Form);
  w->SetBounds(10, 10, 180, 180);
  w->SetAnimation(false);
  w->Appearance()->SetTickMarks(TTickMarks::tmAll);
  w->Appearance()->SetHourMarkStyle(THourMarkStyle::hmsQuartDblLine);
  w->Appearance()->SetBackgroundGradient(TWatchGradient::wgRadial);
  w->Appearance()->SetBackgroundColorTo(0xE0E0E0);
  w->Appearance()->SetCenterPointBorderColor(0x808080);
  w->Appearance()->SetCenterPointOuterBorderColor(0x404040);
  Form->Show();
  Application->ProcessMessages();
  return w;
}

void BM_ClockPaintHands(benchmark::State& state) {
  StartEditorUnits();
  TForm* form = nullptr;
  TBenchWatch* w = Clock(form);
  Integer minute = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        // Hours of the morning only: a change of half redraws the face.
        minute = (minute + 7) % 60;
        w->SetTime(EncodeTime(static_cast<Word>(minute % 12), static_cast<Word>(minute), 0, 0));
      },
      [&] { w->PaintAll(); });
  form->Free();
}
BENCHMARK(BM_ClockPaintHands)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ClockLiveTick(benchmark::State& state) {
  StartEditorUnits();
  TForm* form = nullptr;
  TBenchWatch* w = Clock(form);
  w->Settings()->SetAuto(true);
  Application->ProcessMessages();
  cpuratio::CompareAlternately(
      state, [&] { w->Tick(); }, [&] { w->PaintAll(); });
  w->Settings()->SetAuto(false);
  form->Free();
}
BENCHMARK(BM_ClockLiveTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
