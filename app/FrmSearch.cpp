// The search dialog: its class, unit start, caller interface, set-up,
// keys, buttons, picks, stock display and close. The conditions and the
// statement have a unit of their own (FrmSearchQuery.cpp).
#include "app/FrmSearch.h"

#include <cmath>

#include "dbbuttons/DBSBtn.h"
#include "dbbuttons/DBSearch.h"
#include "ferrowick_appLayouts.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CustomHints.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

// The dialog that init() creates. The destructor clears it only when the dialog being freed is
// this one, so after caFree the caller finds nullptr rather than a freed dialog.
TFormSearchData* FormSearchData = nullptr;

namespace {

// Outlive one dialog: the flag SHOW answers and the field index last read
// from Search.ini.
bool gResult = false;
// Read only when Search.ini exists, and applied to ComboBox1 only after FillFieldLists has filled
// the list. When the file is absent, the index read by an earlier dialog carries over; when the
// table has no Combo entry, ReadInteger gives 0.
Integer gFieldIndex = 0;

// Binds each component and handler to the name the layout uses, so loading the layout can wire
// them by name. Every name here must match the layout's spelling exactly.
void PublishFormSearchData(TClassInfo& ci) {
  TClassBuilder<TFormSearchData> b(ci);
  using F = TFormSearchData;
  b.Field(u"Panel1", &F::Panel1);
  b.Field(u"Label1", &F::Label1);
  b.Field(u"ComboBox1", &F::ComboBox1);
  b.Field(u"ComboBox2", &F::ComboBox2);
  b.Field(u"RadioGroup1", &F::RadioGroup1);
  b.Field(u"Edit1", &F::Edit1);
  b.Field(u"BalloonHint1", &F::BalloonHint1);
  b.Field(u"RadioGroup2", &F::RadioGroup2);
  b.Field(u"SpeedButton3", &F::SpeedButton3);
  b.Field(u"SpeedButton1", &F::SpeedButton1);
  b.Field(u"SpeedButton2", &F::SpeedButton2);
  b.Field(u"DBGridSQL", &F::DBGridSQL);
  b.Field(u"dbSBtnFirst", &F::dbSBtnFirst);
  b.Field(u"dbSBtnPrior", &F::dbSBtnPrior);
  b.Field(u"dbSBtnNext", &F::dbSBtnNext);
  b.Field(u"dbSBtnLast", &F::dbSBtnLast);
  b.Field(u"DBNavigator1", &F::DBNavigator1);
  b.Field(u"Memo1", &F::Memo1);
  b.Field(u"DBGrid1", &F::DBGrid1);
  b.Field(u"BTCMDOK", &F::BTCMDOK);
  b.Field(u"BDCMDNOT", &F::BDCMDNOT);
  b.Field(u"BTCMDOKALL", &F::BTCMDOKALL);
  b.Field(u"BTCMDCLRALL", &F::BTCMDCLRALL);
  b.Field(u"SearchEdit1", &F::SearchEdit1);
  b.Field(u"SQLDataSet1", &F::SQLDataSet1);
  b.Field(u"DataSetProvider1", &F::DataSetProvider1);
  b.Field(u"CDS_Query", &F::CDS_Query);
  b.Field(u"SQLQuery1", &F::SQLQuery1);
  b.Field(u"CDS_SQL", &F::CDS_SQL);
  b.Field(u"DS_SQL", &F::DS_SQL);
  b.Method(u"FormCreate", &F::FormCreate);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormActivate", &F::FormActivate);
  b.Method(u"FormClose", &F::FormClose);
  b.Method(u"ComboBox1KeyDown", &F::ComboBox1KeyDown);
  b.Method(u"Edit1KeyDown", &F::Edit1KeyDown);
  b.Method(u"RadioGroup1Exit", &F::RadioGroup1Exit);
  b.Method(u"SpeedButton3Click", &F::SpeedButton3Click);
  b.Method(u"SpeedButton1Click", &F::SpeedButton1Click);
  b.Method(u"SpeedButton2Click", &F::SpeedButton2Click);
  b.Method(u"dbgrid1KeyDown", &F::dbgrid1KeyDown);
  b.Method(u"DBGrid1DblClick", &F::DBGrid1DblClick);
  b.Method(u"DBGrid1MouseDown", &F::DBGrid1MouseDown);
  b.Method(u"DBGrid1TitleButtonClick", &F::DBGrid1TitleButtonClick);
  b.Method(u"BTCMDOK1Click", &F::BTCMDOK1Click);
  b.Method(u"BDCMDNOTClick", &F::BDCMDNOTClick);
  b.Method(u"BTCMDOKALLClick", &F::BTCMDOKALLClick);
  b.Method(u"BTCMDCLRALLClick", &F::BTCMDCLRALLClick);
  b.Method(u"CDS_QueryAfterScroll", &F::CDS_QueryAfterScroll);
}

// Set by the unit start and cleared by the unit stop. A second start does nothing until a stop has
// run.
bool gRegistered = false;

// All tables share this one file, and each table's values sit in a section named by sTableName.
String SearchIniName() { return ProgramFolder() + u"Search.ini"; }

}  // namespace

