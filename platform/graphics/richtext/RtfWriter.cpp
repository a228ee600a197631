// The RTF writer: ASCII only, one switch of format per run that changes
// it (\plain and the differences from the document's default format, so
// the reader, starting from the same default, rebuilds each format
// exactly), anchors written back as read. See RichText.h.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/core/CodePages.h"
#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

class TWriter {
 public:
  explicit TWriter(const TDocument& Doc) : doc_(Doc), def_(Doc.DefaultFormat()) {}

  std::string Run() {
    Tables();
    out_.reserve(Estimate());
    Put("{\\rtf1\\ansi\\ansicpg");
    Put(std::to_string(GetACP()));
    Put("\\deff0\\uc1");
    FontTable();
    ColorTable();
    Put("\r\n");
    delimit_ = false;
    const Integer n = doc_.ParagraphCount();
    for (Integer i = 0; i < n; ++i) {
      const TParagraph& p = doc_.Paragraph(i);
      Paragraph(p, i);
      SwitchTo(p.EndFormat);
      // The last paragraph ends with the document, except an empty one
      // after others: a final \par with nothing after it ends nothing. A
      // paragraph that starts a page follows a \page.
      if (i + 1 < n || (n > 1 && p.Text.empty())) {
        Put(i + 1 < n && doc_.ParagraphFormat(i + 1).PageBreakBefore ? "\\page\r\n" : "\\par\r\n");
        delimit_ = false;
      }
    }
    Put("}\r\n");
    Flush();
    return std::move(out_);
  }

 private:
  // About what the output will take, so it is seldom moved while it grows
  // (reserved, not filled):
  // a byte for ASCII, nine for a \uN? escape, the anchors, a switch a run.
  std::size_t Estimate() const {
    std::size_t n = 256;
    for (Integer i = 0; i < doc_.ParagraphCount(); ++i) {
      const TParagraph& p = doc_.Paragraph(i);
      for (Char c : p.Text) n += c < 0x80 ? 1 : 9;
      for (const TAnchor& a : p.Anchors) n += a.Bytes.size();
      n += 32 * p.Runs.size() + 16;
    }
    return n;
  }

  // ---- Output ----
  // What is written gathers in buf_ (up to buffered_) and goes to out_ a
  // buffer at a time: out_ is only reserved, never filled ahead of the
  // writing, and as a 1 MB document is a million small pieces, each is
  // copied in with one check for room.
  static constexpr std::size_t kBuffer = 16384;
  char* Room(std::size_t N) {  // N: at most kBuffer
    if (kBuffer - buffered_ < N) [[unlikely]]
      Flush();
    return buf_.data() + buffered_;
  }
  void Flush() {
    out_.append(buf_.data(), buffered_);
    buffered_ = 0;
  }
  void Put(std::string_view S) {
    if (S.size() > kBuffer / 2) [[unlikely]] {
      Flush();
      out_.append(S);
      return;
    }
    std::memcpy(Room(S.size()), S.data(), S.size());
    buffered_ += S.size();
  }
  void Put(char C) {
    *Room(1) = C;
    ++buffered_;
  }
  void Stored(char* End) { buffered_ = static_cast<std::size_t>(End - buf_.data()); }

  // ---- Tables ----
  void Tables() {
    switches_.assign(static_cast<std::size_t>(doc_.FormatCount()), std::string());
    used_.assign(static_cast<std::size_t>(doc_.FormatCount()), false);
    for (Integer i = 0; i < doc_.ParagraphCount(); ++i) {
      const TParagraph& p = doc_.Paragraph(i);
      for (const TRun& r : p.Runs) used_[static_cast<std::size_t>(r.Format)] = true;
      used_[static_cast<std::size_t>(p.EndFormat)] = true;
    }
    for (std::size_t f = 0; f < used_.size(); ++f) {
      if (!used_[f]) continue;
      const TCharFormat& fmt = doc_.Format(static_cast<Integer>(f));
      fonts_.try_emplace(FontKey(fmt), static_cast<Integer>(fonts_.size()));
      for (const auto& [autoColor, color] : {std::pair{fmt.AutoColor, fmt.Color}, {fmt.AutoBackColor, fmt.BackColor}})
        if (!autoColor) colors_.try_emplace(color, 0);
    }
    Integer next = 1;  // 0 is the automatic colour
    for (auto& [color, index] : colors_) index = next++;
  }

