// Scrolling a rich edit's text inside its window: the view's position in
// screen pixels, kept inside the text; the scroll bars the style asks for
// (WS_VSCROLL, WS_HSCROLL; shown disabled rather than hidden under
// ES_DISABLENOSCROLL); WM_VSCROLL, WM_HSCROLL, the wheel, EM_SCROLLCARET and
// the caret kept in view after the keys, the mouse and editing move it.
#include <algorithm>

#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {
namespace {

Integer Px(Integer Twips, Integer Dpi) {
  return static_cast<Integer>(static_cast<Int64>(Twips) * Dpi / gdi::rich::kTwipsPerInch);
}

// The text's size and the view's, in screen pixels.
struct TExtent {
  Integer Width = 0, Height = 0, ViewWidth = 0, ViewHeight = 0;
};

TExtent Extent(TRichWindow& r) {
  const gdi::rich::TLiveLayout& l = View(r);
  const TPoint dpi = ScreenDpi();
  const TRect c = FormatRect(r);
  return {ToPixelsUp(l.Width(), dpi.X), ToPixelsUp(l.Height(), dpi.Y), std::max(0, c.Width()), std::max(0, c.Height())};
}

// The scroll position kept inside the text: nothing past its end (a text
// lower than the view does not scroll), nothing sideways while lines wrap.
void Clamp(TRichWindow& r, const TExtent& e) {
  TRichEditState& s = *r.S;
  s.ScrollY = std::clamp(s.ScrollY, 0, std::max(0, e.Height - e.ViewHeight));
  s.ScrollX = Wraps(r) ? 0 : std::clamp(s.ScrollX, 0, std::max(0, e.Width - e.ViewWidth));
}

void SetBar(TRichWindow& r, int Bar, Integer Max, Integer Page, Integer Pos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style(r) & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  si.nMax = Max;
  si.nPage = static_cast<UINT>(Page);
  si.nPos = Pos;
  SetScrollInfo(r.Wnd, Bar, &si, TRUE);
}

void ScrollTo(TRichWindow& r, Integer X, Integer Y) {
  TRichEditState& s = *r.S;
  const Integer x = s.ScrollX, y = s.ScrollY;
  s.ScrollX = X;
  s.ScrollY = Y;
  Clamp(r, Extent(r));
  if (s.ScrollX == x && s.ScrollY == y) return;
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
  UpdateCaret(r);
  SyncScrollBars(r);
}

// The top of the line After lines below (negative: above) the one at the
// view's top, in pixels. Lines are found by their tops in pixels, the unit
// the view scrolls in.
Integer LineTop(TRichWindow& r, Integer After) {
  const gdi::rich::TLiveLayout& l = View(r);
  if (l.LineCount() == 0) return 0;
  const Integer dpi = ScreenDpi().Y, y = r.S->ScrollY;
  const auto top = [&](std::size_t i) { return Px(l.Line(i).Top, dpi); };
  // The last line whose top is at or above the view's top: tops below
  // the first twip whose pixel lies below it.
  const auto below = static_cast<Integer>((static_cast<Int64>(y + 1) * gdi::rich::kTwipsPerInch + dpi - 1) / dpi);
  Integer i = static_cast<Integer>(l.FirstStartingAt(below)) - 1;
  i = std::max<Integer>(i, 0);
  // Going up, a line partly above the view is the first to show whole.
  if (After < 0 && top(static_cast<std::size_t>(i)) < y) ++After;
  i = std::clamp<Integer>(i + After, 0, static_cast<Integer>(l.LineCount()) - 1);
  return top(static_cast<std::size_t>(i));
}

// The thumb's position: the message carries 16 bits of it, the bar all 32
// while it is dragged (taken when it agrees with the message's).
Integer ThumbPos(TRichWindow& r, int Bar, const TWindowMessage& m) {
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS;
  if (r.Wnd && GetScrollInfo(r.Wnd, Bar, &si) && (si.nTrackPos & 0xFFFF) == m.WParamHi()) return si.nTrackPos;
  return m.WParamHi();
}

}  // namespace

