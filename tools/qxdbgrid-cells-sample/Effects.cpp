// The sample's page of the library bitmap's effects: one picture drawn
// once, then a gallery of copies, each changed by one effect and labelled
// with the call that made it (effects.png).
#include <functional>
#include <vector>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "source/windows/grid/qxbitmap.h"
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

namespace {

// For y below 120 the gradient's three components run 255 to 136, 160 to 219 and 60 to 179, so
// each fits a Byte without wrapping.
constexpr Integer kW = 160, kH = 120;     // the picture
// Each cell leaves 20 pixels beside the 160-wide picture and 30 below it. The picture sits 10 in
// and 6 down, and its label starts at 130, inside the cell's 150.
constexpr Integer kCellW = 180, kCellH = 150;  // a gallery cell with its label
// 25 shots in 5 columns give (25 + 4) / 5 = 5 rows, so the sheet is 900 by 750.
constexpr Integer kColumns = 5;

// A small scene: a sky gradient, a sun, hills, a house and a caption, so
// blurs, edges, colours and geometry all show.
TqxBitmap* Scene() {
  // The scene is drawn once, and every shot starts from a copy of it.
  auto* b = Create<TqxBitmap>();
  b->LoadBlank(kW, kH);
  for (Integer y = 0; y < kH; ++y)
    for (Integer x = 0; x < kW; ++x)
      b->Pixels[y][x] = TqxColor{static_cast<Byte>(255 - y), static_cast<Byte>(160 + y / 2), static_cast<Byte>(60 + y)};
  TCanvas* c = b->Canvas();
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(static_cast<TColor>(0x00D7FF));  // gold
  c->Ellipse(100, 12, 140, 52);
  c->Brush()->SetColor(static_cast<TColor>(0x228B22));
  // Both hills reach past the 160 by 120 bitmap, so only their tops show as the ground.
  c->Ellipse(-40, 70, 90, 170);
  c->Brush()->SetColor(static_cast<TColor>(0x2F6B55));
  c->Ellipse(60, 80, 210, 170);
  c->Brush()->SetColor(static_cast<TColor>(0x3030C0));
  // The house is a filled red block with a white window square drawn over it.
  c->FillRect(TRect{30, 62, 70, 96});
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{40, 72, 52, 84});
  // A clear brush keeps the caption from painting a box over the gradient.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->SetColor(clNavy);
  c->Font()->SetSize(12);
  c->TextOut(8, 6, u"效果 Effects");
  return b;
}

// Apply changes the copy it is given. It also receives the untouched scene for effects that need a
// second bitmap.
struct Shot {
  const char16_t* Label;
  std::function<void(TqxBitmap*, TqxBitmap* Scene)> Apply;
};

