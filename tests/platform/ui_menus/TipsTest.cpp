// Tool tips and balloon hints: the tool-tip window set up as a grid does
// (class name in any case, balloon style, a window tool with its text asked
// on demand, a title and icon, delays), showing after the initial delay,
// popping on time, on a click and on TTM_POP, the tool window given back
// its procedure; balloon hints at a point, hidden after HideAfter, and as a
// control's custom hint.
#include "MenuTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/CustomHints.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/winsys/WindowCore.h"

namespace {

// A control that answers the tool tip's text requests and logs its notifications.
class TTipProbe : public TMenuProbe {
 public:
  explicit TTipProbe(TComponent* o) : TMenuProbe(o) {}
  // Handed out by pointer on each text request, so it must outlive the tip showing it; an empty
  // text keeps the tip hidden.
  String TipText = u"cell text";
  // Notification codes in the order they arrived.
  std::vector<int> Codes;

 protected:
  void WndProc(TMessage& m) override {
    // Every WM_NOTIFY stops here and never reaches the base class.
    if (m.Msg == WM_NOTIFY) {
      auto* h = m.LParamAs<NMHDR>();
      Codes.push_back(h->code);
      // Answers the text request with the string's own buffer.
      if (h->code == TTN_GETDISPINFOW) reinterpret_cast<NMTTDISPINFOW*>(h)->lpszText = TipText.data();
      return;
    }
    TMenuProbe::WndProc(m);
  }
};

class TipsTest : public FormFixture {
 protected:
  TTipProbe* tool = nullptr;
  HWND tip = 0;
  // The tool window's procedure before the tip subclassed it, used to check it is given back.
  WNDPROC toolProc = nullptr;

  // The tool gets its window first; its procedure is read before makeTip, since TTF_SUBCLASS
  // replaces it.
  void SetUp() override {
    FormFixture::SetUp();
    RegisterUiClasses();
    tool = new TTipProbe(form);
    tool->SetParent(form);
    tool->SetBounds(150, 20, 100, 60);
    pump();
    toolProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool->Handle(), GWL_WNDPROC));
    tip = makeTip(tool);
    ASSERT_NE(tip, 0u);
  }
  // A balloon tool tip for the control's window, set up as the grid does it.
  HWND makeTip(TTipProbe* t) {
    // The tool window owns the tip; position and size are left to the tip.
    HWND h = CreateWindowExW(0, u"Tooltips_Class32", nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, t->Handle(), 0, 0, nullptr);
    if (!h) return 0;
    // Topmost without moving, sizing or activating it.
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    TOOLINFOW ti;
    // TTF_IDISHWND makes uId the tool's window handle, so the tool covers the whole window;
    // TTF_SUBCLASS lets the tip watch that window's mouse messages without relaying.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = t->Handle();
    ti.uId = t->Handle();
    GetClientRect(t->Handle(), &ti.rect);
    // The text is asked of the tool window through TTN_GETDISPINFOW each time the tip shows.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    EXPECT_TRUE(SendMessageW(h, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    // A writable buffer for the title passed to TTM_SETTITLE.
    Char title[512] = u"ToolTipText";
    SendMessageW(h, TTM_SETTITLE, TTI_ERROR, reinterpret_cast<LPARAM>(title));
    // 200 ms before showing and 1000 ms shown before popping; the timings in the tests below
    // follow from these.
    SendMessageW(h, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    SendMessageW(h, TTM_SETDELAYTIME, TTDT_AUTOPOP, 1000);
    return h;
  }
  void TearDown() override {
    // A test may have destroyed the tip already.
    if (IsWindow(tip)) DestroyWindow(tip);
    FormFixture::TearDown();
  }
  bool shown() { return IsWindowVisible(tip) != FALSE; }
};

