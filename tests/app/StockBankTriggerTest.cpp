// What the stock and bank triggers of an upkept database do to STORE_QTY and
// BANK_ACCOUNT.
#include <gtest/gtest.h>

#include "UpkeepFixture.h"

namespace {

using morvektest::UpkeepDatabase;

class Triggers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new UpkeepDatabase();
    db_->Run();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    att_ = db_->Db().Attach();
    Exec(u"DELETE FROM STORE_QTY");
    Exec(u"DELETE FROM BANK_ACCOUNT");
  }
  void TearDown() override { att_.reset(); }

  // Runs one statement in a transaction of its own.
  void Exec(const String& sql, const std::vector<fb::Value>& params = {}) {
    fb::Transaction tr = att_->StartTransaction();
    att_->Execute(tr, sql, params);
    tr.Commit();
  }
  fb::ResultSet Select(const String& sql) {
    fb::Transaction tr = att_->StartTransaction();
    fb::ResultSet rs = att_->Execute(tr, sql);
    tr.Commit();
    return rs;
  }
  // NOW_QTY of a stock row; "none" when the row does not exist, "null".
  String Stock(const String& prod, const String& store) {
    fb::ResultSet rs = Select(u"SELECT NOW_QTY FROM STORE_QTY WHERE PROD_ID = '" + prod + u"' AND STOCK_ID = '" +
                              store + u"'");
    if (rs.Rows.empty()) return u"none";
    if (rs.Rows[0][0].IsNull()) return u"null";
    return Utf8ToString(std::to_string(rs.Rows[0][0].AsDouble()));
  }
  static String Num(double d) { return Utf8ToString(std::to_string(d)); }
  void PutStock(const String& prod, const String& store, double qty) {
    Exec(u"INSERT INTO STORE_QTY (PROD_ID, STOCK_ID, NOW_QTY) VALUES (?, ?, ?)",
         {fb::Value::Text(prod), fb::Value::Text(store), fb::Value::Float(qty)});
  }
  double Balance(const String& account) {
    fb::ResultSet rs = Select(u"SELECT NOW_AMT FROM BANK_ACCOUNT WHERE ACNT_ID = '" + account + u"'");
    return rs.Rows.at(0).at(0).AsDouble();
  }

  static inline UpkeepDatabase* db_ = nullptr;
  std::unique_ptr<fb::Attachment> att_;
};

TEST_F(Triggers, WorkOrderLinesMoveStockWhateverTheirFlag) {
  // Target lines bring QTY in, source lines take RU_QTY out.
  const struct {
    const char16_t* table;
    const char16_t* qty;
    double sign;
  } tables[] = {
      {u"ASMPROD_TARSUB", u"QTY", +1},
      {u"ASMPROD_SRCSUB", u"RU_QTY", -1},
      {u"OPENPROD_TARSUB", u"QTY", +1},
      {u"OPENPROD_SRCSUB", u"RU_QTY", -1},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(StringToUtf8(t.table));
    const String table = t.table, qty = t.qty;
    Exec(u"DELETE FROM STORE_QTY");
    PutStock(u"P1", u"S1", 10);
    PutStock(u"P1", u"S2", 100);
    auto insert = [&](const String& bill, const String& store, const fb::Value& q) {
      Exec(u"INSERT INTO " + table + u" (MASTERBILLID, PROD_ID, STOCK_ID, STK_QTY_YN, " + qty +
               u") VALUES (?, 'P1', ?, 'N', ?)",
           {fb::Value::Text(bill), fb::Value::Text(store), q});
    };

    insert(u"B1", u"S1", fb::Value::Float(5));
    EXPECT_EQ(Stock(u"P1", u"S1"), Num(10 + t.sign * 5));
    insert(u"B2", u"S1", fb::Value::Null());  // no quantity moves nothing
    EXPECT_EQ(Stock(u"P1", u"S1"), Num(10 + t.sign * 5));
    // Moving the line to another store moves its quantity with it.
    Exec(u"UPDATE " + table + u" SET STOCK_ID = 'S2', " + qty + u" = 7 WHERE MASTERBILLID = 'B1'");
    EXPECT_EQ(Stock(u"P1", u"S1"), Num(10));
    EXPECT_EQ(Stock(u"P1", u"S2"), Num(100 + t.sign * 7));
    Exec(u"DELETE FROM " + table + u" WHERE MASTERBILLID = 'B1'");
    EXPECT_EQ(Stock(u"P1", u"S2"), Num(100));
    // A line of a store without a stock row: no row appears, no error.
    insert(u"B3", u"S9", fb::Value::Float(4));
    EXPECT_EQ(Stock(u"P1", u"S9"), u"none");
    Exec(u"DELETE FROM " + table);
    EXPECT_EQ(Stock(u"P1", u"S1"), Num(10));
  }
}

