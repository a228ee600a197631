/*
 * Builds a JET 4 database image in memory as a list of fixed-size pages, then concatenates them.
 * JetDatabase reserves page 0 for the header, page 1 for a data page holding every table's
 * page-map rows, page 2 for the catalog's definition, and one definition page per table. It then
 * runs each table through Layout, TTableWriter (which adds data and long-value pages as rows fill
 * them), PageMap and Definition. User tables are written before the catalog, because the catalog's
 * rows carry their definition page numbers. Values, rows and definitions are checked as they are
 * encoded, and every broken rule throws std::invalid_argument through Refuse.
 */
#include "tests/support_automation/JetDatabase.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/core/SysUtils.h"

namespace testsupport {

// Each factory sets Kind and the one field that kind reads. Bool stores 0 or 1 in the integer
// field I, and the other fields keep their defaults.
TJetValue TJetValue::Bool(bool v) {
  TJetValue x;
  x.Kind = TKind::Bool;
  x.I = v;
  return x;
}
TJetValue TJetValue::Int(std::int64_t v) {
  TJetValue x;
  x.Kind = TKind::Int;
  x.I = v;
  return x;
}
TJetValue TJetValue::Float(double v) {
  TJetValue x;
  x.Kind = TKind::Float;
  x.F = v;
  return x;
}
TJetValue TJetValue::Text(String v) {
  TJetValue x;
  x.Kind = TKind::Text;
  x.S = std::move(v);
  return x;
}
TJetValue TJetValue::Bytes(std::string v) {
  TJetValue x;
  x.Kind = TKind::Bytes;
  x.B = std::move(v);
  return x;
}

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kDataHeader = 14;  // type, 1, free space, owner, 4 unknown, row count
// The row count is the last two bytes of the 14-byte header, so a page's row-offset table starts
// right after it, at kDataHeader.
constexpr std::size_t kRowCountAt = 12;
constexpr std::size_t kLongInRow = 64;      // long values up to this many bytes stay in their row
constexpr std::size_t kLongOnePage = 4000;  // ... up to this many on one long-value page
constexpr std::size_t kMapBytes = 64;       // an inline page map: type, first page, 59 bytes of bits
// Bits a page-map page holds after its 4-byte header: (4096 - 4) * 8 = 32736 pages per map page.
constexpr std::size_t kMapPageBits = (kPage - 4) * 8;

// The definition page's constants.
constexpr std::size_t kTableCountsAt = 0x28;
// Column entries of 25 bytes each follow the fixed part of a definition page, and the column names
// follow the entries.
constexpr std::size_t kColumnsAt = 0x3f;
constexpr std::size_t kColumnEntry = 25;

[[noreturn]] void Refuse(const std::string& why) { throw std::invalid_argument("JET writer: " + why); }

// Little-endian writes at an existing offset. The string must already hold at + 2 bytes. The
// Append forms below grow the string instead.
void Put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xffff);
  Put16(b, at + 2, v >> 16);
}
void Append16(std::string& b, std::uint32_t v) {
  b.push_back(char(v & 0xff));
  b.push_back(char((v >> 8) & 0xff));
}
void Append32(std::string& b, std::uint32_t v) {
  Append16(b, v & 0xffff);
  Append16(b, v >> 16);
}
// The low word goes first, so all 8 bytes come out little-endian. This is how Currency and the bit
// patterns of doubles are stored.
void Append64(std::string& b, std::uint64_t v) {
  Append32(b, std::uint32_t(v));
  Append32(b, std::uint32_t(v >> 32));
}
// memcpy copies the double's bit pattern into an integer without breaking aliasing rules.
void AppendDouble(std::string& b, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Append64(b, bits);
}
void AppendSingle(std::string& b, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  Append32(b, bits);
}
// Each 16-bit code unit becomes two little-endian bytes, with no compression, so the byte length
// is twice the character count, as Layout's 2 * Size assumes.
std::string Ucs2(const String& s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (Char c : s) Append16(out, c);
  return out;
}

