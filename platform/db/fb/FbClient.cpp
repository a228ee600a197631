// Attachments, transactions and statements over the Firebird 3 OO API.
//
// Interfaces whose closing call (detach, commit, rollback, free, close)
// succeeds are released by that call; when it fails they must still be
// released, which the "quietly" helpers below take care of.
#include <locale.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/Utf16.h"
#include "platform/db/fb/FbApi.h"
#include "platform/db/fb/FbDates.h"

// Registers fb::Error as a class derived from Exception, through the framework's own macro.
IMPLEMENT_CLASS(fb::Error, Exception)

namespace fb {

namespace detail {

using namespace Firebird;

// Fetched once, on the first call, as a function-local static, so C++ initializes it once even
// with several threads. Provider, Util and every status object are reached through this master
// interface.
IMaster* Master() {
  static IMaster* master = fb_get_master_interface();
  return master;
}

// The dispatcher is taken from the master interface on first use. Every attach and create goes
// through it.
IProvider* Provider() {
  static IProvider* provider = Master()->getDispatcher();
  return provider;
}

// The utility interface builds the parameter blocks and formats the error text.
IUtil* Util() {
  static IUtil* util = Master()->getUtilInterface();
  return util;
}

namespace {

// The error codes of a status, in order.
std::vector<intptr_t> CodesOf(const intptr_t* errors) {
  // The status vector is a run of tag/value pairs ended by isc_arg_end. isc_arg_cstring carries a
  // length and a pointer, so it takes three slots. Only the values tagged isc_arg_gds are
  // collected. For example, {isc_arg_gds, isc_login, isc_arg_string, "x", isc_arg_end} yields just
  // {isc_login}. A null vector yields an empty list.
  std::vector<intptr_t> codes;
  for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
    if (p[0] == isc_arg_gds) codes.push_back(p[1]);
    p += p[0] == isc_arg_cstring ? 3 : 2;
  }
  return codes;
}

// The kind an error's codes give; the first that any code names, in the
// order of the table.
ErrorKind KindOf(const intptr_t* errors) {
  // The table's row order decides, not the order of the codes in the status. A status holding
  // isc_net_read_err and then isc_login is LoginRefused, because that row is checked first.
  const std::vector<intptr_t> codes = CodesOf(errors);
  static const struct {
    ErrorKind Kind;
    std::vector<intptr_t> Codes;
  } kinds[] = {
      {ErrorKind::LoginRefused, {isc_login}},
      {ErrorKind::LinkLost,
       {isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
        isc_net_server_shutdown}},
      {ErrorKind::CannotOpen, {isc_io_error, isc_io_open_err, isc_bad_db_format, isc_wrong_ods, isc_unavailable}},
      {ErrorKind::Unreachable,
       {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_connect_listen_err, isc_net_init_error}},
  };
  for (const auto& k : kinds)
    for (intptr_t c : codes)
      if (std::find(k.Codes.begin(), k.Codes.end(), c) != k.Codes.end()) return k.Kind;
  return ErrorKind::Other;
}

// Whether a status holding errors names Code among them.
bool Names(IStatus* status, intptr_t code) {
  // Searches every gds code of the status, not only the first, so a code given as a secondary
  // cause is also found.
  const std::vector<intptr_t> codes = CodesOf(status->getErrors());
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Builds fb::Error from the formatted text, the SQLSTATE, the SQLCODE, the leading gds code and
// the ErrorKind. Each one is derived from the same error vector.
void Raise(IStatus* status) {
  const intptr_t* errors = status->getErrors();
  char text[8192];
  // Keeps the buffer a valid empty string in case formatStatus writes nothing.
  text[0] = 0;
  Util()->formatStatus(text, sizeof text, status);
  std::string message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // A SQLSTATE has five characters. The sixth, zeroed slot keeps the buffer terminated.
  char state[6] = {};
  fb_sqlstate(state, errors);
  const Integer sqlCode = isc_sqlcode(errors);
  // Only a vector that begins with isc_arg_gds has a leading code; any other shape gives 0.
  const Integer gdsCode = errors[0] == isc_arg_gds ? static_cast<Integer>(errors[1]) : 0;
  throw Error(Utf8ToString(message), sqlCode, gdsCode, Utf8ToString(state), KindOf(errors));
}

// Used for errors found by this layer itself, with no server status behind them. The codes keep
// their defaults.
void Raise(const char* utf8Message) { throw Error(Utf8ToString(utf8Message)); }

namespace {

// Releases a reference-counted interface at scope end.
template <class T>
class Ref {
 public:
  // Owns one reference to a reference-counted interface and drops it at scope end.
  explicit Ref(T* p = nullptr) : p_(p) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  // Hands the reference to the caller, who must then release it. The destructor no longer touches
  // it.
  T* release() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_;
};

// Closes a result set or blob at scope end unless closed already.
template <class T>
class Closer {
 public:
  explicit Closer(T* p) : p_(p) {}
  // Runs only on a path where Close was never reached, for example when an exception left a fetch
  // loop. It uses a CheckStatusWrapper, so a failing close sets flags instead of throwing from a
  // destructor. A successful close frees the interface, and a failed one is released by hand.
  ~Closer() {
    if (!p_) return;
    IStatus* st = Master()->getStatus();
    CheckStatusWrapper w(st);
    p_->close(&w);
    if (w.getState() & IStatus::STATE_ERRORS) p_->release();
    st->dispose();
  }
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // p_ is cleared before the call, so the destructor never closes a second time. If close throws,
  // the interface is released and the error goes on to the caller. A successful close has already
  // freed the interface.
  void Close(Status& st) {
    T* p = p_;
    p_ = nullptr;
    try {
      p->close(st.get());
    } catch (...) {
      p->release();
      throw;
    }
  }

 private:
  T* p_;
};

// Compares ASCII case-insensitively, folding only a. b must be written in lower case: "User_Name"
// matches u"user_name", but a b of u"User_Name" would never match anything.
bool SameName(const String& a, const char16_t* b) {
  const std::size_t n = std::char_traits<char16_t>::length(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (fw::AsciiLower(a[i]) != b[i]) return false;
  }
  return true;
}

// The defaults hold when a setting is not given: UTF8 and dialect 3. Empty user, password and role
// are left out of the parameter block.
struct ConnectSettings {
  std::string user, password, role, charset = "UTF8";
  Integer dialect = 3;
};

std::string Upper(std::string s) {
  for (char& c : s) c = fw::AsciiUpper(c);
  return s;
}

// Unknown names are ignored. When a name repeats, the last value wins. The dialect must be a whole
// decimal number from 1 to 3: "3" passes, while "3x", "", "0" and "4" all throw. An empty
// character set keeps the current one. The value is upper-cased, so "utf8" is accepted as "UTF8".
ConnectSettings ReadParams(const Params& params) {
  ConnectSettings cs;
  for (const auto& [name, value] : params) {
    if (SameName(name, u"user_name")) {
      cs.user = StringToUtf8(value);
    } else if (SameName(name, u"password")) {
      cs.password = StringToUtf8(value);
    } else if (SameName(name, u"rolename")) {
      cs.role = StringToUtf8(value);
    } else if (SameName(name, u"sqldialect") || SameName(name, u"sql_dialect")) {
      const std::string v = StringToUtf8(value);
      Integer d = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
      if (ec != std::errc() || p != v.data() + v.size() || d < 1 || d > 3)
        throw Error(u"Invalid SQL dialect: " + value);
      cs.dialect = d;
    } else if (SameName(name, u"servercharset") || SameName(name, u"lc_ctype")) {
      if (!value.empty()) cs.charset = Upper(StringToUtf8(value));
    }
  }
  // Text crosses this layer as UTF-8 only; another connection character set
  // would hand back bytes that decode to the wrong characters.
  if (cs.charset != "UTF8" && cs.charset != "UNICODE_FSS")
    throw Error(u"Connection character set " + Utf8ToString(cs.charset) + u" is not supported; use UTF8");
  return cs;
}

// Builds a database parameter block.
std::vector<unsigned char> BuildDpb(const ConnectSettings& cs, bool create, Integer pageSize) {
  // The throwing Status turns any builder failure into an exception. The local Disposer disposes
  // of the builder on every exit, including a throw.
  Status st;
  IXpbBuilder* b = Util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0);
  struct Disposer {
    IXpbBuilder* b;
    ~Disposer() { b->dispose(); }
  } guard{b};
  // Empty strings are left out rather than sent as empty items. The character set and the dialect
  // are always sent.
  if (!cs.user.empty()) b->insertString(st.get(), isc_dpb_user_name, cs.user.c_str());
  if (!cs.password.empty()) b->insertString(st.get(), isc_dpb_password, cs.password.c_str());
  if (!cs.role.empty()) b->insertString(st.get(), isc_dpb_sql_role_name, cs.role.c_str());
  b->insertString(st.get(), isc_dpb_lc_ctype, cs.charset.c_str());
  b->insertInt(st.get(), isc_dpb_sql_dialect, cs.dialect);
  if (create) {
    // Only when the database is created: the connection character set also becomes the database's
    // default. The page size is sent only when it is positive, so 0 leaves the choice to the
    // server.
    b->insertString(st.get(), isc_dpb_set_db_charset, cs.charset.c_str());
    if (pageSize > 0) b->insertInt(st.get(), isc_dpb_page_size, pageSize);
  }
  // The buffer belongs to the builder. It is copied into the vector before the Disposer runs.
  const unsigned char* p = b->getBuffer(st.get());
  return std::vector<unsigned char>(p, p + b->getBufferLength(st.get()));
}

// The client library converts database file names between UTF-8 and the
// character set of the calling thread's locale, which for a program that never
// chose a locale is ASCII, so any non-ASCII folder name fails. While it opens
// or creates a database, this thread's character-type locale is UTF-8 (and
// only that: nothing else of the program sees a locale).
class Utf8FileNames {
 public:
  // The locale is created once for the whole process. If C.UTF-8 is missing, newlocale returns 0,
  // nothing is switched, and the destructor has nothing to restore. uselocale changes only the
  // calling thread.
  Utf8FileNames() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8) previous_ = uselocale(utf8);
  }
  ~Utf8FileNames() {
    // Puts back whatever locale this thread had before, which may be the global one.
    if (previous_) uselocale(previous_);
  }
  Utf8FileNames(const Utf8FileNames&) = delete;
  Utf8FileNames& operator=(const Utf8FileNames&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

// At its first attach or create (even one that fails) the client library
// installs handlers for SIGINT and SIGTERM that shut every connection down
// and let the process carry on, so a program asked to end would go on with
// dead connections instead. Around the first such call the program's own
// handling of both signals is kept and put back afterwards; the library
// installs its handlers only once.
std::mutex firstConnect;
// Set once the first connect has run. After that, calls skip the mutex entirely.
std::atomic<bool> signalsKept{false};

// Double-checked: the flag is read without the lock, then read again under it, in case another
// thread finished the first connect while this one waited. Concurrent first connects run one after
// another. Restore saves both handlers before the call and reinstates them in its destructor, so
// this also happens when the call throws. Even a failed first attach therefore counts as done.
void KeepingProgramSignals(const std::function<void()>& call) {
  if (signalsKept.load()) return call();
  std::lock_guard lock(firstConnect);
  if (signalsKept.load()) return call();
  struct Restore {
    struct sigaction interrupt {}, terminate{};
    Restore() {
      sigaction(SIGINT, nullptr, &interrupt);
      sigaction(SIGTERM, nullptr, &terminate);
    }
    ~Restore() {
      sigaction(SIGINT, &interrupt, nullptr);
      sigaction(SIGTERM, &terminate, nullptr);
      signalsKept.store(true);
    }
  } restore;
  call();
}

// For example, Snapshot with Wait, LockTimeout 5 and ReadOnly false gives concurrency, wait,
// lock_timeout 5 and write. Read committed also chooses between rec_version and no_rec_version. A
// lock timeout is only sent when waiting and when it is positive.
std::vector<unsigned char> BuildTpb(const TransactionOptions& o) {
  Status st;
  IXpbBuilder* b = Util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0);
  struct Disposer {
    IXpbBuilder* b;
    ~Disposer() { b->dispose(); }
  } guard{b};
  switch (o.Isolation) {
    case Isolation::ReadCommitted:
      b->insertTag(st.get(), isc_tpb_read_committed);
      b->insertTag(st.get(), o.RecVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
      break;
    case Isolation::Snapshot: b->insertTag(st.get(), isc_tpb_concurrency); break;
    case Isolation::SnapshotTableStability: b->insertTag(st.get(), isc_tpb_consistency); break;
  }
  b->insertTag(st.get(), o.Wait ? isc_tpb_wait : isc_tpb_nowait);
  if (o.Wait && o.LockTimeout > 0) b->insertInt(st.get(), isc_tpb_lock_timeout, o.LockTimeout);
  b->insertTag(st.get(), o.ReadOnly ? isc_tpb_read : isc_tpb_write);
  const unsigned char* p = b->getBuffer(st.get());
  return std::vector<unsigned char>(p, p + b->getBufferLength(st.get()));
}

// Any statement type code not listed maps to Unknown rather than failing.
StatementType MapStatementType(unsigned t) {
  switch (t) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_ddl: return StatementType::DDL;
    case isc_info_sql_stmt_get_segment: return StatementType::GetSegment;
    case isc_info_sql_stmt_put_segment: return StatementType::PutSegment;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    case isc_info_sql_stmt_start_trans: return StatementType::StartTransaction;
    case isc_info_sql_stmt_commit: return StatementType::Commit;
    case isc_info_sql_stmt_rollback: return StatementType::Rollback;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_set_generator: return StatementType::SetGenerator;
    case isc_info_sql_stmt_savepoint: return StatementType::SavePoint;
    default: return StatementType::Unknown;
  }
}

// SQL_D_FLOAT is read as a double, like SQL_DOUBLE. Any unlisted type maps to Unknown; RowReader
// rejects it later when a value of that type is read.
FieldType MapFieldType(unsigned sqlType) {
  switch (sqlType) {
    case SQL_SHORT: return FieldType::SmallInt;
    case SQL_LONG: return FieldType::Integer;
    case SQL_INT64: return FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE: case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::TimeStamp;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    case SQL_BLOB: return FieldType::Blob;
    case SQL_ARRAY: return FieldType::Array;
    case SQL_NULL: return FieldType::Null;
    default: return FieldType::Unknown;
  }
}

// Builds one Column per message field, in field order. The same order is used by the offsets in
// RowReader and by the parameter index in ParamWriter.
std::vector<Column> Describe(Status& st, IMessageMetadata* m) {
  std::vector<Column> cols;
  const unsigned n = m->getCount(st.get());
  cols.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    Column c;
    c.Name = Utf8ToString(m->getField(st.get(), i));
    c.Alias = Utf8ToString(m->getAlias(st.get(), i));
    c.Relation = Utf8ToString(m->getRelation(st.get(), i));
    c.Owner = Utf8ToString(m->getOwner(st.get(), i));
    // The low bit of a Firebird SQL type marks the field as nullable. It is cleared so that
    // SQL_VARYING + 1 compares equal to SQL_VARYING.
    c.SqlType = static_cast<Integer>(m->getType(st.get(), i) & ~1u);
    c.Type = MapFieldType(static_cast<unsigned>(c.SqlType));
    c.SubType = m->getSubType(st.get(), i);
    c.Scale = m->getScale(st.get(), i);
    c.Length = static_cast<Integer>(m->getLength(st.get(), i));
    // Keeps only the low byte as the character set id, which is what kOctets and BytesPerCharacter
    // are compared against.
    c.CharSet = static_cast<Integer>(m->getCharSet(st.get(), i) & 0xFF);
    c.Nullable = m->isNullable(st.get(), i) != 0;
    if (c.Type == FieldType::Char || c.Type == FieldType::VarChar)
      c.CharLength = c.Length / BytesPerCharacter(c.CharSet);
    cols.push_back(std::move(c));
  }
  return cols;
}

// These are the Firebird character set ids for OCTETS and UTF8. kMaxSegment caps each putSegment
// call.
constexpr Integer kOctets = 1;
constexpr unsigned kUtf8 = 4;
constexpr unsigned kMaxSegment = 32768;

// Decodes CHAR(n) text, keeping exactly n characters: the server pads to the
// column's byte size, which for multi-byte sets holds more spaces than n.
String DecodeChar(const char* p, std::size_t bytes, Integer chars) {
  // For example, CHAR(3) in UTF8 holding "ab" arrives as 12 bytes: "ab" and ten spaces. Spaces are
  // cut from the end until 3 characters are left, giving "ab ". Only trailing spaces are removed.
  // With chars <= 0 the text is returned whole.
  String s = Utf8ToString(std::string_view(p, bytes));
  if (chars <= 0) return s;
  std::size_t count = CharacterCount(s);
  while (count > static_cast<std::size_t>(chars) && !s.empty() && s.back() == u' ') {
    s.pop_back();
    --count;
  }
  return s;
}

// The loop stops only on RESULT_NO_DATA. A partial segment (RESULT_SEGMENT) is therefore appended
// too, and reading goes on. If getSegment throws, the Closer closes the blob.
std::string ReadBlob(Status& st, IAttachment* att, ITransaction* tra, ISC_QUAD id) {
  Closer<IBlob> blob(att->openBlob(st.get(), tra, &id, 0, nullptr));
  std::string data;
  std::vector<char> buf(65535);
  for (;;) {
    unsigned got = 0;
    const int r = blob->getSegment(st.get(), static_cast<unsigned>(buf.size()), buf.data(), &got);
    if (r == IStatus::RESULT_NO_DATA) break;
    data.append(buf.data(), got);
  }
  blob.Close(st);
  return data;
}

// The data is written in chunks of at most kMaxSegment bytes. For example, 70000 bytes go as
// 32768, 32768 and 4464. A size of 0 creates an empty blob. The returned id is what goes into the
// message field.
ISC_QUAD WriteBlob(Status& st, IAttachment* att, ITransaction* tra, const void* data, std::size_t size,
                   bool text) {
  ISC_QUAD id{};
  // A text blob is written in the connection's character set; the server
  // converts it to the column's.
  const unsigned char textBpb[] = {isc_bpb_version1, isc_bpb_source_type, 1, 1, isc_bpb_source_interp,
                                   1, static_cast<unsigned char>(kUtf8)};
  Closer<IBlob> blob(text ? att->createBlob(st.get(), tra, &id, sizeof textBpb, textBpb)
                          : att->createBlob(st.get(), tra, &id, 0, nullptr));
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(size, kMaxSegment));
    blob->putSegment(st.get(), n, p);
    p += n;
    size -= n;
  }
  blob.Close(st);
  return id;
}

