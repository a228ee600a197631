// The data-aware edit on client data sets: showing the field, posting typed
// text through the field's conversions, validation and its colours, the
// data set's picture list, read-only states, the exit validation, painting
// and hot tracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "QxTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/Lists.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Themes.h"
#include "platform/grids/Grids.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/qxdbedit.h"

using qxtest::FieldSpec;

namespace {

// A client data set that keeps a picture list, as the library's tables do.
class TPicturedDataSet : public TClientDataSet {
  // Registers the class with the type system; together with IMPLEMENT_CLASS_WITH below, it makes
  // the published picture list and event part of the class information.
  DECLARE_CLASS(TPicturedDataSet, TClientDataSet)
 public:
  // The mask list is created with the data set and freed in its destructor, so the data set owns
  // it.
  explicit TPicturedDataSet(TComponent* AOwner) : TClientDataSet(AOwner), FMasks(Create<TStringList>()) {}
  ~TPicturedDataSet() override { FMasks->Free(); }
  TStringList* PictureMasks() const { return FMasks; }
  // Empty unless a test assigns it; the regex test sets it to see an invalid value handed to the
  // data set instead of raised.
  TEvent<void(TDataSet* DataSet, TField* Field)> OnInvalidValue;

 private:
  TStringList* FMasks;
};
// Publishes PictureMasks as a read-only property and OnInvalidValue as an event of the class.
void PublishPicturedDataSet(TClassInfo& ci) {
  TClassBuilder<TPicturedDataSet> b(ci);
  b.Property(u"PictureMasks", &TPicturedDataSet::PictureMasks);
  b.Event(u"OnInvalidValue", &TPicturedDataSet::OnInvalidValue);
}
IMPLEMENT_CLASS_WITH(TPicturedDataSet, TClientDataSet, PublishPicturedDataSet)

struct TCheckLog : TObject {
  // One entry per OnCheckValue call, in call order, holding whether the text passed.
  std::vector<bool> Checks;
  std::vector<String> Invalid;
  void Check(TObject*, bool Valid) { Checks.push_back(Valid); }
  // A null field is logged as an empty name.
  void InvalidValue(TDataSet*, TField* Field) { Invalid.push_back(Field ? Field->FieldName() : String()); }
};

// Named as the library's combo boxes, whose text cannot be typed into.
class TqxDBCustomCombo : public TqxDBEdit {
  DECLARE_CLASS(TqxDBCustomCombo, TqxDBEdit)
 public:
  explicit TqxDBCustomCombo(TComponent* AOwner) : TqxDBEdit(AOwner) {}

 protected:
  // Reports the text as not typable, which the themed-combo test relies on to get the push-button
  // face.
  bool IsTextEditable() override { return false; }
};
IMPLEMENT_CLASS(TqxDBCustomCombo, TqxDBEdit)

struct TMouseLog : TObject {
  Integer Enters = 0, Leaves = 0;
  void Enter(TObject*) { ++Enters; }
  void Leave(TObject*) { ++Leaves; }
};

}  // namespace

class QxDBEditTest : public QxFixture {
 protected:
  // Each test starts day-first, so 5 March 2024 edits as 05/03/2024. It also starts with no regex
  // library loaded and the program folder aimed at the regex library's folder.
  void SetUp() override {
    QxFixture::SetUp();
    qxtest::DayFirstLocale();
    qxUnloadRegexLibrary();
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
  }
  // Undone in reverse order: the library is unloaded before the folder is cleared and before the
  // base fixture tears down.
  void TearDown() override {
    qxUnloadRegexLibrary();
    SetProgramFolder(String());
    QxFixture::TearDown();
  }

  // The form and a plain TEdit below the edits are made on first use; moving focus to that edit is
  // how the tests make an edit lose focus and run its exit handling.
  TForm* form() {
    if (!form_) {
      form_ = newForm(400, 300);
      other_ = new TEdit(form_);
      other_->SetParent(form_);
      other_->SetBounds(10, 250, 100, 24);
    }
    return form_;
  }
  // The source and field are set only when given, so edit() with no arguments yields an unbound
  // edit; tops of 10, 50 and 90 keep several edits apart.
  TqxDBEdit* edit(TDataSource* source = nullptr, const String& field = String(), Integer top = 10) {
    auto* e = new TqxDBEdit(form());
    e->SetParent(form());
    e->SetBounds(10, top, 200, 24);
    if (source) e->SetDataSource(source);
    if (!field.empty()) e->SetDataField(field);
    return e;
  }
  TDataSource* source(TDataSet* ds) {
    auto* s = new TDataSource(form());
    s->SetDataSet(ds);
    return s;
  }

  TLocaleGuard locale;
  TForm* form_ = nullptr;
  TEdit* other_ = nullptr;
};

TEST_F(QxDBEditTest, TheFieldShowsItsEditingTextWhileFocusedAndItsDisplayTextAfter) {
  TClientDataSet* cds = qxtest::MakeDataSet(
      form(), {{u"日期", TFieldType::ftDate}, {u"價格", TFieldType::ftFloat}, {u"名稱", TFieldType::ftString, 30}},
      {{EncodeDate(2024, 3, 5), 1234.5, u"台北"}});
  static_cast<TDateTimeField*>(cds->FieldByName(u"日期"))->SetDisplayFormat(u"yyyy年m月d日");
  static_cast<TNumericField*>(cds->FieldByName(u"價格"))->SetDisplayFormat(u"#,##0.00");
  TDataSource* s = source(cds);
  TqxDBEdit* date = edit(s, u"日期");
  TqxDBEdit* price = edit(s, u"價格", 50);
  TqxDBEdit* name = edit(s, u"名稱", 90);
  show(form());
  // Unfocused, each edit shows the field's display text through its display format.
  EXPECT_EQ(date->Text(), u"2024年3月5日");
  EXPECT_EQ(price->Text(), u"1,234.50");
  // A float field stands right and a text field left.
  EXPECT_EQ(price->GetEffectiveAlignment(), TAlignment::taRightJustify);
  EXPECT_EQ(name->Text(), u"台北");
  EXPECT_EQ(name->GetEffectiveAlignment(), TAlignment::taLeftJustify);
  EXPECT_TRUE(date->TCustomEdit::ReadOnly()) << "the window waits for the link to edit";

  // Focus switches to the editing text, here the day-first short date; leaving brings back the
  // display text.
  date->SetFocus();
  EXPECT_EQ(date->Text(), u"05/03/2024");
  other_->SetFocus();
  EXPECT_EQ(date->Text(), u"2024年3月5日");
  // The message answers with the address of the edit's own data link.
  EXPECT_EQ(date->Perform(CM_GETDATALINK, 0, 0), reinterpret_cast<LRESULT>(date->DataLink()));
}

