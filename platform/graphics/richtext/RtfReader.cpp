// The tolerant RTF reader: groups with their state, the font and colour
// tables, character and paragraph formatting, Unicode and code-page text,
// skipped destinations, pictures and objects kept as anchors, tables
// flattened. Nothing in the input makes it fail (see RichText.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "platform/core/CodePages.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/richtext/RichInternal.h"
#include "platform/graphics/richtext/RtfTokens.h"

namespace gdi::rich {
namespace {

constexpr Cardinal kSymbolCodePage = 42;  // bytes as U+F0xx, for symbol fonts
constexpr Integer kMaxUc = 16;

// The code page of a Windows character set (0: none known).
Cardinal CodePageOfCharSet(Integer CharSet, Cardinal Document) {
  static constexpr std::array<std::pair<Integer, Cardinal>, 20> kTable{{
      {0, 1252},   {1, CP_ACP}, {2, kSymbolCodePage}, {77, 10000}, {128, 932},  {129, 949},      {130, 1361},
      {134, 936},  {136, 950},  {161, 1253},          {162, 1254}, {163, 1258}, {177, 1255},     {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},           {238, 1250}, {254, 437},  {255, CP_OEMCP},
  }};
  for (const auto& [cs, cp] : kTable)
    if (cs == CharSet) return cp;
  return Document;
}

// Where characters go: the text, the tables, a numbering group's text
// before or after the number, or nowhere (the list tables' words are read,
// their text is not).
enum class TDest : Byte { Text, FontTable, ColorTable, Numbering, NumberBefore, NumberAfter, ListTable, ListOverride };

// The kinds of characters \loch, \hich and \dbch name: what follows is
// low-ANSI, high-ANSI or double-byte text, and the associated words (\ab,
// \af, \afs ...) after them give that kind's own properties. \rtlch names
// right-to-left text, whose associated properties no text here takes.
enum class TCharKind : Byte { None, Low, High, Double, RightToLeft };
constexpr std::size_t kKinds = 3;  // Low, High and Double have properties

// Properties one kind of characters has of its own: those in Fields (the
// face, TFormatField::Face, as a font number). Small, as every group
// carries three.
struct TKindFormat {
  TFormatFields Fields;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false, AutoColor = true;
  COLORREF Color = 0;
  Integer Size = 0, Offset = 0, Font = -1;
  // A format and its font number with these properties.
  void ApplyTo(TCharFormat& F, Integer& FontNumber) const {
    if (Fields.Contains(TFormatField::Face)) FontNumber = Font;
    if (Fields.Contains(TFormatField::Size)) F.Size = Size;
    if (Fields.Contains(TFormatField::Bold)) F.Bold = Bold;
    if (Fields.Contains(TFormatField::Italic)) F.Italic = Italic;
    if (Fields.Contains(TFormatField::Underline)) F.Underline = Underline;
    if (Fields.Contains(TFormatField::StrikeOut)) F.StrikeOut = StrikeOut;
    if (Fields.Contains(TFormatField::Color)) {
      F.AutoColor = AutoColor;
      F.Color = Color;
    }
    if (Fields.Contains(TFormatField::Offset)) F.Offset = Offset;
  }
};

// The flag Field (Bold, Italic, Underline or StrikeOut) of a format or a
// kind's properties.
template <class TFormatOrKind>
bool& FlagOf(TFormatOrKind& F, TFormatField Field) {
  switch (Field) {
    case TFormatField::Bold: return F.Bold;
    case TFormatField::Italic: return F.Italic;
    case TFormatField::Underline: return F.Underline;
    default: return F.StrikeOut;
  }
}

// Characters of a double-byte script (CJK, kana, hangul, full-width forms,
// surrogates): whatever kind a run names, they are double-byte text.
bool IsDoubleByteChar(Char C) {
  static constexpr std::pair<Char, Char> kRanges[] = {
      {0x1100, 0x11FF}, {0x2E80, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xDFFF},
      {0xF900, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFF00, 0xFFEF},
  };
  if (C < 0x1100) return false;
  for (const auto& [from, to] : kRanges)
    if (C >= from && C <= to) return true;
  return false;
}

struct TGroup {
  TCharFormat Fmt;  // its face and character set come from Font
  Integer Font = -1;
  TCharKind Kind = TCharKind::None;       // the kind named last
  bool KindFormats = false;               // a kind has properties of its own
  std::array<TKindFormat, kKinds> Kinds;  // Low, High, Double
  Integer Uc = 1;
  TParaFormat Para;
  Integer Sl = 0;       // \slN, read with \slmult when the paragraph ends
  bool SlMult = false;  // \slmult1: Sl is 240ths of a line
  Integer List = 0;     // \lsN: the list whose first level numbers the paragraph
  TDest Dest = TDest::Text;
  std::size_t Start = 0;  // where its '{' is
};

// A list of the list table: its id and its first level's kind and start.
struct TList {
  Integer Id = 0;
  Integer Levels = 0;  // \listlevel groups read
  TNumbering Kind = TNumbering::Arabic;
  Integer Start = 1;
};
struct TListOverride {
  Integer Id = 0;  // \listid
  Integer Number = 0;  // \lsN
};

// The character of a byte in the Symbol font's encoding (0: none, the
// byte then stays a private-use character, U+F000 plus the byte).
Char SymbolChar(unsigned char B) {
  static constexpr Char kSymbols[0x100 - 0x20] = {
      // 0x20
      0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
      0x2212, 0x002E, 0x002F,
      // 0x30
      0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C,
      0x003D, 0x003E, 0x003F,
      // 0x40
      0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
      0x039C, 0x039D, 0x039F,
      // 0x50
      0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234,
      0x005D, 0x22A5, 0x005F,
      // 0x60
      0x0000, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
      0x03BC, 0x03BD, 0x03BF,
      // 0x70
      0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C,
      0x007D, 0x223C, 0x0000,
      // 0x80, 0x90: none
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // 0xA0
      0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
      0x2191, 0x2192, 0x2193,
      // 0xB0
      0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
      0x23D0, 0x23AF, 0x21B5,
      // 0xC0
      0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
      0x2286, 0x2208, 0x2209,
      // 0xD0
      0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0,
      0x21D1, 0x21D2, 0x21D3,
      // 0xE0
      0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
      0x23A8, 0x23A9, 0x23AA,
      // 0xF0
      0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB,
      0x23AC, 0x23AD, 0x0000,
  };
  return B < 0x20 ? Char(0) : kSymbols[B - 0x20];
}

// The numbering kind of a list level's \levelnfcN.
TNumbering KindOfLevel(Integer Nfc) {
  static constexpr std::pair<Integer, TNumbering> kTable[] = {
      {0, TNumbering::Arabic},      {1, TNumbering::UpperRoman}, {2, TNumbering::LowerRoman},
      {3, TNumbering::UpperLetter}, {4, TNumbering::LowerLetter}, {23, TNumbering::Bullet},
      {255, TNumbering::None},
  };
  for (const auto& [nfc, kind] : kTable)
    if (nfc == Nfc) return kind;
  return TNumbering::Arabic;
}

template <class Input>
class TReader;
template <class Input>
struct TWordRow {
  std::string_view Name;
  void (TReader<Input>::*Handler)(const TWord&);
  bool Destination;  // may follow \*
};

// The format text takes without a document (the plain-text mode).
const TCharFormat kNoDefaults;

// Input: std::string_view (bytes; those above 0x7F outside control words
// are text of a code page) or StringView (UTF-16 text).
//
// Into a document, or without one (Doc nullptr) in the plain-text mode:
// only the text is kept, as PlainText() gives it, with paragraph and line
// breaks as CR LF. No format is made; the font table is read for its code
// pages only; pictures and objects are passed over without their bytes
// being kept (an object is still read far enough to know whether it would
// have been one). Which groups are read word by word and which are skipped
// whole never depends on the mode: a skipped group steps over the words in
// it, and a table or numbering group may hold words that change how the
// text after it reads (a font table, \ansicpg, \deff), so the plain-text
// mode reads colour and list tables and numbering groups as a document
// does, keeping nothing of them.
template <class Input>
class TReader {
  static constexpr bool kBytes = std::is_same_v<Input, std::string_view>;

