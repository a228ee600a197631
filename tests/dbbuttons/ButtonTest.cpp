// The data-aware speed buttons: enabling by the data set's state, the
// actions with their question and events, the repeat of a held button,
// the menu item, and what happens when things go away or go wrong.
#include <gtest/gtest.h>

#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/Filer.h"
#include "platform/ui/Menus.h"
#include "tests/dbbuttons/ButtonFixture.h"

namespace {

using T = TDBButtonType;

// Each test gets a new form holding a client data set of the five codes A to E, positioned on A,
// with the data source over it; the buttons are made per test through button().
class ButtonTest : public ButtonFixture {};

// ---- Enabling -------------------------------------------------------------------

TEST_F(ButtonTest, EnabledByTheDataSetsState) {
  // The position of each type here is the index of its letter in every case's enabled string, so
  // adding a type means adding a letter to each string below.
  const T types[] = {T::nbFirst, T::nbPrior, T::nbNext, T::nbLast, T::nbInsert, T::nbAppend,
                     T::nbDelete, T::nbEdit, T::nbPost, T::nbCancel, T::nbRefresh};
  struct Case {
    const char* state;
    std::function<void()> arrange;
    // One letter per type in the order above: 'y' enabled, '.' disabled.
    const char* enabled;
  };
  // Reading "first record" as an example: First and Prior are off at the first record, Next
  // through Edit are on, Post and Cancel are off while browsing, and Refresh is on; "closed" turns
  // every button off.
  const Case cases[] = {
      {"first record", [&] { cds->First(); }, "..yyyyyy..y"},
      {"middle record", [&] { cds->First(); cds->Next(); }, "yyyyyyyy..y"},
      {"last record", [&] { cds->Last(); }, "yy..yyyy..y"},
      {"editing", [&] { cds->SetRecNo(3); cds->Edit(); }, "........yy."},
      {"inserting", [&] { cds->Insert(); }, "........yy."},
      {"read-only", [&] { cds->Close(); cds->SetReadOnly(true); cds->Open(); cds->Next(); }, "yyyy......y"},
      {"empty", [&] { cds->EmptyDataSet(); }, "....yy....y"},
      {"closed", [&] { cds->Close(); }, "..........."},
  };
  // Each case runs on its own fixture because a case may close, empty or make the data set
  // read-only, which would carry over into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The first pass tears down the fixture gtest set up; the last case's fixture is torn down by
    // gtest after the test.
    TearDown();
    SetUp();
    std::vector<TDBSpeedButton*> buttons;
    // The buttons exist before arrange runs, so the expected states are reached through the data
    // set's own events rather than only at creation.
    for (T t : types) buttons.push_back(button(t));
    c.arrange();
    // Index i ties a button to its type and to its letter; on failure the message names the type.
    for (std::size_t i = 0; i < buttons.size(); ++i)
      EXPECT_EQ(buttons[i]->Enabled(), c.enabled[i] == 'y')
          << StringToUtf8(GetEnumName(TypeInfo<T>(), static_cast<Integer>(types[i])));
  }
}

TEST_F(ButtonTest, OnlyAnEmptySetCountsAsEmpty) {
  // A single record that has been walked past at either end is still there
  // to edit and delete.
  cds->EmptyDataSet();
  // The set now holds exactly one record, A.
  cds->AppendRecord({Variant(String(u"A"))});
  auto* del = button(T::nbDelete);
  auto* edit = button(T::nbEdit, 40);
  // Called through a local: GCC 12's vptr check miscompiles a member
  // function pointer call on a data member (it checks a wrong address).
  TDataSet* set = cds;
  // On a single record each of Next, Prior and Last reaches an end of the set, and the checks
  // inside show that reaching an end does not disable Delete or Edit.
  for (auto move : {&TDataSet::Next, &TDataSet::Prior, &TDataSet::Last}) {
    (set->*move)();
    EXPECT_TRUE(del->Enabled());
    EXPECT_TRUE(edit->Enabled());
  }
  // Deleting the only record leaves the set really empty, so Delete goes off; appending B turns it
  // back on.
  cds->Delete();
  EXPECT_FALSE(del->Enabled());
  cds->AppendRecord({Variant(String(u"B"))});
  EXPECT_TRUE(del->Enabled());
}

