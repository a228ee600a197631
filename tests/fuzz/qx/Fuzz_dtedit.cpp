// The date/time picker's segment editor over any format, value, range and
// key sequence: no key raises, and the value is always empty or within the
// range. The input: a settings byte (kind, options, locale), the epoch and
// the minute interval, eight bytes each for the value and the two limits,
// the starting segment, the format up to a newline, then the keys (one byte
// a key: the low seven bits the key code, the high bit Shift).
#include <cmath>

#include "../FuzzTarget.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "source/windows/edits/qxdtsegments.h"
#include "tests/source/windows/edits/QxDTSegmentsTestSupport.h"

namespace {

// A date in years 1800..2200 (0 for a zero byte pair), with a time of day
// from the last byte.
TDateTime DateOf(TFuzzInput& in) {
  const unsigned hi = in.Byte(), lo = in.Byte(), t = in.Byte();
  if (hi == 0 && lo == 0) return 0;
  const TDateTime first = EncodeDate(1800, 1, 1);
  return first + (hi << 8 | lo) * 2.3 + t / 256.0;
}

bool WithinRange(TDateTime v, TDateTime minDate, TDateTime maxDate) {
  if (v == 0) return true;
  if (minDate != 0 && v < minDate) return false;
  if (maxDate != 0 && std::trunc(v) > maxDate) return false;
  return true;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  TLocaleGuard guard;
  const std::uint8_t settings = in.Byte();
  if (settings & 1) qxtest::EnglishDayFirst();
  qxtest::TDTHostDouble h;
  h.model.UnboundDataType = static_cast<TqxDTEditDataType>((settings >> 1) % 3);
  h.editor.FSettings.Options = settings & 8 ? TqxDTOptions{} : TqxDTOptions{TqxDTOption::qxDTOAutoAdvance};
  h.editor.FSettings.RoundMinutes = settings & 16;
  h.editor.FSettings.AutoFillDateAndTime = settings & 32;
  h.editor.FSettings.FirstDayOfWeek = settings >> 5;
  h.editor.FSettings.Epoch = 1900 + in.Byte() * 2;
  h.editor.FSettings.MinutesInterval = static_cast<std::int8_t>(in.Byte());
  TDateTime value = DateOf(in);
  TDateTime minDate = DateOf(in), maxDate = DateOf(in);
  if (minDate != 0) minDate = std::trunc(minDate);
  if (maxDate != 0) maxDate = std::trunc(maxDate);
  if (minDate != 0 && maxDate != 0 && maxDate < minDate) std::swap(minDate, maxDate);
  if (value != 0 && !WithinRange(value, minDate, maxDate)) value = minDate != 0 ? minDate : maxDate;
  h.editor.FSettings.MinDate = minDate;
  h.editor.FSettings.MaxDate = maxDate;
  h.now = EncodeDateTime(2024, 3, 13, 10, 20, 30, 0);
  const std::uint8_t pos = in.Byte();
  const std::string_view format = in.Part('\n');
  h.model.DisplayFormat = String(format.begin(), format.end());
  h.Show(value);
  h.editor.FPos = 1 + pos % 8;
  h.editor.SelectSegment();
  const bool timeKind = h.model.IsTimeKind();
  for (char c : in.Rest()) {
    const auto b = static_cast<std::uint8_t>(c);
    Word key = b & 0x7F;
    static const Word extra[] = {VK_LEFT,    VK_RIGHT, VK_UP,       VK_DOWN,  VK_HOME,     VK_END,
                                 VK_DELETE,  VK_BACK,  VK_OEM_2,    VK_OEM_1, VK_OEM_PLUS, VK_OEM_MINUS,
                                 VK_NUMPAD5, VK_ADD,   VK_SUBTRACT, VK_DIVIDE};
    if (key < 16) key = extra[key];
    const TShiftState shift = b & 0x80 ? TShiftState{ssShift} : TShiftState{};
    try {
      h.Key(key, shift);
      if (b % 23 == 0) h.editor.CommitDigitEdit();
      if (b % 29 == 0) h.editor.ClickAt(b, h.value, [](StringView s) { return static_cast<Integer>(s.size()) * 7; });
    } catch (const std::exception&) {
      FuzzFail("a key raised");
    }
    if (!timeKind && !WithinRange(h.value, minDate, maxDate)) FuzzFail("value outside the range");
    // A pending entry's day lies in the range (before 1899-12-30 a time of
    // day makes the value smaller than its day).
    const TDateTime pending = std::trunc(h.editor.CurrentDigitEditDateTime);
    if (pending != 0 &&
        (pending < std::trunc(h.editor.EffectiveMin()) || pending > std::trunc(h.editor.EffectiveMax())))
      FuzzFail("pending value outside the range");
    if (h.selStart < 0 || h.selLength < 0 || h.selStart + h.selLength > static_cast<Integer>(h.text.size()))
      FuzzFail("selection outside the text");
  }
}
