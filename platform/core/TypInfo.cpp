#include "platform/core/TypInfo.h"

#include <map>
#include <mutex>

#include "platform/core/Exceptions.h"

// ---- Type information records ---------------------------------------------

namespace {
std::mutex& TypeMutex() {
  static std::mutex m;
  return m;
}
TTypeInfo* NewType(TTypeKind kind, const String& name) {
  auto* t = new TTypeInfo;  // type information lives for the whole process
  t->Kind = kind;
  t->Name = name;
  return t;
}
TOrdType OrdTypeFor(std::size_t size, bool isSigned) {
  switch (size) {
    case 1: return isSigned ? TOrdType::otSByte : TOrdType::otUByte;
    case 2: return isSigned ? TOrdType::otSWord : TOrdType::otUWord;
    default: return isSigned ? TOrdType::otSLong : TOrdType::otULong;
  }
}
}  // namespace

PTypeInfo TypeInfoBoolean() {
  static const PTypeInfo t = [] {
    TTypeInfo* r = NewType(TTypeKind::tkEnumeration, u"Boolean");
    r->OrdType = TOrdType::otUByte;
    r->MinValue = 0;
    r->MaxValue = 1;
    r->EnumNames = {u"False", u"True"};
    return r;
  }();
  return t;
}

namespace {
PTypeInfo FloatNamed(TFloatType ft, const char16_t* name) {
  TTypeInfo* r = NewType(TTypeKind::tkFloat, name);
  r->FloatType = ft;
  return r;
}
}  // namespace

PTypeInfo TypeInfoDateTime() {
  static const PTypeInfo t = FloatNamed(TFloatType::ftDouble, u"TDateTime");
  return t;
}
PTypeInfo TypeInfoDate() {
  static const PTypeInfo t = FloatNamed(TFloatType::ftDouble, u"TDate");
  return t;
}
PTypeInfo TypeInfoTime() {
  static const PTypeInfo t = FloatNamed(TFloatType::ftDouble, u"TTime");
  return t;
}
PTypeInfo TypeInfoShortString() {
  static const PTypeInfo t = NewType(TTypeKind::tkString, u"ShortString");
  return t;
}
PTypeInfo TypeInfoAnsiString() {
  static const PTypeInfo t = NewType(TTypeKind::tkLString, u"AnsiString");
  return t;
}
PTypeInfo TypeInfoWideString() {
  static const PTypeInfo t = NewType(TTypeKind::tkWString, u"WideString");
  return t;
}
PTypeInfo TypeInfoString() {
  static const PTypeInfo t = NewType(TTypeKind::tkUString, u"string");
  return t;
}
PTypeInfo TypeInfoVariant() {
  static const PTypeInfo t = NewType(TTypeKind::tkVariant, u"Variant");
  return t;
}

PTypeInfo fw::OrdinalTypeInfo(std::size_t size, bool isSigned) {
  static const PTypeInfo table[2][4] = {
      {[] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"Byte");
         r->OrdType = TOrdType::otUByte; r->MinValue = 0; r->MaxValue = 255; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"Word");
         r->OrdType = TOrdType::otUWord; r->MinValue = 0; r->MaxValue = 65535; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"Cardinal");
         r->OrdType = TOrdType::otULong; r->MinValue = 0; r->MaxValue = 0xFFFFFFFFLL; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInt64, u"UInt64");
         r->MinValue = 0; r->MaxValue = -1; return r;
       }()},
      {[] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"ShortInt");
         r->OrdType = TOrdType::otSByte; r->MinValue = -128; r->MaxValue = 127; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"SmallInt");
         r->OrdType = TOrdType::otSWord; r->MinValue = -32768; r->MaxValue = 32767; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInteger, u"Integer");
         r->OrdType = TOrdType::otSLong; r->MinValue = -2147483648LL; r->MaxValue = 2147483647; return r;
       }(),
       [] {
         TTypeInfo* r = NewType(TTypeKind::tkInt64, u"Int64");
         r->MinValue = INT64_MIN; r->MaxValue = INT64_MAX; return r;
       }()}};
  int col = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
  return table[isSigned ? 1 : 0][col];
}

PTypeInfo fw::FloatTypeInfo(TFloatType ft) {
  static const PTypeInfo single = FloatNamed(TFloatType::ftSingle, u"Single");
  static const PTypeInfo dbl = FloatNamed(TFloatType::ftDouble, u"Double");
  static const PTypeInfo ext = FloatNamed(TFloatType::ftExtended, u"Extended");
  static const PTypeInfo comp = FloatNamed(TFloatType::ftComp, u"Comp");
  static const PTypeInfo curr = FloatNamed(TFloatType::ftCurr, u"Currency");
  switch (ft) {
    case TFloatType::ftSingle: return single;
    case TFloatType::ftExtended: return ext;
    case TFloatType::ftComp: return comp;
    case TFloatType::ftCurr: return curr;
    default: return dbl;
  }
}

PTypeInfo fw::CharTypeInfo(bool wide) {
  static const PTypeInfo ansi = [] {
    TTypeInfo* r = NewType(TTypeKind::tkChar, u"AnsiChar");
    r->OrdType = TOrdType::otUByte; r->MinValue = 0; r->MaxValue = 255; return r;
  }();
  static const PTypeInfo w = [] {
    TTypeInfo* r = NewType(TTypeKind::tkWChar, u"Char");
    r->OrdType = TOrdType::otUWord; r->MinValue = 0; r->MaxValue = 65535; return r;
  }();
  return wide ? w : ansi;
}

