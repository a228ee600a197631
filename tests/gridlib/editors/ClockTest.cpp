// The analogue clock: points on the dial, clicks, the hand animation on the
// virtual clock, live mode, the marks and numbers and hands on the recording
// DC, the style table and the refused values.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"

namespace {

// The clock with its drawing steps opened and its face drawings counted.
class TTestWatch : public TVynWatch {
 public:
  explicit TTestWatch(TComponent* AOwner) : TVynWatch(AOwner) {}
  using TVynWatch::DrawPointers;
  using TVynWatch::PaintFace;
  // Counts every call of DrawFace, so a test can compare it before and after a hand change to tell
  // a redrawn face from a reused one.
  Integer Faces = 0;

 protected:
  // The count goes up and then the real face is still drawn, so recordings and pixel checks see
  // the normal clock.
  void DrawFace(TGPGraphics* Graphics) override {
    ++Faces;
    TVynWatch::DrawFace(Graphics);
  }
};

// Builds a time-only value with zero milliseconds; the seconds default to zero.
TDateTime T(Word h, Word m, Word s = 0) { return EncodeTime(h, m, s, 0); }

// Hour and minute with no zero padding, so 3:09 reads "3:9" and midnight "0:0"; seconds and
// milliseconds are dropped.
std::string Hm(TDateTime t) {
  Word h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  return std::to_string(h) + ":" + std::to_string(m);
}

// Turns a colour into the ARGB integer that the recorded GDI+ calls carry as their last argument,
// so count can compare them.
Integer Argb(TColor c) { return static_cast<Integer>(ColorToARGB(c)); }

class ClockTest : public EditorsFixture {
 protected:
  // Each call builds a new 300 x 300 form and replaces the fixture's form, so loops that build
  // several clocks call DropAllWindows between them. The clock sits at (10, 10) with a square
  // client of Size, and the animation flag is set before the form is shown.
  TTestWatch* clock(bool Animation = false, Integer Size = 180) {
    form = newForm(300, 300);
    auto* w = new TTestWatch(form);
    w->SetParent(form);
    w->SetBounds(10, 10, Size, Size);
    w->SetAnimation(Animation);
    show(form);
    return w;
  }
  // The drawing calls of the face or the hands on a recording DC.
  std::vector<TGdiRecord> recordFace(TTestWatch* w) {
    // The recording DC takes the client size, so the recorded coordinates are client coordinates.
    HDC dc = CreateRecordingDC(w->ClientWidth(), w->ClientHeight(), false);
    w->PaintFace(dc);
    auto calls = GetRecordedCalls(dc);
    DeleteDC(dc);
    return calls;
  }
  // Records only what DrawPointers draws, with no face under it.
  std::vector<TGdiRecord> recordHands(TTestWatch* w) {
    HDC dc = CreateRecordingDC(w->ClientWidth(), w->ClientHeight(), false);
    {
      // The graphics object lives in its own scope so that it is destroyed before the records are
      // read and the DC is deleted.
      TGPGraphics g(dc);
      w->DrawPointers(&g);
    }
    auto calls = GetRecordedCalls(dc);
    DeleteDC(dc);
    return calls;
  }
  // A record counts only when its call name matches and its last argument is the colour; records
  // with no arguments are skipped.
  static Integer count(const std::vector<TGdiRecord>& calls, const std::string& call, TColor color) {
    Integer n = 0;
    for (const auto& c : calls)
      if (c.Call == call && !c.Args.empty() && c.Args.back() == Argb(color)) ++n;
    return n;
  }
};

TEST_F(ClockTest, PointsOnTheDialGiveMinutesAndHoursInBothHalvesOfTheDay) {
  // A 180 x 180 clock: the face is 160 square, its centre (90, 90).
  struct Case {
    TPoint At;
    Integer Minute, HourAM, HourPM;
  } cases[] = {
      {{140, 90}, 15, 3, 15},   // 3 o'clock
      {{90, 140}, 30, 6, 18},   // straight down
      {{40, 90}, 45, 9, 21},    // 9 o'clock
      {{90, 40}, 0, 0, 12},     // straight up
      {{91, 40}, 0, 0, 12},     // just right of 12
      {{89, 40}, 0, 0, 12},     // just left of 12
      {{140, 140}, 23, 5, 17},  // 45 degrees below 3 (7.5 rounds to 8)
      {{40, 40}, 53, 11, 23},   // 45 degrees before 12
      {{80, 41}, 58, 12, 0},    // 58 rounds to the twelfth hour: 12 in the AM half, 24 wraps to 0
      {{90, 90}, 23, 5, 17},    // the centre itself: both distances count as 1, lower right
  };
  TTestWatch* w = clock();
  // Every expected value below is worked out from this centre. For example (40, 40) lies 315
  // degrees round from 12, which is 52.5 minutes and rounds to 53, and 10.5 hours, which rounds to
  // 11.
  ASSERT_EQ(w->GetCenter(), (TPoint{90, 90}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.At.X) + "," + std::to_string(c.At.Y));
    // The minute does not depend on the half of the day, so it is checked once; the hour is
    // checked after 1:00 and then 13:00 pick the AM and the PM half.
    EXPECT_EQ(w->MinuteFromPoint(c.At.X, c.At.Y), c.Minute);
    w->SetTime(T(1, 0));
    ASSERT_TRUE(w->AM());
    EXPECT_EQ(w->HourFromPoint(c.At.X, c.At.Y), c.HourAM);
    w->SetTime(T(13, 0));
    ASSERT_FALSE(w->AM());
    EXPECT_EQ(w->HourFromPoint(c.At.X, c.At.Y), c.HourPM);
  }
}