// The message offsets need not be aligned for T. memcpy reads and writes them without an unaligned
// or type-punned access.
template <class T>
T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
void Store(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// ISC_DATE counts days from the server's epoch. Adding kServerEpochFromUnix gives days since the
// Unix epoch, which CivilFromDays turns into year, month and day.
DateTimeParts DateParts(ISC_DATE d) {
  DateTimeParts p;
  CivilFromDays(static_cast<Int64>(d) + kServerEpochFromUnix, p.Year, p.Month, p.Day);
  return p;
}

// ISC_TIME counts ten-thousandths of a second since midnight. For example, 452960001 gives
// Fraction 1, then 45296 seconds: Second 56, Minute 34, Hour 12.
void TimeParts(ISC_TIME t, DateTimeParts& p) {
  p.Fraction = static_cast<Integer>(t % 10000);
  t /= 10000;
  p.Second = static_cast<Integer>(t % 60);
  t /= 60;
  p.Minute = static_cast<Integer>(t % 60);
  p.Hour = static_cast<Integer>(t / 60);
}

ISC_DATE ServerDate(const DateTimeParts& p) {
  return static_cast<ISC_DATE>(DaysFromCivil(p.Year, p.Month, p.Day) - kServerEpochFromUnix);
}

// This is the inverse of TimeParts: 12:34:56 with Fraction 1 gives ((12*60+34)*60+56)*10000+1 =
// 452960001. The date is the inverse of DateParts.
ISC_TIME ServerTime(const DateTimeParts& p) {
  return static_cast<ISC_TIME>(((p.Hour * 60 + p.Minute) * 60 + p.Second) * 10000 + p.Fraction);
}

// One output message decoded into a row.
class RowReader {
 public:
  // The offsets are read once. Each fetch fills Buffer(), and Read then decodes that one message.
  // cols_ is only a reference, so the column vector must outlive the reader; Execute passes
  // rs.Columns, which does.
  RowReader(Status& st, IMessageMetadata* meta, const std::vector<Column>& cols)
      : cols_(cols), buffer_(meta->getMessageLength(st.get())) {
    for (unsigned i = 0; i < cols.size(); ++i) {
      offsets_.push_back(meta->getOffset(st.get(), i));
      nullOffsets_.push_back(meta->getNullOffset(st.get(), i));
    }
  }
  unsigned char* Buffer() { return buffer_.data(); }

  Row Read(Status& st, IAttachment* att, ITransaction* tra) const {
    Row row;
    row.reserve(cols_.size());
    for (std::size_t i = 0; i < cols_.size(); ++i) row.push_back(ReadValue(st, att, tra, i));
    return row;
  }

 private:
  Value ReadValue(Status& st, IAttachment* att, ITransaction* tra, std::size_t i) const {
    // A nonzero null indicator means SQL NULL, whatever the data bytes hold.
    if (Load<ISC_SHORT>(buffer_.data() + nullOffsets_[i]) != 0) return Value();
    const Column& c = cols_[i];
    const unsigned char* p = buffer_.data() + offsets_[i];
    switch (c.SqlType) {
      // Exact numerics keep their raw integer and the column's scale. For example, NUMERIC(9,2)
      // holding 123.45 arrives as 12345 with Scale -2.
      case SQL_SHORT: return Value::Int(Load<ISC_SHORT>(p), c.Scale);
      case SQL_LONG: return Value::Int(Load<ISC_LONG>(p), c.Scale);
      case SQL_INT64: return Value::Int(Load<ISC_INT64>(p), c.Scale);
      case SQL_FLOAT: return Value::Float(Load<float>(p));
      case SQL_DOUBLE: case SQL_D_FLOAT: return Value::Float(Load<double>(p));
      case SQL_BOOLEAN: return Value::Bool(*p != 0);
      case SQL_TYPE_DATE: {
        DateTimeParts parts = DateParts(Load<ISC_DATE>(p));
        return Value::Date(parts.Year, parts.Month, parts.Day);
      }
      case SQL_TYPE_TIME: {
        DateTimeParts parts;
        TimeParts(Load<ISC_TIME>(p), parts);
        return Value::Time(parts.Hour, parts.Minute, parts.Second, parts.Fraction);
      }
      case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = Load<ISC_TIMESTAMP>(p);
        DateTimeParts parts = DateParts(ts.timestamp_date);
        TimeParts(ts.timestamp_time, parts);
        return Value::TimeStamp(parts);
      }
      case SQL_TEXT: {
        const char* s = reinterpret_cast<const char*>(p);
        // OCTETS text comes back as raw bytes of the full declared Length, padding included. Other
        // character sets are decoded and trimmed to CharLength.
        if (c.CharSet == kOctets) return Value::Bytes(TBytes(p, static_cast<std::size_t>(c.Length)));
        return Value::Text(DecodeChar(s, static_cast<std::size_t>(c.Length), c.CharLength));
      }
      case SQL_VARYING: {
        // VARCHAR data is a 2-byte length prefix followed by that many bytes.
        const std::size_t n = Load<ISC_USHORT>(p);
        if (c.CharSet == kOctets) return Value::Bytes(TBytes(p + 2, n));
        return Value::Text(Utf8ToString(std::string_view(reinterpret_cast<const char*>(p + 2), n)));
      }
      case SQL_BLOB: {
        // The blob is opened on the same attachment and transaction as the fetch. Subtype 1 is
        // decoded as UTF-8 text; any other subtype comes back as bytes.
        const std::string data = ReadBlob(st, att, tra, Load<ISC_QUAD>(p));
        if (c.SubType == 1) return Value::Text(Utf8ToString(data));
        return Value::Bytes(TBytes(reinterpret_cast<const Byte*>(data.data()), data.size()));
      }
      case SQL_NULL: return Value();
      // Types with no case here, SQL_ARRAY among them, throw with the column's alias in the
      // message.
      default:
        throw Error(u"Unsupported column type " + Utf8ToString(std::to_string(c.SqlType)) + u" of " +
                    c.Alias);
    }
  }

  const std::vector<Column>& cols_;
  std::vector<unsigned char> buffer_;
  std::vector<unsigned> offsets_, nullOffsets_;
};