TEST_F(ButtonTest, AProgramsDisablingHoldsUntilItEnablesAgain) {
  // Starting on B, the second record, so Next is enabled before the program disables it.
  cds->Next();
  auto* next = button(T::nbNext);
  ASSERT_TRUE(next->Enabled());
  // SetEnabled(false) is held as RuntimeEnabled being false, as the next line checks.
  next->SetEnabled(false);
  EXPECT_FALSE(next->RuntimeEnabled());
  // First then Next lands on B, where the data set alone would enable the button.
  cds->First();
  cds->Next();
  EXPECT_FALSE(next->Enabled()) << "the data set's moves do not enable it";
  next->SetEnabled(true);
  EXPECT_TRUE(next->Enabled());
  // Once the program enables it again, Last turns it off and First back on, as the data set's
  // position dictates.
  cds->Last();
  EXPECT_FALSE(next->Enabled()) << "the data set decides again";
  cds->First();
  EXPECT_TRUE(next->Enabled());

  // Changing the type clears the program's disabling too.
  next->SetEnabled(false);
  // The button still has RuntimeEnabled false here; the type change alone clears it.
  next->SetDataButtonType(T::nbLast);
  EXPECT_TRUE(next->RuntimeEnabled());
  EXPECT_TRUE(next->Enabled());
}

TEST_F(ButtonTest, OnEnabledChangedAndTheReasonsInForce) {
  auto* first = button(T::nbFirst);
  int changes = 0;
  hooks.enabledChanged = [&] { ++changes; };
  first->OnEnabledChanged = TNotifyEvent(&hooks, &ButtonHooks::EnabledChanged);
  // The set stands on A, so First starts disabled and the first Next is a real change.
  ASSERT_FALSE(first->Enabled());
  cds->Next();
  EXPECT_TRUE(first->Enabled());
  // B to C keeps First enabled, so the count stays at one.
  cds->Next();
  EXPECT_EQ(changes, 1) << "a move that changes nothing fires nothing";
  cds->First();
  EXPECT_EQ(changes, 2);
  // Reasons of one's own replace the defaults of the type.
  first->SetDisableReasons({TDBBDisableReason::drEmpty});
  EXPECT_TRUE(first->Enabled());
  // ...until the type is set again.
  first->SetDataButtonType(T::nbLast);
  // Setting a type again brings back that type's default reasons, so on A the button is off once
  // more.
  first->SetDataButtonType(T::nbFirst);
  EXPECT_FALSE(first->Enabled());
}

// ---- Hints ---------------------------------------------------------------------------

TEST_F(ButtonTest, DefaultHintsFollowTheTypeHandTypedOnesStay) {
  auto* b = button(T::nbFirst);
  // New buttons start with US English default hints.
  EXPECT_EQ(b->Hint(), u"First");
  b->SetDataButtonType(T::nbPost);
  EXPECT_EQ(b->Hint(), u"Save");
  b->SetLanguage(TDBButtonLanguage::blChinese);
  b->SetDataButtonType(T::nbCancel);
  EXPECT_EQ(b->Hint(), u"Save") << "'Save' is not a Chinese default hint: it counts as typed by hand";
  // "還原" is replaced on the next type change, so the test counts it among the Chinese default
  // hints, unlike "Save" above.
  b->SetHint(u"還原");
  b->SetDataButtonType(T::nbRefresh);
  EXPECT_EQ(b->Hint(), u"更新");
  // A hint that matches no default survives the change to Next.
  b->SetHint(u"Reload the list");
  b->SetDataButtonType(T::nbNext);
  EXPECT_EQ(b->Hint(), u"Reload the list");

  // New buttons take the unit's default language.
  DBButtonDefaultLanguage = TDBButtonLanguage::blGerman;
  auto* german = button(T::nbDelete, 40);
  DBButtonDefaultLanguage = TDBButtonLanguage::blUSEnglish;
  EXPECT_EQ(german->Hint(), u"Löschen");
}

