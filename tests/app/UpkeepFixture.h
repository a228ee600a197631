// A base-schema database with a connection set up as the data module's
// (UTF8, blanks of CHAR values kept) and its three shared queries, and a
// schema upkeep over them.
#pragma once

#include <memory>

#include "MorvekDatabase.h"
#include "SchemaSnapshot.h"
#include "app/SchemaUpkeep.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"

namespace morvektest {

class UpkeepDatabase {
 public:
  explicit UpkeepDatabase(bool samples = false) : db_(CreateBaseDatabase(samples)) {
    owner_ = new TComponent(nullptr);
    conn_ = ModuleConnection(owner_, db_->Database());
    for (TSQLQuery*& q : queries_) {
      q = new TSQLQuery(owner_);
      q->SetSQLConnection(conn_);
      q->SetMaxBlobSize(-1);
    }
    NewUpkeep();
  }
  ~UpkeepDatabase() {
    upkeep_.reset();
    delete owner_;
  }
  UpkeepDatabase(const UpkeepDatabase&) = delete;
  UpkeepDatabase& operator=(const UpkeepDatabase&) = delete;

  // A fresh upkeep object (its counts start at 0), as each connect has.
  schema::TSchemaUpkeep& NewUpkeep() {
    upkeep_ = std::make_unique<schema::TSchemaUpkeep>(*conn_, *queries_[0], *queries_[1], *queries_[2]);
    return *upkeep_;
  }
  schema::TSchemaUpkeep& Upkeep() { return *upkeep_; }
  TSQLConnection& Conn() { return *conn_; }
  TSQLQuery& Query(int i) { return *queries_[i - 1]; }
  fbtest::TempDatabase& Db() { return *db_; }

  // Both upkeep methods, as the after-connect handler runs them.
  void Run() {
    upkeep_->tablecreate();
    upkeep_->runtrigger();
  }
  TSchemaPicture Picture() {
    auto att = db_->Attach();
    return TakePicture(*att);
  }
  // The first column of the first row of a query, as text ("" when none).
  String Scalar(const String& sql) {
    auto att = db_->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, sql);
    tr.Commit();
    if (rs.Rows.empty() || rs.Rows[0][0].IsNull()) return {};
    const fb::Value& v = rs.Rows[0][0];
    switch (v.GetKind()) {
      case fb::Value::Kind::Text: return v.AsText();
      case fb::Value::Kind::Int: return Utf8ToString(std::to_string(v.AsInt64()));
      case fb::Value::Kind::Float: return Utf8ToString(std::to_string(v.AsDouble()));
      default: return u"?";
    }
  }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  TComponent* owner_ = nullptr;
  TSQLConnection* conn_ = nullptr;
  TSQLQuery* queries_[3] = {};
  std::unique_ptr<schema::TSchemaUpkeep> upkeep_;
};

inline String Lines(const std::vector<String>& v) {
  String s;
  for (const String& l : v) s += l + u"\n";
  return s;
}

}  // namespace morvektest
