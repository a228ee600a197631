// Statement kinds, RETURNING, transactions (auto-commit style and explicit),
// DDL after probing the system tables, and errors.
#include <gtest/gtest.h>

#include "tests/support/FbModes.h"
#include "platform/db/fb/FbClient.h"

using fb::StatementType;
using fb::Value;

namespace {

// The suite's tests share the CUST table that the suite prepares once, so each test rolls back or
// deletes the rows it adds.
template <class Mode>
class FbStatements : public fbtest::DatabaseTest<Mode::value> {
 public:
  static void SetUpTestSuite() {
    fbtest::DatabaseTest<Mode::value>::SetUpTestSuite();
    // SET TERM keeps the procedure body's semicolons inside one statement. ADD_CUST adds 1000 to
    // the generator value, which keeps its IDs clear of the small literal IDs the tests use.
    fbtest::DatabaseTest<Mode::value>::PrepareSuite(
        u"create table CUST (ID integer not null primary key, NAME varchar(30));"
        u"create generator GEN_CUST;"
        u"set term ^ ;"
        u"create procedure ADD_CUST (NAME varchar(30)) returns (NEW_ID integer) as "
        u"begin NEW_ID = gen_id(GEN_CUST, 1) + 1000; insert into CUST values (:NEW_ID, :NAME); end ^"
        u"set term ; ^");
  }

 protected:
  // Runs in its own transaction and commits it at once, so it counts only rows committed before it
  // starts; the default condition counts every row.
  static Int64 Count(fb::Attachment& att, const String& where = u"1 = 1") {
    fb::Transaction tr = att.StartTransaction();
    const fb::ResultSet rs = att.Execute(tr, u"select count(*) from CUST where " + where);
    tr.Commit();
    return rs.Rows[0][0].AsInt64();
  }
};

TYPED_TEST_SUITE(FbStatements, BothModes, ModeNames);

TYPED_TEST(FbStatements, TypesRowsAndReturning) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  struct Case {
    const char16_t* sql;
    StatementType type;
  } cases[] = {
      {u"select * from CUST", StatementType::Select},
      {u"select * from CUST for update", StatementType::SelectForUpdate},
      {u"insert into CUST values (1, 'a')", StatementType::Insert},
      {u"update CUST set NAME = 'b'", StatementType::Update},
      {u"delete from CUST", StatementType::Delete},
      {u"create table X (A integer)", StatementType::DDL},
      {u"execute procedure ADD_CUST('x')", StatementType::ExecProcedure},
      {u"insert into CUST values (2, 'r') returning ID", StatementType::ExecProcedure},
      {u"set generator GEN_CUST to 5", StatementType::SetGenerator},
  };
  for (const Case& c : cases) {
    // Constructing a Statement only prepares it. None of these cases runs, as the three rows with
    // ID 7 first counted below show. An INSERT with RETURNING is reported as ExecProcedure.
    fb::Statement st(*att, tr, c.sql);
    EXPECT_EQ(st.Type(), c.type) << StringToUtf8(c.sql);
  }

