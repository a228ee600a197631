// The main window in the test process on the GTK back end under a window
// manager (openbox, started by the test on its X server): while its first
// listing runs, the X server already shows the window painted, its buttons
// with their captions and the empty list, not an empty frame. The listing is
// held a moment as it starts; what the server showed then is kept as
// first-paint-buttons.png and first-paint-list.png in the build folder.
// Without openbox the test is skipped (failed under CI=true).
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GtkWindowFixture.h"
#include "app/FrmFerrowick.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"

namespace {

// A colour of the window layer (0x00BBGGRR) as the server's pixel.
unsigned ServerPixel(TColor Color) {
  const unsigned c = static_cast<unsigned>(ColorToRGB(Color));
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// What the server shows of a control: its pixels, as 0x00RRGGBB.
struct TSeen {
  Integer Width = 0, Height = 0;
  std::vector<unsigned> Pixels;

  // How many pixels Which accepts.
  template <class F>
  std::size_t Count(F Which) const {
    std::size_t n = 0;
    for (unsigned p : Pixels) n += Which(p) ? 1 : 0;
    return n;
  }
  void Save(const char* Name) const {
    if (Pixels.empty()) return;
    TSurface s = TSurface::Create(Width, Height);
    for (Integer y = 0; y < Height; ++y)
      for (Integer x = 0; x < Width; ++x)
        reinterpret_cast<unsigned*>(s.ScanLine(y))[x] = Pixels[static_cast<std::size_t>(y * Width + x)];
    s.SaveToPng(Utf8ToString(std::string(FERROWICK_SHOT_DIR) + "/" + Name));
  }
};

// Holds the listing a moment as its query opens, then reads what the
// server shows of the buttons' panel and of the list.
class TListingWatch : public TObject {
 public:
  TListingWatch(gtktest::XPointer& X, TFormFerrowick* F) : x_(X), f_(F) {}
  bool Seen = false;
  TSeen Buttons, List;

  void Opening(TDataSet* DataSet) {
    (void)DataSet;
    if (Seen) return;
    Seen = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Buttons = Read(f_->Panel1);
    List = Read(f_->DBGrid1);
  }

 private:
  TSeen Read(TControl* C) {
    const TPoint at = C->ClientToScreen(TPoint{0, 0});
    return {C->Width(), C->Height(), x_.Pixels(at.X, at.Y, C->Width(), C->Height())};
  }
  gtktest::XPointer& x_;
  TFormFerrowick* f_;
};

class FirstPaintGtkTest : public apptest::GtkWindowFixture {
 protected:
  void SetUp() override {
    apptest::GtkWindowFixture::SetUp();
    if (IsSkipped()) return;
    StartOpenbox();
  }
};

TEST_F(FirstPaintGtkTest, WhileTheFirstListingRunsTheServerShowsTheButtonsAndTheEmptyList) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = MakeWindow(*db);
  TListingWatch watch(x_, f);
  f->CDS_DataMaster->BeforeOpen = TDataSetNotifyEvent(&watch, &TListingWatch::Opening);
  f->Show();
  ASSERT_TRUE(PumpUntil([&] { return f->CDS_DataMaster->Active(); }));
  f->CDS_DataMaster->BeforeOpen = nullptr;
  ASSERT_TRUE(watch.Seen) << "the listing opened its query";
  watch.Buttons.Save("first-paint-buttons.png");
  watch.List.Save("first-paint-list.png");
  ASSERT_FALSE(watch.Buttons.Pixels.empty()) << "the panel is on the screen";
  ASSERT_FALSE(watch.List.Pixels.empty()) << "the list is on the screen";

  // The panel: mostly its face colour, with the captions' dark ink on it.
  const auto face = [](unsigned p) { return p == ServerPixel(clBtnFace); };
  const auto ink = [](unsigned p) {
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
  };
  const std::size_t all = watch.Buttons.Pixels.size();
  EXPECT_GT(watch.Buttons.Count(face), all / 2) << "the panel's face; see first-paint-buttons.png";
  EXPECT_GT(watch.Buttons.Count(ink), 4u * 20u) << "four captions' ink; see first-paint-buttons.png";
  // The empty list: its window colour over most of it.
  const auto window = [](unsigned p) { return p == ServerPixel(clWindow); };
  EXPECT_GT(watch.List.Count(window), watch.List.Pixels.size() / 2) << "see first-paint-list.png";
}

}  // namespace
