// Windows: scroll bars (values kept consistent, showing with the range,
// tracking and repeat), alignment and anchors, popups taken out of their
// form with SetParent(0), size grips, regions and layered alpha, actions.
#include "UiTestControls.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/common/ControlText.h"

namespace {

class WindowsTest : public UiFixture {
 protected:
  // A probe of class P on a new shown form, with a vertical range of
  // 0..Max, ten a page, at position 0.
  template <class P>
  P* scrolledProbe(int Max) {
    TForm* f = newForm(300, 300);
    auto* p = Create<P>(f);
    p->SetBounds(10, 10, 100, 200);
    p->SetParent(f);
    show(f);
    SCROLLINFO si;
    // For Max 99 the range holds 100 units with a page of 10, so the position can go up to 90.
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = Max;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(p->Handle(), SB_VERT, &si, TRUE);
    // The pump lets the bar appear and layout settle before a test reads window rectangles.
    pump();
    return p;
  }
};

TEST_F(WindowsTest, ScrollInfoStaysConsistentAndShowsTheBarWithTheRange) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 100, 80);
  show(f);
  HWND h = p->Handle();
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
    bool shown;
  };
  // Worked clamps: with range 0..100 and a page of 10, the last position is 100 − 10 + 1 = 91. A
  // page of 500 shrinks to the 101 units of the range, which hides the bar and returns the
  // position to 0. With Max below Min the page is 0 and the position is Min.
  const Case cases[] = {
      {0, 100, 10, 50, 10, 50, true},
      {0, 100, 10, 200, 10, 91, true},     // the position stops where the page ends
      {0, 100, 10, -5, 10, 0, true},
      {0, 100, 0, 100, 0, 100, true},      // no page: the position reaches Max
      {0, 100, 500, 30, 101, 0, false},    // a page beyond the range: all shown, no bar
      {10, 5, 3, 7, 0, 10, false},         // Max below Min: an empty range
  };
  for (const auto& c : cases) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = c.min;
    si.nMax = c.max;
    si.nPage = c.page;
    si.nPos = c.pos;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &got));
    EXPECT_EQ(got.nPage, c.wantPage) << c.max << "/" << c.page;
    EXPECT_EQ(got.nPos, c.wantPos) << c.max << "/" << c.page;
    EXPECT_EQ((GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.max << "/" << c.page;
  }
  // The bar takes room from the client area and tells the window.
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMin = 0;
  si.nMax = 100;
  si.nPage = 10;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  // The probe is 100 wide, so its client width drops by exactly one vertical bar.
  EXPECT_EQ(p->ClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
}

// Records the scroll codes a window gets.
class TScrollProbe : public TProbe {
 public:
  explicit TScrollProbe(TComponent* o) : TProbe(o) {}
  std::vector<std::pair<int, int>> Codes;

 protected:
  // The bar only reports scroll codes; the window moves its own position. A thumb drop takes the
  // dropped place, and each line down adds 1.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_VSCROLL) {
      Codes.emplace_back(m.ScrollCode(), m.ScrollPos());
      if (m.ScrollCode() == SB_THUMBPOSITION) SetScrollPos(Handle(), SB_VERT, m.ScrollPos(), TRUE);
      if (m.ScrollCode() == SB_LINEDOWN) SetScrollPos(Handle(), SB_VERT, GetScrollPos(Handle(), SB_VERT) + 1, TRUE);
    }
    TProbe::WndProc(m);
  }
};