TEST_F(QxDBEditTest, MaxLengthFollowsTheDeclaredCharactersOfTheBoundTextField) {
  TClientDataSet* cds = qxtest::MakeDataSet(
      form(), {{u"長", TFieldType::ftString, 30}, {u"短", TFieldType::ftString, 10}, {u"寬", TFieldType::ftWideString, 12}},
      {{u"一", u"二", u"三"}});
  auto* shortField = static_cast<TStringField*>(cds->FieldByName(u"短"));
  // The field's size stays 10 while its character length is 4, and MaxLength follows the 4.
  shortField->SetCharLength(4);  // as a UTF8 column of four characters reports 12 bytes
  TDataSource* s = source(cds);
  TqxDBEdit* e = edit(s, u"長");
  show(form());
  EXPECT_EQ(e->MaxLength(), 30);
  e->SetDataField(u"寬");
  EXPECT_EQ(e->MaxLength(), 12);
  e->SetDataField(u"短");
  EXPECT_EQ(e->MaxLength(), 4);
  // A MaxLength set by hand is no longer replaced when the bound field changes.
  e->SetMaxLength(7);  // set by hand: kept
  e->SetDataField(u"長");
  EXPECT_EQ(e->MaxLength(), 7);
}

TEST_F(QxDBEditTest, PostingConvertsTheTextByFieldClassAndReportsWhatItCannotStore) {
  struct Case {
    TFieldType type;
    const char16_t* format;  // display format of a numeric field
    Integer epoch;
    const char16_t* text;
    Variant stored;          // Null: cleared; Empty: refused, old value kept
  };
  // A default Variant is Empty, which the cases use for a refused text, as distinct from Null,
  // which means a cleared field.
  const Variant refused;
  // Dates are day-first: 1/2/49 is 1 February, with the year 2049 under epoch 0 and 1949 under
  // epoch 1900, and 29/2/00 under epoch 1900 names a day 1900 lacks. Integer fields round halves
  // to even, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. An ftInteger field takes 2,147,483,647
  // but refuses one past either end of its range.
  const Case cases[] = {
      {TFieldType::ftDateTime, u"", 0, u"1/2/49", EncodeDate(2049, 2, 1)},
      {TFieldType::ftDateTime, u"", 1900, u"1/2/49", EncodeDate(1949, 2, 1)},
      {TFieldType::ftDateTime, u"", 0, u"3/4/2024 10:30:00", EncodeDate(2024, 4, 3) + EncodeTime(10, 30, 0, 0)},
      {TFieldType::ftDate, u"", 0, u"31/12/99", EncodeDate(1999, 12, 31)},
      {TFieldType::ftDateTime, u"", 1900, u"29/2/00", refused},  // no 29 February 1900
      {TFieldType::ftFloat, u"#,##0.00", 0, u"1,234.50", 1234.5},
      {TFieldType::ftFloat, u"#,##0.00", 0, u"--", refused},
      {TFieldType::ftFloat, u"#,##0.00", 0, u"", Null()},
      {TFieldType::ftFloat, u"", 0, u"12.25", 12.25},
      {TFieldType::ftLargeint, u"#,##0", 0, u"2.5", 2.0},
      {TFieldType::ftLargeint, u"#,##0", 0, u"3.5", 4.0},
      {TFieldType::ftInteger, u"#,##0", 0, u"1,234", 1234},
      {TFieldType::ftInteger, u"#,##0", 0, u"-0.5", 0},
      {TFieldType::ftInteger, u"#,##0", 0, u"2,147,483,647", 2147483647},
      {TFieldType::ftInteger, u"#,##0", 0, u"134,550,000,000", refused},
      {TFieldType::ftInteger, u"#,##0", 0, u"-2,147,483,649", refused},
      {TFieldType::ftLargeint, u"#,##0", 0, u"1e30", refused},
      {TFieldType::ftBCD, u"0.00", 0, u"7.25", 7.25},
      {TFieldType::ftWideMemo, u"", 0, u"很長的備註", u"很長的備註"},
      {TFieldType::ftString, u"", 0, u"中文字", u"中文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(FieldTypeName(c.type) + u" " + c.text));
    bool isText = c.type == TFieldType::ftString || c.type == TFieldType::ftWideMemo;
    bool isDate = c.type == TFieldType::ftDateTime || c.type == TFieldType::ftDate;
    // The old value fits the field's class, so the field's text before and after a refused post
    // can be compared.
    Variant old = isText ? Variant(u"舊") : isDate ? Variant(EncodeDate(2000, 1, 1)) : Variant(1);
    // Only the string field needs a size, 20 characters.
    TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"F", c.type, c.type == TFieldType::ftString ? 20 : 0}}, {{old}});
    TField* f = cds->Fields()->Fields(0);
    if (auto* n = DynCast<TNumericField>(f)) n->SetDisplayFormat(c.format);
    String before = f->AsString();
    TqxDBEdit* e = edit(source(cds), u"F");
    e->SetEpochYear(c.epoch);
    // The data set is put in edit state before the text changes, so the edit counts as modified
    // and Post pulls its text into the field.
    cds->Edit();
    e->SetText(c.text);
    ASSERT_TRUE(e->Modified());
    bool raised = false;
    try {
      // Post converts the edit's text; a text the field cannot hold raises EInvalidOperation with
      // this message, and Cancel then restores the record.
      cds->Post();
    } catch (const EInvalidOperation& err) {
      raised = true;
      EXPECT_EQ(err.Message, u"Invalid input value.  Use escape key to abandon changes");
      cds->Cancel();
    }
    if (c.stored.IsEmpty()) {
      EXPECT_TRUE(raised) << "a value that cannot be stored is told";
      EXPECT_EQ(f->AsString(), before);
    } else {
      EXPECT_FALSE(raised);
      if (c.stored.IsNull())
        EXPECT_TRUE(f->IsNull());
      else if (isText)
        EXPECT_EQ(f->AsString(), VarToStr(c.stored));
      else
        EXPECT_DOUBLE_EQ(f->AsFloat(), c.stored.AsDouble());
    }
    // Freed per case, while each case's data set and source stay on the form.
    e->Free();
  }
}

