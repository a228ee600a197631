// The rich text document: paragraphs of runs over pools of character and
// paragraph formats, the index of paragraph starts, formats of ranges,
// protection, and replacing text, objects and fragments.
#include <algorithm>
#include <array>
#include <atomic>

#include "platform/core/Utf16.h"
#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

// Keeps sizes and offsets within their limits and keeps Pitch to its low two bits.
TCharFormat Clamped(TCharFormat F) {
  F.Size = std::clamp(F.Size, kMinFontTwips, kMaxFontTwips);
  F.Offset = std::clamp(F.Offset, -kMaxOffset, kMaxOffset);
  F.Pitch &= 3;
  return F;
}

}  // namespace

// Only the fields in Fields come from F, and the rest come from Base. A colour is always taken
// together with its automatic flag, never apart. The result is clamped.
TCharFormat MergeFormat(const TCharFormat& Base, const TCharFormat& F, TFormatFields Fields) {
  TCharFormat out = Base;
  using enum TFormatField;
  if (Fields.Contains(Face)) out.Face = F.Face;
  if (Fields.Contains(CharSet)) out.CharSet = F.CharSet;
  if (Fields.Contains(Size)) out.Size = F.Size;
  if (Fields.Contains(Bold)) out.Bold = F.Bold;
  if (Fields.Contains(Italic)) out.Italic = F.Italic;
  if (Fields.Contains(Underline)) out.Underline = F.Underline;
  if (Fields.Contains(StrikeOut)) out.StrikeOut = F.StrikeOut;
  if (Fields.Contains(Color)) {
    out.AutoColor = F.AutoColor;
    out.Color = F.Color;
  }
  if (Fields.Contains(BackColor)) {
    out.AutoBackColor = F.AutoBackColor;
    out.BackColor = F.BackColor;
  }
  if (Fields.Contains(Offset)) out.Offset = F.Offset;
  if (Fields.Contains(Script)) out.Script = F.Script;
  if (Fields.Contains(Protected)) out.Protected = F.Protected;
  if (Fields.Contains(Pitch)) out.Pitch = F.Pitch;
  return Clamped(out);
}

// Brings a paragraph format into range and into one form per meaning, so that formats that mean
// the same compare equal in the pool.
TParaFormat ClampedParaFormat(TParaFormat F) {
  if (static_cast<Byte>(F.Align) > static_cast<Byte>(TParaAlign::Justify)) F.Align = TParaAlign::Left;
  for (Integer* v : {&F.LeftIndent, &F.RightIndent, &F.FirstIndent, &F.NumberingTab})
    *v = std::clamp(*v, -kMaxIndent, kMaxIndent);
  // NumberingTab is clamped both ways and then raised to 0, so it ends in 0 to kMaxIndent.
  F.NumberingTab = std::max(F.NumberingTab, 0);
  F.SpaceBefore = std::clamp(F.SpaceBefore, 0, kMaxSpacing);
  F.SpaceAfter = std::clamp(F.SpaceAfter, 0, kMaxSpacing);
  if (static_cast<Byte>(F.Numbering) > static_cast<Byte>(TNumbering::CharSequence)) F.Numbering = TNumbering::None;
  F.NumberingStart = std::clamp(F.NumberingStart, 0, 0xFFFF);
  F.NumberingStyle &= 0x0700;  // the style, without the control's flags
  // Style codes above kNumberNone fall back to kNumberPeriod.
  if (F.NumberingStyle > kNumberNone) F.NumberingStyle = kNumberPeriod;
  using enum TLineRule;
  // The three fixed rules carry no spacing, and an AtLeast or Exactly of 0 becomes Single.
  // Multiple 30 becomes OneAndHalf with spacing 0, while Multiple 25 stays as it is.
  switch (F.LineRule) {
    case Single:
    case OneAndHalf:
    case Double: F.LineSpacing = 0; break;
    case AtLeast:
    case Exactly:
      F.LineSpacing = std::clamp(F.LineSpacing, 0, kMaxSpacing);
      if (F.LineSpacing == 0) F.LineRule = Single;
      break;
    case Multiple:
      // Twentieths of a line: single, one and a half and double have rules
      // of their own, so each spacing has one form.
      F.LineSpacing = std::clamp(F.LineSpacing, 0, 20 * 100);
      if (F.LineSpacing == 0 || F.LineSpacing == 20) F.LineRule = Single;
      else if (F.LineSpacing == 30) F.LineRule = OneAndHalf;
      else if (F.LineSpacing == 40) F.LineRule = Double;
      if (F.LineRule != Multiple) F.LineSpacing = 0;
      break;
    default:
      F.LineRule = Single;
      F.LineSpacing = 0;
      break;
  }
  std::vector<Integer>& t = F.Tabs;
  // Tabs out of range are removed; the rest are sorted and deduplicated, and only the kMaxTabs
  // smallest are kept. {720, -5, 720, 360} becomes {360, 720}.
  std::erase_if(t, [](Integer x) { return x <= 0 || x > kMaxIndent; });
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  if (t.size() > static_cast<std::size_t>(kMaxTabs)) t.resize(static_cast<std::size_t>(kMaxTabs));
  return F;
}

