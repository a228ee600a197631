// The flat date-time picker: the embedded time picker of the date-and-time
// kind (its place by system, and what it follows), the value without
// milliseconds, auto-tab through typed digits, the flat border by pixel, the
// notifications kept with a check box, and the version.
#include <cstdlib>

#include "EditorsFixture.h"
#include "gridlib/editors/VynDateTimePicker.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Filer.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Reaches the picker's remembered check-box point and focus timer.
class TProbePicker : public TVynDateTimePicker {
 public:
  using TVynDateTimePicker::TVynDateTimePicker;
  TPoint CheckPoint() const { return Fpt; }
  bool TimerRunning() const { return FFocusTimer->Enabled(); }
  String Typed;

 protected:
  void TimePickerKeyPress(Char& Key) override { Typed += Key; }
};

// Counts the picker's events.
struct TEventLog : TObject {
  Integer Changes = 0, TimeChanges = 0, Drops = 0, Closes = 0;
  TObject* TimeSender = nullptr;
  std::vector<Word> Keys;
  void Changed(TObject*) { ++Changes; }
  void TimeChanged(TObject* S) {
    ++TimeChanges;
    TimeSender = S;
  }
  void Dropped(TObject*) { ++Drops; }
  void Closed(TObject*) { ++Closes; }
  void KeyDown(TObject*, Word& K, TShiftState) { Keys.push_back(K); }
  Integer Clicks = 0;
  TObject* ClickSender = nullptr;
  void Clicked(TObject* S) {
    ++Clicks;
    ClickSender = S;
  }
};

class VynDateTimePickerTest : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    SetThemeScheme(TThemeScheme::Off);
    FormatSettings().LongTimeFormat = u"hh:mm:ss";
    FormatSettings().DateSeparator = u'/';
    FormatSettings().TimeSeparator = u':';
  }
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  // A picker of 200 x 24 at (20, 20) on a shown form.
  TProbePicker* picker(TVynDateTimeKind Kind = TVynDateTimeKind::dkDateTime) {
    form = newForm(300, 120);
    auto* p = new TProbePicker(form);
    p->SetParent(form);
    p->SetBounds(20, 20, 200, 24);
    p->SetKind(Kind);
    p->SetDateTime(EncodeDateTime(2024, 3, 15, 10, 20, 30, 0));
    show(form);
    return p;
  }
  // The width the time picker's text takes in the picker's font.
  static Integer TextWidth(TVynDateTimePicker* P) {
    const String text = GetWindowTextOf(P->TimePicker()->Handle());
    SIZE size{};
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, P->Font()->Handle());
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return size.cx;
  }
  static void SetComCtl(Word Major) {
    for (TModuleVersion& m : SystemProfile().Modules)
      if (m.Name == u"comctl32.dll") m.Major = Major;
  }
  // A pixel of the picker's window (its border included), read on the form.
  COLORREF at(TControl* C, Integer X, Integer Y) {
    C->Repaint();
    pump();
    return pixel(form, C->Left() + X, C->Top() + Y);
  }
  // Focuses the picker on its first field by a click on its left end.
  void focusFirstField(TDateTimePicker* P) {
    clickAt(P, TPoint(6, P->Height() / 2));
    pump();
  }
  TLocaleGuard locale;
};

// ---- The embedded time picker ---------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, TheTimePickerStandsAtTheRightEndAsTheSystemPlacesIt) {
  struct Case {
    const char* Name;
    DWORD Major;
    Word ComCtl;
    bool Bevel;
    Integer RightGap, Top, HeightLoss;
  };
  // The right gap is what stays between the time picker's right edge and
  // the picker's width.
  const Case cases[] = {
      {"before Vista", 5, 6, false, 21, -2, 0},
      {"Vista, version 6 controls", 6, 6, false, 34, 1, 2},
      {"Vista, version 6 controls, bevelled", 6, 6, true, 38, 1, 6},
      {"Vista, older controls", 6, 5, false, 23, -2, 0},
      {"Vista, older controls, bevelled", 6, 5, true, 27, -2, 4},
  };
  for (const Case& k : cases) {
    TSystemProfileGuard guard;
    SystemProfile().MajorVersion = k.Major;
    SetComCtl(k.ComCtl);
    TProbePicker* p = picker();
    if (k.Bevel) {
      p->SetBevelKind(TBevelKind::bkFlat);
      p->SetBevelOuter(TBevelCut::bvRaised);
      p->SetWidth(201);  // a size change places it again
    }
    TCustomDateTimePicker* t = p->TimePicker();
    ASSERT_NE(t, nullptr) << k.Name;
    EXPECT_TRUE(t->Visible()) << k.Name;
    EXPECT_EQ(t->Parent(), p) << k.Name;
    EXPECT_EQ(t->Kind(), TDateTimeKind::dtkTime) << k.Name;
    EXPECT_EQ(t->Width(), TextWidth(p) + 31) << k.Name;
    EXPECT_GT(TextWidth(p), 20) << k.Name;
    EXPECT_EQ(p->Width() - t->Left() - t->Width(), k.RightGap) << k.Name;
    EXPECT_EQ(t->Top(), k.Top) << k.Name;
    EXPECT_EQ(p->Height() - t->Height(), k.HeightLoss) << k.Name;
    delete form;
    form = nullptr;
  }
}

