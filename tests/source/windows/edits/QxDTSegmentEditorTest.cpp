// The segment editor without a window: keys against the current segment,
// on a host that keeps the text, the selection and the value as plain
// values and stores with the picker's range rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxdtsegments.h"
#include "tests/source/windows/edits/QxDTSegmentsTestSupport.h"

namespace {

using Kind = TqxDTEditDataType;
using qxtest::TDTHostDouble;

// Maps each UTF-16 unit below 0x80 to the same byte and every other unit to '?', so traces and
// text comparisons stay ASCII; a Chinese day-half marker, for example, comes out as "?".
std::string Utf8(const String& s) {
  std::string out;
  for (Char c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string Stamp(TDateTime v) {
  // Zero is the value the host treats as "no value" (SetDateTime clears on 0), so it prints as
  // "empty" rather than as a date.
  if (v == 0) return "empty";
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(v, y, m, d, h, n, s, ms);
  char buf[40];
  // Milliseconds are dropped: At(2024, 3, 15, 8, 30) prints as "2024-03-15 08:30:00", the form
  // every expected value in these tests uses.
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", y, m, d, h, n, s);
  return buf;
}

// Milliseconds are always zero; omitted time parts make midnight, so At(2024, 3, 15) is the start
// of that day.
TDateTime At(Word y, Word m, Word d, Word h = 0, Word n = 0, Word s = 0) { return EncodeDateTime(y, m, d, h, n, s, 0); }

// Keys written as text: digits and capitals are their keys, and a few names
// in braces stand for the others ("{up}", "{+}", "{/}", ...).
std::vector<std::pair<Word, TShiftState>> Keys(const std::string& text) {
  // The shift flag marks keys that need Shift: "+" and "=" are the same VK_OEM_PLUS key with and
  // without Shift, and ":" and ";" share VK_OEM_1 the same way.
  static const struct {
    const char* name;
    Word key;
    bool shift;
  } named[] = {{"up", VK_UP, false},        {"down", VK_DOWN, false},   {"left", VK_LEFT, false},
               {"right", VK_RIGHT, false},  {"home", VK_HOME, false},   {"end", VK_END, false},
               {"del", VK_DELETE, false},   {"back", VK_BACK, false},   {"space", VK_SPACE, false},
               {"+", VK_OEM_PLUS, true},    {"=", VK_OEM_PLUS, false},  {"-", VK_OEM_MINUS, false},
               {"/", VK_OEM_2, false},      {":", VK_OEM_1, true},      {";", VK_OEM_1, false},
               {"kp1", VK_NUMPAD1, false},  {"kp3", VK_NUMPAD3, false}, {"kp+", VK_ADD, false},
               {"kp-", VK_SUBTRACT, false}, {"kp/", VK_DIVIDE, false},  {"f2", VK_F2, false}};
  std::vector<std::pair<Word, TShiftState>> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      // The name runs from after '{' up to the next '}'; a name missing from the table pushes no
      // key but is still consumed.
      const std::size_t end = text.find('}', i);
      const std::string name = text.substr(i + 1, end - i - 1);
      for (const auto& n : named)
        if (name == n.name) keys.push_back({n.key, n.shift ? TShiftState{ssShift} : TShiftState{}});
      // Setting i to the '}' lets the loop's ++i step past it.
      i = end;
    } else {
      // Any other character is sent as its own code with no Shift. This works for digits and
      // capital letters because Windows gives '0'–'9' and 'A'–'Z' the same virtual-key codes;
      // lowercase letters would not name letter keys.
      keys.push_back({static_cast<Word>(text[i]), TShiftState{}});
    }
  }
  return keys;
}

// Tests fill this positionally as {format, kind, value, pos, minDate, maxDate}, so the field order
// must stay. The defaults describe an empty date picker on segment 1. Zero limits mean no limit,
// because the host checks MinDate and MaxDate only when they are nonzero.
struct Scene {
  const char16_t* format = u"dd/mm/yyyy";
  Kind kind = Kind::qxDTEdtDate;
  TDateTime value = 0;
  Integer pos = 1;
  TDateTime minDate = 0, maxDate = 0;
};

// Keys from a segment of a value in a range, and the value they leave.
struct StepCase {
  const char16_t* format;
  // The first field is the value shown before the keys; zero limits are unbounded.
  TDateTime value, minDate, maxDate;
  Integer pos;
  const char* keys;
  // Written in Stamp's form, so "empty" stands for a cleared value.
  const char* value_after;
};

// One host per test; its value, text, selection and counters carry over from one table row to the
// next unless a row resets them. guard_ is declared before h, so it is built before the host and
// destroyed after it.
class SegmentEditor : public ::testing::Test {
 protected:
  // Each test starts from day-first English settings; a test then changes single fields such as
  // the separators or the day-half markers.
  void SetUp() override { qxtest::EnglishDayFirst(); }

