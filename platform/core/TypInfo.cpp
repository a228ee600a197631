/*
 * Builds and looks up run-time type information: TTypeInfo records for built-in, enumeration, set,
 * class and method types, per-class tables of published properties, methods and fields, and typed
 * or Variant-based property access through each property's GetProc and SetProc. The builders fill
 * a TClassInfo's own lists. The first lookup on a class runs its Publish hook, merges the parent's
 * flattened tables with the class's own, and caches the result on the class. Name lookups ignore
 * ASCII case through a hash index. Typed accessors check the property's kind against a storage
 * slot, then read or write through the buffer type of that slot.
 */
#include "platform/core/TypInfo.h"

#include <map>
#include <mutex>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"

// ---- Type information records ---------------------------------------------

namespace {
// Guards the shared maps of named-integer, class, method, event-name and set records.
std::mutex& TypeMutex() {
  static std::mutex m;
  return m;
}
// Records are never freed, so callers keep raw pointers and can compare types by identity, as
// IsDateType and the Boolean check do.
TTypeInfo* NewType(TTypeKind kind, const String& name) {
  auto* t = new TTypeInfo;  // type information lives for the whole process
  t->Kind = kind;
  t->Name = name;
  return t;
}
// Any size other than 1 or 2 maps to the long types; e.g. size 4, unsigned, gives otULong.
TOrdType OrdTypeFor(std::size_t size, bool isSigned) {
  switch (size) {
    case 1: return isSigned ? TOrdType::otSByte : TOrdType::otUByte;
    case 2: return isSigned ? TOrdType::otSWord : TOrdType::otUWord;
    default: return isSigned ? TOrdType::otSLong : TOrdType::otULong;
  }
}
}  // namespace

// Built once on first call, and GetPropValue recognises Boolean by pointer identity to return a
// boolean Variant.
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
// Each call makes a new record, so types that share a float kind still differ by identity.
PTypeInfo FloatNamed(TFloatType ft, const char16_t* name) {
  TTypeInfo* r = NewType(TTypeKind::tkFloat, name);
  r->FloatType = ft;
  return r;
}
}  // namespace

// TDateTime, TDate and TTime are all ftDouble; only their record identity marks them as dates.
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

// Indexed by signedness, then by size column; the records are built once on first call.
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
         // All bits set; a tkInt64 record whose MinValue is 0 is treated as unsigned by
         // GetPropValue and SetPropValue.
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
  // Sizes 1, 2 and 4 pick their own columns, and any other size picks the 64-bit column; e.g. size
  // 2, signed, gives SmallInt.
  int col = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
  return table[isSigned ? 1 : 0][col];
}

// Any value not listed in the switch, ftDouble included, gives the Double record.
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

// The wide form is a 16-bit tkWChar named Char; the other is an 8-bit tkChar.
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

// A new record on every call. Values run from 0 to count-1; e.g. three names give MaxValue 2. size
// only chooses the unsigned OrdType.
PTypeInfo fw::MakeEnumTypeInfo(const char16_t* name, std::initializer_list<const char16_t*> names,
                               std::size_t size) {
  TTypeInfo* r = NewType(TTypeKind::tkEnumeration, name);
  r->OrdType = OrdTypeFor(size, false);
  for (const char16_t* n : names) r->EnumNames.emplace_back(n);
  r->MinValue = 0;
  r->MaxValue = static_cast<Int64>(r->EnumNames.size()) - 1;
  return r;
}

