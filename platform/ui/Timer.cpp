// TTimer: a window timer on a message-only window of its own.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/winsys/ClassRegistration.h"
#include "platform/ui/winsys/WindowCore.h"

namespace {
constexpr const Char* kTimerClass = u"TTimerWindow";

// The class is registered with DefWindowProcW; each timer's constructor then replaces the window
// procedure with TTimer::TimerWndProc on its own window.
void RegisterTimerClass() { ui::RegisterClassOnce({.lpfnWndProc = DefWindowProcW, .lpszClassName = kTimerClass}); }
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  RegisterTimerClass();
  // HWND_MESSAGE makes a message-only window: it is never shown and only carries WM_TIMER for this
  // timer.
  window_ = CreateWindowExW(0, kTimerClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, nullptr);
  // The static TimerWndProc finds the object through GWL_USERDATA, so the pointer has to be stored
  // before any timer can fire.
  SetWindowLongPtrW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&TTimer::TimerWndProc));
}

TTimer::~TTimer() {
  enabled_ = false;
  if (window_) {
    KillTimer(window_, 1);
    // With the user data cleared, a WM_TIMER still queued for this window finds a null pointer and
    // is dropped rather than reaching a destroyed object.
    SetWindowLongPtrW(window_, GWL_USERDATA, 0);
    DestroyWindow(window_);
    window_ = 0;
  }
}

// Each timer uses timer id 1 on its own window, so the id never needs to be checked.
LRESULT TTimer::TimerWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(wnd, GWL_USERDATA));
    if (t) {
      try {
        t->Timer();
      } catch (const ui::EUiTestError&) {
        throw;
      } catch (...) {
        // Test errors pass through; any other exception goes to the application's handler and does
        // not unwind into the message dispatch. With no Application it is swallowed.
        if (Application) Application->HandleException(t);
      }
    }
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// Killing and setting again restarts the count, so a new interval takes effect from now. The timer
// runs only with a nonzero interval, Enabled set and an OnTimer handler.
void TTimer::UpdateTimer() {
  if (!window_) return;
  KillTimer(window_, 1);
  if (interval_ != 0 && enabled_ && onTimer_)
    if (!SetTimer(window_, 1, interval_, nullptr)) throw EOutOfResources(u"Not enough timers available");
}

void TTimer::SetEnabled(bool V) {
  if (V == enabled_) return;
  enabled_ = V;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal V) {
  if (V == interval_) return;
  interval_ = V;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent V) {
  onTimer_ = V;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::Timer() {
  if (onTimer_) onTimer_(this);
}
