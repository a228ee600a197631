// The find and replace dialogs: a modeless form of the layer (laid out in
// FindDialog.layout and ReplaceDialog.layout) owned by the dialog
// component, kept above the form that was active when it was shown.
#include <algorithm>
#include <optional>

#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/dialogs/CommonDialogForms.h"
#include "platform/ui/dialogs/DialogForm.h"

// Names each TFindOption value for the type information that backs the published Options property.
IMPLEMENT_ENUM_INFO(TFindOption, u"frDown", u"frFindNext", u"frHideMatchCase", u"frHideWholeWord", u"frHideUpDown",
                    u"frMatchCase", u"frDisableMatchCase", u"frDisableUpDown", u"frDisableWholeWord", u"frReplace",
                    u"frReplaceAll", u"frWholeWord", u"frShowHelp")

namespace {

// Posted to the dialog's form once it is up: presses the scripted answer.
constexpr UINT WM_FINDSCRIPTED = WM_USER + 0x7F1;

// The three options that record which button was pressed; Press removes all three before adding
// the pressed one, so after a press the options hold exactly that one of them.
const TFindOptions kActions{frFindNext, frReplace, frReplaceAll};

// Shortcut for the platform's translated text of an id.
const Char* PT(TPlatformText t) { return PlatformText(t); }

}  // namespace

// The controls of both layouts; those a layout lacks stay null.
class TFindDialogForm : public TForm {
  DECLARE_CLASS(TFindDialogForm, TForm)
  DECLARE_MESSAGE_MAP
 public:
  explicit TFindDialogForm(TComponent* AOwner) : TForm(AOwner) {}

  // The fields are bound by name through PublishFindForm when a layout is loaded.
  TLabel* FindLabel = nullptr;
  TEdit* FindEdit = nullptr;
  TLabel* ReplaceLabel = nullptr;
  // Null in the find layout; Setup and ReadBack test it to handle the replace layout.
  TEdit* ReplaceEdit = nullptr;
  TCheckBox* WholeWordCheck = nullptr;
  TCheckBox* MatchCaseCheck = nullptr;
  // Only SetupDirection tests the group; when it is present, UpRadio and DownRadio are used
  // without their own checks.
  TGroupBox* DirectionGroup = nullptr;
  TRadioButton* UpRadio = nullptr;
  TRadioButton* DownRadio = nullptr;
  TButton* FindNextButton = nullptr;
  TButton* ReplaceButton = nullptr;
  TButton* ReplaceAllButton = nullptr;
  TButton* CancelButton = nullptr;
  // Shown only with frShowHelp, and given an empty click handler.
  TButton* HelpButton = nullptr;

  // Texts, options and handlers from the dialog component.
  void Setup(TFindDialog* dialog);
  // Reads the edits and check boxes back into the component.
  void ReadBack();
  // The answer the script gave, pressed once the form's messages run.
  std::optional<Integer> Scripted;
  // Key=value text that WMFindScripted parses; FindText and ReplaceText fill the edits before the
  // scripted button is pressed.
  String ScriptedValue;

 private:
  // Each action button goes through Press, which writes the action into the dialog's options and
  // calls its handler.
  void FindNextClick(TObject*) { Press(frFindNext); }
  void ReplaceClick(TObject*) { Press(frReplace); }
  void ReplaceAllClick(TObject*) { Press(frReplaceAll); }
  // Closing runs FormClose, which frees the form and tells the dialog.
  void CancelClick(TObject*) { Close(); }
  void FindChange(TObject*) { UpdateButtons(); }
  void FormClose(TObject*, TCloseAction& Action);
  void Press(TFindOption action);
  // The buttons that act on the text are greyed while there is none.
  void UpdateButtons();
  // Setup's parts: the direction group (the find dialog's), the buttons.
  void SetupDirection(TFindOptions o);
  void SetupButtons(TFindOptions o);
  void WMFindScripted(TMessage&);
  // Cleared in FormClose, so a click or posted message that arrives after the close leaves the
  // dialog alone.
  TFindDialog* dialog_ = nullptr;
};

