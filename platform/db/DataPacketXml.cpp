// The XML data packet of client data sets (the framework's DATAPACKET
// format, described in DBClient.h). Read with libxml2's streaming reader:
// no DTD (a document with one is refused), no entity loading, no network.
#include <libxml/xmlreader.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include "platform/core/CodePages.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/db/ClientStore.h"

namespace fw::cds {

namespace {

// ---- Field types -------------------------------------------------------------------------

struct TTypeName {
  TFieldType Type;
  const char* FieldType;
  const char* SubType;  // nullptr: none
};

// Written as listed; read by (fieldtype, SUBTYPE), the first match winning.
constexpr TTypeName kTypes[] = {
    {TFieldType::ftString, "string", nullptr},
    {TFieldType::ftFixedChar, "string", "FixedChar"},
    {TFieldType::ftGuid, "string", "Guid"},
    {TFieldType::ftWideString, "string.uni", nullptr},
    {TFieldType::ftFixedWideChar, "string.uni", "FixedChar"},
    {TFieldType::ftShortint, "i1", nullptr},
    {TFieldType::ftSmallint, "i2", nullptr},
    {TFieldType::ftInteger, "i4", nullptr},
    {TFieldType::ftAutoInc, "i4", "Autoinc"},
    {TFieldType::ftLargeint, "i8", nullptr},
    {TFieldType::ftByte, "ui1", nullptr},
    {TFieldType::ftWord, "ui2", nullptr},
    {TFieldType::ftLongWord, "ui4", nullptr},
    {TFieldType::ftSingle, "r4", nullptr},
    {TFieldType::ftFloat, "r8", nullptr},
    {TFieldType::ftCurrency, "r8", "Money"},
    {TFieldType::ftExtended, "r8", "Extended"},
    {TFieldType::ftBCD, "fixed", nullptr},
    {TFieldType::ftFMTBcd, "fixedFMT", nullptr},
    {TFieldType::ftBoolean, "boolean", nullptr},
    {TFieldType::ftDate, "date", nullptr},
    {TFieldType::ftTime, "time", nullptr},
    {TFieldType::ftDateTime, "dateTime", nullptr},
    {TFieldType::ftTimeStamp, "SQLdateTime", nullptr},
    {TFieldType::ftBlob, "bin.hex", "Binary"},
    {TFieldType::ftMemo, "bin.hex", "Text"},
    {TFieldType::ftWideMemo, "bin.hex", "WideText"},
    {TFieldType::ftGraphic, "bin.hex", "Graphics"},
    {TFieldType::ftGraphic, "bin.hex", "Graphic"},
    {TFieldType::ftFmtMemo, "bin.hex", "Formatted"},
    {TFieldType::ftTypedBinary, "bin.hex", "TypedBinary"},
    {TFieldType::ftParadoxOle, "bin.hex", "Ole"},
    {TFieldType::ftBytes, "bin.hex", "Bytes"},
    {TFieldType::ftVarBytes, "bin.hex", "VarBytes"},
    {TFieldType::ftBytes, "bin.hex", nullptr},
};

// Aliases are mapped first so they are written under their plain type's names. The scan then
// returns the first entry for the type, so ftGraphic writes SUBTYPE "Graphics" and ftBytes writes
// "Bytes", never the later spellings. The result is nullptr for a type absent from kTypes.
const TTypeName* TypeNameOf(TFieldType t) {
  if (t == TFieldType::ftOraTimeStamp) t = TFieldType::ftTimeStamp;
  if (t == TFieldType::ftOraBlob) t = TFieldType::ftBlob;
  if (t == TFieldType::ftOraClob) t = TFieldType::ftWideMemo;
  if (t == TFieldType::ftDBaseOle) t = TFieldType::ftParadoxOle;
  for (const TTypeName& n : kTypes)
    if (n.Type == t) return &n;
  return nullptr;
}

// Three passes. The first takes the exact (fieldtype, SUBTYPE) pair, e.g. "r8" with "Money" gives
// ftCurrency. The second takes the base entry without a sub-type, so "r8" with an unrecognised
// "Weird" gives ftFloat. The third covers "bin.hex". The result is false only for a fieldtype not
// in the table.
bool TypeFromNames(const std::string& fieldType, const std::string& subType, TFieldType& t) {
  for (const TTypeName& n : kTypes) {
    if (fieldType != n.FieldType) continue;
    // An entry without a sub-type matches only an absent or empty SUBTYPE. So "string" with
    // "FixedChar" passes over ftString and lands on ftFixedChar.
    if (n.SubType ? subType == n.SubType : subType.empty()) {
      t = n.Type;
      return true;
    }
  }
  // An unknown sub-type keeps the base type.
  for (const TTypeName& n : kTypes)
    if (fieldType == n.FieldType && !n.SubType) {
      t = n.Type;
      return true;
    }
  if (fieldType == "bin.hex") {
    t = TFieldType::ftBlob;
    return true;
  }
  return false;
}

// These are the string types whose WIDTH attribute counts bytes, two per character, on both
// writing and reading.
bool WideTextType(TFieldType t) { return t == TFieldType::ftWideString || t == TFieldType::ftFixedWideChar; }

// ---- Base64 -------------------------------------------------------------------------------

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three input bytes become 24 bits, then four 6-bit table indices. A tail of one byte gives
// two characters plus "==", and a tail of two gives three plus "=". For example, the single byte
// 0x4D gives indices 19 and 16, which is "TQ==". Output is appended to out, which is not cleared.
void Base64Encode(const Byte* p, std::size_t n, std::string& out) {
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    std::uint32_t v = (std::uint32_t(p[i]) << 16) | (std::uint32_t(p[i + 1]) << 8) | p[i + 2];
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  if (i < n) {
    std::uint32_t v = std::uint32_t(p[i]) << 16;
    if (i + 1 < n) v |= std::uint32_t(p[i + 1]) << 8;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// Each character adds 6 bits to acc, and a byte is emitted whenever 8 or more bits are waiting.
// For "TQ==", T (19) and Q (16) give 1232, and 1232 >> 4 emits 77. The remaining 4 bits are
// dropped. Blanks and line breaks are skipped anywhere, any other foreign character fails, and the
// bytes are appended to out.
bool Base64Decode(std::string_view s, std::vector<Byte>& out) {
  std::uint32_t acc = 0;
  int bits = 0, pad = 0;
  for (char ch : s) {
    int v;
    if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
    else if (ch == '+') v = 62;
    else if (ch == '/') v = 63;
    else if (ch == '=') {
      ++pad;
      continue;
    } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
      continue;
    } else {
      return false;
    }
    if (pad) return false;  // data after padding
    acc = (acc << 6) | std::uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(Byte((acc >> bits) & 0xFF));
    }
  }
  // More than two '=' characters make the text invalid.
  return pad <= 2;
}

// ---- Value text ------------------------------------------------------------------------------

// Not-a-number and the infinities, which a set may hold, are written as
// FloatToStr writes them and read back by ParseValue.
const char* const kNotFiniteTexts[] = {"NAN", "INF", "-INF"};

// std::to_chars without a precision writes the shortest text that reads back to the same double,
// so 0.1 is written as "0.1" and not as a 17-digit expansion.
std::string DoubleText(double d) {
  if (std::isnan(d)) return kNotFiniteTexts[0];
  if (std::isinf(d)) return kNotFiniteTexts[d > 0 ? 1 : 2];
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// raw holds the value times 10000. The whole part and up to four decimals are written, with
// trailing zeros cut. So -12345 gives "-1.2345" and 15000 gives "1.5". The negation is done in
// unsigned arithmetic so INT64_MIN has a magnitude to print.
std::string CurrencyText(Int64 raw) {
  bool neg = raw < 0;
  UInt64 a = neg ? UInt64(0) - UInt64(raw) : UInt64(raw);
  std::string s = std::to_string(a / 10000);
  UInt64 frac = a % 10000;
  if (frac) {
    char f[5];
    for (int i = 3; i >= 0; --i) {
      f[i] = char('0' + frac % 10);
      frac /= 10;
    }
    std::string fs(f, 4);
    while (!fs.empty() && fs.back() == '0') fs.pop_back();
    s += '.' + fs;
  }
  return neg ? '-' + s : s;
}

// Writes v zero-padded to exactly width digits; digits above width are dropped. width may not
// exceed the 8-character buffer.
void Digits(std::string& out, unsigned v, int width) {
  char b[8];
  for (int i = width - 1; i >= 0; --i) {
    b[i] = char('0' + v % 10);
    v /= 10;
  }
  out.append(b, static_cast<std::size_t>(width));
}

// Writes the date as eight digits (year, month, day) with no separators. The time is hh:nn:ss with
// the three millisecond digits directly after the seconds, e.g. 13:05:09 and 250 ms become
// "13:05:09250". ParseTimePart accepts that form.
std::string DateText(TDateTime v, TFieldType t) {
  Word y, mo, d, h, mi, s, ms;
  // Round to the millisecond first, so 23:59:59.9996 does not read as 24:00.
  double rounded = std::round(v * 86400000.0) / 86400000.0;
  DecodeDateTime(rounded, y, mo, d, h, mi, s, ms);
  std::string out;
  // ftDate writes only the date, ftTime only the time, and every other date kind writes both,
  // joined by 'T'.
  bool date = t != TFieldType::ftTime, time = t != TFieldType::ftDate;
  if (date) {
    Digits(out, y, 4);
    Digits(out, mo, 2);
    Digits(out, d, 2);
  }
  if (date && time) out += 'T';
  if (time) {
    Digits(out, h, 2);
    out += ':';
    Digits(out, mi, 2);
    out += ':';
    Digits(out, s, 2);
    Digits(out, ms, 3);
  }
  return out;
}

// Without the control characters and blanks around it, as Trim does.
std::string_view TrimmedText(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// CurrencyText read back: a decimal with at most four decimals, exactly (as
// a double, values of more than 15 digits would lose their last ones).
bool ParseCurrencyText(std::string_view s, Int64& raw) {
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  const std::size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  // A whole part is required, so ".5" fails. More than four decimals also fails, and ParseValue
  // then falls back to Val for such text.
  if (whole.empty() || frac.size() > 4) return false;
  UInt64 v = 0;
  auto digit = [&](char c) {
    // Refuses any digit that could push v past UINT64_MAX before the final range check.
    if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + unsigned(c - '0');
    return true;
  };
  // The number is built as the whole digits followed by exactly four decimal digits, padding with
  // zeros. For example, "12.5" becomes 125000, which is the raw currency value.
  for (char c : whole)
    if (!digit(c)) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!digit(i < frac.size() ? frac[i] : '0')) return false;
  // A negative value may be one larger in magnitude, so the text of INT64_MIN reads back.
  if (v > UInt64(INT64_MAX) + (neg ? 1 : 0)) return false;
  raw = neg ? static_cast<Int64>(UInt64(0) - v) : static_cast<Int64>(v);
  return true;
}

// Plain decimal digits only: no sign and no blanks, and empty text fails.
bool ParseUInt(std::string_view s, unsigned& v) {
  if (s.empty()) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + unsigned(c - '0');
  }
  return true;
}

// Accepts eight digits (year, month, day, as DateText writes them), or ten characters with '-' or
// '/' used as both separators. TryEncodeDate then refuses impossible dates.
bool ParseDatePart(std::string_view s, TDateTime& v) {
  unsigned y, m, d;
  if (s.size() == 8) {
    if (!ParseUInt(s.substr(0, 4), y) || !ParseUInt(s.substr(4, 2), m) || !ParseUInt(s.substr(6, 2), d)) return false;
  } else if (s.size() == 10 && (s[4] == '-' || s[4] == '/') && s[7] == s[4]) {
    if (!ParseUInt(s.substr(0, 4), y) || !ParseUInt(s.substr(5, 2), m) || !ParseUInt(s.substr(8, 2), d)) return false;
  } else {
    return false;
  }
  return TryEncodeDate(Word(y), Word(m), Word(d), v);
}

bool ParseTimePart(std::string_view s, TDateTime& v) {
  // hh:nn:ss, then milliseconds directly or after '.' or ','.
  unsigned h, mi, sec, ms = 0;
  // Colons must be exactly at offsets 2 and 5, so every part has two digits.
  if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
  if (!ParseUInt(s.substr(0, 2), h) || !ParseUInt(s.substr(3, 2), mi) || !ParseUInt(s.substr(6, 2), sec)) return false;
  std::string_view rest = s.substr(8);
  if (!rest.empty() && (rest[0] == '.' || rest[0] == ',')) rest.remove_prefix(1);
  if (!rest.empty()) {
    if (rest.size() > 3 || !ParseUInt(rest, ms)) return false;
    // Shorter fractions are scaled up to milliseconds: "5" becomes 500 and "25" becomes 250.
    for (std::size_t i = rest.size(); i < 3; ++i) ms *= 10;
  }
  return TryEncodeTime(Word(h), Word(mi), Word(sec), Word(ms), v);
}

// ftDate and ftTime read one part only. Other date kinds split at the first 'T' or blank, and a
// date alone (midnight) is also accepted.
bool ParseDateTime(std::string_view s, TFieldType t, TDateTime& v) {
  if (t == TFieldType::ftDate) return ParseDatePart(s, v);
  if (t == TFieldType::ftTime) return ParseTimePart(s, v);
  std::size_t sep = s.find_first_of("T ");
  TDateTime d = 0, tm = 0;
  if (sep == std::string_view::npos) {
    if (!ParseDatePart(s, d)) return false;
  } else if (!ParseDatePart(s.substr(0, sep), d) || !ParseTimePart(s.substr(sep + 1), tm)) {
    return false;
  }
  // For a negative day number the time of day is subtracted, so the magnitude's fraction still
  // carries it. For example, day -1 at 06:00 gives -1.25.
  v = d < 0 ? d - tm : d + tm;
  return true;
}

// Checks each lead byte and the count of continuation bytes it announces. It rejects lead bytes
// 0xC0, 0xC1 and those above 0xF4, and any sequence cut off by the end of the text.
bool ValidUtf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    if (c < 0x80) len = 1;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2) len = 2;
    else if ((c & 0xF0) == 0xE0) len = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) len = 4;
    else return false;
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// ---- Writing -------------------------------------------------------------------------------

