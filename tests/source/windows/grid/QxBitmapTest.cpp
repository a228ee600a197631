// The library's 24-bit bitmap: its row layout, loading and saving, drawing
// one to one, stretched, smooth, tiled and transparent, the mask and
// Colorize, sleeping, and the change notifications.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/codecs/Codecs.h"
#include "source/windows/foundation/qxchangelink.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/qxbitmap.h"

namespace {

// Deleter for Owned: releases the object through its own Free and skips a null pointer, so an
// empty Owned is harmless.
struct FreeObject {
  void operator()(TObject* o) const {
    if (o) o->Free();
  }
};
template <class T>
using Owned = std::unique_ptr<T, FreeObject>;
template <class T>
Owned<T> Make() {
  // Builds the object with the library's Create and hands it straight to Owned, so every exit from
  // a test frees it.
  return Owned<T>(Create<T>());
}

// A W x H picture whose pixel (x, y) is r = 10x + y, g = 100 + y, b = 200 - x.
Owned<TqxBitmap> Pattern(Integer w, Integer h) {
  // LoadBlank sizes the picture before the loops write Pixels; TqxColor takes blue, green, red in
  // that order, so (3, 1) gets r = 31, g = 101, b = 197.
  auto b = Make<TqxBitmap>();
  b->LoadBlank(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      b->Pixels[y][x] = TqxColor{static_cast<Byte>(200 - x), static_cast<Byte>(100 + y), static_cast<Byte>(10 * x + y)};
  return b;
}

std::vector<COLORREF> Row(TqxBitmap* b, Integer y) {
  std::vector<COLORREF> v;
  // Each pixel goes through qxColorToColor, so rows compare as whole COLORREF values and a
  // mismatch in any channel shows.
  for (Integer x = 0; x < b->Width(); ++x) v.push_back(static_cast<COLORREF>(qxColorToColor(b->Pixels[y][x])));
  return v;
}

bool SamePixels(TqxBitmap* a, TqxBitmap* b) {
  // Checks the sizes first, so the row loop never reads past a smaller picture.
  if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
  for (Integer y = 0; y < a->Height(); ++y)
    if (Row(a, y) != Row(b, y)) return false;
  return true;
}

// A framework bitmap canvas filled with one colour.
Owned<TBitmap> Surface(Integer w, Integer h, TColor color) {
  auto s = Make<TBitmap>();
  // 24-bit format makes canvas reads return the exact colours drawn, with nothing lost to a
  // palette.
  s->SetPixelFormat(TPixelFormat::pf24bit);
  s->SetSize(w, h);
  s->Canvas()->Brush()->SetColor(color);
  s->Canvas()->FillRect(TRect{0, 0, w, h});
  return s;
}

// ColorToRGB turns the canvas colour into a plain RGB value for comparison with qxColorToColor
// results.
COLORREF At(TBitmap* b, Integer x, Integer y) { return ColorToRGB(b->Canvas()->Pixels(x, y)); }

class Notes : public TObject {
 public:
  std::vector<std::string> Seen;
  // Records the sender's class name, or "nil" for a null sender, so tests can check both who was
  // notified and in what order.
  void First(TObject* s) { Seen.push_back(std::string("first ") + (s ? StringToUtf8(s->ClassName()) : "nil")); }
  void Second(TObject* s) { Seen.push_back(std::string("second ") + (s ? StringToUtf8(s->ClassName()) : "nil")); }
  void Graphic(TObject*) { Seen.push_back("graphic"); }
};

}  // namespace

TEST(QxBitmap, RowsArePaddedToFourBytes) {
  struct Case {
    Integer Width, RowInc, Gap;
  } cases[] = {{1, 4, 1}, {2, 8, 2}, {3, 12, 3}, {4, 12, 0}, {5, 16, 1}, {333, 1000, 1}};
  for (const Case& c : cases) {
    auto b = Make<TqxBitmap>();
    b->LoadBlank(c.Width, 3);
    EXPECT_EQ(b->RowInc(), c.RowInc) << c.Width;
    EXPECT_EQ(b->Gap(), c.Gap) << c.Width;
    EXPECT_EQ(b->Size(), c.RowInc * 3) << c.Width;
    // Row 2 starts exactly two row strides after Bits, so the rows sit one after another in a
    // single block.
    EXPECT_EQ(reinterpret_cast<Byte*>(b->Pixels[2]) - static_cast<Byte*>(b->Bits()), 2 * c.RowInc) << c.Width;
    EXPECT_EQ(b->Pixels[2][c.Width - 1].r, 255);  // a blank picture is white
  }
  // Row 0 is the top row: what Pixels[0] holds is drawn at the top.
  auto b = Pattern(2, 2);
  auto s = Surface(2, 2, clBlack);
  s->Canvas()->Draw(0, 0, b.get());
  // The pixel drawn at (1, 0) matches Pixels[0][1], so the data is stored top-down and drawn
  // without flipping.
  EXPECT_EQ(At(s.get(), 1, 0), static_cast<COLORREF>(qxColorToColor(b->Pixels[0][1])));
}

TEST(QxBitmap, SizesOfZeroGiveAnEmptyBitmapAndNewSizesAreWhite) {
  auto b = Pattern(4, 3);
  // A zero width with a nonzero height still counts as empty and frees Pixels.
  b->LoadBlank(0, 10);
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(b->Width(), 0);
  EXPECT_EQ(b->Pixels, nullptr);
  b = Pattern(4, 3);
  b->SetHeight(3);  // the same size changes nothing
  // The pattern's g at y = 1 is 100 + 1 = 101, so the pixels survived.
  EXPECT_EQ(b->Pixels[1][1].g, 101);
  b->SetHeight(5);
  EXPECT_EQ(b->Width(), 4);
  EXPECT_EQ(b->Height(), 5);
  // Row 1 held the pattern before SetHeight(5); it now reads all white, so a real size change
  // discards the old pixels rather than keeping them.
  EXPECT_EQ(Row(b.get(), 1), std::vector<COLORREF>(4, 0xFFFFFF));
  b->Clear();
  EXPECT_TRUE(b->Empty());
}

TEST(QxBitmap, ASizeOverTheCapIsRefusedAndLeavesItEmpty) {
  auto b = Pattern(4, 3);
  // 40000 pixels a row is over the size cap; the load throws, and the earlier 4 x 3 picture is
  // discarded instead of kept.
  EXPECT_THROW(b->LoadBlank(40000, 10), EOutOfResources);
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(b->Size(), 0);
  EXPECT_NO_THROW(b->SetWidth(20000));  // 20000 x 0 stays empty without trying
  EXPECT_TRUE(b->Empty());
}

TEST(QxBitmap, BmpAndMemoryRoundTripsKeepThePixels) {
  auto b = Pattern(5, 3);
  TMemoryStream bmp;
  b->SaveToStream(&bmp);
  bmp.SetPosition(0);
  auto back = Make<TqxBitmap>();
  back->LoadFromStream(&bmp);
  EXPECT_TRUE(SamePixels(b.get(), back.get()));
  EXPECT_EQ(back->PixelFormat(), TPixelFormat::pf24bit);

  auto fromMemory = Make<TqxBitmap>();
  // The raw Bits block, with its padding, and the size are enough to rebuild the same picture.
  fromMemory->LoadFromMemory(b->Bits(), b->Size(), TSize{5, 3});
  EXPECT_TRUE(SamePixels(b.get(), fromMemory.get()));

  // Sleep empties the pixels but keeps enough to bring them back; Wake restores the same picture.
  b->Sleep();
  EXPECT_TRUE(b->Sleeping());
  EXPECT_TRUE(b->Empty());
  b->Wake();
  EXPECT_FALSE(b->Sleeping());
  EXPECT_TRUE(SamePixels(b.get(), fromMemory.get()));
}

TEST(QxBitmap, AShortMemoryBufferIsRefusedAndLeavesItEmpty) {
  auto b = Pattern(5, 3);
  // Size is 16 bytes a row times 3 rows, which is 48.
  std::vector<Byte> bytes(static_cast<std::size_t>(b->Size()));
  std::memcpy(bytes.data(), b->Bits(), bytes.size());
  auto target = Pattern(2, 2);
  // 5 pixels need 16 bytes a row: 47 bytes are one short of three rows.
  EXPECT_THROW(target->LoadFromMemory(bytes.data(), 47, TSize{5, 3}), EInvalidGraphic);
  EXPECT_TRUE(target->Empty());
  // A null buffer is refused even when the length claims there is data.
  EXPECT_THROW(target->LoadFromMemory(nullptr, 100, TSize{1, 1}), EInvalidGraphic);
  target->LoadFromMemory(bytes.data(), 48, TSize{5, 3});
  EXPECT_TRUE(SamePixels(target.get(), b.get()));
}

TEST(QxBitmap, DamagedBmpDataLeavesThePictureAsItWas) {
  auto b = Pattern(4, 2);
  TMemoryStream good;
  b->SaveToStream(&good);
  // Cuts the file inside the header at 10 bytes, after it at 40, and five bytes short of its full
  // length.
  for (std::size_t keep : {std::size_t{10}, std::size_t{40}, static_cast<std::size_t>(good.Size() - 5)}) {
    TMemoryStream bad;
    bad.WriteBuffer(good.Memory(), static_cast<Integer>(keep));
    // Only cuts of more than 20 bytes still contain offset 14, so that byte is only patched in
    // those.
    if (keep > 20) static_cast<Byte*>(bad.Memory())[14] = 0x7F;  // a header size nothing reads
    bad.SetPosition(0);
    EXPECT_THROW(b->LoadFromStream(&bad), EInvalidGraphic) << keep;
    // ASSERT stops the test before Pixels is read, in case a failed load has emptied the picture.
    ASSERT_EQ(b->Width(), 4);
    // The pattern's r at (3, 1) is 10 * 3 + 1 = 31, so the old pixels are still there.
    EXPECT_EQ(b->Pixels[1][3].r, 31);
  }
}

TEST(QxBitmap, LoadingAFrameworkBitmapRecordsItsFormatAndColourTable) {
  auto source = Surface(3, 2, clRed);
  source->SetPixelFormat(TPixelFormat::pf8bit);
  auto b = Make<TqxBitmap>();
  b->Assign(source.get());
  EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf8bit);
  // An 8-bit source sets Patch element 0 and leaves element 1 clear; the deeper source below gives
  // the reverse.
  EXPECT_TRUE(b->Patch.GetElement(0).AsBoolean());
  EXPECT_FALSE(b->Patch.GetElement(1).AsBoolean());
  EXPECT_EQ(qxColorToColor(b->Pixels[1][2]), clRed);
  // More colour bits than an 8-bit display.
  auto deep = Surface(2, 2, clBlue);
  {
    // The guard lives only inside this block, so later drawing is not affected.
    TDisplayDepthGuard depth(8);
    b->Assign(deep.get());
  }
  EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_FALSE(b->Patch.GetElement(0).AsBoolean());
  EXPECT_TRUE(b->Patch.GetElement(1).AsBoolean());
  // An empty framework bitmap empties it.
  auto empty = Make<TBitmap>();
  b->Assign(empty.get());
  EXPECT_TRUE(b->Empty());
}

