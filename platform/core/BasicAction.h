// Actions at their root: TBasicAction, a command that runs its OnExecute
// (or its owner's routing first, in derived classes) and may act on a
// target it recognises (HandlesTarget, then ExecuteTarget/UpdateTarget),
// and TBasicActionLink, through which a client follows an action. Below
// TComponent's and the data links' action routing, so both can offer
// themselves as targets; the action lists and their clients build on it.
#pragma once

#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Events.h"

class TBasicAction;

class TBasicActionLink : public TObject {
  DECLARE_CLASS(TBasicActionLink, TObject)
 public:
  explicit TBasicActionLink(TObject* AClient);
  ~TBasicActionLink() override;
  TBasicAction* Action() const { return action_; }
  virtual void SetAction(TBasicAction* Value);
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  virtual bool IsOnExecuteLinked() { return true; }
  virtual void SetOnExecute(TNotifyEvent) {}
  TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  virtual void AssignClient(TObject*) {}
  virtual void Change();
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
  DECLARE_CLASS(TBasicAction, TComponent)
 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;
  void BeforeDestruction() override;
  virtual bool HandlesTarget(TObject*) { return false; }
  virtual void UpdateTarget(TObject*) {}
  virtual void ExecuteTarget(TObject*) {}
  // OnExecute (through the action list and the application first).
  virtual bool Execute();
  virtual bool Update();
  TComponent* ActionComponent() const { return actionComponent_; }
  void SetActionComponent(TComponent* V) { actionComponent_ = V; }
  TNotifyEvent OnExecute() const { return onExecute_; }
  void SetOnExecute(TNotifyEvent V);
  TNotifyEvent OnUpdate;
  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  virtual void Change();
  std::vector<TBasicActionLink*> clients_;
  TComponent* actionComponent_ = nullptr;
  TNotifyEvent onExecute_;
  TNotifyEvent onChange_;
  friend class TBasicActionLink;
};

