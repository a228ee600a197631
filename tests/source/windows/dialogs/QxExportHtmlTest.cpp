// The grid export's HTML table: the exact markup for small grids, data made
// inert, libxml2 reading every cell back, and "HTML Format" on the
// clipboard with UTF-8 offsets.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "tests/source/windows/dialogs/QxExportTestSupport.h"
#include "tests/source/windows/dialogs/QxHtmlCells.h"

namespace {

using O = TqxExportSaveOption;

// A fixture that sets the grid's fonts and colours, runs the HTML export, and states the exact
// markup expected from it.
class QxExportHtml : public QxExportFixture {
 protected:
  // Arial 10 black on white; titles Arial 10 bold italic navy on silver;
  // every second row D0E0F0.
  TqxDBGrid* styled(TqxDBGrid* g) {
    g->Font()->SetName(u"Arial");
    g->Font()->SetSize(10);
    g->Font()->SetColor(clBlack);
    g->TitleFont()->SetName(u"Arial");
    g->TitleFont()->SetSize(10);
    g->TitleFont()->SetColor(clNavy);
    g->TitleFont()->SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    g->SetColor(clWhite);
    g->SetTitleColor(clSilver);
    // TColor holds blue, green, red from the high byte down, so 0xF0E0D0 is written in the HTML as
    // #D0E0F0. Likewise clNavy gives #000080 and clSilver gives #C0C0C0.
    g->PaintOptions()->SetAlternatingRowColor(TColor(0xF0E0D0));
    options(g)->SetFileName(u"goods.htm");
    options(g)->SetExportType(TqxGridExportType::qxgetHTML);
    // Queued messages run before the grid is handed back, so the export sees the new styling.
    pump();
    return g;
  }
  // ColWidths counts the indicator column first, so XIndicatorOffset is added; DataCol 0 is
  // therefore the first data column.
  static String w(TqxDBGrid* g, Integer DataCol) { return IntToStr(g->ColWidths(DataCol + g->XIndicatorOffset())); }
  // The title style carries only the family, size and colour. Bold and italic are written as
  // <B><I> tags around the text instead.
  static constexpr const char16_t* kTitleStyle = u"STYLE=\"font-family: Arial;font-size: 10 pt;color:#000080;\"";
  static constexpr const char16_t* kCellStyle = u"STYLE=\"font-family: Arial;font-size: 10 pt;color:#000000;\"";
  // The TITLE element carries the export's file name, set in styled.
  static constexpr const char16_t* kHead = u"<HTML>\r\n<HEAD>\r\n<TITLE>goods.htm</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
  static constexpr const char16_t* kTail = u"</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n";

