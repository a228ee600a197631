// The filter dialog's record filter: which records of a client data set
// each criterion keeps, per field type and match kind, under the Taiwan,
// a month/day/year and a decimal-comma locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/support/RaisingFilter.h"

namespace {

using MT = TqxFilterMatchType;

// One criterion as a test writes it; setCriteria copies each member into a TqxFieldInfo of the
// dialog. Members left unset mean an empty value and empty bounds, a match that ignores case, and
// a criterion that keeps what it matches.
struct Crit {
  const char16_t* field;  // a field name, or a display label when it starts with '@'
  MT kind;
  // The text read by every kind except fdMatchRange. The cases put the words "or", "and" and
  // "null" in it; "5 or 07" on QTY keeps the values 5 and 7, which are rows 1, 2 and 8.
  const char16_t* value = u"";
  // Range bounds, both inclusive. An empty bound leaves that side open, so a max of "0" alone on
  // QTY keeps only row 6.
  const char16_t* min = u"";
  const char16_t* max = u"";
  bool caseSensitive = false;
  // Inverts a text or value match: with "j" at the start it keeps every name that does not start
  // with j, null included. The range cases show it leaves an fdMatchRange criterion as it is.
  bool nonMatching = false;
};

// One row of a table-driven test. run applies its criteria, compares the IDs left and reports what
// on a mismatch.
struct Case {
  const char* what;
  std::vector<Crit> criteria;
  const char* ids;  // the records kept, in order
};

// Long memo texts: the needle sits past what a 64 KB buffer holds.
String LongText(const String& Tail) { return String(40000, u'x') + u" " + Tail; }

// Each test fills in criteria, applies them through the dialog and reads back which of the ten
// records the data set still shows. form, source and cds come from QxEditsFixture.
class QxFilterMatch : public QxEditsFixture {
 protected:
  // The table is built and attached to source before SetDataSource runs, so the dialog is given a
  // source that already has its data set.
  void SetUp() override {
    QxEditsFixture::SetUp();
    makeTable();
    dialog = new TqxFilterDialog(form);
    dialog->SetDataSource(source);
  }

