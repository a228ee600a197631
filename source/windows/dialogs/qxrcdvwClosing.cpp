// The record view form's keys and its closing: the close question, the
// post or cancel, the borrowed controls and the navigator given back, and
// the resize, show and activation handlers.
#include <utility>

#include "platform/db/DB.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using RVO = TqxRecordViewOption;
using OKO = TqxRecordViewOKCancelOption;

// Set while Esc is offered to the active control, so the form's key
// preview lets it pass.
bool offeringEscape = false;

bool ControlModified(TControl* Control) {
  if (auto* edit = DynCast<TCustomEdit>(Control)) return edit->Modified();
  auto* w = DynCast<TWinControl>(Control);
  return w && w->HandleAllocated() && w->Perform(EM_GETMODIFY, 0, 0) != 0;
}

// The active control's own wish for Enter (its WantReturns) and for Tab
// (its WantTabs), read by name for controls of other libraries.
bool WantsReturns(TControl* Control) {
  if (auto* edit = DynCast<TqxCustomMaskEdit>(Control)) return edit->WantReturns();
  if (auto* memo = DynCast<TCustomMemo>(Control)) return memo->WantReturns();
  return qxGetWantReturnsProp(Control);
}

bool WantsTabs(TControl* Control) {
  if (auto* memo = DynCast<TCustomMemo>(Control)) return memo->WantTabs();
  const Variant v = qxGetObjectPropByName(Control, u"WantTabs");
  return !VarIsEmpty(v) && v.AsInteger() != 0;
}

}  // namespace

// ---- Keys ----------------------------------------------------------------------------------------

void TqxRecordViewForm::KeyDown(Word& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  // The inherited handler runs first, so a form-level OnKeyDown that sets Key to 0 stops
  // everything below. While Esc is being offered to the active control, its key can come back
  // through this same preview. Returning early on that nested pass keeps it from cancelling the
  // form a second time. Alt combinations, and a form no longer tied to a dialog, are left alone.
  if (offeringEscape || !DlgComponent || Key == 0 || Shift.Contains(ssAlt)) return;
  TqxRecordViewDialog* d = DlgComponent;
  TWinControl* active = ActiveControl();
  // Ctrl+Enter acts as OK only on a modal form where Enter does not move focus. In every other
  // case the key goes on to the control unchanged, and the return still skips the Enter and Tab
  // handling below.
  if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
    if (d->Options.Contains(RVO::rvoModalForm) && !d->Options.Contains(RVO::rvoEnterToTab)) {
      Key = 0;
      d->OKBtnClick(this);
    }
    return;
  }
  // Esc is first sent to the active control as a WM_KEYDOWN message. A control that handles it
  // changes CharCode, and then Esc is swallowed here without closing the form.
  if (Key == VK_ESCAPE) {
    if (active) {
      TMessage message(WM_KEYDOWN, VK_ESCAPE, 0);
      offeringEscape = true;
      try {
        active->DoKeyDown(message);
      } catch (...) {
        offeringEscape = false;
        throw;
      }
      offeringEscape = false;
      if (message.CharCode() != VK_ESCAPE) {
        Key = 0;
        return;
      }
    }
    // The form cancels only when no control is active or the active one holds no unsaved typing.
    // Otherwise Esc is swallowed and the edit stays open.
    Key = 0;
    if (!active || !ControlModified(active)) d->CancelBtnClick(this);
    return;
  }
  // Enter moves focus only with rvoEnterToTab and when the control does not take Enter itself. Tab
  // moves focus unless the control takes tabs. Both become WM_NEXTDLGCTL, where a wParam of 1
  // (Shift held) steps backwards.
  const bool enter = Key == VK_RETURN && d->Options.Contains(RVO::rvoEnterToTab) && !WantsReturns(active);
  const bool tab = Key == VK_TAB && !WantsTabs(active);
  if (enter || tab) {
    // Posting queues the focus change, so it happens after this key handling has returned.
    PostMessageW(Handle(), WM_NEXTDLGCTL, Shift.Contains(ssShift) ? 1 : 0, 0);
    Key = 0;
  }
}

// ---- Closing ------------------------------------------------------------------------------------

void TqxRecordViewDialog::OKBtnClick(TObject*) {
  // CloseAction is set before Close so FormCloseQuery can tell a button close from a close-box
  // close.
  CloseAction = TqxCloseAction::rvcOK;
  FForm->SetModalResult(mrOk);
  FForm->Close();
}

void TqxRecordViewDialog::CancelBtnClick(TObject*) {
  // rvcCancel is not one of the values FormCloseQuery rewrites, so the mrCancel set here stands
  // and goes on to the modified check.
  CloseAction = TqxCloseAction::rvcCancel;
  FForm->SetModalResult(mrCancel);
  FForm->Close();
}

