// The drop-down's window as the back end knows it, its border, hit test
// and keys, and the drop button's looks and click.
#include <optional>

#include "EditorsFixture.h"
#include "platform/graphics/Themes.h"

namespace {

// The only cleanup added is clearing the theme scheme a test may have set.
class WindowButtonsTest : public EditorsFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
};

TEST_F(WindowButtonsTest, TheWindowIsATopmostPopupOfTheOwnerFormWithTheShadowOfEachOpening) {
  TEditPicker* p = onForm();
  p->ShowDropDown();
  TDropDownForm* f = p->DropDownForm();
  // info returns the back end's record of the window; null would mean it has none.
  const auto* i = info(f);
  ASSERT_NE(i, nullptr);
  EXPECT_TRUE(i->Visible);
  EXPECT_TRUE(i->Params.Topmost);
  EXPECT_TRUE(i->Params.Popup);
  EXPECT_FALSE(i->Params.Decorated);
  EXPECT_EQ(i->Params.Owner, form->Handle());
  EXPECT_TRUE(i->Params.DropShadow);
  // The shadow also shows in the window class style, not only in the creation parameters.
  EXPECT_TRUE(GetClassLongW(f->Handle(), GCL_STYLE) & CS_DROPSHADOW);
  // The window is hidden before the shadow setting changes, since the test checks the setting on
  // each new opening.
  p->HideDropDown(false);
  p->SetDropDownShadow(false);
  p->ShowDropDown();
  EXPECT_FALSE(info(f)->Params.DropShadow);
  EXPECT_FALSE(GetClassLongW(f->Handle(), GCL_STYLE) & CS_DROPSHADOW);
  p->HideDropDown(false);
  p->SetDropDownShadow(true);
  // With forcing on, the shadow comes back on the next opening.
  p->SetForceShadow(true);
  p->ShowDropDown();
  EXPECT_TRUE(info(f)->Params.DropShadow);
  // Shown once more for the shadow, at its final place.
  EXPECT_EQ(info(f)->Params.Bounds, f->BoundsRect());
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(WindowButtonsTest, ABorderOfThreeKeepsTheControlThreePixelsInAndDrawsThreePixels) {
  TEditPicker* p = onForm();
  // With header and footer hidden, only the border lies between the window edge and Inner.
  p->DropDownHeader()->SetVisible(false);
  p->DropDownFooter()->SetVisible(false);
  p->SetDropDownBorderWidth(3);
  p->SetDropDownBorderColor(0x0000FF);
  p->ShowDropDown();
  pump();
  TDropDownForm* f = p->DropDownForm();
  EXPECT_EQ(p->Inner->Left(), 3);
  EXPECT_EQ(p->Inner->Top(), 3);
  // The right edge sits three pixels short of the client width, e.g. 197 for a width of 200.
  EXPECT_EQ(p->Inner->Left() + p->Inner->Width(), f->ClientWidth() - 3);
  EXPECT_EQ(p->Inner->Top() + p->Inner->Height(), f->ClientHeight() - 3);
  // Hiding Inner lets the window's own background show at pixel 3, just inside the border.
  p->Inner->Hide();
  f->Repaint();
  const Integer w = f->ClientWidth(), h = f->ClientHeight(), midY = h / 2, midX = w / 2;
  // Offsets 0 to 2 sample each of the three border rings at the middle of every side.
  for (Integer d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(pixel(f, d, midY), 0x0000FFu);
    EXPECT_EQ(pixel(f, w - 1 - d, midY), 0x0000FFu);
    EXPECT_EQ(pixel(f, midX, d), 0x0000FFu);
    EXPECT_EQ(pixel(f, midX, h - 1 - d), 0x0000FFu);
  }
  // The first pixel past the border is white, so the border is exactly three wide.
  EXPECT_EQ(pixel(f, 3, midY), 0xFFFFFFu);
  EXPECT_EQ(pixel(f, midX, 3), 0xFFFFFFu);
}

TEST_F(WindowButtonsTest, TheWindowAnswersTheSizingHitTestOnlyWhenSizeableAndWantsAllKeys) {
  TEditPicker* p = onForm();
  p->ShowDropDown();
  TDropDownForm* f = p->DropDownForm();
  HWND h = f->Handle();
  // Five pixels in from the bottom-right corner, inside the sizing zone once sizing is on.
  const TPoint corner = f->ClientToScreen(TPoint{f->Width() - 5, f->Height() - 5});
  const TPoint middle = f->ClientToScreen(TPoint{f->Width() / 2, f->Height() / 2});
  // While not sizeable, even the corner reports no sizing area.
  EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(corner)), HTNOWHERE);
  f->SetSizeable(true);
  EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(corner)), HTBOTTOMRIGHT);
  EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(middle)), HTNOWHERE);
  // The popup asks for all keys, while the edit asks only for arrows.
  EXPECT_EQ(SendMessageW(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  EXPECT_EQ(SendMessageW(p->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  p->Log.clear();
  RECT r = f->BoundsRect();
  // wParam 8 is WMSZ_BOTTOMRIGHT; the message must reach the picker as a single Sizing entry.
  SendMessageW(h, WM_SIZING, 8, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(p->Log, std::vector<std::string>{"Sizing"});
}

TEST_F(WindowButtonsTest, TheButtonContainerKeepsItsWidthAndClicksOnlyOnTheRelease) {
  TEditPicker* p = onForm();
  TDropDownEditButton* b = p->DropDownButton();
  b->SetWidth(60);
  // SetWidth is ignored and the width stays 17.
  EXPECT_EQ(b->Width(), 17);
  // SetBounds keeps the 17 width but takes the height, and the inner button follows at 17 by 10.
  b->SetBounds(0, 0, 5, 10);
  EXPECT_EQ(b->Width(), 17);
  EXPECT_EQ(b->Button()->Width(), 17);
  EXPECT_EQ(b->Button()->Height(), 10);
  // Only the picker's own setting changes the width.
  p->SetDropDownButtonWidth(25);
  EXPECT_EQ(b->Width(), 25);
  mouseDown(b, TPoint{5, 5});
  // A press alone does not drop down; the release does.
  EXPECT_FALSE(p->DroppedDown());
  mouseUp(b, TPoint{5, 5});
  EXPECT_TRUE(p->DroppedDown());
}

TEST_F(WindowButtonsTest, TheThemedDropButtonShowsItsStatesAndTheClassicOneItsHighlightLines) {
  SetThemeScheme(TThemeScheme::NormalColor);
  TEditPicker* p = onForm();
  TVynDropDownSpeedButton* s = p->DropDownButton()->Button();
  ASSERT_TRUE(s->IsWinXP());
  auto face = [&] {
    p->DropDownButton()->Repaint();
    return pixel(p->DropDownButton(), 4, 4);
  };
  const COLORREF normal = face();
  // ThemeState goes 1 normal, 2 hot, 3 pressed, 4 disabled across this test.
  EXPECT_EQ(s->ThemeState(), 1);
  mouseMove(p->DropDownButton(), TPoint{5, 5});
  EXPECT_EQ(s->ThemeState(), 2);
  const COLORREF hot = face();
  EXPECT_NE(hot, normal);
  mouseDown(p->DropDownButton(), TPoint{5, 5});
  EXPECT_EQ(s->ThemeState(), 3);
  const COLORREF pressed = face();
  EXPECT_NE(pressed, hot);
  mouseUp(p->DropDownButton(), TPoint{5, 5});
  // The release dropped the window down, so it is closed and the pointer moved away to clear the
  // hot state before the disabled check.
  p->HideDropDown(false);
  mouseMove(form, TPoint{390, 290});
  // Disabled and read-only edits both show the disabled look.
  p->SetReadOnly(true);
  const COLORREF readOnly = face();
  EXPECT_EQ(s->ThemeState(), 4);
  p->SetReadOnly(false);
  p->SetEnabled(false);
  EXPECT_EQ(face(), readOnly);
  EXPECT_NE(readOnly, normal);
  p->SetEnabled(true);
  // Classic: the speed button's face with its two highlight lines.
  SetThemeScheme(TThemeScheme::Off);
  // Called only to repaint in classic mode.
  face();
  EXPECT_EQ(pixel(p->DropDownButton(), 0, 0), ColorToRGB(clBtnFace));
  // White lines run at column 1 and row 1, down to three pixels above the bottom.
  EXPECT_EQ(pixel(p->DropDownButton(), 1, 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(p->DropDownButton(), 1, p->DropDownButton()->Height() - 3), 0xFFFFFFu);
}

}  // namespace
