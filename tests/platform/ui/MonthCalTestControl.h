// A framework control on the month calendar window, made the way the
// data-aware calendar will make it: the window class subclassed through
// CreateSubClass, styles, class style and extended style asked for in
// CreateParams, the limits and the selection restored at every creation,
// the notifications reflected to it logged, day states answered, and a
// release kept from the window when asked. With helpers that find days and
// regions through the window's own hit test.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"

namespace monthcaltest {

inline SYSTEMTIME Day(Word Year, Word Month, Word D) {
  SYSTEMTIME st;
  st.wYear = Year;
  st.wMonth = Month;
  st.wDay = D;
  return st;
}

// "2024-03-15" (the day only).
inline std::string Text(const SYSTEMTIME& St) {
  char b[32];
  std::snprintf(b, sizeof b, "%04u-%02u-%02u", St.wYear, St.wMonth, St.wDay);
  return b;
}

// What a notification carried.
struct TNote {
  int Code = 0;
  SYSTEMTIME Start, End;  // the selection, or a day-state request's first month
  int Count = 0;          // a day-state request's months
  std::string ToString() const {
    switch (Code) {
      case MCN_SELCHANGE: return "change " + Text(Start) + ".." + Text(End);
      case MCN_SELECT: return "select " + Text(Start) + ".." + Text(End);
      case MCN_GETDAYSTATE: return "daystate " + Text(Start) + " x" + std::to_string(Count);
      default: return "code " + std::to_string(Code);
    }
  }
};

class TTestCalendar : public TWinControl {
 public:
  explicit TTestCalendar(TComponent* AOwner) : TWinControl(AOwner) {
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_DATE_CLASSES;
    InitCommonControlsEx(&init);
    SetTabStop(true);
    SetBounds(0, 0, 240, 220);
  }

  DWORD Styles = 0;
  // The class style and extended style of the drop-down calendar:
  // CS_DBLCLKS without CS_HREDRAW and CS_VREDRAW, CS_SAVEBITS,
  // WS_EX_TOOLWINDOW and WS_BORDER.
  bool DropDownLook = false;
  // A pop-up window owned by the parent's form instead of a child.
  bool Popup = false;
  // Sent at every creation when set, as the data-aware calendar restores
  // them (the window keeps nothing across a re-creation).
  DWORD RangeFlags = 0;
  SYSTEMTIME Range[2];
  Integer MaxSelCount = 0;
  std::optional<SYSTEMTIME> Cursor;
  std::optional<std::pair<SYSTEMTIME, SYSTEMTIME>> Selection;
  Integer Creations = 0;

  std::vector<TNote> Notes;
  // Answers a day-state request (nothing assigned: the masks stay nil).
  std::function<void(NMDAYSTATE&)> OnDayState;
  // Keeps the left button's release from the window.
  bool SwallowRelease = false;

