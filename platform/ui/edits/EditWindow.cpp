// The standard edit window ("EDIT"): single-line and multi-line text with a
// caret and a selection, typing, keys, mouse selection, clipboard, one
// level of undo, word wrap, scrolling, the formatting rectangle and margins,
// and the EM_ messages.
//
// A multi-line text is kept as its lines (split at CR LF) with the start
// position of each line computed on demand, so that changes at the end of a
// long text cost only the line concerned. Word wrap (a multi-line edit
// without ES_AUTOHSCROLL) splits lines into the lines shown; it is worked
// out per line when something needs the lines shown (painting, the line
// messages, the caret), never for text that nobody looks at.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/clipboard/ClipboardText.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {
namespace {

// Limit that EM_LIMITTEXT sets when given zero or a negative count; OnChar and Insertable compare
// text lengths against Limit.
constexpr Integer kNoLimit = 0x7FFFFFFE;
// Limit a new edit starts with, until EM_LIMITTEXT changes it.
constexpr Integer kDefaultLimit = 32767;

// One level of undo: undoing puts Removed back in place of the Inserted characters that start at
// Pos. While Can is false there is nothing to undo.
struct TUndo {
  bool Can = false;
  Integer Pos = 0;       // where the change was made
  String Removed;        // the text it removed
  Integer Inserted = 0;  // the length of the text it put there
  bool Typing = false;   // typed characters: later ones join this change
};

// Break columns of one hard line, cached until Valid is cleared. Once WrapOf has computed them,
// Starts holds at least the 0, so a line always has Starts.size() shown pieces.
struct TWrap {
  bool Valid = false;
  std::vector<Integer> Starts;  // columns where shown lines begin (first is 0)
};

// State of one edit window, kept in Edits() under its handle. Lines hold the text without line
// breaks, but every text position counts two characters for each CR LF between lines. Starts and
// VisFirst are prefix caches that are only right below StartsValid and VisValid. Their entry 0 is
// always 0, so those counts never go below 1.
struct TEdit {
  HWND Wnd = 0;
  // Never empty: SetAllText starts again from one empty line, and ReplaceText never erases the
  // line where a change begins.
  std::vector<String> Lines{String()};
  // Starts[i] is Starts[i - 1] plus that line's length plus 2 for its break. For the lines "ab"
  // and "c" this gives 0 and 4.
  std::vector<Integer> Starts{0};  // text position of each line
  std::size_t StartsValid = 1;     // Starts[0, StartsValid) are right
  std::vector<TWrap> Wraps{TWrap{}};
  std::vector<Integer> VisFirst{0};  // shown-line number of each line's first piece
  std::size_t VisValid = 1;
  // Wrap width that the cached wraps were made for; -1 when the edit does not wrap. CheckWrapWidth
  // compares it with the width now available.
  Integer WrapWidth = -1;
  // Anchor stays put while Caret moves; the selection is [min, max) of the two, and both are text
  // positions that count CR LF.
  Integer Anchor = 0, Caret = 0;
  Integer Limit = kDefaultLimit;
  bool Modified = false;
  // Character shown in place of each character; zero for none. It has effect only in a single-line
  // edit.
  Char Password = 0;
  HFONT Font = nullptr;
  TCharWidths Widths;
  // Pixels left free inside the formatting rectangle, on the left and on the right.
  Integer MarginL = 1, MarginR = 1;
  // When false, the formatting rectangle is the current client rectangle, read again on each use.
  bool RectSet = false;
  TRect Rect{};
  Integer XScroll = 0;  // pixels
  Integer TopLine = 0;  // first shown line
  TUndo Undo;
  bool Focus = false;
  bool Tracking = false;
  // Balloon tip window shown for this edit, or 0; HideBalloon clears it.
  HWND Balloon = 0;
};

// Map from window handle to edit state. EditWindowProc fills it on a window's first message and
// erases it at WM_NCDESTROY. Code that sends messages or notifications looks the window up again
// afterwards, because the receiver may destroy the window meanwhile.
std::unordered_map<HWND, std::unique_ptr<TEdit>>& Edits() {
  static std::unordered_map<HWND, std::unique_ptr<TEdit>> m;
  return m;
}

// Null when the window has no state, for instance after it was destroyed during a notification.
TEdit* Find(HWND h) {
  auto it = Edits().find(h);
  return it == Edits().end() ? nullptr : it->second.get();
}

// The style is read from the window on every call. Changes made with SetWindowLongW, as
// EM_SETREADONLY does, therefore take effect at once.
DWORD StyleOf(const TEdit& e) { return static_cast<DWORD>(GetWindowLongW(e.Wnd, GWL_STYLE)); }
bool Multi(const TEdit& e) { return (StyleOf(e) & ES_MULTILINE) != 0; }
bool ReadOnly(const TEdit& e) { return (StyleOf(e) & ES_READONLY) != 0; }
// Only a multi-line edit without horizontal autoscroll wraps.
bool Wrapping(const TEdit& e) {
  DWORD s = StyleOf(e);
  return (s & ES_MULTILINE) && !(s & ES_AUTOHSCROLL);
}
// A multi-line edit keeps its Password value but shows its text as it is.
bool PasswordMode(const TEdit& e) { return e.Password != 0 && !Multi(e); }
bool Visible(const TEdit& e) { return IsWindowVisible(e.Wnd) != FALSE; }

// ---- Text ---------------------------------------------------------------------------

Integer LineLen(const TEdit& e, std::size_t i) { return static_cast<Integer>(e.Lines[i].size()); }

// Extends the valid prefix of Starts to cover line upto, after resizing Starts when the line count
// changed. For "ab", "", "xyz" with StartsValid 1 and upto 2, Starts[1] = 0 + 2 + 2 = 4 and
// Starts[2] = 4 + 0 + 2 = 6. The loop begins at 1 at the lowest, because Starts[0] stays 0.
void EnsureStarts(TEdit& e, std::size_t upto) {
  if (e.Starts.size() != e.Lines.size()) e.Starts.resize(e.Lines.size());
  for (std::size_t i = std::max<std::size_t>(e.StartsValid, 1); i <= upto && i < e.Lines.size(); ++i)
    e.Starts[i] = e.Starts[i - 1] + LineLen(e, i - 1) + 2;
  // The valid count only grows here, and it never goes past the line count; InvalidateLayoutFrom
  // is what lowers it.
  e.StartsValid = std::max(e.StartsValid, std::min(upto + 1, e.Lines.size()));
}

// Start position of line i. Only the lines between the valid prefix and i are summed.
Integer LineStart(TEdit& e, std::size_t i) {
  EnsureStarts(e, i);
  return e.Starts[i];
}

// Start of the last line plus its length, so each break counts 2: "ab\r\nc" has length 4 + 1 = 5.
Integer TextLen(TEdit& e) {
  std::size_t last = e.Lines.size() - 1;
  return LineStart(e, last) + LineLen(e, last);
}

Integer LineOfPos(TEdit& e, Integer p) {
  if (e.Lines.size() == 1) return 0;
  EnsureStarts(e, e.Lines.size() - 1);
  auto it = std::upper_bound(e.Starts.begin(), e.Starts.end(), p);
  return static_cast<Integer>(std::max<std::ptrdiff_t>(0, (it - e.Starts.begin()) - 1));
}

// A position moved out of a line break onto the end of its line.
Integer Snap(TEdit& e, Integer p) {
  // Clamps p to the text, moves a position inside a CR LF back to the end of its line, then moves
  // it off the second half of a surrogate pair. In "ab\r\nc", p = 3 becomes 2.
  p = std::clamp(p, 0, TextLen(e));
  Integer l = LineOfPos(e, p);
  Integer col = p - LineStart(e, l);
  if (col > LineLen(e, l)) p = LineStart(e, l) + LineLen(e, l);
  // Not between the halves of a surrogate pair.
  col = p - LineStart(e, l);
  const String& s = e.Lines[l];
  if (col > 0 && IsSurrogatePairAt(s, col - 1)) --p;
  return p;
}

// Text of [a, b), with CR LF put back between lines and each line cut to its part. For the lines
// "ab" and "cd", a = 1 and b = 5 give "b\r\nc".
String Range(TEdit& e, Integer a, Integer b) {
  String out;
  if (a >= b) return out;
  Integer la = LineOfPos(e, a), lb = LineOfPos(e, b);
  for (Integer l = la; l <= lb; ++l) {
    Integer s = LineStart(e, l);
    Integer from = std::max(0, a - s), to = std::min(LineLen(e, l), b - s);
    if (to > from) out.append(e.Lines[l], from, to - from);
    if (l < lb) out += u"\r\n";
  }
  return out;
}

// Same walk as Range, but the text goes straight into out and no terminator is written. With
// snapped ends, b - a characters are written, so the caller must give that much room.
void CopyTextTo(TEdit& e, Integer a, Integer b, Char* out) {
  if (a >= b) return;
  Integer la = LineOfPos(e, a), lb = LineOfPos(e, b);
  for (Integer l = la; l <= lb; ++l) {
    Integer s = LineStart(e, l);
    Integer from = std::max(0, a - s), to = std::min(LineLen(e, l), b - s);
    if (to > from) out = std::copy(e.Lines[l].begin() + from, e.Lines[l].begin() + to, out);
    if (l < lb) {
      *out++ = u'\r';
      *out++ = u'\n';
    }
  }
}

// Keeps cache entries up to and including line, because a line's start and first shown line depend
// only on the lines before it. Entries after it are worked out again on demand.
void InvalidateLayoutFrom(TEdit& e, std::size_t line) {
  e.StartsValid = std::min(e.StartsValid, line + 1);
  e.VisValid = std::min(e.VisValid, line + 1);
}

// Replaces [a, b) by ins (positions already snapped); the text model only.
void ReplaceText(TEdit& e, Integer a, Integer b, StringView ins) {
  // A single-line edit keeps the whole text in Lines[0] and takes ins as it is; nothing is split
  // at CR LF here.
  if (!Multi(e)) {
    e.Lines[0].replace(a, b - a, ins);
    e.Wraps[0].Valid = false;
    return;
  }
  // Multi-line splice: the head of line la gets the first piece of ins, the pieces between become
  // their own lines, and the last piece gets the tail of line lb.
  Integer la = LineOfPos(e, a), lb = LineOfPos(e, b);
  Integer ca = a - LineStart(e, la), cb = b - LineStart(e, lb);
  // The tail is copied before line la is cut, since la and lb may be the same line.
  String tail = e.Lines[lb].substr(cb);
  e.Lines[la].resize(ca);
  // The inserted text's lines.
  std::vector<StringView> pieces;
  std::size_t from = 0;
  // Splits ins at each CR LF: "x\r\ny" gives "x" and "y", "" gives one empty piece, and "\r\n"
  // gives two empty pieces.
  for (;;) {
    std::size_t at = ins.find(u"\r\n", from);
    if (at == StringView::npos) {
      pieces.push_back(ins.substr(from));
      break;
    }
    pieces.push_back(ins.substr(from, at - from));
    from = at + 2;
  }
  e.Lines[la].append(pieces[0]);
  std::size_t keep = static_cast<std::size_t>(la) + 1;
  // Lines la+1..lb go; pieces 1.. come.
  std::size_t drop = static_cast<std::size_t>(lb - la);
  std::size_t add = pieces.size() - 1;
  // Without a break in ins, the tail joins line la at once; otherwise the loop below puts it on
  // the last new line.
  if (add == 0) e.Lines[la] += tail;
  if (drop > add) {
    e.Lines.erase(e.Lines.begin() + keep, e.Lines.begin() + keep + (drop - add));
    e.Wraps.erase(e.Wraps.begin() + keep, e.Wraps.begin() + keep + (drop - add));
  } else if (add > drop) {
    e.Lines.insert(e.Lines.begin() + keep, add - drop, String());
    e.Wraps.insert(e.Wraps.begin() + keep, add - drop, TWrap{});
  }
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    String& line = e.Lines[la + i];
    line.assign(pieces[i]);
    if (i + 1 == pieces.size()) line += tail;
    e.Wraps[la + i].Valid = false;
  }
  // The first line of the change is rewrapped as well, since its head and tail changed.
  e.Wraps[la].Valid = false;
  // The caches match the new line count again; InvalidateLayoutFrom marks every entry after la as
  // stale.
  e.Starts.resize(e.Lines.size());
  e.VisFirst.resize(e.Lines.size());
  InvalidateLayoutFrom(e, la);
}