TEST_F(ClockTest, ClicksSetTheMinuteOutsideTheDialTheHourInsideAndTheAmPmBoxMovesTwelveHours) {
  TTestWatch* w = clock();
  Integer changes = 0;
  // Counts OnChange calls, so each click is shown to report once.
  auto probe = OnEvent(w->OnChange, [&](TObject*) { ++changes; });
  w->SetTime(T(13, 20));
  // A corner of the control, outside the dial: the minute from the angle.
  clickAt(w, {3, 3});
  // (3, 3) is 87 pixels left of and 87 above the centre, at 315 degrees, which rounds 52.5 to
  // minute 53; the hour 13 is kept.
  EXPECT_EQ(Hm(w->Time()), "13:53");
  EXPECT_EQ(changes, 1);
  // Inside, at 3 o'clock, in the PM half: hour 15.
  clickAt(w, {140, 90});
  EXPECT_EQ(Hm(w->Time()), "15:53");
  EXPECT_EQ(changes, 2);
  // The AM/PM box: back twelve hours at once.
  const TRect box = w->GetAMPMRect();
  // Makes sure the box has a width before its centre is clicked.
  ASSERT_GT(box.Right, box.Left);
  clickAt(w, {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  EXPECT_EQ(Hm(w->Time()), "3:53");
  EXPECT_TRUE(w->AM());
  EXPECT_EQ(changes, 3);
  // A second click on the box moves the time forward twelve hours again.
  clickAt(w, {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  EXPECT_EQ(Hm(w->Time()), "15:53");
  EXPECT_FALSE(w->AM());
}

TEST_F(ClockTest, TheAmPmBoxScrollsOnTheVirtualClockWhenAnimated) {
  TTestWatch* w = clock(true);
  w->SetTime(T(9, 0));
  // Read before the click, so the difference below measures only the strip's pauses.
  const UInt64 before = GetTickCount64();
  const TRect box = w->GetAMPMRect();
  clickAt(w, {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  // The hour moved at once, without a hand animation; the strip's pauses
  // ran on the virtual clock (10 ms per pixel of the box's interior).
  EXPECT_EQ(Hm(w->Time()), "21:0");
  EXPECT_FALSE(w->Animating());
  // The interior is taken as the box's height less two pixels; the expected time is 10 ms for each
  // of those pixels.
  EXPECT_EQ(GetTickCount64() - before, UInt64(10 * (box.Bottom - box.Top - 2)));
}

TEST_F(ClockTest, MinuteZeroAfterAMinuteAboveThirtyAdvancesTheHour) {
  struct Case {
    TDateTime From;
    const char* After;
  } cases[] = {
      {T(23, 45), "0:0"}, {T(10, 45), "11:0"}, {T(10, 31), "11:0"}, {T(10, 30), "10:0"}, {T(10, 15), "10:0"},
  };
  TTestWatch* w = clock();
  for (const Case& c : cases) {
    w->SetTime(c.From);
    w->SetMinute(0);
    EXPECT_EQ(Hm(w->Time()), c.After) << Hm(c.From);
  }
  // The keys take the same road: End from 10:40 and Right from 10:59.
  w->SetTime(T(10, 40));
  // End from 10:40 gives 11:0, the same result as SetMinute(0) from a minute above thirty.
  w->WatchKeyDown(VK_END, {});
  EXPECT_EQ(Hm(w->Time()), "11:0");
  w->SetTime(T(10, 59));
  // Right from 10:59 carries into the next hour.
  w->WatchKeyDown(VK_RIGHT, {});
  EXPECT_EQ(Hm(w->Time()), "11:0");
}

TEST_F(ClockTest, KeysFollowTheirTable) {
  struct Case {
    TDateTime From;
    Word Key;
    const char* After;
  } cases[] = {
      {T(22, 10), VK_PRIOR, "23:10"}, {T(23, 10), VK_PRIOR, "0:10"}, {T(1, 10), VK_NEXT, "0:10"},
      {T(0, 10), VK_NEXT, "23:10"},   {T(3, 10), VK_HOME, "12:10"},  {T(3, 10), VK_LEFT, "3:9"},
      {T(0, 0), VK_LEFT, "23:59"},    {T(3, 0), VK_LEFT, "2:59"},    {T(3, 10), VK_RIGHT, "3:11"},
      {T(3, 10), VK_SPACE, "3:10"},
  };
  TTestWatch* w = clock();
  for (const Case& c : cases) {
    w->SetTime(c.From);
    w->WatchKeyDown(c.Key, {});
    EXPECT_EQ(Hm(w->Time()), c.After) << Hm(c.From) << " key " << c.Key;
  }
}

TEST_F(ClockTest, AnimatedHandsMoveATenthOfTheDistancePerTickAndReportOnceOnArrival) {
  TTestWatch* w = clock(true);
  std::vector<std::string> reported;
  auto probe = OnEvent(w->OnChange, [&](TObject*) { reported.push_back(Hm(w->Time())); });
  w->SetTime(T(0, 0));
  // With animation on, SetHour only starts the glide, so the time still reads 0:0 until the timer
  // ticks.
  w->SetHour(20);
  // Nothing yet: the hand glides on the 1 ms timer.
  EXPECT_EQ(Hm(w->Time()), "0:0");
  EXPECT_TRUE(w->Animating());
  std::vector<std::string> steps;
  // The 1 ms timer runs at the window timers' resolution.
  for (Integer i = 0; i < 100 && w->Animating(); ++i) {
    advance(10);
    steps.push_back(Hm(w->Time()));
  }
  // At least four steps are needed for the prefix compared below.
  ASSERT_GE(steps.size(), 4u);
  // 20/10 -> 2, 18/10 -> 2, 16/10 -> 2, 14/10 -> 1 ...
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4),
            (std::vector<std::string>{"2:0", "4:0", "6:0", "7:0"}));
  EXPECT_EQ(Hm(w->Time()), "20:0");
  EXPECT_FALSE(w->Animating());
  // OnChange fires once, at arrival, with the final time; it does not fire for each step.
  EXPECT_EQ(reported, (std::vector<std::string>{"20:0"}));

  // A minute forwards through 12 o'clock: 45 -> 0 advances the hour once.
  reported.clear();
  w->SetTime(T(5, 45));
  w->SetMinute(0);
  // Runs the second glide to its end, at most 100 ticks.
  for (Integer i = 0; i < 100 && w->Animating(); ++i) advance(10);
  EXPECT_EQ(Hm(w->Time()), "6:0");
  EXPECT_EQ(reported, (std::vector<std::string>{"6:0"}));
}

TEST_F(ClockTest, AZeroAnimationFactorIsKeptAtOneAndTheHandArrivesInOneStep) {
  TTestWatch* w = clock(true);
  // Both zero and a negative factor read back as 1.
  w->SetAnimationFactor(0);
  EXPECT_EQ(w->AnimationFactor(), 1);
  w->SetAnimationFactor(-5);
  EXPECT_EQ(w->AnimationFactor(), 1);
  w->SetTime(T(1, 0));
  w->SetHour(9);
  // With a factor of 1 the whole 8-hour distance is covered in one tick, so 10 ms is enough to
  // reach 9:0.
  advance(10);
  EXPECT_EQ(Hm(w->Time()), "9:0");
  EXPECT_FALSE(w->Animating());
}

TEST_F(ClockTest, HoursAboveTwentyThreeAndMinutesAboveFiftyNineAreRefusedBeforeAnythingChanges) {
  // The refusals are checked once without animation and once with it.
  for (bool animated : {false, true}) {
    TTestWatch* w = clock(animated);
    w->SetTime(T(7, 30));
    // 24 is the first value past a day's last hour, and 255 is the largest Byte.
    for (Byte h : {24, 25, 255}) {
      try {
        w->SetHour(h);
        ADD_FAILURE() << "hour " << int(h) << " taken";
      } catch (const Exception& e) {
        EXPECT_EQ(Text(e.Message), "Invalid time");
      }
    }
    EXPECT_THROW(w->SetMinute(60), Exception);
    // Nothing changed and no glide started after the refused hours and minute.
    EXPECT_EQ(Hm(w->Time()), "7:30");
    EXPECT_FALSE(w->Animating());
    // Letting the timer run shows that no pending animation changes the time later.
    advance(20);
    EXPECT_EQ(Hm(w->Time()), "7:30");
    DropAllWindows();
  }
}

TEST_F(ClockTest, AHandlerThatRaisesOnArrivalLeavesNoTimerRunningAndTheFlagsLowered) {
  TTestWatch* w = clock(true);
  w->SetTime(T(1, 0));
  // The handler raises on every change, including the one at arrival.
  auto probe = OnEvent(w->OnChange, [&](TObject*) { throw Exception(u"change refused"); });
  w->SetHour(3);
  // 200 ms of ticks, enough for the glide from 1:00 to 3:00 to arrive.
  for (Integer i = 0; i < 20; ++i) advance(10);
  EXPECT_EQ(Hm(w->Time()), "3:0");
  EXPECT_FALSE(w->Animating());
  // The exception from the arrival handler ends up in the dialog log; it does not propagate out of
  // advance.
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("change refused"));
  // The internal-call flag is down again: the next change animates.
  w->OnChange = TNotifyEvent();
  // Clearing the handler first means this glide can finish without a raise; only its start is
  // checked.
  w->SetHour(5);
  EXPECT_TRUE(w->Animating());
  EXPECT_EQ(Hm(w->Time()), "3:0");
}

TEST_F(ClockTest, LiveModeIgnoresClicksAndKeysAndShowsTheSecondHandAtTheCurrentTimePlusTheOffset) {
  TTestWatch* w = clock();
  w->SetTime(T(4, 0));
  // The offset is in minutes; the display check below adds it as 90/1440 of a day.
  w->Settings()->SetTimeOffset(90);
  w->Settings()->SetAuto(true);
  EXPECT_TRUE(w->ClockRunning());
  // Time is the moment Auto was switched on; the hands show now + 90 minutes.
  const TDateTime switched = w->Time();
  // The tolerance is one second expressed in days.
  EXPECT_NEAR(switched, Now(), 1.0 / 86400);
  EXPECT_NEAR(w->GetDisplayTime(), Now() + 90.0 / 1440, 1.0 / 86400);
  // Clicks inside and outside the dial and both keys must all leave Time at the moment Auto was
  // switched on.
  clickAt(w, {140, 90});
  clickAt(w, {3, 3});
  w->WatchKeyDown(VK_PRIOR, {});
  w->WatchKeyDown(VK_RIGHT, {});
  EXPECT_EQ(w->Time(), switched);
  // The second hand is drawn only with Second.
  w->Appearance()->SetSecondPointer(0x0000FF);
  // With Auto and Second both on, exactly one path is drawn in the second hand's colour.
  EXPECT_EQ(count(recordHands(w), "GdipDrawPath", 0x0000FF), 1);
  w->Settings()->SetSecond(false);
  EXPECT_EQ(count(recordHands(w), "GdipDrawPath", 0x0000FF), 0);
  // Second is turned back on before Auto is turned off, so the final zero is due to Auto alone.
  w->Settings()->SetSecond(true);
  w->Settings()->SetAuto(false);
  EXPECT_FALSE(w->ClockRunning());
  EXPECT_EQ(count(recordHands(w), "GdipDrawPath", 0x0000FF), 0);
}

TEST_F(ClockTest, TickMarksAndNumbersFollowTheMarkSetting) {
  struct Case {
    TTickMarks Marks;
    THourMarkStyle Style;
    Integer HourLines, MinuteLines;
    std::vector<std::string> Numbers;
  } cases[] = {
      {TTickMarks::tmAll,
       THourMarkStyle::hmsLine,
       12,
       48,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {TTickMarks::tmAll,
       THourMarkStyle::hmsQuartDblLine,
       16,
       48,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {TTickMarks::tmHours, THourMarkStyle::hmsLine, 12, 0, {}},
      {TTickMarks::tmQuartHours, THourMarkStyle::hmsLine, 4, 0, {"3", "6", "9", "12"}},
      {TTickMarks::tmNone, THourMarkStyle::hmsLine, 0, 0, {}},
  };
  TTestWatch* w = clock();
  // Distinct colours let the counts tell hour marks from minute marks.
  w->Appearance()->SetHourColor(0x0000AA);
  w->Appearance()->SetMinuteColor(0x00AA00);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Marks));
    w->Appearance()->SetTickMarks(c.Marks);
    w->Appearance()->SetHourMarkStyle(c.Style);
    const auto calls = recordFace(w);
    EXPECT_EQ(count(calls, "GdipDrawPath", 0x0000AA), c.HourLines);
    EXPECT_EQ(count(calls, "GdipDrawPath", 0x00AA00), c.MinuteLines);
    std::vector<std::string> numbers;
    for (const auto& r : calls)
      if (!r.Text.empty() && r.Call.find("TextOut") != std::string::npos) numbers.push_back(Text(r.Text));
    EXPECT_EQ(numbers, c.Numbers);
  }
}

TEST_F(ClockTest, NumbersStandAroundTheCentreAtTheirHours) {
  TTestWatch* w = clock();
  std::map<std::string, TPoint> at;
  for (const auto& r : recordFace(w))
    if (!r.Text.empty() && r.Call.find("TextOut") != std::string::npos && r.Args.size() >= 2)
      at[Text(r.Text)] = TPoint{r.Args[0], r.Args[1]};
  ASSERT_EQ(at.size(), 12u);
  const TPoint c = w->GetCenter();
  EXPECT_LT(at["12"].Y, c.Y - 40);
  // The allowed margins leave room for the text's placement point lying off the number's middle.
  EXPECT_NEAR(at["12"].X, c.X - 8, 4);
  EXPECT_GT(at["6"].Y, c.Y + 30);
  EXPECT_GT(at["3"].X, c.X + 40);
  EXPECT_NEAR(at["3"].Y, c.Y - 6, 4);
  EXPECT_LT(at["9"].X, c.X - 40);
  // 3 and 9 are drawn on the same row.
  EXPECT_EQ(at["3"].Y, at["9"].Y);
}

TEST_F(ClockTest, EachHandStyleDrawsTheHandsAlongTheirAngles) {
  struct Case {
    TPointerStyle Style;
    Integer Lines, Fills;  // in the hour hand's colour
  } cases[] = {
      {TPointerStyle::psLine, 1, 0},
      {TPointerStyle::psShortLine, 0, 1},
      {TPointerStyle::psPointer, 0, 1},
      {TPointerStyle::psLineArrow, 1, 1},
  };
  TTestWatch* w = clock();
  w->Appearance()->SetHourPointer(0x0000FF);
  w->Appearance()->SetMinutePointer(0xFF0000);
  // The shadows are turned off so that only the hand colours show in the counts and the pixels.
  w->Appearance()->SetHourPointerShadow(clNone);
  w->Appearance()->SetMinutePointerShadow(clNone);
  // At 3:00 the hour hand points to 3 and the minute hand to 12.
  w->SetTime(T(3, 0));
  const TPoint c = w->GetCenter();
  const Integer R = static_cast<Integer>(w->GetRadius());
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.Style));
    w->Appearance()->SetPointerStyle(k.Style);
    const auto calls = recordHands(w);
    EXPECT_EQ(count(calls, "GdipDrawPath", 0x0000FF), k.Lines);
    EXPECT_EQ(count(calls, "GdipFillPath", 0x0000FF), k.Fills);
    // Lets the control paint on screen before the pixels are read.
    pump();
    // The hour hand towards 3 o'clock, the minute hand towards 12.
    EXPECT_EQ(pixel(w, c.X + R * 3 / 10, c.Y), RGB(255, 0, 0));
    EXPECT_EQ(pixel(w, c.X, c.Y - R / 2), RGB(0, 0, 255));
    // The hour hand does not reach 0.3 R on the other side of the centre.
    EXPECT_NE(pixel(w, c.X - R * 3 / 10, c.Y), RGB(255, 0, 0));
  }
}

