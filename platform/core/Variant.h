// Variant: the framework's self-describing value. It carries one of the
// standard variant kinds (VarType codes as the framework numbers them), an
// array of variants with arbitrary bounds, a late-bound automation object, or
// an object reference. Copies have value semantics (arrays are shared until
// one copy is written to).
//
// Conversions follow the framework's rules: numbers and strings convert both
// ways using the locale settings (decimal separator, date format); Empty
// converts to 0 / "" / False; Null converts to nothing but Variant itself
// (use VarToStr/VarToStrDef for the text of a possibly Null value); a failed
// conversion raises EVariantTypeCastError "Could not convert variant of type
// (Null) into type (Integer)".
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

class TObject;
class Variant;
struct TNamedArg;

using TVarType = Word;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varObject = 0x0049;  // a TObject reference (not owned)
constexpr TVarType varString = 0x0100;  // kept as UTF-16 like the others
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

// Variant exception classes of the framework.
DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
DECLARE_EXCEPTION(EVariantInvalidArgError, EVariantError)
DECLARE_EXCEPTION(EVariantBadVarTypeError, EVariantError)
DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)
DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError)
DECLARE_EXCEPTION(EVariantNotAnArrayError, EVariantError)
DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError)

// Reference-counted interfaces a variant can hold (varUnknown, varDispatch).
// Lifetime is shared ownership: the object lives while any variant holds it.
class IUnknownLike {
 public:
  virtual ~IUnknownLike() = default;
};

// A late-bound object (automation). Names are matched without regard to case
// by the implementation. Arguments are passed in call order; an argument the
// callee writes back (a by-reference parameter) is updated in place.
// Failures raise EOleError (or EVariantError) with the server's message.
//
// Named arguments (Close(SaveChanges := False)) come after the positional
// ones, as (name, value) pairs whose names ignore case. An object that
// takes none keeps the defaults of the *Named calls: without named
// arguments they forward to the plain calls, with any they raise
// EOleSysError DISP_E_PARAMNOTFOUND "Parameter not found".
class IDispatchLike : public IUnknownLike {
 public:
  // Reads a property (with arguments for indexed properties such as
  // Cells(row, col)).
  virtual Variant GetProperty(StringView name, std::span<Variant> args) = 0;
  virtual void SetProperty(StringView name, std::span<Variant> args, const Variant& value) = 0;
  // Calls a method; procedures return Empty.
  virtual Variant Invoke(StringView name, std::span<Variant> args) = 0;
  virtual Variant GetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named);
  virtual void SetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named,
                                const Variant& value);
  virtual Variant InvokeNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named);
  // The class or server name, for messages.
  virtual String TypeName() const { return u"Dispatch"; }
};

using IUnknownPtr = std::shared_ptr<IUnknownLike>;
using IDispatchPtr = std::shared_ptr<IDispatchLike>;

// Comparison outcome of VarCompareValue.
enum class TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

namespace fw {
struct TVarArrayData;
}

class Variant {
 public:
  Variant() noexcept : vt_(varEmpty) { u_.i64 = 0; }
  Variant(const Variant& o) : vt_(varEmpty) {
    if (o.vt_ < varOleStr) {
      vt_ = o.vt_;
      u_.i64 = o.u_.i64;
    } else {
      CopyFrom(o);
    }
  }
  Variant(Variant&& o) noexcept : vt_(varEmpty) { MoveFrom(o); }
  Variant& operator=(const Variant& o);
  Variant& operator=(Variant&& o) noexcept;
  ~Variant() {
    if (vt_ >= varOleStr) Release();
  }

  // From C++ values. Integers take the kind of their size and sign.
  Variant(bool v) noexcept : vt_(varBoolean) { u_.i64 = 0; u_.b = v; }
  Variant(signed char v) noexcept : vt_(varShortInt) { u_.i64 = v; }
  Variant(unsigned char v) noexcept : vt_(varByte) { u_.i64 = v; }
  Variant(short v) noexcept : vt_(varSmallint) { u_.i64 = v; }
  Variant(unsigned short v) noexcept : vt_(varWord) { u_.i64 = v; }
  Variant(int v) noexcept : vt_(varInteger) { u_.i64 = v; }
  Variant(unsigned int v) noexcept : vt_(varLongWord) { u_.i64 = v; }
  Variant(long v) noexcept : vt_(sizeof(long) == 8 ? varInt64 : varInteger) { u_.i64 = v; }
  Variant(unsigned long v) noexcept : vt_(sizeof(long) == 8 ? varUInt64 : varLongWord) { u_.u64 = v; }
  Variant(long long v) noexcept : vt_(varInt64) { u_.i64 = v; }
  Variant(unsigned long long v) noexcept : vt_(varUInt64) { u_.u64 = v; }
  Variant(float v) noexcept : vt_(varSingle) { u_.i64 = 0; u_.f = v; }
  Variant(double v) noexcept : vt_(varDouble) { u_.d = v; }
  Variant(Currency v) noexcept : vt_(varCurrency) { u_.i64 = v.Value; }
  Variant(const String& v);
  Variant(String&& v);
  Variant(StringView v);
  Variant(const Char* v);
  Variant(Char v);                       // a one-character string
  Variant(const char* utf8);             // convenience: UTF-8 text
  Variant(IDispatchPtr v);               // varDispatch (nullptr gives an unassigned dispatch)
  template <class T>
  Variant(T*) = delete;                  // no accidental pointer-to-bool