TEST_F(WindowsTest, ScrollBarThumbTracksAndArrowsRepeatWhileHeld) {
  auto* p = scrolledProbe<TScrollProbe>(99);
  HWND h = p->Handle();
  // The bar is right of the client area: arrows 17 pixels, the track between.
  RECT wr;
  GetWindowRect(h, &wr);
  // With the bar at the right edge, 8 pixels in from the edge lies inside it.
  Integer barX = wr.Right - 8;
  // Drag the thumb from its top to the middle of the track.
  screenMove({barX, wr.Top + 20});
  ui::TInputEvent e;
  auto enqueue = [&](ui::TInputEvent::Kind k, TPoint pt) {
    e.What = k;
    e.Pos = pt;
    ui::EnqueueInput(e);
  };
  // The press at Top+20 is just below the 17-pixel arrow, on the thumb at position 0; the drag
  // then moves it 80 pixels down.
  enqueue(ui::TInputEvent::Kind::MouseDown, {barX, wr.Top + 20});
  enqueue(ui::TInputEvent::Kind::MouseMove, {barX, wr.Top + 100});
  enqueue(ui::TInputEvent::Kind::MouseUp, {barX, wr.Top + 100});
  pump();
  ASSERT_GE(p->Codes.size(), 3u);
  EXPECT_EQ(p->Codes.front().first, SB_THUMBTRACK);
  // The drop comes just before the final SB_ENDSCROLL.
  EXPECT_EQ(p->Codes[p->Codes.size() - 2].first, SB_THUMBPOSITION);
  EXPECT_EQ(p->Codes.back().first, SB_ENDSCROLL);
  int finalPos = p->Codes[p->Codes.size() - 2].second;
  // These bounds are loose and only check that the 80-pixel drag lands near the middle of the
  // 0..90 positions.
  EXPECT_GT(finalPos, 30);
  EXPECT_LT(finalPos, 60);
  // The position matches the drop only because TScrollProbe sets it on SB_THUMBPOSITION.
  EXPECT_EQ(GetScrollPos(h, SB_VERT), finalPos);
  // Hold the down arrow: one step at once, repeats after 400 ms, then every 100 ms.
  p->Codes.clear();
  TPoint arrow{barX, wr.Bottom - 8};
  // While pump runs, these steps run one per idle point: the clock moves 400 ms, then 100 ms, then
  // 100 ms, then the button is released. That gives 1 immediate step plus 1 + 1 + 1 repeats, which
  // is the 4 below.
  whenIdle({[&] { advance(400); }, [&] { advance(100); }, [&] { advance(100); },
            [&] { enqueue(ui::TInputEvent::Kind::MouseUp, arrow); }});
  // The pointer moves before the press so the press lands on the down arrow.
  enqueue(ui::TInputEvent::Kind::MouseMove, arrow);
  enqueue(ui::TInputEvent::Kind::MouseDown, arrow);
  pump();
  int lines = 0;
  for (auto& c : p->Codes) lines += c.first == SB_LINEDOWN;
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(p->Codes.back().first, SB_ENDSCROLL);
}

// Records the track position GetScrollInfo answers with each scroll code.
class TTrackProbe : public TProbe {
 public:
  explicit TTrackProbe(TComponent* o) : TProbe(o) {}
  std::vector<std::pair<int, int>> Tracks;

 protected:
  // Position fields sent with the message are limited to 16 bits, so this probe reads nTrackPos
  // from GetScrollInfo instead. It commits the drop with SIF_POS, which takes a full int.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_VSCROLL) {
      SCROLLINFO si;
      si.fMask = SIF_ALL;
      GetScrollInfo(Handle(), SB_VERT, &si);
      Tracks.emplace_back(m.ScrollCode(), si.nTrackPos);
      if (m.ScrollCode() == SB_THUMBPOSITION) {
        si.fMask = SIF_POS;
        si.nPos = si.nTrackPos;
        SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
      }
    }
    TProbe::WndProc(m);
  }
};

TEST_F(WindowsTest, ThumbPositionAnswersTheFinalPlaceInTrackPosBeyondSixteenBits) {
  // A Max of 999999 makes a mid-track place exceed 65535, the largest 16-bit value.
  auto* p = scrolledProbe<TTrackProbe>(999999);
  HWND h = p->Handle();
  RECT wr;
  GetWindowRect(h, &wr);
  const Integer barX = wr.Right - 8;
  screenMove({barX, wr.Top + 20});
  for (auto [k, y] : {std::pair{ui::TInputEvent::Kind::MouseDown, wr.Top + 20},
                      std::pair{ui::TInputEvent::Kind::MouseMove, wr.Top + 100},
                      std::pair{ui::TInputEvent::Kind::MouseUp, wr.Top + 100}}) {
    ui::TInputEvent e;
    e.What = k;
    e.Pos = {barX, y};
    ui::EnqueueInput(e);
  }
  pump();
  int track = -1, thumbTrack = -1;
  // The last SB_THUMBTRACK place and the SB_THUMBPOSITION place are kept so they can be compared.
  for (auto& [code, pos] : p->Tracks) {
    if (code == SB_THUMBTRACK) thumbTrack = pos;
    if (code == SB_THUMBPOSITION) track = pos;
  }
  EXPECT_GT(track, 65535) << "the final place, not the old position or a 16-bit one";
  EXPECT_EQ(track, thumbTrack) << "the place the thumb was dropped";
  EXPECT_EQ(GetScrollPos(h, SB_VERT), track);
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(h, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, track) << "after the drag the track position is the position";
}

