// Shared by the grid benchmarks: the reference drawing of a grid's visible
// cells straight through Cairo and Pango (bench/support/RawGridPainter.h).
// Times, the "ratio" counter and second ratios come from
// bench/support/CpuRatios.h, the headless form to paint in from
// bench/support/HeadlessForm.h.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "bench/support/RawGridPainter.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace gridbench {

using cpuratio::CompareTo;
using cpuratio::Record;
using cpuratio::ThreadCpu;
using headlessform::MakeForm;

using rawgrid::RawPainter;
using rawgrid::Scene;
using rawgrid::SceneCell;
using rawgrid::SceneOf;

}  // namespace gridbench
