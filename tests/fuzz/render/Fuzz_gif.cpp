// Picture bytes of any kind, GIFs above all: the frame scan stays inside the
// bytes, a frame's bytes are the file minus the frames before it, and
// loading any frame either works or fails with the picture's own error,
// never reading outside the data.
#include <memory>

#include "gridlib/render/GifFrames.h"
#include "gridlib/render/PictureContainer.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto starts = render::GifFrameStarts(data, size);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    fuzz::Check(starts[i] + 9 < size && data[starts[i]] == 0x21 && data[starts[i] + 8] == 0x2C);
    if (i) fuzz::Check(starts[i] > starts[i - 1]);
    render::TGifFrame f;
    const bool whole = render::ReadGifFrame(data, size, starts[i], f);
    fuzz::Check(whole == (size - starts[i] >= 17));
    const auto bytes = render::GifFrameBytes(data, size, starts, static_cast<Integer>(i + 1));
    fuzz::Check(bytes.size() == size - (starts[i] - starts.front()));
  }
  Word w = 0, h = 0;
  render::GifScreenSize(data, size, w, h);

  // Through the picture: frame 1 and, for an animation, another one.
  auto stream = std::make_unique<TMemoryStream>();
  if (size) stream->WriteBuffer(data, static_cast<Integer>(size));
  std::unique_ptr<THTMLPicture> pic(Create<THTMLPicture>());
  if (!starts.empty()) pic->SetFrame(static_cast<Integer>(size % (starts.size() + 2)));
  try {
    stream->SetPosition(0);
    pic->LoadFromStream(stream.get());
    fuzz::Check(pic->Width() >= 0 && pic->Height() >= 0);
    if (pic->IsGIF()) fuzz::Check(pic->FrameCount() == static_cast<Integer>(starts.size()));
    for (int tick = 0; tick < 3; ++tick) pic->Step();
  } catch (const Exception&) {
    // The picture's own errors for bytes that do not load.
  }
  return 0;
}
