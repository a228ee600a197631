#include "platform/core/IniFiles.h"

#include <sys/stat.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/AsciiCase.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

// ---------------------------------------------------------------------------
// The document: the lines of an INI file, each a section header, a key line
// or anything else (comments, blank and foreign lines), kept as read so that a
// rewrite changes only the lines that changed.

namespace fw {

class TIniDocument {
 public:
  enum class TLineKind : Byte { Other, Section, Key };
  struct TLine {
    TLineKind Kind = TLineKind::Other;
    String Raw;    // the line as read or as last written
    String Name;   // section or key name, trimmed
    String Value;  // key value, trimmed and unquoted
  };

  void SetText(StringView text);
  void SetLines(const std::vector<String>& lines);
  std::vector<String> Lines() const;
  String Text() const;  // every line followed by CR LF
  void Clear() {
    FLines.clear();
    FIndex.Valid = false;
  }

  bool ReadValue(StringView section, StringView key, String& value) const;
  bool HasKey(StringView section, StringView key) const {
    String v;
    return ReadValue(section, key, v);
  }
  // These return whether the document changed.
  bool WriteValue(StringView section, StringView key, StringView value);
  bool EraseSection(StringView section);
  bool DeleteKey(StringView section, StringView key);
  std::vector<String> SectionNames() const;
  std::vector<String> KeyNames(StringView section) const;
  std::vector<std::pair<String, String>> SectionValues(StringView section) const;

 private:
  static TLine ParseLine(String raw, bool inSection);
  std::size_t BlockEnd(std::size_t header) const;
  // Calls f(index) for the key lines of every block of the section, in order,
  // until f returns false.
  void ForEachKey(StringView section, const std::function<bool(std::size_t)>& f) const;

  std::vector<TLine> FLines;
  // The keys of the section last looked up, so that reading or writing
  // many keys of one section costs one walk of the lines, not one per
  // key: each case-folded key name's first key line (blocks and lines in
  // order) and where WriteValue puts a new key (after the first block's
  // last key; -1 while the section is missing). Dropped by every change of
  // the lines but a key appended at the end, which it follows.
  struct TKeyIndex {
    bool Valid = false;
    String Section;
    std::unordered_map<String, std::size_t> First;
    std::ptrdiff_t InsertAt = -1;
  };
  mutable TKeyIndex FIndex;
  const TKeyIndex& IndexFor(const String& FoldedSection) const;
};

}  // namespace fw

