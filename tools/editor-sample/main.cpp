// Draws the grid library's editors and writes PNG sheets into the folder
// given (default "."), one family of sheets per function of Sheets.h:
//   grid-editors-<kind>.png           the editor of that kind open over the
//                                     cell (1, 1) of a string grid made with
//                                     the library's factory (a combo's list
//                                     dropped in grid-editors-combo-list);
//   grid-editors-calculator-classic.png, grid-editors-calculator-themed.png
//                                     the calculator open, the pointer over
//                                     7 (its halo on the neighbours);
//   grid-editors-datetimepicker.png   the date-time picker flat: a date
//                                     alone, and a date with its embedded
//                                     time picker, against the 3D edge;
//   grid-editors-flat-classic.png, grid-editors-flat-themed.png
//                                     the flat combo and the edit with
//                                     button, without and with the visual
//                                     style, closed and focused.
// Headless unless FERROWICK_UI names another back end (gtk under Xvfb).
#include <cstdlib>
#include <iostream>
#include <string>

#include "Sheets.h"
#include "tools/support/StringGridUnits.h"

int main(int argc, char** argv) {
  if (!std::getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits grid;
  toolsupport::TGridEditorUnits editors;
  bool ok = true;
  ok = GridEditorSheets(folder) && ok;
  ok = CalculatorSheets(folder) && ok;
  ok = DateTimePickerSheets(folder) && ok;
  ok = FlatControlSheets(folder) && ok;
  if (!ok) std::cerr << "editor-sample: a sheet could not be written\n";
  return ok ? 0 : 1;
}