  // ID, NAME (string 10), WNAME (wide string 20), QTY (integer), BIG
  // (large integer), PRICE (float), AMOUNT (currency), DAY (date), AT
  // (time), STAMP (date-time), NOTE (memo), WNOTE (wide memo).
  void makeTable() {
    cds = new TClientDataSet(form);
    auto* defs = cds->FieldDefs();
    defs->Add(u"ID", TFieldType::ftInteger, 0);
    // A text range pads its upper bound to this width of 10. So "m" to "m" keeps MZZZZ (row 9) but
    // not N (row 10), and an upper bound of "jo" still keeps Johnson.
    defs->Add(u"NAME", TFieldType::ftString, 10);
    defs->Add(u"WNAME", TFieldType::ftWideString, 20);
    defs->Add(u"QTY", TFieldType::ftInteger, 0);
    defs->Add(u"BIG", TFieldType::ftLargeint, 0);
    defs->Add(u"PRICE", TFieldType::ftFloat, 0);
    defs->Add(u"AMOUNT", TFieldType::ftCurrency, 0);
    defs->Add(u"DAY", TFieldType::ftDate, 0);
    defs->Add(u"AT", TFieldType::ftTime, 0);
    defs->Add(u"STAMP", TFieldType::ftDateTime, 0);
    defs->Add(u"NOTE", TFieldType::ftMemo, 0);
    defs->Add(u"WNOTE", TFieldType::ftWideMemo, 0);
    cds->CreateDataSet();
    // Appended records are not kept in a change log.
    cds->SetLogChanges(false);
    const Variant null = Null();
    // d gives a whole day, t a fraction of one, and dt their sum, so dt(2024, 3, 5, 23, 59, 59)
    // lies just before dt(2024, 3, 6, 0, 0, 0).
    auto d = [](int y, int m, int day) { return Variant::FromDateTime(EncodeDate(y, m, day)); };
    auto t = [](int h, int m, int s) { return Variant::FromDateTime(EncodeTime(h, m, s, 0)); };
    auto dt = [](int y, int m, int day, int h, int mi, int s) {
      return Variant::FromDateTime(EncodeDate(y, m, day) + EncodeTime(h, mi, s, 0));
    };
    // Memo value of row 3: RTF whose shown text is "Hello World". "hello world" matches it at the
    // start, while "rtf1", which is part of the markup, matches nothing.
    const String rtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b World}\\par}";
    // Values are in FieldDefs order. Row 2's memos put their needle after 40000 characters, row 4
    // is null except for ID, NAME and PRICE, row 7 has empty texts and row 8 a null NAME. PRICE
    // sits just inside (0.99995, 2.00005) or just outside (0.9998, 2.0002) a 1 to 2 range, and
    // STAMP values straddle both edges of 2024/3/5.
    const std::vector<std::vector<Variant>> rows = {
        {1, u"Smith", u"臺北市", 5, Variant(5000000000LL), 1.0, 10.5, d(2024, 3, 5), t(10, 30, 0),
         dt(2024, 3, 5, 0, 0, 0), u"alpha", u"甲"},
        {2, u"SMITHERS", u"高雄", 7, Variant(7LL), 0.99995, 20.0, d(2024, 3, 6), t(23, 59, 59),
         dt(2024, 3, 5, 23, 59, 59), Variant(LongText(u"needle")), Variant(LongText(u"針"))},
        {3, u"Jones", u"臺中", 3, Variant(3LL), 2.00005, 0.0, d(2024, 12, 31), t(0, 0, 0), dt(2024, 3, 6, 0, 0, 0),
         Variant(rtf), Variant(rtf)},
        {4, u"jonesy", null, null, null, 0.9998, null, null, null, null, null, null},
        {5, u"Johnson", u"花蓮", 12, Variant(12LL), 2.0002, 1234.56, d(2023, 1, 1), t(12, 0, 0),
         dt(2024, 3, 4, 23, 59, 59), u"beta gamma", u"乙 丙"},
        {6, u"Jensen", u"臺北", 0, Variant(-1LL), 1.5, 1.5, d(2024, 3, 5), t(13, 5, 0), dt(2024, 3, 5, 12, 0, 0), u"",
         u""},
        {7, u"", u"", 10, Variant(10LL), 3.0, 3.0, d(1999, 12, 31), t(0, 0, 1), dt(2024, 3, 6, 0, 0, 1), u"x", u"x"},
        {8, null, null, 5, Variant(5LL), 1.0, 1.0, d(2024, 3, 5), t(10, 30, 0), dt(2024, 3, 5, 10, 30, 0), u"y", u"y"},
        {9, u"MZZZZ", u"MZZZZ", 1, Variant(1LL), 1.0, 1.0, d(2024, 3, 5), t(10, 30, 0), dt(2024, 3, 5, 10, 30, 0), u"z",
         u"z"},
        {10, u"N", u"n", 2, Variant(2LL), 1.0, 1.0, d(2024, 3, 5), t(10, 30, 0), dt(2024, 3, 5, 10, 30, 0), u"z", u"z"},
    };
    for (const auto& r : rows) cds->AppendRecord(r);
    // Rewinds after the appends.
    cds->First();
    // One label per field, in FieldDefs order; criteria whose field starts with '@' find fields by
    // these labels.
    const char16_t* labels[] = {u"編號", u"名稱", u"寬名稱", u"數量", u"大數", u"價格",
                                u"金額", u"日期", u"時間",   u"時刻", u"備註", u"寬備註"};
    // 12 is the number of fields and of labels, so both lists must keep the same length.
    for (Integer i = 0; i < 12; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
  }

  // Starting from ClearFilter lets cases run one after another, each seeing only its own criteria.
  void setCriteria(const std::vector<Crit>& criteria) {
    dialog->ClearFilter();
    for (const Crit& c : criteria) {
      TqxFieldInfo* info = dialog->AddFieldInfo();
      // c.field + 1 drops the '@'. Only one of DisplayLabel and FieldName is set, and the dialog
      // finds the field from that one.
      if (c.field[0] == u'@') info->DisplayLabel = String(c.field + 1);
      else info->FieldName = c.field;
      info->MatchType = c.kind;
      info->FilterValue = c.value;
      info->MinValue = c.min;
      info->MaxValue = c.max;
      info->CaseSensitive = c.caseSensitive;
      info->NonMatching = c.nonMatching;
    }
  }

