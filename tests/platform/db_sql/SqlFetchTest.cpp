// Fetching: column types and the field classes, sizes and values they give,
// NULLs, CJK text, blobs, RETURNING, forward-only movement, and schema
// changes right after queries on the same tables.
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/db/DB.h"

namespace {

// Test suite run once per connection mode, in which every test shares table TY; its columns cover
// each type the field mapping handles, so each test that inserts rows deletes them again before it
// ends.
template <class Mode>
class SqlFetch : public SqlTest<Mode> {
 public:
  // Creates TY after the base suite set-up, so the table exists before any test of the suite opens
  // a query.
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    SqlTest<Mode>::PrepareSuite(
        u"create table TY (ID integer not null primary key, SI smallint, I integer, BI bigint, "
        u"  N92 numeric(9,2), N184 numeric(18,4), D156 decimal(15,6), DP double precision, F float, "
        u"  DT date, TM time, TS timestamp, BO boolean, C5 char(5), V20 varchar(20), "
        u"  MT blob sub_type text, BB blob sub_type binary, OC char(4) character set octets, "
        u"  OV varchar(8) character set octets);");
  }
};
TYPED_TEST_SUITE(SqlFetch, BothModes, ModeNames);

TYPED_TEST(SqlFetch, FieldClassesAndSizes) {
  TSQLQuery* q = this->Query(u"select * from TY");
  q->Open();
  // One expected mapping per column of TY; a size of 0 means the size is not checked, since only
  // nonzero sizes are compared below.
  struct Case {
    const char16_t* name;
    const char16_t* cls;
    TFieldType type;
    Integer size;
    Integer charLength;
  } cases[] = {
      {u"ID", u"TIntegerField", TFieldType::ftInteger, 0, 0},
      {u"SI", u"TSmallintField", TFieldType::ftSmallint, 0, 0},
      {u"I", u"TIntegerField", TFieldType::ftInteger, 0, 0},
      {u"BI", u"TLargeintField", TFieldType::ftLargeint, 0, 0},
      {u"N92", u"TFMTBCDField", TFieldType::ftFMTBcd, 2, 0},
      {u"N184", u"TFMTBCDField", TFieldType::ftFMTBcd, 4, 0},
      {u"D156", u"TFMTBCDField", TFieldType::ftFMTBcd, 6, 0},
      {u"DP", u"TFloatField", TFieldType::ftFloat, 0, 0},
      {u"F", u"TFloatField", TFieldType::ftFloat, 0, 0},
      {u"DT", u"TDateField", TFieldType::ftDate, 0, 0},
      {u"TM", u"TTimeField", TFieldType::ftTime, 0, 0},
      {u"TS", u"TSQLTimeStampField", TFieldType::ftTimeStamp, 0, 0},
      {u"BO", u"TBooleanField", TFieldType::ftBoolean, 0, 0},
      {u"C5", u"TWideStringField", TFieldType::ftFixedWideChar, 15, 5},
      {u"V20", u"TWideStringField", TFieldType::ftWideString, 60, 20},
      {u"MT", u"TWideMemoField", TFieldType::ftWideMemo, 0, 0},
      {u"BB", u"TBlobField", TFieldType::ftBlob, 0, 0},
      {u"OC", u"TBytesField", TFieldType::ftBytes, 4, 0},
      {u"OV", u"TVarBytesField", TFieldType::ftVarBytes, 8, 0},
  };
  // The count check makes a column added to TY without a matching row here fail the test.
  ASSERT_EQ(q->FieldCount(), static_cast<Integer>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    TField* f = q->FieldByName(c.name);
    EXPECT_EQ(f->ClassName(), c.cls);
    EXPECT_EQ(f->DataType(), c.type);
    // For the FMTBCD fields the expected Size is the declared scale (2, 4, 6); for character
    // fields it is three times the declared characters, so char(5) gives 15 and varchar(20) gives
    // 60, while CharLength keeps 5 and 20.
    if (c.size) {
      EXPECT_EQ(f->Size(), c.size);
    }
    EXPECT_EQ(f->CharLength(), c.charLength);
  }
  EXPECT_TRUE(q->FieldByName(u"ID")->Required());
  EXPECT_FALSE(q->FieldByName(u"I")->Required());
  // Precision holds the declared total of digits, 18 from numeric(18,4), while Size above held its
  // scale 4.
  EXPECT_EQ(static_cast<TFMTBCDField*>(q->FieldByName(u"N184"))->Precision(), 18);

  // A persistent field (as a layout makes it) learns the declared characters too.
  TSQLQuery* persistent = this->Query(u"select V20 from TY");
  // The persistent field is created before Open with only the byte size 60 and no character count;
  // opening the query must fill CharLength from the column.
  auto* v20 = new TWideStringField(this->Owner());
  v20->SetFieldName(u"V20");
  v20->SetSize(60);
  v20->SetDataSet(persistent);
  persistent->Open();
  EXPECT_EQ(v20->CharLength(), 20);

  // Field definitions are available without opening too.
  q->Close();
  // Update reads the column definitions while the query is closed; V20's definition again shows
  // the byte size 60.
  q->FieldDefs()->Update();
  EXPECT_EQ(q->FieldDefs()->Find(u"V20")->Size(), 60);
}