bool TqxRecordViewDialog::AnyControlModified() {
  // Only the controls in FControls are checked; the first modified one ends the search.
  for (TControl* c : FControls)
    if (ControlModified(c)) return true;
  return false;
}

void TqxRecordViewDialog::FormCloseQuery(TObject*, bool& CanClose) {
  // CanClose starts true; only the Cancel answer below, or an OnCancelWarning handler, clears it.
  CanClose = true;
  // A close-box close becomes Cancel or OK according to rvoCloseIsCancel. An OK-button close is
  // set to mrOk again, whatever ModalResult holds now.
  if (CloseAction == TqxCloseAction::rvcControlMenuClose)
    FForm->SetModalResult(Options.Contains(RVO::rvoCloseIsCancel) ? mrCancel : mrOk);
  else if (CloseAction == TqxCloseAction::rvcOK) FForm->SetModalResult(mrOk);
  // An OK close is never questioned; FormClose does the posting.
  if (FForm->ModalResult() == mrOk) return;
  TDataSet* ds = GetPrimaryDataSet();
  // With no dataset the record counts as browsing.
  const bool browsing = !ds || ds->State() == TDataSetState::dsBrowse;
  // The question is skipped, and the close is a plain cancel, when rvoConfirmCancel is off. It is
  // also skipped when nothing was typed and either auto-cancel is off or the dataset is browsing.
  // Example: a dataset in insert state with auto-cancel on and untouched controls still asks,
  // because FormClose would cancel that insert.
  if ((!AnyControlModified() && (!OKCancelOptions.Contains(OKO::rvokAutoCancelRec) || browsing)) ||
      !Options.Contains(RVO::rvoConfirmCancel)) {
    FForm->SetModalResult(mrCancel);
    return;
  }
  // An OnCancelWarning handler replaces the built-in question. If it leaves CanClose true, the
  // close is a cancel.
  if (OnCancelWarning) {
    DoCancelWarning(CanClose);
    if (CanClose) FForm->SetModalResult(mrCancel);
  } else {
    const String text = qxGlobalIntl ? qxGlobalIntl->UserMessages()->RecordViewExitWarning()
                                     : String(u"Changes have been made!  Do you wish to save your changes?");
    // Yes gives mrOk, so FormClose posts when auto-post is on. No gives mrCancel. Cancel, or any
    // other result, keeps the form open.
    switch (MessageDlg(text, TMsgDlgType::mtConfirmation,
                       TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, 0)) {
      case mrYes: FForm->SetModalResult(mrOk); break;
      case mrNo: FForm->SetModalResult(mrCancel); break;
      default: CanClose = false; break;
    }
  }
  // A close that stays open starts afresh: the next close box is a close box.
  if (!CanClose) CloseAction = TqxCloseAction::rvcControlMenuClose;
}

// A post or close handler that raises keeps the form open with the edit (the
// framework shows the error); nothing is given back until the close holds.
void TqxRecordViewDialog::FormClose(TObject*, TCloseAction& Action) {
  TqxRecordViewForm* form = FForm;
  try {
    // The close handler runs before any post or cancel, so it still sees the record in its edit
    // state.
    DoCloseDialog(form);
    TDataSet* ds = GetPrimaryDataSet();
    const bool ok = form->ModalResult() == mrOk;
    // A non-OK close with auto-cancel cancels the dataset's edit. Otherwise CM_EXIT is sent to the
    // active control, the usual way data-aware controls write their text to the field. After that,
    // an OK close with auto-post calls CheckBrowseMode to post the record.
    if (OKCancelOptions.Contains(OKO::rvokAutoCancelRec) && !ok) {
      if (ds) ds->Cancel();
    } else {
      if (TWinControl* active = form->ActiveControl()) active->Perform(CM_EXIT, 0, 0);
      if (OKCancelOptions.Contains(OKO::rvokAutoPostRec) && ok && ds) ds->CheckBrowseMode();
    }
  } catch (...) {
    // A failed close starts afresh as a close-box close, just like a refused close in
    // FormCloseQuery.
    CloseAction = TqxCloseAction::rvcControlMenuClose;
    throw;
  }
  form->SetMenu(nullptr);
  // A modeless form frees itself; a modal one is freed by Execute after ShowModal returns.
  if (!form->ShowingModal()) Action = TCloseAction::caFree;
  // FormGone clears the form's DlgComponent, so BeforeDestruction later does not run it again.
  FormGone(form);
}

// FForm is cleared only if it still points at this form. OKBtn and CancelBtn belong to the form
// and are dropped with it.
void TqxRecordViewDialog::FormGone(TqxRecordViewForm* Form) {
  ReturnBorrowedControls();
  ReturnNavigator();
  if (FForm == Form) FForm = nullptr;
  Form->DlgComponent = nullptr;
  OKBtn = CancelBtn = nullptr;
}

