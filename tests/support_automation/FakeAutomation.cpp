/*
 * Stands in for a registered automation server in tests by recording every call as text and
 * answering from a script. The constructor hands two callbacks to a TOleServerGuard for the
 * progID, and both return a root TFakeObject with an empty path. Each read, call or write on a
 * fake object is formatted by CallText, appended to the shared log and upper-cased into a lookup
 * key. A read or call then checks scripted errors, fixed answers and answer queues in that order,
 * and otherwise raises in strict mode or returns a child fake whose path is the call text. Answer,
 * AnswerInTurn and Raise fill the same maps the objects read.
 */
#include "tests/support_automation/FakeAutomation.h"

#include <deque>
#include <filesystem>
#include <stdexcept>

#include "platform/core/SysUtils.h"

// Held through a shared_ptr by the fake and by every object it hands out, so objects the code
// under test keeps can still log after the TFakeAutomation is gone.
struct TFakeAutomation::TState {
  bool Strict = false;
  bool Running = false;
  std::vector<String> Log;
  std::map<String, Variant> Answers;   // by upper-cased path
  // All three maps are keyed by upper-cased call text, and Call checks Errors, then Answers, then
  // Turns, so a path present in several maps takes the first match.
  std::map<String, std::deque<Variant>> Turns;
  std::map<String, TFakeError> Errors;
};

namespace {

// Renders a value for the log. An array shows only its bounds per dimension, for example a 1..3 by
// 0..1 array gives "Array(1..3, 0..1)". String contents are wrapped in quotes as they are, without
// escaping.
String ArgText(const Variant& v) {
  if (v.IsArray()) {
    String s = u"Array(";
    for (Integer d = 1; d <= VarArrayDimCount(v); ++d) {
      if (d > 1) s += u", ";
      s += IntToStr(VarArrayLowBound(v, d)) + u".." + IntToStr(VarArrayHighBound(v, d));
    }
    return s + u")";
  }
  switch (v.VType()) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varOleStr: case varString: case varUString: return u"\"" + v.AsString() + u"\"";
    case varBoolean: return v.AsBoolean() ? u"True" : u"False";
    case varDispatch: return u"<object>";
    case varError: return u"Error(" + IntToStr(v.AsError()) + u")";
    default: return VarToStr(v);
  }
}

// A varError holding DISP_E_PARAMNOTFOUND marks a positional argument the caller left out, so
// CallText drops it: Foo(1, <omitted>, 3) logs as "Foo(1, 3)".
bool Omitted(const Variant& v) { return v.VType() == varError && v.AsError() == Integer(DISP_E_PARAMNOTFOUND); }

// Joins the parent path and member name, then positional and named arguments in that order. With
// no arguments there are no parentheses, so a property read logs as "WorkBooks.Count". A root
// object has an empty path and logs the name alone, and named arguments give "Close(SaveChanges :=
// False)".
String CallText(const String& path, StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  String s = path.empty() ? String(name) : path + u"." + String(name);
  std::vector<String> parts;
  for (const Variant& a : args)
    if (!Omitted(a)) parts.push_back(ArgText(a));
  for (const TNamedArg& n : named) parts.push_back(n.Name + u" := " + ArgText(n.Value));
  if (parts.empty()) return s;
  s += u"(";
  for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? u", " : u"") + parts[i];
  return s + u")";
}

// Any class name other than the two matched here, including "EOleError", raises EOleError, which
// carries only the message.
[[noreturn]] void Throw(const TFakeError& e) {
  if (e.ClassName == u"EOleException") throw EOleException(e.Message, e.Code, u"Fake");
  if (e.ClassName == u"EOleSysError") throw EOleSysError(e.Message, e.Code);
  throw EOleError(e.Message);
}

// Routes all four read and call entry points into Call and both write entry points into
// SetPropertyNamed, so named and unnamed forms log the same way.
class TFakeObject : public IDispatchLike {
 public:
  TFakeObject(std::shared_ptr<TFakeAutomation::TState> s, String path) : s_(std::move(s)), path_(std::move(path)) {}
  String TypeName() const override { return u"Fake"; }

