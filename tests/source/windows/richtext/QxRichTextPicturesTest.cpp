// The rich text library's pictures load by name from its own embedding:
// the editor's speed button glyphs, its menu strip and the ruler's markers.
#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

class QxRichTextPicturesTest : public QxRichTextFixture {};

struct Picture {
  const char16_t* name;
  Integer width, height;
};

const Picture kPictures[] = {
    {u"qxRichEditNew", 16, 16},       {u"qxRichEditLoad", 16, 16},         {u"qxRichEditSaveAs", 16, 16},
    {u"qxRichEditPrint", 16, 16},     {u"qxRichEditPrintPreview", 16, 16}, {u"qxRichEditFind", 16, 16},
    {u"qxRichEditSpell", 16, 16},     {u"qxRichEditCut", 16, 16},          {u"qxRichEditCopy", 16, 16},
    {u"qxRichEditPaste", 16, 16},     {u"qxRichEditUndo", 16, 16},         {u"qxRichEditRedo", 16, 16},
    {u"qxRichEditBold", 16, 16},      {u"qxRichEditItalic", 16, 16},       {u"qxRichEditUnderline", 16, 16},
    {u"qxRichEditColor", 16, 16},     {u"qxRichEditLeft", 16, 16},         {u"qxRichEditCenter", 16, 16},
    {u"qxRichEditRight", 16, 16},     {u"qxRichEditJustify", 16, 16},      {u"qxRichEditBullet", 16, 16},
    {u"qxRichEditNumbering", 16, 16}, {u"qxRichEditHighlight", 16, 16},    {u"qxRichEditMenuImages", 16 * 12, 16},
};

TEST_F(QxRichTextPicturesTest, EveryGlyphLoadsByNameWithFuchsiaAroundADrawnPicture) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(StringToUtf8(p.name));
    TBitmap b;
    b.LoadFromResourceName(HInstance, p.name);
    ASSERT_EQ(b.Width(), p.width);
    ASSERT_EQ(b.Height(), p.height);
    EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(0, p.height - 1)), RGB(255, 0, 255)) << "the transparent colour";
    // Each 16 x 16 image of the picture has something drawn on it.
    for (Integer left = 0; left < p.width; left += 16) {
      Integer drawn = 0;
      for (Integer y = 0; y < 16; ++y)
        for (Integer x = left; x < left + 16; ++x) drawn += ColorToRGB(b.Canvas()->Pixels(x, y)) != RGB(255, 0, 255);
      EXPECT_GT(drawn, 15) << "image at " << left;
    }
  }
}

TEST_F(QxRichTextPicturesTest, TheRulerMarkersAreNarrowAndPointTowardTheScale) {
  // A marker's lowest place is the scale's left edge less half its width;
  // it must stay above 0, which the marker would take as no limit.
  for (const char16_t* name : {u"qxRulerUp", u"QXRULERDOWN"}) {
    SCOPED_TRACE(StringToUtf8(name));
    TBitmap b;
    b.LoadFromResourceName(HInstance, name);
    EXPECT_LT(b.Width(), 12);
    EXPECT_GT(b.Height(), 4);
    EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(0, b.Height() - 1)), RGB(255, 0, 255)) << "the transparent colour";
  }
  // Up has its tip in the top row and its base below; Down the reverse.
  TBitmap up, down;
  up.LoadFromResourceName(HInstance, u"qxRulerUp");
  down.LoadFromResourceName(HInstance, u"qxRulerDown");
  auto drawnInRow = [](TBitmap& b, Integer y) {
    Integer n = 0;
    for (Integer x = 0; x < b.Width(); ++x) n += ColorToRGB(b.Canvas()->Pixels(x, y)) != RGB(255, 0, 255);
    return n;
  };
  EXPECT_EQ(drawnInRow(up, 0), 1);
  EXPECT_EQ(drawnInRow(up, up.Height() - 2), up.Width());
  EXPECT_EQ(drawnInRow(down, 0), down.Width());
  EXPECT_EQ(drawnInRow(down, down.Height() - 2), 1);
}

}  // namespace
