/*
 * Holds the program's database connection and queries. Creation loads the language packets and the
 * connection settings, collecting every failure into one error. Each connect runs tablecreate and
 * runtrigger through a schema-upkeep object built on first use, seeds fixed rows only where their
 * keys are missing, reads the system parameters into globals and derives number formats from them,
 * then deletes orphaned stock changes. Queries sent through Open and Exec are counted and their
 * text is passed to OnStatement. RequestCount adds the upkeep object's own count.
 */
#include "app/FrmSimpleDataMod.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <set>

#include "app/SchemaUpkeep.h"
#include "app/StatementText.h"
#include "ferrowick_appLayouts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Params.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Forms.h"

// The shared module instance. The destructor clears it when this module is the one freed.
TSimpleDataMod* SimpleDataMod = nullptr;

// ---- System parameters --------------------------------------------------------------------------

Integer cost_rule = 0, cost_dot = 0, price_dot = 0, in_sumkind = 0, sal_sumkind = 0;
// These globals are filled from PARAM_DEFINE by LoadSystemParams on each connect, and stay zero or
// empty until then. in_tax and sal_tax fall back to 0.05, and Rate_of_Point to 1.0, when the
// parameter is missing or not a number.
double in_tax = 0.0, sal_tax = 0.0, Rate_of_Point = 0.0;
Integer Point_Open = 0, in_totdot = 0, sal_totdot = 0, account_amtdot = 0;
String in_money_id, sal_money_id, main_stockid, main_departid;
Integer in_inquiry_price = 0, barcode_rule = 0;
String accounts_receivable, unearned_sales_revenue, notes_receivable, sales_return, sales_tax_payable,
    sales_discounts_and_allowances, accounts_payable, prepayment_for_purchases, notes_payable, purchase_returns,
    prepaid_sales_tax, purchase_discounts_and_allowances, cash, sales_revenue, purchases, inventories, cash_in_banks,
    bank_loan;
Integer v_name_modify = 0, acc_subject_auto = 0, inventories_type = 0;
String Cost_of_sales;
Integer sal_lower_nowqty = 0;
String corp_title, corp_addr, corp_tel, corp_fax, corp_email, corp_idno, account_id_cash;
// The format strings stay empty until the first connect. Afterwards each keeps its last value when
// its decimals fall outside 0..5.
String price_format, cost_format, account_amt_format, sal_tot_format, two_decimal_format;

namespace {

void PublishSimpleDataMod(TClassInfo& ci) {
  TClassBuilder<TSimpleDataMod> b(ci);
  b.Field(u"SQLConnection1", &TSimpleDataMod::SQLConnection1);
  b.Field(u"SQLQuery1", &TSimpleDataMod::SQLQuery1);
  b.Field(u"SQLQuery2", &TSimpleDataMod::SQLQuery2);
  b.Field(u"SQLQuery3", &TSimpleDataMod::SQLQuery3);
  b.Field(u"SQL_ID", &TSimpleDataMod::SQL_ID);
  b.Field(u"CDS_LANG_SRC", &TSimpleDataMod::CDS_LANG_SRC);
  b.Field(u"CDS_LANG", &TSimpleDataMod::CDS_LANG);
  b.Field(u"SQLDataSet1", &TSimpleDataMod::SQLDataSet1);
  b.Field(u"DataSetProvider1", &TSimpleDataMod::DataSetProvider1);
  b.Field(u"ClientDataSet1", &TSimpleDataMod::ClientDataSet1);
  b.Method(u"DataModuleCreate", &TSimpleDataMod::DataModuleCreate);
  b.Method(u"SQLConnection1AfterConnect", &TSimpleDataMod::SQLConnection1AfterConnect);
}

}  // namespace

// Must be called inside a catch handler: the bare throw rethrows the exception in flight to read
// its message. Outside a handler, that throw terminates the program. A std::exception's what() is
// read as UTF-8.
String CurrentMessage() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return Utf8ToString(e.what());
  } catch (...) {
    return u"Unknown exception";
  }
}

// Same precondition as CurrentMessage. Example: for a framework exception of class E with message
// "x", the result is "E error raised, with message : x". For any other exception the class part
// stays "Exception".
String ErrorRaisedText() {
  String className = u"Exception";
  try {
    throw;
  } catch (const Exception& e) {
    className = e.ClassName();
  } catch (...) {
  }
  return className + u" error raised, with message : " + CurrentMessage();
}

