// The locate form and the dialog component that shows it.
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

// The names are listed in declaration order; streaming reads and writes the values by these names.
IMPLEMENT_ENUM_INFO(TqxLocateMatchType, u"mtExactMatch", u"mtPartialMatchStart", u"mtPartialMatchAny")
IMPLEMENT_ENUM_INFO(TqxFieldSortType, u"fsSortByFieldNo", u"fsSortByFieldName")
IMPLEMENT_ENUM_INFO(TqxDefaultButtonType, u"dbFindFirst", u"dbFindNext")
IMPLEMENT_ENUM_INFO(TqxFieldSelection, u"fsAllFields", u"fsVisibleFields")
IMPLEMENT_ENUM_INFO(TqxLocateDlgOption, u"ldoCaseSensitiveBelow", u"ldoCloseOnMatch", u"ldoPreserveSearchText")

namespace qxdialogs {
namespace {

using MT = TqxLocateMatchType;
using O = TqxLocateDlgOption;

void PublishLocateDlg(TClassInfo& ci) {
  using F = TqxLocateDlg;
  // The layout binds its components and handlers by these strings, so each one must match a name
  // in the layout.
  TClassBuilder<F> b(ci);
  b.Field(u"FieldValueGroup", &F::FieldValueGroup);
  b.Field(u"SearchValue", &F::SearchValue);
  b.Field(u"SearchTypeGroup", &F::SearchTypeGroup);
  b.Field(u"CaseSensitiveCheckBox", &F::CaseSensitiveCheckBox);
  b.Field(u"Panel1", &F::Panel1);
  b.Field(u"ExactMatchBtn", &F::ExactMatchBtn);
  b.Field(u"PartialMatchStartBtn", &F::PartialMatchStartBtn);
  b.Field(u"PartialMatchAnyBtn", &F::PartialMatchAnyBtn);
  b.Field(u"FieldsGroup", &F::FieldsGroup);
  b.Field(u"FieldNameComboBox", &F::FieldNameComboBox);
  b.Field(u"FirstButton", &F::FirstButton);
  b.Field(u"NextButton", &F::NextButton);
  b.Method(u"FindFirst", &F::FindFirst);
  b.Method(u"FindNextBtnClick", &F::FindNextBtnClick);
  b.Method(u"FieldNameComboBoxChange", &F::FieldNameComboBoxChange);
  b.Method(u"FieldNameComboBoxEnter", &F::FieldNameComboBoxEnter);
  b.Method(u"FieldNameComboBoxExit", &F::FieldNameComboBoxExit);
  b.Method(u"FieldNameComboBoxKeyDown", &F::FieldNameComboBoxKeyDown);
  b.Method(u"FormShow", &F::FormShow);
}

void PublishLocateDialog(TClassInfo& ci) {
  using D = TqxLocateDialog;
  TClassBuilder<D> b(ci);
  // Each Default equals the member's initial value in the header.
  b.Property(u"Caption", &D::Caption, &D::SetCaption);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"SearchField", &D::SearchField, &D::SetSearchField);
  b.Property(u"MatchType", &D::MatchType, &D::SetMatchType).Default(MT::mtPartialMatchStart);
  b.Property(u"CaseSensitive", &D::CaseSensitive, &D::SetCaseSensitive).Default(false);
  b.Property(u"SortFields", &D::SortFields, &D::SetSortFields).Default(TqxFieldSortType::fsSortByFieldName);
  b.Property(u"DefaultButton", &D::DefaultButton, &D::SetDefaultButton).Default(TqxDefaultButtonType::dbFindNext);
  b.Property(u"FieldSelection", &D::FieldSelection, &D::SetFieldSelection).Default(TqxFieldSelection::fsAllFields);
  b.Property(u"ShowMessages", &D::ShowMessages, &D::SetShowMessages).Default(true);
  b.Property(u"UseLocateMethod", &D::UseLocateMethod, &D::SetUseLocateMethod).Default(false);
  b.Property(u"Options", &D::Options, &D::SetOptions).Default(TqxLocateDlgOptions{O::ldoCloseOnMatch});
  b.Event(u"OnInitDialog", &D::OnInitDialog);
  b.Event(u"OnSelectField", &D::OnSelectField);
}

// The global settings, or a fresh object's while there is none (Fresh
// keeps it for the caller's scope).
const TqxIntl& Settings(TFreePtr<TqxIntl>& Fresh) {
  // The fresh object lives only as long as the caller's Fresh pointer, so the returned reference
  // must not outlive it.
  if (qxGlobalIntl) return *qxGlobalIntl;
  Fresh.reset(Create<TqxIntl>(nullptr));
  return *Fresh;
}

void Inform(const String& Text, TMsgDlgType Type) { MessageDlg(Text, Type, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0); }

// Blob kinds that hold no text to search.
bool Unsearchable(TField* Field) {
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftBlob || t == TFieldType::ftGraphic || t == TFieldType::ftBytes ||
         t == TFieldType::ftVarBytes;
}

// The field list and FieldNameFromLabel both use this blank-for-"~" form, so list text maps back
// to a field.
String ShownLabel(TField* Field) { return qxStrReplaceChar(Field->DisplayLabel(), u'~', u' '); }

}  // namespace

