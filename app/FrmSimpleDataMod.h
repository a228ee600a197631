// The tool's data module: the one database connection of the program, its
// connection settings, the after-connect upkeep and seeding, the system
// parameters and the small services the windows use (LoadParam, wuid,
// CDS_Query).
//
// Its components come from its layout (app/FrmSimpleDataMod.layout, embedded
// in the program), read when the module is constructed; OnCreate is
// DataModuleCreate. Nothing connects at construction: the first open of a
// query or data set on SQLConnection1 connects, and SQLConnection1AfterConnect
// runs inside that open.
//
// The schema probes and the upkeep (tablecreate, runtrigger, Search_Table,
// ...) work through schema::TSchemaUpkeep (SchemaUpkeep.h) on this module's
// connection and queries; the methods here are thin calls into it, defined
// in FrmSimpleDataMod.cpp.
//
// The business routines the family of programs shares (number checks,
// rounding, bill numbers, name and right look-ups: FrmSimpleDataModRules.cpp)
// and the price proposals (FrmSimpleDataModPrices.cpp) are methods of this
// class too. What they promise:
//  - Every value they look up is bound as a parameter, never spliced into
//    the statement; a text value longer than any column can hold finds
//    nothing. Names that must go into the text (a day-counter table, a right
//    column) are accepted only as plain identifiers.
//  - The database routines connect first when the connection is closed (the
//    after-connect work shares their queries) and leave SQLQuery1, SQLQuery2
//    and SQL_ID on the last statement each ran. Database errors reach the
//    caller.
//  - The checks and the rounding never raise.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/System.h"

class TStrings;
class TSQLConnection;
class TSQLQuery;
class TSQLDataSet;
class TClientDataSet;
class TDataSetProvider;

namespace schema {
class TSchemaUpkeep;
}

class TSimpleDataMod : public TDataModule {
  DECLARE_CLASS(TSimpleDataMod, TDataModule)
 public:
  explicit TSimpleDataMod(TComponent* AOwner);
  ~TSimpleDataMod() override;

  // ---- Published components (made by the layout) ------------------------
  TSQLConnection* SQLConnection1 = nullptr;
  TSQLQuery* SQLQuery1 = nullptr;
  TSQLQuery* SQLQuery2 = nullptr;
  TSQLQuery* SQLQuery3 = nullptr;
  // The bill-number counter's update.
  TSQLQuery* SQL_ID = nullptr;
  TClientDataSet* CDS_LANG_SRC = nullptr;
  TClientDataSet* CDS_LANG = nullptr;
  // What CDS_Query reads through: ClientDataSet1 -> DataSetProvider1 ->
  // SQLDataSet1 on SQLConnection1.
  TSQLDataSet* SQLDataSet1 = nullptr;
  TDataSetProvider* DataSetProvider1 = nullptr;
  TClientDataSet* ClientDataSet1 = nullptr;

  // ---- Published handlers ------------------------------------------------
  // OnCreate: language packets and connection parameters; never connects.
  void DataModuleCreate(TObject* Sender);
  // SQLConnection1's AfterConnect: upkeep, seeded rows, system parameters,
  // display formats, the orphaned stock-change rows.
  void SQLConnection1AfterConnect(TObject* Sender);

  // ---- Services ------------------------------------------------------------
  // PARAM_VALUE of the PARAM_DEFINE row with that PARAM_ID ("" when none).
  // Connects first when the connection is closed.
  String LoadParam(const String& sParam_id);
  // The WUID stamp of saved rows: the corp_email parameter as last loaded.
  String wuid();
  // Fills ACDS with the result of ASQL.
  void CDS_Query(TClientDataSet* ACDS, const String& ASQL);

  // ---- Schema upkeep ----------------------------------------------------------
  void tablecreate();
  void runtrigger();
  bool Search_Table(const String& sTable);
  bool Search_Index(const String& sIndexName);
  bool Search_Trigger(const String& sTable, const String& sTrigger);
  bool Add_StrField(const String& sTable, const String& sField, const String& sLength);
  bool Add_DoubleField(const String& sTable, const String& sField);
  bool TableIsEmpty(const String& sTable);

