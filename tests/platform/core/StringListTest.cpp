/*
 * Exercises the pointer list and the string list through GoogleTest cases: TList index errors and
 * editing, delimited, comma and line-break text in both directions, name=value lookup, sorting and
 * duplicate rules, change events, and loading and saving files with encoding detection. Helpers
 * turn a list into a vector of lines and back, so a case compares whole contents in one assertion.
 * The lookup tests repeat a query many times after each edit, so the first lookup and the repeated
 * ones are checked against the same expected index. File tests share a fixture that provides a
 * temporary folder and a TLocaleGuard.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Lists.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"

namespace {
// Reads every line by index through Strings, in order, so an expected vector checks the whole list
// at once; an empty list gives an empty vector.
std::vector<String> Lines(const TStrings& l) {
  std::vector<String> v;
  for (Integer i = 0; i < l.Count(); ++i) v.push_back(l.Strings(i));
  return v;
}

// Clears first so the list holds only the given lines; Add still applies the list's own sorting
// and duplicate rules, so the result can differ from the vector when those are set.
void Fill(TStrings& l, const std::vector<String>& v) {
  l.Clear();
  for (const String& s : v) l.Add(s);
}

String Message(const Exception& e) { return e.Message; }

// Logs '[' for OnChanging and ']' for OnChange, so "[]" is one reported change and a lone "[" is a
// change whose end was not yet reported.
class Listener : public TObject {
 public:
  void Changing(TObject* Sender) {
    log.push_back('[');
    // Reading Count inside OnChanging shows whether the event fires before or after the edit is
    // applied.
    countSeenWhileChanging.push_back(static_cast<TStrings*>(Sender)->Count());
  }
  void Changed(TObject*) { log.push_back(']'); }
  std::string log;
  std::vector<Integer> countSeenWhileChanging;
};

std::string Bytes(TMemoryStream& m) {
  // Copies exactly Size bytes from the buffer, whatever the stream's position, so embedded zero
  // bytes take part in the comparison.
  return std::string(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
}
}  // namespace

// ---- TList ----

TEST(List, IndexErrorsNameTheIndex) {
  // Index 2 on a two-item list is one past the end; the message must carry the bad index in
  // parentheses.
  TList l;
  int a = 1, b = 2;
  l.Add(&a);
  l.Add(&b);
  try {
    l.Items(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(Message(e), u"List index out of bounds (2)");
  }
  EXPECT_THROW(l.Delete(-1), EListError);
  EXPECT_THROW(l.Insert(3, &a), EListError);
  // First and Last on an empty list raise rather than return null.
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
  EXPECT_THROW(empty.Last(), EListError);
}

TEST(List, EditingOperations) {
  int v[5] = {0, 1, 2, 3, 4};
  TList l;
  for (int& x : v) l.Add(&x);
  // Move takes the item out, then inserts it at the target index in the shortened list: 1 2 3 4
  // remains, and inserting at 3 places v0 before v4.
  l.Move(0, 3);  // 1 2 3 0 4
  EXPECT_EQ(l[0], &v[1]);
  EXPECT_EQ(l[3], &v[0]);
  l.Move(4, 1);  // 1 4 2 3 0
  EXPECT_EQ(l[1], &v[4]);
  EXPECT_EQ(l[4], &v[0]);
  l.Exchange(0, 4);  // 0 4 2 3 1
  EXPECT_EQ(l.First(), &v[0]);
  EXPECT_EQ(l.Last(), &v[1]);
  // In 0 4 2 3 1, v2 sits at index 2, so Remove returns 2 and then -1; Extract returns the pointer
  // itself, or null when it is absent.
  EXPECT_EQ(l.Remove(&v[2]), 2);
  EXPECT_EQ(l.Remove(&v[2]), -1);
  EXPECT_EQ(l.Extract(&v[3]), &v[3]);
  EXPECT_EQ(l.Extract(&v[3]), nullptr);
  // After the removals the list is 0 4 1; a null at each end makes five items, and Pack drops
  // every null, leaving v1 at index 2.
  l.Add(nullptr);
  l.Insert(0, nullptr);
  EXPECT_EQ(l.Count(), 5);
  l.Pack();
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.IndexOf(&v[1]), 2);
  // SetCount grows the list with null entries, and capacity cannot then be set below the count of
  // 5.
  l.SetCount(5);
  EXPECT_EQ(l[4], nullptr);
  EXPECT_THROW(l.SetCapacity(2), EListError);
}

TEST(List, SortOrdersAndSurvivesInconsistentComparisons) {
  std::vector<int> values;
  // 7919 leaves 374 modulo the prime 503, so the 500 values are distinct numbers in 0..502, and a
  // - b on them cannot overflow.
  for (int i = 0; i < 500; ++i) values.push_back((i * 7919) % 503);
  TList l;
  for (int& x : values) l.Add(&x);
  l.Sort([](void* a, void* b) { return Integer(*static_cast<int*>(a) - *static_cast<int*>(b)); });
  for (Integer i = 1; i < l.Count(); ++i)
    EXPECT_LE(*static_cast<int*>(l[i - 1]), *static_cast<int*>(l[i]));

  // Comparisons that contradict themselves give some order of the same
  // items, never a read outside the list.
  for (auto cmp : {+[](void*, void*) -> Integer { return -1; }, +[](void*, void*) -> Integer { return 1; },
                   +[](void* a, void* b) -> Integer { return (reinterpret_cast<NativeUInt>(a) ^ reinterpret_cast<NativeUInt>(b)) & 4 ? 1 : -1; }}) {
    // The first two comparisons ignore their arguments, and the third gives the same answer for
    // (a, b) and (b, a); the count check plus no adjacent duplicates after sorting the pointers
    // shows no item was lost or repeated.
    l.Sort(cmp);
    ASSERT_EQ(l.Count(), 500);
    std::vector<void*> seen;
    for (Integer i = 0; i < l.Count(); ++i) seen.push_back(l[i]);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  }
}

// ---- delimited text ----

struct DelimitedCase {
  // A case runs both ways: the lines must write to text under the delimiter and strict flag, and
  // the text must read back to the same lines under the same settings.
  std::vector<String> lines;
  Char delimiter;
  bool strict;
  String text;
};

TEST(StringList, DelimitedTextQuotesWhatReadingNeeds) {
  // A space outside strict mode, an empty lone line and an embedded quote all force quoting, and
  // the quote is doubled. A list of one empty line writes "" so it reads back as one line, not
  // none, while an empty line after others is just an empty field. In strict mode only the
  // delimiter forces quotes.
  const DelimitedCase cases[] = {
      {{u"a", u"b c", u"", u"d\"e"}, u',', false, u"a,\"b c\",,\"d\"\"e\""},
      {{u""}, u',', false, u"\"\""},
      {{}, u',', false, u""},
      {{u"a", u""}, u',', false, u"a,"},
      {{u"", u""}, u',', false, u","},
      {{u"x,y", u"tab\there"}, u',', false, u"\"x,y\",\"tab\there\""},
      {{u"a b", u"c;d", u" "}, u';', true, u"a b;\"c;d\"; "},
      {{u"客戶", u"名稱"}, u'|', false, u"客戶|名稱"},
  };
  for (const auto& c : cases) {
    TStringList l;
    Fill(l, c.lines);
    l.SetDelimiter(c.delimiter);
    l.SetStrictDelimiter(c.strict);
    EXPECT_EQ(l.DelimitedText(), c.text);
    // The reader needs the writer's settings, since text written under one setting need not parse
    // the same under another.
    TStringList back;
    back.SetDelimiter(c.delimiter);
    back.SetStrictDelimiter(c.strict);
    back.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(back), c.lines) << StringToUtf8(c.text);
  }
}

TEST(StringList, DelimitedTextReading) {
  struct ReadCase {
    String text;
    bool strict;
    std::vector<String> lines;
  };
  // Outside strict mode spaces separate items and are trimmed around them; strict mode splits only
  // at the delimiter and keeps spaces. Text after a closing quote starts a new item, an unclosed
  // quote runs to the end, spaces alone give no lines, and a trailing delimiter in strict mode
  // adds an empty last line.
  const ReadCase cases[] = {
      {u"a, b ,\"c d\"", false, {u"a", u"b", u"c d"}},
      {u"a b", false, {u"a", u"b"}},
      {u"a b", true, {u"a b"}},
      {u" a , b ", true, {u" a ", u" b "}},
      {u"\"a\"b,c", false, {u"a", u"b", u"c"}},
      {u"\"unclosed, still", false, {u"unclosed, still"}},
      {u"\"say \"\"hi\"\"\",x", false, {u"say \"hi\"", u"x"}},
      {u"a,,b", false, {u"a", u"", u"b"}},
      {u"   ", false, {}},
      {u"a,", true, {u"a", u""}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetStrictDelimiter(c.strict);
    l.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(l), c.lines) << StringToUtf8(c.text);
  }
}

TEST(StringList, DelimitedTextRoundTripsAnyLines) {
  // Items built from the characters that matter to quoting.
  const String alphabet = u"ab ,;\"'\t\r\n|客";
  // A linear congruential generator with a fixed seed repeats the same 300 rounds on every run;
  // each value is 15 bits of the state, 0..32767.
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 300; ++round) {
    // Zero to four lines of zero to four characters cover empty lists, empty lines and lines
    // holding quotes, delimiters or line breaks.
    std::vector<String> lines(next() % 5);
    for (String& s : lines)
      for (unsigned k = next() % 5; k > 0; --k) s.push_back(alphabet[next() % alphabet.size()]);
    for (Char delim : {u',', u';', u'|', u'\t'})
      for (bool strict : {false, true}) {
        TStringList l;
        l.SetDelimiter(delim);
        l.SetStrictDelimiter(strict);
        Fill(l, lines);
        TStringList back;
        back.SetDelimiter(delim);
        back.SetStrictDelimiter(strict);
        back.SetDelimitedText(l.DelimitedText());
        ASSERT_EQ(Lines(back), lines) << StringToUtf8(l.DelimitedText());
      }
    // CommaText is checked apart from the delimiter loop because it ignores the list's own
    // settings, as the next test shows.
    TStringList l;
    Fill(l, lines);
    TStringList back;
    back.SetCommaText(l.CommaText());
    ASSERT_EQ(Lines(back), lines);
  }
}

TEST(StringList, CommaTextIgnoresTheListsOwnDelimiterSettings) {
  // Despite ';', a single-quote QuoteChar and strict mode, CommaText quotes "a b" with double
  // quotes, leaves c;d bare, splits input at the space and keeps 'z' with its quotes; the list's
  // Delimiter is untouched.
  TStringList l;
  l.SetDelimiter(u';');
  l.SetQuoteChar(u'\'');
  l.SetStrictDelimiter(true);
  Fill(l, {u"a b", u"c;d"});
  EXPECT_EQ(l.CommaText(), u"\"a b\",c;d");
  l.SetCommaText(u"x y,'z'");
  EXPECT_EQ(Lines(l), (std::vector<String>{u"x", u"y", u"'z'"}));
  EXPECT_EQ(l.Delimiter(), u';');
}

// ---- text ----

TEST(StringList, TextSplitsAtAnyLineBreak) {
  struct TextCase {
    String text;
    std::vector<String> lines;
  };
  // CR LF, lone LF and lone CR each end a line, and a final break adds no empty line; LF followed
  // by CR is two breaks, giving an empty line. Writing ends every line, the last included, with CR
  // LF.
  const TextCase cases[] = {
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\nb\n", {u"a", u"b"}},
      {u"a\rb\r\n\r\n", {u"a", u"b", u""}},
      {u"", {}},
      {u"\n", {u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"\r\n\r\n", {u"", u""}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetText(c.text);
    EXPECT_EQ(Lines(l), c.lines) << StringToUtf8(c.text);
  }
  TStringList l;
  Fill(l, {u"a", u"", u"b"});
  EXPECT_EQ(l.Text(), u"a\r\n\r\nb\r\n");
}

// ---- names and values ----

TEST(StringList, NamesAndValues) {
  TStringList l;
  // The lines cover a normal pair, an empty value, no separator, an empty name, and a value
  // containing the separator, which splits only at its first occurrence.
  Fill(l, {u"Database=x.fdb", u"empty=", u"plain", u"=anon", u"User_Name=SYSDBA", u"a=b=c"});
  EXPECT_EQ(l.Names(0), u"Database");
  EXPECT_EQ(l.Names(2), u"");
  EXPECT_EQ(l.Values(u"database"), u"x.fdb");  // names ignore case
  EXPECT_EQ(l.Values(u"empty"), u"");
  EXPECT_EQ(l.Values(u"missing"), u"");
  // A line without a separator matches no name, not even the empty one, so the first match for ""
  // is "=anon"; for the same reason IndexOfName("plain") is -1.
  EXPECT_EQ(l.Values(u""), u"anon");
  EXPECT_EQ(l.Values(u"a"), u"b=c");
  EXPECT_EQ(l.ValueFromIndex(2), u"");  // no separator, no value
  EXPECT_EQ(l.ValueFromIndex(5), u"b=c");
  EXPECT_EQ(l.IndexOfName(u"plain"), -1);

  // An existing name has its whole line rewritten using the name as passed, so the case becomes
  // user_name; an unknown name appends, and an empty value deletes the line.
  l.SetValues(u"user_name", u"admin");
  EXPECT_EQ(l.Strings(4), u"user_name=admin");
  l.SetValues(u"New", u"1");
  EXPECT_EQ(l.Strings(l.Count() - 1), u"New=1");
  l.SetValues(u"DATABASE", u"");
  EXPECT_EQ(l.IndexOfName(u"Database"), -1);
  // With the Database line gone, "empty=" is at index 0, so only its value is replaced.
  l.SetValueFromIndex(0, u"z");
  EXPECT_EQ(l.Strings(0), u"empty=z");

  // Under ':' the line "empty=z" has no name any more, so Values("empty") finds nothing.
  l.SetNameValueSeparator(u':');
  l.Add(u"k:v");
  EXPECT_EQ(l.Values(u"K"), u"v");
  EXPECT_EQ(l.Values(u"empty"), u"");
}

TEST(StringList, NameLookupStaysRightOnLongListsAsTheyChange) {
  for (bool useLocale : {false, true}) {
    TStringList l;
    l.SetUseLocale(useLocale);
    for (int i = 0; i < 200; ++i) l.Add(u"Key" + Utf8ToString(std::to_string(i)) + u"=" + Utf8ToString(std::to_string(i)));
    // Case-blind matching makes key5 equal to Key5, so lookups return 5, the earlier line.
    l.Add(u"key5=second");  // only the first line of a name counts
    // Repeated look-ups of a stable list go through a name index; each
    // check below runs after a change, once scanning and once indexed.
    auto check = [&](const String& name, Integer index) {
      EXPECT_EQ(l.IndexOfName(name), index) << StringToUtf8(name) << " scanned, locale " << useLocale;
      for (int k = 0; k < 40; ++k) l.IndexOfName(u"zz-none");
      EXPECT_EQ(l.IndexOfName(name), index) << StringToUtf8(name) << " indexed, locale " << useLocale;
    };
    check(u"KEY5", 5);
    check(u"key199", 199);
    // Deleting the first line moves every index down by one, so Key199 drops to 198 and no Key0
    // remains.
    l.Delete(0);
    check(u"key199", 198);
    check(u"Key0", -1);
    // The list now holds 200 lines, so Key0=appended lands at 200; key1=dup comes after Key1,
    // which sits at 0.
    l.Add(u"Key0=appended");  // appended while indexed
    l.Add(u"key1=dup");
    check(u"key0", 200);
    check(u"KEY1", 0);
    // Key0=front becomes the first Key0 and pushes Key1 to index 1.
    l.Insert(0, u"Key0=front");
    check(u"key0", 0);
    check(u"key1", 1);
    // After the front insert Key5 was at 5; replacing it leaves key5=second, now at 200, as the
    // only key5.
    l.SetStrings(5, u"other=1");  // was Key5
    check(u"key5", 200);
    l.Exchange(0, 1);
    check(u"key0", 1);
    // With case counting, key0 matches nothing, while Key0 still finds index 1 after the exchange.
    l.SetCaseSensitive(true);
    check(u"key0", -1);
    check(u"Key0", 1);
    // With 'y' as separator every KeyN=N line has the name "Ke"; index 0 is now Key1=1, so the
    // value is "1=1".
    l.SetNameValueSeparator(u'y');
    EXPECT_EQ(l.Values(u"Ke"), u"1=1");
    // After sorting, Key0=front still has the name "Ke", so the whole line is not a name.
    l.Sort();
    check(u"Key0=front", -1);
  }
}

TEST(StringList, LineLookupStaysRightOnLongListsAsTheyChange) {
  for (bool useLocale : {false, true}) {
    TStringList l;
    l.SetUseLocale(useLocale);
    for (int i = 0; i < 100; ++i) l.Add(u"line" + Utf8ToString(std::to_string(i)));
    // line0..line99 come first, so a case-blind lookup of Line7 finds line7 at 7 before LINE7 at
    // 100.
    l.Add(u"LINE7");
    auto check = [&](const String& s, Integer index) {
      EXPECT_EQ(l.IndexOf(s), index) << StringToUtf8(s) << " scanned, locale " << useLocale;
      for (int k = 0; k < 40; ++k) l.IndexOf(u"zz-none");
      EXPECT_EQ(l.IndexOf(s), index) << StringToUtf8(s) << " indexed, locale " << useLocale;
    };
    check(u"Line7", 7);
    // Once line7 is deleted, LINE7 is the only match and has moved from 100 to 99.
    l.Delete(7);
    check(u"line7", 99);
    l.Add(u"new");
    check(u"NEW", 100);
    // Overwriting line0 removes it from lookups and makes zero findable at index 0.
    l.SetStrings(0, u"zero");
    check(u"line0", -1);
    check(u"ZERO", 0);
    l.SetCaseSensitive(true);
    check(u"LINE7", 99);
    check(u"line7", -1);
  }
}

namespace {
// Lines compare by their first character only.
class TFirstCharList : public TStringList {
 public:
  // Only the first UTF-16 unit counts, with an empty string as 0, so lines that share a first
  // letter are equal.
  Integer CompareStrings(const String& a, const String& b) const override {
    Char x = a.empty() ? 0 : a[0], y = b.empty() ? 0 : b[0];
    return x < y ? -1 : (x > y ? 1 : 0);
  }
};
}  // namespace

TEST(StringList, DescendantComparisonsAreAlwaysUsed) {
  TFirstCharList l;
  // Line i starts with letter i mod 26, so the first line equal to "c..." is 2 and the first name
  // equal to "d..." is 3.
  for (int i = 0; i < 100; ++i) l.Add(String(1, Char(u'a' + i % 26)) + u"x=" + Utf8ToString(std::to_string(i)));
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(l.IndexOf(u"c-anything"), 2);
    EXPECT_EQ(l.IndexOfName(u"dzzz"), 3);
  }
  l.Sort();
  for (Integer i = 1; i < l.Count(); ++i) EXPECT_LE(l.Strings(i - 1)[0], l.Strings(i)[0]);
}

// ---- sorting, duplicates, find ----

TEST(StringList, SortedListsAndDuplicates) {
  TStringList l;
  l.SetSorted(true);
  // On a sorted list Add returns the final index: c goes before m, and x after both.
  EXPECT_EQ(l.Add(u"m"), 0);
  EXPECT_EQ(l.Add(u"c"), 0);
  EXPECT_EQ(l.Add(u"x"), 2);
  // Case-blind comparison makes M equal to m, so nothing is added.
  EXPECT_EQ(l.Add(u"M"), 1);  // dupIgnore: the existing line's index
  EXPECT_EQ(l.Count(), 3);

  l.SetDuplicates(TDuplicates::dupError);
  try {
    l.Add(u"c");
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(Message(e), u"String list does not allow duplicates");
  }
  // dupAccept keeps both c lines side by side.
  l.SetDuplicates(TDuplicates::dupAccept);
  l.Add(u"c");
  EXPECT_EQ(Lines(l), (std::vector<String>{u"c", u"c", u"m", u"x"}));

  // Find sets the out parameter on a hit and on a miss; for n, m at 2 is smaller and x at 3 is
  // larger.
  Integer at = -1;
  EXPECT_TRUE(l.Find(u"C", at));
  EXPECT_EQ(at, 0);  // the first of equal lines
  EXPECT_FALSE(l.Find(u"n", at));
  EXPECT_EQ(at, 3);  // where it would go
  EXPECT_EQ(l.IndexOf(u"X"), 3);
  EXPECT_EQ(l.IndexOf(u"y"), -1);

  // A chosen index or an overwritten line could break the order, so both raise while Sorted is set
  // and work again once it is cleared.
  EXPECT_THROW(l.Insert(0, u"a"), EStringListError);
  EXPECT_THROW(l.SetStrings(0, u"a"), EStringListError);
  l.SetSorted(false);
  l.Insert(0, u"z");
  EXPECT_EQ(l.Strings(0), u"z");
}

TEST(StringList, ChangingCaseRuleReordersASortedList) {
  TStringList l;
  l.SetUseLocale(false);
  Fill(l, {u"b", u"B", u"a", u"A"});
  l.SetDuplicates(TDuplicates::dupAccept);
  // Turning Sorted on sorts case-blind; turning case sensitivity on re-sorts, and with locale off
  // every uppercase ASCII letter comes before every lowercase one, giving A B a b.
  l.SetSorted(true);
  l.SetCaseSensitive(true);
  EXPECT_EQ(Lines(l), (std::vector<String>{u"A", u"B", u"a", u"b"}));
  Integer at;
  EXPECT_TRUE(l.Find(u"a", at));
  EXPECT_EQ(at, 2);
  EXPECT_TRUE(l.Find(u"B", at));
  EXPECT_EQ(at, 1);
}

TEST(StringList, ComparisonRules) {
  struct SortCase {
    bool useLocale, caseSensitive;
    std::vector<String> sorted;
  };
  // Plain rules put '_' between uppercase and lowercase when case counts, and after all letters
  // when it is ignored; locale rules put '_' first and lowercase before uppercase when case
  // counts.
  const SortCase cases[] = {
      {false, true, {u"A", u"B", u"_", u"a", u"b"}},
      {false, false, {u"A", u"a", u"B", u"b", u"_"}},
      {true, false, {u"_", u"A", u"a", u"B", u"b"}},
      {true, true, {u"_", u"a", u"A", u"b", u"B"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetUseLocale(c.useLocale);
    l.SetCaseSensitive(c.caseSensitive);
    l.SetDuplicates(TDuplicates::dupAccept);
    Fill(l, {u"b", u"_", u"A", u"B", u"a"});
    // Equal lines under case-blind rules keep no fixed order among themselves.
    l.Sort();
    // Lines are checked by CompareStrings against the expected entry, not by exact text, so equal
    // lines may appear in either order.
    for (Integer i = 0; i < l.Count(); ++i)
      EXPECT_EQ(l.CompareStrings(l.Strings(i), c.sorted[i]), 0)
          << c.useLocale << c.caseSensitive << " at " << i << ": " << StringToUtf8(l.Strings(i));
  }
}

TEST(StringList, CollatedSortAgreesWithTheComparison) {
  // Three fragments per line give 400 varied lines with many repeats, including empty, accented,
  // full-width and CJK text.
  const String fragments[] = {u"a", u"A", u"b", u"é", u"E", u"客", u"戶", u"1", u"10", u"-", u" ", u"ß", u"z", u"Z", u"ｚ", u""};
  std::vector<String> lines;
  unsigned seed = 99;
  for (int i = 0; i < 400; ++i) {
    String s;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245u + 12345u;
      s += fragments[(seed >> 16) % 16];
    }
    lines.push_back(s);
  }
  for (bool caseSensitive : {false, true}) {
    TStringList l;
    l.SetCaseSensitive(caseSensitive);
    l.SetDuplicates(TDuplicates::dupAccept);
    Fill(l, lines);
    // The sort must be non-decreasing under the list's own comparison, and once Sorted is set Find
    // must locate a line equal to every original.
    l.Sort();
    for (Integer i = 1; i < l.Count(); ++i)
      ASSERT_LE(l.CompareStrings(l.Strings(i - 1), l.Strings(i)), 0)
          << StringToUtf8(l.Strings(i - 1)) << " / " << StringToUtf8(l.Strings(i));
    l.SetSorted(true);
    for (const String& s : lines) {
      Integer at;
      ASSERT_TRUE(l.Find(s, at));
      EXPECT_EQ(l.CompareStrings(l.Strings(at), s), 0);
    }
  }
}

TEST(StringList, CollationSortKeysOrderAsTheComparisons) {
  const String words[] = {u"", u"a", u"A", u"ab", u"Ab", u"b", u"é", u"e", u"E", u"客", u"客戶", u"1", u"10", u"9", u" ", u"a b"};
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  // Every ordered pair of the 16 words is checked by sign only: keys built with false must order
  // like AnsiCompareStr, and with true like AnsiCompareText.
  for (const String& a : words)
    for (const String& b : words) {
      EXPECT_EQ(sign(AnsiSortKey(a, false).compare(AnsiSortKey(b, false))), sign(AnsiCompareStr(a, b)))
          << StringToUtf8(a) << " / " << StringToUtf8(b);
      EXPECT_EQ(sign(AnsiSortKey(a, true).compare(AnsiSortKey(b, true))), sign(AnsiCompareText(a, b)))
          << StringToUtf8(a) << " / " << StringToUtf8(b);
    }
}

TEST(StringList, CustomSortAndOrderEdits) {
  TStringList l;
  Fill(l, {u"ccc", u"a", u"bb"});
  TObject marker;
  l.SetObjects(0, &marker);
  // The callback receives the list and two indexes; returning the length difference orders lines
  // from shortest to longest.
  l.CustomSort([](TStringList* list, Integer i, Integer j) {
    return Integer(list->Strings(i).size()) - Integer(list->Strings(j).size());
  });
  EXPECT_EQ(Lines(l), (std::vector<String>{u"a", u"bb", u"ccc"}));
  EXPECT_EQ(l.Objects(2), &marker);  // objects travel with their lines
  EXPECT_EQ(l.IndexOfObject(&marker), 2);

  // Move(2, 0) brings ccc, and its object, to the front; Move(0, 2) puts it back.
  l.Move(2, 0);
  EXPECT_EQ(Lines(l), (std::vector<String>{u"ccc", u"a", u"bb"}));
  EXPECT_EQ(l.Objects(0), &marker);
  l.Move(0, 2);
  EXPECT_EQ(Lines(l), (std::vector<String>{u"a", u"bb", u"ccc"}));
  l.Exchange(0, 2);
  EXPECT_EQ(l.Objects(0), &marker);
  // Index 3 equals Count on a three-line list, and the error names it.
  try {
    l.Exchange(0, 3);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(Message(e), u"List index out of bounds (3)");
  }
  EXPECT_THROW(l.Strings(-1), EStringListError);
  EXPECT_THROW(l.Move(0, 5), EStringListError);
  EXPECT_EQ(l.Count(), 3);  // a bad target loses nothing

  // Six lines means the three original lines were added once, not the list as it grew.
  l.AddStrings(&l);  // to itself: doubled once
  EXPECT_EQ(l.Count(), 6);
}

TEST(StringList, AssignCopiesLinesObjectsAndTextSettings) {
  TStringList src;
  TObject o;
  src.AddObject(u"x=1", &o);
  src.Add(u"y");
  src.SetDelimiter(u';');
  src.SetQuoteChar(u'\'');
  src.SetStrictDelimiter(true);
  src.SetNameValueSeparator(u':');
  TStringList dst;
  dst.Add(u"old");
  // Assign replaces dst's old line with src's lines and objects and copies the delimiter, quote,
  // strict and separator settings.
  dst.Assign(&src);
  EXPECT_EQ(Lines(dst), Lines(src));
  EXPECT_EQ(dst.Objects(0), &o);
  EXPECT_EQ(dst.Delimiter(), u';');
  EXPECT_EQ(dst.QuoteChar(), u'\'');
  EXPECT_TRUE(dst.StrictDelimiter());
  EXPECT_EQ(dst.NameValueSeparator(), u':');
  EXPECT_TRUE(dst.Equals(&src));
  // Assigning a list to itself keeps its two lines, and a null source raises EConvertError.
  dst.Assign(&dst);
  EXPECT_EQ(dst.Count(), 2);
  EXPECT_THROW(dst.Assign(nullptr), EConvertError);
}

// ---- change events ----

TEST(StringList, ChangeEventsOncePerChangeOrOutermostUpdate) {
  TStringList l;
  Listener ear;
  l.OnChanging = TNotifyEvent(&ear, &Listener::Changing);
  l.OnChange = TNotifyEvent(&ear, &Listener::Changed);

  // One Add gives exactly one OnChanging then one OnChange.
  l.Add(u"a");
  EXPECT_EQ(ear.log, "[]");
  EXPECT_EQ(ear.countSeenWhileChanging.back(), 0);  // fired before the change

  ear.log.clear();
  // With nested BeginUpdate, only the first edit reports OnChanging, and OnChange waits for the
  // outermost EndUpdate, so the inner EndUpdate leaves the log at "[".
  l.BeginUpdate();
  l.BeginUpdate();
  l.Add(u"b");
  l.Delete(0);
  l.EndUpdate();
  EXPECT_EQ(ear.log, "[");
  l.Add(u"c");
  l.EndUpdate();
  EXPECT_EQ(ear.log, "[]");

  // Each bulk action, however many lines it touches, must give exactly one pair of events.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"text", [&] { l.SetText(u"1\r\n2\r\n3"); }},
      {"comma", [&] { l.SetCommaText(u"1,2"); }},
      {"values", [&] { l.SetValues(u"k", u"v"); }},
      {"move", [&] { l.Move(0, 1); }},
      {"exchange", [&] { l.Exchange(0, 1); }},
      {"sort", [&] { l.Sort(); }},
      {"clear", [&] { l.Clear(); }},
  };
  for (const auto& [name, act] : actions) {
    ear.log.clear();
    act();
    EXPECT_EQ(ear.log, "[]") << name;
  }
  ear.log.clear();
  l.Clear();  // nothing to clear: no events
  EXPECT_EQ(ear.log, "");
}

// ---- files and encodings ----

class StringListFiles : public ::testing::Test {
 protected:
  // Files hold exactly a case's raw bytes; ReadBytes reads the whole file back through a memory
  // stream.
  void WriteBytes(const String& name, const std::string& bytes) { folder.Write(StringToUtf8(name), bytes); }
  std::string ReadBytes(const String& name) {
    TMemoryStream m;
    m.LoadFromFile(dir + name);
    return Bytes(m);
  }
  // folder is declared before dir, and members are initialised in declaration order, so folder
  // exists when dir reads its path.
  testsupport::TempFolder folder{"ferrowick-strings"};
  const String dir = folder.Folder();
  TLocaleGuard locale;
};

TEST_F(StringListFiles, LoadingDetectsTheEncoding) {
  struct LoadCase {
    std::string bytes;
    std::vector<String> lines;
    TEncoding* encoding;
  };
  // Each case expects the lines and the encoding LoadFromFile picked: a byte order mark decides
  // first and is not part of the first line, valid UTF-8 without a mark is recognised, and other
  // bytes fall back to the default ANSI encoding.
  const LoadCase cases[] = {
      {"\xEF\xBB\xBF" "a=\xE5\xAE\xA2\r\nb", {u"a=客", u"b"}, TEncoding::UTF8()},
      {std::string("\xFF\xFE" "a\0\r\0\n\0\xA2\x5B", 10), {u"a", u"客"}, TEncoding::Unicode()},
      {std::string("\xFE\xFF\0a\0\n\x5B\xA2", 8), {u"a", u"客"}, TEncoding::BigEndianUnicode()},
      {"x\n\xE5\xAE\xA2\xE6\x88\xB6", {u"x", u"客戶"}, TEncoding::UTF8()},
      {"x\r\n\xAB\xC8\xA4\xE1", {u"x", u"客戶"}, TEncoding::Default()},  // Big5
      {"plain ascii", {u"plain ascii"}, TEncoding::Default()},
  };
  for (const auto& c : cases) {
    WriteBytes(u"in.txt", c.bytes);
    TStringList l;
    l.LoadFromFile(dir + u"in.txt");
    EXPECT_EQ(Lines(l), c.lines);
    EXPECT_EQ(l.Encoding(), c.encoding);
  }
}

TEST_F(StringListFiles, SavingNeverLosesCharactersUnlessAnEncodingIsForced) {
  struct SaveCase {
    std::string loaded;  // empty: a fresh list
    String extra;        // line added before saving
    TEncoding* forced;
    std::string saved;
  };
  // With nothing forced, a list saves in the encoding it was loaded with, or ANSI when new,
  // switching to UTF-8 with a mark only when a line cannot be represented; a forced encoding is
  // kept and unrepresentable characters become '?'.
  const SaveCase cases[] = {
      {"", u"客戶", nullptr, "\xAB\xC8\xA4\xE1\r\n"},                                 // ANSI holds it
      {"", u"한", nullptr, "\xEF\xBB\xBF\xED\x95\x9C\r\n"},                            // ANSI cannot
      {"\xAB\xC8\r\n", u"😀", nullptr, "\xEF\xBB\xBF\xE5\xAE\xA2\r\n\xF0\x9F\x98\x80\r\n"},
      {"\xE5\xAE\xA2\n", u"b", nullptr, "\xE5\xAE\xA2\r\nb\r\n"},                      // UTF-8 without mark stays so
      {std::string("\xFF\xFE" "a\0", 4), u"", nullptr, std::string("\xFF\xFE" "a\0\r\0\n\0\r\0\n\0", 12)},
      {"", u"a", TEncoding::UTF8(), "\xEF\xBB\xBF" "a\r\n"},
      {"", u"한", TEncoding::Default(), "?\r\n"},
      {"", u"a", TEncoding::BigEndianUnicode(), std::string("\xFE\xFF\0a\0\r\0\n", 8)},
  };
  for (const auto& c : cases) {
    TStringList l;
    if (!c.loaded.empty()) {
      WriteBytes(u"in.txt", c.loaded);
      l.LoadFromFile(dir + u"in.txt");
    }
    l.Add(c.extra);
    l.SaveToFile(dir + u"out.txt", c.forced);
    EXPECT_EQ(ReadBytes(u"out.txt"), c.saved) << StringToUtf8(c.extra);
  }
}

TEST_F(StringListFiles, AGivenEncodingOverridesDetection) {
  struct ForcedCase {
    std::string bytes;
    TEncoding* encoding;
    String text;
  };
  // A given encoding wins over detection; a mark matching it is skipped, a foreign mark is decoded
  // as ordinary bytes, and Encoding reports the given one.
  const ForcedCase cases[] = {
      {"\xE5\xAE\xA2", TEncoding::Default(), DecodeCodePage("\xE5\xAE\xA2", 950)},  // valid UTF-8 read as Big5
      {std::string("\xFF\xFE" "a\0", 4), TEncoding::Unicode(), u"a"},                    // its own mark is skipped
      {"\xEF\xBB\xBF" "a", TEncoding::Default(), DecodeCodePage("\xEF\xBB\xBF" "a", 950)},
  };
  for (const auto& c : cases) {
    WriteBytes(u"in.txt", c.bytes);
    TStringList l;
    l.LoadFromFile(dir + u"in.txt", c.encoding);
    EXPECT_EQ(l.Text(), c.text + u"\r\n");
    EXPECT_EQ(l.Encoding(), c.encoding);
  }
}

TEST_F(StringListFiles, AnsiCodePageComesFromTheLocaleSettings) {
  // These bytes are not valid UTF-8, so loading falls back to the code page set in FormatSettings,
  // and saving encodes through it again, giving the same bytes plus CR LF.
  FormatSettings().AnsiCodePage = 1252;
  WriteBytes(u"in.txt", "caf\xE9");
  TStringList l;
  l.LoadFromFile(dir + u"in.txt");
  EXPECT_EQ(l.Strings(0), u"café");
  l.SaveToFile(dir + u"out.txt");
  EXPECT_EQ(ReadBytes(u"out.txt"), "caf\xE9\r\n");
}

TEST_F(StringListFiles, StreamsAreReadFromTheirPosition) {
  // Loading starts at the current position, past the four header bytes, and still sees the mark;
  // saving appends after existing content and writes a mark because the list was loaded as UTF-8
  // with one.
  TMemoryStream m;
  m.WriteBuffer("head", 4);
  m.WriteBuffer("\xEF\xBB\xBF" "a\nb", 6);
  m.SetPosition(4);
  TStringList l;
  l.LoadFromStream(&m);
  EXPECT_EQ(Lines(l), (std::vector<String>{u"a", u"b"}));
  TMemoryStream out;
  out.WriteBuffer("x", 1);
  l.SaveToStream(&out);
  EXPECT_EQ(Bytes(out), "x\xEF\xBB\xBF" "a\r\nb\r\n");
}

TEST_F(StringListFiles, MissingFileRaisesOpenError) {
  // A failed load leaves the existing line in place, and saving into a missing folder raises
  // EFCreateError.
  TStringList l;
  l.Add(u"kept");
  EXPECT_THROW(l.LoadFromFile(dir + u"nope.txt"), EFOpenError);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_THROW(l.SaveToFile(dir + u"no/such/dir.txt"), EFCreateError);
}
