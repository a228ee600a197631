// Internal to platform/graphics: the block transfer core shared by the DC
// and DIB transfer calls.
#pragma once

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

struct BlitSource {
  TSurfaceData* surface = nullptr;
  TRect rect{};            // surface coordinates, ordered
  bool mirrorX = false;    // the source extent was negative
  bool mirrorY = false;
  COLORREF bkColor = 0xFFFFFF;  // the source DC's background (colour to monochrome)
  bool dib = false;        // device-independent bits: colours come from the colour table
};

// Transfers into device rectangle dstRect of dst (ordered; mirror flags
// from negative extents) with ternary operation rop; src may be null when
// rop does not use a source. Returns false on failure.
bool BlitCore(DcObj& dst, const TRect& dstRect, bool dstMirrorX, bool dstMirrorY, const BlitSource* src, Byte rop);

}  // namespace gdi
