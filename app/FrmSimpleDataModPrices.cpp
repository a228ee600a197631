// The data module's price and cost proposals for bill lines, each answered
// as the XML data packet of a one-row client data set (see
// FrmSimpleDataMod.h for the fields of each).
#include <memory>

#include "app/FrmSimpleDataMod.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Params.h"
#include "platform/db/SqlExpr.h"

namespace {

// A field of a proposal: text of Size characters, or (Size 0) a number.
struct TFieldSpec {
  const char16_t* Name;
  Integer Size = 0;
};

// The one-row data set of a proposal, owned by the data module while it is
// filled and freed on every path, also when a look-up raises.
class TProposal {
 public:
  TProposal(TComponent* Owner, std::initializer_list<TFieldSpec> Fields) : cds_(new TClientDataSet(Owner)) {
    for (const TFieldSpec& f : Fields)
      cds_->FieldDefs()->Add(f.Name, f.Size ? TFieldType::ftString : TFieldType::ftFloat, f.Size);
    cds_->CreateDataSet();
    cds_->Append();
  }
  ~TProposal() { cds_->Free(); }
  TProposal(const TProposal&) = delete;
  TProposal& operator=(const TProposal&) = delete;

  void Text(const char16_t* Name, const String& Value) { cds_->FieldByName(Name)->SetAsString(Value); }
  void Number(const char16_t* Name, double Value) { cds_->FieldByName(Name)->SetAsFloat(Value); }
  // The value as the query has it, NULL included.
  void Copy(const char16_t* Name, TField* Source) {
    if (Source->IsNull()) cds_->FieldByName(Name)->Clear();
    else cds_->FieldByName(Name)->SetAsFloat(Source->AsFloat());
  }
  String Packet() {
    cds_->Post();
    return cds_->XMLData();
  }

 private:
  TClientDataSet* cds_;
};

// The look-ups of one proposal share one transaction when the caller has
// none open: one start and one commit instead of one per statement.
class TSharedReads {
 public:
  explicit TSharedReads(TSQLConnection& Connection) : connection_(Connection), own_(!Connection.InTransaction()) {
    if (own_) connection_.StartTransaction();
  }
  ~TSharedReads() {
    if (!own_) return;
    try {
      if (connection_.InTransaction()) connection_.Rollback();
    } catch (...) {
    }
  }
  TSharedReads(const TSharedReads&) = delete;
  TSharedReads& operator=(const TSharedReads&) = delete;
  void Done() {
    if (own_) connection_.Commit();
    own_ = false;
  }

 private:
  TSQLConnection& connection_;
  bool own_;
};

// A column of the query's row as text ("" when there is no row).
String Text(TSQLQuery* q, const char16_t* Name) { return q->IsEmpty() ? String() : q->FieldByName(Name)->AsString(); }
// A column of the query's row read as text and converted; Fallback when it
// is empty or no number.
double Number(TSQLQuery* q, const char16_t* Name, double Fallback = 0) {
  return StrToFloatDef(Text(q, Name), Fallback);
}
// The discount of a bill line: 100 (none) when it cannot be read.
double Discount(TSQLQuery* q) { return Number(q, u"U_DIS", 100); }

// LAST_COST when it is not 0, else STD_COST.
double LastOrStandardCost(TSQLQuery* q) {
  const double last = Number(q, u"LAST_COST");
  return last != 0 ? last : Number(q, u"STD_COST");
}

}  // namespace

// ---- The two product queries -----------------------------------------------------------------------

// Products by code, second code or barcode, with their costs; the first row
// counts.
void TSimpleDataMod::CostQuery(const String& Code) {
  const String code = TextParam(u"CODE", Code);
  Statement(SQLQuery1, {u"SELECT a.PROD_ID, a.STD_COST, a.LAST_COST, b.PROD_ID2, b.PROD_BARCODE",
                        u" FROM PRODUCT2 a INNER JOIN PRODUCT b ON a.PROD_ID = b.PROD_ID",
                        u" WHERE a.PROD_ID = " + code + u" OR b.PROD_ID2 = " + code + u" OR b.PROD_BARCODE = " + code});
  BindText(SQLQuery1, u"CODE", Code);
  Open(SQLQuery1);
}

