// Internal to platform/automation: word-processing documents as OOXML
// packages (.docx), read into and written from the document model
// (Document.h).
//
// Reading: the package's main part (found through its relationships, part
// names ignoring case) must be a WordprocessingML document in UTF-8,
// transitional or strict. libxml2 checks it as it is inflated (no network,
// no document type declaration, no entities beyond XML's five, libxml2's
// nesting limit), its bytes, elements and characters counted against the
// limits (DocumentLimits.h) as they come, so a part over one is refused
// when it passes it, having cost little more than the piece being read:
// nothing of the part is kept. A part that passed is inflated a second
// time and split into the model by its tags' byte offsets as it comes, so
// that whatever the model keeps as read goes back byte for byte; what the
// model does not hold (comments and blanks between blocks) is passed over.
// Every other part stays in the package, read once; a legacy .doc (a
// compound file), a workbook and anything else are refused.
// Failures raise TPackageError with the reason.
//
// Writing: a document read from a file is written with every other part
// copied as it is stored (styles, headers, pictures, settings) and only
// the main part made anew; a new document gets the minimal parts. The file
// is replaced atomically (platform/core/AtomicFile.h): on any failure the
// old file stays and TPackageError gives the system's reason.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/package/Package.h"
#include "platform/automation/word/Document.h"

namespace fw::word {

// What a document's package may cost (DocumentLimits.h), read at every check.
package::TPackageLimits DocumentPackageLimits();

// The bytes of a document file within the file-size limit (DocumentLimits.h);
// a missing file, one that cannot be read (the system's reason) or one over
// the limit raises TPackageError.
std::shared_ptr<const std::string> ReadDocumentFile(const String& Path);

// Opening, shared by the readers of the document servers: a compound file
// or anything but a zip package is refused, the package is read within the
// document limits and its main part found through its relationships.
struct TDocxPackage {
  std::shared_ptr<package::TZipPackage> Source;
  std::string MainPart;  // the stored name
};
TDocxPackage OpenDocxPackage(std::shared_ptr<const std::string> Bytes);
// A reader over a text part of the package as it is inflated: UTF-8 only
// (a UTF-16 mark or another declared encoding is refused), read by
// TXmlReader (Xml.h), at most the text-part limit of bytes.
std::unique_ptr<package::TXmlReader> DocxPartReader(package::TZipPackage& Source, const std::string& Part);
// One more element of a part read, against the element limit.
void CountDocxElement(const std::string& Part, std::int64_t& Elements);

// The document of an opened package (the package's Inflated tells what its
// reading cost, also when it raised).
std::shared_ptr<TDocument> ReadDocx(const TDocxPackage& Package);

// AfterTemp, when set, runs once the temporary file is complete and before
// the rename (tests inject failures there).
void WriteDocx(TDocument& Doc, const std::string& Path,
               const std::function<void(const std::string& TempPath)>& AfterTemp = {});

}  // namespace fw::word
