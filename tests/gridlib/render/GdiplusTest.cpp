// The GDI+ wrapper classes over the flat API: statuses, start-up and
// shut-down, image formats, brushes and what they draw.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gridlib/render/VynGDIP.h"
#include "platform/core/Streams.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/StreamOf.h"

namespace {

// Frees a wrapper the way its owners do.
template <class T>
using Owned = TFreePtr<T>;

using testsupport::StreamOf;

// Writes the graphic to a memory stream in its own format and copies the bytes out. The vector
// owns the copy, so the stream can go at return while the bytes are fed to StreamOf later.
std::vector<Byte> Saved(TGraphic* g) {
  TMemoryStream ms;
  g->SaveToStream(&ms);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  return std::vector<Byte>(p, p + ms.Size());
}

// A 4 x 4 bitmap: magenta with a red top-left pixel.
std::unique_ptr<TBitmap> SmallBitmap() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(TPixelFormat::pf24bit);
  b->SetSize(4, 4);
  b->Canvas()->Brush()->SetColor(clFuchsia);
  b->Canvas()->FillRect(TRect{0, 0, 4, 4});
  // This lone red pixel at (0,0) is what the later checks read back. A PNG round trip gives
  // 0xFFFF0000 there, and drawn copies show red at their top-left destination pixel.
  b->Canvas()->SetPixels(0, 0, clRed);
  return b;
}

// A 1 x 1 GIF (GIF pictures are not written from other graphics here).
const std::vector<Byte> kGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
                                0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};

// A white 40 x 40 surface to draw on.
class Surface {
 public:
  // A 32-bit surface filled white gives every drawing test a known background. Any pixel that is
  // not white was touched by the call under test.
  Surface() {
    bitmap_.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap_.SetSize(40, 40);
    bitmap_.Canvas()->Brush()->SetColor(clWhite);
    bitmap_.Canvas()->FillRect(TRect{0, 0, 40, 40});
  }
  // Graphics objects built on this handle draw straight into bitmap_. Pixel reads back through the
  // same DC, so results come as COLORREF values, compared with ColorToRGB.
  HDC DC() { return bitmap_.Canvas()->Handle(); }
  COLORREF Pixel(int x, int y) { return GetPixel(DC(), x, y); }

 private:
  TBitmap bitmap_;
};

TEST(GdiplusValues, ColourConversions) {
  // A TColor keeps red in its low byte (0x00BBGGRR), while ARGB keeps it in bits 16 to 23 behind
  // an opaque alpha. So 0x00123456, with red 0x56, green 0x34 and blue 0x12, becomes 0xFF563412.
  EXPECT_EQ(ColorToARGB(clRed), 0xFFFF0000u);
  EXPECT_EQ(ColorToARGB(0x00123456), 0xFF563412u);
  // clBtnFace is a system colour, not an RGB value. ColorToARGB must resolve it first, giving the
  // same result as composing the resolved channels.
  const COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ColorToARGB(clBtnFace), ComposeOpaqueARGB(GetRValue(face), GetGValue(face), GetBValue(face)));
  EXPECT_EQ(ComposeOpaqueARGB(1, 2, 3), 0xFF010203u);
  // The alpha 80 lands in the top byte as 0x50.
  EXPECT_EQ(ComposeARGB(80, 1, 2, 3), 0x50010203u);
  EXPECT_EQ(ARGBRed(0xFF010203u), 1);
  EXPECT_EQ(ARGBGreen(0xFF010203u), 2);
  EXPECT_EQ(ARGBBlue(0xFF010203u), 3);
  const TGPRectF r = MakeGPRectF(1, 2, 3, 4);
  EXPECT_EQ(r.Width, 3.0f);
  EXPECT_EQ(MakeGPPointF(5, 6).Y, 6.0f);
}

