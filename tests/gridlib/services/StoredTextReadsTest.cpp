// The bulk readers (finding, filtering, the exports, the cell streams and
// files, AssignCells, RemoveDuplicates, the clipboard copy) give the same
// results whether they read the stored texts in place or through the
// display text: each operation runs on two equal grids, one of them with a
// display handler that changes nothing, which every reader must honour.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ClipboardFixture.h"
#include "gridlib/core/CellTextReader.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

const TRows kCells{
    {u"客户", u"城市", u"备注", u"代码"},
    {u"王", u"台北市", u"two\r\nlines", u"007"},
    {u"李", u"", u"<b>bold</b>", u"x < y & z"},
    {u"王", u"高雄", u"a\tb", u"007"},
    {u"陈", u"merged", u"covered", u"{\\rtf1 not rich}"},
    {u"张", u"台北市", u"", u""},
};

// The cells FindFirst and then FindNext give until they run out, as
// "col,row;" in order.
std::string EveryFind(TVynStringGrid* g, const String& Text, TFindParams Params) {
  std::string out;
  for (TPoint p = g->FindFirst(Text, Params); p.X != -1; p = g->FindNext())
    out += std::to_string(p.X) + "," + std::to_string(p.Y) + ";";
  return out;
}

class StoredTextReads : public ClipboardFixture {
 public:
  // The cases reach the grid maker and the folder.
  using ClipboardFixture::dir;
  // A plain grid of the class itself (a derived class always reads through
  // the display text), with a header row, a merged area, a check box and a
  // hidden column (the merged area and the check box left out without
  // Records).
  TVynStringGrid* Grid(bool WithHandler, bool Records = true) {
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetColCount(4);
    g->SetRowCount(static_cast<Integer>(kCells.size()));
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetOptions(g->Options() + goEditing);
    for (std::size_t r = 0; r < kCells.size(); ++r)
      for (std::size_t c = 0; c < kCells[r].size(); ++c)
        g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), kCells[r][c]);
    if (Records) {
      g->MergeCells(1, 4, 2, 1);
      g->AddCheckBox(1, 2, true, false);
    }
    if (WithHandler)
      handlers_.push_back(OnEvent(g->OnGetDisplText, [this](TObject*, Integer, Integer, String&) { ++displayCalls_; }));
    return g;
  }
  std::string FileBytes(const String& Name) { return ReadBytes(dir.File(Name)); }
  Integer displayCalls_ = 0;
  std::vector<std::unique_ptr<TClipHandler<TGetDisplTextEvent>>> handlers_;
};

