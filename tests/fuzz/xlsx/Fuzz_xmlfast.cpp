// The fast reader of sheets and shared strings against libxml2 on arbitrary
// bytes (the first byte chooses how many bytes each pull hands over): what
// the fast reader reads, libxml2 must read without an error and with the
// same events; what it declines is libxml2's to decide.
#include <algorithm>
#include <string>

#include "tests/fuzz/FuzzTarget.h"
#include "tests/platform/automation/XmlEvents.h"

FERROWICK_FUZZ_TARGET() {
  if (Size == 0) return;
  const std::size_t chunk = std::size_t(1) + Data[0] % 64 * (Data[0] >= 128 ? 4096 : 1);
  const std::string doc(reinterpret_cast<const char*>(Data + 1), Size - 1);
  const xmlevents::TOutcome fast = xmlevents::Read(doc, true, chunk);
  if (fast.Declined) return;
  if (!fast.Error.empty()) FuzzFail("the fast reader raised without a handler's failure: " + fast.Error);
  const xmlevents::TOutcome reference = xmlevents::Read(doc, false, 1 << 20);
  if (!reference.Error.empty()) FuzzFail("read by the fast reader, refused by libxml2: " + reference.Error);
  if (fast.Events != reference.Events) {
    std::size_t i = 0;
    while (i < fast.Events.size() && i < reference.Events.size() && fast.Events[i] == reference.Events[i]) ++i;
    FuzzFail("events differ at " + std::to_string(i) + ": " + (i < fast.Events.size() ? fast.Events[i] : "<end>") +
             " against " + (i < reference.Events.size() ? reference.Events[i] : "<end>"));
  }
}
