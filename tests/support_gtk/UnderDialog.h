// TUnderDialog: runs a step of the test from a timer of the layer's loop
// while a modal window (a dialog, a box, the file chooser) is up, every
// 20 ms, until the step says it is done. Header only.
#pragma once

#include <functional>
#include <utility>

#include "platform/ui/ExtCtrls.h"

class TUnderDialog : public TObject {
 public:
  // The timer belongs to Owner (a form that outlives the dialog).
  TUnderDialog(TComponent* Owner, std::function<bool()> Step) : step_(std::move(Step)) {
    timer_ = new TTimer(Owner);
    timer_->SetInterval(20);
    timer_->SetOnTimer(TNotifyEvent(this, &TUnderDialog::Tick));
  }
  bool Done() const { return done_; }

 private:
  void Tick(TObject*) {
    if (!done_) done_ = step_();
  }
  std::function<bool()> step_;
  TTimer* timer_;
  bool done_ = false;
};