// ---- Actions ---------------------------------------------------------------------------

TEST_F(ButtonTest, ClicksPerformTheirActions) {
  struct Case {
    T type;
    std::function<void()> arrange;
    std::function<void()> check;
  };
  // Every case starts on A; Prior from E lands on D, Insert from B and then Cancel returns to B,
  // and Refresh on the fourth record stays on D.
  const Case cases[] = {
      {T::nbLast, [] {}, [&] { EXPECT_EQ(current(), u"E"); }},
      {T::nbNext, [] {}, [&] { EXPECT_EQ(current(), u"B"); }},
      {T::nbPrior, [&] { cds->Last(); }, [&] { EXPECT_EQ(current(), u"D"); }},
      {T::nbFirst, [&] { cds->Last(); }, [&] { EXPECT_EQ(current(), u"A"); }},
      {T::nbEdit, [] {}, [&] { EXPECT_EQ(cds->State(), TDataSetState::dsEdit); }},
      {T::nbInsert, [&] { cds->Next(); },
       [&] {
         EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
         cds->Cancel();
         EXPECT_EQ(current(), u"B");
       }},
      {T::nbAppend, [] {}, [&] { EXPECT_EQ(cds->State(), TDataSetState::dsInsert); }},
      {T::nbPost, [&] { cds->Edit(); cds->FieldByName(u"CODE")->SetAsString(u"Z"); },
       [&] {
         EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
         EXPECT_EQ(current(), u"Z");
       }},
      {T::nbCancel, [&] { cds->Edit(); cds->FieldByName(u"CODE")->SetAsString(u"Z"); },
       [&] { EXPECT_EQ(current(), u"A"); }},
      {T::nbRefresh, [&] { cds->SetRecNo(4); }, [&] { EXPECT_EQ(current(), u"D"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(GetEnumName(TypeInfo<T>(), static_cast<Integer>(c.type))));
    TearDown();
    SetUp();
    // The form is shown so click() goes through the window layer like a real press.
    show(form);
    auto* b = button(c.type);
    c.arrange();
    // Pending messages are processed so the Enabled state is current before it is checked.
    pump();
    // Asserting here keeps a disabled button from being clicked without effect and the check
    // reporting a misleading result.
    ASSERT_TRUE(b->Enabled());
    click(b);
    c.check();
  }
}

TEST_F(ButtonTest, DeleteAsksFirst) {
  show(form);
  auto* del = button(T::nbDelete);
  cds->SetRecNo(2);
  // The queued answer goes to the next MessageDlg; Cancel leaves all five records and the cursor
  // on B.
  answerNext(mrCancel, u"MessageDlg");
  click(del);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"Delete record?");
  EXPECT_EQ(cds->RecordCount(), 5);
  EXPECT_EQ(current(), u"B");

  // OK deletes B and the cursor moves to the following record, C.
  answerNext(mrOk, u"MessageDlg");
  click(del);
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(current(), u"C");

  // A handler may ask with other buttons: Yes counts, No does not.
  hooks.question = [](String& q, TMsgDlgButtons& b, Integer&) {
    q = u"Really?";
    b = TMsgDlgButtons{mbYes, mbNo};
  };
  // The handler changes the question text and offers Yes and No instead of the default buttons.
  del->OnGetQuestion = TGetQuestionEvent(&hooks, &ButtonHooks::Question);
  answerNext(mrNo, u"MessageDlg");
  click(del);
  EXPECT_EQ(cds->RecordCount(), 4);
  answerNext(mrYes, u"MessageDlg");
  click(del);
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(dialogLog().back().Text, u"Really?");

  // Without ConfirmDelete nothing is asked.
  del->OnGetQuestion = nullptr;
  del->SetConfirmDelete(false);
  // The log size is taken before the click so any new dialog would show up as growth.
  const std::size_t asked = dialogLog().size();
  click(del);
  EXPECT_EQ(cds->RecordCount(), 2);
  EXPECT_EQ(dialogLog().size(), asked);
}

TEST_F(ButtonTest, BeforeActionCanTakeTheActionOver) {
  show(form);
  auto* next = button(T::nbNext);
  std::vector<std::string> events;
  // Setting done tells the button the action has been taken care of, so it skips its own move.
  hooks.before = [&](bool& done) {
    events.push_back("before");
    done = true;
  };
  hooks.after = [&](bool& error) { events.push_back(error ? "after: error" : "after"); };
  hooks.click = [&](TObject*) { events.push_back("click"); };
  next->OnBeforeAction = TBeforeActionEvent(&hooks, &ButtonHooks::Before);
  next->OnAfterAction = TAfterActionEvent(&hooks, &ButtonHooks::After);
  next->OnClick = TNotifyEvent(&hooks, &ButtonHooks::Click);
  click(next);
  EXPECT_EQ(current(), u"A");
  // The button's OnClick runs before OnBeforeAction, and OnAfterAction still fires, without an
  // error, after a skipped action; the cursor stays on A.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "before", "after"}));
}

TEST_F(ButtonTest, ACustomButtonAsksAndFiresButDoesNothing) {
  show(form);
  auto* custom = button(T::nbCustom);
  std::vector<std::string> events;
  hooks.question = [&](String& q, TMsgDlgButtons&, Integer&) { q = u"Go on?"; };
  // The before handler records whether done already arrives set; the expected "before: done" shows
  // a custom button hands it in set, leaving no action of its own.
  hooks.before = [&](bool& done) { events.push_back(done ? "before: done" : "before"); };
  hooks.after = [&](bool& error) { events.push_back(error ? "after: error" : "after"); };
  custom->OnGetQuestion = TGetQuestionEvent(&hooks, &ButtonHooks::Question);
  custom->OnBeforeAction = TBeforeActionEvent(&hooks, &ButtonHooks::Before);
  custom->OnAfterAction = TAfterActionEvent(&hooks, &ButtonHooks::After);
  answerNext(mrOk, u"MessageDlg");
  // Click is called directly here rather than through the window layer.
  custom->Click();
  EXPECT_EQ(events, (std::vector<std::string>{"before: done", "after"}));
  EXPECT_EQ(dialogLog().back().Text, u"Go on?");
  EXPECT_EQ(current(), u"A");
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);

  // A question answered Cancel stops everything, silently.
  events.clear();
  answerNext(mrCancel, u"MessageDlg");
  custom->Click();
  // Cancel skips both OnBeforeAction and OnAfterAction.
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, AFailedActionReachesTheCallerUnlessAfterActionTakesIt) {
  // A required field left empty makes Post fail.
  cds->FieldByName(u"CODE")->SetRequired(true);
  auto* post = button(T::nbPost);
  cds->Edit();
  cds->FieldByName(u"CODE")->Clear();
  // With no OnAfterAction the database error propagates out of Click.
  EXPECT_THROW(post->Click(), EDatabaseError);

  int afters = 0;
  // The handler sees Error set and clears it, which keeps the exception from leaving Click.
  hooks.after = [&](bool& error) {
    ++afters;
    EXPECT_TRUE(error);
    error = false;
  };
  post->OnAfterAction = TAfterActionEvent(&hooks, &ButtonHooks::After);
  EXPECT_NO_THROW(post->Click());
  EXPECT_EQ(afters, 1) << "not fired a second time";

  // A handler that leaves Error set passes the error on.
  hooks.after = [&](bool&) { ++afters; };
  EXPECT_THROW(post->Click(), EDatabaseError);
  EXPECT_EQ(afters, 2);
}