TEST(GdiplusStatus, KeptUntilReadThenReset) {
  Owned<TGPGraphics> none(new TGPGraphics(static_cast<HDC>(nullptr)));
  // A failed construction's status waits for the first GetLastStatus. That read resets it to Ok,
  // as the next line shows.
  EXPECT_EQ(none->GetLastStatus(), Status::InvalidParameter);  // the failed creation
  EXPECT_EQ(none->GetLastStatus(), Status::Ok);
  Owned<TGPPen> pen(new TGPPen(0xFF000000u, 1));
  EXPECT_EQ(pen->GetLastStatus(), Status::Ok);
  // Calls on the failed graphics return InvalidParameter and also store it. The smoothing call
  // overwrites the stored value with the same status, and one read clears it again.
  EXPECT_EQ(none->DrawRectangle(pen.get(), 0, 0, 5, 5), Status::InvalidParameter);
  EXPECT_EQ(none->SetSmoothingMode(SmoothingModeAntiAlias), Status::InvalidParameter);
  EXPECT_EQ(none->GetLastStatus(), Status::InvalidParameter);
  EXPECT_EQ(none->GetLastStatus(), Status::Ok);

  Surface s;
  Owned<TGPGraphics> g(new TGPGraphics(s.DC()));
  EXPECT_EQ(g->GetLastStatus(), Status::Ok);
  EXPECT_EQ(g->DrawRectangle(nullptr, 0, 0, 5, 5), Status::InvalidParameter);  // no pen: a null handle
  EXPECT_EQ(g->SetSmoothingMode(SmoothingModeAntiAlias), Status::Ok);       // success keeps the failure
  EXPECT_EQ(g->GetLastStatus(), Status::InvalidParameter);

  // A bare TGPBrush has no native brush behind it and reports NotImplemented.
  Owned<TGPBrush> plain(new TGPBrush);
  EXPECT_EQ(plain->GetLastStatus(), Status::NotImplemented);
  Owned<TGPFontFamily> unknown(new TGPFontFamily(u"No Such Family 7"));
  EXPECT_EQ(unknown->GetLastStatus(), Status::FontFamilyNotFound);
  Owned<TGPFont> font(new TGPFont(unknown.get(), 10));
  EXPECT_EQ(font->GetLastStatus(), Status::InvalidParameter);  // on a family that does not exist
  Owned<TGPFontCollection> collection(new TGPFontCollection);
  Owned<TGPFontFamily> tahoma(new TGPFontFamily(u"Tahoma", collection.get()));
  EXPECT_EQ(tahoma->GetLastStatus(), Status::Ok);
}

// Adopted native objects are the wrapper's: it keeps their status and
// deletes them (the sanitizer build sees a leak or a double free).
TEST(GdiplusStatus, AdoptedObjectsAreOwned) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1, UnitWorld, &pen), Status::Ok);
  // The adopting constructor takes the native pointer and the status to report first. No Gdip
  // delete call follows for any of these natives, because the wrapper alone frees them.
  Owned<TGPPen> p(new TGPPen(pen, Status::Ok));
  EXPECT_EQ(p->GetLastStatus(), Status::Ok);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Status::Ok);
  // The given status is reported as it stands even for a working object: WrongState is read back,
  // yet AddLine on the same path succeeds.
  Owned<TGPGraphicsPath> adopted(new TGPGraphicsPath(path, Status::WrongState));
  EXPECT_EQ(adopted->GetLastStatus(), Status::WrongState);
  EXPECT_EQ(adopted->AddLine(0, 0, 1, 1), Status::Ok);  // the adopted path works
  GpSolidFill* fill = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF00FF00u, &fill), Status::Ok);
  Owned<TGPBrush> brush(new TGPBrush(fill, Status::Ok));
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Status::Ok);
  Owned<TGPStringFormat> f(new TGPStringFormat(format, Status::Ok));
  EXPECT_EQ(f->SetAlignment(StringAlignmentFar), Status::Ok);
  // Adopting a null image together with a failure status is accepted, and that status is what the
  // wrapper reports.
  Owned<TGPImage> none(new TGPImage(static_cast<GpImage*>(nullptr), Status::InvalidParameter));
  EXPECT_EQ(none->GetLastStatus(), Status::InvalidParameter);
}

// GDI+ starts on the first allocation of a wrapper, and the unit's stop
// really stops it: only the start-up token's shut-down does.
TEST(GdiplusStartup, OnDemandAndReallyStopped) {
  // Stopping first gives a known stopped state whatever ran before. A null from GdipAlloc is taken
  // as the sign that GDI+ is not running.
  StopGdiplus();
  ASSERT_EQ(GdipAlloc(8), nullptr);
  // Constructing the pen starts GDI+ on demand. It is held raw so it can be freed after the
  // shut-down below.
  TGPPen* pen = new TGPPen(0xFF112233u, 2);
  EXPECT_EQ(pen->GetLastStatus(), Status::Ok);
  void* probe = GdipAlloc(8);
  EXPECT_NE(probe, nullptr);
  GdipFree(probe);
  StopGdiplus();
  EXPECT_EQ(GdipAlloc(8), nullptr);
  StopGdiplus();  // already stopped: nothing
  pen->Free();    // after the shut-down: harmless

  // Restarting at the end leaves GDI+ running for the tests that follow.
  StartGdiplus();
  StartGdiplus();  // started: nothing
  probe = GdipAlloc(8);
  EXPECT_NE(probe, nullptr);
  GdipFree(probe);
}