namespace {

// One field list serves both layouts, because TFindForm and TReplaceForm derive from this class.
void PublishFindForm(TClassInfo& ci) {
  using F = TFindDialogForm;
  TClassBuilder<F> b(ci);
  b.Field(u"FindLabel", &F::FindLabel);
  b.Field(u"FindEdit", &F::FindEdit);
  b.Field(u"ReplaceLabel", &F::ReplaceLabel);
  b.Field(u"ReplaceEdit", &F::ReplaceEdit);
  b.Field(u"WholeWordCheck", &F::WholeWordCheck);
  b.Field(u"MatchCaseCheck", &F::MatchCaseCheck);
  b.Field(u"DirectionGroup", &F::DirectionGroup);
  b.Field(u"UpRadio", &F::UpRadio);
  b.Field(u"DownRadio", &F::DownRadio);
  b.Field(u"FindNextButton", &F::FindNextButton);
  b.Field(u"ReplaceButton", &F::ReplaceButton);
  b.Field(u"ReplaceAllButton", &F::ReplaceAllButton);
  b.Field(u"CancelButton", &F::CancelButton);
  b.Field(u"HelpButton", &F::HelpButton);
}

}  // namespace

// The two layouts, one class each over the shared form.
class TFindForm : public TFindDialogForm {
  DECLARE_CLASS(TFindForm, TFindDialogForm)
 public:
  explicit TFindForm(TComponent* AOwner) : TFindDialogForm(AOwner) {}
};
// Neither subclass adds members; Execute creates one or the other according to IsReplace, so each
// layout has a class of its own.
class TReplaceForm : public TFindDialogForm {
  DECLARE_CLASS(TReplaceForm, TFindDialogForm)
 public:
  explicit TReplaceForm(TComponent* AOwner) : TFindDialogForm(AOwner) {}
};

// Attaches PublishFindForm to the shared base; the two subclasses below are registered without a
// publisher of their own.
IMPLEMENT_CLASS_WITH(TFindDialogForm, TForm, PublishFindForm)
IMPLEMENT_CLASS(TFindForm, TFindDialogForm)
IMPLEMENT_CLASS(TReplaceForm, TFindDialogForm)

BEGIN_MESSAGE_MAP(TFindDialogForm)
MESSAGE_HANDLER(WM_FINDSCRIPTED, WMFindScripted)
END_MESSAGE_MAP

void TFindDialogForm::Setup(TFindDialog* dialog) {
  // Stored first so the handlers wired below act on this dialog; FormClose clears it again.
  dialog_ = dialog;
  const bool replace = dialog->IsReplace();
  const TFindOptions o = dialog->Options();
  // The caption follows the replace flag, so one Setup serves both layouts.
  SetCaption(PT(replace ? TPlatformText::ReplaceDialogCaption : TPlatformText::FindDialogCaption));
  FindLabel->SetCaption(PT(TPlatformText::FindWhatLabel));
  FindEdit->SetText(dialog->FindText());
  FindEdit->OnChange = TNotifyEvent(this, &TFindDialogForm::FindChange);
  // Only the replace layout has ReplaceEdit, and its label is set only then.
  if (ReplaceEdit) {
    ReplaceLabel->SetCaption(PT(TPlatformText::ReplaceWithLabel));
    ReplaceEdit->SetText(dialog->replaceText_);
  }
  // Each box carries its option for checked, hidden and disabled, so one loop applies all three to
  // both boxes. For example, options {frMatchCase, frHideWholeWord} give a whole-word box that is
  // unchecked and hidden and a match-case box that is checked and shown.
  struct TCheck {
    TCheckBox* Box;
    TPlatformText Caption;
    TFindOption Value, Hide, Disable;
  };
  for (const TCheck& c : {TCheck{WholeWordCheck, TPlatformText::MatchWholeWordCheck, frWholeWord, frHideWholeWord,
                                 frDisableWholeWord},
                          TCheck{MatchCaseCheck, TPlatformText::MatchCaseCheck, frMatchCase, frHideMatchCase,
                                 frDisableMatchCase}}) {
    c.Box->SetCaption(PT(c.Caption));
    c.Box->SetCheckedProp(o.Contains(c.Value));
    c.Box->SetVisible(!o.Contains(c.Hide));
    c.Box->SetEnabled(!o.Contains(c.Disable));
  }
  SetupDirection(o);
  SetupButtons(o);
  OnClose = TCloseEvent(this, &TFindDialogForm::FormClose);
  // Greys the action buttons at once if the starting find text is empty; after that, FindChange
  // keeps them up to date.
  UpdateButtons();
  SetActiveControl(FindEdit);
}

