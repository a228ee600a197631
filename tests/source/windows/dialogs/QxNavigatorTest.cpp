// The data-aware navigator driven through the real input path: its default
// buttons and their state over a client data set, every action, the saved
// bookmarks, the repeat on the virtual clock, the layout and sizing rules,
// the dialog buttons creating their dialogs by class name, a layout holding
// a navigator, the design-time paths, bad calls, and a unidirectional query
// on Firebird.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/db/SqlExpr.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using S = TqxNavButtonStyle;
using C = TqxUpdateCause;

// A dialog that records its runs, registered under a dialog's class name
// for as long as a test holds a Registered.
class TRecordingDialog : public TqxCustomDialog {
  // Declares the runtime class information that IMPLEMENT_CLASS at the end of the file defines.
  // Each TNamedRecorder names TRecordingDialog's StaticClass as its parent, so
  // DynCast<TRecordingDialog> succeeds on any recorder the navigator creates by name.
  DECLARE_CLASS(TRecordingDialog, TqxCustomDialog)
 public:
  explicit TRecordingDialog(TComponent* AOwner) : TqxCustomDialog(AOwner) {}
  // Shows nothing and reports success, so a click on a dialog button can be checked through Runs
  // alone, without a modal window.
  bool Execute() override {
    ++Runs;
    return true;
  }
  // With no data source this returns null. The custom-button case relies on that: a given dialog
  // without a data set leaves its button disabled until SetDataSource and a state refresh.
  TDataSet* GetPrimaryDataSet() override { return FDataSource ? FDataSource->DataSet() : nullptr; }
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value) { FDataSource = Value; }
  TDataSet* SearchTable() const { return FSearchTable; }
  void SetSearchTable(TDataSet* Value) { FSearchTable = Value; }
  // Counts Execute calls on one instance. The dialog-button test expects 1 after the first click
  // and 2 after the second, which shows that the dialog is made once and then reused.
  Integer Runs = 0;

 private:
  // Neither pointer is owned here. Both point at the fixture's source and data set, which outlive
  // the dialog.
  TDataSource* FDataSource = nullptr;
  TDataSet* FSearchTable = nullptr;
};

// A recording dialog under a dialog's class name: the search dialog's
// publishes SearchTable, the others DataSource.
template <int N>
class TNamedRecorder : public TRecordingDialog {
 public:
  using TRecordingDialog::TRecordingDialog;
  // Defined once per N below, so each of the three names gets its own class record and factory.
  static TClass StaticClass();
  // Makes ClassName report the registered dialog name (for example TqxLocateDialog) rather than
  // the recorder's own, which the test checks.
  TClass ClassType() const override { return StaticClass(); }
};

// Publishes DataSource as a named property, so code that fills the dialog by property name finds
// it. The locate recorder then gets DataSource set to the fixture's source.
void PublishSource(TClassInfo& ci) {
  TClassBuilder<TRecordingDialog> b(ci);
  b.Property(u"DataSource", &TRecordingDialog::DataSource, &TRecordingDialog::SetDataSource);
}
// Publishes only SearchTable. The search recorder is therefore given the data set as SearchTable
// while its DataSource stays null, as the test expects.
void PublishTable(TClassInfo& ci) {
  TClassBuilder<TRecordingDialog> b(ci);
  b.Property(u"SearchTable", &TRecordingDialog::SearchTable, &TRecordingDialog::SetSearchTable);
}

// N indexes this array: 0 locate, 1 search, 2 record view. StaticClass's N == 1 check picks the
// table publisher, so the order here and that check must agree.
constexpr const char16_t* kRecorderNames[] = {u"TqxLocateDialog", u"TqxSearchDialog", u"TqxRecordViewDialog"};

template <int N>
TClass TNamedRecorder<N>::StaticClass() {
  // Built once per N as a function-local static. The factory makes a TNamedRecorder<N>, so a
  // navigator creating the dialog by class name gets a recorder whose owner is whatever the
  // factory is given.
  static TClass ci = fw::MakeClassInfo(kRecorderNames[N], TRecordingDialog::StaticClass(),
                                       fw::FactoryFor<TNamedRecorder<N>>(), N == 1 ? &PublishTable : &PublishSource);
  return ci;
}

// A method to hand to an event: calls the function it holds.
template <class... A>
class TSink : public TObject {
 public:
  // The held function. TSink derives from TObject so that a TEvent can bind an object and one of
  // its methods, which is how the framework's events are shaped.
  std::function<void(A...)> fn;
  void Call(A... a) { fn(a...); }
};

// A designer's control that counts the changes it is told of.
class TRecordingControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Counts each change notification. The design-time test only expects at least one after an added
  // item, not an exact number.
  void Changed() override { ++changes; }
  Integer changes = 0;
};

template <int N>
struct Registered {
  // Saves whatever class was registered under the name beforehand (null if none) and unregisters
  // it, so that a lookup by name finds the recorder instead of the real dialog.
  Registered() : previous(GetClass(kRecorderNames[N])), cls(TNamedRecorder<N>::StaticClass()) {
    if (previous) UnRegisterClass(previous);
    RegisterClass(cls);
  }
  // Undoes the constructor in reverse order: the recorder leaves first, because two classes cannot
  // both hold the name, and then the previous class comes back for later tests.
  ~Registered() {
    UnRegisterClass(cls);
    if (previous) RegisterClass(previous);
  }
  TClass previous;
  TClass cls;
};