  // The logged selection notifications, in order.
  std::vector<std::string> Selections() const {
    std::vector<std::string> v;
    for (const TNote& n : Notes)
      if (n.Code == MCN_SELCHANGE || n.Code == MCN_SELECT) v.push_back(n.ToString());
    return v;
  }
  std::vector<TNote> DayStates() const {
    std::vector<TNote> v;
    for (const TNote& n : Notes)
      if (n.Code == MCN_GETDAYSTATE) v.push_back(n);
    return v;
  }
  LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessageW(Handle(), Msg, W, L); }
  // The message given to the window procedure alone, as a drop-down
  // calendar gives WM_SETFOCUS while its edit keeps the focus.
  LRESULT ToWindowProc(UINT Msg, WPARAM W = 0, LPARAM L = 0) {
    return CallWindowProcW(DefWndProc(), Handle(), Msg, W, L);
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, MONTHCAL_CLASS);
    // A class of its own for each class style asked for.
    Params.WinClassName = DropDownLook ? u"TTestDropDownCalendar" : u"TTestCalendar";
    Params.Style |= Styles;
    if (DropDownLook) {
      Params.Style |= WS_BORDER;
      Params.ExStyle = WS_EX_TOOLWINDOW;
      Params.WindowClass.style = (Params.WindowClass.style & ~(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS | CS_SAVEBITS;
    }
    if (Popup) Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
  }
  void CreateWnd() override {
    TWinControl::CreateWnd();
    ++Creations;
    if (RangeFlags) Send(MCM_SETRANGE, RangeFlags, reinterpret_cast<LPARAM>(Range));
    if (MaxSelCount) Send(MCM_SETMAXSELCOUNT, static_cast<WPARAM>(MaxSelCount));
    if (Selection) {
      SYSTEMTIME pair[2] = {Selection->first, Selection->second};
      Send(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(pair));
    }
    if (Cursor) {
      SYSTEMTIME st = *Cursor;
      Send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    }
  }
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CN_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
      TNote note;
      note.Code = hdr->code;
      if (hdr->code == MCN_SELCHANGE || hdr->code == MCN_SELECT) {
        const auto* nm = reinterpret_cast<const NMSELCHANGE*>(Message.LParam);
        note.Start = nm->stSelStart;
        note.End = nm->stSelEnd;
      } else if (hdr->code == MCN_GETDAYSTATE) {
        auto* nm = reinterpret_cast<NMDAYSTATE*>(Message.LParam);
        note.Start = nm->stStart;
        note.Count = nm->cDayState;
        Notes.push_back(note);
        if (OnDayState) OnDayState(*nm);
        return;
      }
      Notes.push_back(note);
      return;
    }
    if (Message.Msg == WM_LBUTTONUP && SwallowRelease) {
      Message.Result = 1;
      return;
    }
    TWinControl::WndProc(Message);
  }
};

// The window's answer at a point (its code, and the day in St).
inline UINT HitAt(HWND Wnd, TPoint At, SYSTEMTIME* St = nullptr) {
  MCHITTESTINFO info;
  info.pt = At;
  const UINT code = static_cast<UINT>(SendMessageW(Wnd, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (St) *St = info.st;
  return code;
}

// The rectangle of client points whose hit is Code (and, when given, the
// day Of): a point of it found on a coarse grid, then its edges found by
// probing one pixel at a time, as a caller finds a title's parts. Empty
// when there is none.
inline TRect RegionOf(HWND Wnd, UINT Code, const SYSTEMTIME* Of = nullptr) {
  RECT client{};
  GetClientRect(Wnd, &client);
  auto on = [&](Integer x, Integer y) {
    if (x < 0 || y < 0 || x >= client.Right || y >= client.Bottom) return false;
    SYSTEMTIME st;
    if (HitAt(Wnd, {x, y}, &st) != Code) return false;
    return !Of || (st.wYear == Of->wYear && st.wMonth == Of->wMonth && st.wDay == Of->wDay);
  };
  for (Integer y = 0; y < client.Bottom; y += 2)
    for (Integer x = 0; x < client.Right; x += 2) {
      if (!on(x, y)) continue;
      Integer left = x, right = x, top = y, bottom = y;
      while (on(left - 1, y)) --left;
      while (on(right + 1, y)) ++right;
      while (on(x, top - 1)) --top;
      while (on(x, bottom + 1)) ++bottom;
      return {left, top, right + 1, bottom + 1};
    }
  return {0, 0, 0, 0};
}

// The cell of a shown day: its own month's (a date), else a trailing one.
inline TRect CellOf(HWND Wnd, const SYSTEMTIME& D) {
  TRect r = RegionOf(Wnd, MCHT_CALENDARDATE, &D);
  if (r.Width() == 0) r = RegionOf(Wnd, MCHT_CALENDARDATEPREV, &D);
  if (r.Width() == 0) r = RegionOf(Wnd, MCHT_CALENDARDATENEXT, &D);
  return r;
}

inline TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

}  // namespace monthcaltest
