// Start-up and shut-down of the data-aware edits library.
//
// InitializeQxEdits registers the library's classes with their published
// properties (so form layouts can place them), starts the date/time picker's
// unit (which registers the window message "OVDATEPICKERDESTROYCALENDAR"
// once and keeps its identifier) and installs the grid's date/time picker
// entry (QxGridFactory.h). The program calls it after InitializeQxIntl()
// and RegisterQxGridClasses(). It relies on no static constructor. A second
// call does nothing more.
//
// FinalizeQxEdits removes the grid's entry and counts the unit back (the
// program calls it once its forms are freed, before FinalizeQxIntl()); a
// start after a stop installs everything again.
#pragma once

void InitializeQxEdits();
void FinalizeQxEdits();