void RegisterLocateClasses() {
  RegisterUiClasses();
  RegisterClasses({TqxLocateDlg::StaticClass(), TqxLocateDialog::StaticClass()});
}

}  // namespace qxdialogs

using namespace qxdialogs;

IMPLEMENT_CLASS_WITH(TqxLocateDlg, TForm, qxdialogs::PublishLocateDlg)
IMPLEMENT_CLASS_WITH(TqxLocateDialog, TqxCustomDialog, qxdialogs::PublishLocateDialog)

// ---- The form ----------------------------------------------------------------------------

TqxLocateDlg::TqxLocateDlg(TComponent* AOwner) : TForm(AOwner) {
  // The cancel button is created in code, not by the layout; AfterConstruction positions it.
  CancelBtn = qxCreateDialogButton(this, TBitBtnKind::bkCancel);
}

void TqxLocateDlg::AfterConstruction() {
  TForm::AfterConstruction();
  const Integer ppi = Screen->PixelsPerInch();
  const Integer width = qxScaleByPPI(72, ppi);
  // Its right edge sits one pixel inside FieldsGroup's right edge, level with NextButton. For
  // example, with group Left 8, Width 300 and a width of 72, Left = 8+300-1-72 = 235.
  CancelBtn->SetBounds(FieldsGroup->Left() + FieldsGroup->Width() - 1 - width, NextButton->Top(), width,
                       qxScaleByPPI(27, ppi));
  CancelBtn->SetTabOrder(5);
  CancelBtn->Show();
}

TqxLocateDlgOptions TqxLocateDlg::Options() const {
  // With no component, the form falls back to the component's own default options.
  return DlgComponent ? DlgComponent->Options() : TqxLocateDlgOptions{O::ldoCloseOnMatch};
}