class QxNavigator : public QxGridFixture {
 protected:
  // A shown navigator on Records customers; its first paint made the
  // default buttons.
  TqxDBNavigator* navigator(Integer Records = 30) {
    // A negative count skips building customers. The Firebird test uses this because the source
    // already holds an open query.
    if (Records >= 0) customers(Records);
    nav = new TqxDBNavigator(form);
    nav->SetName(u"Nav");
    // The width of 1 is a placeholder. On first paint the navigator sizes itself to its buttons,
    // and the first test expects 14 button widths.
    nav->SetBounds(8, 8, 1, 25);
    nav->SetParent(form);
    nav->SetDataSource(source);
    // Showing and pumping are needed for the first paint that creates the default buttons. Before
    // this, Buttons() holds none and button() would fail.
    show(form);
    pump();
    return nav;
  }
  // Linear search that returns the first button of the style, so with duplicates the earliest in
  // collection order wins. With none it records a test failure and returns null.
  TqxNavButton* button(S Style) {
    for (Integer i = 0; i < nav->Buttons()->Count(); ++i)
      if (nav->Buttons()->Buttons(i)->Style() == Style) return nav->Buttons()->Buttons(i);
    ADD_FAILURE() << "no button of style " << static_cast<int>(Style);
    return nullptr;
  }
  // Styles in collection order, including hidden buttons.
  std::vector<S> styles() {
    std::vector<S> v;
    for (Integer i = 0; i < nav->Buttons()->Count(); ++i) v.push_back(nav->Buttons()->Buttons(i)->Style());
    return v;
  }
  // The enabled buttons, as a set of styles.
  TqxNavButtonNavStylesEx enabled() {
    TqxNavButtonNavStylesEx e;
    for (Integer i = 0; i < nav->Buttons()->Count(); ++i)
      if (nav->Buttons()->Buttons(i)->Enabled()) e += nav->Buttons()->Buttons(i)->Style();
    return e;
  }
  // RecNo counts from 1: the tests expect 1 after First and 30 after Last on 30 records.
  Integer recNo() { return cds->RecNo(); }
  // A point in the control's own client coordinates, as the mouse helpers take it.
  static TPoint middle(TControl* c) { return {c->Width() / 2, c->Height() / 2}; }
  Integer boxes() {
    Integer n = 0;
    // The comparison adds 0 or 1. Both message-box kinds count, so a delete confirmation is
    // counted however it is shown.
    for (const auto& r : dialogLog()) n += r.Kind == u"MessageDlg" || r.Kind == u"MessageBox";
    return n;
  }
  void shot(const char* Name) {
    // Screenshots are written only when the environment variable names a directory. Otherwise shot
    // does nothing and the drawing tests still check their pixels.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(dir) + "/" + Name + ".png")));
    }
  }

  // An event that runs F, for as long as the test runs.
  template <class... A>
  TEvent<void(A...)> on(std::type_identity_t<std::function<void(A...)>> F) {
    // The sink goes into sinks, which the fixture owns, so the event's target lives until the
    // fixture is destroyed. type_identity_t stops A from being deduced from a lambda, so every
    // caller must spell out A.
    auto* sink = new TSink<A...>;
    sink->fn = std::move(F);
    sinks.emplace_back(sink);
    // Binds the sink object and its Call method. Raising the event then runs F with the event's
    // arguments.
    return TEvent<void(A...)>(sink, &TSink<A...>::Call);
  }

  // Owned by the form, not freed here. Tests that build their own navigator assign it so that
  // button() and the other helpers work on it.
  TqxDBNavigator* nav = nullptr;
  std::vector<std::unique_ptr<TObject>> sinks;
};

// Builds a style set from a brace list so that expected states read as unions, as in forward +
// browse.
TqxNavButtonNavStylesEx Set(std::initializer_list<S> s) { return TqxNavButtonNavStylesEx(s); }

// ---- Default buttons, hints, images -------------------------------------------------

TEST_F(QxNavigator, FirstPaintMakesTheFourteenNavigationButtonsInOrderAndSizesOneRow) {
  navigator();
  EXPECT_EQ(styles(), (std::vector<S>{S::nbsFirst, S::nbsPriorPage, S::nbsPrior, S::nbsNext, S::nbsNextPage,
                                      S::nbsLast, S::nbsInsert, S::nbsDelete, S::nbsEdit, S::nbsPost, S::nbsCancel,
                                      S::nbsRefresh, S::nbsSaveBookmark, S::nbsRestoreBookmark}));
  const TqxNavButton* first = nav->Buttons()->Buttons(0);
  // Every default button has the same width and the navigator fits exactly one row, so its width
  // is 14 times the first button's.
  EXPECT_EQ(nav->Width(), 14 * first->Width());
  EXPECT_EQ(nav->Height(), first->Height());
  for (Integer i = 0; i < 14; ++i) {
    TqxNavButton* b = nav->Buttons()->Buttons(i);
    SCOPED_TRACE(i);
    // Buttons sit edge to edge with no gap or margin: button i starts at i times the width.
    EXPECT_EQ(b->Left(), i * first->Width());
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(b->Owner(), form) << "the form streams its buttons";
    EXPECT_TRUE(b->Flat());
    // The shared list's enabled image of the style, its disabled one next.
    EXPECT_EQ(b->ImageList(), qxNavigatorImages());
    // An image index of -1 together with two glyphs means the picture comes from the shared list
    // by style, not from an index the program set.
    EXPECT_EQ(b->GetImageIndex(), -1);
    EXPECT_EQ(b->NumGlyphs(), 2);
  }
  struct Hint {
    S style;
    const char16_t* text;
  } hints[] = {{S::nbsFirst, u"Move to first record"},
               {S::nbsPriorPage, u"Move backward 10 records"},
               {S::nbsNextPage, u"Move forward 10 records"},
               {S::nbsCancel, u"Cancel changes made to current record"},
               {S::nbsRestoreBookmark, u"Go back to saved bookmark"}};
  for (const Hint& h : hints) EXPECT_EQ(button(h.style)->Hint(), h.text);

  // The page hints follow MoveBy; a hint the program gave is formatted as
  // it stands.
  nav->SetMoveBy(25);
  // Changing MoveBy rewrites the default page hints: the stock text's number becomes 25.
  EXPECT_EQ(button(S::nbsPriorPage)->Hint(), u"Move backward 25 records");
  // A hint set by the program with a %d is kept as its template. The next SetMoveBy formats it
  // with 5 while the other page button keeps the stock wording.
  button(S::nbsNextPage)->SetHint(u"向前 %d 筆");
  nav->SetMoveBy(5);
  EXPECT_EQ(button(S::nbsNextPage)->Hint(), u"向前 5 筆");
  EXPECT_EQ(button(S::nbsPriorPage)->Hint(), u"Move backward 5 records");
}

TEST_F(QxNavigator, HintsComeFromTheSettingsByPropertyName) {
  // The settings are changed before the navigator exists, so its first paint takes these hints.
  qxGlobalIntl->Navigator()->Hints()->SetLastHint(u"移到最後一筆");
  qxGlobalIntl->Navigator()->Hints()->SetNextPageHint(u"向後 %d 筆");
  navigator();
  EXPECT_EQ(button(S::nbsLast)->Hint(), u"移到最後一筆");
  // The default MoveBy of 10 fills the %d of the hint from the settings.
  EXPECT_EQ(button(S::nbsNextPage)->Hint(), u"向後 10 筆");
  // A hint of its own stays, unless every hint comes from the settings.
  button(S::nbsFirst)->SetHint(u"自訂");
  // GetDefaultHint hands back a hint the button was given rather than the settings' text.
  EXPECT_EQ(button(S::nbsFirst)->GetDefaultHint(), u"自訂");
  // With only noUseInternationalText in the options, the button's own hint gives way to the stock
  // text for its style.
  nav->SetOptions({TqxNavOption::noUseInternationalText});
  EXPECT_EQ(button(S::nbsFirst)->GetDefaultHint(), u"Move to first record");
  // A restyled button takes the new style's hint when it had the old one's.
  button(S::nbsLast)->SetStyle(S::nbsPrior);
  // Buttons(5) is the Last button in the default order. Its hint still matched the Last hint, so
  // after the restyle it takes Prior's hint.
  EXPECT_EQ(nav->Buttons()->Buttons(5)->Hint(), u"Move to prior record");
}

