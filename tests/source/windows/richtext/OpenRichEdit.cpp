// The class the rich-text tests open the rich edit's internal state with.
#include "tests/source/windows/richtext/OpenRichEdit.h"

namespace richtest {

IMPLEMENT_CLASS(TOpenRichEdit, TqxDBRichEdit)

}  // namespace richtest
