// Dates, times and display numbers read back from typed text, caret parts
// and typed paths, under fixed English locales and a pinned clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "QxTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxScanners.h"
#include "tests/support/TempFolder.h"

namespace {

// English names and separators with the given short date format.
void EnglishLocale(const String& shortDate) {
  // Writes straight into the shared FormatSettings, so every scanner below reads these separators,
  // AM/PM strings and month names.
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  fs.CurrencyString = u"$";
  fs.ShortDateFormat = shortDate;
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  fs.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
}

class QxScanners : public ::testing::Test {
 protected:
  // Each test starts from day/month/year order, and a test may change ShortDateFormat afterwards.
  void SetUp() override { EnglishLocale(u"dd/MM/yyyy"); }
  TLocaleGuard locale;
  // The fake clock is pinned to 2024-01-15 09:30. qxCurrentYear therefore gives 2024, and a date
  // typed without a year falls in 2024.
  TFakeClock clock{EncodeDateTime(2024, 1, 15, 9, 30, 0, 0), 1000};
  TClockGuard clockGuard{clock};
};

// Results are printed in a fixed layout that does not depend on the locale. A time with no date
// shows 1899-12-30, which is day zero.
std::string Text(TDateTime d) { return StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", d)); }

}  // namespace

TEST_F(QxScanners, DatesFollowTheOrderThePivotAndMonthNames) {
  struct Case {
    const char16_t* Format;
    const char16_t* Text;
    Integer Pivot;
    const char* Date;  // nullptr: no date
  } cases[] = {
      {u"dd/MM/yyyy", u"3/4/49", 1950, "2049-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3/4/50", 1950, "1950-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3/4", 1950, "2024-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"31/4/2020", 1950, nullptr},
      {u"dd/MM/yyyy", u"29/2/2023", 1950, nullptr},
      {u"dd/MM/yyyy", u"3/Apr/2020", 1950, "2020-04-03 00:00:00"},
      {u"dd/MM/yyyy", u" 5 / jan / 2020", 1950, "2020-01-05 00:00:00"},
      {u"dd/MM/yyyy", u"3/4/49", 1900, "1949-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3/4/49", 2000, "2049-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3/4/0049", 1950, "2049-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3/4/100", 1950, "0100-04-03 00:00:00"},
      {u"M/d/yyyy", u"4/3/2020", 1950, "2020-04-03 00:00:00"},
      {u"M/d/yyyy", u"4/3", 1950, "2024-04-03 00:00:00"},
      {u"yyyy/M/d", u"2020/4/3", 1950, "2020-04-03 00:00:00"},
      {u"yyyy/M/d", u"4/3", 1950, "2024-04-03 00:00:00"},
      {u"dd/MM/yyyy", u"3-4-2020", 1950, nullptr},
      {u"dd/MM/yyyy", u"3/", 1950, nullptr},
      {u"dd/MM/yyyy", u"", 1950, nullptr},
  };
  // With pivot 1950, two-digit years fall into 1950..2049: 49 becomes 2049 and 50 becomes 1950.
  // Pivot 1900 turns 49 into 1949. "0049" has only two significant digits, so it is also read as
  // 2049, while "100" stays year 100. A missing year takes the clock's 2024. "31/4" and
  // "29/2/2023" are not real dates, and "-" is not the separator.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Format) + " " + StringToUtf8(c.Text));
    FormatSettings().ShortDateFormat = c.Format;
    // The value -1 is only read when the scan succeeds.
    TDateTime d = -1;
    const bool ok = qxTryScanDateWithPivot(c.Text, d, c.Pivot);
    EXPECT_EQ(ok, c.Date != nullptr);
    if (ok && c.Date) {
      EXPECT_EQ(Text(d), c.Date);
    }
  }
}

TEST_F(QxScanners, ANumberTakesFourSignificantDigitsOrAThreeLetterMonth) {
  struct Case {
    const char16_t* Text;
    bool Ok;
    Word N;
    Integer After;
  } cases[] = {{u"20201", true, 2020, 5}, {u"0002020", true, 2020, 8}, {u"  7x", true, 7, 4},
               {u"MAR", true, 3, 4},      {u"Ma", false, 0, 1},        {u"", false, 0, 1}};
  for (const Case& c : cases) {
    // Positions are 1-based, and After is the position just past what was consumed. In "20201",
    // four significant digits give 2020 and stop at position 5, before the last "1". In "0002020",
    // leading zeros are not counted, so all seven characters are consumed and the position ends at
    // 8. In "  7x", the blanks are skipped and reading stops at the "x" in position 4. "MAR"
    // matches the month name regardless of case, giving 3.
    Integer pos = 1;
    Word n = 0;
    EXPECT_EQ(qxScanNumber(c.Text, pos, n), c.Ok) << StringToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(n, c.N) << StringToUtf8(c.Text);
      EXPECT_EQ(pos, c.After) << StringToUtf8(c.Text);
    }
  }
  // A month name of another length never matches.
  FormatSettings().ShortMonthNames[0] = u"Janu";
  Integer pos = 1;
  Word n = 0;
  EXPECT_FALSE(qxScanNumber(u"Jan", pos, n));
}

