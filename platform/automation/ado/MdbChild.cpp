// The desktop database reader's child process: mdbtools opens the file,
// runs the query and hands each value over as the server's bytes
// (QueryResult.h). Only this file speaks to mdbtools.
//
// Values are read where mdbtools leaves them after fetching a row (the
// column's place in the page buffer), so numbers, dates and money keep
// their stored bits; texts, memos, numerics and GUIDs come as the texts
// mdbtools makes of them (UTF-8). mdbtools tells its errors on standard
// error: while it opens the file and reads the query, that is captured
// and becomes the reason of the failure.
#include <glib.h>  // before mdbtools' headers, which include it inside extern "C"
#include <mdbsql.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/automation/ado/MdbChild.h"
#include "platform/automation/ado/QueryResult.h"

namespace fw::ado {
namespace {

// Standard error into an anonymous file while it lives (mdbtools' messages).
class TErrorCapture {
 public:
  TErrorCapture() {
    fd_ = memfd_create("ferrowick-mdb-messages", MFD_CLOEXEC);
    saved_ = dup(2);
    if (fd_ >= 0 && saved_ >= 0) dup2(fd_, 2);
  }
  ~TErrorCapture() { Stop(); }
  // Ends the capture: the lines written, the last 4 KB of them at most.
  std::vector<std::string> Stop() {
    std::vector<std::string> lines;
    if (saved_ < 0) return lines;
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    if (fd_ < 0) return lines;
    const off_t size = lseek(fd_, 0, SEEK_END);
    std::string text(std::size_t(std::min<off_t>(std::max<off_t>(size, 0), 4096)), '\0');
    const ssize_t n = pread(fd_, text.data(), text.size(), size - off_t(text.size()));
    text.resize(n > 0 ? std::size_t(n) : 0);
    close(fd_);
    fd_ = -1;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty()) lines.push_back(std::move(line));
      at = end + 1;
    }
    return lines;
  }

 private:
  int fd_ = -1, saved_ = -1;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + l;
  return s;
}

// mdbtools ends every refused query with "Got no result for ... command";
// the line before it says why.
std::string QueryMessage(const std::vector<std::string>& lines, MdbSQL* sql) {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i].rfind("Got no result for", 0) != 0) return lines[i];
  return mdb_sql_has_error(sql) ? std::string(mdb_sql_last_error(sql)) : std::string("the query cannot run");
}

MdbColumn* TableColumn(MdbTableDef* table, const char* name) {
  MdbColumn* found = nullptr;
  for (unsigned i = 0; i < table->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    if (std::strcmp(col->name, name) == 0) return col;
    if (!found && g_ascii_strcasecmp(col->name, name) == 0) found = col;
  }
  return found;
}

// A text mdbtools makes (and the caller frees), or Null.
void PutText(TResultWriter& w, char* text) {
  if (!text) {
    w.Tag(TValueTag::Null);
    return;
  }
  w.Text(text);
  g_free(text);
}

// One value of the row just fetched; false when its place is not in the
// page (a damaged row).
bool PutValue(TResultWriter& w, MdbHandle* mdb, MdbColumn* col) {
  const int start = col->cur_value_start, len = col->cur_value_len;
  // A Boolean is its row's null bit: mdbtools gives 1 for a clear bit.
  if (col->col_type == MDB_BOOL) {
    w.Tag(len == 0 ? TValueTag::True : TValueTag::False);
    return true;
  }
  if (len <= 0) {
    w.Tag(TValueTag::Null);
    return true;
  }
  if (start < 0 || len > MDB_PGSIZE || start > MDB_PGSIZE - len) return false;
  const unsigned char* p = mdb->pg_buf + start;
  auto fixed = [&](TValueTag tag, int size) {
    if (len < size) return false;
    w.Fixed(tag, p, std::size_t(size));
    return true;
  };
  switch (col->col_type) {
    case MDB_BYTE: return fixed(TValueTag::Byte, 1);
    case MDB_INT: return fixed(TValueTag::Integer, 2);
    case MDB_LONGINT:
    case MDB_COMPLEX: return fixed(TValueTag::Long, 4);
    case MDB_FLOAT: return fixed(TValueTag::Single, 4);
    case MDB_DOUBLE: return fixed(TValueTag::Double, 8);
    case MDB_MONEY: return fixed(TValueTag::Currency, 8);
    case MDB_DATETIME: {
      if (len < 8) return false;
      double d;
      std::memcpy(&d, p, 8);
      // A date no calendar holds stays the number it is.
      return fixed(d >= kFirstDate && d < kLastDate ? TValueTag::Date : TValueTag::Double, 8);
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: PutText(w, mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len)); return true;
    case MDB_NUMERIC: PutText(w, mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec)); return true;
    case MDB_OLE: {
      // A long value's row holds its length in the low 30 bits, where it
      // lives in the two above.
      if (len < 4) return false;
      w.Binary(std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | (p[3] & 0x3f) << 24));
      return true;
    }
    default: w.Binary(std::uint32_t(len)); return true;
  }
}

}  // namespace

std::string ReadDatabase(const std::string& path, const std::string& query, std::int64_t maxValues) {
  TErrorCapture capture;
  MdbSQL* sql = mdb_sql_init();
  std::string name = path;
  if (!mdb_sql_open(sql, name.data())) return TResultWriter::Failure("mdbtools cannot open it (" + Joined(capture.Stop()) + ")");
  if (query.empty()) {
    // Every database lists at least its catalog, MSysObjects.
    const GPtrArray* tables = mdb_read_catalog(sql->mdb, MDB_TABLE);
    if (!tables || tables->len == 0)
      return TResultWriter::Failure("mdbtools cannot read its list of tables (" + Joined(capture.Stop()) + ")");
    return "K";
  }
  MdbSQL* ran = mdb_sql_run_query(sql, query.c_str());
  const std::vector<std::string> lines = capture.Stop();
  if (!ran || !sql->cur_table) return TResultWriter::Failure("mdbtools: " + QueryMessage(lines, sql));

  MdbTableDef* table = sql->cur_table;
  TResultWriter w;
  std::vector<MdbColumn*> cols;
  for (unsigned i = 0; i < sql->num_columns; ++i) {
    auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
    MdbColumn* col = c && c->name ? TableColumn(table, c->name) : nullptr;
    if (!col) return TResultWriter::Failure("mdbtools gave a column the table does not have");
    cols.push_back(col);
    w.Field(col->name, static_cast<std::uint8_t>(col->col_type));
  }
  if (cols.empty() || cols.size() > 256) return TResultWriter::Failure("the query selects no column");
  // The values are read raw: no column is converted to text while fetching.
  for (unsigned i = 0; i < table->num_cols; ++i) static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->bind_ptr = nullptr;
  std::int64_t values = 0;
  for (std::int64_t record = 1; mdb_sql_fetch_row(sql, table); ++record) {
    values += std::int64_t(cols.size());
    if (values > maxValues)
      return TResultWriter::Failure("the limit of " + std::to_string(maxValues) + " values per query is exceeded");
    w.BeginRecord();
    for (MdbColumn* col : cols)
      if (!PutValue(w, sql->mdb, col))
        return TResultWriter::Failure("field " + std::string(col->name) + " of record " + std::to_string(record) +
                                      " cannot be read: the file may be damaged");
  }
  // The child ends here: mdbtools' own clean-up is not needed (and not
  // safe after the columns were unbound by hand).
  return w.Finish();
}

}  // namespace fw::ado