namespace {

using fw::TIniDocument;
using TLineKind = TIniDocument::TLineKind;

bool IsBlank(Char c) { return c == u' ' || c == u'\t'; }

StringView TrimBlanks(StringView s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Names compare as the system does: after simple Unicode upper-casing.
Char FoldCase(Char c) {
  if (c < 0x80) return fw::AsciiUpper(c);
  CharUpperBuff(&c, 1);
  return c;
}

bool SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

// The name as SameName compares it.
String Folded(StringView s) {
  String out(s);
  for (Char& c : out) c = FoldCase(c);
  return out;
}

bool IsQuote(Char c) { return c == u'"' || c == u'\''; }

// A value as read from the text after "=": blanks trimmed, one pair of
// enclosing quotes dropped.
String ValueFromText(StringView text) {
  StringView v = TrimBlanks(text);
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return String(v);
}

// The text after "=" that reads back as the value.
String ValueToText(StringView value) {
  bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                  (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
  return quote ? u"\"" + String(value) + u"\"" : String(value);
}

// Line breaks become single spaces: an INI line cannot hold them, and letting
// them through would let a value forge sections and keys.
String OneLine(StringView s) {
  String out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c == u'\r') {
      if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
      out.push_back(u' ');
    } else if (c == u'\n') {
      out.push_back(u' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

String CleanName(StringView s) { return String(TrimBlanks(OneLine(s))); }

}  // namespace

namespace fw {

TIniDocument::TLine TIniDocument::ParseLine(String raw, bool inSection) {
  TLine line;
  StringView t = TrimBlanks(raw);
  if (!t.empty() && t.front() == u'[') {
    std::size_t close = t.rfind(u']');
    if (close != StringView::npos) {
      line.Kind = TLineKind::Section;
      line.Name = String(TrimBlanks(t.substr(1, close - 1)));
    }
  } else if (inSection && !t.empty() && t.front() != u';' && t.front() != u'#') {
    std::size_t eq = t.find(u'=');
    if (eq != StringView::npos) {
      line.Kind = TLineKind::Key;
      line.Name = String(TrimBlanks(t.substr(0, eq)));
      line.Value = ValueFromText(t.substr(eq + 1));
    }
  }
  line.Raw = std::move(raw);
  return line;
}

void TIniDocument::SetText(StringView text) {
  std::vector<String> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  SetLines(lines);
}

void TIniDocument::SetLines(const std::vector<String>& lines) {
  FIndex.Valid = false;
  FLines.clear();
  FLines.reserve(lines.size());
  bool inSection = false;
  for (const String& s : lines) {
    // A line of a TStrings may itself hold line breaks.
    if (s.find_first_of(u"\r\n") != String::npos) {
      TIniDocument part;
      part.SetText(s);
      for (TLine& l : part.FLines) {
        TLine p = ParseLine(std::move(l.Raw), inSection);
        if (p.Kind == TLineKind::Section) inSection = true;
        FLines.push_back(std::move(p));
      }
      continue;
    }
    TLine p = ParseLine(s, inSection);
    if (p.Kind == TLineKind::Section) inSection = true;
    FLines.push_back(std::move(p));
  }
}

std::vector<String> TIniDocument::Lines() const {
  std::vector<String> out;
  out.reserve(FLines.size());
  for (const TLine& l : FLines) out.push_back(l.Raw);
  return out;
}

String TIniDocument::Text() const {
  String out;
  for (const TLine& l : FLines) {
    out += l.Raw;
    out += u"\r\n";
  }
  return out;
}

std::size_t TIniDocument::BlockEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < FLines.size() && FLines[i].Kind != TLineKind::Section) ++i;
  return i;
}

void TIniDocument::ForEachKey(StringView section, const std::function<bool(std::size_t)>& f) const {
  for (std::size_t h = 0; h < FLines.size(); ++h) {
    if (FLines[h].Kind != TLineKind::Section || !SameName(FLines[h].Name, section)) continue;
    std::size_t end = BlockEnd(h);
    for (std::size_t i = h + 1; i < end; ++i)
      if (FLines[i].Kind == TLineKind::Key && !f(i)) return;
    h = end - 1;
  }
}

const TIniDocument::TKeyIndex& TIniDocument::IndexFor(const String& FoldedSection) const {
  TKeyIndex& x = FIndex;
  if (x.Valid && x.Section == FoldedSection) return x;
  x.Valid = true;
  x.Section = FoldedSection;
  x.First.clear();
  x.InsertAt = -1;
  for (std::size_t h = 0; h < FLines.size(); ++h) {
    if (FLines[h].Kind != TLineKind::Section || Folded(FLines[h].Name) != FoldedSection) continue;
    const std::size_t end = BlockEnd(h);
    std::size_t pos = h + 1;
    for (std::size_t i = h + 1; i < end; ++i) {
      if (FLines[i].Kind != TLineKind::Key) continue;
      x.First.try_emplace(Folded(FLines[i].Name), i);
      pos = i + 1;
    }
    if (x.InsertAt < 0) x.InsertAt = static_cast<std::ptrdiff_t>(pos);
    h = end - 1;
  }
  return x;
}

bool TIniDocument::ReadValue(StringView section, StringView key, String& value) const {
  const TKeyIndex& x = IndexFor(Folded(CleanName(section)));
  const auto it = x.First.find(Folded(CleanName(key)));
  if (it == x.First.end()) return false;
  value = FLines[it->second].Value;
  return true;
}

bool TIniDocument::WriteValue(StringView section, StringView key, StringView value) {
  String s = CleanName(section), k = CleanName(key), v = OneLine(value);
  const String fk = Folded(k);
  const TKeyIndex& x = IndexFor(Folded(s));
  if (const auto it = x.First.find(fk); it != x.First.end()) {
    TLine& l = FLines[it->second];
    if (l.Value == v) return false;
    l.Value = v;
    l.Raw = l.Name + u"=" + ValueToText(v);
    return true;
  }
  TLine line;
  line.Kind = TLineKind::Key;
  line.Name = k;
  line.Value = v;
  line.Raw = k + u"=" + ValueToText(v);
  if (x.InsertAt >= 0) {
    // After the section's last key, so that comments and blank lines that
    // lead into the next section stay where they are.
    const auto pos = static_cast<std::size_t>(x.InsertAt);
    FLines.insert(FLines.begin() + x.InsertAt, std::move(line));
    if (pos + 1 == FLines.size()) {
      // Appended at the end: no line moved.
      FIndex.First.emplace(fk, pos);
      FIndex.InsertAt = static_cast<std::ptrdiff_t>(pos + 1);
    } else {
      FIndex.Valid = false;
    }
    return true;
  }
  FIndex.Valid = false;
  if (!FLines.empty() && !TrimBlanks(FLines.back().Raw).empty()) FLines.push_back(TLine{});
  TLine header;
  header.Kind = TLineKind::Section;
  header.Name = s;
  header.Raw = u"[" + s + u"]";
  FLines.push_back(std::move(header));
  FLines.push_back(std::move(line));
  return true;
}

bool TIniDocument::EraseSection(StringView section) {
  String s = CleanName(section);
  bool changed = false;
  for (std::size_t h = 0; h < FLines.size();) {
    if (FLines[h].Kind == TLineKind::Section && SameName(FLines[h].Name, s)) {
      FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(h),
                   FLines.begin() + static_cast<std::ptrdiff_t>(BlockEnd(h)));
      FIndex.Valid = false;
      changed = true;
    } else {
      ++h;
    }
  }
  return changed;
}

bool TIniDocument::DeleteKey(StringView section, StringView key) {
  String s = CleanName(section), k = CleanName(key);
  std::vector<std::size_t> doomed;
  ForEachKey(s, [&](std::size_t i) {
    if (SameName(FLines[i].Name, k)) doomed.push_back(i);
    return true;
  });
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(*it));
  if (!doomed.empty()) FIndex.Valid = false;
  return !doomed.empty();
}

std::vector<String> TIniDocument::SectionNames() const {
  std::vector<String> out;
  for (const TLine& l : FLines) {
    if (l.Kind != TLineKind::Section) continue;
    bool seen = false;
    for (const String& n : out) seen = seen || SameName(n, l.Name);
    if (!seen) out.push_back(l.Name);
  }
  return out;
}

std::vector<std::pair<String, String>> TIniDocument::SectionValues(StringView section) const {
  std::vector<std::pair<String, String>> out;
  std::unordered_set<String> seen;
  ForEachKey(CleanName(section), [&](std::size_t i) {
    if (seen.insert(Folded(FLines[i].Name)).second) out.emplace_back(FLines[i].Name, FLines[i].Value);
    return true;
  });
  return out;
}

std::vector<String> TIniDocument::KeyNames(StringView section) const {
  std::vector<String> out;
  for (auto& p : SectionValues(section)) out.push_back(std::move(p.first));
  return out;
}

}  // namespace fw

