#include "platform/automation/DatabaseLimits.h"
#include "platform/automation/WorkbookLimits.h"

TWorkbookLimits& WorkbookLimits() {
  static TWorkbookLimits limits;
  return limits;
}

TDatabaseLimits& DatabaseLimits() {
  static TDatabaseLimits limits;
  return limits;
}
