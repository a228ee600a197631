// The default window procedure: non-client sizes, hit tests and painting,
// text, activation, cursors, context menus, closing, and the tracking loops
// for window scroll bars and size grips.
#include <algorithm>

#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

// A window counts as sizeable only through WS_THICKFRAME; this decides both the edge hit codes
// below and which corner code the box between two scroll bars reports.
bool Sizeable(TWindow* w) { return (w->Style & WS_THICKFRAME) != 0; }

// Hit test in window coordinates.
int DefHitTest(TWindow* w, TPoint screen) {
  // The hit test works in window coordinates: the window's screen origin is subtracted, so a press
  // at screen (110,60) on a window at (100,50) is tested as (10,10).
  TPoint o = WindowScreenPos(w);
  TPoint p{screen.X - o.X, screen.Y - o.Y};
  TRect wr{0, 0, w->Rect.Width(), w->Rect.Height()};
  // The order of the tests below matters. A point is checked against the client area, then the
  // menu bar, the scroll bars, the box between them, the caption band and the frame bands, and it
  // ends as HTBORDER.
  if (!PtInRect(&wr, p)) return HTNOWHERE;
  if (PtInRect(&w->Client, p)) return HTCLIENT;
  if (menus::MenuBarContains(w->Handle, p)) return HTMENU;
  if (HasBar(w, SB_VERT)) {
    TRect b = BarRect(w, SB_VERT);
    if (PtInRect(&b, p)) return HTVSCROLL;
  }
  if (HasBar(w, SB_HORZ)) {
    TRect b = BarRect(w, SB_HORZ);
    if (PtInRect(&b, p)) return HTHSCROLL;
  }
  if (HasBar(w, SB_VERT) && HasBar(w, SB_HORZ)) {
    TRect v = BarRect(w, SB_VERT), h = BarRect(w, SB_HORZ);
    TRect corner{v.Left, h.Top, v.Right, h.Bottom};
    // This is the box where the vertical bar's columns meet the horizontal bar's rows. A sizeable
    // window reports it as the bottom-right corner so a drag there sizes it; others get HTSIZE,
    // which the button-down handler also tracks as bottom-right.
    if (PtInRect(&corner, p)) return Sizeable(w) ? HTBOTTOMRIGHT : HTSIZE;
  }
  TRect d = w->Decor;
  // Only a window whose decoration has a top part has a caption band. A point in that band, inside
  // the side insets, moves the window.
  if (d.Top && p.Y >= d.Left && p.Y < d.Top && p.X >= d.Left && p.X < wr.Right - d.Right) return HTCAPTION;
  if (Sizeable(w)) {
    // The sizing bands are as wide as the larger of the decoration's left inset and the system
    // frame size. For example, an inset of 4 and a metric of 8 give 8-pixel bands on every side.
    int f = std::max<int>(d.Left, Metric(SM_CXFRAME));
    bool left = p.X < f, right = p.X >= wr.Right - f, top = p.Y < f, bottom = p.Y >= wr.Bottom - f;
    // Corners are tested before single edges, so a point lying in both the top and the left band
    // sizes diagonally.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // Any point inside the window that no part above claimed, such as the plain frame of a window
  // that is not sizeable.
  return HTBORDER;
}

// The frame is drawn here only when the window has no decoration top of its own. Edges, scroll
// bars and the menu bar are drawn either way, in that order, each inside what the previous one
// left.
void DefNcPaint(TWindow* w) {
  HDC dc = GetWindowDC(w->Handle);
  if (!dc) return;
  // The drawing rectangle starts inside the decoration insets, in window coordinates.
  TRect r{w->Decor.Left, w->Decor.Top, w->Rect.Width() - w->Decor.Right, w->Rect.Height() - w->Decor.Bottom};
  bool decorated = w->Decor.Top != 0;
  if (!decorated) {
    if (w->Style & WS_THICKFRAME) {
      // The raised edge takes two pixels (BF_ADJUST shrinks r by them), so button-face rings fill
      // up to the frame metric. For example, a metric of 4 runs the loop for i=2 and i=3, giving a
      // frame 4 pixels wide.
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      for (int i = 2; i < Metric(SM_CXFRAME); ++i) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&r, -1, -1);
      }
    } else if (w->Style & WS_DLGFRAME) {
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      InflateRect(&r, -1, -1);
    } else if (w->Style & WS_BORDER) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
  }
  // The client edge and the static edge are drawn inside whatever frame was drawn, because
  // BF_ADJUST keeps shrinking r.
  if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  PaintBars(w, dc);
  menus::PaintMenuBar(w->Handle, dc);
  // GetWindowDC here makes a new DC on the root surface, so it is deleted rather than released.
  DeleteDC(dc);
}

