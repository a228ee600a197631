// Class registration, published properties (what layouts set by name),
// streamed activation, field definitions and parameters.
#include "DbTestSupport.h"

#include "platform/core/StringList.h"

using namespace dbtest;

// Each case names a registered class, its expected parent and some published properties. A class
// that is missing stops the test, and every listed name must resolve through GetPropInfo.
// Properties that are not listed are not checked, so each list is a sample, not the full published
// set.
TEST(DbRegistration, ClassesAndTheirPublishedProperties) {
  RegisterDBClasses();
  struct Case {
    const char16_t* cls;
    const char16_t* parent;
    std::vector<const char16_t*> props;
  };
  const Case cases[] = {
      {u"TField", u"TComponent",
       {u"FieldName", u"DisplayLabel", u"DisplayWidth", u"EditMask", u"Visible", u"ReadOnly", u"Required",
        u"Alignment", u"Index", u"FieldKind", u"LookupDataSet", u"LookupKeyFields", u"LookupResultField",
        u"KeyFields", u"Lookup", u"OnChange", u"OnGetText", u"OnSetText", u"OnValidate"}},
      {u"TWideStringField", u"TStringField", {u"Size", u"FixedChar"}},
      {u"TSmallintField", u"TIntegerField", {u"MinValue", u"MaxValue", u"DisplayFormat", u"EditFormat"}},
      {u"TAutoIncField", u"TIntegerField", {}},
      {u"TLargeintField", u"TNumericField", {u"MinValue"}},
      {u"TCurrencyField", u"TFloatField", {u"Currency", u"Precision", u"MaxValue", u"DisplayFormat"}},
      {u"TBCDField", u"TNumericField", {u"Precision", u"Size", u"Currency"}},
      {u"TFMTBCDField", u"TNumericField", {u"Precision", u"Size"}},
      {u"TDateField", u"TDateTimeField", {u"DisplayFormat"}},
      {u"TTimeField", u"TDateTimeField", {}},
      {u"TSQLTimeStampField", u"TDateTimeField", {}},
      {u"TBooleanField", u"TField", {u"DisplayValues"}},
      {u"TWideMemoField", u"TMemoField", {u"BlobType"}},
      {u"TMemoField", u"TBlobField", {}},
      {u"TGraphicField", u"TBlobField", {}},
      {u"TVarBytesField", u"TBytesField", {u"Size"}},
      {u"TDataSource", u"TComponent", {u"DataSet", u"AutoEdit", u"Enabled", u"OnDataChange", u"OnStateChange",
                                       u"OnUpdateData"}},
      {u"TMemDataSet", u"TDataSet",
       {u"Active", u"Filter", u"Filtered", u"FilterOptions", u"AutoCalcFields", u"AfterScroll", u"OnCalcFields",
        u"OnFilterRecord", u"OnPostError", u"OnNewRecord"}},
      {u"TFieldDef", u"TCollectionItem", {u"Name", u"DataType", u"Size", u"Precision", u"Attributes"}},
      {u"TParam", u"TCollectionItem", {u"Name", u"DataType", u"ParamType", u"Value"}},
  };
  for (const Case& c : cases) {
    TClass cls = GetClass(c.cls);
    ASSERT_NE(cls, nullptr) << U8(c.cls);
    EXPECT_EQ(cls->Parent->Name, c.parent) << U8(c.cls);
    for (const char16_t* p : c.props) EXPECT_NE(GetPropInfo(cls, p), nullptr) << U8(c.cls) << "." << U8(p);
  }
  // The filter event is published on the data set as OnFilterRecord. A field must not publish an
  // OnFilter property.
  EXPECT_EQ(GetPropInfo(TField::StaticClass(), u"OnFilter"), nullptr);
  // TDataSet may be registered, but only without a factory, so a layout can never create one by
  // name.
  EXPECT_TRUE(GetClass(u"TDataSet") == nullptr || !GetClass(u"TDataSet")->Factory);
}

// The ordinals are pinned because anything that stores a field type as its number depends on them.
// For example, ftWideString must stay 24 and ftSingle must stay 51.
TEST(DbRegistration, EnumerationsKeepTheFrameworksOrder) {
  using enum TFieldType;
  EXPECT_EQ(static_cast<int>(ftWideString), 24);
  EXPECT_EQ(static_cast<int>(ftTimeStamp), 36);
  EXPECT_EQ(static_cast<int>(ftFMTBcd), 37);
  EXPECT_EQ(static_cast<int>(ftWideMemo), 39);
  EXPECT_EQ(static_cast<int>(ftSingle), 51);
  EXPECT_TRUE(ftCurrency > ftSmallint && ftBCD > ftCurrency && ftDate > ftBCD);
  // GetEnumName turns an ordinal back into its identifier, which is how an enum property is
  // written out by name.
  EXPECT_EQ(GetEnumName(TypeInfo<TFieldType>(), static_cast<int>(ftLargeint)), u"ftLargeint");
  EXPECT_EQ(GetEnumName(TypeInfo<TDataSetState>(), static_cast<int>(TDataSetState::dsOpening)), u"dsOpening");
}

