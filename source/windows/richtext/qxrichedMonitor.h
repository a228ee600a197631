// Internal to source/windows/richtext: the word processor's monitor threads.
//
// A TMonitorThread waits for the word processor's window of one temporary
// file: every poll (500 ms unless set) it walks the desktop's top-level
// windows; a window whose class begins "OpusApp" and whose title begins with
// the file's base name (the name after its last "/", "\" or ":" without its
// last four characters) is brought to the front and moved to (-500, -500)
// at 100 x 100, shown without redrawing (the main thread makes the move:
// platform/ui/Windows.h); the thread ends then, when the file is gone, or
// at the first poll after a stop was asked. It frees itself. While it runs
// it is listed here, and its shared handle (the control's MSWordThread)
// points at it; it clears both, under the list's lock, before it ends, so a
// stop asked through the handle afterwards finds nothing to touch.
#pragma once

#include <memory>

#include "platform/core/Threads.h"

namespace qxrichtext {

// Starts a monitor for TempFileName and returns its handle.
std::shared_ptr<TThread*> StartMonitorThread(const String& TempFileName);
// Asks the handle's thread, if it still runs, to end.
void StopMonitorThread(const std::shared_ptr<TThread*>& Handle);
// The library's close-down (FinalizeQxRichText): asks every running monitor
// to end and waits for them, about one poll; none outlives the program.
void StopMonitorThreads();
// Waits until no monitor runs, at most TimeoutMs; true when none does.
bool WaitForMonitorThreads(unsigned TimeoutMs);
// The time between polls; tests shorten it so nothing waits long.
void SetMonitorPollInterval(unsigned Milliseconds);

}  // namespace qxrichtext

// The poll's record, in the thread's own frame.
struct TCheckTaskInfo {
  String TempFileName;
  bool Finished = false;
};

class TMonitorThread : public TThread {
  DECLARE_CLASS(TMonitorThread, TThread)
 public:
  TMonitorThread(const String& TempFileName, std::shared_ptr<TThread*> Handle);
  String TempFileName;

 protected:
  void Execute() override;

 private:
  std::shared_ptr<TThread*> FHandle;
};