// The header page is masked from 0x18 on with RC4 under a fixed key.
void Rc4(const unsigned char* key, std::size_t keyLen, unsigned char* data, std::size_t n) {
  // The usual RC4 key schedule (the key repeated over 256 bytes), then each data byte is XORed in
  // place with the next keystream byte. Applying it twice with the same key restores the data.
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[std::size_t(i) % keyLen]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    data[k] ^= s[(s[i] + s[j]) & 0xff];
  }
}

}  // namespace

// The code page, key and sort-order fields are written before masking, so they are stored in
// masked form. The page is 2048 bytes for JET 3 with 126 bytes masked from 0x18, and 4096 bytes
// with 128 masked for JET 4.
std::string JetHeaderPage(bool jet3) {
  // JET 3 pages are 2 KB, the code page sits two bytes earlier and fewer
  // bytes of the header are masked.
  std::string p(jet3 ? kPage / 2 : kPage, '\0');
  p[1] = 1;
  std::memcpy(&p[4], "Standard Jet DB", 15);
  // The last field before the masked range: 0 for JET 3, 1 for JET 4.
  Put32(p, 0x14, jet3 ? 0 : 1);
  Put16(p, jet3 ? 0x3a : 0x3c, 1252);  // code page (JET 4 stores texts as UCS-2)
  Put32(p, 0x3e, 0);                   // no database key: pages are not encrypted
  Put16(p, 0x6e, 0x0409);              // the "General" sort order
  const unsigned char key[] = {0xc7, 0xda, 0x39, 0x6b};
  Rc4(key, sizeof key, reinterpret_cast<unsigned char*>(&p[0x18]), jet3 ? 126 : 128);
  return p;
}

namespace {

// A data page (or long-value page) filled with rows from its end.
class TDataPage {
 public:
  // Both kinds of page get type byte 1. A data page names its owning definition page at offset 4,
  // while a long-value page carries "LVAL" there instead.
  TDataPage(std::uint32_t number, std::uint32_t owner, bool longValues) : number_(number), bytes_(kPage, '\0') {
    bytes_[0] = 1;
    bytes_[1] = 1;
    if (longValues) std::memcpy(&bytes_[4], "LVAL", 4);
    else Put32(bytes_, 4, owner);
  }
  std::uint32_t Number() const { return number_; }
  // The gap between the offset table (two bytes per row after the 14-byte header) and the lowest
  // row. A fresh page has 4096 - 14 = 4082. After one 100-byte row it has 3996 - 16 = 3980.
  std::size_t Free() const { return end_ - (kDataHeader + 2 * rows_); }
  // The extra 2 bytes are the new row's offset slot. Rows stop at 255 because Add puts the row
  // number in the pointer's low byte.
  bool Fits(std::size_t size) const { return rows_ < 255 && Free() >= size + 2; }
  // The row's pointer: page number above, row number in the low byte.
  std::uint32_t Add(std::string_view row) {
    // Rows are packed downward from the page end, while the offset table grows upward from the
    // header.
    end_ -= row.size();
    std::memcpy(&bytes_[end_], row.data(), row.size());
    Put16(bytes_, kDataHeader + 2 * rows_, std::uint32_t(end_));
    // For example, row 2 on page 5 gives 0x502.
    return (number_ << 8) | std::uint32_t(rows_++);
  }
  // Stores the free space and row count, then returns a copy. The caller stores it in TFile::Pages
  // under Number().
  std::string Finish() {
    Put16(bytes_, 2, std::uint32_t(Free()));
    Put16(bytes_, kRowCountAt, std::uint32_t(rows_));
    return bytes_;
  }

