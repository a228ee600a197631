// The record view dialog: its settings, the warnings, the control it
// chooses per field, borrowed controls and their return however the form
// goes, the keys and the closing rules.
#include <gtest/gtest.h>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/dbctrls/DBCtrls.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "tests/source/windows/dialogs/QxRecordViewSupport.h"

namespace {

using RVO = TqxRecordViewOption;
using OKO = TqxRecordViewOKCancelOption;

// A rich edit of the data-aware kind as the record view finds it by name.
class TqxDBRichEdit : public TCustomEdit {
  // Gives the class run-time class info, so ClassName, RegisterClass and UnRegisterClass work on
  // it.
  DECLARE_CLASS(TqxDBRichEdit, TCustomEdit)
 public:
  explicit TqxDBRichEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  // This is set through the published DataSource property. The rich-text test reads it directly to
  // see which source the dialog bound.
  TDataSource* Source = nullptr;
  String Field;
  TDataSource* GetSource() const { return Source; }
  void SetSource(TDataSource* V) { Source = V; }
  String GetField() const { return Field; }
  void SetField(String V) { Field = V; }
};
// Publishes DataSource and DataField, so access to those properties by name reaches Source and
// Field.
void PublishRichEdit(TClassInfo& ci) {
  TClassBuilder<TqxDBRichEdit> b(ci);
  b.Property(u"DataSource", &TqxDBRichEdit::GetSource, &TqxDBRichEdit::SetSource);
  b.Property(u"DataField", &TqxDBRichEdit::GetField, &TqxDBRichEdit::SetField);
}
// Ties PublishRichEdit to the class info, so the two properties exist once the class is known.
IMPLEMENT_CLASS_WITH(TqxDBRichEdit, TCustomEdit, PublishRichEdit)

using RecordView = QxRecordViewFixture;

TEST_F(RecordView, StartsWithItsPublishedDefaults) {
  auto* d = new TqxRecordViewDialog(form);
  // The whole default option set is compared as one integer, so any change to a default option
  // changes this value.
  EXPECT_EQ(d->Options.ToInt(), 0x2E38u);
  EXPECT_EQ(d->OKCancelOptions,
            (TqxRecordViewOKCancelOptions{OKO::rvokShowOKCancel, OKO::rvokAutoPostRec, OKO::rvokAutoCancelRec}));
  EXPECT_EQ(d->Caption, u"Record View");
  EXPECT_EQ(static_cast<unsigned>(d->ReadOnlyColor), 0xFF000013u);
  EXPECT_EQ(d->NavigatorButtons.ToInt(), 0x3FFFu);
  EXPECT_TRUE(d->NavigatorFlat);
  EXPECT_EQ(d->LinesPerMemoControl, 2);
  EXPECT_EQ(d->FixedEditWidthConst, 20);
  EXPECT_EQ(d->FormPosition()->Width(), 0);
  EXPECT_EQ(d->Margin()->LeftOffset(), 5);
  EXPECT_EQ(d->EditSpacing()->VerticalView()->BetweenRow(), 2);
  EXPECT_TRUE(d->ControlInfoInDataset);
  EXPECT_TRUE(d->PictureMaskFromDataSet);
  // Setting the visible buttons to qxNavigationStyles reads back as an empty set.
  d->SetNavigatorVisibleButtons(qxNavigationStyles);
  EXPECT_TRUE(d->NavigatorVisibleButtons().Empty());
}

TEST_F(RecordView, ALayoutPlacesTheDialogWithItsSpacingAndMargin) {
  kinds();
  auto* owner = newForm();
  // Nested settings stream as dotted paths, such as EditSpacing.VerticalView.BetweenRow.
  ReadLayout(owner,
             "object F: TForm\n"
             "  object RecordView1: TqxRecordViewDialog\n"
             "    Caption = '客戶資料'\n"
             "    Style = rvsHorizontal\n"
             "    Options = [rvoModalForm, rvoEnterToTab]\n"
             "    EditSpacing.VerticalView.BetweenRow = 9\n"
             "    Margin.LeftOffset = 12\n"
             "    FormPosition.Width = 300\n"
             "  end\n"
             "end\n",
             u"test");
  auto* d = DynCast<TqxRecordViewDialog>(owner->FindComponent(u"RecordView1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Caption, u"客戶資料");
  EXPECT_EQ(d->Style, TqxRecordViewStyle::rvsHorizontal);
  EXPECT_EQ(d->Options, (TqxRecordViewOptions{RVO::rvoModalForm, RVO::rvoEnterToTab}));
  EXPECT_EQ(d->EditSpacing()->VerticalView()->BetweenRow(), 9);
  EXPECT_EQ(d->Margin()->LeftOffset(), 12);
  EXPECT_EQ(d->FormPosition()->Width(), 300);
  // The dialog's class can be found by name.
  EXPECT_NE(GetClass(u"TqxRecordViewDialog"), nullptr);
}

TEST_F(RecordView, WithoutAnActiveDataSetItWarnsAndAnswersFalse) {
  const struct {
    bool Source, DataSet, Active;
    const char16_t* Message;
  } cases[] = {
      {false, false, false, u"DataSource or DataSource.DataSet not defined."},
      {true, false, false, u"DataSource or DataSource.DataSet not defined."},
      {true, true, false, u"DataSet must be active."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Message));
    kinds();
    // Closing happens before detaching, so each case removes exactly one of active, data set and
    // source.
    if (!c.Active) cds->Close();
    if (!c.DataSet) source->SetDataSet(nullptr);
    auto* d = dialog();
    if (!c.Source) d->SetDataSource(nullptr);
    // The log length is taken first, so exactly one new warning can be counted.
    const std::size_t before = dialogLog().size();
    EXPECT_FALSE(d->Execute());
    ASSERT_EQ(dialogLog().size(), before + 1);
    EXPECT_EQ(dialogLog().back().Text, c.Message);
    // No form is made when the check fails.
    EXPECT_EQ(d->Form(), nullptr);
  }
}

TEST_F(RecordView, ChoosesAControlPerField) {
  const struct {
    const char16_t* Field;
    TqxRecordViewOptions Remove;
    const char16_t* Class;
  } cases[] = {
      {u"NAME", {}, u"TqxDBEdit"},
      {u"PAID", {}, u"TqxDBCheckBox"},
      {u"PAID", {RVO::rvoUseCustomControls}, u"TqxDBEdit"},
      {u"OPENED", {}, u"TqxDBDateTimePicker"},
      {u"OPENED", {RVO::rvoUseDateTimePicker}, u"TqxDBEdit"},
      {u"AMOUNT", {}, u"TqxDBEdit"},
      {u"NOTES", {}, u"TqxDBEditMemo"},
      {u"PHOTO", {}, u"TDBImage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.Field) + u" " + c.Class));
    kinds();
    auto* d = dialog({}, c.Remove);
    // "PAID;CheckBox;Y;N" names the field, the control kind, and the checked and unchecked values.
    // It only takes effect while rvoUseCustomControls is set.
    d->ControlType()->Add(u"PAID;CheckBox;Y;N");
    run(d, {[&](TqxRecordViewForm* f) {
          TControl* control = controlOf(d, c.Field);
          ASSERT_NE(control, nullptr);
          EXPECT_EQ(control->ClassName(), c.Class);
          EXPECT_EQ(control->Parent(), f->ScrollBox);
          EXPECT_EQ(labelOf(d, c.Field)->Parent(), f->ScrollBox);
          if (auto* box = DynCast<TqxDBCheckBox>(control)) {
            EXPECT_EQ(box->ValueChecked(), u"Y");
            EXPECT_EQ(box->ValueUnchecked(), u"N");
            EXPECT_EQ(box->Width(), 17);
            EXPECT_EQ(box->Caption(), u"");
            EXPECT_EQ(static_cast<TControl*>(box->LabelControl()), labelOf(d, c.Field));
            // The first record's PAID is "Y", so the box starts checked.
            EXPECT_TRUE(box->Checked());
          }
          click(d->CancelBtn);
        }});
    // kinds() makes a new data set on each pass, so the old one is freed here.
    cds->Free();
  }
}

TEST_F(RecordView, ARichTextFieldGetsTheRegisteredRichEditOrKeepsItsLabel) {
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    // The class is registered only on the second pass, so the first pass shows the case where no
    // rich edit is known.
    if (registered) RegisterClass(TqxDBRichEdit::StaticClass());
    cds = qxtest::MakeDataSet(form, {{u"ID", TFieldType::ftInteger}, {u"BODY", TFieldType::ftMemo}},
                              {{Variant(1), Variant(u"{\\rtf1 富文本}")}});
    source->SetDataSet(cds);
    auto* d = dialog();
    run(d, {[&](TqxRecordViewForm* f) {
          TControl* rich = controlOf(d, u"BODY");
          if (registered) {
            ASSERT_NE(rich, nullptr);
            EXPECT_EQ(rich->ClassName(), u"TqxDBRichEdit");
            EXPECT_EQ(static_cast<TqxDBRichEdit*>(rich)->Source, source);
          } else {
            EXPECT_EQ(rich, nullptr);
            bool labelShown = false;
            for (Integer i = 0; i < f->ScrollBox->ControlCount(); ++i)
              if (auto* l = DynCast<TLabel>(f->ScrollBox->Controls(i)); l && l->Caption() == u"BODY") labelShown = true;
            EXPECT_TRUE(labelShown);
          }
          click(d->CancelBtn);
        }});
    cds->Free();
  }
  // Unregistering keeps other tests from finding the class.
  UnRegisterClass(TqxDBRichEdit::StaticClass());
}

// The Selected line's flag says which rows are read-only; a read-only
// field keeps its row (coloured) when its line says "F".
TEST_F(RecordView, ReadOnlyRowsAreColouredOutOfTheTabOrderOrHidden) {
  kinds();
  // CITY is read-only in the data set itself, while its Selected line says "F".
  cds->FieldByName(u"CITY")->SetReadOnly(true);
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    auto* d = dialog(hide ? TqxRecordViewOptions{RVO::rvoHideReadOnly} : TqxRecordViewOptions{});
    // The fourth column is the flag. NAME's "F" keeps it editable, coloured normally and in the
    // tab order.
    d->Selected()->Add(u"NAME\t20\t名稱\tF");
    d->Selected()->Add(u"AMOUNT\t10\t金額\tT");
    d->Selected()->Add(u"CITY\t10\t城市\tF");
    run(d, {[&](TqxRecordViewForm*) {
          auto* name = DynCast<TWinControl>(controlOf(d, u"NAME"));
          ASSERT_NE(name, nullptr);
          EXPECT_NE(name->Color(), d->ReadOnlyColor);
          EXPECT_TRUE(name->TabStop());
          for (const char16_t* field : {u"AMOUNT", u"CITY"}) {
            SCOPED_TRACE(StringToUtf8(field));
            auto* c = DynCast<TWinControl>(controlOf(d, field));
            // Under rvoHideReadOnly only AMOUNT, marked "T", loses its row. CITY, read-only in the
            // data set, stays coloured and out of the tab order.
            if (hide && String(field) == u"AMOUNT") {
              EXPECT_EQ(c, nullptr);
              continue;
            }
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Color(), d->ReadOnlyColor);
            EXPECT_FALSE(c->TabStop());
          }
          // This gives three rows, or two when AMOUNT is hidden.
          EXPECT_EQ(d->Controls().size(), hide ? 2u : 3u);
          click(d->CancelBtn);
        }});
  }
}

