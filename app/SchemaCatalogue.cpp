// The catalogue data and the statement generators.
#include "app/SchemaCatalogue.h"

#include <algorithm>
#include <map>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

namespace schema {

namespace {

// ---- Column lists shared by several tables ------------------------------------------

// Day counters: one row per bill date, LAST_ID the next number to issue.
constexpr const char16_t* kDayCounter = u"BILL_DATE Varchar(10) not null, LAST_ID Integer, CHG_DATE Varchar(10)";

// Line histories of purchases and sales; they differ in the partner columns.
constexpr const char16_t* kStoryHead =
    u"MASTERBILLID Varchar(20), KEYINTIME Varchar(20), TEMPPRODID Varchar(20), B_PRICE Double precision, "
    u"U_DIS Double precision, V_PRICE Double precision, MONEY_ID Varchar(10), MONEY_RATE Double precision, "
    u"TAX_FLAG Varchar(1), TAX_KIND Varchar(1), V_GIVE_QTY Double precision, PD_SERNO Varchar(50), "
    u"PH_NO Varchar(50), PROD_ID Varchar(20), PROD_BARCODE Varchar(20), UNIT_ID Varchar(10), "
    u"SALE_PRICE Double precision, PACK_QTY Double precision, QTY Double precision, GIVE_QTY Double precision, "
    u"BILL_DATE Varchar(10), STOCK_ID Varchar(10), FLAG Varchar(10), FLAG_ID Varchar(2), ";
// Starts with a comma because the partner columns placed before it by Cat carry no trailing one.
// The story tables get only these three change columns, with no CR_ columns and no WUID.
constexpr const char16_t* kStoryTail = u", CHG_DATETIME Varchar(20), CHG_USER Varchar(10), CHG_HOST Varchar(20)";

// Surcharge and deduction lines of orders, sales and sale returns.
constexpr const char16_t* kPlus =
    u"MASTERBILLID Varchar(20) not null, KEYINTIME Varchar(20), PLUS_ITEMID Varchar(5), "
    u"PLUS_ITEMNAME Varchar(20), P_M Varchar(1), V_PLUS_AMT Double precision, PLUS_AMT Double precision, "
    u"PLUS_REMARK Varchar(50), U_RATE Double precision, ACCOUNT_ID Varchar(20), ACCOUNT_NAME Varchar(50), "
    u"WUID Varchar(50)";

// Assembly (ASMPROD_) and dismantling (OPENPROD_) work orders.
constexpr const char16_t* kWorkMaster =
    u"MASTERBILLID Varchar(20) not null, BILL_DATE Varchar(10), EMPLOYEE_ID Varchar(10), "
    u"EMPLOYEE_NAME Varchar(50), NOTE Varchar(200), S_QTY Double precision, S_COST Double precision, "
    u"S_AMT Double precision, T_QTY Double precision, T_COST Double precision, T_AMT Double precision, "
    u"DEPART_ID Varchar(10), FLAG Varchar(10), FLAG_ID Varchar(2), T_STD_COST Double precision, "
    u"T_AVG_COST Double precision, T_NEAR_COST Double precision, MONEY_ID Varchar(10), "
    u"MONEY_RATE Double precision, AGREE_YN Varchar(1), AGREE_USER Varchar(10), audit columns";
// Target lines of a work order. The closing "audit columns" piece is no column: ParseColumns
// replaces it with the columns of kAudit.
constexpr const char16_t* kWorkTarget =
    u"MASTERBILLID Varchar(20), KEYINTIME Varchar(20), TEMPPRODID Varchar(20), V_NAME Varchar(100), "
    u"V_QTY Double precision, V_UNIT Varchar(10), PROD_ID Varchar(20), PROD_SCALE Varchar(30), "
    u"QTY Double precision, UNIT_ID Varchar(10), STK_QTY_YN Varchar(1), PD_ITEMID Varchar(10), "
    u"REMARK Varchar(50), STOCK_ID Varchar(10), BILL_DATE Varchar(10), MS_YN Varchar(1), "
    u"PACK_QTY Double precision, PROD_BARCODE Varchar(20), PSALE_PRICE Double precision, "
    u"STD_PRICE Double precision, PUT_ID Varchar(10), FLAG Varchar(10), FLAG_ID Varchar(2), "
    u"CACU_COST Double precision, U_COST Double precision, BOX_PACKQTY Double precision, "
    u"BOX_QTY Double precision, STD_COST Double precision, AVG_COST Double precision, "
    u"NEAR_COST Double precision, T_STD_AMT Double precision, T_AVG_AMT Double precision, "
    u"T_NEAR_AMT Double precision, MITEM Varchar(1), MAIN_PROD Varchar(20), PR_VALUE Double precision, "
    u"PH_NO Varchar(50), P_PACK Varchar(10), P_PACKQTY Double precision, MONEY_ID Varchar(10), "
    u"MONEY_RATE Double precision, SUPP_CORP_ID Varchar(20), audit columns";
// Source lines of a work order: the target columns' identity part plus cost, requirement and
// quantity columns. It ends in the same "audit columns" placeholder.
constexpr const char16_t* kWorkSource =
    u"MASTERBILLID Varchar(20), KEYINTIME Varchar(20), TEMPPRODID Varchar(20), V_NAME Varchar(100), "
    u"V_QTY Double precision, V_UNIT Varchar(10), PROD_ID Varchar(20), PROD_SCALE Varchar(30), "
    u"UNIT_ID Varchar(10), STK_QTY_YN Varchar(1), QTY Double precision, PD_ITEMID Varchar(10), "
    u"REMARK Varchar(50), STOCK_ID Varchar(10), BILL_DATE Varchar(10), MS_YN Varchar(1), "
    u"PACK_QTY Double precision, PROD_BARCODE Varchar(20), PSALE_PRICE Double precision, "
    u"STD_PRICE Double precision, PUT_ID Varchar(10), STD_COST Double precision, AVG_COST Double precision, "
    u"NEAR_COST Double precision, COST Double precision, COST_AMT Double precision, DIV_C Double precision, "
    u"NEED_QTY Double precision, RU_QTY Double precision, MITEM Varchar(1), MAIN_PROD Varchar(20), "
    u"PR_VALUE Double precision, PH_NO Varchar(50), P_PACK Varchar(10), P_PACKQTY Double precision, "
    u"MONEY_ID Varchar(10), MONEY_RATE Double precision, SUPP_CORP_ID Varchar(20), FLAG Varchar(10), "
    u"FLAG_ID Varchar(2), audit columns";

// Point-of-sale receipts (POS_ sales, POSBK_ returns and the D set), their
// lines, set-product component lines and payments. No audit columns.
constexpr const char16_t* kPosMaster =
    u"MASTERBILLID Varchar(20) not null, SAL_DATE Varchar(10), SAL_NO Varchar(10), MCH_NO Varchar(10), "
    u"CO_NO Varchar(8), CO_CODE Varchar(1), SAL_TIME Varchar(8), MEMBER_ID Varchar(20), CARD_ID Varchar(20), "
    u"HU_PER Double precision, CLASS_NO Varchar(1), EMPLOYEE_ID Varchar(10), SALES_ID Varchar(10), "
    u"SAL_AMT Double precision, DISCOUNT Double precision, DIS_TTT Double precision, REL_SAL Double precision, "
    u"CASH Double precision, VISA Double precision, DISROL Double precision, GIVE Double precision, "
    u"CONSUMER Double precision, PDCSHET Double precision, ICASH_GIVE Double precision, "
    u"REL_RCV Double precision, CHANGE Double precision, VISA_NO Varchar(20), USE_TYPE Varchar(4), "
    u"TAB_NO Varchar(5), I_POINT Double precision, U_POINT Double precision, MAN_SALE Varchar(1), "
    u"VISA_MODE Varchar(1), DIS_NO Varchar(1), DIS_PER Double precision, DIS_PRICE Double precision, "
    u"C_AMT Double precision, C_POINT Double precision, CR_FLAG Varchar(1), IC_CARD Varchar(20), "
    u"IC_AMT Double precision, THEA_AMT Double precision, N_RECAMT Double precision, "
    u"POINT_CASH Double precision, POINT_RATE Double precision, SHET_YN Varchar(1), INV3_SW Varchar(2), "
    u"INV3_MODE Varchar(2), TRN_CODE Varchar(1), TOTAL_QTY Double precision, TOTAL_COUNT Integer";
// Holds all four columns that PosIndexes indexes with a count of 4: MASTERBILLID, TRN_CODE,
// SAL_DATE and PROD_ID. kPosMaster has the first three but no PROD_ID, so masters are built with a
// count of 3.
constexpr const char16_t* kPosDetail =
    u"MASTERBILLID Varchar(20) not null, KEYINTIME Varchar(20), SAL_DATE Varchar(10), SAL_NO Varchar(10), "
    u"ORD_NO Integer, TEMPPRODID Varchar(20), V_NAME Varchar(100), V_QTY Double precision, "
    u"V_UNIT Varchar(10), B_PRICE Double precision, U_DIS Double precision, V_PRICE Double precision, "
    u"AMT Double precision, TAX_KIND Varchar(1), TAX_AMT Double precision, NET_PRICE Double precision, "
    u"TOT_PRICE Double precision, TOT_AMT Double precision, REMARK Varchar(50), PD_SERNO Varchar(50), "
    u"PH_NO Varchar(50), PROD_ID Varchar(20), PROD_BARCODE Varchar(20), PROD_SNAME Varchar(20), "
    u"PROD_SCALE Varchar(30), UNIT_ID Varchar(10), STK_QTY_YN Varchar(1), PD_ITEMID Varchar(10), "
    u"SALE_PRICE Double precision, PACK_QTY Double precision, QTY Double precision, STOCK_ID Varchar(10), "
    u"FLAG Varchar(10), FLAG_ID Varchar(2), MEMBER_ID Varchar(20), SALES_ID Varchar(10), "
    u"EMPLOYEE_ID Varchar(10), STD_COST Double precision, STD_PROFIT Double precision, CO_WORD Varchar(2), "
    u"CO_NAME Varchar(10), U_PRICE Double precision, PER Double precision, PER_AMT Double precision, "
    u"SAL_CODE Varchar(2), V_CODE Varchar(1), TASTE Varchar(40), TEMP_NO Varchar(12), TBAR_CODE Varchar(20), "
    u"RDD_PRICE Double precision, BILLID_NO Varchar(20), DIS_PER Varchar(2), DIS_AMT Double precision, "
    u"TTT_AMT Double precision, TTT_AMT_N Double precision, DIS_SHARE Double precision, "
    u"TTT_SHARE Double precision, PSALE_PRICE Double precision, HEA_TAX Double precision, "
    u"HEA_AMT Double precision, POINT_YN Varchar(1), TRN_CODE Varchar(1), MMS Varchar(20), SEC_DIS Varchar(1), "
    u"REL_AMT Double precision, MS_YN Varchar(1), MCH_NO Varchar(10)";
// Shared by POS_DETAIL_DET and POSBK_DETAIL_DET. Both entries index it on MASTERBILLID and
// M_PROD_ID, and neither gives it a primary key.
constexpr const char16_t* kPosDetailDet =
    u"MASTERBILLID Varchar(20), SAL_DATE Varchar(10), SAL_NO Varchar(10), M_PROD_ID Varchar(20), "
    u"M_SAL_QTY Double precision, D_PROD_ID Varchar(20), D_PROD_NAME Varchar(50), D_QTY Double precision, "
    u"D_UNIT_ID Varchar(10), D_COST Double precision, T_COST Double precision, STOCK_ID Varchar(10), "
    u"T_SALQTY Double precision, STK_QTY_YN Varchar(1), FLAG Varchar(10), FLAG_ID Varchar(2), "
    u"PUT_ID Varchar(10), FREE_TAX Double precision, RCO_NAME Varchar(10), PSALE_PRICE Double precision";
// MASTERBILLID and CHECKOUT_TYPENO are NOT NULL, but the entries give no primary key, only an
// index on MASTERBILLID. Rows for one bill are therefore not kept unique by the schema.
constexpr const char16_t* kPosCheckout =
    u"MASTERBILLID Varchar(20) not null, CHECKOUT_TYPENO Varchar(2) not null, CHECKOUT_AMT Double precision, "
    u"SAL_DATE Varchar(10), SAL_NO Varchar(10), EMPLOYEE_ID Varchar(10), MCH_NO Varchar(10)";

// Contact persons of customers and suppliers.
constexpr const char16_t* kContact =
    u"CORP_ID Varchar(20), CONT_PEOPLE Varchar(50), CONT_PHONE Varchar(20), CONT_MOBILE Varchar(20), "
    u"audit columns";

// The audit run with the change host as fixed-width text, and with the
// wider change user.
constexpr const char16_t* kAuditCharHost =
    u"CHG_DATETIME Varchar(20), CHG_USER Varchar(10), CHG_HOST Char(20), CR_DATETIME Varchar(20), "
    u"CR_USER Varchar(10), CR_HOST Varchar(20), WUID Varchar(50)";
// Differs from kAudit only in CHG_USER, which is Varchar(20) instead of Varchar(10). Only PROD_BOM
// and PROD_WORK append it.
constexpr const char16_t* kAuditWideUser =
    u"CHG_DATETIME Varchar(20), CHG_USER Varchar(20), CHG_HOST Varchar(20), CR_DATETIME Varchar(20), "
    u"CR_USER Varchar(10), CR_HOST Varchar(20), WUID Varchar(50)";

// The columns that the "audit columns" piece of any column list stands for. ParseColumns parses
// this text in place of that piece, so editing it changes every table that uses the placeholder.
// It holds no placeholder itself, so the expansion goes only one level deep.
constexpr const char16_t* kAudit =
    u"CHG_DATETIME Varchar(20), CHG_USER Varchar(10), CHG_HOST Varchar(20), CR_DATETIME Varchar(20), "
    u"CR_USER Varchar(10), CR_HOST Varchar(20), WUID Varchar(50)";

// ---- The entries ------------------------------------------------------------------------

struct TIx {
  // The index name. Build checks it with IsPlainIdentifier.
  String Name;
  // Comma-separated column names, parsed by ParseNameList. Each must be a column of the entry's
  // table, or Build throws.
  String Columns;
};
// A column description. CommentSql turns it into a COMMENT ON COLUMN statement.
struct TDesc {
  // Must name a column of the table, or Build throws.
  String Column;
  // Free text. CommentSql doubles any single quote in it.
  String Text;
};
// One table as written in Entries, before Build parses and checks it into a TTableDef.
struct TEntry {
  // The table name. Build checks it with IsPlainIdentifier, and CatalogueTable looks it up by
  // exact case.
  String Name;
  // Column definitions separated by commas, each "NAME Type" with an optional "not null". It may
  // include the "audit columns" placeholder.
  String Columns;
  // Empty for no primary key, since ParseNameList returns no names for blank text. Otherwise a
  // comma-separated list of the table's columns.
  String PrimaryKey;
  // The secondary indexes, emitted after the CREATE TABLE statement in the order listed.
  std::vector<TIx> Indexes;
  // Column comments. Only the surcharge tables have any.
  std::vector<TDesc> Descriptions;
};

// Concatenates the parts in order with nothing between them. Each part must therefore bring its
// own commas and blanks, as kStoryHead does with its trailing ", ".
String Cat(std::initializer_list<const char16_t*> parts) {
  String s;
  for (const char16_t* p : parts) s += p;
  return s;
}

// Surcharge tables carry their column descriptions.
const std::vector<TDesc>& PlusDescriptions() {
  // Built once on the first call. Each of the three surcharge entries copies the vector into its
  // own TEntry. It describes 11 of kPlus's 12 columns and leaves WUID undescribed.
  static const std::vector<TDesc> d = {
      {u"MASTERBILLID", u"單據編號"}, {u"KEYINTIME", u"輸入時間"},   {u"PLUS_ITEMID", u"項目代號"},
      {u"PLUS_ITEMNAME", u"項目名稱"}, {u"P_M", u"正負"},            {u"V_PLUS_AMT", u"金額"},
      {u"PLUS_AMT", u"實際額"},        {u"PLUS_REMARK", u"備註"},    {u"U_RATE", u"乘率%"},
      {u"ACCOUNT_ID", u"科目代號"},    {u"ACCOUNT_NAME", u"科目名稱"}};
  // Returns a reference to the function-local static, which stays valid for the life of the
  // program.
  return d;
}

// Builds count indexes named IX_<table>0 upward, one per column in the order of cols. For example,
// ("POS_MASTER", 3) gives IX_POS_MASTER0 on MASTERBILLID, IX_POS_MASTER1 on TRN_CODE and
// IX_POS_MASTER2 on SAL_DATE. count must lie from 0 to 4, since cols holds four names.
std::vector<TIx> PosIndexes(const String& table, int count) {
  static const char16_t* const cols[] = {u"MASTERBILLID", u"TRN_CODE", u"SAL_DATE", u"PROD_ID"};
  std::vector<TIx> out;
  // Each index covers a single column, and the digit suffix keeps the names unique within the
  // table.
  for (int i = 0; i < count; ++i) out.push_back({u"IX_" + table + IntToStr(i), cols[i]});
  return out;
}

// Builds the raw entries afresh on each call. Build is the only caller shown, and CatalogueTables
// runs it once. The order here becomes the order of CatalogueTables, while UpkeepSteps keeps an
// order of its own. An entry that fails Build's checks makes the first catalogue access throw.
std::vector<TEntry> Entries() {
  // The brace list is copied into the vector; the loops and push_back calls below then append to
  // it.
  std::vector<TEntry> e = {
      // Reference tables created first.
      {u"PRODUCT_PLACE", u"PRODUCTION_PLACE Varchar(50) not null, audit columns", u"",
       {{u"IX_PROD_PLACE_0", u"PRODUCTION_PLACE"}}, {}},
      // Line histories.
      {u"STORY_PURCHASE", Cat({kStoryHead, u"SUPP_CORP_ID Varchar(20), SUPP_CORP_IDAC Varchar(20)", kStoryTail}), u"",
       {}, {}},
      {u"STORY_CUSTSALE", Cat({kStoryHead, u"CUST_CORP_ID Varchar(20), CUST_CORP_IDAC Varchar(20)", kStoryTail}), u"",
       {}, {}},
      // Memo groups and items.
      {u"STK_MEMO_GROUP", Cat({u"GROUP_ID Varchar(20), GROUP_NAME Varchar(50), ", kAuditCharHost}), u"",
       {{u"IX_STK_MEMO_GROUP_0", u"GROUP_ID"}}, {}},
      {u"STK_MEMO", Cat({u"GROUP_ID Varchar(20), ITEM_ID Varchar(20), ITEM_NAME Varchar(50), ", kAuditCharHost}), u"",
       {{u"IX_STK_MEMO_0", u"GROUP_ID"}}, {}},
      // Logins and delivery addresses.
      {u"LOGIN_STORY",
       u"CR_DATETIME Varchar(20), CR_USER Varchar(10), CR_HOST Varchar(20), SYS_NO Integer, WUID Varchar(50)", u"",
       {{u"IX_LOGIN_STORY", u"CR_DATETIME"}}, {}},
      {u"CUSTOMER_FREI",
       Cat({u"CORP_ID Varchar(20), FR_FLAG Varchar(10), FR_NAME Varchar(50), FR_ADDRESS Varchar(50), "
            u"FR_PHONE Varchar(20), ",
            kAuditCharHost}),
       u"", {{u"IX_CUSTOMER_FRER0", u"CORP_ID"}, {u"IX_CUSTOMER_FRER1", u"CORP_ID, FR_ADDRESS"}}, {}},
      // Price promotions.
      {u"PSALE_DETAIL",
       u"MASTERBILLID Varchar(20), KEYINTIME Varchar(20), TEMPPRODID Varchar(20), V_NAME Varchar(50), "
       u"V_UNIT Varchar(10), OLD_PRICE Double precision, PSALE_FLAG Varchar(10), PSALE_PRICE Double precision, "
       u"VIP_PRICE Double precision, VNEW_COST Double precision, SEC_DIS Varchar(1), PLIMIT_QTY Double precision, "
       u"NOTE Varchar(100), PROD_ID Varchar(20), PROD_NAME Varchar(50), PROD_BARCODE Varchar(20), "
       u"PD_ITEMID Varchar(10), N_QTY Integer, STORE_ID Varchar(10), INI_DATE Varchar(10), END_DATE Varchar(10), "
       u"TIME_SALE Varchar(1), INI_TIME Varchar(10), END_TIME Varchar(10), NEW_COST Double precision, "
       u"PINI_DATE Varchar(10), PEND_DATE Varchar(10), PACK_QTY Double precision, STOP_SALE Varchar(1), "
       u"BILL_KIND Varchar(1), U_DIS Double precision, PD_DEPID Varchar(10), SUPP_CORP_ID Varchar(20), "
       u"SUPP_CORP_NAME Varchar(100), OLD_COST Double precision, POINT_YN Varchar(1), PRO_NO Varchar(10), "
       u"SET_TYPE Varchar(10), POP_TYPE Varchar(10), BUY_Q Double precision, BUY_G Double precision, "
       u"ADV_MON_DIS Double precision, UNIT_ID Varchar(10), audit columns",
       u"",
       {{u"IX_PSALE_DETAIL1", u"MASTERBILLID"},
        {u"IX_PSALE_DETAIL2", u"TEMPPRODID, STOP_SALE"},
        {u"IX_PSALE_DETAIL3", u"PROD_ID, STOP_SALE"},
        {u"IX_PSALE_DETAIL4", u"STORE_ID"},
        {u"IX_PSALE_DETAIL5", u"PROD_ID"},
        {u"IX_PSALE_DETAIL6", u"TEMPPRODID, INI_DATE, END_DATE"}},
       {}},
      {u"PSALE_MASTER",
       u"MASTERBILLID Varchar(20), BILL_DATE Varchar(10), SOURCE_ID Varchar(20), SUPP_CORP_ID Varchar(20), "
       u"SUPP_CORP_NAME Varchar(100), INI_DATE Varchar(10), END_DATE Varchar(10), TIME_SALE Varchar(1), "
       u"INI_TIME Varchar(10), END_TIME Varchar(10), REASON Varchar(100), REGISTER Varchar(10), "
       u"STORE_ID Varchar(10), SEC_DIS Varchar(1), OVER_AMT Double precision, PINI_DATE Varchar(10), "
       u"PEND_DATE Varchar(10), BILL_TYPE Varchar(1), BILL_KIND Varchar(1), PD_DEPID Varchar(10), "
       u"PRO_NO Varchar(10), PRO_NAME Varchar(10), audit columns, AGREE_YN Varchar(1), FLAG Varchar(20)",
       u"",
       {{u"IX_PSALE_MASTER1", u"MASTERBILLID"},
        {u"IX_PSALE_MASTER2", u"INI_DATE, END_DATE"},
        {u"IX_PSALE_MASTER3", u"PINI_DATE, PEND_DATE"}},
       {}},
      {u"PSALE_NUM", kDayCounter, u"BILL_DATE", {}, {}},
      {u"PSALE_TEMP",
       u"MCH_NO Varchar(10), MASTERBILLID Varchar(20), STATE Varchar(10), CHG_DATETIME Varchar(20), "
       u"CHG_USER Varchar(10), TRAN_CODE Varchar(1)",
       u"", {{u"IX_PSALE_TEMP", u"MCH_NO"}}, {}},
      {u"PTSALE_MASTER",
       u"MASTERBILLID Varchar(20) not null, BILL_DATE Varchar(10), PRO_ID Varchar(20), INI_DATE Varchar(10), "
       u"INI_TIME Varchar(6), END_DATE Varchar(10), END_TIME Varchar(6), PTSALE_CLASS Varchar(10), "
       u"PTSALE_QTY Double precision, PTSALE_PRICE Double precision, PTVIP_PRICE Double precision, "
       u"PTSALE_DIS Double precision, REMARK Varchar(60), SEC_DIS Varchar(1), PINI_DATE Varchar(10), "
       u"PEND_DATE Varchar(10), POINT_YN Varchar(1), AGREE_YN Varchar(1), audit columns",
       u"", {{u"IX_PTSALE_MASTER0", u"MASTERBILLID"}, {u"IX_PTSALE_MASTER1", u"PINI_DATE, PEND_DATE"}}, {}},
      {u"PTSALE_DETAIL",
       u"MASTERBILLID Varchar(20) not null, KEYINTIME Varchar(20), TEMPPRODID Varchar(20), V_NAME Varchar(50), "
       u"V_UNIT Varchar(10), VNEW_COST Double precision, PACK_QTY Double precision, PROD_ID Varchar(20) not null, "
       u"PROD_BARCODE Varchar(20), PROD_NAME Varchar(50), SUPP_CORP_ID Varchar(20), NEW_COST Double precision, "
       u"OLD_COST Double precision, NEW_DIS Double precision, SEC_DIS Varchar(1), INI_DATE Varchar(10), "
       u"END_DATE Varchar(10), PINI_DATE Varchar(10), PEND_DATE Varchar(10), BUY_Q Double precision, "
       u"BUY_G Double precision, ADV_MON_DIS Double precision, audit columns, PTSALE_CLASS Varchar(10), "
       u"PTSALE_QTY Double precision, PTSALE_PRICE Double precision, PTVIP_PRICE Double precision, "
       u"PTSALE_DIS Double precision",
       u"",
       {{u"IX_PTSALE_DETAIL0", u"MASTERBILLID"}, {u"IX_PTSALE_DETAIL1", u"PINI_DATE, PEND_DATE, TEMPPRODID"}},
       {}},
      {u"PTSALE_NUM", kDayCounter, u"BILL_DATE", {}, {}},
      {u"PTSALE_TEMP",
       u"MCH_NO Varchar(20) not null, MASTERBILLID Varchar(20) not null, STATE Varchar(10), TRAN_CODE Varchar(1), "
       u"CHG_DATETIME Varchar(10)",
       u"", {}, {}},
      // Payment classes.
      {u"PAYMENT_CLASS", u"PAYMENT_CLASSID Varchar(10), PAYMENT_CLASSNAME Varchar(50), audit columns", u"",
       {{u"IX_PAYMENT_CLASS0", u"PAYMENT_CLASSID"}}, {}},
      // Surcharges.
      {u"CUSTORDER_PLUS", kPlus, u"", {{u"IX_CUSTORDER_PLUS1", u"MASTERBILLID"}}, PlusDescriptions()},
      {u"CUSTSALE_PLUS", kPlus, u"", {{u"IX_CUSTSALE_PLUS1", u"MASTERBILLID"}}, PlusDescriptions()},
      {u"CUSTSALEBK_PLUS", kPlus, u"", {{u"IX_CUSTSALEBK_PLUS1", u"MASTERBILLID"}}, PlusDescriptions()},
      // Related items.
      {u"PROD_CONITEM", u"CON_ITEMID Varchar(20) not null, CON_ITEMNAME Varchar(50), WEBSHOW_YN Varchar(1), "
                        u"audit columns",
       u"", {{u"IX_PROD_CONITEM1", u"WUID"}, {u"IX_PROD_CONITEM2", u"CON_ITEMID"}}, {}},
      {u"PROD_CON", u"PROD_ID Varchar(20), CON_ITEMID Varchar(20), WUID Varchar(50)", u"",
       {{u"IX_PROD_CON1", u"PROD_ID"}}, {}},
  };

  // Work orders: the two families are column for column the same.
  for (const char16_t* family : {u"ASMPROD", u"OPENPROD"}) {
    // Converted to String so that + builds the names "ASMPROD_MASTER", "OPENPROD_TARSUB" and so
    // on. Two raw char16_t pointers cannot be added.
    const String f = family;
    // The master carries only the MASTERBILLID index and no primary key.
    e.push_back({f + u"_MASTER", kWorkMaster, u"", {{u"IX_" + f + u"_MASTER1", u"MASTERBILLID"}}, {}});
    // Target lines get three single-column indexes: MASTERBILLID, PROD_ID and FLAG.
    e.push_back({f + u"_TARSUB", kWorkTarget, u"",
                 {{u"IX_" + f + u"_TARSUB1", u"MASTERBILLID"},
                  {u"IX_" + f + u"_TARSUB2", u"PROD_ID"},
                  {u"IX_" + f + u"_TARSUB3", u"FLAG"}},
                 {}});
    // Source lines are indexed on MASTERBILLID only.
    e.push_back({f + u"_SRCSUB", kWorkSource, u"", {{u"IX_" + f + u"_SRCSUB1", u"MASTERBILLID"}}, {}});
    // A day counter keyed on BILL_DATE. The primary key makes a second insert for the same date
    // fail, so each date has at most one counter row.
    e.push_back({f + u"_NUM", kDayCounter, u"BILL_DATE", {}, {}});
  }

  // Product structure.
  e.push_back({u"PROD_BOM",
               Cat({u"PROD_ID Varchar(20) not null, KEYINTIME Varchar(20), TEMPPRODID Varchar(20), "
                    u"DE_PROD_ID Varchar(20), DE_PROD_NAME Varchar(100), DE_QTY Double precision, "
                    u"DE_UNIT_ID Varchar(10), DE_COST Double precision, SUB_AMT Double precision, "
                    u"DIV_C Double precision, REMARK Varchar(10), PD_ITEMID Varchar(20), ITEM_CHG Varchar(1), "
                    u"MASTERBILLID Varchar(20), ",
                    kAuditWideUser}),
               u"",
               {{u"IX_PROD_BOM1", u"PROD_ID, DE_PROD_ID"}},
               {}});
  // Four NOT NULL columns, with no primary key but an index on PROD_ID and SER_NO.
  e.push_back({u"PROD_WORK",
               Cat({u"PROD_ID Varchar(20) not null, SER_NO Varchar(3) not null, DE_PROD_ID Varchar(20) not null, "
                    u"TEMPPRODID Varchar(20) not null, DE_PROD_NAME Varchar(100), PR_VALUE Double precision, ",
                    kAuditWideUser}),
               u"",
               {{u"IX_PROD_WORK", u"PROD_ID, SER_NO"}},
               {}});

  // Point of sale.
  for (const char16_t* t : {u"POS_MASTER", u"POSBK_MASTER", u"POS_MASTERD"}) {
    // Sales, returns and the D set share kPosMaster and get three indexes each. t converts to
    // String for PosIndexes.
    e.push_back({t, kPosMaster, u"", PosIndexes(t, 3), {}});
  }
  // The three detail tables share kPosDetail.
  for (const char16_t* t : {u"POS_DETAIL", u"POSBK_DETAIL", u"POS_DETAILD"}) {
    // With a count of 4, PosIndexes also indexes PROD_ID, which the detail columns contain.
    e.push_back({t, kPosDetail, u"", PosIndexes(t, 4), {}});
  }
  // Index names are written out here rather than made by PosIndexes. They end in _D1 and _D2 and
  // must stay within the 31 characters that Build checks.
  e.push_back({u"POS_DETAIL_DET", kPosDetailDet, u"",
               {{u"IX_POS_DETAIL_D1", u"MASTERBILLID"}, {u"IX_POS_DETAIL_D2", u"M_PROD_ID"}}, {}});
  // Same columns and index pattern as POS_DETAIL_DET, with the POSBK_ prefix in each name.
  e.push_back({u"POSBK_DETAIL_DET", kPosDetailDet, u"",
               {{u"IX_POSBK_DETAIL_D1", u"MASTERBILLID"}, {u"IX_POSBK_DETAIL_D2", u"M_PROD_ID"}}, {}});
  // The three payment tables share kPosCheckout.
  for (const char16_t* t : {u"POS_CHECKOUT", u"POSBK_CHECKOUT", u"POS_CHECKOUTD"}) {
    // String(u"IDX_") is needed because t is a raw pointer. For example, this yields
    // IDX_POS_CHECKOUT1 on MASTERBILLID.
    e.push_back({t, kPosCheckout, u"", {{String(u"IDX_") + t + u"1", u"MASTERBILLID"}}, {}});
  }

  // Repair bills.
  e.push_back(
      {u"FIXBILL_MASTER",
       u"MASTERBILLID Varchar(20), BILL_DATE Varchar(10), REFIXBILLID Varchar(20), EMPLOYEE_ID Varchar(10), "
       u"EMPLOYEE_NAME Varchar(50), PROD_ID Varchar(20), PROD_NAME Varchar(100), PROD_SCALE Varchar(30), "
       u"PD_SERNO Varchar(50), CUST_CORP_ID Varchar(20), CUST_CORP_NAME Varchar(100), CONT_PEOPLE Varchar(50), "
       u"CONT_PHONE Varchar(20), CONT_MOBILE Varchar(20), CALL_DATE Varchar(10), AGREED_DATE Varchar(10), "
       u"AGREED_TIME Varchar(10), TAKE_ADDRESS Varchar(100), TAKE_FLAG Varchar(10), BUY_FLAG Varchar(10), "
       u"BUY_DATE Varchar(10), ERR_REMARK Varchar(200), TAX_FLAG1 Varchar(1), TOTAL_NETAMT1 Double precision, "
       u"TOTAL_TAXAMT1 Double precision, TOTAL_TOTAMT1 Double precision, PICKUP_DATE Varchar(10), "
       u"PICKUP_TIME Varchar(10), FIX_STATE Varchar(10), WARRANTY_FLAG Varchar(10), SUPP_CORP_ID Varchar(20), "
       u"SUPP_CORP_NAME Varchar(100), REPAIR_DATE Varchar(10), REPAIRED_DATE Varchar(10), "
       u"REPAIR_REMARK Varchar(200), TAX_FLAG2 Varchar(1), TOTAL_NETAMT2 Double precision, "
       u"TOTAL_TAXAMT2 Double precision, TOTAL_TOTAMT2 Double precision, AGREE_YN Varchar(1), "
       u"AGREE_USER Varchar(10), FLAG Varchar(10), FLAG_ID Varchar(2), audit columns",
       u"",
       {{u"IX_FIXBILL_MASTER1", u"MASTERBILLID"}, {u"IX_FIXBILL_MASTER2", u"BILL_DATE"}},
       {}});
  // Uses no audit placeholder. It lists CHG_DATETIME, CHG_USER and CHG_HOST inline and has no CR_
  // columns or WUID, so duplicate checking in Build sees only these.
  e.push_back(
      {u"FIXBILL_DETAIL",
       u"MASTERBILLID Varchar(20), KEYINTIME Varchar(20), TEMPPRODID Varchar(20), V_NAME Varchar(100), "
       u"V_QTY Double precision, V_UNIT Varchar(10), B_PRICE Double precision, U_DIS Double precision, "
       u"V_PRICE Double precision, AMT Double precision, MONEY_ID Varchar(10), MONEY_RATE Double precision, "
       u"TAX_FLAG Varchar(1), TAX_KIND Varchar(1), TAX_AMT Double precision, NET_PRICE Double precision, "
       u"TOT_PRICE Double precision, TOT_AMT Double precision, V_GIVE_QTY Double precision, REMARK Varchar(50), "
       u"PD_SERNO Varchar(50), PH_NO Varchar(50), PACK_REMARK Varchar(20), PROD_ID Varchar(20), "
       u"PROD_BARCODE Varchar(20), PROD_NAME Varchar(100), PROD_SCALE Varchar(30), UNIT_ID Varchar(10), "
       u"STK_QTY_YN Varchar(1), PD_ITEMID Varchar(10), SALE_PRICE Double precision, PACK_QTY Double precision, "
       u"QTY Double precision, GIVE_QTY Double precision, U_V_PRICE Double precision, U_TAX_FLAG Varchar(1), "
       u"U_TAX_KIND Varchar(1), U_SAL_TAX Double precision, U_NET_PRICE Double precision, "
       u"U_TOT_PRICE Double precision, BILL_DATE Varchar(10), STOCK_ID Varchar(10), FLAG Varchar(10), "
       u"FLAG_ID Varchar(2), CUST_CORP_ID Varchar(20), EMPLOYEE_ID Varchar(10), ACC_DATE Varchar(10), "
       u"SOURCE_TYPE Varchar(20), SOURCE_ID Varchar(20), SOURCE_QTY Double precision, SOURCE_UNIT Varchar(10), "
       u"CHG_DATETIME Varchar(20), CHG_USER Varchar(10), CHG_HOST Varchar(20), BK_DATE Varchar(10), "
       u"STD_COST Double precision, STD_PROFIT Double precision, T_COST Double precision, "
       u"T_PROFIT Double precision, PRFS Double precision, CUST_CORP_IDAC Varchar(20), PUT_ID Varchar(10), "
       u"NOW_QTY Double precision, FR_YN Varchar(1)",
       u"",
       {{u"IX_FIXBILL_DETAIL1", u"MASTERBILLID"}},
       {}});
  // The repair-bill day counter, with the same one-row-per-date key as the other _NUM tables.
  e.push_back({u"FIXBILL_NUM", kDayCounter, u"BILL_DATE", {}, {}});

  // Contacts, book attributes, projects, follow-ups, sale points.
  e.push_back({u"CUSTOMER_CONT", kContact, u"", {{u"IX_CUSTOMER_CONT1", u"CORP_ID"}}, {}});
  // The same columns as CUSTOMER_CONT. CORP_ID here holds a supplier's code.
  e.push_back({u"SUPPLIER_CONT", kContact, u"", {{u"IX_SUPPLIER_CONT1", u"CORP_ID"}}, {}});
  // PROD_ID is NOT NULL but is no primary key. The three indexes cover PROD_ID, GROUP_NAME and
  // KEY_WORD separately.
  e.push_back({u"PRODUCT_FORBOOK",
               u"PROD_ID Varchar(20) not null, GROUP_NAME Varchar(50), BINDING Varchar(20), VER_TYPE Varchar(20), "
               u"KEY_WORD Varchar(50), audit columns",
               u"",
               {{u"IX_PRODUCT_FORBOOK1", u"PROD_ID"},
                {u"IX_PRODUCT_FORBOOK2", u"GROUP_NAME"},
                {u"IX_PRODUCT_FORBOOK3", u"KEY_WORD"}},
               {}});
  // The created table already contains CUST_CORP_ID, INI_DATE, END_DATE and PROJ_AMT, the four
  // columns that group 26 of UpkeepSteps also adds to PROJ_ITEM.
  e.push_back({u"PROJ_ITEM",
               u"PROJ_ID Varchar(20) not null, PROJ_NAME Varchar(100), REMARK Varchar(100), CUST_CORP_ID Varchar(20), "
               u"INI_DATE Varchar(10), END_DATE Varchar(10), PROJ_AMT Double precision, audit columns",
               u"", {{u"IX_PROJ_ITEM_0", u"PROJ_ID"}}, {}});
  // Indexed on CORP_ID and DO_DATE separately.
  e.push_back({u"CUSTOMER_DO",
               u"CORP_ID Varchar(20) not null, DO_DATE Varchar(10), DO_REMARK Varchar(100), "
               u"PROCESS_STATE Varchar(50), audit columns",
               u"", {{u"IX_CUSTOMER_DO_0", u"CORP_ID"}, {u"IX_CUSTOMER_DO_1", u"DO_DATE"}}, {}});
  // The primary key on MASTERBILLID allows one points row per bill.
  e.push_back({u"CUSTSALE_POINT",
               u"MASTERBILLID Varchar(20) not null, CUST_CORP_ID Varchar(20) not null, I_POINT Double precision, "
               u"U_POINT Double precision",
               u"MASTERBILLID", {}, {}});
  // Returned by value. Build iterates this temporary, which lives until its loop ends.
  return e;
}

// Throws EConvertError with the message what: "text". Being noreturn, callers such as ParseColumns
// can go on after a failed check as if it had passed.
[[noreturn]] void Bad(const String& what, StringView text) {
  throw EConvertError(what + u": \"" + String(text) + u"\"");
}

// Unlike a plain all_of, this returns false for empty text, so "VARCHAR()" is no type.
bool IsDigits(StringView s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](Char c) { return c >= u'0' && c <= u'9'; });
}

