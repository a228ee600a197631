// The time picker: its text and mask in two locales, the text read back as a
// time of day, the step keys by caret field, bad fields, and the clock in
// its window (opening, accepting, cancelling, the AM/PM box, live mode).
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"

namespace {

TDateTime T(Word h, Word m, Word s = 0, Word ms = 0) { return EncodeTime(h, m, s, ms); }

std::string Hms(TDateTime t) {
  Word h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

class TimePickerTest : public EditorsFixture {
 protected:
  TVynTimePickerDropDown* picker() {
    auto* p = onForm<TVynTimePickerDropDown>();
    p->SetFocus();
    pump();
    return p;
  }
  static std::string shown(TVynTimePickerDropDown* p) { return Text(p->GetText()); }
};

TEST_F(TimePickerTest, ANewPickerShowsZeroInTheLocalesSeparatorWithAndWithoutSeconds) {
  struct Case {
    Char Separator;
    bool Seconds;
    const char* Text;
    const char* Mask;
  } cases[] = {
      {u':', true, "00:00:00", "!90:00:00;1; "},
      {u':', false, "00:00", "!90:00;1; "},
      {u'.', true, "00.00.00", "!90.00.00;1; "},
      {u'.', false, "00.00", "!90.00;1; "},
  };
  for (const Case& c : cases) {
    TLocaleGuard guard;
    FormatSettings().TimeSeparator = c.Separator;
    auto* p = picker();
    p->SetShowSeconds(c.Seconds);
    EXPECT_EQ(shown(p), c.Text);
    EXPECT_EQ(Text(p->EditMask()), c.Mask);
    EXPECT_EQ(p->Time(), 0);
    // A time is shown in the same separator and read back.
    p->SetTime(T(9, 5, 7));
    EXPECT_EQ(shown(p), c.Seconds ? (std::string("09") + char(c.Separator) + "05" + char(c.Separator) + "07")
                                  : (std::string("09") + char(c.Separator) + "05"));
    EXPECT_EQ(Hms(p->Time()), c.Seconds ? "09:05:07" : "09:05:00");
    DropAllWindows();
  }
}

TEST_F(TimePickerTest, ADateAndTimeIsShownAndReadBackAsItsTimeOfDay) {
  auto* p = picker();
  const TDateTime value = EncodeDate(2024, 3, 9) + T(14, 30, 45, 250);
  p->SetTime(value);
  EXPECT_EQ(shown(p), "14:30:45");
  EXPECT_EQ(p->Time(), T(14, 30, 45));
  p->SetShowSeconds(false);
  EXPECT_EQ(shown(p), "14:30");
  EXPECT_EQ(p->Time(), T(14, 30, 0));
  p->SetTime(value);
  EXPECT_EQ(p->Time(), T(14, 30, 0));
  // Off and on again: hour and minute kept, seconds back in the text.
  p->SetShowSeconds(true);
  EXPECT_EQ(shown(p), "14:30:00");
  EXPECT_EQ(p->Time(), T(14, 30, 0));
  // A date whose time of day shows the same text still loses its date.
  p->SetTime(EncodeDate(2024, 3, 9) + T(14, 30, 0));
  EXPECT_EQ(p->Time(), T(14, 30, 0));
}

TEST_F(TimePickerTest, UpAndDownStepTheFieldAtTheCaretWithWraps) {
  struct Case {
    bool Seconds;
    TDateTime From;
    Integer Caret;
    Word Key;
    const char* After;
  } cases[] = {
      {true, T(23, 10, 5), 0, VK_DOWN, "00:10:05"}, {true, T(0, 10, 5), 1, VK_UP, "23:10:05"},
      {true, T(12, 10, 5), 2, VK_DOWN, "13:10:05"}, {true, T(12, 0, 5), 3, VK_UP, "12:59:05"},
      {true, T(12, 59, 5), 5, VK_DOWN, "12:00:05"}, {true, T(12, 10, 59), 6, VK_DOWN, "12:10:00"},
      {true, T(12, 10, 0), 8, VK_UP, "12:10:59"},   {false, T(12, 10, 0), 5, VK_DOWN, "12:11:00"},
      {false, T(12, 0, 0), 3, VK_UP, "12:59:00"},
  };
  auto* p = picker();
  p->SetEditorEnabled(true);
  Integer changes = 0;
  auto probe = OnEvent(p->OnTimeChange, [&](TObject*) { ++changes; });
  for (const Case& c : cases) {
    p->SetShowSeconds(c.Seconds);
    p->SetTime(c.From);
    p->SetSelStart(c.Caret);
    p->SetSelLength(0);
    const Integer before = changes;
    key(c.Key);
    EXPECT_EQ(Hms(p->Time()), c.After) << Hms(c.From) << " caret " << c.Caret;
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(p->SelStart(), c.Caret);
  }
  // With Alt the keys open and close the window instead.
  p->SetTime(T(5, 0, 0));
  key(VK_DOWN, {ssAlt});
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_EQ(Hms(p->Time()), "05:00:00");
}

TEST_F(TimePickerTest, StepKeysDoNothingWhileTheEditorIsDisabled) {
  auto* p = picker();
  ASSERT_FALSE(p->EditorEnabled());
  p->SetTime(T(5, 0, 0));
  key(VK_DOWN);
  key(VK_UP);
  EXPECT_EQ(Hms(p->Time()), "05:00:00");
}

TEST_F(TimePickerTest, TextOfAnyFieldsIsReadSafely) {
  struct Case {
    const char* Text;
    const char* Time;   // "" when the text is ignored
    const char* Shown;  // what the edit then shows
    bool Raises;
  } cases[] = {
      {" 9:05:00", "09:05:00", "09:05:00", false},  // a blank first hour digit gets its zero
      {"9", "09:00:00", "09:00:00", false},         // missing fields count as 0
      {"  :  :  ", "00:00:00", "00:00:00", false},  // blank fields too
      {"ab:05:00", "", "ab:05:00", false},          // a field with a letter is ignored
      {"12:3x:00", "", "12:3x:00", false},
      {"25:00:00", "", "11:22:33", true},  // out of range: the error, the old time and text
      {"10:60:00", "", "11:22:33", true},
      {"10:10:99", "", "11:22:33", true},
  };
  auto* p = picker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    p->SetEditMask(String());
    p->SetTime(T(11, 22, 33));
    bool raised = false;
    try {
      p->SetText(Str(c.Text));
    } catch (const EConvertError& e) {
      raised = true;
      EXPECT_EQ(Text(e.Message), "Invalid argument to time encode");
    }
    EXPECT_EQ(raised, c.Raises);
    EXPECT_EQ(Hms(p->Time()), *c.Time ? c.Time : "11:22:33");
    EXPECT_EQ(shown(p), c.Shown);
  }
}

TEST_F(TimePickerTest, OpeningShowsTheClockAtTheTimeAndAcceptingTakesTheClocksTime) {
  auto* p = picker();
  p->SetTime(T(10, 15, 0));
  p->SetAnimation(false);
  p->ShowDropDown();
  ASSERT_TRUE(p->DroppedDown());
  TVynWatch* w = p->Watch();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  // The window is sized from the 170 x 170 panel (inside its border).
  EXPECT_EQ(p->DropDownPanel()->Height(), 170);
  EXPECT_EQ(p->DropDownForm()->Height(), 172);
  EXPECT_FALSE(p->DropDownForm()->CancelOnDeActivate());
  EXPECT_EQ(w->Time(), p->Time());
  // The clock's keys while the window shows: PgUp an hour on, Right a minute.
  key(VK_PRIOR);
  key(VK_RIGHT);
  EXPECT_EQ(Hms(w->Time()), "11:16:00");
  // Each clock change reaches the edit at once.
  EXPECT_EQ(Hms(p->Time()), "11:16:00");
  key(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(Hms(p->Time()), "11:16:00");
  EXPECT_EQ(shown(p), "11:16:00");
}

TEST_F(TimePickerTest, CancellingResetsTheClockAndPutsBackTheText) {
  auto* p = picker();
  p->SetTime(T(8, 0, 0));
  p->ShowDropDown();
  TVynWatch* w = p->Watch();
  // Animated: the hand glides, then the edit follows.
  key(VK_HOME);
  for (Integer i = 0; i < 100 && w->Animating(); ++i) advance(10);
  EXPECT_EQ(Hms(w->Time()), "12:00:00");
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(shown(p), "08:00:00");
  EXPECT_EQ(Hms(p->Time()), "08:00:00");
  EXPECT_EQ(Hms(w->Time()), "08:00:00");
}

TEST_F(TimePickerTest, ClickingTheClocksAmPmBoxMovesTheEditsHourAtOnce) {
  auto* p = picker();
  p->SetTime(T(9, 30, 0));
  p->ShowDropDown();
  TVynWatch* w = p->Watch();
  pump();
  const TRect box = w->GetAMPMRect();
  clickAt(w, {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  EXPECT_EQ(Hms(p->Time()), "21:30:00");
  EXPECT_EQ(shown(p), "21:30:00");
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(TimePickerTest, OpeningInLiveModeRunsTheClockAndAcceptingTakesTheMomentItWasSwitchedOn) {
  auto* p = picker();
  p->SetTime(T(3, 0, 0));
  p->WatchSettings()->SetAuto(true);
  p->ShowDropDown();
  TVynWatch* w = p->Watch();
  EXPECT_TRUE(w->ClockRunning());
  const TDateTime switched = w->Time();
  advance(5000);
  key(VK_RETURN);
  Word h, m, s, ms;
  DecodeTime(switched, h, m, s, ms);
  EXPECT_EQ(p->Time(), T(h, m, s));
  EXPECT_NE(Hms(p->Time()), Hms(Now()));
}

TEST_F(TimePickerTest, TheStyleReachesTheWatchAppearanceAndTheClockAtTheNextOpening) {
  auto* p = picker();
  p->SetComponentStyle(TZUVStyle::tsOffice2007Obsidian);
  EXPECT_EQ(p->WatchAppearance()->BackgroundColor(), 0x5C534C);
  p->WatchAppearance()->SetShape(TWatchShape::wsRoundRect);
  p->SetShowWatchNumbers(false);
  p->SetAnimationFactor(0);
  EXPECT_EQ(p->AnimationFactor(), 1);
  p->ShowDropDown();
  TVynWatch* w = p->Watch();
  EXPECT_EQ(w->Appearance()->Shape(), TWatchShape::wsRoundRect);
  EXPECT_EQ(w->Appearance()->BackgroundColor(), 0x5C534C);
  EXPECT_FALSE(w->ShowNumbers());
  EXPECT_EQ(w->AnimationFactor(), 1);
}

}  // namespace

namespace {

class EmbeddedPickerTest : public TimePickerTest {};

TEST_F(EmbeddedPickerTest, ThePlatformPickerStandsUnderTheClockInTheFormatOfTheSeconds) {
  for (bool seconds : {true, false}) {
    auto* p = picker();
    p->SetShowSeconds(seconds);
    p->SetShowTimePicker(true);
    p->SetTime(T(7, 45, 30));
    EXPECT_EQ(p->TimePicker(), nullptr) << "made the first time it is shown";
    p->ShowDropDown();
    TDateTimePicker* tp = p->TimePicker();
    ASSERT_NE(tp, nullptr);
    EXPECT_TRUE(tp->Visible());
    EXPECT_EQ(tp->Parent(), p->DropDownPanel());
    EXPECT_EQ(tp->Align(), TAlign::alBottom);
    EXPECT_EQ(tp->Kind(), TDateTimeKind::dtkTime);
    EXPECT_EQ(Text(tp->Format()), seconds ? "hh:mm:ss" : "hh:mm");
    EXPECT_EQ(p->DropDownPanel()->Height(), 170 + tp->Height());
    EXPECT_EQ(Hms(tp->Time()), seconds ? "07:45:30" : "07:45:00");
    // Below the clock, which keeps the rest of the panel.
    EXPECT_GE(tp->Top(), p->Watch()->Top() + p->Watch()->Height());
    key(VK_ESCAPE);
    // Without ShowTimePicker the next opening hides it.
    p->SetShowTimePicker(false);
    p->ShowDropDown();
    EXPECT_FALSE(tp->Visible());
    EXPECT_EQ(p->Watch()->Height(), p->DropDownPanel()->Height());
    DropAllWindows();
  }
}

TEST_F(EmbeddedPickerTest, TheClockFollowsThePickerUnlessLiveAndThePickerFollowsTheClock) {
  auto* p = picker();
  p->SetShowTimePicker(true);
  p->SetAnimation(false);
  p->SetTime(T(10, 0, 0));
  Integer changes = 0;
  auto probe = OnEvent(p->OnTimeChange, [&](TObject*) { ++changes; });
  p->ShowDropDown();
  TDateTimePicker* tp = p->TimePicker();
  TVynWatch* w = p->Watch();
  // A change made in the platform picker (the user's, with OnChange) moves
  // the clock; the edit takes it when the window closes.
  tp->SetTime(T(11, 20, 0));
  ASSERT_TRUE(tp->OnChange);
  tp->OnChange(tp);
  EXPECT_EQ(Hms(w->Time()), "11:20:00");
  // A change made on the clock moves the platform picker and tells it.
  const Integer before = changes;
  w->WatchKeyDown(VK_PRIOR, {});
  EXPECT_EQ(Hms(w->Time()), "12:20:00");
  EXPECT_EQ(Hms(tp->Time()), "12:20:00");
  EXPECT_EQ(changes, before + 1);
  key(VK_RETURN);
  EXPECT_EQ(Hms(p->Time()), "12:20:00");
  // In live mode the clock does not follow the picker.
  p->WatchSettings()->SetAuto(true);
  p->ShowDropDown();
  const TDateTime live = w->Time();
  tp->SetTime(T(1, 2, 3));
  tp->OnChange(tp);
  EXPECT_EQ(w->Time(), live);
}

}  // namespace
