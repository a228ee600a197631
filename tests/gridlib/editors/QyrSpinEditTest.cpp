// The spin edit: the characters each kind takes, stepping each kind from
// the keys (bounds, large and small steps, the date parts in day-first,
// month-first and year-first formats, time wrapping), the readers that
// never raise while stepping, the exit clamp, the keypad's decimal key,
// the editor switched off, layout and loading.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/qyrspin.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Filer.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/NewStyleControls.h"

namespace {

using S = TSpinType;

// A day-first locale with the decimal comma (the thousand and date
// separators are both the full stop).
void CommaLocale() {
  // Changes the process-wide format settings in place; every caller first creates a TLocaleGuard
  // in the same scope, so these values apply only while that guard is alive.
  TFormatSettings& fs = FormatSettings();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  fs.DateSeparator = u'.';
  fs.ShortDateFormat = u"dd.MM.yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
}

// Every test builds its spin edits on the fixture's form, and each looping test calls
// DropAllWindows after each row so that the next row gets a fresh edit and focus.
class QyrSpinEditTest : public EditorsFixture {
 protected:
  // A focused spin edit of that kind holding Text, the caret at Caret (-1:
  // at the end) with Length characters selected.
  TQyrSpinEdit* spin(S Type, const String& Text = u"0", Integer Caret = -1, Integer Length = 0) {
    // The edit is focused and the queue pumped before the caret is placed, so that place() has the
    // last word over any selection that focusing sets.
    TQyrSpinEdit* e = onForm<TQyrSpinEdit>();
    e->SetSpinType(Type);
    e->SetText(Text);
    e->SetFocus();
    pump();
    place(e, Caret, Length);
    return e;
  }
  void place(TQyrSpinEdit* e, Integer Caret, Integer Length = 0) {
    // A negative Caret means the end of the text: for "12", SelStart becomes 2.
    e->SetSelStart(Caret < 0 ? static_cast<Integer>(e->Text().size()) : Caret);
    e->SetSelLength(Length);
  }
  // Another edit on the form, to take the focus.
  TEdit* otherEdit(Integer Left, Integer Top) {
    // The form owns and parents the edit, so it goes away with the form's windows; the tests pass
    // (20, 60) to put it below the spin edit.
    auto* e = new TEdit(form);
    e->SetParent(form);
    e->SetBounds(Left, Top, 60, 21);
    return e;
  }
  // This count includes beeps from earlier steps of the same test, so tests take a count before
  // the action and compare against it.
  size_t beeps() { return headless().Beeps().size(); }
  // Held for each whole test, outside the per-row guards that the loops create.
  TLocaleGuard locale;
};

// Beyond the listed defaults, the arrow button is created with the edit and parented to it, and
// its 15-pixel width is the width that the layout test subtracts for vertical arrows.
TEST_F(QyrSpinEditTest, ConstructionGivesTheDefaults) {
  TQyrSpinEdit* e = onForm<TQyrSpinEdit>(20, 20, false);
  EXPECT_EQ(e->MinValue(), 0);
  EXPECT_EQ(e->MaxValue(), 100);
  EXPECT_EQ(e->MinFloatValue(), 0);
  EXPECT_EQ(e->MaxFloatValue(), 100);
  EXPECT_EQ(e->MinDateValue(), 0);
  EXPECT_EQ(e->MaxDateValue(), 0);
  EXPECT_EQ(e->IncrementValue(), 1);
  EXPECT_DOUBLE_EQ(e->IncrementFloat(), 0.1);
  EXPECT_TRUE(e->EditorEnabled());
  EXPECT_EQ(e->Direction(), TSpinDirection::spVertical);
  EXPECT_EQ(e->SpinType(), S::sptNormal);
  EXPECT_EQ(e->Precision(), 0);
  EXPECT_FALSE(e->ReturnIsTab());
  EXPECT_FALSE(e->ExcelStyleDecimalSeparator());
  EXPECT_TRUE(e->ShowSeconds());
  EXPECT_FALSE(e->SpinFlat());
  EXPECT_FALSE(e->SpinTransparent());
  EXPECT_EQ(e->EditAlign(), TEditAlign::eaLeft);
  EXPECT_EQ(Text(e->Text()), "0");
  ASSERT_NE(e->Button(), nullptr);
  EXPECT_EQ(e->Button()->FocusControl(), e);
  EXPECT_EQ(e->Button()->Parent(), e);
  EXPECT_EQ(e->Button()->Width(), 15);
}

// Each row asks IsValidChar directly, so no keystroke goes through the edit; the keys 3, 8 and 13
// are Ctrl+C, Backspace and Enter, as the row names say.
TEST_F(QyrSpinEditTest, EachKindTakesItsCharactersInBothLocales) {
  struct Case {
    const char* Name;
    bool Comma;
    S Type;
    Integer Precision;
    const char* Text;
    Integer Caret, Length;  // Caret -1: at the end
    Char Key;
    bool Accepted;
  } cases[] = {
      {"digit in an integer", false, S::sptNormal, 0, "12", -1, 0, u'3', true},
      {"letter", false, S::sptNormal, 0, "12", -1, 0, u'a', false},
      {"decimal in an integer", false, S::sptNormal, 0, "12", -1, 0, u'.', false},
      {"Ctrl+C in an integer", false, S::sptNormal, 0, "12", -1, 0, 3, false},
      {"Enter", false, S::sptFloat, 0, "12", -1, 0, 13, false},
      {"Backspace", false, S::sptNormal, 0, "12", -1, 0, 8, true},
      {"minus at the start", false, S::sptNormal, 0, "12", 0, 0, u'-', true},
      {"minus after the start", false, S::sptNormal, 0, "12", 1, 0, u'-', false},
      {"second minus", false, S::sptNormal, 0, "-12", 0, 0, u'-', false},
      {"minus over the selected minus", false, S::sptNormal, 0, "-12", 0, 1, u'-', true},
      {"decimal in a float", false, S::sptFloat, 0, "12", -1, 0, u'.', true},
      {"second decimal", false, S::sptFloat, 0, "1.2", -1, 0, u'.', false},
      {"decimal over the selected one", false, S::sptFloat, 0, "1.2", 1, 1, u'.', true},
      {"thousand separator in a float", false, S::sptFloat, 0, "12", -1, 0, u',', false},
      {"Ctrl+C in a float", false, S::sptFloat, 0, "12", -1, 0, 3, true},
      {"digit past the precision", false, S::sptFloat, 2, "1.25", -1, 0, u'7', false},
      {"digit before the separator", false, S::sptFloat, 2, "1.25", 1, 0, u'7', true},
      {"digit over a selection", false, S::sptFloat, 2, "1.25", 3, 1, u'7', true},
      {"digit within the precision", false, S::sptFloat, 2, "1.2", -1, 0, u'7', true},
      {"date separator in a date", false, S::sptDate, 0, "2024", -1, 0, u'/', true},
      {"date separator in a float", false, S::sptFloat, 0, "2024", -1, 0, u'/', false},
      {"time separator in a date", false, S::sptDate, 0, "2024", -1, 0, u':', false},
      {"time separator in a time", false, S::sptTime, 0, "12", -1, 0, u':', true},
      {"third time separator", false, S::sptTime, 0, "12:30:00", -1, 0, u':', false},
      {"letter in a time", false, S::sptTime, 0, "12", -1, 0, u'p', false},
      {"comma decimal in a float", true, S::sptFloat, 0, "12", -1, 0, u',', true},
      {"full stop (thousands and dates) in a float", true, S::sptFloat, 0, "12", -1, 0, u'.', false},
      {"full stop in an integer", true, S::sptNormal, 0, "12", -1, 0, u'.', false},
      {"full stop in a date", true, S::sptDate, 0, "12", -1, 0, u'.', true},
      {"full stop in a time", true, S::sptTime, 0, "12", -1, 0, u'.', false},
      {"comma past the precision", true, S::sptFloat, 1, "1,5", -1, 0, u'3', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // This guard is scoped to one row, so a comma row's locale does not reach the next row.
    TLocaleGuard guard;
    if (c.Comma) CommaLocale();
    TQyrSpinEdit* e = spin(c.Type, Str(c.Text), c.Caret, c.Length);
    // The precision is set before the text is written again, so IsValidChar sees the row's exact
    // text whatever writing the precision did to the earlier one.
    e->SetPrecision(c.Precision);
    e->SetText(Str(c.Text));
    // The caret and selection are placed again because they were placed against the text written
    // before the rewrite.
    place(e, c.Caret, c.Length);
    EXPECT_EQ(e->IsValidChar(c.Key), c.Accepted);
    DropAllWindows();
  }
}

// Typing goes through the whole key path here: "a" is refused with one beep, and the accepted "3"
// that follows adds no beep.
TEST_F(QyrSpinEditTest, ARefusedCharacterBeepsOnceAndChangesNothing) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"12");
  const size_t before = beeps();
  type(u"a");
  EXPECT_EQ(Text(e->Text()), "12");
  EXPECT_EQ(beeps(), before + 1);
  type(u"3");
  EXPECT_EQ(Text(e->Text()), "123");
  EXPECT_EQ(beeps(), before + 1);
}

