// Pictures and objects: what their groups say (kinds, sizes, scales,
// classes), their data in hex or \binN with the bounds on bad input,
// decoding to the platform's pictures, and their bytes written back as
// read.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

// Each call reads into a fresh document.
TDocument Read(std::string_view Rtf) {
  TDocument d;
  ReadRtf(d, Rtf);
  return d;
}

// Two lowercase digits per byte, high nibble first; the unsigned char cast keeps bytes from 0x80
// up indexing inside the table, so 0xff gives ff.
std::string Hex(std::string_view Bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : Bytes) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// A 3 x 2 picture with a red top-left pixel, saved by a graphic class.
std::string Saved(TGraphic& G) {
  // The class writes its own file format to memory; Size bytes from Memory() become the string,
  // zero bytes included.
  TMemoryStream s;
  G.SaveToStream(&s);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
TBitmap* RedCornerBitmap() {
  // Built on the first call and shared by every later one, so each graphic class saves the same
  // 24-bit 3 x 2 pixels.
  static TBitmap* b = [] {
    auto* bmp = new TBitmap();
    bmp->SetPixelFormat(TPixelFormat::pf24bit);
    bmp->SetSize(3, 2);
    bmp->Canvas()->SetPixels(0, 0, clRed);
    return bmp;
  }();
  return b;
}

// The first anchor of the first paragraph that has any; with none, a non-fatal failure is recorded
// and a static default anchor returned so the caller's checks still run.
const TAnchor& OnlyAnchor(const TDocument& D) {
  static const TAnchor none;
  for (Integer p = 0; p < D.ParagraphCount(); ++p)
    if (!D.Paragraph(p).Anchors.empty()) return D.Paragraph(p).Anchors[0];
  ADD_FAILURE() << "no anchor";
  return none;
}

TEST(RtfObjects, PictureGroupsTellTheirKindSizeAndData) {
  struct Case {
    const char* name;
    std::string group;
    TPictureKind kind;
    std::string data;
    Integer width, height;  // Extent, twips
  };
  // Goals give twips, scaled by percent: 300 x 200 / 100 = 600, 150 x 50 / 100 = 75. Without
  // goals, pixels count 15 twips at 96 dpi (4 x 2 gives 60 x 30), and a metafile's hundredths of a
  // millimetre turn 2540 into 1440. A goal of 99999999 stops at kMaxObjectTwips, a zero scale acts
  // as 1%, and a scale of 99999 stops at kMaxScale.
  const Case cases[] = {
      {"PNG with a goal size", R"({\pict\pngblip\picw2\pich2\picwgoal300\pichgoal150 0102 0a0B})", TPictureKind::Png,
       "\x01\x02\x0a\x0b", 300, 150},
      {"scaled", R"({\pict\jpegblip\picwgoal300\pichgoal150\picscalex200\picscaley50 ff})", TPictureKind::Jpeg, "\xff",
       600, 75},
      {"pixels at 96 dpi without a goal", R"({\pict\dibitmap0\picw4\pich2 00})", TPictureKind::Dib, std::string(1, '\0'),
       60, 30},
      {"a metafile's hundredths of a millimetre", R"({\pict\wmetafile8\picw2540\pich1270 00})",
       TPictureKind::Metafile, std::string(1, '\0'), 1440, 720},
      {"an enhanced metafile", R"({\pict\emfblip\picwgoal10\pichgoal10 01})", TPictureKind::EnhMetafile, "\x01", 10, 10},
      {"a device bitmap", R"({\pict\wbitmap0\picw8\pich1\wbmbitspixel1\wbmwidthbytes2 ff00})", TPictureKind::Bitmap,
       std::string("\xff\x00", 2), 120, 15},
      {"\\bin data", std::string("{\\pict\\pngblip\\picwgoal20\\pichgoal20\\bin3 {}\\}"), TPictureKind::Png, "{}\\", 20,
       20},
      {"\\bin past the end is cut", std::string("{\\pict\\pngblip\\bin99 ab}"), TPictureKind::Png, "", 0, 0},
      {"an odd hex digit is dropped", R"({\pict\pngblip\picwgoal20\pichgoal20 0102f})", TPictureKind::Png, "\x01\x02",
       20, 20},
      {"nested groups are not data", R"({\pict{\*\picprop{\sp{\sn a}{\sv 99}}}\pngblip\picwgoal20\pichgoal20 {\*\blipuid 1234}05})",
       TPictureKind::Png, "\x05", 20, 20},
      {"sizes and scales clamped", R"({\pict\pngblip\picwgoal99999999\pichgoal720\picscalex0\picscaley99999 00})",
       TPictureKind::Png, std::string(1, '\0'), kMaxObjectTwips / 100, 720 * kMaxScale / 100},
      {"a missing side takes the picture's own size", R"({\pict\pngblip\picwgoal720\pichgoal-5 00})",
       TPictureKind::Png, std::string(1, '\0'), 1440, 1440},
      {"an unknown kind", R"({\pict\macpict\picwgoal40\pichgoal40 00})", TPictureKind::None, std::string(1, '\0'), 40, 40},
  };
  for (const Case& c : cases) {
    const std::string rtf = "{\\rtf1 a" + c.group + "b}";
    const TDocument d = Read(rtf);
    // Matched by name, as the one case with no anchor to inspect.
    if (std::string_view(c.name).starts_with("\\bin past")) {
      // The group never closes within the input: it is left out.
      EXPECT_EQ(d.Paragraph(0).Anchors.size(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(d.PlainText(), u"ab") << c.name;
    const TAnchor& a = OnlyAnchor(d);
    // The whole group from brace to brace, nested picprop and blipuid groups and \bin bytes
    // included.
    EXPECT_EQ(a.Bytes, c.group) << c.name << ": kept byte for byte";
    EXPECT_EQ(a.Info.Picture, c.kind) << c.name;
    EXPECT_FALSE(a.Info.IsObject) << c.name;
    // Only the data: hex pairs or \bin bytes, with nested groups and a trailing odd digit left
    // out.
    EXPECT_EQ(a.PictureData(), c.data) << c.name;
    if (c.kind != TPictureKind::Metafile && c.kind != TPictureKind::EnhMetafile && c.kind != TPictureKind::None &&
        c.width > 0) {
      EXPECT_EQ(a.Extent().cx, c.width) << c.name;
      EXPECT_EQ(a.Extent().cy, c.height) << c.name;
    } else if (c.width > 0) {
      EXPECT_EQ(a.Extent(), (TSize{c.width, c.height})) << c.name;
    }
    // The kept bytes are written back unchanged, so the group text itself appears in the output.
    EXPECT_EQ(WriteRtf(d).find(c.group) != std::string::npos, true) << c.name;
  }
}

// Of the result's two pictures, the \shppict one is taken, not the \nonshppict metafile; its goal
// width 100 stays in Info while the extent comes from \objw and \objh.
TEST(RtfObjects, ObjectsTellTheirClassSizeDataAndResult) {
  const std::string object =
      R"({\object\objemb\objw1440\objh720{\*\objclass Paint.Picture}{\*\objdata 0105000002000000})"
      R"({\result{\*\shppict{\pict\pngblip\picwgoal100\pichgoal50 89504e47}}{\nonshppict{\pict\wmetafile8 00}}}})";
  const TDocument d = Read("{\\rtf1 a" + object + "b}");
  ASSERT_EQ(d.PlainText(), u"ab");
  const TAnchor& a = OnlyAnchor(d);
  EXPECT_EQ(a.Bytes, object);
  EXPECT_TRUE(a.Info.IsObject);
  EXPECT_TRUE(a.Info.HasData);
  EXPECT_EQ(a.Info.ClassName, u"Paint.Picture");
  EXPECT_EQ(a.ObjectData(), std::string("\x01\x05\x00\x00\x02\x00\x00\x00", 8));
  EXPECT_EQ(a.Info.Picture, TPictureKind::Png) << "the result's picture, not the metafile beside it";
  EXPECT_EQ(a.PictureData(), "\x89PNG");
  EXPECT_EQ(a.Extent(), (TSize{1440, 720})) << "\\objw x \\objh";
  EXPECT_EQ(a.Info.GoalWidth, 100);

  // Without \objw and \objh its result's size counts.
  const TDocument r = Read(R"({\rtf1{\object{\*\objdata 01}{\result{\pict\pngblip\picwgoal100\pichgoal50 00}}}})");
  EXPECT_EQ(OnlyAnchor(r).Extent(), (TSize{100, 50}));
  // Without data the object is dropped whole: its result shows nothing.
  for (const char* rtf : {R"({\rtf1 a{\object\objw10\objh10{\*\objclass X}{\result{\pict\pngblip 00}}}b})",
                          R"({\rtf1 a{\object{\*\objdata }}b})"}) {
    // Missing and empty \objdata both leave the paragraph text as a and b alone, with no anchor
    // character.
    const TDocument e = Read(rtf);
    EXPECT_EQ(e.PlainText(), u"ab") << rtf;
    EXPECT_EQ(e.Paragraph(0).Text, u"ab") << rtf;
    EXPECT_TRUE(e.Paragraph(0).Anchors.empty()) << rtf;
  }
}

// A device bitmap of 8 x 2 one-bit pixels with \wbmwidthbytes2 needs 2 x 2 = 4 bytes, so ff000f00
// decodes and ff00 does not; a palette depth, cut or foreign bytes, no data and a metafile also
// give no picture.
TEST(RtfObjects, PicturesDecodeThroughThePlatformsPicturesAndBadDataToNothing) {
  TPngImage png;
  png.Assign(RedCornerBitmap());
  TJPEGImage jpeg;
  jpeg.Assign(RedCornerBitmap());
  const std::string bmp = Saved(*RedCornerBitmap());
  // The BMP file header is 14 bytes.
  const std::string dib = bmp.substr(14);  // a packed bitmap: no file header
  struct Case {
    const char* name;
    std::string group;
    bool decodes;
  };
  const Case cases[] = {
      {"PNG", "{\\pict\\pngblip " + Hex(Saved(png)) + "}", true},
      {"JPEG", "{\\pict\\jpegblip " + Hex(Saved(jpeg)) + "}", true},
      {"a packed bitmap", "{\\pict\\dibitmap0 " + Hex(dib) + "}", true},
      {"a device bitmap", R"({\pict\wbitmap0\picw8\pich2\wbmbitspixel1\wbmwidthbytes2 ff000f00})", true},
      {"a device bitmap whose rows are short", R"({\pict\wbitmap0\picw8\pich2\wbmbitspixel1\wbmwidthbytes2 ff00})", false},
      {"a device bitmap of a palette depth", R"({\pict\wbitmap0\picw1\pich1\wbmbitspixel8\wbmwidthbytes2 0000})", false},
      {"PNG bytes cut short", "{\\pict\\pngblip " + Hex(Saved(png).substr(0, 30)) + "}", false},
      {"not a picture at all", R"({\pict\pngblip 0102030405})", false},
      {"a packed bitmap of garbage", R"({\pict\dibitmap0 ffffffffffffffff})", false},
      {"no data", R"({\pict\jpegblip})", false},
      {"a metafile", R"({\pict\wmetafile8\picw100\pich100 0100090000})", false},
  };
  for (const Case& c : cases) {
    const TDocument d = Read("{\\rtf1 " + c.group + "}");
    const TAnchor& a = OnlyAnchor(d);
    const TGraphic* g = a.Picture();
    EXPECT_EQ(g != nullptr, c.decodes) << c.name;
    // The device bitmap is 8 x 2, so only the others are checked against the 3 x 2 source, whose
    // extent is 3 x 15 = 45 by 2 x 15 = 30 twips.
    if (g && std::string_view(c.name) != "a device bitmap") {
      EXPECT_EQ(g->Width(), 3) << c.name;
      EXPECT_EQ(g->Height(), 2) << c.name;
      EXPECT_EQ(a.Extent(), (TSize{45, 30})) << c.name << ": the picture's pixels at 96 dpi";
    }
    // Two calls give the same pointer, null included, so the result is kept after the first.
    EXPECT_EQ(a.Picture(), g) << c.name << ": decoded once and kept";
  }
}

TEST(RtfObjects, AMadePictureIsAGroupThatReadsBackTheSame) {
  TPngImage png;
  png.Assign(RedCornerBitmap());
  const std::string data = Saved(png);
  // Pixel size 3 x 2 and goal 450 x 300 twips, written as \picw, \pich, \picwgoal and \pichgoal in
  // that order.
  const TAnchor a = MakePictureAnchor(TPictureKind::Png, data, 3, 2, 450, 300);
  EXPECT_TRUE(a.Bytes.starts_with("{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300"));
  EXPECT_EQ(a.PictureData(), data);
  ASSERT_NE(a.Picture(), nullptr);
  EXPECT_EQ(a.Picture()->Width(), 3);
  TDocument d;
  d.InsertObject(0, 0, a);
  const std::string w = WriteRtf(d);
  const TDocument back = Read(w);
  // Written and read again, the anchor keeps its goal size as the extent.
  EXPECT_TRUE(SameDocument(d, back));
  EXPECT_EQ(OnlyAnchor(back).Extent(), (TSize{450, 300}));
}

}  // namespace