  // The cells' texts of every row, read back by libxml2 from the ANSI
  // bytes, told the code page.
  static std::vector<std::vector<String>> cells(const std::string& Bytes) { return qxtest::HtmlCells(Bytes, "BIG5"); }
};

TEST_F(QxExportHtml, DefaultsGiveTheTitleOneHeaderRowAndAlternatingRows) {
  TqxDBGrid* g = styled(goodsGrid());
  options(g)->SetTitleName(u"貨品");
  const String t = kTitleStyle, c = kCellStyle;
  // Each title label spans the two header rows, which is why an empty second <TR> follows the
  // labels.
  auto label = [&](const char16_t* text) {
    return u"<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B><I>" + String(text) +
           u"</I></B></TD>\r\n";
  };
  // bg is inserted between ALIGN and WIDTH; it is empty on plain rows and holds the alternating
  // colour on every second row.
  auto cell = [&](const char16_t* align, Integer col, const String& text, const String& bg = String()) {
    return u"<TD NOWRAP ALIGN=\"" + String(align) + u"\"" + bg + u" WIDTH=\"" + w(g, col) + u"\" SCOPE=\"row\">" +
           text + u"</TD>\r\n";
  };
  const String alt = u" BGCOLOR=#D0E0F0";
  // Blank values are written as &nbsp;, line breaks as <BR>, and double quotes in cell text are
  // left as they are. The title row spans all 3 columns.
  const String expected =
      String(kHead) +
      u"<TABLE ALIGN=Center BORDER=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\" dir=\"LTR\" BGCOLOR=#FFFFFF>\r\n"
      u"<THEAD>\r\n<TR " +
      t +
      u" BGCOLOR=#C0C0C0>\r\n<TH colspan=\"3\" scope=\"colgroup\">貨品</TH>\r\n</TR>\r\n"
      u"<TR " +
      t + u" ALIGN=left>\r\n" + label(u"品名") + label(u"說明") + label(u"數量") +
      u"</TR>\r\n<TR></TR>\r\n</THEAD>\r\n<TBODY>\r\n" + u"<TR VALIGN=\"TOP\" " + c + u">\r\n" +
      cell(u"left", 0, u"茶葉") + cell(u"left", 1, u"說\"好\"") + cell(u"right", 2, u"5") + u"</TR>\r\n" +
      u"<TR VALIGN=\"TOP\" " + c + u">\r\n" + cell(u"left", 0, u"&nbsp;", alt) + cell(u"left", 1, u"&nbsp;", alt) +
      cell(u"right", 2, u"12", alt) + u"</TR>\r\n" + u"<TR VALIGN=\"TOP\" " + c + u">\r\n" +
      cell(u"left", 0, u"LongerName12") + cell(u"left", 1, u"a<BR>b") + cell(u"right", 2, u"-3") + u"</TR>\r\n" + kTail;
  // run returns the ANSI bytes. Comparing both the decoded text and the bytes checks the content
  // and the code-page conversion together.
  const std::string bytes = run(g);
  EXPECT_EQ(text(bytes), expected);
  EXPECT_EQ(bytes, ansi(expected));

  // A transparent grid has no table colour; a width in twips scales every
  // width by OutputWidthinTwips / (total width / pixels per inch * 1440).
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoTransparentGrid);
  // The data widths plus 5 each are summed, and twice that total is asked for in twips, so
  // OutputWidthinTwips / (total / ppi * 1440) = 2. For example, a total of 300 at 96 ppi gives
  // 9000 twips, and every cell width doubles.
  Integer total = 0;
  for (Integer i = 0; i < 3; ++i) total += g->ColWidths(i + g->XIndicatorOffset()) + 5;
  options(g)->SetOutputWidthinTwips(total * 1440 * 2 / Screen->PixelsPerInch());
  const String scaled = text(run(g));
  // The transparent grid's TABLE tag ends right after dir, with no BGCOLOR.
  EXPECT_NE(scaled.find(u"CELLSPACING=\"0\" dir=\"LTR\">\r\n"), String::npos);
  EXPECT_NE(scaled.find(u"WIDTH=\"" + IntToStr(2 * g->ColWidths(g->XIndicatorOffset())) + u"\" SCOPE=\"row\">茶葉"),
            String::npos);
  // With best fit: no pixel widths.
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoBestColFit);
  // With best fit, each cell is written with WIDTH="0*" instead of a pixel width.
  EXPECT_NE(text(run(g)).find(u"<TD NOWRAP ALIGN=\"right\" WIDTH=\"0*\" SCOPE=\"row\">5</TD>"), String::npos);
}

