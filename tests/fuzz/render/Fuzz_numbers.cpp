// Number and date recognition of cell texts under two locales: nothing may
// read outside a text, the program form of a number holds only ASCII
// number characters, and the date parsers raise only the conversion error.
#include "gridlib/render/VynUtil.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 2);
  const String& s = f[0];
  TLocaleGuard guard;
  if (size % 2 == 1) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DateSeparator = u'.';
    FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
  }
  const Integer kind = NumberTextKind(s);
  fuzz::Check(kind == ntkInteger || kind == ntkDecimal || kind == ntkNotANumber || kind == ntkScientific);
  for (Char c : NormalizeNumberText(s)) fuzz::Check(StringView(u"-+.eE0123456789").find(c) != StringView::npos);
  NormalizeDecimalSeparator(s);
  TDateTime d = 0;
  if (ParseDateTimeText(s, d)) fuzz::Check(d >= -693594 && d < 2958466);
  for (auto parse : {&ParseDateMDY, &ParseDateDMY}) {
    try {
      parse(s);
    } catch (const EConvertError&) {
      // an impossible calendar date
    }
  }
  LooksLikeDate(s);
  const Integer cell = CellTextKind(s, size % 3 == 0);
  fuzz::Check(cell >= 0 && cell <= 5 && cell != 4);
  TPoint p;
  ParseRowColRef(s, p);
  fuzz::Check(ProperCase(s).size() == s.size());
  String out;
  if (AutoLinkURL(s, UpperCase(f[1]), out)) fuzz::Check(out.size() > s.size());
  else fuzz::Check(out == s);
  return 0;
}
