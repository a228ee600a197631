// Drawing laid-out rich text on a DC through the text output: a font per
// format at the DC's resolution, each piece on its line's baseline.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

// Twips to device units at Dpi, rounded to the nearest.
Integer ToDevice(Integer Twips, Integer Dpi) {
  const Int64 v = static_cast<Int64>(Twips) * Dpi;
  return static_cast<Integer>(v >= 0 ? (v + kTwipsPerInch / 2) / kTwipsPerInch
                                     : -((-v + kTwipsPerInch / 2) / kTwipsPerInch));
}

struct TDeviceFont {
  HFONT Font = nullptr;
  Integer Ascent = 0;
  Integer Raise = 0;  // device units
};

// The fonts of one drawing, made on first use and deleted at the end.
class TFontSet {
 public:
  TFontSet(HDC Dc, const TDocument& Doc, TPoint Dpi) : dc_(Dc), doc_(Doc), dpi_(Dpi) {}
  ~TFontSet() {
    for (auto& [format, f] : fonts_) DeleteObject(f.Font);
  }
  TFontSet(const TFontSet&) = delete;
  TFontSet& operator=(const TFontSet&) = delete;

  const TDeviceFont& Of(Integer Format) {
    auto it = fonts_.find(Format);
    if (it != fonts_.end()) return it->second;
    const TCharFormat& f = doc_.Format(Format);
    TDeviceFont d;
    const LOGFONTW lf = LogFontOf(f, std::max<Integer>(1, ToDevice(DrawnSize(f), dpi_.Y)));
    d.Font = CreateFontIndirectW(&lf);
    SelectObject(dc_, d.Font);
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc_, &tm)) d.Ascent = tm.tmAscent;
    d.Raise = ToDevice(RaisedBy(f), dpi_.Y);
    return fonts_.emplace(Format, d).first->second;
  }

 private:
  HDC dc_;
  const TDocument& doc_;
  TPoint dpi_;
  std::unordered_map<Integer, TDeviceFont> fonts_;
};

}  // namespace

TPoint DeviceResolution(HDC Dc) {
  Integer x = GetDeviceCaps(Dc, LOGPIXELSX), y = GetDeviceCaps(Dc, LOGPIXELSY);
  return {x > 0 ? x : 96, y > 0 ? y : 96};
}

void DrawLines(HDC Dc, const TDocument& Doc, const TLayout& Layout, std::size_t First, std::size_t Last,
               TPoint Origin) {
  Last = std::min(Last, Layout.Lines.size());
  if (First >= Last) return;
  const TPoint dpi = DeviceResolution(Dc);
  const int saved = SaveDC(Dc);
  SetBkMode(Dc, TRANSPARENT);
  SetTextAlign(Dc, TA_LEFT | TA_BASELINE);
  {
    TFontSet fonts(Dc, Doc, dpi);
    std::vector<INT> dx;
    for (std::size_t li = First; li < Last; ++li) {
      const TLine& line = Layout.Lines[li];
      if (line.Pieces.empty()) continue;
      const Integer top = ToDevice(Origin.Y + line.Top, dpi.Y);
      const Integer bottom = ToDevice(Origin.Y + line.Top + line.Height, dpi.Y);
      // The baseline of the fonts as the device has them.
      Integer above = 0;
      for (const TPiece& p : line.Pieces) {
        const TDeviceFont& f = fonts.Of(p.Format);
        above = std::max(above, f.Ascent + f.Raise);
      }
      const Integer baseline = top + above;
      const String& text = Doc.Paragraph(line.Para).Text;
      const Integer paraStart = Doc.ParagraphStart(line.Para);
      for (const TPiece& p : line.Pieces) {
        const TCharFormat& format = Doc.Format(p.Format);
        const TDeviceFont& f = fonts.Of(p.Format);
        const Integer x = ToDevice(Origin.X + line.Left + p.X, dpi.X);
        if (!format.AutoBackColor) {
          const RECT r{x, top, ToDevice(Origin.X + line.Left + p.X + p.Width, dpi.X), bottom};
          HBRUSH b = CreateSolidBrush(format.BackColor);
          FillRect(Dc, &r, b);
          DeleteObject(b);
        }
        // Each character's advance in device units, from the layout's
        // places rounded once each, so rounding does not add up.
        const auto first = static_cast<std::size_t>(p.Start - line.Start);
        const Integer base = Origin.X + line.Left + p.X - line.Xs[first];
        dx.resize(static_cast<std::size_t>(p.End - p.Start));
        Integer at = x;
        for (std::size_t i = 0; i < dx.size(); ++i) {
          const Integer next = ToDevice(base + line.Xs[first + i + 1], dpi.X);
          dx[i] = next - at;
          at = next;
        }
        SelectObject(Dc, f.Font);
        SetTextColor(Dc, format.AutoColor ? GetSysColor(COLOR_WINDOWTEXT) : format.Color);
        ExtTextOutW(Dc, x, baseline - f.Raise, 0, nullptr, text.data() + (p.Start - paraStart),
                    static_cast<UINT>(p.End - p.Start), dx.data());
      }
    }
    RestoreDC(Dc, saved);  // lets go of the fonts before they are deleted
  }
}

Integer FormatRange(HDC Dc, const TDocument& Doc, const TLayout& Layout, const TRect& Rect, bool Draw) {
  std::size_t fit = 0;
  while (fit < Layout.Lines.size() && Layout.Lines[fit].Top + Layout.Lines[fit].Height <= Rect.Height()) ++fit;
  if (Draw && fit > 0) {
    const TPoint dpi = DeviceResolution(Dc);
    const int saved = SaveDC(Dc);
    IntersectClipRect(Dc, ToDevice(Rect.Left, dpi.X), ToDevice(Rect.Top, dpi.Y), ToDevice(Rect.Right, dpi.X),
                      ToDevice(Rect.Bottom, dpi.Y));
    DrawLines(Dc, Doc, Layout, 0, fit, Rect.TopLeft());
    RestoreDC(Dc, saved);
  }
  return fit < Layout.Lines.size() ? Layout.Lines[fit].Start : Layout.To;
}

}  // namespace gdi::rich
