// The main window's import of a worksheet into the list and its check of
// the listed customers against the database.
#include <memory>
#include <unordered_set>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickTransfer.h"
#include "app/FrmSimpleDataMod.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/DateUtils.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace ferrowick_window {

bool ProbeFinds(TSQLQuery* Query, const String& Sql, const String& Param, const String& Key, Integer MaxLength) {
  // Characters, not UTF-16 units: a surrogate pair is one.
  if (static_cast<Integer>(CharacterCount(Key)) > MaxLength) return false;
  Query->Close();
  if (Query->SQL()->Count() != 1 || Query->SQL()->Strings(0) != Sql) Query->SQL()->SetText(Sql);
  Query->ParamByName(Param)->SetAsString(Key);
  Query->Open();
  const bool found = !Query->Eof();
  Query->Close();
  return found;
}

TPreparedStatements::TPreparedStatements(TSQLConnection* Db) : db_(Db) {}

TPreparedStatements::~TPreparedStatements() = default;

TSQLQuery* TPreparedStatements::For(const Char* Sql) {
  for (auto& [text, query] : queries_)
    if (StringView(text) == StringView(Sql)) return query.get();
  auto query = std::make_unique<TSQLQuery>(nullptr);
  query->SetSQLConnection(db_);
  query->SQL()->SetText(Sql);
  query->SetPrepared(true);
  queries_.emplace_back(Sql, std::move(query));
  return queries_.back().second.get();
}

String WithoutTextPrefix(const String& Text) {
  if (!Text.empty() && (Text[0] == u'\'' || Text[0] == 0x7F)) return Text.substr(1);
  return Text;
}

String SheetKey(const String& Cell) { return Trim(WithoutTextPrefix(Trim(Cell))); }

String AuditTime() { return FormatDateTime(u"yyyy/mm/dd hh:nn:ss", Now()); }

}  // namespace ferrowick_window

using namespace ferrowick_window;

namespace {

bool IsNumberField(const TField* Field) {
  switch (Field->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Import ------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton4Click(TObject* Sender) {
  (void)Sender;
  if (MessageDlg(u"確定由Excel檔異動資料. ?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  String fileName;
  {
    std::unique_ptr<TOpenDialog> dialog(new TOpenDialog(nullptr));
    // Spreadsheet programs save .xlsx by default: the workbook entry lists
    // those too.
    dialog->SetFilter(u"Microsoft Excel文件|*.xls;*.xlsx|Microsoft Word文件|*.doc|所有檔案|*.*");
    if (!dialog->Execute()) return;
    fileName = dialog->FileName();
  }
  if (!FileExists(fileName)) return;

  TBusyCursor busy;
  try {
    // Cells a wider or longer sheet left, and the old text of error cells,
    // would otherwise fill the new rows.
    // The platform grid's own cells: the store, beyond the counts too.
    TStringGrid* store = VynStringGrid1;
    for (Integer r = 0; r < sheetRows_; ++r)
      for (Integer c = 0; c < sheetCols_; ++c)
        if (!store->Cells(c, r).empty()) store->SetCells(c, r, String());
    VynStringGrid1->LoadFromXLSSheet(fileName, u"Sheet1");
    sheetCols_ = std::max(sheetCols_, VynStringGrid1->ColCount());
    sheetRows_ = std::max(sheetRows_, VynStringGrid1->RowCount());
    if (CheckBox1->Checked()) {
      VynStringGrid1->SetVisible(true);
      VynStringGrid1->BringToFront();
      return;
    }
    ImportRows();
  } catch (...) {
    const String text = ErrorRaisedText();
    Application->MessageBox(text.c_str(), nullptr, MB_OK);
  }
}

// Appends each sheet row whose code is not listed. The codes are kept in a
// set (those appended here included), so each row costs one look-up; the
// list ends on the record of the last sheet row, found or appended, as a
// walk locating each code would leave it.
void TFormFerrowick::ImportRows() {
  std::unordered_set<String> listed;
  TField* code = CDS_DataMaster->FieldByName(u"CORP_ID");
  {
    TControlsOff off(CDS_DataMaster);
    for (CDS_DataMaster->First(); !CDS_DataMaster->Eof(); CDS_DataMaster->Next()) listed.insert(code->AsString());
  }

  const Integer fields = DBGrid1->FieldCount();
  String lastFound;
  bool lastWasFound = false;
  for (Integer r = 1; r < VynStringGrid1->RowCount(); ++r) {
    const String key = SheetKey(VynStringGrid1->Cells(0, r));
    if (listed.count(key)) {
      lastFound = key;
      lastWasFound = true;
      continue;
    }
    lastWasFound = false;
    CDS_DataMaster->Append();
    try {
      for (Integer i = 0; i < fields; ++i) {
        TField* field = DBGrid1->Columns()->Items(i)->Field();
        if (!field) continue;
        const String cell = VynStringGrid1->Cells(i, r);
        field->SetAsString(IsNumberField(field) ? cell : WithoutTextPrefix(cell));
      }
      CDS_DataMaster->Post();
    } catch (...) {
      CDS_DataMaster->Cancel();
      throw;
    }
    listed.insert(code->AsString());
  }
  if (lastWasFound) CDS_DataMaster->Locate(u"CORP_ID", lastFound, {});
}

// ---- Check -------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton6Click(TObject* Sender) {
  (void)Sender;
  TBusyCursor busy;
  const Char* const classProbe = u"SELECT CLASS_ID FROM CUST_CLASS WHERE CLASS_ID = :CLASS_ID";
  const Char* const codeProbe = u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID = :CORP_ID";
  TPreparedStatements statements(SimpleDataMod->SQLConnection1);
  TField* classId = CDS_DataMaster->FieldByName(u"CLASS_ID");
  TField* corpId = CDS_DataMaster->FieldByName(u"CORP_ID");
  TField* mark = CDS_DataMaster->FieldByName(u"CHG_USER");
  // One read transaction for the walk, as a script of the same probes runs
  // them, not one per probe.
  InTransaction(SimpleDataMod->SQLConnection1, [&] {
    for (CDS_DataMaster->First(); !CDS_DataMaster->Eof(); CDS_DataMaster->Next()) {
      if (!ProbeFinds(statements.For(classProbe), classProbe, u"CLASS_ID", classId->AsString(), kClassIdLength)) {
        CDS_DataMaster->Edit();
        mark->SetAsString(u"*");
      }
      if (ProbeFinds(statements.For(codeProbe), codeProbe, u"CORP_ID", corpId->AsString(), kCorpIdLength)) {
        CDS_DataMaster->Edit();
        mark->SetAsString(u"#");
      }
    }
  });
}