std::vector<Shot> Shots() {
  return {
      {u"original", [](TqxBitmap*, TqxBitmap*) {}},
      {u"Brightness(80)", [](TqxBitmap* b, TqxBitmap*) { b->Brightness(80); }},
      {u"Brightness(-120)", [](TqxBitmap* b, TqxBitmap*) { b->Brightness(-120); }},
      {u"Contrast(200)", [](TqxBitmap* b, TqxBitmap*) { b->Contrast(200); }},
      {u"Contrast(-150)", [](TqxBitmap* b, TqxBitmap*) { b->Contrast(-150); }},
      {u"Saturation(0)", [](TqxBitmap* b, TqxBitmap*) { b->Saturation(0); }},
      {u"Saturation(600)", [](TqxBitmap* b, TqxBitmap*) { b->Saturation(600); }},
      {u"Grayscale", [](TqxBitmap* b, TqxBitmap*) { b->Grayscale(); }},
      {u"Invert", [](TqxBitmap* b, TqxBitmap*) { b->Invert(); }},
      {u"ColorTint(90, 0, -60)", [](TqxBitmap* b, TqxBitmap*) { b->ColorTint(90, 0, -60); }},
      {u"Colorize(400, 256, 120)", [](TqxBitmap* b, TqxBitmap*) { b->Colorize(400, 256, 120); }},
      {u"ChangeColor(white, red)",
       [](TqxBitmap* b, TqxBitmap*) { b->ChangeColor(TqxColor{255, 255, 255}, TqxColor{0, 0, 255}); }},
      {u"Blur(2)", [](TqxBitmap* b, TqxBitmap*) { b->Blur(2); }},
      {u"GaussianBlur(4)", [](TqxBitmap* b, TqxBitmap*) { b->GaussianBlur(4); }},
      {u"Sharpen(1)", [](TqxBitmap* b, TqxBitmap*) { b->Sharpen(1); }},
      {u"Emboss", [](TqxBitmap* b, TqxBitmap*) { b->Emboss(); }},
      {u"Sponge(4)",
       [](TqxBitmap* b, TqxBitmap*) {
         // The global random seed is reset right before Sponge, so each run starts the random
         // sequence from the same point.
         RandSeed = 2026;
         b->Sponge(4);
       }},
      {u"Flip(True)", [](TqxBitmap* b, TqxBitmap*) { b->Flip(true); }},
      {u"Flip(False)", [](TqxBitmap* b, TqxBitmap*) { b->Flip(false); }},
      {u"Rotate(centre, 30)", [](TqxBitmap* b, TqxBitmap*) { b->Rotate(TPoint{-1, -1}, 30); }},
      {u"Rotate((0, 0), -15)", [](TqxBitmap* b, TqxBitmap*) { b->Rotate(TPoint{0, 0}, -15); }},
      {u"Wave(12, 10, 6)", [](TqxBitmap* b, TqxBitmap*) { b->Wave(12, 10, 6, false); }},
      {u"Wave(12, 10, 6, wrap)", [](TqxBitmap* b, TqxBitmap*) { b->Wave(12, 10, 6, true); }},
      {u"AlphaBlend(flipped, 128)",
       [](TqxBitmap* b, TqxBitmap* scene) {
         // A flipped copy of the untouched scene is blended into the shot, then freed before the
         // lambda returns.
         auto* other = Create<TqxBitmap>();
         other->Assign(scene);
         other->Flip(true);
         b->AlphaBlend(other, 128, false);
         other->Free();
       }},
      {u"AlphaBlend(small, 96, True)",
       [](TqxBitmap* b, TqxBitmap* scene) {
         // The second bitmap is shrunk to 40 by 30 and inverted before it is blended in.
         auto* other = Create<TqxBitmap>();
         other->Assign(scene);
         other->Resize(kW / 4, kH / 4);
         other->Invert();
         b->AlphaBlend(other, 96, true);
         other->Free();
       }},
  };
}

}  // namespace

bool WriteEffectPictures(const std::string& Folder) {
  TqxBitmap* scene = Scene();
  const std::vector<Shot> shots = Shots();
  // Rounding up keeps a partly filled last row; 26 shots would give 6 rows.
  const Integer rows = (static_cast<Integer>(shots.size()) + kColumns - 1) / kColumns;
  TBitmap* sheet = Create<TBitmap>();
  sheet->SetPixelFormat(TPixelFormat::pf24bit);
  sheet->SetSize(kColumns * kCellW, rows * kCellH);
  TCanvas* c = sheet->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, sheet->Width(), sheet->Height()});
  c->Font()->SetSize(9);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // Shot 7, for example, lands in column 2, row 1: left 2 * 180 + 10 = 370, top 150 + 6 = 156.
    const Integer left = static_cast<Integer>(i % kColumns) * kCellW + 10;
    const Integer top = static_cast<Integer>(i / kColumns) * kCellH + 6;
    TqxBitmap* copy = Create<TqxBitmap>();
    copy->Assign(scene);
    // Each effect runs on a fresh copy, so no effect carries into the next shot.
    shots[i].Apply(copy, scene);
    c->Draw(left, top, copy);
    copy->Free();
    // The label is drawn without a background, then the brush goes back to solid.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->TextOut(left, top + kH + 4, shots[i].Label);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
  // Saving returns false on failure, and the sheet and scene are freed either way.
  const bool ok = SaveBitmapToPng(sheet->Handle(), Utf8ToString(Folder + "/effects.png"));
  sheet->Free();
  scene->Free();
  return ok;
}
