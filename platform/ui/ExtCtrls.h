// Extra controls of the framework. TTimer: a component that fires OnTimer
// every Interval milliseconds through a window timer of its own.
#pragma once

#include "platform/ui/Controls.h"

class TTimer : public TComponent {
  DECLARE_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool V);
  // 0 runs no timer. Setting the value it already has does not restart it.
  Cardinal Interval() const { return interval_; }
  void SetInterval(Cardinal V);
  TNotifyEvent OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent V);
  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  static LRESULT TimerWndProc(HWND, UINT, WPARAM, LPARAM);
  HWND window_ = 0;
  bool enabled_ = true;
  Cardinal interval_ = 1000;
  TNotifyEvent onTimer_;
};
