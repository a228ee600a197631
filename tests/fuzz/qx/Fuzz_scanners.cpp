// Typed dates, times and display numbers under three date orders: no scan
// raises or reads outside the text, dates stay in years 1..9999, times in
// one day, and caret parts name a part.
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "source/windows/foundation/QxScanners.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

namespace {

constexpr TDateTime kFirstDay = -693593;  // 0001-01-01
// The bound is exclusive, so ValidDate accepts the whole of the last day.
constexpr TDateTime kLastDay = 2958466;   // the day after 9999-12-31

bool ValidDate(TDateTime d) { return d >= kFirstDay && d < kLastDay; }
// A time is a fraction of one day: 0 is midnight and 1 would be the next day.
bool ValidTime(TDateTime t) { return t >= 0 && t < 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 3);
  const String& s = f[0];
  TLocaleGuard guard;
  TFormatSettings& fs = FormatSettings();
  static const char16_t* const kOrders[] = {u"dd/MM/yyyy", u"M/d/yyyy", u"yyyy/M/d"};
  // size % 3 picks the date order; for example, size 15 gives dd/MM/yyyy and, since 15 % 5 is 0,
  // also '.' for dates and thousands and ',' for decimals.
  fs.ShortDateFormat = kOrders[size % 3];
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  fs.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  if (size % 5 == 0) {
    fs.DateSeparator = u'.';
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
  }

  // Pivots 0 and 9999 are included so two-digit years are tried at both extremes.
  for (Integer pivot : {1950, 1900, 2000, 0, 9999}) {
    TDateTime d = 0;
    if (qxTryScanDateWithPivot(s, d, pivot)) Check(ValidDate(d));
  }
  TDateTime d = 0, t = 0;
  if (qxIsDateText(s)) Check(qxTryScanDate(s, d) && ValidDate(d));
  if (qxIsTimeText(s)) Check(ValidTime(qxTextToTime(s)));
  if (qxIsDateTimeText(s)) Check(ValidDate(qxTextToDateTime(s)));
  Integer pos = 1;
  // pos is 1-based; after a scan it may stand one past the last character, but no further.
  if (qxScanTime(s, pos, t)) Check(ValidTime(t) && pos <= static_cast<Integer>(s.size()) + 1);
  // 0 counts as the answer for text that is not a date.
  Check(qxTextToDate(s) == 0 || ValidDate(qxTextToDate(s)));

  Extended value = 0;
  qxTryDisplayTextToFloat(s, value, f[1].substr(0, 40));
  qxTryDisplayTextToFloat(f[1], value, u"#,##0.00;(#,##0.00)");
  if (qxIsIntegerText(s) && !s.empty() && s != u"-") Check(qxIsFloatText(s) || s.size() > 300);

  // The caret runs from one before the text to one past its end.
  for (Integer caret = -1; caret <= static_cast<Integer>(s.size()) + 1; ++caret) {
    Check(qxGetDateTimePartAtPos(caret, s, false) <= qxdpAmPm);
    Check(qxGetDateTimePartAtPos(caret, s, true) <= qxdpAmPm);
    Check(qxGetTimePartAtPos(caret, s) <= qxdpAmPm);
  }
  // These run past the valid ranges on purpose: year 0..10000, month 0..13, day 0..32; for
  // example, size 100 gives year 3700, month 2, day 1.
  const Word year = static_cast<Word>(size * 37 % 10001), month = static_cast<Word>(size % 14),
             day = static_cast<Word>(size % 33);
  if (qxTryEncodeDate(year, month, day, d)) Check(ValidDate(d));
  Check(qxNextDayOfMonth(year, month, day) <= 31 && qxPrevDayOfMonth(year, month, day) <= 31);
  return 0;
}