TEST_F(QxDBEditTest, AnUntouchedEditMaskTemplateClearsTheFieldUnlessTheTemplateIsStored) {
  TClientDataSet* cds =
      qxtest::MakeDataSet(form(), {{u"電話", TFieldType::ftString, 20}}, {{u"(02) 2345-6789"}});
  // The field's edit mask is taken up by the edit bound below.
  cds->FieldByName(u"電話")->SetEditMask(u"(99) 0000-0000;1;_");
  TqxDBEdit* e = edit(source(cds), u"電話");
  EXPECT_EQ(e->EditMask(), u"(99) 0000-0000;1;_");
  show(form());
  cds->Edit();
  // An empty text leaves only the mask's literals, which the edit recognises as the bare template.
  e->SetText(String());
  EXPECT_TRUE(e->JustHaveLiteralTemplate());
  // Posting the bare template clears the field.
  cds->Post();
  EXPECT_TRUE(cds->FieldByName(u"電話")->IsNull());

  // Once the template is stored, clearing the text after typing leaves it modified and masked, so
  // posting checks the template against the mask and raises.
  e->SetMaskStoreLiteralTemplate(true);
  cds->Edit();
  e->SetText(u"0212345678");
  e->SetText(String());
  EXPECT_TRUE(e->IsMasked());
  EXPECT_TRUE(e->Modified());
  EXPECT_THROW(cds->Post(), EDBEditError) << "the template is checked like any text";
  cds->Cancel();
}

TEST_F(QxDBEditTest, TheRegularExpressionGoesBeforeThePictureAndTheDataSetCanTakeThePictureReport) {
  TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"代碼", TFieldType::ftString, 20}}, {{u"A-1"}});
  TqxDBEdit* e = edit(source(cds), u"代碼");
  e->Picture()->SetPictureMask(u"&-#");
  e->RegexMask()->SetMask(u"[A-Z]-[0-9]");
  e->RegexMask()->SetErrorMessage(u"代碼格式錯誤");
  cds->Edit();
  e->SetText(u"AB");  // fails both: the expression reports
  try {
    cds->Post();
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOperation& err) {
    EXPECT_EQ(err.Message, u"代碼格式錯誤");
  }
  cds->Cancel();

  cds->Edit();
  // B-2 satisfies both the expression and the picture, so the post stores it.
  e->SetText(u"B-2");
  cds->Post();
  EXPECT_EQ(cds->FieldByName(u"代碼")->AsString(), u"B-2");

  // A data set's picture list, and its OnInvalidValue in place of the report.
  auto* ds = new TPicturedDataSet(form());
  ds->FieldDefs()->Add(u"代碼", TFieldType::ftString, 20);
  ds->CreateDataSet();
  ds->AppendRecord({u"A-1"});
  // One tab-separated entry: the field name, its picture, then two flags.
  ds->PictureMasks()->Add(u"代碼\t&-#\tT\tT");
  TqxDBEdit* listed = edit(source(ds), u"代碼", 50);
  TCheckLog log;
  listed->OnCheckValue = TqxValidateEvent(&log, &TCheckLog::Check);
  ds->Edit();
  // A1 misses the list's &-# picture, and with no OnInvalidValue handler the post raises.
  listed->SetText(u"A1");
  EXPECT_THROW(ds->Post(), EInvalidOperation);
  ds->Cancel();
  // With the handler assigned, a failing text goes to it with the field instead of raising, and is
  // then stored.
  ds->OnInvalidValue = decltype(ds->OnInvalidValue)(&log, &TCheckLog::InvalidValue);
  ds->Edit();
  listed->SetText(u"C3");
  ds->Post();
  EXPECT_EQ(log.Invalid, std::vector<String>{u"代碼"});
  EXPECT_EQ(ds->FieldByName(u"代碼")->AsString(), u"C3") << "a modified text is stored after the handler";
  ds->Edit();
  listed->SetText(u"D-4");
  ds->Post();
  EXPECT_EQ(ds->FieldByName(u"代碼")->AsString(), u"D-4");
  // One check per post: A1 and C3 fail, D-4 passes.
  EXPECT_EQ(log.Checks, (std::vector<bool>{false, false, true}));
}

TEST_F(QxDBEditTest, ErrorColoursAreSavedOnTheFirstFailureAndRestoredOnTheFirstSuccess) {
  TqxDBEdit* e = edit();
  e->Picture()->SetPictureMask(u"###");
  e->SetColor(clWindow);
  e->Font()->SetColor(clWindowText);
  TCheckLog log;
  e->OnCheckValue = TqxValidateEvent(&log, &TCheckLog::Check);

  // Both feedback colours at none: only the event reports.
  e->DoRefreshValidationDisplay(String(u"12"));
  EXPECT_EQ(e->Color(), clWindow);

  // The feedback colours are global; from here on, a failure paints the edit.
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clRed);
  qxGlobalIntl->ValidationFeedback()->SetErrorBackColor(clYellow);
  // The first failure saves clWindow and clWindowText before applying yellow and red.
  e->DoRefreshValidationDisplay(String(u"1"));
  EXPECT_EQ(e->Color(), clYellow);
  EXPECT_EQ(e->Font()->Color(), clRed);
  e->SetColor(clAqua);  // changed while in error: the saved colour still wins
  // A later failure neither saves nor paints, so the colour set during the error still shows.
  e->DoRefreshValidationDisplay(String(u"x"));
  EXPECT_EQ(e->Color(), clAqua);
  // The first success restores the colours saved at the first failure, not the aqua set in
  // between.
  e->DoRefreshValidationDisplay(String(u"123"));
  EXPECT_EQ(e->Color(), clWindow);
  EXPECT_EQ(e->Font()->Color(), clWindowText);
  e->DoRefreshValidationDisplay(String());  // the edit's empty text: valid
  // One check per call: 12, 1 and x fail the three-digit picture, while 123 and the empty text
  // pass.
  EXPECT_EQ(log.Checks, (std::vector<bool>{false, false, false, true, true}));
}

TEST_F(QxDBEditTest, ADataSetPictureListFeedsTheEditsPicture) {
  auto* ds = new TPicturedDataSet(form());
  ds->FieldDefs()->Add(u"電話", TFieldType::ftString, 20);
  ds->FieldDefs()->Add(u"姓名", TFieldType::ftString, 20);
  ds->CreateDataSet();
  ds->AppendRecord({u"555-1234", u"王小明"});
  ds->PictureMasks()->Add(u"電話\t###-####\tT\tT");
  TDataSource* s = source(ds);
  TqxDBEdit* phone = edit(s, u"電話");
  TqxDBEdit* name = edit(s, u"姓名", 50);
  // A design-time mask (set while the picture is its own) loses to the list.
  phone->Picture()->SetPictureMaskFromDataSet(false);
  phone->Picture()->SetPictureMask(u"##");
  phone->Picture()->SetPictureMaskFromDataSet(true);
  // With the flag back on, the list's mask for the field wins over the two-digit mask set
  // meanwhile.
  EXPECT_TRUE(phone->Picture()->IsDatasetMask());
  EXPECT_EQ(phone->GetPicture()->PictureMask(), u"###-####");
  // A mask taken from the data set refuses AllowInvalidExit, which keeps reading false.
  phone->Picture()->SetAllowInvalidExit(true);
  EXPECT_FALSE(phone->Picture()->AllowInvalidExit());
  // Stored only for the edit whose picture was set; the name edit's picture was never touched.
  EXPECT_TRUE(phone->IsPictureStored());
  EXPECT_FALSE(name->IsPictureStored());
  EXPECT_TRUE(phone->HasPictureMask());
  // The picture works apart from EditMask, which stays empty.
  EXPECT_TRUE(phone->EditMask().empty());
}

