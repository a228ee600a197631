// The grid export's driver and its text format: the bytes of delimited and
// fixed-width files, the records chosen, where the grid stands afterwards,
// and what happens when the export's own message processing frees the grid
// or moves the data set.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdButtons.h"
#include "source/windows/foundation/QxText.h"
#include "tests/source/windows/dialogs/QxExportTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using O = TqxExportSaveOption;

// Adds to the export fixture a reader that gives back a whole file as raw bytes, for comparing
// what Save wrote.
class QxExportText : public QxExportFixture {
 protected:
  static std::string fileBytes(const std::string& Path) {
    // Binary mode keeps each CR LF pair as two bytes; a file that cannot be opened reads back as
    // an empty string.
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(QxExportText, DelimitedAndFixedWidthFilesByteForByte) {
  TqxDBGrid* g = goodsGrid();
  hooks.Attach(g);
  String refused;
  // The hook is shared by every case below: each case sets `refused` to a field name, and that
  // column drops out of the header and of every record.
  hooks.field = [&](TField* f, bool& accept) {
    if (f->FieldName() == refused) accept = false;
  };
  const String q = u"\"";
  // Fixed-width worked example for "fixed, quoted": NAME is 6 wide plus 2 for the quotes, so 8;
  // "\"品名\"" is 4 characters and gets 4 spaces. QTY is 4+2=6 and right-aligned, so 2 spaces
  // precede "\"數量\"". The record-number column is 8 wide: 7 spaces before "#", or 5 before
  // "\"1\"".
  struct Case {
    const char* name;
    String delimiter;
    TqxExportSaveOptions add, remove;
    String refused;
    String expected;
  } cases[] = {
      {"delimited, quoted",
       u",",
       {},
       {},
       u"",
       u"\"品名\",\"說明\",\"數量\"\r\n\"茶葉\",\"說\"\"好\"\"\",\"5\"\r\n,,\"12\"\r\n\"LongerName12\",\"a\r\nb\",\"-"
       u"3\"\r\n"},
      {"delimited, unquoted",
       u";",
       {},
       {O::esoDblQuoteFields},
       u"",
       u"品名;說明;數量\r\n茶葉;說\"好\";5\r\n;;12\r\nLongerName12;a\r\nb;-3\r\n"},
      {"delimited, record numbers, the last field refused",
       u",",
       {O::esoShowRecordNo},
       {},
       u"QTY",
       u"\"#\",\"品名\",\"說明\"\r\n\"1\",\"茶葉\",\"說\"\"好\"\"\"\r\n\"2\",,\r\n\"3\",\"LongerName12\","
       u"\"a\r\nb\"\r\n"},
      {"delimited, no header, the first field refused",
       u"\t",
       {},
       {O::esoShowHeader},
       u"NAME",
       u"\"說\"\"好\"\"\"\t\"5\"\r\n\t\"12\"\r\n\"a\r\nb\"\t\"-3\"\r\n"},
      // Widths: the column's display width (+2 for the quotes); records take
      // the label's length when it is wider; longer values are never cut.
      {"fixed, quoted",
       u"",
       {},
       {},
       u"",
       u"\"品名\"" + sp(4) + u" \"說明\"" + sp(6) + u" " + sp(2) + u"\"數量\"\r\n" + u"\"茶葉\"" + sp(4) +
           u" \"說\"\"好\"\"\"" + sp(2) + u" " + sp(3) + u"\"5\"\r\n" + u"\"\"" + sp(6) + u" \"\"" + sp(8) + u" " +
           sp(2) + u"\"12\"\r\n" + u"\"LongerName12\" \"a\r\nb\"" + sp(4) + u" " + sp(2) + u"\"-3\"\r\n"},
      {"fixed, unquoted, record numbers",
       u"",
       {O::esoShowRecordNo},
       {O::esoDblQuoteFields},
       u"",
       sp(7) + u"# 品名" + sp(4) + u" 說明" + sp(6) + u" " + sp(2) + u"數量\r\n" + sp(7) + u"1 茶葉" + sp(4) +
           u" 說\"好\"" + sp(4) + u" " + sp(3) + u"5\r\n" + sp(7) + u"2 " + sp(6) + u" " + sp(8) + u" " + sp(2) +
           u"12\r\n" + sp(7) + u"3 LongerName12 a\r\nb" + sp(4) + u" " + sp(2) + u"-3\r\n"},
      {"fixed, quoted, record numbers, the last field refused",
       u"",
       {O::esoShowRecordNo},
       {},
       u"QTY",
       sp(7) + u"# \"品名\"" + sp(4) + u" \"說明\"" + sp(6) + u"\r\n" + sp(5) + u"\"1\" \"茶葉\"" + sp(4) +
           u" \"說\"\"好\"\"\"" + sp(2) + u"\r\n" + sp(5) + u"\"2\" \"\"" + sp(6) + u" \"\"" + sp(8) + u"\r\n" + sp(5) +
           u"\"3\" \"LongerName12\" \"a\r\nb\"" + sp(4) + u"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqxExportOptions* o = options(g);
    // The cases named fixed pass an empty delimiter; the others pass a comma, a semicolon or a
    // tab.
    o->SetDelimiter(c.delimiter);
    // Each case states only its difference from the default options: what it adds and what it
    // removes.
    o->SetOptions(DefaultQxExportSaveOptions + c.add - c.remove);
    refused = c.refused;
    const std::string bytes = run(g);
    // The decoded text and the raw bytes are both compared, so an encoding fault shows even when
    // decoding hides it.
    EXPECT_EQ(text(bytes), c.expected);
    EXPECT_EQ(bytes, ansi(c.expected));
  }
  // The file is Big5 (the ANSI code page here), without a byte-order mark.
  options(g)->SetDelimiter(u",");
  options(g)->SetOptions(DefaultQxExportSaveOptions);
  refused.clear();
  EXPECT_EQ(run(g).substr(0, 5), "\"\xAB\x7E\xA6\x57");
}

TEST_F(QxExportText, SelectedOnlyExportsTheSelectionInBookmarkOrder) {
  TqxDBGrid* g = goodsGrid();
  // Multi-select is turned on before any record is selected.
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  options(g)->SetOptions({O::esoShowHeader, O::esoSaveSelectedOnly, O::esoShowRecordNo});
  // With the selected-only option and nothing selected, only the header line is written.
  EXPECT_EQ(text(run(g)), u"#,品名,說明,數量\r\n") << "nothing selected: the header only";
  // The last record is selected before the first. The output still lists the first record first,
  // and the record-number column counts exported rows: LongerName12, the third record, is numbered
  // 2.
  cds->Last();
  g->SelectRecord();
  cds->First();
  g->SelectRecord();
  EXPECT_EQ(g->SelectedList()->Count(), 2);
  EXPECT_EQ(text(run(g)), u"#,品名,說明,數量\r\n1,茶葉,說\"好\",5\r\n2,LongerName12,a\r\nb,-3\r\n");
}

// With 200 customers, starting record and row vary, and every Save must put both back and
// re-enable the data set's controls.
TEST_F(QxExportText, SaveWritesTheFileAndPutsTheRecordBackOnItsRow) {
  customers(200);
  TqxDBGrid* g = makeGrid(600, 200);
  show(form);
  testsupport::TempFolder dir("qx-export");
  TqxExportOptions* o = options(g);
  o->SetFileName(dir.File(u"客戶.csv"));
  struct Case {
    const char* name;
    Integer moveTo;   // record number to stand on
    Integer rowDown;  // then rows down inside the window
  } cases[] = {{"the first record", 1, 0},
               {"mid-file, top row", 80, 0},
               {"mid-file, third row", 80, 3},
               {"the last record", 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cds->SetRecNo(c.moveTo);
    // Moves the active row down inside the visible window, so the test can check that the row
    // position is restored, not only the record.
    for (Integer k = 0; k < c.rowDown; ++k) key(VK_DOWN);
    // Lets the key messages take effect before `before` and `row` are read.
    pump();
    const String before = code();
    const Integer row = g->GetActiveRow();
    o->Save();
    pump();
    EXPECT_EQ(code(), before);
    EXPECT_EQ(g->GetActiveRow(), row);
    EXPECT_FALSE(cds->ControlsDisabled());
    const String written = text(fileBytes(dir.File("客戶.csv")));
    // The header is cut at the first CR LF; the +2 keeps the line end in the compared text.
    EXPECT_EQ(written.substr(0, written.find(u"\r\n") + 2),
              u"\"客戶編號\",\"客戶名稱\",\"城市\",\"金額\",\"開戶日\"\r\n");
    // The last customer's row is present whichever record the run started from, so the whole data
    // set is written each time.
    EXPECT_NE(written.find(u"\"C0200\",\"客戶200\",\"臺北\",\"2,100.00\","), String::npos);
  }

  // A grid event failing midway: the error comes out, the record and its
  // row are back, the controls on, the file holds what was written so far.
  cds->SetRecNo(50);
  // Record 50 and its row are the state that must come back after the failure.
  pump();
  const Integer row = g->GetActiveRow();
  hooks.Attach(g);
  hooks.cell = [&](TField*, TFont*, TBrush*) {
    if (cds->RecNo() == 120) DatabaseError(u"色彩失敗");
  };
  // HTML with dynamic colors makes the export call the cell-color event, which is where the hook
  // throws at record 120.
  o->SetExportType(TqxGridExportType::qxgetHTML);
  o->SetOptions(o->Options() + O::esoDynamicColors);
  EXPECT_THROW(o->Save(), EDatabaseError);
  EXPECT_EQ(code(), u"C0050");
  EXPECT_EQ(g->GetActiveRow(), row);
  EXPECT_FALSE(cds->ControlsDisabled());
  const String partial = text(fileBytes(dir.File("客戶.csv")));
  // Rows up to 119 are in the file, none of 120, and no closing tag: the partial file stays
  // without its end.
  EXPECT_NE(partial.find(u">客戶119<"), String::npos);
  EXPECT_EQ(partial.find(u">客戶120<"), String::npos);
  EXPECT_EQ(partial.find(u"</HTML>"), String::npos);
}

TEST_F(QxExportText, TheXmlTypeWritesNothingAndAFileThatCannotBeMadeRaisesFirst) {
  TqxDBGrid* g = goodsGrid();
  testsupport::TempFolder dir("qx-export");
  TqxExportOptions* o = options(g);
  o->SetExportType(TqxGridExportType::qxgetXML);
  o->SetFileName(dir.File(u"x.xml"));
  // The XML type creates the file but leaves it empty.
  o->Save();
  EXPECT_EQ(fileBytes(dir.File("x.xml")), "");
  // On the clipboard: only emptied.
  Clipboard()->SetAsText(u"舊的");
  o->SetOptions(o->Options() + O::esoClipboard);
  o->Save();
  // With the clipboard option, XML clears every clipboard format, including the text set just
  // before.
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));

  // A folder that does not exist: the error, nothing disabled.
  o->SetOptions(DefaultQxExportSaveOptions);
  o->SetExportType(TqxGridExportType::qxgetTxt);
  o->SetFileName(dir.File(u"沒有/x.txt"));
  // The file is created before anything is disabled, so the create error leaves the controls on.
  EXPECT_THROW(o->Save(), EFCreateError);
  EXPECT_FALSE(cds->ControlsDisabled());
  // The text goes to the clipboard whole; an inactive link writes nothing.
  o->SetOptions(DefaultQxExportSaveOptions + O::esoClipboard);
  o->Save();
  EXPECT_EQ(Clipboard()->AsText(),
            u"\"品名\",\"說明\",\"數量\"\r\n\"茶葉\",\"說\"\"好\"\"\",\"5\"\r\n,,\"12\"\r\n\"LongerName12\",\"a\r\nb\","
            u"\"-3\"\r\n");
  // With the data set closed, Save leaves the clipboard's old text in place, and a stream export
  // writes no bytes.
  cds->Close();
  Clipboard()->SetAsText(u"舊的");
  o->Save();
  EXPECT_EQ(Clipboard()->AsText(), u"舊的");
  o->SetOptions(DefaultQxExportSaveOptions);
  EXPECT_EQ(run(g), "");
}

TEST_F(QxExportText, ARunCannotBeStartedAgainFromInsideItself) {
  TqxDBGrid* g = goodsGrid();
  testsupport::TempFolder dir("qx-export");
  TqxExportOptions* o = options(g);
  o->SetFileName(dir.File(u"a.txt"));
  hooks.Attach(g);
  Integer refused = 0;
  // Every field event tries to start a second run while the first is still running. ExportToStream
  // and Save both raise EInvalidOperation.
  hooks.field = [&](TField*, bool&) {
    EXPECT_TRUE(o->Running());
    TMemoryStream ms;
    try {
      o->ExportToStream(&ms);
    } catch (const EInvalidOperation&) {
      ++refused;
    }
    EXPECT_THROW(o->Save(), EInvalidOperation);
  };
  o->Save();
  // Three refusals: the field event fired once per field of the three-field grid, during the
  // single outer Save.
  EXPECT_EQ(refused, 3);
  EXPECT_FALSE(o->Running());
  hooks.field = nullptr;
  // The outer run still wrote its file. The 16 characters are the header line: 3 quoted labels of
  // 4 each, 2 commas and CR LF.
  EXPECT_EQ(text(fileBytes(dir.File("a.txt"))).substr(0, 16), u"\"品名\",\"說明\",\"數量\"\r\n");
}

TEST_F(QxExportText, AGridFreedByTheMessageProcessingStopsTheRunSafely) {
  customers(30);
  TForm* other = newForm(400, 300);
  // The grid sits on its own form, so releasing that form frees the grid in the middle of the run.
  auto* g = new TqxDBGrid(other);
  g->SetBounds(0, 0, 380, 280);
  g->SetParent(other);
  g->SetDataSource(source);
  show(other);
  testsupport::TempFolder dir("qx-export");
  TqxExportOptions* o = options(g);
  o->SetFileName(dir.File(u"gone.txt"));
  hooks.Attach(g);
  // Closing the window: the form goes at the next message processing, the
  // first after record 1.
  hooks.field = [&](TField*, bool&) { other->Release(); };
  // The run starts on record 7, but the file below still begins with C0001.
  cds->SetRecNo(7);
  EXPECT_THROW(o->Save(), EInvalidOperation);
  // The data set is usable and its controls on; the file holds one record.
  EXPECT_FALSE(cds->ControlsDisabled());
  // The data set can still be moved after the run was cut short.
  cds->Next();
  const String written = text(fileBytes(dir.File("gone.txt")));
  EXPECT_NE(written.find(u"\"C0001\""), String::npos);
  // Only the first record was written before the message processing freed the form.
  EXPECT_EQ(written.find(u"\"C0002\""), String::npos);
}

TEST_F(QxExportText, AClickDuringTheRunDoesNotSkipOrRepeatRecords) {
  customers(12);
  TqxDBGrid* g = makeGrid(600, 300);
  show(form);
  hooks.Attach(g);
  // Clicks on the fifth row, taken by the first message processing.
  hooks.field = [&](TField* f, bool&) {
    // Only the CORP_ID field posts the clicks, so one down/up pair is queued per record.
    if (f->FieldName() != u"CORP_ID") return;
    const TPoint p = centre(g, 2, 5);
    PostMessage(g->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    PostMessage(g->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
  };
  TqxExportOptions* o = options(g);
  // Record numbers only: no header and no quotes.
  o->SetOptions({O::esoShowRecordNo});
  const String out = text(run(g));
  String expected;
  for (Integer i = 1; i <= 12; ++i)
    expected += IntToStr(i) + u",C" + String(i < 10 ? u"000" : u"00") + IntToStr(i) + u",";
  String got;
  // Each line is cut at its first 客 and left-trimmed, leaving only the record number and the code.
  // A skipped or repeated record would break the sequence.
  for (const String& line : qx::SplitItems(out, u"\r\n")) got += TrimLeft(line.substr(0, line.find(u"客")));
  EXPECT_EQ(got, expected);
}

TEST_F(QxExportText, SharedTextRoutines) {
  EXPECT_EQ(qxReplaceText(u"a~b~~c", u"~", u"<BR>"), u"a<BR>b<BR><BR>c");
  // Replacement scans left to right without overlap: "aaa" gives one "b" and a leftover "a".
  EXPECT_EQ(qxReplaceText(u"aaa", u"aa", u"b"), u"ba");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(qxReplaceText(u"abc", u"", u"x"), u"abc");
  struct {
    const char16_t* text;
    Integer n;
    const char16_t* line;
  } lines[] = {{u"上~中~下", 1, u"上"}, {u"上~中~下", 3, u"下"}, {u"上~中~下", 4, u""}, {u"上~中", 0, u""},
               {u"上~~下", 3, u""},     {u"", 1, u""},           {u"單", 1, u"單"}};
  // The line number is 1-based over the ~-separated parts. Zero, a number past the last part, and
  // an empty part between two tildes all give an empty string.
  for (const auto& l : lines) EXPECT_EQ(qxTitleLine(l.text, l.n), l.line) << StringToUtf8(l.text) << l.n;
  EXPECT_EQ(qxZeroPad(157, 10), u"0000000157");
  // A number wider than the requested width is not cut.
  EXPECT_EQ(qxZeroPad(12345, 3), u"12345");
}

TEST_F(QxExportText, ExpandStateIsTheCheckBoxes) {
  TqxDBGrid* g = goodsGrid();
  auto* box = new TCheckBox(form);
  box->SetParent(g);
  // The click counter shows when qxSetExpanded actually changes the box's state.
  box->OnClick = TNotifyEvent(&hooks, &TExportHooks::Click);
  const Integer& clicks = hooks.clicks;
  EXPECT_FALSE(qxIsExpanded(box));
  // Setting an unchecked box to false fires no click.
  qxSetExpanded(box, false);
  EXPECT_EQ(clicks, 0);
  qxSetExpanded(box, true);
  EXPECT_TRUE(qxIsExpanded(box));
  EXPECT_EQ(clicks, 1);
  qxSetExpanded(box, true);
  EXPECT_EQ(clicks, 1) << "already expanded: nothing";
  qxSetExpanded(box, false);
  EXPECT_FALSE(qxIsExpanded(box));
  // Not a check box: left alone.
  auto* button = new TButton(form);
  EXPECT_FALSE(qxIsExpanded(button));
  // On a control that is not a check box, the call does nothing and raises nothing.
  qxSetExpanded(button, true);
}

}  // namespace