void SyncScrollBars(TRichWindow& r) {
  if (!r.Wnd || r.S->Deferring) return;
  TRichEditState& s = *r.S;
  const DWORD want = s.Bars.Want, style = Style(r) & ES_DISABLENOSCROLL;
  if (!want && s.ScrollX == 0 && s.ScrollY == 0) return;
  if (!IsWindowVisible(r.Wnd) || s.Bars.Setting) return;
  // Showing or hiding a bar resizes the client area, which comes back here.
  s.Bars.Setting = true;
  const TExtent e = Extent(r);
  Clamp(r, e);
  TRichEditState::TBars now = s.Bars;
  now.Style = style;
  now.VMax = std::max(0, e.Height - 1);
  now.VPage = e.ViewHeight;
  now.VPos = s.ScrollY;
  now.HMax = std::max(0, std::max(e.Width, e.ViewWidth) - 1);
  now.HPage = e.ViewWidth;
  now.HPos = s.ScrollX;
  if ((want & WS_VSCROLL) &&
      (now.VMax != s.Bars.VMax || now.VPage != s.Bars.VPage || now.VPos != s.Bars.VPos || now.Style != s.Bars.Style))
    SetBar(r, SB_VERT, now.VMax, now.VPage, now.VPos);
  if ((want & WS_HSCROLL) &&
      (now.HMax != s.Bars.HMax || now.HPage != s.Bars.HPage || now.HPos != s.Bars.HPos || now.Style != s.Bars.Style))
    SetBar(r, SB_HORZ, Wraps(r) ? 0 : now.HMax, now.HPage, now.HPos);
  s.Bars = now;
  s.Bars.Setting = false;
}

void ScrollCaretIntoView(TRichWindow& r) {
  if (!r.Wnd || r.S->Deferring) return;
  TRichEditState& s = *r.S;
  const gdi::rich::TLiveLayout& l = View(r);
  if (l.LineCount() == 0) return;
  const TPoint dpi = ScreenDpi();
  const Integer caret = RichEditCaret(s);
  const TPoint at = l.CaretPoint(caret);
  const Integer top = Px(at.Y, dpi.Y), bottom = ToPixelsUp(at.Y + l.Line(l.LineOf(caret)).Height, dpi.Y);
  const Integer x = Px(at.X, dpi.X);
  const TExtent e = Extent(r);
  Integer sx = s.ScrollX, sy = s.ScrollY;
  if (top < sy) sy = top;
  else if (bottom > sy + e.ViewHeight) sy = std::min(top, bottom - e.ViewHeight);
  // Sideways a quarter of the view more than needed, so typing on does
  // not scroll at every character.
  if (x < sx) sx = std::max(0, x - e.ViewWidth / 4);
  else if (x >= sx + e.ViewWidth) sx = x - e.ViewWidth + 1 + e.ViewWidth / 4;
  ScrollTo(r, sx, sy);
}

LRESULT WMVScroll(TRichWindow& r, const TWindowMessage& m) {
  const TRichEditState& s = *r.S;
  const Integer page = std::max(1, FormatRect(r).Height());
  Integer y = s.ScrollY;
  switch (m.WParamLo()) {
    case SB_LINEUP: y = LineTop(r, -1); break;
    case SB_LINEDOWN: y = LineTop(r, 1); break;
    case SB_PAGEUP: y -= page; break;
    case SB_PAGEDOWN: y += page; break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = INT32_MAX / 2; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = ThumbPos(r, SB_VERT, m); break;
    default: return 0;
  }
  ScrollTo(r, s.ScrollX, y);
  return 0;
}

LRESULT WMHScroll(TRichWindow& r, const TWindowMessage& m) {
  const TRichEditState& s = *r.S;
  const Integer page = std::max(1, FormatRect(r).Width()), step = std::max(1, ScreenDpi().X / 6);
  Integer x = s.ScrollX;
  switch (m.WParamLo()) {
    case SB_LINELEFT: x -= step; break;
    case SB_LINERIGHT: x += step; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = INT32_MAX / 2; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = ThumbPos(r, SB_HORZ, m); break;
    default: return 0;
  }
  ScrollTo(r, x, s.ScrollY);
  return 0;
}

// The system's lines per notch (3 unless set), by whole lines.
LRESULT WMMouseWheel(TRichWindow& r, const TWindowMessage& m) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const Integer by = -m.WheelDelta() * static_cast<Integer>(lines) / WHEEL_DELTA;
  if (by) ScrollTo(r, r.S->ScrollX, LineTop(r, by));
  return 0;
}

LRESULT EMScrollCaret(TRichWindow& r, const TWindowMessage&) {
  ScrollCaretIntoView(r);
  return 0;
}

}  // namespace ui::richedit
