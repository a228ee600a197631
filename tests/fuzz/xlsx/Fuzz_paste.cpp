// The spreadsheet's Paste of clipboard text: any UTF-16 text on the
// clipboard pasted from the active cell of a workbook (A1, C3, or a cell
// near the sheet's last corner), under either decimal separator. A paste
// either stores every field where it belongs, each reading back as exactly
// the text pasted (empty fields empty their cells), or raises
// EOleException for a text that does not fit or is over a limit and
// changes nothing.
//
// The input: a byte of options (the separator, the workbook), then the
// text as UTF-16 (two bytes a unit, little endian).
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/automation/Automation.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/CellRef.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/OleErrors.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support_automation/WorkbookFiles.h"

namespace {

struct TActive {
  const char* Cell;
  std::int32_t Row, Col;
};
const TActive kActive[] = {{"A1", 1, 1}, {"C3", 3, 3}, {"XFC1048575", 1048575, 16383}};

// A workbook whose active cell is the one given, as a file of the run.
String BookFile(std::size_t i) {
  static const std::vector<String> files = [] {
    std::vector<String> f;
    for (const TActive& a : kActive) {
      const std::string sheet = "<worksheet xmlns=\"" + std::string(kMainNs) +
                                "\"><sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"" + a.Cell +
                                "\" sqref=\"" + a.Cell + "\"/></sheetView></sheetViews><sheetData/></worksheet>";
      f.push_back(FuzzFile(u"paste-" + Utf8ToString(a.Cell) + u".xlsx", ZipParts(WorkbookParts(sheet))));
    }
    return f;
  }();
  return files[i];
}

Variant& Excel() {
  static Variant xl = CreateOleObject(u"Excel.Application");
  return xl;
}

// The fields of the text as a spreadsheet pastes it: lines end at CR LF
// (a last line without one counts), fields split at TAB.
std::vector<std::vector<String>> Fields(const String& text) {
  std::vector<std::vector<String>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(u"\r\n", at);
    if (end == String::npos) end = text.size();
    std::vector<String> fields;
    std::size_t start = at;
    for (std::size_t i = at; i <= end; ++i)
      if (i == end || text[i] == u'\t') {
        fields.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    lines.push_back(std::move(fields));
    at = end + 2;
  }
  return lines;
}

String Address(std::int32_t row, std::int32_t col) { return Utf8ToString(fw::xl::CellRefText(row, col)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  WorkbookLimits().CellsPerPaste = 300;
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t options = in.Byte();
  FormatSettings().DecimalSeparator = options & 1 ? u',' : u'.';
  FormatSettings().ThousandSeparator = options & 1 ? u'.' : u',';
  const TActive& active = kActive[(options >> 1) % 3];
  const std::string_view rest = in.Rest();
  String text;
  for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
    text += Char(static_cast<std::uint8_t>(rest[i]) | static_cast<std::uint8_t>(rest[i + 1]) << 8);
  Clipboard()->SetAsText(text);
  // What the server reads: the text up to its first NUL.
  const String pasted = Clipboard()->AsText();
  if (pasted != text.substr(0, text.find(u'\0'))) FuzzFail("the clipboard changed the text");

  Variant book = Excel().OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {BookFile((options >> 1) % 3)});
  Variant sheet = book.OlePropertyGet(u"ActiveSheet");
  const String before = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
  try {
    sheet.OleProcedure(u"Paste");
  } catch (const EOleException& e) {
    const String& m = e.Message;
    if (m.rfind(u"Paste: the limit of ", 0) != 0 && m.rfind(u"Paste: the text does not fit the sheet from ", 0) != 0)
      FuzzFail("Paste raised " + StringToUtf8(m));
    if (sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString() != before)
      FuzzFail("a refused paste changed the sheet");
    book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
    return;
  }
  const auto lines = Fields(pasted);
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (std::size_t k = 0; k < lines[r].size(); ++k) {
      const String a = Address(active.Row + std::int32_t(r), active.Col + std::int32_t(k));
      const Variant v = sheet.OlePropertyGet(u"Range", {a}).OlePropertyGet(u"Value");
      if (lines[r][k].empty() ? !VarIsEmpty(v) : VarToStr(v) != lines[r][k])
        FuzzFail("cell " + StringToUtf8(a) + " holds \"" + StringToUtf8(VarToStr(v)) + "\", not what was pasted");
    }
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
}
