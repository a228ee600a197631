// The find and replace dialogs driven as windows: each button's flag and
// event, Enter and Escape, closing however it happens, the hide and
// disable options, the dialog kept above its owner and brought forward,
// its place, Chinese typed through the input method, scripted answers and
// the texts in both languages.
#include <cstdlib>
#include <string>

#include "MenuTestSupport.h"
#include "platform/core/PlatformTexts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Any sender that is not a TReplaceDialog is labelled "find". The label starts every log entry, so
// one log can hold both dialogs' events.
std::string Name(TObject* d) { return DynCast<TReplaceDialog>(d) ? "replace" : "find"; }
// The action flags an event saw.
std::string Flags(TObject* sender) {
  // The letters always come in the order N, R, A. An options set holding both frFindNext and
  // frReplace therefore gives "NR".
  auto* d = DynCast<TFindDialog>(sender);
  std::string s;
  if (d->Options().Contains(frFindNext)) s += "N";
  if (d->Options().Contains(frReplace)) s += "R";
  if (d->Options().Contains(frReplaceAll)) s += "A";
  return s;
}

// The dialogs' events as they come, with the texts and options each saw.
class TFindEvents : public TObject {
 public:
  // One string per event, in the order they fired, such as "replace Replace A". Tests compare the
  // whole vector against what they expect.
  std::vector<std::string> Log;
  // These keep only the last Find or Replace event's values. A find dialog's event leaves
  // ReplaceText as it was.
  String FindText, ReplaceText;
  TFindOptions Options;
  // Find and Replace go through Record, which also takes the texts and options. Close only logs,
  // so after a close the texts still hold what the last search event saw.
  void Find(TObject* d) { Record(d, " Find " + Flags(d)); }
  void Replace(TObject* d) { Record(d, " Replace " + Flags(d)); }
  void Close(TObject* d) { Log.push_back(Name(d) + " Close"); }

 private:
  // The snapshot is taken inside the handler. That lets a test prove the edits and check boxes
  // were read into the dialog before the event fired, not after.
  void Record(TObject* sender, const std::string& what) {
    auto* d = DynCast<TFindDialog>(sender);
    Log.push_back(Name(d) + what);
    FindText = d->FindText();
    if (auto* r = DynCast<TReplaceDialog>(d)) ReplaceText = r->ReplaceText();
    Options = d->Options();
  }
};

// Both dialogs are owned by the fixture's form, and every one of their events lands in seen.
class FindDialogsTest : public FormFixture {
 public:
  TFindDialog* find = nullptr;
  TReplaceDialog* replace = nullptr;
  TFindEvents seen;
  // This aliases seen.Log, so tests clear and compare the log directly.
  std::vector<std::string>& events = seen.Log;

  // The handlers are wired once here and stay for the whole test.
  void SetUp() override {
    FormFixture::SetUp();
    RegisterUiClasses();
    find = new TFindDialog(form);
    replace = new TReplaceDialog(form);
    // The replace dialog is cast to its base so one loop gives it OnFind and OnClose too. Only the
    // replace dialog gets OnReplace.
    for (TFindDialog* d : {find, static_cast<TFindDialog*>(replace)}) {
      d->OnFind = TNotifyEvent(&seen, &TFindEvents::Find);
      d->OnClose = TNotifyEvent(&seen, &TFindEvents::Close);
    }
    replace->OnReplace = TNotifyEvent(&seen, &TFindEvents::Replace);
  }
  void TearDown() override {
    // TextsFollowTheProgramsLanguage switches the language. Resetting it here keeps that choice
    // from leaking into later tests.
    SelectPlatformLanguage(TPlatformLanguage::English);
    FormFixture::TearDown();
  }
  template <class T>
  T* part(TFindDialog* d, const char16_t* name) {
    // The lookup goes through the dialog's current form by component name. A missing form or
    // control records a failure with the name and returns nullptr.
    EXPECT_NE(d->Form(), nullptr);
    auto* c = d->Form() ? dynamic_cast<T*>(d->Form()->FindComponent(name)) : nullptr;
    EXPECT_NE(c, nullptr) << StringToUtf8(name);
    return c;
  }
  void open(TFindDialog* d) {
    // Execute must succeed. pump then lets the window messages settle, so the dialog is up and
    // focused before anything is pressed.
    EXPECT_TRUE(d->Execute());
    pump();
  }
  // With FERROWICK_SHOT_DIR set, the dialog as a PNG there.
  void shoot(TFindDialog* d, const std::string& name) {
    // Without the environment variable, shoot does nothing.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(d->Form(), Utf8ToString(std::string(dir) + "/" + name + ".png")));
    }
  }
};

