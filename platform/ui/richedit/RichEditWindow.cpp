// The rich edit window ("RICHEDIT20W"): its text as a rich text document,
// the selection as a range of positions, character formats of the
// selection, the size its text asks for, formatting ranges onto any DC,
// painting with the selection, the caret, typing, keys and the mouse,
// undo, the clipboard's Unicode text and the streams.
#include "platform/ui/richedit/RichEditWindow.h"

#include "platform/ui/richedit/RichEditOps.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/DynLib.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/clipboard/ClipboardText.h"
#include "platform/ui/common/ControlText.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {
namespace richedit {

// ---- The window or the host ---------------------------------------------------------------

bool Wraps(const TRichWindow& r) {
  if (r.Host) return r.Host->WordWrap;
  return !(static_cast<DWORD>(GetWindowLongW(r.Wnd, GWL_STYLE)) & ES_AUTOHSCROLL);
}

TRect FormatRect(const TRichWindow& r) {
  if (r.S->HasRect) return r.S->Rect;
  if (r.Host) return r.Host->Client;
  RECT c{};
  GetClientRect(r.Wnd, &c);
  return c;
}

LRESULT Notify(const TRichWindow& r, NMHDR& h) {
  if (r.Host) return r.Host->Notify ? r.Host->Notify(h) : 0;
  h.hwndFrom = r.Wnd;
  h.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(r.Wnd, GWL_ID));
  return SendMessageW(GetParent(r.Wnd), WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
}

TPoint ScreenDpi() {
  HDC dc = GetDC(0);
  const TPoint dpi = gdi::rich::DeviceResolution(dc);
  ReleaseDC(0, dc);
  return dpi;
}

Integer ToTwips(Integer Pixels, Integer Dpi) {
  return static_cast<Integer>((static_cast<Int64>(Pixels) * gdi::rich::kTwipsPerInch + Dpi / 2) / Dpi);
}
// Twips to pixels, rounded up: room for all of it.
Integer ToPixelsUp(Integer Twips, Integer Dpi) {
  return static_cast<Integer>((static_cast<Int64>(Twips) * Dpi + gdi::rich::kTwipsPerInch - 1) /
                              gdi::rich::kTwipsPerInch);
}

void Changed(TRichWindow& r, bool Replaced) {
  RichEditTextChanged(*r.S, Replaced);
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
}

// ---- The view: layout, caret, selection ---------------------------------------------------------

DWORD Style(const TRichWindow& r) { return r.Wnd ? static_cast<DWORD>(GetWindowLongW(r.Wnd, GWL_STYLE)) : 0; }

// The layout the caret and the mouse work on, in twips at the screen's
// resolution: what changed laid out again, the rest moved.
const gdi::rich::TLiveLayout& View(TRichWindow& r) {
  auto& v = r.S->View;
  const Integer width = ToTwips(std::max(0, FormatRect(r).Width()), ScreenDpi().X);
  v.Layout.Update(r.S->Doc, Wraps(r) ? std::max(1, width) : 0, width);
  const Integer top = v.Layout.ChangedTop(), bottom = v.Layout.ChangedBottom();
  if (top < bottom) {
    const bool none = v.DamageTop >= v.DamageBottom;
    v.DamageTop = none ? top : std::min(v.DamageTop, top);
    v.DamageBottom = none ? bottom : std::max(v.DamageBottom, bottom);
  }
  return v.Layout;
}

// Client pixels of a layout point (twips), and back.
TPoint ToClient(TRichWindow& r, TPoint Twips) {
  const TRect c = FormatRect(r);
  const TPoint dpi = ScreenDpi();
  return {c.Left + Twips.X * dpi.X / gdi::rich::kTwipsPerInch - r.S->ScrollX,
          c.Top + Twips.Y * dpi.Y / gdi::rich::kTwipsPerInch - r.S->ScrollY};
}
TPoint ToLayout(TRichWindow& r, TPoint Client) {
  const TRect c = FormatRect(r);
  const TPoint dpi = ScreenDpi();
  return {ToTwips(Client.X - c.Left + r.S->ScrollX, dpi.X), ToTwips(Client.Y - c.Top + r.S->ScrollY, dpi.Y)};
}

void UpdateCaret(TRichWindow& r) {
  if (!r.Wnd || !r.S->Focused || r.S->Deferring) return;
  const TPoint at = ToClient(r, View(r).CaretPoint(RichEditCaret(*r.S)));
  SetCaretPos(at.X, at.Y);
}

// Repaints the band of the view the changes since the last edit moved:
// the changed lines, and all below them when their heights changed, with
// the line above and the line below (a glyph's ink may reach into them).
void RepaintChanged(TRichWindow& r) {
  if (r.S->Deferring) return;
  auto& v = r.S->View;
  const gdi::rich::TLiveLayout& l = View(r);
  if (v.DamageTop >= v.DamageBottom) return;
  const TRect c = FormatRect(r);
  RECT client{};
  GetClientRect(r.Wnd, &client);
  const std::size_t above = l.FirstEndingBelow(v.DamageTop), below = l.FirstStartingAt(v.DamageBottom);
  const Integer from = above > 0 ? l.Line(above - 1).Top : v.DamageTop;
  Integer to = v.DamageBottom;
  if (below < l.LineCount()) {
    const gdi::rich::TLine next = l.Line(below);
    to = next.Top + next.Height;
  }
  const Integer top = ToClient(r, {0, from}).Y;
  const Integer bottom = ToClient(r, {0, to}).Y + 1;
  v.DamageTop = v.DamageBottom = 0;
  // Lines are drawn inside the formatting rectangle only.
  RECT band{client.Left, std::max<Integer>(top, c.Top), client.Right, std::min<Integer>(bottom, c.Bottom)};
  if (band.Top < band.Bottom) InvalidateRect(r.Wnd, &band, TRUE);
}

// After the text changed by editing: repaint, the caret, EN_CHANGE.
void Edited(TRichWindow& r) {
  if (!r.Wnd) return;
  RepaintChanged(r);
  ScrollCaretIntoView(r);
  UpdateCaret(r);
  if (r.S->EventMask & ENM_CHANGE)
    SendMessageW(GetParent(r.Wnd), WM_COMMAND, MAKEWPARAM(GetWindowLongPtrW(r.Wnd, GWL_ID), EN_CHANGE),
                 static_cast<LPARAM>(r.Wnd));
}

void Replace(TRichWindow& r, StringView Text, bool Typing) {
  // What the text limit leaves room for, never half a surrogate pair.
  std::size_t room = static_cast<std::size_t>(RoomFor(*r.S, static_cast<Integer>(Text.size())));
  if (room < Text.size() && room > 0 && IsHighSurrogate(Text[room - 1])) --room;
  if (room == 0 && !Text.empty()) return;
  Text = Text.substr(0, room);
  if (!MayChange(r, r.S->SelMin, r.S->SelMax)) return;
  RichEditReplaceSelection(*r.S, Text, Typing ? TUndoKind::Typing : Text.empty() ? TUndoKind::Delete : TUndoKind::Unknown);
  Edited(r);
}

bool ReadOnly(const TRichWindow& r) { return (Style(r) & ES_READONLY) != 0; }

void MoveTo(TRichWindow& r, Integer Caret, bool Extend) {
  TRichEditState& s = *r.S;
  const Integer anchor = Extend ? (s.CaretAtStart ? s.SelMax : s.SelMin) : Caret;
  RichEditSelect(s, anchor, Caret);
  s.History.StopGrouping();
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
  ScrollCaretIntoView(r);
  UpdateCaret(r);
}

// What typing at the caret would get: the format EM_SETCHARFORMAT gave it
// while the text and the caret stayed, else the text's own there.
gdi::rich::TCharFormat TypingFormat(const TRichEditState& s) {
  if (s.HasInsertion && s.InsertionVersion == s.Doc.Version()) return s.Insertion;
  return s.Doc.FormatAt(s.SelMin);
}

}  // namespace richedit