void TqxLocateDlg::FormShow(TObject*) {
  TFreePtr<TqxIntl> fresh;
  const TqxIntl& s = Settings(fresh);
  const TqxLocateDialogIntl* t = s.LocateDialog();
  Font()->SetStyle(s.DialogFontStyle());
  FieldValueGroup->SetCaption(t->FieldValueLabel());
  SearchValue->SetHint(t->FieldValueHint());
  SearchTypeGroup->SetCaption(t->SearchTypeLabel());
  CaseSensitiveCheckBox->SetCaption(t->CaseSensitiveLabel());
  CaseSensitiveCheckBox->SetHint(t->CaseSensitiveHint());
  ExactMatchBtn->SetCaption(t->MatchExactLabel());
  ExactMatchBtn->SetHint(t->MatchExactHint());
  PartialMatchStartBtn->SetCaption(t->MatchStartLabel());
  PartialMatchStartBtn->SetHint(t->MatchStartHint());
  PartialMatchAnyBtn->SetCaption(t->MatchAnyLabel());
  PartialMatchAnyBtn->SetHint(t->MatchAnyHint());
  FieldsGroup->SetCaption(t->FieldsLabel());
  FieldNameComboBox->SetHint(t->FieldNameHint());
  FirstButton->SetCaption(t->BtnFirst());
  FirstButton->SetHint(t->BtnFirstHint());
  NextButton->SetCaption(t->BtnNext());
  NextButton->SetHint(t->BtnNextHint());
  const bool closeOnMatch = Options().Contains(O::ldoCloseOnMatch);
  CancelBtn->SetCaption(closeOnMatch ? t->BtnCancel() : t->BtnClose());
  if (auto* bitmapped = DynCast<TBitBtn>(CancelBtn); bitmapped && !closeOnMatch) {
    bitmapped->SetGlyph(nullptr);
    bitmapped->SetMargin(-1);
  }
  // Form is set before DoInitDialog, so OnInitDialog receives this form.
  if (DlgComponent) DlgComponent->Form = this;
  if (Options().Contains(O::ldoCaseSensitiveBelow)) {
    // These are fixed positions and are not scaled by PPI.
    ExactMatchBtn->SetTop(16);
    PartialMatchStartBtn->SetTop(34);
    PartialMatchAnyBtn->SetTop(52);
    Panel1->SetTop(72);
    CaseSensitiveCheckBox->SetTop(75);
  }
  if (DlgComponent) DlgComponent->DoInitDialog();
}

TqxLocateMatchType TqxLocateDlg::CheckedMatchType() {
  if (ExactMatchBtn->Checked()) return MT::mtExactMatch;
  if (PartialMatchStartBtn->Checked()) return MT::mtPartialMatchStart;
  // Any state with neither of the first two checked, including none checked, counts as an anywhere
  // match.
  return MT::mtPartialMatchAny;
}

void TqxLocateDlg::CheckMatchType(TqxLocateMatchType Value) {
  ExactMatchBtn->SetCheckedProp(Value == MT::mtExactMatch);
  PartialMatchStartBtn->SetCheckedProp(Value == MT::mtPartialMatchStart);
  PartialMatchAnyBtn->SetCheckedProp(Value == MT::mtPartialMatchAny);
}

String TqxLocateDlg::FieldNameFromLabel(const String& Label) {
  if (!DataSet) return String();
  const String wanted = qxStrReplaceChar(Label, u'~', u' ');
  TFields* fields = DataSet->Fields();
  // Data fields are searched first, so a calculated or lookup field sharing a label with a data
  // field is never chosen. Other field kinds are never matched.
  for (bool data : {true, false}) {
    for (Integer i = 0; i < fields->Count(); ++i) {
      TField* f = fields->Fields(i);
      const TFieldKind kind = f->FieldKind();
      const bool inPass =
          data ? kind == TFieldKind::fkData : kind == TFieldKind::fkCalculated || kind == TFieldKind::fkLookup;
      if (inPass && ShownLabel(f) == wanted) return f->FieldName();
    }
  }
  return String();
}

bool TqxLocateDlg::FindMatch(bool FromBeginning) {
  const String field = FieldNameFromLabel(FieldNameComboBox->Text());
  // With no matching label or no data set, no search runs and the caller reports a miss.
  if (field.empty() || !DataSet) return false;
  return qxLocateValue(FromBeginning, DataSet, field, SearchValue->Text(), CheckedMatchType(),
                       CaseSensitiveCheckBox->Checked(), DlgComponent && DlgComponent->UseLocateMethod());
}