  void FontTable() {
    std::vector<const TFonts::value_type*> order(fonts_.size());
    for (const auto& entry : fonts_) order[static_cast<std::size_t>(entry.second)] = &entry;
    Put("{\\fonttbl");
    for (const auto* entry : order) {
      const auto& [face, charSet, pitch] = entry->first;
      Put("{\\f" + std::to_string(entry->second) + "\\fcharset" + std::to_string(charSet));
      if (pitch != DEFAULT_PITCH) Put("\\fprq" + std::to_string(pitch));
      delimit_ = true;
      // A ';' would end the name early.
      for (Char c : face)
        if (c != u';') Text(c);
      Put(";}");
    }
    Put("}");
  }

  void ColorTable() {
    if (colors_.empty()) return;
    std::vector<COLORREF> order(colors_.size());
    for (const auto& [color, index] : colors_) order[static_cast<std::size_t>(index - 1)] = color;
    Put("{\\colortbl ;");
    for (COLORREF c : order)
      Put("\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
          std::to_string(GetBValue(c)) + ";");
    Put("}");
  }

  // ---- Formats ----
  static void Flag(std::string& s, bool On, bool Default, const char* Word) {
    if (On == Default) return;
    s += Word;
    if (!On) s += '0';
  }

  static std::string HalfPoints(Integer Twips) {
    return std::to_string((std::abs(Twips) + 5) / 10);
  }

  std::string SwitchOf(const TCharFormat& f) const {
    std::string s = "\\plain\\f" + std::to_string(fonts_.at(FontKey(f)));
    if (f.Size != def_.Size) s += "\\fs" + HalfPoints(f.Size);
    Flag(s, f.Bold, def_.Bold, "\\b");
    Flag(s, f.Italic, def_.Italic, "\\i");
    Flag(s, f.Underline, def_.Underline, "\\ul");
    Flag(s, f.StrikeOut, def_.StrikeOut, "\\strike");
    if (f.AutoColor != def_.AutoColor || f.Color != def_.Color)
      s += "\\cf" + std::to_string(f.AutoColor ? 0 : colors_.at(f.Color));
    // The background as a highlight, which the highlight commands of
    // other programs find (\cb is read too).
    if (f.AutoBackColor != def_.AutoBackColor || f.BackColor != def_.BackColor)
      s += "\\highlight" + std::to_string(f.AutoBackColor ? 0 : colors_.at(f.BackColor));
    if (f.Offset != def_.Offset) s += (f.Offset < 0 ? "\\dn" : "\\up") + HalfPoints(f.Offset);
    if (f.Script != def_.Script)
      s += f.Script == TScript::Super ? "\\super" : f.Script == TScript::Sub ? "\\sub" : "\\nosupersub";
    Flag(s, f.Protected, def_.Protected, "\\protect");
    return s;
  }

  void SwitchTo(Integer Format) {
    if (Format == current_) return;
    // Raised or lowered text is ended explicitly before \plain: given a
    // bare \super followed by \plain, LibreOffice's reader moves the rest
    // of the paragraph and loses its end.
    if (current_ >= 0 && doc_.Format(current_).Script != TScript::Normal) Put("\\nosupersub");
    std::string& s = switches_[static_cast<std::size_t>(Format)];
    if (s.empty()) s = SwitchOf(doc_.Format(Format));
    Put(s);
    current_ = Format;
    delimit_ = true;
  }

