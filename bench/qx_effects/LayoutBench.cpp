// The data-aware grid's layout store: SaveToIniFile then LoadFromIniFile of
// a grid of 200 columns bound to a client data set of 200 fields, against
// a TMemIniFile writing the same 200 entries (one rewrite) and a new one
// reading them back, the two in turns ("ratio", processor time). The files
// live in a temporary configuration folder. A second case times the grid's
// ApplySelected alone, the layout pass that ends every load.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kColumns = 200;

struct LayoutSetup {
  testsupport::TempFolder folder{"ferrowick-layoutbench"};
  TForm* form = nullptr;
  TqxDBGrid* grid = nullptr;
  std::vector<std::pair<String, String>> entries;

  LayoutSetup() {
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
    SetUserConfigFolder(Utf8ToString(folder.Path()));
    form = headlessform::MakeForm(1024, 768);
    form->SetName(u"Form1");
    auto* cds = new TClientDataSet(form);
    for (int i = 0; i < kColumns; ++i) cds->FieldDefs()->Add(u"FIELD" + IntToStr(i), TFieldType::ftWideString, 20);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"甲")});
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    grid = new TqxDBGrid(form);
    grid->SetName(u"Grid1");
    grid->SetBounds(0, 0, 1024, 768);
    grid->SetParent(form);
    grid->SetDataSource(source);
    for (int i = 0; i < kColumns; ++i) {
      const String name = u"FIELD" + IntToStr(i), title = u"欄位" + IntToStr(i);
      grid->Selected()->Add(name + u"\t12\t" + title + (i % 7 ? u"\tF" : u"\tT\t群組"));
      entries.emplace_back(name, u"12;;" + title + (i % 7 ? u";;F" : u";;T;;群組"));
    }
    grid->IniAttributes()->SetFileName(u"layout.ini");
    grid->IniAttributes()->SetSectionName(u"Form1Grid1");
    Application->ProcessMessages();
  }
};

LayoutSetup& Setup() {
  static LayoutSetup s;
  return s;
}

// What a TMemIniFile does for the same layout: the section erased, the
// 200 entries written and the file rewritten once, then a new one reading
// the section back.
void MemIniRoundTrip(const LayoutSetup& s) {
  const String file = u"reference.ini";
  {
    TMemIniFile ini(file);
    ini.EraseSection(u"Form1Grid1");
    for (const auto& [name, value] : s.entries) ini.WriteString(u"Form1Grid1", name, value);
    ini.UpdateFile();
  }
  TMemIniFile ini(file);
  TStringList lines;
  ini.ReadSectionValues(u"Form1Grid1", &lines);
  benchmark::DoNotOptimize(lines.Count());
}

// Ours and the reference in turns (CompareAlternately's "ratio").
void BM_GridLayoutRoundTrip(benchmark::State& state) {
  LayoutSetup& s = Setup();
  cpuratio::CompareAlternately(
      state,
      [&s] {
        s.grid->SaveToIniFile();
        s.grid->LoadFromIniFile();
      },
      [&s] { MemIniRoundTrip(s); });
  if (s.grid->Selected()->Count() != kColumns) state.SkipWithError("the layout did not come back whole");
}

// What the load's last step costs alone: the grid laying out the 200
// columns again from Selected ("ratio" against the same reference, in
// turns), so the store's own share is the round trip less this.
void BM_GridApplySelected(benchmark::State& state) {
  LayoutSetup& s = Setup();
  cpuratio::CompareAlternately(
      state, [&s] { s.grid->ApplySelected(); }, [&s] { MemIniRoundTrip(s); });
}

}  // namespace

BENCHMARK(BM_GridLayoutRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridApplySelected)->UseManualTime()->Unit(benchmark::kMicrosecond);