TEST_F(VynDateTimePickerTest, TheTimePickerFollowsColourFontEnabledStateAndSize) {
  TProbePicker* p = picker();
  TCustomDateTimePicker* t = p->TimePicker();
  p->SetColor(0x80FFFF);
  EXPECT_EQ(t->Color(), TColor(0x80FFFF));
  const Integer narrow = t->Width();
  p->Font()->SetSize(14);
  EXPECT_EQ(t->Font()->Size(), 14);
  EXPECT_GT(t->Width(), narrow);  // the wider text of the larger font
  EXPECT_EQ(t->Width(), TextWidth(p) + 31);
  p->SetEnabled(false);
  EXPECT_FALSE(t->Enabled());
  p->SetEnabled(true);
  EXPECT_TRUE(t->Enabled());
  const Integer gap = p->Width() - t->Left();
  p->SetBounds(20, 20, 260, 30);
  EXPECT_EQ(p->Width() - t->Left(), gap);
  EXPECT_EQ(t->Height(), 30);  // before Vista: the picker's height
  // Other kinds hide it; the picker's own kind follows.
  p->SetKind(TVynDateTimeKind::dkDate);
  EXPECT_FALSE(t->Visible());
  EXPECT_EQ(p->TDateTimePicker::Kind(), TDateTimeKind::dtkDate);
  p->SetKind(TVynDateTimeKind::dkTime);
  EXPECT_EQ(p->TDateTimePicker::Kind(), TDateTimeKind::dtkTime);
  EXPECT_FALSE(t->Visible());
  p->SetKind(TVynDateTimeKind::dkDateTime);
  EXPECT_TRUE(t->Visible());
}

// ---- Value ---------------------------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, DateTimeIsStoredWithoutMillisecondsInBothPickers) {
  TProbePicker* p = picker();
  p->SetDateTime(EncodeDateTime(2024, 3, 15, 14, 45, 30, 789));
  const TDateTime kept = EncodeDateTime(2024, 3, 15, 14, 45, 30, 0);
  EXPECT_EQ(p->DateTime(), kept);
  EXPECT_EQ(p->TimePicker()->DateTime(), kept);
  EXPECT_EQ(p->Time(), TimeOf(kept));
  // Before 1899 too (a negative value).
  p->SetDateTime(EncodeDateTime(1850, 6, 1, 8, 0, 1, 999));
  EXPECT_EQ(p->DateTime(), EncodeDateTime(1850, 6, 1, 8, 0, 1, 0));
  // A picker made in code has its time picker from the first write on.
  auto* q = new TVynDateTimePicker(form);
  EXPECT_EQ(q->TimePicker(), nullptr);
  q->SetDateTime(EncodeDateTime(2020, 1, 2, 3, 4, 5, 6));
  ASSERT_NE(q->TimePicker(), nullptr);
  EXPECT_EQ(q->TimePicker()->DateTime(), EncodeDateTime(2020, 1, 2, 3, 4, 5, 0));
}

TEST_F(VynDateTimePickerTest, AValueGivenBeforeTheWindowSurvivesItsCreation) {
  // The window is made with a value of its own; a size message arrives
  // while it is made, before the kept value reaches it.
  form = newForm(300, 120);
  auto* p = new TVynDateTimePicker(form);
  p->SetParent(form);
  const TDateTime v = EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);
  p->SetDateTime(v);
  p->HandleNeeded();
  EXPECT_EQ(p->TDateTimePicker::DateTime(), v);
  EXPECT_EQ(p->TimePicker()->DateTime(), v);
  show(form);
  EXPECT_EQ(p->DateTime(), v);
  p->RecreateWnd();
  p->HandleNeeded();
  EXPECT_EQ(p->DateTime(), v);
}

