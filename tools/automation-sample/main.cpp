// Runs the tool's export sequence against the "Excel.Application" server on
// generated customers: the clipboard text as the export builds it (U+007F
// before the codes, a TAB after every field, CR LF after every line),
// Visible, WorkBooks.Add(-4167), the sheet named "Sheet1", Paste, then
// ActiveWorkBook.SaveAs. Then it reads the file back as the grid's import
// does and prints every row, tab-separated.
// Usage: automation-sample <folder> [rows]
#include <cstdio>
#include <cstdlib>

#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: automation-sample <folder> [rows]\n");
    return 2;
  }
  setenv("FERROWICK_UI", "headless", 0);
  String folder = IncludeTrailingPathDelimiter(ExpandFileName(Utf8ToString(argv[1])));
  ForceDirectories(folder);
  int rows = argc > 2 ? std::atoi(argv[2]) : 5;
  const char16_t* heads[] = {u"客戶編號", u"公司全名", u"公司簡稱", u"公司電話", u"郵遞區號", u"統一編號", u"公司地址",
                             u"取價方式", u"結帳日"};
  const char16_t* names[] = {u"大同股份有限公司", u"O'Brien & Sons", u"\"Quoted\" Ltd", u"鴻海精密工業"};
  String text;
  for (const char16_t* h : heads) text += String(h) + u"\t";
  text += u"\r\n";
  for (int i = 0; i < rows; ++i) {
    String code = IntToStr(100000 + i).substr(1);
    text += u"\x7f" + code + u"\t" + names[i % 4] + u"\t" + String(names[i % 4]).substr(0, 2) + u"\t" + u"02-2" +
            IntToStr(3000000 + i) + u"\t" + u"0" + IntToStr(4000 + i) + u"\t" + u"0" + IntToStr(4595257 + i) + u"\t" +
            u"台北市中山區中山北路" + IntToStr(i + 1) + u"號\t" + IntToStr(1 + i % 3) + u"\t" + IntToStr(25) + u"\t\r\n";
  }
  Clipboard()->SetAsText(text);
  String file = folder + u"sample.xls";
  try {
    Variant excel;
    try {
      excel = CreateOleObject(u"Excel.Application");
      excel.OlePropertySet(u"Visible", true);
      excel.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
      excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OlePropertySet(u"Name", u"Sheet1");
      excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
    } catch (...) {
      excel.OlePropertyGet(u"activeworkbook").OleProcedure(u"saveas", {file});
      throw;
    }
    excel.OlePropertyGet(u"activeworkbook").OleProcedure(u"saveas", {file});
    excel.OleProcedure(u"Quit");

    Variant xl = CreateOleObject(u"excel.application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
    Variant values = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
    std::printf("%s %s\n", StringToUtf8(file).c_str(), StringToUtf8(address).c_str());
    for (Integer r = 1; r <= VarArrayHighBound(values, 1); ++r) {
      String line;
      for (Integer c = 1; c <= VarArrayHighBound(values, 2); ++c) {
        String t = VarToStr(values.GetElement(r, c));
        if (!t.empty() && t[0] == u'\x7f') t = u"<7F>" + t.substr(1);
        line += (c > 1 ? u"\t" : u"") + t;
      }
      std::printf("%s\n", StringToUtf8(line).c_str());
    }
    book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
    xl.OleProcedure(u"Quit");
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", StringToUtf8(e.ClassName()).c_str(), e.what());
    return 1;
  }
  return 0;
}
