// Hidden columns through every save, load and copy of the grid's cells:
// without SaveHiddenCells each shown column is written in its shown place
// and reads back whole, into a plain grid and into one with the same
// column hidden (where the hidden column keeps its own text); with it,
// every column travels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ClipboardFixture.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

constexpr Integer kCols = 5, kRows = 3;

String CellText(Integer c, Integer r) { return u"c" + IntToStr(c) + u"r" + IntToStr(r); }

// The texts of the shown columns, in shown order, with Hidden left out.
TRows Shown(Integer Hidden) {
  TRows out(kRows);
  for (Integer r = 0; r < kRows; ++r)
    for (Integer c = 0; c < kCols; ++c)
      if (c != Hidden) out[static_cast<std::size_t>(r)].push_back(CellText(c, r));
  return out;
}

// One way of carrying a grid's cells into another grid.
struct TPath {
  const char* Name;
  bool WholeGrid;  // a whole-grid block clears the target first
  std::function<void(TVynStringGrid* From, TVynStringGrid* To, const String& Dir)> Carry;
};

class HiddenColumnsSave : public ClipboardFixture {
 protected:
  TClipProbeGrid* Source(Integer Hidden) {
    TClipProbeGrid* g = makeClipGrid(kCols, kRows);
    for (Integer r = 0; r < kRows; ++r)
      for (Integer c = 0; c < kCols; ++c) g->SetCells(c, r, CellText(c, r));
    g->HideColumn(Hidden);
    return g;
  }
  std::vector<TPath> Paths() {
    return {
        {"cell text file", false,
         [](TVynStringGrid* f, TVynStringGrid* t, const String& d) {
           f->SaveToFile(d + u"cells.txt");
           t->LoadFromFile(d + u"cells.txt");
         }},
        {"cell text stream", false,
         [](TVynStringGrid* f, TVynStringGrid* t, const String&) {
           TMemoryStream ms;
           f->SaveToStream(&ms);
           ms.SetPosition(0);
           t->LoadFromStream(&ms);
         }},
        {"AssignCells", false, [](TVynStringGrid* f, TVynStringGrid* t, const String&) { t->AssignCells(f); }},
        {"binary cell stream", true,
         [](TVynStringGrid* f, TVynStringGrid* t, const String&) {
           TMemoryStream ms;
           f->SaveToBinStream(&ms);
           ms.SetPosition(0);
           t->LoadFromBinStream(&ms);
         }},
        {"binary cell file", true,
         [](TVynStringGrid* f, TVynStringGrid* t, const String& d) {
           f->SaveToBinFile(d + u"cells.bin");
           t->LoadFromBinFile(d + u"cells.bin");
         }},
        {"clipboard text", false,
         [](TVynStringGrid* f, TVynStringGrid* t, const String&) {
           f->CopyToClipBoard();
           t->PasteFromClipboard();
         }},
        {"clipboard cell block", true,
         [](TVynStringGrid* f, TVynStringGrid* t, const String&) {
           f->Navigation()->SetAllowFmtClipboard(true);
           t->Navigation()->SetAllowFmtClipboard(true);
           f->CopyToClipBoard();
           t->PasteFromClipboard();
         }},
    };
  }
};

TEST_F(HiddenColumnsSave, EveryShownColumnReadsBackInItsPlaceWhereverTheHiddenColumnLies) {
  for (const TPath& path : Paths()) {
    for (Integer hidden : {0, 2, kCols - 1}) {
      SCOPED_TRACE(std::string(path.Name) + ", hidden column " + std::to_string(hidden));
      TClipProbeGrid* from = Source(hidden);
      TClipProbeGrid* plain = makeClipGrid(kCols - 1, kRows);
      path.Carry(from, plain, dir.Folder());
      EXPECT_EQ(CellsOf(plain, kCols - 1, kRows), Shown(hidden));

      // Into a grid with the same column hidden: the shown columns land in
      // their real columns and the hidden one keeps its text (unless the
      // whole grid was replaced).
      TClipProbeGrid* same = makeClipGrid(kCols, kRows);
      for (Integer r = 0; r < kRows; ++r) same->SetCells(hidden, r, u"kept");
      same->HideColumn(hidden);
      path.Carry(from, same, dir.Folder());
      same->UnHideColumnsAll();
      TRows expected(kRows);
      for (Integer r = 0; r < kRows; ++r)
        for (Integer c = 0; c < kCols; ++c)
          expected[static_cast<std::size_t>(r)].push_back(c == hidden ? String(path.WholeGrid ? u"" : u"kept")
                                                                      : CellText(c, r));
      EXPECT_EQ(CellsOf(same, kCols, kRows), expected);
    }
  }
}

TEST_F(HiddenColumnsSave, WithSaveHiddenCellsTheFilesAndStreamsCarryEveryColumn) {
  const char* carried[] = {"cell text file", "cell text stream", "AssignCells", "binary cell stream",
                           "binary cell file"};
  for (const TPath& path : Paths()) {
    if (std::find_if(std::begin(carried), std::end(carried),
                     [&](const char* n) { return std::string(n) == path.Name; }) == std::end(carried))
      continue;
    for (Integer hidden : {0, 2, kCols - 1}) {
      SCOPED_TRACE(std::string(path.Name) + ", hidden column " + std::to_string(hidden));
      TClipProbeGrid* from = Source(hidden);
      from->SetSaveHiddenCells(true);
      TClipProbeGrid* to = makeClipGrid(1, 1);
      to->SetSaveHiddenCells(true);
      path.Carry(from, to, dir.Folder());
      TRows all(kRows);
      for (Integer r = 0; r < kRows; ++r)
        for (Integer c = 0; c < kCols; ++c) all[static_cast<std::size_t>(r)].push_back(CellText(c, r));
      EXPECT_EQ(to->ColCount(), kCols);
      EXPECT_EQ(CellsOf(to, kCols, kRows), all);
    }
  }
}

// The fixed-width export sizes each shown column by its own texts.
TEST_F(HiddenColumnsSave, TheFixedWidthExportMeasuresTheColumnItWrites) {
  TClipProbeGrid* g = makeClipGrid(3, 2, {{u"wide hidden text", u"a", u"bb"}, {u"x", u"aaa", u"b"}});
  g->HideColumn(0);
  TIntList positions(0, 0);
  g->SaveToFixed(dir.File(u"fixed.txt"), &positions);
  ASSERT_EQ(positions.Count(), 2);
  EXPECT_EQ(positions.Items(0), 4);
  EXPECT_EQ(positions.Items(1), 3);
}

}  // namespace