TEST_F(WindowsTest, AlignedControlsShareTheClientAreaInOrder) {
  TForm* f = newForm(300, 200);
  TProbe* top = Place<TProbe>(f, 0, 0, 50, 30);
  TProbe* bottom = Place<TProbe>(f, 0, 0, 50, 20);
  TProbe* left = Place<TProbe>(f, 0, 0, 40, 50);
  TProbe* client = Place<TProbe>(f, 0, 0, 10, 10);
  top->SetAlign(TAlign::alTop);
  bottom->SetAlign(TAlign::alBottom);
  left->SetAlign(TAlign::alLeft);
  client->SetAlign(TAlign::alClient);
  show(f);
  struct Case {
    TControl* c;
    TRect want;
  };
  auto check = [&](std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(c.c->BoundsRect(), c.want) << StringToUtf8(c.c->Name());
  };
  // On a 300×200 client area, alTop takes rows 0..30 and alBottom takes 180..200. alLeft then gets
  // 40 columns between them, and alClient fills the rest.
  check({{top, {0, 0, 300, 30}}, {bottom, {0, 180, 300, 200}}, {left, {0, 30, 40, 180}}, {client, {40, 30, 300, 180}}});
  f->SetClientWidth(400);
  f->SetClientHeight(250);
  check({{top, {0, 0, 400, 30}}, {bottom, {0, 230, 400, 250}}, {left, {0, 30, 40, 230}}, {client, {40, 30, 400, 230}}});
  top->SetVisible(false);
  // With the top control hidden, its 30 rows go back to the left and client controls.
  check({{left, {0, 0, 40, 230}}, {client, {40, 0, 400, 230}}});
}

TEST_F(WindowsTest, AWindowTakenOutToTheDesktopStaysWhereItWasOnTheScreen) {
  TForm* f = newForm(300, 200);
  TProbe* panel = Place<TProbe>(f, 0, 0, 200, 150);
  TProbe* inner = Place<TProbe>(panel, 30, 40, 60, 20);
  show(f);
  RECT was{};
  GetWindowRect(inner->Handle(), &was);
  // SetParent returns the previous parent's handle, here the panel's.
  ASSERT_EQ(::SetParent(inner->Handle(), 0), panel->Handle());
  RECT now{};
  GetWindowRect(inner->Handle(), &now);
  // The inner control stays at the screen place it had inside the panel, 30,40 from the panel's
  // corner.
  EXPECT_EQ(now.Left, was.Left);
  EXPECT_EQ(now.Top, was.Top);
  EXPECT_EQ(now.Right - now.Left, 60);
  pump();
  // The middle of the old rectangle is tested, so the point lies well inside the moved window.
  POINT middle{(was.Left + was.Right) / 2, (was.Top + was.Bottom) / 2};
  EXPECT_EQ(WindowFromPoint(middle), inner->Handle()) << "shown there";
}

