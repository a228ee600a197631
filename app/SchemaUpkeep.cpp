#include "app/SchemaUpkeep.h"

#include <algorithm>

#include "app/SchemaCatalogue.h"
#include "app/StatementText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"

namespace schema {

namespace {

// Size the data framework reports for a Varchar(100) under UTF8.
constexpr Integer kWideProdScaleSize = 300;

// A name read from the system tables, as a delimited identifier.
String Quoted(const String& name) {
  String s = u"\"";
  for (Char c : TrimRight(name)) {
    s += c;
    if (c == u'"') s += c;
  }
  return s + u"\"";
}

bool IsLength(const String& s) {
  const String t = Trim(s);
  if (t.empty() || t.size() > 5) return false;
  if (!std::all_of(t.begin(), t.end(), [](Char c) { return c >= u'0' && c <= u'9'; })) return false;
  const Integer n = StrToIntDef(t, 0);
  return n >= 1 && n <= 32765;
}

}  // namespace

TSchemaUpkeep::TSchemaUpkeep(TSQLConnection& Connection, TSQLQuery& Query1, TSQLQuery& Query2, TSQLQuery& Query3)
    : connection_(Connection), q1_(Query1), q2_(Query2), q3_(Query3) {}

// ---- Statements ------------------------------------------------------------------------------------

void TSchemaUpkeep::Open(TSQLQuery& q, const String& sql,
                         std::initializer_list<std::pair<const char16_t*, String>> params) {
  q.Close();
  q.SQL()->Clear();
  q.SQL()->SetText(sql);
  for (const auto& [name, value] : params) q.ParamByName(name)->SetAsString(value);
  if (OnStatement) OnStatement(StatementText(sql, *q.Params()));
  ++counts_.Requests;
  Enter();
  q.Open();
}

void TSchemaUpkeep::Execute(TSQLQuery& q, const String& sql) {
  q.Close();
  q.SQL()->Clear();
  q.SQL()->SetText(sql);
  if (OnStatement) OnStatement(sql);
  ++counts_.Requests;
  ++counts_.Ddl;
  Enter();
  q.ExecSQL(true);
}

// Within tablecreate and runtrigger the probes share one read-committed
// transaction instead of starting and committing one each; every change is
// committed right after it ran, so what was done before a failure stays, as
// with a transaction per statement. (A transaction of the caller's is used as
// it is and left to the caller.)
void TSchemaUpkeep::Enter() {
  if (!batch_ || connection_.InTransaction()) return;
  connection_.StartTransaction();
  ownTx_ = true;
}

void TSchemaUpkeep::Change(TSQLQuery& q, const String& sql) {
  Execute(q, sql);
  Settle();
}

void TSchemaUpkeep::Settle() {
  if (!ownTx_) return;
  ownTx_ = false;
  try {
    connection_.Commit();
  } catch (...) {
    Abandon(true);
    throw;
  }
}

void TSchemaUpkeep::Abandon(bool force) {
  if (!ownTx_ && !force) return;
  ownTx_ = false;
  try {
    if (connection_.InTransaction()) connection_.Rollback();
  } catch (const Exception&) {
  }
}

template <class F>
void TSchemaUpkeep::Batch(F&& f) {
  batch_ = true;
  try {
    f();
    Settle();
  } catch (...) {
    batch_ = false;
    Abandon();
    throw;
  }
  batch_ = false;
}

bool TSchemaUpkeep::Probe(TSQLQuery& q, const String& sql,
                          std::initializer_list<std::pair<const char16_t*, String>> params) {
  Open(q, sql, params);
  return !q.IsEmpty();
}

// ---- Probes ----------------------------------------------------------------------------------------

// Metadata names are at most 31 characters; a longer one names nothing (and
// would not fit the system tables' columns as a parameter).
constexpr std::size_t kMaxName = 31;

bool TSchemaUpkeep::Search_Table(const String& sTable) {
  const String name = UpperCase(TrimRight(sTable));
  if (name.size() > kMaxName) return false;
  return Probe(q1_,
               u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS \n"
               u" WHERE RDB$RELATION_NAME = :RELATION_NAME",
               {{u"RELATION_NAME", name}});
}

bool TSchemaUpkeep::Search_Index(const String& sIndexName) {
  const String name = UpperCase(TrimRight(sIndexName));
  if (name.size() > kMaxName) return false;
  return Probe(q1_,
               u"SELECT RDB$INDEX_NAME FROM RDB$INDEX_SEGMENTS \n"
               u" WHERE RDB$INDEX_NAME = :INDEX_NAME",
               {{u"INDEX_NAME", name}});
}

bool TSchemaUpkeep::Search_Trigger(const String& sTable, const String& sTrigger) {
  const String table = UpperCase(TrimRight(sTable));
  const String trigger = UpperCase(TrimRight(sTrigger));
  if (table.size() > kMaxName || trigger.size() > kMaxName) return false;
  return Probe(q1_,
               u"SELECT * FROM RDB$TRIGGERS \n"
               u" WHERE RDB$RELATION_NAME = :RELATION_NAME\n"
               u" AND RDB$TRIGGER_NAME = :TRIGGER_NAME",
               {{u"RELATION_NAME", table}, {u"TRIGGER_NAME", trigger}});
}

bool TSchemaUpkeep::TableIsEmpty(const String& sTable) {
  const String table = TrimRight(sTable);
  if (!IsPlainIdentifier(table)) DatabaseError(u"Invalid table name: " + sTable);
  Open(q3_, u"SELECT FIRST 1 * FROM " + table);
  Integer count = 0;
  while (!q3_.Eof()) {
    ++count;
    q3_.Next();
  }
  return count == 0;
}

// ---- Columns ---------------------------------------------------------------------------------------

bool TSchemaUpkeep::AddField(const String& sTable, const String& sField, const String& type) {
  try {
    // Names read from the system tables come padded with blanks.
    const String table = TrimRight(sTable);
    const String field = TrimRight(sField);
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(field)) return false;
    Open(q1_,
         u"SELECT * FROM RDB$RELATION_FIELDS \n"
         u"WHERE RDB$RELATION_NAME = :RELATION_NAME\n"
         u"AND RDB$FIELD_NAME = :FIELD_NAME",
         {{u"RELATION_NAME", UpperCase(table)}, {u"FIELD_NAME", UpperCase(field)}});
    const bool missing = q1_.IsEmpty() || q1_.FieldByName(u"RDB$FIELD_NAME")->AsString().empty();
    if (missing) {
      q1_.Close();
      Change(q1_, u"ALTER TABLE " + table + u" ADD " + field + u" " + type);
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TSchemaUpkeep::Add_StrField(const String& sTable, const String& sField, const String& sLength) {
  if (!IsLength(sLength)) return false;
  return AddField(sTable, sField, u"VARCHAR(" + Trim(sLength) + u")");
}

bool TSchemaUpkeep::Add_DoubleField(const String& sTable, const String& sField) {
  return AddField(sTable, sField, u"DOUBLE PRECISION ");
}

// ---- Tables ----------------------------------------------------------------------------------------

void TSchemaUpkeep::CreateTable(const String& name) {
  if (Search_Table(name)) return;
  // The table, its indexes and its descriptions are committed together, so
  // that a failure leaves no table without its indexes behind: the
  // transaction is rolled back and the next upkeep creates the table anew.
  for (const String& sql : CreateTableStatements(CatalogueTable(name))) Execute(q1_, sql);
  Settle();
}

void TSchemaUpkeep::AgreeUserPass() {
  Open(q2_, u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'AGREE_YN' ");
  // The whole list is in memory; the additions run on the other query.
  std::vector<String> tables;
  for (; !q2_.Eof(); q2_.Next()) tables.push_back(q2_.Fields()->Fields(0)->AsString());
  for (const String& t : tables) Add_StrField(t, u"AGREE_USER", u"10");
}

void TSchemaUpkeep::WidenProdScale() {
  Open(q2_, u"SELECT FIRST 1 PROD_SCALE FROM PRODUCT ");
  // Taken from the column's description, so an empty PRODUCT works too.
  if (q2_.Fields()->Fields(0)->Size() >= kWideProdScaleSize) return;
  Open(q1_,
       u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS \n"
       u" WHERE RDB$FIELD_NAME='PROD_SCALE' ");
  std::vector<String> tables;
  for (; !q1_.Eof(); q1_.Next()) tables.push_back(q1_.Fields()->Fields(0)->AsString());
  for (const String& t : tables) Change(q2_, u"ALTER TABLE " + Quoted(t) + u" ALTER PROD_SCALE TYPE Varchar(100)");
}

void TSchemaUpkeep::tablecreate() {
  Batch([&] {
    for (const TUpkeepStep& step : UpkeepSteps()) {
      switch (step.Kind) {
        case TStepKind::CreateTable: CreateTable(step.Table); break;
        case TStepKind::AddVarChar: Add_StrField(step.Table, step.Column, IntToStr(step.Length)); break;
        case TStepKind::AddDouble: Add_DoubleField(step.Table, step.Column); break;
        case TStepKind::AgreeUserPass: AgreeUserPass(); break;
        case TStepKind::BaseIndex:
          if (!Search_Index(step.Index.Name)) Change(q1_, CreateIndexSql(step.Index));
          break;
        case TStepKind::WidenProdScale: WidenProdScale(); break;
      }
    }
  });
}

// ---- Triggers --------------------------------------------------------------------------------------

void TSchemaUpkeep::runtrigger() {
  Batch([&] {
    for (const TTriggerDef& t : StockTriggers()) {
      if (!Search_Trigger(t.Table, t.Name)) Change(q1_, t.Sql);
    }
    // Rewritten every time: this also switches them back on.
    for (const TTriggerDef& t : BankTriggers()) Change(q1_, t.Sql);
  });
}

}  // namespace schema