TEST_F(RecordView, ABadSelectedWidthRaisesBeforeAnyFormShows) {
  kinds();
  auto* d = dialog();
  // A non-numeric width makes Execute raise EConvertError before any form is made.
  d->Selected()->Add(u"NAME\twide\t名稱");
  EXPECT_THROW(d->Execute(), EConvertError);
  EXPECT_EQ(d->Form(), nullptr);
}

// Hooks of the create-control events, as plain functions.
struct CreateHooks : TObject {
  std::vector<String> after;
  std::vector<TqxEditFrame*> frames;
  // Refusing AMOUNT means it gets neither a label nor a control.
  void Before(TForm*, TField* Field, bool& Accept) { Accept = Field->FieldName() != u"AMOUNT"; }
  void After(TForm*, TField* Field, TControl* Control) {
    // Records "field:class" in creation order, for labels and controls alike.
    after.push_back(Field->FieldName() + u":" + Control->ClassName());
  }
  // Collects the frame passed for each edit control.
  void Effects(TForm*, TField*, TControl*, TqxEditFrame* Frame, TqxButtonEffects*) { frames.push_back(Frame); }
};

TEST_F(RecordView, TheCreateEventsRefuseAFieldAndSeeEveryLabelAndControl) {
  kinds();
  auto* d = dialog();
  CreateHooks hooks;
  d->OnBeforeCreateControl = TqxOnBeforeCreateControlEvent(&hooks, &CreateHooks::Before);
  d->OnAfterCreateControl = TqxOnAfterCreateControlEvent(&hooks, &CreateHooks::After);
  d->OnSetControlEffects = TqxOnSetControlEffectsEvent(&hooks, &CreateHooks::Effects);
  // Enabling the dialog's frame makes each edit get a frame. The check below shows it is a
  // separate object from the dialog's.
  d->EditFrame()->SetEnabled(true);
  d->Selected()->Add(u"NAME\t20\t名稱");
  d->Selected()->Add(u"AMOUNT\t10\t金額");
  d->Selected()->Add(u"NOTES\t30\t備註");
  run(d, {[&](TqxRecordViewForm*) {
        EXPECT_EQ(controlOf(d, u"AMOUNT"), nullptr);
        auto* name = DynCast<TqxDBEdit>(controlOf(d, u"NAME"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->Frame()->Enabled()) << "a copy of the dialog's frame";
        EXPECT_NE(name->Frame(), d->EditFrame());
        click(d->CancelBtn);
      }});
  // For each accepted field the label is created before its control. AMOUNT appears nowhere.
  EXPECT_EQ(hooks.after,
            (std::vector<String>{u"NAME:TLabel", u"NAME:TqxDBEdit", u"NOTES:TLabel", u"NOTES:TqxDBEditMemo"}));
  // Only NAME and NOTES reach the effects event; their labels do not.
  ASSERT_EQ(hooks.frames.size(), 2u);
  EXPECT_NE(hooks.frames[0], nullptr);
}

TEST_F(RecordView, EditsTakeTheFieldsLengthAndPictureMaskAndMemosLoseEnterUnderEnterToTab) {
  kinds();
  auto* d = dialog({RVO::rvoEnterToTab});
  // The mask line gives the field, the mask and two flags. Only CITY gets a mask; NAME's stays
  // empty.
  d->PictureMasks()->Add(u"CITY\t###\tF\tT");
  run(d, {[&](TqxRecordViewForm*) {
        auto* name = DynCast<TqxDBEdit>(controlOf(d, u"NAME"));
        auto* city = DynCast<TqxDBEdit>(controlOf(d, u"CITY"));
        auto* notes = DynCast<TqxDBEditMemo>(controlOf(d, u"NOTES"));
        ASSERT_TRUE(name && city && notes);
        // MaxLength comes from the field's size of 20.
        EXPECT_EQ(name->MaxLength(), 20);
        EXPECT_EQ(city->Picture()->PictureMask(), u"###");
        EXPECT_EQ(name->Picture()->PictureMask(), u"");
        // Under rvoEnterToTab the memo does not keep Enter, so Enter moves focus.
        EXPECT_FALSE(notes->WantReturns());
        click(d->CancelBtn);
      }});
}

TEST_F(RecordView, AnExternalNavigatorIsLentToTheFormAndGivenBackHidden) {
  kinds();
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* nav = new TqxDBNavigator(form);
  nav->SetParent(panel);
  show(form);
  auto* d = dialog();
  d->SetNavigator(nav);
  // Handing the navigator to the dialog hides it at once.
  EXPECT_FALSE(nav->Visible());
  run(d, {[&](TqxRecordViewForm* f) {
        EXPECT_EQ(f->Navigator, nav);
        EXPECT_EQ(nav->Parent(), f->NavigatorPanel);
        EXPECT_TRUE(nav->Visible());
        EXPECT_EQ(nav->DataSource(), source);
        click(d->CancelBtn);
      }});
  // After the run the navigator is back on its panel and hidden again.
  EXPECT_EQ(nav->Parent(), panel);
  EXPECT_FALSE(nav->Visible());
  nav->Free();
  // Freeing the navigator clears the dialog's reference to it.
  EXPECT_EQ(d->Navigator(), nullptr);
}

// ---- Borrowed controls ----------------------------------------------------------------------------

TEST_F(RecordView, ABorrowedControlGoesBackHoweverTheFormGoes) {
  // The three ways a borrowed control must still go home: the form closes, the dialog is freed, or
  // the form is freed.
  enum class Way { Closed, DialogFreed, FormFreed };
  for (Way way : {Way::Closed, Way::DialogFreed, Way::FormFreed}) {
    SCOPED_TRACE(static_cast<int>(way));
    kinds();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(300, 10, 200, 100);
    auto* edit = new TqxDBEdit(form);
    edit->SetName(u"CityEdit");
    edit->SetParent(panel);
    // These bounds, (7, 9, 55, 21), are the rect (7, 9, 62, 30) checked after the return.
    edit->SetBounds(7, 9, 55, 21);
    edit->Hide();
    show(form);
    auto* d = dialog({}, {RVO::rvoModalForm});
    // "CustomEdit" borrows the component named CityEdit for the CITY field, rebinding its
    // DataField.
    d->ControlType()->Add(u"CITY;CustomEdit;CityEdit");
    // Without rvoModalForm, Execute answers true and leaves the form open, so the test acts on it
    // directly.
    EXPECT_TRUE(d->Execute());
    TqxRecordViewForm* f = d->Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(edit->Parent(), f->ScrollBox);
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->DataField(), u"CITY");
    EXPECT_EQ(controlOf(d, u"CITY"), edit);
    ASSERT_EQ(d->BorrowedControls().size(), 1u);
    switch (way) {
      case Way::Closed:
        click(d->CancelBtn);
        // Pumping lets the form finish closing before the dialog's Form() is checked.
        pump();
        EXPECT_EQ(d->Form(), nullptr);
        break;
      case Way::DialogFreed: d->Free(); break;
      case Way::FormFreed:
        f->Free();
        EXPECT_EQ(d->Form(), nullptr);
        break;
    }
    EXPECT_EQ(edit->Parent(), panel);
    // The edit gets back its old parent, its bounds and its hidden state, whichever way the form
    // went.
    EXPECT_EQ(edit->BoundsRect(), TRect(7, 9, 62, 30));
    EXPECT_FALSE(edit->Visible());
    // After DialogFreed, d is gone and cannot be asked.
    if (way != Way::DialogFreed) {
      EXPECT_TRUE(d->BorrowedControls().empty());
    }
    edit->Free();
    panel->Free();
    cds->Free();
  }
}

