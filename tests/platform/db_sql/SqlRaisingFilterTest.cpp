// A record filter that raises on an SQL data set (read forward only): the
// error reaches the caller and the set stays open and readable, with the
// view it had.
#include <gtest/gtest.h>

#include <functional>

#include "SqlFixture.h"
#include "tests/support/RaisingFilter.h"

using filtertest::ExpectUsable;
using filtertest::TRaisingFilter;
using filtertest::TWalk;
using filtertest::TWindowLink;

namespace {

template <class Mode>
class SqlRaisingFilter : public SqlTest<Mode> {
 public:
  static void SetUpTestSuite() {
    SqlTest<Mode>::SetUpTestSuite();
    String script = u"create table RF (ID integer not null primary key, NAME varchar(20));";
    for (int i = 1; i <= 8; ++i) script += u"insert into RF values (" + IntToStr(i) + u", '名" + IntToStr(i) + u"');";
    SqlTest<Mode>::PrepareSuite(script);
  }
};
TYPED_TEST_SUITE(SqlRaisingFilter, BothModes, ModeNames);

// A query and a command-text data set over the same rows.
std::vector<std::function<TCustomSQLDataSet*(TComponent*, TSQLConnection*)>> Makers() {
  return {
      [](TComponent* owner, TSQLConnection* conn) -> TCustomSQLDataSet* {
        auto* q = new TSQLQuery(owner);
        q->SetSQLConnection(conn);
        q->SQL()->SetText(u"select ID, NAME from RF order by ID");
        return q;
      },
      [](TComponent* owner, TSQLConnection* conn) -> TCustomSQLDataSet* {
        auto* d = new TSQLDataSet(owner);
        d->SetSQLConnection(conn);
        d->SetCommandText(u"select r.ID, r.NAME from RF r order by r.ID");
        return d;
      },
  };
}

}  // namespace

TYPED_TEST(SqlRaisingFilter, TheErrorPropagatesAndTheSetStaysUsable) {
  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8}, odd{1, 3, 5, 7};
  struct Case {
    const char* name;
    bool filteredAtOpen;
    std::function<void(TDataSet*)> action;  // raises
    bool filteredAfter;
    std::vector<int> left;  // the records read after the error, from the first
  } cases[] = {
      {"setting Filtered", false, [](TDataSet* d) { d->SetFiltered(true); }, false, all},
      {"a refresh", true, [](TDataSet* d) { d->Refresh(); }, true, odd},
      {"a new filter text", true, [](TDataSet* d) { d->SetFilter(u"ID < 6"); }, true, odd},
  };
  for (const auto& make : Makers()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      TCustomSQLDataSet* ds = make(this->Owner(), this->Conn());
      SCOPED_TRACE(StringToUtf8(ds->ClassName()));
      auto* source = new TDataSource(this->Owner());
      source->SetDataSet(ds);
      TRaisingFilter filter;
      filter.OddOnly = true;
      ds->SetOnFilterRecord(filter.Event());
      ds->SetFiltered(c.filteredAtOpen);
      ds->Open();
      TWindowLink link(source, 1);  // forward only: one record at a time
      filter.Bad = {4};
      filter.Armed = true;
      EXPECT_THROW(c.action(ds), EConvertError);
      EXPECT_EQ(filter.Raised, 1);
      filter.Armed = false;
      EXPECT_EQ(ds->Filtered(), c.filteredAfter);
      EXPECT_EQ(ds->Filter(), u"");
      EXPECT_EQ(ds->FieldByName(u"ID")->AsInteger(), 1);
      ExpectUsable(ds, link, c.left, TWalk::Forward, "after the error");
      ds->Close();
      source->Free();
      ds->Free();
    }
  }
}

// Opening with a filter that raises fails whole: the set is closed and opens
// once the filter no longer raises.
TYPED_TEST(SqlRaisingFilter, OpeningWithARaisingFilterLeavesTheSetClosed) {
  for (const auto& make : Makers()) {
    TCustomSQLDataSet* ds = make(this->Owner(), this->Conn());
    SCOPED_TRACE(StringToUtf8(ds->ClassName()));
    TRaisingFilter filter;
    filter.Bad = {8};
    filter.Armed = true;
    ds->SetOnFilterRecord(filter.Event());
    ds->SetFiltered(true);
    EXPECT_THROW(ds->Open(), EConvertError);
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->State(), TDataSetState::dsInactive);
    filter.Armed = false;
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 8);
    ds->Free();
  }
}