TEST_F(WindowsTest, PopupTakenOutOfItsFormFloatsAtScreenPlacesWithoutTakingTheFocus) {
  TForm* f = newForm(300, 200);
  TProbe* edit = Place<TProbe>(f, 10, 10, 100, 20);
  TProbe* list = Place<TProbe>(f, 10, 30, 100, 80);
  show(f);
  edit->SetFocus();
  // The drop-down's window leaves the form but the control keeps its parent.
  ::SetParent(list->Handle(), 0);
  EXPECT_EQ(list->Parent(), f);
  // The point on screen just under the 20-pixel-high edit is where the list should drop down.
  TPoint below = edit->ClientToScreen({0, 20});
  // SWP_NOACTIVATE keeps the form active even though the list is now a top-level window.
  SetWindowPos(list->Handle(), HWND_TOPMOST, below.X, below.Y, 100, 80, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  pump();
  RECT r;
  GetWindowRect(list->Handle(), &r);
  EXPECT_EQ(r.Left, below.X);
  EXPECT_EQ(r.Top, below.Y);
  EXPECT_TRUE(ui::WindowSurface(list->Handle()).Width() > 0);  // its own back-end window
  list->Log.clear();
  click(list);
  EXPECT_EQ(GetActiveWindow(), f->Handle());
  EXPECT_NE(std::find(list->Log.begin(), list->Log.end(), "Down 50,40"), list->Log.end());
  // A click elsewhere is seen by a mouse hook before anyone else (the way
  // drop-downs notice it and close).
  static std::vector<HWND>* seen = nullptr;
  std::vector<HWND> clicks;
  seen = &clicks;
  HHOOK hook = SetWindowsHookExW(
      WH_MOUSE,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        if (code == HC_ACTION && w == WM_LBUTTONDOWN) seen->push_back(reinterpret_cast<MOUSEHOOKSTRUCT*>(l)->hwnd);
        return CallNextHookEx(0, code, w, l);
      },
      0, GetCurrentThreadId());
  click(f, {});
  // The hook is removed while clicks is still in scope, so seen never points at a vector that no
  // longer exists.
  UnhookWindowsHookEx(hook);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], f->Handle());
}

TEST_F(WindowsTest, BottomRightGripSizesAPopup) {
  class TGripped : public TProbe {
   public:
    explicit TGripped(TComponent* o) : TProbe(o) {}

   protected:
    void WndProc(TMessage& m) override {
      // Within the 10 pixels at the bottom-right corner, the probe reports the sizing grip instead
      // of its client area.
      if (m.Msg == WM_NCHITTEST) {
        POINT p = m.Point();
        ::ScreenToClient(Handle(), &p);
        if (p.X >= Width() - 10 && p.Y >= Height() - 10) {
          m.Result = HTBOTTOMRIGHT;
          return;
        }
      }
      TProbe::WndProc(m);
    }
  };
  TForm* f = newForm(300, 200);
  auto* g = Create<TGripped>(f);
  g->SetBounds(10, 10, 100, 80);
  g->SetParent(f);
  show(f);
  // The drag adds 40 across and 20 down, turning 100×80 into 140×100.
  drag(g, {95, 75}, {135, 95});
  EXPECT_EQ(g->Width(), 140);
  EXPECT_EQ(g->Height(), 100);
}

TEST_F(WindowsTest, WindowRegionsAndLayeredAlpha) {
  TForm* f = newForm(200, 100);
  f->SetColor(clWhite);
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 60);
  show(f);
  SetWindowRgn(p->Handle(), CreateEllipticRgn(0, 0, 60, 60), TRUE);
  pump();
  // Form point 11,11 is probe point 1,1, which lies outside the 60×60 ellipse, so the form's white
  // shows there. Point 40,40 is the probe's centre.
  EXPECT_EQ(pixel(f, 11, 11), RGB(255, 255, 255));  // the corner is outside the region
  EXPECT_EQ(pixel(f, 40, 40), RGB(0, 128, 255));
  // A click outside the region goes to the form.
  MessageSpy spy(f);
  clickAt(f, {11, 11});
  EXPECT_EQ(spy.Only({WM_LBUTTONDOWN}).size(), 1u);
  // The value is set before blending is switched on, so the window is made layered with an alpha
  // of 128.
  f->SetAlphaBlendValue(128);
  f->SetAlphaBlend(true);
  BYTE alpha = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(f->Handle(), nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(headless().WindowInfo(f->Handle())->Alpha, 128);
}

