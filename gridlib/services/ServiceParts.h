// Internal to gridlib/services: each part of the library fills its own
// entries of the grid's service table.
#pragma once

#include "gridlib/core/VynGridServices.h"

void InstallStreamServices(TGridServices& Services);

class TVynStringGrid;
// AssignCells without the cell text stream in between, when that gives the
// same result: two distinct grids of the grid class itself (no derived
// virtuals or notifications), no save handler on the source and no load
// handler on the target. The texts, counts, widths and reports are those
// of saving the source to the stream and loading the target from it. False
// (nothing done) when the stream must be used.
bool CopyCellTexts(TVynStringGrid& From, TVynStringGrid& To);
void InstallClipboardServices(TGridServices& Services);
void InstallSettingsServices(TGridServices& Services);
void InstallFilterServices(TGridServices& Services);
void InstallDragDropServices(TGridServices& Services);
