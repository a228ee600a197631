// Connecting: the parameter list, login, the first Open connecting with
// AfterConnect inside it, failures on the way, and the components' type
// information.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SqlFixture.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"

namespace {

// Each test runs once per access mode (remote server and embedded engine), through the BothModes
// list.
template <class Mode>
class SqlConnect : public SqlTest<Mode> {
 public:
  // The suite's database is prepared once. PARAM_DEFINE gets two rows, whose ids sort with
  // 'corp_email' first, and LOG starts empty. Tests that write to LOG delete from it before they
  // end.
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    SqlTest<Mode>::PrepareSuite(
        u"create table PARAM_DEFINE (PARAM_ID varchar(30) not null primary key, PARAM_VALUE varchar(100));"
        u"insert into PARAM_DEFINE values ('corp_email', 'a@b.c');"
        u"insert into PARAM_DEFINE values ('price_dot', '2');"
        u"create table LOG (N integer);");
  }

 protected:
  // Counts connection events in order.
  struct Recorder : TComponent {
    // Records the order of connection events and can run extra work inside AfterConnect, after
    // that event has been logged.
    explicit Recorder(TComponent* owner) : TComponent(owner) {}
    std::vector<String> events;
    std::function<void()> onAfterConnect;
    void BeforeConnect(TObject*) { events.push_back(u"BeforeConnect"); }
    void AfterConnect(TObject*) {
      events.push_back(u"AfterConnect");
      if (onAfterConnect) onAfterConnect();
    }
    void AfterOpen(TDataSet*) { events.push_back(u"AfterOpen"); }
    // This handler logs the user name it was offered, then puts the fixture's real credentials
    // into the list it was given.
    void Login(TSQLConnection*, TStrings* params) {
      events.push_back(u"Login " + params->Values(u"user_name"));
      params->SetValues(u"user_name", fbtest::User());
      params->SetValues(u"password", fbtest::Password());
    }
  };
  // The recorder is owned by the fixture's owner, and it hooks only BeforeConnect and
  // AfterConnect. AfterOpen and OnLogin are wired by the tests that need them.
  Recorder* Record() {
    auto* r = new Recorder(this->Owner());
    this->Conn()->BeforeConnect = TNotifyEvent(r, &Recorder::BeforeConnect);
    this->Conn()->AfterConnect = TNotifyEvent(r, &Recorder::AfterConnect);
    return r;
  }
};
TYPED_TEST_SUITE(SqlConnect, BothModes, ModeNames);

TYPED_TEST(SqlConnect, DefaultParameterListReachesTheDatabase) {
  // The tool's parameter list: two design-time lines, then its thirteen
  // defaults in order, the database being data/morvek.fdb under a program
  // folder ("localhost:" + the file through the server).
  fbtest::TempDatabase tool(TypeParam::value, "data/morvek.fdb");
  // Through the server, the database name is prefixed with "localhost:" and then the file's full
  // path.
  if (TypeParam::value == fbtest::Access::Remote) {
    EXPECT_EQ(tool.Database(), Utf8ToString("localhost:" + tool.Folder() + "/data/morvek.fdb"));
  }
  // Two lines plus thirteen defaults give a list of 15. SetValues appends each name, since the
  // list was cleared first.
  TStrings* p = this->Conn()->Params();
  p->Clear();
  p->Add(u"DriverPackageLoader=TDBXDynalinkDriverLoader,DbxCommonDriver140.bpl");
  p->Add(u"VendorLib=fbclient.DLL");
  const String defaults[][2] = {
      {u"drivername", u"FIREBIRD"}, {u"blobsize", u"-1"}, {u"commitretain", u"False"},
      {u"Database", tool.Database()}, {u"localecode", u"0000"}, {u"password", fbtest::Password()},
      {u"rolename", u"RoleName"}, {u"sqldialect", u"3"}, {u"isolationlevel", u"ReadCommitted"},
      {u"user_name", u"sysdba"}, {u"waitonlocks", u"True"}, {u"trim char", u"False"},
      {u"servercharset", u"UTF8"}};
  for (const auto& d : defaults) p->SetValues(d[0], d[1]);
  ASSERT_EQ(p->Count(), 15);

  TSQLQuery* q = this->Query(u"select current_user, rdb$get_context('SYSTEM', 'DB_NAME'), "
                             u"rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') from rdb$database");
  q->Open();  // the role that does not exist is no obstacle
  EXPECT_TRUE(this->Conn()->Connected());
  EXPECT_EQ(q->Fields()->Fields(0)->AsString(), u"SYSDBA");
  // The engine reports the bare file path, without the "localhost:" prefix that the parameter
  // carries.
  EXPECT_EQ(Utf8ToString(tool.Path()), q->Fields()->Fields(1)->AsString());
  EXPECT_EQ(q->Fields()->Fields(2)->AsString(), u"READ COMMITTED");
  // Closing the connection also closes the query that was opened through it.
  this->Conn()->Close();
  EXPECT_FALSE(this->Conn()->Connected());
  EXPECT_FALSE(q->Active());
}

