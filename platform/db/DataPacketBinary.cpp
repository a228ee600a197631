// The binary data packet of client data sets (the layout is described in
// DBClient.h). Reading checks every length against the bytes left and the
// checksum before anything is built.
#include <zlib.h>

#include <cstring>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/ClientStore.h"

namespace fw::cds {

namespace {

constexpr Byte kMagic[4] = {'F', 'W', 'C', 'D'};
constexpr std::uint16_t kVersion = 1;

// The checksum is zip's CRC-32, as zlib computes it.
std::uint32_t Crc32(const Byte* p, std::size_t n) {
  return static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), p, n));
}

// Writes into a buffer made large enough beforehand (Out), or, with no
// buffer, counts the bytes it would write (At).
class TWriter {
 public:
  std::vector<Byte> Out;
  std::size_t At = 0;
  void Raw(const void* p, std::size_t n) {
    if (!Out.empty()) std::memcpy(Out.data() + At, p, n);
    At += n;
  }
  template <class T>
  void Num(T v) {
    Byte b[sizeof(T)];
    std::memcpy(b, &v, sizeof v);  // the platform is little-endian
    Raw(b, sizeof b);
  }
  void Str16(StringView s) {
    Num<std::uint16_t>(static_cast<std::uint16_t>(s.size()));
    Raw(s.data(), s.size() * 2);
  }
  void Str32(StringView s) {
    Num<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size() * 2);
  }
};

class TReader {
 public:
  TReader(const Byte* p, std::size_t n) : p_(p), n_(n) {}
  std::size_t Left() const { return n_ - pos_; }
  const Byte* Take(std::size_t k, const char16_t* what) {
    if (k > Left()) PacketError(Format(u"truncated at %s", {String(what)}));
    const Byte* r = p_ + pos_;
    pos_ += k;
    return r;
  }
  template <class T>
  T Num(const char16_t* what) {
    T v;
    std::memcpy(&v, Take(sizeof v, what), sizeof v);
    return v;
  }
  String Units(std::size_t count, const char16_t* what) {
    if (count > Left() / 2) PacketError(Format(u"truncated at %s", {String(what)}));
    String s(count, u'\0');
    std::memcpy(s.data(), Take(count * 2, what), count * 2);
    return s;
  }

 private:
  const Byte* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

}  // namespace

void PacketError(const String& Detail) { throw EDBClient(u"Invalid data packet: " + Detail, 0); }

bool LooksBinary(const Byte* Data, std::size_t Size) {
  return Size >= 4 && std::memcmp(Data, kMagic, 4) == 0;
}

std::vector<Byte> WriteBinaryPacket(const TStore& Store) {
  const auto& cols = Store.Columns();
  const TRowCodec& c = Store.Codec();
  // A set without fields holds nothing a row could carry: no rows are written.
  const std::vector<TRecordId> ids = cols.empty() ? std::vector<TRecordId>() : Store.Physical.Ids();
  const std::size_t bitmap = (cols.size() + 7) / 8;
  std::vector<Byte> bits(bitmap);
  // Twice: once counting the bytes, once writing them into a buffer of that
  // size.
  TWriter w;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      w.Out.resize(w.At + 4);
      w.At = 0;
    }
    w.Raw(kMagic, 4);
    w.Num<std::uint16_t>(kVersion);
    w.Num<std::uint16_t>(0);
    w.Num<std::uint32_t>(static_cast<std::uint32_t>(cols.size()));
    for (const TColumn& col : cols) {
      w.Str16(col.Name);
      w.Num<std::uint16_t>(static_cast<std::uint16_t>(col.DataType));
      w.Num<std::int32_t>(col.Size);
      w.Num<std::int32_t>(col.Precision);
      w.Num<Byte>(Byte((col.Required ? 1 : 0) | (col.ReadOnly ? 2 : 0)));
    }
    w.Num<std::uint32_t>(0);  // parameters
    w.Num<UInt64>(ids.size());
    for (TRecordId id : ids) {
      const Byte* row = Store.Rec(id)->Row;
      std::fill(bits.begin(), bits.end(), Byte(0));
      for (std::size_t i = 0; i < cols.size(); ++i)
        if (c.IsNull(row, i)) bits[i / 8] |= Byte(1u << (i % 8));
      w.Raw(bits.data(), bits.size());
      for (std::size_t i = 0; i < cols.size(); ++i) {
        if (c.IsNull(row, i)) continue;
        switch (c.Kind(i)) {
          case TKind::Int32: w.Num<std::int32_t>(static_cast<std::int32_t>(c.GetInt(row, i))); break;
          case TKind::Int64:
          case TKind::Curr: w.Num<Int64>(c.GetInt(row, i)); break;
          case TKind::Double:
          case TKind::Date: w.Num<double>(c.GetDouble(row, i)); break;
          case TKind::Bool: w.Num<Byte>(c.GetInt(row, i) ? 1 : 0); break;
          case TKind::Text: w.Str32(c.GetText(row, i)); break;
          case TKind::Bytes: {
            const Byte* d;
            std::size_t n;
            c.GetBytes(row, i, d, n);
            w.Num<std::uint32_t>(static_cast<std::uint32_t>(n));
            w.Raw(d, n);
            break;
          }
        }
      }
    }
  }
  w.Num<std::uint32_t>(Crc32(w.Out.data(), w.At));
  return std::move(w.Out);
}

