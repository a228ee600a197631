// The schema upkeep against real morvek databases made from the base schema;
// results are read back from the system tables and compared with the
// expected listing in data/upkeep-changes.txt.
#include <gtest/gtest.h>

#include <ostream>

#include "UpkeepFixture.h"
#include "app/SchemaCatalogue.h"

namespace {

using morvektest::Changes;
using morvektest::Lines;
using morvektest::UpkeepDatabase;

std::vector<String> ExpectedFirstUpkeep() {
  return morvektest::ListingLines(morvektest::ReadSourceFile("tests/app/data/upkeep-changes.txt"));
}

String ColumnType(UpkeepDatabase& u, const String& table, const String& column) {
  return u.Scalar(u"SELECT CASE F.RDB$FIELD_TYPE WHEN 37 THEN 'VARCHAR(' || F.RDB$CHARACTER_LENGTH || ')' "
                  u"WHEN 27 THEN 'DOUBLE PRECISION' ELSE F.RDB$FIELD_TYPE END "
                  u"FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                  u"WHERE RF.RDB$RELATION_NAME = '" + table + u"' AND RF.RDB$FIELD_NAME = '" + column + u"'");
}

TEST(SchemaUpkeep, FirstUpkeepBuildsTheWholeCatalogue) {
  UpkeepDatabase u;
  const auto before = u.Picture();
  u.Run();
  EXPECT_EQ(Lines(Changes(before, u.Picture())), Lines(ExpectedFirstUpkeep()));
}

TEST(SchemaUpkeep, LaterUpkeepsOnlyRedefineTheBankTriggers) {
  UpkeepDatabase u(true);
  u.Run();
  // Switched off meanwhile: the redefinition switches it back on.
  u.Db().RunScript(u"ALTER TRIGGER TRG_BANK_IO_DEL1 INACTIVE;");
  const auto before = u.Picture();
  u.NewUpkeep();
  u.Run();
  EXPECT_EQ(Lines(Changes(before, u.Picture())),
            u"~ TRIGGER TRG_BANK_IO_DEL1 ON BANK_IO BEFORE DELETE POSITION 0 ACTIVE\n");
  EXPECT_EQ(u.Upkeep().Counts().Ddl, 3);
  // The catalogue is read once per run, not probed object by object.
  EXPECT_LE(u.Upkeep().Counts().Requests, 10);
  EXPECT_FALSE(u.Conn().InTransaction());
}

// The same upkeep object, as the data module keeps it across connects: what
// was removed between two runs is made again, so nothing of the first run's
// reading of the catalogue is kept.
TEST(SchemaUpkeep, EachRunReadsTheCatalogueAgain) {
  UpkeepDatabase u;
  u.Run();
  const auto upToDate = u.Picture();
  u.Db().RunScript(u"DROP INDEX IX_CUSTSALE_MASTER0;"
                   u"DROP TRIGGER POS_DET_TRG11;"
                   u"ALTER TABLE PRODUCT DROP PR_VALUE;"
                   u"ALTER TABLE PSALE_MASTER DROP AGREE_USER;"
                   u"DROP TABLE CUSTSALE_POINT;");
  u.Run();
  const auto changes = Changes(upToDate, u.Picture());
  // Only the re-made objects' versions differ; every name is back.
  for (const String& line : changes) {
    EXPECT_TRUE(line.rfind(u"~ ", 0) == 0) << StringToUtf8(line);
  }
  EXPECT_EQ(ColumnType(u, u"PRODUCT", u"PR_VALUE"), u"DOUBLE PRECISION");
  EXPECT_EQ(ColumnType(u, u"PSALE_MASTER", u"AGREE_USER"), u"VARCHAR(10)");
  EXPECT_EQ(ColumnType(u, u"CUSTSALE_POINT", u"I_POINT"), u"DOUBLE PRECISION");
  auto& probe = u.NewUpkeep();
  EXPECT_TRUE(probe.Search_Index(u"IX_CUSTSALE_MASTER0"));
  EXPECT_TRUE(probe.Search_Trigger(u"POS_DETAIL", u"POS_DET_TRG11"));
}

TEST(SchemaUpkeep, ApprovalUserGoesToEveryTableWithAnApprovalFlag) {
  UpkeepDatabase u;
  u.Db().RunScript(
      // A table of a sibling program with the flag.
      u"CREATE TABLE EXTRA_BILL (MASTERBILLID VARCHAR(20), AGREE_YN VARCHAR(1));"
      // One that has its approval user already, wider than the upkeep's.
      u"CREATE TABLE OLD_BILL (AGREE_YN VARCHAR(1), AGREE_USER VARCHAR(30));"
      // A view and a table whose name needs quotes cannot take the column:
      // they are passed over without stopping the upkeep.
      u"CREATE VIEW V_SALE_AGREE (MASTERBILLID, AGREE_YN) AS SELECT MASTERBILLID, AGREE_YN FROM CUSTSALE_MASTER;"
      u"CREATE TABLE \"odd bill\" (AGREE_YN VARCHAR(1));");
  u.Run();
  const struct {
    const char16_t* table;
    const char16_t* type;
  } cases[] = {
      {u"EXTRA_BILL", u"VARCHAR(10)"},      {u"OLD_BILL", u"VARCHAR(30)"},   {u"CUSTSALE_MASTER", u"VARCHAR(10)"},
      {u"PURCHASE_MASTER", u"VARCHAR(10)"}, {u"PSALE_MASTER", u"VARCHAR(10)"}, {u"PTSALE_MASTER", u"VARCHAR(10)"},
      {u"V_SALE_AGREE", u""},               {u"odd bill", u""},              {u"CUSTOMER", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColumnType(u, c.table, u"AGREE_USER"), c.type) << StringToUtf8(c.table);
  }
}

struct WideningCase {
  const char16_t* productScale;  // PRODUCT.PROD_SCALE before the upkeep
  bool withProduct;              // PRODUCT holds a row
  const char16_t* others;        // PROD_SCALE of the other tables afterwards
};

// Names the case in test listings (the bytes of its pointers would differ
// from run to run).
void PrintTo(const WideningCase& c, std::ostream* os) {
  *os << StringToUtf8(c.productScale) << (c.withProduct ? " with a product" : "");
}

class ProdScaleWidening : public ::testing::TestWithParam<WideningCase> {};

TEST_P(ProdScaleWidening, FollowsTheSizeOfProductsColumn) {
  const WideningCase& c = GetParam();
  UpkeepDatabase u;
  String script = u"ALTER TABLE PRODUCT ALTER PROD_SCALE TYPE " + String(c.productScale) + u";";
  if (c.withProduct) script += u"INSERT INTO PRODUCT (PROD_ID, PROD_SCALE) VALUES ('P1', '10 x 20 公分');";
  u.Db().RunScript(script);
  u.Run();
  EXPECT_EQ(ColumnType(u, u"CUSTSALE_DETAIL", u"PROD_SCALE"), c.others);  // a base table
  EXPECT_EQ(ColumnType(u, u"FIXBILL_MASTER", u"PROD_SCALE"), c.others);   // created Varchar(30) by the upkeep
  EXPECT_EQ(ColumnType(u, u"POS_DETAIL", u"PROD_SCALE"), c.others);
  const bool widened = String(c.others) == u"VARCHAR(100)";
  EXPECT_EQ(ColumnType(u, u"PRODUCT", u"PROD_SCALE"), widened ? u"VARCHAR(100)" : c.productScale);
  if (c.withProduct) {
    EXPECT_EQ(u.Scalar(u"SELECT PROD_SCALE FROM PRODUCT"), u"10 x 20 公分");
  }
}

INSTANTIATE_TEST_SUITE_P(SchemaUpkeep, ProdScaleWidening,
                         ::testing::Values(WideningCase{u"VARCHAR(30)", false, u"VARCHAR(100)"},
                                           WideningCase{u"VARCHAR(30)", true, u"VARCHAR(100)"},
                                           WideningCase{u"VARCHAR(99)", false, u"VARCHAR(100)"},
                                           WideningCase{u"VARCHAR(100)", false, u"VARCHAR(30)"},
                                           WideningCase{u"VARCHAR(200)", true, u"VARCHAR(30)"}));

TEST(SchemaUpkeep, InterruptedUpkeepLeavesNoHalfTableAndResumes) {
  UpkeepDatabase u;
  const auto base = u.Picture();
  // An index of another table already holds the name of one of PSALE_DETAIL's
  // indexes: creating that table fails at its third index.
  u.Db().RunScript(u"CREATE INDEX IX_PSALE_DETAIL3 ON CUSTOMER (CORP_NAME);");
  EXPECT_THROW(u.Run(), EDatabaseError);

  auto& probe = u.NewUpkeep();
  EXPECT_FALSE(probe.Search_Table(u"PSALE_DETAIL"));  // rolled back with its first two indexes
  EXPECT_FALSE(probe.Search_Index(u"IX_PSALE_DETAIL1"));
  EXPECT_TRUE(probe.Search_Table(u"CUSTOMER_FREI"));  // earlier steps stay
  EXPECT_EQ(ColumnType(u, u"EMPLOYEE", u"GENDER"), u"VARCHAR(10)");
  EXPECT_FALSE(probe.Search_Table(u"PAYMENT_CLASS"));  // later steps did not run

  // Once the name is free again the next upkeep completes everything.
  u.Db().RunScript(u"DROP INDEX IX_PSALE_DETAIL3;");
  u.NewUpkeep();
  u.Run();
  EXPECT_EQ(Lines(Changes(base, u.Picture())), Lines(ExpectedFirstUpkeep()));
}

TEST(SchemaUpkeep, ConnectionStaysUsableAfterAFailedTableCreation) {
  // The failed table's transaction is rolled back, not left open: the next
  // statement on the connection runs on its own.
  UpkeepDatabase u;
  u.Db().RunScript(u"CREATE INDEX IX_PROD_PLACE_0 ON CUSTOMER (CORP_NAME);");
  EXPECT_THROW(u.Upkeep().tablecreate(), EDatabaseError);
  EXPECT_FALSE(u.Conn().InTransaction());
  EXPECT_TRUE(u.Upkeep().Add_StrField(u"CUSTOMER", u"NOTE_X", u"5"));
  EXPECT_EQ(ColumnType(u, u"CUSTOMER", u"NOTE_X"), u"VARCHAR(5)");
}

// ---- Probes and column additions ---------------------------------------------------------

class SchemaProbes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new UpkeepDatabase(true); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static UpkeepDatabase& U() { return *db_; }

 private:
  static inline UpkeepDatabase* db_ = nullptr;
};

TEST_F(SchemaProbes, NamesAreFoundIgnoringCaseAndValuesAreNeverSpliced) {
  auto& k = U().NewUpkeep();
  const struct {
    const char16_t* table;
    bool found;
  } tables[] = {
      {u"CUSTOMER", true},
      {u"customer", true},
      {u"Cust_Class", true},
      {u"CUSTOMER ", true},  // trailing blanks as the system tables pad names
      {u"CUSTOMERS", false},
      {u"", false},
      {u"CUSTOMER' OR '1'='1", false},
      {u"X' OR RDB$RELATION_NAME <> '", false},
      {u"A_NAME_FAR_TOO_LONG_FOR_ANY_TABLE_AT_ALL", false},
  };
  for (const auto& c : tables) EXPECT_EQ(k.Search_Table(c.table), c.found) << StringToUtf8(c.table);

  // An index is found by its name alone, whatever table it is on.
  EXPECT_TRUE(k.Search_Index(u"ix_prod_pack_prod"));
  EXPECT_FALSE(k.Search_Index(u"IX_NONE' OR '1'='1"));

  const struct {
    const char16_t* table;
    const char16_t* trigger;
    bool found;
  } triggers[] = {
      {u"bank_io", u"trg_bank_io_ins1", true},
      {u"BANK_IO", u"TRG_BANK_IO_UPD1", true},
      {u"CUSTOMER", u"TRG_BANK_IO_INS1", false},
      {u"BANK_IO", u"TRG_BANK_IO_INS9", false},
      {u"BANK_IO' OR '1'='1", u"X' OR '1'='1", false},
  };
  for (const auto& c : triggers) {
    EXPECT_EQ(k.Search_Trigger(c.table, c.trigger), c.found) << StringToUtf8(c.table) << " " << StringToUtf8(c.trigger);
  }
  EXPECT_EQ(k.Counts().Ddl, 0);
}

TEST_F(SchemaProbes, ColumnAdditionsFailSilentlyOnBadInput) {
  auto& k = U().NewUpkeep();
  const struct {
    const char16_t* table;
    const char16_t* field;
    const char16_t* length;  // nullptr: Double precision
    bool result;
    const char16_t* type;  // of CUST_CLASS.<field> afterwards ("" = absent)
  } cases[] = {
      {u"CUST_CLASS", u"REMARK", u"40", true, u"VARCHAR(40)"},
      {u"cust_class", u"rate", nullptr, true, u"DOUBLE PRECISION"},
      {u"CUST_CLASS", u"CLASS_NAME", u"5", true, u"VARCHAR(50)"},  // present: left as it is
      {u"NO_SUCH_TABLE", u"REMARK2", u"40", false, u""},
      {u"CUST_CLASS", u"BAD;NAME", u"10", false, u""},
      {u"CUST_CLASS; DROP TABLE CUSTOMER", u"X0", u"10", false, u""},
      {u"CUST_CLASS", u"X1", u"10) NOT NULL", false, u""},
      {u"CUST_CLASS", u"X2", u"0", false, u""},
      {u"CUST_CLASS", u"X3", u"", false, u""},
      {u"CUST_CLASS", u"X4", u"40000", false, u""},
      {u"CUST_CLASS", u"X5", u"-3", false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.table) + u"." + c.field));
    const bool r = c.length ? k.Add_StrField(c.table, c.field, c.length) : k.Add_DoubleField(c.table, c.field);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(ColumnType(U(), u"CUST_CLASS", UpperCase(String(c.field))), c.type);
  }
  EXPECT_TRUE(k.Search_Table(u"CUSTOMER"));
}

