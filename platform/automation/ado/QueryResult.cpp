/*
 * Encodes and decodes the bytes that carry a query's result from the database reader's child to
 * the program. TResultWriter builds the header from the Field calls at the first BeginRecord (or
 * at Finish) and buffers records. With a file it writes them at absolute offsets, so the record
 * count reserved in the header can be patched last; without one it keeps every byte in a single
 * string. ReadQueryResult walks every byte once through TReader and throws TDatabaseError on
 * anything out of shape. It records where each value's tag lies, so TQueryResult::Value and Size
 * decode a value only when asked.
 */
#include "platform/automation/ado/QueryResult.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/automation/DatabaseLimits.h"
#include "platform/core/SysUtils.h"

namespace fw::ado {
namespace {

// Every structural check in ReadQueryResult ends here; the what text names the check that failed,
// inside the parenthesised reason.
[[noreturn]] void Bad(const String& what) {
  throw TDatabaseError{u"the database reader handed over damaged data (" + what + u")"};
}

// Writes v's low bytes, least significant first: Append(s, 0x0102, 2) adds 02 then 01.
void Append(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// The inverse of Append; each byte is cast through uint8_t first, so a char above 0x7f is not
// sign-extended into the high bits.
std::uint64_t Le(const char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<std::uint8_t>(p[i])) << (8 * i);
  return v;
}

// Payload sizes of the fixed tags.
int FixedSize(TValueTag t) {
  // Null, False, True, Text and Binary fall to 0: the first three carry no payload, and the last
  // two have their own length fields, which Size reads before it ever asks here.
  switch (t) {
    case TValueTag::Byte: return 1;
    case TValueTag::Integer: return 2;
    case TValueTag::Long:
    case TValueTag::Single: return 4;
    case TValueTag::Double:
    case TValueTag::Currency:
    case TValueTag::Date: return 8;
    default: return 0;
  }
}

// Reinterprets a little-endian integer as a float or double; for a 4-byte T only the low 32 bits
// count, matching a Single payload read by Le(p, 4).
template <class T>
T Bits(std::uint64_t v) {
  T x;
  if constexpr (sizeof(T) == 4) {
    const auto u = static_cast<std::uint32_t>(v);
    std::memcpy(&x, &u, 4);
  } else {
    std::memcpy(&x, &v, 8);
  }
  return x;
}

// Writes all n bytes at absolute offset at and retries when a signal interrupts pwrite; a
// zero-byte write counts as failure, so the loop cannot spin. Positional writes leave the file
// offset alone, which lets Finish go back to the header.
bool WriteAll(int fd, const char* p, std::size_t n, std::uint64_t at) {
  while (n > 0) {
    const ssize_t w = pwrite(fd, p, n, off_t(at));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
    at += std::uint64_t(w);
  }
  return true;
}

// A forward cursor over the bytes: every read first checks that enough bytes remain, so a short
// input throws instead of reading past the end; Offset counts from the start of all the bytes.
class TReader {
 public:
  explicit TReader(std::string_view b) : all_(b), b_(b) {}
  bool AtEnd() const { return b_.empty(); }
  std::size_t Offset() const { return all_.size() - b_.size(); }
  std::uint8_t Byte() {
    Need(1);
    const auto v = static_cast<std::uint8_t>(b_[0]);
    b_.remove_prefix(1);
    return v;
  }
  std::uint64_t Int(int bytes) {
    Need(std::size_t(bytes));
    const std::uint64_t v = Le(b_.data(), bytes);
    b_.remove_prefix(std::size_t(bytes));
    return v;
  }
  std::string_view Bytes(std::uint64_t n) {
    Need(n);
    const std::string_view v = b_.substr(0, std::size_t(n));
    b_.remove_prefix(std::size_t(n));
    return v;
  }