TEST_F(QxDBEditTest, ReadOnlyStatesFollowTheLinkTheSourceAndLoading) {
  TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"F", TFieldType::ftString, 20}}, {{u"甲"}});
  TDataSource* s = source(cds);
  TqxDBEdit* unbound = edit();
  EXPECT_TRUE(unbound->TCustomEdit::ReadOnly()) << "read-only from construction";
  unbound->SetReadOnly(false);
  EXPECT_FALSE(unbound->TCustomEdit::ReadOnly()) << "unlocked: no data set holds it";

  TqxDBEdit* bound = edit(s, u"F", 50);
  // Bound, the window stays read-only in browse state and opens while the data set edits.
  EXPECT_TRUE(bound->TCustomEdit::ReadOnly());
  cds->Edit();
  EXPECT_FALSE(bound->TCustomEdit::ReadOnly()) << "the link edits";
  cds->Cancel();
  EXPECT_TRUE(bound->TCustomEdit::ReadOnly());

  bound->SetReadOnly(true);
  EXPECT_TRUE(bound->IsEditForbidden());
  // With AutoEdit off, browse state alone forbids editing whatever ReadOnly says, and entering
  // edit state lifts it.
  s->SetAutoEdit(false);
  bound->SetReadOnly(false);
  EXPECT_TRUE(bound->IsEditForbidden()) << "no auto-edit in browse state";
  cds->Edit();
  EXPECT_FALSE(bound->IsEditForbidden());
  cds->Cancel();

  // A calculated field can be edited whenever its data set can modify.
  EXPECT_FALSE(bound->Field()->Calculated());
}

TEST_F(QxDBEditTest, UnboundValueReadsAndWritesThroughTheDisplayFormat) {
  TqxDBEdit* e = edit();
  // An empty text reads as zero.
  EXPECT_EQ(e->UnboundValue(), 0.0);
  e->SetDisplayFormat(u"#,##0.00");
  // Writing goes through the display format, and reading parses the formatted text back.
  e->SetUnboundValue(9876.5);
  EXPECT_EQ(e->Text(), u"9,876.50");
  EXPECT_DOUBLE_EQ(e->UnboundValue(), 9876.5);
  e->SetText(u"不是數字");
  // A text that is no number reads as zero.
  EXPECT_EQ(e->UnboundValue(), 0.0);
}

TEST_F(QxDBEditTest, LeavingAnUnboundEditValidatesReformatsOrKeepsTheFocus) {
  TqxDBEdit* number = edit();
  TqxDBEdit* coded = edit(nullptr, String(), 50);
  TqxDBEdit* regex = edit(nullptr, String(), 90);
  // Unbound edits start read-only, so all three are unlocked before typing.
  for (TqxDBEdit* e : {number, coded, regex}) e->SetReadOnly(false);
  number->SetDisplayFormat(u"#,##0.00");
  coded->Picture()->SetPictureMask(u"###");
  regex->RegexMask()->SetMask(u"[0-9]+");
  regex->RegexMask()->SetErrorMessage(u"只能輸入數字");
  show(form());

  number->SetFocus();
  type(u"1234.5");
  other_->SetFocus();
  // Leaving the number edit reformats the typed text through its display format.
  EXPECT_EQ(number->Text(), u"1,234.50");

  coded->SetFocus();
  type(u"12");
  // Beeps are counted from here, so only the refusal's beep is compared.
  size_t beeps = headless().Beeps().size();
  key(VK_TAB);
  EXPECT_EQ(form()->ActiveControl(), coded) << "a picture refusal keeps the focus";
  EXPECT_TRUE(coded->IsAllSelected());
  EXPECT_EQ(headless().Beeps().size() - beeps, 1u);
  EXPECT_TRUE(dialogLog().empty()) << "the picture only beeps";
  key(VK_END);
  // The third digit completes ###, so Tab now leaves.
  type(u"3");
  key(VK_TAB);
  EXPECT_NE(form()->ActiveControl(), coded);

  regex->SetFocus();
  type(u"12a");
  key(VK_TAB);
  EXPECT_EQ(form()->ActiveControl(), regex);
  ASSERT_EQ(dialogLog().size(), 1u);
  // The regex refusal keeps the focus and shows its message in a dialog, with a full stop added.
  EXPECT_EQ(dialogLog()[0].Text, u"只能輸入數字.");
}

TEST_F(QxDBEditTest, ALayoutPlacesAnEditWithItsPictureRegexFrameAndController) {
  TForm* f = newForm();
  ReadLayout(f, R"(object Form1: TForm
  object qxController1: TqxController
    Frame.Enabled = True
    Frame.FocusStyle = efsFrameSunken
  end
  object qxDBEdit1: TqxDBEdit
    Left = 8
    Top = 8
    Controller = qxController1
    Picture.PictureMask = '###-####'
    RegexMask.Mask = '[0-9-]+'
    Frame.FocusStyle = efsFrameBump
    UnboundDataType = qxEdtDate
    EditAlignment = eaRightAlignEditing
    BevelKind = bkFlat
    BevelEdges = [beLeft, beBottom]
    BevelWidth = 2
  end
end
)", u"edit.layout");
  auto* e = DynCast<TqxDBEdit>(f->FindComponent(u"qxDBEdit1"));
  auto* controller = DynCast<TqxController>(f->FindComponent(u"qxController1"));
  ASSERT_NE(e, nullptr);
  ASSERT_NE(controller, nullptr);
  // The Controller reference links the edit to the controller, whose list then holds it.
  EXPECT_EQ(e->Controller(), controller);
  EXPECT_EQ(controller->ControlList()->Count(), 1);
  EXPECT_EQ(e->Picture()->PictureMask(), u"###-####");
  EXPECT_EQ(e->RegexMask()->Mask(), u"[0-9-]+");
  // UnboundDataType qxEdtDate makes the edit a date edit.
  EXPECT_TRUE(e->IsDateEdit());
  EXPECT_EQ(e->EditAlignment(), TqxEditAlignment::eaRightAlignEditing);
  EXPECT_FALSE(e->TCustomEdit::ReadOnly()) << "unbound edits are unlocked once loaded";
  // AutoSize is published with default 1 and reads true, as the layout text leaves it out.
  EXPECT_EQ(GetPropInfo(e, u"AutoSize")->Default, 1);
  EXPECT_TRUE(e->AutoSize());
  EXPECT_EQ(e->BevelKind(), TBevelKind::bkFlat);
  EXPECT_EQ(e->BevelEdges(), (TBevelEdges{TBevelEdge::beLeft, TBevelEdge::beBottom}));
  EXPECT_EQ(e->BevelWidth(), 2);
  // Only the kind, edges and width were given in the layout.
  EXPECT_EQ(e->BevelInner(), TBevelCut::bvRaised) << "the cuts keep their defaults";
}

