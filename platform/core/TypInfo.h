// Run-time type information: published properties, fields and methods of a
// class, found by name (letter case ignored) through the class and its
// ancestors, and read or written without knowing the concrete class.
//
// Publishing, in the class's source file:
//
//   enum class TAlign { alNone, alTop, alBottom };          // in a header
//   DECLARE_ENUM_INFO(TAlign)                                // in the same header
//   IMPLEMENT_ENUM_INFO(TAlign, u"alNone", u"alTop", u"alBottom")   // in one .cpp
//   using TAligns = TSet<TAlign>;                            // sets need nothing more
//
//   static void PublishFoo(TClassInfo& ci) {
//     TClassBuilder<TFoo> b(ci);
//     b.Property(u"Caption", &TFoo::GetCaption, &TFoo::SetCaption);   // getter/setter
//     b.Property(u"Tag", &TFoo::FTag).Default(0);             // field, read/write
//     b.Property(u"Align", &TFoo::FAlign, &TFoo::SetAlign).Default(TAlign::alNone);
//     b.Property(u"Anchors", &TFoo::FAnchors, &TFoo::SetAnchors).Default(TAligns{TAlign::alTop});
//     b.Property(u"Count", &TFoo::GetCount);                  // getter only: read-only
//     b.Property(u"Born", &TFoo::FBorn).Type(TypeInfoDateTime());  // TDateTime is a double
//     b.Property(u"Hint", &TFoo::FHint).Stored(&TFoo::IsHintStored);
//     b.Event(u"OnClick", &TFoo::FOnClick);                   // a TEvent<...> member
//     b.Field(u"Button1", &TFoo::Button1);                    // TObject-derived pointer
//     b.Method(u"Button1Click", &TFoo::Button1Click);         // any member function
//   }
//   IMPLEMENT_CLASS_WITH(TFoo, TBar, PublishFoo)
//
// Kinds follow the member's C++ type: bool is the enumeration Boolean,
// integers are tkInteger with their size/sign (64-bit ones tkInt64), Char is
// tkWChar, char tkChar, registered enumerations tkEnumeration, TSet<E> tkSet,
// float/double/Currency tkFloat, String tkUString (Type() can declare it a
// short, ANSI or wide string), Variant tkVariant, pointers to TObject-derived
// classes tkClass, TEvent<Sig> tkMethod.
//
// Absent properties: GetPropInfo returns nullptr; the typed accessors by name
// raise EPropertyError "Property %s does not exist"; a property of another
// kind raises EPropertyConvertError "Invalid property type: %s".
#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Sets.h"
#include "platform/core/Variant.h"

enum class TTypeKind : Byte {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray,
  tkUString, tkClassRef, tkPointer, tkProcedure
};
using TTypeKinds = TSet<TTypeKind>;
inline const TTypeKinds tkAny = TTypeKinds::FromInt((UInt64(1) << 22) - 1);
inline const TTypeKinds tkProperties = tkAny - TTypeKinds{TTypeKind::tkMethod, TTypeKind::tkUnknown,
                                                          TTypeKind::tkArray, TTypeKind::tkRecord,
                                                          TTypeKind::tkDynArray, TTypeKind::tkPointer,
                                                          TTypeKind::tkProcedure, TTypeKind::tkClassRef};
inline const TTypeKinds tkMethods = TTypeKinds{TTypeKind::tkMethod};
inline const TTypeKinds tkStrings = TTypeKinds{TTypeKind::tkString, TTypeKind::tkLString,
                                               TTypeKind::tkWString, TTypeKind::tkUString};