// Characters XML 1.0 can carry (tab, line feed, carriage return, and from
// U+0020 on, without U+FFFE / U+FFFF and unpaired surrogates).
bool XmlChar(StringView s, std::size_t i) {
  Char c = s[i];
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  // A surrogate is accepted only as part of a pair; a low surrogate checks the code unit before
  // it.
  if (IsHighSurrogate(c)) return IsSurrogatePairAt(s, i);
  if (IsLowSurrogate(c)) return i > 0 && IsSurrogatePairAt(s, i - 1);
  return true;
}

// The whole value is checked before anything is written, so on the throw out is left untouched.
// The text is then converted to UTF-8 and the markup characters are escaped.
void AppendEscaped(std::string& out, StringView s, const String& fieldName) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!XmlChar(s, i))
      throw EDBClient(Format(u"Field '%s' holds the character U+%s, which an XML data packet cannot carry",
                             {fieldName, IntToHex(Integer(s[i]), 4)}),
                      0);
  }
  std::string u = StringToUtf8(s);
  for (char ch : u) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Tab, line feed and carriage return go out as character references, because a reader
      // normalises literal ones in attribute values to spaces.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += ch;
    }
  }
}

// The name characters of XML 1.0 (fifth edition) within the basic plane,
// without ':' (a namespace prefix to the reader).
struct TCharRange {
  // An inclusive range of UTF-16 code units.
  Char From, To;
};
// Surrogate code units fall in no range, so a name with characters beyond the basic plane is never
// a valid name here and gets a generated attribute.
constexpr TCharRange kNameStart[] = {
    {u'A', u'Z'},     {u'_', u'_'},     {u'a', u'z'},     {0xC0, 0xD6},     {0xD8, 0xF6},
    {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F},
    {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};
constexpr TCharRange kNameMore[] = {
    {u'-', u'.'}, {u'0', u'9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
};

bool InRanges(Char c, const auto& ranges) {
  for (const TCharRange& r : ranges)
    if (c >= r.From && c <= r.To) return true;
  return false;
}

// The first character must come from kNameStart. Later ones may also come from kNameMore (digits,
// '-', '.', combining marks).
bool XmlNameChar(Char c, bool first) { return InRanges(c, kNameStart) || (!first && InRanges(c, kNameMore)); }

// Also refuses "RowState", because ROW elements use that attribute for the change-log state, and a
// field of that name would be taken for it on reading.
bool XmlName(StringView s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!XmlNameChar(s[i], i == 0)) return false;
  // Names starting with "xml" are reserved.
  if (s.size() >= 3 && (s[0] | 0x20) == u'x' && (s[1] | 0x20) == u'm' && (s[2] | 0x20) == u'l') return false;
  return s != u"RowState";
}

}  // namespace

