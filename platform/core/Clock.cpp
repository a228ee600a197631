/*
 * Implements the process-wide clock: a monotonic and wall-time system clock, a mutex-guarded fake
 * clock, and an atomic pointer that selects which one is current. The fake clock keeps wall time
 * as a plain millisecond count, so that Advance and Sleep can simply add to it. LinearMs converts
 * a TDateTime into that count, and FromLinearMs converts it back. The Windows-shaped free
 * functions at the end all read CurrentClock.
 */
#include "platform/core/Clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/DateUtils.h"

namespace {

// Milliseconds since 1899-12-30 00:00 on a straight time line, from a
// TDateTime (whose time of day counts forward even before that day).
Int64 LinearMs(TDateTime value) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  return (static_cast<Int64>(ts.Date) - DateDelta) * MSecsPerDay + ts.Time;
}

TDateTime FromLinearMs(Int64 ms) {
  // Division truncates toward zero, so a negative count leaves a negative remainder; the step
  // below borrows a day. For ms = -1, days becomes -1 and time becomes 86399999, which is
  // 23:59:59.999 on the day before.
  Int64 days = ms / MSecsPerDay, time = ms % MSecsPerDay;
  if (time < 0) {
    time += MSecsPerDay;
    --days;
  }
  return TimeStampToDateTime(TTimeStamp{static_cast<Integer>(time), static_cast<Integer>(days + DateDelta)});
}

class TSystemClock final : public IClock {
 public:
  UInt64 TickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<UInt64>(ts.tv_sec) * 1000u + static_cast<UInt64>(ts.tv_nsec) / 1000000u;
  }

  TDateTime NowDateTime() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    TDateTime value;
    if (!TryEncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                           static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                           static_cast<Word>(local.tm_min), static_cast<Word>(local.tm_sec > 59 ? 59 : local.tm_sec),
                           static_cast<Word>(ts.tv_nsec / 1000000), value))
      return 0;
    return value;
  }

  void Sleep(Cardinal ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// nullptr stands for the system clock. The pointer is atomic, so installing a clock and reading it
// from other threads need no lock.
std::atomic<IClock*> g_clock{nullptr};

}  // namespace

IClock& SystemClock() {
  static TSystemClock clock;
  return clock;
}

IClock& CurrentClock() {
  IClock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : SystemClock();
}

IClock* SetClock(IClock* clock) {
  // The system clock is stored as nullptr, so SetClock answers nullptr for it and restoring
  // nullptr puts it back.
  if (clock == &SystemClock()) clock = nullptr;
  return g_clock.exchange(clock, std::memory_order_acq_rel);
}

TFakeClock::TFakeClock() : TFakeClock(EncodeDateTime(2024, 1, 15, 9, 30, 0, 0), 1000000) {}

TFakeClock::TFakeClock(TDateTime start, UInt64 startTick) : tick_(startTick), wallMs_(LinearMs(start)) {}

UInt64 TFakeClock::TickCount() {
  std::lock_guard<std::mutex> g(lock_);
  return tick_;
}

TDateTime TFakeClock::NowDateTime() {
  std::lock_guard<std::mutex> g(lock_);
  return FromLinearMs(wallMs_);
}

void TFakeClock::Sleep(Cardinal ms) {
  std::lock_guard<std::mutex> g(lock_);
  tick_ += ms;
  wallMs_ += ms;
  // Only Sleep counts toward SleptMs; Advance moves the clock without counting.
  slept_ += ms;
}

void TFakeClock::Advance(UInt64 ms) {
  std::lock_guard<std::mutex> g(lock_);
  tick_ += ms;
  wallMs_ += static_cast<Int64>(ms);
}

void TFakeClock::SetDateTime(TDateTime value) {
  // The conversion runs before the lock is taken, so the lock covers only the store.
  Int64 ms = LinearMs(value);
  std::lock_guard<std::mutex> g(lock_);
  wallMs_ = ms;
}

void TFakeClock::SetTickCount(UInt64 tick) {
  std::lock_guard<std::mutex> g(lock_);
  tick_ = tick;
}

UInt64 TFakeClock::SleptMs() {
  std::lock_guard<std::mutex> g(lock_);
  return slept_;
}

// Truncating to DWORD drops the high bits, so this count wraps while GetTickCount64 does not.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentClock().TickCount()); }

UInt64 GetTickCount64() { return CurrentClock().TickCount(); }

void Sleep(DWORD ms) { CurrentClock().Sleep(ms); }