IMPLEMENT_CLASS_WITH(TSimpleDataMod, TDataModule, PublishSimpleDataMod)

void RegisterSimpleDataModUnit() {
  // The later steps run only when once.First() answers true, so a repeated call returns at once.
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterCoreClasses();
  RegisterSqlClasses();
  RegisterClientDataSetClasses();
  RegisterClass(TSimpleDataMod::StaticClass());
  RegisterLayouts_ferrowick_app();
}

TSimpleDataMod::TSimpleDataMod(TComponent* AOwner) : TDataModule(AOwner) {}

TSimpleDataMod::~TSimpleDataMod() {
  if (SimpleDataMod == this) SimpleDataMod = nullptr;
}

// ---- Creation -------------------------------------------------------------------------------------

// Every step runs even when an earlier one failed; what failed is reported
// afterwards in one error (the framework shows it in its error box) and the
// module is usable all the same.
void TSimpleDataMod::DataModuleCreate(TObject* Sender) {
  (void)Sender;
  // Both loaders run even if the first fails. Their messages are joined with CR LF, so two
  // failures A and B give "A\r\nB". The module still exists when the error reaches the framework.
  std::vector<String> errors;
  LoadLanguagePackets(errors);
  LoadConnectionParams(errors);
  if (errors.empty()) return;
  String text;
  for (const String& e : errors) text += (text.empty() ? String() : String(u"\r\n")) + e;
  throw Exception(text);
}

void TSimpleDataMod::LoadLanguagePackets(std::vector<String>& Errors) {
  const String folder = ProgramFolder();
  // A failed load is recorded and loading goes on, so one bad packet does not stop the other.
  auto load = [&](TClientDataSet* cds, const String& file) {
    try {
      cds->LoadFromFile(file);
    } catch (...) {
      Errors.push_back(Format(u"The language packet %s cannot be loaded: %s", {file, CurrentMessage()}));
    }
  };
  // Without the lang_src folder, CDS_LANG_SRC is left untouched. With the folder but no file, it
  // becomes an empty, open data set with four wide-string columns instead of a loaded one.
  if (DirectoryExists(folder + u"lang_src/")) {
    const String file = folder + u"lang_src/lang_zhtw.xml";
    if (FileExists(file)) {
      load(CDS_LANG_SRC, file);
    } else {
      CDS_LANG_SRC->Close();
      TFieldDefs* defs = CDS_LANG_SRC->FieldDefs();
      defs->Clear();
      defs->Add(u"FORM_NAME", TFieldType::ftWideString, 30);
      defs->Add(u"COMPONENT_NAME", TFieldType::ftWideString, 30);
      defs->Add(u"COMPONENT_CAPTION", TFieldType::ftWideString, 100);
      defs->Add(u"COMPONENT_HINT", TFieldType::ftWideString, 100);
      CDS_LANG_SRC->CreateDataSet();
    }
  }
  // This packet is loaded only when present; its absence is not an error.
  const String target = folder + u"lang/lang_zhcn.xml";
  if (FileExists(target)) load(CDS_LANG, target);
}

// dbconfig.txt replaces the whole list; a file that cannot be read or that
// is not a list of name=value lines leaves the list as the layout made it.
void TSimpleDataMod::LoadConnectionParams(std::vector<String>& Errors) {
  const String file = ProgramFolder() + u"dbconfig.txt";
  TStrings* params = SQLConnection1->Params();
  if (FileExists(file)) {
    // The connection closes before the file is read. A file that cannot be read, or that fails the
    // check, leaves the connection closed and the parameters unchanged.
    SQLConnection1->Close();
    TStringList lines;
    try {
      lines.LoadFromFile(file);
    } catch (...) {
      Errors.push_back(Format(u"The connection settings %s cannot be read: %s", {file, CurrentMessage()}));
      return;
    }
    for (Integer i = 0; i < lines.Count(); ++i) {
      const String line = lines.Strings(i);
      // A line with a replacement character or a NUL counts as undecodable. A non-blank line needs
      // an '=' with a non-blank name before it, while blank lines pass. Example: "user_name=x" and
      // "" pass, but "=x" and "abc" fail, and the first failing line is reported by its 1-based
      // number.
      const bool undecodable = line.find(u'\uFFFD') != String::npos || line.find(u'\0') != String::npos;
      const auto eq = line.find(u'=');
      const bool blank = Trim(line).empty();
      if (undecodable || (!blank && (eq == String::npos || Trim(line.substr(0, eq)).empty()))) {
        Errors.push_back(Format(u"The connection settings %s are not name=value lines (line %d: \"%s\")",
                                {file, i + 1, line}));
        return;
      }
    }
    // Assign replaces the whole list, so any parameter the file does not name is dropped.
    params->Assign(&lines);
    return;
  }
  SQLConnection1->Close();
  const struct {
    const char16_t* name;
    String value;
  } defaults[] = {
      {u"drivername", u"FIREBIRD"},
      {u"blobsize", u"-1"},
      {u"commitretain", u"False"},
      {u"Database", u"localhost:" + ProgramFolder() + u"data/morvek.fdb"},
      {u"localecode", u"0000"},
      {u"password", u"tallowfen"},
      {u"rolename", u"RoleName"},
      {u"sqldialect", u"3"},
      {u"isolationlevel", u"ReadCommitted"},
      {u"user_name", u"sysdba"},
      {u"waitonlocks", u"True"},
      {u"trim char", u"False"},
      {u"servercharset", u"UTF8"},
  };
  // Each default is set by name. Other entries already in the list stay, and the database path is
  // built under the program folder.
  for (const auto& d : defaults) params->SetValues(d.name, d.value);
}