TEST_F(SchemaProbes, TableIsEmptyCountsRowsOfPlainTableNamesOnly) {
  auto& k = U().NewUpkeep();
  EXPECT_FALSE(k.TableIsEmpty(u"customer"));
  EXPECT_TRUE(k.TableIsEmpty(u"BANK_ACCOUNT"));
  EXPECT_THROW(k.TableIsEmpty(u"CUSTOMER; DELETE FROM CUSTOMER"), EDatabaseError);
  EXPECT_THROW(k.TableIsEmpty(u"NO_SUCH_TABLE"), EDatabaseError);
  EXPECT_NE(U().Scalar(u"SELECT COUNT(*) FROM CUSTOMER"), u"0");
}

TEST_F(SchemaProbes, DescriptionsKeepQuotesAndChineseText) {
  U().Db().RunScript(u"CREATE TABLE NOTE_TEST (A VARCHAR(10), B VARCHAR(10));");
  auto& k = U().NewUpkeep();
  const schema::TDescriptionDef descriptions[] = {{u"A", u"單據編號"}, {u"B", u"it's a 'quoted' 乘率%"}};
  for (const auto& d : descriptions) {
    U().Conn().ExecuteDirect(schema::CommentSql(u"NOTE_TEST", d));
    EXPECT_EQ(U().Scalar(u"SELECT RDB$DESCRIPTION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTE_TEST' "
                         u"AND RDB$FIELD_NAME = '" + d.Column + u"'"),
              d.Text);
  }
  EXPECT_TRUE(k.Search_Table(u"note_test"));
}

}  // namespace