TEST_F(QxExportHtml, GroupsRecordNumbersAndTheFooter) {
  goods();
  TqxDBGrid* g = makeGrid();
  // Each line holds the field, width, label, a flag and a group name. "~" splits a label onto
  // lines (written as <BR>), and lines with the same group name share one group cell.
  for (const char16_t* line : {u"NAME\t6\t品名\tF\t貨", u"NOTE\t8\t說~明\tF\t貨", u"QTY\t4\t數量"})
    g->Selected()->Add(line);
  // With TFields off, the columns come from the Selected lines just added.
  g->SetUseTFields(false);
  g->SetOptions(g->Options() + TqxDBGridOption::dgShowFooter);
  show(form);
  styled(g);
  // The footer text is escaped, so its angle brackets are written as &lt; and &gt;.
  g->Columns(2)->SetFooterValue(u"<合計>");
  g->SetFooterColor(clSilver);
  g->SetFooterCellColor(clAqua);
  // Attach connects the fixture's hook lambdas to the grid's export events; the lambdas are filled
  // in further down.
  hooks.Attach(g);
  const String t = kTitleStyle;
  options(g)->SetOptions({O::esoShowHeader, O::esoShowRecordNo, O::esoShowFooter});
  // The record-number column is titled "#" and spans both header rows, the group spans its 2
  // fields, and the footer row is written before TBODY.
  const String head =
      u"<TR " + t +
      u" ALIGN=left>\r\n"
      u"<TD ALIGN=\"CENTER\" " +
      t +
      u" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B><I>#</I></B></TD>\r\n"
      u"<TD SCOPE=\"col\" bgcolor=#C0C0C0 ALIGN=CENTER ColSpan=\"2\"><B><I>貨</I></B></TD>\r\n"
      u"<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 RowSpan=\"2\"><B><I>數量</I></B></TD>\r\n</TR>\r\n"
      u"<TR " +
      t +
      u" ALIGN=left>\r\n"
      u"<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 ><B><I>品名</I></B></TD>\r\n"
      u"<TD ALIGN=\"left\" SCOPE=\"col\" bgcolor=#C0C0C0 ><B><I>說<BR>明</I></B></TD>\r\n</TR>\r\n</THEAD>\r\n"
      u"<TFOOT " +
      t +
      u" BGCOLOR=#C0C0C0>\r\n<TD>&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n"
      u"<TD ALIGN=right " +
      kCellStyle + u" BGCOLOR=#00FFFF>&lt;合計&gt;</TD>\r\n</TFOOT>\r\n<TBODY>\r\n";
  String out = text(run(g));
  EXPECT_NE(out.find(head), String::npos) << StringToUtf8(out);
  // The third record's number cell, styled with the title font and colour.
  EXPECT_NE(out.find(u"<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" " + t + u" BGCOLOR=#C0C0C0>3</TD>\r\n"),
            String::npos);

  // One field of the group refused: the group spans 1; a dynamic title
  // font that differs is written on its cell.
  hooks.field = [](TField* f, bool& accept) { accept = f->FieldName() != u"NOTE"; };
  // Only the QTY title is changed. With dynamic colours its font size now differs from the title
  // font, so its cell is written with 12 pt, yellow (#FFFF00) and right alignment.
  hooks.title = [](const String& name, TFont* font, TBrush* brush, TAlignment& alignment) {
    if (name != u"QTY") return;
    font->SetSize(12);
    brush->SetColor(clYellow);
    alignment = TAlignment::taRightJustify;
  };
  options(g)->SetOptions({O::esoShowHeader, O::esoDynamicColors});
  out = text(run(g));
  EXPECT_NE(out.find(u"<TD SCOPE=\"col\" bgcolor=#C0C0C0 ALIGN=CENTER ColSpan=\"1\"><B><I>貨</I></B></TD>\r\n"
                     u"<TD STYLE=\"font-family: Arial;font-size: 12 pt;color:#000080;\" ALIGN=\"right\" SCOPE=\"col\" "
                     u"bgcolor=#FFFF00 RowSpan=\"2\"><B><I>數量</I></B></TD>\r\n</TR>\r\n"),
            String::npos)
      << StringToUtf8(out);
  // The refused field's label is not written at all.
  EXPECT_EQ(out.find(u"說<BR>明"), String::npos);
  // Nothing selected: the one row, its colspan unquoted.
  options(g)->SetOptions({O::esoSaveSelectedOnly});
  // With no rows selected, the body holds a single row whose colspan and scope are written without
  // quotes.
  EXPECT_NE(text(run(g)).find(u"<TBODY>\r\n<TR BGCOLOR=#C0C0C0><TH colspan=3 scope=colgroup>No Records Selected</TH>"
                              u"</TR>\r\n</TBODY>"),
            String::npos);
}

TEST_F(QxExportHtml, ControlsLinksAndDataAreMadeInert) {
  cds = qxtest::MakeDataSet(
      form,
      {{u"FLAG", TFieldType::ftString, 1},
       {u"KIND", TFieldType::ftString, 4},
       {u"SITE", TFieldType::ftString, 80},
       {u"MEMO", TFieldType::ftString, 40}},
      {{Variant(u"Y"), Variant(u"2"), Variant(u"a@b.com"), Variant(u"<script>&\"x\"")},
       {Variant(u"N"), Variant(u"1"), Variant(u"首頁#http://x.tw/?a=1&b=\"<2>\""), Variant(u"甲  \t")}});
  source->SetDataSet(cds);
  auto* combo = new TqxDBComboBox(form);
  combo->SetName(u"KindCombo");
  combo->SetParent(form);
  combo->SetMapList(true);
  combo->Items()->Add(u"甲\t1");
  combo->Items()->Add(u"乙<\t2");
  TqxDBGrid* g = makeGrid();
  // Entries read as field;type;parameters: a checkbox with its checked and unchecked values, a
  // custom edit naming the combo, and a URL link.
  g->ControlType()->Add(u"FLAG;CheckBox;Y;N");
  g->ControlType()->Add(u"KIND;CustomEdit;KindCombo");
  g->ControlType()->Add(u"SITE;URL-Link");
  show(form);
  styled(g);
  options(g)->SetOptions({O::esoAddControls, O::esoEmbedURL, O::esoBestColFit});
  const String out = text(run(g));
  // Y gives a checked box. The combo becomes a Select with the stored value 2 selected and a
  // display text whose "<" is escaped. A value containing "@" becomes a MailTo link, and the
  // memo's markup characters are escaped.
  const String row1 =
      u"<TD NOWRAP WIDTH=\"0*\" SCOPE=\"row\"><input align=\"middle\" type=\"checkbox\" checked ></TD>\r\n"
      u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\"><Select Name=\"qxCombo1\"><BR><Option Value=\"1\">甲<BR>"
      u"<Option Value=\"2\" selected>乙&lt;<BR></Select><BR></TD>\r\n"
      u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\"><A href=\"MailTo:a@b.com\">a@b.com</A></TD>\r\n"
      u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">&lt;script&gt;&amp;\"x\"</TD>\r\n";
  EXPECT_NE(out.find(row1), String::npos) << StringToUtf8(out);
  // N gives an unchecked box. The select names are numbered per row. In the link, "#" separates
  // the shown text from the URL, and the URL is escaped inside its attribute. Trailing blanks and
  // the tab are dropped from the memo.
  const String row2 =
      u"<TD NOWRAP WIDTH=\"0*\" SCOPE=\"row\"><INPUT ALIGN=\"middle\" TYPE=\"checkbox\" ></TD>\r\n"
      u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\"><Select Name=\"qxCombo2\"><BR><Option Value=\"1\" "
      u"selected>甲"
      u"<BR><Option Value=\"2\">乙&lt;<BR></Select><BR></TD>\r\n"
      u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\"><A "
      u"href=\"http://x.tw/?a=1&amp;b=&quot;&lt;2&gt;&quot;\">首頁</A>"
      u"</TD>\r\n<TD NOWRAP ALIGN=\"left\" WIDTH=\"0*\" SCOPE=\"row\">甲</TD>\r\n";
  EXPECT_NE(out.find(row2), String::npos) << StringToUtf8(out);
  // libxml2 finds no element the data made: one table, its cells' texts.
  const auto rows = cells(ansi(out));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][3], u"<script>&\"x\"");
  EXPECT_EQ(rows[1][2], u"首頁");
  // The memo's "<script>" appears nowhere unescaped in the output.
  EXPECT_EQ(out.find(u"<script>"), String::npos);
}