TYPED_TEST(SqlFetch, ValuesNullsAndCjkRoundTrip) {
  // Row 1 sets every column but the blobs through named parameters; row 2 below sets only ID, for
  // the NULL checks.
  TSQLQuery* ins = this->Query(
      u"insert into TY (ID, SI, I, BI, N92, N184, D156, DP, F, DT, TM, TS, BO, C5, V20, OC, OV) values "
      u"(:ID, :SI, :I, :BI, :N92, :N184, :D156, :DP, :F, :DT, :TM, :TS, :BO, :C5, :V20, :OC, :OV)");
  const TDateTime ts = fb::DateTimeParts{2012, 3, 5, 13, 45, 30, 1230}.ToDateTime();
  auto p = [&](const char16_t* n) { return ins->ParamByName(n); };
  p(u"ID")->SetAsInteger(1);
  p(u"SI")->SetAsInteger(-32768);
  p(u"I")->SetAsInteger(2147483647);
  p(u"BI")->SetAsLargeInt(-9223372036854775807LL);
  p(u"N92")->SetAsCurrency(Currency::FromRaw(-12345670));  // -1234.567 rounds to the column's scale
  p(u"N184")->SetAsString(u"12345678901234.5678");
  p(u"D156")->SetAsFloat(1.25);
  p(u"DP")->SetAsFloat(0.1);
  // 0.5 is exactly representable even in single precision, so an exact comparison holds for F.
  p(u"F")->SetAsFloat(0.5);
  p(u"DT")->SetAsDate(ts);
  p(u"TM")->SetAsTime(ts);
  p(u"TS")->SetAsDateTime(ts);
  p(u"BO")->SetAsBoolean(true);
  // "é中" is two characters, so char(5) pads it with three spaces when read back.
  p(u"C5")->SetAsString(u"é中");
  // Twelve CJK characters plus one character outside the basic plane, 14 UTF-16 units, within the
  // 20 declared characters.
  p(u"V20")->SetAsString(u"客戶資料匯出匯入輔助工具😀");
  p(u"OC")->SetAsBlob(TBytes{1, 2, 3, 4});
  p(u"OV")->SetAsBlob(TBytes{0, 255});
  ins->ExecSQL();
  // Row 2 leaves every column but ID NULL.
  this->Db().RunScript(u"insert into TY (ID) values (2);");

  TSQLQuery* q = this->Query(u"select * from TY where ID in (1, 2) order by ID");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2);
  auto f = [&](const char16_t* n) { return q->FieldByName(n); };
  EXPECT_EQ(f(u"SI")->AsInteger(), -32768);
  EXPECT_EQ(f(u"I")->AsInteger(), 2147483647);
  EXPECT_EQ(f(u"BI")->AsLargeInt(), -9223372036854775807LL);
  // N92 comes back as a Currency variant: the bound -1234.567 (raw -12345670, four fixed decimals)
  // is stored at two places, -1234.57, raw -12345700.
  EXPECT_EQ(f(u"N92")->Value().VType(), varCurrency);
  EXPECT_EQ(f(u"N92")->AsCurrency(), Currency::FromRaw(-12345700));
  // 12345678901234.5678 times 10000 gives the raw 123456789012345678, so the 18-digit value keeps
  // all four decimals.
  EXPECT_EQ(f(u"N184")->Value().AsCurrency(), Currency::FromRaw(123456789012345678LL)) << "exact to the last digit";
  EXPECT_DOUBLE_EQ(f(u"D156")->AsFloat(), 1.25);
  EXPECT_DOUBLE_EQ(f(u"DP")->AsFloat(), 0.1);
  EXPECT_DOUBLE_EQ(f(u"F")->AsFloat(), 0.5);
  // DT keeps only the date part of ts, expected to be the whole-day value 40973; TM keeps only the
  // time, so it equals ts minus that day count.
  EXPECT_DOUBLE_EQ(f(u"DT")->AsDateTime(), 40973.0);
  EXPECT_NEAR(f(u"TM")->AsDateTime(), ts - 40973.0, 1e-9);
  EXPECT_NEAR(f(u"TS")->AsDateTime(), ts, 1e-9);
  EXPECT_TRUE(f(u"BO")->AsBoolean());
  EXPECT_EQ(f(u"C5")->AsString(), u"é中   ") << "padded to five characters, not to bytes";
  EXPECT_EQ(f(u"V20")->AsString(), u"客戶資料匯出匯入輔助工具😀");
  EXPECT_EQ(static_cast<TBinaryField*>(f(u"OC"))->AsBytes().ToVector(), (std::vector<Byte>{1, 2, 3, 4}));
  EXPECT_EQ(static_cast<TBinaryField*>(f(u"OV"))->AsBytes().ToVector(), (std::vector<Byte>{0, 255}));

  // Moves to row 2, where only ID was set.
  q->Next();
  for (TField* field : *q->Fields()) {
    // ID is the only non-null column of row 2.
    if (field->FieldName() == u"ID") continue;
    SCOPED_TRACE(StringToUtf8(field->FieldName()));
    EXPECT_TRUE(field->IsNull());
    EXPECT_EQ(field->AsString(), u"");
  }

  // "trim char" drops the padding.
  this->Conn()->Close();
  // The parameter is set with the connection closed, and reopening q reconnects with it.
  this->Conn()->Params()->SetValues(u"trim char", u"True");
  q->Open();
  EXPECT_EQ(f(u"C5")->AsString(), u"é中");
  // Empties TY for the suite's other tests.
  this->Db().RunScript(u"delete from TY;");
}

