// Window scroll bars: their state (range, page, position, track position),
// showing and hiding with the range, painting in the non-client area, and
// the mouse tracking loop that sends SB_ codes with auto-repeat.
#include <algorithm>

#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFF0;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

TBarState& StateOf(TWindow* w, int bar) { return bar == SB_HORZ ? w->HBar : w->VBar; }

struct TBarGeometry {
  int Length = 0;      // along the bar
  int Arrow = 0;       // each arrow button
  int TrackStart = 0;  // after the first arrow
  int TrackLength = 0;
  int ThumbStart = 0;  // 0 when there is no thumb
  int ThumbLength = 0;
};

int MaxPos(const TBarState& b) { return std::max(b.Min, b.Max - std::max<int>(static_cast<int>(b.Page) - 1, 0)); }

bool BarEnabled(const TBarState& b) {
  if (b.Arrows == ESB_DISABLE_BOTH) return false;
  return b.Max > b.Min && (b.Page == 0 || static_cast<Int64>(b.Page) <= static_cast<Int64>(b.Max) - b.Min);
}

TBarGeometry Geometry(const TRect& r, bool vert, const TBarState& b) {
  TBarGeometry g;
  g.Length = vert ? r.Height() : r.Width();
  g.Arrow = std::min(vert ? Metric(SM_CYVSCROLL) : Metric(SM_CXHSCROLL), g.Length / 2);
  g.TrackStart = g.Arrow;
  g.TrackLength = std::max(0, g.Length - 2 * g.Arrow);
  if (!BarEnabled(b)) return g;
  Int64 range = static_cast<Int64>(b.Max) - b.Min + 1;
  int thumb = b.Page ? static_cast<int>(g.TrackLength * static_cast<Int64>(b.Page) / range) : Metric(SM_CYVTHUMB);
  thumb = std::max(thumb, 8);
  if (thumb > g.TrackLength) return g;
  int pos = b.Tracking ? b.TrackPos : b.Pos;
  int span = MaxPos(b) - b.Min;
  int off = span > 0 ? static_cast<int>(static_cast<Int64>(g.TrackLength - thumb) * (pos - b.Min) / span) : 0;
  g.ThumbLength = thumb;
  g.ThumbStart = g.TrackStart + std::clamp(off, 0, g.TrackLength - thumb);
  return g;
}

TBarGeometry Geometry(TWindow* w, int bar) { return Geometry(BarRect(w, bar), bar == SB_VERT, StateOf(w, bar)); }