TEST_F(RecordView, AControlBorrowedFromAGridGetsItsLookBack) {
  kinds();
  auto* grid = makeGrid(300, 200);
  auto* edit = new TqxDBEdit(form);
  edit->SetName(u"NameEdit");
  edit->SetParent(grid);
  edit->SetBounds(1, 2, 80, 18);
  // The edit looks flat on the grid. While borrowed it is Ctl3D, and afterwards it is flat again
  // with its bounds unchanged.
  edit->SetCtl3D(false);
  show(form);
  const TRect before = edit->BoundsRect();
  auto* d = dialog();
  d->ControlType()->Add(u"NAME;CustomEdit;NameEdit");
  run(d, {[&](TqxRecordViewForm* f) {
        EXPECT_EQ(edit->Parent(), f->ScrollBox);
        EXPECT_TRUE(edit->Ctl3D());
        click(d->CancelBtn);
      }});
  EXPECT_EQ(edit->Parent(), grid);
  EXPECT_FALSE(edit->Ctl3D());
  EXPECT_EQ(edit->BoundsRect(), before);
}

TEST_F(RecordView, ABorrowedControlFreedByItsFormIsForgotten) {
  kinds();
  auto* other = newForm();
  auto* edit = new TqxDBEdit(other);
  edit->SetName(u"CityEdit");
  edit->SetParent(other);
  // The dialog shares its owner with the borrowed edit.
  auto* d = new TqxRecordViewDialog(other);
  d->SetDataSource(source);
  d->Options = d->Options - TqxRecordViewOptions{RVO::rvoModalForm};
  d->ControlType()->Add(u"CITY;CustomEdit;CityEdit");
  EXPECT_TRUE(d->Execute());
  ASSERT_EQ(d->BorrowedControls().size(), 1u);
  // Freeing the edit while it is borrowed removes it from BorrowedControls, and the form can still
  // close.
  edit->Free();
  EXPECT_TRUE(d->BorrowedControls().empty());
  TqxRecordViewForm* f = d->Form();
  ASSERT_NE(f, nullptr);
  f->Close();
  pump();
  EXPECT_EQ(d->Form(), nullptr);
}

