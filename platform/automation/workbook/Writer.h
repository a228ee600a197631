// Internal to platform/automation: writing a workbook as OOXML, streaming.
// A new workbook gets the minimal parts; one opened from OOXML keeps every
// untouched part byte for byte, gets its changed sheets rewritten from
// their originals with only <dimension> and <sheetData> replaced, new shared
// strings appended after the old ones, and its workbook part, relationships
// and content types changed only for added or renamed sheets and the active
// sheet. The calculation chain is dropped.
//
// The file is replaced as platform/core/AtomicFile.h replaces files: written
// as a temporary file in the target's folder, flushed to the disk and then
// renamed over the target (through a symbolic link, over the file it points
// to); on any failure the old file stays, the temporary file is removed and
// TWorkbookError gives the system's reason (TPackageError when the zip
// archive cannot be written or a part of the source cannot be read).
#pragma once

#include <functional>
#include <string>

#include "platform/automation/workbook/Model.h"

namespace fw::xl {

constexpr std::size_t kMaxCellText = 32767;

// afterTemp, when set, runs once the temporary file is complete and before
// the rename (tests inject failures there).
void WriteXlsx(TWorkbook& book, const std::string& path,
               const std::function<void(const std::string& tempPath)>& afterTemp = {});

}  // namespace fw::xl
