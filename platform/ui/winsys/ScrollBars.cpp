// Window scroll bars: their state (range, page, position, track position),
// showing and hiding with the range, painting in the non-client area, the
// mouse tracking loop that sends SB_ codes with auto-repeat, and the flat
// look the common-controls library's flat scroll bar functions give them.
#include <algorithm>

#include "platform/core/OleStream.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

// Timer id that TrackBar uses for auto-repeat. The first repeat fires after kFirstRepeat ms, and
// each later one after kNextRepeat ms, because every tick re-arms the timer with the shorter
// interval.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

// Returns a reference to the state stored in the window, so callers change it in place. Any bar
// value other than SB_HORZ selects the vertical bar.
TBarState& StateOf(TWindow* w, int bar) { return bar == SB_HORZ ? w->HBar : w->VBar; }

// Pixel offsets measured along the bar from its start. Arrows sit at both ends and the track lies
// between them; a ThumbLength of 0 means no thumb is drawn or hit-tested.
struct TBarGeometry {
  int Length = 0;      // along the bar
  int Arrow = 0;       // each arrow button
  int TrackStart = 0;  // after the first arrow
  int TrackLength = 0;
  int ThumbStart = 0;  // 0 when there is no thumb
  int ThumbLength = 0;
};

// Highest position the page can reach: Max - (Page - 1), never below Min. Example: Min 0, Max 99,
// Page 10 gives 90; Page 0 gives 99.
int MaxPos(const TBarState& b) { return std::max(b.Min, b.Max - std::max<int>(static_cast<int>(b.Page) - 1, 0)); }

// A bar scrolls only if its range holds more than one value and the page does not cover all of it.
// Example: Min 0, Max 99 with Page 100 is disabled, with Page 99 it is enabled. Int64 keeps Max -
// Min from overflowing.
bool BarEnabled(const TBarState& b) {
  if (b.Arrows == ESB_DISABLE_BOTH) return false;
  return b.Max > b.Min && (b.Page == 0 || static_cast<Int64>(b.Page) <= static_cast<Int64>(b.Max) - b.Min);
}

// Arrows are capped at half the length, so on a short bar they meet and the track is 0. The thumb
// is TrackLength * Page / range (or a metric when Page is 0), at least 8 px, and absent if it does
// not fit. Example: track 200, Page 10, range 100 gives thumb 20; pos 45 with span 90 gives offset
// 180*45/90 = 90.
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
  // While dragging, the thumb follows TrackPos, so it moves with the pointer before the owner
  // updates Pos.
  int pos = b.Tracking ? b.TrackPos : b.Pos;
  int span = MaxPos(b) - b.Min;
  int off = span > 0 ? static_cast<int>(static_cast<Int64>(g.TrackLength - thumb) * (pos - b.Min) / span) : 0;
  g.ThumbLength = thumb;
  g.ThumbStart = g.TrackStart + std::clamp(off, 0, g.TrackLength - thumb);
  return g;
}

TBarGeometry Geometry(TWindow* w, int bar) { return Geometry(BarRect(w, bar), bar == SB_VERT, StateOf(w, bar)); }

// How a bar looks: the standard way, or flat (FSB_ modes) with a track
// colour; Hot is the part under the pointer (raised in the Encarta mode).
struct TBarLook {
  int Mode = FSB_REGULAR_MODE;
  COLORREF Track = CLR_DEFAULT;
  int Hot = 0;
};

