// Internal to platform/automation: a query's result as the desktop
// database server holds it, and the bytes that carry it from the reader's
// child process to the program.
//
// The bytes: "R", the field count (2 bytes), each field's mdbtools column
// type (1 byte) and UTF-8 name (2-byte length, then the bytes), the record
// count (8 bytes); then each record as 1 followed by one value per field,
// and 0 after the last. A value is a tag byte and its payload (little
// endian): Null, False, True, Byte (1), Integer (2), Long (4), Single (4),
// Double (8), Currency (8, in ten-thousandths), Date (8, a TDateTime within
// the years 100 to 9999), Text (4-byte count of UTF-16 units, then the
// units, 2 bytes each) or Binary (4-byte size, no bytes). A failure is "F"
// and its reason in UTF-8.
//
// ReadQueryResult checks every byte before anything is used: anything out
// of this format (a record count that is not the records' own, bytes over
// 4 GiB among it), a value count over DatabaseLimits().Values, or a field
// count outside 1..256 raises TDatabaseError; a Date out of range or not a
// number too. Field names that are not UTF-8 read with U+FFFD in place of
// each bad sequence. The values stay as bytes and become variants when they
// are read (a query of a million values makes no million variants at once).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"

namespace fw::ado {

struct TDatabaseError {
  String Reason;
};

struct TQueryField {
  String Name;
  std::uint8_t Type = 0;  // mdbtools' column type
};

class TQueryResult {
 public:
  std::vector<TQueryField> Fields;
  std::size_t Records() const { return records_; }
  std::size_t Count() const { return at_.size(); }  // values, record by record
  Variant Value(std::size_t I) const;
  std::int32_t Size(std::size_t I) const;  // in bytes; 0 for Null

 private:
  friend TQueryResult ReadQueryResult(std::string_view, std::shared_ptr<const void>);
  std::shared_ptr<const void> owner_;  // keeps the bytes
  std::string_view bytes_;
  std::vector<std::uint32_t> at_;  // where each value's tag is
  std::size_t records_ = 0;
};

enum class TValueTag : std::uint8_t {
  Null,
  False,
  True,
  Byte,
  Integer,
  Long,
  Single,
  Double,
  Currency,
  Date,
  Text,
  Binary
};

// The child's side: writes the bytes to a file (from its start) as they
// come, or into a string (Fd < 0). Every Field comes before the first
// record. False from Finish (and from the writing calls' sink) when the
// file cannot be written or the bytes pass MaxBytes.
class TResultWriter {
 public:
  explicit TResultWriter(int Fd = -1, std::uint64_t MaxBytes = UINT64_MAX) : fd_(Fd), max_(MaxBytes) {}
  void Field(std::string_view Name, std::uint8_t Type);
  void BeginRecord();
  void Tag(TValueTag t) { buf_.push_back(char(t)); }
  void Fixed(TValueTag t, const void* Data, std::size_t Size);  // Byte .. Date
  void Text(StringView Units);
  void Binary(std::uint32_t Size);
  // Whether the bytes so far fit MaxBytes and were written; whether they
  // passed MaxBytes.
  bool Good() const { return good_; }
  bool Over() const { return over_; }
  bool Finish();
  std::string Bytes() const { return buf_; }  // in a string
  static std::string Failure(std::string_view ReasonUtf8);

 private:
  void Flush();
  void Start();
  int fd_;
  std::uint64_t max_;
  std::string fields_, buf_;
  std::uint16_t count_ = 0;
  bool started_ = false, good_ = true, over_ = false;
  std::uint64_t records_ = 0, written_ = 0, countAt_ = 0;
};

// The program's side: the bytes (which Owner keeps alive; without an
// owner the result keeps a copy of them) checked and indexed.
TQueryResult ReadQueryResult(std::string_view Bytes, std::shared_ptr<const void> Owner = nullptr);

// The oldest and newest dates a Date value may hold (1 January 100,
// 31 December 9999 at the end of the day).
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958466.0;

}  // namespace fw::ado
