// Pictures: loading by address, animated GIFs built here frame by frame,
// sizes and upright drawing at 96 and 192 dots per inch, the cache and the
// container (also from a layout), the GDI+ picture, and damaged input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "gridlib/render/GDIPicture.h"
#include "gridlib/render/GifFrames.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/VynHintInfo.h"
#include "platform/core/Layout.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

// ---- Pictures made here ----

// A 4-colour GIF (black, white, red, green) of the given screen with one
// frame per entry, each a solid rectangle of one colour index. The image
// data is LZW with a clear code before every pixel, so codes stay 3 bits.
struct GifFrameSpec {
  Word X, Y, W, H;
  Word Delay;
  Byte Color;
};
// Builds the file in memory in the GIF89a layout: header, screen size, the global table, then one
// extension block carrying the delay and one image per frame, and finally the trailer. The
// pictures in these tests are loaded from these bytes, so each frame's offset, size, delay and
// colour index are known exactly.
std::string MakeGif(Word ScreenW, Word ScreenH, const std::vector<GifFrameSpec>& Frames) {
  std::string g = "GIF89a";
  // Writes a 16-bit value low byte first, as GIF stores all its sizes.
  auto u16 = [&](Word v) {
    g.push_back(static_cast<char>(v & 0xFF));
    g.push_back(static_cast<char>(v >> 8));
  };
  u16(ScreenW);
  u16(ScreenH);
  g += std::string("\xF1\x00\x00", 3);  // global table of 4 entries
  g += std::string("\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\x00", 12);
  for (const auto& f : Frames) {
    // Each frame is preceded by an extension block whose two bytes after its header are f.Delay.
    // The pictures return these as GetFrameDelay and use them when stepping.
    g += std::string("\x21\xF9\x04\x00", 4);
    u16(f.Delay);
    g += std::string("\x00\x00", 2);
    // Image descriptor: the frame's offset and size, then a flags byte of 0, so the frame uses the
    // global table.
    g.push_back('\x2C');
    u16(f.X);
    u16(f.Y);
    u16(f.W);
    u16(f.H);
    g.push_back('\x00');
    // A minimum code size of 2 makes 4 the clear code and 5 the end code. With a clear before each
    // pixel the code table never grows, so every code fits in 3 bits.
    g.push_back('\x02');  // minimum code size
    std::vector<int> codes;
    // There are two codes per pixel, so a 10 x 10 frame gives 201 codes with the end code: 603
    // bits, or 76 bytes.
    for (int i = 0; i < f.W * f.H; ++i) {
      codes.push_back(4);
      codes.push_back(f.Color);
    }
    codes.push_back(5);
    std::string bytes;
    unsigned acc = 0;
    int bits = 0;
    // Codes are packed least significant bit first. For codes 4, 2, 4: 4 | 2<<3 = 20 in 6 bits,
    // then 4<<6 makes 276 in 9 bits. Byte 20 is written, leaving 1 in 1 bit.
    for (int c : codes) {
      acc |= static_cast<unsigned>(c) << bits;
      bits += 3;
      while (bits >= 8) {
        bytes.push_back(static_cast<char>(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    }
    // Flushes the last partial byte, with its unused high bits zero.
    if (bits) bytes.push_back(static_cast<char>(acc & 0xFF));
    // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length. The
    // zero-length block after them ends the image.
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
      const std::string chunk = bytes.substr(i, 255);
      g.push_back(static_cast<char>(chunk.size()));
      g += chunk;
    }
    g.push_back('\x00');
  }
  g.push_back('\x3B');
  return g;
}

// A 24-bit BMP, its top half one colour and its bottom half another.
std::string MakeBmp(Integer W, Integer H, TColor Top, TColor Bottom) {
  // The 24-bit format fixes what SaveToStream writes. With H/2 as the split, an odd H gives the
  // extra row to the bottom colour; with H = 10, rows 0 to 4 are Top.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(TPixelFormat::pf24bit);
  bmp->SetSize(W, H);
  bmp->Canvas()->Brush()->SetColor(Top);
  bmp->Canvas()->FillRect(Rect(0, 0, W, H / 2));
  bmp->Canvas()->Brush()->SetColor(Bottom);
  bmp->Canvas()->FillRect(Rect(0, H / 2, W, H));
  auto s = std::make_unique<TMemoryStream>();
  bmp->SaveToStream(s.get());
  return std::string(static_cast<const char*>(s->Memory()), static_cast<std::size_t>(s->Size()));
}

std::string MakePng(Integer W, Integer H, TColor Top, TColor Bottom) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(W, H);
  bmp->Canvas()->Brush()->SetColor(Top);
  bmp->Canvas()->FillRect(Rect(0, 0, W, H / 2));
  bmp->Canvas()->Brush()->SetColor(Bottom);
  bmp->Canvas()->FillRect(Rect(0, H / 2, W, H));
  // The same two-colour bitmap, assigned to a PNG image so that the saved bytes are PNG.
  auto png = std::make_unique<TPngImage>();
  png->Assign(bmp.get());
  auto s = std::make_unique<TMemoryStream>();
  png->SaveToStream(s.get());
  return std::string(static_cast<const char*>(s->Memory()), static_cast<std::size_t>(s->Size()));
}

// The stream is rewound so that a loader reads from the first byte. Callers pass .get() of the
// temporary, which lives until the end of the full expression, so it outlives the load.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& Bytes) {
  auto s = std::make_unique<TMemoryStream>();
  s->WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
  s->SetPosition(0);
  return s;
}

