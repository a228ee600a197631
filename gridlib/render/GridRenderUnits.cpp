/*
 * Starts and stops the grid rendering units behind one file-local flag, so repeated or unmatched
 * calls do nothing.
 */
#include "gridlib/render/GridRenderUnits.h"

#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/GDIPicture.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynGDIP.h"
#include "gridlib/render/VynHintInfo.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/VynXPVS.h"
#include "gridlib/render/qyrdd.h"

namespace {
bool started = false;
}

void InitGridRenderUnits() {
  if (started) return;
  // The flag is set before the unit calls, so a start-up that re-enters during these calls returns
  // at once.
  started = true;
  InitThemeLibrary();
  InitWinXPOrLaterFlag();
  ResetDragDropUnit();
  StartGdiplus();
  InitThemeLibrary2();
  RegisterClass(TFilePicture::StaticClass());
  RegisterPictureClasses();
  RegisterGDIPictureClasses();
  RegisterHintInfoClasses();
  RegisterObjClasses();
}

void FinalizeGridRenderUnits() {
  if (!started) return;
  // Only the theme loaders and GDI+ are released, in reverse order; the class registrations stay
  // in place.
  started = false;
  FreeThemeLibrary2();
  StopGdiplus();
  FreeThemeLibrary();
}
