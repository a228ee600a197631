// Text, positions and lines of a rich edit: EM_GETTEXTRANGE,
// EM_GETTEXTLENGTHEX, the line messages over display lines (word wrap with
// a formatting width) or paragraphs (otherwise), hit tests between
// positions and client points, the text limit, the selection's kind and
// its visibility.
#include <algorithm>

#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {
namespace {

using gdi::rich::kAnchorChar;
using gdi::rich::TDocument;

// The lines the line messages count: the view's display lines while lines
// wrap in a formatting rectangle of some width, else the paragraphs. Ends
// leave the line's break out.
class TLineTable {
 public:
  explicit TLineTable(TRichWindow& R) : doc_(R.S->Doc) {
    if (Wraps(R) && FormatRect(R).Width() > 0 && View(R).LineCount() > 0) layout_ = &View(R);
  }
  Integer Count() const { return layout_ ? static_cast<Integer>(layout_->LineCount()) : doc_.ParagraphCount(); }
  Integer Start(Integer I) const {
    return layout_ ? layout_->Line(static_cast<std::size_t>(I)).Start : doc_.ParagraphStart(I);
  }
  Integer End(Integer I) const {
    if (layout_) return layout_->Line(static_cast<std::size_t>(I)).End;
    return doc_.ParagraphStart(I) + static_cast<Integer>(doc_.Paragraph(I).Text.size());
  }
  // The line holding a position (clamped into the text).
  Integer LineOf(Integer Pos) const {
    Pos = std::clamp(Pos, 0, doc_.Length());
    return layout_ ? static_cast<Integer>(layout_->LineOf(Pos)) : doc_.ParagraphOf(Pos);
  }

