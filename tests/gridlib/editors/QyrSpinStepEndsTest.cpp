// The spin edit's steps at the ends of what they step through: a date step
// that would leave years 1 to 9999 leaves the date as it is and raises
// nothing; an integer step past the type's range stops at its end.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/qyrspin.h"
#include "platform/core/Locale.h"

namespace {

// The rows rewrite the date format and separator, so the fixture holds a locale guard for the
// whole test.
class QyrSpinStepEndsTest : public EditorsFixture {
 protected:
  TLocaleGuard locale;
};

// A step that would take the date past 9999/12/31 or before 0001/1/1 leaves the text as it was; a
// step that stays inside the range still works: 9999/11/30 with a month step up gives 9999/12/30.
TEST_F(QyrSpinStepEndsTest, ADateStepStopsAtTheCalendarsEnds) {
  struct Case {
    const char* name;
    const char16_t* format;
    String text;
    Integer caret;  // in the part stepped
    bool up;
    String after;
  } cases[] = {
      {"year up from 9999", u"yyyy/M/d", u"9999/12/31", 1, true, u"9999/12/31"},
      {"month up from December 9999", u"yyyy/M/d", u"9999/12/31", 6, true, u"9999/12/31"},
      {"day up from the last day", u"yyyy/M/d", u"9999/12/31", 9, true, u"9999/12/31"},
      {"year down from 1", u"yyyy/M/d", u"0001/1/1", 1, false, u"0001/1/1"},
      {"month down from January 1", u"yyyy/M/d", u"0001/1/1", 5, false, u"0001/1/1"},
      {"day down from the first day", u"yyyy/M/d", u"0001/1/1", 7, false, u"0001/1/1"},
      {"a step inside the last year", u"yyyy/M/d", u"9999/11/30", 6, true, u"9999/12/30"},
      {"a day-first year up from 9999", u"dd.MM.yyyy", u"31.12.9999", 8, true, u"31.12.9999"},
      {"a day-first year up to 9999", u"dd.MM.yyyy", u"28.02.9998", 8, true, u"28.02.9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormatSettings& fs = FormatSettings();
    fs.ShortDateFormat = c.format;
    // The separator comes from the format's fifth character: '/' in "yyyy/M/d", and 'M' in
    // "dd.MM.yyyy", which selects '.'.
    fs.DateSeparator = c.format[4] == u'/' ? u'/' : u'.';
    auto* e = onForm<TQyrSpinEdit>();
    e->SetSpinType(TSpinType::sptDate);
    e->SetText(c.text);
    e->SetFocus();
    pump();
    e->SetSelStart(c.caret);
    e->SetSelLength(0);
    // UpClick and DownClick are called directly, with the edit as sender, instead of sending keys.
    EXPECT_NO_THROW(c.up ? e->UpClick(e) : e->DownClick(e));
    EXPECT_EQ(e->Text(), c.after);
    // Freeing the form destroys the edit, and clearing the pointer keeps the next row from
    // reaching the freed form.
    form->Free();
    form = nullptr;
  }
}

// Min and Max both 0 mean no range, so steps saturate at the limits of the integer type instead of
// overflowing: -5 minus 2147483647 stops at -2147483648. A negative step going down adds: 100 +
// 2147483648 stops at 2147483647. The minimum is written -2147483647 - 1 because the literal
// 2147483648 is out of range for Integer.
TEST_F(QyrSpinStepEndsTest, AnIntegerStepStopsAtTheTypesEnds) {
  struct Case {
    const char* name;
    String text;
    Integer min, max, step;
    bool up;
    String after;
  } cases[] = {
      {"up from the largest, no range", u"2147483647", 0, 0, 1, true, u"2147483647"},
      {"down from the smallest, no range", u"-2147483648", 0, 0, 1, false, u"-2147483648"},
      {"a huge step up, no range", u"5", 0, 0, 2147483647, true, u"2147483647"},
      {"a huge step down, no range", u"-5", 0, 0, 2147483647, false, u"-2147483648"},
      {"a step past the smallest bound", u"-100", -2147483647 - 1, 100, 2147483647, false, u"-2147483648"},
      {"a negative step down past the largest", u"100", -5, 2147483647, -2147483647 - 1, false, u"2147483647"},
      {"a plain step", u"7", 0, 100, 3, true, u"10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* e = onForm<TQyrSpinEdit>();
    e->SetMinValue(c.min);
    e->SetMaxValue(c.max);
    e->SetIncrementValue(c.step);
    e->SetText(c.text);
    // This calls the same step paths as the arrows; Min and Max are set before the text so that
    // the step uses them.
    c.up ? e->UpClick(e) : e->DownClick(e);
    EXPECT_EQ(e->Text(), c.after);
    form->Free();
    form = nullptr;
  }
}

}  // namespace