TEST_F(FindDialogsTest, EachButtonSetsItsOwnFlagAndFiresItsEvent) {
  struct TCase {
    const char* what;
    bool replaceDialog;
    std::function<void(FindDialogsTest&, TFindDialog*)> press;
    std::string event;
  };
  auto clickPart = [](const char16_t* name) {
    return [name](FindDialogsTest& t, TFindDialog* d) { t.click(t.part<TButton>(d, name)); };
  };
  // The event column is the dialog label, the event name and the flags left after the press. Enter
  // in either edit counts as Find Next.
  const TCase cases[] = {
      {"Find Next", false, clickPart(u"FindNextButton"), "find Find N"},
      {"Enter in the edit", false, [](FindDialogsTest& t, TFindDialog*) { t.key(VK_RETURN); }, "find Find N"},
      {"the replace dialog's Find Next", true, clickPart(u"FindNextButton"), "replace Find N"},
      {"Replace", true, clickPart(u"ReplaceButton"), "replace Replace R"},
      {"Replace All", true, clickPart(u"ReplaceAllButton"), "replace Replace A"},
      {"Enter in the replacement's edit", true,
       [](FindDialogsTest& t, TFindDialog* d) {
         t.click(t.part<TEdit>(d, u"ReplaceEdit"));
         t.key(VK_RETURN);
       },
       "replace Find N"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFindDialog* d = c.replaceDialog ? replace : find;
    // A flag left from an earlier press is cleared by the next one.
    d->SetOptions(TFindOptions{frDown, frReplaceAll, frFindNext, frReplace});
    d->SetFindText(u"客戶");
    open(d);
    // The log is cleared after opening, so only the press's own events are compared.
    events.clear();
    c.press(*this, d);
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    EXPECT_EQ(d->FindText(), u"客戶");
    EXPECT_NE(d->Form(), nullptr) << "the dialog stays up";
    // This close fires OnClose, but the next round clears the log before pressing.
    d->CloseDialog();
    pump();
  }
}

TEST_F(FindDialogsTest, TextsAndCheckBoxesAreReadBackBeforeTheEvent) {
  replace->SetOptions(TFindOptions{frDown});
  open(replace);
  // Typing lands in the find edit, which has the focus when the dialog opens.
  type(u"abc");
  click(part<TCheckBox>(replace, u"MatchCaseCheck"));
  click(part<TEdit>(replace, u"ReplaceEdit"));
  type(u"xyz");
  click(part<TButton>(replace, u"ReplaceAllButton"));
  EXPECT_EQ(seen.FindText, u"abc");
  EXPECT_EQ(seen.ReplaceText, u"xyz");
  EXPECT_TRUE(seen.Options.Contains(frMatchCase));
  EXPECT_FALSE(seen.Options.Contains(frWholeWord));
  // The direction check is still made because frDown was given in advance.
  EXPECT_TRUE(seen.Options.Contains(frDown)) << "the replace dialog has no direction: frDown stays as given";

  find->SetOptions(TFindOptions{frDown, frWholeWord});
  find->SetFindText(u"x");
  open(find);
  // Choosing Up clears frDown. The whole-word click turns off the flag that was given in advance.
  click(part<TRadioButton>(find, u"UpRadio"));
  click(part<TCheckBox>(find, u"WholeWordCheck"));
  click(part<TButton>(find, u"FindNextButton"));
  EXPECT_FALSE(find->Options().Contains(frDown));
  EXPECT_FALSE(find->Options().Contains(frWholeWord));
}

TEST_F(FindDialogsTest, CancelEscapeTheCloseBoxAndCloseDialogCloseItWithOnClose) {
  struct TCase {
    const char* how;
    std::function<void(FindDialogsTest&, TFindDialog*)> close;
  };
  const TCase cases[] = {
      {"Cancel", [](FindDialogsTest& t, TFindDialog* d) { t.click(t.part<TButton>(d, u"CancelButton")); }},
      {"Escape", [](FindDialogsTest& t, TFindDialog*) { t.key(VK_ESCAPE); }},
      {"the title bar's close",
       [](FindDialogsTest&, TFindDialog* d) { SendMessageW(d->Form()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"CloseDialog", [](FindDialogsTest&, TFindDialog* d) { d->CloseDialog(); }},
  };
  // Both dialogs are closed in each of the four ways, which makes eight rounds.
  for (TFindDialog* d : {find, static_cast<TFindDialog*>(replace)})
    for (const TCase& c : cases) {
      SCOPED_TRACE(Name(d) + " by " + c.how);
      open(d);
      // The handle is kept because Form() is null once the dialog closes. IsWindow then shows the
      // window itself was destroyed.
      HWND wnd = d->Form()->Handle();
      events.clear();
      c.close(*this, d);
      pump();
      EXPECT_EQ(events, std::vector<std::string>{Name(d) + " Close"});
      EXPECT_EQ(d->Form(), nullptr);
      EXPECT_FALSE(IsWindow(wnd));
      // A second close on a dialog that is not up must add nothing, so the log stays at its one
      // entry.
      d->CloseDialog();  // nothing more when it is not up
      EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(FindDialogsTest, ExecuteBringsTheDialogForwardAndItStaysAboveItsOwner) {
  find->SetFindText(u"first");
  open(find);
  TForm* dialog = find->Form();
  // The dialog window is owned by the fixture's form, which keeps it above that form.
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), form->Handle());
  type(u"typed");
  // Focus goes back to the owner so the dialog is no longer active. The second Execute then has to
  // reactivate it.
  form->SetFocus();
  pump();
  EXPECT_NE(GetActiveWindow(), dialog->Handle());
  open(find);
  EXPECT_EQ(find->Form(), dialog) << "one dialog, brought forward";
  EXPECT_EQ(GetActiveWindow(), dialog->Handle());
  EXPECT_EQ(part<TEdit>(find, u"FindEdit")->Text(), u"typed");
  // All five characters of "typed" are selected.
  EXPECT_EQ(part<TEdit>(find, u"FindEdit")->SelLength(), 5) << "the text selected, ready to be typed over";
}

TEST_F(FindDialogsTest, HideAndDisableOptionsActOnTheirControls) {
  struct TCase {
    TFindOption option;
    const char16_t* control;
    bool visible, enabled;
  };
  const TCase cases[] = {
      {frHideMatchCase, u"MatchCaseCheck", false, true},  {frDisableMatchCase, u"MatchCaseCheck", true, false},
      {frHideWholeWord, u"WholeWordCheck", false, true},  {frDisableWholeWord, u"WholeWordCheck", true, false},
      {frHideUpDown, u"DirectionGroup", false, true},     {frDisableUpDown, u"DirectionGroup", true, false},
      {frDisableUpDown, u"UpRadio", true, false},         {frShowHelp, u"HelpButton", true, true},
      {frDown, u"HelpButton", false, true},  // without frShowHelp there is no Help button
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.control));
    // Each case sets only its one option, so the checked control shows that option's effect alone.
    find->SetOptions(TFindOptions{c.option});
    open(find);
    auto* control = part<TControl>(find, c.control);
    EXPECT_EQ(control->Visible(), c.visible);
    EXPECT_EQ(control->Enabled(), c.enabled);
    find->CloseDialog();
    pump();
  }
  // The set flags show in the controls: checks and the direction.
  find->SetOptions(TFindOptions{frMatchCase, frWholeWord});
  open(find);
  EXPECT_TRUE(part<TCheckBox>(find, u"MatchCaseCheck")->Checked());
  EXPECT_TRUE(part<TCheckBox>(find, u"WholeWordCheck")->Checked());
  EXPECT_TRUE(part<TRadioButton>(find, u"UpRadio")->Checked());
}

// With an empty find text, all three search buttons start disabled. One typed character enables
// them.
TEST_F(FindDialogsTest, ButtonsThatSearchWaitForAText) {
  open(replace);
  for (const char16_t* b : {u"FindNextButton", u"ReplaceButton", u"ReplaceAllButton"})
    EXPECT_FALSE(part<TButton>(replace, b)->Enabled()) << StringToUtf8(b);
  key(VK_RETURN);
  EXPECT_TRUE(events.empty()) << "Enter with nothing to find does nothing";
  type(u"a");
  for (const char16_t* b : {u"FindNextButton", u"ReplaceButton", u"ReplaceAllButton"})
    EXPECT_TRUE(part<TButton>(replace, b)->Enabled()) << StringToUtf8(b);
}

TEST_F(FindDialogsTest, ChineseFromTheInputMethodLandsInBothEdits) {
  open(replace);
  // The committed text goes to the find edit, and Tab then moves to the replacement's edit.
  imeCommit(u"客戶資料");
  key(VK_TAB);
  imeCommit(u"廠商");
  click(part<TButton>(replace, u"ReplaceButton"));
  EXPECT_EQ(replace->FindText(), u"客戶資料");
  EXPECT_EQ(replace->ReplaceText(), u"廠商");
}

TEST_F(FindDialogsTest, LeftAndTopPlaceTheDialogAndFollowIt) {
  find->SetLeft(120);
  find->SetTop(80);
  open(find);
  EXPECT_EQ(find->Form()->Left(), 120);
  EXPECT_EQ(find->Form()->Top(), 80);
  // Moved by the user (or the program) while up: Left and Top follow, and
  // the next showing comes back there.
  SetWindowPos(find->Form()->Handle(), 0, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();
  EXPECT_EQ(find->Left(), 200);
  EXPECT_EQ(find->Top(), 150);
  find->CloseDialog();
  pump();
  EXPECT_EQ(find->Left(), 200);
  open(find);
  EXPECT_EQ(find->Form()->Left(), 200);
  EXPECT_EQ(find->Form()->Top(), 150);
  // Unplaced (-1), it is centred over the form it belongs to.
  replace->SetLeft(-1);
  replace->SetTop(-1);
  open(replace);
  TForm* r = replace->Form();
  EXPECT_NEAR(r->Left() + r->Width() / 2, form->Left() + form->Width() / 2, 1);
  EXPECT_NEAR(r->Top() + r->Height() / 2, form->Top() + form->Height() / 2, 1);
}

TEST_F(FindDialogsTest, ScriptedAnswersPressTheirButtonAndAreLogged) {
  struct TCase {
    bool replaceDialog;
    Integer result;
    const char16_t* value;
    std::vector<std::string> events;
    String findText, replaceText;
  };
  // Value takes "Key=value" pairs separated by ";". mrCancel fires only OnClose, so the find text
  // keeps "keep".
  const TCase cases[] = {
      {false, mrOk, u"FindText=客戶", {"find Find N"}, u"客戶", u""},
      {true, mrYes, u"FindText=舊;ReplaceText=新", {"replace Replace R"}, u"舊", u"新"},
      {true, mrAll, u"FindText=a;ReplaceText=b", {"replace Replace A"}, u"a", u"b"},
      {false, mrCancel, u"", {"find Close"}, u"keep", u""},
  };
  for (const TCase& c : cases) {
    TFindDialog* d = c.replaceDialog ? replace : find;
    SCOPED_TRACE(Name(d) + " " + std::to_string(c.result));
    // The find text is reset each round, and every record's Text must read "keep".
    d->SetFindText(u"keep");
    // The replacement text is cleared so an earlier case's value cannot satisfy this one.
    replace->SetReplaceText(String());
    answerNext(c.result, c.replaceDialog ? u"ReplaceDialog" : u"FindDialog", c.value);
    events.clear();
    open(d);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(d->FindText(), c.findText);
    if (c.replaceDialog) {
      EXPECT_EQ(replace->ReplaceText(), c.replaceText);
    }
    // The log's last record belongs to the Execute just made.
    const ui::TDialogRecord& rec = dialogLog().back();
    EXPECT_EQ(rec.Kind, c.replaceDialog ? u"ReplaceDialog" : u"FindDialog");
    EXPECT_TRUE(rec.Scripted);
    EXPECT_EQ(rec.Result, c.result);
    EXPECT_EQ(rec.Text, u"keep");
    // Whatever the answer left open is closed before the next case. A close on a dialog that is
    // not up fires nothing.
    d->CloseDialog();
    pump();
  }
  // Unscripted, the dialog is shown and logged, and waits for the user.
  events.clear();
  // With no answer queued, the window is shown and waits: no event fires, and the record is
  // unscripted with the English caption.
  open(find);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(dialogLog().back().Scripted);
  EXPECT_EQ(dialogLog().back().Caption, u"Find");
}

TEST_F(FindDialogsTest, TextsFollowTheProgramsLanguage) {
  struct TCase {
    TPlatformLanguage language;
    const char16_t *findCaption, *replaceCaption, *findNext, *replaceAll, *matchCase, *cancel;
  };
  const TCase cases[] = {
      {TPlatformLanguage::English, u"Find", u"Replace", u"&Find Next", u"Replace &All", u"Match &case", u"Cancel"},
      {TPlatformLanguage::TraditionalChinese, u"尋找", u"取代", u"找下一個(&F)", u"全部取代(&A)", u"大小寫須相符(&C)",
       u"取消"},
  };
  for (const TCase& c : cases) {
    // The language is selected before opening, so both forms build their texts in it. "&" marks
    // the access key, written as "(&F)" after the Chinese words.
    SelectPlatformLanguage(c.language);
    open(find);
    open(replace);
    EXPECT_EQ(find->Form()->Caption(), c.findCaption);
    EXPECT_EQ(replace->Form()->Caption(), c.replaceCaption);
    EXPECT_EQ(part<TButton>(find, u"FindNextButton")->Caption(), c.findNext);
    EXPECT_EQ(part<TButton>(replace, u"ReplaceAllButton")->Caption(), c.replaceAll);
    EXPECT_EQ(part<TCheckBox>(replace, u"MatchCaseCheck")->Caption(), c.matchCase);
    EXPECT_EQ(part<TButton>(find, u"CancelButton")->Caption(), c.cancel);
    const std::string lang = c.language == TPlatformLanguage::English ? "en" : "zh";
    shoot(find, "find-dialog-headless-" + lang);
    shoot(replace, "replace-dialog-headless-" + lang);
    // Closing both makes the next language's round create new forms rather than bring these
    // forward.
    find->CloseDialog();
    replace->CloseDialog();
    pump();
  }
}

TEST_F(FindDialogsTest, FreeingTheDialogTakesItsWindowDown) {
  open(find);
  HWND wnd = find->Form()->Handle();
  events.clear();
  // The dialog is freed while its window is up. The window must go too, and no OnClose may fire.
  find->Free();
  // The member no longer points at the freed dialog.
  find = nullptr;
  pump();
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_TRUE(events.empty()) << "no event reaches a dialog being freed";
}

}  // namespace