// Keeps one record per name: a later call with the same name returns the first record, and its ord
// is ignored. An ord outside the switch leaves the range at the record's defaults.
PTypeInfo NamedIntegerTypeInfo(const String& name, TOrdType ord) {
  static auto& named = *new std::map<String, PTypeInfo>;  // never destroyed, as the records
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

// Keeps one record per class, named after the class.
PTypeInfo ClassTypeInfo(TClass c) {
  static auto& infos = *new std::map<TClass, PTypeInfo>;
  std::lock_guard lock(TypeMutex());
  auto it = infos.find(c);
  if (it != infos.end()) return it->second;
  TTypeInfo* r = NewType(TTypeKind::tkClass, c->Name);
  r->ClassType = c;
  infos.emplace(c, r);
  return r;
}

namespace {
// Seeded with TNotifyEvent. Lookups scan and compare the type_info objects themselves, not their
// addresses, so equal types reached through different pointers still match.
std::map<const std::type_info*, String>& EventNames() {
  static auto& names = *new std::map<const std::type_info*, String>{
      {TNotifyEvent::StaticSignature()->Type, u"TNotifyEvent"}};
  return names;
}
}  // namespace

namespace {
std::map<const std::type_info*, TTypeInfo*>& MethodInfos() {
  static auto& infos = *new std::map<const std::type_info*, TTypeInfo*>;
  return infos;
}
}  // namespace

// Method records made before this name was registered are renamed in place, so earlier
// MethodTypeInfo results show it too.
void RegisterEventTypeName(const TMethodSignature* sig, const String& name) {
  std::lock_guard lock(TypeMutex());
  EventNames()[sig->Type] = name;
  for (auto& [type, info] : MethodInfos())  // records made before the name was known
    if (*type == *sig->Type) info->Name = name;
}

// A null signature, or one whose type was never registered, gives TMethod.
String EventTypeName(const TMethodSignature* sig) {
  if (!sig) return u"TMethod";
  std::lock_guard lock(TypeMutex());
  for (auto& [type, name] : EventNames())
    if (*type == *sig->Type) return name;
  return u"TMethod";
}

// The name is fetched before this function takes TypeMutex, because EventTypeName locks the same
// non-recursive mutex. The function keeps one record per signature type.
PTypeInfo MethodTypeInfo(const TMethodSignature* s) {
  auto& infos = MethodInfos();
  String name = EventTypeName(s);
  std::lock_guard lock(TypeMutex());
  for (auto& [type, info] : infos)
    if (*type == *s->Type) return info;
  TTypeInfo* r = NewType(TTypeKind::tkMethod, name);
  r->Signature = s;
  infos.emplace(s->Type, r);
  return r;
}

// Keeps one record per element type. Storage size follows the element count MaxValue+1: elements
// 0..4 (5 values) give otUByte, 0..11 (12) give otUWord, and more than 16 give otULong.
PTypeInfo SetTypeInfo(PTypeInfo elementType) {
  static auto& infos = *new std::map<PTypeInfo, PTypeInfo>;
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

// ---- Per-class tables ---------------------------------------------------------

namespace {
// Equal length is required, and only ASCII letters fold, through AsciiUpper.
bool SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i])) return false;
  return true;
}
// Folds each character the same way SameName does, so names equal except in ASCII case hash alike.
std::uint32_t FoldHash(StringView s) {
  std::uint32_t h = 2166136261u;
  for (Char c : s) h = (h ^ fw::AsciiUpper(c)) * 16777619u;
  return h;
}

// Open-addressing table from case-folded names to positions in a list.
class TNameIndex {
 public:
  // The capacity is a power of two of at least 8 and at least twice the item count, so the table
  // is at most half full and probing always reaches an empty slot; e.g. 3 items give 8 slots and 5
  // give 16. Collisions move to the next slot.
  template <class List>
  void Build(const List& items) {
    std::size_t cap = 8;
    while (cap < items.size() * 2) cap *= 2;
    slots_.assign(cap, Slot{0, -1});
    mask_ = cap - 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::uint32_t h = FoldHash(items[i]->Name);
      std::size_t k = h & mask_;
      while (slots_[k].Pos >= 0) k = (k + 1) & mask_;
      slots_[k] = Slot{h, static_cast<std::int32_t>(i)};
    }
  }
  // Linear probing from the hash's slot. An empty slot ends the search with null; the stored hash
  // is compared before the full name.
  template <class List>
  auto Find(const List& items, StringView name) const -> typename List::value_type {
    std::uint32_t h = FoldHash(name);
    for (std::size_t k = h & mask_;; k = (k + 1) & mask_) {
      const Slot& s = slots_[k];
      if (s.Pos < 0) return nullptr;
      if (s.Hash == h && SameName(items[static_cast<std::size_t>(s.Pos)]->Name, name))
        return items[static_cast<std::size_t>(s.Pos)];
    }
  }

 private:
  // Pos -1 marks an empty slot; otherwise Pos is the item's position in the list passed to Build.
  struct Slot {
    std::uint32_t Hash;
    std::int32_t Pos;
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Ancestors' members first; a member republished under the same name takes
// its ancestor's place.
template <class T>
void Merge(std::vector<const T*>& all, const std::vector<T*>& own) {
  // A member whose name matches an existing one takes that one's position in place, so
  // republishing keeps the ancestor's order.
  for (T* m : own) {
    bool replaced = false;
    for (auto& slot : all)
      if (SameName(slot->Name, m->Name)) {
        slot = m;
        replaced = true;
        break;
      }
    if (!replaced) all.push_back(m);
  }
}
}  // namespace

// Tables flattened over all ancestors, ancestors first; each index is built over the vector beside
// it and used only with that vector.
struct fw::TClassRtti {
  std::vector<const TPropInfo*> Props;
  std::vector<const TMethodInfo*> Methods;
  std::vector<const TFieldInfo*> Fields;
  TNameIndex PropIndex, MethodIndex, FieldIndex;
};

