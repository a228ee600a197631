// The lookup combo's window and frame: the themed border ring of a
// list-style combo in the button's state (the client left alone), the
// frame's focused look while the mouse is over a combo that shows it so,
// the edit margins a frame takes away, and the window re-created for a
// precise text region.
#include <gtest/gtest.h>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxPlatform.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

using Style = TqxDBLookupComboStyle;

class QxLookupFrame : public QxLookupLooksFixture {
 protected:
  // A pixel of the combo's window (not client) rectangle.
  COLORREF windowPixel(TWinControl* c, Integer x, Integer y) {
    const Integer border = (c->Width() - c->ClientWidth()) / 2;
    return pixel(c, x - border, y - border);
  }
  // The pixels of the combo's client area inside its outer row and column
  // (those lie in the border ring's three pixels).
  std::vector<COLORREF> client(TqxDBCustomLookupCombo* c) {
    std::vector<COLORREF> out;
    for (Integer y = 1; y < c->ClientHeight(); ++y)
      for (Integer x = 1; x < c->ClientWidth(); ++x) out.push_back(pixel(c, x, y));
    return out;
  }
};

TEST_F(QxLookupFrame, TheThemedBorderRingIsTheButtonElementInItsStateAndLeavesTheClientAlone) {
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  TLookupProbe* cb = shownCombo();
  cb->RecreateWnd();
  pump();
  ASSERT_TRUE(cb->UseThemedButtonHotTrack());
  const Integer w = cb->Width(), h = cb->Height();
  // The element as the ring should show it: drawn in the window rectangle
  // grown by one, here on a bitmap with a margin of d.
  const Integer d = 4;
  const auto element = [&](bool pressed, bool hot) {
    auto* bmp = new TBitmap;
    bmp->SetSize(w + 2 * d, h + 2 * d);
    qxDrawThemedElement(pressed, hot, TRect{d - 1, d - 1, d + w + 1, d + h + 1}, bmp->Canvas());
    return bmp;
  };
  // Ring pixels: the left, top and bottom edges, and where the button ends.
  const TPoint ring[] = {{0, h / 2}, {1, h / 2},     {2, h / 2},     {w / 3, 0},    {w / 3, 1},
                         {w / 3, 2}, {w / 3, h - 2}, {w - 2, h / 2}, {w - 1, h / 2}};
  struct Case {
    const char* name;
    bool pressed, hot;
  };
  const Case cases[] = {{"normal", false, false}, {"hot", false, true}, {"pressed: open", true, false}};
  std::vector<std::vector<COLORREF>> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hot) mouseMove(cb, {20, cb->ClientHeight() / 2});
    if (c.pressed) {
      mouseMove(other, {5, 5});
      open(cb);
      ASSERT_TRUE(cb->GetDroppedDown());
    }
    ASSERT_EQ(cb->FMouseInControl, c.hot);
    pump();
    const std::vector<COLORREF> clientBefore = client(cb);
    EXPECT_EQ(SendMessageW(cb->Handle(), WM_NCPAINT, 1, 0), 1);
    TBitmap* expected = element(c.pressed, c.hot);
    seen.emplace_back();
    for (const TPoint& p : ring) {
      SCOPED_TRACE(testing::Message() << p.X << "," << p.Y);
      seen.back().push_back(windowPixel(cb, p.X, p.Y));
      EXPECT_EQ(seen.back().back(), ColorToRGB(expected->Canvas()->Pixels(p.X + d, p.Y + d)));
    }
    expected->Free();
    // The ring only: the client (the face and its text) is not painted over.
    EXPECT_EQ(client(cb), clientBefore);
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[0], seen[2]);
  key(VK_ESCAPE);

  // Without the themed face the platform paints the border.
  cb->SetDisableThemes(true);
  cb->RecreateWnd();
  pump();
  EXPECT_NE(SendMessageW(cb->Handle(), WM_NCPAINT, 1, 0), 1);
}

