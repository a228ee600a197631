// The record view's field source and control choice from any Selected,
// control-type and picture-mask lines, laid out headless in both styles:
// Execute either shows the form or raises EConvertError (a Selected width
// that is not a number), never anything else; every row's control sits in
// the scroll box, the label list runs beside the control list, and closing
// the form gives every borrowed control back to its own form. The input:
// an options byte pair, a flags byte (style, navigator, form width), then
// three blocks of lines (a count byte, then the lines up to newlines):
// Selected, ControlType and PictureMasks.
#include <string>

#include "../FuzzTarget.h"
#include "FuzzQxScene.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

void Lines(TFuzzInput& in, TStrings* Into) {
  const std::size_t count = in.Byte() % 24;
  for (std::size_t i = 0; i < count && !in.Empty(); ++i) Into->Add(Utf8ToString(in.Part()));
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = fuzzqx::StartLibraries();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t low = in.Byte(), high = in.Byte(), flags = in.Byte();
  fuzzqx::TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &fuzzqx::TExceptionLog::Record);

  TForm* owner = TForm::CreateNew<TForm>(Application);
  owner->SetBounds(0, 0, 300, 200);
  auto* data = new TClientDataSet(owner);
  data->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  data->FieldDefs()->Add(u"WIDE", TFieldType::ftWideString, 8);
  data->FieldDefs()->Add(u"CODE", TFieldType::ftInteger, 0);
  data->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
  data->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  data->FieldDefs()->Add(u"NOTES", TFieldType::ftMemo, 0);
  data->FieldDefs()->Add(u"PHOTO", TFieldType::ftGraphic, 0);
  data->CreateDataSet();
  data->AppendRecord({Variant(u"名稱"), Variant(u"寬"), Variant(7), Variant(TDateTime(45000)), Variant(1.5),
                      Variant(u"{\\rtf1 x}"), Variant()});
  auto* source = new TDataSource(owner);
  source->SetDataSet(data);
  // Controls a control-type line may borrow.
  auto* edit = new TqxDBEdit(owner);
  edit->SetName(u"E1");
  edit->SetParent(owner);
  edit->SetBounds(3, 4, 50, 21);
  auto* combo = new TqxDBComboBox(owner);
  combo->SetName(u"C1");
  combo->SetParent(owner);
  owner->Show();

  auto* d = new TqxRecordViewDialog(owner);
  d->SetDataSource(source);
  d->Options = TqxRecordViewOptions::FromInt(low | (high & 0x7F) << 8) - TqxRecordViewOption::rvoModalForm;
  d->Style = flags & 1 ? TqxRecordViewStyle::rvsHorizontal : TqxRecordViewStyle::rvsVertical;
  d->FormPosition()->SetWidth(flags & 2 ? (flags >> 2) * 9 : 0);
  d->FormPosition()->SetHeight(flags & 0x80 ? 120 : 0);
  Lines(in, d->Selected());
  Lines(in, d->ControlType());
  Lines(in, d->PictureMasks());
  bool shown = false;
  try {
    shown = d->Execute();
  } catch (const EConvertError&) {
  }
  if (shown) {
    TqxRecordViewForm* form = d->Form();
    if (!form) FuzzFail("a non-modal run left no form");
    if (d->Controls().size() != d->Labels().size()) FuzzFail("the label list does not run beside the controls");
    for (TControl* c : d->Controls())
      if (c->Parent() != form->ScrollBox) FuzzFail("a row's control is not in the scroll box");
    form->Close();
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    if (d->Form()) FuzzFail("the form outlived its close");
  }
  if (edit->Parent() != owner || combo->Parent() != owner) FuzzFail("a borrowed control was not given back");
  if (edit->BoundsRect() != TRect{3, 4, 53, 25}) FuzzFail("a borrowed control lost its place");
  if (!log.Unexpected.empty()) FuzzFail("an error reached the application: " + log.Unexpected);
  owner->Free();
  Application->OnException = TExceptionEvent();
}
