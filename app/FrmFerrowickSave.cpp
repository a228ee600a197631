// The main window's save back: the list's new customers (normal mode) or
// every row of the loaded worksheet (full mode), one transaction per
// customer, each new customer with its account row.
#include <array>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickTransfer.h"
#include "app/FrmSimpleDataMod.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

using namespace ferrowick_window;

namespace {

const Char* const kCustomerInsert =
    u"INSERT INTO CUSTOMER(CORP_ID,CORP_NAME,CORP_SNAME,CORP_TEL,\r\n"
    u"CORP_FAX,CORP_ZIPCODE,PARANT_CORP,CLASS_ID,CLASS_NAME,TAX_FLAG,\r\n"
    u"BUSINESS_NUM,CORP_ADDRESS,INVO_ADDRESS,FAC_ADDRESS,FREI_ADDRESS,\r\n"
    u"BOSS,CONT_PEOPLE,CONT_PHONE,CONT_MOBILE,EMPLOYEE_ID,EMPLOYEE_NAME,\r\n"
    u"PAY_CLASS,CHECK_TITLE,PRICE_NO,HISTPRICE_YN,CLOSEACC_DAY,\r\n"
    u"CHG_DATETIME,CHG_USER,CHG_HOST,CR_DATETIME,CR_USER,CR_HOST,\r\n"
    u"WUID) VALUES(:CORP_ID,:CORP_NAME,:CORP_SNAME,:CORP_TEL,\r\n"
    u":CORP_FAX,:CORP_ZIPCODE,:PARANT_CORP,:CLASS_ID,:CLASS_NAME,:TAX_FLAG,\r\n"
    u":BUSINESS_NUM,:CORP_ADDRESS,:INVO_ADDRESS,:FAC_ADDRESS,:FREI_ADDRESS,\r\n"
    u":BOSS,:CONT_PEOPLE,:CONT_PHONE,:CONT_MOBILE,:EMPLOYEE_ID,:EMPLOYEE_NAME,\r\n"
    u":PAY_CLASS,:CHECK_TITLE,:PRICE_NO,:HISTPRICE_YN,:CLOSEACC_DAY,\r\n"
    u":CHG_DATETIME,:CHG_USER,:CHG_HOST,:CR_DATETIME,:CR_USER,:CR_HOST,\r\n"
    u":WUID)  ";

const Char* const kAccountInsert =
    u"INSERT INTO CUSTOMER_ACCOUNTS(CORP_ID,BEFORE_NOTPAY,BEFORE_ADVPAY,\r\n"
    u"NOTPAY,ADVPAY,CHG_DATETIME,CHG_USER,CHG_HOST,CR_DATETIME,CR_USER,CR_HOST,WUID) \r\n"
    u"  VALUES (:CORP_ID,:BEFORE_NOTPAY,:BEFORE_ADVPAY,:NOTPAY,:ADVPAY,:CHG_DATETIME,\r\n"
    u":CHG_USER,:CHG_HOST,:CR_DATETIME,:CR_USER,:CR_HOST,:WUID)";

const Char* const kCustomerUpdate =
    u"UPDATE CUSTOMER SET \r\n"
    u" CORP_NAME = :CORP_NAME \r\n"
    u" ,CORP_SNAME = :CORP_SNAME\r\n"
    u" ,CORP_TEL = :CORP_TEL \r\n"
    u" ,CORP_FAX = :CORP_FAX \r\n"
    u" ,CORP_ZIPCODE = :CORP_ZIPCODE \r\n"
    u" ,CORP_ADDRESS = :CORP_ADDRESS \r\n"
    u" ,INVO_ADDRESS = :INVO_ADDRESS \r\n"
    u" ,FAC_ADDRESS = :FAC_ADDRESS \r\n"
    u" ,FREI_ADDRESS = :FREI_ADDRESS \r\n"
    u" ,BOSS = :BOSS \r\n"
    u" ,CONT_PEOPLE = :CONT_PEOPLE \r\n"
    u" ,CONT_PHONE = :CONT_PHONE \r\n"
    u" ,CONT_MOBILE = :CONT_MOBILE \r\n"
    u"WHERE CORP_ID =:CORP_ID ";

// The customer insert's text parameters the normal save takes from the
// same-named fields.
constexpr std::array<const Char*, 24> kListedTexts{
    u"CORP_ID",      u"CORP_NAME",    u"CORP_SNAME",  u"CORP_TEL",    u"CORP_FAX",     u"CORP_ZIPCODE",
    u"PARANT_CORP",  u"CLASS_ID",     u"CLASS_NAME",  u"TAX_FLAG",    u"BUSINESS_NUM", u"CORP_ADDRESS",
    u"INVO_ADDRESS", u"FAC_ADDRESS",  u"FREI_ADDRESS", u"BOSS",       u"CONT_PEOPLE",  u"CONT_PHONE",
    u"CONT_MOBILE",  u"EMPLOYEE_ID",  u"EMPLOYEE_NAME", u"PAY_CLASS", u"CHECK_TITLE",  u"HISTPRICE_YN"};

// The audit values of one customer's rows, the time read once.
struct TAudit {
  String Time = AuditTime();
  String Wuid = SimpleDataMod->wuid();
  void Bind(TSQLQuery* Query) const {
    Query->ParamByName(u"CHG_DATETIME")->SetAsString(Time);
    Query->ParamByName(u"CR_DATETIME")->SetAsString(Time);
    for (const Char* user : {u"CHG_USER", u"CR_USER"}) Query->ParamByName(user)->SetAsString(u"qimport");
    for (const Char* host : {u"CHG_HOST", u"CR_HOST"}) Query->ParamByName(host)->SetAsString(u"127.0.0.1");
    Query->ParamByName(u"WUID")->SetAsString(Wuid);
  }
};

void Prepare(TSQLQuery* Query, const Char* Sql) {
  Query->Close();
  Query->SQL()->SetText(Sql);
}

// The account row of a new customer, on a query holding the account insert.
void InsertAccount(TSQLQuery* Query, const String& Code, const TAudit& Audit) {
  Query->ParamByName(u"CORP_ID")->SetAsString(Code);
  for (const Char* amount : {u"BEFORE_NOTPAY", u"BEFORE_ADVPAY", u"NOTPAY", u"ADVPAY"})
    Query->ParamByName(amount)->SetAsFloat(0);
  Audit.Bind(Query);
  Query->ExecSQL();
}

Integer IntegerOr(const String& Text, Integer Otherwise) {
  Integer v = 0;
  return TryStrToInt(Text, v) ? v : Otherwise;
}

// Cell n (k) of the full mode: trimmed, cut to k characters, trimmed again.
String CellCut(TVynStringGrid* Grid, Integer Col, Integer Row, Integer Chars) {
  const String text = Trim(Grid->Cells(Col, Row));
  return Trim(LeftCharacters(text, static_cast<std::size_t>(std::max(Chars, 0))));
}

bool RowIsBlank(TVynStringGrid* Grid, Integer Row) {
  for (Integer c = 0; c < Grid->ColCount(); ++c)
    if (!Trim(Grid->Cells(c, Row)).empty()) return false;
  return true;
}

// Clears a flag when the scope ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : flag_(Flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TFormFerrowick::SpeedButton5Click(TObject* Sender) {
  (void)Sender;
  if (saving_) return;
  TFlagScope saving(saving_);
  TBusyCursor busy;
  if (CheckBox1->Checked())
    SaveSheetRows();
  else
    SaveListed();
}

