// Markup string operations. Texts are rewritten in single passes.
#include "gridlib/render/QyrHTMLE.h"

#include <algorithm>
#include <array>
#include <limits>

#include "gridlib/render/TextScan.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr Char CR = 13, LF = 10;

struct TColorName {
  StringView Name;
  TColor Color;
};
constexpr TColorName kColorNames[] = {
    {u"clred", 0x0000FF},
    {u"clblack", 0x000000},
    {u"clblue", 0xFF0000},
    {u"clgreen", 0x008000},
    {u"claqua", 0xFFFF00},
    {u"clyellow", 0x00FFFF},
    {u"clfuchsia", 0xFF00FF},
    {u"clwhite", 0xFFFFFF},
    {u"cllime", 0x00FF00},
    {u"clsilver", 0xC0C0C0},
    {u"clgray", 0x808080},
    {u"clolive", 0x008080},
    {u"clnavy", 0x800000},
    {u"clpurple", 0x800080},
    {u"clteal", 0x808000},
    {u"clmaroon", 0x000080},
    {u"clbackground", TColor(0xFF000001)},
    {u"clactivecaption", TColor(0xFF000002)},
    {u"clinactivecaption", TColor(0xFF000003)},
    {u"clmenu", TColor(0xFF000004)},
    {u"clwindow", TColor(0xFF000005)},
    {u"clwindowframe", TColor(0xFF000006)},
    {u"clmenutext", TColor(0xFF000007)},
    {u"clwindowtext", TColor(0xFF000008)},
    {u"clcaptiontext", TColor(0xFF000009)},
    {u"clactiveborder", TColor(0xFF00000A)},
    {u"clinactiveborder", TColor(0xFF00000B)},
    {u"clappworkspace", TColor(0xFF00000C)},
    {u"clhighlight", TColor(0xFF00000D)},
    {u"clhighlighttext", TColor(0xFF00000E)},
    {u"clbtnface", TColor(0xFF00000F)},
    {u"clbtnshadow", TColor(0xFF000010)},
    {u"clgraytext", TColor(0xFF000011)},
    {u"clbtntext", TColor(0xFF000012)},
    {u"clinactivecaptiontext", TColor(0xFF000013)},
    {u"clbtnhighlight", TColor(0xFF000014)},
    {u"cl3ddkshadow", TColor(0xFF000015)},
    {u"cl3dlight", TColor(0xFF000016)},
    {u"clinfotext", TColor(0xFF000017)},
    {u"clinfobk", TColor(0xFF000018)},
};

// The control-value entities, in table order; names are case-sensitive.
struct TEntity {
  StringView Name;
  Char Ch;
};
constexpr TEntity kEntities[] = {
    {u"&eacute;", 0xE9}, {u"&egrave;", 0xE8}, {u"&euml;", 0xEB},   {u"&ecirc;", 0xEA},  {u"&oacute;", 0xF3},
    {u"&ograve;", 0xF2}, {u"&ouml;", 0xF6},   {u"&ocirc;", 0xF4},  {u"&iacute;", 0xED}, {u"&igrave;", 0xEC},
    {u"&iuml;", 0xEF},   {u"&icirc;", 0xEE},  {u"&uacute;", 0xFA}, {u"&ugrave;", 0xF9}, {u"&uuml;", 0xFC},
    {u"&ucirc;", 0xFB},  {u"&aacute;", 0xE1}, {u"&agrave;", 0xE0}, {u"&auml;", 0xE4},   {u"&acirc;", 0xE2},
    {u"&Eacute;", 0xC9}, {u"&Egrave;", 0xC8}, {u"&Euml;", 0xCB},   {u"&Ecirc;", 0xCA},  {u"&Oacute;", 0xD3},
    {u"&Ograve;", 0xD2}, {u"&Ouml;", 0xD6},   {u"&Ocirc;", 0xD4},  {u"&Iacute;", 0xCD}, {u"&Igrave;", 0xCC},
    {u"&Iuml;", 0xCF},   {u"&Icirc;", 0xCE},  {u"&Uacute;", 0xDA}, {u"&Ugrave;", 0xD9}, {u"&Uuml;", 0xDC},
    {u"&Ucirc;", 0xDB},  {u"&Aacute;", 0xC1}, {u"&Agrave;", 0xC0}, {u"&Auml;", 0xC4},   {u"&Acirc;", 0xC2},
    {u"&ccedil;", 0xE7}, {u"&Ccedil;", 0xC7}, {u"&Oslash;", 0xD8}, {u"&oslash;", 0xF8}, {u"&aring;", 0xE5},
    {u"&Aring;", 0xC5},  {u"&copy;", 0xA9},   {u"&reg;", 0xAE},    {u"&euro;", 0x20AC}, {u"&laquo;", 0xAB},
    {u"&raquo;", 0xBB},
};
static_assert(std::size(kEntities) == 51);