namespace {

using namespace richedit;

using gdi::rich::TCharFormat;
using gdi::rich::TFormatField;
using gdi::rich::TFormatFields;
using gdi::rich::TLayout;

std::unordered_map<HWND, std::unique_ptr<TRichWindow>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<TRichWindow>> m;
  return m;
}

thread_local std::shared_ptr<TRichEditState> g_creating;


void MakeCaret(TRichWindow& r) {
  const gdi::rich::TLiveLayout& l = View(r);
  const Integer height = l.LineCount() == 0 ? 0 : l.Line(l.LineOf(RichEditCaret(*r.S))).Height;
  CreateCaret(r.Wnd, nullptr, 1, std::max(1, ToPixelsUp(height, ScreenDpi().Y)));
  UpdateCaret(r);
  ShowCaret(r.Wnd);
}

bool SelectionShown(const TRichWindow& r) {
  if (r.S->SelMin >= r.S->SelMax || r.S->SelectionOverride == 1) return false;
  return r.S->SelectionOverride == 2 || r.S->Focused || (Style(r) & ES_NOHIDESEL);
}

// The selected part of each line shown, filled in the highlight colour.
void PaintSelection(TRichWindow& r, HDC dc, const TLayout& layout, const TRect& c, TPoint dpi) {
  HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  const auto px = [&](Integer twips, Integer d) { return twips * d / gdi::rich::kTwipsPerInch; };
  for (const gdi::rich::TLine& line : layout.Lines) {
    const Integer a = std::max(line.Start, r.S->SelMin), b = std::min(line.End, r.S->SelMax);
    // A selected break shows as a little room after the line.
    const bool brk = r.S->SelMin <= line.End && line.End < r.S->SelMax;
    if (a > b || (a == b && !brk)) continue;
    const Integer x1 = line.Left + line.Xs[static_cast<std::size_t>(a - line.Start)];
    const Integer x2 = line.Left + line.Xs[static_cast<std::size_t>(b - line.Start)] + (brk ? 120 : 0);
    RECT rc{c.Left + px(x1, dpi.X), c.Top + px(line.Top, dpi.Y), c.Left + px(x2, dpi.X),
            c.Top + px(line.Top + line.Height, dpi.Y)};
    FillRect(dc, &rc, brush);
  }
}



// The unit at a position (a break reads as CR).
Char CharAt(const gdi::rich::TDocument& d, Integer Pos) {
  const Integer p = d.ParagraphOf(Pos);
  const String& t = d.Paragraph(p).Text;
  const Integer i = Pos - d.ParagraphStart(p);
  return i < static_cast<Integer>(t.size()) ? t[static_cast<std::size_t>(i)] : u'\r';
}

// One character on or back, a surrogate pair at once.
Integer Step(const gdi::rich::TDocument& d, Integer Pos, Integer By) {
  const Integer n = d.Length();
  Integer to = std::clamp(Pos + By, 0, n);
  if (to > 0 && to < n && IsLowSurrogate(CharAt(d, to)) && IsHighSurrogate(CharAt(d, to - 1))) to += By;
  return std::clamp(to, 0, n);
}

bool IsWordChar(Char c) { return c > u' '; }

// Ctrl with Left or Right: to the start of the word before or after.
Integer WordStep(const gdi::rich::TDocument& d, Integer Pos, Integer By) {
  const Integer n = d.Length();
  if (By < 0) {
    while (Pos > 0 && !IsWordChar(CharAt(d, Pos - 1))) --Pos;
    while (Pos > 0 && IsWordChar(CharAt(d, Pos - 1))) --Pos;
  } else {
    while (Pos < n && IsWordChar(CharAt(d, Pos))) ++Pos;
    while (Pos < n && !IsWordChar(CharAt(d, Pos))) ++Pos;
  }
  return Pos;
}