TEST_F(StoredTextReads, EveryBulkReaderGivesTheSameResultsWithADisplayHandlerSet) {
  struct TCase {
    const char* Name;
    bool AsksDisplay;  // false where the operation reads stored texts anyway
    std::function<std::string(StoredTextReads&, TVynStringGrid*)> Run;
  };
  const auto cells = [](TVynStringGrid* g) {
    std::string out;
    for (Integer r = 0; r < g->RowCount(); ++r)
      for (Integer c = 0; c < g->ColCount(); ++c) out += StringToUtf8(g->Cells(c, r)) + "|";
    return out + std::to_string(g->RowCount());
  };
  const TCase cases[] = {
      {"FindFirst with case", true,
       [](StoredTextReads&, TVynStringGrid* g) {
         const TPoint p = g->FindFirst(u"高雄", {TFindParameters::fnMatchCase});
         const TPoint q = g->FindFirst(u"lines", {TFindParameters::fnMatchCase, TFindParameters::fnDirectionLeftRight});
         return std::to_string(p.X) + "," + std::to_string(p.Y) + ";" + std::to_string(q.X) + "," + std::to_string(q.Y);
       }},
      {"FindFirst without case, then FindNext", true,
       [](StoredTextReads&, TVynStringGrid* g) {
         TPoint p = g->FindFirst(u"TWO", {});
         std::string out = std::to_string(p.X) + "," + std::to_string(p.Y);
         p = g->FindFirst(u"007", {});
         p = g->FindNext();
         return out + ";" + std::to_string(p.X) + "," + std::to_string(p.Y);
       }},
      {"ApplyFilter on a virtual column", true,
       [cells](StoredTextReads&, TVynStringGrid* g) {
         TFilterData* f = g->Filter()->Add();
         f->SetColumn(1);
         f->SetCondition(u"台*");
         g->ApplyFilter();
         return cells(g);
       }},
      {"ApplyFilter on a plain column", false,
       [cells](StoredTextReads&, TVynStringGrid* g) {
         TFilterData* f = g->Filter()->Add();
         f->SetColumn(3);
         f->SetData(TFilterCells::fcNormal);
         f->SetCondition(u"007");
         g->ApplyFilter();
         return cells(g);
       }},
      {"NarrowDown", false,
       [cells](StoredTextReads&, TVynStringGrid* g) {
         g->NarrowDown(u"王", 0);
         return cells(g);
       }},
      {"RemoveDuplicates", true,
       [cells](StoredTextReads&, TVynStringGrid* g) {
         g->RemoveDuplicates(0, true);
         g->RemoveDuplicates(1, false);
         return cells(g);
       }},
      {"SaveToASCII", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         g->SaveToASCII(t.dir.File(u"a.txt"), true);
         return t.FileBytes(u"a.txt");
       }},
      {"SaveToHTML", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         g->SaveToHTML(t.dir.File(u"a.html"));
         return t.FileBytes(u"a.html");
       }},
      {"SaveToCSV", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         g->SaveToCSV(t.dir.File(u"a.csv"), true);
         return t.FileBytes(u"a.csv");
       }},
      {"SaveToFixed", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         TIntList positions(0, 0);
         g->SaveToFixed(t.dir.File(u"a.fix"), &positions);
         return t.FileBytes(u"a.fix");
       }},
      {"SaveToXML", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         g->SetXMLEncoding(u"UTF-8");
         g->SaveToXML(t.dir.File(u"a.xml"), u"list", u"row", nullptr, true);
         return t.FileBytes(u"a.xml");
       }},
      {"SaveToFile", true,
       [](StoredTextReads& t, TVynStringGrid* g) {
         g->SaveToFile(t.dir.File(u"a.cells"), true);
         return t.FileBytes(u"a.cells");
       }},
      {"SaveToStream and AssignCells", true,
       [cells](StoredTextReads& t, TVynStringGrid* g) {
         TMemoryStream ms;
         g->SaveToStream(&ms);
         TVynStringGrid* copy = t.Grid(false);
         copy->AssignCells(g);
         return std::string(static_cast<const char*>(ms.Memory()), std::size_t(ms.Size())) + cells(copy);
       }},
      {"SaveToBinStream", true,
       [](StoredTextReads&, TVynStringGrid* g) {
         TMemoryStream ms;
         g->SaveToBinStream(&ms);
         return std::string(static_cast<const char*>(ms.Memory()), std::size_t(ms.Size()));
       }},
      {"CopyToClipBoard", true,
       [](StoredTextReads&, TVynStringGrid* g) {
         g->CopyToClipBoard();
         return StringToUtf8(Clipboard()->AsText());
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (bool hidden : {false, true}) {
      TVynStringGrid* plain = Grid(false);
      TVynStringGrid* handled = Grid(true);
      if (hidden) {
        plain->HideColumn(2);
        handled->HideColumn(2);
      }
      const std::string fast = c.Run(*this, plain);
      displayCalls_ = 0;
      const std::string slow = c.Run(*this, handled);
      EXPECT_EQ(fast, slow) << (hidden ? "with a hidden column" : "");
      if (c.AsksDisplay) {
        EXPECT_GT(displayCalls_, 0) << "the handler was not asked";
      }
    }
  }
}

// AssignCells between two plain grids copies the texts without the stream
// in between; the result is the stream's, whatever the grids' settings.
TEST_F(StoredTextReads, AssignCellsGivesWhatTheCellTextStreamGives) {
  struct TCase {
    const char* Name;
    std::function<void(TVynStringGrid* From, TVynStringGrid* To)> Setup;
  };
  const TCase cases[] = {
      {"as made", [](TVynStringGrid*, TVynStringGrid*) {}},
      {"a hidden column on both sides",
       [](TVynStringGrid* f, TVynStringGrid* t) {
         f->HideColumn(1);
         t->HideColumn(0);
       }},
      {"hidden columns saved",
       [](TVynStringGrid* f, TVynStringGrid* t) {
         f->HideColumn(1);
         f->SetSaveHiddenCells(true);
         t->SetSaveHiddenCells(true);
       }},
      {"one line a cell on the target", [](TVynStringGrid*, TVynStringGrid* t) { t->SetMultilineCells(false); }},
      {"fixed cells saved on the source",
       [](TVynStringGrid* f, TVynStringGrid* t) {
         f->SetSaveFixedCells(true);
         t->SetFixedCols(1);
         f->SetColWidths(2, 99);
       }},
      {"line break characters in texts",
       [](TVynStringGrid* f, TVynStringGrid*) {
         f->SetCells(0, 1, u"tab\there\r\nnext");
         f->SetCells(3, 3, String(u"eight\x08") + u"nul");
       }},
  };
  const auto state = [](TVynStringGrid* g) {
    std::string out = std::to_string(g->ColCount()) + "x" + std::to_string(g->RowCount()) + ":";
    for (Integer c = 0; c < g->ColCount(); ++c) out += std::to_string(g->ColWidths(c)) + ",";
    g->UnHideColumnsAll();
    for (Integer r = 0; r < g->RowCount(); ++r)
      for (Integer c = 0; c < g->ColCount(); ++c) out += StringToUtf8(g->Cells(c, r)) + "|";
    return out;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynStringGrid* from = Grid(false);
    TVynStringGrid* direct = Grid(false);
    TVynStringGrid* streamed = Grid(false);
    c.Setup(from, direct);
    c.Setup(Grid(false), streamed);  // the target's settings; the source is set up once
    direct->AssignCells(from);
    TMemoryStream ms;
    from->SaveToStream(&ms);
    ms.SetPosition(0);
    streamed->LoadFromStream(&ms);
    EXPECT_EQ(state(direct), state(streamed));
  }
}

