/*
 * Tests the picture classes: how TPicture detects formats, forces graphic types, passes on changes
 * and writes its class-name-prefixed data, then the JPEG, PNG, GIF and icon graphics, the icon
 * handle functions and the OLE picture loader. Inputs are built in memory: PNG and ICO through the
 * codecs encoders, GIF through giflib writing into a byte vector, and BMP and JPEG by saving
 * graphics with Bytes. Results are checked as rows of colour letters read back from canvases or as
 * raw saved bytes, and Psnr measures the error of lossy JPEG round trips.
 */
#include <gif_lib.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "PictureTestUtil.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/OlePicture.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/codecs/Codecs.h"
#include "tests/support/StreamOf.h"
#include "tests/support/TempFolder.h"

namespace {


// Saves the graphic to a memory stream and copies out exactly Size bytes; several tests compare
// these with the bytes they loaded to show that a save reproduces the input.
std::vector<std::uint8_t> Bytes(TGraphic& g) {
  TMemoryStream ms;
  g.SaveToStream(&ms);
  const auto* p = static_cast<const std::uint8_t*>(ms.Memory());
  return {p, p + ms.Size()};
}

// An RGBA picture: an opaque red left half, a transparent right half.
codecs::Image HalfTransparent(int w, int h) {
  codecs::Image img;
  // Every pixel starts with the same four channel values; the loop then zeroes byte 3 of each
  // 4-byte pixel from column w / 2 on, e.g. columns 2 and 3 when w = 4.
  img.Allocate(w, h, 0, 0, 255, 255);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) img.Row(y)[4 * x + 3] = 0;
  img.HasAlpha = true;
  return img;
}

// A GIF of the rows (palette: white, red, blue; index 2 transparent when asked).
std::vector<std::uint8_t> MakeGif(const std::vector<std::string>& rows, bool transparentBlue) {
  std::vector<std::uint8_t> out;
  int err = 0;
  // giflib calls the lambda for each chunk it writes, and UserData is the &out given as the first
  // argument, so the file builds up in out.
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* d, int n) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(g->UserData);
    v->insert(v->end(), d, d + n);
    return n;
  }, &err);
  GifColorType colors[4] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  // Colour resolution 2, background index 0, and the four-colour map as the global palette.
  EGifPutScreenDesc(gif, w, h, 2, 0, map);
  if (transparentBlue) {
    // A graphics control extension written before the image descriptor applies to the image that
    // follows it.
    GifByteType ext[4] = {0x01, 0, 0, 2};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
  for (const auto& r : rows) {
    std::vector<GifPixelType> line;
    // Any letter other than r or b maps to index 0, the first palette entry.
    for (char c : r) line.push_back(c == 'r' ? 1 : (c == 'b' ? 2 : 0));
    EGifPutLine(gif, line.data(), w);
  }
  // Closing writes the rest of the file through the callback, so out is complete only after this
  // call.
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

// Writes bytes as a file named name in dir; returns its path.
String File(const testsupport::TempFolder& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The path comes back as UTF-8 and is converted so LoadFromFile can take it.
  return Utf8ToString(dir.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// ---- TPicture ----

TEST(Picture, LoadsFilesBySignatureThenByExtension) {
  testsupport::TempFolder dir("ferrowick-pictures");
  TPngImage png;
  TBitmap src;
  Paint(src, {"rg", "bk"});
  png.Assign(&src);
  const auto pngBytes = Bytes(png);
  TPicture pic;
  // PNG content under a .bmp name: the signature is checked first, so the name does not matter.
  pic.LoadFromFile(File(dir, "misnamed.bmp", pngBytes));
  ASSERT_NE(pic.Graphic(), nullptr);
  EXPECT_TRUE(pic.Graphic()->Is<TPngImage>()) << "the content decides";
  EXPECT_EQ(pic.Width(), 2);

  const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
  try {
    // Eight bytes with no known signature and an unregistered extension; the error message names
    // the extension.
    pic.LoadFromFile(File(dir, "junk.xyz", junk));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, u"Unknown picture file extension (.xyz)");
  }
  // An unrecognised file with a known extension is read as that format.
  EXPECT_THROW(pic.LoadFromFile(File(dir, "junk.bmp", junk)), EInvalidGraphic);
  // The loader recognises this buffer as a metafile, as the message below shows, and refuses the
  // format.
  const std::vector<std::uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  try {
    pic.LoadFromFile(File(dir, "drawing.wmf", wmf));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, u"Metafiles are not supported");
  }
  ASSERT_NE(pic.Graphic(), nullptr);
  EXPECT_TRUE(pic.Graphic()->Is<TPngImage>()) << "a failed load keeps the old graphic";
}

TEST(Picture, LoadsStreamsBySignature) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    TClass cls;
  };
  TBitmap bmp;
  Paint(bmp, {"rg", "bk"});
  TJPEGImage jpg;
  jpg.Assign(&bmp);
  TIcon icon;
  {
    auto ico = codecs::EncodeIcon({HalfTransparent(16, 16)});
    TBytesStream bs(TBytes(ico.data(), ico.size()));
    // The icon comes from encoder output so that Bytes(icon) can be fed back in as a case below.
    icon.LoadFromStream(&bs);
  }
  const Case cases[] = {{Bytes(bmp), TBitmap::StaticClass()},
                        {Bytes(jpg), TJPEGImage::StaticClass()},
                        {Bytes(icon), TIcon::StaticClass()},
                        {MakeGif({"rb", "br"}, false), TGIFImage::StaticClass()}};
  // Each case uses a fresh TPicture and a stream with no file name, so only the signature can
  // choose the class, and ClassType has to match it exactly.
  for (const Case& c : cases) {
    TBytesStream bs(TBytes(c.bytes.data(), c.bytes.size()));
    TPicture pic;
    pic.LoadFromStream(&bs);
    ASSERT_NE(pic.Graphic(), nullptr);
    EXPECT_EQ(pic.Graphic()->ClassType(), c.cls) << StringToUtf8(c.cls->Name);
  }
  TBytesStream empty;
  TPicture pic;
  // An empty stream has no signature to detect, so the load throws.
  EXPECT_THROW(pic.LoadFromStream(&empty), EInvalidGraphic);
}