// The product by code (AnyCode: also by second code or barcode) with its
// costs, stock and, as B_PRICE, its price of the level (0 when none).
void TSimpleDataMod::LevelQuery(Integer Level, const String& Code, bool AnyCode) {
  const String code = TextParam(u"CODE", Code);
  Statement(SQLQuery1,
            {u"SELECT a.PROD_ID, a.PROD_NAME, a.PROD_SCALE, a.PROD_ENAME, a.PD_ITEMID, a.PD_CLASSID, a.UNIT_ID,",
             u" a.TAX_KIND, a.STK_QTY_YN, a.MS_YN, a.STOP_SALE_YN, b.STD_COST, b.LAST_COST, b.NOW_QTY,",
             u" COALESCE((SELECT DEFINE_PRICE FROM PROD_PRICE p WHERE p.PROD_ID = a.PROD_ID AND p.PRICE_NO = :PRICE_NO),"
             u" 0) AS B_PRICE",
             u" FROM PRODUCT a LEFT JOIN PRODUCT2 b ON a.PROD_ID = b.PROD_ID",
             u" WHERE a.PROD_ID = " + code + (AnyCode ? u" OR a.PROD_ID2 = " + code + u" OR a.PROD_BARCODE = " + code : u"")});
  SQLQuery1->ParamByName(u"PRICE_NO")->SetAsInteger(Level);
  BindText(SQLQuery1, u"CODE", Code);
  Open(SQLQuery1);
}

// ---- Proposals ---------------------------------------------------------------------------------------------

String TSimpleDataMod::GetPosPrice(const String& sTempprodid, const String& sDate) {
  (void)sDate;
  Connect();
  TProposal r(this, {{u"TEMPPRODID", 20}, {u"PROD_ID", 20}, {u"PRICE0"}, {u"PRICE1"}, {u"PRICE2"}, {u"PRICE3"},
                     {u"PRICE4"}, {u"PRICE5"}, {u"PRICE6"}, {u"COST_PRICE"}});
  TSharedReads reads(*SQLConnection1);
  r.Text(u"TEMPPRODID", sTempprodid);
  const String code = TextParam(u"CODE", sTempprodid);
  Statement(SQLQuery1, {u"SELECT a.PROD_ID, a.STD_COST FROM PRODUCT b LEFT JOIN PRODUCT2 a ON a.PROD_ID = b.PROD_ID",
                        u" WHERE a.PROD_ID = " + code + u" OR b.PROD_ID2 = " + code + u" OR b.PROD_BARCODE = " + code});
  BindText(SQLQuery1, u"CODE", sTempprodid);
  Open(SQLQuery1);
  const String prodId = Text(SQLQuery1, u"PROD_ID");
  r.Text(u"PROD_ID", prodId);
  r.Number(u"COST_PRICE", Number(SQLQuery1, u"STD_COST"));
  String levels;
  for (Integer k = 0; k <= 6; ++k)
    levels += Format(u"%s(SELECT DEFINE_PRICE FROM PROD_PRICE WHERE PROD_ID = :PROD_ID AND PRICE_NO = %d) AS PRICE%d",
                     {k ? u", " : u"", k, k});
  Statement(SQLQuery1, {u"SELECT " + levels, u" FROM RDB$DATABASE"});
  BindText(SQLQuery1, u"PROD_ID", prodId);
  Open(SQLQuery1);
  static const char16_t* const kPrices[] = {u"PRICE0", u"PRICE1", u"PRICE2", u"PRICE3", u"PRICE4", u"PRICE5", u"PRICE6"};
  for (const char16_t* price : kPrices) r.Number(price, Number(SQLQuery1, price));
  reads.Done();
  return r.Packet();
}