TYPED_TEST(SqlConnect, FailedAttachStaysClosedAndTheNextActionRetries) {
  // The server refuses a wrong password; the embedded engine checks no
  // password, so there the database file is missing instead.
  constexpr bool remote = TypeParam::value == fbtest::Access::Remote;
  const String goodDatabase = this->Db().Database();
  auto* r = this->Record();
  // Only one parameter is spoiled in each mode, so each mode fails for its own reason.
  if (remote) this->Conn()->Params()->SetValues(u"password", u"wrong");
  else this->Conn()->Params()->SetValues(u"Database", goodDatabase + u".missing");
  TSQLQuery* q = this->Query(u"select PARAM_VALUE from PARAM_DEFINE");
  try {
    q->Open();
    FAIL() << "attached";
  } catch (const TDBXError& e) {
    EXPECT_EQ(e.ErrorCode, remote ? 335544472 : 335544344);  // isc_login / isc_io_error
    // The message names the cause: "password" for the server, or the ".missing" file name for the
    // embedded engine.
    EXPECT_NE(e.Message.find(remote ? u"password" : u".missing"), String::npos) << StringToUtf8(e.Message);
  }
  EXPECT_FALSE(this->Conn()->Connected());
  EXPECT_FALSE(q->Active());

  // Both values are restored so that the same retry works in either mode.
  this->Conn()->Params()->SetValues(u"password", fbtest::Password());
  this->Conn()->Params()->SetValues(u"Database", goodDatabase);
  q->Open();
  EXPECT_TRUE(q->Active());
  // The failed attach fired BeforeConnect but not AfterConnect. The retry fires both, so
  // BeforeConnect appears twice and AfterConnect once.
  EXPECT_EQ(r->events, (std::vector<String>{u"BeforeConnect", u"BeforeConnect", u"AfterConnect"}));
}

TYPED_TEST(SqlConnect, ParameterListWithoutDatabase) {
  TStrings* p = this->Conn()->Params();
  // IndexOfName finds the "Database=" line, and Delete removes it before any connection is tried.
  p->Delete(p->IndexOfName(u"Database"));
  try {
    this->Conn()->Open();
    FAIL() << "connected without a database";
  } catch (const TDBXError&) {
    FAIL() << "a missing parameter is not a server error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"SQLConnection1: Connection parameter 'Database' is missing");
  }
  EXPECT_FALSE(this->Conn()->Connected());
}

TYPED_TEST(SqlConnect, LoginHandlerAnswersOnlyWithLoginPrompt) {
  auto* r = this->Record();
  TStrings* p = this->Conn()->Params();
  p->SetValues(u"user_name", u"nobody");
  p->SetValues(u"password", u"wrong");
  this->Conn()->OnLogin = TSQLConnectionLoginEvent(r, &SqlConnect<TypeParam>::Recorder::Login);
  TSQLQuery* q = this->Query(u"select current_user from rdb$database");

  // With LoginPrompt off, the listed "nobody"/"wrong" credentials are used as they stand. The
  // server rejects them, while the embedded engine accepts them and reports the user in upper
  // case.
  this->Conn()->SetLoginPrompt(false);  // the handler is not asked
  if (TypeParam::value == fbtest::Access::Remote) {
    EXPECT_THROW(q->Open(), TDBXError);
  } else {
    q->Open();  // the embedded engine takes any user
    EXPECT_EQ(q->Fields()->Fields(0)->AsString(), u"NOBODY");
    this->Conn()->Close();
  }
  // Neither branch may have called the login handler.
  EXPECT_EQ(std::count(r->events.begin(), r->events.end(), u"Login nobody"), 0);

  // With LoginPrompt on, the handler runs during connecting, just before AfterConnect, and its
  // substituted credentials log in as SYSDBA.
  this->Conn()->SetLoginPrompt(true);
  q->Open();
  EXPECT_EQ(q->Fields()->Fields(0)->AsString(), u"SYSDBA");
  EXPECT_EQ(r->events.back(), u"AfterConnect");
  EXPECT_EQ(r->events[r->events.size() - 2], u"Login nobody");
  EXPECT_EQ(p->Values(u"user_name"), u"nobody") << "the handler's answer is not stored";
}

