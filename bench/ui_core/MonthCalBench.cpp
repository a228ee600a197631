// The month calendar window's paint into a memory DC against DrawText of
// what it writes, alternately in one run (cpuratio::CompareAlternately):
//  - one month with week numbers and four bold days, against DrawText of
//    its 42 day numbers, seven day names and the title's two parts at the
//    places the calendar draws them;
//  - twelve months, against twelve times that reference.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/CpuRatios.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

// Answers the calendar's day-state requests: four bold days a month.
class TBoldOwner : public TObject {
 public:
  // The form's previous window procedure, restored by TScene's destructor; every message that is
  // not a day-state request is passed on to it.
  TWndMethod Saved;
  // Each of the 14 entries holds the same mask: bits 2, 9, 16 and 23 set, which makes days 3, 10,
  // 17 and 24 bold, since bit 0 is day 1.
  MONTHDAYSTATE Masks[14];
  TBoldOwner() {
    for (MONTHDAYSTATE& m : Masks) m = (1u << 2) | (1u << 9) | (1u << 16) | (1u << 23);
  }
  void Proc(TMessage& M) {
    // A day-state request is answered by pointing prgDayState at Masks and returning without
    // calling Saved, so the form's own handling never sees it.
    if (M.Msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(M.LParam)->code == MCN_GETDAYSTATE) {
      reinterpret_cast<NMDAYSTATE*>(M.LParam)->prgDayState = Masks;
      return;
    }
    Saved(M);
  }
};

struct TText {
  String Text;
  RECT Box;
};

struct TScene {
  TForm* Form = nullptr;
  TBoldOwner Owner;
  HWND Calendar = 0;
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
  HFONT Font = nullptr;
  std::vector<TText> OneMonth;  // the reference's texts: the first month's

  // Across x Down sets the calendar to that multiple of its minimum rectangle: 1 x 1 shows one
  // month, and 4 x 3 should show twelve, which the twelve-month case checks.
  TScene(Integer Across, Integer Down) {
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_DATE_CLASSES;
    InitCommonControlsEx(&init);
    Form = TForm::CreateNew<TForm>(Application);
    Form->SetBounds(0, 0, 1300, 900);
    Owner.Saved = Form->WindowProc;
    Form->WindowProc = TWndMethod(&Owner, &TBoldOwner::Proc);
    Form->Show();
    Calendar = CreateWindowExW(0, MONTHCAL_CLASS, u"", WS_CHILD | WS_VISIBLE | MCS_WEEKNUMBERS | MCS_DAYSTATE, 0, 0,
                               100, 100, Form->Handle(), 0, 0, nullptr);
    Font = static_cast<HFONT>(Form->Font()->Handle());
    SendMessageW(Calendar, WM_SETFONT, reinterpret_cast<WPARAM>(Font), 0);
    RECT min{};
    SendMessageW(Calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    // Right and Bottom of the minimum rectangle serve here as its width and height.
    SetWindowPos(Calendar, 0, 0, 0, min.Right * Across, min.Bottom * Down, SWP_NOZORDER | SWP_NOACTIVATE);
    SYSTEMTIME st;
    DateTimeToSystemTime(EncodeDate(2024, 1, 15), st);
    SendMessageW(Calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    HDC screen = GetDC(0);
    Dc = CreateCompatibleDC(screen);
    // The bitmap has the calendar's full size and is selected into Dc, so Paint draws off screen
    // into it.
    Bitmap = CreateCompatibleBitmap(screen, min.Right * Across, min.Bottom * Down);
    ReleaseDC(0, screen);
    Old = SelectObject(Dc, Bitmap);
    // Where the first month's numbers, day names and title go.
    HDC rec = CreateRecordingDC(min.Right, min.Bottom, false);
    SendMessageW(Calendar, WM_PAINT, reinterpret_cast<WPARAM>(rec), 0);
    for (const TGdiRecord& r : GetRecordedCalls(rec)) {
      if (r.Call != "ExtTextOutW") continue;
      MCHITTESTINFO info;
      // Args[0] and Args[1] are taken as the text's origin; the hit test probes one pixel inside
      // it to learn what the text is.
      info.pt = {r.Args[0] + 1, r.Args[1] + 1};
      const UINT hit = static_cast<UINT>(SendMessageW(Calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
      const bool wanted = hit == MCHT_CALENDARDATE || hit == MCHT_CALENDARDATEPREV || hit == MCHT_CALENDARDATENEXT ||
                          hit == MCHT_CALENDARDAY || hit == MCHT_TITLEMONTH || hit == MCHT_TITLEYEAR;
      // Only texts inside the first month's rectangle are kept, each given a 60 x 30 box from its
      // origin for DrawText.
      if (wanted && r.Args[0] < min.Right && r.Args[1] < min.Bottom)
        OneMonth.push_back({r.Text, {r.Args[0], r.Args[1], r.Args[0] + 60, r.Args[1] + 30}});
    }
    DeleteDC(rec);
  }
  ~TScene() {
    SelectObject(Dc, Old);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
    DestroyWindow(Calendar);
    Form->WindowProc = Owner.Saved;
    Form->Free();
  }
  // WM_PAINT with the memory DC in wParam makes the calendar draw into that DC instead of the
  // screen.
  void Paint() { SendMessageW(Calendar, WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0); }
  void Reference(int Times) {
    // The reference uses the calendar's font and a transparent background, so it draws the same
    // glyphs without filling a background; the DC's old font is put back afterwards.
    HGDIOBJ old = SelectObject(Dc, Font);
    SetBkMode(Dc, TRANSPARENT);
    for (int i = 0; i < Times; ++i)
      for (TText& t : OneMonth) DrawTextW(Dc, t.Text.c_str(), -1, &t.Box, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(Dc, old);
  }
};

void MonthCalPaint_OneMonth(benchmark::State& state) {
  TScene scene(1, 1);
  // 42 day cells (six weeks of seven), seven day names and the title's month and year make 51; any
  // other count marks the case failed, though it still runs.
  if (scene.OneMonth.size() != 42 + 7 + 2) state.SkipWithError("the texts of one month were not found");
  cpuratio::CompareAlternately(
      state, [&] { scene.Paint(); }, [&] { scene.Reference(1); });
}
BENCHMARK(MonthCalPaint_OneMonth)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void MonthCalPaint_TwelveMonths(benchmark::State& state) {
  TScene scene(4, 3);
  // GMR_VISIBLE counts only the months shown in full, so a layout showing fewer than twelve is
  // reported as a failure.
  if (SendMessageW(scene.Calendar, MCM_GETMONTHRANGE, GMR_VISIBLE, 0) != 12) state.SkipWithError("not twelve months");
  cpuratio::CompareAlternately(
      state, [&] { scene.Paint(); }, [&] { scene.Reference(12); });
}
BENCHMARK(MonthCalPaint_TwelveMonths)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
