#include "platform/core/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/Object.h"
#include "platform/core/OleErrors.h"
#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(EVariantTypeCastError, EVariantError)
IMPLEMENT_CLASS(EVariantOverflowError, EVariantError)
IMPLEMENT_CLASS(EVariantInvalidArgError, EVariantError)
IMPLEMENT_CLASS(EVariantBadVarTypeError, EVariantError)
IMPLEMENT_CLASS(EVariantBadIndexError, EVariantError)
IMPLEMENT_CLASS(EVariantArrayCreateError, EVariantError)
IMPLEMENT_CLASS(EVariantNotAnArrayError, EVariantError)
IMPLEMENT_CLASS(EVariantInvalidOpError, EVariantError)

namespace fw {
// The body of a variant array. Elements are stored with the first index
// varying fastest, so changing the last dimension only appends or truncates.
struct TVarArrayData {
  // The element type code of the array; varVariant lets each element keep its own type, and any
  // other code makes Store convert values into it.
  TVarType ElementType = varVariant;
  // One entry per dimension: dimension d holds Count[d] indices starting at Low[d], so its high
  // bound is Low[d] + Count[d] - 1, and Items holds the product of all counts.
  std::vector<Integer> Low, Count;
  std::vector<Variant> Items;

  // Maps n indices to a position in Items, throwing a bad-index error when n differs from the
  // dimension count or any index is outside its range. Example: Low {1,0}, Count {3,4}, indices
  // {2,3} give relative 1 and 3, so the offset is 1 + 3 * 3 = 10.
  std::size_t Offset(const Integer* idx, std::size_t n) const {
    if (n != Low.size()) throw EVariantBadIndexError(u"Variant or safe array index out of bounds");
    if (n == 2) {  // the common case, without the loop
      // The difference is taken in Int64 and then read as unsigned, so an index below Low wraps to
      // a huge value and one compare per dimension rejects both sides: index 0 with Low 1 gives
      // 2^64 - 1, which is never below Count.
      UInt64 r0 = UInt64(Int64(idx[0]) - Low[0]), r1 = UInt64(Int64(idx[1]) - Low[1]);
      if (r0 >= UInt64(Count[0]) || r1 >= UInt64(Count[1]))
        throw EVariantBadIndexError(u"Variant or safe array index out of bounds");
      return static_cast<std::size_t>(r0 + r1 * UInt64(Count[0]));
    }
    // The stride grows by each dimension's count after its index is used, which is what makes the
    // first index vary fastest.
    std::size_t off = 0, stride = 1;
    for (std::size_t d = 0; d < n; ++d) {
      Int64 rel = Int64(idx[d]) - Low[d];
      if (rel < 0 || rel >= Count[d]) throw EVariantBadIndexError(u"Variant or safe array index out of bounds");
      off += static_cast<std::size_t>(rel) * stride;
      stride *= static_cast<std::size_t>(Count[d]);
    }
    return off;
  }
};
}  // namespace fw

// ---- Text conversions -------------------------------------------------------
// Number and date text follow the locale settings read at every call.

namespace {
// The error code EmptyParam stores to mark an argument that was left out.
constexpr Integer kDispParamNotFound = Integer(0x80020004u);

// All three string codes keep their text in u.str; Release, CopyFrom and MoveFrom rely on this to
// pick the live member.
bool IsStringType(TVarType t) { return t == varOleStr || t == varString || t == varUString; }
// The integer codes, whose value sits in the 64-bit payload; Boolean and Currency are deliberately
// not in this set and are handled beside it by callers.
bool IsIntType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varUInt64:
      return true;
    default:
      return false;
  }
}
bool IsFloatType(TVarType t) { return t == varSingle || t == varDouble; }

// 24 chars hold the 20 digits of the largest UInt64, so to_chars always has room.
String UIntToStr(UInt64 v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return String(buf, r.ptr);
}

// Rounds half to even, as the framework's Round.
bool RoundToInt64(double v, Int64& out) {
  // The negated test also rejects NaN; anything at or beyond plus or minus 2^63 gives false, and
  // callers turn false into an overflow error.
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return false;
  // Examples: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  out = static_cast<Int64>(r);
  return true;
}
}  // namespace

// ---- Names and errors -------------------------------------------------------

String VarTypeAsText(TVarType t) {
  String base;
  // Flag bits are masked off so the base name comes from the element code alone; a code with no
  // name is written as "$" and its decimal number.
  switch (t & varTypeMask) {
    case varEmpty: base = u"Empty"; break;
    case varNull: base = u"Null"; break;
    case varSmallint: base = u"Smallint"; break;
    case varInteger: base = u"Integer"; break;
    case varSingle: base = u"Single"; break;
    case varDouble: base = u"Double"; break;
    case varCurrency: base = u"Currency"; break;
    case varDate: base = u"Date"; break;
    case varOleStr: base = u"OleStr"; break;
    case varDispatch: base = u"Dispatch"; break;
    case varError: base = u"Error"; break;
    case varBoolean: base = u"Boolean"; break;
    case varVariant: base = u"Variant"; break;
    case varUnknown: base = u"Unknown"; break;
    case varShortInt: base = u"ShortInt"; break;
    case varByte: base = u"Byte"; break;
    case varWord: base = u"Word"; break;
    case varLongWord: base = u"LongWord"; break;
    case varInt64: base = u"Int64"; break;
    case varUInt64: base = u"UInt64"; break;
    case varObject: base = u"Object"; break;
    case varString: base = u"String"; break;
    case varUString: base = u"UnicodeString"; break;
    default: base = u"$" + IntToStr(t & varTypeMask); break;
  }
  // The array prefix goes on first and ByRef outside it, so a by-reference array of integers reads
  // "ByRef Array Integer".
  if (t & varArray) base = u"Array " + base;
  if (t & varByRef) base = u"ByRef " + base;
  return base;
}

namespace {
// Both type names go through VarTypeAsText; being noreturn lets the conversion switches end a case
// with the call and no return.
[[noreturn]] void CastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(u"Could not convert variant of type (" + VarTypeAsText(from) +
                              u") into type (" + VarTypeAsText(to) + u")");
}
[[noreturn]] void OverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(u"Overflow while converting variant of type (" + VarTypeAsText(from) +
                              u") into type (" + VarTypeAsText(to) + u")");
}
[[noreturn]] void InvalidOp() { throw EVariantInvalidOpError(u"Invalid variant operation"); }
[[noreturn]] void NotArray() { throw EVariantNotAnArrayError(u"Variant is not an array"); }
[[noreturn]] void ArrayCreateError() { throw EVariantArrayCreateError(u"Error creating variant or safe array"); }

