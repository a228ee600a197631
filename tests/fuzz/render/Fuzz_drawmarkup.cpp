// Markup of any kind through the renderer: laid out on fixed metrics in
// rectangles of every shape (zero and negative widths too), measured,
// drawn and hit-tested; every call ends, each line consumes markup, the
// pre-processing agrees with repeated replacement, and short texts are also
// drawn on a real canvas that comes back as it was.
#include <memory>

#include "gridlib/render/MarkupLayout.h"
#include "gridlib/render/PictureContainer.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"
#include "tests/gridlib/render/MarkupReference.h"

namespace {

// Fixed metrics make layout repeatable without a display: each character is 6 pixels wide, each
// line is Font.Size + 5 high, there are 96 dpi and no canvas, and drawing only counts runs.
class Fixed : public render::TMarkupDevice {
 public:
  render::TMarkupFont Font;
  Integer DpiX() override { return 96; }
  Integer DpiY() override { return 96; }
  void SetFont(const render::TMarkupFont& F) override { Font = F; }
  Integer TextHeight(StringView) override { return Font.Size + 5; }
  // With DT_END_ELLIPSIS a run wider than R is cut to R's width, never below 0. For example, 10
  // characters in a 40-wide rectangle measure 60 and become 40, and a negative width gives 0. An
  // empty run has height 0.
  TSize MeasureRun(StringView T, const TRect& R, UINT Flags) override {
    Integer w = static_cast<Integer>(T.size()) * 6;
    if ((Flags & DT_END_ELLIPSIS) && w > R.Width()) w = std::max<Integer>(0, R.Width());
    return {w, T.empty() ? 0 : Font.Size + 5};
  }
  void DrawRun(StringView, const TRect&, UINT, TColor, TColor) override { ++Draws; }
  void FillRect(const TRect&, TColor) override {}
  void Line(Integer, Integer, Integer, Integer, TColor, Integer) override {}
  // A polyline of 100000 points or more aborts, catching runaway point generation.
  void Polyline(const std::vector<TPoint>& P, TColor) override { fuzz::Check(P.size() < 100000); }
  void FocusRect(const TRect&) override {}
  Integer PenWidth() override { return 1; }
  TCanvas* Canvas() override { return nullptr; }
  bool ThemesActive() override { return false; }
  Integer Draws = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 2);
  const String& text = f[0];
  // The comparison with the repeated-replacement reference is limited to texts of at most 300
  // units to keep each run short.
  if (text.size() <= 300) fuzz::Check(render::PreprocessMarkup(text) == PreprocessMarkupByRepeatedReplacement(text));
  // The first input byte doubles as option bits: bits 0 to 3 switch word wrap, the height check,
  // the hot-spot check and hover style, and bits 6 and 7 give FocusLink from 0 to 3.
  const Byte knobs = size ? data[0] : 0;
  // The rectangles are an ordinary one, an empty one, one whose right edge lies left of its left
  // edge, and a 7-wide, very tall one.
  const TRect rects[] = {Rect(0, 0, 200, 100), Rect(0, 0, 0, 0), Rect(5, 5, -20, 50), Rect(0, 0, 7, 100000)};
  THTMLPictureCache cache;
  for (const TRect& r : rects) {
    // A fresh device for each rectangle makes Draws count only that layout's runs.
    Fixed device;
    render::TMarkupEntry entry;
    entry.Font.Name = u"Tahoma";
    entry.Font.Size = 8;
    TDrawMarkupParams p;
    p.Text = text;
    p.R = r;
    p.WordWrap = knobs & 1;
    p.CheckHeight = knobs & 2;
    p.CheckHotSpot = knobs & 4;
    p.HoverStyle = knobs & 8;
    p.XPos = static_cast<Integer>(size % 97);
    p.YPos = static_cast<Integer>(size % 53);
    p.CID = f[1];
    p.FocusLink = knobs >> 6;
    p.PicCache = &cache;
    render::LayoutMarkup(device, entry, p);
    fuzz::Check(p.YSize > 0 && p.XSize >= 0 && p.HyperLinks >= 0);
    // Runs drawn may not exceed twice the text length plus four.
    fuzz::Check(device.Draws <= static_cast<Integer>(text.size()) * 2 + 4);
  }
  // Only short texts are drawn on a real 120 by 40 bitmap. The font name and pen width set before
  // drawing must be unchanged afterwards, and the orientation must be 0.
  if (text.size() <= 200) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(120, 40);
    TCanvas* c = bmp->Canvas();
    c->Font()->SetName(u"Tahoma");
    c->Pen()->SetWidth(2);
    TDrawMarkupParams p;
    p.Text = text;
    p.R = Rect(2, 2, 118, 38);
    p.WordWrap = knobs & 1;
    p.PicCache = &cache;
    DrawMarkup(c, p);
    fuzz::Check(c->Font()->Name() == u"Tahoma" && c->Pen()->Width() == 2 && c->Font()->Orientation() == 0);
  }
  return 0;
}
