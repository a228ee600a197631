// Legacy BIFF workbooks, through libfreexl. The library opens files by
// path, so the bytes read at Open are handed to it through an anonymous
// in-memory file: the workbook never sees later changes to the file.
#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/core/DateUtils.h"

namespace fw::xl {
namespace {

[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

std::string FreexlText(int rc) {
  switch (rc) {
    case FREEXL_INSUFFICIENT_MEMORY: return "out of memory";
    case FREEXL_INVALID_CFBF_HEADER: return "the compound file header is invalid";
    case FREEXL_CFBF_READ_ERROR: return "the compound file cannot be read";
    case FREEXL_CFBF_SEEK_ERROR: return "the compound file is truncated";
    case FREEXL_CFBF_INVALID_SIGNATURE: return "the compound file signature is invalid";
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return "the compound file sector size is invalid";
    case FREEXL_CFBF_EMPTY_FAT_CHAIN: return "the compound file allocation chain is empty";
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY: return "the compound file allocation table is invalid";
    case FREEXL_BIFF_INVALID_BOF: return "a BIFF record is invalid";
    case FREEXL_BIFF_INVALID_SST: return "the shared string table is invalid";
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "a shared string index is invalid";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "the compound file holds no workbook";
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: return "a sheet index is invalid";
    case FREEXL_INVALID_CHARACTER: return "a text has characters outside its code page";
    case FREEXL_UNSUPPORTED_CHARSET: return "the workbook's code page is not supported";
    case FREEXL_ILLEGAL_CELL_ROW_COL: return "a cell lies outside its sheet";
    case FREEXL_ILLEGAL_RK_VALUE: return "a number record is invalid";
    case FREEXL_INVALID_MINI_STREAM: return "the compound file's mini stream is invalid";
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return "the compound file's mini allocation table is invalid";
    case FREEXL_CRAFTED_FILE: return "the file is severely damaged";
    default: return "libfreexl error " + std::to_string(rc);
  }
}

struct THandle {
  const void* H = nullptr;
  int Fd = -1;
  ~THandle() {
    if (H) freexl_close(H);
    if (Fd >= 0) close(Fd);
  }
};

void Check(int rc) {
  if (rc != FREEXL_OK) Fail("libfreexl: " + FreexlText(rc));
}

double DateText(const char* text, bool date1904) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  double dt = 0;
  if (std::strchr(text, '-')) {
    int n = std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    TDateTime v;
    if (n < 3 || !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(mo), static_cast<Word>(d), v))
      Fail(std::string("libfreexl gave the date \"") + text + "\"");
    dt = v;
    if (n == 6) dt += (h * 3600 + mi * 60 + s) / 86400.0;
  } else {
    if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) != 3) Fail(std::string("libfreexl gave the time \"") + text + "\"");
    dt = (h * 3600 + mi * 60 + s) / 86400.0;
  }
  return DateTimeToSerial(dt, date1904);
}

}  // namespace

std::shared_ptr<TWorkbook> ReadXls(const std::string& bytes) {
  THandle h;
  h.Fd = memfd_create("ferrowick-xls", MFD_CLOEXEC);
  if (h.Fd < 0) Fail("cannot make a memory file");
  for (std::size_t off = 0; off < bytes.size();) {
    ssize_t n = write(h.Fd, bytes.data() + off, bytes.size() - off);
    if (n <= 0) Fail("cannot fill a memory file");
    off += static_cast<std::size_t>(n);
  }
  std::string path = "/proc/self/fd/" + std::to_string(h.Fd);
  int rc = freexl_open(path.c_str(), &h.H);
  if (rc != FREEXL_OK) {
    unsigned int pw = 0;
    if (h.H && freexl_get_info(h.H, FREEXL_BIFF_PASSWORD, &pw) == FREEXL_OK && pw == FREEXL_BIFF_OBFUSCATED)
      Fail("encrypted workbooks are not supported");
    Check(rc);
  }
  unsigned int info = 0;
  if (freexl_get_info(h.H, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    Fail("encrypted workbooks are not supported");
  auto book = std::make_shared<TWorkbook>();
  book->FromFile = true;
  book->ReadOnlyBiff = true;
  if (freexl_get_info(h.H, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK) book->Date1904 = info == FREEXL_BIFF_DATEMODE_1904;
  unsigned int count = 0;
  Check(freexl_get_info(h.H, FREEXL_BIFF_SHEET_COUNT, &count));
  const TWorkbookLimits& limits = WorkbookLimits();
  if (count == 0) Fail("the workbook has no sheets");
  if (count > limits.Sheets) Fail("the limit of " + std::to_string(limits.Sheets) + " sheets is exceeded");
  for (unsigned short i = 0; i < count; ++i) {
    const char* name = nullptr;
    Check(freexl_get_worksheet_name(h.H, i, &name));
    Check(freexl_select_active_worksheet(h.H, i));
    unsigned int rows = 0;
    unsigned short cols = 0;
    Check(freexl_worksheet_dimensions(h.H, &rows, &cols));
    auto sheet = std::make_shared<TSheet>();
    sheet->Name = Utf8ToString(name ? name : "");
    sheet->Dirty = false;
    if (rows > static_cast<unsigned>(kMaxRow) || cols > kMaxCol) Fail("a sheet is larger than a spreadsheet allows");
    for (unsigned int r = 0; r < rows; ++r) {
      std::vector<TCell> cells;
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        Check(freexl_get_cell_value(h.H, r, c, &v));
        TCell cell;
        cell.Col = c + 1u;
        switch (v.type) {
          case FREEXL_CELL_INT: cell.Kind = TCellKind::Number; cell.Num = v.value.int_value; break;
          case FREEXL_CELL_DOUBLE: cell.Kind = TCellKind::Number; cell.Num = v.value.double_value; break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.Kind = TCellKind::Text;
            cell.Str = book->AddString(Utf8ToString(v.value.text_value ? v.value.text_value : ""));
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            cell.Kind = TCellKind::Date;
            cell.Num = DateText(v.value.text_value ? v.value.text_value : "", book->Date1904);
            cell.Style = v.type == FREEXL_CELL_DATE ? kDateStyle : kDateTimeStyle;
            break;
          default: continue;
        }
        cells.push_back(cell);
        if (++sheet->CellCount > limits.CellsPerSheet)
          Fail("the limit of " + std::to_string(limits.CellsPerSheet) + " cells per sheet is exceeded");
      }
      if (!cells.empty()) sheet->Rows[static_cast<std::int32_t>(r + 1)].Cells = std::move(cells);
    }
    book->Sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace fw::xl
