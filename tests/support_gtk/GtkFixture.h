// GtkFixture: tests of the GTK back end on a real X server.
//
//   class MyTest : public GtkFixture {};
//   TEST_F(MyTest, Something) {
//     TForm* f = ...;
//     showAndWait(f);                          // mapped and drawn
//     putKey(f, GDK_KEY_Down, true);           // as the X server delivers it
//     EXPECT_TRUE(pumpUntil([&] { return ...; }));
//   }
//
// Each test starts and ends with no windows; the GTK back end is in place
// for it (GTK's own input method, settings kept in memory), and the test is
// skipped when no display opens. Every wait is bounded.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/gtk/GtkPrivate.h"

class GtkFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ui::TGtkBackend& gtk();
  GdkWindow* gdkWindow(TCustomForm* f);

  // Handles the layer's messages and the toolkit's events until Done holds
  // (at most Rounds rounds, each waiting for events up to 20 ms). A wait of
  // the default length also lasts at least kMinimumWaitMs: rounds pass at
  // once while other events keep coming (timers, motion), and an X server
  // slowed down (a sanitizer build) may not have delivered yet.
  static constexpr int kDefaultRounds = 300;
  static constexpr int kMinimumWaitMs = 10000;
  bool pumpUntil(const std::function<bool()>& Done, int Rounds = kDefaultRounds);
  // The same for a wait bounded by time alone, however many events pass.
  bool pumpWithin(const std::function<bool()>& Done, int Milliseconds);
  // Shows a form and waits until GTK has mapped and drawn its window.
  void showAndWait(TCustomForm* f);
  // A plain form at (100, 100) of that size and caption, shown and drawn.
  TForm* showPlainForm(Integer Width, Integer Height, const String& Caption);

  // Events put on GDK's queue as the X server would deliver them to the
  // form's window (screen points).
  void putEvent(GdkEvent* e, bool Keyboard);
  void putKey(TCustomForm* f, guint Keyval, bool Press);
  void putButton(TCustomForm* f, TPoint Screen, bool Press);
  void putScroll(TCustomForm* f, TPoint Screen, GdkScrollDirection Direction);
  // A composition of the form's input method opened and closed without a
  // commit, as GTK's input method signals them.
  void imeStart(TCustomForm* f);
  void imeEnd(TCustomForm* f);

  // With FERROWICK_SHOT_DIR set, saves what the X server shows in the
  // form's client area there as Name.png, for a person to look at (after
  // the pending drawing is done); without it, nothing.
  void saveShot(TCustomForm* f, const std::string& Name);
  // What the X server shows in the form's client area now (the display
  // synchronised first, nothing pumped): the number of dark pixels (each
  // channel below 90, text and frames), -1 without a picture. With
  // FERROWICK_SHOT_DIR set, the picture is saved there as Name.png.
  Integer darkPixelsShown(TCustomForm* f, const std::string& Name);
  // The same for what the X server shows in Area of the screen (windows of
  // other programs and our own windows over the form included), as it
  // stands: nothing is pumped first.
  void saveScreenArea(const TRect& Area, const std::string& Name);

  // A form Make builds, shown once headless and once under GTK: the
  // headless picture's size, how many pixels of the GTK surface and of what
  // the X server shows in the window differ from it, and how many of the
  // server's pixels are dark (text). With FERROWICK_SHOT_DIR set, the
  // pictures are saved there as Name-headless.png and Name-gtk.png.
  struct TScreenComparison {
    Integer Width = 0, Height = 0;
    Integer SurfaceDiffers = -1, ServerDiffers = -1, Dark = 0;
  };
  TScreenComparison compareWithHeadless(const std::function<TForm*()>& Make, const std::string& Name);

  // The two halves of that, for a window that is up only inside a modal
  // loop: the headless picture of a shown window (saved as
  // Name-headless.png; empty without a surface), and a window shown and
  // drawn under GTK against it (its picture saved as Name-gtk.png).
  struct THeadlessPicture {
    Integer Width = 0, Height = 0;
    std::vector<DWORD> Pixels;
  };
  THeadlessPicture headlessPicture(TCustomForm* f, const std::string& Name);
  TScreenComparison compareShown(TCustomForm* f, const THeadlessPicture& Want, const std::string& Name);
};
