// The SQL connection and query classes over Firebird 3: TSQLConnection,
// TSQLQuery and TSQLDataSet.
//
// Connection parameters (Params, one "name=value" line each, names matched
// ignoring case):
//   Database        the attach string: "host:path" goes through that server,
//                   a plain path is opened by the embedded engine (required)
//   user_name, password, rolename, sqldialect, servercharset   login
//   isolationlevel  ReadCommitted (default; read committed, record version),
//                   RepeatableRead (snapshot), DirtyRead (read committed)
//   waitonlocks     True (default) waits on lock conflicts, False fails at once
//   commitretain    True: commits keep the transaction context (commit
//                   retaining); the kept transaction serves the next statement
//   trim char       True: CHAR values lose their trailing blanks
//   blobsize        kilobytes of blob data fetched when a data set's
//                   MaxBlobSize is 0 (-1 or absent: everything)
// Every other line (DriverName, localecode, VendorLib...) is ignored.
//
// Connecting. The first Open or ExecSQL of a data set on a closed connection
// connects it; AfterConnect runs inside that call, before the statement is
// prepared. If AfterConnect raises, the connection stays open and the call
// fails with that exception. If the AfterConnect handler changes the very
// data set whose Open or ExecSQL caused the connect (closes it, opens it,
// changes its statement or executes it), that original call raises
// EDatabaseError instead of running whatever statement the set now holds.
// A failed attach raises TDBXError and leaves the connection closed, so the
// next action tries again.
//
// A lost link. An error that says the link to the server is gone (read or
// write errors on it, the server shut down or ended the attachment, no
// answer at its address) closes the connection before the error reaches
// the caller: its data sets close (their rows go), statements kept
// prepared are freed, the explicit or kept transaction is dropped (the
// server undoes its work), the disconnect events run. Nothing is retried:
// the call that met the error fails, and the next Open, ExecSQL, Execute or
// StartTransaction connects again, AfterConnect included, as on any new
// connection.
//
// Transactions. Outside StartTransaction/Commit/Rollback every statement
// (DDL included) runs in a transaction of its own, committed when it
// succeeds and rolled back when it fails. Inside an explicit transaction,
// statements run in it and a failed statement leaves it open.
//
// Queries are unidirectional: a SELECT is read in full at Open (blobs
// included), after which its statement is freed and its transaction ended,
// so an open query holds nothing on the server and later DDL is not
// blocked. A statement with RETURNING (or EXECUTE PROCEDURE with outputs)
// opens as one row. Moving back raises "Operation not allowed on a
// unidirectional dataset".
//
// Named parameters. With ParamCheck on (the default), ":NAME" (or
// ":"quoted name"") in the statement text becomes a "?" marker and a
// parameter NAME in Params; text inside string literals, quoted identifiers
// and comments is left alone, and trigger, procedure, function and package
// DDL and EXECUTE BLOCK are sent as written (their ":x" are PSQL
// variables). A name used twice is bound twice from the same parameter.
// "?" markers written in the text take the parameters in order. Values are
// bound, never spliced into the text, with their full UTF-16 text; an empty
// string binds an empty string, Null binds NULL, and a parameter that never
// received a value raises "No value for parameter 'NAME'".
//
// Field types: SMALLINT TSmallintField, INTEGER TIntegerField, BIGINT
// TLargeintField; NUMERIC/DECIMAL with decimals TFMTBCDField (values with up
// to four decimals arrive as exact Currency values); FLOAT/DOUBLE
// TFloatField; DATE TDateField, TIME TTimeField, TIMESTAMP
// TSQLTimeStampField; BOOLEAN TBooleanField; CHAR and VARCHAR
// TWideStringField with Size = 3 x the declared characters for UTF8 text
// and CharLength = the declared characters (CHAR values are padded to that
// many characters); text BLOB TWideMemoField; other BLOB TBlobField; CHAR
// and VARCHAR in OCTETS TBytesField and TVarBytesField.
//
// Errors from the server raise TDBXError with SQLCODE and error code and a
// Message of two parts: a first line in the program's language (the
// platform's texts, PlatformTexts.h) saying what happened and what to do,
// then the server's own text. Connection errors (lost link, no server at
// the address, a database that cannot be opened, a refused login) have a
// line each; other errors the line of a refused statement, which is empty
// in English, so that their Message is the server's text alone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/db/DataSet.h"
#include "platform/db/Params.h"

