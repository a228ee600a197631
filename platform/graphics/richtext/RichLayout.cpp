// Lines of a rich text document in twips: each format's font realised at
// its size in twips (as if a twip were a pixel), advances measured there,
// lines broken by width with the text layer's break rule, aligned, and cut
// into pieces of one format for drawing.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/core/Utf16.h"
#include "platform/graphics/richtext/RichInternal.h"
#include "platform/graphics/text/TextEngine.h"

namespace gdi::rich {
namespace {

using namespace gdi::text;

bool IsBlank(Char c) { return c == u' ' || c == u'\t'; }
// Characters that take no room and are not drawn.
bool IsHidden(Char c) { return c < 0x20 || c == kAnchorChar; }

Integer NextTab(Integer X) { return (X / kDefaultTabTwips + 1) * kDefaultTabTwips; }

// Fonts and advances in twips. Runs with the engine lock held.
class TMeasurer {
 public:
  explicit TMeasurer(const TDocument& Doc) : doc_(Doc) {}

  struct TFont {
    std::shared_ptr<FontEntry> Entry;
    double Scale = 1;  // twips per pixel of the realised font
    Integer Ascent = 0, Descent = 0, Raise = 0;
  };

  TFont& Font(Integer Format) {
    auto it = fonts_.find(Format);
    if (it != fonts_.end()) return it->second;
    const TCharFormat& f = doc_.Format(Format);
    // Fonts are realised at most kMaxFontPixels high: bigger ones are
    // measured there and scaled.
    const Integer size = DrawnSize(f);
    const Integer px = std::min(size, kMaxFontPixels);
    TCharFormat plain = f;
    plain.Underline = plain.StrikeOut = false;  // no effect on widths: shared fonts
    TFont font;
    font.Entry = FontFor(LogFontOf(plain, px), -px, true);
    font.Scale = static_cast<double>(size) / px;
    font.Ascent = Scaled(font, font.Entry->ascent);
    font.Descent = Scaled(font, font.Entry->descent);
    font.Raise = RaisedBy(f);
    return fonts_.emplace(Format, font).first->second;
  }

  // Each unit's advance in twips (0 for hidden characters).
  void Advances(Integer Format, const Char* Text, std::size_t Count, Integer* Out) {
    buffer_.assign(Text, Text + Count);
    bool visible = false;
    for (Char& c : buffer_) {
      if (c == kAnchorChar) c = 0x01;
      visible = visible || !IsHidden(c);
    }
    std::fill(Out, Out + Count, 0);
    if (!visible) return;
    TFont& font = Font(Format);
    Integer width = 0;
    if (!SimpleAdvances(*font.Entry, buffer_.data(), Count, width, Out)) {
      MakeRun(*font.Entry, buffer_.data(), Count, run_);
      ShapeRun(*font.Entry, nullptr, run_);
      RunAdvances(font.Entry->layout, run_, adv_);
      std::copy_n(adv_.begin(), std::min(adv_.size(), Count), Out);
    }
    if (font.Scale != 1)
      for (std::size_t i = 0; i < Count; ++i) Out[i] = Scaled(font, Out[i]);
  }

 private:
  static Integer Scaled(const TFont& F, Integer V) { return static_cast<Integer>(std::lround(V * F.Scale)); }
  const TDocument& doc_;
  std::unordered_map<Integer, TFont> fonts_;
  String buffer_;
  Run run_;
  std::vector<Integer> adv_;
};

// What laying out needs of a paragraph: its indents and alignment.
struct TParaRules {
  Integer Left = 0, Right = 0, First = 0;  // twips; First relative to Left
  TParaAlign Align = TParaAlign::Left;
};

TParaRules RulesOf(const TParagraph& P) {
  TParaRules r;
  r.Left = std::clamp(P.LeftIndent, 0, kMaxIndent);
  r.Right = std::clamp(P.RightIndent, 0, kMaxIndent);
  r.First = std::clamp(P.FirstIndent, -kMaxIndent, kMaxIndent);
  r.Align = P.Align;
  return r;
}

class TParagraphLayout {
 public:
  TParagraphLayout(const TDocument& Doc, TMeasurer& M, Integer Wrap, Integer AlignWidth)
      : doc_(Doc), m_(M), wrap_(Wrap), alignWidth_(std::max(AlignWidth, Wrap)) {}