// Drops all lines and caches, then rebuilds the text. A multi-line edit inserts the text at 0, so
// ReplaceText splits it at CR LF. Caret, undo, scroll and the modified flag stay as they are;
// callers set them.
void SetAllText(TEdit& e, StringView text) {
  e.Lines.assign(1, String());
  e.Wraps.assign(1, TWrap{});
  e.Starts.assign(1, 0);
  e.VisFirst.assign(1, 0);
  e.StartsValid = 1;
  e.VisValid = 1;
  if (!Multi(e)) {
    e.Lines[0].assign(text);
    return;
  }
  ReplaceText(e, 0, 0, text);
}

// ES_UPPERCASE wins when both case styles are set.
String CaseConverted(const TEdit& e, StringView s) {
  DWORD st = StyleOf(e);
  if (st & ES_UPPERCASE) return AnsiUpperCase(s);
  if (st & ES_LOWERCASE) return AnsiLowerCase(s);
  return String(s);
}

// ---- Shown lines (word wrap) ------------------------------------------------------------

TRect FormatRect(TEdit& e) {
  // The rectangle from EM_SETRECT when set, else the client rectangle.
  if (e.RectSet) return e.Rect;
  RECT r{};
  GetClientRect(e.Wnd, &r);
  return r;
}

Integer TextLeft(TEdit& e) { return FormatRect(e).Left + e.MarginL; }
// Width between the margins inside the formatting rectangle, never below 0; it is also the wrap
// width.
Integer AvailWidth(TEdit& e) {
  TRect r = FormatRect(e);
  return std::max(0, r.Right - e.MarginR - (r.Left + e.MarginL));
}
Integer LineHeight(TEdit& e) { return e.Widths.Height(); }
// Eight average character widths, at least 1, so the tab arithmetic in RunWidth, WrapOf and
// DrawRun never divides by zero.
Integer TabWidth(TEdit& e) { return std::max(1, e.Widths.AveWidth() * 8); }

// In password mode each character is as wide as the password character, and the second half of a
// surrogate pair is 0 wide, so a pair counts as one mask character. Otherwise the width comes from
// the font table, which is also given the following character.
Integer CharW(TEdit& e, const String& s, std::size_t i) {
  if (PasswordMode(e)) return i > 0 && IsSurrogatePairAt(s, i - 1) ? 0 : e.Widths.Width(e.Password);
  return e.Widths.Width(s[i], i + 1 < s.size() ? s[i + 1] : 0);
}

// Width of s[from, to) drawn from x0 (tabs stop at multiples of the tab width).
Integer RunWidth(TEdit& e, const String& s, Integer from, Integer to, Integer x0 = 0) {
  // Returns a width, not an end x. x0 matters only for tabs, which jump to the next multiple of
  // the tab width counted from the same origin as x0. With tab width 32 and x0 = 10, a tab moves x
  // to 32. A single-line edit measures tabs as plain characters.
  Integer x = x0;
  for (Integer i = from; i < to; ++i) {
    if (s[i] == u'\t' && Multi(e)) {
      Integer t = TabWidth(e);
      x = (x / t + 1) * t;
    } else {
      x += CharW(e, s, static_cast<std::size_t>(i));
    }
  }
  return x - x0;
}

// When the available width changes (size, margins, rectangle, or wrapping switched on or off),
// every line's wrap is marked stale and VisFirst keeps only its first entry. VisCount, PieceOfVis
// and VisOfPos call it before they use wrap data.
void CheckWrapWidth(TEdit& e) {
  Integer w = Wrapping(e) ? AvailWidth(e) : -1;
  if (w != e.WrapWidth) {
    e.WrapWidth = w;
    for (auto& wr : e.Wraps) wr.Valid = false;
    e.VisValid = 1;
  }
}

// Whether a line may break after c: after a blank, tab or hyphen, or when c or next falls in one
// of the ranges below.
bool BreakAfter(Char c, Char next) {
  if (c == u' ' || c == u'\t' || c == u'-') return true;
  // Between ideographs (and after one).
  auto wide = [](Char ch) { return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
                                   (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF); };
  return wide(c) || wide(next);
}

// Greedy fill of the line's breaks, recomputed only when Valid was cleared. A character starts a
// new piece when it would overflow, is not the first character of its piece, and is not a space;
// spaces may overflow and hang at a piece's end. The break goes to the last break opportunity in
// the piece, else before the character. With width 30 and 10-pixel characters, "ab cd" wraps as
// "ab " and "cd": the break falls after the space at column 3.
const TWrap& WrapOf(TEdit& e, std::size_t line) {
  TWrap& w = e.Wraps[line];
  if (w.Valid) return w;
  w.Starts.assign(1, 0);
  w.Valid = true;
  Integer width = e.WrapWidth;
  const String& s = e.Lines[line];
  // Zero width or an empty line keeps a single piece.
  if (width <= 0 || s.empty()) return w;
  Integer x = 0, segStart = 0, lastBreak = -1;
  for (Integer i = 0; i < static_cast<Integer>(s.size()); ++i) {
    // Tab width counts from the piece's own start, because x restarts at each new piece.
    Integer cw = s[i] == u'\t' ? TabWidth(e) - (x % TabWidth(e)) : CharW(e, s, static_cast<std::size_t>(i));
    if (x + cw > width && i > segStart && s[i] != u' ') {
      Integer at = lastBreak > segStart ? lastBreak : i;
      // A piece never starts on the second half of a surrogate pair.
      if (at > 0 && IsSurrogatePairAt(s, at - 1)) --at;
      // Stepping back to segStart or before would make an empty piece, so the break falls before
      // character i; each piece keeps at least one character.
      if (at <= segStart) at = i;
      w.Starts.push_back(at);
      segStart = at;
      lastBreak = -1;
      // Width of the characters already moved to the new piece, from its start up to i.
      x = RunWidth(e, s, segStart, i);
      cw = s[i] == u'\t' ? TabWidth(e) - (x % TabWidth(e)) : CharW(e, s, static_cast<std::size_t>(i));
    }
    x += cw;
    if (BreakAfter(s[i], i + 1 < static_cast<Integer>(s.size()) ? s[i + 1] : 0)) lastBreak = i + 1;
  }
  return w;
}

// Uses the cached WrapWidth, so callers run CheckWrapWidth first.
Integer PiecesOf(TEdit& e, std::size_t line) {
  if (!Wrapping(e)) return 1;
  return static_cast<Integer>(WrapOf(e, line).Starts.size());
}

// Same prefix scheme as EnsureStarts, for shown lines: VisFirst[i] = VisFirst[i - 1] + pieces of
// line i - 1. Pieces 2, 1, 3 give VisFirst 0, 2, 3.
void EnsureVis(TEdit& e, std::size_t upto) {
  if (e.VisFirst.size() != e.Lines.size()) e.VisFirst.resize(e.Lines.size());
  for (std::size_t i = std::max<std::size_t>(e.VisValid, 1); i <= upto && i < e.Lines.size(); ++i)
    e.VisFirst[i] = e.VisFirst[i - 1] + PiecesOf(e, i - 1);
  e.VisValid = std::max(e.VisValid, std::min(upto + 1, e.Lines.size()));
}

// First shown line of the last line plus its pieces; with pieces 2, 1, 3 that is 3 + 3 = 6.
// Without wrap each hard line is one shown line.
Integer VisCount(TEdit& e) {
  if (!Wrapping(e)) return static_cast<Integer>(e.Lines.size());
  CheckWrapWidth(e);
  std::size_t last = e.Lines.size() - 1;
  EnsureVis(e, last);
  return e.VisFirst[last] + PiecesOf(e, last);
}

// Part of a hard line shown as one line: columns [From, To) of Line.
struct TPiece {
  Integer Line = 0;  // hard line
  Integer From = 0;  // columns of the line
  Integer To = 0;
};

TPiece PieceOfVis(TEdit& e, Integer v) {
  TPiece p;
  if (!Wrapping(e)) {
    p.Line = std::clamp<Integer>(v, 0, static_cast<Integer>(e.Lines.size()) - 1);
    p.To = LineLen(e, p.Line);
    return p;
  }
  CheckWrapWidth(e);
  EnsureVis(e, e.Lines.size() - 1);
  auto it = std::upper_bound(e.VisFirst.begin(), e.VisFirst.end(), v);
  p.Line = static_cast<Integer>(std::max<std::ptrdiff_t>(0, (it - e.VisFirst.begin()) - 1));
  const TWrap& w = WrapOf(e, p.Line);
  Integer k = std::clamp<Integer>(v - e.VisFirst[p.Line], 0, static_cast<Integer>(w.Starts.size()) - 1);
  p.From = w.Starts[k];
  p.To = k + 1 < static_cast<Integer>(w.Starts.size()) ? w.Starts[k + 1] : LineLen(e, p.Line);
  return p;
}