  // RETURNING yields one row with three columns; the computed column takes the alias TWICE, and 7
  // * 2 gives 14.
  fb::ResultSet rs = att->Execute(tr, u"insert into CUST values (?, ?) returning ID, NAME, ID * 2 as TWICE",
                                  {Value::Int(7), Value::Text(u"王小明")});
  ASSERT_EQ(rs.Rows.size(), 1u);
  ASSERT_EQ(rs.Columns.size(), 3u);
  EXPECT_EQ(rs.Columns[2].Alias, u"TWICE");
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"王小明");
  EXPECT_EQ(rs.Rows[0][2].AsInt64(), 14);

  rs = att->Execute(tr, u"execute procedure ADD_CUST(?)", {Value::Text(u"陳")});
  ASSERT_EQ(rs.Rows.size(), 1u);
  const Int64 newId = rs.Rows[0][0].AsInt64();
  EXPECT_GT(newId, 1000);

  rs = att->Execute(tr, u"insert into CUST values (8, 'b')");
  // A plain insert reports one affected row and returns no rows.
  EXPECT_EQ(rs.RowsAffected, 1);
  EXPECT_TRUE(rs.Rows.empty());
  rs = att->Execute(tr, u"update CUST set NAME = NAME || '!' where ID in (7, 8, ?)", {Value::Int(newId)});
  // IDs 7 and 8 and the procedure's new ID each match once, which gives three rows.
  EXPECT_EQ(rs.RowsAffected, 3);
  rs = att->Execute(tr, u"delete from CUST where ID = -1");
  EXPECT_EQ(rs.RowsAffected, 0);

  rs = att->Execute(tr, u"select ID, NAME from CUST order by ID");
  // Ordered by ID, the rows are 7, 8 and newId above 1000, so the procedure's row comes last; both
  // checked names carry the '!' added by the update.
  ASSERT_EQ(rs.Rows.size(), 3u);
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"王小明!");
  EXPECT_EQ(rs.Rows[2][1].AsText(), u"陳!");
  EXPECT_TRUE(att->Execute(tr, u"select * from CUST where ID < 0").Rows.empty());
  // Rollback undoes every change, so CUST is left as the other tests expect it.
  tr.Rollback();
}

TYPED_TEST(FbStatements, PreparedStatementRunsManyTimes) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::Statement ins(*att, tr, u"insert into CUST (ID, NAME) values (?, ?)");
  ASSERT_EQ(ins.Parameters().size(), 2u);
  // The second marker takes its length of 30 characters from NAME varchar(30).
  EXPECT_EQ(ins.Parameters()[1].CharLength, 30);
  // Odd i binds text and even i binds a null Value, which gives 50 rows of which 25 have a NAME.
  for (int i = 0; i < 50; ++i) ins.Execute(tr, {Value::Int(100 + i), i % 2 ? Value::Text(u"單") : Value()});
  EXPECT_THROW(ins.Execute(tr, {Value::Int(1)}), fb::Error);  // one value for two markers
  ins.Free();
  EXPECT_FALSE(ins.Prepared());
  // A freed statement is no longer prepared, and executing it throws even with a full parameter
  // list.
  EXPECT_THROW(ins.Execute(tr, {Value::Int(1), Value()}), fb::Error);
  const fb::ResultSet rs = att->Execute(tr, u"select count(*), count(NAME) from CUST where ID >= 100");
  EXPECT_EQ(rs.Rows[0][0].AsInt64(), 50);
  EXPECT_EQ(rs.Rows[0][1].AsInt64(), 25);
  tr.Rollback();
}

TYPED_TEST(FbStatements, AutoCommitStyleIsVisibleAtOnceExplicitOnlyAfterCommit) {
  auto writer = this->Db().Attach();
  auto reader = this->Db().Attach();
  // The baseline counts only committed rows, as seen by the second attachment.
  const Int64 before = this->Count(*reader);

  // One transaction per statement, committed straight away.
  for (int id : {201, 202}) {
    fb::Transaction tr = writer->StartTransaction();
    writer->Execute(tr, u"insert into CUST values (?, 'auto')", {Value::Int(id)});
    tr.Commit();
    EXPECT_FALSE(tr.Active());
    // Each insert committed on its own is visible to the other attachment at once.
    EXPECT_EQ(this->Count(*reader, u"ID = " + Utf8ToString(std::to_string(id))), 1);
  }

  // One explicit transaction around several statements.
  fb::Transaction tr = writer->StartTransaction();
  writer->Execute(tr, u"insert into CUST values (203, 'explicit')");
  writer->Execute(tr, u"insert into CUST values (204, 'explicit')");
  // Inserts 203 and 204 are still uncommitted and stay invisible, so before + 2 counts only 201
  // and 202.
  EXPECT_EQ(this->Count(*reader), before + 2);
  // CommitRetaining publishes 203 and 204 but keeps the same transaction active for more
  // statements.
  tr.CommitRetaining();
  EXPECT_TRUE(tr.Active());
  EXPECT_EQ(this->Count(*reader), before + 4);
  writer->Execute(tr, u"insert into CUST values (205, 'explicit')");
  // Rollback discards only 205, inserted after the retaining commit, and ends the transaction.
  tr.Rollback();
  EXPECT_EQ(this->Count(*reader), before + 4);
  EXPECT_THROW(tr.Commit(), fb::Error);  // no longer active

  // A transaction still open when its attachment detaches is rolled back.
  fb::Transaction open = writer->StartTransaction();
  writer->Execute(open, u"insert into CUST values (206, 'lost')");
  // Detaching rolls back the transaction still open on it, so ID 206 never becomes visible.
  writer->Detach();
  EXPECT_FALSE(open.Active());
  EXPECT_EQ(this->Count(*reader, u"ID = 206"), 0);

  fb::Transaction clean = reader->StartTransaction();
  // Removes IDs 201 to 206 so the shared table is back to its earlier rows.
  reader->Execute(clean, u"delete from CUST where ID between 201 and 206");
  clean.Commit();
}

