// A form with a data set of every date and time field class (Chinese
// labels), pickers bound to them or unbound, and a plain edit to move the
// focus to; a day-first English locale and a fixed "now".
#pragma once

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/db/Fields.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

class QxPickerFixture : public QxEditsFixture {
 protected:
  void SetUp() override {
    QxEditsFixture::SetUp();
    qxtest::DayFirstLocale();
    FormatSettings().ShortTimeFormat = u"hh:nn";
    headless().VirtualClock().SetDateTime(Today + EncodeTime(10, 30, 0, 0));
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 22);
  }

  // ID, D (date), T (time), DT (date and time), TS (time stamp): one record.
  TClientDataSet* data() {
    cds = qxtest::MakeDataSet(
        form,
        {{u"ID", TFieldType::ftInteger},
         {u"D", TFieldType::ftDate},
         {u"T", TFieldType::ftTime},
         {u"DT", TFieldType::ftDateTime},
         {u"TS", TFieldType::ftTimeStamp}},
        {{1, Day5, EncodeTime(8, 15, 0, 0), Day5 + EncodeTime(14, 45, 30, 0), Day5 + EncodeTime(14, 45, 30, 0)}});
    const char16_t* const labels[] = {u"編號", u"日期", u"時間", u"日期時間", u"時戳"};
    for (Integer i = 0; i < 5; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
    return cds;
  }

  TqxDBDateTimePicker* picker(const String& Field = String(), Integer Top = 10) {
    auto* p = new TqxDBDateTimePicker(form);
    p->SetParent(form);
    p->SetBounds(10, Top, 160, 22);
    if (!Field.empty()) {
      p->SetDataSource(source);
      p->SetDataField(Field);
    }
    return p;
  }

  TDateTimeField* field(const String& Name) { return static_cast<TDateTimeField*>(cds->FieldByName(Name)); }

  const TDateTime Today = EncodeDate(2024, 3, 15);
  const TDateTime Day5 = EncodeDate(2024, 3, 5);
  TLocaleGuard locale;
  TEdit* other = nullptr;
};
