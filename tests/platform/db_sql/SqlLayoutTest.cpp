// The components made from a data module's layout, as the tool's data module
// and windows declare them, and used against a real database.
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"

namespace {

// Data module whose AfterConnect handler counts connections, so the test can see how often the
// layout's connection connected.
class TSqlLayoutModule : public TDataModule {
  DECLARE_CLASS(TSqlLayoutModule, TDataModule)
 public:
  explicit TSqlLayoutModule(TComponent* AOwner) : TDataModule(AOwner) {}
  Integer connects = 0;
  void SQLConnection1AfterConnect(TObject*) { ++connects; }
};

// Publishes the handler by name so the layout's "AfterConnect = SQLConnection1AfterConnect" line
// can be resolved while reading.
void PublishModule(TClassInfo& ci) {
  TClassBuilder<TSqlLayoutModule> b(ci);
  b.Method(u"SQLConnection1AfterConnect", &TSqlLayoutModule::SQLConnection1AfterConnect);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TSqlLayoutModule, TDataModule, PublishModule)

namespace {

// Layout text as a data module stores it: a connection with two parameter lines, a query with one
// declared input parameter, and a data set. It names no database, so reading it leaves the
// connection unconnected.
constexpr const char* kLayout = R"(object SqlLayoutModule: TSqlLayoutModule
  object SQLConnection1: TSQLConnection
    DriverName = 'Firebird'
    GetDriverFunc = 'getSQLDriverINTERBASE'
    LibraryName = 'dbxfb.dll'
    LoginPrompt = False
    Params.Strings = (
      'DriverPackageLoader=TDBXDynalinkDriverLoader,DbxCommonDriver140.bpl'
      'VendorLib=fbclient.DLL')
    VendorLib = 'fbclient.dll'
    AfterConnect = SQLConnection1AfterConnect
  end
  object SQLQuery1: TSQLQuery
    MaxBlobSize = -1
    Params = <
      item
        DataType = ftWideString
        Name = 'ID'
        ParamType = ptInput
      end>
    SQL.Strings = (
      'SELECT PARAM_VALUE FROM PARAM_DEFINE'
      ' where PARAM_ID = :ID')
    SQLConnection = SQLConnection1
  end
  object SQLData: TSQLDataSet
    SchemaName = 'sysdba'
    CommandText = 'select * from PARAM_DEFINE'
    MaxBlobSize = -1
    Params = <>
    SQLConnection = SQLConnection1
  end
end
)";

TEST(SqlLayout, DataModuleComponentsWorkAsDeclared) {
  // The SQL classes and the module class are registered before ReadLayout creates components from
  // the class names in the text.
  RegisterSqlClasses();
  RegisterClass(TSqlLayoutModule::StaticClass());
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table PARAM_DEFINE (PARAM_ID varchar(30) not null primary key, PARAM_VALUE varchar(100));"
      u"insert into PARAM_DEFINE values ('corp_title', '鴻運');");
  auto* mod = new TSqlLayoutModule(nullptr);
  ReadLayout(mod, kLayout, u"SqlLayoutModule.layout");
  auto* conn = static_cast<TSQLConnection*>(mod->FindComponent(u"SQLConnection1"));
  auto* q = static_cast<TSQLQuery*>(mod->FindComponent(u"SQLQuery1"));
  auto* ds = static_cast<TSQLDataSet*>(mod->FindComponent(u"SQLData"));
  ASSERT_TRUE(conn && q && ds);
  EXPECT_FALSE(conn->LoginPrompt());
  // The two Params.Strings lines of the layout give two parameters.
  EXPECT_EQ(conn->Params()->Count(), 2);
  EXPECT_EQ(q->SQLConnection(), conn);
  EXPECT_EQ(q->MaxBlobSize(), -1);
  ASSERT_EQ(q->ParamCount(), 1);
  EXPECT_EQ(q->Params()->Items(0)->ParamType(), TParamType::ptInput);
  EXPECT_EQ(ds->CommandText(), u"select * from PARAM_DEFINE");
  EXPECT_FALSE(conn->Connected());

  // What the module's start-up adds: the database and login lines.
  conn->Params()->SetValues(u"Database", db.Database());
  // The database and login settings go in before the first Open, which is what connects.
  for (const auto& [name, value] : fbtest::LoginParams()) conn->Params()->SetValues(name, value);
  q->ParamByName(u"ID")->SetAsString(u"corp_title");
  q->Open();
  // Opening the query connected once and fired the handler once.
  EXPECT_EQ(mod->connects, 1);
  EXPECT_EQ(q->Fields()->Fields(0)->AsString(), u"鴻運");
  ds->Open();
  // varchar(100) reports the byte size 300; the data set uses the already open connection, so the
  // handler count stays at one.
  EXPECT_EQ(ds->FieldByName(u"PARAM_VALUE")->Size(), 300);
  EXPECT_EQ(mod->connects, 1);
  mod->Free();
}

}  // namespace
