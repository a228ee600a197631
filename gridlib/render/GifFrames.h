// Internal to gridlib/render: the frame scan of animated GIFs that
// THTMLPicture loads (the fuzz target calls it directly). Byte by byte, as the picture has always
// counted frames: a frame starts at a byte 0x21 with at least 9 bytes after
// it, followed by F9 04 and, 8 bytes on, an image descriptor (2C). Every
// read is bounded.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/System.h"

namespace render {

// Offsets of the frame starts, in order (empty for no GIF).
std::vector<std::size_t> GifFrameStarts(const Byte* Data, std::size_t Size);

struct TGifFrame {
  Word X = 0, Y = 0, Width = 0, Height = 0;  // the image descriptor
  Byte Packed = 0;                            // of the graphic control extension
  Word Delay = 0;                             // hundredths of a second
};
// The frame at Start (a frame start); false when its descriptor is cut off.
bool ReadGifFrame(const Byte* Data, std::size_t Size, std::size_t Start, TGifFrame& Frame);

// The logical screen size (0 x 0 when the header is cut off).
void GifScreenSize(const Byte* Data, std::size_t Size, Word& Width, Word& Height);

// The bytes that load as frame Index (1-based) of the starts: everything
// but the bytes from the first frame's start up to that frame's. Index
// outside the starts gives all the bytes.
std::vector<Byte> GifFrameBytes(const Byte* Data, std::size_t Size, const std::vector<std::size_t>& Starts,
                                Integer Index);

}  // namespace render