// Inclusive bounds for the target integer type. varUInt64 stops at INT64_MAX because the value
// checked is an Int64; every other code gets the full Int64 range.
void RangeFor(TVarType t, Int64& lo, Int64& hi) {
  switch (t) {
    case varShortInt: lo = -128; hi = 127; break;
    case varByte: lo = 0; hi = 255; break;
    case varSmallint: lo = -32768; hi = 32767; break;
    case varWord: lo = 0; hi = 65535; break;
    case varInteger: lo = INT32_MIN; hi = INT32_MAX; break;
    case varLongWord: lo = 0; hi = 0xFFFFFFFFLL; break;
    case varUInt64: lo = 0; hi = INT64_MAX; break;
    default: lo = INT64_MIN; hi = INT64_MAX; break;
  }
}
}  // namespace

// Private access for the free functions below.
class VariantAccess {
 public:
  // U exposes the raw union; MakeInt stores v under code t without any range check, so callers
  // check first.
  static const Variant::U& U(const Variant& v) { return v.u_; }
  static Variant MakeInt(TVarType t, Int64 v) {
    Variant r;
    r.vt_ = t;
    r.u_.i64 = v;
    return r;
  }
  static Variant MakeKind(TVarType t) {
    Variant r;
    r.vt_ = t;
    return r;
  }
  // The union holds no live shared_ptr yet, so the body is placement-constructed; the type code
  // then combines the array flag with the body's own element type.
  static Variant MakeArray(std::shared_ptr<fw::TVarArrayData> body) {
    Variant r;
    new (&r.u_.arr) std::shared_ptr<fw::TVarArrayData>(std::move(body));
    r.vt_ = varArray | r.u_.arr->ElementType;
    return r;
  }
  // Both throw the not-an-array error for a scalar, through ConstArray and MutableArray.
  static const fw::TVarArrayData& Array(const Variant& v) { return v.ConstArray(); }
  static fw::TVarArrayData& MutableArray(Variant& v) { return v.MutableArray(); }
};

// ---- Construction -----------------------------------------------------------

void Variant::Release() noexcept {
  // The array flag is tested first because an array's code also carries its element bits: varArray
  // with varUString must destroy the shared_ptr, not a String. Plain payloads, including a
  // varObject pointer, need no destructor.
  if (vt_ & varArray) {
    u_.arr.~shared_ptr();
  } else if (IsStringType(vt_)) {
    u_.str.~String();
  } else if (vt_ == varDispatch || vt_ == varUnknown) {
    u_.intf.~shared_ptr();
  }
  // Resetting to Empty with a zero payload makes a second Release do nothing.
  vt_ = varEmpty;
  u_.i64 = 0;
}

// Members are placement-constructed over the union, so this must own nothing when called.
void Variant::CopyFrom(const Variant& o) {
  if (o.vt_ & varArray) {
    new (&u_.arr) std::shared_ptr<fw::TVarArrayData>(o.u_.arr);
  } else if (IsStringType(o.vt_)) {
    new (&u_.str) String(o.u_.str);
  } else if (o.vt_ == varDispatch || o.vt_ == varUnknown) {
    new (&u_.intf) IUnknownPtr(o.u_.intf);
  } else {
    // Every non-owning kind is copied as the raw 64-bit payload.
    u_.i64 = o.u_.i64;
  }
  vt_ = o.vt_;
}

// After the move, o is released to Empty rather than left holding a moved-from member.
void Variant::MoveFrom(Variant& o) noexcept {
  if (o.vt_ & varArray) {
    new (&u_.arr) std::shared_ptr<fw::TVarArrayData>(std::move(o.u_.arr));
  } else if (IsStringType(o.vt_)) {
    new (&u_.str) String(std::move(o.u_.str));
  } else if (o.vt_ == varDispatch || o.vt_ == varUnknown) {
    new (&u_.intf) IUnknownPtr(std::move(o.u_.intf));
  } else {
    u_.i64 = o.u_.i64;
  }
  vt_ = o.vt_;
  o.Release();
}

