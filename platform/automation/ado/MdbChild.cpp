// The desktop database reader's child process: mdbtools opens the file,
// runs the query and hands each value over as the server's bytes
// (QueryResult.h). Only this file speaks to mdbtools.
//
// Values are read where mdbtools leaves them after fetching a row (the
// column's place in the page buffer), so numbers, dates and money keep
// their stored bits; JET 4 texts and memos are decoded here (long values
// read through mdbtools' row look-up); numerics, GUIDs and the texts of
// JET 3 files (in their code page) come as the texts mdbtools makes of
// them. mdbtools tells its errors on standard
// error: while it opens the file and reads the query, that is captured
// and becomes the reason of the failure.
#include <glib.h>  // before mdbtools' headers, which include it inside extern "C"
#include <mdbsql.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/ado/MdbChild.h"
#include "platform/automation/ado/QueryResult.h"
#include "platform/core/System.h"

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

std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// A text mdbtools makes (UTF-8, which the caller frees), or Null. A text
// that fills its buffer (the bind size) comes without its terminating NUL:
// it ends there.
void PutText(TResultWriter& w, MdbHandle* mdb, char* text) {
  if (!text) {
    w.Tag(TValueTag::Null);
    return;
  }
  w.Text(Utf8ToString(std::string_view(text, strnlen(text, mdb->bind_size))));
  g_free(text);
}

// A JET 4 text: UCS-2 little endian, or (after FF FE) compressed, where a
// 0 byte switches between one byte a character (the high byte 0) and two.
// mdbtools' own conversion turns each half of a surrogate pair into "?":
// decoded here, characters outside the Basic Multilingual Plane survive.
String Jet4Text(const unsigned char* b, std::size_t n) {
  String s;
  const bool packed = n >= 2 && b[0] == 0xff && b[1] == 0xfe;
  bool compressed = packed;
  s.reserve(n);
  for (std::size_t i = packed ? 2 : 0; i < n;) {
    if (packed && b[i] == 0) {
      compressed = !compressed;
      ++i;
    } else if (compressed) {
      s += Char(b[i++]);
    } else if (i + 1 < n) {
      s += Char(b[i] | b[i + 1] << 8);
      i += 2;
    } else {
      break;
    }
  }
  return s;
}

// One row of a long-value page, by its pointer (page above, row in the low
// byte); false when mdbtools finds no such row or it lies outside its page.
bool LongRow(MdbHandle* mdb, std::uint32_t pointer, std::string& row) {
  void* page = nullptr;
  int at = 0;
  std::size_t len = 0;
  if (mdb_find_pg_row(mdb, int(pointer), &page, &at, &len) != 0 || !page) return false;
  if (at < 0 || len > std::size_t(MDB_PGSIZE) || std::size_t(at) > std::size_t(MDB_PGSIZE) - len) return false;
  row.assign(static_cast<const char*>(page) + at, len);
  return true;
}

// The bytes of a long value (memo or OLE) from the 12 bytes its row holds:
// its length in the low 30 bits with where it lives above (in the row
// after the 12 bytes; in one long-value row; in a chain of rows, each
// beginning with the pointer to the next). False for a value that does not
// hold together.
bool LongValue(MdbHandle* mdb, const unsigned char* head, int len, std::string& out) {
  if (len < 12) return false;
  const std::uint32_t word = Le32(head);
  const std::size_t size = word & 0x3fffffff;
  std::uint32_t pointer = Le32(head + 4);
  if (word & 0x80000000u) {
    if (std::size_t(len) - 12 < size) return false;
    out.assign(reinterpret_cast<const char*>(head) + 12, size);
    return true;
  }
  std::string row;
  if (word & 0x40000000u) {
    if (!LongRow(mdb, pointer, row) || row.size() < size) return false;
    out = row.substr(0, size);
    return true;
  }
  out.clear();
  while (out.size() < size) {
    // Each row brings at least a byte, so a chain that loops ends here.
    if (!LongRow(mdb, pointer, row) || row.size() <= 4) return false;
    pointer = Le32(reinterpret_cast<const unsigned char*>(row.data()));
    out.append(row, 4, std::min(row.size() - 4, size - out.size()));
  }
  return true;
}

struct TReadContext {
  MdbHandle* Mdb;
  bool Jet3;             // texts in the file's code page, which mdbtools converts
  std::size_t MaxBytes;  // the longest long value read
};

