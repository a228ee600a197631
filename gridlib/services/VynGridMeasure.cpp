// TVynStringGrid: measures of cell text in characters, shared by the
// fixed-width export and printing.
#include <algorithm>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"

Integer TVynStringGrid::MaxColumnTextLength(Integer ACol) {
  Integer longest = 0;
  TCellTextReader reader(*this);
  for (Integer r = 0; r < RowCount(); ++r) {
    const String& saved = reader.Saved(ACol, r);
    if (!MultilineCells()) {
      longest = std::max(longest, static_cast<Integer>(saved.size()));
      continue;
    }
    String text = saved;
    while (!text.empty()) longest = std::max(longest, static_cast<Integer>(CutFirstLine(text, true).size()));
  }
  return longest;
}
