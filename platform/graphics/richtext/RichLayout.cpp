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

// A line's height under its paragraph's line rule, from the height of its
// text (Single).
Integer RuledHeight(const TParaFormat& F, Integer Text) {
  switch (F.LineRule) {
    case TLineRule::OneAndHalf: return Text * 3 / 2;
    case TLineRule::Double: return Text * 2;
    case TLineRule::AtLeast: return std::max(Text, F.LineSpacing);
    case TLineRule::Exactly: return F.LineSpacing;
    case TLineRule::Multiple: return static_cast<Integer>(static_cast<Int64>(Text) * F.LineSpacing / 20);
    default: return Text;
  }
}

// One paragraph's lines at a time.
class TParagraphLayout {
 public:
  TParagraphLayout(const TDocument& Doc, TMeasurer& M, Integer Wrap, Integer AlignWidth)
      : doc_(Doc), m_(M), wrap_(Wrap), alignWidth_(std::max(AlignWidth, Wrap)) {}

  // Lines for characters [A, B) of paragraph P, from Top down; Marker is
  // its bullet or number, shown when A is the paragraph's start.
  void Lay(Integer P, Integer A, Integer B, const String& Marker, Integer& Top, std::vector<TLine>& Out) {
    para_ = &doc_.Paragraph(P);
    f_ = &doc_.ParagraphFormat(P);
    p_ = P;
    start_ = doc_.ParagraphStart(P);
    a_ = A;
    left_ = std::max(0, f_->LeftIndent);
    right_ = std::max(0, f_->RightIndent);
    Measure(A, B);
    const std::size_t first = Out.size();
    const bool whole = A == 0;
    PlaceMarker(whole ? Marker : String());
    if (A >= B) {
      Out.push_back(MakeLine(A, A, true, whole));
    } else {
      bool firstLine = whole;
      for (Integer i = A; i < B;) {
        Integer end = 0, next = 0;
        const bool forced = Break(i, B, TextStart(firstLine), end, next);
        const bool last = next >= B;
        Out.push_back(MakeLine(i, end, !forced && last, firstLine));
        firstLine = false;
        i = next;
        // A line break at the very end leaves an empty line after it.
        if (forced && last && B == Length()) Out.push_back(MakeLine(B, B, true, false));
      }
    }
    // Space before the paragraph, after it, and the lines stacked.
    if (whole) {
      Out[first].PageBreak = f_->PageBreakBefore;
      Out[first].TextTop += f_->SpaceBefore;
      Out[first].Ascent += f_->SpaceBefore;
      Out[first].Height += f_->SpaceBefore;
    }
    if (B >= Length()) Out.back().Height += f_->SpaceAfter;
    for (std::size_t k = first; k < Out.size(); ++k) {
      Out[k].Top = Top;
      Top += Out[k].Height;
    }
  }

 private:
  Char At(Integer I) const { return para_->Text[static_cast<std::size_t>(I)]; }
  Integer Length() const { return static_cast<Integer>(para_->Text.size()); }
  Integer Adv(Integer I) const { return adv_[static_cast<std::size_t>(I - a_)]; }
  Integer Fmt(Integer I) const { return fmt_[static_cast<std::size_t>(I - a_)]; }

  // The next tab stop after X (twips from the layout's left): the
  // paragraph's stops, every kDefaultTabTwips after the last of them, and
  // on a first line with a hanging indent the indent.
  Integer NextTab(Integer X) const {
    auto it = std::upper_bound(f_->Tabs.begin(), f_->Tabs.end(), X);
    const Integer stop = it != f_->Tabs.end() ? *it : (X / kDefaultTabTwips + 1) * kDefaultTabTwips;
    return hangingStop_ > X ? std::min(stop, hangingStop_) : stop;
  }
  // The advance of character I at X twips from the line's start, which
  // lies Origin twips from the layout's left.
  Integer Advance(Integer I, Integer X, Integer Origin) const {
    return At(I) == u'\t' ? NextTab(Origin + X) - Origin - X : Adv(I);
  }

