/*
 * Connects data sets to a database through the client layer. TSQLConnection reads its Params into
 * an attachment and transaction options, runs each statement in the explicit transaction or in a
 * short one of its own, and turns client errors into TDBXError, dropping a lost link first.
 * TCustomSQLDataSet scans its command text for parameter markers, binds TParams values to them,
 * runs the statement (the kept prepared one or one made for the run) and copies every row into a
 * TRowStore, from which the cursor calls read values by record id. Field defs come from the
 * statement's columns, and the provider calls find the single source table and its primary key
 * fields. Data sets register with their connection, which closes and unprepares them before it
 * detaches, and a change counter lets a set detect that an AfterConnect handler altered it.
 */
#include "platform/db/SqlExpr.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/PlatformTexts.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Utf16.h"
#include "platform/db/DB.h"
#include "platform/db/fb/FbClient.h"

namespace {

constexpr const char16_t* SMissingSQLConnection = u"SQLConnection property required for this operation";
constexpr const char16_t* SMissingDatabase = u"Connection parameter 'Database' is missing";
constexpr const char16_t* SEmptySQLStatement = u"No SQL statement available";
constexpr const char16_t* SNoCursor = u"Cursor not returned from Query";
constexpr const char16_t* SNoParameterValue = u"No value for parameter '%s'";
constexpr const char16_t* SActiveTransaction = u"A transaction is already active";
constexpr const char16_t* SNoActiveTransaction = u"No transaction is active";
constexpr const char16_t* SCommandTypeNotSupported = u"Command type not supported; use ctQuery or ctTable";
constexpr const char16_t* SChangedByAfterConnect =
    u"Cannot %s: the connection's AfterConnect handler changed this data set meanwhile";

// The operator's text of an error of the client layer: a first line in the
// program's language saying what happened and what to do, then the
// server's own text, kept for support. Attaching: the error of a connect.
String DbxMessage(const fb::Error& e, bool attaching) {
  // Every kind starts from the generic statement text. LoginRefused and CannotOpen get their own
  // text only while attaching, and after a connect they keep the generic text, as Other does.
  TPlatformText first = TPlatformText::DbStatementFailed;
  switch (e.Kind) {
    case fb::ErrorKind::LoginRefused:
      if (attaching) first = TPlatformText::DbLoginRefused;
      break;
    case fb::ErrorKind::CannotOpen:
      if (attaching) first = TPlatformText::DbCannotOpen;
      break;
    case fb::ErrorKind::Unreachable:
      first = attaching ? TPlatformText::DbServerUnreachable : TPlatformText::DbConnectionLost;
      break;
    case fb::ErrorKind::LinkLost:
      // At a connect: the database is shut down, or the server went away
      // while it answered.
      first = attaching ? TPlatformText::DbCannotOpen : TPlatformText::DbConnectionLost;
      break;
    case fb::ErrorKind::Other: break;
  }
  const String line = PlatformText(first);
  // When the program has no text for the chosen line, the server's message stands alone. Otherwise
  // the two are joined by CRLF.
  return line.empty() ? e.Message : line + u"\r\n" + e.Message;
}

// Never returns. Each client error that this file reports leaves as TDBXError, carrying the
// operator text from DbxMessage, the SQL code and GdsCode.
[[noreturn]] void RaiseDbx(const fb::Error& e, bool attaching = false) {
  throw TDBXError(DbxMessage(e, attaching), e.SqlCode, e.GdsCode);
}

// An error after which the attachment is of no more use.
bool LinkGone(const fb::Error& e) { return e.Kind == fb::ErrorKind::LinkLost || e.Kind == fb::ErrorKind::Unreachable; }

// Blanks around the value are ignored and case does not matter, so ' true ' and 'TRUE' both count.
// Any other text, including an empty one, is false.
bool IsTrue(const String& v) { return SameText(Trim(v), u"True"); }

}  // namespace

// ---- TCustomConnection ---------------------------------------------------------------

TCustomConnection::TCustomConnection(TComponent* AOwner) : TComponent(AOwner) {}

TCustomConnection::~TCustomConnection() = default;

// While the component is being streamed in, the wanted state is only remembered. Loaded applies it
// after all properties are read, so the connection does not open before its Params are set.
void TCustomConnection::SetConnected(bool Value) {
  if (ComponentState().Contains(TComponentStateItem::csLoading) ||
      ComponentState().Contains(TComponentStateItem::csReading)) {
    streamedConnected_ = Value;
    return;
  }
  // Asking for the state it already has fires no handlers and does nothing.
  if (Value == GetConnected()) return;
  if (Value) {
    if (BeforeConnect) BeforeConnect(this);
    DoConnect();
    // The connection stays open when the handler raises; the caller fails.
    if (AfterConnect) AfterConnect(this);
  } else {
    if (BeforeDisconnect) BeforeDisconnect(this);
    DoDisconnect();
    if (AfterDisconnect) AfterDisconnect(this);
  }
}

// Index is checked against DataSetCount before the vector is touched. An index out of range raises
// EListError naming it.
TDataSet* TCustomConnection::DataSets(Integer Index) const {
  if (Index < 0 || Index >= DataSetCount())
    throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  return dataSets_[static_cast<std::size_t>(Index)];
}

// By this point the component is no longer loading, so SetConnected really connects and fires the
// connect handlers.
void TCustomConnection::Loaded() {
  TComponent::Loaded();
  if (streamedConnected_) {
    streamedConnected_ = false;
    SetConnected(true);
  }
}

// Registering the same set twice keeps one entry. UnRegisterClient removes every entry of the
// pointer.
void TCustomConnection::RegisterClient(TDataSet* DataSet) {
  if (std::find(dataSets_.begin(), dataSets_.end(), DataSet) == dataSets_.end()) dataSets_.push_back(DataSet);
}

void TCustomConnection::UnRegisterClient(TDataSet* DataSet) { std::erase(dataSets_, DataSet); }

// ---- TSQLConnection ----------------------------------------------------------------------

struct TSQLConnection::TImpl {
  // The attachment that every statement of this connection and its data sets runs on.
  fb::Attachment att;
  fb::Transaction explicitTr;  // StartTransaction .. Commit/Rollback
  fb::Transaction retained;    // commitretain: the context kept after a commit
  // Transaction settings read from Params at each connect. OptionsFor derives the settings of
  // explicit transactions from them.
  fb::TransactionOptions options;
  // Set from the commitretain parameter. When true, commits keep their context in retained instead
  // of ending it.
  bool commitRetain = false;
  bool trimChar = false;
  // A value of -1 means blobs are not cut. It is set from the blobsize parameter and used by data
  // sets whose MaxBlobSize is 0.
  Integer blobSizeKB = -1;

  // Runs f(transaction): in the explicit transaction when one is active,
  // else in one of its own that is committed on success and rolled back on
  // failure, so that a failed statement leaves no transaction behind.
  template <class F>
  auto Run(F&& f) -> decltype(f(std::declval<fb::Transaction&>())) {
    // An explicit transaction is left to Commit or Rollback, and nothing is committed or rolled
    // back here.
    if (explicitTr.Active()) return f(explicitTr);
    // A context kept by a retaining commit is reused before a new transaction is started. Moving
    // it out leaves retained empty until a successful run puts it back.
    fb::Transaction tr = retained.Active() ? std::move(retained) : att.StartTransaction(options);
    try {
      auto r = f(tr);
      // With commitretain the work is committed but the context goes back to retained for the next
      // Run. Otherwise the transaction ends here.
      if (commitRetain) {
        tr.CommitRetaining();
        retained = std::move(tr);
      } else {
        tr.Commit();
      }
      return r;
    } catch (...) {
      // A failing rollback is swallowed, so the caller sees the statement's error and not the
      // error of the cleanup.
      try {
        if (tr.Active()) tr.Rollback();
      } catch (...) {
      }
      throw;
    }
  }

  // Starts from the connection's options, so wait-on-locks and any isolation set in Params carry
  // over. xilCUSTOM keeps them unchanged, and dirty read is served as read committed with record
  // versions.
  fb::TransactionOptions OptionsFor(const TTransactionDesc& d) const {
    fb::TransactionOptions o = options;
    switch (d.IsolationLevel) {
      case TTransIsolationLevel::xilREADCOMMITTED:
      case TTransIsolationLevel::xilDIRTYREAD:
        o.Isolation = fb::Isolation::ReadCommitted;
        o.RecVersion = true;
        break;
      case TTransIsolationLevel::xilREPEATABLEREAD: o.Isolation = fb::Isolation::Snapshot; break;
      case TTransIsolationLevel::xilCUSTOM: break;
    }
    return o;
  }
};