Variant& Variant::operator=(const Variant& o) {
  if (this != &o) {
    // When both codes are below varOleStr, this code takes both sides as plain payloads and copies
    // the bits with no release.
    if (vt_ < varOleStr && o.vt_ < varOleStr) {
      vt_ = o.vt_;
      u_.i64 = o.u_.i64;
      return *this;
    }
    // Copying into tmp before Release means a throwing copy leaves this unchanged.
    Variant tmp(o);
    Release();
    MoveFrom(tmp);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept {
  if (this != &o) {
    Release();
    MoveFrom(o);
  }
  return *this;
}

void Variant::Clear() { Release(); }

// The union holds no live String at construction, hence the placement new; each of these
// constructors stores text as varUString.
Variant::Variant(const String& v) : vt_(varUString) { new (&u_.str) String(v); }
Variant::Variant(String&& v) : vt_(varUString) { new (&u_.str) String(std::move(v)); }
Variant::Variant(StringView v) : vt_(varUString) { new (&u_.str) String(v); }
// A null pointer gives an empty string rather than a crash.
Variant::Variant(const Char* v) : vt_(varUString) { new (&u_.str) String(v ? v : u""); }
Variant::Variant(Char v) : vt_(varUString) { new (&u_.str) String(1, v); }
// The narrow text is read as UTF-8 and converted to a UTF-16 String; null gives empty.
Variant::Variant(const char* utf8) : vt_(varUString) { new (&u_.str) String(Utf8ToString(utf8 ? utf8 : "")); }
// The dispatch pointer is kept as an IUnknownPtr; AsDispatch casts it back.
Variant::Variant(IDispatchPtr v) : vt_(varDispatch) { new (&u_.intf) IUnknownPtr(std::move(v)); }

Variant Variant::FromDateTime(TDateTime v) {
  Variant r(v);
  r.vt_ = varDate;
  return r;
}
// The object pointer is not owned: Release leaves it alone and copies share it.
Variant Variant::FromObject(TObject* v) {
  Variant r;
  r.vt_ = varObject;
  r.u_.obj = v;
  return r;
}
Variant Variant::FromUnknown(IUnknownPtr v) {
  Variant r;
  new (&r.u_.intf) IUnknownPtr(std::move(v));
  r.vt_ = varUnknown;
  return r;
}
Variant Variant::FromError(Integer code) {
  Variant r;
  r.vt_ = varError;
  r.u_.i64 = code;
  return r;
}
// The requested code is checked first; the text is built as varUString and retagged, which works
// because all three codes share u.str. FromString(u"x", varInteger) throws a bad-type error.
Variant Variant::FromString(StringView v, TVarType stringType) {
  if (!IsStringType(stringType)) throw EVariantBadVarTypeError(u"Invalid variant type");
  Variant r(v);
  r.vt_ = stringType;
  return r;
}

// Null is varNull with a zero payload; EmptyParam is a varError holding kDispParamNotFound.
Variant Null() { return VariantAccess::MakeKind(varNull); }
Variant EmptyParam() { return Variant::FromError(kDispParamNotFound); }
Variant VarAsError(Integer code) { return Variant::FromError(code); }
Variant VarFromDateTime(TDateTime v) { return Variant::FromDateTime(v); }

// ---- Conversions ------------------------------------------------------------

namespace {
// The value as Int64 for conversion into 'to' (the error messages name it).
Int64 ToInt64For(const Variant& v, TVarType to) {
  // Each case reads the union member that its type code makes live.
  const auto& u = VariantAccess::U(v);
  TVarType t = v.VType();
  switch (t) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return u.i64;
    case varUInt64:
      // A UInt64 above INT64_MAX has no Int64 value, so it overflows.
      if (u.u64 > UInt64(INT64_MAX)) OverflowError(t, to);
      return static_cast<Int64>(u.u64);
    case varBoolean: return u.b ? -1 : 0;
    // Floats and dates are rounded half to even; out-of-range values and NaN overflow.
    case varSingle: case varDouble: case varDate: {
      double d = t == varSingle ? double(u.f) : u.d;
      Int64 r;
      if (!RoundToInt64(d, r)) OverflowError(t, to);
      return r;
    }
    // The raw value is units times 10000. Division truncates toward zero, so rem has the raw
    // value's sign: raw 25000 gives q 2, rem 5000, q even, result 2; raw 35000 gives 4; raw -35000
    // gives q -3, rem -5000, q odd, result -4.
    case varCurrency: {
      Int64 q = u.i64 / 10000, rem = u.i64 % 10000;
      // half to even on the fourth decimal
      if (rem > 5000 || (rem == 5000 && (q & 1))) ++q;
      else if (rem < -5000 || (rem == -5000 && (q & 1))) --q;
      return q;
    }
    // Integer text is tried before float text so large integers keep digits a double would lose;
    // "12" gives 12, "2.5" gives 2, and "abc" is a cast error.
    case varOleStr: case varString: case varUString: {
      Int64 r;
      if (TryStrToInt64(u.str, r)) return r;
      double d;
      if (TryStrToFloat(u.str, d)) {
        if (!RoundToInt64(d, r)) OverflowError(t, to);
        return r;
      }
      CastError(t, to);
    }
    default:
      CastError(t, to);
  }
}

// Converts and then checks against the target's range: 300 into varByte and -1 into varWord both
// raise overflow naming the source and target types.
Int64 CheckedInt(const Variant& v, TVarType to) {
  Int64 r;
  if (to == varUInt64 && v.VType() == varUInt64) return VariantAccess::U(v).i64;
  r = ToInt64For(v, to);
  Int64 lo, hi;
  RangeFor(to, lo, hi);
  if (r < lo || r > hi) OverflowError(v.VType(), to);
  return r;
}

double ToDoubleFor(const Variant& v, TVarType to) {
  const auto& u = VariantAccess::U(v);
  TVarType t = v.VType();
  switch (t) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return static_cast<double>(u.i64);
    case varUInt64: return static_cast<double>(u.u64);
    // True is -1, as in ToInt64For.
    case varBoolean: return u.b ? -1 : 0;
    case varSingle: return u.f;
    case varDouble: case varDate: return u.d;
    // Raw 12345 gives 1.2345.
    case varCurrency: return static_cast<double>(u.i64) / 10000.0;
    case varOleStr: case varString: case varUString: {
      double d;
      if (TryStrToFloat(u.str, d)) return d;
      // Only for a date target, text that is not a number is tried as date-time text and yields
      // its day serial.
      if (to == varDate) {
        TDateTime dt;
        if (TryStrToDateTime(u.str, dt)) return dt;
      }
      CastError(t, to);
    }
    default:
      CastError(t, to);
  }
}

// Numbers are true when nonzero; for Currency and UInt64 the raw bits are tested. -0.0 is false
// and NaN is true. Strings go through TryStrToBool; anything else is a cast error into varBoolean.
bool ToBool(const Variant& v) {
  const auto& u = VariantAccess::U(v);
  TVarType t = v.VType();
  switch (t) {
    case varEmpty: return false;
    case varBoolean: return u.b;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varUInt64: case varCurrency:
      return u.i64 != 0;
    case varSingle: return u.f != 0;
    case varDouble: case varDate: return u.d != 0;
    case varOleStr: case varString: case varUString: {
      bool b;
      if (TryStrToBool(u.str, b)) return b;
      CastError(t, varBoolean);
    }
    default:
      CastError(t, varBoolean);
  }
}

// to only names the target in the error; Null, Error, references and arrays all reach the cast
// error, so callers wanting Null as text handle it first.
String ToText(const Variant& v, TVarType to) {
  const auto& u = VariantAccess::U(v);
  TVarType t = v.VType();
  switch (t) {
    case varEmpty: return String();
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return IntToStr(u.i64);
    case varUInt64: return UIntToStr(u.u64);
    // These two words are fixed, unlike the locale-formatted numbers and dates.
    case varBoolean: return u.b ? u"True" : u"False";
    case varSingle: return FloatToStr(static_cast<double>(u.f));
    case varDouble: return FloatToStr(u.d);
    case varCurrency: return CurrToStr(Currency::FromRaw(u.i64));
    case varDate: return DateTimeToStr(u.d);
    // Text of any string code is returned as it is.
    case varOleStr: case varString: case varUString: return u.str;
    default:
      CastError(t, to);
  }
}

Currency ToCurrency(const Variant& v) {
  const auto& u = VariantAccess::U(v);
  TVarType t = v.VType();
  // The largest whole number of units whose raw form fits: 922337203685477 converts,
  // 922337203685478 overflows.
  constexpr Int64 kMaxUnits = INT64_MAX / 10000;
  switch (t) {
    case varCurrency: return Currency::FromRaw(u.i64);
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    // Integer kinds, Booleans and Empty convert exactly; True becomes -1 units.
    case varLongWord: case varInt64: case varUInt64: case varBoolean: case varEmpty: {
      Int64 i = ToInt64For(v, varCurrency);
      if (i > kMaxUnits || i < -kMaxUnits) OverflowError(t, varCurrency);
      return Currency::FromRaw(i * 10000);
    }
    default: {
      double d = ToDoubleFor(v, varCurrency);
      // Floats, dates and strings go through a double; the negated test also sends NaN to
      // overflow.
      if (!(std::fabs(d) < 922337203685477.0)) OverflowError(t, varCurrency);
      return Currency::FromDouble(d);
    }
  }
}
}  // namespace

