// The record view dialog as a component: its settings, its form's making
// and running, and what it forgets when its partners go.
#include <utility>

#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"

// The names follow the order of the enumerators. A new enumerator needs its name at the same place
// in these lists.
IMPLEMENT_ENUM_INFO(TqxRecordViewStyle, u"rvsVertical", u"rvsHorizontal")
IMPLEMENT_ENUM_INFO(TqxRecordViewOption, u"rvoHideReadOnly", u"rvoHideCalculated", u"rvoHideNavigator",
                    u"rvoUseCustomControls", u"rvoShortenEditBox", u"rvoModalForm", u"rvoStayOnTopForm",
                    u"rvoEnterToTab", u"rvoConsistentEditWidth", u"rvoConfirmCancel", u"rvoCloseIsCancel",
                    u"rvoMaximizeMemoWidth", u"rvoSetControlMinWidth", u"rvoUseDateTimePicker",
                    u"rvoLabelsBeneathControl")
IMPLEMENT_ENUM_INFO(TqxRecordViewControlOption, u"rvcTransparentLabels", u"rvcTransparentButtons", u"rvcFlatButtons")
IMPLEMENT_ENUM_INFO(TqxRecordViewOKCancelOption, u"rvokShowOKCancel", u"rvokAutoPostRec", u"rvokAutoCancelRec")
IMPLEMENT_ENUM_INFO(TqxCloseAction, u"rvcOK", u"rvcCancel", u"rvcControlMenuClose")

namespace {

using RVO = TqxRecordViewOption;
using OKO = TqxRecordViewOKCancelOption;

// A warning box with one OK button; Execute uses it before it returns false.
void Warn(const String& Text) { MessageDlg(Text, TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0); }

}  // namespace

namespace qxdialogs {
namespace {

void PublishRecordViewDialog(TClassInfo& ci) {
  using D = TqxRecordViewDialog;
  TClassBuilder<D> b(ci);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"Selected", &D::Selected, &D::SetSelected);
  // Properties with a Default are written only when their value differs from it.
  b.Property(u"Style", &D::Style).Default(TqxRecordViewStyle::rvsVertical);
  b.Property(u"Options", &D::Options)
      .Default(TqxRecordViewOptions{RVO::rvoUseCustomControls, RVO::rvoShortenEditBox, RVO::rvoModalForm,
                                    RVO::rvoConfirmCancel, RVO::rvoCloseIsCancel, RVO::rvoMaximizeMemoWidth,
                                    RVO::rvoUseDateTimePicker});
  b.Property(u"ControlOptions", &D::ControlOptions).Default(TqxRecordViewControlOptions{});
  b.Property(u"OKCancelOptions", &D::OKCancelOptions)
      .Default(TqxRecordViewOKCancelOptions{OKO::rvokShowOKCancel, OKO::rvokAutoPostRec, OKO::rvokAutoCancelRec});
  b.Property(u"Caption", &D::Caption);
  b.Property(u"Font", &D::Font, &D::SetFont);
  b.Property(u"LabelFont", &D::LabelFont, &D::SetLabelFont);
  // Typed as a colour, so the value streams and shows as a colour identifier.
  b.Property(u"ReadOnlyColor", &D::ReadOnlyColor).Type(TypeInfoColor()).Default(clInactiveCaptionText);
  b.Property(u"BorderStyle", &D::BorderStyle).Default(TFormBorderStyle::bsSizeable);
  b.Property(u"FormPosition", &D::FormPosition, &D::SetFormPosition);
  b.Property(u"Margin", &D::Margin, &D::SetMargin);
  b.Property(u"EditSpacing", &D::EditSpacing, &D::SetEditSpacing);
  b.Property(u"EditFrame", &D::EditFrame, &D::SetEditFrame);
  b.Property(u"Controller", &D::Controller, &D::SetController);
  b.Property(u"ControlType", &D::ControlType, &D::SetControlType);
  b.Property(u"ControlInfoInDataset", &D::ControlInfoInDataset).Default(true);
  b.Property(u"PictureMasks", &D::PictureMasks, &D::SetPictureMasks);
  b.Property(u"PictureMaskFromDataSet", &D::PictureMaskFromDataSet).Default(true);
  b.Property(u"LinesPerMemoControl", &D::LinesPerMemoControl).Default(2);
  b.Property(u"Navigator", &D::Navigator, &D::SetNavigator);
  b.Property(u"NavigatorButtons", &D::NavigatorButtons).Default(qxNavigationStyles);
  b.Property(u"NavigatorVisibleButtons", &D::NavigatorVisibleButtons, &D::SetNavigatorVisibleButtons)
      .Default(TqxNavButtonNavStylesEx{});
  b.Property(u"NavigatorFlat", &D::NavigatorFlat).Default(true);
  b.Property(u"Menu", &D::Menu, &D::SetMenu);
  b.Event(u"OnBeforeCreateControl", &D::OnBeforeCreateControl);
  b.Event(u"OnAfterCreateControl", &D::OnAfterCreateControl);
  b.Event(u"OnSetControlEffects", &D::OnSetControlEffects);
  b.Event(u"OnInitDialog", &D::OnInitDialog);
  b.Event(u"OnCloseDialog", &D::OnCloseDialog);
  b.Event(u"OnResizeDialog", &D::OnResizeDialog);
  b.Event(u"OnCancelWarning", &D::OnCancelWarning);
}

void PublishRecordViewForm(TClassInfo& ci) {
  using F = TqxRecordViewForm;
  TClassBuilder<F> b(ci);
  // Published as methods so a form's events can be bound to them by name.
  b.Method(u"FormActivate", &F::FormActivate);
  b.Method(u"FormDeactivate", &F::FormDeactivate);
}

}  // namespace