// Fields picks which values come from F. Line rule and spacing move together, and the merge is
// clamped so the result is ready for the pool.
TParaFormat MergeParaFormat(const TParaFormat& Base, const TParaFormat& F, TParaFields Fields) {
  TParaFormat out = Base;
  using enum TParaField;
  if (Fields.Contains(Align)) out.Align = F.Align;
  if (Fields.Contains(LeftIndent)) out.LeftIndent = F.LeftIndent;
  if (Fields.Contains(RightIndent)) out.RightIndent = F.RightIndent;
  if (Fields.Contains(FirstIndent)) out.FirstIndent = F.FirstIndent;
  if (Fields.Contains(SpaceBefore)) out.SpaceBefore = F.SpaceBefore;
  if (Fields.Contains(SpaceAfter)) out.SpaceAfter = F.SpaceAfter;
  if (Fields.Contains(LineSpacing)) {
    out.LineRule = F.LineRule;
    out.LineSpacing = F.LineSpacing;
  }
  if (Fields.Contains(Numbering)) out.Numbering = F.Numbering;
  if (Fields.Contains(NumberingStart)) out.NumberingStart = F.NumberingStart;
  if (Fields.Contains(NumberingStyle)) out.NumberingStyle = F.NumberingStyle;
  if (Fields.Contains(NumberingTab)) out.NumberingTab = F.NumberingTab;
  if (Fields.Contains(PageBreakBefore)) out.PageBreakBefore = F.PageBreakBefore;
  if (Fields.Contains(Tabs)) out.Tabs = F.Tabs;
  return ClampedParaFormat(std::move(out));
}

namespace {

// Greedy over the table, largest value first: 1994 takes m, cm, xc and iv, giving "mcmxciv". Upper
// shifts each letter to its capital.
String Roman(Integer N, bool Upper) {
  static constexpr std::pair<Integer, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  String out;
  for (const auto& [value, letters] : kDigits)
    for (; N >= value; N -= value)
      for (const char* c = letters; *c; ++c) out += static_cast<Char>(Upper ? *c - 'a' + 'A' : *c);
  return out;
}

// a..z, aa..zz, ...: letters counting from 1.
String Letters(Integer N, bool Upper) {
  String out;
  for (; N > 0; N = (N - 1) / 26) out.insert(out.begin(), static_cast<Char>((Upper ? u'A' : u'a') + (N - 1) % 26));
  return out;
}

// Goes through std::to_string, whose digits and sign widen one by one to Char.
String Decimal(Integer N) {
  const std::string s = std::to_string(N);
  return String(s.begin(), s.end());
}

}  // namespace

// The number is NumberingStart plus the paragraph's place in its run of numbered paragraphs, with
// a negative ordinal taken as 0. Start 1, ordinal 2, UpperRoman and kNumberPeriod give "III.".
String MarkerText(const TParaFormat& F, Integer Ordinal) {
  using enum TNumbering;
  if (F.Numbering == None) return String();
  if (F.Numbering == Bullet) return String(1, Char(0x2022));
  if (F.NumberingStyle == kNumberNone) return String();
  const Integer n = F.NumberingStart + std::max(Ordinal, 0);
  String number;
  switch (F.Numbering) {
    case LowerLetter:
    // Letters need n of at least 1, and roman numerals need 1 to 3999. Outside these ranges the
    // number is written in decimal.
    case UpperLetter: number = n > 0 ? Letters(n, F.Numbering == UpperLetter) : Decimal(n); break;
    case LowerRoman:
    case UpperRoman: number = n > 0 && n < 4000 ? Roman(n, F.Numbering == UpperRoman) : Decimal(n); break;
    case CharSequence: {
      // A character that is not one on its own reads as the replacement.
      const bool whole = n >= 0x20 && n <= 0xFFFF && !(n >= 0xD800 && n <= 0xDFFF);
      number = String(1, whole ? static_cast<Char>(n) : Char(0xFFFD));
      break;
    }
    default: number = Decimal(n); break;
  }
  switch (F.NumberingStyle) {
    case kNumberParens: return u"(" + number + u")";
    case kNumberPeriod: return number + u".";
    case kNumberPlain: return number;
    // Any other style code gives the number followed by a closing parenthesis alone.
    default: return number + u")";
  }
}