  // ---- Text ----
  // A paragraph's format after \pard: alignment, indents, spacing, line
  // spacing, tabs, a page break before the first paragraph (the others
  // follow a \page), and numbering as a \pn group with a \pntext
  // fallback (the marker and a tab) for readers without numbering.
  void ParagraphFormat(const TParaFormat& f, bool First, Integer Para) {
    Put("\\pard");
    static constexpr std::string_view kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    Put(kAlign[static_cast<std::size_t>(f.Align)]);
    for (const auto& [value, word] : {std::pair{f.LeftIndent, "\\li"}, {f.RightIndent, "\\ri"}, {f.FirstIndent, "\\fi"},
                                      {f.SpaceBefore, "\\sb"}, {f.SpaceAfter, "\\sa"}})
      if (value != 0) Put(word + std::to_string(value));
    switch (f.LineRule) {
      case TLineRule::OneAndHalf: Put("\\sl360\\slmult1"); break;
      case TLineRule::Double: Put("\\sl480\\slmult1"); break;
      case TLineRule::Multiple: Put("\\sl" + std::to_string(f.LineSpacing * 12) + "\\slmult1"); break;
      case TLineRule::AtLeast: Put("\\sl" + std::to_string(f.LineSpacing) + "\\slmult0"); break;
      case TLineRule::Exactly: Put("\\sl-" + std::to_string(f.LineSpacing) + "\\slmult0"); break;
      default: break;
    }
    for (Integer t : f.Tabs) Put("\\tx" + std::to_string(t));
    if (First && f.PageBreakBefore) Put("\\pagebb");
    delimit_ = true;
    if (f.Numbering != TNumbering::None) Numbering(f, Para);
  }

  void Numbering(const TParaFormat& f, Integer Para) {
    // The number this paragraph shows: one more than the paragraph before
    // when that one is numbered alike.
    number_ = Para > 0 && ContinuesNumbering(doc_.ParagraphFormat(Para - 1), f) ? number_ + 1 : 0;
    Put("{\\pntext");
    delimit_ = true;
    for (Char c : MarkerText(f, number_)) Text(c);
    Put("\\tab}{\\*\\pn");
    const bool bullet = f.Numbering == TNumbering::Bullet;
    Put(bullet ? "\\pnlvlblt" : f.NumberingStyle == kNumberNone ? "\\pnlvlcont" : "\\pnlvlbody");
    static constexpr std::string_view kKinds[] = {"", "", "\\pndec", "\\pnlcltr", "\\pnucltr", "\\pnlcrm", "\\pnucrm", "\\pnchrseq"};
    Put(kKinds[static_cast<std::size_t>(f.Numbering)]);
    Put("\\pnstart" + std::to_string(f.NumberingStart));
    if (f.NumberingTab != 0) Put("\\pnindent" + std::to_string(f.NumberingTab));
    if (bullet) Put("{\\pntxtb\\u8226?}");
    else if (f.NumberingStyle == kNumberParens) Put("{\\pntxtb (}{\\pntxta )}");
    else if (f.NumberingStyle == kNumberParen) Put("{\\pntxta )}");
    else if (f.NumberingStyle == kNumberPeriod) Put("{\\pntxta .}");
    Put("}");
    delimit_ = false;  // a blank after a group would be text
  }

  // Paragraph Index of the document.
  void Paragraph(const TParagraph& p, Integer Index) {
    ParagraphFormat(doc_.ParaFormat(p.Para), Index == 0, Index);
    std::size_t anchor = 0;
    Integer at = 0;
    const Char* text = p.Text.data();
    for (const TRun& r : p.Runs) {
      SwitchTo(r.Format);
      if (p.Anchors.empty()) {
        // A buffer's worth of the run at a time: room for the most its
        // characters can take, then they are stored one after the other.
        for (const Char *c = text + at, *end = c + r.Length; c != end;) {
          const Char* stop = c + std::min<std::ptrdiff_t>(end - c, kBuffer / kMostPerChar);
          char* o = Room(kMostPerChar * static_cast<std::size_t>(stop - c));
          for (; c != stop; ++c) o = Escaped(o, *c, delimit_);
          Stored(o);
        }
        at += r.Length;
        continue;
      }
      for (Integer k = 0; k < r.Length; ++k, ++at) {
        const Char c = text[at];
        while (anchor < p.Anchors.size() && p.Anchors[anchor].Pos < at) ++anchor;
        if (c == kAnchorChar && anchor < p.Anchors.size() && p.Anchors[anchor].Pos == at) {
          Put(p.Anchors[anchor].Bytes);
          delimit_ = false;
        } else {
          Text(c);
        }
      }
    }
  }

  void Text(Char c) { Stored(Escaped(Room(kMostPerChar), c, delimit_)); }

  // The most a character takes: \u-32768?
  static constexpr std::size_t kMostPerChar = 9;