class TStrings;
class TStringList;
class TSQLConnection;
class TCustomSQLDataSet;

// ---- Connections -------------------------------------------------------------

// The base of connection components: the connected state, login prompt and
// connect/disconnect events. Descendants do the work in DoConnect and
// DoDisconnect.
class TCustomConnection : public TComponent {
  DECLARE_CLASS(TCustomConnection, TComponent)
 public:
  explicit TCustomConnection(TComponent* AOwner);
  ~TCustomConnection() override;

  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }
  bool Connected() const { return GetConnected(); }
  // While the component's layout is being read the value is kept and
  // applied in Loaded.
  void SetConnected(bool Value);
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool Value) { loginPrompt_ = Value; }

  // The data sets using this connection (open or not).
  Integer DataSetCount() const { return static_cast<Integer>(dataSets_.size()); }
  TDataSet* DataSets(Integer Index) const;

  void Loaded() override;

  TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

 protected:
  virtual bool GetConnected() const = 0;
  virtual void DoConnect() = 0;
  virtual void DoDisconnect() = 0;
  void RegisterClient(TDataSet* DataSet);
  void UnRegisterClient(TDataSet* DataSet);
  bool streamedConnected_ = false;

 private:
  friend class TCustomSQLDataSet;
  bool loginPrompt_ = true;
  std::vector<TDataSet*> dataSets_;
};

enum class TTransIsolationLevel { xilREADCOMMITTED, xilREPEATABLEREAD, xilDIRTYREAD, xilCUSTOM };
DECLARE_ENUM_INFO(TTransIsolationLevel)

// xilCUSTOM takes the isolation of the connection's parameters.
struct TTransactionDesc {
  LongWord TransactionID = 0;
  LongWord GlobalID = 0;
  TTransIsolationLevel IsolationLevel = TTransIsolationLevel::xilREADCOMMITTED;
  LongWord CustomIsolation = 0;
};

// OnLogin: LoginParams holds the user_name and password lines; what the
// handler leaves there is used for this connect (Params is not changed).
using TSQLConnectionLoginEvent = TEvent<void(TSQLConnection* Database, TStrings* LoginParams)>;

class TSQLConnection : public TCustomConnection {
  DECLARE_CLASS(TSQLConnection, TCustomConnection)
 public:
  explicit TSQLConnection(TComponent* AOwner);
  ~TSQLConnection() override;
  void BeforeDestruction() override;

  // The parameter list (see the top of this file). Setting copies the lines.
  TStrings* Params() const;
  void SetParams(TStrings* Value);

  // Kept for layouts and callers; the driver is always Firebird's client
  // library.
  const String& ConnectionName() const { return connectionName_; }
  void SetConnectionName(const String& Value) { connectionName_ = Value; }
  const String& DriverName() const { return driverName_; }
  void SetDriverName(const String& Value) { driverName_ = Value; }
  const String& GetDriverFunc() const { return getDriverFunc_; }
  void SetGetDriverFunc(const String& Value) { getDriverFunc_ = Value; }
  const String& LibraryName() const { return libraryName_; }
  void SetLibraryName(const String& Value) { libraryName_ = Value; }
  const String& VendorLib() const { return vendorLib_; }
  void SetVendorLib(const String& Value) { vendorLib_ = Value; }
  bool KeepConnection() const { return keepConnection_; }
  void SetKeepConnection(bool Value) { keepConnection_ = Value; }
  bool LoadParamsOnConnect() const { return loadParamsOnConnect_; }
  void SetLoadParamsOnConnect(bool Value) { loadParamsOnConnect_ = Value; }

  // ---- Transactions ------------------------------------------------------------
  bool InTransaction() const;
  // Starts the explicit transaction; raises when one is active already.
  void StartTransaction(const TTransactionDesc& TransDesc);
  void StartTransaction();
  // Commit / Rollback of the explicit transaction; raise when none is
  // active. A commit the server refuses leaves the transaction active.
  void Commit(const TTransactionDesc& TransDesc);
  void Commit();
  void Rollback(const TTransactionDesc& TransDesc);
  void Rollback();