 private:
  std::uint32_t number_;
  std::string bytes_;
  std::size_t end_ = kPage;
  std::size_t rows_ = 0;
};

// A page's number is its index. Reserve appends an empty placeholder so a number is fixed before
// its contents exist, and the caller must assign the page later.
struct TFile {
  std::vector<std::string> Pages;
  std::uint32_t Reserve() {
    Pages.emplace_back();
    return std::uint32_t(Pages.size() - 1);
  }
};

// The column layout of a table: where each value lives in a row.
struct TLayout {
  // Type is the code from TypeCode. VarIndex stays -1 for fixed columns.
  struct TCol {
    std::uint8_t Type;
    bool Fixed;
    int Length;    // bytes in the fixed area, or the declared length
    int FixedAt;   // offset in the fixed area
    int VarIndex;  // index among the variable columns
  };
  std::vector<TCol> Cols;
  int FixedBytes = 0;
  int VarCount = 0;
};

std::uint8_t TypeCode(TJetType t) {
  switch (t) {
    case TJetType::Boolean: return 0x01;
    case TJetType::Byte: return 0x02;
    case TJetType::Integer: return 0x03;
    case TJetType::Long: return 0x04;
    case TJetType::Currency: return 0x05;
    case TJetType::Single: return 0x06;
    case TJetType::Double: return 0x07;
    case TJetType::DateTime: return 0x08;
    case TJetType::Binary: return 0x09;
    case TJetType::Text: return 0x0a;
    case TJetType::Ole: return 0x0b;
    case TJetType::Memo: return 0x0c;
  }
  return 0;
}

int FixedSize(TJetType t) {
  switch (t) {
    case TJetType::Boolean: return 0;
    case TJetType::Byte: return 1;
    case TJetType::Integer: return 2;
    case TJetType::Long:
    case TJetType::Single: return 4;
    case TJetType::Currency:
    case TJetType::Double:
    case TJetType::DateTime: return 8;
    default: return -1;
  }
}

// Fixed columns get consecutive offsets in declaration order, and variable ones get consecutive
// indices. For the sample's Customers table: Id at 0, Balance at 4, Rate at 12, Ratio at 20,
// Joined at 24, Active and Visits both at 32, Level at 34, giving FixedBytes 35. Name, City,
// Notes, Photo and Code become variable columns 0 to 4.
TLayout Layout(const std::vector<TJetColumn>& cols) {
  if (cols.empty() || cols.size() > 255) Refuse("a table has 1 to 255 columns");
  TLayout l;
  for (const TJetColumn& c : cols) {
    if (c.Name.empty() || c.Name.size() > 64) Refuse("a column name has 1 to 64 characters");
    TLayout::TCol col{TypeCode(c.Type), FixedSize(c.Type) >= 0, 0, 0, -1};
    if (col.Fixed) {
      // A Boolean declares length 1 but takes no fixed bytes, because its value lives in the null
      // mask. Its FixedAt therefore equals the next fixed column's offset.
      col.Length = c.Type == TJetType::Boolean ? 1 : FixedSize(c.Type);
      col.FixedAt = l.FixedBytes;
      l.FixedBytes += FixedSize(c.Type);
    } else {
      if ((c.Type == TJetType::Text || c.Type == TJetType::Binary) && (c.Size < 1 || c.Size > 255))
        Refuse("a text or binary column has a size of 1 to 255");
      // Text length is in bytes, two per character. Memo and Ole declare length 0.
      col.Length = c.Type == TJetType::Text ? 2 * c.Size : c.Type == TJetType::Binary ? c.Size : 0;
      col.VarIndex = l.VarCount++;
    }
    l.Cols.push_back(col);
  }
  return l;
}

class TTableWriter {
 public:
  // tdef is written as the owner of every data and long-value page this writer opens.
  TTableWriter(TFile& file, std::uint32_t tdef) : file_(file), tdef_(tdef) {}