// The shown line of a position, and the position's column in its line.
Integer VisOfPos(TEdit& e, Integer p, Integer* col = nullptr) {
  // The piece whose start column is the last one not above the column. A position exactly at a
  // break belongs to the next piece: with starts 0 and 3, column 3 is on piece 1. This is why
  // PosOfPoint and End step back before a wrapped piece's end.
  Integer l = LineOfPos(e, p);
  Integer c = p - LineStart(e, l);
  if (col) *col = c;
  if (!Wrapping(e)) return l;
  CheckWrapWidth(e);
  EnsureVis(e, static_cast<std::size_t>(l));
  const TWrap& w = WrapOf(e, l);
  auto it = std::upper_bound(w.Starts.begin(), w.Starts.end(), c);
  return e.VisFirst[l] + static_cast<Integer>((it - w.Starts.begin()) - 1);
}

// Pixel offset for centred or right-aligned text, 0 when the piece fills the width. With 100
// pixels free and a 40-pixel piece, ES_CENTER gives 30 and ES_RIGHT gives 60; ES_CENTER is checked
// first.
Integer AlignOffset(TEdit& e, Integer width) {
  DWORD st = StyleOf(e);
  Integer avail = AvailWidth(e);
  if (width >= avail) return 0;
  if (st & ES_CENTER) return (avail - width) / 2;
  // The right-aligning extended style aligns the text as ES_RIGHT does.
  const DWORD ex = static_cast<DWORD>(GetWindowLongW(e.Wnd, GWL_EXSTYLE));
  if ((st & ES_RIGHT) || (ex & WS_EX_RIGHT)) return avail - width;
  return 0;
}

Integer PieceWidth(TEdit& e, const TPiece& p) { return RunWidth(e, e.Lines[p.Line], p.From, p.To); }

// Client coordinates of the top-left of the character at p.
TPoint PointOfPos(TEdit& e, Integer p) {
  // x adds the text's left edge, the piece's alignment and the width of its characters before the
  // column, less the horizontal scroll when not wrapping. y counts rows from TopLine, so lines
  // above the view give a negative y.
  Integer col = 0;
  Integer v = VisOfPos(e, p, &col);
  TPiece pc = PieceOfVis(e, v);
  Integer x = TextLeft(e) + AlignOffset(e, PieceWidth(e, pc)) + RunWidth(e, e.Lines[pc.Line], pc.From, col) -
              (Wrapping(e) ? 0 : e.XScroll);
  Integer y = FormatRect(e).Top + (v - e.TopLine) * LineHeight(e);
  return {x, y};
}

// Whole lines that fit the formatting rectangle, at least 1.
Integer VisibleLines(TEdit& e) {
  TRect r = FormatRect(e);
  return std::max(1, r.Height() / LineHeight(e));
}

// The position nearest a client point.
Integer PosOfPoint(TEdit& e, TPoint pt) {
  // Rows round down for points above the top, so the row falls before TopLine: with a line height
  // of 16, dy = -1 and dy = -16 give TopLine - 1, and dy = -17 gives TopLine - 2. The row is then
  // clamped to the shown lines; a single-line edit always uses row 0.
  Integer lh = LineHeight(e);
  Integer v = 0;
  if (Multi(e)) {
    Integer dy = pt.Y - FormatRect(e).Top;
    v = e.TopLine + (dy < 0 ? -1 - (-dy - 1) / lh : dy / lh);
    v = std::clamp(v, 0, VisCount(e) - 1);
  }
  TPiece pc = PieceOfVis(e, v);
  const String& s = e.Lines[pc.Line];
  // x is made relative to where the piece's first character is drawn.
  Integer x = pt.X - (TextLeft(e) + AlignOffset(e, PieceWidth(e, pc)) - (Wrapping(e) ? 0 : e.XScroll));
  Integer cx = 0, col = pc.From;
  // Walks the piece until the point lies left of the rounded-up middle of a character. For a
  // 7-pixel character the threshold is cx + 4: a point at cx + 3 lands before it and one at cx + 4
  // after it. A surrogate pair is stepped over as one character.
  while (col < pc.To) {
    Integer cw = RunWidth(e, s, col, col + 1, cx);
    Integer step = (col + 1 < pc.To && IsHighSurrogate(s[col]) && IsLowSurrogate(s[col + 1])) ? 2 : 1;
    if (x < cx + cw / 2 + (cw % 2)) break;
    cx += cw;
    col += step;
  }
  // A click past a wrapped piece's end stays on that line: before its last
  // blank, so the caret shows there.
  if (col == pc.To && pc.To < LineLen(e, pc.Line) && col > pc.From) --col;
  return LineStart(e, pc.Line) + col;
}

// ---- Notifications, caret, scrolling --------------------------------------------------------

void UpdateScrollBars(TEdit& e) {
  // Does nothing while hidden or without scroll bar styles; WM_SHOWWINDOW calls it again when the
  // window is shown. The vertical range is the shown lines, with one page of VisibleLines at
  // TopLine.
  DWORD st = StyleOf(e);
  if (!(st & (WS_VSCROLL | WS_HSCROLL)) || !Visible(e)) return;
  if (st & WS_VSCROLL) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = VisCount(e) - 1;
    si.nPage = static_cast<UINT>(VisibleLines(e));
    si.nPos = e.TopLine;
    SetScrollInfo(e.Wnd, SB_VERT, &si, TRUE);
  }
  if (st & WS_HSCROLL) {
    // The widest of the lines now in view sets the horizontal range, so that range follows the
    // vertical scroll. A wrapping edit uses only the available width.
    Integer widest = 0;
    if (!Wrapping(e)) {
      Integer first = e.TopLine, last = std::min<Integer>(static_cast<Integer>(e.Lines.size()), first + VisibleLines(e));
      for (Integer l = first; l < last; ++l) widest = std::max(widest, RunWidth(e, e.Lines[l], 0, LineLen(e, l)));
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(widest, AvailWidth(e));
    si.nPage = static_cast<UINT>(AvailWidth(e));
    si.nPos = e.XScroll;
    SetScrollInfo(e.Wnd, SB_HORZ, &si, TRUE);
  }
}

void Redraw(TEdit& e) {
  // Invalidates the whole client, with erase, only when visible.
  if (Visible(e)) InvalidateRect(e.Wnd, nullptr, TRUE);
}

void UpdateCaret(TEdit& e) {
  // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS, so it is moved only while focused.
  if (!e.Focus) return;
  TPoint p = PointOfPos(e, e.Caret);
  SetCaretPos(p.X, p.Y);
}

// Moves the view so that the caret shows.
void ScrollCaret(TEdit& e) {
  // Vertically, TopLine moves just enough to bring the caret's row into [TopLine, TopLine + n).
  // Horizontally (when not wrapping), a caret outside the view moves it a quarter of the width
  // past the caret. Then no more than one pixel is left past the piece's end, and the caret is
  // brought back into view. With a width of 100, a 300-pixel piece, XScroll 0 and the caret at
  // 150, XScroll becomes 150 - 100 + 1 + 25 = 76.
  Integer col = 0;
  Integer v = VisOfPos(e, e.Caret, &col);
  bool moved = false;
  if (Multi(e)) {
    Integer n = VisibleLines(e);
    Integer top = e.TopLine;
    if (v < top) top = v;
    else if (v >= top + n) top = v - n + 1;
    if (top != e.TopLine) {
      e.TopLine = std::max(0, top);
      moved = true;
    }
  }
  if (!Wrapping(e)) {
    TPiece pc = PieceOfVis(e, v);
    Integer avail = AvailWidth(e);
    // Text coordinates: alignment included, the left edge and margin not.
    Integer x = AlignOffset(e, PieceWidth(e, pc)) + RunWidth(e, e.Lines[pc.Line], pc.From, col);
    Integer width = PieceWidth(e, pc);
    Integer xs = e.XScroll;
    if (x < xs) xs = std::max(0, x - avail / 4);
    else if (x > xs + avail - 1) xs = x - avail + 1 + avail / 4;
    // No empty space beyond the text's end.
    xs = std::min(xs, std::max(0, width - avail + 1));
    // The end clamp can pull the view back past the caret, as with the caret at the text's end, so
    // the caret is shown again.
    if (x > xs + avail - 1) xs = x - avail + 1;
    xs = std::max(0, xs);
    if (xs != e.XScroll) {
      e.XScroll = xs;
      moved = true;
    }
  }
  // The window is repainted only when the view moved; the caret is placed in either case.
  if (moved) {
    Redraw(e);
    UpdateScrollBars(e);
  }
  UpdateCaret(e);
}

// Sends a notification; false when the window went away meanwhile.
bool Notify(HWND wnd, Word code) {
  // The parent may destroy the edit while handling the notification, so the state is looked up
  // again. Callers stop using their TEdit after false.
  NotifyParent(wnd, code);
  return Find(wnd) != nullptr;
}

void HideBalloon(TEdit& e) {
  // The field is cleared before the tip is hidden, so it is already empty during the hide call.
  if (e.Balloon) {
    HWND b = e.Balloon;
    e.Balloon = 0;
    HideBalloonTip(b);
  }
}

// After a change of the text: the caret at Caret, view, notifications.
void AfterChange(HWND wnd, bool notifyChange = true) {
  // Takes the handle, not the state, and looks the window up again, since the text change may have
  // come from a message whose sender destroyed it. EN_UPDATE goes only to a visible edit.
  // EN_CHANGE follows unless the window went away after EN_UPDATE.
  TEdit* e = Find(wnd);
  if (!e) return;
  if (Visible(*e)) {
    ScrollCaret(*e);
    Redraw(*e);
    UpdateScrollBars(*e);
  }
  if (!notifyChange) return;
  if (Visible(*e) && !Notify(wnd, EN_UPDATE)) return;
  Notify(wnd, EN_CHANGE);
}

// Clear drops the undo record, Record keeps the change as one undo step, and Typing lets following
// typed characters join the step.
enum class TUndoKind { Clear, Record, Typing };

// Replaces the selection-like range [a, b) by ins as an edit of the user's
// (or EM_REPLACESEL): undo, modified flag, caret after the new text.
void Edit(TEdit& e, Integer a, Integer b, StringView ins, TUndoKind undo) {
  // The removed text is read before the change, as undo needs it. Typing joins the last record
  // only when nothing was removed and it continues right after the last typed text. Typing "a" at
  // 5 records {5, "", 1}; then "b" at 6 makes Inserted 2, so one undo removes "ab". Leaves an
  // empty selection after the new text and sends nothing; callers call AfterChange.
  if (a > b) std::swap(a, b);
  String removed = undo == TUndoKind::Clear ? String() : Range(e, a, b);
  ReplaceText(e, a, b, ins);
  Integer n = static_cast<Integer>(ins.size());
  if (undo == TUndoKind::Clear) {
    e.Undo = TUndo{};
  } else if (undo == TUndoKind::Typing && removed.empty() && e.Undo.Can && e.Undo.Typing &&
             a == e.Undo.Pos + e.Undo.Inserted) {
    e.Undo.Inserted += n;
  } else {
    e.Undo = TUndo{true, a, std::move(removed), n, undo == TUndoKind::Typing};
  }
  e.Anchor = e.Caret = a + n;
  e.Modified = true;
}

