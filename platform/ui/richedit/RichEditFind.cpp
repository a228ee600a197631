// Finding text in a rich edit (EM_FINDTEXT, EM_FINDTEXTW, EM_FINDTEXTEX,
// EM_FINDTEXTEXW): forward or backward over a range of positions, with
// or without case, whole words or anywhere.
//
// The text is searched paragraph by paragraph where it stands, without a
// copy of the document; only a search text holding a paragraph break reads
// the range as one string. Without FR_MATCHCASE both sides are compared
// upper-cased by the platform's locale-aware mapping, one code unit to one
// (kept in a table of every unit).
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/ui/richedit/RichEditOps.h"
#include "platform/ui/richedit/RichEditWindow.h"

namespace ui {
namespace richedit {
namespace {

using gdi::rich::TDocument;

const std::array<Char, 0x10000>& FoldTable() {
  static const std::array<Char, 0x10000> table = [] {
    std::array<Char, 0x10000> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<Char>(i);
    // Surrogates stay themselves: the mapping works on whole characters.
    CharUpperBuff(t.data(), 0xD800);
    CharUpperBuff(t.data() + 0xE000, 0x10000 - 0xE000);
    return t;
  }();
  return table;
}

// A Latin letter or digit: what continues a word. Every other character,
// a CJK ideograph included, is a word boundary of its own.
bool ContinuesWord(Char c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The units of each folded value, in ascending order: Units[Start[v]] up
// to Units[Start[v + 1]] are those that fold to v. Made once, so a search
// finds the units folding to its first one without a walk over the table.
struct TUnfoldTable {
  std::vector<Char> Units;
  std::vector<std::uint32_t> Start;
};

const TUnfoldTable& UnfoldTable() {
  static const TUnfoldTable table = [] {
    const auto& f = FoldTable();
    TUnfoldTable t;
    t.Start.assign(f.size() + 1, 0);
    for (Char c : f) ++t.Start[static_cast<std::size_t>(c) + 1];
    for (std::size_t v = 1; v < t.Start.size(); ++v) t.Start[v] += t.Start[v - 1];
    t.Units.resize(f.size());
    std::vector<std::uint32_t> next(t.Start.begin(), t.Start.end() - 1);
    for (std::size_t c = 0; c < f.size(); ++c) t.Units[next[f[c]]++] = static_cast<Char>(c);
    return t;
  }();
  return table;
}

// The text looked for and how it is compared. Without case, a match is
// looked for where a unit of the text folds to the first unit looked for:
// such units are found straight in the text (one or two of them, as for
// CJK characters and letters, by a plain search), and only there is the
// rest compared folded.
struct TFinder {
  String What;  // breaks as CR; upper-cased without MatchCase
  bool MatchCase = false, WholeWord = false;
  const std::array<Char, 0x10000>* Fold = nullptr;
  std::vector<Char> Starts;  // the units that fold to What[0]

  void Prepare() {
    if (MatchCase || What.empty()) return;
    const TUnfoldTable& u = UnfoldTable();
    const std::size_t v = What[0];
    Starts.assign(u.Units.begin() + u.Start[v], u.Units.begin() + u.Start[v + 1]);
  }

  bool MatchAt(StringView Hay, std::size_t At) const {
    const auto& f = *Fold;
    for (std::size_t k = 1; k < What.size(); ++k)
      if (f[Hay[At + k]] != What[k]) return false;
    return true;
  }

  // The first match at or after From (npos: none).
  std::size_t Next(StringView Hay, std::size_t From) const {
    if (MatchCase) return Hay.find(What, From);
    if (Hay.size() < What.size()) return StringView::npos;
    const std::size_t last = Hay.size() - What.size();
    for (std::size_t at = From; at <= last; ++at) {
      if (Starts.size() == 1) {
        at = Hay.find(Starts[0], at);
        if (at == StringView::npos || at > last) return StringView::npos;
      } else if (std::find(Starts.begin(), Starts.end(), Hay[at]) == Starts.end()) {
        continue;
      }
      if (MatchAt(Hay, at)) return at;
    }
    return StringView::npos;
  }

  // The last match at or before Before (npos: none).
  std::size_t Previous(StringView Hay, std::size_t Before) const {
    if (MatchCase) return Hay.rfind(What, Before);
    if (Hay.size() < What.size()) return StringView::npos;
    for (std::size_t at = std::min(Before, Hay.size() - What.size()) + 1; at-- > 0;)
      if (std::find(Starts.begin(), Starts.end(), Hay[at]) != Starts.end() && MatchAt(Hay, at)) return at;
    return StringView::npos;
  }
};

// A match at [At, At + Length) of the document stands as a whole word.
bool WholeWordAt(const TDocument& D, Integer At, Integer Length) {
  const Integer end = At + Length;
  if (At > 0 && ContinuesWord(D.CharAt(At - 1)) && ContinuesWord(D.CharAt(At))) return false;
  if (end < D.Length() && ContinuesWord(D.CharAt(end - 1)) && ContinuesWord(D.CharAt(end))) return false;
  return true;
}

// The first match in [From, To) (forward) or the last (backward); -1.
Integer Search(const TDocument& D, TFinder& F, Integer From, Integer To, bool Down) {
  const auto len = static_cast<Integer>(F.What.size());
  if (len == 0 || To - From < len) return -1;
  const StringView what = F.What;
  const auto ok = [&](Integer at) { return !F.WholeWord || WholeWordAt(D, at, len); };
  // Each place a match starts in Hay (a piece of the document starting at
  // Base), first to last or last to first.
  const auto scan = [&](StringView hay, Integer base) -> Integer {
    if (Down) {
      for (std::size_t at = F.Next(hay, 0); at != StringView::npos; at = F.Next(hay, at + 1))
        if (ok(base + static_cast<Integer>(at))) return base + static_cast<Integer>(at);
    } else {
      for (std::size_t at = F.Previous(hay, StringView::npos); at != StringView::npos;
           at = at ? F.Previous(hay, at - 1) : StringView::npos)
        if (ok(base + static_cast<Integer>(at))) return base + static_cast<Integer>(at);
    }
    return -1;
  };
  if (what.find(u'\r') != StringView::npos) return scan(UnitsOf(D, From, To), From);
  // No break in the text: a match lies inside one paragraph.
  const Integer first = D.ParagraphOf(From), last = D.ParagraphOf(To);
  for (Integer i = 0; i <= last - first; ++i) {
    const Integer p = Down ? first + i : last - i;
    const Integer start = D.ParagraphStart(p);
    const String& t = D.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(t.size()));
    if (b - a < len) continue;
    const Integer at = scan(StringView(t).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)), start + a);
    if (at >= 0) return at;
  }
  return -1;
}

// The range a find message names, as [From, To) in search order's terms:
// forward from cpMin to cpMax (-1: the end), backward from cpMin (-1: the
// end) down to cpMax.
LRESULT Find(TRichWindow& R, CHARRANGE Range, const Char* Text, WPARAM Flags, CHARRANGE* Found) {
  if (Found) *Found = CHARRANGE{-1, -1};
  if (!Text) return -1;
  const TDocument& d = R.S->Doc;
  const Integer n = d.Length();
  TFinder f;
  f.MatchCase = (Flags & FR_MATCHCASE) != 0;
  f.WholeWord = (Flags & FR_WHOLEWORD) != 0;
  f.Fold = &FoldTable();
  // CR LF and LF in the text stand for a paragraph break.
  for (const Char* c = Text; *c; ++c) {
    if (*c == u'\r' && c[1] == u'\n') ++c;
    f.What += *c == u'\n' ? u'\r' : *c;
  }
  if (!f.MatchCase)
    for (Char& c : f.What) c = (*f.Fold)[c];
  f.Prepare();
  const bool down = (Flags & FR_DOWN) != 0;
  Integer from, to;
  if (down) {
    from = std::clamp<Integer>(Range.cpMin, 0, n);
    to = Range.cpMax < 0 ? n : std::clamp<Integer>(Range.cpMax, from, n);
  } else {
    to = Range.cpMin < 0 ? n : std::clamp<Integer>(Range.cpMin, 0, n);
    from = std::clamp<Integer>(Range.cpMax, 0, to);
  }
  const Integer at = Search(d, f, from, to, down);
  if (at >= 0 && Found) *Found = CHARRANGE{at, at + static_cast<Integer>(f.What.size())};
  return at;
}

}  // namespace

LRESULT EMFindText(TRichWindow& R, const TWindowMessage& M) {
  const auto* ft = reinterpret_cast<const FINDTEXTW*>(M.LParam);
  if (!ft) return -1;
  return Find(R, ft->chrg, ft->lpstrText, M.WParam, nullptr);
}

LRESULT EMFindTextEx(TRichWindow& R, const TWindowMessage& M) {
  auto* ft = reinterpret_cast<FINDTEXTEXW*>(M.LParam);
  if (!ft) return -1;
  return Find(R, ft->chrg, ft->lpstrText, M.WParam, &ft->chrgText);
}

}  // namespace richedit
}  // namespace ui
