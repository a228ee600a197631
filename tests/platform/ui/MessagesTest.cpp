// Messages: dispatch by number through WindowProc, WndProc, handlers and
// the default handler; exception routing; the queue's order; registered
// messages; dead handles.
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Numbers from WM_USER up, which the classes below log in Trail; the lower system messages pass
// through unlogged.
constexpr UINT WM_PING = WM_USER + 1;
constexpr UINT WM_BOOM = WM_USER + 2;
constexpr UINT WM_UNHANDLED = WM_USER + 3;

class TBase : public TCustomControl {
  DECLARE_CLASS(TBase, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TBase(TComponent* AOwner) : TCustomControl(AOwner) {}
  std::vector<std::string> Trail;

 protected:
  // The last stop of the chain: logs "default" for user messages, then lets the base class handle
  // the message.
  void DefaultHandler(TMessage& Message) override {
    if (Message.Msg >= WM_USER) Trail.push_back("default");
    TCustomControl::DefaultHandler(Message);
  }
  // Logs, passes the message on with InheritedMessage (the trail shows "default" next), then sets
  // the result to 1.
  void WMPing(TMessage& Message) {
    Trail.push_back("base");
    InheritedMessage(Message);
    Message.Result = 1;
  }
};

class TDerived : public TBase {
  DECLARE_CLASS(TDerived, TBase)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDerived(TComponent* AOwner) : TBase(AOwner) {}

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= WM_USER) Trail.push_back("wndproc");
    TBase::WndProc(Message);
  }
  // Runs first for WM_PING because the derived map lists it; it passes on to TBase's handler, then
  // adds 10, so the result is 1 + 10 = 11.
  void WMPing(TMessage& Message) {
    Trail.push_back("derived");
    InheritedMessage(Message);
    Message.Result += 10;
  }
  // Throws out of a handler, so the tests can show how each call path treats the exception.
  void WMBoom(TMessage&) { throw Exception(u"boom"); }
};

BEGIN_MESSAGE_MAP(TBase)
  MESSAGE_HANDLER(WM_PING, WMPing)
END_MESSAGE_MAP
BEGIN_MESSAGE_MAP(TDerived)
  MESSAGE_HANDLER(WM_PING, WMPing)
  MESSAGE_HANDLER(WM_BOOM, WMBoom)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TBase, TCustomControl)
IMPLEMENT_CLASS(TDerived, TBase)

// Replaces a control's WindowProc and puts the old one back.
struct THook : TObject {
  TControl* c;
  TWndMethod saved;
  std::vector<std::string>* trail;
  // Keeps the current WindowProc and puts itself in front of it, so every message goes through
  // Proc first and then to the saved method.
  THook(TControl* ctl, std::vector<std::string>* t) : c(ctl), saved(ctl->WindowProc), trail(t) {
    c->WindowProc = TWndMethod(this, &THook::Proc);
  }
  void Proc(TMessage& m) {
    if (m.Msg >= WM_USER) trail->push_back("hook");
    saved(m);
  }
  // Puts the saved method back, so the hook lasts only as long as this object.
  ~THook() override { c->WindowProc = saved; }
};

class MessagesTest : public UiFixture {};

TEST_F(MessagesTest, DispatchRunsHookWndProcHandlersThenDefault) {
  TForm* f = newForm();
  auto* d = Place<TDerived>(f, 0, 0, 50, 50);
  struct Case {
    UINT msg;
    LRESULT result;
    std::vector<std::string> trail;
  };
  const Case cases[] = {
      {WM_PING, 11, {"wndproc", "derived", "base", "default"}},
      {WM_UNHANDLED, 0, {"wndproc", "default"}},
  };
  for (const auto& c : cases) {
    d->Trail.clear();
    EXPECT_EQ(d->Perform(c.msg, 0, 0), c.result) << c.msg;
    EXPECT_EQ(d->Trail, c.trail) << c.msg;
  }
  // A replaced WindowProc sees everything first and is taken out again.
  {
    THook hook(d, &d->Trail);
    d->Trail.clear();
    d->Perform(WM_PING, 0, 0);
    EXPECT_EQ(d->Trail.front(), "hook");
  }
  d->Trail.clear();
  d->Perform(WM_PING, 0, 0);
  // The hook went away at the end of its scope, so "wndproc" is first again.
  EXPECT_EQ(d->Trail.front(), "wndproc");
  // Through the window the same chain runs.
  d->Trail.clear();
  // Going through the window handle runs the same chain and gives the same result.
  EXPECT_EQ(SendMessageW(d->Handle(), WM_PING, 0, 0), 11);
  EXPECT_EQ(d->Trail, (std::vector<std::string>{"wndproc", "derived", "base", "default"}));
}

