// The search dialog's conditions and statement: adding a condition, the
// search itself and the reset.
#include "app/FrmSearch.h"
#include "app/FrmSearchQuery.h"

#include "dbbuttons/DBSearch.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace ferrowick {

String SearchValue(Integer Mode, const String& Keyword) {
  switch (Mode) {
    case 0:
      return u"'" + Keyword + u"'";
    case 1:
      return u"'" + Keyword + u"%'";
    default:
      return u"'%" + Keyword + u"%'";
  }
}

String SearchLiteral(const String& Value) {
  if (Value.size() < 2 || Value.front() != u'\'' || Value.back() != u'\'') return QuotedStr(Value);
  return QuotedStr(StringView(Value).substr(1, Value.size() - 2));
}

String ConditionLine(const String& Join, const String& Column, const String& Op, const String& Value) {
  return u" " + Join + u" " + Column + u" " + Op + u" " + SearchLiteral(Value) + u" ";
}

}  // namespace ferrowick

using namespace ferrowick;

namespace {

const String kJoins[][2] = {{u"首要", u"WHERE"}, {u"加上", u"AND"}, {u"或者", u"OR"}};
const char16_t* const kOperators[] = {u" = ", u" like ", u" like "};

String JoinFor(const String& Item) {
  for (const auto& join : kJoins)
    if (join[0] == Item) return join[1];
  return String();
}

}  // namespace

// ---- Add condition ------------------------------------------------------------------------------------

void TFormSearchData::SpeedButton3Click(TObject* Sender) {
  (void)Sender;
  const String keyword = Edit1->Text();
  // Characters, not UTF-16 units: a name of Extension B characters takes
  // two units a character and would otherwise be refused at half the limit.
  if (CharacterCount(keyword) > static_cast<std::size_t>(KeywordLimit))
    throw Exception(Format(u"關鍵字超過 %d 個字元，無法加入條件", {KeywordLimit}));
  const Integer mode = RadioGroup1->ItemIndex();
  CDS_SQL->Append();
  try {
    CDS_SQL->FieldByName(u"recid")->SetAsInteger(CDS_SQL->RecordCount() + 1);
    CDS_SQL->FieldByName(u"SQL_WHERE")->SetAsString(JoinFor(RadioGroup2->Items()->Strings(RadioGroup2->ItemIndex())));
    CDS_SQL->FieldByName(u"Col_Name")->SetAsString(ComboBox2->Items()->Strings(ComboBox1->ItemIndex()));
    CDS_SQL->FieldByName(u"Col_DisplayName")->SetAsString(ComboBox1->Items()->Strings(ComboBox1->ItemIndex()));
    CDS_SQL->FieldByName(u"SQL_GEN")->SetAsString(kOperators[mode < 0 || mode > 2 ? 2 : mode]);
    CDS_SQL->FieldByName(u"SCH_VALUE")->SetAsString(SearchValue(mode, keyword));
    CDS_SQL->Post();
  } catch (...) {
    CDS_SQL->Cancel();
    throw;
  }
  SetJoinItems(false);
}

// ---- Search -----------------------------------------------------------------------------------------------

void TFormSearchData::SpeedButton1Click(TObject* Sender) {
  (void)Sender;
  TBusyCursor busy;
  SearchEdit1->SetDataField(String());
  if (CDS_SQL->IsEmpty()) SpeedButton3Click(SpeedButton3);
  if (sSelectField.empty()) sSelectField = u" * ";
  sqlLines_->Clear();
  sqlLines_->Add(u"SELECT " + sSelectField + u" FROM ");
  sqlLines_->Add(sTableName + u" ");
  {
    TControlsOff off(CDS_SQL);
    const TBookmark at = CDS_SQL->Bookmark();
    for (CDS_SQL->First(); !CDS_SQL->Eof(); CDS_SQL->Next())
      sqlLines_->Add(
          ConditionLine(CDS_SQL->FieldByName(u"SQL_WHERE")->AsString(), CDS_SQL->FieldByName(u"Col_Name")->AsString(),
                        CDS_SQL->FieldByName(u"SQL_GEN")->AsString(), CDS_SQL->FieldByName(u"SCH_VALUE")->AsString()));
    CDS_SQL->GotoBookmark(at);
  }
  sqlLines_->Add(u" " + sSQLString);

  // A failing statement leaves CDS_Query as it was: its statement, and its
  // rows when it showed some.
  const String previousText = CDS_Query->CommandText();
  const bool wasOpen = CDS_Query->Active();
  CDS_Query->Close();
  CDS_Query->SetCommandText(sqlLines_->Text());
  try {
    CDS_Query->Open();
  } catch (...) {
    CDS_Query->SetCommandText(previousText);
    // A lost link closed the connection: the rows cannot be read again,
    // and nothing connects behind the operator's back.
    TSQLConnection* db = SQLDataSet1->SQLConnection();
    if (wasOpen && db && db->Connected()) {
      try {
        CDS_Query->Open();
      } catch (...) {
        // The first failure is the one the operator needs to see.
      }
    }
    throw;
  }
  if (!CDS_Query->IsEmpty()) {
    DS->SetDataSet(CDS_Query);
    // The open moved CDS_Query before DS showed it: the memo follows the
    // record now shown.
    ShowStock();
  } else {
    busy.Restore();
    ShowMessage(u"找不到該條件資料!");
  }
  ApplyTitles();
  ApplyWidthRule();
}

// ---- Reset -----------------------------------------------------------------------------------------------

void TFormSearchData::SpeedButton2Click(TObject* Sender) {
  (void)Sender;
  Edit1->SetText(String());
  try {
    DS->SetDataSet(TB);
  } catch (...) {
    FillFieldLists();
    throw;
  }
  FillFieldLists();
  {
    TControlsOff off(CDS_SQL);
    while (!CDS_SQL->IsEmpty()) {
      CDS_SQL->First();
      CDS_SQL->Delete();
    }
  }
  SetJoinItems(true);
}