// The four names every markup text decodes, in any case.
constexpr TEntity kBasicEntities[] = {{u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&quot;", u'"'}};

bool StartsWithIgnoringCase(StringView S, std::size_t At, StringView Upper) {
  if (S.size() - At < Upper.size()) return false;
  for (std::size_t k = 0; k < Upper.size(); ++k)
    if (fw::AsciiUpper(S[At + k]) != fw::AsciiUpper(Upper[k])) return false;
  return true;
}

// A character's encoded form, as one block of up to eight units: its
// entity name, or the character itself.
struct TEncoded {
  Char Units[8];
  std::size_t Length;
};
// By EntitySlot: every character below 256, then "€" (the one entity
// above 255).
constexpr std::array<TEncoded, 257> kEncoded = [] {
  std::array<TEncoded, 257> t{};
  for (std::size_t c = 0; c < 256; ++c) t[c] = {{static_cast<Char>(c)}, 1};
  auto put = [&](std::size_t slot, StringView name) {
    t[slot] = {};
    std::copy(name.begin(), name.end(), t[slot].Units);
    t[slot].Length = name.size();
  };
  for (const TEntity& e : kBasicEntities) put(e.Ch, e.Name);
  for (const TEntity& e : kEntities) put(e.Ch < 256 ? e.Ch : 256, e.Name);
  return t;
}();
std::size_t EntitySlot(Char C) { return C < 256 ? C : 256; }

// The lanes of V that may encode to an entity: the four markup characters,
// Latin-1 letters and signs, and "€".
constexpr auto MayEncode = [](textscan::V8 V) {
  using textscan::Splat;
  return (V == Splat(u'<')) | (V == Splat(u'>')) | (V == Splat(u'&')) | (V == Splat(u'"')) |
         ((V >= Splat(0x80)) & (V <= Splat(0xFF))) | (V == Splat(0x20AC));
};

// The units EncodeMarkupEntities makes of S: the four markup characters
// counted by lanes, the rarer Latin-1 and "€" one by one.
std::size_t EncodedLength(StringView S) {
  using namespace textscan;
  const V8 lt = Splat(u'<'), gt = Splat(u'>'), amp = Splat(u'&'), quot = Splat(u'"');
  std::size_t length = S.size();
  U8 extra{};
  for (std::size_t base = 0; base < S.size(); base += 64) {
    // Lanes count at most 5 per block, 40 per window: 1024 windows fit 16
    // bits.
    if (base % (64 * 1024) == 0) {
      for (int k = 0; k < 8; ++k) length += extra[k];
      extra = U8{};
    }
    const std::uint64_t rare = Window(S, base, [&](V8 v) {
      extra += reinterpret_cast<U8>(((v == lt) & 3) | ((v == gt) & 3) | ((v == amp) & 4) | ((v == quot) & 5));
      return ((v >= Splat(0x80)) & (v <= Splat(0xFF))) | (v == Splat(0x20AC));
    });
    for (std::uint64_t m = rare; m != 0; m &= m - 1)
      length += kEncoded[EntitySlot(S[base + static_cast<std::size_t>(__builtin_ctzll(m))])].Length - 1;
  }
  for (int k = 0; k < 8; ++k) length += extra[k];
  return length;
}

// Entity names as keys: their units packed as bytes (textscan::PackBytes
// of the name, "&" through ";", zero lanes after it).
constexpr std::uint64_t NameKey(StringView Name) {
  std::uint64_t k = 0;
  for (std::size_t i = 0; i < Name.size(); ++i) k |= std::uint64_t(Name[i]) << (8 * i);
  return k;
}
// Upper-case ASCII letters become lower case by this bit, and no other unit
// becomes a lower-case letter by it; "&" and ";" keep their bytes and the
// zero bytes after the name become blanks. The four basic names are keyed
// so folded, and marked: a folded key of eight units is also the exact key
// of a name of the 51.
constexpr std::uint64_t kFoldCase = 0x2020202020202020ull;

struct TEntityKey {
  std::uint64_t Key;
  Char Ch;
  bool Basic;
};
constexpr std::array<TEntityKey, std::size(kEntities) + std::size(kBasicEntities)> kEntityKeyList = [] {
  std::array<TEntityKey, std::size(kEntities) + std::size(kBasicEntities)> t{};
  std::size_t n = 0;
  for (const TEntity& e : kEntities) t[n++] = {NameKey(e.Name), e.Ch, false};
  for (const TEntity& e : kBasicEntities) t[n++] = {NameKey(e.Name) | kFoldCase, e.Ch, true};
  return t;
}();

// A multiplier that sends every key to its own slot of 256 (the first such
// of a fixed sequence), so that a look-up is one probe and no branch.
constexpr std::size_t KeySlot(std::uint64_t Key, std::uint64_t Multiplier) { return (Key * Multiplier) >> 56; }
constexpr std::uint64_t kKeyMultiplier = [] {
  for (std::uint64_t m = 0x9E3779B97F4A7C15ull;; m = m * 6364136223846793005ull + 1442695040888963407ull) {
    bool used[256] = {}, clash = false;
    for (const TEntityKey& k : kEntityKeyList) {
      bool& u = used[KeySlot(k.Key, m | 1)];
      clash = clash || u;
      u = true;
    }
    if (!clash) return m | 1;
  }
}();
constexpr std::array<TEntityKey, 256> kEntityKeys = [] {
  std::array<TEntityKey, 256> t{};
  for (const TEntityKey& k : kEntityKeyList) t[KeySlot(k.Key, kKeyMultiplier)] = k;
  return t;
}();

// The entity that starts S at At ("&"): its character and length, or a
// zero character. The four basic names match in any case, the 51 exactly;
// every name ends at the first ";" after its "&" and is at most eight units
// long.
struct TEntityHit {
  Char Ch;
  std::size_t Length;
};
TEntityHit EntityAt(StringView S, std::size_t At) {
  using namespace textscan;
  const V8 v = LoadAt(S, At);
  // Without a ";" in the eight units the key takes them all, and no name
  // matches a key without its ";".
  const std::size_t length = Lane(Bits(v == Splat(u';')) | 0x10000u) + 1;
  const V8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  const std::uint64_t key = PackBytes(v & (lanes < Splat(static_cast<Char>(length))));
  const TEntityKey& exact = kEntityKeys[KeySlot(key, kKeyMultiplier)];
  const TEntityKey& folded = kEntityKeys[KeySlot(key | kFoldCase, kKeyMultiplier)];
  // At most one of the two matches (no folded basic name is the key of
  // one of the 51); arithmetic rather than a choice, since entities of both
  // kinds alternate in a text.
  const unsigned basicHit = folded.Basic & (folded.Key == (key | kFoldCase));
  const unsigned exactHit = !exact.Basic & (exact.Key == key);
  const Char ch = static_cast<Char>(folded.Ch * basicHit + exact.Ch * exactHit);
  return {ch, length};
}

// ---- Control tags ----

// A control tag of S: [Start, End) from its "<" through its ">" (or the end
// of the text when it has none).
struct TTagSpan {
  std::size_t Start = StringView::npos, End = 0;
};

TTagSpan FindControlTag(StringView S, std::size_t From) {
  static constexpr StringView kOpen = u"<CONTROL ";
  for (std::size_t i = S.find(u'<', From); i != StringView::npos; i = S.find(u'<', i + 1)) {
    if (!StartsWithIgnoringCase(S, i, kOpen)) continue;
    const std::size_t close = S.find(u'>', i + kOpen.size());
    return {i, close == StringView::npos ? S.size() : close + 1};
  }
  return {};
}

// The value of Name (with its "=") in a tag: the text between the first
// double quote after the name and the next one. The name counts only
// outside quoted values.
String TagAttribute(StringView Tag, StringView Name) {
  bool quoted = false;
  for (std::size_t i = 0; i < Tag.size(); ++i) {
    if (Tag[i] == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || !StartsWithIgnoringCase(Tag, i, Name)) continue;
    const std::size_t open = Tag.find(u'"', i + Name.size());
    if (open == StringView::npos) return String();
    const std::size_t close = Tag.find(u'"', open + 1);
    if (close == StringView::npos) return String();
    return String(Tag.substr(open + 1, close - open - 1));
  }
  return String();
}

// Calls Visit(span, attributes) for each control tag of S in order until
// it answers true; returns that tag's span (Start npos when none).
template <class Visit>
TTagSpan WalkControls(StringView S, Visit visit) {
  for (TTagSpan span = FindControlTag(S, 0); span.Start != StringView::npos; span = FindControlTag(S, span.End))
    if (visit(span, ParseControlTag(S.substr(span.Start, span.End - span.Start)))) return span;
  return {};
}

TMarkupControlTag FindControl(StringView S, StringView ID, TTagSpan* Span = nullptr) {
  TMarkupControlTag found;
  const TTagSpan span = WalkControls(S, [&](const TTagSpan&, TMarkupControlTag t) {
    if (t.ID != ID) return false;
    found = std::move(t);
    return true;
  });
  if (Span) *Span = span;
  return found;
}

// Leading decimal digits, saturating at the integer range; 0 without any.
Integer LeadingInteger(StringView S) {
  Int64 v = 0;
  for (Char c : S) {
    if (c < u'0' || c > u'9') break;
    v = std::min<Int64>(v * 10 + (c - u'0'), std::numeric_limits<Integer>::max());
  }
  return static_cast<Integer>(v);
}

bool IsOneOf(StringView S, std::initializer_list<StringView> Words) {
  for (StringView w : Words)
    if (S == w) return true;
  return false;
}

// ---- Tags ----

// S without its tags. A "<" without ">" after it keeps the rest of the
// text.
String WithoutTags(StringView S) {
  using namespace textscan;
  String out;
  out.reserve(S.size());
  TSink sink(out);
  Char* w = sink.Begin();
  const V8 lt = Splat(u'<'), gt = Splat(u'>');
  bool inTag = false;
  std::size_t from = 0;  // the text not yet copied, or the open tag's "<"
  for (std::size_t base = 0; base < S.size(); base += 64) {
    std::uint64_t opens, closes;
    Window2(
        S, base, [&](V8 v) { return v == lt; }, [&](V8 v) { return v == gt; }, opens, closes);
    for (;;) {
      if (!inTag) {
        if (opens == 0) break;
        const unsigned k = static_cast<unsigned>(__builtin_ctzll(opens));
        w = CopyRun(S, from, base + k, sink, w);
        from = base + k;
        closes = Above(closes, k);
        inTag = true;
      } else {
        if (closes == 0) break;
        const unsigned k = static_cast<unsigned>(__builtin_ctzll(closes));
        from = base + k + 1;
        opens = Above(opens, k);
        inTag = false;
      }
    }
  }
  w = CopyRun(S, from, S.size(), sink, w);
  sink.Finish(w);
  return out;
}

}  // namespace

TColor MarkupColorByName(StringView Name) {
  for (const TColorName& c : kColorNames)
    if (c.Name == Name) return c.Color;
  return 0;
}

TColor MarkupHexColor(StringView Value) {
  // Digits below "A" count as decimal digits, any other as its code
  // minus 55; values wrap as the 32-bit colour does.
  auto digit = [](Char c) -> UInt64 { return c < u'A' ? UInt64(Int64(c) - u'0') : UInt64(c) - 55; };
  auto pair = [&](std::size_t at) -> UInt64 {
    if (Value.size() < at + 2) return 0;
    return digit(Value[at]) * 16 + digit(Value[at + 1]);
  };
  const UInt64 v = pair(1) + pair(3) * 256 + pair(5) * 65536;
  return static_cast<TColor>(static_cast<std::uint32_t>(v));
}

String UnwrapHashTags(StringView S) {
  // Each "<#" loses its "<" and takes the first ">" after it that no
  // earlier "<#" took. Dropping that ">" between a "<" and a "#" makes a
  // new "<#", which is unwrapped the same way.
  using namespace textscan;
  String out;
  out.reserve(S.size());
  TSink sink(out);
  Char* w = sink.Begin();
  const V8 lt = Splat(u'<'), gt = Splat(u'>');
  std::size_t pending = 0, from = 0;  // from: the text not yet copied
  Char last = 0;                      // the last unit kept
  for (std::size_t base = 0; base < S.size(); base += 64) {
    std::uint64_t opens, closes;
    Window2(
        S, base, [&](V8 v) { return v == lt; }, [&](V8 v) { return v == gt; }, opens, closes);
    // A ">" counts only while an earlier "<#" waits for one.
    for (std::uint64_t next; (next = pending > 0 ? opens | closes : opens) != 0;) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(next));
      opens = Above(opens, k);
      closes = Above(closes, k);
      const std::size_t at = base + k;
      w = sink.Room(w);
      if (at > from) last = S[at - 1];
      w = CopyRun(S, from, at, sink, w);
      from = at + 1;
      const bool hashNext = at + 1 < S.size() && S[at + 1] == u'#';
      if (S[at] == u'<') {
        if (hashNext) {
          ++pending;
        } else {
          *w++ = u'<';
          last = u'<';
        }
      } else {  // a ">" that an earlier "<#" takes
        --pending;
        if (hashNext && last == u'<') {
          // The "#" after it is kept next, so what came before the "<"
          // never needs to be known.
          w = sink.Unput(w);
          last = 0;
          ++pending;
        }
      }
    }
  }
  w = CopyRun(S, from, S.size(), sink, w);
  sink.Finish(w);
  return out;
}