  // ---- Statements without a data set ---------------------------------------------
  // Runs SQL (with "?" markers bound to Params in order; Params may be
  // nullptr) and answers the rows affected. Connects when closed.
  Integer Execute(const String& SQL, TParams* Params);
  // Runs SQL as written, without parameters.
  Integer ExecuteDirect(const String& SQL);

  TSQLConnectionLoginEvent OnLogin;

 protected:
  bool GetConnected() const override;
  void DoConnect() override;
  void DoDisconnect() override;

 private:
  friend class TCustomSQLDataSet;
  struct TImpl;
  // Runs Work on the attachment, turning the client layer's errors into
  // TDBXError; an error that says the link is gone closes the connection
  // first (DropLostLink).
  template <class F>
  auto Guard(F&& Work) -> decltype(Work());
  // The link to the server is gone: the data sets close (one that is
  // opening fails on its own), kept statements and open transactions are
  // let go (the server undoes what was not committed) and the connection
  // closes with its disconnect events. Nothing raises.
  void DropLostLink() noexcept;
  std::unique_ptr<TImpl> impl_;
  TStringList* params_ = nullptr;
  String connectionName_, driverName_, getDriverFunc_, libraryName_, vendorLib_;
  bool keepConnection_ = true;
  bool loadParamsOnConnect_ = false;
};

// ---- Data sets -------------------------------------------------------------------

enum class TSQLCommandType { ctQuery, ctTable, ctStoredProc };
DECLARE_ENUM_INFO(TSQLCommandType)

// Where a result column comes from, as the server describes it.
struct TSQLColumnOrigin {
  String Relation;  // table or view; empty for expressions
  String Column;    // the column's name in Relation; empty for expressions
};

class TCustomSQLDataSet : public TDataSet {
  DECLARE_CLASS(TCustomSQLDataSet, TDataSet)
  friend class TSQLConnection;

 public:
  explicit TCustomSQLDataSet(TComponent* AOwner);
  ~TCustomSQLDataSet() override;
  void BeforeDestruction() override;

  // Published on the descendants. Setting another connection closes the
  // set; the connection's free notification clears it.
  TSQLConnection* SQLConnection() const { return connection_; }
  void SetSQLConnection(TSQLConnection* Value);

  // ---- Parameters ----------------------------------------------------------------
  TParams* Params() const { return params_; }
  void SetParams(TParams* Value);
  Integer ParamCount() const;
  // Raises "Parameter 'X' not found" for an unknown name.
  TParam* ParamByName(StringView Name) const;
  // On: ":NAME" in the statement makes Params (see the top of this file);
  // off: the text is sent as written and Params bind its "?" in order.
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool Value);

  // Kilobytes of each blob fetched: -1 everything, 0 the connection's
  // "blobsize" parameter (everything when absent).
  Integer MaxBlobSize() const { return maxBlobSize_; }
  void SetMaxBlobSize(Integer Value) { maxBlobSize_ = Value; }
  const String& SchemaName() const { return schemaName_; }  // kept only
  void SetSchemaName(const String& Value) { schemaName_ = Value; }

  // Keeps the statement prepared on the server between runs (faster
  // repeated ExecSQL; a prepared statement holds its tables, so DDL on them
  // waits until it is unprepared). Changing the statement unprepares.
  bool Prepared() const;
  void SetPrepared(bool Value);
  // Runs the statement without a result set and answers the rows affected
  // (0 for DDL). ExecDirect sends the text as written, without parameters.
  Integer ExecSQL(bool ExecDirect = false);
  // Rows affected by the last ExecSQL (-1 before any).
  Integer RowsAffected() const { return rowsAffected_; }

  // ---- What a provider needs ---------------------------------------------------------
  // The origin of a field of the open set (empty parts when unknown).
  TSQLColumnOrigin FieldOrigin(StringView FieldName) const;
  // The one table all result columns with an origin come from; empty when
  // they come from several (or none).
  String PSGetTableName() const;
  // The primary key columns of PSGetTableName() as "A;B" (empty when none).
  String PSGetKeyFields();
  // Runs ASQL ("?" markers bound to AParams in order) on the connection,
  // inside the explicit transaction when one is active; answers the rows
  // affected.
  Integer PSExecuteStatement(const String& ASQL, TParams* AParams);
  bool PSInTransaction() const;
  void PSStartTransaction();
  // Commits (Commit true) or rolls back the explicit transaction.
  void PSEndTransaction(bool Commit);

  // ---- Layouts and links ----------------------------------------------------------------
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // The statement text (CommandText or the SQL lines).
  virtual String GetCommandText() const = 0;
  TSQLCommandType CommandType() const { return commandType_; }
  void SetCommandType(TSQLCommandType Value);
  // The text changed: closes, unprepares and (ParamCheck) re-reads the
  // parameter names, keeping the values of those still named.
  void CommandTextChanged();

  void InternalOpen() override;
  void InternalClose() override;
  bool IsCursorOpen() const override;
  void InternalInitFieldDefs() override;
  Integer CursorRecordCount() const override;
  TRecordId CursorRecordId(Integer Position) const override;
  Integer CursorPosition(TRecordId Id) const override;
  Variant CursorGetValue(TRecordId Id, Integer FieldNo) const override;
  void BindFields(bool Binding) override;

 private:
  struct TImpl;
  TSQLConnection* CheckConnection();
  // Connects when closed; raises when this set was changed meanwhile.
  void ConnectFor(const char16_t* Action);
  void ScanText();
  std::function<TParam*(std::size_t, const String&)> FindMarker();
  void FillFieldDefs();
  void Unprepare();

  std::unique_ptr<TImpl> impl_;
  TSQLConnection* connection_ = nullptr;
  TParams* params_ = nullptr;
  TSQLCommandType commandType_ = TSQLCommandType::ctQuery;
  bool paramCheck_ = true;
  Integer maxBlobSize_ = 0;
  Integer rowsAffected_ = -1;
  String schemaName_;
  // Counts changes of the set (open, close, statement text, execution), so
  // that a connect can tell whether its AfterConnect touched this set.
  UInt64 generation_ = 0;
};

