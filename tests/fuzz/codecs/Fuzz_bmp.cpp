// BMP files and packed DIBs: whatever decodes must save at its own depth and
// read back to the same size.
#include "../FuzzTarget.h"
#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

static void Check(const Image& img) {
  const Bytes again = EncodeBmp(img, img.Depth);
  const Image back = DecodeBmp(again.data(), again.size());
  if (back.Width != img.Width || back.Height != img.Height || back.Depth != img.Depth) FuzzFail("the bitmap saved at its own depth reads back different");
}

FERROWICK_FUZZ_TARGET() {
  try {
    Check(DecodeBmp(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  try {
    Check(DecodeDib(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
}
