// Actions: commands shared by several controls and menu items. An action
// (TAction) carries a caption, hint, enabled and checked state, shortcut and
// OnExecute; clients are linked to it through an action link and follow its
// changes for the properties the link reports as linked (Is...Linked), which
// client classes override.
#pragma once

#include <vector>

#include "platform/core/BasicAction.h"
#include "platform/ui/Controls.h"

class TCustomActionList;

// An action that can sit in an action list and carry a category; actionList_ and category_ are the
// only state it adds to TBasicAction.
class TContainedAction : public TBasicAction {
  DECLARE_CLASS(TContainedAction, TBasicAction)
 public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;
  TCustomActionList* ActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* V);
  const String& Category() const { return category_; }
  // Each assignment calls Change(), even when V equals the category already held.
  void SetCategory(const String& V) { category_ = V; Change(); }
  Integer Index();
  void SetIndex(Integer V);
  bool Execute() override;
  bool Update() override;
  TComponent* GetParentComponent() const override;
  // An action counts as having a parent exactly while actionList_ is set.
  bool HasParent() const override { return actionList_ != nullptr; }
  void SetParentComponent(TComponent* AParent) override;

 protected:
  // Lets the list read and write actionList_ and category_ directly.
  friend class TCustomActionList;
  TCustomActionList* actionList_ = nullptr;
  String category_;
};

// Adds the state that linked clients show: caption, hint, checked, enabled, visible, group index,
// help context, image index and shortcut. Their setters are out of line, while AutoCheck and
// DisableIfNoHandler are only stored.
class TCustomAction : public TContainedAction {
  DECLARE_CLASS(TCustomAction, TContainedAction)
 public:
  explicit TCustomAction(TComponent* AOwner);
  bool Execute() override;
  const String& Caption() const { return caption_; }
  void SetCaption(const String& V);
  bool Checked() const { return checked_; }
  void SetChecked(bool V);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool V);
  Integer GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Integer V);
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext V);
  const String& Hint() const { return hint_; }
  void SetHint(const String& V);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex V);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut V);
  bool Visible() const { return visible_; }
  void SetVisible(bool V);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool V) { autoCheck_ = V; }
  bool DisableIfNoHandler() const { return disableIfNoHandler_; }
  void SetDisableIfNoHandler(bool V) { disableIfNoHandler_ = V; }
  TNotifyEvent OnHint;

 protected:
  String caption_;
  String hint_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool autoCheck_ = false;
  bool disableIfNoHandler_ = true;
  bool checking_ = false;
  Integer groupIndex_ = 0;
  THelpContext helpContext_ = 0;
  TImageIndex imageIndex_ = -1;
  TShortCut shortCut_ = 0;
};

class TAction : public TCustomAction {
  DECLARE_CLASS(TAction, TCustomAction)
 public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) { disableIfNoHandler_ = true; }
};

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

// Keeps its actions in actions_, in the order that Actions(Index) returns them. OnExecute and
// OnUpdate get the action and a Handled flag that a handler sets to claim it.
class TCustomActionList : public TComponent {
  DECLARE_CLASS(TCustomActionList, TComponent)
 public:
  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;
  Integer ActionCount() const { return static_cast<Integer>(actions_.size()); }
  // Uses at(), so an index outside 0..ActionCount()-1 throws std::out_of_range. A negative index
  // turns into a huge size_t in the cast and throws too.
  TContainedAction* Actions(Integer Index) const { return actions_.at(static_cast<std::size_t>(Index)); }
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  // The shortcut of an enabled action: runs it and answers true.
  bool IsShortCut(TWMKey& Message);
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);
  // The image list is held as an untyped object, and SetImages only stores the pointer.
  TObject* Images() const { return images_; }
  void SetImages(TObject* V) { images_ = V; }
  bool State() const { return state_; }
  void SetState(bool V) { state_ = V; }
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

 protected:
  // Lets actions reach actions_ directly.
  friend class TContainedAction;
  // Holds raw pointers, so the vector itself frees nothing.
  std::vector<TContainedAction*> actions_;
  TObject* images_ = nullptr;
  bool state_ = true;
};

class TActionList : public TCustomActionList {
  DECLARE_CLASS(TActionList, TCustomActionList)
 public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// The link between an action and a client that shows a caption, hint,
// checked state... Each Is...Linked test answers whether the client follows
// that property of the action; the Set... operations act only when linked.
class TActionLink : public TBasicActionLink {
  DECLARE_CLASS(TActionLink, TBasicActionLink)
 public:
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}
  // dynamic_cast gives null both for a null action_ and for an action that is not a TCustomAction.
  // Each test therefore answers false until such an action is linked.
  virtual bool IsCaptionLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsCheckedLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsEnabledLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsGroupIndexLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsHelpContextLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsHintLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsImageIndexLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsShortCutLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  virtual bool IsVisibleLinked() { return dynamic_cast<TCustomAction*>(action_) != nullptr; }
  // The base Set... operations do nothing. TControlActionLink overrides those for caption,
  // enabled, help context, hint and visible. Auto-check, checked, group index, image index and
  // shortcut stay no-ops for it and for TWinControlActionLink.
  virtual void SetAutoCheck(bool) {}
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetGroupIndex(Integer) {}
  virtual void SetHelpContext(THelpContext) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(Integer) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
};

// The link of a control: caption, enabled, hint, visible, OnExecute (the
// control's OnClick), help context.
class TControlActionLink : public TActionLink {
  DECLARE_CLASS(TControlActionLink, TActionLink)
 public:
  explicit TControlActionLink(TObject* AClient);
  TControl* Client() const { return client_; }
  // Checked, group index, image index and shortcut keep the base tests. For a control they
  // therefore answer true whenever the action is a TCustomAction.
  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  bool DoShowHint(String& HintStr);
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(THelpContext Value) override;
  void SetHint(const String& Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(TNotifyEvent Value) override;

 protected:
  void AssignClient(TObject* AClient) override;
  TControl* client_ = nullptr;
};

// Adds nothing to TControlActionLink; it only gives windowed controls a link class of their own.
class TWinControlActionLink : public TControlActionLink {
  DECLARE_CLASS(TWinControlActionLink, TControlActionLink)
 public:
  explicit TWinControlActionLink(TObject* AClient) : TControlActionLink(AClient) {}
};

// Shortcut helpers.
TShortCut ShortCut(Word Key, TShiftState Shift);
// Splits a shortcut back into a key and a shift state through the two out-parameters.
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