enum class TRead { Ok, Damaged, TooLong };

// The texts mdbtools makes of these read this many bytes, whatever the
// row gives them: a GUID, and a numeric's sign byte and 128-bit magnitude.
constexpr int kGuidBytes = 16, kNumericBytes = 17;

// One value of the row just fetched.
TRead PutValue(TResultWriter& w, const TReadContext& ctx, MdbColumn* col) {
  MdbHandle* mdb = ctx.Mdb;
  const int start = col->cur_value_start, len = col->cur_value_len;
  // A Boolean is its row's null bit: mdbtools gives 1 for a clear bit.
  if (col->col_type == MDB_BOOL) {
    w.Tag(len == 0 ? TValueTag::True : TValueTag::False);
    return TRead::Ok;
  }
  if (len <= 0) {
    w.Tag(TValueTag::Null);
    return TRead::Ok;
  }
  if (start < 0 || len > MDB_PGSIZE || start > MDB_PGSIZE - len) return TRead::Damaged;
  const unsigned char* p = mdb->pg_buf + start;
  auto fixed = [&](TValueTag tag, int size) {
    if (len < size) return TRead::Damaged;
    w.Fixed(tag, p, std::size_t(size));
    return TRead::Ok;
  };
  // A memo over the limit is not read at all.
  if (col->col_type == MDB_MEMO && len >= 12 && (Le32(p) & 0x3fffffff) > ctx.MaxBytes) return TRead::TooLong;
  switch (col->col_type) {
    case MDB_BYTE: return fixed(TValueTag::Byte, 1);
    case MDB_INT: return fixed(TValueTag::Integer, 2);
    case MDB_LONGINT:
    case MDB_COMPLEX: return fixed(TValueTag::Long, 4);
    case MDB_FLOAT: return fixed(TValueTag::Single, 4);
    case MDB_DOUBLE: return fixed(TValueTag::Double, 8);
    case MDB_MONEY: return fixed(TValueTag::Currency, 8);
    case MDB_DATETIME: {
      if (len < 8) return TRead::Damaged;
      double d;
      std::memcpy(&d, p, 8);
      // A date no calendar holds stays the number it is.
      return fixed(d >= kFirstDate && d < kLastDate ? TValueTag::Date : TValueTag::Double, 8);
    }
    case MDB_TEXT:
      if (ctx.Jet3) PutText(w, mdb, mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
      else w.Text(Jet4Text(p, std::size_t(len)));
      return TRead::Ok;
    case MDB_MEMO: {
      if (ctx.Jet3) {
        // mdbtools cuts a text at its bind size: room for the whole memo.
        if (len < 12) return TRead::Damaged;
        mdb_set_bind_size(mdb, std::max<std::size_t>(MDB_BIND_SIZE, (Le32(p) & 0x3fffffff) * 3 + 16));
        PutText(w, mdb, mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
        return TRead::Ok;
      }
      // Copied first: reading a long value swaps the page buffers.
      const std::string inRow(reinterpret_cast<const char*>(p), std::size_t(len));
      std::string bytes;
      if (!LongValue(mdb, reinterpret_cast<const unsigned char*>(inRow.data()), len, bytes)) return TRead::Damaged;
      w.Text(Jet4Text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
      return TRead::Ok;
    }
    case MDB_REPID:
      if (len < kGuidBytes) return TRead::Damaged;
      PutText(w, mdb, mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
      return TRead::Ok;
    case MDB_NUMERIC:
      if (len < kNumericBytes) return TRead::Damaged;
      PutText(w, mdb, mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
      return TRead::Ok;
    case MDB_OLE:
      // Only its size: the low 30 bits of the 12 bytes its row holds.
      if (len < 12) return TRead::Damaged;
      w.Binary(Le32(p) & 0x3fffffff);
      return TRead::Ok;
    default: w.Binary(std::uint32_t(len)); return TRead::Ok;
  }
}

// The values of every row fetch gives, into the writer: "" when they are
// all written (and Finish is done), else the failure's bytes.
std::string WriteRows(TResultWriter& w, const TReadContext& ctx, const std::vector<MdbColumn*>& cols,
                      std::int64_t maxValues, const std::function<bool()>& fetch) {
  const std::size_t maxBytes = ctx.MaxBytes;
  if (cols.empty() || cols.size() > 256) return TResultWriter::Failure("the query selects no column");
  std::int64_t values = 0;
  for (std::int64_t record = 1; fetch(); ++record) {
    values += std::int64_t(cols.size());
    if (values > maxValues)
      return TResultWriter::Failure("the limit of " + std::to_string(maxValues) + " values per query is exceeded");
    w.BeginRecord();
    for (MdbColumn* col : cols) {
      const TRead read = PutValue(w, ctx, col);
      if (read == TRead::Ok) continue;
      const std::string where = "field " + std::string(col->name) + " of record " + std::to_string(record);
      if (read == TRead::Damaged) return TResultWriter::Failure(where + " cannot be read: the file may be damaged");
      return TResultWriter::Failure(where + ": the limit of " + std::to_string(maxBytes) +
                                    " bytes per query result is exceeded");
    }
    if (!w.Good()) break;
  }
  if (w.Finish()) return "";
  if (w.Over())
    return TResultWriter::Failure("the limit of " + std::to_string(maxBytes) + " bytes per query result is exceeded");
  return TResultWriter::Failure("the result cannot be handed over: " + std::string(std::strerror(errno)));
}

}  // namespace

std::string ReadDatabase(const std::string& path, const std::string& query, std::int64_t maxValues,
                         std::int64_t maxBytes, int fd) {
  TErrorCapture capture;
  MdbSQL* sql = mdb_sql_init();
  std::string name = path;
  if (!mdb_sql_open(sql, name.data()))
    return TResultWriter::Failure("mdbtools cannot open it (" + Joined(capture.Stop()) + ")");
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
  TResultWriter w(fd, std::uint64_t(maxBytes));
  std::vector<MdbColumn*> cols;
  for (unsigned i = 0; i < sql->num_columns; ++i) {
    auto* c = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
    MdbColumn* col = c && c->name ? TableColumn(table, c->name) : nullptr;
    if (!col) return TResultWriter::Failure("mdbtools gave a column the table does not have");
    cols.push_back(col);
    w.Field(col->name, static_cast<std::uint8_t>(col->col_type));
  }
  // The values are read raw: no column is converted to text while fetching.
  for (unsigned i = 0; i < table->num_cols; ++i)
    static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->bind_ptr = nullptr;
  const TReadContext ctx{sql->mdb, sql->mdb->f->jet_version == MDB_VER_JET3, std::size_t(maxBytes)};
  const std::string failure = WriteRows(w, ctx, cols, maxValues, [&] { return mdb_sql_fetch_row(sql, table) != 0; });
  // The child ends here: mdbtools' own clean-up is not needed (and not
  // safe after the columns were unbound by hand).
  return failure.empty() ? "W" : failure;
}

std::string DecodeRows(const std::string& file, const std::vector<TPageColumn>& columns,
                       const std::vector<TPageRow>& rows, std::int64_t maxValues, std::int64_t maxBytes) {
  std::string bytes = file;
  MdbHandle* mdb = mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS);
  if (!mdb) return TResultWriter::Failure("mdbtools cannot open it");
  std::vector<MdbColumn> held(columns.size());
  std::vector<MdbColumn*> cols;
  TResultWriter w(-1, std::uint64_t(maxBytes));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    MdbColumn& c = held[i];  // zeroed
    g_strlcpy(c.name, columns[i].Name.c_str(), sizeof c.name);
    c.col_type = columns[i].Type;
    c.col_scale = columns[i].Scale;
    c.col_prec = columns[i].Precision;
    cols.push_back(&c);
    w.Field(c.name, static_cast<std::uint8_t>(c.col_type));
  }
  const TReadContext ctx{mdb, mdb->f->jet_version == MDB_VER_JET3, std::size_t(maxBytes)};
  std::size_t next = 0;
  const std::string failure = WriteRows(w, ctx, cols, maxValues, [&] {
    if (next == rows.size()) return false;
    const TPageRow& row = rows[next++];
    // As a fetch leaves them: the row's page in the page buffer, each
    // value's place in it.
    if (mdb_read_pg(mdb, row.Page) <= 0) std::memset(mdb->pg_buf, 0, sizeof mdb->pg_buf);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      cols[i]->cur_value_start = i < row.Values.size() ? row.Values[i].Start : 0;
      cols[i]->cur_value_len = i < row.Values.size() ? row.Values[i].Length : 0;
    }
    return true;
  });
  mdb_close(mdb);
  if (!failure.empty()) return failure;
  return w.Bytes();
}

}  // namespace fw::ado
