// Typed text checked against field types, field values handed to query
// parameters, and rich-text memo fields recognised.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxFieldChecks.h"

using qxtest::Make;

namespace {

class QxFieldChecks : public ::testing::Test {
 protected:
  // Pins the date, time and decimal separators, the year-first short date format and the AM/PM
  // markers, so the texts in the cases below are read the same way whatever the machine's settings
  // are.
  void SetUp() override {
    TFormatSettings& fs = FormatSettings();
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.DecimalSeparator = u'.';
    // With yyyy/MM/dd, 2024/02/29 is a real date and 2023/02/29 is not, because 2023 has no leap
    // day; the cases below depend on that.
    fs.ShortDateFormat = u"yyyy/MM/dd";
    fs.TimeAMString = u"AM";
    fs.TimePMString = u"PM";
  }
  TLocaleGuard locale;
};

// A data set that keeps its control-type list itself.
class TTypedDataSet : public TClientDataSet {
  DECLARE_CLASS(TTypedDataSet, TClientDataSet)
 public:
  // The list is created in the constructor and freed in the destructor, so the data set owns it
  // for its whole life; the rich-text test adds entries of the form field;control to it.
  explicit TTypedDataSet(TComponent* AOwner) : TClientDataSet(AOwner) { ControlType = Create<TStringList>(); }
  ~TTypedDataSet() override { ControlType->Free(); }
  TStringList* ControlType;
};
// Publishes ControlType in the class information, so the list can be reached through its property
// name, as the rich-text check below needs.
void PublishTyped(TClassInfo& ci) {
  TClassBuilder<TTypedDataSet> b(ci);
  b.Property(u"ControlType", &TTypedDataSet::ControlType);
}
IMPLEMENT_CLASS_WITH(TTypedDataSet, TClientDataSet, PublishTyped)

}  // namespace

// Each row pairs a field type with a text and the expected verdict. The rows cover the integer,
// float, currency, date, time, date-time and string groups, leap days, the AM/PM time form, a
// comma where the decimal point is due, and an empty text, which this check accepts for ftWord and
// ftCurrency.
TEST_F(QxFieldChecks, TextsAreValidByTypeGroup) {
  using T = TFieldType;
  struct Case {
    TFieldType Type;
    const char16_t* Text;
    bool Valid;
  } cases[] = {
      {T::ftInteger, u"-12", true},        {T::ftSmallint, u"1.5", false},        {T::ftAutoInc, u"x", false},
      {T::ftWord, u"", true},              {T::ftFloat, u"1.5", true},             {T::ftBCD, u"1,5", false},
      {T::ftCurrency, u"", true},          {T::ftDate, u"2024/02/29", true},       {T::ftDate, u"2023/02/29", false},
      {T::ftTime, u"10:20 PM", true},      {T::ftTime, u"25:00", false},           {T::ftDateTime, u"2024/01/02", true},
      {T::ftTimeStamp, u"2024/01/02 10:20", true}, {T::ftDateTime, u"10:20", false}, {T::ftString, u"anything", true},
      {T::ftMemo, u"", true},
  };
  // The failure message names both the type and the text, so a failing row can be found in the
  // table.
  for (const Case& c : cases)
    EXPECT_EQ(qxIsValidTextForType(c.Type, c.Text), c.Valid) << StringToUtf8(FieldTypeName(c.Type)) << " "
                                                            << StringToUtf8(c.Text);
}

// Unlike qxIsValidTextForType, which accepts an empty text for numeric types, qxIsValidFieldValue
// refuses an empty value for the integer field and the date field and accepts it for the string
// field. A null field is refused even when the value is a valid number.
TEST_F(QxFieldChecks, AnEmptyValueIsInvalidOnlyForNumbersDatesAndTimes) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = qxtest::MakeDataSet(owner.get(), {{u"N", TFieldType::ftInteger},
                                                          {u"S", TFieldType::ftString, 10},
                                                          {u"D", TFieldType::ftDate}});
  EXPECT_FALSE(qxIsValidFieldValue(cds->FieldByName(u"N"), u""));
  EXPECT_FALSE(qxIsValidFieldValue(cds->FieldByName(u"D"), u""));
  EXPECT_TRUE(qxIsValidFieldValue(cds->FieldByName(u"S"), u""));
  EXPECT_TRUE(qxIsValidFieldValue(cds->FieldByName(u"N"), u"42"));
  // An inner blank makes the number invalid, although trailing blanks pass in qxCheckTextForType
  // below.
  EXPECT_FALSE(qxIsValidFieldValue(cds->FieldByName(u"N"), u"4 2"));
  EXPECT_FALSE(qxIsValidFieldValue(nullptr, u"42"));
  // qxIsValidFieldText takes 2024/1/2, without leading zeros, under the yyyy/MM/dd format.
  EXPECT_TRUE(qxIsValidFieldText(cds->FieldByName(u"D"), u"2024/1/2"));
}

