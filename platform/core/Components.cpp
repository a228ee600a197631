/*
 * Implements the owner tree of components. Each component sits in its owner's components_ list,
 * has a name unique among its siblings, and links the owner's published field of that name to
 * itself. Freeing goes through BeforeDestruction, which marks the subtree csDestroying, leaves the
 * live-root list, tells free-notification partners and then tells the owner (opRemove). The
 * destructor then frees owned components last first and leaves the owner, repeating the earlier
 * steps itself when the object was deleted without Free. Data modules register as live roots that
 * FindGlobalComponent searches by name under a mutex.
 */
#include "platform/core/Components.h"

#include <algorithm>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/BasicAction.h"
#include "platform/core/Collections.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Utf16.h"

IMPLEMENT_ENUM_INFO(TOperation, u"opInsert", u"opRemove")
IMPLEMENT_ENUM_INFO(TAlignment, u"taLeftJustify", u"taRightJustify", u"taCenter")
IMPLEMENT_ENUM_INFO(TComponentStateItem, u"csLoading", u"csReading", u"csWriting", u"csDestroying",
                    u"csDesigning", u"csAncestor", u"csUpdating", u"csFixups", u"csFreeNotification",
                    u"csInline", u"csDesignInstance")
IMPLEMENT_ENUM_INFO(TComponentStyleItem, u"csInheritable", u"csCheckPropAvail", u"csSubComponent",
                    u"csTransient")

namespace {

using CS = TComponentStateItem;

// Lengths in UTF-16 units must match first; letter case is then ignored for ASCII only.
bool SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i])) return false;
  return true;
}

// Letters of identifiers: ASCII letters and the underscore, and characters
// outside ASCII other than spaces, punctuation and symbols.
bool IsIdentStart(Char c) {
  // Under these rules 'é' (0xE9) passes and '×' (0xD7) fails, and each half of a surrogate pair
  // passes, so characters beyond the basic plane can appear in names.
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  if (c < 0xC0) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, boxes
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK spaces and punctuation
  if (IsSurrogate(c)) return true;               // supplementary planes
  if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
  if (c >= 0xFE30 && c <= 0xFE4F) return false;  // CJK compatibility forms
  if (c >= 0xFF00 && c <= 0xFF0F) return false;  // full-width punctuation
  if (c >= 0xFF1A && c <= 0xFF20) return false;
  if (c >= 0xFF3B && c <= 0xFF40) return false;
  if (c >= 0xFF5B && c <= 0xFF65) return false;
  if (c >= 0xFFF0) return false;
  return true;
}
bool IsIdentPart(Char c) {
  // After the first character, ASCII digits and the full-width digits 0xFF10..0xFF19 are also
  // allowed.
  return IsIdentStart(c) || (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19);
}
bool IsValidName(StringView s) {
  // An empty name is invalid here; SetName lets an empty name through before it calls this.
  if (s.empty() || !IsIdentStart(s[0])) return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!IsIdentPart(s[i])) return false;
  return true;
}

String IntText(Int64 v) {
  std::string s = std::to_string(v);
  return String(s.begin(), s.end());
}

[[noreturn]] void ListIndexError(Integer index) {
  throw EListError(u"List index out of bounds (" + IntText(index) + u")");
}

// Gives an exception raised while freeing to the application's handler (or
// drops it): freeing goes on regardless.
void HandleFreeingException(TObject* sender) {
  // Without a handler the exception is dropped, and an exception from the handler itself is
  // swallowed too.
  if (!ApplicationHandleException) return;
  try {
    ApplicationHandleException(sender);
  } catch (...) {
  }
}

struct LiveRootList {
  std::mutex mutex;
  std::vector<TComponent*> roots;
};
LiveRootList& Roots() {
  static LiveRootList* r = new LiveRootList;  // outlives every static root
  return *r;
}