TEST_F(QxNavigator, TheStartUpMakesOneImageListOfThirtySixImagesAndTheStopFreesIt) {
  TCustomImageList* list = qxNavigatorImages();
  ASSERT_NE(list, nullptr);
  // One shared list of 18 by 18 images, two per style: enabled and disabled.
  EXPECT_EQ(list->Width(), 18);
  EXPECT_EQ(list->Height(), 18);
  EXPECT_EQ(list->Count(), 36);
  // A second start while the list exists must make no new list, so buttons that hold the pointer
  // stay valid.
  InitializeQxDialogs();
  EXPECT_EQ(qxNavigatorImages(), list) << "a second start makes nothing more";
  // The stop frees the list and clears the pointer, after which the navigator has no images.
  FinalizeQxDialogs();
  EXPECT_EQ(qxNavigatorImages(), nullptr);
  // Starting again rebuilds the list and the class registrations, so later tests run with a usable
  // setup.
  InitializeQxDialogs();
  ASSERT_NE(qxNavigatorImages(), nullptr);
  EXPECT_EQ(qxNavigatorImages()->Count(), 36);
  for (const char16_t* name : {u"TqxNavButton", u"TqxDBNavigator", u"TqxFilterDialog"})
    EXPECT_NE(GetClass(name), nullptr) << StringToUtf8(name);
}

// ---- State --------------------------------------------------------------------------

TEST_F(QxNavigator, ButtonsFollowTheDataSetsState) {
  navigator(30);
  const auto moving = Set({S::nbsFirst, S::nbsPrior, S::nbsPriorPage, S::nbsNext, S::nbsLast, S::nbsNextPage});
  const auto back = Set({S::nbsFirst, S::nbsPrior, S::nbsPriorPage});
  const auto forward = Set({S::nbsNext, S::nbsLast, S::nbsNextPage});
  // Browsing on a writable, non-empty set enables these buttons besides the moves. Restore is
  // missing because no bookmark has been saved.
  const auto browse = Set({S::nbsInsert, S::nbsDelete, S::nbsEdit, S::nbsRefresh, S::nbsSaveBookmark});
  struct Case {
    const char* what;
    std::function<void()> make;
    TqxNavButtonNavStylesEx expected;
  } cases[] = {
      {"at the first record", [&] { cds->First(); }, forward + browse},
      {"in the middle", [&] { cds->First(); cds->Next(); }, moving + browse},
      {"at the last record", [&] { cds->Last(); }, back + browse},
      {"editing", [&] { cds->First(); cds->Next(); cds->Edit(); },
       moving + Set({S::nbsInsert, S::nbsDelete, S::nbsRefresh, S::nbsSaveBookmark, S::nbsPost, S::nbsCancel})},
      {"read-only", [&] { cds->SetReadOnly(true); cds->First(); cds->Next(); },
       moving + Set({S::nbsSaveBookmark})},
      {"empty", [&] { cds->EmptyDataSet(); }, Set({S::nbsInsert, S::nbsEdit, S::nbsRefresh, S::nbsSaveBookmark})},
      {"closed", [&] { cds->Close(); }, {}},
      {"navigator disabled", [&] { nav->SetEnabled(false); }, {}},
      {"no data source", [&] { nav->SetDataSource(nullptr); }, {}},
      {"data source without data set", [&] { source->SetDataSet(nullptr); }, {}},
  };
  // Each case starts from a fresh 30-record set, made writable, reattached and enabled, so a case
  // that closes, empties or detaches leaves nothing behind for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    customers(30);
    cds->SetReadOnly(false);
    nav->SetDataSource(source);
    nav->SetEnabled(true);
    c.make();
    // Compared as integers so that a failure prints both sets as numbers.
    EXPECT_EQ(enabled().ToInt(), c.expected.ToInt());
    // Leaves any edit or insert the case began, so the next case's rebuild starts from browse
    // mode.
    if (cds->Active() && cds->State() != TDataSetState::dsBrowse) cds->Cancel();
  }
}

TEST_F(QxNavigator, AnUpdateStateHandlerDecidesAndItsErrorsAreSwallowed) {
  navigator(30);
  TqxNavButton* next = button(S::nbsNext);
  std::vector<C> causes;
  Integer rowChanges = 0;
  bool veto = true;
  // While veto is set, the handler flips whatever the data set decided, so the test can tell the
  // handler's choice from the data set's.
  next->OnUpdateState = on<TqxDBNavigator*, TqxNavButton*, C>([&](TqxDBNavigator* N, TqxNavButton* B, C Cause) {
    EXPECT_EQ(N, nav);
    causes.push_back(Cause);
    if (veto) B->SetEnabled(!B->Enabled());
  });
  next->OnRowChanged = on<TObject*>([&](TObject*) { ++rowChanges; });
  cds->First();
  // At the first record the data set would enable Next, and the handler flipped it off.
  EXPECT_FALSE(next->Enabled()) << "the handler's choice stands";
  EXPECT_EQ(causes.back(), C::usDataChanged);
  EXPECT_GE(rowChanges, 1);
  veto = false;
  // With veto off the handler changes nothing, so in the middle of the set Next stays enabled.
  cds->Next();
  EXPECT_TRUE(next->Enabled()) << "no change by the handler: the data set decides";

  // From here on the handler throws on every refresh.
  next->OnUpdateState = on<TqxDBNavigator*, TqxNavButton*, C>(
      [&](TqxDBNavigator*, TqxNavButton*, C) { throw Exception(u"handler failed"); });
  // At the last record the data set would disable Next. The throw ends the refresh, leaving the
  // button enabled, and the exception never reaches the test.
  cds->Last();
  EXPECT_TRUE(next->Enabled()) << "a failing handler ends the refresh: the button stays as it was";
}

// ---- Actions --------------------------------------------------------------------------

TEST_F(QxNavigator, EveryButtonActsOnTheDataSet) {
  navigator(30);
  struct Case {
    S style;
    std::function<void()> before;
    std::function<void()> check;
  } cases[] = {
      {S::nbsLast, [&] { cds->First(); }, [&] { EXPECT_EQ(recNo(), 30); }},
      {S::nbsFirst, [&] { cds->Last(); }, [&] { EXPECT_EQ(recNo(), 1); }},
      {S::nbsNext, [&] { cds->First(); }, [&] { EXPECT_EQ(recNo(), 2); }},
      {S::nbsPrior, [&] { cds->Last(); }, [&] { EXPECT_EQ(recNo(), 29); }},
      {S::nbsNextPage, [&] { cds->First(); }, [&] { EXPECT_EQ(recNo(), 11); }},
      {S::nbsPriorPage, [&] { cds->Last(); }, [&] { EXPECT_EQ(recNo(), 20); }},
      {S::nbsEdit, [&] { cds->First(); }, [&] { EXPECT_EQ(cds->State(), TDataSetState::dsEdit); }},
      {S::nbsCancel, [&] { cds->Edit(); cds->FieldByName(u"CITY")->SetAsString(u"台南"); },
       [&] { EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"臺中"); }},
      {S::nbsPost, [&] { cds->First(); cds->Edit(); cds->FieldByName(u"CITY")->SetAsString(u"台南"); },
       [&] {
         EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
         EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"台南");
       }},
      {S::nbsInsert, [&] {}, [&] { EXPECT_EQ(cds->State(), TDataSetState::dsInsert); }},
      {S::nbsRefresh, [&] { cds->Cancel(); }, [&] { EXPECT_EQ(cds->RecordCount(), 30); }},
  };
  // Pumping before the click lets the buttons refresh to the new state, since a click on a button
  // that is still disabled would do nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(qxNavStyleName(c.style)));
    c.before();
    pump();
    click(button(c.style));
    c.check();
  }
  // MoveBy -10 pages by ten too.
  nav->SetMoveBy(-10);
  cds->First();
  click(button(S::nbsNextPage));
  EXPECT_EQ(recNo(), 11);
  click(button(S::nbsPriorPage));
  EXPECT_EQ(recNo(), 1);
}