String LineBreaksToBR(StringView S, bool Convert) {
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    if (c == CR) {
      if (Convert) out += u"<BR>";
    } else if (c != LF) {
      out += c;
    }
  }
  return out;
}

bool ReplaceFirstText(StringView Search, StringView Replacement, String& Text) {
  const Integer p = UpperPos(UpperCase(Search), Text);
  if (p == 0) return false;
  Text.replace(static_cast<std::size_t>(p - 1), Search.size(), Replacement);
  return true;
}

String DecodeMarkupEntities(StringView S) {
  // No "&" lies inside an entity name, so the "&"s of each window are
  // taken in order; the text between them is copied. A decoded "&" is
  // output, never the start of another entity.
  using namespace textscan;
  String out;
  out.reserve(S.size());
  TSink sink(out);
  Char* w = sink.Begin();
  const V8 amp = Splat(u'&');
  std::size_t from = 0;  // the text not yet copied
  for (std::size_t base = 0; base < S.size(); base += 64) {
    for (std::uint64_t m = Window(S, base, [&](V8 v) { return v == amp; }); m != 0; m &= m - 1) {
      const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(m));
      w = sink.Room(w);
      w = CopyRun(S, from, at, sink, w);
      const TEntityHit hit = EntityAt(S, at);
      const bool found = hit.Ch != 0;
      *w++ = found ? hit.Ch : u'&';
      from = at + (found ? hit.Length : 1);
    }
  }
  w = CopyRun(S, from, S.size(), sink, w);
  sink.Finish(w);
  return out;
}

