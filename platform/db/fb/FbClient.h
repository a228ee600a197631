// A thin layer over the Firebird 3 client library: attachments (remote
// "host:path" or embedded plain path), transactions, prepared statements with
// positional parameters, and result sets fetched completely into memory.
// The data framework's connection and query classes sit on top of it.
//
// No Firebird header is visible here; the library is used only in this
// folder's sources.
//
// Usage:
//   fb::Attachment db;
//   db.Attach(u"localhost:/data/x.fdb", {{u"user_name", u"sysdba"}, {u"password", u"..."}});
//   fb::Transaction tr = db.StartTransaction();
//   fb::ResultSet rs = db.Execute(tr, u"select a, b from t where c = ?", {fb::Value::Text(u"x")});
//   tr.Commit();
//
// One attachment and what hangs off it belong to one thread at a time.
//
// The program keeps its own handling of SIGINT and SIGTERM: the client
// library would take both over at its first connection attempt to shut the
// connections down and carry on, so that a program asked to end went on
// with dead connections ("connection shutdown" on every call).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

namespace fb {

// What an error says about the attachment, read from every code of its
// status (not only the first).
enum class ErrorKind {
  Other,         // the statement, the data or a misuse: the attachment is sound
  LinkLost,      // the link broke (read or write errors on it) or the server
                 // ended the attachment (shutdown): the attachment is dead
  Unreachable,   // no server answered at the address (a network request failed)
  CannotOpen,    // the server answered but cannot open the database file
  LoginRefused,  // the user name or password was refused
};

// An error reported by the server or the client library (or a misuse of this
// layer, then with both codes 0). Message is the full text, one line per
// status entry, continuation lines starting with "-".
class Error : public Exception {
  DECLARE_CLASS(Error, Exception)
 public:
  Error() = default;
  explicit Error(const String& msg, Integer sqlCode = 0, Integer gdsCode = 0, String sqlState = {},
                 ErrorKind kind = ErrorKind::Other)
      : Exception(msg), SqlCode(sqlCode), GdsCode(gdsCode), SqlState(std::move(sqlState)), Kind(kind) {}
  Error(const Error&) = default;
  Error& operator=(const Error&) = default;

  Integer SqlCode = 0;  // the legacy SQLCODE, e.g. -902
  Integer GdsCode = 0;  // the primary Firebird error code, e.g. 335544472
  String SqlState;      // five characters, e.g. u"28000"; empty for our own errors
  ErrorKind Kind = ErrorKind::Other;
};

// Connection parameters as name=value pairs. Names are matched ignoring case:
//   user_name, password, rolename, sqldialect (or sql_dialect),
//   servercharset (or lc_ctype). Others are ignored, so a whole connection
//   parameter list can be passed. Defaults: dialect 3, character set UTF8.
using Params = std::vector<std::pair<String, String>>;

// Date and time as exact parts. Fraction is in 1/10000 s (the server's
// precision). A DATE has the time parts 0; a TIME has the date parts 0.
struct DateTimeParts {
  Integer Year = 0, Month = 0, Day = 0;
  Integer Hour = 0, Minute = 0, Second = 0, Fraction = 0;

  // Days since 1899-12-30 with the time as fraction of a day (for days before
  // that date the time fraction counts away from zero, as TDateTime does).
  TDateTime ToDateTime() const;
  static DateTimeParts FromDateTime(TDateTime dt);
  friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// One typed value: a fetched column value or a statement parameter.
// Exact numerics are an Int64 with a decimal scale (value = Raw * 10^Scale,
// Scale <= 0); SMALLINT/INTEGER/BIGINT come with scale 0.
class Value {
 public:
  enum class Kind { Null, Int, Float, Text, Bytes, Boolean, Date, Time, TimeStamp };