IMPLEMENT_CLASS_WITH(TFormSearchData, TForm, PublishFormSearchData)

void RegisterFormSearchDataUnit() {
  if (gRegistered) return;
  gRegistered = true;
  RegisterUiClasses();
  RegisterDBClasses();
  RegisterDBControlClasses();
  RegisterDBButtonClasses();
  RegisterQxGridClasses();
  RegisterClass(TFormSearchData::StaticClass());
  RegisterLayouts_ferrowick_app();
}

void FinalizeFormSearchDataUnit() {
  if (!gRegistered) return;
  gRegistered = false;
  // Only the dialog's class is removed. The shared UI, DB and grid classes and the layouts stay
  // registered.
  UnRegisterClass(TFormSearchData::StaticClass());
}

TFormSearchData::TFormSearchData(TComponent* AOwner) : TForm(AOwner) {}

TFormSearchData::~TFormSearchData() {
  // FormClose may already have freed the list; it then sets the pointer to nullptr, so this second
  // delete does nothing.
  delete sqlLines_;
  if (FormSearchData == this) FormSearchData = nullptr;
}

// ---- Caller interface ------------------------------------------------------------------------------

void TFormSearchData::init() { Application->CreateForm(FormSearchData); }

// The flag is reset before the modal loop, so only BTCMDOK1Click can make the answer true.
// ComboBox1's Escape, BDCMDNOTClick and any other close leave it false.
bool TFormSearchData::SHOW() {
  gResult = false;
  ShowModal();
  return gResult;
}

Variant TFormSearchData::GetSQLText() { return Variant(Trim(CDS_Query->CommandText())); }

// Walks the grid's picks in bookmark order with the data set's controls disabled, so neither the
// grid nor the AfterScroll handler reacts to each move. ShowStock then runs once, for the last
// pick. Example: three picks whose FNAME values are A, B and C give "A\r\nB\r\nC\r\n". No data
// set, or no picks, gives an empty text.
Variant TFormSearchData::GetMutiValue(const String& FNAME) {
  TDataSet* set = DS->DataSet();
  TqxBookmarkList* picks = DBGrid1->SelectedList();
  String text;
  if (!set || picks->Count() == 0) return Variant(text);
  TField* field = set->FieldByName(FNAME);
  {
    TControlsOff off(set);
    for (Integer i = 0; i < picks->Count(); ++i) {
      set->GotoBookmark(picks->Items(i));
      text += field->AsString();
      text += u"\r\n";
    }
  }
  ShowStock();
  return Variant(text);
}

// Each step tolerates a missing link: no DS, no data set or no such field all give an empty
// Variant.
Variant TFormSearchData::GetValue(const String& FName) {
  TDataSet* set = DS ? DS->DataSet() : nullptr;
  TField* field = set ? set->FindField(FName) : nullptr;
  return field ? field->Value() : Variant();
}

Variant TFormSearchData::GetValues(const String& FName1, const String& FName2) {
  String text;
  TDataSet* set = DS ? DS->DataSet() : nullptr;
  if (!set) return Variant(text);
  // Each half is added only when its field exists. Example: with FName1 missing and FName2 = "X",
  // the result is "|X"; with FName2 missing it is just the first value, with no bar.
  if (TField* first = set->FindField(FName1)) text = first->AsString();
  if (TField* second = set->FindField(FName2)) text += u"|" + second->AsString();
  return Variant(text);
}

// ---- Creation, show and activation ------------------------------------------------------------------

void TFormSearchData::FormCreate(TObject* Sender) {
  (void)Sender;
  // Holds the statement lines that SpeedButton1Click builds. FormClose frees it.
  sqlLines_ = new TStringList;
}