TEST_F(QxExportHtml, MemoAndRichTextCellsAsTheGridShowsThem) {
  cds = qxtest::MakeDataSet(form, {{u"NOTE", TFieldType::ftWideMemo, 0}, {u"DOC", TFieldType::ftWideMemo, 0}},
                            {{Variant(u"第一行\r\n第二行"), Variant(u"{\\rtf1\\ansi 粗體}")}});
  source->SetDataSet(cds);
  TqxDBGrid* g = makeGrid();
  // The empty third part gives the RichEdit entry no parameters.
  g->ControlType()->Add(u"DOC;RichEdit;");
  show(form);
  styled(g);
  // Without mGridShow a memo shows "(Memo)"; a rich-text cell without the
  // rich-edit entry too. Best fit keeps the pixel width of memos shown in
  // the grid and of rich-text columns.
  options(g)->SetOptions({O::esoBestColFit});
  String out = text(run(g));
  // The NOTE memo falls to WIDTH="0*" under best fit, while the rich-edit DOC column keeps its
  // pixel width.
  EXPECT_NE(out.find(u"WIDTH=\"0*\" SCOPE=\"row\">(Memo)</TD>"), String::npos) << StringToUtf8(out);
  EXPECT_NE(out.find(u"WIDTH=\"" + w(g, 1) + u"\" SCOPE=\"row\">(Memo)</TD>"), String::npos);
  // Once memos are shown in the grid, the NOTE text is exported, its CRLF written as <BR>, and its
  // column keeps its pixel width.
  g->SetMemoAttributes(g->MemoAttributes() + TqxMemoAttribute::mGridShow);
  out = text(run(g));
  EXPECT_NE(out.find(u"WIDTH=\"" + w(g, 0) + u"\" SCOPE=\"row\">第一行<BR>第二行</TD>"), String::npos)
      << StringToUtf8(out);
}

