// Icons and cursors.
#include "../FuzzTarget.h"
#include "platform/graphics/codecs/Codecs.h"

using namespace codecs;

FERROWICK_FUZZ_TARGET() {
  try {
    const IconFile icon = DecodeIcon(Data, Size);
    // A file the decoder accepts must hold at least one entry; a refusal arrives as
    // EInvalidGraphic and is ignored below.
    if (icon.Entries.empty()) FuzzFail("an icon file without entries was accepted");
    // Colour pixels take four bytes each, so a 16x16 entry holds 1024.
    for (const IconEntry& e : icon.Entries)
      if (e.Mask.Width != e.Color.Width || e.Mask.Height != e.Color.Height ||
          e.Color.Pixels.size() != static_cast<std::size_t>(e.Color.Width) * e.Color.Height * 4)
        FuzzFail("an entry's mask or pixels disagree with its size");
    (void)PickIconEntry(icon, 32, 32);
  } catch (const EInvalidGraphic&) {
  }
}