void TFindDialogForm::SetupDirection(TFindOptions o) {
  // frDown checks Down and its absence checks Up, so one radio is set whenever the group exists.
  if (DirectionGroup) {
    DirectionGroup->SetCaption(PT(TPlatformText::DirectionGroup));
    UpRadio->SetCaption(PT(TPlatformText::DirectionUp));
    DownRadio->SetCaption(PT(TPlatformText::DirectionDown));
    (o.Contains(frDown) ? DownRadio : UpRadio)->SetCheckedProp(true);
    DirectionGroup->SetVisible(!o.Contains(frHideUpDown));
    // frDisableUpDown greys the group and both radios together.
    const bool enabled = !o.Contains(frDisableUpDown);
    for (TControl* c : {static_cast<TControl*>(DirectionGroup), static_cast<TControl*>(UpRadio),
                        static_cast<TControl*>(DownRadio)})
      c->SetEnabled(enabled);
  }
}

// Pairs each button with its text and handler; a button the layout lacks is skipped. Help gets an
// empty TNotifyEvent, so clicking it runs nothing here.
void TFindDialogForm::SetupButtons(TFindOptions o) {
  struct TButtonText {
    TButton* Button;
    TPlatformText Caption;
    TNotifyEvent Click;
  };
  for (const TButtonText& b :
       {TButtonText{FindNextButton, TPlatformText::FindNextButton, TNotifyEvent(this, &TFindDialogForm::FindNextClick)},
        TButtonText{ReplaceButton, TPlatformText::ReplaceButton, TNotifyEvent(this, &TFindDialogForm::ReplaceClick)},
        TButtonText{ReplaceAllButton, TPlatformText::ReplaceAllButton,
                    TNotifyEvent(this, &TFindDialogForm::ReplaceAllClick)},
        TButtonText{CancelButton, TPlatformText::MsgDlgCancel, TNotifyEvent(this, &TFindDialogForm::CancelClick)},
        TButtonText{HelpButton, TPlatformText::MsgDlgHelp, TNotifyEvent()}}) {
    if (!b.Button) continue;
    b.Button->SetCaption(PT(b.Caption));
    b.Button->OnClick = b.Click;
  }
  HelpButton->SetVisible(o.Contains(frShowHelp));
}

// Find Next, Replace and Replace All are enabled together, based on whether the find edit has
// text; Cancel is not touched.
void TFindDialogForm::UpdateButtons() {
  const bool any = !FindEdit->Text().empty();
  for (TButton* b : {FindNextButton, ReplaceButton, ReplaceAllButton})
    if (b) b->SetEnabled(any);
}

// Does nothing once the form has closed. It starts from the dialog's current options, so flags
// with no control here keep their values, and only whole word, match case and, where the group
// exists, direction are overwritten.
void TFindDialogForm::ReadBack() {
  if (!dialog_) return;
  dialog_->findText_ = FindEdit->Text();
  if (ReplaceEdit) dialog_->replaceText_ = ReplaceEdit->Text();
  TFindOptions o = dialog_->options_;
  // Adds the option when the control is on and removes it when it is off.
  auto put = [&o](TFindOption v, bool on) {
    if (on) o += v;
    else o -= v;
  };
  put(frWholeWord, WholeWordCheck->Checked());
  put(frMatchCase, MatchCaseCheck->Checked());
  // Without the direction group, frDown keeps its earlier value.
  if (DownRadio) put(frDown, DownRadio->Checked());
  dialog_->options_ = o;
}

// Texts and boxes are copied first so OnFind or OnReplace see what is on screen; then the action
// flags are swapped. For example, pressing Replace All after Find Next leaves frReplaceAll set and
// frFindNext cleared.
void TFindDialogForm::Press(TFindOption action) {
  if (!dialog_) return;
  ReadBack();
  dialog_->options_ -= kActions;
  dialog_->options_ += action;
  // Replace and Replace All both call DoReplace; the handler tells them apart by frReplace or
  // frReplaceAll in the options.
  if (action == frFindNext) dialog_->DoFind();
  else dialog_->DoReplace();
}

// caFree makes the form free itself. dialog_ is cleared before the dialog is told, so nothing from
// this form reaches it afterwards, and the position saved into left_ and top_ places the next form
// Execute creates.
void TFindDialogForm::FormClose(TObject*, TCloseAction& Action) {
  Action = TCloseAction::caFree;
  TFindDialog* d = dialog_;
  dialog_ = nullptr;
  if (d) {
    d->left_ = Left();
    d->top_ = Top();
    // FormClosed drops form_ and fires the dialog's OnClose.
    d->FormClosed();
  }
}