void TqxLocateDlg::FindFromButton(bool FromBeginning) {
  if (FindMatch(FromBeginning)) {
    // A find without ldoCloseOnMatch leaves the form open on the found record.
    if (Options().Contains(O::ldoCloseOnMatch)) SetModalResult(mrOk);
    return;
  }
  TFreePtr<TqxIntl> fresh;
  const TqxUserMessagesIntl* m = Settings(fresh).UserMessages();
  // A First miss reads LocateNoMatches, and a Next miss reads LocateNoMoreMatches.
  Inform(FromBeginning ? m->LocateNoMatches() : m->LocateNoMoreMatches(), TMsgDlgType::mtInformation);
}

void TqxLocateDlg::FindFirst(TObject*) { FindFromButton(true); }

void TqxLocateDlg::FindNextBtnClick(TObject*) { FindFromButton(false); }

void TqxLocateDlg::FieldNameComboBoxChange(TObject*) {
  if (!Options().Contains(O::ldoPreserveSearchText)) SearchValue->SetText(String());
  // Focus moves only when the list is closed, so picking by arrow keys in the open list does not
  // leave it.
  if (!FieldNameComboBox->DroppedDown()) SearchValue->SetFocus();
  if (DlgComponent && DlgComponent->OnSelectField) DlgComponent->OnSelectField(this, FieldNameComboBox->Text());
}

// While the field list has the focus Enter belongs to it, not to the
// default button; leaving the list gives the default back to the button
// that had it (First when the dialog chose it), never to both.
void TqxLocateDlg::FieldNameComboBoxEnter(TObject*) {
  if (FirstButton->Default()) FListDefault = FirstButton;
  else if (NextButton->Default()) FListDefault = NextButton;
  if (FListDefault) FListDefault->SetDefault(false);
}

// If no button was default on entry, NextButton becomes the default.
void TqxLocateDlg::FieldNameComboBoxExit(TObject*) { (FListDefault ? FListDefault : NextButton)->SetDefault(true); }

// Enter on the open list closes it on the item chosen in it (closing it by
// itself would put the earlier item back) and goes on to the value.
void TqxLocateDlg::FieldNameComboBoxKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_RETURN || !FieldNameComboBox->DroppedDown()) return;
  // LB_GETCURSEL gives -1 when nothing is highlighted. That case, and picking the current item,
  // skip the change handler.
  const auto chosen = static_cast<Integer>(SendMessageW(FieldNameComboBox->ListHandle(), LB_GETCURSEL, 0, 0));
  FieldNameComboBox->SetDroppedDown(false);
  if (chosen >= 0 && chosen != FieldNameComboBox->ItemIndex()) {
    FieldNameComboBox->SetItemIndex(chosen);
    FieldNameComboBoxChange(FieldNameComboBox);
  }
  SearchValue->SetFocus();
  // Clearing Key stops the Enter from also pressing the default button.
  Key = 0;
}

// ---- The dialog component ------------------------------------------------------------------

TqxLocateDialog::TqxLocateDialog(TComponent* AOwner) : TqxCustomDialog(AOwner), FDataLink(new TDataLink) {}

TqxLocateDialog::~TqxLocateDialog() { delete FDataLink; }

TDataSource* TqxLocateDialog::DataSource() const { return FDataLink->DataSource(); }

void TqxLocateDialog::SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }

// Unlike ActiveDataSet, this returns the data set even when it is closed.
TDataSet* TqxLocateDialog::GetPrimaryDataSet() { return DataSource() ? DataSource()->DataSet() : nullptr; }

TDataSet* TqxLocateDialog::ActiveDataSet() const {
  TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
  return ds && ds->Active() ? ds : nullptr;
}

void TqxLocateDialog::DoInitDialog() {
  if (OnInitDialog) OnInitDialog(Form);
}