enum class TOrdType : Byte { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TFloatType : Byte { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// A type's information. Kind-specific members are meaningful for their kinds
// only; GetTypeData returns the same record for code written the framework's
// way (GetTypeData(info->PropType)->ClassType).
struct TTypeInfo {
  TTypeKind Kind = TTypeKind::tkUnknown;
  String Name;
  // tkInteger, tkChar, tkWChar, tkEnumeration, tkSet (the set's storage):
  TOrdType OrdType = TOrdType::otSLong;
  // tkInteger, tkChar, tkWChar, tkEnumeration, tkInt64:
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  // tkEnumeration: the value names in ordinal order (MinValue..MaxValue).
  std::vector<String> EnumNames;
  // tkSet: the element type.
  PTypeInfo CompType = nullptr;
  // tkFloat:
  TFloatType FloatType = TFloatType::ftDouble;
  // tkString (short string): maximum length.
  Integer MaxLength = 255;
  // tkClass:
  TClass ClassType = nullptr;
  // tkMethod:
  const TMethodSignature* Signature = nullptr;
};
using TTypeData = TTypeInfo;
inline const TTypeData* GetTypeData(PTypeInfo t) { return t; }

// Built-in type information.
PTypeInfo TypeInfoBoolean();
PTypeInfo TypeInfoDateTime();   // tkFloat named "TDateTime"
PTypeInfo TypeInfoDate();       // tkFloat named "TDate"
PTypeInfo TypeInfoTime();       // tkFloat named "TTime"
PTypeInfo TypeInfoShortString();
PTypeInfo TypeInfoAnsiString(); // tkLString (values kept as String here)
PTypeInfo TypeInfoWideString(); // tkWString
PTypeInfo TypeInfoString();     // tkUString
PTypeInfo TypeInfoVariant();
// An integer type with its own name (e.g. "TColor", whose layouts write
// identifiers such as clRed); one record per name.
PTypeInfo NamedIntegerTypeInfo(const String& name, TOrdType ord = TOrdType::otSLong);
PTypeInfo ClassTypeInfo(TClass c);                    // tkClass, named as the class
PTypeInfo MethodTypeInfo(const TMethodSignature* s);  // tkMethod
PTypeInfo SetTypeInfo(PTypeInfo elementType);         // tkSet, "set of " + element name

namespace fw {
PTypeInfo MakeEnumTypeInfo(const char16_t* name, std::initializer_list<const char16_t*> names,
                           std::size_t size);
PTypeInfo OrdinalTypeInfo(std::size_t size, bool isSigned);
PTypeInfo FloatTypeInfo(TFloatType ft);
PTypeInfo CharTypeInfo(bool wide);
}  // namespace fw

// Declares / implements the type information of a scoped enumeration whose
// values are 0..n-1 in declaration order. IMPLEMENT_ENUM_INFO goes in one
// source file, in the enumeration's namespace.
#define IMPLEMENT_ENUM_INFO(E, ...)                                                       \
  PTypeInfo TypeInfoOf(const E*) {                                                       \
    static const PTypeInfo ti = ::fw::MakeEnumTypeInfo(u## #E, {__VA_ARGS__}, sizeof(E)); \
    return ti;                                                                           \
  }

template <class T>
struct TEventTraits : std::false_type {};
template <class Sig>
struct TEventTraits<TEvent<Sig>> : std::true_type {};

// TypeInfo<T>(): the type information of a C++ type usable as a property.
template <class T>
PTypeInfo TypeInfo() {
  using V = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<V, bool>) {
    return TypeInfoBoolean();
  } else if constexpr (std::is_same_v<V, Char>) {
    return fw::CharTypeInfo(true);
  } else if constexpr (std::is_same_v<V, char>) {
    return fw::CharTypeInfo(false);
  } else if constexpr (std::is_enum_v<V>) {
    return TypeInfoOf(static_cast<const V*>(nullptr));
  } else if constexpr (std::is_integral_v<V>) {
    return fw::OrdinalTypeInfo(sizeof(V), std::is_signed_v<V>);
  } else if constexpr (std::is_same_v<V, float>) {
    return fw::FloatTypeInfo(TFloatType::ftSingle);
  } else if constexpr (std::is_floating_point_v<V>) {
    return fw::FloatTypeInfo(TFloatType::ftDouble);
  } else if constexpr (std::is_same_v<V, Currency>) {
    return fw::FloatTypeInfo(TFloatType::ftCurr);
  } else if constexpr (std::is_same_v<V, String>) {
    return TypeInfoString();
  } else if constexpr (std::is_same_v<V, Variant>) {
    return TypeInfoVariant();
  } else if constexpr (TEventTraits<V>::value) {
    return MethodTypeInfo(V::StaticSignature());
  } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
    return ClassTypeInfo(std::remove_pointer_t<V>::StaticClass());
  } else {
    return SetTypeInfo(TypeInfo<typename V::Element>());  // TSet<E>
  }
}

// The framework's "no default" marker for ordinal properties.
constexpr Integer NoDefault = Integer(0x80000000);

namespace fw {
// Property values travel as one canonical C++ type per kind:
// ordinals (tkInteger, tkChar, tkWChar, tkEnumeration, tkSet, tkInt64) Int64,
// tkFloat double, string kinds String, tkClass TObject*, tkMethod TMethod,
// tkVariant Variant.
using TPropGetFn = void (*)(const TPropInfo* p, TObject* obj, void* out);
using TPropSetFn = void (*)(const TPropInfo* p, TObject* obj, const void* in);
using TStoredFn = bool (*)(const TMemberCode& code, TObject* obj);
using TInvokeFn = Variant (*)(TObject* obj, const TMemberCode& code, std::span<Variant> args);
using TFieldGetFn = TObject* (*)(const TMemberCode& code, TObject* obj);
using TFieldSetFn = void (*)(const TMemberCode& code, TObject* obj, TObject* value);
}  // namespace fw

struct TPropInfo {
  String Name;
  PTypeInfo PropType = nullptr;
  TClass Owner = nullptr;       // the class that published it
  Integer NameIndex = 0;        // position in the class's property list (ancestors first)
  Integer Default = NoDefault;  // ordinal default (a set's stored value), or NoDefault
  bool IsReadable() const { return GetProc != nullptr; }
  bool IsWritable() const { return SetProc != nullptr; }
  bool HasDefault() const { return Default != NoDefault; }

