// Actions finding their targets: a component and a data link offer
// themselves to an action that handles them, and an action nobody else
// handles is offered to the screen's active control, then its form.
#include <gtest/gtest.h>

#include "DBGridFixture.h"
#include "platform/ui/ActnList.h"

namespace {

// Acts on one kind of target and logs what it was asked.
class TTargetAction : public TContainedAction {
 public:
  // Accepts decides which targets the action handles, so each test picks the one object that may
  // take it.
  TTargetAction(TComponent* AOwner, std::function<bool(TObject*)> Accepts) : TContainedAction(AOwner), accepts_(Accepts) {}
  // Each call reaching a handled target, in order, as "execute" or "update" with that target.
  std::vector<std::pair<std::string, TObject*>> Log;
  bool HandlesTarget(TObject* Target) override { return accepts_(Target); }
  void ExecuteTarget(TObject* Target) override { Log.emplace_back("execute", Target); }
  void UpdateTarget(TObject* Target) override { Log.emplace_back("update", Target); }

 private:
  std::function<bool(TObject*)> accepts_;
};

// A control passing actions on to its data link, as data-aware controls do.
class TLinkedControl : public TCustomControl {
 public:
  // Takes tab stops; the test below focuses it so it becomes the screen's active control.
  explicit TLinkedControl(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  // The control owns the link it creates and deletes it with itself.
  ~TLinkedControl() override { delete link_; }
  TDataLink* Link() { return link_; }
  // The control's own handling comes first; the link is asked only when the control declines, so
  // an action accepting the data source reaches it here.
  bool ExecuteAction(TBasicAction* Action) override {
    return TCustomControl::ExecuteAction(Action) || link_->ExecuteAction(Action);
  }
  bool UpdateAction(TBasicAction* Action) override {
    return TCustomControl::UpdateAction(Action) || link_->UpdateAction(Action);
  }

 private:
  // Has no data source until one is set; the test below binds it to the fixture's source.
  TDataLink* link_ = new TDataLink;
};

class ActionTargetTest : public DBGridFixture {};

// The action accepts only wanted, the fixture's source, so the form and the other data source must
// decline it, and a data link answers only while it points at that same source. A null action is
// declined outright.
TEST_F(ActionTargetTest, AComponentAndADataLinkAnswerOnlyForWhatTheActionHandles) {
  customers(3);
  auto* other = new TDataSource(form);
  TDataSource* wanted = source;
  TTargetAction action(nullptr, [&](TObject* t) { return t == wanted; });
  EXPECT_FALSE(form->ExecuteAction(&action)) << "not its target";
  EXPECT_FALSE(source->ExecuteAction(nullptr));
  EXPECT_TRUE(source->ExecuteAction(&action));
  EXPECT_TRUE(source->UpdateAction(&action));
  TDataLink link;
  EXPECT_FALSE(link.ExecuteAction(&action)) << "no data source";
  link.SetDataSource(other);
  EXPECT_FALSE(link.UpdateAction(&action));
  link.SetDataSource(source);
  EXPECT_TRUE(link.ExecuteAction(&action));
  EXPECT_TRUE(link.UpdateAction(&action));
  // Only the four calls that reached the accepted source are logged, in call order; each declined
  // call adds nothing.
  const std::vector<std::pair<std::string, TObject*>> expected{
      {"execute", source}, {"update", source}, {"execute", source}, {"update", source}};
  EXPECT_EQ(action.Log, expected);
}

// The focused control is the screen's active control, so an action that no other component takes
// is offered first to it (and through it to its data link) and then to its form.
TEST_F(ActionTargetTest, AnUnhandledActionReachesTheActiveControlThenItsForm) {
  customers(3);
  auto* control = new TLinkedControl(form);
  control->SetParent(form);
  control->SetBounds(10, 10, 50, 20);
  control->Link()->SetDataSource(source);
  show(form);
  control->SetFocus();
  // Messages are pumped so the focus change reaches Screen before the check.
  pump();
  ASSERT_EQ(Screen->ActiveControl(), control);
  auto* list = new TActionList(form);
  struct Case {
    const char* Name;
    std::function<bool(TObject*)> Accepts;
    TObject* Target;  // nullptr: nobody takes it
  };
  const Case cases[] = {
      {"the data source through the active control's link", [&](TObject* t) { return t == source; }, source},
      {"the active control itself", [&](TObject* t) { return t == control; }, control},
      {"the form when the control declines", [&](TObject* t) { return t == form; }, form},
      {"nobody", [](TObject*) { return false; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each action belongs to the form and is placed in the list before it runs.
    auto* action = new TTargetAction(form, c.Accepts);
    action->SetActionList(list);
    // Execute and Update both return true only when some object took the action.
    EXPECT_EQ(action->Execute(), c.Target != nullptr);
    EXPECT_EQ(action->Update(), c.Target != nullptr);
    if (c.Target) {
      const std::vector<std::pair<std::string, TObject*>> expected{{"execute", c.Target}, {"update", c.Target}};
      EXPECT_EQ(action->Log, expected);
    } else {
      EXPECT_TRUE(action->Log.empty());
    }
  }
  // An action of its own OnExecute never looks for a target.
  TTargetAction own(nullptr, [](TObject*) { return true; });
  own.SetActionList(list);
  bool ran = false;
  struct Ran : TObject {
    bool* Flag;
    void Run(TObject*) { *Flag = true; }
  } r;
  r.Flag = &ran;
  own.SetOnExecute(TNotifyEvent(&r, &Ran::Run));
  EXPECT_TRUE(own.Execute());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(own.Log.empty());
}

}  // namespace