TEST_F(VynDateTimePickerTest, DateTimeReadsTheTimeTheUserChangedInTheTimePicker) {
  TProbePicker* p = picker();
  TEventLog log;
  p->OnChange = TNotifyEvent(&log, &TEventLog::Changed);
  p->OnTimeChange = TNotifyEvent(&log, &TEventLog::TimeChanged);
  focusFirstField(p->TimePicker());
  ASSERT_EQ(Screen->ActiveControl(), p->TimePicker());
  key(VK_UP);  // the hour, 10 to 11
  EXPECT_EQ(p->TimePicker()->DateTime(), EncodeDateTime(2024, 3, 15, 11, 20, 30, 0));
  EXPECT_EQ(p->TDateTimePicker::DateTime(), EncodeDateTime(2024, 3, 15, 10, 20, 30, 0));
  EXPECT_EQ(p->DateTime(), EncodeDateTime(2024, 3, 15, 11, 20, 30, 0));
  EXPECT_EQ(p->Time(), EncodeTime(11, 20, 30, 0));
  EXPECT_EQ(log.Changes, 1);
  EXPECT_EQ(log.TimeChanges, 1);
  EXPECT_EQ(log.TimeSender, p);
}

TEST_F(VynDateTimePickerTest, TheTimePickersClicksAndKeysReachThePicker) {
  TProbePicker* p = picker();
  TEventLog log;
  p->OnKeyDown = TKeyEvent(&log, &TEventLog::KeyDown);
  p->OnClick = TNotifyEvent(&log, &TEventLog::Clicked);
  focusFirstField(p->TimePicker());
  EXPECT_EQ(log.Clicks, 1);
  EXPECT_EQ(log.ClickSender, p);
  key(VK_DOWN);
  ASSERT_FALSE(log.Keys.empty());
  EXPECT_EQ(log.Keys.back(), VK_DOWN);
  type(u"07");
  EXPECT_EQ(p->Typed, u"07");
}

// ---- Auto-tab ------------------------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, AutoTabStepsThroughTheDateAndOnIntoTheTimePicker) {
  TProbePicker* p = picker();
  p->SetFormat(u"dd/MM/yyyy");
  p->SetAutoTab(true);
  focusFirstField(p);
  ASSERT_EQ(Screen->ActiveControl(), p);
  // "1" on day 15: day 1, a change, so the month is next.
  type(u"1");
  pump();
  type(u"4");  // the month
  pump();
  Word y = 0, m = 0, d = 0;
  DecodeDate(p->DateTime(), y, m, d);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(y, 2024);
  // The year is the format's last field: its change moves the focus on.
  type(u"2");
  pump();
  EXPECT_EQ(Screen->ActiveControl(), p->TimePicker());
  // The time picker steps on its own: the hour 10 becomes 2, the minute next.
  focusFirstField(p->TimePicker());
  type(u"2");
  pump();
  type(u"5");
  pump();
  EXPECT_EQ(p->Time(), EncodeTime(2, 5, 30, 0));
}