  // Access (through the functions below, not directly).
  fw::TPropGetFn GetProc = nullptr;
  fw::TPropSetFn SetProc = nullptr;
  fw::TMemberCode GetCode, SetCode;
  // Stored: a constant, or a predicate member function of the instance.
  bool StoredConst = true;
  fw::TStoredFn StoredProc = nullptr;
  fw::TMemberCode StoredCode;
};
using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

struct TMethodInfo {
  String Name;
  TClass Owner = nullptr;
  const TMethodSignature* Signature = nullptr;
  Integer ParamCount = 0;
  bool HasResult = false;
  fw::TMemberCode Code;
  fw::TGenericFn Thunk = nullptr;  // typed call, as in TMethod
  fw::TInvokeFn Invoker = nullptr; // call with variant arguments
  // The method bound to an instance (for event properties).
  TMethod Bind(TObject* instance) const {
    TMethod m;
    m.Code = Code;
    m.Thunk = Thunk;
    m.Data = instance;
    m.Signature = Signature;
    return m;
  }
};

struct TFieldInfo {
  String Name;
  TClass Owner = nullptr;
  TClass FieldClass = nullptr;  // the class the field points to
  fw::TMemberCode Code;
  fw::TFieldGetFn GetProc = nullptr;
  fw::TFieldSetFn SetProc = nullptr;
};

// ---- Lookup --------------------------------------------------------------

PPropInfo GetPropInfo(TClass c, StringView name);                    // nullptr when absent
PPropInfo GetPropInfo(const TObject* obj, StringView name);          // nil object gives nullptr
PPropInfo GetPropInfo(TClass c, StringView name, TTypeKinds kinds);  // only of those kinds
PPropInfo FindPropInfo(const TObject* obj, StringView name);          // raises EPropertyError
// All published properties, ancestors' first, each once (a property a
// descendant publishes again keeps its ancestor's position).
TPropList GetPropList(TClass c, TTypeKinds kinds = tkAny);
TPropList GetPropList(const TObject* obj, TTypeKinds kinds = tkAny);
inline TPropList GetPropInfos(TClass c) { return GetPropList(c); }
Integer GetPropCount(TClass c);
bool IsPublishedProp(const TObject* obj, StringView name);
bool IsPublishedProp(TClass c, StringView name);
bool PropIsType(const TObject* obj, StringView name, TTypeKind kind);  // raises when absent
bool PropIsType(TClass c, StringView name, TTypeKind kind);
TTypeKind PropType(const TObject* obj, StringView name);               // raises when absent
TTypeKind PropType(TClass c, StringView name);
// True when the property is to be streamed for this instance.
bool IsStoredProp(TObject* obj, PPropInfo p);
bool IsStoredProp(TObject* obj, StringView name);

// ---- Typed access ---------------------------------------------------------

Int64 GetOrdProp(TObject* obj, PPropInfo p);
Int64 GetOrdProp(TObject* obj, StringView name);
void SetOrdProp(TObject* obj, PPropInfo p, Int64 value);
void SetOrdProp(TObject* obj, StringView name, Int64 value);
String GetEnumProp(TObject* obj, PPropInfo p);
String GetEnumProp(TObject* obj, StringView name);
// By value name (case ignored); an unknown name raises
// EPropertyConvertError "Invalid property element: %s".
void SetEnumProp(TObject* obj, PPropInfo p, StringView value);
void SetEnumProp(TObject* obj, StringView name, StringView value);
// Set text: "a,b" ("[a,b]" with brackets); SetSetProp accepts either.
String GetSetProp(TObject* obj, PPropInfo p, bool brackets = false);
String GetSetProp(TObject* obj, StringView name, bool brackets = false);
void SetSetProp(TObject* obj, PPropInfo p, StringView value);
void SetSetProp(TObject* obj, StringView name, StringView value);
// Any string kind (short, ANSI, wide, UTF-16).
String GetStrProp(TObject* obj, PPropInfo p);
String GetStrProp(TObject* obj, StringView name);
void SetStrProp(TObject* obj, PPropInfo p, const String& value);
void SetStrProp(TObject* obj, StringView name, const String& value);
inline String GetWideStrProp(TObject* obj, PPropInfo p) { return GetStrProp(obj, p); }
inline String GetWideStrProp(TObject* obj, StringView name) { return GetStrProp(obj, name); }
inline void SetWideStrProp(TObject* obj, PPropInfo p, const String& v) { SetStrProp(obj, p, v); }
inline void SetWideStrProp(TObject* obj, StringView name, const String& v) { SetStrProp(obj, name, v); }
Extended GetFloatProp(TObject* obj, PPropInfo p);
Extended GetFloatProp(TObject* obj, StringView name);
void SetFloatProp(TObject* obj, PPropInfo p, Extended value);
void SetFloatProp(TObject* obj, StringView name, Extended value);
Int64 GetInt64Prop(TObject* obj, PPropInfo p);
Int64 GetInt64Prop(TObject* obj, StringView name);
void SetInt64Prop(TObject* obj, PPropInfo p, Int64 value);
void SetInt64Prop(TObject* obj, StringView name, Int64 value);
// minClass: nullptr unless the object must be of that class (else nullptr).
TObject* GetObjectProp(TObject* obj, PPropInfo p, TClass minClass = nullptr);
TObject* GetObjectProp(TObject* obj, StringView name, TClass minClass = nullptr);
// A value not of the property's class is ignored (validateClass), as the
// framework does; without validateClass it raises EPropertyConvertError.
void SetObjectProp(TObject* obj, PPropInfo p, TObject* value, bool validateClass = true);
void SetObjectProp(TObject* obj, StringView name, TObject* value, bool validateClass = true);
TClass GetObjectPropClass(PPropInfo p);
TMethod GetMethodProp(TObject* obj, PPropInfo p);
TMethod GetMethodProp(TObject* obj, StringView name);
// An unassigned method clears the event; one of another signature raises
// EPropertyConvertError.
void SetMethodProp(TObject* obj, PPropInfo p, const TMethod& value);
void SetMethodProp(TObject* obj, StringView name, const TMethod& value);
Variant GetVariantProp(TObject* obj, PPropInfo p);
Variant GetVariantProp(TObject* obj, StringView name);
void SetVariantProp(TObject* obj, PPropInfo p, const Variant& value);
void SetVariantProp(TObject* obj, StringView name, const Variant& value);

// Any kind through a Variant. Enumerations and sets read as their names when
// preferStrings (Boolean reads as a Boolean), dates as varDate, objects as
// varObject; methods raise EPropertyConvertError. Writing converts (names for
// enumerations and sets, varObject/Null for objects); a value that does not
// convert raises EPropertyConvertError with the conversion's message.
Variant GetPropValue(TObject* obj, PPropInfo p, bool preferStrings = true);
Variant GetPropValue(TObject* obj, StringView name, bool preferStrings = true);
void SetPropValue(TObject* obj, PPropInfo p, const Variant& value);
void SetPropValue(TObject* obj, StringView name, const Variant& value);

// Enumeration names: "" for a value out of range; -1 for an unknown name
// (case ignored).
String GetEnumName(PTypeInfo t, Integer value);
Integer GetEnumValue(PTypeInfo t, StringView name);
// Set text from its stored value and back; an unknown element raises
// EPropertyConvertError "Invalid property element: %s".
String SetToString(PTypeInfo setType, Int64 value, bool brackets = false);
Int64 StringToSet(PTypeInfo setType, StringView text);

// ---- Published methods and fields ----------------------------------------

const TMethodInfo* GetMethodInfo(TClass c, StringView name);          // nullptr when absent
const TMethodInfo* GetMethodInfo(const TObject* obj, StringView name);
// The published method with this code on the class, or nullptr (the
// framework's MethodName: finding the name of an event's handler).
const TMethodInfo* FindMethodByCode(TClass c, const TMethod& m);
String MethodName(const TObject* obj, const TMethod& m);             // "" when not published
// The method bound to obj; unassigned when absent.
TMethod MethodByName(TObject* obj, StringView name);
// Calls a published method with variant arguments (a by-reference parameter
// writes its new value back into args). Absent method: EInvalidOperation
// "Method %s not found"; wrong argument count: EVariantError.
Variant InvokeMethod(TObject* obj, StringView name, std::span<Variant> args);
Variant InvokeMethod(TObject* obj, StringView name, std::initializer_list<Variant> args);
// As InvokeMethod, returning false (result untouched) when there is no such method.
bool TryInvokeMethod(TObject* obj, StringView name, std::span<Variant> args, Variant* result = nullptr);

const TFieldInfo* GetFieldInfo(TClass c, StringView name);           // nullptr when absent
std::vector<const TFieldInfo*> GetFieldList(TClass c);               // ancestors first
// Sets a published field by name (layouts wiring components to their root's
// fields). False when there is no such field; a value not of the field's
// class raises EInvalidCast.
bool SetPublishedField(TObject* obj, StringView name, TObject* value);
TObject* GetPublishedField(TObject* obj, StringView name);           // nullptr when absent

// ---- Variant conversion of C++ values (method arguments and results) ----

namespace fw {
template <class T>
T FromVariant(const Variant& v);
template <class T>
Variant ToVariant(const T& v);
[[noreturn]] void RaiseParamCount(Integer want, std::size_t got);
TObject* CheckedObject(const Variant& v, TClass c);  // raises EInvalidCast when not of c
// A rectangle travels as the variant array (Left, Top, Right, Bottom).
TRect RectFromVariant(const Variant& v);
Variant RectToVariant(const TRect& r);

template <class T>
T FromVariant(const Variant& v) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, Variant>) {
    return v;
  } else if constexpr (std::is_same_v<V, bool>) {
    return v.AsBoolean();
  } else if constexpr (std::is_same_v<V, Char>) {
    String s = v.AsString();
    return s.empty() ? Char(0) : s[0];
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<V>(v.AsInteger());
  } else if constexpr (std::is_same_v<V, UInt64>) {
    return v.AsUInt64();
  } else if constexpr (std::is_integral_v<V> && sizeof(V) == 8) {
    return v.AsInt64();
  } else if constexpr (std::is_integral_v<V>) {
    return static_cast<V>(v.AsInt64());
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(v.AsDouble());
  } else if constexpr (std::is_same_v<V, Currency>) {
    return v.AsCurrency();
  } else if constexpr (std::is_same_v<V, String>) {
    return v.AsString();
  } else if constexpr (std::is_same_v<V, std::vector<Variant>>) {
    return v.IsEmpty() || v.IsNull() ? V{} : VarArrayToVector(v);
  } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
    return static_cast<V>(CheckedObject(v, std::remove_pointer_t<V>::StaticClass()));
  } else if constexpr (std::is_same_v<V, IDispatchPtr>) {
    return v.AsDispatch();
  } else if constexpr (std::is_same_v<V, TRect>) {
    return RectFromVariant(v);
  } else {
    return V::FromInt(static_cast<UInt64>(v.AsInt64()));  // TSet<E>
  }
}