// One bar over r: arrows (Pressed 1 or 5 drawn pushed), track and thumb.
void DrawBar(HDC dc, const TRect& r, bool vert, const TBarState& b, bool enabled, int pressed, const TBarLook& look) {
  // Disabled arrows are drawn inactive and the thumb is left out, whether the cause is the
  // caller's flag or the bar's own state.
  const TBarGeometry g = Geometry(r, vert, b);
  enabled = enabled && BarEnabled(b);
  auto part = [&](int from, int len) -> TRect {
    return vert ? TRect{r.Left, r.Top + from, r.Right, r.Top + from + len}
                : TRect{r.Left + from, r.Top, r.Left + from + len, r.Bottom};
  };
  // A part is drawn flat in the flat mode, and in the Encarta mode unless
  // the pointer is over it.
  auto flat = [&](int which) {
    return look.Mode == FSB_FLAT_MODE || (look.Mode == FSB_ENCARTA_MODE && look.Hot != which);
  };
  auto arrow = [&](int which, TRect a, UINT kind) {
    UINT state = kind | (enabled ? 0 : DFCS_INACTIVE);
    // The pressed part is always drawn pushed and flat, whatever the look mode.
    if (pressed == which) state |= DFCS_PUSHED | DFCS_FLAT;
    else if (flat(which)) state |= DFCS_FLAT;
    DrawFrameControl(dc, &a, DFC_SCROLL, state);
  };
  arrow(1, part(0, g.Arrow), vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
  arrow(5, part(g.Length - g.Arrow, g.Arrow), vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
  TRect track = part(g.TrackStart, g.TrackLength);
  if (look.Track == CLR_DEFAULT) {
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  } else {
    // Only the low 24 bits of the colour reach the brush.
    HBRUSH brush = CreateSolidBrush(look.Track & 0xFFFFFF);
    FillRect(dc, &track, brush);
    DeleteObject(brush);
  }
  // A thumb is drawn only when the bar is enabled and Geometry found room for it.
  if (enabled && g.ThumbLength) {
    TRect t = part(g.ThumbStart, g.ThumbLength);
    if (flat(3)) DrawEdge(dc, &t, BDR_RAISEDOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
    else DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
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
  // With no thumb, the track is split at its midpoint. Example: TrackStart 17 and TrackLength 100
  // put points below 67 on page up.
  if (!g.ThumbLength) return along < g.TrackStart + g.TrackLength / 2 ? 2 : 4;
  if (along < g.ThumbStart) return 2;
  if (along < g.ThumbStart + g.ThumbLength) return 3;
  return 4;
}

// Parts 0 and 3 map to SB_ENDSCROLL. TrackBar never sends Code(3), because it handles the thumb
// separately.
int Code(int part) {
  switch (part) {
    case 1: return SB_LINEUP;
    case 2: return SB_PAGEUP;
    case 4: return SB_PAGEDOWN;
    case 5: return SB_LINEDOWN;
  }
  return SB_ENDSCROLL;
}

// One pressed bar for the whole process. TrackBar writes these values and PaintBars reads them to
// draw the pushed part.
int pressedBar = -1, pressedPart = 0;
HWND pressedWnd = 0;
// The part of a bar in the Encarta mode that the pointer is over.
int hotBar = -1, hotPart = 0;
HWND hotWnd = 0;

// A window's flat bars, or nullptr (dead window, not initialised).
TFlatBars* FlatOf(HWND wnd) {
  TWindow* w = GetAlive(wnd);
  return w && w->Flat ? &*w->Flat : nullptr;
}

// Does nothing when the style bit already matches. Otherwise it asks for the frame to be
// recalculated, so the client area gives up or takes back the bar's space.
void SetBarVisible(TWindow* w, int bar, bool show) {
  DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  bool has = (w->Style & bit) != 0;
  if (has == show) return;
  if (show) w->Style |= bit;
  else w->Style &= ~bit;
  SetWindowPos(w->Handle, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Whether a bar is visible depends only on the WS_HSCROLL or WS_VSCROLL style bit.
bool HasBar(TWindow* w, int bar) { return (w->Style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0; }

// Flat bars use their stored thickness, which starts from the metrics in InitializeFlatSB and can
// change through FlatSB_SetScrollProp.
int BarThickness(TWindow* w, int bar) {
  if (w->Flat) return w->Flat->Thickness[bar];
  return Metric(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
}

// The rectangle is in window coordinates, just outside the client rectangle. The horizontal bar
// spans only the client width, which leaves the corner square that PaintBars fills.
TRect BarRect(TWindow* w, int bar) {
  const TRect& c = w->Client;
  if (bar == SB_VERT) {
    int cx = BarThickness(w, SB_VERT);
    if (w->ExStyle & WS_EX_LEFTSCROLLBAR) return {c.Left - cx, c.Top, c.Left, c.Bottom};
    return {c.Right, c.Top, c.Right + cx, c.Bottom};
  }
  return {c.Left, c.Bottom, c.Right, c.Bottom + BarThickness(w, SB_HORZ)};
}

// Each visible bar gets its look from the flat settings, if any. The hot part applies only to the
// window and bar that HoverBars recorded.
void PaintBars(TWindow* w, HDC dc) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (!HasBar(w, bar)) continue;
    const bool pressedHere = pressedWnd == w->Handle && pressedBar == bar;
    TBarLook look;
    if (w->Flat) {
      look.Mode = w->Flat->Mode[bar];
      look.Track = w->Flat->Track[bar];
      if (hotWnd == w->Handle && hotBar == bar) look.Hot = hotPart;
    }
    DrawBar(dc, BarRect(w, bar), bar == SB_VERT, StateOf(w, bar), w->Enabled(), pressedHere ? pressedPart : 0, look);
  }
  if (HasBar(w, SB_VERT) && HasBar(w, SB_HORZ)) {
    TRect v = BarRect(w, SB_VERT), h = BarRect(w, SB_HORZ);
    // The corner takes its x span from the vertical bar and its y span from the horizontal bar.
    TRect corner{v.Left, h.Top, v.Right, h.Bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Records which part of an Encarta-mode flat bar is under the pointer. Any other case clears the
// record. Repaints happen only on a change: the old window's frame, and the new window's frame if
// it differs.
void HoverBars(HWND wnd, int hit, TPoint screen) {
  int bar = -1, part = 0;
  TWindow* w = GetAlive(wnd);
  if (w && w->Flat && (hit == HTVSCROLL || hit == HTHSCROLL)) {
    bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    if (w->Flat->Mode[bar] == FSB_ENCARTA_MODE) {
      const TPoint o = WindowScreenPos(w);
      part = PartAt(w, bar, {screen.X - o.X, screen.Y - o.Y});
    }
  }
  if (!part) {
    wnd = 0;
    bar = -1;
  }
  if (wnd == hotWnd && bar == hotBar && part == hotPart) return;
  const HWND before = hotWnd;
  hotWnd = wnd;
  hotBar = bar;
  hotPart = part;
  if (TWindow* b = GetAlive(before)) InvalidateFrame(b);
  if (wnd && wnd != before) InvalidateFrame(w);
}

LRESULT TrackBar(TWindow* w, int hit, TPoint screenPt) {
  HWND h = w->Handle;
  int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  UINT msgId = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  TPoint wo = WindowScreenPos(w);
  int part = PartAt(w, bar, {screenPt.X - wo.X, screenPt.Y - wo.Y});
  // The click is ignored, with no capture taken, when it lands outside the parts or the bar or
  // window is disabled.
  if (!part || !BarEnabled(StateOf(w, bar)) || !w->Enabled()) return 0;
  TBarGeometry g0 = Geometry(w, bar);
  TRect r0 = BarRect(w, bar);
  // Offset of the pointer from the thumb's start. The drag keeps this offset, so the thumb does
  // not jump to put its edge under the pointer.
  int grab = (bar == SB_VERT ? screenPt.Y - wo.Y - r0.Top : screenPt.X - wo.X - r0.Left) - g0.ThumbStart;
  // Capture and pressed state are set before the first message, so the pushed part paints during
  // the loop.
  SetCapture(h);
  pressedWnd = h;
  pressedBar = bar;
  pressedPart = part;
  InvalidateFrame(w);
  // A thumb drag starts from Pos and sends nothing until the pointer moves. Arrow and page clicks
  // scroll once at once and then repeat from the timer.
  if (part == 3) {
    TBarState& b = StateOf(w, bar);
    b.Tracking = true;
    b.TrackPos = b.Pos;
  } else {
    SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(Code(part)), 0), 0);
    // The window may have been destroyed while handling the message, so it is checked before the
    // timer is armed.
    if (GetAlive(h)) SetTimer(h, kRepeatTimer, kFirstRepeat, nullptr);
  }
  TModalScope scope(h);
  bool inside = true;
  bool cancelled = false;
  MSG msg;
  // The loop also ends when the window dies or loses capture.
  while (GetAlive(h) && GetCapture() == h) {
    if (!GetMessageW(&msg, 0, 0, 0)) {
      // WM_QUIT is posted again so that the outer message loop still sees it.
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
        // Inverse of Geometry's mapping, rounded to the nearest value. Example: span 180, range
        // 90, pointer 91 px into the track gives (91*90 + 90) / 180 = 46 above Min.
        int along = (bar == SB_VERT ? p.Y - r.Top : p.X - r.Left) - grab;
        int span = g.TrackLength - g.ThumbLength;
        int range = MaxPos(b) - b.Min;
        int pos = span > 0 ? b.Min + static_cast<int>((static_cast<Int64>(std::clamp(along - g.TrackStart, 0, span)) * range + span / 2) / span)
                           : b.Min;
        // SB_THUMBTRACK is sent only when the position changes. Its message carries just 16 bits
        // of pos.
        if (pos != b.TrackPos) {
          b.TrackPos = pos;
          InvalidateFrame(cur);
          SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(SB_THUMBTRACK), static_cast<Word>(pos)), 0);
        }
      } else {
        // Moving off the pressed part un-pushes it and pauses repeats until the pointer returns.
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
        // Arrows repeat while the pointer stays on them. Page parts repeat only while the part
        // under the cursor is still the same one.
        if (part == 1 || part == 5 || PartAt(cur, bar, {cp.X - wo2.X, cp.Y - wo2.Y}) == part)
          SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(Code(part)), 0), 0);
      }
      continue;
    }
    // Escape from any window cancels the drag, and the thumb goes back to Pos.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      cancelled = true;
      break;
    }
    // Other messages are dispatched normally, so painting and other windows keep running during
    // the drag.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Clears the timer, capture and pressed state before any final messages are sent.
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
        // Tracking ends only after the owner has handled SB_THUMBPOSITION. TrackPos then follows
        // Pos again.
        ab.Tracking = false;
        ab.TrackPos = ab.Pos;
      }
    }
    // Every completed press ends with SB_ENDSCROLL. Each step checks GetAlive again, because any
    // handler may destroy the window.
    if (GetAlive(h)) SendGuarded(h, msgId, MAKEWPARAM(static_cast<Word>(SB_ENDSCROLL), 0), 0);
    if (TWindow* c2 = GetAlive(h)) InvalidateFrame(c2);
  }
  return 0;
}

}  // namespace ui