TEST_F(ButtonTest, AFailedClickOnTheFormShowsTheErrorBox) {
  cds->FieldByName(u"CODE")->SetRequired(true);
  show(form);
  auto* post = button(T::nbPost);
  cds->Edit();
  cds->FieldByName(u"CODE")->Clear();
  pump();
  // A press through the window layer does not let the exception out; it ends up in an error box
  // whose text names the CODE field.
  click(post);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_NE(dialogLog().back().Text.find(u"CODE"), String::npos) << StringToUtf8(dialogLog().back().Text);
  // The failed Post leaves the record in edit, so the user can correct it.
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
}

// ---- Things that go away between the click and the action --------------------------------

TEST_F(ButtonTest, ADataSetClosedWhileTheQuestionIsUpIsLeftAlone) {
  show(form);
  auto* del = button(T::nbDelete);
  // The set is closed while the question is being prepared, before OK is answered.
  hooks.question = [&](String&, TMsgDlgButtons&, Integer&) { cds->Close(); };
  del->OnGetQuestion = TGetQuestionEvent(&hooks, &ButtonHooks::Question);
  int afters = 0;
  hooks.after = [&](bool& error) {
    ++afters;
    EXPECT_FALSE(error);
  };
  del->OnAfterAction = TAfterActionEvent(&hooks, &ButtonHooks::After);
  answerNext(mrOk, u"MessageDlg");
  // With the set closed, the delete is not attempted and no exception leaves Click; OnAfterAction
  // runs once with no error, and the button ends disabled because the set is closed.
  EXPECT_NO_THROW(del->Click());
  EXPECT_EQ(afters, 1);
  EXPECT_FALSE(del->Enabled());
}