// qxCheckTextForType reports a bad text by raising EConvertError rather than by returning a flag.
TEST_F(QxFieldChecks, CheckTextRaisesTheConversionErrorForBadValues) {
  using T = TFieldType;
  EXPECT_THROW(qxCheckTextForType(T::ftInteger, u"12x"), EConvertError);
  EXPECT_THROW(qxCheckTextForType(T::ftFloat, u"1..2"), EConvertError);
  EXPECT_THROW(qxCheckTextForType(T::ftDate, u"2024/13/01"), EConvertError);
  EXPECT_THROW(qxCheckTextForType(T::ftDateTime, u"2024/02/30 10:00"), EConvertError);
  // Trailing blanks, and a text made only of blanks, pass for an integer; a bare date passes for a
  // date-time, and a string type accepts 12x.
  EXPECT_NO_THROW(qxCheckTextForType(T::ftInteger, u"12   "));
  EXPECT_NO_THROW(qxCheckTextForType(T::ftInteger, u"   "));
  EXPECT_NO_THROW(qxCheckTextForType(T::ftDateTime, u"2024/02/29"));
  EXPECT_NO_THROW(qxCheckTextForType(T::ftString, u"12x"));
}

TEST_F(QxFieldChecks, CheckTextTakesTheDateTimesThePlatformWritesWithTheMarkerFirst) {
  // Resets the format settings to their defaults, whose long time form puts the AM/PM marker
  // first. A 21:05 time is then written with DateTimeToStr, so the check is fed the platform's own
  // output.
  FormatSettings() = TFormatSettings{};  // the Taiwan defaults: "AMPM hh:mm:ss"
  const String written = DateTimeToStr(EncodeDate(2013, 1, 31) + EncodeTime(21, 5, 0, 0));
  // 21:05 is after noon, so the afternoon marker must appear in the text. If it does not, the test
  // stops here instead of checking a text in some other form.
  ASSERT_NE(written.find(u"下午"), String::npos);
  EXPECT_NO_THROW(qxCheckTextForType(TFieldType::ftDateTime, written));
  EXPECT_NO_THROW(qxCheckTextForType(TFieldType::ftTimeStamp, written));
  // With the marker in the expected place, an hour of 25 still fails.
  EXPECT_THROW(qxCheckTextForType(TFieldType::ftDateTime, u"2013/1/31 下午 25:05:00"), EConvertError);
}

// Only these four types count as binary; memo kinds, strings and integers are reported as
// non-binary.
TEST_F(QxFieldChecks, BinaryTypesAreTheFourByteBlobKinds) {
  using T = TFieldType;
  for (T t : {T::ftBytes, T::ftVarBytes, T::ftBlob, T::ftGraphic}) EXPECT_FALSE(qxIsNonBinaryFieldType(t));
  for (T t : {T::ftMemo, T::ftString, T::ftInteger, T::ftWideMemo}) EXPECT_TRUE(qxIsNonBinaryFieldType(t));
}

