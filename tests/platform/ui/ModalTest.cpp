// Modal loops and forms: ShowModal with a modal result, other windows
// disabled meanwhile, closing with its queries and actions, Release after
// pending messages, OnActivate after a message box, nested modal forms,
// the idle error naming the waiting window.
#include "UiTestControls.h"

namespace {

// A control that sets its form's modal result when clicked (as a button
// with a ModalResult does).
class TResultButton : public TProbe {
 public:
  explicit TResultButton(TComponent* o) : TProbe(o) {}
  TModalResult Result = mrOk;

 protected:
  void Click() override {
    TProbe::Click();
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(Result);
  }
};

struct TFormEvents : TObject {
  std::vector<std::string> log;
  bool allowClose = true;
  TCloseAction action = TCloseAction::caHide;
  void Activate(TObject*) { log.push_back("activate"); }
  void Deactivate(TObject*) { log.push_back("deactivate"); }
  void Show(TObject*) { log.push_back("show"); }
  void Hide(TObject*) { log.push_back("hide"); }
  void CloseQuery(TObject*, bool& can) {
    log.push_back("closequery");
    can = allowClose;
  }
  void Close(TObject*, TCloseAction& a) {
    log.push_back("close");
    a = action;
  }
  void Destroy(TObject*) { log.push_back("destroy"); }
  void Hook(TCustomForm* f) {
    f->OnActivate = TNotifyEvent(this, &TFormEvents::Activate);
    f->OnDeactivate = TNotifyEvent(this, &TFormEvents::Deactivate);
    f->OnShow = TNotifyEvent(this, &TFormEvents::Show);
    f->OnHide = TNotifyEvent(this, &TFormEvents::Hide);
    f->OnCloseQuery = TCloseQueryEvent(this, &TFormEvents::CloseQuery);
    f->OnClose = TCloseEvent(this, &TFormEvents::Close);
    f->OnDestroy = TNotifyEvent(this, &TFormEvents::Destroy);
  }
};

class ModalTest : public UiFixture {
 protected:
  TFormEvents ev;  // outlives the forms, which the fixture frees
};

TEST_F(ModalTest, ButtonWithAModalResultClosesAndOtherWindowsWereDisabled) {
  TForm* main = newForm();
  TProbe* mainCtl = Place<TProbe>(main, 10, 10, 50, 20);
  show(main);
  mainCtl->SetFocus();
  TForm* dlg = newForm(200, 100);
  auto* ok = Create<TResultButton>(dlg);
  ok->SetBounds(10, 10, 60, 25);
  ok->SetParent(dlg);
  bool mainDisabled = false, dlgActive = false;
  whenModal(dlg, {[&] {
    mainDisabled = !IsWindowEnabled(main->Handle());
    dlgActive = GetActiveWindow() == dlg->Handle();
    click(ok);
  }});
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_TRUE(mainDisabled);
  EXPECT_TRUE(dlgActive);
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_FALSE(dlg->Visible());
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  EXPECT_EQ(GetFocus(), mainCtl->Handle());  // the focus comes back
  EXPECT_THROW(({
                 dlg->Show();
                 dlg->ShowModal();
               }),
               EInvalidOperation);
}

TEST_F(ModalTest, CloseRunsTheQueryAndTheCloseActionDecides) {
  TForm* main = newForm();
  show(main);
  TForm* f = newForm();
  ev.Hook(f);
  show(f);
  ev.log.clear();
  ev.allowClose = false;
  f->Close();
  EXPECT_TRUE(f->Visible());
  ev.allowClose = true;
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(ev.log, (std::vector<std::string>{"closequery", "closequery", "close", "hide", "deactivate"}));
  // caFree frees the form once the messages waiting now are handled.
  show(f);
  ev.action = TCloseAction::caFree;
  ev.log.clear();
  HWND h = f->Handle();
  f->Close();
  EXPECT_TRUE(IsWindow(h));
  pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(ev.log.back(), "destroy");
}

TEST_F(ModalTest, OnActivateFiresAgainAfterAMessageBox) {
  TForm* main = newForm();
  ev.Hook(main);
  TProbe* p = Place<TProbe>(main, 10, 10, 50, 20);
  show(main);
  p->SetFocus();
  ev.log.clear();
  answerNext(IDNO);
  int r = Application->MessageBox(u"Delete record?", u"Confirm", MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(r, IDNO);
  EXPECT_EQ(ev.log, (std::vector<std::string>{"deactivate", "activate"}));
  EXPECT_EQ(GetFocus(), p->Handle());
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"Delete record?");
  EXPECT_TRUE(dialogLog()[0].Scripted);
  // Without a script the box takes its default button.
  EXPECT_EQ(Application->MessageBox(u"Save?", u"Q", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(Application->MessageBox(u"Go?", u"Q", MB_OKCANCEL), IDOK);
}

TEST_F(ModalTest, ModalFormsNestAndComeBackInOrder) {
  TForm* main = newForm();
  show(main);
  TForm* a = newForm(200, 100);
  TForm* b = newForm(150, 80);
  TModalResult inner = mrNone;
  ev.Hook(a);
  whenModal(a, {[&] { inner = b->ShowModal(); }, [&] { a->SetModalResult(mrCancel); }});
  whenModal(b, {[&] { b->SetModalResult(mrYes); }});
  EXPECT_EQ(a->ShowModal(), mrCancel);
  EXPECT_EQ(inner, mrYes);
  // a was activated when it came up and again when b went away.
  EXPECT_EQ(std::count(ev.log.begin(), ev.log.end(), "activate"), 2);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
}

TEST_F(ModalTest, IdleModalLoopWithNothingScriptedNamesTheWindow) {
  TForm* f = newForm();
  f->SetCaption(u"Search dialog");
  try {
    f->ShowModal();
    FAIL() << "the loop should not wait forever";
  } catch (const ui::EUiTestError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Search dialog"), std::string::npos) << what;
    EXPECT_NE(what.find("TForm"), std::string::npos) << what;
  }
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST_F(ModalTest, ApplicationRunEndsWhenTheMainFormCloses) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  EXPECT_EQ(Application->MainForm(), main);
  whenIdle({[&] { main->Close(); }});
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
