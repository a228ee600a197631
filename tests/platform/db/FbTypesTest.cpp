// Every column type through parameters and back, with metadata, NULLs,
// Chinese text, CHAR padding and large blobs.
#include <gtest/gtest.h>

#include "tests/support/FbModes.h"
#include "platform/db/fb/FbClient.h"

using fb::FieldType;
using fb::Value;

namespace {

// ALLTYPES has ID plus 19 columns covering each field type. CJK is char(3) in the default UTF8
// character set and OC is char(4) in OCTETS.
constexpr const char16_t* kTable =
    u"create table ALLTYPES ("
    u" ID integer not null primary key,"
    u" SI smallint, I integer, BI bigint,"
    u" N2 numeric(15,2), D4 decimal(18,4), N3 numeric(9,3), N1 numeric(4,1),"
    u" F float, DP double precision,"
    u" DT date, TM time, TS timestamp, BO boolean,"
    u" C5 char(5), V20 varchar(20), CJK char(3),"
    u" BT blob sub_type text, BB blob sub_type binary, OC char(4) character set octets);";

// The order matters: it must match the names array in the round-trip test and the order of the
// values RoundTrip binds.
const char16_t* kColumns = u"SI, I, BI, N2, D4, N3, N1, F, DP, DT, TM, TS, BO, C5, V20, CJK, BT, BB, OC";

TBytes Bytes(std::initializer_list<Byte> b) { return TBytes(b); }

template <class Mode>
class FbTypes : public fbtest::DatabaseTest<Mode::value> {
 public:
  static void SetUpTestSuite() {
    fbtest::DatabaseTest<Mode::value>::SetUpTestSuite();
    fbtest::DatabaseTest<Mode::value>::PrepareSuite(kTable);
  }

