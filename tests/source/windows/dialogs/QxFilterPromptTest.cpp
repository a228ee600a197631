// The title menu's two prompts: what they answer on OK and Cancel, a value
// that does not suit the field refused with the form left open, the date
// pickers that stand in for the edits of date fields, and the layout.
#include <gtest/gtest.h>

#include "platform/core/DateUtils.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/source/windows/dialogs/QxTitleMenuSupport.h"

namespace {

// Each prompt runs modally inside qxInputFilterValue or qxInputFilterRange. A test therefore
// queues the steps that drive it with whenIdle before the call, and checks what those steps saw
// after the call returns. owner is where open() looks for the form.
class QxFilterPrompt : public QxTitleMenuFixture {
 protected:
  void SetUp() override {
    QxTitleMenuFixture::SetUp();
    kinds();
    // A fresh form per test, so while a prompt is open, ComponentCount counts only that prompt.
    owner = newForm(100, 100);
  }
  // The prompt of class T that owner holds while it is open.
  template <class T>
  T* open() {
    for (Integer i = 0; i < owner->ComponentCount(); ++i)
      if (auto* f = DynCast<T>(owner->Components(i))) return f;
    ADD_FAILURE() << "no prompt open";
    return nullptr;
  }
  TField* field(const char16_t* Name) { return cds->FieldByName(Name); }
  // The right and bottom edges of a control.
  static Integer right(TControl* c) { return c->Left() + c->Width(); }
  static Integer bottom(TControl* c) { return c->Top() + c->Height(); }

  TForm* owner = nullptr;
};

TEST_F(QxFilterPrompt, OkAnswersTheTypedValueAndCancelChangesNothing) {
  // The prefill shows in the edit; the call writes value only on OK.
  String value = u"客";
  String seen;
  whenIdle({[&] {
    auto* f = open<TqxInputStringForm>();
    seen = f->Caption() + u"|" + f->FilterLabel->Caption() + u"|" + f->filtervalue->Text();
    EXPECT_EQ(f->ActiveControl(), f->filtervalue);
    // VK_END puts the caret after the prefill, so the typed text is appended: 客 followed by 戶1
    // gives 客戶1.
    key(VK_END);
    type(u"戶1");
    // OKBtnpressed is still false before any press.
    EXPECT_FALSE(f->OKBtnpressed);
    click(f->OKBtn);
  }});
  // The arguments are the owner, the field, the label shown beside the value, and the value in and
  // out; the caption stays Custom Filter.
  EXPECT_TRUE(qxInputFilterValue(owner, field(u"NAME"), u"starts with", value));
  EXPECT_EQ(seen, u"Custom Filter|starts with|客");
  EXPECT_EQ(value, u"客戶1");
  whenIdle({[&] {
    type(u"x");
    click(open<TqxInputStringForm>()->CancelBtn);
  }});
  // Cancel answers false and leaves value as it was, although x was typed.
  EXPECT_FALSE(qxInputFilterValue(owner, field(u"NAME"), u"starts with", value));
  EXPECT_EQ(value, u"客戶1");
  // The prompt is freed when the call returns, so owner holds no component.
  EXPECT_EQ(owner->ComponentCount(), 0) << "the prompt is freed";
}

TEST_F(QxFilterPrompt, AValueThatDoesNotSuitTheFieldKeepsThePromptOpen) {
  struct {
    const char16_t* Field;
    const char16_t *Bad, *Good;
  } const cases[] = {{u"QTY", u"12a", u"12"}, {u"PRICE", u"1.2.3", u"1.25"}, {u"NOTE", nullptr, u"任何文字"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Field));
    const Integer boxes = errorBoxes();
    String value;
    bool stayedOpen = false;
    std::vector<std::function<void()>> steps;
    // Steps run one per idle turn, so the refused press comes before the step that reads the form.
    if (c.Bad)
      steps.push_back([&] {
        type(c.Bad);
        click(open<TqxInputStringForm>()->OKBtn);
      });
    steps.push_back([&] {
      auto* f = open<TqxInputStringForm>();
      // Still visible after the refused OK: the error closes neither the form nor the call.
      stayedOpen = f->Visible();
      // OKBtnpressed stays true after a refused press, and is false when the good value is the
      // first one tried.
      EXPECT_EQ(f->OKBtnpressed, c.Bad != nullptr) << "OK was pressed";
      f->filtervalue->SetText(c.Good);
      click(f->OKBtn);
    });
    whenIdle(steps);
    EXPECT_TRUE(qxInputFilterValue(owner, field(c.Field), u"equals", value));
    EXPECT_EQ(value, c.Good);
    EXPECT_TRUE(stayedOpen);
    // One error box per refused value, and none for NOTE.
    EXPECT_EQ(errorBoxes(), boxes + (c.Bad ? 1 : 0)) << "the conversion error is shown once";
  }
  // Both values of a range are checked.
  String low = u"1", high = u"x";
  bool refused = false;
  whenIdle({[&] { click(open<TqxInputTwoStringForm>()->OKBtn); },
            [&] {
              auto* f = open<TqxInputTwoStringForm>();
              refused = f->Visible();
              click(f->CancelBtn);
            }});
  EXPECT_FALSE(qxInputFilterRange(owner, field(u"QTY"), u"數量 between", u"Smallest", u"Largest", low, high));
  EXPECT_TRUE(refused);
  EXPECT_EQ(high, u"x");
}