// ---- Typing through the input path ----

TEST_F(QxDBEditTest, PictureTypingFillsRefusesAtTheEndAndLetsAnInsertionInShownInvalid) {
  // The ###-#### picture fills the dash itself, and an x after a complete text is refused with one
  // beep. The & picture turns letters to capitals, and a partial 12 is kept but reported invalid.
  // With MaxLength 5, the text stops at 555-1 and is still invalid.
  struct Case {
    const char16_t* picture;
    Integer maxLength;
    const char16_t* typed;
    const char16_t* text;
    size_t beeps;
    bool lastValid;
  } cases[] = {
      {u"###-####", 0, u"5551234", u"555-1234", 0, true},
      {u"###-####", 0, u"5551234x", u"555-1234", 1, true},  // refused at the end
      {u"&&&", 0, u"abc", u"ABC", 0, true},
      {u"###-####", 0, u"12", u"12", 0, false},
      {u"###-####", 5, u"5551234", u"555-1", 0, false},    // the length limit wins
  };
  TqxDBEdit* e = edit();
  e->SetReadOnly(false);
  TCheckLog log;
  e->OnCheckValue = TqxValidateEvent(&log, &TCheckLog::Check);
  show(form());
  e->SetFocus();
  // Each case starts with an empty text and an empty log, so the last check reflects the final
  // key.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.picture) + u" " + c.typed));
    e->Picture()->SetPictureMask(c.picture);
    e->SetMaxLength(c.maxLength);
    e->SetText(String());
    log.Checks.clear();
    size_t beeps = headless().Beeps().size();
    type(c.typed);
    EXPECT_EQ(e->Text(), String(c.text));
    EXPECT_EQ(headless().Beeps().size() - beeps, c.beeps);
    // Typing must produce at least one check.
    ASSERT_FALSE(log.Checks.empty());
    EXPECT_EQ(log.Checks.back(), c.lastValid);
  }
  // An insertion in the middle goes in and is shown invalid.
  e->SetMaxLength(0);
  e->Picture()->SetPictureMask(u"###-####");
  e->SetText(u"555-1234");
  // Home then 9 inserts before a complete text: the picture does not refuse a key in the middle.
  key(VK_HOME);
  type(u"9");
  EXPECT_EQ(e->Text(), u"9555-1234");
  EXPECT_FALSE(log.Checks.back());
  // A complete match writes the text back whole, however long its tail.
  e->Picture()->SetPictureMask(u"*?");
  // A 40000-character tail, so a cut in the text after the key would show.
  const String tail(40000, u'b');
  e->SetText(u"a" + tail);
  e->SetSelStart(1);
  e->SetSelLength(0);
  type(u"c");
  // The a, the inserted c and the tail: 40002 characters.
  EXPECT_EQ(e->Text().size(), tail.size() + 2);
  EXPECT_TRUE(e->Text() == u"ac" + tail) << "the text after the key is whole";
}

TEST_F(QxDBEditTest, TypingIntoABoundEditStartsTheEditUnlessAutoEditIsOff) {
  TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"名稱", TFieldType::ftString, 20}, {u"數量", TFieldType::ftInteger}},
                                            {{u"台北", 5}});
  TDataSource* s = source(cds);
  TqxDBEdit* name = edit(s, u"名稱");
  TqxDBEdit* count = edit(s, u"數量", 50);
  static_cast<TNumericField*>(cds->FieldByName(u"數量"))->SetDisplayFormat(u"#,##0");
  show(form());

  name->SetFocus();
  key(VK_END);
  // An IME commit at the end of the text puts the data set into edit state through AutoEdit.
  imeCommit(u"市");
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_EQ(name->Text(), u"台北市");
  // Losing focus writes the text into the field; the explicit Post then ends the edit.
  other_->SetFocus();  // posts into the record
  EXPECT_EQ(cds->FieldByName(u"名稱")->AsString(), u"台北市");
  cds->Post();

  count->SetFocus();
  size_t beeps = headless().Beeps().size();
  key(VK_END);
  // Typed after the field's 5: the letter is dropped with one beep and the 1 appended, giving 51.
  type(u"a1");
  EXPECT_EQ(count->Text(), u"51") << "a letter is filtered out of a formatted integer";
  EXPECT_EQ(headless().Beeps().size() - beeps, 1u);
  // Escape drops the change and shows the field's value again.
  key(VK_ESCAPE);
  EXPECT_EQ(count->Text(), u"5") << "Escape shows the field again";
  cds->Cancel();

  // With AutoEdit off, typing changes nothing and the data set stays in browse.
  s->SetAutoEdit(false);
  name->SetFocus();
  type(u"x");
  EXPECT_EQ(name->Text(), u"台北市");
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST_F(QxDBEditTest, BlanksFillTheCurrentDateAndTimePartByPart) {
  // The fake clock reads 10 December 2026, 15:04:05.
  TFakeClock clock(EncodeDate(2026, 12, 10) + EncodeTime(15, 4, 5, 0), 0);
  TClockGuard guard(clock);
  TFormatSettings& fs = FormatSettings();
  // The AM/PM strings fixed here show up in the date-and-time case.
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  // Each blank fills the next date part, with its separator, in the order of ShortDateFormat. With
  // dd/MM/yyyy, one blank gives 10/, three give the whole date and a fourth adds nothing; M/d/yy
  // gives 12/10/26.
  struct Case {
    const char16_t* format;
    TqxEditDataType kind;
    Integer blanks;
    const char16_t* text;
  } cases[] = {
      {u"dd/MM/yyyy", TqxEditDataType::qxEdtDate, 1, u"10/"},
      {u"dd/MM/yyyy", TqxEditDataType::qxEdtDate, 3, u"10/12/2026"},
      {u"dd/MM/yyyy", TqxEditDataType::qxEdtDate, 4, u"10/12/2026"},
      {u"M/d/yy", TqxEditDataType::qxEdtDate, 3, u"12/10/26"},
      {u"yyyy/MM/dd", TqxEditDataType::qxEdtDate, 3, u"2026/12/10"},
      {u"dd/MM/yyyy", TqxEditDataType::qxEdtDateTime, 9, u"10/12/2026 3:04:05 PM"},
      {u"dd/MM/yyyy", TqxEditDataType::qxEdtTime, 3, u"3:04:05"},
  };
  TqxDBEdit* e = edit();
  e->SetReadOnly(false);
  show(form());
  e->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.format) + u" " + IntToStr(c.blanks)));
    // The short date format, changed per case, sets the order of the parts.
    fs.ShortDateFormat = c.format;
    e->SetUnboundDataType(c.kind);
    e->SetText(String());
    for (Integer i = 0; i < c.blanks; ++i) type(u" ");
    EXPECT_EQ(e->Text(), String(c.text));
  }
  // Ctrl+blank types nothing of the date.
  e->SetUnboundDataType(TqxEditDataType::qxEdtDate);
  e->SetText(String());
  // Ctrl+Space types no date part, so the day 10 is absent.
  key(VK_SPACE, {ssCtrl});
  EXPECT_EQ(e->Text().find(u"10"), String::npos);
}

