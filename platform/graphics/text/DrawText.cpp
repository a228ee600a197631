// DrawText/DrawTextEx: prefix characters, our own GDI-style line breaking,
// tab expansion, end ellipsis and alignment; Pango shapes each line.
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/core/Utf16.h"
#include "platform/graphics/text/TextDraw.h"

namespace gdi::text {

namespace {

// Turns the font's escapement, kept in tenths of a degree, into the radians that cairo_rotate
// takes.
constexpr double kPi = 3.14159265358979323846;
// Appended to the last shaped piece of a line that Ellipsize has cut; EllipsisWidth gives its
// width for the fitting.
const String kDots = u"...";

// Only these two count as break spaces: a run of them is where Wrap ends a line, and
// TextBreakAllowed never allows a break next to one.
bool IsBreakSpace(Char c) { return c == u' ' || c == u'\t'; }

// Takes whole code points, so characters beyond the BMP must be joined from their surrogate pair
// before the test; a break with no space is only considered when one side is in these ranges.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);  // planes 2 and 3
}

// Punctuation a line may not start with, and may not end with.
bool NoBreakBefore(char32_t c) {
  // Built once; find scans the set linearly, which is enough for a check made once per candidate
  // break position.
  static const std::u32string_view set =
      U"!%),.:;?]}\u00A2\u00B0\u00B7\u2019\u201D\u2030\u2032\u2033\u2103\u2026\u2025"
      U"\u3001\u3002\u3003\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u301E\u30FC\u30FB"
      U"\uFE5A\uFE5C\uFF01\uFF02\uFF05\uFF07\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D"
      U"\uFF5D\uFF5E\uFF60\uFF61\uFF63\uFF64";
  return set.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static const std::u32string_view set =
      U"$([{\u00A3\u00A5\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u301D"
      U"\uFE59\uFE5B\uFF04\uFF08\uFF3B\uFF5B\uFF62\uFFE1\uFFE5";
  return set.find(c) != std::u32string_view::npos;
}

}  // namespace
}  // namespace gdi::text

// Rules for a break between two code points with no space: never beside a space or tab (Wrap
// handles those itself), never between two non-CJK characters (so Latin words are not split here),
// and otherwise allowed unless the next character may not start a line or the previous one may not
// end it.
bool TextBreakAllowed(char32_t before, char32_t after) {
  using namespace gdi::text;
  if (before == U' ' || before == U'\t' || after == U' ' || after == U'\t') return false;
  if (!IsCjk(before) && !IsCjk(after)) return false;
  return !NoBreakBefore(after) && !NoBreakAfter(before);
}

bool TextBreakAllowedAt(StringView s, std::size_t i) {
  using namespace gdi::text;
  if (i == 0 || i >= s.size() || IsLowSurrogate(s[i])) return false;
  return TextBreakAllowed(CodePointBefore(s, i), CodePointAt(s, i));
}

namespace gdi::text {
namespace {

struct Line {
  // Trailing break spaces before a wrap point lie between end and next, so they are neither drawn
  // nor measured.
  Integer start = 0, end = 0;  // display characters shown (trailing break spaces left out)
  Integer next = 0;            // where the following line starts
  bool ellipsis = false;
  // Set only by Ellipsize: the shown text is [start, cut) followed by the dots.
  Integer cut = -1;            // with an ellipsis: characters kept up to here
  Integer width = 0;
};

// Keeps one advance per display character, plus shaped_, the range the font's measuring layout
// currently holds. LayoutHolds lets a line that matches that range be drawn from the layout
// without shaping it again.
class Formatter {
 public:
  Formatter(FontEntry& f, StringView disp, UINT format, Integer tabWidth)
      : f_(f), disp_(disp), format_(format), tabWidth_(tabWidth), adv_(disp.size(), 0), have_(disp.size(), 0) {}