namespace {

// The fields in which two formats agree.
TFormatFields Agreeing(const TCharFormat& A, const TCharFormat& B) {
  using enum TFormatField;
  TFormatFields s;
  if (A.Face == B.Face) s += Face;
  if (A.CharSet == B.CharSet) s += CharSet;
  if (A.Size == B.Size) s += Size;
  if (A.Bold == B.Bold) s += Bold;
  if (A.Italic == B.Italic) s += Italic;
  if (A.Underline == B.Underline) s += Underline;
  if (A.StrikeOut == B.StrikeOut) s += StrikeOut;
  // Two automatic colours agree whatever values they hold.
  if (A.AutoColor == B.AutoColor && (A.AutoColor || A.Color == B.Color)) s += Color;
  if (A.AutoBackColor == B.AutoBackColor && (A.AutoBackColor || A.BackColor == B.BackColor)) s += BackColor;
  if (A.Offset == B.Offset) s += Offset;
  if (A.Script == B.Script) s += Script;
  if (A.Protected == B.Protected) s += Protected;
  if (A.Pitch == B.Pitch) s += Pitch;
  return s;
}

TParaFields AgreeingPara(const TParaFormat& A, const TParaFormat& B) {
  using enum TParaField;
  TParaFields s;
  if (A.Align == B.Align) s += Align;
  if (A.LeftIndent == B.LeftIndent) s += LeftIndent;
  if (A.RightIndent == B.RightIndent) s += RightIndent;
  if (A.FirstIndent == B.FirstIndent) s += FirstIndent;
  if (A.SpaceBefore == B.SpaceBefore) s += SpaceBefore;
  if (A.SpaceAfter == B.SpaceAfter) s += SpaceAfter;
  if (A.LineRule == B.LineRule && A.LineSpacing == B.LineSpacing) s += LineSpacing;
  if (A.Numbering == B.Numbering) s += Numbering;
  if (A.NumberingStart == B.NumberingStart) s += NumberingStart;
  if (A.NumberingStyle == B.NumberingStyle) s += NumberingStyle;
  if (A.NumberingTab == B.NumberingTab) s += NumberingTab;
  if (A.PageBreakBefore == B.PageBreakBefore) s += PageBreakBefore;
  if (A.Tabs == B.Tabs) s += Tabs;
  return s;
}

void CopyParagraphProperties(TParagraph& To, const TParagraph& From) { To.Para = From.Para; }

// Characters [A, B) of a paragraph as a paragraph of their own (its end
// mark and alignment as P's).
TParagraph Slice(const TParagraph& P, Integer A, Integer B) {
  TParagraph out;
  out.EndFormat = P.EndFormat;
  CopyParagraphProperties(out, P);
  if (A >= B) return out;
  out.Text = P.Text.substr(static_cast<std::size_t>(A), static_cast<std::size_t>(B - A));
  Integer at = 0;
  for (const TRun& r : P.Runs) {
    const Integer s = std::max(at, A), e = std::min(at + r.Length, B);
    if (s < e) out.Runs.push_back(TRun{e - s, r.Format});
    at += r.Length;
  }
  for (const TAnchor& a : P.Anchors)
    if (a.Pos >= A && a.Pos < B) {
      out.Anchors.push_back(a);
      out.Anchors.back().Pos -= A;
    }
  return out;
}

// Appends Q's text to P (P keeps its end mark and alignment).
void Append(TParagraph& P, TParagraph&& Q) {
  const Integer shift = static_cast<Integer>(P.Text.size());
  P.Text += Q.Text;
  for (const TRun& r : Q.Runs) {
    if (!P.Runs.empty() && P.Runs.back().Format == r.Format) P.Runs.back().Length += r.Length;
    else P.Runs.push_back(r);
  }
  for (TAnchor& a : Q.Anchors) {
    a.Pos += shift;
    P.Anchors.push_back(std::move(a));
  }
}

// Plain text for a paragraph: tab kept, other control characters and the
// anchor character dropped.
String Cleaned(StringView S) {
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    if (c == u'\t' || (c >= 0x20 && c != kAnchorChar)) out += c;
    else if (c == kAnchorChar) out += Char(0xFFFD);
  }
  return out;
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------------

Integer DrawnSize(const TCharFormat& F) {
  return F.Script == TScript::Normal ? F.Size : std::max(kMinFontTwips, F.Size * 2 / 3);
}

// Superscript rises by a third of the size and subscript drops by a fifth, added to Offset: at 240
// twips, 80 up or 48 down.
Integer RaisedBy(const TCharFormat& F) {
  switch (F.Script) {
    case TScript::Super: return F.Offset + F.Size / 3;
    case TScript::Sub: return F.Offset - F.Size / 5;
    default: return F.Offset;
  }
}

// The height is negative so that GDI matches the character height, and it is at least one pixel.
// The face name is cut to LF_FACESIZE - 1 characters.
LOGFONTW LogFontOf(const TCharFormat& F, Integer Pixels) {
  LOGFONTW lf;
  lf.lfHeight = -std::max<Integer>(1, Pixels);
  lf.lfWeight = F.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = F.Italic ? 1 : 0;
  lf.lfUnderline = F.Underline ? 1 : 0;
  lf.lfStrikeOut = F.StrikeOut ? 1 : 0;
  lf.lfCharSet = F.CharSet;
  const std::size_t n = std::min<std::size_t>(F.Face.size(), LF_FACESIZE - 1);
  std::copy_n(F.Face.begin(), n, lf.lfFaceName);
  return lf;
}

// Whole surrogate pairs are stepped over; a lone high or low half becomes U+FFFD.
void MendSurrogates(String& S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (IsSurrogatePairAt(S, i)) ++i;
    else if (IsSurrogate(S[i])) S[i] = 0xFFFD;
  }
}

// Leaves each pool with one entry, the document's defaults and a default paragraph format at index
// 0, so that index 0 exists in both.
void TDocumentAccess::Reset(TDocument& D) {
  D.paras_.clear();
  D.read_.clear();
  D.formats_.assign(1, D.defaults_);
  D.paraFormats_.assign(1, TParaFormat());
  D.fonts_.clear();
  D.colors_.clear();
}

// ---- TDocument --------------------------------------------------------------------------

TDocument::TDocument(const TCharFormat& Defaults) : defaults_(Clamped(Defaults)) { Clear(); }

// Only an empty document without anchors takes the new defaults at once, through its end mark.
// Otherwise existing text keeps its formats, and the defaults apply from the next Clear.
void TDocument::SetDefaultFormat(const TCharFormat& F) {
  defaults_ = Clamped(F);
  if (Length() == 0 && paras_[0]->Anchors.empty()) {
    paras_[0]->EndFormat = AddFormat(defaults_);
    Changed(0, 1, 1);
  }
}

// Leaves one empty paragraph, because the index and the position methods expect at least one.
void TDocument::Clear() {
  TDocumentAccess::Reset(*this);
  paras_.clear();
  paras_.push_back(TParagraphBox(TParagraph()));
  Reindex();
  Changed();
}

void TDocument::SetPlainText(StringView Text) {
  Clear();
  Replace(0, 0, Text);
}

// Each format is kept once and referred to by index. The pool only grows between resets, so an
// index stays valid.
Integer TDocument::AddFormat(const TCharFormat& F) {
  // Formats are few; the last ones added are the likeliest.
  for (std::size_t i = formats_.size(); i-- > 0;)
    if (formats_[i] == F) return static_cast<Integer>(i);
  formats_.push_back(F);
  return static_cast<Integer>(formats_.size() - 1);
}