// ---------------------------------------------------------------------------
// Files: where a name points, reading and writing the text.

namespace {

// The file a name means: backslashes are folder separators, and a bare name
// lives in the user configuration folder.
String ResolveIniPath(const String& fileName) {
  String p = NormalizePath(fileName);
  if (!p.empty() && ExtractFilePath(p).empty()) p = IncludeTrailingPathDelimiter(UserConfigFolder()) + p;
  return p;
}

struct TFileSignature {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  std::int64_t ModifiedSec = 0, ModifiedNsec = 0;
  bool operator==(const TFileSignature&) const = default;
};

TFileSignature SignatureOf(const String& path) {
  TFileSignature s;
  struct stat st {};
  if (::stat(StringToUtf8(path).c_str(), &st) != 0) return s;
  s.Exists = true;
  s.Device = st.st_dev;
  s.Inode = st.st_ino;
  s.Size = st.st_size;
  s.ModifiedSec = st.st_mtim.tv_sec;
  s.ModifiedNsec = st.st_mtim.tv_nsec;
  return s;
}

// The text of an INI file and the encoding it came in.
struct TIniText {
  fw::TIniDocument Doc;
  TEncoding* Encoding = nullptr;  // nullptr: no file was read
  bool Preamble = false;          // the file started with a byte-order mark
};

// Reads the file into t (a missing file gives an empty document). Forced, when
// given, is the encoding to read in instead of detecting it.
void LoadIniText(const String& path, TEncoding* forced, TIniText& t) {
  std::string bytes;
  String reason;
  t.Doc.Clear();
  t.Encoding = nullptr;
  t.Preamble = false;
  if (path.empty()) return;
  switch (ReadWholeFile(path, bytes, reason)) {
    case TReadFileResult::Missing: return;
    case TReadFileResult::Failed: throw EIniFileException(u"Unable to read " + path + u": " + reason);
    case TReadFileResult::Ok: break;
  }
  TEncoding* enc = forced;
  Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), enc);
  t.Doc.SetText(enc->Decode(std::string_view(bytes).substr(static_cast<std::size_t>(mark))));
  t.Encoding = enc;
  t.Preamble = mark > 0;
}

