#include "gridlib/services/ServiceParts.h"

void InstallFilterServices(TGridServices&) {}
