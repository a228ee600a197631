// The navigator's button: its action, state, dialog, hint and image, the
// auto-repeat, and what a designer does with it.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxframe.h"

namespace qxdialogs {
namespace {

// Registers the published properties; Index is not stored, so a loaded button's position comes
// from its order among the navigator's children.
void PublishNavButton(TClassInfo& ci) {
  using B = TqxNavButton;
  TClassBuilder<TqxNavButton> b(ci);
  b.Property(u"Style", &B::Style, &B::SetStyle).Default(TqxNavButtonStyle::nbsFirst);
  b.Property(u"Dialog", &B::Dialog, &B::SetDialog);
  b.Property(u"Index", &B::GetIndex, &B::SetIndex).Stored(false);
  b.Property(u"LineBreak", &B::LineBreak, &B::SetLineBreak).Default(false);
  b.Event(u"OnUpdateState", &B::OnUpdateState);
  b.Event(u"OnRowChanged", &B::OnRowChanged);
  b.Event(u"OnAfterCreateDialog", &B::OnAfterCreateDialog);
}

// InDesign needs a component; InLoading accepts nil and answers false.
bool InDesign(const TComponent* c) { return c->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool InLoading(const TComponent* c) { return c && c->ComponentState().Contains(TComponentStateItem::csLoading); }

}  // namespace
}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxNavButton, TqxSpeedButton, qxdialogs::PublishNavButton)

BEGIN_MESSAGE_MAP(TqxNavButton)
MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

using qxdialogs::InDesign;
using qxdialogs::InLoading;

TqxNavButton::TqxNavButton(TComponent* AOwner) : TqxSpeedButton(AOwner) {}

// The repeat timer is stopped first, then every timer retired during a tick is freed, since no
// tick can still be running once the button goes.
TqxNavButton::~TqxNavButton() {
  StopRepeatTimer();
  for (TTimer* t : FRetiredTimers) delete t;
}

