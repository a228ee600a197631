/*
 * Turns layout text ("object Name: TClass ... end" with properties, nested objects, collections
 * and binary data) into a syntax tree, then reads that tree into a live component. The Parser
 * builds LObject trees; EncodeValues writes each property value once into the binary form TReader
 * reads, so a cached tree can be read many times. A Session walks the tree, creating or finding
 * child components and setting properties through TReader, and collects event and component
 * references as fixups that Finish resolves after the whole tree is read. References to roots that
 * do not exist yet go to a process-wide pending list that GlobalFixupReferences retries. Layouts
 * are registered as LAYOUT resources by root class name, and InitInheritedLayouts reads a class's
 * layouts from ancestor to descendant in one Session.
 */
#include "platform/core/Layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Collections.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

namespace {

using CS = TComponentStateItem;

// A fault already described with its place; passes through the outer
// handlers unchanged. It is an EReadError to everyone else.
class LayoutFault : public EReadError {
 public:
  using EReadError::EReadError;
};

// Bounds the combined depth of objects, lists and collections; Enter throws past it, so deeply
// nested text ends in a syntax error rather than unbounded recursion.
constexpr int kMaxNesting = 100;

// Reads a value written once when its layout was parsed, in place.
class TValueStream : public TCustomMemoryStream {
 public:
  // Points at the bytes without copying them, so the vector must stay alive and unchanged while
  // the stream is read; in SetProperty it is the encoded field of a tree the read holds.
  explicit TValueStream(const std::vector<Byte>& Bytes) {
    SetPointer(const_cast<Byte*>(Bytes.data()), static_cast<Int64>(Bytes.size()));
  }
};

// ---- Syntax tree ------------------------------------------------------------------

struct LItem;

struct LValue {
  // The kind selects which field below holds the value; the others keep their defaults.
  enum Kind { Int, Float, Str, Ident, Set, List, Coll, Binary } kind = Int;
  int line = 0;
  Int64 i = 0;
  double d = 0;
  String s;                     // Str, Ident
  std::vector<String> names;    // Set
  std::vector<LValue> items;    // List
  std::vector<LItem> coll;      // Coll
  std::vector<Byte> bytes;      // Binary
};

struct LProp {
  String name;
  LValue value;
  int line = 0;
  // The value as the stream reader reads it, written once when the layout
  // is parsed (empty for a collection, or where writing it failed: such a
  // value is written again when read, to report the fault there).
  std::vector<Byte> encoded;
};

struct LItem {
  std::vector<LProp> props;
  int line = 0;
};

// Properties and children are kept in separate vectors; order records how they interleave so
// ReadBody applies them in file order.
struct LObject {
  bool inherited = false;
  String name, cls;
  int line = 0;
  std::vector<LProp> props;
  std::vector<LObject> children;
  // File order: (true, child index) or (false, property index).
  std::vector<std::pair<bool, std::size_t>> order;
};

// ---- Parser -----------------------------------------------------------------------------

class Parser {
 public:
  Parser(std::string_view text, const String& source) : t_(text), source_(source) {
    // Skips a UTF-8 byte-order mark, which would otherwise read as the start of an identifier,
    // since bytes of 0x80 and above count as identifier characters.
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  LObject ParseFile() {
    SkipWs();
    LObject o = ParseObject();
    SkipWs();
    // Any text after the root's closing "end" is an error.
    if (pos_ < t_.size()) Error(u"end of file expected");
    return o;
  }

  // Just the root's class name.
  String ParseRootClass() {
    SkipWs();
    String kw = ReadIdent();
    if (!SameText(kw, u"object") && !SameText(kw, u"inherited")) Error(u"'object' expected");
    SkipWs();
    String cls = ReadIdent();
    SkipWs();
    if (Peek() == ':') {
      ++pos_;
      SkipWs();
      cls = ReadIdent();
    }
    return cls;
  }

 private:
  [[noreturn]] void Error(const String& msg) {
    throw LayoutFault(source_ + u"(" + IntToStr(line_) + u"): Syntax error: " + msg);
  }

  char Peek() const { return pos_ < t_.size() ? t_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= t_.size(); }

  // Counts a line at each newline for error messages; a "//" comment runs up to the newline and
  // leaves it for the next pass to count.
  void SkipWs() {
    while (pos_ < t_.size()) {
      char c = t_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < t_.size() && t_[pos_ + 1] == '/') {
        while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  static bool IsIdentStart(char c) {
    // Accepting every byte from 0x80 up lets UTF-8 encoded letters appear in identifiers;
    // ReadIdent decodes them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  }
  static bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  String ReadIdent() {
    if (!IsIdentStart(Peek())) Error(u"identifier expected");
    std::size_t start = pos_;
    while (pos_ < t_.size() && IsIdentChar(t_[pos_])) ++pos_;
    return Utf8ToString(t_.substr(start, pos_ - start));
  }

  // Reads "Font.Style" as one name; no blanks may stand around the dots.
  String ReadDotted() {
    String s = ReadIdent();
    while (Peek() == '.') {
      ++pos_;
      s += u'.';
      s += ReadIdent();
    }
    return s;
  }

  // The identifier at the position, not consumed.
  String PeekIdent() {
    // Restoring pos_ is enough, since an identifier never contains a newline and so never moves
    // line_.
    std::size_t save = pos_;
    String s = IsIdentStart(Peek()) ? ReadIdent() : String();
    pos_ = save;
    return s;
  }

  void Expect(char c, const char16_t* what) {
    SkipWs();
    if (Peek() != c) Error(String(what) + u" expected");
    ++pos_;
  }

  // Callers decrement depth_ only on success; after an error the exception ends this parser's use,
  // so the count is never needed again.
  void Enter() {
    if (++depth_ > kMaxNesting) Error(u"nesting too deep");
  }

  LObject ParseObject() {
    Enter();
    LObject o;
    o.line = line_;
    String kw = ReadIdent();
    if (SameText(kw, u"inherited"))
      o.inherited = true;
    else if (!SameText(kw, u"object"))
      Error(u"'object' expected");
    SkipWs();
    String first = ReadIdent();
    SkipWs();
    // The colon tells a named object ("object Button1: TButton") from an unnamed one ("object
    // TButton").
    if (Peek() == ':') {
      ++pos_;
      SkipWs();
      o.name = first;
      o.cls = ReadIdent();
    } else {
      o.cls = first;
    }
    for (;;) {
      SkipWs();
      if (AtEnd()) Error(u"'end' expected");
      String word = PeekIdent();
      // Anything here that is neither an identifier nor the end of the text, such as a stray "=",
      // stops the object with this message.
      if (word.empty()) Error(u"property name expected");
      if (SameText(word, u"end")) {
        ReadIdent();
        break;
      }
      if (SameText(word, u"object") || SameText(word, u"inherited")) {
        // The index is taken before the push, so it names the element about to be added.
        o.order.emplace_back(true, o.children.size());
        o.children.push_back(ParseObject());
      } else {
        o.order.emplace_back(false, o.props.size());
        o.props.push_back(ParseProperty());
      }
    }
    --depth_;
    return o;
  }

  LProp ParseProperty() {
    LProp p;
    p.line = line_;
    p.name = ReadDotted();
    Expect('=', u"'='");
    p.value = ParseValue();
    return p;
  }

  LValue ParseValue() {
    SkipWs();
    LValue v;
    v.line = line_;
    char c = Peek();
    // A leading "-" or digit always means a number; "$" starts a hexadecimal one.
    if (c == '-' || c == '$' || (c >= '0' && c <= '9')) {
      ParseNumber(v);
    } else if (c == '\'' || c == '#') {
      v.kind = LValue::Str;
      v.s = ParseString();
    } else if (c == '[') {
      ParseSet(v);
    } else if (c == '(') {
      Enter();
      ++pos_;
      v.kind = LValue::List;
      // Commas between items are optional, so "(1 2)" and "(1, 2)" both give two items, and a
      // trailing comma is accepted.
      for (;;) {
        SkipWs();
        if (AtEnd()) Error(u"')' expected");
        if (Peek() == ')') {
          ++pos_;
          break;
        }
        v.items.push_back(ParseValue());
        SkipWs();
        if (Peek() == ',') ++pos_;
      }
      --depth_;
    } else if (c == '<') {
      ParseCollection(v);
    } else if (c == '{') {
      ParseBinary(v);
    } else if (IsIdentStart(c)) {
      v.kind = LValue::Ident;
      v.s = ReadDotted();
    } else {
      Error(u"value expected");
    }
    return v;
  }

  void ParseNumber(LValue& v) {
    std::size_t start = pos_;
    bool neg = false;
    if (Peek() == '-') {
      neg = true;
      ++pos_;
    }
    if (Peek() == '$') {
      ++pos_;
      UInt64 u = 0;
      int digits = 0;
      for (int h; (h = HexDigit(Peek())) >= 0; ++pos_, ++digits) {
        // Sixteen hexadecimal digits fill 64 bits; a seventeenth would shift bits out, so it is
        // refused.
        if (digits == 16) Error(u"number out of range");
        u = (u << 4) | static_cast<UInt64>(h);
      }
      if (digits == 0) Error(u"hexadecimal digits expected");
      // Hexadecimal numbers use all the bits of 32 or 64-bit integers, as
      // the integer conversions read them ($FFFFFFFF is -1).
      Int64 x = digits <= 8 ? static_cast<Int64>(static_cast<int32_t>(static_cast<Cardinal>(u)))
                            : static_cast<Int64>(u);
      v.kind = LValue::Int;
      v.i = neg ? -x : x;
    } else {
      bool isFloat = false;
      if (!(Peek() >= '0' && Peek() <= '9')) Error(u"number expected");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
      // A dot counts as a decimal point only when a digit follows it: "1.5" is a float, while "1."
      // leaves the dot to be refused below.
      if (Peek() == '.' && pos_ + 1 < t_.size() && t_[pos_ + 1] >= '0' && t_[pos_ + 1] <= '9') {
        isFloat = true;
        ++pos_;
        while (Peek() >= '0' && Peek() <= '9') ++pos_;
      }
      if (Peek() == 'e' || Peek() == 'E') {
        isFloat = true;
        ++pos_;
        if (Peek() == '+' || Peek() == '-') ++pos_;
        if (!(Peek() >= '0' && Peek() <= '9')) Error(u"exponent expected");
        while (Peek() >= '0' && Peek() <= '9') ++pos_;
      }
      // start was taken before any "-", so the sign is part of the text Val converts.
      String text = Utf8ToString(t_.substr(start, pos_ - start));
      Integer code = 0;
      if (isFloat) {
        v.kind = LValue::Float;
        Val(text, v.d, code);
        if (code != 0 || !std::isfinite(v.d)) Error(u"number out of range");
      } else {
        v.kind = LValue::Int;
        Val(text, v.i, code);
        if (code != 0) Error(u"number out of range");
      }
    }
    // A number must not run straight into a letter, digit or dot: "12px" and "1." are refused.
    if (IsIdentChar(Peek()) || Peek() == '.') Error(u"invalid number");
  }

  // Code points above $FFFF become a surrogate pair in the UTF-16 String; for example #128512 adds
  // two characters.
  static void AppendCode(String& s, Cardinal cp) {
    if (cp >= 0x10000) {
      s += HighSurrogateOf(cp);
      s += LowSurrogateOf(cp);
    } else {
      s += static_cast<Char>(cp);
    }
  }

  // 'text' and #code parts side by side; "+" joins more of them, also
  // across lines.
  String ParseString() {
    String s;
    for (;;) {
      bool any = false;
      while (Peek() == '\'' || Peek() == '#') {
        any = true;
        if (Peek() == '\'') {
          ++pos_;
          std::string chunk;
          for (;;) {
            // A quoted part cannot span lines; "+" is the way to continue a string on the next
            // line.
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') Error(u"unterminated string");
            char c = t_[pos_++];
            if (c == '\'') {
              // A doubled quote stands for one: 'it''s' gives it's.
              if (Peek() == '\'') {
                chunk += '\'';
                ++pos_;
                continue;
              }
              break;
            }
            chunk += c;
          }
          // The quoted bytes are collected first and decoded together, so a multibyte UTF-8
          // character is never split across conversions.
          s += Utf8ToString(chunk);
        } else {
          ++pos_;
          Cardinal cp = 0;
          int digits = 0;
          // Both #$41 and #65 give "A". The range check inside each loop stops before cp can
          // overflow, however many digits follow.
          if (Peek() == '$') {
            ++pos_;
            for (int h; (h = HexDigit(Peek())) >= 0; ++pos_, ++digits) {
              cp = cp * 16 + static_cast<Cardinal>(h);
              if (cp > 0x10FFFF) Error(u"character code out of range");
            }
          } else {
            for (; Peek() >= '0' && Peek() <= '9'; ++pos_, ++digits) {
              cp = cp * 10 + static_cast<Cardinal>(Peek() - '0');
              if (cp > 0x10FFFF) Error(u"character code out of range");
            }
          }
          if (digits == 0) Error(u"character code expected");
          AppendCode(s, cp);
        }
      }
      if (!any) Error(u"string expected");
      // Looks past blanks and comments for a "+"; when none comes, pos_ and line_ are restored
      // together so the caller resumes right after the string with a matching line count.
      std::size_t save = pos_;
      int saveLine = line_;
      SkipWs();
      if (Peek() != '+') {
        pos_ = save;
        line_ = saveLine;
        return s;
      }
      ++pos_;
      SkipWs();
    }
  }

  // "[]" is the empty set; names are separated by commas, and a trailing comma fails because
  // ReadIdent then meets "]".
  void ParseSet(LValue& v) {
    v.kind = LValue::Set;
    ++pos_;
    SkipWs();
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    for (;;) {
      SkipWs();
      v.names.push_back(ReadIdent());
      SkipWs();
      if (Peek() == ']') {
        ++pos_;
        return;
      }
      if (Peek() != ',') Error(u"',' or ']' expected");
      ++pos_;
    }
  }

  // Each item holds only properties, not nested objects; an item's property can itself be a
  // collection through ParseValue.
  void ParseCollection(LValue& v) {
    v.kind = LValue::Coll;
    Enter();
    ++pos_;
    for (;;) {
      SkipWs();
      if (AtEnd()) Error(u"'>' expected");
      if (Peek() == '>') {
        ++pos_;
        break;
      }
      LItem item;
      item.line = line_;
      if (!SameText(PeekIdent(), u"item")) Error(u"'item' expected");
      ReadIdent();
      for (;;) {
        SkipWs();
        if (AtEnd()) Error(u"'end' expected");
        if (SameText(PeekIdent(), u"end")) {
          ReadIdent();
          break;
        }
        if (!IsIdentStart(Peek())) Error(u"property name expected");
        item.props.push_back(ParseProperty());
      }
      v.coll.push_back(std::move(item));
    }
    --depth_;
  }

  // Blanks and newlines may stand between any two digits, even inside one byte; digits pair up
  // high nibble first, so "{0A 1B}" gives the bytes $0A and $1B.
  void ParseBinary(LValue& v) {
    v.kind = LValue::Binary;
    ++pos_;
    int hi = -1;
    for (;;) {
      SkipWs();
      if (AtEnd()) Error(u"'}' expected");
      if (Peek() == '}') {
        ++pos_;
        break;
      }
      int h = HexDigit(Peek());
      if (h < 0) Error(u"hexadecimal digit expected");
      ++pos_;
      if (hi < 0) {
        hi = h;
      } else {
        v.bytes.push_back(static_cast<Byte>(hi * 16 + h));
        hi = -1;
      }
    }
    if (hi >= 0) Error(u"odd number of hexadecimal digits");
  }

  std::string_view t_;
  String source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int depth_ = 0;
};

// ---- Layout sources --------------------------------------------------------------------

struct Sources {
  std::mutex m;
  // Gives each class's layout a readable source name for error messages; reads and writes go
  // through m.
  std::map<String, String> names;  // upper-cased class name -> file name
};
Sources& LayoutSources() {
  static Sources* s = new Sources;  // lives for the whole process
  return *s;
}

const TResourceName kLayoutType(u"LAYOUT");

// Returns false when no LAYOUT resource exists for the class. text points into the resource's
// data; a layout registered without a remembered name is reported as "LAYOUT resource" plus the
// class name.
bool FindLayout(const String& className, std::string_view& text, String& source) {
  const void* data = nullptr;
  std::size_t size = 0;
  if (!FindResourceData(kLayoutType, TResourceName(className), data, size)) return false;
  text = std::string_view(static_cast<const char*>(data), size);
  Sources& s = LayoutSources();
  std::lock_guard lock(s.m);
  // Upper-casing the key makes the lookup ignore case, as RememberSource stores it.
  auto it = s.names.find(UpperCase(className));
  source = it != s.names.end() ? it->second : u"LAYOUT resource " + className;
  return true;
}

void RememberSource(const String& className, const String& source) {
  Sources& s = LayoutSources();
  std::lock_guard lock(s.m);
  s.names[UpperCase(className)] = source;
}

// ---- Pending references to roots that do not exist yet -------------------------------

struct Pending {
  TComponent* holder;  // the component whose layout set the property
  TComponent* root;    // the root that was read
  TPersistent* instance;
  PPropInfo prop;
  String rootName, compName;
};

std::vector<Pending>& PendingList() {
  static auto* list = new std::vector<Pending>;  // lives for the whole process
  return *list;
}

// Drops the pending references of components that are freed.
class PendingWatcher : public TComponent {
 public:
  PendingWatcher() : TComponent(nullptr) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove)
      std::erase_if(PendingList(), [&](const Pending& p) { return p.holder == AComponent || p.root == AComponent; });
  }
};

PendingWatcher* Watcher() {
  static auto* w = new PendingWatcher;  // lives for the whole process
  return w;
}

// ---- Reading ---------------------------------------------------------------------------

struct Fixup {
  TPersistent* instance;
  PPropInfo prop;
  String name;
  bool method;
  int line;
  String source;
  String path;
  TComponent* holder;
};

// Produces messages like "main.layout(12): Error reading Button1.Caption: ..."; without a path,
// only the place and the message.
[[noreturn]] void Fail(const String& source, int line, const String& path, const String& msg) {
  String where = source + u"(" + IntToStr(line) + u"): ";
  if (path.empty()) throw LayoutFault(where + msg);
  throw LayoutFault(where + u"Error reading " + path + u": " + msg);
}

// Join("", "Caption") is "Caption"; Join("Button1", "Font") is "Button1.Font".
String Join(const String& a, const String& b) { return a.empty() ? b : a + u"." + b; }

// The reader a component's ReadState gets while a layout is read: its
// ReadComponentData reads the layout object's properties and children.
class TLayoutStateReader : public TReader {
 public:
  // The stream given to TReader stays empty: the component's ReadState reads no bytes, and its
  // call to ReadComponentData runs body_, which walks the parsed tree instead.
  TLayoutStateReader(TStream* None, std::function<void(TComponent*)> Body) : TReader(None), body_(std::move(Body)) {}
  void ReadComponentData(TComponent* Instance) override { body_(Instance); }

 private:
  std::function<void(TComponent*)> body_;
};

// Reads one root from one or more layouts. Read is called once per layout, then Finish once; on
// any exception the caller calls Abort instead.
class Session {
 public:
  explicit Session(TComponent* root) : root_(root) {}

  void Read(const LObject& top, const String& source) {
    source_ = source;
    // Compares by class name, so a layout for TBaseForm can be read into a descendant of
    // TBaseForm.
    if (!root_->InheritsFrom(StringView(top.cls)))
      Fail(source_, top.line, String(),
           u"The layout of " + top.cls + u" cannot be read into a " + root_->ClassName());
    // When the ancestor chain reads several layouts into one root, Loading is called only on the
    // first of them.
    if (std::find(loaded_.begin(), loaded_.end(), root_) == loaded_.end()) {
      loaded_.push_back(root_);
      root_->Loading();
    }
    root_->SetStateFlag(CS::csReading, true);
    // The layout's name is applied only when it differs, ignoring case; UniqueRootName adds a
    // suffix when another global component already holds that name.
    if (!top.name.empty() && !SameText(root_->Name(), top.name)) {
      try {
        root_->SetName(UniqueRootName(top.name));
      } catch (Exception& e) {
        Fail(source_, top.line, top.name, e.Message);
      }
    }
    ReadState(top, root_);
    root_->SetStateFlag(CS::csReading, false);
  }

  // Fixups run only after every layout of the session has been read, so a reference can name a
  // component that appears later in the text or in a descendant's layout. Events are set before
  // references, and Loaded is called in loaded_ order, root first.
  void Finish() {
    for (const Fixup& f : fixups_)
      if (f.method) SetEvent(f);
    for (const Fixup& f : fixups_)
      if (!f.method) SetReference(f);
    fixups_.clear();
    for (TComponent* c : loaded_) {
      c->SetStateFlag(CS::csReading, false);
      c->Loaded();
    }
    // Unresolved references move to the process-wide list only now, with their holder and root
    // watched for freeing.
    for (Pending& p : pending_) {
      Watcher()->FreeNotification(p.holder);
      Watcher()->FreeNotification(p.root);
      PendingList().push_back(p);
    }
    pending_.clear();
    created_.clear();
    loaded_.clear();
  }

  // Undoes a failed read: frees what it made, clears the loading state.
  void Abort() noexcept {
    fixups_.clear();
    pending_.clear();
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      TComponent* c = *it;
      try {
        if (c->Owner() == root_ && !c->Name().empty() && GetPublishedField(root_, c->Name()) == c)
          SetPublishedField(root_, c->Name(), nullptr);
        c->Free();
      } catch (...) {
      }
    }
    for (TComponent* c : loaded_) {
      // Components in created_ have already been freed above and must not be touched.
      if (std::find(created_.begin(), created_.end(), c) != created_.end()) continue;
      c->SetStateFlag(CS::csReading, false);
      c->SetStateFlag(CS::csLoading, false);
    }
    root_->SetStateFlag(CS::csReading, false);
    root_->SetStateFlag(CS::csLoading, false);
    created_.clear();
    loaded_.clear();
  }

 private:
  // If "Form1" belongs to another component, "Form1_1" is tried, then "Form1_2" and so on; a name
  // already held by the root itself is kept.
  String UniqueRootName(const String& base) {
    String n = base;
    for (int i = 1;; ++i) {
      TComponent* g = FindGlobalComponent(n);
      if (!g || g == root_) return n;
      n = base + u"_" + IntToStr(i);
    }
  }

  void ReadBody(const LObject& o, TComponent* comp) {
    // The owner prefix is used for error paths: a property of the root is reported as "Caption",
    // one of a child as "Button1.Caption".
    const String owner = comp == root_ ? String() : comp->Name();
    for (auto [isChild, index] : o.order) {
      if (isChild)
        ReadChild(o.children[index], comp);
      else
        SetProperty(comp, comp, o.props[index], owner);
    }
  }

  // Children are owned by the enclosing component's GetChildOwner, or by the root when that is
  // nil. An inherited child must already exist from an ancestor's layout read earlier in this
  // session; any other child is made by its class factory.
  void ReadChild(const LObject& o, TComponent* enclosing) {
    TComponent* childOwner = enclosing->GetChildOwner();
    TComponent* owner = childOwner ? childOwner : root_;
    TComponent* comp = nullptr;
    if (o.inherited) {
      comp = owner->FindComponent(o.name);
      if (!comp) Fail(source_, o.line, o.name, u"Component " + o.name + u" not found in the ancestor's layout");
      if (!comp->InheritsFrom(StringView(o.cls)))
        Fail(source_, o.line, o.name, o.name + u" is not a " + o.cls);
      // A component that several layouts in the chain describe gets Loading only once.
      if (std::find(loaded_.begin(), loaded_.end(), comp) == loaded_.end()) {
        loaded_.push_back(comp);
        comp->Loading();
      }
      comp->SetStateFlag(CS::csReading, true);
    } else {
      TClass cls = GetClass(o.cls);
      if (!cls) Fail(source_, o.line, o.name, u"Class " + o.cls + u" not found");
      if (!cls->InheritsFrom(TComponent::StaticClass()))
        Fail(source_, o.line, o.name, o.cls + u" is not a component class");
      if (!cls->Factory) Fail(source_, o.line, o.name, u"Class " + o.cls + u" cannot be created");
      try {
        comp = static_cast<TComponent*>(cls->Factory(owner));
      } catch (LayoutFault&) {
        throw;
      } catch (Exception& e) {
        Fail(source_, o.line, o.name, e.Message);
      }
      // The component is recorded before it is named, so Abort frees it even when SetName or the
      // published field fails.
      created_.push_back(comp);
      comp->Loading();
      comp->SetStateFlag(CS::csReading, true);
      loaded_.push_back(comp);
      try {
        if (!o.name.empty()) comp->SetName(o.name);
        // Only components the root owns are bound to the root's published field of the same name.
        if (owner == root_ && !o.name.empty()) SetPublishedField(root_, o.name, comp);
        comp->SetParentComponent(enclosing->GetChildParent());
      } catch (Exception& e) {
        Fail(source_, o.line, o.name, e.Message);
      }
    }
    ReadState(o, comp);
    comp->SetStateFlag(CS::csReading, false);
  }

  // The component reads its state itself (TComponent::ReadState, which an
  // override may wrap), its reader reading this object's body.
  void ReadState(const LObject& o, TComponent* comp) {
    TMemoryStream none;
    TLayoutStateReader reader(&none, [this, &o](TComponent* c) { ReadBody(o, c); });
    reader.SetRoot(root_);
    comp->ReadState(&reader);
  }

 public:
  // Writes a value as the stream reader reads it.
  static void Encode(TWriter& w, const LValue& v) {
    switch (v.kind) {
      case LValue::Int: w.WriteInteger(v.i); break;
      case LValue::Float: w.WriteFloat(v.d); break;
      case LValue::Str: w.WriteString(v.s); break;
      case LValue::Ident: w.WriteIdent(v.s); break;
      case LValue::Set:
        w.WriteValue(TValueType::vaSet);
        for (const String& n : v.names) w.WriteStr(n);
        w.WriteListEnd();
        break;
      case LValue::List:
        w.WriteListBegin();
        for (const LValue& item : v.items) Encode(w, item);
        w.WriteListEnd();
        break;
      case LValue::Binary: {
        w.WriteValue(TValueType::vaBinary);
        Byte n[4];
        // The length is little-endian: 300 bytes are written as 2C 01 00 00.
        for (int i = 0; i < 4; ++i) n[i] = static_cast<Byte>(v.bytes.size() >> (8 * i));
        w.Write(n, 4);
        w.Write(v.bytes.data(), static_cast<Integer>(v.bytes.size()));
        break;
      }
      case LValue::Coll: throw EReadError(u"Invalid property value");
    }
  }

 private:
  // Sets one property of target (a component, or an item or object below
  // it); holder is the component the layout describes there.
  void SetProperty(TPersistent* target, TComponent* holder, const LProp& p, const String& owner) {
    // The path is made only for a fault or a fixup: most properties need neither.
    const auto path = [&] { return Join(owner, p.name); };
    try {
      TPersistent* obj = target;
      std::size_t start = 0;
      for (std::size_t dot; (dot = p.name.find(u'.', start)) != String::npos; start = dot + 1) {
        String seg = p.name.substr(start, dot - start);
        PPropInfo sp = GetPropInfo(obj, seg);
        // Every segment before the last must be a class-type property that holds a persistent
        // object.
        if (!sp || sp->PropType->Kind != TTypeKind::tkClass) throw EReadError(u"Property " + seg + u" does not exist");
        auto* sub = DynCast<TPersistent>(GetObjectProp(obj, sp));
        if (!sub) throw EReadError(u"Property " + seg + u" holds no object");
        obj = sub;
      }
      const String last = p.name.substr(start);
      PPropInfo prop = GetPropInfo(obj, last);
      if (p.value.kind == LValue::Coll) {
        if (!prop) throw EReadError(u"Property " + last + u" does not exist");
        auto* coll = prop->PropType->Kind == TTypeKind::tkClass ? DynCast<TCollection>(GetObjectProp(obj, prop)) : nullptr;
        if (!coll) throw EReadError(u"Invalid property value");
        // BeginUpdate is matched by EndUpdate on both the normal path and the exception path.
        coll->BeginUpdate();
        try {
          coll->Clear();
          for (std::size_t i = 0; i < p.value.coll.size(); ++i) {
            TCollectionItem* item = coll->Add();
            const String itemPath = path() + u"[" + IntToStr(static_cast<Int64>(i)) + u"]";
            for (const LProp& ip : p.value.coll[i].props) SetProperty(item, holder, ip, itemPath);
          }
        } catch (...) {
          coll->EndUpdate();
          throw;
        }
        coll->EndUpdate();
        return;
      }
      TCustomMemoryStream* ms = nullptr;
      // Uses the bytes encoded at parse time in place. When they are missing, the value is encoded
      // now; for a value that failed to encode, this throws again, so the fault is reported with
      // this property's path.
      if (!p.encoded.empty()) {
        ms = new TValueStream(p.encoded);
      } else {
        auto* written = new TMemoryStream;
        ms = written;
        try {
          TWriter w(written);
          Encode(w, p.value);
          w.FlushBuffer();
        } catch (...) {
          written->Free();
          throw;
        }
        // Rewinds the freshly written stream so the reader starts at its first byte.
        ms->SetPosition(0);
      }
      try {
        TReader r(ms);
        r.SetRoot(root_);
        // A property RTTI does not know is passed by name to ReadPropertyValue, which the
        // component can handle itself.
        if (prop)
          r.ReadPropValue(obj, prop);
        else
          r.ReadPropertyValue(obj, last);
        // Bytes left over mean the property consumed less than the value holds, and this is
        // reported as an invalid value.
        if (r.BytesLeft() != 0) throw EReadError(u"Invalid property value");
        for (TReaderFixup& f : r.Fixups()) {
          Fixup fix{f.Instance, f.Prop, std::move(f.Name), f.IsMethod, p.line, source_, path(), holder};
          // An event whose method the root already publishes is set as it is
          // read, as the framework's reader does: a handler a component
          // installs later (a grid taking over its form's OnResize) then
          // sees the layout's handler instead of being overwritten by it.
          if (fix.method && GetMethodInfo(root_, fix.name))
            SetEvent(fix);
          else
            fixups_.push_back(std::move(fix));
        }
      } catch (...) {
        ms->Free();
        throw;
      }
      ms->Free();
    } catch (LayoutFault&) {
      throw;
    } catch (Exception& e) {
      Fail(source_, p.line, path(), e.Message);
    }
  }

  // The method is looked up by name among the root's published methods and bound to the root.
  // Signatures are compared only when both the event type and the method provide one.
  void SetEvent(const Fixup& f) {
    const TMethodInfo* mi = GetMethodInfo(root_, f.name);
    if (!mi) Fail(f.source, f.line, f.path, u"Method " + f.name + u" not found in " + root_->ClassName());
    const TMethodSignature* want = f.prop->PropType->Signature;
    if (want && mi->Signature && !(*want == *mi->Signature))
      Fail(f.source, f.line, f.path,
           u"Method " + f.name + u" does not match the event type " + EventTypeName(want));
    try {
      SetMethodProp(f.instance, f.prop, mi->Bind(root_));
    } catch (Exception& e) {
      Fail(f.source, f.line, f.path, e.Message);
    }
  }

  // A plain name resolves to the root itself, then to a component the root owns, then to any
  // global component. When none is found, it is deferred with an empty component name, so
  // GlobalFixupReferences later uses the global component of that name.
  void SetReference(const Fixup& f) {
    TComponent* found = nullptr;
    const std::size_t dot = f.name.find(u'.');
    if (dot == String::npos) {
      if (SameText(root_->Name(), f.name))
        found = root_;
      else if (!(found = root_->FindComponent(f.name)))
        found = FindGlobalComponent(f.name);
      if (!found) {
        pending_.push_back({f.holder, root_, f.instance, f.prop, f.name, String()});
        return;
      }
    } else {
      const String rootName = f.name.substr(0, dot);
      const String compName = f.name.substr(dot + 1);
      // "Form2.Button1" names a root and a component in it. A root that is missing, or that is
      // another root still loading, defers the reference; if the root is ready, a missing
      // component is a fault.
      TComponent* r = SameText(root_->Name(), rootName) ? root_ : FindGlobalComponent(rootName);
      if (!r || (r != root_ && r->ComponentState().Contains(CS::csLoading))) {
        pending_.push_back({f.holder, root_, f.instance, f.prop, rootName, compName});
        return;
      }
      found = r->FindComponent(compName);
      if (!found) Fail(f.source, f.line, f.path, u"Component " + f.name + u" not found");
    }
    const TClass want = f.prop->PropType->ClassType;
    // A property with no class type accepts any component.
    if (want && !found->InheritsFrom(want))
      Fail(f.source, f.line, f.path, f.name + u" is not a " + want->Name);
    try {
      SetObjectProp(f.instance, f.prop, found, false);
    } catch (Exception& e) {
      Fail(f.source, f.line, f.path, e.Message);
    }
  }

  TComponent* root_;
  String source_;
  std::vector<TComponent*> created_;
  std::vector<TComponent*> loaded_;  // root first, then in creation order
  std::vector<Fixup> fixups_;
  std::vector<Pending> pending_;
};

// Each non-collection value is encoded once here, so every later read of a cached tree skips
// encoding. Collection items are encoded recursively; the stream is freed whether encoding worked
// or not.
void EncodeValues(std::vector<LProp>& props) {
  for (LProp& p : props) {
    if (p.value.kind == LValue::Coll) {
      for (LItem& item : p.value.coll) EncodeValues(item.props);
      continue;
    }
    auto* ms = new TMemoryStream;
    try {
      {
        TWriter w(ms);
        Session::Encode(w, p.value);
        w.FlushBuffer();
      }
      const auto* bytes = static_cast<const Byte*>(ms->Memory());
      p.encoded.assign(bytes, bytes + ms->Size());
    } catch (...) {
      p.encoded.clear();  // written again, and the fault reported, when read
    }
    ms->Free();
  }
}

void EncodeValues(LObject& o) {
  EncodeValues(o.props);
  for (LObject& child : o.children) EncodeValues(child);
}

// Syntax errors throw LayoutFault before any encoding happens.
LObject Parse(std::string_view text, const String& source) {
  LObject top = Parser(text, source).ParseFile();
  EncodeValues(top);
  return top;
}

// Forms of one class are made many times (a grid makes its title menu form
// every time): each class's layout is parsed once and the tree kept with the
// text it came from. A layout registered again with other text is parsed
// again; a text that does not parse is never kept.
struct ParsedLayout {
  std::string text;
  std::shared_ptr<const LObject> tree;
};
struct ParsedLayouts {
  std::mutex m;
  std::map<String, ParsedLayout> byClass;  // upper-cased class name
};
ParsedLayouts& Parsed() {
  static ParsedLayouts* p = new ParsedLayouts;  // lives for the whole process
  return *p;
}

// A cached tree is used only when the stored text matches byte for byte. The lock is released
// while parsing, so two callers may parse the same text at once; the last store wins, and both
// trees are equal. The returned shared_ptr keeps a tree alive even when a re-registration replaces
// it during a read.
std::shared_ptr<const LObject> ParseClassLayout(const String& className, std::string_view text, const String& source) {
  ParsedLayouts& p = Parsed();
  const String key = UpperCase(className);
  {
    std::lock_guard lock(p.m);
    auto it = p.byClass.find(key);
    if (it != p.byClass.end() && it->second.text == text) return it->second.tree;
  }
  auto tree = std::make_shared<const LObject>(Parse(text, source));
  std::lock_guard lock(p.m);
  p.byClass[key] = ParsedLayout{std::string(text), tree};
  return tree;
}

}  // namespace

// A parse failure throws before the Session exists, so there is nothing to undo. Afterwards
// GlobalFixupReferences retries references that this root may now satisfy.
void ReadLayout(TComponent* Root, std::string_view Utf8Text, const String& SourceName) {
  LObject top = Parse(Utf8Text, SourceName);
  Session s(Root);
  try {
    s.Read(top, SourceName);
    s.Finish();
  } catch (...) {
    s.Abort();
    throw;
  }
  GlobalFixupReferences();
}

// Collects classes from Instance's class up to, but not including, RootAncestor, then reverses
// them so ancestors come first: for TMyForm derived from TBaseForm derived from RootAncestor,
// TBaseForm's layout is read before TMyForm's. Classes without a layout are skipped. When no
// layout exists, the result is false and neither Finish nor the global fixup runs.
bool InitInheritedLayouts(TComponent* Instance, TClass RootAncestor) {
  std::vector<TClass> chain;
  for (TClass c = Instance->ClassType(); c && c != RootAncestor; c = c->Parent) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  Session s(Instance);
  bool any = false;
  try {
    for (TClass c : chain) {
      std::string_view text;
      String source;
      if (!FindLayout(c->Name, text, source)) continue;
      const std::shared_ptr<const LObject> top = ParseClassLayout(c->Name, text, source);
      s.Read(*top, source);
      any = true;
    }
    if (any) s.Finish();
  } catch (...) {
    s.Abort();
    throw;
  }
  if (any) GlobalFixupReferences();
  return any;
}

// Every registration calls this; setting the hook again has no further effect.
void InstallLayoutReader() { InitInheritedComponentProc = &InitInheritedLayouts; }

// Only the header is parsed here, to learn the class name; the full text is parsed the first time
// a form of that class is made.
String RegisterLayoutData(const void* Data, std::size_t Size, const String& SourceName) {
  String cls = Parser(std::string_view(static_cast<const char*>(Data), Size), SourceName).ParseRootClass();
  RegisterResource(kLayoutType, TResourceName(cls), Data, Size);
  RememberSource(cls, SourceName);
  InstallLayoutReader();
  return cls;
}

// The file is read whole as raw bytes and registered as the class's LAYOUT resource.
String RegisterLayoutFile(const String& FileName) {
  std::ifstream in(std::filesystem::path(StringToUtf8(FileName)), std::ios::binary);
  if (!in) throw EFOpenError(u"Cannot open file \"" + FileName + u"\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  String cls = Parser(bytes, FileName).ParseRootClass();
  RegisterResource(kLayoutType, TResourceName(cls),
                   TBytes(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
  RememberSource(cls, FileName);
  InstallLayoutReader();
  return cls;
}

// Only regular files directly in the folder with the extension ".layout" are taken, compared by
// exact text. They are registered in sorted path order, so the order does not depend on the
// directory listing.
void RegisterLayoutFolder(const String& Folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(StringToUtf8(Folder))))
    if (e.is_regular_file() && e.path().extension() == ".layout") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) RegisterLayoutFile(Utf8ToString(f.string()));
}

// Applies every pending reference whose root now exists and has finished loading; entries whose
// component is missing or of the wrong class are dropped without error.
void GlobalFixupReferences() {
  auto& list = PendingList();
  for (std::size_t i = 0; i < list.size();) {
    // Copied, because the erase below would invalidate a reference into the list.
    const Pending p = list[i];
    TComponent* r = FindGlobalComponent(p.rootName);
    if (!r || r->ComponentState().Contains(CS::csLoading)) {
      ++i;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    TComponent* c = p.compName.empty() ? r : r->FindComponent(p.compName);
    const TClass want = p.prop->PropType->ClassType;
    // i stays where it is: the erase moved the next entry into that slot.
    if (!c || (want && !c->InheritsFrom(want))) continue;
    try {
      SetObjectProp(p.instance, p.prop, c, false);
    } catch (...) {
      // The reader of that layout is gone; a setter that refuses the
      // component leaves the reference nil.
    }
    i = 0;  // a setter may have changed the list
  }
}

// The number of references still waiting for a root to appear or finish loading.
Integer PendingLayoutReferences() { return static_cast<Integer>(PendingList().size()); }
