// Internal to platform/automation: the texts of cells and sheet names as a
// workbook's parts hold them. A character XML 1.0 cannot hold is written
// "_xHHHH_" (and a literal "_xHHHH_" escaped as "_x005F_xHHHH_"), so that
// every text goes into a part and comes back as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/System.h"

namespace fw::xl {

// Texts of cells: "_xHHHH_" decoded ("_x005F_" gives "_").
String DecodeCellText(std::string_view utf8);
// Escaped for element content or a double-quoted attribute: characters XML
// 1.0 cannot hold as "_xHHHH_", a literal "_xHHHH_" as "_x005F_xHHHH_", CR
// as "&#13;".
void AppendCellText(std::string& out, StringView text);

}  // namespace fw::xl
