// TFlagScope raises a flag (a re-entry guard, a "busy" mark) for a scope:
// true while the scope lasts, false again when it ends, exceptions
// included. It does not restore an earlier value: a flag already raised
// ends lowered, so guard the scope with the flag first where that matters.
#pragma once

class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : flag_(Flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};