// The first Open connects, and AfterConnect runs to its end (using other
// queries) before the Open goes on.
TYPED_TEST(SqlConnect, AfterConnectRunsInsideTheFirstOpen) {
  // The handler reads corp_email and inserts one LOG row through a second query. The first query
  // counts LOG rows, so a count of 1 proves its Open ran after the handler finished.
  auto* r = this->Record();
  TSQLQuery* other = this->Query(String(), u"SQLQuery2");
  String seen;
  r->onAfterConnect = [&] {
    other->Close();
    other->SQL()->Clear();
    other->SQL()->Add(u"SELECT PARAM_VALUE FROM PARAM_DEFINE where PARAM_ID='corp_email'");
    other->Open();
    seen = other->Fields()->Fields(0)->AsString();
    other->Close();
    other->SQL()->SetText(u"insert into LOG values (1)");
    other->ExecSQL();
  };
  TSQLQuery* q = this->Query(u"select count(*) from LOG", u"SQLQuery1");
  q->AfterOpen = TDataSetNotifyEvent(r, &SqlConnect<TypeParam>::Recorder::AfterOpen);
  q->Open();
  EXPECT_EQ(r->events, (std::vector<String>{u"BeforeConnect", u"AfterConnect", u"AfterOpen"}));
  EXPECT_EQ(seen, u"a@b.c");
  EXPECT_EQ(q->Fields()->Fields(0)->AsInteger(), 1) << "the Open ran after the handler's insert";

  // A second Open does not connect again.
  q->Close();
  q->Open();
  // The first Open logged three events. The reopen adds only AfterOpen, making four, because no
  // second connect happens.
  EXPECT_EQ(r->events.size(), 4u);
  // LOG is shared by the whole suite, so its rows are removed before other tests count them.
  this->Db().RunScript(u"delete from LOG;");
}

TYPED_TEST(SqlConnect, AfterConnectFailureFailsTheOpenButKeepsTheConnection) {
  auto* r = this->Record();
  // The exception thrown here propagates out of q->Open().
  r->onAfterConnect = [] { throw EDatabaseError(u"seeding failed"); };
  TSQLQuery* q = this->Query(u"select PARAM_ID from PARAM_DEFINE");
  try {
    q->Open();
    FAIL() << "the Open went on after a failed AfterConnect";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"seeding failed");
  }
  EXPECT_TRUE(this->Conn()->Connected());
  EXPECT_FALSE(q->Active());
  r->onAfterConnect = nullptr;
  // The connection left over from the failed Open is reused. Both PARAM_DEFINE rows are read, and
  // no connect events are added, since AfterOpen is not hooked here.
  q->Open();
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(r->events, (std::vector<String>{u"BeforeConnect", u"AfterConnect"}));
}

