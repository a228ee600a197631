// clock-styles.png: the analogue clock in several styles, shapes, gradients,
// hand shapes and mark settings, with numbers and the AM/PM box, one live
// with its second hand. time-picker-open.png: the time picker closed, and
// open with its embedded platform time picker under the clock.
#include <memory>

#include "Sheets.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/DateUtils.h"

namespace {

// One scene of the clock sheet: its Title is drawn above its cell, and Hour and Minute set the
// fixed time unless Live, when they are not read.
struct TClockScene {
  const char16_t* Title;
  TZUVStyle Style;
  TWatchShape Shape;
  TWatchGradient Gradient;
  TPointerStyle Pointer;
  TTickMarks Marks;
  THourMarkStyle MarkStyle;
  TAMPMFrame Frame;
  Word Hour, Minute;
  bool Live;
};

}  // namespace

bool ClockSheets(const std::string& Folder) {
  using namespace toolsupport;
  using S = TZUVStyle;
  const TClockScene scenes[] = {
      {u"default: circle, lines", S::tsCustom, TWatchShape::wsCircle, TWatchGradient::wgVertical, TPointerStyle::psLine,
       TTickMarks::tmAll, THourMarkStyle::hmsLine, TAMPMFrame::apRect, 10, 8, false},
      {u"Office 2003 blue, short lines", S::tsOffice2003Blue, TWatchShape::wsCircle, TWatchGradient::wgRadial,
       TPointerStyle::psShortLine, TTickMarks::tmAll, THourMarkStyle::hmsQuartDblLine, TAMPMFrame::apRoundRect, 14, 40,
       false},
      {u"Windows 7, round rect, pointers", S::tsWindows7, TWatchShape::wsRoundRect, TWatchGradient::wgDiagonalForward,
       TPointerStyle::psPointer, TTickMarks::tmQuartHours, THourMarkStyle::hmsLine, TAMPMFrame::apRoundRect, 3, 25,
       false},
      {u"Obsidian, square, arrows", S::tsOffice2007Obsidian, TWatchShape::wsRect, TWatchGradient::wgRadial,
       TPointerStyle::psLineArrow, TTickMarks::tmHours, THourMarkStyle::hmsLine, TAMPMFrame::apRect, 20, 50, false},
      {u"Vista, backward diagonal", S::tsWindowsVista, TWatchShape::wsCircle, TWatchGradient::wgDiagonalBackward,
       TPointerStyle::psLine, TTickMarks::tmAll, THourMarkStyle::hmsLine, TAMPMFrame::apRect, 7, 55, false},
      {u"live, second hand", S::tsOffice2007Luna, TWatchShape::wsCircle, TWatchGradient::wgVertical,
       TPointerStyle::psLine, TTickMarks::tmAll, THourMarkStyle::hmsLine, TAMPMFrame::apRoundRect, 0, 0, true},
  };
  // Six cells of 200 pixels in three columns and two rows, each row 20 pixels taller than a cell
  // to leave room for the title above the clock, so the sheet is 600 by 440. More than six scenes
  // would fall below the sheet unless kRows grows.
  constexpr Integer kCell = 200, kColumns = 3, kRows = 2;
  std::unique_ptr<TBitmap> shot(NewShot(kColumns * kCell, kRows * (kCell + 20)));
  bool ok = true;
  Integer i = 0;
  // Each scene gets its own form, which is freed before the next, so no clock's settings carry
  // into another.
  for (const TClockScene& sc : scenes) {
    TForm* f = NewForm(kCell, kCell);
    auto* w = new TVynWatch(f);
    w->SetParent(f);
    w->SetBounds(10, 10, 180, 180);
    w->SetAnimation(false);
    w->SetComponentStyle(sc.Style);
    TWatchAppearance* a = w->Appearance();
    a->SetShape(sc.Shape);
    a->SetBackgroundGradient(sc.Gradient);
    // Only the custom style gets a second background colour here.
    if (sc.Style == S::tsCustom) a->SetBackgroundColorTo(0xE8E8E8);
    a->SetPointerStyle(sc.Pointer);
    a->SetTickMarks(sc.Marks);
    a->SetHourMarkStyle(sc.MarkStyle);
    a->SetAMPMFrame(sc.Frame);
    // The larger hour hand is set only for the pointer hand shape.
    if (sc.Pointer == TPointerStyle::psPointer) a->SetHourPointerSize(6);
    // The live scene runs on its own clock with its second hand; every other scene is pinned to
    // Hour:Minute with zero seconds.
    if (sc.Live) w->Settings()->SetAuto(true);
    else w->SetTime(EncodeTime(sc.Hour, sc.Minute, 0, 0));
    f->Show();
    Pump();
    // The cell comes from the scene's index, for example i = 4 gives column 1 and row 1, so x =
    // 200 and y = 220.
    const Integer x = (i % kColumns) * kCell, y = (i / kColumns) * (kCell + 20);
    Label(*shot, x + 4, y + 2, sc.Title);
    // The 180-pixel clock is placed 10 pixels in and 20 down, under its title.
    GrabClient(w, w->ClientRect(), *shot, TPoint{x + 10, y + 20});
    // Automatic running is turned off for every scene before the form is freed.
    w->Settings()->SetAuto(false);
    f->Free();
    Pump();
    ++i;
  }
  // Save is called before ok is read, so the sheet is always written.
  ok = Save(*shot, Folder + "/clock-styles.png") && ok;

  // The time picker, closed and open with its embedded platform picker.
  std::unique_ptr<TBitmap> open(NewShot(460, 300));
  TForm* f = NewForm(200, 40);
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->SetLeft(100);
  f->SetTop(100);
  auto* p = new TVynTimePickerDropDown(f);
  p->SetParent(f);
  p->SetBounds(5, 8, 120, 21);
  p->SetShowTimePicker(true);
  p->SetComponentStyle(S::tsOffice2003Blue);
  p->SetTime(EncodeTime(16, 42, 15, 0));
  f->Show();
  p->SetFocus();
  Pump();
  // The form sits at 100,100, so this origin is 95,76. The closed grab and the open grab use it
  // with sheet offsets 0 and 230, which matches the labels at 4 and 234.
  const TPoint origin{f->Left() - 5, f->Top() - 24};
  Label(*open, 4, 4, u"closed");
  GrabWindow(f->Handle(), *open, origin, TPoint{0, 0});
  p->ShowDropDown();
  Pump();
  Label(*open, 234, 4, u"open, with the platform time picker");
  GrabWindow(f->Handle(), *open, origin, TPoint{230, 0});
  // The drop-down form is grabbed with the same origin and offset as its picker's form, so it
  // keeps its place relative to the closed face.
  GrabWindow(p->DropDownForm()->Handle(), *open, origin, TPoint{230, 0});
  // The drop-down is hidden before its owner form is freed.
  p->HideDropDown(true);
  f->Free();
  Pump();
  return Save(*open, Folder + "/time-picker-open.png") && ok;
}
