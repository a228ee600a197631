// Drawing laid-out rich text on a DC through the text output: a font per
// format at the DC's resolution, each piece on its line's baseline.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

struct TDeviceFont {
  HFONT Font = nullptr;
  Integer Ascent = 0;
  Integer Raise = 0;  // device units
};

// The fonts of one drawing, made on first use and deleted at the end; a
// link's font is its format's, underlined.
class TFontSet {
 public:
  TFontSet(HDC Dc, const TDocument& Doc, TPoint Dpi) : dc_(Dc), doc_(Doc), dpi_(Dpi) {}
  ~TFontSet() {
    for (auto& [key, f] : fonts_) DeleteObject(f.Font);
  }
  TFontSet(const TFontSet&) = delete;
  TFontSet& operator=(const TFontSet&) = delete;

  const TDeviceFont& Of(Integer Format, bool Link = false) {
    const Int64 key = static_cast<Int64>(Format) * 2 + (Link ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const TCharFormat& f = doc_.Format(Format);
    TDeviceFont d;
    LOGFONTW lf = LogFontOf(f, std::max<Integer>(1, ToDevice(DrawnSize(f), dpi_.Y)));
    if (Link) lf.lfUnderline = 1;
    d.Font = CreateFontIndirectW(&lf);
    SelectObject(dc_, d.Font);
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc_, &tm)) d.Ascent = tm.tmAscent;
    d.Raise = ToDevice(RaisedBy(f), dpi_.Y);
    return fonts_.emplace(key, d).first->second;
  }

 private:
  HDC dc_;
  const TDocument& doc_;
  TPoint dpi_;
  std::unordered_map<Int64, TDeviceFont> fonts_;
};

// Draws the lines of one call.
class TLinePainter {
 public:
  TLinePainter(HDC Dc, const TDocument& Doc, TPoint Origin, const std::vector<TLinkRange>& Links, COLORREF LinkColor)
      : dc_(Dc), doc_(Doc), dpi_(DeviceResolution(Dc)), origin_(Origin), links_(Links),
        linkColor_(LinkColor == kSystemLinkColor ? GetSysColor(COLOR_HOTLIGHT) : LinkColor),
        fonts_(Dc, Doc, dpi_) {}

  void Line(const TLine& L) {
    if (L.Pieces.empty() && L.Boxes.empty() && L.Marker.Text.empty()) return;
    line_ = &L;
    top_ = ToDevice(origin_.Y + L.Top + L.TextTop, dpi_.Y);
    bottom_ = ToDevice(origin_.Y + L.Top + L.TextTop + L.TextHeight, dpi_.Y);
    // The baseline of the fonts as the device has them, below the tallest
    // box.
    Integer above = 0;
    const auto rise = [&](Integer Format) {
      const TDeviceFont& f = fonts_.Of(Format);
      above = std::max(above, f.Ascent + f.Raise);
    };
    for (const TPiece& p : L.Pieces) rise(p.Format);
    if (!L.Marker.Text.empty()) rise(L.Marker.Format);
    for (const TBox& b : L.Boxes) above = std::max(above, ToDevice(b.Height, dpi_.Y));
    baseline_ = top_ + above;
    text_ = &doc_.Paragraph(L.Para).Text;
    paraStart_ = doc_.ParagraphStart(L.Para);
    if (!L.Marker.Text.empty()) Marker(L.Marker);
    for (const TBox& b : L.Boxes) Box(b);
    for (const TPiece& p : L.Pieces) {
      // The piece cut where links begin and end.
      Integer at = p.Start;
      auto link = std::upper_bound(links_.begin(), links_.end(), at,
                                   [](Integer pos, const TLinkRange& r) { return pos < r.End; });
      while (at < p.End) {
        if (link != links_.end() && link->Start <= at) {
          const Integer end = std::min(p.End, link->End);
          Segment(at, end, p.Format, true);
          at = end;
          ++link;
        } else {
          const Integer end = link != links_.end() ? std::clamp(link->Start, at, p.End) : p.End;
          Segment(at, end, p.Format, false);
          at = end;
        }
      }
    }
  }

 private:
  Integer XOf(Integer Pos) const {
    return ToDevice(origin_.X + line_->Left + line_->Xs[static_cast<std::size_t>(Pos - line_->Start)], dpi_.X);
  }

  COLORREF TextColor(const TCharFormat& F) const { return F.AutoColor ? GetSysColor(COLOR_WINDOWTEXT) : F.Color; }