// What may be inserted at a selection of length selLen: single-line text
// stops at its first line break; the text limit cuts it.
String Insertable(TEdit& e, StringView text, Integer selLen, bool* cut = nullptr) {
  // A single-line edit takes the text up to its first CR or LF. The case style is applied before
  // room is worked out, from the length the text will have without the selection. When the text is
  // cut, a trailing first half of a surrogate pair or a trailing CR is dropped, so no pair or CR
  // LF is split. With limit 10, length 8 and a 2-character selection, room is 4: "abc\r\ndef" is
  // cut to "abc\r" and then to "abc".
  String s;
  if (!Multi(e)) {
    std::size_t br = text.find_first_of(u"\r\n");
    s.assign(text.substr(0, br));
  } else {
    s.assign(text);
  }
  s = CaseConverted(e, s);
  Integer room = e.Limit - (TextLen(e) - selLen);
  if (room < 0) room = 0;
  if (static_cast<Integer>(s.size()) > room) {
    Integer n = room;
    if (n > 0 && IsHighSurrogate(s[n - 1])) --n;
    if (n > 0 && s[n - 1] == u'\r') --n;
    s.resize(n);
    if (cut) *cut = true;
  }
  return s;
}

Integer SelStart(const TEdit& e) { return std::min(e.Anchor, e.Caret); }
Integer SelEnd(const TEdit& e) { return std::max(e.Anchor, e.Caret); }

void ReplaceSelection(HWND wnd, StringView text, TUndoKind undo) {
  // EN_MAXTEXT follows the change notifications, and only if the window still exists.
  TEdit* e = Find(wnd);
  if (!e) return;
  Integer a = SelStart(*e), b = SelEnd(*e);
  bool cut = false;
  String s = Insertable(*e, text, b - a, &cut);
  Edit(*e, a, b, s, undo);
  AfterChange(wnd);
  if (cut && Find(wnd)) Notify(wnd, EN_MAXTEXT);
}

void SetSelection(TEdit& e, Integer anchor, Integer caret) {
  // Both ends are snapped. Nothing happens when they equal the current selection. The view is not
  // scrolled; callers call ScrollCaret when needed.
  anchor = Snap(e, anchor);
  caret = Snap(e, caret);
  if (anchor == e.Anchor && caret == e.Caret) return;
  e.Anchor = anchor;
  e.Caret = caret;
  if (Visible(e)) Redraw(e);
  UpdateCaret(e);
}

// ---- Caret moves --------------------------------------------------------------------------

Integer NextPos(TEdit& e, Integer p) {
  // One character forward, a surrogate pair as one. From a line's end it jumps over the CR LF to
  // the next line's start; at the text's end it stays.
  Integer l = LineOfPos(e, p), col = p - LineStart(e, l);
  const String& s = e.Lines[l];
  if (col < static_cast<Integer>(s.size())) {
    return p + (IsSurrogatePairAt(s, col) ? 2 : 1);
  }
  return l + 1 < static_cast<Integer>(e.Lines.size()) ? LineStart(e, l + 1) : p;
}

Integer PrevPos(TEdit& e, Integer p) {
  // Mirror of NextPos: from a line's start it goes back to the previous line's end.
  Integer l = LineOfPos(e, p), col = p - LineStart(e, l);
  const String& s = e.Lines[l];
  if (col > 0) return p - ((col >= 2 && IsSurrogatePairAt(s, col - 2)) ? 2 : 1);
  return l > 0 ? LineStart(e, l - 1) + LineLen(e, l - 1) : p;
}

bool WordChar(Char c) {
  // Letters, digits and underscore in ASCII, and every unit from 0x80 up except the two excluded.
  return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         (c >= 0x80 && c != 0x3000 && c != 0xA0);
}

Char CharAt(TEdit& e, Integer p) {
  // A position at a line's end answers '\n', so the word moves treat a line break as a stop.
  Integer l = LineOfPos(e, p), col = p - LineStart(e, l);
  return col < LineLen(e, l) ? e.Lines[l][col] : u'\n';
}

Integer NextWord(TEdit& e, Integer p) {
  // A line break is stepped over alone. Otherwise the run of word or non-word characters is
  // skipped, stopping at a space, and then the blanks after it. In "ab  cd", position 0 moves to
  // 4.
  Integer end = TextLen(e);
  if (p >= end) return end;
  if (CharAt(e, p) == u'\n') return NextPos(e, p);
  bool word = WordChar(CharAt(e, p));
  while (p < end && CharAt(e, p) != u'\n' && WordChar(CharAt(e, p)) == word && !(CharAt(e, p) == u' ')) p = NextPos(e, p);
  while (p < end && (CharAt(e, p) == u' ' || CharAt(e, p) == u'\t')) p = NextPos(e, p);
  return p;
}

Integer PrevWord(TEdit& e, Integer p) {
  // Steps back over blanks; landing on a line's end stops there. Otherwise it goes back to the
  // start of the run of the same class. In "ab  cd", position 4 moves back over two blanks to 'b'
  // and then to 0.
  if (p <= 0) return 0;
  Integer q = PrevPos(e, p);
  while (q > 0 && (CharAt(e, q) == u' ' || CharAt(e, q) == u'\t')) q = PrevPos(e, q);
  if (CharAt(e, q) == u'\n') return q;
  bool word = WordChar(CharAt(e, q));
  while (q > 0) {
    Integer r = PrevPos(e, q);
    Char c = CharAt(e, r);
    if (c == u'\n' || c == u' ' || c == u'\t' || WordChar(c) != word) break;
    q = r;
  }
  return q;
}

void WordAt(TEdit& e, Integer p, Integer& from, Integer& to) {
  // Classes: 0 for blanks, 1 for word characters, 2 for others. A position past the line's last
  // character uses that last character. In "ab cd", column 1 gives the run [0, 2), widened by its
  // trailing space to [0, 3).
  Integer l = LineOfPos(e, p), col = p - LineStart(e, l);
  const String& s = e.Lines[l];
  if (s.empty()) {
    from = to = p;
    return;
  }
  if (col >= static_cast<Integer>(s.size())) col = static_cast<Integer>(s.size()) - 1;
  auto cls = [&](Char c) { return c == u' ' || c == u'\t' ? 0 : WordChar(c) ? 1 : 2; };
  int k = cls(s[col]);
  Integer a = col, b = col + 1;
  while (a > 0 && cls(s[a - 1]) == k) --a;
  while (b < static_cast<Integer>(s.size()) && cls(s[b]) == k) ++b;
  // A word takes its trailing blanks, as a double click does.
  if (k != 0)
    while (b < static_cast<Integer>(s.size()) && s[b] == u' ') ++b;
  from = LineStart(e, l) + a;
  to = LineStart(e, l) + b;
}

// ---- Clipboard ------------------------------------------------------------------------------

void CopySelection(TEdit& e) {
  // An empty selection or password mode copies nothing. The block gets b - a units of text plus
  // the terminator, filled by CopyTextTo and handed to SetClipboardTextBlock after unlocking.
  Integer a = SelStart(e), b = SelEnd(e);
  if (a == b || PasswordMode(e)) return;
  // Straight into the block: a long text is not copied twice.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (static_cast<std::size_t>(b - a) + 1) * sizeof(Char));
  if (!h) return;
  auto* p = static_cast<Char*>(GlobalLock(h));
  CopyTextTo(e, a, b, p);
  p[b - a] = 0;
  GlobalUnlock(h);
  SetClipboardTextBlock(e.Wnd, h);
}

// ---- Painting -------------------------------------------------------------------------------