TYPED_TEST(SqlFetch, BlobsWholeOrLimited) {
  // Large enough for a row block of its own.
  String text;
  // 300000 characters, every third one CJK and the others cycling through a to z; bin holds i*7
  // truncated to a byte, a pattern that repeats every 256 bytes.
  for (Integer i = 0; i < 300000; ++i) text += (i % 3 == 0) ? u'資' : static_cast<Char>(u'a' + i % 26);
  TBytes bin(200000);
  for (std::size_t i = 0; i < bin.Length(); ++i) bin[i] = static_cast<Byte>(i * 7);

  TSQLQuery* ins = this->Query(u"insert into TY (ID, MT, BB) values (:ID, :MT, :BB)");
  ins->ParamByName(u"ID")->SetAsInteger(10);
  ins->ParamByName(u"MT")->SetAsMemo(text);
  ins->ParamByName(u"BB")->SetAsBlob(bin);
  ins->ExecSQL();

  TSQLQuery* q = this->Query(u"select MT, BB from TY where ID = 10");
  q->Open();
  // With the fixture's MaxBlobSize of -1 both blobs come back whole.
  EXPECT_EQ(q->FieldByName(u"MT")->AsString(), text);
  EXPECT_EQ(static_cast<TBlobField*>(q->FieldByName(u"BB"))->AsBytes().ToVector(), bin.ToVector());

  q->Close();
  // A limit of 1 yields 1024 characters of MT and 1024 bytes of BB, so the limit counts units of
  // 1024; the query is closed first so the new limit applies at the next Open.
  q->SetMaxBlobSize(1);
  q->Open();
  EXPECT_EQ(q->FieldByName(u"MT")->AsString(), text.substr(0, 1024));
  EXPECT_EQ(static_cast<TBlobField*>(q->FieldByName(u"BB"))->BlobSize(), 1024);
  this->Db().RunScript(u"delete from TY;");
}