  // Shapes a paragraph (or a line of one) in the font's layout; advances
  // are taken when lines must be measured character by character.
  void ShapeParagraph(Integer ps, Integer pe, bool perChar) {
    const auto at = static_cast<std::size_t>(ps);
    // Fast path: when SimpleAdvances succeeds it gives the width and every advance at once. The
    // layout is then left unused, so shaped_ is cleared and LayoutHolds fails for these lines.
    if (SimpleAdvances(f_, disp_.data() + ps, static_cast<std::size_t>(pe - ps), shapedWidth_, adv_.data() + at)) {
      std::fill(have_.begin() + ps, have_.begin() + pe, 1);
      shaped_ = {-1, -1};  // measured without the layout
      return;
    }
    MakeRun(f_, disp_.data() + ps, static_cast<std::size_t>(pe - ps), run_);
    shapedWidth_ = ShapeRun(f_, nullptr, run_);
    shaped_ = {ps, pe};
    // Tabs and prefix underlines need per-character x positions, so the advances are copied out
    // while the layout still holds this paragraph.
    if (perChar) TakeAdvances();
  }
  // Advances for [s, e): from the layout when it holds them, else shaped
  // on their own.
  void EnsureAdvances(Integer s, Integer e) {
    // Only the first character is checked: advances are always filled for a whole shaped range,
    // and lines are subranges of one.
    if (s >= e || (static_cast<std::size_t>(s) < have_.size() && have_[static_cast<std::size_t>(s)])) return;
    if (shaped_.first <= s && e <= shaped_.second) {
      TakeAdvances();
      return;
    }
    // shaped_ is set before TakeAdvances because it uses shaped_.first as the offset into adv_,
    // then cleared since the layout now holds a fragment and not a paragraph.
    MakeRun(f_, disp_.data() + s, static_cast<std::size_t>(e - s), run_);
    ShapeRun(f_, nullptr, run_);
    shaped_ = {s, e};
    TakeAdvances();
    shaped_ = {-1, -1};  // not a paragraph
  }
  Integer ShapedWidth() const { return shapedWidth_; }
  bool LayoutHolds(Integer s, Integer e) const { return shaped_.first == s && shaped_.second == e; }

  // With DT_EXPANDTABS a tab moves to the next multiple of tabWidth_: with tabWidth_ 64 and x 100
  // it advances 28; at x 128 it advances a full 64. A zero tab width makes tabs take no space.
  Integer Advance(Integer i, Integer x) const {
    if (disp_[static_cast<std::size_t>(i)] == u'\t' && (format_ & DT_EXPANDTABS))
      return tabWidth_ > 0 ? (x / tabWidth_ + 1) * tabWidth_ - x : 0;
    return adv_[static_cast<std::size_t>(i)];
  }
  // x before each character of [s, e], from the line's start.
  std::vector<Integer> Positions(Integer s, Integer e) const {
    std::vector<Integer> xs(static_cast<std::size_t>(e - s + 1), 0);
    Integer x = 0;
    for (Integer i = s; i < e; ++i) {
      x += Advance(i, x);
      xs[static_cast<std::size_t>(i - s + 1)] = x;
    }
    return xs;
  }
  Integer WidthOf(Integer s, Integer e) const { return Positions(s, e).back(); }

  // Breaks a shaped paragraph into lines no wider than limit.
  void Wrap(Integer ps, Integer pe, Integer limit, std::vector<Line>& out) const {
    Integer start = ps;
    do {
      Integer x = 0, candEnd = -1, candNext = -1, candWidth = 0;
      Integer spaceAt = -1, spaceX = 0;  // the current run of break spaces
      Integer i = start;
      bool broke = false;
      while (i < pe) {
        const Char c = disp_[static_cast<std::size_t>(i)];
        const bool space = IsBreakSpace(c);
        const Integer w = Advance(i, x);
        // i > start keeps at least one character on each line, so start always advances and the
        // loop ends; w > 0 keeps characters of zero advance on the line of the character they
        // follow.
        if (!space && i > start && x + w > limit && w > 0) {
          Line l;
          l.start = start;
          if (candEnd >= 0) {
            l.end = candEnd;
            l.next = candNext;
            l.width = candWidth;
          } else {
            // No break opportunity: the word breaks between characters.
            l.end = l.next = i;
            l.width = x;
          }
          out.push_back(l);
          start = l.next;
          broke = true;
          break;
        }
        if (space) {
          if (spaceAt < 0) {
            spaceAt = i;
            spaceX = x;
          }
        } else {
          spaceAt = -1;
        }
        x += w;
        // A candidate is only recorded before a character that is not a low surrogate, so a
        // surrogate pair is never split.
        if (i + 1 < pe && !IsLowSurrogate(disp_[static_cast<std::size_t>(i + 1)])) {
          const Char n = disp_[static_cast<std::size_t>(i + 1)];
          // After the last space of a run: the line would end where the run started and the next
          // line begin after it. For "ab  cd", at i = 3, candEnd is 2, candNext 4 and candWidth
          // the x before index 2.
          if (space && !IsBreakSpace(n)) {
            candEnd = spaceAt;
            candNext = i + 1;
            candWidth = spaceX;
          } else if (TextBreakAllowedAt(disp_.substr(static_cast<std::size_t>(ps), static_cast<std::size_t>(pe - ps)),
                                        static_cast<std::size_t>(i + 1 - ps))) {
            candEnd = candNext = i + 1;
            candWidth = x;
          }
        }
        ++i;
      }
      // The rest fits: the last line runs to pe, and its width includes any trailing spaces.
      if (!broke) {
        out.push_back(Line{start, pe, pe, false, -1, x});
        start = pe;
      }
    } while (start < pe);
  }