void DrawRun(TEdit& e, HDC dc, Integer x, Integer y, const String& s, Integer from, Integer to, Integer tabX0) {
  // Tabs are stepped over; everything else goes out in runs.
  Integer i = from;
  // Draws s[from, to) from x. Tabs advance x to the next stop counted from tabX0; Paint passes the
  // piece's x0 for all of its runs, so the stops agree across the selection's edges. Password mode
  // draws one mask character per character, and a surrogate pair as one.
  String shown;
  while (i < to) {
    if (s[i] == u'\t' && Multi(e)) {
      Integer t = TabWidth(e);
      Integer rel = x - tabX0;
      x = tabX0 + (rel / t + 1) * t;
      ++i;
      continue;
    }
    Integer j = i;
    while (j < to && !(s[j] == u'\t' && Multi(e))) ++j;
    if (PasswordMode(e)) {
      shown.clear();
      for (Integer k = i; k < j; ++k)
        if (!(k > i && IsSurrogatePairAt(s, k - 1))) shown += e.Password;
    } else {
      shown.assign(s, i, j - i);
    }
    ExtTextOutW(dc, x, y, 0, nullptr, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
    // x advances by the measured width, which uses the same CharW as the mask drawn above.
    x += RunWidth(e, s, i, j);
    i = j;
  }
}

// Given draws into that DC (a paint copy or PaintTo) and validates nothing.
void Paint(TEdit& e, HDC Given) {
  // The brush comes from the WM_CTLCOLORSTATIC answer for a read-only or disabled edit and from
  // WM_CTLCOLOREDIT otherwise, falling back to the window colour. The text colour is read after
  // that call, so the parent's choice is kept for unselected text. The clip to the formatting
  // rectangle is set after SaveDC, so RestoreDC removes it.
  PAINTSTRUCT ps;
  HDC dc = Given ? Given : BeginPaint(e.Wnd, &ps);
  if (!dc) return;
  RECT client{};
  GetClientRect(e.Wnd, &client);
  bool enabled = IsWindowEnabled(e.Wnd) != FALSE;
  HBRUSH bg = ControlColors(e.Wnd, (ReadOnly(e) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  FillRect(dc, &client, bg ? bg : GetSysColorBrush(COLOR_WINDOW));
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF textColor = GetTextColor(dc);
  HGDIOBJ oldFont = SelectObject(dc, e.Font ? e.Font : DefaultControlFont());
  SetBkMode(dc, TRANSPARENT);
  int saved = SaveDC(dc);
  TRect fr = FormatRect(e);
  IntersectClipRect(dc, fr.Left, fr.Top, fr.Right, fr.Bottom);
  Integer lh = LineHeight(e);
  Integer count = VisCount(e);
  // One more row than fits, for a partly shown bottom line.
  Integer lines = Multi(e) ? VisibleLines(e) + 1 : 1;
  // The selection is shown only with focus or with ES_NOHIDESEL.
  bool showSel = e.Focus || (StyleOf(e) & ES_NOHIDESEL);
  Integer sa = SelStart(e), sb = SelEnd(e);
  HBRUSH hl = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (Integer v = e.TopLine; v < count && v < e.TopLine + lines; ++v) {
    TPiece pc = PieceOfVis(e, v);
    const String& s = e.Lines[pc.Line];
    Integer y = fr.Top + (v - e.TopLine) * lh;
    Integer x0 = TextLeft(e) + AlignOffset(e, PieceWidth(e, pc)) - (Wrapping(e) ? 0 : e.XScroll);
    Integer base = LineStart(e, pc.Line);
    Integer a = pc.From, b = pc.From;
    if (showSel && sa != sb) {
      // The selection clamped to this piece's columns; a piece outside it gets a == b. For piece
      // [3, 8) at base 0 and selection 5 to 20, this gives a = 5 and b = 8.
      a = std::clamp(sa - base, pc.From, pc.To);
      b = std::clamp(sb - base, pc.From, pc.To);
    }
    Integer xa = x0 + RunWidth(e, s, pc.From, a);
    // The width is measured from the piece's origin, so tabs inside the selection stop where
    // DrawRun puts them.
    Integer xb = xa + RunWidth(e, s, a, b, xa - x0) ;
    SetTextColor(dc, textColor);
    DrawRun(e, dc, x0, y, s, pc.From, a, x0);
    DrawRun(e, dc, xb, y, s, b, pc.To, x0);
    // The highlight is filled and the selected text is drawn over it last, in the highlight text
    // colour.
    if (b > a) {
      RECT r{xa, y, xb, y + lh};
      FillRect(dc, &r, hl);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawRun(e, dc, xa, y, s, a, b, x0);
    }
  }
  RestoreDC(dc, saved);
  SelectObject(dc, oldFont);
  if (!Given) EndPaint(e.Wnd, &ps);
}

// ---- Keys and characters -----------------------------------------------------------------

bool KeyDown(Word vk) { return GetKeyState(vk) < 0; }

void MoveCaret(HWND wnd, TEdit& e, Integer to, bool extend) {
  // Extending keeps the anchor; otherwise the selection collapses at the new position.
  to = Snap(e, to);
  if (extend) SetSelection(e, e.Anchor, to);
  else SetSelection(e, to, to);
  if (Find(wnd)) ScrollCaret(*Find(wnd));
}

void DeleteRange(HWND wnd, TEdit& e, Integer a, Integer b) {
  // An empty range changes nothing: no undo record and no notification.
  if (a == b) return;
  Edit(e, a, b, StringView(), TUndoKind::Record);
  AfterChange(wnd);
}

void OnKeyDown(HWND wnd, TEdit& e, Word vk) {
  // Modifier states are read while the key is handled. With a selection and no Shift or Ctrl, Left
  // and Right collapse it to its start or end.
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  bool multi = Multi(e);
  Integer caret = e.Caret;
  switch (vk) {
    case VK_LEFT:
      if (!shift && e.Anchor != e.Caret && !ctrl) MoveCaret(wnd, e, SelStart(e), false);
      else MoveCaret(wnd, e, ctrl ? PrevWord(e, caret) : PrevPos(e, caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && e.Anchor != e.Caret && !ctrl) MoveCaret(wnd, e, SelEnd(e), false);
      else MoveCaret(wnd, e, ctrl ? NextWord(e, caret) : NextPos(e, caret), shift);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      // A single-line edit moves Up and Down like Left and Right; Page Up and Page Down do
      // nothing.
      if (!multi) {
        if (vk == VK_UP) MoveCaret(wnd, e, PrevPos(e, caret), shift);
        else if (vk == VK_DOWN) MoveCaret(wnd, e, NextPos(e, caret), shift);
        break;
      }
      // The caret keeps its pixel x on the target row. The row, one line or one page away, is
      // clamped to the shown lines; paging 10 from row 2 of 5 lands on row 4.
      Integer step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines(e);
      Integer v = VisOfPos(e, caret) + ((vk == VK_UP || vk == VK_PRIOR) ? -step : step);
      v = std::clamp(v, 0, VisCount(e) - 1);
      TPoint pt = PointOfPos(e, caret);
      // The row may lie outside the view; PosOfPoint accepts it, and MoveCaret scrolls to it.
      pt.Y = FormatRect(e).Top + (v - e.TopLine) * LineHeight(e);
      MoveCaret(wnd, e, PosOfPoint(e, pt), shift);
      break;
    }
    case VK_HOME:
      if (ctrl || !multi) {
        MoveCaret(wnd, e, 0, shift);
      } else {
        TPiece pc = PieceOfVis(e, VisOfPos(e, caret));
        MoveCaret(wnd, e, LineStart(e, pc.Line) + pc.From, shift);
      }
      break;
    case VK_END:
      if (ctrl || !multi) {
        MoveCaret(wnd, e, TextLen(e), shift);
      } else {
        TPiece pc = PieceOfVis(e, VisOfPos(e, caret));
        Integer to = pc.To;
        if (pc.To < LineLen(e, pc.Line) && to > pc.From) --to;  // before a wrapped line's break blank
        MoveCaret(wnd, e, LineStart(e, pc.Line) + to, shift);
      }
      break;
    case VK_DELETE:
      // Shift+Delete cuts. Otherwise Delete removes the selection, or the next character or, with
      // Ctrl, up to the next word; a read-only edit ignores it.
      if (shift) {
        SendMessageW(wnd, WM_CUT, 0, 0);
      } else if (!ReadOnly(e)) {
        if (e.Anchor != e.Caret) DeleteRange(wnd, e, SelStart(e), SelEnd(e));
        else DeleteRange(wnd, e, caret, ctrl ? NextWord(e, caret) : NextPos(e, caret));
      }
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (ctrl) SendMessageW(wnd, WM_COPY, 0, 0);
      else if (shift) SendMessageW(wnd, WM_PASTE, 0, 0);
      break;
    default:
      break;
  }
}

// With ES_NUMBER, only ASCII digits may be typed.
bool AllowedNumber(Char c) { return c >= u'0' && c <= u'9'; }

void OnChar(HWND wnd, TEdit& e, Char c) {
  // These four codes only send the copy, paste, cut and undo messages. That happens before the
  // read-only check, so copying works in a read-only edit; the other handlers check read-only
  // themselves.
  switch (c) {
    case 3:
      SendMessageW(wnd, WM_COPY, 0, 0);
      return;
    case 22:
      SendMessageW(wnd, WM_PASTE, 0, 0);
      return;
    case 24:
      SendMessageW(wnd, WM_CUT, 0, 0);
      return;
    case 26:
      SendMessageW(wnd, WM_UNDO, 0, 0);
      return;
    default:
      break;
  }
  if (ReadOnly(e)) return;
  // Deletes the selection, or the character before the caret, a surrogate pair as one.
  if (c == 8) {
    if (e.Anchor != e.Caret) DeleteRange(wnd, e, SelStart(e), SelEnd(e));
    else DeleteRange(wnd, e, PrevPos(e, e.Caret), e.Caret);
    return;
  }
  String ins;
  // Enter inserts CR LF and Tab inserts a tab, both only in a multi-line edit. Other control codes
  // and 127 are ignored.
  if (c == u'\r' || c == u'\n') {
    if (!Multi(e)) return;
    ins = u"\r\n";
  } else if (c == u'\t') {
    if (!Multi(e)) return;
    ins = u"\t";
  } else if (c < 32 || c == 127) {
    return;
  } else {
    if ((StyleOf(e) & ES_NUMBER) && !AllowedNumber(c)) {
      MessageBeep(0);
      return;
    }
    ins.assign(1, c);
    ins = CaseConverted(e, ins);
  }
  Integer a = SelStart(e), b = SelEnd(e);
  // A typed character is never cut: when it does not fit, nothing changes and EN_MAXTEXT is sent.
  // With limit 10, length 10 and no selection, 11 > 10 refuses; with one character selected, 10 -
  // 1 + 1 = 10 fits.
  if (TextLen(e) - (b - a) + static_cast<Integer>(ins.size()) > e.Limit) {
    Notify(wnd, EN_MAXTEXT);
    return;
  }
  Edit(e, a, b, ins, TUndoKind::Typing);
  AfterChange(wnd);
}

void DoUndo(HWND wnd, TEdit& e) {
  // Swaps the recorded range's current text with the removed text and records the reverse. After
  // typing "ab" at 5, an undo removes it and records {5, "ab", 0}; a second undo puts "ab" back
  // and selects it. The new record is not a typing one, so the next typed character starts a new
  // step.
  if (!e.Undo.Can) return;
  TUndo u = e.Undo;
  Integer a = u.Pos, b = u.Pos + u.Inserted;
  b = std::min(b, TextLen(e));
  String now = Range(e, a, b);
  ReplaceText(e, a, b, u.Removed);
  // Undoing again redoes.
  e.Undo = TUndo{true, a, std::move(now), static_cast<Integer>(u.Removed.size()), false};
  e.Anchor = a;
  e.Caret = a + static_cast<Integer>(u.Removed.size());
  e.Modified = true;
  AfterChange(wnd);
}

// ---- Lines answered by the line messages -------------------------------------------------------

Integer LineIndexOf(TEdit& e, Integer v) {
  if (v < 0) v = VisOfPos(e, e.Caret);
  if (!Multi(e)) return v == 0 ? 0 : -1;
  if (v >= VisCount(e)) return -1;
  TPiece pc = PieceOfVis(e, v);
  return LineStart(e, pc.Line) + pc.From;
}

Integer LineLengthAt(TEdit& e, Integer p) {
  // A single-line edit answers the whole length for any p. A negative p counts the unselected
  // characters on the shown lines holding the selection's ends: in a one-piece line "hello world"
  // with selection 2 to 5, 2 + (11 - 5) = 8. Otherwise p is a position, and the answer is the
  // length of its shown line.
  if (!Multi(e)) return TextLen(e);
  if (p < 0) {
    // Unselected characters of the lines the selection touches.
    Integer a = SelStart(e), b = SelEnd(e);
    TPiece pa = PieceOfVis(e, VisOfPos(e, a)), pb = PieceOfVis(e, VisOfPos(e, b));
    return (a - (LineStart(e, pa.Line) + pa.From)) + ((LineStart(e, pb.Line) + pb.To) - b);
  }
  p = Snap(e, std::min(p, TextLen(e)));
  TPiece pc = PieceOfVis(e, VisOfPos(e, p));
  return pc.To - pc.From;
}

LRESULT GetLine(TEdit& e, Integer v, Char* buf) {
  if (!buf) return 0;
  // On entry buf[0] holds the buffer's size in characters. At most that many are copied, and a
  // terminator follows only when there is room. A single-line edit ignores v; a multi-line one
  // gives one shown piece.
  Word max = static_cast<Word>(buf[0]);
  String s;
  if (!Multi(e)) {
    s = e.Lines[0];
  } else {
    if (v < 0 || v >= VisCount(e)) return 0;
    TPiece pc = PieceOfVis(e, v);
    s = e.Lines[pc.Line].substr(pc.From, pc.To - pc.From);
  }
  Integer n = std::min<Integer>(static_cast<Integer>(s.size()), max);
  std::copy_n(s.data(), n, buf);
  if (n < max) buf[n] = 0;
  return n;
}

void ScrollLines(TEdit& e, Integer dv) {
  // TopLine stays in [0, VisCount - 1], so the last line can reach the top. Nothing is repainted
  // when it does not change.
  Integer top = std::clamp(e.TopLine + dv, 0, std::max(0, VisCount(e) - 1));
  if (top == e.TopLine) return;
  e.TopLine = top;
  Redraw(e);
  UpdateScrollBars(e);
  UpdateCaret(e);
}

// A quarter of the average width plus 2, at least 1: an average width of 7 gives 2.
Integer FontMargin(TEdit& e) { return std::max(1, (e.Widths.AveWidth() + 2) / 4); }

TEdit& Make(HWND wnd) {
  // The state goes into the map before the text is read, so Find works from here on. The text
  // comes from DefWindowProcW, which holds what the window was created with; the length from
  // WM_GETTEXT is the one kept.
  auto e = std::make_unique<TEdit>();
  e->Wnd = wnd;
  e->Widths.SetFont(DefaultControlFont());
  TEdit& ref = *e;
  Edits()[wnd] = std::move(e);
  DWORD st = StyleOf(ref);
  if (st & ES_PASSWORD) ref.Password = u'*';
  // The text the window was made with.
  Integer n = static_cast<Integer>(DefWindowProcW(wnd, WM_GETTEXTLENGTH, 0, 0));
  if (n > 0) {
    String s(static_cast<std::size_t>(n) + 1, u'\0');
    n = static_cast<Integer>(DefWindowProcW(wnd, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data())));
    s.resize(static_cast<std::size_t>(std::max(0, n)));
    SetAllText(ref, CaseConverted(ref, s));
  }
  return ref;
}

// ---- Message handlers ------------------------------------------------------------------------

// Text and font.

LRESULT WMSetText(TEdit& e, const TWindowMessage& m) {
  // A null text empties the edit. Caret, scroll, undo and the modified flag all start again.
  auto* t = reinterpret_cast<const Char*>(m.LParam);
  String s = CaseConverted(e, t ? StringView(t) : StringView());
  SetAllText(e, s);
  e.Anchor = e.Caret = 0;
  e.XScroll = 0;
  e.TopLine = 0;
  e.Undo = TUndo{};
  e.Modified = false;
  // Multi-line edits tell no change for a text set as a whole.
  AfterChange(m.Wnd, !Multi(e));
  return TRUE;
}

LRESULT WMGetText(TEdit& e, const TWindowMessage& m) {
  // size counts the terminator, so at most size - 1 characters are copied: with size 4, "abcdef"
  // gives "abc" and 3.
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  Integer size = static_cast<Integer>(m.WParam);
  if (!buf || size <= 0) return 0;
  Integer n = std::min(TextLen(e), size - 1);
  CopyTextTo(e, 0, n, buf);
  buf[n] = 0;
  return n;
}

LRESULT WMGetTextLength(TEdit& e, const TWindowMessage&) { return TextLen(e); }

LRESULT WMSetFont(TEdit& e, const TWindowMessage& m) {
  // A null font is measured with the default control font, but Font stays null, so WM_GETFONT
  // answers null. Every wrap goes stale because widths changed, although the wrap width did not.
  // The window repaints only when the low word of lParam is set; a focused edit gets a caret of
  // the new line height.
  e.Font = reinterpret_cast<HFONT>(m.WParam);
  e.Widths.SetFont(e.Font ? e.Font : DefaultControlFont());
  for (auto& w : e.Wraps) w.Valid = false;
  e.VisValid = 1;
  if (m.LParamLo()) Redraw(e);
  UpdateCaret(e);
  if (e.Focus) {
    CreateCaret(m.Wnd, nullptr, 1, LineHeight(e));
    UpdateCaret(e);
    ShowCaret(m.Wnd);
  }
  return 0;
}

LRESULT WMGetFont(TEdit& e, const TWindowMessage&) { return reinterpret_cast<LRESULT>(e.Font); }

// The window: size, showing, style, painting, focus.

LRESULT WMSize(TEdit& e, const TWindowMessage&) {
  // The wrap width follows the new size even while hidden; the view is updated only when visible.
  CheckWrapWidth(e);
  if (Visible(e)) {
    ScrollCaret(e);
    UpdateScrollBars(e);
    Redraw(e);
  }
  return 0;
}

LRESULT WMShowWindow(TEdit& e, const TWindowMessage& m) {
  // Hiding drops the balloon tip; showing sets the scroll bars, which UpdateScrollBars skips while
  // hidden.
  if (!m.WParam) HideBalloon(e);
  else UpdateScrollBars(e);
  return m.Default();
}

LRESULT WMStyleChanged(TEdit& e, const TWindowMessage&) {
  // A style change may switch wrapping on or off; CheckWrapWidth notices the new width on the next
  // use.
  for (auto& w : e.Wraps) w.Valid = false;
  e.VisValid = 1;
  Redraw(e);
  return 0;
}

LRESULT WMEnable(TEdit& e, const TWindowMessage&) {
  Redraw(e);
  return 0;
}

LRESULT WMPaint(TEdit& e, const TWindowMessage& m) {
  // With a DC in the message, painting goes into it and validates nothing.
  Paint(e, m.DC());
  return 0;
}

LRESULT WMSetFocus(TEdit& e, const TWindowMessage& m) {
  // The caret is one pixel wide and one line high.
  e.Focus = true;
  CreateCaret(m.Wnd, nullptr, 1, LineHeight(e));
  UpdateCaret(e);
  ShowCaret(m.Wnd);
  Redraw(e);
  Notify(m.Wnd, EN_SETFOCUS);
  return 0;
}

LRESULT WMKillFocus(TEdit& e, const TWindowMessage& m) {
  // Losing focus ends mouse selection. The window repaints only when the selection is about to be
  // hidden.
  e.Focus = false;
  e.Tracking = false;
  HideBalloon(e);
  DestroyCaret();
  if (!(StyleOf(e) & ES_NOHIDESEL)) Redraw(e);
  Notify(m.Wnd, EN_KILLFOCUS);
  return 0;
}

LRESULT WMGetDlgCode(TEdit& e, const TWindowMessage&) {
  // A multi-line edit asks for all keys, so Enter and Tab reach it as characters instead of going
  // to the dialog.
  LRESULT r = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (Multi(e)) r |= DLGC_WANTALLKEYS;
  return r;
}

// Keys and the mouse.

LRESULT WMKeyDown(TEdit& e, const TWindowMessage& m) {
  HideBalloon(e);
  OnKeyDown(m.Wnd, e, static_cast<Word>(m.WParam));
  return 0;
}

LRESULT WMChar(TEdit& e, const TWindowMessage& m) {
  HideBalloon(e);
  OnChar(m.Wnd, e, static_cast<Char>(m.WParam));
  return 0;
}

LRESULT WMLButtonDown(TEdit& e, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  HideBalloon(e);
  // SetFocus runs WM_SETFOCUS, whose EN_SETFOCUS may destroy the window, so the state is looked up
  // again. Shift extends from the anchor. Capture keeps mouse moves coming while the pointer is
  // outside.
  if (GetFocus() != wnd) SetFocus(wnd);
  TEdit* ed = Find(wnd);
  if (!ed) return 0;
  Integer p = PosOfPoint(*ed, m.Point());
  if (m.WParam & MK_SHIFT) SetSelection(*ed, ed->Anchor, p);
  else SetSelection(*ed, p, p);
  ed->Tracking = true;
  SetCapture(wnd);
  if ((ed = Find(wnd))) ScrollCaret(*ed);
  return 0;
}

LRESULT WMLButtonDblClk(TEdit&, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  // Selects the word under the point with its trailing blanks (WordAt), using state looked up
  // again after focusing.
  if (GetFocus() != wnd) SetFocus(wnd);
  TEdit* ed = Find(wnd);
  if (!ed) return 0;
  Integer from = 0, to = 0;
  WordAt(*ed, PosOfPoint(*ed, m.Point()), from, to);
  SetSelection(*ed, from, to);
  ScrollCaret(*ed);
  return 0;
}

LRESULT WMMouseMove(TEdit& e, const TWindowMessage& m) {
  // The caret follows the mouse only while tracking with the left button down.
  if (e.Tracking && (m.WParam & MK_LBUTTON)) {
    SetSelection(e, e.Anchor, PosOfPoint(e, m.Point()));
    ScrollCaret(e);
  }
  return 0;
}

LRESULT WMLButtonUp(TEdit& e, const TWindowMessage& m) {
  // Tracking ends here; capture is released only if this window still holds it.
  if (e.Tracking) {
    e.Tracking = false;
    if (GetCapture() == m.Wnd) ReleaseCapture();
  }
  return 0;
}

LRESULT WMCaptureChanged(TEdit& e, const TWindowMessage&) {
  // Losing capture in any other way also ends tracking.
  e.Tracking = false;
  return 0;
}

// Scrolling.

LRESULT WMMouseWheel(TEdit& e, const TWindowMessage& m) {
  // A single-line edit passes the wheel on. lines stays 3 when the query fails. A delta of +120
  // scrolls 3 lines up; smaller deltas round to 0 lines.
  if (!Multi(e)) return m.Default();
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ScrollLines(e, -m.WheelDelta() / WHEEL_DELTA * static_cast<Integer>(lines));
  return 0;
}

LRESULT WMVScroll(TEdit& e, const TWindowMessage& m) {
  if (!Multi(e)) return 0;
  Integer n = VisibleLines(e);
  switch (m.WParamLo()) {
    case SB_LINEUP: ScrollLines(e, -1); break;
    case SB_LINEDOWN: ScrollLines(e, 1); break;
    case SB_PAGEUP: ScrollLines(e, -n); break;
    case SB_PAGEDOWN: ScrollLines(e, n); break;
    case SB_TOP: ScrollLines(e, -e.TopLine); break;
    // VisCount is more than enough: ScrollLines clamps it so the last line comes to the top. Thumb
    // positions come from the high word.
    case SB_BOTTOM: ScrollLines(e, VisCount(e)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollLines(e, static_cast<Integer>(m.WParamHi()) - e.TopLine); break;
    default: break;
  }
  return 0;
}

LRESULT WMHScroll(TEdit& e, const TWindowMessage& m) {
  // A wrapping edit never scrolls sideways. Line steps are one average character width, and page
  // steps one available width.
  if (Wrapping(e)) return 0;
  Integer avail = AvailWidth(e), xs = e.XScroll;
  switch (m.WParamLo()) {
    case SB_LINELEFT: xs -= e.Widths.AveWidth(); break;
    case SB_LINERIGHT: xs += e.Widths.AveWidth(); break;
    case SB_PAGELEFT: xs -= avail; break;
    case SB_PAGERIGHT: xs += avail; break;
    case SB_LEFT: xs = 0; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: xs = m.WParamHi(); break;
    default: break;
  }
  xs = std::max(0, xs);
  if (xs != e.XScroll) {
    e.XScroll = xs;
    Redraw(e);
    UpdateScrollBars(e);
    UpdateCaret(e);
  }
  return 0;
}

LRESULT EMLineScroll(TEdit& e, const TWindowMessage& m) {
  // wParam scrolls sideways by average character widths, ignored while wrapping; lParam scrolls by
  // lines.
  if (!Multi(e)) return FALSE;
  if (m.WParamInt() && !Wrapping(e)) {
    e.XScroll = std::max(0, e.XScroll + m.WParamInt() * e.Widths.AveWidth());
    Redraw(e);
  }
  ScrollLines(e, m.LParamInt());
  return TRUE;
}

LRESULT EMScroll(TEdit& e, const TWindowMessage& m) {
  // Answers the number of lines actually scrolled in the low word and TRUE in the high word:
  // paging down 20 visible lines from the top gives 20. Unknown codes answer FALSE.
  if (!Multi(e)) return FALSE;
  Integer before = e.TopLine, n = VisibleLines(e);
  switch (m.WParam) {
    case SB_LINEUP: ScrollLines(e, -1); break;
    case SB_LINEDOWN: ScrollLines(e, 1); break;
    case SB_PAGEUP: ScrollLines(e, -n); break;
    case SB_PAGEDOWN: ScrollLines(e, n); break;
    default: return FALSE;
  }
  return MAKELRESULT(static_cast<Word>(e.TopLine - before), TRUE);
}

LRESULT EMScrollCaret(TEdit& e, const TWindowMessage&) {
  ScrollCaret(e);
  return TRUE;
}

LRESULT EMGetFirstVisibleLine(TEdit& e, const TWindowMessage&) {
  if (Multi(e)) return e.TopLine;
  // A single-line edit answers its first shown character.
  Integer x = 0, i = 0;
  const String& s = e.Lines[0];
  while (i < static_cast<Integer>(s.size()) && x + CharW(e, s, static_cast<std::size_t>(i)) <= e.XScroll)
    x += CharW(e, s, static_cast<std::size_t>(i++));
  return i;
}

// The clipboard and undo.

LRESULT WMCopy(TEdit& e, const TWindowMessage&) {
  CopySelection(e);
  return 0;
}

LRESULT WMCut(TEdit& e, const TWindowMessage& m) {
  // Copies, then looks the window up again before deleting the selection as an undoable change.
  if (ReadOnly(e) || PasswordMode(e) || e.Anchor == e.Caret) return 0;
  CopySelection(e);
  if (TEdit* again = Find(m.Wnd)) DeleteRange(m.Wnd, *again, SelStart(*again), SelEnd(*again));
  return 0;
}

LRESULT WMClear(TEdit& e, const TWindowMessage& m) {
  // An empty selection changes nothing.
  if (ReadOnly(e)) return 0;
  DeleteRange(m.Wnd, e, SelStart(e), SelEnd(e));
  return 0;
}

LRESULT WMPaste(TEdit& e, const TWindowMessage& m) {
  if (ReadOnly(e)) return 0;
  // The pasted text goes through ReplaceSelection, so the single-line cut, case style, text limit
  // and EN_MAXTEXT all apply, and it can be undone.
  String text;
  if (!GetClipboardText(m.Wnd, text)) return 0;
  ReplaceSelection(m.Wnd, text, TUndoKind::Record);
  return 0;
}

// WM_UNDO and EM_UNDO.
LRESULT WMUndo(TEdit& e, const TWindowMessage& m) {
  // Answers FALSE for a read-only edit or when nothing can be undone.
  if (ReadOnly(e) || !e.Undo.Can) return FALSE;
  DoUndo(m.Wnd, e);
  return TRUE;
}

LRESULT EMCanUndo(TEdit& e, const TWindowMessage&) { return e.Undo.Can ? TRUE : FALSE; }

LRESULT EMEmptyUndoBuffer(TEdit& e, const TWindowMessage&) {
  e.Undo = TUndo{};
  return 0;
}

// The selection and the text in it.

LRESULT EMGetSel(TEdit& e, const TWindowMessage& m) {
  // The pointers get the full positions. The return value packs them into 16-bit halves, or is -1
  // when either one does not fit.
  Integer a = SelStart(e), b = SelEnd(e);
  if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(a);
  if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(b);
  if (a > 0xFFFF || b > 0xFFFF) return -1;
  return MAKELRESULT(static_cast<Word>(a), static_cast<Word>(b));
}

LRESULT EMSetSel(TEdit& e, const TWindowMessage& m) {
  // A start of -1 removes the selection and keeps the caret. A negative or too large end means the
  // text's end, so (0, -1) selects everything. A start above the end leaves the caret at the end
  // given. Only a single-line edit scrolls to the caret here.
  Integer start = m.WParamInt();
  Integer end = m.LParamInt();
  Integer len = TextLen(e);
  if (start == -1) {
    SetSelection(e, e.Caret, e.Caret);
  } else {
    if (start < 0 || start > len) start = len;
    if (end < 0 || end > len) end = len;
    SetSelection(e, start, end);
  }
  if (!Multi(e) && Visible(e)) ScrollCaret(e);
  return 0;
}

LRESULT EMReplaceSel(TEdit&, const TWindowMessage& m) {
  auto* t = reinterpret_cast<const Char*>(m.LParam);
  // A nonzero wParam makes the change undoable; zero clears undo.
  ReplaceSelection(m.Wnd, t ? StringView(t) : StringView(), m.WParam ? TUndoKind::Record : TUndoKind::Clear);
  return 0;
}

// State: modified, read-only, password, limit.

LRESULT EMGetModify(TEdit& e, const TWindowMessage&) { return e.Modified ? TRUE : FALSE; }

LRESULT EMSetModify(TEdit& e, const TWindowMessage& m) {
  e.Modified = m.WParam != 0;
  return 0;
}

LRESULT EMSetReadOnly(TEdit& e, const TWindowMessage& m) {
  // Only the style bit changes; the check reads it from the window.
  DWORD st = StyleOf(e);
  st = m.WParam ? (st | ES_READONLY) : (st & ~ES_READONLY);
  SetWindowLongW(m.Wnd, GWL_STYLE, static_cast<LONG>(st));
  Redraw(e);
  return TRUE;
}

LRESULT EMSetPasswordChar(TEdit& e, const TWindowMessage& m) {
  // Ignored by a multi-line edit. A zero character removes ES_PASSWORD and shows the text again.
  if (Multi(e)) return 0;
  e.Password = static_cast<Char>(m.WParam);
  DWORD st = StyleOf(e);
  st = e.Password ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD);
  SetWindowLongW(m.Wnd, GWL_STYLE, static_cast<LONG>(st));
  Redraw(e);
  UpdateCaret(e);
  return 0;
}

LRESULT EMGetPasswordChar(TEdit& e, const TWindowMessage&) { return PasswordMode(e) ? e.Password : 0; }

LRESULT EMLimitText(TEdit& e, const TWindowMessage& m) {
  // Zero or a negative count means kNoLimit. Text already longer than the new limit stays as it
  // is.
  Integer n = static_cast<Integer>(m.WParam);
  e.Limit = n <= 0 ? kNoLimit : n;
  return 0;
}

LRESULT EMGetLimitText(TEdit& e, const TWindowMessage&) { return e.Limit; }

// Lines and positions.

LRESULT EMGetLineCount(TEdit& e, const TWindowMessage&) { return Multi(e) ? VisCount(e) : 1; }

LRESULT EMLineIndex(TEdit& e, const TWindowMessage& m) {
  // Line numbers here count shown lines, so wrapped pieces count as lines.
  return LineIndexOf(e, m.WParamInt());
}

LRESULT EMLineLength(TEdit& e, const TWindowMessage& m) {
  return LineLengthAt(e, m.WParamInt());
}

LRESULT EMLineFromChar(TEdit& e, const TWindowMessage& m) {
  // A negative position means the selection's start, or the caret when there is no selection. The
  // position is clamped and snapped before its shown line is found.
  if (!Multi(e)) return 0;
  Integer p = m.WParamInt();
  if (p < 0) p = e.Anchor != e.Caret ? SelStart(e) : e.Caret;
  return VisOfPos(e, Snap(e, std::min(p, TextLen(e))));
}

LRESULT EMGetLine(TEdit& e, const TWindowMessage& m) {
  return GetLine(e, m.WParamInt(), reinterpret_cast<Char*>(m.LParam));
}

LRESULT EMPosFromChar(TEdit& e, const TWindowMessage& m) {
  Integer p = m.WParamInt();
  // -1 at or past the text's end. x and y go into the low and high words as signed 16-bit values.
  if (p < 0 || p >= TextLen(e)) return -1;
  TPoint pt = PointOfPos(e, Snap(e, p));
  return MAKELRESULT(static_cast<Word>(static_cast<SHORT>(pt.X)), static_cast<Word>(static_cast<SHORT>(pt.Y)));
}

LRESULT EMCharFromPos(TEdit& e, const TWindowMessage& m) {
  // -1 for a point outside the client area. Otherwise the position goes in the low word and its
  // shown line in the high word, each cut to 16 bits.
  TPoint pt = m.Point();
  RECT client{};
  GetClientRect(m.Wnd, &client);
  if (!PtInRect(&client, pt)) return -1;
  Integer p = PosOfPoint(e, pt);
  Integer line = Multi(e) ? VisOfPos(e, p) : 0;
  return MAKELRESULT(static_cast<Word>(p), static_cast<Word>(line));
}

// The formatting rectangle and the margins.

LRESULT EMGetRect(TEdit& e, const TWindowMessage& m) {
  // Answers the rectangle in use, which is the client rectangle until EM_SETRECT sets one.
  if (m.LParam) *reinterpret_cast<RECT*>(m.LParam) = FormatRect(e);
  return 0;
}

// EM_SETRECT and EM_SETRECTNP (which does not redraw).
LRESULT EMSetRect(TEdit& e, const TWindowMessage& m) {
  // A null rectangle goes back to the client rectangle; a given one is stored as it is. The wrap
  // width is checked against the new width either way.
  if (auto* r = reinterpret_cast<const RECT*>(m.LParam)) {
    e.RectSet = true;
    e.Rect = *r;
  } else {
    e.RectSet = false;
  }
  CheckWrapWidth(e);
  if (m.Msg == EM_SETRECT) Redraw(e);
  UpdateCaret(e);
  return 0;
}

LRESULT EMSetMargins(TEdit& e, const TWindowMessage& m) {
  // EC_USEFONTINFO as the whole flags sets both margins from the font. Otherwise each flagged
  // margin takes its value, and a value equal to EC_USEFONTINFO also means the font-based margin.
  UINT flags = static_cast<UINT>(m.WParam);
  Integer l = m.LParamLo(), r = m.LParamHi();
  if (flags == EC_USEFONTINFO) {
    e.MarginL = e.MarginR = FontMargin(e);
  } else {
    if (flags & EC_LEFTMARGIN) e.MarginL = l == EC_USEFONTINFO ? FontMargin(e) : l;
    if (flags & EC_RIGHTMARGIN) e.MarginR = r == EC_USEFONTINFO ? FontMargin(e) : r;
  }
  CheckWrapWidth(e);
  Redraw(e);
  UpdateCaret(e);
  return 0;
}

LRESULT EMGetMargins(TEdit& e, const TWindowMessage&) {
  return MAKELRESULT(static_cast<Word>(e.MarginL), static_cast<Word>(e.MarginR));
}

// Balloon tips.

LRESULT EMShowBalloonTip(TEdit& e, const TWindowMessage& m) {
  // The tip points just below the caret's line, clamped into the client area and turned into
  // screen coordinates. A tip already shown is hidden first. The new handle is stored only if the
  // window still exists after the tip was shown.
  auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(m.LParam);
  if (!tip || !tip->pszText) return FALSE;
  HideBalloon(e);
  TPoint p = PointOfPos(e, e.Caret);
  p.Y += LineHeight(e);
  RECT client{};
  GetClientRect(m.Wnd, &client);
  p.X = std::clamp<Integer>(p.X, client.Left, std::max(client.Left, client.Right - 1));
  p.Y = std::clamp<Integer>(p.Y, client.Top, client.Bottom);
  ClientToScreen(m.Wnd, &p);
  String title = tip->pszTitle ? String(tip->pszTitle) : String();
  HWND b = ShowBalloonTip(m.Wnd, p, title, String(tip->pszText), tip->ttiIcon);
  if (TEdit* ed = Find(m.Wnd)) ed->Balloon = b;
  return b ? TRUE : FALSE;
}

LRESULT EMHideBalloonTip(TEdit& e, const TWindowMessage&) {
  HideBalloon(e);
  return TRUE;
}

// Unlisted messages (WM_NCCREATE, WM_CREATE...) go to DefWindowProcW.
constexpr auto kEditMessages = WindowMessageTable<TEdit>({
    {WM_SETTEXT, WMSetText},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetTextLength},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_SIZE, WMSize},
    {WM_SHOWWINDOW, WMShowWindow},
    {WM_STYLECHANGED, WMStyleChanged},
    {WM_ENABLE, WMEnable},
    {WM_ERASEBKGND, Answer<TEdit, 1>},
    {WM_PAINT, WMPaint},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_GETDLGCODE, WMGetDlgCode},
    {WM_KEYDOWN, WMKeyDown},
    {WM_CHAR, WMChar},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_LBUTTONDBLCLK, WMLButtonDblClk},
    {WM_MOUSEMOVE, WMMouseMove},
    {WM_LBUTTONUP, WMLButtonUp},
    {WM_CAPTURECHANGED, WMCaptureChanged},
    {WM_MOUSEWHEEL, WMMouseWheel},
    {WM_VSCROLL, WMVScroll},
    {WM_HSCROLL, WMHScroll},
    {WM_COPY, WMCopy},
    {WM_CUT, WMCut},
    {WM_CLEAR, WMClear},
    {WM_PASTE, WMPaste},
    {WM_UNDO, WMUndo},
    {EM_UNDO, WMUndo},
    {EM_CANUNDO, EMCanUndo},
    {EM_EMPTYUNDOBUFFER, EMEmptyUndoBuffer},
    {EM_GETSEL, EMGetSel},
    {EM_SETSEL, EMSetSel},
    {EM_REPLACESEL, EMReplaceSel},
    {EM_GETMODIFY, EMGetModify},
    {EM_SETMODIFY, EMSetModify},
    {EM_SETREADONLY, EMSetReadOnly},
    {EM_SETPASSWORDCHAR, EMSetPasswordChar},
    {EM_GETPASSWORDCHAR, EMGetPasswordChar},
    {EM_LIMITTEXT, EMLimitText},
    {EM_GETLIMITTEXT, EMGetLimitText},
    {EM_GETLINECOUNT, EMGetLineCount},
    {EM_LINEINDEX, EMLineIndex},
    {EM_LINELENGTH, EMLineLength},
    {EM_LINEFROMCHAR, EMLineFromChar},
    {EM_GETLINE, EMGetLine},
    {EM_GETFIRSTVISIBLELINE, EMGetFirstVisibleLine},
    {EM_LINESCROLL, EMLineScroll},
    {EM_SCROLL, EMScroll},
    {EM_SCROLLCARET, EMScrollCaret},
    {EM_GETRECT, EMGetRect},
    {EM_SETRECT, EMSetRect},
    {EM_SETRECTNP, EMSetRect},
    {EM_SETMARGINS, EMSetMargins},
    {EM_GETMARGINS, EMGetMargins},
    {EM_POSFROMCHAR, EMPosFromChar},
    {EM_CHARFROMPOS, EMCharFromPos},
    {EM_SHOWBALLOONTIP, EMShowBalloonTip},
    {EM_HIDEBALLOONTIP, EMHideBalloonTip},
});

}  // namespace