TEST_F(Triggers, ReceiptLinesMoveStockOnlyForStockedProducts) {
  PutStock(u"P1", u"S1", 10);
  auto line = [&](const String& bill, const String& keyin, const String& yn, double q) {
    Exec(u"INSERT INTO POS_DETAIL (MASTERBILLID, KEYINTIME, PROD_ID, STOCK_ID, STK_QTY_YN, QTY) "
         u"VALUES (?, ?, 'P1', 'S1', ?, ?)",
         {fb::Value::Text(bill), fb::Value::Text(keyin), fb::Value::Text(yn), fb::Value::Float(q)});
  };
  line(u"R1", u"1", u"Y", 3);
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(7));
  line(u"R1", u"2", u"N", 2);
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(7));
  // From "N" to "Y": the new quantity goes out, nothing comes back.
  Exec(u"UPDATE POS_DETAIL SET STK_QTY_YN = 'Y', QTY = 4 WHERE KEYINTIME = '2'");
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(3));
  // Quantity changed on a stocked line: the difference.
  Exec(u"UPDATE POS_DETAIL SET QTY = 1 WHERE KEYINTIME = '1'");
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(5));
  Exec(u"DELETE FROM POS_DETAIL WHERE KEYINTIME = '1'");
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(6));
  // The return and D line tables carry no stock trigger.
  Exec(u"INSERT INTO POSBK_DETAIL (MASTERBILLID, PROD_ID, STOCK_ID, STK_QTY_YN, QTY) VALUES ('K1', 'P1', 'S1', 'Y', 2)");
  Exec(u"INSERT INTO POS_DETAILD (MASTERBILLID, PROD_ID, STOCK_ID, STK_QTY_YN, QTY) VALUES ('D1', 'P1', 'S1', 'Y', 2)");
  EXPECT_EQ(Stock(u"P1", u"S1"), Num(6));
  Exec(u"DELETE FROM POS_DETAIL");
  Exec(u"DELETE FROM POSBK_DETAIL");
  Exec(u"DELETE FROM POS_DETAILD");
}

TEST_F(Triggers, SetProductsGetOneComponentLinePerSoldLine) {
  Exec(u"INSERT INTO PRODUCT (PROD_ID, PROD_NAME, STK_QTY_YN) VALUES ('PART_A', '螺絲', 'Y')");
  Exec(u"INSERT INTO PROD_BOM (PROD_ID, DE_PROD_ID, DE_PROD_NAME, DE_QTY, DE_UNIT_ID, DE_COST) "
       u"VALUES ('SET1', 'PART_A', '螺絲', 2, '個', 3)");
  // A component that is not (or no longer) a product.
  Exec(u"INSERT INTO PROD_BOM (PROD_ID, DE_PROD_ID, DE_PROD_NAME, DE_QTY, DE_UNIT_ID, DE_COST) "
       u"VALUES ('SET1', 'PART_B', '螺帽', 1, '個', 10)");
  auto line = [&](const String& bill, const String& keyin, const String& prod, double q, const String& ms) {
    Exec(u"INSERT INTO POS_DETAIL (MASTERBILLID, KEYINTIME, SAL_DATE, SAL_NO, PROD_ID, STOCK_ID, QTY, MS_YN, "
         u"SAL_CODE, STK_QTY_YN) VALUES (?, ?, '2024/05/01', '0001', ?, 'S1', ?, ?, 'SA', 'N')",
         {fb::Value::Text(bill), fb::Value::Text(keyin), fb::Value::Text(prod), fb::Value::Float(q),
          fb::Value::Text(ms)});
  };
  line(u"R1", u"1", u"SET1", 2, u"Y");
  line(u"R1", u"2", u"SET1", 1, u"Y");  // the same set again on the same receipt
  line(u"R1", u"3", u"SET1", 5, u"N");  // not sold as a set
  line(u"R2", u"1", u"SET1", 3, u"Y");

  fb::ResultSet rs = Select(
      u"SELECT MASTERBILLID, SAL_DATE, SAL_NO, M_PROD_ID, M_SAL_QTY, D_PROD_ID, D_PROD_NAME, D_QTY, D_UNIT_ID, "
      u"D_COST, T_COST, STOCK_ID, T_SALQTY, STK_QTY_YN, FLAG, FLAG_ID, PUT_ID FROM POS_DETAIL_DET "
      u"ORDER BY MASTERBILLID, M_SAL_QTY, D_PROD_ID");
  auto text = [](const fb::Value& v) -> String {
    if (v.IsNull()) return u"-";
    if (v.GetKind() == fb::Value::Kind::Float) return Num(v.AsDouble());
    return v.AsText();
  };
  String got;
  for (const fb::Row& r : rs.Rows) {
    for (const fb::Value& v : r) got += text(v) + u" ";
    got += u"\n";
  }
  const String n1 = Num(1), n2 = Num(2), n3 = Num(3), n4 = Num(4), n6 = Num(6), n10 = Num(10), n12 = Num(12),
               n18 = Num(18), n20 = Num(20), n30 = Num(30);
  const String expected =
      u"R1 2024/05/01 0001 SET1 " + n1 + u" PART_A 螺絲 " + n2 + u" 個 " + n3 + u" " + n6 + u" S1 " + n2 +
      u" Y SA - - \n"
      u"R1 2024/05/01 0001 SET1 " + n1 + u" PART_B 螺帽 " + n1 + u" 個 " + n10 + u" " + n10 + u" S1 " + n1 +
      u" - SA - - \n"
      u"R1 2024/05/01 0001 SET1 " + n2 + u" PART_A 螺絲 " + n2 + u" 個 " + n3 + u" " + n12 + u" S1 " + n4 +
      u" Y SA - - \n"
      u"R1 2024/05/01 0001 SET1 " + n2 + u" PART_B 螺帽 " + n1 + u" 個 " + n10 + u" " + n20 + u" S1 " + n2 +
      u" - SA - - \n"
      u"R2 2024/05/01 0001 SET1 " + n3 + u" PART_A 螺絲 " + n2 + u" 個 " + n3 + u" " + n18 + u" S1 " + n6 +
      u" Y SA - - \n"
      u"R2 2024/05/01 0001 SET1 " + n3 + u" PART_B 螺帽 " + n1 + u" 個 " + n10 + u" " + n30 + u" S1 " + n3 +
      u" - SA - - \n";
  EXPECT_EQ(got, expected);

  // Deleting one line of a receipt removes the component lines of the whole
  // receipt, and only of that receipt.
  Exec(u"DELETE FROM POS_DETAIL WHERE MASTERBILLID = 'R1' AND KEYINTIME = '3'");
  EXPECT_EQ(Select(u"SELECT COUNT(*) FROM POS_DETAIL_DET WHERE MASTERBILLID = 'R1'").Rows[0][0].AsInt64(), 0);
  EXPECT_EQ(Select(u"SELECT COUNT(*) FROM POS_DETAIL_DET WHERE MASTERBILLID = 'R2'").Rows[0][0].AsInt64(), 2);

  Exec(u"DELETE FROM POS_DETAIL");
  Exec(u"DELETE FROM PROD_BOM");
  Exec(u"DELETE FROM PRODUCT");
}

