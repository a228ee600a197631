// Text handed to the time picker (cell texts from worksheets and
// clipboards). The first byte chooses the layout: bit 0 the seconds field,
// bit 1 the locale's time separator ("." instead of ":"), bit 2 the edit
// without its mask (so that any text reaches the reading as it is). The
// rest are texts, one per line (NUL characters dropped: an edit holds
// none), each written into the picker in turn.
//
// The only error is the conversion error of an out-of-range digit field,
// after which the time and the text are those before it; the time is
// always a time of day, and a text that was read shows that time.
#include <cmath>
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "EditorUnits.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/Forms.h"

namespace {

std::string Utf8(const String& S) { return StringToUtf8(S); }

String Shown(TVynTimePickerDropDown* P, TDateTime T) {
  Word h, m, s, ms;
  DecodeTime(T, h, m, s, ms);
  return P->FormatTime(h, m, s);
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  StartEditorUnits();
  TFuzzInput in(Data, Size);
  const std::uint8_t flags = in.Byte();
  TLocaleGuard locale;
  if (flags & 2) FormatSettings().TimeSeparator = u'.';
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* picker = new TVynTimePickerDropDown(form);
  picker->SetParent(form);
  picker->SetBounds(10, 10, 200, 21);
  picker->SetShowSeconds(flags & 1);
  if (flags & 4) picker->SetEditMask(String());
  form->Show();
  std::string broke;
  while (!in.Empty() && broke.empty()) {
    String text = Utf8ToString(in.Part());
    std::erase(text, u'\0');
    const TDateTime before = picker->Time();
    try {
      picker->SetText(text);
      const TDateTime t = picker->Time();
      if (!(t >= 0 && t < 1)) broke = "not a time of day after " + Utf8(text);
      else if (t != before && picker->GetText() != Shown(picker, t))
        broke = "the text " + Utf8(picker->GetText()) + " does not show the time read from " + Utf8(text);
    } catch (const EConvertError& e) {
      if (e.Message != u"Invalid argument to time encode")
        broke = "conversion error " + Utf8(e.Message) + " for " + Utf8(text);
      else if (picker->Time() != before || picker->GetText() != Shown(picker, before))
        broke = "a refused text changed the picker: " + Utf8(text);
    }
  }
  form->Free();
  if (!broke.empty()) FuzzFail(broke);
}