// Matches the "audit columns" placeholder in any letter case.
bool SameWordIgnoringCase(StringView a, StringView b) { return UpperCase(a) == UpperCase(b); }

// "Varchar(20)" and friends; returns false when the text is no type.
bool ParseType(StringView text, TColumnDef& c) {
  // Compared in upper case, so "Double precision", "DOUBLE PRECISION" and "Varchar(20)" all match.
  const String t = UpperCase(text);
  if (t == u"DOUBLE PRECISION") {
    c.Type = TColumnType::Double;
    return true;
  }
  if (t == u"INTEGER") {
    c.Type = TColumnType::Integer;
    return true;
  }
  // The two prefixes cannot both match, since "CHAR(" text never starts with "VARCHAR(". Once a
  // prefix matches, the function returns without trying the other.
  for (auto [word, type] : {std::pair{StringView(u"VARCHAR("), TColumnType::VarChar},
                            std::pair{StringView(u"CHAR("), TColumnType::Char}}) {
    // Needs at least one character between "(" and ")". For "VARCHAR(20)", the size is 11 against
    // a prefix of 8, so digits become substr(8, 2) = "20".
    if (t.size() > word.size() + 1 && StringView(t).substr(0, word.size()) == word && t.back() == u')') {
      const StringView digits = StringView(t).substr(word.size(), t.size() - word.size() - 1);
      // More than five digits are rejected before conversion, so StrToIntDef never sees a value
      // beyond Integer.
      if (!IsDigits(digits) || digits.size() > 5) return false;
      c.Type = type;
      c.Length = StrToIntDef(digits, 0);
      // The length must lie from 1 to 32765. "VARCHAR(0)" and "CHAR(99999)" parse as digits but
      // return false.
      return c.Length > 0 && c.Length <= 32765;
    }
  }
  // Any other type text, such as a date, numeric or blob type, is no type here.
  return false;
}