TEST(Picture, ForcedTypesAndChanges) {
  struct Counter : TObject {
    int n = 0;
    void Hit(TObject*) { ++n; }
  } k;
  TPicture pic;
  pic.OnChange = TNotifyEvent(&k, &Counter::Hit);
  // Asking for Icon() on an empty picture creates an icon and fires OnChange once.
  TIcon* icon = pic.Icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(k.n, 1);
  TBitmap* b = pic.Bitmap();  // replaces the icon by an empty bitmap
  EXPECT_TRUE(pic.Graphic()->Is<TBitmap>());
  EXPECT_TRUE(b->Empty());
  // Asking again for the kind already held returns the same object.
  EXPECT_EQ(pic.Bitmap(), b);
  // The count is reset so the check below counts only the resize.
  k.n = 0;
  b->SetSize(3, 2);
  EXPECT_EQ(k.n, 1) << "the graphic's changes reach the picture";
  EXPECT_EQ(pic.Width(), 3);
  TPicture copy;
  // Assign gives the copy its own graphic object rather than sharing the original.
  copy.Assign(&pic);
  ASSERT_NE(copy.Graphic(), pic.Graphic());
  EXPECT_EQ(copy.Height(), 2);
  // Assigning nullptr leaves the picture with no graphic.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Graphic(), nullptr);
}

