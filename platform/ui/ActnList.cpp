// Actions, action lists and action links.
#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

// ---- TContainedAction ------------------------------------------------------------------------

TContainedAction::~TContainedAction() {
  // Unlinks the action so that the list holds no pointer to a destroyed action.
  if (actionList_) actionList_->RemoveAction(this);
}

// Any old list is left first. AddAction sets actionList_ to the new list and RemoveAction sets it
// to null, so passing null only detaches the action.
void TContainedAction::SetActionList(TCustomActionList* V) {
  if (V == actionList_) return;
  if (actionList_) actionList_->RemoveAction(this);
  if (V) V->AddAction(this);
}

// The position in the list's actions_; -1 when the action is detached or not found.
Integer TContainedAction::Index() {
  if (!actionList_) return -1;
  auto& l = actionList_->actions_;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<Integer>(it - l.begin());
}

// Removes the action, then reinserts it, clamping to 0..size after the removal; in a list of 4,
// SetIndex(10) moves the action to index 3 and a negative value moves it to the front.
void TContainedAction::SetIndex(Integer V) {
  if (!actionList_) return;
  auto& l = actionList_->actions_;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  V = std::clamp<Integer>(V, 0, static_cast<Integer>(l.size()));
  l.insert(l.begin() + V, this);
}

namespace {

// The screen's active control, then its form (the active form without
// one), offered the action as a target.
bool OfferToActiveControl(TBasicAction* Action, bool Execute) {
  // The active control is asked first, then the form holding it; with no active control, only the
  // active form is asked. The first target that reports handled ends the search.
  if (!Screen) return false;
  TWinControl* control = Screen->ActiveControl();
  TComponent* form = control ? static_cast<TComponent*>(GetParentForm(control))
                             : static_cast<TComponent*>(Screen->ActiveForm());
  for (TComponent* target : {static_cast<TComponent*>(control), form}) {
    if (!target) continue;
    if (Execute ? target->ExecuteAction(Action) : target->UpdateAction(Action)) return true;
  }
  return false;
}

}  // namespace

// Handlers are tried in order: the list's OnExecute, the application, the base Execute, then the
// focused control and its form. The first one that reports handled ends the chain.
bool TContainedAction::Execute() {
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  if (Application && Application->ExecuteAction(this)) return true;
  return TBasicAction::Execute() || OfferToActiveControl(this, true);
}

// The same chain as Execute, with update handlers in place of execute handlers.
bool TContainedAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  if (Application && Application->UpdateAction(this)) return true;
  return TBasicAction::Update() || OfferToActiveControl(this, false);
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* AParent) {
  // Only action lists are accepted as the parent; any other component is ignored.
  if (auto* l = DynCast<TCustomActionList>(AParent)) SetActionList(l);
}

// ---- TCustomAction --------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// When the action is disabled and disableIfNoHandler_ is set, it returns false without updating.
// Otherwise Update runs first and may change enabled_, so the check after it sees the current
// state. AutoCheck toggles checked_, except for a checked action in a group (groupIndex_ > 0),
// which stays checked.
bool TCustomAction::Execute() {
  bool r = false;
  if (enabled_ || !disableIfNoHandler_) {
    Update();
    if (!enabled_) return false;
    if (autoCheck_ && !(checked_ && groupIndex_ > 0)) SetChecked(!checked_);
    r = TContainedAction::Execute();
  }
  return r;
}

void TCustomAction::SetCaption(const String& V) {
  if (V == caption_) return;
  // Clients are told before caption_ changes, because IsCaptionLinked compares a control with the
  // action's current caption; only controls still showing the old caption follow, and the other
  // setters below keep this order too.
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetCaption(V);
  caption_ = V;
  Change();
}

void TCustomAction::SetChecked(bool V) {
  // checking_ makes any reentrant call ignored while the links and group members are updated.
  if (checking_ || V == checked_) return;
  checking_ = true;
  try {
    for (TBasicActionLink* l : clients_)
      if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetChecked(V);
    checked_ = V;
    // One action of a group is checked at a time.
    if (groupIndex_ > 0 && V && actionList_)
      for (Integer i = 0; i < actionList_->ActionCount(); ++i)
        if (auto* a = DynCast<TCustomAction>(actionList_->Actions(i)))
          if (a != this && a->groupIndex_ == groupIndex_) a->SetChecked(false);
    Change();
  } catch (...) {
    // The flag is reset before rethrowing, so a failing link does not leave the action ignoring
    // every later SetChecked.
    checking_ = false;
    throw;
  }
  checking_ = false;
}

