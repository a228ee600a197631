// The look of tool tips and balloon hints.
#include "platform/ui/comctrls/TipDrawing.h"

#include <algorithm>

#include "platform/ui/common/ControlText.h"

namespace ui::tips {

namespace {

// kRound is the width and height of the balloon's corner curves.
constexpr Integer kPad = 6, kIcon = 16, kGap = 6, kRound = 10;

// Text wraps only when a maximum width is set; otherwise each line is kept whole.
UINT TextFlags(const TTipLook& l) { return DT_NOPREFIX | (l.MaxWidth > 0 ? DT_WORDBREAK : 0); }

// DT_CALCRECT measures without drawing; with no maximum the right edge starts at 0 and DrawText
// widens it to fit; empty text measures 0 x 0 without touching the device context.
TSize TextExtent(HDC dc, const String& s, HFONT font, UINT flags, int maxWidth) {
  if (s.empty()) return {0, 0};
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, maxWidth > 0 ? maxWidth : 0, 0};
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | flags);
  SelectObject(dc, old);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

struct TLayout {
  TSize Title, Text;
  Integer HeadHeight = 0;
};

TLayout LayoutOf(HDC dc, const TTipLook& l) {
  TLayout y;
  y.Title = TextExtent(dc, l.Title, GuiFont(true), DT_NOPREFIX | DT_SINGLELINE, 0);
  y.Text = TextExtent(dc, l.Text, GuiFont(false), TextFlags(l), l.MaxWidth);
  // The head row appears when there is a title, or for a balloon with an icon; its height is the
  // taller of the title and the 16-pixel icon, plus kGap before the text.
  bool head = !l.Title.empty() || (l.Balloon && l.Icon);
  if (head) y.HeadHeight = std::max<Integer>(y.Title.cy, l.Icon ? kIcon : 0) + kGap;
  return y;
}

}  // namespace

// Each icon code, together with the number listed with it, maps to a fixed colour; any other code
// returns CLR_INVALID, which Draw treats as no icon.
COLORREF IconColor(int icon) {
  switch (icon) {
    case TTI_INFO:
    case 4: return RGB(0, 102, 204);
    case TTI_WARNING:
    case 5: return RGB(230, 170, 0);
    case TTI_ERROR:
    case 6: return RGB(200, 0, 0);
    default: return CLR_INVALID;
  }
}

TSize Measure(const TTipLook& l) {
  // The screen device context serves only for measuring and is released straight away.
  HDC dc = GetDC(0);
  TLayout y = LayoutOf(dc, l);
  ReleaseDC(0, dc);
  // Worked example: a 60-pixel title with an icon and 100-pixel text give max(60 + 22, 100) + 12 =
  // 112.
  Integer headWidth = y.Title.cx + (l.Icon ? kIcon + kGap : 0);
  Integer w = std::max(headWidth, y.Text.cx) + 2 * kPad;
  Integer h = y.HeadHeight + y.Text.cy + 2 * kPad;
  if (l.Balloon) {
    // Balloons get 2 more pixels of inset on each side, matching the offsets in Draw.
    w += 4;
    h += 4;
  }
  // Never smaller than 16 x 16.
  return {std::max<Integer>(w, 2 * kPad + 4), std::max<Integer>(h, 2 * kPad + 4)};
}

void Draw(HDC dc, const RECT& rect, const TTipLook& l) {
  // CLR_INVALID means the system tool tip colours.
  COLORREF back = l.Back == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : l.Back;
  COLORREF fore = l.Fore == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : l.Fore;
  HBRUSH bb = CreateSolidBrush(back);
  HPEN frame = CreatePen(PS_SOLID, 1, fore);
  HGDIOBJ ob = SelectObject(dc, bb);
  HGDIOBJ op = SelectObject(dc, frame);
  if (l.Balloon) {
    // The corners outside the rounded frame show the window's colour.
    RECT all = rect;
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    RoundRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom, kRound, kRound);
  } else {
    Rectangle(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
  }
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(frame);
  DeleteObject(bb);
  // The layout is measured again on the drawing context.
  TLayout y = LayoutOf(dc, l);
  Integer x = rect.Left + kPad + (l.Balloon ? 2 : 0), top = rect.Top + kPad + (l.Balloon ? 2 : 0);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, fore);
  if (y.HeadHeight) {
    Integer tx = x;
    COLORREF ic = IconColor(l.Icon);
    // The icon is a filled circle with no outline; an unknown icon code draws nothing and leaves
    // the title at the left edge.
    if (ic != CLR_INVALID) {
      HBRUSH ib = CreateSolidBrush(ic);
      HGDIOBJ o1 = SelectObject(dc, ib);
      HGDIOBJ o2 = SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, x, top, x + kIcon, top + kIcon);
      SelectObject(dc, o2);
      SelectObject(dc, o1);
      DeleteObject(ib);
      tx += kIcon + kGap;
    }
    if (!l.Title.empty()) {
      HGDIOBJ of = SelectObject(dc, GuiFont(true));
      // The title fills the head row above its gap, centred vertically.
      RECT tr{tx, top, rect.Right - kPad, top + y.HeadHeight - kGap};
      DrawTextW(dc, l.Title.c_str(), static_cast<int>(l.Title.size()), &tr, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
      SelectObject(dc, of);
    }
  }
  HGDIOBJ of = SelectObject(dc, GuiFont(false));
  // The body starts below the head and uses the same flags as in measuring, so it wraps the same
  // way.
  RECT r{x, top + y.HeadHeight, rect.Right - kPad, rect.Bottom - kPad};
  DrawTextW(dc, l.Text.c_str(), static_cast<int>(l.Text.size()), &r, TextFlags(l));
  SelectObject(dc, of);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

}  // namespace ui::tips
