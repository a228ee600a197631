// The samples' rig driven headless: what it grabs lands where it is asked
// on the sheet, its clicks reach a control through the input queue, its
// sheets survive the PNG file, and the string grid's units it starts for a
// scope are finished when the scope ends.
#include <gtest/gtest.h>

#include <memory>

#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PngImage.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/TempFolder.h"
#include "tests/support_ui/UiFixture.h"
#include "tools/support/SampleSheets.h"
#include "tools/support/StringGridUnits.h"

namespace {

using namespace toolsupport;

class SampleSupportTest : public UiFixture {
 protected:
  static COLORREF at(TBitmap& Shot, Integer X, Integer Y) { return ColorToRGB(Shot.Canvas()->Pixels(X, Y)); }
  // How many pixels of R on the sheet are dark (text is smoothed).
  static Integer dark(TBitmap& Shot, const TRect& R) {
    Integer n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) {
        const COLORREF p = at(Shot, x, y);
        n += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60 ? 1 : 0;
      }
    return n;
  }
};

struct TClicks : TObject {
  int Count = 0;
  void Clicked(TObject*) { ++Count; }
};

TEST_F(SampleSupportTest, GrabsPlaceTheShownPixelsWhereAskedAndClipAtTheSheetsEdge) {
  TForm* f = NewForm(120, 80, TPoint{50, 60});
  EXPECT_EQ(f->Left(), 50);
  EXPECT_EQ(f->Top(), 60);
  EXPECT_EQ(f->ClientWidth(), 120);
  EXPECT_EQ(f->ClientHeight(), 80);
  f->SetColor(clRed);
  show(f);
  std::unique_ptr<TBitmap> shot(NewShot(300, 200));
  EXPECT_EQ(at(*shot, 150, 100), RGB(255, 255, 255));

  // A part of the client area, placed at (200, 100) and clipped at the right.
  GrabClient(f, TRect{10, 10, 130, 30}, *shot, TPoint{200, 100});
  EXPECT_EQ(at(*shot, 200, 100), RGB(255, 0, 0));
  EXPECT_EQ(at(*shot, 299, 119), RGB(255, 0, 0));
  EXPECT_EQ(at(*shot, 199, 100), RGB(255, 255, 255));
  EXPECT_EQ(at(*shot, 200, 120), RGB(255, 255, 255));

  // The whole window, at its screen place relative to (40, 40), moved by (0, 0):
  // its client area starts where the screen has it.
  GrabWindow(f->Handle(), *shot, TPoint{40, 40}, TPoint{0, 0});
  const TPoint client = f->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(at(*shot, client.X - 40, client.Y - 40), RGB(255, 0, 0));
  EXPECT_EQ(at(*shot, client.X - 40 + 119, client.Y - 40 + 79), RGB(255, 0, 0));
  EXPECT_EQ(at(*shot, 5, 5), RGB(255, 255, 255)) << "above and left of the window the sheet stays white";
  f->Free();
}

TEST_F(SampleSupportTest, TheMouseReachesAButtonThroughTheInputQueue) {
  TForm* f = NewForm(200, 100);
  auto* b = new TButton(f);
  b->SetParent(f);
  b->SetBounds(20, 20, 100, 30);
  TClicks clicks;
  b->OnClick = TNotifyEvent(&clicks, &TClicks::Clicked);
  show(f);
  const TPoint centre = b->ClientToScreen(TPoint{50, 15});

  MouseMove(centre);
  MouseDown(centre);
  EXPECT_EQ(clicks.Count, 0) << "a button clicks on release";
  MouseUp(centre);
  EXPECT_EQ(clicks.Count, 1);
  MouseClick(centre);
  EXPECT_EQ(clicks.Count, 2);
  MouseClick(f->ClientToScreen(TPoint{180, 90}));
  EXPECT_EQ(clicks.Count, 2) << "a click beside the button is not the button's";
  f->Free();
}

TEST_F(SampleSupportTest, ALabelledSheetComesBackFromItsPngAndAMissingFolderIsAFailure) {
  std::unique_ptr<TBitmap> shot(NewShot(160, 40));
  Label(*shot, 4, 4, u"sheet 臺北");
  EXPECT_GT(dark(*shot, TRect{0, 0, 160, 40}), 20);
  EXPECT_EQ(dark(*shot, TRect{100, 0, 160, 40}), 0) << "the caption stays short";

  testsupport::TempFolder folder("ferrowick-sample-sheets");
  const std::string file = folder.File("sheet.png");
  ASSERT_TRUE(Save(*shot, file));
  TPngImage png;
  png.LoadFromFile(Utf8ToString(file));
  TBitmap back;
  back.Assign(&png);
  ASSERT_EQ(back.Width(), 160);
  ASSERT_EQ(back.Height(), 40);
  for (const TPoint p : {TPoint{0, 0}, TPoint{6, 8}, TPoint{30, 10}, TPoint{159, 39}})
    EXPECT_EQ(at(back, p.X, p.Y), at(*shot, p.X, p.Y)) << p.X << "," << p.Y;

  EXPECT_FALSE(Save(*shot, folder.File("no-such-folder/sheet.png")));
}

TEST_F(SampleSupportTest, TheGridScopesStartTheCoreAloneAndTheEditorsAndFinishThemInTurn) {
  {
    TStringGridUnits grid;
    EXPECT_NO_THROW(RequiredGridServices(u"a sample's grid")) << "the services are declined, not missing";
    EXPECT_FALSE(GridEditorUnitsStarted());
    {
      TGridEditorUnits editors;
      EXPECT_TRUE(GridEditorUnitsStarted());
    }
    EXPECT_FALSE(GridEditorUnitsStarted()) << "the editors' scope finishes their units";
    EXPECT_NO_THROW(RequiredGridServices(u"a sample's grid")) << "the grid outlives the editors";
  }
  EXPECT_THROW(RequiredGridServices(u"a sample's grid"), EGridServicesMissing)
      << "the grid's scope finishes the grid, which forgets the choice";
}

}  // namespace
