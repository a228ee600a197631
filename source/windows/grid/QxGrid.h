// Start-up of the data-aware grid library: registers its classes (the grids,
// their companions, the bitmap and the paint options), published properties,
// enumerations and event types with the class registry, so that layouts
// place them and a picture streamed with a TqxBitmap loads (pictures find
// their graphic class by name). Called once at program start after the
// foundation's InitializeQxIntl; calling it again does nothing more.
#pragma once

void RegisterQxGridClasses();