// Never returns nil. The cached collection is used, else the navigator parent's; with neither, the
// error is reported through Application and Abort raises EAbort, so the caller's work stops
// without a second error box.
TqxNavButtons* TqxNavButton::GetNavButtons() {
  if (FCollection) return FCollection;
  if (auto* n = DynCast<TqxDBNavigator>(Parent())) return n->Buttons();
  try {
    throw EInvalidOperation(u"Parent propety of TqxNavButton not defined");
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
  Abort();
}

// Goes through GetNavButtons, so a button with no navigator parent aborts here too.
TqxDBNavigator* TqxNavButton::GetNavigator() { return GetNavButtons()->GetNavigator(); }

IqxCollection* TqxNavButton::GetCollection() { return GetNavButtons(); }

// A linear search of the collection; a button missing from it raises rather than answering -1.
Integer TqxNavButton::GetIndex() {
  TqxNavButtons* buttons = GetNavButtons();
  for (Integer i = 0; i < buttons->GetCount(); ++i)
    if (buttons->GetButton(i) == this) return i;
  throw EInvalidOperation(u"Button parameter of RetrieveIndex not in Buttons list");
}

// Ignored while the navigator loads, because streaming sets the child order itself, and ignored
// when unchanged. The range is the child count, which equals the button count because the
// navigator takes only buttons as children: with 14 buttons, 13 moves this one to the end and 14
// raises. The layout is redone after the move.
void TqxNavButton::SetIndex(Integer Value) {
  TqxDBNavigator* navigator = GetNavigator();
  if (InLoading(navigator) || Value == GetIndex()) return;
  if (Value < 0 || Value >= navigator->ControlCount()) throw EInvalidOperation(u"Index of Buttons[] out of range");
  navigator->SetChildOrder(this, Value);
  navigator->Buttons()->UpdateButtonsRect();
}

// Re-lays out only for a parented button outside loading.
void TqxNavButton::SetLineBreak(bool Value) {
  if (FLineBreak == Value) return;
  FLineBreak = Value;
  if (!InLoading(this) && Parent()) GetNavButtons()->UpdateButtonsRect();
}

// A parent that is not a navigator shows the error box, then Abort raises EAbort before the
// inherited SetParent, so the button keeps its old parent. A nil parent is allowed and clears the
// cached collection.
void TqxNavButton::SetParent(TWinControl* AParent) {
  if (AParent && !DynCast<TqxDBNavigator>(AParent)) {
    MessageDlg(u"Parent of TqxNavButton must be TqxDBNavigator " + AParent->Name(), TMsgDlgType::mtError, {mbOK}, 0);
    Abort();
  }
  TqxSpeedButton::SetParent(AParent);
  FCollection = AParent ? static_cast<TqxDBNavigator*>(AParent)->Buttons() : nullptr;
}

// The editor hears of the rename only after the inherited SetName has succeeded; a rejected name
// raises first.
void TqxNavButton::SetName(const String& NewName) {
  TqxSpeedButton::SetName(NewName);
  if (FOnUpdateName) FOnUpdateName(this);
}

void TqxNavButton::Loaded() {
  TqxSpeedButton::Loaded();
  // A streamed index counts only when it was the button's own; otherwise the style's default image
  // is set now that loading is over.
  SetImageIndex(FOwnImage ? FImageIndex : -1);
  if (Parent() && GetNavigator()->Options().Contains(TqxNavOption::noUseInternationalText)) SetHint(GetDefaultHint());
}

void TqxNavButton::Notification(TComponent* AComponent, TOperation Operation) {
  TqxSpeedButton::Notification(AComponent, Operation);
  // Pairs with the FreeNotification in SetDialog, so a freed dialog is never used.
  if (Operation == TOperation::opRemove && AComponent == FDialog) FDialog = nullptr;
}

// ---- Style, dialog, hint, image -------------------------------------------------------

void TqxNavButton::SetStyle(TqxNavButtonStyle Value) {
  // The old style's own hint goes with it; a hint of the program's stays.
  if (FStyle != Value && Parent() && !InLoading(this) && Hint() == GetDefaultHintOf(FStyle)) SetHint(String());
  FStyle = Value;
  // An image index of the program's own is kept across a style change; only the default image
  // follows the style.
  if (GetImageIndex() == -1) SetDefaultImage();
  if (Parent()) SetHint(GetDefaultHint());
  // Re-evaluates Enabled for the new style's rules.
  RefreshState(TqxUpdateCause::usOther);
}

void TqxNavButton::SetDialog(TqxCustomDialog* Value) {
  if (FDialog == Value) return;
  // Only a dialog this button owns is freed; dialogs made by FindOrCreateDialog belong to the data
  // set or the navigator and stay.
  if (FDialog && FDialog->Owner() == this) delete FDialog;
  FDialog = Value;
  if (Value) {
    Value->FreeNotification(this);
    // "TqxLocateDialog" gives nbsLocateDialog; a name that names no dialog
    // style leaves the style as it is.
    const Integer style = GetEnumValue(TypeInfo<TqxNavButtonStyle>(), u"nbs" + Value->ClassName().substr(3));
    // GetEnumValue gives a negative value for an unknown name; a known name that is not a dialog
    // style, such as a navigation style, is ignored too.
    if (style >= 0 && qxDialogStyles.Contains(static_cast<TqxNavButtonStyle>(style)))
      SetStyle(static_cast<TqxNavButtonStyle>(style));
  }
  RefreshState(TqxUpdateCause::usOther);
}

// The program's hint wins unless noUseInternationalText is set; a custom button always keeps its
// own hint, even an empty one; every other case takes the style's hint.
String TqxNavButton::GetDefaultHint() {
  TqxDBNavigator* navigator = DynCast<TqxDBNavigator>(Parent());
  const bool international = navigator && navigator->Options().Contains(TqxNavOption::noUseInternationalText);
  if (!Hint().empty() && !international) return Hint();
  if (FStyle == TqxNavButtonStyle::nbsCustom) return Hint();
  return GetDefaultHintOf(FStyle);
}

String TqxNavButton::GetDefaultHintOf(TqxNavButtonStyle Style) {
  String text = qxdialogs::NavDefaultHintText(Style);
  if (Style == TqxNavButtonStyle::nbsPriorPage || Style == TqxNavButtonStyle::nbsNextPage) {
    auto* navigator = DynCast<TqxDBNavigator>(Parent());
    // Without a navigator parent the page hints use 10, the navigator's default MoveBy; with
    // MoveBy 25, the hint's first %d becomes 25.
    text = qxdialogs::FormatPageHint(text, navigator ? navigator->MoveBy() : 10);
  }
  return text;
}

// -1 means the button shows the navigator's default image for its style.
Integer TqxNavButton::GetImageIndex() { return FOwnImage ? FImageIndex : -1; }

// Any index but -1 makes the image the button's own and switches to the navigator's ImageList; the
// repaint happens only when the index really changes.
void TqxNavButton::SetImageIndex(Integer Value) {
  if (Value == -1) {
    FOwnImage = false;
    SetDefaultImage();
    return;
  }
  FOwnImage = true;
  if (auto* n = DynCast<TqxDBNavigator>(Parent())) SetImageList(n->ImageList());
  if (FImageIndex != Value) {
    FImageIndex = Value;
    Invalidate();
  }
}

// Enabled image at 2 x style and, with two glyphs, the disabled one right after: nbsNext (2) uses
// images 4 and 5. Custom buttons keep their own; during loading Loaded calls this again later.
void TqxNavButton::SetDefaultImage() {
  if (FStyle == TqxNavButtonStyle::nbsCustom || InLoading(this)) return;
  FOwnImage = false;
  if (FImageIndex != 2 * static_cast<Integer>(FStyle)) {
    FImageIndex = 2 * static_cast<Integer>(FStyle);
    Invalidate();
  }
  SetNumGlyphs(2);
  SetImageList(qxNavigatorImages());
}

// Names only an unnamed button on a named navigator that has an owner. The name is the navigator's
// name, the style name ("Button" for custom) and a number, tried from 1 up until SetName stops
// raising EComponentError: DBNavigator1 with DBNavigator1Next1 already taken yields
// DBNavigator1Next2.
void TqxNavButton::SetDefaultName() {
  TqxDBNavigator* navigator = DynCast<TqxDBNavigator>(Parent());
  if (!Name().empty() || !navigator || !navigator->Owner() || navigator->Name().empty()) return;
  const String base =
      navigator->Name() + (FStyle == TqxNavButtonStyle::nbsCustom ? String(u"Button") : qxNavStyleName(FStyle));
  for (Integer n = 1;; ++n) {
    try {
      SetName(base + IntToStr(n));
      return;
    } catch (const EComponentError&) {
    }
  }
}

// ---- State --------------------------------------------------------------------------

namespace {

// Whether Style may act on the data set as it stands.
bool StateAllows(TqxNavButton* Button, TqxDBNavigator* Navigator, TDataSet* DataSet) {
  using S = TqxNavButtonStyle;
  const bool editing = DataSet->State() == TDataSetState::dsEdit || DataSet->State() == TDataSetState::dsInsert;
  switch (Button->Style()) {
    // Backward moves are disabled at Bof, forward moves at Eof.
    case S::nbsFirst: case S::nbsPrior: case S::nbsPriorPage: return !DataSet->Bof();
    case S::nbsNext: case S::nbsLast: case S::nbsNextPage: return !DataSet->Eof();
    case S::nbsInsert: case S::nbsRefresh: return DataSet->CanModify();
    // Bof and Eof both set means no record to delete.
    case S::nbsDelete: return DataSet->CanModify() && !(DataSet->Bof() && DataSet->Eof());
    case S::nbsEdit: return DataSet->CanModify() && !editing;
    case S::nbsPost: case S::nbsCancel: return DataSet->CanModify() && editing;
    case S::nbsSaveBookmark: return true;
    case S::nbsRestoreBookmark: return Navigator->FindBookmark(DataSet) != nullptr;
    // The dialog styles: enabled while no dialog is bound (one is found or made on click), else
    // only when the dialog has a primary data set.
    default: return !Button->Dialog() || Button->Dialog()->GetPrimaryDataSet();
  }
}

}  // namespace

// The handler goes first, and a change it makes to Enabled stands; if it leaves Enabled as it was,
// the data-set rules below still decide. A handler error ends the refresh silently, skipping
// OnRowChanged as well.
void TqxNavButton::RefreshState(TqxUpdateCause Cause) {
  TqxDBNavigator* navigator = DynCast<TqxDBNavigator>(Parent());
  if (!navigator) return;
  const bool was = Enabled();
  if (OnUpdateState) {
    try {
      OnUpdateState(navigator, this, Cause);
    } catch (...) {
      return;
    }
  }
  if (Cause == TqxUpdateCause::usDataChanged && OnRowChanged) OnRowChanged(this);
  // Custom buttons are never enabled or disabled by the data set.
  if (Enabled() != was || FStyle == TqxNavButtonStyle::nbsCustom) return;
  TDataSet* ds = navigator->GetDataSet(false);
  if (!ds) {
    SetEnabled(false);
    return;
  }
  // Editing changes leave the restore button as it is; only data, activity and other causes
  // re-check its bookmark.
  if (FStyle == TqxNavButtonStyle::nbsRestoreBookmark && Cause == TqxUpdateCause::usEditingChanged) return;
  // Needs both an active link and an enabled navigator before the style's own rule is asked.
  const bool active = navigator->FDataLink->Active() && navigator->Enabled();
  SetEnabled(active && StateAllows(this, navigator, ds));
}

// ---- Click ------------------------------------------------------------------------------

void TqxNavButton::Click() {
  // The inherited Click fires OnClick first; custom and design-time buttons stop here, others need
  // a data set or raise.
  TqxSpeedButton::Click();
  if (FStyle == TqxNavButtonStyle::nbsCustom || InDesign(this)) return;
  TqxDBNavigator* navigator = GetNavigator();
  TDataSet* ds = navigator->GetDataSet(true);
  using S = TqxNavButtonStyle;
  try {
    switch (FStyle) {
      case S::nbsFirst: ds->First(); break;
      case S::nbsPrior: ds->Prior(); break;
      case S::nbsNext: ds->Next(); break;
      case S::nbsLast: ds->Last(); break;
      case S::nbsInsert: ds->Insert(); break;
      case S::nbsEdit: ds->Edit(); break;
      case S::nbsPost: ds->Post(); break;
      case S::nbsCancel: ds->Cancel(); break;
      case S::nbsRefresh: ds->Refresh(); break;
      case S::nbsDelete:
        // Asks only when noConfirmDelete is in Options, which it is by default; any answer but
        // Cancel deletes.
        if (!navigator->Options().Contains(TqxNavOption::noConfirmDelete) ||
            MessageDlg(qxGlobalIntl ? qxGlobalIntl->Navigator()->ConfirmDeleteMessage() : String(u"Delete record?"),
                       TMsgDlgType::mtConfirmation, mbOKCancel, 0) != mrCancel)
          ds->Delete();
        break;
      // With MoveBy -10, PriorPage still moves by -10 and NextPage by +10.
      case S::nbsPriorPage: ds->MoveBy(-std::abs(navigator->MoveBy())); break;
      case S::nbsNextPage: ds->MoveBy(std::abs(navigator->MoveBy())); break;
      case S::nbsSaveBookmark: navigator->SaveBookmark(ds); break;
      case S::nbsRestoreBookmark: {
        // A bookmark that no longer leads anywhere is forgotten quietly.
        TqxNavBookmark* saved = navigator->FindBookmark(ds);
        bool restored = false;
        try {
          if (saved) {
            ds->GotoBookmark(saved->Bookmark);
            restored = true;
          }
        } catch (const Exception&) {
        }
        // No saved bookmark and a failed GotoBookmark end the same way: the data set's bookmarks
        // are dropped and every button refreshed, so the restore button disables.
        if (!restored) {
          navigator->ForgetBookmarks(ds);
          navigator->Buttons()->UpdateButtonsState(TqxUpdateCause::usOther);
        }
        break;
      }
      default:
        if (TqxCustomDialog* dialog = FindOrCreateDialog()) dialog->Execute();
        break;
    }
  } catch (...) {
    // Stops the repeat so a failing action is not retried on every tick, then passes the error on.
    StopRepeatTimer();
    throw;
  }
}

TqxCustomDialog* TqxNavButton::FindOrCreateDialog() {
  // A bound dialog is used as it is; at design time nothing is searched for or made.
  if (FDialog || InDesign(this)) return FDialog;
  TqxDBNavigator* navigator = GetNavigator();
  TDataSet* ds = navigator->GetDataSet(true);
  // Filter dialogs are owned by the data set, so every navigator on it finds the same one; other
  // dialogs are owned by the navigator.
  TComponent* owner = FStyle == TqxNavButtonStyle::nbsFilterDialog ? static_cast<TComponent*>(ds) : navigator;
  TClass cls = FindClass(u"Tqx" + qxNavStyleName(FStyle));
  for (Integer i = 0; i < owner->ComponentCount(); ++i) {
    auto* d = DynCast<TqxCustomDialog>(owner->Components(i));
    // A dialog of the class or a descendant matches only when it already works on this data set.
    if (d && d->InheritsFrom(cls) && d->GetPrimaryDataSet() == ds) {
      SetDialog(d);
      return d;
    }
  }
  auto* dialog = As<TqxCustomDialog>(cls->Factory(owner));
  SetDialog(dialog);
  const bool search = qxIsKindOfNamed(dialog, u"TqxSearchDialog");
  // A search dialog gets the data set as SearchTable; others get the navigator's data source as
  // DataSource. The property is set only when the class has one of class type.
  if (PPropInfo p = GetPropInfo(dialog->ClassType(), search ? u"SearchTable" : u"DataSource", TTypeKinds{TTypeKind::tkClass}))
    SetObjectProp(dialog, p, search ? static_cast<TObject*>(ds) : navigator->DataSource());
  // Enabled again now that the dialog has its data set.
  RefreshState(TqxUpdateCause::usOther);
  if (OnAfterCreateDialog) OnAfterCreateDialog(dialog);
  return dialog;
}

// ---- Auto-repeat -----------------------------------------------------------------------

void TqxNavButton::StartRepeatTimer(Integer Delay) {
  // Made once and owned by the button; disabling before the new interval restarts the countdown,
  // and a delay below 1 becomes 1 ms.
  if (!FRepeatTimer) {
    FRepeatTimer = new TTimer(this);
    FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TqxNavButton::RepeatTimerTick));
  }
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(static_cast<Cardinal>(std::max(Delay, 1)));
  FRepeatTimer->SetEnabled(true);
}

