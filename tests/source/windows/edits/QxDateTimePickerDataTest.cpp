// The date/time picker on data: reading and writing each field class, the
// clipboard, the first Space, the setters' errors, Reset and Escape, a
// failing post, and the modification rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "tests/source/windows/edits/QxDateTimePickerTestSupport.h"

namespace {

class QxPickerOnData : public QxPickerFixture {};

struct Refuser : TObject {
  void Validate(TField*) { throw EDatabaseError(u"拒絕"); }
};

// The texts a picker's OnChange saw.
struct ChangeLog : TObject {
  TqxDBDateTimePicker* picker = nullptr;
  std::vector<std::string> texts;
  void Changed(TObject*) { texts.push_back(StringToUtf8(picker->Text())); }
};

TEST_F(QxPickerOnData, EachFieldClassIsShownEditedByKeyAndWrittenBackKeepingTheOtherPart) {
  struct Case {
    const char16_t* field;
    const char16_t* format;  // the field's DisplayFormat
    const char16_t* shown;
    Integer segment;  // the segment stepped up
    const char16_t* after;
    TDateTime stored;
  };
  const TDateTime d5 = Day5;
  const Case cases[] = {
      {u"D", u"", u"05/03/2024", 1, u"06/03/2024", d5 + 1},
      {u"T", u"", u"08:15", 1, u"09:15", EncodeTime(9, 15, 0, 0)},
      // A date-only display of a date-and-time field keeps the stored time.
      {u"DT", u"dd/mm/yyyy", u"05/03/2024", 2, u"05/04/2024", EncodeDate(2024, 4, 5) + EncodeTime(14, 45, 30, 0)},
      {u"TS", u"", u"05/03/2024 14:45:30", 3, u"05/03/2025 14:45:30",
       EncodeDate(2025, 3, 5) + EncodeTime(14, 45, 30, 0)},
      // A time format makes a time picker that keeps the stored date.
      {u"TS", u"hh:nn", u"14:45", 2, u"14:46", d5 + EncodeTime(14, 46, 30, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.field) + u" " + c.format));
    data();
    field(c.field)->SetDisplayFormat(c.format);
    TqxDBDateTimePicker* p = picker(c.field);
    show(form);
    EXPECT_EQ(p->Text(), c.shown);
    p->SetFocus();
    for (Integer i = 1; i < c.segment; ++i) key(VK_RIGHT);
    key(VK_UP);
    EXPECT_EQ(p->Text(), c.after);
    other->SetFocus();
    EXPECT_DOUBLE_EQ(field(c.field)->AsDateTime(), c.stored);
    cds->Cancel();
    p->Free();
  }
}

TEST_F(QxPickerOnData, DigitsTypedIntoEachSegmentGiveTheDateEvenWhenItIsAlreadyThere) {
  TqxDBDateTimePicker* p = picker();
  p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  p->SetDisplayFormat(u"dd/mm/yyyy");
  p->SetDateTime(Day5);
  show(form);
  for (const char16_t* digits : {u"17082025", u"17082025", u"05032024"}) {
    p->SetFocus();
    key(VK_HOME, {TShiftStateItem::ssShift});  // the whole text: typing starts at the day
    type(digits);
    EXPECT_EQ(p->Text(),
              String(digits).substr(0, 2) + u"/" + String(digits).substr(2, 2) + u"/" + String(digits).substr(4));
    other->SetFocus();
  }
  EXPECT_DOUBLE_EQ(p->DateTime(), Day5);
}

