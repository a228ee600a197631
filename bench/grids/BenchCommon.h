// Shared by the grid benchmarks: the reference drawing of a grid's visible
// cells straight through Cairo and Pango. Times, the "ratio" counter and
// second ratios come from bench/support/CpuRatios.h, the headless form to
// paint in from bench/support/HeadlessForm.h.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace gridbench {

using cpuratio::CompareTo;
using cpuratio::Record;
using cpuratio::ThreadCpu;
using headlessform::MakeForm;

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
