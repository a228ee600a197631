// The main window's class, its unit start, creation and show, the listing
// and the row colours. The export and the printing have units of their own
// (FrmFerrowickExport.cpp, FrmFerrowickPrint.cpp).
#include "app/FrmFerrowick.h"

#include <array>
#include <set>

#include "app/FrmFerrowickFields.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "ferrowick_appLayouts.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/FileUtils.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TFormFerrowick* FormFerrowick = nullptr;

namespace {

void PublishFormFerrowick(TClassInfo& ci) {
  TClassBuilder<TFormFerrowick> b(ci);
  using F = TFormFerrowick;
  b.Field(u"Panel1", &F::Panel1);
  b.Field(u"SpeedButton1", &F::SpeedButton1);
  b.Field(u"SpeedButton2", &F::SpeedButton2);
  b.Field(u"SpeedButton3", &F::SpeedButton3);
  b.Field(u"SpeedButton7", &F::SpeedButton7);
  b.Field(u"Panel2", &F::Panel2);
  b.Field(u"DBGrid1", &F::DBGrid1);
  b.Field(u"Memo1", &F::Memo1);
  b.Field(u"VynStringGrid1", &F::VynStringGrid1);
  b.Field(u"Panel4", &F::Panel4);
  b.Field(u"SpeedButton4", &F::SpeedButton4);
  b.Field(u"SpeedButton6", &F::SpeedButton6);
  b.Field(u"SpeedButton5", &F::SpeedButton5);
  b.Field(u"Shape1", &F::Shape1);
  b.Field(u"Label1", &F::Label1);
  b.Field(u"Shape2", &F::Shape2);
  b.Field(u"Label2", &F::Label2);
  b.Field(u"ProgressBar1", &F::ProgressBar1);
  b.Field(u"CheckBox1", &F::CheckBox1);
  b.Field(u"PopupMenu1", &F::PopupMenu1);
  b.Field(u"N4", &F::N4);
  b.Field(u"N1", &F::N1);
  b.Field(u"N2", &F::N2);
  b.Field(u"N5", &F::N5);
  b.Field(u"N3", &F::N3);
  b.Field(u"SQLData", &F::SQLData);
  b.Field(u"dspData", &F::dspData);
  b.Field(u"CDS_DataMaster", &F::CDS_DataMaster);
  b.Field(u"DataSource1", &F::DataSource1);
  b.Field(u"DS_Search", &F::DS_Search);
  b.Field(u"SQLQuery1", &F::SQLQuery1);
  b.Field(u"SQLQuery2", &F::SQLQuery2);
  b.Field(u"CDS", &F::CDS);
  b.Field(u"CDS_DataFill", &F::CDS_DataFill);
  b.Method(u"FormCreate", &F::FormCreate);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"SpeedButton1Click", &F::SpeedButton1Click);
  b.Method(u"SpeedButton2Click", &F::SpeedButton2Click);
  b.Method(u"SpeedButton3Click", &F::SpeedButton3Click);
  b.Method(u"SpeedButton4Click", &F::SpeedButton4Click);
  b.Method(u"SpeedButton5Click", &F::SpeedButton5Click);
  b.Method(u"SpeedButton6Click", &F::SpeedButton6Click);
  b.Method(u"SpeedButton7MouseUp", &F::SpeedButton7MouseUp);
  b.Method(u"N1Click", &F::N1Click);
  b.Method(u"N2Click", &F::N2Click);
  b.Method(u"N3Click", &F::N3Click);
  b.Method(u"N4Click", &F::N4Click);
  b.Method(u"N5Click", &F::N5Click);
  b.Method(u"DBGrid1DrawColumnCell", &F::DBGrid1DrawColumnCell);
}

}  // namespace

namespace ferrowick_window {

bool IsAuditField(const String& LowerName) {
  static const std::set<String> audit{u"chg_datetime", u"chg_user", u"chg_host", u"cr_datetime",
                                      u"cr_user",      u"cr_host",  u"wuid"};
  return audit.count(LowerName) > 0;
}

TCompanyValues CompanyValues() {
  static constexpr std::array<const Char*, 6> params{u"corp_title", u"corp_addr",  u"corp_tel",
                                                     u"corp_fax",   u"corp_email", u"corp_idno"};
  TCompanyValues v;
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = SimpleDataMod->LoadParam(params[i]);
  return v;
}

void SetCompanyFields(TClientDataSet* Header, const TCompanyValues& Values) {
  for (std::size_t i = 0; i < Values.size(); ++i) Header->FieldByName(kCompanyFields[i])->SetAsString(Values[i]);
}

}  // namespace ferrowick_window

