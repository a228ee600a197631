// "ADODB.Connection" and "ADODB.RecordSet" through late-bound calls, as the
// string grid's database import makes them, over database files of the
// test support's writer read by mdbtools: typed values, queries, walking a
// record set, connection strings, bad files and refused statements, limits,
// and a file that is never written; the bytes the reader's child hands
// over, which the program checks one by one; and the child's decoding of
// values where a row places them.
#include <sys/stat.h>

#include <functional>
#include <limits>

#include "AutomationTestSupport.h"
#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/ado/MdbChild.h"
#include "platform/automation/ado/QueryResult.h"
#include "tests/support_automation/JetDatabase.h"

namespace {

using namespace testsupport;

// Driver and file as the grid's database import names them; the file follows DBQ= without braces.
String Connection(const String& file) { return u"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + file; }

// Every test gets sample.mdb, newly written from SampleDatabase in the test's own folder.
class AdoServer : public AutomationTest {
 protected:
  void SetUp() override {
    AutomationTest::SetUp();
    sample = dir.File(u"sample.mdb");
    WriteJetDatabase(sample, SampleDatabase());
  }
  // Makes a connection through late binding and opens it on the file. A failure to open comes out
  // as an EOleException.
  static Variant Connect(const String& file) {
    Variant c = CreateOleObject(u"ADODB.Connection");
    c.OleProcedure(u"Open", {Connection(file)});
    return c;
  }
  // ActiveConnection must be set before Open, which takes only the SQL. On a closed connection,
  // Open fails with "no open connection".
  static Variant Query(const Variant& connection, const String& sql) {
    Variant rs = CreateOleObject(u"ADODB.RecordSet");
    rs.OlePropertySet(u"ActiveConnection", connection);
    rs.OleProcedure(u"Open", {sql});
    return rs;
  }
  // Reads Fields.Count, then each field's Name by its number.
  static std::vector<String> FieldNames(const Variant& rs) {
    std::vector<String> names;
    const Integer n = rs.OlePropertyGet(u"Fields").OlePropertyGet(u"Count").AsInteger();
    for (Integer i = 0; i < n; ++i)
      names.push_back(VarToStr(rs.OlePropertyGet(u"Fields", {i}).OlePropertyGet(u"Name")));
    return names;
  }
  // Every record's values, walked with Eof and MoveNext.
  static std::vector<std::vector<Variant>> Records(const Variant& rs) {
    std::vector<std::vector<Variant>> out;
    const Integer n = rs.OlePropertyGet(u"Fields").OlePropertyGet(u"Count").AsInteger();
    while (!rs.OlePropertyGet(u"Eof").AsBoolean()) {
      out.emplace_back();
      for (Integer i = 0; i < n; ++i) out.back().push_back(rs.OlePropertyGet(u"Fields", {i}).OlePropertyGet(u"Value"));
      rs.OleProcedure(u"MoveNext");
    }
    return out;
  }
  static std::string Message(const TRaised& r) { return StringToUtf8(r.Message); }
  String sample;
};

TEST_F(AdoServer, ValuesComeTypedAsStoredWithTheirSizes) {
  Variant rs = Query(Connect(sample), u"SELECT * FROM Customers");
  EXPECT_EQ(FieldNames(rs), (std::vector<String>{u"Id", u"Name", u"City", u"Balance", u"Rate", u"Ratio", u"Joined",
                                                 u"Active", u"Visits", u"Level", u"Notes", u"Photo", u"Code"}));
  // The sample has 13 fields and 4 records.
  EXPECT_EQ(rs.OlePropertyGet(u"RecordCount").AsInteger(), 4);
  const Variant null = Null();
  // ActualSize is in bytes, two per UTF-16 unit for text: "陳大文" is 3 units, so 6; "Zoë O'Brien
  // \"Q\"" is 15 units, so 30; 3001 units give 6002. Binary values read as an empty text carrying
  // their stored size.
  const struct {
    Integer Record;  // 0-based
    const char16_t* Field;
    TVarType Type;
    Variant Value;
    Integer Size;
  } cases[] = {
      {0, u"Id", varInteger, Variant(1), 4},
      {0, u"Name", varUString, Variant(u"陳大文"), 6},
      {0, u"Balance", varCurrency, Variant(Currency::FromRaw(12345000)), 8},
      {0, u"Rate", varDouble, Variant(0.125), 8},
      {0, u"Ratio", varSingle, Variant(1.5f), 4},
      {0, u"Joined", varDate, Variant::FromDateTime(45000 + 12.5 / 24), 8},
      {0, u"Active", varBoolean, Variant(true), 2},
      {0, u"Visits", varSmallint, Variant(short(12)), 2},
      {0, u"Level", varByte, Variant((unsigned char)3), 1},
      {0, u"Notes", varUString, Variant(u"常客，週五來"), 12},
      // Binary values: their size, and an empty text.
      {0, u"Photo", varUString, Variant(u""), 10},
      {0, u"Code", varUString, Variant(u""), 2},
      // A record of nulls: Null, size 0; a Boolean has no null.
      {1, u"Name", varNull, null, 0},
      {1, u"Balance", varNull, null, 0},
      {1, u"Joined", varNull, null, 0},
      {1, u"Notes", varNull, null, 0},
      {1, u"Photo", varNull, null, 0},
      {1, u"Active", varBoolean, Variant(false), 2},
      {2, u"Name", varUString, Variant(u"Zoë O'Brien \"Q\""), 30},
      {2, u"Balance", varCurrency, Variant(Currency::FromRaw(-1)), 8},
      {2, u"Rate", varDouble, Variant(-1e-300), 8},
      {2, u"Joined", varDate, Variant::FromDateTime(1.75), 8},
      {2, u"Visits", varSmallint, Variant(short(-32768)), 2},
      {2, u"Level", varByte, Variant((unsigned char)255), 1},
      // Long values on one page and in a chain of pages.
      {2, u"Notes", varUString, Variant(String(1500, u'記')), 3000},
      {2, u"Photo", varUString, Variant(u""), 9000},
      {2, u"Code", varUString, Variant(u""), 8},
      {3, u"Notes", varUString, Variant(String(3000, u'長') + u"。"), 6002},
      {3, u"Photo", varUString, Variant(u""), 2000},
      {3, u"Joined", varDate, Variant::FromDateTime(73050.5), 8},
      {3, u"Rate", varDouble, Variant(1e15), 8},
  };
  // The index of the current record. The cases are sorted by record because the loop can only move
  // forward with MoveNext.
  Integer at = 0;
  for (const auto& c : cases) {
    while (at < c.Record) {
      rs.OleProcedure(u"MoveNext");
      ++at;
    }
    const std::string label = std::to_string(c.Record) + " " + StringToUtf8(c.Field);
    // Fields are looked up by name here, by number in Records.
    Variant f = rs.OlePropertyGet(u"Fields", {String(c.Field)});
    const Variant v = f.OlePropertyGet(u"Value");
    EXPECT_EQ(VarType(v), c.Type) << label;
    // A Null value is checked with IsNull; any other value is compared with ==.
    EXPECT_TRUE(v.IsNull() ? c.Value.IsNull() : v == c.Value)
        << label << ": " << StringToUtf8(VarToStr(v).substr(0, 40));
    EXPECT_EQ(f.OlePropertyGet(u"ActualSize").AsInteger(), c.Size) << label;
  }
}

TEST_F(AdoServer, RareCharactersLongMemosAndDatesNoCalendarHoldsComeWhole) {
  const String rare = u"陳\U00020000\U0002A6D6 林";  // two characters of CJK Extension B
  const String memo = String(20000, u'字') + rare;   // over mdbtools' 16 KB text buffer
  const String file = dir.File(u"rare.mdb");
  // Table T with a text, a memo and a date column in two rows. The dates 1e7 and -700000 lie
  // outside the calendar.
  WriteJetDatabase(file, {{u"T",
                           {{u"Name", TJetType::Text, 20}, {u"Notes", TJetType::Memo}, {u"Day", TJetType::DateTime}},
                           {{TJetValue::Text(rare), TJetValue::Text(memo), TJetValue::Float(1e7)},
                            {TJetValue::Text(u"x"), TJetValue::Text(rare), TJetValue::Float(-700000)}}}});
  Variant rs = Query(Connect(file), u"SELECT * FROM T");
  const auto records = Records(rs);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(VarToStr(records[0][0]), rare);
  // Only the length is printed on failure, so a 20000-unit text is not dumped.
  EXPECT_TRUE(VarToStr(records[0][1]) == memo) << VarToStr(records[0][1]).size();
  EXPECT_EQ(VarToStr(records[1][1]), rare);
  // Past the year 9999 and before the year 100: the numbers as stored.
  EXPECT_EQ(VarType(records[0][2]), varDouble);
  EXPECT_EQ(records[0][2].AsDouble(), 1e7);
  EXPECT_EQ(VarType(records[1][2]), varDouble);
  EXPECT_EQ(records[1][2].AsDouble(), -700000.0);
}

// Covers lower-case keywords and names, WHERE with = and LIKE on Chinese text, TOP, a leading CR
// LF, a table name with a space in brackets or double quotes, and a query with no records.
TEST_F(AdoServer, AQuerySelectsItsColumnsAndRecordsInOrder) {
  Variant c = Connect(sample);
  const struct {
    const char16_t* Sql;
    std::vector<String> Fields;
    std::vector<String> First;  // the first field of every record
  } cases[] = {
      {u"SELECT Name, Id FROM Customers", {u"Name", u"Id"}, {u"陳大文", u"", u"Zoë O'Brien \"Q\"", u"林"}},
      {u"select id from customers where Id >= 3", {u"Id"}, {u"3", u"4"}},
      {u"SELECT Id FROM Customers WHERE Name = '陳大文'", {u"Id"}, {u"1"}},
      {u"SELECT Id FROM Customers WHERE City like '台%'", {u"Id"}, {u"1", u"3"}},
      {u"SELECT TOP 2 Id FROM Customers", {u"Id"}, {u"1", u"2"}},
      {u"\r\n  SELECT Item FROM [Order Lines]", {u"Item"}, {u"茶葉", u"Tea"}},
      {u"SELECT * FROM \"Order Lines\" WHERE Customer = 3", {u"Customer", u"Item"}, {u"3"}},
      {u"SELECT Id FROM Customers WHERE Id > 10", {u"Id"}, {}},
  };
  for (const auto& q : cases) {
    const std::string label = StringToUtf8(q.Sql);
    Variant rs = Query(c, q.Sql);
    EXPECT_EQ(FieldNames(rs), q.Fields) << label;
    // RecordCount must match the number of expected records, 0 included.
    EXPECT_EQ(rs.OlePropertyGet(u"RecordCount").AsInteger(), Integer(q.First.size())) << label;
    std::vector<String> first;
    for (const auto& record : Records(rs)) first.push_back(VarToStr(record[0]));
    EXPECT_EQ(first, q.First) << label;
    // Each record set is closed, while the connection stays open for the next query.
    rs.OleProcedure(u"Close");
  }
  c.OleProcedure(u"Close");
}

TEST_F(AdoServer, AFieldFollowsTheCurrentRecordAndNothingReadsPastTheLast) {
  Variant c = Connect(sample);
  Variant rs = Query(c, u"SELECT Customer, Item FROM [Order Lines]");
  // A field object taken once follows the record set's current record across MoveNext.
  Variant item = rs.OlePropertyGet(u"Fields", {1});
  EXPECT_EQ(VarToStr(item.OlePropertyGet(u"Value")), u"茶葉");
  rs.OleProcedure(u"MoveNext");
  EXPECT_EQ(VarToStr(item.OlePropertyGet(u"Value")), u"Tea");
  // Field names are matched without regard to case.
  EXPECT_EQ(VarToStr(rs.OlePropertyGet(u"Fields", {u"ITEM"}).OlePropertyGet(u"Value")), u"Tea");
  EXPECT_FALSE(rs.OlePropertyGet(u"Eof").AsBoolean());
  rs.OleProcedure(u"MoveNext");
  EXPECT_TRUE(rs.OlePropertyGet(u"Eof").AsBoolean());
  const struct {
    const char* Label;
    std::function<void()> Call;
    const char* Says;
  } cases[] = {
      {"a value past the last record", [&] { item.OlePropertyGet(u"Value"); }, "no current record"},
      {"a size past the last record", [&] { item.OlePropertyGet(u"ActualSize"); }, "no current record"},
      {"MoveNext past the last record", [&] { rs.OleProcedure(u"MoveNext"); }, "past its last record"},
      {"a field number past the last", [&] { rs.OlePropertyGet(u"Fields", {2}); }, "no field 2"},
      {"a negative field number", [&] { rs.OlePropertyGet(u"Fields", {-1}); }, "no field -1"},
      {"a field name it lacks", [&] { rs.OlePropertyGet(u"Fields", {u"Price"}); }, "no field \"Price\""},
      {"a second Open", [&] { rs.OleProcedure(u"Open", {u"SELECT * FROM Customers"}); }, "already open"},
  };
  // Every misuse raises an EOleException whose message holds the expected words.
  for (const auto& k : cases) {
    const TRaised r = Raised(k.Call);
    EXPECT_EQ(r.ClassName, u"EOleException") << k.Label;
    EXPECT_NE(Message(r).find(k.Says), std::string::npos) << k.Label << ": " << Message(r);
  }
  // Closing the connection closes its record sets.
  c.OleProcedure(u"Close");
  // Once the connection is closed, its record set, the field object, the record set's Close and a
  // second Close of the connection all report "not open". A new query on it fails at Open instead.
  for (const auto& call :
       std::vector<std::function<void()>>{[&] { rs.OlePropertyGet(u"Eof"); }, [&] { rs.OlePropertyGet(u"Fields"); },
                                          [&] { item.OlePropertyGet(u"Value"); }, [&] { rs.OleProcedure(u"Close"); }})
    EXPECT_NE(Message(Raised(call)).find("not open"), std::string::npos);
  EXPECT_NE(Message(Raised([&] { c.OleProcedure(u"Close"); })).find("not open"), std::string::npos);
  EXPECT_NE(Message(Raised([&] { Query(c, u"SELECT * FROM Customers"); })).find("no open connection"),
            std::string::npos);
}

TEST_F(AdoServer, TheConnectionStringNamesTheDriverAndTheFile) {
  const std::string file = StringToUtf8(sample);
  // A file name holding ";" and "}". Inside a braced value, a "}" is written twice, as oddBraced
  // does.
  const String odd = dir.File(u"a;b}c.mdb");
  WriteJetDatabase(odd, SampleDatabase());
  const std::string oddBraced = StringToUtf8(dir.Folder()) + "a;b}}c.mdb";
  const struct {
    std::string Text;
    // Keys match without regard to case, with spaces around "=" and ";". Their order does not
    // matter, and keys other than Driver and DBQ are passed over. With two DBQ keys the first is
    // used, because "/nowhere.mdb" would fail to open. A driver name without braces is accepted
    // too.
    const char* Says;  // empty: opens
  } cases[] = {
      {"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + file, ""},
      {" driver = {MICROSOFT ACCESS DRIVER (*.MDB)} ; dbq = " + file + " ;", ""},
      {"DBQ={" + file + "};Driver={Microsoft Access Driver (*.mdb, *.accdb)};UID=Admin;PWD=", ""},
      {"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + file + ";DBQ=/nowhere.mdb", ""},
      {"Driver={Microsoft Access Driver (*.mdb)};DBQ={" + oddBraced + "}", ""},
      {"DBQ=" + file, "names no driver"},
      {"Driver={SQL Server};DBQ=" + file, "the driver \"SQL Server\" is not known"},
      {"Driver=Microsoft Access Driver (*.mdb);DBQ=" + file, ""},
      {"Driver={Microsoft Access Driver (*.mdb)}", "names no database file"},
      {"Driver={Microsoft Access Driver (*.mdb)};DBQ=", "names no database file"},
      {"Driver={Microsoft Access Driver (*.mdb)};DBQ " + file, "has no \"=\""},
      {"Driver={Microsoft Access Driver (*.mdb);DBQ=" + file, "without its \"}\""},
      {"Driver={Microsoft Access Driver (*.mdb)}x;DBQ=" + file, "\"x\" after the braced value"},
  };
  for (const auto& c : cases) {
    const TRaised r = Raised([&] {
      Variant conn = CreateOleObject(u"ADODB.Connection");
      conn.OleProcedure(u"Open", {Utf8ToString(c.Text)});
      conn.OleProcedure(u"Close");
    });
    // An empty Says means Open and Close both ran with nothing raised, so the message is empty.
    if (*c.Says == 0) {
      EXPECT_EQ(Message(r), "") << c.Text;
    } else {
      EXPECT_EQ(r.ClassName, u"EOleException") << c.Text;
      EXPECT_NE(Message(r).find(c.Says), std::string::npos) << c.Text << ": " << Message(r);
    }
  }
}

TEST_F(AdoServer, BadFilesAndRefusedStatementsAreClearErrorsAndTheServerCarriesOn) {
  // Bad files are made from the sample's own bytes, or from text, or nothing, and a folder takes a
  // database file's name.
  const std::string bytes = JetDatabase(SampleDatabase());
  WriteBytes(dir.File(u"truncated.mdb"), bytes.substr(0, 5000));
  WriteBytes(dir.File(u"text.mdb"), "Id,Name\r\n1,x\r\n");
  WriteBytes(dir.File(u"empty.mdb"), "");
  ForceDirectories(dir.File(u"folder.mdb"));
  // The page map of "Customers" (its definition is on page 3) pointing at a
  // row page 1 does not have: mdbtools' reader dies of it.
  std::string damaged = bytes;
  damaged[3 * 4096 + 0x37] = char(200);
  damaged[3 * 4096 + 0x38] = 1;
  WriteBytes(dir.File(u"damaged.mdb"), damaged);
  const struct {
    const char* Label;
    String File;
    const char16_t* Sql;  // null: the error comes at the connection's Open
    const char* Says;
  } cases[] = {
      {"a missing file", dir.File(u"none.mdb"), nullptr, "does not exist"},
      {"a folder", dir.File(u"folder.mdb"), nullptr, "is a folder"},
      {"a text file", dir.File(u"text.mdb"), nullptr, "not a desktop database"},
      {"an empty file", dir.File(u"empty.mdb"), nullptr, "not a desktop database"},
      {"a truncated file", dir.File(u"truncated.mdb"), nullptr, "mdbtools cannot read its list of tables"},
      {"a table mdbtools dies of", dir.File(u"damaged.mdb"), u"SELECT * FROM Customers",
       "mdbtools cannot read the file, which may be damaged"},
      {"an unknown table", sample, u"SELECT * FROM Nope", "mdbtools: Nope is not a table in this database"},
      {"an unknown column", sample, u"SELECT Price FROM Customers", "mdbtools: Column Price not found"},
      {"a malformed statement", sample, u"SELECT * FROM", "mdbtools: syntax error"},
      {"two statements", sample, u"SELECT * FROM Customers; SELECT * FROM Customers", "mdbtools: syntax error"},
      {"a table list", sample, u"LIST TABLES", "only SELECT statements"},
      {"another file", sample, u"CONNECT TO '/etc/passwd'", "only SELECT statements"},
      {"a change", sample, u"DELETE FROM Customers", "only SELECT statements"},
      {"a word that only starts as SELECT", sample, u"SELECTED * FROM Customers", "only SELECT statements"},
  };
  // Each case uses a fresh connection. The error comes at Open when Sql is null, otherwise at the
  // query.
  for (const auto& c : cases) {
    Variant conn = CreateOleObject(u"ADODB.Connection");
    const TRaised r = Raised([&] {
      conn.OleProcedure(u"Open", {Connection(c.File)});
      if (c.Sql) Query(conn, c.Sql);
    });
    EXPECT_EQ(r.ClassName, u"EOleException") << c.Label;
    EXPECT_NE(Message(r).find(c.Says), std::string::npos) << c.Label << ": " << Message(r);
    // The message names the file, and the query when there is one.
    EXPECT_NE(r.Message.find(c.File), String::npos) << c.Label;
    if (c.Sql) {
      EXPECT_NE(r.Message.find(c.Sql), String::npos) << c.Label;
    }
  }
  // The same connection answers the next query, and so does one to the
  // file mdbtools died of.
  EXPECT_EQ(Query(Connect(dir.File(u"damaged.mdb")), u"SELECT * FROM [Order Lines]")
                .OlePropertyGet(u"RecordCount")
                .AsInteger(),
            2);
  Variant conn = Connect(sample);
  EXPECT_THROW(Query(conn, u"SELECT * FROM Nope"), EOleException);
  EXPECT_EQ(Query(conn, u"SELECT * FROM Customers").OlePropertyGet(u"RecordCount").AsInteger(), 4);
}

// The guard puts the limits back when the test ends. SELECT * reads 4 records × 13 fields = 52
// values, over a limit of 20; SELECT Id reads only 4.
TEST_F(AdoServer, AQueryOverALimitFailsNamingItAndTheNextRuns) {
  TDatabaseLimitsGuard guard;
  Variant conn = Connect(sample);
  DatabaseLimits().Values = 20;
  TRaised r = Raised([&] { Query(conn, u"SELECT * FROM Customers"); });
  EXPECT_NE(Message(r).find("the limit of 20 values per query is exceeded"), std::string::npos) << Message(r);
  EXPECT_EQ(Query(conn, u"SELECT Id FROM Customers").OlePropertyGet(u"RecordCount").AsInteger(), 4);
  // Resetting to defaults first drops the value limit, so only the byte limit applies. The Notes
  // values alone run to 3000 and 6002 bytes, over 1000.
  DatabaseLimits() = TDatabaseLimits();
  DatabaseLimits().ResultBytes = 1000;
  r = Raised([&] { Query(conn, u"SELECT Notes FROM Customers"); });
  EXPECT_NE(Message(r).find("the limit of 1000 bytes per query result is exceeded"), std::string::npos) << Message(r);
  EXPECT_EQ(Query(conn, u"SELECT Id FROM Customers").OlePropertyGet(u"RecordCount").AsInteger(), 4);
}

// Compares the modification time to the nanosecond and the bytes with a newly made copy, after
// reading, a failed query and a Close.
TEST_F(AdoServer, NothingIsEverWrittenToTheFile) {
  struct stat before {
  }, after{};
  ASSERT_EQ(stat(StringToUtf8(sample).c_str(), &before), 0);
  {
    Variant conn = Connect(sample);
    Records(Query(conn, u"SELECT * FROM Customers"));
    EXPECT_THROW(Query(conn, u"SELECT * FROM Nope"), EOleException);
    conn.OleProcedure(u"Close");
  }
  ASSERT_EQ(stat(StringToUtf8(sample).c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_TRUE(ReadBytes(sample) == JetDatabase(SampleDatabase()));
}

// Both ProgIDs ignore case, and every CreateOleObject makes a new object, so opening a leaves b
// closed.
TEST_F(AdoServer, BothProgIDsIgnoreCaseAndMakeNewObjects) {
  Variant a = CreateOleObject(u"adodb.connection"), b = CreateOleObject(u"ADODB.CONNECTION");
  a.OleProcedure(u"Open", {Connection(sample)});
  // b is another connection: still closed.
  EXPECT_NE(Message(Raised([&] { b.OleProcedure(u"Close"); })).find("not open"), std::string::npos);
  Variant rs = CreateOleObject(u"adodb.recordset");
  rs.OlePropertySet(u"ActiveConnection", a);
  rs.OleProcedure(u"Open", {u"SELECT * FROM Customers"});
  EXPECT_EQ(rs.OlePropertyGet(u"RecordCount").AsInteger(), 4);
  // Only a connection object is a connection.
  Variant other = CreateOleObject(u"ADODB.RecordSet");
  // A connection string where a connection object belongs is refused with DISP_E_TYPEMISMATCH, not
  // taken as a connection.
  EXPECT_EQ(Raised([&] { other.OlePropertySet(u"ActiveConnection", Connection(sample)); }).Code, DISP_E_TYPEMISMATCH);
}

}  // namespace

// ---- What the reader's child hands over ----------------------------------------------------

namespace {

using fw::ado::TDatabaseError;
using fw::ado::TResultWriter;
using fw::ado::TValueTag;

// Each int becomes one byte of the string, cut to char.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(char(x));
  return s;
}

// One field "A" (a Long), the record count, then the records' bytes as
// given.
std::string OneField(const std::string& records, int count = 1) {
  // The count goes into the first of eight bytes, so counts in these tests stay below 256.
  return "R" + Bytes({1, 0, 4, 1, 0}) + "A" + Bytes({count, 0, 0, 0, 0, 0, 0, 0}) + records;
}

// Gives the reason of a TDatabaseError, or "" when the bytes read without error. Other exceptions
// pass through.
std::string ReadReason(const std::string& bytes) {
  try {
    fw::ado::ReadQueryResult(bytes);
  } catch (const TDatabaseError& e) {
    return StringToUtf8(e.Reason);
  }
  return "";
}

TEST(DatabaseReaderBytes, TheProgramTrustsNoByteTheChildSends) {
  TDatabaseLimitsGuard guard;
  // With a limit of 3 values, the four True values of the last case cross it.
  DatabaseLimits().Values = 3;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One record holding a Date tag and the double's 8 raw bytes in host order, so a NaN or an
  // out-of-range day reaches the reader unchanged.
  auto date = [](double d) {
    std::string s = Bytes({1, int(TValueTag::Date)});
    s.append(reinterpret_cast<const char*>(&d), 8);
    return s;
  };
  const struct {
    const char* Label;
    std::string Bytes;
    const char* Says;  // empty: reads
  } cases[] = {
      {"a record of one Long", OneField(Bytes({1, int(TValueTag::Long), 5, 0, 0, 0, 0})), ""},
      {"a failure", "Fmdbtools: syntax error", "mdbtools: syntax error"},
      {"nothing", "", "it ends early"},
      {"another kind of answer", "X", "an unknown kind of answer"},
      {"no field", "R" + Bytes({0, 0, 0}), "0 fields"},
      {"a name past the end", "R" + Bytes({1, 0, 4, 9, 0}) + "A", "it ends early"},
      {"a value past the end", OneField(Bytes({1, int(TValueTag::Long), 5, 0})), "it ends early"},
      {"no end of the records", OneField(Bytes({1, int(TValueTag::Null)})), "it ends early"},
      {"an unknown kind of value", OneField(Bytes({1, 99, 0})), "an unknown kind of value"},
      {"a record without its mark", OneField(Bytes({2, int(TValueTag::Null), 0})), "a record without its mark"},
      {"bytes after the end", OneField(Bytes({0, 0}), 0), "bytes after the last record"},
      {"a record count the bytes cannot hold", OneField(Bytes({0}), 100), "a record count the bytes do not hold"},
      {"fewer records than counted", OneField(Bytes({1, int(TValueTag::Null), 0}), 2), "fewer records than its count"},
      {"more records than counted", OneField(Bytes({1, int(TValueTag::Null), 0}), 0), "more records than its count"},
      {"a date that is no number", OneField(date(nan) + Bytes({0})), "a date outside the calendar"},
      {"a date past the year 9999", OneField(date(3e6) + Bytes({0})), "a date outside the calendar"},
      {"a text of more units than bytes", OneField(Bytes({1, int(TValueTag::Text), 9, 0, 0, 0, 65, 0, 0})),
       "it ends early"},
      {"a text over 1 GB", OneField(Bytes({1, int(TValueTag::Text), 0, 0, 0, 0x40, 0})), "a text over 1 GB"},
      {"a binary value over 2 GB", OneField(Bytes({1, int(TValueTag::Binary), 0, 0, 0, 0x80, 0})),
       "a binary value over 2 GB"},
      {"values over the limit",
       OneField(Bytes({1, int(TValueTag::True), 1, int(TValueTag::True), 1, int(TValueTag::True), 1,
                       int(TValueTag::True), 0}),
                4),
       "the limit of 3 values per query is exceeded"},
  };
  for (const auto& c : cases) {
    const std::string reason = ReadReason(c.Bytes);
    // An empty Says means the bytes must read without any error.
    if (*c.Says == 0) {
      EXPECT_EQ(reason, "") << c.Label;
    } else {
      EXPECT_NE(reason.find(c.Says), std::string::npos) << c.Label << ": " << reason;
    }
  }
}

// Writes two fields and two records, then reads them back. Values are numbered across records: 0
// and 1 are record 0, 2 and 3 are record 1.
TEST(DatabaseReaderBytes, WhatTheWriterWritesReadsBackValueForValue) {
  TResultWriter w;
  w.Field("名稱", 10);
  w.Field("N", 7);
  const double d = 0.1;
  const std::int64_t money = -123456789;
  w.BeginRecord();
  w.Text(u"陳\U00020000");
  w.Fixed(TValueTag::Double, &d, 8);
  w.BeginRecord();
  w.Tag(TValueTag::Null);
  w.Fixed(TValueTag::Currency, &money, 8);
  ASSERT_TRUE(w.Finish());
  const auto r = fw::ado::ReadQueryResult(w.Bytes());
  ASSERT_EQ(r.Fields.size(), 2u);
  EXPECT_EQ(r.Fields[0].Name, u"名稱");
  EXPECT_EQ(r.Fields[0].Type, 10);
  ASSERT_EQ(r.Records(), 2u);
  EXPECT_EQ(r.Value(0).AsString(), u"陳\U00020000");
  // "陳\U00020000" is 3 UTF-16 units, one of them a surrogate pair, so 6 bytes; a Null has size 0.
  EXPECT_EQ(r.Size(0), 6);
  EXPECT_EQ(r.Value(1).AsDouble(), 0.1);
  EXPECT_TRUE(r.Value(2).IsNull());
  EXPECT_EQ(r.Size(2), 0);
  EXPECT_EQ(r.Value(3).AsCurrency().Value, money);
}

// A fixed-size value whose place in its row is shorter than its kind is a
// damaged file, whatever the kind: nothing is read past its place. Each
// value ends with its page, where a read past it would leave the page.
TEST(DatabaseReaderDecoding, AFixedSizeValueShorterThanItsKindIsADamagedFile) {
  struct Case {
    const char* Kind;
    std::uint8_t Type;
    int Size;
  };
  const Case cases[] = {
      {"Integer", 0x03, 2},  {"Long", 0x04, 4}, {"Single", 0x06, 4}, {"Double", 0x07, 8},
      {"Currency", 0x05, 8}, {"Date", 0x08, 8}, {"GUID", 0x0f, 16},  {"Numeric", 0x10, 17},
  };
  // A header page, then one page of 4096 zero bytes that the value is cut from.
  const std::string file = JetHeaderPage() + std::string(4096, '\0');
  for (const Case& c : cases) {
    // Each kind is tried at its full size, one byte short, and at 1 byte.
    for (const int length : {c.Size, c.Size - 1, 1}) {
      SCOPED_TRACE(std::string(c.Kind) + " in " + std::to_string(length) + " bytes");
      const std::string bytes =
          fw::ado::DecodeRows(file, {{"V", c.Type, 0, 18}}, {{1, {{4096 - length, length}}}}, 100, 1 << 20);
      if (length < c.Size) {
        // A short place gives the writer's failure answer naming field and record, never a value.
        EXPECT_EQ(bytes,
                  fw::ado::TResultWriter::Failure("field V of record 1 cannot be read: the file may be damaged"));
        continue;
      }
      // A value at full length reads as one value that is not Null.
      const fw::ado::TQueryResult r = fw::ado::ReadQueryResult(bytes);
      ASSERT_EQ(r.Count(), 1u);
      EXPECT_FALSE(r.Value(0).IsNull());
    }
  }
}

}  // namespace
