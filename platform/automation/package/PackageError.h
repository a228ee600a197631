// Internal to platform/automation: a reason an OOXML package cannot be read
// or written, raised by the zip package and its XML reading, and by the
// document reader and writer for a document's own faults (a workbook's
// have TWorkbookError). The reason is whole ("part word/document.xml: line
// 2: ..."); the server that catches it adds the file.
#pragma once

#include <string>

namespace fw::package {

struct TPackageError {
  std::string Reason;
};

}  // namespace fw::package
