// Start-up and shut-down of the grid rendering library, in the order its
// units need: the first theme loader, GDI+, the second theme loader (and
// the registration of its streamed classes); the shut-down in reverse. The
// program calls the start-up first in main and the shut-down last, after
// the application has freed its forms; tests call them from their fixtures.
// Both are idempotent: a second start-up, or a shut-down without a
// start-up, does nothing.
#pragma once

void InitGridRenderUnits();
void FinalizeGridRenderUnits();