// Counts the events it is told of.
class Counter : public TObject {
 public:
  Integer N = 0;
  void Hit(TObject*) { ++N; }
  // The event is bound to this object, so the Counter must exist for as long as an event can fire.
  TNotifyEvent Event() { return TNotifyEvent(this, &Counter::Hit); }
};

struct Paper {
  std::unique_ptr<TBitmap> Bitmap{new TBitmap};
  // Starts white, so undrawn pixels read as clWhite. The resolution is set on the canvas handle
  // because the picture sizes itself by it when drawn.
  Paper(Integer W, Integer H, Integer Dpi = 96) {
    Bitmap->SetSize(W, H);
    C()->Brush()->SetColor(clWhite);
    C()->FillRect(Rect(0, 0, W, H));
    SetDCResolution(C()->Handle(), Dpi, Dpi);
  }
  TCanvas* C() const { return Bitmap->Canvas(); }
  TColor At(Integer X, Integer Y) const { return C()->Pixels(X, Y); }
};

// Screen 20 x 16. Frame 1 is 10 x 10 at the origin with colour index 2 and a delay of 10. Frame 2
// is 6 x 5 at (4,3) with index 3 and a delay of 20. Frame 3 is 3 x 3 at (1,2) with index 1 and a
// delay of 10.
const std::vector<GifFrameSpec> kThreeFrames = {
    {0, 0, 10, 10, 10, 2}, {4, 3, 6, 5, 20, 3}, {1, 2, 3, 3, 10, 1}};