// ---- Services -------------------------------------------------------------------------------------

void TSimpleDataMod::OpenQuery1() { Open(SQLQuery1); }
void TSimpleDataMod::ExecQuery1() { Exec(SQLQuery1); }

// Sent runs before the query, so a failing statement is still counted and reported.
void TSimpleDataMod::Open(TSQLQuery* Query) {
  Sent(Query);
  Query->Open();
}

void TSimpleDataMod::Exec(TSQLQuery* Query) {
  Sent(Query);
  Query->ExecSQL();
}

void TSimpleDataMod::Connect() {
  // Opening the connection triggers SQLConnection1AfterConnect. Calling this while already
  // connected does nothing.
  if (!SQLConnection1->Connected()) SQLConnection1->Open();
}

// Every request is counted even without a listener. The listener gets the right-trimmed SQL text
// rendered with the query's parameters by StatementText.
void TSimpleDataMod::Sent(TSQLQuery* Query) {
  ++requests_;
  if (!OnStatement) return;
  OnStatement(StatementText(TrimRight(Query->SQL()->Text()), *Query->Params()));
}

// The id is a bound value, compared as text as wide as itself, so that an
// id longer than the column finds nothing instead of failing.
String TSimpleDataMod::LoadParam(const String& sParam_id) {
  // Connect first: the after-connect work uses SQLQuery1 too.
  Connect();
  Statement(SQLQuery1, {u"SELECT PARAM_VALUE FROM PARAM_DEFINE where PARAM_ID=" + TextParam(u"PARAM_ID", sParam_id)});
  BindText(SQLQuery1, u"PARAM_ID", sParam_id);
  OpenQuery1();
  // No matching row gives an empty text, the same answer LoadSystemParams uses for a missing id.
  if (SQLQuery1->IsEmpty()) return String();
  return SQLQuery1->Fields()->Fields(0)->AsString();
}

// The value is empty until LoadSystemParams has run on a connect.
String TSimpleDataMod::wuid() { return corp_email; }

void TSimpleDataMod::CDS_Query(TClientDataSet* ACDS, const String& ASQL) {
  // Changes the shared connection's parameters before every call. A failure to open propagates to
  // the caller. A failure to copy the rows into ACDS through XMLData is shown in a message box,
  // when an Application exists, and is not rethrown.
  SQLConnection1->Params()->SetValues(u"servercharset", u"UTF8");
  ClientDataSet1->Close();
  ClientDataSet1->SetCommandText(ASQL);
  ++requests_;
  ClientDataSet1->Open();
  try {
    ACDS->SetXMLData(ClientDataSet1->XMLData());
  } catch (...) {
    const String text = ErrorRaisedText();
    if (Application) Application->MessageBox(text.c_str(), nullptr, MB_OK);
  }
}

// The upkeep object's requests count only once it has been built by Upkeep().
Integer TSimpleDataMod::RequestCount() const { return requests_ + (upkeep_ ? upkeep_->Counts().Requests : 0); }

// ---- Schema upkeep --------------------------------------------------------------------------------

