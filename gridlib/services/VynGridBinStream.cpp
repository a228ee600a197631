#include "gridlib/services/ServiceParts.h"

void InstallStreamServices(TGridServices&) {}
