// The document export: the calls it makes in each of its three ways of
// placing the table (through the recording server), the documents it
// writes (through the real one), and its failures.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "tests/support_automation/DocumentFiles.h"

namespace {

using TLines = std::vector<String>;

// Rests on the office-file fixture, whose makeGrid and dir give each test a probe grid and a
// folder for its files; the call-log cases below expect exactly what SmallGrid builds.
class DocumentExport : public OfficeFileFixture {
 protected:
  // A grid of one row: "a" left and "1" right-aligned.
  TFileProbeGrid* SmallGrid() {
    TFileProbeGrid* g = makeGrid();
    Fill(g, {{u"a", u"1"}});
    // Only column 1 gets an alignment of its own, which is why CellCalls expects a
    // ParagraphFormat.Alignment call for the second cell and none for the first.
    g->SetCellHAlignment(1, 0, TAlignment::taRightJustify);
    // This text is the title that every case's log expects typed through the selection before the
    // table's place is chosen.
    g->SetTextProp(u"客戶");
    return g;
  }
  // The appending test copies this document into the test folder before each case, so the file
  // read here is never written.
  static String OperatorDocument() {
    return Utf8ToString(FERROWICK_SERVICES_DATA) + u"/../../../platform/automation/data/documents/operator.docx";
  }
};

// A running word processor is found through GetActiveOleObject; any Exception it raises counts as
// none running, so tests can check that an export quit the server it made.
bool WordServerRunning() {
  try {
    GetActiveOleObject(u"Word.Application");
    return true;
  } catch (Exception&) {
    return false;
  }
}

// The calls after the table's place is chosen, for a table made by `table`.
std::vector<String> CellCalls(const String& table) {
  // Each cell's range is logged as its own call before the text goes in, so the expected list
  // names the cell, then its range, then the insert; only the right-aligned second cell adds the
  // paragraph-format calls.
  const String c1 = table + u".Cell(Row := 1, Column := 1).Range", c2 = table + u".Cell(Row := 1, Column := 2).Range";
  return {table + u".Cell(Row := 1, Column := 1)",
          c1,
          c1 + u".InsertAfter(\"a\")",
          table + u".Cell(Row := 1, Column := 2)",
          c2,
          c2 + u".InsertAfter(\"1\")",
          c2 + u".ParagraphFormat",
          c2 + u".ParagraphFormat.Alignment := 2"};
}

TEST_F(DocumentExport, EachWayOfPlacingTheTableMakesTheCallsOfTheWordProcessor) {
  struct TCase {
    const char* Name;
    std::function<void(TVynStringGrid*)> Export;
    bool Running;  // a word processor runs already
    std::vector<std::pair<String, Variant>> Answers;
    std::vector<String> Calls;
  };
  const String doc = u"Documents.Add";
  const String opened = u"Documents.Open(\"f.docx\")";
  // The expected log is the head, then the cell calls, then SaveAs on the chosen document, then
  // Quit only when the case asks for it; with quit false the log ends on SaveAs.
  auto calls = [](std::vector<String> head, const String& doc, const String& table, bool quit, const String& file) {
    for (const String& c : CellCalls(table)) head.push_back(c);
    head.push_back(doc + u".SaveAs(\"" + file + u"\")");
    if (quit) head.push_back(u"Quit");
    return head;
  };
  const String newTable = doc + u".Tables.Add(<object>, numRows := 1, numColumns := 2)";
  const String openTable = opened + u".Tables.Add(<object>, numRows := 1, numColumns := 2)";
  const std::vector<String> typed = {u"Selection", u"Selection.TypeText(\"客戶\")", u"Selection.TypeParaGraph"};
  // After the server and document calls, spelling display is turned off on the chosen document and
  // the title is typed, in that order, before the table's place is chosen.
  auto start = [&](const String& d, std::vector<String> before) {
    before.push_back(d + u".ShowSpellingErrors := False");
    before.insert(before.end(), typed.begin(), typed.end());
    return before;
  };
  std::vector<TCase> cases;
  {
    // With no server running, GetActiveOleObject is followed by CreateOleObject, and Documents.Add
    // makes the document the table goes into.
    auto head = start(doc, {u"GetActiveOleObject", u"CreateOleObject", u"Documents", doc});
    head.insert(head.end(), {doc + u".Range(start := 0, end := 0)", doc + u".Tables", newTable});
    cases.push_back({"a new document: the table at its start",
                     [](TVynStringGrid* g) { g->SaveToDOC(u"f.docx", true); },
                     false,
                     {},
                     calls(head, doc, newTable, true, u"f.docx")});
  }
  {
    const String active = u"ActiveDocument";
    const String table = active + u".Tables.Add(<object>, numRows := 1, numColumns := 2)";
    // A running server answering Documents.Count with 1 lends its active document: no
    // CreateOleObject and no Documents.Add appear.
    auto head = start(active, {u"GetActiveOleObject", u"Documents", u"Documents.Count", active});
    head.insert(head.end(), {active + u".Range(start := 0, end := 0)", active + u".Tables", table});
    cases.push_back({"the running word processor's document, left running",
                     [](TVynStringGrid* g) { g->SaveToDOC(u"f.docx", false); },
                     true,
                     {{u"Documents.Count", 1}},
                     calls(head, active, table, false, u"f.docx")});
  }
  {
    // A running server whose Documents.Count is 0 still gets a new document through Documents.Add.
    auto head = start(doc, {u"GetActiveOleObject", u"Documents", u"Documents.Count", doc});
    head.insert(head.end(), {doc + u".Range(start := 0, end := 0)", doc + u".Tables", newTable});
    cases.push_back({"a running word processor without documents: a new one",
                     [](TVynStringGrid* g) { g->SaveToDOC(u"f.docx", false); },
                     true,
                     {{u"Documents.Count", 0}},
                     calls(head, doc, newTable, false, u"f.docx")});
  }
  {
    // With the bookmark found, the export jumps to it with Goto before adding the table, and no
    // paragraph or selection calls are made.
    const String exists = opened + u".Bookmarks.Exists(\"Here\")";
    const String goTo = opened + u".Goto(what := -1, name := \"Here\")";
    auto head = start(opened, {u"GetActiveOleObject", u"CreateOleObject", u"Documents", opened});
    head.insert(head.end(), {opened + u".Bookmarks", exists, goTo, opened + u".Tables", openTable});
    cases.push_back({"at a bookmark",
                     [](TVynStringGrid* g) { g->AppendToDoc(u"f.docx", u"Here"); },
                     false,
                     {{exists, true}},
                     calls(head, opened, openTable, true, u"f.docx")});
  }
  // Both end-of-document cases add a paragraph and move the selection to the end; the answered
  // Selection.End of 17 becomes the start and end of the range. Only the named case asks whether
  // the bookmark exists.
  for (bool named : {true, false}) {
    const String exists = opened + u".Bookmarks.Exists(\"Here\")";
    auto head = start(opened, {u"GetActiveOleObject", u"CreateOleObject", u"Documents", opened});
    if (named) head.insert(head.end(), {opened + u".Bookmarks", exists});
    head.insert(head.end(),
                {opened + u".Paragraphs", opened + u".Paragraphs.Add", u"Selection.Goto(what := 3, which := -1)",
                 u"Selection.End", opened + u".Range(start := 17, end := 17)", opened + u".Tables", openTable});
    cases.push_back({named ? "at a bookmark the document lacks: at the end" : "without a bookmark: at the end",
                     [named](TVynStringGrid* g) { g->AppendToDoc(u"f.docx", named ? u"Here" : u""); },
                     false,
                     {{exists, false}, {u"Selection.End", 17}},
                     calls(head, opened, openTable, true, u"f.docx")});
  }
  // Each case gets its own fake server with its own running state and answers, and every export
  // must leave the screen cursor at crCross.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeAutomation fake(u"Word.Application");
    fake.SetRunning(c.Running);
    for (const auto& [path, value] : c.Answers) fake.Answer(path, value);
    c.Export(SmallGrid());
    EXPECT_EQ(fake.Log(), c.Calls) << StringToUtf8(fake.LogText());
    EXPECT_EQ(Screen->Cursor(), crCross);
  }
}

