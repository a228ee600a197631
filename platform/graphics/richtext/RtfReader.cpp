// The tolerant RTF reader: groups with their state, the font and colour
// tables, character and paragraph formatting, Unicode and code-page text,
// skipped destinations, pictures and objects kept as anchors, tables
// flattened. Nothing in the input makes it fail (see RichText.h).
#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/core/CodePages.h"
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

struct TWord {
  std::array<char, kMaxWordLetters> Letters{};
  std::size_t Size = 0;
  bool HasParam = false;
  Integer Param = 0;
  std::string_view Name() const { return std::string_view(Letters.data(), Size); }
};

// A control word starting at In[At] (its first letter); returns the index
// after it and its delimiting blank.
std::size_t ParseWord(StringView In, std::size_t At, TWord& W) {
  W.Size = 0;
  W.HasParam = false;
  std::size_t i = At;
  while (i < In.size() && IsLetter(In[i])) {
    if (W.Size < kMaxWordLetters) W.Letters[W.Size++] = static_cast<char>(In[i]);
    ++i;
  }
  bool negative = false;
  if (i + 1 < In.size() && In[i] == u'-' && IsDigit(In[i + 1])) {
    negative = true;
    ++i;
  }
  Int64 v = 0;
  while (i < In.size() && IsDigit(In[i])) {
    W.HasParam = true;
    if (v < (Int64(1) << 32)) v = v * 10 + (In[i] - u'0');
    ++i;
  }
  if (negative) v = -v;
  W.Param = static_cast<Integer>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX));
  if (i < In.size() && In[i] == u' ') ++i;
  return i;
}

