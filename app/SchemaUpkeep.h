// The schema upkeep of the data module: brings a morvek database up to the
// catalogue (SchemaCatalogue.h) on every connect. It only ever adds: missing
// tables with their indexes and descriptions, missing columns of base tables,
// missing indexes of base tables and missing stock triggers; it widens
// PROD_SCALE while PRODUCT's is narrower than Varchar(100), and it redefines
// the three bank triggers every time.
//
// Works through the data module's shared queries: probes and column
// additions on Query1, the lists of the approval and widening passes on
// Query2, TableIsEmpty on Query3. Each use closes the query, replaces its
// statement lines and opens or executes it.
//
// Values in probes are bound as parameters; names that end up in statement
// text are checked to be plain identifiers (names read back from the
// database are quoted instead).
//
// Within tablecreate and runtrigger the probes do not ask the server one by
// one: each run reads what it checks of the catalogue once, in one
// transaction (tablecreate: the tables and views, the columns its steps ask
// about with their type and character length, the index names; runtrigger:
// the triggers), answers
// the probes, the approval list and the widening test from that picture and
// brings the picture up to date after each change it makes. The picture
// lives for that run only; outside a run every probe asks the server.
//
// A table that is missing is created together with its indexes and
// descriptions in one transaction: when any of those statements fails,
// nothing of the table remains and the next upkeep tries again. Every other
// change is committed on its own right after it ran, so a failure keeps what
// was done before it.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/System.h"

class TSQLConnection;
class TSQLQuery;

namespace schema {

// What one upkeep object sent to the server.
struct TUpkeepCounts {
  Integer Requests = 0;  // statements opened or executed
  Integer Ddl = 0;       // of which metadata statements
};

class TSchemaUpkeep {
 public:
  TSchemaUpkeep(TSQLConnection& Connection, TSQLQuery& Query1, TSQLQuery& Query2, TSQLQuery& Query3);
  ~TSchemaUpkeep();

  // Tables, columns, indexes, descriptions and the widening, in order.
  // Raises on the first statement that fails (column additions excepted);
  // what was done before stays.
  void tablecreate();
  // Missing stock triggers, then the bank triggers' redefinition.
  void runtrigger();

  // Probes; names are compared upper-cased.
  bool Search_Table(const String& sTable);
  bool Search_Index(const String& sIndexName);
  bool Search_Trigger(const String& sTable, const String& sTrigger);
  // Add the column unless it exists. Never raise: false on any failure
  // (missing table, a name that is no plain identifier, a length that is no
  // positive number, a refused statement).
  bool Add_StrField(const String& sTable, const String& sField, const String& sLength);
  bool Add_DoubleField(const String& sTable, const String& sField);
  // True when the table has no row. Raises EDatabaseError for a name that is
  // no plain identifier.
  bool TableIsEmpty(const String& sTable);

  const TUpkeepCounts& Counts() const { return counts_; }

  // Called with each statement just before it is sent, its parameter values
  // written in as quoted literals (for statement logs and comparisons).
  std::function<void(const String& Sql)> OnStatement;

 private:
  void Open(TSQLQuery& q, const String& sql, std::initializer_list<std::pair<const char16_t*, String>> params = {});
  // Runs a metadata statement; Change also commits it (see Enter).
  void Execute(TSQLQuery& q, const String& sql);
  void Change(TSQLQuery& q, const String& sql);
  void Enter();
  void Settle();
  void Abandon(bool force = false);
  template <class F>
  void Batch(F&& f);
  bool Probe(TSQLQuery& q, const String& sql, std::initializer_list<std::pair<const char16_t*, String>> params);
  bool AddField(const String& sTable, const String& sField, const String& type, Integer typeCode, Integer length);
  void CreateTable(const String& name);
  void AgreeUserPass();
  void WidenProdScale();
  // The tables, columns and indexes (tablecreate), the triggers (runtrigger).
  void ReadCatalogue();
  void ReadTriggers();
  // Names of the relations that have the column, in the server's order.
  std::vector<String> TablesWithColumn(const String& Column);

  struct TPicture;
  std::unique_ptr<TPicture> picture_;  // during a run only

  TSQLConnection& connection_;
  TSQLQuery& q1_;
  TSQLQuery& q2_;
  TSQLQuery& q3_;
  TUpkeepCounts counts_;
  bool batch_ = false;  // inside tablecreate or runtrigger
  bool ownTx_ = false;  // the transaction in use is the upkeep's own
};

}  // namespace schema
