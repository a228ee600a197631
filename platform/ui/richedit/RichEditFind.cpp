// Finding text in a rich edit (EM_FINDTEXT, EM_FINDTEXTW, EM_FINDTEXTEX,
// EM_FINDTEXTEXW): forward or backward over a range of positions, with
// or without case, whole words or anywhere.
//
// The text is searched paragraph by paragraph where it stands, without a
// copy of the document; only a search text holding a paragraph break reads
// the range as one string. Without FR_MATCHCASE both sides are compared
// upper-cased by the platform's locale-aware mapping, one code unit to one
// (kept in a table, so folding a paragraph is one look-up per unit).
#include <algorithm>
#include <array>

#include "platform/core/SysUtils.h"
#include "platform/ui/richedit/RichEditOps.h"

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

struct TFinder {
  String What;  // breaks as CR; upper-cased without MatchCase
  bool MatchCase = false, WholeWord = false;
  const std::array<Char, 0x10000>* Fold = nullptr;
  String Buffer;  // a folded piece of text

  // The window [A, B) of Text, folded when the case does not count.
  StringView Window(StringView Text, std::size_t A, std::size_t B) {
    StringView w = Text.substr(A, B - A);
    if (MatchCase) return w;
    Buffer.resize(w.size());
    const auto& f = *Fold;
    for (std::size_t i = 0; i < w.size(); ++i) Buffer[i] = f[w[i]];
    return Buffer;
  }
};

// A match at [At, At + Length) of the document stands as a whole word.
bool WholeWordAt(const TDocument& D, Integer At, Integer Length) {
  const Integer end = At + Length;
  if (At > 0 && ContinuesWord(D.CharAt(At - 1)) && ContinuesWord(D.CharAt(At))) return false;
  if (end < D.Length() && ContinuesWord(D.CharAt(end - 1)) && ContinuesWord(D.CharAt(end))) return false;
  return true;
}

// The characters [From, To) as one string, a break as CR.
String RangeString(const TDocument& D, Integer From, Integer To) {
  String out;
  out.reserve(static_cast<std::size_t>(To - From));
  for (Integer p = D.ParagraphOf(From); p < D.ParagraphCount(); ++p) {
    const Integer start = D.ParagraphStart(p);
    if (start >= To) break;
    const String& t = D.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(t.size()));
    if (a < b) out.append(t, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    if (start + static_cast<Integer>(t.size()) < To && p + 1 < D.ParagraphCount()) out += u'\r';
  }
  return out;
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
      for (std::size_t at = hay.find(what); at != StringView::npos; at = hay.find(what, at + 1))
        if (ok(base + static_cast<Integer>(at))) return base + static_cast<Integer>(at);
    } else {
      for (std::size_t at = hay.rfind(what); at != StringView::npos; at = at ? hay.rfind(what, at - 1) : StringView::npos)
        if (ok(base + static_cast<Integer>(at))) return base + static_cast<Integer>(at);
    }
    return -1;
  };
  if (what.find(u'\r') != StringView::npos) {
    const String range = RangeString(D, From, To);
    return scan(F.Window(range, 0, range.size()), From);
  }
  // No break in the text: a match lies inside one paragraph.
  const Integer first = D.ParagraphOf(From), last = D.ParagraphOf(To);
  for (Integer i = 0; i <= last - first; ++i) {
    const Integer p = Down ? first + i : last - i;
    const Integer start = D.ParagraphStart(p);
    const String& t = D.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(t.size()));
    if (b - a < len) continue;
    const Integer at = scan(F.Window(t, static_cast<std::size_t>(a), static_cast<std::size_t>(b)), start + a);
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
