// Arbitrary bytes opened as a word document by "Word.Basic"'s reader
// (RichCheck.h says what must hold).
#include "RichCheck.h"

FERROWICK_FUZZ_TARGET() { docxrichfuzz::CheckRich(std::string(reinterpret_cast<const char*>(Data), Size)); }