// Range-checked into Integer: a Double of 3e9 overflows.
Integer Variant::AsInteger() const { return static_cast<Integer>(CheckedInt(*this, varInteger)); }
// No check beyond the Int64 range itself.
Int64 Variant::AsInt64() const { return ToInt64For(*this, varInt64); }
// A UInt64 is returned as is so values above INT64_MAX survive; every other source passes through
// Int64, so negatives overflow and the largest reachable value is INT64_MAX.
UInt64 Variant::AsUInt64() const {
  if (vt_ == varUInt64) return u_.u64;
  Int64 r = ToInt64For(*this, varUInt64);
  if (r < 0) OverflowError(vt_, varUInt64);
  return static_cast<UInt64>(r);
}
Double Variant::AsDouble() const { return ToDoubleFor(*this, varDouble); }
String Variant::AsString() const { return ToText(*this, varUString); }
bool Variant::AsBoolean() const { return ToBool(*this); }
Currency Variant::AsCurrency() const { return ToCurrency(*this); }
TDateTime Variant::AsDateTime() const {
  if (IsStringType(vt_)) {
    TDateTime dt;
    if (TryStrToDateTime(u_.str, dt)) return dt;
  }
  return ToDoubleFor(*this, varDate);
}
// Only varObject yields a pointer; Empty and Null give nullptr, and every other kind, interfaces
// included, is a cast error.
TObject* Variant::AsObject() const {
  if (vt_ == varObject) return u_.obj;
  if (vt_ == varEmpty || vt_ == varNull) return nullptr;
  CastError(vt_, varObject);
}
// A varDispatch payload was stored from an IDispatchPtr, so a static cast suffices; a varUnknown
// is accepted only when the dynamic cast finds the dispatch interface.
IDispatchPtr Variant::AsDispatch() const {
  if (vt_ == varDispatch) return std::static_pointer_cast<IDispatchLike>(u_.intf);
  if (vt_ == varUnknown) {
    if (auto d = std::dynamic_pointer_cast<IDispatchLike>(u_.intf)) return d;
    CastError(vt_, varDispatch);
  }
  if (vt_ == varEmpty || vt_ == varNull) return nullptr;
  CastError(vt_, varDispatch);
}
IUnknownPtr Variant::AsUnknown() const {
  if (vt_ == varDispatch || vt_ == varUnknown) return u_.intf;
  if (vt_ == varEmpty || vt_ == varNull) return nullptr;
  CastError(vt_, varUnknown);
}
// Only a varError gives its code; nothing is converted into one.
Integer Variant::AsError() const {
  if (vt_ == varError) return static_cast<Integer>(u_.i64);
  CastError(vt_, varError);
}

namespace {
Variant ConvertSimple(const Variant& v, TVarType t) {
  TVarType from = v.VType();
  // Same type returns a copy; a varVariant target also keeps the value unchanged.
  if (from == t) return v;
  switch (t) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varVariant: return v;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varUInt64:
      // Null never converts to an integer type.
      if (from == varNull) CastError(from, t);
      // UInt64 goes through AsUInt64 so values above INT64_MAX keep their exact bits.
      if (t == varUInt64) return Variant(static_cast<unsigned long long>(v.AsUInt64()));
      // The checked value is tagged with the exact target code: Integer 200 to varByte gives a
      // varByte 200, while 300 overflows.
      return VariantAccess::MakeInt(t, CheckedInt(v, t));
    case varSingle: {
      double d = ToDoubleFor(v, t);
      // Finite values beyond the float range overflow, e.g. 1e39; infinities and NaN pass through.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) OverflowError(from, t);
      return Variant(static_cast<float>(d));
    }
    case varDouble: return Variant(ToDoubleFor(v, t));
    case varCurrency: return Variant(ToCurrency(v));
    case varDate: return Variant::FromDateTime(v.AsDateTime());
    // Text from ToText is retagged as the requested string code.
    case varOleStr: case varString: case varUString: return Variant::FromString(ToText(v, t), t);
    case varBoolean: return Variant(ToBool(v));
    case varObject: return Variant::FromObject(v.AsObject());
    case varDispatch: return Variant(v.AsDispatch());
    case varUnknown: return Variant::FromUnknown(v.AsUnknown());
    // An error value converts only to itself; other codes outside this switch raise a bad-type
    // error.
    case varError:
      if (from == varError) return v;
      CastError(from, t);
    default:
      throw EVariantBadVarTypeError(u"Invalid variant type");
  }
}

// Element codes an array may hold; Empty, Null and flagged codes are refused.
bool ValidElementType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varOleStr: case varDispatch: case varError: case varBoolean: case varVariant: case varUnknown:
    case varShortInt: case varByte: case varWord: case varLongWord: case varInt64: case varUInt64:
    case varString: case varUString: case varObject:
      return true;
    default:
      return false;
  }
}

// Fill value for new and grown slots: Empty for varVariant slots, otherwise a zero or empty value
// already tagged with the element type, integers through MakeInt.
Variant DefaultElement(TVarType t) {
  switch (t) {
    case varVariant: return Variant();
    case varOleStr: case varString: case varUString: return Variant::FromString(u"", t);
    case varBoolean: return Variant(false);
    case varSingle: return Variant(0.0f);
    case varDouble: return Variant(0.0);
    case varDate: return Variant::FromDateTime(0);
    case varCurrency: return Variant(Currency());
    case varDispatch: return Variant(IDispatchPtr());
    case varUnknown: return Variant::FromUnknown(nullptr);
    case varObject: return Variant::FromObject(nullptr);
    case varError: return Variant::FromError(0);
    default: return VariantAccess::MakeInt(t, 0);
  }
}
}  // namespace

Variant VarAsType(const Variant& v, TVarType t) {
  // The source body is left as it is; a new body gets the same bounds and each element converted,
  // or copied as is for varVariant. An Array Variant holding 1 and "2" becomes Integers 1 and 2,
  // while an element "x" throws and no result is made.
  if (t & varArray) {
    if (!v.IsArray()) CastError(v.VType(), t);
    TVarType et = t & varTypeMask;
    if (!ValidElementType(et)) throw EVariantBadVarTypeError(u"Invalid variant type");
    const fw::TVarArrayData& a = VariantAccess::Array(v);
    auto body = std::make_shared<fw::TVarArrayData>();
    body->ElementType = et;
    body->Low = a.Low;
    body->Count = a.Count;
    body->Items.reserve(a.Items.size());
    for (const Variant& e : a.Items) body->Items.push_back(et == varVariant ? e : ConvertSimple(e, et));
    return VariantAccess::MakeArray(std::move(body));
  }
  // An array never converts to a scalar.
  if (v.IsArray()) CastError(v.VType(), t);
  return ConvertSimple(v, t);
}