String EncodeMarkupEntities(StringView S) {
  // The text between the characters that may encode is copied, and each
  // of them written as its block of kEncoded. The result is allocated once:
  // a text whose result fits the sink's buffer whatever it holds (a cell)
  // is appended whole at the end; a longer one has its length counted
  // first.
  using namespace textscan;
  String out;
  if (S.size() > TSink::kSize / 8) out.reserve(EncodedLength(S));
  TSink sink(out);
  Char* w = sink.Begin();
  std::size_t from = 0;  // the text not yet copied
  for (std::size_t base = 0; base < S.size(); base += 64) {
    for (std::uint64_t m = Window(S, base, MayEncode); m != 0; m &= m - 1) {
      const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(m));
      w = sink.Room(w);
      w = CopyRun(S, from, at, sink, w);
      const TEncoded& e = kEncoded[EntitySlot(S[at])];
      Store(w, Load(e.Units));
      w += e.Length;
      from = at + 1;
    }
  }
  w = CopyRun(S, from, S.size(), sink, w);
  sink.Finish(w);
  return out;
}

String SpacesToNbsp(StringView S) {
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    if (c == u' ')
      out += u"&nbsp;";
    else
      out += c;
  }
  return out;
}

TMarkupControlTag ParseControlTag(StringView Tag) {
  TMarkupControlTag t;
  t.Type = AnsiUpperCase(TagAttribute(Tag, u"TYPE="));
  t.ID = TagAttribute(Tag, u"ID=");
  t.Value = DecodeMarkupEntities(TagAttribute(Tag, u"VALUE="));
  t.Width = TagAttribute(Tag, u"WIDTH=");
  t.Prop = TagAttribute(Tag, u"PROP=");
  t.MaxLen = TagAttribute(Tag, u"MAXLEN=");
  return t;
}