  // The IDs of the records the data set shows, in order.
  std::string ids() {
    std::string s;
    // Walking from First to Eof visits only the records the filter keeps. No kept record gives the
    // empty string, and the cursor is left at Eof.
    cds->First();
    while (!cds->Eof()) {
      if (!s.empty()) s += ",";
      s += std::to_string(cds->FieldByName(u"ID")->AsInteger());
      cds->Next();
    }
    return s;
  }

  std::string apply(const std::vector<Crit>& criteria) {
    setCriteria(criteria);
    dialog->ApplyFilter();
    return ids();
  }

  void run(const std::vector<Case>& cases) {
    // EXPECT_EQ rather than ASSERT, so one wrong case does not stop the rest of the table.
    for (const Case& c : cases) EXPECT_EQ(apply(c.criteria), c.ids) << c.what;
  }

  TqxFilterDialog* dialog = nullptr;
};

// No locale guard here, since only text values are used. "smith or jones" at the start, in any
// case, keeps Smith, SMITHERS, Jones and jonesy. With case kept, "jones" finds only jonesy. "null"
// keeps the empty name of row 7 and the null one of row 8. "J*" is read literally and matches
// nothing.
TEST_F(QxFilterMatch, TextValuesByKindCaseAndOperatorWords) {
  run({
      {"start, or, any case", {{u"NAME", MT::fdMatchStart, u"smith or jones"}}, "1,2,3,4"},
      {"start, case kept", {{u"NAME", MT::fdMatchStart, u"jones", u"", u"", true}}, "4"},
      {"anywhere, and", {{u"NAME", MT::fdMatchAny, u"smith and ers"}}, "2"},
      {"end, or", {{u"NAME", MT::fdMatchEnd, u"son or sen"}}, "5,6"},
      {"end, and", {{u"NAME", MT::fdMatchEnd, u"son and sen"}}, ""},
      {"exact, any case", {{u"NAME", MT::fdMatchExact, u"JONES"}}, "3"},
      {"exact, case kept", {{u"NAME", MT::fdMatchExact, u"jones", u"", u"", true}}, ""},
      {"null selects empty and null values", {{u"NAME", MT::fdMatchExact, u"NULL"}}, "7,8"},
      {"null or a value", {{u"NAME", MT::fdMatchStart, u"null or n"}}, "7,8,10"},
      {"non-matching", {{u"NAME", MT::fdMatchStart, u"j", u"", u"", false, true}}, "1,2,7,8,9,10"},
      {"two criteria both hold", {{u"NAME", MT::fdMatchStart, u"j"}, {u"QTY", MT::fdMatchExact, u"3 or 12"}}, "3,5"},
      {"a wide text by its label", {{u"@寬名稱", MT::fdMatchStart, u"臺北"}}, "1,6"},
      {"a wide text, anywhere", {{u"WNAME", MT::fdMatchAny, u"中 or 雄"}}, "2,3"},
      {"wildcards are characters", {{u"NAME", MT::fdMatchStart, u"J*"}}, ""},
      {"no criteria keep every record", {}, "1,2,3,4,5,6,7,8,9,10"},
  });
}

// Under this locale, dates are year/month/day and the day-half marker comes before the time, so 下午
// 01:05:00 finds row 6 at 13:05. "2024/3" at the start keeps every March 2024 day. A date-time
// given as a bare date matches only midnight: row 3 is kept, but row 7 at 00:00:01 is not.
TEST_F(QxFilterMatch, NumbersDatesAndTimesByValue) {
  TLocaleGuard locale;
  run({
      {"integer exact, or", {{u"QTY", MT::fdMatchExact, u"5 or 07"}}, "1,2,8"},
      {"integer start", {{u"QTY", MT::fdMatchStart, u"1"}}, "5,7,9"},
      {"integer null", {{u"QTY", MT::fdMatchExact, u"null"}}, "4"},
      {"large integer exact", {{u"BIG", MT::fdMatchExact, u"5000000000 or -1"}}, "1,6"},
      {"float exact", {{u"PRICE", MT::fdMatchExact, u"1.50"}}, "6"},
      {"currency exact", {{u"AMOUNT", MT::fdMatchExact, u"1234.56"}}, "5"},
      {"date exact", {{u"DAY", MT::fdMatchExact, u"2024/03/05"}}, "1,6,8,9,10"},
      {"date start", {{u"DAY", MT::fdMatchStart, u"2024/3"}}, "1,2,6,8,9,10"},
      {"date null", {{u"DAY", MT::fdMatchExact, u"null"}}, "4"},
      {"time exact with the marker first", {{u"AT", MT::fdMatchExact, u"下午 01:05:00"}}, "6"},
      {"date-time exact at midnight", {{u"STAMP", MT::fdMatchExact, u"2024/3/6"}}, "3"},
      {"date-time exact with a time", {{u"STAMP", MT::fdMatchExact, u"2024/3/5 下午 12:00:00"}}, "6"},
  });
}

