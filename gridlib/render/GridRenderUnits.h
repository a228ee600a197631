// Start-up and shut-down of the grid rendering library, in the order its
// units need: the first theme loader, the markup renderer's note of Windows
// XP or later, the drag-and-drop unit's reset (rich text off, format
// identifiers forgotten), GDI+, the second theme loader, and the
// registration of the streamed classes (pictures, the picture container,
// the hint information, the popup and grid buttons); the shut-down in
// reverse. No unit relies on static constructors. The
// program calls the start-up first in main and the shut-down last, after
// the application has freed its forms; tests call them from their fixtures.
// Both are idempotent: a second start-up, or a shut-down without a
// start-up, does nothing.
#pragma once

void InitGridRenderUnits();
void FinalizeGridRenderUnits();
