// The database import: a table or a query of a desktop database file (made
// by the test support's writer, read through the ADO servers and mdbtools)
// into the grid past its fixed cells, field names in the last fixed row;
// table names quoted, file names kept whole in the connection string; and,
// with recording fakes of the two servers, what is closed when a call fails
// and how the grid grows when the record set has no count.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_automation/JetDatabase.h"

namespace {

using namespace testsupport;
using TRows = std::vector<std::vector<String>>;

// Each test starts with the sample database written to the test folder and the screen cursor set
// to crCross, a marker that the tests check afterwards to show an import leaves the cursor as it
// found it.
class DatabaseImport : public ServicesFixture {
 protected:
  void SetUp() override {
    // The base SetUp runs first because it prepares dir, which File and WriteJetDatabase need.
    ServicesFixture::SetUp();
    file = dir.File(u"sample.mdb");
    WriteJetDatabase(file, SampleDatabase());
    Screen->SetCursor(crCross);
  }
  void TearDown() override {
    // The cursor is put back to crDefault before the base teardown, so a later test does not start
    // with the marker.
    Screen->SetCursor(crDefault);
    ServicesFixture::TearDown();
  }
  // A grid of cols x rows holding "old" everywhere.
  TFileProbeGrid* OldGrid(Integer cols, Integer rows, Integer fixedCols, Integer fixedRows) {
    // The grid is filled before the fixed counts are set, so fixed cells hold "old" too and any
    // cell an import does not touch can be told apart. The caller owns the grid and deletes it.
    TFileProbeGrid* g = makeGrid(cols, rows);
    Fill(g, TRows(std::size_t(rows), std::vector<String>(std::size_t(cols), u"old")));
    g->SetFixedCols(fixedCols);
    g->SetFixedRows(fixedRows);
    return g;
  }
  // Path of the sample database written in SetUp, read by the tests that do not write their own
  // file.
  String file;
};

// The 20 x 9 grid ends with exactly FixedCols + 13 columns and FixedRows + 4 rows, so it shrinks
// as well as fills. For example, with {2, 2} it ends at 15 x 6: the names are in row 1, row 0
// keeps "old", and the records are in rows 2 to 5.
TEST_F(DatabaseImport, ATableFillsTheGridPastItsFixedCellsWithTheFieldNamesInTheLastFixedRow) {
  const String names[] = {u"Id",     u"Name",   u"City",  u"Balance", u"Rate",  u"Ratio", u"Joined",
                          u"Active", u"Visits", u"Level", u"Notes",   u"Photo", u"Code"};
  // With {0, 0} there is no row for the names, so the first record lands in row 0.
  const struct { Integer FixedCols, FixedRows; } setups[] = {{0, 0}, {1, 1}, {2, 2}};
  for (const auto& s : setups) {
    const std::string label = "fixed " + std::to_string(s.FixedCols) + " x " + std::to_string(s.FixedRows);
    TFileProbeGrid* g = OldGrid(20, 9, s.FixedCols, s.FixedRows);
    g->LoadFromMDBTable(file, u"Customers");
    EXPECT_EQ(g->ColCount(), s.FixedCols + 13) << label;
    EXPECT_EQ(g->RowCount(), s.FixedRows + 4) << label;
    for (Integer i = 0; i < 13; ++i) {
      if (s.FixedRows > 0) {
        EXPECT_EQ(g->Cells(s.FixedCols + i, s.FixedRows - 1), names[i]) << label;
      }
      if (s.FixedRows > 1) {
        EXPECT_EQ(g->Cells(s.FixedCols + i, 0), u"old") << label << " a fixed row above the names";
      }
    }
    // Fixed columns keep "old" beside the first record, so the import writes only past them.
    for (Integer c = 0; c < s.FixedCols; ++c) EXPECT_EQ(g->Cells(c, s.FixedRows), u"old") << label << " a fixed column";
    // Maps a field and record number to grid coordinates past the fixed cells. With {1, 1},
    // cell(10, 3) reads Cells(11, 4).
    auto cell = [&](Integer field, Integer record) { return g->Cells(s.FixedCols + field, s.FixedRows + record); };
    // Texts intact, numbers as their text, nulls empty, binaries empty.
    EXPECT_EQ(cell(0, 0), u"1") << label;
    EXPECT_EQ(cell(1, 0), u"陳大文") << label;
    EXPECT_EQ(cell(2, 0), u"台北市") << label;
    EXPECT_EQ(cell(4, 0), u"0.125") << label;
    EXPECT_EQ(cell(8, 0), u"12") << label;
    EXPECT_EQ(cell(10, 0), u"常客，週五來") << label;
    EXPECT_EQ(cell(11, 0), u"") << label;
    // The expected value is the platform's own text for a boolean Variant, not a fixed word.
    EXPECT_EQ(cell(7, 0), VarToStr(Variant(true))) << label;
    // The second record is null everywhere except field 0 and the boolean field 7, and each of
    // those nulls reads as an empty cell.
    for (Integer f : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) EXPECT_EQ(cell(f, 1), u"") << label << " null field " << f;
    EXPECT_EQ(cell(7, 1), VarToStr(Variant(false))) << label;
    EXPECT_EQ(cell(1, 2), u"Zoë O'Brien \"Q\"") << label;
    // Memo texts of 1500 and 3001 characters come back whole.
    EXPECT_EQ(cell(10, 2), String(1500, u'記')) << label;
    EXPECT_EQ(cell(10, 3), String(3000, u'長') + u"。") << label;
    // No cursor, no notification, no bulk change.
    EXPECT_EQ(Screen->Cursor(), crCross) << label;
    // The grid's recorded events stay empty: the load sends nothing that the probe grid records.
    EXPECT_TRUE(g->Log.empty()) << label;
    delete g;
  }
}

// The 5 x 5 grid with one fixed row ends at exactly 2 x 2. It holds the names row and the one
// record that matches, and CellsOf over the whole grid shows that no "old" cell is left.
TEST_F(DatabaseImport, AQueryLoadsItsColumnsAndRecords) {
  TFileProbeGrid* g = OldGrid(5, 5, 0, 1);
  g->LoadFromMDBSQL(file, u"SELECT Item, Customer FROM [Order Lines] WHERE Customer = 3");
  EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()), (TRows{{u"Item", u"Customer"}, {u"Tea", u"3"}}));
}

