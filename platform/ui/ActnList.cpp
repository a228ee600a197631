// Actions, action lists and action links.
#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

// ---- TBasicActionLink -----------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject* AClient) { (void)AClient; }

TBasicActionLink::~TBasicActionLink() {
  if (action_) action_->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == action_) return;
  if (action_) action_->UnRegisterChanges(this);
  action_ = Value;
  if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!action_) return false;
  action_->SetActionComponent(AComponent);
  bool r = false;
  try {
    r = action_->Execute();
  } catch (...) {
    if (action_) action_->SetActionComponent(nullptr);
    throw;
  }
  if (action_) action_->SetActionComponent(nullptr);
  return r;
}

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(action_);
}

// ---- TBasicAction --------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(clients_)) l->action_ = nullptr;
  clients_.clear();
}

void TBasicAction::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // Clients let go of an action that is being freed.
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(clients_)) l->action_ = nullptr;
  clients_.clear();
}

bool TBasicAction::Execute() {
  if (onExecute_) {
    onExecute_(this);
    return true;
  }
  return false;
}

bool TBasicAction::Update() {
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  return false;
}

void TBasicAction::SetOnExecute(TNotifyEvent V) {
  if (V == onExecute_) return;
  for (TBasicActionLink* l : clients_) l->SetOnExecute(V);
  onExecute_ = V;
  Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  Value->action_ = this;
  if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), Value), clients_.end());
  if (Value->action_ == this) Value->action_ = nullptr;
}

void TBasicAction::Change() {
  // Clients follow through their links' setters, property by property.
  if (onChange_) onChange_(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == actionComponent_) actionComponent_ = nullptr;
}

// ---- TContainedAction ------------------------------------------------------------------------

TContainedAction::~TContainedAction() {
  if (actionList_) actionList_->RemoveAction(this);
}

void TContainedAction::SetActionList(TCustomActionList* V) {
  if (V == actionList_) return;
  if (actionList_) actionList_->RemoveAction(this);
  if (V) V->AddAction(this);
}

Integer TContainedAction::Index() {
  if (!actionList_) return -1;
  auto& l = actionList_->actions_;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<Integer>(it - l.begin());
}

void TContainedAction::SetIndex(Integer V) {
  if (!actionList_) return;
  auto& l = actionList_->actions_;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  V = std::clamp<Integer>(V, 0, static_cast<Integer>(l.size()));
  l.insert(l.begin() + V, this);
}

bool TContainedAction::Execute() {
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  if (Application && Application->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  if (Application && Application->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* AParent) {
  if (auto* l = DynCast<TCustomActionList>(AParent)) SetActionList(l);
}

// ---- TCustomAction --------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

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
  for (TBasicActionLink* l : clients_)
    if (auto* al = dynamic_cast<TActionLink*>(l)) al->SetCaption(V);
  caption_ = V;
  Change();
}

void TCustomAction::SetChecked(bool V) {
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
  for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) a->actionList_ = nullptr;
  actions_.clear();
}

void TCustomActionList::AddAction(TContainedAction* Action) {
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
  if (state_ && OnExecute) OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (state_ && OnUpdate) OnUpdate(Action, handled);
  return handled;
}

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
  for (TContainedAction* a : actions_)
    if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* a = DynCast<TContainedAction>(Child)) a->SetIndex(Order);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    if (AComponent == images_) images_ = nullptr;
    if (auto* a = DynCast<TContainedAction>(AComponent)) RemoveAction(a);
  }
}

// ---- TControlActionLink -------------------------------------------------------------------------

TControlActionLink::TControlActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

void TControlActionLink::AssignClient(TObject* AClient) { client_ = DynCast<TControl>(AClient); }

namespace {
TCustomAction* AsCustom(TBasicAction* a) { return DynCast<TCustomAction>(a); }
}  // namespace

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
  if (Key & 0xFF00) return 0;
  TShortCut r = Key;
  if (Shift.Contains(ssShift)) r |= scShift;
  if (Shift.Contains(ssCtrl)) r |= scCtrl;
  if (Shift.Contains(ssAlt)) r |= scAlt;
  return r;
}

void ShortCutToKey(TShortCut SC, Word& Key, TShiftState& Shift) {
  Key = SC & ~(scShift | scCtrl | scAlt);
  Shift = {};
  if (SC & scShift) Shift += ssShift;
  if (SC & scCtrl) Shift += ssCtrl;
  if (SC & scAlt) Shift += ssAlt;
}