  // A host showing the value with segment pos selected.
  void Start(const Scene& s) {
    // The format, kind and limits are set before Show, because Show formats the text and selects
    // segment 1 from them.
    h.model.DisplayFormat = s.format;
    h.model.UnboundDataType = s.kind;
    h.editor.FSettings.MinDate = s.minDate;
    h.editor.FSettings.MaxDate = s.maxDate;
    // A fixed clock, so fills from "now" are predictable: an empty picker fills with 2024-03-13
    // 10:20:30.
    h.now = At(2024, 3, 13, 10, 20, 30);
    h.Show(s.value);
    // Show has already selected segment 1; FPos is overwritten and the selection redone so it
    // follows the requested segment.
    h.editor.FPos = s.pos;
    h.editor.SelectSegment();
  }
  void Type(const std::string& keys) {
    for (auto [key, shift] : Keys(keys)) h.Key(key, shift);
  }
  // Returns the stored value, not the text; callers read h.text and h.editor themselves for the
  // rest.
  std::string Run(const Scene& s, const std::string& keys) {
    Start(s);
    Type(keys);
    return Stamp(h.value);
  }
  // Every row runs as a date-and-time kind, so both date and time segments can be stepped. errors
  // counts EDateTimeError throws in the host, so a zero shows that no step ever stored a value
  // outside the limits.
  template <std::size_t N>
  void CheckSteps(const StepCase (&cases)[N]) {
    for (const StepCase& c : cases) {
      SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
      EXPECT_EQ(Run({c.format, Kind::qxDTEdtDateTime, c.value, c.pos, c.minDate, c.maxDate}, c.keys), c.value_after);
      EXPECT_EQ(h.errors, 0);
    }
  }

  TLocaleGuard guard_;
  TDTHostDouble h;
};

TEST_F(SegmentEditor, DigitsCompleteSegmentsAndAdvance) {
  // pos_after and digitEdit show when typing completes: a "3" in the day of the 15th could still
  // begin 30 or 31, so the entry stays open ("3/03/2024", still segment 1, value unchanged). A "4"
  // cannot begin a valid day, so it completes as 04 and the editor advances. In the minute
  // segment, the last one, "7" completes as 07 but FPos stays at 2.
  struct Case {
    const char16_t* format;
    TDateTime value;
    Integer pos;
    const char* keys;
    const char* value_after;
    const char* text;
    Integer pos_after;
    bool digitEdit;
  } cases[] = {
      {u"dd/mm/yyyy", At(2024, 3, 15), 1, "31", "2024-03-31 00:00:00", "31/03/2024", 2, false},
      {u"dd/mm/yyyy", At(2024, 3, 15), 1, "4", "2024-03-04 00:00:00", "04/03/2024", 2, false},
      {u"dd/mm/yyyy", At(2024, 3, 15), 1, "3", "2024-03-15 00:00:00", "3/03/2024", 1, true},
      {u"dd/mm/yyyy", At(2024, 3, 15), 1, "3{right}", "2024-03-03 00:00:00", "03/03/2024", 2, false},
      {u"dd/mm/yyyy", At(2024, 3, 15), 2, "2", "2024-02-15 00:00:00", "15/02/2024", 3, false},
      {u"dd/mm/yyyy", At(2024, 3, 15), 1, "0{right}", "2024-03-15 00:00:00", "15/03/2024", 2, false},
      // February 29: the month moves first when the day comes first; the
      // year moves to the next leap year when the month comes first.
      {u"dd/mm/yyyy", At(2023, 2, 10), 1, "29", "2023-01-29 00:00:00", "29/01/2023", 2, false},
      {u"mm/dd/yyyy", At(2023, 2, 10), 2, "29", "2024-02-29 00:00:00", "02/29/2024", 3, false},
      {u"dd/mm/yyyy", At(2023, 1, 29), 2, "02", "2024-02-29 00:00:00", "29/02/2024", 3, false},
      {u"dd/mm/yyyy", At(2024, 2, 10), 1, "31", "2024-01-31 00:00:00", "31/01/2024", 2, false},
      // Hours: one completing digit with and without am/pm.
      {u"hh:nn", At(2024, 3, 15, 8, 0), 1, "3", "2024-03-15 03:00:00", "03:00", 2, false},
      {u"hh:nn am/pm", At(2024, 3, 15, 20, 0), 1, "3", "2024-03-15 15:00:00", "03:00 pm", 2, false},
      {u"hh:nn am/pm", At(2024, 3, 15, 20, 0), 1, "12", "2024-03-15 12:00:00", "12:00 pm", 2, false},
      {u"hh:nn am/pm", At(2024, 3, 15, 8, 0), 1, "12", "2024-03-15 00:00:00", "12:00 am", 2, false},
      {u"hh:nn", At(2024, 3, 15, 8, 0), 2, "7", "2024-03-15 08:07:00", "08:07", 2, false},
      {u"hh:nn", At(2024, 3, 15, 8, 0), 2, "59", "2024-03-15 08:59:00", "08:59", 2, false},
  };
  // Start rebuilds the scene for each row, but beeps is never reset here, so a beep in any row
  // fails that row and every row after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
    EXPECT_EQ(Run({c.format, Kind::qxDTEdtDateTime, c.value, c.pos}, c.keys), c.value_after);
    EXPECT_EQ(Utf8(h.text), c.text);
    EXPECT_EQ(h.editor.FPos, c.pos_after);
    EXPECT_EQ(h.editor.FInDigitEdit, c.digitEdit);
    EXPECT_EQ(h.beeps, 0);
  }
  // Keypad digits type as the top row's.
  EXPECT_EQ(Run({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1}, "{kp3}{kp1}"), "2024-03-31 00:00:00");
}