// ---- Non-modal runs ----------------------------------------------------------------------------------

TEST_F(RecordView, ANonModalFormIsBroughtForwardAndFreesItselfWhenClosed) {
  kinds();
  auto* d = dialog({}, {RVO::rvoModalForm});
  // A non-modal Execute answers true with the form shown and its ModalResult at mrCancel.
  EXPECT_TRUE(d->Execute());
  TqxRecordViewForm* f = d->Form();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->ModalResult(), mrCancel);
  // A second Execute while the form is open answers false and keeps the same form.
  EXPECT_FALSE(d->Execute());
  EXPECT_EQ(d->Form(), f);
  bool freed = false;
  struct Watch : TComponent {
    bool* Flag;
    Watch(TComponent* o, bool* flag) : TComponent(o), Flag(flag) {}
    // FreeNotification delivers opRemove when f is freed. Ignoring c == this keeps the watch's own
    // removal from setting the flag.
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == TOperation::opRemove && c != this) *Flag = true;
    }
  };
  auto* watch = new Watch(form, &freed);
  f->FreeNotification(watch);
  // OK closes the form, and pumping lets its self-free run.
  click(d->OKBtn);
  pump();
  EXPECT_TRUE(freed);
  EXPECT_EQ(d->Form(), nullptr);
  watch->Free();
}

