// Steps that run from GLib's main loop while the test's own code waits in
// a modal loop of the program (a drag runs one of its own, inside the mouse
// move that starts it): every IntervalMs the current step runs; a Then step
// runs once, an Until step runs until its condition holds. Once LimitMs
// have passed, the steps left are skipped but the Finally ones, so that a
// drag is always released. Done() tells whether every step ran in time.
//
//   gtktest::TTimedSteps s;
//   s.Then([&] { pointer.MoveTo(x, y); });
//   s.Until([&] { return target.Out().find("targets") != std::string::npos; });
//   s.Finally([&] { pointer.Button(1, false); });
//   s.Start();
//   pumpUntil([&] { return s.Over(); });
#pragma once

#include <glib.h>

#include <functional>
#include <vector>

namespace gtktest {

class TTimedSteps {
 public:
  explicit TTimedSteps(int IntervalMs = 20, int LimitMs = 20000) : interval_(IntervalMs), limit_(LimitMs) {}
  ~TTimedSteps() {
    if (source_) g_source_remove(source_);
  }
  TTimedSteps(const TTimedSteps&) = delete;
  TTimedSteps& operator=(const TTimedSteps&) = delete;

  void Then(std::function<void()> Step) {
    steps_.push_back({[Step] { return Step(), true; }, false});
  }
  void Until(std::function<bool()> Done) { steps_.push_back({std::move(Done), false}); }
  void Finally(std::function<void()> Step) {
    steps_.push_back({[Step] { return Step(), true; }, true});
  }
  void Start() {
    deadline_ = g_get_monotonic_time() + static_cast<gint64>(limit_) * 1000;
    source_ = g_timeout_add(static_cast<guint>(interval_), &Tick, this);
  }
  // Every step has run (or was skipped).
  bool Over() const { return at_ >= steps_.size(); }
  // Every step ran in time.
  bool Done() const { return Over() && !late_; }

 private:
  struct TStep {
    std::function<bool()> Run;
    bool Always;
  };
  static gboolean Tick(gpointer p) {
    auto* s = static_cast<TTimedSteps*>(p);
    if (g_get_monotonic_time() > s->deadline_) s->late_ = true;
    while (s->at_ < s->steps_.size() && s->late_ && !s->steps_[s->at_].Always) ++s->at_;
    if (s->at_ < s->steps_.size() && s->steps_[s->at_].Run()) ++s->at_;
    if (s->at_ < s->steps_.size()) return G_SOURCE_CONTINUE;
    s->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  std::vector<TStep> steps_;
  std::size_t at_ = 0;
  int interval_, limit_;
  gint64 deadline_ = 0;
  bool late_ = false;
  guint source_ = 0;
};

}  // namespace gtktest
