// Mouse: hit testing (graphic children through their parent, disabled
// children), double clicks on the clock, capture and its loss, the wheel
// route, mouse enter and leave, and the cursor (the busy cursor's scope on
// every way out of the work).
#include <functional>
#include <optional>

#include "UiTestControls.h"
#include "tests/support_ui/TestCursor.h"

namespace {

class MouseTest : public UiFixture {
 protected:
  TForm* f = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    f = newForm(300, 200);
  }
};

TEST_F(MouseTest, GraphicChildGetsTheMouseThroughItsParentAndClicks) {
  TBox* box = Place<TBox>(f, 10, 10, 200, 150);
  TSwatch* s = Place<TSwatch>(box, 20, 20, 30, 30);
  show(f);
  click(s);
  EXPECT_EQ(s->Clicks, 1);
  // Releasing outside the control after pressing on it is no click.
  mouseDown(s, {5, 5});
  mouseUp(box, {150, 120});
  EXPECT_EQ(s->Clicks, 1);
  EXPECT_EQ(FindDragTarget(s->ClientToScreen({1, 1}), false), s);
}

TEST_F(MouseTest, DisabledChildLeavesTheClickToItsParent) {
  TBox* box = Place<TBox>(f, 10, 10, 200, 150);
  TProbe* inner = Place<TProbe>(box, 20, 20, 60, 30);
  MessageSpy boxSpy(box);
  show(f);
  inner->SetEnabled(false);
  inner->Log.clear();
  click(inner);
  EXPECT_TRUE(inner->Log.empty());
  EXPECT_EQ(boxSpy.Only({WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(MouseTest, DoubleClicksAreMadeOnTheClock) {
  TProbe* p = Place<TProbe>(f, 10, 10, 100, 50);
  show(f);
  struct Case {
    UInt64 gap;
    bool dbl;
  };
  for (const Case c : {Case{100, true}, Case{499, true}, Case{600, false}}) {
    advance(1000);  // forget earlier clicks
    p->Log.clear();
    clickAt(p, {5, 5});
    advance(c.gap);
    clickAt(p, {6, 6});
    bool sawDbl = std::find(p->Log.begin(), p->Log.end(), "DblDown 6,6") != p->Log.end();
    EXPECT_EQ(sawDbl, c.dbl) << c.gap;
  }
  // A third quick click is a plain one again.
  advance(1000);
  p->Log.clear();
  doubleClick(p, {5, 5});
  clickAt(p, {5, 5});
  EXPECT_EQ(p->Log, (std::vector<std::string>{"Down 5,5", "Up 5,5", "DblDown 5,5", "Up 5,5", "Down 5,5", "Up 5,5"}));
}

TEST_F(MouseTest, CaptureKeepsTheMouseAndItsLossIsTold) {
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  TProbe* q = Place<TProbe>(f, 100, 10, 50, 50);
  show(f);
  mouseDown(p, {5, 5});
  EXPECT_EQ(GetCapture(), p->Handle());
  p->Log.clear();
  mouseMove(q, {10, 10});
  mouseUp(q, {10, 10});
  // Both went to the captured control, in its coordinates.
  EXPECT_EQ(p->Log.back(), "Up 100,10");
  EXPECT_EQ(GetCapture(), 0u);
  // Another window taking the capture tells the loser twice.
  SetCapture(p->Handle());
  MessageSpy spy(p);
  SetCapture(q->Handle());
  EXPECT_EQ(spy.Only({WM_CANCELMODE, WM_CAPTURECHANGED}), (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED}));
  ReleaseCapture();
}

TEST_F(MouseTest, CaptureLostEndsADragLoop) {
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  TProbe* thief = Place<TProbe>(f, 100, 10, 50, 50);
  show(f);
  // A drag loop in the style of the grids: runs while the capture lasts.
  bool ended = false;
  whenIdle({[&] { SetCapture(thief->Handle()); }});
  SetCapture(p->Handle());
  MSG m;
  while (GetCapture() == p->Handle()) {
    if (!GetMessageW(&m, 0, 0, 0)) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  ended = true;
  EXPECT_TRUE(ended);
  EXPECT_EQ(GetCapture(), thief->Handle());
  ReleaseCapture();
}

TEST_F(MouseTest, WheelGoesToTheFocusThenUpTheParents) {
  TBox* box = Place<TBox>(f, 10, 10, 200, 150);
  TProbe* p = Place<TProbe>(box, 10, 10, 50, 50);
  TProbe* other = Place<TProbe>(f, 220, 10, 50, 50);
  show(f);
  p->SetFocus();
  struct TWheel : TObject {
    std::vector<std::string> log;
    bool handleAtBox = false;
    void Probe(TObject*, TShiftState, Integer d, TPoint, bool&) { log.push_back("probe " + std::to_string(d)); }
    void Box(TObject*, TShiftState, Integer d, TPoint, bool& h) {
      log.push_back("box " + std::to_string(d));
      h = handleAtBox;
    }
    void Form(TObject*, TShiftState, Integer d, TPoint, bool&) { log.push_back("form " + std::to_string(d)); }
    void Down(TObject*, TShiftState, TPoint, bool&) { log.push_back("down"); }
  } w;
  p->OnMouseWheel = TMouseWheelEvent(&w, &TWheel::Probe);
  box->OnMouseWheel = TMouseWheelEvent(&w, &TWheel::Box);
  f->OnMouseWheel = TMouseWheelEvent(&w, &TWheel::Form);
  w.handleAtBox = true;
  wheel(other, -1);  // the pointer elsewhere: still the focused control
  EXPECT_EQ(w.log, (std::vector<std::string>{"probe -120", "box -120"}));
  w.log.clear();
  w.handleAtBox = false;
  p->OnMouseWheelDown = TMouseWheelUpDownEvent(&w, &TWheel::Down);
  wheel(other, -1);
  EXPECT_EQ(w.log.front(), "probe -120");
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "down"), w.log.end());
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "form -120"), w.log.end());
}

