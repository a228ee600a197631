// Internal to tests/source/windows/dialogs_gtk: steps run from a timer of
// the layer's loop while a modal window of the GTK back end is up.
#pragma once

#include <functional>
#include <utility>

#include "platform/ui/ExtCtrls.h"

namespace qxgtktest {

// Runs Step every 20 ms until it says it is done. A step that waits for
// the server may let the timer fire again meanwhile: it is not re-entered.
class TUnderModal : public TObject {
 public:
  TUnderModal(TComponent* Owner, std::function<bool()> Step) : step_(std::move(Step)) {
    auto* timer = new TTimer(Owner);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(this, &TUnderModal::Tick));
  }

 private:
  void Tick(TObject*) {
    if (done_ || busy_) return;
    busy_ = true;
    done_ = step_();
    busy_ = false;
  }
  std::function<bool()> step_;
  bool done_ = false, busy_ = false;
};

}  // namespace qxgtktest