TSQLConnection::TSQLConnection(TComponent* AOwner)
    : TCustomConnection(AOwner), impl_(std::make_unique<TImpl>()), params_(new TStringList) {}

// Both transactions are released before the attachment is detached. Every error is swallowed,
// because an exception leaving a destructor would end the program.
TSQLConnection::~TSQLConnection() {
  try {
    impl_->explicitTr = fb::Transaction();
    impl_->retained = fb::Transaction();
    impl_->att.Detach();
  } catch (...) {
  }
  params_->Free();
}

// Close runs while the object is still whole, so the disconnect handlers and the data sets see a
// complete connection. Its errors are dropped so that destruction goes on.
void TSQLConnection::BeforeDestruction() {
  try {
    Close();
  } catch (...) {
  }
  TCustomConnection::BeforeDestruction();
}

TStrings* TSQLConnection::Params() const { return params_; }

void TSQLConnection::SetParams(TStrings* Value) { params_->Assign(Value); }

bool TSQLConnection::GetConnected() const { return impl_->att.Connected(); }

void TSQLConnection::DoConnect() {
  String database;
  fb::Params login;
  TImpl& im = *impl_;
  // Each connect starts from the defaults, so a parameter removed from Params since the last
  // connect no longer applies.
  im.options = fb::TransactionOptions();
  im.commitRetain = false;
  im.trimChar = false;
  im.blobSizeKB = -1;
  // Lines without '=' are skipped. Names are trimmed and matched without case, and values keep
  // their blanks unless trimmed below. For example, 'BlobSize = 64' sets blobSizeKB to 64, while
  // 'BlobSize=x' sets it to -1.
  for (Integer i = 0; i < params_->Count(); ++i) {
    const String line = params_->Strings(i);
    const std::size_t eq = line.find(u'=');
    if (eq == String::npos) continue;
    const String name = Trim(StringView(line).substr(0, eq));
    const String value = line.substr(eq + 1);
    if (SameText(name, u"Database")) {
      database = Trim(value);
    } else if (SameText(name, u"isolationlevel")) {
      const String v = Trim(value);
      if (SameText(v, u"RepeatableRead") || SameText(v, u"Snapshot")) {
        im.options.Isolation = fb::Isolation::Snapshot;
      } else {
        im.options.Isolation = fb::Isolation::ReadCommitted;
        im.options.RecVersion = true;
      }
    } else if (SameText(name, u"waitonlocks")) {
      im.options.Wait = IsTrue(value);
    } else if (SameText(name, u"commitretain")) {
      im.commitRetain = IsTrue(value);
    } else if (SameText(name, u"trim char")) {
      im.trimChar = IsTrue(value);
    } else if (SameText(name, u"blobsize")) {
      im.blobSizeKB = StrToIntDef(Trim(value), -1);
    } else {
      // The client layer takes the login names and ignores the rest.
      login.emplace_back(name, value);
    }
  }
  // A missing or blank Database raises before any login handling or attach.
  if (database.empty()) DatabaseError(SMissingDatabase, this);
  // OnLogin sees the user name and password found in Params, or empty text when they are absent,
  // and may change them. The values it leaves replace every user_name and password entry of the
  // login list.
  if (LoginPrompt() && OnLogin) {
    TFreePtr<TStringList> lp(new TStringList);
    String user, password;
    for (const auto& [n, v] : login) {
      if (SameText(n, u"user_name")) user = v;
      if (SameText(n, u"password")) password = v;
    }
    lp->Add(u"user_name=" + user);
    lp->Add(u"password=" + password);
    OnLogin(this, lp.get());
    std::erase_if(login, [](const auto& p) { return SameText(p.first, u"user_name") || SameText(p.first, u"password"); });
    login.emplace_back(u"user_name", lp->Values(u"user_name"));
    login.emplace_back(u"password", lp->Values(u"password"));
  }
  // Attach errors are reported as connect errors, so login refusals and open failures get their
  // own operator text.
  try {
    im.att.Attach(database, login);
  } catch (const fb::Error& e) {
    RaiseDbx(e, true);
  }
}

void TSQLConnection::DoDisconnect() {
  // Data sets close first: their rows go, and statements kept prepared are
  // freed while the attachment is still there.
  std::vector<TDataSet*> sets;
  // The loop walks a copy of the registered sets, so a change to the registry during Close does
  // not disturb it.
  for (Integer i = 0; i < DataSetCount(); ++i) sets.push_back(DataSets(i));
  for (TDataSet* ds : sets) {
    if (ds->Active()) ds->Close();
    if (auto* s = DynCast<TCustomSQLDataSet>(ds)) s->Unprepare();
  }
  TImpl& im = *impl_;
  im.explicitTr = fb::Transaction();  // rolls back what was not committed
  im.retained = fb::Transaction();
  try {
    im.att.Detach();
  } catch (const fb::Error& e) {
    // A link that is gone leaves nothing to close: the attachment is let go.
    if (!LinkGone(e)) RaiseDbx(e);
  }
}

// Runs Work and turns a client error into TDBXError. When the error means the link is gone and the
// connection still counts as connected, the connection is first taken down, so Connected turns
// false and the next Open attaches anew. Other exceptions pass through unchanged.
template <class F>
auto TSQLConnection::Guard(F&& Work) -> decltype(Work()) {
  try {
    return Work();
  } catch (const fb::Error& e) {
    if (LinkGone(e) && Connected()) DropLostLink();
    RaiseDbx(e);
  }
}

// Takes the connection down after the server is lost, without throwing. Each step runs through
// quietly, so one failing handler, close or detach does not stop the rest, and both disconnect
// handlers still fire.
void TSQLConnection::DropLostLink() noexcept {
  auto quietly = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  quietly([&] {
    if (BeforeDisconnect) BeforeDisconnect(this);
  });
  // The sets close as at a disconnect, except one still opening: it is the
  // one that failed, and its open ends with the error.
  std::vector<TDataSet*> sets;
  for (Integer i = 0; i < DataSetCount(); ++i) sets.push_back(DataSets(i));
  for (TDataSet* ds : sets) {
    if (ds->Active() && ds->State() != TDataSetState::dsOpening) quietly([&] { ds->Close(); });
    if (auto* s = DynCast<TCustomSQLDataSet>(ds)) quietly([&] { s->Unprepare(); });
  }
  TImpl& im = *impl_;
  quietly([&] { im.explicitTr = fb::Transaction(); });
  quietly([&] { im.retained = fb::Transaction(); });
  quietly([&] { im.att.Detach(); });
  quietly([&] {
    if (AfterDisconnect) AfterDisconnect(this);
  });
}

// Only an explicit transaction counts here. A context kept in retained does not.
bool TSQLConnection::InTransaction() const { return impl_->explicitTr.Active(); }

// Opens the connection when needed. A second explicit transaction raises SActiveTransaction before
// anything is sent to the server.
void TSQLConnection::StartTransaction(const TTransactionDesc& TransDesc) {
  if (!Connected()) Open();
  TImpl& im = *impl_;
  if (im.explicitTr.Active()) DatabaseError(SActiveTransaction, this);
  Guard([&] {
    if (im.retained.Active()) im.retained.Commit();  // holds no uncommitted work
    im.explicitTr = im.att.StartTransaction(im.OptionsFor(TransDesc));
  });
}

void TSQLConnection::StartTransaction() {
  // xilCUSTOM makes OptionsFor keep the settings from Params unchanged.
  TTransactionDesc d;
  d.IsolationLevel = TTransIsolationLevel::xilCUSTOM;
  StartTransaction(d);
}

// The description is ignored, because there is only one explicit transaction.
void TSQLConnection::Commit(const TTransactionDesc&) { Commit(); }

// Raises SNoActiveTransaction when no transaction is active. With commitretain the committed
// context moves to retained, where the next statement run outside a transaction reuses it and
// StartTransaction commits it before beginning anew.
void TSQLConnection::Commit() {
  TImpl& im = *impl_;
  if (!im.explicitTr.Active()) DatabaseError(SNoActiveTransaction, this);
  Guard([&] {
    if (im.commitRetain) {
      im.explicitTr.CommitRetaining();
      im.retained = std::move(im.explicitTr);
    } else {
      im.explicitTr.Commit();
    }
  });
}

void TSQLConnection::Rollback(const TTransactionDesc&) { Rollback(); }