TEST_F(ButtonTest, ASourceFreedBeforeTheActionIsForgotten) {
  show(form);
  auto* next = button(T::nbNext);
  hooks.before = [&](bool&) {
    // The fixture's pointer is cleared too, since the source is gone.
    delete source;
    source = nullptr;
  };
  next->OnBeforeAction = TBeforeActionEvent(&hooks, &ButtonHooks::Before);
  EXPECT_NO_THROW(next->Click());
  // The button drops its link to the freed source, does not move the cursor, and a second click
  // with no source does not throw.
  EXPECT_EQ(next->DataSource(), nullptr);
  EXPECT_FALSE(next->Enabled());
  EXPECT_EQ(current(), u"A");
  next->OnBeforeAction = nullptr;
  EXPECT_NO_THROW(next->Click());
}

// ---- Auto-repeat ---------------------------------------------------------------------------

TEST_F(ButtonTest, AHeldNextButtonRepeats) {
  show(form);
  auto* next = button(T::nbNext);
  // The press at (5, 5) falls inside the 25 by 25 button and starts the repeat timer.
  mouseDown(next, {5, 5});
  ASSERT_NE(next->RepeatTimer(), nullptr);
  // advance moves the clock by the given milliseconds: the first repeat comes at 400, then at 500
  // and 600, taking the cursor from record 1 to 4.
  advance(399);
  EXPECT_EQ(cds->RecNo(), 1);
  advance(1);
  EXPECT_EQ(cds->RecNo(), 2) << "the first repeat after 400 ms";
  advance(99);
  EXPECT_EQ(cds->RecNo(), 2);
  advance(1);
  EXPECT_EQ(cds->RecNo(), 3) << "then every 100 ms";
  advance(100);
  EXPECT_EQ(cds->RecNo(), 4);
  mouseUp(next, {5, 5});
  EXPECT_EQ(cds->RecNo(), 5) << "the release clicks once more";
  EXPECT_EQ(next->RepeatTimer(), nullptr);
  // After the release no stray tick moves the cursor, however long the clock runs.
  cds->First();
  advance(1000);
  EXPECT_EQ(cds->RecNo(), 1);
}

TEST_F(ButtonTest, AHeldNextButtonStopsAtTheEnd) {
  show(form);
  auto* next = button(T::nbNext);
  cds->SetRecNo(3);
  pump();
  mouseDown(next, {5, 5});
  // From record 3, the ticks at 400 and 500 ms reach records 4 and 5.
  advance(400 + 100);
  EXPECT_EQ(cds->RecNo(), 5);
  EXPECT_TRUE(next->Enabled()) << "not at the end until a move past the last record";
  // The tick at 600 ms tries to move past the last record, which disables the button and stops its
  // timer.
  advance(100);
  EXPECT_FALSE(next->Enabled());
  EXPECT_EQ(next->RepeatTimer(), nullptr);
  mouseUp(next, {5, 5});
  cds->SetRecNo(3);
  pump();
  mouseDown(next, {5, 5});
  advance(399);
  EXPECT_EQ(cds->RecNo(), 3) << "a new press waits 400 ms again";
  mouseUp(next, {5, 5});
}