namespace {
// Recursive because building a class's tables builds its parent's while the lock is held.
std::recursive_mutex& PublishMutex() {
  static std::recursive_mutex m;
  return m;
}

// Double-checked: the acquire load pairs with the release store at the end, so a thread that sees
// the pointer also sees filled tables. Publish runs once per class, on first lookup.
const fw::TClassRtti& Rtti(TClass c) {
  if (const fw::TClassRtti* r = c->Rtti.load(std::memory_order_acquire)) return *r;
  std::lock_guard lock(PublishMutex());
  if (const fw::TClassRtti* r = c->Rtti.load(std::memory_order_acquire)) return *r;
  auto* r = new fw::TClassRtti;  // lives as long as the class info
  if (c->Parent) {
    const fw::TClassRtti& p = Rtti(c->Parent);
    r->Props = p.Props;
    r->Methods = p.Methods;
    r->Fields = p.Fields;
  }
  auto* ci = const_cast<TClassInfo*>(c);
  // Whatever Publish adds to the class's own lists is merged just below.
  if (ci->Publish) ci->Publish(*ci);
  Merge(r->Props, ci->Props);
  Merge(r->Methods, ci->Methods);
  Merge(r->Fields, ci->Fields);
  // Only properties owned by this class get NameIndex, their position in the merged list; e.g.
  // with 3 inherited properties, 2 new ones get 3 and 4, and a republished one keeps its
  // ancestor's position.
  for (std::size_t i = 0; i < r->Props.size(); ++i)
    if (r->Props[i]->Owner == c) const_cast<TPropInfo*>(r->Props[i])->NameIndex = static_cast<Integer>(i);
  r->PropIndex.Build(r->Props);
  r->MethodIndex.Build(r->Methods);
  r->FieldIndex.Build(r->Fields);
  c->Rtti.store(r, std::memory_order_release);
  return *r;
}

// Storage groups: the typed accessors move Int64 for Ord, double for Float, String for Str,
// TObject* for Obj, TMethod for Method and Variant for Var.
enum class Slot { Ord, Float, Str, Obj, Method, Var, None };
Slot SlotOf(TTypeKind k) {
  switch (k) {
    case TTypeKind::tkInteger: case TTypeKind::tkChar: case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration: case TTypeKind::tkSet: case TTypeKind::tkInt64:
      return Slot::Ord;
    case TTypeKind::tkFloat: return Slot::Float;
    case TTypeKind::tkString: case TTypeKind::tkLString: case TTypeKind::tkWString:
    case TTypeKind::tkUString:
      return Slot::Str;
    case TTypeKind::tkClass: return Slot::Obj;
    case TTypeKind::tkMethod: return Slot::Method;
    case TTypeKind::tkVariant: return Slot::Var;
    default: return Slot::None;
  }
}
}  // namespace

// ---- Builders -----------------------------------------------------------------

TPropInfo* fw::AddProperty(TClassInfo& ci, const char16_t* name, PTypeInfo type) {
  // A property of the same name in the class's own list is deleted and replaced in its position;
  // otherwise the new one is appended.
  auto* p = new TPropInfo;  // owned by the class info for the whole process
  p->Name = name;
  p->PropType = type;
  p->Owner = &ci;
  for (TPropInfo*& old : ci.Props)
    if (SameName(old->Name, p->Name)) {
      delete old;
      old = p;
      return p;
    }
  ci.Props.push_back(p);
  return p;
}

// Kinds must share a slot. Ordinal kinds must match unless the declaration is tkInteger, and float
// kinds must match exactly; e.g. an enumeration declared as Integer passes, and one declared as a
// set raises.
void fw::CheckPropType(const TPropInfo* p, PTypeInfo type) {
  bool ok = SlotOf(p->PropType->Kind) == SlotOf(type->Kind);
  if (ok && SlotOf(type->Kind) == Slot::Ord) ok = p->PropType->Kind == type->Kind || type->Kind == TTypeKind::tkInteger;
  if (ok && SlotOf(type->Kind) == Slot::Float) ok = p->PropType->FloatType == type->FloatType;
  if (!ok)
    throw EPropertyError(u"Property " + p->Name + u" of type " + p->PropType->Name + u" cannot be declared as " +
                         type->Name);
}

// Nothing is checked for duplicates here; Merge lets a later entry of the same name replace an
// earlier one.
void fw::AddMethod(TClassInfo& ci, TMethodInfo* mi) {
  mi->Owner = &ci;
  ci.Methods.push_back(mi);
}
void fw::AddField(TClassInfo& ci, TFieldInfo* fi) {
  fi->Owner = &ci;
  ci.Fields.push_back(fi);
}
// Narrowed to Integer when stored.
void fw::SetPropDefault(TPropInfo* p, Int64 value) { p->Default = static_cast<Integer>(value); }

// ---- Lookup ---------------------------------------------------------------------

PPropInfo GetPropInfo(TClass c, StringView name) {
  // A nil class has no properties; otherwise the class's tables are built on first use.
  if (!c) return nullptr;
  const fw::TClassRtti& r = Rtti(c);
  return r.PropIndex.Find(r.Props, name);
}
PPropInfo GetPropInfo(const TObject* obj, StringView name) {
  return obj ? GetPropInfo(obj->ClassType(), name) : nullptr;
}
// Found but of a kind outside kinds counts as not found.
PPropInfo GetPropInfo(TClass c, StringView name, TTypeKinds kinds) {
  PPropInfo p = GetPropInfo(c, name);
  return p && kinds.Contains(p->PropType->Kind) ? p : nullptr;
}

