// The drop-down edit's typed values: the key filters of each type in a
// point-decimal and a comma-decimal locale, text with prefix and suffix,
// formatting, paste, copy and cut, focus formatting and the special keys.
#include <gmock/gmock.h>

#include <cmath>

#include "EditorsFixture.h"
#include "platform/core/Locale.h"
#include "platform/ui/Clipbrd.h"

namespace {

// Fixture for the drop-down edit's typed values. Each test builds TProbeDropDown edits on the
// fixture's form and drives them with typed text, keys, messages and clipboard calls. The locale
// member is a TLocaleGuard held for the whole test. The loops below also take a guard per case
// before commaLocale.
class TypedValuesTest : public EditorsFixture {
 protected:
  // Both separators are swapped together, so every "Comma" column assumes a comma decimal and
  // point thousands. A "." in that locale is therefore a thousand separator, not the decimal.
  void commaLocale() {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
  }
  // A focused edit of that type holding Text, with the selection given
  // (-1: the caret at the end).
  TProbeDropDown* edit(TDropDownEditType Type, SmallInt Precision, const String& Text, Integer SelStart = -1,
                       Integer SelEnd = -1) {
    // Type and precision are set before the text goes in, so the type's filter and format already
    // apply. SetTextDirect is used because it accepts raw text that SetText would reject, such as
    // "1x".
    TProbeDropDown* p = onForm<TProbeDropDown>();
    p->SetEditType(Type);
    p->SetPrecision(Precision);
    p->SetFocus();
    pump();
    p->SetTextDirect(Text);
    select(p, SelStart, SelEnd);
    return p;
  }
  // A negative SelStart means the end of the edit's full text, prefix and suffix included. A
  // negative SelEnd collapses the selection to a caret at SelStart. For example, "12.34" with (4,
  // -1) gives a caret between "3" and "4".
  void select(TProbeDropDown* p, Integer SelStart, Integer SelEnd) {
    const Integer n = static_cast<Integer>(p->EditText().size());
    if (SelStart < 0) SelStart = n;
    if (SelEnd < 0) SelEnd = SelStart;
    SendMessageW(p->Handle(), EM_SETSEL, SelStart, SelEnd);
  }
  // Returns a half-open pair. For example {1, 4} means characters 1 to 3 are selected, and {5, 5}
  // is a caret at 5.
  static std::pair<Integer, Integer> selection(TProbeDropDown* p) {
    return {p->SelStart(), p->SelStart() + p->SelLength()};
  }
  TLocaleGuard locale;
};

// Every case runs twice, first in the point-decimal locale and then in the comma-decimal one, from
// a fresh edit each time.
TEST_F(TypedValuesTest, EachTypeFiltersWhatIsTypedInBothLocales) {
  struct Case {
    const char* Name;
    TDropDownEditType Type;
    SmallInt Precision;
    bool Signed;
    const char* Start;
    Integer SelStart, SelEnd;  // -1: the caret at the end
    const char* Typed;
    const char* Dot;    // the result with "." decimal and "," thousands
    const char* Comma;  // with "," decimal and "." thousands
  };
  using E = TDropDownEditType;
  // The two columns differ where "." changes role. For "float: dropped at the end", the dot locale
  // already has two decimals in "12.34", so the 9 is refused. In the comma locale "." is a
  // thousand separator, so there are no decimals yet and the 9 is appended, giving "12.349". At
  // caret 4 the dot locale overwrites the "4" and gives "12.39".
  const Case cases[] = {
      {"numeric takes digits", E::etNumeric, 0, false, "", -1, -1, "12a3", "123", "123"},
      {"numeric: no sign unsigned", E::etNumeric, 0, false, "5", -1, -1, "-", "5", "5"},
      {"numeric: the sign toggles", E::etNumeric, 0, true, "5", -1, -1, "-", "-5", "-5"},
      {"numeric: the sign toggles off", E::etNumeric, 0, true, "-5", -1, -1, "-", "5", "5"},
      {"numeric: sign over the whole value", E::etNumeric, 0, true, "55", 0, 2, "-", "-", "-"},
      {"float: overwrites within the decimals", E::etFloat, 2, false, "12.34", 4, -1, "9", "12.39", "12.394"},
      {"float: comma locale overwrites", E::etFloat, 2, false, "12,34", 4, -1, "9", "12,394", "12,39"},
      {"float: dropped at the end", E::etFloat, 2, false, "12.34", -1, -1, "9", "12.34", "12.349"},
      {"float: separator into empty", E::etFloat, 2, false, "", -1, -1, ".", "0.", "."},
      {"float: separator into empty, comma", E::etFloat, 2, false, "", -1, -1, ",", ",", "0,"},
      {"float: a second separator", E::etFloat, 2, false, "1.5", -1, -1, ".5", "1.55", "1.55"},
      {"float: no separator at precision 0", E::etFloat, 0, false, "1", -1, -1, ".", "1", "1."},
      {"float: letters dropped", E::etFloat, 2, false, "", -1, -1, "a1b", "1", "1"},
      {"float: a thousand separator", E::etFloat, -1, false, "12", -1, -1, ",", "12,", "12,"},
      {"float: separator goes after a leading sign", E::etFloat, -1, true, "-5", 0, 0, ".", "-.5", "-.5"},
      {"float: a digit goes after a leading sign", E::etFloat, -1, true, "-5", 0, 0, "3", "-35", "-35"},
      {"money: grouping", E::etMoney, 2, false, "", -1, -1, "1234", "1,234", "1.234"},
      {"money: grouping further", E::etMoney, 2, false, "1,234", -1, -1, "5", "12,345", "1,234"},
      {"money: thousand separator not typed", E::etMoney, 2, false, "12", -1, -1, ",", "12", "12,"},
      {"money: the decimals", E::etMoney, 2, false, "1,234", -1, -1, ".5", "1,234.5", "1,234"},
      {"upper case", E::etUppercase, 0, false, "", -1, -1, "abC", "ABC", "ABC"},
      {"lower case", E::etLowerCase, 0, false, "", -1, -1, "AbC", "abc", "abc"},
      {"mixed case", E::etMixedCase, 0, false, "", -1, -1, "john smith", "John Smith", "John Smith"},
      {"range", E::etRange, 0, false, "", -1, -1, ",1,,2;-3a", "1,2;3", "1,2;3"},
      {"hex", E::etHex, 0, false, "", -1, -1, "1fZ-", "1f-", "1f-"},
      {"alphanumeric", E::etAlphaNumeric, 0, false, "", -1, -1, "a1-b_", "a1b", "a1b"},
      {"string takes all", E::etString, 0, false, "", -1, -1, "a-1,.", "a-1,.", "a-1,."},
  };
  for (const Case& c : cases) {
    for (bool comma : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (comma ? " (comma locale)" : ""));
      TLocaleGuard guard;
      if (comma) commaLocale();
      TProbeDropDown* p = edit(c.Type, c.Precision, Str(c.Start), c.SelStart, c.SelEnd);
      // Signed is set after the start text is in place, so it only governs the keys typed next.
      p->SetSigned(c.Signed);
      type(Str(c.Typed));
      EXPECT_EQ(Text(p->Text()), comma ? c.Comma : c.Dot);
      DropAllWindows();
    }
  }
}