TEST_F(TipsTest, TheTipIsAPopUpThatNeverTakesTheActivation) {
  const ui::THeadlessBackend::TWindowInfo* info = headless().WindowInfo(tip);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->Params.Popup);
  EXPECT_TRUE(info->Params.NoActivate);
  EXPECT_TRUE(info->Params.Topmost);
  // The window tool added by makeTip is the only one.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(TipsTest, ShowsAfterTheInitialDelayWithTheTextAskedForAndPopsOnTime) {
  mouseMove(tool, {10, 10});
  // 150 ms is under the 200 ms initial delay.
  advance(150);
  EXPECT_FALSE(shown());
  // 210 ms in all passes the delay.
  advance(60);
  ASSERT_TRUE(shown());
  // The text is asked for before TTN_SHOW is sent.
  EXPECT_EQ(tool->Codes, (std::vector<int>{TTN_GETDISPINFOW, TTN_SHOW}));
  // Showing the tip moves neither activation nor focus.
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), probe->Handle());
  // The error icon's red mark is drawn in the balloon's head.
  TSurface s = ui::WindowSurface(tip);
  bool red = false;
  // Only the top-left 30 by 30 pixels are searched.
  for (Integer y = 0; y < 30 && !red; ++y)
    for (Integer x = 0; x < 30 && !red; ++x) red = s.PixelRGB(x, y) == 0xC80000u;
  EXPECT_TRUE(red);
  // The 1000 ms autopop time set in makeTip.
  advance(1000);
  EXPECT_FALSE(shown());
  EXPECT_EQ(tool->Codes.back(), TTN_POP);
}

TEST_F(TipsTest, ATipPopsOnAClickOnTTM_POPAndNeverShowsAnEmptyText) {
  struct TCase {
    const char* name;
    std::function<void()> pop;
  };
  const TCase cases[] = {
      {"TTM_POP", [this] { SendMessageW(tip, TTM_POP, 0, 0); }},
      {"click on the tool", [this] { click(tool); }},
      {"deactivated", [this] { SendMessageW(tip, TTM_ACTIVATE, FALSE, 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reactivated each pass, since the deactivated case leaves the tip inactive.
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    mouseMove(tool, {10, 10});
    // A second move inside the tool; 250 ms then covers the 200 ms delay.
    mouseMove(tool, {12, 10});
    advance(250);
    ASSERT_TRUE(shown());
    tool->Codes.clear();
    c.pop();
    EXPECT_FALSE(shown());
    // Only TTN_POP follows, whatever popped the tip.
    EXPECT_EQ(tool->Codes, (std::vector<int>{TTN_POP}));
    mouseMove(probe, {5, 5});  // off the tool
  }
  SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
  // With an empty text the tip asks once and never shows.
  tool->TipText.clear();
  tool->Codes.clear();
  mouseMove(tool, {20, 20});
  advance(300);
  EXPECT_FALSE(shown());
  EXPECT_EQ(tool->Codes, (std::vector<int>{TTN_GETDISPINFOW}));
}

TEST_F(TipsTest, TTM_POPLeavesATipWaitingForItsDelayToOpen) {
  // A tool window that pops the tip on each of its moves, as a grid does
  // for every cell without a tip on the screen.
  mouseMove(tool, {10, 10});
  SendMessageW(tip, TTM_POP, 0, 0);
  advance(100);
  mouseMove(tool, {12, 10});
  // Neither TTM_POP, sent while nothing shows, cancels the pending show: 250 ms after the second
  // move the 200 ms delay has run out.
  SendMessageW(tip, TTM_POP, 0, 0);
  EXPECT_FALSE(shown());
  advance(250);
  EXPECT_TRUE(shown());
}

TEST_F(TipsTest, DelaysSetAloneOrTogetherAndMinusOneIsTheDefault) {
  struct TCase {
    WPARAM which;
    int ms;
    int initial, reshow, autopop;
  };
  // TTDT_AUTOMATIC 1000 sets initial to 1000, reshow to a fifth (200) and autopop to ten times
  // (10000); -1 for initial alone restores its 500; TTDT_AUTOMATIC -1 restores 500, 100 and 5000.
  const TCase cases[] = {
      {TTDT_AUTOMATIC, 1000, 1000, 200, 10000},
      {TTDT_INITIAL, -1, 500, 200, 10000},
      {TTDT_AUTOPOP, 3000, 500, 200, 3000},
      {TTDT_AUTOMATIC, -1, 500, 100, 5000},
  };
  for (const TCase& c : cases) {
    // -1 is sent as its low word, 0xFFFF, which the tip takes for the default.
    SendMessageW(tip, TTM_SETDELAYTIME, c.which, MAKELPARAM(static_cast<Word>(c.ms), 0));
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), c.initial);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), c.reshow);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), c.autopop);
  }
}

