// GIF: the first image, its indices and colours must agree with its size.
#include "../FuzzTarget.h"
#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

FERROWICK_FUZZ_TARGET() {
  try {
    GifInfo info;
    const Image img = DecodeGif(Data, Size, &info);
    const std::size_t n = static_cast<std::size_t>(img.Width) * img.Height;
    if (img.Pixels.size() != n * 4 || img.Indices.size() != n) FuzzFail("pixels or indices disagree with the size");
  } catch (const EInvalidGraphic&) {
  }
}
