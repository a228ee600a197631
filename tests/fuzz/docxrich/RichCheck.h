// What both targets check of a document read into rich text: it is read or
// raises TPackageError (nothing else escapes), and what was read writes as
// RTF that reads back to the same document.
#pragma once

#include <memory>
#include <string>

#include "platform/automation/package/PackageError.h"
#include "platform/automation/word/DocxRich.h"
#include "platform/graphics/RichText.h"
#include "tests/fuzz/FuzzTarget.h"

namespace docxrichfuzz {

inline void CheckRich(std::string bytes) {
  gdi::rich::TDocument doc;
  fw::word::TRichSection section;
  try {
    fw::word::ReadDocxRich(std::make_shared<std::string>(std::move(bytes)), doc, section);
  } catch (const fw::package::TPackageError&) {
    return;
  }
  if (section.Given && (section.PageWidth <= 0 || section.PageHeight <= 0))
    FuzzFail("a section without a page was given");
  gdi::rich::TDocument back;
  gdi::rich::ReadRtf(back, std::string_view(gdi::rich::WriteRtf(doc)));
  if (!gdi::rich::SameDocument(doc, back)) FuzzFail("the document's RTF reads back differently");
}

}  // namespace docxrichfuzz