// Without any cell record the find reads the store directly: every kind of
// scan gives the cell the display text gives, and the handler is asked.
TEST_F(StoredTextReads, FindsOverAGridWithoutCellRecordsGiveWhatTheDisplayTextGives) {
  using F = TFindParameters;
  struct TCase {
    const char* Name;
    String Text;
    TFindParams Params;
  };
  const TCase cases[] = {
      {"down the columns", u"王", {F::fnMatchCase}},
      {"the last cell", u"last", {F::fnMatchCase}},
      {"along the rows", u"007", {F::fnMatchCase, F::fnDirectionLeftRight}},
      {"backward", u"007", {F::fnMatchCase, F::fnBackward}},
      {"backward along the rows", u"王", {F::fnMatchCase, F::fnBackward, F::fnDirectionLeftRight}},
      {"the header row included", u"代码", {F::fnMatchCase, F::fnIncludeFixed}},
      {"the hidden column included", u"高雄", {F::fnMatchCase, F::fnIncludeHiddenColumns}},
      {"absent", u"nowhere", {F::fnMatchCase}},
      {"without case", u"LINES", {}},
      {"from the start", u"two", {F::fnMatchCase, F::fnMatchStart}},
  };
  const auto grid = [this](bool WithHandler) {
    TVynStringGrid* g = Grid(WithHandler, false);
    g->SetRowCount(g->RowCount() + 1);
    g->SetCells(3, g->RowCount() - 1, u"the last");
    g->HideColumn(1);
    return g;
  };
  TVynStringGrid* plain = grid(false);
  TVynStringGrid* handled = grid(true);
  ASSERT_FALSE(plain->HasCellProperties(0, 1));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    displayCalls_ = 0;
    const auto run = [&](TVynStringGrid* g) { return EveryFind(g, c.Text, c.Params); };
    const std::string expected = run(handled);
    EXPECT_GT(displayCalls_, 0);
    EXPECT_EQ(run(plain), expected);
    EXPECT_EQ(expected.empty(), std::string(c.Name) == "absent");
  }
}