TEST_F(QxScanners, TimesReadAmAndPmAfterTheTime) {
  struct Case {
    const char16_t* Text;
    const char* Time;  // nullptr: no time
  } cases[] = {
      {u"10:20 PM", "1899-12-30 22:20:00"}, {u"12:05 AM", "1899-12-30 00:05:00"}, {u"12:00 pm", "1899-12-30 12:00:00"},
      {u"10:20:30", "1899-12-30 10:20:30"}, {u"23:59:59 ", "1899-12-30 23:59:59"}, {u"13:00 PM", nullptr},
      {u"0:10 AM", nullptr},                 {u"10:20:61", nullptr},              {u"24:00", nullptr},
      {u"10:", nullptr},                     {u"10:20:", nullptr},                {u"AM 10:20", nullptr},
  };
  // With a marker, hours must lie in 1..12: 12 AM becomes 0 and 12 PM becomes 12, while 13 PM and
  // 0 AM fail. Without a marker, 24:00 and 61 seconds fail. A trailing separator fails, as does a
  // marker placed first. A trailing blank is allowed. A failed qxTextToTime returns 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Text));
    EXPECT_EQ(qxIsTimeText(c.Text), c.Time != nullptr);
    if (c.Time) {
      EXPECT_EQ(Text(qxTextToTime(c.Text)), c.Time);
    } else {
      EXPECT_EQ(qxTextToTime(c.Text), 0);
    }
  }
}

TEST_F(QxScanners, TaiwanTimesWithTheMarkerFirstDoNotScan) {
  // Under default-constructed settings, "下午" after the time reads as PM (10:20 becomes 22:20), but
  // the same kind of marker placed before the time fails.
  FormatSettings() = TFormatSettings{};
  EXPECT_FALSE(qxIsTimeText(u"上午 10:20"));
  EXPECT_TRUE(qxIsTimeText(u"10:20 下午"));
  EXPECT_EQ(Text(qxTextToTime(u"10:20 下午")), "1899-12-30 22:20:00");
}

TEST_F(QxScanners, WholeTextTestsNeedTheWholeText) {
  // The qxIs... tests need the whole text to be a date, with only trailing blanks allowed.
  // qxTryScanDate and qxTextToDate accept a leading date and ignore the rest. "20201" fails
  // because its fifth digit is left over. qxTextToDateTime gives 0 when text follows the time.
  EXPECT_FALSE(qxIsDateText(u"3/4/2020 abc"));
  TDateTime d = 0;
  EXPECT_TRUE(qxTryScanDate(u"3/4/2020 abc", d));
  EXPECT_EQ(Text(qxTextToDate(u"3/4/2020 abc")), "2020-04-03 00:00:00");
  EXPECT_TRUE(qxIsDateText(u"3/4/2020   "));
  EXPECT_FALSE(qxIsDateText(u"3/4/20201"));
  EXPECT_TRUE(qxIsDateTimeText(u"3/4/2020 10:20 PM"));
  EXPECT_FALSE(qxIsDateTimeText(u"3/4/2020"));
  EXPECT_EQ(Text(qxTextToDateTime(u"3/4/2020 10:20 PM")), "2020-04-03 22:20:00");
  EXPECT_EQ(qxTextToDateTime(u"3/4/2020 10:20 PM x"), 0);
  EXPECT_EQ(qxTextToDate(u"nothing"), 0);
}

