/*
 * Stores registry keys and values in per-root text files: each root key maps to one hive file in
 * the user config folder, which is read lazily into a tree of TRegKey nodes and rewritten whole
 * after every change. TRegistry resolves key paths against its open key's path and takes the
 * hive's mutex for each call. Every edit goes through THive::Change, which restores the tree when
 * the write fails; BeginUpdate and EndUpdate group edits so the file is written once. Hives are
 * shared process-wide through a map keyed by file name, so all TRegistry objects on one root see
 * one tree. TRegIniFile treats the subkeys of its open key as sections and their values as idents,
 * and TRegistryIniFile forwards the TCustomIniFile calls to a TRegIniFile it owns.
 */
#include "platform/core/Registry.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

IMPLEMENT_CLASS(TRegistry, TObject)
IMPLEMENT_CLASS(TRegIniFile, TRegistry)
IMPLEMENT_CLASS(TRegistryIniFile, TCustomIniFile)

namespace {

// ---------------------------------------------------------------------------
// The hive: a tree of keys held in memory, read from its file on first use
// and written back whole after each change.

struct TRegValue {
  String Name;
  // Holds a REG_* code; only REG_SZ, REG_EXPAND_SZ and REG_DWORD have their own text form, and
  // every other code is written as hex and read back as REG_BINARY.
  DWORD Type = REG_NONE;
  // Bytes in the registry's own layout: UTF-16 little-endian text with a terminating zero unit for
  // the string types, four little-endian bytes for a dword.
  std::vector<Byte> Data;
};

struct TRegKey {
  // Only this key's own segment; a full path is built by walking down from the hive root.
  String Name;
  std::vector<TRegKey> Keys;  // kept in name order (ignoring case)
  std::vector<TRegValue> Values;  // in the order they were created
};

// Names compare as the system does: after simple Unicode upper-casing.
Char FoldCase(Char c) {
  // ASCII is folded by the local helper; other units are upper-cased one unit at a time through
  // CharUpperBuff.
  if (c < 0x80) return fw::AsciiUpper(c);
  CharUpperBuff(&c, 1);
  return c;
}

// Orders by folded unit, then by length when one name is a prefix of the other: "ab" sorts before
// "AbC" because the first two units fold equal and 2 is less than 3.
int CompareNames(StringView a, StringView b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    Char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Equality ignoring case; the length test lets names of different lengths fail without folding any
// unit.
bool SameName(StringView a, StringView b) { return a.size() == b.size() && CompareNames(a, b) == 0; }

// A linear scan even though Keys is sorted; the returned pointer points into the vector and is
// invalidated by any insert or erase on the same parent.
TRegKey* FindChild(TRegKey& k, StringView name) {
  for (TRegKey& c : k.Keys)
    if (SameName(c.Name, name)) return &c;
  return nullptr;
}

// Inserts before the first child that sorts at or after name, which keeps Keys in CompareNames
// order. A duplicate is not refused, so callers check with FindChild first; the returned reference
// is invalidated by the next insert.
TRegKey& AddChild(TRegKey& k, const String& name) {
  auto it = k.Keys.begin();
  while (it != k.Keys.end() && CompareNames(it->Name, name) < 0) ++it;
  TRegKey c;
  c.Name = name;
  return *k.Keys.insert(it, std::move(c));
}

// Matching ignores case, so writing "Foo" over an existing "foo" updates that value and keeps its
// stored spelling.
TRegValue* FindValue(TRegKey& k, StringView name) {
  for (TRegValue& v : k.Values)
    if (SameName(v.Name, name)) return &v;
  return nullptr;
}

// --- the file format ---------------------------------------------------------

const char* kHex = "0123456789abcdef";

void AppendHex4(std::string& out, char lead, Char c) {
  out.push_back(lead);
  if (lead == '\\') out.push_back('u');
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
}

// Appends s in UTF-8, calling escape(i) for each unit first; escape returns
// true when it wrote the unit itself. Half a surrogate pair, which UTF-8
// cannot hold, is written with the escape that starts with lead.
template <class Escape>
void AppendText(std::string& out, StringView s, char lead, Escape escape) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (escape(i, c)) continue;
    // A valid pair is converted together so UTF-8 gets its single four-unit sequence, and i then
    // steps past the low half.
    if (IsSurrogatePairAt(s, i)) {
      out += StringToUtf8(s.substr(i, 2));
      ++i;
    } else if (IsSurrogate(c)) {
      AppendHex4(out, lead, c);
    } else {
      out += StringToUtf8(s.substr(i, 1));
    }
  }
}

void AppendEscaped(std::string& out, StringView s, bool isName) {
  AppendText(out, s, '\\', [&](std::size_t i, Char c) {
    switch (c) {
      case u'\\': out += "\\\\"; return true;
      case u'\r': out += "\\r"; return true;
      case u'\n': out += "\\n"; return true;
      case u'\t': out += "\\t"; return true;
      default: break;
    }
    if (c < 0x20 || c == 0x7F || (isName && c == u'=') ||
        (isName && i == 0 && (c == u'[' || c == u';' || c == u'#'))) {
      AppendHex4(out, '\\', c);
      return true;
    }
    return false;
  });
}