TEST(HTMLPicture, AnimatedGifFramesCountOffsetsAndDelays) {
  auto pic = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  pic->LoadFromStream(StreamOf(MakeGif(20, 16, kThreeFrames)).get());
  EXPECT_TRUE(pic->IsGIF());
  EXPECT_EQ(pic->FrameCount(), 3);
  EXPECT_EQ(pic->MaxWidth(), 20);  // the logical screen
  EXPECT_EQ(pic->MaxHeight(), 16);
  // Frames are numbered from 1, and a number past the last frame gives -1.
  EXPECT_EQ(pic->GetFrameDelay(2), 20);
  EXPECT_EQ(pic->GetFrameDelay(4), -1);

  Counter changes;
  pic->OnFrameChange = changes.Event();
  // One SetFrame fires OnFrameChange exactly once.
  pic->SetFrame(2);
  EXPECT_EQ(changes.N, 1);
  EXPECT_EQ(pic->FrameXPos(), 4);
  EXPECT_EQ(pic->FrameYPos(), 3);
  // The loaded picture shows frame 2 once, at its offset (not twice).
  Paper p(30, 30);
  // Frame 2 covers x 4 to 9 and y 3 to 7, so (5,4) is inside it and (2,1) is not. If the offset
  // were applied twice, the frame would cover up to (13,10), which must stay clear.
  p.C()->Draw(0, 0, pic.get());
  EXPECT_EQ(p.At(5, 4), clLime);
  EXPECT_NE(p.At(2, 1), clLime);
  EXPECT_NE(p.At(9 + 4, 7 + 3), clLime);

  pic->SetFrame(1);
  // Stepping back from frame 1 wraps to the last frame, and stepping forward from the last wraps
  // to 1.
  pic->FramePrev();
  EXPECT_EQ(pic->Frame(), 3);
  pic->FrameNext();
  EXPECT_EQ(pic->Frame(), 1);
  // Outside 1..3 the first frame loads.
  pic->SetFrame(9);
  EXPECT_EQ(pic->FrameXPos(), 0);

  // One step per 100 ms tick: frame 1 lasts 10, frame 2 20 hundredths.
  auto anim = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  anim->LoadFromStream(StreamOf(MakeGif(20, 16, kThreeFrames)).get());
  std::vector<Integer> frames;
  // Each Step is one 100 ms tick starting from frame 1. A delay of 10 hundredths lasts one tick
  // and a delay of 20 lasts two.
  for (int tick = 0; tick < 7; ++tick) {
    anim->Step();
    frames.push_back(anim->Frame());
  }
  // Frame 2 (20 hundredths) stays two ticks, the others one.
  EXPECT_EQ(frames, (std::vector<Integer>{1, 2, 2, 3, 1, 2, 2}));
}

TEST(HTMLPicture, PlainPicturesHaveNoFramesAndHimetricSizes) {
  auto pic = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  pic->LoadFromStream(StreamOf(MakeBmp(20, 10, clRed, clBlue)).get());
  EXPECT_FALSE(pic->IsGIF());
  // -1 instead of 0 is how a plain picture differs from a GIF, and Step reports that nothing
  // advanced.
  EXPECT_EQ(pic->FrameCount(), -1);
  EXPECT_EQ(pic->Width(), 20);
  EXPECT_EQ(pic->Height(), 10);
  EXPECT_EQ(pic->MaxWidth(), 20);
  EXPECT_FALSE(pic->Step());
}

TEST(HTMLPicture, DrawsUprightStretchedOrAtTheCanvasResolution) {
  auto pic = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  pic->LoadFromStream(StreamOf(MakeBmp(20, 10, clRed, clBlue)).get());
  struct Case {
    Integer dpi;
    bool stretch;
    TPoint top, bottom, outside;
  };
  // At 96 dpi the 20 x 10 bitmap draws at its own size: red in rows 0 to 4, blue in rows 5 to 9,
  // white below. At 192 dpi it is 40 x 20, so (30,21) is just outside. Stretched into 60 x 40, the
  // top 20 rows are red, and x 70 lies past the width. Red above blue shows the bitmap is drawn
  // upright.
  const Case cases[] = {{96, false, {10, 2}, {10, 8}, {10, 12}},
                        {192, false, {30, 4}, {30, 16}, {30, 21}},  // twice the size
                        {96, true, {40, 5}, {40, 35}, {70, 5}}};     // into 60 x 40
  for (const Case& c : cases) {
    Paper p(80, 50, c.dpi);
    // The same picture is reused in every case, so stretch is set again each time.
    pic->SetStretch(c.stretch);
    p.C()->StretchDraw(Rect(0, 0, 60, 40), pic.get());
    EXPECT_EQ(p.At(c.top.X, c.top.Y), clRed) << c.dpi << (c.stretch ? " stretched" : "");
    EXPECT_EQ(p.At(c.bottom.X, c.bottom.Y), clBlue) << c.dpi;
    EXPECT_EQ(p.At(c.outside.X, c.outside.Y), clWhite) << c.dpi;
  }
}