// An open lower bound lets empty and null names into a text range (rows 7 and 8 for "jo"), but
// null numbers, dates and times fall in no range. The marker decides the hour of 12:00:00: 上午
// 12:00:00 is midnight and keeps only row 3, while 下午 12:00:00 is noon and keeps row 5. A
// date-only upper bound on STAMP reaches 23:59:59 (row 2); one with a time is inclusive at that
// time (row 6 at noon).
TEST_F(QxFilterMatch, RangesPerFieldType) {
  TLocaleGuard locale;
  run({
      {"text range padded to the field's width", {{u"NAME", MT::fdMatchRange, u"", u"m", u"m"}}, "9"},
      {"text range, open below", {{u"NAME", MT::fdMatchRange, u"", u"", u"jo"}}, "3,4,5,6,7,8"},
      {"text range, case kept", {{u"NAME", MT::fdMatchRange, u"", u"a", u"", true}}, "4"},
      {"wide text range", {{u"WNAME", MT::fdMatchRange, u"", u"M", u"M"}}, "9"},
      {"integers, inclusive", {{u"QTY", MT::fdMatchRange, u"", u"3", u"7"}}, "1,2,3,8"},
      {"integers, open above", {{u"QTY", MT::fdMatchRange, u"", u"10"}}, "5,7"},
      {"a null number is in no range", {{u"QTY", MT::fdMatchRange, u"", u"", u"0"}}, "6"},
      {"a null date is in no range", {{u"DAY", MT::fdMatchRange, u"", u"", u"2000/1/1"}}, "7"},
      {"a null time is in no range", {{u"AT", MT::fdMatchRange, u"", u"", u"上午 12:00:00"}}, "3"},
      {"large integers", {{u"BIG", MT::fdMatchRange, u"", u"0", u"10"}}, "2,3,7,8,9,10"},
      {"floats within the tolerance", {{u"PRICE", MT::fdMatchRange, u"", u"1", u"2"}}, "1,2,3,6,8,9,10"},
      {"dates, inclusive", {{u"DAY", MT::fdMatchRange, u"", u"2024/3/6", u"2024/12/31"}}, "2,3"},
      {"times", {{u"AT", MT::fdMatchRange, u"", u"上午 10:00:00", u"下午 12:00:00"}}, "1,5,8,9,10"},
      {"a date-only upper bound takes its whole day",
       {{u"STAMP", MT::fdMatchRange, u"", u"2024/3/5", u"2024/3/5"}},
       "1,2,6,8,9,10"},
      {"an upper bound with a time stops there",
       {{u"STAMP", MT::fdMatchRange, u"", u"2024/3/5", u"2024/3/5 下午 12:00:00"}},
       "1,6,8,9,10"},
      {"non-matching leaves a range alone", {{u"QTY", MT::fdMatchRange, u"", u"3", u"5", false, true}}, "1,3,8"},
      {"a memo is not restricted by a range", {{u"NOTE", MT::fdMatchRange, u"", u"b", u"c"}}, "1,2,3,4,5,6,7,8,9,10"},
  });
}

