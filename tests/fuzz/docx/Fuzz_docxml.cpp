// Arbitrary bytes as the text part of a document package, so that the
// mutations reach the reader's XML rather than the zip around it
// (DocumentCheck.h says what must hold).
#include "DocumentCheck.h"
#include "tests/support_automation/DocumentFiles.h"

FERROWICK_FUZZ_TARGET() {
  TParts parts = DocumentParts("");
  parts[2].second.assign(reinterpret_cast<const char*>(Data), Size);
  docxfuzz::CheckDocumentFile(FuzzFile(u"in.docx", ZipParts(parts)));
}
