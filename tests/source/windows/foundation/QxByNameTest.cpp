// Properties, methods and classes reached by name, on small test classes
// that publish each kind (and on classes named as the library's own table
// and the framework classes this system lacks).
#include <gtest/gtest.h>

#include <iterator>

#include "QxListHolder.h"
#include "QxTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"

using qxtest::Make;

namespace {

// Ordinals run pkNone 0, pkOne 1, pkTwo 2, so the cursor-location reader answers 2 for the probe's
// default pkTwo, and writing 1 stores pkOne.
enum class TProbeKind { pkNone, pkOne, pkTwo };
// The enumeration's type information is registered with its names in ordinal order, so a published
// property of this type is read and written by name as an ordinal.
DECLARE_ENUM_INFO(TProbeKind)
IMPLEMENT_ENUM_INFO(TProbeKind, u"pkNone", u"pkOne", u"pkTwo")
using TProbeKinds = TSet<TProbeKind>;

// Publishes one property of each kind the by-name routines meet.
class TProbe : public TComponent {
  // Each field below is published under its own name by PublishProbe, so the by-name readers and
  // writers find it, with the kind of its type information deciding which writers accept it.
  DECLARE_CLASS(TProbe, TComponent)
 public:
  // Both string lists belong to the probe and are freed in its destructor; the published Lines and
  // PictureMasks always point at these same objects.
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {
    PictureMasks = Create<TStringList>();
    Lines = Create<TStringList>();
  }
  ~TProbe() override {
    PictureMasks->Free();
    Lines->Free();
  }
  // Lines' setter copies the given lines with Assign instead of taking the pointer, which is why
  // assigning strings leaves the probe's Lines a different object from the source list.
  void SetLines(TStringList* Value) { Lines->Assign(Value); }
  TStringList* GetLines() const { return Lines; }

