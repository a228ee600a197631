/*
 * Builds list behaviour on a few virtual primitives (Get, Put, Insert, Delete, GetCount,
 * GetObject, PutObject): TStrings derives name=value access, line text, delimited text and stream
 * and file I/O from them. TStringList keeps its lines and objects in list_ and chooses a
 * comparison from caseSensitive_ and useLocale_. When sorted it keeps list_ in that order and
 * finds lines by binary search. It can lazily build hash indexes (lines_, names_) for IndexOf and
 * IndexOfName; appends update them and any other change drops them. Changes are announced through
 * Changing and Changed, and BeginUpdate/EndUpdate brackets reduce a batch to one pair.
 */
#include "platform/core/StringList.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/core/AsciiCase.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Lists.h"
#include "platform/core/Locale.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"


IMPLEMENT_CLASS(TStrings, TPersistent)
IMPLEMENT_CLASS(TStringList, TStrings)

namespace {

// std::basic_string::compare orders by code unit; the result is clamped to -1, 0 or 1.
Integer OrdinalCompare(const String& a, const String& b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Each character goes through fw::AsciiUpper before comparing. On a common prefix the shorter
// string sorts first, so "ab" against "ABC" gives -1.
Integer FoldCompare(const String& a, const String& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    Char x = fw::AsciiUpper(a[i]), y = fw::AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

Integer CollatedCompare(const String& a, const String& b, bool caseSensitive) {
  return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// Only the first "%d" is replaced, so "List index out of bounds (%d)" with 5 gives "... (5)".
// Formats without "%d" pass through unchanged.
String FormatIndex(const char* format, Integer data) {
  std::string text(format);
  auto at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(data));
  return Utf8ToString(text);
}

// Every code unit up to and including the space counts as blank, control characters too.
bool IsBlank(Char c) { return c <= u' '; }

// Lines joined by a delimiter, quoted where reading back needs it.
String JoinDelimited(const TStrings& list, Char delimiter, Char quote, bool strict) {
  Integer count = list.Count();
  // A single empty line becomes two quote characters, which SplitDelimited reads back as one empty
  // item. An empty list gives an empty string, which reads back as no items.
  if (count == 1 && list.Strings(0).empty()) return String(2, quote);
  String out;
  for (Integer i = 0; i < count; ++i) {
    String s = list.Strings(i);
    bool needQuotes = false;
    for (Char c : s) {
      // In non-strict mode blanks must be quoted, because SplitDelimited ends unquoted items at
      // blanks. In strict mode blanks are kept, so they need no quotes. With ',' and '"', the
      // lines a and b c join as a,"b c".
      if (c == quote || c == delimiter || (!strict && IsBlank(c))) {
        needQuotes = true;
        break;
      }
    }
    if (i) out.push_back(delimiter);
    out += needQuotes ? AnsiQuotedStr(s, quote) : s;
  }
  return out;
}

// The reverse of JoinDelimited, adding each item through add.
template <class Add>
void SplitDelimited(const String& value, Char delimiter, Char quote, bool strict, Add add) {
  // p is the read cursor. Each pass of the loop reads one item and at most one delimiter after it.
  std::size_t p = 0, n = value.size();
  // Blanks are skipped only in non-strict mode, and never a delimiter that is itself blank, such
  // as a space or a tab.
  auto skipBlanks = [&] {
    if (!strict)
      while (p < n && IsBlank(value[p]) && value[p] != delimiter) ++p;
  };
  skipBlanks();
  while (p < n) {
    String s;
    if (value[p] == quote) {
      // Quoted: doubled quotes stand for one; an unclosed quote runs to the end.
      ++p;
      while (p < n) {
        if (value[p] == quote) {
          if (p + 1 < n && value[p + 1] == quote) {
            s.push_back(quote);
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        // Inside quotes every character is taken literally, delimiters and blanks included. Text
        // right after a closing quote starts a new item.
        s.push_back(value[p++]);
      }
    } else {
      // An unquoted item ends at the delimiter or, in non-strict mode, at the first blank. So "a
      // b" yields two items, and ",," yields empty items between the delimiters.
      std::size_t start = p;
      while (p < n && value[p] != delimiter && (strict || !IsBlank(value[p]))) ++p;
      s = value.substr(start, p - start);
    }
    add(s);
    skipBlanks();
    if (p < n && value[p] == delimiter) {
      // Without this, "a," would yield only "a". With it the trailing delimiter gives "a" and "".
      if (p + 1 == n) add(String());  // a delimiter at the very end: a last, empty item
      ++p;
      skipBlanks();
    }
  }
}
}  // namespace

// ---- TStrings ----

void TStrings::Error(const char* Format, Integer Data) const { throw EStringListError(FormatIndex(Format, Data)); }

// The name is the text before the first separator; a line without a separator has an empty name.
String TStrings::Names(Integer Index) const {
  String s = Get(Index);
  std::size_t p = s.find(nameValueSeparator_);
  return p == String::npos ? String() : s.substr(0, p);
}

// An empty result means either that no line has this name or that its value is empty.
String TStrings::Values(const String& Name) const {
  Integer i = IndexOfName(Name);
  return i >= 0 ? ValueFromIndex(i) : String();
}

// Only the first line with a matching name is replaced. An empty value deletes that line, and does
// nothing when no line matches.
void TStrings::SetValues(const String& Name, const String& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    String line = Name + nameValueSeparator_ + Value;
    if (i < 0) Add(line);
    else Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

// A negative Index gives an empty string, so the -1 from IndexOfName can be passed straight in.
// The value is everything after the first separator: "a=b=c" gives "b=c".
String TStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return String();
  String s = Get(Index);
  std::size_t p = s.find(nameValueSeparator_);
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    // A negative Index appends a line with an empty name. Otherwise the line keeps its name.
    if (Index < 0) Add(nameValueSeparator_ + Value);
    else Put(Index, Names(Index) + nameValueSeparator_ + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

// Only a real change reaches NameValueSeparatorChanged, which in TStringList drops the indexes.
void TStrings::SetNameValueSeparator(Char Value) {
  if (Value == nameValueSeparator_) return;
  nameValueSeparator_ = Value;
  NameValueSeparatorChanged();
}

// Every line, the last included, is followed by CR LF; an empty list gives an empty string. The
// first pass collects lines and the total size so the output is allocated once.
String TStrings::GetTextStr() const {
  Integer count = GetCount();
  std::vector<String> lines;
  lines.reserve(count);
  std::size_t total = 0;
  for (Integer i = 0; i < count; ++i) {
    lines.push_back(Get(i));
    total += lines.back().size() + 2;
  }
  String out;
  out.reserve(total);
  for (const String& s : lines) {
    out += s;
    out += u"\r\n";
  }
  return out;
}

// CR, LF and CR LF each end a line, and a final break adds no empty line. "a\r\nb\n" gives a and
// b, while "\n\n" gives two empty lines.
void TStrings::SetTextStr(const String& Value) {
  // The bracket turns the per-line notifications into one Changing/Changed pair. The catch keeps
  // the update count balanced when Add throws.
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0, n = Value.size();
    while (p < n) {
      std::size_t start = p;
      while (p < n && Value[p] != u'\r' && Value[p] != u'\n') ++p;
      Add(Value.substr(start, p - start));
      if (p < n && Value[p] == u'\r') {
        ++p;
        if (p < n && Value[p] == u'\n') ++p;
      } else if (p < n) {
        ++p;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TStrings::DelimitedText() const { return JoinDelimited(*this, delimiter_, quoteChar_, strictDelimiter_); }

void TStrings::SetDelimitedText(const String& Value) {
  BeginUpdate();
  try {
    Clear();
    SplitDelimited(Value, delimiter_, quoteChar_, strictDelimiter_, [this](const String& s) { Add(s); });
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Unlike DelimitedText, this always uses a comma, a double quote and non-strict blanks, whatever
// the list's settings.
String TStrings::CommaText() const { return JoinDelimited(*this, u',', u'"', false); }

void TStrings::SetCommaText(const String& Value) {
  BeginUpdate();
  try {
    Clear();
    SplitDelimited(Value, u',', u'"', false, [this](const String& s) { Add(s); });
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Appends through Insert at the current count and returns that index.
Integer TStrings::Add(const String& S) {
  Integer at = GetCount();
  Insert(at, S);
  return at;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer at = Add(S);
  PutObject(at, AObject);
  return at;
}

void TStrings::AddStrings(TStrings* Strings) {
  if (!Strings) return;
  BeginUpdate();
  try {
    Integer count = Strings->Count();  // adding a list to itself doubles it once
    for (Integer i = 0; i < count; ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Source must not be null. Delimiter settings are copied before the lines, and the separator goes
// through its setter so that descendants learn of the change.
void TStrings::AssignStrings(TStrings* Source) {
  BeginUpdate();
  try {
    Clear();
    delimiter_ = Source->delimiter_;
    quoteChar_ = Source->quoteChar_;
    strictDelimiter_ = Source->strictDelimiter_;
    SetNameValueSeparator(Source->nameValueSeparator_);
    AddStrings(Source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  // Assigning a list to itself would clear it before copying, so it is skipped.
  if (Source == this) return;
  if (auto* s = DynCast<TStrings>(Source)) {
    AssignStrings(s);
    return;
  }
  TPersistent::Assign(Source);
}

// SetUpdateState runs only on the 0→1 and 1→0 transitions, so nested brackets notify once. An
// EndUpdate without a matching BeginUpdate is ignored.
void TStrings::BeginUpdate() {
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  --updateCount_;
  if (updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  try {
    String s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Lines are compared exactly, not through CompareStrings, and their objects are ignored.
bool TStrings::Equals(TStrings* Strings) const {
  if (!Strings) return false;
  Integer count = GetCount();
  if (count != Strings->GetCount()) return false;
  for (Integer i = 0; i < count; ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

Integer TStrings::IndexOf(const String& S) const {
  Integer count = GetCount();
  for (Integer i = 0; i < count; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

// Lines without a separator never match, not even an empty Name.
Integer TStrings::IndexOfName(const String& Name) const {
  Integer count = GetCount();
  for (Integer i = 0; i < count; ++i) {
    String s = Get(i);
    std::size_t p = s.find(nameValueSeparator_);
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  Integer count = GetCount();
  for (Integer i = 0; i < count; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Assumes Insert places S at Index, so the object lands on the new line.
void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  // Both ends are checked before the line is taken out, so a bad target
  // cannot lose it.
  if (CurIndex < 0 || CurIndex >= GetCount()) Error("List index out of bounds (%d)", CurIndex);
  if (NewIndex < 0 || NewIndex >= GetCount()) Error("List index out of bounds (%d)", NewIndex);
  BeginUpdate();
  try {
    String s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Delete then insert at the same place, carrying the line's object over.
void TStrings::Put(Integer Index, const String& S) {
  TObject* o = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

// The base comparison is the locale's, case-insensitive.
Integer TStrings::CompareStrings(const String& S1, const String& S2) const { return CollatedCompare(S1, S2, false); }

void TStrings::LoadFromFile(const String& FileName, TEncoding* Encoding) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream, Encoding);
}

// Reads from the current position to the end of the stream. GetBufferEncoding gets the chosen
// encoding through e and returns the length of the byte-order mark. The encoding and whether a
// mark was present are kept for SaveToStream.
void TStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  BeginUpdate();
  try {
    Int64 size = Stream->Size() - Stream->Position();
    // A position past the end gives a negative remainder; the list is then loaded from no bytes.
    std::string bytes(static_cast<std::size_t>(std::max<Int64>(size, 0)), '\0');
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    TEncoding* e = Encoding;
    Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), e);
    encoding_ = e;
    encodingPreamble_ = mark > 0;
    SetTextStr(e->Decode(std::string_view(bytes).substr(static_cast<std::size_t>(mark))));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::SaveToFile(const String& FileName, TEncoding* Encoding) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream, Encoding);
}

// An explicit encoding always writes its preamble. Otherwise the encoding and mark from the last
// load are reused, or Default without a mark; if that encoding cannot hold the text, UTF-8 with a
// mark is used. With no preamble, an empty list writes nothing.
void TStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) {
  String text = GetTextStr();
  TEncoding* e = Encoding;
  bool mark = true;
  if (!e) {
    e = encoding_ ? encoding_ : TEncoding::Default();
    mark = encoding_ ? encodingPreamble_ : false;
    if (!e->CanHold(text)) {
      e = TEncoding::UTF8();
      mark = true;
    }
  }
  std::string bytes = mark ? e->PreambleBytes() : std::string();
  bytes += e->Encode(text);
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// ---- TStringList ----


TStringList::TStringList() = default;

// With the handlers cleared, any Changing or Changed reached later during destruction finds none
// to call.
TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
}

TStringList::CompareKind TStringList::Kind() const {
  if (useLocale_) return caseSensitive_ ? CompareKind::CollatedCase : CompareKind::CollatedNoCase;
  return caseSensitive_ ? CompareKind::Ordinal : CompareKind::AsciiFold;
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  switch (Kind()) {
    case CompareKind::Ordinal: return OrdinalCompare(S1, S2);
    case CompareKind::AsciiFold: return FoldCompare(S1, S2);
    case CompareKind::CollatedCase: return CollatedCompare(S1, S2, true);
    case CompareKind::CollatedNoCase: break;
  }
  return CollatedCompare(S1, S2, false);
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
}

// SetUpdateState runs while the count is zero, before BeginUpdate raises it and after EndUpdate
// lowers it, so each bracket's own pair does reach the handlers.
void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

// When sorted, Find puts the insertion point in at. dupIgnore returns the index of the existing
// equal line and dupError throws. dupAccept inserts before the first equal line. Unsorted lists
// always append.
Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer at = GetCount();
  if (sorted_ && Find(S, at)) {
    if (duplicates_ == TDuplicates::dupIgnore) return at;
    if (duplicates_ == TDuplicates::dupError) Error("String list does not allow duplicates", 0);
  }
  InsertItem(at, S, AObject);
  return at;
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  if (Index == GetCount()) {
    list_.push_back(TStringItem{S, AObject});
    // Appending moves no line: the indexes only learn the new line.
    if (lines_.built) lines_.first.emplace(Key(S), Index);
    // emplace keeps an existing key, so the index keeps pointing at the first line with a given
    // name, as a scan would.
    if (names_.built) {
      std::size_t p = S.find(NameValueSeparator());
      if (p != String::npos) names_.first.emplace(Key(StringView(S).substr(0, p)), Index);
    }
  } else {
    // An insert in the middle shifts every later index, so both indexes are dropped.
    DropIndexes();
    list_.insert(list_.begin() + Index, TStringItem{S, AObject});
  }
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list sends no notifications. shrink_to_fit also releases the storage.
  if (list_.empty()) return;
  Changing();
  DropIndexes();
  list_.clear();
  list_.shrink_to_fit();
  Changed();
}

void TStringList::Delete(Integer Index) {
  // The index is checked before Changing, so a bad index throws without any notification.
  CheckIndex(Index);
  Changing();
  DropIndexes();
  list_.erase(list_.begin() + Index);
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  DropIndexes();
  std::swap(list_[Index1], list_[Index2]);
  Changed();
}

// Binary search. Index ends at the match or, when there is none, at the insertion point: "b" in a,
// c gives 1. With dupAccept the search keeps moving left and stops on the first equal line: "b" in
// a, b, b, c gives 1.
bool TStringList::Find(const String& S, Integer& Index) const {
  auto search = [&](auto compare) {
    bool found = false;
    Integer L = 0, H = GetCount() - 1;
    while (L <= H) {
      // Computing L + (H - L) / 2 instead of (L + H) / 2 keeps the midpoint from overflowing.
      Integer I = L + (H - L) / 2;
      Integer C = compare(list_[I].FString, S);
      if (C < 0) {
        L = I + 1;
      } else {
        H = I - 1;
        if (C == 0) {
          found = true;
          if (duplicates_ != TDuplicates::dupAccept) L = I;
        }
      }
    }
    Index = L;
    return found;
  };
  if (FastCompare()) return Kind() == CompareKind::Ordinal ? search(OrdinalCompare) : search(FoldCompare);
  return search([this](const String& a, const String& b) { return CompareStrings(a, b); });
}

bool TStringList::FastCompare() const {
  // Descendants may override CompareStrings; only this class's own
  // character-code comparisons allow the shortcuts below.
  CompareKind kind = Kind();
  return (kind == CompareKind::Ordinal || kind == CompareKind::AsciiFold) && ClassType() == TStringList::StaticClass();
}

// FNV-1a over code units. Folding upper-cases each character first, so the hash agrees with
// KeyEqual.
std::size_t fw::KeyHash::operator()(StringView s) const {
  std::size_t h = 1469598103934665603ull;
  for (Char c : s) h = (h ^ (fold ? fw::AsciiUpper(c) : c)) * 1099511628211ull;
  return h;
}

bool fw::KeyEqual::operator()(StringView a, StringView b) const {
  if (a.size() != b.size()) return false;
  if (!fold) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i])) return false;
  return true;
}

// Ordinal and ASCII-fold keys are the text itself; KeyHash and KeyEqual do the folding. Collated
// keys pack the AnsiSortKey bytes two per Char, high byte first: bytes 41 42 43 become 0x4142,
// 0x4300.
String TStringList::Key(StringView S) const {
  bool ignoreCase = Kind() == CompareKind::CollatedNoCase;
  if (Kind() != CompareKind::CollatedCase && !ignoreCase) return String(S);
  // Sort keys hold no zero byte, so padding an odd length with one is
  // unambiguous.
  std::string bytes = AnsiSortKey(S, ignoreCase);
  String key((bytes.size() + 1) / 2, u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Char b = static_cast<unsigned char>(bytes[i]);
    key[i / 2] |= (i % 2) ? b : Char(b << 8);
  }
  return key;
}

// The scan counters reset too, so the cost of building an index is counted again from the last
// change.
void TStringList::DropIndexes() {
  lines_.first.clear();
  names_.first.clear();
  lines_.scanned = names_.scanned = 0;
  lines_.built = names_.built = false;
}

// Scans cost one comparison per line; an index costs one key per line once.
// Once the scans since the last change have cost about as much as building
// it, the list is indexed and look-ups hash until the next change (appends
// are kept up to date). Equal keys mean equal under CompareStrings, so
// descendants that compare otherwise always scan.
Integer TStringList::Lookup(fw::LineIndex& index, const String& S, bool byName) const {
  Integer count = GetCount();
  bool collated = Kind() == CompareKind::CollatedCase || Kind() == CompareKind::CollatedNoCase;
  // Sort keys depend on the collation locale, so an index built under another locale is dropped
  // and look-ups scan again.
  if (index.built && collated && index.locale != FormatSettings().CollationLocale) {
    index.first.clear();
    index.built = false;
  }
  if (index.built) {
    // A collated index is keyed by sort keys, so the query is turned into one. The other indexes
    // compare the raw text, folded when the kind is ASCII-fold.
    auto it = collated ? index.first.find(Key(S)) : index.first.find(StringView(S));
    return it == index.first.end() ? -1 : it->second;
  }
  Char sep = NameValueSeparator();
  bool fast = FastCompare();
  bool fold = Kind() == CompareKind::AsciiFold;
  Integer found = -1, i = 0;
  // The loop stops at the first match, and i counts the lines examined, so scanned grows only by
  // what was actually compared.
  for (; i < count && found < 0; ++i) {
    const String& t = list_[i].FString;
    if (byName) {
      std::size_t p = t.find(sep);
      // Under character-code comparison a name of another length cannot match, so it is skipped
      // before any substring is taken.
      if (p == String::npos || (fast && p != S.size())) continue;
      if (CompareStrings(t.substr(0, p), S) == 0) found = i;
    } else if (fast) {
      // Equal under character-code comparison means equal length first.
      if (t.size() == S.size() && (fold ? FoldCompare(t, S) == 0 : t == S)) found = i;
    } else if (CompareStrings(t, S) == 0) {
      found = i;
    }
  }
  // An index costs about one scan's worth of collations, or some thirty
  // scans' worth of character-code comparisons.
  index.scanned += i;
  // With 100 lines, an ASCII-fold index is built after 3200 scanned lines and a collated one after
  // 200. Lists under 64 lines and descendants are never indexed.
  if (count >= 64 && index.scanned >= (collated ? 2 : 32) * Int64(count) && ClassType() == TStringList::StaticClass()) {
    // Only ASCII-fold folds here. Collated sort keys already encode the case rule, so they are
    // matched exactly.
    index.first = decltype(index.first)(list_.size(), fw::KeyHash{fold}, fw::KeyEqual{fold});
    for (Integer k = 0; k < count; ++k) {
      const String& t = list_[k].FString;
      if (!byName) {
        // As with appends, emplace keeps the first line for each key, matching the scan's first
        // match.
        index.first.emplace(Key(t), k);
        continue;
      }
      std::size_t p = t.find(sep);
      if (p != String::npos) index.first.emplace(Key(StringView(t).substr(0, p)), k);
    }
    index.locale = FormatSettings().CollationLocale;
    index.built = true;
  }
  return found;
}

Integer TStringList::IndexOf(const String& S) const {
  // Sorted lists use binary search. Unsorted ones scan or use the lines index.
  if (sorted_) {
    Integer at;
    return Find(S, at) ? at : -1;
  }
  return Lookup(lines_, S, false);
}

// Names do not follow the sort order, so this always goes through Lookup, even on sorted lists.
Integer TStringList::IndexOfName(const String& Name) const { return Lookup(names_, Name, true); }

void TStringList::Insert(Integer Index, const String& S) {
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  // Index may equal the count, which appends.
  if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, nullptr);
}

void TStringList::Sort() {
  // A sorted list is already in order, and fewer than two lines need no sorting.
  if (sorted_ || GetCount() < 2) return;
  Changing();
  SortItems();
  Changed();
}

void TStringList::SortItems() {
  DropIndexes();
  // String's operator< orders by code unit, matching OrdinalCompare. std::sort is not stable, so
  // the order of equal lines is unspecified.
  if (FastCompare() && Kind() == CompareKind::Ordinal) {
    std::sort(list_.begin(), list_.end(),
              [](const TStringItem& a, const TStringItem& b) { return a.FString < b.FString; });
  } else if (FastCompare()) {
    std::sort(list_.begin(), list_.end(),
              [](const TStringItem& a, const TStringItem& b) { return FoldCompare(a.FString, b.FString) < 0; });
  } else if (ClassType() == TStringList::StaticClass()) {
    // Collation: one sort key per line instead of two collations per
    // comparison.
    bool ignoreCase = Kind() == CompareKind::CollatedNoCase;
    struct Keyed {
      std::string key;
      Integer index;
    };
    std::vector<Keyed> keyed(list_.size());
    for (std::size_t i = 0; i < list_.size(); ++i) keyed[i] = {AnsiSortKey(list_[i].FString, ignoreCase), static_cast<Integer>(i)};
    // std::string compares bytes as unsigned char, which is the order the sort keys encode.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<TStringItem> sorted;
    sorted.reserve(list_.size());
    // Items are moved into key order and the new vector replaces list_.
    for (const Keyed& k : keyed) sorted.push_back(std::move(list_[k.index]));
    list_.swap(sorted);
  } else {
    // A descendant's comparison may not be a consistent order; this sort
    // stays within bounds whatever it answers.
    fw::QuickSortIndexed(
        0, GetCount() - 1, [this](Integer i, Integer j) { return CompareStrings(list_[i].FString, list_[j].FString); },
        [this](Integer i, Integer j) { std::swap(list_[i], list_[j]); });
  }
}

// Sorted lists, lists under two lines and a null Compare are left alone. Compare receives the list
// and two indexes.
void TStringList::CustomSort(TStringListSortCompare Compare) {
  if (sorted_ || GetCount() < 2 || !Compare) return;
  Changing();
  DropIndexes();
  fw::QuickSortIndexed(
      0, GetCount() - 1, [&](Integer i, Integer j) { return Compare(this, i, j); },
      [&](Integer i, Integer j) { std::swap(list_[i], list_[j]); });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == sorted_) return;
  // Sort runs while sorted_ is still false, because Sort returns at once on a sorted list. Turning
  // sorting off keeps the current order.
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == caseSensitive_) return;
  caseSensitive_ = Value;
  // Keys and hashing depend on the case rule, so any built index is stale.
  DropIndexes();
  // A sorted list must follow the new order, or Find would miss lines.
  if (sorted_ && GetCount() > 1) {
    Changing();
    SortItems();
    Changed();
  }
}

void TStringList::SetUseLocale(bool Value) {
  if (Value == useLocale_) return;
  useLocale_ = Value;
  // Collated keys and the comparison kind change, so the indexes are dropped and a sorted list is
  // re-sorted.
  DropIndexes();
  if (sorted_ && GetCount() > 1) {
    Changing();
    SortItems();
    Changed();
  }
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return list_[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return list_[Index].FObject;
}

void TStringList::Put(Integer Index, const String& S) {
  // Changing a line could break the sort order, so sorted lists refuse it. The new text also
  // changes keys, so the indexes are dropped.
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  CheckIndex(Index);
  Changing();
  DropIndexes();
  list_[Index].FString = S;
  Changed();
}

// Keys come only from the text, so changing a line's object keeps the indexes.
void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  list_[Index].FObject = AObject;
  Changed();
}

// Capacity below the count throws. Any smaller request that is allowed is ignored, because reserve
// only grows.
void TStringList::DoSetCapacity(Integer NewCapacity) {
  if (NewCapacity < GetCount()) Error("List capacity out of bounds (%d)", NewCapacity);
  if (static_cast<std::size_t>(NewCapacity) > list_.capacity()) list_.reserve(NewCapacity);
}

// Name keys depend on the separator, so the indexes are dropped.
void TStringList::NameValueSeparatorChanged() { DropIndexes(); }
