#include "app/FrmFerrowick.h"

#include <array>
#include <memory>
#include <set>

#include "app/FrmSimpleDataMod.h"
#include "ferrowick_appLayouts.h"
#include "platform/automation/Automation.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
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
  b.Method(u"SpeedButton3Click", &F::SpeedButton3Click);
  b.Method(u"SpeedButton7MouseUp", &F::SpeedButton7MouseUp);
  b.Method(u"N1Click", &F::N1Click);
  b.Method(u"N2Click", &F::N2Click);
  b.Method(u"N3Click", &F::N3Click);
  b.Method(u"N4Click", &F::N4Click);
  b.Method(u"N5Click", &F::N5Click);
  b.Method(u"DBGrid1DrawColumnCell", &F::DBGrid1DrawColumnCell);
}

// The audit fields: hidden in the list, left out of the export's records.
const std::set<String> kAuditFields{u"chg_datetime", u"chg_user", u"chg_host", u"cr_datetime",
                                    u"cr_user",      u"cr_host",  u"wuid"};

// The print header's company fields and the parameters they are read from,
// in the same order.
const std::array<const Char*, 6> kCompanyFields{u"CORP_TITLE", u"CORP_ADDR",  u"CORP_TEL",
                                                u"CORP_FAX",   u"CORP_EMAIL", u"CORP_IDNO"};
const std::array<const Char*, 6> kCompanyParams{u"corp_title", u"corp_addr",  u"corp_tel",
                                                u"corp_fax",   u"corp_email", u"corp_idno"};

// Reads all six before anything is written, so that a failing read (the
// database cannot be reached) leaves the print header as it was.
std::array<String, 6> CompanyValues() {
  std::array<String, 6> v;
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = SimpleDataMod->LoadParam(kCompanyParams[i]);
  return v;
}

void SetCompanyFields(TClientDataSet* Header, const std::array<String, 6>& Values) {
  for (std::size_t i = 0; i < Values.size(); ++i) Header->FieldByName(kCompanyFields[i])->SetAsString(Values[i]);
}

// The export's fields whose values get U+007F in front, so that the
// spreadsheet keeps codes such as 00123 as text.
const std::set<String> kCodeFields{u"corp_id", u"parant_corp", u"class_id"};

// A value as one cell of a tab-separated line: a TAB inside it becomes a
// blank and a line break a lone LF, which the paste keeps inside its cell,
// so that no value shifts its row's cells or splits the row.
String ExportCell(const String& Value) {
  String cell;
  cell.reserve(Value.size());
  for (std::size_t i = 0; i < Value.size(); ++i) {
    const Char c = Value[i];
    if (c == u'\t') {
      cell += u' ';
    } else if (c == u'\r') {
      cell += u'\n';
      if (i + 1 < Value.size() && Value[i + 1] == u'\n') ++i;
    } else {
      cell += c;
    }
  }
  return cell;
}

// What an export changes on the window, put back on every path: the
// screen cursor, the list's controls and the hidden memo.
class TExportState {
 public:
  TExportState(TForm* Owner, TDataSet* List) : list_(List), memo_(new TMemo(Owner)) {
    Screen->SetCursor(crHourGlass);
    memo_->SetVisible(false);
    memo_->SetParent(Owner);
    memo_->Lines()->Clear();
  }
  ~TExportState() {
    if (controlsDisabled_) list_->EnableControls();
    FreeMemo();
    Screen->SetCursor(crDefault);
  }
  TExportState(const TExportState&) = delete;
  TExportState& operator=(const TExportState&) = delete;

  TMemo* Memo() const { return memo_; }
  // Once its text is on the clipboard the memo is no longer needed.
  void FreeMemo() {
    delete memo_;
    memo_ = nullptr;
  }
  void DisableControls() {
    list_->DisableControls();
    controlsDisabled_ = true;
  }
  void EnableControls() {
    controlsDisabled_ = false;
    list_->EnableControls();
  }

 private:
  TDataSet* list_;
  TMemo* memo_;
  bool controlsDisabled_ = false;
};

// Has the spreadsheet server paste the clipboard into a new workbook's one
// sheet and save it as FileName. A workbook made before a later step failed
// is saved all the same; the error that reaches the caller is the first one.
void SaveThroughSpreadsheet(const String& FileName) {
  Variant excel;
  bool workbookMade = false;
  try {
    excel = CreateOleObject(u"Excel.Application");
    excel.OlePropertySet(u"Visible", true);
    excel.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
    workbookMade = true;
    excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OlePropertySet(u"Name", u"Sheet1");
    excel.OlePropertyGet(u"Workbooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
  } catch (...) {
    if (workbookMade) {
      try {
        excel.OlePropertyGet(u"ActiveWorkbook").OleProcedure(u"SaveAs", {FileName});
      } catch (...) {
        // The first failure is the one to report.
      }
    }
    throw;
  }
  excel.OlePropertyGet(u"ActiveWorkbook").OleProcedure(u"SaveAs", {FileName});
}

}  // namespace

IMPLEMENT_CLASS_WITH(TFormFerrowick, TForm, PublishFormFerrowick)
IMPLEMENT_CLASS(EDLLLoadError, Exception)

void RegisterFormFerrowickUnit() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSimpleDataModUnit();
  RegisterUiClasses();
  RegisterDBClasses();
  RegisterDBControlClasses();
  RegisterClass(TFormFerrowick::StaticClass());
  RegisterLayouts_ferrowick_app();
}

TFormFerrowick::TFormFerrowick(TComponent* AOwner) : TForm(AOwner) {}