TEST(QxBitmap, AssignCopiesBetweenLibraryAndFrameworkBitmapsAndRefusesOthers) {
  auto b = Pattern(3, 3);
  // Transparency, its colour and smooth stretching must all carry over to the copy, not just the
  // pixels.
  b->SetTransparent(true);
  b->SetTransparentColor(clLime);
  b->SetSmoothStretching(true);
  auto copy = Make<TqxBitmap>();
  copy->Assign(b.get());
  EXPECT_TRUE(SamePixels(copy.get(), b.get()));
  EXPECT_TRUE(copy->Transparent());
  EXPECT_EQ(copy->TransparentColor(), clLime);
  EXPECT_TRUE(copy->SmoothStretching());

  auto framework = Make<TBitmap>();
  framework->Assign(b.get());
  EXPECT_EQ(framework->Width(), 3);
  // Pixel (2, 1) of the framework bitmap matches Pixels[1][2], and the transparent flag is carried
  // over too.
  EXPECT_EQ(At(framework.get(), 2, 1), static_cast<COLORREF>(qxColorToColor(b->Pixels[1][2])));
  EXPECT_TRUE(framework->Transparent());

  auto emptied = Make<TqxBitmap>();
  copy->Assign(emptied.get());
  EXPECT_TRUE(copy->Empty());
  // A null source empties the picture just as an empty one does.
  copy->Assign(nullptr);
  EXPECT_TRUE(copy->Empty());

  auto font = Make<TFont>();
  try {
    font->Assign(b.get());
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // Sources that are neither bitmap kind are refused with a conversion error that names both
    // classes.
    EXPECT_EQ(e.Message, u"Cannot assign a TqxBitmap to a TFont");
  }
}