// Empty, a null interface or a nil object count as clear; Null does not.
bool VarIsClear(const Variant& v) {
  TVarType t = v.VType();
  if (t == varEmpty) return true;
  if (t == varDispatch || t == varUnknown) return !v.AsUnknown();
  if (t == varObject) return v.AsObject() == nullptr;
  return false;
}
bool VarIsStr(const Variant& v) { return IsStringType(v.VType()); }
const String* VarStringPtr(const Variant& v) {
  // The pointer points into v's own storage, so it lives only while v keeps that value.
  return IsStringType(v.VType()) ? &VariantAccess::U(v).str : nullptr;
}
bool VarIsOrdinal(const Variant& v) { return IsIntType(v.VType()) || v.VType() == varBoolean; }
// Currency counts as a float here, though it is not an IEEE float type.
bool VarIsFloat(const Variant& v) { return IsFloatType(v.VType()) || v.VType() == varCurrency; }
bool VarIsNumeric(const Variant& v) { return VarIsOrdinal(v) || VarIsFloat(v); }
// Null becomes empty text or def; arrays and references still throw through AsString.
String VarToStr(const Variant& v) { return v.IsNull() ? String() : v.AsString(); }
String VarToStrDef(const Variant& v, const String& def) { return v.IsNull() ? def : v.AsString(); }
TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }

// ---- Arrays -----------------------------------------------------------------

const fw::TVarArrayData& Variant::ConstArray() const {
  if (!(vt_ & varArray)) NotArray();
  return *u_.arr;
}

// Copy on write: when another Variant shares the body, it is cloned first so a write never shows
// through the copies.
fw::TVarArrayData& Variant::MutableArray() {
  if (!(vt_ & varArray)) NotArray();
  if (u_.arr.use_count() > 1) u_.arr = std::make_shared<fw::TVarArrayData>(*u_.arr);
  return *u_.arr;
}

// bounds holds low and high pairs, one per dimension: {0,9,1,3} gives counts 10 and 3, so 30
// slots. A high bound one below its low gives a count of 0 and an empty array; a lower high bound
// is an error.
Variant VarArrayCreate(const std::vector<Integer>& bounds, TVarType elementType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || !ValidElementType(elementType)) ArrayCreateError();
  auto body = std::make_shared<fw::TVarArrayData>();
  body->ElementType = elementType;
  Int64 total = 1;
  for (std::size_t i = 0; i < bounds.size(); i += 2) {
    Int64 count = Int64(bounds[i + 1]) - bounds[i] + 1;
    if (count < 0) ArrayCreateError();
    total *= count;
    // Checked after each dimension so the running product is tested before the next multiply.
    if (total > VarArrayMaxElements) throw EOutOfMemory(u"Out of memory");
    body->Low.push_back(bounds[i]);
    body->Count.push_back(static_cast<Integer>(count));
  }
  // Every slot starts as the default element, already tagged with the element type.
  body->Items.assign(static_cast<std::size_t>(total), DefaultElement(elementType));
  return VariantAccess::MakeArray(std::move(body));
}
Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType) {
  return VarArrayCreate(std::vector<Integer>(bounds), elementType);
}
// One dimension from 0 with varVariant elements, so each value keeps its type: three values give
// bounds 0..2.
Variant VarArrayOf(const std::vector<Variant>& values) {
  auto body = std::make_shared<fw::TVarArrayData>();
  body->ElementType = varVariant;
  body->Low = {0};
  body->Count = {static_cast<Integer>(values.size())};
  body->Items = values;
  return VariantAccess::MakeArray(std::move(body));
}
Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

// A scalar gives 0 dimensions rather than an error.
Integer VarArrayDimCount(const Variant& a) {
  return a.IsArray() ? static_cast<Integer>(VariantAccess::Array(a).Low.size()) : 0;
}
namespace {
// Dimensions are numbered from 1; a scalar throws the not-an-array error.
const fw::TVarArrayData& DimCheck(const Variant& a, Integer dim) {
  const fw::TVarArrayData& d = VariantAccess::Array(a);
  if (dim < 1 || dim > static_cast<Integer>(d.Low.size()))
    throw EVariantBadIndexError(u"Variant or safe array index out of bounds");
  return d;
}
}  // namespace
Integer VarArrayLowBound(const Variant& a, Integer dim) { return DimCheck(a, dim).Low[dim - 1]; }
Integer VarArrayHighBound(const Variant& a, Integer dim) {
  const fw::TVarArrayData& d = DimCheck(a, dim);
  // Low 1 with Count 0 gives 0, so an empty dimension's high bound is below its low one.
  return d.Low[dim - 1] + d.Count[dim - 1] - 1;
}

// Only the last dimension changes. Because the first index varies fastest, that dimension is the
// outermost block, so resizing Items keeps every existing element at its indices. Example: Low
// {0,0}, Count {2,3}, new high 4: inner 2, count 5, Items grows from 6 to 10 with default
// elements. The body is unshared first.
void VarArrayRedim(Variant& a, Integer highBound) {
  fw::TVarArrayData& d = VariantAccess::MutableArray(a);
  std::size_t last = d.Low.size() - 1;
  Int64 count = Int64(highBound) - d.Low[last] + 1;
  if (count < 0) throw EVariantInvalidArgError(u"Invalid argument");
  Int64 inner = 1;
  for (std::size_t i = 0; i < last; ++i) inner *= d.Count[i];
  Int64 total = inner * count;
  if (total > VarArrayMaxElements) throw EOutOfMemory(u"Out of memory");
  d.Items.resize(static_cast<std::size_t>(total), DefaultElement(d.ElementType));
  d.Count[last] = static_cast<Integer>(count);
}

// The body is unshared, and the pointer stays valid until the next redim or until a changes;
// writes through it skip Store's conversion, and a copy of a made afterwards shares the body and
// sees them.
Variant* VarArrayLock(Variant& a) { return VariantAccess::MutableArray(a).Items.data(); }

std::vector<Variant> VarArrayToVector(const Variant& a) {
  const fw::TVarArrayData& d = VariantAccess::Array(a);
  // Only one-dimensional arrays; the elements are copied and the low bound is not kept.
  if (d.Low.size() != 1) throw EVariantInvalidArgError(u"Invalid argument");
  return d.Items;
}

