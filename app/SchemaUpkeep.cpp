#include "app/SchemaUpkeep.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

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

// Metadata names are at most 31 characters; a longer one names nothing (and
// would not fit the system tables' columns as a parameter).
constexpr std::size_t kMaxName = 31;

// RDB$FIELD_TYPE codes of the catalogue's column types.
constexpr Integer kTypeChar = 14, kTypeVarChar = 37, kTypeDouble = 27, kTypeInteger = 8;
// RDB$CHARACTER_SET_ID of UNICODE_FSS and UTF8.
constexpr Integer kCharSetFss = 3, kCharSetUtf8 = 4;

String Pair(const String& a, const String& b) { return a + u'\x01' + b; }

}  // namespace

// What the run knows of the catalogue. Names are kept as the server stores
// them (blanks trimmed); the probes look them up upper-cased, as their
// statements compare them.
struct TSchemaUpkeep::TPicture {
  struct TColumn {
    String Table, Name;
    Integer Type = 0;  // RDB$FIELD_TYPE
    Integer CharLength = 0;
    Integer CharSet = -1;  // -1: the database's default
  };
  bool HasCatalogue = false, HasTriggers = false;
  std::unordered_set<String> Tables, Indexes, Triggers;  // triggers as Pair(table, trigger)
  // The column names whose columns the picture holds (of every table).
  std::set<String> ColumnNames;
  std::vector<TColumn> Columns;                         // in the server's order
  std::unordered_map<String, std::size_t> ColumnAt;     // Pair(table, column) -> position

  void AddColumn(TColumn c) {
    const String key = Pair(c.Table, c.Name);
    if (auto it = ColumnAt.find(key); it != ColumnAt.end()) {
      Columns[it->second] = std::move(c);
      return;
    }
    ColumnAt.emplace(key, Columns.size());
    Columns.push_back(std::move(c));
  }
  const TColumn* Column(const String& table, const String& name) const {
    auto it = ColumnAt.find(Pair(table, name));
    return it == ColumnAt.end() ? nullptr : &Columns[it->second];
  }
  // A table the run has just created, with its columns and indexes.
  void AddTable(const TTableDef& t) {
    const String table = UpperCase(t.Name);
    Tables.insert(table);
    for (const TColumnDef& c : t.Columns) {
      TColumn col{table, UpperCase(c.Name)};
      if (!ColumnNames.count(col.Name)) continue;
      switch (c.Type) {
        case TColumnType::VarChar: col.Type = kTypeVarChar; break;
        case TColumnType::Char: col.Type = kTypeChar; break;
        case TColumnType::Double: col.Type = kTypeDouble; break;
        case TColumnType::Integer: col.Type = kTypeInteger; break;
      }
      col.CharLength = c.Length;
      AddColumn(std::move(col));
    }
    for (const TIndexDef& ix : t.Indexes) Indexes.insert(UpperCase(ix.Name));
  }
};

TSchemaUpkeep::TSchemaUpkeep(TSQLConnection& Connection, TSQLQuery& Query1, TSQLQuery& Query2, TSQLQuery& Query3)
    : connection_(Connection), q1_(Query1), q2_(Query2), q3_(Query3) {}

TSchemaUpkeep::~TSchemaUpkeep() = default;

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
  picture_ = std::make_unique<TPicture>();
  try {
    f();
    Settle();
  } catch (...) {
    batch_ = false;
    picture_.reset();
    Abandon();
    throw;
  }
  batch_ = false;
  picture_.reset();
}

bool TSchemaUpkeep::Probe(TSQLQuery& q, const String& sql,
                          std::initializer_list<std::pair<const char16_t*, String>> params) {
  Open(q, sql, params);
  return !q.IsEmpty();
}

// ---- The run's picture of the catalogue ---------------------------------------------------------

