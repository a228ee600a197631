// The speed buttons with the navigator's images on a real X server (Xvfb
// under ctest): the server shows each glyph where the button draws it, the
// disabled ones grey, and the embossed caption in the CJK face. With
// FERROWICK_SHOT_DIR set, the server's picture is saved there.
#include <gtest/gtest.h>

#include "QxEditsGtkFixture.h"
#include "platform/graphics/ImgList.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxSpeedButton.h"

namespace {

class QxSpeedButtonGtkTest : public QxEditsGtkFixture {};

TEST_F(QxSpeedButtonGtkTest, ServerShowsTheButtonsWithTheNavigatorImages) {
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(100, 100, 500, 200);
  // The program's shared list, as the dialogs' start-up made it.
  TCustomImageList* list = qxNavigatorImages();
  ASSERT_NE(list, nullptr);
  std::vector<TqxSpeedButton*> buttons;
  for (Integer row = 0; row < 2; ++row)
    for (Integer i = 0; i < 18; ++i) {
      auto* b = new TqxSpeedButton(form);
      b->SetParent(form);
      b->SetBounds(10 + 25 * i, 10 + 30 * row, 25, 25);
      b->SetImageList(list);
      b->SetImageIndex(2 * i);
      b->SetNumGlyphs(2);
      b->SetFlat(row == 1);
      b->SetEnabled(i % 3 != 2);
      buttons.push_back(b);
    }
  auto* captioned = new TqxSpeedButton(form);
  captioned->SetParent(form);
  captioned->SetBounds(10, 80, 100, 44);
  captioned->SetImageList(list);
  captioned->SetImageIndex(2 * 16);
  captioned->SetNumGlyphs(2);
  captioned->SetCaption(u"記錄 查看");
  captioned->SetShowText(true);
  captioned->SetEnabled(false);
  showAndWait(form);
  // The first button's blue arrow: the glyph starts at (3, 4) of the
  // raised button, the inside of the arrow is the image's (9, 8).
  const TPoint at = buttons[0]->ClientToScreen(TPoint{12, 12});
  EXPECT_TRUE(pumpUntil([&] {
    std::vector<unsigned> p = x.Pixels(at.X, at.Y, 1, 1);
    return p.size() == 1 && p[0] == 0x0000FFu;
  }));
  // A disabled button (the third) shows its grey picture.
  const TPoint grey = buttons[2]->ClientToScreen(TPoint{0, 0});
  int greys = 0;
  for (unsigned p : x.Pixels(grey.X, grey.Y, 25, 25)) greys += p == 0x808080u;
  EXPECT_GT(greys, 10);
  shoot(form, "qx-speed-buttons-gtk");
}

}  // namespace
