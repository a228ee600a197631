#include "platform/automation/ado/QueryResult.h"

#include <cmath>
#include <cstring>

#include "platform/automation/DatabaseLimits.h"
#include "platform/core/SysUtils.h"

namespace fw::ado {
namespace {

[[noreturn]] void Bad(const String& what) {
  throw TDatabaseError{u"the database reader handed over damaged data (" + what + u")"};
}

void Append(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// Payload sizes of the fixed tags.
int FixedSize(TValueTag t) {
  switch (t) {
    case TValueTag::Byte: return 1;
    case TValueTag::Integer: return 2;
    case TValueTag::Long: case TValueTag::Single: return 4;
    case TValueTag::Double: case TValueTag::Currency: case TValueTag::Date: return 8;
    default: return 0;
  }
}

class TReader {
 public:
  explicit TReader(std::string_view b) : b_(b) {}
  bool AtEnd() const { return b_.empty(); }
  std::uint8_t Byte() {
    Need(1);
    const auto v = static_cast<std::uint8_t>(b_[0]);
    b_.remove_prefix(1);
    return v;
  }
  std::uint64_t Int(int bytes) {
    Need(std::size_t(bytes));
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<std::uint8_t>(b_[std::size_t(i)])) << (8 * i);
    b_.remove_prefix(std::size_t(bytes));
    return v;
  }
  std::string_view Bytes(std::size_t n) {
    Need(n);
    const std::string_view v = b_.substr(0, n);
    b_.remove_prefix(n);
    return v;
  }

 private:
  void Need(std::size_t n) const {
    if (b_.size() < n) Bad(u"it ends early");
  }
  std::string_view b_;
};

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

}  // namespace

void TResultWriter::Field(std::string_view name, std::uint8_t type) {
  fields_.push_back(char(type));
  const std::size_t n = std::min<std::size_t>(name.size(), 0xffff);
  Append(fields_, n, 2);
  fields_.append(name.substr(0, n));
  ++count_;
}

void TResultWriter::Fixed(TValueTag t, const void* data, std::size_t size) {
  bytes_.push_back(char(t));
  bytes_.append(static_cast<const char*>(data), size);
}

void TResultWriter::Text(StringView units) {
  bytes_.push_back(char(TValueTag::Text));
  Append(bytes_, units.size(), 4);
  for (Char c : units) Append(bytes_, c, 2);
}

void TResultWriter::Binary(std::uint32_t size) {
  bytes_.push_back(char(TValueTag::Binary));
  Append(bytes_, size, 4);
}

std::string TResultWriter::Finish() {
  std::string out = "R";
  Append(out, count_, 2);
  out += fields_;
  out += bytes_;
  out.push_back('\0');
  return out;
}

std::string TResultWriter::Failure(std::string_view reason) { return "F" + std::string(reason); }

TQueryResult ReadQueryResult(std::string_view bytes) {
  TReader in(bytes);
  const std::uint8_t kind = in.Byte();
  if (kind == 'F') throw TDatabaseError{Utf8ToString(bytes.substr(1))};
  if (kind != 'R') Bad(u"an unknown kind of answer");
  TQueryResult r;
  const auto count = static_cast<std::size_t>(in.Int(2));
  if (count < 1 || count > 256) Bad(IntToStr(Integer(count)) + u" fields");
  for (std::size_t i = 0; i < count; ++i) {
    TQueryField f;
    f.Type = in.Byte();
    f.Name = Utf8ToString(in.Bytes(static_cast<std::size_t>(in.Int(2))));
    r.Fields.push_back(std::move(f));
  }
  const std::int64_t limit = DatabaseLimits().Values;
  for (;;) {
    const std::uint8_t mark = in.Byte();
    if (mark == 0) break;
    if (mark != 1) Bad(u"a record without its mark");
    if (std::int64_t(r.Values.size() + count) > limit)
      throw TDatabaseError{u"the limit of " + IntToStr(limit) + u" values per query is exceeded"};
    for (std::size_t i = 0; i < count; ++i) {
      const auto tag = static_cast<TValueTag>(in.Byte());
      Variant v;
      std::int32_t size = FixedSize(tag);
      switch (tag) {
        case TValueTag::Null: v = Null(); break;
        case TValueTag::False: v = Variant(false); size = 2; break;
        case TValueTag::True: v = Variant(true); size = 2; break;
        case TValueTag::Byte: v = Variant(static_cast<unsigned char>(in.Int(1))); break;
        case TValueTag::Integer: v = Variant(static_cast<short>(static_cast<std::uint16_t>(in.Int(2)))); break;
        case TValueTag::Long: v = Variant(static_cast<int>(static_cast<std::uint32_t>(in.Int(4)))); break;
        case TValueTag::Single: v = Variant(Bits<float>(in.Int(4))); break;
        case TValueTag::Double: v = Variant(Bits<double>(in.Int(8))); break;
        case TValueTag::Currency: v = Variant(Currency::FromRaw(static_cast<Int64>(in.Int(8)))); break;
        case TValueTag::Date: {
          const double d = Bits<double>(in.Int(8));
          if (!(d >= kFirstDate && d < kLastDate)) Bad(u"a date outside the calendar");
          v = Variant::FromDateTime(d);
          break;
        }
        case TValueTag::Text: {
          const std::uint64_t units = in.Int(4);
          if (units > INT32_MAX / 2) Bad(u"a text over 1 GB");
          const std::string_view b = in.Bytes(std::size_t(units) * 2);
          String s(std::size_t(units), u'\0');
          for (std::size_t k = 0; k < s.size(); ++k)
            s[k] = Char(static_cast<std::uint8_t>(b[2 * k]) | static_cast<std::uint8_t>(b[2 * k + 1]) << 8);
          size = std::int32_t(units * 2);
          v = Variant(std::move(s));
          break;
        }
        case TValueTag::Binary: {
          const std::uint64_t n = in.Int(4);
          if (n > INT32_MAX) Bad(u"a binary value over 2 GB");
          size = std::int32_t(n);
          v = Variant(String());
          break;
        }
        default: Bad(u"an unknown kind of value");
      }
      r.Values.push_back(std::move(v));
      r.Sizes.push_back(size);
    }
  }
  if (!in.AtEnd()) Bad(u"bytes after the last record");
  return r;
}

}  // namespace fw::ado