// Renders a number as decimal text, used when a number is sent to a blob parameter.
std::string NumberText(const Value& v) {
  char buf[64];
  // A float uses to_chars, which gives the shortest text that reads back as the same double.
  if (v.GetKind() == Value::Kind::Float) {
    auto r = std::to_chars(buf, buf + sizeof buf, v.AsDouble());
    return std::string(buf, r.ptr);
  }
  // An exact numeric as digits with the decimal point placed by the scale.
  Int64 raw = v.AsInt64();
  const bool neg = raw < 0;
  // The magnitude is taken in unsigned arithmetic, so the most negative Int64 can be negated
  // without overflow.
  UInt64 mag = neg ? 0 - static_cast<UInt64>(raw) : static_cast<UInt64>(raw);
  auto r = std::to_chars(buf, buf + sizeof buf, mag);
  std::string digits(buf, r.ptr);
  const Integer scale = v.Scale();
  if (scale < 0) {
    const std::size_t places = static_cast<std::size_t>(-scale);
    // For example, raw 5 with scale -3: digits "5" are padded with zeros to "0005", then the point
    // gives "0.005". Raw -12345 with scale -2 gives "-123.45", and raw 7 with scale 2 gives "700".
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, 1, '.');
  } else if (scale > 0) {
    digits.append(static_cast<std::size_t>(scale), '0');
  }
  return neg ? "-" + digits : digits;
}