Integer TDocument::AddParaFormat(const TParaFormat& F) {
  for (std::size_t i = paraFormats_.size(); i-- > 0;)
    if (paraFormats_[i] == F) return static_cast<Integer>(i);
  paraFormats_.push_back(F);
  return static_cast<Integer>(paraFormats_.size() - 1);
}

namespace {
// Versions come from one counter shared by all documents.
std::atomic<Integer> g_versions{0};
}  // namespace

// Each change takes a new version from the shared counter, so versions never repeat across
// documents. A negative First empties the journal, and ChangesSince then fails for every older
// version. Without KeepJournal, the oldest entry goes once kJournalSize entries are held.
void TDocument::Changed(Integer First, Integer Removed, Integer Added) {
  const Integer before = version_;
  version_ = ++g_versions;
  if (First < 0) {
    journal_.clear();
    return;
  }
  if (!keepJournal_ && journal_.size() >= kJournalSize) journal_.erase(journal_.begin());
  journal_.push_back(TParaChange{before, First, Removed, Added});
}

// Turning it off trims the journal to the newest kJournalSize entries.
void TDocument::KeepJournal(bool Keep) {
  keepJournal_ = Keep;
  if (!Keep && journal_.size() > kJournalSize)
    journal_.erase(journal_.begin(), journal_.end() - static_cast<std::ptrdiff_t>(kJournalSize));
}

// Folds a slice of the journal into the indices of the paragraphs that now need work, shifting
// earlier indices past each change in count. The change {2, 1 removed, 1 added} gives {2}. Then
// {0, 1 removed, 3 added} adds 0, 1 and 2 and moves the old 2 to 2 + 2 = 4, giving {0, 1, 2, 4}.
// Structural is told of each change that alters the count.
std::vector<Integer> ChangedParagraphs(const std::vector<TDocument::TParaChange>& Changes,
                                       const std::function<void(const TDocument::TParaChange&)>& Structural) {
  std::vector<Integer> dirty;
  for (const TDocument::TParaChange& c : Changes) {
    const Integer delta = c.Added - c.Removed;
    if (delta == 0) {
      // The same paragraphs, changed: noted, numbered as they are.
      for (Integer p = c.First; p < c.First + c.Added; ++p) dirty.push_back(p);
      continue;
    }
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    // Those before the change stay, those it replaced go for the ones it
    // added, those after it move.
    const auto from = std::lower_bound(dirty.begin(), dirty.end(), c.First);
    const auto past = std::lower_bound(from, dirty.end(), c.First + c.Removed);
    std::vector<Integer> tail(past, dirty.end());
    dirty.erase(from, dirty.end());
    for (Integer p = c.First; p < c.First + c.Added; ++p) dirty.push_back(p);
    for (Integer p : tail) dirty.push_back(p + delta);
    if (Structural) Structural(c);
  }
  std::sort(dirty.begin(), dirty.end());
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  return dirty;
}

// Succeeds with an empty list when nothing changed. Otherwise it finds the newest entry that
// starts at Version and returns that entry and all after it. It returns false once those entries
// were trimmed or cleared.
bool TDocument::ChangesSince(Integer Version, std::vector<TParaChange>& Out) const {
  Out.clear();
  if (Version == version_) return true;
  // Each entry starts from the version the one before it left.
  for (std::size_t i = journal_.size(); i-- > 0;)
    if (journal_[i].Before == Version) {
      Out.assign(journal_.begin() + static_cast<std::ptrdiff_t>(i), journal_.end());
      return true;
    }
  return false;
}

// ---- The paragraph-start index ----------------------------------------------------------

namespace {
// The text plus its break. The last paragraph counts one too, which Length takes off.
Integer SizeOf(const TParagraph& P) { return static_cast<Integer>(P.Text.size()) + 1; }
}  // namespace

// Rebuilds the start index from every paragraph. Splice keeps it current with Resized, Erase and
// Insert instead.
void TDocument::Reindex() {
  std::vector<Integer> sizes(paras_.size());
  for (std::size_t i = 0; i < paras_.size(); ++i) sizes[i] = SizeOf(*paras_[i]);
  starts_.Assign(sizes);
}

void TDocument::Resized(Integer Para, Integer Delta) { starts_.Add(static_cast<std::size_t>(Para), Delta); }

// Paragraphs "ab" and "c" have sizes 3 and 2, so there are 5 - 1 = 4 positions: a, b, the break,
// c.
Integer TDocument::Length() const { return starts_.Total() - 1; }

Integer TDocument::ParagraphStart(Integer I) const {
  return starts_.Sum(static_cast<std::size_t>(std::clamp<Integer>(I, 0, ParagraphCount() - 1)));
}

// With "ab" and "c", position 2 (the break) is in paragraph 0 and position 3 is in paragraph 1.
// Length, which is 4, is also in paragraph 1.
Integer TDocument::ParagraphOf(Integer Pos) const {
  // The number of paragraphs that end (their break included) at or before
  // Pos: the index of the one holding it.
  const std::size_t at = starts_.CountWithin(std::clamp(Pos, 0, Length()));
  return static_cast<Integer>(std::min(at, paras_.size() - 1));
}

// ---- Text --------------------------------------------------------------------------------

String TDocument::ParagraphPlainText(Integer I) const {
  const String& t = Paragraph(I).Text;
  String out;
  out.reserve(t.size());
  for (Char c : t) {
    if (c == kLineBreakChar) out += u"\r\n";
    else if (c != kAnchorChar) out += c;
  }
  return out;
}

