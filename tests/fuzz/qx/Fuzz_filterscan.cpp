// The statement scans of the filter dialog's query method: a field's Origin
// split into table and column, and the tables of a FROM clause. Any text is
// read without a fault; an Origin made of two plain names splits back into
// them, and every table found has a name.
#include "../FuzzTarget.h"
#include "platform/core/StringList.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const String origin = Utf8ToString(in.Part());
  const String statement = Utf8ToString(in.Rest());
  String table, column;
  qxdialogs::SplitOrigin(origin, table, column);
  // Control characters end a token as a separator would.
  bool plain = origin.find_first_of(u".\"") == String::npos && origin.find_first_not_of(u" \t") != String::npos;
  for (Char ch : origin)
    if (ch < u' ') plain = false;
  if (plain && (!table.empty() || column.empty())) FuzzFail("a single name is a column without a table");
  // Two plain names joined by a dot split back.
  String a, b;
  for (Char ch : origin)
    if ((ch >= u'A' && ch <= u'Z') || ch == u'_') (a.size() <= b.size() ? a : b) += ch;
  if (!a.empty() && !b.empty()) {
    qxdialogs::SplitOrigin(a + u"." + b, table, column);
    if (table != a || column != b) FuzzFail("TABLE.COLUMN does not split back");
  }
  auto* sql = Create<TStringList>();
  sql->SetText(statement);
  for (const qxdialogs::TFromTable& t : qxdialogs::ScanFromTables(sql))
    if (t.Alias.empty()) FuzzFail("a table without an alias");
  sql->Free();
}