TEST_F(ButtonTest, TheRepeatPausesWhileThePointerIsOff) {
  show(form);
  auto* prior = button(T::nbPrior);
  cds->Last();
  pump();
  mouseDown(prior, {5, 5});
  advance(400);
  EXPECT_EQ(cds->RecNo(), 4);
  // x = 100 lies outside the 25-pixel-wide button, so the button is no longer drawn pressed.
  mouseMove(prior, {100, 5});
  advance(500);
  EXPECT_EQ(cds->RecNo(), 4) << "no repeat while the button is not drawn pressed";
  // Back on the button, a tick 100 ms later moves the cursor again.
  mouseMove(prior, {6, 6});
  advance(100);
  EXPECT_EQ(cds->RecNo(), 3);
  mouseUp(prior, {100, 5});
  EXPECT_EQ(cds->RecNo(), 3) << "released off the button: no click";
  EXPECT_EQ(prior->RepeatTimer(), nullptr);
}

TEST_F(ButtonTest, OnlyPriorAndNextRepeat) {
  show(form);
  // Each of these types is pressed on record 3 and must start no repeat timer.
  for (T t : {T::nbFirst, T::nbLast, T::nbEdit, T::nbCustom}) {
    cds->SetRecNo(3);
    auto* b = button(t, 100);
    pump();
    mouseDown(b, {5, 5});
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    mouseUp(b, {5, 5});
    // Cancel ends the edit that the Edit button's release starts, so the next button sees a
    // browsing set.
    cds->Cancel();
    // Each button is freed before the next is made at the same place, left = 100.
    delete b;
  }
  auto* next = button(T::nbNext);
  mouseDown(next, {5, 5}, TMouseButton::mbRight);
  EXPECT_EQ(next->RepeatTimer(), nullptr) << "only the left button";
  mouseUp(next, {5, 5}, TMouseButton::mbRight);
}

TEST_F(ButtonTest, AFailingRepeatStopsAndShowsItsError) {
  show(form);
  auto* next = button(T::nbNext);
  int ticks = 0;
  hooks.before = [&](bool&) {
    // The first call comes from the tick at 400 ms and moves to record 2; the second, at 500 ms,
    // throws.
    if (++ticks == 2) throw EDatabaseError(u"Lost the connection");
  };
  next->OnBeforeAction = TBeforeActionEvent(&hooks, &ButtonHooks::Before);
  mouseDown(next, {5, 5});
  advance(400);
  EXPECT_EQ(cds->RecNo(), 2);
  advance(100);
  EXPECT_EQ(next->RepeatTimer(), nullptr);
  ASSERT_FALSE(dialogLog().empty());
  // The error box shows the exception's message with a period added.
  EXPECT_EQ(dialogLog().back().Text, u"Lost the connection.");
  advance(1000);
  EXPECT_EQ(ticks, 2) << "no tick after the failure";
  mouseUp(next, {5, 5});
  EXPECT_EQ(cds->RecNo(), 2) << "the error box cancelled the press: the release does not click";
  // The next press repeats again.
  mouseDown(next, {5, 5});
  advance(400);
  EXPECT_EQ(cds->RecNo(), 3);
  mouseUp(next, {5, 5});
  EXPECT_EQ(cds->RecNo(), 4);
}

// ---- Menu item ---------------------------------------------------------------------------------