// Acts once: Scripted is reset before anything is pressed, so a repeated message does nothing.
void TFindDialogForm::WMFindScripted(TMessage&) {
  if (!Scripted || !dialog_) return;
  const Integer answer = *Scripted;
  Scripted.reset();
  // Only the FindText and ReplaceText keys are used; ReplaceText applies only where ReplaceEdit
  // exists, and other keys are ignored.
  for (const auto& [key, value] : ui::ParseDialogScript(ScriptedValue)) {
    if (SameText(key, u"FindText")) FindEdit->SetText(value);
    else if (SameText(key, u"ReplaceText") && ReplaceEdit) ReplaceEdit->SetText(value);
  }
  struct TPress {
    Integer Result;
    TButton* Button;
  };
  // Maps the scripted result to a button: mrOk to Find Next, mrYes to Replace, mrAll to Replace
  // All, mrCancel to Cancel. Click runs the normal handler, so Press or Close runs as it would for
  // a user. An unmatched answer or a missing button presses nothing.
  for (const TPress& p : {TPress{mrOk, FindNextButton}, TPress{mrYes, ReplaceButton},
                          TPress{mrAll, ReplaceAllButton}, TPress{mrCancel, CancelButton}})
    if (p.Result == answer && p.Button) {
      p.Button->Click();
      return;
    }
}

// ---- The components ----------------------------------------------------------

namespace {

// The window the dialog belongs to: the form that owns the component, else
// the active form.
HWND OwnerWindowOf(TComponent* dialog) {
  // Walks up the owner chain to the first form that has a window and is visible; a hidden or
  // unallocated form passes on to its own owner. With none found, it returns the application's
  // active form, or 0 when there is no Application.
  for (TComponent* c = dialog->Owner(); c; c = c->Owner())
    if (auto* f = DynCast<TCustomForm>(c); f && f->HandleAllocated() && f->Visible()) return f->Handle();
  return Application ? Application->ActiveFormHandle() : 0;
}

// At Left, Top when given (-1: not), else centred over the owner's window,
// else on the screen.
void Place(TForm* f, Integer left, Integer top, HWND owner) {
  // poDesigned keeps the Left and Top set here instead of letting the form reposition itself.
  f->SetPosition(TPosition::poDesigned);
  // Either coordinate given moves the form, and a -1 for the other is clamped to 0; left 100 with
  // top -1 gives 100, 0.
  if (left >= 0 || top >= 0) {
    f->SetLeft(std::max(0, left));
    f->SetTop(std::max(0, top));
  } else if (TWinControl* over = owner ? FindControl(owner) : nullptr) {
    // For example, an owner at x 200 and 800 wide with a form 300 wide gives a left of 200 + (800
    // - 300) / 2 = 450.
    f->SetLeft(over->Left() + (over->Width() - f->Width()) / 2);
    f->SetTop(over->Top() + (over->Height() - f->Height()) / 2);
  } else {
    f->SetPosition(TPosition::poScreenCenter);
  }
}

}  // namespace

TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TFindDialog::~TFindDialog() {
  // The form goes with its owner; no event reaches a half-destroyed dialog.
  if (form_) form_->OnClose = TCloseEvent();
}

// Drops form_ when the form is removed, whether it was freed on close or with its owner, so form_
// doesn't point at a freed form.
void TFindDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TCommonDialog::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == form_) form_ = nullptr;
}