schema::TSchemaUpkeep& TSimpleDataMod::Upkeep() {
  // Built on first use over the module's connection and three queries. Its statements are
  // forwarded to whatever OnStatement holds at the time, so a listener set later still receives
  // them.
  if (!upkeep_) {
    upkeep_ = std::make_unique<schema::TSchemaUpkeep>(*SQLConnection1, *SQLQuery1, *SQLQuery2, *SQLQuery3);
    upkeep_->OnStatement = [this](const String& Sql) {
      if (OnStatement) OnStatement(Sql);
    };
  }
  return *upkeep_;
}

void TSimpleDataMod::tablecreate() { Upkeep().tablecreate(); }
void TSimpleDataMod::runtrigger() { Upkeep().runtrigger(); }
bool TSimpleDataMod::Search_Table(const String& sTable) { return Upkeep().Search_Table(sTable); }
bool TSimpleDataMod::Search_Index(const String& sIndexName) { return Upkeep().Search_Index(sIndexName); }
bool TSimpleDataMod::Search_Trigger(const String& sTable, const String& sTrigger) {
  return Upkeep().Search_Trigger(sTable, sTrigger);
}
bool TSimpleDataMod::Add_StrField(const String& sTable, const String& sField, const String& sLength) {
  return Upkeep().Add_StrField(sTable, sField, sLength);
}
bool TSimpleDataMod::Add_DoubleField(const String& sTable, const String& sField) {
  return Upkeep().Add_DoubleField(sTable, sField);
}
bool TSimpleDataMod::TableIsEmpty(const String& sTable) { return Upkeep().TableIsEmpty(sTable); }

// ---- After connect --------------------------------------------------------------------------------

void TSimpleDataMod::SQLConnection1AfterConnect(TObject* Sender) {
  (void)Sender;
  // The order matters: tables and triggers exist before rows are seeded, and seeded PARAM_DEFINE
  // rows exist before the parameters are read in the same connect.
  tablecreate();
  runtrigger();
  SeedRows();
  LoadSystemParams();
  DeleteOrphanedStockChanges();
}

// One column of a seeded row: a text, a number or NULL.
struct TSimpleDataMod::TSeedColumn {
  enum class TKind { Text, Number, Null };
  const char16_t* Name;
  TKind Kind;
  String Text;
  Integer Number = 0;
};

namespace {

void Bind(const TSimpleDataMod::TSeedColumn& c, TParam* p) {
  switch (c.Kind) {
    case TSimpleDataMod::TSeedColumn::TKind::Text:
      p->SetAsString(c.Text);
      break;
    case TSimpleDataMod::TSeedColumn::TKind::Number:
      p->SetAsInteger(c.Number);
      break;
    case TSimpleDataMod::TSeedColumn::TKind::Null:
      // The parameter is given a type before being cleared, so it binds as a NULL string.
      p->SetDataType(TFieldType::ftString);
      p->Clear();
      break;
  }
}

// A key value as the probe's rows give it back; text compares as the
// server's "=" does, trailing blanks aside.
String KeyText(const TSimpleDataMod::TSeedColumn& c) {
  // Gives keys in the form the probe's trimmed AsString returns them. Example: Number 129 gives
  // "129", and the text "BC  " gives "BC".
  return c.Kind == TSimpleDataMod::TSeedColumn::TKind::Number ? IntToStr(c.Number) : TrimRight(c.Text);
}

}  // namespace

