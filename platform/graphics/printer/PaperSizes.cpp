// The paper table and the device names block of the common dialogs.
#include <cstring>

#include "platform/graphics/Printers.h"

// Built once on first use; FindPaperSize hands out pointers into it, which stay valid from then
// on.
const std::vector<TPaperSize>& PaperSizes() {
  // The printer driver interface's codes; sizes portrait, 0.1 mm.
  static const std::vector<TPaperSize> table = {
      {DMPAPER_LETTER, u"Letter", 2159, 2794},   {3, u"Tabloid", 2794, 4318},
      {4, u"Ledger", 4318, 2794},                {DMPAPER_LEGAL, u"Legal", 2159, 3556},
      {6, u"Statement", 1397, 2159},             {DMPAPER_EXECUTIVE, u"Executive", 1841, 2667},
      {DMPAPER_A3, u"A3", 2970, 4200},           {DMPAPER_A4, u"A4", 2100, 2970},
      {DMPAPER_A5, u"A5", 1480, 2100},           {DMPAPER_B4, u"B4 (JIS)", 2570, 3640},
      {DMPAPER_B5, u"B5 (JIS)", 1820, 2570},     {14, u"Folio", 2159, 3302},
      {20, u"Envelope #10", 1048, 2413},         {27, u"Envelope DL", 1100, 2200},
      {28, u"Envelope C5", 1620, 2290},
  };
  return table;
}

// Linear search giving the first entry with the code, or nullptr for a code not in the table.
const TPaperSize* FindPaperSize(short Code) {
  for (const TPaperSize& p : PaperSizes())
    if (p.Code == Code) return &p;
  return nullptr;
}

HGLOBAL MakeDevNames(const String& Driver, const String& Device, const String& Output) {
  constexpr std::size_t head = sizeof(DEVNAMES) / sizeof(Char);
  const std::size_t chars = head + Driver.size() + Device.size() + Output.size() + 3;
  // Offsets are WORDs counted in Chars, so a block over 0xFFFF Chars could not address its last
  // name; GHND also zero-fills the block.
  if (chars > 0xFFFF) return 0;
  HGLOBAL block = GlobalAlloc(GHND, chars * sizeof(Char));
  if (!block) return 0;
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  auto* text = reinterpret_cast<Char*>(names);
  std::size_t at = head;
  // Each name is copied at the running offset and followed by its zero: with names "a", "bc" and
  // "", the offsets are head, head + 2 and head + 5, and the block ends at head + 6 Chars, exactly
  // chars.
  auto put = [&](const String& s) {
    const WORD offset = static_cast<WORD>(at);
    std::memcpy(text + at, s.data(), s.size() * sizeof(Char));
    at += s.size();
    text[at++] = 0;
    return offset;
  };
  names->wDriverOffset = put(Driver);
  names->wDeviceOffset = put(Device);
  names->wOutputOffset = put(Output);
  names->wDefault = 0;
  GlobalUnlock(block);
  return block;
}

bool ReadDevNames(HGLOBAL Block, String& Driver, String& Device, String& Output) {
  Driver.clear();
  Device.clear();
  Output.clear();
  if (!Block) return false;
  // The block's size in Chars bounds every scan, so a name whose zero lies outside the block is
  // rejected instead of being read past the end.
  const std::size_t chars = GlobalSize(Block) / sizeof(Char);
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(Block));
  if (!names) return false;
  const auto* text = reinterpret_cast<const Char*>(names);
  constexpr std::size_t head = sizeof(DEVNAMES) / sizeof(Char);
  // A name runs to its zero; one that starts in the header or runs off
  // the block's end makes the block unreadable.
  auto take = [&](WORD offset, String& out) {
    if (offset < head || offset >= chars) return false;
    std::size_t end = offset;
    while (end < chars && text[end] != 0) ++end;
    if (end == chars) return false;
    out.assign(text + offset, end - offset);
    return true;
  };
  // Stops at the first bad name; on failure all three outputs are cleared, so a caller never sees
  // part of a block.
  const bool ok = take(names->wDriverOffset, Driver) && take(names->wDeviceOffset, Device) &&
                  take(names->wOutputOffset, Output);
  GlobalUnlock(Block);
  if (!ok) {
    Driver.clear();
    Device.clear();
    Output.clear();
  }
  return ok;
}