// Each field's value is copied into one wide-string parameter. The lambda resets the parameter's
// value and data type before every copy, so a field that writes nothing leaves before visible, and
// it checks that the data type is still ftWideString after every copy.
TEST_F(QxFieldChecks, FieldValuesReachTheParameterByTypeKeepingItsDataType) {
  auto owner = Make<TComponent>(nullptr);
  const String longChinese = [] {
    String s;
    // 6000 repetitions of a six-unit text give 36,000 units, which is why the S field is declared
    // 40000 wide.
    for (int i = 0; i < 6000; ++i) s += u"客戶資料匯出";  // 36,000 units: past the old 32,767 cut
    return s;
  }();
  TClientDataSet* cds = qxtest::MakeDataSet(
      owner.get(),
      {{u"S", TFieldType::ftString, 40000}, {u"M", TFieldType::ftMemo}, {u"SI", TFieldType::ftSmallint},
       {u"I", TFieldType::ftInteger}, {u"B", TFieldType::ftBoolean}, {u"F", TFieldType::ftFloat},
       {u"BCD", TFieldType::ftBCD, 4}, {u"D", TFieldType::ftDate}, {u"T", TFieldType::ftTime},
       {u"DT", TFieldType::ftDateTime}, {u"BLOB", TFieldType::ftBlob}},
      {{Variant(longChinese), Variant(u"備註"), Variant(-7), Variant(123456), Variant(true), Variant(2.5),
        Variant(Currency::FromDouble(12.3456)), Variant::FromDateTime(EncodeDate(2024, 2, 29)),
        Variant::FromDateTime(EncodeTime(10, 20, 30, 400)),
        Variant::FromDateTime(EncodeDateTime(2024, 2, 29, 10, 20, 30, 400)), Null()}});
  auto params = Make<TParams>();
  TParam* p = params->CreateParam(TFieldType::ftWideString, u"P", TParamType::ptInput);
  // Eight bytes with a known pattern are passed as the scratch buffer; the last check shows that
  // none of them was written.
  char buffer[8] = {'u', 'n', 't', 'o', 'u', 'c', 'h', 'd'};
  auto value = [&](const char16_t* field) {
    p->SetValue(Variant(u"before"));
    p->SetDataType(TFieldType::ftWideString);
    qxFieldValueToParam(field ? cds->FieldByName(field) : nullptr, p, buffer);
    EXPECT_EQ(p->DataType(), TFieldType::ftWideString) << (field ? StringToUtf8(field) : "nil");
    return p->Value();
  };
  EXPECT_EQ(value(u"S").AsString(), longChinese);
  EXPECT_EQ(value(u"M").AsString(), u"備註");
  EXPECT_EQ(value(u"SI").AsInteger(), -7);
  EXPECT_EQ(value(u"I").AsInteger(), 123456);
  EXPECT_TRUE(value(u"B").AsBoolean());
  EXPECT_DOUBLE_EQ(value(u"F").AsDouble(), 2.5);
  // The BCD field arrives as a currency variant, and its four decimals, 12.3456, are kept.
  EXPECT_EQ(value(u"BCD").VType(), varCurrency);
  EXPECT_DOUBLE_EQ(value(u"BCD").AsDouble(), 12.3456);
  // A date arrives as the whole day number that EncodeDate gives.
  EXPECT_EQ(value(u"D").AsInteger(), static_cast<Integer>(EncodeDate(2024, 2, 29)));
  // A time arrives as milliseconds since midnight: (10*60+20)*60+30 is 37,230 seconds, and times
  // 1000 plus 400 gives 37,230,400.
  EXPECT_EQ(value(u"T").AsInteger(), ((10 * 60 + 20) * 60 + 30) * 1000 + 400);
  // A date-time keeps its full value, down to the milliseconds.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", value(u"DT").AsDateTime()), u"2024-02-29 10:20:30.400");
  EXPECT_EQ(value(u"BLOB").AsString(), u"before");  // other types write nothing
  EXPECT_EQ(value(nullptr).AsString(), u"");
  EXPECT_EQ(std::string(buffer, 8), "untouchd");
}

// A memo counts as rich text when the second flag is set and its text starts with the RTF marker,
// or when the data set's ControlType list names the field with RichEdit. A BLOB shorter than the
// marker, a string field and a null field are refused.
TEST_F(QxFieldChecks, RichTextIsSeenByControlTypeOrByContent) {
  auto owner = Make<TComponent>(nullptr);
  auto* cds = new TTypedDataSet(owner.get());
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo);
  cds->FieldDefs()->Add(u"WIDE", TFieldType::ftWideMemo);
  cds->FieldDefs()->Add(u"RAW", TFieldType::ftBlob);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  cds->CreateDataSet();
  // RAW holds only part of the marker and NAME holds the whole marker, so the test shows that both
  // the length of the content and the kind of field count.
  cds->AppendRecord({Variant(u"{\\rtf1 memo}"), Variant(u"{\\rtf1 wide}"), Variant(u"{\\rt"), Variant(u"{\\rtf")});
  TField* note = cds->FieldByName(u"NOTE");
  TField* wide = cds->FieldByName(u"WIDE");
  TField* raw = cds->FieldByName(u"RAW");
  EXPECT_FALSE(qxIsRichTextField(note, false));
  EXPECT_TRUE(qxIsRichTextField(note, true));
  EXPECT_TRUE(qxIsRichTextField(wide, true));
  EXPECT_FALSE(qxIsRichTextField(raw, true));  // shorter than the marker
  EXPECT_FALSE(qxIsRichTextField(cds->FieldByName(u"NAME"), true));  // not a BLOB
  EXPECT_FALSE(qxIsRichTextField(nullptr, true));
  // An entry is the field name, a semicolon and the control kind; raw does not match RAW.
  cds->ControlType->Add(u"NOTE;RichEdit");
  cds->ControlType->Add(u"raw;RichEdit");  // letter case counts
  EXPECT_TRUE(qxIsRichTextField(note, false));
  EXPECT_FALSE(qxIsRichTextField(raw, false));
}