namespace {
[[noreturn]] void PropNotFound(StringView name) {
  throw EPropertyError(u"Property " + String(name) + u" does not exist");
}
[[noreturn]] void InvalidPropType(PPropInfo p) {
  throw EPropertyConvertError(u"Invalid property type: " + p->PropType->Name);
}
// Raises instead of returning null, for callers that take names.
PPropInfo Need(const TObject* obj, StringView name) {
  PPropInfo p = GetPropInfo(obj, name);
  if (!p) PropNotFound(name);
  return p;
}
PPropInfo NeedC(TClass c, StringView name) {
  PPropInfo p = GetPropInfo(c, name);
  if (!p) PropNotFound(name);
  return p;
}
void CheckInstance(TObject* obj) {
  if (!obj) throw EInvalidOperation(u"Property access on a nil object");
}
// out must point to the buffer type of the property's slot, which Expect checks beforehand in the
// typed accessors.
void Read(TObject* obj, PPropInfo p, void* out) {
  CheckInstance(obj);
  if (!p->GetProc) throw EPropertyError(u"Property is write-only");
  p->GetProc(p, obj, out);
}
void Write(TObject* obj, PPropInfo p, const void* in) {
  CheckInstance(obj);
  if (!p->SetProc) throw EPropertyError(u"Property is read-only");
  p->SetProc(p, obj, in);
}
void Expect(PPropInfo p, Slot s) {
  if (SlotOf(p->PropType->Kind) != s) InvalidPropType(p);
}
}  // namespace

PPropInfo FindPropInfo(const TObject* obj, StringView name) { return Need(obj, name); }

// Keeps the merged order, ancestors first.
TPropList GetPropList(TClass c, TTypeKinds kinds) {
  TPropList out;
  if (!c) return out;
  for (PPropInfo p : Rtti(c).Props)
    if (kinds.Contains(p->PropType->Kind)) out.push_back(p);
  return out;
}
TPropList GetPropList(const TObject* obj, TTypeKinds kinds) {
  return obj ? GetPropList(obj->ClassType(), kinds) : TPropList{};
}
Integer GetPropCount(TClass c) { return c ? static_cast<Integer>(Rtti(c).Props.size()) : 0; }
bool IsPublishedProp(const TObject* obj, StringView name) { return GetPropInfo(obj, name) != nullptr; }
bool IsPublishedProp(TClass c, StringView name) { return GetPropInfo(c, name) != nullptr; }
bool PropIsType(const TObject* obj, StringView name, TTypeKind kind) { return Need(obj, name)->PropType->Kind == kind; }
bool PropIsType(TClass c, StringView name, TTypeKind kind) { return NeedC(c, name)->PropType->Kind == kind; }
TTypeKind PropType(const TObject* obj, StringView name) { return Need(obj, name)->PropType->Kind; }
TTypeKind PropType(TClass c, StringView name) { return NeedC(c, name)->PropType->Kind; }

// StoredProc takes precedence and needs an instance; without it StoredConst is returned and obj
// may be nil.
bool IsStoredProp(TObject* obj, PPropInfo p) {
  if (p->StoredProc) {
    CheckInstance(obj);
    return p->StoredProc(p->StoredCode, obj);
  }
  return p->StoredConst;
}
bool IsStoredProp(TObject* obj, StringView name) { return IsStoredProp(obj, Need(obj, name)); }

// ---- Typed access ----------------------------------------------------------------

Int64 GetOrdProp(TObject* obj, PPropInfo p) {
  Expect(p, Slot::Ord);
  // Every ordinal kind, whatever its size, is read through an Int64.
  Int64 v = 0;
  Read(obj, p, &v);
  return v;
}
Int64 GetOrdProp(TObject* obj, StringView name) { return GetOrdProp(obj, Need(obj, name)); }
void SetOrdProp(TObject* obj, PPropInfo p, Int64 value) {
  Expect(p, Slot::Ord);
  Write(obj, p, &value);
}
void SetOrdProp(TObject* obj, StringView name, Int64 value) { SetOrdProp(obj, Need(obj, name), value); }

// A value outside the type's range gives an empty name.
String GetEnumProp(TObject* obj, PPropInfo p) {
  if (p->PropType->Kind != TTypeKind::tkEnumeration) InvalidPropType(p);
  return GetEnumName(p->PropType, static_cast<Integer>(GetOrdProp(obj, p)));
}
String GetEnumProp(TObject* obj, StringView name) { return GetEnumProp(obj, Need(obj, name)); }
void SetEnumProp(TObject* obj, PPropInfo p, StringView value) {
  if (p->PropType->Kind != TTypeKind::tkEnumeration) InvalidPropType(p);
  // GetEnumValue returns -1 for an unknown name, which is raised here instead of being stored.
  Integer v = GetEnumValue(p->PropType, value);
  if (v < 0) throw EPropertyConvertError(u"Invalid property element: " + String(value));
  SetOrdProp(obj, p, v);
}
void SetEnumProp(TObject* obj, StringView name, StringView value) { SetEnumProp(obj, Need(obj, name), value); }