// Each row is a digit sequence the segment cannot take: 31 for an April day, 19 as a month, 25
// past a maximum of the 20th, 13 as an am/pm hour. The value must stay as shown, and the rejection
// is one beep rather than a thrown range error.
TEST_F(SegmentEditor, InvalidDigitsBeepAndChangeNothing) {
  struct Case {
    const char16_t* format;
    TDateTime value, minDate, maxDate;
    Integer pos;
    const char* keys;
  } cases[] = {
      {u"mm/dd/yyyy", At(2024, 4, 10), 0, 0, 2, "31"},
      {u"dd/mm/yyyy", At(2024, 4, 10), 0, 0, 1, "39"},
      {u"dd/mm/yyyy", At(2024, 4, 10), 0, 0, 2, "19"},
      {u"dd/mm/yyyy", At(2024, 4, 10), 0, At(2024, 4, 20), 1, "25"},
      {u"hh:nn", At(2024, 4, 10, 5), 0, 0, 1, "25"},
      {u"hh:nn am/pm", At(2024, 4, 10, 5), 0, 0, 1, "13"},
      // Decades of a two-digit year that end before the minimum.
      {u"dd/mm/yy", At(2035, 6, 15), At(2030, 1, 1), 0, 3, "1"},
      // A four-digit year before the first allowed day.
      {u"dd/mm/yyyy", At(2024, 4, 10), 0, 0, 3, "0007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
    // Reset for each row because each row must beep exactly once.
    h.beeps = 0;
    // The expected value is the starting value, so nothing may be stored.
    EXPECT_EQ(Run({c.format, Kind::qxDTEdtDateTime, c.value, c.pos, c.minDate, c.maxDate}, c.keys), Stamp(c.value));
    EXPECT_EQ(h.beeps, 1);
    EXPECT_EQ(h.errors, 0);
  }
}

// With epoch 1950, two typed digits complete within 1950–2049: "49" gives 2049 and "50" gives
// 1950. Leaving the segment with a shorter entry commits it, so "7{left}" stores 2007. With
// four-digit years, "25{left}" completes the same way as 2025.
TEST_F(SegmentEditor, YearsCompleteWithEpochAndFourDigitEntry) {
  struct Case {
    const char16_t* format;
    Integer epoch;
    TDateTime minDate;
    const char* keys;
    const char* value_after;
  } cases[] = {
      {u"dd/mm/yy", 1950, 0, "49", "2049-06-15 00:00:00"},
      {u"dd/mm/yy", 1950, 0, "50", "1950-06-15 00:00:00"},
      {u"dd/mm/yy", 1950, At(2030, 1, 1), "35", "2035-06-15 00:00:00"},
      {u"dd/mm/yy", 1900, 0, "07", "1907-06-15 00:00:00"},
      {u"dd/mm/yy", 1950, 0, "7{left}", "2007-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "2025", "2025-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "25{left}", "2025-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "195{left}", "2035-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "000{left}", "2035-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "0000", "2020-06-15 00:00:00"},
      {u"dd/mm/yyyy", 1950, 0, "{right}", "2035-06-15 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
    h.editor.FSettings.Epoch = c.epoch;
    Start({c.format, Kind::qxDTEdtDate, At(2035, 6, 15), 3, c.minDate});
    // Set after Start because Show overwrote old with the shown value. The "0000" row expects
    // 2020, the year of this old value, not of the shown 2035.
    h.old = At(2020, 1, 1);
    Type(c.keys);
    EXPECT_EQ(Stamp(h.value), c.value_after);
    // Every row, completed or left, ends with no digit entry open.
    EXPECT_FALSE(h.editor.FInDigitEdit);
  }
  // Three typed digits keep their leading zeros while the entry lasts.
  Start({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2035, 6, 15), 3});
  // Two digits in a four-digit year keep the entry open and show as typed, zeros included, so the
  // text reads "15/06/00".
  Type("00");
  EXPECT_EQ(Utf8(h.text), "15/06/00");
  EXPECT_TRUE(h.editor.FInDigitEdit);
  // 49 and 50 with epoch 1950 give 2049 and 1950; 0 with epoch 2000 gives 2000; 123 is not
  // two-digit and comes back unchanged.
  EXPECT_EQ(qxCompleteTwoDigitYear(49, 1950), 2049);
  EXPECT_EQ(qxCompleteTwoDigitYear(50, 1950), 1950);
  EXPECT_EQ(qxCompleteTwoDigitYear(0, 2000), 2000);
  EXPECT_EQ(qxCompleteTwoDigitYear(123, 1950), 123);
}

TEST_F(SegmentEditor, ArrowsStepEachSegmentWithinTheLimits) {
  // Day and month steps wrap within their range and clamp the other parts: 31 Mar down gives 29
  // Feb 2024, and a year step from 29 Feb gives the 28th. The weekday segment wraps within a
  // Monday-to-Sunday week (Sunday the 17th up gives Monday the 11th). Hours wrap 23 to 0 and
  // seconds 59 to 0 without carrying into the next segment. The am/pm segment shifts by twelve
  // hours.
  const StepCase cases[] = {
      {u"dd/mm/yyyy", At(2024, 1, 31), 0, 0, 1, "{up}", "2024-01-01 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 3, 1), 0, 0, 1, "{down}", "2024-03-31 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 12, 15), 0, 0, 2, "{up}", "2024-01-15 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 3, 31), 0, 0, 2, "{down}", "2024-02-29 00:00:00"},
      {u"dd/mm/yyyy", At(2023, 3, 31), 0, 0, 2, "{-}", "2023-02-28 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 29), 0, 0, 3, "{up}", "2025-02-28 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 29), 0, 0, 3, "{+}{=}{kp+}", "2027-02-28 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 29), 0, 0, 3, "{kp-}", "2023-02-28 00:00:00"},
      // At the limits: a day step past the maximum does nothing, a month or
      // year step past a limit lands on the limit.
      {u"dd/mm/yyyy", At(2024, 5, 20), 0, At(2024, 5, 20), 1, "{up}", "2024-05-20 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 5, 10), 0, At(2024, 6, 5), 2, "{up}", "2024-06-05 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 5, 10), At(2023, 8, 1), 0, 3, "{down}", "2023-08-01 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 5, 10), At(2024, 5, 8), 0, 1, "{down}{down}{down}", "2024-05-08 00:00:00"},
      {u"dd/mm/yyyy", At(9999, 12, 31), 0, 0, 3, "{up}", "9999-12-31 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 17), 0, 0, 1, "{up}", "2024-03-11 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 11), 0, 0, 1, "{down}", "2024-03-17 00:00:00"},
      {u"hh:nn:ss", At(2024, 3, 1, 23, 5, 0), 0, 0, 1, "{up}", "2024-03-01 00:05:00"},
      {u"hh:nn:ss", At(2024, 3, 1, 0, 5, 0), 0, 0, 1, "{down}", "2024-03-01 23:05:00"},
      {u"hh:nn:ss", At(2024, 3, 1, 5, 5, 0), 0, 0, 3, "{down}", "2024-03-01 05:05:59"},
      {u"hh:nn:ss", At(2024, 3, 1, 5, 59, 59), 0, 0, 3, "{up}", "2024-03-01 05:59:00"},
      {u"hh:nn am/pm", At(2024, 3, 1, 5, 5, 0), 0, 0, 3, "{up}", "2024-03-01 17:05:00"},
      {u"hh:nn am/pm", At(2024, 3, 1, 17, 5, 0), 0, 0, 3, "{down}", "2024-03-01 05:05:00"},
  };
  // The three keys in "{+}{=}{kp+}" are each one up step.
  CheckSteps(cases);
}

// Worked numbers from the rows: without rounding, 58 up by 15 is 73, which wraps to 13; 5 down by
// 15 is -10, which wraps to 50. With rounding, 58 first snaps to an interval mark: up gives 00 and
// down gives 45. An interval of 0 or -5 steps by one minute, and the hour never changes.
TEST_F(SegmentEditor, MinutesStepByTheIntervalWhateverWasStored) {
  struct Case {
    Integer interval;
    bool round;
    Word minute;
    const char* keys;
    const char* value_after;
  } cases[] = {
      {15, true, 58, "{up}", "2024-03-01 05:00:00"},   {15, true, 58, "{down}", "2024-03-01 05:45:00"},
      {15, true, 45, "{down}", "2024-03-01 05:30:00"}, {15, false, 58, "{up}", "2024-03-01 05:13:00"},
      {15, false, 5, "{down}", "2024-03-01 05:50:00"}, {1, false, 58, "{up}{up}", "2024-03-01 05:00:00"},
      {0, true, 58, "{up}", "2024-03-01 05:59:00"},    {0, true, 58, "{down}", "2024-03-01 05:57:00"},
      {-5, false, 0, "{down}", "2024-03-01 05:59:00"}, {90, false, 58, "{down}", "2024-03-01 05:58:00"},
      {90, true, 58, "{up}", "2024-03-01 05:00:00"},   {60, true, 20, "{down}", "2024-03-01 05:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.interval) + (c.round ? " round " : " ") + c.keys);
    h.editor.FSettings.MinutesInterval = c.interval;
    h.editor.FSettings.RoundMinutes = c.round;
    EXPECT_EQ(Run({u"hh:nn", Kind::qxDTEdtDateTime, At(2024, 3, 1, 5, c.minute), 2}, c.keys), c.value_after);
    // The editor must step with any stored interval, including 0, -5 or 90, without rewriting the
    // setting.
    EXPECT_EQ(h.editor.FSettings.MinutesInterval, c.interval);
  }
}

TEST_F(SegmentEditor, HomeAndEndSetTheSegmentToItsExtreme) {
  // End and Home go to the segment's extreme within the limits: the day end in February 2024 is
  // the 29th, or the 20th under that maximum. A month end under a 5 July maximum stops at June,
  // since 10 July would pass it. A year end under 5 Aug 2030 stops at 2029, and a year home with
  // no minimum gives 1900. The weekday end is Sunday. On the hour segment End gives 23; on the
  // day-half segment End gives pm and Home gives am.
  const StepCase cases[] = {
      {u"dd/mm/yyyy", At(2024, 2, 10), 0, 0, 1, "{end}", "2024-02-29 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 10), 0, At(2024, 2, 20), 1, "{end}", "2024-02-20 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 10), At(2024, 2, 5), 0, 1, "{home}", "2024-02-05 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 10), 0, 0, 2, "{end}", "2024-12-10 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 2, 10), 0, At(2024, 7, 5), 2, "{end}", "2024-06-10 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 8, 10), At(2024, 3, 12), 0, 2, "{home}", "2024-04-10 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 8, 10), 0, At(2030, 8, 5), 3, "{end}", "2029-08-10 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 8, 10), At(2001, 8, 5), 0, 3, "{home}", "2001-08-10 00:00:00"},
      {u"dd/mm/yyyy", At(2024, 8, 10), 0, 0, 3, "{home}", "1900-08-10 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 13), 0, 0, 1, "{end}", "2024-03-17 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 13), At(2024, 3, 12), 0, 1, "{home}", "2024-03-12 00:00:00"},
      {u"hh:nn:ss am/pm", At(2024, 3, 1, 5, 6, 7), 0, 0, 1, "{end}", "2024-03-01 23:06:07"},
      {u"hh:nn:ss am/pm", At(2024, 3, 1, 5, 6, 7), 0, 0, 2, "{end}", "2024-03-01 05:59:07"},
      {u"hh:nn:ss am/pm", At(2024, 3, 1, 5, 6, 7), 0, 0, 3, "{home}", "2024-03-01 05:06:00"},
      {u"hh:nn:ss am/pm", At(2024, 3, 1, 5, 6, 7), 0, 0, 4, "{end}", "2024-03-01 17:06:07"},
      {u"hh:nn:ss am/pm", At(2024, 3, 1, 15, 6, 7), 0, 0, 4, "{home}", "2024-03-01 03:06:07"},
  };
  // Runs the rows through the shared checker, which also expects no range error.
  CheckSteps(cases);
}

