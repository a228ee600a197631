/*
 * Reads a rectangle of the X server's root window into a row-by-row vector of 0x00RRGGBB pixels,
 * opening and closing its own display connection on each call. The result is empty when the size
 * is not positive or no display opens.
 */
#include "tools/grid-input-sample/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace gridinputsample {

std::vector<unsigned> ScreenPixels(int X, int Y, int Width, int Height) {
  if (Width <= 0 || Height <= 0) return {};
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return {};
  XSync(dpy, False);
  // Only the part on the screen can be read; the rest stays black.
  const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  const int x0 = std::max(X, 0), y0 = std::max(Y, 0);
  const int x1 = std::min(X + Width, sw), y1 = std::min(Y + Height, sh);
  std::vector<unsigned> out(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0);
  // Only the clipped part is fetched. For example, X = -10 and Width = 50 on a 1024-wide screen
  // gives x0 = 0 and x1 = 40, so the first 10 columns of out stay black.
  XImage* img = x1 > x0 && y1 > y0 ? XGetImage(dpy, DefaultRootWindow(dpy), x0, y0, static_cast<unsigned>(x1 - x0),
                                               static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap)
                                   : nullptr;
  if (img) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        out[static_cast<std::size_t>(y - Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x - X)] =
            static_cast<unsigned>(XGetPixel(img, x - x0, y - y0) & 0xFFFFFF);
    XDestroyImage(img);
  }
  XCloseDisplay(dpy);
  return out;
}

}  // namespace gridinputsample