class TSQLDataSet : public TCustomSQLDataSet {
  DECLARE_CLASS(TSQLDataSet, TCustomSQLDataSet)
 public:
  explicit TSQLDataSet(TComponent* AOwner);

  const String& CommandText() const { return commandText_; }
  void SetCommandText(const String& Value);
  TSQLCommandType CommandType() const { return TCustomSQLDataSet::CommandType(); }
  void SetCommandType(TSQLCommandType Value) { TCustomSQLDataSet::SetCommandType(Value); }

 protected:
  String GetCommandText() const override { return commandText_; }

 private:
  String commandText_;
};

class TSQLQuery : public TCustomSQLDataSet {
  DECLARE_CLASS(TSQLQuery, TCustomSQLDataSet)
 public:
  explicit TSQLQuery(TComponent* AOwner);
  ~TSQLQuery() override;

  // The statement as lines; any change closes the query and unprepares it.
  TStrings* SQL() const;
  void SetSQL(TStrings* Value);
  // The statement as sent: ":NAME" replaced by "?" (with ParamCheck).
  String Text() const;

 protected:
  String GetCommandText() const override;

 private:
  void SQLChanged(TObject* Sender);
  TStringList* sql_ = nullptr;
};

// Registers TSQLConnection, TSQLQuery and TSQLDataSet (and the data
// framework's classes) with the class registry, so layouts can create them.
// Calling it again does nothing.
void RegisterSqlClasses();

namespace fw {
// The result of scanning a statement for named parameters.
struct TSqlParamScan {
  String Sql;                  // the text to send
  std::vector<String> Markers; // one per "?" in Sql: the name, or empty for a "?" written as such
  bool Unscanned = false;      // PSQL DDL / EXECUTE BLOCK: sent as written
  bool Resumable = false;      // text appended to the scanned one can be scanned alone (ResumeSqlParams)
};
// ":NAME" becomes "?" outside string literals, quoted identifiers and
// comments (see the top of this file).
TSqlParamScan ScanSqlParams(const String& Sql);
// Brings Scan (of a text T) to what ScanSqlParams(T + Tail) gives by
// scanning Tail alone, when Scan.Resumable says that this is possible: T is
// settled as PSQL or not and ends with a line break outside any literal,
// comment or name. False (Scan unchanged) otherwise.
bool ResumeSqlParams(TSqlParamScan& Scan, StringView Tail);
}  // namespace fw