TEST_F(QxNavigator, DeleteAsksUnlessTheOptionIsOff) {
  navigator(5);
  qxGlobalIntl->Navigator()->SetConfirmDeleteMessage(u"刪除這筆資料？");
  cds->First();
  // Queues the answer to the next box. Cancel keeps all 5 records, and the box shows the message
  // from the settings.
  answerNext(mrCancel);
  click(button(S::nbsDelete));
  EXPECT_EQ(cds->RecordCount(), 5);
  ASSERT_EQ(boxes(), 1);
  EXPECT_EQ(dialogLog().back().Text, u"刪除這筆資料？");
  answerNext(mrOk);
  click(button(S::nbsDelete));
  EXPECT_EQ(cds->RecordCount(), 4);
  // Empty options drop noConfirmDelete. The third delete asks nothing, so the box count stays at
  // 2.
  nav->SetOptions({});
  click(button(S::nbsDelete));
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(boxes(), 2) << "no question without the option";
}

// ---- Bookmarks ----------------------------------------------------------------------

TEST_F(QxNavigator, ASavedBookmarkIsRestoredAndForgottenWithItsDataSet) {
  navigator(30);
  TqxNavButton* save = button(S::nbsSaveBookmark);
  TqxNavButton* restore = button(S::nbsRestoreBookmark);
  EXPECT_FALSE(restore->Enabled()) << "nothing saved yet";
  // From record 1, a move by 6 lands on record 7, the record that is saved.
  cds->MoveBy(6);
  click(save);
  EXPECT_TRUE(restore->Enabled());
  EXPECT_EQ(nav->BookmarkCount(), 1);
  cds->Last();
  click(restore);
  EXPECT_EQ(recNo(), 7);
  // Saving again replaces the data set's bookmark.
  cds->MoveBy(3);
  click(save);
  EXPECT_EQ(nav->BookmarkCount(), 1);
  cds->First();
  click(restore);
  EXPECT_EQ(recNo(), 10);

  // A close forgets it.
  cds->Close();
  // After the close and reopen the saved bookmark is gone and Restore is disabled.
  cds->Open();
  EXPECT_EQ(nav->BookmarkCount(), 0);
  EXPECT_FALSE(restore->Enabled());

  // A freed data set takes its bookmarks with it.
  click(save);
  EXPECT_EQ(nav->BookmarkCount(), 1);
  auto* other = cds;
  // customers builds a new data set for the source, and other keeps the old one. Freeing it must
  // drop its bookmark even though the navigator now shows the new set.
  customers(3);
  nav->SetDataSource(source);
  other->Free();
  EXPECT_EQ(nav->BookmarkCount(), 0);
}

TEST_F(QxNavigator, ABookmarkThatNoLongerLeadsAnywhereIsForgottenQuietly) {
  navigator(10);
  cds->MoveBy(4);
  // From record 1 a move by 4 reaches record 5. Its code() value, read before the save, becomes
  // the filter that hides that record.
  const String saved = code();
  click(button(S::nbsSaveBookmark));
  // The saved record is filtered away: the restore fails and forgets.
  cds->SetFilter(u"CORP_ID <> '" + saved + u"'");
  cds->SetFiltered(true);
  cds->First();
  const Integer before = boxes();
  // Enabled by hand so the click reaches the restore handler.
  button(S::nbsRestoreBookmark)->SetEnabled(true);
  click(button(S::nbsRestoreBookmark));
  EXPECT_EQ(boxes(), before) << "no error box";
  EXPECT_EQ(nav->BookmarkCount(), 0);
  // The failed restore leaves the cursor where First put it and disables Restore.
  EXPECT_EQ(recNo(), 1);
  EXPECT_FALSE(button(S::nbsRestoreBookmark)->Enabled());
}

// ---- Repeat -------------------------------------------------------------------------

TEST_F(QxNavigator, AHeldButtonRepeatsAfterHalfASecondThenEveryTenthAndOnceMoreOnRelease) {
  navigator(100);
  cds->First();
  TqxNavButton* next = button(S::nbsNext);
  mouseDown(next, middle(next));
  // The first repeat waits 500 ms: at 499 nothing has moved, and at 500 the record is 2.
  advance(499);
  EXPECT_EQ(recNo(), 1);
  advance(1);
  EXPECT_EQ(recNo(), 2);
  advance(99);
  EXPECT_EQ(recNo(), 2);
  advance(1);
  EXPECT_EQ(recNo(), 3);
  // Every 100 ms after that: 300 ms bring three more moves, 3 to 6. The release adds one, reaching
  // 7, and frees the timer.
  advance(300);
  EXPECT_EQ(recNo(), 6);
  mouseUp(next, middle(next));
  EXPECT_EQ(recNo(), 7) << "the release clicks once more";
  EXPECT_EQ(next->RepeatTimer(), nullptr);
  advance(1000);
  EXPECT_EQ(recNo(), 7);

  // Leaving stops it; coming back with the button held starts it again.
  mouseDown(next, middle(next));
  // 600 ms held is 500 for the first repeat plus one interval of 100, so two moves: 7 to 9.
  advance(600);
  EXPECT_EQ(recNo(), 9);
  mouseMove(next, {next->Width() + 30, next->Height() + 30});
  advance(1000);
  EXPECT_EQ(recNo(), 9);
  // On returning, the initial delay starts over: 500 ms give one move, to 10, and the release
  // gives 11.
  mouseMove(next, middle(next));
  advance(500);
  EXPECT_EQ(recNo(), 10);
  mouseUp(next, middle(next));
  EXPECT_EQ(recNo(), 11);

  // Other timings, and a style that never repeats.
  nav->RepeatInterval()->InitialDelay = 200;
  nav->RepeatInterval()->Interval = 50;
  mouseDown(next, middle(next));
  // With a 200 ms delay and a 50 ms interval, 300 ms give moves at 200, 250 and 300: 11 to 14.
  advance(300);
  EXPECT_EQ(recNo(), 14);
  mouseUp(next, middle(next));
  // Insert never repeats: no timer appears, and the one insert adds no record to the count, so it
  // is still pending.
  TqxNavButton* insert = button(S::nbsInsert);
  mouseDown(insert, middle(insert));
  EXPECT_EQ(insert->RepeatTimer(), nullptr);
  advance(2000);
  mouseUp(insert, middle(insert));
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  EXPECT_EQ(cds->RecordCount(), 100) << "one insert, nothing repeated";
}

