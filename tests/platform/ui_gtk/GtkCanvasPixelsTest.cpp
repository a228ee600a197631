// Pixels of a control's canvas under the GTK back end: read outside
// painting, they are what the X server shows at those points (the
// control's paint, a child window over it, a pixel set outside painting).
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class TFilled : public TCustomControl {
 public:
  explicit TFilled(TComponent* o) : TCustomControl(o) {}
  TColor Fill = clLime;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

class GtkCanvasPixelsTest : public GtkFixture {};

TEST_F(GtkCanvasPixelsTest, PixelsOfAControlsCanvasAreWhatTheServerShows) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(150, 120, 240, 160);
  auto* w = new TFilled(form);
  w->SetBounds(10, 10, 80, 50);
  w->SetParent(form);
  auto* child = new TFilled(form);
  child->Fill = clNavy;
  child->SetBounds(40, 20, 10, 10);
  child->SetParent(w);
  showAndWait(form);
  w->Canvas()->SetPixels(70, 40, clRed);
  FreeDeviceContexts();
  const struct {
    Integer X, Y;
    TColor Shown;
  } points[] = {{5, 5, clLime}, {45, 25, clNavy}, {70, 40, clRed}};
  for (const auto& pt : points) {
    SCOPED_TRACE(std::to_string(pt.X) + "," + std::to_string(pt.Y));
    EXPECT_EQ(w->Canvas()->Pixels(pt.X, pt.Y), pt.Shown);
    const TPoint s = w->ClientToScreen({pt.X, pt.Y});
    const COLORREF c = ColorToRGB(pt.Shown);
    const unsigned rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);  // as the server gives it
    std::vector<unsigned> seen;
    EXPECT_TRUE(pumpUntil([&] {
      seen = x.Pixels(s.X, s.Y, 1, 1);
      return seen.size() == 1 && seen[0] == rgb;
    })) << "the server shows what the canvas reads";
  }
}

}  // namespace