 protected:
  // Inserts one row through parameters and reads it back.
  fb::Row RoundTrip(Integer id, const std::vector<Value>& values, fb::ResultSet* meta = nullptr) {
    auto att = this->Db().Attach();
    fb::Transaction tr = att->StartTransaction();
    // ID goes first, then the caller's values in kColumns order, so the caller must supply 19
    // values to fill the 20 markers.
    std::vector<Value> params{Value::Int(id)};
    params.insert(params.end(), values.begin(), values.end());
    att->Execute(tr, String(u"insert into ALLTYPES (ID, ") + kColumns +
                         u") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 params);
    tr.Commit();
    // The read runs in a new transaction after the insert has been committed.
    tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, String(u"select ") + kColumns + u" from ALLTYPES where ID = ?", {Value::Int(id)});
    tr.Commit();
    EXPECT_EQ(rs.Rows.size(), 1u);
    // The whole result set is copied out for callers that also check column metadata.
    if (meta) *meta = rs;
    // When no row came back, an empty Row is returned, so the caller's size assertion fails
    // instead of indexing past the end.
    return rs.Rows.empty() ? fb::Row() : rs.Rows[0];
  }
};

TYPED_TEST_SUITE(FbTypes, BothModes, ModeNames);

TYPED_TEST(FbTypes, EveryTypeRoundTripsThroughParameters) {
  // Covers the limits of smallint and integer, the bigint minimum, and scaled integers where
  // Int(v, s) means v × 10^s.
  const std::vector<Value> in = {
      Value::Int(-32768),
      Value::Int(2147483647),
      Value::Int(-9223372036854775807LL - 1),
      Value::Int(-5, -2),                  // -0.05
      Value::Int(123456789012345678, -4),  // 12345678901234.5678
      Value::Int(-999999999, -3),
      Value::Int(-1, -1),
      Value::Float(1.5),
      Value::Float(-1.0e300),
      Value::Date(1, 1, 1),
      Value::Time(23, 59, 59, 9999),
      Value::TimeStamp({2024, 2, 29, 13, 45, 7, 1234}),
      Value::Bool(true),
      Value::Text(u"ab"),
      Value::Text(u"客戶資料維護 ✓"),
      Value::Text(u"中"),
      Value::Text(u"備註 memo"),
      Value::Bytes(Bytes({0, 255, 10, 13, 0})),
      Value::Bytes(Bytes({1, 2, 3, 4})),
  };
  fb::ResultSet rs;
  const fb::Row out = this->RoundTrip(1, in, &rs);
  ASSERT_EQ(out.size(), in.size());
  // Only the CHAR columns change on the way back: C5 pads "ab" with three spaces to five
  // characters, and CJK pads its one character to three.
  const std::vector<Value> expected = [&] {
    std::vector<Value> e = in;
    e[13] = Value::Text(u"ab   ");  // CHAR(5): padded to five characters
    e[15] = Value::Text(u"中  ");    // CHAR(3) in UTF8: three characters, not twelve bytes
    return e;
  }();
  const char* names[] = {"SI", "I", "BI", "N2", "D4", "N3", "N1", "F", "DP", "DT", "TM", "TS",
                         "BO", "C5", "V20", "CJK", "BT", "BB", "OC"};
  for (std::size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(out[i], expected[i]) << "kind " << static_cast<int>(out[i].GetKind());
    // Checking the column names confirms that kColumns and the names array list the columns in the
    // same order.
    EXPECT_EQ(StringToUtf8(rs.Columns[i].Name), names[i]);
  }
}

TYPED_TEST(FbTypes, NullsInEveryColumn) {
  // Nineteen default Values, each of them null, bind NULL to every column.
  const fb::Row out = this->RoundTrip(2, std::vector<Value>(19));
  ASSERT_EQ(out.size(), 19u);
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(out[i].IsNull()) << i;
}

TYPED_TEST(FbTypes, ColumnMetadata) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::Statement st(*att, tr, String(u"select ID as KEY_ID, ") + kColumns + u", 1 + 1 from ALLTYPES");
  const std::vector<fb::Column>& c = st.Columns();
  // KEY_ID, the 19 columns and the 1 + 1 expression make 21 columns. The table below covers the
  // first 20, and the expression is checked on its own.
  ASSERT_EQ(c.size(), 21u);
  struct Expect {
    FieldType type;
    Integer scale, subType, length, chars;
  } expect[] = {
      {FieldType::Integer, 0, 0, 4, 0},    // ID
      {FieldType::SmallInt, 0, 0, 2, 0},   // SI
      {FieldType::Integer, 0, 0, 4, 0},    // I
      {FieldType::BigInt, 0, 0, 8, 0},     // BI
      {FieldType::BigInt, -2, 1, 8, 0},    // N2 numeric(15,2)
      {FieldType::BigInt, -4, 2, 8, 0},    // D4 decimal(18,4)
      {FieldType::Integer, -3, 1, 4, 0},   // N3 numeric(9,3)
      {FieldType::SmallInt, -1, 1, 2, 0},  // N1 numeric(4,1)
      {FieldType::Float, 0, 0, 4, 0},
      {FieldType::Double, 0, 0, 8, 0},
      {FieldType::Date, 0, 0, 4, 0},
      {FieldType::Time, 0, 0, 4, 0},
      {FieldType::TimeStamp, 0, 0, 8, 0},
      {FieldType::Boolean, 0, 0, 1, 0},
      {FieldType::Char, 0, 0, 20, 5},      // C5: four bytes per UTF8 character
      {FieldType::VarChar, 0, 0, 80, 20},  // V20
      {FieldType::Char, 0, 0, 12, 3},
      {FieldType::Blob, 0, 1, 8, 0},
      {FieldType::Blob, 0, 0, 8, 0},
      {FieldType::Char, 0, 0, 4, 4},  // OCTETS: one byte each
  };
  // Numeric and decimal columns are stored as integers with a negative scale, with SubType 1 for
  // numeric and 2 for decimal. UTF8 lengths are four bytes per character: 5 × 4 = 20, 20 × 4 = 80
  // and 3 × 4 = 12.
  for (std::size_t i = 0; i < std::size(expect); ++i) {
    SCOPED_TRACE(StringToUtf8(c[i].Alias));
    EXPECT_EQ(c[i].Type, expect[i].type);
    EXPECT_EQ(c[i].Scale, expect[i].scale);
    EXPECT_EQ(c[i].SubType, expect[i].subType);
    EXPECT_EQ(c[i].Length, expect[i].length);
    EXPECT_EQ(c[i].CharLength, expect[i].chars);
    EXPECT_EQ(c[i].Relation, u"ALLTYPES");
  }
  EXPECT_EQ(c[0].Name, u"ID");
  EXPECT_EQ(c[0].Alias, u"KEY_ID");
  // ID is declared not null; SI is not.
  EXPECT_FALSE(c[0].Nullable);
  EXPECT_TRUE(c[1].Nullable);
  EXPECT_EQ(c[16].CharSet, 4);
  EXPECT_EQ(c[19].CharSet, 1);
  // The expression has no source relation, and the server names it ADD.
  EXPECT_EQ(c[20].Relation, u"");  // an expression
  EXPECT_EQ(c[20].Name, u"ADD");
  EXPECT_EQ(st.Type(), fb::StatementType::Select);
}