String GetSetProp(TObject* obj, PPropInfo p, bool brackets) {
  if (p->PropType->Kind != TTypeKind::tkSet) InvalidPropType(p);
  return SetToString(p->PropType, GetOrdProp(obj, p), brackets);
}
String GetSetProp(TObject* obj, StringView name, bool brackets) { return GetSetProp(obj, Need(obj, name), brackets); }
void SetSetProp(TObject* obj, PPropInfo p, StringView value) {
  if (p->PropType->Kind != TTypeKind::tkSet) InvalidPropType(p);
  SetOrdProp(obj, p, StringToSet(p->PropType, value));
}
void SetSetProp(TObject* obj, StringView name, StringView value) { SetSetProp(obj, Need(obj, name), value); }

String GetStrProp(TObject* obj, PPropInfo p) {
  Expect(p, Slot::Str);
  String v;
  Read(obj, p, &v);
  return v;
}
String GetStrProp(TObject* obj, StringView name) { return GetStrProp(obj, Need(obj, name)); }
void SetStrProp(TObject* obj, PPropInfo p, const String& value) {
  Expect(p, Slot::Str);
  // Only short strings are cut to MaxLength; e.g. with MaxLength 3, abcdef is stored as abc.
  if (p->PropType->Kind == TTypeKind::tkString && value.size() > std::size_t(p->PropType->MaxLength)) {
    String cut = value.substr(0, std::size_t(p->PropType->MaxLength));  // a short string keeps what fits
    Write(obj, p, &cut);
    return;
  }
  Write(obj, p, &value);
}
void SetStrProp(TObject* obj, StringView name, const String& value) { SetStrProp(obj, Need(obj, name), value); }

Extended GetFloatProp(TObject* obj, PPropInfo p) {
  Expect(p, Slot::Float);
  // Every float kind travels as a double, so Extended values are narrowed when set.
  double v = 0;
  Read(obj, p, &v);
  return v;
}
Extended GetFloatProp(TObject* obj, StringView name) { return GetFloatProp(obj, Need(obj, name)); }
void SetFloatProp(TObject* obj, PPropInfo p, Extended value) {
  Expect(p, Slot::Float);
  double v = value;
  Write(obj, p, &v);
}
void SetFloatProp(TObject* obj, StringView name, Extended value) { SetFloatProp(obj, Need(obj, name), value); }

Int64 GetInt64Prop(TObject* obj, PPropInfo p) {
  if (p->PropType->Kind != TTypeKind::tkInt64 && p->PropType->Kind != TTypeKind::tkInteger) InvalidPropType(p);
  return GetOrdProp(obj, p);
}
Int64 GetInt64Prop(TObject* obj, StringView name) { return GetInt64Prop(obj, Need(obj, name)); }
void SetInt64Prop(TObject* obj, PPropInfo p, Int64 value) {
  if (p->PropType->Kind != TTypeKind::tkInt64 && p->PropType->Kind != TTypeKind::tkInteger) InvalidPropType(p);
  SetOrdProp(obj, p, value);
}
void SetInt64Prop(TObject* obj, StringView name, Int64 value) { SetInt64Prop(obj, Need(obj, name), value); }

TObject* GetObjectProp(TObject* obj, PPropInfo p, TClass minClass) {
  Expect(p, Slot::Obj);
  TObject* v = nullptr;
  Read(obj, p, &v);
  // An object that does not inherit from minClass reads as nil, not as an error.
  if (v && minClass && !v->InheritsFrom(minClass)) return nullptr;
  return v;
}
TObject* GetObjectProp(TObject* obj, StringView name, TClass minClass) {
  return GetObjectProp(obj, Need(obj, name), minClass);
}
void SetObjectProp(TObject* obj, PPropInfo p, TObject* value, bool validateClass) {
  Expect(p, Slot::Obj);
  // A nil value is always written; a mismatched one is skipped silently when validateClass is true
  // and raises otherwise.
  if (value && !value->InheritsFrom(p->PropType->ClassType)) {
    if (validateClass) return;
    throw EPropertyConvertError(u"Invalid property value: " + value->ClassName() + u" is not a " +
                                p->PropType->ClassType->Name);
  }
  Write(obj, p, &value);
}
void SetObjectProp(TObject* obj, StringView name, TObject* value, bool validateClass) {
  SetObjectProp(obj, Need(obj, name), value, validateClass);
}
TClass GetObjectPropClass(PPropInfo p) {
  Expect(p, Slot::Obj);
  return p->PropType->ClassType;
}