TEST_F(QxFilterMatch, DateRangesFollowTheLocaleAndItsSeparators) {
  TLocaleGuard locale;
  // FormatSettings() is changed in place, so every conversion after each assignment reads the new
  // formats. With M/d/yyyy, the range "3/5/2024 12:00:00 PM" to "3/5/2024" keeps row 6 at noon and
  // row 2 at 23:59:59 but not rows 8 to 10 at 10:30. "1:05:00 pm" shows the marker is also read in
  // lower case.
  TFormatSettings& fs = FormatSettings();
  fs.ShortDateFormat = u"M/d/yyyy";
  fs.LongTimeFormat = u"h:mm:ss AMPM";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  run({
      {"month/day/year date", {{u"DAY", MT::fdMatchExact, u"3/5/2024"}}, "1,6,8,9,10"},
      {"month/day/year range", {{u"DAY", MT::fdMatchRange, u"", u"3/6/2024", u"12/31/2024"}}, "2,3"},
      {"time after the marker", {{u"AT", MT::fdMatchExact, u"1:05:00 pm"}}, "6"},
      {"date-time range", {{u"STAMP", MT::fdMatchRange, u"", u"3/5/2024 12:00:00 PM", u"3/5/2024"}}, "2,6"},
  });
  // The same separator between date and time parts: a bound without a
  // time of day still takes its whole day.
  fs.DateSeparator = u'.';
  // Once '.' separates both the date and the time parts, "5.3.2024 10.30.00" as an upper bound
  // keeps rows 8 to 10 at 10:30 and the earlier rows 1 and 5, but not row 2 or row 6.
  fs.TimeSeparator = u'.';
  fs.ShortDateFormat = u"d.M.yyyy";
  fs.LongTimeFormat = u"hh.mm.ss";
  run({
      {"date-only upper bound", {{u"STAMP", MT::fdMatchRange, u"", u"5.3.2024", u"5.3.2024"}}, "1,2,6,8,9,10"},
      {"upper bound with a time", {{u"STAMP", MT::fdMatchRange, u"", u"", u"5.3.2024 10.30.00"}}, "1,5,8,9,10"},
  });
}

// With a comma as decimal separator, "1,4" to "2,5" keeps 2.00005, 2.0002 and 1.5 (rows 3, 5 and
// 6). "1234,5" at the start matches the currency value 1234.56 of row 5.
TEST_F(QxFilterMatch, NumbersUnderADecimalComma) {
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  run({
      {"float exact", {{u"PRICE", MT::fdMatchExact, u"1,5"}}, "6"},
      {"float range", {{u"PRICE", MT::fdMatchRange, u"", u"1,4", u"2,5"}}, "3,5,6"},
      {"currency start", {{u"AMOUNT", MT::fdMatchStart, u"1234,5"}}, "5"},
  });
}

// Whole memo texts are matched, however long; rich text by what it shows.
TEST_F(QxFilterMatch, MemosMatchTheirWholeTextAndRichTextItsPlainText) {
  // Row 2 holds the long texts, so each needle found there shows the whole memo was read. "beta"
  // as an exact match misses "beta gamma", and "null" keeps row 4's null memo and row 6's empty
  // one.
  run({
      {"a word past 64 KB", {{u"NOTE", MT::fdMatchAny, u"needle"}}, "2"},
      {"a wide memo past 64 KB", {{u"WNOTE", MT::fdMatchEnd, u"針"}}, "2"},
      {"the end of a long memo", {{u"NOTE", MT::fdMatchEnd, u"NEEDLE"}}, "2"},
      {"exact takes the whole text", {{u"NOTE", MT::fdMatchExact, u"beta"}}, ""},
      {"exact", {{u"NOTE", MT::fdMatchExact, u"BETA gamma"}}, "5"},
      {"rich text by its plain text", {{u"NOTE", MT::fdMatchStart, u"hello world"}}, "3"},
      {"rich text in a wide memo", {{u"WNOTE", MT::fdMatchAny, u"world"}}, "3"},
      {"markup is not text", {{u"NOTE", MT::fdMatchAny, u"rtf1"}}, ""},
      {"case kept", {{u"NOTE", MT::fdMatchStart, u"Alpha", u"", u"", true}}, ""},
      {"null: an empty or null memo", {{u"NOTE", MT::fdMatchExact, u"null"}}, "4,6"},
      {"or", {{u"NOTE", MT::fdMatchStart, u"alpha or beta"}}, "1,5"},
  });
}

// A criterion whose name or label finds no field is dropped instead of keeping nothing, even when
// it is non-matching. Next to a real criterion, only QTY 5 decides: rows 1 and 8.
TEST_F(QxFilterMatch, ACriterionWithoutAFieldRestrictsNothing) {
  run({
      {"unknown name", {{u"NOPE", MT::fdMatchExact, u"x"}}, "1,2,3,4,5,6,7,8,9,10"},
      {"unknown label, non-matching",
       {{u"@沒有", MT::fdMatchExact, u"x", u"", u"", false, true}},
       "1,2,3,4,5,6,7,8,9,10"},
      {"beside a real one", {{u"NOPE", MT::fdMatchExact, u"x"}, {u"QTY", MT::fdMatchExact, u"5"}}, "1,8"},
      {"a label with a blank read from '~'", {{u"@寬~名稱", MT::fdMatchExact, u"x"}}, "1,2,3,4,5,6,7,8,9,10"},
  });
  // A name found by its label is kept.
  setCriteria({{u"@數量", MT::fdMatchExact, u"3"}});
  dialog->ApplyFilter();
  EXPECT_EQ(ids(), "3");
  // Finding the field by its label writes the field's name back into the criterion, so FieldName
  // reads QTY after applying.
  EXPECT_EQ(static_cast<TqxFieldInfo*>(dialog->FieldInfo()->Items(0))->FieldName, u"QTY");
}