// Typing 1234 into money gives "1,234" with the caret at 5, behind the last digit and not at 4, so
// the caret moves across the inserted group separator.
TEST_F(TypedValuesTest, TheCaretFollowsTheTypingThroughMoneyGroupsAndTheFloatRules) {
  TProbeDropDown* p = edit(TDropDownEditType::etMoney, 2, u"");
  type(u"1234");
  EXPECT_EQ(Text(p->Text()), "1,234");
  EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{5, 5}));
  // A separator refused jumps behind the existing one.
  TProbeDropDown* f = edit(TDropDownEditType::etFloat, 2, u"12.34", 0);
  type(u".");
  EXPECT_EQ(selection(f), (std::pair<Integer, Integer>{3, 3}));
  // Into an empty float "." becomes "0.", and the caret lands at 2, after the inserted zero and
  // the separator.
  TProbeDropDown* z = edit(TDropDownEditType::etFloat, 2, u"");
  type(u".");
  EXPECT_EQ(selection(z), (std::pair<Integer, Integer>{2, 2}));
  // A refused money separator over the whole value starts again from zero.
  TProbeDropDown* m = edit(TDropDownEditType::etMoney, 2, u"1.25", 0, 4);
  type(u".");
  EXPECT_EQ(Text(m->Text()), "0.00");
  EXPECT_EQ(selection(m), (std::pair<Integer, Integer>{2, 2}));
}

// Precision -1 and Signed let a bare sign or separator be typed. GetFloatValue then reads "-",
// "-." and "." as 0 and "-.5" as -0.5 without throwing.
TEST_F(TypedValuesTest, PartialNumbersTypedReadAsNumbers) {
  for (const char* typed : {"-", "-.", ".", "-.5"}) {
    SCOPED_TRACE(typed);
    TProbeDropDown* p = edit(TDropDownEditType::etFloat, -1, u"");
    p->SetSigned(true);
    type(Str(typed));
    double v = 0;
    EXPECT_NO_THROW(v = p->GetFloatValue());
    EXPECT_EQ(v, std::string(typed) == "-.5" ? -0.5 : 0.0);
    DropAllWindows();
  }
}

