// Hooks (in nested loops too, eating messages, unhooking while called) and
// timers (deadline order, coalescing, the minimum, TTimer, the one clock).
#include "UiTestControls.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Shared between a hook procedure and its test: the calls seen, the handle to pass on and to
// unhook, and two switches that make MouseHook swallow the press or unhook itself in the middle of
// its call.
struct THookLog {
  std::vector<std::string> Calls;
  HHOOK Hook = 0;
  bool Eat = false;
  bool UnhookInCall = false;
};
// Hook procedures are plain functions with no context argument, so they reach the current test's
// log through this pointer, which the fixture sets in SetUp and clears in TearDown.
THookLog* hookLog = nullptr;

// Logs only left-button presses. With Eat set it returns 1 instead of passing the press on, so the
// window never sees the press, while the release still goes through.
LRESULT MouseHook(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION && w == WM_LBUTTONDOWN) {
    hookLog->Calls.push_back("mouse down");
    // Unhooks before passing on, so CallNextHookEx below gets the handle that was just removed.
    if (hookLog->UnhookInCall) UnhookWindowsHookEx(hookLog->Hook);
    if (hookLog->Eat) return 1;
  }
  return CallNextHookEx(hookLog->Hook, code, w, l);
}

LRESULT KeyHook(int code, WPARAM w, LPARAM l) {
  // Bit 31 of l is set for a release, so only presses are logged, as "key" followed by the virtual
  // key code: 'Q' logs "key 81".
  if (code == HC_ACTION && !(l & 0x80000000)) hookLog->Calls.push_back("key " + std::to_string(w));
  return CallNextHookEx(hookLog->Hook, code, w, l);
}

class HooksTest : public UiFixture {
 protected:
  THookLog log;
  void SetUp() override {
    UiFixture::SetUp();
    hookLog = &log;
  }
  void TearDown() override {
    // Runs even when the test already unhooked or never hooked; the second test checks that a
    // stale handle is a no-op.
    UnhookWindowsHookEx(log.Hook);
    hookLog = nullptr;
    UiFixture::TearDown();
  }
};

TEST_F(HooksTest, MouseHookSeesAndCanEatClicks) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  show(f);
  log.Hook = SetWindowsHookExW(WH_MOUSE, &MouseHook, 0, GetCurrentThreadId());
  ASSERT_TRUE(log.Hook);
  click(p);
  EXPECT_EQ(log.Calls.size(), 1u);
  EXPECT_NE(std::find(p->Log.begin(), p->Log.end(), "Down 25,25"), p->Log.end());
  advance(1000);
  p->Log.clear();
  log.Eat = true;
  click(p);
  EXPECT_EQ(log.Calls.size(), 2u);
  // The probe is 50 by 50, so the click lands in its centre, 25,25 in client coordinates.
  EXPECT_EQ(p->Log, (std::vector<std::string>{"Up 25,25"}));  // the press was eaten
}

TEST_F(HooksTest, UnhookingDuringTheCallIsSafeAndStaleHandlesAreNoOps) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  show(f);
  log.Hook = SetWindowsHookExW(WH_MOUSE, &MouseHook, 0, GetCurrentThreadId());
  log.UnhookInCall = true;
  click(p);
  click(p);
  // The first click unhooked the hook from inside its own call, so the second click is not logged.
  EXPECT_EQ(log.Calls.size(), 1u);
  EXPECT_FALSE(UnhookWindowsHookEx(log.Hook));
}

TEST_F(HooksTest, KeyboardHookRunsInsideNestedModalLoops) {
  TForm* main = newForm();
  show(main);
  TForm* dlg = newForm(200, 100);
  TProbe* p = Place<TProbe>(dlg, 10, 10, 50, 30);
  log.Hook = SetWindowsHookExW(WH_KEYBOARD, &KeyHook, 0, GetCurrentThreadId());
  // whenModal runs each step in turn once the dialog's modal loop is running, so the hooked key
  // arrives inside that nested loop.
  whenModal(dlg, {[&] { key('Q'); }, [&] { dlg->SetModalResult(mrOk); }});
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"key 81"}));
  EXPECT_NE(std::find(p->Log.begin(), p->Log.end(), "KeyDown 81"), p->Log.end());
}

class TimersTest : public UiFixture {};

struct TTicks : TObject {
  std::vector<std::string> log;
  std::vector<UInt64> at;
  // The comma operator does both pushes; at records the clock reading at each firing.
  void A(TObject*) { log.push_back("a"), at.push_back(GetTickCount64()); }
  void B(TObject*) { log.push_back("b"), at.push_back(GetTickCount64()); }
};

