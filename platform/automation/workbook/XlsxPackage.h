// Internal to platform/automation: a workbook's OOXML package, read within
// the workbook limits (WorkbookLimits.h), with the parts the reader found
// through its relationships; the writer copies or replaces them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/package/Package.h"

namespace fw::xl {

struct TXlsxPackage : package::TZipPackage {
  explicit TXlsxPackage(std::shared_ptr<const std::string> bytes);

  std::string WorkbookPart, WorkbookRels, SharedStringsPart, StylesPart;
  std::vector<package::TRelationship> WorkbookRelations;
};

}  // namespace fw::xl