TEST(QxBitmap, TransparentDrawingShowsTheDestinationThroughTheKeyColour) {
  auto b = Make<TqxBitmap>();
  b->LoadBlank(4, 2);
  b->Fill(clBlue);
  b->Pixels[0][0] = qxColor(clRed);
  b->Pixels[1][3] = qxColor(clRed);
  b->SetTransparent(true);
  auto s = Surface(6, 4, clLime);
  // Source (0, 0) lands at (1, 1) and source (3, 1) lands at (4, 2); both are red, so lime shows
  // through, while source (1, 0) is blue and shows at (2, 1).
  s->Canvas()->Draw(1, 1, b.get());  // the top-left pixel's red is the key
  EXPECT_EQ(At(s.get(), 1, 1), ColorToRGB(clLime));
  EXPECT_EQ(At(s.get(), 4, 2), ColorToRGB(clLime));
  EXPECT_EQ(At(s.get(), 2, 1), ColorToRGB(clBlue));
  EXPECT_EQ(At(s.get(), 0, 0), ColorToRGB(clLime));

  b->SetTransparentColor(clBlue);  // a set colour wins; the mask is rebuilt on a new picture
  b->LoadBlank(4, 2);
  b->Fill(clBlue);
  b->Pixels[0][0] = qxColor(clRed);
  s = Surface(6, 4, clLime);
  s->Canvas()->Draw(1, 1, b.get());
  EXPECT_EQ(At(s.get(), 1, 1), ColorToRGB(clRed));
  EXPECT_EQ(At(s.get(), 2, 1), ColorToRGB(clLime));

  // The mask the draw above used stays available, and MaskBitmap returns the same object without
  // building it again.
  TBitmap* mask = b->GetMaskBitmap();
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->Monochrome());
  EXPECT_EQ(At(mask, 1, 0), 0u);         // key pixels black
  EXPECT_EQ(At(mask, 0, 0), 0xFFFFFFu);  // the others white
  EXPECT_EQ(b->MaskBitmap(), mask);
}