String TDocument::PlainText() const {
  String out;
  for (Integer i = 0; i < ParagraphCount(); ++i) {
    if (i > 0) out += u"\r\n";
    out += ParagraphPlainText(i);
  }
  return out;
}

Char TDocument::CharAt(Integer Pos) const {
  // Gives 0 outside the text; a paragraph break reads as a carriage return.
  if (Pos < 0 || Pos >= Length()) return 0;
  const Integer p = ParagraphOf(Pos);
  const String& t = Paragraph(p).Text;
  const auto off = static_cast<std::size_t>(Pos - ParagraphStart(p));
  return off < t.size() ? t[off] : Char(u'\r');
}

// A word is a run of characters above space within one paragraph. A position just after a word
// takes that word: in "ab cd", position 2 gives [0, 2). When Pos touches no word, the range is
// empty at Pos.
std::pair<Integer, Integer> TDocument::WordRange(Integer Pos) const {
  Pos = std::clamp(Pos, 0, Length());
  const Integer p = ParagraphOf(Pos);
  const String& t = Paragraph(p).Text;
  const Integer start = ParagraphStart(p);
  const auto in = [&](Integer i) { return i >= 0 && i < static_cast<Integer>(t.size()) && t[static_cast<std::size_t>(i)] > u' '; };
  Integer a = Pos - start, b = a;
  if (!in(a) && !in(a - 1)) return {Pos, Pos};
  while (in(a - 1)) --a;
  while (in(b)) ++b;
  return {start + a, start + b};
}

// ---- Character formats -------------------------------------------------------------------

const TCharFormat& TDocument::FormatOfChar(Integer Pos) const {
  const Integer p = ParagraphOf(Pos);
  const TParagraph& para = Paragraph(p);
  Integer off = Pos - ParagraphStart(p);
  // A break, or anything past the runs, reads as the end mark's format.
  if (off < 0 || off >= static_cast<Integer>(para.Text.size())) return Format(para.EndFormat);
  for (const TRun& r : para.Runs) {
    if (off < r.Length) return Format(r.Format);
    off -= r.Length;
  }
  return Format(para.EndFormat);
}

// The format that typing at Pos gets: the character before it in the same paragraph; else the
// first character; else, in an empty paragraph, the end mark.
TCharFormat TDocument::FormatAt(Integer Pos) const {
  Pos = std::clamp(Pos, 0, Length());
  const Integer p = ParagraphOf(Pos);
  const TParagraph& para = Paragraph(p);
  const Integer off = Pos - ParagraphStart(p);
  if (off > 0) return FormatOfChar(Pos - 1);
  return para.Text.empty() ? Format(para.EndFormat) : FormatOfChar(Pos);
}

namespace {

// Calls Each(format index) for every run and break of [From, To) of a
// document (a break: its paragraph's end mark).
template <class F>
void EachFormatIn(const TDocument& D, Integer From, Integer To, F Each) {
  // Needs From < To. A format may be reported more than once. The last paragraph's end mark is
  // never reported, because it lies at Length, outside any range.
  const Integer p0 = D.ParagraphOf(From), p1 = D.ParagraphOf(To - 1);
  for (Integer p = p0; p <= p1; ++p) {
    const TParagraph& para = D.Paragraph(p);
    const Integer start = D.ParagraphStart(p);
    Integer at = start;
    for (const TRun& r : para.Runs) {
      if (at < To && at + r.Length > From) Each(r.Format);
      at += r.Length;
    }
    const Integer brk = start + static_cast<Integer>(para.Text.size());
    if (p + 1 < D.ParagraphCount() && brk >= From && brk < To) Each(para.EndFormat);
  }
}

}  // namespace

// Same starts full and loses each field in which any format met differs from the first
// character's. An empty range reports the typing format with every field. A bold run followed by a
// plain one drops Bold.
TCharFormat TDocument::RangeFormat(Integer From, Integer To, TFormatFields& Same) const {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  Same = kAllFormatFields;
  if (From >= To) return FormatAt(From);
  const TCharFormat first = FormatOfChar(From);
  // Compare each distinct format met once.
  std::vector<char> seen(formats_.size(), 0);
  EachFormatIn(*this, From, To, [&](Integer f) {
    if (seen[static_cast<std::size_t>(f)]) return;
    seen[static_cast<std::size_t>(f)] = 1;
    Same *= Agreeing(first, Format(f));
  });
  return first;
}

// True when any character or break in the range is protected. An empty range asks whether typing
// there would be protected.
bool TDocument::IsProtected(Integer From, Integer To) const {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  if (From == To) return FormatAt(From).Protected;
  bool hit = false;
  EachFormatIn(*this, From, To, [&](Integer f) { hit = hit || Format(f).Protected; });
  return hit;
}

// Splits only strictly inside a run, so an At on a boundary, at 0 or past the end changes nothing.
// Runs [5] split at 2 become [2, 3].
void TDocument::SplitRunAt(TParagraph& P, Integer At) {
  Integer at = 0;
  for (std::size_t i = 0; i < P.Runs.size(); ++i) {
    const TRun r = P.Runs[i];
    if (At > at && At < at + r.Length) {
      P.Runs[i].Length = At - at;
      P.Runs.insert(P.Runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, TRun{at + r.Length - At, r.Format});
      return;
    }
    at += r.Length;
  }
}