TEST_F(MessagesTest, PerformLetsExceptionsOutWindowPathsShowAnErrorBox) {
  TForm* f = newForm();
  auto* d = Place<TDerived>(f, 0, 0, 50, 50);
  show(f);
  // Perform passes the exception to the caller and shows nothing.
  EXPECT_THROW(d->Perform(WM_BOOM, 0, 0), Exception);
  EXPECT_TRUE(dialogLog().empty());

  // Through the window, the exception is caught and shown in an error box with a stop icon and a
  // full stop added to its text, and the call returns 0.
  EXPECT_EQ(SendMessageW(d->Handle(), WM_BOOM, 0, 0), 0);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"boom.");
  EXPECT_EQ(dialogLog()[0].Flags & MB_ICONMASK, MB_ICONSTOP);

  // A posted one fails in the loop, which goes on with the next message.
  PostMessageW(d->Handle(), WM_BOOM, 0, 0);
  PostMessageW(d->Handle(), WM_PING, 0, 0);
  d->Trail.clear();
  pump();
  EXPECT_EQ(dialogLog().size(), 2u);
  // The ping after the failing message still went through to its default handler.
  EXPECT_EQ(d->Trail.back(), "default");
}

TEST_F(MessagesTest, AbortIsSilentAndOnExceptionReplacesTheBox) {
  TForm* f = newForm();
  auto* d = Place<TDerived>(f, 0, 0, 50, 50);
  show(f);
  struct TAborter : TObject {
    void Proc(TMessage&) { Abort(); }
  } aborter;
  TWndMethod saved = d->WindowProc;
  d->WindowProc = TWndMethod(&aborter, &TAborter::Proc);
  // The exception Abort raises passes without any box.
  SendMessageW(d->Handle(), WM_PING, 0, 0);
  d->WindowProc = saved;
  EXPECT_TRUE(dialogLog().empty());

  struct TCatch : TObject {
    String seen;
    void Handler(TObject*, Exception* E) { seen = E->Message; }
  } c;
  Application->OnException = TExceptionEvent(&c, &TCatch::Handler);
  SendMessageW(d->Handle(), WM_BOOM, 0, 0);
  // With OnException set, the handler gets the exception instead of a box being shown; its message
  // is the raw text, with no full stop.
  EXPECT_EQ(c.seen, u"boom");
  EXPECT_TRUE(dialogLog().empty());
}

TEST_F(MessagesTest, QueueGivesPostedThenInputThenPaintThenTimers) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 0, 0, 50, 50);
  show(f);
  HWND h = p->Handle();
  SetTimer(h, 7, 10, nullptr);
  advance(0);
  headless().VirtualClock().Advance(20);  // the timer is due
  InvalidateRect(h, nullptr, FALSE);
  TPoint sp = p->ClientToScreen({5, 5});
  ui::TInputEvent e;
  e.What = ui::TInputEvent::Kind::MouseMove;
  e.Pos = sp;
  ui::EnqueueInput(e);
  PostMessageW(h, WM_PING, 1, 0);
  PostMessageW(h, WM_PING, 2, 0);
  std::vector<std::pair<UINT, WPARAM>> order;
  MSG m;
  while (PeekMessageW(&m, h, 0, 0, PM_REMOVE)) {
    order.emplace_back(m.message, m.wParam);
    DispatchMessageW(&m);
  }
  std::vector<UINT> kinds;
  for (auto& o : order) kinds.push_back(o.first);
  // Posted messages come first, in posting order, then input, then paint, then the due timer,
  // though they were queued in roughly the reverse order.
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_PING, WM_PING, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(order[0].second, 1u);
  EXPECT_EQ(order[1].second, 2u);
}

TEST_F(MessagesTest, QuitComesOnlyAfterThePostedMessages) {
  TForm* f = newForm();
  show(f);
  HWND h = f->Handle();
  PostMessageW(h, WM_PING, 1, 0);
  PostQuitMessage(3);
  PostMessageW(h, WM_PING, 2, 0);
  MSG m;
  std::vector<WPARAM> got;
  // GetMessageW returns false on WM_QUIT and leaves that message in m.
  while (GetMessageW(&m, 0, 0, 0)) {
    if (m.message == WM_PING) got.push_back(m.wParam);
  }
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  // The quit was posted between the two pings, yet it comes after both.
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
}

