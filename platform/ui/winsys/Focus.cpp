// The keyboard focus, the active window and the mouse capture.
#include "platform/core/Threads.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

HWND Focus = 0;
HWND Active = 0;
HWND Capture = 0;

namespace {
UInt64 focusGen = 0;
UInt64 activeGen = 0;
HWND killing = 0;  // the window being told it loses the focus

bool Activatable(TWindow* w) {
  return w && !w->Destroying && !w->Parent && w->Visible() && w->Enabled() && !(w->Style & WS_CHILD) &&
         !(w->ExStyle & WS_EX_NOACTIVATE);
}
}  // namespace

void (*WindowDestroyHook)(HWND h) = nullptr;

void WindowDestroyed(TWindow* w) {
  if (WindowDestroyHook) WindowDestroyHook(w->Handle);
  if (Focus && IsDescendant(w->Handle, Focus)) Focus = 0;
  if (Capture && IsDescendant(w->Handle, Capture)) {
    Capture = 0;
    if (BackendCreated()) Backend().GrabPointer(w->Handle, false);
  }
  if (killing && IsDescendant(w->Handle, killing)) killing = 0;
}

bool ActivatedPopup(HWND h) {
  TWindow* w = GetAlive(h);
  return Activatable(w) && w->BackendMade && w->Decor == TRect{};
}

void ActivateNext(HWND leaving) {
  TWindow* l = Get(leaving);
  HWND next = 0;
  if (l && l->Owner && Activatable(GetAlive(l->Owner))) next = l->Owner;
  if (!next)
    for (HWND t : TopLevels())
      if (t != leaving && Activatable(GetAlive(t))) {
        next = t;
        break;
      }
  if (Active == leaving || !Get(Active)) {
    if (next) DoActivate(next, WA_ACTIVE);
    else {
      HWND old = Active;
      Active = 0;
      if (TWindow* o = GetAlive(old)) {
        CallProc(o, WM_NCACTIVATE, FALSE, 0);
        if (GetAlive(old)) SendGuarded(old, WM_ACTIVATE, WA_INACTIVE, 0);
      }
      if (Focus && !IsWindowVisible(Focus)) SetFocus(0);
    }
  }
}

void DoActivate(HWND h, Word how) {
  HWND old = Active;
  if (old == h) return;
  UInt64 gen = ++activeGen;
  Active = h;
  // A drag or tracking loop of the window losing activation ends.
  if (Capture && old && IsDescendant(old, Capture)) {
    HWND c = Capture;
    SendGuarded(c, WM_CANCELMODE, 0, 0);
    if (Capture == c) ReleaseCapture();
  }
  if (TWindow* o = GetAlive(old)) {
    CallProc(o, WM_NCACTIVATE, FALSE, 0);
    if (GetAlive(old)) SendGuarded(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(h));
    if (gen != activeGen) return;
  }
  if (BackendCreated() && old && old != h && (!Capture || !IsDescendant(old, Capture)))
    Backend().GrabPointer(old, false);
  if (TWindow* n = GetAlive(h)) {
    if (BackendCreated()) Backend().ActivateWindow(h);
    CallProc(n, WM_NCACTIVATE, TRUE, 0);
    if (GetAlive(h)) SendGuarded(h, WM_ACTIVATE, MAKEWPARAM(how, 0), static_cast<LPARAM>(old));
    // An activated popup holds the pointer, so that a press outside the
    // program still closes it.
    if (Active == h && ActivatedPopup(h) && BackendCreated()) Backend().GrabPointer(h, true);
  } else if (Focus) {
    SetFocus(0);
  }
}

}  // namespace ui

using namespace ui;

HWND SetFocus(HWND wnd) {
  HWND old = Focus;
  if (wnd) {
    TWindow* w = GetAlive(wnd);
    if (!w || !w->Enabled()) return 0;
    HWND root = RootOf(wnd);
    TWindow* r = Get(root);
    if (root != Active && Activatable(r)) {
      DoActivate(root, WA_ACTIVE);
      if (!GetAlive(wnd)) return 0;
      if (Focus == wnd) return old;
    }
    old = Focus;
  }
  if (old == wnd) return old;
  UInt64 gen = ++focusGen;
  if (old && old != killing && GetAlive(old)) {
    HWND saveKilling = killing;
    killing = old;
    SendGuarded(old, WM_KILLFOCUS, static_cast<WPARAM>(wnd), 0);
    killing = saveKilling;
    // A focus change made while the old window was told wins.
    if (gen != focusGen) return old;
  }
  if (wnd && !GetAlive(wnd)) wnd = 0;
  Focus = wnd;
  if (wnd) SendGuarded(wnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Get(Focus) ? Focus : 0; }

HWND SetActiveWindow(HWND wnd) {
  HWND old = Active;
  if (wnd) {
    TWindow* w = GetAlive(wnd);
    if (!w || w->Parent || (w->Style & WS_CHILD)) return 0;
  }
  DoActivate(wnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return Get(Active) ? Active : 0; }
BOOL SetForegroundWindow(HWND wnd) {
  if (!OnWindowThread()) {
    {
      std::lock_guard lock(WindowTableLock());
      if (!GetAlive(wnd)) return FALSE;
    }
    TThread::Queue(nullptr, [wnd] { SetForegroundWindow(wnd); });
    return TRUE;
  }
  if (!GetAlive(wnd)) return FALSE;
  SetActiveWindow(RootOf(wnd));
  return TRUE;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND wnd) {
  HWND old = Capture;
  if (!GetAlive(wnd) || old == wnd) return old;
  Capture = wnd;
  if (BackendCreated()) Backend().GrabPointer(RootOf(wnd), true);
  if (old && GetAlive(old)) {
    // The loser is told twice: its mode is cancelled and its capture is
    // gone; a loop waiting for its next message wakes up and sees it.
    SendGuarded(old, WM_CANCELMODE, 0, 0);
    if (GetAlive(old)) SendGuarded(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(wnd));
    if (GetAlive(old)) PostMessageW(old, WM_NULL, 0, 0);
  }
  return old;
}

BOOL ReleaseCapture() {
  HWND old = Capture;
  if (!old) return TRUE;
  Capture = 0;
  if (BackendCreated()) {
    Backend().GrabPointer(RootOf(old), false);
    // The hold of an active popup comes back once a capture inside it ends.
    if (ActivatedPopup(Active)) Backend().GrabPointer(Active, true);
  }
  if (GetAlive(old)) {
    SendGuarded(old, WM_CAPTURECHANGED, 0, 0);
    if (GetAlive(old)) PostMessageW(old, WM_NULL, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() { return Get(Capture) ? Capture : 0; }