void PublishComponent(TClassInfo& ci) {
  TClassBuilder<TComponent> b(ci);
  // The name is written in the object's heading, not as a property.
  b.Property(u"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  b.Property(u"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

void PublishDataModule(TClassInfo& ci) {
  TClassBuilder<TDataModule> b(ci);
  b.Event(u"OnCreate", &TDataModule::OnCreate);
  b.Event(u"OnDestroy", &TDataModule::OnDestroy);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TComponent, TPersistent, PublishComponent)
IMPLEMENT_CLASS_WITH(TDataModule, TComponent, PublishDataModule)

TInitInheritedComponentProc InitInheritedComponentProc = nullptr;
TNotifyEvent ApplicationHandleException;

// Reports false when no procedure is registered.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  return InitInheritedComponentProc ? InitInheritedComponentProc(Instance, RootAncestor) : false;
}

// ---- TComponent ---------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) {
  // Joins the owner while the name is still empty, so ValidateRename has nothing to clash with and
  // SetReference links no field. The owner's opInsert notification runs before any derived
  // constructor has run.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // removalSent_ tells whether BeforeDestruction already ran.
  const bool plainDelete = !removalSent_;
  if (plainDelete) {
    // Deleted without Free: do here what BeforeDestruction would have done.
    Destroying();
    removalSent_ = true;
    UnregisterLiveRoot();
    RemoveFreeNotifications();
  }
  // Owned components are destroyed before this one leaves its owner. The final
  // RemoveFreeNotifications drops links that were added while the children were being freed.
  DestroyComponents();
  if (owner_) {
    if (plainDelete) {
      try {
        owner_->Notification(this, TOperation::opRemove);
      } catch (...) {
        HandleFreeingException(this);
      }
    }
    DetachFromOwner();
  }
  // Links taken while being freed are dropped (their holders told) too.
  RemoveFreeNotifications();
}

void TComponent::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  // removalSent_ is set before any notification, so a second call returns here at once. The
  // component stays in its owner's list until the destructor's DetachFromOwner, and failures on
  // the owner's side go to the handler so freeing goes on.
  if (removalSent_) return;
  Destroying();
  removalSent_ = true;
  UnregisterLiveRoot();
  RemoveFreeNotifications();
  if (owner_) {
    try {
      owner_->Notification(this, TOperation::opRemove);
    } catch (...) {
      HandleFreeingException(this);
    }
    try {
      SetReference(false);
    } catch (...) {
      HandleFreeingException(this);
    }
  }
}