TEST_F(WindowsTest, ActionsDriveTheirControlsAndShortcuts) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 30);
  auto* list = Create<TActionList>(f);
  auto* a = Create<TAction>(f);
  a->SetActionList(list);
  // Deriving from TObject lets a TNotifyEvent point to Execute.
  struct TRun : TObject {
    int runs = 0;
    void Execute(TObject*) { ++runs; }
  } run;
  a->SetCaption(u"Save");
  a->SetHint(u"Save it");
  a->SetShortCut(ShortCut('S', {ssCtrl}));
  a->SetOnExecute(TNotifyEvent(&run, &TRun::Execute));
  p->SetAction(a);
  EXPECT_EQ(p->Caption(), u"Save");
  EXPECT_EQ(p->Hint(), u"Save it");
  show(f);
  click(p);
  EXPECT_EQ(run.runs, 1);
  // Linked properties follow the action; a hand-set caption is no longer linked.
  a->SetEnabled(false);
  EXPECT_FALSE(p->Enabled());
  a->SetEnabled(true);
  p->SetCaption(u"Keep");
  a->SetCaption(u"Store");
  EXPECT_EQ(p->Caption(), u"Keep");
  EXPECT_FALSE(p->ActionLink()->IsCaptionLinked());
  EXPECT_TRUE(p->ActionLink()->IsHintLinked());
  // The shortcut runs the action from any focused control of the form.
  p->SetFocus();
  key('S', {ssCtrl});
  EXPECT_EQ(run.runs, 2);
  a->SetEnabled(false);
  key('S', {ssCtrl});
  EXPECT_EQ(run.runs, 2);
  // Freeing the action unlinks it.
  a->Free();
  // After Free, the control holds no pointer to the action.
  EXPECT_EQ(p->Action(), nullptr);
}

TEST_F(WindowsTest, RecreatingAWindowKeepsTextBoundsAndChildren) {
  TForm* f = newForm();
  TBox* box = Place<TBox>(f, 10, 10, 150, 100);
  TProbe* child = Place<TProbe>(box, 5, 5, 40, 20);
  show(f);
  box->SetCaption(u"kept");
  HWND before = box->Handle();
  HWND childBefore = child->Handle();
  // Recreation destroys the old window and its child windows, then rebuilds both from the
  // controls' stored state.
  box->RecreateWnd();
  pump();
  EXPECT_NE(box->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_FALSE(IsWindow(childBefore));
  EXPECT_EQ(box->Caption(), u"kept");
  EXPECT_EQ(GetWindowTextOf(box->Handle()), u"kept");
  // The child keeps its place relative to the box: 5,5 with a size of 40×20.
  EXPECT_EQ(child->BoundsRect(), (TRect{5, 5, 45, 25}));
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  EXPECT_EQ(GetParent(child->Handle()), box->Handle());
}

}  // namespace

namespace {
class ShellTest : public UiFixture {};

TEST_F(ShellTest, OpenedDocumentsAreRecordedHeadlessAndOptionLikeTargetsRefused) {
  // ShellExecute results above 32 mean success. A target starting with '-' is refused and is not
  // recorded, so only the URL appears.
  EXPECT_GT(ShellExecute(0, u"open", u"http://example.com/a b", u"", u"", SW_SHOWNORMAL), 32u);
  EXPECT_LE(ShellExecute(0, u"open", u"-rf", u"", u"", SW_SHOWNORMAL), 32u);
  ASSERT_EQ(headless().OpenedDocuments().size(), 1u);
  EXPECT_EQ(headless().OpenedDocuments()[0], u"http://example.com/a b");
}
}  // namespace