// The names cover spaces, brackets, quotes, a semicolon, a keyword, non-Latin text and a fragment
// that looks like SQL. Each table has a single text field V whose only value is the table's own
// name, so the loaded cell proves which table was read.
TEST_F(DatabaseImport, EachTableNameSelectsItsOwnTableWhateverItHolds) {
  const String names[] = {u"a",     u"b",    u"a b",    u"a]b",   u"[a]",  u"a\"b",
                          u"\"a\"", u"it's", u"select", u"表 一", u"a; b", u"a\" OR \"b"};
  std::vector<TJetTable> tables;
  // Name, one field V of text type and size 20, and one record holding the name.
  for (const String& n : names) tables.push_back({n, {{u"V", TJetType::Text, 20}}, {{TJetValue::Text(n)}}});
  const String db = dir.File(u"names.mdb");
  WriteJetDatabase(db, tables);
  for (const String& n : names) {
    TFileProbeGrid* g = OldGrid(3, 5, 0, 1);
    // A default TRaisedError means the call raised nothing. Comparing with it shows any unexpected
    // error's message in the failure output.
    const TRaisedError r = RaisedBy([&] { g->LoadFromMDBTable(db, n); });
    EXPECT_EQ(r, TRaisedError{}) << Text(n) << ": " << r.Message;
    EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()), (TRows{{u"V"}, {n}})) << Text(n);
    delete g;
  }
}

// The empty name, a name with an embedded NUL and a lone high surrogate each raise EVynGridError
// and leave the grid as it was. The fakes' logs stay empty, so no call reached either server.
TEST_F(DatabaseImport, ANameThatCannotBeQuotedIsRefusedBeforeAnythingRuns) {
  TFakeAutomation connection(u"ADODB.Connection"), records(u"ADODB.RecordSet");
  // The explicit length 3 keeps the NUL inside the string instead of ending it there.
  for (const String& name : {String(), String(u"a\0b", 3), String(u"a\xD800")}) {
    TFileProbeGrid* g = OldGrid(3, 3, 0, 1);
    const TRaisedError r = RaisedBy([&] { g->LoadFromMDBTable(file, name); });
    EXPECT_EQ(r.ClassName, "EVynGridError");
    EXPECT_NE(r.Message.find("cannot be quoted"), std::string::npos) << r.Message;
    EXPECT_EQ(CellsOf(g, 3, 3), TRows(3, {u"old", u"old", u"old"}));
    delete g;
  }
  EXPECT_TRUE(connection.Log().empty()) << Text(connection.LogText());
  EXPECT_TRUE(records.Log().empty()) << Text(records.LogText());
}