TEST_F(QxScanners, IntegerAndFloatTexts) {
  struct Case {
    const char16_t* Text;
    bool Integer, Float;
  } cases[] = {{u"", true, true},      {u"-", false, false}, {u"-5", true, true},    {u"5-", false, false},
               {u"007", true, true},   {u"1.5", false, true}, {u"12a", false, false}, {u"--1", false, false}};
  // An empty text passes both checks. A lone or doubled minus fails both, and so does a minus
  // placed after the digits.
  for (const Case& c : cases) {
    EXPECT_EQ(qxIsIntegerText(c.Text), c.Integer) << StringToUtf8(c.Text);
    EXPECT_EQ(qxIsFloatText(c.Text), c.Float) << StringToUtf8(c.Text);
  }
}

TEST_F(QxScanners, DisplayTextsReadBackThroughTheirFormat) {
  struct Case {
    const char16_t* Text;
    const char16_t* Format;
    bool Ok;
    double Value;
  } cases[] = {
      {u"1,234.50", u"#,##0.00", true, 1234.5},
      {u"(1,234.50)", u"#,##0.00", true, -1234.5},
      {u"-12", u"#,##0.00", true, -12},
      {u"$ 1,234.50", u"$ #,##0.00", true, 1234.5},
      {u"1.5e3", u"", true, 1500},
      {u"1,234.50CR", u"#,##0.00;#,##0.00CR", true, -1234.5},
      {u"1,234.50", u"#,##0.00;#,##0.00CR", true, 1234.5},
      {u"", u"#,##0.00", true, 0},
      {u"abc", u"#,##0.00", false, 0},
      {u"-", u"", false, 0},
  };
  for (const Case& c : cases) {
    // v starts at 99, so every case, failing ones included, shows that v was written. A failure
    // leaves 0. Parentheses, a minus sign, or the CR suffix of a second format section each make
    // the value negative. An empty text gives 0 and counts as success.
    Extended v = 99;
    EXPECT_EQ(qxTryDisplayTextToFloat(c.Text, v, c.Format), c.Ok) << StringToUtf8(c.Text);
    EXPECT_DOUBLE_EQ(v, c.Value) << StringToUtf8(c.Text);
  }
}

TEST_F(QxScanners, CalendarRoutines) {
  EXPECT_EQ(qxCurrentYear(), 2024);
  EXPECT_FALSE(qxIsLeapYear(1900));
  EXPECT_TRUE(qxIsLeapYear(2000));
  EXPECT_TRUE(qxIsLeapYear(2024));
  // The next day wraps to 1 after the month's last day: Feb 29 2024 gives 1, but Feb 28 2024 gives
  // 29 and Feb 28 2023 gives 1. The previous day of day 1 wraps to the last day of the same month,
  // so 1 March gives 31, not February's 29.
  EXPECT_EQ(qxNextDayOfMonth(2024, 2, 29), 1);
  EXPECT_EQ(qxNextDayOfMonth(2023, 2, 28), 1);
  EXPECT_EQ(qxNextDayOfMonth(2024, 2, 28), 29);
  EXPECT_EQ(qxPrevDayOfMonth(2024, 3, 1), 31);
  EXPECT_EQ(qxPrevDayOfMonth(2024, 3, 2), 1);
  TDateTime d = 0;
  // Valid years run 1..9999, months 1..12, and days must exist in that month, which rules out 29
  // Feb 2021.
  for (auto [y, m, day] : std::initializer_list<std::tuple<Word, Word, Word>>{
           {0, 1, 1}, {10000, 1, 1}, {2020, 0, 1}, {2020, 13, 1}, {2020, 1, 0}, {2021, 2, 29}})
    EXPECT_FALSE(qxTryEncodeDate(y, m, day, d)) << y << "-" << m << "-" << day;
  EXPECT_TRUE(qxTryEncodeDate(1, 1, 1, d));
  EXPECT_TRUE(qxTryEncodeDate(9999, 12, 31, d));
  // Each field must stay below its limit: hours below 24, minutes and seconds below 60,
  // milliseconds below 1000.
  for (auto [h, n, s, ms] : std::initializer_list<std::tuple<Word, Word, Word, Word>>{
           {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}})
    EXPECT_FALSE(qxTryEncodeTime(h, n, s, ms, d));
  EXPECT_TRUE(qxTryEncodeTime(12, 0, 0, 0, d));
  // A time is a fraction of a day, so noon encodes as 0.5.
  EXPECT_DOUBLE_EQ(d, 0.5);
}

