// JPEG: the last byte picks the load options so that scaling, greyscale
// output and the fast DCT are explored too.
#include <cstdlib>

#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  JpegLoadOptions opt;
  if (size > 0) {
    const std::uint8_t k = data[size - 1];
    static const JpegScale scales[4] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter,
                                        JpegScale::Eighth};
    opt.Scale = scales[k & 3];
    opt.Grayscale = (k & 4) != 0;
    opt.FastDct = (k & 8) != 0;
    opt.Smoothing = (k & 16) != 0;
  }
  try {
    JpegInfo info;
    const Image img = DecodeJpeg(data, size, opt, &info);
    if (img.Pixels.size() != static_cast<std::size_t>(img.Width) * img.Height * 4) std::abort();
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