TEST_F(QxPickerOnData, TwoDigitHoursAndMinutesTypedIntoATimePickerGiveTheirValueOrABeep) {
  // The first digit stays in the text while the entry lasts, so the second
  // one completes the segment with it; a pair beyond the segment's range
  // beeps and leaves the first digit typed.
  struct Case {
    const char16_t* format;
    Integer hour, minute;  // the value before
    Integer segment;       // 1: the hour, 2: the minute
    const char16_t* keys;
    const char16_t* text;  // afterwards
    Integer hourAfter, minuteAfter;
    std::size_t beeps;
  };
  const Case cases[] = {
      {u"hh:nn", 9, 30, 1, u"23", u"23:30", 23, 30, 0},
      {u"hh:nn", 9, 30, 1, u"10", u"10:30", 10, 30, 0},
      {u"hh:nn", 9, 30, 1, u"2345", u"23:45", 23, 45, 0},  // the hour completed moves on to the minute
      {u"hh:nn", 9, 30, 1, u"24", u"2:30", 2, 30, 1},
      {u"hh:nn", 9, 30, 1, u"29", u"2:30", 2, 30, 1},
      {u"hh:nn", 9, 30, 2, u"10", u"09:10", 9, 10, 0},
      {u"hh:nn", 9, 30, 2, u"59", u"09:59", 9, 59, 0},
      {u"hh:nn am/pm", 9, 30, 1, u"12", u"12:30 am", 0, 30, 0},
      {u"hh:nn am/pm", 9, 30, 1, u"11", u"11:30 am", 11, 30, 0},
      {u"hh:nn am/pm", 9, 30, 1, u"13", u"1:30 am", 1, 30, 1},
      {u"hh:nn am/pm", 21, 30, 1, u"12", u"12:30 pm", 12, 30, 0},
      {u"hh:nn am/pm", 21, 30, 1, u"10", u"10:30 pm", 22, 30, 0},
      {u"hh:nn am/pm", 21, 30, 1, u"19", u"1:30 pm", 13, 30, 1},
      {u"hh:nn am/pm", 21, 30, 2, u"45", u"09:45 pm", 21, 45, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.format) + u" " + c.keys));
    TqxDBDateTimePicker* p = picker();
    p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtTime);
    p->SetDisplayFormat(c.format);
    p->SetDateTime(EncodeTime(c.hour, c.minute, 0, 0));
    show(form);
    p->SetFocus();
    for (Integer i = 1; i < c.segment; ++i) key(VK_RIGHT);
    const std::size_t beeps = headless().Beeps().size();
    type(c.keys);
    EXPECT_EQ(p->Text(), c.text);
    EXPECT_EQ(headless().Beeps().size() - beeps, c.beeps);
    EXPECT_DOUBLE_EQ(p->DateTime(), EncodeTime(c.hourAfter, c.minuteAfter, 0, 0));
    other->SetFocus();
    EXPECT_DOUBLE_EQ(p->DateTime(), EncodeTime(c.hourAfter, c.minuteAfter, 0, 0));
    p->Free();
  }
}