String TSimpleDataMod::GetCostPrice(const String& sTempprodid, Integer iPriceno) {
  Connect();
  TProposal r(this, {{u"TEMPPRODID", 20}, {u"COST_PRICE"}});
  r.Text(u"TEMPPRODID", sTempprodid);
  if (iPriceno >= 0 && iPriceno <= 3) {
    CostQuery(sTempprodid);
    r.Number(u"COST_PRICE", iPriceno == 2 ? LastOrStandardCost(SQLQuery1) : Number(SQLQuery1, u"STD_COST"));
  }
  return r.Packet();
}

String TSimpleDataMod::GetInPrice(const String& sCorp_id, const String& sTempprodid, Integer iPriceno) {
  Connect();
  TProposal r(this, {{u"PROD_ID", 20}, {u"TEMPPRODID", 20}, {u"SUPP_CORP_ID", 20}, {u"B_PRICE"}, {u"U_DIS"},
                     {u"NOW_QTY"}});
  TSharedReads reads(*SQLConnection1);
  r.Text(u"TEMPPRODID", sTempprodid);
  r.Text(u"SUPP_CORP_ID", sCorp_id);
  Statement(SQLQuery2, {u"SELECT first 1 PROD_ID,PACK_INPRICE,PACK_SALEPRICE,PACK_RATE FROM PROD_PACK WHERE "
                        u"PACK_BARCODE = " + TextParam(u"PACK_BARCODE", sTempprodid)});
  BindText(SQLQuery2, u"PACK_BARCODE", sTempprodid);
  Open(SQLQuery2);
  if (!SQLQuery2->IsEmpty()) {
    const String prodId = Text(SQLQuery2, u"PROD_ID");
    const double rate = Number(SQLQuery2, u"PACK_RATE");
    r.Text(u"PROD_ID", prodId);
    if (iPriceno == 0 || iPriceno == 1) {
      LevelQuery(iPriceno, prodId, false);
      r.Number(u"B_PRICE", Number(SQLQuery2, u"PACK_INPRICE"));
      r.Number(u"NOW_QTY", Number(SQLQuery1, u"NOW_QTY"));
    } else if (iPriceno == 2 || iPriceno == 3) {
      CostQuery(prodId);
      r.Number(u"B_PRICE", (iPriceno == 2 ? LastOrStandardCost(SQLQuery1) : Number(SQLQuery1, u"STD_COST")) * rate);
    }
  } else if (iPriceno >= 0 && iPriceno <= 3) {
    CostQuery(sTempprodid);
    r.Number(u"B_PRICE", iPriceno == 2 ? LastOrStandardCost(SQLQuery1) : Number(SQLQuery1, u"STD_COST"));
  }
  r.Number(u"U_DIS", 100);
  reads.Done();
  return r.Packet();
}