  // A character as RTF at O (kMostPerChar bytes there); Delimit: a control
  // word was written last, so text needs a blank. Returns the end.
  [[gnu::always_inline]] static char* Escaped(char* O, Char C, bool& Delimit) {
    if (C >= 0x20 && C < 0x7F && C != u'\\' && C != u'{' && C != u'}') {
      if (Delimit) *O++ = ' ';
      *O++ = static_cast<char>(C);
      Delimit = false;
      return O;
    }
    switch (C) {
      case u'\t':
        Delimit = true;
        return Copy(O, "\\tab");
      case kLineBreakChar:
        Delimit = true;
        return Copy(O, "\\line");
      case u'\\':
      case u'{':
      case u'}':
        *O++ = '\\';
        *O++ = static_cast<char>(C);
        Delimit = false;
        return O;
      default: break;
    }
    // \uN takes a signed 16-bit number; "?" stands in for readers without
    // Unicode and is skipped by those with it (\uc1).
    *O++ = '\\';
    *O++ = 'u';
    const int v = static_cast<int16_t>(C);
    if (v < 0) *O++ = '-';
    O = Decimal(O, static_cast<unsigned>(v < 0 ? -v : v));
    *O++ = '?';
    Delimit = false;
    return O;
  }

  static char* Copy(char* O, std::string_view S) {
    std::memcpy(O, S.data(), S.size());
    return O + S.size();
  }

  // V (at most 32768) in decimal at O; returns the end.
  [[gnu::always_inline]] static char* Decimal(char* O, unsigned V) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const int digits = V < 10 ? 1 : V < 100 ? 2 : V < 1000 ? 3 : V < 10000 ? 4 : 5;
    char* p = O + digits;
    while (V >= 10) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * (V % 100), 2);
      V /= 100;
    }
    if (p != O) *--p = static_cast<char>('0' + V);
    return O + digits;
  }

  const TDocument& doc_;
  const TCharFormat& def_;
  std::string out_;
  std::array<char, kBuffer> buf_;
  std::size_t buffered_ = 0;  // what of buf_ is written
  bool delimit_ = false;  // a control word was written last: text needs a blank
  Integer current_ = -1;  // the format last switched to
  std::vector<std::string> switches_;
  std::vector<bool> used_;
  using TFontKey = std::tuple<String, Byte, Byte>;  // face, character set, pitch
  using TFonts = std::map<TFontKey, Integer>;
  static TFontKey FontKey(const TCharFormat& F) { return {F.Face, F.CharSet, F.Pitch}; }
  TFonts fonts_;
  Integer number_ = 0;  // the number the last numbered paragraph showed
  std::map<COLORREF, Integer> colors_;
};

// Calls Each(position, format index) for every character of a paragraph.
template <class F>
void EachCharFormat(const TParagraph& P, F Each) {
  Integer at = 0;
  for (const TRun& r : P.Runs)
    for (Integer k = 0; k < r.Length; ++k) Each(at++, r.Format);
}

bool SameParagraph(const TDocument& A, const TParagraph& P, const TDocument& B, const TParagraph& Q) {
  if (P.Text != Q.Text || A.ParaFormat(P.Para) != B.ParaFormat(Q.Para) ||
      A.Format(P.EndFormat) != B.Format(Q.EndFormat) || P.Anchors.size() != Q.Anchors.size())
    return false;
  for (std::size_t i = 0; i < P.Anchors.size(); ++i)
    if (P.Anchors[i].Pos != Q.Anchors[i].Pos || P.Anchors[i].Bytes != Q.Anchors[i].Bytes) return false;
  std::vector<Integer> theirs;
  theirs.reserve(Q.Text.size());
  EachCharFormat(Q, [&](Integer, Integer f) { theirs.push_back(f); });
  bool same = theirs.size() == P.Text.size();
  if (same)
    EachCharFormat(P, [&](Integer at, Integer f) {
      same = same && A.Format(f) == B.Format(theirs[static_cast<std::size_t>(at)]);
    });
  return same;
}

}  // namespace

std::string WriteRtf(const TDocument& Doc) { return TWriter(Doc).Run(); }

bool SameDocument(const TDocument& A, const TDocument& B) {
  if (A.ParagraphCount() != B.ParagraphCount()) return false;
  for (Integer i = 0; i < A.ParagraphCount(); ++i)
    if (!SameParagraph(A, A.Paragraph(i), B, B.Paragraph(i))) return false;
  return true;
}

}  // namespace gdi::rich
