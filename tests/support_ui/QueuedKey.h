// A key event put on the window layer's input queue as a back end hands it
// on: the virtual key with the scan code and extended flag of the layer's
// keyboard table (scan code 0 for a key the table lacks, and for events
// without a key: Vk 0 with ImeStart or ImeEnd). Nothing handles it until
// the queue runs (Application->ProcessMessages()). Header only, for
// fixtures, fuzz targets and benchmarks that type headless.
#pragma once

#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"

namespace testsupport {

inline void QueueKey(ui::TInputEvent::Kind What, Word Vk = 0) {
  ui::TInputEvent e;
  e.What = What;
  e.Vk = Vk;
  bool extended = false;
  e.Scan = ui::ScanCodeOf(Vk, extended);
  e.Extended = extended;
  ui::EnqueueInput(e);
}

}  // namespace testsupport
