// Markup string operations: colours, entities, embedded-control tags, plain
// text, visible positions and highlighting.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "tests/gridlib/render/MarkupReference.h"

namespace {

// Concatenates between 0 and maxPieces pieces, each drawn uniformly from pieces, so the empty text
// is one possible result. pieces must not be empty, because pick's upper bound is pieces.size() -
// 1. Every caller seeds its own mt19937 with a fixed number, so a failing input comes back on
// every run.
String RandomText(std::mt19937& rng, const std::vector<String>& pieces, int maxPieces) {
  String s;
  const int n = std::uniform_int_distribution<int>(0, maxPieces)(rng);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  for (int i = 0; i < n; ++i) s += pieces[pick(rng)];
  return s;
}

TEST(MarkupColors, NamesAndHexValues) {
  struct Case {
    const char16_t* name;
    TColor color;
  };
  // Unknown names and names in the wrong case give 0, which is also clblack's value, so a result
  // of 0 cannot tell black from a missing name.
  const Case cases[] = {{u"clred", 0x0000FF},          {u"clblack", 0},
                        {u"clnavy", 0x800000},         {u"clmaroon", 0x000080},
                        {u"clbackground", TColor(0xFF000001)}, {u"cl3ddkshadow", TColor(0xFF000015)},
                        {u"clinfobk", TColor(0xFF000018)},     {u"clRed", 0},  // the name must be lower case
                        {u"purple", 0}};
  for (const Case& c : cases) EXPECT_EQ(MarkupColorByName(c.name), c.color) << StringToUtf8(c.name);

  // The text is "#RRGGBB", and the result has red in the low byte: "#00FF80" gives red 00 in the
  // low byte, FF in the middle and 80 in the high byte, which is 0x80FF00.
  EXPECT_EQ(MarkupHexColor(u"#FF0000"), 0x0000FF);
  EXPECT_EQ(MarkupHexColor(u"#00FF80"), 0x80FF00);
  EXPECT_NE(MarkupHexColor(u"#ff0000"), 0x0000FF);  // lower-case digits are misread
  EXPECT_EQ(MarkupHexColor(u"#FF00"), 0x0000FF);    // a missing pair counts 0
  EXPECT_EQ(MarkupHexColor(u"#FF000"), 0x0000FF);   // so does a pair of one character
  EXPECT_EQ(MarkupHexColor(u"#"), 0);
  EXPECT_EQ(MarkupHexColor(u""), 0);
}

// The pieces include look-alikes that must survive the round trip unchanged: "*amp;", "&Eacute"
// with no semicolon, a bare ";" and "amp;". Encoding must escape every "&" so that decoding never
// reads one of these as an entity.
TEST(MarkupEntities, DecodingAnEncodedTextGivesItBack) {
  std::mt19937 rng(11);
  const std::vector<String> pieces = {u"a",      u"&",       u"*amp;",  u"&amp;", u"&quot;", u"&eacute;",
                                      u"&lt;",   u"\"",      u"<",      u">",     u"\u00E9", u"\u20AC",
                                      u"\u00C9", u"&Eacute", u";",      u"amp;",  u"&LT;",   u"\u00BB"};
  // 3000 texts of up to 8 pieces each, from seed 11.
  for (int i = 0; i < 3000; ++i) {
    const String s = RandomText(rng, pieces, 8);
    EXPECT_EQ(DecodeMarkupEntities(EncodeMarkupEntities(s)), s) << StringToUtf8(s);
  }
}

TEST(MarkupEntities, NamesAndCharacters) {
  struct Case {
    const char16_t* encoded;
    const char16_t* decoded;
  };
  // Going by the cases, only lt, gt, amp and quot decode in any letter case. The 51 named
  // characters decode only in their exact case. Names that are drawn as text, such as &nbsp; and
  // &sect;, stay literal.
  const Case decoding[] = {
      {u"&Eacute;&eacute;", u"\u00C9\u00E9"},
      {u"&LT;b&Gt; &AMP; &Quot;", u"<b> & \""},  // the basic four in any case
      {u"&EACUTE;", u"&EACUTE;"},                 // the 51 exactly
      {u"&amp;quot;", u"&quot;"},                 // a typed entity name stays typed
      {u"&amp;eacute;", u"&eacute;"},
      {u"&amp;lt;", u"&lt;"},
      {u"*amp;", u"*amp;"},
      {u"&nbsp;&sect;", u"&nbsp;&sect;"},        // drawn-text entities are not values
      {u"&", u"&"},
      {u"?", u"?"},
  };
  for (const Case& c : decoding) EXPECT_EQ(DecodeMarkupEntities(c.encoded), c.decoded) << StringToUtf8(c.encoded);
  EXPECT_EQ(EncodeMarkupEntities(u"a&b"), u"a&amp;b");
  EXPECT_EQ(EncodeMarkupEntities(u"\u00E9"), u"&eacute;");
  EXPECT_EQ(EncodeMarkupEntities(u"<\"?\">"), u"&lt;&quot;?&quot;&gt;");
  EXPECT_EQ(EncodeMarkupEntities(u"*amp;"), u"*amp;");
  EXPECT_EQ(EncodeMarkupEntities(u"\u20AC\u00AB\u00BB\u00A9\u00AE"), u"&euro;&laquo;&raquo;&copy;&reg;");

  // Each of the 51 characters has its own name and comes back.
  const String all = u"\u00E9\u00E8\u00EB\u00EA\u00F3\u00F2\u00F6\u00F4\u00ED\u00EC\u00EF\u00EE\u00FA\u00F9\u00FC"
                     u"\u00FB\u00E1\u00E0\u00E4\u00E2\u00C9\u00C8\u00CB\u00CA\u00D3\u00D2\u00D6\u00D4\u00CD\u00CC"
                     u"\u00CF\u00CE\u00DA\u00D9\u00DC\u00DB\u00C1\u00C0\u00C4\u00C2\u00E7\u00C7\u00D8\u00F8\u00E5"
                     u"\u00C5\u00A9\u00AE\u20AC\u00AB\u00BB";
  // Checks the literal itself, so that the count of 51 asserted at the end cannot pass on a
  // shortened list.
  ASSERT_EQ(all.size(), 51u);
  std::set<String> names;
  // Each character must encode to a single "&...;" name and decode back. The set then proves that
  // all 51 names differ from one another.
  for (Char c : all) {
    const String e = EncodeMarkupEntities(String(1, c));
    EXPECT_EQ(e.front(), u'&');
    EXPECT_EQ(e.back(), u';');
    names.insert(e);
    EXPECT_EQ(DecodeMarkupEntities(e), String(1, c));
  }
  EXPECT_EQ(names.size(), 51u);
}

// Going by the expected text, rewriting a tag upper-cases CONTROL and the TYPE value. It writes
// ID, VALUE, WIDTH and TYPE in that order, then PROP and MAXLEN when they are present, and drops
// unknown attributes such as FOO. Text outside the tag, the leading "x" and trailing "y", is left
// as it was.
TEST(MarkupControls, RewrittenTagsKeepSixAttributesInOrder) {
  String s = u"x<control TYPE=\"edit\" ID=\"e1\" VALUE=\"x\" WIDTH=\"80\" FOO=\"bar\">y";
  EXPECT_TRUE(SetMarkupControlValue(s, u"e1", u"y"));
  EXPECT_EQ(s, u"x<CONTROL ID=\"e1\" VALUE=\"y\" WIDTH=\"80\" TYPE=\"EDIT\">y");

  s = u"<CONTROL TYPE=\"EDIT\" ID=\"e2\" PROP=\"p q\" MAXLEN=\"12\" VALUE=\"\" WIDTH=\"50\">";
  // The new value is stored entity-encoded inside the quotes. ParseControlTag decodes it, so it
  // returns the raw text given here.
  EXPECT_TRUE(SetMarkupControlValue(s, u"e2", u"a\"<b>&\u00E9"));
  EXPECT_EQ(s, u"<CONTROL ID=\"e2\" VALUE=\"a&quot;&lt;b&gt;&amp;&eacute;\" WIDTH=\"50\" TYPE=\"EDIT\" PROP=\"p q\" "
               u"MAXLEN=\"12\">");
  const TMarkupControlTag t = ParseControlTag(s);
  EXPECT_EQ(t.Value, u"a\"<b>&\u00E9");
  EXPECT_EQ(t.Prop, u"p q");
  EXPECT_EQ(t.MaxLen, u"12");

  // An ID no control has: false, the text identical.
  const String before = s;
  // Only "e2" exists, and the lookup is case-sensitive, so "E2" finds nothing and s must not
  // change.
  EXPECT_FALSE(SetMarkupControlValue(s, u"E2", u"z"));  // IDs compare exactly
  EXPECT_EQ(s, before);
}

// An operator's value that holds attribute names cannot rename, resize or
// retype its control, neither when read nor once written back.
TEST(MarkupControls, ValuesHoldingAttributeNamesChangeNothing) {
  // VALUE comes first, and its encoded text imitates WIDTH, ID and TYPE attributes. The parser
  // must take those fields from the real attributes that follow, not from inside the value.
  const String tag = u"<CONTROL VALUE=\"WIDTH=&quot;5&quot; ID=&quot;zz&quot; TYPE=&quot;BUTTON&quot;\" "
                     u"ID=\"e1\" WIDTH=\"80\" TYPE=\"EDIT\">";
  TMarkupControlTag t = ParseControlTag(tag);
  EXPECT_EQ(t.ID, u"e1");
  EXPECT_EQ(t.Width, u"80");
  EXPECT_EQ(t.Type, u"EDIT");
  EXPECT_EQ(t.Value, u"WIDTH=\"5\" ID=\"zz\" TYPE=\"BUTTON\"");

  String s = u"<CONTROL ID=\"e1\" VALUE=\"\" WIDTH=\"80\" TYPE=\"EDIT\"> <CONTROL ID=\"e2\" VALUE=\"\" WIDTH=\"9\" "
             u"TYPE=\"EDIT\">";
  // Each typed value is written into e1 in turn. After each write, the control order, e1's MAXLEN
  // of 0 and its width of 80 must stay the same. s.find('>') ends the first tag only because the
  // typed values hold no '>' and their quotes are written encoded.
  for (const char16_t* typed : {u"ID=\"e2\"", u"TYPE=BUTTON WIDTH=1", u" id=x value=y", u"MAXLEN=\"3\""}) {
    ASSERT_TRUE(SetMarkupControlValue(s, u"e1", typed));
    EXPECT_EQ(NextMarkupControlID(s, u""), u"e1") << StringToUtf8(typed);
    EXPECT_EQ(NextMarkupControlID(s, u"e1"), u"e2");
    EXPECT_EQ(GetMarkupControlMaxLen(s, u"e1"), 0);
    t = ParseControlTag(s.substr(0, s.find(u'>') + 1));
    EXPECT_EQ(t.Value, typed);
    EXPECT_EQ(t.Width, u"80");
  }
}

// The rows mix letter cases in TYPE and VALUE, a MAXLEN with trailing letters, and a MAXLEN larger
// than a 32-bit integer.
TEST(MarkupControls, NavigationRadiosPropsAndLengths) {
  const String s = u"<CONTROL TYPE=\"BUTTON\" ID=\"b1\" VALUE=\"Go\" WIDTH=\"40\">"
                   u"<CONTROL TYPE=\"edit\" ID=\"e1\" VALUE=\"\" WIDTH=\"80\" PROP=\"p1\" MAXLEN=\"12abc\">"
                   u"<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\">"
                   u"<CONTROL TYPE=\"radio\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"16\">"
                   u"<CONTROL TYPE=\"RADIO\" ID=\"r2\" VALUE=\"true\" WIDTH=\"16\">"
                   u"<CONTROL TYPE=\"EDIT\" ID=\"e2\" VALUE=\"\" WIDTH=\"80\" MAXLEN=\"99999999999\">";
  struct Next {
    const char16_t* from;
    const char16_t* next;
  };
  // NextMarkupControlID moves only between EDIT controls; e1's "edit" counts, so TYPE ignores
  // case. Starting from "" it returns the first EDIT control. Starting from the button b1 or the
  // check box c1, it returns the next EDIT control after it. After the last one, and from an
  // unknown ID, it returns "".
  const Next nexts[] = {{u"", u"e1"}, {u"b1", u"e1"}, {u"e1", u"e2"}, {u"c1", u"e2"}, {u"e2", u""}, {u"zz", u""}};
  for (const Next& n : nexts) EXPECT_EQ(NextMarkupControlID(s, n.from), n.next) << StringToUtf8(n.from);

  EXPECT_TRUE(HasMarkupControl(s));
  // The search for "<CONTROL" ignores case, and "<CONTRO" is too short to match.
  EXPECT_TRUE(HasMarkupControl(u"a<control"));
  EXPECT_FALSE(HasMarkupControl(u"<CONTRO"));
  EXPECT_EQ(GetMarkupControlProp(s, u"e1"), u"p1");
  EXPECT_EQ(GetMarkupControlProp(s, u"e2"), u"");
  // Only leading digits are read: "12abc" gives 12. A control without MAXLEN, or an unknown ID,
  // gives 0.
  EXPECT_EQ(GetMarkupControlMaxLen(s, u"e1"), 12);
  EXPECT_EQ(GetMarkupControlMaxLen(s, u"e2"), 2147483647);  // saturates
  EXPECT_EQ(GetMarkupControlMaxLen(s, u"b1"), 0);
  EXPECT_EQ(GetMarkupControlMaxLen(s, u"none"), 0);

  // Every radio is set to VALUE="FALSE", whatever the case of its TYPE or VALUE, while the check
  // box keeps its TRUE.
  const String cleared = ClearMarkupRadios(s);
  // "<CONTROL " is 9 characters, so stepping back 9 from ID lands on the '<' only when the radio
  // tags are rewritten ID-first, in the order SetMarkupControlValue writes.
  EXPECT_EQ(ParseControlTag(cleared.substr(cleared.find(u"ID=\"r1\"") - 9)).Value, u"FALSE");
  EXPECT_EQ(ParseControlTag(cleared.substr(cleared.find(u"ID=\"r2\"") - 9)).Value, u"FALSE");
  EXPECT_NE(cleared.find(u"TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\""), String::npos);  // untouched
  EXPECT_EQ(NextMarkupControlID(cleared, u"e1"), u"e2");

  // Tags without their ">" or quotes give empty values, never a crash.
  EXPECT_EQ(NextMarkupControlID(u"<CONTROL ID=\"a\" TYPE=\"EDIT", u""), u"a");
  // An unclosed quote and an unquoted value both give an empty ID.
  EXPECT_EQ(ParseControlTag(u"<CONTROL ID=\"a").ID, u"");
  EXPECT_EQ(ParseControlTag(u"<CONTROL ID=a>").ID, u"");
}

TEST(MarkupText, PlainTextAndStrippedTags) {
  struct Case {
    const char16_t* markup;
    const char16_t* plain;
    const char16_t* stripped;
  };
  // MarkupToPlainText turns BR and HR, in any case, into CRLF and removes the other complete tags.
  // A '<' with no following '>' stays, and entities are not decoded. StripMarkupTags removes BR as
  // well, without adding a line break.
  const Case cases[] = {
      {u"a<B>b</B><BR>c", u"ab\r\nc", u"abc"},
      {u"a<b", u"a<b", u"a<b"},
      {u"x<br>y<Hr>z", u"x\r\ny\r\nz", u"xyz"},
      {u"a>b", u"a>b", u"a>b"},
      {u"a<B>b<c", u"ab<c", u"ab<c"},
      {u"&amp;<I>i</I>", u"&amp;i", u"&amp;i"},
      {u"<A <BR>x", u"<A \r\nx", u"x"},  // line breaks first, then the tags
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkupToPlainText(c.markup), c.plain) << StringToUtf8(c.markup);
    EXPECT_EQ(StripMarkupTags(c.markup), c.stripped) << StringToUtf8(c.markup);
  }
  // Only the "<" before "#" and the first ">" after it are removed. When no ">" follows, as in
  // "<#x", just the "<" goes.
  EXPECT_EQ(UnwrapHashTags(u"a<#b>c<#d>"), u"a#bc#d");
  EXPECT_EQ(UnwrapHashTags(u"<#x"), u"#x");
  EXPECT_EQ(LineBreaksToBR(u"a\r\nb", true), u"a<BR>b");
  EXPECT_EQ(LineBreaksToBR(u"a\r\nb", false), u"ab");
  EXPECT_EQ(SpacesToNbsp(u"a b "), u"a&nbsp;b&nbsp;");
  EXPECT_EQ(PasswordMask(u"abc"), u"***");
  // The search ignores case, since "hello" matches "Hello", and only the first match is replaced.
  // An empty pattern and a missing pattern both return false and leave t unchanged.
  String t = u"Hello hello";
  EXPECT_TRUE(ReplaceFirstText(u"hello", u"X", t));
  EXPECT_EQ(t, u"X hello");
  EXPECT_FALSE(ReplaceFirstText(u"", u"X", t));
  EXPECT_FALSE(ReplaceFirstText(u"zz", u"X", t));
  EXPECT_EQ(t, u"X hello");
}