TEST_F(QxPickerOnData, EachTypedDigitShowsItsTextSelectionAndChangeAsBefore) {
  // Key by key: the text, the selection, Modified and the texts OnChange
  // saw. Typing renders only what the digits change and skips selections
  // and stores that the next step overwrites; none of that may show here.
  struct Case {
    const char16_t* format;
    TqxDTEditDataType kind;
    TDateTime value;
    const char16_t* keys;
    std::vector<std::string> steps;    // "text [start,length] M" after each key
    std::vector<std::string> changes;  // the texts OnChange saw, in order
  };
  const TDateTime d5 = Day5;
  const Case cases[] = {
      {u"dd/mm/yyyy",
       TqxDTEditDataType::qxDTEdtDate,
       d5,
       u"17082025",
       {"1/03/2024 [1,0] -", "17/03/2024 [3,2] M", "17/0/2024 [4,0] -", "17/08/2024 [6,4] M", "17/08/2 [7,0] -",
        "17/08/20 [8,0] -", "17/08/202 [9,0] -", "17/08/2025 [6,4] M"},
       {"1/03/2024", "17/03/2024", "17/0/2024", "17/08/2024", "17/08/2", "17/08/20", "17/08/202", "17/08/2025"}},
      // The date typed is the one there.
      {u"dd/mm/yyyy",
       TqxDTEditDataType::qxDTEdtDate,
       EncodeDate(2025, 8, 17),
       u"17082025",
       {"1/08/2025 [1,0] -", "17/08/2025 [3,2] M", "17/0/2025 [4,0] -", "17/08/2025 [6,4] M", "17/08/2 [7,0] -",
        "17/08/20 [8,0] -", "17/08/202 [9,0] -", "17/08/2025 [6,4] M"},
       {"1/08/2025", "17/08/2025", "17/0/2025", "17/08/2025", "17/08/2", "17/08/20", "17/08/202", "17/08/2025"}},
      // Two-digit segments typed as they are, the last one included.
      {u"dd/mm/yy",
       TqxDTEditDataType::qxDTEdtDate,
       d5,
       u"050324",
       {"0/03/24 [1,0] -", "05/03/24 [3,2] M", "05/0/24 [4,0] -", "05/03/24 [6,2] M", "05/03/2 [7,0] -",
        "05/03/24 [6,2] M"},
       {"0/03/24", "05/03/24", "05/0/24", "05/03/24", "05/03/2", "05/03/24"}},
      // Digits that complete their segment alone.
      {u"dd/mm/yyyy",
       TqxDTEditDataType::qxDTEdtDate,
       d5,
       u"4912",
       {"04/03/2024 [3,2] M", "04/09/2024 [6,4] M", "04/09/1 [7,0] -", "04/09/12 [8,0] -"},
       {"04/03/2024", "04/09/2024", "04/09/1", "04/09/12"}},
      // The short-date-long-time form, into the hour.
      {u"",
       TqxDTEditDataType::qxDTEdtDateTime,
       d5 + EncodeTime(9, 30, 0, 0),
       u"1703202414",
       {"1/03/2024 09:30:00 [1,0] -", "17/03/2024 09:30:00 [3,2] M", "17/0/2024 09:30:00 [4,0] -",
        "17/03/2024 09:30:00 [6,4] M", "17/03/2 09:30:00 [7,0] -", "17/03/20 09:30:00 [8,0] -",
        "17/03/202 09:30:00 [9,0] -", "17/03/2024 09:30:00 [11,2] M", "17/03/2024 1:30:00 [12,0] -",
        "17/03/2024 14:30:00 [14,2] M"},
       {"1/03/2024 09:30:00", "17/03/2024 09:30:00", "17/0/2024 09:30:00", "17/03/2024 09:30:00", "17/03/2 09:30:00",
        "17/03/20 09:30:00", "17/03/202 09:30:00", "17/03/2024 09:30:00", "17/03/2024 1:30:00", "17/03/2024 14:30:00"}},
      {u"hh:nn",
       TqxDTEditDataType::qxDTEdtTime,
       EncodeTime(9, 30, 0, 0),
       u"2345",
       {"2:30 [1,0] -", "23:30 [3,2] M", "23:4 [4,0] -", "23:45 [3,2] M"},
       {"2:30", "23:30", "23:4", "23:45"}},
      // The time typed is the one there; the minute is the last segment.
      {u"hh:nn",
       TqxDTEditDataType::qxDTEdtTime,
       EncodeTime(23, 45, 0, 0),
       u"2345",
       {"2:45 [1,0] -", "23:45 [3,2] M", "23:4 [4,0] -", "23:45 [3,2] M"},
       {"2:45", "23:45", "23:4", "23:45"}},
      {u"hh:nn am/pm",
       TqxDTEditDataType::qxDTEdtTime,
       EncodeTime(21, 30, 0, 0),
       u"1107",
       {"1:30 pm [1,0] -", "11:30 pm [3,2] M", "11:0 pm [4,0] -", "11:07 pm [6,2] M"},
       {"1:30 pm", "11:30 pm", "11:0 pm", "11:07 pm"}},
  };
  // The same on a borderless picker (a multi-line window) and on one with a
  // length limit; the edit's undo is forgotten at every step.
  struct Window {
    const char* what;
    std::function<void(TqxDBDateTimePicker*)> apply;
  };
  const Window windows[] = {
      {"framed", [](TqxDBDateTimePicker*) {}},
      {"without a border", [](TqxDBDateTimePicker* p) { p->SetBorderStyle(TBorderStyle::bsNone); }},
      {"with a length limit below its text", [](TqxDBDateTimePicker* p) { p->SetMaxLength(5); }},
  };
  for (const Window& w : windows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(StringToUtf8(String(c.format) + u" " + c.keys) + " " + w.what);
      TqxDBDateTimePicker* p = picker();
      w.apply(p);
      p->SetUnboundDataType(c.kind);
      p->SetDisplayFormat(c.format);
      p->SetDateTime(c.value);
      ChangeLog log;
      log.picker = p;
      show(form);
      p->SetFocus();
      p->OnChange = TNotifyEvent(&log, &ChangeLog::Changed);
      std::vector<std::string> steps;
      for (Char k : String(c.keys)) {
        type(String(1, k));
        steps.push_back(StringToUtf8(p->Text()) + " [" + std::to_string(p->SelStart()) + "," +
                        std::to_string(p->SelLength()) + "] " + (p->Modified() ? "M" : "-"));
        EXPECT_FALSE(p->CanUndo()) << steps.back();
      }
      EXPECT_EQ(steps, c.steps);
      EXPECT_EQ(log.texts, c.changes);
      p->OnChange = TNotifyEvent();
      p->Free();
    }
  }
}

