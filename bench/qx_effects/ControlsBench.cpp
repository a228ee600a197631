// Paint of one screen of the data-aware grid (1024 x 768, about 40 rows by
// 10 columns, focused) with a data-aware edit named for the NAME column
// and painting into every row ("T"), against the same paint with NAME as
// text, in turns ("ratio"; aim 2x). The edit sits on the current cell; the
// other rows get its painted copy.
#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

struct ControlScreen {
  TForm* Form;
  TqxDBGrid* Grid;
  TqxDBEdit* Edit;
};

ControlScreen& Shown() {
  static ControlScreen s = [] {
    qxgridsets::Holder();
    TForm* f = headlessform::MakeForm(qxgridsets::kWidth, qxgridsets::kHeight);
    auto* source = new TDataSource(f);
    source->SetDataSet(qxgridsets::SetOf(1000));
    auto* edit = new TqxDBEdit(f);
    edit->SetName(u"edName");
    edit->SetParent(f);
    auto* g = new TqxDBGrid(f);
    g->SetParent(f);
    g->SetBounds(0, 0, qxgridsets::kWidth, qxgridsets::kHeight);
    g->SetDataSource(source);
    Application->ProcessMessages();
    g->SetFocus();
    return ControlScreen{f, g, edit};
  }();
  return s;
}

// Sets NAME's column to the edit (Control) or to text, untimed.
void UseEdit(ControlScreen& s, bool Control) {
  s.Grid->ControlType()->Clear();
  if (Control) s.Grid->ControlType()->Add(u"NAME;CustomEdit;edName;T");
  s.Grid->RefreshDisplay();
  s.Grid->SetActiveField(u"NAME");
  Application->ProcessMessages();
}

void Paint(ControlScreen& s) {
  s.Grid->Invalidate();
  s.Grid->Update();
}

void BM_ScreenPaint(benchmark::State& state) {
  ControlScreen& s = Shown();
  cpuratio::CompareAlternatelyFrom(
      state, [&] { UseEdit(s, true); }, [&] { Paint(s); }, [&] { UseEdit(s, false); }, [&] { Paint(s); });
}

}  // namespace

BENCHMARK(BM_ScreenPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