using namespace ui;

// SB_CTL is forwarded to the control as a message. For window bars, only the masked fields are
// stored, then the whole state is made consistent. Example: Min 0, Max 99, Page 10, Pos 95 is
// clamped to 90.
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
  // During a drag, TrackPos is left alone, so the thumb is not pulled away from the pointer.
  if (!b.Tracking) b.TrackPos = b.Pos;
  bool needed = BarEnabled(b);
  // Visibility is recomputed only when the range or page is given. SIF_DISABLENOSCROLL keeps an
  // unneeded bar shown, and it is then drawn disabled.
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    if (needed) SetBarVisible(w, bar, true);
    else if (info->fMask & SIF_DISABLENOSCROLL) SetBarVisible(w, bar, true);
    else SetBarVisible(w, bar, false);
  }
  // The window is looked up again because the frame change may have destroyed it.
  w = GetAlive(wnd);
  if (w && redraw && HasBar(w, bar)) InvalidateFrame(w);
  return b.Pos;
}

// Only the fields selected by fMask are written. nTrackPos reports the drag position while
// tracking, and Pos otherwise.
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

// Returns the position before the change, or 0 if it cannot be read. SetScrollInfo clamps the new
// position.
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

// Page and position are kept, though the position is clamped to the new range and visibility is
// recomputed. TRUE is returned whatever SetScrollInfo yields.
BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  if (bar != SB_CTL && !GetAlive(wnd)) return FALSE;
  SetScrollInfo(wnd, bar, &si, redraw);
  return TRUE;
}

