// The families of sheets picker-sample writes, one function each (each in
// its own source file), and the small drawing helpers they share. Every
// family writes its PNGs into Folder and answers whether all were written.
#pragma once

#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

// The image picker: its list in two layouts, closed and open.
bool ImageSheets(const std::string& Folder);
// The colour picker: the list, the palette, the cube with hot and selected
// cells, the spectrum.
bool ColorSheets(const std::string& Folder);
// The multi-column picker in three styles; the detail picker with Chinese
// captions and notes.
bool MultiColumnDetailSheets(const std::string& Folder);
// The analogue clock in several looks, and the time picker open.
bool ClockSheets(const std::string& Folder);
// The platform's date-time picker closed, with its calendar open, in up-down
// mode and unchecked.
bool DateTimePickerSheets(const std::string& Folder);
// The memo picker's edit line and its memo open; the track-bar picker closed
// and open.
bool MemoTrackBarSheets(const std::string& Folder);

namespace sheets {

// Lets the queued messages run (paints included).
void Pump();
// A form of that client size at the screen's top left, in the button face
// colour.
TForm* NewForm(Integer ClientWidth, Integer ClientHeight);
// A white 32-bit sheet.
TBitmap* NewShot(Integer Width, Integer Height);
// The whole window (frame included) as the screen shows it, placed in the
// shot at its screen position relative to Origin, shifted by At.
void GrabWindow(HWND Wnd, TBitmap& Shot, TPoint Origin, TPoint At);
// A part of a control's client area, placed at At.
void GrabClient(TWinControl* Control, const TRect& Part, TBitmap& Shot, TPoint At);
// A small black caption.
void Label(TBitmap& Shot, Integer X, Integer Y, const String& Text);
// The mouse moved to, pressed or released at a screen point, as a person
// gives it.
void MouseMove(TPoint At);
void MouseClick(TPoint At);
bool Save(TBitmap& Shot, const std::string& File);

}  // namespace sheets
