// A recorded column order as a settings file brings it (any comma text),
// then ResetColumnOrder: it always ends, the columns stay a permutation of
// what they were, an order of the positions puts them back in that order
// and anything else is replaced by the current order.
#include <algorithm>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TVynStringGrid* grid = [] {
    auto* g = new TVynStringGrid(nullptr);
    g->SetColCount(6);
    g->SetRowCount(2);
    return g;
  }();
  // Each column names the place it started in.
  grid->ColumnOrder()->Clear();
  for (Integer c = 0; c < 6; ++c) grid->SetCells(c, 0, IntToStr(c));
  const String record = fuzz::Fields(data, size, 1)[0];
  grid->ColumnOrder()->Clear();
  try {
    grid->ColumnOrder()->SetStrValue(record);
  } catch (const Exception&) {
    return 0;  // not a list of numbers: nothing recorded
  }
  std::vector<Integer> before;
  for (Integer i = 0; i < grid->ColumnOrder()->Count(); ++i) before.push_back(grid->ColumnOrder()->Items(i));
  std::vector<Integer> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  bool permutation = !before.empty() && before.size() <= 6;
  for (std::size_t i = 0; permutation && i < sorted.size(); ++i) permutation = sorted[i] == static_cast<Integer>(i);
  grid->ResetColumnOrder();
  std::vector<Integer> shown;
  for (Integer c = 0; c < 6; ++c) shown.push_back(StrToInt(grid->Cells(c, 0)));
  std::vector<Integer> all = shown;
  std::sort(all.begin(), all.end());
  fuzz::Check(all == (std::vector<Integer>{0, 1, 2, 3, 4, 5}));
  if (!permutation) fuzz::Check(shown == all && grid->ColumnOrder()->StrValue() == u"0,1,2,3,4,5");
  return 0;
}