// The input message: the statement's parameter description adjusted to the
// values given (the server converts from the sent type to the parameter's),
// and the buffer holding them.
class ParamWriter {
 public:
  // The work runs in two passes. First each value's type is set on a builder copied from the
  // declared metadata. Then the built metadata sizes a zeroed buffer, and each value is written
  // into it. texts carries the UTF-8 made in Describe over to Write, so the VARYING length
  // declared matches the bytes written. The builder is released by Ref at scope end; meta_ is
  // owned and released in the destructor. params and values must be the same size, which Execute
  // checks.
  ParamWriter(Status& st, IMessageMetadata* declared, const std::vector<Column>& params,
              const std::vector<Value>& values, IAttachment* att, ITransaction* tra) {
    Ref<IMetadataBuilder> b(declared->getBuilder(st.get()));
    std::vector<std::string> texts(values.size());
    for (unsigned i = 0; i < values.size(); ++i) Describe(st, b.get(), i, params[i], values[i], texts[i]);
    meta_ = b->getMetadata(st.get());
    buffer_.assign(meta_->getMessageLength(st.get()), 0);
    for (unsigned i = 0; i < values.size(); ++i)
      Write(st, i, params[i], values[i], texts[i], att, tra);
  }
  ~ParamWriter() {
    if (meta_) meta_->release();
  }
  ParamWriter(const ParamWriter&) = delete;
  ParamWriter& operator=(const ParamWriter&) = delete;
  IMessageMetadata* Meta() const { return meta_; }
  unsigned char* Buffer() { return buffer_.data(); }