// ---- Handlers ---------------------------------------------------------------------------------

LRESULT WMSetText(TRichWindow& r, const TWindowMessage& m) {
  const Char* t = reinterpret_cast<const Char*>(m.LParam);
  if (!MayChange(r, 0, r.S->Doc.Length())) return FALSE;
  RichEditLoadText(*r.S, t ? StringView(t) : StringView());
  Changed(r, true);
  RichEditObjectsArrived(*r.S, 0, r.S->Doc.Length());
  return TRUE;
}

LRESULT WMGetText(TRichWindow& r, const TWindowMessage& m) {
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  const Integer size = m.WParamInt();
  if (!buf || size <= 0) return 0;
  const String text = r.S->Doc.PlainText();
  const Integer n = std::min<Integer>(static_cast<Integer>(text.size()), size - 1);
  std::copy_n(text.data(), n, buf);
  buf[n] = 0;
  return n;
}

LRESULT WMGetTextLength(TRichWindow& r, const TWindowMessage&) {
  return static_cast<LRESULT>(r.S->Doc.PlainText().size());
}

LRESULT WMSetFont(TRichWindow& r, const TWindowMessage& m) {
  if (!r.S->FollowsWindowFont) return 0;
  LOGFONTW lf;
  if (GetObjectW(reinterpret_cast<HGDIOBJ>(FontOr(reinterpret_cast<HFONT>(m.WParam))), sizeof lf, &lf) != sizeof lf)
    return 0;
  r.S->Doc.SetDefaultFormat(FormatOfLogFont(lf, ScreenDpi().Y));
  if (m.LParam) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

// The background in the EM_SETBKGNDCOLOR colour (none under
// WS_EX_TRANSPARENT: what is behind shows), then the lines the view shows
// at its scroll position, with the selection.
LRESULT WMPaint(TRichWindow& r, const TWindowMessage& m) {
  PAINTSTRUCT ps;
  HDC dc = m.DC() ? m.DC() : BeginPaint(m.Wnd, &ps);
  if (dc && IsWindowVisible(m.Wnd)) {
    if (!(GetWindowLongW(m.Wnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
      RECT client{};
      GetClientRect(m.Wnd, &client);
      HBRUSH back = r.S->SysBackground ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(r.S->Background);
      FillRect(dc, &client, back);
      if (!r.S->SysBackground) DeleteObject(back);
    }
    const TRect c = FormatRect(r);
    const TPoint dpi = gdi::rich::DeviceResolution(dc), screen = ScreenDpi();
    const Integer width = ToTwips(c.Width(), dpi.X);
    // The scroll position in the DC's pixels, and the text's origin there.
    const Integer sx = r.S->ScrollX * dpi.X / screen.X, sy = r.S->ScrollY * dpi.Y / screen.Y;
    const TRect at{c.Left - sx, c.Top - sy, c.Right - sx, c.Bottom - sy};
    const Integer top = ToTwips(sy, dpi.Y), bottom = top + ToTwips(c.Height(), dpi.Y);
    // The lines that show: from the view's layout when the DC has the
    // screen's resolution, else from one made at the DC's.
    TLayout shown;
    if (dpi != screen) {
      shown = TLayout::Make(r.S->Doc, Wraps(r) ? std::max(1, width) : 0, width);
      const auto first = std::partition_point(shown.Lines.begin(), shown.Lines.end(),
                                              [&](const gdi::rich::TLine& l) { return l.Top + l.Height <= top; });
      const auto last = std::partition_point(first, shown.Lines.end(),
                                             [&](const gdi::rich::TLine& l) { return l.Top < bottom; });
      shown.Lines.erase(last, shown.Lines.end());
      shown.Lines.erase(shown.Lines.begin(), first);
    } else {
      const gdi::rich::TLiveLayout& view = View(r);
      const std::size_t first = view.FirstEndingBelow(top);
      shown = view.Slice(first, std::max(first, view.FirstStartingAt(bottom)));
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, c.Left, c.Top, c.Right, c.Bottom);
    if (SelectionShown(r)) PaintSelection(r, dc, shown, at, dpi);
    // The links of the lines shown only: finding them costs what shows.
    const std::vector<gdi::rich::TLinkRange> links =
        shown.Lines.empty() ? std::vector<gdi::rich::TLinkRange>()
                            : LinkRanges(*r.S, shown.Lines.front().Start, shown.Lines.back().End);
    gdi::rich::DrawLines(dc, r.S->Doc, shown, 0, shown.Lines.size(),
                         {ToTwips(c.Left, dpi.X) - ToTwips(sx, dpi.X), ToTwips(c.Top, dpi.Y) - top}, links,
                         LinkColor());
    RestoreDC(dc, saved);
  }
  if (!m.DC()) EndPaint(m.Wnd, &ps);
  return 0;
}

// Painting fills the background (a control's brush would fill it under
// WS_EX_TRANSPARENT too).
LRESULT WMEraseBkgnd(TRichWindow&, const TWindowMessage&) { return 1; }

// Off: the view waits (TRichEditState::Deferring), brought up to date
// first so that the journal holds what comes after it. On: the paragraphs
// changed meanwhile laid out, once each, and the caret shown.
LRESULT WMSetRedraw(TRichWindow& r, const TWindowMessage& m) {
  const LRESULT result = m.Default();
  TRichEditState& s = *r.S;
  if (!m.WParam && !s.Deferring) {
    View(r);
    s.Deferring = true;
    s.Doc.KeepJournal(true);
  } else if (m.WParam && s.Deferring) {
    s.Deferring = false;
    View(r);
    s.Doc.KeepJournal(false);
    ScrollCaretIntoView(r);
    UpdateCaret(r);
  }
  if (m.WParam) {
    InvalidateRect(m.Wnd, nullptr, TRUE);
    SyncScrollBars(r);
  }
  return result;
}

LRESULT EMSetBkgndColor(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const COLORREF old = s.SysBackground ? GetSysColor(COLOR_WINDOW) : s.Background;
  s.SysBackground = m.WParam != 0;
  s.Background = static_cast<COLORREF>(m.LParam);
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
  return old;
}

// The options are kept and answered; justified text is laid out the same
// whatever they say.
LRESULT EMSetTypographyOptions(TRichWindow& r, const TWindowMessage& m) {
  const DWORD mask = static_cast<DWORD>(m.LParam) & (TO_ADVANCEDTYPOGRAPHY | TO_SIMPLELINEBREAK);
  r.S->Typography = (r.S->Typography & ~mask) | (static_cast<DWORD>(m.WParam) & mask);
  return TRUE;
}

LRESULT EMGetTypographyOptions(TRichWindow& r, const TWindowMessage&) { return r.S->Typography; }

// The wrapping width depends on the size and the style.
LRESULT WMRelayout(TRichWindow&, const TWindowMessage& m) {
  InvalidateRect(m.Wnd, nullptr, TRUE);
  return m.Default();
}

LRESULT EMExGetSel(TRichWindow& r, const TWindowMessage& m) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(m.LParam)) *cr = CHARRANGE{r.S->SelMin, r.S->SelMax};
  return 0;
}

LRESULT EMExSetSel(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const auto* cr = reinterpret_cast<const CHARRANGE*>(m.LParam);
  if (!cr) return s.SelMax;
  const Integer n = s.Doc.Length();
  Integer a = s.SelMax, b = s.SelMax;  // cpMin -1: no selection, at its end
  if (cr->cpMin != -1) {
    a = std::clamp<Integer>(cr->cpMin, 0, n);
    b = cr->cpMax == -1 ? n : std::clamp<Integer>(cr->cpMax, 0, n);
  }
  s.SelMin = std::min(a, b);
  s.SelMax = std::max(a, b);
  s.CaretAtStart = false;
  s.HasInsertion = false;
  s.History.StopGrouping();
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
  UpdateCaret(r);
  return s.SelMax;
}

// ---- Editing handlers ----

LRESULT WMGetDlgCode(TRichWindow&, const TWindowMessage&) {
  return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
}

LRESULT WMChar(TRichWindow& r, const TWindowMessage& m) {
  const Char c = static_cast<Char>(m.WParam);
  struct TControlChar {
    Char Code;
    UINT Msg;
  };
  // Ctrl+C, V, X, Y, Z and A come as control characters.
  static constexpr TControlChar kControls[] = {
      {3, WM_COPY}, {22, WM_PASTE}, {24, WM_CUT}, {25, EM_REDO}, {26, WM_UNDO}};
  for (const TControlChar& k : kControls)
    if (c == k.Code) {
      SendMessageW(m.Wnd, k.Msg, 0, 0);
      return 0;
    }
  if (c == 1) {
    MoveTo(r, 0, false);
    MoveTo(r, r.S->Doc.Length(), true);
    return 0;
  }
  if (ReadOnly(r)) return 0;
  TRichEditState& s = *r.S;
  if (c == 8) {
    if (s.SelMin == s.SelMax) RichEditSelect(s, s.SelMin, Step(s.Doc, s.SelMin, -1));
    Replace(r, StringView(), false);
    return 0;
  }
  // An input method's characters come one unit at a time: a high
  // surrogate waits for its low half.
  if (IsHighSurrogate(c)) {
    s.PendingHigh = c;
    return 0;
  }
  String text;
  if (IsLowSurrogate(c) && s.PendingHigh) text = {s.PendingHigh, c};
  else if (c == u'\r' || c == u'\n') text = u"\r";
  else if (c == u'\t' || c >= u' ') text.assign(1, c);
  s.PendingHigh = 0;
  if (!text.empty()) Replace(r, text, true);
  return 0;
}

LRESULT WMKeyDown(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const Integer caret = RichEditCaret(s), n = s.Doc.Length();
  switch (m.WParam) {
    case VK_LEFT:
    case VK_RIGHT: {
      const Integer by = m.WParam == VK_LEFT ? -1 : 1;
      // Without Shift a selection collapses to its side.
      if (!shift && !ctrl && s.SelMin != s.SelMax) MoveTo(r, by < 0 ? s.SelMin : s.SelMax, false);
      else MoveTo(r, ctrl ? WordStep(s.Doc, caret, by) : Step(s.Doc, caret, by), shift);
      return 0;
    }
    case VK_UP:
    case VK_DOWN: {
      const gdi::rich::TLiveLayout& l = View(r);
      if (l.LineCount() == 0) return 0;
      const std::size_t line = l.LineOf(caret);
      const bool up = m.WParam == VK_UP;
      if ((up && line == 0) || (!up && line + 1 >= l.LineCount())) {
        MoveTo(r, up ? 0 : n, shift);
        return 0;
      }
      const Integer toTop = l.Line(up ? line - 1 : line + 1).Top;
      MoveTo(r, l.PositionAt({l.CaretPoint(caret).X, toTop}), shift);
      return 0;
    }
    case VK_HOME:
    case VK_END: {
      const bool home = m.WParam == VK_HOME;
      const gdi::rich::TLiveLayout& l = View(r);
      if (ctrl || l.LineCount() == 0) {
        MoveTo(r, home ? 0 : n, shift);
        return 0;
      }
      const gdi::rich::TLine line = l.Line(l.LineOf(caret));
      MoveTo(r, home ? line.Start : line.End, shift);
      return 0;
    }
    case VK_DELETE:
      if (ReadOnly(r)) return 0;
      if (shift) {
        SendMessageW(m.Wnd, WM_CUT, 0, 0);
        return 0;
      }
      if (s.SelMin == s.SelMax) RichEditSelect(s, s.SelMin, ctrl ? WordStep(s.Doc, caret, 1) : Step(s.Doc, caret, 1));
      Replace(r, StringView(), false);
      return 0;
    case VK_INSERT:
      if (ctrl) SendMessageW(m.Wnd, WM_COPY, 0, 0);
      else if (shift) SendMessageW(m.Wnd, WM_PASTE, 0, 0);
      return 0;
    default: return m.Default();
  }
}

Integer PositionAtClient(TRichWindow& r, LPARAM Point) {
  return View(r).PositionAt(ToLayout(r, LParamToPoint(Point)));
}

// The object (picture or object group) whose box holds a client point: its
// character's position, else -1.
Integer ObjectAtClient(TRichWindow& r, LPARAM Point) {
  const gdi::rich::TLiveLayout& l = View(r);
  const TPoint p = ToLayout(r, LParamToPoint(Point));
  // The line at the point's height, if any.
  const std::size_t k = l.FirstEndingBelow(p.Y);
  if (k >= l.LineCount()) return -1;
  const gdi::rich::TLine line = l.Line(k);
  if (p.Y < line.Top) return -1;
  for (const gdi::rich::TBox& b : line.Boxes)
    if (p.X >= line.Left + b.X && p.X < line.Left + b.X + b.Width) return b.Pos;
  return -1;
}

// A plain press on an object selects it whole, as a container expects
// (SEL_OBJECT), instead of putting the caret beside it.
LRESULT WMLButtonDown(TRichWindow& r, const TWindowMessage& m) {
  if (DragPress(r, m)) return 0;
  if (GetFocus() != m.Wnd) SetFocus(m.Wnd);
  if (const Integer object = (m.WParam & MK_SHIFT) ? -1 : ObjectAtClient(r, m.LParam); object >= 0) {
    MoveTo(r, object, false);
    MoveTo(r, object + 1, true);
    return 0;
  }
  MoveTo(r, PositionAtClient(r, m.LParam), (m.WParam & MK_SHIFT) != 0);
  r.S->Tracking = true;
  SetCapture(m.Wnd);
  return 0;
}

LRESULT WMMouseMove(TRichWindow& r, const TWindowMessage& m) {
  if (DragMove(r, m)) return 0;
  if (r.S->Tracking) MoveTo(r, PositionAtClient(r, m.LParam), true);
  return m.Default();
}

LRESULT WMLButtonUp(TRichWindow& r, const TWindowMessage& m) {
  if (DragRelease(r, m)) return 0;
  if (r.S->Tracking) {
    r.S->Tracking = false;
    ReleaseCapture();
  }
  return 0;
}

// A double click selects the word under the mouse.
LRESULT WMLButtonDblClk(TRichWindow& r, const TWindowMessage& m) {
  const Integer at = PositionAtClient(r, m.LParam);
  const gdi::rich::TDocument& d = r.S->Doc;
  Integer a = at, b = at;
  while (a > 0 && IsWordChar(CharAt(d, a - 1))) --a;
  while (b < d.Length() && IsWordChar(CharAt(d, b))) ++b;
  MoveTo(r, a, false);
  MoveTo(r, b, true);
  return 0;
}

LRESULT WMSetFocus(TRichWindow& r, const TWindowMessage& m) {
  r.S->Focused = true;
  r.S->SelectionOverride = 0;
  MakeCaret(r);
  if (r.S->SelMin != r.S->SelMax) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT WMKillFocus(TRichWindow& r, const TWindowMessage& m) {
  r.S->Focused = false;
  r.S->SelectionOverride = 0;
  r.S->PendingHigh = 0;
  DestroyCaret();
  if (r.S->SelMin != r.S->SelMax) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT WMClear(TRichWindow& r, const TWindowMessage&) {
  if (!ReadOnly(r) && r.S->SelMin != r.S->SelMax) Replace(r, StringView(), false);
  return 0;
}

LRESULT EMGetSel(TRichWindow& r, const TWindowMessage& m) {
  if (auto* a = reinterpret_cast<DWORD*>(m.WParam)) *a = static_cast<DWORD>(r.S->SelMin);
  if (auto* b = reinterpret_cast<DWORD*>(m.LParam)) *b = static_cast<DWORD>(r.S->SelMax);
  return MAKELONG(std::min(r.S->SelMin, 0xFFFF), std::min(r.S->SelMax, 0xFFFF));
}

// wParam -1: nothing selected, at the selection's end; lParam -1: the end.
LRESULT EMSetSel(TRichWindow& r, const TWindowMessage& m) {
  CHARRANGE cr{m.WParamInt(), m.LParamInt()};
  return EMExSetSel(r, TWindowMessage(m.Wnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)));
}

// wParam: the change can be undone (else the history is emptied).
LRESULT EMReplaceSel(TRichWindow& r, const TWindowMessage& m) {
  const Char* t = reinterpret_cast<const Char*>(m.LParam);
  StringView text = t ? StringView(t) : StringView();
  text = text.substr(0, static_cast<std::size_t>(RoomFor(*r.S, static_cast<Integer>(text.size()))));
  if (!MayChange(r, r.S->SelMin, r.S->SelMax)) return 0;
  RichEditReplaceSelection(*r.S, text, TUndoKind::Unknown, m.WParam != 0);
  if (r.Wnd) Edited(r);
  return 0;
}

// lParam: room for the selected text and a NUL.
LRESULT EMGetSelText(TRichWindow& r, const TWindowMessage& m) {
  const String text = RichEditRangeText(r.S->Doc, r.S->SelMin, r.S->SelMax);
  if (auto* buf = reinterpret_cast<Char*>(m.LParam)) {
    std::copy(text.begin(), text.end(), buf);
    buf[text.size()] = 0;
  }
  return static_cast<LRESULT>(text.size());
}

LRESULT EMGetModify(TRichWindow& r, const TWindowMessage&) { return r.S->Modified ? TRUE : FALSE; }

LRESULT EMSetModify(TRichWindow& r, const TWindowMessage& m) {
  r.S->Modified = m.WParam != 0;
  return 0;
}

LRESULT EMSetReadOnly(TRichWindow&, const TWindowMessage& m) {
  const auto style = static_cast<DWORD>(GetWindowLongW(m.Wnd, GWL_STYLE));
  SetWindowLongW(m.Wnd, GWL_STYLE, static_cast<LONG>(m.WParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
  return TRUE;
}

LRESULT EMGetRect(TRichWindow& r, const TWindowMessage& m) {
  if (auto* rc = reinterpret_cast<RECT*>(m.LParam)) *rc = FormatRect(r);
  return 0;
}

// A null rectangle goes back to the client area.
LRESULT EMSetRect(TRichWindow& r, const TWindowMessage& m) {
  const auto* rc = reinterpret_cast<const RECT*>(m.LParam);
  r.S->HasRect = rc != nullptr;
  if (rc) r.S->Rect = *rc;
  if (r.Wnd) {
    InvalidateRect(r.Wnd, nullptr, TRUE);
    UpdateCaret(r);
  }
  return 0;
}

LRESULT EMGetEventMask(TRichWindow& r, const TWindowMessage&) { return r.S->EventMask; }

LRESULT EMSetEventMask(TRichWindow& r, const TWindowMessage& m) {
  const DWORD old = r.S->EventMask;
  r.S->EventMask = static_cast<DWORD>(m.LParam);
  return old;
}

LRESULT EMRequestResize(TRichWindow& r, const TWindowMessage&) {
  const TRect c = FormatRect(r);
  const TPoint dpi = ScreenDpi();
  const bool wrap = Wraps(r);
  // The view's layout is the one at the formatting rectangle's width.
  const gdi::rich::TLiveLayout& layout = View(r);
  REQRESIZE req;
  req.nmhdr.code = EN_REQUESTRESIZE;
  const Integer w = wrap ? c.Width() : ToPixelsUp(layout.Width(), dpi.X);
  req.rc = RECT{c.Left, c.Top, c.Left + w, c.Top + ToPixelsUp(layout.Height(), dpi.Y)};
  if (r.S->EventMask & ENM_REQUESTRESIZE) Notify(r, req.nmhdr);
  return 0;
}

LRESULT EMFormatRange(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const auto* fr = reinterpret_cast<const FORMATRANGE*>(m.LParam);
  if (!fr) return 0;  // the layout stays for the same text and rectangle
  if (!fr->hdc) return 0;
  const Integer align = std::max(0, fr->rc.Width());
  const Integer wrap = Wraps(r) ? std::max(1, align) : 0;
  const Integer from = std::max(0, fr->chrg.cpMin);
  const Integer to = fr->chrg.cpMax < 0 ? -1 : fr->chrg.cpMax;
  auto& c = s.Cache;
  if (!c.Valid || c.Version != s.Doc.Version() || c.Wrap != wrap || c.Align != align || c.From != from || c.To != to)
    c = TRichEditState::TFormatCache{
        true, s.Doc.Version(), wrap, align, from, to, TLayout::Make(s.Doc, wrap, align, from, to)};
  return gdi::rich::FormatRange(fr->hdc, s.Doc, c.Layout, fr->rc, m.WParam != 0);
}

// The messages a control without a window answers itself.
constexpr UINT kDocumentMessages[] = {
    EM_GETTEXTRANGE, EM_GETTEXTLENGTHEX, EM_GETLINECOUNT, EM_GETLINE, EM_LINEINDEX, EM_LINELENGTH, EM_LINEFROMCHAR,
    EM_EXLINEFROMCHAR, EM_CHARFROMPOS, EM_POSFROMCHAR, EM_EXLIMITTEXT, EM_LIMITTEXT, EM_GETLIMITTEXT,
    EM_SELECTIONTYPE, EM_SETBKGNDCOLOR, EM_SETTYPOGRAPHYOPTIONS, EM_GETTYPOGRAPHYOPTIONS, EM_HIDESELECTION,
    EM_GETPARAFORMAT, EM_SETPARAFORMAT,
    WM_SETTEXT,      WM_GETTEXT,      WM_GETTEXTLENGTH, EM_EXGETSEL,   EM_EXSETSEL,   EM_GETCHARFORMAT,
    EM_SETCHARFORMAT, EM_SETEVENTMASK, EM_GETEVENTMASK, EM_REQUESTRESIZE, EM_FORMATRANGE, EM_GETSEL,
    EM_SETSEL,       EM_REPLACESEL,   EM_GETSELTEXT,    EM_STREAMIN,   EM_STREAMOUT,  EM_GETRECT,
    EM_SETRECT,      EM_CANUNDO,      EM_UNDO,          EM_EMPTYUNDOBUFFER, EM_GETMODIFY, EM_SETMODIFY,
    EM_REDO,         EM_CANREDO,      EM_STOPGROUPTYPING, EM_SETUNDOLIMIT, EM_GETUNDONAME, EM_GETREDONAME,
    EM_FINDTEXT,     EM_FINDTEXTW,    EM_FINDTEXTEX,    EM_FINDTEXTEXW, EM_GETOLEINTERFACE, EM_SETOLECALLBACK,
    EM_AUTOURLDETECT, EM_GETAUTOURLDETECT, EM_CANPASTE, EM_PASTESPECIAL};

// Unlisted messages go to DefWindowProcW.
constexpr auto kRichEditMessages = WindowMessageTable<TRichWindow>({
    {WM_SETTEXT, WMSetText},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetTextLength},
    {WM_SETFONT, WMSetFont},
    {WM_PAINT, WMPaint},
    {WM_SIZE, WMRelayout},
    {WM_STYLECHANGED, WMRelayout},
    {EM_EXGETSEL, EMExGetSel},
    {EM_EXSETSEL, EMExSetSel},
    {EM_GETCHARFORMAT, EMGetCharFormat},
    {EM_SETCHARFORMAT, EMSetCharFormat},
    {EM_SETEVENTMASK, EMSetEventMask},
    {EM_GETEVENTMASK, EMGetEventMask},
    {WM_GETDLGCODE, WMGetDlgCode},
    {WM_CHAR, WMChar},
    {WM_KEYDOWN, WMKeyDown},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_LBUTTONDBLCLK, WMLButtonDblClk},
    {WM_MOUSEMOVE, WMMouseMove},
    {WM_LBUTTONUP, WMLButtonUp},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_COPY, WMCopy},
    {WM_CUT, WMCut},
    {WM_CLEAR, WMClear},
    {WM_PASTE, WMPaste},
    {WM_UNDO, WMUndo},
    {EM_UNDO, WMUndo},
    {EM_CANUNDO, EMCanUndo},
    {EM_EMPTYUNDOBUFFER, EMEmptyUndoBuffer},
    {EM_REDO, EMRedo},
    {EM_CANREDO, EMCanRedo},
    {EM_STOPGROUPTYPING, EMStopGroupTyping},
    {EM_SETUNDOLIMIT, EMSetUndoLimit},
    {EM_GETUNDONAME, EMGetUndoName},
    {EM_GETREDONAME, EMGetUndoName},
    {EM_FINDTEXT, EMFindText},
    {EM_FINDTEXTW, EMFindText},
    {EM_FINDTEXTEX, EMFindTextEx},
    {EM_FINDTEXTEXW, EMFindTextEx},
    {EM_CANPASTE, EMCanPaste},
    {EM_PASTESPECIAL, EMPasteSpecial},
    {WM_CREATE, WMCreate},
    {WM_DESTROY, WMDestroy},
    {WM_RBUTTONUP, WMRButtonUp},
    {EM_GETOLEINTERFACE, EMGetOleInterface},
    {EM_SETOLECALLBACK, EMSetOleCallback},
    {EM_AUTOURLDETECT, EMAutoUrlDetect},
    {EM_GETAUTOURLDETECT, EMGetAutoUrlDetect},
    {EM_GETSEL, EMGetSel},
    {EM_SETSEL, EMSetSel},
    {EM_REPLACESEL, EMReplaceSel},
    {EM_GETSELTEXT, EMGetSelText},
    {EM_STREAMIN, EMStreamIn},
    {EM_STREAMOUT, EMStreamOut},
    {EM_SETREADONLY, EMSetReadOnly},
    {EM_GETMODIFY, EMGetModify},
    {EM_SETMODIFY, EMSetModify},
    {EM_GETRECT, EMGetRect},
    {EM_SETRECT, EMSetRect},
    {EM_REQUESTRESIZE, EMRequestResize},
    {EM_FORMATRANGE, EMFormatRange},
    {WM_ERASEBKGND, WMEraseBkgnd},
    {EM_GETPARAFORMAT, EMGetParaFormat},
    {EM_SETPARAFORMAT, EMSetParaFormat},
    {WM_SETREDRAW, WMSetRedraw},
    {EM_SETBKGNDCOLOR, EMSetBkgndColor},
    {EM_SETTYPOGRAPHYOPTIONS, EMSetTypographyOptions},
    {EM_GETTYPOGRAPHYOPTIONS, EMGetTypographyOptions},
    {EM_GETTEXTRANGE, EMGetTextRange},
    {EM_GETTEXTLENGTHEX, EMGetTextLengthEx},
    {EM_GETLINECOUNT, EMGetLineCount},
    {EM_GETLINE, EMGetLine},
    {EM_LINEINDEX, EMLineIndex},
    {EM_LINELENGTH, EMLineLength},
    {EM_LINEFROMCHAR, EMLineFromChar},
    {EM_EXLINEFROMCHAR, EMLineFromChar},
    {EM_CHARFROMPOS, EMCharFromPos},
    {EM_POSFROMCHAR, EMPosFromChar},
    {EM_EXLIMITTEXT, EMExLimitText},
    {EM_LIMITTEXT, EMExLimitText},
    {EM_GETLIMITTEXT, EMGetLimitText},
    {EM_HIDESELECTION, EMHideSelection},
    {EM_SELECTIONTYPE, EMSelectionType},
    {WM_VSCROLL, WMVScroll},
    {WM_HSCROLL, WMHScroll},
    {WM_MOUSEWHEEL, WMMouseWheel},
    {EM_SCROLLCARET, EMScrollCaret},
});

// Every message through the table; a selection it moved is told of
// (EN_SELCHANGE, with ENM_SELCHANGE).
LRESULT Dispatch(TRichWindow& r, const TWindowMessage& m, WNDPROC Unlisted) {
  const std::shared_ptr<TRichEditState> s = r.S;
  const HWND wnd = r.Wnd;
  const Integer selMin = s->SelMin, selMax = s->SelMax;
  const TWindowMessage* outer = r.Current;
  r.Current = &m;
  LRESULT result = 0;
  if (!LinkMessage(r, m, result)) result = kRichEditMessages.Dispatch(r, m, Unlisted);
  r.Current = outer;
  if ((s->SelMin != selMin || s->SelMax != selMax) && (s->EventMask & ENM_SELCHANGE)) {
    SELCHANGE sc;
    sc.nmhdr.code = EN_SELCHANGE;
    sc.chrg = CHARRANGE{s->SelMin, s->SelMax};
    sc.seltyp = SelectionType(*s);
    Notify(r, sc.nmhdr);
  }
  // The scroll bars follow the text, the size and the position; the
  // window may be gone by now.
  if (wnd && m.Msg != WM_NCDESTROY) {
    auto it = Windows().find(wnd);
    if (it != Windows().end()) SyncScrollBars(*it->second);
  }
  return result;
}

TRichWindow& Make(HWND wnd) {
  auto w = std::make_unique<TRichWindow>();
  w->Wnd = wnd;
  if (g_creating) {
    w->S = std::move(g_creating);
    g_creating = nullptr;
  } else {
    w->S = std::make_shared<TRichEditState>();
    LOGFONTW lf;
    if (GetObjectW(reinterpret_cast<HGDIOBJ>(DefaultControlFont()), sizeof lf, &lf) == sizeof lf)
      w->S->Doc.SetDefaultFormat(FormatOfLogFont(lf, ScreenDpi().Y));
  }
  Char name[64] = {};
  GetClassNameW(wnd, name, 64);
  w->S->ClassName = name;
  w->S->Bars = TRichEditState::TBars{};
  // A window starts drawing, whatever the one before it was told.
  w->S->Deferring = false;
  w->S->Doc.KeepJournal(false);
  w->S->Bars.Want = static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL);
  TRichWindow& ref = *w;
  Windows()[wnd] = std::move(w);
  return ref;
}

}  // namespace

