// date-time-picker.png: the platform's date-time picker closed, with its
// calendar dropped down (the popup laid over the sheet where it stands), in
// up-down mode (the time kind) and with its check box cleared.
#include <memory>

#include "Sheets.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"

// Four looks of the date-time picker, drawn one under another 52 pixels apart on a 480 by 400
// sheet.
bool DateTimePickerSheets(const std::string& Folder) {
  using namespace toolsupport;
  struct TLook {
    const char16_t* Title;
    void (*Setup)(TDateTimePicker*);
    bool Open;
  };
  const TLook looks[] = {
      {u"closed", [](TDateTimePicker*) {}, false},
      {u"time kind: up-down", [](TDateTimePicker* p) {
         p->SetKind(TDateTimeKind::dtkTime);
         p->SetFormat(u"hh:mm:ss");
       },
       false},
      {u"check box cleared", [](TDateTimePicker* p) { p->SetShowCheckbox(true); }, false},
      {u"calendar dropped down", [](TDateTimePicker*) {}, true},
  };
  std::unique_ptr<TBitmap> shot(NewShot(480, 400));
  bool ok = true;
  Integer y = 4;
  for (const TLook& look : looks) {
    TForm* f = NewForm(220, 34);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    auto* p = new TDateTimePicker(f);
    // Setup runs before the picker gets its parent and bounds.
    look.Setup(p);
    p->SetParent(f);
    p->SetBounds(6, 6, 200, 23);
    p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 30, 0));
    // Only the look that shows a check box has it cleared.
    if (p->ShowCheckbox()) p->SetChecked(false);
    f->Show();
    p->SetFocus();
    Pump();
    // Subtracting y moves each look down the sheet by its row; the form and the calendar share
    // this origin.
    const TPoint origin{f->Left() - 10, f->Top() - y - 18};
    Label(*shot, 10, y, look.Title);
    if (look.Open) {
      // F4 drops the calendar down in the look that asks for it.
      SendMessageW(p->Handle(), WM_KEYDOWN, VK_F4, 0);
      Pump();
    }
    GrabWindow(f->Handle(), *shot, origin, TPoint{0, 0});
    if (HWND cal = p->CalendarHandle()) {
      GrabWindow(cal, *shot, origin, TPoint{0, 0});
      SendMessageW(p->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      // Having no calendar counts as a failure only for the look meant to be open.
      ok = ok && !look.Open;
    }
    f->Free();
    Pump();
    y += 52;
  }
  return Save(*shot, Folder + "/date-time-picker.png") && ok;
}
