// The display-format model without a window: the format in use, its tokens,
// the segments per value kind, where each segment lies, and the text the
// model places matching the formatter's text character for character.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "source/windows/edits/qxdtsegments.h"
#include "tests/source/windows/edits/QxDTSegmentsTestSupport.h"

namespace {

using Kind = TqxDTEditDataType;

// Encodes each 16-bit Char by its range so gtest can compare and print the text as std::string.
// Below 0x80 it takes one byte, below 0x800 two, and otherwise three. For example, 'é' (0xE9)
// becomes 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
std::string Utf8(const String& s) {
  std::string out;
  for (Char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The tokens ReadFormatToken finds, walking the whole format.
std::string Tokens(StringView format) {
  // Tokens are joined with single spaces and empty results are skipped. So "hh:mm" is expected as
  // "hh nn": the separators add nothing, and the minutes read as "nn".
  std::string out;
  // Positions are 1-based, running from 1 to the format's length, and pos goes to ReadFormatToken
  // as an lvalue.
  for (Integer pos = 1; pos <= static_cast<Integer>(format.size()); ++pos) {
    const String token = TqxDTFormatModel::ReadFormatToken(format, pos);
    if (!token.empty()) out += (out.empty() ? "" : " ") + Utf8(token);
  }
  return out;
}

// Sets only the display format and the unbound value kind; every other member of the model keeps
// its default.
TqxDTFormatModel Unbound(const String& format, Kind kind = Kind::qxDTEdtDateTime) {
  TqxDTFormatModel m;
  m.DisplayFormat = format;
  m.UnboundDataType = kind;
  return m;
}

class FormatModel : public ::testing::Test {
 protected:
  // Runs after guard_ has been constructed with the fixture, so the guard exists before the helper
  // changes the settings to English day-first.
  void SetUp() override { qxtest::EnglishDayFirst(); }
  TLocaleGuard guard_;
};

// Under the day-first settings, "c" expands to short date plus long time, and "t" or "tt" expand
// to the time forms. Token letters come back lowercase, but the AM/PM markers keep the case
// written. An "mm" that follows hours reads as minutes ("nn").
TEST_F(FormatModel, ExpandsTheLocaleFormatsAndReadsTheTokensOfEachFormat) {
  struct Case {
    const char16_t* format;
    const char16_t* expanded;
    const char* tokens;
  } cases[] = {
      {u"c", u"dd/mm/yyyy hh:nn:ss", "dd mm yyyy hh nn ss"},
      {u"dddddd", u"dddd, d mmmm yyyy", "dddd d mmmm yyyy"},
      {u"ddddd t", u"dd/mm/yyyy hh:nn", "dd mm yyyy hh nn"},
      {u"tt", u"hh:nn:ss", "hh nn ss"},
      {u"hh:mm", u"hh:mm", "hh nn"},
      {u"mm/dd", u"mm/dd", "mm dd"},
      {u"HH:MM", u"HH:MM", "hh nn"},
      {u"am/pm h", u"am/pm h", "am/pm h"},
      {u"AMPM hh:mm:ss", u"AMPM hh:mm:ss", "AMPM hh nn ss"},
      {u"A/P h", u"A/P h", "A/P h"},
      {u"dd/mm/yy d", u"dd/mm/yy d", "dd mm yy d"},
      {u"YYYY.MMM.D", u"YYYY.MMM.D", "yyyy mmm d"},
      // Quoted text is shown, never read: its letters are no tokens and the
      // expansion leaves a quoted "c" or "t" alone.
      {u"yyyy'年'M'月'd'日'", u"yyyy'年'M'月'd'日'", "yyyy m d"},
      {u"'at' h 'c t' \"dd\"", u"'at' h 'c t' \"dd\"", "h"},
      {u"dd 'open", u"dd 'open", "dd"},
      // Tokens the formatter knows but that are no segments.
      {u"hh:nn:ss.zzz", u"hh:nn:ss.zzz", "hh nn ss"},
      {u"C T", u"C T", ""},
  };
  // Each format is checked twice, on its expanded text and on the tokens read from that expansion,
  // and the raw format is streamed on failure.
  for (const Case& c : cases) {
    const TqxDTFormatModel m = Unbound(c.format);
    EXPECT_EQ(Utf8(m.GetExpandedDisplayFormat()), Utf8(c.expanded)) << Utf8(c.format);
    EXPECT_EQ(Tokens(m.GetExpandedDisplayFormat()), c.tokens) << Utf8(c.format);
  }
}

// The segment count depends on the value kind. "c" gives 6 for date-time and 3 for date or time
// alone. The three Has* checks are static, look only at the format, and ignore the kind, so
// "hh:mm" as a date has 0 segments yet a time part.
TEST_F(FormatModel, CountsSegmentsByValueKind) {
  struct Case {
    const char16_t* format;
    Kind kind;
    Integer segments;
    bool date, time, ampm;
  } cases[] = {
      {u"c", Kind::qxDTEdtDateTime, 6, true, true, false},
      {u"c", Kind::qxDTEdtDate, 3, true, true, false},
      {u"c", Kind::qxDTEdtTime, 3, true, true, false},
      {u"dd/mm/yyyy am/pm h", Kind::qxDTEdtDateTime, 5, true, true, true},
      {u"dd/mm/yyyy am/pm h", Kind::qxDTEdtTime, 2, true, true, true},
      {u"hh:mm", Kind::qxDTEdtDate, 0, false, true, false},
      {u"ddd dd", Kind::qxDTEdtDate, 2, true, false, false},
      {u"mmm d", Kind::qxDTEdtDateTime, 2, true, false, false},
      {u"dd/mm/yyyy d", Kind::qxDTEdtDate, 4, true, false, false},
      {u"'Noon hours' dd", Kind::qxDTEdtDate, 1, true, false, false},
      {u"zzz", Kind::qxDTEdtDateTime, 0, false, false, false},
  };
  for (const Case& c : cases) {
    const TqxDTFormatModel m = Unbound(c.format, c.kind);
    EXPECT_EQ(m.GetSegmentCount(), c.segments) << Utf8(c.format);
    EXPECT_EQ(TqxDTFormatModel::FormatHasDatePart(c.format), c.date) << Utf8(c.format);
    EXPECT_EQ(TqxDTFormatModel::FormatHasTimePart(c.format), c.time) << Utf8(c.format);
    EXPECT_EQ(TqxDTFormatModel::FormatHasAmPm(c.format), c.ampm) << Utf8(c.format);
  }
}

// Indexes are 1-based and Start is 0-based in the rendered text. At 15:04:05, "dd/mm/yyyy am/pm h"
// renders "05/03/2024 pm 3": the 11 characters "05/03/2024 " put am/pm at 11 with length 2, and h
// at 14 with length 1.
TEST_F(FormatModel, LocatesEachSegmentAtItsRenderedPlace) {
  const TDateTime afternoon = EncodeDateTime(2024, 3, 5, 15, 4, 5, 0);
  struct Case {
    bool taiwan;
    const char16_t* format;
    Integer index;
    Integer start, length;
    const char* token;
  } cases[] = {
      {false, u"dd/mm/yyyy am/pm h", 4, 11, 2, "am/pm"},
      {false, u"dd/mm/yyyy am/pm h", 5, 14, 1, "h"},
      {false, u"a/p hh", 1, 0, 1, "a/p"},
      {false, u"a/p hh", 2, 2, 2, "hh"},
      {false, u"ampm h:n", 1, 0, 2, "ampm"},
      {false, u"ampm h:n", 3, 5, 1, "n"},
      {false, u"dddd d mmmm yy", 1, 0, 7, "dddd"},
      {false, u"dddd d mmmm yy", 3, 10, 5, "mmmm"},
      {false, u"dddd d mmmm yy", 4, 16, 2, "yy"},
      {false, u"hh:nn:ss.zzz d", 4, 13, 1, "d"},
      {true, u"", 1, 0, 4, "yyyy"},
      {true, u"", 4, 9, 2, "AMPM"},
      {true, u"", 5, 12, 2, "hh"},
      {true, u"", 7, 18, 2, "ss"},
      {true, u"yyyy'年'M'月'd'日'", 2, 5, 1, "m"},
      {true, u"yyyy'年'M'月'd'日'", 3, 7, 1, "d"},
  };
  for (const Case& c : cases) {
    TLocaleGuard local;
    // These cases swap in a default-constructed TFormatSettings, under a guard made for this
    // iteration. With an empty format, the expected places show year first and a two-character
    // AM/PM mark fourth, at 9.
    if (c.taiwan) FormatSettings() = TFormatSettings();
    const TqxDTFormatModel m = Unbound(c.format);
    TqxDTSegment s;
    ASSERT_TRUE(m.LocateSegment(c.index, afternoon, s)) << Utf8(c.format) << " " << c.index;
    EXPECT_EQ(s.Start, c.start) << Utf8(c.format) << " " << c.index;
    EXPECT_EQ(s.Length, c.length) << Utf8(c.format) << " " << c.index;
    EXPECT_EQ(Utf8(s.Token), c.token) << Utf8(c.format) << " " << c.index;
    // Text is the rendered prefix ending at the segment's end, so its length is Start + Length.
    EXPECT_EQ(static_cast<Integer>(s.Text.size()), c.start + c.length);
  }
  // "dd/mm" has two segments, so index 3 fails, and so does index 0. The failed locate leaves Text
  // empty.
  TqxDTSegment none;
  EXPECT_FALSE(Unbound(u"dd/mm").LocateSegment(3, afternoon, none));
  EXPECT_TRUE(none.Text.empty());
  EXPECT_FALSE(Unbound(u"dd/mm").LocateSegment(0, afternoon, none));
}

// What the formatter shows for one token alone, in its format's hour clock.
String TokenAlone(const TqxDTSegment& s, TDateTime value) {
  // For a twelve-hour h or hh, " a/p" is appended so the formatter uses the twelve-hour clock, and
  // the last two characters are then cut. At 15:04, "h a/p" gives "3 p", which becomes "3".
  if ((s.Token == u"h" || s.Token == u"hh") && s.TwelveHour) {
    const String withMark = FormatDateTime(s.Token + u" a/p", value);
    return withMark.substr(0, withMark.size() - 2);
  }
  return FormatDateTime(s.Token, value);
}

// Crosses two settings, twenty formats, three kinds and five values. The years 9999 and 867 vary
// the rendered widths, and the formats include quotes, an unterminated quote, and ".zzz".
TEST_F(FormatModel, PlacesEverySegmentExactlyOnTheFormattersCharacters) {
  const char16_t* formats[] = {
      u"c", u"dddddd", u"ddddd tt", u"t", u"dd/mm/yy hh:mm:ss", u"h:m am/pm", u"am/pm h", u"AMPM hh:mm:ss",
      u"ampm h:n", u"yyyy'年'M'月'd'日'", u"dddd, mmmm d \"at\" h:nn a/p", u"hh:nn:ss.zzz", u"C dd T",
      u"hhmm yyy y", u"'unterminated dd", u"ddddddd", u"mm/dd/yyyy hh:mm", u"d/m/y h:n:s", u"Hm", u"h'x'mm",
  };
  const TDateTime values[] = {
      EncodeDateTime(2024, 3, 5, 15, 4, 5, 7), EncodeDateTime(1999, 12, 31, 0, 59, 0, 0),
      EncodeDateTime(2000, 1, 1, 12, 0, 30, 0), EncodeDateTime(9999, 12, 31, 23, 59, 59, 0),
      EncodeDateTime(867, 7, 9, 9, 9, 9, 0),
  };
  for (bool taiwan : {false, true}) {
    TLocaleGuard local;
    if (taiwan) FormatSettings() = TFormatSettings();
    for (const char16_t* format : formats) {
      for (Kind kind : {Kind::qxDTEdtDateTime, Kind::qxDTEdtDate, Kind::qxDTEdtTime}) {
        const TqxDTFormatModel m = Unbound(format, kind);
        for (TDateTime value : values) {
          const String shown = FormatDateTime(format, value);
          // Every segment the count reports must be locatable for every value.
          for (Integer k = 1; k <= m.GetSegmentCount(); ++k) {
            TqxDTSegment s;
            ASSERT_TRUE(m.LocateSegment(k, value, s)) << Utf8(format) << " " << k;
            // Prefix check: the model's Text must equal the start of the formatter's whole text.
            EXPECT_EQ(Utf8(shown.substr(0, s.Text.size())), Utf8(s.Text)) << Utf8(format) << " " << k;
            // Span check: the characters at Start and Length must equal the token formatted on its
            // own.
            EXPECT_EQ(Utf8(shown.substr(s.Start, s.Length)), Utf8(TokenAlone(s, value)))
                << Utf8(format) << " " << k << " " << Utf8(s.Token);
          }
        }
      }
    }
  }
}

TEST_F(FormatModel, ShortDateLongTimeFormHidesTheTimeAtMidnight) {
  const TDateTime midnight = EncodeDate(2024, 3, 5);
  const TDateTime later = midnight + EncodeTime(8, 30, 0, 0);
  // With an empty format and short dates, the model takes the default date-time form.
  TqxDTFormatModel m = Unbound(u"");
  ASSERT_TRUE(m.IsDefaultDateTimeForm());
  // At midnight the time is left out, so only the three date segments out of six show.
  EXPECT_EQ(Utf8(m.FormatValue(midnight)), "05/03/2024");
  EXPECT_EQ(m.GetVisibleSegmentCount(m.FormatValue(midnight), midnight), 3);
  EXPECT_FALSE(m.AllSegmentsShown(m.FormatValue(midnight), midnight));
  EXPECT_EQ(m.GetVisibleSegmentCount(m.FormatValue(later), later), 6);
  EXPECT_TRUE(m.AllSegmentsShown(m.FormatValue(later), later));
  // Partial text still counts the segment being typed: an empty text gives 1, and "05/0" gives 2.
  EXPECT_EQ(m.GetVisibleSegmentCount(u"", later), 1);
  EXPECT_EQ(m.GetVisibleSegmentCount(u"05/0", later), 2);

  // Each case shows which settings give the default form. Bound date-time and timestamp fields
  // ignore the unbound kind. A long date form counts only with "c", a field format of "hh:nn" does
  // not count, and neither does ftDate.
  struct Case {
    bool bound;
    TFieldType type;
    const char16_t* format;
    const char16_t* fieldFormat;
    TDTDateFormat dateFormat;
    Kind unbound;
    bool form;
  } cases[] = {
      {false, TFieldType::ftUnknown, u"", u"", TDTDateFormat::dfShort, Kind::qxDTEdtDateTime, true},
      {false, TFieldType::ftUnknown, u"c", u"", TDTDateFormat::dfLong, Kind::qxDTEdtDateTime, true},
      {false, TFieldType::ftUnknown, u"", u"", TDTDateFormat::dfLong, Kind::qxDTEdtDateTime, false},
      {false, TFieldType::ftUnknown, u"", u"", TDTDateFormat::dfShort, Kind::qxDTEdtDate, false},
      {true, TFieldType::ftDateTime, u"", u"", TDTDateFormat::dfLong, Kind::qxDTEdtDate, true},
      {true, TFieldType::ftTimeStamp, u"dd/mm/yyyy hh:nn", u"c", TDTDateFormat::dfShort, Kind::qxDTEdtDate, true},
      {true, TFieldType::ftTimeStamp, u"", u"hh:nn", TDTDateFormat::dfShort, Kind::qxDTEdtDate, false},
      {true, TFieldType::ftDate, u"", u"", TDTDateFormat::dfShort, Kind::qxDTEdtDateTime, false},
  };
  for (const Case& c : cases) {
    TqxDTFormatModel f;
    f.Bound = c.bound;
    f.FieldType = c.type;
    f.DisplayFormat = c.format;
    f.FieldDisplayFormat = c.fieldFormat;
    f.DateFormat = c.dateFormat;
    f.UnboundDataType = c.unbound;
    EXPECT_EQ(f.IsDefaultDateTimeForm(), c.form) << Utf8(c.format) << "|" << Utf8(c.fieldFormat);
  }
}

// A timestamp whose field format shows only a time is a time kind. A format showing only a date
// keeps the date-time kind but shows the date alone, and quoted "Noon" is no time.
TEST_F(FormatModel, DerivesTheValueKindAndTheTextFromFieldAndFormat) {
  TqxDTFormatModel m;
  m.Bound = true;
  m.FieldType = TFieldType::ftTimeStamp;
  m.FieldDisplayFormat = u"hh:nn";
  EXPECT_TRUE(m.IsTimeKind());
  EXPECT_FALSE(m.IsDateOnlyDisplay());
  m.FieldDisplayFormat = u"dd/mm/yyyy";
  EXPECT_TRUE(m.IsDateTimeKind());
  EXPECT_TRUE(m.IsDateOnlyDisplay());
  m.FieldDisplayFormat = u"dd 'Noon'";
  EXPECT_TRUE(m.IsDateOnlyDisplay());
  m.FieldType = TFieldType::ftTime;
  EXPECT_TRUE(m.IsTimeKind());

  TqxDTFormatModel date = Unbound(u"", Kind::qxDTEdtDate);
  TqxDTFormatModel time = Unbound(u"", Kind::qxDTEdtTime);
  // A zero value renders empty for the date kind but "00:00" for the time kind.
  EXPECT_EQ(Utf8(date.FormatValue(0)), "");
  EXPECT_EQ(Utf8(time.FormatValue(0)), "00:00");
  date.DateFormat = TDTDateFormat::dfLong;
  EXPECT_EQ(Utf8(date.FormatValue(EncodeDate(2024, 3, 5))), "Tuesday, 5 March 2024");
  TqxDTFormatModel longForm = Unbound(u"");
  longForm.DateFormat = TDTDateFormat::dfLong;
  EXPECT_EQ(Utf8(longForm.FormatValue(EncodeDate(2024, 3, 5))), "Tuesday, 5 March 2024");
  // In the long form, a value with a nonzero time appends the long time after the long date.
  EXPECT_EQ(Utf8(longForm.FormatValue(EncodeDateTime(2024, 3, 5, 1, 2, 3, 0))), "Tuesday, 5 March 2024 01:02:03");
  TqxDTFormatModel unresolved = Unbound(u"");
  // Once the binding is marked unresolved, even a valid date renders empty.
  unresolved.BindingUnresolved = true;
  EXPECT_EQ(Utf8(unresolved.FormatValue(EncodeDate(2024, 3, 5))), "");
}

// Odd formats such as lone quotes, bare "a", doubled markers and a 300-character repeat must stay
// within the rendered text.
TEST_F(FormatModel, FormatsOfAnyShapeNeitherCrashNorReadOutside) {
  String longFormat;
  for (int i = 0; i < 30; ++i) longFormat += u"dd/mm 'x' ";
  const String formats[] = {u"'", u"\"", u"a", u"A", u"//::--", u"''''", longFormat,
                            u"ddddmmmmyyyyhhnnss", u"am/pm am/pm", u"ampmampm", u"a/pa/p", u"mm",
                            u"m", u"yyyyyyyyyy", u"am/p", u"a/", u"c'"};
  for (const String& f : formats) {
    for (Kind kind : {Kind::qxDTEdtDateTime, Kind::qxDTEdtDate, Kind::qxDTEdtTime}) {
      const TqxDTFormatModel m = Unbound(f, kind);
      const TDateTime value = EncodeDateTime(2024, 2, 29, 23, 1, 2, 0);
      const String shown = FormatDateTime(f, value);
      const Integer count = m.GetSegmentCount();
      // Runs one past the count, so the first index beyond the last segment must fail.
      for (Integer k = 1; k <= count + 1; ++k) {
        TqxDTSegment s;
        const bool found = m.LocateSegment(k, value, s);
        EXPECT_EQ(found, k <= count);
        if (found) {
          // Each located prefix must still match the formatter's own text.
          EXPECT_EQ(Utf8(shown.substr(0, s.Text.size())), Utf8(s.Text)) << Utf8(f);
        }
      }
      // These calls are made for their effect alone; their results are not checked.
      m.GetVisibleSegmentCount(shown, value);
      m.AllSegmentsShown(shown, value);
    }
  }
  TqxDTSegment s;
  // A NaN value and the out-of-range 1e12 both make the locate fail.
  EXPECT_FALSE(Unbound(u"dd").LocateSegment(1, std::nan(""), s));
  EXPECT_FALSE(Unbound(u"dd").LocateSegment(1, 1e12, s));
}

}  // namespace