String TSimpleDataMod::GetSalePrice(const String& sCorp_id, const String& sTempprodid, Integer iPriceno,
                                    const String& sDate) {
  Connect();
  TProposal r(this, {{u"TEMPPRODID", 20}, {u"PROD_ID", 20}, {u"CUST_CORP_ID", 20}, {u"HISTPRICE_YN", 1}, {u"B_PRICE"},
                     {u"U_DIS"}, {u"MASTERBILLID", 20}, {u"LAST_COST"}, {u"NOW_QTY"}, {u"FR_YN", 1}});
  TSharedReads reads(*SQLConnection1);
  r.Text(u"TEMPPRODID", sTempprodid);
  r.Text(u"CUST_CORP_ID", sCorp_id);
  // The values the statements below compare.
  const String code = TextParam(u"TEMPPRODID", sTempprodid), corp = TextParam(u"CUST_CORP_ID", sCorp_id),
               date = TextParam(u"BILL_DATE", sDate);

  Statement(SQLQuery1,
            {u"SELECT CORP_ID,HISTPRICE_YN FROM CUSTOMER ", u" WHERE CORP_ID = " + TextParam(u"CORP_ID", sCorp_id)});
  BindText(SQLQuery1, u"CORP_ID", sCorp_id);
  Open(SQLQuery1);
  const String histPrice = Text(SQLQuery1, u"HISTPRICE_YN");
  r.Text(u"HISTPRICE_YN", histPrice);

  // The pack's or the level's price.
  Statement(SQLQuery2, {u"SELECT first 1 PROD_ID,PACK_SALEPRICE FROM PROD_PACK WHERE PACK_BARCODE = " +
                        TextParam(u"PACK_BARCODE", sTempprodid)});
  BindText(SQLQuery2, u"PACK_BARCODE", sTempprodid);
  Open(SQLQuery2);
  String prodId;
  if (!SQLQuery2->IsEmpty()) {
    prodId = Text(SQLQuery2, u"PROD_ID");
    const double packPrice = Number(SQLQuery2, u"PACK_SALEPRICE");
    LevelQuery(iPriceno, prodId, false);
    r.Number(u"B_PRICE", packPrice);
  } else {
    LevelQuery(iPriceno, sTempprodid, true);
    prodId = Text(SQLQuery1, u"PROD_ID");
    r.Number(u"B_PRICE", Number(SQLQuery1, u"B_PRICE"));
  }
  r.Text(u"PROD_ID", prodId);
  r.Number(u"U_DIS", 100);
  r.Number(u"LAST_COST", Number(SQLQuery1, u"STD_COST"));
  r.Number(u"NOW_QTY", Number(SQLQuery1, u"NOW_QTY"));

  // The last purchase price up to the bill date.
  Statement(SQLQuery2, {u"SELECT FIRST 1 (V_PRICE) AS LAST_COST FROM PURCHASE_DETAIL ",
                        u" WHERE PROD_ID = " + TextParam(u"PROD_ID", prodId), u" AND BILL_DATE <= " + date,
                        u" ORDER BY BILL_DATE DESC "});
  BindText(SQLQuery2, u"PROD_ID", prodId);
  BindText(SQLQuery2, u"BILL_DATE", sDate);
  Open(SQLQuery2);
  if (const double lastCost = Number(SQLQuery2, u"LAST_COST"); lastCost != 0) r.Number(u"LAST_COST", lastCost);

  // A quotation valid on the bill date.
  Statement(SQLQuery2, {u"SELECT MASTERBILLID,B_PRICE,U_DIS,V_PRICE FROM CUSTQUOTE_DETAIL ",
                        u" WHERE TEMPPRODID = " + code, u" AND CUST_CORP_ID = " + corp,
                        u" AND INI_DATE <= " + date + u" AND END_DATE >= " + date});
  BindText(SQLQuery2, u"TEMPPRODID", sTempprodid);
  BindText(SQLQuery2, u"CUST_CORP_ID", sCorp_id);
  BindText(SQLQuery2, u"BILL_DATE", sDate);
  Open(SQLQuery2);
  if (!SQLQuery2->IsEmpty()) {
    r.Number(u"B_PRICE", Number(SQLQuery2, u"B_PRICE"));
    r.Number(u"U_DIS", Discount(SQLQuery2));
    r.Text(u"MASTERBILLID", Text(SQLQuery2, u"MASTERBILLID"));
  }

  // The customer's latest sale of the code: no first sale then, and its
  // price when the customer buys at the last price.
  r.Text(u"FR_YN", u"Y");
  Statement(SQLQuery2, {u"SELECT FIRST 1 MASTERBILLID,B_PRICE,U_DIS,V_PRICE FROM CUSTSALE_DETAIL ",
                        u" WHERE TEMPPRODID = " + code, u" AND CUST_CORP_ID = " + corp,
                        u" ORDER BY MASTERBILLID DESC "});
  BindText(SQLQuery2, u"TEMPPRODID", sTempprodid);
  BindText(SQLQuery2, u"CUST_CORP_ID", sCorp_id);
  Open(SQLQuery2);
  if (!SQLQuery2->IsEmpty()) {
    r.Text(u"FR_YN", u"N");
    if (histPrice == u"Y") {
      r.Number(u"B_PRICE", Number(SQLQuery2, u"B_PRICE"));
      r.Number(u"U_DIS", Discount(SQLQuery2));
      r.Text(u"MASTERBILLID", Text(SQLQuery2, u"MASTERBILLID"));
    }
  }

  // A promotion running on the bill date; the latest started wins.
  Statement(SQLQuery2, {u"SELECT FIRST 1 MASTERBILLID,INI_DATE,PSALE_PRICE,U_DIS FROM PSALE_DETAIL ",
                        u" WHERE TEMPPRODID = " + code, u" AND INI_DATE <= " + date + u" AND END_DATE >= " + date,
                        u" ORDER BY INI_DATE DESC "});
  BindText(SQLQuery2, u"TEMPPRODID", sTempprodid);
  BindText(SQLQuery2, u"BILL_DATE", sDate);
  Open(SQLQuery2);
  if (!SQLQuery2->IsEmpty()) {
    r.Number(u"B_PRICE", Number(SQLQuery2, u"PSALE_PRICE"));
    r.Number(u"U_DIS", Discount(SQLQuery2));
    r.Text(u"MASTERBILLID", Text(SQLQuery2, u"MASTERBILLID"));
  }
  reads.Done();
  return r.Packet();
}

