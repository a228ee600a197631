// Guards a unit's Register...() function, which other units call freely
// before registering the classes they build on:
//
//   void RegisterFooClasses() {
//     static TRegisterOnce once;
//     if (!once.First()) return;
//     RegisterBarClasses();  // what Foo's classes build on comes first
//     RegisterClasses({...});
//   }
//
// The first call counts as made before its body runs, so a body that comes
// back to itself through another unit returns at once instead of
// registering twice, and a body that throws is not run again. Registration
// runs on the main thread before any window exists: the guard takes no lock.
#pragma once

#include <utility>

class TRegisterOnce {
 public:
  // True on the first call only.
  bool First() noexcept { return !std::exchange(done_, true); }

 private:
  bool done_ = false;
};