// Writes the DATAPACKET as UTF-8. First comes one FIELD element per column, giving its attribute
// name, type, sizes and flags. Then one ROW per record id of Store.Physical, in the order Ids
// returns them, with each non-null value as an attribute.
std::string WriteXmlPacket(const TStore& Store) {
  const auto& cols = Store.Columns();
  const TRowCodec& c = Store.Codec();
  // Attribute names: the field name when it is a valid XML name, else a
  // generated one with the real name in "fieldname".
  std::vector<String> attr(cols.size());
  std::set<String> taken;  // upper-cased, as SameText compares
  for (const TColumn& col : cols) taken.insert(UpperCase(col.Name));
  // For an invalid name, "FIELD" plus a number is tried, starting at the column's position + 1 and
  // counting up until the upper-cased name is free. For example, if column 0 is "a b" and another
  // column is "Field1", the result is FIELD2. Each generated name is added to taken, so two
  // generated names never collide.
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (XmlName(cols[i].Name)) {
      attr[i] = cols[i].Name;
      continue;
    }
    for (std::size_t k = i + 1;; ++k) {
      String a = u"FIELD" + IntToStr(Int64(k));
      if (taken.insert(a).second) {
        attr[i] = a;
        break;
      }
    }
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  out += "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const TColumn& col = cols[i];
    const TTypeName* tn = TypeNameOf(col.DataType);
    out += "<FIELD attrname=\"";
    AppendEscaped(out, attr[i], col.Name);
    out += '"';
    // fieldname is written only when the attribute name was generated, so the reader can recover
    // the real name.
    if (attr[i] != col.Name) {
      out += " fieldname=\"";
      AppendEscaped(out, col.Name, col.Name);
      out += '"';
    }
    out += " fieldtype=\"";
    out += tn->FieldType;
    out += '"';
    // For BCD types, DECIMALS carries Size and WIDTH carries Precision, with 18 when Precision is
    // not positive; ReadXmlPacket maps them back the same way.
    if (col.DataType == TFieldType::ftBCD || col.DataType == TFieldType::ftFMTBcd) {
      out += " DECIMALS=\"" + std::to_string(col.Size) + "\" WIDTH=\"" +
             std::to_string(col.Precision > 0 ? col.Precision : 18) + '"';
    } else if (IsStringType(col.DataType) || col.DataType == TFieldType::ftBytes ||
               col.DataType == TFieldType::ftVarBytes) {
      // Wide strings give their width in bytes: Size 10 is written as WIDTH 20, which the reader
      // turns back into 10.
      out += " WIDTH=\"" + std::to_string(WideTextType(col.DataType) ? col.Size * 2 : col.Size) + '"';
    }
    if (tn->SubType) {
      out += " SUBTYPE=\"";
      out += tn->SubType;
      out += '"';
    }
    // These flags are written only when set; the reader treats an absent one as false.
    if (col.Required) out += " required=\"true\"";
    if (col.ReadOnly) out += " readonly=\"true\"";
    out += "/>";
  }
  out += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
  std::string b64;
  // A set without fields holds nothing a row could carry: no rows are written.
  const std::vector<TRecordId> ids = cols.empty() ? std::vector<TRecordId>() : Store.Physical.Ids();
  for (TRecordId id : ids) {
    const Byte* row = Store.Rec(id)->Row;
    out += "<ROW";
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // A null value has no attribute at all; the reader leaves every attribute a ROW lacks as
      // null.
      if (c.IsNull(row, i)) continue;
      out += ' ';
      out += StringToUtf8(attr[i]);
      out += "=\"";
      TFieldType t = cols[i].DataType;
      switch (c.Kind(i)) {
        case TKind::Int32: case TKind::Int64: out += std::to_string(c.GetInt(row, i)); break;
        case TKind::Curr: out += CurrencyText(c.GetInt(row, i)); break;
        case TKind::Double: out += DoubleText(c.GetDouble(row, i)); break;
        case TKind::Date: out += DateText(c.GetDouble(row, i), t); break;
        // The reader also takes 1, -1 and 0, but only this form is written.
        case TKind::Bool: out += c.GetInt(row, i) ? "TRUE" : "FALSE"; break;
        case TKind::Text: {
          StringView s = c.GetText(row, i);
          if (IsBlobType(t)) {
            // Memos travel as base64 of their bytes: UTF-16LE for wide memos,
            // UTF-8 for the others.
            b64.clear();
            if (t == TFieldType::ftWideMemo || t == TFieldType::ftOraClob) {
              // The UTF-16 code units are encoded as the bytes they occupy in memory, two per
              // unit.
              Base64Encode(reinterpret_cast<const Byte*>(s.data()), s.size() * 2, b64);
            } else {
              std::string u = StringToUtf8(s);
              Base64Encode(reinterpret_cast<const Byte*>(u.data()), u.size(), b64);
            }
            out += b64;
          } else {
            // Other text is escaped into the attribute, which throws for characters XML cannot
            // carry.
            AppendEscaped(out, s, cols[i].Name);
          }
          break;
        }
        case TKind::Bytes: {
          const Byte* d;
          std::size_t n;
          c.GetBytes(row, i, d, n);
          b64.clear();
          Base64Encode(d, n, b64);
          out += b64;
          break;
        }
      }
      out += '"';
    }
    out += "/>";
  }
  out += "</ROWDATA></DATAPACKET>\n";
  return out;
}