// Runs from the destructor, so a failing SetReference is ignored; Remove then takes the component
// out of the list and clears owner_.
void TComponent::DetachFromOwner() {
  try {
    SetReference(false);
  } catch (...) {
  }
  owner_->Remove(this);
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) ListIndexError(Index);
  return components_[static_cast<std::size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

// Unlike TCollectionItem::SetIndex, an index out of range is clamped, not an error; with 4
// components, 10 becomes 3 and -1 becomes 0.
void TComponent::SetComponentIndex(Integer Value) {
  Integer cur = ComponentIndex();
  if (cur < 0) return;
  auto& list = owner_->components_;
  Integer last = static_cast<Integer>(list.size()) - 1;
  Value = std::clamp(Value, 0, last);
  if (Value == cur) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Passing a component this owner already holds does nothing. Validation runs before anything
  // changes, so a rejected container or a clashing name leaves the component where it was.
  if (!AComponent || AComponent->owner_ == this) return;
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, String(), AComponent->name_);
  // A component belongs to one owner: leave the old one first.
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (state_.Contains(CS::csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // The reverse of InsertComponent: validate, notify while the component is still owned, unlink
  // the field, then leave the list.
  if (!AComponent || AComponent->owner_ != this) return;
  ValidateRename(AComponent, AComponent->name_, String());
  Notification(AComponent, TOperation::opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  auto it = std::find(components_.begin(), components_.end(), AComponent);
  if (it != components_.end()) components_.erase(it);
  AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  // Free normally takes c out of the list. If Free throws and c is still last, deleting it lets
  // its destructor unlink it, so the loop moves on.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    try {
      c->Free();  // notifies while whole, then leaves this list
    } catch (...) {
      HandleFreeingException(c);
      // Its BeforeDestruction failed part-way: the destructor finishes.
      if (!components_.empty() && components_.back() == c) delete c;
    }
  }
}

void TComponent::Destroying() {
  // The flag check stops re-entry, and the marking spreads down the whole subtree.
  if (state_.Contains(CS::csDestroying)) return;
  state_.Include(CS::csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

TComponent* TComponent::FindComponent(StringView AName) const {
  // Empty names never match, so an unnamed component cannot be found.
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameName(c->name_, AName)) return c;
  return nullptr;
}

// Checks validity, then uniqueness through the owner (or through itself when unowned), then moves
// the owner's field link from the old name to the new. An empty name is accepted and links no
// field.
void TComponent::SetName(const String& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidName(NewName))
    throw EComponentError(u"''" + NewName + u"'' is not a valid component name");
  if (owner_)
    owner_->ValidateRename(this, name_, NewName);
  else
    ValidateRename(nullptr, name_, NewName);
  SetReference(false);
  ChangeName(NewName);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  // A rename that only changes letter case is not checked against siblings; in design mode the
  // check is also passed up the owner chain.
  if (AComponent && !SameName(CurName, NewName)) {
    TComponent* other = FindComponent(NewName);
    if (other && other != AComponent)
      throw EComponentError(u"A component named " + NewName + u" already exists");
  }
  if (state_.Contains(CS::csDesigning) && owner_) owner_->ValidateRename(AComponent, CurName, NewName);
}

// The owner's published field of this component's name points to it while
// it has that name and owner.
void TComponent::SetReference(bool Enable) {
  // Nothing is linked without an owner or a name. Clearing only touches the field while it still
  // points here, so another component's link is kept.
  if (!owner_ || name_.empty()) return;
  if (Enable)
    SetPublishedField(owner_, name_, this);
  else if (GetPublishedField(owner_, name_) == this)
    SetPublishedField(owner_, name_, nullptr);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // An opRemove first drops any free-notification link with AComponent; the call then goes down to
  // every owned component.
  if (Operation == TOperation::opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Last first; an override may free or move components meanwhile.
  Integer i = ComponentCount() - 1;
  while (i >= 0) {
    components_[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    --i;
    // If an override frees components during the loop, i is pulled back to the new last index;
    // with 5 components and 3 freed at i=4, i becomes 1.
    if (i >= ComponentCount()) i = ComponentCount() - 1;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // The reverse call stops at the duplicate check, so each side holds the other once. Components
  // with the same owner are not linked, since the owner's Notification already reaches them;
  // csFreeNotification is set either way.
  if (!AComponent || AComponent == this) return;
  if (!owner_ || AComponent->owner_ != owner_) {
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
      freeNotifies_.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  state_.Include(CS::csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent);
  if (it != freeNotifies_.end()) freeNotifies_.erase(it);
}

void TComponent::RemoveFreeNotifications() {
  // Each link is dropped on both sides before its holder is told, so an
  // override that does not call the inherited Notification cannot leave a
  // dangling link (or loop here).
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    c->RemoveNotification(this);
    try {
      c->Notification(this, TOperation::opRemove);
    } catch (...) {
      HandleFreeingException(this);
    }
  }
}

// The base class reports no children.
void TComponent::GetChildren(TGetChildProc Proc, TComponent* Root) {
  (void)Proc;
  (void)Root;
}

void TComponent::Loading() { state_.Include(CS::csLoading); }
void TComponent::Loaded() { state_.Exclude(CS::csLoading); }

void TComponent::ReadState(TReader* Reader) { Reader->ReadComponentData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteComponentData(this); }
void TComponent::Updating() { state_.Include(CS::csUpdating); }
void TComponent::Updated() { state_.Exclude(CS::csUpdating); }

void TComponent::SetStateFlag(TComponentStateItem Flag, bool On) {
  if (On)
    state_.Include(Flag);
  else
    state_.Exclude(Flag);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetStateFlag(CS::csDesigning, Value);
  // Owned components follow only when SetChildren is true.
  if (SetChildren)
    for (TComponent* c : components_) c->SetDesigning(Value);
}

void TComponent::SetAncestor(bool Value) {
  SetStateFlag(CS::csAncestor, Value);
  // Always spreads to the whole subtree, unlike SetDesigning.
  for (TComponent* c : components_) c->SetAncestor(Value);
}

void TComponent::SetInline(bool Value) { SetStateFlag(CS::csInline, Value); }
void TComponent::SetDesignInstance(bool Value) { SetStateFlag(CS::csDesignInstance, Value); }

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent)
    style_.Include(TComponentStyleItem::csSubComponent);
  else
    style_.Exclude(TComponentStyleItem::csSubComponent);
}

void TComponent::RegisterAsLiveRoot() {
  // liveRoot_ makes a second registration a no-op, and UnregisterLiveRoot clears it, so a
  // component is listed at most once.
  if (liveRoot_) return;
  auto& r = Roots();
  std::lock_guard lock(r.mutex);
  r.roots.push_back(this);
  liveRoot_ = true;
}

void TComponent::UnregisterLiveRoot() {
  if (!liveRoot_) return;
  auto& r = Roots();
  std::lock_guard lock(r.mutex);
  auto it = std::find(r.roots.begin(), r.roots.end(), this);
  if (it != r.roots.end()) r.roots.erase(it);
  liveRoot_ = false;
}

TComponent* FindGlobalComponent(StringView Name) {
  if (Name.empty()) return nullptr;
  auto& r = Roots();
  std::lock_guard lock(r.mutex);
  // Returns the first root, in registration order, whose name matches with ASCII case ignored.
  for (TComponent* c : r.roots)
    if (SameName(c->Name(), Name)) return c;
  return nullptr;
}

std::vector<TComponent*> LiveRoots() {
  auto& r = Roots();
  std::lock_guard lock(r.mutex);
  // Returns a copy taken under the lock, so callers can iterate without holding it.
  return r.roots;
}

// ---- TDataModule --------------------------------------------------------------

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) { RegisterAsLiveRoot(); }

void TDataModule::AfterConstruction() {
  TComponent::AfterConstruction();
  // Only classes derived from TDataModule, outside design mode, call InitInheritedComponent with
  // TDataModule as the root ancestor, and they do so before OnCreate.
  if (ClassType() != TDataModule::StaticClass() &&
      !ComponentState().Contains(TComponentStateItem::csDesigning))
    InitInheritedComponent(this, TDataModule::StaticClass());
  DoCreate();
}

void TDataModule::BeforeDestruction() {
  // Destroying runs first so OnDestroy sees csDestroying set; the Destroying call in
  // TComponent::BeforeDestruction then returns at once.
  Destroying();
  DoDestroy();
  TComponent::BeforeDestruction();
}

void TDataModule::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    // Without an application handler the OnCreate exception propagates out of AfterConstruction;
    // with one, construction goes on.
    if (!ApplicationHandleException) throw;
    ApplicationHandleException(this);
  }
}

void TDataModule::DoDestroy() {
  // An OnDestroy exception goes to the handler or is dropped, so freeing always continues.
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    HandleFreeingException(this);
  }
}

// ---- Registration ---------------------------------------------------------------

void RegisterCoreClasses() {
  // Registering a class again changes nothing.
  RegisterClasses({TComponent::StaticClass(), TDataModule::StaticClass(), TCollection::StaticClass(),
                   TCollectionItem::StaticClass(), TOwnedCollection::StaticClass()});
}

bool TComponent::ExecuteAction(TBasicAction* Action) {
  // Returns false when there is no action or the action does not handle this component as its
  // target.
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

bool TComponent::UpdateAction(TBasicAction* Action) {
  // Same test as ExecuteAction, but asks the action to update this target instead of executing it.
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->UpdateTarget(this);
  return true;
}