  String ShortName;     // a short string
  String DatabaseName;  // UTF-16
  String AnsiText;      // ANSI
  // Defaults differ from the readers' fallbacks: ReadOnly True and BorderStyle 2 read True here,
  // while a bare component or nil reads False for both.
  bool ReadOnly = true;
  bool Transparent = true;
  // With AlwaysTransparent False and Transparent True the transparency test gets False, showing
  // AlwaysTransparent is read first and decides.
  bool AlwaysTransparent = false;
  Integer BorderStyle = 2;
  Integer MaxRecords = 0;
  TProbeKind CursorLocation = TProbeKind::pkTwo;
  // pkOne and pkTwo set bits 1 and 2, a stored value of 2 + 4 = 6, which is what reading
  // OnFilterOptions by name answers.
  TProbeKinds OnFilterOptions{TProbeKind::pkOne, TProbeKind::pkTwo};
  TStringList* PictureMasks = nullptr;
  TStringList* Lines = nullptr;
  // Typed as a component, so writing a string list here raises the conversion error, while any
  // component is taken and read back.
  TComponent* Connection = nullptr;
  TNotifyEvent OnInvalidValue;
};
void PublishProbe(TClassInfo& ci) {
  TClassBuilder<TProbe> b(ci);
  // Published with short-string type information, so the string writer refuses ShortName and it
  // keeps "kept"; AnsiText, with ANSI type information, is written.
  b.Property(u"ShortName", &TProbe::ShortName).Type(TypeInfoShortString());
  b.Property(u"DatabaseName", &TProbe::DatabaseName);
  b.Property(u"AnsiText", &TProbe::AnsiText).Type(TypeInfoAnsiString());
  b.Property(u"ReadOnly", &TProbe::ReadOnly);
  b.Property(u"Transparent", &TProbe::Transparent);
  b.Property(u"AlwaysTransparent", &TProbe::AlwaysTransparent);
  b.Property(u"BorderStyle", &TProbe::BorderStyle);
  b.Property(u"MaxRecords", &TProbe::MaxRecords);
  b.Property(u"CursorLocation", &TProbe::CursorLocation);
  b.Property(u"OnFilterOptions", &TProbe::OnFilterOptions);
  b.Property(u"PictureMasks", &TProbe::PictureMasks);
  // Published as a getter and setter pair, so a write by name goes through SetLines and copies
  // lines into the existing list.
  b.Property(u"Lines", &TProbe::GetLines, &TProbe::SetLines);
  b.Property(u"Connection", &TProbe::Connection);
  // Published as an event, so the event reader answers the stored method, whose Data is the
  // handler object.
  b.Event(u"OnInvalidValue", &TProbe::OnInvalidValue);
}
IMPLEMENT_CLASS_WITH(TProbe, TComponent, PublishProbe)

// A bare component: publishes nothing of its own.
class TBare : public TComponent {
  // Publishes nothing of its own, so every reader meets an absent property and answers its
  // default, the same as for nil.
  DECLARE_CLASS(TBare, TComponent)
 public:
  explicit TBare(TComponent* AOwner) : TComponent(AOwner) {}
};
IMPLEMENT_CLASS(TBare, TComponent)

// Publishes the control lines and their place, as a grid does.
class TControlInfoHolder : public TComponent {
  // ControlInfoInDataSet defaults to True; a second instance set to False shows each answer comes
  // from the object asked.
  DECLARE_CLASS(TControlInfoHolder, TComponent)
 public:
  explicit TControlInfoHolder(TComponent* AOwner) : TComponent(AOwner) { ControlType = Create<TStringList>(); }
  ~TControlInfoHolder() override { ControlType->Free(); }
  TStringList* ControlType = nullptr;
  bool ControlInfoInDataSet = true;
};
void PublishControlInfoHolder(TClassInfo& ci) {
  TClassBuilder<TControlInfoHolder> b(ci);
  b.Property(u"ControlType", &TControlInfoHolder::ControlType);
  b.Property(u"ControlInfoInDataSet", &TControlInfoHolder::ControlInfoInDataSet);
}
IMPLEMENT_CLASS_WITH(TControlInfoHolder, TComponent, PublishControlInfoHolder)

// A data set with the library's variable interface, under the library's
// table class name, and a descendant of it.
class TqxTable : public TClientDataSet {
  // Its methods are published by name, so the by-name calls reach them on this class and on any
  // descendant.
  DECLARE_CLASS(TqxTable, TClientDataSet)
 public:
  explicit TqxTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // Records each call in Calls; IndexFieldCount and IsQueryTable answer from fields the tests
  // change, any other name answers "value of " plus the name.
  void GetVariable(const String& Name, Variant& Result) {
    Calls.push_back(u"GetVariable " + Name);
    if (Name == u"IndexFieldCount") Result = IndexFieldCount;
    else if (Name == u"IsQueryTable") Result = IsQuery;
    else Result = u"value of " + Name;
  }
  // Records nothing in Calls, which is why the expected call list leaves this call out.
  void GetVariableWithParams(const String& Name, const Variant& Param, Variant& Result) {
    Result = Name + u"(" + VarToStr(Param) + u")";
  }
  // Answers each array's element count as its high bound plus one: two values give 2, an empty
  // array (high bound -1) gives 0, so the result reads "SetRange:2/0".
  void GetVariableWithParams2(const String& Name, const Variant& Values, const Variant& More, Variant& Result) {
    Result = Name + u":" + IntToStr(VarArrayHighBound(Values, 1) + 1) + u"/" + IntToStr(VarArrayHighBound(More, 1) + 1);
  }
  // Answers the table itself only for the name "self", and nil for every other name.
  TObject* GetVariableObject(const String& Name, const Variant&) { return Name == u"self" ? this : nullptr; }
  void SetVariable(const String& Name, const Variant& Value) { Calls.push_back(Name + u"=" + VarToStr(Value)); }
  // Records its arguments, with " partial" and " case" added only when set, and always answers
  // True.
  bool qxFindRecord(const Variant& Value, const String& Fields, bool Partial, bool CaseSensitive) {
    Calls.push_back(u"find " + VarToStr(Value) + u" in " + Fields + (Partial ? u" partial" : u"") +
                    (CaseSensitive ? u" case" : u""));
    return true;
  }
  void setToIndexContainingField(const String& Field) { Calls.push_back(u"index with " + Field); }
  std::vector<String> Calls;
  Integer IndexFieldCount = 0;
  bool IsQuery = false;
};
// Registers each method under the name the by-name calls look up; objects without these methods
// make the calls give null and do nothing.
void PublishTable(TClassInfo& ci) {
  TClassBuilder<TqxTable> b(ci);
  b.Method(u"GetVariable", &TqxTable::GetVariable);
  b.Method(u"GetVariableWithParams", &TqxTable::GetVariableWithParams);
  b.Method(u"GetVariableWithParams2", &TqxTable::GetVariableWithParams2);
  b.Method(u"GetVariableObject", &TqxTable::GetVariableObject);
  b.Method(u"SetVariable", &TqxTable::SetVariable);
  b.Method(u"qxFindRecord", &TqxTable::qxFindRecord);
  b.Method(u"setToIndexContainingField", &TqxTable::setToIndexContainingField);
}
IMPLEMENT_CLASS_WITH(TqxTable, TClientDataSet, PublishTable)

class TMyLibraryTable : public TqxTable {
  // A descendant of the library table: name tests walk up the class chain, so it counts as
  // TqxTable and TDataSet but not as TTable.
  DECLARE_CLASS(TMyLibraryTable, TqxTable)
 public:
  explicit TMyLibraryTable(TComponent* AOwner) : TqxTable(AOwner) {}
};
IMPLEMENT_CLASS(TMyLibraryTable, TqxTable)

// Named as the framework's table and its simple data set.
class TTable : public TClientDataSet {
  // Named as the framework's table but derived from the client data set, so it matches "TTable"
  // while the library table does not.
  DECLARE_CLASS(TTable, TClientDataSet)
 public:
  explicit TTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
IMPLEMENT_CLASS(TTable, TClientDataSet)

class TSimpleDataSet : public TClientDataSet {
  DECLARE_CLASS(TSimpleDataSet, TClientDataSet)
 public:
  // The inner probe is owned by this data set and published as DataSet; assigning strings to
  // "Lines" on this object reaches the inner probe's Lines.
  explicit TSimpleDataSet(TComponent* AOwner) : TClientDataSet(AOwner) { Inner = new TProbe(this); }
  TProbe* Inner;
};
void PublishSimple(TClassInfo& ci) {
  TClassBuilder<TSimpleDataSet> b(ci);
  b.Property(u"DataSet", &TSimpleDataSet::Inner);
}
IMPLEMENT_CLASS_WITH(TSimpleDataSet, TClientDataSet, PublishSimple)

class Handler : public TObject {
 public:
  // Does nothing: it exists only so an event can point at a handler whose object the event reader
  // is checked against.
  void Fire(TObject*) {}
};

}  // namespace

// The control lines are read for every cell: asked about objects of
// several classes in turn, each answer is the asked object's own.
TEST(QxByName, TheControlLineReadersAnswerEachObjectInTurn) {
  // Cases alternate classes, repeat objects and include nil, so an answer carried over from the
  // previous object would show as a failure.
  auto first = Make<TControlInfoHolder>(nullptr);
  auto second = Make<TControlInfoHolder>(nullptr);
  second->ControlInfoInDataSet = false;
  auto bare = Make<TBare>(nullptr);
  struct TCase {
    TObject* Object;
    TStrings* Lines;
    bool InDataSet;
  };
  const TCase cases[] = {
      {first.get(), first->ControlType, true},
      {bare.get(), nullptr, true},
      {second.get(), second->ControlType, false},
      {nullptr, nullptr, true},
      {first.get(), first->ControlType, true},
      {second.get(), second->ControlType, false},
      {bare.get(), nullptr, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(qxGetControlTypeProp(cases[i].Object), cases[i].Lines);
    EXPECT_EQ(qxGetControlInfoInDataSet(cases[i].Object), cases[i].InDataSet);
  }
}

TEST(QxByName, ReadersGiveTheirDefaultsForAnAbsentPropertyOrANilObject) {
  auto bare = Make<TBare>(nullptr);
  for (TObject* obj : {static_cast<TObject*>(bare.get()), static_cast<TObject*>(nullptr)}) {
    SCOPED_TRACE(obj ? "bare component" : "nil");
    EXPECT_EQ(qxGetPictureMasksProp(obj), nullptr);
    EXPECT_EQ(qxGetControlTypeProp(obj), nullptr);
    EXPECT_TRUE(qxGetControlInfoInDataSet(obj));
    EXPECT_TRUE(qxGetPictureMaskFromDataSet(obj));
    EXPECT_EQ(qxGetCursorLocation(obj), 0);
    EXPECT_EQ(qxGetDatabaseName(obj), u"");
    EXPECT_EQ(qxGetConnection(obj), nullptr);
    EXPECT_FALSE(qxHasDatabaseProp(obj));
    EXPECT_FALSE(qxIsTransparent(obj));
    EXPECT_EQ(qxGetDataSourceProp(obj), nullptr);
    EXPECT_EQ(qxGetDataFieldProp(obj), u"");
    EXPECT_EQ(qxGetMasterSource(obj), nullptr);
    EXPECT_FALSE(qxGetReadOnlyProp(obj));
    EXPECT_FALSE(qxGetBorderStyleProp(obj));
    EXPECT_FALSE(qxGetWantReturnsProp(obj));
    EXPECT_FALSE(qxGetOnInvalidValue(obj).Assigned());
    // Preset to a non-nil value never dereferenced, so the test sees that the reader clears the
    // pointer to nil when it answers False.
    TIndexDefs* defs = reinterpret_cast<TIndexDefs*>(1);
    EXPECT_FALSE(qxGetIndexDefs(obj, defs));
    EXPECT_EQ(defs, nullptr);
    EXPECT_EQ(qxGetObjectPropByName(obj, u"Anything").AsInteger(), 0);
    // Data is preset so the test sees that, with no such event to read, the reader leaves the
    // given method as it was.
    TMethod kept;
    kept.Data = bare.get();
    qxGetOnCalcCellColors(obj, kept);
    EXPECT_EQ(kept.Data, bare.get());
    EXPECT_FALSE(qxSetDatabaseName(obj, u"x"));
    EXPECT_FALSE(qxSetStrPropByName(obj, u"Caption", u"x"));
    EXPECT_FALSE(qxSetOrdPropByName(obj, u"Tag2", 1));
  }
}

TEST(QxByName, ReadersAndWritersReachPresentProperties) {
  auto probe = Make<TProbe>(nullptr);
  Handler h;
  probe->OnInvalidValue = TNotifyEvent(&h, &Handler::Fire);
  EXPECT_EQ(qxGetOnInvalidValue(probe.get()).Data, &h);
  EXPECT_EQ(qxGetPictureMasksProp(probe.get()), probe->PictureMasks);
  EXPECT_TRUE(qxGetReadOnlyProp(probe.get()));
  EXPECT_TRUE(qxSetReadOnlyProp(probe.get(), false));
  EXPECT_FALSE(probe->ReadOnly);
  EXPECT_EQ(qxGetCursorLocation(probe.get()), 2);
  EXPECT_TRUE(qxSetCursorLocation(probe.get(), 1));
  EXPECT_EQ(probe->CursorLocation, TProbeKind::pkOne);
  EXPECT_TRUE(qxSetMaxRecords(probe.get(), 50));
  EXPECT_EQ(probe->MaxRecords, 50);
  EXPECT_TRUE(qxGetBorderStyleProp(probe.get()));
  EXPECT_TRUE(qxSetBorderStyleProp(probe.get(), 7));
  // The 7 written is stored as 1 and reads True; writing 0 then reads False, so the reader answers
  // whether the stored style is nonzero.
  EXPECT_EQ(probe->BorderStyle, 1);
  EXPECT_TRUE(qxSetBorderStyleProp(probe.get(), 0));
  EXPECT_FALSE(qxGetBorderStyleProp(probe.get()));
  EXPECT_TRUE(qxSetDatabaseName(probe.get(), u"客戶"));
  EXPECT_EQ(qxGetDatabaseName(probe.get()), u"客戶");
  // A set reads as its stored value.
  EXPECT_EQ(qxGetObjectPropByName(probe.get(), u"OnFilterOptions").AsInteger(), 6);
  EXPECT_EQ(qxGetObjectPropByName(probe.get(), u"Lines").AsObject(), probe->Lines);
  // Writing ordinal 1 by name replaces the whole set, leaving a stored value of 1, only bit 0.
  EXPECT_TRUE(qxSetOrdPropByName(probe.get(), u"OnFilterOptions", 1));
  EXPECT_EQ(probe->OnFilterOptions.ToInt(), 1u);
  // The ordinal writer answers False for a property of string kind and leaves it alone.
  EXPECT_FALSE(qxSetOrdPropByName(probe.get(), u"DatabaseName", 1));
}

TEST(QxByName, TransparencyReadsAlwaysTransparentFirst) {
  auto probe = Make<TProbe>(nullptr);
  EXPECT_FALSE(qxIsTransparent(probe.get()));  // AlwaysTransparent False wins over Transparent True
  probe->AlwaysTransparent = true;
  probe->Transparent = false;
  EXPECT_TRUE(qxIsTransparent(probe.get()));
}

// Only the long string kinds are written: the short string, a boolean, an object and an absent
// property all answer False.
TEST(QxByName, StringWriterTakesLongStringKindsOnly) {
  auto probe = Make<TProbe>(nullptr);
  probe->ShortName = u"kept";
  struct Case {
    const char16_t* Property;
    bool Written;
  } cases[] = {{u"ShortName", false}, {u"DatabaseName", true}, {u"AnsiText", true}, {u"ReadOnly", false},
               {u"Lines", false},     {u"Missing", false}};
  for (const Case& c : cases)
    EXPECT_EQ(qxSetStrPropByName(probe.get(), c.Property, u"new"), c.Written) << StringToUtf8(c.Property);
  EXPECT_EQ(probe->ShortName, u"kept");
  EXPECT_EQ(probe->AnsiText, u"new");
}

TEST(QxByName, AValueThatDoesNotConvertRaisesThePropertyConversionError) {
  auto probe = Make<TProbe>(nullptr);
  auto edit = Make<TBare>(nullptr);
  // A present object property given an object of another class.
  EXPECT_THROW(qxSetConnection(probe.get(), probe->Lines), EPropertyConvertError);
  EXPECT_TRUE(qxSetConnection(probe.get(), edit.get()));
  EXPECT_EQ(qxGetConnection(probe.get()), edit.get());
  // Connection is not of a class kind here: the writer answers False.
  EXPECT_FALSE(qxSetConnection(edit.get(), probe.get()));
}

TEST(QxByName, AssignStringsJoinsIntoTextAndCopiesIntoLists) {
  auto probe = Make<TProbe>(nullptr);
  auto lines = qxtest::List({u"select *", u"from CUSTOMER"});
  // Into a string property the lines are joined with CR LF and written, yet the call answers
  // False; into a string list property they are copied and the call answers True.
  EXPECT_FALSE(qxAssignStringsProp(probe.get(), lines.get(), u"DatabaseName"));
  EXPECT_EQ(probe->DatabaseName, u"select *\r\nfrom CUSTOMER");
  EXPECT_TRUE(qxAssignStringsProp(probe.get(), lines.get(), u"Lines"));
  EXPECT_EQ(qxtest::Lines(probe->Lines), qxtest::Lines(lines.get()));
  EXPECT_NE(probe->Lines, lines.get());
  EXPECT_FALSE(qxAssignStringsProp(probe.get(), lines.get(), u"NoSuchList"));
  // A simple data set's lines go to the data set it holds.
  auto simple = Make<TSimpleDataSet>(nullptr);
  EXPECT_TRUE(qxAssignStringsProp(simple.get(), lines.get(), u"Lines"));
  EXPECT_EQ(simple->Inner->Lines->Count(), 2);
}

TEST(QxByName, FilterOptionsFallBackOnFilteredAndWriteBackBitZero) {
  auto cds = Make<TClientDataSet>(nullptr);
  // A plain client data set has no OnFilterOptions of its own, so the reader falls back on
  // Filtered: 0 unfiltered, 1 once Filtered is set.
  EXPECT_EQ(qxGetOnFilterOptions(cds.get()), 0);
  cds->SetFiltered(true);
  EXPECT_EQ(qxGetOnFilterOptions(cds.get()), 1);
  qxSetOnFilterActive(cds.get(), false);  // nothing to write to
  EXPECT_TRUE(cds->Filtered());
}

TEST(QxByName, MethodCallsPassTheirArgumentsAndReadResultsBack) {
  auto table = Make<TqxTable>(nullptr);
  Variant v;
  qxGetVariable(table.get(), u"NarrowSearch", v);
  EXPECT_EQ(VarToStr(v), u"value of NarrowSearch");
  qxGetVariableWithParams(table.get(), u"GetDBPicture", Variant(u"NAME"), v);
  EXPECT_EQ(VarToStr(v), u"GetDBPicture(NAME)");
  // Two values and an empty array travel through the call, and the table answers their counts 2
  // and 0.
  qxGetVariableWithParams2(table.get(), u"SetRange", {Variant(1), Variant(2)}, {}, v);
  EXPECT_EQ(VarToStr(v), u"SetRange:2/0");
  EXPECT_EQ(qxGetVariableObject(table.get(), u"self", Variant()), table.get());
  qxSetVariable(table.get(), u"indexName", Variant(u"k7kNAME"));
  EXPECT_TRUE(qxCallFindRecord(table.get(), Variant(u"A1"), u"ID", true, false));
  qxSetIndexContainingField(table.get(), u"ID");
  // Calls keeps order: the with-params calls and the object call record nothing, so four entries
  // remain.
  EXPECT_EQ(table->Calls, (std::vector<String>{u"GetVariable NarrowSearch", u"indexName=k7kNAME",
                                               u"find A1 in ID partial", u"index with ID"}));
}

TEST(QxByName, MethodCallsOnObjectsWithoutThemGiveNullAndDoNothing) {
  auto cds = Make<TClientDataSet>(nullptr);
  for (TObject* obj : {static_cast<TObject*>(cds.get()), static_cast<TObject*>(nullptr)}) {
    // Preset to 5 before each call so the test sees the result reset to null rather than left
    // untouched.
    Variant v = 5;
    qxGetVariable(obj, u"X", v);
    EXPECT_TRUE(v.IsNull());
    v = 5;
    qxGetVariableWithParams2(obj, u"X", {}, {}, v);
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(qxGetVariableObject(obj, u"self", Variant()), nullptr);
    EXPECT_FALSE(qxCallFindRecord(obj, Variant(1), u"ID", false, false));
    qxSetVariable(obj, u"X", Variant(1));
    qxSetIndexContainingField(obj, u"ID");
    EXPECT_FALSE(qxTableHasIndexFields(obj));
    EXPECT_FALSE(qxIsQueryTable(obj));
  }
}

// Both answers come through GetVariable: an IndexFieldCount of 0 answers False, 2 answers True,
// and IsQueryTable follows the IsQuery field.
TEST(QxByName, TableVariablesAnswerOnlyForTheLibraryTableKind) {
  auto table = Make<TMyLibraryTable>(nullptr);
  EXPECT_FALSE(qxTableHasIndexFields(table.get()));
  table->IndexFieldCount = 2;
  EXPECT_TRUE(qxTableHasIndexFields(table.get()));
  EXPECT_FALSE(qxIsQueryTable(table.get()));
  table->IsQuery = true;
  EXPECT_TRUE(qxIsQueryTable(table.get()));
  EXPECT_TRUE(qxIsLibraryDataSet(table.get()));
}

// Names compare without regard to case and match any class up the chain, so every object is a
// TObject, while nil is no kind of anything.
TEST(QxByName, ClassTestsMatchNamesUpTheChainIgnoringCase) {
  auto table = Make<TMyLibraryTable>(nullptr);
  auto plain = Make<TClientDataSet>(nullptr);
  auto tt = Make<TTable>(nullptr);
  struct Case {
    TObject* Object;
    const char16_t* Name;
    bool Is;
  } cases[] = {
      {table.get(), u"tqxtable", true},   {table.get(), u"TDataSet", true},     {table.get(), u"TTable", false},
      {plain.get(), u"TqxTable", false},   {plain.get(), u"TBDEDataSet", false}, {tt.get(), u"ttable", true},
      {nullptr, u"TObject", false},        {plain.get(), u"TObject", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qxIsKindOfNamed(c.Object, c.Name), c.Is)
        << (c.Object ? StringToUtf8(c.Object->ClassName()) : "nil") << " " << StringToUtf8(c.Name);
  // Answers are kept: asked again in the other order, one class under
  // several names and more questions than are kept, each stays its own.
  for (int round = 0; round < 3; ++round)
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
      EXPECT_EQ(qxIsKindOfNamed(c->Object, c->Name), c->Is)
          << (c->Object ? StringToUtf8(c->Object->ClassName()) : "nil") << " " << StringToUtf8(c->Name);
  EXPECT_FALSE(qxClassIsNamed(nullptr, u"TObject"));
  EXPECT_FALSE(qxIsLibraryDataSet(plain.get()));
  EXPECT_TRUE(qxIsDataSetAssigned(plain.get()));
  EXPECT_FALSE(qxIsDataSetAssigned(nullptr));
}

// A data field with its data set, and calculated and lookup fields, answer True; a data field left
// without a data set and nil answer False.
TEST(QxByName, ScanNeedsDisableControlsForEveryFieldWithADataSet) {
  auto cds = Make<TClientDataSet>(nullptr);
  auto* data = new TStringField(cds.get());
  data->SetFieldName(u"NAME");
  data->SetDataSet(cds.get());
  auto* calc = new TStringField(cds.get());
  calc->SetFieldName(u"CALC");
  calc->SetFieldKind(TFieldKind::fkCalculated);
  auto* lookup = new TStringField(cds.get());
  lookup->SetFieldName(u"LOOK");
  lookup->SetFieldKind(TFieldKind::fkLookup);
  auto* loose = new TStringField(cds.get());
  loose->SetFieldName(u"LOOSE");
  EXPECT_TRUE(qxScanNeedsDisableControls(data));
  EXPECT_TRUE(qxScanNeedsDisableControls(calc));
  EXPECT_TRUE(qxScanNeedsDisableControls(lookup));
  EXPECT_FALSE(qxScanNeedsDisableControls(loose));
  EXPECT_FALSE(qxScanNeedsDisableControls(nullptr));
  EXPECT_FALSE(qxIsCalcOrLookupField(data));
  EXPECT_TRUE(qxIsCalcOrLookupField(calc));
  EXPECT_TRUE(qxIsCalcOrLookupField(lookup));
}

// A TEdit publishes neither property, and a data source has no DataSource property to read, so
// those writes answer False and the read gives nil.
TEST(QxByName, DataSourceAndFieldWritersTakeWindowedControlsOnly) {
  auto owner = Make<TBare>(nullptr);
  auto* source = new TDataSource(owner.get());
  auto* edit = new TEdit(owner.get());
  auto probe = Make<TProbe>(nullptr);
  // A TEdit publishes neither: nothing to write.
  EXPECT_FALSE(qxSetDataSourceProp(edit, source));
  EXPECT_FALSE(qxSetDataFieldProp(edit, u"NAME"));
  // A non-windowed component is refused even with the property.
  EXPECT_FALSE(qxSetDataFieldProp(probe.get(), u"NAME"));
  EXPECT_EQ(qxGetDataSourceProp(source), nullptr);
  // A TBoundEdit takes both writes and reads them back, through the component data-source reader
  // as well.
  auto* bound = new TBoundEdit(owner.get());
  EXPECT_TRUE(qxSetDataSourceProp(bound, source));
  EXPECT_TRUE(qxSetDataFieldProp(bound, u"NAME"));
  EXPECT_EQ(qxGetDataSourceProp(bound), source);
  EXPECT_EQ(qxGetComponentDataSource(bound), source);
  EXPECT_EQ(qxGetDataFieldProp(bound), u"NAME");
}