// EditText is the raw window text with the frame, and Text is the value with it removed.
TEST_F(TypedValuesTest, PrefixAndSuffixFrameTheValue) {
  TProbeDropDown* p = onForm<TProbeDropDown>();
  p->SetPrefix(u"$");
  p->SetSuffix(u" USD");
  p->SetText(u"12");
  EXPECT_EQ(Text(p->EditText()), "$12 USD");
  EXPECT_EQ(Text(p->Text()), "12");
  struct Case {
    const char* Raw;
    const char* Value;
  };
  // A missing prefix still strips a matching suffix ("12 USD" gives "12"). A suffix that does not
  // match stays in the value ("$12 EUR" gives "12 EUR"). A frame with nothing inside gives an
  // empty value.
  const Case cases[] = {{"$12 USD", "12"}, {"12 USD", "12"}, {"$12 EUR", "12 EUR"},
                        {"$US", ""},       {"", ""},         {"$ USD", ""}};
  for (const Case& c : cases) {
    p->SetTextDirect(Str(c.Raw));
    EXPECT_EQ(Text(p->Text()), c.Value) << c.Raw;
  }
  // The selection and the caret keep out of the prefix.
  p->SetText(u"345");
  p->SetFocus();
  pump();
  p->SelectAll();
  EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{1, 4}));
  key(VK_HOME);
  EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{1, 1}));
  // Left from index 1 and Backspace there must not reach the "$". End stops at 4, before " USD",
  // and Delete and Right there leave the suffix whole.
  key(VK_LEFT);
  key(VK_BACK);
  EXPECT_EQ(Text(p->EditText()), "$345 USD");
  key(VK_END);
  EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{4, 4}));
  key(VK_DELETE);
  key(VK_RIGHT);
  EXPECT_EQ(Text(p->EditText()), "$345 USD");
  // The click near the left edge falls on or before the prefix, yet the caret still ends at index
  // 1 or later.
  clickAt(p, TPoint{2, 8});
  EXPECT_GE(p->SelStart(), 1);
}

// In "ab12.5cd" the value "12.5" spans indices 2 to 5. Typing with the caret or selection in the
// frame goes into the value's nearest end. A selection from index 1 to 3 replaces only the "1"
// inside the value, giving "ab72.5cd".
TEST_F(TypedValuesTest, WhatIsTypedWithTheSelectionInThePrefixOrSuffixGoesIntoTheValue) {
  struct Case {
    const char* Name;
    TDropDownEditType Type;
    Integer SelStart, SelEnd;  // in the edit's text "ab12.5cd"
    const char* Typed;
    const char* Raw;
  };
  using E = TDropDownEditType;
  const Case cases[] = {
      {"caret in the prefix", E::etFloat, 1, 1, "7", "ab712.5cd"},
      {"selection in the prefix", E::etFloat, 0, 1, "7", "ab712.5cd"},
      {"selection from the prefix into the value", E::etFloat, 1, 3, "7", "ab72.5cd"},
      {"caret in the suffix", E::etFloat, 7, 7, "7", "ab12.57cd"},
      {"selection over everything", E::etString, 0, 8, "x", "abxcd"},
      {"a string caret in the prefix", E::etString, 1, 1, "x", "abx12.5cd"},
  };
  // Each case builds its edit directly so the prefix and suffix are set before focus and text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeDropDown* p = onForm<TProbeDropDown>();
    p->SetEditType(c.Type);
    p->SetPrefix(u"ab");
    p->SetSuffix(u"cd");
    p->SetFocus();
    pump();
    p->SetTextDirect(u"ab12.5cd");
    SendMessageW(p->Handle(), EM_SETSEL, c.SelStart, c.SelEnd);
    type(Str(c.Typed));
    EXPECT_EQ(Text(p->EditText()), c.Raw);
    // For floats the raw text left after the edit must still parse as a number through the prefix
    // and suffix.
    if (c.Type == E::etFloat) {
      EXPECT_NO_THROW(p->GetFloatValue());
    }
    DropAllWindows();
  }
}