  // Where a line starts, twips from the layout's left.
  Integer LineStart(bool FirstLine) const { return std::max(0, left_ + (FirstLine ? f_->FirstIndent : 0)); }
  // Where a line's text starts: after the marker on a paragraph's first
  // line.
  Integer TextStart(bool FirstLine) {
    hangingStop_ = FirstLine && f_->FirstIndent < 0 ? left_ : 0;
    return FirstLine && !marker_.Text.empty() ? markerEnd_ : LineStart(FirstLine);
  }
  // The room a line starting at Origin may fill (0: no wrapping).
  Integer Room(Integer Origin) const { return wrap_ > 0 ? std::max(1, wrap_ - Origin - right_) : 0; }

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
    // Objects take their boxes' widths.
    extents_.clear();
    for (std::size_t k = 0; k < para_->Anchors.size(); ++k) {
      const TAnchor& anchor = para_->Anchors[k];
      if (anchor.Pos < A || anchor.Pos >= B || At(anchor.Pos) != kAnchorChar) continue;
      const TSize e = anchor.Extent();
      adv_[static_cast<std::size_t>(anchor.Pos - A)] = e.cx;
      extents_.push_back({anchor.Pos, static_cast<Integer>(k), 0, e.cx, e.cy});
    }
  }

  // The marker's place and where the first line's text starts after it:
  // at the indent when the marker fits in the hanging room before it,
  // else at the first tab stop after the marker (and NumberingTab).
  void PlaceMarker(const String& Text) {
    marker_ = TMarker{};
    if (Text.empty()) return;
    marker_.Text = Text;
    marker_.X = LineStart(true);
    marker_.Format = Length() > 0 ? para_->Runs.front().Format : para_->EndFormat;
    std::vector<Integer> adv(Text.size());
    m_.Advances(marker_.Format, Text.data(), Text.size(), adv.data());
    Integer end = marker_.X + f_->NumberingTab;
    for (Integer a : adv) end += a;
    hangingStop_ = f_->FirstIndent < 0 ? left_ : 0;
    markerEnd_ = hangingStop_ >= end ? hangingStop_ : NextTab(end - 1);
  }

  // Whether a line may break between characters I - 1 and I (both inside
  // [0, To)): after blanks, on either side of an object, and between
  // characters the break rule allows.
  bool Opportunity(Integer I, Integer To) const {
    if (IsLowSurrogate(At(I))) return false;
    const Char c = At(I - 1);
    if (IsBlank(c)) return !IsBlank(At(I));
    if (c == kAnchorChar || At(I) == kAnchorChar) return true;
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

  // Characters [From, To) as a line (its Top still to be set).
  TLine MakeLine(Integer From, Integer To, bool LastOfParagraph, bool FirstLine) {
    TLine l;
    l.Para = p_;
    l.Start = start_ + From;
    l.End = start_ + To;
    const Integer origin = TextStart(FirstLine);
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
      if (c == kAnchorChar || (!IsBlank(c) && !IsHidden(c))) ink = i + 1;
      if (c == u'\t') lastTab = i + 1;
      grow(Fmt(i));
    }
    if (From == To) grow(para_->EndFormat);
    if (FirstLine && !marker_.Text.empty()) grow(marker_.Format);
    for (const TBox& b : extents_)
      if (b.Pos >= From && b.Pos < To) asc = std::max(asc, b.Height);
    Integer width = xs_[static_cast<std::size_t>(ink - From)];
    Integer left = origin + Aligned(origin, width);

    // Justified lines spread the room over the places the line could break
    // (after blanks, between CJK characters) after its last tab.
    if (f_->Align == TParaAlign::Justify && wrap_ > 0 && !LastOfParagraph && At(To - 1) != kLineBreakChar) {
      Integer places = 0;
      for (Integer i = lastTab + 1; i < ink; ++i) places += Opportunity(i, To) ? 1 : 0;
      const Integer room = alignWidth_ - right_ - origin - width;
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
    // The line rule's room goes above the text.
    const Integer text = asc + desc;
    const Integer ruled = RuledHeight(*f_, text);
    l.TextHeight = text;
    l.TextTop = ruled - text;
    l.Ascent = l.TextTop + asc;
    l.Height = ruled;
    if (FirstLine) l.Marker = marker_;
    for (const TBox& b : extents_)
      if (b.Pos >= From && b.Pos < To) {
        TBox box = b;
        box.Pos = start_ + b.Pos;
        box.X = xs_[static_cast<std::size_t>(b.Pos - From)];
        l.Boxes.push_back(box);
      }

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
    const Integer room = alignWidth_ - right_ - Origin - Width;
    if (room <= 0) return 0;
    switch (f_->Align) {
      case TParaAlign::Center: return room / 2;
      case TParaAlign::Right: return room;
      default: return 0;
    }
  }

  const TDocument& doc_;
  TMeasurer& m_;
  Integer wrap_, alignWidth_;
  const TParagraph* para_ = nullptr;
  const TParaFormat* f_ = nullptr;
  Integer p_ = 0, start_ = 0, a_ = 0, left_ = 0, right_ = 0;
  TMarker marker_;
  Integer markerEnd_ = 0, hangingStop_ = 0;
  std::vector<TBox> extents_;  // the objects of the characters measured (positions in the paragraph)
  std::vector<Integer> adv_, fmt_, xs_;
};

// The markers of paragraphs in order: each number found from the one
// before while the paragraphs share their format, so a long list costs no
// more than a short one.
class TMarkers {
 public:
  explicit TMarkers(const TDocument& Doc) : doc_(Doc) {}
  String Of(Integer P) {
    const TParaFormat& f = doc_.ParagraphFormat(P);
    if (f.Numbering == TNumbering::None) return String();
    const bool follows = P == last_ + 1 && doc_.Paragraph(P).Para == doc_.Paragraph(last_).Para;
    number_ = follows ? number_ + 1 : doc_.NumberOf(P);
    last_ = P;
    return MarkerText(f, number_);
  }

 private:
  const TDocument& doc_;
  Integer last_ = -2, number_ = 0;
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
  TMarkers markers(Doc);
  Integer top = 0;
  for (Integer p = Doc.ParagraphOf(From); p < Doc.ParagraphCount(); ++p) {
    const Integer start = Doc.ParagraphStart(p);
    // Paragraphs that start inside the range, and every one when it runs
    // to the end (the empty last paragraph too).
    if (start > From && start >= To && To < n) break;
    const Integer len = static_cast<Integer>(Doc.Paragraph(p).Text.size());
    const Integer a = std::max(0, From - start), b = std::min(len, To - start);
    lay.Lay(p, a, std::max(a, b), a == 0 ? markers.Of(p) : String(), top, out.Lines);
  }
  return out;
}

}  // namespace gdi::rich