// ---- Picture typing through the key-press routine ----

namespace {

// An edit that hands every typed character to the picture routine.
struct TPictureTyping : TObject {
  String Mask;
  // AutoFill decides whether a literal such as the dash is put in after the digit that comes
  // before it, as in 55 plus 5 giving 555-.
  bool AutoFill = true;
  TEdit* Edit = nullptr;
  std::vector<bool> Handled;
  // Records what qxPictureKeyPress returns for each key, so the test can compare it with the
  // handled flag the case expects.
  void Press(TObject*, Char& Key) { Handled.push_back(qxPictureKeyPress(Edit, Mask, AutoFill, Key)); }
};

}  // namespace

class QxPictureKeyPress : public QxFixture {};

// At the end of the text, or over a selection that runs to the end, a digit follows the picture. A
// dash where a digit is due is eaten with a beep. A key inside the text, a letter, and any key
// under a malformed picture are left to the edit, which inserts them as typed.
TEST_F(QxPictureKeyPress, KeysAtTheEndFollowThePictureAndOthersAreLeftToTheEdit) {
  struct Case {
    const char16_t* mask;
    bool autoFill;
    const char16_t* text;
    Integer selStart, selLength;
    const char16_t* typed;
    const char16_t* result;
    Integer caret;
    bool handled;
    size_t beeps;
  } cases[] = {
      {u"###-####", true, u"", 0, 0, u"5", u"5", 1, true, 0},
      {u"###-####", true, u"55", 2, 0, u"5", u"555-", 4, true, 0},         // literal filled
      {u"###-####", false, u"55", 2, 0, u"5", u"555", 3, true, 0},         // no fill
      {u"###-####", true, u"555-123", 7, 0, u"4", u"555-1234", 8, true, 0},  // complete
      {u"###-####", true, u"555-", 4, 0, u"-", u"555-", 4, true, 1},       // wrong: beep, key eaten
      {u"###-####", true, u"555-1234", 0, 8, u"9", u"9", 1, true, 0},      // whole text replaced
      {u"###-####", true, u"555-1234", 6, 2, u"9", u"555-129", 7, true, 0},  // tail replaced
      {u"###-####", true, u"555-", 1, 0, u"7", u"5755-", 2, false, 0},     // inside: the edit's
      {u"###-####", true, u"555", 3, 0, u"x", u"555x", 4, false, 0},       // a letter: the edit's
      {u"[##", true, u"1", 1, 0, u"2", u"12", 2, false, 0},                // malformed: typing goes on
  };
  TForm* f = newForm();
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  TPictureTyping typing;
  typing.Edit = edit;
  edit->OnKeyPress = TKeyPressEvent(&typing, &TPictureTyping::Press);
  show(f);
  edit->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.text) + u" + " + c.typed));
    typing.Mask = c.mask;
    typing.AutoFill = c.autoFill;
    typing.Handled.clear();
    // The text is set first and the selection after it, so the caret and the selection are where
    // the case puts them; a selection that reaches the end makes the key replace that tail.
    edit->SetText(c.text);
    edit->SetSelStart(c.selStart);
    edit->SetSelLength(c.selLength);
    // The beeps are counted from the number before this key, because the headless log keeps
    // growing across cases.
    size_t beeps = headless().Beeps().size();
    type(c.typed);
    EXPECT_EQ(edit->Text(), String(c.result));
    EXPECT_EQ(edit->SelStart(), c.caret);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(typing.Handled, std::vector<bool>{c.handled});
    EXPECT_EQ(headless().Beeps().size() - beeps, c.beeps);
  }
}