TEST(HTMLPicture, AddressesByPrefixInAnyCase) {
  const std::string bmp = MakeBmp(8, 6, clRed, clBlue);
  RegisterResource(RT_RCDATA, u"LOGO", TBytes(reinterpret_cast<const Byte*>(bmp.data()), bmp.size()));
  testsupport::TempFolder dir("ferrowick-pictures");
  std::filesystem::create_directories(dir.Path() + "/pictures/small");
  dir.Write("pictures/small/logo.bmp", bmp);
  const String base = Utf8ToString(dir.Path());
  struct Case {
    String url;
    bool loaded;
  };
  const Case cases[] = {
      {u"res://logo", true},
      {u"RES://Logo", true},
      {u"res://missing", false},
      {u"file://" + base + u"/pictures/small/logo.bmp", true},
      {u"FILE://" + base + u"/PICTURES/SMALL/LOGO.BMP", true},  // markup upper-cases addresses
      {u"file://" + base + u"/pictures/small/none.bmp", false},
      {u"file://" + base + u"/pictures", false},  // a folder is no picture
      {u"http://example.com/a.gif", false},
  };
  for (const Case& c : cases) {
    auto pic = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
    // With loading not asynchronous, Empty() is final as soon as LoadFromURL returns.
    pic->SetAsynch(false);
    pic->LoadFromURL(c.url);
    EXPECT_EQ(!pic->Empty(), c.loaded) << StringToUtf8(c.url);
    // The ID keeps the address exactly as given, even when loading fails.
    EXPECT_EQ(pic->ID(), c.url);
    if (c.loaded) {
      EXPECT_EQ(pic->Width(), 8);
    }
  }
  // Removes the registration so that other tests cannot find LOGO.
  UnregisterResource(RT_RCDATA, u"LOGO");
}

TEST(HTMLPicture, SpecialFilesNeverBlockAndDamageFailsQuietlyOnlyFromFiles) {
  testsupport::TempFolder dir("ferrowick-pictures");
  const std::string fifo = dir.Path() + "/pipe.gif";
  // A named pipe with no writer; a plain blocking open of it would wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto fromFifo = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  fromFifo->LoadFromFile(Utf8ToString(fifo));  // returns at once
  EXPECT_TRUE(fromFifo->Empty());

  std::string gif = MakeGif(20, 16, kThreeFrames);
  // The second frame's image descriptor cut off: loading frame 2 reads past
  // the bytes unless every read is checked.
  const auto starts = render::GifFrameStarts(reinterpret_cast<const Byte*>(gif.data()), gif.size());
  // GifFrameStarts gives the byte offsets where the frames begin. Keeping 12 bytes past the second
  // start leaves frame 2's descriptor incomplete.
  const std::string cut = gif.substr(0, starts[1] + 12);
  dir.Write("cut.gif", cut);
  auto fromFile = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  // Set before the load, so that the load reads frame 2, the damaged one.
  fromFile->SetFrame(2);
  fromFile->LoadFromFile(Utf8ToString(dir.File("cut.gif")));
  EXPECT_TRUE(fromFile->Empty());

  // Damaged bytes from a stream raise the error below, while the same cut file loaded from disk
  // only left the picture empty. The three inputs are the cut file, a bare 7-byte header and text
  // that is no picture at all.
  for (const std::string& bad : {cut, std::string("GIF89a\x01"), std::string("not a picture at all")}) {
    auto fromStream = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
    fromStream->SetFrame(2);
    try {
      fromStream->LoadFromStream(StreamOf(bad).get());
      ADD_FAILURE() << "no error for damaged bytes";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, u"Could not load image. Invalid format");
    }
  }
  // The first frame of the cut file is whole and loads.
  auto first = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  first->LoadFromStream(StreamOf(cut).get());
  // Both frame starts are still found in the cut bytes, so the count is 2, but only frame 1 can be
  // shown.
  EXPECT_EQ(first->FrameCount(), 2);
  EXPECT_THROW(first->SetFrame(2), Exception);
  // Assigning an empty picture leaves the target empty.
  auto empty = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  auto target = std::unique_ptr<THTMLPicture>(Create<THTMLPicture>());
  target->LoadFromStream(StreamOf(MakeBmp(4, 4, clRed, clRed)).get());
  // Assigning an empty picture clears the target's contents and its size.
  target->Assign(empty.get());
  EXPECT_TRUE(target->Empty());
  EXPECT_EQ(target->Width(), 0);
}

