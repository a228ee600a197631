#include "platform/ui/common/ControlText.h"

#include <algorithm>

#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/Controls.h"

namespace ui {

HFONT DefaultControlFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT FontOr(HFONT font) { return font ? font : DefaultControlFont(); }

HFONT ControlFont(TControl* c) { return c && c->Font() ? c->Font()->Handle() : DefaultControlFont(); }

HFONT GuiFont(bool bold) {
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
  if (format & DT_WORDBREAK) r.Right = maxWidth > 0 ? maxWidth : 10000;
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
  int oldMode = SetBkMode(dc, TRANSPARENT);
  auto n = static_cast<int>(text.size());
  if (enabled) {
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), n, &r, format);
  } else {
    RECT s = r;
    OffsetRect(&s, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text.c_str(), n, &s, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextW(dc, text.c_str(), n, &r, format);
  }
  SetBkMode(dc, oldMode);
}

}  // namespace ui