  // Writes the rows; returns the data pages they went on.
  std::vector<std::uint32_t> WriteRows(const TJetTable& t, const TLayout& l) {
    // Pages are opened lazily. A table with no rows gets no data pages, and PageMap then builds an
    // empty inline map.
    std::vector<std::uint32_t> pages;
    std::optional<TDataPage> page;
    for (const auto& values : t.Rows) {
      if (values.size() != t.Columns.size()) Refuse("a row of table has the wrong number of values");
      const std::string row = Row(t, l, values);
      // 4082 bytes is a fresh page's whole free space. Passing this check means Fits on a new page
      // will succeed.
      if (row.size() + 2 > kPage - kDataHeader) Refuse("a row does not fit a page");
      // Data page numbers follow reservation order and can interleave with long-value pages that
      // Row reserved while encoding the row.
      if (!page || !page->Fits(row.size())) {
        if (page) file_.Pages[page->Number()] = page->Finish();
        page.emplace(file_.Reserve(), tdef_, false);
        pages.push_back(page->Number());
      }
      page->Add(row);
    }
    if (page) file_.Pages[page->Number()] = page->Finish();
    // The long-value page stays open across rows and is stored only here, at the end.
    if (longs_) file_.Pages[longs_->Number()] = longs_->Finish();
    return pages;
  }

 private:
  // Row layout: 16-bit column count, fixed area, variable values in column order, the end offset
  // of the variable data, the variable offsets last first, the variable count, then the null mask.
  // For a table of Long and Text(30) holding 3 and "Tea": 2 + 4 bytes, then "Tea" as 6 bytes at
  // offset 6, end 12, offset 6, count 1, mask 0x03, giving 19 bytes.
  std::string Row(const TJetTable& t, const TLayout& l, const std::vector<TJetValue>& values) {
    const std::size_t n = values.size();
    std::string fixed(std::size_t(l.FixedBytes), '\0');
    std::vector<std::string> vars(std::size_t(l.VarCount));
    std::vector<bool> present(std::size_t(l.VarCount), false);
    // One bit per column: 13 columns need 2 bytes.
    std::string mask((n + 7) / 8, '\0');
    for (std::size_t i = 0; i < n; ++i) {
      const TJetValue& v = values[i];
      const TJetColumn& c = t.Columns[i];
      const TLayout::TCol& col = l.Cols[i];
      bool notNull = v.Kind != TJetValue::TKind::Null;
      if (c.Type == TJetType::Boolean) {
        if (notNull && v.Kind != TJetValue::TKind::Bool) Refuse("a Boolean takes Bool");
        // A true Boolean sets its bit. False and null both leave it clear, which is why a Boolean
        // cannot be null.
        notNull = notNull && v.I != 0;  // the value is the mask's bit
      } else if (notNull && col.Fixed) {
        std::string bytes;
        Fixed(c.Type, v, bytes);
        std::memcpy(&fixed[std::size_t(col.FixedAt)], bytes.data(), bytes.size());
      } else if (notNull) {
        vars[std::size_t(col.VarIndex)] = Variable(c, v);
        present[std::size_t(col.VarIndex)] = true;
      }
      if (notNull) mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
    }
    std::string row;
    Append16(row, std::uint32_t(n));
    row += fixed;
    if (l.VarCount > 0) {
      std::vector<std::uint32_t> offsets;
      for (std::size_t k = 0; k < vars.size(); ++k) {
        // An absent value still records an offset, so it starts where the next value starts and
        // has zero length.
        offsets.push_back(std::uint32_t(row.size()));
        if (present[k]) row += vars[k];
      }
      Append16(row, std::uint32_t(row.size()));  // end of the variable data
      for (std::size_t k = offsets.size(); k-- > 0;) Append16(row, offsets[k]);
      Append16(row, std::uint32_t(l.VarCount));
    }
    row += mask;
    return row;
  }