TEST_F(VynDateTimePickerTest, AutoTabWaitsWhileADigitLeavesTheFieldAsItWas) {
  TProbePicker* p = picker();
  p->SetFormat(u"dd/MM/yyyy");
  p->SetDateTime(EncodeDateTime(2024, 3, 2, 10, 0, 0, 0));
  p->SetAutoTab(true);
  focusFirstField(p);
  type(u"2");  // day 2 again: no step
  pump();
  type(u"5");  // "25"
  pump();
  Word y = 0, m = 0, d = 0;
  DecodeDate(p->DateTime(), y, m, d);
  EXPECT_EQ(d, 25);
  EXPECT_EQ(m, 3);
  // Without AutoTab the digits stay in their field.
  p->SetAutoTab(false);
  p->SetDateTime(EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
  focusFirstField(p);
  type(u"1");
  pump();
  type(u"2");
  pump();
  DecodeDate(p->DateTime(), y, m, d);
  EXPECT_EQ(d, 12);
  EXPECT_EQ(m, 3);
}

TEST_F(VynDateTimePickerTest, AutoTabOfADatePickerLeavesTheFocusAfterTheLastField) {
  TProbePicker* p = picker(TVynDateTimeKind::dkDate);
  p->SetFormat(u"dd/MM/yyyy");
  p->SetAutoTab(true);
  focusFirstField(p);
  type(u"1");
  pump();
  type(u"4");
  pump();
  type(u"2");  // the year, the last field
  pump();
  EXPECT_EQ(Screen->ActiveControl(), p);
  type(u"0");  // still the year: "20"
  pump();
  Word y = 0, m = 0, d = 0;
  DecodeDate(p->DateTime(), y, m, d);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(d, 1);
}

TEST_F(VynDateTimePickerTest, TheShiftFocusMessageIsRegisteredOnce) {
  const UINT m = DTPShiftFocusMessage();
  EXPECT_NE(m, 0u);
  EXPECT_EQ(RegisterWindowMessage(u"DTPShiftFocus"), m);
  EXPECT_EQ(DTPShiftFocusMessage(), m);
}

// ---- Flat border -----------------------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, TheFlatBorderTakesItsColourFromStyleParentAndTheme) {
  constexpr TColor kParent = 0x40A040;  // a green no system colour has
  constexpr COLORREF kThemed = RGB(127, 157, 185);
  struct Case {
    const char* Name;
    DWORD Major;
    Word ComCtl;
    TBorderStyle Style;
    COLORREF Outline, Inner;
  };
  const Case cases[] = {
      {"none, XP", 5, 6, TBorderStyle::bsNone, ColorToRGB(kParent), ColorToRGB(kParent)},
      {"single, themed, XP", 5, 6, TBorderStyle::bsSingle, kThemed, ColorToRGB(kParent)},
      {"single, themed, Vista", 6, 6, TBorderStyle::bsSingle, kThemed, ColorToRGB(kParent)},
      {"single, older controls", 5, 5, TBorderStyle::bsSingle, RGB(200, 0, 0), ColorToRGB(kParent)},
  };
  for (const Case& k : cases) {
    TSystemProfileGuard guard;
    SystemProfile().MajorVersion = k.Major;
    SetComCtl(k.ComCtl);
    form = newForm(300, 120);
    form->SetColor(kParent);
    auto* p = new TVynDateTimePicker(form);
    p->SetParent(form);
    p->SetBounds(20, 20, 200, 24);
    p->SetKind(TVynDateTimeKind::dkDate);
    p->SetCtl3D(false);
    p->SetBorderStyle(k.Style);
    p->SetBorderColor(0x0000C8);
    show(form);
    const Integer w = p->Width(), h = p->Height();
    EXPECT_EQ(at(p, 0, 0), k.Outline) << k.Name;
    EXPECT_EQ(at(p, w - 1, 0), k.Outline) << k.Name;
    EXPECT_EQ(at(p, w - 1, h - 1), k.Outline) << k.Name;
    EXPECT_EQ(at(p, 0, h / 2), k.Outline) << k.Name;
    EXPECT_EQ(at(p, 1, h / 2), k.Inner) << k.Name;
    EXPECT_EQ(at(p, w / 2, 1), k.Inner) << k.Name;
    // Inside the lines the platform's own face.
    EXPECT_NE(at(p, 2, h / 2), k.Outline) << k.Name;
    delete form;
    form = nullptr;
  }
}

TEST_F(VynDateTimePickerTest, TheThreeDLookDrawsNoFlatBorder) {
  form = newForm(300, 120);
  form->SetColor(0x40A040);
  auto* p = new TVynDateTimePicker(form);
  p->SetParent(form);
  p->SetBounds(20, 20, 200, 24);
  p->SetKind(TVynDateTimeKind::dkDate);
  EXPECT_TRUE(p->Ctl3D());
  EXPECT_EQ(p->BorderStyle(), TBorderStyle::bsSingle);
  show(form);
  EXPECT_NE(at(p, 0, 0), RGB(127, 157, 185));
  // The embedded time picker is flat from its construction.
  auto* t = new TCustomDateTimePicker(form);
  EXPECT_FALSE(t->Ctl3D());
  EXPECT_FALSE(t->ParentCtl3D());
  EXPECT_TRUE(t->DoubleBuffered());
  EXPECT_EQ(t->BorderStyle(), TBorderStyle::bsNone);
}