namespace {
class ScrollBoxTest : public UiFixture {};

TEST_F(ScrollBoxTest, AutoScrollRangeFollowsChildrenAndScrollingMovesThem) {
  TForm* f = newForm(300, 300);
  auto* box = Create<TScrollBox>(f);
  box->SetBounds(10, 10, 200, 150);
  box->SetParent(f);
  TProbe* near = Place<TProbe>(box, 20, 10, 50, 30);  // first in tab order: it gets the focus
  TProbe* far = Place<TProbe>(box, 20, 400, 50, 30);
  show(f);
  EXPECT_EQ(f->ActiveControl(), near);
  // The range ends at the lowest child's bottom edge: 400 + 30 = 430.
  EXPECT_EQ(box->VertScrollBar()->Range(), 430);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
  // A line down moves every child up by the increment.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  // One line down moves every child 8 pixels up and sets the position to 8.
  EXPECT_EQ(near->Top(), 10 - 8);
  EXPECT_EQ(far->Top(), 400 - 8);
  EXPECT_EQ(GetScrollPos(box->Handle(), SB_VERT), 8);
  // Bringing a child into view scrolls just enough.
  box->ScrollInView(far);
  // Bringing the far child into view aligns its bottom edge with the client area's bottom edge, so
  // the position is 430 minus the client height.
  EXPECT_EQ(far->Top() + far->Height(), box->ClientHeight());
  EXPECT_EQ(box->VertScrollBar()->Position(), 430 - box->ClientHeight());
  // The position never goes past the end.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  // SB_BOTTOM followed by a page down leaves the position at the end, 430 minus the client height.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), 430 - box->ClientHeight());
  // The far child is painted in its new place after the scroll.
  EXPECT_EQ(pixel(far, 2, 2), RGB(0, 128, 255));
}
}  // namespace

namespace {
class HitTestTest : public UiFixture {};

TEST_F(HitTestTest, PointsFindTheDeepestEnabledVisibleWindowAndTopmostForms) {
  TForm* f = newForm();
  TBox* box = Place<TBox>(f, 10, 10, 100, 100);
  TProbe* p = Place<TProbe>(box, 10, 10, 50, 50);
  TSwatch* s = Place<TSwatch>(f, 150, 10, 20, 20);
  show(f);
  TPoint inP = p->ClientToScreen({5, 5});
  TPoint inS = s->ClientToScreen({5, 5});
  struct Case {
    bool enabled, visible;
    HWND want;
  };
  const Case cases[] = {
      {true, true, p->Handle()},
      {false, true, box->Handle()},  // a disabled child leaves the point to its parent
      {true, false, box->Handle()},
  };
  for (const Case& c : cases) {
    p->SetEnabled(c.enabled);
    p->SetVisible(c.visible);
    EXPECT_EQ(WindowFromPoint({inP.X, inP.Y}), c.want) << c.enabled << c.visible;
  }
  // A graphic control is no window: its parent answers, ControlAtPos names it.
  EXPECT_EQ(WindowFromPoint({inS.X, inS.Y}), f->Handle());
  // 155,15 lies inside the swatch at 150,10 (size 20×20). At 15,15 only the windowed box is found,
  // and only when the third argument lets windowed controls count.
  EXPECT_EQ(f->ControlAtPos({155, 15}, false), s);
  EXPECT_EQ(f->ControlAtPos({15, 15}, false), nullptr);
  EXPECT_EQ(f->ControlAtPos({15, 15}, false, true), box);
  // A point off every monitor finds no window.
  EXPECT_EQ(WindowFromPoint({5000, 5000}), 0u);

  // A stay-on-top form stays above a normal one shown and activated later.
  TForm* top = newForm(200, 200);
  top->SetFormStyle(TFormStyle::fsStayOnTop);
  top->SetBounds(0, 0, 220, 220);
  show(top);
  TForm* normal = newForm(200, 200);
  normal->SetBounds(50, 50, 220, 220);
  show(normal);
  EXPECT_EQ(GetActiveWindow(), normal->Handle());
  TPoint both = normal->ClientToScreen({5, 5});
  // The point lies inside both forms; the stay-on-top form wins even though the other form is
  // active.
  EXPECT_EQ(WindowFromPoint({both.X, both.Y}), top->Handle());
  top->SetFormStyle(TFormStyle::fsNormal);
  normal->BringToFront();
  EXPECT_EQ(WindowFromPoint({both.X, both.Y}), normal->Handle());
}

struct TResizeCount : TObject {
  int n = 0;
  void Resize(TObject*) { ++n; }
};

TEST_F(HitTestTest, ConstraintsClampBoundsAndOnlyASizeChangeIsAResize) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  p->Constraints()->SetMaxWidth(40);
  // The new maximum width shrinks 50 to 40 at once; the minimum height below raises 50 to 60.
  EXPECT_EQ(p->Width(), 40);  // applied at once
  p->Constraints()->SetMinHeight(60);
  EXPECT_EQ(p->Height(), 60);
  p->SetBounds(0, 0, 100, 10);
  // A request for 100×10 is clamped to 40×60.
  EXPECT_EQ(p->BoundsRect(), (TRect{0, 0, 40, 60}));
  f->Constraints()->SetMinWidth(200);
  f->SetWidth(50);
  EXPECT_EQ(f->Width(), 200);