// Drops empty runs and merges neighbours of one format, which the splits in ApplyFormat leave
// behind.
void TDocument::Normalise(TParagraph& P) {
  std::vector<TRun> runs;
  runs.reserve(P.Runs.size());
  for (const TRun& r : P.Runs) {
    if (r.Length <= 0) continue;
    if (!runs.empty() && runs.back().Format == r.Format) runs.back().Length += r.Length;
    else runs.push_back(r);
  }
  P.Runs = std::move(runs);
}

void TDocument::ApplyFormat(Integer From, Integer To, const TCharFormat& F, TFormatFields Fields) {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  if (From == To) {
    // An empty paragraph shows its end mark's format: that is what changes.
    const Integer p = ParagraphOf(From);
    TParagraph& para = *paras_[static_cast<std::size_t>(p)];
    // In a paragraph with text, an empty range changes nothing.
    if (!para.Text.empty()) return;
    para.EndFormat = AddFormat(MergeFormat(Format(para.EndFormat), F, Fields));
    Changed(p, 1, 1);
    return;
  }
  // Each old format is merged once and reused for all its runs. The table grows if a larger index
  // comes up.
  std::vector<Integer> remap(formats_.size(), -1);
  auto changed = [&](Integer idx) {
    const auto i = static_cast<std::size_t>(idx);
    if (i >= remap.size()) remap.resize(i + 1, -1);
    if (remap[i] < 0) remap[i] = AddFormat(MergeFormat(formats_[i], F, Fields));
    return remap[i];
  };
  const Integer p0 = ParagraphOf(From), p1 = ParagraphOf(To);
  for (Integer p = p0; p <= p1; ++p) {
    TParagraph& para = *paras_[static_cast<std::size_t>(p)];
    const Integer start = ParagraphStart(p);
    const Integer len = static_cast<Integer>(para.Text.size());
    const Integer a = std::clamp(From - start, 0, len), b = std::clamp(To - start, 0, len);
    if (a < b) {
      // After both splits the range starts and ends on run boundaries, so each run is either
      // wholly in or wholly out.
      SplitRunAt(para, a);
      SplitRunAt(para, b);
      Integer at = 0;
      for (TRun& r : para.Runs) {
        if (at >= a && at + r.Length <= b) r.Format = changed(r.Format);
        at += r.Length;
      }
      Normalise(para);
    }
    // Its break, or the last paragraph's end mark when the range runs to
    // the end.
    const Integer brk = start + len;
    // Formatting "abc" from 0 to 3, the whole of a one-paragraph document, also changes its end
    // mark, so typing at the end gets the new format.
    if ((brk >= From && brk < To) || (p == ParagraphCount() - 1 && To == n)) para.EndFormat = changed(para.EndFormat);
  }
  // Reported as paragraphs replaced in place, their count unchanged.
  Changed(p0, p1 - p0 + 1, p1 - p0 + 1);
}

// ---- Paragraph formats -------------------------------------------------------------------

namespace {
// The paragraphs a range touches: those holding From and To - 1 (an empty
// range: the one holding From).
std::pair<Integer, Integer> ParagraphsOf(const TDocument& D, Integer From, Integer To) {
  const Integer n = D.Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  // To - 1 keeps a range that ends just after a break from taking the next paragraph: with "ab"
  // and "c", 0 to 3 touches only paragraph 0.
  return {D.ParagraphOf(From), D.ParagraphOf(std::max(From, To - 1))};
}
}  // namespace

// Pooled formats are unique, so a paragraph that shares its predecessor's index is skipped. Every
// other format narrows Same by its agreement with the first.
TParaFormat TDocument::RangeParaFormat(Integer From, Integer To, TParaFields& Same) const {
  const auto [p0, p1] = ParagraphsOf(*this, From, To);
  const TParaFormat& first = ParagraphFormat(p0);
  Same = kAllParaFields;
  Integer last = Paragraph(p0).Para;
  for (Integer p = p0 + 1; p <= p1; ++p) {
    const Integer f = Paragraph(p).Para;
    if (f == last) continue;
    last = f;
    Same *= AgreeingPara(first, ParaFormat(f));
  }
  return first;
}

// Change runs once per distinct format in the range, and its result is clamped and pooled. Every
// paragraph holding that format takes the same new index.
void TDocument::ChangeParaFormat(Integer From, Integer To,
                                 const std::function<TParaFormat(const TParaFormat&)>& Change) {
  const auto [p0, p1] = ParagraphsOf(*this, From, To);
  std::vector<Integer> remap(paraFormats_.size(), -1);
  for (Integer p = p0; p <= p1; ++p) {
    Integer& f = paras_[static_cast<std::size_t>(p)]->Para;
    const auto i = static_cast<std::size_t>(f);
    if (i >= remap.size()) remap.resize(i + 1, -1);
    if (remap[i] < 0) remap[i] = AddParaFormat(ClampedParaFormat(Change(paraFormats_[i])));
    f = remap[i];
  }
  Changed(p0, p1 - p0 + 1, p1 - p0 + 1);
}

void TDocument::ApplyParaFormat(Integer From, Integer To, const TParaFormat& F, TParaFields Fields) {
  ChangeParaFormat(From, To, [&](const TParaFormat& Base) { return MergeParaFormat(Base, F, Fields); });
}

// Only the kind and the start must match; the style, indents and other fields do not break a
// sequence.
bool ContinuesNumbering(const TParaFormat& A, const TParaFormat& B) {
  return A.Numbering == B.Numbering && A.NumberingStart == B.NumberingStart;
}

// Counts the paragraphs just before this one that continue its numbering. For numbered paragraphs
// 3, 4 and 5, paragraph 5 gets ordinal 2, so with a start of 1 it reads 3. Bullets and unnumbered
// paragraphs give 0.
Integer TDocument::NumberOf(Integer Para) const {
  const TParaFormat& f = ParagraphFormat(Para);
  if (f.Numbering == TNumbering::None || f.Numbering == TNumbering::Bullet) return 0;
  Integer k = Para;
  while (k > 0 && ContinuesNumbering(ParagraphFormat(k - 1), f)) --k;
  return Para - k;
}