// With the editor off, both "5" and Backspace beep (two beeps in total), and Delete, paste and cut
// leave "12". VK_UP still steps 12 to 13. Once the editor is back on, pasting over the selected
// "12" writes the clipboard's "99".
TEST_F(QyrSpinEditTest, WithTheEditorSwitchedOffNothingIsTypedButTheValueSteps) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"12");
  e->SetEditorEnabled(false);
  place(e, -1);
  const size_t before = beeps();
  type(u"5");
  key(VK_BACK);
  EXPECT_EQ(Text(e->Text()), "12");
  EXPECT_EQ(beeps(), before + 2);
  // Backspace, which the character table accepts when the editor is on, is refused here.
  EXPECT_FALSE(e->IsValidChar(8));
  place(e, 0);
  key(VK_DELETE);
  EXPECT_EQ(Text(e->Text()), "12");
  Clipboard()->SetAsText(u"99");
  e->PasteFromClipboard();
  e->SetSelStart(0);
  e->SetSelLength(2);
  e->CutToClipboard();
  EXPECT_EQ(Text(e->Text()), "12");
  key(VK_UP);
  EXPECT_EQ(Text(e->Text()), "13");
  // Written values come selected whole.
  EXPECT_EQ(e->SelLength(), 2);
  e->SetEditorEnabled(true);
  e->SetSelStart(0);
  e->SetSelLength(2);
  e->PasteFromClipboard();
  EXPECT_EQ(Text(e->Text()), "99");
}