TYPED_TEST(FbStatements, DdlAfterProbingTheSystemTables) {
  auto att = this->Db().Attach();
  const String probe =
      u"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'CUST' and RDB$FIELD_NAME = ?";
  // True when RDB$RELATION_FIELDS lists the named column for CUST; the column name is bound as a
  // parameter.
  auto hasColumn = [&](fb::Transaction& tr, const char16_t* name) {
    return att->Execute(tr, probe, {Value::Text(name)}).Rows[0][0].AsInt64() == 1;
  };

  // Auto-commit style: probe, then alter, each committed.
  fb::Transaction tr = att->StartTransaction();
  ASSERT_FALSE(hasColumn(tr, u"PHONE"));
  // The probe's transaction also reads the table's rows, which the second block repeats before its
  // ALTER.
  att->Execute(tr, u"select * from CUST");  // the table's data, too
  tr.Commit();
  tr = att->StartTransaction();
  // The ALTER runs in a new transaction after the probing one has committed.
  att->Execute(tr, u"alter table CUST add PHONE varchar(20)");
  tr.Commit();

  // Probe and alter in one transaction.
  tr = att->StartTransaction();
  ASSERT_TRUE(hasColumn(tr, u"PHONE"));
  ASSERT_FALSE(hasColumn(tr, u"MEMO"));
  att->Execute(tr, u"select ID, PHONE from CUST");
  // DDL in the same transaction that has just probed the system tables and read the table must
  // succeed.
  att->Execute(tr, u"alter table CUST add MEMO blob sub_type text");
  tr.Commit();

  tr = att->StartTransaction();
  // Both new columns accept values. The row is rolled back and the columns are dropped, so the
  // other tests see CUST as prepared.
  att->Execute(tr, u"insert into CUST (ID, PHONE, MEMO) values (301, '02-1234', '備忘')");
  const fb::ResultSet rs = att->Execute(tr, u"select PHONE, MEMO from CUST where ID = 301");
  EXPECT_EQ(rs.Rows[0][0].AsText(), u"02-1234");
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"備忘");
  tr.Rollback();
  tr = att->StartTransaction();
  att->Execute(tr, u"alter table CUST drop MEMO");
  att->Execute(tr, u"alter table CUST drop PHONE");
  tr.Commit();
}

TYPED_TEST(FbStatements, ServerErrorsCarryTextAndCodesAndLeaveTheAttachmentUsable) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  // Row 401 is inserted first so that the duplicate-key case has a row to clash with.
  att->Execute(tr, u"insert into CUST values (401, 'x')");
  struct Case {
    const char16_t* sql;
    const char* text;
    Integer sqlCode;
    Integer gdsCode;
  } cases[] = {
      {u"selec 1 from rdb$database", "Token unknown", -104, 335544569},
      {u"select NOPE from CUST", "Column unknown", -206, 335544569},
      {u"select * from NO_SUCH_TABLE", "Table unknown", -204, 335544569},
      {u"insert into CUST values (401, 'again')", "violation of PRIMARY or UNIQUE KEY constraint", -803, 335544665},
      {u"insert into CUST values (null, 'x')", "validation error for column \"CUST\".\"ID\"", -625, 335544347},
      {u"select 1 / 0 from rdb$database", "Integer divide by zero", -802, 335544321},
  };
  // After every case has failed, the same transaction still sees row 401, so a failed statement
  // neither ends the transaction nor undoes earlier work.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.sql));
    try {
      att->Execute(tr, c.sql);
      ADD_FAILURE() << "no error";
    } catch (const fb::Error& e) {
      // The text is checked through what(), so the server's message must reach the exception text.
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
      EXPECT_EQ(e.SqlCode, c.sqlCode);
      EXPECT_EQ(e.GdsCode, c.gdsCode);
      // Every error carries a five-character SQLSTATE.
      EXPECT_EQ(e.SqlState.size(), 5u);
    }
  }
  // The transaction and attachment go on.
  EXPECT_EQ(att->Execute(tr, u"select count(*) from CUST where ID = 401").Rows[0][0].AsInt64(), 1);
  tr.Rollback();
}

