// Cell texts shaped like the tool's customer list, for the benchmarks of the
// spreadsheet server and the grid's files: per 33 columns, codes with U+007F
// and leading zeros, Chinese names and addresses, small integers and empty
// cells.
#pragma once

#include "platform/core/SysUtils.h"

namespace benchsupport {

inline String CustomerCell(int row, int col) {
  static const String names[] = {u"大同股份有限公司", u"鴻海精密工業股份有限公司", u"台灣積體電路製造", u"宏碁股份有限公司"};
  switch (col % 6) {
    case 0: return u"\x7f" + IntToStr(1000000 + row).substr(1);
    case 1: return names[row % 4];
    case 2: return u"台北市中山區中山北路三段" + IntToStr(row % 500) + u"號";
    case 3: return IntToStr(row % 31);
    case 4: return u"0" + IntToStr(2000000 + row);
    default: return u"";
  }
}

}  // namespace benchsupport