  // Named constructors for kinds without a C++ type of their own.
  static Variant FromDateTime(TDateTime v);
  static Variant FromObject(TObject* v);
  static Variant FromUnknown(IUnknownPtr v);
  static Variant FromError(Integer code);  // varError (an HRESULT-like code)
  static Variant FromString(StringView v, TVarType stringType);  // varOleStr / varString / varUString

  TVarType VType() const { return vt_; }
  bool IsEmpty() const { return vt_ == varEmpty; }
  bool IsNull() const { return vt_ == varNull; }
  bool IsArray() const { return (vt_ & varArray) != 0; }
  void Clear();  // back to Empty

  // Conversions (raise EVariantTypeCastError / EVariantOverflowError).
  Integer AsInteger() const;
  Int64 AsInt64() const;
  UInt64 AsUInt64() const;
  Double AsDouble() const;
  Single AsSingle() const { return static_cast<Single>(AsDouble()); }
  String AsString() const;
  bool AsBoolean() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  TObject* AsObject() const;       // varObject; Empty/Null give nullptr
  IDispatchPtr AsDispatch() const; // varDispatch; Empty/Null give nullptr
  IUnknownPtr AsUnknown() const;   // varUnknown or varDispatch
  Integer AsError() const;         // varError

  // Arrays: indices in the bounds of each dimension, raising
  // EVariantBadIndexError "Variant or safe array index out of bounds" when
  // outside, EVariantNotAnArrayError when this is not an array. Writing
  // converts the value to the element type (except for varVariant arrays).
  Variant GetElement(Integer i) const;
  Variant GetElement(Integer i, Integer j) const;
  Variant GetElement(std::initializer_list<Integer> indices) const;
  void PutElement(Integer i, const Variant& value);
  void PutElement(Integer i, Integer j, const Variant& value);
  void PutElement(std::initializer_list<Integer> indices, const Variant& value);

  // Late binding on a varDispatch value (raises EVariantError "Invalid variant
  // operation" on anything else). Arguments written back by the callee are
  // visible in the vector forms.
  Variant OlePropertyGet(StringView name, std::initializer_list<Variant> args = {}) const;
  void OlePropertySet(StringView name, const Variant& value) const;
  void OlePropertySet(StringView name, std::initializer_list<Variant> args, const Variant& value) const;
  Variant OleFunction(StringView name, std::initializer_list<Variant> args = {}) const;
  void OleProcedure(StringView name, std::initializer_list<Variant> args = {}) const;
  Variant OleFunction(StringView name, std::vector<Variant>& args) const;
  // With named arguments after the positional ones:
  //   wb.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  Variant OlePropertyGet(StringView name, std::initializer_list<Variant> args,
                         std::initializer_list<TNamedArg> named) const;
  void OlePropertySet(StringView name, std::initializer_list<Variant> args, std::initializer_list<TNamedArg> named,
                      const Variant& value) const;
  Variant OleFunction(StringView name, std::initializer_list<Variant> args,
                      std::initializer_list<TNamedArg> named) const;
  void OleProcedure(StringView name, std::initializer_list<Variant> args,
                    std::initializer_list<TNamedArg> named) const;

  // Comparison with the framework's rules: numbers compare numerically
  // (a string against a number is converted to a number), strings compare
  // case-sensitively by code unit, Booleans False < True. Null equals only
  // Null; against anything else it is unequal, and neither less nor greater.
  // Empty equals only Empty and is less than any other value.
  friend bool operator==(const Variant& a, const Variant& b);
  friend bool operator<(const Variant& a, const Variant& b);
  friend bool operator>(const Variant& a, const Variant& b);
  friend bool operator<=(const Variant& a, const Variant& b);
  friend bool operator>=(const Variant& a, const Variant& b);

  // Arithmetic: Null in gives Null out; Empty counts as 0 (or "" for +).
  // Integer kinds stay integer (widening on overflow), any float makes Double,
  // Currency stays Currency, Date +/- number stays Date; string + string
  // concatenates, a string with a number is converted to a number.
  friend Variant operator+(const Variant& a, const Variant& b);
  friend Variant operator-(const Variant& a, const Variant& b);
  friend Variant operator*(const Variant& a, const Variant& b);
  friend Variant operator/(const Variant& a, const Variant& b);  // always Double (EZeroDivide on 0)
  friend Variant operator%(const Variant& a, const Variant& b);  // integer mod
  Variant operator-() const;
  Variant& operator+=(const Variant& b) { return *this = *this + b; }
  Variant& operator-=(const Variant& b) { return *this = *this - b; }
  // and / or / xor / not: Boolean in gives Boolean, integers are bitwise.
  friend Variant operator&(const Variant& a, const Variant& b);
  friend Variant operator|(const Variant& a, const Variant& b);
  friend Variant operator^(const Variant& a, const Variant& b);
  Variant operator~() const;

 private:
  friend struct fw::TVarArrayData;
  friend class VariantAccess;
  void Release() noexcept;
  void CopyFrom(const Variant& o);  // this is Empty
  void MoveFrom(Variant& o) noexcept;  // this is Empty; o becomes Empty
  fw::TVarArrayData& MutableArray();
  const fw::TVarArrayData& ConstArray() const;

  TVarType vt_;
  union U {
    U() noexcept {}
    ~U() {}
    Int64 i64;
    UInt64 u64;
    double d;
    float f;
    bool b;
    TObject* obj;
    String str;                                // string kinds
    IUnknownPtr intf;                          // varUnknown, varDispatch
    std::shared_ptr<fw::TVarArrayData> arr;    // arrays: shared until written
  } u_;
};

