// Date and time text as StrToDate, StrToTime and StrToDateTime read it, with
// locale settings from the input (the first byte says which: date order and
// separator, time formats and markers, the two-digit year window), then the
// text, then a FormatDateTime format. The Try forms and the raising forms
// agree; a date read formats with any format; under the default settings a
// date printed reads back as the same day.
#include "Agree.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

Char FirstOr(const String& s, Char fallback) { return s.empty() ? fallback : s[0]; }

void ReadAndFormat(const String& text, bool (*tryRead)(StringView, TDateTime&), TDateTime (*read)(StringView),
                   const String& format) {
  TDateTime value = 0;
  if (!Agree<TDateTime>(text, tryRead, read, value)) return;
  (void)FormatDateTime(format, value);
  (void)DateTimeToStr(value);
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TLocaleGuard keep;
  TFormatSettings& fs = FormatSettings();
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  if (pick & 1) {
    fs.ShortDateFormat = Utf8ToString(in.Part());
    fs.DateSeparator = FirstOr(Utf8ToString(in.Part()), fs.DateSeparator);
  }
  if (pick & 2) {
    fs.ShortTimeFormat = Utf8ToString(in.Part());
    fs.LongTimeFormat = Utf8ToString(in.Part());
    fs.TimeSeparator = FirstOr(Utf8ToString(in.Part()), fs.TimeSeparator);
    fs.DecimalSeparator = FirstOr(Utf8ToString(in.Part()), fs.DecimalSeparator);
    fs.TimeAMString = Utf8ToString(in.Part());
    fs.TimePMString = Utf8ToString(in.Part());
  }
  if (pick & 4) fs.TwoDigitYearCenturyWindow = in.Byte();
  const String text = Utf8ToString(in.Part());
  const String format = Utf8ToString(in.Rest());

  ReadAndFormat(text, &TryStrToDate, &StrToDate, format);
  ReadAndFormat(text, &TryStrToTime, &StrToTime, format);
  ReadAndFormat(text, &TryStrToDateTime, &StrToDateTime, format);

  for (TDateTime v : {0.0, -693593.0, 2958465.99999, 36526.5, -1.75})
    (void)FormatDateTime(format, v);

  TDateTime day = 0;
  if ((pick & 7) == 0 && TryStrToDate(text, day)) {
    TDateTime again = 0;
    if (!TryStrToDate(DateToStr(day), again) || again != DateOf(day))
      FuzzFail("a date printed with the default settings does not read back");
  }
}