TEST(QxBitmap, StretchedTransparentDrawingUsesTheStretchedTopLeftPixel) {
  auto b = Make<TqxBitmap>();
  b->LoadBlank(2, 2);
  b->Fill(clBlue);
  b->Pixels[0][0] = qxColor(clRed);
  b->SetTransparent(true);
  // The key still comes from the top-left pixel of the stretched copy (red), so red areas let lime
  // through and blue is drawn.
  b->SetTransparentColor(clBlue);  // not used by the stretched copy
  auto s = Surface(8, 8, clLime);
  s->Canvas()->StretchDraw(TRect{0, 0, 4, 4}, b.get());
  EXPECT_EQ(At(s.get(), 0, 0), ColorToRGB(clLime));
  EXPECT_EQ(At(s.get(), 3, 3), ColorToRGB(clBlue));
  // (5, 5) lies outside the 4 x 4 target rectangle, so it stays untouched.
  EXPECT_EQ(At(s.get(), 5, 5), ColorToRGB(clLime));
}

TEST(QxBitmap, SmoothStretchingMatchesHandComputedBilinearPixels) {
  struct Case {
    std::vector<std::vector<Byte>> Source;  // red channel, rows
    Integer W, H;
    std::vector<std::vector<Byte>> Expected;
  } cases[] = {
      {{{0, 100}, {200, 40}}, 3, 3, {{0, 33, 66}, {66, 71, 75}, {133, 108, 84}}},
      {{{10, 200, 30}}, 5, 2, {{10, 85, 161, 166, 98}, {10, 85, 161, 166, 98}}},
      {{{10}, {200}, {30}}, 2, 5, {{10, 10}, {85, 85}, {161, 161}, {166, 166}, {98, 98}}},
      {{{77}}, 3, 2, {{77, 77, 77}, {77, 77, 77}}},
  };
  for (const Case& c : cases) {
    auto b = Make<TqxBitmap>();
    const Integer sh = static_cast<Integer>(c.Source.size()), sw = static_cast<Integer>(c.Source[0].size());
    b->LoadBlank(sw, sh);
    for (Integer y = 0; y < sh; ++y)
      for (Integer x = 0; x < sw; ++x) b->Pixels[y][x] = TqxColor{0, 0, c.Source[y][x]};
    b->SetSmoothStretching(true);
    auto s = Surface(c.W + 2, c.H + 2, clWhite);
    s->Canvas()->StretchDraw(TRect{1, 1, 1 + c.W, 1 + c.H}, b.get());
    for (Integer y = 0; y < c.H; ++y)
      for (Integer x = 0; x < c.W; ++x)
        EXPECT_EQ(At(s.get(), 1 + x, 1 + y), static_cast<COLORREF>(c.Expected[y][x])) << sw << "x" << sh << " at " << x
                                                                                        << "," << y;
    // The corners outside the target rectangle stay white, so smooth drawing writes only inside
    // its rectangle.
    EXPECT_EQ(At(s.get(), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(s.get(), c.W + 1, c.H + 1), 0xFFFFFFu);
  }
  // Nothing for an empty target rectangle.
  auto b = Pattern(2, 2);
  auto s = Surface(3, 3, clWhite);
  // Left and right are both 1, so the rectangle has no width and nothing is drawn.
  b->SmoothStretchDraw(s->Canvas(), TRect{1, 1, 1, 3});
  EXPECT_EQ(At(s.get(), 1, 1), 0xFFFFFFu);
}

TEST(QxBitmap, PlainStretchAndTilesCoverTheirRectangles) {
  auto b = Pattern(2, 2);
  auto s = Surface(8, 5, clWhite);
  b->StretchDraw(s->Canvas(), TRect{0, 0, 4, 4});
  EXPECT_EQ(At(s.get(), 3, 3), static_cast<COLORREF>(qxColorToColor(b->Pixels[1][1])));
  // The canvas is left in colour-on-colour stretch mode after a plain stretch.
  EXPECT_EQ(GetStretchBltMode(s->Canvas()->Handle()), COLORONCOLOR);

  s = Surface(5, 5, clWhite);
  b->TileDraw(s->Canvas(), TRect{0, 0, 5, 5});
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 5; ++x)
      EXPECT_EQ(At(s.get(), x, y), static_cast<COLORREF>(qxColorToColor(b->Pixels[y % 2][x % 2]))) << x << "," << y;
  auto empty = Make<TqxBitmap>();
  // Tiling an empty picture must simply return without throwing.
  empty->TileDraw(s->Canvas(), TRect{0, 0, 5, 5});
}