// ---- Closing -----------------------------------------------------------------------------------------

TEST_F(RecordView, TheCloseRules) {
  // The rows read as follows. The close box asks to save only when there is an edit: Yes posts, No
  // cancels. Without rvoCloseIsCancel the close box posts unasked. Without rvoConfirmCancel it
  // cancels unasked. Cancel with an edit asks. OK posts unasked.
  enum How { CloseBox, Escape, CancelButton, OkButton };
  const struct {
    How how;
    TqxRecordViewOptions Remove;
    bool Edit;             // a value typed into NAME first
    Integer Answer;        // the answer to the save question (0: no question expected)
    bool Result;           // Execute's answer
    const char16_t* Name;  // NAME afterwards
  } cases[] = {
      {CloseBox, {}, false, 0, false, u"王小明"},
      {CloseBox, {}, true, mrYes, true, u"王小明改"},
      {CloseBox, {}, true, mrNo, false, u"王小明"},
      {CloseBox, {RVO::rvoCloseIsCancel}, true, 0, true, u"王小明改"},
      {CloseBox, {RVO::rvoConfirmCancel}, true, 0, false, u"王小明"},
      {CancelButton, {}, true, mrYes, true, u"王小明改"},
      {CancelButton, {}, false, 0, false, u"王小明"},
      {OkButton, {}, true, 0, true, u"王小明改"},
      {Escape, {}, false, 0, false, u"王小明"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how << " edit " << c.Edit << " answer " << c.Answer);
    kinds();
    auto* d = dialog({}, c.Remove);
    const std::size_t before = dialogLog().size();
    // The queued answer replies to the save question; a zero Answer queues nothing.
    if (c.Answer) answerNext(c.Answer);
    // The first step focuses NAME and, for editing cases, appends "改" at its end. The second
    // closes the form the case's way.
    const bool result = run(d, {[&](TqxRecordViewForm*) {
                                  auto* name = DynCast<TqxDBEdit>(controlOf(d, u"NAME"));
                                  click(name);
                                  if (c.Edit) {
                                    key(VK_END);
                                    imeCommit(u"改");
                                  }
                                },
                                [&](TqxRecordViewForm* f) {
                                  switch (c.how) {
                                    case CloseBox: PostMessageW(f->Handle(), WM_CLOSE, 0, 0); break;
                                    case Escape: key(VK_ESCAPE); break;
                                    case CancelButton: click(d->CancelBtn); break;
                                    case OkButton: click(d->OKBtn); break;
                                  }
                                }});
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(dialogLog().size(), before + (c.Answer ? 1 : 0));
    if (c.Answer) {
      EXPECT_EQ(dialogLog().back().Text, u"Changes have been made!  Do you wish to save your changes?");
    }
    // Whichever way the form closes, the data set ends in browse, posted or cancelled.
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), c.Name);
    cds->Free();
  }
}

