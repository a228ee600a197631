// The RTF writer: ASCII only, one switch of format per run that changes
// it (\plain and the differences from the document's default format, so
// the reader, starting from the same default, rebuilds each format
// exactly), anchors written back as read. See RichText.h.
#include <algorithm>
#include <charconv>
#include <map>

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
    out_ += "{\\rtf1\\ansi\\ansicpg";
    out_ += std::to_string(GetACP());
    out_ += "\\deff0\\uc1";
    FontTable();
    ColorTable();
    out_ += "\r\n";
    delimit_ = false;
    const Integer n = doc_.ParagraphCount();
    for (Integer i = 0; i < n; ++i) {
      const TParagraph& p = doc_.Paragraph(i);
      Paragraph(p);
      SwitchTo(p.EndFormat);
      // The last paragraph ends with the document, except an empty one
      // after others: a final \par with nothing after it ends nothing.
      if (i + 1 < n || (n > 1 && p.Text.empty())) {
        out_ += "\\par\r\n";
        delimit_ = false;
      }
    }
    out_ += "}\r\n";
    return std::move(out_);
  }

 private:
  // About what the output will take, so it is not moved while it grows: a
  // byte for ASCII, eight for a \uN? escape, the anchors, a switch a run.
  std::size_t Estimate() const {
    std::size_t n = 256;
    for (Integer i = 0; i < doc_.ParagraphCount(); ++i) {
      const TParagraph& p = doc_.Paragraph(i);
      for (Char c : p.Text) n += c < 0x80 ? 1 : 8;
      for (const TAnchor& a : p.Anchors) n += a.Bytes.size();
      n += 32 * p.Runs.size() + 16;
    }
    return n;
  }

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
      fonts_.try_emplace({fmt.Face, fmt.CharSet}, static_cast<Integer>(fonts_.size()));
      for (const auto& [autoColor, color] : {std::pair{fmt.AutoColor, fmt.Color}, {fmt.AutoBackColor, fmt.BackColor}})
        if (!autoColor) colors_.try_emplace(color, 0);
    }
    Integer next = 1;  // 0 is the automatic colour
    for (auto& [color, index] : colors_) index = next++;
  }

  void FontTable() {
    std::vector<const std::pair<const std::pair<String, Byte>, Integer>*> order(fonts_.size());
    for (const auto& entry : fonts_) order[static_cast<std::size_t>(entry.second)] = &entry;
    out_ += "{\\fonttbl";
    for (const auto* entry : order) {
      out_ += "{\\f" + std::to_string(entry->second) + "\\fcharset" + std::to_string(entry->first.second);
      delimit_ = true;
      // A ';' would end the name early.
      for (Char c : entry->first.first)
        if (c != u';') Text(c);
      out_ += ";}";
    }
    out_ += "}";
  }

  void ColorTable() {
    if (colors_.empty()) return;
    std::vector<COLORREF> order(colors_.size());
    for (const auto& [color, index] : colors_) order[static_cast<std::size_t>(index - 1)] = color;
    out_ += "{\\colortbl ;";
    for (COLORREF c : order)
      out_ += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
              std::to_string(GetBValue(c)) + ";";
    out_ += "}";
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
    std::string s = "\\plain\\f" + std::to_string(fonts_.at({f.Face, f.CharSet}));
    if (f.Size != def_.Size) s += "\\fs" + HalfPoints(f.Size);
    Flag(s, f.Bold, def_.Bold, "\\b");
    Flag(s, f.Italic, def_.Italic, "\\i");
    Flag(s, f.Underline, def_.Underline, "\\ul");
    Flag(s, f.StrikeOut, def_.StrikeOut, "\\strike");
    if (f.AutoColor != def_.AutoColor || f.Color != def_.Color)
      s += "\\cf" + std::to_string(f.AutoColor ? 0 : colors_.at(f.Color));
    if (f.AutoBackColor != def_.AutoBackColor || f.BackColor != def_.BackColor)
      s += "\\cb" + std::to_string(f.AutoBackColor ? 0 : colors_.at(f.BackColor));
    if (f.Offset != def_.Offset) s += (f.Offset < 0 ? "\\dn" : "\\up") + HalfPoints(f.Offset);
    if (f.Script != def_.Script)
      s += f.Script == TScript::Super ? "\\super" : f.Script == TScript::Sub ? "\\sub" : "\\nosupersub";
    return s;
  }

  void SwitchTo(Integer Format) {
    if (Format == current_) return;
    std::string& s = switches_[static_cast<std::size_t>(Format)];
    if (s.empty()) s = SwitchOf(doc_.Format(Format));
    out_ += s;
    current_ = Format;
    delimit_ = true;
  }

  // ---- Text ----
  void Paragraph(const TParagraph& p) {
    out_ += "\\pard";
    static constexpr const char* kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    out_ += kAlign[static_cast<std::size_t>(p.Align)];
    for (const auto& [value, word] : {std::pair{p.LeftIndent, "\\li"}, {p.RightIndent, "\\ri"}, {p.FirstIndent, "\\fi"}})
      if (value != 0) out_ += word + std::to_string(value);
    delimit_ = true;
    std::size_t anchor = 0;
    Integer at = 0;
    for (const TRun& r : p.Runs) {
      SwitchTo(r.Format);
      for (Integer k = 0; k < r.Length; ++k, ++at) {
        const Char c = p.Text[static_cast<std::size_t>(at)];
        while (anchor < p.Anchors.size() && p.Anchors[anchor].Pos < at) ++anchor;
        if (c == kAnchorChar && anchor < p.Anchors.size() && p.Anchors[anchor].Pos == at) {
          out_ += p.Anchors[anchor].Bytes;
          delimit_ = false;
        } else {
          Text(c);
        }
      }
    }
  }

  void Word(const char* W) {
    out_ += W;
    delimit_ = true;
  }

  void Text(Char c) {
    switch (c) {
      case u'\t': Word("\\tab"); return;
      case kLineBreakChar: Word("\\line"); return;
      case u'\\':
      case u'{':
      case u'}':
        out_ += '\\';
        out_ += static_cast<char>(c);
        delimit_ = false;
        return;
      default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
      if (delimit_) out_ += ' ';
      out_ += static_cast<char>(c);
      delimit_ = false;
      return;
    }
    // \uN takes a signed 16-bit number; "?" stands in for readers without
    // Unicode and is skipped by those with it (\uc1).
    char buf[12] = {'\\', 'u'};
    char* end = std::to_chars(buf + 2, buf + sizeof buf - 1, static_cast<int16_t>(c)).ptr;
    *end++ = '?';
    out_.append(buf, end);
    delimit_ = false;
  }

  const TDocument& doc_;
  const TCharFormat& def_;
  std::string out_;
  bool delimit_ = false;  // a control word was written last: text needs a blank
  Integer current_ = -1;  // the format last switched to
  std::vector<std::string> switches_;
  std::vector<bool> used_;
  std::map<std::pair<String, Byte>, Integer> fonts_;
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
  if (P.Text != Q.Text || P.Align != Q.Align || P.LeftIndent != Q.LeftIndent || P.RightIndent != Q.RightIndent ||
      P.FirstIndent != Q.FirstIndent || A.Format(P.EndFormat) != B.Format(Q.EndFormat) ||
      P.Anchors.size() != Q.Anchors.size())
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
