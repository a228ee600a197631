// Locating the last segment of a date/time picker's text against one
// FormatDateTime of the same value (processor time, alternately,
// bench/support/CpuRatios.h): the short-date-long-time form "c" in a
// day-first English locale, and the Taiwan long date format with its quoted
// literals. Each round is 100 calls of either side; aim: at most 1.5.
#include "bench/support/CpuRatios.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "source/windows/edits/qxdtsegments.h"

namespace {

void EnglishDayFirst() {
  TFormatSettings& fs = FormatSettings();
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.ShortTimeFormat = u"hh:nn";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
}

void Compare(benchmark::State& state, bool taiwan) {
  TLocaleGuard guard;
  if (!taiwan) EnglishDayFirst();
  TqxDTFormatModel model;
  if (taiwan) {
    model.UnboundDataType = TqxDTEditDataType::qxDTEdtDate;
    model.DateFormat = TDTDateFormat::dfLong;
  } else {
    model.DisplayFormat = u"c";
  }
  const String format = model.GetEffectiveDisplayFormat(true);
  const Integer last = model.GetSegmentCount();
  const TDateTime value = EncodeDateTime(2024, 3, 5, 15, 4, 5, 0);
  std::size_t sink = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < 100; ++i) {
          TqxDTSegment s;
          model.LocateSegment(last, value + i, s);
          sink += static_cast<std::size_t>(s.Start);
        }
      },
      [&] {
        for (int i = 0; i < 100; ++i) sink += FormatDateTime(format, value + i).size();
      });
  benchmark::DoNotOptimize(sink);
}

void BM_LocateLastSegment_c(benchmark::State& state) { Compare(state, false); }
void BM_LocateLastSegment_TaiwanLong(benchmark::State& state) { Compare(state, true); }

BENCHMARK(BM_LocateLastSegment_c)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_LocateLastSegment_TaiwanLong)->UseManualTime()->Iterations(2000);

}  // namespace
