// Pictures of the date-time picker as it is drawn headless: closed, with
// its calendar open (the popup laid over the form where it stands),
// in up-down mode and unchecked. With FERROWICK_SHOT_DIR set they are saved
// there for a person to look at; each is checked for what it must show.
#include <cstdlib>

#include "DateTimePickerFixture.h"
#include "platform/ui/winsys/Backend.h"

namespace {

class DateTimePickerPicturesTest : public DateTimePickerFixture {
 protected:
  // The form's window with the calendar's popup over it, as the screen
  // shows them.
  TSurface picture(TDateTimePicker* P) {
    pump();
    const TSurface form = ui::WindowSurface(form_->Handle());
    TSurface out = TSurface::Create(form.Width(), form.Height());
    for (Integer y = 0; y < form.Height(); ++y)
      for (Integer x = 0; x < form.Width(); ++x) out.SetPixelRGB(x, y, form.PixelRGB(x, y));
    if (HWND cal = P->CalendarHandle()) {
      const TPoint origin = form_->ClientToScreen({0, 0});
      RECT cr{};
      GetWindowRect(cal, &cr);
      const TSurface popup = ui::WindowSurface(cal);
      for (Integer y = 0; y < popup.Height(); ++y)
        for (Integer x = 0; x < popup.Width(); ++x)
          out.SetPixelRGB(cr.Left - origin.X + x, cr.Top - origin.Y + y, popup.PixelRGB(x, y));
    }
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(out.SaveToPng(Utf8ToString(std::string(dir) + "/" + name_ + ".png")));
    }
    return out;
  }
  std::string name_;
};

TEST_F(DateTimePickerPicturesTest, TheFourLooksOfThePicker) {
  const struct {
    const char* Name;
    std::function<void(TDateTimePicker*)> Setup;
    bool Open;
  } looks[] = {
      {"datetimepicker-closed", [](TDateTimePicker*) {}, false},
      {"datetimepicker-open", [](TDateTimePicker*) {}, true},
      {"datetimepicker-updown",
       [](TDateTimePicker* p) {
         p->SetKind(TDateTimeKind::dtkTime);
         p->SetFormat(u"hh:mm:ss");
       },
       false},
      {"datetimepicker-unchecked", [](TDateTimePicker* p) { p->SetShowCheckbox(true); }, false},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.Name);
    name_ = look.Name;
    TDateTimePicker* p = make([&](TDateTimePicker* p) {
      p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 30, 0));
      look.Setup(p);
    });
    if (p->ShowCheckbox()) p->SetChecked(false);
    if (look.Open) key(VK_F4);
    const TSurface shot = picture(p);
    ASSERT_FALSE(shot.IsNull());
    // Under the picker: the form's face, or the open calendar's window.
    EXPECT_EQ(shot.Width(), form_->ClientWidth());
    const TPoint at = p->BoundsRect().BottomRight();
    const DWORD below = shot.PixelRGB(at.X - 100, at.Y + 60);
    const COLORREF face = ColorToRGB(clBtnFace);
    const DWORD faceRGB = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    if (look.Open) EXPECT_NE(below, faceRGB);
    else EXPECT_EQ(below, faceRGB);
    form_->Free();
    form_ = nullptr;
  }
}

}  // namespace
