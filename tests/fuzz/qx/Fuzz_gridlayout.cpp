// The data-aware grid's stored column layout read back through
// LoadFromIniFile: the input is a selector byte (INI file or registry hive,
// the delimiter, UseTFields, CheckNewFields), then the whole store file as
// stored (INI text, or the hive's text). Only the stores' own errors
// (EIniFileException, ERegistryException for a value that is not text) may
// escape, and then the layout is untouched. Loading never changes the file.
// A load that warns keeps the previous layout (an empty one under
// UseTFields); a load that does not warn leaves only lines whose width is
// an integer, so the layout passes after it never raise.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

std::string Bytes(const String& File) {
  std::ifstream in(StringToUtf8(File), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<String> Lines(TStrings* List) {
  std::vector<String> out;
  for (Integer i = 0; i < List->Count(); ++i) out.push_back(List->Strings(i));
  return out;
}

// Warnings are message boxes, which the headless back end answers at once
// and logs.
std::size_t DialogsShown() { return ui::HeadlessBackend()->DialogLog().size(); }

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TForm* form = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
    SetUserConfigFolder(FuzzFolder());
    auto* f = new TForm(Application, 0);
    f->SetName(u"Form1");
    auto* cds = new TClientDataSet(f);
    cds->FieldDefs()->Add(u"CUSTNO", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 30);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"1001"), Variant(u"林小姐"), Variant(u"臺北")});
    auto* source = new TDataSource(f);
    source->SetName(u"Source1");
    source->SetDataSet(cds);
    return f;
  }();
  ui::HeadlessBackend()->Reset();
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  const bool registry = pick & 1;
  static const char16_t* const kDelimiters[] = {u";;", u";", u"|", u"=="};
  const String delimiter = kDelimiters[(pick >> 1) & 3];
  const bool useTFields = pick & 8;
  const bool checkNewFields = pick & 16;
  const std::string_view text = in.Rest();

  String file;
  if (registry) {
    file = FuzzFile(u"registry-hkcu.ini", text);
    ReloadRegistryHives();
  } else {
    file = FuzzFile(u"layout.ini", text);
  }

  auto* source = static_cast<TDataSource*>(form->FindComponent(u"Source1"));
  TFreePtr<TqxDBGrid> grid(new TqxDBGrid(form));
  TqxDBGrid* g = grid.get();
  g->SetName(u"Grid1");
  g->SetParent(form);
  g->SetUseTFields(useTFields);
  g->SetDataSource(source);
  TqxIniAttributes* a = g->IniAttributes();
  a->SetSectionName(u"Form1Grid1");
  a->SetSaveToRegistry(registry);
  a->SetFileName(registry ? String(u"Software\\Ferrowick\\Layouts") : String(u"layout.ini"));
  a->SetDelimiter(delimiter);
  a->SetCheckNewFields(checkNewFields);
  if (!useTFields) {
    g->Selected()->Add(u"CUSTNO\t8\t客戶編號\tF");
    g->Selected()->Add(u"NAME\t20\t客戶名稱\tT\t地址");
  }
  const std::vector<String> before = Lines(g->Selected());
  const std::size_t shown = DialogsShown();
  try {
    g->LoadFromIniFile();
  } catch (EIniFileException&) {
    if (Lines(g->Selected()) != before) FuzzFail("a store error changed the layout");
    return;
  } catch (ERegistryException&) {
    if (Lines(g->Selected()) != before) FuzzFail("a store error changed the layout");
    return;
  }
  if (Bytes(file) != text) FuzzFail("loading changed the store");
  const std::vector<String> after = Lines(g->Selected());
  if (DialogsShown() != shown) {
    if (DialogsShown() != shown + 1) FuzzFail("more than one warning for one load");
    if (useTFields ? !after.empty() : after != before) FuzzFail("a refused load changed the layout");
    return;
  }
  for (const String& line : after) {
    const std::size_t tab = line.find(u'\t');
    if (tab == String::npos) FuzzFail("a loaded line without a width");
    const std::size_t end = line.find(u'\t', tab + 1);
    Integer width = 0;
    if (!TryStrToInt(line.substr(tab + 1, end == String::npos ? String::npos : end - tab - 1), width))
      FuzzFail("a loaded line whose width is not an integer");
  }
  // The layout passes after a load.
  g->RedrawGrid();
  g->ApplySelected();
}
