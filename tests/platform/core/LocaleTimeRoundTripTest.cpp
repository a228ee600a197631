// Times written under the Taiwan defaults, whose morning/afternoon marker
// stands before the time ("AMPM hh:mm:ss"), read back as the same time by
// every reader: the hours either side of midnight and noon are where a
// twelve-hour clock goes wrong.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"

namespace {

std::string Show(StringView s) { return StringToUtf8(s); }

// Each writer turns a date-time into text. The flags say whether the seconds and the date survive
// the writing; the t format drops seconds, and the time-only formats drop the date.
struct TWriter {
  const char* name;
  String (*write)(TDateTime);
  bool keepsSeconds;
  bool keepsDate;
};

const TWriter kWriters[] = {
    {"TimeToStr", [](TDateTime v) { return TimeToStr(v); }, true, false},
    {"DateTimeToStr", [](TDateTime v) { return DateTimeToStr(v); }, true, true},
    {"FormatDateTime tt", [](TDateTime v) { return FormatDateTime(u"tt", v); }, true, false},
    {"FormatDateTime t", [](TDateTime v) { return FormatDateTime(u"t", v); }, false, false},
    {"FormatDateTime c", [](TDateTime v) { return FormatDateTime(u"c", v); }, true, true},
    {"FormatDateTime ddddd tt", [](TDateTime v) { return FormatDateTime(u"ddddd tt", v); }, true, true},
    {"FormatDateTime AMPM h:nn:ss", [](TDateTime v) { return FormatDateTime(u"yyyy/m/d AMPM h:nn:ss", v); }, true,
     true},
};

// Each reader parses text back into a date-time, and takesDate marks the readers that accept a
// date part. The throwing readers are wrapped to return true, so both kinds share one signature.
struct TReader {
  const char* name;
  bool (*read)(StringView, TDateTime&);
  bool takesDate;
};

const TReader kReaders[] = {
    {"StrToTime",
     [](StringView s, TDateTime& v) {
       v = StrToTime(s);
       return true;
     },
     false},
    {"TryStrToTime", [](StringView s, TDateTime& v) { return TryStrToTime(s, v); }, false},
    {"StrToDateTime",
     [](StringView s, TDateTime& v) {
       v = StrToDateTime(s);
       return true;
     },
     true},
    {"TryStrToDateTime", [](StringView s, TDateTime& v) { return TryStrToDateTime(s, v); }, true},
};

}  // namespace

TEST(LocaleTimeRoundTrip, TaiwanMarkerBeforeTheTimeReadsBackWhatWasWritten) {
  TLocaleGuard locale;
  FormatSettings() = TFormatSettings{};  // the Taiwan defaults
  ASSERT_EQ(FormatSettings().LongTimeFormat, u"AMPM hh:mm:ss");
  struct Case {
    Word h, m, s;
    const char16_t* longTime;  // what TimeToStr writes
  } cases[] = {
      {0, 0, 0, u"上午 12:00:00"},    {0, 0, 1, u"上午 12:00:01"},    {0, 59, 59, u"上午 12:59:59"},
      {1, 0, 0, u"上午 01:00:00"},    {11, 59, 59, u"上午 11:59:59"}, {12, 0, 0, u"下午 12:00:00"},
      {12, 0, 1, u"下午 12:00:01"},   {12, 59, 0, u"下午 12:59:00"},  {13, 0, 0, u"下午 01:00:00"},
      {23, 59, 59, u"下午 11:59:59"},
  };
  // Day 0 checks times with no date part, and the other two days go through the writers that keep
  // the date.
  const TDateTime days[] = {0, EncodeDate(2024, 3, 5), EncodeDate(2000, 12, 31)};
  for (const auto& c : cases) {
    EXPECT_EQ(Show(TimeToStr(EncodeTime(c.h, c.m, c.s, 0))), Show(c.longTime));
    for (TDateTime day : days) {
      const TDateTime value = day + EncodeTime(c.h, c.m, c.s, 0);
      for (const auto& w : kWriters) {
        const String text = w.write(value);
        // The expected value drops whatever the writer loses. For example, the t format at
        // 12:00:01 on day 2024-03-05 should read back as 12:00:00 on day 0.
        TDateTime expected = (w.keepsDate ? day : 0) + EncodeTime(c.h, c.m, w.keepsSeconds ? c.s : 0, 0);
        for (const auto& r : kReaders) {
          if (w.keepsDate && !r.takesDate) continue;  // a time reader refuses a date
          const std::string what = std::string(w.name) + " \"" + Show(text) + "\" by " + r.name;
          // read starts at -1, so a reader that reports success without storing a value gives a
          // visibly wrong result.
          TDateTime read = -1;
          try {
            // ASSERT_TRUE ends the whole test if a Try reader refuses the text. An exception from
            // a throwing reader is recorded instead, and the loop moves on to the next reader.
            ASSERT_TRUE(r.read(text, read)) << what;
          } catch (const Exception& e) {
            ADD_FAILURE() << what << ": " << Show(e.Message);
            continue;
          }
          // The day and millisecond parts of the timestamp are compared separately, which avoids
          // floating-point equality on the date-time itself.
          EXPECT_EQ(DateTimeToTimeStamp(read).Date, DateTimeToTimeStamp(expected).Date) << what;
          EXPECT_EQ(DateTimeToTimeStamp(read).Time, DateTimeToTimeStamp(expected).Time) << what;
        }
      }
    }
  }
}

// The marker strings are read from the settings at every call: another
// locale's markers, before or after the time, read back as well.
TEST(LocaleTimeRoundTrip, MarkersFollowTheSettings) {
  TLocaleGuard locale;
  struct Case {
    const char16_t* format;
    const char16_t* am;
    const char16_t* pm;
    const char16_t* noonText;
  } cases[] = {
      {u"AMPM hh:mm:ss", u"上午", u"下午", u"下午 12:00:00"},
      {u"hh:mm:ss AMPM", u"AM", u"PM", u"12:00:00 PM"},
      {u"AMPM h:mm:ss", u"午前", u"午後", u"午後 12:00:00"},
  };
  for (const auto& c : cases) {
    // Each case starts again from the defaults and then sets the format and both markers, so no
    // case carries another's strings.
    FormatSettings() = TFormatSettings{};
    FormatSettings().LongTimeFormat = c.format;
    FormatSettings().TimeAMString = c.am;
    FormatSettings().TimePMString = c.pm;
    EXPECT_EQ(Show(TimeToStr(EncodeTime(12, 0, 0, 0))), Show(c.noonText));
    // These are the hours either side of midnight and noon, each at 30 minutes 15 seconds past.
    for (Word h : {0, 11, 12, 23}) {
      const TDateTime value = EncodeTime(h, 30, 15, 0);
      TDateTime read = -1;
      ASSERT_TRUE(TryStrToTime(TimeToStr(value), read)) << Show(TimeToStr(value));
      EXPECT_EQ(DateTimeToTimeStamp(read).Time, DateTimeToTimeStamp(value).Time) << Show(TimeToStr(value));
    }
  }
}
