// The locate routine and the foundation's find-value routine over it: the
// match kinds and case rule, numbers and memos (rich text by its plain
// text, long search texts whole), where the data set stands after a find
// and after a miss, the data set's own Locate, and the warnings.
#include <gtest/gtest.h>

#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxIndexes.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

namespace {

using MT = TqxLocateMatchType;

// Counts the data set's own Locate calls.
class TCountingSet : public TClientDataSet {
 public:
  explicit TCountingSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // Raised by each Locate call below. The tests read it to tell whether qxLocateValue used the
  // data set's own Locate (its last argument true) or scanned the records.
  Integer Locates = 0;
  // Counts the call, then searches as TDataSet::Locate does, so the result and the record it lands
  // on are those an uncounted data set would give.
  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override {
    ++Locates;
    return TDataSet::Locate(KeyFields, KeyValues, Options);
  }
};

// The library's indexed table, as far as the locate routine asks it: its
// FindKey and FindNearest (the nearest record at or after the text, in the
// active index's order) by name, each call noted.
class TqxTable : public TClientDataSet {
  // Together with IMPLEMENT_CLASS_WITH below, this registers the class and publishes its method,
  // so the locate routine can reach that method by name.
  DECLARE_CLASS(TqxTable, TClientDataSet)
 public:
  explicit TqxTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // The one entry the locate routine calls by name. Values holds the search text as its first
  // element, and the third parameter is never read. Every call is recorded as "Name text" in Calls
  // before it is handled; any other name is recorded and does nothing more.
  void GetVariableWithParams2(const String& Name, const Variant& Values, const Variant&, Variant& Result) {
    const String text = VarToStr(VarArrayToVector(Values).at(0));
    Calls.push_back(Name + u" " + text);
    if (Name == u"FindKey") {
      // Result is whether NAME holds the text exactly; the key field is NAME here whatever index
      // is active.
      Result = Locate(u"NAME", Variant(text), {});
    } else if (Name == u"FindNearest") {
      // Walks from the first record in index order while NAME sorts below the text, stopping on
      // the first name at or after it. Under BYNAME, "Carl" stops on Gamma and "Bet" on Beta; a
      // text past every name leaves the set at Eof. Result is left untouched.
      First();
      while (!Eof() && FieldByName(u"NAME")->AsString() < text) Next();
    }
  }
  // Cleared by the test before each case, so it holds only the calls one search made.
  std::vector<String> Calls;
};
void PublishTable(TClassInfo& ci) {
  // Publishes GetVariableWithParams2 under the very name the routine looks up.
  TClassBuilder<TqxTable> b(ci);
  b.Method(u"GetVariableWithParams2", &TqxTable::GetVariableWithParams2);
}
IMPLEMENT_CLASS_WITH(TqxTable, TClientDataSet, PublishTable)

class QxLocate : public QxGridFixture {
 protected:
  // NAME, AMOUNT (float), NOTE (memo) over five records.
  TCountingSet* notes() {
    // Owned by the form and freed with it; the tests never delete it.
    auto* ds = new TCountingSet(form);
    ds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    ds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    ds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
    ds->CreateDataSet();
    ds->AppendRecord({u"alpha", 1.0, u"第一筆 memo"});
    ds->AppendRecord({u"Beta", 12.5, u"Second NOTE"});
    // Record 3 is empty in both NAME and NOTE, for the cases on empty search texts.
    ds->AppendRecord({u"", 3.0, u""});
    ds->AppendRecord({u"ABC", 4.0, u"臺北 abc"});
    // Record 5's note is rich text whose readable text is only "rich"; "rtf1" is a control word in
    // it.
    ds->AppendRecord({u"gamma beta", 5.0, u"{\\rtf1 rich}"});
    // Every test starts on record 1, and the cases' record numbers count from it.
    ds->First();
    return ds;
  }
  static String name(TDataSet* ds) { return ds->FieldByName(u"NAME")->AsString(); }
};

// qxLocateMatch on its own. When case is ignored the search text arrives upper-cased and the field
// is compared without regard to case. An empty search matches only an empty field, and only
// exactly. A field shorter than the search never starts with it, and a kind outside the three (7)
// matches nothing.
TEST_F(QxLocate, TheTextTestByKindAndCase) {
  const struct {
    const char16_t *Field, *Search;
    MT Match;
    bool CaseSensitive, Expected;
  } cases[] = {
      {u"ABC", u"ABC", MT::mtExactMatch, false, true},  // the caller upper-cased the search text
      {u"abc", u"ABC", MT::mtExactMatch, false, true},
      {u"abc", u"ABC", MT::mtExactMatch, true, false},
      {u"abcd", u"ABC", MT::mtPartialMatchStart, false, true},
      {u"xabc", u"ABC", MT::mtPartialMatchStart, false, false},
      {u"xabc", u"ABC", MT::mtPartialMatchAny, false, true},
      {u"xAbc", u"Abc", MT::mtPartialMatchAny, true, true},
      {u"", u"", MT::mtExactMatch, true, true},
      {u"abc", u"", MT::mtPartialMatchStart, true, false},
      {u"abc", u"", MT::mtPartialMatchAny, true, false},
      {u"ab", u"ABC", MT::mtPartialMatchStart, false, false},
      {u"abc", u"ABC", static_cast<MT>(7), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(String(c.Field) + u" / " + c.Search));
    // A failure is named by the row's field and search texts.
    EXPECT_EQ(qxLocateMatch(c.Field, c.Search, c.Match, c.CaseSensitive), c.Expected);
  }
}

// Scans with the Locate flag off. From the beginning the search restarts at record 1 whatever the
// start. Onward, it begins after the current record, which is never tested: "beta" from record 2
// finds record 5, and nothing follows record 5. A float field compares the text as a number, and a
// rich memo by its plain text. An empty search matches an empty string field but never a memo,
// even record 3's empty one.
TEST_F(QxLocate, ScansFindTheRecordAndAMissLeavesTheDataSetWhereItWas) {
  TCountingSet* ds = notes();
  const struct {
    const char* Name;
    bool FromBeginning;
    Integer StartAt;
    const char16_t *Field, *Search;
    MT Match;
    bool CaseSensitive;
    Integer FoundAt;  // 0: not found
  } cases[] = {
      {"exact ignoring case", true, 3, u"NAME", u"beta", MT::mtExactMatch, false, 2},
      {"exact with case", true, 3, u"NAME", u"beta", MT::mtExactMatch, true, 0},
      {"the first record itself", true, 4, u"NAME", u"ALPHA", MT::mtExactMatch, false, 1},
      {"anywhere", true, 1, u"NAME", u"BETA", MT::mtPartialMatchAny, false, 2},
      {"onward from the current record", false, 2, u"NAME", u"beta", MT::mtPartialMatchAny, false, 5},
      {"an empty exact search finds an empty text", true, 1, u"NAME", u"", MT::mtExactMatch, true, 3},
      {"an empty partial search finds nothing", true, 1, u"NAME", u"", MT::mtPartialMatchStart, true, 0},
      {"nothing after the last record", false, 5, u"NAME", u"gamma beta", MT::mtExactMatch, true, 0},
      {"12.50 equals 12.5 on a float field", true, 1, u"AMOUNT", u"12.50", MT::mtExactMatch, true, 2},
      {"a text that is no number matches no float", true, 1, u"AMOUNT", u"twelve", MT::mtExactMatch, true, 0},
      {"a memo, ignoring case", true, 1, u"NOTE", u"second", MT::mtPartialMatchStart, false, 2},
      {"a memo anywhere", true, 1, u"NOTE", u"臺北", MT::mtPartialMatchAny, true, 4},
      {"rich text by its plain text", true, 1, u"NOTE", u"rich", MT::mtExactMatch, true, 5},
      {"not by its control words", true, 1, u"NOTE", u"rtf1", MT::mtPartialMatchAny, true, 0},
      {"an empty search never matches a memo", true, 1, u"NOTE", u"", MT::mtExactMatch, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one data set, so each sets its own start record.
    ds->SetRecNo(c.StartAt);
    const bool found = qxLocateValue(c.FromBeginning, ds, c.Field, c.Search, c.Match, c.CaseSensitive, false);
    EXPECT_EQ(found, c.FoundAt != 0);
    // A miss puts the data set back on the record the search started from.
    EXPECT_EQ(ds->RecNo(), c.FoundAt ? c.FoundAt : c.StartAt);
    // Whether found or not, the data set's controls are enabled again and the screen cursor is the
    // default once the routine returns.
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
  // With the flag off, no case, found or missed, went through the data set's Locate.
  EXPECT_EQ(ds->Locates, 0) << "scans only without the Locate flag";
}

// Memos of each text type holding rich text with Chinese characters
// written as \u escapes, plain text, and rich text whose control words
// hold the searched word.
TEST_F(QxLocate, RichTextMemosAreSearchedByTheirPlainText) {
  const String rtfCity = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\u33274?\\u21271? Customer\\par}";
  // A bold group, " text", a paragraph end and a second line: the case-ignoring prefix "BOLD TEXT"
  // and "second line" anywhere both find it.
  const String rtfBold = u"{\\rtf1{\\b bold} text\\par second line}";
  // Each case runs over both memo types, and both must give the same records.
  for (TFieldType type : {TFieldType::ftMemo, TFieldType::ftWideMemo}) {
    SCOPED_TRACE(type == TFieldType::ftMemo ? "memo" : "wide memo");
    auto* ds = new TClientDataSet(form);
    ds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    ds->FieldDefs()->Add(u"NOTE", type, 0);
    ds->CreateDataSet();
    // Record 1 is plain text with no rich-text header, holding the word "fonttbl" that record 3
    // has only as a control word.
    ds->AppendRecord({Variant(1), Variant(u"plain fonttbl text")});
    ds->AppendRecord({Variant(2), Variant(rtfBold)});
    ds->AppendRecord({Variant(3), Variant(rtfCity)});
    const struct {
      const char16_t* search;
      MT match;
      bool caseSensitive;
      Integer foundAt;
    } cases[] = {
        {u"臺北 customer", MT::mtPartialMatchStart, false, 3},
        {u"臺北 Customer", MT::mtExactMatch, true, 3},  // the paragraph's end is no text
        {u"臺北 customer", MT::mtExactMatch, true, 0},
        {u"BOLD TEXT", MT::mtPartialMatchStart, false, 2},
        {u"second line", MT::mtPartialMatchAny, true, 2},
        {u"fonttbl", MT::mtPartialMatchAny, false, 1},  // only the plain text holds it
        {u"\\u33274", MT::mtPartialMatchAny, false, 0},
        {u"\\b", MT::mtPartialMatchAny, false, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(Narrow(c.search));
      // Every case searches from the first record, so a miss leaves the set on record 1.
      ds->First();
      EXPECT_EQ(qxLocateValue(true, ds, u"NOTE", c.search, c.match, c.caseSensitive, false), c.foundAt != 0);
      EXPECT_EQ(ds->RecNo(), c.foundAt ? c.foundAt : 1);
    }
    // Onward from a rich-text record, and with no form on the screen at all.
    ds->SetRecNo(2);
    // With the form hidden the plain-text conversion still works. The onward search skips record 2
    // itself and finds "customer" in record 3 regardless of case.
    form->Hide();
    EXPECT_TRUE(qxLocateValue(false, ds, u"NOTE", u"customer", MT::mtPartialMatchAny, false, false));
    EXPECT_EQ(ds->RecNo(), 3);
    // After the search no rich edit remains among the form's components.
    for (Integer i = 0; i < form->ComponentCount(); ++i)
      EXPECT_EQ(DynCast<TCustomRichEdit>(form->Components(i)), nullptr) << "the hidden rich edit is gone";
  }
}

// Rich memos are found by the text a rich edit loaded with them shows:
// Chinese, English and mixed memos, code-page bytes, pictures, tables and
// numbering, and broken rich text (found by what can be read). Each search
// finds the record it is written for, and the one where the text a hidden
// rich edit gives (qxRtfToPlainText) first matches.
TEST_F(QxLocate, RichMemosAreFoundByTheTextARichEditShows) {
  // Eight memos: Chinese text with a bold group; colour, italic and paragraph words; code-page
  // bytes, a picture and a line break; a table row and bullet numbering; groups never closed; a
  // \bin word whose count runs past the text; 100000 groups opened and never closed; and a plain
  // memo holding rich text only after its start.
  const String memos[] = {
      u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 PMingLiU;}}\\f0 \\u23458?\\u25142?\\u36039?\\u26009?\\par "
      u"{\\b \\u31895?\\u39636?}}",
      u"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Customer {\\cf1 called} about the {\\i order}\\par Follow up}",
      u"{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136 M;}}\\f0 \\'a5\\'78\\'a5\\'5f Taipei "
      u"{\\pict\\pngblip 0102}office\\line next}",
      u"{\\rtf1\\trowd\\cellx1000\\intbl Name\\cell \\'a4\\'fd\\u23567?\\u26126?\\cell\\row "
      u"{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item}",
      u"{\\rtf1 unclosed {\\b group \\u20013?\\u25991?",
      u"{\\rtf1 before\\bin99999 after}",
      u"{\\rtf1 " + String(100000, u'{') + u"deep \\u28145?",
      u"plain memo {\\rtf1 not rich}",
  };
  const struct {
    const char16_t* search;
    MT match;
    bool caseSensitive;
    Integer foundAt;  // 0: none
  } cases[] = {
      {u"客戶資料", MT::mtPartialMatchStart, false, 1},
      {u"粗體", MT::mtPartialMatchAny, true, 1},
      {u"CUSTOMER CALLED", MT::mtPartialMatchStart, false, 2},
      {u"order\r\nfollow", MT::mtPartialMatchAny, false, 2},
      {u"台北 Taipei office\r\nnext", MT::mtExactMatch, true, 3},
      {u"Name\t", MT::mtPartialMatchStart, true, 4},
      {u"小明\r\nitem", MT::mtPartialMatchAny, true, 4},
      {u"group 中文", MT::mtPartialMatchAny, false, 5},
      {u"before", MT::mtExactMatch, true, 6},
      {u"after", MT::mtPartialMatchAny, false, 0},
      {u"deep 深", MT::mtPartialMatchAny, false, 7},
      {u"{\\rtf1 not rich}", MT::mtPartialMatchAny, true, 8},
      {u"pngblip", MT::mtPartialMatchAny, false, 0},
      {u"fcharset", MT::mtPartialMatchAny, false, 0},
      {u"red255", MT::mtPartialMatchAny, false, 0},
      {u"\\u", MT::mtPartialMatchAny, false, 0},
  };
  std::vector<String> shown;  // what a rich edit shows of each memo
  // Both start null and are handed to qxRtfToPlainText with each memo, which can keep using them
  // from call to call; the test frees them once every memo is converted.
  TCustomRichEdit* rich = nullptr;
  TStringStream* stream = nullptr;
  for (const String& m : memos) {
    String text = m;
    // Only memos beginning with "{\rtf" are converted, in place. Memo 8 stays as written, so
    // "{\rtf1 not rich}" is found in it as plain text.
    if (text.starts_with(u"{\\rtf")) qxRtfToPlainText(nullptr, text, rich, stream);
    shown.push_back(text);
  }
  delete rich;
  delete stream;
  for (TFieldType type : {TFieldType::ftMemo, TFieldType::ftWideMemo}) {
    SCOPED_TRACE(type == TFieldType::ftMemo ? "memo" : "wide memo");
    auto* ds = new TClientDataSet(form);
    ds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    ds->FieldDefs()->Add(u"NOTE", type, 0);
    ds->CreateDataSet();
    for (std::size_t i = 0; i < std::size(memos); ++i)
      ds->AppendRecord({Variant(static_cast<Integer>(i + 1)), Variant(memos[i])});
    for (const auto& c : cases) {
      SCOPED_TRACE(Narrow(c.search));
      // As qxLocateMatch expects, a case-ignoring search is upper-cased first; qxLocateValue gets
      // the text as written.
      const String search = c.caseSensitive ? String(c.search) : AnsiUpperCase(c.search);
      Integer byRichEdit = 0;
      // The first memo whose rich-edit text matches is where a search from record 1 should land; 0
      // when none matches.
      for (std::size_t i = 0; i < shown.size() && !byRichEdit; ++i)
        if (qxLocateMatch(shown[i], search, c.match, c.caseSensitive)) byRichEdit = static_cast<Integer>(i + 1);
      // The expected record is checked against the rich edit's text, and then qxLocateValue must
      // agree. For example, "after" is found in neither, since nothing after the \bin word is
      // shown.
      EXPECT_EQ(byRichEdit, c.foundAt) << "the rich edit's text";
      ds->First();
      EXPECT_EQ(qxLocateValue(true, ds, u"NOTE", c.search, c.match, c.caseSensitive, false), c.foundAt != 0);
      EXPECT_EQ(ds->RecNo(), c.foundAt ? c.foundAt : 1);
    }
  }
}

// A search text longer than any fixed buffer is searched whole: the
// records share their first 291 characters and differ after them.
TEST_F(QxLocate, ALongMemoSearchTextIsSearchedWhole) {
  // A phrase is repeated until there are at least 290 characters, then cut to exactly 291.
  String common;
  while (common.size() < 290) common += u"客戶往來紀錄 record ";
  common.resize(291);
  for (TFieldType type : {TFieldType::ftMemo, TFieldType::ftWideMemo}) {
    SCOPED_TRACE(type == TFieldType::ftMemo ? "memo" : "wide memo");
    auto* ds = new TClientDataSet(form);
    ds->FieldDefs()->Add(u"NOTE", type, 0);
    ds->CreateDataSet();
    // Records 1 and 2 differ only after the common text. Record 3 holds record 2's text after a
    // prefix, so only an anywhere search finds it.
    ds->AppendRecord({Variant(common + u"甲方 first end")});
    ds->AppendRecord({Variant(common + u"乙方 second end")});
    ds->AppendRecord({Variant(u"前言 " + common + u"乙方 second end")});
    // 291 common characters plus the nine of "乙方 second" give 300.
    const String wanted = common + u"乙方 second";  // 300 characters
    ASSERT_EQ(wanted.size(), 300u);
    // Each kind finds record 2 before record 3, except the exact search, which misses because
    // record 2 goes on with " end".
    const struct {
      MT match;
      bool caseSensitive;
      Integer foundAt;
    } cases[] = {
        {MT::mtPartialMatchStart, true, 2},
        {MT::mtPartialMatchStart, false, 2},
        {MT::mtPartialMatchAny, false, 2},
        {MT::mtExactMatch, true, 0},
    };
    for (const auto& c : cases) {
      // The kind is traced as its number.
      SCOPED_TRACE(static_cast<int>(c.match));
      ds->First();
      EXPECT_EQ(qxLocateValue(true, ds, u"NOTE", wanted, c.match, c.caseSensitive, false), c.foundAt != 0);
      EXPECT_EQ(ds->RecNo(), c.foundAt ? c.foundAt : 1);
    }
    // Onward from record 2 only record 3 is left, and the anywhere search finds the whole text
    // after its prefix.
    ds->SetRecNo(2);
    EXPECT_TRUE(qxLocateValue(false, ds, u"NOTE", wanted, MT::mtPartialMatchAny, true, false));
    EXPECT_EQ(ds->RecNo(), 3) << "anywhere, onward";
    // With " end" added the search text equals record 2's memo, so the exact search finds it.
    EXPECT_TRUE(qxLocateValue(true, ds, u"NOTE", wanted + u" end", MT::mtExactMatch, true, false));
    EXPECT_EQ(ds->RecNo(), 2);
  }
}

// With the Locate flag set, start and exact searches each call the data set's Locate once. "BE"
// lands on "Beta", and the missed "zeta" is the second call, leaving record 2, where it started.
// An anywhere search does not call it and scans, so the count stays 2 while "MMA" finds "gamma
// beta".
TEST_F(QxLocate, TheDataSetsOwnLocateAnswersWhenAskedFromTheFirstRecord) {
  TCountingSet* ds = notes();
  ds->SetRecNo(4);
  EXPECT_TRUE(qxLocateValue(true, ds, u"NAME", u"BE", MT::mtPartialMatchStart, false, true));
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(ds->Locates, 1);
  EXPECT_FALSE(qxLocateValue(true, ds, u"NAME", u"zeta", MT::mtExactMatch, false, true));
  EXPECT_EQ(ds->RecNo(), 2) << "a miss returns to the start record";
  EXPECT_TRUE(qxLocateValue(true, ds, u"NAME", u"MMA", MT::mtPartialMatchAny, false, true));
  EXPECT_EQ(ds->Locates, 2) << "anywhere searches always scan";
  EXPECT_EQ(ds->RecNo(), 5);
}

// Record 2 is left in edit mode with an unposted NAME.
TEST_F(QxLocate, AMissingFieldWarnsAndPendingChangesArePostedFirst) {
  TCountingSet* ds = notes();
  ds->SetRecNo(2);
  ds->Edit();
  ds->FieldByName(u"NAME")->SetAsString(u"delta");
  // An unknown field gives false and one warning naming the field.
  EXPECT_FALSE(qxLocateValue(true, ds, u"NOPE", u"x", MT::mtExactMatch, false, false));
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Text, u"Field NOPE not found.");
  // The pending edit was posted, not cancelled: the set is browsing, and a case-sensitive exact
  // "delta" finds record 2.
  EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(qxLocateValue(true, ds, u"NAME", u"delta", MT::mtExactMatch, true, false));
  EXPECT_EQ(ds->RecNo(), 2);
}