void TFormSearchData::FormShow(TObject* Sender) {
  (void)Sender;
  // The condition table is built only while CDS_SQL is closed, so a still-active CDS_SQL keeps its
  // rows. SCH_VALUE's storage size is 2 * 1000 + 4 = 2004 units, but its display width is forced
  // to 20 to keep the grid column narrow.
  if (!CDS_SQL->Active()) {
    CDS_SQL->Close();
    CDS_SQL->FieldDefs()->Clear();
    CDS_SQL->FieldDefs()->Add(u"recid", TFieldType::ftInteger, 0);
    CDS_SQL->FieldDefs()->Add(u"SQL_WHERE", TFieldType::ftString, 20);
    CDS_SQL->FieldDefs()->Add(u"Col_Name", TFieldType::ftString, 50);
    CDS_SQL->FieldDefs()->Add(u"Col_DisplayName", TFieldType::ftString, 50);
    CDS_SQL->FieldDefs()->Add(u"SQL_GEN", TFieldType::ftString, 20);
    // The keyword between its quotes and the two wildcards, never cut: its
    // size is in UTF-16 units, two for a character outside the BMP.
    CDS_SQL->FieldDefs()->Add(u"SCH_VALUE", TFieldType::ftWideString, 2 * KeywordLimit + 4);
    CDS_SQL->IndexDefs()->Clear();
    CDS_SQL->IndexDefs()->Add(u"IntIndex", u"recid", {});
    CDS_SQL->CreateDataSet();
    CDS_SQL->FieldByName(u"SCH_VALUE")->SetDisplayWidth(20);
  }
  // Only the first five columns get fixed widths; any later column keeps its own. Columns 0 to 2
  // are hidden and every later one is shown.
  static constexpr Integer kWidths[] = {20, 80, 80, 80, 80};
  TDBGridColumns* columns = DBGridSQL->Columns();
  for (Integer i = 0; i < columns->Count(); ++i) {
    TColumn* column = columns->Items(i);
    if (i < 5) column->SetWidth(kWidths[i]);
    column->SetVisible(i >= 3);
  }
  // An empty condition list offers only the first join. SpeedButton3Click switches the choice to
  // the two later joins once a condition exists.
  if (CDS_SQL->IsEmpty()) SetJoinItems(true);
}

void TFormSearchData::FormActivate(TObject* Sender) {
  (void)Sender;
  // Runs on every activation, before the once-only guard, so iHideSearch takes effect even on a
  // repeated activation.
  Panel1->SetVisible(!iHideSearch);
  // A message box closing over the dialog activates it again: the set-up
  // runs once, so the operator's inputs, the result and the picks stay.
  if (setUp_) return;
  setUp_ = true;
  // A Radio value outside 0..2 is ignored, so the group keeps the layout's choice. The remembered
  // keyword goes back into Edit1 as it was written.
  if (FileExists(SearchIniName())) {
    try {
      TIniFile ini(SearchIniName());
      gFieldIndex = ini.ReadInteger(sTableName, u"Combo", 0);
      const Integer radio = ini.ReadInteger(sTableName, u"Radio", 0);
      if (radio >= 0 && radio <= 2) RadioGroup1->SetItemIndex(radio);
      Edit1->SetText(ini.ReadString(sTableName, u"Edit", String()));
    } catch (Exception& E) {
      Application->ShowException(&E);
    }
  }
  try {
    // TB is shown first, whatever the last search showed. If binding or filling the lists throws,
    // the field index is still applied before the error is rethrown.
    DS->SetDataSet(TB);
    DBGrid1->SetDataSource(DS);
    DBNavigator1->SetDataSource(DS);
    for (TDBSpeedButton* b : {dbSBtnFirst, dbSBtnPrior, dbSBtnNext, dbSBtnLast}) b->SetDataSource(DS);
    FillFieldLists();
  } catch (...) {
    ComboBox1->SetItemIndex(gFieldIndex);
    throw;
  }
  ComboBox1->SetItemIndex(gFieldIndex);
  SearchEdit1->SetDataSource(DS);
  TDataSet* set = DS->DataSet();
  // The incremental search edit starts on the first field. It gets an empty field name when there
  // is no data set or it has no fields.
  SearchEdit1->SetDataField(set && set->FieldCount() > 0 ? set->Fields()->Fields(0)->FieldName() : String());
  // The stock lookup runs on the same connection as the search.
  SQLQuery1->SetSQLConnection(SQLDataSet1->SQLConnection());
}

