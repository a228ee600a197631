// Pointer and key input made by the X server's test extension on GDK's
// display, as if a user's hand moved the mouse or typed: every client
// (another program's drag included) sees it. Kept apart from the framework's headers, whose names
// the X headers' macros would clash with.
#pragma once

namespace gtktest {

// Moves the pointer to the screen point and flushes the request.
void FakePointerMove(int X, int Y);
// Presses or releases the left button and flushes the request.
void FakeLeftButton(bool Press);
// The same with the right button.
void FakeRightButton(bool Press);
// Types printable ASCII text as key presses and releases, Shift held for
// the characters that need it, without a pause between keys; then flushes.
void FakeType(const char* Text);
// Presses and releases a key by its key symbol name ("Return", "l"), with
// Control held when asked; then flushes.
void FakeKeyStroke(const char* KeySymName, bool Control = false);

}  // namespace gtktest
