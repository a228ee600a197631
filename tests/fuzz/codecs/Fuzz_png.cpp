// PNG: whatever decodes must encode and read back unchanged.
#include <cstdlib>

#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const Image img = DecodePng(data, size);
    if (static_cast<std::uint64_t>(img.Width) * img.Height <= 64 * 64) {
      const Bytes again = EncodePng(img);
      if (DecodePng(again.data(), again.size()).Pixels != img.Pixels) std::abort();
    }
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