TEST_F(QxFilterPrompt, TheRangePromptLabelsItsTwoValues) {
  // high is empty, so the second edit opens empty and the last text seen is "2/".
  String low = u"2", high;
  Integer ideograph = 0, latinWidth = 0, labelWidth = 0;
  std::vector<String> seen;
  whenIdle({[&] {
    auto* f = open<TqxInputTwoStringForm>();
    for (TControl* c : std::initializer_list<TControl*>{f->FieldLabel, f->FilterLabel, f->FilterLabel2})
      seen.push_back(static_cast<TLabel*>(c)->Caption());
    seen.push_back(f->filtervalue->Text() + u"/" + f->filterValue2->Text());
    // A bitmap canvas set to the label's font measures how wide the caption should be.
    TBitmap b;
    b.Canvas()->Font()->Assign(f->FieldLabel->Font());
    ideograph = b.Canvas()->TextWidth(u"數");
    latinWidth = b.Canvas()->TextWidth(u" between");
    labelWidth = f->FieldLabel->Width();
    // The negative font Height is the em in pixels, which is the width each ideograph is expected
    // to take.
    EXPECT_EQ(ideograph, -f->FieldLabel->Font()->Height()) << "an ideograph takes a full em, no fallback box";
    EXPECT_EQ(f->OKBtn->TabOrder(), 2);
    EXPECT_EQ(f->CancelBtn->TabOrder(), 3);
    // A QTY range uses the text edits, not the date picker.
    EXPECT_FALSE(f->FilterDateEdit->Visible());
    // TAB moves from low's edit to high's, where 5 is typed.
    key(VK_TAB);
    type(u"5");
    click(f->OKBtn);
  }});
  EXPECT_TRUE(qxInputFilterRange(owner, field(u"QTY"), u"數量 between", u"Smallest", u"Largest", low, high));
  const std::vector<String> expected{u"數量 between", u"Smallest", u"Largest", u"2/"};
  EXPECT_EQ(seen, expected);
  // The caption has two ideographs before " between", so the sum checks the whole caption was laid
  // out in the measured face.
  EXPECT_EQ(labelWidth, 2 * ideograph + latinWidth) << "the field's label is drawn in the CJK face";
  EXPECT_EQ(low + u"-" + high, u"2-5");
}