TEST(QxBitmap, ColorizeIsNeutralAt256AndShiftsTowardTheColour) {
  auto b = Pattern(4, 2);
  auto original = Make<TqxBitmap>();
  original->Assign(b.get());
  // 256 is the neutral level for each channel, so the picture stays unchanged.
  b->Colorize(256, 256, 256);
  EXPECT_TRUE(SamePixels(b.get(), original.get()));
  // The expected values add half of (level - 256), clamped to 0..255: 510 adds 127 to red, 256
  // leaves green, and 0 takes 128 from blue.
  b->Colorize(510, 256, 0);
  for (Integer x = 0; x < 4; ++x) {
    const TqxColor before = original->Pixels[1][x], after = b->Pixels[1][x];
    EXPECT_EQ(after.r, std::min(255, before.r + 127)) << x;
    EXPECT_EQ(after.g, before.g) << x;
    EXPECT_EQ(after.b, std::max(0, before.b - 128)) << x;
  }
  // Pixels of a set transparent colour are left alone.
  b = Pattern(2, 1);
  b->Pixels[0][0] = qxColor(clFuchsia);
  b->SetTransparentColor(clFuchsia);
  b->Colorize(0, 0, 0);
  EXPECT_EQ(qxColorToColor(b->Pixels[0][0]), clFuchsia);
  // g was 100 + 0 = 100; 100 - 128 clamps to 0, while the fuchsia pixel keeps its colour.
  EXPECT_EQ(b->Pixels[0][1].g, 0);
}

TEST(QxBitmap, ChangeLinksHearEveryLoadInOrderUnlessIgnored) {
  Notes notes;
  TqxChangeLink first, second;
  first.OnChange = TNotifyEvent(&notes, &Notes::First);
  second.OnChange = TNotifyEvent(&notes, &Notes::Second);
  auto b = Make<TqxBitmap>();
  b->OnChange = TNotifyEvent(&notes, &Notes::Graphic);
  b->RegisterChanges(&first);
  b->RegisterChanges(&second);
  b->LoadBlank(2, 2);
  // The picture's own OnChange runs first, then the links in the order they were registered.
  EXPECT_EQ(notes.Seen, (std::vector<std::string>{"graphic", "first TqxBitmap", "second TqxBitmap"}));
  EXPECT_EQ(first.Sender, b.get());
  notes.Seen.clear();
  // Colorize changes pixels without any notification; notes were cleared above, so nothing is
  // recorded.
  b->Colorize(0, 0, 0);  // effects do not notify
  b->SetIgnoreChange(true);
  b->LoadBlank(3, 3);
  EXPECT_TRUE(notes.Seen.empty());
  b->SetIgnoreChange(false);
  b->UnRegisterChanges(&first);
  auto other = Pattern(2, 2);
  b->Assign(other.get());
  // After UnRegisterChanges only the second link hears the Assign.
  EXPECT_EQ(notes.Seen, (std::vector<std::string>{"graphic", "second TqxBitmap"}));
}