// ---- Normal mode ---------------------------------------------------------------------------

void TFormFerrowick::SaveListed() {
  TSQLConnection* db = SimpleDataMod->SQLConnection1;
  ProgressBar1->SetPosition(0);
  ProgressBar1->SetMax(CDS_DataMaster->RecordCount());
  CDS_DataMaster->First();
  TField* code = CDS_DataMaster->FieldByName(u"CORP_ID");
  const Char* const kCodeProbe = u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID = :CORP_ID";
  TPreparedStatements statements(db);
  while (!CDS_DataMaster->Eof()) {
    const Integer number = CDS_DataMaster->RecNo();
    ProgressBar1->SetPosition(number);
    const String corpId = code->AsString();
    const String who = u"第 " + IntToStr(number) + u" 筆 (客戶編號 " + corpId + u"): ";
    if (corpId.empty()) throw Exception(who + u"客戶編號空白，無法存檔");
    try {
      InTransaction(db, [&] {
        if (ProbeFinds(statements.For(kCodeProbe), kCodeProbe, u"CORP_ID", corpId, kCorpIdLength)) return;
        const TAudit audit;
        TSQLQuery* insert = statements.For(kCustomerInsert);
        for (const Char* name : kListedTexts)
          insert->ParamByName(name)->SetAsString(CDS_DataMaster->FieldByName(name)->AsString());
        insert->ParamByName(u"PRICE_NO")->SetAsInteger(IntegerOr(CDS_DataMaster->FieldByName(u"PRICE_NO")->AsString(), 0));
        insert->ParamByName(u"CLOSEACC_DAY")
            ->SetAsInteger(IntegerOr(CDS_DataMaster->FieldByName(u"CLOSEACC_DAY")->AsString(), 31));
        audit.Bind(insert);
        insert->ExecSQL();
        InsertAccount(statements.For(kAccountInsert), corpId, audit);
      });
    } catch (...) {
      throw Exception(who + CurrentMessage());
    }
    CDS_DataMaster->Next();
  }
  MessageDlg(u"資料匯入完成..!", mtWarning, {mbOK}, 0);
}

// ---- Full mode ------------------------------------------------------------------------------

