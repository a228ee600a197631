// The X server's lock toggles set as another program (or the keyboard's
// own lights) would set them, without a key event reaching anyone. Kept
// apart from the framework's headers, whose names the X headers' macros
// would clash with.
#pragma once

namespace gtktest {

// Locks or unlocks Num Lock on GDK's display and waits for the server.
void SetServerNumLock(bool On);

}  // namespace gtktest