void TqxLocateDialog::FillForm(TqxLocateDlg* Dlg, TDataSet* Set) {
  Dlg->DlgComponent = this;
  Dlg->DataSet = Set;
  TComboBox* list = Dlg->FieldNameComboBox;
  list->Clear();
  // Sorting is set before the items are added.
  list->SetSorted(FSortFields != TqxFieldSortType::fsSortByFieldNo);
  for (Integer i = 0; i < Set->Fields()->Count(); ++i) {
    TField* f = Set->Fields()->Fields(i);
    if (Unsearchable(f) || (FFieldSelection == TqxFieldSelection::fsVisibleFields && !f->Visible())) continue;
    list->Items()->Add(ShownLabel(f));
  }
  // Exactly one of the two buttons becomes the default.
  Dlg->NextButton->SetDefault(FDefaultButton == TqxDefaultButtonType::dbFindNext);
  Dlg->FirstButton->SetDefault(FDefaultButton == TqxDefaultButtonType::dbFindFirst);
  if (TField* searched = FSearchField.empty() ? nullptr : Set->FindField(FSearchField)) {
    Dlg->SearchValue->SetText(FFieldValue);
    // IndexOf gives -1 when the field's label was left out (an unsearchable field, or an invisible
    // one with fsVisibleFields), so nothing is selected.
    list->SetItemIndex(list->Items()->IndexOf(ShownLabel(searched)));
  } else {
    Dlg->SearchValue->SetText(String());
  }
  Dlg->CaseSensitiveCheckBox->SetCheckedProp(FCaseSensitive);
  Dlg->CheckMatchType(FMatchType);
  Dlg->SetCaption(FCaption);
}

bool TqxLocateDialog::Execute() {
  TDataSet* ds = ActiveDataSet();
  if (!ds) {
    Inform(u"DataSource does not reference an active DataSet", TMsgDlgType::mtError);
    return false;
  }
  // The form is owned by Application; TFreePtr frees it on every exit, including a throw.
  TFreePtr<TqxLocateDlg> dlg(Create<TqxLocateDlg>(Application));
  FillForm(dlg.get(), ds);
  bool ok = false;
  try {
    ok = dlg->ShowModal() == mrOk;
  } catch (...) {
    // FormShow stored the form in Form, so it is cleared on both paths before the form is freed.
    Form = nullptr;
    throw;
  }
  Form = nullptr;
  // The settings are read back even on a cancel. FSearchField becomes empty when the list text
  // matches no label.
  FMatchType = dlg->CheckedMatchType();
  FCaseSensitive = dlg->CaseSensitiveCheckBox->Checked();
  FFieldValue = dlg->SearchValue->Text();
  FSearchField = dlg->FieldNameFromLabel(dlg->FieldNameComboBox->Text());
  return ok;
}

bool TqxLocateDialog::Repeat(bool FromBeginning) {
  TDataSet* ds = ActiveDataSet();
  if (!ds) {
    Inform(u"DataSource does not refer to an active table!", TMsgDlgType::mtWarning);
    return false;
  }
  // With no stored value the dialog is shown instead, and the DefaultButton change persists for
  // later Execute calls.
  if (FFieldValue.empty()) {
    FDefaultButton = FromBeginning ? TqxDefaultButtonType::dbFindFirst : TqxDefaultButtonType::dbFindNext;
    return Execute();
  }
  const bool found =
      qxLocateValue(FromBeginning, ds, FSearchField, FFieldValue, FMatchType, FCaseSensitive, FUseLocateMethod);
  if (!found && FShowMessages) {
    TFreePtr<TqxIntl> fresh;
    // Both FindFirst and FindNext report a miss with LocateNoMoreMatches.
    Inform(Settings(fresh).UserMessages()->LocateNoMoreMatches(), TMsgDlgType::mtInformation);
  }
  return found;
}

bool TqxLocateDialog::FindFirst() { return Repeat(true); }

bool TqxLocateDialog::FindNext() { return Repeat(false); }

// FindPrior never searches and always answers False.
bool TqxLocateDialog::FindPrior() { return false; }
