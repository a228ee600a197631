// Centred forms under a window manager: a form placed at the screen's or
// the main form's centre is at that place, inside a frame whose title bar
// is on the screen, from the moment the window manager shows it, on every
// opening, the first of a new window included. Positions are read from the
// X server. A window manager moves a window about while it frames it
// (before it shows it): none of that is the user's moving the window.
// Under openbox (started by the test on its X server; without it those
// tests are skipped, failed under CI=true), and under a window manager of
// the test's own that takes its time framing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/OpenboxFixture.h"
#include "tests/support_gtk/XPlacement.h"

namespace {

class GtkPlacementTest : public OpenboxFixture {
 protected:
  // Where F is: its outer top-left as the layer has it, and what the
  // server shows.
  struct TSeen {
    TPoint Form;
    gtktest::TXPlacement X;
  };
  TSeen seen(TForm* F) { return {{F->Left(), F->Top()}, gtktest::PlacementOf(gdkWindow(F))}; }

  // Checks that F is at Want (its outer top-left), that the server shows
  // its client area there and its title bar on the screen, when the
  // window manager has first shown it and once the news of the mapping
  // have come in.
  void expectAt(TForm* F, TPoint Want, const TSeen& Shown, const TSeen& Settled) {
    using P = std::pair<Integer, Integer>;
    const TPoint origin = F->ClientOrigin();
    const P inside{origin.X - F->Left(), origin.Y - F->Top()};
    for (const auto& [when, s] : {std::pair{"when shown", Shown}, std::pair{"once settled", Settled}}) {
      SCOPED_TRACE(when);
      EXPECT_EQ(P(s.Form.X, s.Form.Y), P(Want.X, Want.Y));
      EXPECT_EQ(P(s.X.ClientX, s.X.ClientY), P(Want.X + inside.first, Want.Y + inside.second))
          << "where the server shows it";
      EXPECT_GE(s.X.FrameY, 0) << "the title bar is off the screen";
    }
  }