LRESULT EditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCDESTROY hides the balloon tip and drops the state before the default handling.
  if (msg == WM_NCDESTROY) {
    if (TEdit* e = Find(wnd)) HideBalloon(*e);
    Edits().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TEdit* found = Find(wnd);
  // Any other message first creates the state when there is none, which makes the first message of
  // a new window build it. A handle that is no longer a window answers 0.
  if (!found) {
    if (!IsWindow(wnd)) return 0;
    found = &Make(wnd);
  }
  return kEditMessages.Dispatch(*found, TWindowMessage(wnd, msg, wParam, lParam));
}

// ---- Hard lines -----------------------------------------------------------------------------------

Integer EditHardLineCount(HWND wnd) {
  // Counts lines between CR LF breaks, not wrapped pieces; 0 for a window without state.
  TEdit* e = Find(wnd);
  return e ? static_cast<Integer>(e->Lines.size()) : 0;
}

String EditHardLine(HWND wnd, Integer index) {
  TEdit* e = Find(wnd);
  // An empty string for an unknown window or an index out of range.
  if (!e || index < 0 || index >= static_cast<Integer>(e->Lines.size())) return String();
  return e->Lines[index];
}

Integer EditHardLineLength(HWND wnd, Integer index) {
  TEdit* e = Find(wnd);
  if (!e || index < 0 || index >= static_cast<Integer>(e->Lines.size())) return 0;
  return LineLen(*e, static_cast<std::size_t>(index));
}

