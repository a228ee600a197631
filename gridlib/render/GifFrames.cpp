/*
 * Scans raw GIF bytes for animation frames without decoding any image data. GifFrameStarts finds
 * the frame offsets, ReadGifFrame reads one frame's control and descriptor fields at such an
 * offset, and GifScreenSize reads the logical screen size from the header. GifFrameBytes builds a
 * buffer that loads as a chosen frame: the header plus that frame onward. All four take the same
 * (Data, Size) pair, and only the starts from GifFrameStarts are meant for ReadGifFrame and
 * GifFrameBytes.
 */
#include "gridlib/render/GifFrames.h"

namespace render {

namespace {
// Little-endian 16-bit value of p[0] and p[1]; the caller keeps both bytes in range.
Word Le16(const Byte* p) { return static_cast<Word>(p[0] | (p[1] << 8)); }
}  // namespace

std::vector<std::size_t> GifFrameStarts(const Byte* Data, std::size_t Size) {
  std::vector<std::size_t> starts;
  if (!Data || Size < 5) return starts;
  // The bound i + 9 < Size keeps the read of Data[i + 8] inside the buffer.
  for (std::size_t i = 0; i + 9 < Size; ++i)
    if (Data[i] == 0x21 && Data[i + 1] == 0xF9 && Data[i + 2] == 0x04 && Data[i + 8] == 0x2C) starts.push_back(i);
  return starts;
}

bool ReadGifFrame(const Byte* Data, std::size_t Size, std::size_t Start, TGifFrame& Frame) {
  // 21 F9 04 packed delay(2) index 00, then 2C left(2) top(2) width(2) height(2).
  if (!Data || Start > Size || Size - Start < 17) return false;
  const Byte* p = Data + Start;
  Frame.Packed = p[3];
  Frame.Delay = Le16(p + 4);
  Frame.X = Le16(p + 9);
  Frame.Y = Le16(p + 11);
  Frame.Width = Le16(p + 13);
  Frame.Height = Le16(p + 15);
  return true;
}

void GifScreenSize(const Byte* Data, std::size_t Size, Word& Width, Word& Height) {
  Width = Height = 0;
  // Ten bytes cover the header up to the end of the height field at offsets 8 and 9.
  if (!Data || Size < 10) return;
  Width = Le16(Data + 6);
  Height = Le16(Data + 8);
}

std::vector<Byte> GifFrameBytes(const Byte* Data, std::size_t Size, const std::vector<std::size_t>& Starts,
                                Integer Index) {
  // Index 1 also returns every byte, because first and current are then the same start. Example:
  // starts {100, 300} and Index 2 give bytes 0..99 followed by 300..end.
  if (Index <= 1 || static_cast<std::size_t>(Index) > Starts.size()) return std::vector<Byte>(Data, Data + Size);
  const std::size_t first = Starts.front(), current = Starts[static_cast<std::size_t>(Index) - 1];
  std::vector<Byte> out(Data, Data + first);
  out.insert(out.end(), Data + current, Data + Size);
  return out;
}

}  // namespace render
