// The time picker's clock on a real X server: opened by a real click on the
// drop button, a real click on the dial sets the hour, and the hand glides
// there under real time, the server showing it at its new place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "EditorsGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class ClockGtkTest : public EditorsGtkFixture {};

Word HourOf(TDateTime t) {
  Word h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  return h;
}

// The hours the clock shows, read before each message the loop takes: one
// round of the loop may hold several animation steps when the machine is
// slow, so reading between rounds would miss the hours in between.
struct THourLog : TObject {
  explicit THourLog(TVynWatch* W) : Watch(W) {}
  void Seen(TMsg&, bool&) { Note(); }
  void Note() {
    const Word h = HourOf(Watch->Time());
    if (Hours.empty() || Hours.back() != h) Hours.push_back(h);
  }
  TVynWatch* Watch;
  std::vector<Word> Hours;
};

TEST_F(ClockGtkTest, AClickOnTheDialMovesTheHourHandThereUnderRealTime) {
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 420, 320);
  auto* p = new TVynTimePickerDropDown(form);
  p->SetParent(form);
  p->SetBounds(20, 20, 200, 21);
  p->SetTime(EncodeTime(9, 0, 0, 0));
  p->WatchAppearance()->SetHourPointer(0x0000FF);
  p->WatchAppearance()->SetHourPointerShadow(clNone);
  p->WatchAppearance()->SetMinutePointer(0xFF0000);
  showAndWait(form);
  pumpWithin([] { return false; }, 300);
  TDropDownEditButton* b = nullptr;
  for (Integer i = 0; i < p->ControlCount(); ++i)
    if (auto* e = DynCast<TDropDownEditButton>(p->Controls(i))) b = e;
  ASSERT_NE(b, nullptr);
  clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  TVynWatch* w = p->Watch();
  ASSERT_NE(w, nullptr);
  const TPoint c = w->GetCenter();
  const Integer R = static_cast<Integer>(w->GetRadius());
  const TPoint atNine{c.X - R * 3 / 10, c.Y}, atThree{c.X + R * 3 / 10, c.Y};
  ASSERT_TRUE(pumpWithin([&] { return serverPixel(w, atNine) == 0xFF0000; }, 5000)) << "the hand at 9 o'clock";
  // A click at 3 o'clock: the hand glides through the hours between.
  clickAt(w->ClientToScreen(TPoint{c.X + R / 2, c.Y}));
  EXPECT_TRUE(w->Animating());
  THourLog log(w);
  log.Note();
  Application->OnMessage = TMessageEvent(&log, &THourLog::Seen);
  const bool arrived = pumpWithin([&] { return !w->Animating(); }, 5000);
  Application->OnMessage = TMessageEvent();
  ASSERT_TRUE(arrived);
  log.Note();
  EXPECT_EQ(HourOf(w->Time()), 3);
  EXPECT_GT(log.Hours.size(), 2u) << "moved in steps";
  EXPECT_TRUE(pumpWithin([&] { return serverPixel(w, atThree) == 0xFF0000; }, 5000)) << "the hand at 3 o'clock";
  EXPECT_NE(serverPixel(w, atNine), 0xFF0000u);
  // The edit follows the clock at once.
  EXPECT_EQ(HourOf(p->Time()), 3);
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gtktest::WriteServerPicture(p->DropDownForm(), Utf8ToString(std::string(dir) + "/clock-open-gtk.png"));
  x.Key(0xff1b);  // Escape
  EXPECT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(HourOf(p->Time()), 9);
}

}  // namespace
