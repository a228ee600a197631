// The main window's filter: the search dialog over the list's table, then
// the list shows the picked customers, or the search's result when none
// was picked.
#include <algorithm>
#include <memory>
#include <string>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickFields.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace ferrowick_window {

bool ServerCodeOrder(const String& A, const String& B) {
  auto key = [](const String& Code) {
    std::string bytes = StringToUtf8(Code);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
  };
  return key(A) < key(B);
}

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

  // Reading many picks and listing them takes seconds.
  TBusyCursor busy;
  // Both read before the list reopens: reopening the list clears the
  // dialog's picks when its grid shows the list.
  const std::vector<String> codes = TextLines(search->GetMutiValue(u"CORP_ID").AsString());
  const String searched = search->GetSQLText().AsString();
  if (!codes.empty()) {
    ListPicks(fields, codes);
  } else if (!searched.empty()) {
    CDS_DataMaster->Close();
    CDS_DataMaster->SetCommandText(searched);
    CDS_DataMaster->Open();
  }
  // Else nothing was searched or picked: the list stays as it was.
}

void TFormFerrowick::ListPicks(const String& Fields, const std::vector<String>& Codes) {
  if (Codes.size() > kInListLimit) {
    ListManyPicks(Fields, Codes);
    return;
  }
  CDS_DataMaster->Close();
  CDS_DataMaster->SetCommandText(PickedCustomersStatement(Fields, Codes));
  CDS_DataMaster->Open();
}

// Firebird 3 tests each row against the values of an IN list one by one, so
// one statement over n picks costs about n x n comparisons: seconds at
// 10,000 picks, far longer at 100,000. Many picks are therefore read
// kPickGroup codes at a time, the groups taken in the server's order of
// CORP_ID, so that the rows come out as the one statement would give them.
// The first group opens the list through its provider; the others are
// appended outside the change log. The list's command text is then the one
// statement with the same rows, and the next listing works as before. A
// group the server refuses leaves the list closed, as a failing open does.
void TFormFerrowick::ListManyPicks(const String& Fields, std::vector<String> Codes) {
  std::sort(Codes.begin(), Codes.end(), ServerCodeOrder);
  auto group = [&](std::size_t From) {
    return PickedCustomersStatement(
        Fields,
        std::vector<String>(Codes.begin() + static_cast<std::ptrdiff_t>(From),
                            Codes.begin() + static_cast<std::ptrdiff_t>(std::min(Codes.size(), From + kPickGroup))));
  };
  // Rows are appended in code order; an active sort orders them once at the end.
  const String indexName = CDS_DataMaster->IndexName(), indexFields = CDS_DataMaster->IndexFieldNames();
  CDS_DataMaster->Close();
  CDS_DataMaster->SetCommandText(group(0));
  TControlsOff off(CDS_DataMaster);
  try {
    if (!indexFields.empty() || !indexName.empty()) CDS_DataMaster->SetIndexName(String());
    CDS_DataMaster->Open();
    CDS_DataMaster->SetLogChanges(false);
    std::unique_ptr<TSQLDataSet> rows(new TSQLDataSet(nullptr));
    rows->SetSQLConnection(SQLData->SQLConnection());
    rows->SetParamCheck(false);
    TFields* target = CDS_DataMaster->Fields();
    // The groups as the progress: the first is read, then each other one.
    ProgressBar1->SetMax(static_cast<Integer>((Codes.size() + kPickGroup - 1) / kPickGroup));
    ProgressBar1->SetPosition(1);
    for (std::size_t from = kPickGroup; from < Codes.size(); from += kPickGroup) {
      ProgressBar1->SetPosition(static_cast<Integer>(from / kPickGroup) + 1);
      rows->SetCommandText(group(from));
      rows->Open();
      TFields* source = rows->Fields();
      for (; !rows->Eof(); rows->Next()) {
        CDS_DataMaster->Append();
        for (Integer i = 0; i < target->Count(); ++i) target->Fields(i)->SetValue(source->Fields(i)->Value());
        CDS_DataMaster->Post();
      }
      rows->Close();
    }
    CDS_DataMaster->SetLogChanges(true);
    if (!indexFields.empty()) CDS_DataMaster->SetIndexFieldNames(indexFields);
    else if (!indexName.empty()) CDS_DataMaster->SetIndexName(indexName);
    CDS_DataMaster->First();
  } catch (...) {
    CDS_DataMaster->SetLogChanges(true);
    CDS_DataMaster->Close();
    // Closed, the list only takes its sort back for the next opening.
    if (!indexFields.empty()) CDS_DataMaster->SetIndexFieldNames(indexFields);
    else if (!indexName.empty()) CDS_DataMaster->SetIndexName(indexName);
    throw;
  }
  CDS_DataMaster->SetCommandText(PickedCustomersStatement(Fields, Codes));
}