// ---- Reading ---------------------------------------------------------------------------------

namespace {

// Owns the streaming reader and frees it when the guard leaves scope, including early exits from
// ReadXmlPacket. It also holds the first error message libxml2 reports.
struct TReaderGuard {
  xmlTextReaderPtr r = nullptr;
  String error;
  ~TReaderGuard() {
    if (r) xmlFreeTextReader(r);
  }
};

// Only the first error is kept, with its line number; libxml2 often reports follow-on errors that
// would hide the cause.
void OnXmlError(void* arg, xmlErrorPtr err) {
  auto* g = static_cast<TReaderGuard*>(arg);
  if (!err || !g->error.empty()) return;
  String msg = err->message ? Trim(Utf8ToString(err->message)) : String(u"XML error");
  g->error = Format(u"%s (line %d)", {msg, Integer(err->line)});
}

// A null libxml2 string reads as empty text, so name comparisons need no null checks.
std::string Utf8Of(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// The document's own encoding declaration, if any.
bool DeclaresEncoding(const Byte* p, std::size_t n) {
  // Only the first 200 bytes are examined, and the declaration must start at byte 0. A document
  // with a byte order mark reads as undeclared here, and ReadXmlPacket checks marks separately.
  std::string_view s(reinterpret_cast<const char*>(p), std::min<std::size_t>(n, 200));
  if (s.substr(0, 5) != "<?xml") return false;
  std::size_t end = s.find("?>");
  // If no "?>" appears in the window, end is npos and the whole window is searched.
  return s.substr(0, end).find("encoding") != std::string_view::npos;
}

// Attr is the attribute name ROW elements use for this field, Col the column handed to the store,
// and Type the type decoded from fieldtype and SUBTYPE.
struct TFieldInfo {
  std::string Attr;
  TColumn Col;
  TFieldType Type = TFieldType::ftUnknown;
};

// Converts one ROW attribute to a Variant according to the column's kind, which makeStore has
// taken from the store's layout. Text that does not fit the kind is reported through PacketError,
// quoting at most 80 bytes of it.
Variant ParseValue(const TFieldInfo& f, const std::string& text) {
  auto bad = [&]() -> Variant {
    PacketError(Format(u"bad value '%s' of field '%s'", {Utf8ToString(text.substr(0, 80)), f.Col.Name}));
  };
  TFieldType t = f.Type;
  TKind k = f.Col.Kind;
  switch (k) {
    case TKind::Text: {
      // Non-memo text is the attribute's UTF-8 as it stands.
      if (!IsBlobType(t)) return Variant(Utf8ToString(text));
      std::vector<Byte> bytes;
      if (!Base64Decode(text, bytes)) return bad();
      if (t == TFieldType::ftWideMemo || t == TFieldType::ftOraClob) {
        if (bytes.size() % 2 != 0) return bad();  // UTF-16 comes in pairs of bytes
        // The decoded bytes are copied straight into the UTF-16 buffer, mirroring how the writer
        // encoded them.
        String s(bytes.size() / 2, u'\0');
        if (!s.empty()) std::memcpy(s.data(), bytes.data(), bytes.size());
        return Variant(s);
      }
      std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      // Memos written by the platform's own engine hold the ANSI code page.
      return Variant(ValidUtf8(raw) ? Utf8ToString(raw) : DecodeCodePage(raw, CP_ACP));
    }
    case TKind::Bytes: {
      std::vector<Byte> bytes;
      if (!Base64Decode(text, bytes)) return bad();
      return BytesToVariant(TBytes(bytes.data(), bytes.size()));
    }
    case TKind::Int32: case TKind::Int64: {
      // Decimal only (the framework's own conversions also take hex forms).
      std::string_view t = text;
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      // std::from_chars refuses a leading '+', so it is removed here.
      if (!t.empty() && t.front() == '+') t.remove_prefix(1);
      Int64 v = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), v);
      // The whole text must be consumed; a value outside Int64 also sets ec and is refused.
      if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return bad();
      if (k == TKind::Int32) {
        // Int32 columns refuse values outside 32 bits instead of truncating them.
        if (v < INT32_MIN || v > INT32_MAX) return bad();
        return Variant(static_cast<int>(v));
      }
      return Variant(static_cast<long long>(v));
    }
    case TKind::Double: case TKind::Curr: {
      Int64 raw;
      // The exact decimal reading comes first. Text it refuses, such as "1E3" or more than four
      // decimals, goes on to Val below.
      if (k == TKind::Curr && ParseCurrencyText(TrimmedText(text), raw)) return Variant(Currency::FromRaw(raw));
      if (k == TKind::Double) {
        const std::string_view t = TrimmedText(text);
        if (t == kNotFiniteTexts[0]) return Variant(std::numeric_limits<double>::quiet_NaN());
        if (t == kNotFiniteTexts[1]) return Variant(std::numeric_limits<double>::infinity());
        if (t == kNotFiniteTexts[2]) return Variant(-std::numeric_limits<double>::infinity());
      }
      double d;
      Integer code;
      // Val sets code to a nonzero value when the text is not a complete number.
      Val(Trim(Utf8ToString(text)), d, code);
      if (code != 0) return bad();
      if (k == TKind::Curr) {
        // Raw currency is the value times 10000 in an Int64, so magnitudes past about 9.2e14 could
        // not be stored.
        if (std::fabs(d) > 9.2e14) return bad();
        return Variant(Currency::FromDouble(d));
      }
      return Variant(d);
    }
    case TKind::Date: {
      TDateTime v;
      std::string s = text;
      while (!s.empty() && s.back() == ' ') s.pop_back();
      if (!ParseDateTime(s, t, v)) return bad();
      return Variant::FromDateTime(v);
    }
    case TKind::Bool: {
      String s = UpperCase(Trim(Utf8ToString(text)));
      // The match ignores case after trimming, so "true", "True" and "-1" all read as true.
      if (s == u"TRUE" || s == u"1" || s == u"-1") return Variant(true);
      if (s == u"FALSE" || s == u"0") return Variant(false);
      return bad();
    }
  }
  return Null();
}

}  // namespace

