// The date/time picker against the platform's plain edit, each case beside
// its reference in the same run (processor time, alternately,
// bench/support/CpuRatios.h):
//   - one Up key on the day segment of a focused picker through
//     WM_KEYDOWN (composed, re-rendered, the segment selected), with the
//     short-date-long-time form "c" and the Taiwan long date format,
//     against the same WM_KEYDOWN into a plain TEdit plus one
//     FormatDateTime of the new value and one EM_SETSEL (aim: at most 2);
//   - a whole date typed digit by digit, 8 digits into "dd/mm/yyyy",
//     against 8 WM_CHAR into a plain TEdit (aim: at most 3);
//   - 100 unfocused pickers painting themselves on one form against
//     qxDrawCellText of the same texts at the same places (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

void Start() {
  static const bool started = [] {
    RegisterUiClasses();
    InitializeQxIntl();
    InitializeQxEdits();
    return true;
  }();
  (void)started;
}

void DayFirst() {
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
}

void Key(HWND h, Word vk) {
  SendMessageW(h, WM_KEYDOWN, vk, 0);
  SendMessageW(h, WM_KEYUP, vk, 0);
}

// ---- One Up key on the day segment ------------------------------------------------------

void BM_UpKeyOnTheDay(benchmark::State& state) {
  Start();
  TLocaleGuard locale;
  const bool taiwan = state.range(0) == 1;
  DayFirst();
  if (taiwan) FormatSettings().LongDateFormat = u"yyyy'年'M'月'd'日'";
  TForm* form = headlessform::MakeForm(400, 120);
  auto* picker = new TqxDBDateTimePicker(form);
  picker->SetParent(form);
  picker->SetBounds(10, 10, 220, 22);
  if (taiwan) {
    picker->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
    picker->SetDateFormat(TDTDateFormat::dfLong);
  }
  picker->SetDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 45, 30, 0));
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 50, 220, 22);
  form->Show();
  picker->SetFocus();
  // The day segment: the first in "c", the third in the Taiwan long form.
  if (taiwan) {
    Key(picker->Handle(), VK_RIGHT);
    Key(picker->Handle(), VK_RIGHT);
  }
  const String format = taiwan ? FormatSettings().LongDateFormat : String(u"c");
  TDateTime value = picker->DateTime();
  cpuratio::CompareAlternately(
      state, [&] { Key(picker->Handle(), VK_UP); },
      [&] {
        Key(edit->Handle(), VK_UP);
        value += 1;
        edit->SetText(FormatDateTime(format, value));
        SendMessageW(edit->Handle(), EM_SETSEL, 0, 2);
      });
  state.SetLabel(taiwan ? "Taiwan long date" : "c");
  form->Free();
}

// ---- Typing a whole date ----------------------------------------------------------------

void BM_TypeWholeDate(benchmark::State& state) {
  Start();
  TLocaleGuard locale;
  DayFirst();
  TForm* form = headlessform::MakeForm(400, 120);
  auto* picker = new TqxDBDateTimePicker(form);
  picker->SetParent(form);
  picker->SetBounds(10, 10, 220, 22);
  picker->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  picker->SetDisplayFormat(u"dd/mm/yyyy");
  picker->SetDateTime(EncodeDate(2024, 3, 5));
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 50, 220, 22);
  form->Show();
  static const char16_t kDigits[] = u"17082025";
  cpuratio::CompareAlternately(
      state,
      [&] {
        picker->SetFocus();
        picker->SetTokenPos(1);
        picker->SelectSegment(picker->DateTime());
        for (const char16_t* c = kDigits; *c; ++c) {
          SendMessageW(picker->Handle(), WM_KEYDOWN, *c, 0);
          SendMessageW(picker->Handle(), WM_CHAR, *c, 0);
        }
      },
      [&] {
        edit->SetText(String());
        for (const char16_t* c = kDigits; *c; ++c) SendMessageW(edit->Handle(), WM_CHAR, *c, 0);
      });
  if (picker->Text() != u"17/08/2025") state.SkipWithError("the digits did not give the date");
  form->Free();
}

// ---- Unfocused self-paint ---------------------------------------------------------------

void BM_PaintUnfocusedPickers(benchmark::State& state) {
  Start();
  TLocaleGuard locale;
  DayFirst();
  TForm* form = headlessform::MakeForm(1000, 600);
  std::vector<TqxDBDateTimePicker*> pickers;
  for (int i = 0; i < 100; ++i) {
    auto* p = new TqxDBDateTimePicker(form);
    p->SetParent(form);
    p->SetBounds(10 + (i % 5) * 190, 10 + (i / 5) * 28, 180, 24);
    p->SetDateTime(EncodeDate(2024, 3, 5) + i + EncodeTime(9, 30, 0, 0));
    pickers.push_back(p);
  }
  form->Show();
  Application->ProcessMessages();
  TControlCanvas canvas;
  canvas.SetControl(form);
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (auto* p : pickers) p->Invalidate();
        for (auto* p : pickers) p->Update();
      },
      [&] {
        for (auto* p : pickers) {
          const TRect r{p->Left() + 1, p->Top() + 1, p->Left() + p->Width() - 1, p->Top() + p->Height() - 1};
          canvas.Brush()->SetColor(clWindow);
          qxDrawCellText(&canvas, r, 1, 0, p->Text(), 0, 0);
        }
      });
  state.counters["pickers"] = 100;
  form->Free();
}

}  // namespace

BENCHMARK(BM_UpKeyOnTheDay)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeWholeDate)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintUnfocusedPickers)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