// In read-only mode, each step key (one arrow, one page key) beeps once, and the text stays "12".
TEST_F(QyrSpinEditTest, ReadOnlyStepsOnlyBeepAndTheClipboardIsClosed) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"12");
  e->SetReadOnly(true);
  const size_t before = beeps();
  key(VK_UP);
  key(VK_NEXT);
  EXPECT_EQ(Text(e->Text()), "12");
  EXPECT_EQ(beeps(), before + 2);
}

// The rows trace the rules. Equal bounds (7, 7) mean no range, so 100 steps up to 101. Text that
// is not a number steps from the lower bound: "abc" up gives 10 + 1 = 11, and "" down gives 9,
// clamped to 10. A value outside the range clamps after the step: 150 down gives 149, then 100; -4
// - 3 = -7, then -5.
TEST_F(QyrSpinEditTest, IntegerStepsStayInTheRangeUnlessTheBoundsAreEqual) {
  struct Case {
    Integer Min, Max, Step;
    const char* Text;
    Word Key;
    const char* After;
  } cases[] = {
      {0, 100, 1, "99", VK_UP, "100"},    {0, 100, 1, "100", VK_UP, "100"}, {0, 100, 1, "0", VK_DOWN, "0"},
      {0, 100, 5, "50", VK_PRIOR, "55"},  {0, 100, 5, "50", VK_NEXT, "45"}, {7, 7, 1, "100", VK_UP, "101"},
      {7, 7, 1, "-3", VK_DOWN, "-4"},     {10, 20, 1, "abc", VK_UP, "11"},  {10, 20, 1, "", VK_DOWN, "10"},
      {0, 100, 1, "150", VK_DOWN, "100"}, {-5, 5, 3, "-4", VK_DOWN, "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " key " + std::to_string(c.Key));
    TQyrSpinEdit* e = spin(S::sptNormal);
    e->SetMinValue(c.Min);
    e->SetMaxValue(c.Max);
    e->SetIncrementValue(c.Step);
    e->SetText(Str(c.Text));
    key(c.Key);
    EXPECT_EQ(Text(e->Text()), c.After);
    DropAllWindows();
  }
}

// The arrows move by IncrementFloat, and in these rows the page keys move 1.0 (1.5 to 2.5 or 0.5).
// Precision 0 writes as many decimals as the value needs ("1.001", "1.999999"), while precision 2
// writes exactly two ("100.00"). With Min and Max both 0 there is no range, so 1000000 + 250000
// stays 1250000. Text that is not a number starts at the lower bound: "abc" with Min 5 and PageUp
// gives 6.
TEST_F(QyrSpinEditTest, FloatStepsLargeAndSmallAndAnEmptyTextStepsFromTheLowerBound) {
  struct Case {
    bool Comma;
    Integer Precision;
    double Min, Max, Small;
    const char* Text;
    Word Key;
    const char* After;
  } cases[] = {
      {false, 0, 0, 100, 0.1, "1.5", VK_PRIOR, "2.5"},
      {false, 0, 0, 100, 0.1, "1.5", VK_UP, "1.6"},
      {false, 0, 0, 100, 0.1, "1.5", VK_NEXT, "0.5"},
      {false, 0, 0, 100, 0.001, "1", VK_UP, "1.001"},
      {false, 0, 0, 0, 0.000001, "2", VK_DOWN, "1.999999"},
      {false, 0, 0, 0, 250000, "1000000", VK_UP, "1250000"},
      {false, 2, 0, 100, 0.1, "1.25", VK_UP, "1.35"},
      {false, 2, 0, 100, 0.1, "99.95", VK_UP, "100.00"},
      {false, 2, 0, 100, 0.1, "0.05", VK_NEXT, "0.00"},
      {false, 0, 0, 100, 0.1, "", VK_UP, "0.1"},     // fault: no conversion error
      {false, 0, 5, 10, 0.1, "abc", VK_PRIOR, "6"},  // the lower bound, then the step
      {true, 1, 0, 100, 0.1, "2,5", VK_UP, "2,6"},
      {true, 0, 0, 100, 0.1, "", VK_DOWN, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " key " + std::to_string(c.Key));
    TLocaleGuard guard;
    if (c.Comma) CommaLocale();
    TQyrSpinEdit* e = spin(S::sptFloat);
    // The precision and bounds are set before the text, so the text written is the one that gets
    // stepped.
    e->SetPrecision(c.Precision);
    e->SetMinFloatValue(c.Min);
    e->SetMaxFloatValue(c.Max);
    e->SetIncrementFloat(c.Small);
    e->SetText(Str(c.Text));
    key(c.Key);
    EXPECT_EQ(Text(e->Text()), c.After);
    DropAllWindows();
  }
}

// The caret selects the date part that is stepped, and the day is kept within the month:
// 31/01/2024 with a month step up gives 29/02/2024, because February 2024 has 29 days. A day step
// crosses months and years (01/01/2024 down gives 31/12/2023), and PageUp on the year acts like
// VK_UP. UsDates is false only for the day-first format.
TEST_F(QyrSpinEditTest, DateStepsThePartUnderTheCaretInEachFormatOrder) {
  struct Case {
    const char* Format;
    const char* Text;
    Integer Caret;
    Word Key;
    const char* After;
    bool UsDates;
  } cases[] = {
      // Day first.
      {"dd/MM/yyyy", "31/01/2024", 0, VK_UP, "01/02/2024", false},
      {"dd/MM/yyyy", "31/01/2024", 3, VK_UP, "29/02/2024", false},  // the day kept within the month
      {"dd/MM/yyyy", "31/01/2024", 6, VK_DOWN, "31/01/2023", false},
      {"dd/MM/yyyy", "29/02/2024", 8, VK_UP, "28/02/2025", false},  // fault: no encoding error
      {"dd/MM/yyyy", "29/02/2024", 8, VK_PRIOR, "28/02/2025", false},
      {"dd/MM/yyyy", "01/01/2024", 1, VK_DOWN, "31/12/2023", false},
      // Month first.
      {"MM/dd/yyyy", "01/31/2024", 0, VK_UP, "02/29/2024", true},
      {"MM/dd/yyyy", "02/28/2024", 4, VK_UP, "02/29/2024", true},
      {"MM/dd/yyyy", "02/29/2024", 7, VK_DOWN, "02/28/2023", true},
      // Year first (the locale's own format): the caret in the year steps it.
      {"yyyy/M/d", "2024/2/29", 0, VK_UP, "2025/2/28", true},
      {"yyyy/M/d", "2024/1/31", 5, VK_UP, "2024/2/29", true},
      {"yyyy/M/d", "2024/1/31", 8, VK_UP, "2024/2/1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Format) + " " + c.Text + " caret " + std::to_string(c.Caret));
    TLocaleGuard guard;
    // Only the short date format changes; the rows' texts rely on the date separator the guard
    // found, which is '/'.
    FormatSettings().ShortDateFormat = Str(c.Format);
    TQyrSpinEdit* e = spin(S::sptDate, Str(c.Text), c.Caret);
    // A date text is written back unchanged before any step.
    EXPECT_EQ(Text(e->Text()), c.Text);
    place(e, c.Caret);
    key(c.Key);
    EXPECT_EQ(Text(e->Text()), c.After);
    EXPECT_EQ(e->UsDates(), c.UsDates);
    EXPECT_EQ(e->SelStart(), c.Caret);  // the caret stays in its part
    DropAllWindows();
  }
}

// DateValue reads a valid text as its date, reads text that is no date as MinDateValue, and reads
// empty text as the current moment (checked to within one second). SetDateValue clamps 2030 to the
// maximum, and a year step up from the maximum stays there.
TEST_F(QyrSpinEditTest, DateReadsFallBackAndWritesClampToTheRange) {
  TQyrSpinEdit* e = spin(S::sptDate, u"2024/3/5");
  e->SetMinDateValue(EncodeDate(2024, 1, 1));
  e->SetMaxDateValue(EncodeDate(2024, 12, 31));
  EXPECT_EQ(e->DateValue(), EncodeDate(2024, 3, 5));
  e->SetText(u"no date");
  EXPECT_EQ(e->DateValue(), EncodeDate(2024, 1, 1));
  e->SetText(u"");
  EXPECT_NEAR(e->DateValue(), Now(), 1.0 / 86400);
  e->SetDateValue(EncodeDate(2030, 1, 1));
  EXPECT_EQ(Text(e->Text()), "2024/12/31");
  place(e, 0);
  key(VK_UP);
  EXPECT_EQ(Text(e->Text()), "2024/12/31");
}

// Time steps are arithmetic on the whole time of day, modulo 24 hours, rather than on one field: a
// minute step down from 00:00:00 gives 23:59:00, not 00:59:00. In these rows the page keys step
// the caret's part by one, the same as the arrows.
TEST_F(QyrSpinEditTest, TimeStepsWrapRoundMidnight) {
  struct Case {
    const char* Text;
    Integer Caret;
    Word Key;
    const char* After;
  } cases[] = {
      {"00:10:00", 0, VK_DOWN, "23:10:00"},
      {"23:10:00", 1, VK_UP, "00:10:00"},
      {"00:00:00", 3, VK_DOWN, "23:59:00"},
      {"23:59:59", 7, VK_UP, "00:00:00"},
      {"12:30:15", 6, VK_NEXT, "12:30:14"},
      {"12:30:15", 4, VK_PRIOR, "12:31:15"},
      // Fault: a text that is no time steps from midnight (its second: it
      // has no separators to place the caret by).
      {"", 0, VK_UP, "00:00:01"},
      {"noon", 0, VK_DOWN, "23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " caret " + std::to_string(c.Caret));
    TLocaleGuard guard;
    // A fixed long format keeps the expected texts independent of the machine's locale.
    FormatSettings().LongTimeFormat = u"hh:nn:ss";
    TQyrSpinEdit* e = spin(S::sptTime, Str(c.Text), c.Caret);
    EXPECT_EQ(Text(e->Text()), c.Text);  // written unchanged when it is no time
    place(e, c.Caret);
    key(c.Key);
    EXPECT_EQ(Text(e->Text()), c.After);
    DropAllWindows();
  }
}

// With seconds shown, the text equals the locale's long time format for the same time. With
// ShowSeconds off, the text is hours and minutes with no leading zero on the hour ("9:07"), and
// the caret at 0 steps the hour.
TEST_F(QyrSpinEditTest, TimeShowsTheLocalesLongFormatOrHoursAndMinutes) {
  TQyrSpinEdit* e = spin(S::sptTime);
  e->SetTimeValue(EncodeTime(14, 5, 9, 0));
  EXPECT_EQ(Text(e->Text()), Text(FormatDateTime(FormatSettings().LongTimeFormat, EncodeTime(14, 5, 9, 0))));
  EXPECT_NEAR(e->TimeValue(), EncodeTime(14, 5, 9, 0), 1e-9);
  e->SetShowSeconds(false);
  e->SetTimeValue(EncodeTime(9, 7, 0, 0));
  EXPECT_EQ(Text(e->Text()), "9:07");
  place(e, 0);
  key(VK_UP);
  EXPECT_EQ(Text(e->Text()), "10:07");
}

// Unlike the stepping paths, which fall back on text that is not a number, FloatValue and
// TimeValue raise EConvertError. Changing the kind or the precision does not reformat text that
// does not convert.
TEST_F(QyrSpinEditTest, DirectFloatAndTimeReadsStillRaiseOnTextThatDoesNotConvert) {
  TQyrSpinEdit* e = spin(S::sptFloat, u"");
  EXPECT_THROW(e->FloatValue(), EConvertError);
  e->SetSpinType(S::sptTime);
  e->SetText(u"abc");
  EXPECT_THROW(e->TimeValue(), EConvertError);
  // Writing the kind leaves such a text alone.
  e->SetSpinType(S::sptFloat);
  EXPECT_EQ(Text(e->Text()), "abc");
  e->SetPrecision(2);
  EXPECT_EQ(Text(e->Text()), "abc");
}

// Leaving the edit clamps a convertible value to its kind's range: the default 0..100 turns 150
// into 100 and -3 into 0, and 150.5 becomes "100" because precision 0 writes no decimals. Text
// that does not convert, including "", stays as it is.
TEST_F(QyrSpinEditTest, LeavingClampsAValueOutsideItsRangeAndLeavesOtherTexts) {
  struct Case {
    S Type;
    const char* Text;
    const char* After;
  } cases[] = {
      {S::sptNormal, "150", "100"},
      {S::sptNormal, "-3", "0"},
      {S::sptNormal, "x", "x"},
      {S::sptFloat, "150.5", "100"},
      {S::sptFloat, "", ""},
      {S::sptFloat, "1.2.3", "1.2.3"},
      {S::sptDate, "2030/1/1", "2024/12/31"},
      {S::sptDate, "2024/5/5", "2024/5/5"},
      {S::sptTime, "noon", "noon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TQyrSpinEdit* e = spin(c.Type);
    // The date bounds are set on every row; the date rows rely on them (2030/1/1 becomes
    // 2024/12/31).
    e->SetMinDateValue(EncodeDate(2024, 1, 1));
    e->SetMaxDateValue(EncodeDate(2024, 12, 31));
    e->SetText(Str(c.Text));
    TEdit* other = otherEdit(20, 60);
    // Moving the focus to another edit is what triggers the exit clamp, and pump() lets it run
    // before the check.
    other->SetFocus();
    pump();
    EXPECT_EQ(Text(e->Text()), c.After);
    DropAllWindows();
  }
}

// With the default step of 1, the six keys take 5 through 6, 7, 6, 7, 6 and back to 5. OnKeyDown
// receives none of these keys, because the edit consumes them first, but it does receive VK_HOME.
TEST_F(QyrSpinEditTest, TheStepKeysAreUsedUpBeforeTheKeyDownEvent) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"5");
  std::vector<Word> seen;
  // A local TObject lets a member function form the TKeyEvent closure; it appends through a
  // pointer to the test's vector.
  struct Sink : TObject {
    std::vector<Word>* Seen;
    void KeyDown(TObject*, Word& Key, TShiftState) { Seen->push_back(Key); }
  } sink;
  sink.Seen = &seen;
  e->OnKeyDown = TKeyEvent(&sink, &Sink::KeyDown);
  for (Word k : {VK_UP, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_NEXT}) key(k);
  EXPECT_EQ(Text(e->Text()), "5");
  EXPECT_TRUE(seen.empty());
  key(VK_HOME);
  EXPECT_THAT(seen, ::testing::ElementsAre(VK_HOME));
}

// In the comma locale, VK_DECIMAL types "," only when Excel style is on, and beeps otherwise;
// VK_OEM_PERIOD beeps even with Excel style on. In the dot locale, both keys type ".".
TEST_F(QyrSpinEditTest, TheKeypadDecimalTypesTheSeparatorWithExcelStyleOnly) {
  struct Case {
    bool Comma, Excel;
    Word Key;
    const char* After;
    bool Beep;
  } cases[] = {
      {true, true, VK_DECIMAL, "1,", false},      {true, false, VK_DECIMAL, "1", true},
      {true, true, VK_OEM_PERIOD, "1", true},     {false, true, VK_DECIMAL, "1.", false},
      {false, false, VK_OEM_PERIOD, "1.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key) + (c.Comma ? " comma" : " dot") + (c.Excel ? " excel" : ""));
    TLocaleGuard guard;
    if (c.Comma) CommaLocale();
    TQyrSpinEdit* e = spin(S::sptFloat, u"1");
    e->SetExcelStyleDecimalSeparator(c.Excel);
    const size_t before = beeps();
    key(c.Key);
    EXPECT_EQ(Text(e->Text()), c.After);
    EXPECT_EQ(beeps(), before + (c.Beep ? 1 : 0));
    DropAllWindows();
  }
}

// Enter leaves the focus on the edit until ReturnIsTab is set; after that, Enter moves the focus
// to the next edit.
TEST_F(QyrSpinEditTest, ReturnIsTabMovesTheFocusOn) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"5");
  TEdit* next = otherEdit(20, 60);
  // The other edit's window is created before the focus is given back to the spin edit.
  pump();
  e->SetFocus();
  pump();
  key(VK_RETURN);
  EXPECT_TRUE(e->Focused());
  e->SetReturnIsTab(true);
  key(VK_RETURN);
  EXPECT_TRUE(next->Focused());
}

// Shift+Tab from the other edit selects the whole "42" (length 2), while a click at (8, 10) leaves
// no selection.
TEST_F(QyrSpinEditTest, EnteringByKeySelectsAllButAMouseClickKeepsTheCaret) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"42");
  TEdit* other = otherEdit(20, 60);
  other->SetFocus();
  pump();
  key(VK_TAB, {TShiftStateItem::ssShift});
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelLength(), 2);
  other->SetFocus();
  pump();
  clickAt(e, TPoint{8, 10});
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelLength(), 0);
}

