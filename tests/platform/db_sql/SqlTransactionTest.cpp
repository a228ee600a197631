// Transactions: every statement commits by itself outside an explicit
// transaction (and a failure leaves nothing open); inside one, work is
// visible to others only after Commit; the lock-wait and isolation
// parameters of the connection.
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/db/DB.h"

namespace {

template <class Mode>
class SqlTransactions : public SqlTest<Mode> {
 public:
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    SqlTest<Mode>::PrepareSuite(u"create table T (ID integer not null primary key, S varchar(10));");
  }

 protected:
  void TearDown() override {
    SqlTest<Mode>::TearDown();
    this->Db().RunScript(u"delete from T;");
  }
  // Transactions of this test's connection that the server knows of,
  // counting the one that asks.
  Int64 OpenTransactions() {
    TSQLQuery* q = this->Query(
        u"select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = current_connection");
    q->Open();
    const Int64 n = q->Fields()->Fields(0)->AsLargeInt();
    q->Free();
    return n;
  }
};
TYPED_TEST_SUITE(SqlTransactions, BothModes, ModeNames);

TYPED_TEST(SqlTransactions, EachStatementCommitsOrRollsBackByItself) {
  TSQLQuery* q = this->Query(u"insert into T values (:ID, :S)");
  q->ParamByName(u"ID")->SetAsInteger(1);
  q->ParamByName(u"S")->SetAsString(u"one");
  q->ExecSQL();
  EXPECT_EQ(this->OutsideCount(u"T"), 1) << "committed when it ran";
  EXPECT_FALSE(this->Conn()->InTransaction());

  // Failures of every kind: a key violation, a statement the server cannot
  // prepare, a failing DDL statement, and an Open of a bad query.
  const char16_t* failing[] = {u"insert into T values (1, 'dup')", u"insert into NO_SUCH values (1)",
                               u"alter table T add S integer", u"select nothing from T"};
  for (const char16_t* sql : failing) {
    SCOPED_TRACE(StringToUtf8(sql));
    TSQLQuery* f = this->Query(sql);
    try {
      if (String(sql).starts_with(u"select")) f->Open();
      else f->ExecSQL();
      ADD_FAILURE() << "no error";
    } catch (const TDBXError& e) {
      EXPECT_FALSE(e.Message.empty());
      EXPECT_NE(e.SQLCode, 0);
      EXPECT_NE(e.ErrorCode, 0);
    }
    EXPECT_FALSE(this->Conn()->InTransaction());
    EXPECT_EQ(this->OpenTransactions(), 1) << "a failed statement left a transaction open";
    EXPECT_TRUE(this->Conn()->Connected());
  }
  // DDL commits by itself too, and the connection goes on working.
  TSQLQuery* ddl = this->Query(u"alter table T add N integer");
  ddl->ExecSQL();
  q->SQL()->SetText(u"update T set N = 5");
  EXPECT_EQ(q->ExecSQL(), 1);
  EXPECT_EQ(this->Outside(u"select N from T").AsInt64(), 5);
  ddl->SQL()->SetText(u"alter table T drop N");
  ddl->ExecSQL();
}