  // ---- Business rules ----------------------------------------------------------
  // Taiwanese business number: eight digits (not all zero) whose weighted
  // digit sum is divisible by 10; with a 7 in the seventh place the sum
  // counting that place as 1 instead of 10 also passes.
  bool CheckBANO(const String& BANO);
  // National identity number: "" passes; else a letter A-Z (either case) and
  // nine digits with a weighted sum divisible by 10.
  bool CheckRocID(const String& ID);
  // Invoice number: "" passes; else two capitals A-Z and eight digits.
  bool InvoiceNumCheck(const String& s);
  // Dest (nullptr: nothing happens) gets the pieces of Params between the
  // "&"s as lines, empty ones kept, the rest after the last "&" included.
  void SplitParams(const String& Params, TStrings* Dest);
  // Rounding to price_dot, resp. _iDot, decimals: 0.00001 is added (so that
  // a half stored slightly below .5 goes up), the value is formatted with
  // that many decimals and read back (0 when that fails). For 5 to 15
  // decimals the addend is a tenth of the last decimal's unit instead; a
  // count below 0 or above 15, NaN and the infinities give the value
  // unchanged.
  double RoundPrice(double _fv);
  double RoundNum(double _fv, Integer _iDot);
  // The next bill number of a day: sFlag, the date as yyyymmdd (from a date
  // like 2012/03/05) and the day's counter with at least four digits. The
  // counter row of sTable (a day-counter table; any other name than a plain
  // identifier raises EDatabaseError) is advanced atomically in the
  // transaction that is open, else in one of its own that is committed, or
  // rolled back on an error; a missing day row is made with LAST_ID 1.
  // SQL_ID is left open on the update's returned row (LAST_ID: the number
  // issued).
  String GetMaxBillID(const String& sTable, const String& sDate, const String& sFlag);
  // PROJ_NAME of the project, CORP_NAME of the customer; "" when none.
  String GetProjName(const String& sProj_id);
  String GetCustName(const String& sCorp_id);
  // The right sCol of an organisation unit and menu item in ORG_POWER, resp.
  // ORG_POWER_REPORT, through PowerFlagFromInt (no row or NULL reads 0).
  // False without reading the right when sCol is no column of the table or
  // sItem_no is no whole number.
  bool GetOrgPowerState(const String& sOrg_id, const String& sItem_no, const String& sCol);
  bool GetOrgPowerReportState(const String& sOrg_id, const String& sItem_no, const String& sCol);
  // The dotted-decimal form of the last IPv4 address the local host name
  // resolves to; "" when it cannot be had. Never raises.
  String LocalIP();

  // ---- Price proposals -----------------------------------------------------------
  // Each answers the XML data packet of a one-row client data set whose
  // fields are those of its kind, in order (text fields of 20 characters,
  // flags of 1, numbers floating point); a field no step fills is NULL.
  // Numbers read from the database convert from their text, 0 when empty
  // (a bill line's U_DIS: 100). A missing product, pack or item is no error.
  // TEMPPRODID, PROD_ID, PRICE0 .. PRICE6, COST_PRICE (sDate is not used).
  String GetPosPrice(const String& sTempprodid, const String& sDate);
  // TEMPPRODID, COST_PRICE (levels 0 to 3; other levels leave it NULL).
  String GetCostPrice(const String& sTempprodid, Integer iPriceno);
  // PROD_ID, TEMPPRODID, SUPP_CORP_ID, B_PRICE, U_DIS, NOW_QTY.
  String GetInPrice(const String& sCorp_id, const String& sTempprodid, Integer iPriceno);
  // TEMPPRODID, PROD_ID, CUST_CORP_ID, HISTPRICE_YN, B_PRICE, U_DIS,
  // MASTERBILLID, LAST_COST, NOW_QTY, FR_YN. The price ranks: a running
  // promotion, then the customer's last sale (HISTPRICE_YN "Y"), then a
  // valid quotation, then the pack or level price.
  String GetSalePrice(const String& sCorp_id, const String& sTempprodid, Integer iPriceno, const String& sDate);
  // CUST_CORP_ID, the item's id, SALE_PRICE: the customer's price of the
  // item, else the item's own PRICE.
  String GetMaterial_Price(const String& sCorp_id, const String& sid);
  String GetProtector_Price(const String& sCorp_id, const String& sid);
  String GetWorkProcess_Price(const String& sCorp_id, const String& sid);

  // Statements this module has sent (upkeep included) since it was made.
  Integer RequestCount() const;
  // Called with each statement the module sends (CDS_Query's excepted) just
  // before it is sent, its parameter values written in as literals (for
  // statement logs and comparisons).
  std::function<void(const String& Sql)> OnStatement;

  struct TSeedColumn;