TMethod GetMethodProp(TObject* obj, PPropInfo p) {
  Expect(p, Slot::Method);
  TMethod v;
  Read(obj, p, &v);
  return v;
}
TMethod GetMethodProp(TObject* obj, StringView name) { return GetMethodProp(obj, Need(obj, name)); }
void SetMethodProp(TObject* obj, PPropInfo p, const TMethod& value) {
  Expect(p, Slot::Method);
  // Clearing with an unassigned method is always allowed; an assigned one needs the property's
  // exact signature.
  if (value.Assigned() && (!value.Signature || !(*value.Signature == *p->PropType->Signature)))
    throw EPropertyConvertError(u"Invalid property value: a method of type " + EventTypeName(value.Signature) +
                                u" cannot be assigned to " + p->Name + u" (" + p->PropType->Name + u")");
  Write(obj, p, &value);
}
void SetMethodProp(TObject* obj, StringView name, const TMethod& value) {
  SetMethodProp(obj, Need(obj, name), value);
}

Variant GetVariantProp(TObject* obj, PPropInfo p) {
  Expect(p, Slot::Var);
  Variant v;
  Read(obj, p, &v);
  return v;
}
Variant GetVariantProp(TObject* obj, StringView name) { return GetVariantProp(obj, Need(obj, name)); }
void SetVariantProp(TObject* obj, PPropInfo p, const Variant& value) {
  Expect(p, Slot::Var);
  Write(obj, p, &value);
}
void SetVariantProp(TObject* obj, StringView name, const Variant& value) {
  SetVariantProp(obj, Need(obj, name), value);
}

// ---- Variant access ---------------------------------------------------------------

namespace {
bool IsDateType(PTypeInfo t) {
  return t == TypeInfoDateTime() || t == TypeInfoDate() || t == TypeInfoTime();
}
}  // namespace

// The Variant type follows the property's kind; e.g. a Cardinal property (otULong) gives an
// unsigned int, Boolean gives a bool, and an enumeration with preferStrings gives its name.
Variant GetPropValue(TObject* obj, PPropInfo p, bool preferStrings) {
  PTypeInfo t = p->PropType;
  switch (t->Kind) {
    case TTypeKind::tkInteger: {
      Int64 v = GetOrdProp(obj, p);
      if (t->OrdType == TOrdType::otULong) return Variant(static_cast<unsigned int>(v));
      return Variant(static_cast<int>(v));
    }
    case TTypeKind::tkChar: case TTypeKind::tkWChar:
      return Variant(static_cast<Char>(GetOrdProp(obj, p)));
    case TTypeKind::tkEnumeration: {
      Int64 v = GetOrdProp(obj, p);
      if (t == TypeInfoBoolean()) return Variant(v != 0);
      if (preferStrings) return Variant(GetEnumName(t, static_cast<Integer>(v)));
      return Variant(static_cast<int>(v));
    }
    case TTypeKind::tkSet: {
      Int64 v = GetOrdProp(obj, p);
      if (preferStrings) return Variant(SetToString(t, v));
      return Variant(static_cast<int>(v));
    }
    case TTypeKind::tkInt64: {
      Int64 v = GetOrdProp(obj, p);
      // MinValue 0 marks UInt64, so its bits come back unsigned.
      if (t->MinValue == 0) return Variant(static_cast<unsigned long long>(v));
      return Variant(static_cast<long long>(v));
    }
    case TTypeKind::tkFloat: {
      double v = GetFloatProp(obj, p);
      if (IsDateType(t)) return Variant::FromDateTime(v);
      if (t->FloatType == TFloatType::ftCurr) return Variant(Currency::FromDouble(v));
      if (t->FloatType == TFloatType::ftSingle) return Variant(static_cast<float>(v));
      return Variant(v);
    }
    case TTypeKind::tkString: case TTypeKind::tkLString: case TTypeKind::tkWString: case TTypeKind::tkUString:
      return Variant(GetStrProp(obj, p));
    case TTypeKind::tkClass:
      return Variant::FromObject(GetObjectProp(obj, p));
    case TTypeKind::tkVariant:
      return GetVariantProp(obj, p);
    default:
      InvalidPropType(p);
  }
}
Variant GetPropValue(TObject* obj, StringView name, bool preferStrings) {
  return GetPropValue(obj, Need(obj, name), preferStrings);
}

