// Internal to gridlib/render: how pictures of this library read files.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace render {

// The largest picture file read (the graphics layer's image cap).
constexpr std::size_t kMaxPictureFileBytes = 256u << 20;

// Path itself when it exists; otherwise each component (after the first
// that is missing) matched ignoring case, listing one folder per component
// and taking the first match in name order. Empty when nothing matches.
String ResolvePathIgnoringCase(const String& Path);
// The bytes of a regular file (resolved as above) of at most
// kMaxPictureFileBytes; false for anything else (missing, a folder, a
// FIFO or device, too large, unreadable). Never blocks on special files.
bool ReadRegularFile(const String& Path, std::vector<Byte>& Bytes);

}  // namespace render