TFormFerrowick::~TFormFerrowick() {
  if (FormFerrowick == this) FormFerrowick = nullptr;
}

// ---- Creation and show ----------------------------------------------------------------------------

void TFormFerrowick::FormCreate(TObject* Sender) {
  (void)Sender;
  if (FileExists(ProgramFolder() + u"dravik.txt")) CheckBox1->SetCheckedProp(true);
  // Filter, import, check and save have no handlers yet.
  for (TSpeedButton* b : {SpeedButton2, SpeedButton4, SpeedButton6, SpeedButton5}) b->SetEnabled(false);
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
  if (!CheckBox1->Checked()) SpeedButton1Click(SpeedButton1);
  const std::array<String, 6> company = CompanyValues();
  CDS->Append();
  SetCompanyFields(CDS, company);
  CDS->Post();
}

// ---- Listing ----------------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton1Click(TObject* Sender) {
  (void)Sender;
  CDS_DataMaster->Close();
  CDS_DataMaster->SetCommandText(u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  CDS_DataMaster->Open();
  TDBGridColumns* columns = DBGrid1->Columns();
  for (Integer i = 0; i < columns->Count(); ++i) {
    TColumn* column = columns->Items(i);
    if (kAuditFields.count(LowerCase(column->FieldName()))) {
      column->SetVisible(false);
      continue;
    }
    column->SetVisible(true);
    const Integer width = CDS_DataMaster->Fields()->Fields(i)->DisplayWidth();
    if (width > 40) column->SetWidth(width);
  }
}

// ---- Export ---------------------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton3Click(TObject* Sender) {
  (void)Sender;
  String fileName;
  {
    std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(nullptr));
    dialog->SetFilter(u"Microsoft Excel文件|*.xls|Microsoft Word文件|*.doc");
    dialog->Execute();
    fileName = dialog->FileName();
  }
  if (Pos(u".xls", fileName) == 0) fileName += u".xls";
  if (fileName == u".xls") return;  // cancelled
  // The spreadsheet program would ask before it replaces a file; our
  // server never asks, so the window does.
  if (FileExists(fileName) &&
      MessageDlg(Format(u"檔案「%s」已經存在，要取代它嗎？", {fileName}), mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
    return;

  TExportState state(this, CDS_DataMaster);
  TStrings* lines = state.Memo()->Lines();
  String line;
  for (Integer i = 0; i < DBGrid1->FieldCount(); ++i) line += ExportCell(DBGrid1->Fields(i)->DisplayLabel()) + u"\t";
  lines->Add(line);
  // A value typed into the list and not posted yet is posted now, while the
  // grid still hears the list: one that cannot be converted stops the export
  // with its error (the record stays in edit) instead of being dropped.
  if (CDS_DataMaster->Active()) CDS_DataMaster->CheckBrowseMode();
  state.DisableControls();
  for (CDS_DataMaster->First(); !CDS_DataMaster->Eof(); CDS_DataMaster->Next()) {
    line.clear();
    for (Integer i = 0; i < DBGrid1->FieldCount(); ++i) {
      TField* field = DBGrid1->Fields(i);
      const String name = LowerCase(field->FieldName());
      if (kAuditFields.count(name)) continue;
      if (kCodeFields.count(name)) line += u'\x7F';
      line += ExportCell(field->AsString()) + u"\t";
    }
    lines->Add(line);
  }
  state.EnableControls();
  state.Memo()->SelectAll();
  state.Memo()->CopyToClipboard();
  state.FreeMemo();

  SaveThroughSpreadsheet(fileName);
  Application->ProcessMessages();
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

// ---- Printing -----------------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton7MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                         Integer Y) {
  (void)Sender, (void)Button, (void)Shift, (void)X, (void)Y;
  const TPoint at = Mouse->CursorPos();
  PopupMenu1->Popup(at.X, at.Y);
}

void TFormFerrowick::N4Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint0.rtm");
}

void TFormFerrowick::N1Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint1.rtm");
}

void TFormFerrowick::N2Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint2.rtm");
}

void TFormFerrowick::N5Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint3.rtm");
}

void TFormFerrowick::N3Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint4.rtm");
}

void TFormFerrowick::PrintWithTemplate(const String& sTemplate) {
  const std::array<String, 6> company = CompanyValues();
  CDS->Edit();
  SetCompanyFields(CDS, company);
  CDS->FieldByName(u"SField_1")->SetAsString(String());
  CDS->Post();

  CDS_DataFill->SetData(CDS_DataMaster->Data());
  if (!CDS_DataFill->Active() || CDS_DataFill->IsEmpty()) {
    MessageDlg(u"條件內無資料!", mtWarning, {mbOK}, 0);
    return;
  }

  const String folder = ProgramFolder();
  {
    TIniFile ini(folder + u"rpttemp.ini");
    ini.WriteString(u"rpttemp", u"path", folder + u"rtm/" + sTemplate);
    ini.WriteString(u"rpttemp", u"tempfile", folder + u"temp.cds");
    ini.WriteString(u"rpttemp", u"tempfile2", folder + u"temp2.cds");
  }
  CDS_DataFill->SaveToFile(folder + u"temp.cds");
  CDS->SaveToFile(folder + u"temp2.cds");

  HMODULE library = LoadLibrary(u"RptPreview.DLL");
  if (!library) throw EDLLLoadError(u"Unable to Load DLL");
  try {
    if (auto* show = reinterpret_cast<void (*)()>(GetProcAddress(library, u"ShowPreview"))) show();
  } catch (...) {
    FreeLibrary(library);
    throw;
  }
  FreeLibrary(library);
}
