// The families of sheets editor-sample writes, one function each (each in
// its own source file), and the helpers they share. Every sheet is a shown
// form pictured with the windows over it (a dropped list, a drop-down's
// window) where they stand: headless from the window layer, under GTK from
// the X server's screen. Every family writes its PNGs into Folder and
// answers whether all were written.
#pragma once

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "tools/support/SampleSheets.h"

// Each editor open over a grid cell, one sheet per kind; a kind the editor
// factory does not make is skipped with a line on standard error.
bool GridEditorSheets(const std::string& Folder);
// The calculator open in a classic and a themed style, a button hot.
bool CalculatorSheets(const std::string& Folder);
// The date-time picker flat, with and without its embedded time picker.
bool DateTimePickerSheets(const std::string& Folder);
// The flat combo and the edit with button, classic and themed.
bool FlatControlSheets(const std::string& Folder);

namespace editorsample {

// Forms stand at (40, 40); the sheet helpers are the samples' own.
using namespace toolsupport;
constexpr TPoint kFormAt{40, 40};

// A caption on the form.
void Caption(TForm* Form, Integer X, Integer Y, const String& Text);
// A key pressed and released through the window layer's input queue, with
// a modifier held when given.
void Press(Word Vk, Word Modifier = 0);
// The shown form's picture as Folder/Name.png, reported on the standard
// output (or on the standard error when it could not be written).
bool Write(TForm* Form, const std::string& Folder, const std::string& Name);

}  // namespace editorsample
