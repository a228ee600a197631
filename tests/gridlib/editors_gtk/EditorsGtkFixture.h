// The set-up every editor test on the real X server shares: the grid's
// units started and finished around each test, the server's test extension
// as the user's hand, and a left click made and waited for as the server
// delivers it.
#pragma once

#include <gtest/gtest.h>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

class EditorsGtkFixture : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
    InitGridEditorUnits();
    started = true;
    if (!x.Open()) GTEST_SKIP() << "no X display";
  }
  void TearDown() override {
    GtkFixture::TearDown();
    if (!started) return;
    FinalizeGridEditorUnits();
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }
  // A left click at a screen point, pressed and released as the server
  // delivers them.
  void clickAt(TPoint at) {
    x.MoveTo(at.X, at.Y);
    ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
    x.Button(1, true);
    ASSERT_TRUE(pumpWithin([&] { return GetKeyState(VK_LBUTTON) < 0; }, 5000));
    x.Button(1, false);
    ASSERT_TRUE(pumpWithin([&] { return GetKeyState(VK_LBUTTON) >= 0; }, 5000));
  }
  // The server's pixel at a point of a control, as 0x00RRGGBB.
  unsigned serverPixel(TControl* c, TPoint at) {
    const TPoint s = c->ClientToScreen(at);
    return x.Pixels(s.X, s.Y, 1, 1).at(0);
  }
  gtktest::XPointer x;
  TForm* form = nullptr;
  bool started = false;
};
