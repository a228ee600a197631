// The date-time picker against what it stands on, alternately in one run
// (cpuratio::CompareAlternately):
//  - stepping: 1,000 Up keys on the day field through the control's window
//    procedure, each change reaching OnChange through DTN_DATETIMECHANGE,
//    against 1,000 DateTime writes of the same values;
//  - opening: F4 until the calendar is shown and painted (and Escape
//    closing it), against making, showing, painting and destroying a bare
//    "SysMonthCal32" popup of the same size.
#include <benchmark/benchmark.h>

#include "bench/support/CpuRatios.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

class TCounter : public TObject {
 public:
  Integer Changes = 0;
  void Change(TObject*) { ++Changes; }
};

struct TScene {
  TForm* Form = nullptr;
  TDateTimePicker* Picker = nullptr;
  TCounter Counter;
  TScene() {
    Form = TForm::CreateNew<TForm>(Application);
    Form->SetBounds(0, 0, 400, 300);
    Picker = new TDateTimePicker(Form);
    Picker->SetParent(Form);
    Picker->SetBounds(10, 10, 200, 23);
    Picker->SetFormat(u"yyyy/MM/dd");
    Picker->OnChange = TNotifyEvent(&Counter, &TCounter::Change);
    Form->Show();
    Picker->SetFocus();
    Picker->SetDateTime(EncodeDate(2024, 1, 1));
  }
  ~TScene() { Form->Free(); }
  void Key(Word Vk) { SendMessageW(Picker->Handle(), WM_KEYDOWN, Vk, 0); }
};

void DateTimePicker_Stepping(benchmark::State& state) {
  TScene scene;
  scene.Key(VK_RIGHT);
  scene.Key(VK_RIGHT);  // the day
  std::vector<TDateTime> values;
  for (Integer i = 0; i < 1000; ++i) values.push_back(EncodeDate(2024, 1, static_cast<Word>(1 + (i + 1) % 31)));
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (Integer i = 0; i < 1000; ++i) scene.Key(VK_UP);
      },
      [&] {
        for (TDateTime v : values) scene.Picker->SetDateTime(v);
      });
  if (scene.Counter.Changes == 0) state.SkipWithError("no change reached OnChange");
}
BENCHMARK(DateTimePicker_Stepping)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

void DateTimePicker_Opening(benchmark::State& state) {
  TScene scene;
  scene.Key(VK_F4);
  HWND cal = scene.Picker->CalendarHandle();
  RECT size{};
  if (cal) GetWindowRect(cal, &size);
  scene.Key(VK_ESCAPE);
  if (!cal) state.SkipWithError("the calendar did not open");
  cpuratio::CompareAlternately(
      state,
      [&] {
        scene.Key(VK_F4);
        UpdateWindow(scene.Picker->CalendarHandle());
        scene.Key(VK_ESCAPE);
      },
      [&] {
        HWND bare = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, MONTHCAL_CLASS, u"",
                                    WS_POPUP | WS_BORDER, 0, 0, 0, 0, scene.Picker->Handle(), 0, 0, nullptr);
        SetWindowPos(bare, HWND_TOPMOST, size.Left, size.Top, size.Width(), size.Height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        UpdateWindow(bare);
        DestroyWindow(bare);
      });
}
BENCHMARK(DateTimePicker_Opening)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
