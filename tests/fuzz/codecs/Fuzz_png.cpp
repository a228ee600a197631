// PNG: whatever decodes must encode and read back unchanged.
#include "../FuzzTarget.h"
#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

FERROWICK_FUZZ_TARGET() {
  try {
    const Image img = DecodePng(Data, Size);
    // Only images of at most 4096 pixels, such as 64x64 or 1x4096, are encoded again.
    if (static_cast<std::uint64_t>(img.Width) * img.Height <= 64 * 64) {
      const Bytes again = EncodePng(img);
      // Only the pixel buffers are compared, not the image's other fields.
      if (DecodePng(again.data(), again.size()).Pixels != img.Pixels) FuzzFail("the image encoded again reads back different");
    }
  } catch (const EInvalidGraphic&) {
  }
}
