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

namespace {

// The caret's top at Pos on line L (Pos clamped onto it).
TPoint CaretOn(const TLine& L, Integer Pos) {
  const Integer i = std::clamp(Pos, L.Start, L.End) - L.Start;
  const Integer x = static_cast<std::size_t>(i) < L.Xs.size() ? L.Xs[static_cast<std::size_t>(i)] : 0;
  return {L.Left + x, L.Top + L.TextTop};
}

// The boundary of line L nearest to X, never between the halves of a
// surrogate pair.
Integer NearestOn(const TDocument& Doc, const TLine& L, Integer X) {
  const String& text = Doc.Paragraph(L.Para).Text;
  const Integer offset = L.Start - Doc.ParagraphStart(L.Para);
  Integer best = L.Start, bestDistance = INT32_MAX;
  for (Integer i = 0; i <= L.End - L.Start && static_cast<std::size_t>(i) < L.Xs.size(); ++i) {
    const Integer pos = L.Start + i;
    if (i > 0 && IsSurrogatePairAt(text, static_cast<std::size_t>(offset + i - 1))) continue;
    const Integer d = std::abs(X - (L.Left + L.Xs[static_cast<std::size_t>(i)]));
    if (d < bestDistance) {
      bestDistance = d;
      best = pos;
    }
  }
  return best;
}

}  // namespace

TPoint TLayout::CaretPoint(Integer Pos) const {
  if (Lines.empty()) return {};
  return CaretOn(Lines[LineOf(Pos)], Pos);
}