// Raises SNoActiveTransaction when no transaction is active. A lost link during the rollback takes
// the connection down through Guard.
void TSQLConnection::Rollback() {
  TImpl& im = *impl_;
  if (!im.explicitTr.Active()) DatabaseError(SNoActiveTransaction, this);
  Guard([&] { im.explicitTr.Rollback(); });
}

namespace {

// A parameter's value for the server: the full text of strings, exact
// numbers for integers and Currency, dates by the parameter's type.
fb::Value ToFbValue(const TParam* p, TComponent* owner) {
  const Variant& v = p->Value();
  // An unassigned parameter (an empty variant) raises an error naming it. An assigned Null is sent
  // as SQL NULL.
  if (v.IsEmpty()) DatabaseErrorFmt(SNoParameterValue, {p->Name()}, owner);
  if (v.IsNull()) return fb::Value::Null();
  // Variant arrays are sent as their bytes.
  if (v.IsArray()) return fb::Value::Bytes(VariantToBytes(v));
  switch (v.VType() & varTypeMask) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return fb::Value::Int(v.AsInt64());
    case varUInt64: {
      const UInt64 u = v.AsUInt64();
      // Values above the Int64 range are sent as doubles and may lose their low digits. For
      // example, 2^64-1 arrives as 1.8446744073709552e19.
      if (u <= static_cast<UInt64>(std::numeric_limits<Int64>::max())) return fb::Value::Int(static_cast<Int64>(u));
      return fb::Value::Float(static_cast<double>(u));
    }
    case varSingle: case varDouble: return fb::Value::Float(v.AsDouble());
    // Currency holds its value scaled by 10^4, so it is sent exactly as an integer with scale -4.
    // For example, 12.3456 goes as 123456.
    case varCurrency: return fb::Value::Int(v.AsCurrency().Value, -4);
    case varBoolean: return fb::Value::Bool(v.AsBoolean());
    // The parameter's DataType chooses the server type. ftDate keeps only the date part, ftTime
    // only the time part, and anything else sends a full timestamp.
    case varDate: {
      const fb::DateTimeParts parts = fb::DateTimeParts::FromDateTime(v.AsDateTime());
      if (p->DataType() == TFieldType::ftDate) return fb::Value::Date(parts.Year, parts.Month, parts.Day);
      if (p->DataType() == TFieldType::ftTime)
        return fb::Value::Time(parts.Hour, parts.Minute, parts.Second, parts.Fraction);
      return fb::Value::TimeStamp(parts);
    }
    case varUnknown: return fb::Value::Bytes(VariantToBytes(v));
    // Strings and every other variant type are sent as their text.
    default: return fb::Value::Text(v.AsString());
  }
}

// A null TParams yields no values. Otherwise there is one value per parameter, in list order,
// which is how statements without scanned markers are bound.
std::vector<fb::Value> ParamValues(TParams* params, TComponent* owner) {
  std::vector<fb::Value> values;
  if (!params) return values;
  values.reserve(static_cast<std::size_t>(params->Count()));
  for (Integer i = 0; i < params->Count(); ++i) values.push_back(ToFbValue(params->Items(i), owner));
  return values;
}

}  // namespace

// Values are converted before a transaction starts, so a parameter without a value raises without
// touching the server. The row count is clamped to Integer: a negative count gives 0, and one
// above 2147483647 gives that maximum.
Integer TSQLConnection::Execute(const String& SQL, TParams* Params) {
  if (!Connected()) Open();
  std::vector<fb::Value> values = ParamValues(Params, this);
  const fb::ResultSet rs =
      Guard([&] { return impl_->Run([&](fb::Transaction& tr) { return impl_->att.Execute(tr, SQL, values); }); });
  return static_cast<Integer>(std::clamp<Int64>(rs.RowsAffected, 0, std::numeric_limits<Integer>::max()));
}

// Runs the text with no parameters, through the same transaction handling as Execute.
Integer TSQLConnection::ExecuteDirect(const String& SQL) { return Execute(SQL, nullptr); }

// ---- TCustomSQLDataSet ------------------------------------------------------------------------