// In key paths a backslash separates keys, so "\uXXXX" cannot be used.
void AppendKeyName(std::string& out, StringView s) {
  // Only controls, DEL and '%' itself are escaped, so a literal '%' in a key name round-trips as
  // "%0025"; backslashes stay bare because they are the path separators.
  AppendText(out, s, '%', [&](std::size_t, Char c) {
    if (c < 0x20 || c == 0x7F || c == u'%') {
      AppendHex4(out, '%', c);
      return true;
    }
    return false;
  });
}

// Accepts both letter cases; any other unit gives -1.
int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads 4 hex digits at s[i]; -1 when they are not there.
int Hex4(StringView s, std::size_t i) {
  if (i + 4 > s.size()) return -1;
  int v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    int d = HexDigit(s[i + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Undoes AppendEscaped. Unknown escapes are kept as they are.
String Unescape(StringView s) {
  String out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash that is the last unit has nothing after it and is copied as is.
    if (s[i] != u'\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    Char n = s[i + 1];
    int v;
    if (n == u'\\') { out.push_back(u'\\'); ++i; }
    else if (n == u'r') { out.push_back(u'\r'); ++i; }
    else if (n == u'n') { out.push_back(u'\n'); ++i; }
    else if (n == u't') { out.push_back(u'\t'); ++i; }
    else if (n == u'u' && (v = Hex4(s, i + 2)) >= 0) { out.push_back(static_cast<Char>(v)); i += 5; }
    else out.push_back(s[i]);
  }
  return out;
}

// A backslash cannot be part of a key's name (it would name another key),
// so "%005c" stays as it is written.
String UnescapeKeyName(StringView s) {
  String out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    int v;
    // i += 4 plus the loop's ++i consumes the five units of %XXXX; a '%' without four hex digits
    // after it is copied literally.
    if (s[i] == u'%' && (v = Hex4(s, i + 1)) >= 0 && v != u'\\') {
      out.push_back(static_cast<Char>(v));
      i += 4;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The index of the first "=" that is not part of an escape.
std::size_t NameEnd(StringView line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == u'\\') ++i;
    else if (line[i] == u'=') return i;
  }
  return StringView::npos;
}

// Adds two zero bytes for the terminator: "ab" becomes six bytes, 61 00 62 00 00 00.
std::vector<Byte> TextBytes(StringView s) {
  std::vector<Byte> b;
  b.reserve(s.size() * 2 + 2);
  for (Char c : s) {
    b.push_back(static_cast<Byte>(c & 0xFF));
    b.push_back(static_cast<Byte>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

// Text of string data: UTF-16 little-endian, without the terminating zero.
String BytesText(const std::vector<Byte>& b) {
  String s;
  // A trailing odd byte is ignored, and only the last zero unit is dropped, so data ending in two
  // zero units keeps one of them.
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(static_cast<Char>(b[i] | (b[i + 1] << 8)));
  if (!s.empty() && s.back() == 0) s.pop_back();
  return s;
}

std::vector<Byte> DwordBytes(DWORD v) {
  return {static_cast<Byte>(v), static_cast<Byte>(v >> 8), static_cast<Byte>(v >> 16), static_cast<Byte>(v >> 24)};
}

// Reads at most four bytes; missing high bytes count as zero, so {0x2C, 0x01} gives 300.
DWORD BytesDword(const std::vector<Byte>& b) {
  DWORD v = 0;
  for (std::size_t i = 0; i < 4 && i < b.size(); ++i) v |= static_cast<DWORD>(b[i]) << (8 * i);
  return v;
}

// One line per value: escaped name, '=', a type tag, ':', then the data. A dword is written in
// decimal and any type other than the two string types as comma-separated byte pairs.
void AppendValue(std::string& out, const TRegValue& v) {
  AppendEscaped(out, v.Name, true);
  out += '=';
  switch (v.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      out += v.Type == REG_SZ ? "sz:" : "expand:";
      // The terminating zero unit is left out of the text and added back by TextBytes on load.
      AppendEscaped(out, BytesText(v.Data), false);
      break;
    case REG_DWORD: out += "dword:" + std::to_string(BytesDword(v.Data)); break;
    default:
      out += "hex:";
      for (std::size_t i = 0; i < v.Data.size(); ++i) {
        if (i) out += ',';
        out += kHex[v.Data[i] >> 4];
        out += kHex[v.Data[i] & 0xF];
      }
      break;
  }
  out += '\n';
}

// Depth-first, so a key's header and values come before its children's sections, each header
// carrying the full backslash path. The root gets a header only when it holds values, and that
// header is "[]"; keys below the root always get one, so empty keys survive a reload.
void AppendKey(std::string& out, const TRegKey& k, const String& path) {
  if (!path.empty() || !k.Values.empty()) {
    out += '[';
    AppendKeyName(out, path);
    out += "]\n";
    for (const TRegValue& v : k.Values) AppendValue(out, v);
  }
  for (const TRegKey& c : k.Keys) AppendKey(out, c, path.empty() ? c.Name : path + u"\\" + c.Name);
}

// Any malformed line returns false, and Load then skips it; the type tag runs up to the first ':'
// after the name's '='.
bool ParseValue(StringView line, TRegValue& v) {
  std::size_t eq = NameEnd(line);
  if (eq == StringView::npos) return false;
  v.Name = Unescape(line.substr(0, eq));
  StringView rest = line.substr(eq + 1);
  std::size_t colon = rest.find(u':');
  if (colon == StringView::npos) return false;
  StringView type = rest.substr(0, colon), data = rest.substr(colon + 1);
  if (type == u"sz" || type == u"expand") {
    v.Type = type == u"sz" ? REG_SZ : REG_EXPAND_SZ;
    v.Data = TextBytes(Unescape(data));
    return true;
  }
  if (type == u"dword") {
    // Only unsigned decimal digits; ten digits at most cannot overflow the 64-bit accumulator, and
    // the ceiling keeps the result inside a DWORD, so "4294967296" is refused.
    if (data.empty() || data.size() > 10) return false;
    std::uint64_t n = 0;
    for (Char c : data) {
      if (c < u'0' || c > u'9') return false;
      n = n * 10 + (c - u'0');
    }
    if (n > 0xFFFFFFFFu) return false;
    v.Type = REG_DWORD;
    v.Data = DwordBytes(static_cast<DWORD>(n));
    return true;
  }
  // Byte pairs separated by single commas, e.g. "0a,ff" gives bytes 0x0A and 0xFF; empty data
  // gives an empty value.
  if (type == u"hex") {
    v.Type = REG_BINARY;
    v.Data.clear();
    std::size_t i = 0;
    while (i < data.size()) {
      if (i + 2 > data.size()) return false;
      int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v.Data.push_back(static_cast<Byte>(hi * 16 + lo));
      i += 2;
      if (i < data.size() && data[i++] != u',') return false;
    }
    return true;
  }
  return false;
}

std::vector<String> SplitPath(StringView path) {
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == u'\\') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Joins without a leading backslash; FCurrentPath is kept in this form and split again by
// SplitPath.
String JoinPath(const std::vector<String>& parts) {
  String s;
  for (const String& p : parts) {
    if (!s.empty()) s += u'\\';
    s += p;
  }
  return s;
}

// One hive file and its tree. The class takes no lock itself; every caller in this file holds Lock
// around its calls.
class THive {
 public:
  explicit THive(String file) : FFile(std::move(file)) {}

  std::mutex Lock;

  // Reads the file on first use; raises ERegistryException when it exists
  // but cannot be read.
  TRegKey& Root() {
    // Load sets FLoaded only when it succeeds, so after a read error the next call tries the file
    // again.
    if (!FLoaded) Load();
    return FRoot;
  }

  // An empty path gives the root.
  TRegKey* Find(const std::vector<String>& path) {
    TRegKey* k = &Root();
    for (const String& p : path)
      if (!(k = FindChild(*k, p))) return nullptr;
    return k;
  }

  // Runs a change and writes the file. When the file cannot be written the
  // change is undone and false is returned with the reason.
  template <class F>
  bool Change(F change, String& reason) {
    if (FUpdates > 0) {
      // Inside an update scope the change waits in memory for its end.
      if (change(Root())) FPending = true;
      return true;
    }
    // The whole tree is copied as the undo record before the change runs, so each change costs a
    // copy of the hive.
    TRegKey saved = Root();
    // A change that reports nothing altered writes nothing and still counts as success.
    if (!change(FRoot)) return true;
    if (TryAtomicWriteFile(FFile, Serialize(), reason)) return true;
    FRoot = std::move(saved);
    reason = u"cannot write " + FFile + u": " + reason;
    return false;
  }
  // The same for a change of the key at Path, which exists.
  template <class F>
  bool ChangeKey(const std::vector<String>& path, F change, String& reason) {
    // The node is found from the root handed to the change, which inside an update scope is the
    // live tree and otherwise FRoot after the undo copy was taken.
    return Change(
        [&](TRegKey& root) {
          TRegKey* k = &root;
          for (const String& p : path) k = FindChild(*k, p);
          return change(*k);
        },
        reason);
  }

  const String& File() const { return FFile; }

  // The update scope: nested begin/end pairs; the outermost end writes
  // the group once, or puts the tree back as it was at the outermost
  // begin when the group is dropped or the write fails.
  void BeginUpdate() {
    // Only the outermost begin takes the snapshot and clears the flags; nested begins only count.
    if (FUpdates == 0) {
      FBefore = Root();
      FPending = false;
      FDropped = false;
    }
    ++FUpdates;
  }
  bool EndUpdate(bool keep, String& reason) {
    // An end without a matching begin does nothing and reports success.
    if (FUpdates == 0) return true;
    // One dropped end anywhere in the group drops the whole group, even when later ends keep.
    if (!keep) FDropped = true;
    if (--FUpdates > 0) return true;
    bool ok = true;
    // A dropped group gets the snapshot back without touching the file, and a group with no
    // effective change writes nothing.
    if (FDropped) FRoot = std::move(FBefore);
    else if (FPending && !TryAtomicWriteFile(FFile, Serialize(), reason)) {
      FRoot = std::move(FBefore);
      reason = u"cannot write " + FFile + u": " + reason;
      ok = false;
    }
    // Frees the snapshot's copy of the tree.
    FBefore = TRegKey();
    FPending = FDropped = false;
    return ok;
  }

 private:
  // A missing file counts as an empty hive. Lines split at LF with an optional CR removed; blank
  // lines and lines starting with ';' or '#' are skipped. A bracketed line makes its path current,
  // creating keys as needed, so repeated sections merge; any other line is parsed into the current
  // key, and a later duplicate name replaces the earlier value's type and data.
  void Load() {
    std::string bytes;
    String reason;
    switch (ReadWholeFile(FFile, bytes, reason)) {
      case TReadFileResult::Missing: FLoaded = true; return;
      case TReadFileResult::Failed: throw ERegistryException(u"Cannot read " + FFile + u": " + reason);
      case TReadFileResult::Ok: break;
    }
    // Three leading marker bytes, when present, are removed before decoding so they do not become
    // part of the first line.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    String text = Utf8ToString(bytes);
    TRegKey* current = nullptr;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != u'\n') continue;
      StringView line(text.data() + start, i - start);
      start = i + 1;
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
      if (line.front() == u'[' && line.back() == u']') {
        // Each header restarts from the root, so a pointer kept from an earlier section is never
        // used after keys were inserted.
        current = &FRoot;
        for (const String& p : SplitPath(line.substr(1, line.size() - 2))) {
          String name = UnescapeKeyName(p);
          TRegKey* c = FindChild(*current, name);
          current = c ? c : &AddChild(*current, name);
        }
        continue;
      }
      TRegValue v;
      // Value lines before the first header have no key to go into and are dropped.
      if (!current || !ParseValue(line, v)) continue;  // a line we cannot use
      if (TRegValue* old = FindValue(*current, v.Name)) *old = std::move(v);
      else current->Values.push_back(std::move(v));
    }
    FLoaded = true;
  }

  std::string Serialize() const {
    // The first line is a comment, which Load skips.
    std::string out = "; Registry hive. One section per key; values are name=type:data.\n";
    AppendKey(out, FRoot, String());
    return out;
  }

  String FFile;
  TRegKey FRoot;
  bool FLoaded = false;
  Integer FUpdates = 0;
  TRegKey FBefore;
  bool FPending = false, FDropped = false;
};

// Guards only the map; each hive's tree is guarded by its own Lock.
std::mutex hivesLock;
// One shared hive per file, so every object on the same root reaches the same tree and the same
// Lock.
std::map<String, std::shared_ptr<THive>> hives;

// Any other root has no file and so no store.
const char16_t* HiveFileBase(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return u"registry-hkcr.ini";
    case HKEY_CURRENT_USER: return u"registry-hkcu.ini";
    case HKEY_LOCAL_MACHINE: return u"registry-hklm.ini";
    case HKEY_USERS: return u"registry-hku.ini";
    case HKEY_CURRENT_CONFIG: return u"registry-hkcc.ini";
    default: return nullptr;
  }
}

// Creating a hive does not read its file; reading waits for the first Root call, which may throw.
std::shared_ptr<THive> HiveFor(HKEY root) {
  String file = RegistryHiveFileName(root);
  if (file.empty()) return nullptr;
  std::lock_guard<std::mutex> g(hivesLock);
  auto& h = hives[file];
  if (!h) h = std::make_shared<THive>(file);
  return h;
}

// Handles are only nonzero markers that a key is open; the node is always found again from
// FCurrentPath.
std::atomic<HKEY> nextHandle{1};

String Quoted(const String& name) { return u"'" + name + u"'"; }

// Each error names the value in single quotes; SetDataError adds the write failure's reason in
// parentheses when there is one.
[[noreturn]] void GetDataError(const String& name) {
  throw ERegistryException(u"Failed to get data for " + Quoted(name));
}
[[noreturn]] void ReadError(const String& name) {
  throw ERegistryException(u"Invalid data type for " + Quoted(name));
}
[[noreturn]] void SetDataError(const String& name, const String& reason = String()) {
  throw ERegistryException(u"Failed to set data for " + Quoted(name) + (reason.empty() ? String() : u" (" + reason + u")"));
}

// Any type code other than these four gives rdUnknown.
TRegDataType DataType(DWORD type) {
  switch (type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
  }
}

}  // namespace

// Empty for a root without a file, which HiveFor reports as no store.
String RegistryHiveFileName(HKEY root) {
  const char16_t* base = HiveFileBase(root);
  if (!base) return String();
  return IncludeTrailingPathDelimiter(UserConfigFolder()) + base;
}

// Drops the cached hives so the next access reads the files again; a hive held by an object in an
// update scope lives on through its shared_ptr, but new lookups reach a fresh one.
void ReloadRegistryHives() {
  std::lock_guard<std::mutex> g(hivesLock);
  hives.clear();
}

// ---------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry() = default;
// CancelUpdate keeps the destructor from writing, and a dropped group always ends with success, so
// nothing is thrown here.
TRegistry::~TRegistry() {
  // A scope this object left open ends without its changes.
  while (FUpdateHive && FUpdateCount > 0) CancelUpdate();
}

void TRegistry::BeginUpdate() {
  // Nested begins reuse the first begin's hive so begin and end reach the same THive even if the
  // root or the cache changed in between.
  auto hive = FUpdateCount > 0 ? std::static_pointer_cast<THive>(FUpdateHive) : HiveFor(FRootKey);
  if (!hive) throw ERegistryException(u"The root key has no store");
  std::lock_guard<std::mutex> g(hive->Lock);
  hive->BeginUpdate();
  FUpdateHive = hive;
  ++FUpdateCount;
}

// The count and reference are updated before the hive is ended, and the error is thrown only after
// the hive's lock is released.
void TRegistry::FinishUpdate(bool keep) {
  if (FUpdateCount == 0) return;
  auto hive = std::static_pointer_cast<THive>(FUpdateHive);
  if (--FUpdateCount == 0) FUpdateHive.reset();
  String reason;
  bool ok;
  {
    std::lock_guard<std::mutex> g(hive->Lock);
    ok = hive->EndUpdate(keep, reason);
  }
  if (!ok) throw ERegistryException(u"Failed to write the registry (" + reason + u")");
}

void TRegistry::EndUpdate() { FinishUpdate(true); }
void TRegistry::CancelUpdate() { FinishUpdate(false); }

// The open path belongs to the old root's hive, so changing roots closes the key.
void TRegistry::SetRootKey(HKEY value) {
  if (value == FRootKey) return;
  FRootKey = value;
  CloseKey();
}

// Only forgets the open path; the hive is not touched.
void TRegistry::CloseKey() {
  FCurrentKey = 0;
  FCurrentPath.clear();
  FReadOnly = false;
}

// A leading backslash makes key absolute; otherwise it is appended to the open key's path, so with
// Software\App open, "Sub" gives Software, App, Sub. With no key open both forms give the same
// path.
std::vector<String> TRegistry::Resolve(const String& key) const {
  bool absolute = !key.empty() && key.front() == u'\\';
  std::vector<String> path;
  if (!absolute && FCurrentKey) path = SplitPath(FCurrentPath);
  for (String& p : SplitPath(key)) path.push_back(std::move(p));
  return path;
}

namespace {

// Makes the keys of path exist; true when something was created.
bool CreatePath(TRegKey& root, const std::vector<String>& path) {
  TRegKey* k = &root;
  bool created = false;
  for (const String& p : path) {
    TRegKey* c = FindChild(*k, p);
    if (!c) {
      c = &AddChild(*k, p);
      created = true;
    }
    k = c;
  }
  return created;
}

}  // namespace

// Missing keys are created through Change, so a failed write returns false and leaves the tree as
// it was. The stored path is canonical, so later relative names resolve from it; with no key open,
// an empty key opens the root.
bool TRegistry::OpenKey(const String& key, bool canCreate) {
  auto hive = HiveFor(FRootKey);
  if (!hive) return false;
  std::vector<String> path = Resolve(key);
  std::lock_guard<std::mutex> g(hive->Lock);
  if (!hive->Find(path)) {
    String reason;
    if (!canCreate || !hive->Change([&](TRegKey& root) { return CreatePath(root, path); }, reason)) return false;
  }
  FCurrentKey = nextHandle.fetch_add(1);
  FCurrentPath = JoinPath(path);
  FReadOnly = false;
  return true;
}

// Goes through OpenKey without create, so a missing key stays missing.
bool TRegistry::OpenKeyReadOnly(const String& key) {
  if (!OpenKey(key, false)) return false;
  FReadOnly = true;
  return true;
}

// Returns true also when the key already exists, as CreatePath then changes nothing and nothing is
// written; throws when the root has no store or the write fails. The key is not opened.
bool TRegistry::CreateKey(const String& key) {
  auto hive = HiveFor(FRootKey);
  String reason;
  if (hive) {
    std::vector<String> path = Resolve(key);
    std::lock_guard<std::mutex> g(hive->Lock);
    if (hive->Change([&](TRegKey& root) { return CreatePath(root, path); }, reason)) return true;
  }
  throw ERegistryException(u"Failed to create key " + key + (reason.empty() ? String() : u" (" + reason + u")"));
}

// Erasing the entry from its parent's Keys removes the whole subtree with its values; a missing
// key returns false without touching the file.
bool TRegistry::DeleteKey(const String& key) {
  auto hive = HiveFor(FRootKey);
  if (!hive) return false;
  std::vector<String> path = Resolve(key);
  if (path.empty()) return false;  // the root itself stays
  std::lock_guard<std::mutex> g(hive->Lock);
  std::vector<String> parentPath(path.begin(), path.end() - 1);
  if (!hive->Find(path)) return false;
  String reason;
  return hive->Change(
      [&](TRegKey& root) {
        TRegKey* parent = &root;
        for (const String& p : parentPath) parent = FindChild(*parent, p);
        auto& keys = parent->Keys;
        for (auto it = keys.begin(); it != keys.end(); ++it)
          if (SameName(it->Name, path.back())) {
            keys.erase(it);
            return true;
          }
        return false;
      },
      reason);
}

// Only reads, but may still load the hive file and so throw.
bool TRegistry::KeyExists(const String& key) {
  auto hive = HiveFor(FRootKey);
  if (!hive) return false;
  std::vector<String> path = Resolve(key);
  std::lock_guard<std::mutex> g(hive->Lock);
  return hive->Find(path) != nullptr;
}

// The open key's node is looked up by its path for every call, so a key that
// was deleted behind an open registry object fails every later access.
#define WITH_CURRENT_KEY(hive, node, onMissing)                            \
  auto hive = FCurrentKey ? HiveFor(FRootKey) : nullptr;                   \
  if (!hive) onMissing;                                                    \
  std::lock_guard<std::mutex> hive##Guard(hive->Lock);                     \
  TRegKey* node = hive->Find(SplitPath(FCurrentPath));                     \
  if (!node) onMissing;

bool TRegistry::HasSubKeys() {
  WITH_CURRENT_KEY(hive, node, return false)
  return !node->Keys.empty();
}

// The list is cleared first, so a closed or vanished key yields an empty list; names come in
// sorted order.
void TRegistry::GetKeyNames(TStrings* strings) {
  strings->Clear();
  WITH_CURRENT_KEY(hive, node, return)
  for (const TRegKey& k : node->Keys) strings->Add(k.Name);
}

// Value names come in the order the values were created.
void TRegistry::GetValueNames(TStrings* strings) {
  strings->Clear();
  WITH_CURRENT_KEY(hive, node, return)
  for (const TRegValue& v : node->Values) strings->Add(v.Name);
}

// info is reset first, so on false it holds the defaults. DataSize counts stored bytes including a
// string's zero unit: "ab" gives 6.
bool TRegistry::GetDataInfo(const String& name, TRegDataInfo& info) {
  info = TRegDataInfo{};
  WITH_CURRENT_KEY(hive, node, return false)
  TRegValue* v = FindValue(*node, name);
  if (!v) return false;
  info.RegData = DataType(v->Type);
  info.DataSize = static_cast<Integer>(v->Data.size());
  return true;
}

bool TRegistry::ValueExists(const String& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

TRegDataType TRegistry::GetDataType(const String& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.RegData : TRegDataType::rdUnknown;
}

// -1 marks a missing value, unlike an empty value's 0.
Integer TRegistry::GetDataSize(const String& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

// Throws when the key or value is missing or the data is longer than bufSize; otherwise returns a
// copy of the bytes and sets type.
std::vector<Byte> TRegistry::GetData(const String& name, std::size_t bufSize, DWORD& type) {
  WITH_CURRENT_KEY(hive, node, GetDataError(name))
  TRegValue* v = FindValue(*node, name);
  if (!v || v->Data.size() > bufSize) GetDataError(name);
  type = v->Type;
  return v->Data;
}

// Writing the same type and bytes again makes the change report false, so the file is not
// rewritten. A new value is appended, which keeps creation order; data is taken by value so it can
// be moved into the tree.
void TRegistry::PutData(const String& name, DWORD type, std::vector<Byte> data) {
  if (FReadOnly) SetDataError(name);
  WITH_CURRENT_KEY(hive, node, SetDataError(name))
  (void)node;
  String reason;
  bool ok = hive->ChangeKey(
      SplitPath(FCurrentPath),
      [&](TRegKey& k) {
        if (TRegValue* v = FindValue(k, name)) {
          if (v->Type == type && v->Data == data) return false;
          v->Type = type;
          v->Data = std::move(data);
        } else {
          k.Values.push_back(TRegValue{name, type, std::move(data)});
        }
        return true;
      },
      reason);
  if (!ok) SetDataError(name, reason);
}

// False for a read-only key, a missing key or value, or a failed write.
bool TRegistry::DeleteValue(const String& name) {
  if (FReadOnly) return false;
  WITH_CURRENT_KEY(hive, node, return false)
  if (!FindValue(*node, name)) return false;
  String reason;
  return hive->ChangeKey(
      SplitPath(FCurrentPath),
      [&](TRegKey& k) {
        for (auto it = k.Values.begin(); it != k.Values.end(); ++it)
          if (SameName(it->Name, name)) {
            k.Values.erase(it);
            return true;
          }
        return false;
      },
      reason);
}

// Does nothing when oldName is missing or newName is already taken, compared ignoring case, so
// renaming "a" to "A" is skipped too.
void TRegistry::RenameValue(const String& oldName, const String& newName) {
  if (FReadOnly) return;
  WITH_CURRENT_KEY(hive, node, return)
  if (!FindValue(*node, oldName) || FindValue(*node, newName)) return;
  String reason;
  bool ok = hive->ChangeKey(
      SplitPath(FCurrentPath),
      [&](TRegKey& k) {
        FindValue(k, oldName)->Name = newName;
        return true;
      },
      reason);
  if (!ok) SetDataError(newName, reason);
}

#undef WITH_CURRENT_KEY

String TRegistry::ReadString(const String& name) {
  TRegDataInfo info;
  // A missing value, or one of at most one byte, reads as empty text without a type check; any
  // other non-string type throws below.
  if (!GetDataInfo(name, info) || info.DataSize <= 1) return String();
  DWORD type = REG_NONE;
  std::vector<Byte> data = GetData(name, static_cast<std::size_t>(info.DataSize), type);
  if (type != REG_SZ && type != REG_EXPAND_SZ) ReadError(name);
  return BytesText(data);
}

void TRegistry::WriteString(const String& name, const String& value) { PutData(name, REG_SZ, TextBytes(value)); }

void TRegistry::WriteExpandString(const String& name, const String& value) {
  PutData(name, REG_EXPAND_SZ, TextBytes(value));
}

Integer TRegistry::ReadInteger(const String& name) {
  DWORD type = REG_NONE;
  // Asks for at most four bytes, so longer data throws from GetData.
  std::vector<Byte> data = GetData(name, 4, type);
  if (type != REG_DWORD) ReadError(name);
  return static_cast<Integer>(BytesDword(data));
}

void TRegistry::WriteInteger(const String& name, Integer value) {
  // Stored as the value's 32-bit pattern: -1 is written as dword 4294967295.
  PutData(name, REG_DWORD, DwordBytes(static_cast<DWORD>(value)));
}

bool TRegistry::ReadBool(const String& name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }

Double TRegistry::ReadFloat(const String& name) {
  DWORD type = REG_NONE;
  std::vector<Byte> data = GetData(name, sizeof(Double), type);
  // Only REG_BINARY of exactly sizeof(Double) bytes is accepted; the bytes are the double's
  // in-memory representation, copied as is.
  if (type != REG_BINARY || data.size() != sizeof(Double)) ReadError(name);
  Double d;
  std::memcpy(&d, data.data(), sizeof d);
  return d;
}

void TRegistry::WriteFloat(const String& name, Double value) {
  std::vector<Byte> data(sizeof value);
  std::memcpy(data.data(), &value, sizeof value);
  PutData(name, REG_BINARY, std::move(data));
}

TDateTime TRegistry::ReadDateTime(const String& name) { return ReadFloat(name); }

void TRegistry::WriteDateTime(const String& name, TDateTime value) { WriteFloat(name, value); }

Integer TRegistry::ReadBinaryData(const String& name, void* buffer, Integer bufSize) {
  TRegDataInfo info;
  // A missing value returns 0; a type other than binary or unknown, or data longer than bufSize,
  // throws. The result is the number of bytes copied, and buffer must hold that many.
  if (!GetDataInfo(name, info)) return 0;
  if ((info.RegData != TRegDataType::rdBinary && info.RegData != TRegDataType::rdUnknown) || info.DataSize > bufSize)
    ReadError(name);
  DWORD type = REG_NONE;
  std::vector<Byte> data = GetData(name, static_cast<std::size_t>(bufSize < 0 ? 0 : bufSize), type);
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return static_cast<Integer>(data.size());
}

void TRegistry::WriteBinaryData(const String& name, const void* buffer, Integer bufSize) {
  const Byte* p = static_cast<const Byte*>(buffer);
  // A size of zero or less stores an empty binary value.
  PutData(name, REG_BINARY, std::vector<Byte>(p, p + (bufSize > 0 ? bufSize : 0)));
}

// ---------------------------------------------------------------------------
// TRegIniFile

TRegIniFile::TRegIniFile(const String& fileName) : FFileName(fileName) { OpenKey(fileName, true); }

// Opens a separate TRegistry on the same root, by absolute path, at this object's open path plus
// section, so this object's own key stays where it is. Null when the key is missing and create is
// false, or when it cannot be created.
std::unique_ptr<TRegistry> TRegIniFile::SectionKey(const String& section, bool create) {
  auto r = std::make_unique<TRegistry>();
  r->SetRootKey(RootKey());
  String path = u"\\" + CurrentPath();
  if (!section.empty()) path += u"\\" + section;
  if (!r->OpenKey(path, create)) return nullptr;
  return r;
}

namespace {

// Text of a value for the INI views: text as it is, integers in decimal.
String IniText(TRegistry& k, const String& ident) {
  // An integer is shown in decimal; any other type goes to ReadString, which throws for data that
  // is not text.
  if (k.GetDataType(ident) == TRegDataType::rdInteger) return IntToStr(k.ReadInteger(ident));
  return k.ReadString(ident);
}

}  // namespace

String TRegIniFile::ReadString(const String& section, const String& ident, const String& def) {
  auto k = SectionKey(section, false);
  // A missing section or value gives def without creating anything.
  if (!k || !k->ValueExists(ident)) return def;
  return IniText(*k, ident);
}

void TRegIniFile::WriteString(const String& section, const String& ident, const String& value) {
  auto k = SectionKey(section, true);
  // Throws when the section key cannot be opened or created.
  if (!k) throw ERegistryException(u"Failed to create key " + section);
  k->WriteString(ident, value);
}

Integer TRegIniFile::ReadInteger(const String& section, const String& ident, Integer def) {
  auto k = SectionKey(section, false);
  if (!k || !k->ValueExists(ident)) return def;
  // A string is parsed with StrToIntDef, so text that is not a number gives def; any other type
  // must be a dword.
  if (k->GetDataType(ident) == TRegDataType::rdString) return StrToIntDef(k->ReadString(ident), def);
  return k->ReadInteger(ident);
}

void TRegIniFile::WriteInteger(const String& section, const String& ident, Integer value) {
  // Integers are stored as text, which ReadInteger parses back.
  WriteString(section, ident, IntToStr(value));
}

bool TRegIniFile::ReadBool(const String& section, const String& ident, bool def) {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const String& section, const String& ident, bool value) {
  // Stored as the text "1" or "0", read back through ReadInteger.
  WriteString(section, ident, value ? u"1" : u"0");
}

void TRegIniFile::ReadSection(const String& section, TStrings* strings) {
  auto k = SectionKey(section, false);
  // A missing section clears the list.
  if (k) k->GetValueNames(strings);
  else strings->Clear();
}

// Sections are the subkeys of this object's open key.
void TRegIniFile::ReadSections(TStrings* strings) { GetKeyNames(strings); }

// Builds name=text lines: a dword named Count holding 5 gives "Count=5".
void TRegIniFile::ReadSectionValues(const String& section, TStrings* strings) {
  strings->Clear();
  auto k = SectionKey(section, false);
  if (!k) return;
  std::unique_ptr<TStringList> names(new TStringList);
  k->GetValueNames(names.get());
  for (Integer i = 0; i < names->Count(); ++i) {
    String n = names->Strings(i);
    strings->Add(n + u"=" + IniText(*k, n));
  }
}

void TRegIniFile::EraseSection(const String& section) {
  // An empty section would name this key itself.
  if (!section.empty()) TRegistry::DeleteKey(section);
}

// A missing section or value is ignored.
void TRegIniFile::DeleteKey(const String& section, const String& ident) {
  auto k = SectionKey(section, false);
  if (k) k->DeleteValue(ident);
}

// ---------------------------------------------------------------------------
// TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const String& fileName)
    : TCustomIniFile(fileName), FRegIniFile(Create<TRegIniFile>(fileName)) {}

// The TRegIniFile made in the constructor is released here with Free.
TRegistryIniFile::~TRegistryIniFile() { FRegIniFile->Free(); }

String TRegistryIniFile::ReadString(const String& section, const String& ident, const String& def) {
  return FRegIniFile->ReadString(section, ident, def);
}

void TRegistryIniFile::WriteString(const String& section, const String& ident, const String& value) {
  FRegIniFile->WriteString(section, ident, value);
}

Integer TRegistryIniFile::ReadInteger(const String& section, const String& ident, Integer def) {
  return FRegIniFile->ReadInteger(section, ident, def);
}

void TRegistryIniFile::WriteInteger(const String& section, const String& ident, Integer value) {
  auto k = FRegIniFile->SectionKey(section, true);
  if (!k) throw ERegistryException(u"Failed to create key " + section);
  // Keeps a value's text form: one already stored as a string gets decimal text, and anything
  // else, including a new value, becomes a dword.
  if (k->GetDataType(ident) == TRegDataType::rdString) k->WriteString(ident, IntToStr(value));
  else k->WriteInteger(ident, value);
}

TDateTime TRegistryIniFile::ReadBinaryDouble(const String& section, const String& ident, TDateTime def) {
  auto k = FRegIniFile->SectionKey(section, false);
  // A missing section or value gives def; a value of another type throws from ReadFloat.
  if (!k || !k->ValueExists(ident)) return def;
  return k->ReadFloat(ident);
}

void TRegistryIniFile::WriteBinaryDouble(const String& section, const String& ident, Double value) {
  auto k = FRegIniFile->SectionKey(section, true);
  if (!k) throw ERegistryException(u"Failed to create key " + section);
  // Stores the double's raw bytes as a binary value.
  k->WriteFloat(ident, value);
}

// A value stored as text (by hand, or by an INI-minded writer) is read the
// way an INI file reads it.
#define READ_DOUBLE(Method)                                                                       \
  TDateTime TRegistryIniFile::Method(const String& section, const String& ident, TDateTime def) { \
    auto k = FRegIniFile->SectionKey(section, false);                                             \
    if (k && k->GetDataType(ident) == TRegDataType::rdString)                                    \
      return TCustomIniFile::Method(section, ident, def);                                         \
    return ReadBinaryDouble(section, ident, def);                                                 \
  }
// Each expansion opens the section once to check the type, and ReadBinaryDouble opens it again.
READ_DOUBLE(ReadFloat)
READ_DOUBLE(ReadDate)
READ_DOUBLE(ReadDateTime)
READ_DOUBLE(ReadTime)
#undef READ_DOUBLE

void TRegistryIniFile::WriteFloat(const String& s, const String& i, Double v) { WriteBinaryDouble(s, i, v); }
// Dates and times are stored as the same binary double as WriteFloat writes.
void TRegistryIniFile::WriteDate(const String& s, const String& i, TDateTime v) { WriteBinaryDouble(s, i, v); }
void TRegistryIniFile::WriteDateTime(const String& s, const String& i, TDateTime v) { WriteBinaryDouble(s, i, v); }
void TRegistryIniFile::WriteTime(const String& s, const String& i, TDateTime v) { WriteBinaryDouble(s, i, v); }

void TRegistryIniFile::ReadSection(const String& section, TStrings* strings) {
  FRegIniFile->ReadSection(section, strings);
}

void TRegistryIniFile::ReadSections(TStrings* strings) { FRegIniFile->ReadSections(strings); }

void TRegistryIniFile::ReadSectionValues(const String& section, TStrings* strings) {
  FRegIniFile->ReadSectionValues(section, strings);
}

void TRegistryIniFile::EraseSection(const String& section) { FRegIniFile->EraseSection(section); }

void TRegistryIniFile::DeleteKey(const String& section, const String& ident) {
  FRegIniFile->DeleteKey(section, ident);
}

bool TRegistryIniFile::ValueExists(const String& section, const String& ident) {
  auto k = FRegIniFile->SectionKey(section, false);
  // A missing section gives false without creating it.
  return k && k->ValueExists(ident);
}