// The field is cleared before anything else, so a tick still queued or a nested call sees no
// timer.
void TqxNavButton::StopRepeatTimer() {
  TTimer* t = FRepeatTimer;
  FRepeatTimer = nullptr;
  if (!t) return;
  t->SetEnabled(false);
  // The timer whose tick is running (a click that failed, or that runs a
  // modal loop) outlives the tick.
  if (FInTick) FRetiredTimers.push_back(t);
  else delete t;
}

void TqxNavButton::RepeatTimerTick(TObject*) {
  // A tick arriving after a stop is ignored.
  if (!FRepeatTimer) return;
  // The repeat ends as soon as the button is released or the pointer is outside it.
  if (!ControlState().Contains(TControlStateItem::csLButtonDown) || !MouseInControl()) {
    StopRepeatTimer();
    return;
  }
  // After the first tick the interval switches to Interval: with 500 and 100, clicks come at 500
  // ms, 600 ms, 700 ms and so on.
  FRepeatTimer->SetInterval(static_cast<Cardinal>(std::max(GetNavigator()->RepeatInterval()->Interval, 1)));
  // FInTick is saved and restored, not just cleared, so a tick nested in a modal loop leaves the
  // outer tick marked.
  const bool outer = FInTick;
  FInTick = true;
  try {
    Click();
  } catch (...) {
    FInTick = outer;
    throw;
  }
  FInTick = outer;
}

void TqxNavButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Retired timers are freed only outside a tick, since one of them may be the timer whose tick is
  // running.
  if (!FInTick) {
    for (TTimer* t : FRetiredTimers) delete t;
    FRetiredTimers.clear();
  }
  // At design time a left press selects the button in the editor and begins a drag; positions are
  // passed on in the navigator's coordinates by adding Left and Top.
  if (PassesToNavigator()) {
    TqxDBNavigator* navigator = GetNavigator();
    if (Button == TMouseButton::mbLeft) {
      FDesignDrag = true;
      if (FOnSelect) FOnSelect(this);
    }
    navigator->MouseDown(Button, Shift, X + Left(), Y + Top());
    return;
  }
  TqxSpeedButton::MouseDown(Button, Shift, X, Y);
  PaintTransparentBackground();
  // At run time only a left press on an enabled moving button starts the repeat, after
  // InitialDelay.
  if (Button == TMouseButton::mbLeft && Enabled() && !InDesign(this) && qxRepeatingStyles.Contains(FStyle))
    StartRepeatTimer(GetNavigator()->RepeatInterval()->InitialDelay);
}

void TqxNavButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // A drag that began at design time ends here even if the space bar is now held.
  if (FDesignDrag || PassesToNavigator()) {
    TqxDBNavigator* navigator = GetNavigator();
    if (FDesignDrag && Button == TMouseButton::mbLeft) {
      FDesignDrag = false;
      DropAt(X + Left(), Y + Top());
    }
    navigator->MouseUp(Button, Shift, X + Left(), Y + Top());
    return;
  }
  // The inherited MouseUp gives the release's click before the repeat stops.
  TqxSpeedButton::MouseUp(Button, Shift, X, Y);
  PaintTransparentBackground();
  StopRepeatTimer();
}

void TqxNavButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (!Enabled() || InDesign(this) || !qxRepeatingStyles.Contains(FStyle)) return;
  // Coming back with the left button still down restarts the repeat from InitialDelay; if it was
  // released outside, the stale pressed flag is cleared so the button no longer looks held.
  if (ControlState().Contains(TControlStateItem::csLButtonDown) && GetKeyState(VK_LBUTTON) < 0)
    StartRepeatTimer(GetNavigator()->RepeatInterval()->InitialDelay);
  else
    controlState_ -= TControlStateItem::csLButtonDown;
}

void TqxNavButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  StopRepeatTimer();
  if (Enabled()) PaintTransparentBackground();
}

void TqxNavButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A button disabled by its own moves, such as Next reaching Eof, ends its repeat here.
  if (!Enabled()) StopRepeatTimer();
  PaintTransparentBackground();
}

void TqxNavButton::PaintTransparentBackground() {
  auto* navigator = DynCast<TqxDBNavigator>(Parent());
  // Only a transparent navigator needs its parents redrawn behind the button.
  if (navigator && navigator->isTransparentEffective())
    qxInvalidateOnParents(this, navigator->TransparentClearsBackground);
}

bool TqxNavButton::IsVisible() {
  TqxDBNavigator* navigator = GetNavigator();
  // Compared with the navigator's size: a button cut off at the right or bottom edge counts as not
  // visible.
  return Top() + Height() <= navigator->Height() && Left() + Width() <= navigator->Width();
}

// ---- Design time ------------------------------------------------------------------------

bool TqxNavButton::PassesToNavigator() {
  // GetKeyState is negative while a key is down, so holding the space bar lets presses reach the
  // button itself.
  return InDesign(this) && DynCast<TqxDBNavigator>(Parent()) && GetKeyState(VK_SPACE) >= 0;
}

// The dropped button takes the cross size of the first other visible button (its width in a
// vertical layout, its height in a horizontal one), then the target's index, or the last index
// when dropped on no button.
void TqxNavButton::DropAt(Integer X, Integer Y) {
  TqxDBNavigator* navigator = GetNavigator();
  TqxNavButtons* buttons = navigator->Buttons();
  TqxNavButton* target = buttons->ButtonAtPos(this, X, Y);
  if (target == this) return;
  for (Integer i = 0; i < buttons->GetVisibleCount(); ++i) {
    TqxNavButton* other = buttons->GetVisibleButton(i);
    if (other == this) continue;
    if (navigator->Layout() == TqxNavLayout::nlVertical) SetWidth(other->Width());
    else SetHeight(other->Height());
    break;
  }
  SetIndex(target ? target->GetIndex() : buttons->GetCount() - 1);
}
