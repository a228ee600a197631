// XML data packets as a client data set loads them from a file or stream
// (language packets, saved client data).
#include "PacketCheck.h"

FERROWICK_FUZZ_TARGET() { fuzzdb::CheckPacket(Data, Size); }