TEST_F(QxPickerOnData, ANarrowPickerScrollsItsTextAfterEachDigitAsAfterAWholeNewText) {
  // Each digit leaves the view where setting the whole text and then the
  // caret puts it: from the left again, then as far as the caret needs. The
  // first character's place after each key of "1703202414" typed into the
  // short-date-long-time form, 60 pixels wide.
  TqxDBDateTimePicker* p = picker();
  p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDateTime);
  p->SetDisplayFormat(u"");
  p->SetDateTime(Day5 + EncodeTime(9, 30, 0, 0));
  p->SetBounds(10, 10, 60, 22);
  show(form);
  p->SetFocus();
  std::vector<int> places;
  for (Char k : String(u"1703202414")) {
    type(String(1, k));
    places.push_back(static_cast<SHORT>(LOWORD(SendMessage(p->Handle(), EM_POSFROMCHAR, 0, 0))));
  }
  EXPECT_EQ(places, (std::vector<int>{1, 1, 1, -37, -16, -23, -30, -54, -47, -72}));
  EXPECT_EQ(StringToUtf8(p->Text()), "17/03/2024 14:30:00");
}

TEST_F(QxPickerOnData, AClickSelectsTheSegmentUnderTheMouse) {
  TqxDBDateTimePicker* p = picker();
  p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  p->SetDisplayFormat(u"dd/mm/yyyy");
  p->SetDateTime(Day5);
  show(form);
  TBitmap probe;
  probe.Canvas()->Font()->Assign(p->Font());
  struct Case {
    const char16_t* upTo;  // the click lands just before the end of this text
    Integer segment;
    Integer selStart, selLength;
  };
  const Case cases[] = {{u"0", 1, 0, 2}, {u"05/0", 2, 3, 2}, {u"05/03/20", 3, 6, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.upTo));
    clickAt(p, TPoint{probe.Canvas()->TextWidth(c.upTo), p->ClientHeight() / 2});
    EXPECT_EQ(p->TokenPos(), c.segment);
    EXPECT_EQ(p->SelStart(), c.selStart);
    EXPECT_EQ(p->SelLength(), c.selLength);
  }
  doubleClick(p, TPoint{4, p->ClientHeight() / 2});
  EXPECT_EQ(p->SelStart(), 0);
  EXPECT_EQ(p->SelLength(), 10);
}