TEST(PictureCacheAndContainer, CacheIdsAreExactContainerNamesAreNot) {
  THTMLPictureCache cache;
  THTMLPicture* a = cache.AddPicture();
  a->SetID(u"RES://A");
  EXPECT_EQ(cache.FindPicture(u"RES://A"), a);
  EXPECT_EQ(cache.FindPicture(u"res://a"), nullptr);

  std::unique_ptr<TPictureContainer> container(Create<TPictureContainer>(nullptr));
  TPictureItem* item = container->Items()->Add();
  item->SetName(u"Logo");
  // Container lookups ignore case: "LOGO" finds the item named "Logo".
  EXPECT_EQ(container->FindPicture(u"LOGO"), item->Picture());
  EXPECT_EQ(container->FindPicture(u"Other"), nullptr);
  EXPECT_EQ(container->Version(), u"1.0.0.0");
  // The version is fixed, and setting it changes nothing.
  container->SetVersion(u"9.9");
  EXPECT_EQ(container->Version(), u"1.0.0.0");
  EXPECT_EQ(container->Items()->Owner(), container.get());

  // Items are copied on assignment, pictures included.
  item->Picture()->LoadFromStream(StreamOf(MakeBmp(6, 4, clRed, clRed)).get());
  item->SetTag(7);
  std::unique_ptr<TPictureContainer> copy(Create<TPictureContainer>(nullptr));
  // SetItems copies each item, its tag and its picture into new objects, so the copy shares no
  // picture with the source.
  copy->SetItems(container->Items());
  ASSERT_EQ(copy->Items()->Count(), 1);
  EXPECT_EQ(copy->Items()->Items(0)->Tag(), 7);
  EXPECT_NE(copy->Items()->Items(0)->Picture(), item->Picture());
  EXPECT_EQ(copy->Items()->Items(0)->Picture()->Width(), 6);
}

// Two upper-case hex digits per byte, high nibble first: byte 0x3B gives "3B". The layout text
// takes Picture.Data in this form inside braces.
String Hex(const std::string& Bytes) {
  static const char* digits = "0123456789ABCDEF";
  String s;
  for (unsigned char b : Bytes) {
    s += static_cast<Char>(digits[b >> 4]);
    s += static_cast<Char>(digits[b & 15]);
  }
  return s;
}

TEST(PictureCacheAndContainer, AContainerAndAHintPictureReadFromALayout) {
  const std::string gif = MakeGif(20, 16, kThreeFrames);
  const std::string png = MakePng(12, 8, clRed, clBlue);
  std::unique_ptr<TDataModule> root(Create<TDataModule>(nullptr));
  const String text = u"object Pictures: TDataModule\n"
                      u"  object PictureContainer1: TPictureContainer\n"
                      u"    Items = <\n"
                      u"      item\n"
                      u"        Name = 'Spinner'\n"
                      u"        Tag = 2\n"
                      u"        Picture.Data = {" + Hex(gif) + u"}\n"
                      u"      end>\n"
                      u"  end\n"
                      u"end\n";
  // Reading the layout creates PictureContainer1 under root, along with its item and the GIF bytes
  // decoded from hex.
  ReadLayout(root.get(), StringToUtf8(text), u"Pictures.layout");
  auto* container = DynCast<TPictureContainer>(root->FindComponent(u"PictureContainer1"));
  ASSERT_NE(container, nullptr);
  // Found in any case, as "Spinner" is stored. The width is the GIF's 20-pixel screen.
  THTMLPicture* pic = container->FindPicture(u"SPINNER");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->FrameCount(), 3);
  EXPECT_EQ(pic->Width(), 20);

  // A GDI+ picture knows its size as soon as its data is read.
  auto gdip = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  gdip->LoadFromStream(StreamOf(png).get());
  EXPECT_EQ(gdip->Width(), 12);
  EXPECT_EQ(gdip->Height(), 8);
}