using OleVariant = Variant;

// A named argument of a late-bound call.
struct TNamedArg {
  String Name;
  Variant Value;
};
using TVarArgs = std::vector<Variant>;

// Free functions with the framework's names.
Variant Null();  // varNull
inline Variant Unassigned() { return Variant(); }
Variant EmptyParam();  // varError DISP_E_PARAMNOTFOUND: an omitted optional argument
inline bool VarIsNull(const Variant& v) { return v.VType() == varNull; }
inline bool VarIsEmpty(const Variant& v) { return v.VType() == varEmpty; }
bool VarIsClear(const Variant& v);    // Empty, or an unassigned interface/object reference
inline bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsStr(const Variant& v);      // varOleStr, varString, varUString
// The text a string variant holds, without a copy; nullptr for other kinds.
// Valid while the variant lives unchanged.
const String* VarStringPtr(const Variant& v);
bool VarIsNumeric(const Variant& v);  // ordinal or float (not Date)
bool VarIsOrdinal(const Variant& v);  // integer kinds and Boolean
bool VarIsFloat(const Variant& v);    // Single, Double, Currency
inline TVarType VarType(const Variant& v) { return v.VType(); }
String VarTypeAsText(TVarType t);     // "Integer", "OleStr", "Array Variant", ...
String VarToStr(const Variant& v);    // Null gives ""
String VarToStrDef(const Variant& v, const String& def);  // def for Null
TDateTime VarToDateTime(const Variant& v);
Variant VarFromDateTime(TDateTime v);
Variant VarAsType(const Variant& v, TVarType t);  // converts; arrays convert element-wise
Variant VarAsError(Integer code);
bool VarSameValue(const Variant& a, const Variant& b);  // a == b without raising on incompatible kinds
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

// Arrays. Bounds come in pairs (low, high) per dimension; high may be low - 1
// (an empty dimension). The element type is a simple kind or varVariant.
// More than VarArrayMaxElements elements in all raises EOutOfMemory.
constexpr Int64 VarArrayMaxElements = Int64(1) << 26;
Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType);
Variant VarArrayCreate(const std::vector<Integer>& bounds, TVarType elementType);
Variant VarArrayOf(std::initializer_list<Variant> values);  // 0-based, varVariant
Variant VarArrayOf(const std::vector<Variant>& values);
Integer VarArrayDimCount(const Variant& a);                  // 0 for a non-array
Integer VarArrayLowBound(const Variant& a, Integer dim);     // dim from 1
Integer VarArrayHighBound(const Variant& a, Integer dim);
// Changes the high bound of the last dimension, keeping the existing elements.
void VarArrayRedim(Variant& a, Integer highBound);
// Direct access to the elements for bulk work: the first index varies fastest
// (as in the platform's safe arrays). The pointer stays valid until the array
// is changed through another call. Elements of a typed array must keep their
// element type.
Variant* VarArrayLock(Variant& a);
inline void VarArrayUnlock(Variant&) {}
// The elements of a one-dimensional array as a vector (any other raises).
std::vector<Variant> VarArrayToVector(const Variant& a);