void TSchemaUpkeep::ReadCatalogue() {
  TPicture& p = *picture_;
  p.ColumnNames = {u"AGREE_YN", u"AGREE_USER", u"PROD_SCALE"};
  for (const TUpkeepStep& step : UpkeepSteps())
    if (step.Kind == TStepKind::AddVarChar || step.Kind == TStepKind::AddDouble)
      p.ColumnNames.insert(UpperCase(step.Column));
  auto text = [](TSQLQuery& q, Integer i) { return TrimRight(q.Fields()->Fields(i)->AsString()); };
  auto number = [](TSQLQuery& q, Integer i, Integer fallback) {
    TField* f = q.Fields()->Fields(i);
    return f->IsNull() ? fallback : f->AsInteger();
  };
  Open(q1_, u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
  for (; !q1_.Eof(); q1_.Next()) p.Tables.insert(text(q1_, 0));
  // Only the columns a step asks about: those the steps add, the approval
  // flag and PROD_SCALE (the names are the catalogue's own identifiers).
  String names;
  for (const String& n : p.ColumnNames) names += (names.empty() ? u"" : u", ") + QuotedStr(n);
  Open(q1_,
       u"SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
       u"F.RDB$CHARACTER_SET_ID\n"
       u"FROM RDB$RELATION_FIELDS RF LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
       u"WHERE RF.RDB$FIELD_NAME IN (" + names + u")");
  p.Columns.reserve(static_cast<std::size_t>(q1_.RecordCount()));
  for (; !q1_.Eof(); q1_.Next())
    p.AddColumn({text(q1_, 0), text(q1_, 1), number(q1_, 2, 0), number(q1_, 3, 0), number(q1_, 4, 0)});
  Open(q1_, u"SELECT DISTINCT RDB$INDEX_NAME FROM RDB$INDEX_SEGMENTS");
  for (; !q1_.Eof(); q1_.Next()) p.Indexes.insert(text(q1_, 0));
  p.HasCatalogue = true;
}

void TSchemaUpkeep::ReadTriggers() {
  Open(q1_, u"SELECT RDB$RELATION_NAME, RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME IS NOT NULL");
  for (; !q1_.Eof(); q1_.Next())
    picture_->Triggers.insert(
        Pair(TrimRight(q1_.Fields()->Fields(0)->AsString()), TrimRight(q1_.Fields()->Fields(1)->AsString())));
  picture_->HasTriggers = true;
}

std::vector<String> TSchemaUpkeep::TablesWithColumn(const String& Column) {
  std::vector<String> tables;
  for (const TPicture::TColumn& c : picture_->Columns)
    if (c.Name == Column) tables.push_back(c.Table);
  return tables;
}

// ---- Probes ----------------------------------------------------------------------------------------

bool TSchemaUpkeep::Search_Table(const String& sTable) {
  const String name = UpperCase(TrimRight(sTable));
  if (name.size() > kMaxName) return false;
  if (picture_ && picture_->HasCatalogue) return picture_->Tables.count(name) > 0;
  return Probe(q1_,
               u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS \n"
               u" WHERE RDB$RELATION_NAME = :RELATION_NAME",
               {{u"RELATION_NAME", name}});
}

bool TSchemaUpkeep::Search_Index(const String& sIndexName) {
  const String name = UpperCase(TrimRight(sIndexName));
  if (name.size() > kMaxName) return false;
  if (picture_ && picture_->HasCatalogue) return picture_->Indexes.count(name) > 0;
  return Probe(q1_,
               u"SELECT RDB$INDEX_NAME FROM RDB$INDEX_SEGMENTS \n"
               u" WHERE RDB$INDEX_NAME = :INDEX_NAME",
               {{u"INDEX_NAME", name}});
}

bool TSchemaUpkeep::Search_Trigger(const String& sTable, const String& sTrigger) {
  const String table = UpperCase(TrimRight(sTable));
  const String trigger = UpperCase(TrimRight(sTrigger));
  if (table.size() > kMaxName || trigger.size() > kMaxName) return false;
  if (picture_ && picture_->HasTriggers) return picture_->Triggers.count(Pair(table, trigger)) > 0;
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

bool TSchemaUpkeep::AddField(const String& sTable, const String& sField, const String& type, Integer typeCode,
                             Integer length) {
  try {
    // Names read from the system tables come padded with blanks.
    const String table = TrimRight(sTable);
    const String field = TrimRight(sField);
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(field)) return false;
    bool missing;
    const bool pictured = picture_ && picture_->HasCatalogue && picture_->ColumnNames.count(UpperCase(field));
    if (pictured) {
      missing = !picture_->Column(UpperCase(table), UpperCase(field));
    } else {
      Open(q1_,
           u"SELECT * FROM RDB$RELATION_FIELDS \n"
           u"WHERE RDB$RELATION_NAME = :RELATION_NAME\n"
           u"AND RDB$FIELD_NAME = :FIELD_NAME",
           {{u"RELATION_NAME", UpperCase(table)}, {u"FIELD_NAME", UpperCase(field)}});
      missing = q1_.IsEmpty() || q1_.FieldByName(u"RDB$FIELD_NAME")->AsString().empty();
    }
    if (missing) {
      q1_.Close();
      Change(q1_, u"ALTER TABLE " + table + u" ADD " + field + u" " + type);
      if (pictured) picture_->AddColumn({UpperCase(table), UpperCase(field), typeCode, length});
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TSchemaUpkeep::Add_StrField(const String& sTable, const String& sField, const String& sLength) {
  if (!IsLength(sLength)) return false;
  return AddField(sTable, sField, u"VARCHAR(" + Trim(sLength) + u")", kTypeVarChar, StrToIntDef(Trim(sLength), 0));
}

bool TSchemaUpkeep::Add_DoubleField(const String& sTable, const String& sField) {
  return AddField(sTable, sField, u"DOUBLE PRECISION ", kTypeDouble, 0);
}

// ---- Tables ----------------------------------------------------------------------------------------

void TSchemaUpkeep::CreateTable(const String& name) {
  if (Search_Table(name)) return;
  // The table, its indexes and its descriptions are committed together, so
  // that a failure leaves no table without its indexes behind: the
  // transaction is rolled back and the next upkeep creates the table anew.
  const TTableDef& table = CatalogueTable(name);
  for (const String& sql : CreateTableStatements(table)) Execute(q1_, sql);
  Settle();
  if (picture_ && picture_->HasCatalogue) picture_->AddTable(table);
}

void TSchemaUpkeep::AgreeUserPass() {
  std::vector<String> tables;
  if (picture_ && picture_->HasCatalogue) {
    tables = TablesWithColumn(u"AGREE_YN");
  } else {
    Open(q2_, u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'AGREE_YN' ");
    // The whole list is in memory; the additions run on the other query.
    for (; !q2_.Eof(); q2_.Next()) tables.push_back(q2_.Fields()->Fields(0)->AsString());
  }
  for (const String& t : tables) Add_StrField(t, u"AGREE_USER", u"10");
}

// The size the data framework reports for PRODUCT.PROD_SCALE: three units per
// character of UTF8 text. Read from the picture when it has the column as
// UTF8 text, else (no picture, no such column, another type) from the
// column's description, as a query on PRODUCT reports it; that query raises
// when PRODUCT or its column is missing.
void TSchemaUpkeep::WidenProdScale() {
  Integer size = -1;
  if (picture_ && picture_->HasCatalogue) {
    const TPicture::TColumn* c = picture_->Column(u"PRODUCT", u"PROD_SCALE");
    if (c && (c->Type == kTypeVarChar || c->Type == kTypeChar) &&
        (c->CharSet == kCharSetUtf8 || c->CharSet == kCharSetFss))
      size = 3 * c->CharLength;
  }
  if (size < 0) {
    Open(q2_, u"SELECT FIRST 1 PROD_SCALE FROM PRODUCT ");
    // Taken from the column's description, so an empty PRODUCT works too.
    size = q2_.Fields()->Fields(0)->Size();
  }
  if (size >= kWideProdScaleSize) return;
  std::vector<String> tables;
  if (picture_ && picture_->HasCatalogue) {
    tables = TablesWithColumn(u"PROD_SCALE");
  } else {
    Open(q1_,
         u"SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS \n"
         u" WHERE RDB$FIELD_NAME='PROD_SCALE' ");
    for (; !q1_.Eof(); q1_.Next()) tables.push_back(q1_.Fields()->Fields(0)->AsString());
  }
  for (const String& t : tables) {
    Change(q2_, u"ALTER TABLE " + Quoted(t) + u" ALTER PROD_SCALE TYPE Varchar(100)");
    if (picture_ && picture_->HasCatalogue)
      picture_->AddColumn({TrimRight(t), u"PROD_SCALE", kTypeVarChar, 100, kCharSetUtf8});
  }
}

void TSchemaUpkeep::tablecreate() {
  Batch([&] {
    ReadCatalogue();
    for (const TUpkeepStep& step : UpkeepSteps()) {
      switch (step.Kind) {
        case TStepKind::CreateTable: CreateTable(step.Table); break;
        case TStepKind::AddVarChar: Add_StrField(step.Table, step.Column, IntToStr(step.Length)); break;
        case TStepKind::AddDouble: Add_DoubleField(step.Table, step.Column); break;
        case TStepKind::AgreeUserPass: AgreeUserPass(); break;
        case TStepKind::BaseIndex:
          if (!Search_Index(step.Index.Name)) {
            Change(q1_, CreateIndexSql(step.Index));
            picture_->Indexes.insert(UpperCase(step.Index.Name));
          }
          break;
        case TStepKind::WidenProdScale: WidenProdScale(); break;
      }
    }
  });
}

// ---- Triggers --------------------------------------------------------------------------------------

void TSchemaUpkeep::runtrigger() {
  Batch([&] {
    ReadTriggers();
    for (const TTriggerDef& t : StockTriggers()) {
      if (!Search_Trigger(t.Table, t.Name)) {
        Change(q1_, t.Sql);
        picture_->Triggers.insert(Pair(UpperCase(t.Table), UpperCase(t.Name)));
      }
    }
    // Rewritten every time: this also switches them back on.
    for (const TTriggerDef& t : BankTriggers()) Change(q1_, t.Sql);
  });
}

}  // namespace schema
