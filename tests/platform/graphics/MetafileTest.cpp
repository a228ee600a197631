// Metafiles: drawing kept as calls with their state, played back scaled.
#include <gtest/gtest.h>

#include "GdiTestUtil.h"
#include "platform/graphics/Metafile.h"
#include "platform/core/Streams.h"
#include "platform/graphics/codecs/Codecs.h"

namespace {

// One inch by half an inch: 96 x 48 pixels at the screen's 96 per inch.
constexpr RECT kFrame{0, 0, 2540, 1270};

// A picture of a red-framed blue rectangle and the text "Hi" to its right.
HENHMETAFILE RectangleAndText() {
  // Drawing goes to a recording DC whose frame is kFrame in hundredths of a millimetre.
  HDC mf = CreateEnhMetaFileW(nullptr, nullptr, &kFrame, u"test");
  EXPECT_NE(mf, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  LOGFONTW lf{};
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirectW(&lf);
  // The objects are recorded as selected and restored before deletion, so playback sees the same
  // state.
  HGDIOBJ oldPen = SelectObject(mf, pen), oldBrush = SelectObject(mf, brush), oldFont = SelectObject(mf, font);
  Rectangle(mf, 10, 10, 40, 30);
  SetBkMode(mf, TRANSPARENT);
  SetTextColor(mf, RGB(0, 0, 0));
  ExtTextOutW(mf, 50, 10, 0, nullptr, u"Hi", 2, nullptr);
  SelectObject(mf, oldPen);
  SelectObject(mf, oldBrush);
  SelectObject(mf, oldFont);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
  // Closing turns the recording into a picture handle; the DC is not drawn on afterwards.
  return CloseEnhMetaFile(mf);
}

// The box of pixels of one colour inside [x0, x1) x [y0, y1); empty if
// none. kDark stands for any dark grey (text is drawn smoothed).
constexpr COLORREF kDark = 0xFF000000;
bool Matches(COLORREF pixel, COLORREF colour) {
  // Exact match except for kDark, which accepts any pixel with all three channels below 128.
  if (colour != kDark) return pixel == colour;
  return GetRValue(pixel) < 128 && GetGValue(pixel) < 128 && GetBValue(pixel) < 128;
}
TRect InkBox(const Canvas& c, COLORREF colour, int x0, int y0, int x1, int y1) {
  // The box starts inside out, {x1, y1, x0, y0}, so the first match sets every side; with no match
  // it stays inside out.
  TRect box{x1, y1, x0, y0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Matches(c.At(x, y), colour)) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST(MetafileTest, PlaysBackAtTwiceTheSizeWithTheRectangleAndTheTextWhereExpected) {
  HENHMETAFILE picture = RectangleAndText();
  ASSERT_NE(picture, nullptr);
  Canvas once(96, 48), twice(192, 96);
  const RECT r1{0, 0, 96, 48}, r2{0, 0, 192, 96};
  // 96 x 48 is the frame's own pixel size, so this playback is unscaled.
  ASSERT_TRUE(PlayEnhMetaFile(once.dc, picture, &r1));
  ASSERT_TRUE(PlayEnhMetaFile(twice.dc, picture, &r2));

  constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  // Unscaled, the one-pixel pen frame covers exactly the rectangle's outline, right and bottom
  // exclusive.
  EXPECT_EQ(InkBox(once, red, 0, 0, 96, 48), (TRect{10, 10, 40, 30}));
  // At twice the size the frame runs round (20, 20)-(80, 60) with a pen two
  // pixels wide, centred on the outline as wide pens are.
  const TRect frame2 = InkBox(twice, red, 0, 0, 192, 96);
  EXPECT_NEAR(frame2.Left, 20, 1);
  EXPECT_NEAR(frame2.Top, 20, 1);
  EXPECT_NEAR(frame2.Right, 80, 1);
  EXPECT_NEAR(frame2.Bottom, 60, 1);
  // (20, 40) is on the left side halfway down.
  EXPECT_EQ(twice.At(20, 40), red);
  EXPECT_EQ(twice.At(21, 40) == red || twice.At(19, 40) == red, true) << "two pixels wide";
  const TRect fill2 = InkBox(twice, blue, 0, 0, 192, 96);
  // The fill lies just inside the two-pixel frame.
  EXPECT_NEAR(fill2.Left, 21, 1);
  EXPECT_NEAR(fill2.Right, 79, 1);
  EXPECT_EQ(twice.At(50, 40), blue);

  // The text is text played at twice the size, not pixels stretched: its
  // ink starts where the point doubled and is about twice as tall.
  const TRect ink1 = InkBox(once, kDark, 45, 0, 96, 48);
  const TRect ink2 = InkBox(twice, kDark, 90, 0, 192, 96);
  ASSERT_GT(ink1.Width(), 0);
  ASSERT_GT(ink2.Width(), 0);
  EXPECT_NEAR(ink2.Left, 2 * ink1.Left, 2);
  EXPECT_NEAR(ink2.Top, 2 * ink1.Top, 2);
  EXPECT_NEAR(ink2.Height(), 2 * ink1.Height(), 3);
  EXPECT_NEAR(ink2.Width(), 2 * ink1.Width(), 4);

  // Through a recording DC: the calls arrive as calls, text included.
  HDC rec = CreateRecordingDC(192, 96, false);
  PlayEnhMetaFile(rec, picture, &r2);
  std::vector<std::string> calls;
  for (const TGdiRecord& c : GetRecordedCalls(rec)) calls.push_back(c.ToString());
  EXPECT_EQ(calls, (std::vector<std::string>{"Rectangle(20,20,80,60)", "ExtTextOutW(100,20,0,\"Hi\")"}));
  DeleteDC(rec);
  DeleteEnhMetaFile(picture);
}

TEST(MetafileTest, PlaybackIsClippedToItsRectangleAndLeavesTheTargetAsItWas) {
  HDC mf = CreateEnhMetaFileW(nullptr, nullptr, &kFrame, nullptr);
  RECT all{-50, -50, 200, 200};
  // The fill reaches far past the frame, so what stays white shows the clipping.
  FillRect(mf, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HENHMETAFILE picture = CloseEnhMetaFile(mf);
  Canvas c(60, 40);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(c.dc, pen);
  SetTextColor(c.dc, RGB(9, 8, 7));
  SetBkMode(c.dc, TRANSPARENT);
  const RECT into{10, 10, 30, 20};
  ASSERT_TRUE(PlayEnhMetaFile(c.dc, picture, &into));
  // Row 15 is black only in columns 10..29, the target rectangle's width.
  EXPECT_EQ(c.Map({{0xFFFFFF, '.'}, {0, '#'}})[15], std::string(10, '.') + std::string(20, '#') + std::string(30, '.'));
  EXPECT_EQ(c.At(15, 9), RGB(255, 255, 255));
  EXPECT_EQ(c.At(15, 20), RGB(255, 255, 255));
  // The pen, text colour, background mode and clip region chosen before playback are all back in
  // place after it.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(c.dc), RGB(9, 8, 7));
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  RECT clip;
  EXPECT_EQ(GetClipBox(c.dc, &clip), SIMPLEREGION);
  EXPECT_EQ(clip, (RECT{0, 0, 60, 40})) << "no clip left behind";
  SelectObject(c.dc, old);
  DeleteObject(pen);
  DeleteEnhMetaFile(picture);
}

TEST(MetafileTest, KeepsTheMappingInForceAndTheCountsOfMultiPartShapes) {
  HDC mf = CreateEnhMetaFileW(nullptr, nullptr, &kFrame, nullptr);
  // The moved viewport origin is applied when recording, so the fill arrives as (20, 10, 30, 20);
  // it is reset before the polygons.
  SetViewportOrgEx(mf, 20, 10, nullptr);
  RECT r{0, 0, 10, 10};
  FillRect(mf, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetViewportOrgEx(mf, 0, 0, nullptr);
  SelectObject(mf, GetStockObject(BLACK_BRUSH));
  SelectObject(mf, GetStockObject(NULL_PEN));
  const POINT pts[] = {{50, 0}, {60, 0}, {60, 10}, {70, 20}, {80, 20}, {80, 30}};
  // Two triangles of three points each.
  const int counts[] = {3, 3};
  PolyPolygon(mf, pts, counts, 2);
  HENHMETAFILE picture = CloseEnhMetaFile(mf);
  HDC rec = CreateRecordingDC(96, 48, false);
  const RECT same{0, 0, 96, 48};
  PlayEnhMetaFile(rec, picture, &same);
  std::vector<std::string> calls;
  for (const TGdiRecord& c : GetRecordedCalls(rec)) calls.push_back(c.ToString());
  EXPECT_EQ(calls, (std::vector<std::string>{"FillRect(20,10,30,20)", "PolyPolygon(50,0,60,0,60,10,70,20,80,20,80,30)"}));
  DeleteDC(rec);
  Canvas c(96, 48);
  PlayEnhMetaFile(c.dc, picture, &same);
  EXPECT_EQ(c.At(59, 2), RGB(0, 0, 0)) << "first triangle";
  EXPECT_EQ(c.At(79, 22), RGB(0, 0, 0)) << "second triangle";
  // (65, 12) lies between the triangles and stays white, so the counts kept them two shapes.
  EXPECT_EQ(c.At(65, 12), RGB(255, 255, 255)) << "not joined into one shape";
  DeleteEnhMetaFile(picture);
}

TEST(MetafileTest, KeepsTheBlittedPixelsAsTheyWereWhenDrawn) {
  Canvas source(4, 2);
  source.Fill(RGB(0, 160, 0));
  HDC mf = CreateEnhMetaFileW(nullptr, nullptr, &kFrame, nullptr);
  BitBlt(mf, 0, 0, 4, 2, source.dc, 0, 0, SRCCOPY);
  HENHMETAFILE picture = CloseEnhMetaFile(mf);
  // The picture holds the green pixels as they were when blitted.
  source.Fill(RGB(255, 0, 0));  // later changes to the source do not reach the picture
  Canvas c(192, 96);
  const RECT r{0, 0, 192, 96};
  // Played at twice the frame's size, the 4 x 2 block covers 8 x 4.
  PlayEnhMetaFile(c.dc, picture, &r);
  EXPECT_EQ(c.At(0, 0), RGB(0, 160, 0));
  EXPECT_EQ(c.At(7, 3), RGB(0, 160, 0)) << "4 x 2 pixels drawn 8 x 4";
  EXPECT_EQ(c.At(8, 0), RGB(255, 255, 255));
  EXPECT_EQ(c.At(0, 4), RGB(255, 255, 255));
  DeleteEnhMetaFile(picture);
}

TEST(MetafileTest, HeaderGivesTheFrameAsGivenOrAsDrawn) {
  struct Case {
    const char* what;
    const RECT* bounds;
    RECT frame;
  };
  const RECT given{100, 200, 2640, 1470};
  const Case cases[] = {
      {"given", &given, given},
      // Drawn from (48, 24) to (96, 48) pixels: half an inch in from each side.
      {"drawn", nullptr, RECT{1270, 635, 2540, 1270}},
  };
  for (const Case& c : cases) {
    HDC mf = CreateEnhMetaFileW(nullptr, nullptr, c.bounds, u"A picture");
    RECT r{48, 24, 96, 48};
    FillRect(mf, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HENHMETAFILE picture = CloseEnhMetaFile(mf);
    ENHMETAHEADER h;
    // The return value is the number of bytes copied.
    ASSERT_EQ(GetEnhMetaFileHeader(picture, sizeof h, &h), sizeof h) << c.what;
    EXPECT_EQ(h.rclFrame, c.frame) << c.what;
    EXPECT_EQ(h.rclBounds, (RECT{48, 24, 96, 48})) << c.what;
    EXPECT_EQ(h.dSignature, ENHMETA_SIGNATURE);
    HDC screen = GetDC(0);
    EXPECT_EQ(h.szlDevice.cx, GetDeviceCaps(screen, HORZRES));
    ReleaseDC(0, screen);
    // A null buffer returns the size needed; a buffer smaller than the header returns 0.
    EXPECT_EQ(GetEnhMetaFileHeader(picture, 0, nullptr), sizeof h);
    EXPECT_EQ(GetEnhMetaFileHeader(picture, 4, &h), 0u) << "too small a buffer";
    DeleteEnhMetaFile(picture);
  }
}

TEST(MetafileTest, HandlesAreCheckedCopiesAreIndependentAndFilesRefused) {
  HENHMETAFILE picture = RectangleAndText();
  HENHMETAFILE copy = CopyEnhMetaFileW(picture, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, picture);
  EXPECT_TRUE(DeleteEnhMetaFile(picture));
  // After one delete the handle no longer names a picture, so further calls on it fail.
  EXPECT_FALSE(DeleteEnhMetaFile(picture)) << "deleted once";
  Canvas c(96, 48);
  const RECT r{0, 0, 96, 48};
  EXPECT_FALSE(PlayEnhMetaFile(c.dc, picture, &r));
  EXPECT_TRUE(PlayEnhMetaFile(c.dc, copy, &r));
  EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetEnhMetaFileHeader(picture, 0, nullptr), 0u);
  // Naming a file makes both copy and create return null.
  EXPECT_EQ(CopyEnhMetaFileW(copy, u"/tmp/picture.emf"), nullptr) << "metafile bytes are never written";
  EXPECT_EQ(CreateEnhMetaFileW(nullptr, u"/tmp/picture.emf", nullptr, nullptr), nullptr);
  EXPECT_EQ(CloseEnhMetaFile(c.dc), nullptr) << "not a metafile DC";
  HDC old = CreateMetaFileW(nullptr);
  // An old-style recording DC is refused by CloseEnhMetaFile yet still closes with CloseMetaFile.
  EXPECT_EQ(CloseEnhMetaFile(old), nullptr) << "an old-style picture closes as one";
  HMETAFILE oldPicture = CloseMetaFile(old);
  EXPECT_NE(oldPicture, nullptr);
  // An old-style handle is not accepted where an enhanced one is expected.
  EXPECT_FALSE(DeleteEnhMetaFile(reinterpret_cast<HENHMETAFILE>(oldPicture)));
  EXPECT_TRUE(DeleteMetaFile(oldPicture));
  DeleteEnhMetaFile(copy);
}

TEST(MetafileTest, MetafilePictFillsItsRectangleByItsExtents) {
  HDC mf = CreateMetaFileW(nullptr);
  RECT r{0, 0, 10, 5};
  FillRect(mf, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  // Extents in hundredths of a millimetre: 20 * 2540 / 96 = 529 and 10 * 2540 / 96 = 264 by
  // integer division, about 20 x 10 pixels.
  pict.xExt = 20 * 2540 / 96;  // 20 x 10 pixels
  pict.yExt = 10 * 2540 / 96;
  pict.hMF = CloseMetaFile(mf);
  Canvas c(40, 20);
  // Drawing those extents into 40 x 20 doubles the picture, so the 10 x 5 fill covers 20 x 10.
  ASSERT_TRUE(DrawMetafilePict(c.dc, pict, RECT{0, 0, 40, 20}));
  EXPECT_EQ(c.At(19, 9), RGB(0, 0, 0)) << "the left half, doubled";
  EXPECT_EQ(c.At(21, 9), RGB(255, 255, 255));
  EXPECT_EQ(c.At(19, 11), RGB(255, 255, 255));
  Canvas plain(40, 20);
  // Without the extents the fill stays 10 x 5, so (9, 4) is black and (10, 4) white.
  ASSERT_TRUE(PlayMetaFile(plain.dc, pict.hMF));
  EXPECT_EQ(plain.At(9, 4), RGB(0, 0, 0)) << "through the target's own mapping";
  EXPECT_EQ(plain.At(10, 4), RGB(255, 255, 255));
  // FreeMetafilePict frees the block and the metafile it holds, so hMF no longer plays.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  *static_cast<METAFILEPICT*>(GlobalLock(block)) = pict;
  GlobalUnlock(block);
  FreeMetafilePict(block);
  EXPECT_FALSE(PlayMetaFile(plain.dc, pict.hMF)) << "freed with its block";
}

TEST(MetafileTest, TMetafileCanvasRecordsAndTheMetafileDrawsOnACanvas) {
  TMetafile metafile;
  // Sizes are in hundredths of a millimetre; 2540 x 1270 reads back as 96 x 48 pixels.
  metafile.SetMMWidth(2540);
  metafile.SetMMHeight(1270);
  EXPECT_EQ(metafile.Width(), 96);
  EXPECT_EQ(metafile.Height(), 48);
  EXPECT_TRUE(metafile.Empty());
  {
    // Recording ends when the canvas is destroyed at the block's end, so the metafile stays empty
    // until then.
    TMetafileCanvas canvas(&metafile, nullptr);
    canvas.Brush()->SetColor(clRed);
    // Fills the left half of the 96 x 48 picture.
    canvas.FillRect(Rect(0, 0, 48, 48));
  }
  ASSERT_FALSE(metafile.Empty());
  EXPECT_TRUE(metafile.Enhanced());
  EXPECT_EQ(metafile.MMWidth(), 2540);
  TBitmap bitmap;
  bitmap.SetSize(192, 96);
  // Stretched twice, the red half reaches column 95 and column 97 stays white.
  bitmap.Canvas()->StretchDraw(Rect(0, 0, 192, 96), &metafile);
  EXPECT_EQ(bitmap.Canvas()->Pixels(95, 50), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(97, 50), clWhite);
  TMetafile copy;
  copy.Assign(&metafile);
  // Assign gives the copy a handle of its own, so clearing the original leaves the copy intact.
  EXPECT_NE(copy.Handle(), metafile.Handle());
  metafile.Clear();
  EXPECT_TRUE(metafile.Empty());
  EXPECT_EQ(metafile.MMWidth(), 0);
  EXPECT_FALSE(copy.Empty());
  TMemoryStream stream;
  // Saving and loading through a stream both throw EInvalidGraphic.
  EXPECT_THROW(copy.SaveToStream(&stream), EInvalidGraphic);
  EXPECT_THROW(copy.LoadFromStream(&stream), EInvalidGraphic);
}

}  // namespace