// qxFindValue tests the current record first and returns true without moving when it matches; only
// otherwise does it locate from the first record.
TEST_F(QxLocate, FindValueStaysOnAMatchingRecordAndElseLocatesFromTheFirst) {
  TCountingSet* ds = notes();
  ds->SetRecNo(4);
  // "abc" against "ABC" with case ignored matches the current record 4 even though the search text
  // is not upper-cased.
  EXPECT_TRUE(qxFindValue(ds, u"abc", u"NAME", MT::mtPartialMatchAny, false)) << "ASCII case ignored";
  EXPECT_EQ(ds->RecNo(), 4) << "nothing moves";
  EXPECT_TRUE(qxFindValue(ds, u"Beta", u"NAME", MT::mtExactMatch, true));
  EXPECT_EQ(ds->RecNo(), 2);
  // Record 2 holds "Beta", so the case-sensitive "beta" misses and the set stays put.
  EXPECT_FALSE(qxFindValue(ds, u"beta", u"NAME", MT::mtExactMatch, true));
  EXPECT_EQ(ds->RecNo(), 2);
  // An unknown field raises from FieldByName instead of warning.
  EXPECT_THROW(qxFindValue(ds, u"x", u"NOPE", MT::mtExactMatch, true), Exception) << "FieldByName raises";
  // Removes the installed locate routine. A search the current record answers still works; any
  // other raises EqxLocateMissing naming InitializeQxDialogs().
  FinalizeQxDialogs();
  EXPECT_TRUE(qxFindValue(ds, u"Beta", u"NAME", MT::mtExactMatch, true)) << "the current record needs no hook";
  try {
    qxFindValue(ds, u"ABC", u"NAME", MT::mtExactMatch, true);
    ADD_FAILURE() << "no locate routine installed";
  } catch (const EqxLocateMissing& e) {
    EXPECT_NE(e.Message.find(u"InitializeQxDialogs()"), String::npos);
  }
  // Installs the routine again for the tests that follow.
  InitializeQxDialogs();
}

