// Markup string operations. Texts are rewritten in single passes.
#include "gridlib/render/QyrHTMLE.h"

#include <algorithm>
#include <array>
#include <limits>

#include "gridlib/render/TextScan.h"
#include "gridlib/render/VynUtil.h"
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

Char AsciiUpper(Char C) { return C >= u'a' && C <= u'z' ? Char(C - 32) : C; }

bool StartsWithIgnoringCase(StringView S, std::size_t At, StringView Upper) {
  if (S.size() - At < Upper.size()) return false;
  for (std::size_t k = 0; k < Upper.size(); ++k)
    if (AsciiUpper(S[At + k]) != AsciiUpper(Upper[k])) return false;
  return true;
}

// The entity names characters encode to, by EntitySlot (empty for none).
constexpr std::array<StringView, 258> kEntityNames = [] {
  std::array<StringView, 258> t{};
  for (const TEntity& e : kBasicEntities) t[e.Ch] = e.Name;
  for (const TEntity& e : kEntities) t[e.Ch < 256 ? e.Ch : 256] = e.Name;  // "€" is the one above 255
  return t;
}();
constexpr std::array<Byte, 258> kEncodedLengths = [] {
  std::array<Byte, 258> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<Byte>(std::max<std::size_t>(1, kEntityNames[i].size()));
  return t;
}();
// A character's slot in the two tables: itself below 256, 256 for "€",
// 257 (no entity) for the rest. Branch-free: cells mix scripts freely.
std::size_t EntitySlot(Char C) { return C < 256 ? C : 256 + (C != 0x20AC); }

// The control-value entities sorted by name, for look-ups.
constexpr std::array<TEntity, std::size(kEntities)> kEntitiesByName = [] {
  std::array<TEntity, std::size(kEntities)> t{};
  std::copy(std::begin(kEntities), std::end(kEntities), t.begin());
  std::sort(t.begin(), t.end(), [](const TEntity& a, const TEntity& b) { return a.Name < b.Name; });
  return t;
}();

// The entity that starts S at At (the four basic names in any case, the
// 51 exactly), or null. Every name ends at the first ";" after its "&".
const TEntity* EntityAt(StringView S, std::size_t At) {
  const std::size_t semicolon = S.substr(At, 9).find(u';');
  if (semicolon == StringView::npos) return nullptr;
  const StringView name = S.substr(At, semicolon + 1);
  for (const TEntity& e : kBasicEntities)
    if (name.size() == e.Name.size() && StartsWithIgnoringCase(S, At, e.Name)) return &e;
  const auto it = std::lower_bound(kEntitiesByName.begin(), kEntitiesByName.end(), name,
                                   [](const TEntity& e, StringView n) { return e.Name < n; });
  return it != kEntitiesByName.end() && it->Name == name ? &*it : nullptr;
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

// Appends S without its tags to Out. A "<" without ">" after it keeps the
// rest of the text.
void AppendWithoutTags(StringView S, String& Out) {
  std::size_t i = 0;
  while (i < S.size()) {
    const std::size_t lt = textscan::FindEither(S, i, u'<', u'<');
    if (lt == StringView::npos) {
      Out.append(S.substr(i));
      return;
    }
    Out.append(S.substr(i, lt - i));
    const std::size_t gt = textscan::FindEither(S, lt + 1, u'>', u'>');
    if (gt == StringView::npos) {
      Out.append(S.substr(lt));
      return;
    }
    i = gt + 1;
  }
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
  // new "<#", which is unwrapped the same way. Text between the characters
  // that matter is copied in runs.
  String out;
  out.reserve(S.size());
  std::size_t pending = 0, i = 0;
  while (i < S.size()) {
    const std::size_t next = textscan::FindEither(S, i, u'<', pending > 0 ? u'>' : u'<');
    if (next == StringView::npos) {
      out.append(S.substr(i));
      break;
    }
    out.append(S.substr(i, next - i));
    const bool hashNext = next + 1 < S.size() && S[next + 1] == u'#';
    if (S[next] == u'<') {
      if (hashNext)
        ++pending;
      else
        out += u'<';
    } else {  // a ">" that an earlier "<#" takes
      --pending;
      if (hashNext && !out.empty() && out.back() == u'<') {
        out.pop_back();
        ++pending;
      }
    }
    i = next + 1;
  }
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
  String out;
  out.reserve(S.size());
  std::size_t i = 0;
  while (i < S.size()) {
    const std::size_t amp = textscan::FindEither(S, i, u'&', u'&');
    if (amp == StringView::npos) {
      out.append(S.substr(i));
      break;
    }
    out.append(S.substr(i, amp - i));
    // A decoded "&" is output, never the start of another entity.
    const TEntity* hit = EntityAt(S, amp);
    out += hit ? hit->Ch : u'&';
    i = amp + (hit ? hit->Name.size() : 1);
  }
  return out;
}

String EncodeMarkupEntities(StringView S) {
  // The length first, so that the result is allocated once.
  std::size_t length = 0;
  for (Char c : S) length += kEncodedLengths[EntitySlot(c)];
  String out(length, 0);
  Char* w = out.data();
  for (Char c : S) {
    const std::size_t slot = EntitySlot(c);
    if (kEncodedLengths[slot] == 1) {
      *w++ = c;
      continue;
    }
    for (Char n : kEntityNames[slot]) *w++ = n;
  }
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
  String out;
  out.reserve(broken.size());
  AppendWithoutTags(broken, out);
  return out;
}

String StripMarkupTags(StringView S) {
  String out;
  out.reserve(S.size());
  AppendWithoutTags(S, out);
  return out;
}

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