TEST_F(MouseTest, EnterAndLeaveFollowThePointer) {
  TProbe* a = Place<TProbe>(f, 10, 10, 50, 50);
  TSwatch* s = Place<TSwatch>(f, 100, 10, 30, 30);
  show(f);
  std::vector<std::string> log;
  struct TLog : TObject {
    std::vector<std::string>* l;
    void EnterA(TObject*) { l->push_back("enter a"); }
    void LeaveA(TObject*) { l->push_back("leave a"); }
    void EnterS(TObject*) { l->push_back("enter s"); }
    void LeaveS(TObject*) { l->push_back("leave s"); }
  } h;
  h.l = &log;
  a->OnMouseEnter = TNotifyEvent(&h, &TLog::EnterA);
  a->OnMouseLeave = TNotifyEvent(&h, &TLog::LeaveA);
  s->OnMouseEnter = TNotifyEvent(&h, &TLog::EnterS);
  s->OnMouseLeave = TNotifyEvent(&h, &TLog::LeaveS);
  mouseMove(a, {5, 5});
  mouseMove(a, {6, 6});
  mouseMove(s, {5, 5});
  mouseMove(f, {250, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter s", "leave s"}));
}

TEST_F(MouseTest, ScreenCursorComesFirstThenTheControlsCursor) {
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  p->SetCursor(crHandPoint);
  show(f);
  mouseMove(p, {5, 5});
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_HAND");
  Screen->SetCursor(crHourGlass);
  mouseMove(p, {6, 6});
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_WAIT");
  Screen->SetCursor(crDefault);
  mouseMove(f, {200, 150});
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_ARROW");
}

// A cursor of the program's own, put in Screen->Cursors and given to a
// control, is what the back end shows over it, its hot spot kept.
TEST_F(MouseTest, ACustomCursorInTheScreensListShowsOverItsControlWithItsHotSpot) {
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  const HCURSOR own = testcursor::MakeCursor(3, 20);
  ASSERT_NE(own, 0u);
  Screen->SetCursors(54, own);
  EXPECT_EQ(Screen->Cursors(54), own);
  p->SetCursor(54);
  show(f);
  mouseMove(p, {5, 5});
  EXPECT_EQ(GetCursor(), own);
  EXPECT_EQ(headless().Cursor(), own);
  ICONINFO ii;
  ASSERT_TRUE(GetIconInfo(headless().Cursor(), &ii));
  EXPECT_FALSE(ii.fIcon);
  EXPECT_EQ(ii.xHotspot, 3u);
  EXPECT_EQ(ii.yHotspot, 20u);
  DeleteObject(ii.hbmMask);
  DeleteObject(ii.hbmColor);
  mouseMove(f, {200, 150});
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_ARROW");
}

// A control without a window of its own: its window's parent chooses the
// cursor by what lies under the pointer, which must be where the move went.
TEST_F(MouseTest, ACustomCursorOfAWindowlessControlShowsOnTheFirstMoveOverIt) {
  TSwatch* s = Place<TSwatch>(f, 100, 100, 40, 40);
  const HCURSOR own = testcursor::MakeCursor(1, 30);
  ASSERT_NE(own, 0u);
  Screen->SetCursors(54, own);
  s->SetCursor(54);
  show(f);
  mouseMove(f, {10, 10});
  ASSERT_NE(headless().Cursor(), own);
  mouseMove(s, {5, 5});
  EXPECT_EQ(headless().Cursor(), own);
  mouseMove(f, {10, 10});
  EXPECT_NE(headless().Cursor(), own);
}

TEST_F(MouseTest, NewCursorShowsAtOnceUnderThePointerAndOnlyThere) {
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 50);
  TProbe* other = Place<TProbe>(f, 100, 10, 50, 50);
  show(f);
  mouseMove(p, {5, 5});
  ASSERT_EQ(CursorName(GetCursor()), u"IDC_ARROW");
  // No move follows: the control under the pointer shows its new cursor.
  p->SetCursor(crHandPoint);
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_HAND");
  other->SetCursor(crHourGlass);
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_HAND");
  p->SetCursor(crDefault);
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_ARROW");
  // A control holding the capture keeps the cursor it has.
  SetCapture(other->Handle());
  p->SetCursor(crHandPoint);
  EXPECT_EQ(CursorName(GetCursor()), u"IDC_ARROW");
  ReleaseCapture();
}

TEST_F(MouseTest, ANewBackEndIsToldTheCursorInForce) {
  // The layer passes a cursor on only when it changes, so a back end that
  // comes later must be given the one already set.
  DropAllWindows();
  ::SetCursor(LoadCursor(0, IDC_HAND));
  ui::SetBackend(ui::MakeHeadlessBackend());
  EXPECT_EQ(CursorName(headless().Cursor()), u"IDC_HAND");
  ::SetCursor(LoadCursor(0, IDC_ARROW));
}

TEST_F(MouseTest, TheBusyCursorGivesBackTheEarlierCursorOnEveryWayOut) {
  struct Case {
    const char* Label;
    std::function<void(TBusyCursor&)> Work;
    TCursor After;  // the screen's cursor once the scope is left
    std::optional<TCursor> RestoreTo = std::nullopt;  // given to the busy cursor
  } cases[] = {
      {"the work returns", [](TBusyCursor&) {}, crCross},
      {"the work raises", [](TBusyCursor&) { throw Exception(u"the import failed"); }, crCross},
      {"the work raises what is no Exception", [](TBusyCursor&) { throw 42; }, crCross},
      // Given back early (before a message box), the end of the scope
      // leaves what came after alone.
      {"the cursor is given back early",
       [](TBusyCursor& busy) {
         busy.Restore();
         EXPECT_EQ(Screen->Cursor(), crCross);
         Screen->SetCursor(crDrag);
       },
       crDrag},
      // Told the cursor to end on, it ends on that one instead.
      {"the work returns, ending on the given cursor", [](TBusyCursor&) {}, crDefault, crDefault},
      {"the work raises, ending on the given cursor", [](TBusyCursor&) { throw Exception(u"the link failed"); },
       crDefault, crDefault},
      {"the cursor is given back early, as given",
       [](TBusyCursor& busy) {
         busy.Restore();
         EXPECT_EQ(Screen->Cursor(), crHandPoint);
       },
       crHandPoint, crHandPoint},
  };
  show(f);
  for (const auto& c : cases) {
    Screen->SetCursor(crCross);
    try {
      std::optional<TBusyCursor> made;
      if (c.RestoreTo) made.emplace(*c.RestoreTo);
      else made.emplace();
      TBusyCursor& busy = *made;
      EXPECT_EQ(Screen->Cursor(), crHourGlass) << c.Label;
      mouseMove(f, {100, 100});
      EXPECT_EQ(CursorName(GetCursor()), u"IDC_WAIT") << c.Label;
      c.Work(busy);
    } catch (...) {
    }
    EXPECT_EQ(Screen->Cursor(), c.After) << c.Label;
  }
  Screen->SetCursor(crDefault);
}

}  // namespace
