// JPEG: the last byte picks the load options so that scaling, greyscale
// output and the fast DCT are explored too.
#include "../FuzzTarget.h"
#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

FERROWICK_FUZZ_TARGET() {
  JpegLoadOptions opt;
  if (Size > 0) {
    const std::uint8_t k = Data[Size - 1];
    static const JpegScale scales[4] = {JpegScale::Full, JpegScale::Half, JpegScale::Quarter,
                                        JpegScale::Eighth};
    opt.Scale = scales[k & 3];
    opt.Grayscale = (k & 4) != 0;
    opt.FastDct = (k & 8) != 0;
    opt.Smoothing = (k & 16) != 0;
  }
  try {
    JpegInfo info;
    const Image img = DecodeJpeg(Data, Size, opt, &info);
    if (img.Pixels.size() != static_cast<std::size_t>(img.Width) * img.Height * 4) FuzzFail("pixels disagree with the size");
  } catch (const EInvalidGraphic&) {
  }
}