 public:
  TReader(TDocument* Doc, Input In) : doc_(Doc), defaults_(Doc ? Doc->DefaultFormat() : kNoDefaults), in_(In) {
    TGroup base;
    base.Fmt = defaults_;
    groups_.reserve(8);
    groups_.push_back(base);
    // Rich text is mostly words: its plain text a fraction of it.
    if (!doc_) text_.resize(In.size() / 3 + 16);
  }

  // The text the plain-text mode read (after Run).
  String TakePlainText() { return std::move(text_); }

  void Run() {
    if (doc_) TDocumentAccess::Reset(*doc_);
    // Blanks before the first group are not text (rich text is recognised
    // after them).
    while (pos_ < in_.size() && (At(pos_) == u' ' || At(pos_) == u'\t' || At(pos_) == u'\r' || At(pos_) == u'\n'))
      ++pos_;
    while (pos_ < in_.size() && !done_) {
      const Char c = At(pos_);
      if (c == u'{') {
        Flush();
        skip_ = 0;
        Open();
        ++pos_;
      } else if (c == u'}') {
        Flush();
        skip_ = 0;
        starred_ = false;
        ++pos_;
        Close();
      } else if (c == u'\\') {
        ControlWord();
      } else if (!doc_ && IsPlainRunChar(c) && skip_ == 0 && pending_.empty() && Top().Dest == TDest::Text) {
        PlainRun();
      } else {
        ++pos_;
        if (c != u'\r' && c != u'\n') TextUnit(c);
      }
    }
    Finish();
  }

  // ---- Handlers (the table below lists them) ----
  void AnsiCodePage(const TWord& W) {
    if (W.Param > 0) docCodePage_ = static_cast<Cardinal>(W.Param);
  }
  void DefaultFont(const TWord& W) {
    deff_ = W.Param;
    dirty_ = true;
  }
  void UnicodeSkip(const TWord& W) { Top().Uc = std::clamp(W.Param, 0, kMaxUc); }
  // \uN, the word of every character beyond ASCII, read at once when it
  // is one (a letter u, a number of at most five digits, its delimiter):
  // false, nothing read, for any other word.
  bool UnicodeWord() {
    std::size_t i = pos_ + 1;
    const std::size_t n = in_.size();
    const bool negative = i < n && At(i) == u'-';
    if (negative) ++i;
    Integer v = 0, digits = 0;
    for (Char d; i < n && digits <= 5 && IsDigit(d = At(i)); ++i, ++digits) v = v * 10 + (d - u'0');
    if (digits == 0 || digits > 5 || (i < n && IsLetter(At(i)))) return false;
    if (i < n && At(i) == u' ') ++i;
    pos_ = i;
    Flush();
    UnicodeOf(negative ? -v : v);
    return true;
  }
  void Unicode(const TWord& W) { UnicodeOf(W.Param); }
  void UnicodeOf(Integer Param) {
    const Integer v = Param < 0 ? Param + 65536 : Param;
    CharOut(v >= 0 && v <= 0xFFFF ? static_cast<Char>(v) : Char(0xFFFD));
    skip_ = Top().Uc;
    // The fallback characters that follow as plain text are stepped over
    // here rather than one by one through the main loop (nothing is
    // waiting to be decoded: the word flushed it).
    while (skip_ > 0 && pos_ < in_.size()) {
      const Char c = At(pos_);
      if (c == u'\\' || c == u'{' || c == u'}' || c == u'\r' || c == u'\n') break;
      ++pos_;
      --skip_;
    }
  }
  void FontTable(const TWord&) { Top().Dest = TDest::FontTable; }
  void ColorTable(const TWord&) {
    Top().Dest = TDest::ColorTable;
    red_ = green_ = blue_ = -1;
  }
  void Skip(const TWord&) { SkipGroup(); }
  void Transparent(const TWord&) {}
  void Anchor(const TWord& W) {
    if (flat_ > 0 || groups_.size() < 2 || Top().Dest != TDest::Text) {
      SkipGroup();
      return;
    }
    // From the control word on (what came before it in the group was read
    // as text already): a group that never closes is a cut-off picture and
    // would, written back, swallow the text after it.
    bool closed = false;
    const std::size_t end = GroupEnd(in_, pos_, &closed);
    if (!closed) {
      pos_ = end;
      EndSkipped();
      return;
    }
    if (!doc_ && W.Name() == "pict") {
      // A picture is always kept: its place is all the plain text needs.
      pos_ = end;
      EndSkipped();
      Emit(kAnchorChar);
      return;
    }
    std::string bytes = "{";
    bytes.reserve(end - wordStart_ + 1);
    if constexpr (kBytes) {
      bytes.append(in_.data() + wordStart_, end - wordStart_);
    } else {
      for (std::size_t i = wordStart_; i < end; ++i) {
        const Char c = in_[i];
        if (c <= 0xFF) bytes += static_cast<char>(c);
        else bytes += StringToUtf8(StringView(&in_[i], 1));
      }
    }
    pos_ = end;
    EndSkipped();
    TAnchor a = ParseAnchor(std::move(bytes));
    // An object without data is nothing the program could show or keep.
    if (a.Info.IsObject && !a.Info.HasData) return;
    Emit(kAnchorChar);
    if (!doc_) return;
    a.Pos = textLen_ - 1;
    cur_.Anchors.push_back(std::move(a));
  }