void RegisterRecordViewDialogClasses() {
  // The UI classes are registered before the dialog and its form.
  RegisterUiClasses();
  RegisterClasses({TqxRecordViewDialog::StaticClass(), TqxRecordViewForm::StaticClass()});
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxRecordViewDialog, TqxCustomDialog, qxdialogs::PublishRecordViewDialog)
IMPLEMENT_CLASS_WITH(TqxRecordViewForm, TForm, qxdialogs::PublishRecordViewForm)

TqxRecordViewDialog::TqxRecordViewDialog(TComponent* AOwner) : TqxCustomDialog(AOwner) {
  FDataLink = new TDataLink;
  FSelected = Create<TStringList>();
  FFont = Create<TFont>();
  FLabelFont = Create<TFont>();
  FFormPosition = Create<TqxFormPosition>();
  FMargin = new TqxMargin(this);
  FEditSpacing = new TqxEditSpacing(this);
  FEditFrame = new TqxEditFrame(this);
  FControlType = Create<TStringList>();
  FPictureMasks = Create<TStringList>();
}

TqxRecordViewDialog::~TqxRecordViewDialog() {
  // The form goes first (it gives the borrowed controls back as it goes);
  // while the application itself is being freed the form is its to free,
  // and only the controls are given back here.
  if (FForm) {
    // FForm is cleared first, and then the form's DlgComponent is cleared. This keeps the form's
    // BeforeDestruction from calling FormGone on a dialog that is being destroyed.
    TqxRecordViewForm* form = std::exchange(FForm, nullptr);
    ReturnBorrowedControls();
    ReturnNavigator();
    form->DlgComponent = nullptr;
    if (!Application || !Application->ComponentState().Contains(TComponentStateItem::csDestroying)) form->Free();
  }
  // The controller link is dropped through the same helper that set it.
  SetController(nullptr);
  delete std::exchange(FDataLink, nullptr);
  FEditFrame->Free();
  FSelected->Free();
  FFont->Free();
  FLabelFont->Free();
  FFormPosition->Free();
  FMargin->Free();
  FEditSpacing->Free();
  FControlType->Free();
  FPictureMasks->Free();
}

void TqxRecordViewDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomDialog::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Each partner pointer is cleared when its component is freed. A freed navigator also clears its
  // parent, since nothing is left to return.
  if (FDataLink && AComponent == FDataLink->DataSource()) FDataLink->SetDataSource(nullptr);
  if (AComponent == FMenu) FMenu = nullptr;
  if (AComponent == FNavigator) {
    FNavigator = nullptr;
    FNavigatorParent = nullptr;
  }
  if (AComponent == FNavigatorParent) FNavigatorParent = nullptr;
  if (AComponent == FController) FController = nullptr;
  // A borrowed control freed by its own form leaves both lists; an old parent
  // that goes is replaced by the dialog's owner.
  std::erase_if(FCustomControls, [&](const TqxCustomControlItem& i) { return i.Control == AComponent; });
  // FControls and FLabels run in step. Erasing the same index from both keeps each control paired
  // with its label. A control appears once, so the search stops at the first match.
  for (std::size_t i = 0; i < FControls.size(); ++i)
    if (FControls[i] == AComponent) {
      FControls.erase(FControls.begin() + static_cast<std::ptrdiff_t>(i));
      FLabels.erase(FLabels.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  for (auto& item : FCustomControls)
    if (item.OldParent == AComponent) item.OldParent = DynCast<TWinControl>(Owner());
}

TDataSource* TqxRecordViewDialog::DataSource() const { return FDataLink->DataSource(); }

void TqxRecordViewDialog::SetDataSource(TDataSource* Value) {
  // Setting the same source returns early. Otherwise the free notification moves to the new
  // source, so Notification can unlink a freed source.
  if (Value == DataSource()) return;
  if (DataSource()) DataSource()->RemoveFreeNotification(this);
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

// These setters copy the contents into the dialog's own objects with Assign; the object passed in
// stays with the caller.
void TqxRecordViewDialog::SetSelected(TStrings* Value) { FSelected->Assign(Value); }
void TqxRecordViewDialog::SetFont(TFont* Value) { FFont->Assign(Value); }
void TqxRecordViewDialog::SetLabelFont(TFont* Value) { FLabelFont->Assign(Value); }
void TqxRecordViewDialog::SetFormPosition(TqxFormPosition* Value) { FFormPosition->Assign(Value); }
void TqxRecordViewDialog::SetMargin(TqxMargin* Value) { FMargin->Assign(Value); }
void TqxRecordViewDialog::SetEditSpacing(TqxEditSpacing* Value) { FEditSpacing->Assign(Value); }
void TqxRecordViewDialog::SetEditFrame(TqxEditFrame* Value) { FEditFrame->Assign(Value); }
void TqxRecordViewDialog::SetControlType(TStrings* Value) { FControlType->Assign(Value); }
void TqxRecordViewDialog::SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }

void TqxRecordViewDialog::SetController(TqxController* Value) {
  qxSetController(FController, Value, this);
  // After the change, the edit frame is copied from the controller's Frame. Clearing the
  // controller leaves the frame as it is.
  if (FController) FEditFrame->Assign(FController->Frame());
}

void TqxRecordViewDialog::SetNavigator(TqxDBNavigator* Value) {
  if (Value == FNavigator) return;
  if (FNavigator) FNavigator->RemoveFreeNotification(this);
  FNavigator = Value;
  // The navigator is hidden as soon as it is set, and is watched for freeing.
  if (Value) {
    Value->FreeNotification(this);
    Value->Hide();
  }
}

void TqxRecordViewDialog::SetMenu(TMainMenu* Value) {
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (Value) Value->FreeNotification(this);
}

TDataSet* TqxRecordViewDialog::GetPrimaryDataSet() { return DataSource() ? DataSource()->DataSet() : nullptr; }

bool TqxRecordViewDialog::IsTextEditControl(TControl* Control) {
  // Only TqxDBEdit and TqxDBDateTimePicker count as text edits.
  return DynCast<TqxDBEdit>(Control) || DynCast<TqxDBDateTimePicker>(Control);
}

void TqxRecordViewDialog::DoBeforeCreateControl(TForm* Form, TField* Field, bool& Accept) {
  if (OnBeforeCreateControl) OnBeforeCreateControl(Form, Field, Accept);
}

void TqxRecordViewDialog::DoSetControlEffects(TForm* Form, TField* Field, TControl* Control, TqxEditFrame* Frame,
                                              TqxButtonEffects* ButtonEffects) {
  if (OnSetControlEffects) OnSetControlEffects(Form, Field, Control, Frame, ButtonEffects);
}

void TqxRecordViewDialog::DoInitDialog(TForm* Form) {
  if (OnInitDialog) OnInitDialog(Form);
}

void TqxRecordViewDialog::DoCloseDialog(TForm* Form) {
  if (OnCloseDialog) OnCloseDialog(Form);
}

void TqxRecordViewDialog::DoCancelWarning(bool& CanClose) {
  if (OnCancelWarning) OnCancelWarning(FForm, CanClose);
}

// The default edit control is a TqxDBEdit owned by AOwner.
TControl* TqxRecordViewDialog::CreateEditControl(TComponent* AOwner) { return Create<TqxDBEdit>(AOwner); }

// ---- Execute -----------------------------------------------------------------------------------

bool TqxRecordViewDialog::Execute() {
  // Nothing is built without a dataset, or with an inactive one; the user is warned and the result
  // is false.
  TDataSet* ds = GetPrimaryDataSet();
  if (!ds) {
    Warn(u"DataSource or DataSource.DataSet not defined.");
    return false;
  }
  if (!ds->Active()) {
    Warn(u"DataSet must be active.");
    return false;
  }
  // Read on each run so it follows the current system metrics; FormResize uses it. Example: a
  // sizing frame of 4 gives 2 * 4 + 12 = 20.
  FixedEditWidthConst = 2 * GetSystemMetrics(SM_CXSIZEFRAME) + 12;
  // Reset so that, until a button is used, any close counts as a close-box close.
  CloseAction = TqxCloseAction::rvcControlMenuClose;
  // If a form is still open, it is only brought forward. The result is false because no new run
  // starts.
  if (FForm) {
    FForm->Show();
    FForm->BringToFront();
    return false;
  }
  BuildForm();
  // A modeless form returns at once with true, which means only that the form opened. Its
  // ModalResult starts as mrCancel.
  if (!Options.Contains(RVO::rvoModalForm)) {
    FForm->Show();
    FForm->SetModalResult(mrCancel);
    return true;
  }
  // The form is kept in a local because FormGone clears FForm. FormGone runs before Free, so the
  // controls go back while the form's children still exist; the same cleanup runs before an
  // exception is rethrown. Only mrOk gives true.
  TqxRecordViewForm* form = FForm;
  TModalResult result = mrCancel;
  try {
    result = form->ShowModal();
  } catch (...) {
    FormGone(form);
    form->Free();
    throw;
  }
  FormGone(form);
  form->Free();
  return result == mrOk;
}

void TqxRecordViewDialog::BuildForm() {
  // The form is owned by Application, which is why the destructor checks whether the application
  // is being destroyed.
  FForm = Create<TqxRecordViewForm>(Application);
  try {
    FForm->DlgComponent = this;
    FForm->SetBorderStyle(BorderStyle);
    FForm->SetCaption(Caption);
    FForm->SetFont(FFont);
    // Key preview lets the form's KeyDown see every key before the focused control does.
    FForm->SetKeyPreview(true);
    FForm->OnShow = TNotifyEvent(this, &TqxRecordViewDialog::FormShow);
    FForm->OnClose = TCloseEvent(this, &TqxRecordViewDialog::FormClose);
    FForm->OnCloseQuery = TCloseQueryEvent(this, &TqxRecordViewDialog::FormCloseQuery);
    // The lists are cleared so a new layout does not mix with the controls of an earlier form.
    FControls.clear();
    FLabels.clear();
    FCurrentLabel = nullptr;
    if (!Options.Contains(RVO::rvoHideNavigator)) MakeNavigatorPanel();
    auto* record = Create<TPanel>(FForm);
    record->SetName(u"RecordPanel");
    record->SetParent(FForm);
    record->SetAlign(TAlign::alClient);
    record->SetBevelInner(TBevelCut::bvLowered);
    record->SetBorderWidth(4);
    record->SetCaption(String());
    record->SetTabOrder(1);
    FForm->RecordPanel = record;
    if (OKCancelOptions.Contains(OKO::rvokShowOKCancel)) MakeButtonPanel();
    auto* box = Create<TScrollBox>(FForm);
    box->SetParent(record);
    box->SetBounds(6, 6, record->ClientWidth() - 12, record->ClientHeight() - 12);
    box->SetAlign(TAlign::alClient);
    box->SetBorderStyle(TBorderStyle::bsNone);
    box->SetAutoScroll(false);
    box->SetTabOrder(0);
    FForm->ScrollBox = box;
    qxdialogs::TqxRecordViewLayout layout(this, FForm);
    layout.Run();
    // This runs after the layout, so values loaded into the controls do not count as typing;
    // otherwise FormCloseQuery would find every control modified.
    MarkUnmodified();
    PlaceForm();
    // OnResize is hooked last, so resizes while the form is being built do not run FormResize.
    FForm->OnResize = TNotifyEvent(this, &TqxRecordViewDialog::FormResize);
  } catch (...) {
    // On failure, the half-built form returns what it borrowed before it is freed, and the
    // exception goes on.
    TqxRecordViewForm* form = FForm;
    FormGone(form);
    form->Free();
    throw;
  }
}

void TqxRecordViewDialog::MakeNavigatorPanel() {
  auto* panel = Create<TPanel>(FForm);
  panel->SetParent(FForm);
  panel->SetAlign(TAlign::alTop);
  panel->SetCaption(String());
  panel->SetTabOrder(0);
  FForm->NavigatorPanel = panel;
  if (FNavigator) {
    // The navigator's current parent is recorded and watched so ReturnNavigator can put the
    // navigator back. If that parent is freed first, Notification clears it.
    FNavigatorParent = FNavigator->Parent();
    if (FNavigatorParent) FNavigatorParent->FreeNotification(this);
  }
  FForm->Navigator = qxdialogs::PlaceRecordViewNavigator(this, panel);
}

void TqxRecordViewDialog::MakeButtonPanel() {
  auto* panel = Create<TPanel>(FForm);
  panel->SetName(u"UserPanel");
  panel->SetParent(FForm);
  panel->SetAlign(TAlign::alBottom);
  panel->SetCaption(String());
  panel->SetTabOrder(0);
  FForm->ButtonPanel = panel;
  OKBtn = qxCreateDialogButton(FForm, TBitBtnKind::bkOK);
  CancelBtn = qxCreateDialogButton(FForm, TBitBtnKind::bkCancel);
  for (TButton* b : {OKBtn, CancelBtn}) {
    b->SetParent(panel);
    b->SetTop(0);
    // Tab stops are off on both buttons, so Tab moves only through the record's controls.
    b->SetTabStop(false);
    b->Show();
  }
  // OK is the default button, taking Enter, only when Enter does not move focus.
  OKBtn->SetDefault(!Options.Contains(RVO::rvoEnterToTab));
  OKBtn->OnClick = TNotifyEvent(this, &TqxRecordViewDialog::OKBtnClick);
  // Esc is the form's: the button is no cancel button.
  CancelBtn->SetCancel(false);
  CancelBtn->OnClick = TNotifyEvent(this, &TqxRecordViewDialog::CancelBtnClick);
  const Integer frame = GetSystemMetrics(SM_CYDLGFRAME);
  // The panel is the button height plus two dialog frames plus 10, and the buttons sit frame + 5
  // down. Example: a button 25 high with a frame of 3 gives a panel of 41 and a top of 8, leaving
  // 8 below the button.
  panel->SetHeight(OKBtn->Height() + 2 * frame + 10);
  OKBtn->SetTop(frame + 5);
  CancelBtn->SetTop(frame + 5);
}

void TqxRecordViewDialog::MarkUnmodified() {
  for (TControl* c : FControls) {
    // The flag is cleared in the two ways ControlModified reads it: through an edit's Modified
    // flag, or through EM_SETMODIFY on a windowed control that has a handle.
    if (auto* e = DynCast<TCustomEdit>(c)) e->SetModified(false);
    else if (auto* w = DynCast<TWinControl>(c); w && w->HandleAllocated()) w->Perform(EM_SETMODIFY, 0, 0);
  }
}

void TqxRecordViewDialog::PlaceForm() {
  TRect area;
  qxGetWorkArea(area);
  FForm->SetPosition(TPosition::poDesigned);
  // A saved Left or Top of 1 or more is used as given. Anything less centres the form in the work
  // area: an area 1024 wide at left 0 and a form 400 wide give a left of 312.
  FForm->SetLeft(FFormPosition->Left() >= 1 ? FFormPosition->Left() : area.Left + (area.Width() - FForm->Width()) / 2);
  FForm->SetTop(FFormPosition->Top() >= 1 ? FFormPosition->Top() : area.Top + (area.Height() - FForm->Height()) / 2);
  qxdialogs::FitRecordViewNavigator(FForm);
}

TqxRecordViewForm::TqxRecordViewForm(TComponent* AOwner) : TForm(AOwner) {}

TqxRecordViewForm::~TqxRecordViewForm() = default;

// However the form goes (closed, freed by the dialog, by the application or
// by a caller), the borrowed controls go back before its children are freed.
void TqxRecordViewForm::BeforeDestruction() {
  // DlgComponent is cleared before FormGone is called, and this runs before
  // TForm::BeforeDestruction, while the form's children still exist.
  if (DlgComponent) std::exchange(DlgComponent, nullptr)->FormGone(this);
  TForm::BeforeDestruction();
}