namespace {

constexpr Integer kOctets = 1;

// Multiplies n times, so any n <= 0 gives 1.
Int64 Pow10(Integer n) {
  Int64 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// The rows of one open result. Each row is one block in large chunks: an
// offset per column (0 for NULL), then the values packed as they came
// (numbers in 8 bytes, text as a length and its characters, binary data as
// an index into a list of shared byte blocks), so a result takes little
// more memory than its text and reading a value is a jump and a copy.
class TRowStore {
 public:
  // What is applied to values as they are stored.
  struct TFit {
    bool trimChar = false;   // CHAR values lose trailing blanks
    Integer blobLimitKB = -1;  // >= 0: blobs cut to this many KB (text: 1024 characters per KB)
  };

  // Only a pointer to columns is kept, so the vector must stay alive and unchanged while rows are
  // stored and read. Clear first drops the rows of an earlier result.
  void Begin(const std::vector<fb::Column>& columns, TFit fit) {
    Clear();
    columns_ = &columns;
    fit_ = fit;
  }
  // Chunks return to the pool and large blocks are freed. Resetting used_ and cap_ makes the next
  // Add take a fresh chunk.
  void Clear() {
    chunks_.clear();
    large_.clear();
    rows_.clear();
    blobs_.clear();
    used_ = cap_ = 0;
  }
  std::size_t Count() const { return rows_.size(); }

  // Works in two passes. The first sizes the block from the values after trimming and cutting, and
  // the second writes the offset table and the values. For example, two columns holding INTEGER 7
  // and narrow 'ab' need 8+8+(4+2)=22 bytes, with the values at offsets 8 and 16. texts_ holds
  // views into row between the passes.
  void Add(fb::Row& row) {
    const std::vector<fb::Column>& cols = *columns_;
    const std::size_t n = cols.size();
    // Text to store per column (after trimming and cutting).
    std::size_t size = 4 * n;
    texts_.assign(n, TText());
    for (std::size_t i = 0; i < n; ++i) {
      const fb::Value& v = row[i];
      switch (v.GetKind()) {
        case fb::Value::Kind::Null: break;
        case fb::Value::Kind::Text: {
          StringView t = v.AsText();
          // Only CHAR columns are trimmed, and only of blanks, so 'ab  ' is stored as 'ab'.
          if (fit_.trimChar && cols[i].Type == fb::FieldType::Char)
            while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
          // Text blobs are cut in UTF-16 units. With blobLimitKB 2, at most 2048 units are kept.
          if (fit_.blobLimitKB >= 0 && cols[i].Type == fb::FieldType::Blob) {
            t = LeftUnits(t, static_cast<std::size_t>(fit_.blobLimitKB) * 1024);
          }
          texts_[i] = {t, IsNarrow(t)};
          size += 4 + (texts_[i].narrow ? t.size() : 2 * t.size());
          break;
        }
        // Bytes take only a 4-byte index in the row, and their data lives in blobs_.
        case fb::Value::Kind::Bytes: size += 4; break;
        // Integers, floats, booleans and dates each take 8 bytes.
        default: size += 8; break;
      }
    }
    unsigned char* block = Allocate(size);
    std::size_t at = 4 * n;
    for (std::size_t i = 0; i < n; ++i) {
      fb::Value& v = row[i];
      const auto kind = v.GetKind();
      // Offset 0 marks NULL. A real value never sits at offset 0, because the offset table fills
      // the start of the block.
      if (kind == fb::Value::Kind::Null) {
        Put<std::uint32_t>(block + 4 * i, 0);
        continue;
      }
      Put<std::uint32_t>(block + 4 * i, static_cast<std::uint32_t>(at));
      switch (kind) {
        case fb::Value::Kind::Int: Put<Int64>(block + at, v.AsInt64()); at += 8; break;
        case fb::Value::Kind::Float: Put<double>(block + at, v.AsDouble()); at += 8; break;
        // Booleans are stored as 0 or 1 in 8 bytes, and Get reads any nonzero value as true.
        case fb::Value::Kind::Boolean: Put<Int64>(block + at, v.AsBool() ? 1 : 0); at += 8; break;
        case fb::Value::Kind::Date:
        case fb::Value::Kind::Time:
        // Date, time and timestamp values are all stored as the DateTime double. Get rebuilds them
        // by the column's type.
        case fb::Value::Kind::TimeStamp: Put<double>(block + at, v.AsDateTime()); at += 8; break;
        case fb::Value::Kind::Text: {
          const StringView t = texts_[i].text;
          unsigned char* d = block + at + 4;
          // In narrow text each UTF-16 unit takes one byte and the length gets the kNarrow bit.
          // For example, 'abc' is stored as the word 3|0x80000000 followed by three bytes.
          if (texts_[i].narrow) {
            Put<std::uint32_t>(block + at, static_cast<std::uint32_t>(t.size()) | kNarrow);
            for (std::size_t k = 0; k < t.size(); ++k) d[k] = static_cast<unsigned char>(t[k]);
            at += 4 + t.size();
          } else {
            Put<std::uint32_t>(block + at, static_cast<std::uint32_t>(t.size()));
            if (!t.empty()) std::memcpy(d, t.data(), 2 * t.size());
            at += 4 + 2 * t.size();
          }
          break;
        }
        case fb::Value::Kind::Bytes: {
          TBytes b = v.AsBytes();
          // A binary blob over the limit is replaced by a copy cut to blobLimitKB*1024 bytes. A
          // shorter one is kept whole.
          if (fit_.blobLimitKB >= 0 && cols[i].Type == fb::FieldType::Blob &&
              b.Length() > static_cast<std::size_t>(fit_.blobLimitKB) * 1024)
            b = TBytes(b.Data(), static_cast<std::size_t>(fit_.blobLimitKB) * 1024);
          Put<std::uint32_t>(block + at, static_cast<std::uint32_t>(blobs_.size()));
          blobs_.push_back(std::move(b));
          at += 4;
          break;
        }
        case fb::Value::Kind::Null: break;
      }
    }
    rows_.push_back(block);
  }

  // Reads column c's offset first. The column's declared type, not the kind the value was stored
  // as, decides how the bytes are read back.
  Variant Get(std::size_t r, std::size_t c) const {
    const unsigned char* block = rows_[r];
    const std::uint32_t at = Take<std::uint32_t>(block + 4 * c);
    if (at == 0) return Null();
    const unsigned char* p = block + at;
    const fb::Column& col = (*columns_)[c];
    switch (col.Type) {
      case fb::FieldType::SmallInt:
      case fb::FieldType::Integer:
      case fb::FieldType::BigInt: {
        const Int64 raw = Take<Int64>(p);
        // At scale 0, SMALLINT and INTEGER come back as int and BIGINT as long long.
        if (col.Scale == 0) {
          if (col.Type == fb::FieldType::BigInt) return Variant(static_cast<long long>(raw));
          return Variant(static_cast<int>(raw));
        }
        if (col.Scale >= -4) {
          // Exact as Currency (four decimals) when it fits.
          const Int64 f = Pow10(4 + col.Scale);
          // The product must stay within Int64. A raw value above max/f or below min/f falls
          // through to the double below. For example, scale -2 gives f=100, and raw 12345 becomes
          // Currency 123.45.
          if (raw <= std::numeric_limits<Int64>::max() / f && raw >= std::numeric_limits<Int64>::min() / f)
            return Variant(Currency::FromRaw(raw * f));
        }
        // Scales below -4, and values too large for Currency, are divided as doubles. For example,
        // scale -6 with raw 1500000 gives 1.5.
        return Variant(static_cast<double>(raw) / static_cast<double>(Pow10(-col.Scale)));
      }
      case fb::FieldType::Float:
      case fb::FieldType::Double: return Variant(Take<double>(p));
      case fb::FieldType::Boolean: return Variant(Take<Int64>(p) != 0);
      case fb::FieldType::Date:
      case fb::FieldType::Time:
      case fb::FieldType::TimeStamp: return Variant::FromDateTime(Take<double>(p));
      case fb::FieldType::Char:
      case fb::FieldType::VarChar:
      case fb::FieldType::Blob:
        // Columns of the octets character set, and blobs whose SubType is not 1, are read as an
        // index into blobs_ and returned as bytes.
        if (col.CharSet == kOctets || (col.Type == fb::FieldType::Blob && col.SubType != 1))
          return BytesToVariant(blobs_[Take<std::uint32_t>(p)]);
        {
          // The head word holds the length, with kNarrow marking one byte per unit. The mask
          // strips the flag to leave the count.
          const std::uint32_t head = Take<std::uint32_t>(p);
          const std::size_t len = head & ~kNarrow;
          String s(len, u'\0');
          if (head & kNarrow) {
            for (std::size_t k = 0; k < len; ++k) s[k] = p[4 + k];
          } else if (len) {
            std::memcpy(s.data(), p + 4, 2 * len);
          }
          return Variant(std::move(s));
        }
      // Column types not handled above read as Null.
      default: return Null();
    }
  }

 private:
  // memcpy makes reads and writes legal at any alignment, since values sit at arbitrary byte
  // offsets within a block.
  template <class T>
  static void Put(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
  }
  template <class T>
  static T Take(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // Text whose characters all fit in a byte (Latin-1, so all ASCII) is
  // kept one byte per character; the length's top bit says so.
  static constexpr std::uint32_t kNarrow = 0x80000000u;
  // Empty text counts as narrow. A single unit above 0xFF makes the whole value wide.
  static bool IsNarrow(StringView t) {
    for (Char ch : t)
      if (ch > 0xFF) return false;
    return true;
  }
  // 2 << 20 gives 2 MiB per chunk.
  static constexpr std::size_t kChunk = 2 << 20;

  // Chunks are huge-page sized and aligned, so that the kernel can back each
  // with one page, and the chunks of closed results are kept (up to 128 MB)
  // for the next results: filling fresh memory costs more than reading the
  // rows, and a listing is typically opened again and again.
  class TChunkPool {
   public:
    // A kept chunk is handed out under the lock. A new one is allocated outside the lock, aligned
    // to its own size and marked for huge pages.
    unsigned char* Take() {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty()) {
          void* p = free_.back();
          free_.pop_back();
          return static_cast<unsigned char*>(p);
        }
      }
      void* p = std::aligned_alloc(kChunk, kChunk);
      if (!p) throw std::bad_alloc();
      madvise(p, kChunk, MADV_HUGEPAGE);
      return static_cast<unsigned char*>(p);
    }
    // Up to kKept chunks are kept for reuse, and any beyond that are freed.
    void Give(unsigned char* p) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < kKept) {
          free_.push_back(p);
          return;
        }
      }
      std::free(p);
    }

   private:
    // 128 MiB divided by 2 MiB per chunk gives 64 chunks kept at most.
    static constexpr std::size_t kKept = (128u << 20) / kChunk;
    std::mutex mutex_;
    std::vector<void*> free_;
  };
  // The pool is built on first use and never destroyed, so a row store freed at process exit can
  // still give its chunks back.
  static TChunkPool& Pool() {
    static TChunkPool* pool = new TChunkPool;  // lives as long as the process
    return *pool;
  }
  // The deleter of chunk pointers returns each chunk to the pool rather than freeing it.
  struct TGiveBack {
    void operator()(unsigned char* p) const { Pool().Give(p); }
  };
  // The deleter of large rows frees them, since they came from malloc and not from the pool.
  struct TFree {
    void operator()(unsigned char* p) const { std::free(p); }
  };

  // Rows over a quarter chunk (512 KiB) get a block of their own. Other rows are cut from the
  // current chunk, and when a row does not fit in what is left, a new chunk starts and the rest of
  // the old one stays unused. For example, with 2 MiB minus 100 bytes used, a 200-byte row opens a
  // new chunk.
  unsigned char* Allocate(std::size_t size) {
    if (size > kChunk / 4) {  // a large row gets a block of its own
      void* p = std::malloc(size);
      if (!p) throw std::bad_alloc();
      large_.emplace_back(static_cast<unsigned char*>(p));
      return large_.back().get();
    }
    if (used_ + size > cap_) {
      chunks_.emplace_back(Pool().Take());
      cur_ = chunks_.back().get();
      used_ = 0;
      cap_ = kChunk;
    }
    unsigned char* p = cur_ + used_;
    used_ += size;
    return p;
  }

  const std::vector<fb::Column>* columns_ = nullptr;
  TFit fit_;
  // These chunks own the blocks that rows_ points into, so clearing them makes every pointer in
  // rows_ invalid.
  std::vector<std::unique_ptr<unsigned char[], TGiveBack>> chunks_;
  std::vector<std::unique_ptr<unsigned char[], TFree>> large_;
  unsigned char* cur_ = nullptr;
  std::size_t used_ = 0, cap_ = 0;
  // Holds the start of each row's block, in row order, so that row r of Get is rows_[r].
  std::vector<const unsigned char*> rows_;
  std::vector<TBytes> blobs_;
  struct TText {
    StringView text;
    bool narrow = false;
  };
  // Scratch space for Add's two passes. As a member, its storage is reused from row to row by
  // assign.
  std::vector<TText> texts_;
};

}  // namespace

