// TComponent: the base of everything that can be placed on a form or data
// module. A component has an owner that frees it, a name unique among the
// components of that owner, and takes part in two notification schemes:
//
//  - its owner sends Notification(AComponent, opInsert/opRemove) to every
//    component it owns when one of them is inserted or removed;
//  - FreeNotification links two components of different owners so that each
//    is told (Notification(other, opRemove)) when the other is freed.
//
// Freeing: Free runs BeforeDestruction while the object is whole, so every
// subscriber and the owner's other components receive opRemove while virtual
// calls on the dying component still reach its most-derived overrides. The
// destructor then frees the owned components (each through Free, last first)
// and leaves the owner's list. A component deleted with plain delete does the
// same work from its destructor. Nothing throws out of a destructor.
//
// Live roots: forms and data modules put themselves in one process-wide list
// so that layouts can resolve references such as "SimpleDataMod.SQLConnection1"
// (FindGlobalComponent).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"

class TBasicAction;
class TComponent;
class TReader;
class TWriter;

enum class TOperation { opInsert, opRemove };
DECLARE_ENUM_INFO(TOperation)

// Horizontal text alignment (fields, labels, edits, grid columns).
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
DECLARE_ENUM_INFO(TAlignment)

// Elements of TComponentState.
enum class TComponentStateItem {
  csLoading,           // its layout is being read (set until Loaded)
  csReading,           // its own properties are being read
  csWriting,           // it is being written to a stream
  csDestroying,        // being freed (set on it and everything it owns)
  csDesigning,         // in a designer
  csAncestor,          // read from an ancestor's layout
  csUpdating,          // an inherited layout is being applied to it
  csFixups,            // has references to other roots still to be resolved
  csFreeNotification,  // it has taken or given a free notification
  csInline,            // a frame embedded in another root
  csDesignInstance     // the root shown by a designer
};
DECLARE_ENUM_INFO(TComponentStateItem)
using TComponentState = TSet<TComponentStateItem>;

// Elements of TComponentStyle.
enum class TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
DECLARE_ENUM_INFO(TComponentStyleItem)
using TComponentStyle = TSet<TComponentStyleItem>;

