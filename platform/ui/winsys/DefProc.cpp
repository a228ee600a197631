// The default window procedure: non-client sizes, hit tests and painting,
// text, activation, cursors, context menus, closing, and the tracking loops
// for window scroll bars and size grips.
#include <algorithm>

#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

bool Sizeable(TWindow* w) { return (w->Style & WS_THICKFRAME) != 0; }

// Hit test in window coordinates.
int DefHitTest(TWindow* w, TPoint screen) {
  TPoint o = WindowScreenPos(w);
  TPoint p{screen.X - o.X, screen.Y - o.Y};
  TRect wr{0, 0, w->Rect.Width(), w->Rect.Height()};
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
    if (PtInRect(&corner, p)) return Sizeable(w) ? HTBOTTOMRIGHT : HTSIZE;
  }
  TRect d = w->Decor;
  if (d.Top && p.Y >= d.Left && p.Y < d.Top && p.X >= d.Left && p.X < wr.Right - d.Right) return HTCAPTION;
  if (Sizeable(w)) {
    int f = std::max<int>(d.Left, Metric(SM_CXFRAME));
    bool left = p.X < f, right = p.X >= wr.Right - f, top = p.Y < f, bottom = p.Y >= wr.Bottom - f;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}

void DefNcPaint(TWindow* w) {
  HDC dc = GetWindowDC(w->Handle);
  if (!dc) return;
  TRect r{w->Decor.Left, w->Decor.Top, w->Rect.Width() - w->Decor.Right, w->Rect.Height() - w->Decor.Bottom};
  bool decorated = w->Decor.Top != 0;
  if (!decorated) {
    if (w->Style & WS_THICKFRAME) {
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
  if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  PaintBars(w, dc);
  menus::PaintMenuBar(w->Handle, dc);
  DeleteDC(dc);
}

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
  GetWindowRect(h, &r0);
  TPoint parentOrg{};
  if (w->Parent) parentOrg = ClientScreenPos(Get(w->Parent));
  MINMAXINFO mmi;
  mmi.ptMinTrackSize = {Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
  if (w->Parent || (w->Style & WS_CHILD) || !w->Decor.Top) mmi.ptMinTrackSize = {8, 8};
  mmi.ptMaxTrackSize = {Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
  SendGuarded(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  SendGuarded(h, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(h);
  TModalScope scope(h);
  MSG msg;
  while (GetCapture() == h && GetAlive(h)) {
    if (!GetMessageW(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.hwnd == h && msg.message == WM_MOUSEMOVE) {
      TPoint p = msg.pt;
      int dx = p.X - start.X, dy = p.Y - start.Y;
      TRect r = r0;
      if (hit == HTCAPTION) {
        r = {r0.Left + dx, r0.Top + dy, r0.Right + dx, r0.Bottom + dy};
      } else {
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.Left += dx;
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT || hit == HTSIZE) r.Right += dx;
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.Top += dy;
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT || hit == HTSIZE) r.Bottom += dy;
        int wdt = std::clamp<int>(r.Width(), mmi.ptMinTrackSize.X, std::max(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X));
        int hgt = std::clamp<int>(r.Height(), mmi.ptMinTrackSize.Y, std::max(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y));
        if (r.Left != r0.Left) r.Left = r.Right - wdt;
        else r.Right = r.Left + wdt;
        if (r.Top != r0.Top) r.Top = r.Bottom - hgt;
        else r.Bottom = r.Top + hgt;
        SendGuarded(h, WM_SIZING, static_cast<WPARAM>(hit - HTLEFT + 1), reinterpret_cast<LPARAM>(&r));
      }
      SetWindowPos(h, 0, r.Left - parentOrg.X, r.Top - parentOrg.Y, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateWindow(h);
      continue;
    }
    if (msg.hwnd == h && (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SetWindowPos(h, 0, r0.Left - parentOrg.X, r0.Top - parentOrg.Y, r0.Width(), r0.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (GetCapture() == h) ReleaseCapture();
  if (GetAlive(h)) SendGuarded(h, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace
}  // namespace ui

using namespace ui;

LRESULT DefWindowProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = DefaultClientRect(w, *r);
      return 0;
    }
    case WM_NCHITTEST:
      return DefHitTest(w, LParamToPoint(lParam));
    case WM_NCPAINT:
      DefNcPaint(w);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(wnd, &ps);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = w->Class->Info.hbrBackground;
      if (!b) return 0;
      auto v = reinterpret_cast<std::uintptr_t>(b);
      if (v <= static_cast<std::uintptr_t>(SysColorCount)) b = GetSysColorBrush(static_cast<int>(v) - 1);
      RECT r;
      HDC dc = reinterpret_cast<HDC>(wParam);
      GetClipBox(dc, &r);
      FillRect(dc, &r, b);
      return 1;
    }
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<const Char*>(lParam);
      w->Text = text ? String(text) : String();
      if (!w->Parent && w->BackendMade) Backend().SetWindowTitle(wnd, w->Text);
      if (w->Decor.Top || (w->Style & WS_CAPTION) == WS_CAPTION) InvalidateFrame(w);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<Char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buf || size <= 0) return 0;
      int n = std::min<int>(static_cast<int>(w->Text.size()), size - 1);
      std::copy_n(w->Text.data(), n, buf);
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->Text.size());
    case WM_SETREDRAW:
      w->Redraw = wParam != 0;
      return 0;
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendGuarded(wnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(wnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(wnd, SW_SHOWMAXIMIZED);
          return 0;
        case SC_RESTORE:
          ShowWindow(wnd, SW_RESTORE);
          return 0;
        case SC_KEYMENU:
          menus::MenuBarKey(wnd, static_cast<Char>(lParam));
          return 0;
      }
      return 0;
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
    case WM_KEYDOWN:
      menus::MenuBarSysKey(wnd, msg, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & AltMask)) {
        SendGuarded(RootOf(wnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) < 0)) {
        SendGuarded(wnd, WM_CONTEXTMENU, static_cast<WPARAM>(wnd), -1);
        return 0;
      }
      menus::MenuBarSysKey(wnd, msg, wParam, lParam);
      return 0;
    case WM_KEYUP:
      menus::MenuBarSysKey(wnd, msg, wParam, lParam);
      if (wParam == VK_APPS) SendGuarded(wnd, WM_CONTEXTMENU, static_cast<WPARAM>(wnd), -1);
      return 0;
    case WM_RBUTTONUP: {
      POINT p = LParamToPoint(lParam);
      ClientToScreen(wnd, &p);
      SendGuarded(wnd, WM_CONTEXTMENU, static_cast<WPARAM>(wnd), PointToLParam(p));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendGuarded(wnd, WM_CONTEXTMENU, static_cast<WPARAM>(wnd), lParam);
      return 0;
    case WM_CONTEXTMENU:
      if (w->Parent && (w->Style & WS_CHILD)) return SendGuarded(w->Parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->Parent && (w->Style & WS_CHILD)) {
        LRESULT r = SendGuarded(w->Parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      if (w->Parent && (w->Style & WS_CHILD)) {
        if (SendGuarded(w->Parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        w = Get(wnd);
        if (!w) return FALSE;
      }
      int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      if (hit == HTCLIENT) {
        if (w->Class->Info.hCursor) {
          SetCursor(w->Class->Info.hCursor);
          return TRUE;
        }
        return FALSE;
      }
      if (HCURSOR c = SizeCursor(hit)) {
        SetCursor(c);
        return TRUE;
      }
      if (hit == HTERROR) return FALSE;
      SetCursor(StandardCursor(32512));
      return TRUE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->Style & WS_MINIMIZE) && (!Focus || !IsDescendant(wnd, Focus)))
        SetFocus(wnd);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (w->Parent && (w->Style & WS_CHILD)) return SendGuarded(w->Parent, msg, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN: {
      int hit = static_cast<int>(wParam);
      TPoint p = LParamToPoint(lParam);
      if (hit == HTVSCROLL || hit == HTHSCROLL) return TrackBar(w, hit, p);
      if (hit == HTMENU) {
        menus::MenuBarClick(wnd, p);
        return 0;
      }
      if (hit == HTCAPTION || hit == HTSIZE || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
        if (hit == HTSIZE) hit = HTBOTTOMRIGHT;
        TrackMoveSize(w, hit, p);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      TSize size{w->Client.Width(), w->Client.Height()};
      TPoint pos{w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top};
      if (!w->Parent) pos = ClientScreenPos(w);
      if (size != w->SentSize || (wp && !(wp->flags & SWP_NOSIZE))) {
        w->SentSize = size;
        UINT type = (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendGuarded(wnd, WM_SIZE, type, MAKELPARAM(static_cast<Word>(size.cx), static_cast<Word>(size.cy)));
        w = Get(wnd);
        if (!w) return 0;
      }
      if (pos != w->SentPos || (wp && !(wp->flags & SWP_NOMOVE))) {
        w->SentPos = pos;
        SendGuarded(wnd, WM_MOVE, 0, MAKELPARAM(static_cast<Word>(static_cast<SHORT>(pos.X)), static_cast<Word>(static_cast<SHORT>(pos.Y))));
      }
      return 0;
    }
    case WM_SIZE:
      w->SentSize = {LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
      return 0;
    case WM_CANCELMODE:
      if (Capture == wnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_PRINTCLIENT:
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_GETDLGCODE:
      return 0;
  }
  return 0;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return DefWindowProcW(wnd, msg, wParam, lParam);
  return proc(wnd, msg, wParam, lParam);
}