TEST_F(RecordView, CancelInTheSaveQuestionKeepsTheFormOpenWithTheEdit) {
  kinds();
  auto* d = dialog();
  // Cancel in the save question keeps the form open with the edit and leaves CloseAction at
  // rvcControlMenuClose. A later OK then posts it.
  answerNext(mrCancel);
  const bool result = run(d, {[&](TqxRecordViewForm*) {
                                click(controlOf(d, u"NAME"));
                                key(VK_END);
                                imeCommit(u"甲");
                              },
                              [&](TqxRecordViewForm*) { click(d->CancelBtn); },
                              [&](TqxRecordViewForm* f) {
                                EXPECT_TRUE(f->Visible());
                                EXPECT_EQ(d->Form(), f);
                                EXPECT_EQ(d->CloseAction, TqxCloseAction::rvcControlMenuClose);
                                click(d->OKBtn);
                              }});
  EXPECT_TRUE(result);
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"王小明甲");
}

TEST_F(RecordView, TheCancelWarningHandlerDecidesInsteadOfTheQuestion) {
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    kinds();
    auto* d = dialog();
    // The handler replaces the save question. Allowing cancels, so the answer is false. Refusing
    // keeps the form open, so the later OK posts and the answer is true.
    d->OnCancelWarning = TqxCancelEvent(&hooks, &RecordViewHooks::Cancel);
    Integer asked = 0;
    hooks.cancel = [&](TForm* f, bool& can) {
      ++asked;
      EXPECT_EQ(f, d->Form());
      can = allow;
    };
    const std::size_t before = dialogLog().size();
    const bool result =
        run(d, {[&](TqxRecordViewForm*) {
                  click(controlOf(d, u"NAME"));
                  imeCommit(u"乙");
                },
                [&](TqxRecordViewForm*) { click(d->CancelBtn); }, [&](TqxRecordViewForm*) { click(d->OKBtn); }});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result, !allow);
    // No message box appears either way.
    EXPECT_EQ(dialogLog().size(), before);
    cds->Free();
  }
}