// ---- Layout and sizing ---------------------------------------------------------------

TEST_F(QxNavigator, VisibleButtonsShowAndHideByStyle) {
  navigator(10);
  // The added custom button is not named in the visible set, so SetVisibleButtons hides it.
  auto* custom = nav->Buttons()->Add(S::nbsCustom);
  nav->SetVisibleButtons({S::nbsFirst, S::nbsLast});
  EXPECT_EQ(nav->Buttons()->VisibleCount(), 2);
  EXPECT_EQ(nav->Buttons()->VisibleButtons(0)->Style(), S::nbsFirst);
  EXPECT_EQ(nav->Buttons()->VisibleButtons(1)->Style(), S::nbsLast);
  EXPECT_FALSE(custom->Visible());
  // The getter keeps reporting qxNavigationStyles rather than the two styles just set.
  EXPECT_EQ(nav->VisibleButtons().ToInt(), qxNavigationStyles.ToInt()) << "hidden ones still count";
  // Only the two visible buttons take room, so the navigator shrinks to two widths.
  EXPECT_EQ(nav->Width(), 2 * custom->Width()) << "the navigator fits the two";
  // A style without a button gets one at its own position.
  nav->SetVisibleButtons({S::nbsFirst, S::nbsLocateDialog});
  EXPECT_EQ(nav->Buttons()->VisibleButtons(1)->Style(), S::nbsLocateDialog);
  // Its place is the style's ordinal, here beyond the last: the last.
  EXPECT_EQ(nav->Buttons()->VisibleButtons(1)->Index(), nav->Buttons()->Count() - 1);

  // A navigator without buttons makes the default ones first.
  auto* bare = new TqxDBNavigator(form);
  bare->SetParent(form);
  bare->SetVisibleButtons({S::nbsNext});
  EXPECT_EQ(bare->Buttons()->Count(), 14);
  EXPECT_EQ(bare->Buttons()->VisibleCount(), 1);
}

TEST_F(QxNavigator, LineBreaksMakeRowsAndAutosizeSharesTheRemainderFromTheFirst) {
  navigator(10);
  nav->SetVisibleButtons({S::nbsFirst, S::nbsPriorPage, S::nbsPrior, S::nbsNext, S::nbsNextPage, S::nbsLast,
                          S::nbsInsert});
  // A break before visible button 4 (NextPage) gives rows of 4 and 3, so the navigator is 4
  // buttons wide and 2 high.
  nav->Buttons()->VisibleButtons(4)->SetLineBreak(true);
  const Integer w = button(S::nbsFirst)->Width(), h = button(S::nbsFirst)->Height();
  EXPECT_EQ(nav->Width(), 4 * w);
  EXPECT_EQ(nav->Height(), 2 * h);
  EXPECT_EQ(nav->Buttons()->VisibleButtons(4)->Left(), 0);
  EXPECT_EQ(nav->Buttons()->VisibleButtons(4)->Top(), h);

  // Buttons sized to the navigator: 101 across four and three, 51 over two rows.
  nav->SetAutosizeStyle(TqxNavAutoSizeStyle::asSizeNavButtons);
  // 101 over four is 25 with 1 left over, which goes to the first: 26, 25, 25, 25, so button 3
  // starts at 76. The second row is 101 over three with 2 left: 34, 34, 33. The height is 51 over
  // two: rows of 26 and 25.
  nav->SetBounds(nav->Left(), nav->Top(), 101, 51);
  nav->Buttons()->UpdateButtonsRect();
  struct Case {
    Integer visible, left, top, width, height;
  } cases[] = {{0, 0, 0, 26, 26},  {1, 26, 0, 25, 26},  {3, 76, 0, 25, 26},
               {4, 0, 26, 34, 25}, {5, 34, 26, 34, 25}, {6, 68, 26, 33, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visible);
    TqxNavButton* b = nav->Buttons()->VisibleButtons(c.visible);
    EXPECT_EQ(b->BoundsRect(), Bounds(c.left, c.top, c.width, c.height));
  }
  // With bevels the margin is their count.
  nav->SetBevelOuter(TBevelCut::bvRaised);
  nav->SetBevelInner(TBevelCut::bvLowered);
  EXPECT_EQ(nav->GetBevelCount(), 2);
  nav->Buttons()->UpdateButtonsRect();
  EXPECT_EQ(nav->Buttons()->VisibleButtons(0)->BoundsRect(), Bounds(2, 2, 25, 24));

  // Vertically the navigator sizes to one column per line.
  nav->SetBevelOuter(TBevelCut::bvNone);
  nav->SetBevelInner(TBevelCut::bvNone);
  nav->SetAutosizeStyle(TqxNavAutoSizeStyle::asSizeNavigator);
  // The autosized buttons are reset to one size first, because asSizeNavigator sizes the navigator
  // from its buttons.
  for (Integer i = 0; i < nav->Buttons()->VisibleCount(); ++i)
    nav->Buttons()->VisibleButtons(i)->SetBounds(0, 0, w, h);
  nav->SetBounds(nav->Left(), nav->Top(), w, 4 * h);
  // In vertical layout each line is a column: buttons 0 to 3 fill the first and 4 to 6 the second,
  // so button 5 sits at (w, h).
  nav->SetLayout(TqxNavLayout::nlVertical);
  EXPECT_EQ(nav->Width(), 2 * w);
  EXPECT_EQ(nav->Height(), 4 * h);
  EXPECT_EQ(nav->Buttons()->VisibleButtons(5)->BoundsRect(), Bounds(w, h, w, h));
}

// ---- Dialog buttons -----------------------------------------------------------------

