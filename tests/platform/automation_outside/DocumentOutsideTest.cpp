// What the document server writes, read by LibreOffice Writer: a new
// document's table with its texts and alignments (converted to HTML), and
// a document LibreOffice made, with a table added at its bookmark, that
// keeps its page header and picture (converted to flat ODF).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "OutsideFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Converted puts each target's output in its own folder under the test folder. It reads back the
// file that keeps the input's stem. When LibreOffice fails, the expectation fails and the string
// that comes back is empty.
class DocumentOutside : public OutsideFixture {
 protected:
  // The file converted by LibreOffice to Target ("html", "fodt"), as text.
  std::string Converted(const String& file, const std::string& target) {
    const std::string out = dir.Path() + "/" + target;
    EXPECT_TRUE(lotest::Convert(dir.Path(), {StringToUtf8(file)}, target, out)) << "LibreOffice converted nothing";
    // For example, "<dir>/客戶.doc" converted to "html" is read from "<dir>/html/客戶.html".
    const std::filesystem::path p = std::filesystem::path(out) / std::filesystem::path(StringToUtf8(file)).stem();
    std::ifstream in(p.string() + "." + target, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// The text of markup: tags dropped, the entities LibreOffice writes
// decoded, runs of white space one blank, trimmed.
std::string PlainText(std::string_view html) {
  std::string out;
  bool tag = false;
  // Everything from '<' to the next '>' is dropped. A bare '>' never reaches the output, so only
  // an entity can carry one.
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  // "&amp;" is decoded last, so the ampersands it yields are not taken as the start of the
  // entities before it.
  for (auto [from, to] :
       {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, std::strlen(from), to);
  std::string collapsed;
  for (char c : out) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    // A blank at the start or after another blank is skipped, so " a \n\t b " becomes "a b " and
    // then "a b" once trimmed.
    if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += blank ? ' ' : c;
  }
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

// Each table cell of LibreOffice's HTML as "<align>|<text>" (align empty for left).
std::vector<std::string> Cells(const std::string& html) {
  std::vector<std::string> cells;
  // The next search starts at this cell's "</td>", so every cell is visited once, in document
  // order.
  for (std::size_t at = 0; (at = html.find("<td", at)) != std::string::npos;) {
    const std::size_t end = html.find("</td>", at);
    const std::string cell = html.substr(at, end - at);
    std::string align;
    // The alignment comes from the first <p tag of the cell. 7 is the length of `align="`, so `<p
    // align="right">` gives "right".
    if (const std::size_t p = cell.find("<p"); p != std::string::npos) {
      const std::string tag = cell.substr(p, cell.find('>', p) - p);
      if (const std::size_t a = tag.find("align=\""); a != std::string::npos)
        align = tag.substr(a + 7, tag.find('"', a + 7) - a - 7);
    }
    // The text starts after the first '>', which ends the <td ...> tag itself.
    cells.push_back(align + "|" + PlainText(cell.substr(cell.find('>') + 1)));
    at = end;
  }
  return cells;
}

TEST_F(DocumentOutside, WriterReadsANewDocumentsTableWithItsTextsAndAlignmentsAndTheTitleAfterIt) {
  Variant word = CreateOleObject(u"Word.Application");
  Variant doc = word.OlePropertyGet(u"Documents").OleFunction(u"Add");
  Variant selection = word.OlePropertyGet(u"Selection");
  selection.OleProcedure(u"TypeText", {u"客戶清單 \U00020000"});
  selection.OleProcedure(u"TypeParagraph");
  // An empty range at Start 0 puts the 2×3 table at the very start of the document.
  Variant table = doc.OlePropertyGet(u"Tables").OleFunction(
      u"Add", {doc.OleFunction(u"Range", {}, {{u"Start", 0}, {u"End", 0}})}, {{u"NumRows", 2}, {u"NumColumns", 3}});
  const struct {
    const char16_t* Text;
    Integer Align;  // -1: not set
  } cells[] = {{u"編號", 1},     {u"公司全名", 1},         {u"金額", 1},
               {u"A&B <1>", -1}, {u"大同股份有限公司", 0}, {u"1,234.50", 2}};
  // Cells are filled row by row. For example, i = 4 gives row 4/3+1 = 2 and column 4%3+1 = 2.
  for (Integer i = 0; i < 6; ++i) {
    Variant r = table.OleFunction(u"Cell", {}, {{u"Row", i / 3 + 1}, {u"Column", i % 3 + 1}}).OlePropertyGet(u"Range");
    r.OleProcedure(u"InsertAfter", {cells[i].Text});
    // Alignment is set only when Align is 0 or more. The -1 cell keeps its default and so is
    // expected with an empty align: "|A&B <1>".
    if (cells[i].Align >= 0) r.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", cells[i].Align);
  }
  // The name the grid's export gives: LibreOffice finds the format by content.
  const String file = Utf8ToString(dir.Path()) + u"/客戶.doc";
  doc.OleProcedure(u"SaveAs", {file});
  word.OleProcedure(u"Quit");

  const std::string html = Converted(file, "html");
  EXPECT_EQ(Cells(html), (std::vector<std::string>{"center|編號", "center|公司全名", "center|金額", "|A&B <1>",
                                                   "left|大同股份有限公司", "right|1,234.50"}))
      << html;
  // Only the body is searched, so text in the head cannot match the title.
  const std::string text = PlainText(html.substr(html.find("<body")));
  const std::size_t title = text.find("客戶清單 \xF0\xA0\x80\x80");
  ASSERT_NE(title, std::string::npos) << text;
  EXPECT_LT(text.find("1,234.50"), title);
}

TEST_F(DocumentOutside, ATableAddedAtTheBookmarkOfALibreOfficeDocumentKeepsItsHeaderAndPicture) {
  // The test works on a copy, so the data file itself is never changed.
  const String original = Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/documents/operator.docx";
  const String file = Utf8ToString(dir.Path()) + u"/appended.docx";
  std::filesystem::copy_file(StringToUtf8(original), StringToUtf8(file));
  Variant word = CreateOleObject(u"Word.Application");
  Variant doc = word.OlePropertyGet(u"Documents").OleFunction(u"Open", {file});
  // The range GoTo gives for the bookmark "GridHere" becomes the place of the new table.
  Variant at = doc.OleFunction(u"GoTo", {}, {{u"What", -1}, {u"Name", u"GridHere"}});
  Variant table = doc.OlePropertyGet(u"Tables").OleFunction(u"Add", {at}, {{u"NumRows", 1}, {u"NumColumns", 2}});
  table.OleFunction(u"Cell", {}, {{u"Row", 1}, {u"Column", 1}})
      .OlePropertyGet(u"Range")
      .OleProcedure(u"InsertAfter", {u"新"});
  table.OleFunction(u"Cell", {}, {{u"Row", 1}, {u"Column", 2}})
      .OlePropertyGet(u"Range")
      .OleProcedure(u"InsertAfter", {u"舊"});
  doc.OleProcedure(u"SaveAs", {file});
  word.OleProcedure(u"Quit");

  // A second copy of the unedited file goes through the same conversion. The header and picture
  // are then compared as LibreOffice writes them, not as stored.
  const String copy = Utf8ToString(dir.Path()) + u"/original.docx";
  std::filesystem::copy_file(StringToUtf8(original), StringToUtf8(copy));
  // Both conversions write into "<dir>/fodt". Their stems differ ("original", "appended"), so
  // neither output replaces the other.
  const std::string before = Converted(copy, "fodt"), after = Converted(file, "fodt");
  // between gives the text from the first `from` through the end of the first `to` after it. It
  // gives an empty string when `from` is absent.
  auto between = [](const std::string& s, const std::string& from, const std::string& to) {
    const std::size_t a = s.find(from);
    return a == std::string::npos ? std::string() : s.substr(a, s.find(to, a) + to.size() - a);
  };
  const std::string header = between(before, "<style:header>", "</style:header>");
  ASSERT_NE(header.find("大同客戶通知 Customer notice"), std::string::npos) << before;
  EXPECT_EQ(between(after, "<style:header>", "</style:header>"), header);
  const std::string picture = between(before, "<office:binary-data>", "</office:binary-data>");
  ASSERT_FALSE(picture.empty()) << before;
  EXPECT_EQ(between(after, "<office:binary-data>", "</office:binary-data>"), picture);
  const std::string body = PlainText(between(after, "<office:text", "</office:text>"));
  // The two cell texts must appear, separated by a blank, between the text before and after the
  // bookmark.
  EXPECT_NE(body.find("Our accounts: 新 舊 Table follows. Regards, 業務部"), std::string::npos) << body;
  EXPECT_NE(between(after, "<table:table ", "</table:table>").find("新"), std::string::npos);
}

}  // namespace
