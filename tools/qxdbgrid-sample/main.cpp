// Writes, into the folder given (default "."):
//   qxdbgrid-search.png  the grid as the search dialog sets it: read-only,
//                        rows selected as wholes, several selected, title
//                        buttons, word wrap, a stretched background picture
//                        blended into the cells and the alternating colour;
//   qxdbgrid-groups.png  a grid with two column groups on two title lines,
//                        runs of one city marked by the grouping line, a
//                        footer with values in sunken cells, themed titles.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tools/grids-sample/GridsSample.h"

namespace {

using QO = TqxDBGridOption;

// Customers sorted by city, so that the cities form runs.
TClientDataSet* Customers(TComponent* Owner, TDataSource* Source) {
  // Twenty-four customers. city = i / 6 gives each city a run of six rows, while the name prefix
  // cycles with i % 6.
  static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
  static const char16_t* const kNames[] = {u"大同", u"光華", u"永和", u"信義", u"中正", u"建國"};
  auto* cds = new TClientDataSet(Owner);
  cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 30);
  cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
  cds->FieldDefs()->Add(u"PHONE", TFieldType::ftString, 14);
  cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  cds->CreateDataSet();
  for (Integer i = 0; i < 24; ++i) {
    const Integer city = i / 6;
    // For example, i = 0 gives C1001, phone 02-23456000 and amount 1250.5. i = 23 gives C1024,
    // phone 02-23456851 and amount 30012.
    cds->AppendRecord({Variant(u"C" + IntToStr(1001 + i)),
                       Variant(String(kNames[i % 6]) + u"貿易股份有限公司" + IntToStr(i + 1)),
                       Variant(String(kCities[city])), Variant(u"02-2" + IntToStr(3456000 + i * 37)),
                       Variant(1250.5 * (i + 1))});
  }
  const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市", u"電話", u"金額"};
  for (Integer i = 0; i < 5; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
  // The display format is set only if AMOUNT really is a TFloatField; DynCast returns null
  // otherwise.
  if (auto* f = DynCast<TFloatField>(cds->FieldByName(u"AMOUNT"))) f->SetDisplayFormat(u"#,##0.00");
  cds->First();
  // The set is attached only after it is filled and on its first record.
  Source->SetDataSet(cds);
  return cds;
}

// A picture of soft diagonal bands for the background.
TPicture* Bands() {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(120, 60);
  for (Integer y = 0; y < 60; ++y)
    for (Integer x = 0; x < 120; ++x) {
      // Diagonal bands 15 pixels wide cycling through three colours. For example, x = 20, y = 10
      // gives (30 / 15) % 3 = 2, the third colour.
      const Integer band = ((x + y) / 15) % 3;
      const TColor c = band == 0 ? TColor(0xE8D8C0) : band == 1 ? TColor(0xD0E8F0) : TColor(0xE0F0D8);
      bmp->Canvas()->SetPixels(x, y, c);
    }
  // The caller owns the returned picture. The bitmap is assigned to it before the unique_ptr frees
  // the bitmap at return.
  auto* p = Create<TPicture>();
  p->Assign(bmp.get());
  return p;
}

TForm* NewForm(const String& Caption, Integer Width, Integer Height) {
  auto* f = TForm::CreateNew<TForm>(Application);
  f->SetCaption(Caption);
  f->SetClientWidth(Width);
  f->SetClientHeight(Height);
  return f;
}

// Aligned to the client area, the grid fills the whole form.
TqxDBGrid* NewGrid(TForm* Form, TDataSource* Source) {
  auto* g = new TqxDBGrid(Form);
  g->SetParent(Form);
  g->SetAlign(TAlign::alClient);
  g->SetDataSource(Source);
  return g;
}

TForm* SearchScene() {
  TForm* f = NewForm(u"資料查詢擷取", 640, 300);
  auto* source = new TDataSource(f);
  TClientDataSet* cds = Customers(f, source);
  TqxDBGrid* g = NewGrid(f, source);
  // SetOptions replaces the whole option set with this list.
  g->SetOptions(TqxDBGridOptions{QO::dgTitles, QO::dgIndicator, QO::dgColumnResize, QO::dgColLines, QO::dgRowLines,
                                 QO::dgTabs, QO::dgRowSelect, QO::dgConfirmDelete, QO::dgCancelOnExit,
                                 QO::dgWordWrap, QO::dgMultiSelect});
  g->SetReadOnly(true);
  g->SetTitleButtons(true);
  g->PaintOptions()->SetAlternatingRowColor(TColor(0xF0F0F0));
  g->PaintOptions()->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsStretch);
  g->PaintOptions()->SetBackgroundOptions(TqxBackgroundOptions{TqxBackgroundOption::coFillDataCells,
                                                               TqxBackgroundOption::coBlendActiveRecord,
                                                               TqxBackgroundOption::coBlendAlternatingRow});
  TPicture* picture = Bands();
  g->PaintOptions()->SetBackgroundBitmap(picture);
  // SearchScene owns the picture from Bands and frees it right after passing it to the grid.
  picture->Free();
  f->Show();
  g->Columns(0)->SetDisplayWidth(8);
  g->Columns(1)->SetDisplayWidth(24);
  g->Columns(2)->SetDisplayWidth(6);
  g->SetColWidths(4, 110);
  // Records 2, 3, 6 and 9 are made current in turn and each is selected. Afterwards the cursor
  // moves to record 5, so the current row is not one of the selected ones.
  for (Integer at : {2, 3, 6, 9}) {
    cds->SetRecNo(at);
    g->SelectRecord();
  }
  cds->SetRecNo(5);
  g->SetFocus();
  return f;
}