void TqxRecordViewDialog::ReturnBorrowedControls() {
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // std::exchange empties FCustomControls before the loop. A second call finds nothing to return,
  // and a Notification raised while this loop runs does not touch the list being walked.
  for (const auto& item : std::exchange(FCustomControls, {})) {
    TWinControl* c = item.Control;
    c->RemoveFreeNotification(this);
    // The control is hidden while it is reparented and resized; its saved visibility is restored
    // last.
    c->Hide();
    c->SetParent(item.OldParent);
    // The grid's look first: an edit that sizes itself to its border would
    // otherwise lose its old height again.
    if (item.OldParent && qxIsKindOfNamed(item.OldParent, u"TqxDBGrid") && !designing) {
      c->SetCtl3D(false);
      qxSetBorderStyleProp(c, 0);
      if (TqxButtonEffects* effects = TqxButtonEffects::Get(c)) {
        effects->SetFlat(item.Flat);
        effects->SetTransparent(item.Transparent);
      }
    }
    c->SetBounds(item.Left, item.Top, item.Width, item.Height);
    c->SetVisible(item.OldVisible);
  }
}

void TqxRecordViewDialog::ReturnNavigator() {
  // Nothing is returned unless the navigator was taken from a parent. Clearing FNavigatorParent
  // makes the return happen once.
  if (!FNavigator || !FNavigatorParent) return;
  qxdialogs::ReturnRecordViewNavigator(FNavigator, FNavigatorParent);
  FNavigatorParent = nullptr;
}

// ---- Resize, show, activation -------------------------------------------------------------------

void TqxRecordViewDialog::FormResize(TObject*) {
  if (!FForm) return;
  const Integer width = FForm->Width();
  // Every control gets the same width: the form width less EditStartOffset, FixedEditWidthConst
  // and the right margin. Example: width 400, offset 100, constant 20 and right offset 5 give 275.
  // When the form is shorter than FormHeight, room is also taken for a vertical scroll bar.
  if (Options.Contains(RVO::rvoConsistentEditWidth) && Style == TqxRecordViewStyle::rvsVertical) {
    Integer w = width - EditStartOffset - FixedEditWidthConst - FMargin->RightOffset();
    if (FForm->Height() < FormHeight) w -= GetSystemMetrics(SM_CXVSCROLL);
    for (TControl* c : FControls) c->SetWidth(w);
  }
  if (OKCancelOptions.Contains(OKO::rvokShowOKCancel) && OKBtn && CancelBtn) {
    const Integer ok = OKBtn->Width();
    // The buttons sit at the left when the form is narrow and at the right otherwise; both
    // positions use OK's width. Example: with width 300 and two buttons 75 wide, 191 is not over
    // 300, so OK goes to 114 and Cancel to 202. Below 191, OK goes to 5 and Cancel to 93.
    if (width < ok + CancelBtn->Width() + 41) {
      OKBtn->SetLeft(5);
      CancelBtn->SetLeft(ok + 18);
    } else {
      OKBtn->SetLeft(width - 2 * ok - 36);
      CancelBtn->SetLeft(width - ok - 23);
    }
  }
  // The navigator is refitted on every resize. The user's handler runs last and so sees the final
  // layout.
  qxdialogs::FitRecordViewNavigator(FForm);
  if (OnResizeDialog) OnResizeDialog(FForm);
}

void TqxRecordViewDialog::FormShow(TObject*) {
  if (!FForm) return;
  // Labels beneath the controls are placed at show, once every control has its height. Each label
  // goes to the control's bottom plus the gap, less one: top 10, height 21 and gap 1 give 31.
  // FLabels runs in step with FControls, and a null entry has no label.
  if (Style == TqxRecordViewStyle::rvsHorizontal && Options.Contains(RVO::rvoLabelsBeneathControl)) {
    const Integer gap = FEditSpacing->HorizontalView()->BetweenLabelEdit();
    for (std::size_t i = 0; i < FControls.size(); ++i)
      if (FLabels[i]) FLabels[i]->SetTop(FControls[i]->Top() + FControls[i]->Height() + gap - 1);
  }
  DoInitDialog(FForm);
  if (Screen) Screen->SetCursor(crDefault);
}

void TqxRecordViewForm::FormDeactivate(TObject*) {
  // For a stay-on-top form, losing activation makes the window topmost without moving, sizing or
  // activating it. Deactivated records this so FormActivate can undo it.
  if (!DlgComponent || !DlgComponent->Options.Contains(RVO::rvoStayOnTopForm) || !HandleAllocated()) return;
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (ActiveControl()) ActiveControl()->Invalidate();
  Deactivated = true;
}

void TqxRecordViewForm::FormActivate(TObject*) {
  // FormActivate acts only after FormDeactivate raised the form, and takes the topmost state off
  // again.
  if (!DlgComponent || !Deactivated || !HandleAllocated()) return;
  SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Deactivated = false;
}
