// The incremental search edit, typed into: the delay on the virtual clock
// (coalescing, the table-kind interval, SearchDelay), keys that never
// search, completion with the found part selected and taken back, the
// narrowed table's range, the case rule over Locate and qxFindValue,
// several fields, the custom search with its cut, a text the field cannot
// hold, picture masks, the warnings, the unfocused painting and a
// borderless edit's Enter and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Layout.h"
#include "platform/db/MemCursor.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/foundation/qxframe.h"
#include "tests/source/windows/dialogs/QxKeyComboTestSupport.h"

namespace {

using CaseRule = TqxSearchCaseSensitivity;

// A local table of the library's class that is no client data set: the
// only kind the search edit gives half its delay. It publishes no
// variables, so it reads as not SQL-based.
namespace local {
// The case table below gives this kind a 100 ms delay against 200 for the client data set from
// people(); the test builds it with a single NAME field.
class TqxTable : public TMemDataSet {
  DECLARE_CLASS(TqxTable, TMemDataSet)
 public:
  explicit TqxTable(TComponent* AOwner) : TMemDataSet(AOwner) {}
};
IMPLEMENT_CLASS(TqxTable, TMemDataSet)
}  // namespace local

// Fixture for the search edit: focused wires an edit to the fixture's source, records each
// AfterSearch result in results in order, and returns the edit focused.
class QxIncrementalSearch : public QxKeyComboFixture {
 protected:
  // A focused search edit over the data source, counting its searches.
  TqxIncrementalSearch* focused() {
    TqxIncrementalSearch* s = searchEdit();
    s->SetDataSource(source);
    sink.AfterSearch = [this](bool Found) { results.push_back(Found); };
    s->OnAfterSearch = TqxAfterSearchEvent(&sink, &TEventSink::OnAfterSearch);
    show(form);
    // Focus is set and messages pumped before any typing, so the keys reach the edit.
    s->SetFocus();
    pump();
    return s;
  }
  // The current record's NAME; the tests use it to check where a search left the cursor.
  static String name(TDataSet* t) { return t->FieldByName(u"NAME")->AsString(); }
  std::vector<bool> results;
};

// Keys come at 0, Delay/2 and Delay, and the search waits a full Delay after the last one: on a
// client data set at 200 ms it runs at 400, not at 399. Only the local table holds Abc, so only
// there is the result true and the cursor moved.
TEST_F(QxIncrementalSearch, TypingWithinTheDelayRunsOneSearchAfterTheLastKey) {
  const struct {
    const char* Case;
    bool LocalTable;
    Integer SearchDelay;
    UInt64 Delay;
  } cases[] = {
      {"a client data set", false, 0, 200},
      {"a local table of the library", true, 0, 100},
      {"SearchDelay on a client data set", false, 500, 500},
      {"SearchDelay on a local table", true, 500, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    results.clear();
    TDataSet* t = nullptr;
    if (c.LocalTable) {
      auto* lt = new local::TqxTable(form);
      lt->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
      lt->CreateDataSet();
      for (const char16_t* n : {u"Zed", u"Abbott", u"Abc"}) lt->AppendRecord({Variant(n)});
      lt->First();
      source->SetDataSet(lt);
      t = lt;
    } else {
      t = people();
    }
    TqxIncrementalSearch* s = focused();
    s->SetSearchDelay(c.SearchDelay);
    type(u"a");
    advance(c.Delay / 2);
    type(u"b");
    advance(c.Delay / 2);
    type(u"c");
    advance(c.Delay - 1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(name(t), u"Zed");
    advance(1);
    EXPECT_EQ(results, (std::vector<bool>{c.LocalTable}));
    EXPECT_EQ(name(t), c.LocalTable ? u"Abc" : u"Zed");
    // Nothing is pending now: a tick of the handler does nothing.
    s->OnEditTimerEvent(nullptr);
    EXPECT_EQ(results.size(), 1u);
    // The edit is deleted so every case starts with a new one.
    delete s;
  }
}

// imeCommit counts as typing; the results end as true for 王, false for 王大 with a space, true for
// 王大 and false for 大.
TEST_F(QxIncrementalSearch, OnlyKeysThatCanChangeTheTextSearch) {
  TClientDataSet* t = people();
  TqxIncrementalSearch* s = focused();
  imeCommit(u"王");
  advance(200);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(name(t), u"王小明");
  // The program changed the text: moving, function and shift keys still
  // start no search.
  s->SetText(u"王大");
  for (Word k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_F5, VK_SHIFT, VK_TAB, VK_END}) {
    key(k);
    EXPECT_FALSE(s->DelayTimer()->Enabled()) << k;
  }
  // Space, Backspace and Delete search when they changed the text.
  s->SetFocus();
  key(VK_END);
  // End and Home only move the caret; Delete with the caret at the start removes the first
  // character.
  const struct {
    Word Key;
    const char16_t* Text;
    bool Searches;
  } keys[] = {{VK_SPACE, u"王大 ", true}, {VK_BACK, u"王大", true}, {VK_END, u"王大", false},
              {VK_HOME, u"王大", false},  {VK_DELETE, u"大", true}, {VK_DELETE, u"", true}};
  for (const auto& k : keys) {
    key(k.Key);
    EXPECT_EQ(s->Text(), k.Text);
    EXPECT_EQ(s->DelayTimer()->Enabled(), k.Searches) << k.Key;
    advance(200);
  }
  // The emptied text moves to the first record without a search event.
  EXPECT_EQ(name(t), u"Zed");
  EXPECT_EQ(results, (std::vector<bool>{true, false, true, false}));
}

// With ShowMatchText, finding Abbott fills in the text and selects the part not typed; x then
// replaces that selection, the search for Abbox fails and the cursor stays on Abbott.
TEST_F(QxIncrementalSearch, TheCompletionSelectsTheFoundPartAndIsTakenBackWithoutSearching) {
  TClientDataSet* t = people();
  TqxIncrementalSearch* s = focused();
  s->SetShowMatchText(true);
  type(u"abbo");
  advance(200);
  EXPECT_EQ(s->Text(), u"Abbott");
  EXPECT_EQ(s->SelText(), u"tt");
  // A further letter replaces the selection and searches again.
  type(u"x");
  EXPECT_EQ(s->Text(), u"Abbox");
  advance(200);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(name(t), u"Abbott");
  // Backspace and Delete under the completion do not search.
  key(VK_BACK);
  key(VK_BACK);
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_FALSE(s->DelayTimer()->Enabled());
  advance(200);
  EXPECT_EQ(results.size(), 2u);
}

// NarrowSearch is a table variable; emptying the text calls FastCancelRange only when it is true,
// and then once.
TEST_F(QxIncrementalSearch, EmptyingTheTextLiftsANarrowedTablesRange) {
  const struct {
    bool Narrow;
    size_t Cancels;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Narrow);
    auto* t = people<TqxTable>();
    t->Variables[u"NarrowSearch"] = c.Narrow;
    TqxIncrementalSearch* s = focused();
    s->SetShowMatchText(true);
    imeCommit(u"王");
    advance(300);
    EXPECT_EQ(s->Text(), u"王小明");
    key(VK_BACK);  // the selection
    key(VK_BACK);  // the typed text
    EXPECT_EQ(s->Text(), u"");
    EXPECT_EQ(t->CallsWith(u"FastCancelRange").size(), c.Cancels);
    delete s;
  }
}

// Auto-detect takes the case rule from the active index only when Locate is used; a rule set on
// the edit overrides the index on either path.
TEST_F(QxIncrementalSearch, TheCaseFollowsTheIndexUnlessTheEditDecides) {
  // ABBA comes before abbey in any order: a search ignoring case finds it,
  // a case-sensitive search for "abb" finds abbey.
  const struct {
    const char* Case;
    bool UseLocate;
    CaseRule Rule;
    TIndexOptions IndexOptions;
    const char16_t* Found;
  } cases[] = {
      {"Locate, detected from a case-sensitive index", true, CaseRule::qxcsAutoDetect, {}, u"abbey"},
      {"qxFindValue ignores the detected case", false, CaseRule::qxcsAutoDetect, {}, u"ABBA"},
      {"Locate, case-sensitive by the edit", true, CaseRule::qxcsCaseSensitive, {TIndexOption::ixCaseInsensitive},
       u"abbey"},
      {"qxFindValue, case-sensitive by the edit", false, CaseRule::qxcsCaseSensitive, {}, u"abbey"},
      {"Locate, a case-insensitive index", true, CaseRule::qxcsAutoDetect, {TIndexOption::ixCaseInsensitive},
       u"ABBA"},
      {"Locate, case-insensitive by the edit", true, CaseRule::qxcsCaseInsensitive, {}, u"ABBA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The global Locate switch chooses Locate or qxFindValue for this case's search.
    qxGlobalIntl->SetUseLocateMethodForSearch(c.UseLocate);
    TClientDataSet* t = people();
    // Empty options give a case-sensitive index on AGE; ixCaseInsensitive makes it ignore case.
    t->IndexDefs()->Add(u"ByAge", u"AGE", c.IndexOptions);
    t->SetIndexName(u"ByAge");
    t->First();
    TqxIncrementalSearch* s = focused();
    s->SetSearchField(u"NAME");
    s->SetCaseSensitivity(c.Rule);
    type(u"abb");
    advance(200);
    EXPECT_EQ(name(t), c.Found);
    delete s;
  }
}

// A text split at ';' is paired piece by piece with the fields of SearchField, but only on a
// TTable; a client data set, or a field the table lacks, gives a false result and no move.
TEST_F(QxIncrementalSearch, SeveralFieldsPairWithThePiecesOfTheTextOnATableOnly) {
  const struct {
    const char* Case;
    bool Table;
    const char16_t* Typed;
    bool Found;
    const char16_t* At;
  } cases[] = {
      {"both pieces on a table", true, u"abb;高", true, u"abbey"},
      {"nothing after the separator: the first field, separator and all", true, u"x;", true, u"x;y"},
      {"a client data set finds nothing", false, u"abb;高", false, u"Zed"},
      {"a name the table lacks finds nothing", true, u"abb;高", false, u"Zed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    results.clear();
    const std::initializer_list<std::vector<Variant>> rows = {{u"Zed", u"臺北", u"", 1, Variant()},
                                                              {u"ABBA", u"臺中", u"", 2, Variant()},
                                                              {u"abbey", u"高雄", u"", 3, Variant()},
                                                              {u"x;y", u"花蓮", u"", 4, Variant()}};
    TDataSet* t = c.Table ? static_cast<TDataSet*>(people<TTable>(rows)) : people(rows);
    TqxIncrementalSearch* s = focused();
    // Only the table case that is expected to fail searches NAME;TOWN; the others use NAME;CITY.
    s->SetSearchField(c.Found || !c.Table ? u"NAME;CITY" : u"NAME;TOWN");
    s->SetCaseSensitivity(CaseRule::qxcsCaseInsensitive);
    const String typed = c.Typed;
    // All but the last character are typed, and the last goes through the IME commit, which
    // handles the CJK 高.
    type(typed.substr(0, typed.size() - 1));
    imeCommit(typed.substr(typed.size() - 1));
    advance(200);
    EXPECT_EQ(results, (std::vector<bool>{c.Found}));
    EXPECT_EQ(name(t), c.At);
    // The recorded Locate call is checked only for the case with both pieces on the table.
    if (c.Table && c.Found && String(c.Typed) == u"abb;高") {
      EXPECT_EQ(static_cast<TTable*>(t)->CallsWith(u"Locate"),
                (std::vector<String>{u"Locate NAME;CITY=<array> ci pk"}));
    }
    delete s;
  }
}

// CharLength 4 makes the edit cut 王小明先生 to 王小明先 before the handler sees it; the handler matches
// only the first three characters, and its Found, not a search of the edit's own, becomes the
// result.
TEST_F(QxIncrementalSearch, TheCustomSearchGetsTheTextCutToTheFieldAndDecidesTheResult) {
  // CODE holds 4 characters in 12 bytes, as a UTF8 column reports itself.
  TClientDataSet* t = qxtest::MakeDataSet(form, {{u"CODE", TFieldType::ftString, 12}, {u"NAME", TFieldType::ftString, 20}},
                                          {{u"A001", u"甲"}, {u"王小明", u"乙"}});
  static_cast<TStringField*>(t->FieldByName(u"CODE"))->SetCharLength(4);
  source->SetDataSet(t);
  struct Call {
    TDataSet* Table;
    String Field, Value;
    bool PerformLookup;
  };
  std::vector<Call> calls;
  TqxIncrementalSearch* s = focused();
  s->SetShowMatchText(true);
  s->OnPerformCustomSearch = TqxPerformSearchEvent(&sink, &TEventSink::OnCustomSearch);
  sink.CustomSearch = [&](TObject* Sender, TDataSet* Table, const String& Field, const String& Value,
                          bool PerformLookup, bool& Found) {
    EXPECT_EQ(Sender, s);
    calls.push_back({Table, Field, Value, PerformLookup});
    Found = Table->Locate(Field, Variant(Value.substr(0, 3)), {TLocateOption::loPartialKey});
  };
  imeCommit(u"王小明先生");
  advance(200);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Table, t);
  EXPECT_EQ(calls[0].Field, u"CODE");
  EXPECT_EQ(calls[0].Value, u"王小明先");
  EXPECT_FALSE(calls[0].PerformLookup);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  // The completion shows the found CODE value, not the text that was typed.
  EXPECT_EQ(s->Text(), u"王小明");
}

// AGE cannot take 2x and MISSING is no field, so both searches report false and leave the cursor
// on the second record, with Locate on and off.
TEST_F(QxIncrementalSearch, ATextTheFieldCannotHoldFindsNothingAndNothingMoves) {
  for (bool useLocate : {true, false}) {
    SCOPED_TRACE(useLocate);
    qxGlobalIntl->SetUseLocateMethodForSearch(useLocate);
    results.clear();
    TClientDataSet* t = people();
    t->Next();
    TqxIncrementalSearch* s = focused();
    s->SetSearchField(u"AGE");
    type(u"2x");
    advance(200);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(name(t), u"ABBA");
    s->SetSearchField(u"MISSING");
    type(u"1");
    advance(200);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(name(t), u"ABBA");
    delete s;
  }
}

// The query double answers MethodIsValidIndexField from ValidIndexFields, where a +case entry
// stands for a case-sensitive index. The edit asks for an index that ignores case, then a
// case-sensitive one, and locates with the first it gets; with none, with a live parameterized
// query, or when Locate raises, qxFindValue finds the record.
TEST_F(QxIncrementalSearch, AQueryOfTheLibraryChoosesLocateByItsIndexOrFallsBack) {
  const struct {
    const char* Case;
    std::set<String> Valid;
    bool Live, Raises;
    std::vector<String> Calls;
  } cases[] = {
      {"an index ignoring case", {u"NAME"}, false, false,
       {u"MethodIsValidIndexField NAME", u"Locate NAME=abb ci pk"}},
      {"a case-sensitive index", {u"NAME+case"}, false, false,
       {u"MethodIsValidIndexField NAME", u"MethodIsValidIndexField NAME case", u"Locate NAME=abb pk"}},
      {"no index: qxFindValue", {}, false, false,
       {u"MethodIsValidIndexField NAME", u"MethodIsValidIndexField NAME case"}},
      {"a live parameterized query: qxFindValue at once", {u"NAME"}, true, false, {}},
      {"a failing Locate: qxFindValue", {u"NAME"}, false, true,
       {u"MethodIsValidIndexField NAME", u"Locate raises"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    results.clear();
    auto* q = people<TqxQuery>();
    q->ValidIndexFields = c.Valid;
    q->LocateRaises = c.Raises;
    if (c.Live) q->Variables[u"IsLiveQuery"] = q->Variables[u"IsParameterizedQuery"] = true;
    TqxIncrementalSearch* s = focused();
    s->SetSearchField(u"NAME");
    type(u"abb");
    advance(200);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    // Any record starting with abb or ABB passes, since the cases reach it by different paths.
    EXPECT_TRUE(name(q).starts_with(u"abb") || name(q).starts_with(u"ABB")) << StringToUtf8(name(q));
    std::vector<String> calls;
    // Calls recorded with the set prefix are left out, so only index checks and Locate calls are
    // compared.
    for (const String& call : q->Calls)
      if (!call.starts_with(u"set ")) calls.push_back(call);
    EXPECT_EQ(calls, c.Calls);
    delete s;
  }
}

TEST_F(QxIncrementalSearch, APictureMaskShapesTheTypedText) {
  people();
  TqxIncrementalSearch* s = focused();
  // The mask's literal dash is inserted while typing, so 1234 becomes 12-34.
  s->SetPictureMask(u"##-##");
  type(u"1234");
  EXPECT_EQ(s->Text(), u"12-34");
}

// Without a data source, or with one that lacks a data set, typing warns and starts no timer; the
// two warnings are expected once each and in that order.
TEST_F(QxIncrementalSearch, TypingWithoutADataSetWarnsAndStartsNoTimer) {
  TqxIncrementalSearch* s = searchEdit();
  show(form);
  s->SetFocus();
  type(u"a");
  EXPECT_FALSE(s->DelayTimer()->Enabled());
  s->SetDataSource(source);
  type(u"b");
  EXPECT_FALSE(s->DelayTimer()->Enabled());
  EXPECT_EQ(warnings(), (std::vector<String>{u"DataSource not defined - object Search1",
                                             u"Dataset not defined for DataSource"}));
}

// With the frame enabled and the edit unfocused, the yellow non-focus colour is painted, sampled
// four pixels in from the right at mid-height.
TEST_F(QxIncrementalSearch, UnfocusedWithAFrameTheEditPaintsItsOwnColours) {
  people();
  TqxIncrementalSearch* s = searchEdit();
  s->SetDataSource(source);
  s->Frame()->SetEnabled(true);
  s->Frame()->SetNonFocusColor(clYellow);
  s->SetText(u"王小明");
  auto* other = new TEdit(form);
  other->SetBounds(10, 100, 100, 22);
  other->SetParent(form);
  show(form);
  other->SetFocus();
  pump();
  const Integer w = s->ClientWidth(), h = s->ClientHeight();
  EXPECT_EQ(pixel(s, w - 4, h / 2), static_cast<COLORREF>(ColorToRGB(clYellow)));
  // Focused, the edit's own window paints: no yellow left.
  s->SetFocus();
  pump();
  EXPECT_NE(pixel(s, w - 4, h / 2), static_cast<COLORREF>(ColorToRGB(clYellow)));
  // Without a non-focus font colour the text is the edit's own (black);
  // disabled, it is drawn in the inactive caption colour: no ink darker
  // than that colour (its anti-aliased edges are lighter).
  auto lum = [](COLORREF c) { return Integer(c & 0xFF) + Integer((c >> 8) & 0xFF) + Integer((c >> 16) & 0xFF); };
  auto darkestInk = [&] {
    Integer least = 3 * 255;
    for (Integer y = 0; y < h - 1; ++y)  // the bottom edge is the frame's
      for (Integer x = 0; x < w; ++x) least = std::min(least, lum(pixel(s, x, y)));
    return least;
  };
  other->SetFocus();
  s->Frame()->SetNonFocusColor(clNone);
  s->Invalidate();
  pump();
  const Integer inactive = lum(static_cast<COLORREF>(ColorToRGB(clInactiveCaption)));
  // Black text lies more than 100 below the inactive caption colour's sum.
  EXPECT_LT(darkestInk(), inactive - 100);
  s->SetEnabled(false);
  pump();
  const Integer disabled = darkestInk();
  // Disabled, some pixel lies 30 below white, so text was drawn, and none lies more than 24 below
  // the inactive caption colour.
  EXPECT_LT(disabled, 3 * 255 - 30) << "some text drawn";
  EXPECT_GE(disabled, inactive - 24);
}

// Without a border the edit's window is multiline; Enter and Escape are passed on to the panel as
// CN_KEYDOWN, and Tab is not.
TEST_F(QxIncrementalSearch, ABorderlessEditHandsEnterAndEscapeToItsParentToo) {
  people();
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 300, 100);
  panel->SetParent(form);
  TqxIncrementalSearch* s = searchEdit();
  s->SetParent(panel);
  s->SetBorderStyle(TBorderStyle::bsNone);
  show(form);
  EXPECT_TRUE(GetWindowLongW(s->Handle(), GWL_STYLE) & ES_MULTILINE);
  s->SetFocus();
  MessageSpy spy(panel);
  key(VK_RETURN);
  key(VK_ESCAPE);
  key(VK_TAB);
  std::vector<WPARAM> heard;
  for (const auto& m : spy.Messages)
    if (m.Msg == CN_KEYDOWN) heard.push_back(m.WParam);
  EXPECT_EQ(heard, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
}

}  // namespace

namespace {

// A form whose handlers the layout names: SearchDone and ListClosed record each call's flag in
// Found and Closes.
class TSearchForm : public TForm {
  DECLARE_CLASS(TSearchForm, TForm)
 public:
  explicit TSearchForm(TComponent* o) : TForm(o) {}
  std::vector<bool> Found;
  std::vector<bool> Closes;
  void SearchDone(TqxIncrementalSearch*, bool MatchFound) { Found.push_back(MatchFound); }
  void ListClosed(TqxKeyCombo*, bool Select) { Closes.push_back(Select); }
};
// Publishes both handlers under their names, so the layout's OnAfterSearch and OnCloseUp lines can
// bind to them.
void PublishSearchForm(TClassInfo& ci) {
  TClassBuilder<TSearchForm> b(ci);
  b.Method(u"SearchDone", &TSearchForm::SearchDone);
  b.Method(u"ListClosed", &TSearchForm::ListClosed);
}
IMPLEMENT_CLASS_WITH(TSearchForm, TForm, PublishSearchForm)

const char kSearchLayout[] = R"(object SearchForm: TSearchForm
  ClientWidth = 400
  ClientHeight = 200
  object DataSource1: TDataSource
  end
  object KeyCombo1: TqxKeyCombo
    Left = 10
    Top = 10
    Width = 160
    DataSource = DataSource1
    ShowAllIndexes = True
    PrimaryKeyName = '主鍵'
    OnCloseUp = ListClosed
  end
  object Search1: TqxIncrementalSearch
    Left = 180
    Top = 10
    Width = 200
    DataSource = DataSource1
    SearchField = 'NAME'
    SearchDelay = 300
    ShowMatchText = True
    CaseSensitivity = qxcsCaseInsensitive
    Frame.Enabled = True
    Frame.NonFocusStyle = efsFrameSunken
    OnAfterSearch = SearchDone
  end
end
)";

class QxKeyComboLayout : public QxKeyComboFixture {
 protected:
  // TSearchForm's class is registered before any test reads a layout naming it.
  void SetUp() override {
    QxKeyComboFixture::SetUp();
    RegisterClass(TSearchForm::StaticClass());
  }
};

}  // namespace

// Settings from the layout reach the controls, and the combo's Style reads csDropDownList although
// the layout does not set it.
TEST_F(QxKeyComboLayout, AKeyComboAndASearchEditPlacedByALayoutWorkWithTheirSettings) {
  auto* f = new TSearchForm(Application);
  ReadLayout(f, kSearchLayout, u"SearchForm.layout");
  auto* k = find<TqxKeyCombo>(f, u"KeyCombo1");
  auto* s = find<TqxIncrementalSearch>(f, u"Search1");
  auto* src = find<TDataSource>(f, u"DataSource1");
  ASSERT_TRUE(k && s && src);
  EXPECT_EQ(k->DataSource(), src);
  EXPECT_TRUE(k->ShowAllIndexes());
  EXPECT_EQ(k->Style(), TComboBoxStyle::csDropDownList);
  EXPECT_EQ(s->SearchDelay(), 300);
  EXPECT_TRUE(s->Frame()->Enabled());
  EXPECT_EQ(s->CaseSensitivity(), TqxSearchCaseSensitivity::qxcsCaseInsensitive);

  // A client data set with a nameless index arrives at the source.
  TClientDataSet* t = people();
  t->IndexDefs()->Add(u"", u"AGE", {});
  // The fixture's source lets go of the table, so only the layout's DataSource1 is bound to it.
  source->SetDataSet(nullptr);
  src->SetDataSet(t);
  EXPECT_EQ(entries(k), (std::vector<String>{u"姓名", u"城市", u"備 註", u"年齡"}));
  show(f);
  s->SetFocus();
  type(u"abbo");
  // SearchDelay 300 comes from the layout: 299 ms after the last key nothing has run, and at 300
  // one search has.
  advance(299);
  EXPECT_TRUE(f->Found.empty());
  advance(1);
  EXPECT_EQ(f->Found, (std::vector<bool>{true}));
  EXPECT_EQ(s->Text(), u"Abbott");
  k->SetFocus();
  key(VK_F4);
  // F4 drops the list and Escape closes it without a selection, so ListClosed gets false.
  key(VK_ESCAPE);
  EXPECT_EQ(f->Closes, (std::vector<bool>{false}));
  // The form is owned by Application, so it is freed here explicitly.
  f->Free();
}
