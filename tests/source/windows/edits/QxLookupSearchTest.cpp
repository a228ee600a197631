// The lookup combo's search: the timer that batches typed keys into one
// search, the completion with the untyped rest selected, the cut of the
// search text to a string field's size, the final containment check, the
// case option on both roads, the custom search, and each request the
// indexed-table family receives (through the test classes "TqxTable" and
// "TqxQuery").
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

class QxLookupSearch : public QxLookupBindingFixture {
 protected:
  void TearDown() override {
    if (qxGlobalIntl) qxGlobalIntl->SetUseLocateMethodForSearch(true);
    QxLookupBindingFixture::TearDown();
  }
  static String name(TDataSet* t) { return t->FieldByName(u"NAME")->AsString(); }
};

TEST_F(QxLookupSearch, KeysTypedWithinTheDelayCostOneSearchOfTheWholeText) {
  const struct { Integer SearchDelay, Interval; } cases[] = {{0, 200}, {500, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.SearchDelay);
    auto* t = customers();
    TLookupProbe* cb = combo(t);
    cb->SetShowMatchText(true);
    cb->SetSearchDelay(c.SearchDelay);
    cb->typed(u"張");
    advance(c.Interval / 2);
    cb->typed(u"張無");  // the timer keeps the schedule of the first key
    advance(c.Interval / 2 - 1);
    EXPECT_EQ(t->Locates, 0);
    advance(1);
    EXPECT_EQ(t->Locates, 1);
    EXPECT_EQ(t->LastValue, u"張無");
    EXPECT_EQ(cb->Text(), u"張無忌");
    // A key that leaves the text as it was searched starts no new search.
    cb->StartSearchTimer();
    advance(c.Interval * 2);
    EXPECT_EQ(t->Locates, 1);
    EXPECT_FALSE(cb->SearchTimer()->Enabled());
    cb->Free();
  }
}

TEST_F(QxLookupSearch, CompletionSelectsTheRestAndBackspaceWithTheGridOpenDoesNotCompleteAgain) {
  auto* t = customers();
  TLookupProbe* cb = combo(t);
  cb->SetShowMatchText(true);
  cb->DropDown();
  ASSERT_TRUE(cb->GetDroppedDown());
  cb->typed(u"Jo");
  advance(200);
  EXPECT_EQ(cb->Text(), u"Jones");
  EXPECT_EQ(cb->SelStart(), 2);
  EXPECT_EQ(cb->SelLength(), 3);
  EXPECT_TRUE(cb->InList);
  EXPECT_EQ(cb->Grid()->DisplayValue(), u"Jones");
  EXPECT_EQ(cb->LookupValue(), u"1004");

  cb->backspaceOpen();
  EXPECT_EQ(cb->Text(), u"Jo");
  advance(200);
  EXPECT_EQ(cb->Text(), u"Jo");  // searched, found, but not completed
  EXPECT_EQ(name(t), u"Jones");
  EXPECT_EQ(cb->SelStart(), 2);
  EXPECT_EQ(cb->SelLength(), 0);
  cb->CloseUp(false);
}

TEST_F(QxLookupSearch, TheSearchTextIsCutToAStringFieldsSizeNeverBetweenTheHalvesOfAPair) {
  const String pair = u"\U00020000";  // 𠀀, two UTF-16 units
  const struct {
    String Typed, Searched;
  } cases[] = {
      {u"甲乙丙丁戊己庚辛", u"甲乙丙丁戊"},
      {u"甲乙丙丁" + pair + u"庚", u"甲乙丙丁"},         // the cut at 5 would split the pair
      {u"甲乙" + pair + u"丁", u"甲乙" + pair + u"丁"},  // five units: nothing to cut
      {u"甲乙丙", u"甲乙丙"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Typed));
    auto* t = customers(5);
    TLookupProbe* cb = combo(t);
    cb->SetText(c.Typed);
    cb->LookupSearch(cb->Text(), u"NAME", true, false, false);
    EXPECT_EQ(t->LastValue, c.Searched);
    cb->Free();
  }
}

TEST_F(QxLookupSearch, ARecordThatDoesNotContainTheSearchedTextIsNotFound) {
  for (bool lies : {false, true}) {
    SCOPED_TRACE(lies);
    auto* t = customers();
    TLookupProbe* cb = combo(t);
    t->Lies = lies;
    EXPECT_EQ(cb->LookupSearch(u"李", u"NAME", true, false, false), !lies);
    // The table stays where the search left it.
    EXPECT_EQ(name(t), lies ? u"張三豐" : u"李小龍");
    cb->Free();
  }
}

