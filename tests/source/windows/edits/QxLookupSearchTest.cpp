// The lookup combo's search, driven by keys and input-method commits: the
// timer that batches typed keys into one search (and a search on a key's
// release that the timer does not repeat), the completion with the untyped
// rest selected, the cut of the search text to a string field's size, the
// final containment check, the case option on both roads, the custom
// search, and a search that opens the drop-down.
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
  // A combo over Table, unbound, with the focus.
  TLookupProbe* focused(TDataSet* Table) {
    TLookupProbe* c = combo(Table);
    c->SetFocus();
    pump();
    return c;
  }
};

TEST_F(QxLookupSearch, CommitsWithinTheDelayCostOneSearchOfTheWholeText) {
  const struct { Integer SearchDelay, Interval; } cases[] = {{0, 200}, {500, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.SearchDelay);
    auto* t = customers();
    TLookupProbe* cb = focused(t);
    cb->SetShowMatchText(true);
    cb->SetSearchDelay(c.SearchDelay);
    open(cb);
    ASSERT_TRUE(cb->GetDroppedDown());
    cb->SelectAll();
    const Integer locates = t->Locates;
    imeCommit(u"張");
    advance(c.Interval / 2);
    imeCommit(u"無");  // the timer keeps the schedule of the first commit
    advance(c.Interval / 2 - 1);
    EXPECT_EQ(t->Locates, locates);
    advance(1);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_EQ(t->LastValue, u"張無");
    EXPECT_EQ(cb->Text(), u"張無忌");
    EXPECT_EQ(cb->SelText(), u"忌");
    // Keys that leave the text as it was searched start no new search.
    key(VK_END);
    key(VK_LEFT);
    advance(c.Interval * 2);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_FALSE(cb->SearchTimer()->Enabled());
    key(VK_ESCAPE);
    cb->Free();
  }
}

TEST_F(QxLookupSearch, ASearchRunOnTheKeysReleaseIsNotRunAgainByTheTimer) {
  // Closed, an edit-style combo showing its matches searches when the key
  // is released; that search stops the timer its characters started.
  const struct {
    const char16_t* Committed;
    bool Found;
    const char16_t* Shown;
  } cases[] = {{u"李", true, u"李小龍"}, {u"無此", false, u"無此"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Committed));
    auto* t = customers();
    TLookupProbe* cb = focused(t);
    cb->SetShowMatchText(true);
    cb->SelectAll();
    const Integer locates = t->Locates;
    imeCommit(c.Committed);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_EQ(cb->InList, c.Found);
    EXPECT_EQ(cb->Text(), c.Shown);
    EXPECT_FALSE(cb->SearchTimer()->Enabled());  // the search stopped it
    advance(1000);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_FALSE(cb->SearchTimer()->Enabled());
    EXPECT_FALSE(cb->GetDroppedDown());
    key(VK_ESCAPE);
    cb->Free();
  }
}

TEST_F(QxLookupSearch, CompletionSelectsTheRestAndBackspaceWithTheGridOpenDoesNotCompleteAgain) {
  // Backspace searches again only with loSearchOnBackspace; either way the
  // text stays as the user left it.
  for (bool searchOnBackspace : {true, false}) {
    SCOPED_TRACE(searchOnBackspace);
    auto* t = customers();
    TLookupProbe* cb = focused(t);
    cb->SetShowMatchText(true);
    if (searchOnBackspace) cb->SetOptions(cb->Options() + TqxDBLookupListOption::loSearchOnBackspace);
    open(cb);
    ASSERT_TRUE(cb->GetDroppedDown());
    cb->SelectAll();
    type(u"Jo");
    advance(200);
    EXPECT_EQ(cb->Text(), u"Jones");
    EXPECT_EQ(cb->SelStart(), 2);
    EXPECT_EQ(cb->SelLength(), 3);
    EXPECT_TRUE(cb->InList);
    EXPECT_EQ(cb->Grid()->DisplayValue(), u"Jones");
    EXPECT_EQ(cb->LookupValue(), u"1004");

    t->First();  // (so that a search shows by moving the table back)
    const Integer locates = t->Locates;
    key(VK_BACK);
    EXPECT_EQ(cb->Text(), u"Jo");
    advance(200);
    EXPECT_EQ(t->Locates, locates + (searchOnBackspace ? 1 : 0));
    EXPECT_EQ(name(t), searchOnBackspace ? u"Jones" : u"張三豐");
    EXPECT_EQ(cb->Text(), u"Jo");  // not completed
    EXPECT_EQ(cb->SelStart(), 2);
    EXPECT_EQ(cb->SelLength(), 0);
    key(VK_ESCAPE);
    cb->Free();
  }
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
    TLookupProbe* cb = focused(t);
    open(cb);
    cb->SelectAll();
    imeCommit(c.Typed);
    advance(200);
    EXPECT_EQ(cb->Text(), c.Typed);
    EXPECT_EQ(t->LastValue, c.Searched);
    key(VK_ESCAPE);
    cb->Free();
  }
}

