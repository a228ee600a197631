// Internal to platform/automation: the fault the zip package and its XML
// reading raise, and the formats read through them (documents) for their
// own faults. Reason is whole and in English ("part word/document.xml:
// malformed XML"); the server that catches it adds the file.
#pragma once

#include <string>

namespace fw::package {

struct TPackageError {
  std::string Reason;
};

}  // namespace fw::package