bool HasMarkupControl(StringView S) { return UpperPos(u"<CONTROL", S) > 0; }

String NextMarkupControlID(StringView S, StringView ID) {
  bool passed = ID.empty();
  String next;
  WalkControls(S, [&](const TTagSpan&, const TMarkupControlTag& t) {
    if (passed && !IsOneOf(t.Type, {u"BUTTON", u"CHECK", u"RADIO"})) {
      next = t.ID;
      return true;
    }
    if (t.ID == ID) passed = true;
    return false;
  });
  return next;
}

String ClearMarkupRadios(StringView S) {
  std::vector<String> radios;
  WalkControls(S, [&](const TTagSpan&, const TMarkupControlTag& t) {
    if (t.Type == u"RADIO") radios.push_back(t.ID);
    return false;
  });
  String work(S);
  for (const String& id : radios) SetMarkupControlValue(work, id, u"FALSE");
  return work;
}

String GetMarkupControlProp(StringView S, StringView ID) { return FindControl(S, ID).Prop; }

Integer GetMarkupControlMaxLen(StringView S, StringView ID) { return LeadingInteger(FindControl(S, ID).MaxLen); }

bool SetMarkupControlValue(String& S, StringView ID, StringView Value) {
  TTagSpan span;
  const TMarkupControlTag t = FindControl(S, ID, &span);
  if (span.Start == StringView::npos) return false;
  auto attribute = [](StringView name, StringView value) { return String(name) + u"=\"" + String(value) + u"\""; };
  String tag = u"<CONTROL " + attribute(u"ID", t.ID) + u" " + attribute(u"VALUE", EncodeMarkupEntities(Value)) + u" " +
               attribute(u"WIDTH", t.Width) + u" " + attribute(u"TYPE", t.Type);
  if (!t.Prop.empty()) tag += u" " + attribute(u"PROP", t.Prop);
  if (!t.MaxLen.empty()) tag += u" " + attribute(u"MAXLEN", t.MaxLen);
  tag += u">";
  S.replace(span.Start, span.End - span.Start, tag);
  return true;
}