TEST_F(QxLookupSearch, ARecordThatDoesNotContainTheSearchedTextIsNotFound) {
  for (bool lies : {false, true}) {
    SCOPED_TRACE(lies);
    auto* t = customers();
    TLookupProbe* cb = focused(t);
    cb->SetShowMatchText(true);
    open(cb);
    cb->SelectAll();
    t->Lies = lies;
    const Integer locates = t->Locates;
    imeCommit(u"李");
    advance(200);
    EXPECT_EQ(t->Locates, locates + 1);
    EXPECT_EQ(cb->InList, !lies);
    EXPECT_EQ(cb->Text(), lies ? u"李" : u"李小龍");
    // The table stays where the search left it.
    EXPECT_EQ(name(t), lies ? u"張三豐" : u"李小龍");
    t->Lies = false;
    key(VK_ESCAPE);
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
    TLookupProbe* cb = focused(t);
    cb->SetSeqSearchOptions(
        c.CaseSensitive ? TqxSeqSearchOptions{TqxSeqSearchOption::ssoEnabled, TqxSeqSearchOption::ssoCaseSensitive}
                        : TqxSeqSearchOptions{TqxSeqSearchOption::ssoEnabled});
    cb->SetShowMatchText(true);
    open(cb);
    cb->SelectAll();
    const Integer locates = t->Locates;
    type(c.Searched);
    advance(200);
    EXPECT_EQ(cb->InList, c.Found);
    EXPECT_EQ(cb->Text(), c.Found ? u"Jones" : c.Searched);
    EXPECT_EQ(t->Locates - locates, c.Locates);
    if (c.Locates) {
      EXPECT_EQ(t->LastOptions.Contains(TLocateOption::loCaseInsensitive), c.CaseInsensitiveOption);
      EXPECT_TRUE(t->LastOptions.Contains(TLocateOption::loPartialKey));
    }
    key(VK_ESCAPE);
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
  TLookupProbe* cb = focused(t);
  TSearchHandler h;
  h.Combo = cb;
  cb->OnPerformCustomSearch = TqxPerformSearchEvent(&h, &TSearchHandler::Search);
  EXPECT_TRUE(cb->UseSeqSearch());
  cb->SetShowMatchText(true);
  cb->SetOptions(cb->Options() + TqxDBLookupListOption::loSearchOnBackspace);
  open(cb);
  ASSERT_TRUE(cb->GetDroppedDown());
  h.Calls.clear();
  const Integer locates = t->Locates;

  // The handler's answer is the search's, without the containment check.
  cb->SelectAll();
  imeCommit(u"王");
  advance(200);
  EXPECT_EQ(h.Calls, std::vector<String>{u"NAME=王"});
  EXPECT_FALSE(h.Reentered);
  EXPECT_TRUE(cb->InList);
  EXPECT_EQ(name(t), u"王大同");
  EXPECT_EQ(cb->Text(), u"王大同");
  EXPECT_EQ(t->Locates, locates + 1);  // the handler's own
  EXPECT_FALSE(cb->InCustomSearch);
  EXPECT_FALSE(cb->SkipDataChange);

  // Emptied by Backspace: the search finds nothing without asking the
  // handler.
  h.Calls.clear();
  cb->SelectAll();
  key(VK_BACK);
  ASSERT_EQ(cb->Text(), u"");
  advance(200);
  EXPECT_TRUE(h.Calls.empty());
  EXPECT_FALSE(cb->InList);

  // A handler that raises: the error reaches the error box once, the flags
  // are down and the next search runs.
  h.Raise = true;
  const Integer boxes = errorBoxes();
  imeCommit(u"李");
  advance(200);
  EXPECT_EQ(errorBoxes(), boxes + 1);
  EXPECT_EQ(h.Calls, std::vector<String>{u"NAME=李"});
  EXPECT_FALSE(cb->InCustomSearch);
  EXPECT_FALSE(cb->SkipDataChange);
  EXPECT_FALSE(cb->SearchTimer()->Enabled());
  h.Raise = false;
  cb->SelectAll();
  imeCommit(u"李小");
  advance(200);
  EXPECT_EQ(h.Calls.back(), u"NAME=李小");
  EXPECT_TRUE(cb->InList);
  EXPECT_EQ(name(t), u"李小龍");
  key(VK_ESCAPE);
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
    cb->SetFocus();
    pump();
    t->Locates = 0;
    // With AutoDropDown the key's release searches at once and opens the
    // drop-down.
    cb->SelectAll();
    if (c.Typed[0] < 0x80) type(c.Typed);
    else imeCommit(c.Typed);
    EXPECT_TRUE(cb->GetDroppedDown());
    EXPECT_FALSE(cb->InAutoDropDown);
    EXPECT_EQ(t->Locates, c.Locates);
    EXPECT_EQ(cb->InList, c.InList);
    EXPECT_EQ(cb->LookupValue(), c.Value);
    key(VK_ESCAPE);
    cb->Free();
  }
}

}  // namespace