// Properties are set through the type information by name, as a layout reader would set them. The
// field's owner is the form, not the data set it is later attached to.
TEST(DbRegistration, PropertiesSetByNameAndStreamedActivation) {
  RegisterDBClasses();
  auto ds = MakeSet(3);
  TComponent form(nullptr);
  auto* f = static_cast<TField*>(FindClass(u"TFloatField")->Factory(&form));
  SetStrProp(f, u"FieldName", u"AMOUNT");
  SetStrProp(f, u"DisplayFormat", u"0.00");
  // The enum value is given as its identifier string and converted through the property's type
  // information.
  SetPropValue(f, u"Alignment", u"taCenter");
  SetEnumProp(f, u"FieldKind", u"fkData");
  SetOrdProp(f, u"DisplayWidth", 12);
  // Making the data set the field's parent attaches the field to it, which is what DataSet() then
  // reports.
  f->SetParentComponent(ds.get());
  EXPECT_EQ(f->DataSet(), ds.get());
  EXPECT_EQ(f->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(f->DisplayWidth(), 12);
  SetStrProp(ds.get(), u"Filter", u"AMOUNT > 2");
  SetOrdProp(ds.get(), u"Filtered", 1);
  // While a layout is read, Active waits for Loaded.
  ds->Loading();
  SetOrdProp(ds.get(), u"Active", 1);
  EXPECT_FALSE(ds->Active());
  ds->Loaded();
  EXPECT_TRUE(ds->Active());
  // The filter is applied on activation: of the three rows made, two pass AMOUNT > 2. The first
  // visible amount then shows as "3.00" through the DisplayFormat 0.00.
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(f->DisplayText(), u"3.00");
  TStringList names;
  ds->GetFieldNames(&names);
  // The one persistent field is the set's only field name, and Text ends each line with CR LF.
  EXPECT_EQ(names.Text(), u"AMOUNT\r\n");
  ds->Close();
  ds.reset();
}

TEST(DbRegistration, FieldDefsAndParams) {
  TFieldDefs defs(nullptr);
  // The arguments after the type are the size (60) and the required flag (true). SetCharLength
  // then records 20 characters separately from that size.
  TFieldDef* d = defs.Add(u"CUST_NO", TFieldType::ftWideString, 60, true);
  d->SetCharLength(20);
  // Name lookups ignore case, so adding "Cust_No" counts as a duplicate and raises, just as an
  // empty name does.
  EXPECT_EQ(defs.IndexOf(u"cust_no"), 0);
  EXPECT_THROW(defs.Add(u"Cust_No", TFieldType::ftInteger), EDatabaseError);
  EXPECT_THROW(defs.Add(u"", TFieldType::ftInteger), EDatabaseError);
  EXPECT_THROW(defs.Find(u"NOPE"), EDatabaseError);
  EXPECT_TRUE(defs.Find(u"CUST_NO")->Required());
  TComponent owner(nullptr);
  // CreateField picks the field class from DataType, so ftWideString gives a TWideStringField. It
  // carries over the size, the character length and the required flag.
  TField* f = d->CreateField(&owner);
  EXPECT_TRUE(f->InheritsFrom(TWideStringField::StaticClass()));
  EXPECT_EQ(f->Size(), 60);
  EXPECT_EQ(f->CharLength(), 20);
  EXPECT_TRUE(f->Required());
  // ftVariant has no field class, so creating a field from that definition raises instead of
  // returning null.
  EXPECT_EQ(defs.Add(u"V", TFieldType::ftVariant)->FieldClass(), nullptr);
  EXPECT_THROW(defs.Find(u"V")->CreateField(&owner), EDatabaseError);

  TParams params(nullptr);
  params.CreateParam(TFieldType::ftInteger, u"ID", TParamType::ptInput)->SetAsInteger(5);
  // A ftUnknown parameter takes its type from the first value assigned: here a string makes it
  // ftWideString, and only then is it Bound.
  TParam* name = params.CreateParam(TFieldType::ftUnknown, u"Name", TParamType::ptInput);
  EXPECT_FALSE(name->Bound());
  name->SetValue(u"Ann");
  EXPECT_EQ(name->DataType(), TFieldType::ftWideString);
  EXPECT_TRUE(name->Bound());
  EXPECT_EQ(params.ParamByName(u"id")->AsInteger(), 5);
  // ParamValues takes names separated by semicolons, matched without regard to case. It returns an
  // array in that order, so element 1 is NAME.
  EXPECT_EQ(params.ParamValues(u"ID;NAME").GetElement(1).AsString(), u"Ann");
  try {
    params.ParamByName(u"X");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Parameter 'X' not found");
  }
  // Clear makes the parameter null, and a null parameter reads as an empty string.
  name->Clear();
  EXPECT_TRUE(name->IsNull());
  EXPECT_EQ(name->AsString(), u"");
}

// A TDBXError caught as its base EDatabaseError keeps its SQL code and its engine error code.
// ClassName reports the runtime class, not the base.
TEST(DbRegistration, ExceptionClassesCarryTheirCodes) {
  try {
    throw TDBXError(u"violation of PRIMARY or UNIQUE KEY constraint", -803, 335544665);
  } catch (const EDatabaseError& e) {
    auto* x = dynamic_cast<const TDBXError*>(&e);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->SQLCode, -803);
    EXPECT_EQ(x->ErrorCode, 335544665);
    EXPECT_EQ(e.ClassName(), u"TDBXError");
  }
  // EDBClient derives from EDatabaseError and carries its own error code.
  EDBClient c(u"Key violation.", 9729);
  EXPECT_TRUE(c.InheritsFrom(EDatabaseError::StaticClass()));
  EXPECT_EQ(c.ErrorCode, 9729);
}
