// Shared by the grid benchmarks: a second ratio between cases, a window of
// the given client size to paint in, and the reference drawing of a grid's
// visible cells straight through Cairo and Pango. Times and the "ratio"
// counter come from bench/support/CpuRatios.h.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace gridbench {

using cpuratio::Record;
using cpuratio::ThreadCpu;

// Sets the counter Name to the ratio of the time per iteration recorded
// under Key to the one recorded under Reference, when both ran.
void CompareTo(benchmark::State& state, const std::string& key, const std::string& reference, const char* name);

// A shown headless form whose client area is w x h.
TForm* MakeForm(int w, int h);

// What a grid paints in one pass: each visible cell's rectangle, whether it
// is fixed, and its text.
struct SceneCell {
  TRect Rect;
  bool Fixed;
  std::string Text;  // UTF-8
};
struct Scene {
  int Width = 0, Height = 0;
  LOGFONTW Font{};
  std::vector<SceneCell> Cells;
};

// The same picture drawn straight through Cairo and Pango on an image
// surface: each cell filled, its right and bottom line, its text 2 pixels
// in and clipped to it.
class RawPainter {
 public:
  explicit RawPainter(const Scene& s);
  ~RawPainter();
  RawPainter(const RawPainter&) = delete;
  RawPainter& operator=(const RawPainter&) = delete;
  void Paint();

 private:
  const Scene& scene_;
  struct Impl;
  Impl* impl_;
};

}  // namespace gridbench