TEST_F(DocumentExport, AFailingCallQuitsAServerMadeHereRestoresTheCursorAndGoesOn) {
  // A running server uses ActiveDocument and a made one uses Documents.Add, so both Tables.Add
  // paths raise. The made server is quit after the failure, so Quit is logged last; the running
  // one is left, so the failing call is last.
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "a running server" : "a server made here");
    TFakeAutomation fake(u"Word.Application");
    fake.SetRunning(running);
    fake.Answer(u"Documents.Count", 1);
    fake.Raise(u"Documents.Add.Tables.Add(<object>, numRows := 1, numColumns := 2)",
               {u"EOleException", DISP_E_EXCEPTION, u"Tables.Add: the limit"});
    fake.Raise(u"ActiveDocument.Tables.Add(<object>, numRows := 1, numColumns := 2)",
               {u"EOleException", DISP_E_EXCEPTION, u"Tables.Add: the limit"});
    TFileProbeGrid* g = SmallGrid();
    EXPECT_EQ(RaisedBy([&] { g->SaveToDOC(u"f.docx", !running); }),
              (TRaisedError{"EOleException", "Tables.Add: the limit"}));
    EXPECT_EQ(fake.Log().back(),
              running ? u"ActiveDocument.Tables.Add(<object>, numRows := 1, numColumns := 2)" : u"Quit");
    EXPECT_EQ(Screen->Cursor(), crCross);
  }
  // With no server registered at all, the export raises its own grid error instead of an
  // automation one, and the cursor still comes back.
  TOleServerGuard none(u"Word.Application", std::nullopt);
  EXPECT_EQ(RaisedBy([&] { SmallGrid()->SaveToDOC(u"f.docx", true); }),
            (TRaisedError{"EVynGridError", "Word OLE server not found"}));
  EXPECT_EQ(Screen->Cursor(), crCross);
}

