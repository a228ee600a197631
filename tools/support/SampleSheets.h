// The small rig of the sample programs that picture shown controls into
// PNG sheets for a person to look at: forms to hold the controls, white
// sheets, copies of what the window layer shows (a whole window with its
// frame, or a part of a control's client area), captions, the mouse as a
// person moves it, and the PNG file.
//
// Every grab lets the queued messages run first, so the picture is the
// painted one. A grab outside the sheet is clipped by the sheet. The mouse
// goes through the window layer's input queue (hover, capture and
// pop-ups see what they would see from a back end), at screen points.
#pragma once

#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace toolsupport {

// Lets the queued messages run (paints included).
void Pump();
// A form of that client size in the button face colour, owned by the
// application, its top left at At (screen coordinates).
TForm* NewForm(Integer ClientWidth, Integer ClientHeight, TPoint At = TPoint{0, 0});
// A white 32-bit sheet; the caller frees it.
TBitmap* NewShot(Integer Width, Integer Height);
// The whole window (frame included) as the screen shows it, placed in the
// shot at its screen position relative to Origin, shifted by At.
void GrabWindow(HWND Wnd, TBitmap& Shot, TPoint Origin, TPoint At);
// A part of a control's client area, placed at At.
void GrabClient(TWinControl* Control, const TRect& Part, TBitmap& Shot, TPoint At);
// A small black caption (Tahoma 8) on the sheet, its background left as it is.
void Label(TBitmap& Shot, Integer X, Integer Y, const String& Text);
// The left button and the pointer at a screen point, each step handled
// before the call returns.
void MouseMove(TPoint At);
void MouseDown(TPoint At);
void MouseUp(TPoint At);
// Moved there, pressed and released.
void MouseClick(TPoint At);
// The sheet as a PNG file (File in UTF-8); false when it could not be written.
bool Save(TBitmap& Shot, const std::string& File);

}  // namespace toolsupport
