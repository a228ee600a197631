// The services library's side of the grid's service table: installing it
// gives the core's clipboard keys, filter list, incremental search, search
// footer, column settings and drop target their bodies. Call it once after
// InitializeVynGrid; calling it again installs the same table.
#pragma once

void InstallGridServices();
