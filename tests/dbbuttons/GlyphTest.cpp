// Pixel probes of the default glyphs: each type's bitmap is drawn on its
// button, its normal image while the button is enabled and its grey image
// while it is disabled.
#include <gtest/gtest.h>

#include <map>

#include "platform/graphics/Graphics.h"
#include "tests/dbbuttons/ButtonFixture.h"

namespace {

using T = TDBButtonType;

// How often each colour occurs among the opaque pixels of one image of a
// two-image glyph strip (the strip's bottom-left pixel is transparent).
std::map<COLORREF, int> ColoursOfImage(const String& resource, int image) {
  TBitmap b;
  b.LoadFromResourceName(HInstance, resource);
  const Integer w = b.Width() / 2;
  const TColor clear = b.Canvas()->Pixels(0, b.Height() - 1);
  std::map<COLORREF, int> colours;
  for (Integer y = 0; y < b.Height(); ++y)
    for (Integer x = image * w; x < (image + 1) * w; ++x)
      if (TColor c = b.Canvas()->Pixels(x, y); c != clear) ++colours[static_cast<COLORREF>(c)];
  return colours;
}

class GlyphTest : public ButtonFixture {
 protected:
  // The colours the button shows, without its background.
  std::map<COLORREF, int> ColoursOnButton(TControl* b) {
    const COLORREF face = pixel(b, 0, 0);
    std::map<COLORREF, int> colours;
    for (Integer y = 0; y < b->Height(); ++y)
      for (Integer x = 0; x < b->Width(); ++x)
        if (COLORREF c = pixel(b, x, y); c != face) ++colours[c];
    return colours;
  }
};

TEST_F(GlyphTest, EachTypeDrawsItsGlyphAndGreysIt) {
  show(form);
  cds->Next();
  for (int t = static_cast<int>(T::nbFirst); t <= static_cast<int>(T::nbRefresh); ++t) {
    const T type = static_cast<T>(t);
    SCOPED_TRACE(StringToUtf8(DBButtonGlyphName(type)));
    auto* b = button(type, 100);
    b->SetFlat(true);
    b->SetDisableReasons({});
    ASSERT_TRUE(b->Enabled());
    EXPECT_EQ(b->NumGlyphs(), 2);
    const auto normal = ColoursOfImage(DBButtonGlyphName(type), 0);
    const auto grey = ColoursOfImage(DBButtonGlyphName(type), 1);
    ASSERT_FALSE(normal.empty());
    EXPECT_EQ(ColoursOnButton(b), normal);
    b->SetEnabled(false);
    EXPECT_EQ(ColoursOnButton(b), grey);
    delete b;
  }
}

TEST_F(GlyphTest, ACustomTypeKeepsThePictureAsItsOwn) {
  auto* b = button(T::nbLast);
  EXPECT_FALSE(b->CustomGlyph());
  b->SetDataButtonType(T::nbCustom);
  EXPECT_TRUE(b->CustomGlyph());
  EXPECT_EQ(b->Glyph()->Width(), 32);
  // Back to a type: its default glyph again.
  b->SetDataButtonType(T::nbFirst);
  EXPECT_FALSE(b->CustomGlyph());
}

}  // namespace