TEST_F(TipsTest, TheToolWindowGetsItsProcedureBackAndAGoneToolIsForgotten) {
  // While the tool is registered its window runs the tip's procedure, not its own.
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool->Handle(), GWL_WNDPROC)), toolProc);
  DestroyWindow(tip);
  // Destroying the tip restores the window's procedure.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool->Handle(), GWL_WNDPROC)), toolProc);
  mouseMove(tool, {10, 10});
  advance(600);
  // With the tip gone no notifications reach the tool.
  EXPECT_TRUE(tool->Codes.empty());

  // A tool window freed while watched: the tip forgets the tool.
  auto* other = new TTipProbe(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 50, 50);
  pump();
  HWND tip2 = makeTip(other);
  ASSERT_NE(tip2, 0u);
  mouseMove(other, {5, 5});
  // Freeing the window while the mouse is over it removes its tool from the second tip.
  other->Free();
  EXPECT_EQ(SendMessageW(tip2, TTM_GETTOOLCOUNT, 0, 0), 0);
  advance(600);
  // The forgotten tool's tip does not show.
  EXPECT_FALSE(IsWindowVisible(tip2));
  // This tip is not the fixture's, so it is destroyed here.
  DestroyWindow(tip2);
}

TEST_F(TipsTest, TheTipTakesLayeredTransparency) {
  // WS_EX_LAYERED must be set before an alpha can be.
  SetWindowLongW(tip, GWL_EXSTYLE, GetWindowLongW(tip, GWL_EXSTYLE) | WS_EX_LAYERED);
  // 255 minus 55 gives an alpha of 200, read back below.
  ASSERT_TRUE(SetLayeredWindowAttributes(tip, 0, 255 - 55, LWA_ALPHA));
  BYTE alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(tip, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 200);
}

