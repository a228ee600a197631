/*
 * Tests the run-time type information layer. Classes publish properties, events, methods and
 * fields through TClassBuilder callbacks registered with IMPLEMENT_CLASS_WITH, and the lookup,
 * Get/Set*Prop, InvokeMethod and published-field functions then find them by name, in any case,
 * through the ancestor chain. A three-level hierarchy covers each property kind, a republished
 * property, stored and default specifiers, read-only and setter-backed properties, and methods of
 * several signatures. Values pass through Variants with conversion both ways, and wrong kinds,
 * names or classes raise EPropertyError, EPropertyConvertError, EInvalidCast or a Variant error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/TypInfo.h"

namespace {
// The enum info macros give each enum its names by ordinal, so alNone is 0 and alClient is 3;
// TypeInfo, GetEnumName and the string forms of Align and Anchors read these names.
enum class TAlignKind { alNone, alTop, alBottom, alClient };
DECLARE_ENUM_INFO(TAlignKind)
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
DECLARE_ENUM_INFO(TAnchorKind)
using TAnchors = TSet<TAnchorKind>;
IMPLEMENT_ENUM_INFO(TAlignKind, u"alNone", u"alTop", u"alBottom", u"alClient")
IMPLEMENT_ENUM_INFO(TAnchorKind, u"akLeft", u"akTop", u"akRight", u"akBottom")

using TChangeEvent = TEvent<void(TObject* Sender, Integer& Value)>;

// Three levels publishing every kind of property.
class TBaseThing : public TObject {
  DECLARE_CLASS(TBaseThing, TObject)
 public:
  String GetName() const { return FName; }
  // The setter counts its writes, so a test can tell that a property write went through SetName.
  void SetName(const String& v) { FName = v; ++NameWrites; }
  // Published with a getter only, which makes Count read-only; it always reads 7.
  Integer GetCount() const { return 7; }

  String FName;
  int NameWrites = 0;
  Integer FTag = 0;
  bool FEnabled = true;
  double FRatio = 0;
  TNotifyEvent FOnClick;
};

class TMiddleThing : public TBaseThing {
  DECLARE_CLASS(TMiddleThing, TBaseThing)
 public:
  // Hint is stored only when it differs from its default text, the rule IsStoredProp reaches
  // through the Stored specifier.
  bool IsHintStored() const { return FHint != u"default"; }
  TAlignKind FAlign = TAlignKind::alNone;
  // These initial anchors match the published default, bits 0 and 1, so that Default reads 0b0011.
  TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  TDateTime FBorn = 0;
  Currency FPrice;
  Int64 FBig = 0;
  UInt64 FHuge = 0;
  ShortInt FSmall = 0;
  Word FWord = 0;
  Cardinal FColor = 0;
  Char FLetter = u'a';
  String FShort, FWide, FAnsi, FHint = u"default";
  Single FSingle = 0;
  Variant FData;
  TBaseThing* FBuddy = nullptr;
};

class TLeafThing : public TMiddleThing {
  DECLARE_CLASS(TLeafThing, TMiddleThing)
 public:
  void Button1Click(TObject* Sender) { Clicked = Sender; }
  void Changed(TObject*, Integer& Value) { Value *= 10; }
  // Returns 2 only for the name IndexFieldCount, and Null for every other name.
  Variant GetVariable(const String& Name) { return Name == u"IndexFieldCount" ? Variant(2) : Null(); }
  Integer Sum(Integer a, Integer b) const { return a + b; }
  // Every parameter is by reference, so InvokeMethod must copy each changed value back into the
  // caller's argument vector.
  void Bump(Integer& n, String& s, Variant& v) {
    ++n;
    s += u"!";
    v = Variant(u"set");
  }
  bool Find(const Variant& key, const std::vector<Variant>& values, TMiddleThing* where) {
    // True only when key equals the number of values and where is this object, which shows that
    // all three arguments arrived converted.
    return key.AsInteger() == static_cast<Integer>(values.size()) && where == this;
  }
  // A cell-drawing handler: the rectangle comes by reference.
  void DrawCell(TObject*, Integer col, TRect& r) { r.Right += col; }

  TObject* Clicked = nullptr;
  TChangeEvent FOnChange;
  TBaseThing* Button1 = nullptr;
  String FCaption;
};

// Properties enter the property list in the order published here, ancestors first.
void PublishBase(TClassInfo& ci) {
  TClassBuilder<TBaseThing> b(ci);
  b.Property(u"Name", &TBaseThing::GetName, &TBaseThing::SetName);
  b.Property(u"Tag", &TBaseThing::FTag).Default(0);
  b.Property(u"Enabled", &TBaseThing::FEnabled).Default(true);
  b.Property(u"Ratio", &TBaseThing::FRatio);
  b.Property(u"Count", &TBaseThing::GetCount);
  b.Event(u"OnClick", &TBaseThing::FOnClick);
}
void PublishMiddle(TClassInfo& ci) {
  TClassBuilder<TMiddleThing> b(ci);
  // Each Default is kept as an ordinal: alNone is 0, and the two anchors give the set value
  // 0b0011.
  b.Property(u"Align", &TMiddleThing::FAlign).Default(TAlignKind::alNone);
  b.Property(u"Anchors", &TMiddleThing::FAnchors).Default(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  b.Property(u"Born", &TMiddleThing::FBorn).Type(TypeInfoDateTime());
  b.Property(u"Price", &TMiddleThing::FPrice);
  b.Property(u"Big", &TMiddleThing::FBig);
  b.Property(u"Huge", &TMiddleThing::FHuge);
  b.Property(u"Small", &TMiddleThing::FSmall);
  b.Property(u"WordValue", &TMiddleThing::FWord);
  // A named integer type with an unsigned 32-bit ordinal, which makes the value come back as
  // varLongWord under the type name TTestCardinal.
  b.Property(u"Color", &TMiddleThing::FColor).Type(NamedIntegerTypeInfo(u"TTestCardinal", TOrdType::otULong));
  b.Property(u"Letter", &TMiddleThing::FLetter);
  b.Property(u"Short", &TMiddleThing::FShort).Type(TypeInfoShortString());
  b.Property(u"Wide", &TMiddleThing::FWide).Type(TypeInfoWideString());
  b.Property(u"Ansi", &TMiddleThing::FAnsi).Type(TypeInfoAnsiString());
  b.Property(u"Hint", &TMiddleThing::FHint).Stored(&TMiddleThing::IsHintStored);
  b.Property(u"SingleValue", &TMiddleThing::FSingle);
  b.Property(u"Data", &TMiddleThing::FData);
  b.Property(u"Buddy", &TMiddleThing::FBuddy);
  // Republishing Tag replaces the inherited entry in place: the list keeps one Tag in its first
  // position, now owned by TMiddleThing with default 5, while TBaseThing's own list keeps default
  // 0.
  b.Property(u"Tag", &TMiddleThing::FTag).Default(5);  // published again with another default
}
void PublishLeaf(TClassInfo& ci) {
  TClassBuilder<TLeafThing> b(ci);
  b.Event(u"OnChange", &TLeafThing::FOnChange);
  // Stored(false) makes Caption unstored whatever its value.
  b.Property(u"Caption", &TLeafThing::FCaption).Stored(false);
  b.Method(u"Button1Click", &TLeafThing::Button1Click);
  b.Method(u"Changed", &TLeafThing::Changed);
  b.Method(u"GetVariable", &TLeafThing::GetVariable);
  b.Method(u"Sum", &TLeafThing::Sum);
  b.Method(u"Bump", &TLeafThing::Bump);
  // Methods are found by their published name, so Find is reached only as qxFindRecord.
  b.Method(u"qxFindRecord", &TLeafThing::Find);
  b.Method(u"DrawCell", &TLeafThing::DrawCell);
  // A published field: a reference set by name through SetPublishedField and checked against the
  // field's declared class.
  b.Field(u"Button1", &TLeafThing::Button1);
}
}  // namespace

// Each class is registered with its parent and its publishing callback; the lookups below see
// members of all three levels from a TLeafThing.
IMPLEMENT_CLASS_WITH(TBaseThing, TObject, PublishBase)
IMPLEMENT_CLASS_WITH(TMiddleThing, TBaseThing, PublishMiddle)
IMPLEMENT_CLASS_WITH(TLeafThing, TMiddleThing, PublishLeaf)

namespace {

TEST(TypInfo, LookupIgnoresCaseThroughAncestors) {
  // Each name, in any case, is found on the leaf, and Owner tells which level published it; Tag
  // reports TMiddleThing because the republished entry wins.
  TLeafThing leaf;
  struct Case {
    const char16_t* name;
    TClass owner;
    TTypeKind kind;
  } cases[] = {
      {u"name", TBaseThing::StaticClass(), TTypeKind::tkUString},
      {u"ONCLICK", TBaseThing::StaticClass(), TTypeKind::tkMethod},
      {u"aLiGn", TMiddleThing::StaticClass(), TTypeKind::tkEnumeration},
      {u"tag", TMiddleThing::StaticClass(), TTypeKind::tkInteger},  // the republished one
      {u"Caption", TLeafThing::StaticClass(), TTypeKind::tkUString},
  };
  for (const Case& c : cases) {
    PPropInfo p = GetPropInfo(&leaf, c.name);
    ASSERT_NE(p, nullptr) << StringToUtf8(c.name);
    EXPECT_EQ(p->Owner, c.owner);
    EXPECT_EQ(p->PropType->Kind, c.kind);
    EXPECT_EQ(PropType(&leaf, c.name), c.kind);
  }
  // Misses return nullptr: an unknown name, a null instance, a property only a descendant
  // publishes, or a kind filter that excludes the match. FindPropInfo and the typed getters raise
  // EPropertyError instead.
  EXPECT_EQ(GetPropInfo(&leaf, u"Nothing"), nullptr);
  EXPECT_EQ(GetPropInfo(static_cast<TObject*>(nullptr), u"Name"), nullptr);
  EXPECT_EQ(GetPropInfo(TBaseThing::StaticClass(), u"Caption"), nullptr);  // not on the ancestor
  EXPECT_EQ(GetPropInfo(TLeafThing::StaticClass(), u"name", TTypeKinds{TTypeKind::tkInteger}), nullptr);
  EXPECT_TRUE(IsPublishedProp(&leaf, u"HINT"));
  EXPECT_FALSE(IsPublishedProp(TBaseThing::StaticClass(), u"Hint"));
  EXPECT_TRUE(PropIsType(&leaf, u"buddy", TTypeKind::tkClass));
  try {
    (void)FindPropInfo(&leaf, u"Nope");
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message, u"Property Nope does not exist");
  }
  EXPECT_THROW(GetOrdProp(&leaf, u"Nope"), EPropertyError);
  EXPECT_THROW(PropIsType(&leaf, u"Nope", TTypeKind::tkInteger), EPropertyError);
}

TEST(TypInfo, PropertyListInDeclarationOrderAncestorsFirst) {
  std::vector<String> names;
  // GetPropList lists the ancestors' properties first, each level in its publishing order, and
  // each entry's NameIndex equals its position in that list.
  TPropList list = GetPropList(TLeafThing::StaticClass());
  for (PPropInfo p : list) names.push_back(p->Name);
  std::vector<String> want{u"Name",   u"Tag",   u"Enabled", u"Ratio",     u"Count",     u"OnClick",
                           u"Align",  u"Anchors", u"Born",  u"Price",     u"Big",       u"Huge",
                           u"Small",  u"WordValue", u"Color", u"Letter",  u"Short",     u"Wide",
                           u"Ansi",   u"Hint",  u"SingleValue", u"Data",  u"Buddy",     u"OnChange",
                           u"Caption"};
  EXPECT_EQ(names, want);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->NameIndex, static_cast<Integer>(i));
  // TBaseThing publishes six properties, counting the OnClick event.
  EXPECT_EQ(GetPropCount(TBaseThing::StaticClass()), 6);
  EXPECT_EQ(GetPropList(TBaseThing::StaticClass())[1]->Default, 0);  // the ancestor keeps its own
  EXPECT_EQ(GetPropInfo(TLeafThing::StaticClass(), u"Tag")->Default, 5);
  // Filtered to method kinds, only the two events remain, OnClick from the base before OnChange
  // from the leaf.
  TPropList methods = GetPropList(TLeafThing::StaticClass(), tkMethods);
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[1]->Name, u"OnChange");
}

TEST(TypInfo, EveryKindRoundTripsThroughVariants) {
  TLeafThing leaf;
  TBaseThing buddy;
  // Each case writes in through SetPropValue and reads back out of type outType. Enumerations read
  // back as names, so 2 becomes alBottom. Sets read back in ordinal order without brackets, so
  // [akRight,akLeft] becomes akLeft,akRight and 0 gives an empty string. Letter keeps only the
  // first character, and Null clears a string or an object.
  struct Case {
    const char16_t* name;
    Variant in, out;
    TVarType outType;
  } cases[] = {
      {u"Name", u"abc", u"abc", varUString},
      {u"Tag", u"12", 12, varInteger},
      {u"Enabled", false, false, varBoolean},
      {u"Enabled", u"True", true, varBoolean},
      {u"Ratio", 2.5, 2.5, varDouble},
      {u"Align", u"alClient", u"alClient", varUString},
      {u"Align", 2, u"alBottom", varUString},
      {u"Anchors", u"[akRight,akLeft]", u"akLeft,akRight", varUString},
      {u"Anchors", 0, u"", varUString},
      {u"Born", u"2023/3/15", Variant::FromDateTime(45000), varDate},
      {u"Price", u"12.3456", Currency::FromRaw(123456), varCurrency},
      {u"Big", Int64(1) << 40, Int64(1) << 40, varInt64},
      {u"Huge", UInt64(1) << 63, UInt64(1) << 63, varUInt64},
      {u"Small", -5, -5, varInteger},
      {u"WordValue", 65535, 65535, varInteger},
      {u"Color", 0xFF00FFu, 0xFF00FFu, varLongWord},
      {u"Letter", u"xyz", u"x", varUString},
      {u"Short", u"s", u"s", varUString},
      {u"Wide", u"w", u"w", varUString},
      {u"Ansi", u"a", u"a", varUString},
      {u"SingleValue", 0.5, 0.5f, varSingle},
      {u"Data", VarArrayOf({1, 2}), VarArrayOf({1, 2}), varArray | varVariant},
      {u"Buddy", Variant::FromObject(&buddy), Variant::FromObject(&buddy), varObject},
      {u"Buddy", Null(), Variant::FromObject(nullptr), varObject},
      {u"Name", Null(), u"", varUString},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    SetPropValue(&leaf, c.name, c.in);
    Variant got = GetPropValue(&leaf, c.name);
    EXPECT_EQ(VarType(got), c.outType);
    // An array result is checked through its second element rather than with ==.
    if (VarIsArray(got)) EXPECT_EQ(got.GetElement(1).AsInteger(), 2);
    else EXPECT_TRUE(got == c.out) << StringToUtf8(VarToStr(got));
  }
  // The fields hold the last values written: alBottom from ordinal 2, and an empty set from 0.
  EXPECT_EQ(leaf.FAlign, TAlignKind::alBottom);
  EXPECT_EQ(leaf.FAnchors, TAnchors{});
  // Passing false asks for the ordinal instead of the enum name.
  EXPECT_EQ(GetPropValue(&leaf, u"Align", false).AsInteger(), 2);
  EXPECT_EQ(GetPropValue(&leaf, u"Count").AsInteger(), 7);
  // An event cannot pass through a Variant in either direction.
  EXPECT_THROW(GetPropValue(&leaf, u"OnClick"), EPropertyConvertError);
  EXPECT_THROW(SetPropValue(&leaf, u"OnClick", 1), EPropertyConvertError);
}

TEST(TypInfo, TypedAccessors) {
  TLeafThing leaf;
  TBaseThing buddy;
  // The ordinal accessors serve integers, booleans, characters, enums and sets, and look names up
  // in any case.
  SetOrdProp(&leaf, u"Tag", 42);
  EXPECT_EQ(leaf.FTag, 42);
  EXPECT_EQ(GetOrdProp(&leaf, u"TAG"), 42);
  SetOrdProp(&leaf, u"Enabled", 0);
  EXPECT_FALSE(leaf.FEnabled);
  // 200 does not fit a signed byte: kept in 8 bits it wraps to 200 - 256 = -56.
  SetOrdProp(&leaf, u"Small", 200);  // stored in the property's size, as the framework does
  EXPECT_EQ(leaf.FSmall, ShortInt(-56));
  SetOrdProp(&leaf, u"Letter", u'Q');
  EXPECT_EQ(leaf.FLetter, u'Q');
  SetEnumProp(&leaf, u"Align", u"ALTOP");
  EXPECT_EQ(GetEnumProp(&leaf, u"Align"), u"alTop");
  // Blanks around names and brackets are ignored. akTop (bit 1) and akBottom (bit 3) give 0b1010,
  // and the read-back lists them in ordinal order whatever the input order.
  SetSetProp(&leaf, u"Anchors", u" [ akBottom , akTop ] ");
  EXPECT_EQ(leaf.FAnchors, (TAnchors{TAnchorKind::akTop, TAnchorKind::akBottom}));
  EXPECT_EQ(GetSetProp(&leaf, u"Anchors", true), u"[akTop,akBottom]");
  EXPECT_EQ(GetOrdProp(&leaf, u"Anchors"), 0b1010);  // the stored value
  SetStrProp(&leaf, u"Name", u"n");
  EXPECT_EQ(leaf.NameWrites, 1);
  EXPECT_EQ(GetWideStrProp(&leaf, u"Wide"), u"");
  SetStrProp(&leaf, u"Short", String(300, u'x'));
  EXPECT_EQ(leaf.FShort.size(), 255u);  // a short string keeps what fits
  // Currency keeps four decimals as a scaled integer, so 1.23456 becomes 12345.6 and rounds to
  // 12346.
  SetFloatProp(&leaf, u"Price", 1.23456);
  EXPECT_EQ(leaf.FPrice.Value, 12346);
  EXPECT_DOUBLE_EQ(GetFloatProp(&leaf, u"Born"), 0);
  SetInt64Prop(&leaf, u"Big", -(Int64(1) << 50));
  EXPECT_EQ(GetInt64Prop(&leaf, u"big"), -(Int64(1) << 50));
  SetObjectProp(&leaf, u"Buddy", &buddy);
  EXPECT_EQ(GetObjectProp(&leaf, u"Buddy"), &buddy);
  // With a class filter the object is returned only when it is of that class; buddy is a
  // TBaseThing, not a TLeafThing.
  EXPECT_EQ(GetObjectProp(&leaf, u"Buddy", TLeafThing::StaticClass()), nullptr);
  EXPECT_EQ(GetObjectPropClass(GetPropInfo(&leaf, u"Buddy")), TBaseThing::StaticClass());
  // An object of another class is ignored as the framework does, or refused.
  Exception notAThing;
  SetObjectProp(&leaf, u"Buddy", &notAThing);
  EXPECT_EQ(leaf.FBuddy, &buddy);
  // Passing false turns the silent refusal into EPropertyConvertError.
  EXPECT_THROW(SetObjectProp(&leaf, u"Buddy", &notAThing, false), EPropertyConvertError);
  SetVariantProp(&leaf, u"Data", Null());
  EXPECT_TRUE(VarIsNull(GetVariantProp(&leaf, u"Data")));
  EXPECT_EQ(GetPropInfo(&leaf, u"Born")->PropType->Name, u"TDateTime");
  EXPECT_EQ(GetPropInfo(&leaf, u"Color")->PropType->Name, u"TTestCardinal");
  EXPECT_EQ(GetPropInfo(&leaf, u"OnClick")->PropType->Name, u"TNotifyEvent");
  // Registering the event's signature names its type, so the next lookup of OnChange reports
  // TChangeEvent.
  RegisterEventTypeName(TChangeEvent::StaticSignature(), u"TChangeEvent");  // after the record exists
  EXPECT_EQ(GetPropInfo(&leaf, u"OnChange")->PropType->Name, u"TChangeEvent");
  // CompType links the set type to its element enum's type info.
  EXPECT_EQ(GetTypeData(GetPropInfo(&leaf, u"Anchors")->PropType)->CompType, TypeInfo<TAnchorKind>());
}

TEST(TypInfo, WrongKindsAndValuesRaise) {
  TLeafThing leaf;
  // Each case records the class name of what it raises, or an empty string when nothing is raised.
  struct Case {
    const char* what;
    std::function<void()> f;
    const char16_t* cls;
  } cases[] = {
      {"ord of string", [&] { GetOrdProp(&leaf, u"Name"); }, u"EPropertyConvertError"},
      {"string of ord", [&] { SetStrProp(&leaf, u"Tag", u"1"); }, u"EPropertyConvertError"},
      {"float of ord", [&] { GetFloatProp(&leaf, u"Tag"); }, u"EPropertyConvertError"},
      {"enum of set", [&] { SetEnumProp(&leaf, u"Anchors", u"akTop"); }, u"EPropertyConvertError"},
      {"set of enum", [&] { GetSetProp(&leaf, u"Align"); }, u"EPropertyConvertError"},
      {"object of string", [&] { GetObjectProp(&leaf, u"Name"); }, u"EPropertyConvertError"},
      {"method of ord", [&] { GetMethodProp(&leaf, u"Tag"); }, u"EPropertyConvertError"},
      {"int64 of enum", [&] { GetInt64Prop(&leaf, u"Align"); }, u"EPropertyConvertError"},
      {"variant of string", [&] { GetVariantProp(&leaf, u"Name"); }, u"EPropertyConvertError"},
      {"unconvertible value", [&] { SetPropValue(&leaf, u"Tag", u"abc"); }, u"EPropertyConvertError"},
      {"object from a number", [&] { SetPropValue(&leaf, u"Buddy", 5); }, u"EPropertyConvertError"},
      {"read-only", [&] { SetOrdProp(&leaf, u"Count", 1); }, u"EPropertyError"},
      {"unknown enum name", [&] { SetEnumProp(&leaf, u"Align", u"alNowhere"); }, u"EPropertyConvertError"},
      {"unknown set element", [&] { SetSetProp(&leaf, u"Anchors", u"[akTop,akMiddle]"); }, u"EPropertyConvertError"},
      {"nil instance", [&] { SetOrdProp(nullptr, GetPropInfo(&leaf, u"Tag"), 1); }, u"EInvalidOperation"},
  };
  for (const Case& c : cases) {
    String got;
    try {
      c.f();
    } catch (const Exception& e) {
      got = e.ClassName();
    }
    EXPECT_EQ(got, c.cls) << c.what;
  }
  // The messages name the bad element, or the kind of the property's type.
  try {
    SetEnumProp(&leaf, u"Align", u"alNowhere");
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message, u"Invalid property element: alNowhere");
  }
  try {
    GetOrdProp(&leaf, u"Name");
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message, u"Invalid property type: string");
  }
  // None of the failed calls changed a field: Tag is still 0, and Anchors keeps its initial set.
  EXPECT_EQ(leaf.FTag, 0);
  EXPECT_EQ(leaf.FAnchors, (TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}));
}

TEST(TypInfo, EnumAndSetNames) {
  PTypeInfo align = TypeInfo<TAlignKind>();
  EXPECT_EQ(align->Kind, TTypeKind::tkEnumeration);
  EXPECT_EQ(align->Name, u"TAlignKind");
  // MaxValue is the highest ordinal, and names outside 0..MaxValue come back empty; GetEnumValue
  // matches names in any case and gives -1 for an unknown one.
  EXPECT_EQ(align->MaxValue, 3);
  EXPECT_EQ(GetEnumName(align, 3), u"alClient");
  EXPECT_EQ(GetEnumName(align, 4), u"");
  EXPECT_EQ(GetEnumName(align, -1), u"");
  EXPECT_EQ(GetEnumValue(align, u"ALCLIENT"), 3);
  EXPECT_EQ(GetEnumValue(align, u"alTopX"), -1);
  EXPECT_EQ(GetEnumName(TypeInfo<bool>(), 1), u"True");
  PTypeInfo anchors = TypeInfo<TAnchors>();
  EXPECT_EQ(anchors->Kind, TTypeKind::tkSet);
  // Asking by the element enum gives the same set type record as TypeInfo of the set.
  EXPECT_EQ(anchors, SetTypeInfo(TypeInfo<TAnchorKind>()));
  // 0b1001 has bits 0 and 3, akLeft and akBottom; brackets are added only when asked for.
  EXPECT_EQ(SetToString(anchors, 0b1001), u"akLeft,akBottom");
  EXPECT_EQ(SetToString(anchors, 0, true), u"[]");
  EXPECT_EQ(StringToSet(anchors, u"[]"), 0);
  // Element names match in any case, so akbottom is bit 3, and an empty element between commas
  // raises.
  EXPECT_EQ(StringToSet(anchors, u"akbottom"), 0b1000);
  EXPECT_THROW(StringToSet(anchors, u"akLeft,,akTop"), EPropertyConvertError);
  // Each ordinal type records its size and sign.
  EXPECT_EQ(TypeInfo<Integer>()->OrdType, TOrdType::otSLong);
  EXPECT_EQ(TypeInfo<Byte>()->OrdType, TOrdType::otUByte);
  EXPECT_EQ(TypeInfo<SmallInt>()->OrdType, TOrdType::otSWord);
  EXPECT_EQ(TypeInfo<Int64>()->Kind, TTypeKind::tkInt64);
  EXPECT_EQ(TypeInfo<Char>()->Kind, TTypeKind::tkWChar);
  EXPECT_EQ(TypeInfo<Currency>()->FloatType, TFloatType::ftCurr);
  EXPECT_EQ(TypeInfo<TLeafThing*>()->ClassType, TLeafThing::StaticClass());
}

TEST(TypInfo, StoredAndDefaults) {
  TLeafThing leaf;
  // Hint still holds its default text, so it is not stored until changed.
  EXPECT_FALSE(IsStoredProp(&leaf, u"Hint"));
  leaf.FHint = u"other";
  EXPECT_TRUE(IsStoredProp(&leaf, u"Hint"));
  EXPECT_FALSE(IsStoredProp(&leaf, u"Caption"));
  // A property with no Stored specifier is stored.
  EXPECT_TRUE(IsStoredProp(&leaf, u"Tag"));
  // Defaults are ordinals: true is 1, and the two default anchors are bits 0 and 1.
  EXPECT_EQ(GetPropInfo(&leaf, u"Enabled")->Default, 1);
  EXPECT_EQ(GetPropInfo(&leaf, u"Anchors")->Default, 0b0011);
  EXPECT_FALSE(GetPropInfo(&leaf, u"Ratio")->HasDefault());
  EXPECT_TRUE(GetPropInfo(&leaf, u"Name")->IsWritable());
  EXPECT_FALSE(GetPropInfo(&leaf, u"Count")->IsWritable());
}

TEST(TypInfo, EventsFromPublishedMethodsCheckTheSignature) {
  TLeafThing leaf, other;
  // Method lookup ignores case, and the returned TMethod binds the handler to leaf.
  TMethod click = MethodByName(&leaf, u"button1click");
  ASSERT_TRUE(click.Assigned());
  SetMethodProp(&leaf, u"OnClick", click);
  ASSERT_TRUE(leaf.FOnClick);
  leaf.FOnClick(&other);
  EXPECT_EQ(leaf.Clicked, &other);
  EXPECT_TRUE(GetMethodProp(&leaf, u"OnClick") == click);
  // MethodName maps the bound method back to its published spelling.
  EXPECT_EQ(MethodName(&leaf, GetMethodProp(&leaf, u"OnClick")), u"Button1Click");
  // Events compare both the method and the object, so the same handler bound to other is not
  // equal.
  EXPECT_TRUE(leaf.FOnClick == TNotifyEvent(&leaf, &TLeafThing::Button1Click));
  EXPECT_FALSE(leaf.FOnClick == TNotifyEvent(&other, &TLeafThing::Button1Click));

  // A handler of another signature is refused and changes nothing.
  TMethod changed = MethodByName(&leaf, u"Changed");
  // Changed has TChangeEvent's signature, not TNotifyEvent's, so it is refused and OnClick keeps
  // its handler; a direct conversion raises EInvalidCast.
  EXPECT_THROW(SetMethodProp(&leaf, u"OnClick", changed), EPropertyConvertError);
  EXPECT_TRUE(leaf.FOnClick == TNotifyEvent(&leaf, &TLeafThing::Button1Click));
  EXPECT_THROW(TNotifyEvent::FromMethod(changed), EInvalidCast);
  // Changed multiplies its by-reference argument by ten, so 4 becomes 40.
  SetMethodProp(&leaf, u"OnChange", changed);
  Integer v = 4;
  leaf.FOnChange(&leaf, v);
  EXPECT_EQ(v, 40);

  // Unassigned clears; an absent method is unassigned.
  SetMethodProp(&leaf, u"OnClick", TMethod{});
  EXPECT_FALSE(leaf.FOnClick);
  EXPECT_TRUE(leaf.FOnClick == nullptr);
  EXPECT_FALSE(MethodByName(&leaf, u"NoSuchHandler").Assigned());
  EXPECT_FALSE(GetMethodProp(&leaf, u"OnClick").Assigned());
  // Calling an unassigned event raises EInvalidOperation rather than doing nothing.
  EXPECT_THROW(leaf.FOnClick(&leaf), EInvalidOperation);
  EXPECT_EQ(MethodName(&leaf, TNotifyEvent(&leaf, &TLeafThing::Button1Click).ToMethod()), u"Button1Click");
}

TEST(TypInfo, PublishedMethodsWithVariantArguments) {
  TLeafThing leaf;
  // InvokeMethod finds the method in any case and converts each Variant to its parameter type, so
  // "2" reaches Sum as 2.
  EXPECT_EQ(InvokeMethod(&leaf, u"getvariable", {u"IndexFieldCount"}).AsInteger(), 2);
  EXPECT_TRUE(VarIsNull(InvokeMethod(&leaf, u"GetVariable", {u"Other"})));
  EXPECT_EQ(InvokeMethod(&leaf, u"Sum", {u"2", 3}).AsInteger(), 5);
  // By-reference parameters write back, of any type.
  std::vector<Variant> args{Variant(1), Variant(u"a"), Variant()};
  // Bump has no result, so an empty Variant comes back.
  EXPECT_TRUE(VarIsEmpty(InvokeMethod(&leaf, u"Bump", args)));
  EXPECT_EQ(args[0].AsInteger(), 2);
  EXPECT_EQ(args[1].AsString(), u"a!");
  EXPECT_EQ(args[2].AsString(), u"set");
  // Open arrays travel as variant arrays; objects as object variants.
  EXPECT_TRUE(InvokeMethod(&leaf, u"qxFindRecord", {2, VarArrayOf({1, 2}), Variant::FromObject(&leaf)}).AsBoolean());
  // Rectangles travel as (Left, Top, Right, Bottom).
  std::vector<Variant> cell{Variant::FromObject(&leaf), Variant(5), VarArrayOf({1, 2, 30, 40})};
  // DrawCell adds the column to Right, 30 + 5 = 35, and the changed rectangle is written back into
  // the argument array.
  InvokeMethod(&leaf, u"DrawCell", cell);
  EXPECT_EQ(fw::RectFromVariant(cell[2]), (TRect{1, 2, 35, 40}));
  // A plain number cannot be read as a rectangle, so the call raises EVariantError.
  cell[2] = Variant(3);
  EXPECT_THROW(InvokeMethod(&leaf, u"DrawCell", cell), EVariantError);
  Exception wrong;
  // An object of the wrong class for the where parameter raises EInvalidCast; too few arguments
  // raise EVariantError, and an unconvertible one EVariantTypeCastError.
  EXPECT_THROW(InvokeMethod(&leaf, u"qxFindRecord", {2, VarArrayOf({}), Variant::FromObject(&wrong)}), EInvalidCast);
  EXPECT_THROW(InvokeMethod(&leaf, u"Sum", {1}), EVariantError);
  EXPECT_THROW(InvokeMethod(&leaf, u"Sum", {1, u"x"}), EVariantTypeCastError);
  EXPECT_THROW(InvokeMethod(&leaf, u"Missing", {}), EInvalidOperation);
  Variant untouched = 9;
  std::vector<Variant> none;
  // TryInvokeMethod reports a missing method with false and leaves the result untouched.
  EXPECT_FALSE(TryInvokeMethod(&leaf, u"Missing", none, &untouched));
  EXPECT_EQ(untouched.AsInteger(), 9);
  // Sum is published on TLeafThing only, so its ancestor has no entry for it.
  EXPECT_EQ(GetMethodInfo(TMiddleThing::StaticClass(), u"Sum"), nullptr);
  const TMethodInfo* sum = GetMethodInfo(&leaf, u"SUM");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->ParamCount, 2);
  EXPECT_TRUE(sum->HasResult);
  // The typed path: bind and call through an event of the same signature.
  auto typed = TEvent<Integer(Integer, Integer)>::FromMethod(sum->Bind(&leaf));
  EXPECT_EQ(typed(4, 5), 9);
}

TEST(TypInfo, PublishedFieldsWiredByName) {
  TLeafThing leaf;
  TBaseThing button;
  // Field names are matched in any case.
  EXPECT_TRUE(SetPublishedField(&leaf, u"BUTTON1", &button));
  EXPECT_EQ(leaf.Button1, &button);
  EXPECT_EQ(GetPublishedField(&leaf, u"button1"), &button);
  Exception wrong;
  // The field is declared as TBaseThing*, so an Exception is refused with EInvalidCast and the
  // field keeps its value. An unknown field name returns false, and nullptr clears the field.
  EXPECT_THROW(SetPublishedField(&leaf, u"Button1", &wrong), EInvalidCast);
  EXPECT_EQ(leaf.Button1, &button);
  EXPECT_FALSE(SetPublishedField(&leaf, u"Button2", &button));
  EXPECT_TRUE(SetPublishedField(&leaf, u"Button1", nullptr));
  EXPECT_EQ(leaf.Button1, nullptr);
  ASSERT_EQ(GetFieldList(TLeafThing::StaticClass()).size(), 1u);
  EXPECT_EQ(GetFieldInfo(TLeafThing::StaticClass(), u"Button1")->FieldClass, TBaseThing::StaticClass());
}

// Two classes whose properties refer to each other's class.
class TPageLike;
class TSheetLike : public TObject {
  DECLARE_CLASS(TSheetLike, TObject)
 public:
  TPageLike* FPage = nullptr;
};
class TPageLike : public TObject {
  DECLARE_CLASS(TPageLike, TObject)
 public:
  TSheetLike* FActive = nullptr;
};
// Each callback publishes one object property whose class is the other one; GetObjectPropClass
// below must still resolve it.
void PublishSheet(TClassInfo& ci) { TClassBuilder<TSheetLike>(ci).Property(u"PageControl", &TSheetLike::FPage); }
void PublishPage(TClassInfo& ci) { TClassBuilder<TPageLike>(ci).Property(u"ActivePage", &TPageLike::FActive); }
}  // namespace
IMPLEMENT_CLASS_WITH(TSheetLike, TObject, PublishSheet)
IMPLEMENT_CLASS_WITH(TPageLike, TObject, PublishPage)

namespace {
TEST(TypInfo, ClassesMayPublishEachOthersTypes) {
  TSheetLike sheet;
  TPageLike page;
  SetObjectProp(&sheet, u"PageControl", &page);
  SetObjectProp(&page, u"ActivePage", &sheet);
  EXPECT_EQ(sheet.FPage, &page);
  EXPECT_EQ(page.FActive, &sheet);
  EXPECT_EQ(GetObjectPropClass(GetPropInfo(&page, u"ActivePage")), TSheetLike::StaticClass());
}

TEST(Events, CompareAssignAndCall) {
  TLeafThing a, b;
  TNotifyEvent e1(&a, &TLeafThing::Button1Click);
  // MakeEvent binds the same method to the same object, so the two events compare equal.
  TNotifyEvent e2 = MakeEvent<&TLeafThing::Button1Click>(&a);
  EXPECT_TRUE(e1 == e2);
  EXPECT_FALSE(e1 == TNotifyEvent(&b, &TLeafThing::Button1Click));
  EXPECT_FALSE(e1 == nullptr);
  // Assigning nullptr clears the event, which then equals a default-constructed one.
  e2 = nullptr;
  EXPECT_FALSE(e2);
  EXPECT_TRUE(e2 == TNotifyEvent());
  EXPECT_EQ(e1.Data(), &a);
  e1(&b);
  EXPECT_EQ(a.Clicked, &b);
  TEvent<Integer(Integer, Integer)> sum(&a, &TLeafThing::Sum);  // a const method
  EXPECT_EQ(sum(1, 2), 3);
  // A round trip through TMethod keeps the event equal, and an empty TMethod gives an unassigned
  // event.
  TMethod m = e1.ToMethod();
  EXPECT_TRUE(TNotifyEvent::FromMethod(m) == e1);
  EXPECT_FALSE(TNotifyEvent::FromMethod(TMethod{}));
}
}  // namespace
