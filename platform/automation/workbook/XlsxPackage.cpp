/*
 * Opens a workbook's zip package, with its part, total byte and zip entry limits drawn from
 * WorkbookLimits through WorkbookPackageLimits.
 */
#include "platform/automation/workbook/XlsxPackage.h"

#include "platform/automation/WorkbookLimits.h"

namespace fw::xl {
namespace {

package::TPackageLimits WorkbookPackageLimits() {
  const TWorkbookLimits& l = WorkbookLimits();
  return {l.PartBytes, l.TotalBytes, l.ZipEntries};
}

}  // namespace

TXlsxPackage::TXlsxPackage(std::shared_ptr<const std::string> bytes)
    : TZipPackage(std::move(bytes), WorkbookPackageLimits) {}

}  // namespace fw::xl