template <class T>
Variant ToVariant(const T& v) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_enum_v<V>) {
    return Variant(static_cast<int>(v));
  } else if constexpr (std::is_same_v<V, std::vector<Variant>>) {
    return VarArrayOf(v);
  } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
    return Variant::FromObject(v);
  } else if constexpr (std::is_same_v<V, TRect>) {
    return RectToVariant(v);
  } else if constexpr (requires { v.ToInt(); }) {
    return Variant(static_cast<Int64>(v.ToInt()));
  } else {
    return Variant(v);
  }
}

// One argument of a variant call: by-reference parameters write back.
template <class A>
struct TArgSlot {
  using V = std::remove_cvref_t<A>;
  static constexpr bool ByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
  static constexpr bool Direct = ByRef && std::is_same_v<V, Variant>;
  Variant* src;
  std::conditional_t<Direct, char, V> value;
  explicit TArgSlot(Variant& v) : src(&v), value(Init(v)) {}
  static auto Init(Variant& v) {
    if constexpr (Direct) return char(0);
    else return FromVariant<V>(v);
  }
  A Get() {
    if constexpr (Direct) return *src;
    else if constexpr (ByRef) return value;
    else return std::move(value);
  }
  void WriteBack() {
    if constexpr (ByRef && !Direct) *src = ToVariant(value);
  }
};

