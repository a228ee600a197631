// Internal to gridlib/services: each part of the library fills its own
// entries of the grid's service table.
#pragma once

#include "gridlib/core/VynGridServices.h"

void InstallStreamServices(TGridServices& Services);
void InstallClipboardServices(TGridServices& Services);
void InstallSettingsServices(TGridServices& Services);
void InstallFilterServices(TGridServices& Services);
void InstallDragDropServices(TGridServices& Services);