String TDocument::Marker(Integer Para) const { return MarkerText(ParagraphFormat(Para), NumberOf(Para)); }

// ---- Replacing ---------------------------------------------------------------------------

void TDocument::Splice(Integer P1, Integer P2, std::vector<TParagraph>&& Made) {
  // Replaces paragraphs P1 to P2, inclusive, with Made and records one journal entry. Removing 3
  // and making 1 overwrites one and erases two; removing 1 and making 3 overwrites one and inserts
  // two.
  const auto first = static_cast<std::size_t>(P1);
  const std::size_t removed = static_cast<std::size_t>(P2 - P1) + 1;
  // The paragraphs both sides have in common are replaced in place; the
  // rest are added or taken out (pointers move), the index following.
  const std::size_t kept = std::min(removed, Made.size());
  for (std::size_t i = 0; i < kept; ++i) {
    // Computed before the move, while both sizes are still known.
    const Integer delta = SizeOf(Made[i]) - SizeOf(*paras_[first + i]);
    *paras_[first + i] = std::move(Made[i]);
    Resized(static_cast<Integer>(first + i), delta);
  }
  if (removed > kept) {
    paras_.erase(first + kept, removed - kept);
    starts_.Erase(first + kept, removed - kept);
  } else if (Made.size() > kept) {
    std::vector<TParagraphBox> added;
    added.reserve(Made.size() - kept);
    for (std::size_t i = kept; i < Made.size(); ++i) added.emplace_back(std::move(Made[i]));
    paras_.insert(first + kept, added.data(), added.size());
    starts_.Insert(first + kept, added.size());
    // The inserted index entries are then given their paragraphs' full sizes.
    for (std::size_t i = first + kept; i < first + Made.size(); ++i)
      Resized(static_cast<Integer>(i), SizeOf(*paras_[i]));
  }
  Changed(P1, static_cast<Integer>(removed), static_cast<Integer>(Made.size()));
}