TEST(Picture, DataIsTheClassNameThenTheGraphicsData) {
  // Makes the protected ReadData and WriteData callable from the test.
  struct Exposed : TPicture {
    using TPicture::ReadData;
    using TPicture::WriteData;
  };
  Exposed pic;
  Paint(*pic.Bitmap(), {"rg", "bk"});
  TMemoryStream ms;
  pic.WriteData(&ms);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  // Layout traced for a bitmap: byte 0 is the class name's length (7 for TBitmap), bytes 1 to 7
  // are the name, bytes 8 to 11 a little-endian length, and the BMP starts at byte 12, so the
  // stream is 12 + len bytes long.
  ASSERT_EQ(p[0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 1), 7), "TBitmap");
  // Only the top byte is widened to Int64 before shifting, so a high bit there cannot overflow an
  // int.
  const Int64 len = p[8] | (p[9] << 8) | (p[10] << 16) | (Int64(p[11]) << 24);
  EXPECT_EQ(12 + len, ms.Size()) << "the bitmap's 4-byte length and BMP";
  EXPECT_EQ(p[12], 'B');
  ms.SetPosition(0);
  Exposed back;
  back.ReadData(&ms);
  ASSERT_TRUE(back.Graphic() && back.Graphic()->Is<TBitmap>());
  EXPECT_EQ(Read(*back.Bitmap()), (std::vector<std::string>{"rg", "bk"}));

  // An icon's data is its file as it stands.
  Exposed ipic;
  {
    auto ico = codecs::EncodeIcon({HalfTransparent(16, 16)});
    TBytesStream bs(TBytes(ico.data(), ico.size()));
    ipic.Icon()->LoadFromStream(&bs);
  }
  TMemoryStream is;
  ipic.WriteData(&is);
  const auto* q = static_cast<const Byte*>(is.Memory());
  // For TIcon the five-byte name is followed at byte 6 by the ICO file itself, with no length
  // field like the bitmap's.
  EXPECT_EQ(q[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(q + 1), 5), "TIcon");
  EXPECT_EQ(q[6], 0);
  EXPECT_EQ(q[8], 1) << "ICO header follows directly";
  is.SetPosition(0);
  Exposed iback;
  iback.ReadData(&is);
  ASSERT_TRUE(iback.Graphic() && iback.Graphic()->Is<TIcon>());
  EXPECT_EQ(iback.Width(), 16);

  TMemoryStream unknown;
  // A length-prefixed name, TNone, that matches no registered graphic class.
  const Byte name[] = {5, 'T', 'N', 'o', 'n', 'e', 1, 2, 3};
  unknown.WriteBuffer(name, sizeof name);
  unknown.SetPosition(0);
  EXPECT_THROW(back.ReadData(&unknown), EInvalidGraphic);
}

TEST(Picture, FileFormatRegistry) {
  // Extensions match in any case and with or without a leading dot; an unregistered one gives
  // nullptr.
  EXPECT_EQ(TPicture::FileFormatClass(u"JPG"), TJPEGImage::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass(u".png"), TPngImage::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass(u"zzz"), nullptr);
  // A newly registered extension is found in any case; registering it again with another class
  // replaces the mapping, as the last check shows.
  TPicture::RegisterFileFormat(u"zzz", u"Test", TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass(u"ZZZ"), TBitmap::StaticClass());
  // Class names match in any case; a name that is not a registered graphic class gives nullptr.
  EXPECT_EQ(TPicture::FindGraphicClass(u"tgifimage"), TGIFImage::StaticClass());
  EXPECT_EQ(TPicture::FindGraphicClass(u"TStringList"), nullptr);
  TPicture::RegisterFileFormat(u"zzz", u"Test", TIcon::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass(u"zzz"), TIcon::StaticClass());
}

// ---- JPEG, PNG, GIF ----

double Psnr(TBitmap& a, TBitmap& b) {
  // Peak signal-to-noise ratio over the three colour bytes of every pixel: se sums squared
  // differences and n counts samples, giving 10 log10(255² / mean squared error); a mean squared
  // error of 65.025, for example, gives 10 log10(1000) = 30. The loops follow a's size.
  double se = 0;
  int n = 0;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x) {
      COLORREF p = ColorToRGB(a.Canvas()->Pixels(x, y)), q = ColorToRGB(b.Canvas()->Pixels(x, y));
      // Shifts 0, 8 and 16 pick the three colour bytes of a COLORREF.
      for (int s = 0; s < 24; s += 8) {
        double d = double((p >> s) & 0xFF) - double((q >> s) & 0xFF);
        se += d * d;
        ++n;
      }
    }
  return 10 * std::log10(255.0 * 255.0 / (se / n));
}

