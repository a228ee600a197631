/*
 * Builds and runs a modal memo-editing form for a TqxMemoDialog component. qxExecuteMemoDialog
 * creates the form and loads the memo from a data field or from the component's Lines. It also
 * stores the font, title, rectangle and user-button captions for FormShow to apply on the first
 * show, and then calls ShowModal. ResizeControls lays out the memo and the code-made OK and Cancel
 * buttons from the current form size. The text is saved through WriteBack, called from
 * FormCloseQuery on mrOk and again after ShowModal; FWrittenBack keeps a successful write from
 * being repeated.
 */
#include "source/windows/dialogs/Qxmemo.h"

#include <memory>

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"

namespace qxdialogs {
namespace {

// Exposes the component fields and handlers by name through the class info; each string is the
// name under which its member is found when looked up by name.
void PublishMemoDlg(TClassInfo& ci) {
  using F = TqxMemoDlg;
  TClassBuilder<F> b(ci);
  b.Field(u"Memo", &F::Memo);
  b.Field(u"UserButtonPanel", &F::UserButtonPanel);
  b.Field(u"UserButton1", &F::UserButton1);
  b.Field(u"UserButton2", &F::UserButton2);
  b.Field(u"PopupMenu1", &F::PopupMenu1);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"ResizeControls", &F::ResizeControls);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"MemoKeyDown", &F::MemoKeyDown);
  b.Method(u"UserButton1Click", &F::UserButton1Click);
  b.Method(u"UserButton2Click", &F::UserButton2Click);
}

}  // namespace

void RegisterMemoDialogClasses() {
  RegisterUiClasses();
  RegisterClass(TqxMemoDlg::StaticClass());
}

}  // namespace qxdialogs

// Gives TqxMemoDlg class info with TForm as its parent, filled by PublishMemoDlg.
IMPLEMENT_CLASS_WITH(TqxMemoDlg, TForm, qxdialogs::PublishMemoDlg)

TqxMemoDlg::TqxMemoDlg(TComponent* AOwner) : TForm(AOwner) {
  // init lets FormShow run its setup only on the first show; OKBtnpressed records an OK for the
  // next close query.
  init = false;
  OKBtnpressed = false;
  // OK and Cancel are made here in code rather than published, which is why ResizeControls checks
  // them for null; only OK gets a click handler.
  OKBtn = qxCreateDialogButton(this, TBitBtnKind::bkOK);
  OKBtn->SetTabOrder(1);
  OKBtn->OnClick = TNotifyEvent(this, &TqxMemoDlg::OKBtnClick);
  CancelBtn = qxCreateDialogButton(this, TBitBtnKind::bkCancel);
  CancelBtn->SetTabOrder(2);
}

void TqxMemoDlg::ApplyDialogFontStyle() {
  // Without the global intl object the style set is emptied, so any bold or italic style the form
  // had is cleared.
  Font()->SetStyle(qxGlobalIntl ? qxGlobalIntl->DialogFontStyle() : TFontStyles{});
}

void TqxMemoDlg::FormShow(TObject*) {
  // A later show of the same form does no setup, so the memo's modified state and the button
  // layout stay as they were.
  if (init) return;
  changed = false;
  init = true;
  SetKeyPreview(true);
  // Without a supplied font the memo keeps the font it already has.
  if (TempFont) Memo->SetFont(TempFont);
  SetCaption(TempTitle);
  // Left and Top both 0 apply only the size: DlgWidth 400 and DlgHeight 300 give posRect
  // {0,0,400,300} and a 400x300 form. A positive corner sets full bounds, and a negative one (such
  // as -1) changes nothing.
  if (posRect.Left == 0 && posRect.Top == 0) {
    SetWidth(posRect.Right - posRect.Left);
    SetHeight(posRect.Bottom - posRect.Top);
  } else if (posRect.Left > 0 || posRect.Top > 0) {
    SetBounds(posRect.Left, posRect.Top, posRect.Right - posRect.Left, posRect.Bottom - posRect.Top);
  }
  // The panel goes just under the memo. With UserButton1 of width 75, UserButton2 starts at
  // 10+75+15=100, and a second button of width 75 makes the panel 100+75+10=185 wide.
  if (!UserButton1->Caption().empty() || !UserButton2->Caption().empty()) {
    UserButtonPanel->SetLeft(Memo->Left() - 1);
    UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
    UserButtonPanel->Show();
    TButton* last = nullptr;
    if (!UserButton1->Caption().empty()) {
      UserButton1->SetLeft(10);
      UserButton1->Show();
      last = UserButton1;
    }
    if (!UserButton2->Caption().empty()) {
      UserButton2->SetLeft(last ? last->Left() + last->Width() + 15 : 15);
      UserButton2->Show();
      last = UserButton2;
    }
    // last is set here because the enclosing test needs at least one non-empty caption.
    UserButtonPanel->SetWidth(last->Left() + last->Width() + 10);
  }
  ApplyDialogFontStyle();
  // The component gets the form before its init hook runs, so the hook can reach the form's
  // controls; qxExecuteMemoDialog clears the reference afterwards.
  if (CallingComponent) {
    CallingComponent->Form = this;
    CallingComponent->DoInitDialog();
  }
  // Modified is reset and the change handler attached only after the text, font and init hook are
  // in place, so loading does not count as an edit or enable OK.
  Memo->SetModified(false);
  Memo->OnChange = TNotifyEvent(this, &TqxMemoDlg::MemoChange);
  // A window shown at the size it was made with gets no resize from every
  // back end, and the buttons are placed (and shown) only there.
  ResizeControls(this);
}

