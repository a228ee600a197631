// The date/time picker's display-format model over any format and value:
// nothing raises or reads outside the format, and every segment it places
// lies on the formatter's own characters (the text up to a segment is a
// prefix of FormatDateTime's text, and the segment ends where that text
// does). The input: a locale byte, a kind byte, eight value bytes, then the
// format (bytes as Latin-1, 0xFF as a CJK character).
#include <cmath>
#include <cstring>

#include "../FuzzTarget.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "source/windows/edits/qxdtsegments.h"
#include "tests/source/windows/edits/QxDTSegmentsTestSupport.h"

namespace {

String FormatOf(std::string_view bytes) {
  String s;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    s.push_back(b == 0xFF ? u'年' : static_cast<Char>(b));
  }
  return s;
}

// A value in years 1..9999 from eight bytes.
TDateTime ValueOf(TFuzzInput& in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | in.Byte();
  const double span = MaxDateTime - MinDateTime;
  return MinDateTime + static_cast<double>(bits % 1000000007ULL) / 1000000007.0 * span;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  TLocaleGuard guard;
  const std::uint8_t locale = in.Byte();
  if (locale % 2 == 1) qxtest::EnglishDayFirst();
  const std::uint8_t kind = in.Byte();
  const TDateTime value = ValueOf(in);
  const String format = FormatOf(in.Rest());

  TqxDTFormatModel m;
  m.DisplayFormat = format;
  m.UnboundDataType = static_cast<TqxDTEditDataType>(kind % 3);
  m.DateFormat = kind & 4 ? TDTDateFormat::dfLong : TDTDateFormat::dfShort;
  if (kind & 8) {
    m.Bound = true;
    m.FieldType = kind & 16 ? TFieldType::ftTimeStamp : TFieldType::ftDate;
    m.FieldDisplayFormat = format;
    m.DisplayFormat.clear();
  }
  const String expanded = m.GetExpandedDisplayFormat();
  for (Integer pos = 1; pos <= static_cast<Integer>(expanded.size()); ++pos) {
    const Integer before = pos;
    TqxDTFormatModel::ReadFormatToken(expanded, pos);
    if (pos < before || pos > static_cast<Integer>(expanded.size())) FuzzFail("token read outside the format");
  }
  const String effective = m.GetEffectiveDisplayFormat(true);
  const String shown = FormatDateTime(effective, value);
  Word h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(value, h, n, s, ms);
  // The formatter leaves out the time of "c" at midnight; the model keeps
  // those segments (its visible count drops instead).
  const bool hiddenTime = h == 0 && n == 0 && s == 0 && ms == 0 && effective.find(u'c') != String::npos;
  const Integer count = m.GetSegmentCount();
  for (Integer k = 1; k <= count + 1; ++k) {
    TqxDTSegment seg;
    const bool found = m.LocateSegment(k, value, seg);
    if (found != (k <= count)) FuzzFail("segment count and locator disagree");
    if (!found) break;
    if (seg.Start < 0 || seg.Start + seg.Length != static_cast<Integer>(seg.Text.size()))
      FuzzFail("segment outside its text");
    if (!hiddenTime && shown.compare(0, seg.Text.size(), seg.Text) != 0) FuzzFail("model differs from formatter");
  }
  const Integer visible = m.GetVisibleSegmentCount(shown, value);
  if (visible < 0 || visible > std::max<Integer>(count, 1)) FuzzFail("visible count out of bounds");
  m.AllSegmentsShown(shown, value);
  m.FormatValue(value);
  TqxDTFormatModel::FormatHasDatePart(format);
  TqxDTFormatModel::FormatHasTimePart(format);
  TqxDTFormatModel::FormatHasAmPm(format);
}
