// Shared set-up of the SQL connection tests: a throw-away database per test
// suite, reached through the server ("localhost:") and embedded, and an owner
// component that frees the connection and queries of each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbModes.h"
#include "tests/support/FbTestDatabase.h"

template <class Mode>
class SqlTest : public fbtest::DatabaseTest<Mode::value> {
 protected:
  using Base = fbtest::DatabaseTest<Mode::value>;

  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    owner_ = new TComponent(nullptr);
    conn_ = new TSQLConnection(owner_);
    conn_->SetName(u"SQLConnection1");
    conn_->SetLoginPrompt(false);
    fbtest::SetLoginParams(conn_->Params(), Base::Db().Database());
  }
  void TearDown() override {
    if (owner_) owner_->Free();
    owner_ = nullptr;
  }

  TSQLConnection* Conn() const { return conn_; }
  TComponent* Owner() const { return owner_; }

  // A query on the test connection; the text's lines may be several.
  TSQLQuery* Query(const String& sql = String(), const String& name = String()) {
    auto* q = new TSQLQuery(owner_);
    if (!name.empty()) q->SetName(name);
    q->SetSQLConnection(conn_);
    q->SetMaxBlobSize(-1);
    if (!sql.empty()) q->SQL()->SetText(sql);
    return q;
  }

  // One value of a one-row, one-column statement, read through a separate
  // attachment (what another client sees).
  fb::Value Outside(const String& sql) {
    auto att = Base::Db().Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, sql);
    tr.Commit();
    return rs.Rows.empty() ? fb::Value() : rs.Rows[0][0];
  }
  Int64 OutsideCount(const String& table) { return Outside(u"select count(*) from " + table).AsInt64(); }

 private:
  TComponent* owner_ = nullptr;
  TSQLConnection* conn_ = nullptr;
};
