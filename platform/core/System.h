// Basic types of the framework layer: UTF-16 strings, the framework's integer
// and floating-point names, points and rectangles, byte arrays with reference
// semantics, and the UTF-8 edge conversions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using Char = char16_t;
using WideChar = char16_t;
using String = std::u16string;          // 1-based positions in the routines
using StringView = std::u16string_view;
using WideString = std::u16string;
using UnicodeString = std::u16string;
using AnsiString = std::string;         // bytes in the ANSI code page
using RawByteString = std::string;
using UTF8String = std::string;
using AnsiChar = char;

using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Word = std::uint16_t;
using Integer = std::int32_t;
using LongInt = std::int32_t;
using Cardinal = std::uint32_t;
using LongWord = std::uint32_t;
using DWORD = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;
using Single = float;
using Double = double;
using Extended = double;
using Real = double;
using TDateTime = double;               // days since 1899-12-30, time as fraction
using TDate = double;
using TTime = double;

using namespace std::string_literals;   // u"..."s gives a String

// Currency: fixed point with four decimals, stored as a 64-bit integer.
struct Currency {
  Int64 Value = 0;  // amount * 10000
  constexpr Currency() = default;
  static constexpr Currency FromRaw(Int64 raw) { Currency c; c.Value = raw; return c; }
  static Currency FromDouble(double d);
  double ToDouble() const { return static_cast<double>(Value) / 10000.0; }
  friend constexpr bool operator==(Currency a, Currency b) { return a.Value == b.Value; }
  friend constexpr auto operator<=>(Currency a, Currency b) { return a.Value <=> b.Value; }
};

struct TPoint {
  Integer X = 0, Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};
struct TSize {
  Integer cx = 0, cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};
struct TRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr Integer Width() const { return Right - Left; }
  constexpr Integer Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
constexpr TPoint Point(Integer x, Integer y) { return {x, y}; }
constexpr TRect Rect(Integer l, Integer t, Integer r, Integer b) { return {l, t, r, b}; }
constexpr TRect Bounds(Integer l, Integer t, Integer w, Integer h) { return {l, t, l + w, t + h}; }

// TBytes: a dynamic byte array with the framework's reference semantics:
// copies share the same storage; SetLength gives this variable its own copy.
// Identity() is stable for as long as any copy is alive, so it is never
// reused while referenced.
class TBytes {
 public:
  TBytes() = default;
  explicit TBytes(std::size_t n) : p_(std::make_shared<std::vector<Byte>>(n)) {}
  TBytes(const Byte* data, std::size_t n) : p_(std::make_shared<std::vector<Byte>>(data, data + n)) {}
  // Takes the bytes over without copying them.
  explicit TBytes(std::vector<Byte>&& bytes) : p_(std::make_shared<std::vector<Byte>>(std::move(bytes))) {}
  TBytes(std::initializer_list<Byte> l) : p_(std::make_shared<std::vector<Byte>>(l)) {}
  std::size_t Length() const { return p_ ? p_->size() : 0; }
  bool Empty() const { return Length() == 0; }
  void SetLength(std::size_t n) {
    auto q = std::make_shared<std::vector<Byte>>(n);
    if (p_) std::copy_n(p_->begin(), std::min(n, p_->size()), q->begin());
    p_ = std::move(q);
  }
  Byte* Data() { return p_ ? p_->data() : nullptr; }
  const Byte* Data() const { return p_ ? p_->data() : nullptr; }
  Byte& operator[](std::size_t i) { return (*p_)[i]; }
  const Byte& operator[](std::size_t i) const { return (*p_)[i]; }
  const void* Identity() const { return p_.get(); }
  // Same storage (reference equality), as comparing dynamic-array pointers.
  bool SameAs(const TBytes& o) const { return p_ == o.p_; }
  std::vector<Byte> ToVector() const { return p_ ? *p_ : std::vector<Byte>{}; }

 private:
  std::shared_ptr<std::vector<Byte>> p_;
};

// UTF-8 at the edges. Bad bytes decode to U+FFFD; unpaired surrogates encode
// as U+FFFD. Neither throws.
String Utf8ToString(std::string_view s);
std::string StringToUtf8(StringView s);
// Convenience for literals and C strings in ASCII/UTF-8.
inline String S(const char* utf8) { return Utf8ToString(utf8); }
