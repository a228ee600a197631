// Raw rows handed to the library bitmap with any dimensions and length: a
// buffer that is too short is refused, a loaded picture survives every draw
// mode and effect at any target size, and sleeping keeps its bytes.
#include <cstring>

#include "platform/graphics/codecs/Codecs.h"
#include "source/windows/grid/qxbitmap.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const TSize dims{data[0] % 48, data[1] % 48};
  const Integer w = data[2] % 64, h = data[3] % 64;
  const Byte flags = data[4], tint = data[5];
  const std::uint8_t* bits = data + 6;
  const Integer length = static_cast<Integer>(size - 6);

  TqxBitmap* b = Create<TqxBitmap>();
  bool refused = false;
  try {
    b->LoadFromMemory(bits, length, dims);
  } catch (const EInvalidGraphic&) {
    refused = true;
  }
  const Integer rowInc = dims.cx * 3 + dims.cx % 4;
  Check(refused == (dims.cx > 0 && dims.cy > 0 && length < rowInc * dims.cy));
  Check(b->Empty() == (refused || dims.cx == 0 || dims.cy == 0));
  if (!b->Empty()) {
    Check(std::memcmp(b->Bits(), bits, static_cast<std::size_t>(b->Size())) == 0);
    b->SetTransparent(flags & 1);
    b->SetSmoothStretching(flags & 2);
    if (flags & 4) b->SetTransparentColor(static_cast<TColor>(tint * 0x010101));
    TBitmap* target = Create<TBitmap>();
    target->SetSize(w + 1, h + 1);
    b->SmoothStretchDraw(target->Canvas(), TRect{0, 0, w, h});
    b->StretchDraw(target->Canvas(), TRect{1, 1, w, h});
    target->Canvas()->Draw(0, 0, b);
    b->TileDraw(target->Canvas(), TRect{0, 0, w, h});
    b->Colorize(tint * 2, 256, 510 - tint);
    b->Mask(b->Pixels[0][0]);
    b->Resize(w, h);
    if (!b->Empty()) {
      const std::vector<Byte> kept(static_cast<const Byte*>(b->Bits()),
                                   static_cast<const Byte*>(b->Bits()) + b->Size());
      b->Sleep();
      b->Wake();
      Check(std::memcmp(b->Bits(), kept.data(), kept.size()) == 0);
    }
    target->Free();
  }
  b->Free();
  return 0;
}