TEST(Jpeg, SavesAndLoadsWithinAQualityBound) {
  TBitmap src;
  src.SetPixelFormat(TPixelFormat::pf24bit);
  src.SetSize(64, 48);
  // A gradient, so compression loss shows up; with x up to 63 and y up to 47, x * 4 is at most
  // 252, y * 5 at most 235, and 128 + x - y stays within 81 to 191, all inside a byte.
  for (Integer y = 0; y < 48; ++y)
    for (Integer x = 0; x < 64; ++x)
      src.Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(static_cast<Byte>(x * 4), static_cast<Byte>(y * 5),
                                                            static_cast<Byte>(128 + (x - y)))));
  struct Row {
    Integer quality;
    double minPsnr;
  };
  std::size_t lastSize = 0;
  // As quality drops from 95 to 30 the PSNR floor drops with it; each file must also be smaller
  // than the last, checked from the second row on once lastSize is set.
  for (Row r : {Row{95, 38}, Row{75, 33}, Row{30, 28}}) {
    TJPEGImage jpg;
    jpg.Assign(&src);
    jpg.SetCompressionQuality(r.quality);
    const auto bytes = Bytes(jpg);
    ASSERT_EQ(codecs::DetectFormat(bytes.data(), bytes.size()), codecs::ImageFormat::Jpeg);
    if (lastSize) {
      EXPECT_LT(bytes.size(), lastSize) << "lower quality, fewer bytes";
    }
    lastSize = bytes.size();
    TBytesStream bs(TBytes(bytes.data(), bytes.size()));
    TJPEGImage back;
    back.LoadFromStream(&bs);
    EXPECT_EQ(back.Width(), 64);
    EXPECT_EQ(back.Height(), 48);
    TBitmap decoded;
    decoded.Assign(&back);
    EXPECT_GT(Psnr(src, decoded), r.minPsnr) << "quality " << r.quality;
  }
}

TEST(Jpeg, ScaleGrayscaleAndDrawing) {
  TBitmap src;
  Blank(src, 40, 20, clRed);
  TJPEGImage jpg;
  jpg.Assign(&src);
  const auto bytes = Bytes(jpg);
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  TJPEGImage j;
  j.LoadFromStream(&bs);
  // Scaling divides both sides and rounds up: an eighth of 40 is exactly 5, while an eighth of 20
  // is 2.5, which gives 3.
  const std::tuple<TJPEGScale, Integer, Integer> scales[] = {{TJPEGScale::jsFullSize, 40, 20},
                                                              {TJPEGScale::jsHalf, 20, 10},
                                                              {TJPEGScale::jsQuarter, 10, 5},
                                                              {TJPEGScale::jsEighth, 5, 3}};
  for (auto [s, w, h] : scales) {
    j.SetScale(s);
    EXPECT_EQ(j.Width(), w);
    EXPECT_EQ(j.Height(), h);
    // DIBNeeded decodes at the current scale, and the size must be the same after decoding as
    // before.
    j.DIBNeeded();
    EXPECT_EQ(j.Width(), w);
  }
  j.SetScale(TJPEGScale::jsFullSize);
  j.SetGrayscale(true);
  TBitmap grey;
  grey.Assign(&j);
  // Grayscale decoding gives an 8-bit bitmap whose sampled pixel has equal red, green and blue.
  EXPECT_EQ(grey.PixelFormat(), TPixelFormat::pf8bit);
  COLORREF g = ColorToRGB(grey.Canvas()->Pixels(20, 10));
  EXPECT_EQ(GetRValue(g), GetGValue(g));
  EXPECT_EQ(GetGValue(g), GetBValue(g));
  j.SetGrayscale(false);
  TBitmap dst;
  Blank(dst, 40, 20);
  // Drawing the colour JPEG must still give a mostly red pixel; the loose bounds allow for JPEG
  // colour error.
  dst.Canvas()->Draw(0, 0, &j);
  COLORREF c = ColorToRGB(dst.Canvas()->Pixels(20, 10));
  EXPECT_GT(GetRValue(c), 200);
  EXPECT_LT(GetGValue(c), 60);
}

