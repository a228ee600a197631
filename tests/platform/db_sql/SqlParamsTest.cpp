// Named parameters: which ":NAME" become markers, and what binding does with
// the values (quotes, repeated names, empty strings, NULL, full UTF-16 text).
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/db/DB.h"

namespace {

// One scanner expectation: the input, the text expected to be sent (nullptr when it equals the
// input), the marker names in order, and whether the text is left unscanned.
struct ScanCase {
  const char16_t* sql;
  const char16_t* sent;  // nullptr: sent as written
  std::vector<String> markers;
  bool unscanned = false;
};

TEST(SqlParamScan, MarkersOnlyWhereTheServerWouldReadThem) {
  // Colons inside literals, quoted names, comments and q'{...}' strings stay as written; a
  // repeated name gives one marker per use; a bare "?" stays and gives one marker with an empty
  // name; ARR[1:2], an unterminated literal and a colon before a space give none; PSQL definitions
  // and execute block, even after leading comments, are sent unchanged with Unscanned set, while
  // execute procedure is scanned.
  const ScanCase cases[] = {
      {u"select * from T where A = :A and B = :b", u"select * from T where A = ? and B = ?", {u"A", u"b"}},
      {u"select ':A' from T where A = :A", u"select ':A' from T where A = ?", {u"A"}},
      {u"select 'it''s :X' from T where A=:A", u"select 'it''s :X' from T where A=?", {u"A"}},
      {u"select \"Odd:Name\" from T where A = :A", u"select \"Odd:Name\" from T where A = ?", {u"A"}},
      {u"select \"a\"\":X\" from T", nullptr, {}},
      {u"select * from T -- :X\nwhere A = :A", u"select * from T -- :X\nwhere A = ?", {u"A"}},
      {u"select /* :X */ A from T where A = :A", u"select /* :X */ A from T where A = ?", {u"A"}},
      {u"select q'{:X}' from T where A = :A", u"select q'{:X}' from T where A = ?", {u"A"}},
      {u"update T set A = :V where B = :V", u"update T set A = ? where B = ?", {u"V", u"V"}},
      {u"insert into T values (:名前, :N_2$)", u"insert into T values (?, ?)", {u"名前", u"N_2$"}},
      {u"select * from T where A = :\"my param\"", u"select * from T where A = ?", {u"my param"}},
      {u"select 'x'||:A||:B from T", u"select 'x'||?||? from T", {u"A", u"B"}},
      {u"select * from T where A = ?", nullptr, {u""}},
      {u"select ARR[1:2] from T", nullptr, {}},
      {u"select 'open :X from T", nullptr, {}},
      {u"select a : b from T", nullptr, {}},
      {u"create table X (A integer)", nullptr, {}},
      {u"create trigger TR for T before insert as declare x int; begin x = :x; end", nullptr, {}, true},
      {u"CREATE OR ALTER PROCEDURE P (A int) AS BEGIN A = :A; END", nullptr, {}, true},
      {u"recreate procedure P as begin end", nullptr, {}, true},
      {u"alter trigger TR as begin new.A = :x; end", nullptr, {}, true},
      {u"create function F returns int as begin return :y; end", nullptr, {}, true},
      {u"/* lead :X */ -- :Y\n execute block as declare x int; begin x = :x; end", nullptr, {}, true},
      {u"execute procedure P(:A)", u"execute procedure P(?)", {u"A"}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.sql));
    const fw::TSqlParamScan r = fw::ScanSqlParams(c.sql);
    EXPECT_EQ(StringToUtf8(r.Sql), StringToUtf8(c.sent ? c.sent : c.sql));
    EXPECT_EQ(r.Markers, c.markers);
    EXPECT_EQ(r.Unscanned, c.unscanned);
  }
}