bool EditInsertHardLine(HWND wnd, Integer index, StringView text) {
  TEdit* e = Find(wnd);
  if (!e) return false;
  Integer n = static_cast<Integer>(e->Lines.size());
  if (index < 0 || index > n) return false;
  // A multi-line edit given text without CR LF gets the line added straight to the line list. Any
  // other text goes through Edit as an inserted text with a break.
  if (Multi(*e) && text.find(u"\r\n") == StringView::npos) {
    // One whole line: it goes into the line list as it is, without the
    // text being cut and joined (a memo filled line by line).
    std::size_t i = static_cast<std::size_t>(index);
    // The caret is worked out from the old layout, before the insert. For lines "a" and "b"
    // (starts 0 and 3), inserting "xy" at 1 gives 3 + 2 + 2 = 7, the new start of "b". Appending
    // "xy" gives 4 + 2 + 2 = 8, the end of the new last line.
    Integer caret = index < n ? LineStart(*e, i) + static_cast<Integer>(text.size()) + 2
                              : TextLen(*e) + 2 + static_cast<Integer>(text.size());
    e->Lines.emplace(e->Lines.begin() + index, text);
    e->Wraps.insert(e->Wraps.begin() + index, TWrap{});
    e->Starts.resize(e->Lines.size());
    e->VisFirst.resize(e->Lines.size());
    // A line put before another starts where that one did; a new last line
    // starts after the old last one.
    InvalidateLayoutFrom(*e, index < n ? i : i - 1);
    // A hard-line change cannot be undone, so the old undo record is dropped.
    e->Undo = TUndo{};
    e->Anchor = e->Caret = caret;
    e->Modified = true;
    AfterChange(wnd);
    return true;
  }
  String ins;
  Integer at;
  // Before an existing line, the text and a break go in at that line's start; at the end, a break
  // and the text go in after the last line.
  if (index < n) {
    at = LineStart(*e, index);
    ins.reserve(text.size() + 2);
    ins.assign(text);
    ins += u"\r\n";
  } else {
    at = TextLen(*e);
    ins.reserve(text.size() + 2);
    ins = u"\r\n";
    ins.append(text);
  }
  Edit(*e, at, at, ins, TUndoKind::Clear);
  AfterChange(wnd);
  return true;
}