// Every format is written from the same 4 x 4 bitmap, except GIF, which uses the fixed bytes. Each
// is loaded with and without colour management, and format, width and height must come through
// both ways.
TEST(GdiplusImages, FormatsOfStreams) {
  auto bmp = SmallBitmap();
  TPngImage png;
  png.Assign(bmp.get());
  TJPEGImage jpeg;
  jpeg.Assign(bmp.get());
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
    TGPImageFormat format;
  };
  const Case cases[] = {{"png", Saved(&png), TGPImageFormat::ifPNG},
                        {"jpeg", Saved(&jpeg), TGPImageFormat::ifJPEG},
                        {"bmp", Saved(bmp.get()), TGPImageFormat::ifBMP},
                        {"gif", kGif, TGPImageFormat::ifGIF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool icm : {false, true}) {
      IStream* s = StreamOf(c.bytes);
      Owned<TGPImage> image(new TGPImage(s, icm));
      EXPECT_EQ(image->LoadStatus(), Status::Ok);
      EXPECT_EQ(image->GetFormat(), c.format);
      // The GIF case is 1 x 1, so its side is 1; the bitmap-derived cases are 4.
      const UINT side = c.format == TGPImageFormat::ifGIF ? 1 : 4;
      EXPECT_EQ(image->GetWidth(), side);
      EXPECT_EQ(image->GetHeight(), side);
      // StreamOf hands back a reference that the test must release itself.
      s->Release();
    }
  }
  // These bytes match no format, so the load fails with UnknownImageFormat. GetFormat answers
  // ifUndefined without touching the stored status. GetWidth then fails on the missing native
  // image and replaces the status with InvalidParameter.
  IStream* junk = StreamOf({1, 2, 3, 4, 5});
  Owned<TGPImage> bad(new TGPImage(junk));
  EXPECT_EQ(bad->LoadStatus(), Status::UnknownImageFormat);
  EXPECT_EQ(bad->GetFormat(), TGPImageFormat::ifUndefined);
  EXPECT_EQ(bad->GetLastStatus(), Status::UnknownImageFormat);  // GetFormat kept nothing
  EXPECT_EQ(bad->GetWidth(), 0u);
  EXPECT_EQ(bad->GetLastStatus(), Status::InvalidParameter);
  junk->Release();

  IStream* s = StreamOf(Saved(&png));
  Owned<TGPBitmap> bitmap(new TGPBitmap(s));
  ARGB pixel = 0;
  EXPECT_EQ(bitmap->GetPixel(0, 0, pixel), Status::Ok);
  EXPECT_EQ(pixel, 0xFFFF0000u);
  // (9, 9) lies outside the 4 x 4 picture.
  EXPECT_EQ(bitmap->GetPixel(9, 9, pixel), Status::InvalidParameter);
  s->Release();
}

TEST(GdiplusBrushes, SurroundColoursAreChecked) {
  Owned<TGPGraphicsPath> triangle(new TGPGraphicsPath);
  const TGPPointF points[] = {{0, 0}, {20, 0}, {10, 20}};
  EXPECT_EQ(triangle->AddPolygon(points, 3), Status::Ok);
  // The brush takes its point count from the triangle: 3.
  Owned<TGPPathGradientBrush> brush(new TGPPathGradientBrush(triangle.get()));
  ASSERT_EQ(brush->GetLastStatus(), Status::Ok);
  EXPECT_EQ(brush->GetPointCount(), 3);
  const ARGB colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u};
  Integer count = 2;
  // A null colour array fails whatever the count is.
  EXPECT_EQ(brush->SetSurroundColors(nullptr, count), Status::InvalidParameter);
  count = 4;
  // Four colours for three points fail, and count is left at 4. Two are accepted and count stays
  // 2.
  EXPECT_EQ(brush->SetSurroundColors(colours, count), Status::InvalidParameter);
  EXPECT_EQ(count, 4);
  count = 2;
  EXPECT_EQ(brush->SetSurroundColors(colours, count), Status::Ok);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(brush->SetCenterColor(0xFFFFFFFFu), Status::Ok);
  EXPECT_EQ(brush->SetCenterPoint(TGPPoint{10, 8}), Status::Ok);

  Owned<TGPGraphicsPath> empty(new TGPGraphicsPath);
  Owned<TGPPathGradientBrush> none(new TGPPathGradientBrush(empty.get()));
  count = 1;
  // Over an empty path, even one colour is rejected. Over a null path, construction itself fails.
  EXPECT_NE(none->SetSurroundColors(colours, count), Status::Ok);
  Owned<TGPPathGradientBrush> noPath(new TGPPathGradientBrush(nullptr));
  EXPECT_EQ(noPath->GetLastStatus(), Status::InvalidParameter);
}