TEST_F(ClockTest, HandChangesRedrawOnlyTheHandsOverTheCachedFace) {
  TTestWatch* w = clock();
  w->Appearance()->SetHourPointer(0x0000FF);
  w->Appearance()->SetHourPointerShadow(clNone);
  // The first paint sets the baseline count of face drawings.
  pump();
  const Integer faces = w->Faces;
  ASSERT_GT(faces, 0);
  const TPoint c = w->GetCenter();
  const Integer R = static_cast<Integer>(w->GetRadius());
  w->SetTime(T(3, 0));
  // The pixel is read right after SetTime with no pump, so the hands are expected to be redrawn at
  // once.
  EXPECT_EQ(pixel(w, c.X + R * 3 / 10, c.Y), RGB(255, 0, 0));
  w->SetTime(T(9, 0));
  EXPECT_EQ(pixel(w, c.X - R * 3 / 10, c.Y), RGB(255, 0, 0));
  EXPECT_NE(pixel(w, c.X + R * 3 / 10, c.Y), RGB(255, 0, 0));
  // Even an explicit hands repaint leaves the face count alone, so the face drawn earlier is
  // reused.
  w->PaintHands();
  EXPECT_EQ(w->Faces, faces);
  // A change of the look draws the face again.
  w->Appearance()->SetBackgroundColor(0x00FFFF);
  pump();
  EXPECT_GT(w->Faces, faces);
}

