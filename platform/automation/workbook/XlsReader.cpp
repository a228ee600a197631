// Legacy BIFF workbooks, through libfreexl. The library opens files by
// path, so the bytes read at Open are handed to it through an anonymous
// in-memory file: the workbook never sees later changes to the file.
//
// libfreexl is not safe on hostile files (a crafted string record makes it
// read past a buffer), so it runs in a child process of its own, bounded in
// time, which hands the cells to the builder and sends the workbook back
// (XlsCells.h); a child that dies or overruns reports a failure, never a
// crash of the program (platform/core/BoundedChild.h).
#include <fcntl.h>
#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "platform/automation/WorkbookLimits.h"
#include "platform/core/BoundedChild.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/XlsCells.h"

namespace fw::xl {
namespace {

[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

// The longest the reader may take on one workbook.
constexpr unsigned kSeconds = 120;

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

bool Encrypted(const void* h) {
  unsigned int pw = 0;
  return h && freexl_get_info(h, FREEXL_BIFF_PASSWORD, &pw) == FREEXL_OK && pw == FREEXL_BIFF_OBFUSCATED;
}

// Runs in the child: libfreexl reads the workbook and hands its cells over.
std::shared_ptr<TWorkbook> ReadXlsHere(const std::string& bytes) {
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
  if (Encrypted(h.H)) Fail("encrypted workbooks are not supported");
  Check(rc);
  unsigned int info = 0;
  const bool date1904 = freexl_get_info(h.H, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK && info == FREEXL_BIFF_DATEMODE_1904;
  unsigned int count = 0;
  Check(freexl_get_info(h.H, FREEXL_BIFF_SHEET_COUNT, &count));
  TXlsBuilder book(date1904, count);
  for (unsigned short i = 0; i < count; ++i) {
    const char* name = nullptr;
    Check(freexl_get_worksheet_name(h.H, i, &name));
    Check(freexl_select_active_worksheet(h.H, i));
    unsigned int rows = 0;
    unsigned short cols = 0;
    Check(freexl_worksheet_dimensions(h.H, &rows, &cols));
    book.BeginSheet(name, rows, cols);
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        Check(freexl_get_cell_value(h.H, r, c, &v));
        TXlsValue value;
        switch (v.type) {
          case FREEXL_CELL_INT: value.Kind = TXlsValueKind::Int; value.Int = v.value.int_value; break;
          case FREEXL_CELL_DOUBLE: value.Kind = TXlsValueKind::Double; value.Double = v.value.double_value; break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: value.Kind = TXlsValueKind::Text; value.Text = v.value.text_value; break;
          case FREEXL_CELL_DATE: value.Kind = TXlsValueKind::Date; value.Text = v.value.text_value; break;
          case FREEXL_CELL_DATETIME: value.Kind = TXlsValueKind::DateTime; value.Text = v.value.text_value; break;
          case FREEXL_CELL_TIME: value.Kind = TXlsValueKind::Time; value.Text = v.value.text_value; break;
          default: continue;
        }
        book.Cell(r, c, value);
      }
  }
  return book.Finish();
}

}  // namespace

std::shared_ptr<TWorkbook> ReadXls(const std::string& bytes) {
  TChildRun run;
  try {
    run = RunInChild(
      [&] {
        try {
          return SerializeXls(*ReadXlsHere(bytes));
        } catch (const TWorkbookError& e) {
          return SerializeXlsFailure(e.Reason);
        } catch (const std::bad_alloc&) {
          return SerializeXlsFailure("libfreexl's reader ran out of memory");
        }
      },
      kSeconds, WorkbookLimits().TotalBytes, "libfreexl");
  } catch (const EChildProcess& e) {
    Fail(StringToUtf8(e.Message));
  }
  const std::string refused = "libfreexl cannot read the file, which may be damaged ";
  if (run.Overran)
    Fail("the limit of " + std::to_string(WorkbookLimits().TotalBytes) + " inflated bytes per file is exceeded");
  if (!run.LibraryFault.empty()) Fail(refused + "(a fault of the library stopped its reader: " + run.LibraryFault + ")");
  if (run.Signal) Fail(refused + "(its reader stopped with signal " + std::to_string(run.Signal) + ")");
  if (run.ExitStatus != 0 && run.Output.empty())
    Fail(refused + "(its reader ended with status " + std::to_string(run.ExitStatus) + ")");
  return DeserializeXls(run.Output);
}

}  // namespace fw::xl
