/*
 * Holds one frame and one button-effects object as a template, plus a list of the controls bound
 * to it. ApplyFrame copies the template into each listed control's own frame and effects, then
 * rebuilds the window of each control whose window exists. Controls join and leave the list
 * through qxSetController, which reaches the list by the published ControlList property, and
 * Notification drops a control when it is freed. The list does not own its controls: the
 * destructor frees only the list and the two template objects.
 */
#include "platform/core/Lists.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Controls.h"
#include "source/windows/foundation/Qxintl.h"

static void PublishController(TClassInfo& ci) {
  TClassBuilder<TqxController> b(ci);
  b.Property(u"Frame", &TqxController::Frame, &TqxController::SetFrame);
  b.Property(u"ButtonEffects", &TqxController::ButtonEffects, &TqxController::SetButtonEffects);
  b.Property(u"ControlList", &TqxController::ControlList);
}
IMPLEMENT_CLASS_WITH(TqxController, TComponent, PublishController)

TqxController::TqxController(TComponent* AOwner)
    : TComponent(AOwner),
      FFrame(new TqxEditFrame(this)),
      FButtonEffects(new TqxButtonEffects(this, nullptr)),
      FControlList(new TList()) {}

TqxController::~TqxController() {
  delete FControlList;
  delete FFrame;
  delete FButtonEffects;
}

void TqxController::SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }

void TqxController::SetButtonEffects(TqxButtonEffects* Value) { FButtonEffects->Assign(Value); }

void TqxController::AddControl(TControl* Control) { FControlList->Add(Control); }

void TqxController::RemoveControl(TControl* Control) { FControlList->Remove(Control); }

void TqxController::ApplyFrame() {
  for (Integer i = 0; i < FControlList->Count(); ++i) {
    // Entries may be null; they are skipped rather than removed.
    auto* control = static_cast<TComponent*>(FControlList->Items(i));
    if (!control) continue;
    // Get answers null for a control without a frame, so only controls that carry one take the
    // copy.
    if (TqxEditFrame* frame = TqxEditFrame::Get(control)) frame->Assign(FFrame);
    if (TqxButtonEffects* effects = TqxButtonEffects::Get(control)) effects->Assign(FButtonEffects);
    auto* windowed = DynCast<TWinControl>(control);
    // Only a window that already exists is rebuilt, so it is created again with the copied
    // settings; a control without a window takes them when it is created.
    if (windowed && windowed->HandleAllocated()) windowed->Perform(CM_RECREATEWND, 0, 0);
  }
}

void TqxController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // While the controller itself is being destroyed its list is about to be freed, so the walk is
  // skipped.
  if (Operation != TOperation::opRemove || ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  // Every occurrence goes: a control set to this controller twice (through
  // another one in between) stands here twice, and a survivor would be a
  // freed control the next ApplyFrame reaches.
  for (Integer i = FControlList->Count() - 1; i >= 0; --i)
    if (FControlList->Items(i) == AComponent) FControlList->Delete(i);
}

namespace {
TList* ListOf(TqxController* Controller) {
  // A null controller, or one without a ControlList property of class type, yields null, and the
  // caller then leaves every list alone.
  PPropInfo p = Controller ? GetPropInfo(Controller, u"ControlList") : nullptr;
  return p && p->PropType->Kind == TTypeKind::tkClass ? DynCast<TList>(GetObjectProp(Controller, p)) : nullptr;
}
}  // namespace

void qxSetController(TqxController*& Field, TqxController* Value, TComponent* Control) {
  // The free notification is asked for even when the controller is unchanged, so the control
  // always hears when this controller goes.
  if (Value) Value->FreeNotification(Control);
  if (Value == Field) return;
  TqxController* previous = Field;
  Field = Value;
  if (Value) {
    // Moving to another controller only adds to the new list; the previous controller's list loses
    // the control only when the controller is cleared.
    if (TList* list = ListOf(Value)) list->Add(Control);
  } else if (TList* list = ListOf(previous)) {
    list->Remove(Control);
  }
}