TEST_F(QxScanners, CaretPartsOfDatesAndTimes) {
  struct Case {
    const char16_t* Text;
    Integer Caret;
    bool TimeOnly;
    Byte Part;
  } cases[] = {
      {u"10:20:30 PM", 8, true, qxdpSecond},   {u"10:20:30 PM", 9, true, qxdpAmPm},
      {u"10:20:30 PM", 2, true, qxdpHour},     {u"10:20:30 PM", 3, true, qxdpMinute},
      {u"10:5:30", 5, true, qxdpSecond},       {u"10/12/2026", 2, false, qxdpDay},
      {u"10/12/2026", 3, false, qxdpMonth},    {u"10/12/2026", 9, false, qxdpYear},
      {u"10/12/2026 10:20", 10, false, qxdpYear}, {u"10/12/2026 10:20", 11, false, qxdpHour},
      {u"10/12/2026 10:20", 15, false, qxdpMinute}, {u"10:20", 4, false, qxdpDay},
  };
  // Carets are 0-based. A caret that ends a field belongs to that field: caret 8, right after
  // "30", is the seconds, and caret 9, before "PM", is the marker. Caret 10 at the end of "2026"
  // is the year, and caret 11 is the hour. Read as a date, "10:20" at caret 4 gives the day.
  for (const Case& c : cases)
    EXPECT_EQ(qxGetDateTimePartAtPos(c.Caret, c.Text, c.TimeOnly), c.Part)
        << StringToUtf8(c.Text) << " caret " << c.Caret;
  EXPECT_EQ(qxGetTimePartAtPos(0, u"10:20"), qxdpHour);
  EXPECT_EQ(qxGetTimePartAtPos(3, u"10:20"), qxdpMinute);
  // Which field is which follows ShortDateFormat. In "yyyy/M/d", caret 8 falls in the day. In
  // "M/d/yyyy", caret 4 falls in the second field, which is again the day.
  FormatSettings().ShortDateFormat = u"yyyy/M/d";
  EXPECT_EQ(qxGetDateTimePartAtPos(1, u"2026/12/10", false), qxdpYear);
  EXPECT_EQ(qxGetDateTimePartAtPos(8, u"2026/12/10", false), qxdpDay);
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  EXPECT_EQ(qxGetDateTimePartAtPos(4, u"12/10/2026", false), qxdpDay);
}