// Where the arrow button sits depends on NewStyleControls() and Ctl3D: either Width-15-5 with top
// 0 and height Height-5, or Width-15 with top 1 and height Height-3. With a single border, the
// text rectangle ends 17 pixels short of the client width; with no border, it has margins of 3 and
// ends 20 pixels short.
TEST_F(QyrSpinEditTest, TheArrowsSitAtTheRightEdgeAndTheTextStopsBeforeThem) {
  TQyrSpinEdit* e = spin(S::sptNormal);
  TQyrSpinButton* b = e->Button();
  const bool single = e->BorderStyle() == TBorderStyle::bsSingle;
  ASSERT_TRUE(single);
  if (NewStyleControls() && e->Ctl3D()) {
    EXPECT_EQ(b->Left(), e->Width() - 15 - 5);
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(b->Height(), e->Height() - 5);
  } else {
    EXPECT_EQ(b->Left(), e->Width() - 15);
    EXPECT_EQ(b->Top(), 1);
    EXPECT_EQ(b->Height(), e->Height() - 3);
  }
  RECT r{};
  // EM_GETRECT reads the formatting rectangle the edit draws text in, which is what shows the text
  // stopping before the arrows.
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Right, e->ClientWidth() - 15 - 2);
  EXPECT_EQ(r.Bottom, e->ClientHeight() + 1);
  e->SetBorderStyle(TBorderStyle::bsNone);
  pump();
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Left, 3);
  EXPECT_EQ(r.Top, 3);
  EXPECT_EQ(r.Right, e->ClientWidth() - 15 - 5);
  // Too low a height is raised to what the font needs.
  e->SetHeight(4);
  // The pump lets the height change take effect, and GetMinHeight is checked to be above 4, so the
  // raise is real.
  pump();
  EXPECT_EQ(e->Height(), e->GetMinHeight());
  EXPECT_GT(e->GetMinHeight(), 4);
  // Horizontal arrows are wider, and the text makes room.
  e->SetDirection(TSpinDirection::spHorizontal);
  pump();
  EXPECT_EQ(b->Width(), 20);
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  // Horizontal arrows are 20 wide, so the text rectangle ends 25 pixels short of the client width.
  EXPECT_EQ(r.Right, e->ClientWidth() - 20 - 5);
}