// A form that is already open is brought forward with its find text selected; no new record is
// logged and the result is true.
bool TFindDialog::Execute() {
  if (form_) {
    form_->Show();
    SetActiveWindow(form_->Handle());
    form_->FocusControl(form_->FindEdit);
    form_->FindEdit->SelectAll();
    return true;
  }
  // Makes sure the layouts and form classes are registered before a form is created.
  RegisterCommonDialogClasses();
  const String kind = IsReplace() ? u"ReplaceDialog" : u"FindDialog";
  ui::TDialogRecord rec(kind, String(), findText_);
  Integer result = 0;
  String value;
  // A scripted answer waiting for this record is taken here and pressed later through
  // WM_FINDSCRIPTED.
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, value);
  // The window the form is placed over and, below, owned by.
  const HWND owner = OwnerWindowOf(this);
  // The form is owned by this component; when it goes, Notification clears form_.
  TFindDialogForm* f = IsReplace() ? static_cast<TFindDialogForm*>(Create<TReplaceForm>(this))
                                   : static_cast<TFindDialogForm*>(Create<TFindForm>(this));
  form_ = f;
  // Setup runs before the record takes the caption, so the log holds the translated caption.
  f->Setup(this);
  rec.Caption = f->Caption();
  // left_ and top_ are -1 until set or saved by a close, which makes Place centre the form.
  Place(f, left_, top_, owner);
  // Owned by that window: the window manager keeps it above it.
  f->HandleNeeded();
  // GWLP_HWNDPARENT on a top-level window sets its owner, not a parent; IsWindow skips an owner
  // window that has already gone.
  if (owner && IsWindow(owner)) SetWindowLongPtrW(f->Handle(), GWLP_HWNDPARENT, static_cast<LONG_PTR>(owner));
  // The answer is stored and posted, not pressed here, so the press happens from the message loop
  // after Show.
  if (rec.Scripted) {
    f->Scripted = result;
    f->ScriptedValue = value;
    rec.Result = result;
    rec.Value = value;
    PostMessageW(f->Handle(), WM_FINDSCRIPTED, 0, 0);
  }
  if (OnShow) OnShow(this);
  f->Show();
  // Logged at once; the form stays open, and Execute returns without waiting for it.
  ui::LogDialog(rec);
  return true;
}

// Goes through FormClose, so OnClose fires just as it does for a user close.
void TFindDialog::CloseDialog() {
  if (form_) form_->Close();
}

void TFindDialog::FormClosed() {
  form_ = nullptr;
  if (OnClose) OnClose(this);
}

// The open form's edit is updated as well, so the text shows at once.
void TFindDialog::SetFindText(const String& V) {
  findText_ = V;
  if (form_) form_->FindEdit->SetText(V);
}

// Only stored; an open form keeps its boxes, and the options reach the controls when the next form
// is set up.
void TFindDialog::SetOptions(TFindOptions V) { options_ = V; }

// While the form is open, its live position is returned instead of the stored one.
Integer TFindDialog::Left() const { return form_ ? form_->Left() : left_; }
// The stored value is set as well, so it still applies after the form closes.
void TFindDialog::SetLeft(Integer V) {
  left_ = V;
  if (form_) form_->SetLeft(V);
}
Integer TFindDialog::Top() const { return form_ ? form_->Top() : top_; }
void TFindDialog::SetTop(Integer V) {
  top_ = V;
  if (form_) form_->SetTop(V);
}

TForm* TFindDialog::Form() const { return form_; }

void TFindDialog::DoFind() {
  if (OnFind) OnFind(this);
}

// Reaches the edit only when a form is open and has the replace layout.
void TReplaceDialog::SetReplaceText(const String& V) {
  replaceText_ = V;
  if (form_ && form_->ReplaceEdit) form_->ReplaceEdit->SetText(V);
}

void TReplaceDialog::DoReplace() {
  if (OnReplace) OnReplace(this);
}

namespace {

// Left and Top default to -1, the value Place treats as not given.
void PublishFindDialog(TClassInfo& ci) {
  TClassBuilder<TFindDialog> b(ci);
  b.Property(u"FindText", &TFindDialog::FindText, &TFindDialog::SetFindText);
  b.Property(u"Options", &TFindDialog::Options, &TFindDialog::SetOptions);
  b.Property(u"Left", &TFindDialog::Left, &TFindDialog::SetLeft).Default(-1);
  b.Property(u"Top", &TFindDialog::Top, &TFindDialog::SetTop).Default(-1);
  b.Event(u"OnFind", &TFindDialog::OnFind);
  b.Event(u"OnShow", &TFindDialog::OnShow);
  b.Event(u"OnClose", &TFindDialog::OnClose);
}

void PublishReplaceDialog(TClassInfo& ci) {
  TClassBuilder<TReplaceDialog> b(ci);
  b.Property(u"ReplaceText", &TReplaceDialog::ReplaceText, &TReplaceDialog::SetReplaceText);
  b.Event(u"OnReplace", &TReplaceDialog::OnReplace);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TFindDialog, TCommonDialog, PublishFindDialog)
IMPLEMENT_CLASS_WITH(TReplaceDialog, TFindDialog, PublishReplaceDialog)

void RegisterFindDialogForms() { RegisterClasses({TFindForm::StaticClass(), TReplaceForm::StaticClass()}); }
