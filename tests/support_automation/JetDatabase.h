// A small writer of JET 4 database files (the desktop database format of
// 2000 to 2003, ".mdb") for tests: no program of the machine writes one,
// and mdbtools only reads. It writes what a reader needs to list the tables
// and read their rows: the header page, the system catalog (MSysObjects) on
// page 2, and per table its definition, data pages, long-value pages and
// page maps. No indexes, no properties, no relationships.
//
//   WriteJetDatabase(path, {{u"客戶", {{u"Id", TJetType::Long}, {u"Name", TJetType::Text, 50}},
//                            {{TJetValue::Int(1), TJetValue::Text(u"陳")}, {TJetValue::Int(2), {}}}}});
//
// Values: Boolean takes Bool; Byte, Integer and Long take Int; Currency
// takes Int in ten-thousandths (12.5 is 125000); Single, Double and
// DateTime take Float (a date is days since 30 December 1899, as the
// platform's TDateTime); Text and Memo take Text; Binary and Ole take
// Bytes. A default TJetValue is null (a Boolean has no null: it reads
// false). Texts are stored as uncompressed UCS-2. A memo or a long binary
// value is kept in its row up to 64 bytes, on one long-value page up to
// 4,000 bytes and in a chain of long-value pages beyond.
// The writer raises std::invalid_argument for a value of the wrong kind, a
// text over its column's size, a row that does not fit a page (about 4,000
// bytes), names over 64 characters or more than 255 columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace testsupport {

enum class TJetType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Binary, Ole };

struct TJetColumn {
  String Name;
  TJetType Type;
  int Size = 0;  // Text: characters (1..255); Binary: bytes (1..255)
};

struct TJetValue {
  enum class TKind { Null, Bool, Int, Float, Text, Bytes } Kind = TKind::Null;
  std::int64_t I = 0;
  double F = 0;
  String S;
  std::string B;
  static TJetValue Bool(bool v);
  static TJetValue Int(std::int64_t v);
  static TJetValue Float(double v);
  static TJetValue Text(String v);
  static TJetValue Bytes(std::string v);
};

struct TJetTable {
  String Name;
  std::vector<TJetColumn> Columns;
  std::vector<std::vector<TJetValue>> Rows;
};

// The file's bytes.
std::string JetDatabase(const std::vector<TJetTable>& Tables);
// The header page alone, JET 4's (4 KB pages) or JET 3's (2 KB pages, the
// format of 1997), code page 1252, unencrypted: what mdbtools opens a file
// by.
std::string JetHeaderPage(bool Jet3 = false);
void WriteJetDatabase(const String& Path, const std::vector<TJetTable>& Tables);

// The tests' sample (kept as tests/platform/automation/data/ado/sample.mdb):
// "Customers" with a column of each kind, Chinese texts, a record of nulls,
// memos and long binaries in a row, on one page and in a chain of pages;
// "Order Lines" (a name with a blank) with two records.
std::vector<TJetTable> SampleDatabase();

}  // namespace testsupport