// A null output pointer is skipped, not rejected.
BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(wnd, bar, &si)) return FALSE;
  if (minPos) *minPos = si.nMin;
  if (maxPos) *maxPos = si.nMax;
  return TRUE;
}

// SB_CTL shows or hides the control window itself. The window is looked up again between the two
// bars because a frame change runs in between.
BOOL ShowScrollBar(HWND wnd, int bar, BOOL show) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) return ShowWindow(wnd, show ? SW_SHOW : SW_HIDE), TRUE;
  if (bar == SB_BOTH || bar == SB_HORZ) SetBarVisible(w, SB_HORZ, show != 0);
  w = GetAlive(wnd);
  if (w && (bar == SB_BOTH || bar == SB_VERT)) SetBarVisible(w, SB_VERT, show != 0);
  return TRUE;
}

// BarEnabled tests only for ESB_DISABLE_BOTH. The frame is repainted even when no bar matched.
BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (bar == SB_BOTH || bar == SB_HORZ) w->HBar.Arrows = arrows;
  if (bar == SB_BOTH || bar == SB_VERT) w->VBar.Arrows = arrows;
  InvalidateFrame(w);
  return TRUE;
}

// Draws a standalone bar from a SCROLLINFO in the standard look, with nothing pressed or tracking.
// The values are not normalised the way SetScrollInfo normalises them.
void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const SCROLLINFO& info, bool enabled) {
  ui::TBarState b;
  b.Min = info.nMin;
  b.Max = info.nMax;
  b.Page = info.nPage;
  b.Pos = info.nPos;
  ui::DrawBar(dc, rect, vertical, b, enabled, 0, ui::TBarLook{});
}

// ---- Flat scroll bars ----

