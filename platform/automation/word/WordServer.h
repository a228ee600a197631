// Internal to platform/automation: the "Word.Application" server, a
// word-processing application over real .docx files (docs/automation.md,
// "The document server").
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer WordServer();

}  // namespace fw::automation