struct TCustomSQLDataSet::TImpl {
  // Holds the marker names in order of appearance (empty for an unnamed marker) and the SQL that
  // is sent to the server.
  fw::TSqlParamScan scan;
  // Cleared by CommandTextChanged. ScanText returns at once while it is set.
  bool scanned = false;
  String scannedText;  // the text scan was made from (ParamCheck on)
  std::vector<fb::Column> columns;
  TRowStore rows;
  // Reported by IsCursorOpen. It turns true only after all rows are stored.
  bool open = false;
  TRecordId base = 0;      // record id of the first row of this open
  TRecordId nextBase = 0;  // ids are never reused within the set's life
  std::unique_ptr<fb::Statement> stmt;  // kept while Prepared
  // Where the parameters were found last time, by name and per marker:
  // looking a name up compares it with every parameter's name by the
  // locale's rules, which costs more than binding the value.
  std::unordered_map<String, Integer> paramIndex;
  // Holds, for each marker position, the index where its parameter was last found, or -1 when
  // unknown. FindMarker resets it whenever the marker count changes.
  std::vector<Integer> markerIndex;

  // The parameter Name, trying the place it was found before (the same
  // spelling) first.
  TParam* Find(TParams* params, const String& name, Integer* hint) {
    // The hint is tried first. If the parameter at that index still has exactly this name
    // (case-sensitive), it is returned with no lookup. Otherwise FindParam searches, and the hint
    // becomes the found index or -1.
    const Integer i = hint ? *hint : -1;
    if (i >= 0 && i < params->Count() && params->Items(i)->Name() == name) return params->Items(i);
    TParam* p = params->FindParam(name);
    if (hint) *hint = p ? p->Index() : -1;
    return p;
  }
};

TCustomSQLDataSet::TCustomSQLDataSet(TComponent* AOwner)
    : TDataSet(AOwner), impl_(std::make_unique<TImpl>()), params_(new TParams(this)) {
  // Sets are unidirectional from construction.
  SetUniDirectional(true);
}

TCustomSQLDataSet::~TCustomSQLDataSet() {
  // The set leaves the connection's registry, so a later disconnect does not reach a destroyed
  // set.
  if (connection_) connection_->UnRegisterClient(this);
  impl_->stmt.reset();
  params_->Free();
}

// Leaves the connection's registry and free notifications before destruction. Unprepare then frees
// the kept statement while the connection may still be attached.
void TCustomSQLDataSet::BeforeDestruction() {
  if (connection_) {
    connection_->UnRegisterClient(this);
    connection_->RemoveFreeNotification(this);
    connection_ = nullptr;
  }
  Unprepare();
  TDataSet::BeforeDestruction();
}

// A change of connection closes and unprepares first, because the kept statement was made on the
// old attachment. The set then registers with the new connection so that its disconnects reach it.
void TCustomSQLDataSet::SetSQLConnection(TSQLConnection* Value) {
  if (Value == connection_) return;
  if (Active()) Close();
  Unprepare();
  if (connection_) {
    connection_->UnRegisterClient(this);
    connection_->RemoveFreeNotification(this);
  }
  connection_ = Value;
  if (connection_) {
    connection_->FreeNotification(this);
    connection_->RegisterClient(this);
  }
}

void TCustomSQLDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TDataSet::Notification(AComponent, Operation);
  // When the connection is being removed, the statement is dropped without calling Free and the
  // pointer is cleared, so no later call reaches the removed connection.
  if (Operation == TOperation::opRemove && AComponent == connection_) {
    impl_->stmt.reset();
    connection_ = nullptr;
  }
}

void TCustomSQLDataSet::SetParams(TParams* Value) { params_->Assign(Value); }

Integer TCustomSQLDataSet::ParamCount() const { return params_->Count(); }

TParam* TCustomSQLDataSet::ParamByName(StringView Name) const {
  const String name(Name);
  // Each name asked for gets a hint slot, starting at -1, which Find fills with the index where
  // the parameter was found.
  auto it = impl_->paramIndex.try_emplace(name, -1).first;
  if (TParam* p = impl_->Find(params_, name, &it->second)) return p;
  return params_->ParamByName(Name);  // raises "Parameter 'X' not found"
}

// ParamCheck decides whether markers are scanned, so a change goes through CommandTextChanged.
void TCustomSQLDataSet::SetParamCheck(bool Value) {
  if (Value == paramCheck_) return;
  paramCheck_ = Value;
  CommandTextChanged();
}

// With ctTable the text is read as a table name, so a change of command type goes through
// CommandTextChanged.
void TCustomSQLDataSet::SetCommandType(TSQLCommandType Value) {
  if (Value == commandType_) return;
  commandType_ = Value;
  CommandTextChanged();
}

// Does nothing until the text changes. With ctTable the text is a table name, so 'ORDERS' becomes
// 'select * from ORDERS'.
void TCustomSQLDataSet::ScanText() {
  TImpl& im = *impl_;
  if (im.scanned) return;
  String text = GetCommandText();
  if (commandType_ == TSQLCommandType::ctTable && !Trim(text).empty()) text = u"select * from " + Trim(text);
  im.markerIndex.clear();
  if (paramCheck_) {
    // A statement written line by line grows at its end: only what was
    // added is scanned.
    const std::size_t before = im.scannedText.size();
    // The text counts as grown only when it is longer and starts with the whole earlier text. For
    // example, 'select * from T where a=:A' after 'select * from T' resumes at ' where a=:A'. When
    // ResumeSqlParams declines, the whole text is scanned again.
    const bool grown =
        before < text.size() && std::memcmp(text.data(), im.scannedText.data(), before * sizeof(Char)) == 0;
    if (!grown || !fw::ResumeSqlParams(im.scan, StringView(text).substr(before)))
      im.scan = fw::ScanSqlParams(text);
    im.scannedText = std::move(text);
  } else {
    im.scan = fw::TSqlParamScan();
    im.scan.Sql = std::move(text);
    im.scannedText.clear();
  }
  im.scanned = true;
}

void TCustomSQLDataSet::CommandTextChanged() {
  // The bump lets ConnectFor notice a change made by a connect handler. The set is then closed and
  // unprepared, and with ParamCheck on its Params are rebuilt from the markers.
  ++generation_;
  if (Active()) Close();
  Unprepare();
  impl_->scanned = false;
  if (!paramCheck_) return;
  ScanText();
  // The parameters the text names, in order of first use, keeping the
  // values (and types) of those that were there already.
  std::vector<const String*> names;
  // Unnamed markers make no parameter, and names that repeat in any case count once, so ':a' then
  // ':A' gives one parameter.
  for (const String& name : impl_->scan.Markers) {
    if (name.empty()) continue;
    if (std::none_of(names.begin(), names.end(), [&](const String* n) { return AnsiSameText(*n, name); }))
      names.push_back(&name);
  }
  // A statement written line by line names the same parameters as before,
  // and maybe more: those already there stay as they are.
  const auto kept = static_cast<std::size_t>(params_->Count());
  // Extends holds when the existing parameters are, by exact name and in order, the first names of
  // the text. For example, Params A,B with a text naming A,B,C appends C and leaves A and B
  // untouched.
  bool extends = kept <= names.size();
  for (std::size_t i = 0; extends && i < kept; ++i) extends = params_->Items(static_cast<Integer>(i))->Name() == *names[i];
  if (extends) {
    for (std::size_t i = kept; i < names.size(); ++i)
      params_->CreateParam(TFieldType::ftUnknown, *names[i], TParamType::ptInput);
    return;
  }
  // Otherwise a new list is built in text order. Each parameter copies value and type from an old
  // one of the same name, found without case, then takes the text's spelling. Parameters the text
  // no longer names are dropped.
  TFreePtr<TParams> fresh(new TParams(nullptr));
  for (const String* name : names) {
    TParam* p = fresh->CreateParam(TFieldType::ftUnknown, *name, TParamType::ptInput);
    if (TParam* old = params_->FindParam(*name)) {
      p->Assign(old);
      p->SetName(*name);
    }
  }
  params_->Assign(fresh.get());
}

