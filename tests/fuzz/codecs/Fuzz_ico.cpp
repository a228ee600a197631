// Icons and cursors.
#include <cstdlib>

#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const IconFile icon = DecodeIcon(data, size);
    if (icon.Entries.empty()) std::abort();
    for (const IconEntry& e : icon.Entries)
      if (e.Mask.Width != e.Color.Width || e.Mask.Height != e.Color.Height ||
          e.Color.Pixels.size() != static_cast<std::size_t>(e.Color.Width) * e.Color.Height * 4)
        std::abort();
    (void)PickIconEntry(icon, 32, 32);
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
