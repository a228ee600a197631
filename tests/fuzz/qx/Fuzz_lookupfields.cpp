// The lookup combo's lookup field list and its column lines: the
// input is a selector byte (UseTFields, titles and column lines), the
// field list, then the Selected lines, one per input line. The lookup
// fields are resolved from them (raising and not), the drop-down's columns
// are measured and the drop-down opens and closes. Only the named errors
// may escape: "Field '<the whole field list>' not found" when the value
// field is missing and raising is asked for, the platform's conversion
// error for a width that is not a number, and, while the drop-down opens,
// the string list's index error for a column line too short to give the
// width and title its fields are set from; resolved fields always belong to
// the lookup table and the display field is set exactly when a value field
// is.
#include <string>

#include "../FuzzTarget.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"

namespace {

using LO = TqxDBLookupListOption;

// The combo with its drop-down guard in reach.
class TGuardedCombo : public TqxDBCustomLookupCombo {
 public:
  using TqxDBCustomLookupCombo::InDropDownEvent;
  using TqxDBCustomLookupCombo::TqxDBCustomLookupCombo;
};

struct TSetting {
  TForm* Form = nullptr;
  TClientDataSet* Table = nullptr;
};

TSetting Start() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  RegisterDBClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();
  InitializeQxEdits();
  TSetting s;
  s.Form = new TForm(Application, 0);
  s.Form->SetBounds(10, 10, 400, 300);
  s.Table = new TClientDataSet(s.Form);
  s.Table->FieldDefs()->Add(u"CUST_NO", TFieldType::ftInteger, 0);
  s.Table->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  s.Table->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  s.Table->CreateDataSet();
  for (Integer i = 0; i < 12; ++i)
    s.Table->AppendRecord({Variant(1001 + i), Variant(u"客戶" + IntToStr(i)), Variant(u"臺北")});
  s.Form->Show();
  return s;
}

bool OwnField(TDataSet* Table, TField* Field) { return !Field || Field->DataSet() == Table; }

// Runs a step; the conversion error is allowed where a width is read.
template <class Step>
void AllowingConversion(Step step) {
  try {
    step();
  } catch (const EConvertError&) {
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const TSetting setting = Start();
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const String fieldList = Utf8ToString(in.Part());

  auto* combo = new TGuardedCombo(setting.Form);
  combo->SetParent(setting.Form);
  combo->SetBounds(10, 10, 200, 25);
  combo->SetUseTFields((selector & 1) == 0);
  TqxDBLookupListOptions options;
  if (selector & 2) options.Include(LO::loTitles);
  if (selector & 4) options.Include(LO::loColLines);
  combo->SetOptions(options);
  while (!in.Empty()) combo->Selected()->Add(Utf8ToString(in.Part()));
  AllowingConversion([&] { combo->SetLookupTable(setting.Table); });
  TqxPopupGrid* grid = combo->Grid();
  try {
    combo->SetLookupField(fieldList);
  } catch (const EInvalidOperation& e) {
    if (e.Message != u"Field '" + fieldList + u"' not found")
      FuzzFail("the field list raised " + StringToUtf8(e.Message));
  } catch (const EConvertError&) {
    // The layout rebuilt after the field list reads the column widths.
  }
  AllowingConversion([&] { grid->ResolveLookupFields(false); });
  for (TField* f : {grid->ValueFld(), grid->ValueFld2(), grid->ValueFld3(), grid->DisplayFld()})
    if (!OwnField(setting.Table, f)) FuzzFail("a resolved field is not the lookup table's");
  if ((grid->ValueFld() != nullptr) != (grid->DisplayFld() != nullptr))
    FuzzFail("a display field without a value field, or the other way round");
  if (grid->LookupFieldCount() < 0 || grid->LookupFieldCount() > 3) FuzzFail("more than three value fields");
  AllowingConversion([&] {
    combo->DropDownColumnsWidth(0);
    combo->DropDownColumnsWidth(1);
  });
  try {
    AllowingConversion([&] { combo->DropDown(); });
  } catch (const EStringListError&) {
  }
  if (combo->InDropDownEvent) FuzzFail("the drop-down's guard stayed raised");
  combo->CloseUp(false);
  combo->Free();
}
