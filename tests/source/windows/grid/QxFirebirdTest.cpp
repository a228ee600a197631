// The grid over a real Firebird table read in packets: an SQL data set, a
// provider and a client data set fetching 1000 records at a time. Selecting
// everything fetches the remaining packets, and every stored bookmark leads
// back to its own record, in bookmark order.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxFirebird : public QxGridFixture {};

TEST_F(QxFirebird, SelectAllAcrossPacketsReadsBackEveryRecordInBookmarkOrder) {
  constexpr Integer kRows = 3500;
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table CUSTOMER (CORP_ID varchar(10) not null primary key, CORP_NAME varchar(40), "
      u"CITY varchar(20));"
      u"set term ^ ;"
      u"execute block as declare i integer = 1; begin "
      u"  while (i <= 3500) do begin "
      u"    insert into CUSTOMER values ('C' || lpad(:i, 5, '0'), '客戶' || :i, "
      u"      case mod(:i, 3) when 0 then '臺北' when 1 then '臺中' else '高雄' end); "
      u"    i = i + 1; "
      u"  end "
      u"end^"
      u"set term ; ^");
  providerSet(db.Database(), u"select CORP_ID, CORP_NAME, CITY from CUSTOMER order by CORP_ID", 1000);
  ASSERT_LT(cds->RecordCount(), kRows) << "only the first packet is read at the start";

  TqxDBGrid* g = makeGrid();
  g->SetOptions(g->Options() + TqxDBGridOptions{TqxDBGridOption::dgMultiSelect, TqxDBGridOption::dgRowSelect});
  show(form);
  cds->MoveBy(5);
  const String current = code();
  g->SelectAll();
  ASSERT_EQ(g->SelectedList()->Count(), kRows);
  EXPECT_EQ(code(), current) << "SelectAll puts the cursor back";

  // Every bookmark leads to its own record; bookmark order is key order here.
  Integer wrong = 0;
  for (Integer i = 0; i < g->SelectedList()->Count(); ++i) {
    cds->GotoBookmark(g->SelectedList()->Items(i));
    const String n = IntToStr(i + 1);
    const String expected = u"C" + String(5 - n.size(), u'0') + n;
    if (code() != expected || cds->FieldByName(u"CORP_NAME")->AsString() != u"客戶" + n) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  Integer at = -1;
  EXPECT_TRUE(g->SelectedList()->Find(g->SelectedList()->Items(kRows - 1), at));
  EXPECT_EQ(at, kRows - 1);
  g->UnselectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 0);
}

}  // namespace