template <class C, bool Const, class R, class... A, std::size_t... I>
Variant InvokeWithSlots(TObject* obj, const TMemberCode& code, std::span<Variant> args,
                        std::index_sequence<I...>) {
  (void)args;  // a method without parameters reads none
  std::tuple<TArgSlot<A>...> slots{TArgSlot<A>(args[I])...};
  if constexpr (std::is_void_v<R>) {
    CallMember<C, Const, R, A...>(obj, code, std::get<I>(slots).Get()...);
    (std::get<I>(slots).WriteBack(), ...);
    return Variant();
  } else {
    Variant result = ToVariant(CallMember<C, Const, R, A...>(obj, code, std::get<I>(slots).Get()...));
    (std::get<I>(slots).WriteBack(), ...);
    return result;
  }
}

template <class C, bool Const, class R, class... A>
Variant InvokeVariant(TObject* obj, const TMemberCode& code, std::span<Variant> args) {
  if (args.size() != sizeof...(A)) RaiseParamCount(sizeof...(A), args.size());
  return InvokeWithSlots<C, Const, R, A...>(obj, code, args, std::index_sequence_for<A...>{});
}

template <class C, bool Const, class R, class... A>
void FillMethodInfo(TMethodInfo& mi, R (*)(A...)) {
  mi.Signature = SignatureOf<R(A...)>();
  mi.ParamCount = sizeof...(A);
  mi.HasResult = !std::is_void_v<R>;
  mi.Thunk = reinterpret_cast<TGenericFn>(&CallMember<C, Const, R, A...>);
  mi.Invoker = &InvokeVariant<C, Const, R, A...>;
}