  // Shows F (modally when asked) and checks it as expectAt does.
  void showAt(TForm* F, TPoint Want, bool Modal) {
    TSeen shown, settled;
    std::chrono::steady_clock::time_point framedAt;
    const auto look = [&] {
      if (!shown.X.Framed) {
        shown = seen(F);
        if (!shown.X.Viewable || !shown.X.Framed) shown = {};
        framedAt = std::chrono::steady_clock::now();
        return false;
      }
      if (std::chrono::steady_clock::now() - framedAt < std::chrono::milliseconds(400)) return false;
      settled = seen(F);
      return true;
    };
    if (Modal) {
      // The modal loop runs until the looks are done (or a bound passes).
      struct TProbe : TObject {
        std::function<bool()> Look;
        TForm* Box = nullptr;
        int Left = 500;  // ten seconds
        void Tick(TObject*) {
          if (Look() || --Left == 0) Box->SetModalResult(mrOk);
        }
      } probe;
      probe.Look = look;
      probe.Box = F;
      auto* timer = new TTimer(F);
      timer->SetInterval(20);
      timer->SetOnTimer(TNotifyEvent(&probe, &TProbe::Tick));
      F->ShowModal();
      timer->SetEnabled(false);
    } else {
      F->Show();
      pumpWithin([&] { return look(); }, 10000);
    }
    const gtktest::TXPlacement last = gtktest::PlacementOf(gdkWindow(F));
    ASSERT_TRUE(shown.X.Framed) << "the window manager did not show the window (viewable " << last.Viewable
                                << ", framed " << last.Framed << ")";
    expectAt(F, Want, shown, settled);
  }
};

TEST_F(GtkPlacementTest, CentredFormsAreAtTheCentreFromTheMomentTheWindowManagerShowsThem) {
  const TRect screen = Screen->DesktopRect();
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetBounds(0, 0, 600, 400);
  main->SetPosition(TPosition::poScreenCenter);
  const TPoint mainAt{(screen.Width() - 600) / 2, (screen.Height() - 400) / 2};
  {
    SCOPED_TRACE("the main form");
    showAt(main, mainAt, false);
  }

  const struct {
    const char* Name;
    TPosition Position;
    TPoint Want;
  } cases[] = {
      {"over the main form", TPosition::poMainFormCenter, {mainAt.X + (600 - 300) / 2, mainAt.Y + (400 - 200) / 2}},
      {"on the screen", TPosition::poScreenCenter, {(screen.Width() - 300) / 2, (screen.Height() - 200) / 2}},
  };
  for (const auto& c : cases)
    for (bool modal : {true, false})
      for (int opening = 0; opening < 4; ++opening) {
        SCOPED_TRACE(std::string(c.Name) + (modal ? ", modal" : "") + ", opening " + std::to_string(opening));
        TForm* box = TForm::CreateNew<TForm>(Application);
        box->SetBounds(0, 0, 300, 200);
        box->SetPosition(c.Position);
        showAt(box, c.Want, modal);
        delete box;
      }
}

// A main form that puts itself on the screen from its show handler (to be
// seen while long work runs) and meets an error there: while the error's
// box is up, the main form is where it belongs, framed.
TEST_F(GtkPlacementTest, AMainFormShownEarlyIsInPlaceWhileAnErrorBoxIsUp) {
  const TRect screen = Screen->DesktopRect();
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 600, 400);
  main->SetPosition(TPosition::poScreenCenter);
  const TPoint mainAt{(screen.Width() - 600) / 2, (screen.Height() - 400) / 2};
  TSeen shown, settled;
  std::chrono::steady_clock::time_point framedAt;
  struct TProbe : TObject {
    std::function<bool()> Look;
    TForm* Main = nullptr;
    TPoint At;
    int Left = 500;  // ten seconds
    void Shown(TObject*) {
      // As a window that lists at once does: placed and shown now, then busy.
      Main->SetBounds(At.X, At.Y, Main->Width(), Main->Height());
      ShowWindow(Main->Handle(), SW_SHOWNORMAL);
      Application->ProcessMessages();
      usleep(300000);
      auto* timer = new TTimer(Main);
      timer->SetInterval(20);
      timer->SetOnTimer(TNotifyEvent(this, &TProbe::Tick));
      Application->MessageBox(u"The database does not answer.", u"Error", MB_OK);
      timer->SetEnabled(false);
    }
    void Tick(TObject*) {
      if (Look() || --Left == 0) PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0);
    }
  } probe;
  probe.Main = main;
  probe.At = mainAt;
  probe.Look = [&] {
    if (!shown.X.Framed) {
      shown = seen(main);
      if (!shown.X.Viewable || !shown.X.Framed) shown = {};
      framedAt = std::chrono::steady_clock::now();
      return false;
    }
    if (std::chrono::steady_clock::now() - framedAt < std::chrono::milliseconds(400)) return false;
    settled = seen(main);
    return true;
  };
  main->OnShow = TNotifyEvent(&probe, &TProbe::Shown);
  main->Show();
  ASSERT_TRUE(shown.X.Framed) << "the window manager did not show the main form while the box was up";
  expectAt(main, mainAt, shown, settled);
}

class GtkFramingTest : public GtkFixture {};

TEST_F(GtkFramingTest, WhereTheWindowManagerKeepsAWindowBeforeShowingItMovesNothing) {
  gtktest::TSlowWindowManager wm;
  if (!wm.Running()) GTEST_SKIP() << "another window manager runs on this display";
  const TRect screen = Screen->DesktopRect();
  const TPoint want{(screen.Width() - 300) / 2, (screen.Height() - 200) / 2};
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(0, 0, 300, 200);
  f->SetPosition(TPosition::poScreenCenter);
  f->Show();
  // The window at its place but not shown yet, then framed at the corner;
  // the program hears of both.
  ASSERT_TRUE(pumpUntil([&] { return wm.Take() == 1; }));
  pumpWithin([] { return false; }, 300);
  wm.Frame();
  pumpWithin([] { return false; }, 300);
  EXPECT_EQ(f->Left(), want.X);
  EXPECT_EQ(f->Top(), want.Y);
  wm.Place();
  gtktest::TXPlacement p;
  ASSERT_TRUE(pumpUntil([&] {
    wm.Take();
    p = gtktest::PlacementOf(gdkWindow(f));
    return p.Viewable;
  }));
  pumpWithin([&] { return wm.Take() < 0; }, 300);
  p = gtktest::PlacementOf(gdkWindow(f));
  const TPoint origin = f->ClientOrigin();
  EXPECT_EQ(f->Left(), want.X);
  EXPECT_EQ(f->Top(), want.Y);
  EXPECT_EQ(p.ClientX, origin.X) << "where the server shows it";
  EXPECT_EQ(p.ClientY, origin.Y);
  EXPECT_TRUE(p.Framed);
}

}  // namespace
