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
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/System.h"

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

  // Statements this module has sent (upkeep included) since it was made.
  Integer RequestCount() const;
  // Called with each statement of the after-connect work, LoadParam and the
  // upkeep just before it is sent, its parameter values written in as
  // literals (for statement logs and comparisons).
  std::function<void(const String& Sql)> OnStatement;

  struct TSeedColumn;

 private:
  schema::TSchemaUpkeep& Upkeep();
  void LoadLanguagePackets(std::vector<String>& Errors);
  void LoadConnectionParams(std::vector<String>& Errors);
  void SeedRows();
  // Inserts the row unless a row with the same key (its first KeyColumns
  // columns) exists.
  void SeedRow(const String& Table, std::size_t KeyColumns, const std::vector<TSeedColumn>& Row);
  void LoadSystemParams();
  void DeleteOrphanedStockChanges();
  // SQLQuery1's statement, opened or executed, counted.
  void OpenQuery1();
  void ExecQuery1();
  void Sent();

  std::unique_ptr<schema::TSchemaUpkeep> upkeep_;
  Integer requests_ = 0;
};

// The module the program made (nullptr before and after).
extern TSimpleDataMod* SimpleDataMod;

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