// Over an indexed table, exact case-sensitive searches from the first record go through FindKey,
// and start searches through FindNearest, one call each. A case rule the index cannot answer,
// onward searches and searches on another field all scan with no call.
TEST_F(QxLocate, AnIndexedTableAnswersThroughItsFindKeyAndFindNearest) {
  auto* t = new TqxTable(form);
  t->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  t->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
  t->IndexDefs()->Add(u"BYNAME", u"NAME", {});
  t->CreateDataSet();
  // Appended out of order; the BYNAME index sorts them Alpha, Beta, Betty, Gamma, Zeta, the order
  // every move follows.
  for (const char16_t* n : {u"Zeta", u"Beta", u"Alpha", u"Betty", u"Gamma"}) t->AppendRecord({Variant(n), Variant(u"臺北")});
  t->SetIndexName(u"BYNAME");
  t->First();
  const auto at = [&] { return t->FieldByName(u"NAME")->AsString(); };
  // For "Carl", FindNearest leaves the table on Gamma, which does not match, so the search fails
  // there rather than going back to Alpha. Onward from Beta only Betty is tested and matches;
  // onward from Betty, Gamma misses and the table stays on Betty.
  const struct {
    const char* Name;
    bool FromBeginning;
    const char16_t *StartAt, *Search;
    MT Match;
    bool CaseSensitive, Found;
    const char16_t *EndsAt, *Call;
  } cases[] = {
      {"an exact search by the key", true, u"Zeta", u"Gamma", MT::mtExactMatch, true, true, u"Gamma", u"FindKey Gamma"},
      {"a key that is missing", true, u"Beta", u"Delta", MT::mtExactMatch, true, false, u"Beta", u"FindKey Delta"},
      {"a case rule the index lacks scans", true, u"Zeta", u"gamma", MT::mtExactMatch, false, true, u"Gamma", nullptr},
      {"the nearest record matches", true, u"Zeta", u"Bet", MT::mtPartialMatchStart, true, true, u"Beta",
       u"FindNearest Bet"},
      {"the nearest record does not match and stays", true, u"Alpha", u"Carl", MT::mtPartialMatchStart, true, false,
       u"Gamma", u"FindNearest Carl"},
      {"a text before the current one, onward", false, u"Gamma", u"Bet", MT::mtPartialMatchStart, true, false,
       u"Gamma", nullptr},
      {"a matching current record tests the next only", false, u"Beta", u"Bet", MT::mtPartialMatchStart, true, true,
       u"Betty", nullptr},
      {"and stops after a miss", false, u"Betty", u"Bet", MT::mtPartialMatchStart, true, false, u"Betty", nullptr},
      {"another field scans", true, u"Alpha", u"臺北", MT::mtExactMatch, true, true, u"Alpha", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Places the table on the start record by a direct Locate, which does not pass through
    // GetVariableWithParams2.
    t->Locate(u"NAME", Variant(c.StartAt), {});
    t->Calls.clear();
    // Only the 臺北 search goes to CITY, where every record matches, so the first in index order,
    // Alpha, is found.
    const char16_t* field = String(c.Search) == u"臺北" ? u"CITY" : u"NAME";
    EXPECT_EQ(qxLocateValue(c.FromBeginning, t, field, c.Search, c.Match, c.CaseSensitive, false), c.Found);
    EXPECT_EQ(at(), c.EndsAt);
    if (c.Call) {
      // A case naming a call must have made exactly that one call.
      ASSERT_EQ(t->Calls.size(), 1u);
      EXPECT_EQ(t->Calls[0], c.Call);
    } else {
      EXPECT_TRUE(t->Calls.empty());
    }
  }
}

}  // namespace