 private:
  schema::TSchemaUpkeep& Upkeep();
  void LoadLanguagePackets(std::vector<String>& Errors);
  void LoadConnectionParams(std::vector<String>& Errors);
  void SeedRows();
  // Inserts each row unless a row with the same key (its first KeyColumns
  // columns) exists.
  void SeedRows(const String& Table, std::size_t KeyColumns, const std::vector<std::vector<TSeedColumn>>& Rows);
  void LoadSystemParams();
  void DeleteOrphanedStockChanges();
  // SQLQuery1's statement, opened or executed, counted.
  void OpenQuery1();
  void ExecQuery1();
  // A query's statement, opened or executed, counted.
  void Open(TSQLQuery* Query);
  void Exec(TSQLQuery* Query);
  void Sent(TSQLQuery* Query);
  // Connects when the connection is closed (before a routine sets up the
  // statement of a query the after-connect work also uses).
  void Connect();
  // Replaces a query's statement lines (the query is closed first).
  static void Statement(TSQLQuery* Query, std::initializer_list<String> Lines);
  // "CAST(:Name AS VARCHAR(n))", n the length of the value the parameter
  // will hold (at least 1, at most 8191): a text value compared with a column
  // goes in as wide as it is, as a literal would, so that it compares as a
  // literal would and never fails for being longer than the column. (Not
  // wider: the server sets aside the declared width of every parameter of
  // every statement it prepares.)
  static String TextParam(const char16_t* Name, const String& Value);
  // Binds a text value; one longer than any column can hold binds NULL,
  // which equals nothing.
  static void BindText(TSQLQuery* Query, const char16_t* Name, const String& Value);
  bool ReadRight(const String& Table, const String& sOrg_id, const String& sItem_no, const String& sCol);
  // The product queries of the price proposals, on SQLQuery1.
  void CostQuery(const String& Code);
  void LevelQuery(Integer Level, const String& Code, bool AnyCode);
  String WorkItemPrice(const char16_t* PriceTable, const char16_t* ItemTable, const char16_t* IdColumn,
                       const String& sCorp_id, const String& sid);

  std::unique_ptr<schema::TSchemaUpkeep> upkeep_;
  Integer requests_ = 0;
};

// The module the program made (nullptr before and after).
extern TSimpleDataMod* SimpleDataMod;

// Inside a handler: the message of the exception being handled.
String CurrentMessage();
// Inside a handler: "<ClassName> error raised, with message : <Message>",
// the tool's report of a failure ("Exception" for a foreign exception).
String ErrorRaisedText();

// A right's value as a flag: 0 false, 1 true; any other value shows the
// message "輸入異常..!" and gives false.
bool PowerFlagFromInt(Integer value);

// The unit's start: registers the classes the module's layout names, the
// module's class and the program's embedded layouts. Call before the module
// is made; calling it again does nothing.
void RegisterSimpleDataModUnit();

// ---- System parameters ------------------------------------------------------------
// One variable per PARAM_DEFINE row, named after its PARAM_ID, reassigned at
// every connect; empty, 0 or 0.0 until the first. Absent rows and values
// that are no number give 0, except in_tax / sal_tax (0.05) and
// Rate_of_Point (1.0).
extern Integer cost_rule, cost_dot, price_dot, in_sumkind, sal_sumkind;
extern double in_tax, sal_tax, Rate_of_Point;
extern Integer Point_Open, in_totdot, sal_totdot, account_amtdot;
extern String in_money_id, sal_money_id, main_stockid, main_departid;
extern Integer in_inquiry_price, barcode_rule;
// Account codes.
extern String accounts_receivable, unearned_sales_revenue, notes_receivable, sales_return, sales_tax_payable,
    sales_discounts_and_allowances, accounts_payable, prepayment_for_purchases, notes_payable, purchase_returns,
    prepaid_sales_tax, purchase_discounts_and_allowances, cash, sales_revenue, purchases, inventories, cash_in_banks,
    bank_loan;
extern Integer v_name_modify, acc_subject_auto, inventories_type;
extern String Cost_of_sales;
extern Integer sal_lower_nowqty;
extern String corp_title, corp_addr, corp_tel, corp_fax, corp_email, corp_idno, account_id_cash;
// Display formats ("#,##0" with 0 to 5 decimals) of the decimals parameters;
// a decimals value outside 0..5 leaves its format as it was.
extern String price_format, cost_format, account_amt_format, sal_tot_format, two_decimal_format;