  // Cuts a line so that it and "..." fit in limit.
  void Ellipsize(Line& l, Integer limit, bool always) {
    if (!always && l.width <= limit) return;
    EnsureAdvances(l.start, l.end);
    // The first time the dots are measured, the font's layout is overwritten, so it no longer
    // holds the paragraph.
    if (f_.ellipsisWidth < 0) shaped_ = {-1, -1};  // measuring the dots uses the font's layout
    const Integer dots = EllipsisWidth(f_);
    std::vector<Integer> xs = Positions(l.start, l.end);
    Integer keep = l.start;
    for (Integer k = l.end; k >= l.start; --k) {
      const std::size_t at = static_cast<std::size_t>(k - l.start);
      // A cut never falls before a character of zero advance, which stays with the one before it;
      // k == l.end is tested first so adv_ is not indexed at the line's end.
      const bool boundary = k == l.end || k == l.start || adv_[static_cast<std::size_t>(k)] > 0 ||
                            disp_[static_cast<std::size_t>(k)] == u'\t';
      if (boundary && xs[at] + dots <= limit) {
        keep = k;
        break;
      }
    }
    l.ellipsis = true;
    l.cut = keep;
    l.width = xs[static_cast<std::size_t>(keep - l.start)] + dots;
  }

 private:
  FontEntry& f_;
  StringView disp_;
  UINT format_;
  Integer tabWidth_;
  std::vector<Integer> adv_;
  std::vector<char> have_;  // advances known
  Run run_;                 // the text in the font's layout

  // Copies the layout's advances into adv_ from shaped_.first, which must not be -1; the
  // thread_local buffer is reused between calls.
  void TakeAdvances() {
    thread_local std::vector<Integer> adv;
    RunAdvances(f_.layout, run_, adv);
    const auto at = static_cast<std::size_t>(shaped_.first);
    std::copy(adv.begin(), adv.end(), adv_.begin() + static_cast<std::ptrdiff_t>(at));
    std::fill(have_.begin() + static_cast<std::ptrdiff_t>(at), have_.begin() + static_cast<std::ptrdiff_t>(at + adv.size()), 1);
  }
  std::pair<Integer, Integer> shaped_{-1, -1};
  Integer shapedWidth_ = 0;
};

// Layouts for the pieces of one line.
class LayoutPool {
 public:
  explicit LayoutPool(FontEntry& f) : f_(f) {}
  ~LayoutPool() {
    for (PangoLayout* l : extra_) g_object_unref(l);
  }
  LayoutPool(const LayoutPool&) = delete;
  LayoutPool& operator=(const LayoutPool&) = delete;
  // Never the font's measuring layout: that may still hold a shaped
  // paragraph.
  PangoLayout* Get(std::size_t i) {
    if (i == 0) {
      if (!f_.spare) f_.spare = NewLayout(f_);
      return f_.spare;
    }
    while (extra_.size() < i) extra_.push_back(NewLayout(f_));
    return extra_[i - 1];
  }

 private:
  FontEntry& f_;
  std::vector<PangoLayout*> extra_;
};

}  // namespace

}  // namespace gdi::text

using namespace gdi;
using namespace gdi::text;