TEST_F(QxPickerOnData, CuttingTheTextAndLeavingStoresNull) {
  // The edit menu's Cut empties the picker; Ctrl+X typed is dropped with
  // Backspace, so a stray Ctrl+X never clears the date; a read-only picker
  // keeps its text and the clipboard.
  struct Case {
    const char* how;
    bool byKey, readOnly, cut;
  };
  const Case cases[] = {
      {"the edit menu's Cut", false, false, true},
      {"Ctrl+X", true, false, false},
      {"the edit menu's Cut, read-only", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    data();
    TqxDBDateTimePicker* p = picker(u"D");
    p->SetReadOnly(c.readOnly);
    show(form);
    p->SetFocus();
    Clipboard()->SetAsText(u"before");
    if (c.byKey) key('X', {TShiftStateItem::ssCtrl});
    else p->CutToClipboard();
    EXPECT_EQ(p->Text(), c.cut ? u"" : u"05/03/2024");
    EXPECT_EQ(Clipboard()->AsText(), c.cut ? u"05/03/2024" : u"before");
    other->SetFocus();
    EXPECT_EQ(field(u"D")->IsNull(), c.cut);
    p->Free();
    cds->Free();
  }
}

TEST_F(QxPickerOnData, APasteEitherGivesAValueInTheRangeOrChangesNothing) {
  struct Case {
    const char16_t* clip;
    const char16_t* text;  // afterwards
    bool modified;
  };
  const Case cases[] = {
      {u"20/03/2024", u"20/03/2024", true},
      {u"not a date", u"05/03/2024", false},
      {u"01/01/2030", u"05/03/2024", false},  // beyond MaxDate: refused, not stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.clip));
    TqxDBDateTimePicker* p = picker();
    p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
    p->SetMaxDate(EncodeDate(2025, 12, 31));
    p->SetDateTime(Day5);
    show(form);
    p->SetFocus();
    Clipboard()->SetAsText(c.clip);
    key('V', {TShiftStateItem::ssCtrl});
    EXPECT_EQ(p->Text(), c.text);
    EXPECT_EQ(p->Modified(), c.modified);
    EXPECT_LE(p->DateTime(), EncodeDate(2025, 12, 31));
    p->Free();
  }
}

TEST_F(QxPickerOnData, AnUnreadablePasteLeavesABoundDateAndTimeWhole) {
  data();
  TqxDBDateTimePicker* p = picker(u"DT");
  show(form);
  p->SetFocus();
  for (const char16_t* clip : {u"", u"10:30", u"垃圾"}) {
    Clipboard()->SetAsText(clip);
    key('V', {TShiftStateItem::ssCtrl});
    EXPECT_DOUBLE_EQ(p->DateTime(), Day5 + EncodeTime(14, 45, 30, 0));
    EXPECT_EQ(p->Text(), u"05/03/2024 14:45:30");
  }
  other->SetFocus();
  EXPECT_DOUBLE_EQ(field(u"DT")->AsDateTime(), Day5 + EncodeTime(14, 45, 30, 0));
}

TEST_F(QxPickerOnData, SpaceOnAnEmptyPickerTakesNowMovedIntoTheRange) {
  struct Case {
    TDateTime min, max;
    TDateTime day;  // the whole day taken
  };
  const Case cases[] = {
      {0, 0, Today},
      {EncodeDate(2030, 1, 1), 0, EncodeDate(2030, 1, 1)},
      {0, EncodeDate(2020, 6, 30), EncodeDate(2020, 6, 30)},
  };
  // A typed blank is filled by the key-down; a blank that arrives as a
  // character alone (as the grid hands on the key that opened its editor)
  // is filled by the key press.
  for (bool typed : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(typed ? "typed" : "character alone");
      TqxDBDateTimePicker* p = picker();
      p->SetMinDate(c.min);
      p->SetMaxDate(c.max);
      show(form);
      p->SetFocus();
      if (typed) type(u" ");
      else p->Perform(WM_CHAR, u' ', 0);
      EXPECT_DOUBLE_EQ(std::trunc(p->DateTime()), c.day);
      EXPECT_TRUE(p->Modified());
      EXPECT_EQ(errorBoxes(), 0);
      p->Free();
    }
  }
}

TEST_F(QxPickerOnData, TheSettersRaiseTheirErrorsAndSetDateTimeStillShowsTheRejectedValue) {
  TqxDBDateTimePicker* p = picker();
  p->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  p->SetMaxDate(EncodeDate(2024, 12, 31));
  p->SetMinDate(EncodeDate(2024, 1, 1));
  show(form);
  try {
    p->SetDateTime(EncodeDate(2025, 2, 1));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, u"Date exceeds maximum of 31/12/2024");
  }
  EXPECT_EQ(p->Text(), u"01/02/2025");
  try {
    p->SetDateTime(EncodeDate(2023, 2, 1));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, u"Date is less than minimum of 01/01/2024");
  }
  p->SetDateTime(Day5);
  EXPECT_NO_THROW(p->SetDate(EncodeDate(2026, 1, 1)));  // swallowed, the old value stays
  EXPECT_DOUBLE_EQ(p->DateTime(), Day5);
  EXPECT_EQ(p->Text(), u"05/03/2024");
  EXPECT_THROW(p->SetMinDate(EncodeDate(2025, 1, 1)), EDateTimeError);
  EXPECT_THROW(p->SetMaxDate(EncodeDate(2023, 1, 1)), EDateTimeError);
  EXPECT_DOUBLE_EQ(p->MinDate(), EncodeDate(2024, 1, 1));
  EXPECT_DOUBLE_EQ(p->MaxDate(), EncodeDate(2024, 12, 31));
}

