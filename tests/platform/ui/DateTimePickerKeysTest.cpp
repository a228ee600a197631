// The date-time picker's fields under the keys, through the real input
// path: moving between fields, stepping with wraps, Home and End, typed
// digits, month letters and markers, and OnChange for each change made.
#include "DateTimePickerFixture.h"

namespace {

class DateTimePickerKeysTest : public DateTimePickerFixture {};

TEST_F(DateTimePickerKeysTest, TheTimeKindShowsItsFormatAndStepsTheSelectedField) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetKind(TDateTimeKind::dtkTime);
    p->SetFormat(u"hh:mm:ss");
    p->SetTime(EncodeTime(23, 59, 58, 0));
  });
  EXPECT_EQ(text(p), "23:59:58");
  key(VK_UP);  // the hour, first field: wraps to 0
  EXPECT_EQ(text(p), "00:59:58");
  EXPECT_EQ(events_.Changes, 1);
  key(VK_RIGHT);
  key(VK_UP);  // minutes wrap without carrying
  EXPECT_EQ(text(p), "00:00:58");
  key(VK_RIGHT);
  key(VK_RIGHT);  // no wrap past the last field
  key(VK_DOWN);
  EXPECT_EQ(text(p), "00:00:57");
  EXPECT_EQ(stamp(p->Time()), "1899-12-30 00:00:57");
  EXPECT_EQ(events_.Changes, 3);
}

// Each row: the format, the value, keys as "<", ">", "^", "v", "[", "]"
// (Left, Right, Up, Down, Home, End) or typed characters, and the text.
struct KeyCase {
  const char16_t* Format;
  TDateTime Value;
  const char* Keys;
  const char* Text;
};

class DateTimePickerKeyTable : public DateTimePickerKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DateTimePickerKeyTable, KeysEditTheFields) {
  const KeyCase& c = GetParam();
  english();
  TDateTimePicker* p = make([&](TDateTimePicker* p) {
    p->SetFormat(c.Format);
    p->SetDateTime(c.Value);
  });
  for (const char* k = c.Keys; *k; ++k) {
    switch (*k) {
      case '<': key(VK_LEFT); break;
      case '>': key(VK_RIGHT); break;
      case '^': key(VK_UP); break;
      case 'v': key(VK_DOWN); break;
      case '[': key(VK_HOME); break;
      case ']': key(VK_END); break;
      default: type(String(1, static_cast<Char>(*k))); break;
    }
  }
  EXPECT_EQ(text(p), c.Text) << StringToUtf8(c.Format) << " keys " << c.Keys;
}

const TDateTime kLeap = EncodeDate(2024, 1, 31) + EncodeTime(13, 5, 9, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimePickerKeyTable,
    ::testing::Values(
        // Up on the month keeps the day within the new month.
        KeyCase{u"dd/MM/yyyy", kLeap, ">^", "29/02/2024"}, KeyCase{u"dd/MM/yyyy", kLeap, ">^^", "29/03/2024"},
        // The day wraps within the month's length, both ways.
        KeyCase{u"dd/MM/yyyy", kLeap, "^", "01/01/2024"}, KeyCase{u"dd/MM/yyyy", kLeap, "^v", "31/01/2024"},
        // Left stops at the first field; Right at the last.
        KeyCase{u"dd/MM/yyyy", kLeap, "<<^", "01/01/2024"}, KeyCase{u"dd/MM/yyyy", kLeap, ">>>>v", "31/01/2023"},
        // The year wraps in 1..9999; Home and End.
        KeyCase{u"yyyy-MM-dd", EncodeDate(9999, 12, 31), "^", "0001-12-31"},
        KeyCase{u"yyyy-MM-dd", kLeap, "[", "0001-01-31"}, KeyCase{u"yyyy-MM-dd", kLeap, ">]", "2024-12-31"},
        KeyCase{u"yyyy-MM-dd", kLeap, ">>[", "2024-01-01"},
        // Digits: two complete a two-digit field, the year takes four; a
        // digit that would leave the range starts the field afresh.
        KeyCase{u"dd/MM/yyyy", kLeap, "25", "25/01/2024"}, KeyCase{u"dd/MM/yyyy", kLeap, "257", "07/01/2024"},
        KeyCase{u"dd/MM/yyyy", kLeap, "39", "09/01/2024"}, KeyCase{u"dd/MM/yyyy", kLeap, ">13", "31/03/2024"},
        KeyCase{u"dd/MM/yyyy", kLeap, ">>1999", "31/01/1999"}, KeyCase{u"dd/MM/yyyy", kLeap, ">>0", "31/01/2024"},
        KeyCase{u"dd/MM/yyyy", kLeap, ">>05", "31/01/0005"},
        // 12-hour hours with the marker: step within 1..12, the marker
        // toggles and is chosen by its first letter.
        KeyCase{u"h:nn AMPM", kLeap, "^", "2:05 PM"}, KeyCase{u"h:nn AMPM", kLeap, ">>^", "1:05 AM"},
        KeyCase{u"h:nn AMPM", kLeap, ">>a", "1:05 AM"}, KeyCase{u"h:nn AMPM", kLeap, ">>ap", "1:05 PM"},
        KeyCase{u"hh:nn am/pm", kLeap, ">>v", "01:05 am"}, KeyCase{u"h:nn a/p", kLeap, "]", "12:05 p"},
        KeyCase{u"hh:nn", kLeap, "v", "12:05"}, KeyCase{u"hh:nn", kLeap, "[", "00:05"},
        // "m" after an hour is the minute.
        KeyCase{u"hh:mm", kLeap, ">59", "13:59"},
        // Month names by their first letters; a first letter again walks
        // the months that share it.
        KeyCase{u"d mmmm yyyy", kLeap, ">m", "31 March 2024"}, KeyCase{u"d mmmm yyyy", kLeap, ">ju", "30 June 2024"},
        KeyCase{u"d mmmm yyyy", kLeap, ">jul", "30 July 2024"}, KeyCase{u"d mmm yyyy", kLeap, ">jj", "30 Jun 2024"},
        KeyCase{u"d mmmm yyyy", kLeap, ">x", "31 January 2024"},
        // The day name is shown, not edited: Right skips it.
        KeyCase{u"dddd d/M", kLeap, "^", "Monday 1/1"}, KeyCase{u"dddd d/M", kLeap, "<>>^", "Thursday 29/2"}));