  // Integers are narrowed through uint32_t, so a negative value keeps its two's-complement low
  // bytes: -1 as an Integer is stored as ff ff. Boolean and variable types never reach here,
  // because Row sends only non-Boolean fixed columns.
  static void Fixed(TJetType type, const TJetValue& v, std::string& out) {
    const bool isInt = v.Kind == TJetValue::TKind::Int, isFloat = v.Kind == TJetValue::TKind::Float;
    switch (type) {
      case TJetType::Byte:
        if (!isInt || v.I < 0 || v.I > 255) Refuse("a Byte takes Int 0..255");
        out.push_back(char(v.I));
        break;
      case TJetType::Integer:
        if (!isInt || v.I < -32768 || v.I > 32767) Refuse("an Integer takes a 16-bit Int");
        Append16(out, std::uint32_t(v.I));
        break;
      case TJetType::Long:
        if (!isInt || v.I < INT32_MIN || v.I > INT32_MAX) Refuse("a Long takes a 32-bit Int");
        Append32(out, std::uint32_t(v.I));
        break;
      case TJetType::Currency:
        if (!isInt) Refuse("a Currency takes Int in ten-thousandths");
        Append64(out, std::uint64_t(v.I));
        break;
      case TJetType::Single:
        if (!isFloat) Refuse("a Single takes Float");
        AppendSingle(out, float(v.F));
        break;
      case TJetType::Double:
      case TJetType::DateTime:
        if (!isFloat) Refuse("a Double or DateTime takes Float");
        AppendDouble(out, v.F);
        break;
      default: break;
    }
  }

  std::string Variable(const TJetColumn& c, const TJetValue& v) {
    switch (c.Type) {
      case TJetType::Text:
        // The size check counts characters against Size, so a Text(50) column holds up to 100
        // bytes.
        if (v.Kind != TJetValue::TKind::Text) Refuse("a Text takes Text");
        if (v.S.size() > std::size_t(c.Size)) Refuse("a text is longer than its column");
        return Ucs2(v.S);
      case TJetType::Binary:
        if (v.Kind != TJetValue::TKind::Bytes) Refuse("a Binary takes Bytes");
        if (v.B.size() > std::size_t(c.Size)) Refuse("bytes are longer than their column");
        return v.B;
      case TJetType::Memo:
        if (v.Kind != TJetValue::TKind::Text) Refuse("a Memo takes Text");
        // The text is converted before LongValue, so the thresholds apply to bytes: a
        // 1500-character memo is 3000 bytes and goes on one long-value page.
        return LongValue(Ucs2(v.S));
      case TJetType::Ole:
        if (v.Kind != TJetValue::TKind::Bytes) Refuse("an Ole takes Bytes");
        return LongValue(v.B);
      default: return {};
    }
  }

  // The 12 bytes a row holds for a long value: its length with where it
  // lives, a pointer to its first long-value row, 4 bytes unused; a short
  // value follows them in the row.
  std::string LongValue(const std::string& data) {
    // The length shares its 32-bit word with an 8-bit flag, leaving 24 bits for the length.
    if (data.size() >= (1u << 24)) Refuse("a long value over 16 MB");
    std::string head;
    std::uint32_t flags = 0, pointer = 0;
    // Three storage forms: flag 0x80 puts the data in the row after the 12-byte head; 0x40 points
    // to one long-value row; 0 points to the first row of a chain.
    if (data.size() <= kLongInRow) {
      flags = 0x80;
    } else if (data.size() <= kLongOnePage) {
      flags = 0x40;
      pointer = AddLong(data);
    } else {
      // A chain: each row starts with the pointer to the next (0 at the end).
      constexpr std::size_t chunk = kPage - kDataHeader - 2 - 4;
      std::uint32_t next = 0;
      const std::size_t pieces = (data.size() + chunk - 1) / chunk;
      // Pieces are added from last to first so each row can hold the pointer of the row after it.
      // The final pointer therefore names the first piece.
      for (std::size_t i = pieces; i-- > 0;) {
        std::string row;
        Append32(row, next);
        row += data.substr(i * chunk, chunk);
        next = AddLong(row);
      }
      pointer = next;
    }
    // For example, a 3000-byte value on one page gives 0x40000BB8.
    Append32(head, std::uint32_t(data.size()) | (flags << 24));
    Append32(head, pointer);
    Append32(head, 0);
    if (flags == 0x80) head += data;
    return head;
  }