TEST_F(QxDBEditTest, APasteIntoABorderlessEditTakesTheFirstLineAndLeavesTheClipboardWhole) {
  TqxDBEdit* e = edit();
  e->SetReadOnly(false);
  e->SetBorderStyle(TBorderStyle::bsNone);
  show(form());
  e->SetFocus();
  // Two lines joined by CR LF.
  Clipboard()->SetAsText(u"第一行\r\n第二行");
  key('V', {ssCtrl});
  // Only the first line goes in, and the clipboard keeps both.
  EXPECT_EQ(e->Text(), u"第一行");
  EXPECT_EQ(Clipboard()->AsText(), u"第一行\r\n第二行");
  EXPECT_TRUE(e->Modified());

  // The picture rewrites a pasted text.
  e->Picture()->SetPictureMask(u"&&&");
  e->SetText(String());
  Clipboard()->SetAsText(u"abc");
  key('V', {ssCtrl});
  // The pasted abc passes through the &&& picture and comes out in capitals.
  EXPECT_EQ(e->Text(), u"ABC");
}

namespace {

// Acts on whichever of its targets it is offered, recording each.
class TTargetAction : public TContainedAction {
 public:
  // The targets are kept as given, and HandlesTarget accepts only those.
  TTargetAction(TComponent* AOwner, std::vector<TObject*> Targets) : TContainedAction(AOwner), targets_(Targets) {}
  std::vector<TObject*> Executed, Updated;
  bool HandlesTarget(TObject* Target) override {
    return std::find(targets_.begin(), targets_.end(), Target) != targets_.end();
  }
  // Each hook records the target it was given, so the test sees which object took the action.
  void ExecuteTarget(TObject* Target) override { Executed.push_back(Target); }
  void UpdateTarget(TObject* Target) override { Updated.push_back(Target); }

 private:
  std::vector<TObject*> targets_;
};

}  // namespace

TEST_F(QxDBEditTest, AnActionIsOfferedToTheEditFirstAndThenToItsDataLinksSource) {
  TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"名稱", TFieldType::ftString, 20}}, {{u"台中"}});
  TDataSource* s = source(cds);
  TqxDBEdit* bound = edit(s, u"名稱");
  TqxDBEdit* unbound = edit(nullptr, String(), 50);
  show(form());
  // When the edit and the source both accept, only the edit is executed and updated; an unbound
  // edit has no data link source to pass the action on to.
  struct Case {
    const char* what;
    TqxDBEdit* edit;
    std::vector<TObject*> handles;
    bool handled;
    TObject* target;
  } cases[] = {
      {"the edit itself before the source", bound, {bound, s}, true, bound},
      {"a data-set action reaches the source", bound, {s}, true, s},
      {"an action for neither", bound, {other_}, false, nullptr},
      {"an unbound edit has no source to offer", unbound, {s}, false, nullptr},
  };
  for (const Case& c : cases) {
    auto* action = new TTargetAction(form(), c.handles);
    // ExecuteAction and UpdateAction must give the same result and reach the same single target.
    EXPECT_EQ(c.edit->ExecuteAction(action), c.handled) << c.what;
    EXPECT_EQ(c.edit->UpdateAction(action), c.handled) << c.what;
    std::vector<TObject*> expected;
    if (c.target) expected.push_back(c.target);
    EXPECT_EQ(action->Executed, expected) << c.what;
    EXPECT_EQ(action->Updated, expected) << c.what;
  }

  // Through the action list and the application, the focused edit is the target.
  bound->SetFocus();
  auto* list = new TActionList(form());
  auto* action = new TTargetAction(form(), {s});
  action->SetActionList(list);
  // Executed through an action list, the action reaches the focused bound edit, which hands it to
  // its source.
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(action->Executed, std::vector<TObject*>{s});
}

