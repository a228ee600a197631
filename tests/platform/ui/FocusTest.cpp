// Focus: kill-then-set with the other window in wParam, a change made while
// the old window is told winning, CM_EXIT/CM_ENTER chains, the active
// control, and a posted notification arriving after the focus change.
#include "UiTestControls.h"

namespace {

class FocusTest : public UiFixture {};

TEST_F(FocusTest, KillFocusThenSetFocusWithTheOtherWindow) {
  TForm* f = newForm();
  TProbe* a = Place<TProbe>(f, 0, 0, 50, 20);
  TProbe* b = Place<TProbe>(f, 0, 30, 50, 20);
  show(f);
  a->SetFocus();
  MessageSpy sa(a), sb(b);
  b->SetFocus();
  auto ka = sa.Only({WM_KILLFOCUS, WM_SETFOCUS});
  auto kb = sb.Only({WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(ka, (std::vector<UINT>{WM_KILLFOCUS}));
  ASSERT_EQ(kb, (std::vector<UINT>{WM_SETFOCUS}));
  for (auto& m : sa.Messages) {
    if (m.Msg == WM_KILLFOCUS) {
      EXPECT_EQ(static_cast<HWND>(m.WParam), b->Handle());
    }
  }
  for (auto& m : sb.Messages) {
    if (m.Msg == WM_SETFOCUS) {
      EXPECT_EQ(static_cast<HWND>(m.WParam), a->Handle());
    }
  }
  EXPECT_EQ(GetFocus(), b->Handle());
  EXPECT_EQ(f->ActiveControl(), b);
  EXPECT_EQ(Screen->ActiveControl(), b);
}

// Moves the focus to Target while it is told it loses the focus.
class TRedirect : public TProbe {
  DECLARE_CLASS(TRedirect, TProbe)
  DECLARE_MESSAGE_MAP
 public:
  explicit TRedirect(TComponent* AOwner) : TProbe(AOwner) {}
  TWinControl* Target = nullptr;

 private:
  void WMKillFocus(TMessage& Message) {
    InheritedMessage(Message);
    if (Target) {
      TWinControl* t = Target;
      Target = nullptr;
      ::SetFocus(t->Handle());
    }
  }
};
BEGIN_MESSAGE_MAP(TRedirect)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TRedirect, TProbe)

TEST_F(FocusTest, FocusChangeMadeWhileLosingTheFocusWins) {
  TForm* f = newForm();
  auto* a = Place<TRedirect>(f, 0, 0, 50, 20);
  TProbe* b = Place<TProbe>(f, 0, 30, 50, 20);
  TProbe* c = Place<TProbe>(f, 0, 60, 50, 20);
  show(f);
  a->SetFocus();
  a->Target = c;
  MessageSpy sb(b), sc(c);
  ::SetFocus(b->Handle());
  EXPECT_EQ(GetFocus(), c->Handle());
  EXPECT_TRUE(sb.Only({WM_SETFOCUS, WM_KILLFOCUS}).empty());
  EXPECT_EQ(sc.Only({WM_SETFOCUS}).size(), 1u);
  EXPECT_EQ(f->ActiveControl(), c);
}

TEST_F(FocusTest, ExitAndEnterRunUpAndDownTheParentChains) {
  TForm* f = newForm(400, 300);
  TBox* left = Place<TBox>(f, 0, 0, 190, 290);
  TBox* inner = Place<TBox>(left, 5, 5, 180, 100);
  TProbe* a = Place<TProbe>(inner, 5, 5, 50, 20);
  TBox* right = Place<TBox>(f, 200, 0, 190, 290);
  TProbe* b = Place<TProbe>(right, 5, 5, 50, 20);
  std::vector<std::string> trail;
  struct TLog : TObject {
    std::vector<std::string>* t;
    void Enter(TObject* s) { t->push_back("enter " + StringToUtf8(static_cast<TComponent*>(s)->Name())); }
    void Exit(TObject* s) { t->push_back("exit " + StringToUtf8(static_cast<TComponent*>(s)->Name())); }
  } log;
  log.t = &trail;
  const std::pair<TWinControl*, const char*> named[] = {{left, "left"}, {inner, "inner"}, {a, "a"}, {right, "right"}, {b, "b"}};
  for (auto& [c, n] : named) {
    c->SetName(Utf8ToString(n));
    c->OnEnter = TNotifyEvent(&log, &TLog::Enter);
    c->OnExit = TNotifyEvent(&log, &TLog::Exit);
  }
  show(f);
  a->SetFocus();
  EXPECT_EQ(trail, (std::vector<std::string>{"enter left", "enter inner", "enter a"}));
  trail.clear();
  b->SetFocus();
  EXPECT_EQ(trail, (std::vector<std::string>{"exit a", "exit inner", "exit left", "enter right", "enter b"}));
  EXPECT_EQ(f->ActiveControl(), b);
}

TEST_F(FocusTest, PostedDoneMessageArrivesAfterTheFocusChange) {
  // An editor that reports the end of its edit as a posted registered
  // message when it loses the focus: the notification is handled after
  // the new control has the focus and after its own OnEnter.
  static UINT doneMsg = RegisterWindowMessage(u"GridEditDone"s);
  class TEditor : public TProbe {
   public:
    explicit TEditor(TComponent* o) : TProbe(o) {}
    HWND Notify = 0;

   protected:
    void DoExit() override {
      TProbe::DoExit();
      PostMessageW(Notify, doneMsg, 3, 5);
    }
  };
  class TGrid : public TProbe {
   public:
    explicit TGrid(TComponent* o) : TProbe(o) {}
    std::vector<std::string>* Trail = nullptr;
    HWND FocusWhenDone = 0;

   protected:
    void WndProc(TMessage& m) override {
      if (m.Msg == doneMsg) {
        Trail->push_back("done " + std::to_string(m.WParam) + "," + std::to_string(m.LParam));
        FocusWhenDone = GetFocus();
      }
      TProbe::WndProc(m);
    }
  };
  TForm* f = newForm();
  auto* grid = Create<TGrid>(f);
  grid->SetBounds(0, 0, 100, 60);
  grid->SetParent(f);
  auto* editor = Create<TEditor>(f);
  editor->SetBounds(0, 70, 100, 20);
  editor->SetParent(f);
  auto* other = Place<TProbe>(f, 0, 100, 100, 20);
  std::vector<std::string> trail;
  grid->Trail = &trail;
  struct TLog : TObject {
    std::vector<std::string>* t;
    void Enter(TObject*) { t->push_back("enter other"); }
  } log;
  log.t = &trail;
  other->OnEnter = TNotifyEvent(&log, &TLog::Enter);
  show(f);
  editor->Notify = grid->Handle();
  editor->SetFocus();
  click(other);
  EXPECT_EQ(trail, (std::vector<std::string>{"enter other", "done 3,5"}));
  EXPECT_EQ(grid->FocusWhenDone, other->Handle());
}

TEST_F(FocusTest, DisabledOrHiddenControlsCannotTakeTheFocus) {
  TForm* f = newForm();
  TProbe* a = Place<TProbe>(f, 0, 0, 50, 20);
  TProbe* b = Place<TProbe>(f, 0, 30, 50, 20);
  show(f);
  a->SetFocus();
  b->SetEnabled(false);
  EXPECT_FALSE(b->CanFocus());
  EXPECT_THROW(b->SetFocus(), EInvalidOperation);
  EXPECT_EQ(GetFocus(), a->Handle());
  // Hiding the focused control moves the focus off it.
  a->SetVisible(false);
  EXPECT_NE(f->ActiveControl(), a);
}

}  // namespace

namespace {

TEST_F(FocusTest, ReactivatedFormGivesTheFocusBackToItsActiveControl) {
  TForm* a = newForm();
  Place<TProbe>(a, 10, 10, 50, 20);
  TProbe* a2 = Place<TProbe>(a, 10, 40, 50, 20);
  show(a);
  a2->SetFocus();
  TForm* b = newForm();
  b->SetLeft(400);
  TProbe* b1 = Place<TProbe>(b, 10, 10, 50, 20);
  show(b);
  EXPECT_EQ(GetFocus(), b1->Handle());
  EXPECT_EQ(Screen->ActiveForm(), b);
  EXPECT_EQ(Screen->ActiveControl(), b1);
  click(a);  // on the form itself, not on a control
  EXPECT_EQ(GetActiveWindow(), a->Handle());
  EXPECT_EQ(GetFocus(), a2->Handle());
  EXPECT_EQ(Screen->ActiveForm(), a);
  EXPECT_EQ(Screen->ActiveControl(), a2);
  EXPECT_EQ(b->ActiveControl(), b1);  // kept for its own return
  SetActiveWindow(b->Handle());
  EXPECT_EQ(GetFocus(), b1->Handle());
}

struct TMoveOn : TObject {
  TWinControl* next = nullptr;
  void Enter(TObject*) { next->SetFocus(); }
};

TEST_F(FocusTest, FocusMovedOnInsideOnEnterEndsAtTheNewControl) {
  TForm* f = newForm();
  TProbe* a = Place<TProbe>(f, 10, 10, 50, 20);
  TProbe* b = Place<TProbe>(f, 10, 40, 50, 20);
  TProbe* c = Place<TProbe>(f, 10, 70, 50, 20);
  show(f);
  a->SetFocus();
  TMoveOn move;
  move.next = c;
  b->OnEnter = TNotifyEvent(&move, &TMoveOn::Enter);
  b->SetFocus();
  EXPECT_EQ(GetFocus(), c->Handle());
  EXPECT_EQ(f->ActiveControl(), c);
  EXPECT_EQ(Screen->ActiveControl(), c);
}

}  // namespace

namespace {

TEST_F(FocusTest, DeletingAControlWithoutFreeLeavesNoActiveControlBehind) {
  // Plain delete skips BeforeDestruction: the destructors must still take
  // the control out of its form's focus bookkeeping, whether it has the
  // focus, was the form's choice while another form was active, or was
  // only named active on a form not shown yet.
  enum class Way { Focused, FormInactive, NotShown };
  for (Way way : {Way::Focused, Way::FormInactive, Way::NotShown}) {
    TForm* f = newForm();
    TBox* box = Place<TBox>(f, 10, 10, 150, 80);
    TProbe* other = Place<TProbe>(f, 10, 100, 50, 20);
    TForm* elsewhere = newForm();
    elsewhere->SetLeft(500);
    if (way != Way::NotShown) show(f);
    for (bool deleteBox : {false, true}) {
      // Owned by its container, as the parts a control makes for itself
      // are: the form hears nothing of it as an owner.
      auto* focus = Create<TProbe>(box);
      focus->SetBounds(5, 5, 50, 20);
      focus->SetParent(box);
      TWinControl* doomed = deleteBox ? static_cast<TWinControl*>(box) : focus;
      if (way == Way::NotShown) f->SetActiveControl(focus);
      else click(focus);
      ASSERT_EQ(f->ActiveControl(), focus);
      if (way == Way::FormInactive) show(elsewhere);
      delete doomed;
      EXPECT_EQ(f->ActiveControl(), nullptr) << static_cast<int>(way);
      EXPECT_NE(Screen->ActiveControl(), focus) << static_cast<int>(way);
      if (way == Way::FormInactive) {
        show(f);  // coming back, the form gives the focus to a live control
        EXPECT_NE(f->ActiveControl(), focus);
        EXPECT_TRUE(IsWindow(GetFocus()));
      }
      if (deleteBox) break;
      if (way != Way::NotShown) other->SetFocus();
      f->SetActiveControl(other);
    }
    show(f);
    other->SetFocus();
    EXPECT_EQ(GetFocus(), other->Handle());
    f->Free();
    elsewhere->Free();
  }
}

}  // namespace

namespace {

// Takes the focus back when told it loses it, and may then raise: what a
// data control does when the value it holds cannot be written.
class TRefuseExit : public TProbe {
  DECLARE_CLASS(TRefuseExit, TProbe)
  DECLARE_MESSAGE_MAP
 public:
  explicit TRefuseExit(TComponent* AOwner) : TProbe(AOwner) {}
  bool Refuse = false;
  bool Raise = false;