// DocumentLines shows each table row in brackets with cells split by '|', marking centred cells
// with '^' and right-aligned ones with '>'; here the title follows the table, and the empty cell
// and the character outside the basic plane must come through as they are.
TEST_F(DocumentExport, ANewDocumentHoldsTheTableThenTheTitleWithTextsAndAlignments) {
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"編號", u"公司全名", u"金額"}, {u"A-001", u"大同股份有限公司", u"1,234.50"}, {u"\U00020000", u"", u"x"}});
  g->SetFixedRows(1);
  for (Integer c = 0; c < 3; ++c) g->SetCellHAlignment(c, 0, TAlignment::taCenter);
  g->SetCellHAlignment(2, 1, TAlignment::taRightJustify);
  g->SetTextProp(u"客戶清單");
  const String file = dir.File(u"客戶.doc");
  g->SaveToDOC(file, true);
  // The export made its own server with quit requested, so none may be left running.
  EXPECT_FALSE(WordServerRunning());
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_EQ(DocumentLines(file), (TLines{u"[^編號|^公司全名|^金額]", u"[A-001|大同股份有限公司|>1,234.50]",
                                         u"[\U00020000||x]", u"客戶清單", u""}));
}

// The text and the alignment of a table cell come from the same column,
// also when a column before it is hidden.
TEST_F(DocumentExport, AHiddenColumnDoesNotLendItsAlignmentToTheNextShownOne) {
  // Column 1 is right-aligned but hidden; the expected "^c" shows the shown cell takes column 2's
  // centring, not the hidden column's alignment.
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a", u"hidden", u"c"}});
  g->SetCellHAlignment(1, 0, TAlignment::taRightJustify);
  g->SetCellHAlignment(2, 0, TAlignment::taCenter);
  g->HideColumn(1);
  const String file = dir.File(u"hidden.docx");
  g->SaveToDOC(file, true);
  EXPECT_EQ(DocumentLines(file), (TLines{u"[a|^c]", u"", u""}));
}

// "GridHere" and "gridhere" both put the table after the accounts line, while a missing or empty
// bookmark puts it after the last paragraph, followed by an empty line.
TEST_F(DocumentExport, AppendingToAnotherProgramsDocumentPutsTheTableAtItsBookmarkOrItsEnd) {
  const struct {
    const char* Bookmark;
    TLines Lines;
  } cases[] = {
      {"GridHere",
       {u"客戶", u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"[a|>1]", u"Table follows.",
        u"Regards, 業務部"}},
      {"gridhere",
       {u"客戶", u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"[a|>1]", u"Table follows.",
        u"Regards, 業務部"}},
      {"Missing",
       {u"客戶", u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"Table follows.", u"Regards, 業務部",
        u"[a|>1]", u""}},
      {"",
       {u"客戶", u"親愛的客戶 Dear customer,", u"\xFFFC Our accounts:", u"Table follows.", u"Regards, 業務部",
        u"[a|>1]", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bookmark);
    const String file = dir.File(u"letter.docx");
    // The letter is copied afresh each time, since every case writes the table into it.
    WriteBytes(file, ReadBytes(OperatorDocument()));
    SmallGrid()->AppendToDoc(file, Utf8ToString(c.Bookmark));
    EXPECT_EQ(DocumentLines(file), c.Lines);
    EXPECT_FALSE(WordServerRunning());
  }
}

// Each failure names the document in its message; a file that cannot be opened keeps its bytes, a
// missing one is not created, and the grid's cells stay as they were.
TEST_F(DocumentExport, ADocumentThatCannotBeOpenedOrSavedIsNamedAndLeftWhole) {
  const String bad = dir.File(u"bad.docx");
  WriteBytes(bad, "not a document");
  TFileProbeGrid* g = SmallGrid();
  TRaisedError r = RaisedBy([&] { g->AppendToDoc(bad, u"Here"); });
  EXPECT_EQ(r.ClassName, "EOleException");
  EXPECT_EQ(r.Message.find("Document \"" + Text(bad) + "\" cannot be opened: "), 0u) << r.Message;
  EXPECT_EQ(ReadBytes(bad), "not a document");
  const String missing = dir.File(u"none.docx");
  EXPECT_EQ(RaisedBy([&] { g->AppendToDoc(missing, u""); }).Message,
            "Document \"" + Text(missing) + "\" cannot be opened: the file does not exist");
  EXPECT_FALSE(FileExists(missing));
  // A folder that is a file: the save fails naming the document.
  const String blocked = dir.File(u"bad.docx/out.docx");
  EXPECT_EQ(RaisedBy([&] { g->SaveToDOC(blocked, true); }).Message,
            "Document \"" + Text(blocked) + "\" cannot be saved: Not a directory");
  EXPECT_FALSE(WordServerRunning());
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_EQ(g->Cells(0, 0), u"a");
}

}  // namespace
