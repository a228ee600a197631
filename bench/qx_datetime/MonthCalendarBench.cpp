// The data-aware month calendar's paint against the plain calendar window's,
// alternately in one run (cpuratio::CompareAlternately), one month and
// twelve months:
//  - a TqxMonthCalendar whose bold days OnCalcBoldDay answered (every
//    Sunday) painted through WM_PAINT into a memory DC, against a plain
//    "SysMonthCal32" window of the same size without day states painted the
//    same way (aim: at most 1.3x);
//  - the same calendar asked again for the bold days of the months it shows
//    (the handler run for each of their days) before each paint, against the
//    same plain paint: what a scroll costs.
#include <benchmark/benchmark.h>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxmonthcalendar.h"

namespace {

class TSundays : public TObject {
 public:
  void Calc(TObject*, TDate ADate, Integer, Integer, Integer, bool& Accept) { Accept = DayOfWeek(ADate) == 1; }
};

struct TScene {
  TForm* Form = nullptr;
  TSundays Sundays;
  TqxMonthCalendar* Calendar = nullptr;
  HWND Plain = 0;
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;

  TScene(Integer Across, Integer Down) {
    Form = headlessform::MakeForm(1300, 900);
    Calendar = new TqxMonthCalendar(Form);
    Calendar->OnCalcBoldDay = TCalcBoldDayEvent(&Sundays, &TSundays::Calc);
    Calendar->SetParent(Form);
    Calendar->SetDateTime(EncodeDate(2024, 1, 15));
    RECT min{};
    SendMessageW(Calendar->Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    const Integer w = min.Right * Across, h = min.Bottom * Down;
    Calendar->SetBounds(0, 0, w, h);
    Plain =
        CreateWindowExW(0, MONTHCAL_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, h + 10, w, h, Form->Handle(), 0, 0, nullptr);
    SendMessageW(Plain, WM_SETFONT, SendMessageW(Calendar->Handle(), WM_GETFONT, 0, 0), 0);
    SYSTEMTIME st;
    DateTimeToSystemTime(EncodeDate(2024, 1, 15), st);
    SendMessageW(Plain, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    Application->ProcessMessages();
    HDC screen = GetDC(0);
    Dc = CreateCompatibleDC(screen);
    Bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    Old = SelectObject(Dc, Bitmap);
  }
  ~TScene() {
    SelectObject(Dc, Old);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
    DestroyWindow(Plain);
    Form->Free();
  }
  Integer Months(HWND Wnd) { return static_cast<Integer>(SendMessageW(Wnd, MCM_GETMONTHRANGE, GMR_VISIBLE, 0)); }
  void PaintOurs() { SendMessageW(Calendar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0); }
  void PaintPlain() { SendMessageW(Plain, WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0); }
  // The bold days asked again for the months the window's request covers.
  void AskAgain() {
    SYSTEMTIME range[2];
    NMDAYSTATE nm;
    nm.nmhdr.hwndFrom = Calendar->Handle();
    nm.nmhdr.code = MCN_GETDAYSTATE;
    nm.cDayState = static_cast<int>(
        SendMessageW(Calendar->Handle(), MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
    nm.stStart = range[0];
    Calendar->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  }
};

void Check(benchmark::State& state, TScene& Scene, Integer Months) {
  if (Scene.Months(Scene.Calendar->Handle()) != Months || Scene.Months(Scene.Plain) != Months)
    state.SkipWithError("the calendars do not show the months asked for");
}

// Our paint (the bold days asked again first when Ask) against the plain one.
void Compare(benchmark::State& state, Integer Across, Integer Down, bool Ask) {
  TScene scene(Across, Down);
  Check(state, scene, Across * Down);
  cpuratio::CompareAlternately(
      state,
      [&] {
        if (Ask) scene.AskAgain();
        scene.PaintOurs();
      },
      [&] { scene.PaintPlain(); });
}

void QxMonthCalendarPaint_OneMonth(benchmark::State& state) { Compare(state, 1, 1, false); }
BENCHMARK(QxMonthCalendarPaint_OneMonth)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void QxMonthCalendarPaint_TwelveMonths(benchmark::State& state) { Compare(state, 4, 3, false); }
BENCHMARK(QxMonthCalendarPaint_TwelveMonths)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

void QxMonthCalendarAskAndPaint_OneMonth(benchmark::State& state) { Compare(state, 1, 1, true); }
BENCHMARK(QxMonthCalendarAskAndPaint_OneMonth)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void QxMonthCalendarAskAndPaint_TwelveMonths(benchmark::State& state) { Compare(state, 4, 3, true); }
BENCHMARK(QxMonthCalendarAskAndPaint_TwelveMonths)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