// Property access through member pointers: a data member, a getter
// (V f() / V f() const, by value or const reference), a setter
// (void f(V) / void f(const V&)), or free functions V f(C*) / void f(C*, V).
template <class M>
struct TGetterTraits;
template <class C, class V>
  requires(!std::is_function_v<V>)
struct TGetterTraits<V C::*> {
  using Class = C;
  using Value = V;
  static const V& Get(C* o, V C::*m) { return o->*m; }
};
template <class C, class R>
struct TGetterTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
  static R Get(C* o, R (C::*m)() const) { return (o->*m)(); }
};
template <class C, class R>
struct TGetterTraits<R (C::*)()> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
  static R Get(C* o, R (C::*m)()) { return (o->*m)(); }
};
template <class C, class R>
struct TGetterTraits<R (*)(C*)> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
  static R Get(C* o, R (*f)(C*)) { return f(o); }
};

template <class M>
struct TSetterTraits;
template <class C, class V>
  requires(!std::is_function_v<V>)
struct TSetterTraits<V C::*> {
  using Class = C;
  using Value = V;
  static void Set(C* o, V C::*m, V v) { o->*m = std::move(v); }
};
template <class C, class A>
struct TSetterTraits<void (C::*)(A)> {
  using Class = C;
  using Value = std::remove_cvref_t<A>;
  static void Set(C* o, void (C::*m)(A), Value v) { (o->*m)(std::move(v)); }
};
template <class C, class A>
struct TSetterTraits<void (*)(C*, A)> {
  using Class = C;
  using Value = std::remove_cvref_t<A>;
  static void Set(C* o, void (*f)(C*, A), Value v) { f(o, std::move(v)); }
};

