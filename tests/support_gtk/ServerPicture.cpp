/*
 * Saves what the server shows in a form's client area as a PNG: the root's pixels are read through
 * XPointer until they hold still, then copied into a surface.
 */
#include "tests/support_gtk/ServerPicture.h"

#include <vector>

#include "platform/core/Clock.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "tests/support_gtk/XPointer.h"

namespace gtktest {

bool WriteServerPicture(TCustomForm* Form, const String& FileName) {
  // One connection, opened at first use, serves every later call.
  static XPointer server;
  if (!server.Open()) return false;
  const TPoint origin = Form->ClientToScreen(TPoint{0, 0});
  const int w = Form->ClientWidth(), h = Form->ClientHeight();
  std::vector<unsigned> last, now;
  // At most 250 rounds. still counts equal, non-empty reads in a row, so five in a row end the
  // loop, and an empty or changed read sets it back to 0.
  for (int round = 0, still = 0; round < 250 && still < 5; ++round) {
    Application->ProcessMessages();
    Sleep(20);
    now = server.Pixels(origin.X, origin.Y, w, h);
    still = !now.empty() && now == last ? still + 1 : 0;
    last.swap(now);
  }
  if (last.empty()) return false;
  TSurface shot = TSurface::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shot.SetPixelRGB(x, y, last[static_cast<std::size_t>(y * w + x)]);
  return shot.SaveToPng(FileName);
}

}  // namespace gtktest
