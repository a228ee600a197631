// The lookup form of a search dialog on 10^3 and 10^5 records: Execute
// until the form is shown and painted and its modal loop is idle, then
// closed, against a plain form with a TqxDBGrid on the same data set, as
// large as the lookup form made its grid (it fits the grid to its columns,
// within the screen), made, shown, painted and freed, alternately, after
// one untimed round of each. Aim: at most 1.5 times the reference, and flat in
// the record count. Counters as Alternately.h gives them.
#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/dialogs/qxidlg.h"
#include "source/windows/edits/QxEdits.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

using qxdialogsbench::Alternately;

// The size the lookup form gave its grid, read as it closes.
struct GridSize : TObject {
  TRect Bounds{8, 84, 337, 293};
  void Closing(TqxLookupDlg* Dialog) { Bounds = Dialog->qxDBGrid1->BoundsRect(); }
};

void LookupDialog(benchmark::State& state) {
  static bool edits = (InitializeQxEdits(), true);
  (void)edits;
  TClientDataSet* cds = qxgridsets::SetOf(static_cast<int>(state.range(0)));
  TForm* holder = qxgridsets::Holder();
  auto* dialog = new TqxSearchDialog(holder);
  dialog->SetSearchTable(cds);
  GridSize size;
  dialog->OnCloseDialog = TqxOnInitDialogEvent(&size, &GridSize::Closing);
  // The form closes once its loop has nothing left to do: shown and painted.
  auto closeWhenIdle = [] {
    ui::HeadlessBackend()->WhenIdle(nullptr, [] {
      if (TForm* f = Screen->ActiveForm()) f->SetModalResult(mrCancel);
    });
  };
  Alternately(
      state,
      [&] {
        closeWhenIdle();
        dialog->Execute();
      },
      [&] {
        TForm* f = TForm::CreateNew<TForm>(Application);
        f->SetClientWidth(size.Bounds.Right + 8);
        f->SetClientHeight(size.Bounds.Bottom + 50);
        auto* source = new TDataSource(f);
        auto* grid = new TqxDBGrid(f);
        grid->SetBoundsRect(size.Bounds);
        grid->SetParent(f);
        grid->SetDataSource(source);
        source->SetDataSet(cds);
        f->Show();
        Application->ProcessMessages();
        source->SetDataSet(nullptr);
        delete f;
      });
  delete dialog;
  state.counters["records"] = static_cast<double>(cds->RecordCount());
  state.counters["grid_w"] = size.Bounds.Width();
}

}  // namespace

BENCHMARK(LookupDialog)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
