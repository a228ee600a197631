// grid-editors-datetimepicker.png: the flat date-time picker on one form, a
// row each: a date alone, flat; a date with its embedded time picker, flat
// without and with a single border; and the same with the 3D look, for
// comparison.
#include "Sheets.h"
#include "gridlib/editors/VynDateTimePicker.h"
#include "platform/core/DateUtils.h"

bool DateTimePickerSheets(const std::string& Folder) {
  using namespace editorsample;
  struct TRow {
    const char16_t* Title;
    TVynDateTimeKind Kind;
    TBorderStyle Border;
    bool Ctl3D;
  };
  const TRow rows[] = {
      {u"date, flat", TVynDateTimeKind::dkDate, TBorderStyle::bsNone, false},
      {u"date and embedded time picker, flat", TVynDateTimeKind::dkDateTime, TBorderStyle::bsNone, false},
      {u"the same with a single border", TVynDateTimeKind::dkDateTime, TBorderStyle::bsSingle, false},
      {u"the same with the 3D look", TVynDateTimeKind::dkDateTime, TBorderStyle::bsSingle, true},
  };
  TForm* f = NewForm(300, 4 + 46 * 4, kFormAt);
  Integer y = 4;
  TVynDateTimePicker* first = nullptr;
  for (const TRow& r : rows) {
    Caption(f, 8, y, r.Title);
    auto* p = new TVynDateTimePicker(f);
    p->SetParent(f);
    p->SetBounds(8, y + 16, 230, 24);
    p->SetKind(r.Kind);
    p->SetFormat(u"yyyy/MM/dd");
    p->SetBorderStyle(r.Border);
    p->SetCtl3D(r.Ctl3D);
    p->SetDateTime(EncodeDateTime(2024, 3, 15, 14, 45, 30, 0));
    if (!first) first = p;
    y += 46;
  }
  f->Show();
  first->SetFocus();
  const bool ok = Write(f, Folder, "grid-editors-datetimepicker");
  f->Free();
  Pump();
  return ok;
}