  void Plain(const TWord&) {
    TGroup& g = Top();
    g.Fmt = defaults_;
    g.Font = -1;
    g.Kind = TCharKind::None;
    g.KindFormats = false;
    g.Kinds = {};
    dirty_ = true;
  }
  void Bold(const TWord& W) { SetFlag<false>(TFormatField::Bold, W); }
  void Italic(const TWord& W) { SetFlag<false>(TFormatField::Italic, W); }
  void Underline(const TWord& W) { SetFlag<false>(TFormatField::Underline, W); }
  void NoUnderline(const TWord&) { NoUnderlineOf<false>(); }
  void StrikeOut(const TWord& W) { SetFlag<false>(TFormatField::StrikeOut, W); }
  void Protect(const TWord& W) {
    Top().Fmt.Protected = !W.HasParam || W.Param != 0;
    dirty_ = true;
  }
  // ---- The kinds of characters and their own properties ----
  void LowAnsi(const TWord&) { SetKind(TCharKind::Low); }
  void HighAnsi(const TWord&) { SetKind(TCharKind::High); }
  void DoubleByte(const TWord&) { SetKind(TCharKind::Double); }
  void RightToLeft(const TWord&) { SetKind(TCharKind::RightToLeft); }
  void LeftToRight(const TWord&) { SetKind(TCharKind::None); }
  void AssociatedBold(const TWord& W) { SetFlag<true>(TFormatField::Bold, W); }
  void AssociatedItalic(const TWord& W) { SetFlag<true>(TFormatField::Italic, W); }
  void AssociatedUnderline(const TWord& W) { SetFlag<true>(TFormatField::Underline, W); }
  void AssociatedNoUnderline(const TWord&) { NoUnderlineOf<true>(); }
  void AssociatedStrikeOut(const TWord& W) { SetFlag<true>(TFormatField::StrikeOut, W); }
  void AssociatedFont(const TWord& W) { SetFont<true>(W.Param); }
  void AssociatedSize(const TWord& W) { SetSize<true>(W); }
  void AssociatedColor(const TWord& W) { SetColor<true>(W); }
  void AssociatedUp(const TWord& W) { SetOffset<true>(W.HasParam ? W.Param : 6); }
  void AssociatedDown(const TWord& W) { SetOffset<true>(-(W.HasParam ? static_cast<Int64>(W.Param) : 6)); }
  void Font(const TWord& W) {
    if (Top().Dest == TDest::FontTable) {
      CommitFont();
      fontOpen_ = true;
      fontNumber_ = W.Param;
      fontCharSet_ = -1;
      fontCodePage_ = 0;
      fontPitch_ = DEFAULT_PITCH;
      fontName_.clear();
      return;
    }
    SetFont<false>(W.Param);
  }
  void FontCharSet(const TWord& W) {
    if (Top().Dest == TDest::FontTable && fontOpen_) fontCharSet_ = W.Param;
  }
  void FontPitch(const TWord& W) {
    if (Top().Dest == TDest::FontTable && fontOpen_) fontPitch_ = static_cast<Byte>(std::clamp(W.Param, 0, 2));
  }
  void FontCodePage(const TWord& W) {
    if (Top().Dest == TDest::FontTable && fontOpen_ && W.Param > 0) fontCodePage_ = static_cast<Cardinal>(W.Param);
  }
  void FontSize(const TWord& W) { SetSize<false>(W); }
  void ForeColor(const TWord& W) { SetColor<false>(W); }
  void BackColor(const TWord& W) {
    TCharFormat& f = Top().Fmt;
    const TColorEntry* e = W.Param == 0 ? nullptr : ColorAt(W.Param);
    f.AutoBackColor = !e || e->Auto;
    f.BackColor = e ? e->Color : 0;
    dirty_ = true;
  }
  void Super(const TWord&) { SetScript(TScript::Super); }
  void Sub(const TWord&) { SetScript(TScript::Sub); }
  void NoSuperSub(const TWord&) { SetScript(TScript::Normal); }
  void Up(const TWord& W) { SetOffset<false>(W.HasParam ? W.Param : 6); }
  void Down(const TWord& W) { SetOffset<false>(-(W.HasParam ? static_cast<Int64>(W.Param) : 6)); }

  void ParagraphDefaults(const TWord&) {
    TGroup& g = Top();
    g.Para = TParaFormat();
    g.Sl = 0;
    g.SlMult = false;
    g.List = 0;
  }
  void LeftIndent(const TWord& W) { Top().Para.LeftIndent = Indent(W); }
  void RightIndent(const TWord& W) { Top().Para.RightIndent = Indent(W); }
  void FirstIndent(const TWord& W) { Top().Para.FirstIndent = Indent(W); }
  void AlignLeft(const TWord&) { Top().Para.Align = TParaAlign::Left; }
  void AlignCenter(const TWord&) { Top().Para.Align = TParaAlign::Center; }
  void AlignRight(const TWord&) { Top().Para.Align = TParaAlign::Right; }
  void AlignJustify(const TWord&) { Top().Para.Align = TParaAlign::Justify; }
  void SpaceBefore(const TWord& W) { Top().Para.SpaceBefore = std::clamp(W.Param, 0, kMaxSpacing); }
  void SpaceAfter(const TWord& W) { Top().Para.SpaceAfter = std::clamp(W.Param, 0, kMaxSpacing); }
  void LineSpacing(const TWord& W) { Top().Sl = std::clamp(W.Param, -kMaxSpacing, kMaxSpacing); }
  void LineMultiple(const TWord& W) { Top().SlMult = !W.HasParam || W.Param != 0; }
  void TabStop(const TWord& W) {
    // Kept within reason while reading; the format keeps the first 32.
    std::vector<Integer>& t = Top().Para.Tabs;
    if (t.size() < static_cast<std::size_t>(4 * kMaxTabs)) t.push_back(W.Param);
  }
  void PageBreakBefore(const TWord& W) { Top().Para.PageBreakBefore = !W.HasParam || W.Param != 0; }
  void Par(const TWord&) {
    if (Top().Dest != TDest::Text) return;
    pendingTab_ = false;
    EndParagraph();
  }
  // A page break ends the paragraph; the next one starts a page.
  void Page(const TWord& W) {
    if (Top().Dest != TDest::Text) return;
    Par(W);
    pagePending_ = true;
  }

  // ---- Bullets and numbers: a \pn group sets the numbering of the
  // paragraph whose group holds it ----
  void NumberingGroup(const TWord&) {
    if (flat_ > 0 || groups_.size() < 3 || Top().Dest != TDest::Text) {
      SkipGroup();
      return;
    }
    Top().Dest = TDest::Numbering;
    pnKind_ = TNumbering::None;
    pnBullet_ = pnContinue_ = false;
    pnStart_ = 1;
    pnIndent_ = 0;
    pnBefore_.clear();
    pnAfter_.clear();
  }
  bool InNumbering() const { return groups_.back().Dest == TDest::Numbering; }
  void NumberBullet(const TWord&) {
    if (InNumbering()) pnBullet_ = true, pnContinue_ = false;
  }
  void NumberBody(const TWord&) {
    if (InNumbering()) pnBullet_ = pnContinue_ = false;
  }
  void NumberContinue(const TWord&) {
    if (InNumbering()) pnContinue_ = true, pnBullet_ = false;
  }
  void NumberKind(TNumbering K) {
    if (InNumbering()) pnKind_ = K;
  }
  void Decimal(const TWord&) { NumberKind(TNumbering::Arabic); }
  void LowerLetter(const TWord&) { NumberKind(TNumbering::LowerLetter); }
  void UpperLetter(const TWord&) { NumberKind(TNumbering::UpperLetter); }
  void LowerRoman(const TWord&) { NumberKind(TNumbering::LowerRoman); }
  void UpperRoman(const TWord&) { NumberKind(TNumbering::UpperRoman); }
  void CharSequence(const TWord&) { NumberKind(TNumbering::CharSequence); }
  void NumberStart(const TWord& W) {
    if (InNumbering()) pnStart_ = W.Param;
  }
  void NumberIndent(const TWord& W) {
    if (InNumbering()) pnIndent_ = W.Param;
  }
  void TextBefore(const TWord&) { NumberText(TDest::NumberBefore); }
  void TextAfter(const TWord&) { NumberText(TDest::NumberAfter); }
  void NumberText(TDest D) {
    if (flat_ == 0 && groups_.size() >= 2 && groups_[groups_.size() - 2].Dest == TDest::Numbering) Top().Dest = D;
    else SkipGroup();
  }
  // The \pn group closes: its numbering goes to the paragraph's group.
  void CommitNumbering() {
    TParaFormat& f = groups_[groups_.size() - 2].Para;
    f.Numbering = pnBullet_ ? TNumbering::Bullet : pnKind_ == TNumbering::None ? TNumbering::Arabic : pnKind_;
    f.NumberingStart = pnStart_;
    f.NumberingTab = pnIndent_;
    f.NumberingStyle = kNumberPeriod;
    if (pnContinue_) f.NumberingStyle = kNumberNone;
    else if (f.Numbering == TNumbering::Bullet) f.NumberingStyle = kNumberPeriod;
    else if (pnBefore_ == u"(" && pnAfter_ == u")") f.NumberingStyle = kNumberParens;
    else if (pnAfter_ == u")") f.NumberingStyle = kNumberParen;
    else if (pnAfter_.empty()) f.NumberingStyle = kNumberPlain;
  }