TYPED_TEST(FbTypes, CharacterCountsAreCodePoints) {
  // PAD is created for this test only: its char(4) column pads the value and its varchar(4) column
  // keeps the input unchanged.
  this->Db().RunScript(u"create table PAD (ID integer, C char(4), V varchar(4));");
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  // U+20000 is one character but two UTF-16 units and four UTF-8 bytes.
  const String wide = u"\U00020000";
  struct Case {
    String in, padded;
  } cases[] = {
      {u"", u"    "},
      {u"a", u"a   "},
      {u"臺北", u"臺北  "},
      {wide + u"x", wide + u"x  "},
      {wide + wide + wide + wide, wide + wide + wide + wide},
      {u"a  ", u"a   "},
  };
  Integer id = 0;
  for (const Case& c : cases) {
    att->Execute(tr, u"insert into PAD values (?, ?, ?)", {Value::Int(++id), Value::Text(c.in), Value::Text(c.in)});
    const fb::ResultSet rs = att->Execute(tr, u"select C, V from PAD where ID = ?", {Value::Int(id)});
    // Padding counts code points. wide plus x is two characters, so two spaces follow; four wides
    // fill char(4) exactly; "a  " gains one more space in the char column and keeps both spaces in
    // the varchar.
    EXPECT_EQ(rs.Rows[0][0].AsText(), c.padded) << StringToUtf8(c.in);
    EXPECT_EQ(rs.Rows[0][1].AsText(), c.in);
  }
  // Five characters do not fit, whatever their byte count.
  EXPECT_THROW(att->Execute(tr, u"insert into PAD values (99, ?, null)", {Value::Text(u"12345")}), fb::Error);
  // "12345" is only five bytes and the five CJK characters are fifteen, yet both are refused, so
  // the limit is four characters, not a byte count.
  EXPECT_THROW(att->Execute(tr, u"insert into PAD values (99, null, ?)", {Value::Text(u"中文字元五")}), fb::Error);
  tr.Rollback();
}

TYPED_TEST(FbTypes, ChineseTextInStatementTextParametersAndBlobs) {
  // The server counts 21 characters: the last one lies outside the BMP and takes two UTF-16 units
  // but counts once.
  const String tc = u"繁體中文：客戶編號、聯絡電話 (測試) 𠀀";
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  // Chinese text enters both as literals inside the statement text and, in the next insert, as
  // parameters.
  att->Execute(tr, u"insert into ALLTYPES (ID, V20, BT) values (10, '中文常數', '" + tc + u"')");
  att->Execute(tr, u"insert into ALLTYPES (ID, V20, BT) values (11, ?, ?)", {Value::Text(u"參數"), Value::Text(tc)});
  const fb::ResultSet rs = att->Execute(
      tr, u"select ID, V20, BT, char_length(BT) from ALLTYPES where ID in (10, 11) and V20 starting with ? order by ID",
      {Value::Text(u"")});
  ASSERT_EQ(rs.Rows.size(), 2u);
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"中文常數");
  EXPECT_EQ(rs.Rows[1][1].AsText(), u"參數");
  for (const fb::Row& r : rs.Rows) {
    EXPECT_EQ(r[2].AsText(), tc);
    EXPECT_EQ(r[3].AsInt64(), 21);  // characters as the server counts them
  }
  const fb::ResultSet hit = att->Execute(tr, u"select ID from ALLTYPES where V20 = '參數'");
  ASSERT_EQ(hit.Rows.size(), 1u);
  EXPECT_EQ(hit.Rows[0][0].AsInt64(), 11);
  tr.Rollback();
}

TYPED_TEST(FbTypes, BlobsLargerThanOneSegment) {
  String text;
  // 40000 characters from a run of 2000 starting at U+4E00 take three UTF-8 bytes each, which
  // makes 120000 bytes.
  for (int i = 0; i < 40000; ++i) text += static_cast<Char>(u'一' + (i % 2000));  // 120000 UTF-8 bytes
  TBytes bin(200000);
  // Each byte depends on both the low and the high bits of i, so the pattern does not simply
  // repeat every 256 bytes.
  for (std::size_t i = 0; i < bin.Length(); ++i) bin[i] = static_cast<Byte>((i * 7) ^ (i >> 8));
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  att->Execute(tr, u"insert into ALLTYPES (ID, BT, BB) values (20, ?, ?)", {Value::Text(text), Value::Bytes(bin)});
  tr.Commit();
  tr = att->StartTransaction();
  const fb::ResultSet rs =
      att->Execute(tr, u"select BT, BB, octet_length(BT), octet_length(BB) from ALLTYPES where ID = 20");
  EXPECT_EQ(rs.Rows[0][0].AsText(), text);
  EXPECT_EQ(rs.Rows[0][1], Value::Bytes(bin));
  // octet_length shows that the server stored all 120000 UTF-8 bytes and all 200000 binary bytes.
  EXPECT_EQ(rs.Rows[0][2].AsInt64(), 120000);
  EXPECT_EQ(rs.Rows[0][3].AsInt64(), 200000);
  // An empty blob is an empty value, not NULL.
  att->Execute(tr, u"insert into ALLTYPES (ID, BT, BB) values (21, ?, ?)", {Value::Text(u""), Value::Bytes(TBytes())});
  const fb::ResultSet empty = att->Execute(tr, u"select BT, BB from ALLTYPES where ID = 21");
  EXPECT_EQ(empty.Rows[0][0], Value::Text(u""));
  EXPECT_EQ(empty.Rows[0][1], Value::Bytes(TBytes()));
  tr.Rollback();
}