TEST_F(QxLookupFrame, AFrameShowingTheFocusedLookUnderTheMouseShowsItAndTheUnfocusedOneOnceItLeaves) {
  struct TMouseLog : TObject {
    Integer Enters = 0, Leaves = 0;
    void Enter(TObject*) { ++Enters; }
    void Leave(TObject*) { ++Leaves; }
  };
  struct Case {
    const char* name;
    bool sameAsFocus, focused;
    bool framedUnderMouse;  // the frame shows the mouse (else the hot state does)
  };
  const Case cases[] = {
      {"same as focus", true, false, true},
      {"a frame of its own", false, false, false},
      {"same as focus, but focused: the focused look stays", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = shownCombo(u"1004", Style::csDropDown);
    cb->SetColor(clWhite);
    TqxEditFrame* frame = cb->Frame();
    frame->SetEnabled(true);
    frame->SetFocusStyle(TqxEditFocusStyle::efsFrameRaised);
    frame->SetNonFocusStyle(TqxEditFocusStyle::efsFrameSunken);
    frame->SetMouseEnterSameAsFocus(c.sameAsFocus);
    TMouseLog log;
    cb->OnMouseEnter = TNotifyEvent(&log, &TMouseLog::Enter);
    cb->OnMouseLeave = TNotifyEvent(&log, &TMouseLog::Leave);
    if (c.focused) cb->SetFocus();
    cb->Invalidate();
    pump();
    // The frame's outer top-left pixel: shadow when sunken, light when raised.
    const COLORREF before = pixel(cb, 0, 0);
    mouseMove(cb, {20, 5});
    mouseMove(cb, {40, 6});
    EXPECT_EQ(log.Enters, 1);
    EXPECT_EQ(pixel(cb, 0, 0) != before, c.framedUnderMouse);
    // The frame's look stands for the mouse: no hot state of its own.
    EXPECT_EQ(cb->FMouseInControl, !c.framedUnderMouse);
    mouseMove(other, {5, 5});
    pump();
    EXPECT_EQ(log.Leaves, 1);
    EXPECT_EQ(pixel(cb, 0, 0), before);
    EXPECT_EQ(cb->Text(), u"Jones");
    EXPECT_FALSE(cb->FMouseInControl);
    cb->Free();
    other->Free();
  }
}

TEST_F(QxLookupFrame, UnderAFrameANewFontLeavesTheEditNoMargins) {
  for (bool framed : {true, false}) {
    SCOPED_TRACE(framed);
    TLookupProbe* cb = shownCombo(u"1004", Style::csDropDown);
    cb->Frame()->SetEnabled(framed);
    SendMessageW(cb->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(5, 7));
    cb->Font()->SetSize(cb->Font()->Size() + 4);
    pump();
    const LRESULT margins = SendMessageW(cb->Handle(), EM_GETMARGINS, 0, 0);
    EXPECT_EQ(LOWORD(margins), framed ? 0 : 5);
    EXPECT_EQ(HIWORD(margins), framed ? 0 : 7);
    cb->Free();
    other->Free();
  }
}

TEST_F(QxLookupFrame, APreciseEditRegionRecreatesTheWindowMultiLineKeepingTheText) {
  TLookupProbe* cb = shownCombo(u"1004", Style::csDropDown);
  const HWND before = cb->Handle();
  ASSERT_EQ(GetWindowLong(before, GWL_STYLE) & ES_MULTILINE, 0);
  cb->SetPreciseEditRegion(true);
  EXPECT_NE(cb->Handle(), before);
  EXPECT_NE(GetWindowLong(cb->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
  EXPECT_EQ(cb->Text(), u"Jones");
  // The same value again changes nothing.
  const HWND precise = cb->Handle();
  cb->SetPreciseEditRegion(true);
  EXPECT_EQ(cb->Handle(), precise);
  // The text rectangle follows the button (the multi-line edit honours it).
  RECT r{};
  SendMessageW(cb->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Right, cb->BtnControl()->Left() - 2);
  cb->SetPreciseEditRegion(false);
  EXPECT_EQ(GetWindowLong(cb->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
  EXPECT_EQ(cb->Text(), u"Jones");
}

}  // namespace
