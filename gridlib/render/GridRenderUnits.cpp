#include "gridlib/render/GridRenderUnits.h"

#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/VynGDIP.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/VynXPVS.h"

namespace {
bool started = false;
}

void InitGridRenderUnits() {
  if (started) return;
  started = true;
  InitThemeLibrary();
  StartGdiplus();
  InitThemeLibrary2();
  RegisterClass(TFilePicture::StaticClass());
}

void FinalizeGridRenderUnits() {
  if (!started) return;
  started = false;
  FreeThemeLibrary2();
  StopGdiplus();
  FreeThemeLibrary();
}