 private:
  // All five attributes are set, so nothing from the declared type carries over, such as its
  // character set or scale.
  static void SetType(Status& st, IMetadataBuilder* b, unsigned i, unsigned type, unsigned length,
                      int scale = 0, int subType = 0, unsigned charSet = 0) {
    b->setType(st.get(), i, type);
    b->setLength(st.get(), i, length);
    b->setScale(st.get(), i, scale);
    b->setSubType(st.get(), i, subType);
    b->setCharSet(st.get(), i, charSet);
  }

  // A Null keeps the declared type. A number meant for a boolean parameter is sent as a boolean. A
  // number meant for a blob is sent as its decimal text in a blob. Otherwise an Int goes as INT64
  // with its own scale, and a Float as DOUBLE. Text and bytes become VARYING fields sized to their
  // byte length, unless the parameter is a blob.
  static void Describe(Status& st, IMetadataBuilder* b, unsigned i, const Column& p, const Value& v,
                       std::string& text) {
    const bool blob = p.SqlType == SQL_BLOB;
    switch (v.GetKind()) {
      case Value::Kind::Null:  // the declared type serves
        return;
      case Value::Kind::Int:
      case Value::Kind::Float:
        if (p.SqlType == SQL_BOOLEAN) {
          SetType(st, b, i, SQL_BOOLEAN, 1);
        } else if (blob) {
          text = NumberText(v);
          SetType(st, b, i, SQL_BLOB, sizeof(ISC_QUAD), 0, p.SubType, static_cast<unsigned>(p.CharSet));
        } else if (v.GetKind() == Value::Kind::Int) {
          SetType(st, b, i, SQL_INT64, sizeof(ISC_INT64), v.Scale());
        } else {
          SetType(st, b, i, SQL_DOUBLE, sizeof(double));
        }
        return;
      case Value::Kind::Text:
        text = StringToUtf8(v.AsText());
        if (blob)
          SetType(st, b, i, SQL_BLOB, sizeof(ISC_QUAD), 0, p.SubType, static_cast<unsigned>(p.CharSet));
        else
          SetType(st, b, i, SQL_VARYING, static_cast<unsigned>(std::max<std::size_t>(text.size(), 1)), 0, 0,
                  kUtf8);
        return;
      case Value::Kind::Bytes:
        if (blob)
          SetType(st, b, i, SQL_BLOB, sizeof(ISC_QUAD), 0, p.SubType, static_cast<unsigned>(p.CharSet));
        else
          SetType(st, b, i, SQL_VARYING, static_cast<unsigned>(std::max<std::size_t>(v.AsBytes().Length(), 1)),
                  0, 0, kOctets);
        return;
      case Value::Kind::Boolean: SetType(st, b, i, SQL_BOOLEAN, 1); return;
      case Value::Kind::Date: SetType(st, b, i, SQL_TYPE_DATE, sizeof(ISC_DATE)); return;
      case Value::Kind::Time: SetType(st, b, i, SQL_TYPE_TIME, sizeof(ISC_TIME)); return;
      case Value::Kind::TimeStamp: SetType(st, b, i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); return;
    }
  }

