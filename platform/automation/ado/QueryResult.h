// Internal to platform/automation: a query's result as the desktop
// database server holds it, and the bytes that carry it from the reader's
// child process to the program.
//
// The bytes: "R", the field count (2 bytes), each field's mdbtools column
// type (1 byte) and UTF-8 name (2-byte length, then the bytes); then each
// record as 1 followed by one value per field, and 0 after the last. A
// value is a tag byte and its payload (little endian): Null, False, True,
// Byte (1), Integer (2), Long (4), Single (4), Double (8), Currency (8, in
// ten-thousandths), Date (8, a TDateTime within the years 100 to 9999),
// Text (4-byte count of UTF-16 units, then the units, 2 bytes each) or
// Binary (4-byte size, no bytes). A failure is "F" and its reason in UTF-8.
//
// ReadQueryResult checks every byte: anything out of this format, a value
// count over DatabaseLimits().Values, or a field count outside 1..256
// raises TDatabaseError; a Date out of range or not a number too. Field
// names that are not UTF-8 read with U+FFFD in place of each bad sequence.
#pragma once

#include <cstdint>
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

struct TQueryResult {
  std::vector<TQueryField> Fields;
  std::vector<Variant> Values;       // record by record
  std::vector<std::int32_t> Sizes;   // each value's size in bytes (0 for Null)
  std::size_t Records() const { return Fields.empty() ? 0 : Values.size() / Fields.size(); }
};

enum class TValueTag : std::uint8_t { Null, False, True, Byte, Integer, Long, Single, Double, Currency, Date, Text, Binary };

// The child's side: writes the bytes.
class TResultWriter {
 public:
  void Field(std::string_view Name, std::uint8_t Type);
  void BeginRecord() { bytes_.push_back('\1'); }
  void Tag(TValueTag t) { bytes_.push_back(char(t)); }
  void Fixed(TValueTag t, const void* Data, std::size_t Size);  // Byte .. Date
  void Text(StringView Units);
  void Binary(std::uint32_t Size);
  std::string Finish();
  static std::string Failure(std::string_view ReasonUtf8);

 private:
  std::string fields_, bytes_;
  std::uint16_t count_ = 0;
};

// The program's side.
TQueryResult ReadQueryResult(std::string_view Bytes);

// The oldest and newest dates a Date value may hold (1 January 100,
// 31 December 9999 at the end of the day).
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958466.0;

}  // namespace fw::ado