// ---- The check box's notifications -----------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, WithTheCheckBoxOnlyDateChangesAreHandledAndRecordAField) {
  TProbePicker* p = picker(TVynDateTimeKind::dkDate);
  p->SetFormat(u"dd/MM/yyyy");
  TEventLog log;
  p->OnChange = TNotifyEvent(&log, &TEventLog::Changed);
  p->OnDropDown = TNotifyEvent(&log, &TEventLog::Dropped);
  p->OnCloseUp = TNotifyEvent(&log, &TEventLog::Closed);
  const Integer& changes = log.Changes;
  const Integer& drops = log.Drops;
  const Integer& closes = log.Closes;
  // Without the box every notification is the platform picker's.
  focusFirstField(p);
  key(VK_F4);
  key(VK_ESCAPE);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(closes, 1);
  type(u"1");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(p->TimerRunning());

  p->SetShowCheckbox(true);
  pump();
  clickAt(p, TPoint(30, p->Height() / 2));  // the day field, after the box
  pump();
  key(VK_F4);
  key(VK_ESCAPE);
  EXPECT_EQ(drops, 1) << "the drop-down notification is dropped";
  EXPECT_EQ(closes, 1) << "the close-up notification is dropped";
  // Up on the day, Right to the month and Up, Right to the year and Up.
  key(VK_UP);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(p->CheckPoint(), TPoint(28, 5));
  EXPECT_TRUE(p->TimerRunning());
  advance(25);
  EXPECT_FALSE(p->TimerRunning()) << "the focus timer stops itself";
  key(VK_RIGHT);
  key(VK_UP);
  EXPECT_EQ(p->CheckPoint(), TPoint(46, 5));
  key(VK_RIGHT);
  key(VK_UP);
  EXPECT_EQ(p->CheckPoint(), TPoint(80, 5));
  EXPECT_EQ(changes, 4);
}

// ---- Version and registration ------------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, VersionAndThePublishedProperties) {
  TProbePicker* p = picker();
  EXPECT_EQ(p->Version(), u"1.0.2.1");
  p->SetVersion(u"9.9.9.9");
  EXPECT_EQ(p->Version(), u"1.0.2.1");
  EXPECT_EQ(p->GetVersionNr(), 0x01000201);
  EXPECT_NE(FindClass(u"TVynDateTimePicker"), nullptr);
  EXPECT_NE(FindClass(u"TCustomDateTimePicker"), nullptr);
  EXPECT_EQ(GetStrProp(p, u"Version"), u"1.0.2.1");
  EXPECT_EQ(GetEnumProp(p, u"Kind"), u"dkDateTime");
  SetEnumProp(p, u"Kind", u"dkTime");
  EXPECT_EQ(p->Kind(), TVynDateTimeKind::dkTime);
  EXPECT_EQ(GetEnumProp(p, u"BorderStyle"), u"bsSingle");
}

TEST_F(VynDateTimePickerTest, ALayoutKeepsTheSettingsAndAnUncheckedBox) {
  TProbePicker* p = picker();
  p->SetShowCheckbox(true);
  p->SetTimeFormat(u"hh:mm");
  p->SetAutoTab(true);
  p->SetChecked(false);
  EXPECT_EQ(p->TimePicker()->Format(), u"hh:mm");
  EXPECT_TRUE(p->TimePicker()->AutoTab());
  TMemoryStream ms;
  WriteComponent(ms, p);
  auto* other = new TVynDateTimePicker(form);
  other->SetParent(form);
  ms.SetPosition(0);
  ReadComponent(ms, other);
  ASSERT_NE(other->TimePicker(), nullptr);
  EXPECT_EQ(other->Kind(), TVynDateTimeKind::dkDateTime);
  EXPECT_TRUE(other->TimePicker()->Visible());
  EXPECT_EQ(other->TimeFormat(), u"hh:mm");
  EXPECT_EQ(other->TimePicker()->Format(), u"hh:mm");
  EXPECT_TRUE(other->AutoTab());
  EXPECT_TRUE(other->TimePicker()->AutoTab());
  EXPECT_TRUE(other->ShowCheckbox());
  EXPECT_FALSE(other->Checked());
  EXPECT_EQ(other->DateTime(), EncodeDateTime(2024, 3, 15, 10, 20, 30, 0));
}

// ---- A look ----------------------------------------------------------------------------------------------------

TEST_F(VynDateTimePickerTest, TheFlatDateTimePickerIsSavedForALook) {
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  form = newForm(260, 70);
  auto* p = new TVynDateTimePicker(form);
  p->SetParent(form);
  p->SetBounds(20, 20, 220, 24);
  p->SetCtl3D(false);
  p->SetFormat(u"dd/MM/yyyy");
  p->SetDateTime(EncodeDateTime(2024, 3, 15, 14, 45, 30, 0));
  show(form);
  pump();
  EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(shots) + "/vyndatetimepicker-flat.png")));
}

}  // namespace
