// The picker's drop-down calendar opened again (the calendar kept from the
// first drop-down): F4 until the calendar is shown and painted, then Esc,
// against a plain month calendar popup of the same size shown at the same
// place without activation, painted and hidden again (processor time,
// alternately; aim: at most 1.5).
#include <benchmark/benchmark.h>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

void Press(HWND h, Word vk) {
  SendMessageW(h, WM_KEYDOWN, vk, 0);
  SendMessageW(h, WM_KEYUP, vk, 0);
}

void BM_LaterDropDown(benchmark::State& state) {
  static const bool started = [] {
    RegisterUiClasses();
    InitializeQxIntl();
    InitializeQxEdits();
    return true;
  }();
  (void)started;
  TForm* form = headlessform::MakeForm(400, 300);
  auto* picker = new TqxDBDateTimePicker(form);
  picker->SetParent(form);
  picker->SetBounds(10, 10, 160, 22);
  picker->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  picker->SetDateTime(EncodeDate(2024, 3, 5));
  form->Show();
  picker->SetFocus();
  Application->ProcessMessages();
  // The first drop-down makes the calendar; the later ones keep it.
  Press(picker->Handle(), VK_F4);
  TqxPopupCalendar* calendar = picker->Calendar();
  RECT place{};
  if (calendar && calendar->Visible()) GetWindowRect(calendar->Handle(), &place);
  Press(picker->Handle(), VK_ESCAPE);
  if (!calendar || place.Width() <= 0) {
    state.SkipWithError("the calendar did not drop down");
    form->Free();
    return;
  }
  HWND plain = CreateWindowExW(WS_EX_TOOLWINDOW, MONTHCAL_CLASS, u"", WS_POPUP | WS_BORDER, 0, 0, 0, 0, form->Handle(),
                               0, 0, nullptr);
  bool kept = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        Press(picker->Handle(), VK_F4);
        kept = kept && picker->Calendar() == calendar && calendar->Visible();
        UpdateWindow(calendar->Handle());
        Press(picker->Handle(), VK_ESCAPE);
      },
      [&] {
        SetWindowPos(plain, HWND{}, place.Left, place.Top, place.Width(), place.Height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
        UpdateWindow(plain);
        ShowWindow(plain, SW_HIDE);
      });
  if (!kept) state.SkipWithError("the calendar was not kept or not shown");
  DestroyWindow(plain);
  form->Free();
}

}  // namespace

BENCHMARK(BM_LaterDropDown)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