void TqxMemoDlg::ResizeControls(TObject*) {
  // The layout sizes the form before the buttons exist.
  if (!OKBtn || !CancelBtn || !Memo) return;
  // f is the height of the top and bottom dialog frame plus the caption. With a form Height of 400
  // and f of 30, the memo is 400-83=317 high before Vista, and the buttons' top is 317+17=334.
  const Integer f = GetSystemMetrics(SM_CYDLGFRAME) * 2 + GetSystemMetrics(SM_CYCAPTION);
  if (qxIsVistaOrLater())
    Memo->SetBounds(6, 6, Width() - 20 - GetSystemMetrics(SM_CXSIZEFRAME),
                    Height() - (f + 53) - GetSystemMetrics(SM_CYSIZEFRAME));
  else
    Memo->SetBounds(6, 6, Width() - 20, Height() - (f + 53));
  const Integer top = Memo->Height() + 17;
  OKBtn->SetTop(top);
  CancelBtn->SetTop(top);
  if (UserButtonPanel->Visible()) UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
  // A read-only memo shows OK alone. With memo left 6, width 300 and OK width 75, the centred OK
  // sits at 6+225/2=118, and when a user button has a caption it sits at 6+300-75-25=206.
  if (Memo->ReadOnly()) {
    if (!UserButton1->Caption().empty() || !UserButton2->Caption().empty())
      OKBtn->SetLeft(Memo->Left() + Memo->Width() - OKBtn->Width() - 25);
    else
      OKBtn->SetLeft(Memo->Left() + (Memo->Width() - OKBtn->Width()) / 2);
  } else {
    // With a memo 300 wide and OK 75 wide, OK goes to 300-190=110 and Cancel to 300-95=205; Cancel
    // is placed by OK's width, not its own.
    OKBtn->SetLeft(Memo->Width() - 2 * (OKBtn->Width() + 20));
    CancelBtn->SetLeft(Memo->Width() - (OKBtn->Width() + 20));
    CancelBtn->Show();
  }
  OKBtn->Show();
}

void TqxMemoDlg::OKBtnClick(TObject*) {
  // The flag makes the next close query skip the unsaved-changes prompt; FormCloseQuery clears it
  // on every exit.
  allowClose = true;
  OKBtnpressed = true;
}

// Ctrl+Enter or F2 acts like clicking OK. Esc sets mrCancel, which still goes through
// FormCloseQuery's prompt for a modified memo.
void TqxMemoDlg::MemoKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // The key that closes is not also typed into the memo.
  if ((Key == VK_RETURN && Shift.Contains(ssCtrl)) || Key == VK_F2) {
    SetModalResult(mrOk);
    OKBtnClick(this);
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
  }
}

void TqxMemoDlg::KeyPress(Char& Key) {
  // With KeyPreview on, this sees keys typed in any control; Esc is dropped here and never reaches
  // the base handler.
  if (Key == VK_ESCAPE) {
    Key = 0;
    return;
  }
  TForm::KeyPress(Key);
}

// CanClose turns false only on a No to the warning. OKBtnpressed is reset whether the query
// returns or throws, so a failed write does not make the next query skip the prompt.
void TqxMemoDlg::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = true;
  try {
    // With mrOk on a read-only form, nothing is written.
    if (ModalResult() == mrOk) {
      // Written while the form is still open: an error keeps it open with
      // the text.
      if (FEditable && !FWrittenBack) WriteBack();
    } else if (Memo->Modified() && !OKBtnpressed) {
      const String text = qxGlobalIntl ? qxGlobalIntl->UserMessages()->MemoChangesWarning()
                                       : String(u"Changes have been made!  Are you sure you wish to cancel?");
      // Yes sets mrCancel, so a close through the close box also ends as a cancel.
      if (MessageDlg(text, TMsgDlgType::mtConfirmation, TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0) ==
          mrYes)
        SetModalResult(mrCancel);
      else
        CanClose = false;
    }
  } catch (...) {
    OKBtnpressed = false;
    throw;
  }
  OKBtnpressed = false;
}