TEST(GdiplusDrawing, FillsAndColourKeyedImagesOnAMemoryDC) {
  Surface s;
  Owned<TGPGraphics> g(new TGPGraphics(s.DC()));
  Owned<TGPSolidBrush> red(new TGPSolidBrush(ColorToARGB(clRed)));
  // The rectangle spans x 2 to 12, so (6, 6) is inside it and (14, 6) is not.
  EXPECT_EQ(g->FillRectangle(red.get(), 2, 2, 10, 10), Status::Ok);
  EXPECT_EQ(s.Pixel(6, 6), ColorToRGB(clRed));
  EXPECT_EQ(s.Pixel(14, 6), ColorToRGB(clWhite));

  // The triangle's top edge runs from x 20 to 38 and its tip is at (29, 20). So (29, 6) is inside,
  // and (21, 18) lies left of the sloping edge.
  Owned<TGPGraphicsPath> path(new TGPGraphicsPath);
  path->AddLine(20, 2, 38, 2);
  path->AddLine(38, 2, 29, 20);
  path->CloseFigure();
  Owned<TGPSolidBrush> blue(new TGPSolidBrush(ColorToARGB(clBlue)));
  EXPECT_EQ(g->FillPath(blue.get(), path.get()), Status::Ok);
  EXPECT_EQ(s.Pixel(29, 6), ColorToRGB(clBlue));
  EXPECT_EQ(s.Pixel(21, 18), ColorToRGB(clWhite));  // beside the tip

  Owned<TGPLinearGradientBrush> gradient(
      new TGPLinearGradientBrush(MakeGPRectF(0, 22, 40, 4), 0xFF000000u, 0xFFFFFFFFu, LinearGradientModeHorizontal));
  EXPECT_EQ(gradient->GetLastStatus(), Status::Ok);
  EXPECT_EQ(g->FillRectangle(gradient.get(), 0, 22, 40, 4), Status::Ok);
  // The gradient runs black to white, left to right, so the red channel rises along x.
  EXPECT_LT(GetRValue(s.Pixel(2, 23)), GetRValue(s.Pixel(37, 23)));

  // The magenta of the image is keyed out: the white below shows through.
  auto bmp = SmallBitmap();
  IStream* stream = StreamOf(Saved(bmp.get()));
  Owned<TGPImage> image(new TGPImage(stream));
  Owned<TGPImageAttributes> key(new TGPImageAttributes);
  EXPECT_EQ(key->SetColorKey(ColorToARGB(clFuchsia), ColorToARGB(clFuchsia)), Status::Ok);
  // The 4 x 4 image is scaled to 8 x 8 at (30, 30). Source pixel (0,0) covers (30,30) to (31,31),
  // and (35, 35) maps to a magenta source pixel.
  EXPECT_EQ(g->DrawImage(image.get(), MakeGPRectF(30, 30, 8, 8), 0, 0, 4, 4, UnitPixel, key.get()), Status::Ok);
  EXPECT_EQ(s.Pixel(30, 30), ColorToRGB(clRed));
  EXPECT_EQ(s.Pixel(35, 35), ColorToRGB(clWhite));
  EXPECT_EQ(key->ClearColorKey(), Status::Ok);
  // With the key cleared, the same pixel shows the image's magenta.
  EXPECT_EQ(g->DrawImage(image.get(), MakeGPRectF(30, 30, 8, 8), 0, 0, 4, 4, UnitPixel, key.get()), Status::Ok);
  EXPECT_EQ(s.Pixel(35, 35), ColorToRGB(clFuchsia));
  // An abort callback that answers yes draws nothing.
  auto abort = [](void*) -> BOOL { return TRUE; };
  EXPECT_EQ(g->DrawImage(image.get(), MakeGPRectF(0, 30, 8, 8), 0, 0, 4, 4, UnitPixel, nullptr, abort, nullptr),
            Status::Aborted);
  EXPECT_EQ(s.Pixel(4, 34), ColorToRGB(clWhite));
  // Drawn at its own size, the image puts its red pixel exactly at (20, 30).
  EXPECT_EQ(g->DrawImage(image.get(), 20, 30), Status::Ok);
  EXPECT_EQ(s.Pixel(20, 30), ColorToRGB(clRed));
  // In the 8 x 8 rectangle at (10, 30), the point (16, 36) falls on scaled magenta.
  EXPECT_EQ(g->DrawImageRect(image.get(), 10, 30, 8, 8), Status::Ok);
  EXPECT_EQ(s.Pixel(16, 36), ColorToRGB(clFuchsia));
  EXPECT_EQ(g->DrawImage(nullptr, 0, 0), Status::InvalidParameter);
  stream->Release();
}