// The index after the '}' that closes the group open at From (the end of
// the input when it never closes; Closed tells which). Escapes and \bin
// data are stepped over.
std::size_t GroupEnd(StringView In, std::size_t From, bool* Closed = nullptr) {
  if (Closed) *Closed = false;
  std::size_t depth = 0, i = From;
  while (i < In.size()) {
    const Char c = In[i];
    if (c == u'\\') {
      ++i;
      if (i >= In.size()) break;
      if (IsLetter(In[i])) {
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

class TReader;
using THandler = void (TReader::*)(const TWord&);
struct TWordRow {
  std::string_view Name;
  THandler Handler;
  bool Destination;  // may follow \*
};

class TReader {
 public:
  TReader(TDocument& Doc, StringView In, bool Bytes) : doc_(Doc), in_(In), bytes_(Bytes) {
    TGroup base;
    base.Fmt = Doc.DefaultFormat();
    groups_.push_back(base);
  }

  void Run() {
    TDocumentAccess::Reset(doc_);
    // Blanks before the first group are not text (rich text is recognised
    // after them).
    while (pos_ < in_.size() && (in_[pos_] == u' ' || in_[pos_] == u'\t' || in_[pos_] == u'\r' || in_[pos_] == u'\n'))
      ++pos_;
    while (pos_ < in_.size() && !done_) {
      const Char c = in_[pos_];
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
    for (std::size_t i = wordStart_; i < end; ++i) {
      const Char c = in_[i];
      if (c <= 0xFF) bytes += static_cast<char>(c);
      else bytes += StringToUtf8(StringView(&in_[i], 1));
    }
    pos_ = end;
    EndSkipped();
    Emit(kAnchorChar);
    cur_.Anchors.push_back(TAnchor{static_cast<Integer>(cur_.Text.size()) - 1, std::move(bytes)});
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
    const Char c = in_[pos_];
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
      while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
        value = value * 16 + HexValue(in_[pos_++]);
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
    if (bytes_ && c >= 0x80) {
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
    if (pending_.empty()) return;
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
  void CharOut(Char c) {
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
  void Put(Char c) {
    const Integer f = dirty_ ? CurrentFormat() : format_;
    cur_.Text += c;
    if (!cur_.Runs.empty() && cur_.Runs.back().Format == f) ++cur_.Runs.back().Length;
    else cur_.Runs.push_back(TRun{1, f});
  }
  Integer CurrentFormat() {
    if (!dirty_) return format_;
    TCharFormat f = Top().Fmt;
    if (const TFontEntry* e = FontOf(Top().Font)) {
      f.Face = e->Name;
      f.CharSet = static_cast<Byte>(e->CharSet);
    }
    format_ = TDocumentAccess::AddFormat(doc_, f);
    dirty_ = false;
    return format_;
  }
  void EndParagraph() {
    cur_.EndFormat = closed_ ? closingFormat_ : CurrentFormat();
    const TGroup& g = closed_ ? closingPara_ : Top();
    cur_.Align = g.Align;
    cur_.LeftIndent = g.LeftIndent;
    cur_.RightIndent = g.RightIndent;
    cur_.FirstIndent = g.FirstIndent;
    paras_.push_back(std::move(cur_));
    cur_ = TParagraph{};
  }
  void Finish() {
    Flush();
    // A last \par with nothing after it ends the document.
    if (paras_.empty() || !cur_.Text.empty() || !cur_.Anchors.empty()) {
      pendingTab_ = false;
      EndParagraph();
    }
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
  StringView in_;
  bool bytes_;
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
  TParagraph cur_;
  bool pendingTab_ = false;  // a table cell ended: a tab before what comes next
  bool closed_ = false;      // the document's group closed: what it held
  TGroup closingPara_;  // its paragraph properties
  Integer closingFormat_ = 0;
  Integer format_ = 0;
  bool dirty_ = true;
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
constexpr TWordRow kWords[] = {
    {"annotation", &TReader::Skip, true},
    {"ansicpg", &TReader::AnsiCodePage, false},
    {"atnauthor", &TReader::Skip, true},
    {"atnid", &TReader::Skip, true},
    {"author", &TReader::Skip, true},
    {"b", &TReader::Bold, false},
    {"background", &TReader::Skip, true},
    {"bin", &TReader::Bin, false},
    {"blue", &TReader::Blue, false},
    {"bullet", &TReader::Bullet, false},
    {"buptim", &TReader::Skip, true},
    {"cb", &TReader::BackColor, false},
    {"cell", &TReader::Cell, false},
    {"cf", &TReader::ForeColor, false},
    {"colortbl", &TReader::ColorTable, true},
    {"comment", &TReader::Skip, true},
    {"company", &TReader::Skip, true},
    {"cpg", &TReader::FontCodePage, false},
    {"creatim", &TReader::Skip, true},
    {"deff", &TReader::DefaultFont, false},
    {"dn", &TReader::Down, false},
    {"do", &TReader::Skip, true},
    {"doccomm", &TReader::Skip, true},
    {"emdash", &TReader::EmDash, false},
    {"emspace", &TReader::EmSpace, false},
    {"endash", &TReader::EnDash, false},
    {"enspace", &TReader::EnSpace, false},
    {"f", &TReader::Font, false},
    {"fcharset", &TReader::FontCharSet, false},
    {"fi", &TReader::FirstIndent, false},
    {"field", &TReader::Transparent, true},
    {"fldinst", &TReader::Skip, true},
    {"fldrslt", &TReader::Transparent, true},
    {"fonttbl", &TReader::FontTable, true},
    {"footer", &TReader::Skip, true},
    {"footerf", &TReader::Skip, true},
    {"footerl", &TReader::Skip, true},
    {"footerr", &TReader::Skip, true},
    {"footnote", &TReader::Skip, true},
    {"fs", &TReader::FontSize, false},
    {"green", &TReader::Green, false},
    {"header", &TReader::Skip, true},
    {"headerf", &TReader::Skip, true},
    {"headerl", &TReader::Skip, true},
    {"headerr", &TReader::Skip, true},
    {"highlight", &TReader::BackColor, false},
    {"i", &TReader::Italic, false},
    {"info", &TReader::Skip, true},
    {"keywords", &TReader::Skip, true},
    {"ldblquote", &TReader::LeftDoubleQuote, false},
    {"li", &TReader::LeftIndent, false},
    {"line", &TReader::Line, false},
    {"listoverridetable", &TReader::Skip, true},
    {"listtable", &TReader::Skip, true},
    {"lquote", &TReader::LeftQuote, false},
    {"nestcell", &TReader::Cell, false},
    {"nestrow", &TReader::Par, false},
    {"nonshppict", &TReader::Skip, true},
    {"nosupersub", &TReader::NoSuperSub, false},
    {"object", &TReader::Anchor, true},
    {"operator", &TReader::Skip, true},
    {"par", &TReader::Par, false},
    {"pard", &TReader::ParagraphDefaults, false},
    {"pict", &TReader::Anchor, true},
    {"plain", &TReader::Plain, false},
    {"pn", &TReader::Skip, true},
    {"pntext", &TReader::Skip, true},
    {"printim", &TReader::Skip, true},
    {"private", &TReader::Skip, true},
    {"qc", &TReader::AlignCenter, false},
    {"qj", &TReader::AlignJustify, false},
    {"ql", &TReader::AlignLeft, false},
    {"qr", &TReader::AlignRight, false},
    {"rdblquote", &TReader::RightDoubleQuote, false},
    {"red", &TReader::Red, false},
    {"revtbl", &TReader::Skip, true},
    {"revtim", &TReader::Skip, true},
    {"ri", &TReader::RightIndent, false},
    {"row", &TReader::Par, false},
    {"rquote", &TReader::RightQuote, false},
    {"rsidtbl", &TReader::Skip, true},
    {"rxe", &TReader::Skip, true},
    {"shppict", &TReader::Transparent, true},
    {"sp", &TReader::Skip, true},
    {"strike", &TReader::StrikeOut, false},
    {"striked", &TReader::StrikeOut, false},
    {"stylesheet", &TReader::Skip, true},
    {"sub", &TReader::Sub, false},
    {"subject", &TReader::Skip, true},
    {"super", &TReader::Super, false},
    {"tab", &TReader::Tab, false},
    {"tc", &TReader::Skip, true},
    {"title", &TReader::Skip, true},
    {"txe", &TReader::Skip, true},
    {"u", &TReader::Unicode, false},
    {"uc", &TReader::UnicodeSkip, false},
    {"ul", &TReader::Underline, false},
    {"uld", &TReader::Underline, false},
    {"uldb", &TReader::Underline, false},
    {"ulnone", &TReader::NoUnderline, false},
    {"ulw", &TReader::Underline, false},
    {"up", &TReader::Up, false},
    {"xe", &TReader::Skip, true},
};

constexpr bool WordsSorted() {
  for (std::size_t i = 1; i < std::size(kWords); ++i)
    if (!(kWords[i - 1].Name < kWords[i].Name)) return false;
  return true;
}
static_assert(WordsSorted(), "the control words must be listed in order");

// The row of a control word (nullptr for one not listed): a hash lookup,
// as a document holds a control word every few bytes.
const TWordRow* FindWord(std::string_view Name) {
  static const std::unordered_map<std::string_view, const TWordRow*> index = [] {
    std::unordered_map<std::string_view, const TWordRow*> m;
    for (const TWordRow& r : kWords) m.emplace(r.Name, &r);
    return m;
  }();
  const auto it = index.find(Name);
  return it == index.end() ? nullptr : it->second;
}

void TReader::Dispatch(const TWord& W) {
  const bool starred = starred_;
  starred_ = false;
  // \uN, the word of every character beyond ASCII, without the lookup.
  if (!starred && W.Size == 1 && W.Letters[0] == 'u') {
    Unicode(W);
    return;
  }
  const TWordRow* row = FindWord(W.Name());
  const bool found = row != nullptr;
  if (starred && (!found || !row->Destination)) {
    SkipGroup();
    return;
  }
  if (found) (this->*(row->Handler))(W);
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

void ReadRtf(TDocument& Into, StringView Text) { TReader(Into, Text, false).Run(); }

void ReadRtf(TDocument& Into, std::string_view Bytes) {
  // One unit a byte: units above 0x7F are bytes of a code page.
  String units(Bytes.size(), u'\0');
  std::transform(Bytes.begin(), Bytes.end(), units.begin(),
                 [](char b) { return static_cast<Char>(static_cast<unsigned char>(b)); });
  TReader(Into, units, true).Run();
}

}  // namespace gdi::rich