  void Marker(const TMarker& M) {
    const TDeviceFont& f = fonts_.Of(M.Format);
    SelectObject(dc_, f.Font);
    SetTextColor(dc_, TextColor(doc_.Format(M.Format)));
    ExtTextOutW(dc_, ToDevice(origin_.X + M.X, dpi_.X), baseline_ - f.Raise, 0, nullptr, M.Text.data(),
                static_cast<UINT>(M.Text.size()), nullptr);
  }

  // A picture in its box through the platform's pictures; anything else
  // (a metafile, bytes that do not decode, an object without a picture)
  // as a frame of the box.
  void Box(const TBox& B) {
    const Integer x = ToDevice(origin_.X + line_->Left + B.X, dpi_.X);
    const TRect r{x, baseline_ - ToDevice(B.Height, dpi_.Y),
                  std::max(x + 1, ToDevice(origin_.X + line_->Left + B.X + B.Width, dpi_.X)), baseline_};
    const int saved = SaveDC(dc_);
    if (const TGraphic* picture = doc_.Paragraph(line_->Para).Anchors[static_cast<std::size_t>(B.Anchor)].Picture()) {
      TCanvas canvas;
      canvas.SetHandle(dc_);
      canvas.StretchDraw(r, const_cast<TGraphic*>(picture));
      canvas.SetHandle(nullptr);
    } else {
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
      SelectObject(dc_, pen);
      SelectObject(dc_, GetStockObject(NULL_BRUSH));
      Rectangle(dc_, r.Left, std::min(r.Top, r.Bottom - 1), r.Right, r.Bottom);
      RestoreDC(dc_, saved);
      DeleteObject(pen);
      return;
    }
    RestoreDC(dc_, saved);
  }

  // Characters [Start, End) of the current line in one format.
  void Segment(Integer Start, Integer End, Integer Format, bool Link) {
    if (Start >= End) return;
    const TCharFormat& format = doc_.Format(Format);
    const TDeviceFont& f = fonts_.Of(Format, Link && !format.Underline);
    const Integer x = XOf(Start);
    if (!format.AutoBackColor) {
      const RECT r{x, top_, XOf(End), bottom_};
      HBRUSH b = CreateSolidBrush(format.BackColor);
      FillRect(dc_, &r, b);
      DeleteObject(b);
    }
    // Each character's advance in device units, from the layout's places
    // rounded once each, so rounding does not add up.
    dx_.resize(static_cast<std::size_t>(End - Start));
    Integer at = x;
    for (std::size_t i = 0; i < dx_.size(); ++i) {
      const Integer next = XOf(Start + static_cast<Integer>(i) + 1);
      dx_[i] = next - at;
      at = next;
    }
    SelectObject(dc_, f.Font);
    SetTextColor(dc_, Link ? linkColor_ : TextColor(format));
    ExtTextOutW(dc_, x, baseline_ - f.Raise, 0, nullptr, text_->data() + (Start - paraStart_),
                static_cast<UINT>(End - Start), dx_.data());
  }

  HDC dc_;
  const TDocument& doc_;
  TPoint dpi_, origin_;
  const std::vector<TLinkRange>& links_;
  COLORREF linkColor_;
  TFontSet fonts_;
  const TLine* line_ = nullptr;
  const String* text_ = nullptr;
  Integer paraStart_ = 0, top_ = 0, bottom_ = 0, baseline_ = 0;
  std::vector<INT> dx_;
};

}  // namespace

TPoint DeviceResolution(HDC Dc) {
  Integer x = GetDeviceCaps(Dc, LOGPIXELSX), y = GetDeviceCaps(Dc, LOGPIXELSY);
  return {x > 0 ? x : 96, y > 0 ? y : 96};
}

void DrawLines(HDC Dc, const TDocument& Doc, const TLayout& Layout, std::size_t First, std::size_t Last,
               TPoint Origin, const std::vector<TLinkRange>& Links, COLORREF LinkColor) {
  Last = std::min(Last, Layout.Lines.size());
  if (First >= Last) return;
  const int saved = SaveDC(Dc);
  SetBkMode(Dc, TRANSPARENT);
  SetTextAlign(Dc, TA_LEFT | TA_BASELINE);
  {
    TLinePainter painter(Dc, Doc, Origin, Links, LinkColor);
    for (std::size_t li = First; li < Last; ++li) painter.Line(Layout.Lines[li]);
    RestoreDC(Dc, saved);  // lets go of the fonts before they are deleted
  }
}

}  // namespace gdi::rich