  // Lines for characters [A, B) of paragraph P, from Top down.
  void Lay(Integer P, Integer A, Integer B, Integer& Top, std::vector<TLine>& Out) {
    para_ = &doc_.Paragraph(P);
    p_ = P;
    start_ = doc_.ParagraphStart(P);
    a_ = A;
    rules_ = RulesOf(*para_);
    Measure(A, B);
    const bool whole = A == 0;
    Integer i = A;
    bool firstLine = whole;
    if (A >= B) {
      Out.push_back(MakeLine(A, A, Top, true, firstLine));
      return;
    }
    while (i < B) {
      const Integer origin = LineStart(firstLine);
      Integer end = 0, next = 0;
      const bool forced = Break(i, B, origin, end, next);
      const bool last = next >= B;
      Out.push_back(MakeLine(i, end, Top, !forced && last, firstLine));
      firstLine = false;
      i = next;
      // A line break at the very end leaves an empty line after it.
      if (forced && last && B == static_cast<Integer>(para_->Text.size())) Out.push_back(MakeLine(B, B, Top, true, false));
    }
  }

 private:
  Char At(Integer I) const { return para_->Text[static_cast<std::size_t>(I)]; }
  Integer Adv(Integer I) const { return adv_[static_cast<std::size_t>(I - a_)]; }
  Integer Fmt(Integer I) const { return fmt_[static_cast<std::size_t>(I - a_)]; }
  // The advance of character I at X twips from the line's start, which
  // lies Origin twips from the layout's left: tabs stop at places measured
  // from the layout's left.
  Integer Advance(Integer I, Integer X, Integer Origin) const {
    return At(I) == u'\t' ? NextTab(Origin + X) - Origin - X : Adv(I);
  }

  // Where a line's text starts, twips from the layout's left.
  Integer LineStart(bool FirstLine) const {
    return std::max(0, rules_.Left + (FirstLine ? rules_.First : 0));
  }
  // The room a line starting at Origin may fill (0: no wrapping).
  Integer Room(Integer Origin) const { return wrap_ > 0 ? std::max(1, wrap_ - Origin - rules_.Right) : 0; }

  void Measure(Integer A, Integer B) {
    const auto n = static_cast<std::size_t>(std::max(0, B - A));
    adv_.assign(n, 0);
    fmt_.assign(n, para_->EndFormat);
    Integer at = 0;
    for (const TRun& r : para_->Runs) {
      const Integer s = std::max(at, A), e = std::min(at + r.Length, B);
      if (s < e) {
        m_.Advances(r.Format, para_->Text.data() + s, static_cast<std::size_t>(e - s),
                    adv_.data() + static_cast<std::ptrdiff_t>(s - A));
        std::fill(fmt_.begin() + (s - A), fmt_.begin() + (e - A), r.Format);
      }
      at += r.Length;
    }
  }

  // Whether a line may break between characters I - 1 and I (both inside
  // [0, To)): after blanks, and between characters the break rule allows.
  bool Opportunity(Integer I, Integer To) const {
    if (IsLowSurrogate(At(I))) return false;
    const Char c = At(I - 1);
    if (IsBlank(c)) return !IsBlank(At(I));
    return TextBreakAllowedAt(StringView(para_->Text).substr(0, static_cast<std::size_t>(To)),
                              static_cast<std::size_t>(I));
  }