int DrawTextExW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  auto d = GetDc(dc);
  if (!d || !rect) return 0;
  if (params && params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  // A null text is accepted only with a zero count, then drawn as empty text.
  if (!text) {
    if (count != 0) return 0;
    text = u"";
  }
  // A negative count means the text ends at its NUL, scanned no further than kCoordLimit
  // characters.
  if (count < 0) {
    count = 0;
    while (text[count] && count < kCoordLimit) ++count;
  }
  Integer tabChars = 8;
  // DT_TABSTOP puts the tab size in characters in bits 8 to 15: a format with 0x0400 gives 4. The
  // bits are then cleared so later flag tests do not see them.
  if (format & DT_TABSTOP) {
    tabChars = static_cast<Integer>((format >> 8) & 0xFF);
    format &= ~0xFF00u;
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  if (params) params->uiLengthDrawn = 0;
  DcState& st = d->st;
  const bool calc = (format & DT_CALCRECT) != 0;
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool wordBreak = (format & DT_WORDBREAK) != 0 && !single;
  // Under DT_CALCRECT lines are still laid out and measured but nothing is painted.
  const bool noDraw =
      (d->recording &&
       RecordCall(*d, "DrawTextW", {rect->Left, rect->Top, rect->Right, rect->Bottom, static_cast<Integer>(format)},
                  String(text, static_cast<std::size_t>(count)))) ||
      calc;

  // Prefix characters: "&x" underlines x, "&&" shows "&".
  StringView disp(text, static_cast<std::size_t>(count));
  String prefixText;
  std::vector<Integer> orig;       // display character -> source index
  std::vector<Integer> prefixed;   // display characters to underline
  if (!(format & DT_NOPREFIX) && disp.find(u'&') != StringView::npos) {
    prefixText.reserve(static_cast<std::size_t>(count));
    for (Integer i = 0; i < count; ++i) {
      Char c = text[i];
      if (c == u'&') {
        // A lone '&' at the end is dropped. "A&&B&c" shows "A&Bc", with prefixed {3} and orig {0,
        // 2, 3, 5}.
        if (i + 1 >= count) break;
        ++i;
        if (text[i] != u'&') prefixed.push_back(static_cast<Integer>(prefixText.size()));
        c = text[i];
      }
      orig.push_back(i);
      prefixText.push_back(c);
    }
    disp = prefixText;
  }
  // Maps a display index back to the source, for uiLengthDrawn; without prefix processing the
  // index is used as is, capped at count.
  auto source = [&](Integer k) -> Integer {
    if (prefixText.empty() && orig.empty()) return std::min(k, static_cast<Integer>(count));
    if (k >= static_cast<Integer>(orig.size())) return count;
    return orig[static_cast<std::size_t>(k)];
  };

  // Held to the end of the call, painting included.
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontForDc(*d);
  if (!f) return 0;
  RtlScope rtl((format & DT_RTLREADING) != 0);

  TRect dr = MapRect(*d, *rect);
  const Integer leftMargin = params ? LogToDevX(st, params->iLeftMargin) : 0;
  const Integer rightMargin = params ? LogToDevX(st, params->iRightMargin) : 0;
  dr.Left += std::abs(leftMargin);
  dr.Right -= std::abs(rightMargin);
  const Integer limit = dr.Width();
  // DT_EXTERNALLEADING adds the font's external leading to every line.
  const Integer lineHeight = f->Height() + ((format & DT_EXTERNALLEADING) ? f->externalLeading : 0);
  const bool ellipsis = (format & DT_END_ELLIPSIS) != 0;
  const bool hasTabs = (format & DT_EXPANDTABS) && disp.find(u'\t') != StringView::npos;
  // The tab width is tabChars average character widths, in device units.
  Formatter fm(*f, disp, format, tabChars * f->aveCharWidth);

  // Paragraphs at CR, LF and CRLF; a final line break starts no new line.
  // Characters are measured one by one only where that is needed: tabs,
  // prefix underlines, and lines that do not fit.
  std::vector<Line> lines;
  const bool underlinePrefix = !(format & DT_HIDEPREFIX) && !prefixed.empty();
  const bool perChar = hasTabs || underlinePrefix;
  // Only a paragraph wider than limit under word breaking is wrapped; otherwise it is one line,
  // cut with an ellipsis if asked. With tabs the width is summed with tab expansion instead of
  // taken from the layout.
  auto addParagraph = [&](Integer ps, Integer pe) {
    fm.ShapeParagraph(ps, pe, perChar);
    const Integer w = hasTabs ? fm.WidthOf(ps, pe) : fm.ShapedWidth();
    if (wordBreak && w > limit) {
      fm.EnsureAdvances(ps, pe);
      fm.Wrap(ps, pe, limit, lines);
      return;
    }
    Line l{ps, pe, pe, false, -1, w};
    if (ellipsis) fm.Ellipsize(l, limit, false);
    lines.push_back(l);
  };
  if (!disp.empty()) {
    if (single) {
      addParagraph(0, static_cast<Integer>(disp.size()));
    } else {
      Integer ps = 0;
      const Integer n = static_cast<Integer>(disp.size());
      for (Integer i = 0; i < n; ++i) {
        const Char c = disp[static_cast<std::size_t>(i)];
        if (c != u'\r' && c != u'\n') continue;
        addParagraph(ps, i);
        // CRLF is one break; next is moved past the break characters so that uiLengthDrawn counts
        // them. A break at the very end leaves ps == n and adds no line.
        if (c == u'\r' && i + 1 < n && disp[static_cast<std::size_t>(i + 1)] == u'\n') ++i;
        ps = i + 1;
        lines.back().next = ps;
      }
      if (ps < n) addParagraph(ps, n);
    }
  }

  // Lines that do not fit are left out under DT_EDITCONTROL (never the
  // first); with an ellipsis the last one shown says that more follows.
  if (!calc && !single && (format & DT_EDITCONTROL) && lineHeight > 0) {
    // At least one line is kept, even when the rectangle is shorter than a line.
    const std::size_t fit = static_cast<std::size_t>(std::max(1, dr.Height() / lineHeight));
    if (lines.size() > fit) {
      lines.resize(fit);
      if (ellipsis) fm.Ellipsize(lines.back(), limit, true);
    }
  }

  Integer widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const Integer total = static_cast<Integer>(lines.size()) * lineHeight;
  // The source index where the line after the last kept one would start.
  if (params) params->uiLengthDrawn = static_cast<UINT>(lines.empty() ? count : source(lines.back().next));

  if (lines.empty()) {
    if (calc) {
      rect->Right = rect->Left;
      rect->Bottom = rect->Top;
    }
    return 0;
  }
  if (calc) {
    // Under DT_CALCRECT the margins are added back in logical units, and the height of all lines
    // is returned.
    rect->Right = rect->Left + (params ? params->iLeftMargin + params->iRightMargin : 0) + DevToLogX(st, widest);
    rect->Bottom = rect->Top + DevToLogY(st, total);
    return DevToLogY(st, total);
  }

  // Placement in device space.
  Integer top = dr.Top;
  if (single && (format & DT_VCENTER)) top = dr.Top + (dr.Height() - lineHeight) / 2;
  if (single && (format & DT_BOTTOM)) top = dr.Bottom - lineHeight;
  // A single line placed lower returns its offset plus a line: in a 100-unit rectangle with
  // 20-unit lines, DT_VCENTER puts it 40 down and returns 60, before the conversion to logical
  // units.
  const Integer result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? DevToLogY(st, top - dr.Top + lineHeight)
                                                                         : DevToLogY(st, total);
  if (noDraw) return result;

  UINT hAlign = format & (DT_CENTER | DT_RIGHT);
  // In an RTL layout left and right alignment swap; centring stays.
  if ((st.layout & LAYOUT_RTL) && hAlign != DT_CENTER) hAlign = hAlign == DT_RIGHT ? DT_LEFT : DT_RIGHT;
  auto lineX = [&](const Line& l) {
    if (hAlign & DT_CENTER) return dr.Left + (limit - l.width) / 2;
    if (hAlign == DT_RIGHT) return dr.Right - l.width;
    return dr.Left;
  };
  const LONG esc = st.font ? st.font->lf.lfEscapement : 0;
  // Normalized into [0, 3600) first, so -900 becomes 2700, that is 270 degrees.
  const double angle = ((esc % 3600 + 3600) % 3600) / 10.0 * kPi / 180.0;
  const bool clip = !(format & DT_NOCLIP);
  // Glyphs may reach a little outside their cells (overhangs, tall
  // fallback glyphs): a margin around each line.
  TRect bounds{};
  {
    const Integer m = angle == 0 ? lineHeight / 2 + 1 : lineHeight;
    bool any = false;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const Integer x = lineX(lines[li]), y = top + static_cast<Integer>(li) * lineHeight;
      // Only unrotated lines wholly outside the rectangle are skipped; the bounds of rotated lines
      // are kept whole.
      if (clip && angle == 0 && (y >= dr.Bottom || y + lineHeight <= dr.Top)) continue;
      TRect b = TurnedBounds(x, y, angle, -m, -m, lines[li].width + m, lineHeight + m);
      bounds = any ? TRect{std::min(bounds.Left, b.Left), std::min(bounds.Top, b.Top), std::max(bounds.Right, b.Right),
                           std::max(bounds.Bottom, b.Bottom)}
                   : b;
      any = true;
    }
    if (clip)
      bounds = TRect{std::max(bounds.Left, dr.Left), std::max(bounds.Top, dr.Top), std::min(bounds.Right, dr.Right),
                     std::min(bounds.Bottom, dr.Bottom)};
  }
  // Nothing to paint, but the height is still returned.
  if (bounds.Left >= bounds.Right || bounds.Top >= bounds.Bottom) return result;
  Painter p(dc, bounds);
  cairo_t* cr = p.cr();
  if (!cr) return result;
  // Antialiasing is used only for rotated text whose font asks for it.
  cairo_set_antialias(cr, f->antialias && angle != 0 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  if (clip) {
    p.Each([&](cairo_t* c) {
      cairo_rectangle(c, dr.Left, dr.Top, dr.Width(), dr.Height());
      cairo_clip(c);
    });
  }
  cairo_t* glyphs = p.glyphs();
  LineInk ink;
  ink.text = PenPixel(*d, st.textColor);
  ink.bk = PenPixel(*d, st.bkColor);
  ink.opaque = st.bkMode == OPAQUE;
  // DT_PREFIXONLY paints only the underlines, unless DT_NOPREFIX is also set.
  ink.drawText = !(format & DT_PREFIXONLY) || (format & DT_NOPREFIX);
  LayoutPool pool(*f);
  std::vector<Segment> segments;
  std::vector<std::pair<Integer, Integer>> underlines;
  Run run;
  double clipTop = -1e18, clipBottom = 1e18;
  if (clip && angle == 0) {
    clipTop = dr.Top;
    clipBottom = dr.Bottom;
  }
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const Integer y = top + static_cast<Integer>(li) * lineHeight;
    if (y + lineHeight <= clipTop || y >= clipBottom) continue;
    const Integer x = lineX(l);
    const Integer shownEnd = l.ellipsis ? l.cut : l.end;
    segments.clear();
    underlines.clear();
    // A line that is exactly the paragraph in the measuring layout is drawn from it. Otherwise the
    // shown text is split at tabs, which are not drawn, and each piece is shaped in its own pool
    // layout at its x; without tabs xs is {0} and the whole line is one piece at 0.
    if (!l.ellipsis && !hasTabs && fm.LayoutHolds(l.start, l.end)) {
      segments.push_back(Segment{f->layout, 0});
    } else {
      std::vector<Integer> xs = hasTabs ? fm.Positions(l.start, shownEnd) : std::vector<Integer>{0};
      Integer s = l.start;
      std::size_t piece = 0;
      while (true) {
        Integer e = s;
        while (e < shownEnd && !(hasTabs && disp[static_cast<std::size_t>(e)] == u'\t')) ++e;
        const bool last = e >= shownEnd;
        String part(disp.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)));
        // The dots go after the last piece, so they follow the kept text directly.
        if (last && l.ellipsis) part += kDots;
        if (!part.empty()) {
          PangoLayout* layout = pool.Get(piece++);
          MakeRun(*f, part.data(), part.size(), run);
          ShapeRun(*f, layout, run);
          segments.push_back(Segment{layout, xs.size() > 1 ? xs[static_cast<std::size_t>(s - l.start)] : 0});
        }
        if (last) break;
        s = e + 1;
      }
    }
    if (underlinePrefix) {
      std::vector<Integer> xs;
      for (Integer k : prefixed) {
        if (k < l.start || k >= shownEnd) continue;
        if (xs.empty()) xs = fm.Positions(l.start, shownEnd);
        const std::size_t at = static_cast<std::size_t>(k - l.start);
        // Each underline is the x of the prefixed character and its advance, from the line's
        // start.
        underlines.emplace_back(xs[at], xs[at + 1] - xs[at]);
      }
    }
    if (angle == 0) {
      PaintLine(cr, glyphs, *f, x, y, l.width, segments, ink, underlines);
    } else {
      p.Each([&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, x, y);
        // The line is drawn at the origin of a frame turned about its own top-left corner; cairo's
        // y axis points down, so the angle is negated to turn counterclockwise.
        cairo_rotate(c, -angle);
      });
      PaintLine(cr, glyphs, *f, 0, 0, l.width, segments, ink, underlines);
      p.Each([](cairo_t* c) { cairo_restore(c); });
    }
  }
  return result;
}

int DrawTextW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format) {
  return DrawTextExW(dc, text, count, rect, format, nullptr);
}
