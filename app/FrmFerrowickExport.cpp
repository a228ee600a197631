// The main window's export: the list as tab-separated text through the
// hidden memo and the clipboard, pasted and saved by the spreadsheet server.
#include <memory>
#include <set>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickFields.h"
#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using namespace ferrowick_window;

namespace {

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

  // Put back on every path: the cursor, the hidden memo and the list's
  // controls.
  TBusyCursor busy;
  std::unique_ptr<TMemo> memo(new TMemo(this));
  memo->SetVisible(false);
  memo->SetParent(this);
  memo->Lines()->Clear();
  TStrings* lines = memo->Lines();
  String line;
  for (Integer i = 0; i < DBGrid1->FieldCount(); ++i) line += ExportCell(DBGrid1->Fields(i)->DisplayLabel()) + u"\t";
  lines->Add(line);
  // A value typed into the list and not posted yet is posted now, while the
  // grid still hears the list: one that cannot be converted stops the export
  // with its error (the record stays in edit) instead of being dropped.
  if (CDS_DataMaster->Active()) CDS_DataMaster->CheckBrowseMode();
  {
    TControlsOff off(CDS_DataMaster);
    for (CDS_DataMaster->First(); !CDS_DataMaster->Eof(); CDS_DataMaster->Next()) {
      line.clear();
      for (Integer i = 0; i < DBGrid1->FieldCount(); ++i) {
        TField* field = DBGrid1->Fields(i);
        const String name = LowerCase(field->FieldName());
        if (IsAuditField(name)) continue;
        if (kCodeFields.count(name)) line += u'\x7F';
        line += ExportCell(field->AsString()) + u"\t";
      }
      lines->Add(line);
    }
  }
  memo->SelectAll();
  memo->CopyToClipboard();
  // Once its text is on the clipboard the memo is no longer needed.
  memo.reset();

  SaveThroughSpreadsheet(fileName);
  Application->ProcessMessages();
}