TYPED_TEST(FbStatements, NoWaitLockConflict) {
  auto a = this->Db().Attach();
  auto b = this->Db().Attach();
  fb::Transaction setup = a->StartTransaction();
  a->Execute(setup, u"insert into CUST values (501, 'x')");
  setup.Commit();

  fb::Transaction ta = a->StartTransaction();
  // ta now holds an uncommitted update on row 501.
  a->Execute(ta, u"update CUST set NAME = 'a' where ID = 501");
  fb::TransactionOptions noWait;
  noWait.Wait = false;
  // With Wait false, tb's update of the same row fails at once instead of waiting for ta to end.
  fb::Transaction tb = b->StartTransaction(noWait);
  try {
    b->Execute(tb, u"update CUST set NAME = 'b' where ID = 501");
    FAIL() << "no conflict";
  } catch (const fb::Error& e) {
    EXPECT_NE(std::string(e.what()).find("update conflicts with concurrent update"), std::string::npos) << e.what();
    EXPECT_EQ(e.GdsCode, 335544336);  // deadlock: reported at once, without waiting
  }
  // tb is rolled back before ta commits, so row 501 ends with NAME 'a'.
  tb.Rollback();
  ta.Commit();

  // A snapshot does not see what others committed after it started.
  fb::TransactionOptions snap;
  snap.Isolation = fb::Isolation::Snapshot;
  // The snapshot reads 'a' at its start and still reads 'a' after another attachment commits 'c'.
  fb::Transaction ts = b->StartTransaction(snap);
  EXPECT_EQ(b->Execute(ts, u"select NAME from CUST where ID = 501").Rows[0][0].AsText(), u"a");
  fb::Transaction tc = a->StartTransaction();
  a->Execute(tc, u"update CUST set NAME = 'c' where ID = 501");
  tc.Commit();
  EXPECT_EQ(b->Execute(ts, u"select NAME from CUST where ID = 501").Rows[0][0].AsText(), u"a");
  ts.Commit();
  fb::Transaction cleanup = a->StartTransaction();
  // Deleting 501 restores the shared table.
  a->Execute(cleanup, u"delete from CUST where ID = 501");
  cleanup.Commit();
}

TYPED_TEST(FbStatements, HandlesOutlivingTheirAttachmentFailCleanly) {
  auto att = this->Db().Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::Statement st(*att, tr, u"select ID from CUST");
  fb::Transaction other = att->StartTransaction();
  // Detaching invalidates what depends on the attachment: the statement is no longer prepared, the
  // transaction is no longer active, and no new transaction can start.
  att->Detach();
  EXPECT_FALSE(st.Prepared());
  EXPECT_FALSE(tr.Active());
  EXPECT_THROW(st.Execute(tr), fb::Error);
  EXPECT_THROW(tr.Commit(), fb::Error);
  EXPECT_THROW(att->StartTransaction(), fb::Error);
  // A transaction of one attachment cannot run another's statements.
  auto a = this->Db().Attach();
  auto b = this->Db().Attach();
  fb::Transaction tb = b->StartTransaction();
  // tb belongs to attachment b, so a must refuse to run a statement in it.
  EXPECT_THROW(a->Execute(tb, u"select 1 from rdb$database"), fb::Error);
}

}  // namespace