bool EditDeleteHardLine(HWND wnd, Integer index) {
  TEdit* e = Find(wnd);
  if (!e) return false;
  Integer n = static_cast<Integer>(e->Lines.size());
  if (index < 0 || index >= n) return false;
  Integer a = LineStart(*e, index);
  Integer b = index + 1 < n ? LineStart(*e, index + 1) : a + LineLen(*e, index);
  Edit(*e, a, b, StringView(), TUndoKind::Clear);
  AfterChange(wnd);
  return true;
}

bool EditReplaceHardLine(HWND wnd, Integer index, StringView text) {
  TEdit* e = Find(wnd);
  if (!e) return false;
  if (index < 0 || index >= static_cast<Integer>(e->Lines.size())) return false;
  // Only the line's text is replaced; the breaks around it stay.
  Integer a = LineStart(*e, index);
  Edit(*e, a, a + LineLen(*e, index), text, TUndoKind::Clear);
  AfterChange(wnd);
  return true;
}

HWND EditBalloonWindow(HWND edit) {
  TEdit* e = Find(edit);
  // 0 without state, or when the stored tip window no longer exists.
  return e && IsWindow(e->Balloon) ? e->Balloon : 0;
}

void RegisterEditClass() {
  // CS_DBLCLKS makes double clicks arrive, which WMLButtonDblClk uses for word selection; the
  // class is global under the name "EDIT".
  RegisterClassOnce({.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS,
                     .lpfnWndProc = EditWindowProc,
                     .hCursor = LoadCursorW(0, IDC_IBEAM),
                     .lpszClassName = u"EDIT"});
}

}  // namespace ui
