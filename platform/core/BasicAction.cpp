// Actions at their root and their links; see BasicAction.h.
#include "platform/core/BasicAction.h"

#include <algorithm>

#include "platform/core/TypInfo.h"

// ---- TBasicActionLink -----------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject* AClient) { (void)AClient; }

// Unregistering here keeps the action's client list from holding a pointer to a freed link.
TBasicActionLink::~TBasicActionLink() {
  if (action_) action_->UnRegisterChanges(this);
}

// Setting the same action again returns early, so the link is neither removed from nor added twice
// to that action's client list.
void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == action_) return;
  if (action_) action_->UnRegisterChanges(this);
  action_ = Value;
  if (Value) Value->RegisterChanges(this);
}

// The action component is set only while the action runs and is cleared again on both a normal
// return and an exception; action_ is checked again because the handler may unlink this link or
// free the action, which sets action_ to null.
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
  // Clearing each client's action_ stops its destructor from calling UnRegisterChanges on a freed
  // action; after BeforeDestruction has run, this finds an empty list.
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

// Each linked client gets the new handler before it is stored, then Change fires onChange_.
void TBasicAction::SetOnExecute(TNotifyEvent V) {
  if (V == onExecute_) return;
  for (TBasicActionLink* l : clients_) l->SetOnExecute(V);
  onExecute_ = V;
  Change();
}

// Registering the same link twice leaves it in the list once.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  Value->action_ = this;
  if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

// Clears the link's action_ only when it points here, so a link already moved elsewhere keeps its
// action.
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
  // Dropping a removed component keeps ActionComponent from pointing at a freed object.
  if (Operation == TOperation::opRemove && AComponent == actionComponent_) actionComponent_ = nullptr;
}

// ---- Registration --------------------------------------------------------------------------

namespace {

TNotifyEvent GetOnExecute(TBasicAction* a) { return a->OnExecute(); }
void SetOnExecute(TBasicAction* a, TNotifyEvent e) { a->SetOnExecute(e); }

void PublishBasicAction(TClassInfo& ci) {
  TClassBuilder<TBasicAction> b(ci);
  // OnExecute is published through accessors so that setting it by name goes through SetOnExecute
  // and reaches linked clients.
  b.Event(u"OnExecute", &GetOnExecute, &SetOnExecute);
  b.Event(u"OnUpdate", &TBasicAction::OnUpdate);
}

}  // namespace

IMPLEMENT_CLASS(TBasicActionLink, TObject)
IMPLEMENT_CLASS_WITH(TBasicAction, TComponent, PublishBasicAction)