// Without match case the find upper-cases each stored text into one kept
// buffer: letters beyond ASCII, surrogate pairs, lone surrogates and texts
// longer than the one before must match as the upper-cased display text
// does.
TEST_F(StoredTextReads, FindsWithoutCaseFoldEveryTextAsTheDisplayTextGives) {
  using F = TFindParameters;
  const std::vector<String> texts{
      u"Ärger im Büro",      u"STRASSE straße",           u"σοφία", u"ΣΟΦΙΑ x",
      u"\U00010428 deseret", String(u"lone \xD800 half"), u"",      u"a much longer text: Ärger"};
  struct TCase {
    const char* Name;
    String Text;
    TFindParams Params;
  };
  const TCase cases[] = {
      {"an umlaut", u"äRGER", {}},
      {"sharp s keeps its one letter", u"STRAßE", {}},
      {"Greek", u"ΣΟΦΊΑ", {}},
      {"a supplementary letter", u"\U00010400", {}},
      {"a lone surrogate", String(u"\xD800"), {}},
      {"from the start", u"ärger", {F::fnMatchStart}},
      {"the whole text", u"σοφία", {F::fnMatchFull}},
      {"a condition", u"*BÜRO", {F::fnMatchRegular}},
      {"along the rows, backward", u"ärger", {F::fnDirectionLeftRight, F::fnBackward}},
  };
  const auto grid = [&](bool WithHandler) {
    TVynStringGrid* g = Grid(WithHandler, false);
    // Under the header row.
    g->SetRowCount(static_cast<Integer>(texts.size()) + 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
      g->SetCells(static_cast<Integer>(i % 2) * 2, static_cast<Integer>(i) + 1, texts[i]);
    return g;
  };
  TVynStringGrid* plain = grid(false);
  TVynStringGrid* handled = grid(true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto run = [&](TVynStringGrid* g) { return EveryFind(g, c.Text, c.Params); };
    const std::string expected = run(handled);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(run(plain), expected);
  }
}

// Over many rows the find reads the stored texts a block of rows at a
// time: matches spread over blocks and columns (a later column's match in
// an early block, an earlier column's further down), steps from every
// match, moved rows and hidden and ignored columns must give the cells the
// display text gives, in the same order.
TEST_F(StoredTextReads, FindsOverManyRowsGiveWhatTheDisplayTextGives) {
  using F = TFindParameters;
  struct TCase {
    const char* Name;
    TFindParams Params;
    std::function<void(TVynStringGrid*)> Setup;
  };
  const TCase cases[] = {
      {"down the columns", {F::fnMatchCase}, nullptr},
      {"down the columns without case", {}, nullptr},
      {"along the rows", {F::fnMatchCase, F::fnDirectionLeftRight}, nullptr},
      {"along the rows, a column ignored",
       {F::fnDirectionLeftRight},
       [](TVynStringGrid* g) { g->IgnoreColumns()->Add(1); }},
      {"a hidden column", {F::fnMatchCase}, [](TVynStringGrid* g) { g->HideColumn(2); }},
      {"hidden columns by their real index",
       {F::fnMatchCase, F::fnIncludeHiddenColumns},
       [](TVynStringGrid* g) { g->HideColumn(2); }},
      {"rows moved", {F::fnMatchCase}, [](TVynStringGrid* g) { g->MoveRow(700, 3); }},
      {"rows moved, along the rows", {F::fnDirectionLeftRight}, [](TVynStringGrid* g) { g->MoveRow(5, 600); }},
      {"the selection",
       {F::fnSelectedCells},
       [](TVynStringGrid* g) {
         g->SetSelection(TGridRect{1, 200, 3, 650});
       }},
      {"the preset column", {F::fnFindInPresetCol}, [](TVynStringGrid* g) { g->SetFindCol(1); }},
      {"the whole text", {F::fnMatchFull}, nullptr},
  };
  const auto grid = [&](const TCase& c, bool WithHandler) {
    TVynStringGrid* g = Grid(WithHandler, false);
    g->SetRowCount(800);
    for (Integer r = 1; r < 800; ++r)
      for (Integer col = 0; col < 4; ++col) g->SetCells(col, r, u"row " + IntToStr(r) + u" col " + IntToStr(col));
    for (const auto& [col, row] : std::vector<std::pair<Integer, Integer>>{
             {3, 10}, {2, 12}, {0, 550}, {1, 300}, {1, 255}, {1, 256}, {3, 799}, {0, 1}, {2, 511}})
      g->SetCells(col, row, row % 2 ? u"Target" : u"target");
    if (c.Setup) c.Setup(g);
    return g;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto run = [&](TVynStringGrid* g) { return EveryFind(g, u"target", c.Params); };
    TVynStringGrid* plain = grid(c, false);
    TVynStringGrid* handled = grid(c, true);
    const std::string expected = run(handled);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(run(plain), expected);
  }
}

// Reading in place is the stored text itself; under a handler it is what
// the handler made.
TEST_F(StoredTextReads, TheReaderTakesTheStoredTextOnlyWhileNothingCanChangeIt) {
  TVynStringGrid* g = Grid(false);
  g->SetSaveWithHTML(false);
  TCellTextReader plain(*g);
  EXPECT_TRUE(plain.DisplayIsStored());
  EXPECT_EQ(&plain.Cell(0, 1), &g->CellsRef(0, 1));
  EXPECT_EQ(plain.Cell(2, 4), u"merged");  // a covered cell reads its base cell
  EXPECT_EQ(plain.Saved(2, 2), u"bold");   // markup saved without its tags
  EXPECT_EQ(plain.Saved(1, 2), g->CheckTrue());

  const auto h = OnEvent(g->OnGetDisplText, [](TObject*, Integer, Integer, String& v) { v += u"!"; });
  TCellTextReader handled(*g);
  EXPECT_FALSE(handled.DisplayIsStored());
  EXPECT_EQ(handled.Cell(0, 1), u"王!");
  EXPECT_EQ(handled.Saved(0, 1), u"王!");
}

}  // namespace