// Writes the text back in the same form qxExecuteMemoDialog read it: a wide memo or non-blob field
// takes one string, another blob takes the lines, and with no field the component's Lines receive
// them.
void TqxMemoDlg::WriteBack() {
  if (FField) {
    TDataSet* ds = FField->DataSet();
    ds->Edit();
    if (DynCast<TBlobField>(FField) && FField->DataType() == TFieldType::ftWideMemo) FField->SetAsString(Memo->Text());
    else if (DynCast<TBlobField>(FField)) FField->Assign(Memo->Lines());
    else FField->SetAsString(Memo->Text());
  } else if (CallingComponent) {
    CallingComponent->Lines()->Assign(Memo->Lines());
  }
  // This is reached only if no step threw, so after a failed write a later OK tries again.
  FWrittenBack = true;
}

// Any edit enables OK, and nothing disables it again, even if the text is restored.
void TqxMemoDlg::MemoChange(TObject*) { OKBtn->SetEnabled(true); }

void TqxMemoDlg::UserButton1Click(TObject*) {
  // The component's handler gets the form and the memo; without a component or a handler the click
  // does nothing.
  if (CallingComponent && CallingComponent->OnUserButton1Click) CallingComponent->OnUserButton1Click(this, Memo);
}

void TqxMemoDlg::UserButton2Click(TObject*) {
  if (CallingComponent && CallingComponent->OnUserButton2Click) CallingComponent->OnUserButton2Click(this, Memo);
}

// ---- Running it ------------------------------------------------------------------------------------

bool qxExecuteMemoDialog(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable) {
  // TFreePtr frees the form when this function returns or throws, after the final WriteBack has
  // read from it.
  TFreePtr<TqxMemoDlg> dlg(Create<TqxMemoDlg>(Application));
  // The form is made stay-on-top only when the calling form is.
  if (Form && Form->FormStyle() == TFormStyle::fsStayOnTop) dlg->SetFormStyle(TFormStyle::fsStayOnTop);
  dlg->CallingComponent = Dialog;
  TDataSource* source = Dialog->DataSource();
  TDataSet* ds = source ? source->DataSet() : nullptr;
  // The field path needs a data set and a non-empty DataField. Its three branches match
  // WriteBack's, so each field kind goes back in the form it was read.
  if (ds && !Dialog->DataField().empty()) {
    TField* field = ds->FieldByName(Dialog->DataField());
    if (DynCast<TBlobField>(field) && field->DataType() == TFieldType::ftWideMemo) {
      dlg->Memo->SetText(field->AsString());
      dlg->Memo->SetSelStart(0);
    } else if (DynCast<TBlobField>(field)) {
      dlg->Memo->Lines()->Assign(field);
    } else {
      dlg->Memo->SetText(field->AsString());
    }
    // A read-only field overrides the caller's Editable. Editable then decides FEditable, the
    // Cancel button, the memo's read-only state and OK's starting state.
    if (field->ReadOnly()) Editable = false;
    dlg->FField = field;
  } else {
    dlg->Memo->Lines()->Assign(Dialog->Lines());
  }
  dlg->FEditable = Editable;
  dlg->Memo->SetWordWrap(Dialog->MemoAttributes().Contains(TqxMemoAttribute::mWordWrap));
  dlg->SetBorderStyle(Dialog->MemoAttributes().Contains(TqxMemoAttribute::mSizeable) ? TFormBorderStyle::bsSizeable
                                                                                      : TFormBorderStyle::bsDialog);
  // These are stored, not applied; FormShow applies them on the first show.
  dlg->TempFont = Dialog->Font();
  dlg->TempTitle = Dialog->Caption();
  if (!Editable) {
    dlg->CancelBtn->Hide();
    dlg->Memo->SetReadOnly(true);
  }
  // Right and bottom are the far edges: DlgLeft 100, DlgTop 50, DlgWidth 400 and DlgHeight 300
  // give {100,50,500,350}.
  dlg->posRect = TRect{Dialog->DlgLeft(), Dialog->DlgTop(), Dialog->DlgLeft() + Dialog->DlgWidth(),
                       Dialog->DlgTop() + Dialog->DlgHeight()};
  if (Dialog->DlgLeft() > 0 || Dialog->DlgTop() > 0) dlg->SetPosition(TPosition::poDefault);
  dlg->UserButton1->SetCaption(Dialog->UserButton1Caption());
  dlg->UserButton2->SetCaption(Dialog->UserButton2Caption());
  // OK stays disabled until MemoChange runs.
  if (Editable) dlg->OKBtn->SetEnabled(false);
  TModalResult result;
  // If ShowModal throws, Form is cleared before rethrowing and DoCloseDialog is not called.
  try {
    result = dlg->ShowModal();
  } catch (...) {
    Dialog->Form = nullptr;
    throw;
  }
  // DoCloseDialog runs while Form still points at the dialog form, so its handler can reach it.
  Dialog->DoCloseDialog();
  Dialog->Form = nullptr;
  const bool ok = result == mrOk;
  // The close query wrote it already; this covers an OK that closed the
  // form without asking it.
  if (ok && Editable && !dlg->FWrittenBack) dlg->WriteBack();
  return ok;
}
