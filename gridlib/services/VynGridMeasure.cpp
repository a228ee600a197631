// TVynStringGrid: measures of cell text in characters, shared by the
// fixed-width export and printing.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"

Integer TVynStringGrid::MaxColumnTextLength(Integer ACol) {
  Integer longest = 0;
  String text;
  for (Integer r = 0; r < RowCount(); ++r) {
    SaveCell(ACol, r, text);
    if (!MultilineCells()) {
      longest = std::max(longest, static_cast<Integer>(text.size()));
      continue;
    }
    while (!text.empty()) longest = std::max(longest, static_cast<Integer>(CutFirstLine(text, true).size()));
  }
  return longest;
}