TEST_F(SegmentEditor, LettersPickMonthsWeekdaysAndHalvesOfTheDay) {
  // Letters search forward from the current month and wrap: "M" from March gives May, not March.
  // "F" from 31 Jan has only February to match and gives the 29th. A letter with no match, such as
  // "Q", and any letter on a numeric month segment change nothing.
  struct Case {
    const char16_t* format;
    TDateTime value;
    Integer pos, firstDay;
    const char* keys;
    const char* value_after;
  } cases[] = {
      // June has no 31st: July is taken; past December the search wraps.
      {u"mmm dd yyyy", At(2024, 3, 31), 1, 7, "J", "2024-07-31 00:00:00"},
      {u"mmm dd yyyy", At(2024, 11, 30), 1, 7, "J", "2024-01-30 00:00:00"},
      {u"mmmm dd yyyy", At(2024, 1, 31), 1, 7, "F", "2024-02-29 00:00:00"},
      {u"mmm dd yyyy", At(2024, 1, 31), 1, 7, "M", "2024-03-31 00:00:00"},
      {u"mmm dd yyyy", At(2024, 3, 31), 1, 7, "M", "2024-05-31 00:00:00"},
      {u"mmm dd yyyy", At(2024, 3, 31), 1, 7, "Q", "2024-03-31 00:00:00"},
      {u"dd mm yyyy", At(2024, 3, 31), 2, 7, "J", "2024-03-31 00:00:00"},
      // Weekdays within the week, whose first day is Monday (0) or Sunday (6).
      {u"ddd dd/mm/yyyy", At(2024, 3, 13), 1, 0, "S", "2024-03-16 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 16), 1, 0, "S", "2024-03-17 00:00:00"},
      {u"ddd dd/mm/yyyy", At(2024, 3, 16), 1, 6, "S", "2024-03-10 00:00:00"},
      {u"dddd dd/mm/yyyy", At(2024, 3, 15), 1, 0, "T", "2024-03-12 00:00:00"},
      {u"dddd dd/mm/yyyy", At(2024, 3, 11), 1, 0, "T", "2024-03-12 00:00:00"},
      // Halves of the day for the three forms.
      {u"hh:nn am/pm", At(2024, 3, 1, 9), 3, 7, "P", "2024-03-01 21:00:00"},
      {u"hh:nn am/pm", At(2024, 3, 1, 21), 3, 7, "A", "2024-03-01 09:00:00"},
      {u"hh:nn am/pm", At(2024, 3, 1, 21), 3, 7, "P", "2024-03-01 21:00:00"},
      {u"hh:nn a/p", At(2024, 3, 1, 9), 3, 7, "P", "2024-03-01 21:00:00"},
      {u"hh:nn ampm", At(2024, 3, 1, 9), 3, 7, "P", "2024-03-01 21:00:00"},
      {u"hh:nn ampm", At(2024, 3, 1, 9), 3, 7, "A", "2024-03-01 09:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
    // 0 makes weeks start on Monday and 6 on Sunday: "S" on Saturday 16 March gives Sunday the
    // 17th in a Monday week but Sunday the 10th in a Sunday week. 7 is used where the segment is
    // not a weekday.
    h.editor.FSettings.FirstDayOfWeek = c.firstDay;
    EXPECT_EQ(Run({c.format, Kind::qxDTEdtDateTime, c.value, c.pos}, c.keys), c.value_after);
  }
  // Markers with the same first letter: any letter turns the half.
  FormatSettings().TimeAMString = u"Xam";
  FormatSettings().TimePMString = u"Xpm";
  EXPECT_EQ(Run({u"hh:nn ampm", Kind::qxDTEdtDateTime, At(2024, 3, 1, 9), 3}, "Q"), "2024-03-01 21:00:00");
  // Continues from the state Run left, so the second "Q" turns the value back to 09:00.
  Type("Q");
  EXPECT_EQ(Stamp(h.value), "2024-03-01 09:00:00");
  // In the Taiwan locale the markers are Chinese: letters change nothing.
  FormatSettings() = TFormatSettings();
  // Neither "A" nor "P" moves the 09:00 value.
  EXPECT_EQ(Run({u"", Kind::qxDTEdtTime, At(2024, 3, 1, 9), 1}, "AP"), "2024-03-01 09:00:00");
}

TEST_F(SegmentEditor, SegmentMovesAndSeparatorKeys) {
  struct Case {
    bool autoAdvance;
    const char* keys;
    Integer pos_after;
  } cases[] = {
      {true, "{right}{right}{right}{right}", 3},
      {true, "{right}{left}{left}", 1},
      {true, "{space}", 2},
      {false, "{/}", 2},
      {false, "{kp/}{kp/}", 3},
      {true, "{/}", 1},
      {true, "3{/}", 2},
      {false, "{:}", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Replaced rather than added to for each row, so one row's option does not leak into the next.
    h.editor.FSettings.Options = c.autoAdvance ? TqxDTOptions{TqxDTOption::qxDTOAutoAdvance} : TqxDTOptions{};
    Run({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1}, c.keys);
    EXPECT_EQ(h.editor.FPos, c.pos_after);
  }
  // The time separator moves in a time (Shift and ';' types ':').
  h.editor.FSettings.Options = {};
  // ":" needs Shift on VK_OEM_1; the unshifted ";" leaves FPos on the first segment.
  Run({u"hh:nn:ss", Kind::qxDTEdtTime, At(2024, 3, 15, 8), 1}, "{:}");
  EXPECT_EQ(h.editor.FPos, 2);
  Run({u"hh:nn:ss", Kind::qxDTEdtTime, At(2024, 3, 15, 8), 1}, "{;}");
  EXPECT_EQ(h.editor.FPos, 1);
  // A locale whose date separator is '.'.
  FormatSettings().DateSeparator = u'.';
  Run({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1}, "{/}");
  EXPECT_EQ(h.editor.FPos, 1);
  EXPECT_EQ(Utf8(h.text), "15.03.2024");
}

TEST_F(SegmentEditor, DeleteClearsTheValueOrOnlyTheHiddenTime) {
  // The short-date-long-time form: Delete on a time segment keeps the date.
  Start({u"", Kind::qxDTEdtDateTime, At(2024, 3, 15, 8, 30), 5});
  Type("{del}");
  EXPECT_EQ(Stamp(h.value), "2024-03-15 00:00:00");
  EXPECT_EQ(Utf8(h.text), "15/03/2024");
  EXPECT_EQ(h.editor.FPos, 3);
  EXPECT_TRUE(h.modified);
  // Its hidden time segments select nothing beyond the text.
  h.editor.FPos = 6;
  h.editor.SelectSegment();
  EXPECT_EQ(h.selStart, 10);
  EXPECT_EQ(h.selLength, 0);
  // On a date segment the whole value goes.
  Start({u"", Kind::qxDTEdtDateTime, At(2024, 3, 15, 8, 30), 2});
  Type("{del}");
  EXPECT_EQ(Stamp(h.value), "empty");
  EXPECT_EQ(Utf8(h.text), "");
  EXPECT_EQ(h.editor.FPos, 1);
  EXPECT_TRUE(h.cleared);
  // A time picker over a date-and-time field keeps the field's day.
  h.model.Bound = true;
  h.model.FieldType = TFieldType::ftDateTime;
  h.model.FieldDisplayFormat = u"hh:nn";
  Start({u"", Kind::qxDTEdtDateTime, At(2024, 3, 15, 8, 30), 2});
  Type("{back}");
  EXPECT_EQ(Stamp(h.value), "2024-03-15 00:00:00");
  EXPECT_EQ(Utf8(h.text), "");
  EXPECT_TRUE(h.cleared);
  // During a digit entry Delete does nothing.
  h.model = TqxDTFormatModel();
  Start({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1});
  // The "2" opens a day entry; the Delete that follows neither ends it nor clears the value.
  Type("2{del}");
  EXPECT_TRUE(h.editor.FInDigitEdit);
  EXPECT_EQ(Stamp(h.value), "2024-03-15 00:00:00");
}

TEST_F(SegmentEditor, FirstKeyIntoAnEmptyPickerFillsAValueWithinTheRange) {
  // The first key fills an empty picker from Now() (2024-03-13), raised to the minimum or lowered
  // to the maximum. A month-and-year format fills the 1st. With AutoFillDateAndTime and a time in
  // the format, the clock's time is kept. A time kind fills day zero, 1899-12-30, with the clock's
  // time.
  struct Case {
    const char16_t* format;
    Kind kind;
    TDateTime minDate, maxDate;
    bool autoFill;
    const char* keys;
    const char* value_after;
  } cases[] = {
      {u"dd/mm/yyyy", Kind::qxDTEdtDate, 0, 0, false, "{right}", "2024-03-13 00:00:00"},
      {u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2025, 1, 10), 0, false, "{right}", "2025-01-10 00:00:00"},
      {u"dd/mm/yyyy", Kind::qxDTEdtDate, 0, At(2020, 5, 6), false, "{right}", "2020-05-06 00:00:00"},
      {u"mm/yyyy", Kind::qxDTEdtDate, 0, 0, false, "{right}", "2024-03-01 00:00:00"},
      {u"dd/mm/yyyy hh:nn", Kind::qxDTEdtDateTime, 0, 0, true, "{right}", "2024-03-13 10:20:30"},
      {u"", Kind::qxDTEdtDateTime, 0, 0, true, "{right}", "2024-03-13 00:00:00"},
      {u"hh:nn", Kind::qxDTEdtTime, 0, 0, false, "{right}", "1899-12-30 10:20:30"},
      // The first digit fills, then types into the first segment.
      {u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2025, 1, 10), 0, false, "15", "2025-01-15 00:00:00"},
      {u"hh:nn", Kind::qxDTEdtTime, 0, 0, false, "7", "1899-12-30 07:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.format) + " keys " + c.keys);
    h.editor.FSettings.AutoFillDateAndTime = c.autoFill;
    Start({c.format, c.kind, 0, 1, c.minDate, c.maxDate});
    // Empties the text so the picker looks blank before the first key, whatever Show formatted for
    // zero.
    h.text.clear();
    Type(c.keys);
    EXPECT_EQ(Stamp(h.value), c.value_after);
    // The fill counts as an edit, so the modified flag is set.
    EXPECT_TRUE(h.modified);
    EXPECT_EQ(h.errors, 0);
  }
}

TEST_F(SegmentEditor, DigitEntryCandidateAndCommit) {
  Start({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1});
  Type("2");
  EXPECT_TRUE(h.editor.FInDigitEdit);
  // While the entry is open, the candidate holds the 2nd but the stored value stays the 15th; the
  // caret sits after the typed digit with nothing selected.
  EXPECT_EQ(Stamp(h.editor.CurrentDigitEditDateTime), "2024-03-02 00:00:00");
  EXPECT_EQ(h.selStart, 1);
  EXPECT_EQ(h.selLength, 0);
  EXPECT_TRUE(h.caret);
  h.editor.CommitDigitEdit();
  EXPECT_FALSE(h.editor.FInDigitEdit);
  EXPECT_EQ(Stamp(h.value), "2024-03-02 00:00:00");
  // Committing stores the candidate and selects the finished two-character day at offsets 0 to 2.
  EXPECT_EQ(h.selStart, 0);
  EXPECT_EQ(h.selLength, 2);
  // A click adopts the pending value and selects the segment under it.
  Start({u"dd/mm/yyyy", Kind::qxDTEdtDate, At(2024, 3, 15), 1});
  Type("2");
  // The lambda gives each character 10 pixels, so x = 45 falls in character 4 of "02/03/2024",
  // inside the month. The click stores the pending 2nd first, then selects the month at offset 3.
  h.editor.ClickAt(45, 0, [](StringView s) { return static_cast<Integer>(s.size()) * 10; });
  EXPECT_EQ(Stamp(h.value), "2024-03-02 00:00:00");
  EXPECT_EQ(h.editor.FPos, 2);
  EXPECT_EQ(h.selStart, 3);
  // A picker that cannot be modified selects its whole text.
  h.canModify = false;
  h.editor.SelectSegment();
  EXPECT_EQ(h.selStart, 0);
  EXPECT_EQ(h.selLength, 10);
}

}  // namespace

namespace {

// A control that, on storing a value, hands its own (older) segment state
// to the editor again before selecting, as an adapter keeping a copy of
// that state would.
class TResyncingHost : public TDTHostDouble {
 public:
  // The control's own copies of the segment and the entry flag, which it writes back into the
  // editor whenever it stores or refreshes.
  Integer controlPos = 1;
  bool controlInDigitEdit = false;
  void SetDateTime(TDateTime v) override {
    // Writes the control's copy over the editor's segment and entry state, and drops any
    // candidate, before the store; the test checks that the editor still ends on its own segment
    // afterwards.
    editor.FPos = controlPos;
    editor.FInDigitEdit = controlInDigitEdit;
    editor.CurrentDigitEditDateTime = 0;
    TDTHostDouble::SetDateTime(v);
  }
  void RefreshText() override {
    // A refresh likewise pulls FPos back to the control's copy before the text is rebuilt.
    editor.FPos = controlPos;
    TDTHostDouble::RefreshText();
  }
};

TEST(SegmentEditorHost, StoringThroughTheControlKeepsTheEditorsSegmentAndEntry) {
  TLocaleGuard guard;
  qxtest::EnglishDayFirst();
  TResyncingHost h;
  h.model.DisplayFormat = u"dd/mm/yyyy hh:nn";
  h.now = At(2024, 3, 13, 10, 20, 30);
  h.Show(At(2024, 3, 15, 8, 0));
  // "4" completes the day as 04, and the editor still advances to the month (selection at offset
  // 3), although the store reset FPos to 1.
  h.Key(u'4');
  EXPECT_EQ(Stamp(h.value), "2024-03-04 08:00:00");
  EXPECT_EQ(h.editor.FPos, 2);
  EXPECT_EQ(h.selStart, 3);
  h.Key(u'1');
  // The pending "1" in the month ends up as January, and the up step from it gives February, still
  // on segment 2.
  h.Key(VK_UP);
  EXPECT_EQ(Stamp(h.value), "2024-02-04 08:00:00");
  EXPECT_EQ(h.editor.FPos, 2);
  h.editor.FPos = 4;
  h.editor.SelectSegment();
  // On the hour segment (4) the "1" stays pending with a nonzero candidate, even though the
  // control holds no entry of its own.
  h.Key(u'1');
  EXPECT_TRUE(h.editor.FInDigitEdit);
  EXPECT_NE(h.editor.CurrentDigitEditDateTime, 0);
  // "17" completes the hour as 17:00 and advances to the minutes, segment 5.
  h.Key(u'7');
  EXPECT_EQ(Stamp(h.value), "2024-02-04 17:00:00");
  EXPECT_EQ(h.editor.FPos, 5);
}

}  // namespace