// Turns each entry into a TTableDef and throws through Bad at the first problem. Problems include
// a bad table or index name, a repeated column, and a key, index or described column missing from
// the table. Nothing is returned until every entry passes.
std::vector<TTableDef> Build() {
  std::vector<TTableDef> tables;
  // Entries() returns a temporary. The range-for keeps it alive for the whole loop.
  for (const TEntry& en : Entries()) {
    TTableDef t;
    t.Name = en.Name;
    if (!IsPlainIdentifier(t.Name)) Bad(u"Bad table name", t.Name);
    t.Columns = ParseColumns(en.Columns);
    // Column names are compared by exact case, so key and index lists must spell columns as the
    // column list does.
    auto has = [&](const String& col) {
      return std::any_of(t.Columns.begin(), t.Columns.end(), [&](const TColumnDef& c) { return c.Name == col; });
    };
    // Compares each column with every earlier one. This also catches an explicit column that the
    // audit placeholder repeats, such as WUID written next to "audit columns".
    for (std::size_t i = 0; i < t.Columns.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (t.Columns[i].Name == t.Columns[j].Name) Bad(u"Column listed twice in " + t.Name, t.Columns[i].Name);
      }
    }
    // An empty key text gives an empty list, which CreateTableSql then leaves out.
    t.PrimaryKey = ParseNameList(en.PrimaryKey);
    for (const String& k : t.PrimaryKey) {
      if (!has(k)) Bad(u"Key column not in " + t.Name, k);
    }
    for (const TIx& ix : en.Indexes) {
      // The index records its table's name, which CreateIndexSql puts after ON.
      TIndexDef d{ix.Name, t.Name, ParseNameList(ix.Columns)};
      // An empty column list can only come from blank text, since ParseNameList throws on any
      // empty name inside a list.
      if (!IsPlainIdentifier(d.Name) || d.Columns.empty()) Bad(u"Bad index", d.Name);
      for (const String& c : d.Columns) {
        if (!has(c)) Bad(u"Index column not in " + t.Name, c);
      }
      t.Indexes.push_back(std::move(d));
    }
    // Descriptions are copied across after their column is checked.
    for (const TDesc& ds : en.Descriptions) {
      if (!has(ds.Column)) Bad(u"Described column not in " + t.Name, ds.Column);
      t.Descriptions.push_back({ds.Column, ds.Text});
    }
    // Moved in, so the strings and vectors of t are not copied.
    tables.push_back(std::move(t));
  }
  return tables;
}