TEST_F(ButtonTest, TheMenuItemFollowsTheButton) {
  show(form);
  auto* next = button(T::nbNext);
  auto* item = new TMenuItem(form);
  std::vector<TObject*> senders;
  hooks.click = [&](TObject* sender) { senders.push_back(sender); };
  item->OnClick = TNotifyEvent(&hooks, &ButtonHooks::Click);
  // The item's own handler is kept so the test can check it is handed back on detaching.
  const TNotifyEvent own = item->OnClick;

  // Once linked, the item's Enabled follows the button and a click on the item performs the
  // button's action first.
  next->SetMenuItem(item);
  EXPECT_TRUE(item->Enabled());
  item->Click();
  EXPECT_EQ(current(), u"B");
  EXPECT_EQ(senders, std::vector<TObject*>{item}) << "the item's own handler runs after, with the item";
  cds->Last();
  EXPECT_FALSE(item->Enabled());
  cds->First();
  EXPECT_TRUE(item->Enabled());
  // The program's disabling of the button reaches the item as well; the next line enables the
  // button again.
  next->SetEnabled(false);
  EXPECT_FALSE(item->Enabled());
  next->SetEnabled(true);

  next->SetMenuItem(nullptr);
  EXPECT_TRUE(item->OnClick == own) << "the item gets its handler back";
  // After detaching, the click runs only the item's own handler, so the cursor stays on A.
  item->Click();
  EXPECT_EQ(current(), u"A");
}

TEST_F(ButtonTest, AFreedMenuItemIsForgotten) {
  auto* next = button(T::nbNext);
  auto* item = new TMenuItem(form);
  next->SetMenuItem(item);
  // Freeing the item must clear the button's reference to it, as the next line checks.
  delete item;
  EXPECT_EQ(next->MenuItem(), nullptr);
  cds->Last();  // would write Enabled to the freed item
  EXPECT_FALSE(next->Enabled());
  delete next;  // would give the freed item its handler back
}

TEST_F(ButtonTest, AFreedButtonGivesTheItemItsHandlerBack) {
  auto* item = new TMenuItem(form);
  std::vector<TObject*> senders;
  hooks.click = [&](TObject* sender) { senders.push_back(sender); };
  item->OnClick = TNotifyEvent(&hooks, &ButtonHooks::Click);
  auto* next = button(T::nbNext);
  next->SetMenuItem(item);
  // Freeing the button hands the item its own handler back: the click fires the hook once and
  // moves nothing.
  delete next;
  item->Click();
  EXPECT_EQ(senders.size(), 1u);
  EXPECT_EQ(current(), u"A");
}

// ---- Streaming and design time ------------------------------------------------------------------

TEST_F(ButtonTest, RuntimeEnabledIsStreamed) {
  // Registration lets streaming find TDBSpeedButton by its class name when reading.
  RegisterDBButtonClasses();
  auto* next = button(T::nbNext);
  next->SetName(u"NextButton");
  next->SetEnabled(false);
  TMemoryStream ms;
  WriteComponent(ms, next);
  // The stream is rewound so that ReadComponent starts at the written data.
  ms.SetPosition(0);

  // The copy gets an owner other than the form, where the original already holds the name
  // NextButton.
  auto* copy = new TDBSpeedButton(new TComponent(form));
  ReadComponent(ms, copy);
  EXPECT_EQ(copy->DataButtonType(), T::nbNext);
  EXPECT_FALSE(copy->RuntimeEnabled());
  EXPECT_FALSE(copy->Enabled());
  // The type and the program's disabling are read back, but the link to the data source is not.
  EXPECT_EQ(copy->DataSource(), nullptr);
}

