// "Word.Application" through late-bound calls as the string grid makes
// them: typing at the selection, positions as the word processor counts
// them, GoTo, bookmarks, tables with their cells and alignments, saving,
// and the instances.
#include <gtest/gtest.h>

#include "AutomationTestSupport.h"
#include "platform/core/Shell.h"
#include "platform/core/PlatformTexts.h"
#include "tests/support_automation/DocumentFiles.h"

namespace {

using TLines = std::vector<String>;

// Fixture adding helpers for the late-bound calls the tests repeat, all made on the word instance
// it shares with WordTest.
class WordServer : public WordTest {
 protected:
  // The selection is fetched again on each call, so it reflects whichever document is active at
  // the moment of the call.
  Variant Selection() { return word.OlePropertyGet(u"Selection"); }
  Integer SelectionEnd() { return Selection().OlePropertyGet(u"End").AsInteger(); }
  // Start and End go as named arguments; a start equal to its end gives a place, the only kind of
  // range Tables.Add accepts, as the refusals further down show.
  static Variant RangeOf(const Variant& doc, Integer start, Integer end) {
    return doc.OleFunction(u"Range", {}, {{u"Start", start}, {u"End", end}});
  }
  // The range gives the table's position; rows and columns go as the NumRows and NumColumns named
  // arguments.
  static Variant AddTable(const Variant& doc, const Variant& range, Integer rows, Integer cols) {
    return doc.OlePropertyGet(u"Tables").OleFunction(u"Add", {range}, {{u"NumRows", rows}, {u"NumColumns", cols}});
  }
  // Row and column count from 1: the tests expect Row 3 of a two-row table, and Column 0, to fail
  // with DISP_E_BADINDEX.
  static Variant CellRange(const Variant& table, Integer row, Integer col) {
    return table.OleFunction(u"Cell", {}, {{u"Row", row}, {u"Column", col}}).OlePropertyGet(u"Range");
  }
  // Saves into the test folder and reads the file back as lines. In those lines a table row shows
  // as "[...|...]", "^" marks a centred paragraph, ">" a right-aligned one, and "¶" a paragraph
  // break inside a cell. Two calls with the default name write the same file.
  TLines Saved(const Variant& doc, const String& name = u"doc.docx") {
    const String file = dir.File(name);
    doc.OleProcedure(u"SaveAs", {file});
    return DocumentLines(file);
  }
};

TEST_F(WordServer, TypingMovesTheSelectionAndATableAtTheStartMovesItOnByItsLength) {
  Variant doc = NewDocument();
  // A new document starts with the selection at position 0.
  EXPECT_EQ(SelectionEnd(), 0);
  Selection().OleProcedure(u"TypeText", {u"標題"});
  // Each of the two CJK characters takes one position.
  EXPECT_EQ(SelectionEnd(), 2);
  Selection().OleProcedure(u"TypeParaGraph");
  // The paragraph mark takes one position, giving 3.
  EXPECT_EQ(SelectionEnd(), 3);
  // A tab and a line break are one character each.
  Selection().OleProcedure(u"TypeText", {u"a\tb\vc"});
  // 3 plus the 5 characters of "a\tb\vc" gives 8.
  EXPECT_EQ(SelectionEnd(), 8);
  // Each of the two rows: three cells of one end mark each, and the row's end mark.
  AddTable(doc, RangeOf(doc, 0, 0), 2, 3);
  // The table goes in before the selection, which moves on by its length: 8 + 2 × (3 + 1) = 16.
  EXPECT_EQ(SelectionEnd(), 16);
  // The table's rows come first because it went in at position 0; the tab and the \v line break
  // are saved as typed.
  EXPECT_EQ(Saved(doc), (TLines{u"[||]", u"[||]", u"標題", u"a\tb\vc"}));
}

// A document "ab¶cd¶" (and one starting with a 2 x 2 table): text inserted
// at each position lands where the word processor puts it, and positions
// that are no place to type at are refused.
TEST_F(WordServer, APositionIsAPlaceInAParagraphCountedAsTheWordProcessorCounts) {
  const struct {
    bool Table;
    Integer Position;
    TLines Lines;
    // A non-null Error means the insert must raise EOleException with exactly this text; null
    // means it succeeds and the saved lines must equal Lines.
    const char16_t* Error;
  } cases[] = {
      {false, 0, {u"Xab", u"cd"}, nullptr},
      {false, 1, {u"aXb", u"cd"}, nullptr},
      {false, 2, {u"abX", u"cd"}, nullptr},
      {false, 3, {u"ab", u"Xcd"}, nullptr},
      {false, 5, {u"ab", u"cdX"}, nullptr},
      {false, 6, {}, u"Range: position 6 lies outside the document, whose last paragraph mark is at 5"},
      {false, -1, {}, u"Range: position -1 lies outside the document, whose last paragraph mark is at 5"},
      {true, 0, {u"[X|]", u"[|]", u"ab", u"cd"}, nullptr},
      {true, 1, {u"[|X]", u"[|]", u"ab", u"cd"}, nullptr},
      {true, 2, {}, u"Range: position 2 is the end mark of a table row"},
      {true, 4, {u"[|]", u"[|X]", u"ab", u"cd"}, nullptr},
      {true, 6, {u"[|]", u"[|]", u"Xab", u"cd"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "table " << c.Table << ", position " << c.Position);
    // Each case gets a fresh document, so inserts from earlier cases cannot shift its positions.
    Variant doc = NewDocument();
    // "\r\n" becomes a single paragraph mark, so a is at 0, b at 1, the first mark at 2, c at 3, d
    // at 4 and the last mark at 5. Position 2 therefore inserts before the first mark ("abX") and
    // 5 before the last ("cdX").
    Selection().OleProcedure(u"TypeText", {u"ab\r\ncd"});
    // With a 2 x 2 table at 0, row one holds cell marks 0 and 1 and its row end mark 2, row two
    // holds 3, 4 and 5, and the text starts at 6. Position 4 is the second row's second cell, and
    // position 2 is refused.
    if (c.Table) AddTable(doc, RangeOf(doc, 0, 0), 2, 2);
    // Raised runs the call and records the exception's class, message and code; an empty ClassName
    // means nothing was raised.
    TRaised r = Raised([&] { RangeOf(doc, c.Position, c.Position).OleProcedure(u"InsertAfter", {u"X"}); });
    if (c.Error) {
      EXPECT_EQ(r.ClassName, u"EOleException");
      EXPECT_EQ(r.Message, c.Error);
    } else {
      EXPECT_EQ(r.ClassName, u"");
      EXPECT_EQ(Saved(doc), c.Lines);
    }
  }
}

TEST_F(WordServer, InsertAfterGrowsItsRangeOverTheTextAndOtherRangesMoveAlong) {
  Variant doc = NewDocument();
  Selection().OleProcedure(u"TypeText", {u"ad"});
  // Both ranges are places: first lies between "a" and "d", later at the end after "d".
  Variant first = RangeOf(doc, 1, 1);
  Variant later = RangeOf(doc, 2, 2);
  // After this call first covers "b" (1 to 2), so the next InsertAfter appends at its end, giving
  // "abcd" with first over "bc".
  first.OleProcedure(u"InsertAfter", {u"b"});
  first.OleProcedure(u"InsertAfter", {u"c"});
  // The two inserts have moved later from 2 to 4, so "e" lands after "d" and the text is "abcde".
  later.OleProcedure(u"InsertAfter", {u"e"});
  // The selection was at the end: it moved along too.
  EXPECT_EQ(SelectionEnd(), 5);
  // A paragraph mark inside a range's text splits its paragraph.
  first.OleProcedure(u"InsertAfter", {u"\r\n"});
  // first now ends just after the new paragraph mark, at the start of the "de" paragraph, and the
  // saved lines show both paragraphs right-aligned.
  first.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 2);
  EXPECT_EQ(Saved(doc), (TLines{u">abc", u">de"}));
}

TEST_F(WordServer, GoToFindsBookmarksIgnoringCaseAndTheLastLine) {
  // Mid covers "cd" inside the first paragraph. Between is empty and sits between the two
  // paragraphs. The second paragraph holds a line break, so its last line is "gh".
  const std::string body =
      "<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Mid\"/><w:r><w:t>cd</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"1\"/></w:p><w:bookmarkStart w:id=\"2\" w:name=\"Between\"/><w:bookmarkEnd w:id=\"2\"/>"
      "<w:p><w:r><w:t>ef</w:t><w:br/><w:t>gh</w:t></w:r></w:p>";
  const String file = File(ZipParts(DocumentParts(body)));
  const struct {
    const char* Name;
    std::vector<TNamedArg> Args;
    TLines Lines;
  } cases[] = {
      {"a bookmark in a paragraph", {{u"What", -1}, {u"Name", u"mid"}}, {u"abXcd", u"ef\vgh"}},
      {"a bookmark between paragraphs", {{u"What", -1}, {u"Name", u"BETWEEN"}}, {u"abcd", u"Xef\vgh"}},
      {"the last line", {{u"What", 3}, {u"Which", -1}}, {u"abcd", u"ef\vXgh"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case is tried through Document.GoTo with InsertAfter on the returned range, and through
    // Selection.GoTo with TypeText at the selection.
    for (bool selection : {false, true}) {
      Variant doc = Open(file);
      Variant at = selection ? Selection() : doc;
      // Only the first two named arguments are passed; every case has exactly two.
      Variant range = at.OleFunction(u"GoTo", {}, {c.Args[0], c.Args[1]});
      if (selection) Selection().OleProcedure(u"TypeText", {u"X"});
      else range.OleProcedure(u"InsertAfter", {u"X"});
      // Saving under another name leaves the source file unchanged for the next round.
      EXPECT_EQ(Saved(doc, u"out.docx"), c.Lines) << "selection " << selection;
      // A new instance for each round: on a file that is already open, Documents.Open returns that
      // open document with its edits, as a later test shows.
      word.OleProcedure(u"Quit");
      word = CreateOleObject(u"Word.Application");
    }
  }
  Variant doc = Open(file);
  Variant marks = doc.OlePropertyGet(u"Bookmarks");
  // Exists also ignores case, so "MID" finds "Mid".
  EXPECT_TRUE(marks.OleFunction(u"Exists", {u"MID"}).AsBoolean());
  EXPECT_FALSE(marks.OleFunction(u"Exists", {u"Nowhere"}).AsBoolean());
}

TEST_F(WordServer, GoToRefusesWhatItCannotFindOrDo) {
  Variant doc = NewDocument();
  const struct {
    std::vector<TNamedArg> Args;
    const char16_t* Message;
  } cases[] = {
      {{{u"What", -1}, {u"Name", u"Nope"}}, u"GoTo: the document has no bookmark \"Nope\""},
      {{{u"What", -1}, {u"Which", 1}}, u"GoTo: What := -1 (a bookmark) needs the bookmark's Name"},
      {{{u"What", 3}, {u"Which", 1}},
       u"GoTo with What := 3, Which := 1 is not supported: only What := -1 (a bookmark) with its Name, and What := 3 "
       u"(a line) with Which := -1 (the last)"},
      {{{u"What", 1}, {u"Which", -1}},
       u"GoTo with What := 1, Which := -1 is not supported: only What := -1 (a bookmark) with its Name, and What := 3 "
       u"(a line) with Which := -1 (the last)"},
  };
  for (const auto& c : cases) {
    // These cases cover a missing bookmark, a bookmark lookup without Name, and What and Which
    // pairs other than the two supported ones. Each must raise EOleException with its exact
    // message.
    TRaised r = Raised([&] { doc.OleFunction(u"GoTo", {}, {c.Args[0], c.Args[1]}); });
    EXPECT_EQ(r.ClassName, u"EOleException");
    EXPECT_EQ(r.Message, c.Message);
  }
}

TEST_F(WordServer, ATableAtAPlaceInsideAParagraphSplitsItAndKeepsTheBookmarkWithItsText) {
  // One centred paragraph with two bold runs, "ab" and "cd", and bookmark M starting before "cd".
  const std::string body =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r>"
      "<w:bookmarkStart w:id=\"1\" w:name=\"M\"/><w:r><w:rPr><w:b/></w:rPr><w:t>cd</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"1\"/></w:p>";
  Variant doc = Open(File(ZipParts(DocumentParts(body))));
  // GoTo M gives the place at the bookmark's start, between "ab" and "cd", so the table splits the
  // paragraph there.
  Variant table = AddTable(doc, doc.OleFunction(u"GoTo", {}, {{u"What", -1}, {u"Name", u"M"}}), 1, 2);
  CellRange(table, 1, 2).OleProcedure(u"InsertAfter", {u"x"});
  // Both halves keep the paragraph's properties and the run's.
  const String file = dir.File(u"split.docx");
  doc.OleProcedure(u"SaveAs", {file});
  // Both halves stay centred ("^"), with the one-row table between them and "x" in its second
  // cell.
  EXPECT_EQ(DocumentLines(file), (TLines{u"^ab", u"[|x]", u"^cd"}));
  // The third unzipped part is searched as the document body's XML, here and in the alignment test
  // below.
  const std::string xml = UnzipParts(ReadBytes(file))[2].second;
  // The bookmark start must sit right before the bold "cd" run of the second half, and that text
  // keeps xml:space="preserve".
  EXPECT_NE(
      xml.find("<w:bookmarkStart w:id=\"1\" w:name=\"M\"/><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">cd"),
      std::string::npos)
      << xml;
  // Reopening the saved file must still find M.
  EXPECT_TRUE(Open(file).OlePropertyGet(u"Bookmarks").OleFunction(u"Exists", {u"M"}).AsBoolean());
}

TEST_F(WordServer, CellsTakeTextAndAlignmentsAndRefuseWhatIsOutOfRange) {
  Variant doc = NewDocument();
  Variant table = AddTable(doc, RangeOf(doc, 0, 0), 2, 3);
  const Integer aligns[] = {0, 1, 2};
  // Row 1, columns 1 to 3, takes alignments 0, 1 and 2, and each reads back as set. The saved row
  // shows them as no mark, "^" and ">".
  for (Integer c = 1; c <= 3; ++c) {
    Variant r = CellRange(table, 1, c);
    r.OleProcedure(u"InsertAfter", {u"第" + IntToStr(c)});
    r.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", aligns[c - 1]);
    EXPECT_EQ(r.OlePropertyGet(u"ParagraphFormat").OlePropertyGet(u"Alignment").AsInteger(), aligns[c - 1]);
  }
  // Lines of a cell are its paragraphs; every one takes the alignment.
  Variant multi = CellRange(table, 2, 2);
  // The "\r\n" makes two paragraphs in cell (2, 2).
  multi.OleProcedure(u"InsertAfter", {u"one\r\ntwo"});
  multi.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 2);
  // The trailing "" is the new document's empty paragraph, which follows the table added at
  // position 0.
  EXPECT_EQ(Saved(doc), (TLines{u"[第1|^第2|>第3]", u"[|>one¶>two|]", u""}));

  // Out-of-range cells fail with DISP_E_BADINDEX rather than with an EOleException message.
  EXPECT_EQ(Raised([&] { table.OleFunction(u"Cell", {}, {{u"Row", 3}, {u"Column", 1}}); }).Code, DISP_E_BADINDEX);
  EXPECT_EQ(Raised([&] { table.OleFunction(u"Cell", {}, {{u"Row", 1}, {u"Column", 0}}); }).Code, DISP_E_BADINDEX);
  EXPECT_EQ(Raised([&] {
              // Only 0, 1 and 2 are accepted; 3 is refused with the message below.
              CellRange(table, 1, 1).OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 3);
            }).Message,
            u"ParagraphFormat.Alignment: 3 is none of 0 (left), 1 (centre) and 2 (right)");
}

TEST_F(WordServer, AlignmentGoesInItsPlaceAmongAParagraphsPropertiesReplacingTheOldOne) {
  const struct {
    const char* Properties;  // of the paragraph as read
    // Text that must follow "<w:p>" in the saved body once the paragraph is right-aligned.
    const char* Written;
  } cases[] = {
      {"", "<w:pPr><w:jc w:val=\"right\"/></w:pPr>"},
      {"<w:pPr/>", "<w:pPr><w:jc w:val=\"right\"/></w:pPr>"},
      {"<w:pPr><w:jc w:val=\"left\"/><w:rPr><w:b/></w:rPr></w:pPr>",
       "<w:pPr><w:jc w:val=\"right\"/><w:rPr><w:b/></w:rPr></w:pPr>"},
      {"<w:pPr><w:pStyle w:val=\"Normal\"/><w:rPr></w:rPr></w:pPr>",
       "<w:pPr><w:pStyle w:val=\"Normal\"/><w:jc w:val=\"right\"/><w:rPr></w:rPr></w:pPr>"},
      {"<w:pPr><w:ind w:left=\"1\"/></w:pPr>", "<w:pPr><w:ind w:left=\"1\"/><w:jc w:val=\"right\"/></w:pPr>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Properties);
    // Each case is its own one-paragraph file holding "x" with the case's properties.
    Variant doc =
        Open(File(ZipParts(DocumentParts(std::string("<w:p>") + c.Properties + "<w:r><w:t>x</w:t></w:r></w:p>"))));
    // Alignment 2 is written as jc "right". An existing jc is replaced and a missing pPr is
    // created. jc goes after pStyle and ind and before rPr, the order that WordprocessingML's
    // schema sets for paragraph properties.
    RangeOf(doc, 0, 0).OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 2);
    const String file = dir.File(u"aligned.docx");
    doc.OleProcedure(u"SaveAs", {file});
    const std::string xml = UnzipParts(ReadBytes(file))[2].second;
    EXPECT_NE(xml.find(std::string("<w:p>") + c.Written + "<w:r>"), std::string::npos) << xml;
    EXPECT_EQ(DocumentLines(file), TLines{u">x"});
    // A new instance for each case, so the next Open is not handed a document that is already
    // open.
    word.OleProcedure(u"Quit");
    word = CreateOleObject(u"Word.Application");
  }
}

TEST_F(WordServer, TablesAddRefusesWhatCannotBeATableAndChangesNothing) {
  // The low limits make the last cases reachable: 11 x 10 = 110 cells exceeds 100.
  DocumentLimits().CellsPerTable = 100;
  DocumentLimits().TableNesting = 2;
  Variant doc = NewDocument();
  Selection().OleProcedure(u"TypeText", {u"abc"});
  // A second document, whose range must be refused by doc's Tables.Add.
  Variant other = word.OlePropertyGet(u"Documents").OleFunction(u"Add");
  const struct {
    const char* Name;
    std::function<Variant()> Range;
    Integer Rows, Cols;
    const char16_t* Message;
  } cases[] = {
      {"a stretch", [&] { return RangeOf(doc, 0, 2); }, 1, 1,
       u"Tables.Add: the range must be a place (its start equal to its end), as Goto and Range(n, n) give"},
      {"no rows", [&] { return RangeOf(doc, 0, 0); }, 0, 3,
       u"Tables.Add: a table of 0 x 3 cells cannot be made; it needs a row and a column at least"},
      {"too many cells", [&] { return RangeOf(doc, 0, 0); }, 11, 10,
       u"Tables.Add: the limit of 100 cells per table is exceeded"},
      {"another document's range", [&] { return RangeOf(other, 0, 0); }, 1, 1,
       u"Tables.Add: the first argument is not a range of this document"},
      {"no range", [&] { return Variant(u"here"); }, 1, 1,
       u"Tables.Add: the first argument is not a range of this document"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each refusal leaves doc as it was: the final saved lines hold no table from these calls and
    // "abc" is intact.
    TRaised r = Raised([&] { AddTable(doc, c.Range(), c.Rows, c.Cols); });
    EXPECT_EQ(r.ClassName, u"EOleException");
    EXPECT_EQ(r.Message, c.Message);
  }
  // Tables in cells, as deep as the limit allows.
  Variant outer = AddTable(doc, RangeOf(doc, 0, 0), 1, 1);
  Variant inner = AddTable(doc, RangeOf(doc, 0, 0), 1, 1);
  EXPECT_EQ(Raised([&] { AddTable(doc, RangeOf(doc, 0, 0), 1, 1); }).Message,
            u"Tables.Add: the limit of 2 tables inside table cells is exceeded");
  CellRange(inner, 1, 1).OleProcedure(u"InsertAfter", {u"in"});
  // "{...}" is inner, shown inside outer's single cell, followed by that cell's own paragraph "¶".
  EXPECT_EQ(Saved(doc), (TLines{u"[{[in]}¶]", u"abc"}));
}

TEST_F(WordServer, TextKeepsEveryCharacterXmlCanHoldAndDropsTheOthers) {
  Variant doc = NewDocument();
  // \x01 and \x1F, the noncharacter U+FFFE and the lone surrogate \xD800 cannot appear in XML 1.0
  // and are dropped. \x7F and the markup characters are allowed and kept.
  const String text = u"客戶\x01名稱\x1F\U00020000\xFFFE\xD800x<&>\"'\x7F";
  Selection().OleProcedure(u"TypeText", {text});
  // The kept text counts 2 + 2 CJK characters, 2 UTF-16 units for U+20000, 6 for x<&>"' and 1 for
  // \x7F, which gives 13. Dropped characters take no position.
  EXPECT_EQ(SelectionEnd(), 13);
  EXPECT_EQ(Saved(doc), TLines{u"客戶名稱\U00020000x<&>\"'\x7F"});
}

TEST_F(WordServer, SaveAsReplacesTheFileWholeOrNotAtAllAndNamesIt) {
  Variant doc = NewDocument();
  Selection().OleProcedure(u"TypeText", {u"new"});
  const String file = dir.File(u"old.doc");
  // These bytes must survive the failed save.
  WriteBytes(file, "the old bytes");
  // The hook makes the save throw "disk full". It is reset right after, so the later saves reach
  // the disk.
  SetWorkbookSaveHook([](const String&) { throw Exception(u"disk full"); });
  TRaised r = Raised([&] { doc.OleProcedure(u"SaveAs", {file}); });
  SetWorkbookSaveHook({});
  EXPECT_EQ(r.ClassName, u"EOleException");
  // The hook's text becomes the reason in the document's message.
  EXPECT_EQ(r.Message, u"Document \"" + file + u"\" cannot be saved: disk full");
  EXPECT_EQ(ReadBytes(file), "the old bytes");
  // A single entry: nothing written beside the old file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  const String missing = dir.File(u"no/such/folder/a.docx");
  r = Raised([&] { doc.OleProcedure(u"SaveAs", {missing}); });
  // The reason is the system's text for the missing folder.
  EXPECT_EQ(r.Message, u"Document \"" + missing + u"\" cannot be saved: No such file or directory");
  EXPECT_EQ(Raised([&] { doc.OleProcedure(u"SaveAs", {u""}); }).Message, u"SaveAs: no file name");

  // The name's extension is not looked at: the file is OOXML whatever it is.
  doc.OleProcedure(u"SaveAs", {file});
  EXPECT_EQ(ReadBytes(file).substr(0, 2), "PK");
  EXPECT_EQ(DocumentLines(file), TLines{u"new"});
}

TEST_F(WordServer, DocumentsOpenGivesAnOpenDocumentAgainAndNothingIsActiveAtFirst) {
  // ActiveDocument and Selection both raise until a document is added or opened.
  EXPECT_EQ(Raised([&] { word.OlePropertyGet(u"ActiveDocument"); }).Message, u"No document is open");
  EXPECT_EQ(Raised([&] { Selection(); }).Message, u"No document is open");
  const String file = File(ZipParts(DocumentParts("<w:p><w:r><w:t>one</w:t></w:r></w:p>")));
  Variant docs = word.OlePropertyGet(u"Documents");
  Variant a = docs.OleFunction(u"Open", {file});
  // "one" ends at 3, so "!" goes after it, in a's paragraph.
  RangeOf(a, 3, 3).OleProcedure(u"InsertAfter", {u"!"});
  // A new document becomes active in between.
  NewDocument();
  // Opening the same file again returns a rather than a second copy, so Count stays 2 and a
  // becomes active again.
  Variant again = docs.OleFunction(u"Open", {file});
  EXPECT_EQ(docs.OlePropertyGet(u"Count").AsInteger(), 2);
  // The open one, with its change, is active again.
  word.OlePropertyGet(u"ActiveDocument").OleProcedure(u"SaveAs", {dir.File(u"b.docx")});
  EXPECT_EQ(DocumentLines(dir.File(u"b.docx")), TLines{u"one!"});
  // The edit was saved only to b.docx; the source file still reads "one".
  EXPECT_EQ(DocumentLines(file), TLines{u"one"});
}

TEST_F(WordServer, QuitDisconnectsAndAVisibleInstanceRunsOnAndShowsWhatItSaved) {
  Variant doc = NewDocument();
  word.OleProcedure(u"Quit");
  // After Quit, both the document and the application fail with RPC_E_DISCONNECTED.
  EXPECT_EQ(Raised([&] { doc.OlePropertyGet(u"Tables"); }).Code, RPC_E_DISCONNECTED);
  EXPECT_EQ(Raised([&] { word.OlePropertyGet(u"Documents"); }).Code, RPC_E_DISCONNECTED);
  word.Clear();
  // The lookup by the lower-case name finds no instance after Quit.
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"word.application"); }).Code, MK_E_UNAVAILABLE);

  const String saved = dir.File(u"shown.docx");
  {
    Variant w = CreateOleObject(u"WORD.APPLICATION");
    w.OlePropertySet(u"Visible", true);
    w.OlePropertyGet(u"Documents").OleFunction(u"Add").OleProcedure(u"SaveAs", {saved});
    w.OlePropertyGet(u"Documents").OleFunction(u"Add");
  }
  // Releasing w does not end a visible instance. Of its two documents, only the saved one appears
  // in OpenedDocuments.
  EXPECT_EQ(headless().OpenedDocuments(), std::vector<String>{saved});
  // The visible instance keeps running with both documents and can be reached by name.
  Variant running = GetActiveOleObject(u"Word.Application");
  EXPECT_EQ(running.OlePropertyGet(u"Documents").OlePropertyGet(u"Count").AsInteger(), 2);
  running.Clear();
  // Releasing the running reference adds nothing to OpenedDocuments.
  EXPECT_EQ(headless().OpenedDocuments().size(), 1u);
  // Once DropRunningOleServers has run, the instance is no longer found.
  DropRunningOleServers();
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"Word.Application"); }).Code, MK_E_UNAVAILABLE);

  // With no program to open it, a box names the document.
  auto old = SetShellExecuteHandler([](const TShellExecuteRequest&) { return HINSTANCE(SE_ERR_NOASSOC); });
  {
    // With the handler answering SE_ERR_NOASSOC, the save leads to one dialog that names the saved
    // file.
    Variant w = CreateOleObject(u"Word.Application");
    w.OlePropertySet(u"Visible", true);
    w.OlePropertyGet(u"Documents").OleFunction(u"Add").OleProcedure(u"SaveAs", {saved});
  }
  // Restores the earlier handler so later tests open documents as before.
  SetShellExecuteHandler(old);
  ASSERT_EQ(headless().DialogLog().size(), 1u);
  EXPECT_EQ(headless().DialogLog()[0].Text,
            u"The document was saved as \"" + saved + u"\", but no program of the desktop opened it.");
}

}  // namespace