// Writes the document: in the forced encoding with its mark; else in the
// encoding it was read in (with a mark when it had one); a new file in the
// ANSI code page. Text the chosen encoding cannot hold goes out as UTF-8 with
// a mark instead of losing characters.
void SaveIniText(const String& path, TEncoding* forced, TIniText& t) {
  String text = t.Doc.Text();
  TEncoding* enc = forced ? forced : t.Encoding ? t.Encoding : TEncoding::Default();
  bool mark = forced ? true : t.Encoding ? t.Preamble : false;
  if (!forced && !enc->CanHold(text)) {
    enc = TEncoding::UTF8();
    mark = true;
  }
  std::string body = enc->Encode(text);
  // Without a mark the reader guesses the encoding from the bytes; ANSI
  // bytes it would take for UTF-8 (other characters) go out as UTF-8 with
  // a mark.
  TEncoding* guessed = nullptr;
  if (!forced && !mark && enc != TEncoding::UTF8())
    TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(body.data()), body.size(), guessed);
  if (guessed == TEncoding::UTF8()) {
    enc = TEncoding::UTF8();
    mark = true;
    body = enc->Encode(text);
  }
  std::string bytes = mark ? enc->PreambleBytes() + body : body;
  String reason;
  if (!TryAtomicWriteFile(path, bytes, reason)) throw EIniFileException(u"Unable to write to " + path + u": " + reason);
  t.Encoding = enc;
  t.Preamble = mark && !enc->PreambleBytes().empty();
}