  // Every row of the table shares the current long-value page. A new page is reserved only when
  // the current one cannot take the row.
  std::uint32_t AddLong(std::string_view row) {
    if (!longs_ || !longs_->Fits(row.size())) {
      if (longs_) file_.Pages[longs_->Number()] = longs_->Finish();
      longs_.emplace(file_.Reserve(), tdef_, true);
    }
    return longs_->Add(row);
  }

  TFile& file_;
  std::uint32_t tdef_;
  std::optional<TDataPage> longs_;
};

// A page map row: which pages belong to the table. Inline when the pages
// fit 59 bytes of bits after the first page; else a list of map pages,
// each covering its share of the file from page 0.
std::string PageMap(TFile& file, const std::vector<std::uint32_t>& pages) {
  // Byte 0 is the map type: 0 for inline, 1 for a list of map pages.
  std::string map(1, '\0');
  // An inline map spans 59 * 8 = 472 pages from its first page, so pages 10 to 481 still fit.
  if (pages.empty() || pages.back() - pages.front() < (kMapBytes - 5) * 8) {
    const std::uint32_t first = pages.empty() ? 0 : pages.front();
    Append32(map, first);
    map.resize(kMapBytes, '\0');
    // Bit (p - first) counts from byte 5: pages 10, 11 and 13 with first 10 give 0x0b in byte 5.
    for (std::uint32_t p : pages) map[5 + (p - first) / 8] = char(map[5 + (p - first) / 8] | (1 << ((p - first) % 8)));
    return map;
  }
  map[0] = 1;
  // Map page i covers pages i * 32736 up to the next multiple, so the last page's number fixes how
  // many map pages are needed.
  const std::size_t count = pages.back() / kMapPageBits + 1;
  std::vector<std::uint32_t> mapPages;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t n = file.Reserve();
    std::string& p = file.Pages[n];
    p.assign(kPage, '\0');
    p[0] = 5;
    p[1] = 1;
    mapPages.push_back(n);
  }
  for (std::uint32_t pg : pages) {
    std::string& p = file.Pages[mapPages[pg / kMapPageBits]];
    const std::size_t bit = pg % kMapPageBits;
    p[4 + bit / 8] = char(p[4 + bit / 8] | (1 << (bit % 8)));
  }
  // The row lists the map page numbers after the type byte, padded to at least 64 bytes.
  for (std::uint32_t n : mapPages) Append32(map, n);
  map.resize(std::max(map.size(), kMapBytes), '\0');
  return map;
}

// Lays out the fixed part up to 0x3f, one 25-byte entry per column, the names, and a terminator,
// then stores the free space and used length. For Order Lines: 63 + 50 + (2 + 16) + (2 + 8) + 2 =
// 143 bytes, with free space 4096 - 143 - 8 = 3945.
std::string Definition(const TJetTable& t, const TLayout& l, std::uint32_t rows, bool system, std::uint32_t usedMap,
                       std::uint32_t freeMap) {
  std::string p(kColumnsAt, '\0');
  p[0] = 2;
  p[1] = 1;
  Put32(p, 0x10, rows);
  // System and user tables get different marker bytes here.
  p[kTableCountsAt] = system ? 0x53 : 0x4e;
  const std::uint32_t n = std::uint32_t(t.Columns.size());
  Put16(p, 0x29, n);  // the most columns a row has
  Put16(p, 0x2b, std::uint32_t(l.VarCount));
  Put16(p, 0x2d, n);
  Put32(p, 0x2f, 0);  // no indexes
  Put32(p, 0x33, 0);
  // Both are row pointers into page 1, built as page << 8 | row by TDataPage::Add.
  Put32(p, 0x37, usedMap);
  Put32(p, 0x3b, freeMap);
  for (std::uint32_t i = 0; i < n; ++i) {
    const TLayout::TCol& c = l.Cols[i];
    std::string e(kColumnEntry, '\0');
    e[0] = char(c.Type);
    // The column number is written at both 5 and 9. The entry at 7 is the variable index, or 0 for
    // a fixed column.
    Put16(e, 5, i);
    Put16(e, 7, c.Fixed ? 0 : std::uint32_t(c.VarIndex));
    Put16(e, 9, i);
    if (c.Type == 0x0a || c.Type == 0x0c) Put16(e, 11, 0x0409);  // the "General" sort order
    e[15] = char((c.Fixed ? 0x01 : 0x00) | 0x02);                // fixed; may be null
    Put16(e, 21, c.Fixed ? std::uint32_t(c.FixedAt) : 0);
    Put16(e, 23, std::uint32_t(c.Length));
    p += e;
  }
  for (const TJetColumn& c : t.Columns) {
    const std::string name = Ucs2(c.Name);
    // The length is in bytes, twice the character count.
    Append16(p, std::uint32_t(name.size()));
    p += name;
  }
  Append16(p, 0xffff);  // no long-value columns with page maps of their own
  if (p.size() > kPage) Refuse("a table definition does not fit a page");
  Put16(p, 2, std::uint32_t(kPage - p.size() - 8));
  Put32(p, 8, std::uint32_t(p.size()));
  p.resize(kPage, '\0');
  return p;
}