TYPED_TEST(SqlFetch, ForwardOnlyReturningAndOpenWithoutResult) {
  this->Db().RunScript(u"insert into TY (ID) values (1); insert into TY (ID) values (2); "
                       u"insert into TY (ID) values (3);");
  // Named so that the error below can be matched with its "SQLQuery1:" prefix.
  TSQLQuery* q = this->Query(u"select ID from TY order by ID", u"SQLQuery1");
  q->Open();
  EXPECT_EQ(q->RecordCount(), 3);
  q->Next();
  try {
    // Prior on the forward-only query throws; the cursor stays on row 2, reached by the one Next
    // after Open.
    q->Prior();
    FAIL() << "moved back";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"SQLQuery1: Operation not allowed on a unidirectional dataset");
  }
  EXPECT_EQ(q->FieldByName(u"ID")->AsInteger(), 2);
  q->Next();
  EXPECT_EQ(q->FieldByName(u"ID")->AsInteger(), 3);
  q->Next();
  // Next past row 3 sets Eof.
  EXPECT_TRUE(q->Eof());

  // RETURNING opens as one row, committed like any statement.
  TSQLQuery* r = this->Query(u"insert into TY (ID, V20) values (:ID, :V) returning ID * 2 as TWICE, V20");
  r->ParamByName(u"ID")->SetAsInteger(4);
  r->ParamByName(u"V")->SetAsString(u"四");
  // The insert with RETURNING opens like a select and yields its single row.
  r->Open();
  EXPECT_EQ(r->RecordCount(), 1);
  EXPECT_EQ(r->FieldByName(u"TWICE")->AsInteger(), 8);
  EXPECT_EQ(r->FieldByName(u"V20")->AsString(), u"四");
  // Counted through a separate attachment: rows 1 to 3 plus 4 are visible, so the insert was
  // committed when Open returned.
  EXPECT_EQ(this->OutsideCount(u"TY"), 4);

  // Open of a statement without a result changes nothing.
  TSQLQuery* ins = this->Query(u"insert into TY (ID) values (5)", u"SQLQuery3");
  try {
    // Opening a statement that returns no result set throws instead of running it.
    ins->Open();
    FAIL() << "opened an insert";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"SQLQuery3: Cursor not returned from Query");
  }
  // The count is still 4, so the failed Open did not execute the insert; ExecSQL then does,
  // reporting one affected row.
  EXPECT_EQ(this->OutsideCount(u"TY"), 4);
  EXPECT_EQ(ins->ExecSQL(), 1);
  this->Db().RunScript(u"delete from TY;");
}