TEST_F(ClockTest, AClientSmallerThanTwentyPixelsDrawsAnEmptyFace) {
  for (Integer size : {0, 5, 19, 20}) {
    TTestWatch* w = clock(false, size);
    // However small the client, the radius never goes below zero.
    EXPECT_GE(w->GetRadius(), 0);
    EXPECT_EQ(w->GetFaceRect().Right - w->GetFaceRect().Left, 0) << size;
    EXPECT_TRUE(recordFace(w).empty()) << size;
    EXPECT_TRUE(recordHands(w).empty()) << size;
    w->SetTime(T(5, 0));
    // A click on a control this small must not raise.
    clickAt(w, {0, 0});
    DropAllWindows();
  }
  // A size larger than the client is limited to it.
  TTestWatch* w = clock();
  // 500 is larger than the 180-pixel client, so the face fills the whole client.
  w->Appearance()->SetSize(500);
  EXPECT_EQ(w->GetFaceRect(), (TRect{0, 0, 180, 180}));
  w->Appearance()->SetSize(100);
  // A 100-pixel face is centred in the 180-pixel client: (180 - 100) / 2 = 40 on each side.
  EXPECT_EQ(w->GetFaceRect(), (TRect{40, 40, 140, 140}));
}

TEST_F(ClockTest, TheStyleTableSetsTheClockColours) {
  struct Case {
    TZUVStyle Style;
    TColor Background, BackgroundTo, Marks, Second, Font;
  } cases[] = {
      {TZUVStyle::tsOffice2003Blue, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xFFFFFF, 0},
      {TZUVStyle::tsOffice2007Obsidian, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xF2F1F0, 0xF2F1F0},
      {TZUVStyle::tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0},
      {TZUVStyle::tsWindowsXP, static_cast<TColor>(0xFF00000F), static_cast<TColor>(0xFF00000F), 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh appearance, so only the style sets the values checked.
    TWatchAppearance a;
    ApplyWatchStyle(&a, c.Style);
    EXPECT_EQ(a.BackgroundColor(), c.Background);
    EXPECT_EQ(a.BackgroundColorTo(), c.BackgroundTo);
    EXPECT_EQ(a.HourColor(), c.Marks);
    EXPECT_EQ(a.MinutePointer(), c.Marks);
    EXPECT_EQ(a.SecondPointer(), c.Second);
    EXPECT_EQ(a.HourFont()->Color(), c.Font);
    EXPECT_EQ(a.AMPMFont()->Color(), c.Font);
    // Every listed style gives a white hour hand shadow and a black outer ring on the centre
    // point.
    EXPECT_EQ(a.HourPointerShadow(), 0xFFFFFF);
    EXPECT_EQ(a.CenterPointOuterBorderColor(), 0);
  }
  // The custom style touches only the outer ring and the font colours.
  TWatchAppearance a;
  a.HourFont()->SetColor(0x123456);
  ApplyWatchStyle(&a, TZUVStyle::tsCustom);
  EXPECT_EQ(a.CenterPointOuterBorderColor(), 0);
  // The custom style resets the font colour that was set to 0x123456, while the background stays
  // white.
  EXPECT_EQ(a.HourFont()->Color(), 0);
  EXPECT_EQ(a.BackgroundColor(), 0xFFFFFF);
  EXPECT_EQ(a.HourPointerShadow(), static_cast<TColor>(0xFF000010));
}

TEST_F(ClockTest, AppearanceAndSettingsCopyAndReportTheirChanges) {
  TWatchAppearance a, b;
  Integer changes = 0;
  auto probe = OnEvent(b.OnChange, [&](TObject*) { ++changes; });
  a.SetShape(TWatchShape::wsRoundRect);
  a.SetPointerStyle(TPointerStyle::psPointer);
  a.HourFont()->SetSize(14);
  // Assign copies the shape, the hand style and the font, and reports only one change for all of
  // them.
  b.Assign(&a);
  EXPECT_EQ(b.Shape(), TWatchShape::wsRoundRect);
  EXPECT_EQ(b.PointerStyle(), TPointerStyle::psPointer);
  EXPECT_EQ(b.HourFont()->Size(), 14);
  EXPECT_EQ(changes, 1);
  // Setting the border width to the value it already has reports nothing.
  b.SetBorderWidth(b.BorderWidth());
  EXPECT_EQ(changes, 1);
  b.AMPMFont()->SetSize(20);
  EXPECT_EQ(changes, 2);
  TBitmap bmp;
  bmp.SetSize(4, 4);
  // A new picture also reports a change.
  b.Picture()->SetBitmap(&bmp);
  EXPECT_EQ(changes, 3);

  // Settings: Second and TimeOffset first, then Auto through its setter.
  TWatchSettings s, t;
  std::vector<std::string> seen;
  auto probe2 = OnEvent(t.OnChange, [&](TObject*) {
    seen.push_back(std::to_string(t.Auto()) + std::to_string(t.TimeOffset()) + std::to_string(t.Second()));
  });
  s.SetAuto(true);
  s.SetTimeOffset(30);
  s.SetSecond(false);
  t.Assign(&s);
  // The handler runs once and sees all three copied values, Auto 1, TimeOffset 30 and Second 0,
  // which join into "1300".
  EXPECT_EQ(seen, (std::vector<std::string>{"1300"}));
}

}  // namespace
