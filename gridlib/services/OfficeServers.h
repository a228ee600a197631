// Internal to gridlib/services: the office programs' automation servers as
// the grid's worksheet and document exports reach them.
#pragma once

#include "platform/core/Variant.h"

class TBusyCursor;

namespace gridservices {

// Ends an instance without letting a failure of its own hide the caller's.
void QuitQuietly(Variant& Server);

// The running server of ProgID, or else a new one (Created says which).
// When neither can be had, the cursor comes back and EVynGridError with
// Missing ("Excel OLE server not found") is raised.
Variant AttachOrCreateServer(const String& ProgID, const String& Missing, TBusyCursor& Busy, bool& Created);

}  // namespace gridservices
