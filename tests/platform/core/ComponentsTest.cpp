/*
 * Tests TComponent's ownership tree, destruction order, notifications, names and state flags, plus
 * data modules and the lookup of live roots by name. TProbe records what it hears and when it is
 * destroyed into the shared Log, naming the sender by label, by the Kind override it still
 * dispatches to, and by whether it is marked csDestroying. Its subclasses change Kind, skip the
 * inherited Notification, or throw from it. Tests build small owner trees, clear Log just before
 * the step under test, and compare the exact sequence; the fixture also resets
 * ApplicationHandleException so a handler set by one test cannot reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"

namespace {

using CS = TComponentStateItem;

// Shared log of notifications and destructor calls; the fixture clears it before each test and
// tests clear it again before the step they check.
std::vector<std::string> Log;

std::string Show(StringView s) { return StringToUtf8(s); }

// Records what it hears and when it is destroyed. Kind() is virtual so that
// a receiver can check which override a dying component still dispatches to.
class TProbe : public TComponent {
  DECLARE_CLASS(TProbe, TComponent)
 public:
  TProbe(TComponent* AOwner, std::string label) : TComponent(AOwner), Label(std::move(label)) {}
  // Logs "~label" from the probe's own destructor body, which runs before TComponent's destructor,
  // so the log shows it ahead of anything the base destructor triggers.
  ~TProbe() override { Log.push_back("~" + Label); }
  virtual std::string Kind() const { return "probe"; }

  // While Listening, logs each insert or removal of another component; a sender that is no longer
  // a TProbe, such as one already destroyed down to its TComponent part, is shown as "?".
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Listening && AComponent != this) {
      std::string what = Operation == TOperation::opInsert ? "insert " : "remove ";
      auto* p = dynamic_cast<TProbe*>(AComponent);
      what += p ? p->Label + "(" + p->Kind() + (p->ComponentState().Contains(CS::csDestroying) ? ",dying" : "") + ")"
                : std::string("?");
      Log.push_back(Label + ": " + what);
    }
    // Clears Partner when the partner goes, so the probe keeps no pointer to a freed component;
    // tests read Partner to check that the removal was heard.
    if (Operation == TOperation::opRemove && AComponent == Partner) Partner = nullptr;
    // Passed on to TComponent; TDeafProbe shows what happens when a subclass does not pass it on.
    TComponent::Notification(AComponent, Operation);
  }

  std::string Label;
  // Owners set this false to keep their own notifications out of the log.
  bool Listening = true;
  TComponent* Partner = nullptr;
};
IMPLEMENT_CLASS(TProbe, TComponent)

class TSpecialProbe : public TProbe {
  DECLARE_CLASS(TSpecialProbe, TProbe)
 public:
  using TProbe::TProbe;
  // Reports "special", so a log line shows that a dying component still dispatches to its
  // most-derived override while its removal is announced.
  std::string Kind() const override { return "special"; }
};
IMPLEMENT_CLASS(TSpecialProbe, TProbe)

// Overrides Notification without calling the inherited one.
class TDeafProbe : public TProbe {
  DECLARE_CLASS(TDeafProbe, TProbe)
 public:
  using TProbe::TProbe;
  // Never calls the inherited Notification, and logs removals by the component's Name.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == TOperation::opRemove) {
      Log.push_back(Label + ": removed " + Show(AComponent->Name()));
      if (AComponent == Partner) Partner = nullptr;
    }
  }
};
IMPLEMENT_CLASS(TDeafProbe, TProbe)

// Throws from every notification.
class TThrowingProbe : public TProbe {
  DECLARE_CLASS(TThrowingProbe, TProbe)
 public:
  using TProbe::TProbe;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TProbe::Notification(AComponent, Operation);
    // Throws after logging for every removal of another component, to check that freeing goes on
    // regardless.
    if (Operation == TOperation::opRemove && AComponent != this) throw Exception(u"notification failed");
  }
};
IMPLEMENT_CLASS(TThrowingProbe, TProbe)

class ComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log.clear(); }
  void TearDown() override { ApplicationHandleException = nullptr; }
};

// ---- Ownership and freeing -------------------------------------------------------

TEST_F(ComponentsTest, OwnerKeepsComponentsInOrderAndIndexMoves) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  auto* b = new TProbe(owner, "b");
  auto* c = new TProbe(owner, "c");
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(2), c);
  EXPECT_EQ(c->Owner(), owner);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // A component without an owner has index -1.
  EXPECT_EQ(owner->ComponentIndex(), -1);

  // SetComponentIndex moves one component and shifts the rest; targets past either end are clamped
  // instead of throwing.
  c->SetComponentIndex(0);
  EXPECT_EQ(owner->Components(0), c);
  EXPECT_EQ(owner->Components(1), a);
  c->SetComponentIndex(99);  // clamped to the end
  EXPECT_EQ(owner->Components(2), c);
  c->SetComponentIndex(-5);  // clamped to the start
  EXPECT_EQ(owner->Components(0), c);

  try {
    owner->Components(3);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(Show(e.Message), "List index out of bounds (3)");
  }
  owner->Free();
}

TEST_F(ComponentsTest, FreeNotifiesWhileWholeThenFreesOwnedLastFirst) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  auto* b = new TSpecialProbe(owner, "b");
  new TProbe(b, "b1");
  new TProbe(b, "b2");
  // The owner stays quiet so that only its owned components' reactions appear in the log.
  owner->Listening = false;
  Log.clear();

  b->Free();
  // The owner passes the removal on to everything it owns, and b on to what
  // it owns, while b still dispatches to its own overrides and is marked as
  // being destroyed. Then b's destructors run and b frees what it owns, last
  // first (b2's removal reaching b1 through b).
  EXPECT_EQ(Log, (std::vector<std::string>{"b2: remove b(special,dying)", "b1: remove b(special,dying)",
                                           "a: remove b(special,dying)", "~b", "b1: remove b2(probe,dying)",
                                           "~b2", "~b1"}));
  // b has left the owner's list by the time Free returns.
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), a);

  Log.clear();
  // The owner's own destructor body runs before it frees a, so "~owner" comes before "~a".
  owner->Free();
  EXPECT_EQ(Log, (std::vector<std::string>{"~owner", "~a"}));
}

TEST_F(ComponentsTest, FreeingMarksOwnedComponentsDestroyingFirst) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  new TProbe(a, "a1");
  struct Seen {
    bool a1Dying = false;
  };
  // The watcher holds a free notification on a; when told, a1 must already
  // be marked as being destroyed.
  class TStateWatch : public TProbe {
   public:
    // Has no owner, so it hears of a only through the free-notification link, when it checks that
    // a1 is already flagged csDestroying.
    TStateWatch(TComponent* target, Seen* s) : TProbe(nullptr, "w"), target_(target), s_(s) {}
    void Notification(TComponent* c, TOperation op) override {
      if (op == TOperation::opRemove && c == target_)
        s_->a1Dying = target_->Components(0)->ComponentState().Contains(CS::csDestroying);
      TProbe::Notification(c, op);
    }
    TComponent* target_;
    Seen* s_;
  };
  Seen seen;
  auto* w = new TStateWatch(a, &seen);
  a->FreeNotification(w);
  a->Free();
  EXPECT_TRUE(seen.a1Dying);
  w->Free();
  owner->Free();
}

TEST_F(ComponentsTest, PlainDeleteStillNotifiesAndLeavesOwner) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  auto* b = new TProbe(owner, "b");
  auto* outsider = new TProbe(nullptr, "outsider");
  b->FreeNotification(outsider);
  outsider->Partner = b;
  owner->Listening = false;
  Log.clear();

  // Plain delete runs the destructors directly, so by the time removal is announced b is down to
  // its TComponent part; the outsider's Partner is still cleared and the owner still drops b.
  delete b;
  EXPECT_EQ(outsider->Partner, nullptr);
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), a);
  // Told while b is down to its TComponent part: no longer a TProbe.
  EXPECT_NE(std::find(Log.begin(), Log.end(), "a: remove ?"), Log.end());

  delete owner;  // owned components still freed
  EXPECT_EQ(Log.back(), "~a");
  outsider->Free();
}

// Inserting into an owner notifies the owner itself first, then every component it already owns.
TEST_F(ComponentsTest, OwnerNotifiesInsertToItsComponents) {
  auto* owner = new TProbe(nullptr, "owner");
  new TProbe(owner, "a");
  Log.clear();
  auto* b = new TProbe(nullptr, "b");
  owner->InsertComponent(b);
  EXPECT_EQ(Log, (std::vector<std::string>{"owner: insert b(probe)", "a: insert b(probe)"}));
  owner->Free();
}

TEST_F(ComponentsTest, InsertComponentMovesFromPreviousOwner) {
  auto* first = new TProbe(nullptr, "first");
  auto* second = new TProbe(nullptr, "second");
  auto* c = new TProbe(first, "c");
  // InsertComponent takes c from its previous owner first, so freeing both owners later frees c
  // exactly once.
  second->InsertComponent(c);
  EXPECT_EQ(c->Owner(), second);
  EXPECT_EQ(first->ComponentCount(), 0);
  EXPECT_EQ(second->ComponentCount(), 1);
  first->Free();
  second->Free();  // frees c once
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "~c"), 1);
}

TEST_F(ComponentsTest, RemoveComponentLetsGoWithoutFreeing) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* c = new TProbe(owner, "c");
  // RemoveComponent clears the owner without freeing, leaving the caller to free c.
  owner->RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  owner->Free();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "~c"), 0);
  c->Free();
}

// ---- Free notification -----------------------------------------------------------

TEST_F(ComponentsTest, FreeNotificationWorksBothWays) {
  // Runs with either side freed first to show the link works both ways: the survivor hears of the
  // removal first and drops its Partner, and the link is gone from both sides, so freeing the
  // survivor afterwards tells nobody.
  for (bool freeFirst : {true, false}) {
    Log.clear();
    auto* x = new TProbe(nullptr, "x");
    auto* y = new TProbe(nullptr, "y");
    auto* a = new TProbe(x, "a");
    auto* b = new TProbe(y, "b");
    x->Listening = y->Listening = false;
    a->FreeNotification(b);  // b is told when a goes, and a when b goes
    a->Partner = b;
    b->Partner = a;
    TProbe* dying = freeFirst ? a : b;
    TProbe* survivor = freeFirst ? b : a;
    const std::string dyingLabel = dying->Label, survivorLabel = survivor->Label;
    Log.clear();
    dying->Free();
    EXPECT_EQ(survivor->Partner, nullptr);
    EXPECT_EQ(Log.front(), survivorLabel + ": remove " + dyingLabel + "(probe,dying)");
    Log.clear();
    // The link is gone on both sides: freeing the survivor tells nobody.
    survivor->Free();
    EXPECT_EQ(Log, (std::vector<std::string>{"~" + survivorLabel}));
    x->Free();
    y->Free();
  }
}

TEST_F(ComponentsTest, RemoveFreeNotificationDropsTheLink) {
  auto* a = new TProbe(nullptr, "a");
  auto* b = new TProbe(nullptr, "b");
  // Removing the link before freeing means b hears nothing, so only a's destructor shows in the
  // log.
  a->FreeNotification(b);
  a->RemoveFreeNotification(b);
  a->Free();
  EXPECT_EQ(Log, (std::vector<std::string>{"~a"}));
  b->Free();
}

TEST_F(ComponentsTest, SameOwnerNeedsNoLinkButIsTold) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  auto* b = new TProbe(owner, "b");
  owner->Listening = false;
  // With a shared owner no separate link is kept, though csFreeNotification is still set on a; b
  // then hears of a once, through the owner's broadcast, not twice.
  a->FreeNotification(b);
  EXPECT_TRUE(a->ComponentState().Contains(CS::csFreeNotification));
  Log.clear();
  a->Free();
  // Exactly once, through the owner.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "b: remove a(probe,dying)"), 1);
  owner->Free();
}

TEST_F(ComponentsTest, SubscriberIgnoringInheritedNotificationIsToldOnce) {
  auto* a = new TProbe(nullptr, "a");
  a->SetName(u"A");
  auto* deaf = new TDeafProbe(nullptr, "deaf");
  // TDeafProbe never calls the inherited Notification, yet it must hear of a's removal exactly
  // once and its link to a must be dropped, so freeing deaf afterwards does not reach the freed a.
  a->FreeNotification(deaf);
  deaf->Partner = a;
  a->Free();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "deaf: removed A"), 1);
  EXPECT_EQ(deaf->Partner, nullptr);
  Log.clear();
  deaf->Free();  // must not reach the freed a
  EXPECT_EQ(Log, (std::vector<std::string>{"~deaf"}));
}

TEST_F(ComponentsTest, ExceptionsFromNotificationsDoNotStopFreeing) {
  std::vector<std::string> handled;
  class THandler : public TObject {
   public:
    explicit THandler(std::vector<std::string>* out) : out_(out) {}
    // Rethrows the exception currently being handled to read its message, so it only works when
    // called from inside a catch.
    void Handle(TObject*) {
      try {
        throw;
      } catch (const Exception& e) {
        out_->push_back(Show(e.Message));
      }
    }
    std::vector<std::string>* out_;
  };
  THandler handler(&handled);
  for (bool withHandler : {false, true}) {
    Log.clear();
    handled.clear();
    // Without a handler the exceptions thrown by receivers are swallowed; with one, each reaches
    // Handle, and the two expected come from thrower and outsider hearing of a's removal.
    ApplicationHandleException = withHandler ? TNotifyEvent(&handler, &THandler::Handle) : TNotifyEvent();
    auto* owner = new TProbe(nullptr, "owner");
    owner->Listening = false;
    auto* a = new TProbe(owner, "a");
    new TThrowingProbe(owner, "thrower");
    auto* outsider = new TThrowingProbe(nullptr, "outsider");
    a->FreeNotification(outsider);
    // Freeing completes despite the throws: a leaves the owner, and freeing the owner later
    // destroys thrower exactly once.
    EXPECT_NO_THROW(a->Free());
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_NO_THROW(owner->Free());
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "~thrower"), 1);
    EXPECT_EQ(handled.size(), withHandler ? 2u : 0u);
    outsider->Free();
  }
}

// ---- Names -------------------------------------------------------------------------

TEST_F(ComponentsTest, NamesMustBeIdentifiers) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  // Accepted names follow identifier rules that also admit letters outside ASCII; a leading digit,
  // spaces, punctuation and symbols are rejected, the name stays empty, and the message quotes the
  // name in doubled single quotes.
  const Case cases[] = {
      {u"Button1", true}, {u"_x", true},      {u"a_1_b", true},   {u"客戶資料", true},
      {u"1abc", false},   {u"a b", false},    {u"a-b", false},    {u"a.b", false},
      {u" ", false},      {u"Edit1 ", false}, {u"名、稱", false}, {u"$x", false},
  };
  for (const Case& c : cases) {
    auto* comp = new TComponent(nullptr);
    if (c.valid) {
      EXPECT_NO_THROW(comp->SetName(c.name)) << Show(c.name);
      EXPECT_EQ(comp->Name(), c.name);
    } else {
      try {
        comp->SetName(c.name);
        ADD_FAILURE() << "accepted " << Show(c.name);
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message, u"''" + String(c.name) + u"'' is not a valid component name");
      }
      EXPECT_EQ(comp->Name(), u"");
    }
    delete comp;
  }
}

// Names must be unique among an owner's components ignoring case; renaming a component to its own
// name in another case and leaving names empty cause no clash.
TEST_F(ComponentsTest, NamesAreUniqueInTheirOwnerIgnoringCase) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  auto* b = new TComponent(owner);
  a->SetName(u"Edit1");
  try {
    b->SetName(u"EDIT1");
    ADD_FAILURE() << "duplicate accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(Show(e.Message), "A component named EDIT1 already exists");
  }
  EXPECT_EQ(b->Name(), u"");
  // Renaming itself in another case, and unnamed siblings, are fine.
  EXPECT_NO_THROW(a->SetName(u"EDIT1"));
  EXPECT_NO_THROW(b->SetName(u""));
  EXPECT_NO_THROW(new TComponent(owner));

  // The same name under another owner or without an owner is fine.
  auto* other = new TComponent(nullptr);
  auto* c = new TComponent(other);
  EXPECT_NO_THROW(c->SetName(u"Edit1"));
  // Moving it into an owner that has the name already is not.
  EXPECT_THROW(owner->InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), other);
  EXPECT_EQ(owner->FindComponent(u"edit1"), a);
  owner->Free();
  other->Free();
}

// FindComponent matches ignoring case, finds nothing for an empty name even though an unnamed
// component exists, and follows renames.
TEST_F(ComponentsTest, FindComponentIgnoresCase) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  new TComponent(owner);  // unnamed
  a->SetName(u"SQLQuery1");
  EXPECT_EQ(owner->FindComponent(u"sqlquery1"), a);
  EXPECT_EQ(owner->FindComponent(u"SQLQUERY1"), a);
  EXPECT_EQ(owner->FindComponent(u""), nullptr);
  EXPECT_EQ(owner->FindComponent(u"SQLQuery2"), nullptr);
  a->SetName(u"SQLQuery2");
  EXPECT_EQ(owner->FindComponent(u"SQLQuery1"), nullptr);
  EXPECT_EQ(owner->FindComponent(u"sqlquery2"), a);
  EXPECT_EQ(a->GetNamePath(), u"SQLQuery2");
  owner->Free();
}

// An owner with published fields that point to its named components.
class TFieldOwner : public TComponent {
  DECLARE_CLASS(TFieldOwner, TComponent)
 public:
  using TComponent::TComponent;
  // Published as fields whose names match components' names, so naming a component owned by this
  // one sets the field to it.
  TComponent* Edit1 = nullptr;
  TProbe* Probe1 = nullptr;
};
void PublishFieldOwner(TClassInfo& ci) {
  TClassBuilder<TFieldOwner> b(ci);
  b.Field(u"Edit1", &TFieldOwner::Edit1);
  b.Field(u"Probe1", &TFieldOwner::Probe1);
}
IMPLEMENT_CLASS_WITH(TFieldOwner, TComponent, PublishFieldOwner)

TEST_F(ComponentsTest, NamingWiresTheOwnersPublishedField) {
  // A matching name wires the field; renaming away, freeing the component or removing it from the
  // owner clears it, and inserting an already named component wires it.
  auto* form = new TFieldOwner(nullptr);
  auto* edit = new TComponent(form);
  edit->SetName(u"edit1");  // field names match ignoring case
  EXPECT_EQ(form->Edit1, edit);
  edit->SetName(u"Edit2");
  EXPECT_EQ(form->Edit1, nullptr);
  edit->SetName(u"Edit1");
  EXPECT_EQ(form->Edit1, edit);
  edit->Free();
  EXPECT_EQ(form->Edit1, nullptr);

  auto* probe = new TProbe(nullptr, "p");
  probe->SetName(u"Probe1");
  form->InsertComponent(probe);
  EXPECT_EQ(form->Probe1, probe);
  form->RemoveComponent(probe);
  EXPECT_EQ(form->Probe1, nullptr);
  probe->Free();
  form->Free();
}

// ---- State ---------------------------------------------------------------------------

TEST_F(ComponentsTest, DesigningAndAncestorReachOwnedComponents) {
  // SetDesigning and SetAncestor reach owned components, and components inserted later inherit
  // csDesigning; false as the second argument changes only the root, leaving a still designing.
  auto* root = new TComponent(nullptr);
  auto* a = new TComponent(root);
  root->SetDesigning(true);
  EXPECT_TRUE(a->ComponentState().Contains(CS::csDesigning));
  auto* b = new TComponent(root);  // inserted into a designed owner
  EXPECT_TRUE(b->ComponentState().Contains(CS::csDesigning));
  root->SetDesigning(false, false);
  EXPECT_FALSE(root->ComponentState().Contains(CS::csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(CS::csDesigning));

  root->SetAncestor(true);
  EXPECT_TRUE(b->ComponentState().Contains(CS::csAncestor));

  // Loading sets csLoading until Loaded clears it.
  root->Loading();
  EXPECT_TRUE(root->ComponentState().Contains(CS::csLoading));
  root->Loaded();
  EXPECT_FALSE(root->ComponentState().Contains(CS::csLoading));
  root->Free();
}

TEST_F(ComponentsTest, NameAndTagArePublished) {
  // Registering twice is harmless, and class and property lookups ignore case; Name is published
  // but not stored, and setting it through RTTI still checks the name.
  RegisterCoreClasses();
  RegisterCoreClasses();  // again: no harm
  TClass cls = GetClass(u"tcomponent");
  ASSERT_EQ(cls, TComponent::StaticClass());

  auto* owner = new TComponent(nullptr);
  // The factory's argument becomes the owner of the component it makes.
  TObject* made = cls->Factory(owner);
  auto* c = As<TComponent>(made);
  EXPECT_EQ(c->Owner(), owner);
  SetStrProp(c, u"name", u"Tagged");
  SetOrdProp(c, u"Tag", 42);
  EXPECT_EQ(c->Name(), u"Tagged");
  EXPECT_EQ(c->Tag(), 42);
  EXPECT_EQ(GetStrProp(c, u"Name"), u"Tagged");
  EXPECT_FALSE(IsStoredProp(c, u"Name"));
  EXPECT_THROW(SetStrProp(c, u"Name", u"not valid"), EComponentError);
  owner->Free();
}

// ---- Live roots and data modules -----------------------------------------------------

TEST_F(ComponentsTest, LiveRootsAreFoundByNameUntilFreed) {
  // A data module is a live root found by name ignoring case; renaming updates the lookup and
  // freeing removes it, while owned components are not roots.
  auto* dm = Create<TDataModule>(nullptr);
  dm->SetName(u"SimpleDataMod");
  auto* conn = new TComponent(dm);
  conn->SetName(u"SQLConnection1");

  TComponent* root = FindGlobalComponent(u"simpledatamod");
  ASSERT_EQ(root, dm);
  EXPECT_EQ(root->FindComponent(u"SQLConnection1"), conn);
  // Plain components are not roots.
  EXPECT_EQ(FindGlobalComponent(u"SQLConnection1"), nullptr);

  dm->SetName(u"OtherMod");
  EXPECT_EQ(FindGlobalComponent(u"SimpleDataMod"), nullptr);
  EXPECT_EQ(FindGlobalComponent(u"OtherMod"), dm);

  dm->Free();
  EXPECT_EQ(FindGlobalComponent(u"OtherMod"), nullptr);
}

class TTestModule : public TDataModule {
  DECLARE_CLASS(TTestModule, TDataModule)
 public:
  using TDataModule::TDataModule;
  // OnCreate handler: logs whether Sender is the module and whether the layout reader has already
  // set Connection, then throws when FailCreate is set.
  void ModuleCreate(TObject* Sender) {
    Log.push_back(std::string("create ") + (Sender == this ? "self" : "other") + " conn=" +
                  (Connection ? Show(Connection->Name()) : "none"));
    if (FailCreate) throw Exception(u"create failed");
  }
  void ModuleDestroy(TObject*) { Log.push_back("destroy " + std::string(Kind())); }
  virtual const char* Kind() const { return "test module"; }
  TComponent* Connection = nullptr;
  // Static, so it outlives a test; the failure test resets it before finishing.
  static inline bool FailCreate = false;
};
IMPLEMENT_CLASS(TTestModule, TDataModule)

// Stands in for the layout reader: makes the module's components and wires
// its events.
bool FakeLayoutReader(TComponent* instance, TClass rootAncestor) {
  // Plays the reader InitInheritedComponentProc points at: logs the class and its root ancestor,
  // then between Loading and Loaded makes the connection and wires OnCreate and OnDestroy.
  Log.push_back("layout " + Show(instance->ClassName()) + " below " + Show(rootAncestor->Name));
  auto* m = static_cast<TTestModule*>(instance);
  instance->Loading();
  m->Connection = new TComponent(instance);
  m->Connection->SetName(u"SQLConnection1");
  m->OnCreate = TNotifyEvent(m, &TTestModule::ModuleCreate);
  m->OnDestroy = TNotifyEvent(m, &TTestModule::ModuleDestroy);
  instance->Loaded();
  return true;
}

TEST_F(ComponentsTest, DataModuleReadsLayoutThenFiresOnCreate) {
  InitInheritedComponentProc = &FakeLayoutReader;
  // Create runs the layout reader with TDataModule as root ancestor before OnCreate, so the
  // handler already sees the connection; freeing fires OnDestroy, which still reaches
  // TTestModule's Kind override.
  auto* dm = Create<TTestModule>(nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"layout TTestModule below TDataModule",
                                           "create self conn=SQLConnection1"}));
  Log.clear();
  dm->Free();
  EXPECT_EQ(Log, (std::vector<std::string>{"destroy test module"}));

  // A plain TDataModule has no layout of its own.
  Log.clear();
  auto* plain = Create<TDataModule>(nullptr);
  // No reader call is logged for a plain TDataModule.
  EXPECT_TRUE(Log.empty());
  plain->Free();
  // Reset so later tests do not reach this reader.
  InitInheritedComponentProc = nullptr;

  // Without a reader: no layout, still OnCreate-less construction works.
  EXPECT_FALSE(InitInheritedComponent(nullptr, TDataModule::StaticClass()));
}

TEST_F(ComponentsTest, OnCreateFailureFreesTheModuleUnlessHandled) {
  InitInheritedComponentProc = &FakeLayoutReader;
  TTestModule::FailCreate = true;
  // When OnCreate throws and no handler is set, Create frees the module, running OnDestroy, and
  // rethrows, leaving no TTestModule among the live roots.
  EXPECT_THROW(Create<TTestModule>(nullptr), Exception);
  // Freed by Create, OnDestroy included, and gone from the live roots.
  EXPECT_EQ(Log.back(), "destroy test module");
  EXPECT_EQ(FindGlobalComponent(u"anything"), nullptr);
  for (TComponent* r : LiveRoots()) EXPECT_FALSE(r->Is<TTestModule>());

  class THandler : public TObject {
   public:
    void Handle(TObject* Sender) { handledBy = Sender; }
    TObject* handledBy = nullptr;
  } handler;
  // With ApplicationHandleException set, the handler gets the module as Sender and Create returns
  // the module instead of throwing.
  ApplicationHandleException = TNotifyEvent(&handler, &THandler::Handle);
  TTestModule* dm = nullptr;
  EXPECT_NO_THROW(dm = Create<TTestModule>(nullptr));
  EXPECT_EQ(handler.handledBy, dm);
  // Resets the static flag and the reader so other tests construct modules normally.
  TTestModule::FailCreate = false;
  dm->Free();
  InitInheritedComponentProc = nullptr;
}

}  // namespace