  TResizeCount count;
  f->OnResize = TNotifyEvent(&count, &TResizeCount::Resize);
  show(f);
  int before = count.n;
  // A width change fires OnResize once; the move below changes only the position and fires
  // nothing.
  f->SetWidth(f->Width() + 10);
  EXPECT_EQ(count.n, before + 1);
  f->SetLeft(f->Left() + 10);
  EXPECT_EQ(count.n, before + 1);
}

TEST_F(HitTestTest, ScreenMonitorWorkAreaCursorAndBeepsOfTheVirtualScreen) {
  TMonitor* m = Screen->MonitorFromPoint({100, 100});
  ASSERT_NE(m, nullptr);
  // The virtual screen has one 1920×1080 monitor at the origin.
  EXPECT_EQ(m->BoundsRect(), (TRect{0, 0, 1920, 1080}));
  EXPECT_EQ(Screen->WorkAreaRect(), m->WorkareaRect());
  EXPECT_LT(Screen->WorkAreaRect().Bottom, 1080);  // the task bar's strip is not work area
  RECT wa;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(TRect(wa), Screen->WorkAreaRect());
  // With dmDesktop, an off-screen point finds no monitor; by default the primary monitor answers.
  EXPECT_EQ(Screen->MonitorFromPoint({5000, 5000}, TDefaultMonitor::dmDesktop), nullptr);
  EXPECT_EQ(Screen->MonitorFromPoint({5000, 5000}), Screen->PrimaryMonitor());

  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  show(f);
  mouseMove(p, {7, 8});
  EXPECT_EQ(Mouse->CursorPos(), p->ClientToScreen({7, 8}));

  MessageBeep(MB_ICONHAND);
  ASSERT_EQ(headless().Beeps().size(), 1u);
  EXPECT_EQ(headless().Beeps()[0], static_cast<UINT>(MB_ICONHAND));
}

TEST_F(HitTestTest, ScreenDensityIsSettableAndANewScreenStartsAt96) {
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  Screen->SetPixelsPerInch(120);
  EXPECT_EQ(Screen->PixelsPerInch(), 120);
  // Resetting the application makes a new screen, which starts again at 96.
  ResetApplication();
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
}
// The non-client metrics: the fonts are the one menus draw with, the sizes
// the system metrics; a record whose size is not set is refused.
TEST_F(HitTestTest, TheNonClientMetricsGiveTheMenusFontAndNeedTheRecordsSize) {
  NONCLIENTMETRICSW m{};
  // A record whose cbSize is 0 is refused, and so is a null pointer.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &m, 0)) << "cbSize not set";
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
  m.cbSize = sizeof(m);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0));
  LOGFONTW menus{};
  // GetObjectW returns the number of bytes it wrote, which must fill the whole LOGFONTW.
  ASSERT_EQ(GetObjectW(ui::GuiFont(), sizeof(menus), &menus), static_cast<int>(sizeof(menus)));
  for (const LOGFONTW* f : {&m.lfMenuFont, &m.lfStatusFont, &m.lfMessageFont, &m.lfCaptionFont}) {
    EXPECT_EQ(String(f->lfFaceName), String(menus.lfFaceName));
    EXPECT_EQ(f->lfHeight, menus.lfHeight);
  }
  // The face name must not be empty, so the comparison above cannot pass on two empty names.
  EXPECT_NE(m.lfMenuFont.lfFaceName[0], 0);
  EXPECT_EQ(m.iMenuHeight, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(m.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
}
}  // namespace
