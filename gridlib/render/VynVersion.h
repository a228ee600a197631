// The version text of the library's components: a version number holding
// one byte a part, major first (0x01020001), read as "1.2.0.1". Every byte
// is shown, zeros included; nothing else is added.
#pragma once

#include "platform/core/System.h"

String VersionNrText(Integer Nr);
