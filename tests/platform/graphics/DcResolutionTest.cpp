// The resolution memory and recording DCs report, settable for drawing
// that scales by it; window and screen DCs keep the display's.
#include <gtest/gtest.h>

#include "platform/graphics/Gdi.h"

namespace {

TEST(DcResolution, MemoryAndRecordingDcsTakeTheirOwn) {
  HDC memory = CreateCompatibleDC(nullptr);
  HDC recording = CreateRecordingDC(10, 10, false);
  HDC screen = GetDC(0);
  for (HDC dc : {memory, recording, screen}) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  }
  EXPECT_TRUE(SetDCResolution(memory, 192, 144));
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 192);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 144);
  EXPECT_TRUE(SetDCResolution(recording, 600, 600));
  EXPECT_EQ(GetDeviceCaps(recording, LOGPIXELSY), 600);
  // Saved states do not carry it: it belongs to the DC.
  const int saved = SaveDC(memory);
  SetDCResolution(memory, 300, 300);
  RestoreDC(memory, saved);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 300);

  EXPECT_FALSE(SetDCResolution(screen, 192, 192));
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_FALSE(SetDCResolution(memory, 0, 96));
  EXPECT_FALSE(SetDCResolution(memory, 96, -1));
  EXPECT_FALSE(SetDCResolution(nullptr, 96, 96));
  ReleaseDC(0, screen);
  DeleteDC(recording);
  DeleteDC(memory);
}

}  // namespace
