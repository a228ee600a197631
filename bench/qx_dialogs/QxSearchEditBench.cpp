// The incremental search edit's one search per pause: the timer's tick after
// a five-letter prefix was typed, on the customer set (bench/support/
// QxGridSets.h) sorted by its CODE field, from the first record to one near
// the end. Against the data set's own Locate with a partial key on the same
// field, in the same run, alternately:
//   - through Locate (UseLocateMethodForSearch on) at 10^4 and 10^5
//     records;
//   - through qxFindValue (UseLocateMethodForSearch off) at 10^5.
// Counters as Alternately.h gives them; "found" is 1 when both sides ended
// on the same record.
#include "bench/support/QxGridSets.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

using namespace qxgridsets;
using namespace qxdialogsbench;

void SearchTick(benchmark::State& state, bool UseLocate) {
  const int records = static_cast<int>(state.range(0));
  TClientDataSet* cds = SetOf(records);
  cds->SetIndexFieldNames(u"CODE");
  auto* source = new TDataSource(Holder());
  source->SetDataSet(cds);
  auto* edit = new TqxIncrementalSearch(Holder());
  edit->SetDataSource(source);
  edit->SetSearchField(u"CODE");
  qxGlobalIntl->SetUseLocateMethodForSearch(UseLocate);
  cds->Last();
  const String prefix = cds->FieldByName(u"CODE")->AsString().substr(0, 5);
  String oursAt, refAt;
  Alternately(
      state,
      [&] {
        cds->First();
        edit->Clear();
        edit->SetText(prefix);
        edit->DelayTimer()->SetEnabled(true);
        edit->OnEditTimerEvent(nullptr);
        oursAt = cds->FieldByName(u"CODE")->AsString();
      },
      [&] {
        cds->First();
        cds->Locate(u"CODE", Variant(prefix), {TLocateOption::loCaseInsensitive, TLocateOption::loPartialKey});
        refAt = cds->FieldByName(u"CODE")->AsString();
      });
  qxGlobalIntl->SetUseLocateMethodForSearch(true);
  delete edit;
  delete source;
  cds->SetIndexFieldNames(String());
  state.counters["found"] = oursAt == refAt && oursAt.starts_with(prefix) ? 1 : 0;
  if (oursAt != refAt) state.SkipWithError("the two sides ended on different records");
}

void SearchByLocate(benchmark::State& state) { SearchTick(state, true); }
void SearchByFindValue(benchmark::State& state) { SearchTick(state, false); }

}  // namespace

BENCHMARK(SearchByLocate)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(SearchByFindValue)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