// Money typed between a prefix and a suffix is grouped inside them, the
// caret staying behind the digit just typed.
TEST_F(TypedValuesTest, MoneyTypedBetweenAPrefixAndASuffixIsGroupedInside) {
  // Caret is the expected caret index in the raw text. For "1234" the raw text "$1,234 USD" puts
  // the caret at 6, right behind the "4": one for "$" plus five for "1,234".
  struct Case {
    const char* Typed;
    const char* Raw;
    Integer Caret;
  };
  const Case cases[] = {
      {"123", "$123 USD", 4},
      {"1234", "$1,234 USD", 6},
      {"12345678", "$12,345,678 USD", 11},
      {"1234567.8", "$1,234,567.8 USD", 12},
      {"1234.56", "$1,234.56 USD", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The prefix and suffix are set after edit() has already focused the edit, so focus is taken
    // again and the empty frame "$ USD" is written with the caret at 1, between prefix and suffix.
    TProbeDropDown* p = edit(TDropDownEditType::etMoney, 2, u"");
    p->SetPrefix(u"$");
    p->SetSuffix(u" USD");
    p->SetFocus();
    pump();
    p->SetTextDirect(u"$ USD");
    SendMessageW(p->Handle(), EM_SETSEL, 1, 1);
    type(Str(c.Typed));
    EXPECT_EQ(Text(p->EditText()), c.Raw);
    EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{c.Caret, c.Caret}));
    DropAllWindows();
  }
}