// Builds an index for tables that are not catalogued, such as CUSTSALE_MASTER. Its columns are
// parsed as plain names but cannot be checked against a TTableDef.
TIndexDef BaseIndex(const char16_t* name, const char16_t* table, const char16_t* columns) {
  return {name, table, ParseNameList(columns)};
}

}  // namespace

// ---- Parsing ------------------------------------------------------------------------------

bool IsPlainIdentifier(StringView Name) {
  // Like IsName in the rules file, but "$" is also allowed after the first letter. The length is
  // capped at 31 characters.
  if (Name.empty() || Name.size() > 31) return false;
  auto letter = [](Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  if (!letter(Name[0])) return false;
  return std::all_of(Name.begin(), Name.end(), [&](Char c) {
    return letter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
  });
}

// Splits on commas and trims each piece. For example, "PROD_ID, SER_NO" gives {"PROD_ID",
// "SER_NO"}. Blank text gives an empty list, while an empty piece, as in "A,,B" or a trailing
// comma, throws.
std::vector<String> ParseNameList(StringView Text) {
  std::vector<String> out;
  if (Trim(Text).empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = Text.find(u',', start);
    // With no further comma, npos takes the rest of the text as the last name.
    const String name = Trim(Text.substr(start, comma == StringView::npos ? StringView::npos : comma - start));
    // The message shows the whole list, not just the bad piece.
    if (!IsPlainIdentifier(name)) Bad(u"Bad name in list", Text);
    out.push_back(name);
    if (comma == StringView::npos) break;
    start = comma + 1;
  }
  return out;
}

// Parses a column list into definitions in order and expands each "audit columns" piece in place.
// For example, "A Integer, B Varchar(5) not null" gives A Integer and B VarChar of 5, NOT NULL.
// Empty text or a trailing comma leaves a piece with no blank, which throws "Column without type".
std::vector<TColumnDef> ParseColumns(StringView Text) {
  std::vector<TColumnDef> out;
  std::size_t start = 0;
  while (start <= Text.size()) {
    // Commas inside a type's parentheses never occur (no Numeric(p,s)).
    const std::size_t comma = Text.find(u',', start);
    const String piece = Trim(Text.substr(start, comma == StringView::npos ? StringView::npos : comma - start));
    // After the last piece, start moves past the end so that the loop stops. Using <= in the
    // condition lets text without a trailing comma yield its final piece.
    start = comma == StringView::npos ? Text.size() + 1 : comma + 1;
    // The placeholder is matched as a whole piece, so it must stand between commas on its own.
    if (SameWordIgnoringCase(piece, u"audit columns")) {
      std::vector<TColumnDef> audit = ParseColumns(kAudit);
      out.insert(out.end(), audit.begin(), audit.end());
      continue;
    }
    // The first blank separates the name from the type. The type itself may hold blanks, as in
    // "Double precision not null".
    const std::size_t blank = piece.find(u' ');
    if (blank == String::npos) Bad(u"Column without type", piece);
    TColumnDef c;
    c.Name = piece.substr(0, blank);
    if (!IsPlainIdentifier(c.Name)) Bad(u"Bad column name", piece);
    String type = Trim(StringView(piece).substr(blank + 1));
    const String upper = UpperCase(type);
    constexpr StringView kNotNull = u" NOT NULL";
    // The suffix needs its leading blank, and the type must be longer than it. For "Varchar(20)
    // not null", NotNull is set and "Varchar(20)" remains.
    if (upper.size() > kNotNull.size() && StringView(upper).substr(upper.size() - kNotNull.size()) == kNotNull) {
      c.NotNull = true;
      // TrimRight drops any extra blanks left before "not null".
      type = TrimRight(StringView(type).substr(0, type.size() - kNotNull.size()));
    }
    // The message quotes the whole piece, name included.
    if (!ParseType(type, c)) Bad(u"Bad column type", piece);
    out.push_back(std::move(c));
  }
  return out;
}

// ---- Catalogue ------------------------------------------------------------------------------

const std::vector<TTableDef>& CatalogueTables() {
  // Built on the first call only. If Build throws, the static stays uninitialised and the next
  // call runs Build again.
  static const std::vector<TTableDef> tables = Build();
  return tables;
}

const TTableDef& CatalogueTable(StringView Name) {
  // Maps each name, by exact case, to an element of the static vector. The pointers stay valid
  // because that vector never changes after it is built.
  static const std::map<String, const TTableDef*> byName = [] {
    std::map<String, const TTableDef*> m;
    for (const TTableDef& t : CatalogueTables()) m[t.Name] = &t;
    return m;
  }();
  auto it = byName.find(String(Name));
  // An unknown name raises EListError rather than returning an empty table.
  if (it == byName.end()) throw EListError(u"No catalogued table " + String(Name));
  return *it->second;
}

// The ordered list of schema upkeep steps. Each step holds a kind, a table, a column, a length and
// an index. Order matters: a column or index is added only after the group that creates its table,
// as group 26 follows PROJ_ITEM's creation in 25 and group 28 follows ASMPROD_MASTER's in 19.
const std::vector<TUpkeepStep>& UpkeepSteps() {
  static const std::vector<TUpkeepStep> steps = [] {
    std::vector<TUpkeepStep> s;
    // Adds one CreateTable step per name, in the order given.
    auto create = [&](std::initializer_list<const char16_t*> names) {
      for (const char16_t* n : names) {
        // An uncatalogued name raises EListError while the step list is being built, so the first
        // call to UpkeepSteps fails.
        CatalogueTable(n);  // every created table is catalogued
        s.push_back({TStepKind::CreateTable, n, {}, 0, {}});
      }
    };
    // Adds the same text column to each listed table, one step per table.
    auto addV = [&](std::initializer_list<const char16_t*> tables, const char16_t* column, Integer length) {
      for (const char16_t* t : tables) s.push_back({TStepKind::AddVarChar, t, column, length, {}});
    };
    // Adds the same double column, with length 0, to each listed table.
    auto addD = [&](std::initializer_list<const char16_t*> tables, const char16_t* column) {
      for (const char16_t* t : tables) s.push_back({TStepKind::AddDouble, t, column, 0, {}});
    };
    // auto deduces an initializer_list whose backing array lives as long as the variable, so it
    // can be passed to addV and addD below.
    const auto detailBills = {u"CUSTORDER_DETAIL", u"CUSTSALE_DETAIL", u"CUSTSALEBK_DETAIL"};
    const auto quoteToReturnDetails = {u"CUSTQUOTE_DETAIL", u"CUSTORDER_DETAIL", u"CUSTSALE_DETAIL",
                                       u"CUSTSALEBK_DETAIL"};

    // The trailing numbers count groups of steps, not steps. A group may hold several steps or
    // several tables.
    create({u"PRODUCT_PLACE"});                                                      // 1
    create({u"STORY_PURCHASE", u"STORY_CUSTSALE"});                                   // 2
    addV(detailBills, u"PUT_ID", 10);                                                 // 3
    create({u"STK_MEMO_GROUP", u"STK_MEMO"});                                         // 4
    addV({u"PRODUCT"}, u"P_PU", 1);                                                   // 5
    addV({u"PRODUCT"}, u"SEC_DIS", 1);
    create({u"LOGIN_STORY", u"CUSTOMER_FREI"});                                       // 6
    addV({u"EMPLOYEE"}, u"RFD_DATE", 10);                                             // 7
    addV({u"EMPLOYEE"}, u"LEFT_DATE", 10);
    addV({u"EMPLOYEE"}, u"GENDER", 10);
    create({u"PSALE_DETAIL", u"PSALE_MASTER", u"PSALE_NUM", u"PSALE_TEMP", u"PTSALE_MASTER",  // 8
            u"PTSALE_DETAIL", u"PTSALE_NUM", u"PTSALE_TEMP"});
    addV({u"CUSTQUOTE_MASTER"}, u"ACNT_ID", 20);                                      // 9
    create({u"PAYMENT_CLASS"});                                                       // 10
    // For each of the seven tables, PAYMENT_CLASSID comes before PAYMENT_CLASSNAME, giving 14
    // steps.
    for (const char16_t* t : {u"CUSTOMER", u"SUPPLIER", u"CUSTQUOTE_MASTER", u"CUSTORDER_MASTER",  // 11
                              u"CUSTSALE_MASTER", u"CUSTSALEBK_MASTER", u"CUSTSALEDIS_MASTER"}) {
      addV({t}, u"PAYMENT_CLASSID", 10);
      addV({t}, u"PAYMENT_CLASSNAME", 50);
    }
    addD({u"PROD_PACK"}, u"PACK_ORGPRICE");                                           // 12
    addD({u"PROD_PACK"}, u"PACK_VIPPRICE");
    addD({u"CUSTORDER_MASTER"}, u"TOTAL_PLUS");
    create({u"CUSTORDER_PLUS"});                                                      // 13
    addD({u"CUSTSALE_MASTER"}, u"TOTAL_PLUS");                                        // 14
    create({u"CUSTSALE_PLUS"});
    addD({u"CUSTSALEBK_MASTER"}, u"TOTAL_PLUS");                                      // 15
    create({u"CUSTSALEBK_PLUS"});
    // NOW_QTY and FR_YN go to all four detail tables from quotation to sale return.
    addD(quoteToReturnDetails, u"NOW_QTY");                                           // 16
    addV(quoteToReturnDetails, u"FR_YN", 1);
    // A step of its own kind with no table, column or index.
    s.push_back({TStepKind::AgreeUserPass, {}, {}, 0, {}});                           // 17
    create({u"PROD_CONITEM", u"PROD_CON"});                                           // 18
    create({u"ASMPROD_MASTER", u"ASMPROD_TARSUB", u"ASMPROD_SRCSUB", u"ASMPROD_NUM", u"OPENPROD_MASTER",  // 19
            u"OPENPROD_TARSUB", u"OPENPROD_SRCSUB", u"OPENPROD_NUM", u"PROD_BOM", u"PROD_WORK"});
    addD({u"PRODUCT"}, u"PR_VALUE");                                                  // 20
    create({u"POS_MASTER", u"POSBK_MASTER", u"POS_MASTERD", u"POS_DETAIL", u"POSBK_DETAIL",  // 21
            u"POS_DETAILD", u"POS_DETAIL_DET", u"POSBK_DETAIL_DET", u"POS_CHECKOUT", u"POSBK_CHECKOUT",
            u"POS_CHECKOUTD"});
    // Iterates temporaries built by BaseIndex; each is copied into its step.
    for (const TIndexDef& ix :                                                        // 22
         {BaseIndex(u"IX_CUSTSALE_MASTER0", u"CUSTSALE_MASTER", u"CR_DATETIME"),
          BaseIndex(u"IX_CUSTSALE_MASTER1", u"CUSTSALE_MASTER", u"MASTERBILLID"),
          BaseIndex(u"IX_CUSTSALE_MASTER2", u"CUSTSALE_MASTER", u"BILL_DATE"),
          BaseIndex(u"IX_CUSTSALEBK_MASTER1", u"CUSTSALEBK_MASTER", u"MASTERBILLID"),
          BaseIndex(u"IX_CUSTSALEBK_MASTER2", u"CUSTSALEBK_MASTER", u"BILL_DATE")}) {
      // The step's table is taken from the index itself.
      s.push_back({TStepKind::BaseIndex, ix.Table, {}, 0, ix});
    }
    create({u"FIXBILL_MASTER", u"FIXBILL_DETAIL", u"FIXBILL_NUM"});                   // 23
    // Another step with no table or column.
    s.push_back({TStepKind::WidenProdScale, {}, {}, 0, {}});                          // 24
    create({u"CUSTOMER_CONT", u"SUPPLIER_CONT", u"PRODUCT_FORBOOK", u"PROJ_ITEM"});   // 25
    addV({u"PROJ_ITEM"}, u"CUST_CORP_ID", 20);                                        // 26
    addV({u"PROJ_ITEM"}, u"INI_DATE", 10);
    addV({u"PROJ_ITEM"}, u"END_DATE", 10);
    addD({u"PROJ_ITEM"}, u"PROJ_AMT");
    addV({u"REC_SUB"}, u"PROJ_ID", 20);
    create({u"CUSTOMER_DO", u"CUSTSALE_POINT"});                                      // 27
    addV({u"SYS_MENU"}, u"WU_YN", 1);                                                 // 28
    addV({u"ASMPROD_MASTER"}, u"SOURCE_TYPE", 20);
    addV({u"ASMPROD_MASTER"}, u"SOURCE_ID", 20);
    // Returns the list built by the lambda, which initializes the static steps.
    return s;
  }();
  return steps;
}

// ---- Statements --------------------------------------------------------------------------------

String ColumnTypeSql(const TColumnDef& Column) {
  // Writes types in upper case whatever case the catalogue used, and text types with their length.
  switch (Column.Type) {
    case TColumnType::VarChar: return u"VARCHAR(" + IntToStr(Column.Length) + u")";
    case TColumnType::Char: return u"CHAR(" + IntToStr(Column.Length) + u")";
    case TColumnType::Double: return u"DOUBLE PRECISION";
    case TColumnType::Integer: return u"INTEGER";
  }
  // Reached only by a type value outside the four cases, and then gives empty text.
  return {};
}

namespace {
// Joins names with ", ", so {"PROD_ID", "SER_NO"} becomes "PROD_ID, SER_NO".
String JoinNames(const std::vector<String>& names) {
  String s;
  for (const String& n : names) {
    if (!s.empty()) s += u", ";
    s += n;
  }
  return s;
}
}  // namespace

// Each column goes on its own indented line, with the key last. For PSALE_NUM the result is
// "CREATE TABLE PSALE_NUM (\n  BILL_DATE VARCHAR(10) NOT NULL,\n  LAST_ID INTEGER,\n  CHG_DATE
// VARCHAR(10),\n  PRIMARY KEY (BILL_DATE))".
String CreateTableSql(const TTableDef& Table) {
  String s = u"CREATE TABLE " + Table.Name + u" (";
  bool first = true;
  for (const TColumnDef& c : Table.Columns) {
    // The first column gets no leading comma; each later one follows ",\n  ".
    s += first ? u"\n  " : u",\n  ";
    first = false;
    s += c.Name + u" " + ColumnTypeSql(c);
    if (c.NotNull) s += u" NOT NULL";
  }
  // A table without a key gets no PRIMARY KEY clause.
  if (!Table.PrimaryKey.empty()) s += u",\n  PRIMARY KEY (" + JoinNames(Table.PrimaryKey) + u")";
  s += u")";
  return s;
}

// For example, "CREATE INDEX IX_PROD_WORK ON PROD_WORK (PROD_ID, SER_NO)".
String CreateIndexSql(const TIndexDef& Index) {
  return u"CREATE INDEX " + Index.Name + u" ON " + Index.Table + u" (" + JoinNames(Index.Columns) + u")";
}

// Doubles every single quote inside the literal, so a text a'b becomes IS 'a''b'.
String CommentSql(const String& Table, const TDescriptionDef& Description) {
  String text;
  for (Char c : Description.Text) {
    text += c;
    if (c == u'\'') text += c;
  }
  return u"COMMENT ON COLUMN " + Table + u"." + Description.Column + u" IS '" + text + u"'";
}

// The table comes first, then its indexes, then its comments, because indexes and comments need
// the table to exist.
std::vector<String> CreateTableStatements(const TTableDef& Table) {
  std::vector<String> out{CreateTableSql(Table)};
  for (const TIndexDef& ix : Table.Indexes) out.push_back(CreateIndexSql(ix));
  for (const TDescriptionDef& d : Table.Descriptions) out.push_back(CommentSql(Table.Name, d));
  return out;
}

}  // namespace schema