  // The type is read back from the built metadata, not the value, so the switch follows what
  // Describe chose. A null value only sets the indicator to -1; its data bytes stay zero.
  void Write(Status& st, unsigned i, const Column& p, const Value& v, const std::string& text,
             IAttachment* att, ITransaction* tra) {
    unsigned char* nullp = buffer_.data() + meta_->getNullOffset(st.get(), i);
    unsigned char* d = buffer_.data() + meta_->getOffset(st.get(), i);
    const unsigned type = meta_->getType(st.get(), i) & ~1u;
    Store<ISC_SHORT>(nullp, v.IsNull() ? -1 : 0);
    if (v.IsNull()) return;
    switch (type) {
      case SQL_BLOB: {
        const bool textBlob = p.SubType == 1;
        const ISC_QUAD id =
            v.GetKind() == Value::Kind::Bytes
                ? WriteBlob(st, att, tra, v.AsBytes().Data(), v.AsBytes().Length(), textBlob)
                : WriteBlob(st, att, tra, text.data(), text.size(), textBlob);
        Store(d, id);
        return;
      }
      case SQL_BOOLEAN:
        *d = (v.GetKind() == Value::Kind::Boolean ? v.AsBool() : v.AsDouble() != 0) ? 1 : 0;
        return;
      case SQL_INT64: Store<ISC_INT64>(d, v.AsInt64()); return;
      case SQL_DOUBLE: Store<double>(d, v.AsDouble()); return;
      case SQL_VARYING:
        if (v.GetKind() == Value::Kind::Bytes) {
          // CheckParamSizes has already limited non-blob text and bytes to kMaxVarying, so the
          // length fits the 2-byte prefix.
          Store<ISC_USHORT>(d, static_cast<ISC_USHORT>(v.AsBytes().Length()));
          if (v.AsBytes().Length()) std::memcpy(d + 2, v.AsBytes().Data(), v.AsBytes().Length());
        } else {
          Store<ISC_USHORT>(d, static_cast<ISC_USHORT>(text.size()));
          std::memcpy(d + 2, text.data(), text.size());
        }
        return;
      case SQL_TYPE_DATE: Store(d, ServerDate(v.AsDateTimeParts())); return;
      case SQL_TYPE_TIME: Store(d, ServerTime(v.AsDateTimeParts())); return;
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ServerDate(v.AsDateTimeParts());
        ts.timestamp_time = ServerTime(v.AsDateTimeParts());
        Store(d, ts);
        return;
      }
      // Reached for any built type this switch has no case for.
      default: Raise("Parameter value cannot be converted");
    }
  }

  IMessageMetadata* meta_ = nullptr;
  std::vector<unsigned char> buffer_;
};

// This is the byte limit for text or bytes sent in a non-blob parameter, checked before any
// message is built.
constexpr std::size_t kMaxVarying = 32765;

// Text is measured in UTF-8 bytes, not characters. For example, 20000 characters that take 2 bytes
// each make 40000 bytes and are refused. Blob parameters and the other value kinds are not limited
// here.
void CheckParamSizes(const std::vector<Column>& params, const std::vector<Value>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (params[i].SqlType == SQL_BLOB) continue;
    std::size_t n = 0;
    if (values[i].GetKind() == Value::Kind::Text) n = StringToUtf8(values[i].AsText()).size();
    if (values[i].GetKind() == Value::Kind::Bytes) n = values[i].AsBytes().Length();
    if (n > kMaxVarying)
      throw Error(u"Parameter " + Utf8ToString(std::to_string(i + 1)) + u" is too long (" +
                  Utf8ToString(std::to_string(n)) + u" bytes) for a non-blob parameter");
  }
}

}  // namespace

// Dead entries are pruned on each add, so the list grows only with handles still alive.
void AttachmentImpl::Track(const std::shared_ptr<TransactionImpl>& t) {
  std::erase_if(transactions, [](const auto& w) { return w.expired(); });
  transactions.push_back(t);
}

void AttachmentImpl::Track(const std::shared_ptr<StatementImpl>& s) {
  std::erase_if(statements, [](const auto& w) { return w.expired(); });
  statements.push_back(s);
}

// Statements are freed before transactions are rolled back, all with errors ignored, so that
// ending the attachment goes on even when some of them fail.
void AttachmentImpl::EndAll() {
  for (auto& w : statements)
    if (auto s = w.lock()) s->FreeQuietly();
  for (auto& w : transactions)
    if (auto t = w.lock()) t->RollbackQuietly();
  statements.clear();
  transactions.clear();
}

// A transaction that was never committed or rolled back is rolled back when its last owner lets it
// go.
TransactionImpl::~TransactionImpl() { RollbackQuietly(); }

// tra is null afterwards, so a second call does nothing. Errors are ignored: on success the
// rollback frees the interface, and on failure it is released by hand.
void TransactionImpl::RollbackQuietly() {
  if (!tra) return;
  IStatus* st = Master()->getStatus();
  CheckStatusWrapper w(st);
  tra->rollback(&w);
  if (w.getState() & IStatus::STATE_ERRORS) tra->release();
  st->dispose();
  tra = nullptr;
}

StatementImpl::~StatementImpl() { FreeQuietly(); }

// stmt is stored before the describe calls. If one of them throws, FreeQuietly can still release
// what was already obtained. PREFETCH_METADATA asks for the description along with the prepare.
void StatementImpl::Prepare(Status& st, ITransaction* tra) {
  stmt = owner->att->prepare(st.get(), tra, static_cast<unsigned>(text.size()), text.c_str(),
                             static_cast<unsigned>(owner->dialect), IStatement::PREPARE_PREFETCH_METADATA);
  type = MapStatementType(stmt->getType(st.get()));
  inMeta = stmt->getInputMetadata(st.get());
  outMeta = stmt->getOutputMetadata(st.get());
  params = Describe(st, inMeta);
  columns = Describe(st, outMeta);
}