TEST(GDIPPicture, BitmapsDrawTransparentOtherFormatsStretched) {
  // A bitmap whose bottom-left colour (blue, its bottom half) is transparent.
  auto bmp = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  bmp->LoadFromStream(StreamOf(MakeBmp(10, 10, clRed, clBlue)).get());
  Paper p(40, 40);
  // The bitmap's bottom-left colour, blue, is transparent, so its rows show the white paper. A
  // bitmap is drawn at its own 10 x 10 size, so (15,2) lies outside it.
  p.C()->StretchDraw(Rect(0, 0, 30, 30), bmp.get());
  EXPECT_EQ(p.At(5, 2), clRed);
  EXPECT_EQ(p.At(5, 8), clWhite);   // transparent
  EXPECT_EQ(p.At(15, 2), clWhite);  // at its own size

  auto png = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  png->LoadFromStream(StreamOf(MakePng(10, 10, clRed, clBlue)).get());
  Paper q(40, 40);
  // PNG is stretched into the full 30 x 30: the top 15 rows are red and the bottom 15 blue, and x
  // 35 lies past the drawing.
  q.C()->StretchDraw(Rect(0, 0, 30, 30), png.get());
  EXPECT_EQ(q.At(15, 3), clRed);  // stretched into 30 x 30, upright
  EXPECT_EQ(q.At(15, 27), clBlue);
  EXPECT_EQ(q.At(35, 15), clWhite);
}

TEST(GDIPPicture, AssignmentsLoadsAndTheHintInformation) {
  auto src = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  Counter cleared, changed;
  src->OnClear = cleared.Event();
  src->OnChange = changed.Event();
  // A load fires OnChange once and does not fire OnClear.
  src->LoadFromStream(StreamOf(MakePng(7, 5, clRed, clRed)).get());
  EXPECT_EQ(changed.N, 1);
  EXPECT_EQ(cleared.N, 0);

  TVynHintInfo a, b;
  a.SetTitle(u"標題");
  a.Notes()->Add(u"一");
  a.SetShowHelp(true);
  a.SetPicture(src.get());
  // Assign copies the title, the flag, the notes into a separate list and the picture into a
  // separate object.
  b.Assign(&a);
  EXPECT_EQ(b.Title(), u"標題");
  EXPECT_EQ(b.Notes()->Text(), a.Notes()->Text());
  EXPECT_NE(b.Notes(), a.Notes());
  EXPECT_TRUE(b.ShowHelp());
  EXPECT_EQ(b.Picture()->Width(), 7);
  EXPECT_NE(b.Picture(), src.get());

  // A framework bitmap is saved in its own format.
  auto fromBitmap = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  auto framework = std::make_unique<TBitmap>();
  framework->SetSize(9, 3);
  // A framework bitmap is taken over with its size of 9 x 3.
  fromBitmap->Assign(framework.get());
  EXPECT_EQ(fromBitmap->Width(), 9);

  // Assigning nullptr empties the picture and fires OnClear once.
  src->Assign(nullptr);
  EXPECT_TRUE(src->Empty());
  EXPECT_EQ(cleared.N, 1);

  testsupport::TempFolder dir("ferrowick-pictures");
  dir.Write("bad.png", "\x89PNG broken");
  auto bad = std::unique_ptr<TGDIPPicture>(Create<TGDIPPicture>());
  // A file that does not exist and an http address both leave the picture empty without raising.
  bad->LoadFromURL(u"FILE://" + Utf8ToString(dir.File("missing.png")));
  EXPECT_TRUE(bad->Empty());
  bad->LoadFromURL(u"http://example.com/x.png");
  EXPECT_TRUE(bad->Empty());
}

}  // namespace