// Each kind takes the Variant forms shown below. Conversion errors (EVariantError) are raised
// again as EPropertyConvertError with the same message; other exceptions pass through unchanged.
void SetPropValue(TObject* obj, PPropInfo p, const Variant& value) {
  PTypeInfo t = p->PropType;
  try {
    switch (t->Kind) {
      case TTypeKind::tkInteger:
        SetOrdProp(obj, p, value.AsInt64());
        return;
      case TTypeKind::tkInt64:  // UInt64 travels as its bit pattern
        SetOrdProp(obj, p, t->MinValue == 0 ? static_cast<Int64>(value.AsUInt64()) : value.AsInt64());
        return;
      case TTypeKind::tkChar: case TTypeKind::tkWChar:
        if (VarIsStr(value)) {
          String s = value.AsString();
          // A string sets the first character's code, so xy sets x and an empty string sets 0.
          SetOrdProp(obj, p, s.empty() ? 0 : s[0]);
        } else {
          SetOrdProp(obj, p, value.AsInt64());
        }
        return;
      case TTypeKind::tkEnumeration:
        // Accepts an element name, a boolean (1 or 0) or an integer.
        if (VarIsStr(value)) SetEnumProp(obj, p, value.AsString());
        else if (value.VType() == varBoolean) SetOrdProp(obj, p, value.AsBoolean() ? 1 : 0);
        else SetOrdProp(obj, p, value.AsInteger());
        return;
      case TTypeKind::tkSet:
        if (VarIsStr(value)) SetSetProp(obj, p, value.AsString());
        else SetOrdProp(obj, p, value.AsInt64());
        return;
      case TTypeKind::tkFloat:
        if (IsDateType(t)) SetFloatProp(obj, p, value.AsDateTime());
        else if (t->FloatType == TFloatType::ftCurr) SetFloatProp(obj, p, value.AsCurrency().ToDouble());
        else SetFloatProp(obj, p, value.AsDouble());
        return;
      case TTypeKind::tkString: case TTypeKind::tkLString: case TTypeKind::tkWString: case TTypeKind::tkUString:
        SetStrProp(obj, p, VarToStr(value));
        return;
      case TTypeKind::tkClass:
        SetObjectProp(obj, p, value.AsObject(), false);
        return;
      case TTypeKind::tkVariant:
        SetVariantProp(obj, p, value);
        return;
      default:
        InvalidPropType(p);
    }
  } catch (const EVariantError& e) {
    throw EPropertyConvertError(e.Message);
  }
}
void SetPropValue(TObject* obj, StringView name, const Variant& value) {
  SetPropValue(obj, Need(obj, name), value);
}

// ---- Enumeration and set names -------------------------------------------------------

String GetEnumName(PTypeInfo t, Integer value) {
  // The value is offset by MinValue into the names. An integer type gives the number's text, and
  // any other type, or an out-of-range value, gives empty.
  if (!t) return String();
  if (t->Kind == TTypeKind::tkEnumeration) {
    if (value < t->MinValue || value > t->MaxValue) return String();
    return t->EnumNames[static_cast<std::size_t>(value - t->MinValue)];
  }
  if (t->Kind == TTypeKind::tkInteger) {  // the framework gives the number's text
    return Variant(value).AsString();
  }
  return String();
}

// Matching ignores ASCII case; the result is MinValue plus the name's position, or -1 if no name
// matches.
Integer GetEnumValue(PTypeInfo t, StringView name) {
  if (!t || t->Kind != TTypeKind::tkEnumeration) return -1;
  for (std::size_t i = 0; i < t->EnumNames.size(); ++i)
    if (SameName(t->EnumNames[i], name)) return static_cast<Integer>(t->MinValue + Int64(i));
  return -1;
}

// Bit i stands for element i, up to bit 63 or the element type's MaxValue; e.g. with elements A,
// B, C, the value 5 (bits 0 and 2) gives A,C, or [A,C] with brackets.
String SetToString(PTypeInfo setType, Int64 value, bool brackets) {
  PTypeInfo comp = setType->CompType;
  String out;
  for (Int64 i = 0; i < 64 && i <= comp->MaxValue; ++i) {
    if (!(static_cast<UInt64>(value) & (UInt64(1) << i))) continue;
    if (!out.empty()) out += u',';
    out += GetEnumName(comp, static_cast<Integer>(i));
  }
  return brackets ? u"[" + out + u"]" : out;
}

// Blanks and tabs are trimmed around the text and around each item, and one pair of brackets is
// optional; e.g. [A, C] gives 5.
Int64 StringToSet(PTypeInfo setType, StringView text) {
  PTypeInfo comp = setType->CompType;
  auto blank = [](Char c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == u'[') text.remove_prefix(1);
  if (!text.empty() && text.back() == u']') text.remove_suffix(1);
  UInt64 bits = 0;
  while (true) {
    std::size_t comma = text.find(u',');
    StringView item = text.substr(0, comma);
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    // An empty item is accepted only as the last one, so "", "[]" and a trailing comma pass, but
    // ",A" and "A,,B" raise.
    if (!item.empty()) {
      Integer v = GetEnumValue(comp, item);
      // Unknown names and elements past bit 63 cannot be stored in the Int64 and are rejected.
      if (v < 0 || v > 63) throw EPropertyConvertError(u"Invalid property element: " + String(item));
      bits |= UInt64(1) << v;
    } else if (comma != StringView::npos) {
      throw EPropertyConvertError(u"Invalid property element: ");
    }
    if (comma == StringView::npos) break;
    text.remove_prefix(comma + 1);
  }
  return static_cast<Int64>(bits);
}

// ---- Methods and fields ----------------------------------------------------------------

