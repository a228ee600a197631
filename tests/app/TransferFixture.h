// The main window's import, check and save tests: workbooks written
// through the spreadsheet server, the import driven from its button with
// the question and the open dialog answered, the database read back
// directly, and a fixed clock for the audit times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PaintedPositions.h"
#include "platform/automation/Automation.h"
#include "platform/ui/headless/Headless.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/fb/FbClient.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/TempFolder.h"

namespace morvektest {

using TSheet = std::vector<std::vector<String>>;

// The list's 33 fields in the export's order.
inline const std::vector<String>& ListFields() {
  static const std::vector<String> f{
      u"CORP_ID",     u"CORP_NAME",    u"CORP_SNAME",    u"CORP_TEL",     u"CORP_FAX",     u"CORP_ZIPCODE",
      u"PARANT_CORP", u"CLASS_ID",     u"CLASS_NAME",    u"TAX_FLAG",     u"BUSINESS_NUM", u"CORP_ADDRESS",
      u"INVO_ADDRESS", u"FAC_ADDRESS", u"FREI_ADDRESS",  u"BOSS",         u"CONT_PEOPLE",  u"CONT_PHONE",
      u"CONT_MOBILE", u"EMPLOYEE_ID",  u"EMPLOYEE_NAME", u"PAY_CLASS",    u"CHECK_TITLE",  u"PRICE_NO",
      u"HISTPRICE_YN", u"CLOSEACC_DAY", u"CHG_DATETIME", u"CHG_USER",     u"CHG_HOST",     u"CR_DATETIME",
      u"CR_USER",     u"CR_HOST",      u"WUID"};
  return f;
}

class TransferFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The audit time comes from the headless back end's clock.
    headless().VirtualClock().SetDateTime(EncodeDateTime(2026, 3, 4, 5, 6, 7, 0));
  }
  void TearDown() override {
    DropRunningOleServers();
    MainWindowFixture::TearDown();
  }

  // A workbook whose first sheet, "Sheet1" unless named otherwise, holds
  // Rows from A1 (text cells as given).
  String Workbook(const char* Name, const TSheet& Rows, const String& SheetName = u"Sheet1") {
    const String file = Utf8ToString(files_.File(Name));
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    sheet.OlePropertySet(u"Name", SheetName);
    Integer cols = 1;
    for (const auto& r : Rows) cols = std::max<Integer>(cols, Integer(r.size()));
    if (!Rows.empty()) {
      Variant values = VarArrayCreate({1, Integer(Rows.size()), 1, cols}, varVariant);
      for (std::size_t r = 0; r < Rows.size(); ++r)
        for (std::size_t c = 0; c < Rows[r].size(); ++c)
          if (!Rows[r][c].empty()) values.PutElement(Integer(r + 1), Integer(c + 1), Variant(Rows[r][c]));
      String last;
      for (Integer c = cols; c > 0; c = (c - 1) / 26) last.insert(last.begin(), Char(u'A' + (c - 1) % 26));
      sheet.OlePropertyGet(u"Range", {u"A1:" + last + IntToStr(Integer(Rows.size()))}).OlePropertySet(u"Value", values);
    }
    book.OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
    return file;
  }

  // A sheet row of the list's layout: the given fields, the rest empty.
  static std::vector<String> Row(std::initializer_list<std::pair<const char16_t*, String>> Values) {
    std::vector<String> row(ListFields().size());
    for (const auto& [name, value] : Values)
      for (std::size_t i = 0; i < row.size(); ++i)
        if (ListFields()[i] == name) row[i] = value;
    return row;
  }
  static std::vector<String> Titles() { return ListFields(); }

  // Clicks "匯入從Excel", answering Yes and choosing File.
  void Import(TFormFerrowick* F, const String& File) {
    answerNext(mrYes, u"MessageDlg");
    answerNext(mrOk, u"OpenDialog", File);
    click(F->SpeedButton4);
  }
  void Check(TFormFerrowick* F) { click(F->SpeedButton6); }
  void Save(TFormFerrowick* F) {
    if (!F->CheckBox1->Checked()) answerNext(mrOk, u"MessageDlg");
    click(F->SpeedButton5);
  }

  // Every row of a query, each as its columns' text ("" for NULL).
  std::vector<std::vector<String>> Rows(const fbtest::TempDatabase& Db, const String& Sql) {
    auto att = Db.Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, Sql);
    tr.Commit();
    std::vector<std::vector<String>> rows;
    for (const auto& r : rs.Rows) {
      rows.emplace_back();
      for (const auto& v : r) {
        if (v.IsNull()) rows.back().push_back(String());
        else if (v.GetKind() == fb::Value::Kind::Text) rows.back().push_back(v.AsText());
        else if (v.GetKind() == fb::Value::Kind::Int) rows.back().push_back(Utf8ToString(std::to_string(v.AsInt64())));
        else if (v.GetKind() == fb::Value::Kind::Float) rows.back().push_back(FloatToStr(v.AsDouble()));
        else rows.back().push_back(u"?");
      }
    }
    return rows;
  }
  Integer Count(const fbtest::TempDatabase& Db, const String& Sql) {
    return StrToInt(Rows(Db, Sql).at(0).at(0));
  }

  testsupport::TempFolder files_{"ferrowick-import"};
};

}  // namespace morvektest