TSQLConnection* TCustomSQLDataSet::CheckConnection() {
  // Raises SMissingSQLConnection when no connection is set, so callers may use the result without
  // a check.
  if (!connection_) DatabaseError(SMissingSQLConnection, this);
  return connection_;
}

void TCustomSQLDataSet::ConnectFor(const char16_t* Action) {
  TSQLConnection* c = CheckConnection();
  if (c->Connected()) return;
  // generation_ is read before Open, so any change the connect handlers make to this set shows as
  // a different count. Action fills the %s of SChangedByAfterConnect, giving for example 'Cannot
  // open: ...'.
  const UInt64 before = generation_;
  c->Open();
  if (generation_ != before) {
    // The handler reused this set. Whatever it left open is closed, and the
    // statement the set now holds is not run in place of the caller's.
    if (Active() && State() == TDataSetState::dsBrowse) Close();
    DatabaseErrorFmt(SChangedByAfterConnect, {String(Action)}, this);
  }
}

// Free is called on the kept statement before it is destroyed. Without a kept statement nothing
// happens.
void TCustomSQLDataSet::Unprepare() {
  if (impl_->stmt) impl_->stmt->Free();
  impl_->stmt.reset();
}

// True only when a statement is kept and that statement reports itself prepared.
bool TCustomSQLDataSet::Prepared() const { return impl_->stmt && impl_->stmt->Prepared(); }

namespace {
// The statement for one run: the kept prepared one, or a new one freed
// right after the run.
class StatementFor {
 public:
  // Reuses kept only when it is prepared. Otherwise a statement is built in local_ for this run,
  // and the destructor frees it even when the run throws.
  StatementFor(std::unique_ptr<fb::Statement>& kept, fb::Attachment& att, fb::Transaction& tr, const String& sql) {
    if (kept && kept->Prepared()) {
      stmt_ = kept.get();
    } else {
      local_.emplace(att, tr, sql);
      stmt_ = &*local_;
    }
  }
  ~StatementFor() {
    if (local_) local_->Free();
  }
  fb::Statement* operator->() const { return stmt_; }

 private:
  std::optional<fb::Statement> local_;
  fb::Statement* stmt_ = nullptr;
};
}  // namespace

// Preparing bumps generation_, connects and scans, then prepares inside Run, so the transaction
// used for it ends like any statement's. Run needs a result, hence the 0.
void TCustomSQLDataSet::SetPrepared(bool Value) {
  if (!Value) {
    Unprepare();
    return;
  }
  if (Prepared()) return;
  ++generation_;
  ConnectFor(u"prepare");
  ScanText();
  if (Trim(impl_->scan.Sql).empty()) DatabaseError(SEmptySQLStatement, this);
  auto& ci = *connection_->impl_;
  connection_->Guard([&] {
    ci.Run([&](fb::Transaction& tr) {
      impl_->stmt = std::make_unique<fb::Statement>(ci.att, tr, impl_->scan.Sql);
      return 0;
    });
  });
}

namespace {
// With ParamCheck off, every parameter is sent in list order. Otherwise there is one value per
// marker: unnamed markers take parameters by position, counting unnamed markers only, and named
// ones go through find. For example, with two parameters, a third '?' raises SParameterNotFound
// for '3'. A name used twice is bound twice.
std::vector<fb::Value> BindMarkers(const fw::TSqlParamScan& scan, bool paramCheck, TParams* params,
                                   TComponent* owner, const std::function<TParam*(std::size_t, const String&)>& find) {
  if (!paramCheck) return ParamValues(params, owner);
  std::vector<fb::Value> values;
  values.reserve(scan.Markers.size());
  Integer unnamed = 0;
  for (std::size_t k = 0; k < scan.Markers.size(); ++k) {
    const String& name = scan.Markers[k];
    TParam* p = nullptr;
    if (name.empty()) {
      if (unnamed < params->Count()) p = params->Items(unnamed);
      ++unnamed;
      if (!p) DatabaseErrorFmt(DBConsts::SParameterNotFound, {IntToStr(unnamed)}, owner);
    } else {
      p = find(k, name);
      if (!p) DatabaseErrorFmt(DBConsts::SParameterNotFound, {name}, owner);
    }
    values.push_back(ToFbValue(p, owner));
  }
  return values;
}

// Text columns with either of the two character set ids tested here are counted as UTF8.
bool IsUtf8Text(const fb::Column& c) { return c.CharSet == 4 || c.CharSet == 3; }

// Size of a text column as the data framework counts it: 3 units per
// declared character for UTF8 text (what the application's field sizes
// assume), the declared characters otherwise.
Integer TextSize(const fb::Column& c) { return IsUtf8Text(c) ? 3 * c.CharLength : c.CharLength; }

}  // namespace

// The returned function refers to this set and its TImpl, and it is used only while one call binds
// its values.
std::function<TParam*(std::size_t, const String&)> TCustomSQLDataSet::FindMarker() {
  TImpl& im = *impl_;
  if (im.markerIndex.size() != im.scan.Markers.size()) im.markerIndex.assign(im.scan.Markers.size(), -1);
  return [this, &im](std::size_t k, const String& name) { return im.Find(params_, name, &im.markerIndex[k]); };
}

// With ExecDirect the command text is sent as written, with no parameters, and never through the
// kept statement, since kept then refers to an empty holder. Otherwise the scanned SQL is bound
// and run, using the prepared statement when there is one. rowsAffected_ is clamped as in
// TSQLConnection::Execute.
Integer TCustomSQLDataSet::ExecSQL(bool ExecDirect) {
  ++generation_;
  ConnectFor(u"execute");
  String sql;
  std::vector<fb::Value> values;
  if (ExecDirect) {
    sql = GetCommandText();
  } else {
    ScanText();
    sql = impl_->scan.Sql;
    values = BindMarkers(impl_->scan, paramCheck_, params_, this, FindMarker());
  }
  if (Trim(sql).empty()) DatabaseError(SEmptySQLStatement, this);
  auto& ci = *connection_->impl_;
  std::unique_ptr<fb::Statement> none;
  std::unique_ptr<fb::Statement>& kept = ExecDirect ? none : impl_->stmt;
  const Int64 n = connection_->Guard([&] {
    return ci.Run([&](fb::Transaction& tr) {
      StatementFor st(kept, ci.att, tr, sql);
      return st->Execute(tr, values).RowsAffected;
    });
  });
  rowsAffected_ = static_cast<Integer>(std::clamp<Int64>(n, 0, std::numeric_limits<Integer>::max()));
  return rowsAffected_;
}

void TCustomSQLDataSet::InternalOpen() {
  ++generation_;
  ConnectFor(u"open");
  // ctStoredProc is refused only after connecting, before anything is scanned or bound.
  if (commandType_ == TSQLCommandType::ctStoredProc) DatabaseError(SCommandTypeNotSupported, this);
  ScanText();
  if (Trim(impl_->scan.Sql).empty()) DatabaseError(SEmptySQLStatement, this);
  std::vector<fb::Value> values = BindMarkers(impl_->scan, paramCheck_, params_, this, FindMarker());
  auto& ci = *connection_->impl_;
  TRowStore::TFit fit;
  fit.trimChar = ci.trimChar;
  // A nonzero MaxBlobSize wins, and 0 defers to the connection. For example, MaxBlobSize 0 with
  // blobsize=64 cuts blobs at 64 KB, and a negative value cuts nothing.
  fit.blobLimitKB = maxBlobSize_ == 0 ? ci.blobSizeKB : maxBlobSize_;
  try {
    connection_->Guard([&] {
      ci.Run([&](fb::Transaction& tr) {
        StatementFor st(impl_->stmt, ci.att, tr, impl_->scan.Sql);
        // Checked before running, so that a statement without a result
        // (an INSERT given to Open) changes nothing.
        if (st->Columns().empty()) DatabaseError(SNoCursor, this);
        impl_->columns = st->Columns();
        impl_->rows.Begin(impl_->columns, fit);
        // Each row is copied into the store as it is fetched, inside the transaction, so the
        // statement has finished before Open returns.
        st->Execute(tr, values, [&](fb::Row& row) { impl_->rows.Add(row); });
        return 0;
      });
    });
  } catch (...) {
    // On failure the partial rows and columns are dropped, so the set keeps nothing of the failed
    // open.
    impl_->rows.Clear();
    impl_->columns.clear();
    throw;
  }
  // Record ids: an open of 5 rows with nextBase 0 uses ids 0..4 and leaves nextBase at 6. The
  // extra step means even an empty open advances, so the ids of an earlier open never match the
  // current one.
  impl_->base = impl_->nextBase;
  impl_->nextBase += static_cast<TRecordId>(impl_->rows.Count()) + 1;
  impl_->open = true;
  FillFieldDefs();
}