void TCustomAction::SetEnabled(bool V) {
  if (V == enabled_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetEnabled(V);
  enabled_ = V;
  Change();
}

void TCustomAction::SetGroupIndex(Integer V) {
  if (V == groupIndex_) return;
  // Unlike the other setters, the value is stored before the links are told.
  groupIndex_ = V;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetGroupIndex(V);
  Change();
}

void TCustomAction::SetHelpContext(THelpContext V) {
  if (V == helpContext_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetHelpContext(V);
  helpContext_ = V;
  Change();
}

void TCustomAction::SetHint(const String& V) {
  if (V == hint_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetHint(V);
  hint_ = V;
  Change();
}

void TCustomAction::SetImageIndex(TImageIndex V) {
  if (V == imageIndex_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetImageIndex(V);
  imageIndex_ = V;
  Change();
}

void TCustomAction::SetShortCut(TShortCut V) {
  if (V == shortCut_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetShortCut(V);
  shortCut_ = V;
  Change();
}

void TCustomAction::SetVisible(bool V) {
  if (V == visible_) return;
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetVisible(V);
  visible_ = V;
  Change();
}

// ---- TCustomActionList -----------------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
  // The loop runs over a copy, and each action is detached so that its later destructor does not
  // call back into this list.
  for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) a->actionList_ = nullptr;
  actions_.clear();
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  // A duplicate is ignored. FreeNotification makes Notification remove the action when it is
  // destroyed.
  if (std::find(actions_.begin(), actions_.end(), Action) != actions_.end()) return;
  actions_.push_back(Action);
  Action->actionList_ = this;
  Action->FreeNotification(this);
  if (OnChange) OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  auto it = std::find(actions_.begin(), actions_.end(), Action);
  if (it == actions_.end()) return;
  actions_.erase(it);
  Action->actionList_ = nullptr;
  if (OnChange) OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  // A zero state_ turns the list's handlers off; without a handler, handled stays false and the
  // caller moves on down the chain.
  if (state_ && OnExecute) OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (state_ && OnUpdate) OnUpdate(Action, handled);
  return handled;
}

// Builds a shortcut from the key's low byte plus the modifier flags, the same encoding as
// ShortCut. The first TCustomAction with that shortcut is executed and its result returned, and
// later matches are not tried. The copy of actions_ keeps the loop valid if executing changes the
// list.
bool TCustomActionList::IsShortCut(TWMKey& Message) {
  if (!state_) return false;
  TShortCut sc = static_cast<TShortCut>(Message.CharCode() & 0xFF);
  TShiftState shift = KeyDataToShiftState(Message.KeyData());
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) {
    auto* ca = DynCast<TCustomAction>(a);
    if (!ca || ca->ShortCut() != sc) continue;
    return ca->Execute();
  }
  return false;
}

void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root) {
  // Only actions owned by Root are listed.
  for (TContainedAction* a : actions_)
    if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* a = DynCast<TContainedAction>(Child)) a->SetIndex(Order);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A destroyed image list is forgotten and a destroyed action leaves the list.
  if (Operation == TOperation::opRemove) {
    if (AComponent == images_) images_ = nullptr;
    if (auto* a = DynCast<TContainedAction>(AComponent)) RemoveAction(a);
  }
}

// ---- TControlActionLink -------------------------------------------------------------------------

TControlActionLink::TControlActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

// client_ is null for a client that is not a TControl; every Is...Linked check then fails and the
// setters do nothing.
void TControlActionLink::AssignClient(TObject* AClient) { client_ = DynCast<TControl>(AClient); }

namespace {
TCustomAction* AsCustom(TBasicAction* a) { return DynCast<TCustomAction>(a); }
}  // namespace

// A property counts as linked only while the base link allows it and the control's value still
// equals the action's. A control whose caption was set on its own stops following the action.
bool TControlActionLink::IsCaptionLinked() {
  auto* a = AsCustom(action_);
  return TActionLink::IsCaptionLinked() && client_ && a && client_->Caption() == a->Caption();
}
bool TControlActionLink::IsEnabledLinked() {
  auto* a = AsCustom(action_);
  return TActionLink::IsEnabledLinked() && client_ && a && client_->Enabled() == a->Enabled();
}
bool TControlActionLink::IsHelpContextLinked() {
  auto* a = AsCustom(action_);
  return TActionLink::IsHelpContextLinked() && client_ && a && client_->HelpContext() == a->HelpContext();
}
bool TControlActionLink::IsHintLinked() {
  auto* a = AsCustom(action_);
  return TActionLink::IsHintLinked() && client_ && a && client_->Hint() == a->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
  auto* a = AsCustom(action_);
  return TActionLink::IsVisibleLinked() && client_ && a && client_->Visible() == a->Visible();
}
bool TControlActionLink::IsOnExecuteLinked() {
  // OnExecute is linked only while the control's OnClick is still the action's OnExecute.
  return TActionLink::IsOnExecuteLinked() && client_ && action_ && client_->OnClick == action_->OnExecute();
}

bool TControlActionLink::DoShowHint(String& HintStr) {
  auto* a = AsCustom(action_);
  if (!a) return true;
  (void)HintStr;
  return true;
}

void TControlActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) client_->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) client_->SetEnabled(Value);
}
void TControlActionLink::SetHelpContext(THelpContext Value) {
  if (IsHelpContextLinked()) client_->SetHelpContext(Value);
}
void TControlActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) client_->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) client_->SetVisible(Value);
}
void TControlActionLink::SetOnExecute(TNotifyEvent Value) {
  if (IsOnExecuteLinked()) client_->OnClick = Value;
}

// ---- Shortcuts ---------------------------------------------------------------------------------------

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // Only keys that fit in the low byte are encoded; any other key gives 0, no shortcut.
  if (Key & 0xFF00) return 0;
  TShortCut r = Key;
  if (Shift.Contains(ssShift)) r |= scShift;
  if (Shift.Contains(ssCtrl)) r |= scCtrl;
  if (Shift.Contains(ssAlt)) r |= scAlt;
  return r;
}

void ShortCutToKey(TShortCut SC, Word& Key, TShiftState& Shift) {
  // The reverse of ShortCut: the key is the code with the three modifier flags masked out, and
  // each flag set adds its shift state.
  Key = SC & ~(scShift | scCtrl | scAlt);
  Shift = {};
  if (SC & scShift) Shift += ssShift;
  if (SC & scCtrl) Shift += ssCtrl;
  if (SC & scAlt) Shift += ssAlt;
}