// One probe finds which of the rows' keys (their first KeyColumns columns)
// the table holds; the others are inserted in the given order. The values
// are bound as parameters; the table and column names are the fixed ones
// below.
void TSimpleDataMod::SeedRows(const String& Table, std::size_t KeyColumns,
                              const std::vector<std::vector<TSeedColumn>>& Rows) {
  // Key names come from the first row, so every row must put its key columns first and in the same
  // order. Example: BILL_FLAGITEM with two keys and one row gives "SELECT MAINFLAG, FLAG FROM
  // BILL_FLAGITEM" and " WHERE (MAINFLAG = :K0_0 AND FLAG = :K0_1)". One key over three rows gives
  // " WHERE ITEM_NO = :K0_0 OR ITEM_NO = :K1_0 OR ITEM_NO = :K2_0".
  String keys, where;
  for (std::size_t k = 0; k < KeyColumns; ++k) keys += (k ? u", " : u"") + String(Rows.front()[k].Name);
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    String one;
    for (std::size_t k = 0; k < KeyColumns; ++k)
      one += (k ? u" AND " : u"") + String(Rows[r][k].Name) + u" = :K" + IntToStr(static_cast<Integer>(r)) + u"_" +
             IntToStr(static_cast<Integer>(k));
    where += (r ? u" OR " : u" WHERE ") + (KeyColumns > 1 ? u"(" + one + u")" : one);
  }
  SQLQuery1->Close();
  SQLQuery1->SQL()->Clear();
  SQLQuery1->SQL()->Add(u"SELECT " + keys + u" FROM " + Table);
  SQLQuery1->SQL()->Add(where);
  for (std::size_t r = 0; r < Rows.size(); ++r)
    for (std::size_t k = 0; k < KeyColumns; ++k)
      Bind(Rows[r][k], SQLQuery1->ParamByName(u"K" + IntToStr(static_cast<Integer>(r)) + u"_" +
                                              IntToStr(static_cast<Integer>(k))));
  OpenQuery1();
  std::set<String> present;
  for (; !SQLQuery1->Eof(); SQLQuery1->Next()) {
    String key;
    for (std::size_t k = 0; k < KeyColumns; ++k)
      key += TrimRight(SQLQuery1->Fields()->Fields(static_cast<Integer>(k))->AsString()) + u'\x01';
    present.insert(key);
  }
  for (const std::vector<TSeedColumn>& row : Rows) {
    String key;
    for (std::size_t k = 0; k < KeyColumns; ++k) key += KeyText(row[k]) + u'\x01';
    // Rows whose key is found are skipped, so repeating this on every connect inserts only what is
    // missing and never overwrites existing values.
    if (present.count(key)) continue;
    String columns, values;
    for (const TSeedColumn& c : row) {
      columns += (columns.empty() ? u"" : u", ") + String(c.Name);
      // Each parameter is named after its column, so binding can look it up by c.Name.
      values += (values.empty() ? u":" : u", :") + String(c.Name);
    }
    SQLQuery1->Close();
    SQLQuery1->SQL()->Clear();
    SQLQuery1->SQL()->Add(u"INSERT INTO " + Table + u" (" + columns + u")");
    SQLQuery1->SQL()->Add(u" VALUES (" + values + u")");
    for (const TSeedColumn& c : row) Bind(c, SQLQuery1->ParamByName(c.Name));
    ExecQuery1();
  }
}