void FillStrings(TStrings* strings, const std::vector<String>& items) {
  strings->BeginUpdate();
  try {
    strings->Clear();
    for (const String& s : items) strings->Add(s);
  } catch (...) {
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
}

std::vector<String> NameValueLines(const std::vector<std::pair<String, String>>& pairs) {
  std::vector<String> lines;
  lines.reserve(pairs.size());
  for (const auto& p : pairs) lines.push_back(p.first + u"=" + p.second);
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// TCustomIniFile

IMPLEMENT_CLASS(TCustomIniFile, TObject)
IMPLEMENT_CLASS(TIniFile, TCustomIniFile)
IMPLEMENT_CLASS(TMemIniFile, TCustomIniFile)

bool TCustomIniFile::SectionExists(const String& section) {
  std::unique_ptr<TStringList> keys(new TStringList);
  ReadSection(section, keys.get());
  return keys->Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident) {
  std::unique_ptr<TStringList> keys(new TStringList);
  ReadSection(section, keys.get());
  return keys->IndexOf(ident) >= 0;
}

Integer TCustomIniFile::ReadInteger(const String& section, const String& ident, Integer def) {
  String s = ReadString(section, ident, String());
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) s = u"$" + s.substr(2);
  return StrToIntDef(s, def);
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, Integer value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool def) {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

Double TCustomIniFile::ReadFloat(const String& section, const String& ident, Double def) {
  String s = ReadString(section, ident, String());
  Double v;
  return !s.empty() && TryStrToFloat(s, v) ? v : def;
}

void TCustomIniFile::WriteFloat(const String& section, const String& ident, Double value) {
  WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const String& section, const String& ident, TDateTime def) {
  String s = ReadString(section, ident, String());
  TDateTime v;
  return !s.empty() && TryStrToDate(s, v) ? v : def;
}

void TCustomIniFile::WriteDate(const String& section, const String& ident, TDateTime value) {
  WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& section, const String& ident, TDateTime def) {
  String s = ReadString(section, ident, String());
  TDateTime v;
  return !s.empty() && TryStrToDateTime(s, v) ? v : def;
}

void TCustomIniFile::WriteDateTime(const String& section, const String& ident, TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const String& section, const String& ident, TDateTime def) {
  String s = ReadString(section, ident, String());
  TDateTime v;
  return !s.empty() && TryStrToTime(s, v) ? v : def;
}

void TCustomIniFile::WriteTime(const String& section, const String& ident, TDateTime value) {
  WriteString(section, ident, TimeToStr(value));
}

void TCustomIniFile::ReadSectionValues(const String& section, TStrings* strings) {
  std::unique_ptr<TStringList> keys(new TStringList);
  ReadSection(section, keys.get());
  std::vector<std::pair<String, String>> pairs;
  for (Integer i = 0; i < keys->Count(); ++i) {
    String k = keys->Strings(i);
    pairs.emplace_back(k, ReadString(section, k, String()));
  }
  FillStrings(strings, NameValueLines(pairs));
}

// ---------------------------------------------------------------------------
// TIniFile: the document is kept between calls and read again whenever the
// file changed on disk, so other writers' changes are seen and never undone.

struct TIniFile::Cache {
  TIniText Text;
  TFileSignature Signature;
  bool Valid = false;
};

TIniFile::TIniFile(const String& fileName) : TCustomIniFile(fileName), FCache(std::make_unique<Cache>()) {}

TIniFile::~TIniFile() = default;

fw::TIniDocument& TIniFile::Current() {
  String path = ResolveIniPath(FFileName);
  TFileSignature sig = SignatureOf(path);
  if (!FCache->Valid || !(sig == FCache->Signature)) {
    FCache->Valid = false;
    LoadIniText(path, nullptr, FCache->Text);
    FCache->Signature = sig;
    FCache->Valid = true;
  }
  return FCache->Text.Doc;
}

void TIniFile::Store() {
  String path = ResolveIniPath(FFileName);
  try {
    SaveIniText(path, nullptr, FCache->Text);
  } catch (...) {
    FCache->Valid = false;  // memory is ahead of the file: read it again next time
    throw;
  }
  FCache->Signature = SignatureOf(path);
}

String TIniFile::ReadString(const String& section, const String& ident, const String& def) {
  String v;
  return Current().ReadValue(section, ident, v) ? v : def;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  if (Current().WriteValue(section, ident, value)) Store();
}

void TIniFile::ReadSection(const String& section, TStrings* strings) {
  FillStrings(strings, Current().KeyNames(section));
}

void TIniFile::ReadSections(TStrings* strings) { FillStrings(strings, Current().SectionNames()); }

void TIniFile::ReadSectionValues(const String& section, TStrings* strings) {
  FillStrings(strings, NameValueLines(Current().SectionValues(section)));
}

void TIniFile::EraseSection(const String& section) {
  if (Current().EraseSection(section)) Store();
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  if (Current().DeleteKey(section, ident)) Store();
}

bool TIniFile::ValueExists(const String& section, const String& ident) { return Current().HasKey(section, ident); }

// ---------------------------------------------------------------------------
// TMemIniFile

struct TMemIniFile::Data {
  TIniText Text;
};

TMemIniFile::TMemIniFile(const String& fileName) : TMemIniFile(fileName, nullptr) {}

TMemIniFile::TMemIniFile(const String& fileName, TEncoding* encoding)
    : TCustomIniFile(fileName), FData(std::make_unique<Data>()), FForcedEncoding(encoding) {
  LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues() { LoadIniText(ResolveIniPath(FFileName), FForcedEncoding, FData->Text); }

String TMemIniFile::ReadString(const String& section, const String& ident, const String& def) {
  String v;
  return FData->Text.Doc.ReadValue(section, ident, v) ? v : def;
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value) {
  FData->Text.Doc.WriteValue(section, ident, value);
}

void TMemIniFile::ReadSection(const String& section, TStrings* strings) {
  FillStrings(strings, FData->Text.Doc.KeyNames(section));
}

void TMemIniFile::ReadSections(TStrings* strings) { FillStrings(strings, FData->Text.Doc.SectionNames()); }

void TMemIniFile::ReadSectionValues(const String& section, TStrings* strings) {
  FillStrings(strings, NameValueLines(FData->Text.Doc.SectionValues(section)));
}

void TMemIniFile::EraseSection(const String& section) { FData->Text.Doc.EraseSection(section); }

void TMemIniFile::DeleteKey(const String& section, const String& ident) { FData->Text.Doc.DeleteKey(section, ident); }

void TMemIniFile::UpdateFile() { SaveIniText(ResolveIniPath(FFileName), FForcedEncoding, FData->Text); }

bool TMemIniFile::ValueExists(const String& section, const String& ident) {
  return FData->Text.Doc.HasKey(section, ident);
}

void TMemIniFile::Clear() { FData->Text.Doc.Clear(); }

void TMemIniFile::GetStrings(TStrings* list) { FillStrings(list, FData->Text.Doc.Lines()); }

void TMemIniFile::SetStrings(TStrings* list) {
  std::vector<String> lines;
  for (Integer i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
  FData->Text.Doc.SetLines(lines);
}

void TMemIniFile::Rename(const String& fileName, bool reload) {
  FFileName = fileName;
  if (reload) LoadValues();
}

TEncoding* TMemIniFile::Encoding() const { return FForcedEncoding ? FForcedEncoding : FData->Text.Encoding; }

void TMemIniFile::SetEncoding(TEncoding* value) { FForcedEncoding = value; }
