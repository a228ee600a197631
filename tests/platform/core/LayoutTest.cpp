/*
 * Tests the reading of text layouts into components. A suite-wide setup registers the child
 * classes and the layouts in the data folder. Each test then creates a root whose layout comes
 * from that folder, from the generated embedded registration, from RegisterLayoutData, or from
 * text passed straight to ReadLayout. A shared log records every Loaded and OnCreate call so tests
 * can check their order, and the fixture clears it before each test. The fault cases check that a
 * read error starts with the source name and line, names the property path, and leaves the root
 * empty and out of the loading state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Collections.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "test_platform_coreLayouts.h"

namespace {

// The list is a function-local static, so every test class's Loaded override appends to one list
// that lives for the whole run. The fixture's SetUp clears it, so a test sees only the entries
// made by its own creations.
std::vector<String>& Log() {
  static std::vector<String> log;
  return log;
}

// These are the members of the set property Options. The enum info supplies the names a layout
// writes inside brackets, such as [qoReadOnly, qoUnique]; an unlisted name such as qoNope fails
// the read.
enum class TLyOption { qoReadOnly, qoUnique, qoCached };
DECLARE_ENUM_INFO(TLyOption)
IMPLEMENT_ENUM_INFO(TLyOption, u"qoReadOnly", u"qoUnique", u"qoCached")
using TLyOptions = TSet<TLyOption>;

class TLyQuery;

// Params is created in the constructor and freed in the destructor. Color is published with the
// colour type info, so a layout may give it as an identifier. MainQuery is a reference to a
// sibling query that the reader resolves by name.
class TLyConnection : public TComponent {
  DECLARE_CLASS(TLyConnection, TComponent)
 public:
  explicit TLyConnection(TComponent* AOwner) : TComponent(AOwner) { Params = new TStringList; }
  ~TLyConnection() override { Params->Free(); }
  void Loaded() override;
  TStringList* Params;
  bool LoginPrompt = true;
  Integer Color = static_cast<Integer>(0xFF000005);  // clWindow
  TLyQuery* MainQuery = nullptr;
};

// This is the item class of a query's Columns. Width's initializer of 64 matches its published
// default, so an item that leaves Width out reads back as 64, as the second column of the customer
// layout does.
class TLyColumn : public TCollectionItem {
  DECLARE_CLASS(TLyColumn, TCollectionItem)
 public:
  explicit TLyColumn(TCollection* C) : TCollectionItem(C) {}
  String FieldName, Title;
  Integer Width = 64;
};

class TLyField;

// The query owns SQL and Columns; Columns is an owned collection of TLyColumn items with this
// query as its owner. Connection is published through SetConnection so the query hears when the
// connection is freed. Fields gathers each TLyField whose parent is set to this query.
class TLyQuery : public TComponent {
  DECLARE_CLASS(TLyQuery, TComponent)
 public:
  explicit TLyQuery(TComponent* AOwner) : TComponent(AOwner) {
    SQL = new TStringList;
    Columns = new TOwnedCollection(this, TLyColumn::StaticClass());
  }
  ~TLyQuery() override {
    SQL->Free();
    Columns->Free();
  }
  // Registering for free notification is what lets Notification clear the pointer when the
  // connection is freed. The later-root reference test checks this after freeing the module.
  void SetConnection(TLyConnection* Value) {
    Connection = Value;
    if (Value) Value->FreeNotification(this);
  }
  // The base runs first. On removal, Connection is cleared only if it is the component going, and
  // that component is dropped from Fields; std::erase leaves the vector unchanged when the pointer
  // is not in it.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Connection) Connection = nullptr;
    if (Operation == TOperation::opRemove) std::erase(Fields, AComponent);
  }
  // The entry is logged after the base Loaded and includes the connection's name, so the log shows
  // whether the reference was already resolved when Loaded ran.
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back(u"Loaded " + Name() + u" conn=" + (Connection ? Connection->Name() : u"nil"));
  }

  TLyConnection* Connection = nullptr;
  TStringList* SQL;
  TCollection* Columns;
  TLyOptions Options;
  Integer MaxRows = 0;
  SmallInt Small = 0;
  double Ratio = 0;
  String Caption;
  TNotifyEvent AfterOpen;
  std::vector<Byte> Data;
  std::vector<TComponent*> Fields;

 protected:
  // Data is not a published property. It is read as a binary property named Data, which a layout
  // gives as a hex block in braces. Only a reader is supplied, no writer, and the final false
  // reports that there is nothing to write.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        u"Data",
        [this](TStream* s) {
          // The buffer is sized to the whole stream and filled in one read, so a four-byte block
          // in the layout gives four bytes, as the first test checks.
          Data.assign(static_cast<std::size_t>(s->Size()), 0);
          s->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
        },
        nullptr, false);
  }
};

// This is defined after TLyQuery so that MainQuery->Name() sees the complete type. The logged name
// shows whether MainQuery was resolved before Loaded.
void TLyConnection::Loaded() {
  TComponent::Loaded();
  Log().push_back(u"Loaded " + Name() + u" main=" + (MainQuery ? MainQuery->Name() : u"nil"));
}

// A field-like component: owned by the root, its parent is the query it
// sits in.
class TLyField : public TComponent {
  DECLARE_CLASS(TLyField, TComponent)
 public:
  explicit TLyField(TComponent* AOwner) : TComponent(AOwner) {}
  // Reporting a parent makes the reader call SetParentComponent with the enclosing object. A field
  // written inside a query's object block therefore gets the query as its parent, while its owner
  // stays the root.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Query; }
  void SetParentComponent(TComponent* Value) override {
    // DynCast yields null for a parent that is not a query, and then the field joins no list.
    Query = DynCast<TLyQuery>(Value);
    if (Query) Query->Fields.push_back(this);
  }
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back(u"Loaded " + Name());
  }
  String FieldName;
  TLyQuery* Query = nullptr;
};

// Published methods the layouts' events name; no layout of its own.
class TLyBase : public TDataModule {
  DECLARE_CLASS(TLyBase, TDataModule)
 public:
  explicit TLyBase(TComponent* AOwner) : TDataModule(AOwner) {}
  void Loaded() override {
    TDataModule::Loaded();
    Log().push_back(u"Loaded module " + Name());
  }
  // The layout's OnCreate handler names ModuleCreate, and its log entry comes after every Loaded
  // call. WrongSignature takes an extra Integer, so it cannot bind to a notify event; the fault
  // test relies on that.
  void ModuleCreate(TObject*) { Log().push_back(u"create"); }
  void Query1AfterOpen(TObject*) { ++opened; }
  void WrongSignature(TObject*, Integer) {}
  int opened = 0;
};

// This root has the registered customer layout. Its three members are published as fields, so the
// reader sets each one to the child of the same name.
class TLyModule : public TLyBase {
  DECLARE_CLASS(TLyModule, TLyBase)
 public:
  explicit TLyModule(TComponent* AOwner) : TLyBase(AOwner) {}
  TLyConnection* Connection1 = nullptr;
  TLyQuery* Query1 = nullptr;
  TLyField* Field1 = nullptr;
};

// TLyDerived adds nothing to TLyModule, but its own layout is read over its ancestor's, so it gets
// the ancestor's children plus its own changes.
class TLyDerived : public TLyModule {
  DECLARE_CLASS(TLyDerived, TLyModule)
 public:
  explicit TLyDerived(TComponent* AOwner) : TLyModule(AOwner) {}
};

// A root without a registered layout, for layouts given as text.
class TLyScratch : public TLyBase {
  DECLARE_CLASS(TLyScratch, TLyBase)
 public:
  explicit TLyScratch(TComponent* AOwner) : TLyBase(AOwner) {}
  // Q is published as a field, so a read that creates a query named Q sets it. The fault test
  // checks that Q is null again after each failed read.
  TLyQuery* Q = nullptr;
};

// Its layout is registered by the test that reads it, text after text.
class TLyRelayout : public TDataModule {
  DECLARE_CLASS(TLyRelayout, TDataModule)
 public:
  explicit TLyRelayout(TComponent* AOwner) : TDataModule(AOwner) {}
};

// Its layout refers by name to a connection in another root. That reference stays pending until
// the other root is created.
class TLyOrders : public TDataModule {
  DECLARE_CLASS(TLyOrders, TDataModule)
 public:
  explicit TLyOrders(TComponent* AOwner) : TDataModule(AOwner) {}
  TLyQuery* Orders = nullptr;
};

// This class has no data-folder layout in these tests; its layout becomes available through the
// generated registration function.
class TLyEmbedded : public TDataModule {
  DECLARE_CLASS(TLyEmbedded, TDataModule)
 public:
  explicit TLyEmbedded(TComponent* AOwner) : TDataModule(AOwner) {}
};

// Default(true) on LoginPrompt matches the member's initializer, and the customer layout sets it
// to false. Type(TypeInfoColor()) lets Color be read as a colour identifier; an unknown identifier
// fails the read.
void PublishConnection(TClassInfo& ci) {
  TClassBuilder<TLyConnection> b(ci);
  b.Property(u"Params", &TLyConnection::Params);
  b.Property(u"LoginPrompt", &TLyConnection::LoginPrompt).Default(true);
  b.Property(u"Color", &TLyConnection::Color).Type(TypeInfoColor());
  b.Property(u"MainQuery", &TLyConnection::MainQuery);
}
void PublishColumn(TClassInfo& ci) {
  TClassBuilder<TLyColumn> b(ci);
  b.Property(u"FieldName", &TLyColumn::FieldName);
  b.Property(u"Title", &TLyColumn::Title);
  b.Property(u"Width", &TLyColumn::Width).Default(64);
}
// Connection is published with SetConnection as its setter, so a read assigns it through the
// setter and the free notification is set up. AfterOpen is an event, bound by name to a published
// method of the root.
void PublishQuery(TClassInfo& ci) {
  TClassBuilder<TLyQuery> b(ci);
  b.Property(u"Connection", &TLyQuery::Connection, &TLyQuery::SetConnection);
  b.Property(u"SQL", &TLyQuery::SQL);
  b.Property(u"Columns", &TLyQuery::Columns);
  b.Property(u"Options", &TLyQuery::Options);
  b.Property(u"MaxRows", &TLyQuery::MaxRows);
  b.Property(u"Small", &TLyQuery::Small);
  b.Property(u"Ratio", &TLyQuery::Ratio);
  b.Property(u"Caption", &TLyQuery::Caption);
  b.Event(u"AfterOpen", &TLyQuery::AfterOpen);
}
void PublishField(TClassInfo& ci) {
  TClassBuilder<TLyField> b(ci);
  b.Property(u"FieldName", &TLyField::FieldName);
}
// The methods are published on the shared base root, so the layout of every descendant can bind
// events to them by name.
void PublishBase(TClassInfo& ci) {
  TClassBuilder<TLyBase> b(ci);
  b.Method(u"ModuleCreate", &TLyBase::ModuleCreate);
  b.Method(u"Query1AfterOpen", &TLyBase::Query1AfterOpen);
  b.Method(u"WrongSignature", &TLyBase::WrongSignature);
}
// Each b.Field entry lets the reader find the root member to set for a child of that name.
void PublishModule(TClassInfo& ci) {
  TClassBuilder<TLyModule> b(ci);
  b.Field(u"Connection1", &TLyModule::Connection1);
  b.Field(u"Query1", &TLyModule::Query1);
  b.Field(u"Field1", &TLyModule::Field1);
}
void PublishScratch(TClassInfo& ci) {
  TClassBuilder<TLyScratch> b(ci);
  b.Field(u"Q", &TLyScratch::Q);
}
void PublishOrders(TClassInfo& ci) {
  TClassBuilder<TLyOrders> b(ci);
  b.Field(u"Orders", &TLyOrders::Orders);
}

// Each class is tied to its publishing function, and TLyColumn uses the collection-item form.
// TLyDerived, TLyEmbedded and TLyRelayout publish nothing of their own.
IMPLEMENT_CLASS_WITH(TLyConnection, TComponent, PublishConnection)
IMPLEMENT_COLLECTION_ITEM(TLyColumn, TCollectionItem, PublishColumn)
IMPLEMENT_CLASS_WITH(TLyQuery, TComponent, PublishQuery)
IMPLEMENT_CLASS_WITH(TLyField, TComponent, PublishField)
IMPLEMENT_CLASS_WITH(TLyBase, TDataModule, PublishBase)
IMPLEMENT_CLASS_WITH(TLyModule, TLyBase, PublishModule)
IMPLEMENT_CLASS(TLyDerived, TLyModule)
IMPLEMENT_CLASS_WITH(TLyScratch, TLyBase, PublishScratch)
IMPLEMENT_CLASS_WITH(TLyOrders, TDataModule, PublishOrders)
IMPLEMENT_CLASS(TLyEmbedded, TDataModule)
IMPLEMENT_CLASS(TLyRelayout, TDataModule)

String DataFolder() {
  // The environment variable, when set, takes precedence. Otherwise the folder is the data
  // subfolder beside this source file, found by cutting __FILE__ at its last slash.
  if (const char* d = std::getenv("FERROWICK_TEST_DATA")) return Utf8ToString(d);
  std::string f = __FILE__;
  return Utf8ToString(f.substr(0, f.find_last_of('/')) + "/data");
}

class LayoutTest : public ::testing::Test {
 protected:
  // This runs once for the suite. The child classes must be registered so the reader can find them
  // by class name, and the folder's layouts are registered before any test creates a root. The
  // root classes themselves are not in this list.
  static void SetUpTestSuite() {
    RegisterClasses({TLyConnection::StaticClass(), TLyQuery::StaticClass(), TLyField::StaticClass(),
                     TLyColumn::StaticClass()});
    RegisterLayoutFolder(DataFolder());
  }
  void SetUp() override { Log().clear(); }
};

// ReadErrorOf runs f and returns the message of any EReadError. Another std::exception is returned
// with a prefix, and a normal return gives a fixed text, so a substring check fails visibly in
// every case.
template <class F>
String ReadErrorOf(F f) {
  try {
    f();
  } catch (EReadError& e) {
    return e.Message;
  } catch (std::exception& e) {
    return u"unexpected exception: " + Utf8ToString(e.what());
  }
  return u"no exception";
}

// ---- A whole data module --------------------------------------------------------------

TEST_F(LayoutTest, DataModuleIsBuiltFromItsLayout) {
  // Create reads the class's registered layout, so the name, tag and children are already set when
  // it returns.
  auto* m = Create<TLyModule>(nullptr);
  EXPECT_EQ(m->Name(), u"LyCustomerModule");
  EXPECT_EQ(m->Tag(), 7);
  // The four children are one connection, one query and two fields, Field1 and Field2, both
  // parented to the query.
  ASSERT_EQ(m->ComponentCount(), 4);

  // Children: owned by the root, named, wired to its fields.
  auto* conn = m->Connection1;
  auto* q = m->Query1;
  ASSERT_TRUE(conn && q && m->Field1);
  EXPECT_EQ(conn, m->FindComponent(u"Connection1"));
  EXPECT_EQ(q->Owner(), m);
  EXPECT_EQ(m->Field1->Owner(), m);
  EXPECT_EQ(m->Field1->Query, q);
  // Both fields reached the query through SetParentComponent, even though only Field1 is published
  // on the module.
  EXPECT_EQ(q->Fields.size(), 2u);

  // Values of every kind.
  EXPECT_EQ(conn->Params->Text(), u"drivername=FIREBIRD\r\nuser_name=sysdba\r\n");
  EXPECT_FALSE(conn->LoginPrompt);
  EXPECT_EQ(conn->Color, static_cast<Integer>(0xFF00000F));
  EXPECT_EQ(conn->MainQuery, q);
  EXPECT_EQ(q->Connection, conn);
  EXPECT_EQ(q->SQL->Text(), u"select *\r\nfrom CUSTOMER\r\n");
  ASSERT_EQ(q->Columns->Count(), 2);
  auto* c0 = static_cast<TLyColumn*>(q->Columns->Items(0));
  auto* c1 = static_cast<TLyColumn*>(q->Columns->Items(1));
  EXPECT_EQ(c0->FieldName, u"CUST_NO");
  EXPECT_EQ(c0->Width, 80);
  EXPECT_EQ(c1->Title, u"\u516C\u53F8\u540D\u7A31");
  // This item has no Width in the layout, so the default of 64 remains.
  EXPECT_EQ(c1->Width, 64);
  EXPECT_EQ(q->Options, (TLyOptions{TLyOption::qoReadOnly, TLyOption::qoUnique}));
  // The negative value checks that a signed integer is read correctly.
  EXPECT_EQ(q->MaxRows, -1);
  EXPECT_EQ(q->Ratio, 1.25);
  EXPECT_EQ(q->Data, (std::vector<Byte>{0x0A, 0x0B, 0x0C, 0xFF}));
  EXPECT_EQ(q->Caption, u"it's line one\r\nline two \u5BA2//");
  ASSERT_TRUE(q->AfterOpen.Assigned());
  // Calling the event invokes the root's Query1AfterOpen, which the layout bound by name and which
  // counts calls in opened.
  q->AfterOpen(q);
  EXPECT_EQ(m->opened, 1);

  // Loaded runs once everything is set, root first, then in creation
  // order; OnCreate follows.
  EXPECT_EQ(Log(), (std::vector<String>{u"Loaded module LyCustomerModule", u"Loaded Connection1 main=Query1",
                                        u"Loaded Query1 conn=Connection1", u"Loaded Field1", u"Loaded Field2",
                                        u"create"}));
  // csLoading is cleared on every child and on the root once the read is over.
  for (Integer i = 0; i < m->ComponentCount(); ++i)
    EXPECT_FALSE(m->Components(i)->ComponentState().Contains(TComponentStateItem::csLoading));
  EXPECT_FALSE(m->ComponentState().Contains(TComponentStateItem::csLoading));
  m->Free();
}

// The derived layout is read over the ancestor's. Caption survives from the ancestor, MaxRows
// becomes 5, and one extra field makes five components and three query fields. Counting the
// query's Loaded entry checks that Loaded runs once even though two layouts were read.
TEST_F(LayoutTest, DescendantLayoutIsReadOverTheAncestors) {
  auto* m = Create<TLyDerived>(nullptr);
  EXPECT_EQ(m->Name(), u"LyDerivedModule");
  EXPECT_EQ(m->Tag(), 8);
  ASSERT_NE(m->Query1, nullptr);
  EXPECT_EQ(m->Query1->MaxRows, 5);
  EXPECT_EQ(m->Query1->Caption.substr(0, 4), u"it's");  // from the ancestor's layout
  ASSERT_EQ(m->Query1->Fields.size(), 3u);
  EXPECT_EQ(m->ComponentCount(), 5);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), u"Loaded Query1 conn=Connection1"), 1);
  m->Free();
}

// The second root read from the same layout gets the suffix _1, and the global lookup still finds
// the first.
TEST_F(LayoutTest, SecondInstanceGetsAFreeName) {
  auto* a = Create<TLyModule>(nullptr);
  auto* b = Create<TLyModule>(nullptr);
  EXPECT_EQ(a->Name(), u"LyCustomerModule");
  EXPECT_EQ(b->Name(), u"LyCustomerModule_1");
  EXPECT_EQ(FindGlobalComponent(u"LyCustomerModule"), a);
  b->Free();
  a->Free();
}

// The test requires that no customer module is alive, so the orders layout's reference cannot be
// resolved and is counted as pending. Creating the module resolves it and restores the count.
// Freeing the module then clears the reference through the query's free notification.
TEST_F(LayoutTest, ReferenceToALaterRootIsSetWhenItHasLoaded) {
  ASSERT_EQ(FindGlobalComponent(u"LyCustomerModule"), nullptr);
  const Integer before = PendingLayoutReferences();
  auto* orders = Create<TLyOrders>(nullptr);
  ASSERT_NE(orders->Orders, nullptr);
  EXPECT_EQ(orders->Orders->Connection, nullptr);
  EXPECT_EQ(PendingLayoutReferences(), before + 1);

  auto* m = Create<TLyModule>(nullptr);
  EXPECT_EQ(orders->Orders->Connection, m->Connection1);
  EXPECT_EQ(PendingLayoutReferences(), before);

  m->Free();
  EXPECT_EQ(orders->Orders->Connection, nullptr);
  orders->Free();
}

// Freeing the orders root drops its pending reference, so the module created afterwards has
// nothing to resolve into the freed query.
TEST_F(LayoutTest, PendingReferencesOfAFreedRootAreDropped) {
  const Integer before = PendingLayoutReferences();
  auto* orders = Create<TLyOrders>(nullptr);
  EXPECT_EQ(PendingLayoutReferences(), before + 1);
  orders->Free();
  EXPECT_EQ(PendingLayoutReferences(), before);
  auto* m = Create<TLyModule>(nullptr);  // must not touch the freed query
  m->Free();
}

// With the module created first, the orders root resolves its connection reference during its own
// read.
TEST_F(LayoutTest, ExistingRootReferenceIsSetAtOnce) {
  auto* m = Create<TLyModule>(nullptr);
  auto* orders = Create<TLyOrders>(nullptr);
  EXPECT_EQ(orders->Orders->Connection, m->Connection1);
  orders->Free();
  m->Free();
}

TEST_F(LayoutTest, EmbeddedLayoutsRegisterThroughTheGeneratedFunction) {
  // This must run before Create, because the embedded class's layout is registered through this
  // generated function.
  RegisterLayouts_test_platform_core();
  auto* e = Create<TLyEmbedded>(nullptr);
  EXPECT_EQ(e->Name(), u"LyEmbedded");
  EXPECT_EQ(e->Tag(), 42);
  e->Free();
}

// ---- Faults ---------------------------------------------------------------------------------

TEST_F(LayoutTest, FaultsNameTheSourceLineAndProperty) {
  // Each case gives a layout body, the line the message must start with, and a text the message
  // must contain.
  struct Case {
    const char* what;
    const char* body;  // between "object S: TLyScratch" (line 1) and the final "end"
    int line;
    const char* part;
  };
  const Case cases[] = {
      {"missing '='", "  Tag 5\n", 2, "Syntax error: '=' expected"},
      {"unterminated string", "  object Q: TLyQuery\n    Caption = 'abc\n  end\n", 3, "unterminated string"},
      {"missing end", "  object Q: TLyQuery\n    Tag = 1\n", 5, "'end' expected"},
      {"bad number", "  Tag = 12ab\n", 2, "invalid number"},
      {"odd binary", "  object Q: TLyQuery\n    Data = {ABC}\n  end\n", 3, "odd number"},
      {"unknown class", "  object Q: TLyNoSuch\n  end\n", 2, "Class TLyNoSuch not found"},
      {"not a component", "  object Q: TLyColumn\n  end\n", 2, "not a component class"},
      {"unknown property", "  object Q: TLyQuery\n    Nope = 1\n  end\n", 3, "Error reading Q.Nope: Property Nope does not exist"},
      {"unknown nested property", "  object Q: TLyQuery\n    SQL.Nope = 1\n  end\n", 3, "Q.SQL.Nope"},
      {"bad value", "  object Q: TLyQuery\n    MaxRows = 'many'\n  end\n", 3, "Q.MaxRows: Invalid property value"},
      {"float for an integer", "  object Q: TLyQuery\n    MaxRows = 1.5\n  end\n", 3, "Q.MaxRows: Invalid property value"},
      {"out of range", "  object Q: TLyQuery\n    Small = 40000\n  end\n", 3, "Q.Small: Value must be between"},
      {"unknown set member", "  object Q: TLyQuery\n    Options = [qoNope]\n  end\n", 3, "Q.Options: Invalid property value"},
      {"unknown colour", "  object C: TLyConnection\n    Color = clNope\n  end\n", 3, "C.Color: Invalid property value"},
      {"item property", "  object Q: TLyQuery\n    Columns = <\n      item\n        Nope = 1\n      end>\n  end\n", 5,
       "Q.Columns[0].Nope"},
      {"list for a string", "  object Q: TLyQuery\n    Caption = ('a')\n  end\n", 3, "Q.Caption: Invalid property value"},
      {"string for a list", "  object Q: TLyQuery\n    SQL.Strings = 'a'\n  end\n", 3, "Q.SQL.Strings: Invalid property value"},
      {"bad event signature", "  object Q: TLyQuery\n    AfterOpen = WrongSignature\n  end\n", 3,
       "Q.AfterOpen: Method WrongSignature does not match the event type"},
      {"missing method", "  object Q: TLyQuery\n    AfterOpen = Nowhere\n  end\n", 3, "Method Nowhere not found"},
      {"reference of another class", "  object Q: TLyQuery\n    Connection = Q\n  end\n", 3,
       "Q.Connection: Q is not a TLyConnection"},
      {"duplicate name", "  object Q: TLyQuery\n  end\n  object Q: TLyQuery\n  end\n", 4, "already exists"},
      {"field of another class", "  object Q: TLyConnection\n  end\n", 2, "Q"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh root, so every case starts with an empty root.
    auto* root = Create<TLyScratch>(nullptr);
    const std::string text = std::string("object S: TLyScratch\n") + c.body + "end\n";
    String msg = ReadErrorOf([&] { ReadLayout(root, text, u"inline.layout"); });
    const String where = u"inline.layout(" + IntToStr(c.line) + u")";
    // The message must begin with the source name and the line in parentheses, for example
    // inline.layout(3) for a fault on the third line.
    EXPECT_EQ(msg.find(where), 0u) << c.what << ": " << StringToUtf8(msg);
    EXPECT_NE(msg.find(Utf8ToString(c.part)), String::npos) << c.what << ": " << StringToUtf8(msg);
    // What the read made is gone again.
    EXPECT_EQ(root->ComponentCount(), 0) << c.what;
    EXPECT_EQ(root->Q, nullptr) << c.what;
    EXPECT_FALSE(root->ComponentState().Contains(TComponentStateItem::csLoading)) << c.what;
    root->Free();
  }
}

// A class's layout is parsed once for all its instances, yet a layout
// registered again with other text is what the next instance reads, and a
// text that failed to parse leaves nothing behind.
TEST_F(LayoutTest, AClassLayoutRegisteredAgainIsReadAnew) {
  // Every step registers its text under the same source name and then creates an instance.
  // Repeating a text must give the same tag, and a new text must replace the parsed one.
  static const char one[] = "object R: TLyRelayout\n  Tag = 1\nend\n";
  static const char two[] = "object R: TLyRelayout\n  Tag = 2\nend\n";
  static const char broken[] = "object R: TLyRelayout\n  Tag 3\nend\n";
  const struct {
    const char* text;
    Integer tag;  // -1: the read fails
  } steps[] = {{one, 1}, {one, 1}, {two, 2}, {two, 2}, {broken, -1}, {one, 1}};
  for (const auto& step : steps) {
    RegisterLayoutData(step.text, std::strlen(step.text), u"relayout.layout");
    if (step.tag < 0) {
      EXPECT_NE(ReadErrorOf([] { Create<TLyRelayout>(nullptr); }).find(u"relayout.layout(2)"), String::npos);
      continue;
    }
    auto* r = Create<TLyRelayout>(nullptr);
    EXPECT_EQ(r->Tag(), step.tag) << step.text;
    r->Free();
  }
}

// The top object is a TLyOrders, which is not the root's class, so the read is refused with a
// message naming the root's class.
TEST_F(LayoutTest, LayoutOfAnotherClassIsRefused) {
  auto* root = Create<TLyScratch>(nullptr);
  String msg = ReadErrorOf([&] { ReadLayout(root, "object X: TLyOrders\nend\n", u"x.layout"); });
  EXPECT_NE(msg.find(u"cannot be read into a TLyScratch"), String::npos) << StringToUtf8(msg);
  root->Free();
}

// This single layout exercises the lexer. It covers leading and trailing comments, hex integers, a
// hex value wider than the field that wraps to -1, a negative exponent, character codes joined to
// strings with +, an empty set, and a string list whose items may be empty or joined.
TEST_F(LayoutTest, NumbersStringsAndComments) {
  auto* root = Create<TLyScratch>(nullptr);
  ReadLayout(root,
             "\xEF\xBB\xBF// leading comment\n"
             "object S: TLyScratch // trailing comment\n"
             "  Tag = $7F\n"
             "  object Q: TLyQuery\n"
             "    MaxRows = $FFFFFFFF\n"
             "    Small = -32768\n"
             "    Ratio = -2.5E-3\n"
             "    Caption = #$1F600 + '' + #65#66\n"
             "    Options = []\n"
             "    SQL.Strings = (\n"
             "      'a'\n"
             "      '' // an empty line\n"
             "      'b' + 'c')\n"
             "  end\n"
             "end\n",
             u"numbers.layout");
  EXPECT_EQ(root->Tag(), 0x7F);
  ASSERT_NE(root->Q, nullptr);
  EXPECT_EQ(root->Q->MaxRows, -1);
  EXPECT_EQ(root->Q->Small, -32768);
  EXPECT_EQ(root->Q->Ratio, -2.5E-3);
  // #$1F600 is a code point above the 16-bit range, so it takes two code units. #65#66 append AB,
  // and the empty string adds nothing.
  EXPECT_EQ(root->Q->Caption, u"\U0001F600AB");
  // Each of the three items is followed by CRLF. The empty item gives an empty line, and 'b' + 'c'
  // gives bc.
  EXPECT_EQ(root->Q->SQL->Text(), u"a\r\n\r\nbc\r\n");
  root->Free();
}

}  // namespace
