/*
 * Fills one service table from each library part in turn, then hands the whole table to the grid
 * core.
 */
#include "gridlib/services/GridServicesInstall.h"

#include "gridlib/services/ServiceParts.h"

void InstallGridServices() {
  TGridServices services;
  InstallStreamServices(services);
  InstallClipboardServices(services);
  InstallSettingsServices(services);
  InstallFilterServices(services);
  InstallDragDropServices(services);
  SetGridServices(services);
}