// Both lists from the shown data set's fields, cleared first so that they
// stay index-aligned, with the chosen entry kept; then the widths.
void TFormSearchData::FillFieldLists() {
  // The chosen index is saved before Clear and restored after the refill, so a reset or a re-fill
  // keeps the operator's field when the new list still has that position.
  const Integer chosen = ComboBox1->ItemIndex();
  ComboBox1->Items()->Clear();
  ComboBox2->Items()->Clear();
  if (TDataSet* set = DS->DataSet()) {
    for (Integer i = 0; i < set->FieldCount(); ++i) {
      TField* field = set->Fields()->Fields(i);
      ComboBox1->Items()->Add(field->DisplayName());
      ComboBox2->Items()->Add(field->FieldName());
    }
  }
  ComboBox1->SetItemIndex(chosen);
  ApplyWidthRule();
}

// The column's display width from the field's default, divided by 3 once:
// a UTF8 text column's Size is three times its characters.
void TFormSearchData::ApplyWidthRule() {
  // Example: a default display width of 30 gives 10, 10 gives lround(3.33) = 3, and 20 gives
  // lround(6.67) = 7. Grid column i takes field i's width.
  TDataSet* set = DS->DataSet();
  if (!set) return;
  for (Integer i = 0; i < set->FieldCount(); ++i) {
    const Integer width = set->Fields()->Fields(i)->DefaultDisplayWidth();
    DBGrid1->Columns(i)->SetDisplayWidth(static_cast<Integer>(std::lround(width / 3.0)));
  }
}

void TFormSearchData::ApplyTitles() {
  // Grid column i takes ComboBox1's entry i, which is the display name of field i as
  // FillFieldLists put it there.
  for (Integer i = 0; i < ComboBox1->Items()->Count(); ++i)
    DBGrid1->Columns(i)->SetDisplayLabel(ComboBox1->Items()->Strings(i));
}

// These captions must match kJoins in FrmSearchQuery.cpp, which maps them to WHERE, AND and OR
// through JoinFor. Index 0 always preselects the first offered caption.
void TFormSearchData::SetJoinItems(bool First) {
  RadioGroup2->Items()->Clear();
  if (First) {
    RadioGroup2->Items()->Add(u"首要");
  } else {
    RadioGroup2->Items()->Add(u"加上");
    RadioGroup2->Items()->Add(u"或者");
  }
  RadioGroup2->SetItemIndex(0);
}

// ---- Keys, mouse and buttons -------------------------------------------------------------------------

void TFormSearchData::ComboBox1KeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  (void)Sender;
  (void)Shift;
  // Enter moves focus to the result grid, and Escape closes as a cancel, so SHOW answers false.
  if (Key == VK_RETURN) {
    DBGrid1->SetFocus();
  } else if (Key == VK_ESCAPE) {
    gResult = false;
    Close();
  }
}

void TFormSearchData::Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  (void)Sender;
  (void)Shift;
  // With exactly one condition, Enter replaces it: the row is deleted and the join reset, so
  // SpeedButton1Click finds the list empty and adds the current input as the only condition. With
  // two or more conditions, Enter searches the existing list without adding the input.
  if (Key != VK_RETURN || Edit1->Text().empty()) return;
  if (CDS_SQL->RecordCount() == 1) {
    CDS_SQL->First();
    CDS_SQL->Delete();
    SetJoinItems(true);
  }
  SpeedButton1Click(SpeedButton1);
  DBGrid1->SetFocus();
}

void TFormSearchData::RadioGroup1Exit(TObject* Sender) {
  (void)Sender;
  // Leaving the mode group reruns the search when both a keyword and a field are set. A condition
  // is added only if the list is empty.
  if (!Edit1->Text().empty() && !ComboBox1->Text().empty()) SpeedButton1Click(SpeedButton1);
}

void TFormSearchData::dbgrid1KeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  (void)Sender;
  (void)Shift;
  // Enter in the grid and a double click both take the OK path, so SHOW answers true.
  if (Key == VK_RETURN) BTCMDOK1Click(BTCMDOK);
}

void TFormSearchData::DBGrid1DblClick(TObject* Sender) {
  (void)Sender;
  BTCMDOK1Click(BTCMDOK);
}

void TFormSearchData::BTCMDOK1Click(TObject* Sender) {
  (void)Sender;
  gResult = true;
  Close();
}

void TFormSearchData::BDCMDNOTClick(TObject* Sender) {
  (void)Sender;
  gResult = false;
  Close();
}

void TFormSearchData::BTCMDOKALLClick(TObject* Sender) {
  (void)Sender;
  // Selecting all moves the record with controls disabled, so AfterScroll stays silent. ShowStock
  // is called once afterwards for the record the walk ends on.
  DBGrid1->SelectAll();
  ShowStock();
}