// Returns a copy of the element; a bad index throws through Offset and a scalar through
// ConstArray.
Variant Variant::GetElement(Integer i) const {
  const fw::TVarArrayData& d = ConstArray();
  return d.Items[d.Offset(&i, 1)];
}
Variant Variant::GetElement(Integer i, Integer j) const {
  const fw::TVarArrayData& d = ConstArray();
  Integer idx[2] = {i, j};
  return d.Items[d.Offset(idx, 2)];
}
Variant Variant::GetElement(std::initializer_list<Integer> indices) const {
  const fw::TVarArrayData& d = ConstArray();
  return d.Items[d.Offset(indices.begin(), indices.size())];
}
namespace {
// Values are converted into the element type unless the array holds varVariant or the type already
// matches: "7" stored into an Integer array becomes 7. A failing conversion throws before the slot
// is touched.
void Store(fw::TVarArrayData& d, std::size_t off, const Variant& value) {
  if (d.ElementType == varVariant || value.VType() == d.ElementType) d.Items[off] = value;
  else d.Items[off] = VarAsType(value, d.ElementType);
}
}  // namespace
void Variant::PutElement(Integer i, const Variant& value) {
  const fw::TVarArrayData& c = ConstArray();
  // The index is checked on the shared body, so a bad index throws without cloning it; the offset
  // holds for the clone because its layout is the same.
  std::size_t off = c.Offset(&i, 1);  // check before unsharing
  Store(MutableArray(), off, value);
}
void Variant::PutElement(Integer i, Integer j, const Variant& value) {
  Integer idx[2] = {i, j};
  std::size_t off = ConstArray().Offset(idx, 2);
  Store(MutableArray(), off, value);
}
void Variant::PutElement(std::initializer_list<Integer> indices, const Variant& value) {
  std::size_t off = ConstArray().Offset(indices.begin(), indices.size());
  Store(MutableArray(), off, value);
}

// ---- Late binding -----------------------------------------------------------

namespace {
// The object kept alive for the duration of the call.
IDispatchPtr DispatchOf(const Variant& v) {
  // Only varDispatch is accepted, so a varUnknown is refused here even when AsDispatch could cast
  // it; a null interface is refused too.
  if (v.VType() != varDispatch) InvalidOp();
  IDispatchPtr d = v.AsDispatch();
  if (!d) InvalidOp();
  return d;
}
}  // namespace

Variant Variant::OlePropertyGet(StringView name, std::initializer_list<Variant> args) const {
  // The arguments are copied into a vector because the interface takes a mutable span, which a
  // read-only initializer_list cannot supply.
  std::vector<Variant> a(args);
  return DispatchOf(*this)->GetProperty(name, a);
}
void Variant::OlePropertySet(StringView name, const Variant& value) const {
  DispatchOf(*this)->SetProperty(name, {}, value);
}
void Variant::OlePropertySet(StringView name, std::initializer_list<Variant> args, const Variant& value) const {
  std::vector<Variant> a(args);
  DispatchOf(*this)->SetProperty(name, a, value);
}
Variant Variant::OleFunction(StringView name, std::initializer_list<Variant> args) const {
  std::vector<Variant> a(args);
  return OleFunction(name, a);
}
void Variant::OleProcedure(StringView name, std::initializer_list<Variant> args) const {
  std::vector<Variant> a(args);
  OleFunction(name, a);
}
// The caller's vector is passed straight through, so any change the callee makes to the arguments
// is left in it.
Variant Variant::OleFunction(StringView name, std::vector<Variant>& args) const {
  return DispatchOf(*this)->Invoke(name, args);
}
Variant Variant::OlePropertyGet(StringView name, std::initializer_list<Variant> args,
                                std::initializer_list<TNamedArg> named) const {
  std::vector<Variant> a(args);
  return DispatchOf(*this)->GetPropertyNamed(name, a, std::span<const TNamedArg>(named.begin(), named.size()));
}
void Variant::OlePropertySet(StringView name, std::initializer_list<Variant> args,
                             std::initializer_list<TNamedArg> named, const Variant& value) const {
  std::vector<Variant> a(args);
  DispatchOf(*this)->SetPropertyNamed(name, a, std::span<const TNamedArg>(named.begin(), named.size()), value);
}
Variant Variant::OleFunction(StringView name, std::initializer_list<Variant> args,
                             std::initializer_list<TNamedArg> named) const {
  std::vector<Variant> a(args);
  return DispatchOf(*this)->InvokeNamed(name, a, std::span<const TNamedArg>(named.begin(), named.size()));
}
void Variant::OleProcedure(StringView name, std::initializer_list<Variant> args,
                           std::initializer_list<TNamedArg> named) const {
  (void)OleFunction(name, args, named);
}

// These versions accept no named arguments and fail with DISP_E_PARAMNOTFOUND; without named ones
// they forward to the positional calls.
Variant IDispatchLike::GetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  if (!named.empty()) OleSysError(DISP_E_PARAMNOTFOUND);
  return GetProperty(name, args);
}
void IDispatchLike::SetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named,
                                     const Variant& value) {
  if (!named.empty()) OleSysError(DISP_E_PARAMNOTFOUND);
  SetProperty(name, args, value);
}
Variant IDispatchLike::InvokeNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  if (!named.empty()) OleSysError(DISP_E_PARAMNOTFOUND);
  return Invoke(name, args);
}

// ---- Comparison -------------------------------------------------------------

