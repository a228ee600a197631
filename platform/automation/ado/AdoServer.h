// Internal to platform/automation: the desktop database servers
// "ADODB.Connection" and "ADODB.RecordSet" (docs/automation.md).
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer AdoConnectionServer();
TOleServer AdoRecordSetServer();

}  // namespace fw::automation