void RichEditLoadText(TRichEditState& State, StringView Text) {
  TRichEditState& s = State;
  if (s.LoadedVersion == s.Doc.Version() && s.LoadedDefaults == s.Doc.DefaultFormat() && s.LoadedText == Text) return;
  if (!s.PlainText && gdi::rich::IsRtf(Text)) gdi::rich::ReadRtf(s.Doc, Text);
  else s.Doc.SetPlainText(Text);
  s.LoadedText.assign(Text);
  s.History.Clear();
  s.Modified = false;
  s.LoadedVersion = s.Doc.Version();
  s.LoadedDefaults = s.Doc.DefaultFormat();
}

void RichEditTextChanged(TRichEditState& State, bool Replaced) {
  const Integer n = State.Doc.Length();
  if (Replaced) State.SelMin = State.SelMax = 0;
  State.SelMin = std::clamp(State.SelMin, 0, n);
  State.SelMax = std::clamp(State.SelMax, State.SelMin, n);
  State.HasInsertion = false;
}

TRichEditCreation::TRichEditCreation(std::shared_ptr<TRichEditState> State) { g_creating = std::move(State); }
TRichEditCreation::~TRichEditCreation() { g_creating = nullptr; }

String RichEditDefaultFace(const String& Face) {
  static const String platformDefault = std::make_unique<TFont>()->Name();
  return Face == platformDefault ? ResolveFontFamily(Face) : Face;
}

