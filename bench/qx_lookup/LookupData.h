// The lookup benchmarks' customers: a Firebird table of 10^5 customers made
// once per run in a throw-away database (code, a Chinese name, city,
// address, postcode), read through a provider into client data sets of
// its first 10^3, 10^4 and 10^5 rows, fetched whole before any timing.
//
// A name is two characters that begin no other customer's name (one of 100
// first characters per thousand rows, one of 1000 second characters within
// them), then "商行": the first two characters of a name near the start,
// the middle or the end of a set are found there and nowhere before.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

namespace lookupdata {

constexpr int kMost = 100000;

inline Char FirstChar(int Row) { return static_cast<Char>(0x5E00 + Row / 1000); }
inline Char SecondChar(int Row) { return static_cast<Char>(0x6000 + Row % 1000); }
inline String NameOf(int Row) { return String{FirstChar(Row), SecondChar(Row)} + u"商行"; }
inline String CodeOf(int Row) {
  String digits = IntToStr(Row);
  return u"C" + String(6 - digits.size(), u'0') + digits;
}

// Where the searched name lies in a set of Rows customers.
enum Where { kStart, kMiddle, kEnd, kNowhere };
inline const char* const kWhereNames[] = {"start", "middle", "end", "nowhere"};
inline int RowAt(Where W, int Rows) { return W == kStart ? 5 : W == kMiddle ? Rows / 2 : Rows - 5; }
// The first Chars characters of the name at W ("龘" repeated: found nowhere).
inline String Searched(Where W, int Rows, int Chars = 2) {
  if (W == kNowhere) return String(static_cast<std::size_t>(Chars), u'龘');
  return NameOf(RowAt(W, Rows)).substr(0, static_cast<std::size_t>(Chars));
}

inline String TableScript() {
  String firsts, seconds;
  for (int i = 0; i < kMost; i += 1000) firsts += FirstChar(i);
  for (int i = 0; i < 1000; ++i) seconds += SecondChar(i);
  return u"CREATE TABLE LOOKUP_CUSTOMER (CUST_ID INTEGER NOT NULL PRIMARY KEY, CUST_NO VARCHAR(8) NOT NULL,\n"
         u"  NAME VARCHAR(20) CHARACTER SET UTF8, CITY VARCHAR(10) CHARACTER SET UTF8,\n"
         u"  ADDRESS VARCHAR(40) CHARACTER SET UTF8, ZIP VARCHAR(5));\n"
         u"SET TERM ^ ;\n"
         u"EXECUTE BLOCK AS\n"
         u"  DECLARE i INTEGER = 0;\n"
         u"  DECLARE a VARCHAR(100) CHARACTER SET UTF8 = '" +
         firsts +
         u"';\n"
         u"  DECLARE b VARCHAR(1000) CHARACTER SET UTF8 = '" +
         seconds +
         u"';\n"
         u"BEGIN\n"
         u"  WHILE (i < " +
         IntToStr(kMost) +
         u") DO BEGIN\n"
         u"    INSERT INTO LOOKUP_CUSTOMER (CUST_ID, CUST_NO, NAME, CITY, ADDRESS, ZIP) VALUES (:i,\n"
         u"      'C' || LPAD(:i, 6, '0'),\n"
         u"      SUBSTRING(:a FROM 1 + :i / 1000 FOR 1) || SUBSTRING(:b FROM 1 + MOD(:i, 1000) FOR 1) || '商行',\n"
         u"      SUBSTRING('臺北臺中高雄花蓮臺南新竹' FROM 1 + 2 * MOD(:i, 6) FOR 2),\n"
         u"      '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號', LPAD(MOD(:i, 1000), 3, '0'));\n"
         u"    i = i + 1;\n"
         u"  END\n"
         u"END^\n"
         u"SET TERM ; ^\n";
}

// A client data set counting its Locate calls: a case prints how many
// searches one step made.
class TCountedSet : public TClientDataSet {
 public:
  explicit TCountedSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override {
    ++Locates;
    return TClientDataSet::Locate(KeyFields, KeyValues, Options);
  }
  long Locates = 0;
};

// The database, its connection and the sets read so far.
struct Source {
  std::unique_ptr<fbtest::TempDatabase> Db;
  TComponent* Owner = nullptr;
  TSQLConnection* Connection = nullptr;
  std::map<int, TCountedSet*> Sets;
};

inline Source& TheSource() {
  static Source s = [] {
    Source r;
    r.Db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote, "lookup.fdb");
    r.Db->RunScript(TableScript());
    // Never freed: the window layer's controls may still refer to the sets
    // when the program ends.
    r.Owner = new TComponent(nullptr);
    r.Connection = new TSQLConnection(r.Owner);
    r.Connection->SetLoginPrompt(false);
    r.Connection->Params()->Add(u"Database=" + r.Db->Database());
    for (const auto& [name, value] : fbtest::LoginParams()) r.Connection->Params()->Add(name + u"=" + value);
    r.Connection->Open();
    return r;
  }();
  return s;
}

// The client data set of the first Rows customers in code order, fetched
// whole, on its first record; made once per size.
inline TCountedSet* SetOf(int Rows) {
  Source& s = TheSource();
  auto it = s.Sets.find(Rows);
  if (it != s.Sets.end()) return it->second;
  auto* query = new TSQLDataSet(s.Owner);
  query->SetSQLConnection(s.Connection);
  query->SetCommandText(u"select CUST_ID, CUST_NO, NAME, CITY, ADDRESS, ZIP from LOOKUP_CUSTOMER where CUST_ID < " +
                        IntToStr(Rows) + u" order by CUST_ID");
  auto* provider = new TDataSetProvider(s.Owner);
  provider->SetName(u"Customers" + IntToStr(Rows));
  provider->SetDataSet(query);
  auto* cds = new TCountedSet(s.Owner);
  cds->SetProviderName(provider->Name());
  cds->Open();
  if (cds->RecordCount() != Rows || cds->FieldByName(u"NAME")->AsString() != NameOf(0))
    throw std::runtime_error("the customers did not arrive whole");
  cds->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
  cds->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
  cds->FieldByName(u"ADDRESS")->SetDisplayLabel(u"地址");
  return s.Sets[Rows] = cds;
}

}  // namespace lookupdata
