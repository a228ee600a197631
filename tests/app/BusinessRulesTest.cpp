// The data module's business routines: the number checks, parameter
// splitting and rounding on a module that never connects; the bill numbers,
// name and right look-ups against a real morvek database brought up to date
// by the upkeep.
#include <arpa/inet.h>

#include <cmath>
#include <limits>

#include "DataModuleFixture.h"
#include "UpkeepFixture.h"
#include "platform/core/Locale.h"

namespace {

using namespace morvektest;

class BusinessRules : public DataModuleFixture {};

// ---- Checks ---------------------------------------------------------------------------------------------

TEST_F(BusinessRules, NumberChecksFollowTheirWeightedSums) {
  TSimpleDataMod* m = MakeModule();
  const struct {
    const char16_t* text;
    bool valid;
  } businessNumbers[] = {
      {u"04595257", true},
      {u"12345675", true},   // seventh digit 7: valid only when that place counts 1
      {u"71046576", true},   // seventh digit 7: valid with the place counting 10
      {u"60306270", true},   // seventh digit 7: valid with the place counting 1
      {u"73806975", false},  // seventh digit 7, neither sum divisible
      {u"04595258", false},
      {u"00000000", false},
      {u"0459525", false},
      {u"045952570", false},
      {u"", false},
      // Texts that pass the weighted sum if a non-digit counted as -1.
      {u"33514 71", false},
      {u"-7065247", false},
      {u"9009A432", false},
      {u"517028.1", false},
  };
  for (const auto& c : businessNumbers) EXPECT_EQ(m->CheckBANO(c.text), c.valid) << Utf8(c.text);

  const struct {
    const char16_t* text;
    bool valid;
  } identityNumbers[] = {
      {u"", true},           {u"A123456789", true},  {u"a123456789", true},  {u"F131104093", true},
      {u"A123456788", false}, {u"A12345678", false},  {u"A1234567890", false}, {u"1123456789", false},
      {u"AB23456789", false}, {u"A12345678X", false}, {u"é123456789", false},
  };
  for (const auto& c : identityNumbers) EXPECT_EQ(m->CheckRocID(c.text), c.valid) << Utf8(c.text);

  const struct {
    const char16_t* text;
    bool valid;
  } invoiceNumbers[] = {
      {u"", true},           {u"AB12345678", true},  {u"ZZ00000000", true},   {u"ab12345678", false},
      {u"Ab12345678", false}, {u"AB1234567", false},  {u"AB123456789", false}, {u"A112345678", false},
      {u"AB1234567X", false}, {u"AB 2345678", false},
  };
  for (const auto& c : invoiceNumbers) EXPECT_EQ(m->InvoiceNumCheck(c.text), c.valid) << Utf8(c.text);
}

TEST_F(BusinessRules, SplitParamsKeepsEmptyPiecesAndTheRest) {
  TSimpleDataMod* m = MakeModule();
  const struct {
    const char16_t* params;
    std::vector<String> lines;
  } cases[] = {
      {u"a&&b&", {u"a", u"", u"b", u""}},
      {u"id=5&name=王&", {u"id=5", u"name=王", u""}},
      {u"abc", {u"abc"}},
      {u"", {u""}},
      {u"&", {u"", u""}},
  };
  TStringList dest;
  for (const auto& c : cases) {
    dest.Clear();
    dest.Add(u"left over from before");
    m->SplitParams(c.params, &dest);
    EXPECT_EQ(Lines(&dest), c.lines) << Utf8(c.params);
  }
  m->SplitParams(u"a&b", nullptr);  // no list: nothing happens
}

// ---- Rounding ---------------------------------------------------------------------------------------------

TEST_F(BusinessRules, RoundingLiftsHalvesStoredBelowAndLeavesOddCountsAlone) {
  TSimpleDataMod* m = MakeModule();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    Integer decimals;
    double rounded;
  } cases[] = {
      {2.675, 2, 2.68},  // stored as 2.67499999...
      {1.005, 2, 1.01},  // stored as 1.00499999...
      {0.125, 2, 0.13},
      {2.5, 0, 3},
      {-2.5, 0, -2},     // the addend lifts negative halves toward zero
      {1234.5678, 1, 1234.6},
      {1.00004, 4, 1.0001},
      {1.23443, 4, 1.2344},
      {1.23444, 4, 1.2345},  // within the addend of the half
      {7, 3, 7},
      {1e15 + 0.5, 0, 1e15 + 1},
      // 5 to 15 decimals: the addend shrinks with the unit.
      {1.0, 5, 1.0},
      {1.234565, 5, 1.23457},
      {0.1 + 0.2, 15, 0.3},
      // Counts outside 0 to 15 and values that are no numbers: unchanged.
      {2.675, -1, 2.675},
      {2.675, 16, 2.675},
      {inf, 2, inf},
      {-inf, 0, -inf},
  };
  for (Char separator : {u'.', u','}) {
    TLocaleGuard locale;
    FormatSettings().DecimalSeparator = separator;
    FormatSettings().ThousandSeparator = separator == u',' ? u'.' : u',';
    for (const auto& c : cases) {
      EXPECT_EQ(m->RoundNum(c.value, c.decimals), c.rounded)
          << c.value << " to " << c.decimals << " decimals, separator " << static_cast<char>(separator);
    }
    EXPECT_TRUE(std::isnan(m->RoundNum(nan, 2)));
    EXPECT_TRUE(std::isnan(m->RoundPrice(nan)));
  }