TEST_F(QxNavigator, DialogButtonsFindOrCreateTheirDialogByClassName) {
  // Held for the whole test, so the locate and search names resolve to recorders; the record view
  // name keeps whatever was registered. The destructors restore the previous classes when the test
  // ends.
  Registered<0> locate;
  Registered<1> search;
  navigator(10);
  // Adds four dialog buttons to the 14 defaults.
  nav->Buttons()->AddOrvandelDialogs();
  EXPECT_EQ(nav->Buttons()->Count(), 18);
  std::vector<TqxCustomDialog*> created;
  for (S s : {S::nbsLocateDialog, S::nbsSearchDialog, S::nbsFilterDialog})
    button(s)->OnAfterCreateDialog = on<TqxCustomDialog*>([&](TqxCustomDialog* D) { created.push_back(D); });

  // Created with the navigator as owner, DataSource set; run.
  click(button(S::nbsLocateDialog));
  auto* made = DynCast<TRecordingDialog>(button(S::nbsLocateDialog)->Dialog());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), u"TqxLocateDialog");
  EXPECT_EQ(made->Owner(), nav);
  EXPECT_EQ(made->DataSource(), source);
  EXPECT_EQ(made->Runs, 1);
  ASSERT_EQ(created.size(), 1u);
  // The second click runs the same dialog, and the after-create event does not fire again.
  click(button(S::nbsLocateDialog));
  EXPECT_EQ(made->Runs, 2);
  EXPECT_EQ(created.size(), 1u) << "made once";

  // The search dialog gets its table instead.
  click(button(S::nbsSearchDialog));
  auto* searcher = DynCast<TRecordingDialog>(button(S::nbsSearchDialog)->Dialog());
  ASSERT_NE(searcher, nullptr);
  EXPECT_EQ(searcher->SearchTable(), cds);
  EXPECT_EQ(searcher->DataSource(), nullptr);

  // The filter dialog belongs to the data set, so a second navigator on it
  // shares it (run without its form here).
  auto* filterButton = button(S::nbsFilterDialog);
  auto* secondNavigator = new TqxDBNavigator(form);
  secondNavigator->SetBounds(8, 80, 100, 25);
  secondNavigator->SetParent(form);
  secondNavigator->SetDataSource(source);
  // This navigator was never painted, so it holds only the added button, which is already enabled
  // for the shared source.
  TqxNavButton* second = secondNavigator->Buttons()->Add(S::nbsFilterDialog);
  EXPECT_TRUE(second->Enabled());
  filterButton->OnAfterCreateDialog = on<TqxCustomDialog*>([&](TqxCustomDialog* D) {
    created.push_back(D);
    // Keeps the real filter dialog from showing its form during the run.
    static_cast<TqxFilterDialog*>(D)->ShowDialog = false;
  });
  click(filterButton);
  ASSERT_NE(filterButton->Dialog(), nullptr);
  EXPECT_EQ(filterButton->Dialog()->Owner(), cds);
  EXPECT_EQ(static_cast<TqxFilterDialog*>(filterButton->Dialog())->DataSource(), source);
  // Any creation through the second button fails the test: it must find the dialog the data set
  // already owns.
  second->OnAfterCreateDialog =
      on<TqxCustomDialog*>([&](TqxCustomDialog*) { ADD_FAILURE() << "the data set's dialog is shared"; });
  click(second);
  EXPECT_EQ(second->Dialog(), filterButton->Dialog());

  // A dialog given to a button decides its style; freeing it clears Dialog.
  auto* given = DynCast<TRecordingDialog>(locate.cls->Factory(form));
  TqxNavButton* custom = nav->Buttons()->Add(S::nbsCustom);
  custom->SetDialog(given);
  EXPECT_EQ(custom->Style(), S::nbsLocateDialog);
  EXPECT_FALSE(custom->Enabled()) << "its dialog has no data set";
  given->SetDataSource(source);
  custom->RefreshState(C::usOther);
  EXPECT_TRUE(custom->Enabled());
  // Deleting the dialog reaches the button, which clears its Dialog so no freed pointer is kept.
  delete given;
  EXPECT_EQ(custom->Dialog(), nullptr);
}

// ---- Streaming ----------------------------------------------------------------------

TEST_F(QxNavigator, ALayoutHoldsANavigatorWithItsButtons) {
  customers(10);
  // The layout text refers to the source by this name, so it must be set before reading.
  source->SetName(u"Source1");
  const char* text = R"(object F: TForm
  object Nav: TqxDBNavigator
    Left = 4
    Top = 4
    Width = 200
    Height = 30
    DataSource = Source1
    MoveBy = 5
    Options = [noConfirmDelete, noUseInternationalText]
    object NavNext: TqxNavButton
      Style = nbsNext
      Hint = 'my hint'
    end
    object NavPage: TqxNavButton
      Style = nbsNextPage
    end
    object NavOwn: TqxNavButton
      Style = nbsCustom
      LineBreak = True
      Hint = '自訂'
    end
  end
end
)";
  ReadLayout(form, text, u"navigator");
  auto* n = DynCast<TqxDBNavigator>(form->FindComponent(u"Nav"));
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->Buttons()->Count(), 3);
  // Pointed at the loaded navigator so that the fixture helpers act on it.
  nav = n;
  EXPECT_EQ(n->DataSource(), source);
  EXPECT_EQ(n->MoveBy(), 5);
  TqxNavButton* next = n->Buttons()->Buttons(0);
  EXPECT_EQ(next->Name(), u"NavNext");
  EXPECT_EQ(next->ImageList(), qxNavigatorImages()) << "loading re-applies the image";
  // The hint written in the layout is replaced by the text from the settings once loading ends.
  EXPECT_EQ(next->Hint(), u"Move to next record") << "hints taken from the settings";
  // MoveBy 5 from the layout fills the page hint.
  EXPECT_EQ(n->Buttons()->Buttons(1)->Hint(), u"Move forward 5 records");
  EXPECT_EQ(n->Buttons()->Buttons(2)->Hint(), u"自訂");
  EXPECT_TRUE(n->Buttons()->Buttons(2)->LineBreak());
  // LineBreak moves the third button to a second row, one button height down.
  EXPECT_EQ(n->Buttons()->Buttons(2)->Top(), next->Height());
  show(form);
  cds->First();
  click(next);
  EXPECT_EQ(recNo(), 2);
}

// ---- Accelerators, bad calls -----------------------------------------------------------

TEST_F(QxNavigator, AnAcceleratorClicksItsButton) {
  navigator(10);
  TqxNavButton* next = button(S::nbsNext);
  // The ampersand makes N the accelerator, and ShowText shows the caption. Alt+N then clicks Next,
  // and while the button is disabled the key does nothing.
  next->SetCaption(u"&N");
  next->SetShowText(true);
  cds->First();
  key('N', {TShiftStateItem::ssAlt});
  EXPECT_EQ(recNo(), 2);
  next->SetEnabled(false);
  key('N', {TShiftStateItem::ssAlt});
  EXPECT_EQ(recNo(), 2);
}

TEST_F(QxNavigator, BadCallsRaiseTheirErrors) {
  navigator(10);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char16_t* message;
  } cases[] = {
      {"Buttons[14]", [&] { nav->Buttons()->Buttons(14); }, u"Index of Buttons[] out of range"},
      {"Buttons[-1]", [&] { nav->Buttons()->Buttons(-1); }, u"Index of Buttons[] out of range"},
      {"VisibleButtons[14]", [&] { nav->Buttons()->VisibleButtons(14); }, u"Index of VisibleButtons[] out of range"},
      {"Index 20", [&] { button(S::nbsNext)->SetIndex(20); }, u"Index of Buttons[] out of range"},
      {"a foreign child", [&] { (new TLabel(form))->SetParent(nav); },
       u"TqxDBNavigator only accepts controls derived from TqxNavButton"},
      {"no data source", [&] { nav->SetDataSource(nullptr); nav->GetDataSet(true); },
       u"Error, DataSource not assigned"},
      {"no data set", [&] { nav->SetDataSource(new TDataSource(form)); nav->GetDataSet(true); },
       u"Field '%s' has no dataset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each call must raise EInvalidOperation with exactly its message. A call that raises nothing
    // records a failure.
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  // None of the failed calls added a button or left the label among the buttons.
  EXPECT_EQ(nav->Buttons()->Count(), 14);

  // A button parented elsewhere: the error box, then a silent abort.
  auto* stray = new TqxNavButton(form);
  auto* panel = new TPanel(form);
  panel->SetName(u"Panel9");
  // A parent other than a navigator brings up the error box and then a silent EAbort. The button
  // keeps no parent.
  EXPECT_THROW(stray->SetParent(panel), EAbort);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Text, u"Parent of TqxNavButton must be TqxDBNavigator Panel9");
  EXPECT_EQ(stray->Parent(), nullptr);
  // Without a navigator its index has no collection to look in.
  EXPECT_THROW(stray->Index(), EAbort);
  EXPECT_EQ(dialogLog().back().Text, u"Parent propety of TqxNavButton not defined.");
}