TEST_F(QxPickerOnData, ASettingChangedWhileThePickerIsFocusedRulesItsNextKeys) {
  // Each change lands between two keys, a digit entry under way in the
  // range cases; the keys after it follow the new setting. A last year
  // digit that would leave the range beeps and is not taken: the entry
  // goes on, the value stays.
  FormatSettings().FirstDayOfWeek = 0;  // Monday
  FormatSettings().ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  using Kind = TqxDTEditDataType;
  struct Case {
    const char* what;
    const char16_t* format;
    Kind kind;
    TDateTime value;
    Integer segment;
    const char16_t* before;  // typed before the change
    std::function<void(TqxDBDateTimePicker*)> change;
    const char16_t* after;  // typed (or Up when empty) after it
    const char16_t* text;
    TDateTime valueAfter;
    Integer segmentAfter;
  };
  const Case cases[] = {
      {"MinDate above the year being typed", u"dd/mm/yyyy", Kind::qxDTEdtDate, EncodeDate(2026, 3, 15), 3, u"20",
       [](auto* p) { p->SetMinDate(EncodeDate(2025, 1, 1)); }, u"24", u"15/03/202", EncodeDate(2026, 3, 15), 3},
      {"MaxDate below the year being typed", u"dd/mm/yyyy", Kind::qxDTEdtDate, EncodeDate(2020, 3, 15), 3, u"20",
       [](auto* p) { p->SetMaxDate(EncodeDate(2022, 12, 31)); }, u"24", u"15/03/202", EncodeDate(2020, 3, 15), 3},
      {"a MinDate the typed year still meets", u"dd/mm/yyyy", Kind::qxDTEdtDate, EncodeDate(2026, 3, 15), 3, u"20",
       [](auto* p) { p->SetMinDate(EncodeDate(2024, 1, 1)); }, u"24", u"15/03/2024", EncodeDate(2024, 3, 15), 3},
      {"Epoch", u"dd/mm/yy", Kind::qxDTEdtDate, EncodeDate(2024, 3, 15), 3, u"", [](auto* p) { p->SetEpoch(1900); },
       u"24", u"15/03/24", EncodeDate(1924, 3, 15), 3},
      {"Options without auto-advance", u"dd/mm/yyyy", Kind::qxDTEdtDate, EncodeDate(2024, 3, 15), 1, u"",
       [](auto* p) { p->SetOptions({}); }, u"17", u"17/03/2024", EncodeDate(2024, 3, 17), 1},
      {"the interval's minutes", u"hh:nn", Kind::qxDTEdtTime, EncodeTime(8, 10, 0, 0), 2, u"",
       [](auto* p) { p->Interval()->SetMinutesInterval(15); }, u"", u"08:25", EncodeTime(8, 25, 0, 0), 2},
      {"an interval assigned", u"hh:nn", Kind::qxDTEdtTime, EncodeTime(8, 10, 0, 0), 2, u"",
       [](auto* p) {
         TqxDTInterval rounding;
         rounding.SetMinutesInterval(15);
         rounding.SetRoundMinutes(true);
         p->SetInterval(&rounding);
       },
       u"", u"08:15", EncodeTime(8, 15, 0, 0), 2},
      // Sunday 3 March 2024: the last day of a week from Monday, the first
      // of one from Sunday.
      {"the calendar's first day of the week", u"ddd dd/mm/yyyy", Kind::qxDTEdtDate, EncodeDate(2024, 3, 3), 1, u"",
       [](auto* p) { p->CalendarAttributes()->SetFirstDayOfWeek(TqxCalDayOfWeek::qxdowSunday); }, u"",
       u"Mon 04/03/2024", EncodeDate(2024, 3, 4), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TqxDBDateTimePicker* p = picker();
    p->SetUnboundDataType(c.kind);
    p->SetDisplayFormat(c.format);
    p->SetDateTime(c.value);
    show(form);
    p->SetFocus();
    p->SetTokenPos(c.segment);
    p->SelectSegment(p->DateTime());
    type(c.before);
    c.change(p);
    if (*c.after) type(c.after);
    else key(VK_UP);
    EXPECT_EQ(p->Text(), c.text);
    EXPECT_DOUBLE_EQ(p->DateTime(), c.valueAfter);
    EXPECT_EQ(p->TokenPos(), c.segmentAfter);
    EXPECT_EQ(errorBoxes(), 0);
    p->Free();
  }
}

TEST_F(QxPickerOnData, LeavingADigitEntryWritesNoValueOutsideARangeSetDuringIt) {
  // "20" typed into the year of 05/03/2024 stands for 2020 until the entry
  // ends; the range changes before the picker is left.
  struct Case {
    const char* what;
    TDateTime min;
    TDateTime written;
  };
  const Case cases[] = {
      {"MinDate above 2020", EncodeDate(2022, 1, 1), Day5},
      {"MinDate below 2020", EncodeDate(2019, 1, 1), EncodeDate(2020, 3, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data();
    TqxDBDateTimePicker* p = picker(u"D");
    p->SetDisplayFormat(u"dd/mm/yyyy");
    show(form);
    p->SetFocus();
    p->SetTokenPos(3);
    p->SelectSegment(p->DateTime());
    type(u"20");
    p->SetMinDate(c.min);
    other->SetFocus();
    EXPECT_DOUBLE_EQ(field(u"D")->AsDateTime(), c.written);
    EXPECT_GE(p->DateTime(), c.min);
    EXPECT_EQ(errorBoxes(), 0);
    p->Free();
    cds->Free();
  }
}

TEST_F(QxPickerOnData, EscapeResetsABoundPickerToTheFieldAndAnUnboundOneToItsValueOnEntry) {
  data();
  TqxDBDateTimePicker* bound = picker(u"D");
  TqxDBDateTimePicker* unbound = picker(String(), 40);
  unbound->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  unbound->SetDateTime(Day5);
  show(form);
  for (TqxDBDateTimePicker* p : {bound, unbound}) {
    p->SetFocus();
    key(VK_UP);
    EXPECT_EQ(p->Text(), u"06/03/2024");
    key(VK_ESCAPE);
    EXPECT_EQ(p->Text(), u"05/03/2024");
    EXPECT_FALSE(p->Modified());
  }
  EXPECT_DOUBLE_EQ(field(u"D")->AsDateTime(), Day5);
  EXPECT_DOUBLE_EQ(unbound->DateTime(), Day5);
}

TEST_F(QxPickerOnData, AFailingPostKeepsTheFocusAndTheChange) {
  data();
  Refuser refuser;
  field(u"D")->OnValidate = TFieldNotifyEvent(&refuser, &Refuser::Validate);
  TqxDBDateTimePicker* p = picker(u"D");
  show(form);
  p->SetFocus();
  key(VK_UP);
  EXPECT_THROW(p->Perform(CM_EXIT, 0, 0), EDatabaseError);
  EXPECT_TRUE(p->Focused());
  EXPECT_TRUE(p->Modified());
  EXPECT_EQ(p->Text(), u"06/03/2024");
}

TEST_F(QxPickerOnData, CanModifyAndCanEditFieldFollowReadOnlyAutoEditTheStateAndTheFieldKind) {
  struct Case {
    bool readOnly, autoEdit, editing, fieldReadOnly;
    bool canModify, canEditField;
  };
  const Case cases[] = {
      {false, true, false, false, true, false},   {true, true, false, false, false, false},
      {false, false, false, false, false, false}, {false, false, true, false, true, true},
      {false, true, true, false, true, true},     {false, true, false, true, false, false},
  };
  data();
  TqxDBDateTimePicker* p = picker(u"D");
  TqxDBDateTimePicker* unbound = picker(String(), 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.readOnly << c.autoEdit << c.editing << c.fieldReadOnly);
    cds->Cancel();
    p->SetReadOnly(c.readOnly);
    source->SetAutoEdit(c.autoEdit);
    field(u"D")->SetReadOnly(c.fieldReadOnly);
    if (c.editing) cds->Edit();
    EXPECT_EQ(p->CanModify(), c.canModify);
    EXPECT_EQ(p->CanEditField(), c.canEditField);
    EXPECT_TRUE(unbound->CanEditField());
  }
  field(u"D")->SetReadOnly(false);
  cds->Cancel();
  p->SetReadOnly(false);
  p->SetEditModified(true);
  EXPECT_TRUE(p->Modified());
  field(u"D")->SetReadOnly(true);
  p->SetEditModified(false);
  p->SetEditModified(true);  // a read-only field is never marked
  EXPECT_FALSE(p->Modified());
}

}  // namespace