TEST_F(QxFilterPrompt, DateFieldsAreTypedInDatePickers) {
  struct {
    const char16_t* Field;
    const char16_t* Prefill;
    TDateTime Shown;
    bool DateOnly;
  } const cases[] = {
      {u"OPENED", u"2012/10/15", EncodeDate(2012, 10, 15), true},
      {u"OPENED", u"no date", 0, true},
      {u"STAMP", u"2012/10/15", EncodeDate(2012, 10, 15), false},
      {u"STAMP", u"2012/10/15 14:30:00", EncodeDate(2012, 10, 15) + EncodeTime(14, 30, 0, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Field) + " " + StringToUtf8(c.Prefill));
    String value = c.Prefill;
    String answer;
    whenIdle({[&] {
      auto* f = open<TqxInputStringForm>();
      EXPECT_FALSE(f->filtervalue->Visible());
      EXPECT_TRUE(f->FilterDateEdit->Visible());
      // The picker takes the hidden edit's top, its width and its tab slot 0.
      EXPECT_EQ(f->FilterDateEdit->Top(), f->filtervalue->Top());
      EXPECT_EQ(f->FilterDateEdit->Width(), f->filtervalue->Width());
      EXPECT_EQ(f->FilterDateEdit->TabOrder(), 0);
      EXPECT_EQ(f->OKBtn->TabOrder(), 1);
      EXPECT_EQ(f->FilterDateEdit->DateTime(), c.Shown);
      EXPECT_EQ(f->FilterDateEdit->IsDateKind(), c.DateOnly);
      EXPECT_EQ(f->FilterDateEdit->Epoch(), 1950);
      // 2013/1/31, plus 9:05 for the date-time field, is what the call should answer.
      f->FilterDateEdit->SetDateTime(EncodeDate(2013, 1, 31) + (c.DateOnly ? 0 : EncodeTime(9, 5, 0, 0)));
      answer = f->FilterDateEdit->Text();
      click(f->OKBtn);
    }});
    EXPECT_TRUE(qxInputFilterValue(owner, field(c.Field), u"equals", value));
    // The answer is the picker's own text, which StrToDateTime then reads back to the same moment.
    EXPECT_EQ(value, answer) << "the picker's text";
    EXPECT_EQ(StrToDateTime(value), EncodeDate(2013, 1, 31) + (c.DateOnly ? 0 : EncodeTime(9, 5, 0, 0)));
  }
  // A date range with low prefilled and high empty; date pickers replace both edits.
  String low = u"2012/10/1", high;
  std::vector<String> labels;
  whenIdle({[&] {
    auto* f = open<TqxInputTwoStringForm>();
    labels = {f->FilterLabel->Caption(), f->FilterLabel2->Caption()};
    EXPECT_EQ(f->FilterDateEdit->DateTime(), EncodeDate(2012, 10, 1));
    EXPECT_EQ(f->FilterDateEdit2->DateTime(), 0) << "an empty value leaves the picker empty";
    EXPECT_EQ(f->FilterDateEdit2->Top(), f->filterValue2->Top());
    EXPECT_EQ(f->FilterDateEdit2->TabOrder(), 1);
    EXPECT_EQ(f->OKBtn->TabOrder(), 2);
    f->FilterDateEdit2->SetDateTime(EncodeDate(2012, 10, 31));
    click(f->OKBtn);
  }});
  EXPECT_TRUE(qxInputFilterRange(owner, field(u"OPENED"), u"開戶日 between", u"Smallest", u"Largest", low, high));
  // A date range labels its values Oldest and Newest instead of the captions passed in.
  EXPECT_EQ(labels, (std::vector<String>{u"Oldest", u"Newest"}));
  EXPECT_EQ(low + u"-" + high, u"2012/10/1-2012/10/31");
}

TEST_F(QxFilterPrompt, TheValueSitsBesideItsLabelAndTheButtonsBelowIt) {
  // Three captions of growing length check each rule against a different label width. The rules
  // are 8 between label and value, 6 from the value to the right edge, and 12 below the value to
  // the buttons, which sit 8 from the edge and 8 apart.
  for (const char16_t* caption : {u"equals", u"does not start with", u"客戶名稱 is after the date given here"}) {
    SCOPED_TRACE(StringToUtf8(caption));
    String value;
    whenIdle({[&] {
      auto* f = open<TqxInputStringForm>();
      EXPECT_EQ(f->filtervalue->Left(), right(f->FilterLabel) + 8);
      EXPECT_EQ(f->ClientWidth(), right(f->filtervalue) + 6);
      EXPECT_EQ(f->CancelBtn->Top(), bottom(f->filtervalue) + 12);
      EXPECT_EQ(f->OKBtn->Top(), f->CancelBtn->Top());
      EXPECT_EQ(right(f->CancelBtn), f->ClientWidth() - 8);
      EXPECT_EQ(right(f->OKBtn), f->CancelBtn->Left() - 8);
      EXPECT_TRUE(f->OKBtn->Visible() && f->CancelBtn->Visible());
      EXPECT_EQ(f->OKBtn->TabOrder(), 1);
      EXPECT_EQ(f->CancelBtn->TabOrder(), 2);
      click(f->CancelBtn);
    }});
    // Only the layout is checked here, not the answer.
    qxInputFilterValue(owner, field(u"NAME"), caption, value);
  }
  String low, high;
  whenIdle({[&] {
    auto* f = open<TqxInputTwoStringForm>();
    // STAMP is a date-time field, so the pickers are measured rather than the edits.
    EXPECT_EQ(f->FilterDateEdit2->Left(), right(f->FilterLabel) + 8);
    EXPECT_EQ(f->FilterDateEdit->Left(), f->FilterDateEdit2->Left());
    EXPECT_EQ(f->CancelBtn->Top(), bottom(f->FilterDateEdit2) + 12);
    // Even a long caption must fit within the client width.
    EXPECT_GE(f->ClientWidth(), right(f->FieldLabel)) << "the field's label is not cut";
    click(f->CancelBtn);
  }});
  qxInputFilterRange(owner, field(u"STAMP"), u"時間 between, a long caption for a narrow prompt", u"Smallest",
                     u"Largest", low, high);
}

}  // namespace