// ---- Design time -------------------------------------------------------------------

TEST_F(QxNavigator, AtDesignTimeButtonsAreNamedDraggedAndSelected) {
  customers(5);
  // Design mode is set before the navigator exists, so its buttons are created and named as at
  // design time.
  form->SetDesigning(true);
  nav = new TqxDBNavigator(form);
  nav->SetName(u"Nav");
  nav->SetBounds(8, 8, 600, 25);
  nav->SetParent(form);
  nav->SetDataSource(source);
  nav->Buttons()->CreateDefaultButtons();
  nav->Buttons()->UpdateButtonsRect();
  show(form);
  pump();
  // Names join the navigator's name, the style's name and a counter per style: a second First gets
  // 2, and a custom button is named Button.
  EXPECT_EQ(nav->Buttons()->Buttons(0)->Name(), u"NavFirst1");
  EXPECT_EQ(nav->Buttons()->Buttons(1)->Name(), u"NavPriorPage1");
  EXPECT_EQ(nav->Buttons()->Add(S::nbsCustom)->Name(), u"NavButton1");
  EXPECT_EQ(nav->Buttons()->Add(S::nbsFirst)->Name(), u"NavFirst2");

  // The collection editor's view.
  IqxCollection* collection = nav->Buttons();
  // The collection editor sees the 14 defaults plus the two added buttons.
  EXPECT_EQ(collection->GetItemCount(), 16);
  std::vector<String> renamed, selected;
  // Item 2 is the Prior button. Both callbacks are set on it alone, so only its rename and
  // selection are recorded.
  IqxCollectionItem* item = collection->GetItem(2);
  item->SetOnUpdateName([&](IqxCollectionItem* I) { renamed.push_back(I->GetDisplayName()); });
  item->SetSelectionMethod([&](IqxCollectionItem* I) { selected.push_back(I->GetDisplayName()); });
  EXPECT_EQ(item->GetCollection(), collection);
  EXPECT_EQ(item->GetInstance(), nav->Buttons()->Buttons(2));

  // Renaming the navigator renames its buttons.
  nav->SetName(u"Bar");
  EXPECT_EQ(nav->Buttons()->Buttons(0)->Name(), u"BarFirst1");
  EXPECT_EQ(renamed, std::vector<String>{u"BarPrior1"});

  // A click goes to the navigator, selecting the button; nothing moves.
  std::vector<TPoint> navigatorDowns;
  // At design time the mouse goes to the navigator. The X it receives is the button's centre in
  // navigator coordinates, and the record stays at 2.
  nav->OnMouseDown = on<TObject*, TMouseButton, TShiftState, Integer, Integer>(
      [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { navigatorDowns.push_back({X, Y}); });
  cds->First();
  cds->Next();
  auto* prior = nav->Buttons()->Buttons(2);
  auto* next = nav->Buttons()->Buttons(3);
  click(next);
  EXPECT_EQ(recNo(), 2);
  ASSERT_EQ(navigatorDowns.size(), 1u);
  EXPECT_EQ(navigatorDowns[0].X, next->Left() + next->Width() / 2);

  // Two rows: 14, then the two added. Dragging Prior onto Refresh's place
  // moves it there; dropped right of the last button (on the second row)
  // or below it, a button goes last; right of the longer first row it
  // stays.
  const Integer last = nav->Buttons()->Count() - 1;
  TqxNavButton* refresh = nav->Buttons()->Buttons(11);
  // Prior at index 2, dropped 3 pixels inside Refresh's place, takes index 11. Refresh and the
  // buttons before it shift down one.
  drag(prior, middle(prior), {refresh->Left() - prior->Left() + 3, 3});
  EXPECT_EQ(prior->Index(), 11);
  EXPECT_EQ(refresh->Index(), 10);
  EXPECT_EQ(selected, std::vector<String>{u"BarPrior1"});
  TqxNavButton* lastButton = nav->Buttons()->Buttons(last);
  drag(next, middle(next), {lastButton->Left() + 40 - next->Left(), lastButton->Top() + 3 - next->Top()});
  EXPECT_EQ(next->Index(), last);
  TqxNavButton* first = nav->Buttons()->Buttons(0);
  // A drop right of the longer first row finds no place, so First stays at index 0. A drop below
  // the rows makes it last.
  drag(first, middle(first), {nav->Width() + 10 - first->Left(), 3});
  EXPECT_EQ(first->Index(), 0);
  drag(first, middle(first), {3, 3 * first->Height()});
  EXPECT_EQ(first->Index(), last);

  // The editor's add makes a custom button; its designer control is told
  // of changes and freed with the collection.
  auto* designer = new TRecordingControl(nullptr);
  collection->SetDesigner(designer);
  const Integer before = nav->Buttons()->Count();
  IqxCollectionItem* added = collection->AddItem();
  EXPECT_EQ(static_cast<TqxNavButton*>(added->GetInstance())->Style(), S::nbsCustom);
  EXPECT_EQ(nav->Buttons()->Count(), before + 1);
  EXPECT_GE(designer->changes, 1);
  // Clear removes every button, not just the added one.
  collection->Clear();
  EXPECT_EQ(nav->Buttons()->Count(), 0);
}

// ---- Screens ------------------------------------------------------------------------

// A transparent navigator (made so, as a layout makes it) standing on a
// transparent panel has the panel drawn again under a button that changes
// its look (left by the mouse, disabled, enabled), so the button never
// shows a stale background; an opaque navigator leaves the panel alone.
TEST_F(QxNavigator, ATransparentNavigatorHasItsParentRepaintUnderAChangingButton) {
  // Each pass builds its own panel and navigator and frees them, so the opaque pass starts without
  // the transparent one's windows.
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    customers(30);
    auto* panel = new TqxCustomTransparentPanel(form);
    panel->SetTransparent(true);
    panel->SetBounds(4, 4, 480, 60);
    panel->SetParent(form);
    nav = new TqxDBNavigator(form);
    nav->SetTransparent(transparent);
    nav->SetBounds(8, 8, 1, 25);
    nav->SetParent(panel);
    nav->SetDataSource(source);
    show(form);
    pump();
    EXPECT_EQ((GetWindowLong(nav->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0, transparent);
    cds->First();
    cds->Next();
    TqxNavButton* next = button(S::nbsNext);
    // The button's top-left corner in the panel's client coordinates. The expected update
    // rectangle is the button's area there.
    const TPoint corner = panel->ScreenToClient(next->ClientToScreen(TPoint{0, 0}));
    const TRect inPanel{corner.X, corner.Y, corner.X + next->Width(), corner.Y + next->Height()};
    struct Step {
      const char* what;
      std::function<void()> run;
    } steps[] = {
        {"left by the mouse", [&] { next->Perform(CM_MOUSELEAVE, 0, 0); }},
        {"disabled", [&] { next->SetEnabled(false); }},
        {"enabled again", [&] { next->SetEnabled(true); }},
    };
    for (const Step& st : steps) {
      SCOPED_TRACE(st.what);
      // Pumping first paints away any pending region, so GetUpdateRect sees only what the step
      // caused.
      pump();
      st.run();
      RECT update{};
      // FALSE asks for the update rectangle without erasing it.
      const bool panelToDraw = GetUpdateRect(panel->Handle(), &update, FALSE);
      EXPECT_EQ(panelToDraw, transparent);
      if (transparent) {
        EXPECT_EQ(update, inPanel);
      }
    }
    nav->Free();
    nav = nullptr;
    panel->Free();
  }
}

TEST_F(QxNavigator, NavigatorsInTheirStylesAreDrawn) {
  customers(10);
  form->SetClientWidth(480);
  form->SetClientHeight(200);
  // Flat and raised, enabled and disabled, with the dialog buttons; one
  // more on two rows.
  struct Look {
    bool flat, enabled;
    Integer top;
  } looks[] = {{true, true, 8}, {false, true, 40}, {true, false, 72}, {false, false, 104}};
  std::vector<TqxDBNavigator*> made;
  for (const Look& l : looks) {
    auto* n = new TqxDBNavigator(form);
    n->SetBounds(8, l.top, 1, 25);
    n->SetParent(form);
    n->SetDataSource(source);
    n->SetFlat(l.flat);
    made.push_back(n);
  }
  auto* rows = new TqxDBNavigator(form);
  rows->SetBounds(8, 136, 1, 25);
  rows->SetParent(form);
  rows->SetDataSource(source);
  show(form);
  pump();
  for (std::size_t i = 0; i < made.size(); ++i) {
    // 18 buttons of 25 fit 450 across, so after the dialog buttons are added they still fit on one
    // row.
    made[i]->SetWidth(18 * 25);
    made[i]->Buttons()->AddOrvandelDialogs();
    made[i]->SetEnabled(looks[i].enabled);
  }
  // A break before button 7 gives two rows of 25 each, so the navigator is 50 high.
  rows->Buttons()->Buttons(7)->SetLineBreak(true);
  cds->First();
  cds->Next();
  pump();
  EXPECT_EQ(made[0]->Buttons()->GetBottomButton()->Top(), 0) << "one row of 18";
  EXPECT_EQ(rows->Height(), 50);
  // Each button shows its own picture: no two neighbours alike.
  TqxDBNavigator* n = made[0];
  for (Integer i = 1; i < 18; ++i) {
    auto* a = n->Buttons()->Buttons(i - 1);
    auto* b = n->Buttons()->Buttons(i);
    bool differs = false;
    // Pixels from 3 to 21 lie inside each button's picture, away from the frame, so a difference
    // means different images.
    for (Integer y = 3; y < 22 && !differs; ++y)
      for (Integer x = 3; x < 22 && !differs; ++x) differs = pixel(n, a->Left() + x, y) != pixel(n, b->Left() + x, y);
    EXPECT_TRUE(differs) << i;
  }
  // A disabled navigator shows the disabled images: not the enabled ones.
  bool greyed = false;
  for (Integer y = 3; y < 22 && !greyed; ++y)
    for (Integer x = 3; x < 22 && !greyed; ++x) greyed = pixel(made[0], x, y) != pixel(made[2], x, y);
  EXPECT_TRUE(greyed);
  shot("qx-navigator");
  // Each navigator is redrawn under the theme so that the second screenshot shows the themed look.
  SetThemeScheme(TThemeScheme::NormalColor);
  for (TqxDBNavigator* m : made) m->Invalidate();
  rows->Invalidate();
  pump();
  shot("qx-navigator-themed");
}

// ---- A unidirectional query on Firebird --------------------------------------------

class QxNavigatorFirebird : public QxNavigator {
 protected:
  static void SetUpTestSuite() {
    // One database for the whole suite, built and filled before its first test and deleted after
    // its last.
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(60));"
        u"insert into CUSTOMER values (1, '王小明');"
        u"insert into CUSTOMER values (2, '張三');"
        u"insert into CUSTOMER values (3, '李四');");
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static fbtest::TempDatabase* db_;
};
fbtest::TempDatabase* QxNavigatorFirebird::db_ = nullptr;

TEST_F(QxNavigatorFirebird, AMoveBackOnAUnidirectionalQueryFailsOnceAndTheNavigatorStaysUsable) {
  RegisterSqlClasses();
  auto* connection = new TSQLConnection(form);
  connection->SetLoginPrompt(false);
  fbtest::SetLoginParams(connection->Params(), db_->Database());
  auto* q = new TSQLQuery(form);
  q->SetSQLConnection(connection);
  q->SQL()->SetText(u"select ID, NAME from CUSTOMER order by ID");
  // The source holds the open query before navigator(-1), which builds no customer set of its own.
  source->SetDataSet(q);
  q->Open();
  navigator(-1);
  EXPECT_FALSE(button(S::nbsInsert)->Enabled()) << "a query cannot be modified";
  click(button(S::nbsNext));
  // Next reaches the second row of the ID order.
  EXPECT_EQ(q->FieldByName(u"NAME")->AsString(), u"張三");
  TqxNavButton* prior = button(S::nbsPrior);
  ASSERT_TRUE(prior->Enabled());
  // A click: the error once, the repeat stopped.
  std::size_t before = dialogLog().size();
  // Moving back on the query fails once: one entry in the log, and the repeat timer is gone at
  // once.
  click(prior);
  EXPECT_EQ(dialogLog().size(), before + 1) << "the data set's error, once";
  EXPECT_EQ(prior->RepeatTimer(), nullptr);
  advance(2000);
  EXPECT_EQ(dialogLog().size(), before + 1);
  // Held: the first repeat fails and ends the repeat.
  before = dialogLog().size();
  // Held down, the first repeat fails, is reported once and ends the repeat. The record stays on
  // the second row.
  mouseDown(prior, middle(prior));
  advance(2000);
  EXPECT_EQ(dialogLog().size(), before + 1);
  EXPECT_EQ(prior->RepeatTimer(), nullptr);
  EXPECT_EQ(q->FieldByName(u"NAME")->AsString(), u"張三");
  mouseUp(prior, middle(prior));
  // The navigator goes on working.
  click(button(S::nbsNext));
  EXPECT_EQ(q->FieldByName(u"NAME")->AsString(), u"李四");
}

}  // namespace

IMPLEMENT_CLASS(TRecordingDialog, TqxCustomDialog)