  // ---- Lists: the first level of each list, for paragraphs naming a
  // list (\lsN) without a \pn group ----
  // (Beyond the nesting limit a table would take over the group read flat.)
  void ListTable(const TWord& W) { Table(W, TDest::ListTable); }
  void ListOverrideTable(const TWord& W) { Table(W, TDest::ListOverride); }
  void Table(const TWord&, TDest D) {
    if (flat_ > 0 || groups_.size() < 2) SkipGroup();
    else Top().Dest = D;
  }
  void List(const TWord&) {
    if (Top().Dest == TDest::ListTable && lists_.size() < kMaxLists) lists_.emplace_back();
  }
  TList* FirstLevel() {
    if (Top().Dest != TDest::ListTable || lists_.empty() || lists_.back().Levels != 1) return nullptr;
    return &lists_.back();
  }
  void ListLevel(const TWord&) {
    if (Top().Dest == TDest::ListTable && !lists_.empty()) ++lists_.back().Levels;
  }
  void LevelKind(const TWord& W) {
    if (TList* l = FirstLevel()) l->Kind = KindOfLevel(W.Param);
  }
  void LevelStart(const TWord& W) {
    if (TList* l = FirstLevel()) l->Start = W.Param;
  }
  void ListId(const TWord& W) {
    if (Top().Dest == TDest::ListTable && !lists_.empty()) lists_.back().Id = W.Param;
    else if (Top().Dest == TDest::ListOverride && !overrides_.empty()) overrides_.back().Id = W.Param;
  }
  void ListOverride(const TWord&) {
    if (Top().Dest == TDest::ListOverride && overrides_.size() < kMaxLists) overrides_.emplace_back();
  }
  void ListNumber(const TWord& W) {
    if (Top().Dest == TDest::ListOverride && !overrides_.empty()) overrides_.back().Number = W.Param;
    else if (Top().Dest == TDest::Text) Top().List = W.Param;
  }
  // The list a paragraph's \lsN names, or nullptr.
  const TList* ListOf(Integer Number) const {
    for (const TListOverride& o : overrides_)
      if (o.Number == Number)
        for (const TList& l : lists_)
          if (l.Id == o.Id) return &l;
    return nullptr;
  }
  void Line(const TWord&) {
    if (Top().Dest == TDest::Text) Emit(kLineBreakChar);
  }
  void Tab(const TWord&) {
    if (Top().Dest == TDest::Text) Emit(u'\t');
  }
  void Cell(const TWord&) {
    if (Top().Dest == TDest::Text) pendingTab_ = true;
  }

  void Red(const TWord& W) { red_ = std::clamp(W.Param, 0, 255); }
  void Green(const TWord& W) { green_ = std::clamp(W.Param, 0, 255); }
  void Blue(const TWord& W) { blue_ = std::clamp(W.Param, 0, 255); }

  void Bin(const TWord& W) {
    if (W.Param > 0) pos_ += std::min<std::size_t>(static_cast<std::size_t>(W.Param), in_.size() - pos_);
  }

  void LeftQuote(const TWord&) { CharOut(0x2018); }
  void RightQuote(const TWord&) { CharOut(0x2019); }
  void LeftDoubleQuote(const TWord&) { CharOut(0x201C); }
  void RightDoubleQuote(const TWord&) { CharOut(0x201D); }
  void EmDash(const TWord&) { CharOut(0x2014); }
  void EnDash(const TWord&) { CharOut(0x2013); }
  void Bullet(const TWord&) { CharOut(0x2022); }
  void EmSpace(const TWord&) { CharOut(0x2003); }
  void EnSpace(const TWord&) { CharOut(0x2002); }

 private:
  TGroup& Top() { return groups_.back(); }
  Char At(std::size_t I) const { return UnitAt(in_, I); }
  static Integer Indent(const TWord& W) { return std::clamp(W.Param, -kMaxIndent, kMaxIndent); }

  // ---- Groups ----
  void Open() {
    starred_ = false;
    if (flat_ > 0 || static_cast<Integer>(groups_.size()) > kMaxRtfDepth) {
      ++flat_;
      return;
    }
    TGroup g = Top();
    g.Start = pos_;
    groups_.push_back(g);
  }
  void Close() {
    if (flat_ > 0) {
      --flat_;
      return;
    }
    if (groups_.size() < 2) return;  // a brace that closes nothing
    if (Top().Dest == TDest::FontTable) CommitFont();
    if (Top().Dest == TDest::Numbering) CommitNumbering();
    if (groups_.size() == 2) {
      // The document's group closes: its last paragraph (often without a
      // \par) keeps the properties in force inside it.
      if (doc_) {
        closingPara_ = Top();
        closingFormat_ = CurrentFormat(Top().Kind);
      }
      closed_ = true;
    }
    Pop();
  }
  // The group just skipped to its end: no table entry is committed.
  void EndSkipped() {
    if (flat_ > 0) --flat_;
    else if (groups_.size() >= 2) Pop();
  }
  void Pop() {
    groups_.pop_back();
    dirty_ = true;
    if (groups_.size() == 1) done_ = true;  // the outermost group closed
  }
  void SkipGroup() {
    pos_ = GroupEnd(in_, pos_);
    EndSkipped();
  }

  // ---- Tokens ----
  void ControlWord() {
    if (!starred_) wordStart_ = pos_;  // \* belongs to the word after it
    ++pos_;
    if (pos_ >= in_.size()) return;
    const Char c = At(pos_);
    if (c == u'u' && !starred_ && skip_ == 0 && UnicodeWord()) return;
    if (IsLetter(c)) {
      TWord w;
      pos_ = ParseWord(in_, pos_, w);
      if (skip_ > 0) {
        --skip_;
        if (w.Name() == "bin") Bin(w);
        return;
      }
      Flush();
      Dispatch(w);
      return;
    }
    // \* marks only the control word right after it: anything else between
    // ends it (else a picture's bytes would take in text read before it).
    if (c != u'*') starred_ = false;
    if (c == u'\'') {
      ++pos_;
      Integer value = 0, digits = 0;
      while (digits < 2 && pos_ < in_.size() && HexValue(At(pos_)) >= 0) {
        value = value * 16 + HexValue(At(pos_++));
        ++digits;
      }
      if (skip_ > 0) {
        --skip_;
        return;
      }
      if (digits > 0) pending_ += static_cast<char>(value);
      return;
    }
    ++pos_;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    Flush();
    switch (c) {
      case u'\\':
      case u'{':
      case u'}': CharOut(c); break;
      case u'~': CharOut(0x00A0); break;
      case u'_': CharOut(0x2011); break;
      case u'*': starred_ = true; break;
      case u'\r':
      case u'\n': Par(TWord{}); break;
      case u'\t': Tab(TWord{}); break;
      default: break;  // \- (optional hyphen), \:, \| and the rest
    }
  }

  void Dispatch(const TWord& W);

  void TextUnit(Char c) {
    if (kBytes && c >= 0x80) {
      starred_ = false;
      if (skip_ > 0) --skip_;
      else pending_ += static_cast<char>(c);
      return;
    }
    Flush();
    starred_ = false;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (c == u'\t') Tab(TWord{});
    else if (c >= 0x20) CharOut(c);
  }

  // Decodes the bytes gathered so far.
  void Flush() {
    if (!pending_.empty()) FlushPending();
  }
  void FlushPending() {
    const Cardinal cp = CurrentCodePage();
    String text;
    if (cp == kSymbolCodePage) {
      for (char b : pending_) {
        const Char c = SymbolChar(static_cast<unsigned char>(b));
        text += c ? c : static_cast<Char>(0xF000 + static_cast<unsigned char>(b));
      }
    } else {
      text = DecodeCodePage(pending_, cp);
    }
    pending_.clear();
    for (Char c : text) CharOut(c);
  }