// Picks the document's encoding, then streams through it with libxml2. FIELD elements build the
// field list, the store is created when ROWDATA begins (or at the end), and each ROW is appended
// after change-log rows are merged. ForceUtf8 makes libxml2 treat the data as UTF-8 whatever it
// declares. FirstId is passed on to the TStore constructor.
std::unique_ptr<TStore> ReadXmlPacket(const Byte* Data, std::size_t Size, TRecordId FirstId, bool ForceUtf8) {
  xmlInitParser();
  std::string converted;
  const char* encoding = ForceUtf8 ? "UTF-8" : nullptr;
  const Byte* p = Data;
  std::size_t n = Size;
  if (!ForceUtf8) {
    bool bom8 = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    bool bom16 = n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
    // A byte order mark or a declaration is left to libxml2. Only undeclared data that is not
    // valid UTF-8 is converted from the ANSI code page.
    if (!bom8 && !bom16 && !DeclaresEncoding(p, n) &&
        !ValidUtf8(std::string_view(reinterpret_cast<const char*>(p), n))) {
      // No declaration and not UTF-8: the system's ANSI code page.
      converted = StringToUtf8(DecodeCodePage(std::string_view(reinterpret_cast<const char*>(p), n), CP_ACP));
      // p now points into converted, which must outlive the reader, so it is declared at function
      // scope.
      p = reinterpret_cast<const Byte*>(converted.data());
      n = converted.size();
      encoding = "UTF-8";
    }
  }
  // xmlReaderForMemory takes the length as an int.
  if (n > static_cast<std::size_t>(INT32_MAX)) PacketError(u"too large");
  TReaderGuard g;
  g.r = xmlReaderForMemory(reinterpret_cast<const char*>(p), static_cast<int>(n), nullptr, encoding,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!g.r) PacketError(u"cannot read the XML");
  xmlTextReaderSetStructuredErrorHandler(g.r, &OnXmlError, &g);

  std::vector<TFieldInfo> fields;
  std::unique_ptr<TStore> store;
  std::vector<Variant> values, last;
  // Maps each field's attrname to its index. It is filled by makeStore, so ROW lookups work only
  // after the store exists.
  std::unordered_map<std::string, std::size_t> byAttr;
  // last is the pending row, held back so that a following modification can be merged into it.
  // lastIsOrg marks it as an original (RowState bit 1).
  bool haveLast = false, lastIsOrg = false;
  bool seenRoot = false, inFields = false, inRowData = false, seenFields = false;
  int fieldDepth = -1;

  // Runs once: from the first ROWDATA, or at the end for a packet without one. Store construction
  // errors are reported as packet errors.
  auto makeStore = [&]() {
    if (store) return;
    std::vector<TColumn> cols;
    for (auto& f : fields) cols.push_back(f.Col);
    try {
      store = std::make_unique<TStore>(cols, FirstId);
    } catch (const EDBClient& e) {
      PacketError(e.Message);
    }
    // The kinds come from the store's layout.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].Col = store->Columns()[i];
    values.assign(fields.size(), Null());
    // emplace keeps the first field when two share an attrname, so ROW values go to that one.
    for (std::size_t i = 0; i < fields.size(); ++i) byAttr.emplace(fields[i].Attr, i);
  };
  auto flushLast = [&]() {
    // Appends the pending row, if any, and clears it; the buffer in last is reused.
    if (haveLast) store->Append(last.data());
    haveLast = false;
  };

  for (;;) {
    int rc = xmlTextReaderRead(g.r);
    // 0 is the end of the document. A negative result is a parse error, reported with the first
    // message OnXmlError kept.
    if (rc == 0) break;
    if (rc < 0) PacketError(g.error.empty() ? String(u"malformed XML") : g.error);
    int type = xmlTextReaderNodeType(g.r);
    if (type == XML_READER_TYPE_DOCUMENT_TYPE) PacketError(u"a document type declaration is not allowed");
    if (type == XML_READER_TYPE_ENTITY_REFERENCE) PacketError(u"entity references are not allowed");
    if (type != XML_READER_TYPE_ELEMENT) {
      if (type == XML_READER_TYPE_END_ELEMENT) {
        std::string name = Utf8Of(xmlTextReaderConstLocalName(g.r));
        // Only the end tag at the FIELDS element's own depth closes the field list.
        if (name == "FIELDS" && xmlTextReaderDepth(g.r) == fieldDepth) inFields = false;
        if (name == "ROWDATA") inRowData = false;
      }
      continue;
    }
    std::string name = Utf8Of(xmlTextReaderConstLocalName(g.r));
    int depth = xmlTextReaderDepth(g.r);
    bool empty = xmlTextReaderIsEmptyElement(g.r);
    // The first element must be DATAPACKET; nothing under any other root is read.
    if (!seenRoot) {
      if (name != "DATAPACKET") PacketError(u"the root element is not DATAPACKET");
      seenRoot = true;
      continue;
    }
    if (name == "FIELDS") {
      // A second FIELDS element can only belong to a nested data set.
      if (seenFields) PacketError(u"nested data sets are not supported");
      seenFields = true;
      inFields = !empty;
      fieldDepth = depth;
      continue;
    }
    if (name == "FIELD") {
      // A FIELD is accepted only as a direct child of the open FIELDS element.
      if (!inFields || depth != fieldDepth + 1) PacketError(u"misplaced FIELD");
      if (fields.size() == kMaxPacketFields) PacketError(u"too many fields");
      TFieldInfo f;
      std::string fieldType, subType, fieldName;
      Integer width = 0, decimals = 0;
      bool required = false, readOnly = false;
      // Unknown attributes are ignored. WIDTH and DECIMALS default to 0 when they are not
      // integers, and the flags are true only for the text "true" in any case.
      while (xmlTextReaderMoveToNextAttribute(g.r) == 1) {
        std::string an = Utf8Of(xmlTextReaderConstName(g.r));
        std::string av = Utf8Of(xmlTextReaderConstValue(g.r));
        if (an == "attrname") f.Attr = av;
        else if (an == "fieldname") fieldName = av;
        else if (an == "fieldtype") fieldType = av;
        else if (an == "SUBTYPE") subType = av;
        else if (an == "WIDTH") width = StrToIntDef(Utf8ToString(av), 0);
        else if (an == "DECIMALS") decimals = StrToIntDef(Utf8ToString(av), 0);
        else if (an == "required") required = SameText(Utf8ToString(av), u"true");
        else if (an == "readonly") readOnly = SameText(Utf8ToString(av), u"true");
      }
      // Moves the reader back from the attributes to the element so reading continues after it.
      xmlTextReaderMoveToElement(g.r);
      if (f.Attr.empty()) PacketError(u"a FIELD without attrname");
      if (fieldType == "nested") PacketError(u"nested data sets are not supported");
      if (!TypeFromNames(fieldType, subType, f.Type))
        PacketError(Format(u"unknown field type '%s'", {Utf8ToString(fieldType)}));
      // Without fieldname, the attribute name is the field name.
      f.Col.Name = Utf8ToString(fieldName.empty() ? f.Attr : fieldName);
      f.Col.DataType = f.Type;
      f.Col.Required = required;
      f.Col.ReadOnly = readOnly;
      if (f.Type == TFieldType::ftBCD || f.Type == TFieldType::ftFMTBcd) {
        f.Col.Size = decimals;
        f.Col.Precision = width;
      } else if (WideTextType(f.Type)) {
        // WIDTH counts bytes, rounded up to whole characters: 20 gives 10 and 21 gives 11.
        f.Col.Size = width / 2 + width % 2;
      } else if (IsStringType(f.Type) || f.Type == TFieldType::ftBytes || f.Type == TFieldType::ftVarBytes) {
        f.Col.Size = width;
      }
      fields.push_back(std::move(f));
      // Checked after the FIELD's attributes are read, so the error applies to any FIELD with
      // child content.
      if (!empty) {
        // A FIELD with content holds a nested data set's fields.
        PacketError(u"nested data sets are not supported");
      }
      continue;
    }
    if (name == "ROWDATA") {
      // The columns are fixed here: the store is built from the FIELD elements read so far.
      makeStore();
      inRowData = !empty;
      continue;
    }
    if (name == "ROW") {
      if (!inRowData) PacketError(u"misplaced ROW");
      if (fields.empty()) PacketError(u"rows without fields");
      // Every field starts as null, so attributes missing from this ROW stay null.
      std::fill(values.begin(), values.end(), Null());
      int rowState = 0;
      std::vector<bool> given(fields.size(), false);
      while (xmlTextReaderMoveToNextAttribute(g.r) == 1) {
        std::string an = Utf8Of(xmlTextReaderConstName(g.r));
        std::string av = Utf8Of(xmlTextReaderConstValue(g.r));
        if (an == "RowState") {
          rowState = StrToIntDef(Utf8ToString(av), 0);
          continue;
        }
        // Attributes naming no field are ignored; XML itself rules out two of the same name.
        auto it = byAttr.find(an);
        if (it != byAttr.end()) {
          values[it->second] = ParseValue(fields[it->second], av);
          given[it->second] = true;
        }
      }
      xmlTextReaderMoveToElement(g.r);
      // Change-log rows (dsRecOrg 1, dsRecDeleted 2, dsRecNew 4, dsRecModified 8).
      if (rowState & 2) {
        if (haveLast && lastIsOrg) haveLast = false;  // the original of a row deleted since
        continue;
      }
      // A modified row following its original overlays only the attributes it carries. For
      // example, RowState=1 with a=1 b=2 followed by RowState=8 with b=5 yields one row with a=1
      // b=5.
      if ((rowState & 8) && haveLast && lastIsOrg) {
        for (std::size_t i = 0; i < fields.size(); ++i)
          if (given[i]) last[i] = values[i];
        lastIsOrg = false;
        continue;
      }
      // Any other row first appends the pending one, then becomes pending itself, so rows keep
      // their document order.
      flushLast();
      last = values;
      haveLast = true;
      lastIsOrg = (rowState & 1) != 0;
      continue;
    }
    // PARAMS, METADATA and anything unknown: skipped.
  }
  // Checked after the loop, so a document with no elements, or without a FIELDS element, is
  // refused.
  if (!seenRoot) PacketError(u"empty document");
  if (!seenFields) PacketError(u"no field list");
  // A packet without ROWDATA still yields a store holding its fields and no rows.
  makeStore();
  // The last pending row has no successor to trigger its append, so it is appended here.
  flushLast();
  return store;
}

}  // namespace fw::cds
