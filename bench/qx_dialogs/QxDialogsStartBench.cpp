// The dialogs library's start-up as every program start runs it: a stop and
// a start (FinalizeQxDialogs, InitializeQxDialogs: the registrations, the
// grid's seam and the navigator's 36 button images in one image list),
// against the same 36 bitmaps loaded from the resources into a bare 18 x 18
// image list and freed, alternately, after one untimed round of each.
// Counters as Alternately.h gives them.
#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/graphics/ImgList.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxDBNavigator.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

void DialogsStartUp(benchmark::State& state) {
  qxgridsets::Holder();
  InitializeQxDialogs();
  qxdialogsbench::Alternately(
      state,
      [] {
        FinalizeQxDialogs();
        InitializeQxDialogs();
      },
      [] {
        auto* list = new TCustomImageList(18, 18);
        qxdialogs::AddNavigatorImages(list);
        delete list;
      });
}

}  // namespace

BENCHMARK(DialogsStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
