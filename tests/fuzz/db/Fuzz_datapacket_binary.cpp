// Binary data packets. The reader checks the closing CRC-32 before anything
// else, so the target writes the right one over the last four bytes: the
// fuzzer then reaches the field list and the rows.
#include <zlib.h>

#include "PacketCheck.h"

FERROWICK_FUZZ_TARGET() {
  std::vector<Byte> packet(Data, Data + Size);
  if (packet.size() >= 4) {
    const std::size_t body = packet.size() - 4;
    const uLong crc = crc32(crc32(0, nullptr, 0), packet.data(), static_cast<uInt>(body));
    for (int i = 0; i < 4; ++i) packet[body + i] = static_cast<Byte>(crc >> (8 * i));
  }
  fuzzdb::CheckPacket(packet.data(), packet.size());
}