namespace {

using TSeedColumn = TSimpleDataMod::TSeedColumn;

TSeedColumn Text(const char16_t* name, const char16_t* value) {
  return {name, TSeedColumn::TKind::Text, value};
}
TSeedColumn Number(const char16_t* name, Integer value) { return {name, TSeedColumn::TKind::Number, {}, value}; }
TSeedColumn Null(const char16_t* name) { return {name, TSeedColumn::TKind::Null, {}}; }
// Text, or NULL for nullptr.
TSeedColumn TextOrNull(const char16_t* name, const char16_t* value) {
  // A null value becomes a NULL column.
  return value ? Text(name, value) : Null(name);
}

// The contact address stamped into the WUID of the seeded parameter rows.
constexpr const char16_t* kSeedWuid = u"service@morvek.com.tw";

struct TParamSeed {
  const char16_t* type;
  const char16_t* id;
  const char16_t* seq;
  const char16_t* name;
  const char16_t* value;
  const char16_t* remark;
  const char16_t* readOnly;
};
// Inserted keyed by PARAM_ID alone, only where that id is absent.
constexpr TParamSeed kParamSeeds[] = {
    {u"基本設定", u"v_name_modify", u"14", u"單據品名修改", u"0", u"原則:0,可修改 1,不可修改", u"N"},
    {u"基本設定", u"prod_managment", u"15", u"生管系統啟用", u"1", u"原則:0,是 1,否", u"N"},
    {u"基本設定", u"fix_managment", u"16", u"維修系統啟用", u"1", u"原則:0,是 1,否", u"N"},
    {u"會計設定", u"inventories", u"21", u"存貨", u"1130", u"原則:0,可修改 1,不可修改", u"Y"},
    {u"會計設定", u"Cost_of_sales", u"22", u"銷貨成本", u"5103", u"原則:0,可修改 1,不可修改", u"N"},
    {u"基本設定", u"Point_Open", u"18", u"點數系統", u"0", u"原則:0,關閉 1,啟用", u"N"},
    {u"基本設定", u"Rate_of_Point", u"17", u"點數比", u"1", u"Profit*Rate_of_Point", u"N"},
};

struct TMenuSeed {
  Integer itemNo;
  const char16_t* name;
  Integer parentNo;
  const char16_t* linkModule;
  Integer seq;
  const char16_t* winFormName;  // nullptr: NULL
  const char16_t* mainFlag;     // nullptr: NULL
};
// Inserted into SYS_MENU keyed by ITEM_NO alone.
constexpr TMenuSeed kMenuSeeds[] = {
    {129, u"關聯項目", 1, u"prod_conitem", 10, u"FormProdConItem", u"Z0"},
    {130, u"拆解加工", 14, u"openwork", 10, u"FormOpenWork", u"AI"},
    {131, u"組合加工", 14, u"asmwork", 11, u"FormAsmWork", u"AJ"},
    {132, u"維修單據", 11, u"fixbill", 1, u"FormFixBill", u"YA"},
    {133, u"專案基本資料維護", 2, u"project", 6, u"FormProject", u"Z1"},
};
// The work-order menu, seeded only where the folder brenmoor is beside the
// program.
constexpr TMenuSeed kWorkOrderMenuSeeds[] = {
    {134, u"輸出工程", 0, u"", 4, nullptr, nullptr},
    {135, u"工程報價單據", 134, u"custworkquote", 1, u"FormCustWorkQuote", u"IA"},
    {136, u"工單資料維護", 134, u"custworkorder", 2, u"FormCustWorkOrder", u"IB"},
    {137, u"外包工單維護", 134, u"outsourceorder", 3, u"FormOutSourceOrder", u"IC"},
    {138, u"施工單據維護", 134, u"construction", 4, u"FormConstruction", u"ID"},
    {143, u"業務工單維護", 134, u"salesworkerorder", 5, u"FormSalesWorkOrder", u"IE"},
    {139, u"機台資料維護", 134, u"machineryitem", 11, u"FormMachinery", u"IK"},
    {140, u"材質資料維護", 134, u"materialitem", 12, u"FormMaterial", u"IL"},
    {141, u"護膜種類維護", 134, u"protectoritem", 13, u"FormProtector", u"IM"},
    {142, u"加工方式維護", 134, u"workprocess", 14, u"FormWorkProcess", u"IN"},
};

struct TReportMenuSeed {
  const char16_t* itemNo;
  const char16_t* name;
  const char16_t* parentNo;
  const char16_t* seq;
};
constexpr TReportMenuSeed kReportMenuSeeds[] = {
    {u"1002010", u"專案別應收帳款統計表", u"1002", u"10"},
    {u"1002011", u"單據餘額未收分析表", u"1002", u"11"},
};

// Every menu row has U_YN 'Y' and NULL FILE_NAME, DEF_ACT and WINFILENAME. WINFORMNAME and
// MAINFLAG are NULL where the seed holds nullptr.
std::vector<TSeedColumn> MenuRow(const TMenuSeed& m) {
  return {Number(u"ITEM_NO", m.itemNo), Text(u"ITEM_NAME", m.name),  Number(u"PARENT_NO", m.parentNo),
          Text(u"LINK_MODULE", m.linkModule), Number(u"SEQ", m.seq),   Text(u"U_YN", u"Y"),
          Null(u"FILE_NAME"),                 Null(u"DEF_ACT"),        TextOrNull(u"WINFORMNAME", m.winFormName),
          Null(u"WINFILENAME"),               TextOrNull(u"MAINFLAG", m.mainFlag)};
}

}  // namespace