using namespace ferrowick_window;

IMPLEMENT_CLASS_WITH(TFormFerrowick, TForm, PublishFormFerrowick)
IMPLEMENT_CLASS(EDLLLoadError, Exception)

void RegisterFormFerrowickUnit() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterSimpleDataModUnit();
  RegisterUiClasses();
  RegisterDBClasses();
  RegisterDBControlClasses();
  RegisterVynGridClasses();
  RegisterClass(TFormFerrowick::StaticClass());
  RegisterLayouts_ferrowick_app();
  RegisterFormSearchDataUnit();
}

TFormFerrowick::TFormFerrowick(TComponent* AOwner) : TForm(AOwner) {}

TFormFerrowick::~TFormFerrowick() {
  if (FormFerrowick == this) FormFerrowick = nullptr;
}

// ---- Creation and show ----------------------------------------------------------------------------

void TFormFerrowick::FormCreate(TObject* Sender) {
  (void)Sender;
  if (FileExists(ProgramFolder() + u"dravik.txt")) CheckBox1->SetCheckedProp(true);
  CDS->Close();
  if (CDS->FieldCount() > 0) return;
  CDS->FieldDefs()->Clear();
  for (const Char* name : kCompanyFields) CDS->FieldDefs()->Add(name, TFieldType::ftString, 50);
  for (Integer i = 1; i <= 12; ++i) CDS->FieldDefs()->Add(u"SField_" + IntToStr(i), TFieldType::ftString, 50);
  for (Integer i = 1; i <= 12; ++i) CDS->FieldDefs()->Add(u"DField_" + IntToStr(i), TFieldType::ftFloat);
  CDS->CreateDataSet();
}

void TFormFerrowick::FormShow(TObject* Sender) {
  (void)Sender;
  if (!CheckBox1->Checked()) {
    ShowBeforeListing();
    SpeedButton1Click(SpeedButton1);
  }
  const TCompanyValues company = CompanyValues();
  CDS->Append();
  SetCompanyFields(CDS, company);
  CDS->Post();
}

// The show handler runs before the window is on the screen, and its first
// listing connects and brings the database up to date, which can take many
// seconds: the window is put on the screen first, where it is placed, and
// painted, so that the operator sees it (its buttons, captions and an empty
// list, under the hourglass) instead of an empty frame. The window manager
// maps it a moment after it is shown, and the listing would keep the loop
// that draws it busy: the listing waits (a little) for it.
void TFormFerrowick::ShowBeforeListing() {
  // A bound for a window manager under load.
  constexpr UINT kOnScreenWaitMs = 2000;
  if (!HandleAllocated() || IsWindowVisible(Handle())) return;
  DoPosition();
  ShowWindow(Handle(), SW_SHOWNORMAL);
  Application->ProcessMessages();
  WaitUntilOnScreen(Handle(), kOnScreenWaitMs);
  // Where the window manager put it, and what that changed, painted too.
  Application->ProcessMessages();
}

// ---- Listing ----------------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton1Click(TObject* Sender) {
  (void)Sender;
  // The first listing connects and brings the database up to date, which
  // can take many seconds.
  TBusyCursor busy;
  CDS_DataMaster->Close();
  CDS_DataMaster->SetCommandText(u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  CDS_DataMaster->Open();
  TDBGridColumns* columns = DBGrid1->Columns();
  for (Integer i = 0; i < columns->Count(); ++i) {
    TColumn* column = columns->Items(i);
    if (IsAuditField(LowerCase(column->FieldName()))) {
      column->SetVisible(false);
      continue;
    }
    column->SetVisible(true);
    const Integer width = CDS_DataMaster->Fields()->Fields(i)->DisplayWidth();
    if (width > 40) column->SetWidth(width);
  }
}

// ---- Row colours --------------------------------------------------------------------------------------

void TFormFerrowick::DBGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column,
                                           TGridDrawState State) {
  (void)Sender;
  const String mark = CDS_DataMaster->FieldByName(u"CHG_USER")->AsString();
  TCanvas* canvas = DBGrid1->Canvas();
  canvas->Font()->SetColor(mark == u"*" ? clRed : mark == u"#" ? clFuchsia : clBlack);
  if (State.Contains(TGridDrawStateItem::gdSelected)) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clWhite);
  }
  DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

