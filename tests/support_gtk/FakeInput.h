// Pointer input made by the X server's test extension on GDK's display, as
// if a user's hand moved the mouse: every client (another program's drag
// included) sees it. Kept apart from the framework's headers, whose names
// the X headers' macros would clash with.
#pragma once

namespace gtktest {

// Moves the pointer to the screen point and flushes the request.
void FakePointerMove(int X, int Y);
// Presses or releases the left button and flushes the request.
void FakeLeftButton(bool Press);

}  // namespace gtktest