  Cardinal CurrentCodePage() {
    if (Top().Dest == TDest::FontTable) {
      if (fontCodePage_) return fontCodePage_;
      return fontCharSet_ >= 0 ? CodePageOfCharSet(fontCharSet_, docCodePage_) : docCodePage_;
    }
    // Bytes of a kind with a font of its own are in that font's code page.
    const TGroup& g = Top();
    const TKindFormat* own = KindFormat(g, g.Kind);
    const TFontEntry* f = FontOf(own && own->Fields.Contains(TFormatField::Face) ? own->Font : g.Font);
    return f ? f->CodePage : docCodePage_;
  }

  // A character of the current destination.
  [[gnu::always_inline]] void CharOut(Char c) {
    switch (Top().Dest) {
      case TDest::Text:
        if (c < 0x20 && c != u'\t' && c != kLineBreakChar) return;
        Emit(c == kAnchorChar ? Char(0xFFFD) : c);
        return;
      case TDest::FontTable:
        if (c == u';') CommitFont();
        else if (fontOpen_ && c >= 0x20 && doc_) fontName_ += c;
        return;
      case TDest::ColorTable:
        if (c == u';') CommitColor();
        return;
      case TDest::NumberBefore:
        if (pnBefore_.size() < 8) pnBefore_ += c;
        return;
      case TDest::NumberAfter:
        if (pnAfter_.size() < 8) pnAfter_ += c;
        return;
      default: return;
    }
  }

  // ---- Text ----
  // A character that is text as it stands, with nothing to decode, skip or
  // replace.
  static bool IsPlainRunChar(Char c) {
    static constexpr auto kAscii = [] {
      std::array<bool, 0x80> a{};
      for (std::size_t i = 0x20; i < 0x80; ++i) a[i] = i != '\\' && i != '{' && i != '}';
      return a;
    }();
    if (c < 0x80) return kAscii[c];
    if constexpr (kBytes) return false;
    return !IsSurrogate(c) && c < kAnchorChar;
  }
  // The plain-text mode's text as it stands: as many such characters as
  // follow, stored at once.
  void PlainRun() {
    starred_ = false;
    if (pendingTab_) {
      pendingTab_ = false;
      PutPlain(u'\t');
    }
    std::size_t end = pos_ + 1;
    while (end < in_.size() && IsPlainRunChar(At(end))) ++end;
    const std::size_t n = end - pos_;
    while (static_cast<std::size_t>(textLen_) + n + 2 > text_.size()) GrowText();
    Char* o = text_.data() + textLen_;
    if constexpr (kBytes) {
      for (std::size_t i = pos_; i < end; ++i) *o++ = At(i);
    } else {
      std::copy(in_.data() + pos_, in_.data() + end, o);
    }
    textLen_ += static_cast<Integer>(n);
    pos_ = end;
  }
  [[gnu::always_inline]] void Emit(Char c) {
    if (pendingTab_) {
      pendingTab_ = false;
      Put(u'\t');
    }
    Put(c);
  }
  // The paragraph's text gathers in a buffer kept from one paragraph to the
  // next, its runs as they end: a character costs a store, not a string
  // append and a look at the last run.
  [[gnu::always_inline]] void Put(Char c) {
    if (!doc_) {
      PutPlain(c);
      return;
    }
    const Integer f = FormatOfChar(c);
    if (f != runFormat_) {
      EndRun();
      runFormat_ = f;
    }
    if (static_cast<std::size_t>(textLen_) == text_.size()) [[unlikely]]
      GrowText();
    text_[static_cast<std::size_t>(textLen_++)] = c;
    surrogates_ = surrogates_ || IsSurrogate(c);
  }
  [[gnu::noinline]] void GrowText() { text_.resize(std::max<std::size_t>(256, text_.size() * 2)); }
  // The plain-text mode: text_ holds all the text read (textLen_ units of
  // it), line breaks as CR LF, each paragraph followed by CR LF. An anchor
  // keeps its mark until the end, as a document's text does: surrogates on
  // either side of it are not a pair.
  void PutPlain(Char c) {
    anchors_ = anchors_ || c == kAnchorChar;
    if (static_cast<std::size_t>(textLen_) + 2 > text_.size()) [[unlikely]]
      GrowText();
    if (c == kLineBreakChar) {
      text_[static_cast<std::size_t>(textLen_++)] = u'\r';
      c = u'\n';
    }
    text_[static_cast<std::size_t>(textLen_++)] = c;
    surrogates_ = surrogates_ || IsSurrogate(c);
  }
  void EndRun() {
    if (textLen_ > runStart_) cur_.Runs.push_back(TRun{textLen_ - runStart_, runFormat_});
    runStart_ = textLen_;
  }
  // The format of a character: the group's, or where kinds of characters
  // have properties of their own, its kind's.
  [[gnu::always_inline]] Integer FormatOfChar(Char c) {
    const TGroup& g = Top();
    if (!g.KindFormats) [[likely]] {
      if (!dirty_ && (madeKinds_ & 1u)) [[likely]]
        return format_[0];
      return CurrentFormat(TCharKind::None);
    }
    return CurrentFormat(IsDoubleByteChar(c) ? TCharKind::Double : g.Kind);
  }
  // The format of text of kind K (None and RightToLeft: the group's).
  Integer CurrentFormat(TCharKind K) {
    auto k = static_cast<std::size_t>(K);
    if (k > kKinds || !Top().KindFormats) k = 0;
    if (dirty_) [[unlikely]] {
      dirty_ = false;
      madeKinds_ = 0;
    }
    if (!(madeKinds_ & (1u << k))) [[unlikely]]
      MakeFormat(k);
    return format_[k];
  }
  [[gnu::noinline]] void MakeFormat(std::size_t K) {
    madeKinds_ |= 1u << K;
    const TGroup& g = Top();
    TCharFormat fmt = g.Fmt;
    Integer font = g.Font;
    if (K > 0) g.Kinds[K - 1].ApplyTo(fmt, font);
    // A document switches among a few formats again and again: each is
    // made and looked up in the document once.
    const TFontEntry* e = FontOf(font);
    const Integer slot = e ? static_cast<Integer>(e - fonts_.data()) : -1;
    for (const TMadeFormat& m : made_)
      if (m.FontSlot == slot && m.Fmt == fmt) {
        format_[K] = m.Format;
        return;
      }
    TCharFormat f = fmt;
    if (e) {
      f.Face = e->Name;
      f.CharSet = static_cast<Byte>(e->CharSet);
      f.Pitch = e->Pitch;
    }
    format_[K] = TDocumentAccess::AddFormat(*doc_, f);
    TMadeFormat m{std::move(fmt), slot, format_[K]};
    if (made_.size() < kMadeFormats) made_.push_back(std::move(m));
    else made_[madeNext_++ % kMadeFormats] = std::move(m);
  }
  void EndParagraph() {
    if (!doc_) {
      PutPlain(kLineBreakChar);
      paraStart_ = textLen_;
      ++paraCount_;
      return;
    }
    cur_.EndFormat = closed_ ? closingFormat_ : CurrentFormat(Top().Kind);
    cur_.Para = ParagraphFormat(closed_ ? closingPara_ : Top());
    EndRun();
    cur_.Text.assign(text_.data(), static_cast<std::size_t>(textLen_));
    paras_.push_back(std::move(cur_));
    cur_ = TParagraph{};
    textLen_ = runStart_ = 0;
    runFormat_ = -1;
  }
  // The paragraph format of a group's properties, in the document.
  Integer ParagraphFormat(const TGroup& G) {
    TParaFormat f = G.Para;
    f.PageBreakBefore = f.PageBreakBefore || pagePending_;
    pagePending_ = false;
    if (G.SlMult) {
      f.LineRule = G.Sl > 0 ? TLineRule::Multiple : TLineRule::Single;
      f.LineSpacing = (G.Sl + 6) / 12;  // 240ths of a line as twentieths
    } else {
      f.LineRule = G.Sl > 0 ? TLineRule::AtLeast : G.Sl < 0 ? TLineRule::Exactly : TLineRule::Single;
      f.LineSpacing = G.Sl < 0 ? -G.Sl : G.Sl;
    }
    if (f.Numbering == TNumbering::None && G.List > 0)
      if (const TList* l = ListOf(G.List)) {
        f.Numbering = l->Kind;
        f.NumberingStart = l->Start;
      }
    f = ClampedParaFormat(std::move(f));
    if (lastPara_ >= 0 && f == doc_->ParaFormat(lastPara_)) return lastPara_;
    lastPara_ = TDocumentAccess::AddParaFormat(*doc_, f);
    return lastPara_;
  }
  void Finish() {
    Flush();
    if (!doc_) {
      if (paraCount_ == 0 || textLen_ > paraStart_) EndParagraph();
      text_.resize(static_cast<std::size_t>(textLen_ - 2));  // without the last break
      if (surrogates_) MendSurrogates(text_);
      if (anchors_) std::erase(text_, kAnchorChar);
      return;
    }
    // A last \par with nothing after it ends the document.
    if (paras_.empty() || textLen_ > 0 || !cur_.Anchors.empty()) {
      pendingTab_ = false;
      EndParagraph();
    }
    if (surrogates_)
      for (TParagraph& p : paras_) MendSurrogates(p.Text);
    TDocumentAccess::Paragraphs(*doc_) = std::move(paras_);
    TDocumentAccess::Fonts(*doc_) = std::move(fonts_);
    TDocumentAccess::Colors(*doc_) = std::move(colors_);
    TDocumentAccess::Changed(*doc_);
  }