TEST_F(RecordView, APostTheDataSetRefusesKeepsTheFormOpenWithTheEdit) {
  kinds();
  struct Refuse : TObject {
    bool on = true;
    void BeforePost(TDataSet*) {
      // While on, each post fails with a database error.
      if (on) DatabaseError(u"不可儲存");
    }
  } refuse;
  cds->BeforePost = TDataSetNotifyEvent(&refuse, &Refuse::BeforePost);
  auto* d = dialog();
  const bool result = run(d, {[&](TqxRecordViewForm*) {
                                click(controlOf(d, u"NAME"));
                                key(VK_END);
                                imeCommit(u"丙");
                              },
                              [&](TqxRecordViewForm*) { click(d->OKBtn); },
                              [&](TqxRecordViewForm* f) {
                                EXPECT_EQ(d->Form(), f);
                                // After the failed OK the form stays open, the record is still in
                                // edit, and one error box was shown. Turning the refusal off lets
                                // the second OK post.
                                EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
                                EXPECT_EQ(errorBoxes(), 1);
                                refuse.on = false;
                                click(d->OKBtn);
                              }});
  EXPECT_TRUE(result);
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"王小明丙");
}

// ---- Keys --------------------------------------------------------------------------------------------

TEST_F(RecordView, CtrlEnterPostsAndEnterMovesOnUnderEnterToTab) {
  kinds();
  auto* d = dialog();
  // Ctrl+Enter posts the edit and closes, so Execute answers true.
  EXPECT_TRUE(run(d, {[&](TqxRecordViewForm*) {
                        click(controlOf(d, u"NAME"));
                        key(VK_END);
                        imeCommit(u"丁");
                      },
                      [&](TqxRecordViewForm*) { key(VK_RETURN, {ssCtrl}); }}));
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"王小明丁");

  auto* tabbing = dialog({RVO::rvoEnterToTab});
  EXPECT_FALSE(run(tabbing, {[&](TqxRecordViewForm*) {
                               // Under rvoEnterToTab, OK is not the default button. Enter moves to
                               // CITY and Shift+Enter moves back.
                               EXPECT_FALSE(static_cast<TButton*>(tabbing->OKBtn)->Default());
                               click(controlOf(tabbing, u"NAME"));
                               key(VK_RETURN);
                             },
                             [&](TqxRecordViewForm* f) {
                               EXPECT_EQ(f->ActiveControl(), controlOf(tabbing, u"CITY"));
                               key(VK_RETURN, {ssShift});
                             },
                             [&](TqxRecordViewForm* f) {
                               EXPECT_EQ(f->ActiveControl(), controlOf(tabbing, u"NAME"));
                               // Ctrl+Enter does not close under rvoEnterToTab.
                               key(VK_RETURN, {ssCtrl});
                             },
                             [&](TqxRecordViewForm* f) {
                               EXPECT_TRUE(f->Visible());
                               // Nothing was changed, so Cancel answers false.
                               click(tabbing->CancelBtn);
                             }}));
}

