// Opens arbitrary bytes as a document through "Word.Application", as the
// grid's AppendToDoc opens an operator's file (DocumentCheck.h says what
// must hold).
#include "DocumentCheck.h"

FERROWICK_FUZZ_TARGET() {
  docxfuzz::CheckDocumentFile(FuzzFile(u"in.docx", std::string_view(reinterpret_cast<const char*>(Data), Size)));
}