std::unique_ptr<TStore> ReadBinaryPacket(const Byte* Data, std::size_t Size, TRecordId FirstId) {
  if (Size < 4 + 2 + 2 + 4 + 4 + 8 + 4 || !LooksBinary(Data, Size)) PacketError(u"not a binary packet");
  std::uint32_t stored;
  std::memcpy(&stored, Data + Size - 4, 4);
  if (Crc32(Data, Size - 4) != stored) PacketError(u"checksum mismatch");
  TReader r(Data, Size - 4);
  r.Take(4, u"magic");
  std::uint16_t version = r.Num<std::uint16_t>(u"version");
  if (version == 0 || version > kVersion) PacketError(Format(u"unsupported version %d", {Integer(version)}));
  r.Num<std::uint16_t>(u"flags");
  std::uint32_t nf = r.Num<std::uint32_t>(u"field count");
  if (nf > kMaxPacketFields) PacketError(u"too many fields");
  std::vector<TColumn> cols(nf);
  for (TColumn& col : cols) {
    std::uint16_t len = r.Num<std::uint16_t>(u"field name");
    col.Name = r.Units(len, u"field name");
    std::uint16_t type = r.Num<std::uint16_t>(u"field type");
    if (type > static_cast<std::uint16_t>(TFieldType::ftSingle)) PacketError(u"bad field type");
    col.DataType = static_cast<TFieldType>(type);
    TKind k;
    if (!KindOf(col.DataType, k)) PacketError(Format(u"bad field type of '%s'", {col.Name}));
    col.Size = r.Num<std::int32_t>(u"field size");
    col.Precision = r.Num<std::int32_t>(u"field precision");
    Byte attrs = r.Num<Byte>(u"field attributes");
    col.Required = attrs & 1;
    col.ReadOnly = attrs & 2;
  }
  std::uint32_t np = r.Num<std::uint32_t>(u"parameters");
  for (std::uint32_t i = 0; i < np * 2; ++i) r.Units(r.Num<std::uint32_t>(u"parameter"), u"parameter");
  UInt64 rows = r.Num<UInt64>(u"row count");
  // Rows of a packet without fields would carry no bytes, so their count
  // could not be checked against the data (and costs memory all the same).
  if (nf == 0 && rows > 0) PacketError(u"rows without fields");
  std::size_t bitmap = (nf + 7) / 8;
  if (bitmap && rows > r.Left() / bitmap) PacketError(u"row count beyond the data");
  std::unique_ptr<TStore> store;
  try {
    store = std::make_unique<TStore>(cols, FirstId);
  } catch (const EDBClient& e) {
    PacketError(e.Message);
  }
  store->Reserve(static_cast<std::size_t>(rows));
  const auto& sc = store->Columns();
  // The values go into the rows as the packet holds them (texts copied once,
  // from the packet into the row).
  std::vector<TRawValue> values(nf);
  for (UInt64 row = 0; row < rows; ++row) {
    const Byte* bits = r.Take(bitmap, u"row");
    for (std::size_t i = 0; i < nf; ++i) {
      TRawValue& v = values[i];
      v = TRawValue();
      if ((bits[i / 8] >> (i % 8)) & 1) continue;
      v.Null = false;
      switch (sc[i].Kind) {
        case TKind::Int32: v.Int = r.Num<std::int32_t>(u"value"); break;
        case TKind::Int64:
        case TKind::Curr: v.Int = r.Num<Int64>(u"value"); break;
        case TKind::Double: v.Real = r.Num<double>(u"value"); break;
        case TKind::Date: {
          // Outside the calendar (or not a number) a value could be kept but
          // never shown: it must decode as the fields will decode it.
          const double d = r.Num<double>(u"value");
          try {
            Word y, m, day;
            DecodeDate(d, y, m, day);
          } catch (const EMathError&) {
            PacketError(Format(u"bad value of field '%s'", {sc[i].Name}));
          } catch (const EConvertError&) {
            PacketError(Format(u"bad value of field '%s'", {sc[i].Name}));
          }
          v.Real = d;
          break;
        }
        case TKind::Bool: v.Int = r.Num<Byte>(u"value") != 0 ? 1 : 0; break;
        case TKind::Text: {
          const std::size_t units = r.Num<std::uint32_t>(u"text");
          v.Length = units * 2;
          v.Data = r.Take(v.Length, u"text");
          break;
        }
        case TKind::Bytes: {
          v.Length = r.Num<std::uint32_t>(u"bytes");
          v.Data = r.Take(v.Length, u"bytes");
          break;
        }
      }
    }
    store->Append(values.data());
  }
  if (r.Left() != 0) PacketError(u"trailing bytes");
  return store;
}

}  // namespace fw::cds