  Variant GetProperty(StringView name, std::span<Variant> args) override { return Call(name, args, {}); }
  Variant Invoke(StringView name, std::span<Variant> args) override { return Call(name, args, {}); }
  Variant GetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) override {
    return Call(name, args, named);
  }
  Variant InvokeNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) override {
    return Call(name, args, named);
  }
  void SetProperty(StringView name, std::span<Variant> args, const Variant& value) override {
    SetPropertyNamed(name, args, {}, value);
  }
  void SetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named,
                        const Variant& value) override {
    String text = CallText(path_, name, args, named);
    s_->Log.push_back(text + u" := " + ArgText(value));
    // The error key omits " := value", so Raise(u"X.Name") fails every assignment to X.Name
    // whatever the value. Writes never consult Answers or Turns.
    auto e = s_->Errors.find(UpperCase(text));
    if (e != s_->Errors.end()) Throw(e->second);
  }

 private:
  Variant Call(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
    String text = CallText(path_, name, args, named);
    s_->Log.push_back(text);
    String key = UpperCase(text);
    if (auto e = s_->Errors.find(key); e != s_->Errors.end()) Throw(e->second);
    if (auto a = s_->Answers.find(key); a != s_->Answers.end()) return a->second;
    if (auto t = s_->Turns.find(key); t != s_->Turns.end()) {
      // The queue is popped only while more than one value remains, so the last value repeats.
      // AnswerInTurn refuses an empty list, so front() always has a value.
      Variant v = t->second.front();
      if (t->second.size() > 1) t->second.pop_front();
      return v;
    }
    if (s_->Strict) RaiseMemberNotSupported(name);
    // The child's path includes the arguments, so a call on the result of "WorkBooks(1)" logs as
    // "WorkBooks(1).Name".
    return Variant(IDispatchPtr(std::make_shared<TFakeObject>(s_, text)));
  }
  std::shared_ptr<TFakeAutomation::TState> s_;
  String path_;
};

}  // namespace

TFakeAutomation::TFakeAutomation(const String& progID, bool strict) : state_(std::make_shared<TState>()) {
  state_->Strict = strict;
  auto s = state_;
  TOleServer server;
  server.Create = [s]() -> IDispatchPtr {
    s->Log.push_back(u"CreateOleObject");
    return std::make_shared<TFakeObject>(s, String());
  };
  server.Active = [s]() -> IDispatchPtr {
    s->Log.push_back(u"GetActiveOleObject");
    // The lookup is logged even when it finds no running instance and returns null.
    if (!s->Running) return nullptr;
    return std::make_shared<TFakeObject>(s, String());
  };
  guard_ = std::make_unique<TOleServerGuard>(progID, server);
}

TFakeAutomation::~TFakeAutomation() = default;

// Upper-casing the key makes u"workbooks.count" match a logged "WorkBooks.Count". A second Answer
// for the same path replaces the first.
void TFakeAutomation::Answer(const String& path, const Variant& value) { state_->Answers[UpperCase(path)] = value; }
void TFakeAutomation::AnswerInTurn(const String& path, std::vector<Variant> values) {
  if (values.empty()) throw std::invalid_argument("AnswerInTurn needs a value");
  // Replaces any queue left from an earlier call for the same path, restarting from the first
  // value.
  state_->Turns[UpperCase(path)] = std::deque<Variant>(values.begin(), values.end());
}
void TFakeAutomation::Raise(const String& path, TFakeError error) { state_->Errors[UpperCase(path)] = std::move(error); }
void TFakeAutomation::SetRunning(bool running) { state_->Running = running; }
const std::vector<String>& TFakeAutomation::Log() const { return state_->Log; }
String TFakeAutomation::LogText() const {
  String s;
  // Each entry ends with a newline, including the last one. An empty log gives an empty string.
  for (const String& l : state_->Log) s += l + u"\n";
  return s;
}

