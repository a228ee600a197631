// The one clock of the process. Now, Date, Time, GetTickCount, GetTickCount64
// and Sleep all read the installed clock: the system clock by default, a fake
// clock in tests, or the window layer's virtual clock (which derives from
// IClock or TFakeClock and installs itself with SetClock).
#pragma once

#include <mutex>

#include "platform/core/System.h"

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; never goes back.
  virtual UInt64 TickCount() = 0;
  // The local date and time.
  virtual TDateTime NowDateTime() = 0;
  // Waits ms milliseconds (a fake clock moves on instead).
  virtual void Sleep(Cardinal ms) = 0;
};

// The real clock (monotonic ticks, local wall time).
IClock& SystemClock();
// The clock in use.
IClock& CurrentClock();
// Installs a clock (nullptr: the system clock) and answers the previous one
// (nullptr when it was the system clock). The caller keeps ownership and must
// keep the clock alive while it is installed.
IClock* SetClock(IClock* clock);

// Installs a clock for the lifetime of the guard, then puts back the previous.
class TClockGuard {
 public:
  explicit TClockGuard(IClock& clock) : previous_(SetClock(&clock)) {}
  ~TClockGuard() { SetClock(previous_); }
  TClockGuard(const TClockGuard&) = delete;
  TClockGuard& operator=(const TClockGuard&) = delete;

 private:
  IClock* previous_;
};

// A clock that stands still until told to move. Ticks and wall time move
// together with Advance and Sleep; SetDateTime moves only the wall time (as a
// change of the system time would), SetTickCount only the ticks.
class TFakeClock : public IClock {
 public:
  // Default start: 2024-01-15 09:30:00 at tick 1000000.
  TFakeClock();
  TFakeClock(TDateTime start, UInt64 startTick);

  UInt64 TickCount() override;
  TDateTime NowDateTime() override;
  // Advances by ms and returns at once.
  void Sleep(Cardinal ms) override;

  void Advance(UInt64 ms);
  void SetDateTime(TDateTime value);
  void SetTickCount(UInt64 tick);
  // Total milliseconds passed to Sleep so far.
  UInt64 SleptMs();

 private:
  std::mutex lock_;
  UInt64 tick_ = 0;
  Int64 wallMs_ = 0;  // milliseconds since 1899-12-30 00:00, local time
  UInt64 slept_ = 0;
};

// Windows API stand-ins over the current clock.
DWORD GetTickCount();   // wraps after 49.7 days, as on Windows
UInt64 GetTickCount64();
void Sleep(DWORD ms);
