#include "gridlib/core/VynGrid.h"
#include "gridlib/services/ServiceParts.h"

void InstallStreamServices(TGridServices&) {}

void TVynStringGrid::SaveRectToBinStream(const TRect&, TStream*) {
  throw EVynGridError(u"Binary cell streams are not available yet");
}

void TVynStringGrid::LoadAtPointFromBinStream(const TPoint&, TStream*) {
  throw EVynGridError(u"Binary cell streams are not available yet");
}