  // RoundPrice takes the count from price_dot.
  const Integer saved = price_dot;
  for (auto [dot, rounded] : {std::pair{2, 2.68}, {0, 3.0}, {4, 2.675}, {9, 2.675}}) {
    price_dot = dot;
    EXPECT_EQ(m->RoundPrice(2.675), rounded) << dot;
  }
  price_dot = saved;
}

TEST_F(BusinessRules, LocalAddressIsADottedQuadOrEmpty) {
  TSimpleDataMod* m = MakeModule();
  const String ip = m->LocalIP();
  if (ip.empty()) GTEST_SKIP() << "the host name does not resolve to an IPv4 address here";
  in_addr a{};
  EXPECT_EQ(inet_pton(AF_INET, Utf8(ip).c_str(), &a), 1) << Utf8(ip);
}

// ---- Against a database ----------------------------------------------------------------------------------

// One database for the suite: base schema, samples, the upkeep's tables and
// the rows of the look-ups below.
class BusinessLookups : public DataModuleFixture {
 protected:
  static void SetUpTestSuite() {
    db_ = new UpkeepDatabase(true);
    db_->Run();
    db_->Db().RunScript(
        u"INSERT INTO PROJ_ITEM (PROJ_ID, PROJ_NAME) VALUES ('PJ1', '捷運延伸工程');"
        u"INSERT INTO PROJ_ITEM (PROJ_ID, PROJ_NAME) VALUES ('O''Neil', 'Quoted project');"
        u"INSERT INTO PROJ_ITEM (PROJ_ID, PROJ_NAME) VALUES ('工程𠀋', 'Ideographic project');"
        u"INSERT INTO ORG_POWER (ORG_ID, ITEM_NO, RUN_FLAG, ADD_FLAG, EDIT_FLAG, DEL_FLAG) VALUES ('G1', 10, 1, 0, 2, NULL);"
        u"INSERT INTO ORG_POWER (ORG_ID, ITEM_NO, RUN_FLAG) VALUES ('O''K', 10, 1);"
        u"INSERT INTO ORG_POWER_REPORT (ORG_ID, ITEM_NO, RUN_FLAG, PRINT_FLAG) VALUES ('G1', 10, 0, 1);"
        u"COMMIT;");
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static fbtest::TempDatabase& Db() { return db_->Db(); }
  TSimpleDataMod* Module() { return ModuleFor(Db()); }

 private:
  static inline UpkeepDatabase* db_ = nullptr;
};

TEST_F(BusinessLookups, BillNumbersCountUpPerDayInTheirOwnTransaction) {
  TSimpleDataMod* m = Module();
  Db().RunScript(u"INSERT INTO PSALE_NUM (BILL_DATE, LAST_ID, CHG_DATE) VALUES ('2024/04/01', 9999, '2024/04/01');"
                 u"INSERT INTO PSALE_NUM (BILL_DATE, LAST_ID, CHG_DATE) VALUES ('2024/04/02', NULL, '2024/04/02');");
  const struct {
    const char16_t* table;
    const char16_t* date;
    const char16_t* flag;
    const char16_t* number;
  } cases[] = {
      {u"PSALE_NUM", u"2012/03/05", u"YA", u"YA201203050001"},  // a fresh day
      {u"PSALE_NUM", u"2012/03/05", u"YA", u"YA201203050002"},
      {u"psale_num", u"2012/03/05", u"PS", u"PS201203050003"},  // the counter is the table's, not the flag's
      {u"FIXBILL_NUM", u"2012/03/05", u"YA", u"YA201203050001"},
      {u"PSALE_NUM", u"2012/03/06", u"", u"201203060001"},
      {u"PSALE_NUM", u"2024/04/01", u"YA", u"YA202404019999"},
      {u"PSALE_NUM", u"2024/04/01", u"YA", u"YA2024040110000"},  // four digits at least, not at most
      {u"PSALE_NUM", u"2024/04/02", u"YA", u"YA202404020001"},   // a counter without a value counts as 1
      {u"PSALE_NUM", u"2024/04/02", u"YA", u"YA202404020002"},
      {u"PSALE_NUM", u"2024/04'03", u"YA", u"YA202404030001"},   // a quote in the date is a value like any other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m->GetMaxBillID(c.table, c.date, c.flag), c.number) << Utf8(c.date);
    EXPECT_FALSE(m->SQLConnection1->InTransaction());
  }
  // LAST_ID holds the number the next call issues; the day's row keeps its
  // CHG_DATE.
  EXPECT_EQ(Rows(Db(), u"SELECT BILL_DATE, LAST_ID, CHG_DATE FROM PSALE_NUM ORDER BY BILL_DATE"),
            (std::vector<String>{u"2012/03/05|4|2012/03/05", u"2012/03/06|2|2012/03/06", u"2024/04'03|2|2024/04'03",
                                 u"2024/04/01|10001|2024/04/01", u"2024/04/02|3|2024/04/02"}));
  // The caller can read the number issued from SQL_ID.
  EXPECT_EQ(m->SQL_ID->FieldByName(u"LAST_ID")->AsInteger(), 1);
}

TEST_F(BusinessLookups, BillNumbersAdvanceInsideTheCallersTransaction) {
  TSimpleDataMod* m = Module();
  m->SQLConnection1->Open();
  m->SQLConnection1->StartTransaction();
  EXPECT_EQ(m->GetMaxBillID(u"PTSALE_NUM", u"2030/01/01", u"T"), u"T203001010001");
  EXPECT_EQ(m->GetMaxBillID(u"PTSALE_NUM", u"2030/01/01", u"T"), u"T203001010002");
  EXPECT_TRUE(m->SQLConnection1->InTransaction());  // left to the caller
  m->SQLConnection1->Commit();
  EXPECT_EQ(Scalar(Db(), u"SELECT LAST_ID FROM PTSALE_NUM WHERE BILL_DATE = '2030/01/01'"), u"3");

  // The caller's rollback takes the numbers back with the rest of its work.
  m->SQLConnection1->StartTransaction();
  EXPECT_EQ(m->GetMaxBillID(u"PTSALE_NUM", u"2030/01/01", u"T"), u"T203001010003");
  m->SQLConnection1->Rollback();
  EXPECT_EQ(m->GetMaxBillID(u"PTSALE_NUM", u"2030/01/01", u"T"), u"T203001010003");
}

TEST_F(BusinessLookups, TwoClientsDrawingInTurnNeverGetTheSameNumber) {
  TSimpleDataMod* first = Module();
  TSimpleDataMod* second = MakeModule();  // the same settings, a connection of its own
  std::vector<String> numbers;
  for (int i = 0; i < 4; ++i) {
    numbers.push_back(first->GetMaxBillID(u"ASMPROD_NUM", u"2031/05/06", u"AS"));
    numbers.push_back(second->GetMaxBillID(u"ASMPROD_NUM", u"2031/05/06", u"AS"));
  }
  EXPECT_EQ(numbers, (std::vector<String>{u"AS203105060001", u"AS203105060002", u"AS203105060003", u"AS203105060004",
                                          u"AS203105060005", u"AS203105060006", u"AS203105060007", u"AS203105060008"}));
}

TEST_F(BusinessLookups, BillNumberFailuresLeaveNoTransactionOpen) {
  TSimpleDataMod* m = Module();
  const struct {
    const char16_t* table;
    const char16_t* date;
    bool refusedUnsent;  // refused before anything reaches the server
  } cases[] = {
      {u"NO_SUCH_NUM", u"2012/03/05", false},
      {u"CUSTOMER", u"2012/03/05", false},                 // no day counter: no such columns
      {u"PSALE_NUM", u"2012/03/05 and more", false},       // longer than the column
      {u"PSALE_NUM SET LAST_ID = 0 --", u"2012/03/05", true},
      {u"PSALE_NUM;", u"2012/03/05", true},
      {u"", u"2012/03/05", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.table));
    const Integer before = m->RequestCount();
    EXPECT_THROW(m->GetMaxBillID(c.table, c.date, u"YA"), EDatabaseError);
    EXPECT_FALSE(m->SQLConnection1->InTransaction());
    if (c.refusedUnsent) {
      EXPECT_EQ(m->RequestCount(), before);
    }
  }
  // The connection goes on working.
  EXPECT_EQ(m->GetMaxBillID(u"OPENPROD_NUM", u"2012/03/05", u"OP"), u"OP201203050001");
}