TEST_F(TipsTest, ColoursAndWidthReadBackAsSetWithTheSystemsByDefault) {
  struct TCase {
    const char* name;
    UINT set, get;
    LRESULT before;
    WPARAM w;
    LPARAM l;
    LRESULT after;
  };
  // Colours start from the system's info colours and the width from -1; each reads back what was
  // set.
  const TCase cases[] = {
      {"back colour", TTM_SETTIPBKCOLOR, TTM_GETTIPBKCOLOR, static_cast<LRESULT>(GetSysColor(COLOR_INFOBK)),
       RGB(1, 2, 3), 0, RGB(1, 2, 3)},
      {"text colour", TTM_SETTIPTEXTCOLOR, TTM_GETTIPTEXTCOLOR, static_cast<LRESULT>(GetSysColor(COLOR_INFOTEXT)),
       RGB(4, 5, 6), 0, RGB(4, 5, 6)},
      {"width", TTM_SETMAXTIPWIDTH, TTM_GETMAXTIPWIDTH, -1, 0, 200, 200},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SendMessageW(tip, c.get, 0, 0), c.before) << c.name;
    SendMessageW(tip, c.set, c.w, c.l);
    EXPECT_EQ(SendMessageW(tip, c.get, 0, 0), c.after) << c.name;
  }
  // Setting the width returns the previous one, 200.
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 90), 200) << "the width before";
  // The tip refuses activation by the mouse.
  EXPECT_EQ(SendMessageW(tip, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(TipsTest, TTM_POPUPShowsAtOnceAndTTM_UPDATERedraws) {
  // TTM_POPUP skips the initial delay but still asks for the text first.
  SendMessageW(tip, TTM_POPUP, 0, 0);
  ASSERT_TRUE(shown());
  EXPECT_EQ(tool->Codes, (std::vector<int>{TTN_GETDISPINFOW, TTN_SHOW}));
  pump();
  RECT r{};
  // After the pump the window is painted and nothing is pending.
  ASSERT_FALSE(GetUpdateRect(tip, &r, FALSE));
  SendMessageW(tip, TTM_UPDATE, 0, 0);
  // TTM_UPDATE leaves an area to repaint.
  EXPECT_TRUE(GetUpdateRect(tip, &r, FALSE));
}

// Tools of a rectangle of the probe's window, fed by TTM_RELAYEVENT.
class RectToolTipsTest : public TipsTest {
 protected:
  // Adds rectangle tool 7 on the probe's window beside makeTip's window tool, so the tip holds two
  // tools.
  void SetUp() override {
    TipsTest::SetUp();
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(rectTool(7, {0, 0, 20, 20}, u"a"))));
  }
  // Fills the single shared info_ and returns its address, so each call overwrites the record the
  // previous call returned.
  TOOLINFOW* rectTool(UINT_PTR id, RECT r, const Char* text) {
    // Without TTF_IDISHWND, uId is a plain id and the rectangle decides where the tool is.
    info_.uFlags = 0;
    info_.hwnd = probe->Handle();
    info_.uId = id;
    info_.rect = r;
    info_.lpszText = const_cast<Char*>(text);
    return &info_;
  }
  void relayMove(TPoint at) {
    // Relayed moves carry the point in the probe's client coordinates.
    MSG m{};
    m.hwnd = probe->Handle();
    m.message = WM_MOUSEMOVE;
    m.lParam = PointToLParam(at);
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  // Shows the tip by relayed moves at the point (or not); its width.
  Integer showAt(TPoint at) {
    // Pops, then moves outside every tool, so the move to the point enters the tool afresh; 250 ms
    // covers the 200 ms delay.
    SendMessageW(tip, TTM_POP, 0, 0);
    relayMove({100, 100});
    relayMove(at);
    advance(250);
    // 0 means no tip showed at that point.
    if (!shown()) return 0;
    RECT r;
    GetWindowRect(tip, &r);
    return r.Right - r.Left;
  }
  TOOLINFOW info_;
};

TEST_F(RectToolTipsTest, ARectangleToolChangesItsTextAndPlaceAndGoesAway) {
  Integer shortWidth = showAt({5, 5});
  ASSERT_GT(shortWidth, 0);
  EXPECT_EQ(showAt({30, 5}), 0) << "outside the rectangle";
  // Only the text changes; the empty rectangle passed with it is not applied, as the next check at
  // {5, 5} shows.
  SendMessageW(tip, TTM_UPDATETIPTEXT, 0,
               reinterpret_cast<LPARAM>(rectTool(7, {}, u"a much longer text than the one before")));
  // The longer text widens the balloon by more than 50 pixels.
  EXPECT_GT(showAt({5, 5}), shortWidth + 50);
  // The rectangle moves to 30..50 across; the null text is passed with it.
  SendMessageW(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(rectTool(7, {30, 0, 50, 20}, nullptr)));
  EXPECT_EQ(showAt({5, 5}), 0) << "the old place";
  EXPECT_GT(showAt({35, 5}), 0) << "the new one";
  // Deleting the tool shown pops it; an unknown tool changes nothing.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Id 99 names no tool, so the count and the shown tip stay.
  SendMessageW(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(rectTool(99, {}, nullptr)));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // The tip shown from {35, 5} is still up.
  ASSERT_TRUE(shown());
  SendMessageW(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(rectTool(7, {}, nullptr)));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(showAt({35, 5}), 0);
  // The window tool that watched its window gives the procedure back.
  TOOLINFOW ti;
  // Only hwnd and uId are set; together they name the window tool.
  ti.hwnd = tool->Handle();
  ti.uId = tool->Handle();
  SendMessageW(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  // Deleting the window tool gives the window its procedure back, as destroying the tip did.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool->Handle(), GWL_WNDPROC)), toolProc);
}

TEST_F(RectToolTipsTest, ATrackedTipShowsWhereItIsToldUntilTrackingEnds) {
  // Id 8 with TTF_TRACK as its only flag.
  rectTool(8, {0, 0, 20, 20}, u"tracked");
  info_.uFlags = TTF_TRACK;
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info_)));
  // The point is packed into lParam as x 300, y 200.
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
  // Activating tracking for an id that names no tool shows nothing.
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(rectTool(99, {}, nullptr)));
  EXPECT_FALSE(shown()) << "an unknown tool";
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(rectTool(8, {}, nullptr)));
  ASSERT_TRUE(shown());
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_NEAR(r.Left, 300, 20) << "at the point, the balloon's stem on it";
  EXPECT_NEAR(r.Top, 200, 20);
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(320, 210));
  GetWindowRect(tip, &r);
  // Later positions move the window exactly to the point.
  EXPECT_EQ(r.Left, 320);
  EXPECT_EQ(r.Top, 210);
  advance(10000);
  EXPECT_TRUE(shown()) << "no pop time while tracked";
  relayMove({5, 5});
  advance(250);
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.Left, 320) << "the mouse does not move a tracked tip";
  // Ending tracking hides the tip.
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, 0);
  EXPECT_FALSE(shown());
}

class BalloonHintTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterUiClasses();
  }
};

// Logs the hint's show and hide events in order.
struct THintEvents : TObject {
  std::vector<std::string> log;
  void Show(TObject*) { log.push_back("show"); }
  void Hide(TObject*) { log.push_back("hide"); }
};

