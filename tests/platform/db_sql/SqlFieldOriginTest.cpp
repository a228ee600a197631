// The fields of the SQL data sets leave Origin empty, whatever the
// statement's FROM: a table-qualified origin would not fit a statement that
// gives its table an alias.
#include <gtest/gtest.h>

#include "SqlFixture.h"

namespace {

template <class Mode>
class SqlFieldOrigin : public SqlTest<Mode> {
 public:
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    SqlTest<Mode>::PrepareSuite(
        u"create table ORIG (ID integer not null primary key, NAME varchar(20));"
        u"insert into ORIG values (1, '甲');");
  }
};
TYPED_TEST_SUITE(SqlFieldOrigin, BothModes, ModeNames);

}  // namespace

TYPED_TEST(SqlFieldOrigin, TheSqlDataSetsLeaveOriginEmpty) {
  const char16_t* statements[] = {
      u"select ID, NAME from ORIG",
      u"select o.ID, o.NAME from ORIG o",
      u"select ORIG.ID, ORIG.NAME as LABEL from ORIG",
  };
  for (const char16_t* sql : statements) {
    SCOPED_TRACE(StringToUtf8(sql));
    TSQLQuery* q = this->Query(sql);
    auto* d = new TSQLDataSet(this->Owner());
    d->SetSQLConnection(this->Conn());
    d->SetCommandText(sql);
    for (TDataSet* ds : {static_cast<TDataSet*>(q), static_cast<TDataSet*>(d)}) {
      ds->Open();
      ASSERT_EQ(ds->FieldCount(), 2);
      for (Integer i = 0; i < ds->FieldCount(); ++i)
        EXPECT_EQ(StringToUtf8(ds->Fields()->Fields(i)->Origin()), "")
            << StringToUtf8(ds->Fields()->Fields(i)->FieldName());
      ds->Close();
    }
  }
}
