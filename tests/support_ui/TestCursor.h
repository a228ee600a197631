// A cursor made by the program itself (as one loaded from a named
// resource is): Size x Size, opaque, red with a blue hot spot pixel at
// (HotX, HotY). The caller destroys it (DestroyCursor).
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Icons.h"

namespace testcursor {

inline HCURSOR MakeCursor(Integer HotX, Integer HotY, Integer Size = 24) {
  TBitmap color, mask;
  color.SetPixelFormat(TPixelFormat::pf32bit);
  color.SetSize(Size, Size);
  color.Canvas()->Brush()->SetColor(clRed);
  color.Canvas()->FillRect({0, 0, Size, Size});
  color.Canvas()->SetPixels(HotX, HotY, clBlue);
  mask.SetMonochrome(true);
  mask.SetSize(Size, Size);
  mask.Canvas()->Brush()->SetColor(clBlack);  // every pixel opaque
  mask.Canvas()->FillRect({0, 0, Size, Size});
  ICONINFO ii;
  ii.fIcon = FALSE;
  ii.xHotspot = static_cast<DWORD>(HotX);
  ii.yHotspot = static_cast<DWORD>(HotY);
  ii.hbmMask = mask.Handle();
  ii.hbmColor = color.Handle();
  return CreateIconIndirect(&ii);
}

}  // namespace testcursor
