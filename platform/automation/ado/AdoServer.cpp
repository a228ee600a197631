// "ADODB.Connection" and "ADODB.RecordSet": the members the string grid's
// database import calls, over desktop database files read by mdbtools
// (Database.h). A connection holds no file open: Open checks that the file
// reads as a database, and each record set's Open reads its whole result
// in one child process, so that the record set answers its count at once
// and nothing is left open between calls. A connection's Close closes the
// record sets that use it.
#include "platform/automation/ado/AdoServer.h"

#include <algorithm>
#include <memory>

#include "platform/automation/AutoObject.h"
#include "platform/automation/ado/ConnectionString.h"
#include "platform/automation/ado/Database.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace fw::automation {

using namespace fw::ado;

namespace {

// The source given with every exception: a connection's errors use kConnectionID, and those of
// record sets, their field lists and their fields use kRecordSetID.
constexpr const char16_t* kConnectionID = u"ADODB.Connection";
constexpr const char16_t* kRecordSetID = u"ADODB.RecordSet";

// Each failure reaches the caller as an OLE exception with DISP_E_EXCEPTION, the message and that
// source.
[[noreturn]] void Raise(const char16_t* source, const String& message) {
  throw EOleException(message, DISP_E_EXCEPTION, source);
}

String Quoted(const String& s) { return u"\"" + s + u"\""; }

struct TRecordSetState;

// Shared by a connection object and every record set whose ActiveConnection was set to it.
// RecordSets holds weak pointers, so a connection does not keep its record sets alive; Close uses
// the list to close those still alive.
struct TConnectionState {
  bool Open = false;
  String File;
  std::vector<std::weak_ptr<TRecordSetState>> RecordSets;
};

// Shared by a record set and every Fields and Field object it hands out, so they follow its
// current record and see it close. Connection keeps the connection's state even when the
// connection object is released.
struct TRecordSetState {
  std::shared_ptr<TConnectionState> Connection;
  IDispatchPtr ConnectionObject;  // what ActiveConnection was given
  bool Open = false;
  TQueryResult Result;
  std::size_t Current = 0;

  void Close() {
    Open = false;
    Result = {};
    Current = 0;
  }
  void CheckOpen() const {
    if (!Open) Raise(kRecordSetID, u"The record set is not open");
  }
  // Also true at once for an empty result, where Current 0 equals 0 records.
  bool Eof() const { return Current >= Result.Records(); }
  // The value of field i in the current record.
  std::size_t At(std::size_t i) const {
    CheckOpen();
    if (Eof()) Raise(kRecordSetID, u"The record set has no current record: it is past its last one");
    // Values are addressed record by record: with 3 fields, field 1 of record 2 is at 2*3+1 = 7. i
    // is not checked here; a Field object's index was checked when Item made it.
    return Current * Result.Fields.size() + i;
  }
};

Variant Dispatch(IDispatchPtr p) { return Variant(std::move(p)); }

// ---- Connection ----------------------------------------------------------------------

class TConnectionObj : public TAutoObject {
 public:
  TConnectionObj() : state_(std::make_shared<TConnectionState>()) {}
  String TypeName() const override { return u"Connection"; }
  const std::shared_ptr<TConnectionState>& State() const { return state_; }