  // ---- Formats ----
  // A character property: a plain word (kAssociated false) sets the
  // group's, and with a kind named also that kind's own (so "\dbch\f2"
  // names the double-byte text's font, as "\dbch\af2" does); an
  // associated word sets only the kind's, and nothing without a kind.
  // Change takes a format (TCharFormat or TKindFormat) and its font number.
  template <bool kAssociated, class TChange>
  void SetProperty(TFormatField Field, TChange Change) {
    TGroup& g = Top();
    if constexpr (!kAssociated) Change(g.Fmt, g.Font);
    if (TKindFormat* own = KindFormat(g, g.Kind)) {
      Change(*own, own->Font);
      own->Fields.Include(Field);
      g.KindFormats = true;
    } else if constexpr (kAssociated) {
      return;
    }
    dirty_ = true;
  }
  template <bool kAssociated>
  void SetFlag(TFormatField Field, const TWord& W) {
    const bool on = !W.HasParam || W.Param != 0;
    SetProperty<kAssociated>(Field, [&](auto& f, Integer&) { FlagOf(f, Field) = on; });
  }
  template <bool kAssociated>
  void NoUnderlineOf() {
    SetProperty<kAssociated>(TFormatField::Underline, [](auto& f, Integer&) { f.Underline = false; });
  }
  template <bool kAssociated>
  void SetSize(const TWord& W) {
    const Int64 halfPoints = W.HasParam ? W.Param : 24;
    const auto size = static_cast<Integer>(std::clamp<Int64>(halfPoints * 10, kMinFontTwips, kMaxFontTwips));
    SetProperty<kAssociated>(TFormatField::Size, [&](auto& f, Integer&) { f.Size = size; });
  }
  template <bool kAssociated>
  void SetColor(const TWord& W) {
    const TColorEntry* e = ColorAt(W.Param);
    const bool autoColor = e ? e->Auto : defaults_.AutoColor;
    const COLORREF color = e ? e->Color : defaults_.Color;
    SetProperty<kAssociated>(TFormatField::Color, [&](auto& f, Integer&) {
      f.AutoColor = autoColor;
      f.Color = color;
    });
  }
  template <bool kAssociated>
  void SetOffset(Int64 HalfPoints) {
    const auto offset = static_cast<Integer>(std::clamp<Int64>(HalfPoints * 10, -kMaxOffset, kMaxOffset));
    SetProperty<kAssociated>(TFormatField::Offset, [&](auto& f, Integer&) { f.Offset = offset; });
  }
  template <bool kAssociated>
  void SetFont(Integer Number) {
    SetProperty<kAssociated>(TFormatField::Face, [&](auto&, Integer& font) { font = Number; });
  }
  // The properties of kind K of a group (nullptr: K has none).
  template <class TGroupRef>
  static auto* KindFormat(TGroupRef& G, TCharKind K) {
    const auto k = static_cast<std::size_t>(K);
    return k >= 1 && k <= kKinds ? &G.Kinds[k - 1] : nullptr;
  }
  void SetKind(TCharKind K) {
    Top().Kind = K;
    dirty_ = true;
  }
  void SetScript(TScript S) {
    Top().Fmt.Script = S;
    dirty_ = true;
  }

  // ---- Tables ----
  const TFontEntry* FontOf(Integer Number) {
    auto it = fontIndex_.find(Number);
    if (it == fontIndex_.end()) it = fontIndex_.find(deff_);
    return it == fontIndex_.end() ? nullptr : &fonts_[it->second];
  }
  void CommitFont() {
    if (!fontOpen_) return;
    Flush();
    fontOpen_ = false;
    TFontEntry e;
    e.Number = fontNumber_;
    while (!fontName_.empty() && fontName_.back() == u' ') fontName_.pop_back();
    e.Name = std::move(fontName_);
    e.CharSet = static_cast<Byte>(fontCharSet_ >= 0 && fontCharSet_ <= 255 ? fontCharSet_ : DEFAULT_CHARSET);
    e.Pitch = fontPitch_;
    e.CodePage = fontCodePage_       ? fontCodePage_
                 : fontCharSet_ >= 0 ? CodePageOfCharSet(fontCharSet_, docCodePage_)
                                     : docCodePage_;
    fontName_.clear();
    made_.clear();  // they name fonts by their place in the table
    auto it = fontIndex_.find(e.Number);
    if (it != fontIndex_.end()) {
      fonts_[it->second] = std::move(e);
    } else {
      fontIndex_[e.Number] = fonts_.size();
      fonts_.push_back(std::move(e));
    }
    dirty_ = true;
  }
  void CommitColor() {
    TColorEntry e;
    e.Auto = red_ < 0 && green_ < 0 && blue_ < 0;
    e.Color = RGB(static_cast<Byte>(std::max(red_, 0)), static_cast<Byte>(std::max(green_, 0)),
                  static_cast<Byte>(std::max(blue_, 0)));
    colors_.push_back(e);
    red_ = green_ = blue_ = -1;
  }
  const TColorEntry* ColorAt(Integer Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= colors_.size()) return nullptr;
    return &colors_[static_cast<std::size_t>(Index)];
  }

