// Internal to platform/automation: the "Excel.Application" server.
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer ExcelServer();

// The hook SetWorkbookSaveHook sets; the document server runs it too.
std::function<void(const String&)>& SaveHook();

}  // namespace fw::automation
