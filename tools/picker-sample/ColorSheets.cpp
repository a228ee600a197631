// colour-picker.png: the colour picker closed (its face with the caption,
// the hex, web-name and RGB texts and without text), and open in its four
// styles: the named colours (one chosen, one hot), the palette (a box
// chosen, another hot), the cube (a cell chosen, another hot) and the
// spectrum (the hot swatch after a move over the picture).
#include <memory>

#include "Sheets.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "platform/ui/ExtCtrls.h"

namespace {

using namespace toolsupport;

// A 170 by 21 picker at the left edge of f, Top pixels down, filled with the default colour list.
TVynColorPickerDropDown* NewPicker(TForm* f, Integer Top) {
  auto* p = new TVynColorPickerDropDown(f);
  p->SetParent(f);
  p->SetBounds(5, Top, 170, 21);
  p->AddDefaultColors();
  return p;
}

// Five closed faces stacked 27 pixels apart on one borderless form 145 pixels tall. Each picker is
// moved to x = 85 so that its title, drawn at At.X + 4, sits to its left.
bool Faces(TBitmap& Shot, TPoint At) {
  const struct {
    const char16_t* Title;
    TColor Color;
    TColorValueText Text;
    bool ShowText;
  } faces[] = {{u"named", 0x0000FF, TColorValueText::cvtNone, true},
               {u"cvtHex", 0x2100A5, TColorValueText::cvtHex, true},
               {u"cvtWebName", 0x2D52A0, TColorValueText::cvtWebName, true},
               {u"cvtRGB", 0x2100A5, TColorValueText::cvtRGB, true},
               {u"ShowText off", 0x20A020, TColorValueText::cvtHex, false}};
  TForm* f = NewForm(260, 5 * 27 + 10);
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  for (Integer i = 0; i < 5; ++i) {
    TVynColorPickerDropDown* p = NewPicker(f, 5 + 27 * i);
    p->SetLeft(85);
    p->SetColorValueText(faces[i].Text);
    p->SetShowText(faces[i].ShowText);
    p->SetSelectedColor(faces[i].Color);
  }
  f->Show();
  Pump();
  // The origin is the form's own corner, so the form lands on the sheet at At.
  GrabWindow(f->Handle(), Shot, TPoint{f->Left(), f->Top()}, At);
  // The titles are drawn after the grab, so they lie on top of the grabbed form.
  for (Integer i = 0; i < 5; ++i) Label(Shot, At.X + 4, At.Y + 8 + 27 * i, faces[i].Title);
  f->Free();
  Pump();
  return true;
}

}  // namespace

bool ColorSheets(const std::string& Folder) {
  constexpr Integer kCell = 240, kHeight = 300;
  // Four 240-pixel columns, one per selection style, 960 pixels wide; the extra 160 below kHeight
  // holds the closed faces, which Faces places at y = 300.
  std::unique_ptr<TBitmap> shot(NewShot(4 * kCell, kHeight + 160));
  const struct {
    const char16_t* Title;
    TColorSelectionStyle Style;
    TColor Color;
  } scenes[] = {{u"csList", TColorSelectionStyle::csList, 0x008080},
                {u"csDiscrete", TColorSelectionStyle::csDiscrete, 0xD48D54},
                {u"csColorCube", TColorSelectionStyle::csColorCube, 0xFFFFFF},
                {u"csSpectrum", TColorSelectionStyle::csSpectrum, 0x2100A5}};
  for (Integer i = 0; i < 4; ++i) {
    TForm* f = NewForm(kCell - 20, 40);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    TVynColorPickerDropDown* p = NewPicker(f, 8);
    // The chosen colour is set after the style, so the open list shows it chosen.
    p->SetColorSelectionStyle(scenes[i].Style);
    p->SetColorValueText(TColorValueText::cvtHex);
    p->SetSelectedColor(scenes[i].Color);
    f->Show();
    p->SetFocus();
    p->ShowDropDown();
    Pump();
    // Something hot under the mouse in each.
    TPoint hot;
    // For the spectrum, over stays null because that case moves the mouse itself, over the
    // spectrum picture at 70,50.
    TWinControl* over = nullptr;
    switch (scenes[i].Style) {
      case TColorSelectionStyle::csList: {
        TRect r;
        p->ItemSelector()->SelectorPanel()->GetItemRect(5, r);
        over = p->ItemSelector()->SelectorPanel();
        // The hot point is 5 pixels inside item 5's rectangle; the palette and the cube use item
        // 27 and cell 40 in the same way.
        hot = {r.Left + 5, r.Top + 5};
        break;
      }
      case TColorSelectionStyle::csDiscrete: {
        TRect r;
        p->ColorSelector()->GetItemRect(27, r);
        over = p->ColorSelector();
        hot = {r.Left + 5, r.Top + 5};
        break;
      }
      case TColorSelectionStyle::csColorCube:
        over = p->ColorCubePanel();
        hot = p->ColorCubePanel()->Cell(40).Center;
        break;
      case TColorSelectionStyle::csSpectrum: {
        TImage* img = p->SpectrumPanel()->SpectrumImage();
        MouseMove(img->ClientToScreen(TPoint{70, 50}));
        break;
      }
    }
    // The point is in the panel's client coordinates, so it is turned into a screen point before
    // the move.
    if (over) MouseMove(over->ClientToScreen(hot));
    toolsupport::Label(*shot, i * kCell + 4, 4, scenes[i].Title);
    const TPoint origin{f->Left() - 5, f->Top() - 24};
    GrabWindow(f->Handle(), *shot, origin, TPoint{i * kCell, 0});
    // The drop-down is grabbed with the form's origin and offset, so it lands where it stands
    // below the face.
    GrabWindow(p->DropDownForm()->Handle(), *shot, origin, TPoint{i * kCell, 0});
    p->HideDropDown(true);
    f->Free();
    Pump();
  }
  Faces(*shot, TPoint{5, kHeight});
  return Save(*shot, Folder + "/colour-picker.png");
}