// UnwrapHashTags in one pass against the repeated search it replaces.
TEST(MarkupText, UnwrapHashTagsAgreesWithRepeatedSearch) {
  std::mt19937 rng(5);
  // The pieces are chosen to produce nested "<#", stray ">" and "<>" pairs. The reference copies
  // the text up to "<#", keeps the "#" and deletes the next ">". For "a<#b>c" that gives "a#bc".
  const std::vector<String> pieces = {u"<", u"#", u">", u"a", u"<#", u"<>"};
  for (int i = 0; i < 20000; ++i) {
    const String s = RandomText(rng, pieces, 10);
    // ASSERT stops at the first disagreement, so only one failing input is reported.
    ASSERT_EQ(UnwrapHashTags(s), UnwrapHashTagsByRepeatedSearch(s)) << StringToUtf8(s);
  }
}

TEST(MarkupText, VisiblePositionsAgreeWithStrippedText) {
  struct Case {
    const char16_t* markup;
    Integer n, pos;
  };
  // Positions are 1-based in the markup. For "<B>ab</B>", n=1 gives 1, before the leading tag. n=2
  // gives 5, the 'b'. n=3 gives 6, the '<' of "</B>", one past the last visible character. For
  // "abc", n=4 gives 4, while n=5 and n=0 give 0.
  const Case cases[] = {{u"<B>ab</B>", 1, 1}, {u"<B>ab</B>", 2, 5}, {u"<B>ab</B>", 3, 6}, {u"abc", 2, 2},
                        {u"abc", 4, 4},       {u"abc", 5, 0},       {u"abc", 0, 0},       {u"", 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(VisibleIndexToPos(c.markup, c.n), c.pos) << StringToUtf8(c.markup);

  // From the position of the n-th visible character on, the visible text
  // is the rest of the whole visible text.
  std::mt19937 rng(3);
  const std::vector<String> pieces = {u"a", u"bc", u" ", u"<B>", u"</B>", u"<FONT COLOR=\"clred\">", u"</FONT>",
                                      u"<BR>", u"\u4E2D"};
  // The property is checked for every n from 1 to one past the end of the visible text. The CJK
  // piece checks that a wide character counts as one position. StripMarkupTags treats "<BR>" as
  // invisible on both sides of the comparison.
  for (int i = 0; i < 1000; ++i) {
    const String markup = RandomText(rng, pieces, 12);
    const String visible = StripMarkupTags(markup);
    for (Integer n = 1; n <= Length(visible) + 1; ++n) {
      const Integer p = VisibleIndexToPos(markup, n);
      ASSERT_GT(p, 0);
      EXPECT_EQ(StripMarkupTags(Copy(markup, p, Length(markup))), Copy(visible, n, Length(visible)))
          << StringToUtf8(markup) << " n=" << n;
    }
  }
}

TEST(MarkupHighlight, WrapsVisibleOccurrences) {
  struct Case {
    const char16_t* text;
    const char16_t* search;
    bool caseSensitive;
    const char16_t* result;
  };
  // Case-insensitive matches keep the text's own letters ("l", not "L"). In "hello", only the
  // first of the two adjacent l's is wrapped. When the visible text holds '<' or '>', the result
  // keeps no tags and writes those characters as entities.
  const Case cases[] = {
      {u"hello", u"l", true, u"he<hi>l</hi>lo"},  // the second l directly follows the first
      {u"banana", u"a", true, u"b<hi>a</hi>n<hi>a</hi>n<hi>a</hi>"},
      {u"Hello", u"L", false, u"He<hi>l</hi>lo"},
      {u"Hello", u"L", true, u"Hello"},
      {u"<B>hello</B> world", u"o", true, u"<B>hell<hi>o</hi></B> w<hi>o</hi>rld"},
      {u"a > b", u"b", true, u"a &gt; <hi>b</hi>"},     // "<" or ">" visible: escaped, tags dropped
      {u"<I>a</I> > b", u">", true, u"a <hi>&gt;</hi> b"},
      {u"abc", u"", true, u"abc"},
      {u"", u"a", true, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HilightMarkupText(c.text, c.search, u"hi", c.caseSensitive), c.result) << StringToUtf8(c.text);

  // The closing tag is matched in any case, and &gt; and &lt; are decoded back to '>' and '<'.
  EXPECT_EQ(UnHilightMarkupText(u"a <HI>&gt;</hi> b &lt;", u"hi"), u"a > b <");

  // Highlighting, then removing the highlight, gives the text back.
  std::mt19937 rng(9);
  // No piece puts a visible '<' or '>' into the text, so the highlighting keeps every tag, and
  // removing it must give back the exact input. The search can be empty (0 pieces), and i % 2
  // alternates case sensitivity.
  const std::vector<String> pieces = {u"a", u"b", u"ab", u" ", u"<B>", u"</B>", u"<U>", u"</U>"};
  for (int i = 0; i < 2000; ++i) {
    const String text = RandomText(rng, pieces, 10);
    const String search = RandomText(rng, {u"a", u"b", u"A"}, 2);
    const String lit = HilightMarkupText(text, search, u"hi", i % 2 == 0);
    EXPECT_EQ(UnHilightMarkupText(lit, u"hi"), text) << StringToUtf8(text) << " / " << StringToUtf8(search);
  }
}

TEST(MarkupHighlight, FindVisibleTextSkipsAndReportsThroughItsOutParameter) {
  Integer p = -1;
  // The start is the position after which the search begins, and 0 means from the beginning. The
  // return value and p are both the 1-based match position: 2, then 4 from start 2.
  EXPECT_EQ(FindVisibleText(u"b", u"abcb", 0, true, p), 2);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(FindVisibleText(u"b", u"abcb", 2, true, p), 4);
  EXPECT_EQ(FindVisibleText(u"B", u"abcb", 2, false, p), 4);
  // There is no "b" after position 4, so both the return value and p are 0. A start past the end
  // also gives 0, a negative start counts as 0, and an empty search gives 0.
  EXPECT_EQ(FindVisibleText(u"b", u"abcb", 4, true, p), 0);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(FindVisibleText(u"b", u"abcb", 99, true, p), 0);
  EXPECT_EQ(FindVisibleText(u"b", u"abcb", -3, true, p), 2);
  EXPECT_EQ(FindVisibleText(u"", u"abcb", 0, true, p), 0);
}

}  // namespace
