/*
 * Measures and draws the text of controls with GDI. Each measuring function borrows the screen
 * device context and selects the given font, or the stock GUI font when that is null. It reads
 * metrics or a calculated rectangle, then puts the previous font back and releases the context.
 * Disabled text is drawn embossed, in two passes.
 */
#include "platform/ui/common/ControlText.h"

#include <algorithm>

#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EmbossedText.h"

namespace ui {

HFONT DefaultControlFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT FontOr(HFONT font) { return font ? font : DefaultControlFont(); }

HFONT ControlFont(TControl* c) { return c && c->Font() ? c->Font()->Handle() : DefaultControlFont(); }

HFONT GuiFont(bool bold) {
  // Both fonts are made together on the first call and never deleted, so every caller receives the
  // same two handles.
  static HFONT normal = nullptr, heavy = nullptr;
  if (!normal) {
    LOGFONTW lf{};
    GetObjectW(DefaultControlFont(), sizeof(lf), &lf);
    normal = CreateFontIndirectW(&lf);
    lf.lfWeight = FW_BOLD;
    heavy = CreateFontIndirectW(&lf);
  }
  return bold ? heavy : normal;
}

Integer FontHeight(HFONT font) {
  HDC dc = GetDC(0);
  // The old object is selected again before ReleaseDC, so the screen context goes back holding the
  // font it had.
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return tm.tmHeight;
}

Integer CaptionHeight(HFONT font, const String& caption) {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  const Integer h =
      std::max<Integer>(tm.tmHeight, GetTextLineHeightW(dc, caption.c_str(), static_cast<int>(caption.size())));
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return h;
}

TSize TextSize(HFONT font, const String& text, UINT format, Integer maxWidth) {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT wraps only at the rectangle's right edge, so without DT_WORDBREAK Right stays 0
  // and the text is measured as one unbroken line.
  if (format & DT_WORDBREAK) r.Right = maxWidth > 0 ? maxWidth : 10000;
  // DrawTextW measures nothing for empty text, so the height comes from tmHeight. In a font with
  // tmHeight 13, an empty text gives {0, 13}.
  if (text.empty()) {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    r.Right = 0;
    r.Bottom = tm.tmHeight;
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return {r.Width(), r.Height()};
}

void DrawStateText(HDC dc, const String& text, TRect r, UINT format, bool enabled, COLORREF color) {
  if (!enabled) {
    DrawEmbossedText(dc, text, r, format, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return;
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetBkMode(dc, oldMode);
}

}  // namespace ui

void DrawEmbossedText(HDC DC, const String& Text, TRect R, UINT Format, COLORREF Highlight, COLORREF Shadow) {
  if (Text.empty()) return;
  const int oldMode = SetBkMode(DC, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(DC, Highlight);
  const auto n = static_cast<int>(Text.size());
  RECT lit = R;
  // The highlight pass is drawn one pixel right and down. The shadow pass at R then lies over it,
  // leaving a light edge below and right of each stroke.
  OffsetRect(&lit, 1, 1);
  DrawTextW(DC, Text.c_str(), n, &lit, Format);
  SetTextColor(DC, Shadow);
  RECT shade = R;
  DrawTextW(DC, Text.c_str(), n, &shade, Format);
  SetTextColor(DC, oldColor);
  SetBkMode(DC, oldMode);
}