  TDocument* doc_;  // nullptr: the plain-text mode
  const TCharFormat& defaults_;
  // The plain-text mode: where the paragraph being read starts in text_,
  // the paragraphs ended and whether an anchor's mark is in text_.
  Integer paraStart_ = 0, paraCount_ = 0;
  bool anchors_ = false;
  Input in_;
  std::size_t pos_ = 0;
  bool done_ = false;
  std::vector<TGroup> groups_;  // [0]: outside every group
  Integer flat_ = 0;            // groups opened beyond the depth limit
  bool starred_ = false;
  std::size_t wordStart_ = 0;  // the backslash of the control word read last
  Integer skip_ = 0;     // fallback characters of \uN still to skip
  std::string pending_;  // \'hh bytes not decoded yet
  Cardinal docCodePage_ = CP_ACP;
  Integer deff_ = -1;
  std::vector<TParagraph> paras_;
  TParagraph cur_;  // its text and last run are in text_ until it ends
  String text_;     // the paragraph's text: textLen_ units of it
  Integer textLen_ = 0;
  Integer runStart_ = 0, runFormat_ = -1;  // the run being read
  bool surrogates_ = false;                // one was read: pairs are checked at the end
  bool pendingTab_ = false;  // a table cell ended: a tab before what comes next
  bool closed_ = false;      // the document's group closed: what it held
  bool pagePending_ = false;  // a \page: the next paragraph starts a page
  Integer lastPara_ = -1;     // the paragraph format made last
  // The \pn group being read.
  TNumbering pnKind_ = TNumbering::None;
  bool pnBullet_ = false, pnContinue_ = false;
  Integer pnStart_ = 1, pnIndent_ = 0;
  String pnBefore_, pnAfter_;
  // The list tables.
  static constexpr std::size_t kMaxLists = 1024;
  std::vector<TList> lists_;
  std::vector<TListOverride> overrides_;
  TGroup closingPara_;  // its paragraph properties
  Integer closingFormat_ = 0;
  // The formats of the group's text (0) and of its kinds of characters
  // (1 to 3), those made since the state last changed marked in madeKinds_.
  std::array<Integer, kKinds + 1> format_{};
  unsigned madeKinds_ = 0;
  bool dirty_ = true;
  // Formats made lately: a group's format and its font's place in the
  // table, and the document's format they made.
  struct TMadeFormat {
    TCharFormat Fmt;
    Integer FontSlot = -1;
    Integer Format = 0;
  };
  static constexpr std::size_t kMadeFormats = 16;
  std::vector<TMadeFormat> made_;
  std::size_t madeNext_ = 0;
  // The font table.
  std::vector<TFontEntry> fonts_;
  std::unordered_map<Integer, std::size_t> fontIndex_;
  bool fontOpen_ = false;
  Integer fontNumber_ = 0, fontCharSet_ = -1;
  Cardinal fontCodePage_ = 0;
  Byte fontPitch_ = DEFAULT_PITCH;
  String fontName_;
  // The colour table.
  std::vector<TColorEntry> colors_;
  Integer red_ = -1, green_ = -1, blue_ = -1;
};

// Sorted by name (checked on first use).
template <class Input>
constexpr TWordRow<Input> kWords[] = {
    {"ab", &TReader<Input>::AssociatedBold, false},
    {"acf", &TReader<Input>::AssociatedColor, false},
    {"adn", &TReader<Input>::AssociatedDown, false},
    {"af", &TReader<Input>::AssociatedFont, false},
    {"afs", &TReader<Input>::AssociatedSize, false},
    {"ai", &TReader<Input>::AssociatedItalic, false},
    {"annotation", &TReader<Input>::Skip, true},
    {"ansicpg", &TReader<Input>::AnsiCodePage, false},
    {"astrike", &TReader<Input>::AssociatedStrikeOut, false},
    {"atnauthor", &TReader<Input>::Skip, true},
    {"atnid", &TReader<Input>::Skip, true},
    {"aul", &TReader<Input>::AssociatedUnderline, false},
    {"auld", &TReader<Input>::AssociatedUnderline, false},
    {"auldb", &TReader<Input>::AssociatedUnderline, false},
    {"aulnone", &TReader<Input>::AssociatedNoUnderline, false},
    {"aulw", &TReader<Input>::AssociatedUnderline, false},
    {"aup", &TReader<Input>::AssociatedUp, false},
    {"author", &TReader<Input>::Skip, true},
    {"b", &TReader<Input>::Bold, false},
    {"background", &TReader<Input>::Skip, true},
    {"bin", &TReader<Input>::Bin, false},
    {"blue", &TReader<Input>::Blue, false},
    {"bullet", &TReader<Input>::Bullet, false},
    {"buptim", &TReader<Input>::Skip, true},
    {"cb", &TReader<Input>::BackColor, false},
    {"cell", &TReader<Input>::Cell, false},
    {"cf", &TReader<Input>::ForeColor, false},
    {"colortbl", &TReader<Input>::ColorTable, true},
    {"comment", &TReader<Input>::Skip, true},
    {"company", &TReader<Input>::Skip, true},
    {"cpg", &TReader<Input>::FontCodePage, false},
    {"creatim", &TReader<Input>::Skip, true},
    {"dbch", &TReader<Input>::DoubleByte, false},
    {"deff", &TReader<Input>::DefaultFont, false},
    {"dn", &TReader<Input>::Down, false},
    {"do", &TReader<Input>::Skip, true},
    {"doccomm", &TReader<Input>::Skip, true},
    {"emdash", &TReader<Input>::EmDash, false},
    {"emspace", &TReader<Input>::EmSpace, false},
    {"endash", &TReader<Input>::EnDash, false},
    {"enspace", &TReader<Input>::EnSpace, false},
    {"f", &TReader<Input>::Font, false},
    {"fcharset", &TReader<Input>::FontCharSet, false},
    {"fi", &TReader<Input>::FirstIndent, false},
    {"field", &TReader<Input>::Transparent, true},
    {"fldinst", &TReader<Input>::Skip, true},
    {"fldrslt", &TReader<Input>::Transparent, true},
    {"fonttbl", &TReader<Input>::FontTable, true},
    {"footer", &TReader<Input>::Skip, true},
    {"footerf", &TReader<Input>::Skip, true},
    {"footerl", &TReader<Input>::Skip, true},
    {"footerr", &TReader<Input>::Skip, true},
    {"footnote", &TReader<Input>::Skip, true},
    {"fprq", &TReader<Input>::FontPitch, false},
    {"fs", &TReader<Input>::FontSize, false},
    {"green", &TReader<Input>::Green, false},
    {"header", &TReader<Input>::Skip, true},
    {"headerf", &TReader<Input>::Skip, true},
    {"headerl", &TReader<Input>::Skip, true},
    {"headerr", &TReader<Input>::Skip, true},
    {"hich", &TReader<Input>::HighAnsi, false},
    {"highlight", &TReader<Input>::BackColor, false},
    {"i", &TReader<Input>::Italic, false},
    {"info", &TReader<Input>::Skip, true},
    {"keywords", &TReader<Input>::Skip, true},
    {"ldblquote", &TReader<Input>::LeftDoubleQuote, false},
    {"levelnfc", &TReader<Input>::LevelKind, false},
    {"levelnumbers", &TReader<Input>::Skip, true},
    {"levelstartat", &TReader<Input>::LevelStart, false},
    {"leveltext", &TReader<Input>::Skip, true},
    {"li", &TReader<Input>::LeftIndent, false},
    {"line", &TReader<Input>::Line, false},
    {"list", &TReader<Input>::List, false},
    {"listid", &TReader<Input>::ListId, false},
    {"listlevel", &TReader<Input>::ListLevel, false},
    {"listname", &TReader<Input>::Skip, true},
    {"listoverride", &TReader<Input>::ListOverride, false},
    {"listoverridetable", &TReader<Input>::ListOverrideTable, true},
    {"listtable", &TReader<Input>::ListTable, true},
    {"listtext", &TReader<Input>::Skip, true},
    {"loch", &TReader<Input>::LowAnsi, false},
    {"lquote", &TReader<Input>::LeftQuote, false},
    {"ls", &TReader<Input>::ListNumber, false},
    {"ltrch", &TReader<Input>::LeftToRight, false},
    {"nestcell", &TReader<Input>::Cell, false},
    {"nestrow", &TReader<Input>::Par, false},
    {"nonshppict", &TReader<Input>::Skip, true},
    {"nosupersub", &TReader<Input>::NoSuperSub, false},
    {"object", &TReader<Input>::Anchor, true},
    {"operator", &TReader<Input>::Skip, true},
    {"page", &TReader<Input>::Page, false},
    {"pagebb", &TReader<Input>::PageBreakBefore, false},
    {"par", &TReader<Input>::Par, false},
    {"pard", &TReader<Input>::ParagraphDefaults, false},
    {"pict", &TReader<Input>::Anchor, true},
    {"plain", &TReader<Input>::Plain, false},
    {"pn", &TReader<Input>::NumberingGroup, true},
    {"pnchrseq", &TReader<Input>::CharSequence, false},
    {"pndec", &TReader<Input>::Decimal, false},
    {"pnindent", &TReader<Input>::NumberIndent, false},
    {"pnlcltr", &TReader<Input>::LowerLetter, false},
    {"pnlcrm", &TReader<Input>::LowerRoman, false},
    {"pnlvl", &TReader<Input>::NumberBody, false},
    {"pnlvlblt", &TReader<Input>::NumberBullet, false},
    {"pnlvlbody", &TReader<Input>::NumberBody, false},
    {"pnlvlcont", &TReader<Input>::NumberContinue, false},
    {"pnseclvl", &TReader<Input>::Skip, true},
    {"pnstart", &TReader<Input>::NumberStart, false},
    {"pntext", &TReader<Input>::Skip, true},
    {"pntxta", &TReader<Input>::TextAfter, true},
    {"pntxtb", &TReader<Input>::TextBefore, true},
    {"pnucltr", &TReader<Input>::UpperLetter, false},
    {"pnucrm", &TReader<Input>::UpperRoman, false},
    {"printim", &TReader<Input>::Skip, true},
    {"private", &TReader<Input>::Skip, true},
    {"protect", &TReader<Input>::Protect, false},
    {"qc", &TReader<Input>::AlignCenter, false},
    {"qj", &TReader<Input>::AlignJustify, false},
    {"ql", &TReader<Input>::AlignLeft, false},
    {"qr", &TReader<Input>::AlignRight, false},
    {"rdblquote", &TReader<Input>::RightDoubleQuote, false},
    {"red", &TReader<Input>::Red, false},
    {"revtbl", &TReader<Input>::Skip, true},
    {"revtim", &TReader<Input>::Skip, true},
    {"ri", &TReader<Input>::RightIndent, false},
    {"row", &TReader<Input>::Par, false},
    {"rquote", &TReader<Input>::RightQuote, false},
    {"rsidtbl", &TReader<Input>::Skip, true},
    {"rtlch", &TReader<Input>::RightToLeft, false},
    {"rxe", &TReader<Input>::Skip, true},
    {"sa", &TReader<Input>::SpaceAfter, false},
    {"sb", &TReader<Input>::SpaceBefore, false},
    {"shppict", &TReader<Input>::Transparent, true},
    {"sl", &TReader<Input>::LineSpacing, false},
    {"slmult", &TReader<Input>::LineMultiple, false},
    {"sp", &TReader<Input>::Skip, true},
    {"strike", &TReader<Input>::StrikeOut, false},
    {"striked", &TReader<Input>::StrikeOut, false},
    {"stylesheet", &TReader<Input>::Skip, true},
    {"sub", &TReader<Input>::Sub, false},
    {"subject", &TReader<Input>::Skip, true},
    {"super", &TReader<Input>::Super, false},
    {"tab", &TReader<Input>::Tab, false},
    {"tc", &TReader<Input>::Skip, true},
    {"title", &TReader<Input>::Skip, true},
    {"tx", &TReader<Input>::TabStop, false},
    {"txe", &TReader<Input>::Skip, true},
    {"u", &TReader<Input>::Unicode, false},
    {"uc", &TReader<Input>::UnicodeSkip, false},
    {"ul", &TReader<Input>::Underline, false},
    {"uld", &TReader<Input>::Underline, false},
    {"uldb", &TReader<Input>::Underline, false},
    {"ulnone", &TReader<Input>::NoUnderline, false},
    {"ulw", &TReader<Input>::Underline, false},
    {"up", &TReader<Input>::Up, false},
    {"xe", &TReader<Input>::Skip, true},
};

constexpr auto& kWordNames = kWords<std::string_view>;  // the same in every table

constexpr bool WordsSorted() {
  for (std::size_t i = 1; i < std::size(kWordNames); ++i)
    if (!(kWordNames[i - 1].Name < kWordNames[i].Name)) return false;
  return true;
}
static_assert(WordsSorted(), "the control words must be listed in order");

// The row of a control word in the tables (-1 for one not listed): open
// addressing on the hash ParseWord took while reading the letters, as a
// document holds a control word every few bytes.
int FindWord(const TWord& W) {
  constexpr std::size_t kSlots = 512;
  static_assert(std::size(kWordNames) < kSlots / 2);
  static const std::array<std::int16_t, kSlots> slots = [] {
    std::array<std::int16_t, kSlots> a;
    a.fill(-1);
    for (std::size_t r = 0; r < std::size(kWordNames); ++r) {
      std::uint32_t h = 0;
      for (char c : kWordNames[r].Name) h = HashStep(h, c);
      std::size_t at = h % kSlots;
      while (a[at] >= 0) at = (at + 1) % kSlots;
      a[at] = static_cast<std::int16_t>(r);
    }
    return a;
  }();
  for (std::size_t at = W.Hash % kSlots; slots[at] >= 0; at = (at + 1) % kSlots)
    if (kWordNames[static_cast<std::size_t>(slots[at])].Name == W.Name()) return slots[at];
  return -1;
}

template <class Input>
void TReader<Input>::Dispatch(const TWord& W) {
  const bool starred = starred_;
  starred_ = false;
  // \uN, the word of every character beyond ASCII, without the lookup.
  if (!starred && W.Size == 1 && W.Letters[0] == 'u') {
    Unicode(W);
    return;
  }
  const int row = FindWord(W);
  const bool found = row >= 0;
  if (starred && (!found || !kWordNames[static_cast<std::size_t>(row)].Destination)) {
    SkipGroup();
    return;
  }
  if (found) (this->*(kWords<Input>[static_cast<std::size_t>(row)].Handler))(W);
}

template <class Input>
bool StartsRtf(Input In) {
  std::size_t i = 0;
  while (i < In.size() && (In[i] == ' ' || In[i] == '\t' || In[i] == '\r' || In[i] == '\n')) ++i;
  static constexpr char kMark[] = "{\\rtf";
  for (std::size_t k = 0; k < 5; ++k, ++i)
    if (i >= In.size() || static_cast<unsigned>(In[i]) != static_cast<unsigned char>(kMark[k])) return false;
  return true;
}

}  // namespace

bool IsRtf(StringView Text) { return StartsRtf(Text); }
bool IsRtf(std::string_view Bytes) { return StartsRtf(Bytes); }

void ReadRtf(TDocument& Into, StringView Text) { TReader<StringView>(&Into, Text).Run(); }
void ReadRtf(TDocument& Into, std::string_view Bytes) { TReader<std::string_view>(&Into, Bytes).Run(); }

String RtfPlainText(StringView Text) {
  TReader<StringView> reader(nullptr, Text);
  reader.Run();
  return reader.TakePlainText();
}

}  // namespace gdi::rich
