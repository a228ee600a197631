#include "gridlib/services/ServiceParts.h"

void InstallClipboardServices(TGridServices&) {}