  Value() = default;
  static Value Null() { return Value(); }
  static Value Int(Int64 raw, Integer scale = 0);
  static Value Float(double d);
  static Value Text(String s);
  static Value Bytes(TBytes b);
  static Value Bool(bool b);
  static Value Date(Integer year, Integer month, Integer day);
  static Value Time(Integer hour, Integer minute, Integer second, Integer fraction = 0);
  static Value TimeStamp(const DateTimeParts& parts);
  static Value FromDateTime(TDateTime dt);  // a TIMESTAMP

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  // Each accessor raises EInvalidCast when the value is of another kind
  // (AsDouble also takes Int, AsDateTime any of Date, Time, TimeStamp).
  Int64 AsInt64() const;   // the raw integer of an Int (scale not applied)
  Integer Scale() const;   // of an Int
  double AsDouble() const;
  const String& AsText() const;
  const TBytes& AsBytes() const;
  bool AsBool() const;
  const DateTimeParts& AsDateTimeParts() const;
  TDateTime AsDateTime() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  struct Numeric {
    Int64 Raw = 0;
    Integer Scale = 0;
    friend bool operator==(const Numeric&, const Numeric&) = default;
  };
  Kind kind_ = Kind::Null;
  std::variant<std::monostate, Numeric, double, String, TBytes, bool, DateTimeParts> data_;
};

enum class FieldType {
  Unknown, SmallInt, Integer, BigInt, Float, Double, Date, Time, TimeStamp,
  Boolean, Char, VarChar, Blob, Array, Null
};

// Description of one output column or input parameter.
struct Column {
  String Name;       // the column's own name (empty for expressions)
  String Alias;      // the name the select list gives it
  String Relation;   // table or view
  String Owner;
  FieldType Type = FieldType::Unknown;
  Integer SqlType = 0;     // the server's SQL_* code, without the null flag
  Integer SubType = 0;     // blob: 1 text, 0 binary; exact numerics: 1 NUMERIC, 2 DECIMAL
  Integer Scale = 0;       // 0 or negative
  Integer Length = 0;      // bytes in the message (CHAR/VARCHAR: bytes of the declared size)
  Integer CharLength = 0;  // CHAR/VARCHAR: declared characters (Length / bytes per character)
  Integer CharSet = 0;     // character set id (4 = UTF8, 1 = OCTETS)
  bool Nullable = true;
};

using Row = std::vector<Value>;

// A completely fetched result: column descriptions and every row.
struct ResultSet {
  std::vector<Column> Columns;
  std::vector<Row> Rows;
  Int64 RowsAffected = 0;  // insert/update/delete: rows changed
};

enum class StatementType {
  Unknown, Select, Insert, Update, Delete, DDL, GetSegment, PutSegment, ExecProcedure,
  StartTransaction, Commit, Rollback, SelectForUpdate, SetGenerator, SavePoint
};

enum class Isolation { ReadCommitted, Snapshot, SnapshotTableStability };

struct TransactionOptions {
  fb::Isolation Isolation = fb::Isolation::ReadCommitted;
  bool RecVersion = true;     // read committed: see the last committed version
  bool Wait = true;           // wait on lock conflicts (else fail at once)
  Integer LockTimeout = 0;    // with Wait: seconds, 0 = no limit
  bool ReadOnly = false;
};

namespace detail {
struct AttachmentImpl;
struct TransactionImpl;
struct StatementImpl;
}  // namespace detail

class Attachment;
class Statement;

// A transaction. Movable; an active transaction still alive at destruction
// (or at Detach of its attachment) is rolled back.
class Transaction {
 public:
  Transaction() = default;
  Transaction(Transaction&&) noexcept;
  Transaction& operator=(Transaction&&) noexcept;
  ~Transaction();

  bool Active() const;
  void Commit();
  void CommitRetaining();  // commits and keeps the transaction (and its context) open
  void Rollback();

 private:
  friend class Attachment;
  friend class Statement;
  std::shared_ptr<detail::TransactionImpl> impl_;
};

// A prepared statement. Execute runs it; a SELECT's rows are all fetched and
// its cursor closed before Execute returns, so nothing stays open on the
// server but the prepared statement itself (freed by Free or destruction).
// Over the network a close is only queued, and its failure never comes
// back: when the server then refuses a SELECT because the statement's
// cursor is still open, the statement is prepared anew and run once more,
// so the caller meets what made the close fail (a lost link) instead.
class Statement {
 public:
  Statement(Attachment& att, Transaction& tr, const String& sql);
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();

  StatementType Type() const;
  const std::vector<Column>& Parameters() const;  // the "?" markers in order
  const std::vector<Column>& Columns() const;     // output columns (also RETURNING)
  // Binds params (one per "?", converted to the parameter's type where the
  // server can) and runs the statement in tr. SELECT: all rows. A statement
  // with output columns that is not a SELECT (RETURNING, EXECUTE PROCEDURE):
  // one row. Others: no rows.
  ResultSet Execute(Transaction& tr, const std::vector<Value>& params = {});
  // The same, handing each row to onRow as it is fetched instead of keeping
  // it (the result's Rows stay empty), so that a caller storing rows its own
  // way never holds them twice. onRow may move the values out.
  using RowHandler = std::function<void(Row& row)>;
  ResultSet Execute(Transaction& tr, const std::vector<Value>& params, const RowHandler& onRow);
  void Free();
  bool Prepared() const;

 private:
  std::shared_ptr<detail::StatementImpl> impl_;
};

class Attachment {
 public:
  Attachment();
  ~Attachment();  // detaches (errors are swallowed)
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  // "host:path" (or "host/port:path") goes through that server; a plain path
  // is opened in this process by the embedded engine. Raises fb::Error and
  // stays detached on failure; a later call may succeed.
  void Attach(const String& database, const Params& params);
  // Creates the database (character set UTF8 unless servercharset/lc_ctype
  // names another, dialect from sqldialect) and stays attached to it.
  void Create(const String& database, const Params& params, Integer pageSize = 0);
  // Rolls back transactions still active, frees statements, detaches.
  void Detach();
  // Drops (deletes) the database; the attachment is detached afterwards.
  void Drop();
  bool Connected() const;
  Integer Dialect() const;
  const String& Database() const;

  Transaction StartTransaction(const TransactionOptions& options = {});
  // Prepare, execute, fetch everything and free the statement in one go.
  ResultSet Execute(Transaction& tr, const String& sql, const std::vector<Value>& params = {});

 private:
  friend class Statement;
  std::shared_ptr<detail::AttachmentImpl> impl_;
};

// Bytes per character of a Firebird character set id (UTF8 4, UNICODE_FSS 3,
// the double-byte Asian sets 2, others 1).
Integer BytesPerCharacter(Integer charSetId);

}  // namespace fb