TYPED_TEST(SqlTransactions, ExplicitTransactionHoldsWorkUntilCommit) {
  TSQLConnection* c = this->Conn();
  c->StartTransaction();  // connects
  EXPECT_TRUE(c->InTransaction());
  EXPECT_THROW(c->StartTransaction(), EDatabaseError);

  TSQLQuery* q = this->Query(u"insert into T values (:ID, 'x')");
  for (Integer id = 1; id <= 3; ++id) {
    q->ParamByName(u"ID")->SetAsInteger(id);
    q->ExecSQL();
  }
  // A failing statement inside leaves the transaction and its work alone.
  q->ParamByName(u"ID")->SetAsInteger(2);
  EXPECT_THROW(q->ExecSQL(), TDBXError);
  EXPECT_TRUE(c->InTransaction());
  TSQLQuery* sel = this->Query(u"select count(*) from T");
  sel->Open();
  EXPECT_EQ(sel->Fields()->Fields(0)->AsInteger(), 3) << "reads see the transaction's own work";
  EXPECT_EQ(this->OutsideCount(u"T"), 0);

  c->Rollback();
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(this->OutsideCount(u"T"), 0);
  EXPECT_THROW(c->Commit(), EDatabaseError);

  TTransactionDesc desc;
  desc.IsolationLevel = TTransIsolationLevel::xilREPEATABLEREAD;
  c->StartTransaction(desc);
  q->ParamByName(u"ID")->SetAsInteger(7);
  q->ExecSQL();
  sel->SQL()->SetText(u"select rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') from rdb$database");
  sel->Open();
  EXPECT_EQ(sel->Fields()->Fields(0)->AsString(), u"SNAPSHOT");
  c->Commit(desc);
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(this->OutsideCount(u"T"), 1);

  // Closing the connection rolls back what is still open.
  c->StartTransaction();
  q->ParamByName(u"ID")->SetAsInteger(8);
  q->ExecSQL();
  c->Close();
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(this->OutsideCount(u"T"), 1);
}

TYPED_TEST(SqlTransactions, CommitRetainKeepsOneContext) {
  TSQLConnection* c = this->Conn();
  c->Params()->SetValues(u"commitretain", u"True");
  TSQLQuery* q = this->Query(u"insert into T values (:ID, 'r')");
  for (Integer id = 1; id <= 2; ++id) {
    q->ParamByName(u"ID")->SetAsInteger(id);
    q->ExecSQL();
    EXPECT_EQ(this->OutsideCount(u"T"), id) << "committed (retaining) when it ran";
  }
  EXPECT_FALSE(c->InTransaction());
  c->StartTransaction();
  q->ParamByName(u"ID")->SetAsInteger(3);
  q->ExecSQL();
  EXPECT_EQ(this->OutsideCount(u"T"), 2);
  c->Commit();
  EXPECT_EQ(this->OutsideCount(u"T"), 3);
  // A failure rolls back and ends the kept context.
  q->ParamByName(u"ID")->SetAsInteger(3);
  EXPECT_THROW(q->ExecSQL(), TDBXError);
  EXPECT_EQ(this->OpenTransactions(), 1);
}

// With waitonlocks=False, a row another client has changed and not yet
// committed makes an update fail at once instead of blocking (a wait here
// would never end: the other transaction is held by this very thread).
TYPED_TEST(SqlTransactions, NoWaitUpdateOfALockedRowFailsAtOnce) {
  this->Db().RunScript(u"insert into T values (1, 'a');");
  auto* other = new TSQLConnection(this->Owner());
  other->SetLoginPrompt(false);
  fbtest::SetLoginParams(other->Params(), this->Db().Database());
  other->StartTransaction();
  ASSERT_EQ(other->ExecuteDirect(u"update T set S = 'other' where ID = 1"), 1);

  TSQLConnection* c = this->Conn();
  c->Params()->SetValues(u"waitonlocks", u"False");
  TSQLQuery* q = this->Query(u"update T set S = 'mine' where ID = 1");
  try {
    q->ExecSQL();
    ADD_FAILURE() << "the update of a locked row went through";
  } catch (const TDBXError& e) {
    // The server reports a row held by another transaction as an update
    // conflict (not as the wait that would come with waitonlocks=True).
    EXPECT_NE(e.Message.find(u"update conflicts with concurrent update"), String::npos) << StringToUtf8(e.Message);
    EXPECT_NE(e.ErrorCode, 0);
  }
  EXPECT_FALSE(c->InTransaction());
  // The same inside an explicit transaction, which the failure leaves open.
  c->StartTransaction();
  EXPECT_THROW(q->ExecSQL(), TDBXError);
  EXPECT_TRUE(c->InTransaction());
  c->Rollback();

  other->Commit();
  EXPECT_EQ(q->ExecSQL(), 1) << "the row is free once the other client commits";
  EXPECT_EQ(this->Outside(u"select S from T where ID = 1").AsText(), u"mine");
}