TEST(Png, BlendsItsAlphaAndRoundTrips) {
  auto bytes = codecs::EncodePng(HalfTransparent(4, 2));
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  TPngImage png;
  png.LoadFromStream(&bs);
  // The alpha channel marks the PNG transparent; drawn on lime, its transparent right half stays
  // lime ('g').
  EXPECT_TRUE(png.Transparent());
  TBitmap dst;
  Blank(dst, 4, 2, clLime);
  dst.Canvas()->Draw(0, 0, &png);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rrgg", "rrgg"}));
  TPngImage again;
  auto saved = Bytes(png);
  TBytesStream bs2(TBytes(saved.data(), saved.size()));
  again.LoadFromStream(&bs2);
  EXPECT_EQ(again.Width(), 4);
  EXPECT_TRUE(again.Transparent());
  TBitmap b;
  b.Assign(&png);
  // A bitmap assigned from a PNG with alpha keeps 32-bit pixels.
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
}

TEST(Gif, FirstImageWithTransparency) {
  // Blue is palette index 2 and marked transparent, so after drawing on lime only the red pixels
  // remain.
  auto bytes = MakeGif({"rbr", "bbb"}, true);
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  TGIFImage gif;
  gif.LoadFromStream(&bs);
  EXPECT_EQ(gif.Width(), 3);
  EXPECT_TRUE(gif.Transparent());
  TBitmap dst;
  Blank(dst, 3, 2, clLime);
  dst.Canvas()->Draw(0, 0, &gif);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rgr", "ggg"}));
  EXPECT_EQ(Bytes(gif), bytes) << "saved as loaded";
  TBitmap b;
  b.Assign(&gif);
  // As a bitmap the GIF stays 8-bit and carries blue as its transparent colour.
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clBlue));
  TGIFImage other;
  EXPECT_THROW(other.Assign(&b), EConvertError) << "GIF pictures are not written from bitmaps";
}

// ---- Icons ----