TEST_F(QxFilterMatch, TheAcceptEventDecidesFirst) {
  // The event answers for the even IDs; the odd ones go to the criterion.
  struct Hook : TObject {
    bool accept = true, byDefault = true;
    int calls = 0;
    // For odd IDs, Accept and DefaultFiltering stay as the dialog passed them in, so only the
    // criterion decides those rows.
    void OnAccept(TObject*, TDataSet* DataSet, bool& Accept, bool& DefaultFiltering) {
      ++calls;
      if (DataSet->FieldByName(u"ID")->AsInteger() % 2 == 0) {
        Accept = accept;
        DefaultFiltering = byDefault;
      }
    }
  } hook;
  // MakeEvent binds OnAccept to hook, a local object that lives until the test ends.
  dialog->OnAcceptFilterRecord = MakeEvent<&Hook::OnAccept>(&hook);
  // The criterion QTY 5 or 7 alone keeps rows 1, 2 and 8. When the event refuses, the even rows 2
  // and 8 drop out, leaving 1. When it accepts with DefaultFiltering off, every even row is kept
  // whatever its QTY, plus row 1 from the criterion.
  struct Row {
    bool accept, byDefault;
    const char* ids;
  } rows[] = {
      {true, true, "1,2,8"},          // the criterion decides
      {false, true, "1"},             // refused by the event
      {true, false, "1,2,4,6,8,10"},  // accepted by the event alone
      {false, false, "1"},
  };
  for (const Row& r : rows) {
    hook.accept = r.accept;
    hook.byDefault = r.byDefault;
    EXPECT_EQ(apply({{u"QTY", MT::fdMatchExact, u"5 or 7"}}), r.ids) << r.accept << r.byDefault;
  }
  // Confirms the event was called at all, so the expected rows did not come out by chance.
  EXPECT_GT(hook.calls, 0);
}

// A value a program set that does not suit its field raises from the
// record filter; the data set stays open and browsable, without the
// dialog's filter.
TEST_F(QxFilterMatch, ABadValueRaisesAndTheDataSetStaysUsable) {
  TLocaleGuard locale;
  filtertest::TWindowLink link(source, 3);
  // Each value is set directly, with no prompt to refuse it, and each one fails to convert for its
  // field's type.
  const struct {
    const char* what;
    Crit crit;
  } cases[] = {
      {"letters for an integer", {u"QTY", MT::fdMatchExact, u"abc"}},
      {"a bad integer bound", {u"QTY", MT::fdMatchRange, u"", u"x"}},
      {"a bad float bound", {u"PRICE", MT::fdMatchRange, u"", u"", u"1..2"}},
      {"a bad date", {u"DAY", MT::fdMatchExact, u"2024/13/45"}},
      {"a bad date-time bound", {u"STAMP", MT::fdMatchRange, u"", u"tomorrow"}},
  };
  for (const auto& c : cases) {
    // A working filter goes in first, so each case shows what a failing ApplyFilter does to a
    // filter already in place.
    setCriteria({{u"QTY", MT::fdMatchExact, u"5"}});
    dialog->ApplyFilter();
    ASSERT_EQ(ids(), "1,8");
    setCriteria({c.crit});
    // The conversion error reaches the caller instead of being swallowed inside the record filter.
    EXPECT_THROW(dialog->ApplyFilter(), EConvertError) << c.what;
    // ShowDialog stays true after the failure.
    EXPECT_TRUE(dialog->ShowDialog) << c.what;
    // The handler was taken off before the new one failed: every record shows.
    filtertest::ExpectUsable(cds, link, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, filtertest::TWalk::All, c.what);
  }
  // A good criterion filters again.
  EXPECT_EQ(apply({{u"QTY", MT::fdMatchExact, u"3"}}), "3");
}

}  // namespace
