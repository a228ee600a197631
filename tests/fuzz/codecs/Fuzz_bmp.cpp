// BMP files and packed DIBs: whatever decodes must save at its own depth and
// read back to the same size.
#include <cstdlib>

#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

static void Check(const Image& img) {
  const Bytes again = EncodeBmp(img, img.Depth);
  const Image back = DecodeBmp(again.data(), again.size());
  if (back.Width != img.Width || back.Height != img.Height || back.Depth != img.Depth) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Check(DecodeBmp(data, size));
  } catch (const EInvalidGraphic&) {
  }
  try {
    Check(DecodeDib(data, size));
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