 private:
  const TDocument& doc_;
  const gdi::rich::TLiveLayout* layout_ = nullptr;
};

// A range's ends clamped into the text; cpMax -1 (or any negative) is the
// end, and the ends are ordered.
std::pair<Integer, Integer> Clamped(const TDocument& Doc, const CHARRANGE& R) {
  const Integer n = Doc.Length();
  const Integer a = std::clamp<Integer>(R.cpMin, 0, n);
  const Integer b = R.cpMax < 0 ? n : std::clamp<Integer>(R.cpMax, 0, n);
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

String UnitsOf(const TDocument& Doc, Integer From, Integer To) {
  String out;
  out.reserve(static_cast<std::size_t>(std::max(0, To - From)));
  for (Integer p = Doc.ParagraphOf(From); p < Doc.ParagraphCount(); ++p) {
    const Integer start = Doc.ParagraphStart(p);
    if (start >= To) break;
    const String& text = Doc.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(text.size()));
    if (a < b) out.append(text, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    if (p + 1 < Doc.ParagraphCount() && start + static_cast<Integer>(text.size()) < To) out += u'\r';
  }
  return out;
}

LRESULT EMGetTextRange(TRichWindow& r, const TWindowMessage& m) {
  auto* tr = reinterpret_cast<TEXTRANGEW*>(m.LParam);
  if (!tr || !tr->lpstrText) return 0;
  const auto [a, b] = Clamped(r.S->Doc, tr->chrg);
  const String text = UnitsOf(r.S->Doc, a, b);
  std::copy(text.begin(), text.end(), tr->lpstrText);
  tr->lpstrText[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

// Characters (positions, a break as one) or, with GTL_USECRLF, plain text
// units (breaks as CR LF, objects left out).
LRESULT EMGetTextLengthEx(TRichWindow& r, const TWindowMessage& m) {
  const auto* g = reinterpret_cast<const GETTEXTLENGTHEX*>(m.WParam);
  if (!g) return E_INVALIDARG;
  if (g->flags & GTL_USECRLF) return static_cast<LRESULT>(r.S->Doc.PlainText().size());
  return r.S->Doc.Length();
}

LRESULT EMGetLineCount(TRichWindow& r, const TWindowMessage&) { return TLineTable(r).Count(); }

// wParam the line; the buffer's first word says how many units it holds.
// The line's text goes in with a CR for the break that ends it, cut at
// that size and not terminated.
LRESULT EMGetLine(TRichWindow& r, const TWindowMessage& m) {
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  const TLineTable lines(r);
  const Integer line = m.WParamInt();
  if (!buf || line < 0 || line >= lines.Count()) return 0;
  const Integer room = static_cast<Integer>(*reinterpret_cast<const WORD*>(buf));
  const Integer end = lines.End(line);
  // The break after the line, when there is one (a wrapped line has none).
  const bool brk = end < r.S->Doc.Length() && (line + 1 >= lines.Count() || lines.Start(line + 1) > end);
  const String text = UnitsOf(r.S->Doc, lines.Start(line), brk ? end + 1 : end);
  const Integer n = std::min(room, static_cast<Integer>(text.size()));
  std::copy_n(text.data(), n, buf);
  return n;
}

// wParam the line, -1 the caret's; a line past the last answers -1.
LRESULT EMLineIndex(TRichWindow& r, const TWindowMessage& m) {
  const TLineTable lines(r);
  const Integer line = m.WParamInt() < 0 ? lines.LineOf(RichEditCaret(*r.S)) : m.WParamInt();
  return line < lines.Count() ? lines.Start(line) : -1;
}

// wParam a position: the length of its line, without the break. -1: the
// characters not selected on the lines the selection touches.
LRESULT EMLineLength(TRichWindow& r, const TWindowMessage& m) {
  const TLineTable lines(r);
  if (m.WParamInt() >= 0) {
    const Integer line = lines.LineOf(m.WParamInt());
    return lines.End(line) - lines.Start(line);
  }
  const Integer first = lines.LineOf(r.S->SelMin), last = lines.LineOf(r.S->SelMax);
  return std::max(0, r.S->SelMin - lines.Start(first)) + std::max(0, lines.End(last) - r.S->SelMax);
}

// EM_LINEFROMCHAR: wParam a position (-1: the selection's start);
// EM_EXLINEFROMCHAR: lParam.
LRESULT EMLineFromChar(TRichWindow& r, const TWindowMessage& m) {
  const Integer pos = m.Msg == EM_EXLINEFROMCHAR ? m.LParamInt() : m.WParamInt();
  return TLineTable(r).LineOf(pos < 0 ? r.S->SelMin : pos);
}

// lParam a POINTL in client pixels: the nearest position.
LRESULT EMCharFromPos(TRichWindow& r, const TWindowMessage& m) {
  const auto* pt = reinterpret_cast<const POINTL*>(m.LParam);
  if (!pt) return 0;
  return View(r).PositionAt(ToLayout(r, TPoint{pt->x, pt->y}));
}

// wParam a POINTL that gets the client point of position lParam (the top
// of the caret there); without one, the point packed in the answer.
LRESULT EMPosFromChar(TRichWindow& r, const TWindowMessage& m) {
  const Integer pos = std::clamp(m.WParam ? m.LParamInt() : m.WParamInt(), 0, r.S->Doc.Length());
  const TPoint at = ToClient(r, View(r).CaretPoint(pos));
  if (auto* pt = reinterpret_cast<POINTL*>(m.WParam)) {
    pt->x = at.X;
    pt->y = at.Y;
    return 0;
  }
  return MAKELONG(static_cast<WORD>(at.X), static_cast<WORD>(at.Y));
}

// lParam the limit; 0 the default of 64K characters. Text already longer
// stays.
LRESULT EMExLimitText(TRichWindow& r, const TWindowMessage& m) {
  const Integer v = m.Msg == EM_EXLIMITTEXT ? m.LParamInt() : m.WParamInt();
  r.S->TextLimit = v <= 0 ? 65536 : v;
  return 0;
}

LRESULT EMGetLimitText(TRichWindow& r, const TWindowMessage&) { return r.S->TextLimit; }

LRESULT EMHideSelection(TRichWindow& r, const TWindowMessage& m) {
  r.S->SelectionOverride = m.WParam ? 1 : 2;
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
  return 0;
}

// SEL_EMPTY, or SEL_TEXT and SEL_OBJECT for what the selection holds, with
// SEL_MULTICHAR and SEL_MULTIOBJECT for more than one of each.
WORD SelectionType(const TRichEditState& S) {
  if (S.SelMin == S.SelMax) return SEL_EMPTY;
  Integer objects = 0, chars = 0;
  for (Char c : UnitsOf(S.Doc, S.SelMin, S.SelMax)) ++(c == kAnchorChar ? objects : chars);
  WORD type = 0;
  if (chars) type |= SEL_TEXT | (chars > 1 ? SEL_MULTICHAR : 0);
  if (objects) type |= SEL_OBJECT | (objects > 1 ? SEL_MULTIOBJECT : 0);
  return type;
}

LRESULT EMSelectionType(TRichWindow& r, const TWindowMessage&) { return SelectionType(*r.S); }

Integer RoomFor(const TRichEditState& S, Integer Wanted) {
  const Integer kept = S.Doc.Length() - (S.SelMax - S.SelMin);
  return std::clamp(S.TextLimit - kept, 0, Wanted);
}

}  // namespace ui::richedit