// One bar over r: arrows (Pressed 1 or 5 drawn pushed), track and thumb.
void DrawBar(HDC dc, const TRect& r, bool vert, const TBarState& b, bool enabled, int pressed) {
  const TBarGeometry g = Geometry(r, vert, b);
  enabled = enabled && BarEnabled(b);
  auto part = [&](int from, int len) -> TRect {
    return vert ? TRect{r.Left, r.Top + from, r.Right, r.Top + from + len}
                : TRect{r.Left + from, r.Top, r.Left + from + len, r.Bottom};
  };
  TRect a1 = part(0, g.Arrow), a2 = part(g.Length - g.Arrow, g.Arrow);
  UINT dis = enabled ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &a1, DFC_SCROLL,
                   (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | dis | (pressed == 1 ? DFCS_PUSHED | DFCS_FLAT : 0));
  DrawFrameControl(dc, &a2, DFC_SCROLL,
                   (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | dis | (pressed == 5 ? DFCS_PUSHED | DFCS_FLAT : 0));
  TRect track = part(g.TrackStart, g.TrackLength);
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (enabled && g.ThumbLength) {
    TRect t = part(g.ThumbStart, g.ThumbLength);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// 1 line up, 2 page up, 3 thumb, 4 page down, 5 line down; 0 outside.
int PartAt(TWindow* w, int bar, TPoint windowPt) {
  TRect r = BarRect(w, bar);
  if (!PtInRect(&r, windowPt)) return 0;
  TBarGeometry g = Geometry(w, bar);
  int along = bar == SB_VERT ? windowPt.Y - r.Top : windowPt.X - r.Left;
  if (along < g.Arrow) return 1;
  if (along >= g.Length - g.Arrow) return 5;
  if (!g.ThumbLength) return along < g.TrackStart + g.TrackLength / 2 ? 2 : 4;
  if (along < g.ThumbStart) return 2;
  if (along < g.ThumbStart + g.ThumbLength) return 3;
  return 4;
}

int Code(int part) {
  switch (part) {
    case 1: return SB_LINEUP;
    case 2: return SB_PAGEUP;
    case 4: return SB_PAGEDOWN;
    case 5: return SB_LINEDOWN;
  }
  return SB_ENDSCROLL;
}

int pressedBar = -1, pressedPart = 0;
HWND pressedWnd = 0;

void SetBarVisible(TWindow* w, int bar, bool show) {
  DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  bool has = (w->Style & bit) != 0;
  if (has == show) return;
  if (show) w->Style |= bit;
  else w->Style &= ~bit;
  SetWindowPos(w->Handle, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool HasBar(TWindow* w, int bar) { return (w->Style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0; }

TRect BarRect(TWindow* w, int bar) {
  const TRect& c = w->Client;
  if (bar == SB_VERT) {
    int cx = Metric(SM_CXVSCROLL);
    if (w->ExStyle & WS_EX_LEFTSCROLLBAR) return {c.Left - cx, c.Top, c.Left, c.Bottom};
    return {c.Right, c.Top, c.Right + cx, c.Bottom};
  }
  return {c.Left, c.Bottom, c.Right, c.Bottom + Metric(SM_CYHSCROLL)};
}

void PaintBars(TWindow* w, HDC dc) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (!HasBar(w, bar)) continue;
    const bool pressedHere = pressedWnd == w->Handle && pressedBar == bar;
    DrawBar(dc, BarRect(w, bar), bar == SB_VERT, StateOf(w, bar), w->Enabled(), pressedHere ? pressedPart : 0);
  }
  if (HasBar(w, SB_VERT) && HasBar(w, SB_HORZ)) {
    TRect v = BarRect(w, SB_VERT), h = BarRect(w, SB_HORZ);
    TRect corner{v.Left, h.Top, v.Right, h.Bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

LRESULT TrackBar(TWindow* w, int hit, TPoint screenPt) {
  HWND h = w->Handle;
  int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  UINT msgId = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  TPoint wo = WindowScreenPos(w);
  int part = PartAt(w, bar, {screenPt.X - wo.X, screenPt.Y - wo.Y});
  if (!part || !BarEnabled(StateOf(w, bar)) || !w->Enabled()) return 0;
  TBarGeometry g0 = Geometry(w, bar);
  TRect r0 = BarRect(w, bar);
  int grab = (bar == SB_VERT ? screenPt.Y - wo.Y - r0.Top : screenPt.X - wo.X - r0.Left) - g0.ThumbStart;
  SetCapture(h);
  pressedWnd = h;
  pressedBar = bar;
  pressedPart = part;
  InvalidateFrame(w);
  if (part == 3) {
    TBarState& b = StateOf(w, bar);
    b.Tracking = true;
    b.TrackPos = b.Pos;
  } else {
    SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(Code(part)), 0), 0);
    if (GetAlive(h)) SetTimer(h, kRepeatTimer, kFirstRepeat, nullptr);
  }
  TModalScope scope(h);
  bool inside = true;
  bool cancelled = false;
  MSG msg;
  while (GetAlive(h) && GetCapture() == h) {
    if (!GetMessageW(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TWindow* cur = GetAlive(h);
    if (!cur) break;
    if (msg.hwnd == h && msg.message == WM_LBUTTONUP) break;
    if (msg.hwnd == h && msg.message == WM_MOUSEMOVE) {
      TPoint wo2 = WindowScreenPos(cur);
      TPoint p{msg.pt.X - wo2.X, msg.pt.Y - wo2.Y};
      if (part == 3) {
        TBarState& b = StateOf(cur, bar);
        TBarGeometry g = Geometry(cur, bar);
        TRect r = BarRect(cur, bar);
        int along = (bar == SB_VERT ? p.Y - r.Top : p.X - r.Left) - grab;
        int span = g.TrackLength - g.ThumbLength;
        int range = MaxPos(b) - b.Min;
        int pos = span > 0 ? b.Min + static_cast<int>((static_cast<Int64>(std::clamp(along - g.TrackStart, 0, span)) * range + span / 2) / span)
                           : b.Min;
        if (pos != b.TrackPos) {
          b.TrackPos = pos;
          InvalidateFrame(cur);
          SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(SB_THUMBTRACK), static_cast<Word>(pos)), 0);
        }
      } else {
        bool now = PartAt(cur, bar, p) == part;
        if (now != inside) {
          inside = now;
          pressedPart = now ? part : 0;
          InvalidateFrame(cur);
        }
      }
      continue;
    }
    if (msg.hwnd == h && msg.message == WM_TIMER && msg.wParam == kRepeatTimer) {
      SetTimer(h, kRepeatTimer, kNextRepeat, nullptr);
      if (part != 3 && inside) {
        // Page repeat stops once the thumb reaches the pointer.
        TPoint cp = CursorPos;
        TPoint wo2 = WindowScreenPos(cur);
        if (part == 1 || part == 5 || PartAt(cur, bar, {cp.X - wo2.X, cp.Y - wo2.Y}) == part)
          SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(Code(part)), 0), 0);
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      cancelled = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (GetAlive(h)) KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  pressedWnd = 0;
  pressedPart = 0;
  if (TWindow* cur = GetAlive(h)) {
    TBarState& b = StateOf(cur, bar);
    if (part == 3) {
      // The owner reads the final place through GetScrollInfo's nTrackPos
      // (wider than the message's 16 bits), so tracking ends only after
      // SB_THUMBPOSITION is handled.
      int final = cancelled ? b.Pos : b.TrackPos;
      b.TrackPos = final;
      SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(SB_THUMBPOSITION), static_cast<Word>(final)), 0);
      if (TWindow* after = GetAlive(h)) {
        TBarState& ab = StateOf(after, bar);
        ab.Tracking = false;
        ab.TrackPos = ab.Pos;
      }
    }
    if (GetAlive(h)) SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(SB_ENDSCROLL), 0), 0);
    if (TWindow* c2 = GetAlive(h)) InvalidateFrame(c2);
  }
  return 0;
}

}  // namespace ui

using namespace ui;

int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (!info) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendMessageW(wnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
  TWindow* w = GetAlive(wnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  TBarState& b = StateOf(w, bar);
  if (info->fMask & SIF_RANGE) {
    b.Min = info->nMin;
    b.Max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) b.Page = info->nPage;
  if (info->fMask & SIF_POS) b.Pos = info->nPos;
  // Keep the values consistent whatever was given: no page beyond the
  // range, the position within what the page leaves, an inverted range
  // treated as empty.
  Int64 range = static_cast<Int64>(b.Max) - b.Min + 1;
  if (range <= 0) {
    b.Page = 0;
    b.Pos = b.Min;
  } else {
    if (static_cast<Int64>(b.Page) > range) b.Page = static_cast<UINT>(range);
    b.Pos = std::clamp(b.Pos, b.Min, MaxPos(b));
  }
  if (!b.Tracking) b.TrackPos = b.Pos;
  bool needed = BarEnabled(b);
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    if (needed) SetBarVisible(w, bar, true);
    else if (info->fMask & SIF_DISABLENOSCROLL) SetBarVisible(w, bar, true);
    else SetBarVisible(w, bar, false);
  }
  w = GetAlive(wnd);
  if (w && redraw && HasBar(w, bar)) InvalidateFrame(w);
  return b.Pos;
}

BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info) {
  if (!info) return FALSE;
  if (bar == SB_CTL) return SendMessageW(wnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
  TWindow* w = Get(wnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  const TBarState& b = StateOf(w, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = b.Min;
    info->nMax = b.Max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = b.Page;
  if (info->fMask & SIF_POS) info->nPos = b.Pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b.Tracking ? b.TrackPos : b.Pos;
  return TRUE;
}

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  if (!GetScrollInfo(wnd, bar, &si)) return 0;
  int old = si.nPos;
  si.nPos = pos;
  si.fMask = SIF_POS;
  SetScrollInfo(wnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND wnd, int bar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  return GetScrollInfo(wnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  if (bar != SB_CTL && !GetAlive(wnd)) return FALSE;
  SetScrollInfo(wnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(wnd, bar, &si)) return FALSE;
  if (minPos) *minPos = si.nMin;
  if (maxPos) *maxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND wnd, int bar, BOOL show) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) return ShowWindow(wnd, show ? SW_SHOW : SW_HIDE), TRUE;
  if (bar == SB_BOTH || bar == SB_HORZ) SetBarVisible(w, SB_HORZ, show != 0);
  w = GetAlive(wnd);
  if (w && (bar == SB_BOTH || bar == SB_VERT)) SetBarVisible(w, SB_VERT, show != 0);
  return TRUE;
}

BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (bar == SB_BOTH || bar == SB_HORZ) w->HBar.Arrows = arrows;
  if (bar == SB_BOTH || bar == SB_VERT) w->VBar.Arrows = arrows;
  InvalidateFrame(w);
  return TRUE;
}

void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const SCROLLINFO& info, bool enabled) {
  ui::TBarState b;
  b.Min = info.nMin;
  b.Max = info.nMax;
  b.Page = info.nPage;
  b.Pos = info.nPos;
  ui::DrawBar(dc, rect, vertical, b, enabled, 0);
}