// File names holding ";DBQ=", doubled braces or a trailing brace must load their own file. The
// expected rows come from that file's "Order Lines" table, so a name that was cut short or read as
// another key would fail here.
TEST_F(DatabaseImport, AFileNameThatWouldEndTheConnectionStringsValueLoadsThatFile) {
  for (const String& name : {String(u"客戶;DBQ=other.mdb"), String(u"a {b}} c.mdb"), String(u"x}.mdb")}) {
    const String path = dir.File(name);
    WriteJetDatabase(path, SampleDatabase());
    TFileProbeGrid* g = OldGrid(3, 3, 0, 1);
    const TRaisedError r = RaisedBy([&] { g->LoadFromMDBTable(path, u"Order Lines"); });
    EXPECT_EQ(r, TRaisedError{}) << Text(name) << ": " << r.Message;
    EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()),
              (TRows{{u"Customer", u"Item"}, {u"1", u"茶葉"}, {u"3", u"Tea"}}))
        << Text(name);
    delete g;
  }
}

// A missing file and an unknown table both reach the caller as EOleException. The message carries
// the server's text and the file's path, and the grid keeps both its cells and its 3 x 3 size.
TEST_F(DatabaseImport, ServerErrorsReachTheCallerAndTheGridKeepsItsCells) {
  const struct {
    const char* Label;
    String File;
    const char16_t* Table;
    const char* Says;
  } cases[] = {
      {"a missing file", dir.File(u"none.mdb"), u"Customers", "does not exist"},
      {"an unknown table", file, u"Nope", "Nope is not a table in this database"},
  };
  for (const auto& c : cases) {
    TFileProbeGrid* g = OldGrid(3, 3, 0, 1);
    const TRaisedError r = RaisedBy([&] { g->LoadFromMDBTable(c.File, c.Table); });
    EXPECT_EQ(r.ClassName, "EOleException") << c.Label;
    EXPECT_NE(r.Message.find(c.Says), std::string::npos) << c.Label << ": " << r.Message;
    EXPECT_NE(r.Message.find(Text(c.File)), std::string::npos) << c.Label << ": " << r.Message;
    // Reading CellsOf over the grid's current size also checks that the size did not change.
    EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()), TRows(3, {u"old", u"old", u"old"})) << c.Label;
    EXPECT_EQ(Screen->Cursor(), crCross) << c.Label;
    delete g;
  }
}

// ---- With recording fakes of the servers ----------------------------------------------

// Both servers faked for their lifetime; the record set has one field "A".
struct TFakeServers {
  // Both fakes live as long as this object. The tests read their call logs after the import.
  TFakeAutomation Connection{u"ADODB.Connection"}, Records{u"ADODB.RecordSet"};
  // count is what RecordCount answers. Fields(0).Value and Fields(0).ActualSize answer from their
  // lists in turn, and sizes defaults to {1}. Eof answers false once per value and then true, so
  // the loop sees exactly values.size() records. For example, {"v1"} gives Eof false and then
  // true.
  TFakeServers(Integer count, const std::vector<Variant>& values, std::vector<Variant> sizes = {1}) {
    Records.Answer(u"Fields.Count", 1);
    Records.Answer(u"Fields(0).Name", u"A");
    Records.Answer(u"RecordCount", count);
    Records.AnswerInTurn(u"Fields(0).ActualSize", std::move(sizes));
    Records.AnswerInTurn(u"Fields(0).Value", values);
    std::vector<Variant> eof(values.size(), false);
    eof.push_back(true);
    Records.AnswerInTurn(u"Eof", eof);
  }
};

std::vector<String> Closes(const TFakeAutomation& f) {
  // Only the "Close" entries are kept, so the tests compare the number of closes whatever else was
  // called.
  std::vector<String> c;
  for (const String& l : f.Log())
    if (l == u"Close") c.push_back(l);
  return c;
}

// An EOleException-class fake error with DISP_E_EXCEPTION and the given message.
TFakeError Failure(const char16_t* what) { return {u"EOleException", DISP_E_EXCEPTION, what}; }

