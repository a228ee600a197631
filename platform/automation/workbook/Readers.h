// Internal to platform/automation: reading workbook files. The format is
// found by content: "PK\3\4" with a workbook part is OOXML, D0 CF 11 E0 a
// compound file (legacy BIFF, read through libfreexl; an encrypted OOXML
// package inside one is refused). Anything else is refused. Each failure
// raises TWorkbookError with the reason, or TPackageError
// (package/PackageError.h) for a fault of the OOXML package or its XML (a
// damaged zip, a limit passed while inflating, malformed XML).
#pragma once

#include <memory>
#include <string>

#include "platform/automation/workbook/Model.h"

namespace fw::xl {

std::shared_ptr<TWorkbook> ReadWorkbook(std::shared_ptr<const std::string> bytes);
// Parses a sheet of an OOXML workbook on first use (no-op when loaded).
void LoadSheet(TWorkbook& book, TSheet& sheet);

// Parts of the reader the writer shares.
std::shared_ptr<TWorkbook> ReadXlsx(std::shared_ptr<const std::string> bytes);
std::shared_ptr<TWorkbook> ReadXls(const std::string& bytes);
// Whether a number format shows a date or time.
bool IsDateFormat(int numFmtId, std::string_view formatCode);

}  // namespace fw::xl
