// Splitting of test set-up scripts (shared by every test folder that uses
// throw-away databases).
#include <gtest/gtest.h>

#include "tests/support/FbTestDatabase.h"

TEST(FbScript, SplitsOnTerminatorsOutsideQuotesAndComments) {
  // The expected list below shows that comments are dropped and semicolons inside quotes are kept.
  // SET TERM lines are consumed, not emitted. The trigger ends at ^ with its inner semicolons
  // kept, the blank statement is skipped, and the last statement is kept without a terminator.
  const std::vector<String> got = fbtest::SplitScript(
      u"create table T (A varchar(10));  -- a comment; not a statement\n"
      u"insert into T values ('x;y');\n"
      u"/* block; comment */ insert into \"T\" values ('it''s; fine');\n"
      u"SET TERM ^ ;\n"
      u"create trigger TR for T before insert as begin new.A = upper(new.A); end^\n"
      u"set   term ;^\n"
      u"commit;\n"
      u"  ;  \n"
      u"select 1 from rdb$database");
  const std::vector<String> want = {
      u"create table T (A varchar(10))",
      u"insert into T values ('x;y')",
      u"insert into \"T\" values ('it''s; fine')",
      u"create trigger TR for T before insert as begin new.A = upper(new.A); end",
      u"commit",
      u"select 1 from rdb$database",
  };
  EXPECT_EQ(got, want);
}

TEST(FbScript, TriggersFromAScriptWork) {
  fbtest::TempDatabase db(fbtest::Access::Embedded);
  db.RunScript(
      u"create table T (A varchar(10));\n"
      u"set term ^ ;\n"
      u"create trigger TR for T before insert as begin new.A = upper(new.A); end^\n"
      u"set term ; ^\n"
      u"insert into T values ('abc');\n"
      u"commit;");
  auto att = db.Attach();
  fb::Transaction tr = att->StartTransaction();
  // The trigger upper-cases on insert, so 'abc' reads back as ABC only if the SET TERM block
  // reached the server as one statement.
  EXPECT_EQ(att->Execute(tr, u"select A from T").Rows[0][0].AsText(), u"ABC");
}
