// Draws the pickers headless and writes PNG sheets into the folder given
// (default "."), one family of sheets per function of Sheets.h; each sheet
// file says what it shows.
#include <cstdlib>
#include <iostream>
#include <string>

#include "Sheets.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 0);
  const std::string folder = argc > 1 ? argv[1] : ".";
  InitGridRenderUnits();
  InitializeVynGrid();
  GridServicesDeclined();  // the grid's core alone
  InitGridEditorUnits();
  bool ok = true;
  ok = ImageSheets(folder) && ok;
  ok = ColorSheets(folder) && ok;
  ok = MultiColumnDetailSheets(folder) && ok;
  ok = ClockSheets(folder) && ok;
  ok = DateTimePickerSheets(folder) && ok;
  ok = MemoTrackBarSheets(folder) && ok;
  FinalizeGridEditorUnits();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  if (!ok) std::cerr << "picker-sample: a picture could not be written\n";
  return ok ? 0 : 1;
}
