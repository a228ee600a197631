// GIF: the first image, its indices and colours must agree with its size.
#include <cstdlib>

#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    GifInfo info;
    const Image img = DecodeGif(data, size, &info);
    const std::size_t n = static_cast<std::size_t>(img.Width) * img.Height;
    if (img.Pixels.size() != n * 4 || img.Indices.size() != n) std::abort();
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