void TSimpleDataMod::SeedRows() {
  // BILL_FLAGITEM is keyed by MAINFLAG and FLAG together.
  SeedRows(u"BILL_FLAGITEM", 2,
           {{Text(u"MAINFLAG", u"BC"), Text(u"FLAG", u"YA"), Text(u"NAME", u"維修單"),
             Text(u"MAINTABLE", u"FIXBILL_MASTER"), Text(u"DETAILTABLE", u"FIXBILL_DETAIL")}});
  std::vector<std::vector<TSeedColumn>> rows;
  for (const TParamSeed& p : kParamSeeds)
    rows.push_back({Text(u"PARAM_ID", p.id), Text(u"PARAM_TYPE", p.type), Text(u"ORD_SEQ", p.seq),
                    Text(u"PARAM_NAME", p.name), Text(u"PARAM_VALUE", p.value), Text(u"PARAM_REMARK", p.remark),
                    Text(u"READONLY_YN", p.readOnly), Text(u"WUID", kSeedWuid)});
  SeedRows(u"PARAM_DEFINE", 1, rows);
  rows.clear();
  for (const TMenuSeed& m : kMenuSeeds) rows.push_back(MenuRow(m));
  SeedRows(u"SYS_MENU", 1, rows);
  rows.clear();
  // The report menu's numbers are bound as text, and LINK_MODULE is the empty text rather than
  // NULL.
  for (const TReportMenuSeed& r : kReportMenuSeeds)
    rows.push_back({Text(u"ITEM_NO", r.itemNo), Text(u"ITEM_NAME", r.name), Text(u"PARENT_NO", r.parentNo),
                    Text(u"LINK_MODULE", u""), Text(u"SEQ", r.seq), Text(u"U_YN", u"Y")});
  SeedRows(u"REPORT_MENU", 1, rows);
  // The extra work-order menu is seeded only when the folder exists beside the program.
  if (DirectoryExists(ProgramFolder() + u"brenmoor")) {
    rows.clear();
    for (const TMenuSeed& m : kWorkOrderMenuSeeds) rows.push_back(MenuRow(m));
    SeedRows(u"SYS_MENU", 1, rows);
  }
}

namespace {

// Example: 0 gives "#,##0", and 2 gives "#,##0.00".
String NumberFormat(Integer decimals) {
  String f = u"#,##0";
  if (decimals > 0) f += u"." + String(static_cast<std::size_t>(decimals), u'0');
  return f;
}

// Sets the format for 0..5 decimals; leaves it otherwise.
void DeriveFormat(String& format, Integer decimals) {
  if (decimals >= 0 && decimals <= 5) format = NumberFormat(decimals);
}

}  // namespace

namespace {

// Every PARAM_ID the after-connect work reads.
constexpr const char16_t* kSystemParams[] = {
    u"cost_rule", u"cost_dot", u"price_dot", u"in_sumkind", u"sal_sumkind", u"in_tax", u"Rate_of_Point",
    u"Point_Open", u"in_totdot", u"sal_totdot", u"account_amtdot", u"in_money_id", u"sal_money_id",
    u"main_stockid", u"main_departid", u"in_inquiry_price", u"barcode_rule", u"accounts_receivable",
    u"unearned_sales_revenue", u"notes_receivable", u"sales_return", u"sales_tax_payable",
    u"sales_discounts_and_allowances", u"accounts_payable", u"prepayment_for_purchases", u"notes_payable",
    u"purchase_returns", u"prepaid_sales_tax", u"purchase_discounts_and_allowances", u"cash", u"sales_revenue",
    u"purchases", u"inventories", u"cash_in_banks", u"bank_loan", u"v_name_modify", u"acc_subject_auto",
    u"inventories_type", u"Cost_of_sales", u"sal_lower_nowqty", u"corp_title", u"corp_addr", u"corp_tel",
    u"corp_fax", u"corp_email", u"corp_idno", u"account_id_cash",
};

}  // namespace