TEST_F(MessagesTest, RegisteredMessagesShareANumberPerName) {
  UINT a = RegisterWindowMessage(u"GridEditDone"s);
  UINT b = RegisterWindowMessage(u"grideditdone"s);
  UINT c = RegisterWindowMessage(u"DTPShiftFocus"s);
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  // Names are compared without regard to case, so both get one number; a different name gets a
  // different number.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // An empty name gets 0.
  EXPECT_EQ(RegisterWindowMessage(String()), 0u);
}

TEST_F(MessagesTest, DeadHandlesFailCleanlyAndAreNeverReused) {
  WNDCLASSW wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"TestPlainWindow";
  RegisterClassW(&wc);
  HWND a = CreateWindowExW(0, u"TestPlainWindow", u"a", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(a);
  SetTimer(a, 1, 10, nullptr);
  PostMessageW(a, WM_PING, 0, 0);
  EXPECT_TRUE(DestroyWindow(a));
  HWND b = CreateWindowExW(0, u"TestPlainWindow", u"b", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // b does not reuse a's handle, so a stays dead rather than naming b.
  EXPECT_NE(a, b);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(PostMessageW(a, WM_PING, 0, 0));
  EXPECT_EQ(SendMessageW(a, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(SetWindowPos(a, 0, 1, 1, 1, 1, 0));
  EXPECT_FALSE(KillTimer(a, 1));  // the timer died with it
  EXPECT_FALSE(DestroyWindow(a));
  RECT r;
  EXPECT_FALSE(GetWindowRect(a, &r));
  MSG m;
  bool sawDead = false;
  while (PeekMessageW(&m, 0, 0, 0, PM_REMOVE)) sawDead = sawDead || m.hwnd == a;
  // The WM_PING posted to a was dropped along with the window.
  EXPECT_FALSE(sawDead);
  DestroyWindow(b);
}

TEST_F(MessagesTest, FreedControlLosesTimersCaptureFocusAndMessages) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 0, 0, 50, 50);
  show(f);
  p->SetFocus();
  HWND h = p->Handle();
  SetTimer(h, 3, 50, nullptr);
  SetCapture(h);
  PostMessageW(h, WM_PING, 0, 0);
  p->Free();
  EXPECT_FALSE(IsWindow(h));
  // Freeing the control releases the capture and the focus.
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_NE(GetFocus(), h);
  // The only timer was p's, so none is left.
  EXPECT_FALSE(ui::NextTimerDeadline().has_value());
  advance(100);  // nothing left to deliver to it
}


// A text set on a multi-line edit (which tells of text set from code
// itself) without a window tells of its change once, also when a handler
// of that change makes the window: no second change with the text the
// handler left.
TEST_F(MessagesTest, ATextSetWithoutAWindowTellsOfItsChangeOnceEvenWhenTheWindowIsMadeMeanwhile) {
  TForm* form = newForm();
  auto* edit = new TMemo(form);
  edit->SetParent(form);
  ASSERT_FALSE(edit->HandleAllocated());
  struct TProbe : TObject {
    TMemo* Edit = nullptr;
    std::vector<std::string> Seen;
    bool Remade = false;
    void Changed(TObject*) {
      Seen.push_back(StringToUtf8(Edit->Text()));
      if (!Remade) {
        // Remade makes sure only the first change creates the window and sets the new text.
        Remade = true;
        Edit->HandleNeeded();
        Edit->SetText(u"short");
      }
    }
  } probe;
  probe.Edit = edit;
  std::vector<std::string>& seen = probe.Seen;
  edit->OnChange = TNotifyEvent(&probe, &TProbe::Changed);
  edit->SetText(u"long text");
  EXPECT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(StringToUtf8(edit->Text()), "short");
  // Two changes: the text that was set, then the text the handler set; "long text" is not reported
  // again once the window exists.
  EXPECT_EQ(seen, (std::vector<std::string>{"long text", "short"}));
  // With a window: one change per text.
  seen.clear();
  edit->SetText(u"next");
  EXPECT_EQ(seen, std::vector<std::string>{"next"});
  // probe lives on the stack while the memo belongs to the form, so clearing the handler keeps
  // later changes away from it.
  edit->OnChange = nullptr;
}

}  // namespace