// An AfterConnect handler that reuses the very query whose Open (or ExecSQL)
// connected must not make that call run the handler's statement instead.
TYPED_TEST(SqlConnect, AfterConnectReusingTheOpeningQuery) {
  struct Case {
    const char* what;
    std::function<void(TSQLQuery*)> handler;
  } cases[] = {
      {"closes it", [](TSQLQuery* q) { q->Close(); }},
      {"changes its statement", [](TSQLQuery* q) { q->SQL()->SetText(u"select PARAM_VALUE from PARAM_DEFINE"); }},
      {"opens a probe and leaves it open",
       [](TSQLQuery* q) {
         q->Close();
         q->SQL()->Clear();
         q->SQL()->Add(u"SELECT PARAM_VALUE FROM PARAM_DEFINE where PARAM_ID='price_dot'");
         q->Open();
       }},
      {"runs and keeps another statement",
       [](TSQLQuery* q) {
         q->Close();
         q->SQL()->SetText(u"insert into LOG values (2)");
         q->ExecSQL();
       }},
  };
  // Every case uses a new recorder and query, and ends by closing the connection so that the next
  // Open connects and fires AfterConnect again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* r = this->Record();
    TSQLQuery* q = this->Query(u"select PARAM_ID from PARAM_DEFINE order by 1", u"SQLQuery1");
    r->onAfterConnect = [&] { c.handler(q); };
    try {
      // The Open must fail with a plain EDatabaseError whose message mentions AfterConnect. A
      // TDBXError would mean a statement had reached the server.
      q->Open();
      ADD_FAILURE() << "the Open went on";
    } catch (const TDBXError& e) {
      ADD_FAILURE() << StringToUtf8(e.Message);
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message.find(u"AfterConnect"), String::npos) << StringToUtf8(e.Message);
    }
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(this->Conn()->Connected());
    // After the refused Open, no transaction is left open on the connection.
    EXPECT_FALSE(this->Conn()->InTransaction());
    // The set works normally afterwards with what it holds now.
    r->onAfterConnect = nullptr;
    q->Close();
    q->SQL()->SetText(u"select PARAM_ID from PARAM_DEFINE order by 1");
    q->Open();
    EXPECT_EQ(q->Fields()->Fields(0)->AsString(), u"corp_email");
    this->Conn()->Close();
    q->Free();
  }
  // Only the fourth case inserts 2, inside its handler, and the count of 1 shows that this insert
  // was not repeated by the Open.
  EXPECT_EQ(this->OutsideCount(u"LOG where N = 2"), 1) << "only the handler's own insert ran";

  // The same for an ExecSQL that connects: the handler's statement is not run twice.
  auto* r = this->Record();
  TSQLQuery* q = this->Query(u"insert into LOG values (3)");
  // The handler swaps in an insert of 4. The ExecSQL must raise, and neither the original insert
  // of 3 nor the handler's insert of 4 may run.
  r->onAfterConnect = [&] { q->SQL()->SetText(u"insert into LOG values (4)"); };
  EXPECT_THROW(q->ExecSQL(), EDatabaseError);
  EXPECT_EQ(this->OutsideCount(u"LOG where N in (3, 4)"), 0);
  this->Db().RunScript(u"delete from LOG;");
}

// The components are created and wired only through the registry and published properties. No
// concrete type is named until the results are read back.
TEST(SqlComponents, CreatedAndWiredThroughTypeInformation) {
  RegisterSqlClasses();
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(u"create table T (A varchar(10)); insert into T values ('x');");
  auto* root = new TComponent(nullptr);
  TClass connClass = GetClass(u"TSQLConnection");
  TClass queryClass = GetClass(u"TSQLQuery");
  ASSERT_NE(connClass, nullptr);
  ASSERT_NE(queryClass, nullptr);
  ASSERT_NE(GetClass(u"TSQLDataSet"), nullptr);
  EXPECT_TRUE(queryClass->InheritsFrom(u"TDataSet"));
  EXPECT_TRUE(connClass->InheritsFrom(u"TCustomConnection"));

  auto* conn = static_cast<TSQLConnection*>(connClass->Factory(root));
  SetEnumProp(conn, u"LoginPrompt", u"False");
  SetStrProp(conn, u"DriverName", u"Firebird");
  SetStrProp(conn, u"VendorLib", u"fbclient.dll");
  auto* lines = static_cast<TStrings*>(GetObjectProp(conn, u"Params"));
  // The login parameters and database name are written into the Params list reached through its
  // object property.
  fbtest::SetLoginParams(lines, db.Database());
  EXPECT_EQ(conn->DriverName(), u"Firebird");

  // The query has a different owner from the connection, so freeing the connection's owner leaves
  // the query alive.
  auto* other = new TComponent(nullptr);  // a query of another owner
  auto* q = static_cast<TSQLQuery*>(queryClass->Factory(other));
  SetObjectProp(q, u"SQLConnection", conn);
  static_cast<TStrings*>(GetObjectProp(q, u"SQL"))->Add(u"select A from T where A = :A");
  SetOrdProp(q, u"MaxBlobSize", -1);
  auto* params = static_cast<TParams*>(GetObjectProp(q, u"Params"));
  // The ":A" in the SQL text is parsed into exactly one parameter.
  ASSERT_EQ(params->Count(), 1);
  params->Items(0)->SetAsString(u"x");
  // Setting Active to "True" by name opens the query, and that Open connects.
  SetEnumProp(q, u"Active", u"True");
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_TRUE(conn->Connected());

  // Freeing the connection closes the query and clears its reference.
  root->Free();
  EXPECT_EQ(q->SQLConnection(), nullptr);
  EXPECT_FALSE(q->Active());
  EXPECT_THROW(q->Open(), EDatabaseError);
  // Freeing the second owner frees the query.
  other->Free();
}

}  // namespace
