// Graphics inside binary component streams: the "Data" properties of
// bitmaps, icons and pictures, and fonts as nested properties.
#include <algorithm>

#include "PictureTestUtil.h"
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/codecs/Codecs.h"

// A component whose four published graphics properties are written and read by the streaming
// tests.
class TGfxHolder : public TComponent {
  DECLARE_CLASS(TGfxHolder, TComponent)
 public:
  explicit TGfxHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // Each object was created by the holder's own field initialisers, so the holder deletes all
  // four.
  ~TGfxHolder() override {
    delete picture_;
    delete bitmap_;
    delete icon_;
    delete font_;
  }
  TPicture* Picture() const { return picture_; }
  // Copies V's contents into the picture the holder already owns. The stream reader and the caller
  // therefore never replace the pointer, and V stays the caller's.
  void SetPicture(TPicture* V) { picture_->Assign(V); }
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* V) { bitmap_->Assign(V); }
  TIcon* Icon() const { return icon_; }
  void SetIcon(TIcon* V) { icon_->Assign(V); }
  TFont* Font() const { return font_; }
  void SetFont(TFont* V) { font_->Assign(V); }

 private:
  // Created before the constructor body runs, so each getter returns a live object from the start
  // and the reader can fill it in place.
  TPicture* picture_ = new TPicture;
  TBitmap* bitmap_ = new TBitmap;
  TIcon* icon_ = new TIcon;
  TFont* font_ = new TFont;
};

namespace {
// Publishes the four getter and setter pairs under the names that the stream uses as property
// names.
void PublishHolder(TClassInfo& ci) {
  TClassBuilder<TGfxHolder> b(ci);
  b.Property(u"Picture", &TGfxHolder::Picture, &TGfxHolder::SetPicture);
  b.Property(u"Bitmap", &TGfxHolder::Bitmap, &TGfxHolder::SetBitmap);
  b.Property(u"Icon", &TGfxHolder::Icon, &TGfxHolder::SetIcon);
  b.Property(u"Font", &TGfxHolder::Font, &TGfxHolder::SetFont);
}
}  // namespace

IMPLEMENT_CLASS_WITH(TGfxHolder, TComponent, PublishHolder)

namespace {

// Writes the component to a memory stream and copies its bytes out, so tests can search them or
// damage them before reading them back.
std::vector<Byte> Written(TGfxHolder& h) {
  TMemoryStream ms;
  WriteComponent(ms, &h);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  return {p, p + ms.Size()};
}

bool Contains(const std::vector<Byte>& bytes, const std::string& s) {
  // A byte-for-byte search for the characters of s anywhere in the written stream.
  return std::search(bytes.begin(), bytes.end(), s.begin(), s.end()) != bytes.end();
}

TEST(Streaming, GraphicsTravelAsDataProperties) {
  TGfxHolder a(nullptr);
  // Picture()->Bitmap() makes the picture's graphic a TBitmap, painted 2 x 2; the Bitmap property
  // gets a separate 3 x 1 bitmap.
  Paint(*a.Picture()->Bitmap(), {"rg", "bk"});
  Paint(*a.Bitmap(), {"yyy"});
  {
    codecs::Image img;
    img.Allocate(16, 16, 0, 0, 255, 255);
    // A one-image icon file encoded in memory, so the Icon property has content to stream.
    auto ico = codecs::EncodeIcon({img});
    TBytesStream bs(TBytes(ico.data(), ico.size()));
    a.Icon()->LoadFromStream(&bs);
  }
  a.Font()->SetName(u"Courier New");
  a.Font()->SetCharset(CHINESEBIG5_CHARSET);
  const auto bytes = Written(a);
  EXPECT_TRUE(Contains(bytes, "Picture.Data"));
  EXPECT_TRUE(Contains(bytes, "Bitmap.Data"));
  EXPECT_TRUE(Contains(bytes, "Icon.Data"));
  // The stream stores a class name with its length in front: "TBitmap" has 7 characters, hence
  // \x07.
  EXPECT_TRUE(Contains(bytes, "\x07TBitmap")) << "the picture's class name";
  EXPECT_TRUE(Contains(bytes, "CHINESEBIG5_CHARSET")) << "character sets by name";

  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  ms.SetPosition(0);
  TGfxHolder b(nullptr);
  // A new holder read from the same bytes must rebuild the picture as a TBitmap, keep both
  // bitmaps' pixels, the icon's width and the font's name and character set.
  ReadComponent(ms, &b);
  ASSERT_TRUE(b.Picture()->Graphic() && b.Picture()->Graphic()->Is<TBitmap>());
  EXPECT_EQ(Read(*b.Picture()->Bitmap()), (std::vector<std::string>{"rg", "bk"}));
  EXPECT_EQ(Read(*b.Bitmap()), (std::vector<std::string>{"yyy"}));
  EXPECT_EQ(b.Icon()->Width(), 16);
  EXPECT_EQ(b.Font()->Name(), u"Courier New");
  EXPECT_EQ(b.Font()->Charset(), CHINESEBIG5_CHARSET);
}

TEST(Streaming, EmptyGraphicsAreLeftOut) {
  TGfxHolder a(nullptr);
  // Asking for the bitmap puts an empty one into the picture, yet no "Data" of any kind is
  // written.
  a.Picture()->Bitmap();  // an empty bitmap in the picture
  const auto bytes = Written(a);
  EXPECT_FALSE(Contains(bytes, "Data"));
  // Damaged data raises a read error and frees what it made.
  TGfxHolder c(nullptr);
  Paint(*c.Bitmap(), {"r"});
  auto good = Written(c);
  const std::string bm = "BM";
  // Finds the "BM" signature of the bitmap file stored in Bitmap.Data.
  auto pos = std::search(good.begin(), good.end(), bm.begin(), bm.end());
  ASSERT_NE(pos, good.end());
  // The BMP file header is 14 bytes, so offsets 14 and 15 are the low half of the little-endian
  // info-header size. With the upper half as written, the size now reads 5.
  pos[14] = 5;  // a header size no BMP has
  pos[15] = 0;
  TMemoryStream ms;
  ms.WriteBuffer(good.data(), static_cast<Integer>(good.size()));
  ms.SetPosition(0);
  TGfxHolder d(nullptr);
  // The holder that was written cleanly can no longer be read once its BMP header is damaged; any
  // Exception is accepted.
  EXPECT_THROW(ReadComponent(ms, &d), Exception);
}

}  // namespace