void TCustomSQLDataSet::InternalClose() {
  // Counts as a change, so a connect handler that closes the set is noticed by ConnectFor.
  ++generation_;
  impl_->open = false;
  impl_->rows.Clear();
  impl_->columns.clear();
}

bool TCustomSQLDataSet::IsCursorOpen() const { return impl_->open; }

// An open set already has its columns. A closed one prepares the statement only to learn its
// columns, which are dropped once the defs are filled.
void TCustomSQLDataSet::InternalInitFieldDefs() {
  if (impl_->open) {
    FillFieldDefs();
    return;
  }
  ConnectFor(u"read the fields of");
  ScanText();
  if (Trim(impl_->scan.Sql).empty()) DatabaseError(SEmptySQLStatement, this);
  auto& ci = *connection_->impl_;
  impl_->columns = connection_->Guard([&] {
    return ci.Run([&](fb::Transaction& tr) {
      StatementFor st(impl_->stmt, ci.att, tr, impl_->scan.Sql);
      return st->Columns();
    });
  });
  FillFieldDefs();
  impl_->columns.clear();
}

// The rebuild is bracketed by BeginUpdate and EndUpdate, and EndUpdate also runs when building
// throws.
void TCustomSQLDataSet::FillFieldDefs() {
  TFieldDefs* defs = FieldDefs();
  defs->BeginUpdate();
  try {
    defs->Clear();
    for (const fb::Column& c : impl_->columns) {
      // An alias wins over a name. A column with neither is named COLUMN plus the def's position,
      // so the third def becomes COLUMN3.
      String name = c.Alias.empty() ? c.Name : c.Alias;
      if (name.empty()) name = u"COLUMN" + IntToStr(defs->Count() + 1);
      // Two columns of one name (a join) keep both: the second becomes NAME_1.
      if (defs->IndexOf(name) >= 0) {
        // For example, ID, ID, ID become ID, ID_1 and ID_2.
        Integer k = 1;
        while (defs->IndexOf(name + u"_" + IntToStr(k)) >= 0) ++k;
        name += u"_" + IntToStr(k);
      }
      TFieldType type = TFieldType::ftUnknown;
      Integer size = 0, precision = 0;
      switch (c.Type) {
        case fb::FieldType::SmallInt:
        case fb::FieldType::Integer:
        case fb::FieldType::BigInt:
          // Scaled integers become FMTBcd, with size equal to the number of decimals and precision
          // 4, 9 or 18 by storage type. For example, INTEGER at scale -2 gives size 2 and
          // precision 9.
          if (c.Scale < 0) {
            type = TFieldType::ftFMTBcd;
            size = -c.Scale;
            precision = c.Type == fb::FieldType::SmallInt ? 4 : c.Type == fb::FieldType::Integer ? 9 : 18;
          } else {
            type = c.Type == fb::FieldType::SmallInt  ? TFieldType::ftSmallint
                   : c.Type == fb::FieldType::Integer ? TFieldType::ftInteger
                                                      : TFieldType::ftLargeint;
          }
          break;
        case fb::FieldType::Float:
        case fb::FieldType::Double: type = TFieldType::ftFloat; break;
        case fb::FieldType::Date: type = TFieldType::ftDate; break;
        case fb::FieldType::Time: type = TFieldType::ftTime; break;
        case fb::FieldType::TimeStamp: type = TFieldType::ftTimeStamp; break;
        case fb::FieldType::Boolean: type = TFieldType::ftBoolean; break;
        case fb::FieldType::Char:
          // Octet CHAR and VARCHAR columns become byte fields sized by the byte Length. Text
          // columns are sized by TextSize.
          if (c.CharSet == kOctets) {
            type = TFieldType::ftBytes;
            size = c.Length;
          } else {
            type = TFieldType::ftFixedWideChar;
            size = TextSize(c);
          }
          break;
        case fb::FieldType::VarChar:
          if (c.CharSet == kOctets) {
            type = TFieldType::ftVarBytes;
            size = c.Length;
          } else {
            type = TFieldType::ftWideString;
            size = TextSize(c);
          }
          break;
        case fb::FieldType::Blob: type = c.SubType == 1 ? TFieldType::ftWideMemo : TFieldType::ftBlob; break;
        // A column of NULL type becomes a one-character wide string.
        case fb::FieldType::Null:
          type = TFieldType::ftWideString;
          size = 1;
          break;
        default: break;
      }
      TFieldDef* d = defs->AddFieldDef(name);
      d->SetDataType(type);
      // Wide string types get a size of at least 1. Other types keep 0 when none was set.
      d->SetSize(std::max(size, type == TFieldType::ftWideString || type == TFieldType::ftFixedWideChar ? 1 : 0));
      if (precision) d->SetPrecision(precision);
      if (IsStringType(type) && c.CharLength > 0) d->SetCharLength(c.CharLength);
      d->SetRequired(!c.Nullable);
    }
  } catch (...) {
    defs->EndUpdate();
    throw;
  }
  defs->EndUpdate();
}

// Persistent fields learn the declared characters of their columns too.
void TCustomSQLDataSet::BindFields(bool Binding) {
  // Only string fields whose FieldNo falls inside FieldDefs get the def's CharLength. Other fields
  // are skipped.
  TDataSet::BindFields(Binding);
  if (!Binding) return;
  for (TField* f : *Fields()) {
    auto* sf = DynCast<TStringField>(f);
    const Integer no = f->FieldNo();
    if (!sf || no < 1 || no > FieldDefs()->Count()) continue;
    const TFieldDef* d = FieldDefs()->Items(no - 1);
    if (IsStringType(d->DataType())) sf->SetCharLength(d->CharLength());
  }
}

Integer TCustomSQLDataSet::CursorRecordCount() const { return static_cast<Integer>(impl_->rows.Count()); }

// Position 0 of the current open maps to base, so ids stay valid only for this open.
TRecordId TCustomSQLDataSet::CursorRecordId(Integer Position) const { return impl_->base + Position; }

// Ids outside the current open, including those of earlier opens, give -1.
Integer TCustomSQLDataSet::CursorPosition(TRecordId Id) const {
  const TRecordId p = Id - impl_->base;
  return p >= 0 && p < static_cast<TRecordId>(impl_->rows.Count()) ? static_cast<Integer>(p) : -1;
}

// Unknown ids and field numbers outside 1..columns give Null rather than raising.
Variant TCustomSQLDataSet::CursorGetValue(TRecordId Id, Integer FieldNo) const {
  const TRecordId p = Id - impl_->base;
  if (p < 0 || p >= static_cast<TRecordId>(impl_->rows.Count()) || FieldNo < 1 ||
      FieldNo > static_cast<Integer>(impl_->columns.size()))
    return Null();
  return impl_->rows.Get(static_cast<std::size_t>(p), static_cast<std::size_t>(FieldNo - 1));
}

// ---- What a provider needs ------------------------------------------------------------------

TSQLColumnOrigin TCustomSQLDataSet::FieldOrigin(StringView FieldName) const {
  // Field defs and columns share positions, so the def's index picks the column. Columns with no
  // relation, such as expressions, report an empty origin.
  const Integer i = FieldDefs()->IndexOf(FieldName);
  if (i < 0 || i >= static_cast<Integer>(impl_->columns.size())) return {};
  const fb::Column& c = impl_->columns[static_cast<std::size_t>(i)];
  return {c.Relation, c.Relation.empty() ? String() : c.Name};
}

// Columns with no relation are ignored, and columns from two different relations make the answer
// empty. For example, a join of ORDERS and ITEMS gives no table.
String TCustomSQLDataSet::PSGetTableName() const {
  String table;
  for (const fb::Column& c : impl_->columns) {
    if (c.Relation.empty()) continue;
    if (table.empty()) table = c.Relation;
    else if (table != c.Relation) return String();
  }
  return table;
}