TEST(GdiplusText, StringsDrawAndMeasure) {
  Surface s;
  Owned<TGPGraphics> g(new TGPGraphics(s.DC()));
  EXPECT_EQ(g->SetTextRenderingHint(TextRenderingHintAntiAlias), Status::Ok);
  Owned<TGPFontFamily> family(new TGPFontFamily(u"Tahoma"));
  Owned<TGPFont> font(new TGPFont(family.get(), 12, FontStyleBold, UnitPixel));
  Owned<TGPStringFormat> format(new TGPStringFormat(0, 0));
  EXPECT_EQ(format->SetAlignment(StringAlignmentCenter), Status::Ok);
  EXPECT_EQ(format->SetLineAlignment(StringAlignmentCenter), Status::Ok);
  EXPECT_EQ(format->SetTrimming(StringTrimmingEllipsisCharacter), Status::Ok);
  EXPECT_EQ(format->SetHotkeyPrefix(HotkeyPrefixHide), Status::Ok);
  TGPRectF box;
  Integer fitted = 0, lines = 0;
  // Length -1 measures up to the terminator. The test expects both characters to fit on one line
  // in a zero-sized layout rectangle.
  EXPECT_EQ(g->MeasureString(u"WW", -1, font.get(), MakeGPRectF(0, 0, 0, 0), format.get(), box, &fitted, &lines),
            Status::Ok);
  EXPECT_GT(box.Width, 8.0f);
  EXPECT_EQ(fitted, 2);
  EXPECT_EQ(lines, 1);
  Owned<TGPSolidBrush> black(new TGPSolidBrush(0xFF000000u));
  EXPECT_EQ(g->DrawString(u"WW", 2, font.get(), MakeGPRectF(0, 0, 40, 40), format.get(), black.get()), Status::Ok);
  // Counts pixels whose red channel fell below 128. More than 10 means the bold text drew
  // something dark onto the white surface.
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) dark += GetRValue(s.Pixel(x, y)) < 128;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(g->DrawString(u"WW", 2, nullptr, MakeGPRectF(0, 0, 40, 40), nullptr, black.get()),
            Status::InvalidParameter);  // no font
  Owned<TGPPen> pen(new TGPPen(0xFF00FF00u, 1));
  EXPECT_EQ(g->DrawEllipse(pen.get(), 5, 5, 30, 30), Status::Ok);
  // The filled ellipse spans 15 to 25 in both axes, so its centre (20, 20) is black.
  EXPECT_EQ(g->FillEllipse(black.get(), 15, 15, 10, 10), Status::Ok);
  EXPECT_EQ(s.Pixel(20, 20), RGB(0, 0, 0));
  Owned<TGPGraphicsPath> arc(new TGPGraphicsPath(FillModeWinding));
  EXPECT_EQ(arc->AddArc(0, 0, 10, 10, 0, 90), Status::Ok);
  EXPECT_EQ(arc->AddEllipse(0, 0, 4, 4), Status::Ok);
  EXPECT_EQ(g->DrawPath(pen.get(), arc.get()), Status::Ok);
  EXPECT_EQ(g->DrawPath(pen.get(), nullptr), Status::InvalidParameter);
}

}  // namespace