  // The line starting at From: its characters end before End, the next
  // line starts at Next. True when a line break character ended it.
  bool Break(Integer From, Integer To, Integer Origin, Integer& End, Integer& Next) const {
    const Integer room = Room(Origin);
    Integer x = 0, candidate = -1;
    for (Integer i = From; i < To; ++i) {
      const Char c = At(i);
      if (c == kLineBreakChar) {
        End = Next = i + 1;
        return true;
      }
      const Integer w = Advance(i, x, Origin);
      if (room > 0 && !IsBlank(c) && i > From && x + w > room && w > 0) {
        End = Next = candidate > From ? candidate : i;
        if (IsLowSurrogate(c) && End == i) End = Next = i - 1 > From ? i - 1 : i + 1;
        return false;
      }
      x += w;
      if (i + 1 < To && Opportunity(i + 1, To)) candidate = i + 1;
    }
    End = Next = To;
    return false;
  }

  // Characters [From, To) as a line, placed from Top down.
  TLine MakeLine(Integer From, Integer To, Integer& Top, bool LastOfParagraph, bool FirstLine) {
    TLine l;
    l.Para = p_;
    l.Start = start_ + From;
    l.End = start_ + To;
    const Integer origin = LineStart(FirstLine);
    // x before each character, and the ink's end (trailing blanks and
    // hidden characters hang).
    xs_.assign(static_cast<std::size_t>(To - From + 1), 0);
    Integer x = 0, ink = From, lastTab = From;
    Integer asc = 0, desc = 0;
    const auto grow = [&](Integer Format) {
      const TMeasurer::TFont& f = m_.Font(Format);
      asc = std::max(asc, f.Ascent + f.Raise);
      desc = std::max(desc, f.Descent - f.Raise);
    };
    for (Integer i = From; i < To; ++i) {
      x += Advance(i, x, origin);
      xs_[static_cast<std::size_t>(i - From + 1)] = x;
      const Char c = At(i);
      if (!IsBlank(c) && !IsHidden(c)) ink = i + 1;
      if (c == u'\t') lastTab = i + 1;
      grow(Fmt(i));
    }
    if (From == To) grow(para_->EndFormat);
    Integer width = xs_[static_cast<std::size_t>(ink - From)];
    Integer left = origin + Aligned(origin, width);

    // Justified lines spread the room over the places the line could break
    // (after blanks, between CJK characters) after its last tab.
    if (rules_.Align == TParaAlign::Justify && wrap_ > 0 && !LastOfParagraph && At(To - 1) != kLineBreakChar) {
      Integer places = 0;
      for (Integer i = lastTab + 1; i < ink; ++i) places += Opportunity(i, To) ? 1 : 0;
      const Integer room = alignWidth_ - rules_.Right - origin - width;
      if (places > 0 && room > 0) {
        Integer shift = 0, seen = 0;
        for (Integer i = lastTab + 1; i <= To; ++i) {
          if (i < ink && Opportunity(i, To)) {
            // This place's share, the remainder to the first ones.
            shift += room / places + (seen < room % places ? 1 : 0);
            ++seen;
          }
          xs_[static_cast<std::size_t>(i - From)] += shift;
        }
        width += room;
      }
    }
    l.Width = width;
    l.Left = left;
    l.Xs = xs_;
    l.TextHeight = asc + desc;
    l.Ascent = asc;
    l.Height = asc + desc;
    l.Top = Top;
    Top += l.Height;

    TPiece* open = nullptr;
    for (Integer i = From; i < ink; ++i) {
      if (IsHidden(At(i))) {
        open = nullptr;
        continue;
      }
      if (!open || open->Format != Fmt(i)) {
        TPiece p;
        p.Start = start_ + i;
        p.X = xs_[static_cast<std::size_t>(i - From)];
        p.Format = Fmt(i);
        l.Pieces.push_back(p);
        open = &l.Pieces.back();
      }
      open->End = start_ + i + 1;
      open->Width = xs_[static_cast<std::size_t>(i - From + 1)] - open->X;
    }
    return l;
  }

