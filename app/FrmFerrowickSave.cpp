// The main window's save back: the list's new customers (normal mode) or
// every row of the loaded worksheet (full mode), each new customer with its
// account row. One transaction holds the whole save and a savepoint each
// customer, so a customer is written whole or not at all while the server
// forces one write per save, not one per customer.
#include <array>
#include <utility>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickTransfer.h"
#include "app/FrmSimpleDataMod.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/FlagScope.h"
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

// A full-mode value: the parameter, the worksheet column it is read from
// and the characters kept of the trimmed cell.
struct TSheetCell {
  const Char* Param;
  Integer Col;
  Integer Chars;
};

// The cells the customer update sets, the same in the insert.
constexpr std::array<TSheetCell, 13> kSheetShared{{{u"CORP_NAME", 1, 50},
                                                   {u"CORP_SNAME", 1, 20},
                                                   {u"CORP_TEL", 5, 20},
                                                   {u"CORP_FAX", 7, 20},
                                                   {u"CORP_ZIPCODE", 12, 5},
                                                   {u"CORP_ADDRESS", 9, 60},
                                                   {u"INVO_ADDRESS", 9, 60},
                                                   {u"FAC_ADDRESS", 9, 60},
                                                   {u"FREI_ADDRESS", 9, 60},
                                                   {u"BOSS", 4, 10},
                                                   {u"CONT_PEOPLE", 4, 10},
                                                   {u"CONT_PHONE", 6, 20},
                                                   {u"CONT_MOBILE", 5, 20}}};
// The cells only the insert takes.
constexpr std::array<TSheetCell, 2> kSheetInsertOnly{{{u"CLASS_ID", 2, 10}, {u"CLASS_NAME", 3, 20}}};
// The code (also the parent's), the e-mail of CUSTOMER2 and the employee.
constexpr TSheetCell kSheetCode{u"CORP_ID", 0, 10};
constexpr TSheetCell kSheetEmail{u"EMAIL", 8, 20};
constexpr TSheetCell kSheetEmployee{u"EMPLOYEE_ID", 10, 10};
// The insert's texts that come from no cell.
constexpr std::array<std::pair<const Char*, const Char*>, 5> kSheetFixedTexts{
    {{u"TAX_FLAG", u"1"}, {u"BUSINESS_NUM", u""}, {u"PAY_CLASS", u""}, {u"CHECK_TITLE", u""}, {u"HISTPRICE_YN", u"Y"}}};

const Char* const kSheetProbe = u"SELECT CORP_ID,CORP_NAME FROM CUSTOMER  WHERE CORP_ID = :CORP_ID";
const Char* const kEmailUpdate = u"UPDATE CUSTOMER2 SET EMAIL = :EMAIL WHERE CORP_ID = :CORP_ID ";
const Char* const kEmailInsert = u"INSERT INTO CUSTOMER2 (CORP_ID,EMAIL,WUID) values(:CORP_ID,:EMAIL,:WUID) ";
const Char* const kEmployeeName = u"SELECT EMPLOYEE_NAME FROM EMPLOYEE WHERE EMPLOYEE_ID = :EMPLOYEE_ID";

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

String SheetValue(TVynStringGrid* Grid, Integer Row, const TSheetCell& Cell) {
  return CellCut(Grid, Cell.Col, Row, Cell.Chars);
}

template <std::size_t N>
void BindCells(TSQLQuery* Query, TVynStringGrid* Grid, Integer Row, const std::array<TSheetCell, N>& Cells) {
  for (const TSheetCell& c : Cells) Query->ParamByName(c.Param)->SetAsString(SheetValue(Grid, Row, c));
}

// The employee's name, empty when there is no such employee (the code is
// cut to its column's ten characters, so it always fits the parameter).
String EmployeeName(TPreparedStatements& Statements, const String& EmployeeId) {
  TSQLQuery* query = Statements.For(kEmployeeName);
  query->Close();
  query->ParamByName(u"EMPLOYEE_ID")->SetAsString(EmployeeId);
  query->Open();
  String name;
  if (!query->Eof()) name = query->Fields()->Fields(0)->AsString();
  query->Close();
  return name;
}