  // The file is only checked, in a child process, and not kept open. State changes only after
  // every check has passed, so a failed Open leaves the connection closed and ready for another
  // try.
  Variant Open(TArgs& a) {
    if (state_->Open) Raise(kConnectionID, u"The connection is already open");
    const TConnectionString cs = ParseConnectionString(a.Str(0));
    if (!cs.Error.empty()) Raise(kConnectionID, u"Connection string " + Quoted(a.Str(0)) + u": " + cs.Error);
    const String file = ExpandFileName(NormalizePath(cs.File));
    try {
      CheckDatabase(file);
    } catch (const TDatabaseError& e) {
      Raise(kConnectionID, u"Database " + Quoted(file) + u" cannot be opened: " + e.Reason);
    }
    state_->File = file;
    state_->Open = true;
    return Variant();
  }
  // Closing the record sets first leaves their Fields and Field objects raising. The record sets
  // keep their link to this state, so after the connection is opened again they can Open without a
  // new ActiveConnection.
  Variant Close(TArgs&) {
    if (!state_->Open) Raise(kConnectionID, u"The connection is not open");
    for (auto& w : state_->RecordSets)
      if (auto rs = w.lock()) rs->Close();
    state_->RecordSets.clear();
    state_->Open = false;
    return Variant();
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Open", 1, 1, {u"ConnectionString"}, &Getter<TConnectionObj, &TConnectionObj::Open>, nullptr, false},
        {u"Close", 0, 0, {}, &Getter<TConnectionObj, &TConnectionObj::Close>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  std::shared_ptr<TConnectionState> state_;
};

// ---- Fields ---------------------------------------------------------------------------

class TFieldObj : public TAutoObject {
 public:
  TFieldObj(std::shared_ptr<TRecordSetState> rs, std::size_t index) : rs_(std::move(rs)), index_(index) {}
  String TypeName() const override { return u"Field"; }

  Variant Name(TArgs&) { return Variant(rs_->Result.Fields[index_].Name); }
  // ActualSize and Value go through At, so one Field object reads a new value after each MoveNext
  // and raises once the record set is past its last record.
  Variant ActualSize(TArgs&) { return Variant(Integer(rs_->Result.Size(rs_->At(index_)))); }
  Variant Value(TArgs&) { return rs_->Result.Value(rs_->At(index_)); }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Name", 0, 0, {}, &Getter<TFieldObj, &TFieldObj::Name>, nullptr, false},
        {u"ActualSize", 0, 0, {}, &Getter<TFieldObj, &TFieldObj::ActualSize>, nullptr, false},
        {u"Value", 0, 0, {}, &Getter<TFieldObj, &TFieldObj::Value>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
  // A field of a record set closed since stands for nothing.
  void CheckConnected() const override { rs_->CheckOpen(); }

 private:
  std::shared_ptr<TRecordSetState> rs_;
  std::size_t index_;
};

class TFieldsObj : public TAutoObject {
 public:
  explicit TFieldsObj(std::shared_ptr<TRecordSetState> rs) : rs_(std::move(rs)) {}
  String TypeName() const override { return u"Fields"; }

  Variant Count(TArgs&) { return Variant(Integer(rs_->Result.Fields.size())); }
  // By position from 0, or by name (any case).
  Variant Item(TArgs& a) {
    const auto& fields = rs_->Result.Fields;
    // Any string is taken as a name, even "2", and the first field whose name matches wins. Each
    // call makes a new Field object.
    if (VarIsStr(a[0])) {
      const String name = a.Str(0);
      for (std::size_t i = 0; i < fields.size(); ++i)
        if (SameText(fields[i].Name, name)) return Dispatch(std::make_shared<TFieldObj>(rs_, i));
      Raise(kRecordSetID, u"The record set has no field " + Quoted(name));
    }
    const Integer i = a.Int(0);
    // With 3 fields, index 3 raises "no field 3 (it has 3, counted from 0)".
    if (i < 0 || std::size_t(i) >= fields.size())
      Raise(kRecordSetID, u"The record set has no field " + IntToStr(i) + u" (it has " +
                              IntToStr(Integer(fields.size())) + u", counted from 0)");
    return Dispatch(std::make_shared<TFieldObj>(rs_, std::size_t(i)));
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Count", 0, 0, {}, &Getter<TFieldsObj, &TFieldsObj::Count>, nullptr, false},
        {u"Item", 1, 1, {u"Index"}, &Getter<TFieldsObj, &TFieldsObj::Item>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
  void CheckConnected() const override { rs_->CheckOpen(); }

 private:
  std::shared_ptr<TRecordSetState> rs_;
};

// ---- Record set ---------------------------------------------------------------------------

class TRecordSetObj : public TAutoObject {
 public:
  TRecordSetObj() : state_(std::make_shared<TRecordSetState>()) {}
  String TypeName() const override { return u"Recordset"; }

  Variant GetActiveConnection(TArgs&) { return Dispatch(state_->ConnectionObject); }
  // Only a connection object of this server is accepted; anything else, an object or not, fails
  // with DISP_E_TYPEMISMATCH. The dispatch is kept to be returned as given, and the state is kept
  // to reach the file.
  void SetActiveConnection(TArgs&, const Variant& v) {
    if (state_->Open) Raise(kRecordSetID, u"The connection of an open record set cannot change");
    IDispatchPtr d = v.VType() == varDispatch ? v.AsDispatch() : nullptr;
    auto* c = dynamic_cast<TConnectionObj*>(d.get());
    if (!c) OleSysError(DISP_E_TYPEMISMATCH);
    state_->ConnectionObject = d;
    state_->Connection = c->State();
  }
  // The whole result is read here, so RecordCount is known at once; a failing query leaves the
  // record set closed.
  Variant Open(TArgs& a) {
    if (state_->Open) Raise(kRecordSetID, u"The record set is already open");
    const String sql = a.Str(0);
    const auto& conn = state_->Connection;
    if (!conn || !conn->Open) Raise(kRecordSetID, u"The record set has no open connection (ActiveConnection)");
    try {
      state_->Result = RunQuery(conn->File, sql);
    } catch (const TDatabaseError& e) {
      Raise(kRecordSetID, u"Query " + Quoted(sql) + u" on database " + Quoted(conn->File) + u" failed: " + e.Reason);
    } catch (const std::bad_alloc&) {
      Raise(kRecordSetID, u"Query " + Quoted(sql) + u" on database " + Quoted(conn->File) + u" failed: out of memory");
    }
    state_->Current = 0;
    state_->Open = true;
    auto& sets = conn->RecordSets;
    // Entries of record sets already released are dropped before this one is added, so the list
    // does not grow with them. A record set closed and opened again is added again; the
    // connection's Close then just closes it twice.
    sets.erase(std::remove_if(sets.begin(), sets.end(), [](const auto& w) { return w.expired(); }), sets.end());
    sets.push_back(state_);
    return Variant();
  }
  Variant Fields(TArgs&) {
    state_->CheckOpen();
    return Dispatch(std::make_shared<TFieldsObj>(state_));
  }
  Variant RecordCount(TArgs&) {
    state_->CheckOpen();
    return Variant(Integer(state_->Result.Records()));
  }
  Variant Eof(TArgs&) {
    state_->CheckOpen();
    return Variant(state_->Eof());
  }
  // With 2 records, Current goes 0, 1, 2; at 2 Eof is true and a further MoveNext raises.
  Variant MoveNext(TArgs&) {
    state_->CheckOpen();
    if (state_->Eof()) Raise(kRecordSetID, u"MoveNext: the record set is past its last record");
    ++state_->Current;
    return Variant();
  }
  // The record set stays in its connection's list; the connection's Close only closes it again.
  Variant Close(TArgs&) {
    state_->CheckOpen();
    state_->Close();
    return Variant();
  }

  // ActiveConnection is the only member with a setter; the methods are entered with a getter
  // alone.
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"ActiveConnection",
         0,
         0,
         {},
         &Getter<TRecordSetObj, &TRecordSetObj::GetActiveConnection>,
         &Setter<TRecordSetObj, &TRecordSetObj::SetActiveConnection>,
         false},
        {u"Open", 1, 1, {u"Source"}, &Getter<TRecordSetObj, &TRecordSetObj::Open>, nullptr, false},
        {u"Fields", 0, 0, {}, &Getter<TRecordSetObj, &TRecordSetObj::Fields>, nullptr, true},
        {u"RecordCount", 0, 0, {}, &Getter<TRecordSetObj, &TRecordSetObj::RecordCount>, nullptr, false},
        {u"Eof", 0, 0, {}, &Getter<TRecordSetObj, &TRecordSetObj::Eof>, nullptr, false},
        {u"MoveNext", 0, 0, {}, &Getter<TRecordSetObj, &TRecordSetObj::MoveNext>, nullptr, false},
        {u"Close", 0, 0, {}, &Getter<TRecordSetObj, &TRecordSetObj::Close>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  std::shared_ptr<TRecordSetState> state_;
};

}  // namespace

// Each creation makes a new connection with a state of its own.
TOleServer AdoConnectionServer() {
  return TOleServer{[] { return IDispatchPtr(std::make_shared<TConnectionObj>()); }, nullptr, nullptr};
}

TOleServer AdoRecordSetServer() {
  return TOleServer{[] { return IDispatchPtr(std::make_shared<TRecordSetObj>()); }, nullptr, nullptr};
}

}  // namespace fw::automation