TEST_F(ButtonTest, MadeFromALayout) {
  RegisterDBButtonClasses();
  TForm* root = newForm(200, 100);
  root->SetName(u"Root");
  ReadLayout(root,
             "object Root: TForm\n"
             "  object Next1: TDBSpeedButton\n"
             "    Left = 10\n"
             "    Top = 10\n"
             "    DataButtonType = nbNext\n"
             "    Flat = True\n"
             "  end\n"
             "  object Prior1: TDBSpeedButton\n"
             "    Left = 40\n"
             "    Top = 10\n"
             "    DataButtonType = nbPrior\n"
             "    RuntimeEnabled = False\n"
             "  end\n"
             "end\n",
             u"test layout");
  auto* next = DynCast<TDBSpeedButton>(root->FindComponent(u"Next1"));
  auto* prior = DynCast<TDBSpeedButton>(root->FindComponent(u"Prior1"));
  ASSERT_NE(next, nullptr);
  ASSERT_NE(prior, nullptr);
  // A Next button read from a layout has the type's default reasons: end of file, editing and
  // empty.
  EXPECT_EQ(next->DisableReasons(),
            (TDBBDisableReasons{TDBBDisableReason::drEOF, TDBBDisableReason::drEditing, TDBBDisableReason::drEmpty}));
  EXPECT_FALSE(next->Glyph()->Empty()) << "the default glyph is loaded after reading";
  EXPECT_EQ(next->NumGlyphs(), 2);
  EXPECT_FALSE(next->CustomGlyph());
  EXPECT_FALSE(next->Enabled()) << "no data source";
  EXPECT_FALSE(prior->RuntimeEnabled());
  next->SetDataSource(source);
  prior->SetDataSource(source);
  // After linking both buttons, the set moves to B: Next is enabled, while Prior stays off only
  // through RuntimeEnabled = False from the layout.
  cds->Next();
  EXPECT_TRUE(next->Enabled());
  EXPECT_FALSE(prior->Enabled()) << "disabled by the layout";
  // The default glyph is not written; a glyph of one's own is.
  EXPECT_FALSE(IsStoredProp(next, u"Glyph"));
  TBitmap own;
  own.SetSize(16, 16);
  next->SetGlyph(&own);
  EXPECT_TRUE(next->CustomGlyph());
  EXPECT_TRUE(IsStoredProp(next, u"Glyph"));
}

TEST_F(ButtonTest, DefaultNamesInTheDesigner) {
  auto* owner = new TComponent(form);
  auto make = [&](const char16_t* name) {
    auto* b = new TDBSpeedButton(owner);
    // Designing must be set before the name, for the designer's renaming on a type change to
    // apply.
    b->SetDesigning(true);
    b->SetName(name);
    return b;
  };
  auto* a = make(u"DBSpeedButton1");
  a->SetDataButtonType(T::nbFirst);
  // In this test a button named DBSpeedButton1 is renamed dbSBtnFirst, and a type change renames
  // it again because the name is still a default one.
  EXPECT_EQ(a->Name(), u"dbSBtnFirst");
  a->SetDataButtonType(T::nbInsert);
  EXPECT_EQ(a->Name(), u"dbSBtnNew");

  auto* b = make(u"DBSpeedButton3");
  b->SetDataButtonType(T::nbInsert);
  // DBSpeedButton3 keeps its number 3, and the bare DBSpeedButton gets dbSBtnNew1 because a
  // already holds dbSBtnNew.
  EXPECT_EQ(b->Name(), u"dbSBtnNew3") << "numbered from the number the name ended with";
  auto* c = make(u"DBSpeedButton");
  c->SetDataButtonType(T::nbInsert);
  EXPECT_EQ(c->Name(), u"dbSBtnNew1");

  auto* own = make(u"InsertCustomer");
  own->SetDataButtonType(T::nbInsert);
  EXPECT_EQ(own->Name(), u"InsertCustomer") << "a name of one's own stays";

  a->SetDataButtonType(T::nbCustom);
  // Switching to the custom type brings back the name the button had before the renaming.
  EXPECT_EQ(a->Name(), u"DBSpeedButton1");

  // Numbers stop short of 65.
  for (int i = 1; i <= 64; ++i) make((u"dbSBtnLast" + IntToStr(i)).c_str());
  make(u"dbSBtnLast");
  auto* d = make(u"DBSpeedButton2");
  d->SetDataButtonType(T::nbLast);
  EXPECT_EQ(d->Name(), u"DBSpeedButton2");
  // At design time nothing is evaluated from a data set.
  d->SetDataSource(source);
  EXPECT_TRUE(d->Enabled());
}

}  // namespace
