#include "gridlib/services/ServiceParts.h"

void InstallDragDropServices(TGridServices&) {}