BOOL InitializeFlatSB(HWND wnd) {
  // Repeat calls keep the existing flat settings. The thicknesses start from the system metrics.
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (!w->Flat) {
    w->Flat.emplace();
    w->Flat->Thickness[SB_HORZ] = Metric(SM_CYHSCROLL);
    w->Flat->Thickness[SB_VERT] = Metric(SM_CXVSCROLL);
  }
  return TRUE;
}

HRESULT UninitializeFlatSB(HWND wnd) {
  TWindow* w = GetAlive(wnd);
  if (!w) return E_FAIL;
  if (!w->Flat) return S_OK;
  w->Flat.reset();
  // Clears the hot record so no stale hover state refers to this window. The frame change lets the
  // thickness revert to the metrics.
  if (hotWnd == wnd) hotWnd = 0;
  SetWindowPos(wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

namespace {

// The bar and field a property names (its value range checked by Set).
struct TFlatProp {
  UINT Index;
  int Bar;
  enum { Mode, Track, Thickness } Field;
};
// Maps each WSB_PROP index to its bar and field. FindFlatProp searches this table linearly, and an
// unknown index yields nullptr.
constexpr TFlatProp kFlatProps[] = {
    {WSB_PROP_VSTYLE, SB_VERT, TFlatProp::Mode},         {WSB_PROP_HSTYLE, SB_HORZ, TFlatProp::Mode},
    {WSB_PROP_VBKGCOLOR, SB_VERT, TFlatProp::Track},     {WSB_PROP_HBKGCOLOR, SB_HORZ, TFlatProp::Track},
    {WSB_PROP_CXVSCROLL, SB_VERT, TFlatProp::Thickness}, {WSB_PROP_CYHSCROLL, SB_HORZ, TFlatProp::Thickness},
};

const TFlatProp* FindFlatProp(UINT index) {
  for (const TFlatProp& p : kFlatProps)
    if (p.Index == index) return &p;
  return nullptr;
}

// Largest thickness that FlatSB_SetScrollProp accepts.
constexpr LONG_PTR kMaxThickness = 1000;

}  // namespace

// Fails for windows without flat bars, for unknown indexes, and for out-of-range modes or
// thicknesses. A changed thickness recalculates the frame and returns before the redraw step; the
// redraw flag applies only to mode and track colour.
BOOL FlatSB_SetScrollProp(HWND wnd, UINT index, LONG_PTR value, BOOL redraw) {
  TFlatBars* f = FlatOf(wnd);
  const TFlatProp* p = FindFlatProp(index);
  if (!f || !p) return FALSE;
  switch (p->Field) {
    case TFlatProp::Mode:
      if (value != FSB_REGULAR_MODE && value != FSB_FLAT_MODE && value != FSB_ENCARTA_MODE) return FALSE;
      f->Mode[p->Bar] = static_cast<int>(value);
      break;
    case TFlatProp::Track: f->Track[p->Bar] = static_cast<COLORREF>(value); break;
    case TFlatProp::Thickness:
      if (value < 0 || value > kMaxThickness) return FALSE;
      if (f->Thickness[p->Bar] == value) return TRUE;
      f->Thickness[p->Bar] = static_cast<int>(value);
      // The client area follows the bar's new size.
      SetWindowPos(wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
  }
  if (redraw)
    if (TWindow* w = GetAlive(wnd)) InvalidateFrame(w);
  return TRUE;
}

BOOL FlatSB_GetScrollProp(HWND wnd, int index, int* value) {
  TFlatBars* f = FlatOf(wnd);
  const TFlatProp* p = FindFlatProp(static_cast<UINT>(index));
  if (!f || !p || !value) return FALSE;
  switch (p->Field) {
    case TFlatProp::Mode: *value = f->Mode[p->Bar]; break;
    // The track colour comes back cast to int.
    case TFlatProp::Track: *value = static_cast<int>(f->Track[p->Bar]); break;
    case TFlatProp::Thickness: *value = f->Thickness[p->Bar]; break;
  }
  return TRUE;
}

// The flat wrappers share the plain functions' state and path; the flat settings change only look
// and thickness.
BOOL FlatSB_ShowScrollBar(HWND wnd, int bar, BOOL show) { return ShowScrollBar(wnd, bar, show); }

int FlatSB_SetScrollInfo(HWND wnd, int bar, SCROLLINFO* info, BOOL redraw) {
  return SetScrollInfo(wnd, bar, info, redraw);
}

BOOL FlatSB_GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info) { return GetScrollInfo(wnd, bar, info); }