Integer TLayout::PositionAt(const TDocument& Doc, TPoint P) const {
  if (Lines.empty()) return From;
  // The first line whose bottom lies below P, else the last.
  const auto it = std::partition_point(Lines.begin(), Lines.end() - 1,
                                       [&](const TLine& l) { return P.Y >= l.Top + l.Height; });
  return NearestOn(Doc, *it, P.X);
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


// ---- The live layout ----

namespace {

// A paragraph's place in its numbered list, from the one before it (as
// TDocument::NumberOf counts).
Integer NumberAfter(const TDocument& Doc, Integer P, Integer Before) {
  const TParaFormat& f = Doc.ParagraphFormat(P);
  if (f.Numbering == TNumbering::None || f.Numbering == TNumbering::Bullet) return 0;
  return P > 0 && ContinuesNumbering(Doc.ParagraphFormat(P - 1), f) ? Before + 1 : 0;
}

// Moves a line's positions by Pos and its top by Top.
void Shift(TLine& L, Integer Pos, Integer Top) {
  L.Start += Pos;
  L.End += Pos;
  L.Top += Top;
  for (TPiece& p : L.Pieces) {
    p.Start += Pos;
    p.End += Pos;
  }
  for (TBox& b : L.Boxes) b.Pos += Pos;
}

}  // namespace

void TLiveLayout::Update(const TDocument& Doc, Integer WrapWidth, Integer AlignWidth) {
  std::vector<TDocument::TParaChange> changes;
  const Integer oldHeight = Height();
  if (doc_ != &Doc || wrap_ != WrapWidth || align_ != AlignWidth || !Doc.ChangesSince(version_, changes)) {
    doc_ = &Doc;
    wrap_ = WrapWidth;
    align_ = AlignWidth;
    version_ = Doc.Version();
    LayAll();
    changedTop_ = 0;
    changedBottom_ = std::max(oldHeight, Height());
    return;
  }
  version_ = Doc.Version();
  changedTop_ = changedBottom_ = 0;
  if (changes.empty()) return;
  // The paragraphs to lay out again; the others move.
  bool moved = false;
  std::vector<Integer> dirty = ChangedParagraphs(changes, [&](const TDocument::TParaChange& c) {
    // The paragraphs both sides have in common stay to be laid out again;
    // the others are taken out or added (holding no lines yet).
    const Integer delta = c.Added - c.Removed;
    moved = true;
    const auto first = static_cast<std::size_t>(std::clamp<Integer>(c.First + std::min(c.Removed, c.Added), 0,
                                                                    static_cast<Integer>(paras_.size())));
    if (delta < 0) {
      const auto n = std::min<std::size_t>(static_cast<std::size_t>(-delta), paras_.size() - first);
      for (std::size_t k = first; k < first + n; ++k) Uncount(*paras_[k]);
      paras_.erase(first, n);
      lineSums_.Erase(first, n);
      heightSums_.Erase(first, n);
    } else {
      std::vector<std::unique_ptr<TParaLines>> added;
      for (Integer k = 0; k < delta; ++k) added.push_back(std::make_unique<TParaLines>());
      paras_.insert(first, added.data(), added.size());
      lineSums_.Insert(first, added.size());
      heightSums_.Insert(first, added.size());
    }
  });
  if (static_cast<Integer>(paras_.size()) != Doc.ParagraphCount() || dirty.empty()) {
    LayAll();  // the journal and this layout disagree (or name nothing to lay out): start again
    changedTop_ = 0;
    changedBottom_ = std::max(oldHeight, Height());
    return;
  }
  changedTop_ = heightSums_.Sum(static_cast<std::size_t>(dirty.front()));
  heightsMoved_ = moved;
  LayChanged(dirty);
  changedBottom_ = std::max(changedBottom_, changedTop_);
  if (heightsMoved_) changedBottom_ = std::max({changedBottom_, oldHeight, Height()});
}

void TLiveLayout::LayAll() {
  paras_.clear();
  for (Integer p = 0; p < doc_->ParagraphCount(); ++p) paras_.push_back(std::make_unique<TParaLines>());
  widths_.clear();
  lineSums_.Assign(std::vector<Integer>(paras_.size(), 0));
  heightSums_.Assign(std::vector<Integer>(paras_.size(), 0));
  std::vector<Integer> all(paras_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<Integer>(i);
  LayChanged(all);
}

// Lays out the paragraphs Dirty names (ascending), and after each run of
// them the paragraphs whose numbers they moved.
void TLiveLayout::LayChanged(std::vector<Integer>& Dirty) {
  const TDocument& doc = *doc_;
  std::lock_guard<std::mutex> g(EngineLock());
  TMeasurer m(doc);
  TParagraphLayout lay(doc, m, std::max(0, wrap_), align_);
  const Integer count = doc.ParagraphCount();
  std::size_t next = 0;
  Integer top = Dirty.empty() ? 0 : heightSums_.Sum(static_cast<std::size_t>(Dirty.front()));
  Integer p = Dirty.empty() ? count : Dirty.front();
  while (p < count) {
    const bool listed = next < Dirty.size() && Dirty[next] == p;
    if (listed) ++next;
    TParaLines& para = *paras_[static_cast<std::size_t>(p)];
    const Integer number = NumberAfter(doc, p, p > 0 ? paras_[static_cast<std::size_t>(p) - 1]->Number : 0);
    if (!listed && number == para.Number) {
      // Nothing moved from here to the next changed paragraph.
      if (next >= Dirty.size()) break;
      p = Dirty[next];
      top = heightSums_.Sum(static_cast<std::size_t>(p));
      continue;
    }
    para.Number = number;
    const TParaFormat& f = doc.ParagraphFormat(p);
    const String marker = f.Numbering == TNumbering::None ? String() : MarkerText(f, number);
    const Integer start = doc.ParagraphStart(p);
    const auto oldLines = static_cast<Integer>(para.Lines.size());
    const Integer oldHeight = para.Height;
    Uncount(para);
    para.Lines.clear();
    Integer bottom = 0;
    lay.Lay(p, 0, static_cast<Integer>(doc.Paragraph(p).Text.size()), marker, bottom, para.Lines);
    para.Height = bottom;
    para.Width = 0;
    for (TLine& l : para.Lines) {
      Shift(l, -start, 0);
      para.Width = std::max(para.Width, l.Width);
    }
    ++widths_[para.Width];
    lineSums_.Add(static_cast<std::size_t>(p), static_cast<Integer>(para.Lines.size()) - oldLines);
    heightSums_.Add(static_cast<std::size_t>(p), para.Height - oldHeight);
    heightsMoved_ = heightsMoved_ || para.Height != oldHeight;
    top += para.Height;
    changedBottom_ = std::max(changedBottom_, top);
    ++p;
  }
}

// A paragraph's width no longer counts (one laid out: it has lines).
void TLiveLayout::Uncount(const TParaLines& P) {
  if (P.Lines.empty()) return;
  const auto w = widths_.find(P.Width);
  if (w != widths_.end() && --w->second == 0) widths_.erase(w);
}

std::size_t TLiveLayout::LineCount() const { return static_cast<std::size_t>(lineSums_.Total()); }

Integer TLiveLayout::Height() const { return heightSums_.Total(); }

Integer TLiveLayout::Width() const { return widths_.empty() ? 0 : std::max(0, widths_.rbegin()->first); }

// The paragraph holding line I.
std::size_t TLiveLayout::ParagraphOfLine(std::size_t I) const {
  return std::min(lineSums_.CountWithin(static_cast<Integer>(I)), paras_.size() - 1);
}

// The first paragraph whose bottom lies below Y (the last when none does).
std::size_t TLiveLayout::ParagraphBelow(Integer Y) const {
  return std::min(heightSums_.CountWithin(Y), paras_.size() - 1);
}

TLine TLiveLayout::Absolute(std::size_t Para, std::size_t K) const {
  TLine l = paras_[Para]->Lines[K];
  l.Para = static_cast<Integer>(Para);  // paragraphs before it come and go
  Shift(l, doc_->ParagraphStart(static_cast<Integer>(Para)), heightSums_.Sum(Para));
  return l;
}

TLine TLiveLayout::Line(std::size_t I) const {
  const std::size_t p = ParagraphOfLine(I);
  return Absolute(p, I - static_cast<std::size_t>(lineSums_.Sum(p)));
}

std::size_t TLiveLayout::LineOf(Integer Pos) const {
  if (paras_.empty()) return 0;
  const auto p = static_cast<std::size_t>(doc_->ParagraphOf(Pos));
  const std::vector<TLine>& lines = paras_[p]->Lines;
  const Integer at = Pos - doc_->ParagraphStart(static_cast<Integer>(p));
  const auto it = std::upper_bound(lines.begin(), lines.end(), at, [](Integer v, const TLine& l) { return v < l.Start; });
  const std::size_t k = it == lines.begin() ? 0 : static_cast<std::size_t>(it - lines.begin() - 1);
  return static_cast<std::size_t>(lineSums_.Sum(p)) + k;
}

TPoint TLiveLayout::CaretPoint(Integer Pos) const {
  if (paras_.empty()) return {};
  return CaretOn(Line(LineOf(Pos)), Pos);
}

std::size_t TLiveLayout::FirstEndingBelow(Integer Y) const {
  if (paras_.empty() || Y >= Height()) return LineCount();
  const std::size_t p = ParagraphBelow(Y);
  const Integer y = Y - heightSums_.Sum(p);
  const std::vector<TLine>& lines = paras_[p]->Lines;
  const auto it = std::partition_point(lines.begin(), lines.end(), [&](const TLine& l) { return l.Top + l.Height <= y; });
  return static_cast<std::size_t>(lineSums_.Sum(p) + (it - lines.begin()));
}

std::size_t TLiveLayout::FirstStartingAt(Integer Y) const {
  if (paras_.empty() || Y > Height()) return LineCount();
  // The line is in the paragraph holding Y, or the one after it.
  const std::size_t p = ParagraphBelow(Y);
  const Integer y = Y - heightSums_.Sum(p);
  const std::vector<TLine>& lines = paras_[p]->Lines;
  const auto it = std::partition_point(lines.begin(), lines.end(), [&](const TLine& l) { return l.Top < y; });
  return static_cast<std::size_t>(lineSums_.Sum(p) + (it - lines.begin()));
}

Integer TLiveLayout::PositionAt(TPoint P) const {
  if (paras_.empty()) return 0;
  const std::size_t n = LineCount();
  return NearestOn(*doc_, Line(std::min(FirstEndingBelow(P.Y), n - 1)), P.X);
}

TLayout TLiveLayout::Slice(std::size_t First, std::size_t Last) const {
  TLayout out;
  Last = std::min(Last, LineCount());
  if (First >= Last) return out;
  std::size_t p = ParagraphOfLine(First), k = First - static_cast<std::size_t>(lineSums_.Sum(p));
  out.Lines.reserve(Last - First);
  for (std::size_t i = First; i < Last; ++i) {
    while (k >= paras_[p]->Lines.size()) {
      ++p;
      k = 0;
    }
    out.Lines.push_back(Absolute(p, k++));
  }
  out.From = out.Lines.front().Start;
  out.To = out.Lines.back().End;
  return out;
}

}  // namespace gdi::rich
