// The operator's edit of an exported customer list in LibreOffice Calc:
// three rows typed below the list (tools/lo-append-rows.py over
// python3-uno), in the exported sheet's columns: a new customer of a class
// not on file (N101, class Z99), a valid new one (N102), and a row whose
// code is already on file (C0002). Codes and texts go in as text, the price
// level and closing day as numbers. The edited workbook is saved as .xlsx
// and as legacy .xls.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace morvektest {

inline const char* const kCalcAddedRows = R"([
  ["N101", "北辰貿易有限公司", "北辰", "02-2601-1111", null, "231", null, "Z99", "未知分類",
   null, null, "新北市新店區北新路一段10號", null, null, null, "周文華", null, null, null,
   "E002", null, null, null, 2, null, 20],
  ["N102", "南港精機股份有限公司", "南港精機", "02-2782-2222", null, "115", null, "A01", "批發客戶",
   null, null, "台北市南港區忠孝東路七段5號", null, null, null, "林國棟", null, null, null,
   "E001", null, null, null, 1, null, 25],
  ["C0002", "已在檔案的客戶", "重複"]
])";

// Book (a file in Folder) edited in Calc and saved as "edited.xlsx" and
// "edited.xls" in Folder; the script's command line when it failed, else "".
inline std::string EditInCalc(const testsupport::TempFolder& Folder, const std::string& Book) {
  const std::string rows = Folder.Write("rows.json", kCalcAddedRows);
  const std::string command = "'" FERROWICK_SOURCE_DIR "/tools/lo-append-rows.py' '" + Book + "' '" +
                              Folder.File("edited") + "' '" + rows + "'";
  return std::system(command.c_str()) == 0 ? std::string() : command;
}

}  // namespace morvektest