// Canonical <-> member value.
template <class V>
auto ToCanonical(const V& v) {
  if constexpr (std::is_same_v<V, bool>) return Int64(v ? 1 : 0);
  else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) return static_cast<Int64>(v);
  else if constexpr (std::is_floating_point_v<V>) return static_cast<double>(v);
  else if constexpr (std::is_same_v<V, Currency>) return v.ToDouble();
  else if constexpr (std::is_same_v<V, String> || std::is_same_v<V, Variant>) return v;
  else if constexpr (TEventTraits<V>::value) return v.ToMethod();
  else if constexpr (std::is_pointer_v<V>) return static_cast<TObject*>(v);
  else return static_cast<Int64>(v.ToInt());  // TSet<E>
}
template <class V, class Canon>
V FromCanonical(const Canon& c) {
  if constexpr (std::is_same_v<V, bool>) return c != 0;
  else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) return static_cast<V>(c);
  else if constexpr (std::is_floating_point_v<V>) return static_cast<V>(c);
  else if constexpr (std::is_same_v<V, Currency>) return Currency::FromDouble(c);
  else if constexpr (std::is_same_v<V, String> || std::is_same_v<V, Variant>) return c;
  else if constexpr (TEventTraits<V>::value) return V::FromMethod(c);
  else if constexpr (std::is_pointer_v<V>) return static_cast<V>(c);
  else return V::FromInt(static_cast<UInt64>(c));  // TSet<E>
}
template <class V>
using TCanonical = decltype(ToCanonical(std::declval<const V&>()));

template <class G>
void GetThunk(const TPropInfo* p, TObject* obj, void* out) {
  using T = TGetterTraits<G>;
  using V = typename T::Value;
  auto* o = static_cast<typename T::Class*>(obj);
  *static_cast<TCanonical<V>*>(out) = ToCanonical<V>(T::Get(o, UnpackMember<G>(p->GetCode)));
}
template <class S>
void SetThunk(const TPropInfo* p, TObject* obj, const void* in) {
  using T = TSetterTraits<S>;
  using V = typename T::Value;
  auto* o = static_cast<typename T::Class*>(obj);
  T::Set(o, UnpackMember<S>(p->SetCode), FromCanonical<V>(*static_cast<const TCanonical<V>*>(in)));
}
template <class P>
bool StoredThunk(const TMemberCode& code, TObject* obj) {
  using T = TGetterTraits<P>;
  return T::Get(static_cast<typename T::Class*>(obj), UnpackMember<P>(code));
}
template <class C, class F>
TObject* FieldGetThunk(const TMemberCode& code, TObject* obj) {
  return static_cast<C*>(obj)->*UnpackMember<F C::*>(code);
}
template <class C, class F>
void FieldSetThunk(const TMemberCode& code, TObject* obj, TObject* value) {
  static_cast<C*>(obj)->*UnpackMember<F C::*>(code) = static_cast<F>(value);
}

// Non-template halves of the builder.
TPropInfo* AddProperty(TClassInfo& ci, const char16_t* name, PTypeInfo type);
void CheckPropType(const TPropInfo* p, PTypeInfo type);  // raises EPropertyError on a mismatch
void AddMethod(TClassInfo& ci, TMethodInfo* mi);
void AddField(TClassInfo& ci, TFieldInfo* fi);
void SetPropDefault(TPropInfo* p, Int64 value);
}  // namespace fw

