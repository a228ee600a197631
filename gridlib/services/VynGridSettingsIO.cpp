#include "gridlib/services/ServiceParts.h"

void InstallSettingsServices(TGridServices&) {}