TEST_F(Triggers, BankMovementsKeepTheBalance) {
  Exec(u"INSERT INTO BANK_ACCOUNT (ACNT_ID, NOW_AMT) VALUES ('A', 1000)");
  Exec(u"INSERT INTO BANK_ACCOUNT (ACNT_ID, NOW_AMT) VALUES ('B', 500)");
  auto move = [&](const String& id, const String& account, const String& type, const fb::Value& amount,
                  const fb::Value& cost) {
    Exec(u"INSERT INTO BANK_IO (MASTERBILLID, ACNT_ID, CASH_ETYPE, CURR_AMT, CASH_COST) VALUES (?, ?, ?, ?, ?)",
         {fb::Value::Text(id), fb::Value::Text(account), fb::Value::Text(type), amount, cost});
  };
  move(u"M1", u"A", u"1", fb::Value::Float(100), fb::Value::Float(5));  // money out with charges
  EXPECT_DOUBLE_EQ(Balance(u"A"), 895);
  Exec(u"DELETE FROM BANK_IO WHERE MASTERBILLID = 'M1'");
  EXPECT_DOUBLE_EQ(Balance(u"A"), 1000);

  move(u"M2", u"A", u"0", fb::Value::Float(200), fb::Value::Float(7));  // money in: charges do not count
  EXPECT_DOUBLE_EQ(Balance(u"A"), 1200);
  move(u"M3", u"A", u"1", fb::Value::Float(50), fb::Value::Null());  // no charges given: none taken
  EXPECT_DOUBLE_EQ(Balance(u"A"), 1150);
  move(u"M4", u"A", u"2", fb::Value::Float(999), fb::Value::Float(1));  // another kind moves nothing
  EXPECT_DOUBLE_EQ(Balance(u"A"), 1150);

  // An update undoes the old movement on its account and applies the new one
  // on the new account.
  Exec(u"UPDATE BANK_IO SET ACNT_ID = 'B', CASH_ETYPE = '1', CURR_AMT = 30, CASH_COST = 2 WHERE MASTERBILLID = 'M2'");
  EXPECT_DOUBLE_EQ(Balance(u"A"), 950);
  EXPECT_DOUBLE_EQ(Balance(u"B"), 468);
  Exec(u"DELETE FROM BANK_IO");
  EXPECT_DOUBLE_EQ(Balance(u"A"), 1000);
  EXPECT_DOUBLE_EQ(Balance(u"B"), 500);
}

}  // namespace
