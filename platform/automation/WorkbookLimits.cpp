/*
 * Holds the process-wide workbook and database limits as function-local statics, each built on its
 * first call.
 */
#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/DatabaseLimits.h"

TWorkbookLimits& WorkbookLimits() {
  static TWorkbookLimits limits;
  return limits;
}

TDatabaseLimits& DatabaseLimits() {
  static TDatabaseLimits limits;
  return limits;
}