// One worksheet row of the full mode: the customer on file updated with
// its e-mail, or inserted with its e-mail and account rows.
void WriteSheetRow(TPreparedStatements& Statements, TVynStringGrid* Grid, Integer Row, const String& CorpId) {
  const String email = SheetValue(Grid, Row, kSheetEmail);
  auto setText = [](TSQLQuery* Query, const Char* Name, const String& Value) {
    Query->ParamByName(Name)->SetAsString(Value);
  };
  if (ProbeFinds(Statements.For(kSheetProbe), kSheetProbe, u"CORP_ID", CorpId, kCorpIdLength)) {
    TSQLQuery* update = Statements.For(kCustomerUpdate);
    setText(update, u"CORP_ID", CorpId);
    BindCells(update, Grid, Row, kSheetShared);
    update->ExecSQL();
    TSQLQuery* mail = Statements.For(kEmailUpdate);
    setText(mail, u"CORP_ID", CorpId);
    setText(mail, u"EMAIL", email);
    mail->ExecSQL();
    return;
  }
  const TAudit audit;
  const String employeeId = SheetValue(Grid, Row, kSheetEmployee);
  const String employeeName = EmployeeName(Statements, employeeId);
  TSQLQuery* insert = Statements.For(kCustomerInsert);
  setText(insert, u"CORP_ID", CorpId);
  setText(insert, u"PARANT_CORP", CorpId);
  BindCells(insert, Grid, Row, kSheetShared);
  BindCells(insert, Grid, Row, kSheetInsertOnly);
  setText(insert, u"EMPLOYEE_ID", employeeId);
  setText(insert, u"EMPLOYEE_NAME", employeeName);
  for (const auto& [name, text] : kSheetFixedTexts) setText(insert, name, text);
  insert->ParamByName(u"PRICE_NO")->SetAsInteger(1);
  insert->ParamByName(u"CLOSEACC_DAY")->SetAsInteger(31);
  audit.Bind(insert);
  insert->ExecSQL();
  TSQLQuery* mail = Statements.For(kEmailInsert);
  setText(mail, u"CORP_ID", CorpId);
  setText(mail, u"EMAIL", email);
  setText(mail, u"WUID", audit.Wuid);
  mail->ExecSQL();
  InsertAccount(Statements.For(kAccountInsert), CorpId, audit);
}

// One transaction over a walk of records with a savepoint before each
// record's writes. A record that fails is undone alone (its savepoint
// rolled back) and the walk decides whether to go on; what the records
// before it wrote stays for Commit. When a record cannot be undone (the
// connection gone: the server undoes the whole transaction), nothing of
// the walk can be kept: the transaction is rolled back at once, Lost()
// answers true and Commit raises; nothing connects again meanwhile.
// Destroyed without Commit (an unexpected failure), the transaction is
// rolled back.
//
// When nothing is kept, or the link goes while committing (when the server
// may have committed or not), the text raised names the first record
// written and how many were: those are the ones not on file, or not known
// to be. BeforeFirstOnFile: every record before the first one written is on
// file (a walk that writes only what is not), and the next walk carries on
// from the first one written.
class TRecordWalk {
 public:
  TRecordWalk(TSQLConnection* Db, TPreparedStatements& Statements, bool BeforeFirstOnFile)
      : db_(Db), statements_(Statements), beforeFirstOnFile_(BeforeFirstOnFile) {
    db_->StartTransaction();
  }
  ~TRecordWalk() { RollBackQuietly(); }
  TRecordWalk(const TRecordWalk&) = delete;
  TRecordWalk& operator=(const TRecordWalk&) = delete;

  // Runs Writes of the record Which ("第 5 筆 (客戶編號 A001)") under its
  // savepoint; when they raise, the record is undone and the exception
  // passes on.
  template <class F>
  void Record(const String& Which, F&& Writes) {
    CheckTransaction();
    statements_.For(kSavepoint)->ExecSQL();
    try {
      Writes();
      if (written_++ == 0) firstWritten_ = Which;
    } catch (...) {
      if (!db_->InTransaction()) {
        // The connection went, and the transaction with it.
        lost_ = true;
        lostWhy_ = kTransactionGone;
        throw;
      }
      try {
        statements_.For(kUndo)->ExecSQL();
      } catch (...) {
        lost_ = true;
        lostWhy_ = CurrentMessage();
        RollBackQuietly();
      }
      throw;
    }
  }

  bool Lost() const { return lost_; }

  // Commits what the walk wrote; raises when nothing could be kept, or
  // when the link went while committing.
  void Commit() {
    CheckTransaction();
    try {
      db_->Commit();
    } catch (...) {
      const String why = CurrentMessage();
      if (!db_->Connected() && written_ > 0)
        throw Exception(why + u"\r\n" + kCommitUnknown + Written(u"可能在檔中，也可能不在", kSaveAgain));
      RollBackQuietly();
      throw Exception(NothingKept(why));
    }
  }

  // Ends a walk stopped by a failing record: keeps the records before it
  // and raises Why (with why nothing was kept, when that is so).
  [[noreturn]] void Stop(const String& Why) {
    try {
      Commit();
    } catch (...) {
      throw Exception(Why + u"\r\n" + CurrentMessage());
    }
    throw Exception(Why);
  }

 private:
  static constexpr const Char* kSavepoint = u"SAVEPOINT SAVE_RECORD";
  static constexpr const Char* kUndo = u"ROLLBACK TO SAVEPOINT SAVE_RECORD";
  static constexpr const Char* kNothingKept = u"本次回存未寫入任何資料：";
  static constexpr const Char* kTransactionGone = u"連線中斷時，伺服器已取消這次回存的交易。";
  static constexpr const Char* kCommitUnknown = u"提交時連線中斷，無法得知本次回存是否已存檔。";
  static constexpr const Char* kSaveAgain = u"連線恢復後請再「資料回存」一次：已在檔中的客戶會略過";

