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

namespace gdi::rich {
namespace {

constexpr Cardinal kSymbolCodePage = 42;  // bytes as U+F0xx, for symbol fonts
constexpr std::size_t kMaxWordLetters = 32;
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

bool IsLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
Integer HexValue(Char c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The input is read as it came, bytes or UTF-16 units, without a copy;
// a byte is the unit of its value.
inline Char UnitAt(std::string_view In, std::size_t I) { return static_cast<unsigned char>(In[I]); }
inline Char UnitAt(StringView In, std::size_t I) { return In[I]; }

struct TWord {
  std::array<char, kMaxWordLetters> Letters;  // Size of them
  std::size_t Size = 0;
  std::uint32_t Hash = 0;  // of the letters kept, for the word table
  bool HasParam = false;
  Integer Param = 0;
  std::string_view Name() const { return std::string_view(Letters.data(), Size); }
};

constexpr std::uint32_t HashStep(std::uint32_t H, char Letter) { return H * 31 + static_cast<unsigned char>(Letter); }

// A control word starting at In[At] (its first letter); returns the index
// after it and its delimiting blank.
template <class Input>
std::size_t ParseWord(Input In, std::size_t At, TWord& W) {
  W.Size = 0;
  W.Hash = 0;
  W.HasParam = false;
  const std::size_t n = In.size();
  std::size_t i = At;
  Char c = 0;
  while (i < n && IsLetter(c = UnitAt(In, i))) {
    if (W.Size < kMaxWordLetters) {
      W.Letters[W.Size++] = static_cast<char>(c);
      W.Hash = HashStep(W.Hash, static_cast<char>(c));
    }
    ++i;
  }
  bool negative = false;
  if (i + 1 < n && c == u'-' && IsDigit(UnitAt(In, i + 1))) {
    negative = true;
    ++i;
  }
  Int64 v = 0;
  while (i < n && IsDigit(c = UnitAt(In, i))) {
    W.HasParam = true;
    if (v < (Int64(1) << 32)) v = v * 10 + (c - u'0');
    ++i;
  }
  if (negative) v = -v;
  W.Param = static_cast<Integer>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX));
  if (i < n && UnitAt(In, i) == u' ') ++i;
  return i;
}

// The index after the '}' that closes the group open at From (the end of
// the input when it never closes; Closed tells which). Escapes and \bin
// data are stepped over.
template <class Input>
std::size_t GroupEnd(Input In, std::size_t From, bool* Closed = nullptr) {
  if (Closed) *Closed = false;
  std::size_t depth = 0, i = From;
  while (i < In.size()) {
    const Char c = UnitAt(In, i);
    if (c == u'\\') {
      ++i;
      if (i >= In.size()) break;
      if (IsLetter(UnitAt(In, i))) {
        TWord w;
        i = ParseWord(In, i, w);
        if (w.Name() == "bin" && w.Param > 0)
          i += std::min<std::size_t>(static_cast<std::size_t>(w.Param), In.size() - i);
      } else {
        ++i;
      }
      continue;
    }
    if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (depth == 0) {
        if (Closed) *Closed = true;
        return i + 1;
      }
      --depth;
    }
    ++i;
  }
  return In.size();
}

enum class TDest : Byte { Text, FontTable, ColorTable };

struct TGroup {
  TCharFormat Fmt;  // its face and character set come from Font
  Integer Font = -1;
  Integer Uc = 1;
  TParaAlign Align = TParaAlign::Left;
  Integer LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
  TDest Dest = TDest::Text;
  std::size_t Start = 0;  // where its '{' is
};

template <class Input>
class TReader;
template <class Input>
struct TWordRow {
  std::string_view Name;
  void (TReader<Input>::*Handler)(const TWord&);
  bool Destination;  // may follow \*
};

// Input: std::string_view (bytes; those above 0x7F outside control words
// are text of a code page) or StringView (UTF-16 text).
template <class Input>
class TReader {
  static constexpr bool kBytes = std::is_same_v<Input, std::string_view>;

 public:
  TReader(TDocument& Doc, Input In) : doc_(Doc), in_(In) {
    TGroup base;
    base.Fmt = Doc.DefaultFormat();
    groups_.push_back(base);
  }