// The metadata is released even when stmt is already null. Each pointer is cleared, so repeated
// calls do nothing.
void StatementImpl::FreeQuietly() {
  if (inMeta) inMeta->release();
  if (outMeta) outMeta->release();
  inMeta = outMeta = nullptr;
  if (!stmt) return;
  IStatus* st = Master()->getStatus();
  CheckStatusWrapper w(st);
  stmt->free(&w);
  if (w.getState() & IStatus::STATE_ERRORS) stmt->release();
  st->dispose();
  stmt = nullptr;
}

}  // namespace detail

using namespace detail;

// ---- Transaction ---------------------------------------------------------

Transaction::Transaction(Transaction&&) noexcept = default;
// The transaction being overwritten is rolled back first, then the other's implementation is taken
// over.
Transaction& Transaction::operator=(Transaction&& o) noexcept {
  if (this != &o) {
    if (impl_) impl_->RollbackQuietly();
    impl_ = std::move(o.impl_);
  }
  return *this;
}
Transaction::~Transaction() {
  if (impl_) impl_->RollbackQuietly();
}

// False for a moved-from handle and after a commit or rollback.
bool Transaction::Active() const { return impl_ && impl_->tra; }

namespace {
// Throws for a moved-from handle as well as for one already committed or rolled back.
Firebird::ITransaction* ActiveTransaction(const std::shared_ptr<TransactionImpl>& t) {
  if (!t || !t->tra) throw Error(u"Transaction is not active");
  return t->tra;
}

}  // namespace

// A commit that fails leaves the transaction active, as the server does, so
// that the caller can roll it back (or try again).
void Transaction::Commit() {
  // tra is cleared only when commit returns. An exception from Guard skips that step, so the
  // handle stays active.
  Firebird::ITransaction* tra = ActiveTransaction(impl_);
  Guard([&] {
    Status st;
    tra->commit(st.get());
  });
  impl_->tra = nullptr;
}

// A rollback that fails leaves nothing behind: the interface is released and
// the server undoes the work when the attachment ends.
void Transaction::Rollback() {
  // The handle is cleared before the call, so even a failed rollback leaves the transaction
  // inactive.
  Firebird::ITransaction* tra = ActiveTransaction(impl_);
  impl_->tra = nullptr;
  Guard([&] {
    Status st;
    try {
      tra->rollback(st.get());
    } catch (...) {
      tra->release();
      throw;
    }
  });
}

// The transaction stays active after this, so tra is left in place.
void Transaction::CommitRetaining() {
  Firebird::ITransaction* tra = ActiveTransaction(impl_);
  Guard([&] {
    Status st;
    tra->commitRetaining(st.get());
  });
}


// ---- Attachment ----------------------------------------------------------

Attachment::Attachment() : impl_(std::make_shared<AttachmentImpl>()) {}

// Errors from Detach are swallowed, so the destructor never throws.
Attachment::~Attachment() {
  try {
    Detach();
  } catch (...) {
  }
}

// Dialect and Database keep their last values after Detach, until the next attach overwrites them.
bool Attachment::Connected() const { return impl_->att != nullptr; }
Integer Attachment::Dialect() const { return impl_->dialect; }
const String& Attachment::Database() const { return impl_->database; }

namespace {
// Attaches to the database, or creates it (with the page size; 0 is the
// server's default), and keeps the attachment in `a`. The path goes to the
// server as UTF-8, and the client's start-up leaves the program's signal
// handlers as they were.
void OpenAttachment(AttachmentImpl& a, const String& database, const Params& params, bool create, Integer pageSize) {
  // The settings are read and the parameter block built before the locale switch and the signal
  // guard. If anything throws, a.att stays null and database and dialect keep their old values.
  if (a.att) throw Error(u"Already attached to " + a.database);
  const ConnectSettings cs = ReadParams(params);
  const std::vector<unsigned char> dpb = BuildDpb(cs, create, pageSize);
  const std::string path = StringToUtf8(database);
  Utf8FileNames names;
  KeepingProgramSignals([&] {
    Guard([&] {
      Status st;
      const auto length = static_cast<unsigned>(dpb.size());
      a.att = create ? Provider()->createDatabase(st.get(), path.c_str(), length, dpb.data())
                     : Provider()->attachDatabase(st.get(), path.c_str(), length, dpb.data());
    });
  });
  a.database = database;
  a.dialect = cs.dialect;
}
}  // namespace

// The page size is ignored when attaching, so 0 is passed.
void Attachment::Attach(const String& database, const Params& params) {
  OpenAttachment(*impl_, database, params, false, 0);
}

void Attachment::Create(const String& database, const Params& params, Integer pageSize) {
  OpenAttachment(*impl_, database, params, true, pageSize);
}

namespace {
// Ends an attachment with detach or drop; the handle is gone afterwards
// whatever happens (a failed detach leaves nothing usable behind).
template <class F>
void EndAttachment(AttachmentImpl& a, F&& end) {
  // Does nothing when not attached. The tracked statements and transactions are ended before the
  // handle is cleared, and the handle is cleared before the call, so a failure still leaves the
  // attachment disconnected.
  if (!a.att) return;
  a.EndAll();
  Firebird::IAttachment* att = a.att;
  a.att = nullptr;
  Guard([&] {
    Status st;
    try {
      end(att, st);
    } catch (...) {
      att->release();
      throw;
    }
  });
}
}  // namespace

// Detach on an unattached handle does nothing. Drop throws instead.
void Attachment::Detach() {
  EndAttachment(*impl_, [](Firebird::IAttachment* att, Status& st) { att->detach(st.get()); });
}

void Attachment::Drop() {
  if (!Connected()) throw Error(u"Not attached");
  EndAttachment(*impl_, [](Firebird::IAttachment* att, Status& st) { att->dropDatabase(st.get()); });
}

// The transaction is tracked only after startTransaction succeeds. Its owner pointer keeps the
// attachment's implementation alive as long as the transaction handle exists.
Transaction Attachment::StartTransaction(const TransactionOptions& options) {
  if (!Connected()) throw Error(u"Not attached");
  const std::vector<unsigned char> tpb = BuildTpb(options);
  auto t = std::make_shared<TransactionImpl>();
  t->owner = impl_;
  Guard([&] {
    Status st;
    t->tra = impl_->att->startTransaction(st.get(), static_cast<unsigned>(tpb.size()), tpb.data());
  });
  impl_->Track(t);
  Transaction tr;
  tr.impl_ = std::move(t);
  return tr;
}