TForm* GroupScene() {
  TForm* f = NewForm(u"客戶分區", 640, 320);
  auto* source = new TDataSource(f);
  Customers(f, source);
  TqxDBGrid* g = NewGrid(f, source);
  // Columns come from the Selected lines rather than the dataset's fields. The fifth part of a
  // line is shared by CORP_NAME and CITY, while PHONE has one of its own.
  g->SetUseTFields(false);
  f->Show();
  std::unique_ptr<TStringList> selected(new TStringList);
  for (const char16_t* line : {u"CORP_ID\t8\t客戶編號", u"CORP_NAME\t24\t名稱\tF\t客戶資料", u"CITY\t6\t城市\tF\t客戶資料",
                               u"PHONE\t12\t電話\tF\t聯絡", u"AMOUNT\t12\t金額"})
    selected->Add(line);
  g->SetSelected(selected.get());
  // Two title lines, set after the Selected lines that name the groups.
  g->SetTitleLines(2);
  g->SetGroupFieldName(u"CITY");
  g->LineColors()->SetGroupingColor(TColor(0x0000C0));
  // The footer options are added to the grid's existing options, not put in place of them.
  g->SetOptions(g->Options() + TqxDBGridOptions{QO::dgShowFooter, QO::dgFooter3DCells});
  // The footer values are fixed strings; nothing here computes them from the data.
  g->Columns(0)->SetFooterValue(u"24 筆");
  g->Columns(4)->SetFooterValue(u"390,156.00");
  return f;
}

// Success is reported on standard output and failure on standard error; the result is passed back
// either way.
bool Write(TForm* Form, const std::string& FileName) {
  const bool ok = gridssample::WritePicture(Form, FileName);
  if (ok) std::cout << "wrote " << FileName << "\n";
  else std::cerr << "qxdbgrid-sample: could not write " << FileName << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawn offscreen whatever display there is.
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();

  bool ok = true;
  TForm* search = SearchScene();
  // Write comes before ok, so the second picture is still attempted if the first one fails.
  ok = Write(search, folder + "/qxdbgrid-search.png") && ok;
  search->Free();
  // Only the group scene is drawn with a theme scheme, which is cleared again once its picture is
  // written.
  SetThemeScheme(TThemeScheme::NormalColor);
  TForm* groups = GroupScene();
  ok = Write(groups, folder + "/qxdbgrid-groups.png") && ok;
  groups->Free();
  SetThemeScheme(std::nullopt);

  FinalizeQxIntl();
  FinalizeQxDialogs();
  return ok ? 0 : 1;
}
