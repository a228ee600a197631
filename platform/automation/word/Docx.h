// Internal to platform/automation: word-processing documents as OOXML
// packages (.docx), read into and written from the document model
// (Document.h).
//
// Reading: the package's main part (found through its relationships, part
// names ignoring case) must be a WordprocessingML document in UTF-8,
// transitional or strict. It is checked whole by libxml2 first (no
// network, no document type declaration, no entities beyond XML's five,
// libxml2's nesting limit), counted against the limits (DocumentLimits.h),
// then split into the model by its tags' byte offsets, so that whatever the
// model keeps as read goes back byte for byte. Every other part stays in
// the package, read once; a legacy .doc (a compound file), a workbook and
// anything else are refused. Failures raise TWorkbookError with the reason.
//
// Writing: a document read from a file is written with every other part
// copied as it is stored (styles, headers, pictures, settings) and only
// the main part made anew; a new document gets the minimal parts. The file
// is replaced atomically (platform/core/AtomicFile.h): on any failure the
// old file stays and TWorkbookError gives the system's reason.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/automation/word/Document.h"

namespace fw::xl::word {

std::shared_ptr<TDocument> ReadDocx(std::shared_ptr<const std::string> Bytes);

// AfterTemp, when set, runs once the temporary file is complete and before
// the rename (tests inject failures there).
void WriteDocx(TDocument& Doc, const std::string& Path,
               const std::function<void(const std::string& TempPath)>& AfterTemp = {});

}  // namespace fw::xl::word