TJetTable Catalog(const std::vector<TJetTable>& tables, const std::vector<std::uint32_t>& tdefs) {
  // The catalog's own row has Id 2, matching its definition on page 2, and each table's Id is its
  // definition page. 0x80000002 is passed through int32_t to become negative, so Fixed's 32-bit
  // range check for Long accepts it. LvProp is left null in every row.
  TJetTable c{u"MSysObjects",
              {{u"Id", TJetType::Long},
               {u"ParentId", TJetType::Long},
               {u"Name", TJetType::Text, 128},
               {u"Type", TJetType::Integer},
               {u"Flags", TJetType::Long},
               {u"LvProp", TJetType::Ole}},
              {}};
  // Type 1: a table; the flags 0x80000002 mark a system table.
  c.Rows.push_back({TJetValue::Int(2),
                    TJetValue::Int(0),
                    TJetValue::Text(u"MSysObjects"),
                    TJetValue::Int(1),
                    TJetValue::Int(std::int64_t(std::int32_t(0x80000002u))),
                    {}});
  // Relies on tdefs having one entry per table, in the same order as tables.
  for (std::size_t i = 0; i < tables.size(); ++i)
    c.Rows.push_back({TJetValue::Int(tdefs[i]),
                      TJetValue::Int(0),
                      TJetValue::Text(tables[i].Name),
                      TJetValue::Int(1),
                      TJetValue::Int(0),
                      {}});
  return c;
}

}  // namespace

std::string JetDatabase(const std::vector<TJetTable>& tables) {
  // Names are checked before any page is built.
  for (const TJetTable& t : tables)
    if (t.Name.empty() || t.Name.size() > 64) Refuse("a table name has 1 to 64 characters");
  TFile file;
  file.Pages.push_back(JetHeaderPage());
  const std::uint32_t mapsPage = file.Reserve();  // every table's page maps
  const std::uint32_t catalogDef = file.Reserve();
  std::vector<std::uint32_t> tdefs;
  // Definitions take consecutive pages from 3, so the first table's definition is page 3.
  for (std::size_t i = 0; i < tables.size(); ++i) tdefs.push_back(file.Reserve());

  // The maps page has owner 0, and each table adds a used-map row and a free-map row to it.
  TDataPage maps(mapsPage, 0, false);
  auto write = [&](const TJetTable& t, std::uint32_t tdef, bool system) {
    const TLayout l = Layout(t.Columns);
    const std::vector<std::uint32_t> pages = TTableWriter(file, tdef).WriteRows(t, l);
    // A free map from an empty list is always an inline 64-byte map and reserves no pages.
    const std::string used = PageMap(file, pages), free = PageMap(file, {});
    if (!maps.Fits(used.size() + free.size() + 2)) Refuse("too many tables");
    // For the first table these are rows 0 and 1 on page 1: pointers 0x100 and 0x101.
    const std::uint32_t usedAt = maps.Add(used), freeAt = maps.Add(free);
    file.Pages[tdef] = Definition(t, l, std::uint32_t(t.Rows.size()), system, usedAt, freeAt);
  };
  for (std::size_t i = 0; i < tables.size(); ++i) write(tables[i], tdefs[i], false);
  // The catalog is written after every table, using the definition pages reserved for them.
  write(Catalog(tables, tdefs), catalogDef, true);
  file.Pages[mapsPage] = maps.Finish();

  std::string bytes;
  bytes.reserve(file.Pages.size() * kPage);
  // Pages are concatenated in index order, so a page's number times 4096 is its file offset.
  for (const std::string& p : file.Pages) bytes += p;
  return bytes;
}