// Chained settings of one published property.
class TPropBuilder {
 public:
  explicit TPropBuilder(TPropInfo* p) : p_(p) {}
  template <class I>
    requires std::is_integral_v<I>
  TPropBuilder& Default(I v) {
    fw::SetPropDefault(p_, std::is_same_v<I, bool> ? Int64(v ? 1 : 0) : static_cast<Int64>(v));
    return *this;
  }
  template <class E>
    requires std::is_enum_v<E>
  TPropBuilder& Default(E v) { return Default(static_cast<Int64>(v)); }
  template <class E>
  TPropBuilder& Default(TSet<E> v) { return Default(static_cast<Int64>(v.ToInt())); }
  TPropBuilder& NoDefault() { p_->Default = ::NoDefault; return *this; }
  TPropBuilder& Stored(bool v) {
    p_->StoredConst = v;
    p_->StoredProc = nullptr;
    return *this;
  }
  // A predicate member function (bool f() const / bool f()).
  template <class P>
  TPropBuilder& Stored(P pred) {
    p_->StoredProc = &fw::StoredThunk<P>;
    p_->StoredCode = fw::PackMember(pred);
    return *this;
  }
  // Replaces the inferred type with one of the same value representation
  // (TDateTime for a double, a named integer type, short/ANSI/wide string).
  TPropBuilder& Type(PTypeInfo t) { fw::CheckPropType(p_, t); p_->PropType = t; return *this; }
  TPropInfo* Info() const { return p_; }

 private:
  TPropInfo* p_;
};

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& ci) : ci_(ci) {}

  // Read/write through a data member, or read-only through a getter.
  template <class G>
  TPropBuilder Property(const char16_t* name, G getter) {
    using V = typename fw::TGetterTraits<G>::Value;
    TPropInfo* p = fw::AddProperty(ci_, name, TypeInfo<V>());
    p->GetProc = &fw::GetThunk<G>;
    p->GetCode = fw::PackMember(getter);
    if constexpr (std::is_member_object_pointer_v<G>) {
      p->SetProc = &fw::SetThunk<G>;
      p->SetCode = fw::PackMember(getter);
    }
    return TPropBuilder(p);
  }
  // Getter (or data member) plus setter (or data member).
  template <class G, class S>
  TPropBuilder Property(const char16_t* name, G getter, S setter) {
    using V = typename fw::TGetterTraits<G>::Value;
    static_assert(std::is_same_v<V, typename fw::TSetterTraits<S>::Value>,
                  "getter and setter types differ");
    TPropInfo* p = fw::AddProperty(ci_, name, TypeInfo<V>());
    p->GetProc = &fw::GetThunk<G>;
    p->GetCode = fw::PackMember(getter);
    p->SetProc = &fw::SetThunk<S>;
    p->SetCode = fw::PackMember(setter);
    return TPropBuilder(p);
  }
  // An event property (a TEvent<...> member, or getter and setter).
  template <class G>
  TPropBuilder Event(const char16_t* name, G member) {
    static_assert(TEventTraits<typename fw::TGetterTraits<G>::Value>::value, "not an event");
    return Property(name, member);
  }
  template <class G, class S>
  TPropBuilder Event(const char16_t* name, G getter, S setter) {
    static_assert(TEventTraits<typename fw::TGetterTraits<G>::Value>::value, "not an event");
    return Property(name, getter, setter);
  }

  // A published method (any member function of the class or an ancestor).
  template <class M>
  const TMethodInfo* Method(const char16_t* name, M method) {
    using Tr = fw::TMemberFnTraits<M>;
    auto* mi = new TMethodInfo;
    mi->Name = name;
    mi->Code = fw::PackMember(method);
    FillMethod<typename Tr::Class, Tr::Const>(*mi, static_cast<typename Tr::Sig*>(nullptr));
    fw::AddMethod(ci_, mi);
    return mi;
  }

  // A published field: a pointer to a TObject-derived class.
  template <class C, class F>
  const TFieldInfo* Field(const char16_t* name, F C::*field) {
    static_assert(std::is_pointer_v<F> && std::is_base_of_v<TObject, std::remove_pointer_t<F>>,
                  "published fields point to objects");
    auto* fi = new TFieldInfo;
    fi->Name = name;
    fi->FieldClass = std::remove_pointer_t<F>::StaticClass();
    fi->Code = fw::PackMember(field);
    fi->GetProc = &fw::FieldGetThunk<C, F>;
    fi->SetProc = &fw::FieldSetThunk<C, F>;
    fw::AddField(ci_, fi);
    return fi;
  }

 private:
  template <class C, bool Const, class R, class... A>
  static void FillMethod(TMethodInfo& mi, R (*)(A...)) {
    fw::FillMethodInfo<C, Const, R, A...>(mi, static_cast<R (*)(A...)>(nullptr));
  }
  TClassInfo& ci_;
};
