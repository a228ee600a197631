// The track icon: its picture from the library's resources, and the modal
// drag that moves it within its limits.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "source/windows/foundation/qxTrackIcon.h"

namespace {

// Counts the end-of-drag reports and their sender.
struct TEndDrags : TObject {
  Integer Count = 0;
  TObject* Sender = nullptr;
  void On(TObject* S) {
    ++Count;
    Sender = S;
  }
};

class QxTrackIconTest : public QxFixture {
 protected:
  TqxTrackIcon* marker(Integer left = 100) {
    form = newForm(400, 100);
    auto* t = new TqxTrackIcon(form);
    t->SetParent(form);
    t->SetBitmapName(u"QXLEFT");
    t->SetLeft(left);
    t->SetTop(20);
    show(form);
    return t;
  }
  TForm* form = nullptr;
};

TEST_F(QxTrackIconTest, TheBitmapNameLoadsTheResourceAndSizesTheMarker) {
  TqxTrackIcon* t = marker();
  TBitmap expected;
  expected.LoadFromResourceName(HInstance, u"QXLEFT");
  EXPECT_EQ(t->Width(), expected.Width());
  EXPECT_EQ(t->Height(), expected.Height());
  // The arrow's dark edge is drawn; its white background (the colour of the
  // bottom-left pixel) lets the form show through.
  pump();
  EXPECT_EQ(pixel(form, t->Left() + 7, t->Top() + 2), COLORREF(0x00602800));
  EXPECT_EQ(pixel(form, t->Left() + 1, t->Top() + 1), pixel(form, t->Left() - 5, t->Top() + 1));
  EXPECT_THROW(t->SetBitmapName(u"NO_SUCH_MARKER"), EResNotFound);
  EXPECT_EQ(t->BitmapName(), u"NO_SUCH_MARKER");
  EXPECT_EQ(t->Width(), expected.Width()) << "the marker keeps its picture and size";
}

TEST_F(QxTrackIconTest, ADragMovesTheMarkerWithinItsLimitsAndReportsOnlyARealDrag) {
  struct Case {
    const char* Name;
    Integer Min, Max;
    Integer Dx;  // the pointer's move from the press (0: no move)
    Integer Left;
    bool Reported;
  } cases[] = {
      {"free to the left", 0, 0, -90, 10, true},          {"stopped at the lower limit", 20, 300, -90, 20, true},
      {"free to the right", 0, 0, 150, 250, true},        {"stopped at the upper limit", 20, 200, 150, 200, true},
      {"a press without a move", 20, 300, 0, 100, false},
  };
  for (const Case& c : cases) {
    TqxTrackIcon* t = marker(100);
    t->SetMinValue(c.Min);
    t->SetMaxValue(c.Max);
    TEndDrags ends;
    t->OnEndDrag = TNotifyEvent(&ends, &TEndDrags::On);
    // The press point in the form, and the moves while the drag loop waits.
    const TPoint press{t->Left() + 2, t->Top() + 2};
    const TPoint to{press.X + c.Dx, press.Y};
    whenIdle({[&] {
                mouseMove(form, {press.X + c.Dx / 2, press.Y});
              },
              [&] { mouseMove(form, to); }, [&] { mouseUp(form, to); }});
    mouseDown(form, press);
    pump();
    EXPECT_EQ(t->Left(), c.Left) << c.Name;
    EXPECT_EQ(ends.Count, c.Reported ? 1 : 0) << c.Name;
    if (c.Reported) {
      EXPECT_EQ(ends.Sender, t) << c.Name;
    }
    EXPECT_EQ(GetCapture(), HWND(0)) << c.Name << ": the capture ends with the drag";
    delete form;
    form = nullptr;
  }
}

TEST_F(QxTrackIconTest, AQuitMessageEndsTheDragAndIsPostedAgain) {
  TqxTrackIcon* t = marker(100);
  whenIdle({[&] { PostQuitMessage(3); }});
  mouseDown(form, {t->Left() + 2, t->Top() + 2});
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_TRUE(Application->Terminated()) << "the quit reached the application's loop after the drag";
  EXPECT_EQ(t->Left(), 100);
}

}  // namespace