// Prepares, runs and frees in one call. The rows are already decoded into rs when the statement is
// freed. If Execute throws, the Statement's destructor frees it.
ResultSet Attachment::Execute(Transaction& tr, const String& sql, const std::vector<Value>& params) {
  Statement s(*this, tr, sql);
  ResultSet rs = s.Execute(tr, params);
  s.Free();
  return rs;
}

// ---- Statement -----------------------------------------------------------

Statement::Statement(Attachment& att, Transaction& tr, const String& sql)
    : impl_(std::make_shared<StatementImpl>()) {
  // The transaction must be active and belong to the same attachment. The statement is tracked
  // only after Prepare succeeds. On a throw, the StatementImpl destructor frees whatever Prepare
  // had obtained.
  if (!att.Connected()) throw Error(u"Not attached");
  Firebird::ITransaction* tra = ActiveTransaction(tr.impl_);
  if (tr.impl_->owner != att.impl_) throw Error(u"Transaction belongs to another attachment");
  impl_->owner = att.impl_;
  impl_->text = StringToUtf8(sql);
  Guard([&] {
    Status st;
    impl_->Prepare(st, tra);
  });
  att.impl_->Track(impl_);
}

// A moved-from Statement has no implementation, so Prepared returns false for it.
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

StatementType Statement::Type() const { return impl_->type; }
const std::vector<Column>& Statement::Parameters() const { return impl_->params; }
const std::vector<Column>& Statement::Columns() const { return impl_->columns; }
bool Statement::Prepared() const { return impl_ && impl_->stmt; }
// A freed statement stays readable through Type, Parameters and Columns, but Execute then throws.
void Statement::Free() {
  if (impl_) impl_->FreeQuietly();
}

ResultSet Statement::Execute(Transaction& tr, const std::vector<Value>& params) {
  return Execute(tr, params, RowHandler());
}

// The checks run first: prepared, active transaction, same attachment, value count and sizes. Only
// then is any message built. With onRow, each row is handed on and not kept, so rs.Rows stays
// empty.
ResultSet Statement::Execute(Transaction& tr, const std::vector<Value>& params, const RowHandler& onRow) {
  if (!Prepared()) throw Error(u"Statement is not prepared");
  Firebird::ITransaction* tra = ActiveTransaction(tr.impl_);
  if (tr.impl_->owner != impl_->owner) throw Error(u"Transaction belongs to another attachment");
  Firebird::IAttachment* att = impl_->owner->att;
  if (params.size() != impl_->params.size())
    throw Error(u"Statement has " + Utf8ToString(std::to_string(impl_->params.size())) + u" parameters, " +
                Utf8ToString(std::to_string(params.size())) + u" values given");
  CheckParamSizes(impl_->params, params);
  ResultSet rs;
  rs.Columns = impl_->columns;
  Guard([&] {
    Status st;
    std::unique_ptr<ParamWriter> in;
    // No values means no writer: the declared input metadata and a null buffer are sent.
    if (!params.empty()) in = std::make_unique<ParamWriter>(st, impl_->inMeta, impl_->params, params, att, tra);
    Firebird::IMessageMetadata* inMeta = in ? in->Meta() : impl_->inMeta;
    unsigned char* inBuf = in ? in->Buffer() : nullptr;
    const bool hasOutput = !impl_->columns.empty();
    // A reader is built even when there are no columns; its buffer is then empty and never read.
    RowReader out(st, impl_->outMeta, rs.Columns);
    if (impl_->type == StatementType::Select || impl_->type == StatementType::SelectForUpdate) {
      bool handedOn = false;
      auto readAll = [&] {
        Firebird::IMessageMetadata* meta = in ? in->Meta() : impl_->inMeta;
        // Recomputes the same input metadata as inMeta. The cursor is closed at the end of every
        // pass, or by the Closer when a fetch throws.
        Closer<Firebird::IResultSet> cursor(impl_->stmt->openCursor(st.get(), tra, meta, inBuf, impl_->outMeta, 0));
        while (cursor->fetchNext(st.get(), out.Buffer()) == Firebird::IStatus::RESULT_OK) {
          // Set on the first row fetched, so the retry below never hands a caller a row it has
          // already seen.
          handedOn = true;
          if (onRow) {
            Row row = out.Read(st, att, tra);
            onRow(row);
          } else {
            rs.Rows.push_back(out.Read(st, att, tra));
          }
        }
        cursor.Close(st);
      };
      try {
        readAll();
      } catch (const Firebird::FbException& e) {
        // Every run closes its cursor, but over the network the client
        // library only queues the close and never reports its answer: a
        // close the server failed (as it does while it ends the
        // attachment) leaves the server's cursor open, and the server then
        // refuses every later run of the statement with "Attempt to reopen
        // an open cursor". Such a statement is let go and prepared again
        // for one more run, which meets whatever made the close fail: a
        // link that is going fails the prepare with the link's own error.
        if (handedOn || !Names(e.getStatus(), isc_dsql_cursor_open_err)) throw;
        impl_->FreeQuietly();
        // The same text is prepared again on the same transaction. The retry runs only once; a
        // second failure reaches the caller.
        impl_->Prepare(st, tra);
        readAll();
      }
    } else {
      // A non-select statement that has output columns fills exactly one output message, which
      // becomes the single row.
      impl_->stmt->execute(st.get(), tra, inMeta, inBuf, hasOutput ? impl_->outMeta : nullptr,
                           hasOutput ? out.Buffer() : nullptr);
      if (hasOutput) {
        rs.Rows.push_back(out.Read(st, att, tra));
        if (onRow) {
          onRow(rs.Rows.back());
          rs.Rows.clear();
        }
      }
      // The affected row count is asked for only for insert, update, delete and procedure calls.
      // For other types it keeps its default.
      if (impl_->type == StatementType::Insert || impl_->type == StatementType::Update ||
          impl_->type == StatementType::Delete || impl_->type == StatementType::ExecProcedure)
        rs.RowsAffected = static_cast<Int64>(impl_->stmt->getAffectedRecords(st.get()));
    }
  });
  return rs;
}

}  // namespace fb