// ---- Work items ---------------------------------------------------------------------------------------------

// The customer's price of the item, else the item's own price; taken as
// the database has it (NULL stays NULL).
String TSimpleDataMod::WorkItemPrice(const char16_t* PriceTable, const char16_t* ItemTable, const char16_t* IdColumn,
                                     const String& sCorp_id, const String& sid) {
  Connect();
  TProposal r(this, {{u"CUST_CORP_ID", 20}, {IdColumn, 20}, {u"SALE_PRICE"}});
  TSharedReads reads(*SQLConnection1);
  r.Text(u"CUST_CORP_ID", sCorp_id);
  r.Text(IdColumn, sid);
  const String id = IdColumn;
  Statement(SQLQuery2, {u"SELECT CUST_CORP_ID, " + id + u", PSALE_PRICE FROM " + PriceTable + u" ",
                        u" WHERE CUST_CORP_ID = " + TextParam(u"CUST_CORP_ID", sCorp_id),
                        u" AND " + id + u" = " + TextParam(u"ID", sid)});
  BindText(SQLQuery2, u"CUST_CORP_ID", sCorp_id);
  BindText(SQLQuery2, u"ID", sid);
  Open(SQLQuery2);
  if (!SQLQuery2->IsEmpty()) {
    r.Copy(u"SALE_PRICE", SQLQuery2->FieldByName(u"PSALE_PRICE"));
  } else {
    Statement(SQLQuery2,
              {u"SELECT " + id + u",PRICE FROM " + ItemTable + u" ", u" WHERE " + id + u" = " + TextParam(u"ID", sid)});
    BindText(SQLQuery2, u"ID", sid);
    Open(SQLQuery2);
    if (!SQLQuery2->IsEmpty()) r.Copy(u"SALE_PRICE", SQLQuery2->FieldByName(u"PRICE"));
  }
  reads.Done();
  return r.Packet();
}

String TSimpleDataMod::GetMaterial_Price(const String& sCorp_id, const String& sid) {
  return WorkItemPrice(u"CUST_MATERIAL_PRICE", u"MATERIAL", u"MATERIAL_ID", sCorp_id, sid);
}

String TSimpleDataMod::GetProtector_Price(const String& sCorp_id, const String& sid) {
  return WorkItemPrice(u"CUST_PROTECTOR_PRICE", u"PROTECTORITEM", u"PROTECTORITEM_ID", sCorp_id, sid);
}

String TSimpleDataMod::GetWorkProcess_Price(const String& sCorp_id, const String& sid) {
  return WorkItemPrice(u"CUST_WORKPROCESS_PRICE", u"WORKPROCESS", u"WORKPROCESS_ID", sCorp_id, sid);
}