// Returns 0 for any hit code that is not a frame edge, a corner or the size box. The cursor
// handler then falls through to its other cases.
HCURSOR SizeCursor(int hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return StandardCursor(32644);
    case HTTOP:
    case HTBOTTOM:
      return StandardCursor(32645);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTSIZE:
      return StandardCursor(32642);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return StandardCursor(32643);
  }
  return 0;
}

// Moves or sizes a window with the mouse until the button goes up.
void TrackMoveSize(TWindow* w, int hit, TPoint start) {
  HWND h = w->Handle;
  TRect r0;
  // r0 is the window's screen rectangle at the press. Every move is computed from it plus the
  // mouse offset, so rounding never builds up, and Escape returns to it.
  GetWindowRect(h, &r0);
  TPoint parentOrg{};
  // SetWindowPos takes a child's position relative to its parent's client area, so that origin is
  // subtracted from the screen coordinates used here.
  if (w->Parent) parentOrg = ClientScreenPos(Get(w->Parent));
  MINMAXINFO mmi;
  mmi.ptMinTrackSize = {Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
  // Children, WS_CHILD windows and undecorated windows may shrink to 8x8 instead of the system
  // minimum tracking size.
  if (w->Parent || (w->Style & WS_CHILD) || !w->Decor.Top) mmi.ptMinTrackSize = {8, 8};
  mmi.ptMaxTrackSize = {Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
  // The window may change the limits in WM_GETMINMAXINFO. This happens once, before the loop, so
  // each move uses the same limits.
  SendGuarded(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  SendGuarded(h, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(h);
  TModalScope scope(h);
  MSG msg;
  // The loop ends when the capture is lost (another SetCapture, or WM_CANCELMODE after an
  // activation change) or when the window is destroyed, as well as on the breaks below.
  while (GetCapture() == h && GetAlive(h)) {
    if (!GetMessageW(&msg, 0, 0, 0)) {
      // GetMessageW took WM_QUIT. It is posted again with the same code so the outer message loop
      // still sees it and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.hwnd == h && msg.message == WM_MOUSEMOVE) {
      TPoint p = msg.pt;
      // The offset is in screen coordinates, from the point of the press to the message's cursor
      // position.
      int dx = p.X - start.X, dy = p.Y - start.Y;
      TRect r = r0;
      if (hit == HTCAPTION) {
        r = {r0.Left + dx, r0.Top + dy, r0.Right + dx, r0.Bottom + dy};
      } else {
        // Only the edges named by the hit code move. HTSIZE moves the right and bottom edges, like
        // HTBOTTOMRIGHT.
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.Left += dx;
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT || hit == HTSIZE) r.Right += dx;
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.Top += dy;
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT || hit == HTSIZE) r.Bottom += dy;
        // The max() keeps clamp's bounds ordered even when a handler set the maximum below the
        // minimum. For example, min 8 and max 100 turn a dragged width of 3 into 8.
        int wdt = std::clamp<int>(r.Width(), mmi.ptMinTrackSize.X, std::max(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X));
        int hgt = std::clamp<int>(r.Height(), mmi.ptMinTrackSize.Y, std::max(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y));
        // The size is reapplied from the edge that did not move. Dragging the left edge past the
        // limit sets Left = Right - width, so the right edge stays put.
        if (r.Left != r0.Left) r.Left = r.Right - wdt;
        else r.Right = r.Left + wdt;
        if (r.Top != r0.Top) r.Top = r.Bottom - hgt;
        else r.Bottom = r.Top + hgt;
        // HTLEFT through HTBOTTOMRIGHT map in the same order to WMSZ_LEFT through
        // WMSZ_BOTTOMRIGHT, giving 1 to 8. The handler may rewrite r, and its result is used
        // without clamping again.
        SendGuarded(h, WM_SIZING, static_cast<WPARAM>(hit - HTLEFT + 1), reinterpret_cast<LPARAM>(&r));
      }
      // Screen coordinates become parent client coordinates. Z-order and activation are left alone
      // during the drag.
      SetWindowPos(h, 0, r.Left - parentOrg.X, r.Top - parentOrg.Y, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      // The window is painted at once, so its contents follow the mouse instead of waiting for the
      // loop to go idle.
      UpdateWindow(h);
      continue;
    }
    // A right press ends the drag too, keeping the last rectangle; only Escape restores the start.
    if (msg.hwnd == h && (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)) break;
    // Escape is taken from whatever window gets the key and puts the window back at r0.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SetWindowPos(h, 0, r0.Left - parentOrg.X, r0.Top - parentOrg.Y, r0.Width(), r0.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    // All other messages go through as usual, so other windows keep painting and timers keep
    // running while the drag lasts.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The capture is released only if this window still holds it, so a capture taken by someone else
  // during the loop is left alone.
  if (GetCapture() == h) ReleaseCapture();
  if (GetAlive(h)) SendGuarded(h, WM_EXITSIZEMOVE, 0, 0);
}

// ---- Message handlers ------------------------------------------------------------------------

// The non-client area.

LRESULT WMNcCalcSize(TWindow& w, const TWindowMessage& m) {
  // The proposed rectangle is replaced by the layer's default client rectangle for this window's
  // style and decoration. A null pointer is ignored.
  if (auto* r = reinterpret_cast<RECT*>(m.LParam)) *r = DefaultClientRect(&w, *r);
  return 0;
}

LRESULT WMNcHitTest(TWindow& w, const TWindowMessage& m) { return DefHitTest(&w, m.Point()); }

LRESULT WMNcPaint(TWindow& w, const TWindowMessage&) {
  DefNcPaint(&w);
  return 0;
}

LRESULT WMNcLButtonDown(TWindow& w, const TWindowMessage& m) {
  // For WM_NCLBUTTONDOWN, wParam carries the hit code that the hit test returned. The point is in
  // screen coordinates.
  int hit = static_cast<int>(m.WParam);
  TPoint p = m.Point();
  if (hit == HTVSCROLL || hit == HTHSCROLL) return TrackBar(&w, hit, p);
  if (hit == HTMENU) {
    menus::MenuBarClick(m.Wnd, p);
    return 0;
  }
  // HTLEFT through HTBOTTOMRIGHT are the eight edge and corner codes. Presses on the border,
  // client area or elsewhere do nothing here.
  if (hit == HTCAPTION || hit == HTSIZE || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
    // HTSIZE has no WM_SIZING code of its own, so it is tracked as the bottom-right corner.
    if (hit == HTSIZE) hit = HTBOTTOMRIGHT;
    TrackMoveSize(&w, hit, p);
  }
  return 0;
}

// Painting and colours.

LRESULT WMPaint(TWindow& w, const TWindowMessage& m) {
  // With nothing waiting (a paint handler's own BeginPaint took it all),
  // BeginPaint and EndPaint would only make and drop a DC clipped to
  // nothing.
  if (!w.Update && !w.Erase && !w.NcPending) {
    // Clearing the flag stops the paint selection from picking this window again.
    w.PaintPending = false;
    return 0;
  }
  PAINTSTRUCT ps;
  // The default WM_PAINT draws no content. BeginPaint paints a pending frame, takes the update
  // region and sends the erase; EndPaint deletes the DC.
  BeginPaint(m.Wnd, &ps);
  EndPaint(m.Wnd, &ps);
  return 0;
}

// The class's background brush (a system colour index plus one, or a brush).
LRESULT WMEraseBkgnd(TWindow& w, const TWindowMessage& m) {
  HBRUSH b = w.Class->Info.hbrBackground;
  if (!b) return 0;
  // Values up to SysColorCount are a colour index plus one. For example, (HBRUSH)(COLOR_WINDOW+1)
  // becomes the COLOR_WINDOW system brush.
  auto v = reinterpret_cast<std::uintptr_t>(b);
  if (v <= static_cast<std::uintptr_t>(SysColorCount)) b = GetSysColorBrush(static_cast<int>(v) - 1);
  RECT r;
  HDC dc = m.DC();
  // Only the clip box is filled. In a BeginPaint DC that is the box of the update region, not the
  // whole client area.
  GetClipBox(dc, &r);
  FillRect(dc, &r, b);
  // Returning nonzero tells BeginPaint the background is erased, so fErase comes back FALSE.
  return 1;
}

LRESULT WMSetRedraw(TWindow& w, const TWindowMessage& m) {
  // Only the flag is stored; nothing is repainted or invalidated here.
  w.Redraw = m.WParam != 0;
  return 0;
}

// WM_CTLCOLORMSGBOX, WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC and
// WM_CTLCOLORSCROLLBAR: the face colour; WM_CTLCOLOREDIT and
// WM_CTLCOLORLISTBOX: the window colour.
LRESULT WMCtlColor(TWindow&, const TWindowMessage& m) {
  bool window = m.Msg == WM_CTLCOLOREDIT || m.Msg == WM_CTLCOLORLISTBOX;
  int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
  HDC dc = m.DC();
  // The text colour is the window-text colour for every control kind. Only the background differs,
  // and the returned brush matches it.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(back));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

// Text.

LRESULT WMSetText(TWindow& w, const TWindowMessage& m) {
  auto* text = reinterpret_cast<const Char*>(m.LParam);
  {
    std::lock_guard lock(WindowTableLock());
    // A null text clears the window text. The table lock is held while Text is replaced.
    w.Text = text ? String(text) : String();
  }
  // Only top-level windows with a back-end window mirror their text to the native title.
  if (!w.Parent && w.BackendMade) Backend().SetWindowTitle(m.Wnd, w.Text);
  // The frame is repainted only where a caption is drawn: by the decoration, or by the layer for
  // WS_CAPTION.
  if (w.Decor.Top || (w.Style & WS_CAPTION) == WS_CAPTION) InvalidateFrame(&w);
  return TRUE;
}

LRESULT WMGetText(TWindow& w, const TWindowMessage& m) {
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  int size = static_cast<int>(m.WParam);
  // The result counts Char units copied, without the terminator, and one unit is kept for it. A
  // size of 5 with text "Hello" gives "Hell" and 4; a size of 1 gives an empty string and 0.
  if (!buf || size <= 0) return 0;
  int n = std::min<int>(static_cast<int>(w.Text.size()), size - 1);
  std::copy_n(w.Text.data(), n, buf);
  buf[n] = 0;
  return n;
}

// The length is in Char units and does not count a terminator.
LRESULT WMGetTextLength(TWindow& w, const TWindowMessage&) { return static_cast<LRESULT>(w.Text.size()); }

// Closing and the system commands.

LRESULT WMClose(TWindow&, const TWindowMessage& m) {
  DestroyWindow(m.Wnd);
  return 0;
}

LRESULT WMSysCommand(TWindow&, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  // The low four bits of the command are masked off, as they are for system command codes.
  switch (m.WParam & 0xFFF0) {
    case SC_CLOSE: SendGuarded(wnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(wnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(wnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(wnd, SW_RESTORE); break;
    // The key character comes in lParam and is cut to a Char before the menu bar sees it.
    case SC_KEYMENU: menus::MenuBarKey(wnd, static_cast<Char>(m.LParam)); break;
    default: break;
  }
  return 0;
}

// Keys: the menu bar's (lone Alt, F10, Alt+letter), Alt+F4, the context
// menu keys.

// WM_SYSCHAR, WM_SYSKEYUP and WM_KEYDOWN.
LRESULT WMMenuKey(TWindow&, const TWindowMessage& m) {
  menus::MenuBarSysKey(m.Wnd, m.Msg, m.WParam, m.LParam);
  return 0;
}

LRESULT WMSysKeyDown(TWindow&, const TWindowMessage& m) {
  // The Alt flag is taken from the key message's lParam. The root is asked through SC_CLOSE, so
  // its WM_CLOSE handler can still refuse.
  if (m.WParam == VK_F4 && (m.LParam & AltMask)) {
    SendGuarded(RootOf(m.Wnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (m.WParam == VK_F10 && (GetKeyState(VK_SHIFT) < 0)) {
    // An lParam of -1 marks a context menu asked for from the keyboard rather than at a mouse
    // point.
    SendGuarded(m.Wnd, WM_CONTEXTMENU, static_cast<WPARAM>(m.Wnd), -1);
    return 0;
  }
  menus::MenuBarSysKey(m.Wnd, m.Msg, m.WParam, m.LParam);
  return 0;
}

LRESULT WMKeyUp(TWindow&, const TWindowMessage& m) {
  menus::MenuBarSysKey(m.Wnd, m.Msg, m.WParam, m.LParam);
  if (m.WParam == VK_APPS) SendGuarded(m.Wnd, WM_CONTEXTMENU, static_cast<WPARAM>(m.Wnd), -1);
  return 0;
}

// The context menu: asked by a right click, passed up from child windows.

LRESULT WMRButtonUp(TWindow&, const TWindowMessage& m) {
  POINT p = m.Point();
  // WM_CONTEXTMENU carries screen coordinates, but a button-up carries client ones, so the point
  // is converted first.
  ClientToScreen(m.Wnd, &p);
  SendGuarded(m.Wnd, WM_CONTEXTMENU, static_cast<WPARAM>(m.Wnd), PointToLParam(p));
  return 0;
}

LRESULT WMNcRButtonUp(TWindow&, const TWindowMessage& m) {
  // Non-client mouse messages already carry screen coordinates, so lParam is passed on as it is.
  SendGuarded(m.Wnd, WM_CONTEXTMENU, static_cast<WPARAM>(m.Wnd), m.LParam);
  return 0;
}

LRESULT WMContextMenu(TWindow& w, const TWindowMessage& m) {
  // The request is passed up child by child. A top-level window, or one without WS_CHILD, answers
  // 0 and shows nothing.
  if (w.Parent && (w.Style & WS_CHILD)) return SendGuarded(w.Parent, WM_CONTEXTMENU, m.WParam, m.LParam);
  return 0;
}

// The mouse: activation, the cursor, the wheel.

LRESULT WMMouseActivate(TWindow& w, const TWindowMessage& m) {
  if (w.Parent && (w.Style & WS_CHILD)) {
    // A nonzero answer from the parent chain wins. Zero falls back to activating.
    LRESULT r = SendGuarded(w.Parent, WM_MOUSEACTIVATE, m.WParam, m.LParam);
    if (r) return r;
  }
  return MA_ACTIVATE;
}

// A child asks its parent first; then the class cursor in the client area,
// the sizing cursors on the frame, the arrow elsewhere.
LRESULT WMSetCursor(TWindow& rec, const TWindowMessage& m) {
  TWindow* w = &rec;
  if (w->Parent && (w->Style & WS_CHILD)) {
    // Once the parent chain has set a cursor, that choice stands.
    if (SendGuarded(w->Parent, WM_SETCURSOR, m.WParam, m.LParam)) return TRUE;
    // The window is looked up again because the parent's handler may have destroyed it, which
    // would leave rec dangling.
    w = Get(m.Wnd);
    if (!w) return FALSE;
  }
  int hit = m.HitTest();
  if (hit == HTCLIENT) {
    if (w->Class->Info.hCursor) {
      SetCursor(w->Class->Info.hCursor);
      return TRUE;
    }
    // FALSE with no cursor set when the class has none, so the cursor stays as it was.
    return FALSE;
  }
  if (HCURSOR c = SizeCursor(hit)) {
    SetCursor(c);
    return TRUE;
  }
  // For HTERROR the cursor is not touched.
  if (hit == HTERROR) return FALSE;
  SetCursor(StandardCursor(32512));
  return TRUE;
}

// WM_MOUSEWHEEL and WM_MOUSEHWHEEL go up to the parent.
LRESULT WMMouseWheel(TWindow& w, const TWindowMessage& m) {
  if (w.Parent && (w.Style & WS_CHILD)) return SendGuarded(w.Parent, m.Msg, m.WParam, m.LParam);
  return 0;
}

LRESULT WMCancelMode(TWindow&, const TWindowMessage& m) {
  // A drag loop ends this way: TrackMoveSize keeps looping only while GetCapture() still returns
  // its window.
  if (Capture == m.Wnd) ReleaseCapture();
  return 0;
}

// Activation, position and size.

// The caption shows active or inactive as the message says (a drop-down
// keeps its owner's caption active while it holds the activation).
LRESULT WMNcActivate(TWindow& w, const TWindowMessage& m) {
  w.CaptionActive = m.WParam != 0;
  // TRUE lets the activation change go on.
  return TRUE;
}

LRESULT WMActivate(TWindow& w, const TWindowMessage& m) {
  // On activation, the window takes the focus unless it is minimized or the focus already lies
  // inside it. For example, a dialog whose edit control holds the focus keeps it there.
  if (m.Active() != WA_INACTIVE && !(w.Style & WS_MINIMIZE) && (!Focus || !IsDescendant(m.Wnd, Focus)))
    SetFocus(m.Wnd);
  return 0;
}

// WM_SIZE and WM_MOVE when the size or the place changed (or the move said
// it changes them).
LRESULT WMWindowPosChanged(TWindow& rec, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  TWindow* w = &rec;
  auto* wp = reinterpret_cast<WINDOWPOS*>(m.LParam);
  // The client size is what WM_SIZE reports. The position is the client origin: relative to the
  // parent's client area for children, on screen for top-level windows.
  TSize size{w->Client.Width(), w->Client.Height()};
  TPoint pos{w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top};
  if (!w->Parent) pos = ClientScreenPos(w);
  // WM_SIZE goes out when the size differs from the last one sent, or when the move did not carry
  // SWP_NOSIZE even though the size is the same.
  if (size != w->SentSize || (wp && !(wp->flags & SWP_NOSIZE))) {
    w->SentSize = size;
    UINT type = (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendGuarded(wnd, WM_SIZE, type, MAKELPARAM(static_cast<Word>(size.cx), static_cast<Word>(size.cy)));
    // The window is looked up again because the WM_SIZE handler may have destroyed it.
    w = Get(wnd);
    if (!w) return 0;
  }
  if (pos != w->SentPos || (wp && !(wp->flags & SWP_NOMOVE))) {
    w->SentPos = pos;
    // Each coordinate is cut to a signed 16-bit value before packing, so a position of -5 travels
    // as 0xFFFB and unpacks as -5 again.
    SendGuarded(wnd, WM_MOVE, 0, MAKELPARAM(static_cast<Word>(static_cast<SHORT>(pos.X)), static_cast<Word>(static_cast<SHORT>(pos.Y))));
  }
  return 0;
}

LRESULT WMSize(TWindow& w, const TWindowMessage& m) {
  // A WM_SIZE sent by other code is recorded too, so the next position change does not send the
  // same size again.
  w.SentSize = {m.Width(), m.Height()};
  return 0;
}

// Unlisted messages (WM_CREATE, WM_GETDLGCODE, WM_PRINTCLIENT...) answer 0.
constexpr auto kDefMessages = WindowMessageTable<TWindow>({
    {WM_NCCREATE, Answer<TWindow, TRUE>},
    {WM_NCCALCSIZE, WMNcCalcSize},
    {WM_NCHITTEST, WMNcHitTest},
    {WM_NCPAINT, WMNcPaint},
    {WM_NCACTIVATE, WMNcActivate},
    {WM_NCLBUTTONDOWN, WMNcLButtonDown},
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, WMEraseBkgnd},
    {WM_SETREDRAW, WMSetRedraw},
    {WM_CTLCOLORMSGBOX, WMCtlColor},
    {WM_CTLCOLORBTN, WMCtlColor},
    {WM_CTLCOLORDLG, WMCtlColor},
    {WM_CTLCOLORSTATIC, WMCtlColor},
    {WM_CTLCOLORSCROLLBAR, WMCtlColor},
    {WM_CTLCOLOREDIT, WMCtlColor},
    {WM_CTLCOLORLISTBOX, WMCtlColor},
    {WM_SETTEXT, WMSetText},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetTextLength},
    {WM_CLOSE, WMClose},
    {WM_SYSCOMMAND, WMSysCommand},
    {WM_QUERYENDSESSION, Answer<TWindow, TRUE>},
    {WM_QUERYOPEN, Answer<TWindow, TRUE>},
    {WM_SYSCHAR, WMMenuKey},
    {WM_SYSKEYUP, WMMenuKey},
    {WM_KEYDOWN, WMMenuKey},
    {WM_SYSKEYDOWN, WMSysKeyDown},
    {WM_KEYUP, WMKeyUp},
    {WM_RBUTTONUP, WMRButtonUp},
    {WM_NCRBUTTONUP, WMNcRButtonUp},
    {WM_CONTEXTMENU, WMContextMenu},
    {WM_MOUSEACTIVATE, WMMouseActivate},
    {WM_SETCURSOR, WMSetCursor},
    {WM_MOUSEWHEEL, WMMouseWheel},
    {WM_MOUSEHWHEEL, WMMouseWheel},
    {WM_CANCELMODE, WMCancelMode},
    {WM_ACTIVATE, WMActivate},
    {WM_WINDOWPOSCHANGED, WMWindowPosChanged},
    {WM_SIZE, WMSize},
});

}  // namespace
}  // namespace ui

using namespace ui;

LRESULT DefWindowProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = Get(wnd);
  // Messages for handles with no window answer 0.
  if (!w) return 0;
  return kDefMessages.Dispatch(*w, TWindowMessage(wnd, msg, wParam, lParam), nullptr);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null procedure falls back to the default window procedure.
  if (!proc) return DefWindowProcW(wnd, msg, wParam, lParam);
  return proc(wnd, msg, wParam, lParam);
}
