// The library's data-aware edit against the platform's own controls, each
// case beside its reference in the same run (processor time, alternately,
// bench/support/CpuRatios.h):
//   - typing a 30-character telephone-like text through WM_CHAR into a
//     bound TqxDBEdit with a picture and a regular-expression mask, against
//     the same keys into a TMaskEdit with the equivalent EditMask; "ratio"
//     is per text, so per key as well (aim: at most 3);
//   - painting 100 unfocused, right-aligned, framed numeric edits (the
//     edit paints itself) against 100 edits of the same text that the
//     window paints, as it paints a focused edit (aim: at most 1.5);
//   - a history list's Save then Load to an INI file, 10^2 and 10^4
//     entries, against a TMemIniFile writing and reading the same keys
//     (aim: at most 1.3; "per_entry" compares the cost of an entry at 10^4
//     with one at 10^2, aim at most 1.2).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Mask.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/foundation/qxhistorylist.h"
#include "tests/support/TempFolder.h"

namespace {

void Start() {
  static const bool started = [] {
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
    InitializeQxIntl();
    return true;
  }();
  (void)started;
}

// ---- Typing ---------------------------------------------------------------------------------

// 24 digits; the picture and the edit mask put the dashes in between.
const char16_t kDigits[] = u"021234567890123456789012";
const char16_t kPicture[] = u"###-###-####-###-###-####-####";
const char16_t kEditMask[] = u"000-000-0000-000-000-0000-0000;1;_";
const char16_t kExpression[] = u"[0-9-]*";

void TypeDigits(HWND h) {
  for (const char16_t* c = kDigits; *c; ++c) SendMessageW(h, WM_CHAR, *c, 0);
}

void BM_TypeTelephone(benchmark::State& state) {
  Start();
  TForm* form = headlessform::MakeForm(400, 120);
  auto* ds = new TClientDataSet(form);
  ds->FieldDefs()->Add(u"PHONE", TFieldType::ftString, 40);
  ds->CreateDataSet();
  ds->AppendRecord({Variant(String())});
  auto* source = new TDataSource(form);
  source->SetDataSet(ds);
  auto* ours = new TqxDBEdit(form);
  ours->SetParent(form);
  ours->SetBounds(10, 10, 300, 22);
  ours->SetDataSource(source);
  ours->SetDataField(u"PHONE");
  ours->Picture()->SetPictureMask(kPicture);
  ours->Picture()->SetAutoFill(true);
  ours->RegexMask()->SetMask(kExpression);
  auto* ref = new TMaskEdit(form);
  ref->SetParent(form);
  ref->SetBounds(10, 50, 300, 22);
  ref->SetEditMask(kEditMask);
  ours->SetFocus();
  Application->ProcessMessages();
  bool typed = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        ds->Cancel();
        ours->SetText(String());
        TypeDigits(ours->Handle());
        typed = typed && ours->Text().size() == 30;
      },
      [&] {
        ref->SetText(String());
        ref->SetSelStart(0);
        TypeDigits(ref->Handle());
      });
  if (!typed) state.SkipWithError("the picture did not take the 24 digits");
  state.counters["keys"] = 24;
  form->Free();
}

// ---- Unfocused self-paint -------------------------------------------------------------------

// 100 edits on one form: right-aligned numbers with a frame, which paint
// themselves while unfocused, against the same text in left-aligned
// edits without a frame, which the window paints as it paints a focused one.
std::vector<TqxDBEdit*> Edits(TForm* form, TDataSource* source, const String& field, bool framed) {
  std::vector<TqxDBEdit*> edits;
  for (int i = 0; i < 100; ++i) {
    auto* e = new TqxDBEdit(form);
    e->SetParent(form);
    e->SetBounds(10 + (i % 5) * 190, 10 + (i / 5) * 28, 180, 24);
    e->SetDataSource(source);
    e->SetDataField(field);
    e->Frame()->SetEnabled(framed);
    edits.push_back(e);
  }
  return edits;
}

void PaintAll(const std::vector<TqxDBEdit*>& edits) {
  for (TqxDBEdit* e : edits) e->Invalidate();
  for (TqxDBEdit* e : edits) e->Update();
}

void BM_PaintUnfocusedNumbers(benchmark::State& state) {
  Start();
  TForm* numbers = headlessform::MakeForm(1000, 600);
  TForm* texts = headlessform::MakeForm(1000, 600);
  auto* ds = new TClientDataSet(numbers);
  ds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  ds->FieldDefs()->Add(u"TEXT", TFieldType::ftString, 20);
  ds->CreateDataSet();
  ds->AppendRecord({Variant(1234567.89), Variant(String(u"1,234,567.89"))});
  static_cast<TFloatField*>(ds->Fields()->Fields(0))->SetDisplayFormat(u"#,##0.00");
  auto* source = new TDataSource(numbers);
  source->SetDataSet(ds);
  const std::vector<TqxDBEdit*> ours = Edits(numbers, source, u"AMOUNT", true);
  const std::vector<TqxDBEdit*> ref = Edits(texts, source, u"TEXT", false);
  Application->ProcessMessages();
  cpuratio::CompareAlternately(
      state, [&] { PaintAll(ours); }, [&] { PaintAll(ref); });
  state.counters["edits"] = 100;
  texts->Free();
  numbers->Free();
}

// ---- History save and load ------------------------------------------------------------------

testsupport::TempFolder& Folder() {
  static testsupport::TempFolder dir("ferrowick-bench-qx-edits");
  return dir;
}

void BM_HistorySaveLoad(benchmark::State& state) {
  Start();
  const int n = static_cast<int>(state.range(0));
  const String ours = Utf8ToString(Folder().File("history-" + std::to_string(n) + ".ini"));
  const String ref = Utf8ToString(Folder().File("reference-" + std::to_string(n) + ".ini"));
  std::vector<String> entries;
  for (int i = 0; i < n; ++i) entries.push_back(u"客戶查詢 " + IntToStr(i));
  TqxHistoryList history;
  history.SetSection(u"Search");
  history.SetFileName(ours);
  for (const String& e : entries) history.List()->Add(e);
  auto sync = std::make_unique<TStringList>();
  bool same = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        history.Save();
        sync->Clear();
        history.Load(sync.get());
        same = same && history.List()->Count() == n;
      },
      [&] {
        {
          TMemIniFile ini(ref);
          ini.EraseSection(u"Search");
          for (int i = 0; i < n; ++i) ini.WriteString(u"Search", IntToStr(i), entries[static_cast<size_t>(i)]);
          ini.UpdateFile();
        }
        TMemIniFile ini(ref);
        auto keys = std::make_unique<TStringList>();
        ini.ReadSection(u"Search", keys.get());
        auto values = std::make_unique<TStringList>();
        for (Integer i = 0; i < keys->Count(); ++i) values->Add(ini.ReadString(u"Search", keys->Strings(i), u""));
      });
  if (!same) state.SkipWithError("the history did not read back its entries");
  state.counters["entries"] = n;
  // An entry's cost at this size against one at 10^2 (that case runs first).
  static std::map<int, double> perEntry;
  perEntry[n] = state.counters["ours_ms"] / n;
  if (n != 100 && perEntry.count(100) && perEntry[100] > 0) state.counters["per_entry"] = perEntry[n] / perEntry[100];
}

}  // namespace

BENCHMARK(BM_TypeTelephone)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintUnfocusedNumbers)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySaveLoad)->Arg(100)->Arg(10000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