TEST_F(BalloonHintTest, ShowsAtAPointAndHidesAfterItsTime) {
  auto* bh = new TBalloonHint(form);
  THintEvents ev;
  bh->OnShow = TNotifyEvent(&ev, &THintEvents::Show);
  bh->OnHide = TNotifyEvent(&ev, &THintEvents::Hide);
  bh->SetTitle(u"Title");
  bh->SetDescription(u"輸入關鍵字後按 Enter 尋找");
  // 300 ms before the hint hides itself.
  bh->SetHideAfter(300);
  bh->ShowHint(TPoint{400, 300});
  EXPECT_TRUE(bh->ShowingHint());
  TRect r = bh->HintRect();
  EXPECT_EQ(r.Top, 300);
  // The hint's rectangle starts at the point's y and 16 pixels left of its x.
  EXPECT_EQ(r.Left, 400 - 16);
  EXPECT_GT(r.Width(), 20);
  // Showing the hint leaves the activation with the form.
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  advance(299);
  EXPECT_TRUE(bh->ShowingHint());
  // 301 ms in all passes the 300 ms.
  advance(2);
  EXPECT_FALSE(bh->ShowingHint());
  EXPECT_EQ(ev.log, (std::vector<std::string>{"show", "hide"}));
  // Near the screen's edge it stays on the work area.
  bh->ShowHint(TPoint{1915, 1035});
  RECT wa{};
  // The work area, not the whole screen, bounds the hint.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_LE(bh->HintRect().Right, wa.Right);
  EXPECT_LE(bh->HintRect().Bottom, wa.Bottom);
  // Unhooks the events because ev ends with the test while the form still owns the hint.
  bh->OnShow = TNotifyEvent();
  bh->OnHide = TNotifyEvent();
}

TEST_F(BalloonHintTest, AControlsCustomHintShowsItsHintInsteadOfTheHintWindow) {
  auto* bh = new TBalloonHint(form);
  probe->SetHint(u"輸入關鍵字後按 Enter 尋找");
  probe->SetShowHint(true);
  // Links the balloon hint to the probe as its custom hint.
  SetControlCustomHint(probe, bh);
  mouseMove(probe, {10, 10});
  // Past the application's hint pause.
  advance(Application->HintPause() + 50);
  ASSERT_TRUE(bh->ShowingHint());
  EXPECT_EQ(bh->Description(), u"輸入關鍵字後按 Enter 尋找");
  // A hint without a bar fills only the description; the title stays empty.
  EXPECT_EQ(bh->Title(), u"");
  THintWindow* hw = Application->HintWindow();
  // Passes if the application's hint window is absent, has no handle or is hidden.
  EXPECT_TRUE(!hw || !hw->HandleAllocated() || !IsWindowVisible(hw->Handle()));
  // Leaving the control for another takes it down.
  mouseMove(form, {380, 280});
  // 50 ms after the move over the form the balloon is gone.
  advance(50);
  EXPECT_FALSE(bh->ShowingHint());
  // "Short|long" gives the title and the description.
  probe->SetHint(u"Search|Type a keyword");
  mouseMove(probe, {12, 10});
  advance(Application->HintPause() + 50);
  EXPECT_EQ(bh->Title(), u"Search");
  EXPECT_EQ(bh->Description(), u"Type a keyword");
  // A freed hint leaves the control alone.
  bh->Free();
  // Freeing the hint unlinks it from the control.
  EXPECT_EQ(ControlCustomHint(probe), nullptr);
}

TEST_F(BalloonHintTest, TheCustomHintOfALayoutIsLinked) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  // The button's CustomHint names the balloon hint; reading the layout links the two by that name.
  ReadLayout(f,
             "object Form3: TForm\n"
             "  object BalloonHint1: TBalloonHint\n"
             "    HideAfter = 300\n"
             "  end\n"
             "  object Button1: TButton\n"
             "    Hint = 'x'\n"
             "    CustomHint = BalloonHint1\n"
             "  end\n"
             "end\n",
             u"test");
  auto* bh = DynCast<TBalloonHint>(f->FindComponent(u"BalloonHint1"));
  auto* b = DynCast<TControl>(f->FindComponent(u"Button1"));
  ASSERT_NE(bh, nullptr);
  ASSERT_NE(b, nullptr);
  // HideAfter comes from the layout's text.
  EXPECT_EQ(bh->HideAfter(), 300);
  EXPECT_EQ(ControlCustomHint(b), bh);
}

}  // namespace