// A statement written line by line is scanned line by line where the text
// so far allows it; every step must give what scanning the whole text
// gives, also when a literal, a comment, a quoted name or the words that
// make a statement PSQL run over a line break.
TEST(SqlParamScan, ScanningAddedLinesAloneGivesTheWholeTextsScan) {
  // Each statement is split so that a literal, comment, quoted name, marker name or the words
  // create, execute or or alter span a line break.
  const std::vector<std::vector<String>> statements = {
      {u"select *", u"from T", u"where A = :A", u"and B = :B and C = :a"},
      {u"select 'a", u":X' from T", u"where A = :A"},
      {u"select /* :X", u"*/ A from T where A = :A"},
      {u"select A -- :X", u"from T where A = :A"},
      {u"create", u"trigger TR for T", u"as begin new.A = :x; end"},
      {u"execute", u"block as declare x int;", u"begin x = :x; end"},
      {u"create or", u"alter procedure P as", u"begin A = :A; end"},
      {u"create table X (A int)", u"", u"-- :X"},
      {u"select q'{", u":X}' from T where A = :A"},
      {u"select A from T where A = :", u"B"},
      {u"select ARR[1:", u"2] from T"},
      {u"select * from T where A = :\"my", u"param\" and B = :B"},
      {u"", u"select :A from T"},
      {u"-- only a comment", u"select :A from RDB$DATABASE", u"where 1 = :B"},
      {u"select ?", u", :A from T", u"where B = ?"},
      {u"select 1 from T where X = 'it''s'", u"and Y = :Y -", u"- :Z", u"and W = :W /", u"* :V */"},
  };
  // Records that ResumeSqlParams accepted at least one line, so the incremental path is exercised
  // and not only full rescans.
  bool resumed = false;
  for (const std::vector<String>& lines : statements) {
    String text;
    // Starts from the scan of the empty text.
    fw::TSqlParamScan scan = fw::ScanSqlParams(text);
    for (const String& line : lines) {
      // Lines are joined with "\r\n", the line end the query's Text shows.
      const String tail = line + u"\r\n";
      // An accepted tail extends scan in place; a declined one makes the whole text so far be
      // rescanned. Either way the result must match the full scan.
      if (fw::ResumeSqlParams(scan, tail)) resumed = true;
      else scan = fw::ScanSqlParams(text + tail);
      text += tail;
      SCOPED_TRACE(StringToUtf8(text));
      const fw::TSqlParamScan whole = fw::ScanSqlParams(text);
      EXPECT_EQ(StringToUtf8(scan.Sql), StringToUtf8(whole.Sql));
      EXPECT_EQ(scan.Markers, whole.Markers);
      EXPECT_EQ(scan.Unscanned, whole.Unscanned);
    }
  }
  EXPECT_TRUE(resumed);
}

TEST(SqlParamScan, QueryParamsFollowTheTextAndKeepValues) {
  // A query without a connection; its parameter list is kept from the SQL text alone.
  auto* q = new TSQLQuery(nullptr);
  q->SQL()->Add(u"select * from T where A = :A and B = :B");
  q->SQL()->Add(u"and C = :a");  // the same parameter (letter case ignored)
  // Names match case-insensitively, so :a adds no parameter and the first spelling "A" is kept.
  ASSERT_EQ(q->ParamCount(), 2);
  EXPECT_EQ(q->Params()->Items(0)->Name(), u"A");
  EXPECT_EQ(q->Params()->Items(1)->Name(), u"B");
  q->ParamByName(u"b")->SetAsString(u"kept");
  EXPECT_EQ(q->ParamByName(u"B")->Index(), 1);
  // An unknown name throws EDatabaseError.
  EXPECT_THROW(q->ParamByName(u"NOPE"), EDatabaseError);

  // Looked up again after the list changed (B moves to the front).
  q->SQL()->SetText(u"select * from T where B = :B and D = :D");
  ASSERT_EQ(q->ParamCount(), 2);
  // B keeps its value by name across the rebuilt list, D is new and unbound, and Text shows the
  // statement with "?" markers and the line end.
  EXPECT_EQ(q->ParamByName(u"B")->Index(), 0);
  EXPECT_EQ(q->ParamByName(u"B")->AsString(), u"kept");
  EXPECT_FALSE(q->ParamByName(u"D")->Bound());
  EXPECT_EQ(StringToUtf8(q->Text()), "select * from T where B = ? and D = ?\r\n");

  // With ParamCheck off, Text is the SQL as written.
  q->SetParamCheck(false);
  EXPECT_EQ(q->Text(), q->SQL()->Text());
  q->Free();
}

// Suite tables: P for bound values and CNT for positional markers.
template <class Mode>
class SqlParams : public SqlTest<Mode> {
 public:
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    SqlTest<Mode>::PrepareSuite(
        u"create table P (ID integer not null primary key, S varchar(200), U varchar(200), "
        u"  N integer, D date, M blob sub_type text);"
        u"create table CNT (N integer);");
  }
};
TYPED_TEST_SUITE(SqlParams, BothModes, ModeNames);