TEST_F(QxExportHtml, LibxmlReadsBackWhatTheGridShows) {
  customers(40);
  TqxDBGrid* g = makeGrid();
  show(form);
  options(g)->SetExportType(TqxGridExportType::qxgetHTML);
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoShowRecordNo);
  const auto rows = cells(run(g));
  // The title row, the header row, the empty second header row, 40 records.
  ASSERT_EQ(rows.size(), 43u);
  // The header row starts with "#" because record numbers are on.
  EXPECT_EQ(rows[1], (std::vector<String>{u"#", u"客戶編號", u"客戶名稱", u"城市", u"金額", u"開戶日"}));
  cds->First();
  // Row 3 holds record 1, so the number is r - 2. The dataset advances with r, and GetFieldValue
  // reads the shown text of the current record.
  for (Integer r = 3; r < 43; ++r, cds->Next()) {
    std::vector<String> shown{IntToStr(r - 2)};
    for (Integer i = 0; i < 5; ++i) shown.push_back(g->GetFieldValue(i));
    EXPECT_EQ(rows[r], shown);
  }
}

TEST_F(QxExportHtml, TheClipboardGetsUtf8WithByteOffsets) {
  TqxDBGrid* g = styled(goodsGrid());
  TqxExportOptions* o = options(g);
  o->SetExportType(TqxGridExportType::qxgetHTML);
  const String file = text(run(g));
  o->SetOptions(o->Options() + O::esoClipboard);
  o->Save();
  // Registering the same format name again returns the same identifier the export used.
  const UINT html = RegisterClipboardFormat(u"HTML Format");
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE h = GetClipboardData(html);
  ASSERT_NE(h, HANDLE(0));
  const std::string block(static_cast<const char*>(GlobalLock(h)));
  GlobalUnlock(h);
  CloseClipboard();
  // Reads up to 10 characters after "name:". stoul stops at the first non-digit, the \r, so padded
  // and unpadded numbers both parse.
  auto field = [&](const std::string& name) {
    const std::size_t at = block.find(name + ":");
    return std::stoul(block.substr(at + name.size() + 1, 10));
  };
  EXPECT_EQ(block.substr(0, 12), "Version:0.9\r");
  // The header is 157 bytes long, so the HTML starts right after it, at the StartFragment marker
  // checked below.
  EXPECT_EQ(field("StartHTML"), 157u);
  // EndHTML equals the block's byte count, so the offsets count UTF-8 bytes rather than
  // characters.
  EXPECT_EQ(field("EndHTML"), block.size());
  const std::size_t start = field("StartFragment"), end = field("EndFragment");
  EXPECT_EQ(field("StartSelection"), start);
  EXPECT_EQ(field("EndSelection"), end);
  EXPECT_EQ(block.substr(157, start - 157), "<!--StartFragment-->");
  EXPECT_EQ(block.substr(end), "<!--EndFragment-->");
  // The fragment is the document as the file has it, in UTF-8.
  EXPECT_EQ(block.substr(start, end - start), "\r\n" + StringToUtf8(file));
  // The text format holds the same block, decoded from UTF-8.
  EXPECT_EQ(Clipboard()->AsText(), Utf8ToString(block));

  // The older header: zeros, EndHTML the body's UTF-8 length.
  o->UseOldClipboardSaving = true;
  o->Save();
  const String old = Clipboard()->AsText();
  // The older header writes zeros for every offset except EndHTML, and the block's text is that
  // header followed directly by the document.
  EXPECT_EQ(old, u"Version:0.9\r\nStartHTML:0\r\nEndHTML:" + IntToStr(StringToUtf8(file).size()) +
                     u"\r\nStartFragment:0\r\nEndFragment:0\r\nStartSelection:0\r\nEndSelection:0\r\n" + file);

  // No memory for the block: the error box, the clipboard left empty.
  Clipboard()->SetAsText(u"舊的");
  {
    // Global allocations fail while this guard is in scope; the limit ends at the closing brace.
    TGlobalMemoryLimit limit(0);
    o->Save();
  }
  EXPECT_EQ(dialogLog().back().Text, u"Global Alloc failed!");
  // The earlier text is gone too: no format remains on the clipboard after the failed save.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

// The clipboard's "HTML Format" block, byte for byte, for texts of every
// form (markup characters, line breaks alone and in pairs, blanks, empty,
// Chinese, a character beyond the first plane), numbers and a memo shown in
// the grid, in a bold font on alternating rows with record numbers. The
// bytes were taken from the export before its records were written into
// the clipboard's text directly, and must not change.
TEST_F(QxExportHtml, TheClipboardKeepsItsBytesForTextsOfEveryForm) {
  cds = qxtest::MakeDataSet(form,
                            {{u"NAME", TFieldType::ftString, 40},
                             {u"QTY", TFieldType::ftInteger, 0},
                             {u"PRICE", TFieldType::ftFloat, 0},
                             {u"NOTE", TFieldType::ftWideMemo, 0}},
                            {{Variant(u"a & b < c > d \"q\""), Variant(1), Variant(2.5), Variant(u"第一行\r\n第二行")},
                             {Variant(u""), Variant(-3), Variant(0.125), Variant(u"lone\rcr")},
                             {Variant(u"客戶 a\U0001F600b  "), Variant(12345), Variant(1e10), Variant(u"x\r\r\ny\n")},
                             {Variant(u"  lead"), Variant(0), Variant(-7.75), Variant(u"")}});
  source->SetDataSet(cds);
  TqxDBGrid* g = makeGrid();
  show(form);
  styled(g);
  g->Font()->SetStyle({TFontStyle::fsBold});
  g->SetMemoAttributes(g->MemoAttributes() + TqxMemoAttribute::mGridShow);
  // Clipboard output is added to the default options, together with record numbers.
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoClipboard + O::esoShowRecordNo);
  options(g)->Save();
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE h = GetClipboardData(RegisterClipboardFormat(u"HTML Format"));
  ASSERT_NE(h, HANDLE(0));
  const std::string block(static_cast<const char*>(GlobalLock(h)));
  GlobalUnlock(h);
  CloseClipboard();
  // The file is read as binary so its CRLF bytes compare byte for byte.
  std::ifstream in(std::string(FERROWICK_DIALOGS_DATA) + "/clipboard.html", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing or empty file would otherwise compare against an empty string.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(block, expected);
  EXPECT_EQ(Clipboard()->AsText(), Utf8ToString(block));
}

}  // namespace
