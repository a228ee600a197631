// The helper objects that deal with windows: the register of controls in
// cells and the drag arrows, on a headless form.
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support_ui/UiFixture.h"
#include "gridlib/render/VynObj.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/StdCtrls.h"

namespace {

class HelperWindows : public UiFixture {};

TEST_F(HelperWindows, ControlListOwnsItemsNeverControls) {
  TForm* form = newForm(200, 100);
  auto* shown = new TPanel(form);
  shown->SetParent(form);
  auto* label = new TLabel(form);
  label->SetParent(form);
  auto* loose = new TPanel(form);  // no parent: no window
  show(form);
  ASSERT_TRUE(shown->HandleAllocated());

  auto* list = new TControlList;
  EXPECT_EQ(list->ControlIndex(1, 1), -1);
  list->AddControl(1, 2, shown);
  list->AddControl(3, 4, label);
  list->AddControl(5, 6, loose);
  list->AddControl(1, 2, loose);
  EXPECT_EQ(list->ControlIndex(1, 2), 0);
  EXPECT_EQ(list->ControlIndex(5, 6), 2);
  EXPECT_EQ(list->ControlIndex(2, 1), -1);
  EXPECT_EQ(list->GetItem(1)->Control, label);
  EXPECT_EQ(list->GetItem(1)->X, 3);
  EXPECT_EQ(list->GetItem(1)->Y, 4);

  EXPECT_TRUE(list->HasHandle(shown->Handle()));
  EXPECT_FALSE(list->HasHandle(0));
  EXPECT_FALSE(list->HasHandle(form->Handle()));
  EXPECT_FALSE(loose->HandleAllocated());  // asking made no window

  list->RemoveControl(0);
  EXPECT_EQ(list->ControlIndex(1, 2), 2);
  EXPECT_FALSE(list->HasHandle(shown->Handle()));
  list->Delete(0);
  EXPECT_EQ(list->Count(), 2);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  list->AddControl(0, 0, shown);
  list->AddControl(0, 1, loose);
  list->Free();  // frees the items left (the sanitizer build sees a leak or a double free)
  // The controls are alive and still the form's.
  EXPECT_EQ(shown->Parent(), form);
  EXPECT_EQ(label->Parent(), form);
  EXPECT_EQ(loose->Owner(), form);
  shown->SetCaption(u"still here");
  EXPECT_EQ(shown->Caption(), u"still here");
}

struct ArrowCase {
  TArrowDirection dir;
  const char* name;
  std::vector<TPoint> inside, outside;
};
const ArrowCase kArrows[] = {
    {TArrowDirection::arrUp, "up", {{5, 2}, {5, 7}}, {{1, 1}, {1, 8}, {9, 8}}},
    {TArrowDirection::arrDown, "down", {{5, 2}, {5, 6}}, {{1, 1}, {8, 1}, {1, 7}}},
    {TArrowDirection::arrLeft, "left", {{2, 5}, {6, 5}}, {{1, 1}, {2, 9}, {7, 1}}},
    {TArrowDirection::arrRight, "right", {{2, 5}, {6, 5}}, {{1, 1}, {7, 1}, {7, 9}}},
};

// The window's pixels where its region holds them, cleared elsewhere, each
// pixel drawn as a Scale x Scale block so that the arrow can be looked at.
bool SaveArrowPng(UiFixture& ui, TArrowWindow* arrow, HRGN region, const String& file) {
  constexpr int Scale = 8;
  const Integer w = arrow->Width(), h = arrow->Height();
  TSurface out = TSurface::Create(w * Scale, h * Scale);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const COLORREF c = PtInRegion(region, x, y) ? ui.pixel(arrow, x, y) : RGB(0, 0, 0);
      const DWORD rgb = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
      for (int dy = 0; dy < Scale; ++dy)
        for (int dx = 0; dx < Scale; ++dx) out.SetPixelRGB(x * Scale + dx, y * Scale + dy, rgb);
    }
  return out.SaveToPng(file);
}

TEST_F(HelperWindows, ArrowWindowsArePopupArrowsInLime) {
  TForm* form = newForm(200, 100);
  show(form);
  testsupport::TempFolder pictures("ferrowick-arrows");
  for (const ArrowCase& c : kArrows) {
    SCOPED_TRACE(c.name);
    auto* arrow = new TArrowWindow(form, c.dir);
    EXPECT_EQ(arrow->Dir(), c.dir);
    EXPECT_EQ(arrow->Parent(), form);
    EXPECT_EQ(arrow->Color(), TColor(0x0000FF00));
    EXPECT_FALSE(arrow->Visible());
    // Made the size of its mark: a display that shows the window's whole
    // rectangle shows no blank box around the arrow.
    EXPECT_LE(arrow->Width(), 11);
    EXPECT_LE(arrow->Height(), 11);
    for (const TPoint& p : c.inside) EXPECT_TRUE(p.X < arrow->Width() && p.Y < arrow->Height()) << p.X << "," << p.Y;
    arrow->SetBounds(20, 20, 11, 11);
    const HWND h = arrow->Handle();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(h));

    for (int round = 0; round < 2; ++round) {  // as made, and made again
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      ASSERT_NE(GetWindowRgn(arrow->Handle(), region), ERROR);
      for (const TPoint& p : c.inside) EXPECT_TRUE(PtInRegion(region, p.X, p.Y)) << p.X << "," << p.Y;
      for (const TPoint& p : c.outside) EXPECT_FALSE(PtInRegion(region, p.X, p.Y)) << p.X << "," << p.Y;
      DeleteObject(region);
      arrow->RecreateWnd();
      arrow->HandleNeeded();
    }

    arrow->SetVisible(true);
    pump();
    for (const TPoint& p : c.inside) EXPECT_EQ(pixel(arrow, p.X, p.Y), RGB(0, 255, 0));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(arrow->Handle(), region);
    EXPECT_TRUE(SaveArrowPng(*this, arrow, region, pictures.File(u"arrow-" + S(c.name) + u".png")));
    DeleteObject(region);
  }
}

}  // namespace