TYPED_TEST(FbTypes, ParametersConvertToTheDeclaredType) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  struct Case {
    const char16_t* column;
    Value in, out;
  } cases[] = {
      {u"N2", Value::Text(u"12.34"), Value::Int(1234, -2)},
      {u"N2", Value::Float(0.125), Value::Int(13, -2)},
      {u"N2", Value::Int(7), Value::Int(700, -2)},
      {u"N3", Value::Int(15, -1), Value::Int(1500, -3)},
      {u"I", Value::Text(u"42"), Value::Int(42)},
      {u"I", Value::Float(2.5), Value::Int(3)},
      {u"DP", Value::Int(1234, -2), Value::Float(12.34)},
      {u"V20", Value::Int(-5, -2), Value::Text(u"-0.05")},
      {u"V20", Value::Bool(true), Value::Text(u"TRUE")},
      {u"DT", Value::Text(u"2024-02-29"), Value::Date(2024, 2, 29)},
      {u"DT", Value::TimeStamp({2024, 3, 1, 23, 0, 0, 0}), Value::Date(2024, 3, 1)},
      {u"TS", Value::Date(2024, 3, 1), Value::TimeStamp({2024, 3, 1, 0, 0, 0, 0})},
      {u"TS", Value::FromDateTime(45351.5), Value::TimeStamp({2024, 2, 29, 12, 0, 0, 0})},
      {u"TM", Value::Text(u"08:30:15"), Value::Time(8, 30, 15)},
      {u"BO", Value::Int(1), Value::Bool(true)},
      {u"BO", Value::Int(0), Value::Bool(false)},
      {u"BO", Value::Text(u"false"), Value::Bool(false)},
      {u"BT", Value::Int(123456, -3), Value::Text(u"123.456")},
      {u"BT", Value::Int(5, -3), Value::Text(u"0.005")},
      {u"BB", Value::Text(u"ABC"), Value::Bytes(Bytes({'A', 'B', 'C'}))},
      {u"OC", Value::Text(u"AB"), Value::Bytes(Bytes({'A', 'B', 0, 0}))},
  };
  // Each case gets its own ID from 101, inserts one column and reads that column back.
  Integer id = 100;
  for (const Case& c : cases) {
    ++id;
    SCOPED_TRACE(StringToUtf8(c.column) + " " + std::to_string(id));
    att->Execute(tr, u"insert into ALLTYPES (ID, " + String(c.column) + u") values (?, ?)", {Value::Int(id), c.in});
    const fb::ResultSet rs =
        att->Execute(tr, u"select " + String(c.column) + u" from ALLTYPES where ID = ?", {Value::Int(id)});
    EXPECT_EQ(rs.Rows[0][0], c.out);
  }
  // Text that is not a number cannot go into an integer column.
  EXPECT_THROW(att->Execute(tr, u"insert into ALLTYPES (ID, I) values (900, ?)", {Value::Text(u"x")}), fb::Error);
  tr.Rollback();
}

TYPED_TEST(FbTypes, UntypedParameterMarkers) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  // The marker has no column to take its type from, yet it is described as one parameter and
  // accepts null, integer and text values.
  fb::Statement st(*att, tr, u"select count(*) from rdb$database where ? is null");
  ASSERT_EQ(st.Parameters().size(), 1u);
  // Only a null makes "? is null" true, so the count over the single row of rdb$database is 1 for
  // null and 0 for the others.
  EXPECT_EQ(st.Execute(tr, {Value()}).Rows[0][0].AsInt64(), 1);
  EXPECT_EQ(st.Execute(tr, {Value::Int(3)}).Rows[0][0].AsInt64(), 0);
  EXPECT_EQ(st.Execute(tr, {Value::Text(u"x")}).Rows[0][0].AsInt64(), 0);
}

TYPED_TEST(FbTypes, OverlongTextForAPlainParameterIsRefused) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  try {
    // 40000 characters bound to a marker compared with a literal, rather than to a blob column,
    // must be refused with a "too long" error.
    att->Execute(tr, u"select 1 from rdb$database where ? = 'a'", {Value::Text(String(40000, u'a'))});
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
  }
}

}  // namespace