namespace {
enum class Dom { Int, UInt, Float, Cur, Str, Bool, Date, Ref };

// Maps the sign of a comparison result to a relationship.
TVariantRelationship Order(int c) {
  return c < 0 ? TVariantRelationship::vrLessThan
               : c > 0 ? TVariantRelationship::vrGreaterThan : TVariantRelationship::vrEqual;
}
template <class T>
int Cmp(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

bool IsRef(TVarType t) { return t == varObject || t == varDispatch || t == varUnknown; }
}  // namespace

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
  TVarType ta = a.VType(), tb = b.VType();
  // Null equals only Null and is otherwise NotEqual, never less or greater, so < and > are both
  // false with it.
  if (ta == varNull || tb == varNull)
    return ta == tb ? TVariantRelationship::vrEqual : TVariantRelationship::vrNotEqual;
  // Empty sorts below every value except Null.
  if (ta == varEmpty || tb == varEmpty) {
    if (ta == tb) return TVariantRelationship::vrEqual;
    return ta == varEmpty ? TVariantRelationship::vrLessThan : TVariantRelationship::vrGreaterThan;
  }
  if (a.IsArray() || b.IsArray()) InvalidOp();
  const auto& ua = VariantAccess::U(a);
  const auto& ub = VariantAccess::U(b);
  // References compare by identity only: objects with objects, and Dispatch or Unknown with each
  // other; mixing an object with an interface is an invalid operation.
  if (IsRef(ta) || IsRef(tb)) {
    if (ta != tb && !((ta == varDispatch || ta == varUnknown) && (tb == varDispatch || tb == varUnknown)))
      InvalidOp();
    const void* pa = ta == varObject ? static_cast<const void*>(ua.obj) : ua.intf.get();
    const void* pb = tb == varObject ? static_cast<const void*>(ub.obj) : ub.intf.get();
    return pa == pb ? TVariantRelationship::vrEqual : TVariantRelationship::vrNotEqual;
  }
  // Errors compare only with errors, and only for equality of their codes.
  if (ta == varError || tb == varError) {
    if (ta != tb) InvalidOp();
    return ua.i64 == ub.i64 ? TVariantRelationship::vrEqual : TVariantRelationship::vrNotEqual;
  }
  bool sa = IsStringType(ta), sb = IsStringType(tb);
  if (sa && sb) return Order(ua.str.compare(ub.str));
  if (ta == varBoolean || tb == varBoolean) {
    // A Boolean against a Boolean or a string reads both as Booleans, the string through
    // TryStrToBool; a Boolean against a number falls through to numbers, where True is -1, so True
    // compares less than 1.
    if ((ta == varBoolean || sa) && (tb == varBoolean || sb)) {
      // False < True
      return Order(Cmp<int>(a.AsBoolean() ? 1 : 0, b.AsBoolean() ? 1 : 0));
    }
  }
  // A date against anything compares day serials, with strings parsed as date text first.
  if (ta == varDate || tb == varDate) return Order(Cmp(a.AsDateTime(), b.AsDateTime()));
  // Two currencies compare their raw values exactly.
  if (ta == varCurrency && tb == varCurrency) return Order(Cmp(ua.i64, ub.i64));
  // A string counts as an integer only when the other side is one and the text parses as an
  // integer: "5" against 3 compares 5 with 3 as integers, while "5.5" against 3 goes to doubles.
  bool ia = IsIntType(ta) || ta == varBoolean, ib = IsIntType(tb) || tb == varBoolean;
  if (sa) {
    Int64 i;
    ia = ib && TryStrToInt64(ua.str, i);
  }
  if (sb) {
    Int64 i;
    ib = ia && TryStrToInt64(ub.str, i);
  }
  if (ia && ib) {
    // A UInt64 above INT64_MAX would overflow in AsInt64, so it is ordered directly: it is greater
    // than any value in the Int64 range.
    if (ta == varUInt64 || tb == varUInt64) {
      bool bigA = ta == varUInt64 && ua.u64 > UInt64(INT64_MAX);
      bool bigB = tb == varUInt64 && ub.u64 > UInt64(INT64_MAX);
      if (bigA || bigB) {
        if (bigA && bigB) return Order(Cmp(ua.u64, ub.u64));
        return bigA ? TVariantRelationship::vrGreaterThan : TVariantRelationship::vrLessThan;
      }
    }
    return Order(Cmp(a.AsInt64(), b.AsInt64()));
  }
  // Everything else compares as doubles; unparsable text throws a cast error, and a NaN on either
  // side gives Equal because neither < holds.
  return Order(Cmp(a.AsDouble(), b.AsDouble()));
}

// Only Equal counts, so Null == Null is true and Null == 1 is false; the ordering operators are
// false for NotEqual results.
bool operator==(const Variant& a, const Variant& b) {
  return VarCompareValue(a, b) == TVariantRelationship::vrEqual;
}
bool operator<(const Variant& a, const Variant& b) {
  return VarCompareValue(a, b) == TVariantRelationship::vrLessThan;
}
bool operator>(const Variant& a, const Variant& b) {
  return VarCompareValue(a, b) == TVariantRelationship::vrGreaterThan;
}
bool operator<=(const Variant& a, const Variant& b) {
  auto r = VarCompareValue(a, b);
  return r == TVariantRelationship::vrLessThan || r == TVariantRelationship::vrEqual;
}
bool operator>=(const Variant& a, const Variant& b) {
  auto r = VarCompareValue(a, b);
  return r == TVariantRelationship::vrGreaterThan || r == TVariantRelationship::vrEqual;
}

// Any variant error thrown by the comparison, such as a cast or invalid operation, becomes false;
// other exceptions still propagate.
bool VarSameValue(const Variant& a, const Variant& b) {
  try {
    return a == b;
  } catch (const EVariantError&) {
    return false;
  }
}

// ---- Arithmetic and logic ---------------------------------------------------

