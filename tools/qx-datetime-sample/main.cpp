// Draws the data-aware date/time picker and month calendar headless and
// writes their pictures into the folder given (default "."): see
// PickerPictures.h and CalendarPictures.h for the files.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "tools/qx-datetime-sample/CalendarPictures.h"
#include "tools/qx-datetime-sample/PickerPictures.h"

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const String folder = Utf8ToString(argc > 1 ? argv[1] : ".");
  RegisterUiClasses();
  Application->Initialize();
  InitializeQxIntl();
  InitializeQxEdits();
  bool ok = WritePickerPictures(folder);
  ok = WriteCalendarPictures(folder) && ok;
  FinalizeQxEdits();
  FinalizeQxIntl();
  if (!ok) std::cerr << "qx-datetime-sample: a picture could not be written\n";
  return ok ? 0 : 1;
}
