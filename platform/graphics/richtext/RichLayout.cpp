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

class TParagraphLayout {
 public:
  TParagraphLayout(const TDocument& Doc, TMeasurer& M, Integer Wrap, Integer AlignWidth)
      : doc_(Doc), m_(M), wrap_(Wrap), alignWidth_(AlignWidth) {}

  // Lines for characters [A, B) of paragraph P, from Top down.
  void Lay(Integer P, Integer A, Integer B, Integer& Top, std::vector<TLine>& Out) {
    para_ = &doc_.Paragraph(P);
    p_ = P;
    start_ = doc_.ParagraphStart(P);
    a_ = A;
    Measure(A, B);
    if (A >= B) {
      Out.push_back(EmptyLine(start_ + A, Top));
      return;
    }
    Integer i = A;
    while (i < B) {
      Integer end = 0, next = 0;
      const bool forced = Break(i, B, end, next);
      const bool last = next >= B;
      Out.push_back(MakeLine(i, end, Top, !forced && last));
      i = next;
      // A line break at the very end leaves an empty line after it.
      if (forced && last && B == static_cast<Integer>(para_->Text.size())) Out.push_back(EmptyLine(start_ + B, Top));
    }
  }

 private:
  Char At(Integer I) const { return para_->Text[static_cast<std::size_t>(I)]; }
  Integer Adv(Integer I) const { return adv_[static_cast<std::size_t>(I - a_)]; }
  Integer Fmt(Integer I) const { return fmt_[static_cast<std::size_t>(I - a_)]; }
  Integer Advance(Integer I, Integer X) const { return At(I) == u'\t' ? NextTab(X) - X : Adv(I); }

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

  // The line starting at From: its characters end before End, the next
  // line starts at Next. True when a line break character ended it.
  bool Break(Integer From, Integer To, Integer& End, Integer& Next) const {
    Integer x = 0, candidate = -1;
    for (Integer i = From; i < To; ++i) {
      const Char c = At(i);
      if (c == kLineBreakChar) {
        End = Next = i + 1;
        return true;
      }
      const Integer w = Advance(i, x);
      if (wrap_ > 0 && !IsBlank(c) && i > From && x + w > wrap_ && w > 0) {
        End = Next = candidate > From ? candidate : i;
        if (IsLowSurrogate(c) && End == i) End = Next = i - 1 > From ? i - 1 : i + 1;
        return false;
      }
      x += w;
      if (i + 1 < To && !IsLowSurrogate(At(i + 1))) {
        // After blanks, and between characters the break rule allows.
        if ((IsBlank(c) && !IsBlank(At(i + 1))) ||
            (!IsBlank(c) && TextBreakAllowedAt(StringView(para_->Text).substr(0, static_cast<std::size_t>(To)),
                                               static_cast<std::size_t>(i + 1))))
          candidate = i + 1;
      }
    }
    End = Next = To;
    return false;
  }

  TLine EmptyLine(Integer Pos, Integer& Top) {
    TLine l;
    l.Para = p_;
    l.Start = l.End = Pos;
    const TMeasurer::TFont& f = m_.Font(para_->EndFormat);
    l.Ascent = f.Ascent + f.Raise;
    l.Height = l.Ascent + std::max(0, f.Descent - f.Raise);
    l.Top = Top;
    l.Left = Aligned(0);
    Top += l.Height;
    return l;
  }

  Integer Aligned(Integer Width) const {
    const Integer room = std::max(alignWidth_, wrap_) - Width;
    if (room <= 0) return 0;
    switch (doc_.ParaFormat(para_->Para).Align) {
      case TParaAlign::Center: return room / 2;
      case TParaAlign::Right: return room;
      default: return 0;
    }
  }

  TLine MakeLine(Integer From, Integer To, Integer& Top, bool LastOfParagraph) {
    TLine l;
    l.Para = p_;
    l.Start = start_ + From;
    l.End = start_ + To;
    // x before each character, and the ink's end (trailing blanks and
    // hidden characters hang).
    xs_.assign(static_cast<std::size_t>(To - From + 1), 0);
    Integer x = 0, ink = From;
    Integer asc = 0, desc = 0;
    for (Integer i = From; i < To; ++i) {
      x += Advance(i, x);
      xs_[static_cast<std::size_t>(i - From + 1)] = x;
      const Char c = At(i);
      if (!IsBlank(c) && !IsHidden(c)) ink = i + 1;
      const TMeasurer::TFont& f = m_.Font(Fmt(i));
      asc = std::max(asc, f.Ascent + f.Raise);
      desc = std::max(desc, f.Descent - f.Raise);
    }
    l.Width = xs_[static_cast<std::size_t>(ink - From)];
    l.Xs = xs_;
    l.Ascent = asc;
    l.Height = asc + desc;
    l.Top = Top;
    Top += l.Height;
    l.Left = Aligned(l.Width);

    // Justified lines spread the room over their blanks.
    Integer blanks = 0, room = 0;
    if (doc_.ParaFormat(para_->Para).Align == TParaAlign::Justify && wrap_ > 0 && !LastOfParagraph && At(To - 1) != kLineBreakChar) {
      for (Integer i = From; i < ink; ++i) blanks += At(i) == u' ' ? 1 : 0;
      room = std::max(alignWidth_, wrap_) - l.Width;
      if (room < 0) blanks = 0;
    }
    Integer shift = 0, seen = 0;
    TPiece* open = nullptr;
    for (Integer i = From; i < ink; ++i) {
      const Char c = At(i);
      if (IsHidden(c)) {
        open = nullptr;
        continue;
      }
      if (!open || open->Format != Fmt(i) || (blanks > 0 && i > From && At(i - 1) == u' ')) {
        TPiece p;
        p.Start = start_ + i;
        p.X = xs_[static_cast<std::size_t>(i - From)] + shift;
        p.Format = Fmt(i);
        l.Pieces.push_back(p);
        open = &l.Pieces.back();
      }
      open->End = start_ + i + 1;
      open->Width = xs_[static_cast<std::size_t>(i - From + 1)] + shift - open->X;
      if (blanks > 0 && c == u' ') {
        // This blank's share of the room, the remainder to the first ones.
        shift += room / blanks + (seen < room % blanks ? 1 : 0);
        ++seen;
      }
    }
    return l;
  }

  const TDocument& doc_;
  TMeasurer& m_;
  Integer wrap_, alignWidth_;
  const TParagraph* para_ = nullptr;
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
  return {l.Left + x, l.Top};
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