class QxPartSelection : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    EnglishLocale(u"dd/MM/yyyy");
    form = newForm();
    edit = new TEdit(form);
    edit->SetParent(form);
  }
  // Returns the selection the call left in the edit, as a 0-based start and a length.
  std::pair<Integer, Integer> Select(const String& text, Byte part, bool timeOnly) {
    edit->SetText(text);
    qxSelectDateTimePart(part, edit, timeOnly);
    return {edit->SelStart(), edit->SelLength()};
  }
  TLocaleGuard locale;
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST_F(QxPartSelection, SelectsThePartsTextInAnyEdit) {
  const String dt = u"10/12/2026 10:20:30 PM";
  struct Case {
    String Text;
    Byte Part;
    bool TimeOnly;
    std::pair<Integer, Integer> Selection;
  } cases[] = {
      {dt, qxdpDay, false, {0, 2}},     {dt, qxdpMonth, false, {3, 2}},  {dt, qxdpYear, false, {6, 4}},
      {dt, qxdpHour, false, {11, 2}},   {dt, qxdpMinute, false, {14, 2}}, {dt, qxdpSecond, false, {17, 2}},
      {dt, qxdpAmPm, false, {20, 2}},   {u"8:05", qxdpMinute, true, {2, 2}},
      {u"8:05", qxdpHour, false, {0, 0}},
  };
  // Each part's text is selected, with "PM" at 20 and 2 characters long. For "8:05" read as a date
  // and time, the hour selects nothing.
  for (const Case& c : cases)
    EXPECT_EQ(Select(c.Text, c.Part, c.TimeOnly), c.Selection) << StringToUtf8(c.Text) << " part " << int(c.Part);
}

class QxPaths : public ::testing::Test {
 protected:
  // Builds sub/inner and sub/file.txt in a temporary folder and makes that folder current.
  // TearDown switches back to the saved directory.
  void SetUp() override {
    std::filesystem::create_directories(root.Path() + "/sub/inner");
    root.Write("sub/file.txt", "x");
    saved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Utf8ToString(root.Path())));
  }
  void TearDown() override { SetCurrentDir(saved); }
  testsupport::TempFolder root{"ferrowick-qxpath"};
  String saved;
};

TEST_F(QxPaths, ProcessPathSplitsFolderAndFileAndRestoresTheDirectory) {
  const String here = Utf8ToString(root.Path());
  struct Case {
    String Typed, Dir, File;
  } cases[] = {
      {u"sub/file.txt", u"sub", u"file.txt"},
      {u"sub\\file.txt", u"sub", u"file.txt"},
      {u"sub/*.txt", u"sub", u"*.txt"},
      {u"sub/inner", u"sub/inner", u""},
      {here + u"/sub/file.txt", here + u"/sub", u"file.txt"},
      {u"[sub]", here + u"/sub", u""},
      {u"/", u"/", u""},
  };
  // Both "/" and "\" are taken as separators. A folder with no file name gives an empty file.
  // "[sub]" gives the full path of the folder.
  for (const Case& c : cases) {
    // The drive starts as "x" so the check can see it set to 0.
    Char drive = u'x';
    String dir, file;
    qxProcessPath(c.Typed, drive, dir, file);
    EXPECT_EQ(drive, 0) << StringToUtf8(c.Typed);
    EXPECT_EQ(dir, c.Dir) << StringToUtf8(c.Typed);
    EXPECT_EQ(file, c.File) << StringToUtf8(c.Typed);
    EXPECT_EQ(GetCurrentDir(), here) << StringToUtf8(c.Typed);
  }
}

TEST_F(QxPaths, AFailingChangeRaisesAndStillRestoresTheDirectory) {
  const String here = Utf8ToString(root.Path());
  for (const String& typed : {String(u"missing/file.txt"), String(u"nofile.txt"), String(u"sub/file.txt/x")}) {
    Char drive = 0;
    String dir, file;
    // A missing folder, a bare file name, or a path running through a file each raise EInOutError,
    // and the current directory is restored every time.
    EXPECT_THROW(qxProcessPath(typed, drive, dir, file), EInOutError) << StringToUtf8(typed);
    EXPECT_EQ(GetCurrentDir(), here) << StringToUtf8(typed);
  }
  EXPECT_TRUE(qxDirectoryExists(here + u"/sub"));
  EXPECT_FALSE(qxDirectoryExists(here + u"/sub/file.txt"));
  // An empty path is not a directory, just as a file path is not.
  EXPECT_FALSE(qxDirectoryExists(u""));
}
