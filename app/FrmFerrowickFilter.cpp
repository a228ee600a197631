// The main window's filter: the search dialog over the list's table, then
// the list shows the picked customers, or the search's result when none
// was picked.
#include <algorithm>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickFields.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"

namespace ferrowick_window {

String PickedCustomersStatement(const String& Fields, const std::vector<String>& Codes) {
  auto inList = [&](std::size_t from, std::size_t to) {
    String list = u"CORP_ID in (";
    for (std::size_t i = from; i < to; ++i) list += (i > from ? u"," : u"") + QuotedStr(Codes[i]);
    return list + u")";
  };
  String where;
  if (Codes.size() <= kInListLimit) {
    where = inList(0, Codes.size());
  } else {
    where = u"(";
    for (std::size_t from = 0; from < Codes.size(); from += kInListLimit)
      where += (from ? u" or " : u"") + inList(from, std::min(Codes.size(), from + kInListLimit));
    where += u")";
  }
  return u"select " + Fields + u" from CUSTOMER where " + where + u" order by CORP_ID";
}

}  // namespace ferrowick_window

using namespace ferrowick_window;

namespace {

// The lines of a text whose every line ends with CR LF.
std::vector<String> TextLines(const String& Text) {
  std::vector<String> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = Text.find(u"\r\n", start)) != String::npos; start = end + 2)
    lines.push_back(Text.substr(start, end - start));
  return lines;
}

}  // namespace

void TFormFerrowick::SpeedButton2Click(TObject* Sender) {
  (void)Sender;
  String fields;
  for (Integer i = 0; i < CDS_DataMaster->Fields()->Count(); ++i)
    fields += (i ? u"," : u"") + CDS_DataMaster->Fields()->Fields(i)->FieldName();
  fields += u" ";

  DS_Search->SetDataSet(CDS_DataMaster);
  TFormSearchData::init();
  TFormSearchData* search = FormSearchData;
  search->SQLDataSet1->SetSQLConnection(SimpleDataMod->SQLConnection1);
  search->DS = DS_Search;
  search->sTableName = u"CUSTOMER";
  search->TB = CDS_DataMaster;
  search->sSelectField = fields;
  search->sSQLString = u" ORDER BY CORP_ID";
  if (!search->SHOW()) return;

  // Both read before the list reopens: reopening the list clears the
  // dialog's picks when its grid shows the list.
  const std::vector<String> codes = TextLines(search->GetMutiValue(u"CORP_ID").AsString());
  const String searched = search->GetSQLText().AsString();
  String statement;
  if (!codes.empty()) {
    statement = PickedCustomersStatement(fields, codes);
  } else if (!searched.empty()) {
    statement = searched;
  } else {
    return;  // nothing searched, nothing picked: the list stays as it was
  }
  CDS_DataMaster->Close();
  CDS_DataMaster->SetCommandText(statement);
  CDS_DataMaster->Open();
}