void TFormFerrowick::SaveSheetRows() {
  TSQLConnection* db = SimpleDataMod->SQLConnection1;
  TVynStringGrid* g = VynStringGrid1;
  ProgressBar1->SetMax(g->RowCount());
  ProgressBar1->SetPosition(0);
  Integer failed = 0;
  String firstFailure;
  for (Integer r = 0; r < g->RowCount(); ++r) {
    ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
    if (RowIsBlank(g, r)) continue;
    const String corpId = CellCut(g, 0, r, 10);
    try {
      if (corpId.empty()) throw Exception(u"客戶編號空白");
      InTransaction(db, [&] {
        const TAudit audit;
        auto cell = [&](Integer Col, Integer Chars) { return CellCut(g, Col, r, Chars); };
        auto setText = [&](const Char* Name, const String& Value) { SQLQuery1->ParamByName(Name)->SetAsString(Value); };
        // The columns the update sets, the same in the insert.
        auto setShared = [&] {
          setText(u"CORP_ID", corpId);
          setText(u"CORP_NAME", cell(1, 50));
          setText(u"CORP_SNAME", cell(1, 20));
          setText(u"CORP_TEL", cell(5, 20));
          setText(u"CORP_FAX", cell(7, 20));
          setText(u"CORP_ZIPCODE", cell(12, 5));
          for (const Char* a : {u"CORP_ADDRESS", u"INVO_ADDRESS", u"FAC_ADDRESS", u"FREI_ADDRESS"}) setText(a, cell(9, 60));
          setText(u"BOSS", cell(4, 10));
          setText(u"CONT_PEOPLE", cell(4, 10));
          setText(u"CONT_PHONE", cell(6, 20));
          setText(u"CONT_MOBILE", cell(5, 20));
        };
        const String email = cell(8, 20);
        if (ProbeFinds(SQLQuery1, u"SELECT CORP_ID,CORP_NAME FROM CUSTOMER  WHERE CORP_ID = :CORP_ID", u"CORP_ID",
                       corpId, kCorpIdLength)) {
          Prepare(SQLQuery1, kCustomerUpdate);
          setShared();
          SQLQuery1->ExecSQL();
          Prepare(SQLQuery1, u"UPDATE CUSTOMER2 SET EMAIL = :EMAIL WHERE CORP_ID = :CORP_ID ");
          setText(u"CORP_ID", corpId);
          setText(u"EMAIL", email);
          SQLQuery1->ExecSQL();
          return;
        }
        const String employeeId = cell(10, 10);
        String employeeName;
        // Cut to ten characters, the code always fits its parameter.
        Prepare(SQLQuery2, u"SELECT EMPLOYEE_NAME FROM EMPLOYEE WHERE EMPLOYEE_ID = :EMPLOYEE_ID");
        SQLQuery2->ParamByName(u"EMPLOYEE_ID")->SetAsString(employeeId);
        SQLQuery2->Open();
        if (!SQLQuery2->Eof()) employeeName = SQLQuery2->Fields()->Fields(0)->AsString();
        SQLQuery2->Close();
        Prepare(SQLQuery1, kCustomerInsert);
        setShared();
        setText(u"PARANT_CORP", corpId);
        setText(u"CLASS_ID", cell(2, 10));
        setText(u"CLASS_NAME", cell(3, 20));
        setText(u"TAX_FLAG", u"1");
        setText(u"BUSINESS_NUM", String());
        setText(u"EMPLOYEE_ID", employeeId);
        setText(u"EMPLOYEE_NAME", employeeName);
        setText(u"PAY_CLASS", String());
        setText(u"CHECK_TITLE", String());
        SQLQuery1->ParamByName(u"PRICE_NO")->SetAsInteger(1);
        setText(u"HISTPRICE_YN", u"Y");
        SQLQuery1->ParamByName(u"CLOSEACC_DAY")->SetAsInteger(31);
        audit.Bind(SQLQuery1);
        SQLQuery1->ExecSQL();
        Prepare(SQLQuery1, u"INSERT INTO CUSTOMER2 (CORP_ID,EMAIL,WUID) values(:CORP_ID,:EMAIL,:WUID) ");
        setText(u"CORP_ID", corpId);
        setText(u"EMAIL", email);
        setText(u"WUID", audit.Wuid);
        SQLQuery1->ExecSQL();
        Prepare(SQLQuery1, kAccountInsert);
        InsertAccount(SQLQuery1, corpId, audit);
      });
    } catch (...) {
      if (failed++ == 0)
        firstFailure = u"第 " + IntToStr(r + 1) + u" 列 (客戶編號 " + corpId + u"): " + CurrentMessage();
    }
  }
  String text = u"資料轉入完成..!";
  if (failed > 0) text += u"\r\n共 " + IntToStr(failed) + u" 列未能轉入，第一列：" + firstFailure;
  Application->MessageBox(text.c_str(), nullptr, MB_OK);
}
