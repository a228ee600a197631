// The data-aware edits' GTK fixture: the data-aware libraries and the
// edits started for each test, the X server's input driver opened, and the
// server's pictures saved under FERROWICK_SHOT_DIR when it is set.
#pragma once

#include <cstdlib>
#include <string>

#include "QxGridGtkFixture.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

class QxEditsGtkFixture : public QxGridGtkFixture {
 protected:
  void SetUp() override {
    QxGridGtkFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxEdits();
  }
  void TearDown() override {
    QxGridGtkFixture::TearDown();
    FinalizeQxEdits();
  }

  // With FERROWICK_SHOT_DIR set, the X server's picture of the form's
  // client area (a drop-down standing over it included) saved there.
  void shoot(TCustomForm* Form, const char* Name) {
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(gtktest::WriteServerPicture(Form, Utf8ToString(std::string(dir) + "/" + Name + ".png"))) << Name;
    }
  }
  // Waits until the X server shows Popup's window drawn: a light
  // background over at least a third of its screen rectangle and at least
  // Least dark pixels of text on it (the drop-down where a person sees it,
  // not only in our surface; a window mapped but not drawn is black).
  bool showsText(TWinControl* Popup, int Least) {
    return pumpUntil([&] {
      RECT r{};
      GetWindowRect(Popup->Handle(), &r);
      const int area = (r.Right - r.Left) * (r.Bottom - r.Top);
      int dark = 0, light = 0;
      for (unsigned p : x.Pixels(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)) {
        const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        dark += sum < 200;
        light += sum > 600;
      }
      return area > 0 && light * 3 >= area && dark >= Least;
    });
  }
  // A left click through the X server at a point of Control's client area.
  void clickAt(TControl* Control, TPoint At) {
    const TPoint s = Control->ClientToScreen(At);
    x.MoveTo(s.X, s.Y);
    x.Click();
  }

  gtktest::XPointer x;
};