TEST_F(RecordView, EscapeClosesWithCancelOnlyWhenTheActiveControlIsUnchanged) {
  kinds();
  auto* d = dialog();
  // The queued No answers any save question on the second Esc, so the record is not posted.
  answerNext(mrNo);
  EXPECT_FALSE(run(d, {[&](TqxRecordViewForm*) {
                         click(controlOf(d, u"NAME"));
                         imeCommit(u"戊");
                       },
                       [&](TqxRecordViewForm*) {
                         // The edit takes the first Esc (its text goes back);
                         // the second closes the form.
                         key(VK_ESCAPE);
                       },
                       [&](TqxRecordViewForm* f) {
                         EXPECT_EQ(d->Form(), f);
                         key(VK_ESCAPE);
                       }}));
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"王小明");
}

TEST_F(RecordView, StayOnTopFollowsActivation) {
  kinds();
  auto* d = dialog({RVO::rvoStayOnTopForm}, {RVO::rvoModalForm});
  show(form);
  d->Execute();
  TqxRecordViewForm* f = d->Form();
  ASSERT_NE(f, nullptr);
  // The handlers are called directly. Deactivation sets the form topmost, and activation clears it
  // again.
  f->FormDeactivate(f);
  EXPECT_TRUE(f->Deactivated);
  EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  f->FormActivate(f);
  EXPECT_FALSE(f->Deactivated);
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  click(d->CancelBtn);
  pump();
}

}  // namespace