void TFormSearchData::BTCMDCLRALLClick(TObject* Sender) {
  (void)Sender;
  DBGrid1->UnselectAll();
}

void TFormSearchData::DBGrid1TitleButtonClick(TObject* Sender, String AFieldName) {
  (void)Sender;
  // A large result is fetched whole and sorted: seconds.
  TBusyCursor busy;
  // Sorts TB when DS shows it, and otherwise CDS_Query.
  TClientDataSet* set = DS->DataSet() == TB ? TB : CDS_Query;
  {
    // The grid hears one change: the rows fetched and the new order.
    TControlsOff off(set);
    // The sort covers the whole result, not the packets fetched so far.
    if (set == CDS_Query && CDS_Query->Active())
      while (CDS_Query->GetNextPacket() > 0) {
      }
    // The earlier index name is kept only to decide the failure path. If replacing the definition
    // or choosing idIndex throws, the definitions are cleared, the plain order is restored when an
    // index had been set, and the error is rethrown.
    const String previous = set->IndexName();
    TIndexDefs* defs = set->IndexDefs();
    try {
      // Replaced in one change: the data set sorts once by the new
      // definition (not first back to its plain order), and not at all when
      // the same title is clicked again.
      defs->BeginUpdate();
      try {
        defs->Clear();
        defs->Add(u"idIndex", AFieldName, {TIndexOption::ixNonMaintained});
      } catch (...) {
        defs->EndUpdate();
        throw;
      }
      defs->EndUpdate();
      set->SetIndexName(u"idIndex");
    } catch (...) {
      defs->Clear();
      if (!previous.empty()) set->SetIndexName(String());
      throw;
    }
  }
  // The search edit then looks up values in the column just sorted.
  SearchEdit1->SetDataField(AFieldName);
  SearchEdit1->SetFocus();
}

// ---- Stock display -------------------------------------------------------------------------------------

void TFormSearchData::ShowStock() {
  // The comparison is exact, so any other spelling of the table name shows nothing. A data set
  // without PROD_ID leaves the memo untouched.
  if (sTableName != u"PRODUCT") return;
  TDataSet* set = DS ? DS->DataSet() : nullptr;
  if (!set || !set->Active()) return;
  TField* code = set->FindField(u"PROD_ID");
  if (!code) return;
  SQLQuery1->Close();
  SQLQuery1->SQL()->SetText(u"SELECT NOW_QTY FROM PRODUCT2 WHERE PROD_ID = :PROD_ID");
  SQLQuery1->ParamByName(u"PROD_ID")->SetAsString(code->AsString());
  SQLQuery1->Open();
  // With no PRODUCT2 row the quantity is empty, and the memo shows the label with nothing after
  // it.
  const String qty = SQLQuery1->Eof() ? String() : SQLQuery1->Fields()->Fields(0)->AsString();
  SQLQuery1->Close();
  Memo1->Lines()->Clear();
  Memo1->Lines()->Add(u"現有庫存:" + qty);
}

void TFormSearchData::CDS_QueryAfterScroll(TDataSet* DataSet) {
  // The walks of "全選" and GetMutiValue move with the controls disabled;
  // the memo follows the record the walk ends on.
  if (DataSet->ControlsDisabled()) return;
  ShowStock();
}

void TFormSearchData::DBGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                       Integer Y) {
  (void)Sender;
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  // Refreshes the memo on every press in the grid, whatever the button or position.
  ShowStock();
}

// ---- Close -----------------------------------------------------------------------------------------------

void TFormSearchData::FormClose(TObject* Sender, TCloseAction& Action) {
  (void)Sender;
  // A file that cannot be written is reported; the dialog closes all the
  // same, or it could never be closed in a read-only folder.
  try {
    // Saves the field index, the mode and the keyword under the table's section. On the next
    // activation of a dialog for the same table, these are read back.
    TIniFile ini(SearchIniName());
    ini.WriteInteger(sTableName, u"Combo", ComboBox1->ItemIndex());
    ini.WriteInteger(sTableName, u"Radio", RadioGroup1->ItemIndex());
    ini.WriteString(sTableName, u"Edit", Edit1->Text());
  } catch (Exception& E) {
    Application->ShowException(&E);
  }
  delete sqlLines_;
  sqlLines_ = nullptr;
  // The form is freed after closing. The destructor then clears FormSearchData, so results must be
  // read right after SHOW returns.
  Action = TCloseAction::caFree;
}