 private:
  void CMExit(TMessage& Message) {
    if (!Refuse) {
      InheritedMessage(Message);
      return;
    }
    SetFocus();
    if (Raise) throw Exception(u"值無法寫入");
  }
};
BEGIN_MESSAGE_MAP(TRefuseExit)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TRefuseExit, TProbe)

class FocusRefusalTest : public UiFixture {};

// Taken back with or without an error, the focus change ends on the
// control that took it back, the clicked one hears no CM_ENTER, and an
// error reaches the error box once.
TEST_F(FocusRefusalTest, AControlTakingTheFocusBackFromItsExitKeepsIt) {
  for (bool raise : {false, true}) {
    TForm* f = newForm();
    auto* a = Place<TRefuseExit>(f, 0, 0, 50, 20);
    TProbe* b = Place<TProbe>(f, 0, 30, 50, 20);
    show(f);
    a->SetFocus();
    a->Refuse = true;
    a->Raise = raise;
    {
      // The spy goes before the control it watches.
      MessageSpy sb(b);
      const std::size_t boxes = dialogLog().size();
      click(b);
      EXPECT_EQ(GetFocus(), a->Handle()) << raise;
      EXPECT_EQ(f->ActiveControl(), a) << raise;
      EXPECT_EQ(Screen->ActiveControl(), a) << raise;
      EXPECT_TRUE(sb.Only({CM_ENTER}).empty()) << raise;
      EXPECT_EQ(dialogLog().size() - boxes, raise ? 1u : 0u);
    }
    a->Refuse = false;
    click(b);
    EXPECT_EQ(GetFocus(), b->Handle()) << "a later change goes through";
    f->Free();
  }
}

}  // namespace
