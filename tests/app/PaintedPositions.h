// The positions a progress bar shows, one per paint of the bar: what an
// operator sees it move through while busy work runs, in a headless window
// or a real one.
#pragma once

#include <vector>

#include "platform/ui/ComCtrls.h"

namespace morvektest {

// Records the progress bar's position at each of its paints.
class TPaintedPositions : public TObject {
 public:
  explicit TPaintedPositions(TProgressBar* Bar) : bar_(Bar), saved_(Bar->WindowProc) {
    Bar->WindowProc = TWndMethod(this, &TPaintedPositions::Hook);
  }
  ~TPaintedPositions() override { bar_->WindowProc = saved_; }
  std::vector<Integer> Positions;

 private:
  void Hook(TMessage& M) {
    if (M.Msg == WM_PAINT) Positions.push_back(bar_->Position());
    saved_(M);
  }
  TProgressBar* bar_;
  TWndMethod saved_;
};

}  // namespace morvektest