TEST_F(QxLookupSearch, TheCaseOptionOnTheLocateRoadAndOnTheLocateRoutine) {
  const struct {
    bool UseLocate, CaseSensitive;
    const char16_t* Searched;
    bool Found;
    Integer Locates;
    bool CaseInsensitiveOption;
  } cases[] = {
      {true, false, u"jon", true, 1, true},   {true, true, u"jon", false, 1, false},
      {true, true, u"Jon", true, 1, false},   {false, false, u"jon", true, 0, false},
      {false, true, u"jon", false, 0, false}, {false, true, u"Jon", true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.Searched) + (c.UseLocate ? u" locate" : u" routine") +
                              (c.CaseSensitive ? u" case" : u"")));
    qxGlobalIntl->SetUseLocateMethodForSearch(c.UseLocate);
    auto* t = customers();
    TLookupProbe* cb = combo(t);
    cb->SetSeqSearchOptions(
        c.CaseSensitive ? TqxSeqSearchOptions{TqxSeqSearchOption::ssoEnabled, TqxSeqSearchOption::ssoCaseSensitive}
                        : TqxSeqSearchOptions{TqxSeqSearchOption::ssoEnabled});
    cb->SetShowMatchText(true);
    cb->typed(c.Searched);
    advance(200);
    EXPECT_EQ(cb->InList, c.Found);
    EXPECT_EQ(cb->Text(), c.Found ? u"Jones" : c.Searched);
    EXPECT_EQ(t->Locates, c.Locates);
    if (c.Locates) {
      EXPECT_EQ(t->LastOptions.Contains(TLocateOption::loCaseInsensitive), c.CaseInsensitiveOption);
      EXPECT_TRUE(t->LastOptions.Contains(TLocateOption::loPartialKey));
    }
    cb->Free();
  }
}

struct TSearchHandler : TObject {
  std::vector<String> Calls;
  bool Raise = false, Answer = true;
  TqxDBCustomLookupCombo* Combo = nullptr;
  bool Reentered = true;
  void Search(TObject*, TDataSet* Table, String Field, String Value, bool PerformLookup, bool& Found) {
    Calls.push_back(Field + u"=" + Value + (PerformLookup ? u" lookup" : u""));
    // A search from inside the handler is refused.
    if (Combo) Reentered = Combo->LookupSearch(Value, Field, false, false, false);
    if (Raise) throw EDatabaseError(u"自訂搜尋失敗");
    Found = Answer && Table->Locate(Field, Variant(Value), {TLocateOption::loPartialKey});
  }
};

TEST_F(QxLookupSearch, ACustomSearchReplacesTheSearchAndItsFlagsAreClearedOnEveryExit) {
  auto* t = customers();
  TLookupProbe* cb = combo(t);
  TSearchHandler h;
  h.Combo = cb;
  cb->OnPerformCustomSearch = TqxPerformSearchEvent(&h, &TSearchHandler::Search);
  EXPECT_TRUE(cb->UseSeqSearch());

  // An empty value: not found, and the handler is not asked.
  EXPECT_FALSE(cb->LookupSearch(u"", u"NAME", true, false, false));
  EXPECT_TRUE(h.Calls.empty());

  // The handler's answer is the search's, without the containment check.
  h.Answer = true;
  EXPECT_TRUE(cb->LookupSearch(u"王", u"NAME", true, false, true));
  EXPECT_EQ(h.Calls, std::vector<String>{u"NAME=王 lookup"});
  EXPECT_FALSE(h.Reentered);
  EXPECT_EQ(name(t), u"王大同");
  EXPECT_EQ(t->Locates, 1);  // the handler's own
  EXPECT_FALSE(cb->InCustomSearch);
  EXPECT_FALSE(cb->SkipDataChange);

  h.Raise = true;
  EXPECT_THROW(cb->LookupSearch(u"李", u"NAME", true, false, false), EDatabaseError);
  EXPECT_FALSE(cb->InCustomSearch);
  EXPECT_FALSE(cb->SkipDataChange);
}

}  // namespace

namespace {

TEST_F(QxLookupSearch, ASearchStartedByAnOpeningKeyOpensTheDropDownWhenItIsDone) {
  const struct {
    const char16_t* What;
    bool SeqEnabled;
    const char16_t* Display;  // the Selected column
    const char16_t* Typed;
    Integer Locates;
    bool InList;
    const char16_t* Value;
  } cases[] = {
      {u"found", true, u"NAME", u"王", 1, true, u"1005"},
      {u"sequential search switched off", false, u"NAME", u"王", 0, true, u"1001"},
      // Typed text in no record, the value shown: the value goes.
      {u"value shown, not found", true, u"", u"9", 1, false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    auto* t = customers();
    TLookupProbe* cb = combo(t, u"CUST_NO", c.Display);
    cb->SetAutoDropDown(true);
    if (!c.SeqEnabled) cb->SetSeqSearchOptions({});
    cb->SetValue(u"1001");
    t->Locates = 0;
    // What the key's release does with AutoDropDown: an immediate search
    // that opens the drop-down.
    cb->SetText(c.Typed);
    cb->PrepareLookupIndex(true);
    cb->InAutoDropDown = true;
    cb->IncrementalSearch();
    EXPECT_TRUE(cb->GetDroppedDown());
    EXPECT_FALSE(cb->InAutoDropDown);
    EXPECT_EQ(t->Locates, c.Locates);
    EXPECT_EQ(cb->InList, c.InList);
    EXPECT_EQ(cb->LookupValue(), c.Value);
    cb->CloseUp(false);
    cb->Free();
  }
}

}  // namespace
