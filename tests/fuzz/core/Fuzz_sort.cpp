// Sorting arbitrary cell texts: whatever the texts, settings and style, the
// sort ends, moves only the rows between the fixed row and the footer, keeps
// every row whole (the rows stay a permutation of the input), leaves the
// counts and the spare rows as they were, and QUnSort gives the input back.
// Then the same texts and settings in a grid that sorts through the keys it
// parses once, and in one whose display handler (changing nothing) makes it
// read every text afresh: the two orders, Compares and Swaps must agree.
#include <algorithm>
#include <vector>

#include "gridlib/core/VynGridState.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

constexpr Integer kCols = 4;

// Opens the store below the grid's counts for the checks.
class TSortProbe : public TVynStringGrid {
 public:
  using TBaseGrid::GetCellsDirect;
  using TBaseGrid::GetObjectsDirect;
  using TBaseGrid::SetCellsDirect;
  using TVynStringGrid::TVynStringGrid;
  TSortStyle Style = TSortStyle::ssAutomatic;
  void GetFormat(Integer, TSortStyle& AStyle, String&, String&) override { AStyle = Style; }
};

// No override the sort reads: it parses its keys once.
class TKeptProbe : public TVynStringGrid {
 public:
  using TBaseGrid::GetCellsDirect;
  using TBaseGrid::SetCellsDirect;
  using TVynStringGrid::TVynStringGrid;
};

template <class G>
std::vector<String> RowsOf(G* g) {
  std::vector<String> rows;
  for (Integer r = 0; r < g->RowCount(); ++r) {
    String row;
    for (Integer c = 0; c < kCols; ++c) row += g->GetCellsDirect(c, r) + u'\x1e';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// Field 0: settings (flags, style, column, indexed); then the cells, four
// to a row.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TSortProbe* grid = new TSortProbe(nullptr);
  std::vector<String> f = fuzz::Fields(data, size, 1 + 4 * 40);
  while (!f.empty() && f.back().empty()) f.pop_back();
  if (f.empty()) return 0;
  const String settings = f[0] + String(4, u'\0');
  const Integer rows = std::max<Integer>(1, static_cast<Integer>((f.size() - 1 + kCols - 1) / kCols));
  TSortProbe* g = grid;
  g->SetColCount(kCols);
  g->SetRowCount(rows + 2);
  g->SetFixedRows(1);
  g->SetFixedFooters(1);
  for (Integer r = 0; r < rows + 5; ++r)
    for (Integer c = 0; c < kCols; ++c) g->SetCellsDirect(c, r, String());
  g->SetCellsDirect(1, 0, u"header");
  g->SetCellsDirect(1, rows + 1, u"footer");
  for (std::size_t i = 1; i < f.size(); ++i)
    g->SetCellsDirect(static_cast<Integer>((i - 1) % kCols), 1 + static_cast<Integer>((i - 1) / kCols), f[i]);

  const unsigned flags = settings[0];
  TSortSettings* ss = g->SortSettings();
  ss->SetAutoFormat(flags & 1);
  ss->SetIgnoreCase(flags & 2);
  ss->SetFull(flags & 4);
  ss->SetIgnoreBlanks(flags & 8);
  ss->SetBlankPos(flags & 16 ? TSortBlankPosition::blLast : TSortBlankPosition::blFirst);
  ss->SetDirection(flags & 32 ? TSortDirection::sdDescending : TSortDirection::sdAscending);
  g->Style = static_cast<TSortStyle>(settings[1] % 20);
  const Integer column = settings[2] % kCols;
  const bool indexed = settings[3] & 1;

  g->InitSortXRef();
  const std::vector<String> before = RowsOf(g);
  if (indexed) {
    g->SortIndexes()->Clear();
    g->SortIndexes()->AddIndex(column, (settings[3] & 2) == 0);
    g->SortIndexes()->AddIndex((column + 1) % kCols, (settings[3] & 4) == 0);
    g->QSortIndexed();
  } else {
    g->Sort(column, ss->Direction());
  }
  std::vector<String> after = RowsOf(g);
  fuzz::Check(g->RowCount() == rows + 2 && g->ColCount() == kCols && g->UpdateCount() == 0);
  fuzz::Check(after.front() == before.front() && after.back() == before.back());
  for (Integer r = rows + 2; r < rows + 5; ++r)
    for (Integer c = 0; c < kCols; ++c) fuzz::Check(g->GetCellsDirect(c, r).empty() && !g->GetObjectsDirect(c, r));
  std::vector<String> a = before, b = after;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  fuzz::Check(a == b);
  g->QUnSort();
  fuzz::Check(RowsOf(g) == before);

  static TKeptProbe* kept = new TKeptProbe(nullptr);
  static TKeptProbe* afresh = new TKeptProbe(nullptr);
  struct TNoChange : TObject {
    void Text(TObject*, Integer, Integer, String&) {}
  };
  static TNoChange handler;
  afresh->OnGetDisplText = TGetDisplTextEvent(&handler, &TNoChange::Text);
  std::vector<String> orders[2];
  Integer compares[2] = {0, 0}, swaps[2] = {0, 0};
  int i = 0;
  for (TKeptProbe* k : {kept, afresh}) {
    k->SetColCount(kCols);
    k->SetRowCount(rows + 2);
    k->SetFixedRows(1);
    k->SetFixedFooters(1);
    for (Integer r = 0; r < rows + 2; ++r)
      for (Integer c = 0; c < kCols; ++c) k->SetCellsDirect(c, r, g->GetCellsDirect(c, r));
    TSortSettings* ks = k->SortSettings();
    ks->SetAutoFormat(ss->AutoFormat());
    ks->SetIgnoreCase(ss->IgnoreCase());
    ks->SetFull(ss->Full());
    ks->SetIgnoreBlanks(ss->IgnoreBlanks());
    ks->SetBlankPos(ss->BlankPos());
    k->InitSortXRef();
    GridStateOf(*k).Compares = 0;
    GridStateOf(*k).Swaps = 0;
    if (indexed) {
      k->SortIndexes()->Clear();
      k->SortIndexes()->AddIndex(column, (settings[3] & 2) == 0);
      k->SortIndexes()->AddIndex((column + 1) % kCols, (settings[3] & 4) == 0);
      k->QSortIndexed();
    } else {
      k->Sort(column, ss->Direction());
    }
    orders[i] = RowsOf(k);
    compares[i] = GridStateOf(*k).Compares;
    swaps[i] = GridStateOf(*k).Swaps;
    ++i;
  }
  fuzz::Check(orders[0] == orders[1] && compares[0] == compares[1] && swaps[0] == swaps[1]);
  return 0;
}