const TMethodInfo* GetMethodInfo(TClass c, StringView name) {
  if (!c) return nullptr;
  const fw::TClassRtti& r = Rtti(c);
  return r.MethodIndex.Find(r.Methods, name);
}
const TMethodInfo* GetMethodInfo(const TObject* obj, StringView name) {
  return obj ? GetMethodInfo(obj->ClassType(), name) : nullptr;
}
// Matches on the Thunk and Code pair, scanning the merged methods in order; an unassigned method
// never matches.
const TMethodInfo* FindMethodByCode(TClass c, const TMethod& m) {
  if (!c || !m.Assigned()) return nullptr;
  for (const TMethodInfo* mi : Rtti(c).Methods)
    if (mi->Thunk == m.Thunk && mi->Code == m.Code) return mi;
  return nullptr;
}
String MethodName(const TObject* obj, const TMethod& m) {
  const TMethodInfo* mi = obj ? FindMethodByCode(obj->ClassType(), m) : nullptr;
  return mi ? mi->Name : String();
}
TMethod MethodByName(TObject* obj, StringView name) {
  const TMethodInfo* mi = GetMethodInfo(obj, name);
  // An unknown name gives an empty TMethod.
  return mi ? mi->Bind(obj) : TMethod{};
}
// Returns false only when the method is not found; exceptions from the invoker pass through, and
// result may be null.
bool TryInvokeMethod(TObject* obj, StringView name, std::span<Variant> args, Variant* result) {
  const TMethodInfo* mi = GetMethodInfo(obj, name);
  if (!mi) return false;
  Variant r = mi->Invoker(obj, mi->Code, args);
  if (result) *result = std::move(r);
  return true;
}
Variant InvokeMethod(TObject* obj, StringView name, std::span<Variant> args) {
  Variant r;
  if (!TryInvokeMethod(obj, name, args, &r)) throw EInvalidOperation(u"Method " + String(name) + u" not found");
  return r;
}
Variant InvokeMethod(TObject* obj, StringView name, std::initializer_list<Variant> args) {
  // Copied because the span needs mutable Variants, which an initializer_list does not give.
  std::vector<Variant> a(args);
  return InvokeMethod(obj, name, std::span<Variant>(a));
}

const TFieldInfo* GetFieldInfo(TClass c, StringView name) {
  if (!c) return nullptr;
  const fw::TClassRtti& r = Rtti(c);
  return r.FieldIndex.Find(r.Fields, name);
}
std::vector<const TFieldInfo*> GetFieldList(TClass c) {
  return c ? Rtti(c).Fields : std::vector<const TFieldInfo*>{};
}
// A nil object or an unknown field returns false. A nil value is stored, and a value of the wrong
// class raises.
bool SetPublishedField(TObject* obj, StringView name, TObject* value) {
  const TFieldInfo* fi = obj ? GetFieldInfo(obj->ClassType(), name) : nullptr;
  if (!fi) return false;
  if (value && !value->InheritsFrom(fi->FieldClass))
    throw EInvalidCast(u"Invalid class typecast: " + value->ClassName() + u" is not a " + fi->FieldClass->Name);
  fi->SetProc(fi->Code, obj, value);
  return true;
}
TObject* GetPublishedField(TObject* obj, StringView name) {
  const TFieldInfo* fi = obj ? GetFieldInfo(obj->ClassType(), name) : nullptr;
  return fi ? fi->GetProc(fi->Code, obj) : nullptr;
}

// ---- Events and variant arguments -------------------------------------------------------

void fw::RaiseUnassignedEvent() { throw EInvalidOperation(u"Event handler is not assigned"); }
void fw::RaiseSignatureMismatch(const TMethodSignature* want, const TMethodSignature* got) {
  throw EInvalidCast(u"A method of type " + EventTypeName(got) + u" cannot be used as " + EventTypeName(want));
}
// The counts are turned into text through Variant to build the message.
void fw::RaiseParamCount(Integer want, std::size_t got) {
  throw EVariantError(u"Invalid number of parameters: " + Variant(want).AsString() + u" expected, " +
                      Variant(static_cast<unsigned long long>(got)).AsString() + u" given");
}
// nil passes through; only a non-nil object of the wrong class raises.
TObject* fw::CheckedObject(const Variant& v, TClass c) {
  TObject* o = v.AsObject();
  if (o && !o->InheritsFrom(c)) throw EInvalidCast(u"Invalid class typecast");
  return o;
}
TRect fw::RectFromVariant(const Variant& v) {
  // Empty and Null count as zero elements, so they fail like any count other than four; the order
  // Left, Top, Right, Bottom matches RectToVariant.
  std::vector<Variant> a = v.IsEmpty() || v.IsNull() ? std::vector<Variant>{} : VarArrayToVector(v);
  if (a.size() != 4) throw EVariantError(u"Invalid variant type conversion");
  return TRect{a[0].AsInteger(), a[1].AsInteger(), a[2].AsInteger(), a[3].AsInteger()};
}
Variant fw::RectToVariant(const TRect& r) { return VarArrayOf({r.Left, r.Top, r.Right, r.Bottom}); }