// With isolationlevel=RepeatableRead an explicit transaction reads the
// database as it was when it started; rows others commit later show only in
// a transaction started after them.
TYPED_TEST(SqlTransactions, RepeatableReadTransactionKeepsItsSnapshot) {
  this->Db().RunScript(u"insert into T values (1, 'a');");
  TSQLConnection* c = this->Conn();
  c->Params()->SetValues(u"isolationlevel", u"RepeatableRead");
  TSQLQuery* count = this->Query(u"select count(*) from T");
  auto rows = [count] {
    count->Open();
    const Integer n = count->Fields()->Fields(0)->AsInteger();
    count->Close();
    return n;
  };
  c->StartTransaction();
  this->Db().RunScript(u"insert into T values (2, 'b');");
  EXPECT_EQ(rows(), 1) << "a row committed after the start is seen";
  this->Db().RunScript(u"insert into T values (3, 'c');");
  EXPECT_EQ(rows(), 1);
  c->Commit();

  c->StartTransaction();
  EXPECT_EQ(rows(), 3);
  c->Commit();
}

TYPED_TEST(SqlTransactions, ProviderSideCalls) {
  this->Db().RunScript(u"insert into T values (1, 'a'); insert into T values (2, 'b');");
  TSQLDataSet* ds = new TSQLDataSet(this->Owner());
  ds->SetSQLConnection(this->Conn());
  ds->SetCommandText(u"select S as LABEL, ID from T order by ID");
  ds->Open();
  EXPECT_EQ(ds->PSGetTableName(), u"T");
  EXPECT_EQ(ds->FieldOrigin(u"LABEL").Relation, u"T");
  EXPECT_EQ(ds->FieldOrigin(u"LABEL").Column, u"S");
  EXPECT_EQ(ds->PSGetKeyFields(), u"ID");

  // Updates resolved in one transaction: all or nothing.
  auto* params = new TParams(nullptr);
  params->CreateParam(TFieldType::ftWideString, u"S", TParamType::ptInput)->SetAsString(u"z");
  params->CreateParam(TFieldType::ftInteger, u"ID", TParamType::ptInput)->SetAsInteger(1);
  ds->PSStartTransaction();
  EXPECT_TRUE(ds->PSInTransaction());
  EXPECT_EQ(ds->PSExecuteStatement(u"update T set S = ? where ID = ?", params), 1);
  ds->PSEndTransaction(false);
  EXPECT_EQ(this->Outside(u"select S from T where ID = 1").AsText(), u"a");
  ds->PSStartTransaction();
  EXPECT_EQ(ds->PSExecuteStatement(u"update T set S = ? where ID = ?", params), 1);
  ds->PSEndTransaction(true);
  EXPECT_EQ(this->Outside(u"select S from T where ID = 1").AsText(), u"z");
  params->Free();

  ds->Close();
  ds->SetCommandText(u"select a.S, b.S from T a join T b on b.ID = a.ID");
  ds->Open();
  EXPECT_EQ(ds->FieldDefs()->Items(1)->Name(), u"S_1");
  EXPECT_EQ(ds->PSGetTableName(), u"T");
  ds->Close();
  ds->SetCommandText(u"select S, 1 as ONE, (select count(*) from rdb$database) as C from T");
  ds->Open();
  EXPECT_EQ(ds->FieldOrigin(u"ONE").Relation, u"");
  ds->Close();
  ds->SetCommandText(u"select t.S, r.RDB$RELATION_ID from T t cross join rdb$database r");
  ds->Open();
  EXPECT_EQ(ds->PSGetTableName(), u"");
}

}  // namespace