TEST_F(QxDBEditTest, NavigationKeysInAnEditPlacedOnAGridGoToTheGridByTheKeyTable) {
  TClientDataSet* cds = qxtest::MakeDataSet(
      form(), {{u"城市", TFieldType::ftString, 20}, {u"備註", TFieldType::ftWideMemo}},
      {{u"臺北市", u"第一行"}, {u"高雄市", u"第二行"}});
  TDataSource* s = source(cds);
  auto* grid = new TStringGrid(form());
  grid->SetParent(form());
  grid->SetBounds(220, 10, 170, 200);
  auto* city = new TqxDBEdit(form());
  // Parented inside the grid, the edit passes the navigation keys its key table names on to the
  // grid.
  city->SetParent(grid);
  city->SetBounds(2, 2, 120, 22);
  city->SetDataSource(s);
  city->SetDataField(u"城市");
  auto* memo = new TqxDBEdit(form());
  memo->SetParent(grid);
  memo->SetBounds(2, 30, 120, 22);
  memo->SetDataSource(s);
  memo->SetDataField(u"備註");
  show(form());
  enum Where { Grid, Edit };
  // With the caret inside the memo, Down stays in the edit, while a wholly selected memo gives it
  // up. Left at the start and Ctrl+Home stay because the grid does not always show its editor.
  struct Case {
    const char* what;
    TqxDBEdit* edit;
    Integer selStart, selEnd;
    Word key;
    TShiftState shift;
    Where result;
  } cases[] = {
      {"Down", city, 1, 1, VK_DOWN, {}, Grid},
      {"Alt+Down stays", city, 1, 1, VK_DOWN, {ssAlt}, Edit},
      {"PgUp", city, 1, 1, VK_PRIOR, {}, Grid},
      {"Insert", city, 1, 1, VK_INSERT, {}, Grid},
      {"Shift+Insert pastes in the edit", city, 1, 1, VK_INSERT, {ssShift}, Edit},
      {"Delete deletes in the edit", city, 1, 1, VK_DELETE, {}, Edit},
      {"Ctrl+Delete", city, 1, 1, VK_DELETE, {ssCtrl}, Grid},
      {"Escape of an unmodified text", city, 1, 1, VK_ESCAPE, {}, Grid},
      {"Left at the start without an always-shown editor", city, 0, 0, VK_LEFT, {}, Edit},
      {"Home without an always-shown editor", city, 0, 3, VK_HOME, {ssCtrl}, Edit},
      {"Down in a memo with the caret inside", memo, 1, 1, VK_DOWN, {}, Edit},
      {"Down in a memo wholly selected", memo, 0, 3, VK_DOWN, {}, Grid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.edit->SetFocus();
    ASSERT_TRUE(c.edit->Focused());
    // Cleared so the Escape case meets an unmodified text.
    c.edit->SetModified(false);
    // The selection set per case decides whether caret keys count as leaving the text.
    SendMessage(c.edit->Handle(), EM_SETSEL, c.selStart, c.selEnd);
    key(c.key, c.shift);
    EXPECT_EQ(grid->Focused(), c.result == Grid);
    EXPECT_EQ(c.edit->Focused(), c.result == Edit);
  }

  // F2 keeps the key in the edit and only drops the selection.
  city->SetFocus();
  SendMessage(city->Handle(), EM_SETSEL, 0, 3);
  // F2 keeps the focus and the text and only clears the selection.
  key(VK_F2);
  EXPECT_TRUE(city->Focused());
  EXPECT_EQ(city->SelLength(), 0);
  EXPECT_EQ(city->Text(), u"臺北市");
}

TEST_F(QxDBEditTest, TabWithGridTabsAndEnterMoveFromAnEditOnAGridToTheGrid) {
  auto* grid = new TStringGrid(form());
  grid->SetParent(form());
  grid->SetBounds(220, 10, 170, 200);
  // The grid is out of the tab order, so a plain Tab cannot land on it.
  grid->SetTabStop(false);
  auto* e = new TqxDBEdit(form());
  e->SetParent(grid);
  e->SetBounds(2, 2, 120, 22);
  show(form());
  struct Case {
    const char* what;
    bool tabs;
    Word key;
    bool toGrid;
  } cases[] = {
      {"Tab with the grid's tabs", true, VK_TAB, true},
      {"Tab without them goes on in the tab order", false, VK_TAB, false},
      {"Enter", false, VK_RETURN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // goTabs is switched per case; Enter goes to the grid either way.
    grid->SetOptions(c.tabs ? grid->Options() + goTabs : grid->Options() - goTabs);
    e->SetFocus();
    ASSERT_TRUE(e->Focused());
    key(c.key);
    EXPECT_EQ(grid->Focused(), c.toGrid);
  }
}

namespace {

// Records what the edit paints itself, through its own text painting.
class TPaintProbeEdit : public TqxDBEdit {
 public:
  explicit TPaintProbeEdit(TComponent* AOwner) : TqxDBEdit(AOwner) {}
  // Forces the edit's own text painting, so PaintText runs and can be recorded.
  bool UseCustomTextPaint() override { return true; }
  void PaintText(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Top, const String& Text,
                 bool NoFill) override {
    Painted.push_back({Text, Left});
    // Delegates after recording, so the edit still draws as usual.
    TqxDBEdit::PaintText(Canvas, Rect, Left, Top, Text, NoFill);
  }
  struct TPaint {
    String Text;
    Integer Left;
  };
  std::vector<TPaint> Painted;
};

}  // namespace

TEST_F(QxDBEditTest, TheWindowStylesFollowBorderWrapReturnsFrameAndAlignment) {
  // A borderless edit turns multiline. Word wrap keeps ES_AUTOHSCROLL at a one-line height of 18
  // and drops it at 90. A frame takes WS_BORDER off, a password character rules out ES_MULTILINE,
  // and right-aligned editing sets WS_EX_RIGHT.
  struct Case {
    const char* Name;
    std::function<void(TqxDBEdit*)> Set;
    Integer Height;
    DWORD On, Off, ExOn, ExOff;
  } cases[] = {
      {"bordered", [](TqxDBEdit*) {}, 24, 0, ES_MULTILINE | ES_WANTRETURN, 0, WS_EX_RIGHT},
      {"borderless", [](TqxDBEdit* e) { e->SetBorderStyle(TBorderStyle::bsNone); }, 24, ES_MULTILINE, 0, 0, 0},
      {"word wrap on one line", [](TqxDBEdit* e) { e->SetWordWrap(true); }, 18,
       ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0, 0},
      {"word wrap on several lines", [](TqxDBEdit* e) { e->SetWordWrap(true); }, 90, ES_MULTILINE | ES_AUTOVSCROLL,
       ES_AUTOHSCROLL, 0, 0},
      {"returns wanted", [](TqxDBEdit* e) { e->SetWantReturns(true); }, 24, ES_WANTRETURN, 0, 0, 0},
      {"framed", [](TqxDBEdit* e) { e->Frame()->SetEnabled(true); }, 24, ES_MULTILINE, WS_BORDER, 0, 0},
      {"framed password on one line",
       [](TqxDBEdit* e) {
         e->Frame()->SetEnabled(true);
         e->SetPasswordChar(u'*');
       },
       18, 0, ES_MULTILINE | WS_BORDER, 0, 0},
      {"right-aligned editing", [](TqxDBEdit* e) { e->SetEditAlignment(TqxEditAlignment::eaRightAlignEditing); },
       24, 0, 0, WS_EX_RIGHT, 0},
  };
  for (const Case& c : cases) {
    TqxDBEdit* e = edit();
    // AutoSize off keeps the case's height.
    e->SetAutoSize(false);
    e->SetHeight(c.Height);
    c.Set(e);
    show(form());
    // Recreated so the window is built from the current settings before its styles are read.
    e->RecreateWnd();
    pump();
    const DWORD style = static_cast<DWORD>(GetWindowLongW(e->Handle(), GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(e->Handle(), GWL_EXSTYLE));
    EXPECT_EQ(style & c.On, c.On) << c.Name;
    EXPECT_EQ(style & c.Off, 0u) << c.Name;
    EXPECT_EQ(ex & c.ExOn, c.ExOn) << c.Name;
    EXPECT_EQ(ex & c.ExOff, 0u) << c.Name;
    // Freed per case, so each case reads a new window.
    e->Free();
  }
}

TEST_F(QxDBEditTest, AnUnfocusedEditPaintsItsFieldAtItsAlignmentAndAFocusedOneLeavesItToTheWindow) {
  TClientDataSet* cds = qxtest::MakeDataSet(form(), {{u"價格", TFieldType::ftFloat}, {u"密碼", TFieldType::ftString, 10}},
                                            {{1234.5, u"abc"}});
  static_cast<TNumericField*>(cds->FieldByName(u"價格"))->SetDisplayFormat(u"#,##0.00");
  TDataSource* s = source(cds);
  auto* price = new TPaintProbeEdit(form());
  price->SetParent(form());
  price->SetBounds(10, 10, 200, 24);
  price->SetDataSource(s);
  price->SetDataField(u"價格");
  auto* secret = new TPaintProbeEdit(form());
  secret->SetParent(form());
  secret->SetBounds(10, 50, 200, 24);
  secret->Frame()->SetEnabled(true);
  secret->SetPasswordChar(u'*');
  secret->SetDataSource(s);
  secret->SetDataField(u"密碼");
  show(form());
  other_->SetFocus();
  pump();
  ASSERT_FALSE(price->Painted.empty());
  EXPECT_EQ(price->Painted.back().Text, u"1,234.50");
  // Unfocused, a number's display text is painted on the right.
  EXPECT_GT(price->Painted.back().Left, price->ClientWidth() / 2) << "a number stands right while unfocused";
  ASSERT_FALSE(secret->Painted.empty()) << "a framed edit paints itself while unfocused";
  // The three characters of abc each show as the password character.
  EXPECT_EQ(secret->Painted.back().Text, u"***") << "one password character per character";

  price->SetFocus();
  pump();
  price->Painted.clear();
  price->Invalidate();
  pump();
  // Focused, custom painting stops and the window draws the editing text.
  EXPECT_TRUE(price->Painted.empty()) << "the window draws its editing text";
  // EM_POSFROMCHAR gives the first character's position, with its x in the low word.
  const Integer first = GET_X_LPARAM(SendMessageW(price->Handle(), EM_POSFROMCHAR, 0, 0));
  EXPECT_LT(first, price->ClientWidth() / 2) << "editing text stands left";
  price->SetEditAlignment(TqxEditAlignment::eaRightAlignEditing);
  // The editing alignment takes effect only with a new window.
  price->RecreateWnd();
  pump();
  const Integer moved = GET_X_LPARAM(SendMessageW(price->Handle(), EM_POSFROMCHAR, 0, 0));
  EXPECT_GT(moved, price->ClientWidth() / 2) << "right-aligned editing";
}

TEST_F(QxDBEditTest, AnUnfocusedFramedEditIsFilledWithItsNonFocusColour) {
  TqxDBEdit* e = edit();
  e->Frame()->SetEnabled(true);
  e->Frame()->SetNonFocusColor(clYellow);
  e->SetColor(clWhite);
  e->SetText(u"x");
  show(form());
  other_->SetFocus();
  pump();
  // Sampled near the right end, away from the x at the left of the text.
  const Integer x = e->ClientWidth() - 6, y = e->ClientHeight() / 2;
  EXPECT_EQ(pixel(e, x, y), ColorToRGB(clYellow));
  e->SetFocus();
  pump();
  EXPECT_EQ(pixel(e, x, y), ColorToRGB(clWhite)) << "once focused the edit's own colour";
}

TEST_F(QxDBEditTest, TheMouseOverAnEditFiresItsOwnEventsOnceAndMayShowTheFocusedFrame) {
  TqxDBEdit* e = edit();
  e->SetColor(clWhite);
  e->Frame()->SetEnabled(true);
  e->Frame()->SetFocusStyle(TqxEditFocusStyle::efsFrameRaised);
  e->Frame()->SetNonFocusStyle(TqxEditFocusStyle::efsFrameSunken);
  // With this flag, the mouse over an unfocused edit shows the focused frame style, raised here.
  e->Frame()->SetMouseEnterSameAsFocus(true);
  TMouseLog log;
  e->OnMouseEnter = TNotifyEvent(&log, &TMouseLog::Enter);
  e->OnMouseLeave = TNotifyEvent(&log, &TMouseLog::Leave);
  show(form());
  other_->SetFocus();
  pump();
  // The frame's outer top-left pixel: shadow when sunken, light when raised.
  const TColor sunken = pixel(e, 0, 0);
  mouseMove(e, {20, 10});
  mouseMove(e, {40, 12});
  // Two moves inside the edit give a single enter.
  EXPECT_EQ(log.Enters, 1) << "the edit's own handler, not the control's as well";
  EXPECT_NE(pixel(e, 0, 0), sunken) << "the focused style while the mouse is over the edit";
  mouseMove(other_, {5, 5});
  pump();
  EXPECT_EQ(log.Leaves, 1);
  // After the leave, the sunken non-focus frame returns.
  EXPECT_EQ(pixel(e, 0, 0), sunken) << "the unfocused style again once it left";
}

TEST_F(QxDBEditTest, AComboThatCannotBeTypedIntoShowsTheThemedButtonFaceHotUnderTheMouse) {
  TSystemProfileGuard profile;
  SetThemeScheme(TThemeScheme::NormalColor);
  // With themes on and major version 6, a combo whose text cannot be typed into paints the
  // push-button face.
  SystemProfile().MajorVersion = 6;
  auto* combo = new TqxDBCustomCombo(form());
  combo->SetParent(form());
  combo->SetBounds(10, 10, 200, 24);
  combo->SetColor(clWhite);
  TqxDBEdit* plain = edit(nullptr, String(), 50);
  show(form());
  other_->SetFocus();
  pump();
  const Integer x = combo->ClientWidth() / 2, y = 3;
  const COLORREF normal = pixel(combo, x, y);
  EXPECT_NE(normal, ColorToRGB(clWhite)) << "the push-button face, not the edit's colour";
  // The combo handles WM_NCPAINT itself and returns 1; the plain edit does not.
  EXPECT_EQ(SendMessageW(combo->Handle(), WM_NCPAINT, 1, 0), 1) << "its border is the button's too";
  EXPECT_NE(SendMessageW(plain->Handle(), WM_NCPAINT, 1, 0), 1);
  mouseMove(combo, {x, 10});
  pump();
  EXPECT_NE(pixel(combo, x, y), normal) << "hot under the mouse";
  mouseMove(other_, {5, 5});
  pump();
  EXPECT_EQ(pixel(combo, x, y), normal);
  // Without the 6.0 profile the edit paints its own colour.
  SystemProfile().MajorVersion = 5;
  combo->Invalidate();
  pump();
  EXPECT_EQ(pixel(combo, x, y), ColorToRGB(clWhite));
  // Cleared by hand, as no guard object holds the theme scheme in this test.
  SetThemeScheme(std::nullopt);
}
