// Where the X server has a window of the program and its window manager's
// frame, read on a connection of the test's own; what the window manager
// made of the window (its type, the actions it allows) and a minimizing
// asked of it as a pager asks; whether a window manager runs on the
// display; and a window manager of the test's own that frames a window in
// two steps the test drives, as a busy one would. Kept apart from the
// framework's headers, whose names the X headers' macros would clash with.
#pragma once

#include <gdk/gdk.h>

#include <string>
#include <vector>

namespace gtktest {

struct TXPlacement {
  bool Viewable = false;
  bool Framed = false;           // a window manager has put it in a frame
  int ClientX = 0, ClientY = 0;  // the window's top-left on the screen
  int FrameX = 0, FrameY = 0;    // the frame's (the window's own when unframed)
};

// Window: a top-level of the toolkit's (nothing when it has no X window).
TXPlacement PlacementOf(GdkWindow* Window);
bool WindowManagerRunning();
// Makes the toolkit take the X server's time now for that of the user's
// last action, which it gives the focus requests of the program's windows:
// the server ignores one older than the last change of focus, which a
// window manager that has gone may have made after the last input.
void UserActedNow();

// A top-level of the toolkit's as the X server has it: its X window, its
// types as the program named them (_NET_WM_WINDOW_TYPE, atom names), the
// actions the window manager allows on it (_NET_WM_ALLOWED_ACTIONS, atom
// names; none before it manages the window) and the X window it is
// transient for (WM_TRANSIENT_FOR; 0 when none).
struct TXManaged {
  unsigned long Xid = 0;
  std::vector<std::string> Types;
  std::vector<std::string> Actions;
  unsigned long TransientFor = 0;
};
TXManaged ManagedOf(GdkWindow* Window);
// Asks the window manager to minimize the window, as a task bar or a pager
// does (WM_CHANGE_STATE to the root).
void AskToMinimize(GdkWindow* Window);

// Takes the display's window management (false when another manager has
// it) on a connection of its own. A window mapped from then on is not
// shown at once: Take grants what windows not yet framed ask of their
// place and size, and notes the windows asked to be shown; Frame puts
// those, unmapped, into a new frame at the screen's top-left corner (as a
// manager does while it decides where a window goes); Place then puts each
// framed window where its program asked (static gravity: the window itself
// at that point, the frame around it) and shows it.
// Gone with the object (the windows go back to the root).
class TSlowWindowManager {
 public:
  TSlowWindowManager();
  ~TSlowWindowManager();
  TSlowWindowManager(const TSlowWindowManager&) = delete;
  TSlowWindowManager& operator=(const TSlowWindowManager&) = delete;
  bool Running() const { return running_; }
  // Handles the requests come so far: the number of windows asked to be
  // shown and not placed yet.
  int Take();
  void Frame();
  void Place();

 private:
  void* dpy_ = nullptr;
  bool running_ = false;
  struct TFramed;
  TFramed* framed_ = nullptr;
  int count_ = 0;
};

}  // namespace gtktest