// Builds the paragraphs the range leaves and splices them over the ones it touched. In "abc" and
// "de", replacing 1 to 5 (through d) with "X" keeps "a", adds "X" and the tail "e". The result is
// one paragraph "aXe" with the second paragraph's end mark and format.
void TDocument::Replace(Integer From, Integer To, StringView Text) {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  const Integer p1 = ParagraphOf(From), p2 = ParagraphOf(To);
  // Text put over text takes the format of what it replaces (its first
  // character), so a bold word replaced stays bold whatever stands before
  // it; an insertion, or a range starting at a break, what typing there gets.
  const bool overText = From < To && From - ParagraphStart(p1) < static_cast<Integer>(Paragraph(p1).Text.size());
  const Integer fmt = AddFormat(overText ? FormatOfChar(From) : FormatAt(From));
  const Integer off1 = From - ParagraphStart(p1), off2 = To - ParagraphStart(p2);
  const TParagraph& last = *paras_[static_cast<std::size_t>(p2)];
  // The paragraph the range leaves: the first one's head and the last
  // one's tail, with the last one's end mark and format.
  TParagraph merged = Slice(*paras_[static_cast<std::size_t>(p1)], 0, off1);
  merged.EndFormat = last.EndFormat;
  // Kept for the first paragraph's page break, which is restored below.
  const Integer firstPara = paras_[static_cast<std::size_t>(p1)]->Para;
  CopyParagraphProperties(merged, last);
  TParagraph tail = Slice(last, off2, static_cast<Integer>(last.Text.size()));

  // The new text, split at its line breaks.
  std::vector<String> pieces(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  std::vector<TParagraph> made;
  made.reserve(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TParagraph piece;
    // Cleaned first and then mended, so the stored text holds neither control characters nor
    // broken surrogate pairs.
    piece.Text = Cleaned(pieces[i]);
    MendSurrogates(piece.Text);
    if (!piece.Text.empty()) piece.Runs.push_back(TRun{static_cast<Integer>(piece.Text.size()), fmt});
    // The first piece joins the head. With no break it also takes the tail; otherwise it ends with
    // the inserted text's format.
    if (i == 0) {
      Append(merged, std::move(piece));
      if (pieces.size() == 1) Append(merged, std::move(tail));
      else merged.EndFormat = fmt;
      made.push_back(std::move(merged));
      continue;
    }
    // The last piece ends with the original last paragraph's end mark and takes the tail. Pieces
    // in between end in the inserted format.
    if (i + 1 == pieces.size()) {
      piece.EndFormat = last.EndFormat;
      Append(piece, std::move(tail));
    } else {
      piece.EndFormat = fmt;
    }
    made.push_back(std::move(piece));
  }
  // The split paragraphs keep the format of the one they came from; a page
  // break before it stays with the first, where the paragraph starts.
  const TParaFormat& base = ParaFormat(last.Para);
  Integer later = last.Para;
  if (base.PageBreakBefore) {
    TParaFormat f = base;
    f.PageBreakBefore = false;
    later = AddParaFormat(f);
  }
  for (std::size_t i = 0; i < made.size(); ++i) made[i].Para = i == 0 ? last.Para : later;
  if (ParaFormat(firstPara).PageBreakBefore != ParaFormat(made[0].Para).PageBreakBefore) {
    TParaFormat f = ParaFormat(made[0].Para);
    f.PageBreakBefore = ParaFormat(firstPara).PageBreakBefore;
    made[0].Para = AddParaFormat(f);
  }
  Splice(p1, p2, std::move(made));
}

void TDocument::InsertObject(Integer From, Integer To, TAnchor A) {
  // The object first takes the place of one ordinary character, so Replace handles the range,
  // formats and index. The character is then swapped for the anchor, and the anchor is filed in
  // position order. The journal gets two entries.
  Replace(From, To, String(1, Char(u' ')));
  // After Replace the document holds at least that one character, so Length() - 1 is a valid
  // position.
  From = std::clamp(From, 0, Length() - 1);
  const Integer p = ParagraphOf(From);
  TParagraph& para = *paras_[static_cast<std::size_t>(p)];
  const Integer off = From - ParagraphStart(p);
  para.Text[static_cast<std::size_t>(off)] = kAnchorChar;
  A.Pos = off;
  auto at = std::lower_bound(para.Anchors.begin(), para.Anchors.end(), off,
                             [](const TAnchor& x, Integer v) { return x.Pos < v; });
  para.Anchors.insert(at, std::move(A));
  Changed(p, 1, 1);
}

// Both pools are copied whole, so the slices keep their format indices. Each paragraph touched
// gives its part of the range, with its end mark and paragraph format.
TDocument TDocument::Copy(Integer From, Integer To) const {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  TDocument out(defaults_);
  out.formats_ = formats_;
  out.paraFormats_ = paraFormats_;
  out.fonts_ = fonts_;
  out.colors_ = colors_;
  // Drops the empty paragraph the constructor made.
  out.paras_.clear();
  const Integer p1 = ParagraphOf(From), p2 = ParagraphOf(To);
  for (Integer p = p1; p <= p2; ++p) {
    const TParagraph& para = Paragraph(p);
    const Integer start = ParagraphStart(p);
    const Integer a = p == p1 ? From - start : 0;
    const Integer b = p == p2 ? To - start : static_cast<Integer>(para.Text.size());
    out.paras_.push_back(TParagraphBox(Slice(para, a, b)));
  }
  out.Reindex();
  out.Changed();
  return out;
}

// The fragment's paragraphs replace the range: the first is joined to the text before it and the
// last to the text after. Inserting two paragraphs into "abcd" at 2 gives "ab" plus the first,
// ending with its own end mark, then the second plus "cd", with the end mark and format of the
// paragraph it joins.
void TDocument::Insert(Integer From, Integer To, const TDocument& Fragment) {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  // The fragment's formats in this document's pools.
  std::vector<Integer> fmts(static_cast<std::size_t>(Fragment.FormatCount()), -1);
  std::vector<Integer> paraFmts(static_cast<std::size_t>(Fragment.ParaFormatCount()), -1);
  auto fmt = [&](Integer f) {
    Integer& m = fmts[static_cast<std::size_t>(f)];
    if (m < 0) m = AddFormat(Clamped(Fragment.Format(f)));
    return m;
  };
  auto paraFmt = [&](Integer f) {
    Integer& m = paraFmts[static_cast<std::size_t>(f)];
    if (m < 0) m = AddParaFormat(ClampedParaFormat(Fragment.ParaFormat(f)));
    return m;
  };
  auto adopt = [&](const TParagraph& Q) {
    TParagraph out = Q;
    for (TRun& r : out.Runs) r.Format = fmt(r.Format);
    out.EndFormat = fmt(Q.EndFormat);
    out.Para = paraFmt(Q.Para);
    return out;
  };
  const Integer p1 = ParagraphOf(From), p2 = ParagraphOf(To);
  const Integer off1 = From - ParagraphStart(p1), off2 = To - ParagraphStart(p2);
  const TParagraph& first = *paras_[static_cast<std::size_t>(p1)];
  const TParagraph& last = *paras_[static_cast<std::size_t>(p2)];
  TParagraph head = Slice(first, 0, off1);
  TParagraph tail = Slice(last, off2, static_cast<Integer>(last.Text.size()));
  const Integer count = Fragment.ParagraphCount();
  std::vector<TParagraph> made;
  made.reserve(static_cast<std::size_t>(count));
  // A paragraph format with the page break before it set to Page.
  auto withPage = [&](Integer F, bool Page) {
    if (ParaFormat(F).PageBreakBefore == Page) return F;
    TParaFormat f = ParaFormat(F);
    f.PageBreakBefore = Page;
    return AddParaFormat(f);
  };
  for (Integer i = 0; i < count; ++i) {
    TParagraph q = adopt(Fragment.Paragraph(i));
    const Integer own = q.Para;
    if (i == 0) {
      // The first joins the text before the range; a paragraph that
      // started before the fragment keeps its own page break.
      const Integer end = q.EndFormat;
      TParagraph h = head;
      Append(h, std::move(q));
      h.EndFormat = end;
      // When off1 is 0, the first fragment paragraph starts its own paragraph and keeps its format
      // whole.
      h.Para = off1 > 0 ? withPage(own, ParaFormat(first.Para).PageBreakBefore) : own;
      q = std::move(h);
    }
    if (i + 1 == count) {
      // The last joins the text after the range and takes the format and
      // end mark of the paragraph it joins (a fragment of one paragraph
      // is its text only); where it starts a paragraph, that paragraph's
      // page break is the fragment's.
      const bool page = ParaFormat(count == 1 ? first.Para : own).PageBreakBefore;
      q.EndFormat = last.EndFormat;
      q.Para = withPage(last.Para, page);
      Append(q, TParagraph(tail));
    }
    made.push_back(std::move(q));
  }
  Splice(p1, p2, std::move(made));
}

}  // namespace gdi::rich
