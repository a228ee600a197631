// The data module's price and cost proposals against a real morvek
// database: a small fixture of products, packs, price levels, quotations,
// sales, purchases and promotions in which each step's override shows; the
// packets are read back into a client data set.
#include "DataModuleFixture.h"
#include "UpkeepFixture.h"

namespace {

using namespace morvektest;

// The fixture's rows. C0001 and C0004 buy at their last price
// (HISTPRICE_YN Y), C0002 and C0003 do not (sample customers).
constexpr const char16_t* kFixture =
    u"INSERT INTO PRODUCT (PROD_ID, PROD_ID2, PROD_BARCODE, PROD_NAME) VALUES ('P1', 'P1-2', '4710001', '原子筆');"
    u"INSERT INTO PRODUCT (PROD_ID, PROD_NAME) VALUES ('P2', '鉛筆');"
    u"INSERT INTO PRODUCT (PROD_ID, PROD_NAME) VALUES ('P3', '橡皮擦');"  // no PRODUCT2 row
    u"INSERT INTO PRODUCT2 (PROD_ID, STD_COST, LAST_COST, NOW_QTY) VALUES ('P1', 10, 12, 5);"
    u"INSERT INTO PRODUCT2 (PROD_ID, STD_COST, LAST_COST, NOW_QTY) VALUES ('P2', 20, 0, 7.5);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 0, 100);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 1, 101);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 2, 102.5);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 3, 103);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 4, NULL);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', 6, 106);"
    u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P2', 1, 30);"
    u"INSERT INTO PROD_PACK (PACK_BARCODE, PROD_ID, PACK_RATE, PACK_INPRICE, PACK_SALEPRICE) "
    u"  VALUES ('PK1', 'P1', 24, 300, 480);"
    u"INSERT INTO PURCHASE_DETAIL (MASTERBILLID, PROD_ID, BILL_DATE, V_PRICE) VALUES ('B1', 'P1', '2024/03/01', 11);"
    u"INSERT INTO PURCHASE_DETAIL (MASTERBILLID, PROD_ID, BILL_DATE, V_PRICE) VALUES ('B2', 'P1', '2024/06/01', 13);"
    u"INSERT INTO PURCHASE_DETAIL (MASTERBILLID, PROD_ID, BILL_DATE, V_PRICE) VALUES ('B3', 'P1', '2024/06/15', 0);"
    u"INSERT INTO CUSTQUOTE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, INI_DATE, END_DATE, B_PRICE, U_DIS) "
    u"  VALUES ('Q001', 'P1', 'C0002', '2024/01/01', '2024/12/31', 95, 90);"
    u"INSERT INTO CUSTQUOTE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, INI_DATE, END_DATE, B_PRICE, U_DIS) "
    u"  VALUES ('Q002', 'PK1', 'C0003', '2024/01/01', '2024/12/31', 470, NULL);"
    u"INSERT INTO CUSTSALE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, B_PRICE, U_DIS) "
    u"  VALUES ('S001', 'P1', 'C0001', 99, 100);"
    u"INSERT INTO CUSTSALE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, B_PRICE, U_DIS) "
    u"  VALUES ('S002', 'P1', 'C0001', 97, 95);"
    u"INSERT INTO CUSTSALE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, B_PRICE, U_DIS) "
    u"  VALUES ('S003', 'P1', 'C0002', 98, 100);"
    u"INSERT INTO CUSTSALE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, B_PRICE, U_DIS) "
    u"  VALUES ('S004', 'P2', 'C0004', 28, NULL);"
    u"INSERT INTO PSALE_DETAIL (MASTERBILLID, TEMPPRODID, INI_DATE, END_DATE, PSALE_PRICE, U_DIS) "
    u"  VALUES ('PR0', 'P1', '2023/01/01', '2023/12/31', 70, 100);"
    u"INSERT INTO PSALE_DETAIL (MASTERBILLID, TEMPPRODID, INI_DATE, END_DATE, PSALE_PRICE, U_DIS) "
    u"  VALUES ('PR1', 'P1', '2024/05/01', '2024/05/31', 80, 100);"
    u"INSERT INTO PSALE_DETAIL (MASTERBILLID, TEMPPRODID, INI_DATE, END_DATE, PSALE_PRICE, U_DIS) "
    u"  VALUES ('PR2', 'P1', '2024/05/10', '2024/05/20', 75, 85);"
    u"INSERT INTO MATERIAL (MATERIAL_ID, PRICE) VALUES ('M1', 50);"
    u"INSERT INTO MATERIAL (MATERIAL_ID, PRICE) VALUES ('M2', NULL);"
    u"INSERT INTO CUST_MATERIAL_PRICE (CUST_CORP_ID, MATERIAL_ID, PSALE_PRICE) VALUES ('C0001', 'M1', 45);"
    u"INSERT INTO CUST_MATERIAL_PRICE (CUST_CORP_ID, MATERIAL_ID, PSALE_PRICE) VALUES ('C0002', 'M1', NULL);"
    u"INSERT INTO PROTECTORITEM (PROTECTORITEM_ID, PRICE) VALUES ('F1', 8);"
    u"INSERT INTO CUST_PROTECTOR_PRICE (CUST_CORP_ID, PROTECTORITEM_ID, PSALE_PRICE) VALUES ('C0001', 'F1', 7);"
    u"INSERT INTO WORKPROCESS (WORKPROCESS_ID, PRICE) VALUES ('W1', 120);"
    u"INSERT INTO CUST_WORKPROCESS_PRICE (CUST_CORP_ID, WORKPROCESS_ID, PSALE_PRICE) VALUES ('C0002', 'W1', 110);"
    u"COMMIT;";

class PriceProposals : public DataModuleFixture {
 protected:
  static void SetUpTestSuite() {
    db_ = new UpkeepDatabase(true);
    db_->Run();
    db_->Db().RunScript(kFixture);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static fbtest::TempDatabase& Db() { return db_->Db(); }

  void SetUp() override {
    DataModuleFixture::SetUp();
    m_ = ModuleFor(Db());
  }

  // The packet's one row as "NAME=value" pieces joined by "|" (NULL as
  // "<null>").
  static String Row(const String& packet) {
    std::unique_ptr<TClientDataSet> cds(new TClientDataSet(nullptr));
    cds->SetXMLData(packet);
    EXPECT_EQ(cds->RecordCount(), 1);
    String row;
    for (Integer i = 0; i < cds->Fields()->Count(); ++i) {
      TField* f = cds->Fields()->Fields(i);
      row += (i ? u"|" : u"") + f->FieldName() + u"=" + (f->IsNull() ? String(u"<null>") : f->AsString());
    }
    return row;
  }
  // The packet's fields as "NAME:type size".
  static std::vector<String> Layout(const String& packet) {
    std::unique_ptr<TClientDataSet> cds(new TClientDataSet(nullptr));
    cds->SetXMLData(packet);
    std::vector<String> v;
    for (Integer i = 0; i < cds->Fields()->Count(); ++i) {
      TField* f = cds->Fields()->Fields(i);
      const bool text = f->DataType() == TFieldType::ftString;
      EXPECT_TRUE(text || f->DataType() == TFieldType::ftFloat) << Utf8(f->FieldName());
      v.push_back(f->FieldName() + (text ? u":text " + IntToStr(f->Size()) : String(u":number")));
    }
    return v;
  }

  TSimpleDataMod* m_ = nullptr;

 private:
  static inline UpkeepDatabase* db_ = nullptr;
};

TEST_F(PriceProposals, PacketsCarryTheFieldsOfTheirKindInOrder) {
  const std::vector<String> sale = {u"TEMPPRODID:text 20", u"PROD_ID:text 20",      u"CUST_CORP_ID:text 20",
                                    u"HISTPRICE_YN:text 1", u"B_PRICE:number",      u"U_DIS:number",
                                    u"MASTERBILLID:text 20", u"LAST_COST:number",   u"NOW_QTY:number",
                                    u"FR_YN:text 1"};
  const struct {
    const char* name;
    String packet;
    std::vector<String> fields;
  } cases[] = {
      {"point of sale", m_->GetPosPrice(u"P1", u"2024/01/01"),
       {u"TEMPPRODID:text 20", u"PROD_ID:text 20", u"PRICE0:number", u"PRICE1:number", u"PRICE2:number",
        u"PRICE3:number", u"PRICE4:number", u"PRICE5:number", u"PRICE6:number", u"COST_PRICE:number"}},
      {"cost", m_->GetCostPrice(u"P1", 0), {u"TEMPPRODID:text 20", u"COST_PRICE:number"}},
      {"purchase", m_->GetInPrice(u"S01", u"P1", 0),
       {u"PROD_ID:text 20", u"TEMPPRODID:text 20", u"SUPP_CORP_ID:text 20", u"B_PRICE:number", u"U_DIS:number",
        u"NOW_QTY:number"}},
      {"sale", m_->GetSalePrice(u"C0001", u"P1", 1, u"2024/01/01"), sale},
      {"material", m_->GetMaterial_Price(u"C0001", u"M1"),
       {u"CUST_CORP_ID:text 20", u"MATERIAL_ID:text 20", u"SALE_PRICE:number"}},
      {"protector", m_->GetProtector_Price(u"C0001", u"F1"),
       {u"CUST_CORP_ID:text 20", u"PROTECTORITEM_ID:text 20", u"SALE_PRICE:number"}},
      {"work process", m_->GetWorkProcess_Price(u"C0001", u"W1"),
       {u"CUST_CORP_ID:text 20", u"WORKPROCESS_ID:text 20", u"SALE_PRICE:number"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(Layout(c.packet)), Lines(c.fields)) << c.name;
  // The temporary data sets are gone with their calls.
  EXPECT_EQ(m_->ComponentCount(), MakeModule()->ComponentCount());
}

TEST_F(PriceProposals, SalePriceRanksPromotionLastSaleQuotationThenPackOrLevel) {
  const struct {
    const char16_t* customer;
    const char16_t* code;
    Integer level;
    const char16_t* date;
    const char16_t* row;
  } cases[] = {
      // The level price, the standard cost; no purchase up to the date.
      {u"C0003", u"P1", 1, u"2024/02/01",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0003|HISTPRICE_YN=N|B_PRICE=101|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=Y"},
      // By barcode and second code; the last purchase up to the date is the cost.
      {u"C0003", u"4710001", 0, u"2024/04/01",
       u"TEMPPRODID=4710001|PROD_ID=P1|CUST_CORP_ID=C0003|HISTPRICE_YN=N|B_PRICE=100|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=11|NOW_QTY=5|FR_YN=Y"},
      {u"C0003", u"P1-2", 2, u"2024/06/10",
       u"TEMPPRODID=P1-2|PROD_ID=P1|CUST_CORP_ID=C0003|HISTPRICE_YN=N|B_PRICE=102.5|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=13|NOW_QTY=5|FR_YN=Y"},
      // A purchase price of 0 does not replace the cost; no price at the level is 0.
      {u"C0003", u"P1", 4, u"2024/06/20",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0003|HISTPRICE_YN=N|B_PRICE=0|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=Y"},
      // A pack barcode: the pack's product and sale price...
      {u"C0004", u"PK1", 1, u"2024/02/01",
       u"TEMPPRODID=PK1|PROD_ID=P1|CUST_CORP_ID=C0004|HISTPRICE_YN=Y|B_PRICE=480|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=Y"},
      // ... unless a quotation of the entered code overrides it (its U_DIS NULL: 100).
      {u"C0003", u"PK1", 1, u"2024/02/01",
       u"TEMPPRODID=PK1|PROD_ID=P1|CUST_CORP_ID=C0003|HISTPRICE_YN=N|B_PRICE=470|U_DIS=100|MASTERBILLID=Q002|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=Y"},
      // A valid quotation; a sale of the code exists but the customer does
      // not buy at the last price; the promotions are outside the date.
      {u"C0002", u"P1", 1, u"2024/04/01",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0002|HISTPRICE_YN=N|B_PRICE=95|U_DIS=90|MASTERBILLID=Q001|"
       u"LAST_COST=11|NOW_QTY=5|FR_YN=N"},
      // The quotation has run out (and the latest purchase's 0 leaves the cost).
      {u"C0002", u"P1", 1, u"2025/01/01",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0002|HISTPRICE_YN=N|B_PRICE=101|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=N"},
      // HISTPRICE_YN Y: the latest sale's price.
      {u"C0001", u"P1", 1, u"2024/07/01",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0001|HISTPRICE_YN=Y|B_PRICE=97|U_DIS=95|MASTERBILLID=S002|"
       u"LAST_COST=10|NOW_QTY=5|FR_YN=N"},
      // The sale line's U_DIS NULL reads 100.
      {u"C0004", u"P2", 1, u"2024/07/01",
       u"TEMPPRODID=P2|PROD_ID=P2|CUST_CORP_ID=C0004|HISTPRICE_YN=Y|B_PRICE=28|U_DIS=100|MASTERBILLID=S004|"
       u"LAST_COST=20|NOW_QTY=7.5|FR_YN=N"},
      // Two running promotions: the one started later wins, over the sale.
      {u"C0001", u"P1", 1, u"2024/05/15",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0001|HISTPRICE_YN=Y|B_PRICE=75|U_DIS=85|MASTERBILLID=PR2|"
       u"LAST_COST=11|NOW_QTY=5|FR_YN=N"},
      {u"C0002", u"P1", 1, u"2024/05/25",
       u"TEMPPRODID=P1|PROD_ID=P1|CUST_CORP_ID=C0002|HISTPRICE_YN=N|B_PRICE=80|U_DIS=100|MASTERBILLID=PR1|"
       u"LAST_COST=11|NOW_QTY=5|FR_YN=N"},
      // Nothing known: no error, zeros where numbers were read.
      {u"C9999", u"NOPE", 1, u"2024/05/15",
       u"TEMPPRODID=NOPE|PROD_ID=|CUST_CORP_ID=C9999|HISTPRICE_YN=|B_PRICE=0|U_DIS=100|MASTERBILLID=<null>|"
       u"LAST_COST=0|NOW_QTY=0|FR_YN=Y"},
      // Quotes in the values are values.
      {u"C0001' OR '1'='1", u"P1' OR '1'='1", 1, u"2024/05/15' OR '1'='1",
       u"TEMPPRODID=P1' OR '1'='1|PROD_ID=|CUST_CORP_ID=C0001' OR '1'='1|HISTPRICE_YN=|B_PRICE=0|U_DIS=100|"
       u"MASTERBILLID=<null>|LAST_COST=0|NOW_QTY=0|FR_YN=Y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Row(m_->GetSalePrice(c.customer, c.code, c.level, c.date)), c.row)
        << Utf8(String(c.customer) + u" " + c.code + u" " + c.date);
    EXPECT_FALSE(m_->SQLConnection1->InTransaction());
  }
}

TEST_F(PriceProposals, CostAndPurchasePricesFollowTheLevel) {
  const struct {
    const char16_t* code;
    Integer level;
    const char16_t* cost;      // GetCostPrice's COST_PRICE
    const char16_t* purchase;  // GetInPrice: PROD_ID, B_PRICE, NOW_QTY
  } cases[] = {
      {u"P1", 0, u"10", u"<null>|10|<null>"},
      {u"P1", 1, u"10", u"<null>|10|<null>"},
      {u"P1", 2, u"12", u"<null>|12|<null>"},
      {u"P1", 3, u"10", u"<null>|10|<null>"},
      {u"P1", 7, u"<null>", u"<null>|<null>|<null>"},
      {u"P1", -1, u"<null>", u"<null>|<null>|<null>"},
      {u"P2", 2, u"20", u"<null>|20|<null>"},  // LAST_COST 0: the standard cost
      {u"4710001", 2, u"12", u"<null>|12|<null>"},
      {u"P1-2", 1, u"10", u"<null>|10|<null>"},
      {u"P3", 1, u"0", u"<null>|0|<null>"},  // no cost row: 0
      {u"NOPE", 3, u"0", u"<null>|0|<null>"},
      // A pack: its purchase price at levels 0 and 1, the cost times the
      // pack's rate at 2 and 3.
      {u"PK1", 0, u"0", u"P1|300|5"},
      {u"PK1", 1, u"0", u"P1|300|5"},
      {u"PK1", 2, u"0", u"P1|288|<null>"},
      {u"PK1", 3, u"0", u"P1|240|<null>"},
      {u"PK1", 4, u"<null>", u"P1|<null>|<null>"},
      {u"PK1' --", 1, u"0", u"<null>|0|<null>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(String(c.code) + u" level " + IntToStr(c.level)));
    EXPECT_EQ(Row(m_->GetCostPrice(c.code, c.level)), u"TEMPPRODID=" + String(c.code) + u"|COST_PRICE=" + c.cost);
    TStringList parts;
    parts.SetDelimiter(u'|');
    parts.SetStrictDelimiter(true);
    parts.SetDelimitedText(c.purchase);
    EXPECT_EQ(Row(m_->GetInPrice(u"S01", c.code, c.level)),
              u"PROD_ID=" + parts.Strings(0) + u"|TEMPPRODID=" + c.code + u"|SUPP_CORP_ID=S01|B_PRICE=" + parts.Strings(1) +
                  u"|U_DIS=100|NOW_QTY=" + parts.Strings(2));
  }
}

TEST_F(PriceProposals, PointOfSalePricesListEveryLevel) {
  const struct {
    const char16_t* code;
    const char16_t* row;
  } cases[] = {
      {u"P1-2",
       u"TEMPPRODID=P1-2|PROD_ID=P1|PRICE0=100|PRICE1=101|PRICE2=102.5|PRICE3=103|PRICE4=0|PRICE5=0|PRICE6=106|"
       u"COST_PRICE=10"},
      {u"P2", u"TEMPPRODID=P2|PROD_ID=P2|PRICE0=0|PRICE1=30|PRICE2=0|PRICE3=0|PRICE4=0|PRICE5=0|PRICE6=0|COST_PRICE=20"},
      // A product without a cost row is not matched through the cost table.
      {u"P3", u"TEMPPRODID=P3|PROD_ID=|PRICE0=0|PRICE1=0|PRICE2=0|PRICE3=0|PRICE4=0|PRICE5=0|PRICE6=0|COST_PRICE=0"},
      {u"PK1", u"TEMPPRODID=PK1|PROD_ID=|PRICE0=0|PRICE1=0|PRICE2=0|PRICE3=0|PRICE4=0|PRICE5=0|PRICE6=0|COST_PRICE=0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Row(m_->GetPosPrice(c.code, u"any")), c.row) << Utf8(c.code);
}

TEST_F(PriceProposals, WorkItemPricesPreferTheCustomersOwn) {
  const struct {
    int kind;  // 0 material, 1 protector, 2 work process
    const char16_t* customer;
    const char16_t* item;
    const char16_t* price;
  } cases[] = {
      {0, u"C0001", u"M1", u"45"},
      {0, u"C0003", u"M1", u"50"},      // no price of the customer's: the item's
      {0, u"C0002", u"M1", u"<null>"},  // the customer's price, NULL as it stands
      {0, u"C0001", u"M2", u"<null>"},  // the item's price is NULL
      {0, u"C0001", u"M9", u"<null>"},  // no such item
      {0, u"C0001", u"M1' OR '1'='1", u"<null>"},
      {1, u"C0001", u"F1", u"7"},
      {1, u"C0002", u"F1", u"8"},
      {2, u"C0002", u"W1", u"110"},
      {2, u"C0001", u"W1", u"120"},
  };
  const char16_t* const columns[] = {u"MATERIAL_ID", u"PROTECTORITEM_ID", u"WORKPROCESS_ID"};
  for (const auto& c : cases) {
    const String packet = c.kind == 0   ? m_->GetMaterial_Price(c.customer, c.item)
                          : c.kind == 1 ? m_->GetProtector_Price(c.customer, c.item)
                                        : m_->GetWorkProcess_Price(c.customer, c.item);
    EXPECT_EQ(Row(packet), u"CUST_CORP_ID=" + String(c.customer) + u"|" + columns[c.kind] + u"=" + c.item +
                               u"|SALE_PRICE=" + c.price);
  }
}

// A failing look-up reaches the caller; the proposal's data set and its
// transaction do not outlive the call.
TEST_F(PriceProposals, FailuresReachTheCallerAndLeaveNothingBehind) {
  auto db = CreateBaseDatabase();
  db->RunScript(u"DROP TABLE PRODUCT2;");
  TSimpleDataMod* m = ModuleFor(*db);
  m->SQLConnection1->Open();
  const Integer components = m->ComponentCount();
  EXPECT_THROW(m->GetCostPrice(u"P1", 1), EDatabaseError);
  EXPECT_THROW(m->GetSalePrice(u"C0001", u"P1", 1, u"2024/01/01"), EDatabaseError);
  EXPECT_THROW(m->GetInPrice(u"S01", u"P1", 2), EDatabaseError);
  EXPECT_EQ(m->ComponentCount(), components);
  EXPECT_FALSE(m->SQLConnection1->InTransaction());
  // In the caller's transaction the look-ups leave it to the caller.
  m->SQLConnection1->StartTransaction();
  EXPECT_THROW(m->GetPosPrice(u"P1", u""), EDatabaseError);
  EXPECT_TRUE(m->SQLConnection1->InTransaction());
  m->SQLConnection1->Rollback();
  EXPECT_EQ(m->ComponentCount(), components);
}

}  // namespace
