// A connection whose server goes away and comes back, on a Firebird server
// of the suite's own (stopped and started by the tests), and the texts of
// the errors the operator meets on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/PlatformTexts.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbPrivateServer.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using fbtest::PrivateServer;

// The two parts of an operator's error text.
struct TErrorText {
  String First, Rest;
};
TErrorText Split(const String& Message) {
  const std::size_t eol = Message.find(u"\r\n");
  if (eol == String::npos) return {Message, String()};
  return {Message.substr(0, eol), Message.substr(eol + 2)};
}

class LanguageScope {
 public:
  explicit LanguageScope(TPlatformLanguage Language) { SelectPlatformLanguage(Language); }
  ~LanguageScope() { SelectPlatformLanguage(TPlatformLanguage::English); }
};

class SqlReconnect : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    server_ = std::make_unique<PrivateServer>();
    database_ = server_->CreateDatabase("reconnect.fdb");
    fbtest::RunScript(database_, u"create table T (N integer not null primary key);");
  }
  static void TearDownTestSuite() { server_.reset(); }

 protected:
  // Connection events in order.
  struct Recorder : TComponent {
    explicit Recorder(TComponent* owner) : TComponent(owner) {}
    std::vector<String> events;
    void BeforeDisconnect(TObject*) { events.push_back(u"BeforeDisconnect"); }
    void AfterDisconnect(TObject*) { events.push_back(u"AfterDisconnect"); }
    void AfterConnect(TObject*) { events.push_back(u"AfterConnect"); }
  };

  void SetUp() override { Fresh(); }

  // A new connection (closed) and an empty table, the server running; each
  // case of a table starts with one.
  void Fresh() {
    if (!server_->Running()) server_->Start();
    // The recorder may go before the connection closes.
    if (conn_) conn_->BeforeDisconnect = conn_->AfterDisconnect = TNotifyEvent();
    owner_.reset(new TComponent(nullptr));
    conn_ = new TSQLConnection(owner_.get());
    conn_->SetName(u"SQLConnection1");
    conn_->SetLoginPrompt(false);
    fbtest::SetLoginParams(conn_->Params(), database_);
    record_ = new Recorder(owner_.get());
    conn_->AfterConnect = TNotifyEvent(record_, &Recorder::AfterConnect);
    conn_->BeforeDisconnect = TNotifyEvent(record_, &Recorder::BeforeDisconnect);
    conn_->AfterDisconnect = TNotifyEvent(record_, &Recorder::AfterDisconnect);
    fbtest::RunScript(database_, u"delete from T;");
  }

  TSQLQuery* Query(const String& Sql) {
    auto* q = new TSQLQuery(owner_.get());
    q->SetSQLConnection(conn_);
    q->SQL()->SetText(Sql);
    return q;
  }
  static std::vector<String> Numbers() {
    TFreePtr<TComponent> owner(new TComponent(nullptr));
    auto* c = new TSQLConnection(owner.get());
    c->SetLoginPrompt(false);
    fbtest::SetLoginParams(c->Params(), database_);
    auto* q = new TSQLQuery(owner.get());
    q->SetSQLConnection(c);
    q->SQL()->SetText(u"select N from T order by N");
    q->Open();
    std::vector<String> v;
    for (; !q->Eof(); q->Next()) v.push_back(q->Fields()->Fields(0)->AsString());
    return v;
  }

  static inline std::unique_ptr<PrivateServer> server_;
  static inline String database_;
  TFreePtr<TComponent> owner_;
  TSQLConnection* conn_ = nullptr;
  Recorder* record_ = nullptr;

 public:
  ~SqlReconnect() override {
    if (conn_) conn_->BeforeDisconnect = conn_->AfterDisconnect = TNotifyEvent();
  }
};