TEST_F(DatabaseImport, AFailingCallClosesWhatWasOpenedThenRaisesItsError) {
  // The exact call the connection fake sees for the file f.mdb. Making this string raise makes the
  // connection's Open fail.
  const String open = u"Open(\"Driver={Microsoft Access Driver (*.mdb)};DBQ=f.mdb\")";
  const TRows untouched{{u"old", u"old"}, {u"old", u"old"}};
  // A failing connection Open closes nothing. A failing record-set Open closes only the
  // connection. Any failure after both are open closes both. The cells show how far the load got:
  // the names row is written before the first value fails, and "v1" is stored before MoveNext
  // fails.
  const struct {
    const char* Label;
    std::function<void(TFakeServers&)> Script;
    const char16_t* Says;
    std::vector<String> ConnectionCloses, RecordsCloses;
    TRows Cells;
  } cases[] = {
      {"the connection's Open",
       [&](TFakeServers& f) { f.Connection.Raise(open, Failure(u"no file")); },
       u"no file",
       {},
       {},
       untouched},
      {"the record set's Open",
       [](TFakeServers& f) { f.Records.Raise(u"Open(\"Q\")", Failure(u"bad query")); },
       u"bad query",
       {u"Close"},
       {},
       untouched},
      {"a value",
       [](TFakeServers& f) { f.Records.Raise(u"Fields(0).Value", Failure(u"bad value")); },
       u"bad value",
       {u"Close"},
       {u"Close"},
       {{u"A"}, {u"old"}}},
      {"MoveNext",
       [](TFakeServers& f) { f.Records.Raise(u"MoveNext", Failure(u"cannot move")); },
       u"cannot move",
       {u"Close"},
       {u"Close"},
       {{u"A"}, {u"v1"}}},
      {"the record set's Close",
       [](TFakeServers& f) { f.Records.Raise(u"Close", Failure(u"cannot close")); },
       u"cannot close",
       {u"Close"},
       {u"Close"},
       {{u"A"}, {u"v1"}}},
  };
  for (const auto& c : cases) {
    // Fresh fakes for each case: a count of 1 and the one value "v1".
    TFakeServers fakes(1, {u"v1"});
    c.Script(fakes);
    TFileProbeGrid* g = OldGrid(2, 2, 0, 1);
    const TRaisedError r = RaisedBy([&] { g->LoadFromMDBSQL(u"f.mdb", u"Q"); });
    EXPECT_EQ(r.ClassName, "EOleException") << c.Label;
    // The server's message reaches the caller unchanged.
    EXPECT_EQ(r.Message, Text(c.Says)) << c.Label;
    EXPECT_EQ(Closes(fakes.Connection), c.ConnectionCloses) << c.Label << "\n" << Text(fakes.Connection.LogText());
    EXPECT_EQ(Closes(fakes.Records), c.RecordsCloses) << c.Label << "\n" << Text(fakes.Records.LogText());
    // The connection goes last, after the record set.
    if (!c.ConnectionCloses.empty()) {
      // The connection's Close is its last logged call, so nothing reaches the connection after it
      // is closed.
      EXPECT_EQ(fakes.Connection.Log().back(), u"Close") << c.Label;
    }
    EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()), c.Cells) << c.Label;
    delete g;
  }
}

// A count of -1 stands for a record set with no count. The grid then grows by one row per record
// instead of being sized in advance.
TEST_F(DatabaseImport, WithoutACountTheGridGrowsARowPerRecordAndKeepsTheRowsBelowAndASizeOf0IsEmpty) {
  {
    // The second record's value has no size: its cell is empty, and its
    // value is not even read (the third record reads the fake's second).
    TFakeServers fakes(-1, {u"v1", u"v2", u"v3"}, {1, 0, 1});
    TFileProbeGrid* g = OldGrid(2, 2, 0, 1);
    g->LoadFromMDBSQL(u"f.mdb", u"Q");
    // ActualSize answers 1, 0, 1. The second record's cell is empty, and the third record reads
    // "v2", the fake's second value. Three records take the 2-row grid to 4 rows.
    EXPECT_EQ(CellsOf(g, g->ColCount(), g->RowCount()), (TRows{{u"A"}, {u"v1"}, {u""}, {u"v2"}}));
    // After a load that succeeds, both objects are closed, and each Close is the last call in its
    // log.
    EXPECT_EQ(fakes.Records.Log().back(), u"Close");
    EXPECT_EQ(fakes.Connection.Log().back(), u"Close");
    delete g;
  }
  TFakeServers fakes(-1, {u"w1", u"w2"});
  // A 6-row grid with only two records keeps 6 rows. Rows 3 to 5 keep "old", so without a count
  // the grid grows but does not shrink.
  TFileProbeGrid* tall = OldGrid(1, 6, 0, 1);
  tall->LoadFromMDBSQL(u"f.mdb", u"Q");
  EXPECT_EQ(CellsOf(tall, 1, tall->RowCount()), (TRows{{u"A"}, {u"w1"}, {u"w2"}, {u"old"}, {u"old"}, {u"old"}}));
  delete tall;
}

}  // namespace
