// The statement hooks' text: parameter values written into the statement.
#include <gtest/gtest.h>

#include "app/StatementText.h"

namespace {

// A parameter for Render: its marker name and the value it is bound to.
struct TValue {
  const char16_t* name;
  Variant value;  // an Integer is bound as an integer, a String as a string, Null as null
};

// Builds one input parameter per entry, in the order given, and returns StatementText's text of
// sql with them; the order is what the "declared first" cases vary.
String Render(const char16_t* sql, const std::vector<TValue>& values) {
  TParams params;
  for (const TValue& v : values) {
    // Created without a field type; the branch below sets the value as null, integer or string.
    TParam* p = params.CreateParam(TFieldType::ftUnknown, v.name, TParamType::ptInput);
    // A cleared parameter is what the "null" case expects to be written as NULL.
    if (v.value.IsNull()) p->Clear();
    else if (v.value.VType() == varInteger) p->SetAsInteger(v.value.AsInteger());
    else p->SetAsString(v.value.AsString());
  }
  return StatementText(sql, params);
}

TEST(StatementText, WritesEachWholeParameterNameAsItsValue) {
  // Each case holds a label printed on failure, the statement, its parameters in declaration order
  // and the expected text.
  const struct {
    const char* what;
    const char16_t* sql;
    std::vector<TValue> values;
    const char16_t* expected;
  } cases[] = {
      {"a name that starts a longer one, shorter declared first", u"WHERE ID = :ID AND IDX = :IDX",
       {{u"ID", 7}, {u"IDX", String(u"x")}}, u"WHERE ID = 7 AND IDX = 'x'"},
      {"the same, longer declared first", u"WHERE IDX = :IDX AND ID = :ID",
       {{u"IDX", String(u"x")}, {u"ID", 7}}, u"WHERE IDX = 'x' AND ID = 7"},
      {"a value holding another marker is not read again", u"VALUES (:A, :B)",
       {{u"A", String(u":B")}, {u"B", String(u"b")}}, u"VALUES (':B', 'b')"},
      {"quotes in a value are doubled", u"WHERE NAME = :NAME", {{u"NAME", String(u"O'Neil")}},
       u"WHERE NAME = 'O''Neil'"},
      {"null", u"SET V = :V", {{u"V", Null()}}, u"SET V = NULL"},
      {"letter case of the marker", u"WHERE ID = :id", {{u"ID", 3}}, u"WHERE ID = 3"},
      {"inside a quoted string nothing changes", u"WHERE T = ':ID' AND ID = :ID", {{u"ID", 1}},
       u"WHERE T = ':ID' AND ID = 1"},
      {"a name that is no parameter stays", u"WHERE ID = :IDX", {{u"ID", 1}}, u"WHERE ID = :IDX"},
  };
  // Render builds a fresh TParams for each case, so no case's parameters reach another.
  for (const auto& c : cases) EXPECT_EQ(Render(c.sql, c.values), c.expected) << c.what;
}

}  // namespace