// Asks the server's system tables for the table's primary key columns in key order, maps each to
// the field def at its column's position, and joins the names with ';', as in 'ID;LINE'. It runs
// only while connected.
String TCustomSQLDataSet::PSGetKeyFields() {
  const String table = PSGetTableName();
  if (table.empty() || !connection_ || !connection_->Connected()) return String();
  auto& ci = *connection_->impl_;
  const fb::ResultSet rs = connection_->Guard([&] {
    return ci.Run([&](fb::Transaction& tr) {
      return ci.att.Execute(tr,
                            u"select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c "
                            u"join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                            u"where c.RDB$RELATION_NAME = ? and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                            u"order by s.RDB$FIELD_POSITION",
                            {fb::Value::Text(table)});
    });
  });
  String keys;
  for (const fb::Row& row : rs.Rows) {
    // Trailing blanks are cut before the name is compared with the result's column names.
    const String column = TrimRight(row[0].AsText());
    String field;
    for (std::size_t i = 0; i < impl_->columns.size() && i < static_cast<std::size_t>(FieldDefs()->Count()); ++i)
      if (impl_->columns[i].Relation == table && impl_->columns[i].Name == column) {
        field = FieldDefs()->Items(static_cast<Integer>(i))->Name();
        break;
      }
    if (field.empty()) return String();  // the result cannot tell its rows apart by key
    if (!keys.empty()) keys += u';';
    keys += field;
  }
  return keys;
}

Integer TCustomSQLDataSet::PSExecuteStatement(const String& ASQL, TParams* AParams) {
  // Runs outside the data set, through the connection's own transaction handling.
  return CheckConnection()->Execute(ASQL, AParams);
}

// A set without a connection is never in a transaction.
bool TCustomSQLDataSet::PSInTransaction() const { return connection_ && connection_->InTransaction(); }

void TCustomSQLDataSet::PSStartTransaction() { CheckConnection()->StartTransaction(); }

// Raises SNoActiveTransaction through Commit or Rollback when the provider ends a transaction that
// was never started.
void TCustomSQLDataSet::PSEndTransaction(bool Commit) {
  TSQLConnection* c = CheckConnection();
  if (Commit) c->Commit();
  else c->Rollback();
}

// ---- TSQLDataSet and TSQLQuery ------------------------------------------------------------------

TSQLDataSet::TSQLDataSet(TComponent* AOwner) : TCustomSQLDataSet(AOwner) {}

// Setting the same text does nothing, so the set stays open and keeps its statement.
void TSQLDataSet::SetCommandText(const String& Value) {
  if (Value == commandText_) return;
  commandText_ = Value;
  CommandTextChanged();
}

TSQLQuery::TSQLQuery(TComponent* AOwner) : TCustomSQLDataSet(AOwner), sql_(new TStringList) {
  // Every change to SQL reaches CommandTextChanged through OnChange, so editing the lines closes
  // the set and rescans it.
  sql_->OnChange = TNotifyEvent(this, &TSQLQuery::SQLChanged);
}

TSQLQuery::~TSQLQuery() { sql_->Free(); }

TStrings* TSQLQuery::SQL() const { return sql_; }

void TSQLQuery::SetSQL(TStrings* Value) { sql_->Assign(Value); }

String TSQLQuery::GetCommandText() const { return sql_->Text(); }

// Scans afresh on each call and leaves the cached scan alone. With ParamCheck off the text is
// returned as written.
String TSQLQuery::Text() const {
  if (!ParamCheck()) return GetCommandText();
  return fw::ScanSqlParams(GetCommandText()).Sql;
}

void TSQLQuery::SQLChanged(TObject*) { CommandTextChanged(); }

// ---- Type information -----------------------------------------------------------------------------

IMPLEMENT_ENUM_INFO(TTransIsolationLevel, u"xilREADCOMMITTED", u"xilREPEATABLEREAD", u"xilDIRTYREAD", u"xilCUSTOM")
IMPLEMENT_ENUM_INFO(TSQLCommandType, u"ctQuery", u"ctTable", u"ctStoredProc")

static void PublishCustomConnection(TClassInfo& ci) {
  // Publishes LoginPrompt and the four connect handlers to the type information under these names.
  TClassBuilder<TCustomConnection> b(ci);
  b.Property(u"LoginPrompt", &TCustomConnection::LoginPrompt, &TCustomConnection::SetLoginPrompt).Default(true);
  b.Event(u"AfterConnect", &TCustomConnection::AfterConnect);
  b.Event(u"AfterDisconnect", &TCustomConnection::AfterDisconnect);
  b.Event(u"BeforeConnect", &TCustomConnection::BeforeConnect);
  b.Event(u"BeforeDisconnect", &TCustomConnection::BeforeDisconnect);
}
IMPLEMENT_CLASS_WITH(TCustomConnection, TComponent, PublishCustomConnection)

static void PublishSQLConnection(TClassInfo& ci) {
  TClassBuilder<TSQLConnection> b(ci);
  b.Property(u"ConnectionName", &TSQLConnection::ConnectionName, &TSQLConnection::SetConnectionName);
  b.Property(u"DriverName", &TSQLConnection::DriverName, &TSQLConnection::SetDriverName);
  b.Property(u"GetDriverFunc", &TSQLConnection::GetDriverFunc, &TSQLConnection::SetGetDriverFunc);
  b.Property(u"KeepConnection", &TSQLConnection::KeepConnection, &TSQLConnection::SetKeepConnection).Default(true);
  b.Property(u"LibraryName", &TSQLConnection::LibraryName, &TSQLConnection::SetLibraryName);
  b.Property(u"LoadParamsOnConnect", &TSQLConnection::LoadParamsOnConnect, &TSQLConnection::SetLoadParamsOnConnect)
      .Default(false);
  b.Property(u"Params", &TSQLConnection::Params, &TSQLConnection::SetParams);
  b.Property(u"VendorLib", &TSQLConnection::VendorLib, &TSQLConnection::SetVendorLib);
  // Connected is published through SetConnected, which defers the connect while the component is
  // loading.
  b.Property(u"Connected", &TSQLConnection::Connected, &TSQLConnection::SetConnected).Default(false);
  b.Event(u"OnLogin", &TSQLConnection::OnLogin);
}
IMPLEMENT_CLASS_WITH(TSQLConnection, TCustomConnection, PublishSQLConnection)

IMPLEMENT_CLASS(TCustomSQLDataSet, TDataSet)

static void PublishSQLDataSet(TClassInfo& ci) {
  // MaxBlobSize 0 is the default, which lets InternalOpen defer to the connection's blobsize.
  TClassBuilder<TSQLDataSet> b(ci);
  b.Property(u"CommandText", &TSQLDataSet::CommandText, &TSQLDataSet::SetCommandText);
  b.Property(u"CommandType", &TSQLDataSet::CommandType, &TSQLDataSet::SetCommandType)
      .Default(TSQLCommandType::ctQuery);
  b.Property(u"MaxBlobSize", &TSQLDataSet::MaxBlobSize, &TSQLDataSet::SetMaxBlobSize).Default(0);
  b.Property(u"ParamCheck", &TSQLDataSet::ParamCheck, &TSQLDataSet::SetParamCheck).Default(true);
  b.Property(u"Params", &TSQLDataSet::Params, &TSQLDataSet::SetParams);
  b.Property(u"SchemaName", &TSQLDataSet::SchemaName, &TSQLDataSet::SetSchemaName);
  b.Property(u"SQLConnection", &TSQLDataSet::SQLConnection, &TSQLDataSet::SetSQLConnection);
}
IMPLEMENT_CLASS_WITH(TSQLDataSet, TCustomSQLDataSet, PublishSQLDataSet)

static void PublishSQLQuery(TClassInfo& ci) {
  TClassBuilder<TSQLQuery> b(ci);
  b.Property(u"MaxBlobSize", &TSQLQuery::MaxBlobSize, &TSQLQuery::SetMaxBlobSize).Default(0);
  b.Property(u"ParamCheck", &TSQLQuery::ParamCheck, &TSQLQuery::SetParamCheck).Default(true);
  b.Property(u"Params", &TSQLQuery::Params, &TSQLQuery::SetParams);
  b.Property(u"SQL", &TSQLQuery::SQL, &TSQLQuery::SetSQL);
  b.Property(u"SQLConnection", &TSQLQuery::SQLConnection, &TSQLQuery::SetSQLConnection);
}
IMPLEMENT_CLASS_WITH(TSQLQuery, TCustomSQLDataSet, PublishSQLQuery)

void RegisterSqlClasses() {
  // Runs once per process. The DB classes are registered first, then the login event type, then
  // the three classes.
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterDBClasses();
  RegisterEventTypeName(TSQLConnectionLoginEvent::StaticSignature(), u"TSQLConnectionLoginEvent");
  RegisterClasses({TSQLConnection::StaticClass(), TSQLQuery::StaticClass(), TSQLDataSet::StaticClass()});
}