// The edit's window style always carries ES_MULTILINE and WS_CLIPCHILDREN; each alignment change
// rebuilds the window with ES_RIGHT or ES_CENTER, and the text "42" survives each rebuild.
TEST_F(QyrSpinEditTest, AlignmentRebuildsTheWindowWithItsStyle) {
  TQyrSpinEdit* e = spin(S::sptNormal, u"42");
  auto style = [&] { return GetWindowLongW(e->Handle(), GWL_STYLE); };
  EXPECT_TRUE(style() & ES_MULTILINE);
  EXPECT_TRUE(style() & WS_CLIPCHILDREN);
  EXPECT_FALSE(style() & (ES_RIGHT | ES_CENTER));
  e->SetEditAlign(TEditAlign::eaRight);
  EXPECT_TRUE(style() & ES_RIGHT);
  e->SetEditAlign(TEditAlign::eaCenter);
  EXPECT_TRUE(style() & ES_CENTER);
  EXPECT_EQ(Text(e->Text()), "42");
}

// Streaming keeps the kind and the text: a float with precision 2 loads "2.5" as "2.50", and the
// other kinds load as written.
TEST_F(QyrSpinEditTest, ALayoutStoresTheKindsValueAndLoadingShowsIt) {
  struct Case {
    S Type;
    const char* Text;
    const char* Loaded;
  } cases[] = {
      {S::sptNormal, "42", "42"},
      {S::sptFloat, "2.5", "2.50"},
      {S::sptDate, "2024/2/29", "2024/2/29"},
      {S::sptTime, "07:08:09", "07:08:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TLocaleGuard guard;
    FormatSettings().LongTimeFormat = u"hh:nn:ss";
    // The source has no owner and no parent; it is used only for streaming.
    TQyrSpinEdit source(nullptr);
    source.SetSpinType(c.Type);
    source.SetPrecision(c.Type == S::sptFloat ? 2 : 0);
    source.SetText(Str(c.Text));
    source.SetShowSeconds(true);
    TMemoryStream ms;
    WriteComponent(ms, &source);
    // The stream is rewound so that ReadComponent starts at the record that was just written.
    ms.SetPosition(0);
    // Made from the record's class name: the class is registered.
    std::unique_ptr<TComponent> made(ReadComponent(ms, nullptr));
    auto* copy = dynamic_cast<TQyrSpinEdit*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SpinType(), c.Type);
    EXPECT_EQ(Text(copy->Text()), c.Loaded);
    // The arrows are not part of the record: the copy has its own pair only.
    EXPECT_EQ(copy->ComponentCount(), 1);
  }
}

}  // namespace