// Receives each child component that is written with its parent (GetChildren).
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  DECLARE_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  // Sets csDestroying, then sends opRemove to the free-notification
  // subscribers and (through the owner) to the owner's other components.
  void BeforeDestruction() override;

  // ---- Ownership --------------------------------------------------------
  TComponent* Owner() const { return owner_; }
  Integer ComponentCount() const { return static_cast<Integer>(components_.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
  TComponent* Components(Integer Index) const;
  // Position in the owner's list (-1 without an owner); setting it moves the
  // component within the owner's list (clamped to the list).
  Integer ComponentIndex() const;
  void SetComponentIndex(Integer Value);
  // Takes AComponent into this component's list (checking its name is unique
  // here) and sends opInsert; RemoveComponent sends opRemove and lets it go.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, last first.
  void DestroyComponents();
  // Marks this component and everything it owns csDestroying.
  void Destroying();
  // The owned component of that name (letter case ignored), or nullptr.
  TComponent* FindComponent(StringView AName) const;

  // ---- Name and tag -----------------------------------------------------
  const String& Name() const { return name_; }
  // An empty name or a valid identifier, unique among the owner's components
  // (letter case ignored). Raises EComponentError "''%s'' is not a valid
  // component name" or "A component named %s already exists". Renaming
  // updates the owner's published field of the old and new name.
  virtual void SetName(const String& NewName);
  NativeInt Tag() const { return tag_; }
  void SetTag(NativeInt Value) { tag_ = Value; }
  TComponentState ComponentState() const { return state_; }
  TComponentStyle ComponentStyle() const { return style_; }
  // Design position of a non-visual component (Left in the low word, Top in
  // the high word), kept for the layout reader and writer.
  LongInt DesignInfo() const { return designInfo_; }
  void SetDesignInfo(LongInt Value) { designInfo_ = Value; }

  // ---- Notifications ----------------------------------------------------
  // AComponent is inserted into or removed from this component's owner (or is
  // being freed, for free notifications). The default drops the free
  // notification link of a removed component and passes the notification on
  // to every owned component. Overrides clear their references on opRemove
  // and call the inherited one.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Links this component and AComponent both ways: each is told when the
  // other is freed. Components of the same owner are linked already through
  // their owner and get no extra link.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // ---- Names in paths ---------------------------------------------------
  TPersistent* GetOwner() override { return owner_; }
  String GetNamePath() override { return name_; }

  // ---- Parent and children (controls, menu items, fields...) ------------
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  // Hands each child that is written with this component to Proc. Root is
  // the component whose layout is being written.
  virtual void GetChildren(TGetChildProc Proc, TComponent* Root);
  // The owner of the children read with this component (nullptr: the root
  // being read) and their parent (nullptr: this component).
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  // Makes Value this component's parent (controls: the parent control).
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  // Moves Child to position Order among this component's children.
  virtual void SetChildOrder(TComponent* Child, Integer Order) { (void)Child; (void)Order; }

  // ---- Actions ----------------------------------------------------------
  // An action that HandlesTarget this component runs ExecuteTarget (or
  // UpdateTarget) on it; True when it did.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  // ---- Loading and state (used by the layout reader and writer, tests) --
  // Sets csLoading; Loaded clears it once the whole layout has been read and
  // references resolved. Overrides of Loaded call the inherited one first.
  virtual void Loading();
  virtual void Loaded();
  // Reads (writes) this component's properties and children from (to) a
  // record: the reader and writer call them for each component; an
  // override wraps the inherited call.
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);
  // csUpdating while an inherited layout is applied.
  virtual void Updating();
  virtual void Updated();
  // Sets or clears one state flag (csReading, csWriting, csFixups, ...).
  void SetStateFlag(TComponentStateItem Flag, bool On);
  // csDesigning on this component and (SetChildren) everything it owns.
  void SetDesigning(bool Value, bool SetChildren = true);
  // csAncestor on this component and everything it owns.
  void SetAncestor(bool Value);
  void SetInline(bool Value);
  void SetDesignInstance(bool Value);
  // csSubComponent: a component owned by another and streamed as one of its
  // properties (written inline, not as a child).
  void SetSubComponent(bool IsSubComponent);
  // Renames without the checks of SetName.
  void ChangeName(const String& NewName) { name_ = NewName; }

  // ---- Checks, overridable ------------------------------------------------
  // Raises when AComponent cannot be renamed from CurName to NewName here.
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  // Raises when this component may not be put into AComponent.
  virtual void ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }
  virtual void ValidateInsert(TComponent* AComponent) { (void)AComponent; }

  // Marks this component a live root (forms and data modules do so in their
  // constructors): FindGlobalComponent finds it by name until it is freed.
  void RegisterAsLiveRoot();

 protected:
  TComponentStyle style_ = TComponentStyle{TComponentStyleItem::csInheritable};

 private:
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void SetReference(bool Enable);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();
  void DetachFromOwner();
  void UnregisterLiveRoot();

  TComponent* owner_ = nullptr;
  String name_;
  NativeInt tag_ = 0;
  LongInt designInfo_ = 0;
  TComponentState state_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool removalSent_ = false;  // opRemove already sent by BeforeDestruction
  bool liveRoot_ = false;
};

// ---- Live roots -----------------------------------------------------------

// The live root (form or data module) of that name, letter case ignored;
// nullptr when there is none.
TComponent* FindGlobalComponent(StringView Name);
// The live roots in the order they registered.
std::vector<TComponent*> LiveRoots();

// ---- Layout reading at construction ---------------------------------------

// Reads into Instance the layouts of its class and of each ancestor class
// below RootAncestor, outermost ancestor first (a form, data module or frame
// calls this from AfterConstruction). Returns false when none of the classes
// has a layout. Installed by the layout reader; while none is installed,
// components are made without layouts.
using TInitInheritedComponentProc = bool (*)(TComponent* Instance, TClass RootAncestor);
extern TInitInheritedComponentProc InitInheritedComponentProc;
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

// Called inside a catch block for an exception that must not escape (from
// OnCreate/OnDestroy handlers and from notifications sent while freeing).
// The application object installs its handler; while none is installed,
// OnCreate exceptions propagate and those during freeing are dropped.
extern TNotifyEvent ApplicationHandleException;

// ---- TDataModule ------------------------------------------------------------

// A root for non-visual components. A descendant reads its layout in
// AfterConstruction (through InitInheritedComponent), then fires OnCreate;
// OnDestroy fires when it starts being freed.
class TDataModule : public TComponent {
  DECLARE_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* AOwner);
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
};

// Registers TComponent, TDataModule, TCollection, TCollectionItem and
// TOwnedCollection with the class registry. Call at start; calling it again
// does nothing.
void RegisterCoreClasses();