std::vector<TJetTable> SampleDatabase() {
  using V = TJetValue;
  TJetTable customers{u"Customers",
                      {{u"Id", TJetType::Long},
                       {u"Name", TJetType::Text, 50},
                       {u"City", TJetType::Text, 20},
                       {u"Balance", TJetType::Currency},
                       {u"Rate", TJetType::Double},
                       {u"Ratio", TJetType::Single},
                       {u"Joined", TJetType::DateTime},
                       {u"Active", TJetType::Boolean},
                       {u"Visits", TJetType::Integer},
                       {u"Level", TJetType::Byte},
                       {u"Notes", TJetType::Memo},
                       {u"Photo", TJetType::Ole},
                       {u"Code", TJetType::Binary, 8}},
                      {}};
  // 15 March 2023 12:30 is day 45000 and 12.5 hours.
  customers.Rows.push_back({V::Int(1), V::Text(u"陳大文"), V::Text(u"台北市"), V::Int(12345000), V::Float(0.125),
                            V::Float(1.5), V::Float(45000 + 12.5 / 24), V::Bool(true), V::Int(12), V::Int(3),
                            V::Text(u"常客，週五來"), V::Bytes(std::string(10, '\x7f')), V::Bytes("\x01\x02")});
  // Every value is null except Id and Active. Active false also reads as null, because a Boolean
  // lives only in the mask.
  customers.Rows.push_back({V::Int(2), {}, {}, {}, {}, {}, {}, V::Bool(false), {}, {}, {}, {}, {}});
  // Holds the limits of Integer and Byte. The memo's 1500 characters are 3000 bytes on one
  // long-value page, and the 9000-byte photo becomes a chain of three.
  customers.Rows.push_back({V::Int(3), V::Text(u"Zoë O'Brien \"Q\""), V::Text(u"台南, 安平"), V::Int(-1),
                            V::Float(-1e-300), V::Float(-0.25), V::Float(1.75), V::Bool(false), V::Int(-32768),
                            V::Int(255), V::Text(String(1500, u'記')), V::Bytes(std::string(9000, 'p')),
                            V::Bytes("\x10\x20\x30\x40\x50\x60\x70\x80")});
  // The memo's 3001 characters are 6002 bytes, a chain of two pieces. The 2000-byte photo fits on
  // one long-value page.
  customers.Rows.push_back({V::Int(4), V::Text(u"林"), V::Text(u"高雄"), V::Int(0), V::Float(1e15), V::Float(0),
                            V::Float(73050.5), V::Bool(true), V::Int(32767), V::Int(0),
                            V::Text(String(3000, u'長') + u"。"), V::Bytes(std::string(2000, 'q')), V::Bytes("x")});
  TJetTable lines{u"Order Lines",
                  {{u"Customer", TJetType::Long}, {u"Item", TJetType::Text, 30}},
                  {{V::Int(1), V::Text(u"茶葉")}, {V::Int(3), V::Text(u"Tea")}}};
  return {customers, lines};
}

// The whole image is built before the stream opens, so a refused table leaves any existing file
// untouched. A failed write or flush throws std::runtime_error.
void WriteJetDatabase(const String& path, const std::vector<TJetTable>& tables) {
  const std::string bytes = JetDatabase(tables);
  std::ofstream out(StringToUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + StringToUtf8(path));
}

}  // namespace testsupport