namespace {
enum class Op { Add, Sub, Mul, Div, Mod, And, Or, Xor };

// Arrays, references and errors are not valid operands for arithmetic or logic.
void CheckOperand(const Variant& v) {
  TVarType t = v.VType();
  if (v.IsArray() || IsRef(t) || t == varError) InvalidOp();
}

// A narrow result that fits 32 bits comes back through the int constructor, anything else through
// long long: Integer 2e9 + 2e9 = 4e9 comes back as a 64-bit value.
Variant IntResult(Int64 r, bool wide) {
  if (!wide && r >= INT32_MIN && r <= INT32_MAX) return Variant(static_cast<int>(r));
  return Variant(static_cast<long long>(r));
}
// LongWord counts as wide because its range exceeds a signed 32-bit integer.
bool IsWide(TVarType t) { return t == varInt64 || t == varUInt64 || t == varLongWord; }

// Which arithmetic domain two operands meet in.
Dom DomainOf(const Variant& v) {
  TVarType t = v.VType();
  if (IsIntType(t) || t == varBoolean || t == varEmpty) return Dom::Int;
  if (t == varCurrency) return Dom::Cur;
  if (t == varDate) return Dom::Date;
  if (IsStringType(t)) return Dom::Str;
  return Dom::Float;
}

Variant Arith(const Variant& a, const Variant& b, Op op) {
  // Null propagates before any operand check, so Null plus an array is Null.
  if (a.IsNull() || b.IsNull()) return Null();
  CheckOperand(a);
  CheckOperand(b);
  Dom da = DomainOf(a), db = DomainOf(b);
  // + concatenates only string with string, or a string with Empty: "1" + "2" gives "12", while
  // "1" + 2 goes through doubles and gives 3.0.
  if (op == Op::Add && ((da == Dom::Str && (db == Dom::Str || b.IsEmpty())) || (db == Dom::Str && a.IsEmpty())))
    return Variant(a.AsString() + b.AsString());
  // Division is always in doubles: 7 / 2 gives 3.5. Dividing zero or NaN by zero is an invalid
  // operation, any other division by zero a zero-divide error.
  if (op == Op::Div) {
    double x = a.AsDouble(), y = b.AsDouble();
    if (y == 0) {
      if (x == 0 || std::isnan(x)) throw EInvalidOp(u"Invalid floating point operation");
      throw EZeroDivide(u"Floating point division by zero");
    }
    return Variant(x / y);
  }
  // A string meets the other operand as a number.
  if (da == Dom::Str) da = Dom::Float;
  if (db == Dom::Str) db = Dom::Float;
  // Both sides are converted with AsInt64, so floats are rounded first (7.5 % 2 is 8 % 2, 0) and
  // the sign follows the dividend (-7 % 3 is -1). x % -1 is always 0, and answering it directly
  // avoids INT64_MIN % -1, which overflows.
  if (op == Op::Mod) {
    Int64 x = a.AsInt64(), y = b.AsInt64();
    if (y == 0) throw EZeroDivide(u"Division by zero");
    if (y == -1) return IntResult(0, IsWide(a.VType()) || IsWide(b.VType()));
    return IntResult(x % y, IsWide(a.VType()) || IsWide(b.VType()));
  }
  if (da == Dom::Int && db == Dom::Int) {
    // A UInt64 above INT64_MAX, or a sum, difference or product that overflows Int64, goes on as
    // doubles.
    bool big = (a.VType() == varUInt64 && VariantAccess::U(a).u64 > UInt64(INT64_MAX)) ||
               (b.VType() == varUInt64 && VariantAccess::U(b).u64 > UInt64(INT64_MAX));
    if (!big) {
      Int64 x = a.AsInt64(), y = b.AsInt64(), r;
      bool ovf = op == Op::Add ? __builtin_add_overflow(x, y, &r)
                 : op == Op::Sub ? __builtin_sub_overflow(x, y, &r)
                                 : __builtin_mul_overflow(x, y, &r);
      if (!ovf) return IntResult(r, IsWide(a.VType()) || IsWide(b.VType()));
    }
    da = Dom::Float;  // widen to floating point
  }
  // Date plus a number gives a date, date minus date a plain Double of days, date minus a number a
  // date, and a product a Double.
  if (da == Dom::Date || db == Dom::Date) {
    double x = a.AsDouble(), y = b.AsDouble();
    if (op == Op::Add) return Variant::FromDateTime(x + y);
    if (op == Op::Sub) return da == Dom::Date && db == Dom::Date ? Variant(x - y) : Variant::FromDateTime(x - y);
    return Variant(x * y);
  }
  // Currency meets an integer or another currency exactly in raw units; a float or string operand
  // sends the operation to doubles instead.
  if ((da == Dom::Cur || db == Dom::Cur) && da != Dom::Float && db != Dom::Float) {
    Int64 x = a.AsCurrency().Value, y = b.AsCurrency().Value, r;
    if (op == Op::Add || op == Op::Sub) {
      bool ovf = op == Op::Add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r);
      if (ovf) throw EVariantOverflowError(u"Arithmetic overflow error");
      return Variant(Currency::FromRaw(r));
    }
    // Multiplication: exact when one side is an integer.
    if (da == Dom::Int || db == Dom::Int) {
      Int64 units = da == Dom::Int ? a.AsInt64() : b.AsInt64();
      Int64 raw = da == Dom::Int ? y : x;
      if (__builtin_mul_overflow(raw, units, &r)) throw EVariantOverflowError(u"Arithmetic overflow error");
      return Variant(Currency::FromRaw(r));
    }
    return Variant(Currency::FromDouble(a.AsDouble() * b.AsDouble()));
  }
  double x = a.AsDouble(), y = b.AsDouble();
  switch (op) {
    case Op::Add: return Variant(x + y);
    case Op::Sub: return Variant(x - y);
    default: return Variant(x * y);
  }
}

// Boolean logic applies when both sides are Booleans or one is a string beside a Boolean;
// otherwise the operation is bitwise on Int64 values, so True and 6 gives -1 & 6 = 6, as an
// Integer.
Variant Logic(const Variant& a, const Variant& b, Op op) {
  if (a.IsNull() || b.IsNull()) return Null();
  CheckOperand(a);
  CheckOperand(b);
  TVarType ta = a.VType(), tb = b.VType();
  bool boolA = ta == varBoolean || (IsStringType(ta) && tb == varBoolean);
  bool boolB = tb == varBoolean || (IsStringType(tb) && ta == varBoolean);
  if (boolA && boolB) {
    bool x = a.AsBoolean(), y = b.AsBoolean();
    return Variant(op == Op::And ? (x && y) : op == Op::Or ? (x || y) : (x != y));
  }
  Int64 x = a.AsInt64(), y = b.AsInt64();
  Int64 r = op == Op::And ? (x & y) : op == Op::Or ? (x | y) : (x ^ y);
  return IntResult(r, IsWide(ta) || IsWide(tb));
}
}  // namespace

Variant operator+(const Variant& a, const Variant& b) { return Arith(a, b, Op::Add); }
Variant operator-(const Variant& a, const Variant& b) { return Arith(a, b, Op::Sub); }
Variant operator*(const Variant& a, const Variant& b) { return Arith(a, b, Op::Mul); }
Variant operator/(const Variant& a, const Variant& b) { return Arith(a, b, Op::Div); }
Variant operator%(const Variant& a, const Variant& b) { return Arith(a, b, Op::Mod); }
Variant operator&(const Variant& a, const Variant& b) { return Logic(a, b, Op::And); }
Variant operator|(const Variant& a, const Variant& b) { return Logic(a, b, Op::Or); }
Variant operator^(const Variant& a, const Variant& b) { return Logic(a, b, Op::Xor); }

// Null stays Null; Empty and Boolean negate as integers, so -True is Integer 1; strings negate as
// doubles.
Variant Variant::operator-() const {
  if (vt_ == varNull) return *this;
  CheckOperand(*this);
  switch (DomainOf(*this)) {
    case Dom::Int: {
      // A UInt64 above INT64_MAX and INT64_MIN have no Int64 negation, so they negate as doubles.
      if (vt_ == varUInt64 && u_.u64 > UInt64(INT64_MAX)) return Variant(-static_cast<double>(u_.u64));
      Int64 x = AsInt64();
      if (x == INT64_MIN) return Variant(-static_cast<double>(x));
      return IntResult(-x, IsWide(vt_));
    }
    case Dom::Cur: return Variant(Currency::FromRaw(-u_.i64));
    // A negated date stays a date.
    case Dom::Date: return Variant::FromDateTime(-u_.d);
    default: return Variant(-AsDouble());
  }
}

// A Boolean is negated logically; everything else is the bitwise complement of its Int64 value, so
// ~0 gives -1, with floats rounded and strings parsed first.
Variant Variant::operator~() const {
  if (vt_ == varNull) return *this;
  CheckOperand(*this);
  if (vt_ == varBoolean) return Variant(!u_.b);
  return IntResult(~AsInt64(), IsWide(vt_));
}
