// A window of another X client (a connection of its own to the test's
// display) that GDK knows as a foreign window, as it knows the windows of
// other programs a drag went over. Go destroys it on that connection, as a
// program that ends does: GDK's window object stays. Kept apart from the
// framework's headers, whose names the X headers' would clash with.
#pragma once

#include <gtk/gtk.h>

namespace gtktest {

class OtherClientWindow {
 public:
  explicit OtherClientWindow(GdkDisplay* Display);
  ~OtherClientWindow();
  OtherClientWindow(const OtherClientWindow&) = delete;
  OtherClientWindow& operator=(const OtherClientWindow&) = delete;

  // GDK's object for the window (nullptr when it could not be made).
  GdkWindow* Foreign() const { return foreign_; }
  // Destroyed by its client; the server has done it at the return.
  void Go();
  // A map request for the window on GDK's connection, inside GDK's error
  // trap: the X error it gave (0 none).
  int TrappedMapError() const;
  // The same request outside any trap, waiting for the server's answer.
  void MapUntrapped() const;
  // Waits for the server's answers to every request of GDK's connection
  // inside an error trap pushed now (so it covers none of them).
  void SyncInsideAnotherTrap() const;

 private:
  GdkDisplay* display_;
  void* other_ = nullptr;  // the other client's Display
  unsigned long id_ = 0;
  GdkWindow* foreign_ = nullptr;
};

}  // namespace gtktest
