// Filter expressions (a data set's Filter text) over a client data set with a
// field of each kind and rows with ordinary, extreme and NULL values. The
// first byte picks the filter options. A text that does not parse, or whose
// values do not convert or overflow while rows are tested, raises; whatever
// happened, the set stays consistent: walking it visits RecordCount rows.
#include <cfloat>
#include <cstdint>

#include "../FuzzTarget.h"
#include "platform/db/DBClient.h"

namespace {

void MakeRows(TClientDataSet& cds) {
  TFieldDefs* d = cds.FieldDefs();
  d->Add(u"ID", TFieldType::ftInteger);
  d->Add(u"NAME", TFieldType::ftWideString, 20);
  d->Add(u"CITY", TFieldType::ftString, 10);
  d->Add(u"AMOUNT", TFieldType::ftFloat);
  d->Add(u"PRICE", TFieldType::ftCurrency);
  d->Add(u"BORN", TFieldType::ftDate);
  d->Add(u"AT", TFieldType::ftDateTime);
  d->Add(u"CLOCK", TFieldType::ftTime);
  d->Add(u"OK", TFieldType::ftBoolean);
  d->Add(u"BIG", TFieldType::ftLargeint);
  d->Add(u"SMALL", TFieldType::ftSmallint);
  d->Add(u"NOTE", TFieldType::ftMemo);
  d->Add(u"DATA", TFieldType::ftBlob);
  d->Add(u"Odd Name", TFieldType::ftWideString, 10);
  cds.CreateDataSet();
  const Variant null = Null();
  cds.AppendRecord({1, u"Alice", u"Taipei", 1.5, Currency::FromDouble(12.34), Variant::FromDateTime(36526),
                    Variant::FromDateTime(36526.5), Variant::FromDateTime(0.25), true, 1LL, 1, u"first",
                    null, u"x"});
  cds.AppendRecord({-2147483647 - 1, u"", u"", -DBL_MAX, Currency::FromDouble(-922337203685477.0),
                    Variant::FromDateTime(-693593), Variant::FromDateTime(2958465.999), Variant::FromDateTime(0),
                    false, static_cast<long long>(INT64_MIN), -32768, u"", null, u"'*%_"});
  cds.AppendRecord({2147483647, u"中文*", u"a%b_c", DBL_MAX, Currency::FromDouble(922337203685477.0),
                    Variant::FromDateTime(2958465), Variant::FromDateTime(-1.5), Variant::FromDateTime(0.999),
                    true, static_cast<long long>(INT64_MAX), 32767, u"1e308", null, u"NULL"});
  cds.AppendRecord({null, null, null, null, null, null, null, null, null, null, null, null, null, null});
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t options = in.Byte();
  const String text = Utf8ToString(in.Rest());

  TClientDataSet cds(nullptr);
  MakeRows(cds);
  TFilterOptions o;
  if (options & 1) o += TFilterOption::foCaseInsensitive;
  if (options & 2) o += TFilterOption::foNoPartialCompare;
  try {
    cds.SetFilterOptions(o);
    cds.SetFilter(text);
    cds.SetFiltered(true);
  } catch (const EDatabaseError&) {
  } catch (const EVariantError&) {
  } catch (const EMathError&) {
  } catch (const EConvertError&) {
  }
  Integer rows = 0;
  for (cds.First(); !cds.Eof(); cds.Next())
    if (++rows > 4) FuzzFail("the filtered set shows more rows than it holds");
  if (rows != cds.RecordCount()) FuzzFail("walking the filtered set does not visit RecordCount rows");
}