// Whatever the connection held when the server went (a listing, a
// statement kept prepared, a transaction with uncommitted work), the first
// action afterwards fails with the lost-connection text and the server's
// own text below it, the connection is closed with all it held, and once
// the server is back the next action connects again, AfterConnect
// included, without the failed work having been retried.
TEST_F(SqlReconnect, ALostLinkClosesTheConnectionAndTheNextActionConnectsAgain) {
  LanguageScope chinese(TPlatformLanguage::TraditionalChinese);
  const struct {
    const char* Name;
    PrivateServer::StopKind Stop;
    bool Transaction;  // the failing action runs inside an explicit transaction
  } cases[] = {
      {"server ended, plain statement", PrivateServer::StopKind::Terminate, false},
      {"server ended, in a transaction", PrivateServer::StopKind::Terminate, true},
      {"server killed, plain statement", PrivateServer::StopKind::Kill, false},
      {"server killed, in a transaction", PrivateServer::StopKind::Kill, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    TSQLQuery* list = Query(u"select N from T order by N");
    TSQLQuery* insert = Query(u"insert into T values (:N)");
    list->Open();
    insert->SetPrepared(true);
    if (c.Transaction) {
      conn_->StartTransaction();
      insert->ParamByName(u"N")->SetAsInteger(1);
      insert->ExecSQL();  // not committed when the server goes
    }
    ASSERT_EQ(record_->events, std::vector<String>{u"AfterConnect"});

    server_->Stop(c.Stop);
    try {
      insert->ParamByName(u"N")->SetAsInteger(2);
      insert->ExecSQL();
      ADD_FAILURE() << "the statement ran without a server";
    } catch (const TDBXError& e) {
      const TErrorText t = Split(e.Message);
      EXPECT_EQ(t.First, PlatformText(TPlatformText::DbConnectionLost)) << StringToUtf8(e.Message);
      EXPECT_FALSE(t.Rest.empty()) << "the server's own text is kept below";
    }
    EXPECT_FALSE(conn_->Connected());
    EXPECT_FALSE(conn_->InTransaction());
    EXPECT_FALSE(list->Active());
    EXPECT_FALSE(insert->Prepared());
    EXPECT_EQ(record_->events, (std::vector<String>{u"AfterConnect", u"BeforeDisconnect", u"AfterDisconnect"}));

    server_->Start();
    list->Open();
    EXPECT_TRUE(conn_->Connected());
    EXPECT_EQ(record_->events,
              (std::vector<String>{u"AfterConnect", u"BeforeDisconnect", u"AfterDisconnect", u"AfterConnect"}));
    EXPECT_TRUE(list->IsEmpty()) << "nothing of the failed work is there";
    insert->ParamByName(u"N")->SetAsInteger(3);
    insert->ExecSQL();
    EXPECT_EQ(Numbers(), std::vector<String>{u"3"});
  }
}

// A query kept prepared and run over and over inside a transaction (as a
// save checks one code after the other) while the server goes: the run that
// meets the server's going fails with the lost-connection text, never with
// a refusal of the statement's cursor ("Attempt to reopen an open cursor":
// a server ending its attachments fails the close of the run before, which
// the client library never reports). The connection closes with all it
// held, and the query runs again once the server is back.
TEST_F(SqlReconnect, AKeptQueryRunWhileTheServerGoesFailsWithTheLostLink) {
  LanguageScope chinese(TPlatformLanguage::TraditionalChinese);
  for (PrivateServer::StopKind stop : {PrivateServer::StopKind::Terminate, PrivateServer::StopKind::Kill}) {
    SCOPED_TRACE(stop == PrivateServer::StopKind::Terminate ? "server ended" : "server killed");
    Fresh();
    fbtest::RunScript(database_, u"insert into T values (1);");
    TSQLQuery* probe = Query(u"select N from T where N = :N");
    probe->SetPrepared(true);
    conn_->StartTransaction();
    auto run = [&](Integer N) {
      probe->Close();
      probe->ParamByName(u"N")->SetAsInteger(N);
      probe->Open();
      return !probe->Eof();
    };
    ASSERT_TRUE(run(1));
    ASSERT_FALSE(run(2));

    // The server is stopped while the runs go on; once it has ended, the
    // next run fails at the latest.
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
      server_->Stop(stop);
      ended = true;
    });
    String failure;
    for (Integer n = 0; failure.empty(); ++n) {
      const bool gone = ended;
      try {
        run(n % 2 + 1);
      } catch (const TDBXError& e) {
        failure = e.Message;
      }
      if (gone && failure.empty()) {
        ADD_FAILURE() << "a run succeeded with the server ended";
        break;
      }
    }
    stopper.join();
    const TErrorText t = Split(failure);
    EXPECT_EQ(t.First, PlatformText(TPlatformText::DbConnectionLost)) << StringToUtf8(failure);
    EXPECT_EQ(failure.find(u"cursor"), String::npos) << StringToUtf8(failure);
    EXPECT_FALSE(conn_->Connected());
    EXPECT_FALSE(conn_->InTransaction());
    EXPECT_FALSE(probe->Prepared());

    server_->Start();
    EXPECT_TRUE(run(1));
    EXPECT_FALSE(run(2));
  }
}

