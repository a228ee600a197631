// The window calls another thread may make: EnumWindows, GetClassNameW and
// GetWindowTextW while the main thread makes and destroys windows, and
// SetWindowPos and SetForegroundWindow handed to the main thread.
#include <atomic>
#include <thread>

#include "UiTestControls.h"
#include "platform/core/Threads.h"

namespace {

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

class WindowsFromThread : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = u"ThreadProbeWindow";
    RegisterClassW(&wc);
  }
  void TearDown() override {
    UnregisterClassW(u"ThreadProbeWindow", 0);
    UiFixture::TearDown();
  }
  static HWND Make(const String& title) {
    return CreateWindowExW(0, u"ThreadProbeWindow", title.c_str(), WS_OVERLAPPED, 10, 10, 200, 100, 0, 0, 0,
                           nullptr);
  }
};

struct TSeen {
  int Windows = 0;
  int Named = 0;  // windows of the probe class whose title it read
  bool TitlesWhole = true;
};

BOOL Look(HWND h, LPARAM p) {
  auto& seen = *reinterpret_cast<TSeen*>(p);
  ++seen.Windows;
  Char cls[101], title[101];
  const int n = GetClassNameW(h, cls, 101);
  if (n > 0 && String(cls, n) == u"ThreadProbeWindow") {
    const int t = GetWindowTextW(h, title, 101);
    if (t > 0) {
      ++seen.Named;
      // Each title is one of the texts the main thread gave, never half of one.
      const String s(title, t);
      if (s != u"coming and going" && s != u"renamed while read") seen.TitlesWhole = false;
    }
  }
  return TRUE;
}

TEST_F(WindowsFromThread, AThreadEnumeratesAndReadsWindowsWhileTheyComeAndGo) {
  std::atomic<bool> stop{false};
  TSeen seen;
  int rounds = 0;
  std::thread reader([&] {
    while (!stop) {
      TSeen round;
      EnumWindows(&Look, reinterpret_cast<LPARAM>(&round));
      seen.Named += round.Named;
      seen.TitlesWhole = seen.TitlesWhole && round.TitlesWhole;
      ++rounds;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    HWND a = Make(u"coming and going");
    HWND b = Make(u"coming and going");
    SetWindowTextW(a, u"renamed while read");
    DestroyWindow(a);
    if (i % 3) DestroyWindow(b);
  }
  stop = true;
  reader.join();
  EXPECT_GT(rounds, 0);
  EXPECT_TRUE(seen.TitlesWhole);
}

TEST_F(WindowsFromThread, MovesAskedByAThreadHappenInTheMainThread) {
  HWND target = Make(u"target");
  ShowWindow(target, SW_SHOWNA);
  HWND gone = Make(u"gone");
  DestroyWindow(gone);
  BOOL moved = FALSE, raised = FALSE, movedGone = TRUE;
  std::thread worker([&] {
    raised = SetForegroundWindow(target);
    moved = SetWindowPos(target, 0, -500, -500, 100, 100, SWP_NOZORDER | SWP_NOREDRAW);
    movedGone = SetWindowPos(gone, 0, 0, 0, 1, 1, SWP_NOZORDER);
  });
  worker.join();
  EXPECT_TRUE(moved);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(movedGone);  // a window that no longer exists is refused at once
  RECT r{};
  GetWindowRect(target, &r);
  EXPECT_NE(r.Left, -500) << "nothing moves before the main thread runs its call queue";
  CheckSynchronize();
  GetWindowRect(target, &r);
  EXPECT_EQ(r.Left, -500);
  EXPECT_EQ(r.Top, -500);
  EXPECT_EQ(r.Right - r.Left, 100);
  EXPECT_EQ(r.Bottom - r.Top, 100);
  EXPECT_EQ(GetForegroundWindow(), target);
  DestroyWindow(target);
}

}  // namespace