TEST(QxBitmap, ResizeStretchesTheOldPictureAndCopyPixelsSharesRows) {
  auto b = Pattern(2, 2);
  const COLORREF corner = static_cast<COLORREF>(qxColorToColor(b->Pixels[1][1]));
  b->Resize(4, 4);
  EXPECT_EQ(b->Width(), 4);
  // The 2 x 2 picture doubled to 4 x 4, so the old bottom-right pixel now fills (3, 3).
  EXPECT_EQ(static_cast<COLORREF>(qxColorToColor(b->Pixels[3][3])), corner);
  const std::vector<PqxLine> rows = b->CopyPixels();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], b->Pixels[2]);
  b->Fill(clNavy);
  // CopyPixels returns pointers into the picture's own rows, so the Fill shows through rows[0]
  // with no new copy.
  EXPECT_EQ(qxColorToColor(rows[0][0]), clNavy);
}

TEST(QxBitmap, JpegAndOtherGraphicsLoadByDrawing) {
  auto jpeg = Make<TJPEGImage>();
  jpeg->LoadFromFile(Utf8ToString(FERROWICK_SOURCE_DIR "/tests/fuzz/codecs/corpus/jpeg/baseline.jpg"));
  auto b = Make<TqxBitmap>();
  b->LoadFromJPEG(jpeg.get());
  EXPECT_EQ(b->Width(), jpeg->Width());
  EXPECT_EQ(b->Height(), jpeg->Height());
  auto viaAssign = Make<TqxBitmap>();
  viaAssign->Assign(jpeg.get());
  // Assign from a JPEG reaches the same pixels as LoadFromJPEG.
  EXPECT_TRUE(SamePixels(b.get(), viaAssign.get()));
}

TEST(QxBitmap, PalettesAreUsedOnlyOnPaletteDisplays) {
  auto source = Surface(2, 2, clTeal);
  source->SetPixelFormat(TPixelFormat::pf8bit);
  auto b = Make<TqxBitmap>();
  b->Assign(source.get());
  for (int depth : {32, 8}) {
    TDisplayDepthGuard guard(depth);
    for (bool respect : {true, false}) {
      b->SetRespectPalette(respect);
      // The two settings are flipped together so that both combinations are drawn at each depth.
      b->SetUseHalftonePalette(!respect);
      auto s = Surface(4, 4, clWhite);
      s->Canvas()->Draw(1, 1, b.get());
      b->TileDraw(s->Canvas(), TRect{0, 0, 4, 1});
      // Teal must come through whatever the depth and palette settings; the TileDraw covers only
      // row 0, so it leaves (2, 2) alone.
      EXPECT_EQ(At(s.get(), 2, 2), ColorToRGB(clTeal)) << depth;
    }
  }
}

TEST(QxBitmap, ThePictureFindsTheClassByName) {
  RegisterQxGridClasses();
  // A second registration must not throw or break the lookup below.
  RegisterQxGridClasses();
  EXPECT_EQ(TPicture::FindGraphicClass(u"TqxBitmap"), TqxBitmap::StaticClass());
  auto picture = Make<TPicture>();
  auto b = Pattern(3, 2);
  picture->SetGraphic(b.get());
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Graphic()->ClassName(), u"TqxBitmap");
  EXPECT_TRUE(SamePixels(static_cast<TqxBitmap*>(picture->Graphic()), b.get()));
  // Clipboard formats are not offered.
  Word format = 7;
  THandle data = 9;
  HPALETTE palette = nullptr;
  b->SaveToClipboardFormat(format, data, palette);
  // Both clipboard calls leave format and the picture alone; the starting values only need to be
  // recognisable afterwards.
  b->LoadFromClipboardFormat(format, data, palette);
  EXPECT_EQ(format, 7);
  EXPECT_EQ(b->Width(), 3);
}
