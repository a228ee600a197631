// Clipboard text pasted into the date/time picker. The input is a selector
// byte (the value kind: date, time or date and time, bound to a field of
// that class or unbound; whether a minimum and a maximum are set), the
// limits' day offsets, then the pasted texts. After every paste the value
// lies within the range, or is the value from before the paste; nothing
// escapes the paste.
#include <cmath>

#include "../FuzzTarget.h"
#include "platform/core/DateUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/qxdbdatetimepicker.h"

namespace {

struct TKind {
  const Char* Name;
  TFieldType Type;
  TqxDTEditDataType Unbound;
};
const TKind kKinds[] = {
    {u"D", TFieldType::ftDate, TqxDTEditDataType::qxDTEdtDate},
    {u"T", TFieldType::ftTime, TqxDTEditDataType::qxDTEdtTime},
    {u"DT", TFieldType::ftDateTime, TqxDTEditDataType::qxDTEdtDateTime},
};

class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) { Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message); }
  std::string Unexpected;
};

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    RegisterDBClasses();
    InitializeQxIntl();
    InitializeQxEdits();
    return true;
  }();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const TKind& kind = kKinds[selector % 3];
  const bool bound = (selector & 0x04) != 0;
  const TDateTime base = EncodeDate(2024, 3, 15);
  const TDateTime minDate = (selector & 0x08) ? base - in.Byte() * 40 : 0;
  const TDateTime maxDate = (selector & 0x10) ? base + in.Byte() * 40 : 0;

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* picker = new TqxDBDateTimePicker(form);
  picker->SetParent(form);
  picker->SetBounds(10, 10, 200, 21);
  if (bound) {
    auto* ds = new TClientDataSet(form);
    ds->FieldDefs()->Add(kind.Name, kind.Type, 0);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(base + 0.25)});
    auto* source = new TDataSource(form);
    source->SetDataSet(ds);
    picker->SetDataSource(source);
    picker->SetDataField(kind.Name);
  } else {
    picker->SetUnboundDataType(kind.Unbound);
    picker->SetDateTime(base + 0.25);
  }
  picker->SetMinDate(minDate);
  picker->SetMaxDate(maxDate);
  form->Show();
  picker->SetFocus();
  const bool timeKind = picker->IsTimeKind();
  while (!in.Empty() && log.Unexpected.empty()) {
    const TDateTime before = picker->DateTime();
    Clipboard()->SetAsText(Utf8ToString(in.Part()));
    try {
      SendMessageW(picker->Handle(), WM_PASTE, 0, 0);
    } catch (const Exception& E) {
      FuzzFail("a paste raised " + StringToUtf8(E.ClassName() + u": " + E.Message));
    }
    const TDateTime after = picker->DateTime();
    if (after == before || timeKind) continue;
    const TDateTime day = std::trunc(after);
    if ((minDate != 0 && day < minDate) || (maxDate != 0 && day > maxDate))
      FuzzFail("a paste stored a value outside the range");
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("a paste raised " + log.Unexpected);
}
