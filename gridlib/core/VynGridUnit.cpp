// The grid unit's start and end: class registration, the library's
// resources, the common-controls check and the registered clipboard format
// and window message.
#include <cstdio>
#include <exception>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"
#include "platform/ui/Windows.h"

namespace {
int gStarts = 0;
UINT gClipboardFormat = 0;
UINT gEditDoneMessage = 0;
bool gDatePickers = false;
}  // namespace

void InitOle() { OleInitialize(nullptr); }

void InitializeVynGrid() {
  if (gStarts++ > 0) return;
  InitOle();
  // A registration fault must not stop the program's start, but it is said:
  // layouts naming the grid's classes would fail later without a reason.
  try {
    RegisterVynGridClasses();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "InitializeVynGrid: registering the grid's classes failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "InitializeVynGrid: registering the grid's classes failed\n");
  }
  RegisterResources_gridlib();
  // 4.70 or later (an unreadable version, -1, counts as older).
  const Integer v = TVynStringGrid::GetFileVersionNumber(u"comctl32.dll");
  gDatePickers = v >= 0x40046;
  gClipboardFormat = RegisterClipboardFormat(u"TVynStringGrid Cells");
  gEditDoneMessage = RegisterWindowMessage(u"GridEditDone");
}

void FinalizeVynGrid() {
  if (gStarts == 0 || --gStarts > 0) return;
  OleUninitialize();
  ForgetGridServices();
  VynGridHintFontName() = String();
}

UINT VynGridClipboardFormat() { return gClipboardFormat; }
UINT VynGridEditDoneMessage() { return gEditDoneMessage; }
bool VynGridDatePickersAvailable() { return gDatePickers; }
