#include "source/windows/richtext/qxrichole.h"

bool qxRichEditGetOleInterface(HWND Window, IRichEditOle*& RichEditOle) {
  (void)Window;
  RichEditOle = nullptr;
  return false;
}

bool qxRichEditSetOleCallback(HWND Window, IRichEditOleCallback* Callback) {
  (void)Window;
  (void)Callback;
  return false;
}
