// Legacy BIFF workbooks, through libfreexl. The library opens files by
// path, so the bytes read at Open are handed to it through an anonymous
// in-memory file: the workbook never sees later changes to the file.
//
// libfreexl is not safe on hostile files (a crafted string record makes it
// read past a buffer), so it runs in a child process of its own, bounded in
// time, which sends the workbook back through a pipe; a child that dies or
// overruns reports a failure, never a crash of the program.
#include <fcntl.h>
#include <freexl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

namespace {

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


// ---- The child process and what it sends back -----------------------------------

void Put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
template <class T>
void PutValue(std::string& out, T v) {
  Put(out, &v, sizeof v);
}
void PutText(std::string& out, const std::string& s) {
  PutValue<std::uint32_t>(out, static_cast<std::uint32_t>(s.size()));
  out += s;
}

// The model as bytes: a status byte (0 a workbook, 1 a failure's reason),
// then the date system, the strings, and per sheet its name and cells.
std::string Serialize(const TWorkbook& b) {
  std::string out(1, '\0');
  PutValue<std::uint8_t>(out, b.Date1904 ? 1 : 0);
  PutValue<std::uint64_t>(out, b.Strings.size());
  for (const String& s : b.Strings) PutText(out, StringToUtf8(s));
  PutValue<std::uint32_t>(out, static_cast<std::uint32_t>(b.Sheets.size()));
  for (const auto& sh : b.Sheets) {
    PutText(out, StringToUtf8(sh->Name));
    PutValue<std::uint64_t>(out, static_cast<std::uint64_t>(sh->CellCount));
    for (const auto& [row, data] : sh->Rows)
      for (const TCell& c : data.Cells) {
        PutValue<std::int32_t>(out, row);
        Put(out, &c, sizeof c);
      }
  }
  return out;
}

struct TReader {
  const std::string& In;
  std::size_t At = 0;
  void Get(void* p, std::size_t n) {
    if (In.size() - At < n) Fail("libfreexl's reader sent a damaged workbook");
    std::memcpy(p, In.data() + At, n);
    At += n;
  }
  template <class T>
  T Value() {
    T v;
    Get(&v, sizeof v);
    return v;
  }
  std::string Text() {
    auto n = Value<std::uint32_t>();
    if (In.size() - At < n) Fail("libfreexl's reader sent a damaged workbook");
    std::string s = In.substr(At, n);
    At += n;
    return s;
  }
};

std::shared_ptr<TWorkbook> Deserialize(const std::string& in) {
  TReader r{in};
  auto status = r.Value<std::uint8_t>();
  if (status != 0) Fail(r.Text());
  auto book = std::make_shared<TWorkbook>();
  book->FromFile = true;
  book->ReadOnlyBiff = true;
  book->Date1904 = r.Value<std::uint8_t>() != 0;
  auto strings = r.Value<std::uint64_t>();
  for (std::uint64_t i = 0; i < strings; ++i) book->Strings.push_back(Utf8ToString(r.Text()));
  auto sheets = r.Value<std::uint32_t>();
  for (std::uint32_t i = 0; i < sheets; ++i) {
    auto sheet = std::make_shared<TSheet>();
    sheet->Name = Utf8ToString(r.Text());
    sheet->Dirty = false;
    auto cells = r.Value<std::uint64_t>();
    for (std::uint64_t k = 0; k < cells; ++k) {
      auto row = r.Value<std::int32_t>();
      TCell c;
      r.Get(&c, sizeof c);
      if (c.Kind == TCellKind::Text && c.Str >= book->Strings.size()) Fail("libfreexl's reader sent a damaged workbook");
      sheet->Rows[row].Cells.push_back(c);
    }
    sheet->CellCount = static_cast<std::int64_t>(cells);
    book->Sheets.push_back(std::move(sheet));
  }
  return book;
}

bool WriteAll(int fd, const std::string& s) {
  for (std::size_t off = 0; off < s.size();) {
    ssize_t n = write(fd, s.data() + off, s.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace
}  // namespace fw::xl

extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*)(void));

namespace fw::xl {

std::shared_ptr<TWorkbook> ReadXls(const std::string& bytes) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) Fail("cannot start libfreexl's reader");
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    Fail("cannot start libfreexl's reader");
  }
  if (pid == 0) {
    close(fds[0]);
    // The child reports through the pipe only; a sanitizer's report of a
    // fault in the library goes to standard error and the child dies.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    alarm(120);
    std::string out;
    try {
      out = Serialize(*ReadXlsHere(bytes));
    } catch (const TWorkbookError& e) {
      out = std::string(1, '\1');
      PutText(out, e.Reason);
    } catch (...) {
      out = std::string(1, '\1');
      PutText(out, "libfreexl's reader ran out of memory");
    }
    _exit(WriteAll(fds[1], out) ? 0 : 1);
  }
  close(fds[1]);
  std::string in;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, static_cast<std::size_t>(n));
    if (static_cast<std::int64_t>(in.size()) > WorkbookLimits().TotalBytes) {
      kill(pid, SIGKILL);
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    Fail("libfreexl failed on the file (its reader stopped with signal " + std::to_string(WTERMSIG(status)) + ")");
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && in.empty()))
    Fail("libfreexl failed on the file (its reader ended with status " + std::to_string(WEXITSTATUS(status)) + ")");
  return Deserialize(in);
}

}  // namespace fw::xl