String PasswordMask(StringView S) { return String(S.size(), u'*'); }

String MarkupToPlainText(StringView S) {
  // First every "<BR>" and "<HR>" becomes CR LF, then the tags go.
  String broken;
  broken.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'<' && (StartsWithIgnoringCase(S, i, u"<BR>") || StartsWithIgnoringCase(S, i, u"<HR>"))) {
      broken += u"\r\n";
      i += 3;
    } else {
      broken += S[i];
    }
  }
  return WithoutTags(broken);
}

String StripMarkupTags(StringView S) { return WithoutTags(S); }

Integer VisibleIndexToPos(StringView S, Integer N) {
  Integer visible = 1;
  bool inTag = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'<') inTag = true;
    if (visible == N) return static_cast<Integer>(i + 1);
    if (!inTag) ++visible;
    if (S[i] == u'>') inTag = false;
  }
  return visible == N ? static_cast<Integer>(S.size() + 1) : 0;
}

Integer FindVisibleText(StringView Search, StringView S, Integer Skip, bool CaseSensitive, Integer& Position) {
  Position = 0;
  const std::size_t skip = Skip < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Skip), S.size());
  const StringView rest = S.substr(skip);
  const Integer p = CaseSensitive ? Pos(Search, rest) : Pos(AnsiUpperCase(Search), AnsiUpperCase(rest));
  if (p > 0) Position = p + static_cast<Integer>(skip);
  return Position;
}

String HilightMarkupText(StringView S, StringView Search, StringView Tag, bool CaseSensitive) {
  String text(S), visible = StripMarkupTags(S), search(Search);
  if (visible.find_first_of(u"<>") != String::npos) {
    auto escape = [](StringView v) {
      String out;
      for (Char c : v) {
        if (c == u'<') out += u"&lt;";
        else if (c == u'>') out += u"&gt;";
        else out += c;
      }
      return out;
    };
    visible = escape(visible);
    text = visible;
    search = escape(search);
  }
  const String open = u"<" + String(Tag) + u">", close = u"</" + String(Tag) + u">";
  const Integer length = static_cast<Integer>(search.size());
  Integer start = 0, p = 0;
  while (FindVisibleText(search, visible, start, CaseSensitive, p) > 0) {
    text.insert(static_cast<std::size_t>(VisibleIndexToPos(text, p) - 1), open);
    text.insert(static_cast<std::size_t>(VisibleIndexToPos(text, p + length) - 1), close);
    start = p + length;
  }
  return text;
}

String UnHilightMarkupText(StringView S, StringView Tag) {
  const TReplaceFlags all{TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase};
  const String name = UpperCase(Tag);
  String out = StringReplace(S, u"<" + name + u">", u"", all);
  out = StringReplace(out, u"</" + name + u">", u"", all);
  out = StringReplace(out, u"&lt;", u"<", TReplaceFlags{TReplaceFlag::rfReplaceAll});
  return StringReplace(out, u"&gt;", u">", TReplaceFlags{TReplaceFlag::rfReplaceAll});
}
