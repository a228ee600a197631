// The test support's writer of JET 4 database files, checked by mdbtools'
// own programs: mdb-tables lists the tables, mdb-export gives back every
// kind of value as written (long values kept in their row, on one page and
// in a chain of pages; a table whose pages need page maps of their own);
// and the kept sample is what the writer writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/JetDatabase.h"

namespace {

using namespace testsupport;

// A command's standard output (the command's paths are quoted by the caller).
std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

class JetDatabaseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v mdb-export >/dev/null 2>&1") == 0) return;
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "mdb-export is missing; tools/install-deps.sh installs mdbtools";
    GTEST_SKIP() << "mdb-export is missing (tools/install-deps.sh installs mdbtools)";
  }
  std::string Write(const std::vector<TJetTable>& tables) {
    const std::string path = dir.File("db.mdb");
    WriteJetDatabase(Utf8ToString(path), tables);
    return path;
  }
  // The table as mdb-export gives it: ISO dates, binaries in hexadecimal,
  // NULL for a null, records on lines of their own.
  static std::string Export(const std::string& path, const std::string& table) {
    return Output("mdb-export -T '%Y-%m-%d %H:%M:%S' -b hex -0 NULL " + Quote(path) + " " + Quote(table));
  }
  TempFolder dir{"ferrowick-jet"};
};

// Where two texts first differ, with a little of each around it (the
// texts themselves run to many kilobytes).
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  const std::size_t from = i < 40 ? 0 : i - 40;
  return "at byte " + std::to_string(i) + ": \"" + a.substr(from, 80) + "\" against \"" + b.substr(from, 80) + "\"";
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) s += std::string{digits[c >> 4], digits[c & 15]};
  return s;
}

TEST_F(JetDatabaseFiles, MdbtoolsListsTheTablesAndExportsEveryValueAsWritten) {
  const std::string path = Write(SampleDatabase());
  EXPECT_EQ(Output("mdb-tables -1 " + Quote(path)), "Customers\nOrder Lines\n");
  EXPECT_EQ(Output("mdb-tables -1 -S " + Quote(path)), "MSysObjects\nCustomers\nOrder Lines\n");
  const std::string notes3 = StringToUtf8(String(1500, u'記')), notes4 = StringToUtf8(String(3000, u'長') + u"。");
  const std::string expected =
      "Id,Name,City,Balance,Rate,Ratio,Joined,Active,Visits,Level,Notes,Photo,Code\n"
      "1,\"陳大文\",\"台北市\",1234.5000,0.125,1.5,\"2023-03-15 12:30:00\",1,12,3,\"常客，週五來\",\"" +
      Hex(std::string(10, '\x7f')) +
      "\",\"0102\"\n"
      "2,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,NULL,NULL,NULL,NULL\n"
      "3,\"Zoë O'Brien \"\"Q\"\"\",\"台南, 安平\",-0.0001,-1e-300,-0.25,\"1899-12-31 18:00:00\",0,-32768,255,\"" +
      notes3 + "\",\"" + Hex(std::string(9000, 'p')) +
      "\",\"1020304050607080\"\n"
      "4,\"林\",\"高雄\",0.0000,1000000000000000,0,\"2099-12-31 12:00:00\",1,32767,0,\"" +
      notes4 + "\",\"" + Hex(std::string(2000, 'q')) + "\",\"78\"\n";
  EXPECT_EQ(FirstDifference(Export(path, "Customers"), expected), "");
  EXPECT_EQ(Export(path, "Order Lines"), "Customer,Item\n1,\"茶葉\"\n3,\"Tea\"\n");
}

TEST_F(JetDatabaseFiles, ATableOnMorePagesThanAnInlinePageMapHoldsReadsWhole) {
  // About 1,500 data pages: the table's page map is a list of map pages.
  TJetTable t{u"Big", {{u"N", TJetType::Long}, {u"T", TJetType::Text, 40}}, {}};
  for (int i = 0; i < 60000; ++i) t.Rows.push_back({TJetValue::Int(i), TJetValue::Text(u"行 " + IntToStr(i))});
  const std::string out = Export(Write({t}), "Big");
  std::size_t lines = 0, at = 0;
  for (; (at = out.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 60001u);
  EXPECT_NE(out.find("\n0,\"行 0\"\n"), std::string::npos);
  EXPECT_NE(out.find("\n59999,\"行 59999\"\n"), std::string::npos);
}

TEST_F(JetDatabaseFiles, TheKeptSampleIsWhatTheWriterWrites) {
  std::ifstream in(FERROWICK_AUTOMATION_DATA "/ado/sample.mdb", std::ios::binary);
  const std::string kept{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(kept == JetDatabase(SampleDatabase())) << "tests/platform/automation/data/ado/sample.mdb is stale";
}

TEST(JetDatabaseWriter, RefusesWhatItCannotWrite) {
  using V = TJetValue;
  // 16 texts of 255 characters: a row over a page.
  TJetTable wide{u"T", {}, {{}}};
  for (int i = 0; i < 16; ++i) {
    wide.Columns.push_back({u"C" + IntToStr(i), TJetType::Text, 255});
    wide.Rows[0].push_back(V::Text(String(255, u'a')));
  }
  const struct {
    const char* Label;
    TJetTable Table;
  } cases[] = {
      {"a text over its column", {u"T", {{u"A", TJetType::Text, 2}}, {{V::Text(u"abc")}}}},
      {"a value of the wrong kind", {u"T", {{u"A", TJetType::Long}}, {{V::Text(u"1")}}}},
      {"a row that fits no page", wide},
      {"a row of the wrong width", {u"T", {{u"A", TJetType::Long}}, {{V::Int(1), V::Int(2)}}}},
      {"no column", {u"T", {}, {}}},
  };
  for (const auto& c : cases) EXPECT_THROW(JetDatabase({c.Table}), std::invalid_argument) << c.Label;
}

}  // namespace