TEST_F(DateTimePickerKeysTest, UnknownLettersAndQuotesAreLiteralsAndAnEmptyFormatIsTheLocales) {
  TDateTimePicker* p =
      make([](TDateTimePicker* p) { p->SetDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)); });
  EXPECT_EQ(text(p), "2024/3/5");  // the Taiwan short date
  struct Row {
    const char16_t* Format;
    const char* Text;
  } rows[] = {
      {u"'Day' d 'of' m", "Day 5 of 3"},
      {u"yyyy\"年\"M\"月", "2024年3月"},
      {u"d 'open", "5 open"},  // an unbalanced quote runs to the end
      {u"qx d", "qx 5"},
      {u"tt", "下午 02:07:00"},
      {u"dddddd", "2024年3月5日"},
      {u"ddd d", "週二 5"},
      {u"hh:nn:ss.zzz", "14:07:00.000"},
      {u"h:m a/p", "2:7 p"},  // "m" right after an hour is the minute
      {u"c", "2024/3/5 下午 02:07:00"},
  };
  for (const Row& r : rows) {
    p->SetFormat(r.Format);
    EXPECT_EQ(text(p), r.Text) << StringToUtf8(r.Format);
    // The fields read the format as the formatter does.
    EXPECT_EQ(text(p), StringToUtf8(FormatDateTime(r.Format, p->DateTime()))) << StringToUtf8(r.Format);
  }
  p->SetFormat(u"");
  p->SetKind(TDateTimeKind::dtkTime);
  EXPECT_EQ(text(p), "下午 02:07:00");
  p->SetKind(TDateTimeKind::dtkDate);
  p->SetDateFormat(TDTDateFormat::dfLong);
  EXPECT_EQ(text(p), "2024年3月5日");
}

TEST_F(DateTimePickerKeysTest, TheMarkerIsChosenByTheFirstCharacterOfTheLocalesTexts) {
  TDateTimePicker* p = make([](TDateTimePicker* p) {
    p->SetKind(TDateTimeKind::dtkTime);
    p->SetTime(EncodeTime(9, 15, 0, 0));
  });
  EXPECT_EQ(text(p), "上午 09:15:00");
  imeCommit(u"下");
  EXPECT_EQ(text(p), "下午 09:15:00");
  EXPECT_EQ(stamp(p->Time()), "1899-12-30 21:15:00");
  key(VK_RIGHT);
  key(VK_END);  // the 12-hour hour's greatest shown value
  EXPECT_EQ(text(p), "下午 12:15:00");
  EXPECT_EQ(events_.Changes, 2);
}

TEST_F(DateTimePickerKeysTest, SettingTheValueByCodeFiresNoChangeAndAnOutOfRangeValueRaises) {
  TDateTimePicker* p = make();
  p->SetDateTime(EncodeDate(2020, 2, 29));
  p->SetTime(EncodeTime(8, 0, 0, 0));
  p->SetDate(EncodeDate(2021, 7, 4));
  EXPECT_EQ(stamp(p->DateTime()), "2021-07-04 08:00:00");
  EXPECT_THROW(p->SetDateTime(EncodeDate(9999, 12, 31) + 1), EConvertError);
  EXPECT_EQ(stamp(p->DateTime()), "2021-07-04 08:00:00");
  EXPECT_EQ(events_.Changes, 0);
}

// Before 1899-12-30 the day counts toward zero and the time of day is the
// fraction's absolute value: Date and Time read and replace each part
// without moving the other, on either side of that day.
TEST_F(DateTimePickerKeysTest, DateAndTimeEachKeepTheOtherPartOnEitherSideOfTheEpoch) {
  const struct {
    TDateTime Day, OtherDay;
    std::string Read, TimeSet, DateSet;
  } cases[] = {
      {EncodeDate(2021, 7, 4), EncodeDate(1850, 6, 15), "2021-07-04 18:30:00", "2021-07-04 08:15:00",
       "1850-06-15 08:15:00"},
      {EncodeDate(1850, 6, 15), EncodeDate(1700, 1, 2), "1850-06-15 18:30:00", "1850-06-15 08:15:00",
       "1700-01-02 08:15:00"},
      {EncodeDate(1899, 12, 29), EncodeDate(2000, 2, 29), "1899-12-29 18:30:00", "1899-12-29 08:15:00",
       "2000-02-29 08:15:00"},
  };
  TDateTimePicker* p = make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Read);
    TDateTime v = c.Day;
    ReplaceTime(v, EncodeTime(18, 30, 0, 0));
    p->SetDateTime(v);
    EXPECT_EQ(stamp(p->DateTime()), c.Read);
    EXPECT_EQ(p->Date(), c.Day);
    EXPECT_EQ(p->Time(), EncodeTime(18, 30, 0, 0));
    p->SetTime(EncodeTime(8, 15, 0, 0));
    EXPECT_EQ(stamp(p->DateTime()), c.TimeSet);
    p->SetDate(c.OtherDay);
    EXPECT_EQ(stamp(p->DateTime()), c.DateSet);
    EXPECT_EQ(p->Time(), EncodeTime(8, 15, 0, 0));
  }
}

}  // namespace
