// The sample's page of embedded controls. Writes:
//   qxdbgrid-controls.png      a data-aware edit on the current CITY cell and
//                              a spin edit named for AMOUNT ("T": painted
//                              into every row), the grid focused;
//   qxdbgrid-controls-rtl.png  the same grid right to left, the edit on the
//                              mirrored cell.
#include <iostream>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

namespace {

TForm* ControlsScene(bool RightToLeft) {
  static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
  auto* f = TForm::CreateNew<TForm>(Application);
  f->SetCaption(u"內嵌控制項");
  f->SetClientWidth(560);
  f->SetClientHeight(260);
  auto* source = new TDataSource(f);
  auto* cds = new TClientDataSet(f);
  cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 30);
  cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
  cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftInteger, 0);
  cds->CreateDataSet();
  for (Integer i = 0; i < 10; ++i)
    cds->AppendRecord({Variant(u"C" + IntToStr(1001 + i)), Variant(u"客戶貿易" + IntToStr(i + 1)),
                       Variant(String(kCities[i % 4])), Variant(100 * (i + 1))});
  const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市", u"數量"};
  for (Integer i = 0; i < 4; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
  cds->First();
  source->SetDataSet(cds);

  auto* edit = new TqxDBEdit(f);
  edit->SetName(u"edCity");
  edit->SetParent(f);
  auto* spin = new TqxDBSpinEdit(f);
  spin->SetName(u"seAmount");
  spin->SetParent(f);
  auto* g = new TqxDBGrid(f);
  g->SetParent(f);
  g->SetAlign(TAlign::alClient);
  g->SetDataSource(source);
  if (RightToLeft) g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->ControlType()->Add(u"CITY;CustomEdit;edCity");
  g->ControlType()->Add(u"AMOUNT;CustomEdit;seAmount;T");
  // A grid made in code is never loaded, so it does not bind the controls
  // its lines name until their cells are entered; bound here, the spin
  // edit paints each record's amount into its row at once.
  edit->SetDataSource(source);
  edit->SetDataField(u"CITY");
  spin->SetDataSource(source);
  spin->SetDataField(u"AMOUNT");
  f->Show();
  g->RefreshDisplay();
  g->SetFocus();
  cds->SetRecNo(3);
  g->SetActiveField(u"CITY");
  Application->ProcessMessages();
  return f;
}

bool Write(TForm* Form, const std::string& FileName) {
  const bool ok = gridssample::WritePicture(Form, FileName);
  if (ok) std::cout << "wrote " << FileName << "\n";
  else std::cerr << "qxdbgrid-cells-sample: could not write " << FileName << "\n";
  return ok;
}

}  // namespace

bool WriteControlPictures(const std::string& Folder) {
  bool ok = true;
  for (bool rtl : {false, true}) {
    TForm* f = ControlsScene(rtl);
    ok = Write(f, Folder + (rtl ? "/qxdbgrid-controls-rtl.png" : "/qxdbgrid-controls.png")) && ok;
    f->Free();
  }
  return ok;
}
