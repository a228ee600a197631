// The record view's Execute to its first paint, vertical style, on one
// record of sixty fields of mixed types (texts, integers, amounts, dates,
// memos) with Chinese labels: the form made, laid out, shown non-modally and
// painted, then closed and freed; against a form built by hand with sixty
// TLabels and sixty TqxDBEdits on a scroll box, shown and painted, then
// freed. Alternately, after one untimed round of each; counters as
// Alternately.h gives them.
#include <chrono>

#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/ui/StdButtons.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/edits/QxEdits.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

constexpr int kFields = 60;

TDataSource* SixtyFields() {
  static TDataSource* source = [] {
    InitializeQxEdits();
    TForm* holder = qxgridsets::Holder();
    static const TFieldType kinds[] = {TFieldType::ftWideString, TFieldType::ftInteger,    TFieldType::ftFloat,
                                       TFieldType::ftDate,       TFieldType::ftWideString, TFieldType::ftMemo};
    auto* cds = new TClientDataSet(holder);
    for (int i = 0; i < kFields; ++i) {
      const TFieldType kind = kinds[i % 6];
      cds->FieldDefs()->Add(u"F" + IntToStr(i), kind, kind == TFieldType::ftWideString ? 20 + i % 3 * 10 : 0);
    }
    cds->CreateDataSet();
    cds->Append();
    for (int i = 0; i < kFields; ++i) {
      TField* f = cds->Fields()->Fields(i);
      f->SetDisplayLabel(u"欄位第" + IntToStr(i) + u"項");
      switch (i % 6) {
        case 1: f->SetAsInteger(i * 17); break;
        case 2: f->SetAsFloat(i * 1.25); break;
        case 3: f->SetAsDateTime(45000 + i); break;
        default: f->SetAsString(u"臺北市客戶資料 " + IntToStr(i)); break;
      }
    }
    cds->Post();
    auto* s = new TDataSource(holder);
    s->SetDataSet(cds);
    return s;
  }();
  return source;
}

void RecordViewFirstPaint(benchmark::State& state) {
  TDataSource* source = SixtyFields();
  auto* dialog = new TqxRecordViewDialog(qxgridsets::Holder());
  dialog->SetDataSource(source);
  dialog->Options = dialog->Options - TqxRecordViewOption::rvoModalForm;
  qxdialogsbench::Alternately(
      state,
      [&] {
        dialog->Execute();
        TqxRecordViewForm* form = dialog->Form();
        form->Update();
        Application->ProcessMessages();
        form->Free();
      },
      [&] {
        TForm* form = TForm::CreateNew<TForm>(Application);
        form->SetBounds(0, 0, 400, 700);
        auto* box = new TScrollBox(form);
        box->SetParent(form);
        box->SetAlign(TAlign::alClient);
        for (int i = 0; i < kFields; ++i) {
          auto* label = new TLabel(form);
          label->SetParent(box);
          label->SetCaption(source->DataSet()->Fields()->Fields(i)->DisplayLabel());
          label->SetBounds(5, 5 + i * 25 + 4, 80, 13);
          auto* edit = new TqxDBEdit(form);
          edit->SetParent(box);
          edit->SetBounds(90, 5 + i * 25, 200, 21);
          edit->SetDataSource(source);
          edit->SetDataField(u"F" + IntToStr(i));
        }
        form->Show();
        form->Update();
        Application->ProcessMessages();
        form->Free();
      });
  dialog->Free();
}

}  // namespace

BENCHMARK(RecordViewFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