PTypeInfo fw::MakeEnumTypeInfo(const char16_t* name, std::initializer_list<const char16_t*> names,
                               std::size_t size) {
  TTypeInfo* r = NewType(TTypeKind::tkEnumeration, name);
  r->OrdType = OrdTypeFor(size, false);
  for (const char16_t* n : names) r->EnumNames.emplace_back(n);
  r->MinValue = 0;
  r->MaxValue = static_cast<Int64>(r->EnumNames.size()) - 1;
  return r;
}

PTypeInfo NamedIntegerTypeInfo(const String& name, TOrdType ord) {
  static std::map<String, PTypeInfo> named;
  std::lock_guard lock(TypeMutex());
  auto it = named.find(name);
  if (it != named.end()) return it->second;
  TTypeInfo* r = NewType(TTypeKind::tkInteger, name);
  r->OrdType = ord;
  switch (ord) {
    case TOrdType::otSByte: r->MinValue = -128; r->MaxValue = 127; break;
    case TOrdType::otUByte: r->MinValue = 0; r->MaxValue = 255; break;
    case TOrdType::otSWord: r->MinValue = -32768; r->MaxValue = 32767; break;
    case TOrdType::otUWord: r->MinValue = 0; r->MaxValue = 65535; break;
    case TOrdType::otSLong: r->MinValue = -2147483648LL; r->MaxValue = 2147483647; break;
    case TOrdType::otULong: r->MinValue = 0; r->MaxValue = 0xFFFFFFFFLL; break;
  }
  named.emplace(name, r);
  return r;
}

PTypeInfo ClassTypeInfo(TClass c) {
  static std::map<TClass, PTypeInfo> infos;
  std::lock_guard lock(TypeMutex());
  auto it = infos.find(c);
  if (it != infos.end()) return it->second;
  TTypeInfo* r = NewType(TTypeKind::tkClass, c->Name);
  r->ClassType = c;
  infos.emplace(c, r);
  return r;
}

namespace {
std::map<const std::type_info*, String>& EventNames() {
  static std::map<const std::type_info*, String> names;
  return names;
}
}  // namespace

void RegisterEventTypeName(const TMethodSignature* sig, const String& name) {
  std::lock_guard lock(TypeMutex());
  EventNames()[sig->Type] = name;
}

String EventTypeName(const TMethodSignature* sig) {
  if (!sig) return u"TMethod";
  std::lock_guard lock(TypeMutex());
  for (auto& [type, name] : EventNames())
    if (*type == *sig->Type) return name;
  return u"TMethod";
}

PTypeInfo MethodTypeInfo(const TMethodSignature* s) {
  static std::map<const std::type_info*, PTypeInfo> infos;
  String name = EventTypeName(s);
  std::lock_guard lock(TypeMutex());
  for (auto& [type, info] : infos)
    if (*type == *s->Type) return info;
  TTypeInfo* r = NewType(TTypeKind::tkMethod, name);
  r->Signature = s;
  infos.emplace(s->Type, r);
  return r;
}

PTypeInfo SetTypeInfo(PTypeInfo elementType) {
  static std::map<PTypeInfo, PTypeInfo> infos;
  std::lock_guard lock(TypeMutex());
  auto it = infos.find(elementType);
  if (it != infos.end()) return it->second;
  TTypeInfo* r = NewType(TTypeKind::tkSet, u"set of " + elementType->Name);
  r->CompType = elementType;
  Int64 n = elementType->MaxValue + 1;
  r->OrdType = n <= 8 ? TOrdType::otUByte : n <= 16 ? TOrdType::otUWord : TOrdType::otULong;
  infos.emplace(elementType, r);
  return r;
}

// ---- Builders ---------------------------------------------------------------

TPropInfo* fw::AddProperty(TClassInfo& ci, const char16_t* name, PTypeInfo type) {
  auto* p = new TPropInfo;
  p->Name = name;
  p->PropType = type;
  p->Owner = &ci;
  ci.Props.push_back(p);
  return p;
}
void fw::CheckPropType(const TPropInfo*, PTypeInfo) {}
void fw::AddMethod(TClassInfo& ci, TMethodInfo* mi) {
  mi->Owner = &ci;
  ci.Methods.push_back(mi);
}
void fw::AddField(TClassInfo& ci, TFieldInfo* fi) {
  fi->Owner = &ci;
  ci.Fields.push_back(fi);
}
void fw::SetPropDefault(TPropInfo* p, Int64 value) { p->Default = static_cast<Integer>(value); }

// ---- Events -----------------------------------------------------------------

void fw::RaiseUnassignedEvent() { throw EInvalidOperation(u"Event handler not assigned"); }
void fw::RaiseSignatureMismatch(const TMethodSignature* want, const TMethodSignature* got) {
  throw EInvalidCast(u"Method of type " + EventTypeName(got) + u" does not match " + EventTypeName(want));
}
void fw::RaiseParamCount(Integer, std::size_t) { throw EVariantError(u"Invalid number of parameters"); }
TObject* fw::CheckedObject(const Variant&, TClass) { throw ENotSupportedException(u"not implemented yet"); }