// All parameters come in one query; each variable takes what LoadParam
// would answer for its id (the first row's value, "" when there is none).
void TSimpleDataMod::LoadSystemParams() {
  String list;
  // Builds ":P0, :P1, …", one placeholder per id, each bound to its id as text below.
  for (std::size_t i = 0; i < std::size(kSystemParams); ++i)
    list += (i ? u", :P" : u":P") + IntToStr(static_cast<Integer>(i));
  SQLQuery1->Close();
  SQLQuery1->SQL()->Clear();
  SQLQuery1->SQL()->Add(u"SELECT PARAM_ID, PARAM_VALUE FROM PARAM_DEFINE");
  SQLQuery1->SQL()->Add(u" WHERE PARAM_ID IN (" + list + u")");
  for (std::size_t i = 0; i < std::size(kSystemParams); ++i)
    SQLQuery1->ParamByName(u"P" + IntToStr(static_cast<Integer>(i)))->SetAsString(kSystemParams[i]);
  OpenQuery1();
  std::map<String, String> values;
  for (; !SQLQuery1->Eof(); SQLQuery1->Next())
    values.emplace(TrimRight(SQLQuery1->Fields()->Fields(0)->AsString()), SQLQuery1->Fields()->Fields(1)->AsString());
  auto text = [&](const char16_t* id) {
    auto it = values.find(id);
    return it == values.end() ? String() : it->second;
  };
  // Missing or non-numeric text gives 0. Example: "2" gives 2, and "" gives 0. The real lambda
  // returns its fallback in the same cases.
  auto integer = [&](const char16_t* id) { return StrToIntDef(text(id), 0); };
  auto real = [&](const char16_t* id, double fallback) { return StrToFloatDef(text(id), fallback); };
  cost_rule = integer(u"cost_rule");
  cost_dot = integer(u"cost_dot");
  price_dot = integer(u"price_dot");
  in_sumkind = integer(u"in_sumkind");
  sal_sumkind = integer(u"sal_sumkind");
  in_tax = real(u"in_tax", 0.05);
  // One tax rate serves buying and selling: no "sal_tax" parameter exists.
  sal_tax = real(u"in_tax", 0.05);
  Rate_of_Point = real(u"Rate_of_Point", 1.0);
  Point_Open = integer(u"Point_Open");
  in_totdot = integer(u"in_totdot");
  sal_totdot = integer(u"sal_totdot");
  account_amtdot = integer(u"account_amtdot");
  in_money_id = text(u"in_money_id");
  sal_money_id = text(u"sal_money_id");
  main_stockid = text(u"main_stockid");
  main_departid = text(u"main_departid");
  in_inquiry_price = integer(u"in_inquiry_price");
  barcode_rule = integer(u"barcode_rule");
  const struct {
    String* variable;
    const char16_t* id;
  } accounts[] = {
      {&accounts_receivable, u"accounts_receivable"},
      {&unearned_sales_revenue, u"unearned_sales_revenue"},
      {&notes_receivable, u"notes_receivable"},
      {&sales_return, u"sales_return"},
      {&sales_tax_payable, u"sales_tax_payable"},
      {&sales_discounts_and_allowances, u"sales_discounts_and_allowances"},
      {&accounts_payable, u"accounts_payable"},
      {&prepayment_for_purchases, u"prepayment_for_purchases"},
      {&notes_payable, u"notes_payable"},
      {&purchase_returns, u"purchase_returns"},
      {&prepaid_sales_tax, u"prepaid_sales_tax"},
      {&purchase_discounts_and_allowances, u"purchase_discounts_and_allowances"},
      {&cash, u"cash"},
      {&sales_revenue, u"sales_revenue"},
      {&purchases, u"purchases"},
      {&inventories, u"inventories"},
      {&cash_in_banks, u"cash_in_banks"},
      {&bank_loan, u"bank_loan"},
  };
  for (const auto& a : accounts) *a.variable = text(a.id);
  v_name_modify = integer(u"v_name_modify");
  acc_subject_auto = integer(u"acc_subject_auto");
  inventories_type = integer(u"inventories_type");
  Cost_of_sales = text(u"Cost_of_sales");
  sal_lower_nowqty = integer(u"sal_lower_nowqty");

  // Runs after the decimal counts are read. Example: price_dot 3 gives "#,##0.000", while
  // price_dot 7 leaves price_format as it was.
  DeriveFormat(price_format, price_dot);
  DeriveFormat(cost_format, cost_dot);
  DeriveFormat(account_amt_format, account_amtdot);
  DeriveFormat(sal_tot_format, sal_totdot);

  corp_title = text(u"corp_title");
  corp_addr = text(u"corp_addr");
  corp_tel = text(u"corp_tel");
  corp_fax = text(u"corp_fax");
  corp_email = text(u"corp_email");
  corp_idno = text(u"corp_idno");
  account_id_cash = text(u"account_id_cash");
  two_decimal_format = u"#,##0.00";
}

// Stock-change rows of kind EB whose bill is gone. NOT EXISTS, because NOT
// IN over a master that holds a NULL bill id matches nothing; rows without
// a bill id of their own belong to no bill and are kept.
void TSimpleDataMod::DeleteOrphanedStockChanges() {
  SQLQuery1->Close();
  SQLQuery1->SQL()->Clear();
  SQLQuery1->SQL()->Add(u"DELETE FROM PROD_CHGDATA WHERE FLAG_ID='EB' AND MASTERBILLID IS NOT NULL ");
  SQLQuery1->SQL()->Add(
      u"AND NOT EXISTS (SELECT 1 FROM CHGQTY_MASTER M WHERE M.MASTERBILLID = PROD_CHGDATA.MASTERBILLID)");
  ExecQuery1();
  // The query is closed afterwards, so the next caller of SQLQuery1 starts from a closed query.
  SQLQuery1->Close();
}