TYPED_TEST(SqlParams, BoundValuesAreStoredExactly) {
  // :S appears twice but counts once, so there are three parameters and both markers take S's
  // value.
  TSQLQuery* ins = this->Query(u"insert into P (ID, S, U, N) values (:ID, :S, :S, :N)");
  ASSERT_EQ(ins->ParamCount(), 3);
  struct Case {
    Integer id;
    String text;
  } cases[] = {
      {1, u"O'Brien'); delete from P; --"},
      {2, u"客戶資料 \u00e9 😀 end"},
      {3, u"'"},
      {4, u""},
      {5, u"café ÿ"},  // every character below 0x100
  };
  // The texts cover a quote-and-comment form stored literally, CJK with a character outside the
  // basic plane, a lone quote, the empty string and characters below 0x100.
  for (const Case& c : cases) {
    ins->ParamByName(u"ID")->SetAsInteger(c.id);
    ins->ParamByName(u"S")->SetAsString(c.text);  // an ANSI-typed parameter still carries every character
    ins->ParamByName(u"N")->SetValue(Variant(c.id * 10));
    EXPECT_EQ(ins->ExecSQL(), 1);
  }
  // "P where ID < 100" completes OutsideCount's "select count(*) from" into a filtered count: five
  // rows.
  EXPECT_EQ(this->OutsideCount(u"P where ID < 100"), 5);

  TSQLQuery* sel = this->Query(u"select S, U, N from P where ID = :ID");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    sel->Close();
    sel->ParamByName(u"ID")->SetAsInteger(c.id);
    sel->Open();
    ASSERT_EQ(sel->RecordCount(), 1);
    EXPECT_FALSE(sel->FieldByName(u"S")->IsNull());  // "" is an empty string, not NULL
    EXPECT_EQ(sel->FieldByName(u"S")->AsString(), c.text);
    EXPECT_EQ(sel->FieldByName(u"U")->AsString(), c.text);
    EXPECT_EQ(sel->FieldByName(u"N")->AsInteger(), c.id * 10);
  }

  // A cleared parameter binds NULL; a text parameter compares as text.
  ins->ParamByName(u"ID")->SetAsInteger(6);
  // Clear makes S NULL; N given as the text "42" is stored as the integer 42.
  ins->ParamByName(u"S")->Clear();
  ins->ParamByName(u"N")->SetAsString(u"42");
  ins->ExecSQL();
  EXPECT_TRUE(this->Outside(u"select S from P where ID = 6").IsNull());
  EXPECT_EQ(this->Outside(u"select N from P where ID = 6").AsInt64(), 42);
}

TYPED_TEST(SqlParams, MissingValuesAndUnscannedProcedureText) {
  // Only ID gets a value before Open.
  TSQLQuery* q = this->Query(u"select count(*) from P where ID = :ID and S = :S", u"SQLQuery1");
  q->ParamByName(u"ID")->SetAsInteger(1);
  try {
    q->Open();
    FAIL() << "opened with a parameter that has no value";
  } catch (const EDatabaseError& e) {
    // The error names the parameter without a value.
    EXPECT_EQ(e.Message, u"SQLQuery1: No value for parameter 'S'");
  }
  // The failed Open leaves no transaction open on the connection.
  EXPECT_FALSE(this->Conn()->InTransaction());
  q->ParamByName(u"S")->SetAsString(u"none");
  q->Open();
  EXPECT_EQ(q->Fields()->Fields(0)->AsInteger(), 0);

  // PSQL keeps its ":N" (a variable) because the text is sent as written.
  TSQLQuery* ddl = this->Query(
      u"create or alter procedure COUNT_S (S varchar(10)) returns (N integer) as "
      u"begin select count(*) from P where S = :S into :N; suspend; end");
  // The procedure body is PSQL, so the text is unscanned: no parameters, and :S and :N reach the
  // server as the procedure's variables.
  EXPECT_EQ(ddl->ParamCount(), 0);
  ddl->ExecSQL();
  this->Db().RunScript(u"insert into P (ID, S) values (100, 'needle');");
  // A plain select, so its :S becomes a marker; the selectable procedure counts the one 'needle'
  // row.
  TSQLQuery* call = this->Query(u"select N from COUNT_S(:S)");
  call->ParamByName(u"S")->SetAsString(u"needle");
  call->Open();
  EXPECT_EQ(call->Fields()->Fields(0)->AsInteger(), 1);
}

TYPED_TEST(SqlParams, PositionalMarkersAndParamCheckOff) {
  TSQLQuery* q = this->Query();
  // ParamCheck is off before the text is set, so "?" creates no parameter; the one made by hand
  // binds to it by position.
  q->SetParamCheck(false);
  q->SQL()->SetText(u"insert into CNT (N) values (?)");
  EXPECT_EQ(q->ParamCount(), 0);
  q->Params()->CreateParam(TFieldType::ftInteger, u"first", TParamType::ptInput)->SetAsInteger(7);
  EXPECT_EQ(q->ExecSQL(), 1);

  // The connection's own statements bind "?" in order too.
  auto* params = new TParams(nullptr);
  params->CreateParam(TFieldType::ftInteger, u"new", TParamType::ptInput)->SetAsInteger(8);
  params->CreateParam(TFieldType::ftInteger, u"old", TParamType::ptInput)->SetAsInteger(7);
  // Execute binds "?" in list order, 8 to the first marker and 7 to the second, so the row holding
  // 7 becomes 8.
  EXPECT_EQ(this->Conn()->Execute(u"update CNT set N = ? where N = ?", params), 1);
  EXPECT_EQ(this->OutsideCount(u"CNT where N = 8"), 1);
  // Two parameters for a single marker throw EDatabaseError, and no transaction is left open
  // afterwards.
  EXPECT_THROW(this->Conn()->Execute(u"update CNT set N = ?", params), EDatabaseError);
  EXPECT_FALSE(this->Conn()->InTransaction());
  params->Free();
}

}  // namespace
