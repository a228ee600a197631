// The import's road from workbook cells into the worksheet grid and the
// customer fields: a worksheet of any values (texts of any characters,
// numbers of any bits, dates, Booleans, errors), saved by the spreadsheet
// server as the operator's workbook, then imported by the main window as
// the operator does it (Yes, the file chosen), against a real database
// holding the sample customers.
//
// The import either appends the sheet's unlisted rows or shows the error in
// a box; either way the list is back in browsing, its listed customers are
// as they were, and every row it appended holds the sheet row's texts. The
// worksheet grid holds each cell's text as the server reads it. A workbook
// the server saved always opens.
//
// The input: a byte of rows (1 to 6 below the title row), a byte of
// columns (1 to 30), then per cell a kind byte and its value.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "gridlib/core/VynGrid.h"
#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/db/DBClient.h"
#include "platform/db/FieldDefs.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "tests/app/MorvekDatabase.h"

namespace {

std::unique_ptr<fbtest::TempDatabase>& Database() {
  static std::unique_ptr<fbtest::TempDatabase> db;
  return db;
}

// The list's rows, each as its fields' texts.
std::vector<std::vector<String>> ListRows(TClientDataSet* cds) {
  std::vector<std::vector<String>> rows;
  for (cds->First(); !cds->Eof(); cds->Next()) {
    std::vector<String> row;
    for (Integer i = 0; i < cds->Fields()->Count(); ++i) row.push_back(cds->Fields()->Fields(i)->AsString());
    rows.push_back(std::move(row));
  }
  return rows;
}

Variant CellValue(TFuzzInput& in) {
  const std::uint8_t kind = in.Byte();
  switch (kind % 8) {
    case 0: return Variant();
    case 1: case 2: {  // text, UTF-16 units from pairs of bytes
      const std::size_t n = in.Byte() % 24;
      String s;
      for (std::size_t i = 0; i < n && !in.Empty(); ++i) {
        const std::uint8_t lo = in.Byte();
        s += kind & 0x80 ? Char(lo | in.Byte() << 8) : Char(lo);
      }
      return Variant(s);
    }
    case 3: {
      double d = 0;
      unsigned char b[8];
      for (auto& x : b) x = in.Byte();
      std::memcpy(&d, b, 8);
      return Variant(d);
    }
    case 4: return Variant(Integer(static_cast<std::int8_t>(in.Byte())) * 1000 + in.Byte());
    case 5: return Variant(in.Byte() & 1 ? true : false);
    case 6: return Variant::FromDateTime(TDateTime(in.Byte() * 400.0 + in.Byte() / 256.0));
    default: return Variant::FromError(static_cast<Integer>(0x800A0000u + 2000u + (in.Byte() % 43)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  Application->Initialize();
  RegisterFormFerrowickUnit();
  Database() = morvektest::CreateBaseDatabase();
  const String folder = FuzzFolder() + u"import/";
  FuzzFile(u"import/dbconfig.txt",
           "Database=" + StringToUtf8(Database()->Database()) + "\r\nuser_name=" + StringToUtf8(fbtest::User()) +
               "\r\npassword=" + StringToUtf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n");
  SetProgramFolder(folder);
  Application->CreateForm(SimpleDataMod);
  Application->CreateForm(FormFerrowick);
  FormFerrowick->Show();
  Application->ProcessMessages();
  std::atexit([] {
    // The window and module go before the database they are connected to.
    if (FormFerrowick) FormFerrowick->Free();
    if (SimpleDataMod) SimpleDataMod->Free();
    Database().reset();
  });
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFormFerrowick* f = FormFerrowick;
  ui::THeadlessBackend& ui = *ui::HeadlessBackend();
  TFuzzInput in(Data, Size);
  const Integer rows = 2 + in.Byte() % 6, cols = 1 + in.Byte() % 30;
  Variant values = VarArrayCreate({0, rows - 1, 0, cols - 1}, varVariant);
  {
    Variant* cell = VarArrayLock(values);
    // The title row, then the cells column by column (the first index fastest).
    for (Integer c = 0; c < cols; ++c)
      for (Integer r = 0; r < rows; ++r) cell[std::size_t(r) + std::size_t(c) * std::size_t(rows)] = r == 0 ? Variant(u"T" + IntToStr(c)) : CellValue(in);
  }

  // The operator's workbook, saved by the server; values it refuses make none.
  const String file = FuzzFolder() + u"import/book.xlsx";
  DeleteFile(file);
  {
    Variant xl = CreateOleObject(u"Excel.Application");
    try {
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
      Variant sheet = book.OlePropertyGet(u"Sheets", {1});
      const String last = Utf8ToString(std::string(1, char('A' + (cols - 1) % 26)));
      const String address = u"A1:" + (cols > 26 ? u"A" + last : last) + IntToStr(rows);
      sheet.OlePropertyGet(u"Range", {address}).OlePropertySet(u"Value", values);
      book.OleProcedure(u"SaveAs", {file});
    } catch (const EOleSysError&) {
      // Values no cell holds (a number that is none) are refused: no workbook.
      xl.OleProcedure(u"Quit");
      return;
    }
    xl.OleProcedure(u"Quit");
  }

  f->SpeedButton1Click(nullptr);  // the list as listed: what earlier runs appended goes
  const auto before = ListRows(f->CDS_DataMaster);
  const std::size_t logged = ui.DialogLog().size();
  ui.ScriptAnswer(u"MessageDlg", mrYes);
  ui.ScriptAnswer(u"OpenDialog", mrOk, file);
  f->SpeedButton4Click(nullptr);
  if (ui.PendingAnswers() != 0) FuzzFail("the import did not ask what the operator answered");
  if (f->CDS_DataMaster->State() != TDataSetState::dsBrowse) FuzzFail("the list is left editing");
  const auto after = ListRows(f->CDS_DataMaster);
  if (after.size() < before.size()) FuzzFail("the import lost listed customers");
  for (std::size_t i = 0; i < before.size(); ++i)
    if (after[i] != before[i]) FuzzFail("the import changed a listed customer");
  const bool failed = ui.DialogLog().size() > logged + 2;
  if (failed) {
    const String text = ui.DialogLog().back().Text;
    if (text.find(u"error raised, with message : ") == String::npos) FuzzFail("an error box without its error");
    if (text.find(u"cannot be read") != String::npos || text.find(u"cannot be opened") != String::npos)
      FuzzFail("a workbook the server saved does not open: " + StringToUtf8(text));
    return;
  }

  // The worksheet grid holds each cell as the server reads it back.
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  TVynStringGrid* grid = f->VynStringGrid1;
  for (Integer r = 0; r < grid->RowCount(); ++r)
    for (Integer c = 0; c < grid->ColCount(); ++c) {
      const String a = Utf8ToString(std::string(1, char('A' + c % 26)));
      const Variant v = sheet.OlePropertyGet(u"Range", {(c >= 26 ? u"A" + a : a) + IntToStr(r + 1)}).OlePropertyGet(u"Value");
      const TVarType t = VarType(v) & varTypeMask;
      if (t != varError && grid->Cells(c, r) != VarToStr(v)) FuzzFail("a grid cell differs from the workbook's");
    }
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  xl.OleProcedure(u"Quit");

  // Every appended row holds its sheet row's texts in its text fields, cut
  // at most to the field's size, never inside a surrogate pair.
  TDBGrid* columns = f->DBGrid1;
  TClientDataSet* list = f->CDS_DataMaster;
  std::size_t at = before.size();
  for (Integer r = 1; r < grid->RowCount() && at < after.size(); ++r) {
    list->SetRecNo(Integer(at + 1));
    bool same = true;
    for (Integer i = 0; i < columns->FieldCount() && i < grid->ColCount(); ++i) {
      TField* field = columns->Columns()->Items(i)->Field();
      if (!field || !IsStringType(field->DataType())) continue;
      String cell = grid->Cells(i, r);
      if (!cell.empty() && (cell[0] == u'\'' || cell[0] == 0x7F)) cell.erase(0, 1);
      const String held = field->AsString();
      if (cell.compare(0, held.size(), held) != 0) same = false;
      else if (!held.empty() && IsSurrogatePairAt(cell, held.size() - 1))
        FuzzFail("a text field cut inside a surrogate pair");
    }
    if (same) ++at;
  }
  if (at != after.size()) FuzzFail("an appended customer does not hold its sheet row's texts");
}
