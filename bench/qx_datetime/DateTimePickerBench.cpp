// The date/time picker against the platform's plain edit, each case beside
// its reference in the same run (processor time, alternately,
// bench/support/CpuRatios.h):
//   - one Up key on the day segment of a focused picker through
//     WM_KEYDOWN (composed, re-rendered, the segment selected), with the
//     short-date-long-time form "c" and the Taiwan long date format,
//     against the same WM_KEYDOWN into a plain TEdit plus one
//     FormatDateTime of the new value and one EM_SETSEL (aim: at most 2);
//   - a whole date typed digit by digit, 8 digits into "dd/mm/yyyy",
//     against 8 WM_CHAR into a plain TEdit (aim: at most 3); the focus, the
//     segment and the starting date (the edit emptied) are set outside the
//     timing, and both sides' texts are checked before it;
//   - 100 unfocused pickers painting themselves on one form against the
//     same pixels drawn straight onto each picker's and button's window:
//     the client filled, qxDrawCellText of the same texts at the same
//     places and the drop-down button's face (aim: at most 1.5). The setup
//     checks that both sides draw the same pixels, text included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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
  // Each side starts from the same state, made outside the timing: the
  // picker focused on 05/03/2024 with its first segment selected, the edit
  // empty.
  const auto readyPicker = [&] {
    picker->SetDateTime(EncodeDate(2024, 3, 5));
    picker->SetFocus();
    picker->SetTokenPos(1);
    picker->SelectSegment(picker->DateTime());
  };
  const auto typeIntoPicker = [&] {
    for (const char16_t* c = kDigits; *c; ++c) {
      SendMessageW(picker->Handle(), WM_KEYDOWN, *c, 0);
      SendMessageW(picker->Handle(), WM_CHAR, *c, 0);
    }
  };
  const auto readyEdit = [&] { edit->SetText(String()); };
  const auto typeIntoEdit = [&] {
    for (const char16_t* c = kDigits; *c; ++c) SendMessageW(edit->Handle(), WM_CHAR, *c, 0);
  };
  // Both sides must show the digits typed before they are timed.
  readyPicker();
  typeIntoPicker();
  readyEdit();
  typeIntoEdit();
  if (picker->Text() != u"17/08/2025" || edit->Text() != kDigits) {
    state.SkipWithError("the digits did not give the date, or the edit does not show them");
    form->Free();
    return;
  }
  cpuratio::CompareAlternatelyFrom(state, readyPicker, typeIntoPicker, readyEdit, typeIntoEdit);
  if (picker->Text() != u"17/08/2025") state.SkipWithError("the digits did not give the date");
  form->Free();
}

// ---- Unfocused self-paint ---------------------------------------------------------------

// The pixels of a window, non-client area included, row by row.
std::vector<COLORREF> WindowPicture(HWND h) {
  RECT wr{};
  GetWindowRect(h, &wr);
  std::vector<COLORREF> out;
  HDC dc = GetWindowDC(h);
  for (int y = 0; y < wr.Bottom - wr.Top; ++y)
    for (int x = 0; x < wr.Right - wr.Left; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(h, dc);
  return out;
}

void FillWindow(HWND h, COLORREF c) {
  RECT wr{};
  GetWindowRect(h, &wr);
  HDC dc = GetWindowDC(h);
  const RECT r{0, 0, wr.Right - wr.Left, wr.Bottom - wr.Top};
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
}

// What one round of a side draws over the pickers and their button hosts,
// painted first in a colour neither side uses: each picker's picture, then
// its button host's.
template <class F>
std::vector<std::vector<COLORREF>> DrawnBy(const std::vector<TqxDBDateTimePicker*>& pickers, F&& side) {
  constexpr COLORREF kBlank = RGB(255, 0, 255);
  for (auto* p : pickers) {
    FillWindow(p->Handle(), kBlank);
    FillWindow(p->Button()->Parent()->Handle(), kBlank);
  }
  side();
  std::vector<std::vector<COLORREF>> out;
  for (auto* p : pickers)
    for (HWND h : {p->Handle(), p->Button()->Parent()->Handle()}) out.push_back(WindowPicture(h));
  return out;
}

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
  // The reference draws what a picker's paint puts on the screen, on each
  // picker's own window and its button's: the client filled, the text, the
  // drop-down button's face; each canvas lets its window DC go per round as
  // a paint does.
  std::vector<String> texts;
  std::vector<std::unique_ptr<TControlCanvas>> textCanvases, buttonCanvases;
  for (auto* p : pickers) {
    texts.push_back(p->Text());
    textCanvases.push_back(std::make_unique<TControlCanvas>());
    textCanvases.back()->SetControl(p);
    buttonCanvases.push_back(std::make_unique<TControlCanvas>());
    buttonCanvases.back()->SetControl(p->Button());
  }
  const auto ours = [&] {
    for (auto* p : pickers) p->Invalidate();
    for (auto* p : pickers) p->Update();
  };
  const auto ref = [&] {
    for (std::size_t i = 0; i < pickers.size(); ++i) {
      TqxDBDateTimePicker* p = pickers[i];
      TControlCanvas* c = textCanvases[i].get();
      const TRect client{0, 0, p->ClientWidth(), p->ClientHeight()};
      c->Font()->Assign(p->Font());
      c->Brush()->SetColor(p->Color());
      c->FillRect(client);
      qxDrawCellText(c, TRect{1, 1, client.Right - 1, client.Bottom - 1}, 0, 0, texts[i], 0, qxdtKeepBackground);
      c->FreeHandle();
      TControlCanvas* b = buttonCanvases[i].get();
      qxDrawComboButton(b, TRect{0, 0, p->Button()->Width(), p->Button()->Height()}, false, true, {});
      b->FreeHandle();
    }
  };
  // Both sides must draw the same pixels, and each picker's text must be
  // among them, so that the ratio compares drawing with drawing.
  const std::vector<std::vector<COLORREF>> drawnByOurs = DrawnBy(pickers, ours);
  const std::vector<std::vector<COLORREF>> drawnByRef = DrawnBy(pickers, ref);
  const auto dark = [](COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; };
  bool textsDrawn = true;
  for (std::size_t k = 0; k < drawnByRef.size(); k += 2)
    textsDrawn = textsDrawn && std::count_if(drawnByRef[k].begin(), drawnByRef[k].end(), dark) >= 50;
  if (drawnByOurs != drawnByRef || !textsDrawn) {
    state.SkipWithError("the reference does not draw what the pickers draw");
    form->Free();
    return;
  }
  cpuratio::CompareAlternately(state, ours, ref);
  state.counters["pickers"] = 100;
  form->Free();
}

}  // namespace

BENCHMARK(BM_UpKeyOnTheDay)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeWholeDate)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintUnfocusedPickers)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
