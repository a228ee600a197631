// Draws the pickers headless and writes PNG sheets into the folder given
// (default "."), one family of sheets per function of Sheets.h; each sheet
// file says what it shows.
#include <cstdlib>
#include <iostream>
#include <string>

#include "Sheets.h"
#include "tools/support/StringGridUnits.h"

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 0);
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits grid;
  toolsupport::TGridEditorUnits editors;
  bool ok = true;
  ok = ImageSheets(folder) && ok;
  ok = ColorSheets(folder) && ok;
  ok = MultiColumnDetailSheets(folder) && ok;
  ok = ClockSheets(folder) && ok;
  ok = DateTimePickerSheets(folder) && ok;
  ok = MemoTrackBarSheets(folder) && ok;
  if (!ok) std::cerr << "picker-sample: a picture could not be written\n";
  return ok ? 0 : 1;
}
