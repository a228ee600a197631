// The memo dialog component TqxMemoDialog and the published grid's memo
// popup, which opens one for the current memo cell.
#include <memory>

#include "platform/core/TypInfo.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace qxgrid {
namespace {

// Registers the dialog's published properties and events; the defaults place the dialog at 0, 0
// with a size of 561 by 396.
void PublishMemoDialog(TClassInfo& ci) {
  using M = TqxMemoDialog;
  TClassBuilder<M> b(ci);
  b.Property(u"DataSource", &M::DataSource, &M::SetDataSource);
  b.Property(u"DataField", &M::DataField, &M::SetDataField);
  b.Property(u"Font", &M::Font, &M::SetFont);
  b.Property(u"MemoAttributes", &M::MemoAttributes, &M::SetMemoAttributes).Default(DefaultQxMemoAttributes);
  b.Property(u"Caption", &M::Caption, &M::SetCaption);
  b.Property(u"DlgLeft", &M::DlgLeft, &M::SetDlgLeft).Default(0);
  b.Property(u"DlgTop", &M::DlgTop, &M::SetDlgTop).Default(0);
  b.Property(u"DlgWidth", &M::DlgWidth, &M::SetDlgWidth).Default(561);
  b.Property(u"DlgHeight", &M::DlgHeight, &M::SetDlgHeight).Default(396);
  b.Property(u"UserButton1Caption", &M::UserButton1Caption, &M::SetUserButton1Caption);
  b.Property(u"UserButton2Caption", &M::UserButton2Caption, &M::SetUserButton2Caption);
  b.Property(u"Lines", &M::Lines, &M::SetLines);
  b.Event(u"OnUserButton1Click", &M::OnUserButton1Click);
  b.Event(u"OnUserButton2Click", &M::OnUserButton2Click);
  b.Event(u"OnInitDialog", &M::OnInitDialog);
  b.Event(u"OnCloseDialog", &M::OnCloseDialog);
}

}  // namespace
}  // namespace qxgrid

IMPLEMENT_CLASS_WITH(TqxMemoDialog, TComponent, qxgrid::PublishMemoDialog)

TqxMemoDialog::TqxMemoDialog(TComponent* AOwner)
    : TComponent(AOwner), FDataLink(new TFieldDataLink), FFont(new TFont), FLines(new TStringList) {
  FDataLink->SetControl(this);
}

// Frees the three objects the constructor made with new; the link and its data source are not
// freed.
TqxMemoDialog::~TqxMemoDialog() {
  delete FLines;
  delete FDataLink;
  delete FFont;
}

// FreeNotification makes a freed source call Notification, which clears the link so it never keeps
// a freed source.
void TqxMemoDialog::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

void TqxMemoDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TqxMemoDialog::DoInitDialog() {
  if (OnInitDialog) OnInitDialog(Form);
}

void TqxMemoDialog::DoCloseDialog() {
  if (OnCloseDialog) OnCloseDialog(Form);
}

// Opens on the screen's active form, or nil without a Screen, editable unless mViewOnly is set;
// the result is what ExecuteMemoDialog returns.
bool TqxMemoDialog::Execute() {
  return qxgrid::ExecuteMemoDialog(Screen ? Screen->ActiveForm() : nullptr, this,
                                   !FMemoAttributes.Contains(TqxMemoAttribute::mViewOnly));
}

// ---- The grid's memo popup ------------------------------------------------------------------------

void TqxDBGrid::ShowMemoPopup() {
  // mDisableDialog turns the popup off entirely: no dialog, no repaint, and the editor mode stays
  // as it is.
  if (FMemoAttributes.Contains(TqxMemoAttribute::mDisableDialog)) return;
  TqxMemoDialog* dialog = nullptr;
  // finish runs on the normal path and on an exception: it frees the dialog if it was made,
  // repaints the current cell and leaves editor mode.
  auto finish = [&] {
    if (dialog) dialog->Free();
    InvalidateCell(Col(), Row());
    SetEditorMode(false);
  };
  try {
    dialog = Create<TqxMemoDialog>(this);
    TField* field = SelectedField();
    dialog->SetDataSource(DataSource());
    dialog->SetDataField(field ? field->FieldName() : String());
    dialog->SetMemoAttributes(FMemoAttributes);
    // The caption is the display label with each '~' made a space: "First~Name" becomes "First
    // Name".
    dialog->SetCaption(field ? qxStrReplaceChar(field->DisplayLabel(), u'~', u' ') : String());
    dialog->SetFont(Font());
    dialog->SetDlgLeft(-1);
    // View-only is added to a copy of the attributes, so the grid's own FMemoAttributes stays as
    // it was.
    if (!CanEditGrid() || (field && field->ReadOnly())) {
      TqxMemoAttributes attributes = dialog->MemoAttributes();
      attributes.Include(TqxMemoAttribute::mViewOnly);
      dialog->SetMemoAttributes(attributes);
    }
    // OnMemoOpen runs after every setting is made, so a handler can still change any of them
    // before the dialog opens.
    if (OnMemoOpen) OnMemoOpen(this, dialog);
    const bool confirmed = dialog->Execute();
    // The second argument is the negation of Execute's result: true when the dialog was not
    // confirmed.
    if (OnMemoClose) OnMemoClose(this, !confirmed);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}
