// Internal to platform/automation: the "Excel.Application" server.
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer ExcelServer();

}  // namespace fw::automation