TEST_F(BusinessLookups, NamesAreLookedUpByValue) {
  TSimpleDataMod* m = Module();
  const struct {
    bool project;
    const char16_t* id;
    const char16_t* name;
  } cases[] = {
      {true, u"PJ1", u"捷運延伸工程"},
      {true, u"O'Neil", u"Quoted project"},
      {true, u"PJ2", u""},
      {true, u"x' OR '1'='1", u""},
      {true, u"PJ1 ", u"捷運延伸工程"},  // trailing blanks compare as the server compares them
      {true, u"工程𠀋", u"Ideographic project"},  // fewer characters than UTF-16 units, more bytes
      {false, u"C0001", u"台北文具股份有限公司"},
      {false, u"C0001' --", u""},
      {false, u"", u""},
      {false, nullptr, u""},  // longer than any column can hold
  };
  for (const auto& c : cases) {
    const String id = c.id ? String(c.id) : String(9000, u'C');
    EXPECT_EQ(c.project ? m->GetProjName(id) : m->GetCustName(id), c.name) << Utf8(id.substr(0, 20));
  }
  EXPECT_EQ(m->SQLQuery2->FieldByName(u"CORP_NAME")->FieldName(), u"CORP_NAME");  // left on its last statement
}

TEST_F(BusinessLookups, RightsAreReadOnlyFromColumnsOfTheirTable) {
  TSimpleDataMod* m = Module();
  const String message = u"輸入異常..!";
  const struct {
    bool report;
    const char16_t* org;
    const char16_t* item;
    const char16_t* column;
    bool granted;
    bool complaint;  // the message box is shown
  } cases[] = {
      {false, u"G1", u"10", u"RUN_FLAG", true, false},
      {false, u"G1", u"10", u"run_flag", true, false},
      {false, u"G1", u" 10 ", u"RUN_FLAG", true, false},
      {false, u"G1", u"10", u"ADD_FLAG", false, false},
      {false, u"G1", u"10", u"EDIT_FLAG", false, true},  // 2 is no right
      {false, u"G1", u"10", u"DEL_FLAG", false, false},  // NULL reads 0
      {false, u"G1", u"11", u"RUN_FLAG", false, false},  // no row reads 0
      {false, u"O'K", u"10", u"RUN_FLAG", true, false},
      {false, u"G1' OR '1'='1", u"10", u"RUN_FLAG", false, false},
      {false, u"G1", u"10", u"ORG_ID", false, true},     // a right that is no number
      // Refused before any query.
      {false, u"G1", u"10 OR 1=1", u"RUN_FLAG", false, false},
      {false, u"G1", u"$A", u"RUN_FLAG", false, false},
      {false, u"G1", u"", u"RUN_FLAG", false, false},
      {false, u"G1", u"99999999999", u"RUN_FLAG", false, false},
      {false, u"G1", u"10", u"RUN_FLAG FROM ORG_POWER --", false, false},
      {false, u"G1", u"10", u"1", false, false},
      {false, u"G1", u"10", u"NO_SUCH_FLAG", false, false},
      {false, u"G1", u"10", u"PRINT_FLAG", false, false},
      {true, u"G1", u"10", u"PRINT_FLAG", true, false},
      {true, u"G1", u"10", u"RUN_FLAG", false, false},
      {true, u"G1", u"10", u"EDIT_FLAG", false, false},  // a column of the other table only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(String(c.report ? u"report " : u"") + c.org + u" / " + c.item + u" / " + c.column));
    const std::size_t shown = dialogLog().size();
    const bool granted = c.report ? m->GetOrgPowerReportState(c.org, c.item, c.column)
                                  : m->GetOrgPowerState(c.org, c.item, c.column);
    EXPECT_EQ(granted, c.granted);
    ASSERT_EQ(dialogLog().size(), shown + (c.complaint ? 1 : 0));
    if (c.complaint) {
      EXPECT_EQ(dialogLog().back().Text, message);
    }
  }
}

TEST_F(BusinessLookups, PowerFlagsAreZeroAndOneOnly) {
  const struct {
    Integer value;
    bool flag;
    bool complaint;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {-1, false, true}};
  for (const auto& c : cases) {
    const std::size_t shown = dialogLog().size();
    EXPECT_EQ(PowerFlagFromInt(c.value), c.flag) << c.value;
    EXPECT_EQ(dialogLog().size(), shown + (c.complaint ? 1 : 0)) << c.value;
  }
}

}  // namespace
