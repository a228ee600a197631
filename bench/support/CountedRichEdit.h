// The data-aware rich edit for the printing benchmarks, with the page count
// of its last print in reach (the count is the control's internal state).
#pragma once

#include "source/windows/richtext/qxriched.h"

namespace benchrich {

class TCountedRichEdit : public TqxDBRichEdit {
 public:
  using TqxCustomRichEdit::TotalPages;
  using TqxDBRichEdit::TqxDBRichEdit;
};

}  // namespace benchrich
