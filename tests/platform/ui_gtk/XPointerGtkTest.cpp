// The shared X driver's screen pixels: a form's client area reads as the
// server shows it, a window of its own over it included.
#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

using XPointerGtkTest = GtkFixture;

// The colour at a point of a read rectangle of that width.
unsigned At(const std::vector<unsigned>& Pixels, int Width, int X, int Y) {
  return Pixels[static_cast<std::size_t>(Y * Width + X)];
}

TEST_F(XPointerGtkTest, ReadsTheFormAndAPopUpOverItAsTheServerStacksThem) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* under = showPlainForm(200, 120, u"under");
  under->SetColor(TColor(RGB(0, 128, 255)));
  TForm* over = TForm::CreateNew<TForm>(Application);
  over->SetBorderStyle(TFormBorderStyle::bsNone);
  over->SetFormStyle(TFormStyle::fsStayOnTop);
  over->SetColor(TColor(RGB(255, 64, 0)));
  const TPoint corner = under->ClientToScreen({0, 0});
  over->SetBounds(corner.X + 100, corner.Y + 60, 50, 30);
  showAndWait(over);

  const int w = under->ClientWidth(), h = under->ClientHeight();
  std::vector<unsigned> seen;
  EXPECT_TRUE(pumpUntil([&] {
    seen = x.Pixels(corner.X, corner.Y, w, h);
    return seen.size() == static_cast<std::size_t>(w * h) && At(seen, w, 10, 10) == 0x0080FF &&
           At(seen, w, 110, 70) == 0xFF4000;
  })) << "the server's pixels are not the form's with the pop-up over it";
}

}  // namespace
