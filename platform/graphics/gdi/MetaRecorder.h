// Internal to platform/graphics: what a metafile DC keeps of each drawing
// call (the call as the recording DC logs it, the state it drew with, and
// the logical-to-device mapping in force) until the picture is closed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

struct MetaCall {
  TGdiRecord rec;  // call, logical arguments, text, colours and modes
  LOGFONTW font{};
  UINT penStyle = PS_SOLID;  // the full style word
  Integer penWidth = 1;
  UINT brushStyle = BS_SOLID;
  COLORREF brushColor = 0;
  Integer brushHatch = 0;
  UINT textAlign = 0;
  int polyFill = ALTERNATE;
  int charExtra = 0;
  // Logical to reference-device pixels: device = a * logical + b.
  double ax = 1, bx = 0, ay = 1, by = 0;
  // Blits: the pixels read (0x00RRGGBB, top-down), as the call's source.
  std::vector<std::uint32_t> pixels;
  Integer pw = 0, ph = 0;
  // Multi-part calls: the points of each part.
  std::vector<Integer> counts;
  // Text calls: the text's size in reference pixels (for the bounds).
  SIZE extent{};
};

struct MetaRecorder {
  std::vector<MetaCall> calls;
  bool enhanced = true;
  bool hasFrame = false;
  RECT frame{};  // 0.01 mm, as CreateEnhMetaFileW was given it
  int dpiX = 96, dpiY = 96;
  SIZE devicePixels{}, deviceMillimeters{};
  String description;
};

// Keeps a call the recording layer logged on a metafile DC.
void MetaKeepCall(DcObj& dc, TGdiRecord&& record);

}  // namespace gdi