// Deleting keys and cuts act only on the part of the selection inside the value "12.5", at indices
// 2 to 5. Delete from index 1 removes only the "1", and Backspace over 5 to 7 removes only the
// "5".
TEST_F(TypedValuesTest, DeletingKeysAndCutsWithTheSelectionInThePrefixOrSuffixKeepThem) {
  struct Case {
    const char* Name;
    Integer SelStart, SelEnd;  // in the edit's text "ab12.5cd"
    UINT Key;                  // a key, or WM_CUT
    const char* Raw;
  };
  // A cut over everything empties the value but keeps "ab" and "cd". A cut wholly inside the
  // suffix removes nothing.
  const Case cases[] = {
      {"delete with the caret in the prefix", 1, 1, VK_DELETE, "ab2.5cd"},
      {"delete from the prefix into the value", 1, 3, VK_DELETE, "ab2.5cd"},
      {"backspace from the value into the suffix", 5, 7, VK_BACK, "ab12.cd"},
      {"cut over everything", 0, 8, WM_CUT, "abcd"},
      {"cut with the selection in the suffix", 6, 8, WM_CUT, "ab12.5cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeDropDown* p = onForm<TProbeDropDown>();
    p->SetEditType(TDropDownEditType::etFloat);
    p->SetPrefix(u"ab");
    p->SetSuffix(u"cd");
    p->SetFocus();
    pump();
    p->SetTextDirect(u"ab12.5cd");
    SendMessageW(p->Handle(), EM_SETSEL, c.SelStart, c.SelEnd);
    // WM_CUT is 0x0300, above every one-byte virtual-key code, so the Key column can hold either
    // kind without clashing. The cut is sent as the message rather than as a key.
    if (c.Key == WM_CUT) SendMessageW(p->Handle(), WM_CUT, 0, 0);
    else key(static_cast<Word>(c.Key));
    EXPECT_EQ(Text(p->EditText()), c.Raw);
    // Even the emptied frame "abcd" must read as a float without throwing.
    EXPECT_NO_THROW(p->GetFloatValue());
    DropAllWindows();
  }
}

// SetText formats the given text by type and locale. An empty numeric becomes "0" and an empty
// float becomes "0.00". In the comma locale, money "1234.5" takes "." as a thousand separator, so
// it reads 12345 and shows "12.345,00". Text that is no number, like "Error", is kept as it is.
TEST_F(TypedValuesTest, SettingTheTextFormatsNumbersAndEmptyValues) {
  struct Case {
    TDropDownEditType Type;
    SmallInt Precision;
    const char* Given;
    const char* Dot;
    const char* Comma;
  };
  using E = TDropDownEditType;
  const Case cases[] = {
      {E::etNumeric, 0, "", "0", "0"},
      {E::etString, 0, "", "", ""},
      {E::etFloat, 2, "1,234.5", "1234.50", "1,23"},  // a comma is a thousand separator only in the first
      {E::etFloat, 2, "", "0.00", "0,00"},
      {E::etMoney, 2, "1234.5", "1,234.50", "12.345,00"},
      {E::etHex, 0, "ff", "FF", "FF"},
      {E::etFloat, 2, "Error", "Error", "Error"},
  };
  for (const Case& c : cases) {
    for (bool comma : {false, true}) {
      SCOPED_TRACE(std::string(c.Given) + (comma ? " (comma locale)" : ""));
      TLocaleGuard guard;
      if (comma) commaLocale();
      TProbeDropDown p(nullptr);
      p.SetEditType(c.Type);
      p.SetPrecision(c.Precision);
      p.SetText(Str(c.Given));
      EXPECT_EQ(Text(p.Text()), comma ? c.Comma : c.Dot);
    }
  }
  // A text that is no number is the platform's conversion error.
  TProbeDropDown p(nullptr);
  p.SetEditType(TDropDownEditType::etFloat);
  p.SetPrecision(2);
  EXPECT_THROW(p.SetText(u"abc"), EConvertError);
  p.SetTextDirect(u"1x");
  EXPECT_THROW(p.GetFloatValue(), EConvertError);
}

// Each case starts from a string edit holding the text raw, then switches type. Text that fails
// the new type becomes "0", as with "12.5" to numeric or "xyz" to hex. Valid text is kept, like
// "-12". The case types keep existing text unchanged, so "abc" stays lower case under upper case.
TEST_F(TypedValuesTest, ChangingTheTypeOrThePrecisionNormalisesTheValue) {
  struct Case {
    TDropDownEditType From, To;
    const char* Text;
    const char* Expected;
  };
  using E = TDropDownEditType;
  const Case cases[] = {
      {E::etString, E::etNumeric, "abc", "0"},     {E::etString, E::etNumeric, "12.5", "0"},
      {E::etString, E::etNumeric, "-12", "-12"},   {E::etString, E::etFloat, "12.5", "12.5"},
      {E::etString, E::etFloat, "abc", "0"},       {E::etString, E::etMoney, "1,234", "1,234"},
      {E::etString, E::etHex, "FF", "FF"},         {E::etString, E::etHex, "xyz", "0"},
      {E::etString, E::etUppercase, "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TProbeDropDown p(nullptr);
    p.SetEditType(c.From);
    p.SetTextDirect(Str(c.Text));
    p.SetEditType(c.To);
    EXPECT_EQ(Text(p.Text()), c.Expected);
  }
  // The password type sets '*' as the password character and leaves nothing to undo. Switching
  // back to string clears the character to 0.
  TProbeDropDown pw(nullptr);
  pw.SetEditType(TDropDownEditType::etPassword);
  EXPECT_EQ(pw.PasswordChar(), u'*');
  EXPECT_FALSE(pw.CanUndo());
  pw.SetEditType(TDropDownEditType::etString);
  EXPECT_EQ(pw.PasswordChar(), 0);
  // The precision: stored for string, float and money only.
  TProbeDropDown s(nullptr);
  s.SetTextDirect(u"abc");
  s.SetPrecision(2);
  EXPECT_EQ(Text(s.Text()), "0.00");
  s.SetEditType(TDropDownEditType::etFloat);
  s.SetTextDirect(u"1.5");
  s.SetPrecision(3);
  EXPECT_EQ(Text(s.Text()), "1.500");
  TProbeDropDown n(nullptr);
  n.SetEditType(TDropDownEditType::etNumeric);
  n.SetPrecision(2);
  EXPECT_EQ(n.Precision(), 0);
}

// SetFloatValue formats by type: numeric rounds and groups, so 1234.4 gives "1,234". Hex drops the
// fraction, so 255.9 gives "FF". Money prints the exact digits of the double nearest 1e30. Hex
// clamps out-of-range values to the largest and smallest 64-bit signed patterns.
TEST_F(TypedValuesTest, FloatAndIntegerValuesAreFormattedByType) {
  struct Case {
    TDropDownEditType Type;
    SmallInt Precision;
    double Value;
    const char* Dot;
    const char* Comma;
  };
  using E = TDropDownEditType;
  const Case cases[] = {
      {E::etString, -1, 1.5, "1.5", "1,5"},
      {E::etFloat, 2, 1.25, "1.25", "1,25"},
      {E::etNumeric, 0, 1234.4, "1,234", "1.234"},
      {E::etMoney, 2, 1234.5, "1,234.50", "1.234,50"},
      {E::etHex, 0, 255.9, "FF", "FF"},
      {E::etMoney, 0, 1e30, "1,000,000,000,000,000,019,884,624,838,656", "1.000.000.000.000.000.019.884.624.838.656"},
      {E::etHex, 0, 1e30, "7FFFFFFFFFFFFFFF", "7FFFFFFFFFFFFFFF"},
      {E::etHex, 0, -1e30, "8000000000000000", "8000000000000000"},
  };
  for (const Case& c : cases) {
    for (bool comma : {false, true}) {
      SCOPED_TRACE(std::to_string(c.Value) + (comma ? " (comma locale)" : ""));
      TLocaleGuard guard;
      if (comma) commaLocale();
      TProbeDropDown p(nullptr);
      p.SetEditType(c.Type);
      p.SetPrecision(c.Precision);
      p.SetFloatValue(c.Value);
      EXPECT_EQ(Text(p.Text()), comma ? c.Comma : c.Dot);
    }
  }
  // SetIntValue groups money without decimals here. Under hex the value reads back through
  // GetFloatValue as 255.
  TProbeDropDown m(nullptr);
  m.SetEditType(TDropDownEditType::etMoney);
  m.SetIntValue(1234567);
  EXPECT_EQ(Text(m.Text()), "1,234,567");
  m.SetEditType(TDropDownEditType::etHex);
  m.SetIntValue(255);
  EXPECT_EQ(Text(m.Text()), "FF");
  EXPECT_EQ(m.GetFloatValue(), 255);
  // Twenty hex digits exceed 64 bits, and the read clamps to 9223372036854775807, the largest
  // 64-bit signed value.
  m.SetTextDirect(u"FFFFFFFFFFFFFFFFFFFF");
  EXPECT_EQ(m.GetFloatValue(), 9223372036854775807.0);
}

// Ctrl+V pastes through the type's filter. Refused pastes leave text and selection as they were.
// Accepted ones either select the pasted span or leave the caret behind it, as each case's last
// two columns give.
TEST_F(TypedValuesTest, PastesFollowTheTypeTheLimitAndKeepTheSelection) {
  struct Case {
    const char* Name;
    TDropDownEditType Type;
    SmallInt Precision;
    const char* Start;
    Integer SelStart, SelEnd;
    Integer MaxLength;
    const char* Clip;
    const char* Expected;
    Integer NewSelStart, NewSelEnd;
  };
  using E = TDropDownEditType;
  // Only "the length limit" case sets a nonzero MaxLength. There "55" plus "12" would need 4
  // characters against a limit of 3, so the paste is refused. For Chinese the supplementary
  // character is a surrogate pair, so "中文\U00020000" is 4 UTF-16 units and the caret ends at 1 + 4
  // = 5.
  const Case cases[] = {
      {"numeric refuses letters", E::etNumeric, 0, "5", 0, 1, 0, "12a", "5", 0, 1},
      {"numeric keeps the selection", E::etNumeric, 0, "5", 0, 1, 0, "12", "12", 0, 2},
      {"numeric at the caret", E::etNumeric, 0, "5", 1, 1, 0, "3", "53", 2, 2},
      {"numeric refuses a sign", E::etNumeric, 0, "5", 1, 1, 0, "-3", "5", 1, 1},
      {"the length limit", E::etNumeric, 0, "55", 2, 2, 3, "12", "55", 2, 2},
      {"float reformatted", E::etFloat, 2, "1.00", 0, 4, 0, "2.5", "2.50", 0, 3},
      {"float: no decimals at precision 0", E::etFloat, 0, "1", 0, 1, 0, "2.5", "1", 0, 1},
      {"float: no number", E::etFloat, 2, "1.00", 0, 4, 0, "1.2.3", "1.00", 0, 4},
      {"float: a bare separator with a precision", E::etFloat, 2, "1.00", 0, 4, 0, ".", "1.00", 0, 4},
      {"float: a sign inside", E::etFloat, -1, "1", 0, 1, 0, "1-2", "1", 0, 1},
      {"money: the whole value selected", E::etMoney, 0, "", 0, 0, 0, "1234", "1,234", 0, 5},
      {"upper case", E::etUppercase, 0, "", 0, 0, 0, "ab", "AB", 2, 2},
      {"alphanumeric refuses", E::etAlphaNumeric, 0, "x", 1, 1, 0, "a-b", "x", 1, 1},
      {"alphanumeric takes", E::etAlphaNumeric, 0, "x", 1, 1, 0, "ab1", "xab1", 4, 4},
      {"range changes nothing", E::etRange, 0, "1", 1, 1, 0, "2", "1", 1, 1},
      {"hex changes nothing", E::etHex, 0, "1", 1, 1, 0, "F", "1", 1, 1},
      {"string takes Chinese", E::etString, 0, "a", 1, 1, 0, "中文\U00020000", "a中文\U00020000", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeDropDown* p = edit(c.Type, c.Precision, Str(c.Start), c.SelStart, c.SelEnd);
    p->SetMaxLength(c.MaxLength);
    Clipboard()->SetAsText(Str(c.Clip));
    // The dialog log's size before the paste is kept, so any error dialog the paste shows makes
    // the count grow and fails the check.
    const std::size_t errors = dialogLog().size();
    key('V', {ssCtrl});
    EXPECT_EQ(dialogLog().size(), errors) << "the paste raised";
    EXPECT_EQ(Text(p->Text()), c.Expected);
    EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{c.NewSelStart, c.NewSelEnd}));
    DropAllWindows();
  }
}

// The three handlers log the value each event offers and set its permission from allow. With allow
// false, copy, cut and paste all leave clipboard and text unchanged. The paste event offers the
// value as it would become: "he" replaced by "before" gives "beforello".
TEST_F(TypedValuesTest, ClipboardEventsMayRefuseAndACutRaisesNoCopyEvent) {
  TProbeDropDown* p = edit(TDropDownEditType::etString, 0, u"<hello>", 1, 3);
  p->SetPrefix(u"<");
  p->SetSuffix(u">");
  std::vector<std::string> log;
  bool allow = false;
  auto copy = OnEvent(p->OnClipboardCopy, [&](TObject*, String v, bool& a) {
    log.push_back("copy " + Text(v));
    a = allow;
  });
  auto cut = OnEvent(p->OnClipboardCut, [&](TObject*, String v, bool& a) {
    log.push_back("cut " + Text(v));
    a = allow;
  });
  auto paste = OnEvent(p->OnClipboardPaste, [&](TObject*, String v, bool& a) {
    log.push_back("paste " + Text(v));
    a = allow;
  });
  Clipboard()->SetAsText(u"before");
  key('C', {ssCtrl});
  EXPECT_EQ(Text(Clipboard()->AsText()), "before");
  key('X', {ssCtrl});
  EXPECT_EQ(Text(p->EditText()), "<hello>");
  key('V', {ssCtrl});
  EXPECT_EQ(Text(p->EditText()), "<hello>");
  // Once allowed, the cut removes "he" from "<hello>" and puts it on the clipboard. The log shows
  // that a cut raises only its own event, never a copy event too.
  allow = true;
  key('X', {ssCtrl});
  EXPECT_EQ(Text(p->EditText()), "<llo>");
  EXPECT_EQ(Text(Clipboard()->AsText()), "he");
  EXPECT_EQ(log, (std::vector<std::string>{"copy he", "cut he", "paste beforello", "cut he"}));
  // After the cut the next copy tells again.
  select(p, 1, 2);
  key('C', {ssCtrl});
  EXPECT_EQ(log.back(), "copy l");
}

// Moving the focus away formats the value in the active locale. An empty or bare "-" float becomes
// "0.00", unless AllowNumericNullValue keeps it empty. Money "1234" becomes "1,234.00" or
// "1.234,00".
TEST_F(TypedValuesTest, LeavingTheEditFormatsEmptyAndPartialNumbersInTheLocale) {
  struct Case {
    TDropDownEditType Type;
    SmallInt Precision;
    bool AllowNull;
    const char* Start;
    const char* Dot;
    const char* Comma;
  };
  using E = TDropDownEditType;
  const Case cases[] = {
      {E::etFloat, 2, false, "", "0.00", "0,00"},
      {E::etFloat, 2, true, "", "", ""},
      {E::etFloat, 2, false, "12", "12.00", "12,00"},
      {E::etFloat, 2, false, "-", "0.00", "0,00"},
      {E::etMoney, 2, false, "1234", "1,234.00", "1.234,00"},
      {E::etNumeric, 0, false, "", "0", "0"},
      {E::etNumeric, 0, true, "", "", ""},
      {E::etFloat, 0, false, "", "0", "0"},
  };
  for (const Case& c : cases) {
    for (bool comma : {false, true}) {
      SCOPED_TRACE(std::string(c.Start) + (comma ? " (comma locale)" : ""));
      TLocaleGuard guard;
      if (comma) commaLocale();
      TProbeDropDown* p = edit(c.Type, c.Precision, Str(c.Start));
      p->SetAllowNumericNullValue(c.AllowNull);
      // A second edit on the same form takes the focus. The pump lets the edit's focus-leave
      // processing run before Text is read.
      auto* other = new TEdit(form);
      other->SetParent(form);
      other->SetBounds(20, 100, 100, 21);
      other->SetFocus();
      pump();
      EXPECT_EQ(Text(p->Text()), comma ? c.Comma : c.Dot);
      DropAllWindows();
    }
  }
}

// The edit is modified with a caret at 1. Escape then reports itself as not wanted (0), selects
// the whole "abc" and clears the modified flag. After a pump the form receives the key-down and
// key-up pair.
TEST_F(TypedValuesTest, EscapeAndEnterAsSpecialKeys) {
  TProbeDropDown* p = edit(TDropDownEditType::etString, 0, u"abc", 1, 1);
  p->SetModifiedState(true);
  MessageSpy parent(form);
  EXPECT_EQ(p->Perform(CM_WANTSPECIALKEY, VK_ESCAPE, 0), 0) << "Escape is not wanted: the form may cancel";
  EXPECT_EQ(selection(p), (std::pair<Integer, Integer>{0, 3}));
  EXPECT_FALSE(p->GetModified());
  pump();
  EXPECT_EQ(parent.Only({WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  // Enter is always wanted here. Escape is also wanted when nothing can be undone, or when the
  // form previews keys even though undo is possible.
  EXPECT_EQ(p->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
  p->SetCanUndo(false);
  EXPECT_EQ(p->Perform(CM_WANTSPECIALKEY, VK_ESCAPE, 0), 1);
  form->SetKeyPreview(true);
  p->SetCanUndo(true);
  EXPECT_EQ(p->Perform(CM_WANTSPECIALKEY, VK_ESCAPE, 0), 1);
}

// Typing "x" over all of "abc" replaces it without an OnChange. The next key "y" counts as one
// change.
TEST_F(TypedValuesTest, TypingOverTheWholeValueRaisesNoChangeForThatKey) {
  TProbeDropDown* p = edit(TDropDownEditType::etString, 0, u"abc", 0, 3);
  Integer changes = 0;
  auto ch = OnEvent(p->OnChange, [&](TObject*) { ++changes; });
  type(u"x");
  EXPECT_EQ(Text(p->Text()), "x");
  EXPECT_EQ(changes, 0);
  type(u"y");
  EXPECT_EQ(changes, 1);
  // A refused key over the whole value leaves no change pending.
  TProbeDropDown* n = edit(TDropDownEditType::etNumeric, 0, u"12", 0, 2);
  Integer numChanges = 0;
  auto nc = OnEvent(n->OnChange, [&](TObject*) { ++numChanges; });
  type(u"a");
  key(VK_END);
  type(u"3");
  EXPECT_EQ(numChanges, 1);
  // Backspace over the whole value tells its change.
  select(n, 0, 3);
  key(VK_BACK);
  EXPECT_EQ(Text(n->Text()), "");
  EXPECT_EQ(numChanges, 2);
}

// In the comma locale the keypad decimal key types "," only with the Excel-style setting. Without
// it the key's own "." goes in, which this locale takes as a thousand separator.
TEST_F(TypedValuesTest, TheKeypadDecimalKeyTypesTheLocaleSeparator) {
  commaLocale();
  TProbeDropDown* p = edit(TDropDownEditType::etFloat, 2, u"1");
  p->SetExcelStyleDecimalSeparator(true);
  key(VK_DECIMAL);
  EXPECT_EQ(Text(p->Text()), "1,");
  TProbeDropDown* q = edit(TDropDownEditType::etFloat, 2, u"1");
  key(VK_DECIMAL);
  EXPECT_EQ(Text(q->Text()), "1.") << "without the setting the key's own character";
}

// An input-method commit lands as a whole string, surrogate pair included. Upper case changes only
// "ab" and leaves the CJK character and the pair intact. Numeric refuses the full-width digits
// along with the ideograph, so its value stays empty.
TEST_F(TypedValuesTest, AnInputMethodCommitLandsWholeAndCaseTypesKeepPairs) {
  TProbeDropDown* p = edit(TDropDownEditType::etString, 0, u"");
  imeCommit(u"中文字\U00020000");
  EXPECT_EQ(p->Text(), u"中文字\U00020000");
  TProbeDropDown* u = edit(TDropDownEditType::etUppercase, 0, u"");
  imeCommit(u"ab中\U00020000");
  EXPECT_EQ(u->Text(), u"AB中\U00020000");
  TProbeDropDown* n = edit(TDropDownEditType::etNumeric, 0, u"");
  imeCommit(u"１２中");
  EXPECT_EQ(n->Text(), u"");
}

// With the editor disabled, neither typing nor pasting changes "abc". A read-only edit likewise
// refuses paste and cut.
TEST_F(TypedValuesTest, ADisabledEditorOrAReadOnlyEditChangesNothing) {
  TProbeDropDown* p = edit(TDropDownEditType::etString, 0, u"abc", 0, 3);
  p->SetEditorEnabled(false);
  type(u"x");
  Clipboard()->SetAsText(u"pasted");
  key('V', {ssCtrl});
  EXPECT_EQ(Text(p->Text()), "abc");
  TProbeDropDown* r = edit(TDropDownEditType::etString, 0, u"abc", 0, 3);
  r->SetReadOnly(true);
  key('V', {ssCtrl});
  key('X', {ssCtrl});
  EXPECT_EQ(Text(r->Text()), "abc");
}

}  // namespace
