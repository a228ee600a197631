/*
 * Reaches office automation servers, attaching to a running instance before creating one, and
 * quits one while swallowing its own errors.
 */
#include "gridlib/services/OfficeServers.h"

#include "gridlib/core/VynGrid.h"
#include "platform/automation/Automation.h"
#include "platform/ui/Forms.h"

namespace gridservices {

void QuitQuietly(Variant& Server) {
  try {
    Server.OleProcedure(u"Quit");
  } catch (Exception&) {
  }
  Server.Clear();
}

Variant AttachOrCreateServer(const String& ProgID, const String& Missing, TBusyCursor& Busy, bool& Created) {
  Created = false;
  try {
    return GetActiveOleObject(ProgID);
  } catch (Exception&) {
  }
  try {
    Variant server = CreateOleObject(ProgID);
    Created = true;
    return server;
  } catch (Exception&) {
    // The cursor is restored before raising, so it does not stay busy through the error.
    Busy.Restore();
    throw EVynGridError(Missing);
  }
}

}  // namespace gridservices