std::vector<std::uint8_t> IcoWithPngEntry() {
  // Builds an icon file by hand with one entry whose image data is a whole PNG: the entry's 4-byte
  // size and offset follow the first 14 bytes in little-endian order, and 14 + 4 + 4 = 22, so
  // offset 22 points just past the header, where the PNG is appended.
  auto png = codecs::EncodePng(HalfTransparent(48, 48));
  std::vector<std::uint8_t> ico = {0, 0, 1, 0, 1, 0, 48, 48, 0, 0, 1, 0, 32, 0};
  const std::uint32_t size = static_cast<std::uint32_t>(png.size()), offset = 22;
  for (int i = 0; i < 4; ++i) ico.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  for (int i = 0; i < 4; ++i) ico.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

TEST(Icon, PicksTheNearestSizeAndDrawsWithItsMask) {
  auto ico = codecs::EncodeIcon({HalfTransparent(16, 16), HalfTransparent(32, 32)});
  TBytesStream bs(TBytes(ico.data(), ico.size()));
  TIcon icon;
  icon.LoadFromStream(&bs);
  // With 16- and 32-pixel entries the load picks 32; SetSize(16, 16) switches to the 16-pixel one,
  // and the handle reports 16 as well.
  EXPECT_EQ(icon.Width(), 32);
  icon.SetSize(16, 16);
  EXPECT_EQ(icon.Width(), 16);
  Integer w = 0, h = 0;
  ASSERT_TRUE(GetIconSize(icon.Handle(), w, h));
  EXPECT_EQ(w, 16);
  TBitmap dst;
  Blank(dst, 16, 16, clLime);
  dst.Canvas()->Draw(0, 0, &icon);
  // (2, 2) lies in the opaque left half and (12, 2) in the transparent right half, which shows the
  // lime beneath.
  EXPECT_EQ(CharOf(dst.Canvas()->Pixels(2, 2)), 'r');
  EXPECT_EQ(CharOf(dst.Canvas()->Pixels(12, 2)), 'g');
  // The saved bytes equal the loaded file even after SetSize picked the other entry.
  EXPECT_EQ(Bytes(icon), ico) << "saved as loaded";

  auto withPng = IcoWithPngEntry();
  TBytesStream ps(TBytes(withPng.data(), withPng.size()));
  TIcon p;
  p.LoadFromStream(&ps);
  // The PNG entry is decoded at its 48 pixels, and its alpha acts as the mask when drawn.
  EXPECT_EQ(p.Width(), 48);
  TBitmap d2;
  Blank(d2, 48, 48, clLime);
  d2.Canvas()->Draw(0, 0, &p);
  EXPECT_EQ(CharOf(d2.Canvas()->Pixels(5, 5)), 'r');
  EXPECT_EQ(CharOf(d2.Canvas()->Pixels(40, 5)), 'g');
}

TEST(Icon, IconInfoRoundTripAndDrawingFlags) {
  // A black-and-white icon: AND/XOR pairs give black, white, transparent and
  // inverted pixels.
  TBitmap mask, color;
  Paint(mask, {"..kk"});  // 0 = AND bit clear (k), 1 = set (white)
  mask.SetMonochrome(true);
  Paint(color, {"k.k."});
  ICONINFO ii;
  // fIcon FALSE makes this a cursor, so the hotspot counts and is read back below.
  ii.fIcon = FALSE;
  ii.xHotspot = 3;
  ii.yHotspot = 0;
  ii.hbmMask = mask.Handle();
  ii.hbmColor = color.Handle();
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, 0u);
  TBitmap dst;
  Blank(dst, 4, 1, clRed);
  // AND with the mask, then XOR with the colours: red, cyan (inverted), black, white.
  ASSERT_TRUE(DrawIconEx(dst.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rck."}));
  Blank(dst, 4, 1, clRed);
  // DI_MASK applies only the AND mask: cleared bits turn the pixel black and set bits leave the
  // red.
  DrawIconEx(dst.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rrkk"}));
  Blank(dst, 4, 1, clRed);
  // DI_IMAGE copies the colour bitmap without the mask, so the canvas takes its pixels exactly.
  DrawIconEx(dst.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"k.k."}));

  ICONINFO out;
  ASSERT_TRUE(GetIconInfo(icon, &out));
  EXPECT_FALSE(out.fIcon);
  EXPECT_EQ(out.xHotspot, 3u);
  TBitmap m2;
  // GetIconInfo returns new bitmaps: the mask goes to m2 to be read back, and the colour bitmap is
  // deleted here.
  m2.SetHandle(out.hbmMask);
  EXPECT_EQ(Read(m2), (std::vector<std::string>{"..kk"}));
  ASSERT_NE(out.hbmColor, nullptr);
  DeleteObject(out.hbmColor);
  // The copy is a handle of its own, and it still draws after the original is destroyed.
  HICON copy = CopyIcon(icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon)) << "a destroyed handle fails";
  EXPECT_FALSE(DrawIconEx(dst.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_TRUE(DrawIconEx(dst.Canvas()->Handle(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_TRUE(DestroyIcon(copy));
}

// ---- The OLE picture loader ----

struct ReleaseCom {
  // Deleter that releases the COM reference, so a PicturePtr drops it when it goes out of scope;
  // null is skipped.
  void operator()(IUnknown* p) const {
    if (p) p->Release();
  }
};
using PicturePtr = std::unique_ptr<IPicture, ReleaseCom>;

// Wraps the bytes in an IStream, asks OleLoadPicture for IPicture, and releases the stream
// straight after. The HRESULT goes to hr when one is given, and the tests expect an empty pointer
// on failure.
PicturePtr LoadOle(const std::vector<std::uint8_t>& bytes, HRESULT* hr = nullptr) {
  IStream* stream = testsupport::StreamOf(bytes);
  void* pic = nullptr;
  HRESULT r = OleLoadPicture(stream, 0, FALSE, IID_IPicture, &pic);
  stream->Release();
  if (hr) *hr = r;
  return PicturePtr(static_cast<IPicture*>(pic));
}

TEST(OlePicture, HimetricSizeAndBottomUpRendering) {
  TBitmap src;
  Paint(src, {"rrg", "bbk"});
  const auto bytes = Bytes(src);
  PicturePtr pic = LoadOle(bytes);
  ASSERT_TRUE(pic);
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  pic->get_Width(&w);
  pic->get_Height(&h);
  EXPECT_EQ(w, 79);  // 3 x 2540 / 96, rounded
  EXPECT_EQ(h, 53);
  std::int16_t type = 0;
  pic->get_Type(&type);
  EXPECT_EQ(type, PICTYPE_BITMAP);

  struct Row {
    LONG x, y, cx, cy, ySrc, cySrc;
    std::vector<std::string> expected;
  };
  // Render takes the source rectangle in HIMETRIC with y counted from the bottom, so the upright
  // call starts at ySrc = h with cySrc = -h; flipping both the destination (y = 2, cy = -2) and
  // the source cancels out, while a positive source height alone turns the picture upside down.
  const Row rows[] = {
      {0, 0, 3, 2, h, -h, {"rrg", "bbk"}},  // the usual upright call
      {0, 2, 3, -2, 0, h, {"rrg", "bbk"}},  // from the bottom-left, both flipped
      {0, 0, 3, 2, 0, h, {"bbk", "rrg"}},   // source counted upwards: upside down
  };
  for (const Row& r : rows) {
    TBitmap dst;
    Blank(dst, 3, 2);
    EXPECT_EQ(pic->Render(dst.Canvas()->Handle(), r.x, r.y, r.cx, r.cy, 0, r.ySrc, w, r.cySrc, nullptr), S_OK);
    EXPECT_EQ(Read(dst), r.expected);
  }
  TBitmap big;
  Blank(big, 6, 4);
  // Rendering into 6 x 4 scales each source pixel up to a 2 x 2 block.
  pic->Render(big.Canvas()->Handle(), 0, 0, 6, 4, 0, h, w, -h, nullptr);
  EXPECT_EQ(Read(big), (std::vector<std::string>{"rrrrgg", "rrrrgg", "bbbbkk", "bbbbkk"}));
  // An icon keeps its transparency and reports its type.
  PicturePtr icon = LoadOle(codecs::EncodeIcon({HalfTransparent(4, 2)}));
  ASSERT_TRUE(icon);
  icon->get_Type(&type);
  EXPECT_EQ(type, PICTYPE_ICON);
  TBitmap dst;
  Blank(dst, 4, 2, clLime);
  icon->get_Width(&w);
  icon->get_Height(&h);
  icon->Render(dst.Canvas()->Handle(), 0, 0, 4, 2, 0, h, w, -h, nullptr);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rrgg", "rrgg"}));
}

TEST(OlePicture, RefusesMetafilesAndJunk) {
  HRESULT hr = S_OK;
  std::vector<std::uint8_t> emf(64, 0);
  emf[0] = 1;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  // The emf buffer and a six-byte bitmap start both fail with CTL_E_INVALIDPICTURE and give no
  // picture.
  EXPECT_FALSE(LoadOle(emf, &hr));
  EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
  EXPECT_FALSE(LoadOle({'B', 'M', 0, 0, 0, 0}, &hr));
  EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
  void* pic = nullptr;
  // A null stream gives E_POINTER; asking for any interface other than IPicture gives
  // E_NOINTERFACE and leaves the out pointer null.
  EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &pic), E_POINTER);
  IStream* s = nullptr;
  CreateStreamOnHGlobal(0, true, &s);
  EXPECT_EQ(OleLoadPicture(s, 0, FALSE, IID_IStream, &pic), E_NOINTERFACE);
  EXPECT_EQ(pic, nullptr);
  s->Release();
}

}  // namespace