  // A line's shift within the room its paragraph's alignment gives.
  Integer Aligned(Integer Origin, Integer Width) const {
    const Integer room = alignWidth_ - rules_.Right - Origin - Width;
    if (room <= 0) return 0;
    switch (rules_.Align) {
      case TParaAlign::Center: return room / 2;
      case TParaAlign::Right: return room;
      default: return 0;
    }
  }

  const TDocument& doc_;
  TMeasurer& m_;
  Integer wrap_, alignWidth_;
  const TParagraph* para_ = nullptr;
  TParaRules rules_;
  Integer p_ = 0, start_ = 0, a_ = 0;
  std::vector<Integer> adv_, fmt_, xs_;
};

}  // namespace

Integer TLayout::Width() const {
  Integer w = 0;
  for (const TLine& l : Lines) w = std::max(w, l.Width);
  return w;
}

std::size_t TLayout::LineOf(Integer Pos) const {
  if (Lines.empty()) return 0;
  auto it = std::upper_bound(Lines.begin(), Lines.end(), Pos, [](Integer p, const TLine& l) { return p < l.Start; });
  return it == Lines.begin() ? 0 : static_cast<std::size_t>(it - Lines.begin() - 1);
}

TPoint TLayout::CaretPoint(Integer Pos) const {
  if (Lines.empty()) return {};
  const TLine& l = Lines[LineOf(Pos)];
  const Integer i = std::clamp(Pos, l.Start, l.End) - l.Start;
  const Integer x = static_cast<std::size_t>(i) < l.Xs.size() ? l.Xs[static_cast<std::size_t>(i)] : 0;
  return {l.Left + x, l.Top + l.TextTop};
}

Integer TLayout::PositionAt(const TDocument& Doc, TPoint P) const {
  if (Lines.empty()) return From;
  std::size_t k = 0;
  while (k + 1 < Lines.size() && P.Y >= Lines[k].Top + Lines[k].Height) ++k;
  const TLine& l = Lines[k];
  const String& text = Doc.Paragraph(l.Para).Text;
  const Integer offset = l.Start - Doc.ParagraphStart(l.Para);
  Integer best = l.Start, bestDistance = INT32_MAX;
  for (Integer i = 0; i <= l.End - l.Start && static_cast<std::size_t>(i) < l.Xs.size(); ++i) {
    const Integer pos = l.Start + i;
    if (i > 0 && IsSurrogatePairAt(text, static_cast<std::size_t>(offset + i - 1))) continue;
    const Integer d = std::abs(P.X - (l.Left + l.Xs[static_cast<std::size_t>(i)]));
    if (d < bestDistance) {
      bestDistance = d;
      best = pos;
    }
  }
  return best;
}

TLayout TLayout::Make(const TDocument& Doc, Integer WrapWidth, Integer AlignWidth, Integer From, Integer To) {
  TLayout out;
  const Integer n = Doc.Length();
  From = std::clamp(From, 0, n);
  To = To < 0 ? n : std::clamp(To, From, n);
  out.From = From;
  out.To = To;
  std::lock_guard<std::mutex> g(EngineLock());
  TMeasurer m(Doc);
  TParagraphLayout lay(Doc, m, std::max(0, WrapWidth), AlignWidth);
  Integer top = 0;
  for (Integer p = Doc.ParagraphOf(From); p < Doc.ParagraphCount(); ++p) {
    const Integer start = Doc.ParagraphStart(p);
    // Paragraphs that start inside the range, and every one when it runs
    // to the end (the empty last paragraph too).
    if (start > From && start >= To && To < n) break;
    const Integer len = static_cast<Integer>(Doc.Paragraph(p).Text.size());
    const Integer a = std::max(0, From - start), b = std::min(len, To - start);
    lay.Lay(p, a, std::max(a, b), top, out.Lines);
  }
  return out;
}

}  // namespace gdi::rich