TEST_F(TimersTest, AdvanceFiresDueTimersInDeadlineOrder) {
  TTicks t;
  TTimer* a = Create<TTimer>(Application);
  TTimer* b = Create<TTimer>(Application);
  UInt64 start = GetTickCount64();
  a->SetInterval(30);
  a->SetOnTimer(TNotifyEvent(&t, &TTicks::A));
  b->SetInterval(50);
  b->SetOnTimer(TNotifyEvent(&t, &TTicks::B));
  advance(100);
  // a (30 ms) is due at 30, 60 and 90, and b (50 ms) at 50 and 100; merged by deadline, that gives
  // a, b, a, a, b.
  EXPECT_EQ(t.log, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
  std::vector<UInt64> rel;
  for (UInt64 x : t.at) rel.push_back(x - start);
  EXPECT_EQ(rel, (std::vector<UInt64>{30, 50, 60, 90, 100}));
}

TEST_F(TimersTest, ElapsedPeriodsCoalesceIntoOneMessage) {
  TForm* f = newForm();
  show(f);
  HWND h = f->Handle();
  SetTimer(h, 5, 10, nullptr);
  headless().VirtualClock().Advance(95);  // nine periods pass unseen
  int count = 0;
  MSG m;
  while (PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE)) ++count;
  // However many periods have elapsed, the queue holds one WM_TIMER for the timer.
  EXPECT_EQ(count, 1);
  KillTimer(h, 5);
}

TEST_F(TimersTest, IntervalsBelowTenMillisecondsAreTen) {
  TForm* f = newForm();
  show(f);
  SetTimer(f->Handle(), 1, 1, nullptr);
  auto d = ui::NextTimerDeadline();
  ASSERT_TRUE(d);
  // The interval asked for was 1 ms, yet the deadline lies 10 ms ahead.
  EXPECT_EQ(*d - GetTickCount64(), 10u);
}

TEST_F(TimersTest, TimerComponentRules) {
  TTicks t;
  TTimer* a = Create<TTimer>(Application);
  a->SetOnTimer(TNotifyEvent(&t, &TTicks::A));
  a->SetInterval(0);  // no timer at all
  advance(5000);
  EXPECT_TRUE(t.log.empty());
  a->SetInterval(100);
  advance(60);
  a->SetInterval(100);  // unchanged: keeps running from where it was
  advance(40);
  // 60 ms plus 40 ms makes 100, so the unchanged interval fired exactly once; restarting the
  // period would have pushed the firing to 160.
  EXPECT_EQ(t.log.size(), 1u);
  a->SetEnabled(false);
  advance(500);
  EXPECT_EQ(t.log.size(), 1u);
  a->SetEnabled(true);
  // Freed while enabled and before its next period, so its timer goes with it.
  a->Free();
  advance(500);
  EXPECT_EQ(t.log.size(), 1u);
}

TEST_F(TimersTest, TickCountNowAndMessageTimeReadTheOneClock) {
  TForm* f = newForm();
  show(f);
  UInt64 t0 = GetTickCount64();
  TDateTime n0 = Now();
  advance(1500);
  EXPECT_EQ(GetTickCount64() - t0, 1500u);
  // Now is in days, so multiplying by MSecsPerDay turns the difference into milliseconds; the 1 ms
  // tolerance covers floating-point rounding.
  EXPECT_NEAR((Now() - n0) * MSecsPerDay, 1500.0, 1.0);
  TProbe* p = Place<TProbe>(f, 0, 0, 10, 10);
  pump();
  click(p);
  // The time of the click's message equals the clock, cut to the 32 bits GetMessageTime returns.
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), static_cast<DWORD>(GetTickCount64()));
}

TEST_F(TimersTest, WindowTimerKilledInItsCallbackOrSetAgain) {
  TForm* f = newForm();
  show(f);
  HWND h = f->Handle();
  // Static because the callbacks are capture-free lambdas converted to TIMERPROC function
  // pointers, which cannot reach a local.
  static int fired;
  fired = 0;
  // Killed from inside its own call: it never comes back.
  SetTimer(h, 7, 100, [](HWND w, UINT, UINT_PTR id, DWORD) {
    ++fired;
    KillTimer(w, id);
  });
  advance(1000);
  EXPECT_EQ(fired, 1);
  // Set again with the same id before it was due: the period starts over.
  fired = 0;
  TIMERPROC count = [](HWND, UINT, UINT_PTR, DWORD) { ++fired; };
  SetTimer(h, 8, 100, count);
  advance(50);
  // Set again at 50 ms, so the next firing is due at 150 rather than 100: nothing fires by 110,
  // and one firing comes at 150.
  SetTimer(h, 8, 100, count);
  advance(60);
  EXPECT_EQ(fired, 0);
  advance(40);
  EXPECT_EQ(fired, 1);
  KillTimer(h, 8);
}

}  // namespace
