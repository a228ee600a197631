#include "platform/automation/WorkbookLimits.h"

TWorkbookLimits& WorkbookLimits() {
  static TWorkbookLimits limits;
  return limits;
}