// A statement the server refuses leaves the connection as it was; its text
// is the server's, after a first line in the program's language (none in
// English, where the server's text already is the program's language).
TEST_F(SqlReconnect, RefusedStatementsKeepTheConnectionAndTheServersText) {
  for (TPlatformLanguage language : {TPlatformLanguage::English, TPlatformLanguage::TraditionalChinese}) {
    LanguageScope scope(language);
    Fresh();
    TSQLQuery* q = Query(u"insert into T values (1)");
    q->ExecSQL();
    try {
      q->ExecSQL();
      ADD_FAILURE() << "a key went in twice";
    } catch (const TDBXError& e) {
      const String first = PlatformText(TPlatformText::DbStatementFailed);
      if (first.empty()) {
        EXPECT_EQ(e.Message.find(u"violation of PRIMARY or UNIQUE KEY"), 0u) << StringToUtf8(e.Message);
      } else {
        const TErrorText t = Split(e.Message);
        EXPECT_EQ(t.First, first);
        EXPECT_EQ(t.Rest.find(u"violation of PRIMARY or UNIQUE KEY"), 0u) << StringToUtf8(e.Message);
      }
      EXPECT_EQ(e.ErrorCode, 335544665);  // isc_unique_key_violation
    }
    EXPECT_TRUE(conn_->Connected());
    EXPECT_EQ(record_->events, std::vector<String>{u"AfterConnect"});
  }
}

// A connect that fails says what to check, the server's text below; the
// connection stays closed for the next try.
TEST_F(SqlReconnect, ConnectFailuresSayWhatToCheck) {
  LanguageScope chinese(TPlatformLanguage::TraditionalChinese);
  const struct {
    const char* Name;
    bool StopServer;
    const char16_t* Password;  // nullptr: the right one
    const char* File;          // the database file
    TPlatformText Want;
  } cases[] = {
      {"no server", true, nullptr, "reconnect.fdb", TPlatformText::DbServerUnreachable},
      {"wrong password", false, u"wrong", "reconnect.fdb", TPlatformText::DbLoginRefused},
      {"no such database", false, nullptr, "missing.fdb", TPlatformText::DbCannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    conn_->Params()->SetValues(u"Database", server_->Database(c.File));
    if (c.Password) conn_->Params()->SetValues(u"password", c.Password);
    if (c.StopServer) server_->Stop(PrivateServer::StopKind::Terminate);
    try {
      conn_->Open();
      ADD_FAILURE() << "connected";
    } catch (const TDBXError& e) {
      const TErrorText t = Split(e.Message);
      EXPECT_EQ(t.First, PlatformText(c.Want)) << StringToUtf8(e.Message);
      EXPECT_FALSE(t.Rest.empty());
    }
    EXPECT_FALSE(conn_->Connected());
  }
}

}  // namespace