  void Run() {
    TDocumentAccess::Reset(doc_);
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
  void Unicode(const TWord& W) {
    const Integer v = W.Param < 0 ? W.Param + 65536 : W.Param;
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
  void Anchor(const TWord&) {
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
    Emit(kAnchorChar);
    cur_.Anchors.push_back(TAnchor{textLen_ - 1, std::move(bytes)});
  }

  void Plain(const TWord&) {
    Top().Fmt = doc_.DefaultFormat();
    Top().Font = -1;
    dirty_ = true;
  }
  void Bold(const TWord& W) { SetFlag(&TCharFormat::Bold, W); }
  void Italic(const TWord& W) { SetFlag(&TCharFormat::Italic, W); }
  void Underline(const TWord& W) { SetFlag(&TCharFormat::Underline, W); }
  void NoUnderline(const TWord&) {
    Top().Fmt.Underline = false;
    dirty_ = true;
  }
  void StrikeOut(const TWord& W) { SetFlag(&TCharFormat::StrikeOut, W); }
  void Font(const TWord& W) {
    if (Top().Dest == TDest::FontTable) {
      CommitFont();
      fontOpen_ = true;
      fontNumber_ = W.Param;
      fontCharSet_ = -1;
      fontCodePage_ = 0;
      fontName_.clear();
      return;
    }
    Top().Font = W.Param;
    dirty_ = true;
  }
  void FontCharSet(const TWord& W) {
    if (Top().Dest == TDest::FontTable && fontOpen_) fontCharSet_ = W.Param;
  }
  void FontCodePage(const TWord& W) {
    if (Top().Dest == TDest::FontTable && fontOpen_ && W.Param > 0) fontCodePage_ = static_cast<Cardinal>(W.Param);
  }
  void FontSize(const TWord& W) {
    const Int64 halfPoints = W.HasParam ? W.Param : 24;
    Top().Fmt.Size = static_cast<Integer>(std::clamp<Int64>(halfPoints * 10, kMinFontTwips, kMaxFontTwips));
    dirty_ = true;
  }
  void ForeColor(const TWord& W) {
    TCharFormat& f = Top().Fmt;
    const TColorEntry* e = ColorAt(W.Param);
    f.AutoColor = e ? e->Auto : doc_.DefaultFormat().AutoColor;
    f.Color = e ? e->Color : doc_.DefaultFormat().Color;
    dirty_ = true;
  }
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
  void Up(const TWord& W) { SetOffset(W.HasParam ? W.Param : 6); }
  void Down(const TWord& W) { SetOffset(-(W.HasParam ? static_cast<Int64>(W.Param) : 6)); }

  void ParagraphDefaults(const TWord&) {
    TGroup& g = Top();
    g.Align = TParaAlign::Left;
    g.LeftIndent = g.RightIndent = g.FirstIndent = 0;
  }
  void LeftIndent(const TWord& W) { Top().LeftIndent = Indent(W); }
  void RightIndent(const TWord& W) { Top().RightIndent = Indent(W); }
  void FirstIndent(const TWord& W) { Top().FirstIndent = Indent(W); }
  void AlignLeft(const TWord&) { Top().Align = TParaAlign::Left; }
  void AlignCenter(const TWord&) { Top().Align = TParaAlign::Center; }
  void AlignRight(const TWord&) { Top().Align = TParaAlign::Right; }
  void AlignJustify(const TWord&) { Top().Align = TParaAlign::Justify; }
  void Par(const TWord&) {
    if (Top().Dest != TDest::Text) return;
    pendingTab_ = false;
    EndParagraph();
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
    if (groups_.size() == 2) {
      // The document's group closes: its last paragraph (often without a
      // \par) keeps the properties in force inside it.
      closingPara_ = Top();
      closingFormat_ = CurrentFormat();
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
      for (char b : pending_) text += static_cast<Char>(0xF000 + static_cast<unsigned char>(b));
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
    const TFontEntry* f = FontOf(Top().Font);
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
        else if (fontOpen_ && c >= 0x20) fontName_ += c;
        return;
      case TDest::ColorTable:
        if (c == u';') CommitColor();
        return;
    }
  }

  // ---- Text ----
  void Emit(Char c) {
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
    const Integer f = CurrentFormat();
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
  void EndRun() {
    if (textLen_ > runStart_) cur_.Runs.push_back(TRun{textLen_ - runStart_, runFormat_});
    runStart_ = textLen_;
  }
  Integer CurrentFormat() { return dirty_ ? MakeFormat() : format_; }
  [[gnu::noinline]] Integer MakeFormat() {
    // A document switches among a few formats again and again: each is
    // made and looked up in the document once.
    const TFontEntry* e = FontOf(Top().Font);
    const Integer slot = e ? static_cast<Integer>(e - fonts_.data()) : -1;
    for (const TMadeFormat& m : made_)
      if (m.FontSlot == slot && m.Fmt == Top().Fmt) {
        format_ = m.Format;
        dirty_ = false;
        return format_;
      }
    TCharFormat f = Top().Fmt;
    if (e) {
      f.Face = e->Name;
      f.CharSet = static_cast<Byte>(e->CharSet);
    }
    format_ = TDocumentAccess::AddFormat(doc_, f);
    dirty_ = false;
    TMadeFormat m{Top().Fmt, slot, format_};
    if (made_.size() < kMadeFormats) made_.push_back(std::move(m));
    else made_[madeNext_++ % kMadeFormats] = std::move(m);
    return format_;
  }
  void EndParagraph() {
    cur_.EndFormat = closed_ ? closingFormat_ : CurrentFormat();
    const TGroup& g = closed_ ? closingPara_ : Top();
    cur_.Align = g.Align;
    cur_.LeftIndent = g.LeftIndent;
    cur_.RightIndent = g.RightIndent;
    cur_.FirstIndent = g.FirstIndent;
    EndRun();
    cur_.Text.assign(text_.data(), static_cast<std::size_t>(textLen_));
    paras_.push_back(std::move(cur_));
    cur_ = TParagraph{};
    textLen_ = runStart_ = 0;
    runFormat_ = -1;
  }
  void Finish() {
    Flush();
    // A last \par with nothing after it ends the document.
    if (paras_.empty() || textLen_ > 0 || !cur_.Anchors.empty()) {
      pendingTab_ = false;
      EndParagraph();
    }
    if (surrogates_)
      for (TParagraph& p : paras_) MendSurrogates(p.Text);
    TDocumentAccess::Paragraphs(doc_) = std::move(paras_);
    TDocumentAccess::Fonts(doc_) = std::move(fonts_);
    TDocumentAccess::Colors(doc_) = std::move(colors_);
    TDocumentAccess::Changed(doc_);
  }

  // ---- Formats ----
  void SetFlag(bool TCharFormat::*Field, const TWord& W) {
    Top().Fmt.*Field = !W.HasParam || W.Param != 0;
    dirty_ = true;
  }
  void SetScript(TScript S) {
    Top().Fmt.Script = S;
    dirty_ = true;
  }
  void SetOffset(Int64 HalfPoints) {
    Top().Fmt.Offset = static_cast<Integer>(std::clamp<Int64>(HalfPoints * 10, -kMaxOffset, kMaxOffset));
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

  TDocument& doc_;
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
  TGroup closingPara_;  // its paragraph properties
  Integer closingFormat_ = 0;
  Integer format_ = 0;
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
  String fontName_;
  // The colour table.
  std::vector<TColorEntry> colors_;
  Integer red_ = -1, green_ = -1, blue_ = -1;
};

// Sorted by name (checked on first use).
template <class Input>
constexpr TWordRow<Input> kWords[] = {
    {"annotation", &TReader<Input>::Skip, true},
    {"ansicpg", &TReader<Input>::AnsiCodePage, false},
    {"atnauthor", &TReader<Input>::Skip, true},
    {"atnid", &TReader<Input>::Skip, true},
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
    {"fs", &TReader<Input>::FontSize, false},
    {"green", &TReader<Input>::Green, false},
    {"header", &TReader<Input>::Skip, true},
    {"headerf", &TReader<Input>::Skip, true},
    {"headerl", &TReader<Input>::Skip, true},
    {"headerr", &TReader<Input>::Skip, true},
    {"highlight", &TReader<Input>::BackColor, false},
    {"i", &TReader<Input>::Italic, false},
    {"info", &TReader<Input>::Skip, true},
    {"keywords", &TReader<Input>::Skip, true},
    {"ldblquote", &TReader<Input>::LeftDoubleQuote, false},
    {"li", &TReader<Input>::LeftIndent, false},
    {"line", &TReader<Input>::Line, false},
    {"listoverridetable", &TReader<Input>::Skip, true},
    {"listtable", &TReader<Input>::Skip, true},
    {"lquote", &TReader<Input>::LeftQuote, false},
    {"nestcell", &TReader<Input>::Cell, false},
    {"nestrow", &TReader<Input>::Par, false},
    {"nonshppict", &TReader<Input>::Skip, true},
    {"nosupersub", &TReader<Input>::NoSuperSub, false},
    {"object", &TReader<Input>::Anchor, true},
    {"operator", &TReader<Input>::Skip, true},
    {"par", &TReader<Input>::Par, false},
    {"pard", &TReader<Input>::ParagraphDefaults, false},
    {"pict", &TReader<Input>::Anchor, true},
    {"plain", &TReader<Input>::Plain, false},
    {"pn", &TReader<Input>::Skip, true},
    {"pntext", &TReader<Input>::Skip, true},
    {"printim", &TReader<Input>::Skip, true},
    {"private", &TReader<Input>::Skip, true},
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
    {"rxe", &TReader<Input>::Skip, true},
    {"shppict", &TReader<Input>::Transparent, true},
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

void ReadRtf(TDocument& Into, StringView Text) { TReader<StringView>(Into, Text).Run(); }
void ReadRtf(TDocument& Into, std::string_view Bytes) { TReader<std::string_view>(Into, Bytes).Run(); }

}  // namespace gdi::rich