 private:
  void Need(std::uint64_t n) const {
    if (b_.size() < n) Bad(u"it ends early");
  }
  std::string_view all_, b_;
};

}  // namespace

// ---- The child's side ----------------------------------------------------------------------

void TResultWriter::Field(std::string_view name, std::uint8_t type) {
  // The entry waits in fields_ until Start copies it into the header; a name over 65535 bytes is
  // cut to fit the 2-byte length.
  fields_.push_back(char(type));
  const std::size_t n = std::min<std::size_t>(name.size(), 0xffff);
  Append(fields_, n, 2);
  fields_.append(name.substr(0, n));
  ++count_;
}

void TResultWriter::Start() {
  started_ = true;
  buf_ = "R";
  Append(buf_, count_, 2);
  buf_ += fields_;
  // countAt_ is the record count's place in the header and also its file offset, since the header
  // is written first, from offset 0; eight zero bytes hold the place until Finish.
  countAt_ = buf_.size();
  Append(buf_, 0, 8);  // the record count, written at the end
}

void TResultWriter::BeginRecord() {
  if (!started_) Start();
  // Flushing only here keeps each flush on a record boundary: the buffer reaches 1 MiB plus at
  // most one record before it goes out.
  if (buf_.size() >= (std::size_t(1) << 20)) Flush();
  buf_.push_back('\1');
  ++records_;
}

void TResultWriter::Fixed(TValueTag t, const void* data, std::size_t size) {
  buf_.push_back(char(t));
  buf_.append(static_cast<const char*>(data), size);
}

void TResultWriter::Text(StringView units) {
  buf_.push_back(char(TValueTag::Text));
  Append(buf_, units.size(), 4);
  const std::size_t at = buf_.size();
  // Each UTF-16 unit goes out as two bytes, low first, so 'A' (0x0041) becomes 41 00 whatever the
  // host's byte order.
  buf_.resize(at + units.size() * 2);
  char* p = buf_.data() + at;
  for (Char c : units) {
    *p++ = char(c & 0xff);
    *p++ = char(c >> 8);
  }
}

void TResultWriter::Binary(std::uint32_t size) {
  buf_.push_back(char(TValueTag::Binary));
  Append(buf_, size, 4);
}

// In string mode nothing leaves the buffer, and Finish checks it as a whole. Once the limit is
// passed or a write fails, good_ stays false and later flushes only advance written_, so no bytes
// land past the limit.
void TResultWriter::Flush() {
  if (fd_ < 0) return;
  if (written_ + buf_.size() > max_) good_ = false, over_ = true;
  if (good_) good_ = WriteAll(fd_, buf_.data(), buf_.size(), written_);
  written_ += buf_.size();
  buf_.clear();
}

// Ends with the 0 mark, then puts the real record count over the placeholder: directly in the
// string, or in the file by a positional write after the last flush.
bool TResultWriter::Finish() {
  if (!started_) Start();
  buf_.push_back('\0');
  std::string count;
  Append(count, records_, 8);
  if (fd_ < 0) {
    buf_.replace(std::size_t(countAt_), 8, count);
    if (buf_.size() > max_) good_ = false, over_ = true;
    return good_;
  }
  Flush();
  return good_ && WriteAll(fd_, count.data(), 8, countAt_);
}

std::string TResultWriter::Failure(std::string_view reason) { return "F" + std::string(reason); }

// ---- The program's side --------------------------------------------------------------------

TQueryResult ReadQueryResult(std::string_view bytes, std::shared_ptr<const void> owner) {
  // Without an owner the view could point at memory the caller frees; afterwards bytes and the
  // copy refer to the same heap string, which owner keeps alive.
  if (!owner) {
    // Nobody keeps the bytes: the result keeps a copy.
    auto copy = std::make_shared<const std::string>(bytes);
    bytes = *copy;
    owner = std::move(copy);
  }
  TReader in(bytes);
  const std::uint8_t kind = in.Byte();
  if (kind == 'F') throw TDatabaseError{Utf8ToString(bytes.substr(1))};
  if (kind != 'R') Bad(u"an unknown kind of answer");
  // Value offsets are stored as uint32_t, so longer input could not be indexed.
  if (bytes.size() > UINT32_MAX) Bad(u"over 4 GiB");
  TQueryResult r;
  const auto count = static_cast<std::size_t>(in.Int(2));
  if (count < 1 || count > 256) Bad(IntToStr(Integer(count)) + u" fields");
  for (std::size_t i = 0; i < count; ++i) {
    TQueryField f;
    f.Type = in.Byte();
    f.Name = Utf8ToString(in.Bytes(in.Int(2)));
    r.Fields.push_back(std::move(f));
  }
  const std::uint64_t records = in.Int(8);
  const std::int64_t limit = DatabaseLimits().Values;
  // Every value takes at least a byte: a count the bytes cannot hold is
  // refused before anything is sized from it.
  if (records > bytes.size() / (count + 1) + 1) Bad(u"a record count the bytes do not hold");
  // With 100 bytes and 3 fields the bound just above allows 26 records, hence 78 values at most;
  // count is at most 256, so records times count cannot overflow 64 bits.
  if (records * count > std::uint64_t(limit))
    throw TDatabaseError{u"the limit of " + IntToStr(limit) + u" values per query is exceeded"};
  r.at_.reserve(std::size_t(records * count));
  for (;;) {
    const std::uint8_t mark = in.Byte();
    if (mark == 0) break;
    if (mark != 1) Bad(u"a record without its mark");
    // Refuses a stream whose marks outnumber the header's count before at_ grows past what was
    // reserved.
    if (r.records_ == records) Bad(u"more records than its count");
    ++r.records_;
    for (std::size_t i = 0; i < count; ++i) {
      // The tag's offset is stored, not the payload's: Value and Size read the tag first to know
      // how to decode.
      r.at_.push_back(std::uint32_t(in.Offset()));
      const auto tag = static_cast<TValueTag>(in.Byte());
      switch (tag) {
        case TValueTag::Null:
        case TValueTag::False:
        case TValueTag::True: break;
        case TValueTag::Byte:
        case TValueTag::Integer:
        case TValueTag::Long:
        case TValueTag::Single:
        case TValueTag::Double:
        // Only skipped: any bit pattern is a valid payload for these, so only the length is
        // checked.
        case TValueTag::Currency: in.Bytes(std::uint64_t(FixedSize(tag))); break;
        case TValueTag::Date: {
          const double d = Bits<double>(in.Int(8));
          // Written as a negated range test so that a NaN, which fails both comparisons, is
          // refused too.
          if (!(d >= kFirstDate && d < kLastDate)) Bad(u"a date outside the calendar");
          break;
        }
        case TValueTag::Text: {
          const std::uint64_t units = in.Int(4);
          // The bound keeps units*2 within the int32 that Size returns.
          if (units > INT32_MAX / 2) Bad(u"a text over 1 GB");
          in.Bytes(units * 2);
          break;
        }
        case TValueTag::Binary:
          // A Binary carries only its declared size and no bytes; the bound keeps Size's int32
          // result non-negative.
          if (in.Int(4) > INT32_MAX) Bad(u"a binary value over 2 GB");
          break;
        default: Bad(u"an unknown kind of value");
      }
    }
  }
  if (r.records_ != records) Bad(u"fewer records than its count");
  // bytes_ and owner_ are set only after the whole stream checks out, so a throw leaves no
  // half-built result behind.
  if (!in.AtEnd()) Bad(u"bytes after the last record");
  r.bytes_ = bytes;
  r.owner_ = std::move(owner);
  return r;
}

Variant TQueryResult::Value(std::size_t i) const {
  const char* p = bytes_.data() + at_[i];
  const auto tag = static_cast<TValueTag>(*p++);
  switch (tag) {
    case TValueTag::Null: return Null();
    case TValueTag::False: return Variant(false);
    case TValueTag::True: return Variant(true);
    case TValueTag::Byte: return Variant(static_cast<unsigned char>(*p));
    // The 16 bits are read unsigned and then cast to short, so FF FF gives -1.
    case TValueTag::Integer: return Variant(static_cast<short>(static_cast<std::uint16_t>(Le(p, 2))));
    case TValueTag::Long: return Variant(static_cast<int>(static_cast<std::uint32_t>(Le(p, 4))));
    case TValueTag::Single: return Variant(Bits<float>(Le(p, 4)));
    case TValueTag::Double: return Variant(Bits<double>(Le(p, 8)));
    // The raw 64-bit integer counts ten-thousandths, so 12.5 is stored as 125000.
    case TValueTag::Currency: return Variant(Currency::FromRaw(static_cast<Int64>(Le(p, 8))));
    case TValueTag::Date: return Variant::FromDateTime(Bits<double>(Le(p, 8)));
    case TValueTag::Text: {
      String s(std::size_t(Le(p, 4)), u'\0');
      p += 4;
      for (Char& c : s) {
        c = Char(static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[1]) << 8);
        p += 2;
      }
      return Variant(std::move(s));
    }
    // Binary is the only other tag that ReadQueryResult lets through.
    default: return Variant(String());  // Binary: its size only
  }
}

// Sizes in bytes as stored: 2 for a Boolean, two per UTF-16 unit for Text (3 units give 6), the
// declared size for Binary, and the payload size for the fixed tags.
std::int32_t TQueryResult::Size(std::size_t i) const {
  const char* p = bytes_.data() + at_[i];
  const auto tag = static_cast<TValueTag>(*p++);
  switch (tag) {
    case TValueTag::Null: return 0;
    case TValueTag::False:
    case TValueTag::True: return 2;
    case TValueTag::Text: return std::int32_t(Le(p, 4) * 2);
    case TValueTag::Binary: return std::int32_t(Le(p, 4));
    default: return FixedSize(tag);
  }
}

}  // namespace fw::ado