// The schema upkeep's sequence: probes of the system tables and of the very
// table to change stay open (or were just closed) on the same connection while
// ALTER TABLE runs on it.
TYPED_TEST(SqlFetch, ProbesThenAlterOnTheSameTables) {
  // Both tables have PROD_SCALE varchar(30) and AGREE_YN; only PRODUCT gets a row, read back after
  // the widening.
  this->Db().RunScript(
      u"create table PRODUCT (PROD_ID varchar(20) not null primary key, PROD_SCALE varchar(30), "
      u"  AGREE_YN varchar(1));"
      u"create table PSALE_DETAIL (BILL_ID varchar(20), PROD_SCALE varchar(30), AGREE_YN varchar(1));"
      u"insert into PRODUCT values ('P1', 'small', 'Y');");
  TSQLQuery* q1 = this->Query(String(), u"SQLQuery1");
  TSQLQuery* q2 = this->Query(String(), u"SQLQuery2");

  // Column additions, each after a probe of RDB$RELATION_FIELDS; the pass
  // over the tables with AGREE_YN stays open on SQLQuery2 meanwhile.
  auto addStrField = [&](const String& table, const String& field, const String& length) {
    // Adds the column only when the probe finds no row; on an empty result the field name reads as
    // an empty string, which stands for a missing column. Names are upper-cased to match how the
    // system table stores unquoted names.
    q1->Close();
    q1->SQL()->Clear();
    q1->SQL()->Add(u"SELECT * FROM RDB$RELATION_FIELDS ");
    q1->SQL()->Add(u"WHERE RDB$RELATION_NAME = '" + UpperCase(table) + u"'");
    q1->SQL()->Add(u"AND RDB$FIELD_NAME = '" + UpperCase(field) + u"'");
    q1->Open();
    if (q1->FieldByName(u"RDB$FIELD_NAME")->AsString().empty()) {
      q1->Close();
      q1->SQL()->Clear();
      q1->SQL()->Add(u"ALTER TABLE " + table + u" ADD " + field + u" VARCHAR(" + length + u")");
      // The ALTER runs while q2's pass over the system table is still open on the same connection.
      q1->ExecSQL();
    }
  };
  // Finds PRODUCT and PSALE_DETAIL, so the loop adds AGREE_USER to both.
  q2->SQL()->SetText(u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'AGREE_YN' ");
  q2->Open();
  while (!q2->Eof()) {
    addStrField(q2->Fields()->Fields(0)->AsString(), u"AGREE_USER", u"10");
    q2->Next();
  }
  // This second call takes the path where the probe finds the column and nothing is altered.
  addStrField(u"PRODUCT", u"AGREE_USER", u"10");  // present now: nothing to do

  // The widening: the size check's query on PRODUCT is left open while
  // every PROD_SCALE column, PRODUCT's included, is altered.
  q2->Close();
  q2->SQL()->SetText(u"SELECT FIRST 1 PROD_SCALE FROM PRODUCT ");
  q2->Open();
  // varchar(30) reports the byte size 90, three per character.
  ASSERT_EQ(q2->Fields()->Fields(0)->Size(), 90);
  q1->Close();
  q1->SQL()->Clear();
  q1->SQL()->Add(u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS ");
  q1->SQL()->Add(u" WHERE RDB$FIELD_NAME='PROD_SCALE' ");
  q1->Open();
  Integer altered = 0;
  while (!q1->Eof()) {
    // q2 is closed and reused for each ALTER, while q1's probe of the system table stays open
    // across every alteration.
    q2->Close();
    q2->SQL()->SetText(u"ALTER TABLE " + q1->Fields()->Fields(0)->AsString() + u" ALTER PROD_SCALE TYPE Varchar(100)");
    q2->ExecSQL();
    ++altered;
    q1->Next();
  }
  // One ALTER per table holding PROD_SCALE: PRODUCT and PSALE_DETAIL.
  EXPECT_EQ(altered, 2);
  q2->SQL()->SetText(u"SELECT FIRST 1 PROD_SCALE, AGREE_USER FROM PRODUCT ");
  q2->Open();
  // Widened to varchar(100), the size is 300 and the row's value is kept; AGREE_USER varchar(10)
  // reports 30.
  EXPECT_EQ(q2->Fields()->Fields(0)->Size(), 300);
  EXPECT_EQ(q2->Fields()->Fields(0)->AsString(), u"small");
  EXPECT_EQ(q2->Fields()->Fields(1)->Size(), 30);
  // AGREE_USER exists exactly twice, once per table, so the repeated call on PRODUCT added
  // nothing.
  EXPECT_EQ(this->Outside(u"select count(*) from RDB$RELATION_FIELDS where RDB$FIELD_NAME = 'AGREE_USER'").AsInt64(),
            2);
}

}  // namespace