gdi::rich::TCharFormat FormatOfLogFont(const LOGFONTW& Font, Integer Dpi) {
  TCharFormat f;
  f.Face.assign(Font.lfFaceName, std::find(Font.lfFaceName, Font.lfFaceName + LF_FACESIZE, Char(0)));
  const Integer px = Font.lfHeight == 0 ? 13 : std::abs(Font.lfHeight);
  f.Size = ToTwips(px, Dpi > 0 ? Dpi : 96);
  f.Bold = Font.lfWeight >= FW_SEMIBOLD;
  f.Italic = Font.lfItalic != 0;
  f.Underline = Font.lfUnderline != 0;
  f.StrikeOut = Font.lfStrikeOut != 0;
  f.CharSet = Font.lfCharSet;
  return f;
}

bool RichEditMessage(const std::shared_ptr<TRichEditState>& State, const TRichEditHost& Host, TMessage& Message) {
  if (std::find(std::begin(kDocumentMessages), std::end(kDocumentMessages), Message.Msg) == std::end(kDocumentMessages))
    return false;
  TRichWindow r{State, 0, &Host};
  Message.Result = Dispatch(r, TWindowMessage(0, Message.Msg, Message.WParam, Message.LParam), nullptr);
  return true;
}

LRESULT RichEditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    Windows().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  auto it = Windows().find(wnd);
  TRichWindow* r = it == Windows().end() ? nullptr : it->second.get();
  if (!r) {
    if (!IsWindow(wnd)) return 0;
    r = &Make(wnd);
  }
  // Keeps the state alive while a handler runs, whatever the window does.
  const std::shared_ptr<TRichEditState> keep = r->S;
  return Dispatch(*r, TWindowMessage(wnd, msg, wParam, lParam), DefWindowProcW);
}

// Every rich edit class the libraries of other systems offer is this one
// implementation; the A classes behave as the W ones, the layer being
// UTF-16 throughout.
void RegisterRichEditClass() {
  bool registered = false;
  for (const Char* name : {RICHEDIT_CLASS10A, RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS})
    registered |= RegisterClassOnce({.style = CS_DBLCLKS | CS_GLOBALCLASS,
                                     .lpfnWndProc = RichEditWindowProc,
                                     .hCursor = LoadCursorW(0, IDC_IBEAM),
                                     .lpszClassName = name});
  // The libraries come with the classes, and only then: a library taken
  // away afterwards stays away for the next rich edit made.
  if (registered) RegisterRichEditLibraries();
}

}  // namespace ui

void RegisterRichEditLibraries() {
  RegisterBuiltinModule(u"RICHED20.DLL", {});
  RegisterBuiltinModule(u"MSFTEDIT.DLL", {});
}