  // Which records are on file, and which not: "Not" says what is known of
  // the ones written; Next, where the next walk goes on.
  String Written(const String& Not, const String& Next) const {
    String text = u"\r\n";
    if (beforeFirstOnFile_) text += firstWritten_ + u" 之前的客戶都已在檔中；";
    text += u"自" + firstWritten_ + u" 起，本次寫入的 " + IntToStr(written_) + u" 位客戶" + Not;
    return text + u"，" + Next + u"。";
  }
  String NothingKept(const String& Why) const {
    String text = kNothingKept + Why;
    if (written_ == 0) return text;
    // Only new customers are written where the ones before the first are
    // on file; elsewhere customers on file may have been changed.
    return text +
           Written(beforeFirstOnFile_ ? u"都不在檔中" : u"的寫入都未存檔",
                   beforeFirstOnFile_ ? u"下次回存由" + firstWritten_ + u" 起繼續" : String(u"下次回存會再寫入它們"));
  }

  // Raises once nothing of the walk can be kept: a record could not be
  // undone, or the transaction went with the connection.
  void CheckTransaction() {
    if (!lost_ && !db_->InTransaction()) {
      lost_ = true;
      lostWhy_ = kTransactionGone;
    }
    if (lost_) throw Exception(NothingKept(lostWhy_));
  }

  void RollBackQuietly() {
    try {
      if (db_->InTransaction()) db_->Rollback();
    } catch (...) {
    }
  }

  TSQLConnection* db_;
  TPreparedStatements& statements_;
  const bool beforeFirstOnFile_;
  bool lost_ = false;
  String lostWhy_;
  Integer written_ = 0;
  String firstWritten_;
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
  TRecordWalk walk(db, statements, true);
  while (!CDS_DataMaster->Eof()) {
    const Integer number = CDS_DataMaster->RecNo();
    ProgressBar1->SetPosition(number);
    const String corpId = code->AsString();
    const String record = u"第 " + IntToStr(number) + u" 筆 (客戶編號 " + corpId + u")";
    const String who = record + u": ";
    if (corpId.empty()) walk.Stop(who + u"客戶編號空白，無法存檔");
    try {
      if (!ProbeFinds(statements.For(kCodeProbe), kCodeProbe, u"CORP_ID", corpId, kCorpIdLength)) {
        walk.Record(record, [&] {
          const TAudit audit;
          TSQLQuery* insert = statements.For(kCustomerInsert);
          for (const Char* name : kListedTexts)
            insert->ParamByName(name)->SetAsString(CDS_DataMaster->FieldByName(name)->AsString());
          insert->ParamByName(u"PRICE_NO")
              ->SetAsInteger(IntegerOr(CDS_DataMaster->FieldByName(u"PRICE_NO")->AsString(), 0));
          insert->ParamByName(u"CLOSEACC_DAY")
              ->SetAsInteger(IntegerOr(CDS_DataMaster->FieldByName(u"CLOSEACC_DAY")->AsString(), 31));
          audit.Bind(insert);
          insert->ExecSQL();
          InsertAccount(statements.For(kAccountInsert), corpId, audit);
        });
      }
    } catch (...) {
      walk.Stop(who + CurrentMessage());
    }
    CDS_DataMaster->Next();
  }
  walk.Commit();
  MessageDlg(u"資料匯入完成..!", mtWarning, {mbOK}, 0);
}

// ---- Full mode ------------------------------------------------------------------------------

void TFormFerrowick::SaveSheetRows() {
  TSQLConnection* db = SimpleDataMod->SQLConnection1;
  TVynStringGrid* g = VynStringGrid1;
  ProgressBar1->SetMax(g->RowCount());
  ProgressBar1->SetPosition(0);
  TPreparedStatements statements(db);
  TRecordWalk walk(db, statements, false);
  Integer failed = 0;
  String firstFailure;
  for (Integer r = 0; r < g->RowCount() && !walk.Lost(); ++r) {
    ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
    if (RowIsBlank(g, r)) continue;
    const String corpId = SheetValue(g, r, kSheetCode);
    const String row = u"第 " + IntToStr(r + 1) + u" 列 (客戶編號 " + corpId + u")";
    try {
      if (corpId.empty()) throw Exception(u"客戶編號空白");
      walk.Record(row, [&] { WriteSheetRow(statements, g, r, corpId); });
    } catch (...) {
      if (failed++ == 0) firstFailure = row + u": " + CurrentMessage();
    }
  }
  walk.Commit();
  String text = u"資料轉入完成..!";
  if (failed > 0) text += u"\r\n共 " + IntToStr(failed) + u" 列未能轉入，第一列：" + firstFailure;
  Application->MessageBox(text.c_str(), nullptr, MB_OK);
}
